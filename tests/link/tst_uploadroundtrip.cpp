// A project downloaded into the emulated controller and uploaded back through the facade,
// the thread and the real protocol library, over TCP and over a pty pair: the result
// file holds what was downloaded; faults end the upload without a result file.
#include "communication.h"
#include "controller.h"
#include "emulatorlink.h"
#include "linktest.h"
#include "plc.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "vl408/vl408types.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using linktest::FastTimings;
using linktest::PlcScope;
using linktest::writeImage;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Main program and subroutine of the classic project, as the image holds the words (low
// byte first), and the lines they stand for.
const QStringList ProgramImage{"0724", "2800", "0580", "0080", "1486", "0086",
                               "00C5", "1C00", "03B0", "0124", "01C5"};
// Seven lines for eleven words: MOV K5 D10 takes five, from 2800 to 0086, and the others one each.
// END is in neither list; the upload delivers it and the test adds it to the expected lines.
const QStringList ProgramLines{"LD X7",  "MOV K5 D10", "OUT Y0", "FEND",
                               "LBL P3", "LD X1",      "OUT Y1"};
// One comment record: D10 "Motor".
const QString NoteRecord =
    QStringLiteral("440A00") +
    QString::fromLatin1(QByteArray("Motor").toHex().toUpper()).leftJustified(34, QLatin1Char('0'));

// Writes the four input files of a download into one folder and stops at the first that fails. In
// NoteRecord, 44 is the letter D and 0A00 is 10 with the low byte first; the ten hex digits of
// "Motor" are padded with zeros to 34, that is 17 bytes.
bool writeProject(const QTemporaryDir &dir)
{
    // The number after StartProgram is the image size in bytes here: 11 words give 22.
    return linktest::writeDataBlocks(dir.filePath(QStringLiteral("DataBlock.tmp"))) &&
           linktest::writeParameterImage(dir.filePath(QStringLiteral("ParamCode.tmp"))) &&
           writeImage(dir.filePath(QStringLiteral("MachineCode.tmp")),
                      QStringList{"StartProgram", QString::number(ProgramImage.size() * 2)} +
                          ProgramImage) &&
           writeImage(dir.filePath(QStringLiteral("NoteCode.tmp")),
                      QStringList{QStringLiteral("Annotation"), NoteRecord});
}

// The upload's data-block request: M100 and D200.
bool writeRequest(const QTemporaryDir &dir)
{
    // QSaveFile puts the file under its final name only in commit(), so a failed write leaves no
    // half-written request behind.
    QSaveFile file(dir.filePath(QStringLiteral("DataBlock.tmp")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // Each entry is a device letter and two addresses, equal here because one value is wanted. The
    // qint32 casts fix the width in the stream.
    out << QStringLiteral("Data Block") << QStringLiteral("M") << qint32(100) << qint32(100)
        << QStringLiteral("D") << qint32(200) << qint32(200);
    return file.commit();
}

// The sections of a result file: key, then the values of its known layout, as texts.
QStringList sections(const QString &path)
{
    QFile f(path);
    // A marker instead of an empty list, so that a missing file and an empty one look different in
    // a failed comparison.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QDataStream in(&f);
    QStringList out;
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        QString key;
        in >> key;
        out << key;
        // These three share a layout: a qint32 count, then that many strings. The count is not put
        // in the output, so the values start right after the key.
        if (key == QLatin1String("Instruction") || key == QLatin1String("Config") ||
            key == QLatin1String("Anntation")) {
            qint32 n = 0;
            in >> n;
            // The cap and the status check keep a misread count from running on through a broken
            // stream; a negative count reads nothing.
            for (int i = 0; i < n && i < 100000 && in.status() == QDataStream::Ok; ++i) {
                QString t;
                in >> t;
                out << t;
            }
        } else if (key == QLatin1String("ConstantPoolData") ||
                   key == QLatin1String("InstructionNotes")) {
            QString t;
            in >> t;
            out << t;
        } else if (key == QLatin1String("Data Block")) {
            // Single values come first, each as device, two addresses and a 16-bit value. The
            // second address is read only to keep the position in the stream: D, 200, 200, 1234
            // becomes "D200=1234".
            qint32 singles = 0, ranges = 0;
            in >> singles;
            for (int i = 0; i < singles; ++i) {
                QString d;
                qint32 a, e;
                qint16 v;
                in >> d >> a >> e >> v;
                out << QStringLiteral("%1%2=%3").arg(d).arg(a).arg(v);
            }
            in >> ranges;
            // Only the number of ranges is read, not their contents, so this helper suits files
            // whose request named single devices only.
            out << QString::number(ranges);
        } else {
            // The length of a section with an unknown key cannot be known, so nothing after it
            // could be read in step.
            out << QStringLiteral("<unknown section>");
            break;
        }
    }
    return out;
}

// The qint32 right after a section key in a result file; -1 when the key is missing.
// Keys must appear in the order given.
QList<int> countsAfter(const QString &path, const QStringList &keys)
{
    // A file that cannot be opened gives an empty list, which differs from the -1 of a missing
    // key.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    QList<int> out;
    int from = 0;
    for (const QString &key : keys) {
        // The key is searched for in its stored form: QDataStream writes a four-byte length, then
        // two bytes per character, so "Number: 0" is 4 + 18 = 22 bytes. The length in front keeps
        // a key from matching the start of a longer one.
        QByteArray k;
        QDataStream s(&k, QIODevice::WriteOnly);
        s << key;
        const int at = all.indexOf(k, from);
        // Four bytes must remain after the key for the number. On a miss, from stays where it was,
        // so the following keys are still searched for from the last hit.
        if (at < 0 || at + k.size() + 4 > all.size()) {
            out << -1;
            continue;
        }
        QDataStream in(all.mid(at + k.size(), 4));
        qint32 v = 0;
        in >> v;
        out << v;
        // The next search starts behind this key, which is why the callers list keys in file
        // order.
        from = at + k.size();
    }
    return out;
}

} // namespace

// Each test resets the controller, builds a PlcScope, connects over TCP or the pty, optionally
// downloads images, and then uploads into a temporary folder and reads the result file back. The
// status lines of the PLC object are gathered in m_lines along the way.
class TestUploadRoundTrip : public QObject
{
    Q_OBJECT
    Controller m_controller;
    // Keeps a pointer to m_controller and so must stay declared after it.
    tvemu::TcpEmulator m_server{&m_controller};
    linktest::SerialLine m_serial;
    linktest::LineLog m_lines;

    QStringList lines() { return m_lines.lines(); }

    // Hides QObject::connect inside this class. Returns null when the pty cannot be opened or the
    // connection test fails, so callers check the pointer before they go on.
    communication *connect(PlcScope &scope, bool serial)
    {
        specificPLC *plc = scope.plc();
        communication *link = linktest::emulatorLink(plc, m_server.port(), nullptr);
        // The link is first set up for the TCP port in both cases; for a serial row it is then
        // handed to the pty pair.
        if (serial && !m_serial.open(link, &m_controller, QStringLiteral("upload")))
            return nullptr;
        m_lines.follow(plc, &specificPLC::currentStatus);
        return link->testConnection() ? link : nullptr;
    }

    static bool waitEnd(communication *link)
    {
        return linktest::waitForEnd(link, tvtest::scaledMs(30000));
    }

    // Demands success as well as an end: a download is only the preparation here, and its failure
    // should stop the test at that point.
    static bool download(communication *link, const QTemporaryDir &dir, int pattern)
    {
        return linktest::downloadAndWait(link, dir.filePath(QStringLiteral("MachineCode.tmp")),
                                         pattern, tvtest::scaledMs(30000)) &&
               link->lastResult() == COMM_OK;
    }

    // True means only that the run ended in time, not that it succeeded. Callers check
    // lastResult() themselves, because the fault rows expect an error.
    bool upload(communication *link, const QString &path, int pattern)
    {
        // Drops the lines of the connection, a download or an earlier upload, so that last() and
        // contains() speak of this run alone.
        m_lines.clear();
        specificPLC *plc = specificPLC::instance();
        plc->setPasswordToWrite(linktest::noPassword());
        // readProgram() takes no arguments, so the pattern and the result path must be set before
        // it is called.
        plc->setUploadFile(pattern, path);
        link->readProgram();
        return waitEnd(link);
    }

    // Gives each test a fresh controller while the TCP server keeps running. The capacity of 16000
    // set here comes back as the first Config value in classicProject.
    void reset(const QString &model, const QString &firmware)
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.firmware = firmware;
        cfg.capacitySteps = 16000;
        m_controller.reset(cfg);
    }

    static void transports()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp") << false;
        QTest::newRow("pty") << true;
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void cleanupTestCase() { tvlink::setEthernetTargetProvider({}); }
    // Qt Test calls this after each row, also after a failed check, so the next row can open its
    // own pty.
    void cleanup() { m_serial.close(); }

    void classicProject_data() { transports(); }
    void classicProject()
    {
        QFETCH(bool, serial);
        FastTimings fast;
        reset(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = connect(scope, serial);
        QVERIFY(link);
        QTemporaryDir images;
        QVERIFY(writeProject(images));
        // Bit 0x4 selects the comments, as the partial upload below shows, and 0x2 the program,
        // which rz50Project moves alone. The four bits together are 0x207.
        QVERIFY(download(link, images, 0x1 | 0x2 | 0x4 | 0x200));

        // A second folder is needed because the upload's request has the same name, DataBlock.tmp,
        // as the data values of the download. The request lies beside the result file.
        QTemporaryDir work;
        QVERIFY(writeRequest(work));
        const QString result = work.filePath(QStringLiteral("ReadMachineCode.tmp"));
        QVERIFY(upload(link, result, 0x1 | 0x2 | 0x4 | 0x200));
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QCOMPARE(lines().last(), QString("OVER"));
        const QStringList file = sections(result);
        // The program with its END word, the parameters, the comments and the values.
        const int config = file.indexOf("Config");
        const int notes = file.indexOf("Anntation");
        const int blocks = file.indexOf("Data Block");
        // indexOf() gives -1 for a missing key, so this chain checks presence and order together,
        // and the mid() calls below get valid bounds.
        QVERIFY(config > 0 && notes > config && blocks > notes);
        QCOMPARE(file.mid(0, config),
                 QStringList{"Instruction"} + ProgramLines + QStringList{"END"});
        QCOMPARE(file.value(config + 1), QString("16000"));
        // 0x1811 is 6161, so the text expected is "4113".
        QCOMPARE(file.value(config + 2), QString::number(0x1811 - 2048));
        QCOMPARE(file.value(config + 12), QString("1"));
        // The zero padding of the comment record is gone, and the device bytes have become "D10".
        QCOMPARE(file.mid(notes, blocks - notes), QStringList({"Anntation", "D10", "Motor"}));
        QCOMPARE(file.mid(blocks), QStringList({"Data Block", "M100=1", "D200=1234", "0"}));

        // A partial pattern writes only its sections.
        QVERIFY(upload(link, result, 0x4));
        QCOMPARE(link->lastResult(), int(COMM_OK));
        // The path is the same as before, so the exact match also shows that the sections of the
        // full upload have been replaced.
        QCOMPARE(sections(result), QStringList({"Anntation", "D10", "Motor"}));
    }

    void rz50Project_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("serial");
        QTest::newRow("RZ50 tcp") << "RZ50" << false;
        QTest::newRow("RZ50 pty") << "RZ50" << true;
        QTest::newRow("RZ60 tcp") << "RZ60" << false;
        QTest::newRow("RZ60 pty") << "RZ60" << true;
    }
    void rz50Project()
    {
        QFETCH(QString, model);
        QFETCH(bool, serial);
        FastTimings fast;
        reset(model, QStringLiteral("v1.10"));
        PlcScope scope(linktest::realLibraryFolder(), model);
        communication *link = connect(scope, serial);
        QVERIFY(link);
        QTemporaryDir images;
        // Words with the low byte first. The result file gives them with the high byte first, one
        // string per word: 0724 comes back as "2407" and 4E04 as "044E".
        const QStringList code{"0724", "2800", "0580", "4E04", "0124"};
        // StartProgram is followed by the number of words here, 5, while the classic image gives
        // bytes. The other two sections give bytes: 01020304 is four, and so is "Note", written as
        // eight hex digits.
        QVERIFY(
            writeImage(images.filePath(QStringLiteral("MachineCode.tmp")),
                       QStringList{"StartProgram", "5"} + code +
                           QStringList{"ConstantPoolData", "4", "01020304", "InstructionNotes", "4",
                                       QString::fromLatin1(QByteArray("Note").toHex().toUpper())}));
        QVERIFY(download(link, images, 0x2));

        QTemporaryDir work;
        const QString result = work.filePath(QStringLiteral("ReadMachineCode.tmp"));
        QVERIFY(upload(link, result, 0x2));
        QCOMPARE(link->lastResult(), int(COMM_OK));
        // The words stay words for these models and are not turned into instruction lines. The
        // pool remains hex text, while the notes return as plain text. Bit 0x2 alone brings all
        // three sections.
        QCOMPARE(sections(result),
                 QStringList({"Instruction", "2407", "0028", "8005", "044E", "2401",
                              "ConstantPoolData", "01020304", "InstructionNotes", "Note"}));
    }

    // Settings blocks, cam tables and axes of a controller read through the link; the
    // Ethernet Modbus replies have no length known in advance.
    void settingsCamsAxes_data() { transports(); }
    void settingsCamsAxes()
    {
        QFETCH(bool, serial);
        FastTimings fast;
        reset(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        m_controller.setUploadBlock(Controller::ComProtocol, 1,
                                    QByteArray::fromHex("0001000200031405"));
        m_controller.setUploadBlock(Controller::Rs2Settings, 2,
                                    QByteArray::fromHex("000100020003000400050006"));
        QByteArray table;
        // 45 entries of 4 + 8 = 12 bytes, 540 in all; 45 is the count expected in the result. The
        // explicit length 8 is needed because the literal starts with a zero byte, where a plain
        // string would end.
        for (int k = 0; k < 45; ++k)
            table +=
                QByteArray::fromHex("00010203") + QByteArray("\x00\x20\x05\x00\x06\x00\x40\x21", 8);
        m_controller.setUploadBlock(Controller::ModbusRtu, 1, table);
        m_controller.setUploadBlock(Controller::EthConnections, 0, QByteArray::fromHex("010203"));
        // Four bytes, one byte of value 2, then two entries of 12 bytes: 29 in all. The result is
        // expected to count two entries.
        m_controller.setUploadBlock(Controller::EthModbus, 0,
                                    QByteArray::fromHex("C0A80107") + QByteArray(1, 2) +
                                        QByteArray::fromHex("010109000A000B000100FF00") +
                                        QByteArray::fromHex("000005000C000D000200FF00"));
        // One record is 2 + 2 + 20 = 24 bytes, and appending it to itself gives the two cams, 48
        // bytes. The 05 00 is 5 with the low byte first, the number expected after "Number: 0" and
        // "Number: 1".
        QByteArray cams = QByteArray::fromHex("0201") + QByteArray("\x05\x00", 2);
        cams += QByteArray(20, '\0');
        cams += cams;
        m_controller.setUploadBlock(Controller::CamProperties, 0, cams);
        m_controller.setCamTable(0, QByteArray(100, '\x01'), {});
        m_controller.setCamTable(1, QByteArray(100, '\x02'), {});
        // The value 2, low byte first, which comes back as the count after "Axis Config". The
        // explicit length keeps the trailing zero byte.
        m_controller.writeMemory(Controller::Motion, 0x4FE00, QByteArray("\x02\x00", 2));
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = connect(scope, serial);
        QVERIFY(link);

        QTemporaryDir work;
        const QString result = work.filePath(QStringLiteral("ReadMachineCode.tmp"));
        QVERIFY(upload(link, result, 0x20 | 0x40 | 0x80 | 0x10000 | 0x20000 | 0x40000));
        QCOMPARE(link->lastResult(), int(COMM_OK));
        const QStringList seen = lines();
        QCOMPARE(seen.last(), QString("OVER"));
        QVERIFY(!seen.contains("Rcv Data Length Unknow")); // taken out by the link
        // The status text doubles as the failure message, so a failed row names the line that did
        // not come.
        for (const char *status :
             {"Ethernet Modbus Infomation Read Successful !",
              "COM1 Protocol Config Read Successful !", "COM1 Modbus RTU Config Read Successful !",
              "COM2 Protocol Config Read Successful !", "ECAM Read Successful !",
              "Axis Config Read Successful !"})
            QVERIFY2(seen.contains(QLatin1String(status)), status);
        // Keys and numbers pair up by position. The two protocol sections have a string after the
        // key, so the number read is its length in bytes: six characters give 12, three give 6.
        QCOMPARE(
            countsAfter(result, {"Etherne modbus protocol connections", "Etherne modbus config",
                                 "COM1 protocol config", "COM1 modbusRTU config",
                                 "COM2 protocol config", "ECAM Property", "ECAM Nodes", "Number: 0",
                                 "Number: 1", "ECAM Tappets", "Axis Config"}),
            QList<int>({1, 2, 12, 45, 6, 2, 2, 5, 5, 0, 2})); // 12: "MODBUS", 6: "RS2"
    }

    // Refusals, silence, cut-off replies and a lost connection end the upload with
    // READ_ERROR or TIME_OUT, and no result file is written.
    void faultsWriteNoFile_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("result");
        // Without a whole reply the thread ends the exchange itself (TIME_OUT); a reply the
        // library refuses ends it with READ_ERROR.
        for (const bool serial : {false, true}) {
            // Faults are written as kind, frame and a count at the end. The drop row exists for
            // TCP only; the other four run on both transports.
            const char *t = serial ? "pty" : "tcp";
            QTest::addRow("%s four NAKs", t) << serial << "nak:E01805C::4" << int(READ_ERROR);
            QTest::addRow("%s silence", t) << serial << "silence:E01805C::-1" << int(TIME_OUT);
            QTest::addRow("%s truncated", t) << serial << "truncated:E01805C::-1" << int(TIME_OUT);
            QTest::addRow("%s short", t) << serial << "short:E01805C::-1" << int(READ_ERROR);
            if (!serial)
                QTest::addRow("%s drop", t) << serial << "drop:E01805C::-1" << int(TIME_OUT);
        }
    }
    void faultsWriteNoFile()
    {
        QFETCH(bool, serial);
        QFETCH(QString, fault);
        FastTimings fast;
        reset(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        m_controller.writeMemory(Controller::Code, 0x805C, QByteArray::fromHex("07240F00"));
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = connect(scope, serial);
        QVERIFY(link);
        Fault f;
        QVERIFY(tvemu::parseFault(fault, f));
        // Added once the connection stands, so the fault meets the upload and not the connection
        // test.
        m_controller.addFault(f);
        QTemporaryDir work;
        const QString result = work.filePath(QStringLiteral("ReadMachineCode.tmp"));
        // Checks that the upload comes to an end despite the fault; how it ended is checked next.
        QVERIFY(upload(link, result, 0x2));
        // QTEST compares with the data column called "result"; the local variable of that name is
        // the file path and plays no part here.
        QTEST(link->lastResult(), "result");
        // The folder is new for each row, so a file found here could only come from this upload.
        QVERIFY(!QFile::exists(result));
        m_controller.clearFaults();
    }
};

TV_TEST_CLASS(TestUploadRoundTrip)
#include "tst_uploadroundtrip.moc"
