// The window as the user sees it while monitoring a ladder program: both toolbar rows
// and the menu bar, kept as menus-monitoring.png beside the test program.
#include "menusfixture.h"

#include "mainwindow.h"
#include "middlewin.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using menustest::Online;

class TestMenusShot : public QObject
{
    Q_OBJECT
private slots:
    void monitoringPng()
    {
        menustest::OnlineShell s(false);
        MainWindow &w = s.window();
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(s.openProject());
        TV_TRY_VERIFY(w.middleWin()->currentSubWindow());
        QVERIFY(s.enter(Online::Monitoring));
        // Only for the picture: queued layout and paint settle (no check follows).
        QTest::qWait(tvtest::scaledMs(100));
        const QString file =
            QDir(QCoreApplication::applicationDirPath()).filePath("menus-monitoring.png");
        QVERIFY(w.grab().save(file));
        QVERIFY(QFileInfo(file).size() > 0);
    }
};

TV_TEST_CLASS(TestMenusShot)
#include "tst_menushot.moc"
