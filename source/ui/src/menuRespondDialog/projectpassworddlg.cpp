/*
 * Asks for a password for a project or for one extension block, in two dialogs built from the same
 * helpers. In mode 0 the user sets a password and types it twice; in the other modes one entry is
 * checked against the stored one, and the mode then only changes the explaining text. Both
 * onConfirm() methods run entryComplete() first, then store or compare through
 * project::instance(), and accept only on success.
 */
#include "projectpassworddlg.h"

#include "project.h"
#include "scramble.h"
#include "userinteraction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

using UI = tv::UserInteraction;

// Looks the text up in the QObject context. A text that arrives as a variable is not seen by
// lupdate, so literals given to refuse() are marked with QT_TRANSLATE_NOOP under that same
// context.
QString trText(const char *text)
{
    return QObject::tr(text);
}

// The validator stops characters outside the pattern as they are typed, and setMaxLength() caps
// the entry at 16, which is the only length limit for the extension pattern. An empty field still
// gets through, because a validator does not block Confirm; entryComplete() catches that.
QLineEdit *passwordField(QWidget *parent, const QString &pattern)
{
    auto *edit = new QLineEdit(parent);
    edit->setFixedSize(140, 20);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(16);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

// Placeholder, label, field, placeholder over ten columns.
void addGridRow(QGridLayout *grid, int row, const QString &label, QLineEdit *edit)
{
    // The label and the placeholders have no parent yet; they become children of the dialog when
    // initUi() adds the grid to its layout. The spans 2 + 2 + 4 + 2 fill columns 0 to 9.
    grid->addWidget(new QWidget, row, 0, 1, 2);
    grid->addWidget(new QLabel(label), row, 2, 1, 2);
    grid->addWidget(edit, row, 4, 1, 4);
    grid->addWidget(new QWidget, row, 8, 1, 2);
}

QHBoxLayout *fieldRow(const QString &label, QLineEdit *edit)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new QLabel(label), 1, Qt::AlignCenter);
    // The field has a fixed width, so its stretch of 2 out of 5 widens the cell it is centred in
    // and not the field itself.
    row->addWidget(edit, 2, Qt::AlignCenter);
    row->addStretch(1);
    return row;
}

// confirm is handed back by reference, since its slot belongs to the calling dialog. Cancel is
// wired here and closes without reaching onConfirm(), so nothing is stored.
QHBoxLayout *buttonRow(QWidget *dlg, QPushButton *&confirm)
{
    auto *row = new QHBoxLayout;
    row->addStretch(2);
    confirm = new QPushButton(trText("Confirm"), dlg);
    auto *cancel = new QPushButton(trText("Cancel"), dlg);
    row->addWidget(confirm);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QWidget::close);
    return row;
}

QLabel *wrapped(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

void refuse(QWidget *dlg, const char *text)
{
    tv::ui::warning(dlg, trText("Warning"), trText(text), UI::Yes);
}

// The shared check of modes 0 (set) and 1, 2 (verify): empty fields first, then the
// two entries of mode 0 against each other. True when the entry may be taken.
bool entryComplete(QWidget *dlg, const QLineEdit *password, const QLineEdit *verify)
{
    // verify is null outside mode 0, which skips both tests on it. For example, "abc" with an
    // empty second field is refused as empty, and "abc" against "abd" as a failed verification.
    if (password->text().isEmpty() || (verify && verify->text().isEmpty())) {
        refuse(dlg, QT_TRANSLATE_NOOP("QObject", "Password cannot be empty !"));
        return false;
    }
    if (verify && password->text() != verify->text()) {
        refuse(dlg, QT_TRANSLATE_NOOP("QObject", "Incorrect password verification !"));
        return false;
    }
    return true;
}

} // namespace

// ---- project password

QString projectPasswordDlg::allowedPattern()
{
    // Letters, digits and _ ! @ # $ % ^ & * ` \ ~ ( ) [ ] { } | ; : ' " , < > . / - + =;
    // the minus is escaped, so that it is one of them and not a range.
    return QStringLiteral("^[a-zA-Z0-9_!@#$%^&*`\\\\~()\\[\\]{}|;:'\",<>./\\-+=]{1,16}$");
}

projectPasswordDlg::projectPasswordDlg(int mode, QWidget *parent)
    : baseDlg(QObject::tr("Set Project Password"), parent)
    , mode(mode)
    , password(QLatin1String(""))
{
    initUi();
}

void projectPasswordDlg::initUi()
{
    passwordEdit = nullptr;
    verifyEdit = nullptr;
    auto *layout = new QVBoxLayout(this);
    passwordEdit = ::passwordField(this, allowedPattern());
    if (mode == 0) {
        setFixedSize(360, 200);
        verifyEdit = ::passwordField(this, allowedPattern());
        layout->addWidget(wrapped(
            QObject::tr("Please enter a password to prevent unauthorized persons from viewing or "
                        "changing the program.After the setting is successful, please save and "
                        "close and reopen the project for it to take effect.")));
        layout->addStretch(3);
        auto *grid = new QGridLayout;
        addGridRow(grid, 0, QObject::tr("Password:"), passwordEdit);
        addGridRow(grid, 1, QObject::tr("Verification:"), verifyEdit);
        layout->addLayout(grid);
    } else {
        setWindowTitle(QObject::tr("Enter Project Password"));
        setFixedSize(360, 180);
        layout->addWidget(wrapped(
            mode == 1
                ? QObject::tr("This project is password protected. To continue opening this "
                              "project file, please provide a password.")
                : QObject::tr("This project is password protected. To continue clearing the "
                              "project file password, please provide the old password.After the "
                              "clearing is successful, please save and close the project and "
                              "reopen the project for it to take effect.")));
        layout->addStretch(3);
        layout->addLayout(fieldRow(QObject::tr("Password:"), passwordEdit));
    }
    layout->addStretch(2);
    layout->addLayout(buttonRow(this, m_confirm));
    connect(m_confirm, &QPushButton::clicked, this, &projectPasswordDlg::onConfirm);
}

void projectPasswordDlg::onConfirm()
{
    project *p = project::instance();
    // Without a project instance Confirm does nothing and the dialog stays open.
    if (!p)
        return;
    if (!entryComplete(this, passwordEdit, mode == 0 ? verifyEdit : nullptr))
        return;
    // The stored password is in scrambled form, so the entry is scrambled before it is saved or
    // compared. The member is set before the comparison and so also holds a refused entry.
    password = scramblePassword(passwordEdit->text());
    if (mode == 0) {
        p->setPassword(password);
        accept();
    } else if (password == p->password()) {
        // A match only closes the dialog as accepted, in mode 2 as well: the stored password is
        // left as it is.
        accept();
    } else {
        refuse(this, QT_TRANSLATE_NOOP("QObject", "Incorrect password !"));
    }
}

// ---- extension program password

extensionPasswordDlg::extensionPasswordDlg(int mode, QWidget *parent)
    : baseDlg(QObject::tr("Set Extension Password"), parent)
    , mode(mode)
    , password(QLatin1String(""))
{
    initUi();
}

void extensionPasswordDlg::initUi()
{
    passwordEdit = nullptr;
    verifyEdit = nullptr;
    const QString pattern = QStringLiteral("^[A-Za-z0-9]+$");
    auto *layout = new QVBoxLayout(this);
    passwordEdit = ::passwordField(this, pattern);
    if (mode == 0) {
        setFixedSize(350, 160);
        verifyEdit = ::passwordField(this, pattern);
        layout->addWidget(wrapped(QObject::tr("Please enter the password to prevent the viewing "
                                              "and modification of the current extension block.")));
        layout->addStretch(1);
        auto *grid = new QGridLayout;
        addGridRow(grid, 0, QObject::tr("Password:"), passwordEdit);
        addGridRow(grid, 1, QObject::tr("Verification:"), verifyEdit);
        layout->addLayout(grid);
    } else {
        setWindowTitle(QObject::tr("Enter Extension Password"));
        setFixedSize(350, 140);
        layout->addWidget(wrapped(
            mode == 1 ? QObject::tr("This extension block has been password protected, please "
                                    "verify the current extension password if you want to "
                                    "continue.")
                      : QObject::tr("This extension program block is protected by a password. If "
                                    "you want to clear the password, please enter the extension "
                                    "program password for verification first.")));
        layout->addStretch(1);
        layout->addLayout(fieldRow(QObject::tr("Password:"), passwordEdit));
    }
    layout->addStretch(1);
    layout->addLayout(buttonRow(this, m_confirm));
    connect(m_confirm, &QPushButton::clicked, this, &extensionPasswordDlg::onConfirm);
}

void extensionPasswordDlg::onConfirm()
{
    project *p = project::instance();
    if (!p)
        return;
    if (!entryComplete(this, passwordEdit, mode == 0 ? verifyEdit : nullptr))
        return;
    // Kept as typed, since setExtensionPassword() receives the same form that the branch below
    // compares with; a change of form has to reach both.
    password = passwordEdit->text();
    if (mode == 0) {
        // The block is the one in extensionNumber at the time of the click; neither the
        // constructor nor initUi() sets it, so it has to be right before Confirm is pressed.
        p->setExtensionPassword(extensionNumber, password);
        accept();
    } else if (password == p->extensionPassword(extensionNumber)) {
        accept();
    } else {
        refuse(this, QT_TRANSLATE_NOOP("QObject", "Incorrect password !"));
    }
}
