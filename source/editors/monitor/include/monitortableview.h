#pragma once

#include "monitorfiles.h"
#include "monitorrules.h"
#include "tablerowsundo.h"
#include "wndtype.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class EditMenuHooks;
class QComboBox;
class QTableWidget;
class QTimer;
class QUndoStack;
struct VARIABLE;

// The texts a row is entered with: register, type and scale as shown.
struct MONITOR_ROW_TEXTS
{
    QString reg;
    QString type;
    QString scale;
};

// The table of one monitor table: registers typed one per row with a type and a display
// scale, resolved against the controller model's register table, and their values
// polled while the window is active in online monitoring or simulation. One MONITOR_ROW
// per table row, in table order. Every change of the rows' texts is one undo step.
class MonitorTableView : public QWidget, public TableRowsEditor
{
    Q_OBJECT
public:
    enum Column { SymbolColumn, RegColumn, TypeColumn, ScaleColumn, ValueColumn, NotesColumn };
    static constexpr int kInitialRows = 30;
    static constexpr int kVisibleRows = 34;

    // What the view asks of the workspace around it.
    struct Hooks
    {
        std::function<QString(const QString &)> symbolOf;  // address -> symbol
        std::function<QString(const QString &)> noteOf;    // address -> note
        std::function<QString(const QString &)> addressOf; // symbol -> address
        std::function<bool(const QString &)> isValidSymbolName;
        // The register-write dialog: preset with a row, shown when show is set; answers
        // whether the dialog is visible.
        std::function<bool(const QString &reg, const QString &type, int radix, bool show)>
            writeRegister;
        // Re-registers the link's monitored list: the view's visible rows in list.
        std::function<void(QList<VARIABLE> &list)> relink;
        EditMenuHooks *editMenu = nullptr;
        // The window is the one in use: only then do its steps set the Edit menu.
        std::function<bool()> inUse;
    };

    MonitorTableView(const QString &name, QWidget *parent);
    ~MonitorTableView() override;

    void setHooks(const Hooks &hooks) { m_hooks = hooks; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // Builds the table with 30 fresh rows (loaded: the style of a table read from its
    // file, which then fills it with loadRows).
    void setupTable(bool loaded);
    void loadRows(const QList<tvmonitor::TableFileRow> &rows);
    QList<tvmonitor::TableFileRow> fileRows() const;

    // Row operations.
    void insertRowAt(int row);
    void removeRowAt(int row);
    // count fresh rows from row, in one step.
    void insertRowsAt(int row, int count);
    void removeRowsAt(int row, int count);
    void resetRows(int count);
    // One fresh row when the table was left with none.
    void keepARow();
    void initRow(int row);
    MONITOR_ROW_TEXTS rowTexts(int row) const;
    void setRowTexts(int row, const MONITOR_ROW_TEXTS &texts);
    int rowCount() const;
    const QList<MONITOR_ROW> &rows() const { return m_rows; }

    static int codeOfText(const QString &text);
    static int indexOfText(const QString &text);
    static QString scaleText(int index); // translated; 3 is "ASCII"
    bool checkRegister(MONITOR_ROW &row) const { return tvmonitor::checkRegister(row); }
    bool nextRegister(QString &text, int type) const { return tvmonitor::nextRegister(text, type); }
    bool checkReplacement(const QString &text, int row);

    // Positions and search.
    void gotoPos(int row, int column);
    void gotoIndex(int row, int column);
    void toStartPosRow();
    void toEndPosRow();
    void toStartPosAll();
    void toEndPosAll();
    void find(const QString &text, bool &found);
    void findAll(const QString &text, QList<FIND_RESULT> &hits);
    void replace(const QString &findText, const QString &replaceText, bool &done);
    void replaceAll(const QString &findText, const QString &replaceText, bool &done);

    // Edit commands.
    void deleteSelection();
    void cut();
    void copy();
    void paste();
    void insertRow();
    void deleteRow();
    void undo();
    void redo();
    QUndoStack *undoStack() const { return m_undo; }
    // Lines that take a row: a last empty line (the text after a final line feed) fills
    // a row that is there but adds none.
    static int rowsWanted(const QStringList &lines);

    // TableRowsEditor: a row is its register, type and scale texts.
    int undoRowCount() const override { return rowCount(); }
    QStringList undoRowTexts(int row) const override;
    void undoSpliceRows(int row, int count, const QList<QStringList> &rows) override;
    QPoint undoCurrentCell() const override;
    void undoSetCurrentCell(QPoint cell) override;
    // A row typed, changed, inserted or removed since the rows were loaded.
    bool edited() const;

    // Monitoring.
    void startMonitor();
    void stopMonitor();
    void getMonitorList(QList<VARIABLE> &list) const;
    void restartLinkMonitor();
    // The poll and re-registration waits (tests shorten them).
    static void setIntervals(int firstPollMs, int nextPollMs, int relinkMs);

    void refreshSymbols();
    void retranslateUi();
    void exportRows(QList<QStringList> &rows) const;
    void importRows(const QList<QStringList> &lines);
    // The floating editors are visible.
    QComboBox *typeEditor() const { return m_typeEditor; }
    QComboBox *scaleEditor() const { return m_scaleEditor; }

    QTableWidget *table() const { return m_table; }
    void reportPosition();

protected:
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void tableCurrentCellChanged(int currentRow, int currentColumn, int, int);
    void tableCurrentCellPressed(int currentRow, int currentColumn);
    void tableCellChanged(int currentRow, int currentColumn);
    void regTypeScaleChanged(const QString &str);
    void tableScroll(int);
    void onTimtOut();
    void onScrTimtOut();
    void canUndo(bool canUndo);
    void canRedo(bool canRedo);
    void onScroll(int value);
    void onItmeDoubleClicked(const QModelIndex &index);
    void onTableHorHeadSeceionResize(int, int, int);

private:
    bool handleKey(QKeyEvent *event);
    // True, with a message, when the table has no room for another row.
    bool refuseFullTable();
    void connectCells();
    void disconnectCells();
    void connectCurrent();
    void disconnectCurrent();
    void setCell(int row, int column, const QString &text);
    QString cellText(int row, int column) const;
    void hideEditors();
    // After rows were removed: while online, the link reads the rows now shown.
    void rowsMovedUp();
    void presetWriteDialog(int row, bool show);
    void markModified();
    void visibleRange(int &first, int &last) const;
    bool matches(int row, const QString &text, int &column) const;
    void appendFreshRow(int column);
    // Runs edit as one undo step over the count rows from first.
    void editRows(int first, int count, const std::function<void()> &edit);
    void importLines(const QList<QStringList> &lines, int count);
    void replaceEach(const QString &findText, const QString &replaceText, bool &done);
    void pasteLines(int startRow, int startColumn, const QStringList &lines);

    QString m_name;
    Hooks m_hooks;
    QTableWidget *m_table = nullptr;
    QComboBox *m_typeEditor = nullptr;
    QComboBox *m_scaleEditor = nullptr;
    QTimer *m_pollTimer = nullptr;
    QTimer *m_scrollTimer = nullptr;
    QUndoStack *m_undo = nullptr;
    QList<MONITOR_ROW> m_rows;
    bool m_loading = false;
    bool m_edited = false;
};
