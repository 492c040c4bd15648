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
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

class StandInHost : public DebugHost
{
public:
    int kind = 0;
    QStringList lines;
    OutputDock *dock = nullptr;
    int currentWndType() const override { return kind; }
    int activeProgramCodeMode() const override { return -1; }
    QString projectName() const override { return QStringLiteral("Cell"); }
    bool checkProject() override { return true; }
    void allProgramStl(QStringList &out) override { out = lines; }
    OutputDock *outputDock() const override { return dock; }
    bool testConnection() override { return false; }
    bool linkBusy() const override { return false; }
};

// A library file: magic, a text, an integer, the line count and the lines.
bool writeLibrary(const QString &path, const QStringList &lines, quint32 magic = 0xACA12385u,
                  qint32 count = -1)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&f);
    out << magic << QStringLiteral("lib") << qint32(0) << qint32(count < 0 ? lines.size() : count);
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
        const QString lib = getProgramLibraryPath();
        QVERIFY(writeLibrary(lib + "/Motor.plb",
                             {"// motor start", "LIB_Inner", "", "LD\tM0", "OUT\tM1"}));
        QVERIFY(writeLibrary(lib + "/Foreign.plb", {"LD\tM0"}, 0x0ACA1785u));
        QVERIFY(writeLibrary(lib + "/Huge.plb", {"LD\tM0"}, 0xACA12385u, 2000000000));
        QVERIFY(writeLibrary(lib + "/Short.plb", {"LD\tM0", "OUT\tM1"}, 0xACA12385u, 5));
        QVERIFY(QDir(lib).mkpath("../outside"));
        QVERIFY(writeLibrary(lib + "/../outside/Escape.plb", {"LD\tM9"}));
    }
    void cleanup()
    {
        delete m_dock;
        m_home.reset();
    }

    void programList_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("stops after END") << QStringList{"LD\tX0", "OUT\tY0", "END", "LD\tX1"}
                                         << true << QStringList{"LD\tX0", "OUT\tY0", "END"};
        QTest::newRow("empty fields kept")
            << QStringList{"MOV\tK1\t\tD0", "END"} << true << QStringList{"MOV\tK1\t\tD0", "END"};
        QTest::newRow("library expanded") << QStringList{"LD\tX0", "LIB_Motor", "END"} << true
                                          << QStringList{"LD\tX0", "LD\tM0", "OUT\tM1", "END"};
        QTest::newRow("name simplified") << QStringList{"LIB_  Motor ", "END"} << true
                                         << QStringList{"LD\tM0", "OUT\tM1", "END"};
        QTest::newRow("missing library")
            << QStringList{"LIB_None", "END"} << false << QStringList{};
        QTest::newRow("foreign magic")
            << QStringList{"LIB_Foreign", "END"} << false << QStringList{};
        QTest::newRow("count beyond the bound")
            << QStringList{"LIB_Huge", "END"} << false << QStringList{};
        QTest::newRow("fewer lines than counted")
            << QStringList{"LIB_Short", "END"} << false << QStringList{};
        QTest::newRow("leaves the folder")
            << QStringList{"LIB_../outside/Escape", "END"} << false << QStringList{};
        QTest::newRow("absolute path")
            << QStringList{"LIB_" + getProgramLibraryPath() + "/Motor", "END"} << false
            << QStringList{};
        QTest::newRow("overlong name")
            << QStringList{"LIB_" + QString(200, QLatin1Char('M')), "END"} << false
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
            << 0 << QStringList{"LIB_None", "END"} << QString("Simulating failed .");
    }
    void simulationRefused()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, program);
        QFETCH(QString, last);
        m_host.kind = kind;
        m_host.lines = program;
        QSignalSpy simulator(&m_debug, &ActionDebug::simulatorOnline);
        m_debug.simulatingAction->setChecked(true);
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
        QPointer<QMenu> placed = menu->menu();
        QPointer<MenuEdit> builder = menu;
        delete window;
        QVERIFY(!placed && !builder);

        MenuEdit free(&actions);
        QVERIFY(free.menu() && !free.menu()->parent());
    }

private:
    std::unique_ptr<tvtest::TempHome> m_home;
    QMainWindow m_window;
    OutputDock *m_dock = nullptr;
    StandInHost m_host;
    ActionDebug m_debug;
};

TV_TEST_CLASS(TestSimulationList)
#include "tst_simulationlist.moc"
