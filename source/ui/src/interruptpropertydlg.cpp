#include "interruptpropertydlg.h"

#include "userinteraction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

InterruptPropertyDlg::InterruptPropertyDlg(const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(20);
    m_name->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\\\:*<>|\"?/ ()]*")), m_name));
    m_source = new QComboBox(this);
    for (int i = 0; i < 100; ++i)
        m_source->addItem(QStringLiteral("I%1").arg(i, 3, 10, QLatin1Char('0')));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &InterruptPropertyDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &InterruptPropertyDlg::reject);
    auto *layout = new QFormLayout(this);
    layout->addRow(tr("Program name"), m_name);
    layout->addRow(tr("Interrupt source"), m_source);
    layout->addRow(buttons);
}

void InterruptPropertyDlg::setOldName(const QString &name)
{
    m_oldName = name;
    m_name->setText(name);
    if (name.startsWith(QLatin1String("INT_")))
        m_name->setSelection(4, name.size() - 4);
}

void InterruptPropertyDlg::setInterruptKind(const QString &source)
{
    const int at = m_source->findText(source);
    if (at >= 0)
        m_source->setCurrentIndex(at);
}

QString InterruptPropertyDlg::applyToProgram() const
{
    return QStringLiteral("%1(%2)").arg(m_name->text(), m_source->currentText());
}

void InterruptPropertyDlg::accept()
{
    const QString name = m_name->text();
    if (name.isEmpty())
        return;
    if (name != m_oldName) {
        bool repeat = true;
        emit checkRepeatName(2, name, &repeat);
        if (repeat) {
            tv::ui::warning(this, tr("Repeat Name"), tr("Unable to enter a duplicate name"));
            return;
        }
    }
    QDialog::accept();
}
