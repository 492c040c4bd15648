/*
 * Answers the program's prompts from a queue instead of a person, so that a test can run through
 * code that would otherwise wait in a modal loop. A test queues answers first; each overridden
 * call then records what it was asked, takes the answer at the front of the queue and turns it
 * into a return value. Answers are matched by order alone, so the queue must follow the order in
 * which the program asks. When the queue is empty or its front answer is of a kind the call can't
 * use, the call falls back to a default or a cancelled result.
 */
#include "scriptedinteraction.h"

#include <QAction>
#include <QMenu>
#include <QAbstractButton>
#include <QTest>

namespace tvtest {

// The object replaced here is kept for the destructor, so nested instances have to end in reverse
// order of creation for the right one to come back.
ScriptedInteraction::ScriptedInteraction()
    : m_previous(tv::UserInteraction::install(this))
{}
ScriptedInteraction::~ScriptedInteraction()
{
    tv::UserInteraction::install(m_previous);
}

void ScriptedInteraction::answerButton(QMessageBox::StandardButton b)
{
    Answer a;
    a.kind = Answer::Button;
    a.button = b;
    m_answers.push_back(a);
}
void ScriptedInteraction::answerText(const QString &text, bool ok)
{
    Answer a;
    a.kind = Answer::Text;
    a.text = text;
    a.ok = ok;
    m_answers.push_back(a);
}
void ScriptedInteraction::answerInt(int value, bool ok)
{
    Answer a;
    a.kind = Answer::Int;
    a.number = value;
    a.ok = ok;
    m_answers.push_back(a);
}
void ScriptedInteraction::answerFiles(const QStringList &files)
{
    Answer a;
    a.kind = Answer::Files;
    a.files = files;
    m_answers.push_back(a);
}
void ScriptedInteraction::answerCancel()
{
    Answer a;
    a.kind = Answer::Cancel;
    m_answers.push_back(a);
}
void ScriptedInteraction::answerEscape()
{
    Answer a;
    a.kind = Answer::Escape;
    m_answers.push_back(a);
}
void ScriptedInteraction::answerCloseBox()
{
    Answer a;
    a.kind = Answer::CloseBox;
    m_answers.push_back(a);
}
void ScriptedInteraction::answerDialog(std::function<int(QDialog *)> fn)
{
    Answer a;
    a.kind = Answer::Dialog;
    a.dialog = std::move(fn);
    m_answers.push_back(a);
}

QStringList ScriptedInteraction::messageTexts() const
{
    QStringList out;
    for (const auto &s : m_shown)
        if (s.call == QLatin1String("message"))
            out << s.text;
    return out;
}

// Drops unused answers as well as the record, but leaves this object installed, so later calls run
// unscripted until new answers are queued.
void ScriptedInteraction::clear()
{
    m_answers.clear();
    m_shown.clear();
}

// Removes the front answer whatever its kind; callers check the kind afterwards. A mismatched
// answer is therefore used up: an Int queued before a getText call is lost, and that call reports
// ok as false. With an empty queue, out is left as it was.
bool ScriptedInteraction::take(Answer &out)
{
    if (m_answers.empty())
        return false;
    out = m_answers.front();
    m_answers.pop_front();
    return true;
}

void ScriptedInteraction::record(const QString &call, const QString &title, const QString &text,
                                 MessageKind kind, QMessageBox::StandardButtons buttons)
{
    Shown s;
    s.call = call;
    s.kind = kind;
    s.title = title;
    s.text = text;
    s.buttons = buttons;
    m_shown.append(s);
}

// Qt's box decides which button Escape and the close button stand for: a real box, shown
// without a modal loop, gets the key (or the close) and tells what it took.
static int escapeAnswer(QMessageBox::StandardButtons buttons, int def, bool closeBox)
{
    // The icon and the texts are placeholders; only the button set and the default button matter
    // to the result.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("?"), QStringLiteral("?"), buttons);
    if (def != QMessageBox::NoButton)
        box.setDefaultButton(static_cast<QMessageBox::StandardButton>(def));
    box.show();
    if (closeBox)
        box.close();
    else
        QTest::keyClick(&box, Qt::Key_Escape);
    QAbstractButton *clicked = box.clickedButton();
    // No clicked button means the box found none to stand for Escape or closing, which is reported
    // as NoButton.
    return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

int ScriptedInteraction::message(QWidget *, MessageKind kind, const QString &title,
                                 const QString &text, int buttonCodes, int def)
{
    const QMessageBox::StandardButtons buttons(buttonCodes);
    record(QStringLiteral("message"), title, text, kind, buttons);
    Answer a;
    if (take(a)) {
        if (a.kind == Answer::Button)
            return a.button;
        // Cancel is returned only if the box offers it, so the caller never gets a Cancel button
        // it did not ask for.
        if (a.kind == Answer::Cancel)
            return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
                                                         : QMessageBox::NoButton;
        if (a.kind == Answer::Escape || a.kind == Answer::CloseBox)
            return escapeAnswer(buttons, def, a.kind == Answer::CloseBox);
    }
    // Unscripted: what pressing Enter would give.
    if (def != QMessageBox::NoButton)
        return def;
    // Picks the lowest set bit, so for Ok (0x400) with Cancel (0x400000) the result is Ok. The
    // unsigned shift drops the top bit to zero, which ends the loop.
    for (unsigned bit = 1; bit; bit <<= 1)
        if (buttons & bit)
            return static_cast<int>(bit);
    return QMessageBox::Ok;
}

QString ScriptedInteraction::getText(QWidget *, const QString &title, const QString &label, int,
                                     const QString &, bool *ok)
{
    record(QStringLiteral("getText"), title, label);
    Answer a;
    const bool have = take(a) && a.kind == Answer::Text;
    if (ok)
        *ok = have && a.ok;
    // A Text answer queued with ok false still returns its text, so a caller that ignores ok sees
    // it.
    return have ? a.text : QString();
}

int ScriptedInteraction::getInt(QWidget *, const QString &title, const QString &label, int value,
                                int, int, int, bool *ok)
{
    record(QStringLiteral("getInt"), title, label);
    Answer a;
    const bool have = take(a) && a.kind == Answer::Int;
    if (ok)
        *ok = have && a.ok;
    // Without an Int answer the caller gets its own starting value back, with ok false.
    return have ? a.number : value;
}

QString ScriptedInteraction::getItem(QWidget *, const QString &title, const QString &label,
                                     const QStringList &items, int current, bool, bool *ok)
{
    record(QStringLiteral("getItem"), title, label);
    Answer a;
    const bool have = take(a) && a.kind == Answer::Text;
    if (ok)
        *ok = have && a.ok;
    if (have)
        return a.text;
    // The fallback is the preselected item, though ok is already false; an index outside the list,
    // such as -1, gives an empty string.
    return (current >= 0 && current < items.size()) ? items.at(current) : QString();
}

QString ScriptedInteraction::getOpenFileName(QWidget *, const QString &caption, const QString &dir,
                                             const QString &, QString *)
{
    record(QStringLiteral("open"), caption, caption);
    // Must follow record(), which has just appended the entry that last() refers to.
    m_shown.last().folder = dir;
    Answer a;
    if (!take(a))
        return {};
    if (a.kind == Answer::Text)
        return a.text;
    // Of several queued files only the first is used, as this call returns one path.
    if (a.kind == Answer::Files && !a.files.isEmpty())
        return a.files.first();
    return {};
}

QStringList ScriptedInteraction::getOpenFileNames(QWidget *, const QString &caption,
                                                  const QString &dir, const QString &, QString *)
{
    record(QStringLiteral("openMany"), caption, caption);
    m_shown.last().folder = dir;
    Answer a;
    if (!take(a))
        return {};
    if (a.kind == Answer::Files)
        return a.files;
    // A single text serves as a one-file selection; an empty text counts as nothing chosen, not as
    // a list holding an empty path.
    if (a.kind == Answer::Text && !a.text.isEmpty())
        return {a.text};
    return {};
}

QString ScriptedInteraction::getSaveFileName(QWidget *, const QString &caption, const QString &dir,
                                             const QString &, QString *)
{
    record(QStringLiteral("save"), caption, caption);
    m_shown.last().folder = dir;
    Answer a;
    // Only a Text answer names a target here; a Files answer is used up and gives an empty path.
    return (take(a) && a.kind == Answer::Text) ? a.text : QString();
}

QString ScriptedInteraction::getExistingDirectory(QWidget *, const QString &caption,
                                                  const QString &dir)
{
    record(QStringLiteral("directory"), caption, caption);
    m_shown.last().folder = dir;
    Answer a;
    return (take(a) && a.kind == Answer::Text) ? a.text : QString();
}

void ScriptedInteraction::answerMenu(const QString &entry)
{
    Answer a;
    a.kind = Answer::Menu;
    a.text = entry;
    m_answers.push_back(a);
}

QAction *ScriptedInteraction::execMenu(QMenu *menu, const QPoint &)
{
    QStringList entries;
    if (menu)
        for (QAction *a : menu->actions())
            entries << a->text();
    record(QStringLiteral("menu"), menu ? menu->title() : QString(),
           entries.join(QLatin1Char('|')));
    Answer a;
    // The order of the tests matters: a null menu leaves the queue untouched, while a disabled
    // menu still uses up its answer.
    if (!menu || !take(a) || a.kind != Answer::Menu || !menu->isEnabled())
        return nullptr;
    // The text must match exactly, including any & that marks a shortcut key. The first enabled
    // match wins, so a disabled entry is passed over for a later one of the same text.
    for (QAction *action : menu->actions()) {
        if (action->text() == a.text && action->isEnabled()) {
            action->trigger();
            return action;
        }
    }
    return nullptr;
}

int ScriptedInteraction::execDialog(QDialog *dialog)
{
    record(QStringLiteral("dialog"), dialog ? dialog->windowTitle() : QString(), QString());
    Answer a;
    // The function runs in place of the dialog's own event loop and gets the pointer as passed,
    // even when null. Its return value becomes the dialog's result code.
    if (take(a) && a.kind == Answer::Dialog && a.dialog)
        return a.dialog(dialog);
    return QDialog::Rejected;
}

} // namespace tvtest
