#pragma once

#include <QStringList>
#include <QTableWidget>

class QComboBox;
class QMenu;

// The variable table of a function block: one row per variable with its name, class
// (IN, IN_OUT, OUT, TEMP), data type, initial value, power-down hold and note. A name
// is checked as it is typed and shown red when it cannot be used; valid rows get local
// addresses in the constant pool when the block is checked and become the block's
// "CREATE_VAR" declaration lines.
class fbParamaterTable : public QTableWidget
{
    Q_OBJECT
public:
    enum Column { NameColumn, ClassColumn, TypeColumn, InitialColumn, HoldColumn, NoteColumn };

    explicit fbParamaterTable(QWidget *parent = nullptr);

    // Whether name may name the variable of row (the other rows are checked for a
    // duplicate).
    bool validateName(const QString &name, int row) const;
    // The row's name is set and coloured as a name typed in place is.
    bool isRowValid(int row) const;

    static QString variableDataType(const fbParamaterTable *table, QString &name);
    static QString localAddressOf(const fbParamaterTable *table, const QString &name);
    static QString variableAtAddress(const fbParamaterTable *table, const QString &address);

    // Local addresses for the valid typed rows; -1 when the constant pool is full (the
    // check fails), else the row count.
    int assignLocalAddresses();
    void createVarLines(QStringList &lines) const;
    void parameterRows(QStringList &rows) const;
    void rowsAsStrings(QStringList &cells) const;
    void loadRows(const QStringList &cells);
    void loadCreateVarLines(const QStringList &lines);
    void ensureClassGroups();

    QComboBox *typeEditor() const { return m_typeEditor; }
    QMenu *contextMenu() const { return m_contextMenu; }

signals:
    // A cell's text was changed by the user or a row operation.
    void edited();

public slots:
    void onTableCellPressed(int row, int col);
    void onTableCurrentCellChanged(int currentRow, int currentColumn, int, int);
    void onTableCellChanged(int row, int col);
    void onTypeComBoxIndeChanged(const QString &text);
    void onInsertRowUp();
    void onInsertRowDown();
    void onDeleteRow();
    void tableScroll(int);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setupTable();
    void createContextMenu();
    void initDefaultRows();
    void fillRow(int row, const QString &variableClass);
    void insertRowAt(int position, const QString &variableClass);
    int appendRow();
    void showTypeEditor(int row);
    QString text(int row, int col) const;

    QMenu *m_contextMenu = nullptr;
    QComboBox *m_typeEditor = nullptr;
};
