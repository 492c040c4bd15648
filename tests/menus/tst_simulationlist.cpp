// The instruction list the simulator gets: program lines up to END with symbols
// replaced, program-library calls expanded from ProgLib, library names that stay
// inside the library folder, and damaged library files refused. Also the builders'
// ownership of their menus.
#include "actiondebug.h"
#include "actionedit.h"
#include "menuedit.h"
#include "outputdock.h"
#include "testregistry.h"
#include "temphome.h"

#include "globalstate.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Answers ActionDebug's questions from plain fields, so a test picks window kind, program lines
// and dock without a main window. checkProject() passes here, so a refusal in these tests never
// comes from the program check.
class StandInHost : public DebugHost
{
public:
    // The program list tests run with 0; simulationRefused() sets 1 as a kind from which no
    // simulation starts.
    int kind = 0;
    QStringList lines;
    // Not owned: init() points it at a new dock before each test row.
    OutputDock *dock = nullptr;
    int currentWndType() const override { return kind; }
    int activeProgramCodeMode() const override { return -1; }
    QString projectName() const override { return QStringLiteral("Cell"); }
    bool checkProject() override { return true; }
    // Replaces what out held, so the builder starts from exactly the lines a test has set.
    void allProgramStl(QStringList &out) override { out = lines; }
    OutputDock *outputDock() const override { return dock; }
    bool testConnection() override { return false; }
    bool linkBusy() const override { return false; }
};

// The symbol table of the programs above.
class Symbols : public GlobalStateProvider
{
public:
    // An unknown name gives a null string. The lookup takes the whole name, so "startX" finds
    // nothing although "start" is in the table.
    QString symbolToAddress(const QString &text) const override
    {
        static const QMap<QString, QString> table{{"start", "X0"}, {"lamp", "Y0"}, {"count", "D0"}};
        return table.value(text);
    }
};

// A library file: magic, the library's name, an integer, the line count and the lines.
bool writeLibrary(const QString &path, const QStringList &lines, quint32 magic = 0xACA12385u,
                  qint32 count = -1)
{
    QFile f(path);
    // QFile creates no folders, so a missing library folder ends here with false and fails the
    // caller's QVERIFY.
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&f);
    // The name in the header follows from the file name, so the two agree in each library written
    // here. A negative count stands for the real number of lines; any other goes out as given, so
    // a header can promise 5 lines with 2 behind it.
    out << magic << QFileInfo(path).completeBaseName() << qint32(0)
        << qint32(count < 0 ? lines.size() : count);
    // Written one string at a time: streaming the whole QStringList would put a second count in
    // front of the lines.
    for (const QString &line : lines)
        out << line;
    return true;
}

} // namespace

class TestSimulationList : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<tvtest::TempHome>();
        m_dock = new OutputDock(&m_window);
        m_host.dock = m_dock;
        m_host.kind = 0;
        m_debug.setHost(&m_host);
        m_before = setGlobalStateProvider(&m_symbols);
        // Asked for after the temporary home is in place, since the libraries are written to the
        // folder returned here.
        const QString lib = getProgramLibraryPath();
        // Of these five lines the comment, the bare library name and the empty line must not reach
        // the simulator; "library expanded" expects just LD M0 and OUT M1.
        QVERIFY(writeLibrary(lib + "/LIB_Motor.plb",
                             {"// motor start", "LIB_Inner", "", "LD M0", "OUT M1"}));
        // The line is the same as in a good library, so the magic alone is the reason for the
        // refusal.
        QVERIFY(writeLibrary(lib + "/LIB_Foreign.plb", {"LD M0"}, 0x0ACA1785u));
        QVERIFY(writeLibrary(lib + "/LIB_Huge.plb", {"LD M0"}, 0xACA12385u, 2000000000));
        QVERIFY(writeLibrary(lib + "/LIB_Short.plb", {"LD M0", "OUT M1"}, 0xACA12385u, 5));
        QVERIFY(QDir(lib).mkpath("../outside"));
        // A well-formed library one folder aside: when the call to it fails, the path is the cause
        // and not the content.
        QVERIFY(writeLibrary(lib + "/../outside/LIB_Escape.plb", {"LD M9"}));
    }
    void cleanup()
    {
        setGlobalStateProvider(m_before);
        // m_window lives as long as the test object; without this delete its docks would pile up
        // from row to row.
        delete m_dock;
        m_home.reset();
    }

    void programList_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<bool>("ok");
        // Stays empty in the rows that fail, where programList() checks the message instead.
        QTest::addColumn<QStringList>("expected");
        // Lines as the program check writes them: fields separated by blanks.
        QTest::newRow("stops after END") << QStringList{"LD X0", "OUT Y0", "END", "LD X1"} << true
                                         << QStringList{"LD X0", "OUT Y0", "END"};
        QTest::newRow("empty fields kept")
            << QStringList{"MOV K1  D0", "END"} << true << QStringList{"MOV K1  D0", "END"};
        QTest::newRow("symbols replaced")
            << QStringList{"LD start", "OUT lamp", "MOV K1 count", "END"} << true
            << QStringList{"LD X0", "OUT Y0", "MOV K1 D0", "END"};
        // "start" is in the symbol table, but as the first field it is the mnemonic and is not
        // looked up.
        QTest::newRow("mnemonic and unknown names kept")
            << QStringList{"start", "LD startX", "OUT Y1", "END"} << true
            << QStringList{"start", "LD startX", "OUT Y1", "END"};
        // The quoted part keeps both symbol names and its double blank, while the same name behind
        // it becomes X0.
        QTest::newRow("quoted text one operand")
            << QStringList{"PRINT \"start  lamp\" start", "END"} << true
            << QStringList{"PRINT \"start  lamp\" X0", "END"};
        QTest::newRow("library expanded") << QStringList{"LD X0", "LIB LIB_Motor", "END"} << true
                                          << QStringList{"LD X0", "LD M0", "OUT M1", "END"};
        QTest::newRow("name simplified") << QStringList{"LIB \t LIB_Motor ", "END"} << true
                                         << QStringList{"LD M0", "OUT M1", "END"};
        QTest::newRow("missing library")
            << QStringList{"LIB LIB_None", "END"} << false << QStringList{};
        QTest::newRow("foreign magic")
            << QStringList{"LIB LIB_Foreign", "END"} << false << QStringList{};
        QTest::newRow("count beyond the bound")
            << QStringList{"LIB LIB_Huge", "END"} << false << QStringList{};
        QTest::newRow("fewer lines than counted")
            << QStringList{"LIB LIB_Short", "END"} << false << QStringList{};
        QTest::newRow("leaves the folder")
            << QStringList{"LIB ../outside/LIB_Escape", "END"} << false << QStringList{};
        // The library that loads by its bare name is refused by its full path, though the file
        // exists.
        QTest::newRow("absolute path")
            << QStringList{"LIB " + getProgramLibraryPath() + "/LIB_Motor", "END"} << false
            << QStringList{};
        QTest::newRow("overlong name")
            << QStringList{"LIB LIB_" + QString(200, QLatin1Char('M')), "END"} << false
            << QStringList{};
    }
    void programList()
    {
        QFETCH(QStringList, program);
        QFETCH(bool, ok);
        QFETCH(QStringList, expected);
        m_host.lines = program;
        QStringList stl;
        QCOMPARE(m_debug.readProgramSTL(stl), ok);
        if (ok) {
            QCOMPARE(stl, expected);
            return;
        }
        // In the failing rows the library call is the first line, and the message quotes that line
        // whole.
        const QString call = program.first();
        QCOMPARE(m_dock->messages().last(), QString("LIB file ## %1 ## load failed .").arg(call));
    }

    // A refused simulation leaves no trace: no "on", no "off", the check mark cleared.
    void simulationRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QString>("last");
        QTest::newRow("symbol table") << 1 << QStringList{"END"} << QString();
        QTest::newRow("library missing")
            << 0 << QStringList{"LIB LIB_None", "END"} << QString("Simulating failed .");
    }
    void simulationRefused()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, program);
        QFETCH(QString, last);
        m_host.kind = kind;
        m_host.lines = program;
        // Listens before the action is checked, so that a short "on" followed by "off" would be
        // counted too.
        QSignalSpy simulator(&m_debug, &ActionDebug::simulatorOnline);
        m_debug.simulatingAction->setChecked(true);
        // Asked without waiting: the refusal has to be complete when setChecked() returns.
        QVERIFY(!m_debug.simulatingAction->isChecked());
        QVERIFY(simulator.isEmpty());
        if (!last.isEmpty())
            QCOMPARE(m_dock->messages().last(), last);
    }

    // A menu placed in a main window's bar belongs to the bar; its builder must not
    // delete it a second time when the window goes.
    void menuOwnership()
    {
        ActionEdit actions;
        auto *window = new QMainWindow;
        auto *menu = new MenuEdit(&actions, window);
        // QPointer turns null when its object is deleted, which makes the destruction visible
        // after the window is gone.
        QPointer<QMenu> placed = menu->menu();
        QPointer<MenuEdit> builder = menu;
        delete window;
        QVERIFY(!placed && !builder);

        // Built without a window the menu has no parent to delete it. The builder is declared
        // after the actions it uses and so is destroyed before them.
        MenuEdit free(&actions);
        QVERIFY(free.menu() && !free.menu()->parent());
    }

private:
    std::unique_ptr<tvtest::TempHome> m_home;
    QMainWindow m_window;
    OutputDock *m_dock = nullptr;
    StandInHost m_host;
    Symbols m_symbols;
    GlobalStateProvider *m_before = nullptr;
    // Declared last and so destroyed first, while the host it was given still exists. One object
    // serves all rows.
    ActionDebug m_debug;
};

TV_TEST_CLASS(TestSimulationList)
#include "tst_simulationlist.moc"
