// The project's EtherCAT PDO variable store and the dialog helpers.
#include "ecathelpers.h"
#include "ecatstate.h"
#include "ecattestutil.h"
#include "eniwriter.h"
#include "ethercatpdolist.h"
#include "temphome.h"
#include "testregistry.h"

#include <QDir>
#include <QTest>

namespace {

// Entry indexes count up in decimal from #x6000 for TX and #x7000 for RX, with the number padded
// to two digits: i = 3 gives "#x6003". The subindex is "0" throughout, and all entries of one
// direction have the same length.
SlavePdoNames slaveWith(const QString &name, int txCount, int txBits, int rxCount = 0,
                        int rxBits = 8)
{
    SlavePdoNames s;
    s.name = name;
    for (int i = 0; i < txCount; ++i)
        s.txEntries.append({QString("#x60%1").arg(i, 2, 10, QChar('0')), "0", txBits});
    for (int i = 0; i < rxCount; ++i)
        s.rxEntries.append({QString("#x70%1").arg(i, 2, 10, QChar('0')), "0", rxBits});
    return s;
}

// Computes the expected address on its own: the bit length in the top 8 bits, the byte offset in
// the lower 24, printed as a signed 32-bit number. For 16 bits at byte 16 that is 268435456 + 16 =
// 268435472. Shifting as unsigned matters because a length of 128 reaches the sign bit.
QString address(int bits, int byteOffset)
{
    return QString::number(qint32((quint32(bits) << 24) | quint32(byteOffset)));
}

// The store reads <data root>/project/<name>.xml of the open project.
struct OpenProject
{
    explicit OpenProject(const QString &name)
    {
        // The lambda holds its own copy of the name, so it stays valid after the constructor's
        // argument is gone.
        ecatproject::setNameSource([name] { return name; });
    }
    ~OpenProject()
    {
        // The name source and the PDO lists are shared by the whole process, so both are reset
        // when the scope ends. A temporary store is enough to clear them, because its lists do not
        // belong to the object. Declare this after TempHome, so that the project is closed before
        // the folder goes away.
        ecatproject::setNameSource(nullptr);
        EtherCatPdoList().clear();
    }
};

// Three slaves, each for a different case: a plain one with 48 TX bits, a modular one whose
// entries are spread over Device and Module elements and include the unreadable length "x", and
// one whose SlaveType is not a number.
const QByteArray kProjectEni =
    "<EtherCATConfig><Config>"
    "<Slave><Info><Name>Slave_1001 SD-100</Name><SlaveType>1</SlaveType></Info><ProcessData>"
    "<TxPdo><Entry><Index>#x6041</Index><SubIndex>0</SubIndex><BitLen>16</BitLen></Entry>"
    "<Entry><Index>#x6064</Index><SubIndex>0</SubIndex><BitLen>32</BitLen></Entry></TxPdo>"
    "<RxPdo><Entry><Index>#x6040</Index><SubIndex>0</SubIndex><BitLen>16</BitLen></Entry></RxPdo>"
    "</ProcessData></Slave>"
    "<Slave><Info><Name>Slave_1002</Name><SlaveType>3</SlaveType></Info><ProcessData>"
    "<Device><TxPdo><Entry><Index>#x6000</Index><SubIndex>1</SubIndex><BitLen>8</BitLen></Entry></"
    "TxPdo></Device>"
    "<Module><TxPdo><Entry><Index>#x6010</Index><SubIndex>1</SubIndex><BitLen>16</BitLen></Entry></"
    "TxPdo></Module>"
    "<Module><TxPdo><Entry><Index>#x6020</Index><SubIndex>1</SubIndex><BitLen>x</BitLen></Entry></"
    "TxPdo>"
    "<RxPdo><Entry><Index>#x7020</Index><SubIndex>1</SubIndex><BitLen>8</BitLen></Entry></RxPdo></"
    "Module>"
    "</ProcessData></Slave>"
    "<Slave><Info><Name>Drive</Name><SlaveType>two</SlaveType></Info><ProcessData>"
    "<TxPdo><Entry><Index>#x6041</Index><SubIndex>0</SubIndex><BitLen>16</BitLen></Entry></TxPdo>"
    "</ProcessData></Slave>"
    "</Config></EtherCATConfig>";

} // namespace

class TestEtherCatPdoList : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, so no row sees the slaves of
    // another.
    void cleanup() { EtherCatPdoList().clear(); }

    void emptyStore()
    {
        tvtest::TempHome home;
        OpenProject project("absent");
        EtherCatPdoList store;
        store.loadFromProject();
        // With no slaves at all the answer is this fixed text, whatever the operands are. Only a
        // filled store reports the operand that failed.
        QCOMPARE(store.unresolvedPdoOperand({"Slave_1", "TX_#x6041", "0"}), QString("Slave_null"));
        QStringList out;
        store.pdoVariableNames("SlaveId", "", "", out, false);
        QVERIFY(out.isEmpty());
        QVERIFY(store.pdoVariableAddress({"Slave_1", "TX_#x6041", "0"}).isEmpty());
        QVERIFY(!store.hasSlave("Slave_1"));

        QVERIFY(ecattest::writeFile(home.path("project/absent.xml"),
                                    "<EtherCATConfig><Config/></EtherCATConfig>"));
        store.loadFromProject();
        QCOMPARE(store.unresolvedPdoOperand({"a", "b", "c"}), QString("Slave_null"));
    }

    void loadsFromProjectFile()
    {
        tvtest::TempHome home;
        OpenProject project("line1");
        QVERIFY(ecattest::writeFile(home.path("project/line1.xml"), kProjectEni));
        setLists(); // replaced wholesale by the load
        EtherCatPdoList store;
        store.loadFromProject();
        // The load fills two lists with different purposes. The modular slave, type 3, is left out
        // of completion but kept for addresses, hence 2 and 3 slaves from the same file.
        QCOMPARE(completionSlaves.size(), 2);
        // Only the part of the name before the first space is kept, so "Slave_1001 SD-100" is
        // found as "Slave_1001".
        QCOMPARE(completionSlaves.at(0).name, QString("Slave_1001"));
        QCOMPARE(completionSlaves.at(1).name, QString("Drive")); // SlaveType "two" counts as 0
        QCOMPARE(addressSlaves.size(), 3);
        const SlavePdoNames &modular = addressSlaves.at(1);
        QCOMPARE(modular.name, QString("Slave_1002"));
        QCOMPARE(modular.txEntries.size(), 3);
        QCOMPARE(modular.txEntries.at(0).index, QString("#x6000"));
        QCOMPARE(modular.txEntries.at(1).index, QString("#x6010"));
        // The length "x" counts as 0, but the entry is kept and simply adds no bits to what
        // follows.
        QCOMPARE(modular.txEntries.at(2).bitLength, 0);
        QCOMPARE(modular.rxEntries.size(), 1);
        QVERIFY(!store.hasSlave("Slave_1002"));
        QCOMPARE(store.unresolvedPdoOperand({"Slave_1002", "TX_#x6000", "1"}),
                 QString("Slave_1002"));
        // The modular slave's entries still take their place in the process image.
        QCOMPARE(store.pdoVariableAddress({"Drive", "TX_#x6041", "0"}),
                 address(16, (16 + 32 + 8 + 16) / 8));
        // Before this entry lie the 48 TX bits of the first slave and the 8 bits of the Device
        // element: 56 / 8 = 7.
        QCOMPARE(store.pdoVariableAddress({"Slave_1002", "TX_#x6010", "1"}), address(16, 7));

        // A damaged file leaves both lists empty.
        QVERIFY(ecattest::writeFile(home.path("project/line1.xml"), kProjectEni.left(300)));
        // The cut falls after the complete TX list of the first slave, yet nothing of it is kept.
        // A failed load also removes the slaves of the load before.
        store.loadFromProject();
        QVERIFY(completionSlaves.isEmpty() && addressSlaves.isEmpty());
    }

    void addressOfWrittenNetwork()
    {
        // The dialog's saved network, read back by the store: the second slave's first TX entry.
        tvtest::TempHome home;
        OpenProject project("cell");
        tv::ecat::resetEditingState();
        for (int i = 0; i < 2; ++i) {
            EtherCATInfo drive = ecattest::slaveFromFixture("simple_drive.xml", "SD-100", 1001 + i);
            // The store cuts the name at the first space, so this slave is later addressed as
            // Slave_1001 or Slave_1002.
            drive.devices[1].type = QString("Slave_%1  SD-100").arg(1001 + i);
            ecatSlaveList.append(drive);
        }
        // The writer is given only a path and takes the slaves from the shared editing state, so
        // the count has to be set along with the list.
        ecatSlaveCount = 2;
        QVERIFY(QDir().mkpath(home.path("project")));
        QVERIFY(EniWriter().writeAll(ecatproject::appProjectPath() + ".xml"));
        // Cleared before reading back, so that what the store finds can only come from the file.
        tv::ecat::resetEditingState();
        EtherCatPdoList store;
        store.loadFromProject();
        QCOMPARE(completionSlaves.size(), 2);
        QCOMPARE(completionSlaves.at(1).name, QString("Slave_1002"));
        // The first slave sends #x6064 (32 bits) and #x603F (16 bits): 6 bytes before.
        QCOMPARE(store.pdoVariableAddress({"Slave_1002", "TX_#x6064", "0"}), address(32, 6));
        // RX is counted separately from TX: 48 bits of the first slave and the 16-bit entry in
        // front make 8 bytes.
        QCOMPARE(store.pdoVariableAddress({"Slave_1002", "RX_#x607A", "0"}),
                 address(32, (16 + 32 + 16) / 8));
    }

    // The offset is the sum of all earlier entries of the same direction, over all slaves in list
    // order, divided by 8. S1 has 8 entries of 16 bits, so S2 starts at byte 16 and its third
    // entry is at 20. Anything not found gives an empty text.
    void addressRule_data()
    {
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<QString>("result");
        QTest::newRow("second slave first tx")
            << QStringList{"S2", "TX_#x6000", "0"} << address(16, 16);
        QTest::newRow("second slave third tx")
            << QStringList{"S2", "TX_#x6002", "0"} << address(16, 20);
        QTest::newRow("first rx ignores tx")
            << QStringList{"S2", "RX_#x7000", "0"} << address(8, 0);
        // S1 and S2 fill 32 bytes and three single bits come before this entry: 259 / 8 is 32, so
        // the position within the byte is lost.
        QTest::newRow("partial byte dropped")
            << QStringList{"Bits", "TX_#x6003", "0"} << address(1, 32);
        // 128 in the top byte sets the sign bit, so the number becomes -2147483648 + 32 =
        // -2147483616.
        QTest::newRow("wide entry negative")
            << QStringList{"Wide", "TX_#x6000", "0"} << address(128, 32);
        QTest::newRow("lower-case prefix") << QStringList{"S2", "tx_#x6000", "0"} << QString();
        QTest::newRow("wrong subindex") << QStringList{"S2", "TX_#x6000", "1"} << QString();
        QTest::newRow("unknown slave") << QStringList{"S9", "TX_#x6000", "0"} << QString();
    }
    void addressRule()
    {
        QFETCH(QStringList, operands);
        QFETCH(QString, result);
        EtherCatPdoList store;
        // The completion list is left empty on purpose of the call's first argument, and addresses
        // are still found, since they depend on the second list alone.
        store.setLists({}, {slaveWith("S1", 8, 16), slaveWith("S2", 8, 16, 2),
                            slaveWith("Bits", 4, 1), slaveWith("Wide", 1, 128)});
        QCOMPARE(store.pdoVariableAddress(operands), result);
        if (operands.at(0) == "Wide")
            QVERIFY(result.startsWith('-'));
    }

    // The operands are checked in the order slave, variable, subindex, and the first one that
    // fails is returned. An empty result means that all three resolve.
    void unresolvedOperand_data()
    {
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<QString>("result");
        QTest::newRow("valid tx") << QStringList{"A", "TX_#x6001", "0"} << QString();
        QTest::newRow("valid rx") << QStringList{"A", "RX_#x7000", "0"} << QString();
        QTest::newRow("wrong slave") << QStringList{"Z", "TX_#x6001", "0"} << "Z";
        QTest::newRow("wrong variable") << QStringList{"A", "TX_#x6999", "0"} << "TX_#x6999";
        QTest::newRow("wrong subindex") << QStringList{"A", "TX_#x6001", "5"} << "5";
        QTest::newRow("lower-case prefix") << QStringList{"A", "rx_#x7000", "0"} << "rx_#x7000";
        QTest::newRow("later duplicate name") << QStringList{"B", "TX_#x6002", "0"} << QString();
    }
    void unresolvedOperand()
    {
        QFETCH(QStringList, operands);
        EtherCatPdoList store;
        // Two slaves are named B, and only the second has #x6002, so the search has to go on past
        // the first slave of that name.
        store.setLists({slaveWith("A", 2, 16, 1), slaveWith("B", 1, 8), slaveWith("B", 3, 8)}, {});
        QTEST(store.unresolvedPdoOperand(operands), "result");
    }

    void completionTexts()
    {
        EtherCatPdoList store;
        store.setLists({slaveWith("A", 2, 16, 1), slaveWith("B", 1, 8, 1)}, {});
        // Names are appended to the list, so existing content survives and callers have to clear
        // it themselves between requests.
        QStringList out{"kept"};
        store.pdoVariableNames("SlaveId", "", "", out, false);
        QCOMPARE(out, (QStringList{"kept", "A", "B"}));
        out.clear();
        store.pdoVariableNames("Index", "A", "", out, false);
        QCOMPARE(out, (QStringList{"TX_#x6000", "TX_#x6001", "RX_#x7000"}));
        out.clear();
        // The last argument limits the result to RX entries. With a TX variable it therefore
        // leaves no subindex to offer, as checked below.
        store.pdoVariableNames("Index", "A", "", out, true);
        QCOMPARE(out, QStringList{"RX_#x7000"});
        out.clear();
        store.pdoVariableNames("SubIndex", "A", "TX_#x6001", out, false);
        QCOMPARE(out, QStringList{"0"});
        out.clear();
        store.pdoVariableNames("SubIndex", "A", "TX_#x6001", out, true);
        QVERIFY(out.isEmpty());
        store.pdoVariableNames("Kind", "A", "TX_#x6001", out, false);
        QVERIFY(out.isEmpty());

        QVERIFY(store.hasSlave("B"));
        QVERIFY(!store.hasSlave("b"));
        QVERIFY(store.hasPdoVariable("B", "RX_#x7000"));
        QVERIFY(!store.hasPdoVariable("B", "TX_#x6001"));
        QVERIFY(store.hasPdoSubIndex("A", "TX_#x6000", "0"));
        QVERIFY(!store.hasPdoSubIndex("A", "TX_#x6000", "1"));
    }

private:
    void setLists()
    {
        EtherCatPdoList().setLists({slaveWith("Old", 1, 8)}, {slaveWith("Old", 1, 8)});
    }
};
TV_TEST_CLASS(TestEtherCatPdoList)

class TestEtherCatHelpers : public QObject
{
    Q_OBJECT
private slots:
    // An empty text counts as digits, so a caller that needs a number has to check for emptiness
    // as well.
    void digitsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("digits");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("leading zeros") << "000123" << true;
        QTest::newRow("letter") << "12a" << false;
        QTest::newRow("minus") << "-1" << false;
        QTest::newRow("blank") << " 1" << false;
        QTest::newRow("point") << "1.5" << false;
        // Only ASCII 0 to 9 pass. Unicode has further decimal digits, which QChar::isDigit would
        // accept.
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0661") << false;
        QTest::newRow("fullwidth digit") << QString::fromUtf8("\uFF11") << false;
    }
    void digitsOnly()
    {
        QFETCH(QString, text);
        QTEST(isDigitsOnly(text), "digits");
    }

    void projectPaths()
    {
        tvtest::TempHome home;
        QVERIFY(projectEtherCatIniPath().isEmpty()); // no project open
        // A folder counts as existing too, not just a regular file.
        QVERIFY(fileExists(home.root()));
        QVERIFY(!fileExists(home.path("ini")));
        {
            OpenProject project("Line 3");
            QCOMPARE(projectEtherCatIniPath(), home.root() + "/ini/Line 3.ini");
            // This path has no extension, unlike the ini path, so the caller appends ".xml"
            // itself.
            QCOMPARE(ecatproject::appProjectPath(), home.root() + "/project/Line 3");
            QVERIFY(!fileExists(home.path("ini"))); // neither created nor checked
        }
    }

    void plainFileNames()
    {
        QVERIFY(isPlainFileName("Vendor ESI v1.2.xml"));
        QVERIFY(isPlainFileName("...xml"));
        QVERIFY(!isPlainFileName(""));
        QVERIFY(!isPlainFileName("sub/x.xml"));
        // A null character inside the name is refused, since file functions working on C strings
        // would end the name there.
        QVERIFY(!isPlainFileName(QString("a") + QChar(0) + "b"));
    }

    void projectNamesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("slash") << "../outside";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("backslash") << "..\\x";
    }
    void projectNamesStayInTheirFolder()
    {
        QFETCH(QString, name);
        tvtest::TempHome home;
        OpenProject project(name);
        QVERIFY(projectEtherCatIniPath().isEmpty());
        QVERIFY(ecatproject::appProjectPath().isEmpty());
        EtherCatPdoList store;
        // Filled beforehand, so the empty list at the end shows that a load with a refused project
        // name clears the store and does not leave it untouched.
        store.setLists({slaveWith("A", 1, 8)}, {});
        store.loadFromProject();
        QVERIFY(completionSlaves.isEmpty());
    }
};
TV_TEST_CLASS(TestEtherCatHelpers)

#include "tst_pdolist.moc"
