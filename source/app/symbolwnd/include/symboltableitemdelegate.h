#pragma once

#include <QItemDelegate>

class WLineEdit;
class symbolTableView;

// Edits the cells of a symbol table with three persistent line edits, one per column,
// laid over the cell being edited. It never writes the model: a finished edit leaves as
// updateContent, which the view turns into an undoable command.
class symbolTableItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit symbolTableItemDelegate(symbolTableView *view);
    ~symbolTableItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    WLineEdit *editorOf(int column) const;
    // Commits the text of the editor that is open, as leaving it would; nothing when none is.
    void commitOpenEditor();
    int editRow() const { return m_editRow; }
    int editColumn() const { return m_editColumn; }

    // The committed text of each column.
    static QString symbolText(const QString &typed);
    static QString addressText(const QString &typed) { return typed.toUpper(); }

signals:
    void updateContent(int row, int column, QString text);

public slots:
    void hideEdit();
    void hideAddrEdit();
    void hideNoteEdit();
    void editDown();
    void editAddrDown();
    void editNoteEdit();
    void finishEdit();
    void finishAddrEdit();
    void finishNoteEdit();
    void pasteSetSlot(QString text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openEditor(WLineEdit *editor, const QStyleOptionViewItem &option);
    void fillEditor(const QModelIndex &index);
    void closeEditor(WLineEdit *editor);
    void setCurrent(int row, int column);

    WLineEdit *m_symbolEdit = nullptr;
    WLineEdit *m_addrEdit = nullptr;
    WLineEdit *m_noteEdit = nullptr;
    int m_editRow = -1;
    int m_editColumn = -1;
    symbolTableView *m_view;
};
