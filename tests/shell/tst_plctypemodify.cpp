// File > PLC Type Modify on a saved project: the model changes, the project is saved
// and reopened from its container; the refusals change nothing.
#include "shellfixture.h"

#include "actiondebug.h"
#include "actionfile.h"
#include "axisconfigdlg.h"
#include "axisrecord.h"
#include "mainwindow.h"
#include "menufile.h"
#include "plctypemodifydlg.h"

#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstdio>

namespace {

// The dialog gets the model and points and its Confirm is clicked.
std::function<int(QDialog *)> choose(const QString &type, const QString &points)
{
    // Type and points are captured by value because the returned function runs later, when the
    // dialog is up and choose() has long returned. A dialog of another class is not touched and
    // counts as rejected.
    return [type, points](QDialog *d) {
        auto *dlg = qobject_cast<PLCTypeModifyDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        // The result starts as Rejected, so the value returned below is Accepted only if the click
        // on Confirm really made the dialog accept.
        dlg->setResult(QDialog::Rejected);
        // The model is set before the points because the list of points follows the model. Empty
        // points leave whatever the dialog selects for that model.
        dlg->typeBox()->setCurrentText(type);
        if (!points.isEmpty() && dlg->pointsBox())
            dlg->pointsBox()->setCurrentText(points);
        QTest::mouseClick(dlg->findChild<QPushButton *>("confirmButton"), Qt::LeftButton);
        return dlg->result();
    };
}

// Tests append the name picked in the dialog and " ,", so for RZ20 the text has to begin with
// "...PLC type:RZ20 ,".
const QString kQuestionStart =
    QStringLiteral("Do you change the PLC type?\nAccording to the change of the target PLC type:");

// Sets an environment variable for the life of the object.
class EnvFlag
{
public:
    // Only the pointer to the name is kept, so the name must outlive the object; a string literal
    // does.
    EnvFlag(const char *name, const QByteArray &value)
        : m_name(name)
    {
        qputenv(name, value);
    }
    // The variable is removed, not set back to an earlier value, so the flag ends with the scope
    // even when a failed check returns early.
    ~EnvFlag() { qunsetenv(m_name); }

private:
    const char *m_name;
};

// Returns an empty array when the file cannot be opened, the same as for an empty file. A caller
// that needs real content has to check for that.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The model stored in the container, read by a project of its own.
QString storedModel(const QString &path)
{
    // The project is a single shared instance, so the caller must have closed and destroyed its
    // own before calling. None is left afterwards.
    project::createInstance();
    const bool ok = project::instance()->open(path);
    // The form is type, slash, points: "RZ10/32", or "RZ20/" when there are no points. A failed
    // open gives an empty string, which equals no expected value since those contain the slash. It
    // is read before the close below.
    const QString model =
        ok ? project::instance()->plcType() + "/" + project::instance()->pointCount() : QString();
    project::instance()->close();
    project::destroyInstance();
    return model;
}

} // namespace

// Drives the menu action through a real main window. Answers are scripted first, the action is
// triggered, and then the messages shown, the project in memory and the file on disk are compared.
class TestPlcTypeModify : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again for each data row, so a changed model
    // never carries over into the next case.
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        // The path lies in the shell's own home, so the shell has to exist first.
        m_path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(m_path));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
    }
    // The old shell goes here and not by the assignment in init(), which would build the new shell
    // while the old one was still alive.
    void cleanup() { m_shell.reset(); }

    // "type" is the name picked in the dialog, "stored" is the project's type and points, and
    // "model" is what specificPLC reports. They can differ: picking QV35-32 stores type RZ10 with
    // points 32 and gives model RZ10.
    void changes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("axes");
        QTest::newRow("RZ20") << QString("RZ20") << QString() << QString("RZ20/") << QString("RZ20")
                              << QStringList{};
        QTest::newRow("QV35-32") << QString("QV35-32") << QString() << QString("RZ10/32")
                                 << QString("RZ10") << QStringList{};
    }
    // The model goes into the saved container, the reopened project shows it, and the
    // commands of an open project are there again.
    void changes()
    {
        QFETCH(QString, type);
        QFETCH(QString, points);
        QFETCH(QString, stored);
        QFETCH(QString, model);
        QFETCH(QStringList, axes);
        MainWindow &w = m_shell->window();
        // The QV models beyond QV35-16 are offered when their flag is set.
        EnvFlag flag("ui.PLCType.QV.PLC_QV35_32.visible", "true");
        tvtest::ScriptedInteraction ui;
        // Answers are queued before the trigger because the dialog and the question run inside it.
        ui.answerDialog(choose(type, points));
        ui.answerButton(QMessageBox::Ok);
        TV_TRIGGER(w.actionFile()->plcTypeModifyAction());
        QCOMPARE(ui.shown().at(0).title, QString("PLC Type Modify"));
        QCOMPARE(ui.shown().at(1).title, QString("Type Modify"));
        // The question names the entry picked in the dialog, not the stored type: QV35-32 and not
        // RZ10.
        QVERIFY(ui.messageTexts().at(0).startsWith(kQuestionStart + type + " ,"));
        QCOMPARE(ui.messageTexts().last(), QString("PLC Type modification success!"));
        // The action reopens the project, so the instance is checked again before it is used.
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->plcType() + "/" + project::instance()->pointCount(), stored);
        QCOMPARE(specificPLC::instance()->getModel(), model);
        QVERIFY(w.actionFile()->closeAction()->isEnabled());
        QVERIFY(w.actionFile()->plcTypeModifyAction()->isEnabled());
        // Save is disabled because the action has already written the change.
        QVERIFY(!w.menuFile()->isSaveEnabled());
        QStringList axisNames;
        w.getAxisNames(axisNames);
        QCOMPARE(axisNames, axes);
        // The instance is released so that storedModel() can create its own. This compares the
        // file as well as the project in memory.
        project::instance()->close();
        project::destroyInstance();
        QCOMPARE(storedModel(m_path), stored);
    }

    // From one model of the RZ50 family to another the axes follow: RZ50's real axes
    // become RZ60's local ones; on RZ50 with 60TD points there are six real axes.
    void axesFollow()
    {
        const QString big = m_shell->home().path("projects/Big.tvp");
        QVERIFY(shelltest::makeProject(big, QString(), "0", {"MAIN"}, "RZ50/32TD"));
        // The project opened by init() is closed first, so that Big.tvp takes its place.
        TV_TRIGGER(m_shell->window().actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(big));
        ActionFile *f = m_shell->window().actionFile();
        // Each change gets a fresh script, so last() belongs to this change alone. If the action
        // cannot be triggered, the reason is returned instead, and the comparison with the success
        // text prints it.
        const auto change = [f](const QString &type, const QString &points) {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(choose(type, points));
            ui.answerButton(QMessageBox::Ok);
            QString why;
            if (!tvtest::triggerAsUser(f->plcTypeModifyAction(), &why))
                return why;
            return ui.messageTexts().last();
        };
        // Names are read from the window on each call, so every comparison sees the state after
        // the latest change.
        const auto axes = [this] {
            QStringList names;
            m_shell->window().getAxisNames(names);
            return names;
        };
        const QString ok = "PLC Type modification success!";
        QCOMPARE(axes().size(), 4);
        QCOMPARE(axes().at(0), QString("Node:Axis_1(Real axis)"));
        QCOMPARE(change("RZ60", ""), ok);
        // No points were chosen for RZ60; 40TD is the single entry the dialog has for that model.
        QCOMPARE(project::instance()->pointCount(), QString("40TD"));
        QCOMPARE(axes(),
                 QStringList({"Node:Axis_1(Local Real axis)", "Node:Axis_2(Local Real axis)",
                              "Node:Axis_3(Local Real axis)", "Node:Axis_4(Local Real axis)"}));
        QCOMPARE(change("RZ52", ""), ok);
        QCOMPARE(axes(), QStringList({"Node:Axis_1(Real axis)", "Node:Axis_2(Real axis)",
                                      "Node:Axis_3(Real axis)", "Node:Axis_4(Real axis)"}));
        // From RZ52 with four axes to RZ50 with 60TD, so two axes have to be added.
        QCOMPARE(change("RZ50", "60TD"), ok);
        QCOMPARE(project::instance()->pointCount(), QString("60TD"));
        QCOMPARE(axes().size(), 6);
        // Axes 5 and 6 take axis 4's settings but limit relays of their own.
        const axisConfigDlg *dlg = m_shell->window().axisConfigDialog();
        QVERIFY(dlg);
        const QList<AxisRecord> records = dlg->axes();
        QCOMPARE(records.size(), 6);
        QStringList limits;
        // Each entry is forward limit, slash, reverse limit. The number follows the axis: axis 5
        // has SM504/SM505, where a plain copy of axis 4 would show SM404/SM405.
        for (const AxisRecord &r : records)
            limits << axisdevice::formatDeviceRef(r.forwardLimitDevice) + "/" +
                          axisdevice::formatDeviceRef(r.reverseLimitDevice);
        QCOMPARE(limits, QStringList({"SM104/SM105", "SM204/SM205", "SM304/SM305", "SM404/SM405",
                                      "SM504/SM505", "SM604/SM605"}));
        // List positions count from 0 and axis numbers from 1: positions 4 and 5 are axes 5 and 6,
        // and position 3 is axis 4, whose settings they take.
        for (int k : {4, 5}) {
            QCOMPARE(records.at(k).axisNumber, k + 1);
            QCOMPARE(records.at(k).maxSpeed, records.at(3).maxSpeed);
            QCOMPARE(records.at(k).pulsesPerRevolution, records.at(3).pulsesPerRevolution);
        }
    }

    // What the dialog offers on an RZ50 project, and the points that follow the model.
    void rz50PointChoices()
    {
        const QString big = m_shell->home().path("projects/Big.tvp");
        QVERIFY(shelltest::makeProject(big, QString(), "0", {"MAIN"}, "RZ50/60TD"));
        TV_TRIGGER(m_shell->window().actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(big));
        tvtest::ScriptedInteraction ui;
        // Starts as a failure text, so the test cannot pass if the dialog never appears. An empty
        // string means that every check held.
        QString failed = "not shown";
        ui.answerDialog([&failed](QDialog *d) {
            auto *dlg = static_cast<PLCTypeModifyDlg *>(d);
            dlg->setResult(QDialog::Rejected);
            QComboBox *types = dlg->typeBox();
            QComboBox *points = dlg->pointsBox();
            // Returns the first mismatch as text, because the Qt Test macros leave with a plain
            // return and do not fit a function that returns a value. The text is compared after
            // the trigger.
            const auto check = [&]() -> QString {
                QStringList offered;
                for (int i = 0; i < types->count(); ++i)
                    offered << types->itemText(i);
                // A missing points box ends the check here, before the lines below use it.
                if (offered != QStringList({"RZ50", "RZ52", "RZ60"}) || !points)
                    return "offers: " + offered.join(',');
                if (types->currentText() != "RZ50" || points->currentText() != "60TD" ||
                    !points->isEnabled())
                    return "first selection";
                // RZ52 drops the 60TD selection for a fixed 32TD; the disabled box shows that the
                // user has no choice there.
                types->setCurrentText("RZ52");
                if (points->currentText() != "32TD" || points->isEnabled())
                    return "RZ52 points";
                types->setCurrentText("RZ60");
                if (points->count() != 1 || points->currentText() != "40TD" || points->isEnabled())
                    return "RZ60 points";
                return QString();
            };
            failed = check();
            // The project's own model and points: no question, no change.
            types->setCurrentText("RZ50");
            // Set after the model, because the RZ60 step left 40TD as the only entry.
            points->setCurrentText("60TD");
            QTest::mouseClick(dlg->findChild<QPushButton *>("confirmButton"), Qt::LeftButton);
            return dlg->result();
        });
        TV_TRIGGER(m_shell->window().actionFile()->plcTypeModifyAction());
        QCOMPARE(failed, QString());
        // Confirming the current model and points shows neither the question nor the success
        // message.
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(project::instance()->plcType(), QString("RZ50"));
    }

    // A project that came from its index is reopened from the container the save wrote.
    void fromIndex()
    {
        const QString index = QFileInfo(m_path).absolutePath() + "/Plant.tvm";
        // Only the path held in memory changes; the project is already loaded. After the action
        // the path has to name the container again.
        project::instance()->setPath(index);
        tvtest::ScriptedInteraction ui;
        ui.answerDialog(choose("RZ20", ""));
        ui.answerButton(QMessageBox::Ok);
        TV_TRIGGER(m_shell->window().actionFile()->plcTypeModifyAction());
        QCOMPARE(ui.messageTexts().last(), QString("PLC Type modification success!"));
        QCOMPARE(project::instance()->path(), m_path);
        QCOMPARE(project::instance()->plcType(), QString("RZ20"));
    }

    // Refused or cancelled: the project and its file stay as they were.
    void nothingChanges_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("online") << "online"
                                << QStringList{"Please stop Monitoring or Simulating first"} << 0;
        QTest::newRow("no file") << "no file" << QStringList{"Please save the project first !"}
                                 << 0;
        QTest::newRow("cancelled") << "cancelled" << QStringList{} << 1;
        // "?" is a marker and is never compared: the question is long, so the test checks only its
        // beginning. "dialogs" is 0 where the refusal comes before the dialog opens.
        QTest::newRow("not confirmed") << "not confirmed" << QStringList{"?"} << 1;
        QTest::newRow("own model") << "own model" << QStringList{} << 1;
    }
    void nothingChanges()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, messages);
        QFETCH(int, dialogs);
        MainWindow &w = m_shell->window();
        const QByteArray before = fileBytes(m_path);
        QAction *monitoring = w.actionDebug()->monitoringAction;
        tvtest::ScriptedInteraction ui;
        if (situation == "online") {
            // Signals are blocked so that the action only looks checked and no monitoring starts.
            // It has to be checkable first for the checked state to count.
            monitoring->blockSignals(true);
            monitoring->setCheckable(true);
            monitoring->setChecked(true);
            monitoring->blockSignals(false);
        } else if (situation == "no file") {
            project::instance()->setPath(QString());
        } else if (situation == "cancelled") {
            ui.answerCancel();
        } else if (situation == "own model") {
            // RZ30 is the model the project already has, as the check near the end shows.
            ui.answerDialog(choose("RZ30", ""));
        } else {
            ui.answerDialog(choose("RZ20", ""));
            // The model is confirmed in the dialog, then the question that follows is cancelled.
            ui.answerButton(QMessageBox::Cancel);
        }
        TV_TRIGGER(w.actionFile()->plcTypeModifyAction());
        if (situation == "online") {
            // The state is put back before the comparisons, since a failed one returns at once and
            // would leave the action checked.
            monitoring->blockSignals(true);
            monitoring->setChecked(false);
            monitoring->blockSignals(false);
        }
        // Message boxes are listed in shown() too, so only entries of the kind "dialog" count. In
        // the "not confirmed" case the dialog and the question are both shown, and the count is 1.
        int shownDialogs = 0;
        for (const auto &s : ui.shown())
            shownDialogs += s.call == "dialog";
        QCOMPARE(shownDialogs, dialogs);
        if (situation == "not confirmed")
            QVERIFY(ui.messageTexts().size() == 1 &&
                    ui.messageTexts().at(0).startsWith(kQuestionStart + "RZ20 ,"));
        else
            QCOMPARE(ui.messageTexts(), messages);
        QCOMPARE(project::instance()->plcType(), QString("RZ30"));
        // The bytes are compared, so even a save of the same model that altered the file would
        // fail here.
        QCOMPARE(fileBytes(m_path), before);
    }

    // The project file put back with the same bytes since it was opened (a touch, a copy
    // renamed over it) is no other writer's change: the type changes and is saved. Other
    // bytes in its place are kept: the change is refused with the reason.
    void samePutBackIsNoChange_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("changes");
        QTest::newRow("touched") << "touch" << true;
        QTest::newRow("copied and renamed over it") << "copy" << true;
        QTest::newRow("other bytes") << "other" << false;
    }
    void samePutBackIsNoChange()
    {
        QFETCH(QString, how);
        QFETCH(bool, changes);
        QByteArray bytes = fileBytes(m_path);
        // fileBytes() gives an empty array on failure, and the change to the last byte below needs
        // at least one byte.
        QVERIFY(!bytes.isEmpty());
        // XOR with a non-zero value always gives a different byte and the length stays the same,
        // so the file's size does not give the change away.
        if (how == "other")
            bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x5a);
        const QString copy = m_path + ".copy";
        // "touch" rewrites the project file in place. The other two write a copy in the same
        // folder, so the rename stays within one file system.
        QFile out(how == "touch" ? m_path : copy);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        // Closed before the time is stamped, since data written out later would set the
        // modification time again.
        out.close();
        // A time of its own: a later second.
        const QDateTime later = QFileInfo(m_path).lastModified().addSecs(3);
        QFile stamped(out.fileName());
        // setFileTime() needs an open file. ReadWrite keeps the content, where WriteOnly alone
        // would empty it.
        QVERIFY(stamped.open(QIODevice::ReadWrite) &&
                stamped.setFileTime(later, QFileDevice::FileModificationTime));
        stamped.close();
        // The C function replaces an existing target on POSIX systems, while QFile::rename()
        // refuses to.
        if (how != "touch")
            QVERIFY(::rename(QFile::encodeName(copy).constData(),
                             QFile::encodeName(m_path).constData()) == 0);
        tvtest::ScriptedInteraction ui;
        ui.answerDialog(choose("RZ20", ""));
        ui.answerButton(QMessageBox::Ok);
        TV_TRIGGER(m_shell->window().actionFile()->plcTypeModifyAction());
        QVERIFY(project::instance());
        if (changes) {
            QCOMPARE(ui.messageTexts().last(), QString("PLC Type modification success!"));
            QCOMPARE(project::instance()->plcType(), QString("RZ20"));
            project::instance()->close();
            project::destroyInstance();
            QCOMPARE(storedModel(m_path), QString("RZ20/"));
            return;
        }
        QVERIFY2(ui.messageTexts().last().contains(" was changed on disk since this project was "
                                                   "opened or last saved; it was not replaced."),
                 qPrintable(ui.messageTexts().last()));
        // The other bytes are still in place, so the refused save wrote nothing over them.
        QCOMPARE(fileBytes(m_path), bytes);
    }

    // A save that fails is reported, and the change stays in memory for the next save.
    void failedSave()
    {
        // A folder where the container would go: the save cannot replace it.
        const QString blocked = QFileInfo(m_path).absolutePath() + "/Blocked.tvp";
        // The inner folder keeps Blocked.tvp from being empty, so it cannot simply be removed or
        // replaced as an empty folder could.
        QVERIFY(QDir().mkpath(blocked + "/inside"));
        project::instance()->setPath(blocked);
        const QByteArray before = fileBytes(m_path);
        tvtest::ScriptedInteraction ui;
        ui.answerDialog(choose("RZ20", ""));
        ui.answerButton(QMessageBox::Ok);
        TV_TRIGGER(m_shell->window().actionFile()->plcTypeModifyAction());
        QVERIFY(
            ui.messageTexts().last().startsWith("The project " + blocked + " could not be saved."));
        QCOMPARE(ui.shown().last().title, QString("Warning"));
        // Memory holds the new type although the save failed, while the original container below
        // still has its old bytes.
        QCOMPARE(project::instance()->plcType(), QString("RZ20"));
        QVERIFY(QFileInfo(blocked).isDir());
        QCOMPARE(fileBytes(m_path), before);
    }

private:
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;
};

// The dialog as the user sees it, kept as plc-type-modify.png beside the test program.
class TestPlcTypeModifyShot : public QObject
{
    Q_OBJECT
private slots:
    void dialogPng()
    {
        shelltest::Shell shell;
        const QString path = shell.home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(shell.openThroughFileMenu(path));
        MainWindow &w = shell.window();
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QString file;
        tvtest::ScriptedInteraction ui;
        // The dialog is shown and exposed before it is grabbed. If that fails, the file name stays
        // empty and the check after the trigger reports it.
        ui.answerDialog([&file](QDialog *d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return int(QDialog::Rejected);
            auto *dlg = static_cast<PLCTypeModifyDlg *>(d);
            dlg->typeBox()->setCurrentText("RZ20");
            // Only for the picture: queued layout and paint settle (no check follows).
            QTest::qWait(tvtest::scaledMs(50));
            file = QDir(QCoreApplication::applicationDirPath()).filePath("plc-type-modify.png");
            d->grab().save(file);
            // Rejected, so taking the picture leaves the project's type alone.
            return int(QDialog::Rejected);
        });
        TV_TRIGGER(w.actionFile()->plcTypeModifyAction());
        QVERIFY(!file.isEmpty());
        // QFileInfo gives size 0 for a missing file, so this also requires that the picture
        // exists.
        QVERIFY(QFileInfo(file).size() > 0);
    }
};

// Both classes are declared in this .cpp with Q_OBJECT, so the moc output is included at the end,
// after their definitions.
TV_TEST_CLASS(TestPlcTypeModify)
TV_TEST_CLASS(TestPlcTypeModifyShot)
#include "tst_plctypemodify.moc"
