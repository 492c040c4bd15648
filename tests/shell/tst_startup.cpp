// The program's start-up and shutdown, run in a process of its own.
#include "shellfixture.h"

#include "datacenterinterface.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QProcess>
#include <QTest>

namespace {

// What one run of the probe reported. The probe prints lines of a key and a value; runProbe()
// sorts them into these fields.
struct ProbeRun
{
    // Stays -1 when the probe does not finish in time, so the tests' comparison with 0 fails.
    int exitCode = -1;
    // Kept apart from the other values because the same key comes many times and the order is what
    // the tests check.
    QStringList steps;
    QMap<QString, QString> seen;
    QString output; // everything printed, the console log included
};

// Starts the probe, waits for its end and parses what it printed. Password and language are passed
// as environment variables, and just when they are not empty.
ProbeRun runProbe(const QStringList &args, const QString &password = QString(),
                  const QString &language = QString())
{
    ProbeRun run;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the probe create its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!language.isEmpty())
        env.insert(QStringLiteral("TOLVEX_PROBE_LANGUAGE"), language);
    if (!password.isEmpty())
        env.insert(QStringLiteral("TOLVEX_PROBE_PASSWORD"), password);
    p.setProcessEnvironment(env);
    // Deliberately not the probe's own folder: the first test expects "cwd" to be that folder,
    // which shows that the program changes to it by itself.
    p.setWorkingDirectory(QDir::tempPath());
    p.start(QStringLiteral(TOLVEX_STARTUP_PROBE), args);
    // Allows 60 seconds, scaled for slow machines. A hanging probe is killed and waited for, so no
    // process is left behind, and the result keeps its defaults.
    if (!p.waitForFinished(tvtest::scaledMs(60000))) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.exitCode = p.exitCode();
    run.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QStringList lines = run.output.split('\n');
    for (const QString &line : lines) {
        // The first blank ends the key: "step loop ended" adds the step "loop ended". A line
        // without a blank is skipped.
        const int space = line.indexOf(' ');
        if (space < 0)
            continue;
        const QString key = line.left(space);
        if (key == "step")
            run.steps << line.mid(space + 1);
        else if (!run.seen.contains(key))
            run.seen.insert(key, line.mid(space + 1));
    }
    if (run.exitCode != 0)
        qWarning("%s", p.readAllStandardError().constData());
    return run;
}

// The end that a normal run shares, whatever was opened. The order matters: the main window goes
// before the application object, and the work folder is removed last.
const QStringList kShutdown{"exec",
                            "loop ended",
                            "exit",
                            "splash deleted",
                            "mainwindow destroyed",
                            "application destroyed",
                            "work folder removed"};

} // namespace

// Each test runs the whole program in a child process, because start-up and shutdown can be seen
// completely just there. The parent prepares files in a temporary home, and checks the reported
// values and the files left behind.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<tvtest::TempHome>(); }
    void cleanup()
    {
        // Sent while the temporary home still exists; the home is released after it.
        compiled::DataCenterInterface::onDBEvent(compiled::InitAPP, QString());
        m_home.reset();
    }

    // Open from the command line, save unedited, close, exit: every step in order,
    // and the container keeps what the program has no editor for.
    void projectFromCommandLine()
    {
        const QString path = m_home->path("projects/Fixture.tvp");
        QVERIFY(shelltest::makeProject(path));
        // Read before the run and compared after it, to show that saving carried this member over
        // byte for byte.
        const QByteArray before = shelltest::memberData(path, shelltest::kCarriedName);

        const ProbeRun run = runProbe({path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.steps, QStringList({"log", "application", "init", "mainwindow", "splash",
                                         "shown", "project"}) +
                                kShutdown);
        QCOMPARE(run.seen.value("maximized"), QString("yes"));
        QCOMPARE(run.seen.value("statusbar"), QString("yes"));
        QCOMPARE(run.seen.value("icon"), QString("yes"));
        QCOMPARE(run.seen.value("splash-image"), QString("yes"));
        QCOMPARE(run.seen.value("splash-event-loop"), QString("yes"));
        QCOMPARE(run.seen.value("application-name"), QString("Tolvex"));
        // "[*]" is Qt's place for the mark of a changed document. It is still present in the title
        // text as the window returns it.
        QCOMPARE(run.seen.value("title"), "Tolvex[*]--" + path);
        // The project's menus; Edit and Ladder Diagram follow the first window activation.
        const QStringList menus = run.seen.value("menus").split(QLatin1Char(','));
        QCOMPARE(menus.mid(0, 1), QStringList{"File(&F)"});
        QVERIFY(menus.contains("View(&V)") && menus.contains("Debug(&D)") &&
                menus.contains("PLC(&P)") && menus.contains("Tool(&T)") &&
                menus.contains("Setting(&S)") && menus.contains("Help(&H)"));
        QVERIFY(!menus.contains("SFC"));
        QCOMPARE(run.seen.value("cwd"), QFileInfo(TOLVEX_STARTUP_PROBE).absolutePath());
        QCOMPARE(run.seen.value("project"), path);
        QCOMPARE(run.seen.value("model"), QString("RZ30"));
        QCOMPARE(run.seen.value("save-enabled"), QString("no"));
        QCOMPARE(run.seen.value("closed"), QString("yes"));
        QCOMPARE(run.seen.value("filepath.ini"), QString("yes"));
        // These values come in pairs: the object is there at the start or at exit, and is gone
        // afterwards. Together they show that shutdown really released it.
        QCOMPARE(run.seen.value("window-at-exit"), QString("yes"));
        QCOMPARE(run.seen.value("window-after"), QString("no"));
        QCOMPARE(run.seen.value("plc-after"), QString("no"));
        QCOMPARE(run.seen.value("plc-at-start"), QString("yes"));
        QCOMPARE(run.seen.value("facade-at-start"), QString("yes"));
        QCOMPARE(run.seen.value("facade-after"), QString("no"));
        QCOMPARE(run.seen.value("project-after"), QString("no"));
        QCOMPARE(run.seen.value("app-after"), QString("no"));

        QCOMPARE(shelltest::memberData(path, shelltest::kCarriedName), before);
        QVERIFY(shelltest::memberData(path, "Fixture.tvm")
                    .startsWith(QByteArray("\xAC\xA1\x23\x85", 4)));
        // The session remembers the project.
        QFile ini(m_home->path("filepath.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains(path.toUtf8()));
    }

    void withoutProject_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("told"); // what the user was told, title: text/reason
        QTest::addColumn<QString>("language");
        // The steps common to all rows. A row with a file argument adds "no project" before the
        // shutdown steps; the row without one goes straight on to them.
        const QStringList front{"log", "application", "init", "mainwindow", "splash", "shown"};
        // "%1" stands twice, and one arg() call fills both places with the same path.
        const QString cannotRead = QStringLiteral(
            "Warning: The project %1 could not be opened./The project file %1 cannot be read.");
        QTest::newRow("no argument")
            << QStringList() << front + kShutdown << QString() << QString();
        // The message names the first argument, and one question is expected, so "extra" must not
        // lead to a second attempt.
        QTest::newRow("missing file")
            << QStringList{"/nowhere/Missing.tvp", "extra"}
            << front + QStringList{"no project"} + kShutdown
            << cannotRead.arg(QStringLiteral("/nowhere/Missing.tvp")) << QString();
        // Said in Chinese throughout, the reason too.
        QTest::newRow("missing file, Chinese")
            << QStringList{"/nowhere/Missing.tvp"} << front + QStringList{"no project"} + kShutdown
            << QString::fromUtf8("警告: 无法打开工程 %1。/无法读取工程文件 %1。")
                   .arg(QStringLiteral("/nowhere/Missing.tvp"))
            << QStringLiteral("Chinese");
        // A backslash is a character of a file name here, kept as given.
        QTest::newRow("backslashes")
            << QStringList{"C:\\nowhere\\Missing.tvp"}
            << front + QStringList{"no project"} + kShutdown
            << cannotRead.arg(QStringLiteral("C:\\nowhere\\Missing.tvp")) << QString();
        // The temporary home does not exist yet when the rows are built, so "<damaged>" stands for
        // the path. The test replaces it in the arguments and uses it to choose the looser check
        // of the message.
        QTest::newRow("not a project")
            << QStringList{"<damaged>"} << front + QStringList{"no project"} + kShutdown
            << QStringLiteral("<damaged>") << QString();
    }
    void withoutProject()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, steps);
        QFETCH(QString, told);
        QFETCH(QString, language);
        const QString damaged = m_home->path("projects/Damaged.tvp");
        // value(0) gives an empty string for the row without arguments, where an index would be
        // out of range.
        if (args.value(0) == QLatin1String("<damaged>")) {
            QVERIFY(shelltest::putFile(damaged, QByteArray("no container here\n", 18)));
            args[0] = damaged;
        }
        const ProbeRun run = runProbe(args, QString(), language);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.steps, steps);
        QCOMPARE(run.seen.value("title"), QString("Tolvex[*]"));
        QCOMPARE(run.seen.value("maximized"), QString("yes"));
        QVERIFY(!run.seen.contains("project"));
        // A file named and not opened is said, with the reason, as File > Open says it.
        if (told == QLatin1String("<damaged>")) {
            const QString shown = run.seen.value("told");
            const QString head = "Warning: The project " + damaged + " could not be opened./";
            // The wording of the reason is left open, but there has to be one: the message must be
            // longer than its head.
            QVERIFY2(shown.startsWith(head) && shown.size() > head.size(), qPrintable(shown));
        } else {
            QCOMPARE(run.seen.value("told"), told);
        }
        // An empty expected message also means that the user was asked nothing; otherwise exactly
        // one message is allowed.
        QCOMPARE(run.seen.value("asked"), told.isEmpty() ? QString("0") : QString("1"));
        QVERIFY(QFile::exists(m_home->path("filepath.ini")));
        QVERIFY(QFile::exists(m_home->path("language.ini")));
        // The optional properties file is not there, and that is no fault.
        QVERIFY(!QFile::exists(m_home->path("data/xml/GLOBAL_Pro.xml")));
        QVERIFY2(!run.output.contains("GLOBAL_Pro.xml"), qPrintable(run.output));
    }

    // The process's work folder outlives everything that may write into it and is
    // gone when the program has ended.
    void workFolderRemovedAtShutdown()
    {
        // The probe reports the folder at three moments: written to, still there before the
        // removal, and gone after it. The parent then looks for itself once the process has ended.
        const ProbeRun run = runProbe({});
        QCOMPARE(run.exitCode, 0);
        const QString work = run.seen.value("workfolder");
        QVERIFY(work.endsWith('/'));
        QCOMPARE(run.seen.value("workfolder-written"), QString("yes"));
        QCOMPARE(run.seen.value("workfolder-before-removal"), QString("yes"));
        QCOMPARE(run.seen.value("workfolder-after"), QString("no"));
        QVERIFY(!QFileInfo::exists(work));
    }

    void passwordAskedAtStart()
    {
        const QString path = m_home->path("projects/Locked.tvp");
        QVERIFY(shelltest::makeProject(path, "secret"));
        // The password reaches the probe through its environment, so the prompt can be answered
        // without a user. It must come up once, and the project must then open.
        const ProbeRun run = runProbe({path}, "secret");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.seen.value("asked"), QString("1"));
        QCOMPARE(run.seen.value("project"), path);
        QVERIFY(run.steps.contains("project"));
    }

private:
    std::unique_ptr<tvtest::TempHome> m_home;
};

TV_TEST_CLASS(TestStartup)
#include "tst_startup.moc"
