/*
 * Declares a replaceable interface for every kind of modal prompt, and in namespace ui a set of
 * free functions with the same shapes for callers. Default arguments exist only on the ui
 * functions; the virtual methods take each argument explicitly, so an override cannot end up with
 * defaults that differ from the base class. The one piece of shared state is the installed
 * implementation, reached through current() and changed through install(). Since install() takes
 * no ownership, the object must outlive its installation, or be replaced with nullptr before it is
 * destroyed.
 */
#pragma once

#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

// Forward declarations are enough because both classes appear only as pointers. QMessageBox and
// QLineEdit need their full headers for the nested enums used in the signatures.
class QDialog;
class QWidget;

namespace tv {

// Every message box, question, input dialog, file dialog and modal dialog of the
// program goes through here. The program installs nothing and gets the real Qt
// dialogs; tests install a scripted implementation and read back what was shown.
class UserInteraction
{
public:
    // One virtual message() serves all four kinds, so a scripted implementation has a single
    // method to override and tells the boxes apart by this value.
    enum class MessageKind { Information, Warning, Critical, Question };

    virtual ~UserInteraction();

    // buttons is a set of flags while defaultButton is a single one. With NoButton as the default,
    // QMessageBox picks a suitable button itself.
    virtual QMessageBox::StandardButton message(QWidget *parent, MessageKind kind,
                                                const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton);
    // An empty result may be an accepted empty text or a cancelled dialog; only ok tells them
    // apart. An override must allow for ok being null.
    virtual QString getText(QWidget *parent, const QString &title, const QString &label,
                            QLineEdit::EchoMode echo, const QString &text, bool *ok);
    // Qt's own dialog returns the starting value on Cancel, so the number alone does not show that
    // the user accepted it.
    virtual int getInt(QWidget *parent, const QString &title, const QString &label, int value,
                       int min, int max, int step, bool *ok);
    // current is an index into items. With editable set, the returned text need not be one of
    // items.
    virtual QString getItem(QWidget *parent, const QString &title, const QString &label,
                            const QStringList &items, int current, bool editable, bool *ok);
    // Qt's file dialogs return a null string on Cancel. selectedFilter may be null; otherwise it
    // carries the preselected filter in and the chosen one out.
    virtual QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter, QString *selectedFilter);
    virtual QStringList getOpenFileNames(QWidget *parent, const QString &caption,
                                         const QString &dir, const QString &filter,
                                         QString *selectedFilter);
    virtual QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter, QString *selectedFilter);
    virtual QString getExistingDirectory(QWidget *parent, const QString &caption,
                                         const QString &dir);
    // Runs a modal dialog and returns its result code (QDialog::Accepted / Rejected).
    virtual int execDialog(QDialog *dialog);

    // The installed implementation; the real dialogs when none was installed.
    static UserInteraction &current();
    // Installs impl (not owned); nullptr restores the real dialogs.
    static void install(UserInteraction *impl);
};

// Short forms shaped like QMessageBox's statics and QInputDialog's, for call sites.
namespace ui {
QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton def = QMessageBox::NoButton);
QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton def = QMessageBox::NoButton);
QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                     QMessageBox::StandardButton def = QMessageBox::NoButton);
// Compare the result with QMessageBox::Yes instead of testing it for non-zero: No is a non-zero
// value too.
QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons =
                                         QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton def = QMessageBox::NoButton);
QString getText(QWidget *parent, const QString &title, const QString &label,
                QLineEdit::EchoMode echo = QLineEdit::Normal, const QString &text = QString(),
                bool *ok = nullptr);
// The default range is symmetric, so its lower end is one above the smallest 32-bit int.
int getInt(QWidget *parent, const QString &title, const QString &label, int value = 0,
           int min = -2147483647, int max = 2147483647, int step = 1, bool *ok = nullptr);
QString getItem(QWidget *parent, const QString &title, const QString &label,
                const QStringList &items, int current = 0, bool editable = true,
                bool *ok = nullptr);
QString getOpenFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                        const QString &dir = QString(), const QString &filter = QString(),
                        QString *selectedFilter = nullptr);
QStringList getOpenFileNames(QWidget *parent = nullptr, const QString &caption = QString(),
                             const QString &dir = QString(), const QString &filter = QString(),
                             QString *selectedFilter = nullptr);
QString getSaveFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                        const QString &dir = QString(), const QString &filter = QString(),
                        QString *selectedFilter = nullptr);
QString getExistingDirectory(QWidget *parent = nullptr, const QString &caption = QString(),
                             const QString &dir = QString());
int execDialog(QDialog *dialog);
} // namespace ui

} // namespace tv
