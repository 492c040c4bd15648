// The workspace as the user sees it: two tabs and the Information Output with plain
// and error lines, kept as workspace.png beside the test program.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"

#include "communication.h"
#include "temphome.h"
#include "testregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

class TestWorkspaceShot : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { wstest::unregisterTestWindows(); }

    void workspacePng()
    {
        shelltest::Shell shell;
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        MainWindow &w = shell.window();
        w.resize(1024, 700);
        w.show();
        wstest::ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        const QString path = shell.home().path("projects/Cell.tvp");
        QVERIFY(wstest::writeProject(path, spec));
        QVERIFY(wstest::openProject(w, path));
        w.middleWin()->showWindow(WND_PROGRAM, "SBR_1", 0);
        OutputDock *dock = w.outputDock();
        dock->appendMessage("------------ Tolvex : Project(Cell) Compile message ------------");
        dock->appendMessage("SBR_1.pgm");
        dock->appendError("Row [3] column [2] error: Subroutine SBR_9 is missing .");
        dock->appendMessage("Compile failed .");
        QTRY_COMPARE(wstest::tabsOf(*w.middleWin()), QStringList({"MAIN", "SBR_1"}));
        QTest::qWait(50);
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("workspace.png");
        QVERIFY(w.grab().save(file));
        QVERIFY(QFileInfo(file).size() > 0);
        wstest::closeProject(w);
    }
};

TV_TEST_CLASS(TestWorkspaceShot)
#include "tst_screenshot.moc"
