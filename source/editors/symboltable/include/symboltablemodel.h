#pragma once

#include "symboltablerow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The table model of one symbol table: presents the table's rows (the list its owner
// keeps, set once with setRowList), changes the row set, checks symbol names and device
// addresses and keeps the red marks of invalid and duplicate cells right. Lookups span
// every table through globalSymbolList(). The model owns neither the list nor the rows,
// except that removeRowAt deletes the row it removes. Columns: 0 symbol, 1 address,
// 2 note.
class symbolTableViewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The instruction-list lines of every program element that uses a symbol; the
    // program windows answer it (collectInstructionUses).
    using InstructionUses = std::function<void(const QString &symbol, QStringList &lines)>;

    symbolTableViewModel();

    void setRowList(QList<SymbolTableRow *> *rows);
    const QList<SymbolTableRow *> *rowList() const { return m_rows; }
    void setInstructionUses(InstructionUses uses) { m_uses = std::move(uses); }
    // Whether any program line uses the text (a symbol or a device) as an operand.
    bool hasUses(const QString &text) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Stable, by the column's texts ignoring case; empty texts first when ascending.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void refresh();
    void notifyCellChanged(int row, int column);
    QString cellText(int row, int column) const;

    // Row maintenance.
    void appendEmptyRows();
    void appendRow(const QString &symbol, const QString &address, const QString &note);
    void insertEmptyRow(int row);
    void removeRowAt(int row);
    void setAddressNote(const QString &address, const QString &note);
    void setAddressSymbol(const QString &address, const QString &symbol);

    // Lookups over every table (ignoring case, first row in list order).
    static QString noteOf(const QString &text);
    static QString addressOfSymbol(const QString &text);
    static QString symbolOfAddress(const QString &text);
    // Outputs untouched when no row has the address.
    static void symbolAndNoteOfAddress(const QString &address, QString &symbol, QString &note);
    // Exact, case matters.
    static bool containsSymbol(const QString &text);
    // This table only, exact.
    QString localSymbolOfAddress(const QString &text) const;

    // Checks.
    static bool isValidAddress(const QString &text);
    // The one check of a symbol name, whatever gives it (a typed cell, a paste, Replace,
    // an import, the element symbol dialog).
    static bool isValidSymbolName(const QString &text);
    // Why isValidSymbolName refuses text, for the user; empty when it passes, and for an
    // empty text, which takes a name away.
    static QString symbolNameRefusal(const QString &text);
    static bool isConstantLiteral(const QString &text);
    static bool hasValidStringEscapes(const QString &text);
    static bool hasValidNameCharacters(const QString &text);
    static bool looksLikeDeviceAddress(const QString &text);
    static bool isValidIdentifier(const QString &text);
    // False when another row holds the text; that row is then marked red.
    bool checkSymbolUnique(const QString &text, int row);
    bool checkAddressUnique(const QString &text, int row);
    // A text left a cell of column: a single remaining holder turns valid again.
    static void revalidateDuplicates(const QString &oldText, int column);
    // Copies the rows into the table: row i takes source i, rows past the table are
    // appended; the table's rows beyond the source keep their content.
    void loadRows(const QList<SymbolTableRow *> &rows);
    // Whether the programs that use the symbol of oldAddress can take newAddress; the
    // reason is appended to message when not.
    bool checkAddressChange(const QString &newAddress, const QString &oldAddress,
                            QString &message) const;

    // Fill an empty table with the special relays and registers of the controller model.
    void addSystemRegisters();
    void addSystemRegistersRZ30Class();
    void addSystemRegistersGeneral();

public slots:
    // Stores an edited cell, runs the checks of its column and notifies the view.
    void updateContent(int row, int col, QString str);

private:
    void appendNew(SymbolTableRow *row);
    void addRegisters(bool rz30Class);

    QList<SymbolTableRow *> *m_rows = nullptr;
    InstructionUses m_uses;
};
