// The find and go-to dialogs: the options they give the editors, the texts they
// request, their failure messages, and a find-all through the edit router into program
// windows.
#include "findinsdlg.h"
#include "gotodlg.h"
#include "middlewin.h"
#include "modelfixture.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "programwndmanage.h"
#include "scriptedinteraction.h"
#include "testregistry.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

class TestFindDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30"))); }
    void cleanup() { tvtest::unloadModel(); }

    void optionsReachTheEditors()
    {
        {
            findInsDlg dlg(nullptr);
            QCOMPARE(tv::findOptionsSource(), &dlg);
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

    // The caller tells the dialog which window kinds are searched in upper case.
    void requestTexts_data()
    {
        QTest::addColumn<int>("upperCaseKind");
        QTest::addColumn<int>("wndType");
        QTest::addColumn<int>("findType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("requested");
        QTest::newRow("program, component") << 0 << 0 << 1 << " ld   x0 \"ab  c\" "
                                            << "LD X0 \"ab c\"";
        QTest::newRow("program, string keeps case") << 0 << 0 << 3 << " Pump  on "
                                                    << "Pump on";
        QTest::newRow("symbol table, component") << 0 << 1 << 1 << " x0 "
                                                 << "x0";
        QTest::newRow("another kind upper-cased") << 9 << 9 << 2 << "out y0"
                                                  << "OUT Y0";
        QTest::newRow("program, no kind upper-cased") << -1 << 0 << 1 << "ld x0"
                                                      << "ld x0";
        QTest::newRow("no window change yet") << -1 << -2 << 1 << "ld x0"
                                              << "LD X0";
    }
    void requestTexts()
    {
        QFETCH(int, upperCaseKind);
        QFETCH(int, wndType);
        QFETCH(int, findType);
        QFETCH(QString, typed);
        QFETCH(QString, requested);
        findInsDlg dlg(nullptr);
        if (upperCaseKind >= 0)
            dlg.setUpperCaseQuery([upperCaseKind](int kind) { return kind == upperCaseKind; });
        if (wndType != -2)
            dlg.onMiddleWndChanged(WND_TYPE(wndType), 0, QString());
        dlg.setFindType(findType);
        QCOMPARE(dlg.requestText(typed), requested);
    }

    void failureMessages_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QString>("message");
        QTest::newRow("down") << 2 << false << "At the end !";
        QTest::newRow("up") << 1 << false << "At the top !";
        QTest::newRow("loop lookup") << 2 << true << "Find Failed !";
    }
    void failureMessages()
    {
        QFETCH(int, direction);
        QFETCH(bool, loop);
        QFETCH(QString, message);
        tvtest::ScriptedInteraction seam;
        findInsDlg dlg(nullptr);
        dlg.setFindDirection(direction);
        dlg.setLoopLookup(loop);
        bool presetSeen = false;
        connect(&dlg, &findInsDlg::findStart, this, [&](QString text, bool &res) {
            presetSeen = res && text == QLatin1String("X0");
            res = false;
        });
        dlg.setFindText(QStringLiteral("x0"));
        dlg.findNext();
        QVERIFY(presetSeen);
        QCOMPARE(seam.messageTexts(), QStringList{message});
    }

    void findAllThroughTheRouter()
    {
        registerProgramWindow();
        QMainWindow main;
        auto *area = new MiddleWin(&main);
        main.setCentralWidget(area);
        programWndManage router(area);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        for (const QString &name : {QStringLiteral("MAIN"), QStringLiteral("SBR_1")}) {
            area->showWindow(WND_PROGRAM, name, 0);
            QApplication::processEvents();
            auto *w = qobject_cast<programWnd *>(area->currentSubWindow());
            QVERIFY(w);
            QVERIFY(w->switchCodeMode(1));
            w->getTextEdit()->setPlainText(QStringLiteral("LD\tX0\nOUT\tY0"));
        }
        auto *locked = qobject_cast<programWnd *>(area->findWnd(WND_PROGRAM, "MAIN"));
        QVERIFY(locked);

        findInsDlg dlg(nullptr);
        router.connectFindDialog(&dlg);
        dlg.setUpperCaseQuery([](int kind) { return kind == WND_PROGRAM; });
        dlg.onMiddleWndChanged(WND_PROGRAM, 1, QStringLiteral("SBR_1"));
        QSignalSpy selected(&dlg, &findInsDlg::sigFindReslutSelected);
        dlg.setFindText(QStringLiteral("x0"));
        dlg.findAll();
        QCOMPARE(dlg.resultList()->count(), 1);
        dlg.setFindPlace(2);
        dlg.findAll();
        QCOMPARE(dlg.resultList()->count(), 2);
        locked->setLockState(1);
        dlg.findAll();
        QCOMPARE(dlg.resultList()->count(), 1);
        QVERIFY(dlg.resultList()->item(0)->text().startsWith(QLatin1String("SBR_1")));
        emit dlg.resultList()->itemDoubleClicked(dlg.resultList()->item(0));
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().first().value<FIND_RESULT>().wndName, QStringLiteral("SBR_1"));
        area->clearWndList();
        MiddleWin::setWndFactory(WND_PROGRAM, {});
    }

    void gotoEmitsThePosition()
    {
        gotoDlg dlg(nullptr);
        QSignalSpy spy(&dlg, &gotoDlg::gotoIndex);
        dlg.setPosition(3, 12, 4);
        dlg.go();
        QCOMPARE(spy.takeFirst(), (QVariantList{0, 12, 4}));
        dlg.setNetworkMode(true);
        dlg.go();
        QCOMPARE(spy.takeFirst(), (QVariantList{3, 12, 4}));
    }
};

TV_TEST_CLASS(TestFindDialogs)
#include "tst_finddialogs.moc"
