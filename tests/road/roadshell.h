// The running program with its link on the controller emulator over TCP, and the user's
// ways through it that the road tests share: a new project, a typed program, and the PLC
// menu's transfer dialogs run as a user runs them.
#pragma once

#include "../shell/shellfixture.h"

#include "controller.h"
#include "linktest.h"
#include "scriptedinteraction.h"
#include "useraction.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QStringList>

#include <functional>
#include <memory>

class MainWindow;
class fbProgramWnd;
class instructionBaseClass;
class programWnd;
namespace tvemu {
class TcpEmulator;
}

namespace roadtest {

programWnd *mainProgram(MainWindow &w);
// MAIN of an RZ50-series project: a function-block window.
fbProgramWnd *mainBlock(MainWindow &w);
// What MAIN holds, as the list the converter makes of it.
QStringList programList(MainWindow &w);

// The element of MAIN showing that instruction line ("OUT Y0"), or null.
instructionBaseClass *elementOf(MainWindow &w, const QString &line);

// Runs one transfer dialog of the PLC menu as a user would: parameters and program chosen,
// the progress answered, Execute clicked; look sees the dialog before it runs. The result
// the dialog ended with; -1 when it stayed open, 0 when none was shown. shown gets the
// title and text of every dialog and message shown meanwhile.
template <class Dialog>
int transferThroughMenu(QAction *action, const std::function<void(Dialog *)> &look = {},
                        QStringList *shown = nullptr)
{
    tvtest::ScriptedInteraction ui;
    int result = 0;
    ui.answerDialog([&](QDialog *d) {
        d->show();
        auto *dialog = qobject_cast<Dialog *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        shelltest::buttonOf(d, QStringLiteral("Parameter and Program"))->click();
        if (look)
            look(dialog);
        linktest::answerProgress(ui);
        result = linktest::executeRun(d, dialog->executeButton(), ui);
        return result;
    });
    // A menu entry the user finds disabled runs nothing; the reason stands among what was
    // shown.
    QString why;
    if (!tvtest::triggerAsUser(action, &why)) {
        if (shown)
            *shown << why;
        return 0;
    }
    if (shown)
        for (const tvtest::ScriptedInteraction::Shown &s : ui.shown())
            *shown << (s.text.isEmpty() ? s.title : s.title + QStringLiteral(": ") + s.text);
    return result;
}

// PLC Write of parameters and program through the menu; the dialog's shown size.
bool writeThroughMenu(MainWindow &w, QString *shownSize = nullptr);
// PLC Read of parameters and program into the open project through the menu.
bool readThroughMenu(MainWindow &w);
using shelltest::chooseLanguage;

class RoadShell
{
public:
    RoadShell();
    ~RoadShell();
    MainWindow &window() { return m_shell->window(); }
    shelltest::Shell &shell() { return *m_shell; }
    tvemu::Controller &controller() { return *m_controller; }

    // File > New, the dialog filled in as the user would; the link goes over Ethernet.
    // With points, RZ50 is chosen first and the points picked in its row, then the model
    // (the points row shows for RZ50 alone, and the choice stays with a later model).
    // A QV model ("QV20-32", "QV30-16", "QV35-60") is chosen in the QV series.
    bool newProject(const QString &name, const QString &model, const QString &points = {});

    // A letter key into the ladder view opens the instruction dialog with that letter;
    // the rest of the line is typed there and Return closes it.
    static void typeLine(tvtest::ScriptedInteraction &ui, QWidget *view, const QString &line);

    // Types the lines into MAIN's ladder view; after each output the cursor goes down to
    // the first column of the next rung, with the arrow keys.
    bool typeProgram(const QStringList &lines);
    // The same into a network (the first unless told) of MAIN's function-block window:
    // after each output the cursor goes down a row and back to the first column, with the
    // arrow keys.
    static bool typeIntoNetwork(fbProgramWnd *block, const QStringList &lines, int network = 0);

private:
    std::unique_ptr<linktest::FastTimings> m_fast;
    std::unique_ptr<tvemu::Controller> m_controller;
    std::unique_ptr<tvemu::TcpEmulator> m_server;
    std::unique_ptr<shelltest::Shell> m_shell;
};

} // namespace roadtest
