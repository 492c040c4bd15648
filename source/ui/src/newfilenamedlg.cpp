/*
 * Asks for the name of a program or table, where kind selects the label, the input field and the
 * checks. Most kinds are typed as text, while interrupts can use a number field instead;
 * numberEntry tells which of the two is in force, and the other methods go by it. onAccept closes
 * with accept only for a name that passed every check, and with reject when the old name was left
 * as it is. Questions about duplicates and legality go out as signals.
 */
#include "newfilenamedlg.h"

#include "operandtext.h"
#include "plainname.h"
#include "plc.h"
#include "userinteraction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The kinds that take a name. For another kind no field is shown, and onAccept finds an empty name
// and stops.
bool namedKind(int kind)
{
    return kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 8 || kind == 9;
}

} // namespace

newFileNameDlg::newFileNameDlg(int kind, const QString &title, QWidget *parent)
    : baseDlg(title, parent)
    , m_kind(kind)
{
    // The first match wins, so kinds 3, 5 and 8 are what is left for the table label. The texts
    // are only marked here and translated by tr(label) below.
    const char *label = kind == 1         ? QT_TR_NOOP("New Subroutine Name")
                        : kind == 2       ? QT_TR_NOOP("New Interrupt Name")
                        : kind == 9       ? QT_TR_NOOP("New Function Block Name")
                        : namedKind(kind) ? QT_TR_NOOP("New Table Name")
                                          : nullptr;
    auto *box = new QGroupBox(this);
    m_label = new QLabel(label ? tr(label) : QString(), box);
    m_edit = new QLineEdit(box);
    m_edit->setMaxLength(24);
    // Names become file names: no path or wildcard characters and no blanks.
    m_edit->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[^\\\\:*<>|\"?/ ]+$"), Qt::CaseSensitive), m_edit));
    m_number = new QSpinBox(box);
    m_number->setRange(0, 1000);
    m_edit->hide();
    m_number->hide();
    auto *fields = new QVBoxLayout(box);
    fields->addWidget(m_label);
    fields->addWidget(m_edit);
    fields->addWidget(m_number);
    // Kind 2 is a named kind too, so the number case has to be tested first.
    if (kind == 2 && isRZ50Series())
        m_number->show();
    else if (namedKind(kind))
        m_edit->show();

    auto *ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &newFileNameDlg::onAccept);
    connect(cancel, &QPushButton::clicked, this, &newFileNameDlg::onCancel);
    connect(m_edit, &QLineEdit::textChanged, this, &newFileNameDlg::onEditTextChanged);
}

// isHidden() reflects the explicit hide() and show() calls even before the dialog is on screen.
// isVisible() would still be false when setOldName runs before the dialog opens.
bool newFileNameDlg::numberEntry() const
{
    return m_kind == 2 && !m_number->isHidden();
}

// Call it before setOldName, which fills whichever field is active and whose number is clamped to
// the range set here. A negative maximum becomes 0.
void newFileNameDlg::setNumberEntry(int maximum)
{
    if (m_kind != 2)
        return;
    m_number->setRange(0, qMax(0, maximum));
    m_number->show();
    m_edit->hide();
}

void newFileNameDlg::setOldName(const QString &name)
{
    m_oldName = name;
    m_edit->setEnabled(true);
    if (numberEntry()) {
        // Takes what follows the first underscore: "INT_12" gives 12. Text that is no number gives
        // 0.
        m_number->setValue(name.section(QLatin1Char('_'), 1).toInt());
        m_number->selectAll();
    } else if (m_kind == 1 || m_kind == 2) {
        m_edit->setText(name);
        // Leaves the first four characters unselected, so typing replaces only the rest: in
        // "INT_12" that is "12".
        m_edit->setSelection(4, name.size() - 4);
    } else {
        m_edit->setText(name);
        m_edit->selectAll();
    }
}

// In number entry this is the bare number, "12" and not "INT_12", and the repeat check receives it
// in that form.
QString newFileNameDlg::fileName() const
{
    return numberEntry() ? QString::number(m_number->value()) : m_edit->text();
}

void newFileNameDlg::onEditTextChanged(QString) {}

void newFileNameDlg::onCancel()
{
    reject();
}

void newFileNameDlg::onAccept()
{
    // Unchanged: closed, nothing to rename.
    const bool unchanged =
        numberEntry() ? QStringLiteral("INT_%1").arg(m_number->value()) == m_oldName.toUpper()
                      : m_edit->text() == m_oldName;
    // Without an old name, an empty field would also count as unchanged; the second test leaves
    // that case to the empty-name check below.
    if (unchanged && !m_oldName.isEmpty()) {
        reject();
        return;
    }
    const QString name = namedKind(m_kind) ? fileName() : QString();
    if (name.isEmpty())
        return;
    // The container refuses a member named so: refused here before anything changes.
    const QString refusal = tv::givenNameRefusal(name);
    if (!refusal.isEmpty()) {
        tv::ui::warning(this, tr("Error"), refusal, tv::ui::UI::Yes);
        return;
    }
    // The field accepts up to 24 characters, so names of 21 to 24 can be typed and are stopped
    // here; 20 still passes.
    if (name.size() > 20) {
        tv::ui::warning(this, tr("Warning"), tr("Name is too long(>20)"), tv::ui::UI::Yes);
        return;
    }
    // Starts as true, so a name nobody has checked is refused. The receiver must clear it through
    // the pointer during the emit, which takes a direct connection.
    bool repeat = true;
    emit checkRepeatName(m_kind, name, &repeat);
    if (repeat) {
        tv::ui::warning(this, tr("Repeat Name"), tr("Unable to enter a duplicate name"),
                        tv::ui::UI::Yes);
        return;
    }
    // Only subroutines and function blocks go through these further checks; interrupts and tables
    // are accepted at this point.
    if (m_kind == 1 || m_kind == 9) {
        // INT_ names belong to interrupt programs.
        if (name.startsWith(QLatin1String("INT_"), Qt::CaseInsensitive)) {
            tv::ui::warning(this, tr("Error"), tr("This is a duplicate or illegal name!"));
            return;
        }
        // The calls name the program in operands: a name that reads as a device or a
        // constant would be that device there, and a later rename could not tell them
        // apart.
        if (tv::operand::readsAsDeviceOrConstant(name)) {
            tv::ui::warning(this, tr("Error"),
                            tr("\"%1\" cannot be a program name: it reads as a device or a "
                               "constant.")
                                .arg(name));
            return;
        }
        // Starts as false, unlike repeat: without an answer the name counts as legal.
        bool illegal = false;
        emit checkLegal(name, &illegal);
        if (illegal) {
            tv::ui::warning(this, tr("Error"), tr("This is a duplicate or illegal name!"));
            return;
        }
    }
    QDialog::accept();
}
