#pragma once

#include "userinteraction.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QList>
#include <deque>
#include <functional>

namespace tvtest {

// Stands in for every dialog while installed: answers come from a script, and
// everything shown is recorded. Installs itself on construction and puts back what was
// installed before on destruction.
class ScriptedInteraction : public tv::UserInteraction
{
public:
    struct Shown
    {
        QString call; // "message", "getText", "getInt", "getItem", "open", "openMany",
                      // "save", "directory", "dialog"
        MessageKind kind = MessageKind::Information; // for "message"
        QString title;
        QString text; // message text, input label or file-dialog caption
        QMessageBox::StandardButtons buttons;
        QString folder; // file dialogs: the folder they start in
    };

    ScriptedInteraction();
    ~ScriptedInteraction() override;

    // Answers, used in the order they are queued by whichever call comes next.
    void answerButton(QMessageBox::StandardButton b);
    void answerText(const QString &text, bool ok = true); // getText, getItem, file dialogs
    void answerInt(int value, bool ok = true);
    void answerFiles(const QStringList &files);
    void answerCancel(); // any call: cancelled / empty
    // A message box answered as Qt's own box answers the Escape key, or a click on its
    // title bar's close button: the button the box takes for it (none when it has none).
    void answerEscape();
    void answerCloseBox();
    // A modal dialog: the function may fill the dialog in, and returns its result code.
    void answerDialog(std::function<int(QDialog *)> fn);
    // A pop-up menu: the entry of that text is chosen (and triggered) when it is there
    // and enabled; otherwise the menu closes without a choice.
    void answerMenu(const QString &entry);

    const QList<Shown> &shown() const { return m_shown; }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    // Texts of all messages shown so far, in order.
    QStringList messageTexts() const;
    void clear();

    int message(QWidget *, MessageKind kind, const QString &title, const QString &text, int buttons,
                int def) override;
    QString getText(QWidget *, const QString &title, const QString &label, int echo,
                    const QString &text, bool *ok) override;
    int getInt(QWidget *, const QString &title, const QString &label, int value, int, int, int,
               bool *ok) override;
    QString getItem(QWidget *, const QString &title, const QString &label, const QStringList &items,
                    int current, bool, bool *ok) override;
    QString getOpenFileName(QWidget *, const QString &caption, const QString &, const QString &,
                            QString *) override;
    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &,
                                 const QString &, QString *) override;
    QString getSaveFileName(QWidget *, const QString &caption, const QString &, const QString &,
                            QString *) override;
    QString getExistingDirectory(QWidget *, const QString &caption, const QString &) override;
    int execDialog(QDialog *dialog) override;
    // Recorded as "menu" with the entries' texts joined by "|" as the text.
    QAction *execMenu(QMenu *menu, const QPoint &globalPos) override;

private:
    struct Answer
    {
        enum Kind {
            Button,
            Text,
            Int,
            Files,
            Cancel,
            Dialog,
            Menu,
            Escape,
            CloseBox
        } kind = Button;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString text;
        bool ok = true;
        int number = 0;
        QStringList files;
        std::function<int(QDialog *)> dialog;
    };
    bool take(Answer &out);
    void record(const QString &call, const QString &title, const QString &text,
                MessageKind kind = MessageKind::Information,
                QMessageBox::StandardButtons buttons = {});

    tv::UserInteraction *m_previous = nullptr;
    std::deque<Answer> m_answers;
    QList<Shown> m_shown;
};

} // namespace tvtest
