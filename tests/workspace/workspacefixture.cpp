/*
 * Sets the scene for the workspace tests: windows with scripted behaviour, projects written to
 * disk, and a recorder of monitoring calls. registerTestWindows gives MiddleWin the factories; the
 * windows made by them look up their data by name in the shared scripts() table, and many of their
 * methods leave a line in callLog(). writeProject saves a project through a temporary host and
 * closes it, and openProject then loads such a file into a MainWindow. unregisterTestWindows drops
 * the factories and empties both shared tables, so scripts and log lines do not carry over to the
 * next test.
 */
#include "workspacefixture.h"

#include "mainwindow.h"
#include "middlewin.h"

#include "datacenterinterface.h"
#include "project.h"
#include "projecthost.h"
#include "scramble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace wstest {

// The key is the window name alone, so two windows of different kinds with the same name share one
// script. Reading with value() leaves the table as it is, while operator[] adds a default entry
// for an unknown name.
QHash<QString, WndScript> &scripts()
{
    static QHash<QString, WndScript> s;
    return s;
}

// One list for all windows, so a test can check the order of calls across them. An entry looks
// like "MAIN:gotoPos(3,4)".
QStringList &callLog()
{
    static QStringList log;
    return log;
}

TestWnd::TestWnd(WND_TYPE kind, const QString &name)
    : MdiWindowBase(name, nullptr)
    , m_kind(kind)
{
    setWidget(new QWidget);
}

void TestWnd::log(const QString &call) const
{
    callLog() << getWndName() + QLatin1Char(':') + call;
}

// The suffix is the same whatever the window's kind. Success means the file opened and all five
// bytes of "saved" were accepted; a folder that does not exist gives false.
bool TestWnd::saveWnd(const QString &dir)
{
    QFile f(dir + QLatin1Char('/') + getWndName() + QStringLiteral(".pgm"));
    return f.open(QIODevice::WriteOnly) && f.write("saved") == 5;
}

// Appends one entry per scripted number and keeps what the list already holds: monitored {5, 7}
// adds D5 and D7, each with a count of 1.
void TestWnd::getMonitorList(QList<VARIABLE> &list)
{
    for (int d : scripts().value(getWndName()).monitored) {
        VARIABLE v;
        v.name = QStringLiteral("D");
        v.number = d;
        v.count = 1;
        list << v;
    }
}

void TestWnd::gotoPos(int row, int column)
{
    log(QStringLiteral("gotoPos(%1,%2)").arg(row).arg(column));
}

TestProgramWnd::TestProgramWnd(WND_TYPE kind, const QString &name)
    : TestWnd(kind, name)
{
    // Read once, at construction, so the script must be in place before the window is made. The
    // check result and the program lines are looked up at each call instead and may be changed
    // later.
    m_mode = scripts().value(name).codeMode;
}

bool TestProgramWnd::checkProgram()
{
    log(QStringLiteral("checkProgram"));
    return scripts().value(getWndName()).checkResult;
}

// Adds to both arguments instead of setting them, so a caller can gather several programs in one
// list with a running count.
void TestProgramWnd::getProgramStl(QStringList &lines, int &count)
{
    const QStringList own = scripts().value(getWndName()).stl;
    lines << own;
    count += own.size();
}

bool TestProgramWnd::exportProgram(QStringList &lines)
{
    // operator[] creates a default script when the name has none, and the reference stays good
    // only while no other entry is inserted. A failed check returns before anything is added to
    // lines.
    const WndScript &s = scripts()[getWndName()];
    if (!s.checkResult)
        return false;
    appendProgramBlock(lines, getWndName(), comment, m_mode, s.stl);
    return true;
}

QString TestProgramWnd::importProgram(int mode, const QString &text, QStringList body)
{
    // A refused mode and a successful import both return an empty string; what tells them apart is
    // the log line and the replaced program lines.
    if (mode != 0 && mode != 1)
        return QString();
    comment = text;
    // Stored in the script, not in the window, so getProgramStl and exportProgram give back the
    // imported body from here on.
    scripts()[getWndName()].stl = body;
    log(QStringLiteral("importProgram(%1,%2)").arg(mode).arg(body.size()));
    return QString();
}

void TestProgramWnd::loadUploadedStl(const QStringList &lines)
{
    scripts()[getWndName()].stl = lines;
    log(QStringLiteral("loadUploadedStl(%1)").arg(lines.size()));
}

void TestProgramWnd::gotoErrorPos(int network, int row, int column)
{
    log(QStringLiteral("gotoErrorPos(%1,%2,%3)").arg(network).arg(row).arg(column));
}

void TestProgramWnd::gotoNetworkPos(int network, int row, int column)
{
    log(QStringLiteral("gotoNetworkPos(%1,%2,%3)").arg(network).arg(row).arg(column));
}

TestSfcWnd::TestSfcWnd(const QString &name)
    : TestWnd(WND_SFC, name)
{}

// The two lines are fixed and do not come from the script, so they stay the same after
// rebuildFromStl.
void TestSfcWnd::getProgramStl(QStringList &lines, int &count)
{
    lines << QStringLiteral("LD\tM8002") << QStringLiteral("SET\tS0");
    count += 2;
}

// The script keeps all the lines, but only those starting with "STL" are reported as blocks: from
// "LD M0" and "STL S0" the second alone reaches blockTexts. The scripted check result decides the
// return value, after the lines have been stored.
bool TestSfcWnd::rebuildFromStl(const QStringList &lines, QStringList &blockTexts)
{
    scripts()[getWndName()].stl = lines;
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("STL")))
            blockTexts << line;
    log(QStringLiteral("rebuildFromStl(%1)").arg(lines.size()));
    return scripts().value(getWndName()).checkResult;
}

// The rows are copied from the script here. Later edits through writeSymbol or setAddressNote stay
// in this window, and later changes to the script do not reach it.
TestSymbolWnd::TestSymbolWnd(const QString &name)
    : TestWnd(WND_SYMBOL, name)
    , rows(scripts().value(name).rows)
{}

// The name decides how the columns are read. Ordinary rows hold address, symbol and note; rows of
// "MotContSymbol" hold parameter, value, symbol and note. Lookups meant for one layout find
// nothing in the other.
bool TestSymbolWnd::isMotion() const
{
    return getWndName() == QLatin1String("MotContSymbol");
}

// The first matching row wins. value() yields an empty string for a column that a short row lacks,
// so such rows are compared without an index error.
QString TestSymbolWnd::addressOf(const QString &symbol) const
{
    for (const QStringList &r : rows)
        if (!isMotion() && r.value(1) == symbol)
            return r.value(0);
    return QString();
}

QString TestSymbolWnd::symbolOf(const QString &address) const
{
    for (const QStringList &r : rows)
        if (!isMotion() && r.value(0) == address)
            return r.value(1);
    return QString();
}

bool TestSymbolWnd::symbolInfo(const QString &address, QString &symbol, QString &note) const
{
    for (const QStringList &r : rows) {
        if (!isMotion() && r.value(0) == address) {
            symbol = r.value(1);
            note = r.value(2);
            return true;
        }
    }
    return false;
}

// Changes the first row with this address, or appends a new one. An existing row needs at least
// two columns, since r[1] does not extend it; new rows get three, so setAddressNote can later
// write their note.
void TestSymbolWnd::writeSymbol(const QString &address, const QString &symbol)
{
    for (QStringList &r : rows) {
        if (r.value(0) == address) {
            r[1] = symbol;
            return;
        }
    }
    rows << QStringList{address, symbol, QString()};
}

QString TestSymbolWnd::noteOf(const QString &text) const
{
    for (const QStringList &r : rows)
        if (!isMotion() && (r.value(0) == text || r.value(1) == text))
            return r.value(2);
    return QString();
}

void TestSymbolWnd::setAddressNote(const QString &address, const QString &note)
{
    for (QStringList &r : rows) {
        if (r.value(0) == address) {
            r[2] = note;
            return;
        }
    }
    rows << QStringList{address, QString(), note};
}

bool TestSymbolWnd::isValidSymbolName(const QString &text) const
{
    // The empty test has to come first, because front() must not be called on an empty string.
    return !text.isEmpty() && text.front().isLetter();
}

bool TestSymbolWnd::isValidAddress(const QString &text) const
{
    return text.startsWith(QLatin1Char('D'));
}

// Both lists grow by one entry per row, blanks included, so equal indexes belong to the same row.
void TestSymbolWnd::collectNotes(QStringList &notes, QStringList &addresses) const
{
    for (const QStringList &r : rows) {
        notes << r.value(2);
        addresses << r.value(0);
    }
}

// Searches across all parameters, so when two of them use the same symbol text the value from the
// earlier row is returned.
QString TestSymbolWnd::enumValue(const QString &text) const
{
    for (const QStringList &r : rows)
        if (isMotion() && r.value(2) == text)
            return r.value(1);
    return QString();
}

QString TestSymbolWnd::enumSymbol(const QString &parameter, const QString &address) const
{
    for (const QStringList &r : rows)
        if (isMotion() && r.value(0) == parameter && r.value(1) == address)
            return r.value(2);
    return QString();
}

// Both outputs are left untouched when no row matches; only the return value tells.
bool TestSymbolWnd::enumSymbolInfo(const QString &parameter, const QString &address,
                                   QString &symbol, QString &note) const
{
    for (const QStringList &r : rows) {
        if (isMotion() && r.value(0) == parameter && r.value(1) == address) {
            symbol = r.value(2);
            note = r.value(3);
            return true;
        }
    }
    return false;
}

void TestSymbolWnd::motionOptions(const QString &parameter, QStringList &symbols,
                                  QStringList &values) const
{
    for (const QStringList &r : rows) {
        if (r.value(0) == parameter) {
            symbols << r.value(2);
            values << r.value(1);
        }
    }
}

void TestDataBlockWnd::exchangeRows(const QList<DataBlockRecord> &singles,
                                    const QList<DataBlockRecord> &runs)
{
    log(QStringLiteral("exchangeRows(%1,%2)").arg(singles.size()).arg(runs.size()));
}

void TestDataBlockWnd::buildDownloadData(QList<DataBlockRecord> &records, bool &guarded)
{
    // The range is inclusive: 8010 to 8014 is five devices, matching the five values.
    DataBlockRecord r;
    r.device = QStringLiteral("SD");
    r.first = 8010;
    r.last = 8014;
    r.values = {1, 2, 3, 4, 5};
    records << r;
    guarded = true;
}

void TestDataBlockWnd::buildReadRanges(QList<DataBlockRange> &ranges, bool *guarded)
{
    ranges << DataBlockRange{QStringLiteral("R"), 100, 109};
    // The pointer is optional, and the log line shows whether the caller passed one.
    if (guarded)
        log(QStringLiteral("buildReadRanges(guard)"));
}

void TestDataBlockWnd::allRowTexts(QList<QStringList> &rows) const
{
    rows << scripts().value(getWndName()).rows;
}

void TestDataBlockWnd::importCsvRows(const QList<QStringList> &rows)
{
    log(QStringLiteral("importCsvRows(%1)").arg(rows.size()));
}

// Each row becomes one string joined by '#': a row of "IN" and "BOOL" gives "IN#BOOL".
void TestFbWnd::paramTable(QStringList &rows) const
{
    for (const QStringList &r : scripts().value(getWndName()).rows)
        rows << r.join(QLatin1Char('#'));
}

void registerTestWindows()
{
    // The kind is captured by value because the factory is called long after the loop variable is
    // gone.
    for (WND_TYPE kind : {WND_MONITOR, WND_BATCH_MONITOR, WND_CROSS})
        MiddleWin::setWndFactory(kind, [kind](const WndRequest &r) -> MdiWindowBase * {
            return new TestWnd(kind, r.name);
        });
    MiddleWin::setWndFactory(WND_SYMBOL, [](const WndRequest &r) -> MdiWindowBase * {
        return new TestSymbolWnd(r.name);
    });
    MiddleWin::setWndFactory(WND_DATA_BLOCK, [](const WndRequest &r) -> MdiWindowBase * {
        return new TestDataBlockWnd(r.name);
    });
    MiddleWin::setWndFactory(
        WND_CAM, [](const WndRequest &r) -> MdiWindowBase * { return new TestCamWnd(r.name); });
    MiddleWin::setWndFactory(WND_PROGRAM, [](const WndRequest &r) -> MdiWindowBase * {
        auto *w = new TestProgramWnd(WND_PROGRAM, r.name);
        // A window made from another program takes over its code mode, replacing the one its
        // constructor read from the script. With no source, or one of another type, the cast gives
        // null and the scripted mode stays.
        if (auto *source = dynamic_cast<TestProgramWnd *>(r.source))
            w->setCodeMode(source->codeMode());
        return w;
    });
    MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, [](const WndRequest &r) -> MdiWindowBase * {
        auto *w = new TestFbWnd(r.name);
        if (auto *source = dynamic_cast<TestProgramWnd *>(r.source))
            w->setCodeMode(source->codeMode());
        return w;
    });
    MiddleWin::setWndFactory(
        WND_SFC, [](const WndRequest &r) -> MdiWindowBase * { return new TestSfcWnd(r.name); });
}

void unregisterTestWindows()
{
    // Covers more kinds than registerTestWindows sets, so a factory that a test added for
    // WND_EXTENSION or WND_BOARD is cleared too.
    for (WND_TYPE kind :
         {WND_PROGRAM, WND_SYMBOL, WND_MONITOR, WND_BATCH_MONITOR, WND_CROSS, WND_DATA_BLOCK,
          WND_SFC, WND_CAM, WND_FUNCTION_BLOCK, WND_EXTENSION, WND_BOARD})
        MiddleWin::setWndFactory(kind, {});
    scripts().clear();
    callLog().clear();
}

namespace {

// Answers the project's questions from a ProjectSpec, so a project can be saved without a main
// window.
class SpecHost : public ProjectHost
{
public:
    explicit SpecHost(const ProjectSpec &s)
        : spec(s)
    {}
    void getProgramFileNames(QStringList &n) override { n = spec.programs; }
    void getMainChildNames(QStringList &n) override { n = spec.sfcBlocks; }
    void getMonitorTableNames(QStringList &n) override { n = spec.monitors; }
    void getSymbolTableNames(QStringList &n) override { n = spec.symbols; }
    void getCamTableNames(QStringList &n) override { n = spec.cams; }
    void getAxisNames(QStringList &) override {}
    void getWndLockStates(int, QStringList &s) override { s = spec.lockStates; }
    bool saveElementWindow(int, const QString &name, const QString &folder) override
    {
        // A project whose index names a table holds its file (empty here, as a table with
        // no rows is saved): an index naming a file the project lacks is a damaged one.
        const auto put = [&](const QStringList &names, const char *suffix) {
            // Opening for writing is what creates the empty file. A name not in the list counts as
            // success and creates nothing, because the right side of the || is then skipped.
            QFile file(folder + QLatin1Char('/') + name + QLatin1String(suffix));
            return !names.contains(name) || file.open(QIODevice::WriteOnly);
        };
        // The kind argument is ignored and the lists decide: a name found in spec.monitors gets a
        // ".mnt" file. The first file that cannot be created ends the chain with false.
        return put(spec.monitors, ".mnt") && put(spec.symbols, ".smb") && put(spec.cams, ".cam");
    }
    bool saveSectionFiles(const QString &) override { return true; }
    bool compileCurrentWindow(const QString &) override { return false; }
    ProjectSpec spec;
};

} // namespace

bool writeProject(const QString &path, const ProjectSpec &spec)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ProjectHost *previous = projectHost();
    SpecHost host(spec);
    // The host lives on this function's stack, so the previous one must be put back before
    // returning, or the global pointer would dangle. It stays set through save and close.
    setProjectHost(&host);
    compiled::DataCenterInterface::onDBEvent(compiled::NewProject, QString());
    project::createInstance();
    project *p = project::instance();
    p->initProject(path, spec.model, spec.codeMode, spec.pointCount,
                   QStringLiteral("RZ series/") + spec.model);
    if (!spec.password.isEmpty())
        p->setPassword(scramblePassword(spec.password));
    // The result is kept in a local because the project is destroyed before the function returns.
    const bool saved = p->save();
    p->close();
    project::destroyInstance();
    setProjectHost(previous);
    return saved;
}

bool openProject(MainWindow &window, const QString &path)
{
    project::createInstance();
    if (!project::instance()->open(path)) {
        // After a failed open the new instance is removed again and the window is never told to
        // show it.
        project::destroyInstance();
        return false;
    }
    window.showProject();
    return true;
}

void closeProject(MainWindow &window)
{
    // Makes the call harmless when no project is open, for instance in a cleanup after a failed
    // open.
    if (!project::instance())
        return;
    window.projectClose();
}

// Lists windows as "kind:name" in the order of getWndList, for example "9:Notes" for a window of
// kind 9.
QStringList registryOf(const MiddleWin &area)
{
    QStringList out;
    for (const MdiWindowBase *w : area.getWndList())
        out << QStringLiteral("%1:%2").arg(int(w->getWndType())).arg(w->getWndName());
    return out;
}

// Creation order does not shift when another window is activated, so results can be compared as
// plain lists.
QStringList tabsOf(const MiddleWin &area)
{
    QStringList out;
    for (const QMdiSubWindow *s : area.subWindowList(QMdiArea::CreationOrder))
        out << s->windowTitle();
    return out;
}

namespace {
QString namesOf(const QList<VARIABLE> &list)
{
    QStringList out;
    for (const VARIABLE &v : list)
        out << v.name + QString::number(v.number);
    return out.join(QLatin1Char(','));
}
} // namespace

// Records the variables, for example "merge:D5,D7", leaves the list unchanged and returns 1
// whatever it holds.
int RecordingPlc::addrMerge(QList<VARIABLE> &list)
{
    calls << QStringLiteral("merge:") + namesOf(list);
    return 1;
}

int RecordingPlc::addrUpdate(QList<VARIABLE> &list)
{
    calls << QStringLiteral("update:") + namesOf(list);
    return 1;
}

int RecordingPlc::setDiagnosis(bool on)
{
    calls << QStringLiteral("diagnosis:%1").arg(on ? 1 : 0);
    return 1;
}

} // namespace wstest
