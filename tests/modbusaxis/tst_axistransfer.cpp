// The axis records and both Modbus tables through the controller emulator: PLC Write
// sends them from the project.
#include "../monitor/emulatedshell.h"

#include "actionplc.h"
#include "axisconfigdlg.h"
#include "modbustabledlg.h"
#include "resourceusagedlg.h"
#include "communication.h"
#include "controller.h"
#include "fbprogramwnd.h"
#include "linktest.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "menuplcwritedialog.h"
#include "outputdock.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "plc.h"
#include "project.h"
#include "readprojectdlg.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QBuffer>
#include <QCheckBox>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>

namespace {

using shelltest::waitClosed;

// A transfer dialog of the PLC menu with the given boxes checked, run as a user would.
template <class Dialog>
QStringList transfer(QAction *action, const QList<typename Dialog::Box> &boxes)
{
    // The answer is queued before the action is triggered, because the dialog opens inside
    // triggerAsUser below and the callback runs while that call is still in progress. That is also
    // why the captures by reference stay valid.
    tvtest::ScriptedInteraction ui;
    ui.answerDialog([&](QDialog *d) {
        d->show();
        auto *dialog = qobject_cast<Dialog *>(d);
        // A dialog of another type is rejected instead of being driven, so the run goes on and the
        // caller's check of the output dock reports the failure.
        if (!dialog)
            return int(QDialog::Rejected);
        // Boxes are only ever switched on. One that is already checked is left alone, since a
        // click would clear it, and boxes outside the list keep the state the dialog gave them.
        for (const auto b : boxes) {
            QCheckBox *box = dialog->checkBox(b);
            if (box && !box->isChecked())
                box->click();
        }
        // The progress answer has to be queued before the click on the execute button, because
        // that click starts the transfer.
        linktest::answerProgress(ui);
        dialog->executeButton()->click();
        // A negative result is taken as a dialog that did not close in time. It is rejected then,
        // so that triggerAsUser can return and the test fails instead of hanging.
        const int result = waitClosed(d, 30000);
        if (result < 0)
            d->reject();
        return result;
    });
    // Both kinds of return value, the reason why the action could not be triggered and the message
    // texts shown, serve the callers only as failure text. Success is read from the output dock.
    QString why;
    if (!tvtest::triggerAsUser(action, &why))
        return {why};
    return ui.messageTexts();
}

AxisRecord edited(int number)
{
    AxisRecord r = defaultAxisRecord(number);
    r.pulsesPerRevolution = 2000 + number;
    r.distancePerRevolution = 2.5f;
    r.maxSpeed = 100 + number;
    r.isRealAxis = number % 2 == 1;
    r.isSCurve = true;
    r.nearPointSignalInverted = true;
    r.forwardLimitDevice = axisdevice::ref(axisdevice::X, 5);
    return r;
}

} // namespace

// Runs PLC Write and PLC Read against an emulated controller held in m_env, which each test builds
// anew through openWithTables. That method is a slot, so it runs as a test by itself and also
// prepares the other two. They look at currentTestFailed after calling it, because a failed
// QVERIFY returns only from the helper and not from its caller.
class TestAxisTransfer : public QObject
{
    Q_OBJECT
    std::unique_ptr<monitortest::EmulatedShell> m_env;

private slots:
    // PLC Write compiles the project's programs first: function blocks on RZ50.
    void initTestCase() { registerFbProgramWindow(); }
    // The factory is set through a static call and would outlive this class, so an empty one
    // replaces it for the test classes that follow in the same program.
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {}); }
    // Qt Test calls this after a failed test too, so shell and emulator never carry over into the
    // next one.
    void cleanup() { m_env.reset(); }

    // The project on RZ50 against the emulator, with five edited axes, one Modbus RTU row
    // on COM1 and one Modbus TCP row on Ethernet 1.
    void openWithTables()
    {
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Axes"),
                             monitortest::EmulatedShell::stoppedWithFile(QStringLiteral("RZ50"))));

        MainWindow &w = m_env->shell().window();
        axisConfigDlg *axes = w.axisConfigDialog();
        QVERIFY(axes);
        const QList<AxisRecord> wrote{edited(1), edited(2), edited(3), edited(4), edited(5)};
        axes->setAxisRecords(wrote);

        specificPLC *plc = specificPLC::instance();
        // The ten texts stand in the column order of the RTU table: station 3 at index 2, trigger
        // M4 at 5, register 100 at 6, length 10 at 7, buffer D300 at 8 and the port digit last.
        ModbusRtuItem rtu;
        rtu.fields = {"slave", "Modbus RTU", "3",  "trigger", "Keep register readout",
                      "M4",    "100",        "10", "D300",    "1"};
        plc->setCom1ModbusRtuList({rtu});
        ModbusInfo tcp;
        // Each text is paired with the address of its field, so the order of the struct's members
        // does not matter. The first pair names its type, because the braced list could not be
        // deduced without it. The trigger stays empty since the mode is circle.
        for (auto [field, text] : {std::pair<QString *, const char *>{&tcp.deviceName, "slave"},
                                   {&tcp.protocol, "Modbus TCP"},
                                   {&tcp.slaveIp, "192.168.1.7"},
                                   {&tcp.mode, "circle"},
                                   {&tcp.function, "Batch Register Writing"},
                                   {&tcp.trigger, ""},
                                   {&tcp.slaveRegister, "5"},
                                   {&tcp.dataLength, "20"},
                                   {&tcp.hostBuffer, "D400"},
                                   {&tcp.port, "502"},
                                   {&tcp.station, "9"}})
            *field = QLatin1String(text);
        // One master fits the single address in the table. The numbers differ from each other, so
        // exchanged counts would fail the comparison after the read.
        ProtocolConnections counts;
        counts.master = 1;
        counts.slave = 3;
        plc->setProtocolConnections1(counts, {tcp});
    }

    void axesAndModbusTablesGoDown()
    {
        openWithTables();
        if (QTest::currentTestFailed())
            return;
        MainWindow &w = m_env->shell().window();
        // The same 64 bytes are read again after the transfer. They must be zero now, otherwise a
        // non-zero value later would not prove that this write put it there.
        QVERIFY(m_env->controller().readMemory(tvemu::Controller::Rz60, 0x60400000, 64) ==
                QByteArray(64, '\0'));
        const QStringList written = transfer<MenuPLCWriteDialog>(
            w.actionPlc()->writeAction, {MenuPLCWriteDialog::AxisBox, MenuPLCWriteDialog::Com1Box,
                                         MenuPLCWriteDialog::Ethernet1Box});
        // The output dock decides whether the write worked; the texts returned by transfer only
        // join the failure message.
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                 qPrintable(w.outputDock()->messages().join('|') + written.join('|')));

        // The rows and the axes reached the controller.
        QCOMPARE(m_env->controller().rtuRows(1).size(), 1);
        QCOMPARE(m_env->controller().modbusRows().size(), 1);
        QVERIFY2(m_env->controller().modbusRows().first().startsWith(QLatin1String("C0A80107")),
                 qPrintable(m_env->controller().modbusRows().first()));
        // This shows only that something was written there. Whether the values are right is
        // checked by reading them back in axesAndModbusTablesComeBack.
        QVERIFY(m_env->controller().readMemory(tvemu::Controller::Rz60, 0x60400000, 64) !=
                QByteArray(64, '\0'));
    }

    // What PLC Write sent comes back equal with PLC Read: the axis dialog's records, the
    // COM1 Modbus RTU table, the Ethernet 1 connections and its Modbus TCP table.
    void axesAndModbusTablesComeBack()
    {
        openWithTables();
        if (QTest::currentTestFailed())
            return;
        MainWindow &w = m_env->shell().window();
        specificPLC *plc = specificPLC::instance();
        axisConfigDlg *axes = w.axisConfigDialog();
        // The expected values are copies taken from the project before the transfer, not the
        // literals of openWithTables. They have to be copies, because the project's own lists are
        // overwritten further down.
        const QList<AxisRecord> wroteAxes = axes->axes();
        QList<ModbusRtuItem> wroteRtu;
        plc->getCom1ModbusRtuList(wroteRtu);
        ProtocolConnections wroteCounts;
        QList<ModbusInfo> wroteTcp;
        plc->getProtocolConnections1(wroteCounts, wroteTcp);
        // Without these size checks an empty table would later compare equal to another empty one
        // and the test would prove nothing.
        QCOMPARE(wroteRtu.size(), 1);
        QCOMPARE(wroteTcp.size(), 1);
        QCOMPARE(wroteAxes.size(), 5);
        const QStringList written = transfer<MenuPLCWriteDialog>(
            w.actionPlc()->writeAction, {MenuPLCWriteDialog::AxisBox, MenuPLCWriteDialog::Com1Box,
                                         MenuPLCWriteDialog::Ethernet1Box});
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                 qPrintable(w.outputDock()->messages().join('|') + written.join('|')));

        // Forget them in the project, so that only the read can bring them back.
        axes->setAxisRecords({defaultAxisRecord(1)});
        plc->setCom1ModbusRtuList({});
        plc->setProtocolConnections1(ProtocolConnections(), {});
        // The dock is emptied so that the success message looked for next can only come from the
        // read.
        w.outputDock()->clearMessages();

        const QStringList read = transfer<readProjectDlg>(
            w.actionPlc()->readAction,
            {readProjectDlg::AxisBox, readProjectDlg::Com1Box, readProjectDlg::Ethernet1Box});
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Upload succeed .")),
                 qPrintable(w.outputDock()->messages().join('|') + read.join('|')));
        // The reset left a single record, so five records show that the read restored the list.
        // The check also keeps the index in the loop below within range.
        QCOMPARE(axes->axes().size(), wroteAxes.size());
        // The RZ50's axis frame carries no origin-return values and no arrival signal:
        // those come back empty, the rest equal.
        for (int i = 0; i < wroteAxes.size(); ++i) {
            // The written record is copied and the fields the frame lacks are blanked in the copy.
            // The read values must therefore really be zero and false; they are not just left out
            // of the comparison.
            AxisRecord expected = wroteAxes.at(i);
            for (qint32 *v : {&expected.originReturnMode, &expected.originReturnFirstSpeed,
                              &expected.originReturnSecondSpeed, &expected.originReturnAcceleration,
                              &expected.originEncoderValue})
                *v = 0;
            expected.targetArrivalSignalValid = false;
            QVERIFY2(axes->axes().at(i) == expected, qPrintable(QString::number(i)));
        }
        QList<ModbusRtuItem> readRtu;
        plc->getCom1ModbusRtuList(readRtu);
        ProtocolConnections readCounts;
        QList<ModbusInfo> readTcp;
        plc->getProtocolConnections1(readCounts, readTcp);
        // Rows become plain strings so that a failed QCOMPARE prints the texts that differ.
        const auto rtuText = [](const QList<ModbusRtuItem> &rows) {
            QStringList out;
            for (const ModbusRtuItem &r : rows)
                out << QStringList(r.fields.begin(), r.fields.end()).join(QLatin1Char('|'));
            return out;
        };
        QCOMPARE(rtuText(readRtu), rtuText(wroteRtu));
        QVERIFY(readCounts == wroteCounts);
        const auto tcpText = [](const QList<ModbusInfo> &rows) {
            QStringList out;
            for (const ModbusInfo &r : rows) {
                QStringList f;
                // The references point into the row itself, so they are followed while that row is
                // still in scope.
                for (const QString *t : r.fieldRefs())
                    f << *t;
                out << f.join(QLatin1Char('|'));
            }
            return out;
        };
        QCOMPARE(tcpText(readTcp), tcpText(wroteTcp));
    }
};

TV_TEST_CLASS(TestAxisTransfer)

// The axis dialog as the user reaches it: a click on the tree's axis item, an edit,
// Confirm, then File > Save puts it into the project's AxisConfig.syc.
class TestAxisDialogInWindow : public QObject
{
    Q_OBJECT
private slots:
    void editFromTreeAndSave()
    {
        shelltest::Shell shell;
        MainWindow &w = shell.window();
        // The window needs a real size and has to be shown, because the click further down is
        // aimed at the place where the tree draws the item.
        w.resize(1280, 800);
        w.show();
        const QString path = shell.home().path("projects/AxisEdit.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"),
                                       QStringList{QStringLiteral("MAIN")},
                                       QStringLiteral("RZ50")));
        QVERIFY(shell.openThroughFileMenu(path));
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        const QList<QStandardItem *> items = view->getModel()->axisItems();
        QVERIFY(items.size() >= 2);
        const QModelIndex second = items.at(1)->index();
        // An item under a collapsed parent or outside the viewport has no usable visual rectangle,
        // and the click would miss it.
        view->expand(second.parent());
        view->scrollTo(second);

        tvtest::ScriptedInteraction ui;
        QString title;
        // Runs during the mouse click below, which opens the dialog. If no dialog comes up, title
        // stays empty and the comparison after the click fails.
        ui.answerDialog([&](QDialog *d) {
            d->show();
            auto *dlg = qobject_cast<axisConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            title = dlg->windowTitle();
            // Column 1 holds the values: row 4 is the maximum speed and row 11 the forward limit
            // device. The device is typed in lower case on purpose and has to come back as X7.
            dlg->paramTable()->item(4, 1)->setText(QStringLiteral("150"));
            dlg->paramTable()->item(11, 1)->setText(QStringLiteral("x7"));
            d->grab().save(QStringLiteral("axis-config-dialog.png"));
            QTest::mouseClick(dlg->confirmButton(), Qt::LeftButton);
            return dlg->result();
        });
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
        QCOMPARE(title, items.at(1)->text());
        axisConfigDlg *axes = w.axisConfigDialog();
        QCOMPARE(axes->axes().at(1).maxSpeed, 150);
        QCOMPARE(axisdevice::formatDeviceRef(axes->axes().at(1).forwardLimitDevice),
                 QStringLiteral("X7"));

        // The context menu's Remove on the fifth axis reaches the dialog.
        axes->addAxis(5);
        QCOMPARE(axes->axes().size(), 5);
        // The list falls from five records to four. The edited record at index 1 has to survive
        // this, which the saved file shows below.
        w.onRemoveAxis(4);
        QCOMPARE(axes->axes().size(), 4);

        QVERIFY(project::instance()->save());
        // The member is read from the file on disk, so the checks below see what Save wrote and
        // not what the dialog still holds.
        QByteArray bytes = shelltest::memberData(path, QStringLiteral("AxisConfig.syc"));
        QStringList names;
        for (const shelltest::Member &m : shelltest::members(path))
            names << m.name;
        QVERIFY2(bytes != "<missing>", qPrintable(names.join(QLatin1Char(' '))));
        // The buffer works on bytes directly without owning it, so the array has to outlive the
        // buffer.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QList<AxisRecord> saved;
        QCOMPARE(
            int(axisfile::read(buffer, project::instance()->password(), QString(), false, saved)),
            int(axisfile::ReadResult::Ok));
        // Four records show that the removal was saved as well, and the full comparison of the
        // second covers the speed 150 and the device X7.
        QCOMPARE(saved.size(), 4);
        QVERIFY(saved.at(1) == axes->axes().at(1));
    }

    // The tree's settings entries below a port open the Modbus tables; an extension
    // program's "Resource Usage Table" opens its table.
    void portEntriesOpenTheirTables()
    {
        shelltest::Shell shell;
        MainWindow &w = shell.window();
        w.show();
        const QString path = shell.home().path("projects/Ports.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(shell.openThroughFileMenu(path));
        tvtest::ScriptedInteraction ui;
        QStringList opened;
        // Notes which dialog came up and for which port, then rejects it so that nothing is
        // stored. A type not listed here is noted by its class name, which is how the plain COM1
        // entry is recognised.
        const auto record = [&](QDialog *d) {
            if (auto *rtu = qobject_cast<modbusRtuConfigDlg *>(d))
                opened << QStringLiteral("rtu ") + rtu->portDigit();
            else if (auto *tcp = qobject_cast<modbusTcpConfigDlg *>(d))
                opened << QStringLiteral("tcp ") + tcp->portNumber();
            else if (qobject_cast<ResourceUsageDlg *>(d))
                opened << QStringLiteral("resource");
            else
                opened << QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        };
        // One answer for each of the four openings below, queued before the first of them.
        for (int i = 0; i < 4; ++i)
            ui.answerDialog(record);
        // The entry's text selects both the dialog and the port, so COM2 with Modbus RTU gives the
        // RTU table of port 2, while COM1 alone gives the protocol dialog.
        w.showCommunicateConfigDlgSlot(QStringLiteral("COM2 Modbus RTU"));
        w.showCommunicateConfigDlgSlot(QStringLiteral("Ethernet TCP Config2"));
        w.showCommunicateConfigDlgSlot(QStringLiteral("COM1"));
        // The menu's signal is emitted directly, which tests the connection behind the entry
        // without opening the context menu.
        emit w.projectTreeDock()->getTreeView()->rightMenu()->sigResourceUsage(1);
        QCOMPARE(opened, (QStringList{"rtu 2", "tcp 2", "PLCCommProtocolConfigDlg", "resource"}));
    }
};

TV_TEST_CLASS(TestAxisDialogInWindow)
#include "tst_axistransfer.moc"
