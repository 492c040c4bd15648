// The EtherCAT network dialog's file side, from the running program: the question on
// closing, deleting selected slaves, ENI export, export and import of slaves, files that
// cannot be written or read, and an upload that rebuilds a modular slave with its
// modules from the controller emulator.
#include "ecatdialogfixture.h"

#include "communication.h"
#include "shellfixture.h"
#include "project.h"
#include "sevenzip.h"
#include "actionfile.h"
#include "commonfunctions.h"
#include "controller.h"
#include "ecathelpers.h"
#include "ecatstate.h"
#include "enireader.h"
#include "esimanager.h"
#include "ethercatdlg.h"
#include "ethercatpdolist.h"
#include "linktest.h"
#include "mainwindow.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "slaveparam.h"
#include "temphome.h"
#include "masterparam.h"
#include "testregistry.h"
#include "testtiming.h"
#include "treepoint.h"
#include "useraction.h"
#include "writebudget.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QTabBar>
#include <QSpinBox>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

using tvemu::Fault;

using ecattest::nodeTexts;

namespace {

// The editing state next to the tree: station address and device name per slave, then
// the slave's module assignments.
QStringList recordTexts()
{
    QStringList out;
    for (const EtherCATInfo &slave : qAsConst(ecatSlaveList)) {
        QString line = QString::number(slave.stationAddress) + '|' +
                       slave.devices.value(1).type.section(' ', 2);
        for (const moduleNameType &m : slave.moduleAssignments)
            line += ' ' + m.name + ';' + m.type;
        out << line;
    }
    return out;
}

QStringList eniSlaveNames(const QString &path)
{
    EtherCATInfo_RENI record;
    QStringList out;
    if (!EniReader().read(path, record))
        return {QStringLiteral("unreadable")};
    for (const slave_eni_t &s : record.slaves) {
        QString line = s.info.name;
        for (const module_eni_t &m : s.modules)
            line += ' ' + m.name;
        out << line;
    }
    return out;
}

bool putFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

const QStringList ThreeSlaves{"0|Slave_0  DIO-8", "1|Slave_1  DIO-8", "2|Slave_2  AI-2"};

} // namespace

class TestEtherCatFiles : public ecattest::EtherCatDialogFixture
{
    Q_OBJECT

    // The open project's saved network, where the dialog writes it.
    QString savedFile() { return ecatproject::appProjectPath() + ".xml"; }

    // Imports the fixtures and adds DIO-8, DIO-8, AI-2.
    void buildNetwork(EtherCatDlg *dlg)
    {
        importEsi({"dio_pair.xml", "modular.xml"}, dlg);
        addDevice(dlg, "DIO-8");
        addDevice(dlg, "DIO-8");
        addDevice(dlg, "AI-2");
    }

    // Adds the modular coupler with two input modules and an output module.
    void addModularSlave(EtherCatDlg *dlg)
    {
        addDevice(dlg, "MC-300");
        dlg->moduleNode({"16 digital inputs", "DI16"});
        dlg->moduleNode({"16 digital outputs", "DO16"});
        dlg->moduleNode({"16 digital inputs", "DI16"});
    }

    // Takes a device description away from here: the open project's copy and the
    // library's.
    void removeDescription(const QString &file)
    {
        QVERIFY(QFile::remove(ecatproject::descriptionPath(file)));
        QVERIFY(QFile::remove(esimanager::esiFolder() + '/' + file));
    }

    // Ticks a slave node's check box.
    void tick(EtherCatDlg *dlg, int slave)
    {
        QTreeWidgetItem *node = dlg->masterNode()->child(slave);
        clickNode(dlg, node);
        node->setCheckState(0, Qt::Checked);
    }

private slots:
    void init() { startShell(); }
    void cleanup() { stopShell(); }

    // A network of one DIO-8 is saved; the dialog is opened again, changed (a second
    // slave added, or the one removed) and closed by the window or by Escape.
    void closeQuestion_data()
    {
        QTest::addColumn<bool>("removeAll");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("reopened");
        const QStringList one{"0|Slave_0  DIO-8"};
        const QStringList two{"0|Slave_0  DIO-8", "1|Slave_1  DIO-8"};
        QTest::newRow("changed, save") << false << false << int(QMessageBox::Yes) << true << two;
        QTest::newRow("changed, do not save")
            << false << false << int(QMessageBox::No) << true << one;
        QTest::newRow("changed, cancel")
            << false << false << int(QMessageBox::Cancel) << false << two;
        QTest::newRow("changed, Escape then save")
            << false << true << int(QMessageBox::Yes) << true << two;
        QTest::newRow("changed, Escape then cancel")
            << false << true << int(QMessageBox::Cancel) << false << two;
        // With no slave left, Yes deletes the saved configuration.
        QTest::newRow("emptied, yes deletes")
            << true << false << int(QMessageBox::Yes) << true << QStringList();
        QTest::newRow("emptied, no keeps") << true << false << int(QMessageBox::No) << true << one;
        QTest::newRow("emptied, cancel")
            << true << false << int(QMessageBox::Cancel) << false << QStringList();
    }
    void closeQuestion()
    {
        QFETCH(bool, removeAll);
        QFETCH(bool, escape);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QStringList, reopened);
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
            // Closing unchanged asks nothing.
            m_ui->clear();
            QVERIFY(dlg->close());
            QVERIFY(m_ui->messageTexts().isEmpty());
        }));
        QVERIFY(QFile::exists(savedFile()));

        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            if (removeAll) {
                contextMenu(dlg, dlg->masterNode()->child(0), "Remove slave",
                            [this] { m_ui->answerButton(QMessageBox::Yes); });
                QCOMPARE(dlg->masterNode()->childCount(), 0);
            } else {
                addDevice(dlg, "DIO-8");
            }
            m_ui->clear();
            m_ui->answerButton(QMessageBox::StandardButton(answer));
            if (escape)
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                dlg->close();
            QCOMPARE(m_ui->messageTexts(),
                     QStringList{"Whether to save the current EtherCat Config?"});
            QCOMPARE(m_ui->shown().last().buttons,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            QCOMPARE(dlg->isVisible(), !closes);
            QCOMPARE(m_ui->pendingAnswers(), 0);
            // Kept open, the network is still being edited.
            if (!closes)
                QCOMPARE(nodeTexts(dlg->masterNode()), removeAll ? QStringList() : reopened);
        }));
        if (!closes)
            return;
        QCOMPARE(QFile::exists(savedFile()), !reopened.isEmpty());
        m_ui->clear();
        QVERIFY(
            runDialog([&](EtherCatDlg *dlg) { QCOMPARE(nodeTexts(dlg->masterNode()), reopened); }));
    }

    // An offset typed on the master page alone makes the network changed: closing asks,
    // and the saved configuration then holds the offset.
    void editedCycleOffsetAsksAndIsSaved()
    {
        // The offset outlives the dialog; the next test starts from the one it had.
        struct KeepOffset
        {
            int offset = ecatCycleOffset;
            ~KeepOffset() { ecatCycleOffset = offset; }
        } keep;
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
            m_ui->clear();
            QVERIFY(dlg->close());
        }));
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QVERIFY(!ecatModified);
            clickNode(dlg, dlg->masterNode());
            auto *page = dlg->findChild<masterparam *>();
            QVERIFY(page && page->isVisible());
            auto *offset = page->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            QVERIFY(offset && offset->isVisible());
            offset->setFocus();
            offset->selectAll();
            QTest::keyClicks(offset, QStringLiteral("35"));
            QCOMPARE(offset->text(), QStringLiteral("35"));
            m_ui->clear();
            m_ui->answerButton(QMessageBox::Yes);
            dlg->close();
            QCOMPARE(m_ui->messageTexts(),
                     QStringList{"Whether to save the current EtherCat Config?"});
            QVERIFY(!dlg->isVisible());
        }));
        m_ui->clear();
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            clickNode(dlg, dlg->masterNode());
            auto *page = dlg->findChild<masterparam *>();
            QVERIFY(page);
            QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text(),
                     QStringLiteral("35"));
        }));
    }

    // The clock adjustment chosen on the master page: "Master shift" alone makes the network
    // changed, the saved file holds it, and the reopened dialog shows and keeps it.
    void clockAdjustmentAsksAndIsSaved()
    {
        struct KeepMode
        {
            int mode = ecatDcMode;
            ~KeepMode() { ecatDcMode = mode; }
        } keep;
        const auto modeButton = [](masterparam *page, const char *name) {
            page->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
            return page->findChild<QRadioButton *>(QLatin1String(name));
        };
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
            m_ui->clear();
            QVERIFY(dlg->close());
        }));
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            clickNode(dlg, dlg->masterNode());
            auto *page = dlg->findChild<masterparam *>();
            QVERIFY(page && page->isVisible());
            QRadioButton *master = modeButton(page, "radioButton_dcMasterShift");
            QVERIFY(master && master->isVisible());
            // On the button's circle: the label may be narrower than the widget.
            QTest::mouseClick(master, Qt::LeftButton, {}, QPoint(8, master->height() / 2));
            QVERIFY(master->isChecked());
            m_ui->clear();
            m_ui->answerButton(QMessageBox::Yes);
            dlg->close();
            QCOMPARE(m_ui->messageTexts(),
                     QStringList{"Whether to save the current EtherCat Config?"});
            QVERIFY(!dlg->isVisible());
        }));
        EtherCATInfo_RENI saved;
        QVERIFY(EniReader().read(savedFile(), saved));
        QCOMPARE(saved.cmd, QStringLiteral("1"));
        // Another network's bus shift in between must not stay behind.
        ecatDcMode = 2;
        m_ui->clear();
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            clickNode(dlg, dlg->masterNode());
            auto *page = dlg->findChild<masterparam *>();
            QVERIFY(page);
            QVERIFY(modeButton(page, "radioButton_dcMasterShift")->isChecked());
            QVERIFY(!modeButton(page, "radioButton_dcBusShift")->isChecked());
            QCOMPARE(ecatDcMode, 1);
            QVERIFY(!ecatModified);
            m_ui->clear();
            QVERIFY(dlg->close());
            QCOMPARE(m_ui->messageTexts(), QStringList());
        }));
    }

    // The master's cycle and offset and a drive's station address, set by the user and
    // saved, come back after the project is closed and opened in a fresh run of the program
    // (the editing state back at its start-up values), whether or not the first slave has a
    // DC mode; an offset refused at the close never comes back, and the next save writes the
    // saved one.
    void settingsComeBackAsSaved_data()
    {
        QTest::addColumn<bool>("driveFirst");
        QTest::newRow("first slave without DC") << false;
        QTest::newRow("first slave a DC drive") << true;
    }
    void settingsComeBackAsSaved()
    {
        QFETCH(bool, driveFirst);
        struct KeepSettings
        {
            ~KeepSettings() { tv::ecat::resetMasterSettings(); }
        } keep;
        const auto masterWidgets = [&](EtherCatDlg *dlg) {
            clickNode(dlg, dlg->masterNode());
            auto *page = dlg->findChild<masterparam *>();
            QTabWidget *tabs = page ? page->findChild<QTabWidget *>("tabWidget") : nullptr;
            if (tabs)
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                                  tabs->tabBar()->tabRect(0).center());
            return std::make_pair(page ? page->findChild<QComboBox *>("comboBox_cyclicTime")
                                       : nullptr,
                                  page ? page->findChild<QLineEdit *>("lineEdit") : nullptr);
        };
        const auto typeOffset = [](QLineEdit *offset, const QString &text) {
            offset->setFocus();
            QTest::keyClick(offset, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(offset, text);
        };
        const auto driveModes = [] {
            QStringList out;
            for (const EtherCATInfo &slave : qAsConst(ecatSlaveList))
                if (slave.slaveType == 1)
                    out << slave.devices.value(1).opModes.value(1).cycleTimeSync0 + '/' +
                               slave.devices.value(1).opModes.value(1).shiftTimeSync0;
            return out;
        };
        const QString drive = driveFirst ? "0|Slave_7  SD-100" : "1|Slave_7  SD-100";
        const QString io = driveFirst ? "1|Slave_1  DIO-8" : "0|Slave_0  DIO-8";
        const QStringList built = driveFirst ? QStringList{drive, io, "2|Slave_8  DIO-8"}
                                             : QStringList{io, drive, "2|Slave_8  DIO-8"};
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml", "simple_drive.xml"}, dlg);
            addDevice(dlg, driveFirst ? "SD-100" : "DIO-8");
            addDevice(dlg, driveFirst ? "DIO-8" : "SD-100");
            auto [cycle, offset] = masterWidgets(dlg);
            QVERIFY(cycle && cycle->isVisible() && offset && offset->isVisible());
            cycle->setFocus();
            QTest::keyClick(cycle, Qt::Key_Down);
            QCOMPARE(cycle->currentText(), QStringLiteral("2000"));
            typeOffset(offset, "30");
            QCOMPARE(offset->text(), QStringLiteral("30"));

            clickNode(dlg, dlg->masterNode()->child(driveFirst ? 0 : 1));
            auto *tabs = dlg->slavePage()->findChild<QTabWidget *>("tabWidget_slaveEdit");
            QVERIFY(tabs);
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(0).center());
            auto *station = dlg->slavePage()->findChild<QSpinBox *>("spinBox_stationAddress");
            QVERIFY(station && station->isVisible() && station->isEnabled());
            station->setFocus();
            QTest::keyClick(station, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(station, "7");
            QTest::keyClick(station, Qt::Key_Return);
            // Adding a slave keeps the address and gives the new one a free address.
            addDevice(dlg, "DIO-8");
            QCOMPARE(nodeTexts(dlg->masterNode()), built);

            // An address another slave has is refused; the slave keeps its own.
            clickNode(dlg, dlg->masterNode()->child(driveFirst ? 0 : 1));
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(0).center());
            m_ui->clear();
            m_ui->answerButton(QMessageBox::Ok);
            station->setFocus();
            QTest::keyClick(station, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(station, "8");
            QTest::keyClick(station, Qt::Key_Return);
            QCOMPARE(m_ui->messageTexts(),
                     QStringList{"The station address 8 is used by another slave."});
            QCOMPARE(station->value(), 7);
            QCOMPARE(nodeTexts(dlg->masterNode()), built);

            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
            m_ui->clear();
            QVERIFY(dlg->close());
        }));
        EtherCATInfo_RENI saved;
        QVERIFY(EniReader().read(savedFile(), saved));
        QCOMPARE(saved.cycleTime, QStringLiteral("2000"));
        QCOMPARE(saved.cycleOffset, QStringLiteral("30"));
        QCOMPARE(saved.slaves.value(driveFirst ? 0 : 1).cycleTime0, QStringLiteral("2000000"));
        QCOMPARE(saved.slaves.value(driveFirst ? 0 : 1).info.physAddr, QStringLiteral("7"));

        // Saved with the project, closed, and opened by a program just started.
        MainWindow &w = m_env->window();
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        tv::ecat::resetEditingState();
        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        m_ui->clear();
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(nodeTexts(dlg->masterNode()), built);
            QCOMPARE(driveModes(), QStringList{"2000/30"});
            auto [cycle, offset] = masterWidgets(dlg);
            QVERIFY(cycle && offset);
            QCOMPARE(cycle->currentText(), QStringLiteral("2000"));
            QCOMPARE(offset->text(), QStringLiteral("30"));
            QVERIFY(!ecatModified);
            // An offset typed and refused at the close.
            typeOffset(offset, "70");
            QCOMPARE(driveModes(), QStringList{"2000/70"});
            m_ui->answerButton(QMessageBox::No);
            dlg->close();
            QCOMPARE(m_ui->messageTexts(),
                     QStringList{"Whether to save the current EtherCat Config?"});
            QVERIFY(!dlg->isVisible());
        }));
        m_ui->clear();
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            auto [cycle, offset] = masterWidgets(dlg);
            QVERIFY(cycle && offset);
            QCOMPARE(offset->text(), QStringLiteral("30"));
            QCOMPARE(driveModes(), QStringList{"2000/30"});
            // The next save writes what was saved, not what was refused.
            cycle->setFocus();
            QTest::keyClick(cycle, Qt::Key_Up);
            QTest::keyClick(cycle, Qt::Key_Down);
            QCOMPARE(cycle->currentText(), QStringLiteral("2000"));
            QVERIFY(ecatModified);
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
            QVERIFY(dlg->close());
        }));
        QCOMPARE(m_ui->messageTexts(), QStringList());
        QVERIFY(EniReader().read(savedFile(), saved));
        QCOMPARE(saved.cycleTime, QStringLiteral("2000"));
        QCOMPARE(saved.cycleOffset, QStringLiteral("30"));
    }

    // A running controller that did not stop gets no configuration: it would not take
    // effect, and "Download complete ." would say otherwise.
    void downloadStopsWhenTheControllerDoesNotStop()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            download(dlg);
            if (QTest::currentTestFailed())
                return;
            const QByteArray held =
                m_env->controller().readMemory(tvemu::Controller::Rz60, 0x602FFE00, 32);
            m_env->controller().setRunning(true);
            addDevice(dlg, "MC-300");
            m_ui->clear();
            m_env->controller().addFault(Fault(Fault::Nak, "E7", -1));
            m_ui->answerDialog([](QDialog *d) {
                d->show();
                QTest::mouseClick(shelltest::buttonOf(d, "DownLoad"), Qt::LeftButton);
                return int(QDialog::Rejected);
            });
            m_ui->answerButton(QMessageBox::Yes); // stop the running PLC
            QTest::mouseClick(dlg->downButton(), Qt::LeftButton);
            m_env->controller().clearFaults();
            QVERIFY(linktest::linkIdle());
            QVERIFY(m_env->controller().running());
            QVERIFY2(!m_ui->messageTexts().contains("Download complete ."),
                     qPrintable(m_ui->messageTexts().join('|')));
            QCOMPARE(m_env->controller().readMemory(tvemu::Controller::Rz60, 0x602FFE00, 32), held);
            m_ui->clear();
        }));
    }

    // A download left without sending keeps the identifier of the configuration the
    // controller holds, which monitoring and the next save compare and write.
    void downloadLeftKeepsTheControllersIdentifier()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            download(dlg);
            if (QTest::currentTestFailed())
                return;
            const QString held = QString::fromLatin1(
                m_env->controller().readMemory(tvemu::Controller::Rz60, 0x602FFE00, 32));
            QCOMPARE(ecatConfigUid, held);
            m_ui->clear();
            // The download window closed without "DownLoad".
            m_ui->answerDialog([](QDialog *d) {
                d->show();
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(dlg->downButton(), Qt::LeftButton);
            QCOMPARE(m_ui->pendingAnswers(), 0);
            QCOMPARE(ecatConfigUid, held);
            m_ui->clear();
            QVERIFY(dlg->close());
        }));
    }

    void deleteSelectedSlaves_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("records");
        // The slaves left keep their addresses.
        QTest::newRow("middle") << QList<int>{1}
                                << QStringList{"0|Slave_0  DIO-8", "1|Slave_2  AI-2"}
                                << QStringList{"0|DIO-8", "2|AI-2"};
        QTest::newRow("first and last")
            << QList<int>{0, 2} << QStringList{"0|Slave_1  DIO-8"} << QStringList{"1|DIO-8"};
        QTest::newRow("all") << QList<int>{0, 1, 2} << QStringList() << QStringList();
        QTest::newRow("none") << QList<int>() << ThreeSlaves
                              << QStringList{"0|DIO-8", "1|DIO-8", "2|AI-2"};
    }
    void deleteSelectedSlaves()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, after);
        QFETCH(QStringList, records);
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            fileMenu(dlg, "Save Config");
            QTreeWidgetItem *master = dlg->masterNode();
            contextMenu(dlg, master, "Select the slave to delete");
            for (int s = 0; s < master->childCount(); ++s)
                QCOMPARE(master->child(s)->data(0, Qt::CheckStateRole), QVariant(Qt::Unchecked));
            for (int s : ticked)
                tick(dlg, s);
            m_ui->clear();
            contextMenu(dlg, master, "Delete selected slave");
            QCOMPARE(nodeTexts(master), after);
            // The records go and are renumbered with the nodes; the slaves left take the
            // process-image addresses and device texts of their new places.
            QCOMPARE(recordTexts(), records);
            for (int i = 0; i < after.size(); ++i)
                QCOMPARE(ecatSlaveList.at(i).devices.at(1).type, after.at(i).section('|', 1));
            if (!after.isEmpty()) {
                QStringList inputs;
                for (int e = 1; e < ecatSlaveList.at(0).devices.at(1).txPdos.at(1).entries.size();
                     ++e)
                    inputs
                        << ecatSlaveList.at(0).devices.at(1).txPdos.at(1).entries.at(e).plcAddress;
                QCOMPARE(inputs.value(0), QStringLiteral("X400"));
            }
            QCOMPARE(ecatSlaveCount, after.size());
            QCOMPARE(ecatModified, !ticked.isEmpty());
            QCOMPARE(m_ui->messageTexts(), ticked.isEmpty()
                                               ? QStringList{"Slaves not selected or deleted."}
                                               : QStringList());
            // Selection mode is over: no check boxes, the action offers selecting again.
            for (int s = 0; s < master->childCount(); ++s)
                QVERIFY(!master->child(s)->data(0, Qt::CheckStateRole).isValid());
            if (!after.isEmpty()) {
                m_ui->clear();
                contextMenu(dlg, master, "Select the slave to delete");
                QVERIFY(m_ui->shown().last().text.contains("|Select the slave to delete|"));
            }
        }));
    }

    void eniExport()
    {
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString file = out.filePath("network.xml");
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            // Nothing to export yet: no file dialog.
            fileMenu(dlg, "Output ENI File");
            QCOMPARE(m_ui->messageTexts(), QStringList{"No slave added"});
            for (const tvtest::ScriptedInteraction::Shown &shown : m_ui->shown())
                QVERIFY(shown.call != "save");
            buildNetwork(dlg);
            addModularSlave(dlg);
            m_ui->clear();
            m_ui->answerCancel();
            fileMenu(dlg, "Output ENI File");
            QCOMPARE(m_ui->shown().last().call, QString("save"));
            QCOMPARE(m_ui->shown().last().title, QString("Open"));
            QVERIFY(QDir(out.path()).isEmpty());

            m_ui->answerText(file);
            fileMenu(dlg, "Output ENI File");
            QCOMPARE(eniSlaveNames(file),
                     QStringList({"Slave_0  DIO-8", "Slave_1  DIO-8", "Slave_2  AI-2",
                                  "Slave_3  MC-300 16 digital inputs_0 16 digital outputs_0 "
                                  "16 digital inputs_1"}));
            // Exporting changes nothing of the network.
            QVERIFY(ecatModified);
        }));
    }

    // Export of one slave (or of all from the master) and import of the file from the
    // context menu: the file's slaves come after the existing ones.
    void exportAndImportSlaves_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QStringList>("exported");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("analog slave")
            << 2 << QStringList{"Slave_2  AI-2"} << QStringList{"4|Slave_4  AI-2"};
        QTest::newRow("modular slave")
            << 3
            << QStringList{"Slave_3  MC-300 16 digital inputs_0 16 digital outputs_0 "
                           "16 digital inputs_1"}
            << QStringList{"4|Slave_4  MC-300", "  16 digital inputs_0;DI16",
                           "  16 digital outputs_0;DO16", "  16 digital inputs_1;DI16"};
        QTest::newRow("all from the master")
            << -1
            << QStringList{"Slave_0  DIO-8", "Slave_1  DIO-8", "Slave_2  AI-2",
                           "Slave_3  MC-300 16 digital inputs_0 16 digital outputs_0 "
                           "16 digital inputs_1"}
            << QStringList{"4|Slave_4  DIO-8",
                           "5|Slave_5  DIO-8",
                           "6|Slave_6  AI-2",
                           "7|Slave_7  MC-300",
                           "  16 digital inputs_0;DI16",
                           "  16 digital outputs_0;DO16",
                           "  16 digital inputs_1;DI16"};
    }
    void exportAndImportSlaves()
    {
        QFETCH(int, node);
        QFETCH(QStringList, exported);
        QFETCH(QStringList, added);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString file = out.filePath("slave.xml");
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            addModularSlave(dlg);
            fileMenu(dlg, "Save Config");
            const QStringList before = nodeTexts(dlg->masterNode());
            QTreeWidgetItem *from = node < 0 ? dlg->masterNode() : dlg->masterNode()->child(node);

            // A cancelled file dialog writes nothing.
            contextMenu(dlg, from, "Export slave", [this] { m_ui->answerCancel(); });
            QCOMPARE(m_ui->shown().last().title, QString("export slave file"));
            QVERIFY(QDir(out.path()).isEmpty());

            contextMenu(dlg, from, "Export slave", [&] { m_ui->answerText(file); });
            QCOMPARE(eniSlaveNames(file), exported);
            QCOMPARE(nodeTexts(dlg->masterNode()), before);
            QVERIFY(!ecatModified);

            contextMenu(dlg, dlg->masterNode()->child(0), "Import slave",
                        [this] { m_ui->answerCancel(); });
            QCOMPARE(m_ui->shown().last().title, QString("Import Esi File"));
            QCOMPARE(nodeTexts(dlg->masterNode()), before);

            contextMenu(dlg, dlg->masterNode()->child(0), "Import slave",
                        [&] { m_ui->answerText(file); });
            QCOMPARE(nodeTexts(dlg->masterNode()), before + added);
            QVERIFY(ecatModified);
            // The imported modules are instances of their own, as if added by hand.
            const EtherCATInfo &last = ecatSlaveList.last();
            QCOMPARE(last.moduleAssignments.size(), added.size() - 1 - (node < 0 ? 3 : 0));
            for (const moduleNameType &m : last.moduleAssignments) {
                int instances = 0;
                for (const EsiModule &defined : last.modules)
                    instances += defined.name == m.name && defined.type == m.type ? 1 : 0;
                QCOMPARE(instances, 1);
            }
        }));
    }

    // Every writer of the dialog on a full disk: the old file stays, the user is told
    // why, and a configuration that was not saved stays changed (closing asks, and a
    // save that fails again keeps the dialog open).
    void filesOnAFullDisk_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<qint64>("room");
        for (const char *how :
             {"Output ENI File", "Export slave", "Export all slaves", "Save Config"}) {
            QTest::newRow(qPrintable(QString("%1, no room").arg(how))) << QString(how) << 0LL;
            QTest::newRow(qPrintable(QString("%1, a few bytes").arg(how))) << QString(how) << 100LL;
        }
    }
    void filesOnAFullDisk()
    {
        QFETCH(QString, how);
        QFETCH(qint64, room);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QByteArray old("<old/>");
        const bool saving = how == "Save Config";
        const QString file = saving ? savedFile() : out.filePath("network.xml");
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            QVERIFY(putFile(file, old));
            m_ui->clear();
            {
                tvtest::WriteBudget budget(room);
                if (how == "Output ENI File" || saving) {
                    m_ui->answerText(file);
                    fileMenu(dlg, saving ? "Save Config" : "Output ENI File");
                } else {
                    QTreeWidgetItem *node =
                        how == "Export slave" ? dlg->masterNode()->child(1) : dlg->masterNode();
                    contextMenu(dlg, node, "Export slave", [&] { m_ui->answerText(file); });
                }
            }
            QCOMPARE(bytesOf(file), old);
            const QStringList said = m_ui->messageTexts();
            QCOMPARE(said.size(), 1);
            QVERIFY2(tvtest::WriteBudget::saysFull(said.first(), file), qPrintable(said.first()));
            QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                     saving ? QStringList() : QStringList{"network.xml"});
            QCOMPARE(nodeTexts(dlg->masterNode()), ThreeSlaves);
            QVERIFY(ecatModified);
            if (!saving)
                return;

            // Closing asks; Yes fails again on the full disk and the dialog stays open.
            m_ui->clear();
            {
                tvtest::WriteBudget budget(room);
                m_ui->answerButton(QMessageBox::Yes);
                dlg->close();
            }
            QCOMPARE(m_ui->messageTexts().value(0),
                     QString("Whether to save the current EtherCat Config?"));
            QVERIFY(m_ui->messageTexts().value(1).startsWith("The file"));
            QVERIFY(dlg->isVisible());
            QCOMPARE(bytesOf(file), old);
            // With room again the save lands.
            m_ui->clear();
            fileMenu(dlg, "Save Config");
            QVERIFY(m_ui->messageTexts().isEmpty());
            QVERIFY(!ecatModified);
            QCOMPARE(eniSlaveNames(file),
                     QStringList({"Slave_0  DIO-8", "Slave_1  DIO-8", "Slave_2  AI-2"}));
        }));
    }

    // A slave file or a saved configuration that cannot be read is reported, and the
    // network is left as it was.
    void unreadableFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not XML") << QByteArray("\x01\x02 garbage");
        QTest::newRow("another document") << QByteArray("<EtherCATInfo></EtherCATInfo>");
        QTest::newRow("cut short") << QByteArray("<EtherCATConfig><Config><Slave>");
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableFiles()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString bad = out.filePath("slave.xml");
        QVERIFY(putFile(bad, content));
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
            m_ui->clear();
            contextMenu(dlg, dlg->masterNode()->child(0), "Import slave",
                        [&] { m_ui->answerText(bad); });
            QCOMPARE(m_ui->messageTexts().size(), 1);
            QVERIFY2(m_ui->messageTexts().first().startsWith(
                         QString("The file %1 could not be read.").arg(bad)),
                     qPrintable(m_ui->messageTexts().first()));
            QCOMPARE(nodeTexts(dlg->masterNode()), ThreeSlaves);
            QVERIFY(!ecatModified);
        }));

        // The saved configuration damaged: opening the dialog says so before it shows.
        QVERIFY(putFile(savedFile(), content));
        m_ui->clear();
        m_ui->answerButton(QMessageBox::Ok);
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(dlg->masterNode()->childCount(), 0);
            QCOMPARE(m_ui->messageTexts().size(), 1);
            QVERIFY2(m_ui->messageTexts().first().startsWith(
                         QString("The file %1 could not be read.").arg(savedFile())),
                     qPrintable(m_ui->messageTexts().first()));
        }));
    }

    // A saved network the dialog cannot show, damaged or with its device descriptions
    // gone: said when the dialog opens, and closing the empty network keeps it.
    void savedNetworkNotShownIsKept_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged") << true;
        QTest::newRow("descriptions gone") << false;
    }
    void savedNetworkNotShownIsKept()
    {
        QFETCH(bool, damaged);
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
        }));
        if (damaged)
            QVERIFY(putFile(savedFile(), "<EtherCATConfig><Config>"));
        else
            QVERIFY(QFile::remove(projectEtherCatIniPath()));
        const QByteArray saved = bytesOf(savedFile());
        m_ui->clear();
        m_ui->answerButton(QMessageBox::Ok);
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(dlg->masterNode()->childCount(), 0);
            QCOMPARE(m_ui->messageTexts().size(), 1);
            QVERIFY2(m_ui->messageTexts().first().startsWith(
                         QString("The file %1 could not be read.").arg(savedFile())),
                     qPrintable(m_ui->messageTexts().first()));
            if (!damaged)
                QVERIFY2(m_ui->messageTexts().first().endsWith(
                             "3 of its 3 slaves have no device description here and are not "
                             "shown; the saved configuration is kept. A save asks first, then "
                             "writes the network without them."),
                         qPrintable(m_ui->messageTexts().first()));
            m_ui->clear();
            m_ui->answerButton(QMessageBox::Yes);
            QVERIFY(dlg->close());
            QCOMPARE(m_ui->messageTexts(), QStringList());
            m_ui->clear();
        }));
        QCOMPARE(bytesOf(savedFile()), saved);
    }

    // A right click goes straight to a node's menu, without a left click first: the menu's
    // entries act on that node, and the page shows it. ("Copy new" copied the slave shown
    // before under the name of the one clicked.)
    void rightClickActsOnTheNodeClicked()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            clickNode(dlg, dlg->masterNode()->child(0));
            QCOMPARE(ecatCurrentSlave, 0);
            QTreeWidgetItem *ai = dlg->masterNode()->child(2);
            const QPoint at = nodePoint(dlg->tree(), ai);
            m_ui->answerMenu("Copy new");
            QTest::mousePress(dlg->tree()->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                                    dlg->tree()->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(dlg->tree()->viewport(), &event);
            QTest::mouseRelease(dlg->tree()->viewport(), Qt::RightButton, {}, at);
            QCOMPARE(ecatCurrentSlave, 2);
            QCOMPARE(nodeTexts(dlg->masterNode()),
                     QStringList({"0|Slave_0  DIO-8", "1|Slave_1  DIO-8", "2|Slave_2  AI-2",
                                  "3|Slave_3  AI-2"}));
            QCOMPARE(recordTexts(), QStringList({"0|DIO-8", "1|DIO-8", "2|AI-2", "3|AI-2"}));
            QCOMPARE(ecatSlaveList.at(3).devices.value(1).productCode,
                     ecatSlaveList.at(2).devices.value(1).productCode);
            QCOMPARE(ecatSlaveList.at(3).devices.value(1).txPdos.size(),
                     ecatSlaveList.at(2).devices.value(1).txPdos.size());
        }));
    }

    // A saved network comes back with the process-image addresses it was saved with, the
    // modules of a modular slave included: the page shows them at once.
    void reopenedModulesHaveTheirAddresses()
    {
        const auto addresses = [] {
            QStringList out;
            for (const EtherCATInfo &slave : qAsConst(ecatSlaveList)) {
                for (int m = 1; m < slave.modules.size(); ++m) {
                    const EsiModule &module = slave.modules.at(m);
                    // The instances the slave's module nodes stand for, not the definitions.
                    bool assigned = false;
                    for (const moduleNameType &a : slave.moduleAssignments)
                        assigned = assigned || (a.name == module.name && a.type == module.type);
                    if (!assigned)
                        continue;
                    QString line = module.name;
                    for (const auto &pdo : module.txPdos)
                        for (const EsiEntry &e : pdo.entries)
                            line += ' ' + e.plcAddress;
                    for (const auto &pdo : module.rxPdos)
                        for (const EsiEntry &e : pdo.entries)
                            line += ' ' + e.plcAddress;
                    out << line.simplified();
                }
            }
            return out;
        };
        const auto shownAddresses = [](EtherCatDlg *dlg) {
            auto *tx = dlg->slavePage()->findChild<QTreeWidget *>("treeWidget_Txpdo");
            QStringList out;
            for (QTreeWidgetItemIterator it(tx); *it; ++it)
                if ((*it)->parent())
                    out << (*it)->text(3);
            return out;
        };
        QStringList saved;
        QStringList shown;
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml", "modular.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            addModularSlave(dlg);
            saved = addresses();
            QVERIFY2(saved.size() == 3 && saved.join(' ').contains('X'),
                     qPrintable(saved.join('|')));
            clickNode(dlg, dlg->masterNode()->child(1)->child(2));
            shown = shownAddresses(dlg);
            QVERIFY(!shown.isEmpty() && !shown.contains(QString()));
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
        }));
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(dlg->masterNode()->child(1)->childCount(), 3);
            QCOMPARE(addresses(), saved);
            clickNode(dlg, dlg->masterNode()->child(1)->child(2));
            QCOMPARE(shownAddresses(dlg), shown);
            QVERIFY(!ecatModified);
        }));
    }

    // A device whose description cannot be loaded adds no slave: the user is told, and
    // the network does not count as changed (no save offered, no question on closing).
    void failedAddChangesNothing()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
            const QStringList saved = nodeTexts(dlg->masterNode());
            removeDescription("dio_pair.xml");
            QListWidget *list = dlg->deviceList();
            list->setCurrentRow(0);
            QVERIFY(list->item(0)->text().startsWith("DIO-8"));
            const QPoint at = list->visualItemRect(list->item(0)).center();
            m_ui->clear();
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(m_ui->messageTexts(),
                     QStringList{"Please check whether the loaded file is in the xml folder of "
                                 "the current project path."});
            QCOMPARE(nodeTexts(dlg->masterNode()), saved);
            QVERIFY(!ecatModified);
            m_ui->clear();
            QVERIFY(dlg->close());
            QCOMPARE(m_ui->messageTexts(), QStringList());
        }));
    }

    // "Save Config" is offered exactly while the network has unsaved changes, whether the
    // File menu is opened by the mouse or by the keys.
    void saveEntryFollowsTheNetwork()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QPushButton *file = dlg->fileButton();
            QMenu *menu = file->menu();
            // -1: the menu did not open; else whether the entry is enabled.
            const auto saveOffered = [&](bool byKeys) {
                bool enabled = false;
                bool shown = false;
                QTimer::singleShot(0, menu, [&] {
                    shown = menu->isVisible();
                    for (QAction *a : menu->actions())
                        if (a->text() == "Save Config")
                            enabled = a->isEnabled();
                    menu->close();
                });
                if (byKeys) {
                    file->setFocus();
                    QTest::keyPress(file, Qt::Key_Space);
                    QTest::keyRelease(file, Qt::Key_Space);
                } else {
                    QTest::mousePress(file, Qt::LeftButton);
                    QTest::mouseRelease(file, Qt::LeftButton);
                }
                return shown ? int(enabled) : -1;
            };
            importEsi({"dio_pair.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
            QCOMPARE(saveOffered(false), 0);
            QCOMPARE(saveOffered(true), 0);
            addDevice(dlg, "DIO-8");
            QVERIFY(ecatModified);
            QCOMPARE(saveOffered(true), 1);
            QCOMPARE(saveOffered(false), 1);
        }));
    }

    // A device is known by its numbers, whichever notation its file writes them in: the
    // library refuses a second file of the same devices, and a library that holds a
    // device twice all the same (an index from an earlier program) brings each saved
    // slave back once.
    void sameDeviceInAnotherNotation()
    {
        const QString repeated = "There are slave stations in the currently imported file that "
                                 "are the same as the existing slave stations!";
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml", "dio_pair_decimal.xml"}, dlg);
            QVERIFY2(m_ui->messageTexts().contains(repeated),
                     qPrintable(m_ui->messageTexts().join('|')));
            QCOMPARE(dlg->deviceList()->count(), 2);
        }));
        {
            QSettings index(projectEtherCatIniPath(), QSettings::IniFormat);
            QCOMPARE(index.childGroups(), QStringList{"dio_pair.xml"});
            index.beginGroup("dio_pair_decimal.xml");
            index.setValue("VENDOR_ID", "3073");
            index.setValue("VENDOR_NAME", "Pair IO");
            index.setValue("DEVICE_NAME1", "DIO-8");
            index.setValue("PRODUCT_CODE1", "257");
            index.setValue("REVISION_NUMBER1", "1");
            index.endGroup();
        }
        QVERIFY(QFile::copy(ecattest::fixture("dio_pair_decimal.xml"),
                            esimanager::esiFolder() + "/dio_pair_decimal.xml"));
        m_ui->clear();
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(dlg->deviceList()->count(), 3);
            addDevice(dlg, "DIO-8");
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
        }));
        QCOMPARE(eniSlaveNames(savedFile()).size(), 1);
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(nodeTexts(dlg->masterNode()), QStringList{"0|Slave_0  DIO-8"});
            QVERIFY(!ecatModified);
            QCOMPARE(m_ui->messageTexts(), QStringList());
            // The controller's network comes back as it went, one slave.
            download(dlg);
            m_ui->clear();
            QTest::mouseClick(dlg->upButton(), Qt::LeftButton);
            QVERIFY2(m_ui->messageTexts().contains("Upload complete ."),
                     qPrintable(m_ui->messageTexts().join('|')));
            QCOMPARE(nodeTexts(dlg->masterNode()), QStringList{"0|Slave_0  DIO-8"});
            QVERIFY(linktest::linkIdle());
        }));
        QCOMPARE(eniSlaveNames(savedFile()), QStringList{"Slave_0  DIO-8"});
    }

    // Two equal slaves and a modular one come back from the controller, the modules with
    // their names; a dropped link or a garbled answer leaves the network as it was.
    void uploadRebuildsModularSlaves()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml", "modular.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            addDevice(dlg, "DIO-8");
            addModularSlave(dlg);
            const QStringList built = nodeTexts(dlg->masterNode());
            QCOMPARE(built,
                     QStringList({"0|Slave_0  DIO-8", "1|Slave_1  DIO-8", "2|Slave_2  MC-300",
                                  "  16 digital inputs_0;DI16", "  16 digital outputs_0;DO16",
                                  "  16 digital inputs_1;DI16"}));
            const QStringList records = recordTexts();
            download(dlg);
            const QString downloaded = ecatConfigUid;

            // Changed after the download: the upload must bring the controller's back.
            contextMenu(dlg, dlg->masterNode()->child(2)->child(1), "Remove Module",
                        [this] { m_ui->answerButton(QMessageBox::Yes); });
            contextMenu(dlg, dlg->masterNode()->child(0), "Remove slave",
                        [this] { m_ui->answerButton(QMessageBox::Yes); });
            QCOMPARE(dlg->masterNode()->childCount(), 2);
            ecatConfigUid.clear();
            QVERIFY(ecatModified);
            const QStringList changed = nodeTexts(dlg->masterNode());
            const QStringList changedRecords = recordTexts();
            const QByteArray savedBefore = bytesOf(savedFile());

            // Those changes are not saved: the upload asks first, and No keeps them.
            const QString replaceQuestion("The network shown has changes that are not saved. "
                                          "The upload replaces it with the controller's "
                                          "network. Upload it?");
            m_ui->clear();
            m_ui->answerButton(QMessageBox::No);
            QTest::mouseClick(dlg->upButton(), Qt::LeftButton);
            QCOMPARE(m_ui->messageTexts(), QStringList{replaceQuestion});
            QCOMPARE(nodeTexts(dlg->masterNode()), changed);
            QCOMPARE(recordTexts(), changedRecords);
            QVERIFY(ecatModified);
            QCOMPARE(bytesOf(savedFile()), savedBefore);
            QVERIFY(linktest::linkIdle());

            m_ui->clear();
            m_ui->answerButton(QMessageBox::Yes);
            QTest::mouseClick(dlg->upButton(), Qt::LeftButton);
            QCOMPARE(m_ui->messageTexts().value(0), replaceQuestion);
            QVERIFY(m_ui->messageTexts().contains("Upload complete ."));
            QCOMPARE(nodeTexts(dlg->masterNode()), built);
            QCOMPARE(recordTexts(), records);
            QCOMPARE(ecatConfigUid, downloaded);
            QVERIFY(!ecatModified);
            // The rebuilt network is saved.
            QCOMPARE(eniSlaveNames(savedFile()),
                     QStringList({"Slave_0  DIO-8", "Slave_1  DIO-8",
                                  "Slave_2  MC-300 16 digital inputs_0 16 digital outputs_0 "
                                  "16 digital inputs_1"}));

            for (Fault::Kind kind : {Fault::Drop, Fault::Garbage}) {
                m_env->controller().addFault(Fault(kind, "u6020", -1));
                m_ui->clear();
                QTest::mouseClick(dlg->upButton(), Qt::LeftButton);
                QVERIFY(!m_ui->messageTexts().contains("Upload complete ."));
                QCOMPARE(nodeTexts(dlg->masterNode()), built);
                QCOMPARE(recordTexts(), records);
                m_env->controller().clearFaults();
                QVERIFY(linktest::linkIdle());
            }
        }));
    }

    // An upload with a slave whose description is missing here rebuilds what it can,
    // says what was left out, and saves nothing over the saved configuration; the
    // network stays changed.
    void uploadWithoutEveryDescription()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml", "modular.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            addModularSlave(dlg);
            download(dlg);
            QVERIFY(!ecatModified);
        }));
        const QByteArray saved = bytesOf(savedFile());
        QCOMPARE(eniSlaveNames(savedFile()).size(), 2);
        removeDescription("modular.xml");

        m_ui->clear();
        m_ui->answerButton(QMessageBox::Ok); // the coupler's description is missing
        m_ui->answerButton(QMessageBox::Ok); // so the saved network is not shown whole
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(m_ui->messageTexts().size(), 2);
            QVERIFY2(m_ui->messageTexts().last().endsWith(
                         "1 of its 2 slaves have no device description here and are not shown; "
                         "the saved configuration is kept. A save asks first, then writes the "
                         "network without them."),
                     qPrintable(m_ui->messageTexts().last()));
            QCOMPARE(nodeTexts(dlg->masterNode()), QStringList{"0|Slave_0  DIO-8"});
            QVERIFY(!ecatModified);
            m_ui->clear();
            QTest::mouseClick(dlg->upButton(), Qt::LeftButton);
            QVERIFY(m_ui->messageTexts().contains("Upload complete ."));
            QCOMPARE(m_ui->messageTexts().last(),
                     QString("The controller's network has 2 slaves; 1 of them have no device "
                             "description (ESI file) here and were left out. The uploaded "
                             "network was not saved."));
            QCOMPARE(nodeTexts(dlg->masterNode()), QStringList{"0|Slave_0  DIO-8"});
            QVERIFY(ecatModified);
            QCOMPARE(bytesOf(savedFile()), saved);
        }));
        QCOMPARE(bytesOf(savedFile()), saved);
    }

    // A saved network shown without a slave whose description is missing: Save Config,
    // Close with Yes and the save after a download ask before they write the network
    // shown over it, and No keeps the saved one.
    void networkNotShownWholeAsksBeforeWrite_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("agree");
        QTest::newRow("Save Config, No") << "save" << false;
        QTest::newRow("Save Config, Yes") << "save" << true;
        QTest::newRow("Close with Yes, No") << "close" << false;
        QTest::newRow("Close with Yes, Yes") << "close" << true;
        QTest::newRow("download, No") << "download" << false;
        // The copy the monitor compares with the downloaded network is no save: it asks
        // nothing and leaves the saved network.
        QTest::newRow("monitor, never asks") << "monitor" << false;
    }
    void networkNotShownWholeAsksBeforeWrite()
    {
        QFETCH(QString, way);
        QFETCH(bool, agree);
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml", "modular.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            addModularSlave(dlg);
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
        }));
        const QByteArray saved = bytesOf(savedFile());
        QCOMPARE(eniSlaveNames(savedFile()).size(), 2);
        removeDescription("modular.xml");

        const QString question(
            "1 slaves of the saved configuration have no device description here and are not "
            "shown. Saving writes the network shown, without them, over the saved "
            "configuration. Save it?");
        m_ui->clear();
        m_ui->answerButton(QMessageBox::Ok); // the coupler's description is missing
        m_ui->answerButton(QMessageBox::Ok); // so the saved network is not shown whole
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(nodeTexts(dlg->masterNode()), QStringList{"0|Slave_0  DIO-8"});
            addDevice(dlg, "DIO-8");
            m_ui->clear();
            if (way == "save") {
                m_ui->answerButton(agree ? QMessageBox::Yes : QMessageBox::No);
                fileMenu(dlg, "Save Config");
                QCOMPARE(bool(ecatModified), !agree);
            } else if (way == "close") {
                m_ui->answerButton(QMessageBox::Yes); // save the configuration
                m_ui->answerButton(agree ? QMessageBox::Yes : QMessageBox::No);
                QCOMPARE(dlg->close(), agree);
            } else if (way == "monitor") {
                const QString downloaded = ecatConfigUid;
                ecatConfigUid = QString(32, 'f');
                QTest::mouseClick(dlg->monitorButton(), Qt::LeftButton);
                ecatConfigUid = downloaded;
                QCOMPARE(m_ui->messageTexts(),
                         QStringList{"The current configuration has been changed,please "
                                     "download or restore before monitoring."});
                QVERIFY(!dlg->isMonitoringPdo());
            } else {
                download(dlg); // the question after it left unanswered: No
                QVERIFY(ecatModified);
            }
            QVERIFY2(m_ui->messageTexts().contains(question) == (way != "monitor"),
                     qPrintable(m_ui->messageTexts().join('\n')));
            if (agree)
                QCOMPARE(eniSlaveNames(savedFile()),
                         QStringList({"Slave_0  DIO-8", "Slave_1  DIO-8"}));
            else
                QCOMPARE(bytesOf(savedFile()), saved);
            if (dlg->isVisible()) {
                m_ui->clear();
                m_ui->answerButton(QMessageBox::No);
                QVERIFY(dlg->close());
            }
        }));
        if (!agree)
            QCOMPARE(bytesOf(savedFile()), saved);
    }

    // The editors' PDO operands follow the saved network only: the copy the monitor
    // compares with, or a save the disk refuses, leaves them at the network on file, so
    // a network closed unsaved is not what the program is checked and compiled against.
    void pdoOperandsFollowTheSavedNetwork_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("monitor compares") << "monitor";
        QTest::newRow("save on a full disk") << "full disk";
        QTest::newRow("emptied, closed with Yes") << "emptied";
    }
    void pdoOperandsFollowTheSavedNetwork()
    {
        QFETCH(QString, way);
        const auto slaves = [] {
            QStringList names;
            EtherCatPdoList().pdoVariableNames(QStringLiteral("SlaveId"), QString(), QString(),
                                               names, false);
            return names;
        };
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            fileMenu(dlg, "Save Config");
            QCOMPARE(slaves(), QStringList{"Slave_0"});
        }));
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            addDevice(dlg, "DIO-8");
            m_ui->clear();
            if (way == "monitor") {
                const QString downloaded = ecatConfigUid;
                ecatConfigUid = QString(32, 'f');
                QTest::mouseClick(dlg->monitorButton(), Qt::LeftButton);
                ecatConfigUid = downloaded;
                QCOMPARE(m_ui->messageTexts(),
                         QStringList{"The current configuration has been changed,please "
                                     "download or restore before monitoring."});
            } else if (way == "full disk") {
                tvtest::WriteBudget budget(0);
                fileMenu(dlg, "Save Config");
                QCOMPARE(m_ui->messageTexts().size(), 1);
                QVERIFY(ecatModified);
            } else {
                for (int k = 0; k < 2; ++k)
                    contextMenu(dlg, dlg->masterNode()->child(0), "Remove slave", true);
                QCOMPARE(dlg->masterNode()->childCount(), 0);
            }
            QCOMPARE(slaves(), QStringList{"Slave_0"});
            m_ui->clear();
            m_ui->answerButton(way == "emptied" ? QMessageBox::Yes : QMessageBox::No);
            QVERIFY(dlg->close());
        }));
        if (way == "emptied") {
            QVERIFY(!QFile::exists(savedFile()));
            QCOMPARE(slaves(), QStringList());
            return;
        }
        QCOMPARE(eniSlaveNames(savedFile()), QStringList{"Slave_0  DIO-8"});
        QCOMPARE(slaves(), QStringList{"Slave_0"});
    }

    // A project shows only the network its own file holds: after a project with a network
    // is closed, another of the same name from another folder without one opens with an
    // empty network, saves none, and the closed project left nothing in the data root.
    // A network saved by the Yes at its window's close is a change of the project: File >
    // Save is offered and the project's close asks; saved either way, the project opens
    // with it. A No changes nothing of the project.
    void networkSavedAtItsCloseMarksTheProject_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveFromMenu");
        QTest::newRow("Yes, File > Save") << int(QMessageBox::Yes) << true;
        QTest::newRow("Yes, the project's close asks") << int(QMessageBox::Yes) << false;
        QTest::newRow("No") << int(QMessageBox::No) << false;
    }
    void networkSavedAtItsCloseMarksTheProject()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveFromMenu);
        const bool yes = answer == QMessageBox::Yes;
        MainWindow &w = m_env->window();
        QAction *save = w.actionFile()->saveAction();
        // The project saved first: nothing of it is changed.
        QVERIFY(tvtest::triggerAsUserOrWarn(save));
        QVERIFY(!save->isEnabled());
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi({"dio_pair.xml"}, dlg);
            addDevice(dlg, "DIO-8");
            m_ui->clear();
            m_ui->answerButton(QMessageBox::StandardButton(answer));
            dlg->close(); // the title bar's X
            QCOMPARE(m_ui->messageTexts(),
                     QStringList{"Whether to save the current EtherCat Config?"});
            QVERIFY(!dlg->isVisible());
        }));
        QCOMPARE(QFileInfo::exists(savedFile()), yes);
        QCOMPARE(save->isEnabled(), yes);
        m_ui->clear();
        if (saveFromMenu) {
            QVERIFY(tvtest::triggerAsUserOrWarn(save));
            QVERIFY(!save->isEnabled());
        } else {
            m_ui->answerButton(QMessageBox::Yes);
        }
        QVERIFY(tvtest::triggerAsUserOrWarn(w.actionFile()->closeAction()));
        QVERIFY(!project::instance());
        // Asked only when the network changed since the last save.
        QCOMPARE(m_ui->messageTexts().size(), yes && !saveFromMenu ? 1 : 0);
        QCOMPARE(shelltest::memberData(m_env->projectPath(), "ecat.xml").contains("DIO-8"), yes);

        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        m_ui->clear();
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(nodeTexts(dlg->masterNode()),
                     yes ? QStringList{"0|Slave_0  DIO-8"} : QStringList());
            QVERIFY(dlg->close());
        }));
        QCOMPARE(m_ui->messageTexts(), QStringList());
    }

    void networkStaysWithItsProject()
    {
        const QString home = m_env->shell().home().path("");
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            fileMenu(dlg, "Save Config");
        }));
        MainWindow &w = m_env->window();
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        QString network = savedFile();
        const QString ini = projectEtherCatIniPath();
        QVERIFY(QFileInfo::exists(network));
        QVERIFY(QFileInfo::exists(ini));
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(!QFileInfo::exists(network));
        QVERIFY(!QFileInfo::exists(ini));

        // Opened where the library lacks its descriptions: the project brings them into
        // its own folder, the library stays without them.
        const QStringList library = QDir(esimanager::esiFolder()).entryList(QDir::Files);
        QVERIFY(!library.isEmpty());
        for (const QString &f : library)
            QVERIFY(QFile::remove(esimanager::esiFolder() + '/' + f));
        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        QVERIFY(runDialog(
            [&](EtherCatDlg *dlg) { QCOMPARE(nodeTexts(dlg->masterNode()), ThreeSlaves); }));
        network = savedFile();
        QVERIFY(QFileInfo::exists(network));
        QCOMPARE(QDir(esimanager::esiFolder()).entryList(QDir::Files), QStringList());
        TV_TRIGGER(w.actionFile()->closeAction());
        QCOMPARE(QDir(esimanager::esiFolder()).entryList(QDir::Files), QStringList());
        QVERIFY(!QFileInfo::exists(network));

        const QString other = home + "elsewhere/ecat.tvp";
        QVERIFY(QDir().mkpath(home + "elsewhere"));
        QVERIFY(shelltest::makeProject(other, QString(), "0", {"MAIN"}, "RZ60/40TD"));
        QVERIFY(m_env->shell().openThroughFileMenu(other));
        m_ui->clear();
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(dlg->masterNode()->childCount(), 0);
            QVERIFY(dlg->close());
        }));
        QCOMPARE(m_ui->messageTexts(), QStringList());
        QVERIFY(!QFileInfo::exists(savedFile()));
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        // The first project's slaves travel with its own file only.
        QVERIFY(!shelltest::memberData(other, "ecat.xml").contains("DIO-8"));
        QVERIFY(shelltest::memberData(m_env->projectPath(), "ecat.xml").contains("DIO-8"));
    }

    // The EtherCAT archives of a project unpack to a bounded total, read from their
    // listings before anything is written: beyond it the project is refused naming the
    // member that goes over, and nothing of it reaches the data root or stays in the work
    // folder. The bound is lowered so that small members stand for huge ones.
    void archivesBeyondTheBoundAreRefused_data()
    {
        QTest::addColumn<int>("archives");  // members of the project's archive
        QTest::addColumn<int>("kilobytes"); // of each member
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("opens");
        QTest::newRow("one member over the bound") << 1 << 1500 << "EtherCat/big0.xml" << false;
        QTest::newRow("three members over it together") << 3 << 400 << "EtherCat/big2.xml" << false;
        QTest::newRow("two members within it") << 2 << 400 << QString() << true;
    }
    void archivesBeyondTheBoundAreRefused()
    {
        QFETCH(int, archives);
        QFETCH(int, kilobytes);
        QFETCH(QString, named);
        QFETCH(bool, opens);
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        const QString home = m_env->shell().home().path("");
        const QString path = home + "big/ecat.tvp";
        QVERIFY(QDir().mkpath(home + "big"));
        QVERIFY(shelltest::makeProject(path, QString(), "0", {"MAIN"}, "RZ60/40TD"));
        // One archive holding the members: a project file holds its archive once.
        const QString stage = home + "stage";
        QVERIFY(QDir().mkpath(stage + "/EtherCat"));
        for (int a = 0; a < archives; ++a)
            QVERIFY(putFile(stage + QString("/EtherCat/big%1.xml").arg(a),
                            "<x>" + QByteArray(kilobytes * 1024, ' ') + "</x>"));
        QString error;
        QVERIFY2(compiled::SevenZip::pack(stage, stage + "/EtherCat.7z", {"EtherCat"}, &error),
                 qPrintable(error));
        {
            // In place of whatever network the project model packed for this name.
            QList<shelltest::Member> all;
            for (const shelltest::Member &m : shelltest::members(path))
                if (m.name != "EtherCat.7z")
                    all << m;
            all << shelltest::Member{"EtherCat.7z", bytesOf(stage + "/EtherCat.7z")};
            QFile container(path);
            QVERIFY(container.open(QIODevice::WriteOnly));
            QDataStream out(&container);
            for (const shelltest::Member &m : all)
                out << m.name << m.data;
            QCOMPARE(out.status(), QDataStream::Ok);
        }
        const qint64 bound = project::etherCatUnpackLimit();
        project::setEtherCatUnpackLimit(1 << 20);
        m_ui->clear();
        m_ui->answerText(path);
        TV_TRIGGER(m_env->window().actionFile()->openAction());
        project::setEtherCatUnpackLimit(bound);
        const QStringList xml = QDir(esimanager::esiFolder()).entryList({"big*"}, QDir::Files);
        QCOMPARE(xml, QStringList());
        if (opens) {
            QVERIFY(project::instance());
            const QString own = QFileInfo(ecatproject::descriptionPath("big0.xml")).absolutePath();
            QCOMPARE(QDir(own).entryList({"big*"}, QDir::Files).size(), archives);
            TV_TRIGGER(m_env->window().actionFile()->closeAction());
            QVERIFY(!QFileInfo::exists(own));
            return;
        }
        QVERIFY(!project::instance());
        const QString said = m_ui->messageTexts().join('\n');
        QVERIFY2(said.contains(QString("\"%1\" (%2 bytes) takes the project's EtherCAT files "
                                       "beyond the 1048576 bytes allowed.")
                                   .arg(named)
                                   .arg(kilobytes * 1024 + 7)),
                 qPrintable(said));
        QDirIterator left(::userWorkFolder(), {"big*"}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
    }
};
TV_TEST_CLASS(TestEtherCatFiles)

#include "tst_ecatfiles.moc"
