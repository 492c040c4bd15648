// The address pass over the network tree and the naming of module instances.
#include "ecatnetworkops.h"
#include "testregistry.h"

#include <QTest>
#include <QTreeWidget>

using namespace tv::ecat;

namespace {

// Builds a PDO whose entry 0 is blank, because the real entries are counted from 1 throughout
// these tests. The sizes {16, 32} therefore give three entries, with 16 at index 1 and 32 at index
// 2. Bit lengths are stored as text, as EsiEntry holds them.
template <typename Pdo>
Pdo pdo(const QString &name, const QList<int> &bitLens)
{
    Pdo p;
    p.name = name;
    p.entries << EsiEntry();
    for (int len : bitLens) {
        EsiEntry e;
        e.bitLen = QString::number(len);
        p.entries << e;
    }
    return p;
}

// A slave whose device has one TxPdo and one RxPdo of the given entry sizes.
EtherCATInfo slave(const QString &pdoName, const QList<int> &in, const QList<int> &out,
                   int slaveType = 2)
{
    // Devices and both PDO lists also begin with a blank element, so the usable device is
    // devices.at(1) and its first PDO is at(1).
    EtherCATInfo s;
    s.slaveType = slaveType;
    EsiDevice d;
    d.txPdos << EsiTxPdo();
    d.rxPdos << EsiRxPdo();
    // An empty size list adds no PDO, only the blank one stays. Reading txPdos.at(1) or
    // rxPdos.at(1) is valid only for a direction that was given sizes.
    if (!in.isEmpty())
        d.txPdos << pdo<EsiTxPdo>(pdoName + QStringLiteral(" in"), in);
    if (!out.isEmpty())
        d.rxPdos << pdo<EsiRxPdo>(pdoName + QStringLiteral(" out"), out);
    s.devices << EsiDevice() << d;
    return s;
}

// Makes both definitions and instances. In the tests a definition has the same name and type
// ("DI16", "DI16"), while an instance carries a number in its name ("DI16_0", "DI16"). Only inputs
// are filled; the output list holds just its blank element.
EsiModule module(const QString &name, const QString &type, const QString &pdoName,
                 const QList<int> &in)
{
    EsiModule m;
    m.name = name;
    m.type = type;
    m.txPdos << EsiTxPdo() << pdo<EsiTxPdo>(pdoName, in);
    m.rxPdos << EsiRxPdo();
    return m;
}

// Starts at 1 to skip the blank entry, so a PDO with no real entries yields an empty list.
QStringList addresses(const QList<EsiEntry> &entries)
{
    QStringList out;
    for (int e = 1; e < entries.size(); ++e)
        out << entries.at(e).plcAddress;
    return out;
}

// Counts in plain integers and prints them in base 8. With 0400 (256) and a count of 8 the result
// is X400 to X407; a ninth would be X410.
QStringList range(QChar area, int firstOctal, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString(area) + QString::number(firstOctal + i, 8);
    return out;
}

// The tree and the slave list are kept in step: child i of master belongs to slaves.at(i). The
// member tree has to stay declared before master, because members are initialised in that order
// and master is created inside the tree, which then owns it.
struct Network
{
    QTreeWidget tree;
    QTreeWidgetItem *master = new QTreeWidgetItem(&tree, QStringList{"Master Device", ""});
    QList<EtherCATInfo> slaves;

    QTreeWidgetItem *add(const EtherCATInfo &s, const QString &device)
    {
        // The address the dialog gives a slave it adds.
        slaves << s;
        // The slave just appended is left out of the search, otherwise the address it arrived with
        // would count as in use. The first slave gets 0, the next 1.
        slaves.last().stationAddress = nextStationAddress(slaves.mid(0, slaves.size() - 1));
        // The texts "9" and 99 match no position or address in these tests, so correct texts found
        // later can only come from assignAddresses.
        return new QTreeWidgetItem(master, QStringList{"9", slaveNodeText(99, device)});
    }
};

const QList<int> Eight = {1, 1, 1, 1, 1, 1, 1, 1};

} // namespace

class TestNetworkOps : public QObject
{
    Q_OBJECT
private slots:
    // Each slave uses 8 bits per direction, but the next one starts 32 further on: 0400 is 256,
    // plus 32 is 288, which is 0440. Inputs (X) and outputs (Y) run through the same numbers side
    // by side.
    void digitalSlavesTakeBitsAndMoveBy32()
    {
        Network n;
        n.add(slave("Digital", Eight, Eight), "DIO-8");
        n.add(slave("Digital", Eight, Eight), "DIO-8");
        assignAddresses(n.master, n.slaves);
        const EsiDevice &first = n.slaves.at(0).devices.at(1);
        QCOMPARE(addresses(first.txPdos.at(1).entries), range('X', 0400, 8));
        QCOMPARE(addresses(first.rxPdos.at(1).entries), range('Y', 0400, 8));
        // The PDO itself takes the address of its first entry.
        QCOMPARE(first.txPdos.at(1).plcAddress, QString("X400"));
        const EsiDevice &second = n.slaves.at(1).devices.at(1);
        QCOMPARE(addresses(second.txPdos.at(1).entries), range('X', 0440, 8));
        QCOMPARE(addresses(second.rxPdos.at(1).entries), range('Y', 0440, 8));
    }

    // Sizes are rounded up to whole 16-bit words. The first slave fills W0 and, for 32 bits, W1
    // and W2; the second then starts at W8. Its output is at W1008 although the first slave has no
    // outputs, so the output base moves along with the input base.
    void wordSlavesTakeWordsAndMoveBy8()
    {
        Network n;
        n.add(slave("Analog", {16, 32}, {}), "AI-2");
        n.add(slave("Analog", {17, 16}, {16}), "AIO");
        assignAddresses(n.master, n.slaves);
        QCOMPARE(addresses(n.slaves.at(0).devices.at(1).txPdos.at(1).entries),
                 QStringList({"W0", "W1"}));
        // The 17-bit entry takes two words.
        QCOMPARE(addresses(n.slaves.at(1).devices.at(1).txPdos.at(1).entries),
                 QStringList({"W8", "W10"}));
        QCOMPARE(addresses(n.slaves.at(1).devices.at(1).rxPdos.at(1).entries),
                 QStringList({"W1008"}));
    }

    // A slave of type 1 is passed over by the address pass: the preset W77 must survive. The slave
    // after it gets W8, one step from W0, as if the drive were not there.
    void drivesKeepAddressesAndDoNotMoveBases()
    {
        Network n;
        EtherCATInfo drive = slave("Drive", {16}, {16}, 1);
        drive.devices[1].txPdos[1].entries[1].plcAddress = QStringLiteral("W77");
        n.add(slave("Analog", {16}, {}), "AI");
        n.add(drive, "SD-100");
        n.add(slave("Analog", {16}, {}), "AI");
        assignAddresses(n.master, n.slaves);
        QCOMPARE(n.slaves.at(1).devices.at(1).txPdos.at(1).entries.at(1).plcAddress,
                 QString("W77"));
        // Station addresses do count the drive: it is the second slave added and so holds 1.
        QCOMPARE(n.slaves.at(1).stationAddress, 1);
        QCOMPARE(addresses(n.slaves.at(2).devices.at(1).txPdos.at(1).entries), QStringList({"W8"}));
    }

    // A slave's address is its own: a move shows the new position and keeps the address
    // the user gave, and the slave it passed keeps its own.
    void slavesKeepTheirAddressesWhenMoved()
    {
        Network n;
        for (const char *name : {"A", "B", "C"})
            n.add(slave("Analog", {16}, {}), name);
        // Adding gave the three slaves 0, 1 and 2; C now holds 41 instead of 2.
        n.slaves[2].stationAddress = 41;
        // Moving the slave at position 2 up one place, as the dialog does.
        n.slaves.swapItemsAt(1, 2);
        // The row has to follow the swap in the list, since the pass pairs rows and slaves by
        // position. takeChild releases the item without deleting it, and insertChild hands it back
        // to the master.
        QTreeWidgetItem *moved = n.master->takeChild(2);
        n.master->insertChild(1, moved);
        assignAddresses(n.master, n.slaves);
        // The number comes from the slave's own address, and the name is recovered from the row's
        // earlier text.
        QCOMPARE(n.master->child(1)->text(1), QString("Slave_41  C"));
        QCOMPARE(n.master->child(1)->text(0), QString("1"));
        QCOMPARE(n.master->child(2)->text(1), QString("Slave_1  B"));
        QCOMPARE(n.slaves.at(1).stationAddress, 41);
        // The text of the node is also stored as the type of the slave's device.
        QCOMPARE(n.slaves.at(1).devices.at(1).type, QString("Slave_41  C"));
    }

    // A slave added takes one above the highest address, else the lowest free one; never
    // an address in use.
    void nextAddressIsFree_data()
    {
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("next");
        QTest::newRow("none") << QList<int>{} << 0;
        QTest::newRow("in order") << QList<int>{0, 1, 2} << 3;
        QTest::newRow("moved") << QList<int>{2, 0, 1} << 3;
        // One above the highest wins over the gap: 2 to 6 are free, yet the answer is 8.
        QTest::newRow("set by the user") << QList<int>{0, 7, 1} << 8;
        // Nothing above 10000 is handed out, so the search falls back to the lowest free address;
        // 0 and 1 are taken, which leaves 2.
        QTest::newRow("highest at the limit") << QList<int>{0, 10000, 1} << 2;
    }
    void nextAddressIsFree()
    {
        QFETCH(QList<int>, used);
        QFETCH(int, next);
        QList<EtherCATInfo> slaves;
        for (int address : used) {
            slaves << EtherCATInfo();
            slaves.last().stationAddress = address;
        }
        QCOMPARE(nextStationAddress(slaves), next);
        QVERIFY(stationAddressFree(slaves, next));
        for (int address : used)
            QVERIFY(!stationAddressFree(slaves, address));
        // Values outside 0 to MaxStationAddress are not free even though no slave uses them.
        QVERIFY(!stationAddressFree(slaves, -1));
        QVERIFY(!stationAddressFree(slaves, MaxStationAddress + 1));
    }
    void noAddressLeft()
    {
        QList<EtherCATInfo> slaves;
        // The limit itself is a usable address, so the loop must include it; otherwise that one
        // would be returned instead of -1.
        for (int address = 0; address <= MaxStationAddress; ++address) {
            slaves << EtherCATInfo();
            slaves.last().stationAddress = address;
        }
        QCOMPARE(nextStationAddress(slaves), -1);
    }

    // The coupler (type 3) gets its addresses through its modules. The first slave has moved the
    // bit base to 0440, where DI16_0 starts. Its 16 bits reach only to 0457, but the slave after
    // the coupler starts at 0500, a full step of 32. AI_0 gets W0 because no words were used
    // before it.
    void modulesContinueTheirSlavesCounts()
    {
        Network n;
        n.add(slave("Digital", Eight, Eight), "DIO-8");
        EtherCATInfo coupler = slave("Coupler", {}, {8}, 3);
        coupler.modules << EsiModule() << module("DI16", "DI16", "DIGITAL IN", {16})
                        << module("DI16_0", "DI16", "DIGITAL IN", {16})
                        << module("AI_0", "AI", "Analog", {16});
        QTreeWidgetItem *node = n.add(coupler, "MC-300");
        // The child rows name the instances as "name;type", which is how each is matched to its
        // entry in the module list. The definition DI16 has no row.
        new QTreeWidgetItem(node, QStringList{" ", "DI16_0;DI16"});
        new QTreeWidgetItem(node, QStringList{" ", "AI_0;AI"});
        n.add(slave("Digital", Eight, Eight), "DIO-8");
        assignAddresses(n.master, n.slaves);
        const QList<EsiModule> &m = n.slaves.at(1).modules;
        QCOMPARE(addresses(m.at(2).txPdos.at(1).entries), QStringList({"X440"}));
        QCOMPARE(addresses(m.at(3).txPdos.at(1).entries), QStringList({"W0"}));
        // The coupler's own PDOs get nothing; the definition stays untouched.
        QVERIFY(n.slaves.at(1).devices.at(1).rxPdos.at(1).entries.at(1).plcAddress.isEmpty());
        QVERIFY(m.at(1).txPdos.at(1).entries.at(1).plcAddress.isEmpty());
        // The next slave starts past the modules' 16 bits and 1 word.
        QCOMPARE(n.slaves.at(2).devices.at(1).txPdos.at(1).entries.at(1).plcAddress,
                 QString("X500"));
    }

    void moduleNames_data()
    {
        QTest::addColumn<QStringList>("ops"); // "+def", "-name", "^name" (up)
        QTest::addColumn<QStringList>("assigned");
        QTest::newRow("added twice")
            << QStringList{"+DI16", "+DI16"} << QStringList{"DI16_0", "DI16_1"};
        // The numbers close up after a removal: DI16_2 becomes DI16_1.
        QTest::newRow("middle of three removed")
            << QStringList{"+DI16", "+DI16", "+DI16", "-DI16_1"} << QStringList{"DI16_0", "DI16_1"};
        // Each definition is numbered separately. The remaining DI16_1 becomes DI16_0 and stays
        // behind AI_0, which was added before it.
        QTest::newRow("other definition keeps its numbers")
            << QStringList{"+DI16", "+AI", "+DI16", "-DI16_0"} << QStringList{"AI_0", "DI16_0"};
        // Names belong to positions, so the list reads the same after the move; what changes
        // places is the content behind the names.
        QTest::newRow("second moved up keeps order of numbers")
            << QStringList{"+DI16", "+DI16", "^DI16_1"} << QStringList{"DI16_0", "DI16_1"};
        QTest::newRow("after a removal the next is numbered on")
            << QStringList{"+DI16", "+DI16", "-DI16_0", "+DI16"} << QStringList{"DI16_0", "DI16_1"};
    }
    void moduleNames()
    {
        QFETCH(QStringList, ops);
        QFETCH(QStringList, assigned);
        EtherCATInfo s;
        s.modules << EsiModule() << module("DI16", "DI16", "DIG", {16})
                  << module("AI", "AI", "Analog", {16});
        for (const QString &op : ops) {
            const QString name = op.mid(1);
            // Cuts the number off, "DI16_1" giving "DI16"; a definition's name has no underscore
            // and passes unchanged. This works only while the types used in the rows contain no
            // underscore.
            const QString type = name.section('_', 0, 0);
            if (op.startsWith('+')) {
                moduleNameType nt{name, type};
                const QString text = uniqueModuleName(s, nt);
                QCOMPARE(text, nt.name + ';' + type);
            } else if (op.startsWith('-')) {
                removeModuleInstance(s, {name, type});
            } else {
                moveModuleInstance(s, {name, type}, true);
            }
        }
        QStringList names;
        for (const moduleNameType &a : s.moduleAssignments)
            names << a.name;
        QCOMPARE(names, assigned);
        // The instances follow the assignments one to one, after the two definitions.
        QCOMPARE(s.modules.size(), 3 + assigned.size());
        // Index 3 is the first instance, after the blank module and the definitions DI16 and AI.
        for (int k = 0; k < assigned.size(); ++k)
            QCOMPARE(s.modules.at(3 + k).name, assigned.at(k));
    }

    void movingModulesExchangesTheirSettings()
    {
        EtherCATInfo s;
        s.modules << EsiModule() << module("DI16", "DI16", "DIG", {16});
        moduleNameType a{"DI16", "DI16"};
        moduleNameType b{"DI16", "DI16"};
        uniqueModuleName(s, a);
        uniqueModuleName(s, b);
        // With one definition the instances sit at 2 and 3, so this marks DI16_1. After the move
        // the mark is found at 2 under the name DI16_0: settings travel, names stay.
        s.modules[3].initCmdData = QStringLiteral("second");
        moveModuleInstance(s, {"DI16_1", "DI16"}, true);
        QCOMPARE(s.modules.at(2).name, QString("DI16_0"));
        QCOMPARE(s.modules.at(2).initCmdData, QString("second"));
        QCOMPARE(s.modules.at(3).name, QString("DI16_1"));
        // Never past the placeholder.
        moveModuleInstance(s, {"DI16", "DI16"}, true);
        QCOMPARE(s.modules.at(1).name, QString("DI16"));
    }

    void digitalTests()
    {
        EtherCATInfo s = slave("Analog", {16}, {});
        QVERIFY(!hasDigitalPdo(s));
        // One digital PDO is enough, even beside the analog input, and here the word may stand at
        // the end of the name.
        s.devices[1].rxPdos << pdo<EsiRxPdo>("outputs digital", {1});
        QVERIFY(hasDigitalPdo(s));
        s.modules << EsiModule() << module("X_0", "X", "Dig in", {1})
                  << module("Y_0", "Y", "In digital", {1});
        // For a module the PDO name has to begin with the word: "Dig in" counts, "In digital" does
        // not. Name and type must both match the same module, so X_0 with type Y finds nothing.
        QVERIFY(moduleIsDigital("X_0", "X", s));
        QVERIFY(!moduleIsDigital("Y_0", "Y", s));
        QVERIFY(!moduleIsDigital("X_0", "Y", s));
    }

    void textsOfNodes()
    {
        QCOMPARE(deviceNameOf(slaveNodeText(12, "Drive A(2)")), QString("Drive A(2)"));
        // Only the first semicolon separates; later ones remain part of the type. Without one, the
        // whole text is the name.
        QCOMPARE(splitModuleText("a;b;c").type, QString("b;c"));
        QCOMPARE(splitModuleText("plain").name, QString("plain"));
    }
};
TV_TEST_CLASS(TestNetworkOps)

#include "tst_networkops.moc"
