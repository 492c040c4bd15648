#pragma once

#include "keptfile.h"
#include "mdiwindowbase.h"
#include "programwndmanage.h"
#include "tablewndops.h"

class MonitorTableView;

// The MDI window of one monitor table (kind 2): the table editor, its ".mnt" file in the
// project folder, the MDI area's operations, the Edit commands and the rows of the
// table export and import.
class monitorTableWnd : public MdiWindowBase,
                        public EditTargetOps,
                        public TableCsvWnd,
                        public MonitorWndOps
{
    Q_OBJECT
public:
    monitorTableWnd(const QString &title, QWidget *parent);
    ~monitorTableWnd() override;

    MonitorTableView *view() const { return m_view; }

    void initWnd() override;
    // A table just created in the project tree: 30 fresh rows, no file read.
    void setupTable();
    WND_TYPE getWndType() const override { return WND_MONITOR; }
    bool saveWnd(const QString &dir) override;
    bool compileWnd(const QString &) override { return true; }
    void undo() override;
    void redo() override;
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &list) override;
    void startMonitor() override;
    void stopMonitor() override;
    void find(const QString &text, bool &found) override;
    void findAll(const QString &text, QList<FIND_RESULT> &hits) override;
    void replace(const QString &findText, const QString &replaceText, bool &done) override;
    void replaceAll(const QString &findText, const QString &replaceText, bool &done) override;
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

    // TableCsvWnd
    QList<QStringList> csvRows() const override;
    void importCsvLines(const QList<QStringList> &lines) override;

    void exportRows(QList<QStringList> &rows) const;
    void importRows(const QList<QStringList> &lines);
    bool loadTable();
    // Why the table's file was refused at loading (empty: read, or there was none).
    QString refusedError() const { return m_kept.reason(); }
    QString refusedFileReport() const override;
    void retranslateUi();
    // MonitorWndOps
    void gotoIndex(int row, int column) override;
    void refreshSymbols();

private:
    void build(bool loaded);

    MonitorTableView *m_view = nullptr;
    // The table's file refused at loading, kept until the user agrees to replace it.
    tv::RefusedFileKeeper m_kept;
};

// Makes monitorTableWnd the window of the monitor table kind.
void registerMonitorTableWindow();
