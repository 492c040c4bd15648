#pragma once

#include "keptfile.h"
#include "mdiwindowbase.h"
#include "programwndmanage.h"
#include "tablerowsundo.h"
#include "tablewndops.h"

#include <QList>
#include <QString>

class QComboBox;
class QMenu;
class QTableWidget;
class QTableWidgetItem;
class QUndoStack;
namespace tv::datablock {
struct Entry;
}

// The record of one data block row: the register it names once valid.
struct dataBlockRow
{
    QString name; // the entered name while not valid, the register prefix once valid
    int number = -1;
    int type = 1;   // BIT
    int scale = 10; // Decimal
    QString value;
    bool valid = false;
};

struct dataBlockCell
{
    int row = 0;
    int column = 0;
    QString text;
};

bool dataBlockCellLess(const dataBlockCell &a, const dataBlockCell &b);

// The data block table window (kind 5): one project-wide table of register presets,
// saved as "Data Block.dbt", written to the controller with the program. Every change
// of the rows' texts is one undo step.
class dataBlockTableWnd : public MdiWindowBase,
                          public DataBlockWndOps,
                          public EditTargetOps,
                          public TableCsvWnd,
                          public TableRowsEditor
{
    Q_OBJECT
public:
    dataBlockTableWnd(const QString &title, QWidget *parent);
    ~dataBlockTableWnd() override;

    static int codeOf(const QString &text);
    static int comboIndexOf(const QString &text);
    // The type a row reading type takes when the register name (upper case) is typed
    // into it: a word register makes a BIT row WORD, a bit register any other row BIT.
    static QString typedType(const QString &name, const QString &type);

    void initWnd() override;
    WND_TYPE getWndType() const override { return WND_DATA_BLOCK; }
    bool saveWnd(const QString &folder) override;
    bool compileWnd(const QString &) override { return true; }
    void undo() override;
    void redo() override;
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &) override {}
    void startMonitor() override {}
    void stopMonitor() override {}
    void find(const QString &text, bool &found) override;
    void findAll(const QString &text, QList<FIND_RESULT> &hits) override;
    void replace(const QString &findText, const QString &newText, bool &done) override;
    void replaceAll(const QString &findText, const QString &newText, bool &done) override;
    void gotoPos(int row, int column) override;
    void toStartPosRow() override;
    void toEndPosRow() override;
    void toStartPosAll() override;
    void toEndPosAll() override;

    // EditTargetOps
    void deleteSelection() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void insertRow() override;
    void deleteRow() override;

    // DataBlockWndOps
    void exchangeRows(const QList<DataBlockRecord> &singles,
                      const QList<DataBlockRecord> &runs) override;
    void buildDownloadData(QList<DataBlockRecord> &runs, bool &protectedArea) override;
    QStringList refusedDownloadRows() const override;
    void buildReadRanges(QList<DataBlockRange> &ranges, bool *protectedArea) override;
    void allRowTexts(QList<QStringList> &rows) const override;
    void importCsvRows(const QList<QStringList> &rows) override;

    // TableCsvWnd
    QList<QStringList> csvRows() const override;
    void importCsvLines(const QList<QStringList> &lines) override;

    void retranslate();
    bool loadFile();

    // TableRowsEditor: a row is its five texts.
    int undoRowCount() const override;
    QStringList undoRowTexts(int row) const override;
    void undoSpliceRows(int row, int count, const QList<QStringList> &rows) override;
    QPoint undoCurrentCell() const override;
    void undoSetCurrentCell(QPoint cell) override;

    // The registers first to last (pairs for DWORD and FLOAT) from the current row, as
    // one undo step: empty rows there are filled, the rest go in as new rows.
    void softComponentInput(const QString &prefix, const QString &type, const QString &scale,
                            int first, int last, const QString &value);

    QTableWidget *table() const { return m_table; }
    void selectCell(int row, int column);
    void insertEmptyRow(int row);
    void removeRowAt(int row);
    // count rows from row, in one step (the batch undo of a whole register range).
    void removeRowsAt(int row, int count);
    // Writes a cell's text with the table's signals open: the cell is checked as typed.
    void setCellText(int row, int column, const QString &text);
    QString cellText(int row, int column) const;

    const QList<dataBlockRow *> &rows() const { return m_rows; }
    QUndoStack *undoStack() const { return m_undoStack; }
    QComboBox *typeCombo() const { return m_typeCombo; }
    QComboBox *scaleCombo() const { return m_scaleCombo; }
    QMenu *contextMenu() const { return m_contextMenu; }
    // Why the file was refused at project open; empty when it was read or missing.
    QString refusedError() const { return m_kept.reason(); }

public slots:
    void tableCurrentCellChanged(int currentRow, int currentColumn, int, int);
    void tableCurrentCellPressed(int currentRow, int currentColumn);
    void tableCellChanged(int currentRow, int currentColumn);
    void regTypeScaleChanged(const QString &str);
    void tableScroll(int);
    void onSoftComponentInput();
    void onBatchSettingsValue();
    void onInsertRow();
    void onDeleteRow();
    void onCanUndoSlot(bool canUndo);
    void onCanRedoSlot(bool canRedo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildContextMenu();
    // The window is the MDI area's current one (or stands alone).
    bool inUse() const;
    void batchRegisterInput(const QString &prefix, const QString &type, const QString &scale,
                            int first, int last, const QString &value);
    // Runs edit as one undo step over the count rows from first.
    void editRows(int first, int count, const std::function<void()> &edit);
    void importRows(const QList<QStringList> &rows);
    void takeReadValues(const QList<DataBlockRecord> &singles, const QList<DataBlockRecord> &runs);
    void replaceEach(const QString &findText, const QString &newText, bool &done);
    void pasteCells(const QList<dataBlockCell> &cells);
    void batchValues(const QList<int> &rows, const QString &type, const QString &scale,
                     const QStringList &values);
    void initRow(int row);
    void resetRows(int count);
    void hideCombo(QComboBox *combo);
    void hideCombos();
    bool handleKey(int key);
    void moveQuietly(int row, int column);
    void markModified();
    bool matches(int row, const QString &text, int findType) const;
    void fillValue(int row, const QList<qint16> &words, int k);
    void setBackground(int row, int column, bool accepted);
    bool isLightGray(int row, int column) const;
    QString scaleText(int index) const;
    void collectEntries(QList<tv::datablock::Entry> &entries, bool forDownload) const;

    QTableWidget *m_table = nullptr;
    QComboBox *m_typeCombo = nullptr;
    QComboBox *m_scaleCombo = nullptr;
    QMenu *m_contextMenu = nullptr;
    QList<dataBlockRow *> m_rows;
    QUndoStack *m_undoStack = nullptr;
    QList<dataBlockCell> m_copiedCells;
    // The file refused at project open, kept until the user agrees to replace it.
    tv::RefusedFileKeeper m_kept;
    bool m_loading = false;
};

// Makes dataBlockTableWnd the window of the data block kind.
void registerDataBlockWindow();
