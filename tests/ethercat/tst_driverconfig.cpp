// The driver configuration reader and its process-wide results.
#include "driverconfigreader.h"
#include "testregistry.h"

#include <QBuffer>
#include <QTest>

namespace {

// Parses a document held in memory; doc is taken by value because QBuffer needs a non-const array
// to point at. The slaves and the count land in the process-wide driverSlaves and
// driverSlaveCount, where the tests look for them.
bool readDriver(QByteArray doc, QString *error = nullptr)
{
    QBuffer buffer(&doc);
    buffer.open(QIODevice::ReadOnly);
    DriverConfigReader reader;
    const bool ok = reader.read(&buffer);
    if (error)
        *error = reader.errorString();
    return ok;
}

} // namespace

class TestDriverConfigReader : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init before each test function. Without the clearing, results of one test would
    // still stand when the next one starts.
    void init()
    {
        driverSlaves.clear();
        driverSlaveCount.clear();
    }

    void slavesAndCount()
    {
        // Four records come from three kinds of Slave: one Info gives one record (A), no Info
        // gives none, and two Infos give two (B and C); D shows that a second Config is read too.
        // The count of 9 sits inside Note, so it must not replace the 3.
        const QByteArray doc =
            "<DriverConfig><Note><Config><Master><SlaveCount>9</SlaveCount></Master></Config></"
            "Note>"
            "<Config><Master><SlaveCount>3</SlaveCount><Other/></Master>"
            "<Slave><Info><Name>A</Name><PhysAddr>1001</PhysAddr><AutoIncAddr>0</AutoIncAddr>"
            "<VendorId>#x1</VendorId><ProductCode>#x2</ProductCode><RevisionNo>#x3</RevisionNo></"
            "Info></Slave>"
            "<Slave><Other/></Slave>"
            "<Slave><Info><Name>B</Name><PhysAddr>1002</PhysAddr></Info><Info><Name>C</Name></"
            "Info></Slave>"
            "</Config><Config><Slave><Info><Name>D</Name></Info></Slave></Config></DriverConfig>";
        QVERIFY(readDriver(doc));
        QCOMPARE(driverSlaveCount, QString("3"));
        QCOMPARE(driverSlaves.size(), 4);
        QCOMPARE(driverSlaves.at(0).physAddr, QString("1001"));
        QCOMPARE(driverSlaves.at(0).vendorId, QString("#x1"));
        QCOMPARE(driverSlaves.at(0).productCode, QString("#x2"));
        QCOMPARE(driverSlaves.at(0).revisionNo, QString("#x3"));
        QCOMPARE(driverSlaves.at(1).name, QString("B"));
        // A second Info of one Slave starts from the first one's values.
        QCOMPARE(driverSlaves.at(2).name, QString("C"));
        QCOMPARE(driverSlaves.at(2).physAddr, QString("1002"));
        QCOMPARE(driverSlaves.at(3).name, QString("D"));
        QVERIFY(driverSlaves.at(3).physAddr.isEmpty());
        dumpDriverConfig();
    }

    void secondReadReplacesSlavesKeepsCount()
    {
        QVERIFY(readDriver("<DriverConfig><Config><Master><SlaveCount>1</SlaveCount></Master>"
                           "<Slave><Info><Name>A</Name></Info></Slave></Config></DriverConfig>"));
        QCOMPARE(driverSlaves.size(), 1);
        // This document has neither a Slave nor a SlaveCount: the list is emptied by the read, but
        // the count keeps its earlier value of 1.
        QVERIFY(readDriver("<DriverConfig><Config/></DriverConfig>"));
        QVERIFY(driverSlaves.isEmpty());
        QCOMPARE(driverSlaveCount, QString("1"));
    }

    void failures()
    {
        QVERIFY(readDriver("<DriverConfig><Config><Slave><Info><Name>A</Name></Info></Slave></"
                           "Config></DriverConfig>"));
        QString error;
        QVERIFY(!readDriver("<EtherCATConfig/>", &error));
        QVERIFY(error.startsWith("Error:XML file format error.  Line:1"));
        QCOMPARE(driverSlaves.size(), 1); // untouched by a wrong root
        // The root is right, so the old list with A is dropped before the error. The element
        // inside the second Name then stops the read, leaving B, which was complete by then, and
        // no record for C.
        QVERIFY(
            !readDriver("<DriverConfig><Config><Slave><Info><Name>B</Name></Info></Slave>"
                        "<Slave><Info><Name>C<i/></Name></Info></Slave></Config></DriverConfig>",
                        &error));
        QCOMPARE(driverSlaves.size(), 1);
        QCOMPARE(driverSlaves.at(0).name, QString("B"));
        QVERIFY(!readDriver(QByteArray()));
    }
};
TV_TEST_CLASS(TestDriverConfigReader)

#include "tst_driverconfig.moc"
