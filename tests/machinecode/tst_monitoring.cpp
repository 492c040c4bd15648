// Element monitoring against a fake device memory standing in for the simulator.
#include "instructionbaseclass.h"
#include "insmodule.h"
#include "mctestutil.h"
#include "testregistry.h"
#include "testtiming.h"

#include <vl408/vl408variable.h>

#include <QHash>
#include <QTimer>
#include <cstring>

namespace {

// Device values by area and number ("M0", "CV5"); bit areas pack count points.
struct FakeMemory
{
    // A key that was not set reads as 0, so a test names only the devices it cares about.
    QHash<QString, qint64> values;

    // The reader captures this, so it must not outlive the object: the destructor takes it out,
    // and a copy would not be the one that is read. A second FakeMemory would replace the reader
    // of the first.
    FakeMemory()
    {
        instructionBaseClass::setSimulatorDeviceReader(
            [this](const QString &area, int number, int count, void *buffer) {
                static const QStringList bitAreas{"X", "Y", "M", "SM", "S", "CO", "TO"};
                quint32 v = 0;
                if (bitAreas.contains(area)) {
                    // Device number + i goes to bit i, so M100 with count 8 packs M100 to M107
                    // into bits 0 to 7. The cap at 32 keeps the shift within the width of v.
                    for (int i = 0; i < count && i < 32; ++i)
                        v |= quint32(values.value(area + QString::number(number + i)) & 1) << i;
                } else {
                    // Word areas ignore count: a 32-bit value is kept whole under its first
                    // register, not split over two keys.
                    v = quint32(values.value(area + QString::number(number)));
                }
                // Four bytes are written whatever count is, so the buffer needs room for them.
                std::memcpy(buffer, &v, 4);
                return true;
            });
    }
    ~FakeMemory() { instructionBaseClass::setSimulatorDeviceReader({}); }
};

// Owns one instruction element made from a text line and gives it back to insModule at the end of
// the scope; a copy would give it back twice.
struct Element
{
    explicit Element(const QString &line)
    {
        QStringList tokens = line.split(' ');
        insModule *ins = insModule::instance();
        e = ins->createElement(ins->definitionByName(tokens.takeFirst()), tokens);
        if (e)
            e->resetMonitor();
    }
    ~Element() { insModule::instance()->deleteElement(e); }
    QStringList shown() const
    {
        QStringList out;
        e->getMonitorValues(out);
        return out;
    }
    instructionBaseClass *e = nullptr;
};

// An indexed D100Z0 gives "D100/1 Z0/1". Without an index the index name is empty, its number -1
// and its size 0, as in "D0/1 -1/0".
QString variableText(const VARIABLE &v)
{
    return QStringLiteral("%1%2/%3 %4%5/%6")
        .arg(v.name)
        .arg(v.number)
        .arg(int(v.count))
        .arg(v.indexName)
        .arg(v.indexNumber)
        .arg(int(v.indexSize));
}

} // namespace

class MonitoringTest : public QObject
{
    Q_OBJECT
    mctest::ShippedModel m_model{"RZ30"};
    tvtest::FakeGlobalState m_state; // not monitoring online: values come from the simulator

private slots:
    void initTestCase() { QVERIFY(m_model.loaded); }

    // The result of updateMonitor() tells whether there is something new to show: true on the
    // first pass although the value is 0, false while M0 stays the same, true once it changes.
    void contactFollowsItsDevice()
    {
        FakeMemory memory;
        Element c("LD M0");
        QVERIFY(c.e);
        QVERIFY(c.e->updateMonitor());
        QCOMPARE(c.shown(), QStringList{"0"});
        QVERIFY(!c.e->updateMonitor());
        memory.values["M0"] = 1;
        QVERIFY(c.e->updateMonitor());
        QCOMPARE(c.shown(), QStringList{"1"});
    }

    void onlineValuesComeFromTheLinkNotTheSimulator()
    {
        FakeMemory memory;
        memory.values["M0"] = 1;
        Element c("LD M0");
        m_state.monitoring = true; // the link has no protocol library here: nothing is read
        c.e->updateMonitor();
        // Put back before comparing: a failing QCOMPARE leaves the function, and m_state is shared
        // by the tests of the class.
        m_state.monitoring = false;
        QCOMPARE(c.shown(), QStringList{"0"});
        c.e->updateMonitor();
        QCOMPARE(c.shown(), QStringList{"1"});
    }

    // Stopping the timer and calling onTimtOut() by hand ends the pulse at once, without waiting
    // out the 200 ms. The fall of X0 must start no new pulse.
    void risingEdgeLightsForThePulse()
    {
        FakeMemory memory;
        Element c("LDP X0");
        QTimer *timer = c.e->pulseTimer();
        QVERIFY(timer);
        c.e->updateMonitor(); // the first update only records the value
        QVERIFY(!timer->isActive());
        memory.values["X0"] = 1;
        QVERIFY(c.e->updateMonitor());
        QCOMPARE(c.shown(), QStringList{"1"});
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 200);
        c.e->updateMonitor();
        QCOMPARE(c.shown(), QStringList{"1"}); // still within the pulse
        timer->stop();
        c.e->onTimtOut(); // the pulse has run out
        c.e->updateMonitor();
        QCOMPARE(c.shown(), QStringList{"0"}); // although X0 stays 1
        memory.values["X0"] = 0;
        c.e->updateMonitor();
        QCOMPARE(c.shown(), QStringList{"0"});
        QVERIFY(!timer->isActive());
    }

    // LDF shows the reverse of its pulse: 0 while the timer runs, 1 afterwards. X0 has to be 1
    // before the first update, which only records it; otherwise there is no fall to detect.
    void fallingEdgeLightsForThePulse()
    {
        FakeMemory memory;
        memory.values["X0"] = 1;
        Element c("LDF X0");
        c.e->updateMonitor();
        memory.values["X0"] = 0;
        c.e->updateMonitor();
        QCOMPARE(c.shown(), QStringList{"0"});
        QVERIFY(c.e->pulseTimer()->isActive());
        c.e->pulseTimer()->stop();
        c.e->onTimtOut();
        c.e->updateMonitor();
        QCOMPARE(c.shown(), QStringList{"1"});
    }

    // updateMonitorState() follows the same edge and pulse steps, but its result is read from
    // energised.
    void edgeStateInCodeAreas()
    {
        FakeMemory memory;
        Element c("LDP X1");
        c.e->updateMonitorState();
        memory.values["X1"] = 1;
        c.e->updateMonitorState();
        QVERIFY(c.e->energised);
        c.e->pulseTimer()->stop();
        c.e->onTimtOut();
        c.e->updateMonitorState();
        QVERIFY(!c.e->energised);
    }

    void pulseLengthCanBeShortened()
    {
        FakeMemory memory;
        // The interval is shared by the elements, so it is set back to 200 below, the value
        // risingEdgeLightsForThePulse() expects.
        instructionBaseClass::setEdgePulseInterval(1);
        Element c("LDP X2");
        c.e->updateMonitor();
        memory.values["X2"] = 1;
        c.e->updateMonitor();
        QCOMPARE(c.e->pulseTimer()->interval(), 1);
        TV_TRY_VERIFY(c.e->pulseExpired());
        instructionBaseClass::setEdgePulseInterval(200);
        c.e->updateMonitor();
        QCOMPARE(c.shown(), QStringList{"0"});
    }

    // After updateMonitor() the coil shows output and current value together, "1#10"; after
    // updateMonitorState() the output is in energised and only the value "10" is shown.
    void counterCoil()
    {
        FakeMemory memory;
        memory.values["CO0"] = 1;
        memory.values["CV0"] = 10;
        Element coil("OUT C0 K10");
        coil.e->updateMonitor();
        QCOMPARE(coil.shown(), QStringList({"1#10", "10"}));
        coil.e->resetMonitor();
        coil.e->updateMonitorState();
        QVERIFY(coil.e->energised);
        QCOMPARE(coil.shown().first(), QString("10"));
    }

    // 100000 does not fit 16 bits; cut to one word it would read 100000 - 65536 = 34464.
    void bigCounterPresetIsNotCut()
    {
        FakeMemory memory;
        Element coil("OUT C200 K100000");
        coil.e->updateMonitor();
        QCOMPARE(coil.shown().value(1), QString("100000"));
    }

    // Z0 = 5 turns D100 into D105, so 42 must appear and not the 8 of D100. That 8 is binary 1000,
    // which makes D100.3 read 1.
    void indexedAndBitOperands()
    {
        FakeMemory memory;
        memory.values["Z0"] = 5;
        memory.values["D105"] = 42;
        memory.values["D100"] = 8;
        Element move("MOV D100Z0 D0");
        move.e->updateMonitor();
        QCOMPARE(move.shown().first(), QString("42"));
        Element bit("LD D100.3");
        bit.e->updateMonitor();
        QCOMPARE(bit.shown(), QStringList{"1"});
    }

    // An index register is listed twice, with its operand and by itself. K2M100 is two groups of
    // four bits, hence 8 points, and the preset of C200 takes two registers.
    void polledVariables_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("variables");
        QTest::newRow("indexed word")
            << "MOV D100Z0 D0" << QStringList({"D100/1 Z0/1", "Z0/1 -1/0", "D0/1 -1/0"});
        QTest::newRow("constants are not read") << "MOV K5 D0" << QStringList({"D0/1 -1/0"});
        QTest::newRow("32-bit counter preset")
            << "OUT C200 D10" << QStringList({"C200/1 -1/0", "D10/2 -1/0"});
        QTest::newRow("bit group") << "MOV K2M100 D0" << QStringList({"M100/8 -1/0", "D0/1 -1/0"});
    }
    void polledVariables()
    {
        QFETCH(QString, line);
        Element e(line);
        QList<VARIABLE> list;
        e.e->getMonitorList(list);
        QStringList texts;
        for (const VARIABLE &v : qAsConst(list))
            texts << variableText(v);
        QTEST(texts, "variables");
    }

    // The index counts as a device of its own, so two operands give three devices but two texts.
    // Position 5 is past the last operand and adds nothing. clear() drops only the pointers; it
    // deletes no DeviceAddr.
    void deviceLists()
    {
        Element e("MOV D100Z0 D0");
        QList<DeviceAddr *> devices;
        e.e->getMonitorDevices(devices);
        QCOMPARE(devices.size(), 3);
        QCOMPARE(devices.at(1)->name, QString("Z"));
        devices.clear();
        QStringList texts;
        e.e->getMonitorDevicesAndTexts(devices, texts);
        QCOMPARE(texts, QStringList({"D100Z0", "D0"}));
        devices.clear();
        e.e->getOperandDevicesAt(devices, 5);
        QVERIFY(devices.isEmpty());
    }
};

TV_TEST_CLASS(MonitoringTest)
#include "tst_monitoring.moc"
