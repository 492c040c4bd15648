// Shared fixtures of the link tests.
#pragma once

#include "linksettings.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QDialog;
class specificPLC;
namespace tvtest {
class ScriptedInteraction;
}

namespace linktest {

// The controller model object of one test, bound to the library in folder, and the
// communication facade when asked for; both are destroyed with the scope.
class PlcScope
{
public:
    PlcScope(const QString &libraryFolder, const QString &model);
    ~PlcScope();
    specificPLC *plc() const;
};

// Short link waits for the time of a test, their limits scaled by the test time factor;
// the program's values come back afterwards.
class FastTimings
{
public:
    FastTimings();
    ~FastTimings();

private:
    tvlink::LinkTimings m_saved;
};

// The stand-in library's controls, resolved from the copy the controller model object
// loaded.
class FakeLibrary
{
public:
    FakeLibrary();
    void script(const QStringList &report, int result);
    void setRunWord(int word);
    void setLengthUnknown(bool on);
    // Results of the next replies in turn; the scripted result follows.
    void scriptResults(const QList<int> &results);
    QList<int> replyLengths();
    QStringList calls();
    void clearCalls();

private:
    QLibrary m_lib;
};

QString realLibraryFolder();
QString fakeLibraryFolder();

// A transfer's progress window, shown and left to run as a user does: it stays until
// the run closes it; once the link has stopped for a while without that, the user closes
// it. The result the window ended with.
int letProgressRun(QDialog *d);
// The next dialog the program runs is such a progress window.
void answerProgress(tvtest::ScriptedInteraction &ui);
// A transfer dialog's Execute clicked, and its run waited for: the result the run closed
// the dialog with, or -1 when it stays open. A run refused before its progress window
// leaves the dialog open once it has said why through ui and the link has gone quiet;
// that is waited for, not the whole limit (ms, scaled).
int executeRun(QDialog *d, QAbstractButton *execute, const tvtest::ScriptedInteraction &ui,
               int ms = 30000);
// Until the link has ended its exchange and its reply has been handed on.
bool linkIdle();

} // namespace linktest
