#pragma once

#include "keptfile.h"
#include "monitorrules.h"

#include <QDockWidget>
#include <QList>

#include <functional>

class QAction;
class QComboBox;
class QEvent;
class QMainWindow;
class QMenu;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
struct VARIABLE;

// The "Monitor list" dock at the bottom of the main window: device elements typed one
// per row with a data type, their values while online monitoring or simulation runs,
// a column to type new values into, and the elements' notes. Its list is stored per
// project in "MonitorDock.syc". One row record per table row, in table order.
class MonitorDock : public QDockWidget
{
    Q_OBJECT
public:
    enum Column { ElementColumn, TypeColumn, ValueColumn, EntryColumn, NotesColumn };
    static constexpr int kInitialRows = 5;
    static constexpr int kMaxEditedRows = 50;

    explicit MonitorDock(QMainWindow *window);
    ~MonitorDock() override;

    void setupUi();
    void createActions();
    void retranslateUi();
    void resetRows(int count);
    void insertRowAt(int row);

    bool saveToFile(const QString &folder);
    // Reads the project's dock file; false (the list empty) when there is none or it is
    // refused: lastFileError() then says why (empty for a missing file).
    bool loadFromFile();
    // The empty list of a project without a dock file; the rows of a closed project
    // belong to it alone.
    void clearList();
    QString lastFileError() const { return m_fileError; }

    void toRowStart();
    void toRowEnd();
    void toTableStart();
    void toTableEnd();

    bool isMonitoring() const { return m_monitoring; }
    void stopMonitor();
    void collectMonitorVariables(QList<VARIABLE> &list) const;
    void writeValue(const QString &name, int number, int count, uchar *buffer);

    static int codeOfText(const QString &text) { return tvmonitor::typeCode(text); }
    static int indexOfText(const QString &text) { return tvmonitor::typeIndex(text); }
    static bool checkRegister(MONITOR_DOCK_ROW &row) { return tvmonitor::checkRegister(row); }
    static bool nextRegister(QString &text, int type)
    {
        return tvmonitor::nextRegister(text, type);
    }

    // The note of an element, from the symbol tables (none set: no notes).
    void setNoteLookup(std::function<QString(const QString &)> lookup)
    {
        m_noteOf = std::move(lookup);
    }
    // Poll timing: the wait before the first pass and between passes (tests shorten them).
    static void setPollIntervals(int firstMs, int nextMs);

    QTableWidget *table() const { return m_table; }
    QComboBox *typeEditor() const { return m_typeBox; }
    QAction *deleteRowAction() const { return m_delRow; }
    QAction *insertRowAction() const { return m_insRow; }
    QAction *monitorAction() const { return m_monitorAction; }
    QMenu *contextMenu() const { return m_menu; }
    const QList<MONITOR_DOCK_ROW> &rows() const { return m_rows; }

    // The keyboard claim: while the user types in the dock, the editors' shortcuts (Edit,
    // ladder and SFC tool groups) must not fire. The dock registers itself; a stand-in
    // widget can be registered instead.
    static void setDockWidget(QWidget *dock);
    static QWidget *dockWidget();
    // The dock or one of its child widgets has the keyboard focus.
    static bool hasFocusWithin();
    // A shortcut event arriving while the focus is in the dock: the event filter of an
    // action group returns this, so the shortcut is swallowed.
    static bool swallowsShortcut(const QEvent *event);

signals:
    void startAllMonitor();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void tableCurrentCellPressed(int currentRow, int currentColumn);
    void tableCurrentCellChanged(int currentRow, int currentColumn, int, int);
    void tableCellChanged(int currentRow, int currentColumn);
    void regTypeChanged(const QString &str);
    void onTableHorHeadSeceionResize(int, int, int);
    void tableScroll(int);
    void onActDelRow();
    void onActInsRow();
    void onMonitor();
    void onTimtOut();

private:
    void connectCells();
    void disconnectCells();
    void initRowItems(int row);
    void setCellText(int row, int column, const QString &text);
    QString cellText(int row, int column) const;
    QString noteOf(const QString &text) const;
    void entryChanged(int row);
    void showEmptyRows(int count);
    // The listed elements and types, to tell an edited list from the one shown.
    QByteArray listFingerprint() const;

    QTableWidget *m_table = nullptr;
    QComboBox *m_typeBox = nullptr;
    QAction *m_delRow = nullptr;
    QAction *m_insRow = nullptr;
    QAction *m_monitorAction = nullptr;
    QMenu *m_menu = nullptr;
    QTableWidgetItem *m_contextItem = nullptr;
    QList<MONITOR_DOCK_ROW> m_rows;
    bool m_monitoring = false;
    bool m_loading = false;
    // The project's dock file was refused: it is kept until the user agrees to replace it.
    tv::RefusedFileKeeper m_kept;
    QTimer *m_timer = nullptr;
    std::function<QString(const QString &)> m_noteOf;
    QString m_fileError;
};
