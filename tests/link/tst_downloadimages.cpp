// The download images as the program writes them, from the machine-code generator and
// the controller model's settings, downloaded into the emulated controller: what lands
// there equals what the generator produced.
#include "communication.h"
#include "controller.h"
#include "emulatorlink.h"
#include "insmodule.h"
#include "linktest.h"
#include "machinecode.h"
#include "menuplcwriteimages.h"
#include "plc.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "vl408/vl408types.h"

#include <QDataStream>
#include <algorithm>
#include <QFile>
#include <QElapsedTimer>
#include <QMutex>
#include <QTemporaryDir>

#include <memory>
#include <QTest>

using linktest::FastTimings;
using linktest::PlcScope;
using tvemu::Controller;
using tvemu::ControllerConfig;

namespace {

// Writes download images with MenuPLCWriteImages, sends them over TCP or a serial line to an
// emulated controller and compares the controller's memory with the expected bytes. Smaller tests
// cover the word texts, the Modbus rows, the folding of zero returns and the layout of the program
// image. Generator, constant pool and settings are reached through the specificPLC instance, so a
// PlcScope has to exist first, then the model is set and the instruction table loaded. Program is
// encoded twice, for the image and for the expected bytes, with the pool reset before each.
const QStringList Program{"LD X0", "OUT Y0", "MOV K100 D10", "LD M100", "OUT T0 K100"};

// The bytes the controller should hold for the program: each generator word, low byte
// first.
QByteArray programBytes(bool rz50)
{
    // The expected bytes come from the generator that also feeds the image. The comparison
    // therefore proves layout and transfer, not that the encoding itself is right.
    machineCode *generator = specificPLC::instance()->machineCodeGenerator();
    // A fresh pool gives the constants the offsets the image's compilation gave them.
    specificPLC::instance()->constantPool()->reset();
    QString hex;
    QStringList notes;
    int count = 0;
    for (const QString &line : Program) {
        QStringList words;
        // The RZ50 form also returns instruction notes. They are not part of the code bytes and
        // are dropped here.
        if (rz50)
            generator->generateLineRZ50(line, words, count, notes);
        else
            generator->generateLine(line, words, count);
        for (const QString &w : qAsConst(words))
            hex += MenuPLCWriteImages::wordText(w);
    }
    return QByteArray::fromHex(hex.toLatin1());
}

// System parameters of 8000 steps with two annotation pieces.
PLCSystemParameter parameters()
{
    PLCSystemParameter p;
    p.capacity = 8000;
    p.chunkCount = 2;
    p.commentPoints = 0;
    p.programSteps = 7000;
    const int latch[5][2] = {{500, 1023}, {500, 999}, {100, 199}, {220, 255}, {200, 511}};
    for (int b = 0; b < 5; ++b)
        p.latchRanges[b] = {QStringLiteral("area"), latch[b][0], latch[b][1], 0, 0};
    p.runInput = QStringLiteral("X7");
    return p;
}

ModbusRtuItem rtuItem()
{
    ModbusRtuItem r;
    const QStringList f{"dev", "Modbus RTU", "1",  "circle", "Keep register readout",
                        "S20", "100",        "10", "R0",     "x"};
    // modbusRows() relies on these positions: field 3 is the mode and field 4 the function.
    for (int i = 0; i < 10; ++i)
        r.fields[size_t(i)] = f.at(i);
    return r;
}

ModbusInfo tcpItem()
{
    ModbusInfo r;
    r.slaveIp = QStringLiteral("192.168.1.20");
    r.mode = QStringLiteral("circle");
    r.function = QStringLiteral("Batch coil writing");
    r.trigger = QStringLiteral("M1");
    r.slaveRegister = QStringLiteral("7");
    r.dataLength = QStringLiteral("2");
    r.hostBuffer = QStringLiteral("D3");
    r.station = QStringLiteral("5");
    return r;
}

// The texts of an image, in order.
QStringList imageTexts(const QString &path)
{
    QFile file(path);
    QStringList out;
    // A file that cannot be opened gives an empty list, which is how the tests see that no image
    // was written.
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QDataStream in(&file);
    // The image is nothing but serialized QStrings, each carrying its own length, so reading until
    // the end needs no count.
    while (!in.atEnd()) {
        QString t;
        in >> t;
        out.append(t);
    }
    return out;
}

// The word texts of lines as the generator encodes them for a classic model.
QStringList classicWordTexts(const QStringList &lines)
{
    machineCode *generator = specificPLC::instance()->machineCodeGenerator();
    QStringList out;
    int steps = 0;
    for (const QString &line : lines) {
        QStringList words;
        // A refused line replaces the whole result by one text starting with "error", so the
        // caller can tell it from words and print the line.
        if (!generator->generateLine(line, words, steps))
            return {QStringLiteral("error: ") + line};
        for (const QString &w : qAsConst(words))
            out.append(MenuPLCWriteImages::wordText(w));
    }
    return out;
}

// The form that can be folded: moves to SD8346 and SD8345, then ZRN with the same output given
// twice. These SD numbers go with Y0; the expansion uses SD8356 and SD8355 for Y1.
const QStringList ZeroReturn{"MOV K100 SD8346", "MOV K10 SD8345", "ZRN X0 Y0 Y0"};

} // namespace

class TestDownloadImages : public QObject
{
    Q_OBJECT
    Controller m_controller;
    // Holds a pointer to m_controller, so it is declared after it and destroyed before it.
    tvemu::TcpEmulator m_server{&m_controller};
    linktest::LineLog m_lines;
    linktest::SerialLine m_serial;

    // The model with its workbooks, connected to the emulator over TCP or the pty pair.
    communication *connect(PlcScope &scope, const QString &model, bool serial)
    {
        // The model comes before the instruction table, and the link is aimed at the emulator
        // before the connection is tested. The result is null if the serial line cannot be opened
        // or the test fails, so callers check it first.
        specificPLC *plc = scope.plc();
        plc->setModel(model, QStringLiteral("RZ series/") + model);
        insModule::create();
        insModule::instance()->loadInstructionTable();
        communication *link = communication::createInstance();
        linktest::aimAt(link, m_server.port());
        if (serial && !m_serial.open(link, &m_controller, QStringLiteral("images")))
            return nullptr;
        // Collecting starts before the connection test, so the status texts of the download are
        // sure to be caught.
        m_lines.follow(plc, &specificPLC::currentStatus);
        return link->testConnection() ? link : nullptr;
    }

    static bool download(communication *link, const QString &path, int pattern)
    {
        return linktest::downloadAndWait(link, path, pattern);
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    // The provider belongs to tvlink and not to this class, so it is emptied once the tests are
    // over and the emulator is about to go.
    void cleanupTestCase() { tvlink::setEthernetTargetProvider({}); }
    void cleanup()
    {
        // Qt Test runs cleanup() after every data row, also after a failed one. The next row
        // therefore loads the instruction table for its own model and opens its own serial line.
        insModule::destroy();
        m_serial.close();
    }

    void wordTexts_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::newRow("exchanged") << "0C1F"
                                   << "1F0C";
        // The word is first padded to four digits and put in upper case, 00F4, and then its two
        // bytes are exchanged, which gives F400.
        QTest::newRow("lower case, short") << "f4"
                                           << "F400";
    }
    void wordTexts()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        QCOMPARE(MenuPLCWriteImages::wordText(word), text);
    }

    void modbusRows_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("modeCode");
        QTest::addColumn<QString>("functionCode");
        QTest::newRow("English") << "circle"
                                 << "Coil readout"
                                 << "0"
                                 << "1";
        QTest::newRow("Chinese") << QString::fromUtf8("循环") << QString::fromUtf8("写多个线圈")
                                 << "0"
                                 << "15";
        // An unknown function text is not refused but encoded as 16. Of the modes tested, only
        // "circle" and its Chinese form give 0.
        QTest::newRow("other texts") << "trigger"
                                     << "anything"
                                     << "1"
                                     << "16";
    }
    void modbusRows()
    {
        QFETCH(QString, mode);
        QFETCH(QString, function);
        QFETCH(QString, modeCode);
        QFETCH(QString, functionCode);
        ModbusRtuItem r = rtuItem();
        r.fields[3] = mode;
        r.fields[4] = function;
        // Ten fields become eight texts: the first two, "dev" and "Modbus RTU", do not appear, and
        // mode and function are replaced by their codes.
        QCOMPARE(MenuPLCWriteImages::modbusRowTexts(r),
                 QStringList({"1", modeCode, functionCode, "S20", "100", "10", "R0", "x"}));
    }

    void positionFolding_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QStringList>("folded"); // empty: refused
        QTest::addColumn<bool>("numbersOnly");
        // K100 comes from the move to SD8346 and K10 from the move to SD8345; the second Y0 is
        // dropped. The lines before and after keep their places.
        QTest::newRow("folded") << (QStringList{"LD X1"} + ZeroReturn + QStringList{"OUT Y1"})
                                << QStringList{"LD X1", "ZRN_OLD K100 K10 X0 Y0", "OUT Y1"}
                                << false;
        // The double-word form is recognised by DMOV together with DZRN; the second move stays a
        // plain MOV.
        QTest::newRow("DMOV first, DZRN")
            << QStringList{"DMOV K100 SD8346", "MOV K10 SD8345", "DZRN X0 Y0 Y0"}
            << QStringList{"DZRN_OLD K100 K10 X0 Y0"} << false;
        // The folded line has room for one output only, so Y0 with Y1 cannot be expressed and is
        // refused.
        QTest::newRow("operands differ")
            << QStringList{"MOV K100 SD8346", "MOV K10 SD8345", "ZRN X0 Y0 Y1"} << QStringList()
            << false;
        // Only one line stands before the ZRN, so there are no two moves to take the operands
        // from.
        QTest::newRow("among the first two")
            << QStringList{"MOV K10 SD8345", "ZRN X0 Y0 Y0"} << QStringList() << false;
        QTest::newRow("second line not MOV")
            << QStringList{"DMOV K100 SD8346", "DMOV K10 SD8345", "ZRN X0 Y0 Y0"} << QStringList()
            << false;
        // The shape is right, but SD8356 and SD8355 go with Y1 while the output is Y0. numbersOnly
        // marks this case, and the program image words its warning differently for it.
        QTest::newRow("SD8 numbers of another axis")
            << QStringList{"MOV K100 SD8356", "MOV K10 SD8355", "ZRN X0 Y0 Y0"} << QStringList()
            << true;
    }
    void positionFolding()
    {
        QFETCH(QStringList, program);
        QFETCH(QStringList, folded);
        QFETCH(bool, numbersOnly);
        QString refused;
        bool onlyNumbers = false;
        // The program is changed in place on success. On refusal the call returns false and gives
        // the instruction's name and whether only the SD numbers were wrong.
        QCOMPARE(MenuPLCWriteImages::foldPositionLines(program, refused, onlyNumbers),
                 !folded.isEmpty());
        if (!folded.isEmpty()) {
            QCOMPARE(program, folded);
            return;
        }
        QCOMPARE(refused, QString("ZRN"));
        QCOMPARE(onlyNumbers, numbersOnly);
    }

    void positionExpansion()
    {
        // The reverse of folding: the output picks the SD pair, Y1 giving SD8356 and SD8355, and
        // is written twice in the ZRN line.
        QCOMPARE(MenuPLCWriteImages::expandPositionLine("ZRN_OLD K100 K10 X0 Y1"),
                 QStringList({"MOV K100 SD8356", "MOV K10 SD8355", "ZRN X0 Y1 Y1"}));
        QCOMPARE(MenuPLCWriteImages::expandPositionLine("DZRN_OLD K100 K10 X0 Y0"),
                 QStringList({"DMOV K100 SD8346", "MOV K10 SD8345", "DZRN X0 Y0 Y0"}));
        // With an operand too few the result is an empty list, not a partial expansion.
        QVERIFY(MenuPLCWriteImages::expandPositionLine("ZRN_OLD K100 K10 X0").isEmpty());
    }

    // The connected firmware decides the form of the zero return in the program image.
    void positionLinesInImage_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QStringList>("encoded");   // empty: no image
        QTest::addColumn<QString>("warning");       // the warning shown, if any
        QTest::addColumn<QString>("generatorLine"); // the line the generator refused, if any
        QTest::newRow("v1.20 folds")
            << "v1.20" << ZeroReturn << QStringList{"ZRN_OLD K100 K10 X0 Y0"} << ""
            << "";
        // The version is not compared against one rising limit: v2.18 folds like v1.20, while
        // v1.40 in between does not.
        QTest::newRow("v2.18 folds")
            << "v2.18" << ZeroReturn << QStringList{"ZRN_OLD K100 K10 X0 Y0"} << ""
            << "";
        // The model's ZRN takes two speed operands and an output; a zero return in the
        // folding form reaches the generator as it stands (and the generator refuses it).
        QTest::newRow("v1.40 leaves them") << "v1.40" << ZeroReturn << QStringList() << ""
                                           << "ZRN X0 Y0 Y0";
        // The old form becomes three lines, and the generator then stops at the last of them. The
        // refused line is thus one that the given program does not contain.
        QTest::newRow("v1.40 expands the old form")
            << "v1.40" << QStringList{"ZRN_OLD K100 K10 X0 Y1"} << QStringList() << ""
            << "ZRN X0 Y1 Y1";
        QTest::newRow("v1.20 refuses with the version")
            << "v1.20" << QStringList{"MOV K100 SD8346", "MOV K10 SD8345", "ZRN X0 Y0 Y1"}
            << QStringList() << "ZRN can not be used in RZ30 PLC v1.20 !"
            << "";
        // When only the SD numbers are wrong, the version is left out of the warning, which
        // explains the two blanks before the exclamation mark.
        QTest::newRow("v1.20 refuses other SD8 numbers")
            << "v1.20" << QStringList{"MOV K100 SD8356", "MOV K10 SD8355", "ZRN X0 Y0 Y0"}
            << QStringList() << "ZRN can not be used in RZ30 PLC  !"
            << "";
    }
    void positionLinesInImage()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, program);
        QFETCH(QStringList, encoded);
        QFETCH(QString, warning);
        QFETCH(QString, generatorLine);
        PlcScope scope(linktest::realLibraryFolder(), "RZ30");
        specificPLC *plc = scope.plc();
        plc->setModel("RZ30", "RZ series/RZ30");
        insModule::create();
        insModule::instance()->loadInstructionTable();
        // Sets the firmware version directly, so the choice of form can be tested without a
        // connection.
        plc->setConnectedIdentity("RZ30", version, "RZ30", "32");
        tvtest::ScriptedInteraction seam;
        // The answer has to be in place before the image is written, because a refusal shows its
        // warning during that call.
        seam.answerButton(QMessageBox::Yes);
        QTemporaryDir dir;
        MenuPLCWriteImages images(dir.path());
        QVERIFY2(images.writeProgramImage(program) == !encoded.isEmpty(),
                 qPrintable(images.lastError()));
        const QStringList texts = imageTexts(images.machineCodePath());
        QCOMPARE(seam.messageTexts(), warning.isEmpty() ? QStringList() : QStringList{warning});
        if (!warning.isEmpty()) {
            QCOMPARE(seam.shown().at(0).title, QString("Warning"));
            QVERIFY(texts.isEmpty());
        }
        // lastError quotes the line as it stood after folding or expanding, not as the program
        // gave it.
        if (!generatorLine.isEmpty())
            QVERIFY2(images.lastError().contains(generatorLine), qPrintable(images.lastError()));
        if (encoded.isEmpty())
            return;
        const QStringList words = classicWordTexts(encoded);
        QVERIFY2(!words.value(0).startsWith("error"), qPrintable(words.value(0)));
        // The first two texts, the start mark and the word count, are skipped. The rest must equal
        // the words exactly, so nothing may follow the code of this model.
        QCOMPARE(texts.mid(2), words);
    }

    // RZ50 series: constant pool and instruction notes follow the code; notes in GB2312
    // with their closing 0, counted in bytes.
    void rz50ProgramImage()
    {
        PlcScope scope(linktest::realLibraryFolder(), "RZ50");
        specificPLC *plc = scope.plc();
        plc->setModel("RZ50", "RZ series/RZ50");
        insModule::create();
        insModule::instance()->loadInstructionTable();
        plc->constantPool()->reset();
        QTemporaryDir dir;
        MenuPLCWriteImages images(dir.path());
        QVERIFY2(images.writeProgramImage({"LD M100 //AB", QString::fromUtf8("LD M101 //原点")}),
                 qPrintable(images.lastError()));
        const QStringList texts = imageTexts(images.machineCodePath());
        QCOMPARE(texts.value(0), QString("StartProgram"));
        const int notes = int(texts.indexOf("InstructionNotes"));
        QVERIFY(notes > 0);
        // The count covers both notes with their closing 0: 3 bytes for 414200 and 5 for
        // D4ADB5E300 make 8.
        QCOMPARE(texts.mid(notes), QStringList({"InstructionNotes", "8", "414200", "D4ADB5E300"}));
        const int pool = int(texts.indexOf("ConstantPoolData"));
        QVERIFY(pool > 2);
        const int poolBytes = texts.value(pool + 1).toInt();
        QCOMPARE(poolBytes % 4, 0);
        // Between the two headings lie the pool's byte count and its words. Taking off the heading
        // and the count leaves one text for every two bytes.
        QCOMPARE(notes - pool - 2, poolBytes / 2);
        // Program size: note bytes, two bytes a word, pool bytes.
        const int words = texts.value(1).toInt();
        QCOMPARE(images.programSize(), 8 + 2 * words + poolBytes);
        // The pool heading comes straight after the code, so its index less the two leading texts
        // is the number of code words.
        QCOMPARE(pool - 2, words);
    }

    // Images of a project downloaded into the controller come back equal.
    void projectLands_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("serial");
        QTest::newRow("RZ30 tcp") << "RZ30"
                                  << "v1.35" << false;
        QTest::newRow("RZ30 pty") << "RZ30"
                                  << "v1.35" << true;
        QTest::newRow("RZ50 v1.10 tcp") << "RZ50"
                                        << "v1.10" << false;
        QTest::newRow("RZ50 v1.10 pty") << "RZ50"
                                        << "v1.10" << true;
    }
    void projectLands()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(bool, serial);
        FastTimings fast;
        ControllerConfig c;
        c.model = model;
        c.firmware = version;
        c.capacitySteps = 16000;
        // The controller is shared by all rows; resetting it keeps the memory of an earlier
        // download from satisfying the checks below.
        m_controller.reset(c);
        PlcScope scope(linktest::realLibraryFolder(), model);
        communication *link = connect(scope, model, serial);
        QVERIFY(link);
        specificPLC *plc = specificPLC::instance();
        QVERIFY(plc->machineCodeGenerator());
        const bool rz50 = model != "RZ30";
        // The settings go into the model object first, because the parameter, COM and Ethernet
        // images get no settings of their own as arguments.
        plc->setSystemParameter(parameters());
        plc->setCom0ProtocolType(0);
        ModbusComConfig modbus;
        modbus.timeoutMs = 100;
        plc->setCom0ModbusConfig(modbus);
        plc->setCom0ModbusRtuList({rtuItem()});
        plc->setIPAddress1({"192.168.1.10", "255.255.255.0", "192.168.1.1"});
        ProtocolConnections connections;
        plc->setProtocolConnections1(connections, {tcpItem()});

        QTemporaryDir dir;
        MenuPLCWriteImages images(dir.path());
        plc->constantPool()->reset(); // a new compilation
        QVERIFY2(images.writeProgramImage(Program), qPrintable(images.lastError()));
        QVERIFY(images.programSize() > 0);
        QVERIFY(images.writeParameterImage());
        QVERIFY(images.writeAnnotationImage({"414243"}));
        QVERIFY(images.writeComImage(0x4000 | 0x8000));
        QVERIFY(images.writeEthernetImage(0x10 | 0x20, 1));
        QVERIFY(images.writeModuleImage({{1, {3, 4}}}));
        QVERIFY(images.writeDataBlockImage({{"D", 200, 201, {1234, -1}}, {"M", 100, 100, {1}}}));
        // Cam and axis images are written for both models, though only the RZ50 rows download
        // them.
        QList<MenuPLCWriteImages::AxisRecord> axes{MenuPLCWriteImages::AxisRecord()};
        axes[0].ints1[0] = 1;
        axes[0].ints1[1] = 0x01020304;
        axes[0].value = 2.5f;
        QVERIFY(images.writeAxisImage(axes));
        MenuPLCWriteImages::CamTable cam;
        cam.properties = QStringList{"0", "1", "0", "360.5", "100", "0", "1", "1"};
        cam.nodes = {{"1", "1", "0", "0", "10", "0", "0", "1"},
                     {"2", "3", "360.5", "100", "0", "0", "1", "0"}};
        cam.tappets = {{"1", "2", "3", "4.5", "5"}};
        QVERIFY(images.writeCamImage({cam}));

        // The bits given to writeComImage and writeEthernetImage come back here, as the download
        // sends the parts the pattern names. The sum is 0xC337, and 0xC3F7 with the two bits added
        // for RZ50.
        int pattern = 0x1 | 0x2 | 0x4 | 0x4000 | 0x8000 | 0x10 | 0x20 | 0x100 | 0x200;
        if (rz50)
            pattern |= 0x40 | 0x80;
        QVERIFY(download(link, images.machineCodePath(), pattern));
        QCOMPARE(link->lastResult(), int(COMM_OK));
        const QStringList lines = m_lines.take();
        QCOMPARE(lines.last(), QString("OVER"));
        // The last line alone tells that the run ended; searching every line also catches a single
        // part that was reported as failed.
        for (const QString &l : qAsConst(lines))
            QVERIFY2(!l.contains("fails"), qPrintable(l));
        if (rz50) {
            QVERIFY(lines.contains(" ECAM curves write successful!"));
            QVERIFY(lines.contains(" Axis config write successful!"));
            // Cams and axes at their places, most significant byte first.
            const Controller &c = m_controller;
            // 43B44000 is the float 360.5 from the cam's properties.
            QCOMPARE(c.readMemory(Controller::Rz60, 0x60500000, 8),
                     QByteArray::fromHex("0100000143B44000"));
            // A node takes 20 bytes, so this reads the second one. Its fields 0, 1, 6 and 7 (2, 3,
            // 1 and 0) come first as single bytes, followed by 360.5 as a float.
            QCOMPARE(c.readMemory(Controller::Rz60, 0x60502000 + 20, 8),
                     QByteArray::fromHex("0203010043B44000"));
            // The tappet's 1, 2 and 3 are single bytes with a 0 after the first; 40900000 is 4.5
            // and 40A00000 is 5.
            QCOMPARE(c.readMemory(Controller::Rz60, 0x60700000, 12),
                     QByteArray::fromHex("010002034090000040A00000"));
            // The integer 0x01020304 lies with its highest byte first, but 2.5, which is 40200000
            // as a float, lies with its lowest byte first.
            QCOMPARE(c.readMemory(Controller::Rz60, 0x60400000, 8),
                     QByteArray::fromHex("0102030400002040"));
            QCOMPARE(c.readMemory(Controller::Rz60, 0x604FFE00, 2), QByteArray::fromHex("0001"));
        }
        const Controller &controller = m_controller;

        const QByteArray code = programBytes(rz50);
        QStringList words, values;
        generateParameterCode(words, values);
        QString parameterHex;
        for (const QString &w : qAsConst(words))
            parameterHex += MenuPLCWriteImages::wordText(w);
        // From here on the name means these bytes and hides the function parameters() used above.
        const QByteArray parameters = QByteArray::fromHex(parameterHex.toLatin1());
        if (rz50) {
            QCOMPARE(controller.readMemory(Controller::Rz50, 0, 92), parameters);
            // In this model the code starts behind a head of 64 bytes; the parameters lie in a
            // separate place at 0.
            QCOMPARE(controller.readMemory(Controller::Rz50, 0x200000 + 64, code.size()), code);
            // The program head counts the program in bytes, low byte first.
            const int bytes = int(code.size());
            // A code size of 0x0123 would appear as 23 01 00 00. Only two bytes of the size are
            // compared, enough for programs below 65536 bytes.
            QCOMPARE(controller.readMemory(Controller::Rz50, 0x200000, 8),
                     QByteArray::fromHex("FFFF0200") + QByteArray(1, char(bytes & 0xFF)) +
                         QByteArray(1, char(bytes >> 8)) + QByteArray(2, '\0'));
        } else {
            QCOMPARE(controller.readMemory(Controller::Code, 0x8000, 92), parameters);
            // The code follows the parameters without a gap: 0x8000 + 92 = 0x805C.
            QCOMPARE(controller.readMemory(Controller::Code, 0x805C, code.size()), code);
            QCOMPARE(controller.readMemory(Controller::Code, 0x805C + code.size(), 2),
                     QByteArray::fromHex("0F00"));
        }
        QCOMPARE(controller.comProtocol(0), QString("609006829006400000301"));
        // Traced back to rtuItem(): 14 is the 20 of S20, 0064 is 100 and 000A is 10.
        QCOMPARE(controller.rtuRows(0), QStringList{"0001000320140064000A2140"});
        QCOMPARE(controller.network(1),
                 QStringList({"192.168.1.10", "255.255.255.0", "192.168.1.1"}));
        // Connections as set by default: monitor 3, slave 4, the others 0.
        QCOMPARE(controller.ethConnections(), QString("0340"));
        // C0A80114 is the slave IP of tcpItem(), one byte for each part. 0F is function 15, then
        // come 1 from M1, register 7, length 2, 3 from D3 and station 5.
        QCOMPARE(controller.modbusRows(), QStringList{"C0A80114000F000100070002000305"
                                                      "01"});
        // The 1, 3 and 4 given to writeModuleImage appear as groups of four digits; the 2 between
        // them equals the number of values.
        QCOMPARE(controller.moduleConfig(), QString("0001000200030004"));
        QCOMPARE(controller.device("D", 200), qint64(1234));
        // D holds 16 bits and is read back unsigned, so the -1 that was written returns as 0xFFFF.
        QCOMPARE(controller.device("D", 201), qint64(0xFFFF));
        QCOMPARE(controller.device("M", 100), qint64(1));
    }
};
TV_TEST_CLASS(TestDownloadImages)

#include "tst_downloadimages.moc"
