// PLC > Look Message, BD Board Info, Warm start, Upgrade PLC and Forced Clearance from
// the running window, the link on the controller emulator over TCP.
#include "admindialogsfixture.h"

#include "actionplc.h"
#include "communication.h"
#include "controller.h"
#include "lookmessagedlg.h"
#include "mainwindow.h"
#include "menus.h"
#include "plcadminjobs.h"
#include "plcrecoverdlg.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "textfit.h"
#include "useraction.h"
#include "ui_warmstartdlg.h"
#include "updateromdlg.h"
#include "waitprogressdialog.h"
#include "warmstartdlg.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

using admintest::button;
using tvemu::Fault;

namespace {

// Copies the texts out, so that a test can compare them after the dialog that owns the fields has
// closed.
QStringList texts(const QList<QLineEdit *> &fields)
{
    QStringList out;
    for (const QLineEdit *f : fields)
        out << f->text();
    return out;
}

// Writes the low size bytes of v, lowest byte first: 1500 (0x05DC) in four bytes becomes DC 05 00
// 00. The callers pass positions inside the 64-byte header.
void putLe(QByteArray &b, int at, quint32 v, int size)
{
    for (int i = 0; i < size; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A firmware image whose header names the type and version code, 8 + 8 points, the
// "TD" variant, and whose checksums are right.
QByteArray romImage(int code, int bodySize)
{
    // The header is 64 bytes long and the body follows it directly. Code 2135 reads as type 2 and
    // version 135, which the update dialog is expected to show as RZ30 and v1.35; the two bytes of
    // 8 give the 16 in that name.
    QByteArray h(64, '\0');
    h.replace(0, 4, "RZIM");
    h.replace(24, 19, "2024-01-02 03:04:05");
    putLe(h, 46, quint32(code), 2);
    putLe(h, 48, 3, 2);
    h[50] = 8;
    h[51] = 8;
    QByteArray body(bodySize, '\0');
    quint32 bodySum = 0;
    // The bytes run 5, 18, 31 and so on and repeat after 256, so a lost or shifted piece of the
    // body shows up when the installed image is compared. They are summed as unsigned values; a
    // signed char would subtract those above 127.
    for (int i = 0; i < bodySize; ++i) {
        body[i] = char((i * 13 + 5) & 0xFF);
        bodySum += quint8(body.at(i));
    }
    // The header sum covers bytes 0 to 53, so it has to be taken after the type code, the points
    // and the time text are in place. The body size and body sum lie behind it, at 56 and 60, and
    // do not count.
    quint32 sum = 0;
    for (int i = 0; i < 54; ++i)
        sum += quint8(h.at(i));
    putLe(h, 54, sum & 0xFFFF, 2);
    putLe(h, 56, quint32(bodySize), 4);
    putLe(h, 60, bodySum, 4);
    return h + body;
}

// The environment variable of one type index's mapping, taken away again.
class TypeMapping
{
public:
    // An empty value sets nothing, which lets the data rows without a mapping use the same object.
    TypeMapping(int index, const QByteArray &value)
        : m_name("plc.underlying.mapping.plcType." + QByteArray::number(index))
    {
        if (!value.isEmpty())
            qputenv(m_name.constData(), value);
    }
    // Removal in the destructor also works when a failed QVERIFY leaves the test early, so a
    // mapping cannot leak into the next row.
    ~TypeMapping() { qunsetenv(m_name.constData()); }

private:
    QByteArray m_name;
};

// The program's progress box, counting the boxes that appear on the screen and keeping
// the bar's reports.
class CountedProgress : public tv::WaitProgressDialog, public QObject
{
public:
    // The box that was current is remembered and this one put in its place; the filter on the
    // application object sees the events of the widgets in the program, so it also notices a box
    // that the test did not create.
    CountedProgress()
        : m_previous(tv::WaitProgress::current())
    {
        tv::WaitProgress::install(this);
        qApp->installEventFilter(this);
    }
    // The filter and the installed pointer both refer to this object and must be gone before it
    // is. Tests keep it as a local, so that happens before cleanup destroys the window.
    ~CountedProgress() override
    {
        qApp->removeEventFilter(this);
        tv::WaitProgress::install(m_previous);
    }
    // The total is recorded and then handed on to the real box, so the program's behaviour stays
    // the same while it is counted.
    void progress(int done, int total) override
    {
        totals << total;
        tv::WaitProgressDialog::progress(done, total);
    }
    QStringList shownLabels; // the text of each box as it appeared
    QList<int> totals;

protected:
    // Returning false lets the event go on to its receiver; true would swallow it and keep boxes
    // from appearing properly.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<QProgressDialog *>(watched))
                shownLabels << box->labelText();
        return false;
    }

private:
    tv::WaitProgress *m_previous;
};

} // namespace

// Most tests here follow one pattern. A lambda is queued with answerDialog before the action is
// triggered, because the trigger returns only when the dialog is over; the lambda works the open
// dialog and copies what it sees into locals. The comparisons stand after the trigger: the lambdas
// return an int, while QVERIFY and QCOMPARE leave with a bare return and would not compile there.
class TestPlcAdmin : public QObject
{
    Q_OBJECT
    std::unique_ptr<menustest::OnlineShell> m_shell;
    // The static wait times of PlcWarmStart as init found them, in milliseconds. They outlive a
    // test, so cleanup has to put them back.
    int m_pause = 0;
    int m_limit = 0;

    // These shortcuts reach through m_shell and are valid only between init and cleanup.
    MainWindow &window() { return m_shell->window(); }
    tvemu::Controller &controller() { return m_shell->controller(); }
    ActionPLC *plc() { return window().actionPlc(); }
    // A project of that model open through the File menu, the emulator playing the same
    // model.
    bool openModel(const QString &model)
    {
        tvemu::ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        return openController(cfg);
    }
    bool openController(const tvemu::ControllerConfig &cfg)
    {
        const QString model = cfg.model;
        // The controller is reset before the project opens, so register values set by a test have
        // to come after this call.
        controller().reset(cfg);
        const QString path = m_shell->shell().home().path("projects/Admin.tvp");
        if (!shelltest::makeProject(path, QString(), QStringLiteral("0"), {QStringLiteral("MAIN")},
                                    model))
            return false;
        window().show();
        // The File menu is used next, so the window has to be really on the screen first.
        if (!QTest::qWaitForWindowExposed(&window()))
            return false;
        if (!m_shell->shell().openThroughFileMenu(path))
            return false;
        communication::instance()->setLinkType(4);
        return true;
    }

private slots:
    void init()
    {
        m_pause = PlcWarmStart::restartPauseMs;
        m_limit = PlcWarmStart::reconnectLimitMs;
        // Short waits keep the tests quick: 50 ms of pause and a limit of 1500 ms before scaling.
        // A test that needs another limit sets it in its own body, after init has run.
        PlcWarmStart::restartPauseMs = 50;
        PlcWarmStart::reconnectLimitMs = tvtest::scaledMs(1500);
        m_shell = std::make_unique<menustest::OnlineShell>(false);
        // The fixture hid the PLC requests; a registration shows what the program offers.
        plc()->dialogFactory().registerLookMessageDialog<lookMessageDlg>();
    }
    void cleanup()
    {
        // The shell goes first, so the window is gone before the wait times change back under it.
        m_shell.reset();
        PlcWarmStart::restartPauseMs = m_pause;
        PlcWarmStart::reconnectLimitMs = m_limit;
    }

    // The information registers as the dialog decodes them, the type mapping included.
    void lookMessage_data()
    {
        // SD8001 holds type times 1000 plus version: 2108 is type 2 at v1.08. SD8003 holds the two
        // point counts in its high and low byte, with their sum shown before them: 0x0808 gives
        // 16, 8, 8. SD8002 counts capacity in units of 8000, so 8 gives 64000.
        QTest::addColumn<QList<int>>("sd"); // SD8001, SD8003, SD8002, SD8110, SD8111, SD8112
        QTest::addColumn<int>("mapFrom");
        QTest::addColumn<QByteArray>("mapTo");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("RZ30") << QList<int>{2108, 0x0808, 8, 0, 0, 0} << 0 << QByteArray()
                              << QStringList{"RZ30", "16", "8", "8", "v1.08", "64000"};
        // With 24320 in SD8001 the values come from the second set of registers: 1107 in SD8110
        // gives v1.07, and 0x0E0A in SD8111 gives 14 and 10, together 24. SD8112 tells the models
        // apart, 16 for RZ15 and 1 for RZ12 in the next row. The capacity still comes from SD8002.
        QTest::newRow("newer layout, RZ15")
            << QList<int>{24320, 0, 2, 1107, 0x0E0A, 16} << 0 << QByteArray()
            << QStringList{"RZ15", "24", "14", "10", "v1.07", "16000"};
        QTest::newRow("newer layout, RZ12")
            << QList<int>{24320, 0, 2, 1107, 0x0E0A, 1} << 0 << QByteArray()
            << QStringList{"RZ12", "24", "14", "10", "v1.07", "16000"};
        // For type 6 the memory is expected as the fixed text 1024KB and not as 5 times 8000.
        QTest::newRow("RZ60 memory") << QList<int>{6110, 0x1010, 5, 0, 0, 0} << 0 << QByteArray()
                                     << QStringList{"RZ60", "32", "16", "16", "v1.10", "1024KB"};
        // The value 99 is below 1000, so the type is 0 and has no name, while the version still
        // reads v0.99. The unequal bytes of 0x0100 show that the high byte comes first.
        QTest::newRow("type 0") << QList<int>{99, 0x0100, 1, 0, 0, 0} << 0 << QByteArray()
                                << QStringList{"--", "1", "1", "0", "v0.99", "8000"};
        // The type may have two digits: 10001 splits into type 10 and version 1, shown as v0.01.
        QTest::newRow("type 10") << QList<int>{10001, 0, 1, 0, 0, 0} << 0 << QByteArray()
                                 << QStringList{"--", "0", "0", "0", "v0.01", "8000"};
        // Type 7 takes the name of type 2 through the mapping; version, points and capacity still
        // come from the registers.
        QTest::newRow("type 7 mapped to 2")
            << QList<int>{7105, 0x0808, 4, 0, 0, 0} << 7 << QByteArray("2")
            << QStringList{"RZ30", "16", "8", "8", "v1.05", "32000"};
        // A mapping that is no number costs type 2 its name, though the type would be known
        // without it; the other fields are not affected.
        QTest::newRow("mapped to no number")
            << QList<int>{2105, 0x0808, 4, 0, 0, 0} << 2 << QByteArray("x")
            << QStringList{"--", "16", "8", "8", "v1.05", "32000"};
    }
    void lookMessage()
    {
        QFETCH(QList<int>, sd);
        QFETCH(int, mapFrom);
        QFETCH(QByteArray, mapTo);
        QFETCH(QStringList, shown);
        // Stands before the dialog opens and lives to the end of the test, so the variable is set
        // while the registers are decoded.
        TypeMapping mapping(mapFrom, mapTo);
        QVERIFY(openModel("RZ30"));
        // The same order as the values in the sd column, which is not ascending: 8003 comes before
        // 8002.
        const int numbers[6] = {8001, 8003, 8002, 8110, 8111, 8112};
        for (int i = 0; i < 6; ++i)
            controller().setDevice("SD", numbers[i], sd.at(i));
        QAction *look = plc()->lookMessageAction;
        QVERIFY(window().menuPlc()->menu()->actions().contains(look));
        QCOMPARE(look->text(), QString("Look Message"));
        QVERIFY(look->isVisible() && look->isEnabled());
        tvtest::ScriptedInteraction ui;
        QStringList fields;
        QString title;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<lookMessageDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            title = dlg->windowTitle();
            // The values arrive over the link after the dialog has opened, so the first field is
            // waited for. The outcome of the wait is not looked at here; after a timeout the empty
            // texts fail the comparison below.
            QTest::qWaitFor([dlg] { return !dlg->fields().at(0)->text().isEmpty(); },
                            tvtest::waitMs());
            fields = texts(dlg->fields());
            return int(QDialog::Rejected);
        });
        TV_TRIGGER(look);
        QCOMPARE(title, QString("LookMessage"));
        QCOMPARE(fields.mid(0, 6), shown);
        // Fields from the seventh on have no value in these rows and must stay empty.
        QCOMPARE(fields.mid(6), QStringList({"", "", ""}));
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // PLC > Look Message shows what the controller says of itself: model, points,
    // firmware and capacity as the controller was made, in both register layouts.
    void lookMessageShowsTheController_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("RZ30") << "RZ30"
                              << "v1.35" << 32 << 64000
                              << QStringList{"RZ30", "32", "16", "16", "v1.35", "64000"};
        // An odd number of points is split with the larger half first: 25 gives 13 and 12.
        QTest::newRow("RZ15") << "RZ15"
                              << "v1.07" << 25 << 16000
                              << QStringList{"RZ15", "25", "13", "12", "v1.07", "16000"};
        QTest::newRow("RZ12") << "RZ12"
                              << "v1.02" << 14 << 8000
                              << QStringList{"RZ12", "14", "7", "7", "v1.02", "8000"};
        // The controller is made with 64000 steps, yet this model, like the RZ60 below, is
        // expected to show the fixed memory text.
        QTest::newRow("RZ52") << "RZ52"
                              << "v1.10" << 40 << 64000
                              << QStringList{"RZ52", "40", "20", "20", "v1.10", "1024KB"};
        QTest::newRow("RZ60") << "RZ60"
                              << "v1.10" << 64 << 64000
                              << QStringList{"RZ60", "64", "32", "32", "v1.10", "1024KB"};
    }
    void lookMessageShowsTheController()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(int, points);
        QFETCH(int, capacity);
        QFETCH(QStringList, shown);
        // Here the emulator fills its own registers from the configuration, where lookMessage
        // writes them by hand; the two tests together check both ends of the decoding.
        tvemu::ControllerConfig cfg;
        cfg.model = model;
        cfg.firmware = firmware;
        cfg.points = points;
        cfg.capacitySteps = capacity;
        QVERIFY(openController(cfg));
        tvtest::ScriptedInteraction ui;
        QStringList fields;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<lookMessageDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            QTest::qWaitFor([dlg] { return !dlg->fields().at(0)->text().isEmpty(); },
                            tvtest::waitMs());
            fields = texts(dlg->fields());
            return int(QDialog::Rejected);
        });
        QAction *look = plc()->lookMessageAction;
        QVERIFY(window().menuPlc()->menu()->actions().contains(look));
        TV_TRIGGER(look);
        // No answer left over means that the dialog did open and its lambda ran.
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(fields.mid(0, 6), shown);
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // An answer without six values is a failed read: the fields stay as they were.
    void lookMessageReadFailed()
    {
        QVERIFY(openModel("RZ30"));
        tvtest::ScriptedInteraction ui;
        QStringList fields;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<lookMessageDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // The real read has to finish first; otherwise its answer could fill the fields after
            // the short one below, and nothing would show that old values are kept.
            QTest::qWaitFor([dlg] { return !dlg->fields().at(0)->text().isEmpty(); },
                            tvtest::waitMs());
            // The first entry is the name of the request and five values follow it, one fewer than
            // the dialog needs.
            dlg->onReadData({"Signal Read", "2108", "2056", "1", "0", "0"});
            fields = texts(dlg->fields());
            return int(QDialog::Rejected);
        });
        TV_TRIGGER(plc()->lookMessageAction);
        QCOMPARE(ui.messageTexts(), QStringList{"Read Failed."});
        // The title is compared as the program spells it.
        QCOMPARE(ui.shown().last().title, QString("Warnning"));
        QCOMPARE(ui.shown().last().buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
        QVERIFY(!fields.at(0).isEmpty());
    }

    // The board information: the type code read as a decimal number, the version as it
    // comes; a failed read shows no dialog.
    void boardInformation_data()
    {
        QTest::addColumn<quint16>("type");
        QTest::addColumn<QString>("typeText");
        QTest::newRow("CAN") << quint16(0x0003) << "CAN expansion board";
        QTest::newRow("communication") << quint16(0x0005) << "Communication extension board";
        QTest::newRow("code 6") << quint16(0x0006) << "";
        QTest::newRow("code 0") << quint16(0x0000) << "";
        // The code reaches the dialog as hexadecimal digits that are then read as decimal; the A
        // in 00A1 makes that fail, so the type stays empty just as for the unnamed codes 6 and 0.
        QTest::newRow("not decimal") << quint16(0x00A1) << "";
    }
    void boardInformation()
    {
        QFETCH(quint16, type);
        QFETCH(QString, typeText);
        QVERIFY(openModel("RZ30"));
        // Starting from the configuration that openModel made keeps the model and points, and only
        // the board values change.
        tvemu::ControllerConfig cfg = controller().config();
        cfg.boardType = type;
        cfg.boardVersion = 0x0105;
        controller().reset(cfg);
        // Never offered in the menu; the request is there all the same.
        QVERIFY(!plc()->boardInfoAction->isVisible());
        tvtest::ScriptedInteraction ui;
        QString title, shownType, shownVersion;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<BDBoardInfoDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            title = dlg->windowTitle();
            shownType = dlg->typeField()->text();
            shownVersion = dlg->versionField()->text();
            return int(QDialog::Rejected);
        });
        // No menu offers it (the design hides it); the dialog is tested all the same.
        plc()->boardInfoAction->trigger();
        QCOMPARE(title, QString("BD Board Info"));
        QCOMPARE(shownType, typeText);
        // The version is shown as its four hexadecimal digits, 0x0105 as 0105, without being
        // turned into a v-number.
        QCOMPARE(shownVersion, QString("0105"));

        // A damaged answer leaves nothing to show: no dialog.
        ui.clear();
        // The record was cleared above, so the loop below sees just what this second request
        // shows. A message would be accepted there, a dialog would not.
        controller().addFault(Fault(Fault::BadChecksum, "V", 1));
        plc()->boardInfoAction->trigger();
        for (const auto &s : ui.shown())
            QVERIFY(s.call != "dialog");
    }

    // Warm start on the RZ60: a controller silent for a moment is reported back; one
    // that stays silent is said to be silent once the limit is over, and Restart runs
    // again with a fresh limit; with "Closes the dialog box upon success" the dialog
    // closes. The connection tests that find the controller away show no failure of
    // their own.
    void warmStart()
    {
        QVERIFY(openModel("RZ60"));
        QAction *warm = plc()->warmStartAction;
        QVERIFY(window().menuPlc()->menu()->actions().contains(warm));
        QVERIFY(warm->isVisible() && warm->isEnabled());
        tvtest::ScriptedInteraction ui;
        QStringList statuses;
        // Three outcomes stay distinct: -2 when the lambda never got this far, -1 when the dialog
        // is still open after the last press, otherwise the dialog's own result.
        int closedResult = -2;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<WarmStartDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            Ui_WarmStartDlg *f = dlg->form();
            dlg->show();
            // A missing picture adds an extra entry, which makes the comparison of statuses fail
            // with a readable reason.
            if (f->label_3->pixmap(Qt::ReturnByValue).isNull())
                statuses << "no picture";
            // Away after the restart frame, back after a moment.
            Fault away(Fault::Reconnect, "!04");
            // Well below the limit of 1500 ms that init sets, and scaled the same way, so the
            // controller is back in time on slow machines too.
            away.pauseMs = tvtest::scaledMs(300);
            controller().addFault(away);
            // The click returns when the whole restart and wait are over, which is why the label
            // can be read on the next line.
            QTest::mouseClick(f->m_BtnExecute, Qt::LeftButton);
            statuses << f->label_4->text();
            // Silent for good: given up after the limit, and said so.
            controller().addFault(Fault(Fault::Silence, {}, -1, 1));
            QTest::mouseClick(f->m_BtnExecute, Qt::LeftButton);
            statuses << f->label_4->text();
            // Back again: a second press has a fresh limit.
            controller().clearFaults();
            QTest::mouseClick(f->m_BtnExecute, Qt::LeftButton);
            statuses << f->label_4->text();
            // The check box has not been set up to here, so three finished restarts must have left
            // the dialog open.
            const bool open = dlg->isVisible();
            statuses << (open ? "open" : "closed");
            f->m_CheckClose->setChecked(true);
            QTest::mouseClick(f->m_BtnExecute, Qt::LeftButton);
            closedResult = dlg->isVisible() ? -1 : dlg->result();
            return closedResult;
        });
        TV_TRIGGER(warm);
        // The limit is rounded up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2. Plain
        // division would name 1 s, less than the time really waited.
        const QString silent = QStringLiteral("The PLC did not answer within %1 s after the "
                                              "warm start. Its restart is not confirmed.")
                                   .arg((PlcWarmStart::reconnectLimitMs + 999) / 1000);
        QCOMPARE(statuses, QStringList({"Power on reset successful", silent,
                                        "Power on reset successful", "open"}));
        QCOMPARE(closedResult, int(QDialog::Accepted));
        // One restart for each of the four presses; the press that met a silent controller counts
        // as well, because the restart itself had arrived.
        TV_TRY_COMPARE(controller().warmStartCount(), 4);
        QCOMPARE(m_shell->failures, QList<int>()); // no "Connection Fail" per silent test
    }

    // A controller slow to come back after the warm start (it drops the link and refuses
    // connections, or takes them and answers nothing): one progress box from the restart
    // to the end, its bar bounded by the restart pause and the reconnection limit, no
    // "Connection Fail" per test, then one result: success only once the controller
    // answered, else a failure that says the restart is not confirmed.
    void warmStartWaitsInOneBoundedBox_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<QString>("result");
        const QString success = QStringLiteral("Power on reset successful");
        // The text of the expected failure is built from the same value that the rows pass as
        // their limit, so message and wait cannot drift apart.
        const int shortLimit = tvtest::scaledMs(1500);
        const QString failure = QStringLiteral("The PLC did not answer within %1 s after the "
                                               "warm start. Its restart is not confirmed.")
                                    .arg((shortLimit + 999) / 1000);
        // The controller is away for 400 ms before scaling, with the generous general wait as its
        // limit, so this row ends by the controller's return and not by time.
        QTest::newRow("away a moment, refusing")
            << QString("reconnect:!04:::%1").arg(tvtest::scaledMs(400)) << tvtest::waitMs()
            << success;
        // Away for 600000 ms, ten minutes, so the limit is certain to run out first.
        QTest::newRow("away past the limit, refusing")
            << "reconnect:!04:::600000" << shortLimit << failure;
        QTest::newRow("silent past the limit") << "silence::1:-1" << shortLimit << failure;
    }
    void warmStartWaitsInOneBoundedBox()
    {
        QFETCH(QString, fault);
        QFETCH(int, limitMs);
        QFETCH(QString, result);
        // Replaces the limit from init and has to stand before the click, since both the wait and
        // the expected bar total use it; cleanup restores the old value.
        PlcWarmStart::reconnectLimitMs = limitMs;
        QVERIFY(openModel("RZ60"));
        Fault f;
        // A row whose fault text cannot be parsed fails here, instead of running without its
        // fault.
        QVERIFY(tvemu::parseFault(fault, f));
        CountedProgress progress;
        tvtest::ScriptedInteraction ui;
        QString status = "unset";
        QStringList cramped;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<WarmStartDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            // Added only once the dialog is up, so that opening the project and the dialog still
            // meets a healthy controller.
            controller().addFault(f);
            QTest::mouseClick(dlg->form()->m_BtnExecute, Qt::LeftButton);
            status = dlg->form()->label_4->text();
            // Checked inside the lambda, while the dialog still exists and shows its longest text.
            cramped = tvtest::textfit::problemsIn(dlg);
            return int(QDialog::Rejected);
        });
        TV_TRIGGER(plc()->warmStartAction);
        QCOMPARE(status, result);
        QCOMPARE(cramped, QStringList()); // the result is read whole
        // A list with exactly one entry: a second box during the same wait would add another
        // label.
        QCOMPARE(progress.shownLabels, QStringList{"Waiting for the PLC to restart..."});
        QVERIFY(!progress.box()); // gone with the result
        QVERIFY(!progress.totals.isEmpty());
        // The total must be the same in every report, or the bar would jump. With a pause of 50 ms
        // and a limit of 1500 ms it is 1550.
        for (int total : qAsConst(progress.totals))
            QCOMPARE(total, PlcWarmStart::restartPauseMs + limitMs);
        QCOMPARE(m_shell->failures, QList<int>()); // no "Connection Fail" per test
        QCOMPARE(ui.messageTexts(), QStringList());
        // The waiting repeats connection tests but must not send the restart itself again.
        QCOMPARE(controller().warmStartCount(), 1);
    }

    // Cancel in the progress box ends the wait at once, said as not confirmed.
    void warmStartWaitCancelled()
    {
        // A long limit makes sure that Cancel ends the wait and not the time running out, which
        // would give another message.
        PlcWarmStart::reconnectLimitMs = tvtest::waitMs();
        QVERIFY(openModel("RZ60"));
        CountedProgress progress;
        tvtest::ScriptedInteraction ui;
        QString status = "unset";
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<WarmStartDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            Fault away(Fault::Reconnect, "!04");
            away.pauseMs = 600000;
            controller().addFault(away);
            // Cancel pressed once the box is up and the controller is away.
            QTimer press;
            // The click on Execute blocks until the wait is over, so Cancel has to be pressed from
            // a timer that fires while the program waits. The timer is local to the lambda and
            // stops when it returns.
            QObject::connect(&press, &QTimer::timeout, [&] {
                QProgressDialog *box = progress.box();
                // The timer starts before the box exists and goes on after it is gone, so all
                // conditions are tested again on each tick. At least one progress report makes
                // sure that the wait is really under way.
                if (box && box->isVisible() && controller().away() && !progress.totals.isEmpty())
                    if (auto *cancel = box->findChild<QPushButton *>())
                        QTest::mouseClick(cancel, Qt::LeftButton);
            });
            press.start(10);
            QTest::mouseClick(dlg->form()->m_BtnExecute, Qt::LeftButton);
            status = dlg->form()->label_4->text();
            return int(QDialog::Rejected);
        });
        TV_TRIGGER(plc()->warmStartAction);
        QCOMPARE(status,
                 QString("The wait for the PLC was cancelled. Its restart is not confirmed."));
        QCOMPARE(progress.shownLabels.size(), 1);
        QVERIFY(!progress.box());
        QCOMPARE(m_shell->failures, QList<int>());
    }

    // A restart that did not go out is not reported as one, though the controller
    // answers the tests after it.
    void warmStartNotSent()
    {
        QVERIFY(openModel("RZ60"));
        tvtest::ScriptedInteraction ui;
        QString status = "unset";
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<WarmStartDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            // Only the restart frame is refused. The connection tests still succeed, so a dialog
            // that judged by them alone would report a restart that never took place.
            controller().addFault(Fault(Fault::Nak, "!04", -1));
            QTest::mouseClick(dlg->form()->m_BtnExecute, Qt::LeftButton);
            status = dlg->form()->label_4->text();
            return int(QDialog::Rejected);
        });
        TV_TRIGGER(plc()->warmStartAction);
        QCOMPARE(status, QString("The PLC did not take the warm start."));
        QCOMPARE(controller().warmStartCount(), 0);
        controller().clearFaults();
        // The link still works after the refusal, which shows that the message came from the
        // refused restart and not from a lost connection.
        QVERIFY(communication::instance()->testConnection());
    }

    // Upgrade PLC with a fixture image: the header shown, the transfer, the restart
    // question answered No (the image is not installed) or Yes (the restart installs it).
    void firmwareUpdate_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("restart declined") << false;
        QTest::newRow("restart") << true;
    }
    void firmwareUpdate()
    {
        QFETCH(bool, restart);
        QVERIFY(openModel("RZ30"));
        // Type 2 at version 135 matches the emulated RZ30 at v1.35, so neither the model question
        // nor the version question may appear.
        const QByteArray image = romImage(2135, 1500);
        const QString path = m_shell->shell().home().path("firmware.rzimg");
        {
            // The block closes the file and so writes it out before the dialog reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(image);
        }
        QAction *upgrade = plc()->updateRomAction;
        QVERIFY(window().menuPlc()->menu()->actions().contains(upgrade));
        QVERIFY(upgrade->isVisible() && upgrade->isEnabled());
        tvtest::ScriptedInteraction ui;
        // The path answers the file question, which comes before the update dialog opens; the
        // answers are queued in the order in which the program asks.
        ui.answerText(path);
        QStringList fields, log;
        QString title;
        int progress = -1;
        bool downloadEnabled = false;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<updateRomDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            title = dlg->windowTitle();
            fields = texts(dlg->fields());
            // The restart question comes up during the download, so its answer must be queued
            // before the button is pressed.
            ui.answerButton(restart ? QMessageBox::Yes : QMessageBox::No);
            dlg->show();
            QTest::mouseClick(dlg->downloadButton(), Qt::LeftButton);
            QTest::qWaitFor(
                [dlg] { return dlg->log()->toPlainText().contains("ROM download complete !"); },
                tvtest::waitMs());
            // The completion line can appear while the link is still busy, so the test also waits
            // for the communication to stop before it reads the final state.
            QTest::qWaitFor([] { return !communication::instance()->isRunning(); },
                            tvtest::waitMs());
            log = dlg->log()->toPlainText().split('\n');
            progress = dlg->progressBar()->value();
            downloadEnabled = dlg->downloadButton()->isEnabled();
            QTest::mouseClick(button(dlg, "Cancel"), Qt::LeftButton);
            return dlg->result();
        });
        TV_TRIGGER(upgrade);
        QCOMPARE(title, QString("Update ROM"));
        QCOMPARE(fields.at(0), QString("RZIM"));
        QCOMPARE(fields.at(2), QString("2024-01-02 03:04:05"));
        // Type 2 gives RZ30, 8 + 8 points give 16, and 135 gives v1.35.
        QCOMPARE(fields.at(3), QString("WRZ30-16TD-v1.35"));
        QCOMPARE(fields.mid(4), QStringList({"3", "1500"}));
        // No question about the model or version: the controller is an RZ30 at v1.35.
        QCOMPARE(ui.shown().at(2).text,
                 QString("Restart PLC now ? The new ROM will not take \neffect until the PLC "
                         "is restarted ."));
        QVERIFY(log.contains("ROM download complete !"));
        QCOMPARE(progress, 100);
        QVERIFY(downloadEnabled);
        if (restart) {
            // The installation follows from the restart and may come a little later, so the count
            // is polled.
            TV_TRY_COMPARE(controller().firmwareInstalls(), 1);
            // Everything behind the 64-byte header must arrive unchanged; the header itself is
            // compared piece by piece below.
            QCOMPARE(controller().installedFirmware().mid(64), image.mid(64));
            // The download moment went into the header that was sent, under a new
            // checksum.
            const QByteArray sent = controller().installedFirmware();
            // Bytes 4 to 22 take a time text of 19 characters; romImage leaves them zero, so a
            // valid date can only have come from the download.
            QVERIFY(
                QDateTime::fromString(QString::fromLatin1(sent.mid(4, 19)), "yyyy-MM-dd hh:mm:ss")
                    .isValid());
            // Bytes 23 to 53 must be as they were in the file; with the time text before them and
            // the checksum behind them, this accounts for the summed part of the header after its
            // first four bytes.
            QCOMPARE(sent.mid(23, 31), image.mid(23, 31));
            quint32 sum = 0;
            for (int i = 0; i < 54; ++i)
                sum += quint8(sent.at(i));
            // The shift binds tighter than the bitwise or, so this joins the low byte with the
            // high byte: 0x34 and 0x12 give 0x1234.
            QCOMPARE(quint8(sent.at(54)) | quint8(sent.at(55)) << 8, int(sum & 0xFFFF));
        } else {
            // When the restart is declined the log ends with the refusal, and the image that was
            // sent must not be installed.
            QCOMPARE(log.last(), QString("Cancel restart !"));
            QCOMPARE(controller().firmwareInstalls(), 0);
        }
    }

    // A transfer the link gives up on mid-way (the controller's replies turn to garbage)
    // is said to have failed in the dialog's log, as a refused one is, once only.
    void firmwareTransferCutOff()
    {
        QVERIFY(openModel("RZ30"));
        const QByteArray image = romImage(2135, 1500);
        const QString path = m_shell->shell().home().path("firmware.rzimg");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(image);
        }
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        QStringList log;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<updateRomDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            // Added after the dialog has opened, so the fault meets the transfer and nothing
            // before it.
            controller().addFault(Fault(Fault::Garbage, "!02", -1, 2));
            QTest::mouseClick(dlg->downloadButton(), Qt::LeftButton);
            QTest::qWaitFor(
                [dlg] { return dlg->log()->toPlainText().contains("Download rom failed !"); },
                tvtest::waitMs());
            QTest::qWaitFor([] { return !communication::instance()->isRunning(); },
                            tvtest::waitMs());
            // Reports still queued from the communication are delivered before the log is read; a
            // second failure line would otherwise arrive unseen and the count of one would prove
            // nothing.
            QCoreApplication::processEvents();
            log = dlg->log()->toPlainText().split('\n');
            QTest::mouseClick(button(dlg, "Cancel"), Qt::LeftButton);
            return dlg->result();
        });
        TV_TRIGGER(plc()->updateRomAction);
        controller().clearFaults();
        QCOMPARE(log.count("Download rom failed !"), 1);
        QCOMPARE(log.last(), QString("Download rom failed !"));
        QCOMPARE(controller().firmwareInstalls(), 0);
    }

    // The model and version questions: a type the controller is not, or an older version,
    // is downloaded only on Yes.
    void firmwareQuestions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("information");
        // The same type as the controller, but 108 is lower than its 135, so just the version
        // question is due.
        QTest::newRow("older version")
            << 2108
            << "ROM version number is lower than PLC version number. \nDo you want to continue "
               "downloading ?"
            << "WRZ30-16TD-v1.08";
        // Type 0 has no name, which leaves the W alone in front of the points. Its version 0.00 is
        // lower as well, yet the model question is the one that must appear, and No ends the
        // matter there.
        QTest::newRow("type 0")
            << 0
            << "The ROM type and PLC type do not match. \nDo you want to continue downloading ?"
            << "W-16TD-v0.00";
        // Type 6 with the controller's own version: the difference in model is enough for a
        // question.
        QTest::newRow("RZ60 image")
            << 6135
            << "The ROM type and PLC type do not match. \nDo you want to continue downloading ?"
            << "WRZ60-16TD-v1.35";
    }
    void firmwareQuestions()
    {
        QFETCH(int, code);
        QFETCH(QString, question);
        QFETCH(QString, information);
        QVERIFY(openModel("RZ30"));
        const QString path = m_shell->shell().home().path("firmware.rzimg");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A small body will do, since the answer No keeps the transfer from starting.
            f.write(romImage(code, 100));
        }
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        QString shownInformation;
        bool idle = false;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<updateRomDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            shownInformation = dlg->fields().at(3)->text();
            ui.answerButton(QMessageBox::No);
            // Called directly, so the dialog need not be shown; the No queued above answers the
            // question that this call raises.
            dlg->onDownload();
            // An enabled button and an empty log together show that no download began.
            idle = dlg->downloadButton()->isEnabled() && dlg->log()->toPlainText().isEmpty();
            return int(QDialog::Rejected);
        });
        controller().clearReceivedFrames();
        TV_TRIGGER(plc()->updateRomAction);
        QCOMPARE(shownInformation, information);
        QCOMPARE(ui.messageTexts(), QStringList{question});
        QVERIFY(idle);
    }

    // The transfer's status texts as the dialog follows them; on the RZ60 a failure is
    // never taken for the end of the transfer.
    void firmwareStatuses_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<bool>("closed");
        // Numbers are progress and texts are outcomes. A failure is logged as it comes and leaves
        // the dialog open.
        QTest::newRow("failed") << "RZ30" << QStringList{"0", "40", "Download rom failed !"}
                                << "Download rom failed !" << false;
        // The RZ60 takes other texts as success, as the row after next shows, so the failure text
        // has to be recognised before that rule applies.
        QTest::newRow("failed, RZ60") << "RZ60" << QStringList{"0", "Download rom failed !"}
                                      << "Download rom failed !" << false;
        QTest::newRow("success") << "RZ30" << QStringList{"0", "Download rom success !"}
                                 << "PLC restart, please wait..." << true;
        QTest::newRow("any text, RZ60") << "RZ60" << QStringList{"0", "Something else"}
                                        << "PLC restart, please wait..." << true;
        // On the RZ30 an unknown text changes nothing, so the last line is still the one that the
        // status 0 wrote.
        QTest::newRow("other text")
            << "RZ30" << QStringList{"0", "Something else"} << "Start downloading ROM !" << false;
        QTest::newRow("no status") << "RZ30" << QStringList{} << "" << false;
    }
    void firmwareStatuses()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, statuses);
        QFETCH(QString, lastLine);
        QFETCH(bool, closed);
        QVERIFY(openModel(model));
        const QByteArray image = romImage(2135, 10);
        // The constructor takes the header as bytes and the body as a string; Latin-1 maps a byte
        // to the character of the same number, so the body's values survive the conversion.
        updateRomDlg dlg(image.left(64), QString::fromLatin1(image.mid(64)), &window());
        dlg.show();
        // A report with the name alone and no status must add nothing to the log; the row without
        // statuses checks just this.
        dlg.onProgressChanged({"Update Rom"});
        for (const QString &s : statuses)
            dlg.onProgressChanged({"Update Rom", s});
        QCOMPARE(dlg.log()->toPlainText().split('\n').last(), lastLine);
        QCOMPARE(!dlg.isVisible(), closed);
        QCOMPARE(dlg.downloadButton()->isEnabled(), true); // no download was started here
    }

    // Forced clearance: disabled in the menu, built all the same; ok and failed as the
    // controller confirms.
    void forcedClearance_data()
    {
        QTest::addColumn<QByteArray>("confirmation");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("ok") << QByteArray("tv:success\r\n") << "PLC forced clearance ok !";
        QTest::newRow("failed") << QByteArray("tv:failure\r\n") << "PLC forced clearance failed !";
    }
    void forcedClearance()
    {
        QFETCH(QByteArray, confirmation);
        QFETCH(QString, outcome);
        QVERIFY(openModel("RZ30"));
        QVERIFY(window().menuPlc()->menu()->actions().contains(plc()->recoverAction));
        QVERIFY(!plc()->recoverAction->isEnabled());
        // Set before the dialog opens, so the controller has its answer ready when monitoring
        // starts.
        controller().setRecoverConfirmation(confirmation);
        tvtest::ScriptedInteraction ui;
        QStringList lines, opened;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<PLCRecoverDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            // Read before Monitor is pressed, because the notice is gone from the log afterwards.
            opened = dlg->messages()->toPlainText().split('\n');
            QTest::mouseClick(button(dlg, "Monitor"), Qt::LeftButton);
            // The announcement must not come before the dialog listens, so the test waits for the
            // communication to run and then a little longer.
            QTest::qWaitFor([] { return communication::instance()->isRunning(); },
                            tvtest::waitMs());
            QTest::qWait(tvtest::scaledMs(200));
            controller().announceRecover();
            // Both outcomes end in a blank and an exclamation mark, which the two lines before
            // them do not contain, so this waits for either result.
            QTest::qWaitFor([&] { return dlg->messages()->toPlainText().contains(" !"); },
                            tvtest::waitMs());
            lines = dlg->messages()->toPlainText().split('\n');
            QTest::mouseClick(button(dlg, "Clear"), Qt::LeftButton);
            // Recorded in lines, so a log that was not emptied fails the comparison at the end.
            if (!dlg->messages()->toPlainText().isEmpty())
                lines << "not cleared";
            QTest::mouseClick(button(dlg, "Close"), Qt::LeftButton);
            return dlg->result();
        });
        // A disabled QAction ignores trigger(), so the method is called directly.
        plc()->PLCRecover(); // what the entry runs once enabled
        QCOMPARE(ui.shown().at(0).title, QString("PLC Forced Clearance"));
        QCOMPARE(opened, QStringList{"This function can be used when the PLC is abnormal or "
                                     "cannot be restarted."});
        QCOMPARE(lines, QStringList({"Start monitoring.", "Please Wait ...", outcome}));
        // One announcement must be answered exactly once, whichever way the clearance ends.
        QCOMPARE(controller().recoverAnswers(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included at
// its end.
TV_TEST_CLASS(TestPlcAdmin)
#include "tst_plcadmin.moc"
