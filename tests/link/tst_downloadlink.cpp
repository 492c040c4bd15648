// A download through the facade, the thread and the real protocol library against the
// controller emulator, over TCP and over a pty pair: what lands where in the controller's
// memory, the run-state questions, and the faults that end a download.
#include "communication.h"
#include "controller.h"
#include "emulatorlink.h"
#include "linktest.h"
#include "plc.h"
#include "serialemulator.h"
#include "serialportmanager.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408types.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using linktest::FastTimings;
using linktest::parameterWords;
using linktest::PlcScope;
using linktest::writeImage;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Words of n bytes: 0000, 0001, ... as the image carries them.
QStringList words(int bytes)
{
    // Two bytes make one word, so words(300) gives 150 words, 0000 to 0095 in hex; an odd last
    // byte is dropped. The mask keeps each word at four digits by wrapping to 0000 after FFFF.
    QStringList out;
    for (int i = 0; i < bytes / 2; ++i)
        out.append(QString::number(i & 0xFFFF, 16).toUpper().rightJustified(4, '0'));
    return out;
}

QByteArray bytesOf(const QStringList &hexWords)
{
    // Digits are taken in written order, so the word 0001 becomes the bytes 00 01. This lets
    // memory read from the controller be compared directly with the words of an image.
    return QByteArray::fromHex(hexWords.join(QString()).toLatin1());
}

const QString NoteHex = QStringLiteral("414243444546474849");

// The download images of a project with parameters, a 300-byte main program, a
// subroutine and annotations.
bool writeProject(const QTemporaryDir &dir, bool rz50Layout)
{
    // The figure after StartProgram counts the main program's words: 300 bytes are 150 words. It
    // must change together with the words(300) below and with the 300-byte reads in the tests.
    QStringList program{QStringLiteral("StartProgram"), QStringLiteral("150")};
    program += words(300);
    // These two words follow the 150 counted ones. The first depends on the family, and
    // projectLands finds both right behind the main program.
    program += QStringList{rz50Layout ? QStringLiteral("4E04") : QStringLiteral("1C00"),
                           QStringLiteral("3333")};
    return linktest::writeParameterImage(dir.filePath(QStringLiteral("ParamCode.tmp"))) &&
           writeImage(dir.filePath(QStringLiteral("MachineCode.tmp")), program) &&
           writeImage(dir.filePath(QStringLiteral("NoteCode.tmp")),
                      QStringList{QStringLiteral("Annotation"), NoteHex});
}

// Module records (first value 1, values 3 and 4) and data blocks M100 = 1, D200 = 1234.
bool writeConfiguration(const QTemporaryDir &dir)
{
    // QSaveFile puts the file under its final name only on commit(), so an early return leaves no
    // half-written ModuleConfig.tmp behind.
    QSaveFile modules(dir.filePath(QStringLiteral("ModuleConfig.tmp")));
    if (!modules.open(QIODevice::WriteOnly))
        return false;
    QDataStream m(&modules);
    // The string and the four 32-bit numbers form the stream the download reads back. The
    // controller ends up with them as four-digit words, 0001000200030004, which projectLands
    // compares.
    m << QStringLiteral("Module Config") << qint32(1) << qint32(2) << qint32(3) << qint32(4);
    return modules.commit() &&
           linktest::writeDataBlocks(dir.filePath(QStringLiteral("DataBlock.tmp")));
}

} // namespace

// Each test sets up the emulated controller with reset(), opens a link with connect(), writes
// images to a temporary folder, runs download() and then inspects the controller's memory, the
// status lines and the failures. TCP and serial rows share one m_controller, so the same checks
// serve both transports.
class TestDownloadLink : public QObject
{
    Q_OBJECT
    Controller m_controller;
    // The server keeps the address of m_controller, which therefore has to be declared first: it
    // is then constructed before the server and destroyed after it.
    tvemu::TcpEmulator m_server{&m_controller};
    // Filled through the pointer handed to emulatorLink(), so it must outlive the links. 0 is a
    // real failure code elsewhere in these tests, which is why an empty list, not a zero, stands
    // for success.
    QList<int> m_failures;
    linktest::SerialLine m_serial;
    linktest::LineLog m_lines; // status lines as the library reported them, in order

    QStringList lines() { return m_lines.lines(); }

    // Hides QObject::connect inside this class, so signal connections here need the qualified
    // name. Returns null when the serial line does not open or the connection test fails; callers
    // check that with QVERIFY, which can only leave the function it stands in.
    communication *connect(PlcScope &scope, bool serial)
    {
        specificPLC *plc = scope.plc();
        communication *link = linktest::emulatorLink(plc, m_server.port(), &m_failures);
        if (serial && !m_serial.open(link, &m_controller, QStringLiteral("download")))
            return nullptr;
        // Followed before the connection test, so that no status line of this link is missed.
        m_lines.follow(plc, &specificPLC::currentStatus);
        return link->testConnection() ? link : nullptr;
    }

    // Starts the download of the images in dir with pattern and waits for its end.
    static bool download(communication *link, const QTemporaryDir &dir, int pattern)
    {
        // Only the path of MachineCode.tmp is passed; the other images lie beside it in the same
        // folder under their fixed names. Pattern selects what is transferred: bit 0x1 the
        // parameters, 0x2 the program.
        return linktest::downloadAndWait(link, dir.filePath(QStringLiteral("MachineCode.tmp")),
                                         pattern);
    }

    void reset(const QString &model, const QString &firmware, bool running)
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.firmware = firmware;
        // projectLands derives the address of the annotations from this capacity, so the two
        // figures have to change together.
        cfg.capacitySteps = 16000;
        cfg.running = running;
        m_controller.reset(cfg);
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    // The provider is set by a free function and not on a link, so it would outlast the links of
    // this class; an empty one replaces it at the end.
    void cleanupTestCase() { tvlink::setEthernetTargetProvider({}); }
    void init()
    {
        // Runs before every data row. The controller is not reset here, because each test calls
        // reset() itself with the model and run state it needs.
        m_failures.clear();
        m_lines.clear();
    }
    // Qt Test calls this after every row, also when a check has left the test early, so a pty pair
    // never carries over to the next row. It runs for TCP rows too, which opened no serial line.
    void cleanup() { m_serial.close(); }

    // Parameters, program and annotations of a project land where each family keeps them.
    void projectLands_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("serial");
        QTest::newRow("RZ30 tcp") << "RZ30"
                                  << "v1.35" << false;
        QTest::newRow("RZ30 pty") << "RZ30"
                                  << "v1.35" << true;
        QTest::newRow("RZ60 tcp") << "RZ60"
                                  << "v1.10" << false;
        QTest::newRow("RZ50 v1.10 pty") << "RZ50"
                                        << "v1.10" << true;
    }
    void projectLands()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(bool, serial);
        FastTimings fast;
        reset(model, firmware, false);
        PlcScope scope(linktest::realLibraryFolder(), model);
        communication *link = connect(scope, serial);
        QVERIFY(link);
        QTemporaryDir dir;
        // True for both RZ50 and RZ60: their programs end in 4E04 3333, while RZ30 uses 1C00 3333.
        const bool rz50Layout = model != QLatin1String("RZ30");
        QVERIFY(writeProject(dir, rz50Layout));
        QVERIFY(writeConfiguration(dir));

        // Five bits select five items, which is the number of completed writes expected from the
        // controller below.
        QVERIFY(download(link, dir, 0x1 | 0x2 | 0x4 | 0x100 | 0x200));
        QCOMPARE(m_failures, QList<int>());
        QCOMPARE(link->lastResult(), int(COMM_OK));
        const QStringList seen = lines();
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), QString("OVER"));
        QVERIFY(seen.contains(" Parameter write successful!"));
        QVERIFY(seen.contains(" Program write successful!"));
        QVERIFY(seen.contains(" Annotation write successful!"));
        QVERIFY(seen.contains(" Module config write successful!"));
        QVERIFY(seen.contains(" Data block write successful!"));
        QCOMPARE(m_controller.writeCompleteCount(), 5);
        QCOMPARE(m_controller.moduleConfig(), QString("0001000200030004"));
        QCOMPARE(m_controller.device("M", 100), qint64(1));
        QCOMPARE(m_controller.device("D", 200), qint64(1234));

        const QByteArray params = bytesOf(parameterWords());
        const QByteArray code = bytesOf(words(300));
        const QByteArray note = QByteArray::fromHex(NoteHex.toLatin1());
        if (model == QLatin1String("RZ30")) {
            QCOMPARE(m_controller.readMemory(Controller::Code, 0x8000, 92), params);
            // The parameters take 92 bytes (5C hex) from 0x8000, so the program starts at 0x805C.
            QCOMPARE(m_controller.readMemory(Controller::Code, 0x805C, 300), code);
            // The two closing words of the image are followed by 0F00, which is not in the image:
            // the download adds it behind the program.
            QCOMPARE(m_controller.readMemory(Controller::Code, 0x805C + 300, 6),
                     QByteArray::fromHex("1C0033330F00"));
            // One block of 500 figures below the end of 16000 steps: (16000 - 500 + 48) x 2
            // bytes above the parameter start.
            const quint32 notes = 0x8000 + (16000 - 500 + 48) * 2;
            QCOMPARE(m_controller.readMemory(Controller::Code, notes, note.size() + 2),
                     note + QByteArray(2, '\0'));
        } else if (model == QLatin1String("RZ60")) {
            QCOMPARE(m_controller.readMemory(Controller::Rz50, 0, 92), params);
            // 64 bytes of header, 300 of main program and 4 for the two closing words, hence the
            // offsets 64 and 364 below.
            const QByteArray program =
                m_controller.readMemory(Controller::Rz60, 0x70000000, 64 + 304);
            // The last four bytes, 2C 01 00 00, are 300 with the low byte first: the size of the
            // main program without its closing words.
            QCOMPARE(program.left(8), QByteArray::fromHex("FFFF02002C010000"));
            QCOMPARE(program.mid(64, 300), code);
            QCOMPARE(program.mid(364), QByteArray::fromHex("4E043333"));
            QCOMPARE(m_controller.readMemory(Controller::Rz60, 0x78000000, note.size()), note);
        } else {
            // Parameters and program share one memory here, whereas RZ60 keeps its program in
            // another. For this model the annotations are checked only by their status line and
            // the count of completed writes.
            QCOMPARE(m_controller.readMemory(Controller::Rz50, 0, 92), params);
            const QByteArray program =
                m_controller.readMemory(Controller::Rz50, 0x200000, 64 + 304);
            QCOMPARE(program.left(8), QByteArray::fromHex("FFFF02002C010000"));
            QCOMPARE(program.mid(64, 300), code);
            QCOMPARE(program.mid(364), QByteArray::fromHex("4E043333"));
        }
    }

    // A running controller: both questions reach the caller while the step result is
    // WAIT_1S; the program is written while the controller is stopped, and it runs again.
    void runStateQuestions_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp") << false;
        QTest::newRow("pty") << true;
    }
    void runStateQuestions()
    {
        QFETCH(bool, serial);
        FastTimings fast;
        // Assigned after FastTimings is constructed, so that its constructor cannot replace the
        // value. The long pause leaves the handler below time to see WAIT_1S before the thread
        // moves on.
        tvlink::timings().noFrameSleepMs = 1000; // the pause of a WAIT_1S step
        reset(QStringLiteral("RZ30"), QStringLiteral("v1.35"), true);
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = connect(scope, serial);
        QVERIFY(link);
        QTemporaryDir dir;
        QVERIFY(writeImage(dir.filePath(QStringLiteral("MachineCode.tmp")),
                           QStringList{"StartProgram", "2"} + words(4)));

        // As the download dialog does: the question arrives queued on the GUI thread.
        QStringList questions;
        // The three lists grow together, one entry per question, so equal positions belong to the
        // same question.
        QList<int> results;
        QList<bool> runningAtQuestion;
        QObject::connect(
            scope.plc(), &specificPLC::currentStatus, this, [&](const QStringList &report) {
                for (const QString &line : report) {
                    if (line != QLatin1String("PLC run to stop") &&
                        line != QLatin1String("PLC stop to run"))
                        continue;
                    QElapsedTimer t;
                    t.start();
                    // The question can arrive before the step's result is set, hence the polling.
                    // The time limit keeps a missing WAIT_1S from hanging the test: the result
                    // found then is recorded and the comparison below fails.
                    while (link->lastResult() != WAIT_1S && t.elapsed() < tvtest::waitMs())
                        QThread::msleep(1);
                    questions << line;
                    results << link->lastResult();
                    runningAtQuestion << m_controller.running();
                }
            });
        QVERIFY(download(link, dir, 0x2 | 0x1000 | 0x2000));
        // Reports are delivered through the event loop, so the second question may still be
        // pending when download() returns.
        TV_TRY_COMPARE(questions.size(), 2);
        QCOMPARE(questions, QStringList({"PLC run to stop", "PLC stop to run"}));
        QCOMPARE(results, QList<int>({int(WAIT_1S), int(WAIT_1S)}));
        // The first question comes before the controller is stopped, the second while it is still
        // stopped after the write.
        QCOMPARE(runningAtQuestion, QList<bool>({true, false}));
        // The two words of this image have no closing pair, so 0F00 follows them directly. The
        // start stays at 0x805C although no parameters are sent.
        QCOMPARE(m_controller.readMemory(Controller::Code, 0x805C, 6),
                 QByteArray::fromHex("000000010F00"));
        QVERIFY(m_controller.running());
        QCOMPARE(lines().last(), QString("OVER"));
        QCOMPARE(m_failures, QList<int>());
    }

    // Faults end the download: the thread stops, the failure is reported, no completed
    // transfer is announced, and the next download goes through on the same link.
    void faultsEndDownload_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("match");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("failure");   // -1: any
        // Also decides whether the parameter line is expected, through completed == 1; a row with
        // two finished items would need that check extended.
        QTest::addColumn<int>("completed"); // items written before the fault
        // The parameters are written before the program's first code frame meets the fault.
        QTest::newRow("four NAKs") << int(Fault::Nak) << QByteArray("E11805C") << 4 << 4 << 1;
        // This fault meets an E00 frame, a read, before the parameters are finished, so no item is
        // completed. One bad checksum is enough, whereas NAKs take four.
        QTest::newRow("bad checksum")
            << int(Fault::BadChecksum) << QByteArray("E008C") << 1 << 4 << 0;
        QTest::newRow("silence") << int(Fault::Silence) << QByteArray("E11805C") << 1 << 3 << 1;
        QTest::newRow("drop mid-download")
            << int(Fault::Drop) << QByteArray("E11805C") << 1 << -1 << 1;
    }
    void faultsEndDownload()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, match);
        QFETCH(int, count);
        QFETCH(int, failure);
        QFETCH(int, completed);
        FastTimings fast;
        reset(QStringLiteral("RZ30"), QStringLiteral("v1.35"), false);
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = connect(scope, false);
        QVERIFY(link);
        QTemporaryDir dir;
        QVERIFY(writeProject(dir, false));

        // Added only after connect() has passed, so the fault meets the download and not the
        // connection test.
        m_controller.addFault(Fault(Fault::Kind(kind), match, count));
        // True means that the download came to an end, not that it succeeded; the checks below
        // tell which it was.
        QVERIFY(download(link, dir, 0x1 | 0x2));
        TV_TRY_VERIFY(!m_failures.isEmpty());
        if (failure >= 0)
            QCOMPARE(m_failures.first(), failure);
        QVERIFY(!lines().contains("OVER"));
        QVERIFY(!lines().contains(" Program write successful!"));
        QCOMPARE(m_controller.writeCompleteCount(), completed);
        QCOMPARE(lines().contains(" Parameter write successful!"), completed == 1);
        // Some blocks may have arrived before the fault. The check only demands that the program
        // is not there in full.
        QVERIFY(m_controller.readMemory(Controller::Code, 0x805C, 300) != bytesOf(words(300)));

        // The operation starts afresh: a second download of the same images completes.
        m_controller.clearFaults();
        m_failures.clear();
        m_lines.clear();
        // The same link object is used again, which after the dropped connection means it has to
        // connect anew.
        QVERIFY(link->testConnection());
        QVERIFY(download(link, dir, 0x1 | 0x2));
        QCOMPARE(m_failures, QList<int>());
        QCOMPARE(lines().last(), QString("OVER"));
        QCOMPARE(m_controller.readMemory(Controller::Code, 0x805C, 300), bytesOf(words(300)));
    }
};
TV_TEST_CLASS(TestDownloadLink)

#include "tst_downloadlink.moc"
