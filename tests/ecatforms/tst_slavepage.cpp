// The slave page's Basic, DC Clock and CoE tabs: identity of a device or a module node,
// the station address, the DC op modes and sync unit 0, the object dictionary, and the
// switch between editing and monitoring.
#include "ecatformsutil.h"
#include "ecatstate.h"
#include "pagetest.h"
#include "testregistry.h"
#include "testtiming.h"
#include "textfit.h"
#include "translationscope.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace pagetest;

namespace {
// Comes back by value, so tests can rename or remove op modes in their copy before the page is
// shown. deviceIdentity expects station address 3 from it.
EtherCATInfo shownDrive()
{
    EtherCATInfo s = ecatforms::slave(QStringLiteral("cia402_drive.xml"), 3, 8);
    s.expertMode = 1;
    return s;
}

// Reads the configuration, not the combo box, so tests can compare what is stored with what is
// shown. The loop starts at 1 to skip the head record; element 0 of the result is therefore
// opModes.at(1).
QStringList opModeDescs()
{
    QStringList descs;
    const QList<EsiOpMode> &modes = ecatSlaveList.at(0).devices.at(1).opModes;
    for (int m = 1; m < modes.size(); ++m)
        descs << modes.at(m).desc;
    return descs;
}
} // namespace

class TestSlavePage : public QObject
{
    Q_OBJECT

private slots:
    // The page works on globals such as ecatSlaveList, ecatCurrentModule and ecatCycleTime, so
    // they are reset around each test function and data row.
    void init() { tv::ecat::resetEditingState(); }
    void cleanup() { tv::ecat::resetEditingState(); }

    void deviceIdentity()
    {
        auto page = shownPage({shownDrive()}, 0);
        QCOMPARE(child<QLineEdit>(page.get(), "lineEdit_DeviceName")->text(),
                 QStringLiteral("CD-402"));
        QCOMPARE(child<QLabel>(page.get(), "label_DeviceProduct")->text(),
                 QStringLiteral("#x00000402"));
        QCOMPARE(child<QLabel>(page.get(), "label_DeviceRevision")->text(),
                 QStringLiteral("#x00000003"));
        QCOMPARE(child<QLabel>(page.get(), "label_DeviceDscri")->text(),
                 QStringLiteral("CiA 402 test drive"));
        QCOMPARE(child<QLabel>(page.get(), "label_DeviceVendor")->text(),
                 QStringLiteral("Test Motion"));
        QCOMPARE(child<QLabel>(page.get(), "label_DevicePath")->text(), QStringLiteral("No"));
        QCOMPARE(child<QSpinBox>(page.get(), "spinBox_stationAddress")->value(), 3);
        // The same two boxes are disabled for a module node, see moduleNode; here they must be
        // usable.
        QVERIFY(child<QGroupBox>(page.get(), "groupBox_2")->isEnabled());
        QVERIFY(child<QGroupBox>(page.get(), "groupBox_13")->isEnabled());
    }

    // A module node shows the module, lists the module's PDOs with their addresses,
    // and offers neither the address nor the user mode.
    void moduleNode()
    {
        EtherCATInfo slave = shownDrive();
        slave.slaveType = 4;
        EsiModule module;
        module.type = QStringLiteral("AI-4");
        module.name = QStringLiteral("Analog inputs");
        module.productCode = QStringLiteral("#x7001");
        module.revisionNo = QStringLiteral("#x2");
        EsiTxPdo pdo;
        pdo.name = QStringLiteral("AI Inputs");
        pdo.index = QStringLiteral("#x1a10");
        pdo.sm = QStringLiteral("3");
        EsiEntry entry;
        entry.name = QStringLiteral("Channel 1");
        entry.index = QStringLiteral("#x6000");
        entry.subIndex = QStringLiteral("1");
        entry.bitLen = QStringLiteral("16");
        entry.plcAddress = QStringLiteral("%IW4");
        // The blank first elements fill index 0, which the page skips: the tree below shows "AI
        // Inputs" as its first node and "Channel 1" as that node's first child.
        pdo.entries = {EsiEntry(), entry};
        module.txPdos = {EsiTxPdo(), pdo};
        slave.modules = {EsiModule(), module};
        // Has to be set before the page is shown, since the fill decides by it whether the module
        // or the device appears.
        ecatCurrentModule = 1;
        auto page = shownPage({slave}, 0);
        // The name field shows the module's type, "AI-4", while its name, "Analog inputs", goes
        // into the description label.
        QCOMPARE(child<QLineEdit>(page.get(), "lineEdit_DeviceName")->text(),
                 QStringLiteral("AI-4"));
        QCOMPARE(child<QLabel>(page.get(), "label_DeviceProduct")->text(),
                 QStringLiteral("#x7001"));
        QCOMPARE(child<QLabel>(page.get(), "label_DeviceDscri")->text(),
                 QStringLiteral("Analog inputs"));
        QVERIFY(!child<QGroupBox>(page.get(), "groupBox_2")->isEnabled());
        QVERIFY(!child<QGroupBox>(page.get(), "groupBox_13")->isEnabled());
        auto *txTree = child<QTreeWidget>(page.get(), "treeWidget_Txpdo");
        QCOMPARE(topTexts(txTree), QStringList{"AI Inputs"});
        QTreeWidgetItem *channel = txTree->topLevelItem(0)->child(0);
        // The sub-index is padded to two digits: "1" is shown as "01".
        QCOMPARE(channel->text(1), QStringLiteral("#x6000 : 01"));
        QCOMPARE(channel->text(3), QStringLiteral("%IW4"));
    }

    void stationAddress()
    {
        auto page = shownPage({shownDrive()}, 0);
        QSignalSpy station(page.get(), &slaveparam::updateStation);
        auto *spin = child<QSpinBox>(page.get(), "spinBox_stationAddress");
        // A widget on a hidden tab cannot take the keyboard focus, so its tab is brought to the
        // front before the keys are sent.
        child<QTabWidget>(page.get(), "tabWidget_slaveEdit")->setCurrentIndex(0);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("10001"));
        // The box may keep the digits typed so far, but it must not reach 10001. Which smaller
        // value remains is left open.
        QVERIFY(spin->value() <= 10000);
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("5"));
        // The typing above may already have set the flag. Clearing it here ties the check below to
        // the Return key.
        ecatModified = false;
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(ecatSlaveList.at(0).stationAddress, 5);
        QVERIFY(ecatModified);
        // Asks for at least one signal, because the number sent while typing is not part of what
        // is tested.
        QVERIFY(station.count() >= 1);
    }

    // The rows vary just the text of the first op mode. The expected index is 0 throughout, so
    // neither a missing "DC" nor lower case may move the selection.
    void dcModeShown_data()
    {
        QTest::addColumn<QString>("firstDesc");
        QTest::addColumn<int>("current");
        // The first op mode is the one written, DC or not: the box shows it.
        QTest::newRow("first is DC") << "DC-Synchron" << 0;
        QTest::newRow("first is not DC") << "Free" << 0;
        QTest::newRow("lower case") << "dc sync" << 0;
    }

    void dcModeShown()
    {
        QFETCH(QString, firstDesc);
        QFETCH(int, current);
        EtherCATInfo slave = shownDrive();
        slave.devices[1].opModes[1].desc = firstDesc;
        // Set before the page is shown, because the fill copies it into the sync cycle field and
        // the sync unit label.
        ecatCycleTime = 2000;
        auto page = shownPage({slave}, 0);
        auto *combo = child<QComboBox>(page.get(), "comboBox_DcMode");
        // Three op modes without the head record, one item for each.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentIndex(), current);
        QCOMPARE(combo->currentText(), opModeDescs().first());
        QCOMPARE(child<QLineEdit>(page.get(), "lineEdit_SyncCycle")->text(),
                 QStringLiteral("2000"));
        QCOMPARE(child<QLabel>(page.get(), "label_syncUnitCycle")->text(), QStringLiteral("2000"));
        // Filling the boxes from code must not count as an edit, or merely opening the page would
        // mark the configuration as changed.
        QVERIFY(!ecatModified);
    }

    void choosingADcModeSwapsOpModes()
    {
        EtherCATInfo slave = shownDrive();
        // Leaves two op modes, so choosing the other one is a plain swap that can be read from the
        // order.
        slave.devices[1].opModes.removeLast();
        auto page = shownPage({slave}, 0);
        QSignalSpy modeSelect(page.get(), &slaveparam::slaveModeSelect);
        auto *combo = child<QComboBox>(page.get(), "comboBox_DcMode");
        child<QTabWidget>(page.get(), "tabWidget_slaveEdit")->setCurrentIndex(2);
        combo->setFocus();
        // Down moves from item 0 to item 1, and "DC external" becomes the first op mode. The box
        // keeps its own order, so Up returns to "DC-Synchron" and restores the list.
        QTest::keyClick(combo, Qt::Key_Down); // item 1
        QCOMPARE(opModeDescs(), (QStringList{"DC external", "DC-Synchron"}));
        QTest::keyClick(combo, Qt::Key_Up); // item 0
        QCOMPARE(opModeDescs(), (QStringList{"DC-Synchron", "DC external"}));
        // One signal for each of the two choices, the one that restores the old order included.
        QCOMPARE(modeSelect.count(), 2);
        QVERIFY(ecatModified);
    }

    // The op mode written is the one the box shows: whichever item is chosen, also the
    // one already shown chosen again from the list, or the third of three.
    void chosenDcModeIsTheOneWritten()
    {
        auto page = shownPage({shownDrive()}, 0);
        auto *combo = child<QComboBox>(page.get(), "comboBox_DcMode");
        child<QTabWidget>(page.get(), "tabWidget_slaveEdit")->setCurrentIndex(2);
        QCOMPARE(combo->count(), 3);
        // Noted once at the start: the op modes are reordered by each new choice, while the items
        // of the box have to keep their places.
        const QStringList items{combo->itemText(0), combo->itemText(1), combo->itemText(2)};
        // The pairs 2, 2 and 1, 1 choose the item that is already shown. An implementation that
        // swapped by index regardless would bring a different mode to the front on the second
        // choice.
        for (int index : {2, 2, 0, 1, 1, 0}) {
            combo->showPopup();
            QAbstractItemView *list = combo->view();
            QVERIFY(QTest::qWaitForWindowExposed(list->window()));
            const QModelIndex at = list->model()->index(index, 0);
            // The item must lie inside the viewport, or its rectangle gives a point that the click
            // cannot hit.
            list->scrollTo(at);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
            // The popup may take a moment to close, and the next round opens it again, so the loop
            // waits until it is hidden.
            TV_TRY_VERIFY(!list->window()->isVisible());
            QCOMPARE(combo->currentText(), items.at(index));
            // value(0) yields an empty string for an empty list, so losing the modes shows as a
            // failed comparison instead of an assertion.
            QCOMPARE(opModeDescs().value(0), items.at(index));
            QCOMPARE(opModeDescs().size(), 3);
        }
    }

    // The results follow from a cycle time of 1000: "/3" gives 1000 / 3 = 333 with the fraction
    // dropped, "x4" gives 4 * 1000 = 4000. A text with neither sign, such as "3", gives 0.
    void syncUnitCycle_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("cycle");
        QTest::newRow("divisor 3") << "/3"
                                   << "333";
        QTest::newRow("factor 4") << "x4"
                                  << "4000";
        QTest::newRow("neither") << "3"
                                 << "0";
    }

    void syncUnitCycle()
    {
        QFETCH(QString, item);
        QFETCH(QString, cycle);
        auto page = shownPage({shownDrive()}, 0);
        auto *combo = child<QComboBox>(page.get(), "comboBox_syncCycleSelect");
        // An item the form does not offer is added, so that odd texts run through the same slot as
        // the regular ones.
        if (combo->findText(item) < 0)
            combo->addItem(item);
        combo->setCurrentIndex(combo->findText(item));
        QCOMPARE(child<QLabel>(page.get(), "label_syncUnitCycle")->text(), cycle);
        QCOMPARE(child<QLineEdit>(page.get(), "lineEdit_userDefineCycle")->text(), cycle);
        // The op mode at index 1 is the one written, so the computed cycle must arrive there as
        // well as in the two widgets.
        QCOMPARE(ecatSlaveList.at(0).devices.at(1).opModes.at(1).cycleTimeSync0, cycle);
        QVERIFY(ecatModified);
    }

    void syncUnitCustomCycleAndShift()
    {
        auto page = shownPage({shownDrive()}, 0);
        auto *lock = child<QCheckBox>(page.get(), "checkBox_ResetLock");
        lock->setEnabled(true); // the form keeps it disabled; the unit is reached through it
        child<QTabWidget>(page.get(), "tabWidget_slaveEdit")->setCurrentIndex(2);
        lock->setFocus();
        // Space toggles the focused check box as a user would, and that has to enable the sync
        // unit group.
        QTest::keyClick(lock, Qt::Key_Space);
        QVERIFY(child<QGroupBox>(page.get(), "groupBox_SyncUnit")->isEnabled());
        // The two sources of the cycle exclude each other: choosing the custom one opens the text
        // field and locks the combo box.
        QTest::mouseClick(child<QRadioButton>(page.get(), "radioButton_userDefine"),
                          Qt::LeftButton);
        auto *custom = child<QLineEdit>(page.get(), "lineEdit_userDefineCycle");
        QVERIFY(custom->isEnabled());
        QVERIFY(!child<QComboBox>(page.get(), "comboBox_syncCycleSelect")->isEnabled());
        // A reference into the global list, so the checks below read the stored values after each
        // Return without fetching the mode again.
        const EsiOpMode &mode = ecatSlaveList.at(0).devices.at(1).opModes.at(1);
        // A text that is no number is taken as 0, and the field then says so: it never
        // shows a cycle the configuration does not hold.
        custom->setFocus();
        custom->selectAll();
        // These are two letters O, not zeros. The text as a whole is rejected, so the result is 0
        // and not the leading 15.
        QTest::keyClicks(custom, QStringLiteral("15OO"));
        QTest::keyClick(custom, Qt::Key_Return);
        QCOMPARE(mode.cycleTimeSync0, QStringLiteral("0"));
        QCOMPARE(custom->text(), QStringLiteral("0"));
        custom->selectAll();
        QTest::keyClicks(custom, QStringLiteral("1500"));
        QTest::keyClick(custom, Qt::Key_Return);
        auto *shift = child<QLineEdit>(page.get(), "lineEdit_shiftTime");
        shift->setFocus();
        // Typed without selecting the old text first. Whatever stood there, the letters keep the
        // whole from being a number, so the shift becomes 0.
        QTest::keyClicks(shift, QStringLiteral("abc"));
        QTest::keyClick(shift, Qt::Key_Return);
        QCOMPARE(shift->text(), QStringLiteral("0"));
        // The rejected shift must leave the cycle entered before it alone.
        QCOMPARE(mode.cycleTimeSync0, QStringLiteral("1500"));
        QCOMPARE(mode.shiftTimeSync0, QStringLiteral("0"));
        QCOMPARE(child<QLabel>(page.get(), "label_syncUnitCycle")->text(), QStringLiteral("1500"));
    }

    void objectDictionary()
    {
        auto page = shownPage({shownDrive()}, 0);
        auto *tree = child<QTreeWidget>(page.get(), "treeWidget_CoeObject");
        // The complete dictionary, in contrast to the add-entry dialog, which leaves out #x1c12
        // and #x1000 because they cannot be mapped.
        QCOMPARE(topTexts(tree), (QStringList{"#x6040", "#x6077", "#x1c12", "#x2000", "#x1000"}));
        QTreeWidgetItem *assign = tree->topLevelItem(2);
        // In this tree the sub-items are named by a three-digit number, starting with sub-index 0.
        QCOMPARE(childTexts(assign, 1), (QStringList{"SubIndex 000", "SubIndex 001"}));
        QCOMPARE(assign->child(1)->text(2), QStringLiteral("16")); // the bit offset
        QCOMPARE(tree->topLevelItem(0)->text(2), QStringLiteral("0000"));
        QCOMPARE(tree->topLevelItem(3)->childCount(), 3);
        QVERIFY(!(tree->topLevelItem(0)->flags() & Qt::ItemIsEditable));
    }

    void monitoringShowsOnlyThePdoData()
    {
        auto page = shownPage({shownDrive()}, 0);
        auto *tabs = child<QTabWidget>(page.get(), "tabWidget_slaveEdit");
        page->setMonitoring(true);
        // Switching to monitoring also brings tab 4 to the front, because the tabs before it are
        // locked.
        QCOMPARE(tabs->currentIndex(), 4);
        for (int t = 0; t < 4; ++t)
            QVERIFY(!tabs->isTabEnabled(t));
        QVERIFY(tabs->isTabEnabled(4));
        // A refill must not unlock the editing tabs as a side effect.
        page->showSlaveExpert(); // the dialog refills the page while monitoring
        QVERIFY(!tabs->isTabEnabled(1));
        page->setMonitoring(false);
        for (int t = 0; t < 4; ++t)
            QVERIFY(tabs->isTabEnabled(t));
        // The lock is reversed on leaving: tabs 0 to 3 open again and tab 4 closes.
        QVERIFY(!tabs->isTabEnabled(4));
    }

    // The Basic tab as the user sees it; kept as ecatforms-basic.png.
    void screenshotOfTheBasicTab()
    {
        auto page = shownPage({shownDrive()}, 0);
        child<QTabWidget>(page.get(), "tabWidget_slaveEdit")->setCurrentIndex(0);
        // Written next to the test program, so the place does not depend on the working directory.
        const QString file =
            QDir(QCoreApplication::applicationDirPath()).filePath("ecatforms-basic.png");
        // The refilled texts change the size hints: the layouts settle before the picture.
        auto *modes = child<QWidget>(page.get(), "groupBox_PdoMode");
        // Until the group box has reached its minimum height, the picture would show squeezed
        // texts.
        TV_TRY_VERIFY(modes->height() >= modes->minimumSizeHint().height());
        QVERIFY(page->grab().save(file));
        QVERIFY(QFileInfo(file).size() > 0);
    }

    // The PDO lists of the Process Data tab show each column heading whole, "Associated
    // Address" among them, in either language.
    void pdoHeadingsFit_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << 0;
        QTest::newRow("zh") << 1;
    }
    void pdoHeadingsFit()
    {
        QFETCH(int, language);
        // Created before the page, so that the page takes its texts in this language, and
        // destroyed after it, because locals go in reverse order.
        tvtest::TranslationScope translation(language);
        QVERIFY(translation.loaded());
        auto page = shownPage({shownDrive()}, 0);
        auto *tabs = child<QTabWidget>(page.get(), "tabWidget_slaveEdit");
        auto *rx = child<QTreeWidget>(page.get(), "treeWidget_Rxpdo");
        auto *tx = child<QTreeWidget>(page.get(), "treeWidget_Txpdo");
        // Finds the tab by what it contains instead of by a fixed index, so reordering the tabs
        // does not break the test.
        for (int t = 0; t < tabs->count(); ++t)
            if (tabs->widget(t)->isAncestorOf(rx))
                tabs->setCurrentIndex(t);
        // Headings on a hidden tab have no settled layout, so measuring them would prove nothing.
        QVERIFY(rx->isVisible());
        QStringList problems;
        for (QTreeWidget *tree : {rx, tx}) {
            // The layout settles on the widened minimum before the headings are measured.
            TV_TRY_VERIFY(tree->width() >= tree->minimumWidth());
            problems << tvtest::textfit::problemsIn(tree->header());
        }
        // Both trees are measured before the test fails, so one run names the headings that do not
        // fit in either of them.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

TV_TEST_CLASS(TestSlavePage)
#include "tst_slavepage.moc"
