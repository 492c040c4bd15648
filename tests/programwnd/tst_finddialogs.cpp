// The find and go-to dialogs: the options they give the editors, and a find-all
// through the edit router into program windows.
#include "findinsdlg.h"
#include "findresultdlg.h"
#include "gotodlg.h"
#include "middlewin.h"
#include "modelfixture.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "programwndmanage.h"
#include "scriptedinteraction.h"
#include "testregistry.h"

#include <QApplication>
#include <QTableWidget>
#include <QMainWindow>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Follows the search options from the find dialog to the editors, and the hits back from program
// windows to the dialog. The dialog is the installed options source while it exists; the router
// carries its find-all to the windows of the area, and the hits fill a result table whose double
// click sends one of them on. The go-to dialog is checked alone, by the arguments of its signal.
// The model is loaded around each test.
class TestFindDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30"))); }
    void cleanup() { tvtest::unloadModel(); }

    void optionsReachTheEditors()
    {
        {
            // The inner scope ends the dialog's life before the last check, which expects its
            // destructor to have taken it out as the options source.
            findInsDlg dlg(nullptr);
            QCOMPARE(tv::findOptionsSource(), &dlg);
            // The type is set before the case option, since the option takes effect under type 3
            // but not under type 1, as checked below.
            dlg.setFindType(3);
            dlg.setCaseSensitive(true);
            dlg.setFindDirection(1);
            dlg.setFindPlace(2);
            dlg.setLoopLookup(true);
            tv::FindOptions o = tv::currentFindOptions();
            QCOMPARE(o.findType, 3);
            QVERIFY(o.caseSensitive);
            QCOMPARE(o.findDirection, 1);
            QCOMPARE(o.findPlace, 2);
            QVERIFY(o.loopLookup);
            // Case and whole matching are off and locked for the other types.
            dlg.setFindType(1);
            dlg.setCaseSensitive(true);
            dlg.setWholeMatching(true);
            o = tv::currentFindOptions();
            QVERIFY(!o.caseSensitive && !o.wholeMatching);
        }
        QCOMPARE(tv::findOptionsSource(), nullptr);
    }

    void findAllThroughTheRouter()
    {
        registerProgramWindow();
        QMainWindow main;
        auto *area = new MiddleWin(&main);
        main.setCentralWidget(area);
        // Declared after the main window, so it is destroyed first, while the area it was given
        // still exists.
        programWndManage router(area);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        for (const QString &name : {QStringLiteral("MAIN"), QStringLiteral("SBR_1")}) {
            area->showWindow(WND_PROGRAM, name, 0);
            QApplication::processEvents();
            auto *w = qobject_cast<programWnd *>(area->currentSubWindow());
            QVERIFY(w);
            QVERIFY(w->switchCodeMode(1));
            // Both programs hold X0 once, so the number of results equals the number of windows
            // searched.
            w->getTextEdit()->setPlainText(QStringLiteral("LD\tX0\nOUT\tY0"));
        }
        auto *locked = qobject_cast<programWnd *>(area->findWnd(WND_PROGRAM, "MAIN"));
        QVERIFY(locked);

        findInsDlg dlg(nullptr);
        router.connectFindDialog(&dlg);
        // Names SBR_1 as the window the dialog works on. The first find-all, with the place
        // unchanged, therefore gives one hit; place 2 takes in both windows and gives two.
        dlg.onMiddleWndChanged(WND_PROGRAM, 1, QStringLiteral("SBR_1"));
        QSignalSpy selected(&dlg, &findInsDlg::sigFindReslutSelected);
        tvtest::ScriptedInteraction seam;
        dlg.setFindText(QStringLiteral("x0"));
        QTest::mouseClick(dlg.findAllButton(), Qt::LeftButton);
        QCOMPARE(dlg.results().size(), 1);
        dlg.setFindPlace(2);
        QTest::mouseClick(dlg.findAllButton(), Qt::LeftButton);
        QCOMPARE(dlg.results().size(), 2);
        // The place still covers both windows, so the drop from two hits to one comes from the
        // lock on MAIN alone.
        locked->setLockState(1);
        QTest::mouseClick(dlg.findAllButton(), Qt::LeftButton);
        QCOMPARE(dlg.results().size(), 1);
        QTableWidget *table = dlg.resultDialog()->table();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("SBR_1"));
        emit table->cellDoubleClicked(0, 0);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().first().value<FIND_RESULT>().wndName, QStringLiteral("SBR_1"));
        // No message text was recorded, so leaving out the locked window happened silently.
        QCOMPARE(seam.messageTexts(), QStringList());
        // The windows go before cleanup() unloads the model, and the factory is emptied so that
        // later tests do not inherit it.
        area->clearWndList();
        MiddleWin::setWndFactory(WND_PROGRAM, {});
    }

    void gotoEmitsThePosition()
    {
        gotoDlg dlg(nullptr);
        QSignalSpy spy(&dlg, &gotoDlg::gotoIndex);
        dlg.setPosition(3, 12, 4);
        dlg.go();
        // Outside network mode the first argument is 0, although 3 was set. takeFirst() also
        // removes the signal, so the next check sees its own emission.
        QCOMPARE(spy.takeFirst(), (QVariantList{0, 12, 4}));
        dlg.setNetworkMode(true);
        dlg.go();
        QCOMPARE(spy.takeFirst(), (QVariantList{3, 12, 4}));
    }
};

TV_TEST_CLASS(TestFindDialogs)
#include "tst_finddialogs.moc"
