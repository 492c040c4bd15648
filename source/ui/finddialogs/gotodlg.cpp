/*
 * Lets the user type a target position and emits it as gotoIndex only when the entries pass the
 * checks in gotoSlot. The constructor builds the fields and starts with the network field hidden;
 * setNetworkMode decides both whether that field shows and whether gotoSlot reads it. A refused
 * entry is overwritten with the nearest allowed value and the dialog stays open, so the user
 * confirms again.
 */
#include "gotodlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

// A ladder row has 32 columns.
constexpr int kMaxColumn = 32;

} // namespace

gotoDlg::gotoDlg(QWidget *parent)
    : baseDlg(QString(), parent)
    , m_networkLabel(new QLabel(this))
    , m_network(new QLineEdit(this))
    , m_rowLabel(new QLabel(this))
    , m_row(new QLineEdit(this))
    , m_columnLabel(new QLabel(this))
    , m_column(new QLineEdit(this))
    , m_goButton(new QPushButton(this))
    , m_closeButton(new QPushButton(this))
{
    setFixedSize(350, 120);
    // One validator serves the three fields and admits digits only, so no minus sign can be typed.
    // An empty field can still be read and gives 0.
    auto *digits =
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$"), Qt::CaseSensitive), this);
    for (QLineEdit *field : {m_network, m_row, m_column})
        field->setValidator(digits);
    auto *fields = new QHBoxLayout;
    fields->addWidget(m_networkLabel);
    fields->addWidget(m_network);
    fields->addSpacing(10);
    fields->addWidget(m_rowLabel);
    fields->addWidget(m_row);
    fields->addSpacing(10);
    fields->addWidget(m_columnLabel);
    fields->addWidget(m_column);
    fields->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_goButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    retranslate();
    connect(m_goButton, &QPushButton::clicked, this, &gotoDlg::gotoSlot);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    setNetworkMode(false);
}

void gotoDlg::setNetworkMode(bool on)
{
    m_networkMode = on;
    m_networkLabel->setVisible(on);
    m_network->setVisible(on);
}

void gotoDlg::setPosition(int network, int row, int column)
{
    m_network->setText(QString::number(network));
    m_row->setText(QString::number(row));
    m_column->setText(QString::number(column));
}

void gotoDlg::retranslate()
{
    setWindowTitle(tr("Goto"));
    m_networkLabel->setText(tr("NetNo"));
    m_rowLabel->setText(tr("Row"));
    m_columnLabel->setText(tr("Col"));
    m_goButton->setText(tr("Goto"));
    m_closeButton->setText(tr("Cancel"));
}

void gotoDlg::gotoSlot()
{
    // Outside network mode 0 is emitted as the network number.
    int n = 0;
    if (m_networkMode) {
        n = m_network->text().toInt();
        // Catches an empty field and also a number too large for int, since toInt() returns 0 for
        // both.
        if (n < 1) {
            m_network->setText(QStringLiteral("1"));
            return;
        }
        if (m_networkLimit) {
            // With a limit of 3, an entry of 5 becomes 3 and nothing is emitted until the next
            // click.
            const int limit = m_networkLimit();
            if (n > limit) {
                m_network->setText(QString::number(limit));
                return;
            }
        }
    }
    const int row = m_row->text().toInt();
    const int col = m_column->text().toInt();
    if (col > kMaxColumn) {
        m_column->setText(QString::number(kMaxColumn));
        return;
    }
    emit gotoIndex(n, row, col);
    accept();
}
