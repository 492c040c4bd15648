#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace tv {

// Every message box, question, input dialog, file dialog and modal dialog of the
// program goes through here. The interface needs no widgets, so logic below the widget
// layer asks the user through it too. The program installs the real dialogs at
// start-up (the widget library's WidgetInteraction); tests install a scripted
// implementation and read back what was shown. With nothing installed every question
// is answered as if the user cancelled.
class UserInteraction
{
public:
    enum class MessageKind { Information, Warning, Critical, Question };

    // Button codes and echo modes carry the values of QMessageBox::StandardButton and
    // QLineEdit::EchoMode, so widget code passes and compares QMessageBox::Yes,
    // QLineEdit::Password ... directly; button sets are or-ed codes.
    enum StandardButton : int {
        NoButton = 0x00000000,
        Ok = 0x00000400,
        Save = 0x00000800,
        SaveAll = 0x00001000,
        Open = 0x00002000,
        Yes = 0x00004000,
        YesToAll = 0x00008000,
        No = 0x00010000,
        NoToAll = 0x00020000,
        Abort = 0x00040000,
        Retry = 0x00080000,
        Ignore = 0x00100000,
        Close = 0x00200000,
        Cancel = 0x00400000,
        Discard = 0x00800000,
        Help = 0x01000000,
        Apply = 0x02000000,
        Reset = 0x04000000,
        RestoreDefaults = 0x08000000,
    };
    enum EchoMode : int { Normal, NoEcho, Password, PasswordEchoOnEdit };
    // Result codes of execDialog (QDialog::Rejected, QDialog::Accepted).
    enum DialogCode : int { Rejected, Accepted };

    virtual ~UserInteraction();

    // Returns the button code chosen (NoButton when none).
    virtual int message(QWidget *parent, MessageKind kind, const QString &title,
                        const QString &text, int buttons, int defaultButton);
    virtual QString getText(QWidget *parent, const QString &title, const QString &label, int echo,
                            const QString &text, bool *ok);
    virtual int getInt(QWidget *parent, const QString &title, const QString &label, int value,
                       int min, int max, int step, bool *ok);
    virtual QString getItem(QWidget *parent, const QString &title, const QString &label,
                            const QStringList &items, int current, bool editable, bool *ok);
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
    // Runs a modal dialog opened by a key the user typed: the keys typed on before the
    // dialog has the keyboard are the dialog's too.
    virtual int execTypedDialog(QDialog *dialog);
    // Runs a pop-up menu at a global position; the chosen entry (already triggered), or
    // null when the menu was closed without a choice.
    virtual QAction *execMenu(QMenu *menu, const QPoint &globalPos);

    // The installed implementation; the cancelling one when none was installed.
    static UserInteraction &current();
    // Installs impl (not owned); nullptr restores the cancelling one. Returns the one
    // installed before, so that it can be put back.
    static UserInteraction *install(UserInteraction *impl);
    // The installed implementation, null when none is.
    static UserInteraction *installed();
};

// Short forms shaped like QMessageBox's statics and QInputDialog's, for call sites.
namespace ui {
using UI = UserInteraction;
int information(QWidget *parent, const QString &title, const QString &text, int buttons = UI::Ok,
                int def = UI::NoButton);
int warning(QWidget *parent, const QString &title, const QString &text, int buttons = UI::Ok,
            int def = UI::NoButton);
int critical(QWidget *parent, const QString &title, const QString &text, int buttons = UI::Ok,
             int def = UI::NoButton);
int question(QWidget *parent, const QString &title, const QString &text,
             int buttons = UI::Yes | UI::No, int def = UI::NoButton);
QString getText(QWidget *parent, const QString &title, const QString &label, int echo = UI::Normal,
                const QString &text = QString(), bool *ok = nullptr);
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
// The file name for a file of one kind: a name that ends in none of the suffixes gets the
// first one. Empty for an empty path.
QString withSuffix(const QString &path, const QStringList &suffixes);
// The save file dialog for a file of one kind: a name typed without one of the suffixes
// gets the first; when the file so named exists, the user is asked before it is replaced.
// Empty when the user cancelled or declined.
QString getSaveFileNameWithSuffix(QWidget *parent, const QString &caption, const QString &dir,
                                  const QString &filter, const QStringList &suffixes);
int execDialog(QDialog *dialog);
int execTypedDialog(QDialog *dialog);
QAction *execMenu(QMenu *menu, const QPoint &globalPos);
} // namespace ui

} // namespace tv
