// The expansion-module and board windows: the runner over the link, the slot request
// in the environment and the module event notifier.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "linktest.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "modulewindows.h"
#include "moduleslot.h"

#include "communication.h"
#include "controller.h"
#include "extensionconfig.h"
#include "bdconfig.h"
#include "linksettings.h"
#include "logcapture.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "translationscope.h"

#include <QSignalSpy>
#include <QTest>
#include <spdlog/spdlog.h>

namespace {

// Stands in for the expansion-module widget: records the slots it is asked to select.
class SlotWidget : public QWidget
{
    Q_OBJECT
public:
    // Keeps the requests in call order, so an empty list means that no slot was asked for.
    QList<int> slots_;
public slots:
    void setCurrentSlot(int slot) { slots_ << slot; }
};

} // namespace

class TestModuleWindows : public QObject
{
    Q_OBJECT
    tvemu::Controller m_controller;
    // Takes the address of m_controller, which therefore has to be declared first; members are
    // destroyed in reverse order, so the server goes before the controller it points to.
    tvemu::TcpEmulator m_server{&m_controller};

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // The environment belongs to the whole process, so cleanupTestCase() takes both variables
        // out again.
        qputenv("plc.communication.open.timeout.reconnect.times", "1");
        qputenv("plc.communication.open.timeout.reconnect.ms", "300");
    }
    void cleanupTestCase()
    {
        qunsetenv("plc.communication.open.timeout.reconnect.times");
        qunsetenv("plc.communication.open.timeout.reconnect.ms");
        qunsetenv(kExtensionSlotVariable);
        tvlink::setEthernetTargetProvider({});
    }

    // The program side is an RZ30 in both rows. An emulated RZ20 therefore fails the connection
    // test, and neither callback may run.
    void runnerAfterTheConnectionTest_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<bool>("exchanges");
        QTest::newRow("controller answers") << "RZ30" << true;
        QTest::newRow("other model fails the test") << "RZ20" << false;
    }
    // Runs both task runners against the emulated controller with the same pair of callbacks, and
    // counts the exchange in three places: requests produced, replies delivered and frames the
    // controller received.
    void runnerAfterTheConnectionTest()
    {
        QFETCH(QString, controller);
        QFETCH(bool, exchanges);
        linktest::FastTimings fast;
        linktest::PlcScope scope(linktest::realLibraryFolder(), "RZ30");
        QVERIFY2(scope.plc()->isLibraryLoaded(), qPrintable(scope.plc()->libraryError()));
        scope.plc()->setModel("RZ30", "RZ30 controller");
        communication *link = communication::createInstance();
        QList<int> failures;
        communication::setConnectFailHandler([&](int code) { failures << code; });
        const quint16 port = m_server.port();
        // The port is copied into the lambda because the provider stays set after this function
        // returns, until cleanupTestCase() replaces it.
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = "127.0.0.1";
            p = port;
        });
        link->setLinkType(4);
        tvemu::ControllerConfig cfg;
        cfg.model = controller;
        // Configures the emulator afresh and empties its frame log, so the counts below belong to
        // this row alone.
        m_controller.reset(cfg);
        m_controller.clearFaults();
        m_controller.clearReceivedFrames();

        // The three literals join to "E00100004", the text that is counted among the received
        // frames below.
        const QByteArray request = tvemu::Controller::textFrame("E00"
                                                                "1000"
                                                                "04");
        int produced = 0;
        QList<QByteArray> replies;
        for (auto runner : {extensionCommTaskRunner, bdCommTaskRunner}) {
            // The producer returns true each time and the reply callback returns false. One
            // request per runner is expected, so it is the false that ends the exchange; two
            // runners make the expected count of 2.
            runner(
                [&](char *buffer, int &length) {
                    memcpy(buffer, request.constData(), size_t(request.size()));
                    length = request.size();
                    ++produced;
                    return true;
                },
                [&](char *buffer, int length) {
                    replies << QByteArray(buffer, length);
                    return false;
                });
        }
        const QStringList frames = m_controller.receivedFrames();
        const int asked = int(frames.count(QStringLiteral("E00100004")));
        if (exchanges) {
            QCOMPARE(produced, 2);
            QCOMPARE(replies.size(), 2);
            QCOMPARE(asked, 2);
        } else {
            QCOMPARE(produced, 0);
            QCOMPARE(replies.size(), 0);
            QCOMPARE(asked, 0);
            // Frames did arrive, so the zero counts come from the refused model and not from a
            // link that never reached the emulator.
            QVERIFY(!frames.isEmpty()); // the connection tests themselves
        }
        QVERIFY(!link->isRunning());
    }

    // "after" is the variable's value once the window was shown: a number is used up and leaves an
    // empty value, while text that is no number stays and selects nothing.
    void slotRequest_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("openFirst");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new window selects slot 3")
            << QByteArray("3") << false << QList<int>{3} << QByteArray("");
        QTest::newRow("open window selects slot 3")
            << QByteArray("3") << true << QList<int>{3} << QByteArray("");
        QTest::newRow("empty") << QByteArray("") << false << QList<int>() << QByteArray("");
        QTest::newRow("not a number stays")
            << QByteArray("x3") << true << QList<int>() << QByteArray("x3");
    }
    // Sets the slot variable, shows the extension window and checks which slots its widget was
    // given, for a window shown the first time and for one shown and closed before.
    void slotRequest()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, openFirst);
        QFETCH(QList<int>, selected);
        QFETCH(QByteArray, after);
        shelltest::Shell shell;
        SlotWidget *widget = nullptr;
        MiddleWin::setWndFactory(WND_EXTENSION, [&](const WndRequest &r) -> MdiWindowBase * {
            widget = new SlotWidget;
            return new MdiWindowContainer(widget, WND_EXTENSION, r.name, nullptr);
        });
        shell.window().show();
        QVERIFY(QTest::qWaitForWindowActive(&shell.window()));
        MiddleWin &area = *shell.window().middleWin();
        // Without a value from an earlier row, the first showWindow() below can't record a slot of
        // its own.
        qunsetenv(kExtensionSlotVariable);
        if (openFirst) {
            // This window comes and goes before the request is made. The checks below still want
            // one list entry and one tab, so showing it again must not leave a second one.
            area.showWindow(WND_EXTENSION, "Extension Module", 0);
            QVERIFY(widget);
            area.findWnd(WND_EXTENSION, "Extension Module")->close();
        }
        qputenv(kExtensionSlotVariable, value);
        area.showWindow(WND_EXTENSION, "Extension Module", 0);
        QCOMPARE(widget->slots_, selected);
        // qgetenv() gives an empty array for an unset variable as well as for an empty one, so the
        // "" rows accept both.
        QCOMPARE(qgetenv(kExtensionSlotVariable), after);
        QCOMPARE(area.getWndList().size(), 1);
        QCOMPARE(wstest::tabsOf(area), QStringList{"Extension Module"});
        if (!openFirst) {
            // Polled, as the sub-window may become active only after events have been processed.
            TV_TRY_VERIFY(area.activeSubWindow());
            QCOMPARE(area.activeSubWindow()->windowTitle(), QString("Extension Module"));
        }
        area.clearWndList();
        // The factory lambda refers to the local widget pointer and must not stay registered after
        // this function returns.
        MiddleWin::setWndFactory(WND_EXTENSION, {});
    }

    // The module windows are named as the project tree's nodes: after a language
    // change the open window takes the new name, and the node's request in the new
    // language shows it again instead of opening a second one.
    void moduleWindowsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("node");
        QTest::newRow("extension modules") << int(WND_EXTENSION) << "extension module";
        QTest::newRow("boards") << int(WND_BOARD) << "BD module";
    }
    // Opens a window under the node's English name, switches the language and back, and follows
    // the one window object through both changes.
    void moduleWindowsFollowTheLanguage()
    {
        QFETCH(int, kind);
        QFETCH(QString, node);
        shelltest::Shell shell;
        MiddleWin::setWndFactory(WND_TYPE(kind), [kind](const WndRequest &r) -> MdiWindowBase * {
            return new MdiWindowContainer(new SlotWidget, WND_TYPE(kind), r.name, nullptr);
        });
        MiddleWin &area = *shell.window().middleWin();
        area.showWindow(WND_TYPE(kind), node, 0);
        QCOMPARE(area.getWndList().size(), 1);
        MdiWindowBase *opened = area.getWndList().first();
        {
            tvtest::TranslationScope zh(1);
            QVERIFY(zh.loaded());
            // Looks the name up in the ProjectTreeModel context, the one the tree's node texts are
            // translated in, so window and node can agree.
            const QString translated =
                QCoreApplication::translate("ProjectTreeModel", node.toLatin1().constData());
            // If the translation equalled the source text, the name checks below would pass
            // without any renaming.
            QVERIFY(translated != node);
            area.retranslate();
            QCOMPARE(opened->getWndName(), translated);
            area.showWindow(WND_TYPE(kind), translated, 0);
            QCOMPARE(area.getWndList().size(), 1);
            // The same pointer shows that the request under the translated name found the open
            // window; the list size alone would also fit a replaced one.
            QCOMPARE(area.getWndList().first(), opened);
            area.retranslate();
        }
        // The translation scope has ended here, so this call has to bring the English name back
        // even after two calls in the other language.
        area.retranslate();
        QCOMPARE(opened->getWndName(), node);
        area.clearWndList();
        MiddleWin::setWndFactory(WND_TYPE(kind), {});
    }

    // Empty and non-numeric values give -1, as an unset variable does, but "-2" comes through as
    // -2. A caller that tests for -1 alone would take it as a slot.
    void slotFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("slot");
        QTest::newRow("number") << QByteArray("12") << 12;
        QTest::newRow("empty") << QByteArray("") << -1;
        QTest::newRow("text") << QByteArray("slot") << -1;
        QTest::newRow("negative") << QByteArray("-2") << -2;
    }
    void slotFromEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, slot);
        qputenv("tolvex.test.slot", value);
        QCOMPARE(getExtensionSlotFromEnv("tolvex.test.slot"), slot);
        qunsetenv("tolvex.test.slot");
        QCOMPARE(getExtensionSlotFromEnv("tolvex.test.slot"), -1);
    }

    void libraryWindowsAndNotifier()
    {
        shelltest::Shell shell;
        registerModuleWindows();
        MiddleWin &area = *shell.window().middleWin();
        area.showWindow(WND_EXTENSION, "Extension Module", 0);
        area.showWindow(WND_BOARD, "Board", 0);
        // qobject_cast gives null for any other class, so these two checks prove which widgets
        // registerModuleWindows() puts into the windows.
        QVERIFY(qobject_cast<qv::ExtensionConfig *>(
            area.findWnd(WND_EXTENSION, "Extension Module")->widget()));
        QVERIFY(qobject_cast<qv::BDConfig *>(area.findWnd(WND_BOARD, "Board")->widget()));
        QTemporaryDir dir;
        // Saving a board window reports success yet writes no file into the folder.
        QVERIFY(area.saveWnd(WND_BOARD, "Board", dir.path()));
        QVERIFY(QDir(dir.path()).isEmpty());

        QSignalSpy modified(&area, &MiddleWin::extensionModuleModified);
        QString logged;
        {
            tvtest::LogCapture log;
            // showWindowNotifier() returns a callable bound to the area; its three arguments must
            // arrive unchanged in extensionModuleModified.
            showWindowNotifier (&area)(1, 2, "QV90-8AD");
            // Read while the capture still exists, since it ends with this block.
            logged = log.text();
        }
        QCOMPARE(modified.count(), 1);
        QCOMPARE(modified.first(), QList<QVariant>({1, 2, QString("QV90-8AD")}));
        QCOMPARE(logged.count(QLatin1Char('\n')), 1);
        QVERIFY2(
            logged.trimmed().endsWith(QStringLiteral("eventType: 1, slot: 2, eventType: QV90-8AD")),
            qPrintable(logged));
        area.clearWndList();
        MiddleWin::setWndFactory(WND_EXTENSION, {});
        MiddleWin::setWndFactory(WND_BOARD, {});
    }
};

TV_TEST_CLASS(TestModuleWindows)
#include "tst_modulewindows.moc"
