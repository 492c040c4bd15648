// PDO assignment on the slave page: the easy form's ready-made PDOs and their operation
// modes, the advanced form's single assignment per direction, and restoring a saved or
// uploaded assignment.
#include "ecatformsutil.h"
#include "ecatstate.h"
#include "pagetest.h"
#include "testregistry.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace pagetest;

namespace {
const QStringList easyRx{"Control Word", "Target Position", "ModeOfOperation"};
const QStringList easyTx{"Status Word", "Actual Position", "ModeOfOperationDisplay"};

EtherCATInfo freshDrive(int operationMode)
{
    return ecatforms::slave(QStringLiteral("cia402_drive.xml"), 1, operationMode);
}

const EsiDevice &device()
{
    return ecatSlaveList.at(ecatCurrentSlave).devices.at(1);
}

entry_eni_t savedEntry(const char *name, const char *index = "", const char *subIndex = "0",
                       const char *bitLen = "16")
{
    entry_eni_t e;
    e.name = QString::fromLatin1(name);
    e.index = QString::fromLatin1(index);
    e.subIndex = QString::fromLatin1(subIndex);
    e.bitLen = QString::fromLatin1(bitLen);
    return e;
}
} // namespace

class TestPdoAssignment : public QObject
{
    Q_OBJECT

private slots:
    void init() { tv::ecat::resetEditingState(); }
    void cleanup() { tv::ecat::resetEditingState(); }

    // A new drive opens in the advanced form without losing any PDO of its own; "Easy
    // Mode" then shows the ready-made pair with the velocity entries at position 4.
    void easyModeWithVelocity()
    {
        auto page = shownPage({freshDrive(9)}, 0);
        const int ownRx = device().rxPdos.size();
        const int ownTx = device().txPdos.size();
        QCOMPARE(ecatSlaveList.at(0).expertMode, 1);
        QCOMPARE(ownRx, 3); // placeholder + 2: nothing removed by the switch
        QCOMPARE(ownTx, 3);
        auto *rxTree = child<QTreeWidget>(page.get(), "treeWidget_Rxpdo");
        auto *txTree = child<QTreeWidget>(page.get(), "treeWidget_Txpdo");
        QCOMPARE(topTexts(txTree), (QStringList{"Inputs 1A00", "Inputs 1A01"}));

        ecatModified = false;
        QTest::mouseClick(child<QRadioButton>(page.get(), "radioButton_normalMode"),
                          Qt::LeftButton);
        const EtherCATInfo &s = ecatSlaveList.at(0);
        QCOMPARE(s.expertMode, 0);
        QVERIFY(ecatModified);
        QVERIFY(page->easyModeChosen);
        QCOMPARE(topTexts(rxTree), QStringList{"customize RXPDO"});
        QCOMPARE(topTexts(txTree), QStringList{"customize TXPDO"});
        QCOMPARE(childTexts(rxTree->topLevelItem(0)), easyRx + QStringList{"Target Velocity"});
        QCOMPARE(childTexts(txTree->topLevelItem(0)), easyTx + QStringList{"Actual Velocity"});
        QCOMPARE(rxTree->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(txTree->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(childTexts(txTree->topLevelItem(0), 1).first(), QStringLiteral("#x6041 : 00"));
        QCOMPARE(int(s.velRxEntry), 4);
        QCOMPARE(int(s.velTxEntry), 4);
        QVERIFY(s.velEntriesAdded);
        QCOMPARE(device().rxPdos.last().index, QStringLiteral("#x1600"));
        QCOMPARE(device().txPdos.last().index, QStringLiteral("#x1a00"));
        QCOMPARE(page->txPdoNameLists().at(0).first(), QStringLiteral("customize TXPDO"));
        QVERIFY(child<QRadioButton>(page.get(), "radio_velMode")->isChecked());

        // Torque replaces the velocity pair at position 4; Location removes it.
        QTest::mouseClick(child<QRadioButton>(page.get(), "radio_torMode"), Qt::LeftButton);
        QCOMPARE(entryNames(device().rxPdos.last()), easyRx + QStringList{"Target Torque"});
        QCOMPARE(entryNames(device().txPdos.last()), easyTx + QStringList{"Actual Torque"});
        QCOMPARE(ecatSlaveList.at(0).operationMode, 10);
        QCOMPARE(int(ecatSlaveList.at(0).torRxEntry), 4);
        QVERIFY(!ecatSlaveList.at(0).velEntriesAdded);
        // A second click on the checked button maps the torque pair once only.
        QTest::mouseClick(child<QRadioButton>(page.get(), "radio_torMode"), Qt::LeftButton);
        QCOMPARE(entryNames(device().txPdos.last()), easyTx + QStringList{"Actual Torque"});
        QCOMPARE(childTexts(txTree->topLevelItem(0)), easyTx + QStringList{"Actual Torque"});

        QTest::mouseClick(child<QRadioButton>(page.get(), "radio_posMode"), Qt::LeftButton);
        QCOMPARE(entryNames(device().rxPdos.last()), easyRx);
        QCOMPARE(entryNames(device().txPdos.last()), easyTx);
        QCOMPARE(ecatSlaveList.at(0).operationMode, 8);
        QCOMPARE(childTexts(rxTree->topLevelItem(0)), easyRx);

        // Back to the advanced form: exactly the ready-made pair goes.
        QTest::mouseClick(child<QRadioButton>(page.get(), "radioButton_expertMode"),
                          Qt::LeftButton);
        QCOMPARE(device().rxPdos.size(), ownRx);
        QCOMPARE(device().txPdos.size(), ownTx);
        QCOMPARE(topTexts(rxTree), (QStringList{"Outputs 1600", "Outputs 1601"}));
    }

    // A drive the user put in the easy form stays in it when it is shown again after the
    // dialog cleared its easy-form choice (another slave added, the network reopened):
    // only a drive never in the easy form moves to the advanced one.
    void easyFormSurvivesBeingShownAgain()
    {
        auto page = shownPage({freshDrive(9)}, 0);
        QTest::mouseClick(child<QRadioButton>(page.get(), "radioButton_normalMode"),
                          Qt::LeftButton);
        QCOMPARE(ecatSlaveList.at(0).expertMode, 0);
        const QStringList rx = entryNames(device().rxPdos.last());
        QCOMPARE(rx, easyRx + QStringList{"Target Velocity"});
        const int pdos = device().rxPdos.size();

        page->easyModeChosen = false; // what adding another slave does
        ecatModified = false;
        page->showSlaveNormal();
        QCOMPARE(ecatSlaveList.at(0).expertMode, 0);
        QVERIFY(child<QRadioButton>(page.get(), "radioButton_normalMode")->isChecked());
        QCOMPARE(device().rxPdos.size(), pdos);
        QCOMPARE(entryNames(device().rxPdos.last()), rx);
        QCOMPARE(entryNames(device().txPdos.last()), easyTx + QStringList{"Actual Velocity"});
        QVERIFY(!ecatModified); // showing a slave is no change
    }

    // After easy form with velocity, the advanced form's mode buttons leave the device's
    // own PDOs alone, even where an entry sits at the velocity pair's old position.
    void advancedFormKeepsOwnEntries()
    {
        EtherCATInfo slave = freshDrive(9);
        QList<EsiEntry> &own = slave.devices[1].rxPdos[2].entries;
        while (own.size() < 6)
            own.append(own.last());
        auto page = shownPage({slave}, 0);
        QTest::mouseClick(child<QRadioButton>(page.get(), "radioButton_normalMode"),
                          Qt::LeftButton);
        QTest::mouseClick(child<QRadioButton>(page.get(), "radioButton_expertMode"),
                          Qt::LeftButton);
        QCOMPARE(device().rxPdos.size(), 3);
        QTest::mouseClick(child<QRadioButton>(page.get(), "radio_posMode"), Qt::LeftButton);
        QCOMPARE(ecatSlaveList.at(0).operationMode, 8);
        QCOMPARE(device().rxPdos.at(2).entries.size(), 6);
        QCOMPARE(device().txPdos.at(2).entries.size(), 2);
    }

    // The advanced form keeps one TxPDO assigned: of two with Sm 3 the first; checking
    // another moves the assignment, unchecking changes nothing.
    void expertFormAssignsOnePdo()
    {
        auto page = shownPage({freshDrive(8)}, 0);
        auto *txTree = child<QTreeWidget>(page.get(), "treeWidget_Txpdo");
        QCOMPARE(txTree->topLevelItemCount(), 2);
        QCOMPARE(txTree->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(txTree->topLevelItem(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(device().txPdos.at(1).sm, QStringLiteral("3"));
        QVERIFY(device().txPdos.at(2).sm.isEmpty());
        QCOMPARE(page->txPdoNameLists().at(0).first(), QStringLiteral("Inputs 1A00"));

        ecatModified = false;
        clickCheckBox(txTree, txTree->topLevelItem(1));
        QCOMPARE(txTree->topLevelItem(1)->checkState(0), Qt::Checked);
        QCOMPARE(txTree->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QVERIFY(device().txPdos.at(1).sm.isEmpty());
        QCOMPARE(device().txPdos.at(2).sm, QStringLiteral("3"));
        QCOMPARE(page->txPdoNameLists().at(0).first(), QStringLiteral("Inputs 1A01"));
        QVERIFY(ecatModified);

        // Unchecking the assigned PDO keeps the assignment, and the mark with it: the page
        // never shows a PDO as unmapped that a save writes as mapped.
        ecatModified = false;
        clickCheckBox(txTree, txTree->topLevelItem(1));
        QCOMPARE(txTree->topLevelItem(1)->checkState(0), Qt::Checked);
        QCOMPARE(txTree->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(device().txPdos.at(2).sm, QStringLiteral("3"));
        QVERIFY(device().txPdos.at(1).sm.isEmpty());
        QVERIFY(!ecatModified);
        auto *rxTree = child<QTreeWidget>(page.get(), "treeWidget_Rxpdo");
        QTreeWidgetItem *rxAssigned = nullptr;
        for (int i = 0; i < rxTree->topLevelItemCount(); ++i)
            if (rxTree->topLevelItem(i)->checkState(0) == Qt::Checked)
                rxAssigned = rxTree->topLevelItem(i);
        QVERIFY(rxAssigned);
        const int rxPosition = rxTree->indexOfTopLevelItem(rxAssigned) + 1;
        clickCheckBox(rxTree, rxAssigned);
        QCOMPARE(rxAssigned->checkState(0), Qt::Checked);
        QCOMPARE(device().rxPdos.at(rxPosition).sm, QStringLiteral("2"));
        QVERIFY(!ecatModified);
        // The page shown again agrees.
        page->showSlaveExpert();
        QCOMPARE(txTree->topLevelItem(1)->checkState(0), Qt::Checked);
        QCOMPARE(txTree->topLevelItem(0)->checkState(0), Qt::Unchecked);
    }

    // A saved easy-form slave comes back in the easy form with its mode's pair mapped
    // once, whatever mode the fresh slave had.
    void restoresSavedEasyForm_data()
    {
        QTest::addColumn<int>("freshMode");
        QTest::addColumn<QString>("savedTx");
        QTest::addColumn<QString>("savedRx");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::newRow("torque onto position") << 8 << "Actual Torque"
                                              << "Target Torque" << 10 << "radio_torMode";
        QTest::newRow("torque onto velocity") << 9 << "Actual Torque"
                                              << "Target Torque" << 10 << "radio_torMode";
        QTest::newRow("velocity onto velocity") << 9 << "Actual Velocity"
                                                << "Target Velocity" << 9 << "radio_velMode";
    }

    void restoresSavedEasyForm()
    {
        QFETCH(int, freshMode);
        QFETCH(QString, savedTx);
        QFETCH(QString, savedRx);
        QFETCH(int, mode);
        QFETCH(QString, button);
        auto page = shownPage({freshDrive(freshMode)}, 0);
        EtherCATInfo_RENI saved;
        slave_eni_t s;
        s.txPdo.name = QStringLiteral("customize TXPDO");
        s.rxPdo.name = QStringLiteral("customize RXPDO");
        s.txPdo.entries = {savedEntry("Status Word"), savedEntry("Actual Position"),
                           savedEntry("ModeOfOperationDisplay"), savedEntry("")};
        s.rxPdo.entries = {savedEntry("Control Word"), savedEntry("Target Position"),
                           savedEntry("ModeOfOperation"), savedEntry("")};
        s.txPdo.entries[3].name = savedTx;
        s.rxPdo.entries[3].name = savedRx;
        s.info.operationMode = QString::number(mode);
        saved.slaves = {s};
        page->restoreFromSaved(saved, 0, 1);
        QCOMPARE(ecatSlaveList.at(0).expertMode, 0);
        QCOMPARE(ecatSlaveList.at(0).operationMode, mode);
        QVERIFY(child<QRadioButton>(page.get(), "radioButton_normalMode")->isChecked());
        QVERIFY(child<QRadioButton>(page.get(), qPrintable(button))->isChecked());
        QCOMPARE(entryNames(device().txPdos.last()), easyTx + QStringList{savedTx});
        QCOMPARE(entryNames(device().rxPdos.last()), easyRx + QStringList{savedRx});
        QCOMPARE(device().txPdos.size(), 4); // the device's two and one ready-made
    }

    // An upload names PDOs by index only, in any letter case; the entries then follow
    // the controller and the dictionary.
    void restoresUploadedAssignment()
    {
        auto page = shownPage({freshDrive(8)}, 0);
        EtherCATInfo_RENI saved;
        slave_eni_t s;
        s.txPdo.index = QStringLiteral("0X1A01");
        s.txPdo.entries = {savedEntry("", "#x6077", "0", "16"), savedEntry("", "#x2000", "2")};
        s.rxPdo.index = QStringLiteral("#x1601");
        s.rxPdo.entries = {savedEntry("Target torque", "#x6071")};
        s.info.operationMode = QStringLiteral("9");
        s.cycleTime0 = QStringLiteral("1000");
        saved.slaves = {s};
        page->restoreFromSaved(saved, 0, 2);

        const EsiDevice &d = device();
        QVERIFY(d.txPdos.at(1).sm.isEmpty());
        QCOMPARE(d.txPdos.at(2).sm, QStringLiteral("3"));
        QCOMPARE(d.rxPdos.at(2).sm, QStringLiteral("2"));
        QVERIFY(d.rxPdos.at(1).sm.isEmpty());
        QCOMPARE(entryNames(d.txPdos.at(2)), (QStringList{"Torque actual value", "Gain I"}));
        QCOMPARE(d.txPdos.at(2).entries.at(2).dataType, QStringLiteral("UINT"));
        QCOMPARE(d.txPdos.at(2).entries.at(2).index, QStringLiteral("#x2000"));
        QCOMPARE(d.txPdos.at(2).entries.at(2).subIndex, QStringLiteral("2"));
        QCOMPARE(ecatSlaveList.at(0).operationMode, 9);
        QVERIFY(child<QRadioButton>(page.get(), "radio_velMode")->isChecked());
        // A DC cycle was saved and op mode 1 is DC already: the op modes stay.
        QCOMPARE(d.opModes.at(1).assignActivate, QStringLiteral("#x0300"));
        auto *txTree = child<QTreeWidget>(page.get(), "treeWidget_Txpdo");
        QCOMPARE(txTree->topLevelItem(1)->checkState(0), Qt::Checked);
    }

    void restoreSwapsOpModesToFreeRun()
    {
        EtherCATInfo slave = freshDrive(8);
        slave.devices[1].opModes.removeLast(); // DC, DC external
        auto page = shownPage({slave}, 0);
        EtherCATInfo_RENI saved;
        saved.slaves = {slave_eni_t()};
        saved.slaves[0].info.operationMode = QStringLiteral("8");
        QSignalSpy modeSelect(page.get(), &slaveparam::slaveModeSelect);
        page->restoreFromSaved(saved, 0, 1);
        QCOMPARE(device().opModes.at(1).assignActivate, QStringLiteral("#x700"));
        QCOMPARE(modeSelect.count(), 1);
        // A saved position outside the list changes nothing.
        page->restoreFromSaved(saved, 3, 1);
        QCOMPARE(device().opModes.at(1).assignActivate, QStringLiteral("#x700"));
    }

    void pdoNameListsFollowTheSlaves()
    {
        slaveparam page;
        page.appendPdoNameSlots({"a"}, {"A"});
        page.appendPdoNameSlots({"b"}, {"B"});
        page.appendPdoNameSlots({"c"}, {"C"});
        page.editPdoNameLists(1, 2); // c moved up
        QCOMPARE(page.txPdoNameLists(), (QList<QStringList>{{"a"}, {"c"}, {"b"}}));
        page.editPdoNameLists(2, 0); // a moved down
        QCOMPARE(page.rxPdoNameLists(), (QList<QStringList>{{"C"}, {"A"}, {"B"}}));
        page.editPdoNameLists(0, 1);
        QCOMPARE(page.txPdoNameLists(), (QList<QStringList>{{"c"}, {"b"}}));
        page.editPdoNameLists(0, -1);
        page.editPdoNameLists(2, 1); // the last cannot move down
        page.editPdoNameLists(1, 0); // the first cannot move up
        page.editPdoNameLists(7, 0);
        QCOMPARE(page.txPdoNameLists(), (QList<QStringList>{{"c"}, {"b"}}));
    }
};

TV_TEST_CLASS(TestPdoAssignment)
#include "tst_pdoassign.moc"
