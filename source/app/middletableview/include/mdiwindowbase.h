#pragma once

#include "wndtype.h"

#include <QList>
#include <QMdiSubWindow>
#include <QStringList>

struct CrossRefEntry;
struct OperandRename;
struct UploadedCamNode;
struct UploadedCamProperty;
struct UploadedCamTappet;
struct VARIABLE;

// Base of every editor window of the workspace: a named sub-window with the fixed set
// of operations through which the MDI area and the edit commands drive any window
// without knowing its class. A kind with nothing to do for an operation does nothing.
class MdiWindowBase : public QMdiSubWindow
{
    Q_OBJECT
public:
    MdiWindowBase(const QString &name, QWidget *parent);

    QString getWndName() const { return m_wndName; }
    // Also the window title; a window whose parts carry the name follows in nameChanged.
    void setWndName(const QString &name);

    // Builds the widgets and loads the content from the project by the window name.
    virtual void initWnd() = 0;
    virtual WND_TYPE getWndType() const = 0;
    // Writes the element file into the folder; false when it could not be written.
    virtual bool saveWnd(const QString &dir) = 0;
    virtual bool compileWnd(const QString &name) = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void resetMonitor() = 0;
    // Appends the variables the window needs monitored.
    virtual void getMonitorList(QList<VARIABLE> &list) = 0;
    virtual void startMonitor() = 0;
    virtual void stopMonitor() = 0;
    virtual void find(const QString &text, bool &found) = 0;
    // Appends one record per hit; never clears the list.
    virtual void findAll(const QString &text, QList<FIND_RESULT> &hits) = 0;
    virtual void replace(const QString &findText, const QString &replaceText, bool &done) = 0;
    virtual void replaceAll(const QString &findText, const QString &replaceText, bool &done) = 0;
    virtual void gotoPos(int row, int column) = 0;
    virtual void toStartPosRow() = 0;
    virtual void toEndPosRow() = 0;
    virtual void toStartPosAll() = 0;
    virtual void toEndPosAll() = 0;
    // Why the window's file could not be read when it was made, for the user; empty
    // when it was read or there was none. Such a file is kept for the next save.
    virtual QString refusedFileReport() const { return QString(); }
    // The editors' cell size and fonts changed (Setting > Option); a window drawn with
    // them lays itself out again.
    virtual void applyDisplaySettings(int width, int height, const QString &registerFont,
                                      int registerSize, const QString &noteFont, int noteSize)
    {
        Q_UNUSED(width)
        Q_UNUSED(height)
        Q_UNUSED(registerFont)
        Q_UNUSED(registerSize)
        Q_UNUSED(noteFont)
        Q_UNUSED(noteSize)
    }

signals:
    void sigClose(QMdiSubWindow *window);

protected:
    void showEvent(QShowEvent *event) override;
    // Refuses to close the last program or SFC window while the controller is
    // monitored or simulated.
    void closeEvent(QCloseEvent *event) override;
    // After setWndName.
    virtual void nameChanged() {}

private:
    QString m_wndName;
};

// What the MDI area routes to program windows (kind 0) and function-block windows
// (kind 8) beyond the common operations. Mode is the code mode of a program window
// and the language flag of a function-block window (0 ladder, 1 instruction list).
class ProgramWndOps
{
public:
    virtual ~ProgramWndOps();
    virtual int codeMode() const = 0;
    // 0 none, 1 program blocked, 2 project opened without its password.
    virtual int lockState() const = 0;
    virtual void setLockState(int state) = 0;
    // A newly inserted program: an empty program instead of the element file.
    virtual void initNewWnd() = 0;
    // Builds the window from the program-library entry name; false when it is damaged.
    virtual bool initWndFromFile(const QString &name) = 0;
    // The check before compile and download (a function block checks its library file).
    virtual bool checkProgram() = 0;
    virtual int getStepCount() = 0;
    // Appends the instruction lines and adds their number to count.
    virtual void getProgramStl(QStringList &lines, int &count) = 0;
    // Cursor to a step of the compiled program (a controller fault position).
    virtual void gotoStep(int step) = 0;
    // A conversion error position: the instruction-list view marks line row, the ladder
    // view goes to (row, column); function blocks use the network too.
    virtual void gotoErrorPos(int network, int row, int column) = 0;
    // A search hit or go-to request with a network (function blocks); programs ignore
    // the network.
    virtual void gotoNetworkPos(int network, int row, int column) = 0;
    virtual void replaceOperand(const OperandRename &rename) = 0;
    // The register write for the element at the cursor (ladder mode).
    virtual void writeRegister() = 0;
};

// What the MDI area routes to the SFC window (kind 6), whose blocks carry the names.
class SfcWndOps
{
public:
    virtual ~SfcWndOps();
    virtual void showBlock(const QString &name) = 0;
    // 2 when the block shown is a ladder-only block.
    virtual int chartMode() const = 0;
    virtual void toFirstCell() = 0;
    virtual bool hasUnconvertedCode() const = 0;
    virtual bool convertProgram() = 0;
    virtual bool checkStructure() = 0;
    virtual bool checkCurrent() = 0;
    virtual bool saveBlock(const QString &name, const QString &dir) = 0;
    virtual void renameBlock(const QString &oldName, const QString &newName) = 0;
    virtual void removeBlock(const QString &name) = 0;
    virtual void showErrorPos(int row, int column, const QString &title) = 0;
    // The go-to dialog's target, 1-based.
    virtual void gotoIndex(int row, int column) = 0;
    virtual void getProgramStl(QStringList &lines, int &count) = 0;
    virtual void replaceOperand(const OperandRename &rename) = 0;
    virtual void writeRegister() = 0;
    // The project became an SFC project: the chart built from a whole instruction list,
    // the text of each block appended to blockTexts; false when the list gives no chart.
    virtual bool rebuildFromStl(const QStringList &lines, QStringList &blockTexts) = 0;
};

// What the MDI area asks of a symbol table window (kind 1). The motion-control table
// ("MotContSymbol") also answers the enumeration and axis symbols of the motion
// parameters; the other tables leave those answers empty.
class SymbolWndOps
{
public:
    virtual ~SymbolWndOps();
    // The address of a symbol of the table; empty when the table has none of that name.
    virtual QString addressOf(const QString &symbol) const = 0;
    virtual QString symbolOf(const QString &address) const = 0;
    // Symbol and note of the address; false (outputs untouched) when the table has none.
    virtual bool symbolInfo(const QString &address, QString &symbol, QString &note) const = 0;
    // Updates the address's row, or adds one.
    virtual void writeSymbol(const QString &address, const QString &symbol) = 0;
    // When this table holds the address's first row, that row's symbol cell takes the
    // symbol as a typed cell would (a symbol it held renamed in the programs); false,
    // nothing done, otherwise (the default).
    virtual bool renameSymbolOf(const QString &address, const QString &symbol);
    virtual bool isValidSymbolName(const QString &text) const = 0;
    // Why isValidSymbolName refuses the text, for the user; empty when it passes or the
    // table gives no reason (the default).
    virtual QString symbolNameRefusal(const QString &text) const { return QString(); }
    virtual bool isValidAddress(const QString &text) const = 0;
    virtual bool containsSymbol(const QString &name) const = 0;
    // Appends note and address of every valid row.
    virtual void collectNotes(QStringList &notes, QStringList &addresses) const = 0;
    // The note of the first row whose address, or else symbol, is the text (ignoring
    // case), over every table of the project; empty when none (the default).
    virtual QString noteOf(const QString &text) const;
    // Gives the address a note: in its row, else in the first empty row, else in a new
    // row of this table. The default keeps no notes.
    virtual void setAddressNote(const QString &address, const QString &note);

    // Motion control: the value of an enumeration or axis symbol (empty when unknown),
    // the enumeration symbol of a parameter's value and its note, and the options a
    // parameter allows.
    virtual QString enumValue(const QString &text) const;
    virtual QString enumSymbol(const QString &parameter, const QString &address) const;
    virtual bool enumSymbolInfo(const QString &parameter, const QString &address, QString &symbol,
                                QString &note) const;
    virtual void motionOptions(const QString &parameter, QStringList &symbols,
                               QStringList &values) const;
};

// What the workspace asks of the cross-reference window (kind 4).
class CrossRefWndOps
{
public:
    virtual ~CrossRefWndOps();
    // The uses one block met while it was converted or checked; network -1 and
    // networkBased false for blocks without networks.
    virtual void addBlockReferences(const QString &block, const QList<CrossRefEntry> &uses,
                                    bool networkBased, int network) = 0;
    // Empties the usage table and the usage lists (before a full check or an upload).
    virtual void clear() = 0;
    // Rebuilds the grid of the current tab when it changed.
    virtual void refreshUsageTab() = 0;
    // A program removed or renamed: its uses go, or are listed under the new name.
    virtual void removeBlock(const QString &block) = 0;
    virtual void renameBlock(const QString &oldName, const QString &newName) = 0;
    // A symbol renamed in the programs, and the symbol tables changed: the uses written
    // through a symbol follow.
    virtual void renameOperand(const QString &oldText, const QString &newText) = 0;
    virtual void resolveNames() = 0;
    virtual void onWindowActivated() = 0;
    // The go-to dialog: a row or column beyond the table keeps the current one.
    virtual void gotoIndex(int row, int column) = 0;
};

// What the MDI area asks of a monitor table window (kind 2).
class MonitorWndOps
{
public:
    virtual ~MonitorWndOps();
    // The go-to dialog: a row or column past the table's keeps the current one.
    virtual void gotoIndex(int row, int column) = 0;
};

// A program window's program as a block of the program export file, and back.
class ProgramExchangeOps
{
public:
    virtual ~ProgramExchangeOps();
    // Appends the program's block (see appendProgramBlock); false when the program
    // cannot be converted to instruction-list lines.
    virtual bool exportProgram(QStringList &lines) = 0;
    // Takes body as instruction-list text and comment as the program comment, shown in
    // the window's code mode; a mode other than 0 or 1 changes nothing. Returns why the
    // program was kept as an instruction list instead of the ladder asked for (a line
    // that does not convert), empty otherwise. The body is taken: a large program lets its
    // lines go as they convert instead of holding them twice.
    virtual QString importProgram(int mode, const QString &comment, QStringList body) = 0;
    // Instruction-list lines read back from the controller replace the program.
    virtual void loadUploadedStl(const QStringList &lines) = 0;
};

// The block of one program in the program export file: title, name (with "||" and the
// comment when there is one), mode, row count, the body between its two markers.
void appendProgramBlock(QStringList &lines, const QString &name, const QString &comment, int mode,
                        const QStringList &body);

// The Property entry of the project tree: the active program window edits its property,
// the active SFC window its block's.
class PropertyWndOps
{
public:
    virtual ~PropertyWndOps();
    virtual void editProperty(const QString &note) = 0;
};

// The SFC window's list of its blocks.
class SfcBlockListOps
{
public:
    virtual ~SfcBlockListOps();
    virtual void rebuildBlockList() = 0;
};

// A run of data-block registers with its words: one value is a single register.
struct DataBlockRecord
{
    QString device;
    int first = 0;
    int last = 0;
    QList<qint16> values;
};

// The registers a data-block upload asks for.
struct DataBlockRange
{
    QString device;
    int first = 0;
    int last = 0;
};

// What the MDI area asks of the data block window (kind 5).
class DataBlockWndOps
{
public:
    virtual ~DataBlockWndOps();
    // Writes register values read from the controller into the Value cells.
    virtual void exchangeRows(const QList<DataBlockRecord> &singles,
                              const QList<DataBlockRecord> &runs) = 0;
    // The valid rows as records for writing to the controller; guarded is set when a
    // record reaches the system areas SD8013..SD8019 or R30000..R32767.
    virtual void buildDownloadData(QList<DataBlockRecord> &records, bool &guarded) = 0;
    // The register ranges the rows cover; *guarded set as above, left alone otherwise.
    virtual void buildReadRanges(QList<DataBlockRange> &ranges, bool *guarded) = 0;
    // Rows with a register name that the download leaves out (a register or value the
    // checks refused), as "name (value)".
    virtual QStringList refusedDownloadRows() const { return {}; }
    virtual void allRowTexts(QList<QStringList> &rows) const = 0;
    virtual void importCsvRows(const QList<QStringList> &rows) = 0;
};

// What the MDI area asks of a CAM table window (kind 7).
class CamWndOps
{
public:
    virtual ~CamWndOps();
    virtual void importCsv() = 0;
    virtual void exportCsv(bool isNote) = 0;
    // The curve point total is within what the controller takes.
    virtual bool checkCamLength() const = 0;
    // Why the sampled curve cannot be downloaded (empty when it can); checked before the
    // length.
    virtual QString camProblem() const { return QString(); }
    virtual void appendProperty(QStringList &properties) const = 0;
    virtual void appendKeyNodes(QStringList &nodes) const = 0;
    virtual void appendTappets(QStringList &tappets) const = 0;
    // A table read back from the controller: its property record, tappets and key nodes,
    // as the upload reader gives them.
    virtual void setCamProperty(const UploadedCamProperty &record) = 0;
    virtual void setCamTappets(const QList<UploadedCamTappet> &tappets) = 0;
    virtual void setCamNodes(const QList<UploadedCamNode> &nodes) = 0;
};

// What the MDI area asks of a function-block window (kind 8) beyond ProgramWndOps.
class FbWndOps
{
public:
    virtual ~FbWndOps();
    // Rows "name#direction#type" of the variable table, TEMP rows left out.
    virtual void paramTable(QStringList &rows) const = 0;
    virtual bool hasNetworkSelection() const = 0;
    virtual bool hasCellSelection() const = 0;
    virtual void clearNetworkSelection() = 0;
    virtual void clearCellSelection() = 0;
    virtual void selectAllNetworks() = 0;
    virtual int gotoInfo() const = 0;
    // The go-to dialog's target: network, row and column from 1 (a zero row or column
    // goes to the network's title).
    virtual void gotoIndex(int network, int row, int column) = 0;
    // The program's length in the units of the controller's fault position (bytes), its
    // label line left out.
    virtual int programLength() const = 0;
};

inline ProgramWndOps *programOps(MdiWindowBase *w)
{
    return dynamic_cast<ProgramWndOps *>(w);
}

inline SfcWndOps *sfcOps(MdiWindowBase *w)
{
    return dynamic_cast<SfcWndOps *>(w);
}

inline SymbolWndOps *symbolOps(MdiWindowBase *w)
{
    return dynamic_cast<SymbolWndOps *>(w);
}

inline DataBlockWndOps *dataBlockOps(MdiWindowBase *w)
{
    return dynamic_cast<DataBlockWndOps *>(w);
}

inline CamWndOps *camOps(MdiWindowBase *w)
{
    return dynamic_cast<CamWndOps *>(w);
}

inline FbWndOps *fbOps(MdiWindowBase *w)
{
    return dynamic_cast<FbWndOps *>(w);
}

// Turns a configuration widget of a module library into an MDI window of kind 10 or 11.
// The library keeps its data itself: saving writes nothing and succeeds.
class MdiWindowContainer : public MdiWindowBase
{
    Q_OBJECT
public:
    MdiWindowContainer(QWidget *content, int wndType, const QString &name, QWidget *parent);

    void initWnd() override {}
    WND_TYPE getWndType() const override { return WND_TYPE(m_wndType); }
    bool saveWnd(const QString &) override { return true; }
    bool compileWnd(const QString &) override { return true; }
    void undo() override {}
    void redo() override {}
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &) override {}
    void startMonitor() override {}
    void stopMonitor() override {}
    void find(const QString &, bool &) override {}
    void findAll(const QString &, QList<FIND_RESULT> &) override {}
    void replace(const QString &, const QString &, bool &) override {}
    void replaceAll(const QString &, const QString &, bool &) override {}
    void gotoPos(int, int) override {}
    void toStartPosRow() override {}
    void toEndPosRow() override {}
    void toStartPosAll() override {}
    void toEndPosAll() override {}

private:
    int m_wndType;
};
