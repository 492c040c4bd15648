// Password operations through the whole link: the facade, the thread, the TCP manager
// and the real protocol library against the emulated controller, in both protocols.
#include "communication.h"
#include "controller.h"
#include "emulatorlink.h"
#include "linktest.h"
#include "plc.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QMutex>
#include <QTest>

#include <functional>

using linktest::FastTimings;
using linktest::PlcScope;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Results of an exchange as the thread reports them.
constexpr int COMM_OK = 6;
// Ends an exchange that was answered but not usefully: endless NAKs, a bad checksum, or a login
// the old controller refuses.
constexpr int READ_ERROR = 4;
// Ends an exchange that got no answer, whether the controller stays silent or drops it.
constexpr int TIME_OUT = 5;

ControllerConfig controllerOf(const QString &model, const QString &firmware)
{
    ControllerConfig cfg;
    cfg.model = model;
    cfg.firmware = firmware;
    cfg.points = 32;
    return cfg;
}

// Status words the controller model object reports, collected across threads.
class StatusLog
{
public:
    explicit StatusLog(specificPLC *plc)
    {
        // With a direct connection the slot runs at once in the thread that emits the signal, so
        // the words are stored before the operation ends and no event loop is needed. That is also
        // why the list needs the mutex. m_context as receiver ends the connections together with
        // the log.
        QObject::connect(
            plc, &specificPLC::currentStatus, &m_context,
            [this](const QStringList &words) {
                QMutexLocker lock(&m_mutex);
                m_words += words;
            },
            Qt::DirectConnection);
        // The prefix keeps the two signals apart: PLC_HAS_NO_PASSWORD sent through passwordInfo is
        // logged as "Old PLC:PLC_HAS_NO_PASSWORD".
        QObject::connect(
            plc, &specificPLC::passwordInfo, &m_context,
            [this](const QString &word) {
                QMutexLocker lock(&m_mutex);
                m_words << QStringLiteral("Old PLC:") + word;
            },
            Qt::DirectConnection);
    }
    QStringList take()
    {
        // Reading and clearing happen under one lock, so no word is lost between them and each
        // operation sees only its own words.
        QMutexLocker lock(&m_mutex);
        const QStringList out = m_words;
        m_words.clear();
        return out;
    }

private:
    QObject m_context;
    QMutex m_mutex;
    QStringList m_words;
};

} // namespace

class TestPasswordLink : public QObject
{
    Q_OBJECT
    Controller m_controller;
    // The server keeps a pointer to the controller. Declared after it, the server is built later
    // and destroyed first.
    tvemu::TcpEmulator m_server{&m_controller};
    QList<int> m_failures;

    communication *makeLink(PlcScope &scope, const QString &model)
    {
        scope.plc()->setModel(model, model + QStringLiteral(" controller"));
        communication *link = communication::createInstance();
        // The handler is set for the class, not for this link, and it captures the test object.
        // The port used below is valid because initTestCase() has already started the server.
        communication::setConnectFailHandler([this](int code) { m_failures << code; });
        linktest::aimAt(link, m_server.port());
        return link;
    }

    // One operation: its status words and the thread's result.
    QStringList run(communication *link, StatusLog &log, void (communication::*op)(),
                    int expectedResult = COMM_OK)
    {
        (link->*op)();
        // The words are read without waiting, which works because the password operations return
        // only after the exchange has ended. singleSendReceive() does not, so its callers poll
        // isRunning().
        const QStringList words = log.take();
        if (link->lastResult() != expectedResult)
            qWarning("result %d, expected %d", link->lastResult(), expectedResult);
        // An unexpected result replaces the words, so the caller's QCOMPARE fails with the code in
        // view: a timeout gives "result 5" and not just an empty list.
        return link->lastResult() == expectedResult
                   ? words
                   : QStringList{QStringLiteral("result %1").arg(link->lastResult())};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Environment variables belong to the whole process, so cleanupTestCase() removes them
        // again before other test classes run.
        qputenv("plc.communication.open.timeout.reconnect.times", "1");
        qputenv("plc.communication.open.timeout.reconnect.ms", "300");
    }
    void cleanupTestCase()
    {
        qunsetenv("plc.communication.open.timeout.reconnect.times");
        qunsetenv("plc.communication.open.timeout.reconnect.ms");
        tvlink::setEthernetTargetProvider({});
    }
    void init()
    {
        // Runs before each test and each data row. The controller is shared, and a fault with
        // count -1 never runs out, so it would spoil the next test.
        m_controller.clearFaults();
        m_failures.clear();
    }

    void currentController()
    {
        FastTimings fast;
        m_controller.reset(controllerOf("RZ30", "v1.35"));
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope, "RZ30");
        specificPLC *plc = scope.plc();
        StatusLog log(plc);
        QVERIFY(link->testConnection());
        // Words from the connection test are thrown away, so the first operation is compared with
        // its own words alone.
        log.take();

        // The first argument goes with the operation that follows: 1 for the checks, 8 for login,
        // 0 for change, deblock, remove and clear.
        plc->setTypePassword(1, QString());
        QCOMPARE(run(link, log, &communication::passwordCheck), QStringList{"PLC_HAS_NO_PASSWORD"});
        QCOMPARE(run(link, log, &communication::passwordCheckZeroLen),
                 QStringList{"PLC_HAS_NO_PASSWORD"});
        QCOMPARE(run(link, log, &communication::passwordCheckOld),
                 QStringList{"Old PLC:PLC_HAS_NO_PASSWORD"});
        plc->setTypePassword(0, "31323334");
        QCOMPARE(run(link, log, &communication::passwordChange),
                 QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"});
        QCOMPARE(run(link, log, &communication::passwordTakesEffect),
                 QStringList{"PLC_PASSWORD_TAKES_EFFECT"});
        // The password is written as hex, two digits per byte, so "31323334" is four bytes long
        // and the controller reports PWD4.
        QCOMPARE(run(link, log, &communication::passwordCheckZeroLen), QStringList{"PWD4"});
        plc->setTypePassword(1, "3939");
        QCOMPARE(run(link, log, &communication::passwordCheck), QStringList{"PLC_URV_VIIXXUMO"});
        plc->setTypePassword(8, "3939");
        QCOMPARE(run(link, log, &communication::passwordLogin), QStringList{"PLC_URV_VIIXXUMO"});
        plc->setTypePassword(8, "31323334");
        QCOMPARE(run(link, log, &communication::passwordLogin),
                 QStringList{"PLC_LOGIN_PASSWORD_SUCCESS"});
        plc->setTypePassword(0, "31323334");
        QCOMPARE(run(link, log, &communication::passwordDeblock),
                 QStringList{"PLC_VERIFY_PASSWORD_SUCCESS"});
        QCOMPARE(run(link, log, &communication::passwordShieldSbr), QStringList{"SHIELD_SUCCESS"});
        // The value is put straight into the emulated controller. Its two bytes, 01 and 02, come
        // back in the status word as "1/2".
        m_controller.setPassword(Controller::ShieldKey, "0102");
        QCOMPARE(run(link, log, &communication::passwordShieldMain), QStringList{"SHIELD1/2"});
        // Operation 16 has no frame in this protocol: the resting ENQ, no status word.
        QCOMPARE(run(link, log, &communication::passwordReadWrite), QStringList());
        // A refusal arrives as a status word while the exchange itself still ends with COMM_OK.
        // The password has to survive the refused attempt, since the next removal succeeds with
        // the right one.
        plc->setTypePassword(0, "3939");
        QCOMPARE(run(link, log, &communication::passwordRemove),
                 QStringList{"PLC_CLEAR_PASSWORD_FAILED"});
        plc->setTypePassword(0, "31323334");
        QCOMPARE(run(link, log, &communication::passwordRemove),
                 QStringList{"PLC_CLEAR_PASSWORD_SUCCESS"});
        // The previous step removed the password, so a new one is set directly in the controller
        // to give passwordClear something to clear.
        m_controller.setPassword(Controller::PasswordKey, "4142");
        plc->setTypePassword(0, "4142");
        QCOMPARE(run(link, log, &communication::passwordClear),
                 QStringList{"Old PLC:CLEAR_PASSWORD_SUCCESS"});
        QCOMPARE(m_controller.passwords().value(Controller::PasswordKey), QString());
        QCOMPARE(m_failures, QList<int>());
    }

    void oldController()
    {
        FastTimings fast;
        m_controller.reset(controllerOf("RZ20", "v1.20"));
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ20"));
        communication *link = makeLink(scope, "RZ20");
        specificPLC *plc = scope.plc();
        StatusLog log(plc);
        QVERIFY(link->testConnection());
        log.take();

        QCOMPARE(run(link, log, &communication::passwordCheckZeroLen),
                 QStringList{"PLC_HAS_NO_PASSWORD"});
        plc->setPasswordToWrite("3132");
        QCOMPARE(run(link, log, &communication::passwordChange),
                 QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"});
        plc->setPasswordToWrite("3939");
        QCOMPARE(run(link, log, &communication::passwordCheck), QStringList{"PLC_URV_VIIXXUMO"});
        // In this protocol the words do not follow the names of the operations: a check with the
        // matching password gives PLC_HAS_NO_PASSWORD, and a login gives
        // PLC_CHANGE_PASSWORD_SUCCESS. Do not align them with currentController().
        plc->setPasswordToWrite("3132");
        QCOMPARE(run(link, log, &communication::passwordCheck), QStringList{"PLC_HAS_NO_PASSWORD"});
        plc->setPasswordToWrite("3132");
        QCOMPARE(run(link, log, &communication::passwordLogin),
                 QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"});
        plc->setPasswordToWrite("3132");
        QCOMPARE(run(link, log, &communication::passwordReadWrite),
                 QStringList{"PLC_VERIFY_PASSWORD_SUCCESS"});
        plc->setPasswordToWrite("3939");
        // Here a wrong password at login ends the exchange with READ_ERROR and no status word,
        // whereas the newer protocol answers with a word and COMM_OK.
        QCOMPARE(run(link, log, &communication::passwordLogin, READ_ERROR), QStringList());
        plc->setPasswordToWrite("3132");
        QCOMPARE(run(link, log, &communication::passwordRemove),
                 QStringList{"PLC_CLEAR_PASSWORD_SUCCESS"});
        QCOMPARE(m_controller.passwords().value(Controller::PasswordKey), QString());
        // Frames that begin with '@' may appear in the emulator's record only as "@<hidden>", so
        // no password text is kept there. Other frames are not restricted.
        for (const QString &f : m_controller.receivedFrames())
            QVERIFY2(!f.startsWith('@') || f == "@<hidden>", qPrintable(f));
    }

    void faultsEndTheOperation_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        // Three NAKs are absorbed by resending, while a single bad checksum is already final. A
        // count of -1 keeps the fault active without end.
        QTest::newRow("three NAKs are resent") << int(Fault::Nak) << 3 << int(COMM_OK);
        QTest::newRow("NAK storm") << int(Fault::Nak) << -1 << int(READ_ERROR);
        QTest::newRow("bad checksum") << int(Fault::BadChecksum) << 1 << int(READ_ERROR);
        QTest::newRow("silence") << int(Fault::Silence) << 1 << int(TIME_OUT);
        QTest::newRow("drop") << int(Fault::Drop) << 1 << int(TIME_OUT);
    }
    void faultsEndTheOperation()
    {
        QFETCH(int, fault);
        QFETCH(int, count);
        QFETCH(int, result);
        FastTimings fast;
        m_controller.reset(controllerOf("RZ30", "v1.35"));
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope, "RZ30");
        StatusLog log(scope.plc());
        QVERIFY(link->testConnection());
        log.take();
        // The fault is added after the connection test and matches only frames starting with "@",
        // so it hits the password exchange and not the opening of the link.
        m_controller.addFault(Fault(Fault::Kind(fault), "@", count));
        scope.plc()->setTypePassword(1, "3132");
        link->passwordCheck();
        QCOMPARE(link->lastResult(), result);
        QVERIFY(!link->isRunning());
        if (result == COMM_OK) {
            QCOMPARE(log.take(), QStringList{"PLC_HAS_NO_PASSWORD"});
            QCOMPARE(m_failures, QList<int>());
        } else {
            QVERIFY(log.take().isEmpty());
            // The failure handler may run a little after the operation returns, hence the wait.
            // Exactly one call is expected, even for a NAK storm with its many resends.
            TV_TRY_COMPARE(m_failures.size(), 1);
        }
    }

    // Module data and warm start (operation 23) through the same link.
    void moduleDataAndWarmStart()
    {
        FastTimings fast;
        m_controller.reset(controllerOf("RZ30", "v1.35"));
        m_controller.setModuleRecords({"0001", "A0B2"});
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope, "RZ30");
        QStringList modules;
        QMutex mutex;
        // Declared after the list and the mutex, so it is destroyed before them and the connection
        // ends while the captured variables still exist.
        QObject context;
        QObject::connect(
            scope.plc(), &specificPLC::moduleOfflineData, &context,
            [&](const QStringList &l) {
                QMutexLocker lock(&mutex);
                modules = l;
            },
            Qt::DirectConnection);
        QVERIFY(link->testConnection());
        link->singleSendReceive(QStringLiteral("MODULE"));
        TV_TRY_VERIFY(!link->isRunning());
        QCOMPARE(link->lastResult(), COMM_OK);
        {
            // The lock is released before the next exchange, because the slot takes the same mutex
            // in the emitting thread.
            QMutexLocker lock(&mutex);
            QCOMPARE(modules, QStringList({"0001", "A0B2"}));
        }
        link->singleSendReceive(QStringLiteral("WARM_START"));
        TV_TRY_VERIFY(!link->isRunning());
        // Unanswered: the emulator's thread may read the frame after the link has ended.
        TV_TRY_COMPARE(m_controller.warmStartCount(), 1);
        QCOMPARE(link->lastResult(), COMM_OK);
        // A NAK storm ends the module read with its failure.
        m_controller.addFault(Fault(Fault::Nak, "8", -1));
        link->singleSendReceive(QStringLiteral("MODULE"));
        TV_TRY_VERIFY(!link->isRunning());
        QCOMPARE(link->lastResult(), READ_ERROR);
    }
};
TV_TEST_CLASS(TestPasswordLink)

#include "tst_passwordlink.moc"
