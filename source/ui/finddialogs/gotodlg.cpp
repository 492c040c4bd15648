#include "gotodlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

gotoDlg::gotoDlg(QWidget *parent)
    : QDialog(parent)
    , m_networkLabel(new QLabel(this))
    , m_network(new QSpinBox(this))
    , m_rowLabel(new QLabel(this))
    , m_row(new QSpinBox(this))
    , m_columnLabel(new QLabel(this))
    , m_column(new QSpinBox(this))
    , m_goButton(new QPushButton(this))
    , m_closeButton(new QPushButton(this))
{
    m_network->setRange(1, 9999);
    m_row->setRange(0, 999999);
    m_column->setRange(0, 31);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_networkLabel, 0, 0);
    grid->addWidget(m_network, 0, 1);
    grid->addWidget(m_rowLabel, 1, 0);
    grid->addWidget(m_row, 1, 1);
    grid->addWidget(m_columnLabel, 2, 0);
    grid->addWidget(m_column, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_goButton);
    buttons->addWidget(m_closeButton);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(m_goButton, &QPushButton::clicked, this, &gotoDlg::go);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::hide);
    setNetworkMode(false);
    retranslate();
}

void gotoDlg::setNetworkMode(bool on)
{
    m_networkMode = on;
    m_networkLabel->setVisible(on);
    m_network->setVisible(on);
    // A network has 32 columns, counted from 1.
    m_column->setMaximum(on ? 32 : 31);
}

void gotoDlg::setPosition(int network, int row, int column)
{
    m_network->setValue(network);
    m_row->setValue(row);
    m_column->setValue(column);
}

void gotoDlg::retranslate()
{
    setWindowTitle(tr("Go To"));
    m_networkLabel->setText(tr("Network:"));
    m_rowLabel->setText(tr("Row:"));
    m_columnLabel->setText(tr("Column:"));
    m_goButton->setText(tr("Go"));
    m_closeButton->setText(tr("Close"));
}

void gotoDlg::go()
{
    if (m_networkMode && m_networkLimit) {
        const int limit = m_networkLimit();
        if (limit > 0 && m_network->value() > limit) {
            m_network->setValue(limit);
            return;
        }
    }
    emit gotoIndex(m_networkMode ? m_network->value() : 0, m_row->value(), m_column->value());
}
