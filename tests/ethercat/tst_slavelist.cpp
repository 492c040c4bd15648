// The access layer over the configured slave list.
#include "ecatstate.h"
#include "ecattestutil.h"
#include "slavelistaccess.h"
#include "testregistry.h"

#include <QTest>

// Checks that index-based counters, getters and setters read and write the global ecatSlaveList.
// Before a test runs, the list is reset and filled with three fixture slaves, and their append
// order fixes the slave indexes used below: 0 is MC-300, 1 is SD-100 and 2 is AIO-8. Values set
// through the access layer are looked up again in the list itself, and bad indexes have to give
// empty strings or zero counts. Cleanup resets the list because it outlives the test object.
class TestSlaveListAccess : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        tv::ecat::resetEditingState();
        ecatSlaveList.append(ecattest::slaveFromFixture("modular.xml", "MC-300", 1001));
        ecatSlaveList.append(ecattest::slaveFromFixture("simple_drive.xml", "SD-100", 1002));
        ecatSlaveList.append(ecattest::slaveFromFixture("arrays.xml", "AIO-8", 1003));
    }
    void cleanup() { tv::ecat::resetEditingState(); }

    void countsIncludePlaceholders()
    {
        // Slot 0 of the device list is a placeholder and the matched device sits at 1, so a slave
        // with one device counts 2. The PDO count of 3 likewise means that indexes 1 and 2 are
        // real.
        QCOMPARE(SlaveListAccess::deviceCount(1), 2);
        QCOMPARE(SlaveListAccess::txPdoCount(1), 3);
        QCOMPARE(SlaveListAccess::rxPdoCount(1), 2);
        QCOMPARE(SlaveListAccess::getTxPdoName(1, 1), QString("Inputs A"));
        QCOMPARE(SlaveListAccess::txPdoEntryCount(1, 2), 3);
        QCOMPARE(SlaveListAccess::getTxPdoEntryName(1, 2, 2), QString("Error Code"));
        QCOMPARE(SlaveListAccess::opModeCount(1), 3);
        QCOMPARE(SlaveListAccess::getOpModeAssignActivate(1, 1), QString("#x0300"));
        QCOMPARE(SlaveListAccess::dataTypeCount(2), 4);
        QCOMPARE(SlaveListAccess::dataTypeSubItemCount(2, 3), 3);
        QCOMPARE(SlaveListAccess::getDataTypeSubItemType(2, 3, 2), QString("DT1C12ARR"));
        QCOMPARE(SlaveListAccess::getDataTypeElements(2, 2), QString("4"));
        QCOMPARE(SlaveListAccess::objectCount(2), 3);
        QCOMPARE(SlaveListAccess::getObjectName(2, 1), QString("Device type"));
        // A list without items has no placeholder either: the count is 0, not 1.
        QCOMPARE(SlaveListAccess::objectSubItemCount(2, 1), 0);
        QCOMPARE(SlaveListAccess::getVendorName(1), QString("Sample Drives"));
        QCOMPARE(SlaveListAccess::getGroupType(0), QString("Coupler"));
        QCOMPARE(SlaveListAccess::getDeviceType(0), QString("MC-300"));
        QCOMPARE(SlaveListAccess::getTxPdoExclude(1, 1, 2), QString("#x1A03"));
    }

    void settersReachTheList()
    {
        SlaveListAccess::setDeviceType(2, "Renamed");
        QCOMPARE(SlaveListAccess::getDeviceType(2), QString("Renamed"));
        QCOMPARE(ecatSlaveList.at(2).devices.at(1).type, QString("Renamed"));
        // The neighbouring slave must keep its type, which shows that the setter honours the slave
        // index.
        QCOMPARE(ecatSlaveList.at(1).devices.at(1).type, QString("SD-100"));

        SlaveListAccess::setRxPdoEntryBitLen(1, 1, 2, "64");
        QCOMPARE(ecatSlaveList.at(1).devices.at(1).rxPdos.at(1).entries.at(2).bitLen,
                 QString("64"));
        SlaveListAccess::setRxPdoExclude(1, 1, 0, "#x1601");
        // Exclude slots count from 0 without a placeholder, unlike the PDO index before them.
        QCOMPARE(ecatSlaveList.at(1).devices.at(1).rxPdos.at(1).exclude[0], QString("#x1601"));
        SlaveListAccess::setVendorName(0, "Other");
        QCOMPARE(ecatSlaveList.at(0).vendorNames.at(1).text, QString("Other"));
        SlaveListAccess::setGroupImage(0, "FF");
        QCOMPARE(ecatSlaveList.at(0).group.image, QString("FF"));
        SlaveListAccess::setObjectDefaultData(2, 2, "0116");
        QCOMPARE(SlaveListAccess::getObjectDefaultData(2, 2), QString("0116"));
    }

    void outOfRangeIsHarmless()
    {
        const QList<EtherCATInfo> before = ecatSlaveList;
        QVERIFY(SlaveListAccess::getDeviceType(7).isEmpty());
        QVERIFY(SlaveListAccess::getRxPdoName(1, 9).isEmpty());
        QVERIFY(SlaveListAccess::getTxPdoEntryIndex(1, 1, -1).isEmpty());
        QVERIFY(SlaveListAccess::getTxPdoExclude(1, 1, 3).isEmpty());
        QVERIFY(SlaveListAccess::getVendorName(-1).isEmpty());
        QCOMPARE(SlaveListAccess::rxPdoEntryCount(1, 5), 0);
        QCOMPARE(SlaveListAccess::opModeCount(3), 0);
        // Three slaves are loaded, so 3 is the first index past the end.
        SlaveListAccess::setDeviceName(3, "x");
        // Object 1 of slave 2 has no sub-items, so even index 0 is out of range and the setter
        // must not create one.
        SlaveListAccess::setObjectSubItemName(2, 1, 0, "x");
        SlaveListAccess::setTxPdoExclude(1, 1, -1, "x");
        QCOMPARE(ecatSlaveList.size(), before.size());
        QCOMPARE(ecatSlaveList.at(2).devices.at(1).profile.objects.at(1).subItems.size(), 0);

        // A slave whose device did not match has only the placeholder.
        ecatSlaveList.append(EtherCATInfo());
        // With only slot 0 filled, the type lookup must come back empty and not fall back to the
        // placeholder.
        ecatSlaveList.last().devices.append(EsiDevice());
        QVERIFY(SlaveListAccess::getDeviceType(3).isEmpty());
        QCOMPARE(SlaveListAccess::deviceCount(3), 1);
    }
};
TV_TEST_CLASS(TestSlaveListAccess)

#include "tst_slavelist.moc"
