// The File menu's project lifecycle: New, Open, Recent, Save, Save As, Close and Exit,
// every dialog answered through the interaction seam.
#include "shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "menufile.h"
#include "newprojectdlg.h"
#include "outputdock.h"
#include "projecttreedock.h"
#include "projecttreeview.h"

#include "lastsessionsettings.h"
#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "sevenzip.h"
#include "temphome.h"
#include "testregistry.h"
#include "theapp.h"
#include "transfersources.h"
#include "useraction.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

// Collects the texts of the visible menu bar entries in bar order, with the mnemonic markers left
// in, so a caller compares names such as "File(&F)". Comparing the whole list catches a missing
// menu as well as one that shows when it should be hidden.
QStringList visibleMenus(MainWindow &w)
{
    QStringList out;
    for (QAction *a : w.menuBar()->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

// What a menu shows of an action's text: "&&" is one "&", a single "&" marks the
// mnemonic and is not shown.
QString shownText(const QString &text)
{
    // One pass with a look-ahead of one character. "File(&F)" gives "File(F)" and "R&&D" gives
    // "R&D". On a pair, the inner ++i consumes the second "&", so it is not examined again as the
    // start of another marker: "&&&&" gives "&&". The size check keeps a lone "&" at the end from
    // reading past the string; it is simply dropped.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            out += text.at(i);
        else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            out += text.at(++i);
    }
    return out;
}

} // namespace

// Each test drives the main window through its menu actions and then checks four places: the
// project object, the enabled state of the actions, the window title and recent list, and the
// bytes on disk. Dialog answers are queued on a ScriptedInteraction before the action is
// triggered, in the order the questions will come, because the trigger runs the whole command
// including its dialogs. What was asked is read afterwards from shown() and messageTexts(), which
// keep growing while the same script object lives.
class TestFileMenu : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row, so no row sees the window,
    // settings or files of another. The shell has to exist first because the project path lies
    // inside its home folder. The project is only created on disk here; a test that needs it open
    // calls openFixture().
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(m_path));
    }
    // Destroys the shell after each row, so the next init() starts from a new one.
    void cleanup() { m_shell.reset(); }

    // The starting point which the other tests rely on: no project object, the model reported as
    // "NONE", and the commands that need a project disabled.
    void noProjectState()
    {
        MainWindow &w = m_shell->window();
        ActionFile *f = w.actionFile();
        QCOMPARE(visibleMenus(w), QStringList({"File(&F)", "View(&V)", "Setting(&S)", "Help(&H)"}));
        // "[*]" is Qt's placeholder for the modified marker. windowTitle() returns it unreplaced,
        // so the expected titles in this class contain it whether or not the project is modified.
        QCOMPARE(w.windowTitle(), QString("Tolvex[*]"));
        QVERIFY(f->newAction()->isEnabled() && f->openAction()->isEnabled() &&
                f->exitAction()->isEnabled());
        QVERIFY(!f->closeAction()->isEnabled() && !f->saveAction()->isEnabled() &&
                !f->saveAsAction()->isEnabled());
        QCOMPARE(f->newAction()->text(), QString("New Project(&N)"));
        QCOMPARE(f->saveAction()->shortcut(), QKeySequence("Ctrl+S"));
        QVERIFY(!w.menuFile()->recentMenu()->isEnabled());
        QCOMPARE(specificPLC::instance()->getModel(), QString("NONE"));
    }

    // Open through the dialog, change, save, close: states, title, recent list, files.
    void openChangeSaveClose()
    {
        MainWindow &w = m_shell->window();
        ActionFile *f = w.actionFile();
        // The carried member is read before the project is opened, to be compared after the save:
        // a member must come through the rewriting of the container byte for byte.
        const QByteArray carried = shelltest::memberData(m_path, shelltest::kCarriedName);
        tvtest::ScriptedInteraction ui;
        // The answer has to be queued before the trigger, since the file dialog is asked and
        // answered while the action runs.
        ui.answerText(m_path);
        TV_TRIGGER(f->openAction());
        QVERIFY(project::instance());
        QCOMPARE(ui.shown().at(0).call, QString("open"));
        QCOMPARE(ui.shown().at(0).text, QString("Open Project"));
        QCOMPARE(w.windowTitle(), "Tolvex[*]--" + m_path);
        QVERIFY(w.isProjectShown());
        QVERIFY(f->closeAction()->isEnabled() && f->saveAsAction()->isEnabled());
        // Opening alone is not a change, so Save stays disabled until setProjectModified() below.
        QVERIFY(!f->saveAction()->isEnabled());
        QCOMPARE(specificPLC::instance()->getModel(), QString("RZ30"));
        QCOMPARE(theApp::lastSessionSettings()->recentFiles().value(0), m_path);
        QVERIFY(f->recentAction(0)->isVisible());
        QCOMPARE(f->recentAction(0)->text(), m_path);
        // Only one project has been opened in this fresh home, so the second recent slot must stay
        // hidden.
        QVERIFY(!f->recentAction(1)->isVisible());
        QStringList programs;
        w.projectTreeDock()->getTreeView()->getProgramFileNames(programs);
        QCOMPARE(programs, QStringList{"MAIN"});

        w.setProjectModified();
        QVERIFY(f->saveAction()->isEnabled());
        // The autosave countdown runs only while there are unsaved changes: marking the project
        // modified starts it and the save stops it. The timer object itself survives the save and
        // is gone only after the close, hence the isActive() check there and the null check
        // further down.
        QVERIFY(w.autoSaveTimer()->isActive());
        TV_TRIGGER(f->saveAction());
        QVERIFY(!f->saveAction()->isEnabled());
        QVERIFY(!w.autoSaveTimer()->isActive());
        QCOMPARE(shelltest::memberData(m_path, shelltest::kCarriedName), carried);
        QCOMPARE(ui.shown().size(), 1); // a project with a file saves without asking

        TV_TRIGGER(f->closeAction());
        QVERIFY(!project::instance());
        QCOMPARE(w.windowTitle(), QString("Tolvex[*]"));
        QVERIFY(!f->closeAction()->isEnabled() && !f->saveAsAction()->isEnabled());
        QCOMPARE(specificPLC::instance()->getModel(), QString("NONE"));
        QVERIFY(!w.autoSaveTimer());
        QString type;
        // Starts at a value other than the expected 0, so the comparison below fails if
        // lastProject() leaves the argument untouched.
        int mode = -1;
        // The type is remembered in the session settings after the close, although the model
        // object has already gone back to "NONE".
        theApp::lastSessionSettings()->lastProject(type, mode);
        QCOMPARE(type, QString("RZ30"));
        QCOMPARE(mode, 0);
    }

    // "closed" and "saved" are separate columns because the answers combine them differently: Yes
    // gives both, No closes without saving, Cancel gives neither. In the last row Yes is answered
    // but the save fails, and then the project must stay open as if the user had cancelled.
    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("failSave");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes") << int(QMessageBox::Yes) << false << true << true;
        QTest::newRow("no") << int(QMessageBox::No) << false << true << false;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << false;
        QTest::newRow("yes, save fails") << int(QMessageBox::Yes) << true << false << false;
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, failSave);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        MainWindow &w = m_shell->window();
        // The file's time is set an hour back: a save gives it a new one however soon
        // it comes. Set before the open: once open, a new time is a change on disk.
        const QDateTime before = QFileInfo(m_path).lastModified().addSecs(-3600);
        {
            // The inner scope closes the file before its time is read back and before the project
            // is opened.
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(before, QFileDevice::FileModificationTime));
        }
        // Confirms that the file system kept the time exactly as it was set. Without this, the
        // "saved" check at the end could see a difference that no save had caused.
        QCOMPARE(QFileInfo(m_path).lastModified(), before);
        openFixture();
        project *p = project::instance();
        // The path is changed only after the open, so the save goes to a folder that does not
        // exist while the file at m_path stays as it was. That is why this row expects "saved" to
        // be false when m_path is looked at.
        if (failSave)
            p->setPath(m_shell->home().path("missing-folder/sub/Plant.tvp"));
        w.setProjectModified();

        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::StandardButton(answer));
        if (failSave)
            ui.answerButton(QMessageBox::Ok); // the failure is reported
        TV_TRIGGER(w.actionFile()->closeAction());
        QCOMPARE(ui.shown().at(0).title, QString("Close Project"));
        QCOMPARE(ui.shown().at(0).text, QString("Whether to save the current project?"));
        QCOMPARE(ui.shown().at(0).buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(project::instance() == nullptr, closed);
        // The file was dated an hour back, so any save moves its time away from "before", even one
        // within the same clock tick as the open. An equal time therefore means that nothing was
        // written.
        QCOMPARE(QFileInfo(m_path).lastModified() != before, saved);
        // The failure is reported as a second message after the question, and Save must still be
        // enabled, because the changes exist only in memory.
        if (failSave) {
            QCOMPARE(ui.shown().at(1).kind, tv::UserInteraction::MessageKind::Warning);
            QVERIFY(w.actionFile()->saveAction()->isEnabled());
        }
    }

    // Escape, or the close button of the question's title bar, is Cancel on every path that
    // asks whether to save: the command ends and the changed project stays open, unsaved.
    void escapeOnSaveQuestionKeepsProject_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("closeBox");
        // Five commands times two ways of dismissing the question give ten rows, named like "open,
        // Escape" and "open, close button".
        for (const char *path : {"close", "open", "new", "recent", "window"}) {
            QTest::addRow("%s, Escape", path) << QString(path) << false;
            QTest::addRow("%s, close button", path) << QString(path) << true;
        }
    }
    void escapeOnSaveQuestionKeepsProject()
    {
        QFETCH(QString, path);
        QFETCH(bool, closeBox);
        MainWindow &w = m_shell->window();
        w.show();
        const QString other = m_shell->home().path("projects/Other.tvp");
        QVERIFY(shelltest::makeProject(other));
        // The other project is in the recent list, behind the one opened now.
        QVERIFY(m_shell->openThroughFileMenu(other));
        TV_TRIGGER(w.actionFile()->closeAction());
        openFixture();
        QCOMPARE(w.actionFile()->recentAction(1)->data().toString(), other);
        w.setProjectModified();
        // Both content and time are kept: the bytes show that nothing changed in the file, the
        // time also shows a save that wrote identical bytes.
        const QByteArray bytes = shelltest::bytesOf(m_path);
        const QDateTime time = QFileInfo(m_path).lastModified();

        tvtest::ScriptedInteraction ui;
        // For "open" and "new" the user picks the target before being asked about the current
        // project, so that answer is queued ahead of the dismissal. The other three paths ask
        // nothing but the save question.
        if (path == "open") {
            ui.answerText(other);
        } else if (path == "new") {
            ui.answerDialog([&](QDialog *d) {
                auto *dlg = static_cast<newProjectDlg *>(d);
                dlg->setSaveFolder(m_shell->home().path("new"));
                dlg->setProjectName("Fresh");
                dlg->accept();
                return dlg->result();
            });
        }
        if (closeBox)
            ui.answerCloseBox();
        else
            ui.answerEscape();
        // The window row calls close() directly; it returns false when the close event is refused,
        // which is what dismissing the question has to cause.
        if (path == "close")
            TV_TRIGGER(w.actionFile()->closeAction());
        else if (path == "open")
            TV_TRIGGER(w.actionFile()->openAction());
        else if (path == "new")
            TV_TRIGGER(w.actionFile()->newAction());
        else if (path == "recent")
            TV_TRIGGER(w.actionFile()->recentAction(1));
        else
            QVERIFY(!w.close());
        // No answer left over proves that the save question was really reached. Together with the
        // single message text it also rules out a second question.
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(ui.messageTexts(), QStringList{"Whether to save the current project?"});
        QVERIFY(project::instance());
        // Cancel has to be among the offered buttons, since dismissing the question is meant to
        // equal pressing it.
        QVERIFY(ui.shown().last().buttons.testFlag(QMessageBox::Cancel));
        QCOMPARE(project::instance()->path(), m_path);
        QVERIFY(w.isVisible());
        QVERIFY(w.isProjectShown());
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        QVERIFY(w.actionFile()->closeAction()->isEnabled());
        QCOMPARE(w.windowTitle(), "Tolvex[*]--" + m_path);
        QCOMPARE(shelltest::bytesOf(m_path), bytes);
        QCOMPARE(QFileInfo(m_path).lastModified(), time);
        // In the "new" row the dialog was accepted before the question came, yet the new project
        // must leave no file behind. In the other rows the check holds trivially.
        QVERIFY(!QFile::exists(m_shell->home().path("new/Fresh.tvp")));
    }

    // Exit has to pass through the same save question as closing the project. The first round
    // cancels and must leave both window and project in place; the second answers No, which
    // discards the changes and lets the window go.
    void exitAsksThroughCloseQuery()
    {
        MainWindow &w = m_shell->window();
        w.show();
        openFixture();
        w.setProjectModified();
        {
            // The inner scope ends the first script before the second is created, so each exit is
            // answered by its own.
            tvtest::ScriptedInteraction ui;
            ui.answerCancel();
            TV_TRIGGER(w.actionFile()->exitAction());
            QVERIFY(w.isVisible());
            QVERIFY(project::instance());
        }
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->exitAction());
        QVERIFY(!w.isVisible());
        QVERIFY(!project::instance());
    }

    // "type" is what the dialog offers, "typeCode" what the project stores and "uid" the family
    // and type joined by a slash. They differ for the QV family: "QV35-32" is stored as "RZ10" and
    // "QV35-16" as "RZ30", so only the uid still tells which model was chosen.
    void newProject_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QString>("uid");
        QTest::newRow("RZ20") << "RZ series"
                              << "RZ20"
                              << "RZ20"
                              << "RZ series/RZ20";
        QTest::newRow("QV35-32") << "QV series"
                                 << "QV35-32"
                                 << "RZ10"
                                 << "QV series/QV35-32";
        QTest::newRow("QV35-16") << "QV series"
                                 << "QV35-16"
                                 << "RZ30"
                                 << "QV series/QV35-16";
        QTest::newRow("QV30-16") << "QV series"
                                 << "QV30-16"
                                 << "RZ30"
                                 << "QV series/QV30-16";
    }
    void newProject()
    {
        QFETCH(QString, family);
        QFETCH(QString, type);
        QFETCH(QString, typeCode);
        QFETCH(QString, uid);
        MainWindow &w = m_shell->window();
        const QString folder = m_shell->home().path("new");
        // The QV30 models are offered only when their variable says so.
        const QByteArray qvVariable =
            "ui.PLCType.QV.PLC_" + type.toLatin1().replace('-', '_') + ".visible";
        // The variable's name is built from the type, for example
        // "ui.PLCType.QV.PLC_QV30_16.visible" for "QV30-16". Whether it was set is kept apart from
        // its value, because an unset variable and one set to an empty string both read as empty
        // but have to be restored differently.
        const bool hadVariable = qEnvironmentVariableIsSet(qvVariable.constData());
        const QByteArray oldVariable = qgetenv(qvVariable.constData());
        // Set before the dialog is created by the New action. The environment belongs to the whole
        // process, so the guard below restores it on every way out of this function, including the
        // early return of a failed check; otherwise the value would reach later rows.
        qputenv(qvVariable.constData(), "1");
        const auto restore = qScopeGuard([&] {
            if (hadVariable)
                qputenv(qvVariable.constData(), oldVariable);
            else
                qunsetenv(qvVariable.constData());
        });
        // Settings of an earlier project do not pass into the new one.
        specificPLC::instance()->setIPAddress1({"10.0.0.5", "255.0.0.0", "10.0.0.1"});
        tvtest::ScriptedInteraction ui;
        // The lambda runs while the New action waits for its dialog. A wrong dialog class or an
        // unknown type gives Rejected, so no project is created and the QVERIFY after the trigger
        // fails instead of the test going on with a default type.
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<newProjectDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // The QV family names the project by the time: the name comes after it.
            if (!dlg->selectPlcType(family, type))
                return int(QDialog::Rejected);
            // The blanks around the name are deliberate: the path below is "Line4.tvp", so the
            // dialog has to trim them.
            dlg->setProjectName("  Line4 ");
            dlg->setSaveFolder(folder);
            dlg->accept();
            return dlg->result();
        });
        TV_TRIGGER(w.actionFile()->newAction());
        QVERIFY(project::instance());
        project *p = project::instance();
        QCOMPARE(p->path(), folder + "/Line4.tvp");
        QCOMPARE(p->plcType(), typeCode);
        QCOMPARE(p->plcUID(), uid);
        // A new project counts as unsaved from the start, so Save is enabled without a call to
        // setProjectModified().
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        QVERIFY(w.actionFile()->closeAction()->isEnabled());
        QCOMPARE(w.windowTitle(), "Tolvex[*]--" + folder + "/Line4.tvp");
        // These are the default addresses, not the ones set before the dialog, so creating a
        // project has to reset the controller model object.
        QStringList ip;
        specificPLC::instance()->getIPAddress1(ip);
        QCOMPARE(ip, QStringList({"192.168.1.1", "255.255.255.0", "192.168.1.1"}));

        TV_TRIGGER(w.actionFile()->saveAction());
        QCOMPARE(ui.shown().size(), 1); // the path is known: no file dialog
        QVERIFY(QFile::exists(folder + "/Line4.tvp"));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
    }

    // The dialog refuses bad names; an existing file is replaced only when the user
    // agrees, and stays on disk until the new project is saved.
    void newProjectExistingFile()
    {
        MainWindow &w = m_shell->window();
        const QString folder = QFileInfo(m_path).absolutePath();
        const QByteArray old = shelltest::memberData(m_path, shelltest::kCarriedName);
        tvtest::ScriptedInteraction ui;
        // One dialog session with three attempts to accept. Each accept() raises a message that
        // takes the next queued answer: Ok for the refused name, No for the first replace
        // question, Yes for the second. The order of the answers below must follow the order of
        // the accept() calls here.
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = static_cast<newProjectDlg *>(d);
            dlg->setSaveFolder(folder);
            dlg->setProjectName("bad/name");
            dlg->accept(); // refused with a warning
            dlg->setProjectName("Plant");
            dlg->accept(); // asks, No keeps the dialog open
            dlg->accept(); // asks, Yes accepts
            return dlg->result();
        });
        ui.answerButton(QMessageBox::Ok);
        ui.answerButton(QMessageBox::No);
        ui.answerButton(QMessageBox::Yes);
        TV_TRIGGER(w.actionFile()->newAction());
        QCOMPARE(
            ui.messageTexts(),
            QStringList({"Please don't input the special characters, eg: \\ / : * ? \" < > | . ",
                         "The project has existed,Whether or not covered?",
                         "The project has existed,Whether or not covered?"}));
        QVERIFY(project::instance());
        // Agreeing to replace the file does not touch it yet. The member still reads as before
        // because the new project has not been saved.
        QCOMPARE(shelltest::memberData(m_path, shelltest::kCarriedName), old);
    }

    // The new project's dialog is completed first and the save question comes after it. No then
    // drops the changes of the old project, whose file keeps its time, and the new project takes
    // its place.
    void newWhileModifiedDiscards()
    {
        MainWindow &w = m_shell->window();
        openFixture();
        w.setProjectModified();
        const QDateTime before = QFileInfo(m_path).lastModified();
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = static_cast<newProjectDlg *>(d);
            dlg->setSaveFolder(m_shell->home().path("new"));
            dlg->setProjectName("Other");
            dlg->accept();
            return dlg->result();
        });
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->newAction());
        QCOMPARE(ui.messageTexts(), QStringList{"Whether to save the current project?"});
        QCOMPARE(project::instance()->name(), QString("Other"));
        QCOMPARE(QFileInfo(m_path).lastModified(), before);
    }

    // Save As leaves the copy as the open project: path, title and the first recent entry all move
    // to it, and Save is disabled because everything is written.
    void saveAsReopens()
    {
        MainWindow &w = m_shell->window();
        openFixture();
        w.setProjectModified();
        const QString copy = m_shell->home().path("projects/Copy.tvp");
        tvtest::ScriptedInteraction ui;
        ui.answerText(copy);
        TV_TRIGGER(w.actionFile()->saveAsAction());
        QCOMPARE(ui.shown().at(0).call, QString("save"));
        QCOMPARE(ui.shown().at(0).text, QString("Save as"));
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), copy);
        QCOMPARE(w.windowTitle(), "Tolvex[*]--" + copy);
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        // The index member is named after the container, so saving as "Copy.tvp" has to produce
        // "Copy.tvm" in it. The size check asks for more than a single 32-bit number, which an
        // index without real content could not satisfy.
        QVERIFY(shelltest::memberData(copy, "Copy.tvm").size() > 4);
        QCOMPARE(shelltest::memberData(copy, shelltest::kCarriedName), shelltest::kCarriedBytes);
        QCOMPARE(theApp::lastSessionSettings()->recentFiles().value(0), copy);
    }

    void recentProjects()
    {
        MainWindow &w = m_shell->window();
        ActionFile *f = w.actionFile();
        openFixture();
        TV_TRIGGER(f->closeAction());
        QVERIFY(w.menuFile()->recentMenu()->isEnabled());
        // Entry 0 is the newest one, here the project just closed.
        TV_TRIGGER(f->recentAction(0));
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), m_path);

        // A deleted file: the user is told, the entry goes, the open project stays.
        QVERIFY(QFile::remove(m_path));
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::Ok);
        // The entry triggered belongs to the project that is open itself. Its file is gone, but
        // the copy in memory must stay open, since it may be the last one.
        TV_TRIGGER(f->recentAction(0));
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), m_path);
        TV_TRIGGER(f->closeAction());
        QVERIFY(!project::instance());
        // Exactly one message: the project was not modified, so the close above had nothing to
        // ask.
        QCOMPARE(ui.messageTexts(), QStringList{"The File is not exit,maybe has been Deleted!"});
        QVERIFY(theApp::lastSessionSettings()->recentFiles().isEmpty());
        QVERIFY(!f->recentAction(0)->isVisible());

        // The path is only listed, never opened, so it need not exist. addRecentFile() writes to
        // the settings, and updateRecentActions() then brings the menu in line with them.
        theApp::lastSessionSettings()->addRecentFile("/x/a.tvp");
        f->updateRecentActions();
        QVERIFY(f->recentAction(0)->isVisible());
        TV_TRIGGER(f->clearRecentAction());
        QVERIFY(theApp::lastSessionSettings()->recentFiles().isEmpty());
        QVERIFY(!f->recentAction(0)->isVisible());
        QVERIFY(!w.menuFile()->recentMenu()->isEnabled());
    }

    // The recent entry of a project whose path holds "&" shows that path and opens it.
    void recentPathKeepsEveryCharacter()
    {
        MainWindow &w = m_shell->window();
        ActionFile *f = w.actionFile();
        // The folder name holds a single "&" and a pair. To show both, the action's text needs
        // each "&" doubled, "R&&D &&&& more", which shownText() turns back into the real name.
        // Undoubled text would lose characters on screen, and a path taken back from the text
        // would name another folder.
        const QString path = m_shell->home().path("projects/R&D && more/Plant.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(m_shell->openThroughFileMenu(path));
        TV_TRIGGER(f->closeAction());
        QVERIFY(!project::instance());
        QCOMPARE(shownText(f->recentAction(0)->text()), path);
        TV_TRIGGER(f->recentAction(0));
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), path);
    }

    // The same kind of broken file as in damagedFiles(), but with no project open beforehand: the
    // title and the Close action must stay as they are in an empty window.
    void openFailureLeavesNoProject()
    {
        MainWindow &w = m_shell->window();
        const QString bad = m_shell->home().path("projects/Broken.tvp");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a project");
        // Closed before the open is triggered, so that the content is flushed to disk and the
        // reader sees all of it.
        f.close();
        tvtest::ScriptedInteraction ui;
        ui.answerText(bad);
        ui.answerButton(QMessageBox::Ok);
        TV_TRIGGER(w.actionFile()->openAction());
        QVERIFY(!project::instance());
        QCOMPARE(ui.shown().last().kind, tv::UserInteraction::MessageKind::Warning);
        QCOMPARE(w.windowTitle(), QString("Tolvex[*]"));
        QVERIFY(!w.actionFile()->closeAction()->isEnabled());
    }

    // Each row breaks the file at a later stage of reading, and each has its own reason text. A
    // container is a run of name and data pairs written by QDataStream, and its index is the
    // ".tvm" member named like the file.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("reason");
        QTest::newRow("garbage") << QByteArray("not a project") << "tvp"
                                 << "The project file Broken.tvp is damaged.";
        QByteArray noIndex;
        {
            QDataStream out(&noIndex, QIODevice::WriteOnly);
            // A well-formed pair, so the container itself can be read; what it lacks is a
            // "Broken.tvm".
            out << QString("MAIN.prg") << QByteArray("x");
        }
        QTest::newRow("no index") << noIndex << "tvp"
                                  << "The project file Broken.tvp holds no project index.";
        QByteArray cutIndex;
        {
            QDataStream out(&cutIndex, QIODevice::WriteOnly);
            QByteArray index;
            // The index is built first and then stored as the data of a complete pair. The
            // container is therefore intact and only the index inside it stops early, after
            // "MAIN".
            QDataStream in(&index, QIODevice::WriteOnly);
            in << qint32(0xACA12385) << QString("RZ30") << qint32(0) << QString("Program")
               << qint32(3) << QString("MAIN");
            out << QString("Broken.tvm") << index;
        }
        QTest::newRow("cut index") << cutIndex << "tvp"
                                   << "The project index of Broken.tvp is damaged.";
        // The length is given explicitly because the data starts with zero bytes; without it the
        // string would end at the first one and the file would be empty.
        QTest::newRow("bare index") << QByteArray("\x00\x00\x00\x01", 4) << "tvm"
                                    << "Broken.tvm is not a project index file.";
    }
    // A file that cannot be read is refused before the open project is closed, and
    // the Open dialog starts in the folder of the project opened last.
    void damagedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, suffix);
        QFETCH(QString, reason);
        MainWindow &w = m_shell->window();
        openFixture();
        // Modified on purpose. If the refusal came after the save question, that question would
        // appear in the messages below, which hold nothing but the failure report.
        w.setProjectModified();
        const QString bad = m_shell->home().path("elsewhere/Broken." + suffix);
        QVERIFY(QDir().mkpath(QFileInfo(bad).absolutePath()));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        tvtest::ScriptedInteraction ui;
        ui.answerText(bad);
        ui.answerButton(QMessageBox::Ok);
        TV_TRIGGER(w.actionFile()->openAction());
        // The fixture was opened last, so its folder is offered, not the "elsewhere" folder of the
        // bad file.
        QCOMPARE(ui.shown().at(0).folder, QFileInfo(m_path).absolutePath());
        QCOMPARE(ui.messageTexts(),
                 QStringList{"The project " + bad + " could not be opened.\n" + reason});
        QCOMPARE(ui.shown().last().kind, tv::UserInteraction::MessageKind::Warning);
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), m_path);
        QCOMPARE(w.windowTitle(), "Tolvex[*]--" + m_path);
        QVERIFY(w.actionFile()->saveAction()->isEnabled()); // the changes are still there
        QVERIFY(w.isProjectShown());

        // From the recent list as well.
        theApp::lastSessionSettings()->addRecentFile(bad);
        w.actionFile()->updateRecentActions();
        // The script object is still the one from above, so its record goes on: two messages in
        // total mean one report for each attempt and still no save question.
        ui.answerButton(QMessageBox::Ok);
        TV_TRIGGER(w.actionFile()->recentAction(0));
        QCOMPARE(ui.messageTexts().size(), 2);
        QCOMPARE(project::instance()->path(), m_path);
    }

    // With no project opened before, the Open dialog starts in the projects folder of
    // the data root, not wherever the program was started.
    void openStartsInProjectsFolder()
    {
        tvtest::ScriptedInteraction ui;
        ui.answerCancel();
        TV_TRIGGER(m_shell->window().actionFile()->openAction());
        // This is "project" under the home folder, not the "projects" folder the tests keep their
        // files in. init() only creates the fixture there and does not open it, so there is no
        // last folder to fall back on.
        QCOMPARE(ui.shown().at(0).folder, m_shell->home().path("project"));
    }

    void passwordAsked()
    {
        MainWindow &w = m_shell->window();
        const QString locked = m_shell->home().path("projects/Locked.tvp");
        QVERIFY(shelltest::makeProject(locked, "k3y"));
        // Two answers for one command: the file dialog first, then the password dialog that the
        // opened file calls for. The checks on shown().at(1) below depend on this order.
        tvtest::ScriptedInteraction ui;
        ui.answerText(locked);
        // The project's password dialog: the password typed, Confirm pressed.
        ui.answerDialog([](QDialog *d) {
            d->findChild<QLineEdit *>()->setText("k3y");
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == "Confirm")
                    b->click();
            return d->result();
        });
        TV_TRIGGER(w.actionFile()->openAction());
        QCOMPARE(ui.shown().at(1).call, QString("dialog"));
        QCOMPARE(ui.shown().at(1).title, QString("Enter Project Password"));
        QVERIFY(project::instance());
        QVERIFY(!project::instance()->isPasswordLocked());
        QVERIFY(w.isProjectShown());
    }

    // Setting or clearing the project password saves the project; when that save
    // fails the change lives in the open project only: Save stays offered, closing asks,
    // and no success is claimed.
    void passwordChangeNotSaved_data()
    {
        // "password" is the one the project is created with, so "set" starts without any and
        // "clear" starts with one that can be taken away. "clear" selects the action and is also
        // the expected emptiness of the password afterwards.
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("clear");
        QTest::newRow("set") << QString() << false;
        QTest::newRow("clear") << QString("k3y") << true;
    }
    void passwordChangeNotSaved()
    {
        QFETCH(QString, password);
        QFETCH(bool, clear);
        MainWindow &w = m_shell->window();
        const QString path = m_shell->home().path("projects/Guard.tvp");
        QVERIFY(shelltest::makeProject(path, password));
        // Fills every line edit, so the same script serves dialogs with one password field and
        // with several: the one at opening and those for setting and clearing.
        const auto typePassword = [](QDialog *d) {
            for (QLineEdit *edit : d->findChildren<QLineEdit *>())
                edit->setText("k3y");
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == "Confirm")
                    b->click();
            return d->result();
        };
        {
            tvtest::ScriptedInteraction ui;
            ui.answerText(path);
            // Only a project with a password asks for it at opening, so the answer is queued for
            // the "clear" row alone. The scope ends this script before the one that is checked
            // below.
            if (!password.isEmpty())
                ui.answerDialog(typePassword);
            TV_TRIGGER(w.actionFile()->openAction());
        }
        QVERIFY(project::instance());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        // The save cannot write: the project's folder does not exist.
        project::instance()->setPath(m_shell->home().path("missing-folder/sub/Guard.tvp"));

        tvtest::ScriptedInteraction ui;
        ui.answerDialog(typePassword);
        ui.answerButton(QMessageBox::Ok); // the failed save is reported
        // The dialog answer is used first, and the queued Ok then takes the report of the failed
        // save. Exactly two entries also means that no message of success followed.
        TV_TRIGGER(clear ? w.actionFile()->clearPasswordAction()
                         : w.actionFile()->setPasswordAction());
        QCOMPARE(ui.shown().size(), 2);
        QCOMPARE(ui.shown().at(1).kind, tv::UserInteraction::MessageKind::Warning);
        QVERIFY(ui.shown().at(1).text.startsWith("The project "));
        // The change is kept in memory although the save failed: after "set" the password is not
        // empty, after "clear" it is.
        QCOMPARE(project::instance()->password().isEmpty(), clear);
        QVERIFY(w.actionFile()->saveAction()->isEnabled());

        // Closing must ask because the password change is unsaved, and Cancel keeps the project
        // open. The question is the third entry, since the script goes on counting.
        ui.answerButton(QMessageBox::Cancel);
        TV_TRIGGER(w.actionFile()->closeAction());
        QCOMPARE(ui.shown().size(), 3);
        QCOMPARE(ui.shown().at(2).title, QString("Close Project"));
        QVERIFY(project::instance());
    }

    // A project without a file asks for one on Save and takes the new path over:
    // title, recent list, a fresh autosave countdown.
    void saveWithoutFolderAsks()
    {
        MainWindow &w = m_shell->window();
        openFixture();
        // An empty path is what makes this a project without a file; the rest of it stays as it
        // was opened.
        project::instance()->setPath(QString());
        w.setProjectModified();
        const QString chosen = m_shell->home().path("projects/Chosen.tvp");
        tvtest::ScriptedInteraction ui;
        ui.answerText(chosen);
        TV_TRIGGER(w.actionFile()->saveAction());
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().at(0).call, QString("save"));
        QCOMPARE(project::instance()->path(), chosen);
        QVERIFY(w.windowTitle().endsWith("--" + chosen));
        QCOMPARE(theApp::lastSessionSettings()->recentFiles().value(0), chosen);
        QVERIFY(QFile::exists(chosen));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        // The timer must exist, since the project now has a file, but stand still, since nothing
        // is unsaved.
        QVERIFY(w.autoSaveTimer() && !w.autoSaveTimer()->isActive());
    }

    // A project opened from its index is saved into the container beside it, and from
    // then on it is that container's: the title, the recent entry and a reopening name
    // the file that holds what was saved, never the index left as it was. The index's
    // folder holds the members as the container did, the EtherCAT descriptions packed:
    // the container holds them once, as they were, and opens again.
    void saveOfIndexProjectTakesTheContainer()
    {
        MainWindow &w = m_shell->window();
        ActionFile *f = w.actionFile();
        const QByteArray device("<EtherCATInfo><Vendor/></EtherCATInfo>\n");
        const QByteArray settings("[Dev.xml]\nVENDOR_ID=#x1\n");
        const QString stage = m_shell->home().path("stage");
        QString error;
        // The archive is packed from a staging folder so that its entries carry the "EtherCat/"
        // prefix. Extracting it therefore puts the file back at "EtherCat/Dev.xml", which the
        // check near the end relies on.
        QVERIFY(shelltest::putFile(stage + "/EtherCat/Dev.xml", device));
        QVERIFY2(compiled::SevenZip::pack(stage, stage + "/EtherCat.7z", {"EtherCat"}, &error),
                 qPrintable(error));
        const QString folder = m_shell->home().path("unpacked");
        QVERIFY(QDir().mkpath(folder));
        // Writing each member of the fixture out as a file gives the unpacked form of the project,
        // including the index "Plant.tvm" that is opened below. The settings and the archive are
        // added next to them, as further members.
        for (const shelltest::Member &m : shelltest::members(m_path))
            QVERIFY(shelltest::putFile(folder + "/" + m.name, m.data));
        QVERIFY(shelltest::putFile(folder + "/Plant.ini", settings));
        QVERIFY(shelltest::putFile(folder + "/EtherCat.7z",
                                   shelltest::bytesOf(stage + "/EtherCat.7z")));
        const QString index = folder + "/Plant.tvm";
        // The container does not exist yet; it shares the index's folder and base name, and the
        // save is expected to create it.
        const QString container = folder + "/Plant.tvp";
        QVERIFY(m_shell->openThroughFileMenu(index));
        QCOMPARE(theApp::lastSessionSettings()->recentFiles().value(0), index);
        // Taken before the save, to show that the save leaves the index file alone.
        const QByteArray indexBefore = shelltest::bytesOf(index);
        w.setProjectModified();
        tvtest::ScriptedInteraction ui;
        QVERIFY(tvtest::triggerAsUser(f->saveAction()));
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(shelltest::bytesOf(index), indexBefore);
        QStringList names;
        for (const shelltest::Member &m : shelltest::members(container))
            names << m.name;
        // Counted rather than just looked for, because the archive could get in twice: once as a
        // file of the folder and once as the packed descriptions.
        QCOMPARE(names.count("EtherCat.7z"), 1);
        QCOMPARE(shelltest::memberData(container, "Plant.ini"), settings);
        const QString check = m_shell->home().path("check");
        QVERIFY(shelltest::putFile(check + "/EtherCat.7z",
                                   shelltest::memberData(container, "EtherCat.7z")));
        // The archive is judged by what it unpacks to, not by its own bytes, which may differ if
        // it has been packed again.
        QVERIFY2(compiled::SevenZip::extract(check + "/EtherCat.7z", check, &error),
                 qPrintable(error));
        QCOMPARE(shelltest::bytesOf(check + "/EtherCat/Dev.xml"), device);
        QCOMPARE(project::instance()->path(), container);
        QCOMPARE(w.windowTitle(), "Tolvex[*]--" + container);
        QCOMPARE(theApp::lastSessionSettings()->recentFiles().value(0), container);
        QCOMPARE(shownText(f->recentAction(0)->text()), container);
        QVERIFY(!f->saveAction()->isEnabled());

        TV_TRIGGER(f->closeAction());
        QVERIFY(!project::instance());
        // The recent entry has to lead to the container. If it still named the index, the reopened
        // project would show the state from before the save.
        TV_TRIGGER(f->recentAction(0));
        QCOMPARE(ui.messageTexts().join("|"), QString());
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), container);
    }

    // A file chosen on Save that cannot be written does not become the project's path:
    // the title and the recent list stay, and the next Save asks again.
    void saveWithoutFolderFailing()
    {
        MainWindow &w = m_shell->window();
        openFixture();
        project::instance()->setPath(QString());
        w.setProjectModified();
        // Title and recent list are kept so that the failed save can be compared with exactly what
        // was there, whatever the title of a project without a path looks like.
        const QString title = w.windowTitle();
        const QStringList recent = theApp::lastSessionSettings()->recentFiles();
        const QString chosen = m_shell->home().path("missing-folder/sub/Chosen.tvp");
        tvtest::ScriptedInteraction ui;
        ui.answerText(chosen);
        ui.answerButton(QMessageBox::Ok); // the failure is reported
        TV_TRIGGER(w.actionFile()->saveAction());
        QCOMPARE(ui.shown().size(), 2);
        QCOMPARE(ui.shown().at(1).kind, tv::UserInteraction::MessageKind::Warning);
        QVERIFY(!QFile::exists(chosen));
        // The path is still empty, and this is what makes the next Save ask again. Had the refused
        // file been adopted, every later Save would go to the same unwritable place without a
        // dialog.
        QCOMPARE(project::instance()->path(), QString());
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(theApp::lastSessionSettings()->recentFiles(), recent);
        QVERIFY(w.actionFile()->saveAction()->isEnabled());

        const QString second = m_shell->home().path("projects/Second.tvp");
        ui.answerText(second);
        TV_TRIGGER(w.actionFile()->saveAction());
        QCOMPARE(ui.shown().size(), 3);
        // The third entry is a file dialog again, after the first one and the failure report.
        QCOMPARE(ui.shown().at(2).call, QString("save"));
        QVERIFY(QFile::exists(second));
        QCOMPARE(project::instance()->path(), second);
        QVERIFY(w.windowTitle().endsWith("--" + second));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
    }

    // Blocked programs stay blocked in the saved index although no program window
    // exists to report it, and the element files come back unchanged.
    void lockStatesSurviveSave()
    {
        MainWindow &w = m_shell->window();
        const QString locked = m_shell->home().path("projects/Guarded.tvp");
        QVERIFY(shelltest::makeProject(locked, QString(), "1"));
        QVERIFY(m_shell->openThroughFileMenu(locked));
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        QByteArray entry;
        // The expected entry is serialised the way the index is. QDataStream writes a QString as a
        // 32-bit byte count followed by UTF-16 text, so the eight characters of "MAIN$$$1" become
        // 4 + 16 = 20 bytes. Searching for the count as well as the text matches the whole string,
        // not the start of a longer one.
        QDataStream out(&entry, QIODevice::WriteOnly);
        out << QString("MAIN$$$1");
        QVERIFY(shelltest::memberData(locked, "Guarded.tvm").contains(entry));
        QCOMPARE(shelltest::memberData(locked, shelltest::kCarriedName), shelltest::kCarriedBytes);
    }

    // The uid is put together from what the controller reports: "QV35" with point "16" gives "QV
    // series/QV35-16", while "RZ30" needs no point. A QV version that is not recognised, here
    // "QV10", keeps the family but leaves the type after the slash empty.
    void projectFromController_data()
    {
        QTest::addColumn<QString>("origVersion");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("uid");
        QTest::newRow("QV35") << "QV35"
                              << "16"
                              << "QV series/QV35-16";
        QTest::newRow("QV30") << "QV30"
                              << "32"
                              << "QV series/QV30-32";
        QTest::newRow("RZ30") << "RZ30"
                              << ""
                              << "RZ series/RZ30";
        QTest::newRow("other QV") << "QV10"
                                  << "32"
                                  << "QV series/";
    }
    // A program read from a controller becomes a project without a file: nothing is
    // autosaved until it has been saved under a name, after which the title shows the
    // path and the countdown works.
    void projectFromController()
    {
        QFETCH(QString, origVersion);
        QFETCH(QString, point);
        QFETCH(QString, uid);
        MainWindow &w = m_shell->window();
        // "point" is left out of the map when the row has none, so the RZ30 row exercises the
        // missing key and not an empty value.
        QMap<QString, QString> info{{"origVersion", origVersion}};
        if (!point.isEmpty())
            info.insert("point", point);
        w.onReadPlcProject("RZ30", info);
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->plcUID(), uid);
        QCOMPARE(project::instance()->path(), QString());
        QCOMPARE(w.windowTitle(), QString("Tolvex[*]"));
        QVERIFY(!w.isProjectShown());
        QVERIFY(theApp::lastSessionSettings()->recentFiles().isEmpty());
        QVERIFY(w.actionFile()->closeAction()->isEnabled());

        w.setProjectModified();
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        // There is no timer at all yet, not just a stopped one, because there is no file to
        // autosave to. The first successful save creates it and the next change starts it.
        QVERIFY(!w.autoSaveTimer());

        const QString chosen = m_shell->home().path("projects/FromPlc.tvp");
        tvtest::ScriptedInteraction ui;
        ui.answerText(chosen);
        TV_TRIGGER(w.actionFile()->saveAction());
        QCOMPARE(w.windowTitle(), "Tolvex[*]--" + chosen);
        QVERIFY(QFile::exists(chosen));
        // Saving gives the project a path and a title but does not by itself bring up the project
        // view.
        QVERIFY(!w.isProjectShown());
        QVERIFY(w.autoSaveTimer());
        w.setProjectModified();
        QVERIFY(w.autoSaveTimer()->isActive());
    }

    // A first save of a project read from a controller that cannot be written adopts
    // nothing: the title, the recent projects and the autosave stay as for a project
    // without file, and the next Save asks for a name again.
    void failedFirstSaveOfAProjectFromAController()
    {
        MainWindow &w = m_shell->window();
        w.onReadPlcProject("RZ30", {{"origVersion", "RZ30"}});
        QVERIFY(project::instance());
        w.setProjectModified();
        // A file stands where the folder would have to be.
        const QString blocker = m_shell->home().path("projects/blocker");
        // A regular file under the name of the needed folder makes the write fail even if the save
        // would create missing folders.
        QVERIFY(shelltest::putFile(blocker, "not a folder"));
        const QString refused = blocker + "/FromPlc.tvp";
        {
            tvtest::ScriptedInteraction ui;
            // The script is confined to this scope, so the second save below starts with a record
            // and answers of its own.
            ui.answerText(refused);
            TV_TRIGGER(w.actionFile()->saveAction());
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(ui.messageTexts().size(), 1);
            QVERIFY2(ui.messageTexts().first().startsWith("The project " + refused +
                                                          " could not be saved."),
                     qPrintable(ui.messageTexts().first()));
        }
        QVERIFY(!QFile::exists(refused));
        QCOMPARE(w.windowTitle(), QString("Tolvex[*]"));
        QVERIFY(theApp::lastSessionSettings()->recentFiles().isEmpty());
        // Same state as before the attempt: no timer and no path. Creating the timer or setting
        // the path ahead of the write would show up here.
        QVERIFY(!w.autoSaveTimer());
        QCOMPARE(project::instance()->path(), QString());
        QVERIFY(w.actionFile()->saveAction()->isEnabled());

        const QString chosen = m_shell->home().path("projects/FromPlc.tvp");
        tvtest::ScriptedInteraction ui;
        ui.answerText(chosen);
        TV_TRIGGER(w.actionFile()->saveAction());
        QCOMPARE(ui.pendingAnswers(), 0);
        QVERIFY(QFile::exists(chosen));
        QCOMPARE(w.windowTitle(), "Tolvex[*]--" + chosen);
        QCOMPARE(theApp::lastSessionSettings()->recentFiles().value(0), chosen);
        QVERIFY(w.autoSaveTimer());
    }

    // The project's "COM Config.syc" reaches the controller model object when the
    // project opens and is rewritten from it when the project is saved; a file that
    // cannot be read comes back from the save as it was.
    void communicationParameters()
    {
        MainWindow &w = m_shell->window();
        specificPLC *plc = specificPLC::instance();
        const QString staging = m_shell->home().path("syc");
        QVERIFY(QDir().mkpath(staging));
        plc->setIPAddress1({"10.0.0.5", "255.0.0.0", "10.0.0.1"});
        // The file is produced by the model object's own writer and appended to the container
        // before the project is opened, so the test needs no hand-made bytes.
        QVERIFY(plc->saveCommConfig(staging, QString()));
        QFile written(staging + "/COM Config.syc");
        QVERIFY(written.open(QIODevice::ReadOnly));
        appendMember("COM Config.syc", written.readAll());
        // Back to the defaults, so that the addresses seen after the open can only have come from
        // the project's file.
        plc->initDefaultParameters();

        openFixture();
        QStringList ip;
        plc->getIPAddress1(ip);
        QCOMPARE(ip, QStringList({"10.0.0.5", "255.0.0.0", "10.0.0.1"}));

        // Different from the values loaded above, so a save that merely carried the old member
        // along would be noticed.
        plc->setIPAddress1({"10.0.0.6", "255.255.0.0", "10.0.0.2"});
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        QFile reread(staging + "/COM Config.syc");
        QVERIFY(reread.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The member saved in the container replaces the staging file, the defaults are restored
        // once more, and loadCommConfig() reads the file back. The final comparison thus depends
        // on the saved bytes alone.
        reread.write(shelltest::memberData(m_path, "COM Config.syc"));
        reread.close();
        plc->initDefaultParameters();
        QVERIFY(plc->loadCommConfig(staging, QString(), "1.60"));
        plc->getIPAddress1(ip);
        QCOMPARE(ip, QStringList({"10.0.0.6", "255.255.0.0", "10.0.0.2"}));
    }

    // A project without communication parameters of its own opens with the defaults, not
    // with those of the project open before it; each project keeps its own.
    void communicationParametersNotTakenFromTheProjectBefore()
    {
        MainWindow &w = m_shell->window();
        const QString other = m_shell->home().path("projects/Other.tvp");
        QVERIFY(shelltest::makeProject(other));
        specificPLC *plc = specificPLC::instance();
        // Puts everything that could leak between projects into one list: three address strings,
        // then the download mode and password. One comparison then covers them all.
        const auto parameters = [plc] {
            QStringList ip;
            plc->getIPAddress1(ip);
            int mode = -1;
            QString password;
            plc->getDownloadPassword(mode, password);
            return ip << QString::number(mode) << password;
        };
        openFixture();
        const QStringList defaults = parameters();
        QCOMPARE(defaults, QStringList({"192.168.1.1", "255.255.255.0", "192.168.1.1", "0", ""}));
        plc->setIPAddress1({"10.0.0.5", "255.0.0.0", "10.0.0.1"});
        plc->setDownloadPassword(1, QStringLiteral("secret"));
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());

        // Opened while the first project is still open, because that is the moment its values
        // could be carried over. The first project has just been saved, so no question comes in
        // between.
        QVERIFY(m_shell->openThroughFileMenu(other));
        QCOMPARE(project::instance()->path(), other);
        QCOMPARE(parameters(), defaults);
        // Going back shows the other direction: the defaults of the second project must not have
        // replaced what the first one stored.
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QCOMPARE(parameters(), QStringList({"10.0.0.5", "255.0.0.0", "10.0.0.1", "1", "secret"}));
    }

    // The system parameters and the module records are saved with the project and come
    // back when it is opened again; a section file that cannot be read comes back from
    // the save as it was.
    void parameterSectionsTravelWithProject()
    {
        MainWindow &w = m_shell->window();
        openFixture();
        specificPLC *plc = specificPLC::instance();
        SystemParameter p;
        plc->getSystemParameter(p);
        QCOMPARE(p, plc->defaultSystemParameter());
        const QList<qint32> choices = plc->capacityChoices();
        // Preconditions of the test: with fewer than two choices, or with the first one already
        // the default, assigning the first choice would change nothing and the comparison after
        // reopening would prove nothing.
        QVERIFY(choices.size() >= 2);
        QVERIFY(p.capacity != choices.first());
        p.capacity = choices.first();
        plc->setSystemParameter(p);
        paramsections::ModuleRecords records;
        // Only the first record is filled, so the checks at the end cover a used record and an
        // empty one.
        records[0] = {0x0230, 1, {9, 0, 0, 0, 0, 0, 0, 0}};
        plc->setModuleRecords(records);
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        QVERIFY(!shelltest::memberData(m_path, "SystemParamter.syc").isEmpty());
        QVERIFY(!shelltest::memberData(m_path, "ModuleConfig.syc").isEmpty());

        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        openFixture();
        // Asked for again after the close and reopening, so the checks do not rest on the pointer
        // taken before.
        plc = specificPLC::instance();
        plc->getSystemParameter(p);
        QCOMPARE(p.capacity, choices.first());
        QVERIFY(plc->moduleRecords() == records);
        // The download takes the seven records, each with the words in use.
        const QList<MenuPLCWriteImages::ModuleRecord> down = getModuleRecords();
        QCOMPARE(down.size(), 7);
        QCOMPARE(down.at(0).first, 0x0230);
        QCOMPARE(down.at(0).values, QList<qint32>({9}));
        QCOMPARE(down.at(1).first, -1);
        QVERIFY(down.at(1).values.isEmpty());
    }

    void unreadableParameterSectionKept()
    {
        MainWindow &w = m_shell->window();
        // The section starts like a stored one but ends in the middle, so it is recognised and
        // then refused.
        QByteArray damaged;
        {
            QDataStream out(&damaged, QIODevice::WriteOnly);
            out << qint32(0xACA12385) << QString("SystemParamter") << QString("8000");
        }
        // Has to happen before the open: the sections are read at that point.
        appendMember("SystemParamter.syc", damaged);
        openFixture();
        // Said once, for the refused file only.
        const QStringList said = w.outputDock()->messages().filter(
            QStringLiteral("could not be read; the defaults apply"));
        QCOMPARE(said.size(), 1);
        QVERIFY(said.first().contains(QStringLiteral("SystemParamter.syc")));
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        // The defaults apply while the project is open, but the save must not write them over a
        // section it could not read. The stored bytes stay exactly as they were.
        QCOMPARE(shelltest::memberData(m_path, "SystemParamter.syc"), damaged);
    }

    // Closing leaves monitoring and simulation before the project goes.
    void closeLeavesOnlineStates()
    {
        MainWindow &w = m_shell->window();
        QAction monitoring, write, simulation;
        bool projectWhenLeft = false;
        // Each action records, at the moment it goes off, whether the project still exists. The
        // flag is overwritten every time, so it ends with the answer for the last one switched
        // off. "monitoring" is never switched on and so never reports; it only has to be off at
        // the end.
        for (QAction *a : {&monitoring, &write, &simulation}) {
            a->setCheckable(true);
            connect(a, &QAction::toggled, this, [&](bool on) {
                if (!on)
                    projectWhenLeft = project::instance() != nullptr;
            });
        }
        w.setOnlineActions(&monitoring, &write, &simulation);
        openFixture();
        write.setChecked(true);
        simulation.setChecked(true);
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(!monitoring.isChecked() && !write.isChecked() && !simulation.isChecked());
        QVERIFY(projectWhenLeft);
        // The actions are local variables, so the window must forget them before this function
        // returns and they are destroyed.
        w.setOnlineActions(nullptr, nullptr, nullptr);
    }

    void unreadableCommunicationParametersKept()
    {
        MainWindow &w = m_shell->window();
        // The explicit length keeps the zero bytes, at which the string would otherwise end.
        const QByteArray damaged("\xAC\xA1\x23\x85\x00\x00\x00\x02\x00", 9);
        appendMember("COM Config.syc", damaged);
        openFixture();
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        QCOMPARE(shelltest::memberData(m_path, "COM Config.syc"), damaged);
    }

private:
    // Adds one name and data pair at the end of the closed container, in the same QDataStream form
    // as the existing ones. Call it before the project is opened: the open reads the members, and
    // a later change would count as one made on disk behind the program's back.
    void appendMember(const QString &name, const QByteArray &data)
    {
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::Append));
        QDataStream out(&f);
        out << name << data;
        QCOMPARE(out.status(), QDataStream::Ok);
    }
    // Opens the fixture through the File menu like a user would, so title, recent list and action
    // states are set as in real use and not only the project object.
    void openFixture() { QVERIFY(m_shell->openThroughFileMenu(m_path)); }

    // Owns the window and the temporary home for the length of one row.
    std::unique_ptr<shelltest::Shell> m_shell;
    // The fixture project inside the shell's home, set anew by init().
    QString m_path;
};

// The include that follows is needed because a class with Q_OBJECT is defined in this source file
// and not in a header, so its generated code has to be compiled in here.
TV_TEST_CLASS(TestFileMenu)
#include "tst_filemenu.moc"
