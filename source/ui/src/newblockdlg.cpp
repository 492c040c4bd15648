#include "newblockdlg.h"

#include "userinteraction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>

newBlockDlg::newBlockDlg(const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    m_number = new QSpinBox(this);
    m_number->setRange(0, 999);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(20);
    // Block names become part of file names: no path or wildcard characters, no blanks.
    m_name->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\\\:*<>|\"?/ ]*")), m_name));
    m_type = new QComboBox(this);
    m_type->addItem(tr("SFC Block"), 1);
    m_type->addItem(tr("Ladder Block"), 2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &newBlockDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &newBlockDlg::reject);
    auto *layout = new QFormLayout(this);
    layout->addRow(tr("Block number"), m_number);
    layout->addRow(tr("Block name"), m_name);
    layout->addRow(tr("Block type"), m_type);
    layout->addRow(buttons);
}

void newBlockDlg::setBlockNumber(int number)
{
    m_number->setValue(number);
}

void newBlockDlg::setOldName(const QString &name)
{
    m_oldName = name;
    m_name->setText(name);
}

void newBlockDlg::setTypeEnabled(bool enabled)
{
    m_type->setEnabled(enabled);
}

QString newBlockDlg::blockName() const
{
    return m_name->text();
}

int newBlockDlg::blockNumber() const
{
    return m_number->value();
}

int newBlockDlg::blockType() const
{
    return m_type->currentData().toInt();
}

void newBlockDlg::accept()
{
    const QString name = m_name->text();
    if (name.isEmpty())
        return;
    // Checked as the block's title "NNN:name": neither number nor name may be taken.
    bool repeat = true;
    emit checkRepeatName(
        4, QStringLiteral("%1:%2").arg(m_number->value(), 3, 10, QLatin1Char('0')).arg(name),
        &repeat);
    if (repeat) {
        tv::ui::warning(this, tr("Repeat Name"), tr("Unable to enter a duplicate name"));
        return;
    }
    QDialog::accept();
}
