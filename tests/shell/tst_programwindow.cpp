// The program window inside the running program: the project's MAIN opens in it,
// and an edit survives File > Save and reopening.
#include "shellfixture.h"

#include "actionfile.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "programtableview.h"
#include "programwnd.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"

#include <QAction>
#include <QTest>

namespace {

programWnd *mainProgram(MainWindow &w)
{
    return qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
}

QStringList operandsAt(programWnd *p, int row, int column)
{
    const ladderCell *cell = p->getTableView()->getNetworkData()->cellAt(row, column);
    if (!cell || !cell->element())
        return {};
    return cell->element()->operands();
}

} // namespace

class TestProgramWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(m_path));
    }
    void cleanup() { m_shell.reset(); }

    void mainEditedSavedAndReopened()
    {
        MainWindow &w = m_shell->window();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        QCOMPARE(p->getCodeMode(), 0);
        QCOMPARE(p->widget(), p->ladderPane());
        QCOMPARE(p->getTableView()->getNetworkData()->networkCount(), 15);

        insModule *ins = insModule::instance();
        p->getTableView()->getNetworkData()->setElementAt(
            1, 1, ins->createElement(ins->definitionByName(QStringLiteral("LD")), {"X3"}));
        w.setProjectModified();
        tvtest::ScriptedInteraction ui;
        w.actionFile()->saveAction()->trigger();
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        w.actionFile()->closeAction()->trigger();
        QVERIFY(!project::instance());

        QVERIFY(m_shell->openThroughFileMenu(m_path));
        p = mainProgram(w);
        QVERIFY(p);
        QCOMPARE(operandsAt(p, 1, 1), QStringList{"X3"});
    }

private:
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;
};

TV_TEST_CLASS(TestProgramWindow)
#include "tst_programwindow.moc"
