/*
 * Routes message boxes, input and file dialogs, modal dialogs and menus through one replaceable
 * object, so that calling code need not know who answers. The functions in ui look up the current
 * implementation at each call and pass their arguments on. While none is installed, a built-in
 * instance of the base class logs a warning and answers as if the user had cancelled. The
 * save-name helper adds to this a suffix and a second question about overwriting.
 */
#include "userinteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>

#include <spdlog/spdlog.h>

namespace tv {
namespace {
// Shared by all threads. The atomic guards only the pointer: the object is not owned and must
// outlive every call made through it.
std::atomic<UserInteraction *> g_installed{nullptr};

// Made at first use, so it is ready even for a call during static initialisation, and the language
// ensures that it is built once when threads race.
UserInteraction &cancelling()
{
    static UserInteraction none;
    return none;
}

// Title and text are passed as arguments and not as part of the format, so braces in them are
// printed as they stand.
void unanswered(const char *call, const QString &title, const QString &text)
{
    SPDLOG_WARN("no user interaction installed; {0} \"{1}\" answered as cancelled: {2}", call,
                title.toStdString(), text.toStdString());
}
} // namespace

UserInteraction::~UserInteraction() = default;

// NoButton is neither Yes nor No: callers should test for the answer that lets them go on, as
// getSaveFileNameWithSuffix() does with Yes.
int UserInteraction::message(QWidget *, MessageKind, const QString &title, const QString &text, int,
                             int)
{
    unanswered("message", title, text);
    return NoButton;
}

// ok may be null. It is what tells a cancelled input from an empty text that was entered.
QString UserInteraction::getText(QWidget *, const QString &title, const QString &label, int,
                                 const QString &, bool *ok)
{
    unanswered("getText", title, label);
    if (ok)
        *ok = false;
    return QString();
}

// Cancelling hands the starting value back: with 5 passed in, a caller that ignores ok carries on
// with 5.
int UserInteraction::getInt(QWidget *, const QString &title, const QString &label, int value, int,
                            int, int, bool *ok)
{
    unanswered("getInt", title, label);
    if (ok)
        *ok = false;
    return value;
}

QString UserInteraction::getItem(QWidget *, const QString &title, const QString &label,
                                 const QStringList &, int, bool, bool *ok)
{
    unanswered("getItem", title, label);
    if (ok)
        *ok = false;
    return QString();
}

// An empty path means cancelled, here and in the other file and folder questions; the last pointer
// is left unwritten.
QString UserInteraction::getOpenFileName(QWidget *, const QString &caption, const QString &dir,
                                         const QString &, QString *)
{
    unanswered("getOpenFileName", caption, dir);
    return QString();
}

QStringList UserInteraction::getOpenFileNames(QWidget *, const QString &caption, const QString &dir,
                                              const QString &, QString *)
{
    unanswered("getOpenFileNames", caption, dir);
    return QStringList();
}

QString UserInteraction::getSaveFileName(QWidget *, const QString &caption, const QString &dir,
                                         const QString &, QString *)
{
    unanswered("getSaveFileName", caption, dir);
    return QString();
}

QString UserInteraction::getExistingDirectory(QWidget *, const QString &caption, const QString &dir)
{
    unanswered("getExistingDirectory", caption, dir);
    return QString();
}

// The dialog is neither shown nor touched, so the log line has no title to give.
int UserInteraction::execDialog(QDialog *)
{
    unanswered("execDialog", QString(), QString());
    return Rejected;
}

// Leaves the answer and the log line to execDialog(), so a typed dialog is not reported twice.
int UserInteraction::execTypedDialog(QDialog *dialog)
{
    return execDialog(dialog);
}

// A null action means that nothing was chosen; callers must check it before comparing or using it.
QAction *UserInteraction::execMenu(QMenu *, const QPoint &)
{
    unanswered("execMenu", QString(), QString());
    return nullptr;
}

// Gives a usable object in every case, unlike installed(), which returns null when there is none.
UserInteraction &UserInteraction::current()
{
    UserInteraction *impl = g_installed.load();
    return impl ? *impl : cancelling();
}

// Returns the previous implementation without deleting it, so a caller can put it back afterwards;
// null returns to the cancelling answers.
UserInteraction *UserInteraction::install(UserInteraction *impl)
{
    return g_installed.exchange(impl);
}

UserInteraction *UserInteraction::installed()
{
    return g_installed.load();
}

namespace ui {
using K = UserInteraction::MessageKind;

// The four message functions differ only in the kind they pass, so one implementation of message()
// serves them all.
int information(QWidget *p, const QString &t, const QString &x, int b, int d)
{
    return UserInteraction::current().message(p, K::Information, t, x, b, d);
}
int warning(QWidget *p, const QString &t, const QString &x, int b, int d)
{
    return UserInteraction::current().message(p, K::Warning, t, x, b, d);
}
int critical(QWidget *p, const QString &t, const QString &x, int b, int d)
{
    return UserInteraction::current().message(p, K::Critical, t, x, b, d);
}
int question(QWidget *p, const QString &t, const QString &x, int b, int d)
{
    return UserInteraction::current().message(p, K::Question, t, x, b, d);
}
QString getText(QWidget *p, const QString &t, const QString &l, int e, const QString &x, bool *ok)
{
    return UserInteraction::current().getText(p, t, l, e, x, ok);
}
int getInt(QWidget *p, const QString &t, const QString &l, int v, int mn, int mx, int s, bool *ok)
{
    return UserInteraction::current().getInt(p, t, l, v, mn, mx, s, ok);
}
QString getItem(QWidget *p, const QString &t, const QString &l, const QStringList &items, int c,
                bool e, bool *ok)
{
    return UserInteraction::current().getItem(p, t, l, items, c, e, ok);
}
QString getOpenFileName(QWidget *p, const QString &c, const QString &d, const QString &f,
                        QString *sf)
{
    return UserInteraction::current().getOpenFileName(p, c, d, f, sf);
}
QStringList getOpenFileNames(QWidget *p, const QString &c, const QString &d, const QString &f,
                             QString *sf)
{
    return UserInteraction::current().getOpenFileNames(p, c, d, f, sf);
}
QString getSaveFileName(QWidget *p, const QString &c, const QString &d, const QString &f,
                        QString *sf)
{
    return UserInteraction::current().getSaveFileName(p, c, d, f, sf);
}
QString getExistingDirectory(QWidget *p, const QString &c, const QString &d)
{
    return UserInteraction::current().getExistingDirectory(p, c, d);
}
// With ".csv" and ".txt" allowed, "a.txt" stays as it is and "a" becomes "a.csv": the first suffix
// is the default. The comparison is case-sensitive. An empty path stays empty, so a cancelled
// dialog does not turn into a file named ".csv".
QString withSuffix(const QString &path, const QStringList &suffixes)
{
    if (path.isEmpty() || suffixes.isEmpty())
        return path;
    for (const QString &suffix : suffixes)
        if (path.endsWith(suffix))
            return path;
    return path + suffixes.first();
}
// Returns an empty string when either the dialog or the question about replacing is not accepted.
// If "plan" is typed and "plan.csv" exists, the question is asked here; if "plan.csv" itself was
// typed, it is not asked a second time.
QString getSaveFileNameWithSuffix(QWidget *p, const QString &caption, const QString &dir,
                                  const QString &filter, const QStringList &suffixes)
{
    const QString typed = getSaveFileName(p, caption, dir, filter);
    const QString path = withSuffix(typed, suffixes);
    // The dialog asked about the name typed, not about the one the suffix makes.
    if (path != typed && QFileInfo::exists(path) &&
        question(p, caption,
                 QCoreApplication::translate("UserInteraction",
                                             "%1 already exists.\nDo you want to replace it?")
                     .arg(QDir::toNativeSeparators(path)),
                 UI::Yes | UI::No, UI::No) != UI::Yes)
        return QString();
    return path;
}
int execDialog(QDialog *dialog)
{
    return UserInteraction::current().execDialog(dialog);
}
int execTypedDialog(QDialog *dialog)
{
    return UserInteraction::current().execTypedDialog(dialog);
}
QAction *execMenu(QMenu *menu, const QPoint &globalPos)
{
    return UserInteraction::current().execMenu(menu, globalPos);
}
} // namespace ui

} // namespace tv
