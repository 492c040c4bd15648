/*
 * Edits the variables of a function block, one per row, and links them to their local addresses
 * and to the declaration lines of an instruction list. An edited name is checked at once and the
 * verdict is kept as the colour of its cell, which later steps read instead of checking again. The
 * address lives in the row's vertical header: it is written by the allocation or by loading
 * declarations, and the lookups and the writing of declarations find only rows where one of these
 * ran before. Rows of one class stand together, and deleting leaves at least one row per class in
 * the table.
 */
#include "fbparamatertable.h"

#include "constantpool.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "plc.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextCodec>

namespace {

// The order matters: the default rows take their classes from it by index, and ensureClassGroups
// expects the groups in this order.
const QStringList kClasses{"IN", "IN_OUT", "OUT", "TEMP"};
const QStringList kTypes{"BOOL", "WORD", "DWORD", "REAL"};

// The whole text must be a number: "10", "-1.5", ".5" and "1e3" pass, while an empty text and "1a"
// do not.
bool isNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch();
}

// The number a declaration line carries for the type. BOOL, and also an empty type, falls through
// to 0; loadCreateVarLines must be changed along with this.
QString typeCode(const QString &type)
{
    if (type == QLatin1String("WORD"))
        return QStringLiteral("2");
    if (type == QLatin1String("DWORD"))
        return QStringLiteral("3");
    if (type == QLatin1String("REAL"))
        return QStringLiteral("14");
    return QStringLiteral("0");
}

// IN_OUT has no branch of its own and is the 0 at the end, which loadCreateVarLines turns back
// into IN_OUT.
QString classCode(const QString &variableClass)
{
    if (variableClass == QLatin1String("IN"))
        return QStringLiteral("1");
    if (variableClass == QLatin1String("OUT"))
        return QStringLiteral("2");
    if (variableClass == QLatin1String("TEMP"))
        return QStringLiteral("3");
    return QStringLiteral("0");
}

// The brush style is tested too, so that only a foreground really set on the item counts. A
// missing item is not red.
bool isRed(const QTableWidgetItem *item)
{
    return item && item->foreground().color() == QColor(Qt::red) &&
           item->foreground().style() != Qt::NoBrush;
}

} // namespace

fbParamaterTable::fbParamaterTable(QWidget *parent)
    : QTableWidget(parent)
{
    setupTable();
    createContextMenu();
}

void fbParamaterTable::setupTable()
{
    setStyleSheet(
        QStringLiteral(
            "QTableWidget{ background-color: rgb(240, 240, 240); gridline-color : rgb(127, 127, "
            "127); font-size: %1px;}QTableWidget::item{background-color: rgb(255, 255, 255); "
            "padding-top: 0;}QTableWidget::item:selected {background-color: "
            "lightblue}QHeaderView::section{background-color: rgb(240, 240, 240); "
            "padding-bottom: 0; padding-top: 0; padding-left: 3; font-size: %2px; "
            "}QHeaderView{background-color: rgb(240, 240, 240);}QComboBox{border:1px solid grey; "
            "font-size: %3px;}QComboBox QAbstractItemView::item{height: %4px; font-size: %5px;}")
            .arg(12)
            .arg(12)
            .arg(12)
            .arg(17)
            .arg(12));
    horizontalHeader()->setFixedHeight(24);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultSectionSize(17);
    verticalHeader()->setFixedWidth(40);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    setColumnCount(6);
    setRowCount(4);
    horizontalHeader()->setStretchLastSection(true);
    setMinimumHeight(100);
    setHorizontalHeaderLabels({tr("Symbol"), tr("Variable type"), tr("Data type"),
                               tr("Initial value"), tr("Power down hold"), tr("Notes")});
    // Done before the signals are connected below, so building the default rows does not reach the
    // slots, which also need m_typeEditor to exist.
    initDefaultRows();

    m_typeEditor = new QComboBox(this);
    m_typeEditor->setView(new QListView(m_typeEditor));
    m_typeEditor->addItems(kTypes);
    m_typeEditor->hide();
    // Rows as high as the data-type drop-down that edits them, so that it shows whole, and
    // the four rows of a new block shown whole below the header, a scroll bar beside.
    const int rowHeight = qMax(17, m_typeEditor->sizeHint().height());
    // The default size serves rows added later; the four rows already there are set one by one.
    verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, rowHeight);
    m_typeEditor->setFixedHeight(rowHeight);
    setMinimumHeight(qMax(100, horizontalHeader()->height() + 4 * rowHeight + 2 * frameWidth() +
                                   horizontalScrollBar()->sizeHint().height()));

    connect(this, &QTableWidget::cellPressed, this, &fbParamaterTable::onTableCellPressed);
    connect(this, &QTableWidget::currentCellChanged, this,
            &fbParamaterTable::onTableCurrentCellChanged);
    connect(this, &QTableWidget::cellChanged, this, &fbParamaterTable::onTableCellChanged);
    connect(m_typeEditor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) {
                if (index >= 0)
                    onTypeComBoxIndeChanged(m_typeEditor->itemText(index));
            });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &fbParamaterTable::tableScroll);
}

void fbParamaterTable::createContextMenu()
{
    m_contextMenu = new QMenu(this);
    auto *up = new QAction(tr("Insert Row"), this);
    auto *down = new QAction(tr("Insert Row Down"), this);
    auto *del = new QAction(tr("Delete Row"), this);
    m_contextMenu->addAction(up);
    m_contextMenu->addAction(down);
    m_contextMenu->addAction(del);
    connect(up, &QAction::triggered, this, &fbParamaterTable::onInsertRowUp);
    connect(down, &QAction::triggered, this, &fbParamaterTable::onInsertRowDown);
    connect(del, &QAction::triggered, this, &fbParamaterTable::onDeleteRow);
}

void fbParamaterTable::contextMenuEvent(QContextMenuEvent *)
{
    m_contextMenu->exec(QCursor::pos());
}

// Gives the row a full set of new items, which the rest of the class relies on when it writes to
// cells. Signals are blocked so that filling does not count as an edit. The empty header stands
// for a variable without an address.
void fbParamaterTable::fillRow(int row, const QString &variableClass)
{
    const QSignalBlocker blocker(this);
    setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
    for (int c = 0; c < columnCount(); ++c) {
        QString t;
        if (c == ClassColumn)
            t = variableClass;
        else if (c == HoldColumn)
            t = tr("Not Keep");
        auto *item = new QTableWidgetItem(t);
        // Class, data type and hold cannot be typed over; the data type is changed through the
        // drop-down instead.
        if (c == ClassColumn || c == TypeColumn || c == HoldColumn)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        setItem(row, c, item);
    }
}

void fbParamaterTable::initDefaultRows()
{
    for (int r = 0; r < 4; ++r)
        fillRow(r, kClasses.at(r));
}

// A missing item reads as empty text, so callers need not tell it from a blank cell.
QString fbParamaterTable::text(int row, int col) const
{
    const QTableWidgetItem *i = item(row, col);
    return i ? i->text() : QString();
}

void fbParamaterTable::showTypeEditor(int row)
{
    m_typeEditor->setFixedWidth(columnWidth(TypeColumn));
    {
        const QSignalBlocker blocker(m_typeEditor);
        // Blocked because setting the index would run onTypeComBoxIndeChanged and report an edit
        // nobody made. A blank type gives index -1, so choosing the first entry, BOOL, is still a
        // change and gets stored.
        m_typeEditor->setCurrentIndex(kTypes.indexOf(text(row, TypeColumn)));
    }
    m_typeEditor->move(x() + verticalHeader()->width() + columnViewportPosition(TypeColumn),
                       y() + horizontalHeader()->height() + rowViewportPosition(row));
    m_typeEditor->show();
    m_typeEditor->setFocus(Qt::OtherFocusReason);
}

void fbParamaterTable::onTableCurrentCellChanged(int currentRow, int currentColumn, int, int)
{
    m_typeEditor->hide();
    if (currentColumn != TypeColumn || currentRow < 0)
        return;
    showTypeEditor(currentRow);
}

// Pressing the cell that is already current raises no change of the current cell, so the drop-down
// hidden by scrolling would not come back without this slot.
void fbParamaterTable::onTableCellPressed(int row, int col)
{
    if (col == TypeColumn && m_typeEditor->isHidden())
        showTypeEditor(row);
}

void fbParamaterTable::onTypeComBoxIndeChanged(const QString &value)
{
    if (QTableWidgetItem *i = item(currentRow(), TypeColumn)) {
        i->setText(value);
        emit edited();
    }
}

void fbParamaterTable::tableScroll(int)
{
    // The drop-down is placed by coordinates when shown and does not move with the rows.
    m_typeEditor->hide();
}

// Says whether the name may be used in this row. A blank name is accepted, as it only means that
// the row is not in use; past that check the name has at least one character, so at(0) is valid.
bool fbParamaterTable::validateName(const QString &name, int row) const
{
    if (name.trimmed().isEmpty())
        return true;
    if (name.at(0).isDigit())
        return false;
    // parameterRows joins name, class and type with '#', so a name containing one could not be
    // split again.
    if (name.contains(QLatin1Char('#')))
        return false;
    // A declaration line splits at blanks: a name with one would not load back.
    for (const QChar ch : name)
        if (ch.isSpace())
            return false;
    // Names that read like device addresses are refused in either case: "SM10" here, "X1" or "m10"
    // below. The letter alone, or letters followed by something other than a number, such as "XA",
    // pass.
    const QString upper = name.toUpper();
    if ((upper.startsWith(QLatin1String("SM")) || upper.startsWith(QLatin1String("SD"))) &&
        isNumber(upper.mid(2)))
        return false;
    if (QStringLiteral("XYMSTCDVZRKHNPI").contains(upper.at(0)) && isNumber(upper.mid(1)))
        return false;
    // Without an instruction module the comparison with the mnemonics is left out and the other
    // checks still apply.
    if (insModule *ins = insModule::instance()) {
        for (const instructionDefinition *d : ins->definitions())
            if (d && d->mnemonic().compare(upper, Qt::CaseInsensitive) == 0)
                return false;
    }
    // The row itself is left out, or a name would clash with its own entry.
    for (int r = 0; r < rowCount(); ++r)
        if (r != row && text(r, NameColumn).compare(name, Qt::CaseInsensitive) == 0)
            return false;
    QStringList names;
    getSubroutineNames(names);
    getFunctionBlockNames(names);
    for (const QString &n : qAsConst(names))
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// Reads the verdict that onTableCellChanged left in the colour. A name written while signals are
// blocked is not judged, so its colour has to be set by hand.
bool fbParamaterTable::isRowValid(int row) const
{
    const QTableWidgetItem *name = item(row, NameColumn);
    return name && !name->text().isEmpty() && !isRed(name);
}

void fbParamaterTable::onTableCellChanged(int row, int col)
{
    if (col == NameColumn) {
        QTableWidgetItem *i = item(row, col);
        if (i) {
            // Setting the colour raises cellChanged as well, which would enter this slot again.
            const QSignalBlocker blocker(this);
            i->setForeground(validateName(i->text(), row) ? QColor(Qt::black) : QColor(Qt::red));
        }
    }
    emit edited();
}

void fbParamaterTable::insertRowAt(int position, const QString &variableClass)
{
    insertRow(position);
    fillRow(position, variableClass);
}

int fbParamaterTable::appendRow()
{
    const int r = rowCount();
    insertRowAt(r, QString());
    return r;
}

void fbParamaterTable::onInsertRowUp()
{
    const int r = currentRow();
    if (r < 0)
        return;
    // The new row takes the class of the row it is inserted at, which keeps the rows of a class
    // together; onDeleteRow and ensureClassGroups depend on that.
    insertRowAt(r, text(r, ClassColumn));
    emit edited();
}

void fbParamaterTable::onInsertRowDown()
{
    const int r = currentRow();
    if (r < 0)
        return;
    insertRowAt(r + 1, text(r, ClassColumn));
    emit edited();
}

void fbParamaterTable::onDeleteRow()
{
    const int r = currentRow();
    if (r < 0)
        return;
    const QString cls = text(r, ClassColumn);
    // Since a class is one unbroken group, looking at the two neighbours is enough to know whether
    // this is its last row. The last one is emptied instead of removed, keeping its class and hold
    // setting, so the user can still insert rows of that class.
    const bool sameAbove = r > 0 && text(r - 1, ClassColumn) == cls;
    const bool sameBelow = r + 1 < rowCount() && text(r + 1, ClassColumn) == cls;
    if (sameAbove || sameBelow) {
        removeRow(r);
    } else {
        const QSignalBlocker blocker(this);
        // Without the address the row is no longer declared or found by the lookups.
        if (QTableWidgetItem *h = verticalHeaderItem(r))
            h->setText(QString());
        for (int c : {int(NameColumn), int(TypeColumn), int(InitialColumn), int(NoteColumn)})
            if (QTableWidgetItem *i = item(r, c))
                i->setText(QString());
        // With signals blocked the emptied name is not checked again, and a red cell would stay
        // red.
        if (QTableWidgetItem *i = item(r, NameColumn))
            i->setForeground(QColor(Qt::black));
    }
    emit edited();
}

// The comparison ignores case, and on a match name is changed to the spelling in the table. Red
// rows are passed over. An empty result means no table, no match, or a row whose type is not
// chosen yet.
QString fbParamaterTable::variableDataType(const fbParamaterTable *table, QString &name)
{
    if (!table)
        return QString();
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *i = table->item(r, NameColumn);
        if (i && !isRed(i) && i->text().compare(name, Qt::CaseInsensitive) == 0) {
            name = i->text();
            return table->text(r, TypeColumn);
        }
    }
    return QString();
}

// Finds only rows that have an address, so a name typed since the last allocation gives an empty
// result.
QString fbParamaterTable::localAddressOf(const fbParamaterTable *table, const QString &name)
{
    if (!table)
        return QString();
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *h = table->verticalHeaderItem(r);
        if (h && !h->text().isEmpty() &&
            table->text(r, NameColumn).compare(name, Qt::CaseInsensitive) == 0)
            return h->text();
    }
    return QString();
}

// The reverse of localAddressOf, used when a list is read back. The address must match the header
// exactly, case included.
QString fbParamaterTable::variableAtAddress(const fbParamaterTable *table, const QString &address)
{
    if (!table)
        return QString();
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *h = table->verticalHeaderItem(r);
        if (h && h->text() == address)
            return table->text(r, NameColumn);
    }
    return QString();
}

// Gives the usable rows new addresses from the constant pool, from the top down. Returns the row
// count, or -1 when there is no pool or it has no room; rows already handled then keep their new
// address and those below still show their old one.
int fbParamaterTable::assignLocalAddresses()
{
    specificPLC *plc = specificPLC::instance();
    ConstantPool *pool = plc ? plc->constantPool() : nullptr;
    for (int r = 0; r < rowCount(); ++r) {
        const QString type = text(r, TypeColumn);
        if (!isRowValid(r) || type.isEmpty()) {
            // A row emptied or turned red since the last check is declared no more.
            if (QTableWidgetItem *h = verticalHeaderItem(r))
                h->setText(QString());
            continue;
        }
        if (!pool)
            return -1;
        // The type decides how much is taken: a byte for BOOL, a word for WORD, and a double word
        // for the rest, so REAL takes the same as DWORD.
        qint32 offset;
        if (type == QLatin1String("BOOL"))
            offset = pool->allocateByte(quint8(65));
        else if (type == QLatin1String("WORD"))
            offset = pool->allocateWord(quint16(1));
        else
            offset = pool->allocateDword(quint32(1));
        if (offset < 0)
            return -1;
        if (!verticalHeaderItem(r))
            setVerticalHeaderItem(r, new QTableWidgetItem);
        // The header shows the pool offset less 4: offset 10 becomes "L6".
        verticalHeaderItem(r)->setText(QStringLiteral("L%1").arg(offset - 4));
    }
    return rowCount();
}

void fbParamaterTable::createVarLines(QStringList &lines) const
{
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem *h = verticalHeaderItem(r);
        if (!h || h->text().isEmpty())
            continue;
        // A WORD input named Speed at L0 gives "CREATE_VAR L0 2 1 //Speed", the five parts
        // loadCreateVarLines expects. The four values are put in by a single arg call, so a '%' in
        // a name is not taken for a place mark.
        lines << QStringLiteral("CREATE_VAR %1 %2 %3 //%4")
                     .arg(h->text(), typeCode(text(r, TypeColumn)), classCode(text(r, ClassColumn)),
                          text(r, NameColumn));
    }
}

// Lists what a caller of the block can connect, as "Speed#IN#WORD". TEMP rows are internal and
// left out, as are rows with a refused name or no type.
void fbParamaterTable::parameterRows(QStringList &rows) const
{
    for (int r = 0; r < rowCount(); ++r) {
        const QString cls = text(r, ClassColumn), type = text(r, TypeColumn);
        if (isRowValid(r) && cls != QLatin1String("TEMP") && !type.isEmpty())
            rows << text(r, NameColumn) + QLatin1Char('#') + cls + QLatin1Char('#') + type;
    }
}

void fbParamaterTable::rowsAsStrings(QStringList &cells) const
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            cells << text(r, c);
}

// Takes the cells row by row, six to a row, as rowsAsStrings writes them. An incomplete row at the
// end is dropped: 13 cells fill 2 rows. Rows beyond the list stay as they are, and so do the
// addresses in the headers.
void fbParamaterTable::loadRows(const QStringList &cells)
{
    const int n = cells.size() / 6;
    while (rowCount() < n)
        appendRow();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < 6; ++c)
            if (QTableWidgetItem *i = item(r, c))
                i->setText(cells.at(6 * r + c)); // the name is checked as typed
}

void fbParamaterTable::loadCreateVarLines(const QStringList &lines)
{
    QTextCodec *codec = QTextCodec::codecForName("GB2312");
    int next = 0;
    for (const QString &line : lines) {
        // Passing through the codec turns characters it cannot hold into substitutes, and the text
        // is cut at the first null character. Without the codec the line is used as it is.
        QString t = codec ? codec->toUnicode(codec->fromUnicode(line)) : line;
        const int nul = t.indexOf(QChar(0));
        if (nul >= 0)
            t.truncate(nul);
        const QStringList tokens = t.simplified().split(QLatin1Char(' '));
        if (tokens.size() != 5)
            continue;
        // Counted only for lines with five parts, so a skipped line leaves no gap. The rows are
        // overwritten from the top, whatever class they had before.
        const int r = next++;
        if (r >= rowCount())
            appendRow();
        const QString type = tokens.at(2) == QLatin1String("2")    ? QStringLiteral("WORD")
                             : tokens.at(2) == QLatin1String("3")  ? QStringLiteral("DWORD")
                             : tokens.at(2) == QLatin1String("14") ? QStringLiteral("REAL")
                                                                   : QStringLiteral("BOOL");
        const QString cls = tokens.at(3) == QLatin1String("1")   ? QStringLiteral("IN")
                            : tokens.at(3) == QLatin1String("2") ? QStringLiteral("OUT")
                            : tokens.at(3) == QLatin1String("3") ? QStringLiteral("TEMP")
                                                                 : QStringLiteral("IN_OUT");
        if (!verticalHeaderItem(r))
            setVerticalHeaderItem(r, new QTableWidgetItem);
        verticalHeaderItem(r)->setText(tokens.at(1));
        // Drops the "//" in front of the name. Signals are not blocked, so the name is checked as
        // if typed.
        item(r, NameColumn)->setText(tokens.at(4).mid(2));
        item(r, TypeColumn)->setText(type);
        item(r, ClassColumn)->setText(cls);
    }
    ensureClassGroups();
}

// Walks the groups in the order of kClasses and inserts a blank row where one is missing. Two IN
// lines loaded over the default rows leave IN, IN, OUT, TEMP; row 2 then holds OUT where IN_OUT is
// expected, and inserting there gives IN, IN, IN_OUT, OUT, TEMP. Existing rows are not reordered.
void fbParamaterTable::ensureClassGroups()
{
    int r = 0;
    for (int e = 0; e < kClasses.size(); ++e) {
        const QString expected = kClasses.at(e);
        // Past the last row the remaining classes are simply appended, one row each.
        if (r >= rowCount()) {
            insertRowAt(rowCount(), expected);
            r = rowCount();
            continue;
        }
        if (text(r, ClassColumn) == expected) {
            while (r < rowCount() && text(r, ClassColumn) == expected)
                ++r;
        } else {
            insertRowAt(r, expected);
            ++r;
        }
    }
}
