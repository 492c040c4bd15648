/*
 * Gives one window four roles: a member of the MDI area, the source of symbol lookups and changes,
 * the target of edit commands, and a table for CSV export and import. The calls arrive through the
 * base classes, and the state behind them is whichever of the two table pointers is set. The
 * compile and monitoring hooks are answered here with empty bodies or plain success, since a
 * symbol table takes no part in either.
 */
#pragma once

#include "mdiwindowbase.h"
#include "programwndmanage.h"
#include "tablewndops.h"

// Only pointers to these classes appear here, so code that uses what tableView() or enumTable()
// returns has to include their own headers.
class symbolTableEnum;
class symbolTableView;
class MiddleWin;

// The MDI window of one symbol table, and the object through which the rest of the
// program reaches the symbols. The motion-control window ("MotContSymbol") holds the
// read-only enumeration table instead of a table view and answers the motion lookups.
class symbolWnd : public MdiWindowBase,
                  public SymbolWndOps,
                  public EditTargetOps,
                  public TableCsvWnd
{
    Q_OBJECT
public:
    symbolWnd(const QString &title, QWidget *parent);
    ~symbolWnd() override;

    // Null in the window that holds the enumeration table, as enumTable() is in the others, so
    // test the pointer before using it.
    symbolTableView *tableView() const { return m_tableView; }
    symbolTableEnum *enumTable() const { return m_enumTable; }

    void initWnd() override;
    // The motion-control window reports the same type, so the type alone does not tell the two
    // kinds apart.
    WND_TYPE getWndType() const override { return WND_SYMBOL; }
    bool saveWnd(const QString &dir) override;
    QString refusedFileReport() const override;
    // Reports success whatever the argument, as there is nothing to compile.
    bool compileWnd(const QString &) override { return true; }
    void undo() override;
    void redo() override;
    void resetMonitor() override {}
    // Leaves the caller's list as it is and adds no variable to it.
    void getMonitorList(QList<VARIABLE> &) override {}
    void startMonitor() override {}
    void stopMonitor() override {}
    void find(const QString &text, bool &found) override;
    void findAll(const QString &text, QList<FIND_RESULT> &hits) override;
    void replace(const QString &findText, const QString &replaceText, bool &done) override;
    void replaceAll(const QString &findText, const QString &replaceText, bool &done) override;
    void gotoPos(int row, int column) override;
    void toStartPosRow() override;
    void toEndPosRow() override;
    void toStartPosAll() override;
    void toEndPosAll() override;

    // SymbolWndOps
    QString addressOf(const QString &symbol) const override;
    QString symbolOf(const QString &address) const override;
    bool symbolInfo(const QString &address, QString &symbol, QString &note) const override;
    // This method, renameSymbolOf and setAddressNote are not const, unlike the lookups around
    // them, and so cannot be called through a const reference.
    void writeSymbol(const QString &address, const QString &symbol) override;
    bool renameSymbolOf(const QString &address, const QString &symbol) override;
    bool isValidSymbolName(const QString &text) const override;
    QString symbolNameRefusal(const QString &text) const override;
    bool isValidAddress(const QString &text) const override;
    bool containsSymbol(const QString &name) const override;
    void collectNotes(QStringList &notes, QStringList &addresses) const override;
    QString noteOf(const QString &text) const override;
    void setAddressNote(const QString &address, const QString &note) override;
    QString enumValue(const QString &text) const override;
    QString enumSymbol(const QString &parameter, const QString &address) const override;
    bool enumSymbolInfo(const QString &parameter, const QString &address, QString &symbol,
                        QString &note) const override;
    void motionOptions(const QString &parameter, QStringList &symbols,
                       QStringList &values) const override;

    // EditTargetOps
    void deleteSelection() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void insertRow() override;
    void deleteRow() override;

    // TableCsvWnd: the tree's Export and Import of the table.
    QList<QStringList> csvRows() const override;
    void importCsvLines(const QList<QStringList> &lines) override;
    QString csvRowRefusal(const QStringList &row) const override;

    bool isLocalSymbolTable() const;
    void setAddressNotes(const QStringList &pairs);
    // Returns nothing, so the caller does not learn here whether the lines were taken;
    // symbolTableView::importSymbols gives that answer as a bool.
    void importSymbols(const QList<QStringList> &lines);
    void exportSymbols(QList<QStringList> &lines) const;
    int annotatedRowCount() const;
    void gotoCell(int row, int column);
    void setViewTitle(const QString &title);

private:
    // The MDI area the window belongs to, shown in it or not.
    MiddleWin *owningArea() const;

    symbolTableView *m_tableView = nullptr;
    symbolTableEnum *m_enumTable = nullptr;
};

// Makes symbolWnd the window of the symbol table kind.
void registerSymbolWindow();
