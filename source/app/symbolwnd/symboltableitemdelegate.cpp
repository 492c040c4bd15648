/*
 * Opens a line edit over a cell on a double click or a key press and sends the finished text out
 * through updateContent. A double click loads the cell's present text, while a key press starts
 * from an empty editor and passes the key on to it. m_editRow and m_editColumn hold the cell being
 * edited, and the slots that commit rely on them. Those slots share one order: read the text, hide
 * the editor, emit, and then, where the edit moves on, set the next current cell.
 */
#include "symboltableitemdelegate.h"

#include "symboltableview.h"

#include "inputwidgets.h"
#include "plc.h"
#include "tablerowsundo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QRegExpValidator>

namespace {

const char kEditorStyle[] = "QLineEdit{background-color: lightblue; border:1px solid #000000;}";

} // namespace

symbolTableItemDelegate::symbolTableItemDelegate(symbolTableView *view)
    : QItemDelegate(view)
    , m_view(view)
{
    m_symbolEdit = new WLineEdit(view);
    m_addrEdit = new WLineEdit(view);
    m_noteEdit = new WLineEdit(view);
    for (WLineEdit *e : {m_symbolEdit, m_addrEdit, m_noteEdit}) {
        e->setStyleSheet(QString::fromLatin1(kEditorStyle));
        e->hide();
        e->installEventFilter(this);
    }
    // The RZ50 series (function-block programs) takes longer symbols.
    m_symbolEdit->setByteLimit(controllerCapabilities().functionBlockPrograms ? 30 : 10);
    m_addrEdit->setByteLimit(32);
    m_addrEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9.]+$")), m_addrEdit));
    m_noteEdit->setByteLimit(100);

    // For each editor, editHide commits and stays on the cell, editDown commits and moves on, and
    // pasteSet replaces the text and commits it.
    connect(m_symbolEdit, &WLineEdit::editHide, this, &symbolTableItemDelegate::finishEdit);
    connect(m_symbolEdit, &WLineEdit::editDown, this, &symbolTableItemDelegate::editDown);
    connect(m_symbolEdit, &WLineEdit::pasteSet, this, &symbolTableItemDelegate::pasteSetSlot);
    connect(m_addrEdit, &WLineEdit::editHide, this, &symbolTableItemDelegate::finishAddrEdit);
    connect(m_addrEdit, &WLineEdit::editDown, this, &symbolTableItemDelegate::editAddrDown);
    connect(m_addrEdit, &WLineEdit::pasteSet, this, &symbolTableItemDelegate::pasteSetSlot);
    connect(m_noteEdit, &WLineEdit::editHide, this, &symbolTableItemDelegate::finishNoteEdit);
    connect(m_noteEdit, &WLineEdit::editDown, this, &symbolTableItemDelegate::editNoteEdit);
    connect(m_noteEdit, &WLineEdit::pasteSet, this, &symbolTableItemDelegate::pasteSetSlot);
}

symbolTableItemDelegate::~symbolTableItemDelegate()
{
    // The editors are children of the view, which may be going already.
    delete m_symbolEdit;
    delete m_addrEdit;
    delete m_noteEdit;
}

// Painting announces nothing: a change notification from paint would repaint the
// cell, which would paint again, for ever. The view refreshes itself on changes.
void symbolTableItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QItemDelegate::paint(painter, option, index);
}

WLineEdit *symbolTableItemDelegate::editorOf(int column) const
{
    // Any column other than 1 and 2 gets the symbol editor.
    return column == 1 ? m_addrEdit : column == 2 ? m_noteEdit : m_symbolEdit;
}

QString symbolTableItemDelegate::symbolText(const QString &typed)
{
    // simplified() trims the ends and reduces inner blanks to one space each, so "  Start  pump "
    // becomes "Start_pump" with a single underscore.
    return typed.simplified().replace(QLatin1Char(' '), QLatin1Char('_'));
}

void symbolTableItemDelegate::openEditor(WLineEdit *editor, const QStyleOptionViewItem &option)
{
    editor->clear();
    const QRect r = option.rect;
    editor->resize(r.width(), r.height());
    // The cell's rectangle is relative to the viewport, but the editor is a child of the view
    // itself, so the sizes of the headers are added.
    editor->move(r.left() + m_view->verticalHeader()->width(),
                 r.top() + m_view->horizontalHeader()->height() + 1);
    // Shown before it takes the focus, because a hidden widget does not receive it at once.
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

bool symbolTableItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option,
                                          const QModelIndex &index)
{
    if (!index.isValid())
        return QItemDelegate::editorEvent(event, model, option, index);
    if (event->type() == QEvent::MouseButtonDblClick) {
        openEditor(editorOf(index.column()), option);
        fillEditor(index);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        WLineEdit *editor = editorOf(index.column());
        openEditor(editor, option);
        // Set only after openEditor() has moved the focus: if that makes another open editor
        // commit, its text still goes to its own cell.
        m_editRow = index.row();
        m_editColumn = index.column();
        QKeyEvent *key = static_cast<QKeyEvent *>(event);
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       ushort(key->count()));
        // Without this the key that opened the editor would be lost. sendEvent() returns only
        // after the event is handled, so a copy on the stack is enough.
        QCoreApplication::sendEvent(editor, &copy);
        return true;
    }
    return QItemDelegate::editorEvent(event, model, option, index);
}

void symbolTableItemDelegate::fillEditor(const QModelIndex &index)
{
    m_editRow = index.row();
    m_editColumn = index.column();
    editorOf(m_editColumn)->setText(m_view->tableModel()->cellText(m_editRow, m_editColumn));
}

void symbolTableItemDelegate::closeEditor(WLineEdit *editor)
{
    // Hiding the editor and moving the focus must not raise editHide, which would run the finish
    // slot and commit a second time.
    editor->blockSignals(true);
    editor->hide();
    m_view->setFocus(Qt::OtherFocusReason);
    editor->blockSignals(false);
}

void symbolTableItemDelegate::commitOpenEditor()
{
    // isHidden() is used and not isVisible(), so an editor still counts as open while the whole
    // window is out of sight.
    if (!m_symbolEdit->isHidden())
        finishEdit();
    else if (!m_addrEdit->isHidden())
        finishAddrEdit();
    else if (!m_noteEdit->isHidden())
        finishNoteEdit();
}

// Closes the editor without emitting updateContent, so on its own it drops the typed text; the
// commit slots read the text before they call it. The address and note versions work the same way.
void symbolTableItemDelegate::hideEdit()
{
    closeEditor(m_symbolEdit);
}

void symbolTableItemDelegate::hideAddrEdit()
{
    closeEditor(m_addrEdit);
}

void symbolTableItemDelegate::hideNoteEdit()
{
    closeEditor(m_noteEdit);
}

void symbolTableItemDelegate::setCurrent(int row, int column)
{
    m_view->setCurrentIndex(m_view->tableModel()->index(row, column));
}

void symbolTableItemDelegate::editDown()
{
    // Kept in a local because the receivers of updateContent run before setCurrent() and could
    // change m_editRow.
    const int row = m_editRow;
    const QString text = symbolText(m_symbolEdit->text());
    hideEdit();
    emit updateContent(row, m_editColumn, text);
    setCurrent(row, 1);
}

void symbolTableItemDelegate::editAddrDown()
{
    const int row = m_editRow;
    const QString text = addressText(m_addrEdit->text());
    hideAddrEdit();
    emit updateContent(row, m_editColumn, text);
    setCurrent(row, 2);
}

void symbolTableItemDelegate::editNoteEdit()
{
    const QString text = m_noteEdit->text();
    hideNoteEdit();
    emit updateContent(m_editRow, m_editColumn, text);
    // After a note the edit goes on at the symbol of the next row. With 10 rows, row 8 leads to
    // row 9, column 0, while row 9 is the last and stays on its note.
    if (m_editRow + 1 < m_view->tableModel()->rowCount()) {
        ++m_editRow;
        setCurrent(m_editRow, 0);
    } else {
        setCurrent(m_editRow, 2);
    }
}

// Commits as editDown() does but leaves the current cell where it is; the other two finish slots
// match it.
void symbolTableItemDelegate::finishEdit()
{
    const QString text = symbolText(m_symbolEdit->text());
    hideEdit();
    emit updateContent(m_editRow, m_editColumn, text);
}

void symbolTableItemDelegate::finishAddrEdit()
{
    const QString text = addressText(m_addrEdit->text());
    hideAddrEdit();
    emit updateContent(m_editRow, m_editColumn, text);
}

void symbolTableItemDelegate::finishNoteEdit()
{
    const QString text = m_noteEdit->text();
    hideNoteEdit();
    emit updateContent(m_editRow, m_editColumn, text);
}

// Tab leaves a cell as Return does, to the next one; Shift+Tab to the one before. Left to
// the view, Tab would move its current cell under an editor that stays open.
bool symbolTableItemDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The editors are the delegate's own, not the view's: the base's editor handling
    // (commit and close on Return and focus loss) must not see their events.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Qt reports Shift+Tab as Key_Backtab, so Key_Tab below means forward. Other keys return false
    // and reach the editor as usual.
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    if (watched == m_symbolEdit && key == Qt::Key_Tab) {
        editDown();
    } else if (watched == m_addrEdit && key == Qt::Key_Tab) {
        editAddrDown();
    } else if (watched == m_noteEdit && key == Qt::Key_Tab) {
        editNoteEdit();
    } else if (watched == m_symbolEdit || watched == m_addrEdit || watched == m_noteEdit) {
        // The cell is noted before the commit, whose receivers could change the members.
        const int row = m_editRow;
        const int column = m_editColumn;
        if (watched == m_symbolEdit)
            finishEdit();
        else if (watched == m_addrEdit)
            finishAddrEdit();
        else
            finishNoteEdit();
        // From row 4, column 0 the step back goes to row 3, column 2; from the very first cell it
        // goes nowhere.
        if (column > 0)
            setCurrent(row, column - 1);
        else if (row > 0)
            setCurrent(row - 1, 2);
    } else {
        return false;
    }
    // Marks the key as handled, so neither the editor nor the view acts on it again.
    return true;
}

// Takes only the first cell of the first pasted line: "ab", a tab and "cd" give "ab". With no
// lines, value(0) is an empty string, whose split still has one empty part, so first() is valid.
// The field replaces the editor's whole text and is committed at once.
void symbolTableItemDelegate::pasteSetSlot(QString text)
{
    // The lines as the table's paste reads them: a CR LF line end leaves no CR behind.
    const QString field = pastedTableLines(text).value(0).split(QLatin1Char('\t')).first();
    if (m_editColumn == 1) {
        m_addrEdit->setText(field);
        finishAddrEdit();
    } else if (m_editColumn == 2) {
        m_noteEdit->setText(field);
        finishNoteEdit();
    } else {
        m_symbolEdit->setText(field);
        finishEdit();
    }
}
