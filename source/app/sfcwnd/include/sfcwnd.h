#pragma once

#include "mdiwindowbase.h"
#include "programwndmanage.h"
#include "sfcchart.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QHBoxLayout;
class QSplitter;
class SFCBlockListTable;
class SFCLeftTableView;
class SFCRightWidget;
struct SfcNumberTables;

// The SFC program of a project in SFC mode (kind 6, named "MAIN"): one chart view per
// block, one shown at a time beside the step code area, and the block list. Blocks are
// named "NNN:name" towards the project tree and the MDI area; a view carries the name
// alone as its title and NNN as its block number. The step and jump tables are the
// program's: one object the window shares with every view.
class SFCWnd : public MdiWindowBase,
               public SfcWndOps,
               public SfcBlockListOps,
               public PropertyWndOps,
               public EditTargetOps
{
    Q_OBJECT
public:
    SFCWnd(const QString &name, QWidget *parent);
    ~SFCWnd() override;

    // MdiWindowBase
    void initWnd() override;
    WND_TYPE getWndType() const override { return WND_SFC; }
    bool saveWnd(const QString &) override { return true; }
    bool compileWnd(const QString &) override { return true; }
    void undo() override;
    void redo() override;
    void resetMonitor() override;
    void getMonitorList(QList<VARIABLE> &list) override;
    void startMonitor() override;
    void stopMonitor() override;
    void find(const QString &text, bool &found) override;
    void findAll(const QString &text, QList<FIND_RESULT> &hits) override;
    void replace(const QString &findText, const QString &replaceText, bool &done) override;
    void replaceAll(const QString &findText, const QString &replaceText, bool &done) override;
    void gotoPos(int row, int column) override;
    void toStartPosRow() override {}
    void toEndPosRow() override {}
    void toStartPosAll() override {}
    void toEndPosAll() override {}

    // SfcWndOps
    void showBlock(const QString &name) override { undateWidget(name); }
    int chartMode() const override;
    void toFirstCell() override { selectFirstCell(); }
    bool hasUnconvertedCode() const override;
    void applyDisplaySettings(int width, int height, const QString &registerFont, int registerSize,
                              const QString &noteFont, int noteSize) override;
    bool convertProgram() override;
    bool checkStructure() override;
    bool checkCurrent() override;
    bool saveBlock(const QString &name, const QString &folder) override;
    void renameBlock(const QString &oldName, const QString &newName) override;
    void removeBlock(const QString &name) override;
    void showErrorPos(int row, int column, const QString &title) override
    {
        showErrorPosition(row, column, title);
    }
    void getProgramStl(QStringList &lines, int &count) override;
    void replaceOperand(const OperandRename &rename) override;
    void writeRegister() override;
    bool rebuildFromStl(const QStringList &lines, QStringList &blockTexts) override;

    // SfcBlockListOps
    void rebuildBlockList() override { refreshBlockList(); }
    // PropertyWndOps
    void editProperty(const QString &note) override { editBlockProperty(note); }

    // EditTargetOps
    void deleteSelection() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void insertRow() override;
    void deleteRow() override;
    void insertLeftVLine() override;
    void deleteLeftVLine() override;
    void insertInstruction(int id) override;
    void insertSfcBlock(int id) override;
    void removeInstruction() override;
    void editElementNote() override;
    bool pasteInstructionList(QList<QStringList> block) override;
    void collectInstructionUses(const QString &text, QStringList &out) const override;

    // The blocks of the project ("NNN:name"), read from the project folder.
    void loadBlocks(const QStringList &names);
    void addBlock(const QString &name, int mode);
    void renameCurrentBlock(const QString &name);
    void removeAllButFirstBlock();
    void refreshBlockList();
    void refreshBlockListIfVisible();
    void editBlockProperty(const QString &text);
    int sfcBlockCount() const;
    bool hasUnconvertedStepCode() const;
    SFCRightWidget *rightWidget() const { return m_rightWidget; }
    void selectFirstCell();
    void gotoIndex(int row, int column) override;
    // The program's instruction list (m_stlLines) and its step count from every block;
    // false when the code area or a chart does not convert.
    bool checkProgram();
    void sortBlocks();
    // Rebuilds the blocks from a whole instruction list (an upload, a project turned
    // into an SFC project); the names of the blocks made are appended ("NNN:name").
    bool loadFromInstructionList(QStringList &lines, QStringList &blockNames);
    QStringList programStl() const { return m_stlLines; }
    int programSteps() const { return m_stepCount; }
    void showErrorPosition(int row, int column, const QString &title);
    void retranslate();

    // For the tests and the block list: the views in block order and the one shown.
    QList<SFCLeftTableView *> blockViews() const { return m_blockViews; }
    SFCLeftTableView *currentView() const { return m_currentView; }
    SFCBlockListTable *blockList() const { return m_blockList; }
    const std::shared_ptr<SfcNumberTables> &numberTables() const { return m_tables; }

signals:
    void updateMonitorAddr();

public slots:
    void updateWindowTitle(const QString &blockMessage);
    void undateWidget(const QString &name);
    void createNewTableSlot();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The code area's title for a shown ladder-only block.
    void titleLadderBlock();
    // The check and conversion of one block into its lines, the faults in the output
    // dock under the block's tree name with ".pgm" ("000:Block.pgm").
    bool checkAndConvert(SFCLeftTableView *view);
    // The view's chart rebuilt from a block's lines (a ladder-only block when they form
    // no chart).
    void rebuildView(SFCLeftTableView *view, const QStringList &lines);
    SFCLeftTableView *makeView(const QString &title, bool newBlock);
    void takeShownViewOut(bool stopMonitoring);
    void placeCursor();
    void restartMonitorAfterShow();
    bool askDropUnconverted();
    void renameView(SFCLeftTableView *view, const QString &name);
    bool chartHasFocus() const;
    void reportRefusedBlock(const QString &name, const QString &why);

    std::shared_ptr<SfcNumberTables> m_tables;
    QList<SFCLeftTableView *> m_blockViews;
    SFCLeftTableView *m_currentView = nullptr;
    SFCRightWidget *m_rightWidget = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_leftPane = nullptr;
    QHBoxLayout *m_chartLayout = nullptr;
    SFCBlockListTable *m_blockList = nullptr;
    QStringList m_stlLines;
    int m_stepCount = 0;
    QList<SFCCellSnapshot> m_chartClipboard;
};

// Sets the factory of window kind 6 to SFCWnd.
void registerSfcWindow();
