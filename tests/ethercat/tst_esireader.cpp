// Reading ESI device descriptions into the ESI records.
#include "ecattestutil.h"
#include "esireader.h"
#include "testregistry.h"

#include <QBuffer>
#include <QTest>

using ecattest::fixture;
using ecattest::readEsi;

namespace {

// The vendor element stands before the descriptions, so a reader has its Id before it meets a
// group or device. The default Id, #x1, is also the vendor text that the one-device tests put into
// their identity, so changing it here breaks those matches.
QByteArray esiDoc(const QByteArray &descriptions,
                  const QByteArray &vendor = "<Vendor><Id>#x1</Id></Vendor>")
{
    return "<?xml version=\"1.0\"?><EtherCATInfo>" + vendor + "<Descriptions>" + descriptions +
           "</Descriptions></EtherCATInfo>";
}

// Returns a complete Groups element, not a bare Group. Joining two results therefore gives two
// Groups elements in a row, which the "last group wins" row relies on.
QByteArray groupOf(const QByteArray &type)
{
    return "<Groups><Group><Type>" + type + "</Type></Group></Groups>";
}

// Every device built here shares product code #x10 and revision #x2, so only the type text tells
// devices of one document apart. The body is placed after Type as further children of Device. Both
// texts are inserted unescaped, which lets a test pass markup as type or body.
QByteArray deviceOf(const QByteArray &type, const QByteArray &body = QByteArray())
{
    return "<Device><Type ProductCode=\"#x10\" RevisionNo=\"#x2\">" + type + "</Type>" + body +
           "</Device>";
}

} // namespace

// Qt Test runs the private slots, and a slot whose name ends in _data supplies the rows for the
// slot of the same name without that ending. Many expected sizes are one larger than the number of
// elements in the XML, because the reader puts an empty placeholder record at index 0 of several
// lists. The first real device, module or PDO is then at index 1. Code that walks these lists has
// to know which ones start that way.
class TestEsiReader : public QObject
{
    Q_OBJECT
private slots:
    void simpleDrive()
    {
        EtherCATInfo info;
        QVERIFY(readEsi(fixture("simple_drive.xml"), info));
        QCOMPARE(info.xmlnsXsi, QString("http://www.w3.org/2001/XMLSchema-instance"));
        QCOMPARE(info.schemaLocation, QString("EtherCATInfo.xsd"));
        QCOMPARE(info.version, QString("1.6"));
        QCOMPARE(info.vendorId, QString("#x00000A1B"));
        QCOMPARE(info.vendorImage, QString("424D"));
        // The German name is dropped; the English one sits after the placeholder.
        QCOMPARE(info.vendorNames.size(), 2);
        QVERIFY(info.vendorNames.at(0).text.isEmpty());
        QCOMPARE(info.vendorNames.at(1).text, QString("Sample Drives"));
        QCOMPARE(info.vendorNames.at(1).lcId, QString("1033"));
        QCOMPARE(info.group.type, QString("ServoDrives"));
        QCOMPARE(info.group.name, QString("Servo Drives"));
        QCOMPARE(info.group.nameLcId, QString("1033"));
        QCOMPARE(info.group.image, QString("AABB"));
        // The type is derived from the group text: 1 for a drive group, 2 for another group, 3 for
        // a modular slave. The rows of slaveTypeFromGroup pin the first two.
        QCOMPARE(info.slaveType, 1);

        // One device in the list plus the head record at index 0. The head is more than a blank:
        // it also receives the product code and revision, while its type and PDO lists stay empty.
        QCOMPARE(info.devices.size(), 2);
        const EsiDevice &head = info.devices.at(0);
        const EsiDevice &dev = info.devices.at(1);
        QCOMPARE(head.productCode, QString("#x00001234"));
        QCOMPARE(head.revisionNo, QString("#x00010002"));
        QVERIFY(head.type.isEmpty() && head.rxPdos.isEmpty() && head.opModes.isEmpty());
        QCOMPARE(dev.physics, QString("YY"));
        QCOMPARE(dev.productCode, QString("#x00001234"));
        QCOMPARE(dev.useLrdLwr, QString("1"));
        QCOMPARE(dev.type, QString("SD-100"));
        QCOMPARE(dev.name, QString("Servo drive SD-100"));
        QCOMPARE(dev.nameLcId, QString("1033"));
        QCOMPARE(dev.groupType, QString("ServoDrives"));
        QCOMPARE(dev.eepromByteSize, QString("2048"));
        QCOMPARE(dev.eepromConfigData, QString("080E00CC"));
        QCOMPARE(dev.image, QString("CCDD"));

        QCOMPARE(dev.rxPdos.size(), 2);
        // PDOs and their entries both start with a placeholder, so the first RxPdo is at index 1
        // and its first entry is again at index 1. Three entry records here mean two real ones,
        // the Controlword and the 32-bit DINT.
        const EsiRxPdo &rx = dev.rxPdos.at(1);
        QCOMPARE(rx.fixed, QString("1"));
        QCOMPARE(rx.sm, QString("2"));
        QCOMPARE(rx.index, QString("#x1600"));
        QCOMPARE(rx.entries.size(), 3);
        QVERIFY(rx.entries.at(0).index.isEmpty());
        QCOMPARE(rx.entries.at(1).name, QString("Controlword"));
        QCOMPARE(rx.entries.at(1).comment, QString("drive control"));
        QCOMPARE(rx.entries.at(2).bitLen, QString("32"));
        QCOMPARE(rx.entries.at(2).dataType, QString("DINT"));

        QCOMPARE(dev.txPdos.size(), 3);
        const EsiTxPdo &txA = dev.txPdos.at(1);
        // The excluded PDO indexes are stored from position 0, without a placeholder, unlike the
        // lists around them.
        QCOMPARE(txA.exclude[0], QString("#x1A01"));
        QCOMPARE(txA.exclude[1], QString("#x1A02"));
        QCOMPARE(txA.exclude[2], QString("#x1A03"));
        QCOMPARE(txA.entries.size(), 2);
        QCOMPARE(dev.txPdos.at(2).name, QString("Inputs B"));
        QCOMPARE(dev.txPdos.at(2).entries.at(1).comment, QString("feedback"));

        QCOMPARE(dev.dcUnknown64Bit, QString("1"));
        QCOMPARE(dev.opModes.size(), 3);
        const EsiOpMode &dc = dev.opModes.at(1);
        QCOMPARE(dc.name, QString("DC"));
        QCOMPARE(dc.desc, QString("DC-Synchron"));
        // Numbers from the description stay text exactly as expected here, including the #x
        // prefix. Whoever needs a value has to convert it, and "#x0300" is not equal to "#x300" as
        // text.
        QCOMPARE(dc.assignActivate, QString("#x0300"));
        QCOMPARE(dc.cycleTimeSync0Factor, QString("1"));
        QCOMPARE(dc.cycleTimeSync0, QString("1000"));
        QCOMPARE(dc.shiftTimeSync0, QString("50"));
        QVERIFY(dev.slotList.isEmpty());
        QVERIFY(info.modules.isEmpty());
    }

    void modularSlave()
    {
        EtherCATInfo info;
        QVERIFY(readEsi(fixture("modular.xml"), info));
        QCOMPARE(info.slaveType, 3);
        QCOMPARE(info.vendorNames.size(), 2);
        QCOMPARE(info.vendorNames.at(1).text, QString("Modular IO Ltd"));
        QVERIFY(info.vendorNames.at(1).lcId.isEmpty());
        // Index 1 again, because index 0 of the device list is the head record.
        const EsiDevice &dev = info.devices.at(1);
        QCOMPARE(dev.slotPdoIncrement, QString("1"));
        QCOMPARE(dev.slotIndexIncrement, QString("#x10"));
        // Slots carry no placeholder.
        QCOMPARE(dev.slotList.size(), 2);
        const EsiSlot &slot1 = dev.slotList.at(0);
        QCOMPARE(slot1.maxInstances, QString("8"));
        QCOMPARE(slot1.name, QString("Slot 1"));
        QCOMPARE(slot1.nameLcId, QString("1033"));
        QCOMPARE(slot1.modules.size(), 2);
        QCOMPARE(slot1.modules.at(0).isDefault, QString("1"));
        // The slot entry holds only a reference. The same text, #x00001001, is the ident of the
        // DI16 record in info.modules below, where the PDOs of the module are found.
        QCOMPARE(slot1.modules.at(0).moduleIdent, QString("#x00001001"));
        // A module that is not the default has an empty text here, not "0", so test for emptiness
        // or for "1".
        QVERIFY(slot1.modules.at(1).isDefault.isEmpty());
        QVERIFY(dev.slotList.at(1).nameLcId.isEmpty());

        QCOMPARE(info.modules.size(), 3);
        QVERIFY(info.modules.at(0).type.isEmpty());
        const EsiModule &di = info.modules.at(1);
        QCOMPARE(di.type, QString("DI16"));
        QCOMPARE(di.moduleIdent, QString("#x00001001"));
        QCOMPARE(di.name, QString("16 digital inputs"));
        // Product code and revision come from the device unless the module names its own.
        QCOMPARE(di.productCode, QString("#x00500001"));
        QCOMPARE(di.revisionNo, QString("#x00000003"));
        QCOMPARE(di.opModes.size(), 1);
        QCOMPARE(di.txPdos.size(), 2);
        QCOMPARE(di.txPdos.at(1).entries.at(1).name, QString("Inputs"));
        QCOMPARE(di.initCmdSubIndex, QString("2"));
        // The data is held with its two bytes swapped, so 03e8 reads directly as the hexadecimal
        // number 1000. The rule is spelled out in the rows of initCmdDataSwap.
        QCOMPARE(di.initCmdData, QString("03e8"));
        const EsiModule &dout = info.modules.at(2);
        // Product code and revision are settled separately: this module ends with a different code
        // from DI16 but with the same revision.
        QCOMPARE(dout.productCode, QString("#x00501002"));
        QCOMPARE(dout.revisionNo, QString("#x00000003"));
        QCOMPARE(dout.profile.profileNo, QString("5001"));
        QCOMPARE(dout.rxPdos.at(1).name, QString("DIGITAL OUT"));
        QCOMPARE(dout.initCmdData, QString("0100"));
    }

    void objectDictionaryWithArrays()
    {
        EtherCATInfo info;
        QVERIFY(readEsi(fixture("arrays.xml"), info));
        QCOMPARE(info.slaveType, 2);
        const EsiProfile &profile = info.devices.at(1).profile;
        QVERIFY(profile.profileNo.isEmpty());  // not read for devices
        QCOMPARE(profile.dataTypes.size(), 4); // placeholder + three; the Comment is skipped
        // An array type is described by its base type, lower bound and element count and has no
        // subitems. The sizes agree: 4 elements of 16-bit UINT make the 64 bits.
        const EsiDataType &arr = profile.dataTypes.at(2);
        QCOMPARE(arr.name, QString("DT1C12ARR"));
        QCOMPARE(arr.baseType, QString("UINT"));
        QCOMPARE(arr.bitSize, QString("64"));
        QCOMPARE(arr.lBound, QString("1"));
        QCOMPARE(arr.elements, QString("4"));
        QVERIFY(arr.subItems.isEmpty());
        const EsiDataType &rec = profile.dataTypes.at(3);
        QCOMPARE(rec.subItems.size(), 3);
        QCOMPARE(rec.subItems.at(1).name, QString("SubIndex 000"));
        QCOMPARE(rec.subItems.at(1).access, QString("ro"));
        QVERIFY(rec.subItems.at(2).subIdx.isEmpty());
        QCOMPARE(rec.subItems.at(2).type, QString("DT1C12ARR"));
        // The second member refers to the array type by name and starts at bit 16. With the
        // array's 64 bits it reaches up to bit 80.
        QCOMPARE(rec.subItems.at(2).bitOffs, QString("16"));
        QCOMPARE(rec.subItems.at(2).pdoMapping, QString("R"));

        QCOMPARE(profile.objects.size(), 3);
        const EsiObject &type = profile.objects.at(1);
        QCOMPARE(type.index, QString("#x1000"));
        QCOMPARE(type.name, QString("Device type"));
        QCOMPARE(type.defaultData, QString("91010000"));
        QCOMPARE(type.access, QString("ro"));
        // The object names its data type but carries no subitems of its own, so the layout of its
        // subindexes has to be looked up in dataTypes by that name.
        const EsiObject &assign = profile.objects.at(2);
        QCOMPARE(assign.type, QString("DT1C12"));
        QCOMPARE(assign.pdoMapping, QString("T"));
        QVERIFY(assign.defaultData.isEmpty());
        QVERIFY(assign.subItems.isEmpty());
        // Default operation modes of a device outside the servo groups without Dc.
        const QList<EsiOpMode> &modes = info.devices.at(1).opModes;
        QCOMPARE(modes.size(), 2);
        QVERIFY(modes.at(0).cycleTimeSync0.isEmpty());
        QCOMPARE(modes.at(1).cycleTimeSync0, QString("1000"));
        QCOMPARE(modes.at(1).shiftTimeSync0, QString("25"));
    }

    // The rows show the matching rule: a type text containing "Servo" or "Drive" gives 1, and the
    // comparison is case-sensitive, so "servo axes" counts as an ordinary group and gives 2. The
    // third column follows from it: a device without Dc gets two default operation modes unless
    // the slave type is 1, when it gets none.
    void slaveTypeFromGroup_data()
    {
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<int>("slaveType");
        QTest::addColumn<int>("opModes");
        QTest::newRow("servo") << groupOf("ServoDrives") << 1 << 0;
        QTest::newRow("drive only") << groupOf("StepperDrive") << 1 << 0;
        QTest::newRow("lower-case servo") << groupOf("servo axes") << 2 << 2;
        QTest::newRow("other") << groupOf("DigitalIO") << 2 << 2;
        // Without a group the slave type keeps its initial 0, yet the default operation modes are
        // still added, because only type 1 suppresses them.
        QTest::newRow("no group") << QByteArray() << 0 << 2;
        // The second group replaces the first instead of being merged with it, so Servo followed
        // by IO ends as 2.
        QTest::newRow("last group wins") << QByteArray(groupOf("Servo") + groupOf("IO")) << 2 << 2;
    }
    void slaveTypeFromGroup()
    {
        QFETCH(QByteArray, groups);
        EtherCATInfo info;
        QVERIFY(readEsi(esiDoc(groups + "<Devices>" + deviceOf("D") + "</Devices>"), info));
        QTEST(info.slaveType, "slaveType");
        QTEST(info.devices.at(1).opModes.size(), "opModes");
    }

    void slotsMakeNonServoModular()
    {
        // One named slot is enough to turn an ordinary slave from type 2 into type 3. In a servo
        // group the same slot changes nothing and the type stays 1.
        const QByteArray slotXml = "<Slots><Slot><Name>S</Name></Slot></Slots>";
        EtherCATInfo io;
        QVERIFY(readEsi(esiDoc(groupOf("IO") + "<Devices>" + deviceOf("D", slotXml) + "</Devices>"),
                        io));
        QCOMPARE(io.slaveType, 3);
        EtherCATInfo servo;
        QVERIFY(readEsi(
            esiDoc(groupOf("Servo") + "<Devices>" + deviceOf("D", slotXml) + "</Devices>"), servo));
        QCOMPARE(servo.slaveType, 1);
    }

    void namesByLanguage()
    {
        // Only names without an LcId or with 1033 qualify. Of the four vendor names, 1031 and 2052
        // are dropped, leaving the placeholder, "plain" and "en", which gives the size of 3 and
        // keeps document order.
        const QByteArray vendor =
            "<Vendor><Id>1</Id><Name LcId=\"1031\">de</Name><Name>plain</Name>"
            "<Name LcId=\"1033\">en</Name><Name LcId=\"2052\">zh</Name></Vendor>";
        const QByteArray device =
            deviceOf("D", "<Name LcId=\"1033\">en name</Name><Name>plain name</Name>"
                          "<Name LcId=\"1036\">fr</Name>");
        EtherCATInfo info;
        QVERIFY(readEsi(esiDoc("<Devices>" + device + "</Devices>", vendor), info));
        QCOMPARE(info.vendorNames.size(), 3);
        QCOMPARE(info.vendorNames.at(1).text, QString("plain"));
        QCOMPARE(info.vendorNames.at(2).text, QString("en"));
        // A text member keeps the last qualifying name.
        QCOMPARE(info.devices.at(1).name, QString("plain name"));
        // The language id is replaced together with the text. "plain name" has no LcId, so the
        // 1033 of the earlier name must not linger. The French name that follows does not qualify
        // and touches neither field.
        QVERIFY(info.devices.at(1).nameLcId.isEmpty());
    }

    // The stored text always has four digits. The input is padded with zeros on the left to four
    // digits, cut to its first four, and then its two bytes change places. For example "abc"
    // becomes "0abc" and then "bc0a", "1" becomes "0001" and then "0100", and of "11223344" only
    // "1122" is used, giving "2211".
    void initCmdDataSwap_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("stored");
        QTest::newRow("two bytes") << "e803"
                                   << "03e8";
        QTest::newRow("one digit") << "1"
                                   << "0100";
        QTest::newRow("three digits") << "abc"
                                      << "bc0a";
        QTest::newRow("empty") << ""
                               << "0000";
        QTest::newRow("longer") << "11223344"
                                << "2211";
    }
    void initCmdDataSwap()
    {
        QFETCH(QString, data);
        // The module stands in a document without groups or devices, which shows that modules can
        // be read on their own. Its record is at index 1, behind the placeholder.
        const QByteArray modules = "<Modules><Module><Type>M</Type><Mailbox><CoE><InitCmd><Data>" +
                                   data.toUtf8() +
                                   "</Data></InitCmd></CoE></Mailbox></Module></Modules>";
        EtherCATInfo info;
        QVERIFY(readEsi(esiDoc(modules), info));
        QCOMPARE(info.modules.size(), 2);
        QTEST(info.modules.at(1).initCmdData, "stored");
    }

    void otherChildrenOfListsStillCount()
    {
        // A non-Device child of Devices (and a non-Module child of Modules) yields an empty record.
        const QByteArray doc =
            esiDoc(groupOf("IO") + "<Devices><Comment>x</Comment>" + deviceOf("D") +
                   "</Devices><Modules><Module><Type>M</Type></Module><Note/></Modules>");
        EtherCATInfo info;
        QVERIFY(readEsi(doc, info));
        // Two children give two records. The one made for the Comment takes index 0, where the
        // head is otherwise found, and no separate placeholder is added in front of it.
        QCOMPARE(info.devices.size(), 2);
        QVERIFY(info.devices.at(0).type.isEmpty());
        QCOMPARE(info.devices.at(0).productCode, QString("#x10")); // the head receives the identity
        // The record made for the Comment also receives the default operation modes that a device
        // outside the servo groups gets.
        QCOMPARE(info.devices.at(0).opModes.size(), 2);
        QCOMPARE(info.devices.at(1).type, QString("D"));
        // The module list does have its own placeholder, so the sum is different here:
        // placeholder, M, and the empty record for Note.
        QCOMPARE(info.modules.size(), 3);
        QCOMPARE(info.modules.at(1).type, QString("M"));
        QVERIFY(info.modules.at(2).type.isEmpty());
    }

    void oneDeviceMode()
    {
        const QByteArray doc =
            esiDoc(groupOf("Servo") + "<Devices>" + deviceOf("A") + deviceOf("B") + deviceOf("C") +
                   "</Devices><Modules><Module><Type>M</Type></Module></Modules>");
        // The fields are file name, type, product code, vendor id, revision and slot number. The
        // document comes from memory and has no file name, so "f.xml" plays no part in the match.
        esiInfo_s id{"f.xml", "B", "#x10", "#x1", "#x2", ""};
        EtherCATInfo info;
        QVERIFY(readEsi(doc, info, 1, id));
        // The head record and B remain. A is passed over, and C after the wanted device is not
        // recorded either.
        QCOMPARE(info.devices.size(), 2);
        QCOMPARE(info.devices.at(1).type, QString("B"));
        // The modules behind the wanted device are read without placeholder and slave type change.
        QCOMPARE(info.slaveType, 1);
        QCOMPARE(info.modules.size(), 1);
        QCOMPARE(info.modules.at(0).type, QString("M"));

        EtherCATInfo whole;
        QVERIFY(readEsi(doc, whole));
        QCOMPARE(whole.devices.size(), 4);
        // Modules turn the slave type into 3 even in a servo group. Slots do not, as
        // slotsMakeNonServoModular shows.
        QCOMPARE(whole.slaveType, 3);
        QCOMPARE(whole.modules.size(), 2);
    }

    // Each row departs from the identity of device A in exactly one field. The last two show that
    // fields are compared as text and not as numbers: #x01 does not match #x1, and #X2 does not
    // match #x2.
    void oneDeviceModeMismatch_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("revision");
        QTest::newRow("type") << "X"
                              << "#x10"
                              << "#x1"
                              << "#x2";
        QTest::newRow("product") << "A"
                                 << "#x11"
                                 << "#x1"
                                 << "#x2";
        QTest::newRow("vendor") << "A"
                                << "#x10"
                                << "#x01"
                                << "#x2";
        QTest::newRow("revision case") << "A"
                                       << "#x10"
                                       << "#x1"
                                       << "#X2";
    }
    void oneDeviceModeMismatch()
    {
        QFETCH(QString, type);
        QFETCH(QString, product);
        QFETCH(QString, vendor);
        QFETCH(QString, revision);
        EtherCATInfo info;
        QVERIFY(readEsi(esiDoc(groupOf("IO") + "<Devices>" + deviceOf("A") + "</Devices>"), info, 1,
                        esiInfo_s{"", type, product, vendor, revision, ""}));
        // A device that is not found is no read error: the call succeeds and only the head record
        // is left. Callers have to check the size of the list, not just the return value.
        QCOMPARE(info.devices.size(), 1);
    }

    void modularDeviceModeKeepsReading()
    {
        EtherCATInfo whole;
        QVERIFY(readEsi(fixture("modular.xml"), whole));
        const EsiDevice &dev = whole.devices.at(1);
        // The identity is taken from the full read instead of being typed in, so its texts match
        // exactly, as the comparison demands.
        EtherCATInfo one;
        QVERIFY(readEsi(fixture("modular.xml"), one, 1,
                        esiInfo_s{"modular.xml", dev.type, dev.productCode, whole.vendorId,
                                  dev.revisionNo, ""}));
        QCOMPARE(one.devices.size(), 2);
        QCOMPARE(one.modules.size(), 3); // read inside Descriptions, with placeholder
        QCOMPARE(one.slaveType, 3);
    }

    void wrongRoot()
    {
        const QByteArray doc =
            "<?xml version=\"1.0\"?>\n<EtherCATConfig Version=\"1.3\"><Config/></EtherCATConfig>";
        EtherCATInfo info;
        QString error;
        QVERIFY(!readEsi(doc, info, 0, esiInfo_s(), &error));
        QCOMPARE(error, QString("Error:XML file format error.  Line:2  Column:30"));
        // The root does carry a Version attribute, but nothing is taken from an element with the
        // wrong name.
        QVERIFY(info.version.isEmpty());
    }

    void malformedKeepsWhatWasRead_data()
    {
        QTest::addColumn<QByteArray>("doc");
        // The inner x element lands inside the Type text, where only characters are accepted, so
        // reading the text fails.
        QTest::newRow("child in text")
            << esiDoc(deviceOf("A") + "<Devices>" + deviceOf("B<x/>") + "</Devices>");
        QTest::newRow("truncated") << esiDoc("<Devices>" + deviceOf("B")).left(200);
        QTest::newRow("mismatched tag") << esiDoc("<Devices><Device></Devic></Devices>");
        QTest::newRow("empty") << QByteArray();
    }
    void malformedKeepsWhatWasRead()
    {
        QFETCH(QByteArray, doc);
        EtherCATInfo info;
        QString error;
        QVERIFY(!readEsi(doc, info, 0, esiInfo_s(), &error));
        QVERIFY(error.startsWith("Error:"));
        // The vendor precedes the descriptions in esiDoc and is already stored when the error
        // occurs. A failed read does not reset the record. The empty document has no vendor to
        // keep, so this check is left out for it.
        if (!doc.isEmpty())
            QCOMPARE(info.vendorId, QString("#x1"));
    }

    void deviceRefused()
    {
        // The buffer is never opened. The reader does not open a device itself but refuses it, and
        // it answers a null pointer with a failure in the same way.
        QBuffer closed;
        EtherCATInfo info;
        EsiReader reader;
        QVERIFY(!reader.read(&closed, info, 0, esiInfo_s()));
        QVERIFY(!reader.read(nullptr, info, 0, esiInfo_s()));
        QVERIFY(reader.errorString().startsWith("Error:The file is not open for reading."));

        // The limit is 64 MiB, and this is one byte more. QBuffer works on this array without
        // copying it, so the array has to outlive the buffer.
        QByteArray huge(64 * 1024 * 1024 + 1, ' ');
        QBuffer big(&huge);
        // Opened first, as otherwise the refusal for a closed device would come before the one for
        // the size.
        big.open(QIODevice::ReadOnly);
        EsiReader second;
        QVERIFY(!second.read(&big, info, 0, esiInfo_s()));
        QVERIFY(second.errorString().startsWith("Error:The file is too large."));
    }

    void hugeListRefused()
    {
        QByteArray entries;
        // Each entry is 15 characters long, so 66000 of them take 990000 bytes and fit into the
        // reserved 1120000. That is also far below the 64 MiB limit, so it is the element count
        // that gets this document refused and not its size.
        entries.reserve(70000 * 16);
        for (int i = 0; i < 66000; ++i)
            entries += "<Entry></Entry>";
        EtherCATInfo info;
        QString error;
        QVERIFY(!readEsi(
            esiDoc("<Devices>" + deviceOf("A", "<TxPdo>" + entries + "</TxPdo>") + "</Devices>"),
            info, 0, esiInfo_s(), &error));
        QVERIFY2(error.contains("Too many elements."), qPrintable(error));
    }

    void copiesAreIndependent()
    {
        EtherCATInfo source;
        QVERIFY(readEsi(fixture("simple_drive.xml"), source));
        EtherCATInfo copy = source;
        // The write goes through three nested lists of the copy. Each level has to separate from
        // the source, or the name would change in both records.
        copy.devices[1].rxPdos[1].entries[1].name = "changed";
        QCOMPARE(source.devices.at(1).rxPdos.at(1).entries.at(1).name, QString("Controlword"));
        // Declared without an initialiser, so the zeros and false flags must come from the
        // record's own defaults.
        const EtherCATInfo fresh;
        QVERIFY(fresh.operationMode == 0 && fresh.expertMode == 0 && fresh.slaveType == 0);
        QVERIFY(!fresh.velEntriesAdded && !fresh.torEntriesAdded);
    }

    void identityInVariant()
    {
        tv::ecat::registerEsiMetaTypes();
        const esiInfo_s id{"a.xml", "T", "#x1", "#x2", "#x3", "4"};
        const QVariant v = QVariant::fromValue(id);
        // The type has to be known under this exact name, since Qt looks up metatypes by their
        // name text.
        QCOMPARE(QMetaType::typeName(v.userType()), "esiInfo_s");
        const esiInfo_s back = v.value<esiInfo_s>();
        QCOMPARE(back.fileName, id.fileName);
        QCOMPARE(back.slotNumber, id.slotNumber);
    }
};
// A class with Q_OBJECT in a .cpp file needs its generated moc file included at the end, as below,
// or its meta-object code is missing from the build.
TV_TEST_CLASS(TestEsiReader)

#include "tst_esireader.moc"
