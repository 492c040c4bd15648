#include "newfilenamedlg.h"

#include "userinteraction.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

newFileNameDlg::newFileNameDlg(int kind, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
{
    setWindowTitle(title);
    const char *label = kind == 1   ? QT_TR_NOOP("New Subroutine Name")
                        : kind == 2 ? QT_TR_NOOP("New Interrupt Name")
                        : kind == 9 ? QT_TR_NOOP("New Function Block Name")
                                    : QT_TR_NOOP("New Table Name");
    m_label = new QLabel(tr(label), this);
    m_edit = new QLineEdit(this);
    m_edit->setMaxLength(24);
    // Names become file names: no path or wildcard characters and no blanks.
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\\\:*<>|\"?/ ]*")), m_edit));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &newFileNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &newFileNameDlg::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

void newFileNameDlg::setNumberEntry(int maximum)
{
    if (!m_number) {
        m_number = new QSpinBox(this);
        static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_number);
    }
    m_number->setRange(0, qMax(0, maximum));
    m_edit->hide();
}

void newFileNameDlg::setOldName(const QString &name)
{
    m_edit->setText(name);
    m_edit->selectAll();
    if (m_number) {
        m_number->setValue(name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt());
        m_number->selectAll();
    }
    m_oldName = fileName();
}

QString newFileNameDlg::fileName() const
{
    return m_number ? QString::number(m_number->value()) : m_edit->text();
}

void newFileNameDlg::accept()
{
    const QString name = fileName();
    if (name == m_oldName) {
        reject();
        return;
    }
    if (name.isEmpty())
        return;
    if (name.size() > 20) {
        tv::ui::warning(this, tr("Warning"), tr("Name is too long(>20)"));
        return;
    }
    bool repeat = true;
    emit checkRepeatName(m_kind, name, &repeat);
    if (repeat) {
        tv::ui::warning(this, tr("Repeat Name"), tr("Unable to enter a duplicate name"));
        return;
    }
    if (m_kind == 1 || m_kind == 9) {
        bool legal = false;
        if (!name.startsWith(QLatin1String("INT_"), Qt::CaseInsensitive))
            emit checkLegal(name, &legal);
        if (name.startsWith(QLatin1String("INT_"), Qt::CaseInsensitive) || legal) {
            tv::ui::warning(this, tr("Error"), tr("This is a duplicate or illegal name!"));
            return;
        }
    }
    QDialog::accept();
}
