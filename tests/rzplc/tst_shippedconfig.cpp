// The shipped configuration workbooks under ":/configs/": what every model reads.
#include "machinecode.h"
#include "plc.h"
#include "project.h"
#include "registerofplc.h"
#include "rzplctest.h"
#include "testregistry.h"

#include <QFile>
#include <QTest>

namespace {

// One register line as the test expects it. The tables below fill the fields by position and
// rowText() passes them on in the same order, so a new field has to be added in the struct, in
// rowText() and in both tables.
struct RegisterRow
{
    const char *name;
    int radix;
    // These are qint64 because the 32-bit ranges of E, K and H have 4294967296 numbers, from
    // -2147483648 to 2147483647 or from 0 to 4294967295, which an int cannot hold.
    qint64 points, first, last;
    // The latch values are 0 in rows without a latch range. For M, 500 to 1023 is the range a new
    // project starts with, the same one defaultSystemParameters expects, and 0 and 1023 are the
    // limits that follow it.
    int comment, latchStart, latchEnd, latchMin, latchMax, read, write, type, index, indexReg;
    // The tables write add in hex, but it goes into the line as a decimal number: 0x0400 becomes
    // 1024.
    int add, sub, mul;
};

// Group A (RZ10 ... QV35), in sheet order.
const RegisterRow kGroupA[] = {
    {"X", 8, 256, 0, 255, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0x0400, 0, 1},
    {"Y", 8, 256, 0, 255, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0x0500, 0, 1},
    {"M", 10, 3584, 0, 3583, 1, 500, 1023, 0, 1023, 1, 1, 1, 1, 0, 0x0800, 1536, 1},
    {"M", 10, 4096, 3584, 7679, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0x1000, 3584, 1},
    {"SM", 10, 512, 8000, 8511, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0x0F00, 8000, 1},
    {"S", 10, 1024, 0, 1023, 1, 500, 999, 0, 999, 1, 1, 1, 1, 0, 0x0000, 0, 1},
    {"S", 10, 3072, 1024, 4095, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0x1000, 0, 1},
    {"T", 10, 512, 0, 511, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0x0600, 0, 1},
    {"T", 10, 512, 0, 511, 0, 0, 0, 0, 0, 1, 1, 6, 1, 0, 0x0000, 0, 2},
    {"C", 10, 256, 0, 255, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0x0E00, 0, 1},
    {"C", 10, 200, 0, 199, 0, 100, 199, 0, 199, 1, 1, 6, 1, 0, 0x0000, 0, 2},
    {"C", 10, 56, 200, 255, 0, 220, 255, 200, 255, 1, 1, 4, 1, 0, 0x0200, 200, 4},
    {"D", 10, 8000, 0, 7999, 1, 200, 511, 0, 511, 1, 1, 6, 1, 0, 0x0000, 8000, 2},
    {"SD", 10, 512, 8000, 8511, 1, 0, 0, 0, 0, 1, 1, 6, 1, 0, 0x0000, 8000, 2},
    {"R", 10, 32768, 0, 32767, 1, 0, 0, 0, 0, 1, 1, 6, 1, 0, 0x0000, 0, 2},
    {"V", 10, 8, 0, 7, 0, 0, 0, 0, 0, 1, 1, 3, 0, 1, 0x0000, 0, 4},
    {"Z", 10, 8, 0, 7, 0, 0, 0, 0, 0, 1, 1, 7, 0, 1, 0x0000, 0, 4},
    {"E", 10, Q_INT64_C(4294967296), -Q_INT64_C(2147483648), 2147483647, 0, 0, 0, 0, 0, 1, 0, 4, 0,
     0, 0x0000, 0, 1},
    {"K", 10, 65536, -32768, 32767, 0, 0, 0, 0, 0, 1, 0, 2, 1, 0, 0x0000, 0, 1},
    {"K", 10, Q_INT64_C(4294967296), -Q_INT64_C(2147483648), 2147483647, 0, 0, 0, 0, 0, 1, 0, 4, 1,
     0, 0x0000, 0, 1},
    {"H", 16, 65536, 0, 65535, 0, 0, 0, 0, 0, 1, 0, 2, 1, 0, 0x0000, 0, 1},
    {"H", 16, Q_INT64_C(4294967296), 0, Q_INT64_C(4294967295), 0, 0, 0, 0, 0, 1, 0, 4, 1, 0, 0x0000,
     0, 1},
    {"N", 10, 7, 0, 7, 0, 0, 0, 0, 0, 1, 0, 8, 0, 0, 0x0000, 0, 1},
    {"P", 10, 4096, 0, 4095, 1, 0, 0, 0, 0, 1, 0, 16, 0, 0, 0x0000, 0, 2},
    {"I", 10, 1000, 0, 1000, 0, 0, 0, 0, 0, 1, 0, 32, 0, 0, 0xB800, 0, 1},
    {"I", 10, 1000, 0, 1000, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x0000, 0, 2},
};

// RZ50, in sheet order.
const RegisterRow kRZ50[] = {
    {"X", 8, 256, 0, 255, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0x0, 0, 1},
    {"Y", 8, 256, 0, 255, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0x1000, 0, 1},
    {"M", 10, 3584, 0, 3583, 1, 500, 1023, 0, 1023, 1, 1, 1, 1, 0, 0x2000, 0, 1},
    {"M", 10, 4096, 3584, 7679, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0x2000, 0, 1},
    {"SM", 10, 1360, 0, 1359, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0xE000, 0, 1},
    {"SM", 10, 512, 8000, 8511, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0xA000, 8000, 1},
    {"S", 10, 1024, 0, 1023, 1, 500, 999, 0, 999, 1, 1, 1, 1, 0, 0x8000, 0, 1},
    {"S", 10, 3072, 1024, 4095, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0x8000, 0, 1},
    {"T", 10, 512, 0, 511, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0xC000, 0, 1},
    {"T", 10, 512, 0, 511, 0, 0, 0, 0, 0, 1, 1, 6, 1, 0, 0x20000, 0, 2},
    {"C", 10, 256, 0, 255, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0xD000, 0, 1},
    {"C", 10, 200, 0, 199, 0, 100, 199, 0, 199, 1, 1, 6, 1, 0, 0x23000, 0, 2},
    {"C", 10, 56, 200, 255, 0, 220, 255, 200, 255, 1, 1, 4, 1, 0, 0x23190, 200, 4},
    {"D", 10, 8000, 0, 7999, 1, 200, 511, 0, 511, 1, 1, 6, 1, 0, 0x30000, 0, 2},
    {"SD", 10, 1360, 0, 1359, 1, 0, 0, 0, 0, 1, 1, 6, 1, 0, 0x14000, 0, 2},
    {"SD", 10, 512, 8000, 8511, 1, 0, 0, 0, 0, 1, 1, 6, 1, 0, 0x26000, 8000, 2},
    {"R", 10, 32768, 0, 32767, 1, 0, 0, 0, 0, 1, 1, 6, 1, 0, 0x40000, 0, 2},
    {"V", 10, 8, 0, 7, 0, 0, 0, 0, 0, 1, 1, 3, 0, 1, 0x0000, 0, 2},
    {"Z", 10, 8, 0, 7, 0, 0, 0, 0, 0, 1, 1, 7, 0, 1, 0x0000, 0, 2},
    {"E", 10, Q_INT64_C(4294967296), -Q_INT64_C(2147483648), 2147483647, 0, 0, 0, 0, 0, 1, 0, 4, 0,
     0, 0x800000, 0, 1},
    {"K", 10, 65536, -32768, 32767, 0, 0, 0, 0, 0, 1, 0, 2, 1, 0, 0x800000, 0, 1},
    {"K", 10, Q_INT64_C(4294967296), -Q_INT64_C(2147483648), 2147483647, 0, 0, 0, 0, 0, 1, 0, 4, 1,
     0, 0x800000, 0, 1},
    {"H", 16, 65536, 0, 65535, 0, 0, 0, 0, 0, 1, 0, 2, 1, 0, 0x800000, 0, 1},
    {"H", 16, Q_INT64_C(4294967296), 0, Q_INT64_C(4294967295), 0, 0, 0, 0, 0, 1, 0, 4, 1, 0,
     0x800000, 0, 1},
    {"N", 10, 7, 0, 7, 0, 0, 0, 0, 0, 1, 0, 8, 0, 0, 0x800000, 0, 1},
    {"P", 10, 4096, 0, 4095, 1, 0, 0, 0, 0, 1, 0, 16, 0, 0, 0x780000, 0, 1},
    {"I", 10, 1000, 0, 1000, 0, 0, 0, 0, 0, 1, 0, 32, 0, 0, 0x790000, 0, 1},
    {"I", 10, 1000, 0, 1000, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x790000, 0, 1},
    {"FB", 10, 64, 0, 63, 0, 0, 0, 0, 0, 1, 0, 16, 0, 0, 0x7A0000, 0, 1},
    {"L", 10, 65536, 0, 65535, 0, 0, 0, 0, 0, 1, 0, 6, 0, 0, 0x200000, 0, 1},
};

// The row as the register reader would build its line from the sheet.
QString rowText(const RegisterRow &r)
{
    // The expected row goes through registerOfPLC and the same registerText() as the actual one,
    // so parsed values are compared and the spelling in the tables does not matter. The casts give
    // the braced list a single element type, without which the loop would not compile.
    QStringList line{r.name};
    for (qint64 v :
         {qint64(r.radix), r.points, r.first, r.last, qint64(r.comment), qint64(r.latchStart),
          qint64(r.latchEnd), qint64(r.latchMin), qint64(r.latchMax), qint64(r.read),
          qint64(r.write), qint64(r.type), qint64(r.index), qint64(r.indexReg), qint64(r.add),
          qint64(r.sub), qint64(r.mul)})
        line << QString::number(v);
    return rzplctest::registerText(registerOfPLC(line.join(',')));
}

// The table is taken by reference so that N is its real length, 26 rows for kGroupA and 30 for
// kRZ50. A pointer would lose the length.
template <size_t N>
QStringList expectedRows(const RegisterRow (&rows)[N])
{
    QStringList out;
    for (const RegisterRow &r : rows)
        out << rowText(r);
    return out;
}

// Keeps the order of registers(), so comparing with expectedRows() checks the order of the rows as
// well as their content.
QStringList actualRows(const specificPLC *plc)
{
    QStringList out;
    for (const registerOfPLC *r : plc->registers())
        out << rzplctest::registerText(*r);
    return out;
}

} // namespace

// Checks the contents of the real workbooks, so the figures here have to change together with the
// sheets. The tests get their model from select(), which starts afresh; the tests of model
// switching then call setModel() again on the same object.
class TestShippedConfig : public QObject
{
    Q_OBJECT
private:
    // Selects the model as the shell does: the project first, then the model object.
    specificPLC *select(const QString &model, const QString &points = QString())
    {
        // The old objects go first, so nothing of a former model is carried over, and pointers
        // from an earlier select() must not be used after this. The project has to know its model
        // before setModel() is called, because the type and the UID are taken from it.
        specificPLC::destroyInstance();
        project::destroyInstance();
        project::createInstance();
        project::instance()->setPLCModel(model, points);
        specificPLC *plc = specificPLC::createInstance("NONE");
        plc->setModel(project::instance()->plcType(), project::instance()->plcUID());
        return plc;
    }

private slots:
    void init()
    {
        // Runs before each test function and data row. When it fails, Qt Test does not run the
        // test function, so a build without the workbooks gives this message instead of a series
        // of wrong values.
        QVERIFY2(QFile::exists(":/configs/RZ10.xls"),
                 "the shipped configuration workbooks are not built into this tree");
    }
    void cleanup()
    {
        // Runs after failed tests too, so the last model and project do not stay behind for the
        // next test class.
        specificPLC::destroyInstance();
        project::destroyInstance();
    }

    void everyModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("workbook");
        QTest::addColumn<int>("registers");
        QTest::addColumn<int>("linkTypes");
        QTest::addColumn<QStringList>("ports");
        const QStringList three{"COM0", "COM1", "COM2"};
        const QStringList two{"COM0", "COM1"};
        QTest::newRow("RZ10") << "RZ10"
                              << "RZ10.xls" << 26 << 5 << three;
        QTest::newRow("RZ12") << "RZ12"
                              << "RZ12.xls" << 26 << 5 << three;
        QTest::newRow("RZ15") << "RZ15"
                              << "RZ15.xls" << 26 << 1 << two;
        QTest::newRow("RZ20") << "RZ20"
                              << "RZ20.xls" << 26 << 5 << three;
        QTest::newRow("RZ30") << "RZ30"
                              << "RZ30.xls" << 26 << 5 << three;
        // The model name has a suffix here but the workbook name has not: QV20-32 reads QV20.xls.
        QTest::newRow("QV20") << "QV20-32"
                              << "QV20.xls" << 26 << 5 << two;
        QTest::newRow("QV30") << "QV30-60"
                              << "QV30.xls" << 26 << 5 << three;
        QTest::newRow("QV35") << "QV35-32"
                              << "QV35.xls" << 26 << 5 << three;
        // The 30 rows are the 26 of group A, a second row for SM and for SD, and the FB and L
        // rows.
        QTest::newRow("RZ50") << "RZ50"
                              << "RZ50.xls" << 30 << 5 << three;
        QTest::newRow("RZ52") << "RZ52"
                              << "RZ52.xls" << 30 << 5 << three;
        // Two rows more than RZ50, the B and W rows that registerSheets looks at. COM0 is the only
        // port, so the COM1 check in everyModel is skipped for this model.
        QTest::newRow("RZ60") << "RZ60"
                              << "RZ60.xls" << 32 << 5 << QStringList{"COM0"};
    }
    void everyModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, workbook);
        QFETCH(int, registers);
        QFETCH(int, linkTypes);
        QFETCH(QStringList, ports);
        specificPLC *plc = select(model);
        QCOMPARE(plc->configWorkbookName(), workbook);
        // Checked before the counts, so that a workbook that could not be read is reported with
        // its own error text and not as a wrong number of registers.
        QVERIFY2(plc->configWorkbookLoaded(), qPrintable(plc->configWorkbookError()));
        QCOMPARE(plc->registers().size(), registers);
        QCOMPARE(plc->linkTypes(), linkTypes);
        QStringList rates;
        plc->supportedBaudRates(rates);
        QCOMPARE(rates, (QStringList{"9600", "19200", "115200"}));
        QCOMPARE(rzplctest::serialSettings(plc), QStringList({"9600", "7", "EVEN", "1"}));
        QStringList modelPorts;
        plc->modelSerialPorts(modelPorts);
        QCOMPARE(modelPorts, ports);
        QString protocols;
        plc->portProtocols("COM0", protocols);
        QCOMPARE(protocols, QString("H/RS2/MM/MS"));
        if (ports.size() > 1) {
            plc->portProtocols("COM1", protocols);
            QCOMPARE(protocols, QString("H/RS/RS2/MM/MS/PM/PS/NM/NS/CAN"));
        }
        QList<registerOfPLC *> index;
        plc->indexRegisters(index);
        // V and Z are the rows with indexReg set to 1 in the tables above.
        QCOMPARE(index.size(), 2);
        QCOMPARE(index.at(0)->name(), QString("V"));
        QCOMPARE(index.at(1)->name(), QString("Z"));
        // P labels: the label device bounds the usable pointer numbers.
        QCOMPARE(plc->findRegister("P", 16)->last(), qint64(4095));
    }

    void registerSheets()
    {
        QCOMPARE(actualRows(select("RZ30")), expectedRows(kGroupA));
        QCOMPARE(actualRows(select("QV35-16")), expectedRows(kGroupA));
        QCOMPARE(actualRows(select("RZ50", "60")), expectedRows(kRZ50));

        // RZ52: SM and SD 0..1023.
        QStringList rz52 = expectedRows(kRZ50);
        // Rows 4 and 14 are the first SM and SD rows. The spaces around the pattern keep the match
        // to whole numbers. Should the pattern no longer fit the text, the expected row would keep
        // 1359 and the comparison would fail, so a missed replacement cannot go unnoticed.
        rz52[4] = rz52[4].replace(" 1360 0 1359 ", " 1024 0 1023 ");
        rz52[14] = rz52[14].replace(" 1360 0 1359 ", " 1024 0 1023 ");
        QCOMPARE(actualRows(select("RZ52")), rz52);

        // RZ60: 1024 inputs and outputs, 4096 system devices, B and W at the end.
        specificPLC *rz60 = select("RZ60");
        // findRegisterAt() looks for the row that holds the number, so 1023 is found only when the
        // X row reaches that far; in kRZ50 it ends at 255. The number is a plain value, 1023,
        // although X is shown in octal.
        QCOMPARE(rz60->findRegisterAt("X", 1023)->pointCount(), qint64(1024));
        QCOMPARE(rz60->findRegisterAt("Y", 1023)->radix(), 8);
        QCOMPARE(rz60->findRegisterAt("SM", 4095)->first(), qint64(0));
        QCOMPARE(rz60->findRegisterAt("SD", 4095)->pointCount(), qint64(4096));
        QCOMPARE(rz60->registers().at(30)->name(), QString("B"));
        QCOMPARE(rz60->registers().at(30)->numberAdd(), 0x300000);
        QCOMPARE(rz60->registers().at(31)->name(), QString("W"));
        QCOMPARE(rz60->registers().at(31)->dataType(), 6);
        QCOMPARE(rz60->registers().at(31)->numberMul(), 2);
    }

    void pointCountVariants()
    {
        // With "32TD" the first SM and SD rows end at 1023 instead of 1359. SD 1024 then falls
        // into the gap before the second SD row, which starts at 8000, and no row holds it.
        specificPLC *plc = select("RZ50", "32TD");
        QCOMPARE(plc->findRegisterAt("SM", 0)->last(), qint64(1023));
        QCOMPARE(plc->findRegisterAt("SM", 0)->pointCount(), qint64(1024));
        QCOMPARE(plc->findRegisterAt("SD", 0)->last(), qint64(1023));
        QVERIFY(!plc->findRegisterAt("SD", 1024));
        // The code tables keep their 0..1359 rows.
        bool smRow = false;
        // The code tables are not shortened along with the registers. For this variant SM 1100 has
        // a row in the table but no register, so a hit in the code table does not prove that the
        // model has the device.
        for (const MachineCodeEntry &e : plc->machineCodeGenerator()->machineCodes())
            smRow = smRow || (e.device == "SM" && e.min == 0 && e.max == 1359);
        QVERIFY(smRow);
        for (const char *points : {"60", "60TD", ""}) {
            plc = select("RZ50", points);
            QCOMPARE(plc->findRegisterAt("SM", 0)->last(), qint64(1359));
        }
    }

    void codeTables()
    {
        specificPLC *plc = select("RZ30");
        const machineCode *mc = plc->machineCodeGenerator();
        // 32 device rows of 17 mnemonics in group A.
        QCOMPARE(mc->machineCodes().size(), 32 * 17);
        QCOMPARE(mc->codeTable().size(), 32 * 17);
        const MachineCodeEntry &first = mc->machineCodes().first();
        QCOMPARE(QStringList({first.device, QString::number(first.min), QString::number(first.max),
                              first.mnemonic, first.code}),
                 QStringList({"M", "0", "1535", "OUT", "0xC000"}));
        QStringList devices;
        for (const MachineCodeEntry &e : mc->machineCodes()) {
            // The table has 17 mnemonics for a device row. Picking one of them keeps a device from
            // being listed 17 times.
            if (e.mnemonic == "OUT")
                devices << e.device;
        }
        QVERIFY(devices.contains("XV") && devices.contains("Dxy") && devices.contains("SDxy"));
        for (const InstructionTypeEntry &e : mc->codeTable()) {
            if (e.device == "X" && e.mnemonic == "LDP") {
                // 377 octal is 255, the end of the X row in kGroupA. The table keeps the digits as
                // the plain int 377, so a number has to be brought into the same form before it is
                // compared with this column.
                QCOMPARE(e.max, 377); // octal digits as written
                QCOMPARE(e.kind, int(Double_Word_Ins));
            }
            if (e.device == "D" && e.mnemonic == "RST")
                QCOMPARE(e.kind, int(Far_Word_Ins));
            if (e.device == "TV" && e.mnemonic == "OUT")
                QCOMPARE(e.kind, int(Application_Ins));
            QVERIFY(e.kind >= 0 && e.kind <= 4);
        }
        QCOMPARE(mc->doubleWordOffsets().size(), 10);
        QCOMPARE(mc->doubleWordOffsets().at(1).offset, 0xA000);
        QCOMPARE(mc->doubleWordOffsets().at(5).max, 377);
        QCOMPARE(mc->applicationTypes().size(), 81);
        // Records that the row was met at all. Without the flag, a table that had lost its "ASCII
        // Char" row would pass, because the check inside the loop would never run. y256 does the
        // same further down.
        bool ascii = false;
        for (const ApplicationEntry &e : mc->applicationTypes()) {
            QCOMPARE(e.typeFlag3, 0x8000);
            QCOMPARE(e.typeFlag4, 0x8000);
            if (e.device == "ASCII Char") {
                ascii = true;
                QCOMPARE(e.typeFlag1, 0x8A00);
            }
            if (e.device == "DV" && e.min == 0)
                QCOMPARE(e.typeFlag1, 0x9600);
            if (e.device == "E")
                QCOMPARE(e.typeFlag2, 0x9000);
            if (e.device == "T" && !e.isBit) {
                QVERIFY(!e.rangeDependent);
                QCOMPARE(e.typeFlag1, 0x8600);
                QCOMPARE(e.typeFlag2, 0x8200);
            }
        }
        QVERIFY(ascii);

        // This destroys the RZ30 object, so mc and the entries taken from it must not be used from
        // here on.
        plc = select("RZ50", "60");
        const machineCode *rz50 = plc->machineCodeGenerator();
        QCOMPARE(rz50->machineCodes().size(), 33 * 17);
        QCOMPARE(rz50->codeTable().size(), 33 * 17);
        QCOMPARE(rz50->doubleWordOffsets().size(), 13);
        QCOMPARE(rz50->applicationTypes().size(), 83);
        for (const MachineCodeEntry &e : rz50->machineCodes())
            QVERIFY(e.device != "Dxy" && e.device != "SDxy");
        bool y256 = false;
        for (const MachineCodeEntry &e : rz50->machineCodes()) {
            if (e.device == "Y" && e.min == 256 && e.mnemonic == "PLS") {
                y256 = true;
                // The entry exists but its code is an empty text, so finding a row does not mean
                // that there is a code to use.
                QVERIFY(e.code.isEmpty());
            }
            if (e.device == "TV" && e.mnemonic == "RST")
                QCOMPARE(e.code, QString("0x0204"));
        }
        QVERIFY(y256);
        for (const DoubleWordEntry &e : rz50->doubleWordOffsets()) {
            if (e.device == "X" && e.min == 400) {
                // Octal digits again: 400 is 256 and 2377 is 1279, so the row covers 1024 inputs.
                QCOMPARE(e.max, 2377);
                QCOMPARE(e.offset, 0);
            }
        }
    }

    // The kind lookup every element's step count asks answers as the first row of the
    // table that holds the mnemonic, the device and the number, on each row's edges and
    // past them, and after the model object switched from another model.
    void instructionKindsMatchTheTable_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("switchedFrom");
        QTest::newRow("RZ30") << "RZ30" << QString() << QString();
        QTest::newRow("QV30") << "QV30-60" << QString() << QString();
        QTest::newRow("RZ50") << "RZ50"
                              << "60" << QString();
        QTest::newRow("RZ30 after RZ60") << "RZ30" << QString() << "RZ60";
        QTest::newRow("RZ60 after RZ30") << "RZ60" << QString() << "RZ30";
    }
    void instructionKindsMatchTheTable()
    {
        QFETCH(QString, model);
        QFETCH(QString, points);
        QFETCH(QString, switchedFrom);
        // With switchedFrom set, the same model object is kept and gets the new model after the
        // project has it, so a lookup still holding rows of the former model would give wrong
        // answers below. Without it the model is selected afresh, a second time when a point count
        // is given.
        specificPLC *plc = select(switchedFrom.isEmpty() ? model : switchedFrom);
        if (!switchedFrom.isEmpty()) {
            project::instance()->setPLCModel(model, points);
            plc->setModel(project::instance()->plcType(), project::instance()->plcUID());
        } else if (!points.isEmpty()) {
            plc = select(model, points);
        }
        const InstructionTypeTable &table = plc->instructionTypeTable();
        QVERIFY(!table.isEmpty());
        // The plain search that gives the expected answer. The first matching row wins, so where
        // ranges overlap the order of the table decides, and the lookup has to decide the same
        // way. The kinds run from 0 to 4, which leaves -1 free for no match.
        const auto scan = [&table](const QString &mnemonic, const QString &device, qint64 n) {
            for (const InstructionTypeEntry &e : table)
                if (e.mnemonic == mnemonic && e.device == device && e.min <= n && n <= e.max)
                    return e.kind;
            return -1;
        };
        int probes = 0, found = 0;
        for (const InstructionTypeEntry &e : table) {
            // A row from 0 to 1535 is asked for -1, 0, 767, 1535 and 1536. qint64 keeps the sum
            // and the steps past the edges from overflowing an int. A number past one row may
            // belong to another, so the answer is compared with scan() and not taken to be a miss.
            for (const qint64 n : {qint64(e.min) - 1, qint64(e.min), (qint64(e.min) + e.max) / 2,
                                   qint64(e.max), qint64(e.max) + 1}) {
                int kind = -1;
                const bool hit = plc->instructionKindOf(e.mnemonic, e.device, n, kind);
                const int expected = scan(e.mnemonic, e.device, n);
                QVERIFY2(hit == (expected >= 0) && (!hit || kind == expected),
                         qPrintable(QStringLiteral("%1 %2%3").arg(e.mnemonic, e.device).arg(n)));
                ++probes;
                found += hit ? 1 : 0;
            }
        }
        int kind = -1;
        // One part of the question is unknown at a time, first the device, then the mnemonic, so
        // the lookup cannot ignore either of them.
        QVERIFY(!plc->instructionKindOf(table.first().mnemonic, QStringLiteral("Q"), 0, kind));
        QVERIFY(!plc->instructionKindOf(QStringLiteral("NOSUCH"), table.first().device,
                                        table.first().min, kind));
        // Every row holds its own edges.
        QVERIFY(found >= table.size() * 3);
        // The lower edge, the middle and the upper edge hit in their own row, hence three per row
        // above. Some probes also have to miss, or a lookup that says yes to everything would pass
        // that count.
        QVERIFY(probes > found);
    }

    void switchingLeavesNothingBehind()
    {
        // RZ60 comes first because it has devices that RZ30 lacks, B and FB. The model object is
        // then kept and switched, not created again, so rows left over from RZ60 would be found.
        specificPLC *plc = select("RZ60");
        QVERIFY(plc->findRegister("B", 1));
        project::instance()->setPLCModel("RZ30", "");
        plc->setModel("RZ30", "RZ series/RZ30");
        QVERIFY(!plc->findRegister("B", 1));
        QVERIFY(!plc->findRegister("FB", 16));
        QCOMPARE(actualRows(plc), expectedRows(kGroupA));
        QCOMPARE(plc->machineCodeGenerator()->applicationTypes().size(), 81);
    }

    // The system parameters a project starts with carry the model's largest program
    // capacity (the capacity a download is checked against) and its latch ranges.
    void defaultSystemParameters_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("capacity");
        QTest::newRow("RZ10") << "RZ10" << 32000;
        QTest::newRow("RZ30") << "RZ30" << 64000;
        QTest::newRow("RZ50") << "RZ50" << 1024000;
        QTest::newRow("RZ60") << "RZ60" << 4096000;
    }
    void defaultSystemParameters()
    {
        QFETCH(QString, model);
        QFETCH(int, capacity);
        const SystemParameter p = select(model)->defaultSystemParameter();
        QCOMPARE(p.capacity, capacity);
        QCOMPARE(p.chunkCount, 0);
        // Without comment blocks the whole capacity is left for program steps.
        // controllerParameterList has a case with blocks, where the steps are fewer.
        QCOMPARE(p.programSteps, capacity);
        QStringList latch;
        for (int block = 0; block < 5; ++block)
            latch << QStringLiteral("%1 %2-%3")
                         .arg(p.latchRanges[block].areaName)
                         .arg(p.latchRanges[block].latchStart)
                         .arg(p.latchRanges[block].latchEnd);
        // The five blocks come in the order M, S, C, C, D, with the latch start and end of those
        // register rows. The ten latch values in a controller's parameter list follow the same
        // order.
        QCOMPARE(latch,
                 (QStringList{"M 500-1023", "S 500-999", "C 100-199", "C 220-255", "D 200-511"}));
        // Blanks, not an empty text, mean that no RUN input is set. A RUN input code of 0 in a
        // controller's list gives the same blanks.
        QCOMPARE(p.runInput, QString("      "));
    }

    // The parameter list an upload reads (capacity, ten latch values, comment blocks, RUN
    // input code, further words) is taken into the record, and Verify compares with it.
    void controllerParameterList_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("runInput");
        // In the finished list the capacity is item 0, these pairs are items 1 to 10, the comment
        // blocks item 11 and the RUN input code item 12; the tail starts at 13.
        const QStringList latch{"500", "1023", "500", "999", "100",
                                "199", "220",  "255", "200", "511"};
        const QStringList tail{"0000", "0000", "0000", "0000"};
        // Two comment blocks take 500 steps each from the capacity: 16000 - 2 * 500 = 15000. The
        // RUN input code 136 is shown as X010.
        QTest::newRow("RZ30 16000, two blocks, X010")
            << "RZ30" << QStringList{"16000"} + latch + QStringList{"2", "136"} + tail << 16000
            << 15000 << "X010";
        // For RZ60 the reported 128000 is not taken literally: the record ends up with 4096000,
        // the largest capacity of the model, and with no blocks the steps are the same.
        QTest::newRow("RZ60 reports 128000")
            << "RZ60" << QStringList{"128000"} + latch + QStringList{"0", "0"} + tail << 4096000
            << 4096000 << "      ";
    }
    void controllerParameterList()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, list);
        QFETCH(int, capacity);
        QFETCH(int, steps);
        QFETCH(QString, runInput);
        specificPLC *plc = select(model);
        // A known starting point, so that a value below comes either from the list or from the
        // defaults and not from what the object held before.
        plc->setSystemParameter(plc->defaultSystemParameter());
        plc->takeSystemParameterList(list);
        SystemParameter p;
        plc->getSystemParameter(p);
        QCOMPARE(p.capacity, capacity);
        QCOMPARE(p.programSteps, steps);
        QCOMPARE(p.runInput, runInput);
        // A list just taken has to match. For RZ60 this means that the comparison must treat
        // 128000 as 4096000 in the same way as the taking does; a plain comparison of the numbers
        // would report a difference.
        QVERIFY(plc->systemParameterMatches(list));
        QStringList changed = list;
        changed[3] = QStringLiteral("600"); // S latch start
        QVERIFY(!plc->systemParameterMatches(changed));
        // Eleven items end before the comment blocks and the RUN input code. A list that is too
        // short counts as a mismatch, even though the items it has agree.
        QVERIFY(!plc->systemParameterMatches(list.mid(0, 11)));
    }

    // The defaults match what a controller reports after a download of those defaults.
    void defaultsMatchTheirDownload()
    {
        specificPLC *plc = select("RZ30");
        plc->setSystemParameter(plc->defaultSystemParameter());
        // Thirteen items, without the further words of the longer lists above, are enough for a
        // match. The last two are no comment blocks and the RUN input code 0, which agrees with
        // the blanks in the defaults.
        const QStringList read{"64000", "500", "1023", "500", "999", "100", "199",
                               "220",   "255", "200",  "511", "0",   "0"};
        QVERIFY(plc->systemParameterMatches(read));
        QStringList smaller = read;
        smaller[0] = QStringLiteral("32000");
        QVERIFY(!plc->systemParameterMatches(smaller));
    }
};
TV_TEST_CLASS(TestShippedConfig)

#include "tst_shippedconfig.moc"
