// The main window: status bar, online state facade, autosave, drops.
#include "shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "menufile.h"
#include "outputdock.h"

#include "globalstate.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Cell.tvp");
        QVERIFY(shelltest::makeProject(m_path));
    }
    void cleanup()
    {
        MainWindow::setAutoSaveInterval(MainWindow::kDefaultAutoSaveMs);
        m_shell.reset();
    }

    void statusBarAtStart()
    {
        QCOMPARE(m_shell->window().statusTexts(),
                 QStringList({"Ready", "", "", "    ", "0/0 Step    ", "Row: 0, Column: 0", "COM1",
                              "Version:1.60"}));
    }

    void statusBarPositions()
    {
        MainWindow &w = m_shell->window();
        project::createInstance();
        project::instance()->initProject(m_path, "RZ30", 0, "", "QV series/QV35-16");
        w.showEditPosition(3, 7, 12, 40);
        QStringList t = w.statusTexts();
        QCOMPARE(t.at(3), QString("QV35-16    "));
        QCOMPARE(t.at(4), QString("12/40 Step"));
        QCOMPARE(t.at(5), QString("Row: 3, Column: 7"));

        project::instance()->initProject(m_path, "RZ30", 0, "", "RZ30");
        w.showEditPosition(0, 0, 0, 0);
        QCOMPARE(w.statusTexts().at(3), QString("RZ30    "));

        w.showEditPositionBytes(2, 1, 4, 0, 12);
        t = w.statusTexts();
        QCOMPARE(t.at(4), QString("0/12 Byte"));
        QCOMPARE(t.at(5), QString("Network: 2, Row: 1, Column: 4"));
        w.switchLanguage(0);
        QCOMPARE(w.statusTexts().at(4), QString("0/12 Byte"));
        // A table's cursor leaves the program's count as it was.
        w.showTablePosition(3, 2);
        QCOMPARE(w.statusTexts().at(4), QString("0/12 Byte"));
        QCOMPARE(w.statusTexts().at(5), QString("Row: 3, Column: 2"));

        setCommStatusText("TCP 192.168.1.10");
        QCOMPARE(w.statusTexts().at(6), QString("TCP 192.168.1.10"));
        project::destroyInstance();
    }

    // The online state is the Debug actions' check marks; faults show only while
    // monitoring.
    void onlineStateAndFaults()
    {
        MainWindow &w = m_shell->window();
        QVERIFY(!isMonitoring() && !isSimulating() && !isOnlineOrSimulating());
        QAction monitoring, write, simulation;
        for (QAction *a : {&monitoring, &write, &simulation})
            a->setCheckable(true);
        w.setOnlineActions(&monitoring, &write, &simulation);

        write.setChecked(true);
        QVERIFY(isMonitoring() && isOnlineOrSimulating());
        QVERIFY(!isMonitoringOrSimulating());
        write.setChecked(false);
        simulation.setChecked(true);
        QVERIFY(isSimulating() && isMonitoringOrSimulating() && !isMonitoring());

        w.setOnlineStatusBar(true);
        setPlcRunLabel(true);
        QCOMPARE(w.statusTexts().at(1), QString("RUN"));
        w.showFaultCode(1, 5, "y"); // simulating without monitoring: nothing changes
        QCOMPARE(w.statusTexts().at(2), QString());

        monitoring.setChecked(true);
        w.showFaultCode(3, 12, "x");
        QCOMPARE(w.statusTexts().at(2), QString("Warning: code 12 x"));
        QCOMPARE(w.statusBar()->palette().color(QPalette::Window), QColor(Qt::yellow));
        w.showFaultCode(2, 7, "z");
        QCOMPARE(w.statusTexts().at(2), QString("Error: code 7 z"));
        QCOMPARE(w.statusBar()->palette().color(QPalette::Window), QColor(Qt::red));
        w.showFaultCode(0, 0, QString());
        QCOMPARE(w.statusTexts().at(2), QString());
        QCOMPARE(w.statusBar()->palette().color(QPalette::Window), QColor(0, 250, 27));
        w.setOnlineStatusBar(false);
        QCOMPARE(w.statusTexts().at(1), QString());
        w.setOnlineActions(nullptr, nullptr, nullptr);
    }

    // Five changes give one autosave at the end of one countdown; the copy sits
    // beside the project and the project itself is untouched.
    void autosaveOnceAfterChange()
    {
        MainWindow &w = m_shell->window();
        MainWindow::setAutoSaveInterval(150);
        openFixture();
        const QString copy = m_shell->home().path("projects/Cell.tvp.autosave");
        const QDateTime before = QFileInfo(m_path).lastModified();
        QSignalSpy fired(w.autoSaveTimer(), &QTimer::timeout);
        // The changes come within one countdown. Each is handled at once; the event loop,
        // where the countdown ends, does not run between them: one pass of it (the open's
        // queued work on a busy machine) can outlast the countdown, and the next change
        // would rightly start a second one.
        for (int i = 0; i < 5; ++i) {
            setProjectModified();
            QVERIFY(w.autoSaveTimer()->isActive());
        }
        QCOMPARE(fired.count(), 0);
        TV_TRY_COMPARE(fired.count(), 1);
        QVERIFY(QFile::exists(copy));
        QCOMPARE(shelltest::memberData(copy, shelltest::kCarriedName), shelltest::kCarriedBytes);
        QCOMPARE(QFileInfo(m_path).lastModified(), before);
        QVERIFY(w.actionFile()->saveAction()->isEnabled()); // still unsaved
        // Nothing starts a second countdown: it is not armed, and two intervals (scaled)
        // pass without one.
        QVERIFY(!w.autoSaveTimer()->isActive());
        QTest::qWait(tvtest::scaledMs(300));
        QCOMPARE(fired.count(), 1);
    }

    // An autosave that cannot write its copy says so in the output dock and the status
    // bar, and the project stays unsaved.
    void failedAutosaveIsShown()
    {
        MainWindow &w = m_shell->window();
        MainWindow::setAutoSaveInterval(150);
        openFixture();
        // A folder at every name the copy may take: the copy cannot be written.
        const QString file = m_shell->home().path("projects/Cell.tvp");
        for (int n = 0; n < 100; ++n)
            QVERIFY(QDir().mkpath(project::autoSaveCopyName(file, n) + "/x"));
        QSignalSpy fired(w.autoSaveTimer(), &QTimer::timeout);
        setProjectModified();
        TV_TRY_COMPARE(fired.count(), 1);
        const QStringList messages = w.outputDock()->messages();
        QVERIFY2(messages.join('\n').contains("The project could not be saved automatically: "),
                 qPrintable(messages.join('\n')));
        QCOMPARE(w.statusTexts().at(0), QString("Autosave failed"));
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        QVERIFY(w.menuFile()->isSaveEnabled());
        // A save that works clears nothing the user needs: the project is saved.
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.menuFile()->isSaveEnabled());
    }

    void saveStopsAutosave()
    {
        MainWindow &w = m_shell->window();
        MainWindow::setAutoSaveInterval(150);
        openFixture();
        QSignalSpy fired(w.autoSaveTimer(), &QTimer::timeout);
        setProjectModified();
        QVERIFY(w.autoSaveTimer()->isActive());
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.autoSaveTimer()->isActive());
        // Proves an absence: two intervals (scaled) pass without an autosave.
        QTest::qWait(tvtest::scaledMs(300));
        QCOMPARE(fired.count(), 0);
        QVERIFY(!QFile::exists(m_shell->home().path("projects/Cell.tvp.autosave")));
    }

    void drop_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("opened");
        QTest::newRow("one index") << QStringList{"index"} << true;
        QTest::newRow("container") << QStringList{"container"} << true;
        QTest::newRow("two files") << QStringList{"index", "index"} << false;
    }
    void drop()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, opened);
        MainWindow &w = m_shell->window();
        // A project index with its files beside it, as a saved project folder holds them.
        const QString folder = m_shell->home().path("unpacked");
        QDir().mkpath(folder);
        for (const shelltest::Member &m : shelltest::members(m_path)) {
            QFile f(folder + "/" + m.name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(m.data);
        }
        QList<QUrl> urls;
        for (const QString &kind : files)
            urls << QUrl::fromLocalFile(kind == "index" ? folder + "/Cell.tvm" : m_path);
        w.openDroppedFiles(urls);
        QCOMPARE(project::instance() != nullptr, opened);
        QCOMPARE(w.isProjectShown(), opened);
        if (opened) {
            // A second drop while a project is open goes as File > Open: the changed
            // project is kept when the user cancels its save question.
            const QString shownPath = project::instance()->path();
            w.setProjectModified();
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::Cancel);
            w.openDroppedFiles(urls);
            QCOMPARE(ui.shown().size(), 1);
            QCOMPARE(project::instance()->path(), shownPath);
            QVERIFY(w.isProjectShown());
        }
    }

    void dropFailureWarns()
    {
        MainWindow &w = m_shell->window();
        const QString bad = m_shell->home().path("bad.tvm");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("garbage");
        f.close();
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::Ok);
        w.openDroppedFiles({QUrl::fromLocalFile(bad)});
        QVERIFY(!project::instance());
        QCOMPARE(ui.messageTexts().size(), 1);
        QVERIFY2(
            ui.messageTexts().first().startsWith("The project " + bad + " could not be opened.\n"),
            qPrintable(ui.messageTexts().first()));
    }

    void folders()
    {
        QVERIFY(!QFileInfo::exists(m_shell->home().path("project")));
        QCOMPARE(projectFolderPath(), m_shell->home().path("project"));
        QVERIFY(QFileInfo(m_shell->home().path("project")).isDir());
        QCOMPARE(programLibraryPath(), m_shell->home().path("ProgLib"));
        QCOMPARE(getProgramLibraryPath(), programLibraryPath());
        QCOMPARE(sourceFolderPath(), m_shell->home().path("source"));
        QVERIFY(dpiScaleX() > 0 && dpiScaleY() > 0);
    }

    void languageSwitchEmptiesOutput()
    {
        MainWindow &w = m_shell->window();
        w.outputDock()->appendMessage("line");
        w.retranslateAll();
        QVERIFY(w.outputDock()->messages().isEmpty());
    }

private:
    void openFixture() { QVERIFY(m_shell->openThroughFileMenu(m_path)); }

    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;
};

TV_TEST_CLASS(TestMainWindow)
#include "tst_mainwindow.moc"
