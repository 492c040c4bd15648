// The application settings: "language.ini", the properties file and "filepath.ini".
#include "appsettings.h"
#include "appshell.h"
#include "datacenterinterface.h"
#include "lastsessionsettings.h"
#include "project.h"
#include "temphome.h"
#include "testregistry.h"
#include "theapp.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>

namespace {

// A file that cannot be opened gives the text "<missing>", so a comparison tells an absent file
// from an empty one and prints a readable difference.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, because a fresh home lacks ones such as data/xml. The QVERIFY
// returns only from this helper: the test is marked failed but its body runs on. The data is on
// disk once the local QFile is destroyed.
void writeAll(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Stands in for the shell that AppSettings calls while it loads the program display. It notes the
// cell width it was given and hands the values straight back to saveProgramInfo, so a load in the
// tests ends with the effective values written to language.ini.
class FakeShell : public AppShell
{
public:
    bool shown = false;
    QList<int> widths;
    // Not owned, and used unchecked in applyProgramDisplay, so a test sets it before the first
    // loadProgramInfo.
    AppSettings *settings = nullptr;
    bool isProjectShown() const override { return shown; }
    void applyProgramDisplay(int &w, int &h, QString &rf, int &rs, QString &nf, int &ns) override
    {
        widths << w;
        // The font sizes arrive as numbers but saveProgramInfo takes them as text, hence the
        // conversions.
        settings->saveProgramInfo(w, h, rf, QString::number(rs), nf, QString::number(ns));
    }
};

} // namespace

// Tests the settings against real files. Each slot creates its TempHome before the AppSettings
// object, so the settings find their files in the temporary folder, and the folder outlives the
// settings since locals are destroyed in reverse order. Files a test prepares are written before
// construct, init, load or loadProperties, the calls that read them.
class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this after each test function and each data row, also after a failed one.
    // Language and project instance are process-wide, so a test that ends in Chinese or with a
    // project would otherwise change the next one.
    void cleanup()
    {
        theApp::setLanguage(0); // the tests run in English
        project::destroyInstance();
    }

    // With no language.ini present, construct writes one with the defaults and takes its own
    // values from them. The comparison is byte for byte, so the order of groups and keys and the
    // blank lines count as much as the values.
    void firstStartWritesDefaultLanguageIni()
    {
        tvtest::TempHome home;
        AppSettings s;
        s.construct();
        QCOMPARE(readAll(home.path("language.ini")),
                 QByteArray("[Languages]\nlanguages=Chinese\n\n[NormalFont]\nfontSize=13\n"
                            "fontStyle=Microsoft YaHei\n\n[ProgramInfo]\ncellWidth=100\n"
                            "cellHeight=60\nregFontStyle=Microsoft YaHei\nregFontSize=13\n"
                            "noteFontStyle=Microsoft YaHei\nnoteFontSize=13\n\n"
                            "[Server Address]\naddress=127.0.0.1:8080\n"));
        // The written default "Chinese" is language 1, and construct passes it on to theApp as
        // well as keeping it in the settings.
        QCOMPARE(s.language(), 1);
        QCOMPARE(theApp::language(), 1);
        QCOMPARE(s.serverAddress(), QString("127.0.0.1:8080"));
        QString size, style;
        // Both results come back as text, size first and style second; programFonts below takes
        // the style first and the size as a number.
        s.normalFont(size, style);
        QCOMPARE(size, QString("13"));
        QCOMPARE(style, QString("Microsoft YaHei"));
    }

    // Only the exact spelling "Chinese" selects language 1. Another case, another word or an empty
    // value falls to 0, English.
    void languageValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("language");
        QTest::newRow("Chinese") << QByteArray("Chinese") << 1;
        QTest::newRow("lower case") << QByteArray("chinese") << 0;
        QTest::newRow("English") << QByteArray("English") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
    }
    void languageValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, language);
        tvtest::TempHome home;
        // Only three groups are given and the font size is left empty, to show that fall-backs
        // apply key by key: the size becomes 13 while the style "Sans" from the same group is
        // kept.
        writeAll(home.path("language.ini"), "[Languages]\nlanguages=" + value +
                                                "\n[NormalFont]\nfontSize=\nfontStyle=Sans\n"
                                                "[Server Address]\naddress=example:1\n");
        AppSettings s;
        s.construct();
        QCOMPARE(s.language(), language);
        QString size, style;
        s.normalFont(size, style);
        QCOMPARE(size, QString("13")); // empty value ignored
        QCOMPARE(style, QString("Sans"));
        QCOMPARE(s.serverAddress(), QString("example:1"));
        // construct also writes the language back in its standard spelling: a file that said
        // "chinese" or nothing holds "English" afterwards. The value is read through a separate
        // QSettings, so it is the file that is checked and not the object's memory.
        QCOMPARE(QSettings(home.path("language.ini"), QSettings::IniFormat)
                     .value("Languages/languages")
                     .toString(),
                 language ? QString("Chinese") : QString("English"));
    }

    // Program display settings live in two groups, ProgramInfoRZ50 for the RZ50 project and
    // ProgramInfo for the RZ10 one. The test loads for one model, then the other, then saves with
    // no project shown, and checks which group each step touches.
    void programInfoGroups()
    {
        tvtest::TempHome home;
        // The file holds a height and an empty register font size only. The 70 checked later must
        // therefore come from the file, while width 100 and size 13 are fall-backs.
        writeAll(home.path("language.ini"), "[Languages]\nlanguages=English\n"
                                            "[ProgramInfo]\ncellHeight=70\nregFontSize=\n");
        AppSettings s;
        s.construct();
        FakeShell shell;
        shell.settings = &s;
        s.setShell(&shell);

        // An RZ50 project without its group: the fall-backs, written back.
        project::createInstance();
        project::instance()->setPLCModel("RZ50", "60");
        // Set before the load: with a project shown, the save that FakeShell triggers goes only to
        // the group of that project's model.
        shell.shown = true;
        s.loadProgramInfo();
        int w = 0, h = 0;
        s.cellSize(w, h);
        // 200 is the width fall-back of the RZ50 group; ProgramInfo falls back to 100. The
        // different numbers show which group was used.
        QCOMPARE(w, 200);
        QString rs, rz, ns, nz;
        s.programDisplaySettings(w, h, rs, rz, ns, nz);
        QCOMPARE(rs, QString("MS Sans Serif"));
        QSettings ini(home.path("language.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("ProgramInfoRZ50/cellWidth").toInt(), 200);
        // The file had no cellWidth in ProgramInfo, so its absence now proves that the RZ50 load
        // did not write there.
        QVERIFY(!ini.contains("ProgramInfo/cellWidth"));

        // Another model: keys missing from its group take that group's fall-backs, not
        // what the RZ50 project left (its width 200 and font).
        project::instance()->setPLCModel("RZ10", "");
        s.loadProgramInfo();
        s.cellSize(w, h);
        QCOMPARE(w, 100);
        QCOMPARE(h, 70);
        QString reg, note;
        int regSize = 0, noteSize = 0;
        s.programFonts(reg, regSize, note, noteSize);
        QCOMPARE(reg, QString("Microsoft YaHei"));
        QCOMPARE(regSize, 13);
        // A missing noteFontSize falls back to 10, although a first start writes 13 into a new
        // file. The two defaults are separate values.
        QCOMPARE(noteSize, 10);
        // One entry for each loadProgramInfo, in order: the shell is told the new display exactly
        // once per load.
        QCOMPARE(shell.widths, QList<int>({200, 100}));
        // This QSettings was opened before the later writes; sync makes it take in what has
        // changed in the file since.
        ini.sync();
        QCOMPARE(ini.value("ProgramInfo/cellWidth").toInt(), 100);

        // No project shown: both groups are written.
        shell.shown = false;
        s.saveProgramInfo(120, 50, "A", "11", "B", "9");
        ini.sync();
        QCOMPARE(ini.value("ProgramInfo/cellWidth").toInt(), 120);
        QCOMPARE(ini.value("ProgramInfoRZ50/noteFontSize").toString(), QString("9"));
        // The shell is declared after the settings and so is destroyed first. Detaching it keeps
        // the settings from holding a pointer to a dead object.
        s.setShell(nullptr);
    }

    // Each item becomes an environment variable named section key, dot, item key, as in
    // "ui.test.visible", but only for sections the program knows. PATH, LD_PRELOAD and an item
    // outside a section must leave the environment as it was.
    void propertiesBecomeKnownSettingsOnly()
    {
        tvtest::TempHome home;
        // The closing root tag lacks its ">", so the parser meets the error only after it has read
        // the sections.
        writeAll(home.path("data/xml/GLOBAL_Pro.xml"),
                 "<root><it key=\"stray\" val=\"1\"/>"
                 "<sect key=\"ui.test\"><it key=\"visible\" val=\"1\"/><it key=\"empty\"/></sect>"
                 "<sect key=\"PATH\"><it key=\"x\" val=\"/evil\"/></sect>"
                 "<sect key=\"LD_PRELOAD\"><it key=\"\" val=\"evil.so\"/></sect>"
                 "<sect key=\"plc.communication\"><it key=\"interval\" val=\"5\"/></root");
        // Cleared first, so that a value inherited from the calling environment cannot satisfy the
        // check below.
        qunsetenv("ui.test.visible");
        AppSettings s;
        // Has to come before the load. QTest also fails the test if the announced message never
        // appears, so this checks that the error is reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^XML error:"));
        s.loadProperties();
        QCOMPARE(qgetenv("ui.test.visible"), QByteArray("1"));
        // An item without a val attribute still sets its variable, to an empty value. qgetenv
        // returns an empty array for both cases, so presence is asked for directly.
        QVERIFY(qEnvironmentVariableIsSet("ui.test.empty"));
        QVERIFY(!qEnvironmentVariableIsSet("PATH.x"));
        QVERIFY(!qEnvironmentVariableIsSet("LD_PRELOAD."));
        QVERIFY(!qEnvironmentVariableIsSet(".stray"));
        // Read before the malformed end: installed.
        QCOMPARE(qgetenv("plc.communication.interval"), QByteArray("5"));
        // The environment belongs to the whole process, so the variables are taken out again for
        // the tests that follow.
        qunsetenv("ui.test.visible");
        qunsetenv("ui.test.empty");
        qunsetenv("plc.communication.interval");
    }

    // The properties file is optional: its absence is the normal start and warns of
    // nothing; a file that is there but cannot be read is still reported.
    void propertiesFileAbsentOrUnreadable()
    {
        tvtest::TempHome home;
        const QString path = home.path("data/xml/GLOBAL_Pro.xml");
        std::ostringstream logged;
        // The process-wide logger is replaced by one that writes into a local string stream, and
        // kept here to be put back.
        auto previous = spdlog::default_logger();
        auto capture = std::make_shared<spdlog::logger>(
            "capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(logged));
        // Level and message only, without a time, so the captured line can be compared with fixed
        // text.
        capture->set_pattern("%l %v");
        capture->set_level(spdlog::level::info);
        spdlog::set_default_logger(capture);
        AppSettings s;
        s.loadProperties();
        // Copied before the second load, which writes to the same stream; otherwise the two cases
        // could not be told apart.
        const std::string absent = logged.str();
        QVERIFY(QDir().mkpath(path)); // a folder in the file's place cannot be read
        s.loadProperties();
        // Put back before the comparisons below, because a failed one leaves the function and
        // destroys the stream the capturing logger writes to.
        spdlog::set_default_logger(previous);
        QCOMPARE(QString::fromStdString(absent), QString());
        QVERIFY(QString::fromStdString(logged.str())
                    .startsWith("warning exception: Unable to open file: " + path));
    }

    // Follows the list of recent files through its rules: newest first, no duplicates, at most
    // five entries, names compared with case. It then checks that another object reading the file,
    // and a second start, see the same state.
    void lastSessionFile()
    {
        tvtest::TempHome home;
        AppSettings s;
        s.init();
        LastSessionSettings *last = s.lastSessionSettings();
        QCOMPARE(readAll(home.path("filepath.ini")), QByteArray("[MostRecentUsedFiles]\n"));
        QVERIFY(last->recentFiles().isEmpty());
        for (const char *p : {"/p/1.tvp", "/p/2.tvp", "/p/3.tvp"})
            last->addRecentFile(p);
        last->addRecentFile("/p/1.tvp"); // third moves to the front
        // The three adds gave 3, 2, 1. Adding 1 again takes it from the end and puts it in front,
        // so the list stays at three.
        QCOMPARE(last->recentFiles(), QStringList({"/p/1.tvp", "/p/3.tvp", "/p/2.tvp"}));
        for (const char *p : {"/p/4.tvp", "/p/5.tvp", "/p/6.tvp"})
            last->addRecentFile(p);
        // Adding 4, 5 and 6 to 1, 3, 2 would make six entries; the oldest, 2, falls off.
        QCOMPARE(last->recentFiles(),
                 QStringList({"/p/6.tvp", "/p/5.tvp", "/p/4.tvp", "/p/1.tvp", "/p/3.tvp"}));
        last->addRecentFile("/P/6.tvp"); // another entry: case counts
        // The new entry pushes out /p/3.tvp, so the count stays 5. Removing it again leaves 6, 5,
        // 4, 1, which is why four entries are expected from here on.
        QCOMPARE(last->recentFiles().size(), 5);
        last->removeRecentFile("/P/6.tvp");
        // The removal is in the file at once, before any other change writes it.
        {
            LastSessionSettings unclean;
            unclean.setFilePath(home.path("filepath.ini"));
            unclean.load();
            QCOMPARE(unclean.recentFiles(), last->recentFiles());
        }
        last->setLastProject("RZ50", 2);
        last->setConnection("Ethernet", "192.168.1.10", "COM1_9600_8_N_1");
        // Each change is in the file already: a program killed now loses none of them.
        {
            LastSessionSettings unclean;
            unclean.setFilePath(home.path("filepath.ini"));
            unclean.load();
            QCOMPARE(unclean.recentFiles(), last->recentFiles());
            QString plc, type, ip, port;
            int mode = 0;
            unclean.lastProject(plc, mode);
            QCOMPARE(plc, QString("RZ50"));
            QCOMPARE(mode, 2);
            unclean.connection(type, ip, port);
            QCOMPARE(type, QString("Ethernet"));
            QCOMPARE(ip, QString("192.168.1.10"));
        }
        s.exit();

        const QString text = QString::fromUtf8(readAll(home.path("filepath.ini")));
        QVERIFY(text.startsWith("[MostRecentUsedFiles]"));
        QVERIFY(text.contains("size=4"));
        QVERIFY(text.contains("connectType=Ethernet"));

        // A second settings object plays the next program start and has only the file to go by.
        AppSettings again;
        again.init();
        LastSessionSettings *l = again.lastSessionSettings();
        QCOMPARE(l->recentFiles(), QStringList({"/p/6.tvp", "/p/5.tvp", "/p/4.tvp", "/p/1.tvp"}));
        QString plc, type, ip, port;
        int mode = 0;
        l->lastProject(plc, mode);
        QCOMPARE(plc, QString("RZ50"));
        QCOMPARE(mode, 2);
        l->connection(type, ip, port);
        QCOMPARE(ip, QString("192.168.1.10"));
        QCOMPARE(port, QString("COM1_9600_8_N_1"));
        compiled::DataCenterInterface::onDBEvent(compiled::InitAPP, {});
    }

    // The stored size claims two billion entries while two exist. Loading must stop at the five
    // the list can hold instead of following the number in the file.
    void oversizedRecentListIsBounded()
    {
        tvtest::TempHome home;
        writeAll(home.path("filepath.ini"),
                 "[MostRecentUsedFiles]\n1\\name=a\n2\\name=b\nsize=2000000000\n");
        LastSessionSettings l;
        l.setFilePath(home.path("filepath.ini"));
        l.load();
        QCOMPARE(l.recentFiles().size(), 5);
        QCOMPARE(l.recentFiles().at(0), QString("a"));
    }
};
// The .moc include below is needed because a class with Q_OBJECT is declared in a .cpp file, where
// its meta-object code has no other place to be compiled.
TV_TEST_CLASS(TestAppSettings)

#include "tst_appsettings.moc"
