// The upload's decoder tables, its step sequence against the emulated controller (with
// faults), the cam and data-block reads, the result files, and online modification.
#include "controller.h"
#include "identity.h"
#include "modificationrun.h"
#include "programread.h"
#include "resultlines.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>

using tvemu::Controller;
using tvemu::Fault;

namespace {

// Appends the low byte first, then the high one, so 0x2407 becomes 07 24. Bits above the sixteenth
// are masked away, so a larger number is cut without notice.
QByteArray le16(int v)
{
    QByteArray b;
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
    return b;
}

// Copies the bits of the float with memcpy, since reading them through a cast pointer would break
// the aliasing rules, then writes the low word before the high one. 1.5 has the bits 3FC00000 and
// becomes 00 00 C0 3F, whatever the byte order of the host.
QByteArray leFloat(float f)
{
    quint32 p;
    std::memcpy(&p, &f, sizeof p);
    return le16(int(p & 0xFFFF)) + le16(int(p >> 16));
}

// Program words (high byte first, blank-separated) as the controller's memory holds them.
QByteArray programBytes(const QString &words)
{
    // Each word goes through le16, so "2407 0028" is stored as 07 24 28 00. A word that is not
    // hexadecimal is stored as 0, because toUInt gets no flag in which to report it.
    QByteArray b;
    for (const QString &w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        b += le16(int(w.toUInt(nullptr, 16)));
    return b;
}

// An upload operation of one model, made after the identity is set and gone before it is
// cleared.
struct ModelRead : private Identity, public programRead
{
    // The order of the bases gives the lifetime: Identity stands first, so it is constructed
    // before programRead and destroyed after it. Changing the order in the declaration would run
    // programRead's constructor and destructor without the identity.
    ModelRead(const QString &model, const QString &version)
        : Identity(model, version)
    {
        setPlcType(model);
    }
};

// A data block of device, first to last.
programCommunication::DataBlock block(const QString &device, qint32 first, qint32 last)
{
    // Sets the limits only and adds no values; the answer tests rely on blocks that start with
    // none. A block whose first and last are equal stands for a single device.
    programCommunication::DataBlock b;
    b.device = device;
    b.first = first;
    b.last = last;
    return b;
}

// Sends every frame of an upload (or modification) to the controller and hands each
// reply back, until the operation ends or maxFrames were sent.
struct Run
{
    // What a test looks at after an upload: the last code that dealData returned, the messages it
    // added along the way, and the text of each frame sent, in order. Resent frames are recorded
    // again, so counting equal entries counts the attempts.
    int result = 0;
    QStringList messages;
    QStringList frames;
};

// A template, because uploads and modifications are driven alike through m_frame and dealData. The
// first frame must already be prepared when this is called; dealData then leaves the next one in
// m_frame, which is why the loop makes no other call in between.
template <typename Operation>
Run drive(Operation &op, Controller &c, int maxFrames = 20000)
{
    Run run;
    for (int i = 0; i < maxFrames; ++i) {
        // Takes a copy of the frame before dealData runs, because the same buffer carries the next
        // one.
        const QByteArray frame(op.m_frame.buf, op.m_frame.frameLen);
        // Drops the first byte and the last three, leaving the text that the tests compare. A
        // frame of one byte, such as the ENQ, is recorded as an empty string, so it still counts
        // in frames.size().
        run.frames.append(QString::fromLatin1(frame.mid(1, frame.size() - 4)));
        const Controller::Reply reply = c.respond(frame);
        run.result = op.dealData(reply.bytes.constData(), reply.bytes.size(), &run.messages);
        // Any code but READ_OK ends the run, success and failure alike; the caller tells them
        // apart by run.result.
        if (run.result != READ_OK)
            return run;
    }
    run.result = -1; // never ended
    return run;
}

// The keys and values of a result file, each as text, in file order, read with the
// layout the caller names: "s" QString, "i" qint32, "h" qint16, "b" qint8/bool, "f" float.
QStringList readFile(const QString &path, const QString &layout)
{
    QFile f(path);
    // A missing file gives a list with one marker instead of an empty list, so a test that
    // compares the contents fails with a readable reason.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QDataStream in(&f);
    QStringList out;
    for (const QChar c : layout) {
        if (c == QLatin1Char('s')) {
            QString s;
            in >> s;
            out << s;
        } else if (c == QLatin1Char('i')) {
            qint32 v;
            in >> v;
            out << QString::number(v);
        } else if (c == QLatin1Char('h')) {
            qint16 v;
            in >> v;
            out << QString::number(v);
        } else if (c == QLatin1Char('b')) {
            // QDataStream writes a bool as one byte, so the same letter serves for qint8 and bool;
            // true shows as "1".
            qint8 v;
            in >> v;
            out << QString::number(v);
        } else if (c == QLatin1Char('f')) {
            float v;
            in >> v;
            out << QString::number(double(v));
        }
    }
    // The stream keeps its first error, so one check after the loop covers each read before it.
    // Either marker makes the list one entry longer, so a comparison of the whole list also proves
    // that the layout used up the file exactly. Tests that read just the head of a file get
    // "<more>" at the end and look at the leading entries alone.
    if (in.status() != QDataStream::Ok)
        out << QStringLiteral("<read past end>");
    else if (!in.atEnd())
        out << QStringLiteral("<more>");
    return out;
}

using uploadtest::instructionLines;

bool writeTexts(const QString &path, const QStringList &texts)
{
    // QSaveFile puts the file in place on commit, so a failed write leaves no half-written request
    // behind. The texts go out as QDataStream strings, the form in which readFile reads them with
    // "s".
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    for (const QString &t : texts)
        out << t;
    return file.commit();
}

// LD X7, MOV K5 D10, OUT Y0, END.
const QString ProgramWords = QStringLiteral("2407 0028 8005 8000 8614 8600 C500 000F");
// What the decoder must make of ProgramWords. The operands take two words each, with the value in
// the low bytes: 8005 8000 gives K5.
const QStringList ProgramLines{"LD X7", "MOV K5 D10", "OUT Y0", "END"};

} // namespace

// The tests share one emulated controller and one temporary directory. The controller and the
// result file are renewed before each test, but other files in the directory stay until the class
// is destroyed, so a test that needs a file to be absent must remove it itself.
class UploadMachineTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    Controller m_controller;

    // Uploads get this path, and the data-block request DataBlock.tmp is put in the same
    // directory.
    QString resultPath() const { return m_dir.filePath(QStringLiteral("ReadMachineCode.tmp")); }

    // Puts the controller back to a known state with the small test program at address 805C, where
    // the program reads begin. The old result file is removed too; otherwise a result left by an
    // earlier test could pass for a new one.
    void resetController(const QString &model = QStringLiteral("RZ30"))
    {
        tvemu::ControllerConfig cfg;
        cfg.model = model;
        cfg.capacitySteps = 16000;
        m_controller.reset(cfg);
        m_controller.writeMemory(Controller::Code, 0x805C, programBytes(ProgramWords));
        QFile::remove(resultPath());
    }

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // faults, memory and results do not carry over from row to row.
    void init() { resetController(); }

    // ---- decoder ------------------------------------------------------------------

    void decoderTables_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("blocks"); // as received: low byte first
        QTest::addColumn<QStringList>("lines");
        const QString rz30 = QStringLiteral("RZ30"), v = QStringLiteral("v1.40");
        QTest::newRow("END alone") << rz30 << v << QStringList{"0F00"} << QStringList{"END"};
        // END cuts off the rest of its own block, here the word 00C5, but not the blocks that
        // follow: the second one holds C500 and still gives OUT Y0.
        QTest::newRow("words after END dropped, later blocks kept")
            << rz30 << v << QStringList{"07240F00C500", "00C5"}
            << QStringList{"LD X7", "END", "OUT Y0"};
        // Neighbouring unknown words are gathered into one line, which ends where a known code
        // begins, here 0028 for MOV.
        QTest::newRow("Unrecognized run, then MOV")
            << rz30 << v << QStringList{"018A028A28000580008014860086"}
            << QStringList{"Unrecognized 8A01 8A02", "MOV K5 D10"};
        // The two literals have no comma between them, so they form one block, 07242800. It ends
        // right after the code 0028, and the missing operands are reported instead of being read
        // past the end.
        QTest::newRow("applied code last") << rz30 << v
                                           << QStringList{"0724"
                                                          "2800"}
                                           << QStringList{"LD X7", "Machine code missing"};
        // The word after 000B is not one that belongs there. It is reported and used up, and
        // decoding goes on with the next word, so the second 2407 is a normal LD X7.
        QTest::newRow("MCR with a foreign word") << rz30 << v << QStringList{"0B0007240724"}
                                                 << QStringList{"Unrecognized 2407", "LD X7"};
        QTest::newRow("OUT C10") << rz30 << v << QStringList{"0A0E0A8000800F00"}
                                 << QStringList{"OUT C10 K10", "END"};
        // The low bytes of the four constant words are A0 86 01 00, which is 000186A0, or 100000.
        // OUT C10 above takes two such words, so the width of the constant depends on the counter.
        QTest::newRow("OUT C200 32-bit") << rz30 << v << QStringList{"C80EA0808680018000800F00"}
                                         << QStringList{"OUT C200 K100000", "END"};
        QTest::newRow("indexed timer") << rz30 << v
                                       << QStringList{"05040600"
                                                      "0A8000800F00"}
                                       << QStringList{"OUT T5Z3 K10", "END"};
        // The label number is spread over the low bytes of B105 and B201: 05 and 01 make 0105,
        // which is 261.
        QTest::newRow("label over two words")
            << rz30 << v << QStringList{"05B101B20F00"} << QStringList{"LBL P261", "END"};
        QTest::newRow("reset of D") << rz30 << v
                                    << QStringList{"0D0014860086"
                                                   "0F00"}
                                    << QStringList{"RST D10", "END"};
        // Home return: 3 operands, or the old 4 by model and firmware.
        const QString zrn = QStringLiteral("4801"
                                           "14860086"
                                           "14860086"
                                           "01840480"
                                           "01840580"
                                           "0F00");
        QTest::newRow("ZRN RZ20 v1.20")
            << "RZ20"
            << "v1.20" << QStringList{zrn} << QStringList{"ZRN_OLD D10 D10 X1 Y1", "END"};
        // The same words in the form with three operands: decoding stops after X1, so the two
        // words that were Y1 in the old form are left over and show up as unrecognized.
        QTest::newRow("ZRN RZ20 v1.40")
            << "RZ20"
            << "v1.40" << QStringList{zrn}
            << QStringList{"ZRN D10 D10 X1", "Unrecognized 8401 8005", "END"};
        // A higher version does not by itself mean the form with three operands: this model has
        // the old one at v2.18, though v1.35 and v1.100 have the new one.
        QTest::newRow("ZRN RZ30 v2.18")
            << rz30 << "v2.18" << QStringList{zrn} << QStringList{"ZRN_OLD D10 D10 X1 Y1", "END"};
        QTest::newRow("ZRN RZ10 v1.05")
            << "RZ10"
            << "v1.05" << QStringList{zrn} << QStringList{"ZRN_OLD D10 D10 X1 Y1", "END"};
        // Versions by their numbers: v1.9 is v1.09, v1.100 comes after v1.35, a version
        // that is none counts as the oldest.
        const QStringList zrnOld{"ZRN_OLD D10 D10 X1 Y1", "END"};
        const QStringList zrnNew{"ZRN D10 D10 X1", "Unrecognized 8401 8005", "END"};
        QTest::newRow("ZRN RZ30 v1.9") << rz30 << "v1.9" << QStringList{zrn} << zrnOld;
        QTest::newRow("ZRN RZ30 v1.35") << rz30 << "v1.35" << QStringList{zrn} << zrnNew;
        QTest::newRow("ZRN RZ30 v1.100") << rz30 << "v1.100" << QStringList{zrn} << zrnNew;
        QTest::newRow("ZRN RZ30 malformed") << rz30 << "x1.40" << QStringList{zrn} << zrnOld;
        // Compared as text, or as a decimal number, 1.100 would come before 1.6; taken part by
        // part, 100 is greater than 6, and the two rows for this model get different forms.
        QTest::newRow("ZRN RZ10 v1.100") << "RZ10"
                                         << "v1.100" << QStringList{zrn} << zrnNew;
        QTest::newRow("ZRN RZ10 v1.6") << "RZ10"
                                       << "v1.6" << QStringList{zrn} << zrnOld;
        // The version that gives RZ20 the old form gives this model the new one, so the version
        // alone cannot decide.
        QTest::newRow("ZRN QV30 v1.20")
            << "QV30"
            << "v1.20" << QStringList{zrn}
            << QStringList{"ZRN D10 D10 X1", "Unrecognized 8401 8005", "END"};
        QTest::newRow("not hexadecimal counts as 0")
            << rz30 << v << QStringList{"ZZZZ0F00"} << QStringList{"Unrecognized 0000", "END"};
    }
    void decoderTables()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QStringList, blocks);
        QFETCH(QStringList, lines);
        // Must be declared before r, so that the identity is in place while r is constructed and
        // is still there when r is destroyed.
        Identity id(model, version);
        programRead r;
        // A QV model is decoded with the type RZ30, so its own name reaches the decoder through
        // the identity alone.
        r.setPlcType(model.startsWith(QLatin1String("QV")) ? QStringLiteral("RZ30") : model);
        // decodeProgram takes no arguments and works on the words that this call leaves in r, so
        // the blocks must be cut first.
        r.cutProgramBlocks(blocks, true, -1);
        QCOMPARE(r.decodeProgram(), lines);
    }

    // Fills the members that an upload would fill and calls the writer directly, so the layout of
    // the file is tested without a controller. The requested pattern decides which sections are
    // written, not the data at hand.
    void resultFileSections()
    {
        ModelRead r("RZ30", "v1.40");
        r.m_uploadFile = resultPath();
        r.m_programCode = QStringList{"07240F00"};
        r.m_configValue = QStringList{"16000", "0"};
        r.m_requestedPattern = programRead::ReadProgram | programRead::ReadConfig;
        QVERIFY(r.machineCode2Ins());
        QCOMPARE(readFile(resultPath(), "sisssiss"),
                 QStringList({"Instruction", "2", "LD X7", "END", "Config", "2", "16000", "0"}));
        // Without the program bit the file begins with the first settings section.
        r.m_requestedPattern = programRead::ReadConfig;
        // The second write replaces the first file. Leftovers of the longer one would add "<more>"
        // to the list and fail the comparison.
        QVERIFY(r.machineCode2Ins());
        QCOMPARE(readFile(resultPath(), "siss"), QStringList({"Config", "2", "16000", "0"}));
    }

    void resultFileRZ50()
    {
        ModelRead r("RZ50", "v1.40");
        r.m_uploadFile = resultPath();
        // Four code words received, 6 code bytes announced: three words; two pool bytes;
        // the notes "ABCD".
        r.m_programCode = QStringList{"AB1201000200", "0300", "41424344"};
        // The two sizes divide the received bytes: 6 bytes of code are three words, the next 2
        // bytes (03 00) are the pool, and what remains is read as text, 41 42 43 44 being "ABCD".
        r.m_sectionSize1 = 6;
        r.m_sectionSize2 = 2;
        r.m_requestedPattern = programRead::ReadProgram;
        QVERIFY(r.machineCode2InsRZ50());
        // The code words are written high byte first, so AB12 becomes 12AB, while the pool keeps
        // its digits in the order received.
        QCOMPARE(readFile(resultPath(), "sisssssss"),
                 QStringList({"Instruction", "3", "12AB", "0001", "0002", "ConstantPoolData",
                              "0300", "InstructionNotes", "ABCD"}));
    }

    // The exchange with the controller has no fault here; what fails is storing the result. The
    // upload must then end as an error and must not send "OVER", which callers see at the end of a
    // good upload.
    void failedResultWriteFailsTheUpload()
    {
        Identity id("RZ30", "v1.40");
        // The parent of the result file is a plain file: nothing can be written there.
        const QString blocker = m_dir.filePath("blocker");
        QVERIFY(writeTexts(blocker, {"x"}));
        programRead r;
        r.setPlcType("RZ30");
        r.startUpload(programRead::ReadProgram, blocker + "/ReadMachineCode.tmp");
        const Run run = drive(r, m_controller);
        QCOMPARE(run.result, int(READ_ERROR));
        QVERIFY(!run.messages.contains("OVER"));
        QVERIFY(run.messages.last().contains("could not be written"));
    }

    // ---- step sequence ------------------------------------------------------------

    void configOnly()
    {
        ModelRead r("RZ30", "v1.40");
        r.startUpload(programRead::ReadConfig, resultPath());
        const Run run = drive(r, m_controller);
        QCOMPARE(run.result, int(COMM_OK));
        QCOMPARE(run.messages.last(), QString("OVER"));
        QVERIFY(run.messages.contains("Read Config  Successful!"));
        // This frame goes with reading the program, as programConfigAnnotation expects it there;
        // an upload of the settings alone must leave it out.
        QVERIFY(!run.frames.contains("E41805C0F00"));
        // Reads the head of the section alone. The number of settings is checked to be above zero,
        // not fixed, and value() gives an empty text instead of failing an assertion if the file
        // is short.
        const QStringList file = readFile(resultPath(), "si");
        QCOMPARE(file.value(0), QString("Config"));
        QVERIFY(file.value(1).toInt() > 0);
    }

    void programConfigAnnotation()
    {
        ModelRead r("RZ30", "v1.40");
        r.startUpload(programRead::ReadConfig | programRead::ReadProgram |
                          programRead::ReadAnnotation,
                      resultPath());
        const Run run = drive(r, m_controller);
        QCOMPARE(run.result, int(COMM_OK));
        QVERIFY(run.frames.contains("E41805C0F00"));
        QVERIFY(run.messages.contains("Read Program  Successful!"));
        // A part that the controller does not have is reported and passed over; the upload still
        // ends with COMM_OK. The text must match the message letter for letter, spelling included.
        QVERIFY(run.messages.contains("Read Anntation  Inexistence"));
        QCOMPARE(instructionLines(resultPath()).join("|"), ProgramLines.join("|"));
    }

    // Bits that select no part must not keep the upload asking for ever.
    void bitsThatSelectNothing()
    {
        ModelRead r("RZ30", "v1.40");
        r.startUpload(0x8 | 0x100 | 0x1000 | programRead::ReadConfig, resultPath());
        // The low limit ends a run that keeps asking after 200 frames with the result -1, so the
        // fault shows quickly.
        const Run run = drive(r, m_controller, 200);
        QCOMPARE(run.result, int(COMM_OK));
        QCOMPARE(readFile(resultPath(), "s").value(0), QString("Config"));
    }

    // A NAK is answered by sending the frame again, up to three times in a row. The other faults
    // end the upload at their first occurrence, which is why their count is 1.
    void faultsEndTheUpload_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        QTest::newRow("three NAKs are resent") << int(Fault::Nak) << 3 << int(COMM_OK);
        QTest::newRow("fourth NAK") << int(Fault::Nak) << 4 << int(READ_ERROR);
        QTest::newRow("silence") << int(Fault::Silence) << 1 << int(READ_ERROR);
        QTest::newRow("truncated") << int(Fault::Truncated) << 1 << int(READ_ERROR);
        QTest::newRow("short read") << int(Fault::Short) << 1 << int(READ_ERROR);
        QTest::newRow("garbage") << int(Fault::Garbage) << 1 << int(READ_ERROR);
        QTest::newRow("bad checksum") << int(Fault::BadChecksum) << 1 << int(READ_ERROR);
        QTest::newRow("drop") << int(Fault::Drop) << 1 << int(READ_ERROR);
    }
    void faultsEndTheUpload()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(int, result);
        Identity id("RZ30", "v1.40");
        // The fault applies to the read at the start of the program, 805C, so the steps before it
        // run normally. The count says how many replies are spoiled before the controller answers
        // properly again.
        m_controller.addFault(Fault(Fault::Kind(kind), "E01805C", count));
        programRead r;
        r.setPlcType("RZ30");
        r.startUpload(programRead::ReadProgram, resultPath());
        const Run run = drive(r, m_controller);
        QCOMPARE(run.result, result);
        // A failed upload must leave no result file. The check means something because
        // resetController removed any earlier one.
        QCOMPARE(QFile::exists(resultPath()), result == COMM_OK);
        if (result == COMM_OK) {
            QCOMPARE(run.frames.count("E01805C10"), 4); // sent, then resent three times
            QCOMPARE(instructionLines(resultPath()), ProgramLines);
        }
    }

    void rs2InsteadOfModbus()
    {
        Identity id("RZ30", "v1.40");
        // Twelve bytes of 01 are six words of 0101 hexadecimal, and each is written to the result
        // as the 32-bit number 257.
        m_controller.setUploadBlock(Controller::Rs2Settings, 0, QByteArray(12, '\x01'));
        programRead r;
        r.setPlcType("RZ30");
        r.startUpload(programRead::ReadCom0Protocol, resultPath());
        const Run run = drive(r, m_controller);
        QCOMPARE(run.result, int(COMM_OK));
        // The literal is split on purpose: in "\x1900" the hexadecimal escape would swallow the
        // digits that follow it.
        const int query = run.frames.indexOf(QString("\x19") + "00");
        QVERIFY(query >= 0);
        // The RS2 request must be the very next frame after the query. value() returns an empty
        // text if there is none, so the comparison fails without reading out of range.
        QCOMPARE(run.frames.value(query + 1), QString("\x18") + "0200");
        QCOMPARE(
            readFile(resultPath(), "ssiiiiii"),
            QStringList({"COM0 protocol config", "RS2", "257", "257", "257", "257", "257", "257"}));
    }

    // A Modbus TCP table request of the classic models is preceded by the marker that
    // its reply has no length known in advance; the RZ60 form names the port.
    void ethernetMessages()
    {
        {
            Identity id("RZ30", "v1.40");
            // The connections are given, but no Modbus table is, so the upload has to ask for the
            // table and then report it as missing, still ending with COMM_OK.
            m_controller.setUploadBlock(Controller::EthConnections, 0,
                                        QByteArray::fromHex("010203"));
            programRead r;
            r.setPlcType("RZ30");
            r.startUpload(programRead::ReadEthernet1, resultPath());
            const Run run = drive(r, m_controller);
            QCOMPARE(run.result, int(COMM_OK));
            const int marker = run.messages.indexOf("Rcv Data Length Unknow");
            QVERIFY(marker >= 0);
            // The order matters, not just the presence: the marker has to come directly before the
            // message of the request it belongs to.
            QCOMPARE(run.messages.value(marker + 1),
                     QString("Read thernet modbus configuration !"));
            QVERIFY(run.messages.contains("Ethernet Modbus Config Inexistence !"));
        }
        {
            Identity id("RZ60", "v1.40");
            // init made an RZ30 controller, so this half needs a controller of its own model to
            // answer the RZ60 frames.
            resetController("RZ60");
            programRead r;
            r.setPlcType("RZ60");
            r.startUpload(programRead::ReadEthernet2, resultPath());
            const Run run = drive(r, m_controller);
            QCOMPARE(run.result, int(COMM_OK));
            QVERIFY(!run.messages.contains("Rcv Data Length Unknow"));
            QVERIFY(run.messages.contains("Network port 2 Ethernet Modbus Config Inexistence !"));
            QVERIFY(run.frames.contains("u601420000003"));
        }
    }

    // ---- cam tables ---------------------------------------------------------------

    void camNodeFrames()
    {
        ModelRead r("RZ30", "v1.40");
        programCommunication::CamProperty p;
        p.nodeCount = 45;
        r.m_camProperties = {programCommunication::CamProperty(), p};
        // Starts at the second table, so the frames must carry the table number 1 and the empty
        // first entry is not asked for.
        r.m_camIndex = 1;
        QStringList frames;
        bool done = false;
        // getCamNodes returns true with the last frame. The limit of five rounds keeps the test
        // from hanging if it never does.
        for (int i = 0; i < 5 && !done; ++i) {
            done = r.getCamNodes(r.m_frame);
            frames << QString::fromLatin1(QByteArray(r.m_frame.buf + 1, r.m_frame.frameLen - 4));
            QCOMPARE(r.m_frame.replyKind, 45);
        }
        QCOMPARE(frames, QStringList({"D04000010000190", "D04000011900190", "D04000013200064"}));
        // m_frame still describes the last piece: five nodes of 40 characters and 4 characters of
        // framing.
        QCOMPARE(r.m_frame.replyLen, 5 * 40 + 4);
        QVERIFY(r.getCamNodes(r.m_frame)); // past the last table: no frame
    }

    // An uploaded property record brings no tappet count; frames are tested with set ones.
    void camTappetFrames()
    {
        ModelRead r("RZ60", "v1.40");
        programCommunication::CamProperty with, without;
        with.tappetCount = 3;
        // The table without tappets must be stepped over: the frames name the tables 00 and 02,
        // and each asks for 24 hexadecimal, or 36 bytes, for three tappets of 12 bytes.
        r.m_camProperties = {with, without, with};
        QStringList frames;
        bool done = false;
        for (int i = 0; i < 5 && !done; ++i) {
            done = r.getCamTappetsRZ60(r.m_frame);
            frames << QString::fromLatin1(QByteArray(r.m_frame.buf + 1, r.m_frame.frameLen - 4));
        }
        QCOMPARE(frames, QStringList({"u607000000024", "u607020000024"}));
        // Entries are made for the tables that are asked, so the position here is not the table
        // number: the second entry belongs to table 2.
        QCOMPARE(r.m_camTappets.size(), 2);
        QCOMPARE(r.m_frame.replyLen, 3 * 24 + 12);
    }

    void camUpload()
    {
        Identity id("RZ30", "v1.40");
        // Two tables of 3 and 25 nodes; the properties carry the table count first.
        QByteArray properties;
        // Each record is 24 bytes: the table count 2, a byte of 7, the number of nodes as a word,
        // and 20 zero bytes.
        for (const int nodes : {3, 25})
            properties += QByteArray(1, 2) + QByteArray(1, 7) + le16(nodes) + QByteArray(20, 0);
        m_controller.setUploadBlock(Controller::CamProperties, 0, properties);
        // Builds nodes of 20 bytes: the index, the seed, two flag bytes (1 and 0) and four floats.
        // The index and the first float differ from node to node, so a node stored at the wrong
        // place is noticed.
        const auto nodes = [](int n, int seed) {
            QByteArray b;
            for (int i = 0; i < n; ++i)
                b += QByteArray(1, char(i)) + QByteArray(1, char(seed)) + QByteArray(1, 1) +
                     QByteArray(1, 0) + leFloat(1.5f * i) + leFloat(2) + leFloat(3) + leFloat(-4);
            return b;
        };
        m_controller.setCamTable(0, nodes(3, 1), {});
        m_controller.setCamTable(1, nodes(25, 2), {});
        programRead r;
        r.setPlcType("RZ30");
        r.startUpload(programRead::ReadCam, resultPath());
        const Run run = drive(r, m_controller);
        QCOMPARE(run.result, int(COMM_OK));
        QVERIFY(run.messages.contains("ECAM Read Successful !"));
        // The 3 nodes of the first table fit in one frame; the 25 of the second need two, for 20
        // and 5.
        QCOMPARE(run.frames.filter(QRegExp("^D04")).size(), 3);
        QCOMPARE(r.m_camNodes.size(), 2);
        QCOMPARE(r.m_camNodes.at(0).size(), 3);
        QCOMPARE(r.m_camNodes.at(1).size(), 25);
        // The last node arrives in the second piece of its table, so it shows that the pieces were
        // joined in order. Its first float is 1.5 times 24, which is 36.
        QCOMPARE(r.m_camNodes.at(1).at(24).byte1, quint8(24));
        QCOMPARE(r.m_camNodes.at(1).at(24).value1, 36.0f);
        QCOMPARE(r.m_camNodes.at(1).at(24).value4, -4.0f);
        QVERIFY(r.m_camNodes.at(1).at(24).flag1);
        QVERIFY(!r.m_camNodes.at(1).at(24).flag2);
        QCOMPARE(r.m_camTappets.size(), 0);
        // Sections: property count, then the node tables, then no tappet tables.
        QFile f(resultPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray tail;
        // Writes the expected end with the same stream format as the file, so the raw bytes can be
        // compared without reading the sections before it.
        QDataStream t(&tail, QIODevice::WriteOnly);
        t << QStringLiteral("ECAM Tappets") << qint32(0);
        QVERIFY(f.readAll().endsWith(tail));
    }

    void noCamTable()
    {
        ModelRead r("RZ30", "v1.40");
        r.startUpload(programRead::ReadCam, resultPath());
        const Run run = drive(r, m_controller);
        QCOMPARE(run.result, int(COMM_OK));
        QVERIFY(run.messages.contains("ECAM Inexistence !"));
        // With no properties there is nothing to number the tables by, so neither node nor tappet
        // requests may go out.
        QVERIFY(run.frames.filter(QRegExp("^D0[46]")).isEmpty());
        // The three sections are written even when there is no cam, each with a count of 0, so a
        // reader finds the same layout in both cases.
        QCOMPARE(readFile(resultPath(), "sisisi"),
                 QStringList({"ECAM Property", "0", "ECAM Nodes", "0", "ECAM Tappets", "0"}));
    }

    // ---- data blocks --------------------------------------------------------------

    void dataBlockUpload()
    {
        Identity id("RZ30", "v1.40");
        {
            // The request lists a title and then a device with its first and last number for each
            // block. Blocks with equal limits are read together as single devices; the others are
            // read as ranges. It must be committed before startUpload, which reads it.
            QSaveFile file(m_dir.filePath("DataBlock.tmp"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QDataStream out(&file);
            out << QStringLiteral("Data Block");
            out << QStringLiteral("M") << qint32(10) << qint32(10);
            out << QStringLiteral("D") << qint32(20) << qint32(20);
            out << QStringLiteral("D") << qint32(200) << qint32(203);
            QVERIFY(file.commit());
        }
        m_controller.setDevice("M", 10, 1);
        m_controller.setDevice("D", 20, 0x1234);
        for (int i = 0; i < 4; ++i)
            m_controller.setDevice("D", 200 + i, 100 + i);
        programRead r;
        r.setPlcType("RZ30");
        r.startUpload(programRead::ReadDataBlock, resultPath());
        const Run run = drive(r, m_controller);
        QCOMPARE(run.result, int(COMM_OK));
        QVERIFY(run.messages.contains("Data block read successful!"));
        // Singles come first: their count, then device, limits and one value each. The ranges
        // follow with their own count, and each has the number of its values before them. 4660 is
        // 1234 hexadecimal.
        QCOMPARE(readFile(resultPath(), "sisiihsiihisiiihhhh"),
                 QStringList({"Data Block", "2", "M", "10", "10", "1", "D", "20", "20", "4660", "1",
                              "D", "200", "203", "4", "100", "101", "102", "103"}));
    }

    void dataBlockAnswers()
    {
        ModelRead r("RZ30", "v1.40");
        r.m_dataBlockSingles = {block("M", 10, 10), block("D", 20, 20)};
        r.m_singlesDone = false;
        // Characters between STX and ETX: 0, 1, 3, 4, 1, 2.
        QByteArray reply = programCommunication::textFrame("013412");
        // The number of characters taken depends on the device: M takes one byte, 01, and D takes
        // two with the low one first, so 34 12 gives 1234 hexadecimal.
        QVERIFY(r.analyDataBlockSignal(reply.constData(), reply.size()));
        QCOMPARE(r.m_dataBlockSingles.at(0).values, QVector<qint16>{1});
        QCOMPARE(r.m_dataBlockSingles.at(1).values, QVector<qint16>{0x1234});
        QVERIFY(r.m_singlesDone);

        // An answer without a value, or with a value that is no number, fails.
        r.m_singleIndex = 0;
        r.m_singlesDone = false;
        reply = programCommunication::textFrame("");
        QVERIFY(!r.analyDataBlockSignal(reply.constData(), reply.size()));
        reply = programCommunication::textFrame("0Z3412");
        r.m_dataBlockSingles[0].values.clear();
        QVERIFY(!r.analyDataBlockSignal(reply.constData(), reply.size()));

        r.m_dataBlockRanges = {block("D", 0, 3), block("D", 0, 3)};
        r.m_rangeIndex = 0;
        r.m_rangesDone = false;
        // Each value takes four characters, low byte first: 0100 is 1 and 0200 is 2.
        reply = programCommunication::textFrame("01000200");
        QVERIFY(r.analyDataBlockRang(reply.constData(), reply.size()));
        QCOMPARE(r.m_rangeIndex, 0); // two of four values: the block goes on
        reply = programCommunication::textFrame("0300040005000600");
        QVERIFY(r.analyDataBlockRang(reply.constData(), reply.size()));
        // The second answer holds four values, but the block of D0 to D3 lacked just two, so it
        // takes 3 and 4 and does not grow past its limits; then the index moves on.
        QCOMPARE(r.m_dataBlockRanges.at(0).values, (QVector<qint16>{1, 2, 3, 4}));
        QCOMPARE(r.m_rangeIndex, 1);
        reply = programCommunication::textFrame("");
        QVERIFY(!r.analyDataBlockRang(reply.constData(), reply.size()));
    }

    // A block of a device the data-block frames cannot read is left out of the frame;
    // the answer's values go to the blocks that were asked.
    void unreadableDeviceKeepsTheValuesInPlace()
    {
        ModelRead r("RZ30", "v1.40");
        r.m_dataBlockSingles = {block("M", 10, 10), block("X", 5, 5), block("D", 20, 20)};
        r.m_singlesDone = false;
        QVERIFY(r.getDataBlockSendFrame(r.m_frame));
        // The frame names 000A for M10 and 0014 for D20 and nothing for X5. The answer therefore
        // has no place for X5, and its values must be matched to the blocks by the same rule that
        // built the frame.
        QCOMPARE(QByteArray(r.m_frame.buf + 1, r.m_frame.frameLen - 4),
                 QByteArray("E070602000A090014"));
        const QByteArray reply = programCommunication::textFrame("013412");
        QVERIFY(r.analyDataBlockSignal(reply.constData(), reply.size()));
        QCOMPARE(r.m_dataBlockSingles.at(0).values, QVector<qint16>{1});
        QVERIFY(r.m_dataBlockSingles.at(1).values.isEmpty());
        QCOMPARE(r.m_dataBlockSingles.at(2).values, QVector<qint16>{0x1234});
        // The skipped block stays without a value, yet it must not keep the step open, or the
        // upload would go on asking for it.
        QVERIFY(r.m_singlesDone);
    }

    // A reply with more records than were asked adds only those asked.
    void oversizedCamReply()
    {
        ModelRead r("RZ30", "v1.40");
        programCommunication::CamProperty p;
        p.nodeCount = 1;
        r.m_camProperties = {p};
        // The request has to be built first, since the answer is measured against the number of
        // nodes it asked for: one here, while the reply brings three.
        QVERIFY(r.getCamNodes(r.m_frame));
        const QByteArray reply = programCommunication::textFrame(QByteArray(3 * 40, '1'));
        QVERIFY(r.analyCamNodes(reply.constData(), reply.size()));
        QCOMPARE(r.m_camNodes.size(), 1);
        QCOMPARE(r.m_camNodes.at(0).size(), 1);
        // Of the right length but not hexadecimal, so it is the content that makes the answer
        // fail.
        const QByteArray bad = programCommunication::textFrame(QByteArray(40, 'Z'));
        QVERIFY(!r.analyCamNodes(bad.constData(), bad.size()));
    }

    void missingRequestFileSkipsTheStep()
    {
        Identity id("RZ30", "v1.40");
        // The directory is shared by the tests, so the request written by dataBlockUpload may
        // still be there.
        QFile::remove(m_dir.filePath("DataBlock.tmp"));
        programRead r;
        r.setPlcType("RZ30");
        r.startUpload(programRead::ReadDataBlock, resultPath());
        // startUpload itself takes the step out of the pattern when the request cannot be read,
        // before a frame is sent.
        QCOMPARE(r.m_readPattern, 0u);
        const Run run = drive(r, m_controller);
        QCOMPARE(run.result, int(COMM_OK));
        // The section was asked for, so it is still written, with 0 singles and 0 ranges.
        QCOMPARE(readFile(resultPath(), "sii"), QStringList({"Data Block", "0", "0"}));
    }

    // ---- online modification ------------------------------------------------------

    void modificationFile()
    {
        const QString path = m_dir.filePath("mod.tmp");
        // The file holds the offset as a decimal number, the old code, a star, and the new code.
        // Each code may be split over several texts, which are joined; the byte counts are half
        // the number of digits, so 24000F00 counts 4.
        QVERIFY(writeTexts(path, {"512", "1C00", "*", "2400", "0F00"}));
        modificationRun m;
        QVERIFY(m.setInfo(path));
        QCOMPARE(m.m_startOffset, 512);
        QCOMPARE(m.m_oldText, QString("1C00"));
        QCOMPARE(m.m_oldBytes, 2);
        QCOMPARE(m.m_newText, QString("24000F00"));
        QCOMPARE(m.m_newBytes, 4);
    }

    // A stretch is read in pieces of at most 40 hexadecimal, or 64, bytes. Offset 200 hexadecimal
    // lies at 805C + 200 = 825C, so 100 bytes are 40 at 825C and the remaining 24 at 829C. The
    // return value is 1 while more is to come and 0 with the last piece.
    void modificationReadFrames()
    {
        modificationRun m;
        m.m_startOffset = 0x200;
        QCOMPARE(m.readCurrentIndexProgram(m.m_frame, 100), 1);
        QCOMPARE(QByteArray(m.m_frame.buf + 1, m.m_frame.frameLen - 4), QByteArray("E01825C40"));
        QCOMPARE(m.readCurrentIndexProgram(m.m_frame, 100), 0);
        QCOMPARE(QByteArray(m.m_frame.buf + 1, m.m_frame.frameLen - 4), QByteArray("E01829C24"));
        // Two characters for each of the 36 bytes and 4 for the framing.
        QCOMPARE(m.m_frame.replyLen, 2 * 0x24 + 4);
    }

    void modification_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<bool>("matching");
        QTest::newRow("direct, matching") << false << true;
        QTest::newRow("direct, different") << false << false;
        QTest::newRow("tcp, matching") << true << true;
        QTest::newRow("tcp, different") << true << false;
    }
    // Runs a whole modification through the modificationRun_ functions, once by direct calls and
    // once over a socket. The new code may be written only if the controller still holds the old
    // code that the file names.
    void modification()
    {
        QFETCH(bool, tcp);
        QFETCH(bool, matching);
        Identity id("RZ30", "v1.40");
        // 100 bytes of program at offset 200h; the old code names them (or not).
        QByteArray stretch;
        // The bytes run from 1 to 100, so none is zero or repeated, and a piece that is missing or
        // shifted cannot pass for the right one.
        for (int i = 0; i < 100; ++i)
            stretch.append(char(i + 1));
        m_controller.writeMemory(Controller::Code, 0x825C, stretch);
        QByteArray oldCode = stretch;
        // Byte 50 lies in the first piece of 64. Both pieces are still expected below, so the
        // comparison comes after the whole stretch was read.
        if (!matching)
            oldCode[50] = char(0x77);
        const QByteArray newCode = QByteArray::fromHex("24000F001C00");
        const QString path = m_dir.filePath("mod.tmp");
        QVERIFY(writeTexts(path, {"512", QString::fromLatin1(oldCode.toHex().toUpper()), "*",
                                  QString::fromLatin1(newCode.toHex().toUpper())}));
        // The frames received so far would otherwise be counted with those of this run.
        m_controller.clearReceivedFrames();

        modificationRun_setPlcType("RZ30");
        modificationRun_setMachineCodeFile(path);
        tvemu::TcpEmulator server(&m_controller);
        QTcpSocket socket;
        if (tcp) {
            QVERIFY(server.start());
            socket.connectToHost(QHostAddress::LocalHost, server.port());
            QVERIFY(socket.waitForConnected(tvtest::waitMs()));
        }
        QStringList lines;
        int result = READ_OK;
        // The limit ends a run that does not finish; the result is then still READ_OK and the
        // check for COMM_OK fails.
        for (int i = 0; i < 100 && result == READ_OK; ++i) {
            char buffer[2048];
            int length = 0;
            const int expected = modificationRun_getSendFrame(buffer, length);
            QByteArray reply;
            if (tcp) {
                socket.write(buffer, length);
                socket.waitForBytesWritten(tvtest::waitMs());
                // TCP may deliver a reply in several parts, so parts are collected until the
                // announced length is reached or a wait brings nothing more. A short reply is
                // passed on as it is and left for dealRcvFrame to judge.
                while (reply.size() < expected && socket.waitForReadyRead(tvtest::scaledMs(1000)))
                    reply += socket.readAll();
            } else {
                reply = m_controller.respond(QByteArray(buffer, length)).bytes;
            }
            result = modificationRun_dealRcvFrame(reply.data(), reply.size(), &lines);
        }
        QCOMPARE(result, int(COMM_OK));
        const QStringList frames = m_controller.receivedFrames();
        QVERIFY(frames.contains("E01825C40"));
        QVERIFY(frames.contains("E01829C24"));
        if (matching) {
            QCOMPARE(lines, QStringList{"OVER"});
            // After the address come the old and the new length in bytes: 64 hexadecimal is 100,
            // and 06 is the length of the new code.
            QCOMPARE(frames.filter(QRegExp("^ED1")),
                     QStringList{"ED1825C6406" + QString::fromLatin1(newCode.toHex().toUpper())});
            QVERIFY(frames.contains("E01825C06")); // the new stretch read back
            // The six new bytes take the place of all 100 old ones. The two bytes after them are
            // zero, where the old stretch held 7 and 8, so no rest of the old code stays behind.
            QCOMPARE(m_controller.readMemory(Controller::Code, 0x825C, 8),
                     newCode + QByteArray(2, '\0'));
        } else {
            // A difference is not a failed exchange: the result is COMM_OK in both cases, and the
            // line "ERROR" before "OVER" is what tells the caller that nothing was replaced.
            QCOMPARE(lines, QStringList({"ERROR", "OVER"}));
            QVERIFY(frames.filter(QRegExp("^ED1")).isEmpty());
            QCOMPARE(m_controller.replacementCount(), 0);
            QCOMPARE(m_controller.readMemory(Controller::Code, 0x825C, 100), stretch);
        }
    }

    // The new stretch as read back must be the new code; anything else is reported.
    void replacementThatDidNotTake()
    {
        // Sets the members to the state in which the new stretch has been read back, so one ACK
        // brings the final comparison: 1C00 was read where 2400 should be. The emulator would not
        // produce this case by itself.
        modificationRun m;
        m.m_modStep = 9;
        m.m_newText = QStringLiteral("2400");
        m.m_programCode = QStringList{"1C00"};
        m.m_newReadStart = 0;
        QStringList lines;
        const QByteArray ack(1, 0x06);
        QCOMPARE(m.dealData(ack.constData(), 1, &lines), int(COMM_OK));
        QCOMPARE(lines, QStringList({"ERROR", "OVER"}));
    }

    void modificationRefusals_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("no star") << QStringList{"0", "1C00", "2400"};
        // 512 digits are 256 bytes, one more than the limit. The digits are valid, so the length
        // alone is the reason for the refusal.
        QTest::newRow("over 255 bytes") << QStringList{"0", QString(512, 'A'), "*", "00"};
        QTest::newRow("not hexadecimal") << QStringList{"0", "1C0G", "*", "00"};
        // An empty list means that the test writes no file at all.
        QTest::newRow("missing file") << QStringList();
    }
    void modificationRefusals()
    {
        QFETCH(QStringList, texts);
        Identity id("RZ30", "v1.40");
        const QString path = m_dir.filePath("refused.tmp");
        QFile::remove(path);
        if (!texts.isEmpty())
            QVERIFY(writeTexts(path, texts));
        modificationRun m;
        m.m_plcType = "RZ30";
        m.setMachineCodeFile(path);
        const Run run = drive(m, m_controller);
        QCOMPARE(run.result, int(READ_ERROR));
        // The request is judged before the first read, so the controller sees no address from a
        // refused file.
        QCOMPARE(run.frames.size(), 1); // the ENQ only
        QCOMPARE(m_controller.replacementCount(), 0);
    }

    void modificationNakIsResent()
    {
        Identity id("RZ30", "v1.40");
        const QString path = m_dir.filePath("mod.tmp");
        // 0724 is the first word of the test program, 2407, low byte first, so the comparison
        // succeeds and the replacement frame is reached.
        QVERIFY(writeTexts(path, {"0", "0724", "*", "00C5"}));
        m_controller.addFault(Fault(Fault::Nak, "ED1", 2));
        modificationRun m;
        m.m_plcType = "RZ30";
        m.setMachineCodeFile(path);
        Run run = drive(m, m_controller);
        QCOMPARE(run.result, int(COMM_OK));
        // Two refused attempts and the one that was accepted. The code must be replaced once,
        // however often the frame was sent.
        QCOMPARE(run.frames.filter(QRegExp("^ED1")).size(), 3);
        QCOMPARE(m_controller.replacementCount(), 1);
        // A fourth refusal in a row ends it.
        m_controller.writeMemory(Controller::Code, 0x805C, QByteArray::fromHex("0724"));
        m_controller.addFault(Fault(Fault::Nak, "ED1", 4));
        // Setting the file again starts the same object afresh, so the refusals counted in the
        // first run must not shorten the second.
        m.setMachineCodeFile(path);
        run = drive(m, m_controller);
        QCOMPARE(run.result, int(READ_ERROR));
        // Still the one replacement of the first run: four refusals changed nothing in the
        // controller.
        QCOMPARE(m_controller.replacementCount(), 1);
    }
};

// The class with its Q_OBJECT macro is defined in this source file and not in a header, so the moc
// output has to be included after it.
TV_TEST_CLASS(UploadMachineTest)
#include "tst_uploadmachine.moc"
