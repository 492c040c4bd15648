// The master page: cycle period and offset pushed into every slave's DC-synchronous op
// modes, loaded settings, the clock adjustment mode, and what outlives the page.
#include "ecatformsutil.h"
#include "ecatstate.h"
#include "masterparam.h"
#include "pagetest.h"
#include "testregistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using pagetest::child;

namespace {
// Two drives: op modes #x0300, #x700, #x0000 and #x330, #x700, #x0000.
QList<EtherCATInfo> network()
{
    // The last argument is the operation mode. Both drives come from the same device file, so
    // their op modes differ just by the assignment made below.
    EtherCATInfo first = ecatforms::slave(QStringLiteral("cia402_drive.xml"), 1, 8);
    EtherCATInfo second = ecatforms::slave(QStringLiteral("cia402_drive.xml"), 2, 8);
    // Slot 0 of devices and opModes is a placeholder, which makes index 1 the first real one. The
    // first op modes now read #x0300 and #x330, and the page has to treat both as DC-synchronous.
    second.devices[1].opModes[1].assignActivate = QStringLiteral("#x330");
    return {first, second};
}

// Reads the SYNC0 cycle texts straight from the global slave list, in op mode order. The loop
// starts at 1 to skip the placeholder, so three op modes give three texts, with an empty one where
// no cycle is set.
QStringList cycles(int slave)
{
    QStringList texts;
    const QList<EsiOpMode> &modes = ecatSlaveList.at(slave).devices.at(1).opModes;
    for (int m = 1; m < modes.size(); ++m)
        texts << modes.at(m).cycleTimeSync0;
    return texts;
}

// Same walk as cycles(), over the SYNC0 shift, the field in which the page's offset ends up.
QStringList shifts(int slave)
{
    QStringList texts;
    const QList<EsiOpMode> &modes = ecatSlaveList.at(slave).devices.at(1).opModes;
    for (int m = 1; m < modes.size(); ++m)
        texts << modes.at(m).shiftTimeSync0;
    return texts;
}
} // namespace

class TestMasterPage : public QObject
{
    Q_OBJECT

private slots:
    // The page works on global editing state, so it is reset around each test function and each
    // data row; otherwise a period or modified flag left by one would decide the next.
    void init() { tv::ecat::resetEditingState(); }
    void cleanup() { tv::ecat::resetEditingState(); }

    void cycleAndOffsetReachTheDcOpModes()
    {
        ecatSlaveList = network();
        masterparam page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.showMaster(QStringLiteral("Master"), QStringLiteral("No refer slave."));
        QCOMPARE(child<QLineEdit>(&page, "lineEdit_macAddress")->text(),
                 QStringLiteral("FF:FF:FF:FF:FF:FF"));
        QCOMPARE(child<QLineEdit>(&page, "lineEdit_referDcSlave")->text(),
                 QStringLiteral("No refer slave."));
        // Showing the master must not count as an edit. The flag being false here also makes the
        // later check prove that the key press set it.
        QVERIFY(!ecatModified);

        auto *combo = child<QComboBox>(&page, "comboBox_cyclicTime");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("2000"));
        QCOMPARE(ecatCycleTime, 2000);
        QVERIFY(ecatModified);
        // The new period goes into the first op mode alone: #x700 stays at 7 and the free-running
        // #x0000 stays empty.
        QCOMPARE(cycles(0), (QStringList{"2000", "7", ""}));
        QCOMPARE(cycles(1), (QStringList{"2000", "7", ""}));

        auto *offset = child<QLineEdit>(&page, "lineEdit");
        offset->setFocus();
        // Selecting the old text first makes the typed digits replace it instead of being added to
        // it.
        offset->selectAll();
        QTest::keyClicks(offset, QStringLiteral("150"));
        QCOMPARE(offset->text(), QStringLiteral("15")); // 150 is out of the 0..100 range
        QCOMPARE(ecatCycleOffset, 15);
        QCOMPARE(shifts(0), (QStringList{"15", "7", ""}));
        QCOMPARE(shifts(1), (QStringList{"15", "7", ""}));
        offset->selectAll();
        QTest::keyClick(offset, Qt::Key_Backspace);
        // An emptied field counts as offset 0, and the slaves get the text "0" rather than an
        // empty string.
        QCOMPARE(ecatCycleOffset, 0);
        QCOMPARE(shifts(1), (QStringList{"0", "7", ""}));
    }

    void loadedSettings_data()
    {
        QTest::addColumn<QString>("cycleTime");
        QTest::addColumn<QString>("cycleOffset");
        QTest::addColumn<int>("wantedCycle");
        QTest::addColumn<QString>("shownCycle");
        QTest::newRow("an item") << "500"
                                 << "20" << 500 << "500";
        // A period the list lacks is shown and kept, never turned into 0.
        QTest::newRow("no such item") << "300"
                                      << "35" << 300 << "300";
        QTest::newRow("blanks around") << " 2000 "
                                       << "35" << 2000 << "2000";
    }

    void loadedSettings()
    {
        QFETCH(QString, cycleTime);
        QFETCH(QString, cycleOffset);
        QFETCH(int, wantedCycle);
        QFETCH(QString, shownCycle);
        ecatSlaveList = network();
        masterparam page;
        EtherCATInfo_RENI saved;
        saved.cycleTime = cycleTime;
        saved.cycleOffset = cycleOffset;
        // One call has to update the globals, the combo box and the slaves' op modes; the checks
        // below look at all three.
        page.loadMasterSettings(saved);
        QCOMPARE(ecatCycleTime, wantedCycle);
        QCOMPARE(ecatCycleOffset, cycleOffset.toInt());
        QCOMPARE(child<QComboBox>(&page, "comboBox_cyclicTime")->currentText(), shownCycle);
        QCOMPARE(cycles(0).first(), QString::number(wantedCycle));
        QCOMPARE(shifts(1).first(), cycleOffset);
        // Unlike merely showing the page, loading settings marks the network as modified.
        QVERIFY(ecatModified);
    }

    void slavesAddedLaterTakeTheSettings()
    {
        masterparam page;
        // The globals are set behind the page's back and the slaves arrive after it was built, so
        // the values can reach the op modes just through the two update calls, one for the period
        // and one for the offset.
        ecatCycleTime = 250;
        ecatCycleOffset = 40;
        ecatSlaveList = network();
        page.updateSlavesCycleTime();
        page.updateSlavesCycleOffset();
        QCOMPARE(cycles(1), (QStringList{"250", "7", ""}));
        QCOMPARE(shifts(0), (QStringList{"40", "7", ""}));
    }

    void clockAdjustmentMode()
    {
        masterparam page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The radio buttons are on the second tab, which must be in front for a mouse click to
        // reach them.
        child<QTabWidget>(&page, "tabWidget")->setCurrentIndex(1);
        QTest::mouseClick(child<QRadioButton>(&page, "radioButton_dcMasterShift"), Qt::LeftButton);
        QCOMPARE(ecatDcMode, 1);
        QVERIFY(ecatModified);
        // Cleared so that the second click has to set the flag by itself.
        ecatModified = false;
        QTest::mouseClick(child<QRadioButton>(&page, "radioButton_dcBusShift"), Qt::LeftButton);
        QCOMPARE(ecatDcMode, 2);
        QVERIFY(ecatModified);
    }

    void destroyingAPageResetsOnlyTheCycle()
    {
        {
            // The inner scope destroys the page before the checks. All three values are set to
            // something else first, so the period's return to 1000 can be told from the offset and
            // mode that stay.
            masterparam page;
            ecatCycleTime = 4000;
            ecatCycleOffset = 30;
            ecatDcMode = 1;
        }
        QCOMPARE(ecatCycleTime, 1000);
        QCOMPARE(ecatCycleOffset, 30);
        QCOMPARE(ecatDcMode, 1);
        {
            // The slave page's destructor puts the period back as well: 125 becomes 1000, and the
            // offset of 30 is still there.
            slaveparam page;
            ecatCycleTime = 125;
        }
        QCOMPARE(ecatCycleTime, 1000);
        QCOMPARE(ecatCycleOffset, 30);
    }
};

TV_TEST_CLASS(TestMasterPage)
#include "tst_masterparam.moc"
