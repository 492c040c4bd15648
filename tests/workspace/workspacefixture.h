// Small windows of every kind for the MDI area, projects to open, and a recording
// controller model object.
#pragma once

#include "mdiwindowbase.h"
#include "plc.h"
#include "uploadedcam.h"
#include "vl408/vl408variable.h"

#include <QHash>
#include <QStringList>

#include <memory>

class MainWindow;
class MiddleWin;

namespace wstest {

// What a window of that name does, set by a test before the window is made.
struct WndScript
{
    int codeMode = 0;
    int steps = 0;
    QStringList stl;
    bool checkResult = true;
    QList<int> monitored; // D registers it monitors
    // Symbol tables: address, symbol, note; the motion-control table: parameter,
    // value, symbol, note. Data block: the cells. Function block: name, direction, type.
    QList<QStringList> rows;
};
QHash<QString, WndScript> &scripts();
// Every call made on any test window, as "name:operation(args)", in order.
QStringList &callLog();

class TestWnd : public MdiWindowBase
{
    Q_OBJECT
public:
    TestWnd(WND_TYPE kind, const QString &name);

    void initWnd() override { log(QStringLiteral("initWnd")); }
    WND_TYPE getWndType() const override { return m_kind; }
    bool saveWnd(const QString &) override;
    bool compileWnd(const QString &) override { return true; }
    void undo() override {}
    void redo() override {}
    void resetMonitor() override { log(QStringLiteral("resetMonitor")); }
    void getMonitorList(QList<VARIABLE> &list) override;
    void startMonitor() override { log(QStringLiteral("startMonitor")); }
    void stopMonitor() override {}
    void find(const QString &, bool &) override {}
    void findAll(const QString &, QList<FIND_RESULT> &) override {}
    void replace(const QString &, const QString &, bool &) override {}
    void replaceAll(const QString &, const QString &, bool &) override {}
    void gotoPos(int row, int column) override;
    void toStartPosRow() override {}
    void toEndPosRow() override {}
    void toStartPosAll() override {}
    void toEndPosAll() override {}

protected:
    void log(const QString &call) const;
    WND_TYPE m_kind;
};

class TestProgramWnd : public TestWnd, public ProgramWndOps, public ProgramExchangeOps
{
    Q_OBJECT
public:
    TestProgramWnd(WND_TYPE kind, const QString &name);

    int codeMode() const override { return m_mode; }
    void setCodeMode(int mode) { m_mode = mode; }
    int lockState() const override { return m_lock; }
    void setLockState(int state) override { m_lock = state; }
    void initNewWnd() override { log(QStringLiteral("initNewWnd")); }
    bool initWndFromFile(const QString &) override { return false; }
    bool checkProgram() override;
    int getStepCount() override { return scripts().value(getWndName()).steps; }
    void getProgramStl(QStringList &lines, int &count) override;
    void gotoStep(int step) override { log(QStringLiteral("gotoStep(%1)").arg(step)); }
    void gotoErrorPos(int network, int row, int column) override;
    void gotoNetworkPos(int network, int row, int column) override;
    void replaceOperand(const OperandRename &) override {}
    void writeRegister() override { log(QStringLiteral("writeRegister")); }
    // The script's lines are the body; a failed check fails the export.
    bool exportProgram(QStringList &lines) override;
    QString importProgram(int mode, const QString &comment, QStringList body) override;
    // The script's lines become the upload's.
    void loadUploadedStl(const QStringList &lines) override;

    QString comment;

private:
    int m_mode = 0;
    int m_lock = 0;
};

class TestSfcWnd : public TestWnd, public SfcWndOps
{
    Q_OBJECT
public:
    explicit TestSfcWnd(const QString &name);

    void showBlock(const QString &name) override { log(QStringLiteral("showBlock(%1)").arg(name)); }
    int chartMode() const override { return 0; }
    void toFirstCell() override {}
    bool hasUnconvertedCode() const override { return unconverted; }
    bool convertProgram() override { return true; }
    bool checkStructure() override { return true; }
    bool checkCurrent() override { return true; }
    bool saveBlock(const QString &, const QString &) override { return true; }
    void renameBlock(const QString &, const QString &) override {}
    void removeBlock(const QString &) override {}
    void showErrorPos(int, int, const QString &) override {}
    void gotoIndex(int, int) override {}
    void getProgramStl(QStringList &lines, int &count) override;
    void replaceOperand(const OperandRename &) override {}
    void writeRegister() override {}
    // The list becomes the script's lines; one block text per "STL" line.
    bool rebuildFromStl(const QStringList &lines, QStringList &blockTexts) override;

    bool unconverted = false;

signals:
    void updateMonitorAddr();
};

// A symbol table holding its script's rows.
class TestSymbolWnd : public TestWnd, public SymbolWndOps
{
    Q_OBJECT
public:
    explicit TestSymbolWnd(const QString &name);

    QString addressOf(const QString &symbol) const override;
    QString symbolOf(const QString &address) const override;
    bool symbolInfo(const QString &address, QString &symbol, QString &note) const override;
    void writeSymbol(const QString &address, const QString &symbol) override;
    bool isValidSymbolName(const QString &text) const override;
    bool isValidAddress(const QString &text) const override;
    bool containsSymbol(const QString &name) const override { return !addressOf(name).isEmpty(); }
    void collectNotes(QStringList &notes, QStringList &addresses) const override;
    QString noteOf(const QString &text) const override;
    void setAddressNote(const QString &address, const QString &note) override;
    QString enumValue(const QString &text) const override;
    QString enumSymbol(const QString &parameter, const QString &address) const override;
    bool enumSymbolInfo(const QString &parameter, const QString &address, QString &symbol,
                        QString &note) const override;
    void motionOptions(const QString &parameter, QStringList &symbols,
                       QStringList &values) const override;

    QList<QStringList> rows;

private:
    bool isMotion() const;
};

class TestDataBlockWnd : public TestWnd, public DataBlockWndOps
{
    Q_OBJECT
public:
    explicit TestDataBlockWnd(const QString &name)
        : TestWnd(WND_DATA_BLOCK, name)
    {}
    void exchangeRows(const QList<DataBlockRecord> &singles,
                      const QList<DataBlockRecord> &runs) override;
    void buildDownloadData(QList<DataBlockRecord> &records, bool &guarded) override;
    void buildReadRanges(QList<DataBlockRange> &ranges, bool *guarded) override;
    void allRowTexts(QList<QStringList> &rows) const override;
    void importCsvRows(const QList<QStringList> &rows) override;
};

// Its curve is too long when the script's check fails.
class TestCamWnd : public TestWnd, public CamWndOps
{
    Q_OBJECT
public:
    explicit TestCamWnd(const QString &name)
        : TestWnd(WND_CAM, name)
    {}
    void importCsv() override { log(QStringLiteral("importCsv")); }
    void exportCsv(bool isNote) override { log(QStringLiteral("exportCsv(%1)").arg(isNote)); }
    void setCamProperty(const UploadedCamProperty &record) override
    {
        log(QStringLiteral("setCamProperty(%1,%2)").arg(record.camId).arg(record.tappetCount));
    }
    void setCamTappets(const QList<UploadedCamTappet> &tappets) override
    {
        QStringList at;
        for (const UploadedCamTappet &t : tappets)
            at << QString::number(double(t.masterPos));
        log(QStringLiteral("setCamTappets(%1)").arg(at.join(',')));
    }
    void setCamNodes(const QList<UploadedCamNode> &nodes) override
    {
        QStringList at;
        for (const UploadedCamNode &n : nodes)
            at << QString::number(double(n.masterPos));
        log(QStringLiteral("setCamNodes(%1)").arg(at.join(',')));
    }
    bool checkCamLength() const override { return scripts().value(getWndName()).checkResult; }
    void appendProperty(QStringList &p) const override { p << getWndName() + ":property"; }
    void appendKeyNodes(QStringList &n) const override { n << getWndName() + ":node"; }
    void appendTappets(QStringList &t) const override { t << getWndName() + ":tappet"; }
};

class TestFbWnd : public TestProgramWnd, public FbWndOps
{
    Q_OBJECT
public:
    explicit TestFbWnd(const QString &name)
        : TestProgramWnd(WND_FUNCTION_BLOCK, name)
    {}
    void paramTable(QStringList &rows) const override;
    bool hasNetworkSelection() const override { return networkSelected; }
    bool hasCellSelection() const override { return cellsSelected; }
    void clearNetworkSelection() override { networkSelected = false; }
    void clearCellSelection() override { cellsSelected = false; }
    void selectAllNetworks() override { log(QStringLiteral("selectAllNetworks")); }
    int gotoInfo() const override { return 40 + scripts().value(getWndName()).steps; }
    void gotoIndex(int network, int row, int column) override
    {
        log(QStringLiteral("gotoIndex(%1,%2,%3)").arg(network).arg(row).arg(column));
    }
    int programLength() const override { return scripts().value(getWndName()).steps; }

    bool networkSelected = false;
    bool cellsSelected = false;
};

// Registers a test window factory for every kind but 10 and 11.
void registerTestWindows();
void unregisterTestWindows();

// Writes a project file: the model, code mode (2 SFC), the program (or SFC block)
// names with their lock states, and the table names. No project is left open.
struct ProjectSpec
{
    QString model = QStringLiteral("RZ30");
    int codeMode = 0;
    QString pointCount;
    QStringList programs{QStringLiteral("MAIN")};
    QStringList lockStates;
    QStringList sfcBlocks;
    QStringList monitors;
    QStringList symbols{QStringLiteral("SymbolTable_1"), QStringLiteral("GlobalSymbol")};
    QStringList cams;
    QString password;
};
bool writeProject(const QString &path, const ProjectSpec &spec);
// Opens the project file and shows it in the main window; false when it did not open.
bool openProject(MainWindow &window, const QString &path);
void closeProject(MainWindow &window);

// The names of the registry, "kind:name".
QStringList registryOf(const MiddleWin &area);
// The tab titles of the area, in creation order.
QStringList tabsOf(const MiddleWin &area);

// A controller model object that records what monitoring hands it.
class RecordingPlc : public specificPLC
{
    Q_OBJECT
public:
    RecordingPlc()
        : specificPLC(QStringLiteral("RZ30"))
    {}
    int addrMerge(QList<VARIABLE> &list) override;
    int addrUpdate(QList<VARIABLE> &list) override;
    int setDiagnosis(bool on) override;
    // "merge:D1,D2", "update:D3", "diagnosis:1"
    QStringList calls;
};

} // namespace wstest
