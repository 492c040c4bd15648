#pragma once

#include "symbolfile.h"
#include "symboltablemodel.h"
#include "symboltablerow.h"

#include "findoptions.h"
#include "keptfile.h"
#include "wndtype.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One cell of an edit, copy, cut, paste or clear: its position and a text.
struct SymbolCellItem
{
    int row = 0;
    int column = 0;
    QString text;
};

// One symbol table of the project without its widgets: its name, its rows (each also in
// globalSymbolList()), its model, its ".smb" file, find and replace and the sort by a
// column header. The table window shows it; the window hands it the current cell,
// which the search operations move.
class SymbolTable
{
public:
    explicit SymbolTable(const QString &title);
    // Takes every row out of globalSymbolList() and deletes it.
    ~SymbolTable();
    SymbolTable(const SymbolTable &) = delete;
    SymbolTable &operator=(const SymbolTable &) = delete;

    QString title() const { return m_title; }
    // The name, and so the file name of the next save.
    void setTitle(const QString &title) { m_title = title; }
    // "GlobalSymbol" in either language.
    bool isGlobalTable() const;
    static bool isGlobalTableName(const QString &title);

    symbolTableViewModel *model() { return &m_model; }
    const symbolTableViewModel *model() const { return &m_model; }
    const QList<SymbolTableRow *> &rows() const { return m_rows; }
    int rowCount() const { return m_rows.size(); }
    // Puts the rows in the order given: row i becomes the row that stood at order[i]
    // (a permutation of every row; anything else is ignored).
    void setRowOrder(const QList<int> &order);

    // Reads the table's file from folder: its rows when the file is taken; otherwise the
    // defaults (the special registers for the global table, 30 empty rows for another).
    // A file that is there but refused is kept: neither these defaults nor rows typed or
    // imported later are written over it until the user agrees (dropRefusedFile).
    tv::symbols::ReadResult load(const QString &folder, const QString &projectPassword);
    // Why the file read by load was refused; empty when it was taken or missing.
    QString refusedFileError() const { return m_kept.reason(); }
    // Rows were imported in place of the refused file since it was read.
    bool importedOverRefusedFile() const { return m_kept.edited(); }
    // The rows shown go in place of the refused file at the next save.
    void dropRefusedFile() { m_kept.release(); }
    // The refused file, kept until the user agrees to replace it (see the window's save).
    tv::RefusedFileKeeper &keeper() { return m_kept; }
    // Symbol, address and note of every row: whatever changed them differs.
    QByteArray contentFingerprint() const;
    // Writes the rows to folder, or the refused file this table still keeps (see load)
    // as it came. False with the reason when the file cannot be written.
    bool save(const QString &folder, const QString &projectPassword, QString *error = nullptr);
    void fillDefaults();

    // Where replace and replaceAll hand their changed cells: the window checks them as a
    // typed cell is checked, renames the programs' uses and keeps one undo step; false
    // when refused. Without one the cells are stored unless a symbol name is refused.
    using CellWriter = std::function<bool(const QList<SymbolCellItem> &cells)>;
    void setCellWriter(CellWriter writer) { m_cellWriter = std::move(writer); }

    // Search and replace. row and column are the current cell, moved to the hit.
    bool find(const QString &text, const tv::FindOptions &options, int &row, int &column) const;
    void findAll(const QString &text, const tv::FindOptions &options,
                 QList<FIND_RESULT> &results) const;
    void replace(const QString &findText, const QString &replaceText,
                 const tv::FindOptions &options, int &row, int &column, bool &done);
    void replaceAll(const QString &findText, const QString &replaceText,
                    const tv::FindOptions &options, bool &done);

    // A click on a column header: the address column sorts by address order, ascending
    // first and then alternating; another column sorts by the model in indicatorOrder.
    void onHorizontalHeaderClick(int column, Qt::SortOrder indicatorOrder);
    // -1 when a (a before b), 1 when after, 0 when equal, in the address order.
    static int compareAddressText(const QString &a, const QString &b);
    void sortByAddressAscending(int first, int last);
    void sortByAddressDescending(int first, int last);
    int lastSortColumn() const { return m_lastSortColumn; }
    bool addressSortedAscending() const { return m_addressSortedAscending; }

    // Bulk operations of the window and the main window.
    void exportSymbols(QList<QStringList> &lines) const;
    void addressNotes(QStringList &notes, QStringList &addresses) const;
    void setAddressNotes(const QStringList &pairs);
    int annotatedRowCount() const;
    void importSymbols(const QList<QStringList> &lines);
    // The rows (symbol, address, note) importSymbols makes of lines.
    static QList<QStringList> importedRows(const QList<QStringList> &lines);

private:
    void clearRows();
    bool writeCells(const QList<SymbolCellItem> &cells);
    bool matchesString(const QString &cell, const QString &text,
                       const tv::FindOptions &options) const;
    bool matchesCell(int row, int column, const QString &text,
                     const tv::FindOptions &options) const;
    bool matchesRow(int row, const QString &text, int &column) const;
    void sortByAddress(int first, int last, bool ascending);

    QString m_title;
    QList<SymbolTableRow *> m_rows;
    symbolTableViewModel m_model;
    tv::RefusedFileKeeper m_kept;
    CellWriter m_cellWriter;
    int m_lastSortColumn = -1;
    bool m_addressSortedAscending = true;
};
