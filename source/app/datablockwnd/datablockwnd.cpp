/*
 * Shows and edits a table of registers with type, scale, value and note, and turns its rows into
 * the entries exchanged with the controller. Each table row has a record at the same index of
 * m_rows, so a row inserted or removed must change both. A text set in a cell emits cellChanged;
 * tableCellChanged then checks it, colours cells and updates the record. Edits such as paste,
 * delete and replace run through editRows, which hands them to the undo stack as a span of rows.
 * Saving and CSV export use the cell texts, while transfers use the records.
 */
#include "datablockwnd.h"

#include "tablecsv.h"

#include "batchsetvaluedlg.h"
#include "datablockeditdlg.h"
#include "datablockfile.h"
#include "datablockrules.h"
#include "editmenuhooks.h"
#include "findoptions.h"
#include "globalstate.h"
#include "middlewin.h"
#include "programwnd.h"
#include "project.h"
#include "userinteraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QUndoStack>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace db = tv::datablock;

namespace {

constexpr int kColumns = 5;
constexpr int kDefaultRows = 30;
// Delete Row keeps at least this many rows: further deleted rows are reset instead.
constexpr int kKeptRows = 30;
const QBrush kAccepted(Qt::white);
const QBrush kRefused(Qt::lightGray);

// A match on any one prefix is enough; an empty text matches none of the letters passed here.
bool startsWithAny(const QString &text, std::initializer_list<const char *> letters)
{
    for (const char *l : letters)
        if (text.startsWith(QLatin1String(l)))
            return true;
    return false;
}

} // namespace

// Row first, then column: copy() relies on this order to put the cells of one row next to each
// other.
bool dataBlockCellLess(const dataBlockCell &a, const dataBlockCell &b)
{
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

dataBlockTableWnd::dataBlockTableWnd(const QString &title, QWidget *parent)
    : MdiWindowBase(title, parent)
{
    initWnd();
    buildContextMenu();
}

dataBlockTableWnd::~dataBlockTableWnd()
{
    // The table's signals reach the records: cut them first, and the records go last.
    if (m_table) {
        m_table->removeEventFilter(this);
        m_table->disconnect(this);
        m_table->verticalScrollBar()->disconnect(this);
    }
    if (m_undoStack)
        m_undoStack->disconnect(this);
    // The combo boxes are children of the table's viewport. Deleting the table first would delete
    // them too, and the two deletes here would then hit freed objects.
    delete m_typeCombo;
    delete m_scaleCombo;
    delete m_table;
    m_typeCombo = m_scaleCombo = nullptr;
    m_table = nullptr;
    qDeleteAll(m_rows);
    m_rows.clear();
}

// The type a name forces on its row. The word letters are tested first, which keeps "SD10" away
// from the bit letter "S": "SD10" with BIT becomes WORD, "S10" with WORD becomes BIT. A type that
// already suits the name stays, so "D10" keeps DWORD or FLOAT.
QString dataBlockTableWnd::typedType(const QString &name, const QString &type)
{
    const bool wordLetter = startsWithAny(name, {"D", "V", "Z", "R", "C", "T", "SD"});
    if (wordLetter && type == QLatin1String("BIT"))
        return QStringLiteral("WORD");
    if (!wordLetter && startsWithAny(name, {"X", "Y", "M", "S"}) && type != QLatin1String("BIT"))
        return QStringLiteral("BIT");
    return type;
}

// One lookup for both type and scale words: a type code wins, then a scale is tried, and 0 means
// that neither was recognised.
int dataBlockTableWnd::codeOf(const QString &text)
{
    if (const int type = db::typeCodeOf(text))
        return type;
    // A scale named in either language: a file or a paste may come from the other one.
    switch (comboIndexOf(text)) {
    case 0: return db::ScaleDecimal;
    case 1: return db::ScaleHexadecimal;
    default: return 0;
    }
}

int dataBlockTableWnd::comboIndexOf(const QString &text)
{
    // The order must match the items initWnd puts into the type combo box, since the index is used
    // to select one of them.
    static const QStringList types{QStringLiteral("BIT"), QStringLiteral("WORD"),
                                   QStringLiteral("DWORD"), QStringLiteral("FLOAT")};
    const int type = types.indexOf(text);
    // Type and scale indexes overlap: "BIT" and "Decimal" both give 0, "WORD" and "Hexadecimal"
    // both give 1. The caller has to know which column the text came from.
    if (type >= 0)
        return type;
    if (text == tr("Decimal"))
        return 0;
    if (text == tr("Hexadecimal"))
        return 1;
    return db::scaleIndexOf(text);
}

QString dataBlockTableWnd::scaleText(int index) const
{
    // Any index but 1, including the -1 of an unknown word, counts as decimal.
    return index == 1 ? tr("Hexadecimal") : tr("Decimal");
}

void dataBlockTableWnd::initWnd()
{
    // A second call would build another table over the first and connect everything again.
    if (m_table)
        return;
    setStyleSheet(QStringLiteral(
        "QTableWidget{ background-color: rgb(240, 240, 240); gridline-color : rgb(216, 216, "
        "216)}QTableWidget::item:selected { color: rgb(0, 0, 0); background-color: "
        "lightblue}QHeaderView{background-color: rgb(240, 240, "
        "240);}QHeaderView::section{background-color: white;}QComboBox{border:1px solid grey;}"));
    m_table = new QTableWidget(kDefaultRows, kColumns, this);
    m_undoStack = new QUndoStack(this);
    m_table->setHorizontalHeaderLabels(
        {tr("Reg Name"), tr("Type"), tr("Scale"), tr("Value"), tr("Notes")});
    QHeaderView *h = m_table->horizontalHeader();
    h->setFixedHeight(25);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setDefaultSectionSize(120);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setStretchLastSection(true);
    QHeaderView *v = m_table->verticalHeader();
    v->setFixedWidth(60);
    v->setDefaultSectionSize(20);
    v->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->installEventFilter(this);
    m_table->setItemDelegate(new UndoableCellDelegate(m_undoStack, this, m_table));
    // Connected before loadFile runs, because the loaded texts reach the records only through
    // tableCellChanged. The combo boxes do not exist yet at this point, so the slots that use them
    // have to cope with null pointers.
    connect(m_table, &QTableWidget::cellPressed, this, &dataBlockTableWnd::tableCurrentCellPressed);
    connect(m_table, &QTableWidget::currentCellChanged, this,
            &dataBlockTableWnd::tableCurrentCellChanged);
    connect(m_table, &QTableWidget::cellChanged, this, &dataBlockTableWnd::tableCellChanged);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &dataBlockTableWnd::tableScroll);

    if (!loadFile()) {
        // No file was taken, so the table keeps its kDefaultRows rows. The records are made first,
        // then the items, to give each row both halves.
        resetRows(m_table->rowCount());
        for (int r = 0; r < m_table->rowCount(); ++r)
            initRow(r);
        // The blank rows shown over a refused file are the baseline: saveWnd compares the table
        // with this fingerprint to tell whether anything was edited since.
        if (m_kept.keeps()) {
            QList<QStringList> texts;
            allRowTexts(texts);
            m_kept.setShownContent(tv::textRowsFingerprint(texts));
        }
    }

    // Children of the viewport, since visualRect gives viewport coordinates and
    // tableCurrentCellChanged moves a box straight to them.
    m_typeCombo = new QComboBox(m_table->viewport());
    m_scaleCombo = new QComboBox(m_table->viewport());
    for (QComboBox *c : {m_typeCombo, m_scaleCombo}) {
        c->setView(new QListView(c));
        c->setFixedSize(120, 21);
        c->hide();
    }
    m_typeCombo->addItems({QStringLiteral("BIT"), QStringLiteral("WORD"), QStringLiteral("DWORD"),
                           QStringLiteral("FLOAT")});
    m_scaleCombo->addItems({tr("Decimal"), tr("Hexadecimal")});
    // Connected after the items are in: adding the first item to an empty box already changes its
    // current text.
    connect(m_typeCombo, &QComboBox::currentTextChanged, this,
            &dataBlockTableWnd::regTypeScaleChanged);
    connect(m_scaleCombo, &QComboBox::currentTextChanged, this,
            &dataBlockTableWnd::regTypeScaleChanged);
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, &dataBlockTableWnd::onCanRedoSlot);
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, &dataBlockTableWnd::onCanUndoSlot);
    setWidget(m_table);
}

// ---- rows

void dataBlockTableWnd::initRow(int row)
{
    // Blocked so that the five new items neither run the cell check nor mark the project modified.
    // The record is not touched here: callers put a fresh dataBlockRow at this index themselves.
    const QSignalBlocker block(m_table);
    const QStringList texts{QString(), QStringLiteral("BIT"), tr("Decimal"), QString(), QString()};
    for (int c = 0; c < kColumns; ++c) {
        auto *item = new QTableWidgetItem(texts.at(c));
        item->setBackground(kAccepted);
        // Type and scale cannot be typed into; they change through the combo boxes or from code.
        if (c == 1 || c == 2)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, c, item);
    }
}

void dataBlockTableWnd::resetRows(int count)
{
    // The window owns the records through plain pointers, so they are deleted before the list is
    // cleared. The count passed must be the table's row count.
    qDeleteAll(m_rows);
    m_rows.clear();
    m_rows.reserve(count);
    for (int i = 0; i < count; ++i)
        m_rows.append(new dataBlockRow);
}

void dataBlockTableWnd::insertEmptyRow(int row)
{
    // A row past the end is pulled back to the row count, which appends; a negative one inserts at
    // the top.
    row = qBound(0, row, m_table->rowCount());
    m_table->insertRow(row);
    m_rows.insert(row, new dataBlockRow);
    initRow(row);
}

void dataBlockTableWnd::removeRowAt(int row)
{
    // An out-of-range row is ignored, which also keeps takeAt below within the list.
    if (row < 0 || row >= m_table->rowCount())
        return;
    m_table->removeRow(row);
    delete m_rows.takeAt(row);
}

void dataBlockTableWnd::removeRowsAt(int row, int count)
{
    // The span is cut to the table: row 28 with count 5 in a table of 30 rows removes two.
    row = qBound(0, row, m_table->rowCount());
    count = qBound(0, count, m_table->rowCount() - row);
    if (count == 0)
        return;
    hideCombos();
    m_table->model()->removeRows(row, count);
    // The index stays the same on purpose: each takeAt moves the next record up into this place.
    for (int i = 0; i < count; ++i)
        delete m_rows.takeAt(row);
}

void dataBlockTableWnd::editRows(int first, int count, const std::function<void()> &edit)
{
    // first and count describe the rows as they are before the edit; a pure insertion passes count
    // 0. The edits passed in capture locals by reference, so they have to run before this call
    // returns, and replaceAll reads its result right afterwards.
    TableRowsCommand::run(m_undoStack, this, first, count, edit);
}

int dataBlockTableWnd::undoRowCount() const
{
    return m_table->rowCount();
}

QStringList dataBlockTableWnd::undoRowTexts(int row) const
{
    QStringList texts;
    for (int c = 0; c < kColumns; ++c)
        texts << cellText(row, c);
    return texts;
}

void dataBlockTableWnd::undoSpliceRows(int row, int count, const QList<QStringList> &rows)
{
    hideCombos();
    // The rows both sides have in common are overwritten in place, and only the difference is
    // removed or inserted. With count 3 and five new rows, kept is 3 and two rows go in at row +
    // 3; with count 5 and two new rows, three are removed from row + 2.
    const int kept = qMin(count, rows.size());
    if (count > kept) {
        removeRowsAt(row + kept, count - kept);
    } else if (rows.size() > kept) {
        const int at = row + kept;
        const int added = rows.size() - kept;
        {
            const QSignalBlocker block(m_table);
            m_table->model()->insertRows(at, added);
        }
        QList<dataBlockRow *> fresh;
        fresh.reserve(added);
        for (int i = 0; i < added; ++i)
            fresh.append(new dataBlockRow);
        // The list is rebuilt once with the new records in the middle, instead of shifting its
        // tail for each one.
        m_rows = m_rows.mid(0, at) + fresh + m_rows.mid(at);
        for (int r = at; r < at + added; ++r)
            initRow(r);
    }
    // Type and scale before the name, as a file row is read; a name can force its type,
    // so a row the first pass left otherwise is entered once more.
    static const int order[kColumns] = {1, 2, 0, 3, 4};
    for (int i = 0; i < rows.size(); ++i) {
        // A row that already shows its texts is skipped. The second pass serves a row such as D0
        // with BIT: entering the name turns BIT into WORD, then the next pass writes BIT again,
        // and the name, now unchanged, emits nothing that could force the type once more.
        for (int pass = 0; pass < 2 && undoRowTexts(row + i) != rows.at(i); ++pass)
            for (int c : order)
                setCellText(row + i, c, rows.at(i).value(c));
    }
    markModified();
}

QPoint dataBlockTableWnd::undoCurrentCell() const
{
    // The point holds the column in x and the row in y; undoSetCurrentCell unpacks it the same
    // way.
    return {m_table->currentColumn(), m_table->currentRow()};
}

void dataBlockTableWnd::undoSetCurrentCell(QPoint cell)
{
    // With no rows the upper bound below would be -1, under the lower bound of 0.
    if (m_table->rowCount() == 0)
        return;
    selectCell(qBound(0, cell.y(), m_table->rowCount() - 1), qBound(0, cell.x(), kColumns - 1));
}

void dataBlockTableWnd::selectCell(int row, int column)
{
    // A column or row past the end falls back to the current one, for instance when the row to
    // return to has been removed.
    if (column >= m_table->columnCount())
        column = m_table->currentColumn();
    if (row >= m_table->rowCount())
        row = m_table->currentRow();
    if (QTableWidgetItem *item = m_table->item(row, column))
        m_table->setCurrentItem(item);
}

void dataBlockTableWnd::setCellText(int row, int column, const QString &text)
{
    // setText emits cellChanged when the text differs, so a text set from code passes the same
    // check as a typed one, unless the caller has blocked the table's signals. A cell without an
    // item is left alone.
    if (QTableWidgetItem *item = m_table->item(row, column))
        item->setText(text);
}

QString dataBlockTableWnd::cellText(int row, int column) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    return item ? item->text() : QString();
}

void dataBlockTableWnd::setBackground(int row, int column, bool accepted)
{
    if (QTableWidgetItem *item = m_table->item(row, column))
        item->setBackground(accepted ? kAccepted : kRefused);
}

// The colour is also state: collectEntries and refusedDownloadRows read it back from the value
// column to see whether a value was refused. The comparison is with Qt::lightGray, so kRefused has
// to stay that colour.
bool dataBlockTableWnd::isLightGray(int row, int column) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    return item && item->background().color() == QColor(Qt::lightGray);
}

void dataBlockTableWnd::markModified()
{
    // The cells set while a file is read go through the same check as edits but must not mark the
    // project modified.
    if (m_loading)
        return;
    m_kept.markEdited();
    setProjectModified();
}

// ---- the cell checks

void dataBlockTableWnd::tableCellChanged(int row, int column)
{
    // While a row is being built, its name item or its record may not be there yet.
    if (!m_table->item(row, 0) || row >= m_rows.size())
        return;
    const QString text = cellText(row, column);
    dataBlockRow *rec = m_rows.at(row);
    // The check itself sets texts and colours in this row, and each of those would emit
    // cellChanged and enter here again. The price is that a text set below does not update the
    // record, so every branch does that by hand.
    const QSignalBlocker block(m_table);
    switch (column) {
    case 0: {
        setBackground(row, 0, true);
        if (text.isEmpty()) {
            rec->name.clear();
            rec->number = -1;
            rec->valid = false;
            setCellText(row, 0, QString());
            // Without a register the value cell is grey if a value is left in it and white if it
            // is empty.
            setBackground(row, 3, cellText(row, 3).isEmpty());
            return;
        }
        const QString upper = text.toUpper();
        if (upper != text)
            setCellText(row, 0, upper);
        if (!db::isAllowedRegisterName(upper)) {
            rec->name.clear();
            rec->number = -1;
            rec->valid = false;
            setBackground(row, 0, false);
            return;
        }
        rec->name = upper;
        // The name may change the type shown: "D10" entered in a fresh BIT row makes it WORD. This
        // comes before parseRegister, which judges the name together with the record's type.
        const QString typed = typedType(upper, cellText(row, 1));
        if (typed != cellText(row, 1)) {
            setCellText(row, 1, typed);
            rec->type = db::typeCodeOf(typed);
        }
        QString prefix;
        int number = -1;
        if (!db::parseRegister(rec->name, rec->type, prefix, number)) {
            rec->number = -1;
            rec->valid = false;
            // The name itself was allowed, so it is the type cell that shows the register and type
            // do not go together.
            setBackground(row, 1, false);
        } else {
            // A valid record holds the prefix and the number apart, "D" and 10 for "D10"; until
            // then its name is the whole text.
            rec->name = prefix;
            rec->number = number;
            rec->valid = true;
            setBackground(row, 1, true);
            const QString value = cellText(row, 3);
            rec->value = value;
            if (db::checkValue(value, cellText(row, 1), codeOf(cellText(row, 2)))) {
                setBackground(row, 3, true);
            } else if (value.isEmpty()) {
                // If the check does not take an empty value, a newly named register starts at 0,
                // in the cell and in the record alike.
                setCellText(row, 3, QStringLiteral("0"));
                rec->value = QStringLiteral("0");
                setBackground(row, 3, true);
            } else {
                setBackground(row, 3, false);
            }
        }
        break;
    }
    case 1: {
        // Read again from the cell, because a valid record holds only the prefix and parseRegister
        // needs the whole name.
        rec->name = cellText(row, 0);
        rec->type = codeOf(text);
        // In an unnamed row only the type is remembered; it is judged once a name arrives.
        if (rec->name.isEmpty())
            return;
        QString prefix;
        int number = -1;
        if (!db::parseRegister(rec->name, rec->type, prefix, number)) {
            rec->value.clear();
            rec->valid = false;
            setBackground(row, 1, false);
        } else if (prefix == QLatin1String("X") || prefix == QLatin1String("Y") ||
                   (prefix == QLatin1String("C") && number > 199)) {
            rec->value.clear();
            rec->valid = false;
            setBackground(row, 1, true);
        } else {
            rec->name = prefix;
            rec->number = number;
            rec->valid = true;
            // A refused type emptied the record's value; the row sends what it shows.
            rec->value = cellText(row, 3);
            setBackground(row, 1, true);
            setBackground(row, 3, db::checkValue(rec->value, text, codeOf(cellText(row, 2))));
        }
        break;
    }
    case 2: {
        rec->scale = codeOf(text);
        const int index = comboIndexOf(text);
        // The index is kept on the item so that retranslate can write the scale in another
        // language without having to recognise the old word.
        if (QTableWidgetItem *item = m_table->item(row, 2))
            item->setData(Qt::UserRole, index);
        // Shown in the language in use, as the combo box offers it.
        if (index >= 0 && text != scaleText(index))
            setCellText(row, 2, scaleText(index));
        // The same digits may fit one scale and not the other, so the value is judged again.
        if (rec->valid)
            setBackground(row, 3, db::checkValue(rec->value, cellText(row, 1), codeOf(text)));
        break;
    }
    case 3:
        rec->value = text;
        if (text.isEmpty()) {
            // An empty value is refused only where a valid register needs one.
            setBackground(row, 3, !rec->valid);
            return;
        }
        if (!rec->valid)
            return;
        setBackground(row, 3, db::checkValue(text, cellText(row, 1), codeOf(cellText(row, 2))));
        break;
    default: break;
    }
    markModified();
}

// ---- the in-cell combo boxes

void dataBlockTableWnd::hideCombo(QComboBox *combo)
{
    // The scroll bar is connected before the combo boxes are made, so a box may still be null
    // here.
    if (!combo || combo->isHidden())
        return;
    // A box that goes with the focus would hand it on to the table as a Tab does, and
    // the table would move its current cell on past the one just chosen.
    if (combo->hasFocus())
        m_table->setFocus(Qt::OtherFocusReason);
    combo->hide();
}

void dataBlockTableWnd::hideCombos()
{
    hideCombo(m_typeCombo);
    hideCombo(m_scaleCombo);
}

void dataBlockTableWnd::tableCurrentCellChanged(int row, int column, int, int)
{
    if (!m_typeCombo)
        return;
    QComboBox *shown = nullptr;
    // A box edits one cell, so none is shown over a selection of two or more. It replaces the
    // editor that the type and scale cells lack.
    if (m_table->selectedItems().size() < 2 && row >= 0) {
        if (column == 1)
            shown = m_typeCombo;
        else if (column == 2)
            shown = m_scaleCombo;
    }
    for (QComboBox *c : {m_typeCombo, m_scaleCombo})
        if (c != shown)
            hideCombo(c);
    if (shown) {
        {
            // Without the block, showing the box would emit currentTextChanged, which is meant for
            // a choice the user makes.
            const QSignalBlocker block(shown);
            shown->setCurrentIndex(comboIndexOf(cellText(row, column)));
        }
        const QRect cell = m_table->visualRect(m_table->model()->index(row, column));
        shown->move(cell.topLeft());
        shown->show();
        shown->raise();
    }
    showTablePosition(row + 1, column + 1);
}

void dataBlockTableWnd::tableCurrentCellPressed(int row, int column)
{
    // Pressing the cell that is already current emits no currentCellChanged, so a box hidden by
    // scrolling would not come back without this.
    if ((column == 1 && !m_typeCombo->isVisible()) || (column == 2 && !m_scaleCombo->isVisible()))
        tableCurrentCellChanged(row, column, 0, 0);
}

void dataBlockTableWnd::regTypeScaleChanged(const QString &str)
{
    // Only the combo box shown over its own column edits; a re-texted item of a hidden
    // one does not.
    auto *combo = qobject_cast<QComboBox *>(sender());
    const int column = combo == m_typeCombo ? 1 : combo == m_scaleCombo ? 2 : -1;
    if (combo && (!combo->isVisible() || m_table->currentColumn() != column))
        return;
    // One row as one undo step; the new text then goes through tableCellChanged like any other.
    if (QTableWidgetItem *item = m_table->currentItem())
        editRows(item->row(), 1, [&] { item->setText(str); });
}

void dataBlockTableWnd::tableScroll(int)
{
    hideCombos();
}

// ---- keys

bool dataBlockTableWnd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The filter sees the key before the table does. True swallows it, so the table does not
        // also move its current cell after a row was added.
        if (handleKey(key->key()))
            return true;
    }
    return MdiWindowBase::eventFilter(watched, event);
}

void dataBlockTableWnd::keyPressEvent(QKeyEvent *event)
{
    handleKey(event->key());
}

void dataBlockTableWnd::moveQuietly(int row, int column)
{
    // Only this one slot is cut, so that no combo box opens over the new cell; other connections
    // stay live. Callers that want the position shown call showTablePosition themselves.
    disconnect(m_table, &QTableWidget::currentCellChanged, this,
               &dataBlockTableWnd::tableCurrentCellChanged);
    hideCombos();
    m_table->setCurrentCell(row, column);
    connect(m_table, &QTableWidget::currentCellChanged, this,
            &dataBlockTableWnd::tableCurrentCellChanged);
}

bool dataBlockTableWnd::handleKey(int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const int row = m_table->currentRow();
    const int column = m_table->currentColumn();
    // Enter on a register name adds a row below with the next register and the same type, scale
    // and value. nextRegisterName advances name in place; if there is no next one, the key falls
    // through to the last-row rule.
    if (enter && column == 0 && row >= 0 && m_table->item(row, 0)) {
        QString name = cellText(row, 0);
        const QString type = cellText(row, 1);
        if (db::nextRegisterName(name, codeOf(type))) {
            editRows(row + 1, 0, [&] {
                insertEmptyRow(row + 1);
                // name is already the new register here: C199 with WORD is followed by C200, which
                // gets DWORD instead of the copied type.
                const bool counterEdge =
                    name == QLatin1String("C200") && type == QLatin1String("WORD");
                // Type before name, so that the name is judged against the right type. The value
                // comes last and replaces the 0 the name check may have put in.
                setCellText(row + 1, 1, counterEdge ? QStringLiteral("DWORD") : type);
                setCellText(row + 1, 0, name);
                setCellText(row + 1, 2, cellText(row, 2));
                setCellText(row + 1, 3, cellText(row, 3));
                moveQuietly(row + 1, 0);
            });
            showTablePosition(row + 1, 0);
            return true;
        }
    }
    // On the last row, Enter or Down appends an empty row and keeps the column. On any other row
    // the key is left to the table.
    if ((enter || key == Qt::Key_Down) && row >= 0 && row == m_table->rowCount() - 1) {
        editRows(row + 1, 0, [&] {
            insertEmptyRow(row + 1);
            moveQuietly(row + 1, column);
        });
        showTablePosition(row + 1, column);
        return true;
    }
    return false;
}

// ---- soft component input, insert and delete

void dataBlockTableWnd::onSoftComponentInput()
{
    dataBlockEditDlg dialog(this);
    if (tv::ui::execDialog(&dialog) != QDialog::Accepted)
        return;
    QString kind, type, scale, value;
    int first = 0, last = 0;
    dialog.getInputData(kind, type, scale, first, last, value);
    softComponentInput(kind, type, scale, first, last, value);
}

void dataBlockTableWnd::softComponentInput(const QString &prefix, const QString &type,
                                           const QString &scale, int first, int last,
                                           const QString &value)
{
    const int s = qMax(0, m_table->currentRow());
    // The span runs to the end of the table because the fill may both overwrite empty rows and
    // push later ones down.
    editRows(s, m_table->rowCount() - s,
             [&] { batchRegisterInput(prefix, type, scale, first, last, value); });
}

void dataBlockTableWnd::batchRegisterInput(const QString &prefix, const QString &type,
                                           const QString &scale, int first, int last,
                                           const QString &value)
{
    hideCombos();
    const int s = qMax(0, m_table->currentRow());
    // Counted in 64 bits, as last - first + 1 could overflow an int. For a two-word type, 0 to 4
    // gives count 5 and (5 + 1) / 2 = 3 rows, numbered 0, 2 and 4. An end below the start gives no
    // rows.
    const qint64 count = qint64(last) - first + 1;
    const bool pairs = type == QLatin1String("DWORD") || type == QLatin1String("FLOAT");
    const int used = count < 1 ? 0 : int(pairs ? (count + 1) / 2 : count);
    if (used == 0)
        return;
    // The empty rows from s on are filled in place; the rest go in as new rows there,
    // in one step (a whole register range is tens of thousands of rows).
    int inPlace = 0;
    // Stops at the first named row. With s = 2, used = 3, rows 2 and 3 empty and row 4 named, two
    // rows are filled in place and one is inserted at row 4, moving the named row down.
    while (inPlace < used && s + inPlace < m_table->rowCount() &&
           cellText(s + inPlace, 0).isEmpty())
        ++inPlace;
    const int inserted = used - inPlace;
    const int at = s + inPlace;
    // The cell check does not run for these rows, so the loop below fills each record itself and
    // marks it valid. Prefix, type, scale and value must therefore already fit together when they
    // are passed in.
    const QSignalBlocker block(m_table);
    if (inserted > 0) {
        m_table->model()->insertRows(at, inserted);
        QList<dataBlockRow *> added;
        added.reserve(inserted);
        for (int i = 0; i < inserted; ++i)
            added.append(new dataBlockRow);
        m_rows = m_rows.mid(0, at) + added + m_rows.mid(at);
    }
    const int typeCode = codeOf(type);
    const int scaleCode = codeOf(scale);
    // Every row's cells but the name are alike: each is a copy of one made here. The
    // model tells nobody of each new cell (tens of thousands of rows); the view repaints
    // once at the end.
    QTableWidgetItem cells[kColumns];
    const QString texts[kColumns]{prefix, type, scale, value, QString()};
    for (int c = 0; c < kColumns; ++c) {
        cells[c].setText(texts[c]);
        cells[c].setBackground(kAccepted);
        if (c == 1 || c == 2)
            cells[c].setFlags(cells[c].flags() & ~Qt::ItemIsEditable);
        // The same index tableCellChanged would have stored, which retranslate needs.
        if (c == 2)
            cells[c].setData(Qt::UserRole, comboIndexOf(scale));
    }
    {
        const QSignalBlocker quiet(m_table->model());
        for (int i = 0; i < used; ++i) {
            const int r = s + i;
            const int number = first + (pairs ? 2 * i : i);
            auto *name = new QTableWidgetItem(cells[0]);
            name->setText(prefix + QString::number(number));
            // setItem takes ownership and deletes the item it replaces, so rows filled in place
            // leak nothing.
            m_table->setItem(r, 0, name);
            for (int c = 1; c < kColumns; ++c)
                m_table->setItem(r, c, new QTableWidgetItem(cells[c]));
            dataBlockRow *rec = m_rows.at(r);
            rec->name = prefix;
            rec->number = number;
            rec->value = value;
            rec->type = typeCode;
            rec->scale = scaleCode;
            rec->valid = true;
        }
    }
    m_table->viewport()->update();
    markModified();
}

void dataBlockTableWnd::insertRow()
{
    // Without a current cell there is no place to insert at.
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    hideCombos();
    const int column = qMax(0, m_table->currentColumn());
    // Count 0, as no existing row changes: the new row takes the current row's place and that one
    // moves down.
    editRows(row, 0, [&] {
        insertEmptyRow(row);
        selectCell(row, column);
    });
}

void dataBlockTableWnd::onInsertRow()
{
    insertRow();
}

void dataBlockTableWnd::onDeleteRow()
{
    if (m_table->rowCount() <= 1)
        return;
    hideCombos();
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    if (selected.isEmpty())
        return;
    QList<int> rows;
    for (const QTableWidgetItem *item : selected)
        rows.append(item->row());
    // A row with several selected cells appears several times and must be deleted only once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    editRows(rows.first(), rows.last() - rows.first() + 1, [&] {
        // From the bottom up, so the remaining numbers stay right. With 32 rows and rows 0 to 4
        // selected, rows 4 and 3 are removed, the table is then at 30, and rows 2, 1 and 0 are
        // reset.
        for (int i = rows.size() - 1; i >= 0; --i) {
            if (m_table->rowCount() > kKeptRows) {
                removeRowAt(rows.at(i));
            } else {
                const QStringList fresh{QString(), QStringLiteral("BIT"), tr("Decimal"), QString(),
                                        QString()};
                // The name is cleared first, so BIT and the scale after it are not judged against
                // the old register.
                for (int c = 0; c < kColumns; ++c)
                    setCellText(rows.at(i), c, fresh.at(c));
            }
        }
    });
}

void dataBlockTableWnd::deleteRow()
{
    onDeleteRow();
}

// ---- copy, cut, delete, paste

void dataBlockTableWnd::copy()
{
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    if (selected.isEmpty())
        return;
    m_copiedCells.clear();
    for (const QTableWidgetItem *item : selected)
        m_copiedCells.append({item->row(), item->column(), item->text()});
    // selectedItems promises no order, and the join below needs the cells row by row.
    std::sort(m_copiedCells.begin(), m_copiedCells.end(), dataBlockCellLess);
    QString text = m_copiedCells.first().text;
    for (int i = 1; i < m_copiedCells.size(); ++i) {
        // A tab within a row and a line break between rows: D0 and WORD in one row and D1 in the
        // next give "D0", tab, "WORD", line break, "D1". Unselected columns in between leave no
        // gap, so columns 0 and 3 come out side by side.
        text += m_copiedCells.at(i).row == m_copiedCells.at(i - 1).row ? QLatin1Char('\t')
                                                                       : QLatin1Char('\n');
        text += m_copiedCells.at(i).text;
    }
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);
}

void dataBlockTableWnd::cut()
{
    if (m_table->selectedItems().isEmpty())
        return;
    // The copy has to come first, since deleteSelection overwrites the texts it takes.
    copy();
    deleteSelection();
}

void dataBlockTableWnd::deleteSelection()
{
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    const QPair<int, int> span = selectedRowSpan(m_table);
    // The second part is the row count of the selection; 0 means nothing is selected.
    if (span.second == 0)
        return;
    editRows(span.first, span.second, [&] {
        // Type and scale fall back to their defaults, as an empty text is nothing their combo
        // boxes offer.
        for (QTableWidgetItem *item : selected)
            item->setText(item->column() == 1   ? QStringLiteral("BIT")
                          : item->column() == 2 ? tr("Decimal")
                                                : QString());
    });
}

void dataBlockTableWnd::paste()
{
    if (m_table->selectedItems().isEmpty())
        return;
    const int startRow = m_table->currentRow();
    const int startColumn = m_table->currentColumn();
    if (startRow < 0 || startColumn < 0)
        return;
    const QStringList lines = pastedTableLines(QApplication::clipboard()->text());
    QList<dataBlockCell> cells;
    // All lines are judged before any cell is written, so a refused paste changes nothing.
    for (int k = 0; k < lines.size(); ++k) {
        const QStringList fields = lines.at(k).split(QLatin1Char('\t'));
        // A line may have at most three fields and must end within the table: three fields from
        // column 3 would need six columns and are refused.
        if (fields.size() > 3 || startColumn + fields.size() > m_table->columnCount()) {
            tv::ui::warning(this, tr("Warnning"), tr("The information cannot be pasted!"),
                            QMessageBox::Yes);
            return;
        }
        for (int j = 0; j < fields.size(); ++j)
            cells.append({startRow + k, startColumn + j, fields.at(j)});
    }
    // The span reaches to the end because pasteCells may append rows there.
    editRows(startRow, m_table->rowCount() - startRow, [&] { pasteCells(cells); });
}

void dataBlockTableWnd::pasteCells(const QList<dataBlockCell> &cells)
{
    for (const dataBlockCell &c : cells) {
        // Rows are appended until the target exists, so a paste near the bottom makes the table
        // grow.
        while (c.row >= m_table->rowCount())
            insertEmptyRow(m_table->rowCount());
        setCellText(c.row, c.column, c.text);
    }
}

// ---- find and replace

bool dataBlockTableWnd::matches(int row, const QString &text, int findType) const
{
    // The name check keeps names in upper case, so the search text is raised too and must match
    // the whole name.
    if (findType == 1)
        return cellText(row, 0) == text.toUpper();
    if (findType == 3) {
        const tv::FindOptions o = tv::currentFindOptions();
        const Qt::CaseSensitivity cs = o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const QString note = cellText(row, 4);
        // Whole matching compares the complete note; otherwise the text may stand anywhere in it.
        // A find type other than 1 and 3 matches nothing.
        return o.wholeMatching ? QString::compare(note, text, cs) == 0 : note.contains(text, cs);
    }
    return false;
}

void dataBlockTableWnd::find(const QString &text, bool &found)
{
    found = false;
    const tv::FindOptions o = tv::currentFindOptions();
    const int column = o.findType == 3 ? 4 : 0;
    const int current = m_table->currentRow();
    const int count = m_table->rowCount();
    QList<int> order;
    // The rows are listed in the order of the search and then tried one by one. Direction 1 goes
    // up. With current row 5 of 10 and looping on, that is 4 to 0 and then 9 to 5; downwards it is
    // 6 to 9 and then 0 to 5. The current row comes last, so a sole match is found again.
    if (o.findDirection == 1) {
        for (int r = current - 1; r >= 0; --r)
            order.append(r);
        if (o.loopLookup)
            for (int r = count - 1; r >= qMax(0, current); --r)
                order.append(r);
    } else {
        for (int r = current + 1; r < count; ++r)
            order.append(r);
        if (o.loopLookup)
            for (int r = 0; r <= current && r < count; ++r)
                order.append(r);
    }
    for (int r : qAsConst(order)) {
        if (matches(r, text, o.findType)) {
            m_table->setCurrentCell(r, column);
            found = true;
            return;
        }
    }
}

void dataBlockTableWnd::findAll(const QString &text, QList<FIND_RESULT> &hits)
{
    const tv::FindOptions o = tv::currentFindOptions();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        // Direction and looping play no part here: every row is tried from the top, and hits are
        // added to what the caller's list already holds.
        if (!matches(r, text, o.findType))
            continue;
        FIND_RESULT hit;
        hit.wndType = WND_DATA_BLOCK;
        hit.wndName = getWndName();
        hit.row = r;
        hit.column = o.findType == 3 ? 4 : 0;
        hits.append(hit);
    }
}

void dataBlockTableWnd::replace(const QString &findText, const QString &newText, bool &done)
{
    done = false;
    const tv::FindOptions o = tv::currentFindOptions();
    const int row = m_table->currentRow();
    // Only a current row that matches is replaced, after which the search moves on. If it does not
    // match, the call just goes to the next match, and done then tells whether there was one.
    if (row >= 0 && matches(row, findText, o.findType)) {
        if (o.findType == 1) {
            if (!db::isAllowedRegisterName(newText))
                return;
            editRows(row, 1, [&] { setCellText(row, 0, newText.toUpper()); });
        } else {
            QString note = cellText(row, 4);
            if (o.wholeMatching) {
                note = newText;
            } else {
                const Qt::CaseSensitivity cs =
                    o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
                // Only the first occurrence in the note is replaced. The match above ensures that
                // there is one, so at is not -1.
                const int at = note.indexOf(findText, 0, cs);
                note.replace(at, findText.size(), newText);
            }
            editRows(row, 1, [&] { setCellText(row, 4, note); });
        }
        // The outcome of moving on is dropped: the replacement took place even if no further match
        // follows.
        bool moved = false;
        find(findText, moved);
        done = true;
        return;
    }
    find(findText, done);
}

void dataBlockTableWnd::replaceAll(const QString &findText, const QString &newText, bool &done)
{
    done = false;
    // The whole table as one span, so a single undo takes back every replacement.
    editRows(0, m_table->rowCount(), [&] { replaceEach(findText, newText, done); });
}

void dataBlockTableWnd::replaceEach(const QString &findText, const QString &newText, bool &done)
{
    const tv::FindOptions o = tv::currentFindOptions();
    const Qt::CaseSensitivity cs = o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        if (o.findType == 3) {
            QString note = cellText(r, 4);
            if (o.wholeMatching) {
                if (QString::compare(note, findText, cs) != 0)
                    continue;
                note = newText;
            } else {
                // An empty search text would count as contained in every note, and replacing it
                // would insert the new text between all characters.
                if (findText.isEmpty() || !note.contains(findText, cs))
                    continue;
                note.replace(findText, newText, cs);
            }
            setCellText(r, 4, note);
            done = true;
        } else if (o.findType == 1) {
            if (QString::compare(cellText(r, 0), findText.toUpper(), Qt::CaseInsensitive) != 0)
                continue;
            // The new name is the same for every row, so the first matching row decides and
            // nothing has been replaced when this gives up.
            if (!db::isAllowedRegisterName(newText)) {
                done = false;
                return;
            }
            setCellText(r, 0, newText.toUpper());
            done = true;
        }
    }
}

// ---- cursor moves

void dataBlockTableWnd::gotoPos(int row, int column)
{
    m_table->setCurrentCell(row, column);
}

void dataBlockTableWnd::toStartPosRow()
{
    const int row = qMax(0, m_table->currentRow());
    moveQuietly(row, 1);
    showTablePosition(row, 1);
}

void dataBlockTableWnd::toEndPosRow()
{
    const int row = qMax(0, m_table->currentRow());
    moveQuietly(row, m_table->columnCount() - 1);
    showTablePosition(row, m_table->columnCount() - 1);
}

void dataBlockTableWnd::toStartPosAll()
{
    m_table->clearSelection();
    moveQuietly(0, 0);
    showTablePosition(0, 0);
}

void dataBlockTableWnd::toEndPosAll()
{
    m_table->clearSelection();
    moveQuietly(m_table->rowCount() - 1, 0);
    showTablePosition(m_table->rowCount() - 1, 0);
}

// ---- undo state, focus, context menu, texts

void dataBlockTableWnd::undo()
{
    m_undoStack->undo();
}

void dataBlockTableWnd::redo()
{
    m_undoStack->redo();
}

bool dataBlockTableWnd::inUse() const
{
    // A window outside any MDI area counts as in use, since no other window competes for the Edit
    // menu.
    return !mdiArea() || mdiArea()->currentSubWindow() == this;
}

// An import or a read from the controller changes the table while another window may be
// in use: the Edit menu shows that window's state, and this one's when it is taken up.
void dataBlockTableWnd::onCanUndoSlot(bool canUndo)
{
    EditMenuHooks *menu = programWnd::defaultEditMenu();
    if (menu && inUse())
        menu->setUndoEnabled(canUndo);
    markModified();
}

void dataBlockTableWnd::onCanRedoSlot(bool canRedo)
{
    EditMenuHooks *menu = programWnd::defaultEditMenu();
    if (menu && inUse())
        menu->setRedoEnabled(canRedo);
}

void dataBlockTableWnd::focusInEvent(QFocusEvent *event)
{
    MdiWindowBase::focusInEvent(event);
    // Brings the Edit menu up to this window's stack, which may have changed while another window
    // was in use and onCanUndoSlot left the menu alone.
    if (EditMenuHooks *menu = programWnd::defaultEditMenu()) {
        menu->setUndoEnabled(m_undoStack->canUndo());
        menu->setRedoEnabled(m_undoStack->canRedo());
    }
    showTablePosition(m_table->currentRow() + 1, m_table->currentColumn() + 1);
}

void dataBlockTableWnd::buildContextMenu()
{
    m_contextMenu = new QMenu(this);
    // The order of the four actions matters: contextMenuEvent addresses the second by its index,
    // and retranslate pairs texts with actions by position.
    m_contextMenu->addAction(tr("Soft Component Input"), this,
                             &dataBlockTableWnd::onSoftComponentInput);
    m_contextMenu->addAction(tr("Batch settings value"), this,
                             &dataBlockTableWnd::onBatchSettingsValue);
    m_contextMenu->addAction(tr("Insert Row"), this, &dataBlockTableWnd::onInsertRow);
    m_contextMenu->addAction(tr("Delete Row"), this, &dataBlockTableWnd::onDeleteRow);
}

void dataBlockTableWnd::contextMenuEvent(QContextMenuEvent *event)
{
    int valueCells = 0;
    for (const QTableWidgetItem *item : m_table->selectedItems())
        if (item->column() == 3)
            ++valueCells;
    // The batch setting needs at least two value cells, the same limit onBatchSettingsValue
    // checks.
    m_contextMenu->actions().at(1)->setEnabled(valueCells >= 2);
    tv::ui::execMenu(m_contextMenu, event->globalPos());
}

void dataBlockTableWnd::retranslate()
{
    setWndName(tr("Data Block"));
    m_table->setHorizontalHeaderLabels(
        {tr("Reg Name"), tr("Type"), tr("Scale"), tr("Value"), tr("Notes")});
    m_scaleCombo->setItemText(0, tr("Decimal"));
    m_scaleCombo->setItemText(1, tr("Hexadecimal"));
    // Over a refused file, what was shown counts from here in the new words: an edit
    // made before is taken first.
    QList<QStringList> rows;
    if (m_kept.keeps()) {
        allRowTexts(rows);
        m_kept.compareContent(tv::textRowsFingerprint(rows));
    }
    {
        // The same scale in the other language's words: no edit of the row, whose record
        // keeps its scale code.
        const QSignalBlocker quiet(m_table);
        for (int r = 0; r < m_table->rowCount(); ++r)
            if (QTableWidgetItem *item = m_table->item(r, 2))
                setCellText(r, 2, scaleText(item->data(Qt::UserRole).toInt()));
    }
    m_table->viewport()->update();
    if (m_kept.keeps()) {
        // allRowTexts appends, so the old texts have to go first. The new fingerprint becomes the
        // baseline; otherwise the translated scale words alone would look like an edit.
        rows.clear();
        allRowTexts(rows);
        m_kept.setShownContent(tv::textRowsFingerprint(rows));
    }
    const QList<QAction *> actions = m_contextMenu->actions();
    const QStringList texts{tr("Soft Component Input"), tr("Batch settings value"),
                            tr("Insert Row"), tr("Delete Row")};
    for (int i = 0; i < actions.size() && i < texts.size(); ++i)
        actions.at(i)->setText(texts.at(i));
}

void dataBlockTableWnd::changeEvent(QEvent *event)
{
    MdiWindowBase::changeEvent(event);
    // A language switch installs another translator: the texts follow it.
    if (event->type() == QEvent::LanguageChange && m_table) {
        // The steps hold the scale names of the language they were taken in. Dropping
        // them is no edit of the table.
        {
            const QSignalBlocker quiet(m_undoStack);
            m_undoStack->clear();
        }
        // With the stack's signals blocked, onCanUndoSlot and onCanRedoSlot are not called, so the
        // menu is set by hand.
        if (EditMenuHooks *menu = programWnd::defaultEditMenu(); menu && inUse()) {
            menu->setUndoEnabled(false);
            menu->setRedoEnabled(false);
        }
        retranslate();
    }
}

// ---- the file

bool dataBlockTableWnd::loadFile()
{
    const project *p = project::instance();
    // False means that no rows were loaded, and initWnd then fills the table with blank ones.
    if (!p)
        return false;
    QList<db::FileRow> read;
    const db::ReadResult result =
        db::readDataBlockFile(db::dataBlockFilePath(p->workDir()), p->password(), read);
    // Whatever was kept from an earlier read is let go before this result decides anew.
    m_kept.release();
    if (result.status == db::ReadStatus::Refused) {
        // Kept as it is: every save writes it back until the user agrees to replace it.
        m_kept.keep(db::dataBlockFilePath(p->workDir()), result.error);
        SPDLOG_WARN("data block file refused: {}", result.error.toStdString());
        tv::ui::warning(nullptr, tr("Data Block"),
                        tr("The data block file could not be read; the window shows empty "
                           "rows. The file is kept as it is until you agree, at a save after "
                           "an edit, that the rows shown replace it.\n%1")
                            .arg(result.error));
    }
    if (result.status != db::ReadStatus::Ok)
        return false;
    m_loading = true;
    m_table->setRowCount(read.size());
    resetRows(m_table->rowCount());
    for (int i = 0; i < read.size(); ++i) {
        const db::FileRow &row = read.at(i);
        {
            // The items are created silently; the texts set after this block do emit cellChanged,
            // and that is how the records get filled.
            const QSignalBlocker block(m_table);
            for (int c = 0; c < kColumns; ++c) {
                auto *item = new QTableWidgetItem;
                item->setBackground(kAccepted);
                m_table->setItem(i, c, item);
            }
        }
        // Type and scale go in before the name because the name check reads both. The value
        // follows the name, so it replaces a 0 put in for an empty one.
        setCellText(i, 1, row.type);
        // An empty tag counts as decimal, and an unknown one is shown as it stands.
        const QString scale = row.scaleTag == QLatin1String("Hex")   ? tr("Hexadecimal")
                              : row.scaleTag == QLatin1String("Dex") ? tr("Decimal")
                              : row.scaleTag.isEmpty()               ? tr("Decimal")
                                                                     : row.scaleTag;
        setCellText(i, 2, scale);
        setCellText(i, 0, row.name);
        setCellText(i, 3, row.value);
        setCellText(i, 4, row.note);
        for (int c : {1, 2})
            m_table->item(i, c)->setFlags(m_table->item(i, c)->flags() & ~Qt::ItemIsEditable);
    }
    // Cleared only after the last row: setting an item's flags emits cellChanged as well, which
    // would mark the project modified.
    m_loading = false;
    return true;
}

bool dataBlockTableWnd::saveWnd(const QString &folder)
{
    const QString path = db::dataBlockFilePath(folder);
    if (m_kept.keeps()) {
        // Whatever changed the rows counts, however it was made.
        QList<QStringList> texts;
        allRowTexts(texts);
        m_kept.compareContent(tv::textRowsFingerprint(texts));
    }
    const project *p = project::instance();
    const auto ask = [this, p] {
        return p && p->replacesRefusedFile(this, project::RefusedFile::DataBlock);
    };
    QString cause;
    // While a refused file is kept and may not be replaced, its content is written back and the
    // rows shown are not saved. That counts as a successful save unless the writing fails.
    if (!m_kept.mayReplace(ask)) {
        if (m_kept.writeKept(path, &cause))
            return true;
        SPDLOG_WARN("data block not saved: {}", cause.toStdString());
        return false;
    }
    // Taken from the cells, not the records, so rows whose register or value was refused are saved
    // as they are shown.
    QList<db::FileRow> rows;
    rows.reserve(m_table->rowCount());
    for (int r = 0; r < m_table->rowCount(); ++r) {
        db::FileRow row;
        row.name = cellText(r, 0);
        row.type = cellText(r, 1);
        // The file holds language-free tags. Any text but the current word for hexadecimal is
        // stored as "Dex".
        row.scaleTag =
            cellText(r, 2) == tr("Hexadecimal") ? QStringLiteral("Hex") : QStringLiteral("Dex");
        row.value = cellText(r, 3);
        row.note = cellText(r, 4);
        rows.append(row);
    }
    QString error;
    if (!db::writeDataBlockFile(path, p ? p->password() : QString(), getWndName(), rows, &error)) {
        SPDLOG_WARN("data block not saved: {}", error.toStdString());
        return false;
    }
    return true;
}

// ---- transfers

void dataBlockTableWnd::collectEntries(QList<db::Entry> &entries, bool forDownload) const
{
    for (int r = 0; r < m_rows.size(); ++r) {
        const dataBlockRow *rec = m_rows.at(r);
        // A download also leaves out rows whose value is marked as refused. A read keeps them,
        // because it needs only the register.
        if (!rec->valid || (forDownload && isLightGray(r, 3)))
            continue;
        db::Entry e;
        e.prefix = rec->name;
        e.number = rec->number;
        e.type = rec->type;
        e.scale = rec->scale;
        e.value = rec->value;
        entries.append(e);
    }
}

QStringList dataBlockTableWnd::refusedDownloadRows() const
{
    QStringList refused;
    for (int r = 0; r < m_rows.size(); ++r) {
        const QString name = cellText(r, 0).trimmed();
        // The reverse of the download test in collectEntries, for rows that have a name: these are
        // the ones that will not be sent. A row D5 with the text abc is listed as "D5 (abc)".
        if (name.isEmpty() || (m_rows.at(r)->valid && !isLightGray(r, 3)))
            continue;
        refused << QStringLiteral("%1 (%2)").arg(name, cellText(r, 3));
    }
    return refused;
}

void dataBlockTableWnd::buildDownloadData(QList<DataBlockRecord> &runs, bool &protectedArea)
{
    QList<db::Entry> entries;
    collectEntries(entries, true);
    const QList<db::Run> built = db::buildRuns(db::orderEntries(entries), true);
    for (const db::Run &run : built) {
        runs.append({run.name, run.first, run.last, run.words});
        // The flag is only ever raised here, so the caller has to clear it beforehand.
        if (!protectedArea && db::touchesProtectedArea(run.name, run.first, run.last))
            protectedArea = true;
    }
}

void dataBlockTableWnd::buildReadRanges(QList<DataBlockRange> &ranges, bool *protectedArea)
{
    QList<db::Entry> entries;
    // Unlike a download, this takes each valid row whatever its value, and protectedArea may be
    // null if the caller does not need it.
    collectEntries(entries, false);
    const QList<db::Run> built = db::buildRuns(db::orderEntries(entries), false);
    for (const db::Run &run : built) {
        ranges.append({run.name, run.first, run.last});
        if (protectedArea && db::touchesProtectedArea(run.name, run.first, run.last))
            *protectedArea = true;
    }
}

void dataBlockTableWnd::fillValue(int row, const QList<qint16> &words, int k)
{
    const dataBlockRow *rec = m_rows.at(row);
    // A double-word register takes the word at k and the one after it. If the words end at k, 0 is
    // passed with hasHigh false. The caller ensures that k itself is within the list.
    const bool hasHigh = db::isDoubleWordType(rec->type) && k + 1 < words.size();
    const QString text = db::uploadedText(rec->type, rec->scale, quint16(words.at(k)),
                                          hasHigh ? quint16(words.at(k + 1)) : quint16(0), hasHigh);
    // Goes through the cell check, which also brings the record's value up to date.
    setCellText(row, 3, text);
}

void dataBlockTableWnd::exchangeRows(const QList<DataBlockRecord> &singles,
                                     const QList<DataBlockRecord> &runs)
{
    // The values read from the controller are one undo step.
    editRows(0, m_table->rowCount(), [&] { takeReadValues(singles, runs); });
}

void dataBlockTableWnd::takeReadValues(const QList<DataBlockRecord> &singles,
                                       const QList<DataBlockRecord> &runs)
{
    int r = 0;
    while (r < m_rows.size()) {
        const dataBlockRow *rec = m_rows.at(r);
        if (!rec->valid) {
            ++r;
            continue;
        }
        bool filled = false;
        for (const DataBlockRecord &s : singles) {
            // A single value serves only a one-word row that names exactly its register. A
            // double-word row gets nothing from it and goes on to the runs.
            if (s.device == rec->name && s.first == rec->number) {
                if (!db::isDoubleWordType(rec->type) && !s.values.isEmpty()) {
                    fillValue(r, s.values, 0);
                    filled = true;
                }
                break;
            }
        }
        if (filled) {
            ++r;
            continue;
        }
        const DataBlockRecord *run = nullptr;
        for (const DataBlockRecord &candidate : runs)
            if (candidate.device == rec->name && candidate.first <= rec->number &&
                rec->number <= candidate.last) {
                run = &candidate;
                break;
            }
        // No value was read for this register, so the row keeps the one it has.
        if (!run) {
            ++r;
            continue;
        }
        // The rows that follow take the same run while they name its registers.
        do {
            // The offset within the run: for a run from 10 to 13, register 12 takes value 2. If
            // the run brought fewer values than its range, the row is left unchanged.
            const int k = m_rows.at(r)->number - run->first;
            if (k >= 0 && k < run->values.size())
                fillValue(r, run->values, k);
            ++r;
        } while (r < m_rows.size() && m_rows.at(r)->name == run->device &&
                 run->first <= m_rows.at(r)->number && m_rows.at(r)->number <= run->last);
    }
}

// ---- CSV

void dataBlockTableWnd::allRowTexts(QList<QStringList> &rows) const
{
    // Rows are appended, each with its columns in table order. The fingerprints are built from
    // these texts, so the order must be the same at each call.
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < kColumns; ++c)
            texts << cellText(r, c);
        rows.append(texts);
    }
}

void dataBlockTableWnd::importCsvRows(const QList<QStringList> &rows)
{
    // Four header lines and the column titles come first: a shorter file holds no rows
    // and must not empty the table.
    if (rows.size() < 5) {
        tv::ui::warning(this, tr("Data Block"),
                        tr("The file holds no data block rows: nothing was imported."));
        return;
    }
    // One undo step: the whole table before and after.
    editRows(0, m_table->rowCount(), [&] { importRows(rows); });
}

void dataBlockTableWnd::importRows(const QList<QStringList> &rows)
{
    // Five leading lines are not data, so 35 lines make 30 rows. The table is brought to exactly
    // this size before the rows are filled.
    const int n = rows.size() - 5;
    while (m_table->rowCount() < n)
        insertEmptyRow(m_table->rowCount());
    if (m_table->rowCount() > n) {
        hideCombos();
        removeRowsAt(n, m_table->rowCount() - n);
    }
    for (int k = 0; k < n; ++k) {
        // Each row starts as a new one: a short row or a blank line leaves nothing of the
        // old table behind (an initial value would go to the controller).
        delete m_rows.at(k);
        m_rows[k] = new dataBlockRow;
        initRow(k);
        // In the order a loaded row is set (type and scale before the name, so that the
        // name's check sees them), as the import's row check judged it.
        const QStringList &fields = rows.at(5 + k);
        for (int j : {1, 2, 0, 3, 4})
            if (j < fields.size())
                setCellText(k, j, fields.at(j));
    }
}

QList<QStringList> dataBlockTableWnd::csvRows() const
{
    QList<QStringList> rows;
    allRowTexts(rows);
    return rows;
}

void dataBlockTableWnd::importCsvLines(const QList<QStringList> &lines)
{
    importCsvRows(lines);
}

// ---- batch setting

void dataBlockTableWnd::onBatchSettingsValue()
{
    QList<int> rows;
    for (const QTableWidgetItem *item : m_table->selectedItems())
        if (item->column() == 3)
            rows.append(item->row());
    if (rows.size() < 2)
        return;
    // The cell that comes first in the selection is the pattern: its value, type and scale are the
    // starting point for all the others.
    const int pattern = rows.first();
    QString value = cellText(pattern, 3);
    bool ok = false;
    // A decimal number is put in plain form, "007" becoming "7"; other text goes to the dialog as
    // it is.
    const int asDecimal = value.toInt(&ok, 10);
    if (ok)
        value = QString::number(asDecimal);
    const bool isDecimal = codeOf(cellText(pattern, 2)) == db::ScaleDecimal;
    batchSetValueDlg dialog(value, isDecimal, this);
    if (tv::ui::execDialog(&dialog) != QDialog::Accepted)
        return;
    const QString text = dialog.getEquation();
    const QString type = cellText(pattern, 1);
    const QString scale = dialog.isDecimal() ? tr("Decimal") : tr("Hexadecimal");
    const int base = dialog.isDecimal() ? 10 : 16;
    QStringList values;
    if (dialog.isCopyType()) {
        for (int i = 0; i < rows.size(); ++i)
            values << text;
    } else {
        bool read = false;
        // The first character is the operator and the rest the operand, read in the base chosen in
        // the dialog: "+10" means 16 in hexadecimal. An unreadable operand counts as 0.
        int operand = text.mid(1).toInt(&read, base);
        if (!read)
            operand = 0;
        QList<qint32> series;
        if (text.isEmpty() ||
            !db::equationSeries(dialog.getBaseValue(), text.at(0), operand, rows.size(), series))
            return;
        for (qint32 v : qAsConst(series))
            values << QString::number(qlonglong(v), base);
    }
    batchValues(rows, type, scale, values);
}

void dataBlockTableWnd::batchValues(const QList<int> &rows, const QString &type,
                                    const QString &scale, const QStringList &values)
{
    // rows must not be empty, as both ends are dereferenced, and values needs one entry for each
    // row. Rows 3, 7 and 5 give the span from 3 with a count of 5.
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    editRows(*first, *last - *first + 1, [&] {
        for (int i = 0; i < rows.size(); ++i) {
            // Scale before value, so that the value is judged under its new scale.
            setCellText(rows.at(i), 2, scale);
            setCellText(rows.at(i), 3, values.at(i));
            // The next row gets its type before the loop reaches its scale and value. The first
            // row is the pattern the type came from and needs none.
            if (i + 1 < rows.size())
                setCellText(rows.at(i + 1), 1, type);
        }
    });
}

void registerDataBlockWindow()
{
    MiddleWin::setWndFactory(WND_DATA_BLOCK, [](const WndRequest &r) -> MdiWindowBase * {
        return new dataBlockTableWnd(r.name, nullptr);
    });
    // A file's row comes in as its cells typed would stand: a register the Reg Name check
    // takes, a type and a scale the combo boxes offer, a value its check takes.
    tablecsv::RegisterRowRules rules;
    rules.freshType = QStringLiteral("BIT");
    rules.scaleIndex = [](const QString &scale) {
        // comboIndexOf also answers for type words, so they are ruled out first: "WORD" in the
        // scale column would otherwise pass as index 1, hexadecimal.
        const int index = db::typeCodeOf(scale) ? -1 : dataBlockTableWnd::comboIndexOf(scale);
        return index == 0 || index == 1 ? index : -1;
    };
    rules.typedType = [](const QString &reg, const QString &type) {
        return dataBlockTableWnd::typedType(reg, type);
    };
    rules.registerTaken = [](const QString &reg, const QString &type) {
        // Only the verdict of parseRegister matters here; the prefix and number it fills in are
        // dropped.
        QString prefix;
        int number = -1;
        return db::isAllowedRegisterName(reg) &&
               db::parseRegister(reg, db::typeCodeOf(type), prefix, number);
    };
    rules.valueFits = [](const QString &value, const QString &type, int scale) {
        return db::checkValue(value, type, scale == 1 ? db::ScaleHexadecimal : db::ScaleDecimal);
    };
    // The rules are captured by copy because the check is called after this function has returned.
    tablecsv::setRowCheck(QLatin1String(tablecsv::kDataBlockType), [rules](const QStringList &row) {
        return tablecsv::registerRowRefusal(row, rules);
    });
}
