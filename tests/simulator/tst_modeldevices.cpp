// Every model's own device rows computed by the simulator: the same programs run on
// RZ10 to RZ60 and the QV controllers. A program either computes the values its row
// gives, or the model's operand check refuses it (a model without the device).
#include "insmodule.h"
#include "plc.h"
#include "simdevicememory.h"
#include "siminterpreter.h"
#include "simlinecase.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

namespace {

const char *const kAllModels[] = {"RZ10", "RZ12", "RZ15", "RZ20", "RZ30", "RZ50",
                                  "RZ52", "RZ60", "QV20", "QV30", "QV35"};

struct ProgramRow
{
    const char *name;
    const char *program; // lines separated by ';'
    const char *before;
    const char *after;
    const char *models; // the models whose rows hold every device, "*" for all
    bool checked;       // the lines go through the operand check first
};

// What the operand check says of the lines: empty when all pass, else the first refusal.
QString checkLines(const QStringList &lines)
{
    for (const QString &line : lines) {
        QString l = line;
        int code = 21, pos = -1;
        if (!insModule::instance()->checkInstructionText(l, &code, &pos))
            return QStringLiteral("%1: code %2 at %3").arg(line).arg(code).arg(pos);
    }
    return QString();
}

} // namespace

class TestSimModelDevices : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { releaseCatalogueModel(); }

    void programs_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("holds");
        QTest::addColumn<bool>("checked");
        static const ProgramRow rows[] = {
            // Compiled structured text puts its temporaries in W and B (unchecked lines):
            // on RZ60 they are rows of the model, elsewhere the work areas beside them.
            {"st-temporaries",
             "LD SM8000;OUT B7;LD B7;OUT Y1;MOV K1234 W40;ADD W40 K1 W41;MOV W41 D0;"
             "DMOV K70000 W50;DMOV W50 D10;LD B8;OUT Y2",
             "Y2=1", "B7:b=1 Y1=1 W40=1234 W41=1235 D0=1235 D10:d=70000 Y2=0", "*", false},
            // The low special relays and registers are areas of their own.
            {"sm-low-not-m", "LD SM8000;SET M100;LD SM100;OUT Y2", "Y2=1", "M100=1 SM100=0 Y2=0",
             "RZ50 RZ52 RZ60", true},
            {"sm-low-drives", "LD SM8000;SET SM100;LD SM100;OUT Y2;LD M100;OUT Y3", "Y3=1",
             "M100=0 SM100=1 Y2=1 Y3=0", "RZ50 RZ52 RZ60", true},
            {"sd-low-not-d", "LD SM8000;MOV K1234 D100;MOV K77 SD1000", "D1000=5",
             "D100=1234 SD100=0 SD1000=77 D1000=5", "RZ50 RZ52 RZ60", true},
            {"sd-low-reads", "LD SM8000;MOV SD200 D0", "SD200=-9 D200=4", "D0=-9 D200=4",
             "RZ50 RZ52 RZ60", true},
            {"zrst-sm-low", "LD SM8000;ZRST SM0 SM10", "M5=1 SM5=1 SM11=1", "M5=1 SM5=0 SM11=1",
             "RZ50 RZ52 RZ60", true},
            // The top of each model's own low rows.
            {"sm-low-top-1023", "LD SM8000;SET SM1023;MOV K9 SD1023", "",
             "SM1023=1 SD1023=9 M1023=0 D1023=0", "RZ50 RZ52 RZ60", true},
            {"sm-low-top-1359", "LD SM8000;SET SM1359;MOV K9 SD1359", "",
             "SM1359=1 SD1359=9 M1359=0 D1359=0", "RZ50 RZ60", true},
            {"sm-low-top-4095", "LD SM8000;SET SM4095;MOV K9 SD4095", "",
             "SM4095=1 SD4095=9 M4095=0 D4095=0", "RZ60", true},
            // Bits of data words: read, set and reset one bit, the others kept.
            {"word-bits",
             "LD D100.5;OUT Y3;LD D100.1;OUT Y4;LD SM8000;SET D100.3;RST D100.0;"
             "OUT D101.F",
             "D100=33 D101=1 Y4=1", "Y3=1 Y4=0 D100=40 D101:h=H8001", "*", false},
            {"sd-word-bit", "LD SD8005.2;OUT Y5;LD SM8000;SET SD8010.A", "SD8005=4",
             "Y5=1 SD8010:h=H0400", "*", false},
            {"word-bit-alt", "LD SM8000;ALT D100.5;LDP SM8000;SET D100.2", "D100=1", "D100=37", "*",
             true},
            // X and Y to the end of the model's rows (octal).
            {"xy-377", "LD X377;OUT Y377;LD X376;OUT Y376", "X377=1 Y376=1", "Y377=1 Y376=0", "*",
             true},
            {"xy-1777", "LD X1777;OUT Y1777;LD X400;OUT Y400;LD X1000;SET Y1000", "X1777=1 Y400=1",
             "Y1777=1 Y400=0 Y1000=0", "RZ60", true},
            // The function-block locals of the RZ50 family.
            {"fb-locals", "LD SM8000;MOV K5 L3;ADD L3 K2 D0", "", "L3=5 D0=7", "RZ50 RZ52 RZ60",
             false},
        };
        for (const char *model : kAllModels) {
            for (const ProgramRow &r : rows) {
                const QStringList holders =
                    QString::fromLatin1(r.models).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                const bool holds =
                    holders.contains(QLatin1String("*")) || holders.contains(QLatin1String(model));
                if (!holds && !r.checked)
                    continue; // nothing to ask the check of: the model has no such rows
                QTest::addRow("%s %s", r.name, model)
                    << QString::fromLatin1(model) << QString::fromLatin1(r.program)
                    << QString::fromLatin1(r.before) << QString::fromLatin1(r.after) << holds
                    << r.checked;
            }
        }
    }
    void programs()
    {
        QFETCH(QString, model);
        QFETCH(QString, program);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, holds);
        QFETCH(bool, checked);
        useCatalogueModel(model);
        const QStringList lines = program.split(QLatin1Char(';'));
        if (checked) {
            const QString refusal = checkLines(lines);
            if (!holds) {
                // The model has no such device: its check refuses the program and says where.
                QVERIFY2(!refusal.isEmpty(), "the check accepts devices the model lacks");
                return;
            }
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        }
        applyDevices(before);
        setBits(QStringLiteral("SM"), 8000, 1);
        checkProgramStructure(lines);
        QVERIFY(executeProgram(lines, 0, QStringLiteral("MAIN")));
        QCOMPARE(simtest::readDevices(after), canonicalDevices(after));
        QCOMPARE(errorState(), kNoError);
    }

    // The areas follow the model's rows: X and Y to 1777 on RZ60 and 377 elsewhere, the
    // low special relays and registers as long as the model's rows.
    void areasFollowTheRows_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("xy");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("locals");
        QTest::newRow("RZ30") << "RZ30" << 256 << 0 << 0;
        QTest::newRow("QV35") << "QV35" << 256 << 0 << 0;
        QTest::newRow("RZ50") << "RZ50" << 256 << 1360 << 65536;
        QTest::newRow("RZ52") << "RZ52" << 256 << 1024 << 65536;
        QTest::newRow("RZ60") << "RZ60" << 1024 << 4096 << 65536;
    }
    void areasFollowTheRows()
    {
        QFETCH(QString, model);
        QFETCH(int, xy);
        QFETCH(int, low);
        QFETCH(int, locals);
        useCatalogueModel(model);
        unsigned char b[4] = {1, 0, 0, 0};
        for (const char *letter : {"X", "Y", "SM", "SD", "L"}) {
            const QString l = QString::fromLatin1(letter);
            const int end = l == "X" || l == "Y" ? xy : l == "L" ? locals : low;
            if (end > 0) {
                QVERIFY2(simulatorWriteDevice(l, end - 1, 1, b), letter);
                QVERIFY2(simulatorReadDevice(l, end - 1, 1, b), letter);
                QCOMPARE(int(b[0]), 1);
                QCOMPARE(errorState(), kNoError);
            }
            // One past the end is out of range: operation error 6706.
            QVERIFY2(!simulatorReadDevice(l, end, 1, b), letter);
            QCOMPARE(errorState(), k6706);
            resetSimulator();
        }
    }

    // The same controller model object loading another model's table (RZ50 to RZ52, the
    // same number of rows) takes that model's extents.
    void areasFollowAReload()
    {
        ModelScope scope(QStringLiteral("RZ50"));
        unsigned char b[4] = {1, 0, 0, 0};
        QVERIFY(simulatorWriteDevice(QStringLiteral("SM"), 1359, 1, b));
        scope.plc()->setModel(QStringLiteral("RZ52"), QString());
        QVERIFY(!simulatorReadDevice(QStringLiteral("SM"), 1359, 1, b));
        QCOMPARE(errorState(), k6706);
        resetSimulator();
        QVERIFY(simulatorReadDevice(QStringLiteral("SM"), 1023, 1, b));
        QCOMPARE(errorState(), kNoError);
    }
};

TV_TEST_CLASS(TestSimModelDevices)
#include "tst_modeldevices.moc"
