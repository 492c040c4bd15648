/*
 * Edits the Modbus RTU and Modbus TCP master settings of the current PLC as a table with one
 * request per row. The dialog loads rows from specificPLC, and an edited cell passes through
 * applyRule, which normalises the text or replaces it with a fallback. Confirm checks the whole
 * table again and only then stores the rows and marks the project modified. The base class holds
 * the table, the row buttons and the two floating combo boxes, while the derived dialogs add their
 * own columns and limits. The flag m_checking is shared state: it must be false while code writes
 * cells, or the rules run on those writes.
 */
#include "modbustabledlg.h"

#include "csvreader.h"
#include "globalstate.h"
#include "modbustexts.h"
#include "plc.h"
#include "project.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTextCodec>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// Translates in the "QObject" context, the one the QT_TRANSLATE_NOOP marks here use. Under another
// context the lookup would miss and the source text would be shown.
QString mbTr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

using modbustexts::kFunctions;
using modbustexts::kModes;

// A negative result means the text is no known function; callers test for that before they trust a
// function's limits.
int functionIndex(const QString &text)
{
    return modbustexts::functionIndex(text);
}

const char kStyle[] =
    "QTableWidget{ background-color: rgb(240, 240, 240); gridline-color : rgb(216, 216, "
    "216)}QTableWidget::item{background-color: rgb(255, 255, 255)}QTableWidget::item:selected "
    "{ color: rgb(0, 0, 0); background-color: lightblue}QHeaderView{background-color: rgb(240, "
    "240, 240);}QHeaderView::section{background-color: white; margin-left: 2px; margin-top: "
    "0px; margin-right: 0px; margin-bottom: 0px;}";

// Accepts one letter from the given set followed by a decimal number that the current PLC has in
// range. On success out gets the canonical form, so "m007" becomes "M7"; on failure out is left as
// it was. Without a PLC instance there is no range to check against and every device is refused.
bool checkDevice(const QString &text, const char *letters, int mask, QString &out)
{
    // One letter and at least one digit are needed. This also keeps the letter from being empty,
    // which contains() would find in any string.
    if (text.size() < 2)
        return false;
    const QString letter = text.left(1).toUpper();
    if (!QString::fromLatin1(letters).contains(letter))
        return false;
    bool ok = false;
    const int n = text.mid(1).toInt(&ok, 10);
    if (!ok)
        return false;
    const specificPLC *plc = specificPLC::instance();
    if (!plc || !plc->findRegisterInRange(letter, mask, n))
        return false;
    out = letter + QString::number(n);
    return true;
}

} // namespace

namespace modbusrules {

QStringList modeTexts()
{
    return {mbTr(kModes[0]), mbTr(kModes[1])};
}

QStringList functionTexts()
{
    QStringList out;
    for (const char *f : kFunctions)
        out << mbTr(f);
    return out;
}

bool isCircle(const QString &mode)
{
    return modbustexts::modeIndex(mode) == 0;
}

// Serves both combo boxes, since a mode text and a function text each map to their own index. An
// unknown text gives 0, so the combo box always gets a selectable entry.
int comboIndexOfText(const QString &text)
{
    if (isCircle(text))
        return 0;
    if (modbustexts::modeIndex(text) == 1)
        return 1;
    return qMax(0, functionIndex(text));
}

bool checkIpAddress(const QString &text, QString &out)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    QStringList values;
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok, 10);
        if (!ok || v < 0 || v > 255)
            return false;
        values << QString::number(v);
    }
    out = values.join(QLatin1Char('.'));
    return true;
}

bool checkBitDevice(const QString &text, QString &out)
{
    return checkDevice(text, "MS", 1, out);
}

bool checkWordDevice(const QString &text, QString &out)
{
    return checkDevice(text, "DR", 2, out);
}

// Checks the length against the limit of the chosen function. The text left in out is usable even
// when the result is false: it is then the fallback, "0" for functions 4 and 5 and "1" for the
// others. Callers rely on this to repair the cell.
bool checkDataLength(const QString &function, const QString &text, QString &out)
{
    out = QStringLiteral("1");
    const int f = functionIndex(function);
    const bool single = f == 4 || f == 5;
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok) {
        if (single)
            out = QStringLiteral("0");
        return false;
    }
    // Upper limits by function index. Index 2 takes "125" but refuses "126", leaving "1" in out.
    // Entries 4 and 5 only keep the places, because those functions return before the table is
    // read.
    static const int high[] = {2000, 2000, 125, 125, 0, 0, 1968, 123};
    if (single) {
        out = QStringLiteral("0");
        return n == 0;
    }
    // A function that is not known has a negative index and must not reach the array, so its
    // length is only required to be a number.
    if (f >= 0 && (n < 1 || n > high[f]))
        return false;
    out = QString::number(n);
    return true;
}

// Both bounds are included. The number is written back in plain form, so "007" becomes "7"; out is
// untouched on failure.
bool checkNumber(const QString &text, int low, int high, QString &out)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok || n < low || n > high)
        return false;
    out = QString::number(n);
    return true;
}

} // namespace modbusrules

using namespace modbusrules;

// ---- the common table

modbusTableDlg::modbusTableDlg(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
{}

// Builds the widgets both dialogs share and must run before anything touches m_table, m_buttons or
// m_confirm. The group box, Confirm and Cancel are left for the derived constructor to place in
// its own layout.
void modbusTableDlg::initTable(const QString &groupTitle, const QStringList &labels,
                               const QList<int> &widths, const QStringList &extraButtons)
{
    m_group = new QGroupBox(groupTitle, this);
    m_table = new QTableWidget(m_group);
    m_table->setColumnCount(labels.size());
    m_table->setHorizontalHeaderLabels(labels);
    QHeaderView *h = m_table->horizontalHeader();
    h->setFixedHeight(25);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setStretchLastSection(true);
    h->setSectionsClickable(false);
    QHeaderView *v = m_table->verticalHeader();
    v->setFixedWidth(30);
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setDefaultSectionSize(20);
    v->setSectionsClickable(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalScrollBar()->setMaximumHeight(20);
    m_table->verticalScrollBar()->setMaximumWidth(20);
    // The usual widths, wider where a title needs more in the language shown.
    for (int c = 0; c < widths.size(); ++c)
        m_table->setColumnWidth(c, qMax(widths.at(c), h->sectionSizeHint(c)));
    m_table->setStyleSheet(QLatin1String(kStyle));

    m_sideButtons = new QVBoxLayout;
    m_sideButtons->setSpacing(5);
    // The order fixes the indexes used by the connections below: 0 adds, 1 inserts, 2 deletes, 3
    // moves up, 4 moves down and 5 clears. Extra buttons follow from index 6, so a new row button
    // here would shift those of the derived dialogs.
    const char *const rowButtons[] = {
        QT_TRANSLATE_NOOP("QObject", "Newly added"), QT_TRANSLATE_NOOP("QObject", "Insert"),
        QT_TRANSLATE_NOOP("QObject", "Delete"),      QT_TRANSLATE_NOOP("QObject", "Move upward"),
        QT_TRANSLATE_NOOP("QObject", "Move down"),   QT_TRANSLATE_NOOP("QObject", "Clear")};
    for (const char *text : rowButtons) {
        auto *b = new QPushButton(mbTr(text), m_group);
        b->setFixedSize(qMax(80, b->sizeHint().width()), 26);
        m_sideButtons->addWidget(b);
        m_buttons << b;
    }
    if (!extraButtons.isEmpty())
        m_sideButtons->addSpacing(20);
    for (const QString &text : extraButtons) {
        auto *b = new QPushButton(text, m_group);
        b->setFixedSize(qMax(80, b->sizeHint().width()), 26);
        m_sideButtons->addWidget(b);
        m_buttons << b;
    }
    m_sideButtons->addStretch();
    auto *inside = new QHBoxLayout(m_group);
    inside->setContentsMargins(5, 5, 5, 5);
    inside->setSpacing(5);
    inside->addWidget(m_table);
    inside->addLayout(m_sideButtons);

    m_confirm = new QPushButton(mbTr("Confirm"), this);
    m_cancel = new QPushButton(mbTr("Cancel"), this);
    // The combo boxes belong to the dialog and sit in no layout; they are moved over the current
    // cell when it is a mode or function cell.
    m_modeEditor = new QComboBox(this);
    m_modeEditor->addItems(modeTexts());
    m_functionEditor = new QComboBox(this);
    m_functionEditor->addItems(functionTexts());
    // The signal is connected after the items are filled and index 0 is set, so this setup does
    // not reach onComboxIndexChanged.
    for (QComboBox *c : {m_modeEditor, m_functionEditor}) {
        c->setFixedHeight(20);
        c->setCurrentIndex(0);
        c->hide();
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, c](int index) { onComboxIndexChanged(c->itemText(index)); });
    }
    connect(m_table, &QTableWidget::currentCellChanged, this,
            &modbusTableDlg::tableCurrentCellChanged);
    connect(m_table, &QTableWidget::cellChanged, this, &modbusTableDlg::tableCellChanged);
    connect(m_buttons[0], &QPushButton::clicked, this, &modbusTableDlg::onAddButtonClicked);
    connect(m_buttons[1], &QPushButton::clicked, this, &modbusTableDlg::onInsertButtonClicked);
    connect(m_buttons[2], &QPushButton::clicked, this, &modbusTableDlg::onDeleteButtonClicked);
    connect(m_buttons[3], &QPushButton::clicked, this, &modbusTableDlg::onUpButtonClicked);
    connect(m_buttons[4], &QPushButton::clicked, this, &modbusTableDlg::onDownButtonClicked);
    connect(m_buttons[5], &QPushButton::clicked, this, &modbusTableDlg::onClearButtonClicked);
    connect(m_confirm, &QPushButton::clicked, this, &modbusTableDlg::onOkButtonClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    // Resizing a column or scrolling moves the cells but not the floating combo boxes, so these
    // signals hide them.
    connect(h, &QHeaderView::sectionResized, this, &modbusTableDlg::onTableHorHeadSeceionResize);
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &modbusTableDlg::onHoriScrollValueChanged);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &modbusTableDlg::onVerScrollValueChanged);
}

// Finds a button by its shown, translated text. The side buttons are searched first, then Confirm
// and Cancel; an unknown text gives nullptr.
QPushButton *modbusTableDlg::button(const QString &text) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == text)
            return b;
    return text == m_confirm->text() ? m_confirm : text == m_cancel->text() ? m_cancel : nullptr;
}

// A cell without an item reads as an empty string, so callers need no null check.
QString modbusTableDlg::cell(int row, int column) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    return item ? item->text() : QString();
}

// Writes a cell without starting its rule. The earlier value of m_checking is put back rather than
// set to true, because the rules themselves call this while checking is already off.
void modbusTableDlg::setCell(int row, int column, const QString &text)
{
    const bool was = m_checking;
    m_checking = false;
    // An existing item is reused so that its flags, such as read-only, survive the new text.
    if (QTableWidgetItem *item = m_table->item(row, column))
        item->setText(text);
    else
        m_table->setItem(row, column, new QTableWidgetItem(text));
    m_checking = was;
}

QStringList modbusTableDlg::rowTexts(int row) const
{
    QStringList out;
    for (int c = 0; c < m_table->columnCount(); ++c)
        out << cell(row, c);
    return out;
}

// Texts beyond the last column are ignored, and columns beyond the last text keep their content.
void modbusTableDlg::setRowTexts(int row, const QStringList &texts)
{
    for (int c = 0; c < texts.size() && c < m_table->columnCount(); ++c)
        setCell(row, c, texts.at(c));
}

// Fills the row with new items holding the derived dialog's defaults. This is also where the cells
// of m_readOnlyColumns lose their edit flag, so a freshly inserted row needs this call before its
// texts are set.
void modbusTableDlg::setDefaultRow(int row)
{
    if (row < 0 || row >= m_table->rowCount())
        return;
    const bool was = m_checking;
    m_checking = false;
    const QStringList texts = defaultRow(row);
    for (int c = 0; c < texts.size(); ++c) {
        auto *item = new QTableWidgetItem(texts.at(c));
        if (m_readOnlyColumns.contains(c))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, c, item);
    }
    m_checking = was;
}

// Tells the user first and then puts the fallback in the cell. setCell keeps the fallback from
// being checked again.
void modbusTableDlg::invalid(int row, int column, const QString &fallback)
{
    tv::ui::warning(this, mbTr("Warning"), mbTr("Invalid input !"), QMessageBox::Yes);
    setCell(row, column, fallback);
}

// Shows the matching combo box over a mode cell (column 3) or a function cell (column 4), and
// hides both for other cells or when no cell is current.
void modbusTableDlg::tableCurrentCellChanged(int currentRow, int currentColumn, int, int)
{
    m_modeEditor->hide();
    m_functionEditor->hide();
    if (currentRow < 0 || (currentColumn != 3 && currentColumn != 4))
        return;
    QComboBox *editor = currentColumn == 3 ? m_modeEditor : m_functionEditor;
    editor->setFixedWidth(m_table->columnWidth(currentColumn));
    // The cell's place inside the viewport is shifted by the headers and the table's own position
    // to get dialog coordinates.
    editor->move(m_table->x() + m_table->verticalHeader()->width() +
                     m_table->columnViewportPosition(currentColumn) + 11,
                 m_table->y() + m_table->horizontalHeader()->height() +
                     m_table->rowViewportPosition(currentRow) + 11);
    // Setting the index can emit currentIndexChanged, which ends in onComboxIndexChanged for this
    // same cell.
    editor->setCurrentIndex(comboIndexOfText(cell(currentRow, currentColumn)));
    editor->show();
}

// Copies the chosen text into the current cell. That write raises cellChanged, so a new mode or
// function goes through the same rule as typed text. The comparison with the present text avoids a
// needless write when the combo box is only being aligned with the cell.
void modbusTableDlg::onComboxIndexChanged(const QString &text)
{
    QTableWidgetItem *item = m_table->currentItem();
    if (item && (item->column() == 3 || item->column() == 4) && item->text() != text)
        item->setText(text);
}

// Checking is switched off while the rule runs, because the rule writes cells and would otherwise
// be entered again for its own changes.
void modbusTableDlg::tableCellChanged(int row, int column)
{
    if (!m_checking)
        return;
    m_checking = false;
    applyRule(row, column);
    m_checking = true;
}

void modbusTableDlg::onAddButtonClicked()
{
    if (m_table->rowCount() >= maxRows()) {
        tv::ui::information(this, mbTr("Tip"), maxRowsText(), QMessageBox::Yes);
        return;
    }
    // The row count is read before the insertion, so it is the index of the new last row.
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    setDefaultRow(row);
    m_table->setCurrentCell(row, 0);
    rowsChanged();
}

// Inserts above the current row. With no current cell the index is -1, which is raised to 0, so
// the row goes to the top; this covers the empty table too.
void modbusTableDlg::onInsertButtonClicked()
{
    if (m_table->rowCount() >= maxRows()) {
        tv::ui::information(this, mbTr("Tip"), maxRowsText(), QMessageBox::Yes);
        return;
    }
    const int row = qMax(0, m_table->currentRow());
    const int column = qMax(0, m_table->currentColumn());
    m_table->insertRow(row);
    setDefaultRow(row);
    m_table->setCurrentCell(row, column);
    rowsChanged();
}

void modbusTableDlg::onDeleteButtonClicked()
{
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    const int column = m_table->currentColumn();
    m_table->removeRow(row);
    // Keeps the selection at the same position, or on the new last row. Deleting row 2 of three
    // rows leaves two, and min(2, 1) selects row 1.
    if (m_table->rowCount() > 0)
        m_table->setCurrentCell(qMin(row, m_table->rowCount() - 1), column);
    rowsChanged();
}

// Swaps the texts with the row above instead of moving items, so flags stay with their cells and
// the rules do not run. The current cell then follows the moved row. The first row, or no row,
// does nothing.
void modbusTableDlg::onUpButtonClicked()
{
    const int row = m_table->currentRow();
    if (row <= 0)
        return;
    const QStringList above = rowTexts(row - 1);
    setRowTexts(row - 1, rowTexts(row));
    setRowTexts(row, above);
    m_table->setCurrentCell(row - 1, m_table->currentColumn());
}

// The mirror of moving up: the last row stays where it is.
void modbusTableDlg::onDownButtonClicked()
{
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_table->rowCount() - 1)
        return;
    const QStringList below = rowTexts(row + 1);
    setRowTexts(row + 1, rowTexts(row));
    setRowTexts(row, below);
    m_table->setCurrentCell(row + 1, m_table->currentColumn());
}

void modbusTableDlg::onClearButtonClicked()
{
    m_checking = false;
    m_table->clearContents();
    m_table->setRowCount(0);
    m_checking = true;
}

// Also called by both scroll handlers. The combo boxes come back when another mode or function
// cell becomes current.
void modbusTableDlg::onTableHorHeadSeceionResize(int, int, int)
{
    m_modeEditor->hide();
    m_functionEditor->hide();
}

void modbusTableDlg::onHoriScrollValueChanged(int)
{
    onTableHorHeadSeceionResize(0, 0, 0);
}

void modbusTableDlg::onVerScrollValueChanged(int)
{
    onTableHorHeadSeceionResize(0, 0, 0);
}

// Compares each pair of rows and returns false for the first pair that shares a trigger but
// differs in column 2, the station number or the IP address. Empty triggers do not clash, and rows
// of the same slave may share one. If rows 0 and 2 use M0 for stations 1 and 2, first is 0 and
// second is 2.
bool modbusTableDlg::checkTriggerConflict(int &first, int &second) const
{
    for (int a = 0; a + 1 < m_table->rowCount(); ++a) {
        for (int b = a + 1; b < m_table->rowCount(); ++b) {
            if (cell(a, 2) != cell(b, 2) && !cell(a, 5).isEmpty() && cell(a, 5) == cell(b, 5)) {
                first = a;
                second = b;
                return false;
            }
        }
    }
    return true;
}

bool modbusTableDlg::confirmTriggers()
{
    // Row indexes count from 0 while the message counts from 1, so a clash of rows 0 and 2 is
    // shown as No 1 and No 3.
    int a = 0;
    int b = 0;
    if (checkTriggerConflict(a, b))
        return true;
    tv::ui::warning(this, mbTr("Warning"),
                    mbTr("No %1 and No %2, Different slave stations cannot \nuse the same trigger "
                         "element !")
                        .arg(a + 1)
                        .arg(b + 1),
                    QMessageBox::Yes);
    return false;
}

// ---- the rules every table shares: mode, function, trigger, length, host buffer

void modbusTableDlg::sharedRule(int row, int column)
{
    QString out;
    switch (column) {
    // A circle row has no trigger, so the cell is emptied. Going back to trigger mode needs a
    // valid one, and M0 is put in unless a text is already there.
    case 3:
        if (isCircle(cell(row, 3)))
            setCell(row, 5, QString());
        else if (cell(row, 5).isEmpty())
            setCell(row, 5, QStringLiteral("M0"));
        return;
    case 4:
        // The length follows the function of the edited row.
        checkDataLength(cell(row, 4), cell(row, 7), out);
        // The result of the check is not needed, since out holds either the accepted length or the
        // fallback. A length of 500 under function 0 becomes 1 on a change to function 2, whose
        // limit is 125, and 0 on a change to function 4.
        setCell(row, 7, out);
        return;
    case 5:
        // In circle mode the only valid trigger is an empty one, so any text is refused and
        // cleared.
        if (isCircle(cell(row, 3))) {
            if (!cell(row, 5).isEmpty())
                invalid(row, 5, QString());
        } else if (checkBitDevice(cell(row, 5), out)) {
            setCell(row, 5, out);
        } else {
            invalid(row, 5, QStringLiteral("M0"));
        }
        return;
    // On refusal out already holds the fallback that suits the function, so it is passed on as it
    // is.
    case 7:
        if (checkDataLength(cell(row, 4), cell(row, 7), out))
            setCell(row, 7, out);
        else
            invalid(row, 7, out);
        return;
    case 8:
        if (checkWordDevice(cell(row, 8), out))
            setCell(row, 8, out);
        else
            invalid(row, 8, QStringLiteral("D200"));
        return;
    default: return;
    }
}

// Checks the texts of a whole row from left to right and returns the first bad column, or -1 when
// columns 3 to 8 are valid. Accepted texts are replaced by their canonical form in place, so the
// caller's list changes even when a later column fails. Shows no message, which lets both Confirm
// and the import use it.
int modbusTableDlg::firstInvalidField(QStringList &texts) const
{
    // Short lists are padded so that the at() calls below stay within bounds.
    while (texts.size() < m_table->columnCount())
        texts << QString();
    QString out;
    const QString mode = texts.at(3);
    if (!isCircle(mode) && comboIndexOfText(mode) != 1)
        return 3;
    // The function is checked before the length, because the length limit depends on it.
    if (functionIndex(texts.at(4)) < 0)
        return 4;
    if (isCircle(mode) ? !texts.at(5).isEmpty() : !checkBitDevice(texts.at(5), out))
        return 5;
    // Only trigger mode has run the device check, so only then does out hold a trigger to store.
    if (!isCircle(mode))
        texts[5] = out;
    if (!checkNumber(texts.at(6).simplified(), 0, 65535, out))
        return 6;
    texts[6] = out;
    if (!checkDataLength(texts.at(4), texts.at(7), out))
        return 7;
    texts[7] = out;
    if (!checkWordDevice(texts.at(8), out))
        return 8;
    texts[8] = out;
    return -1;
}

// Works on a copy of the row, so the normalised texts are dropped and the table stays as it is.
int modbusTableDlg::firstInvalidCell(int row) const
{
    QStringList texts = rowTexts(row);
    return firstInvalidField(texts);
}

// Rows loaded from the PLC object are put in the table with the rules off, so a stored value may
// not have been checked before this point. Stops at the first bad cell and selects it, so the user
// sees which one the message means.
bool modbusTableDlg::confirmCells()
{
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const int c = firstInvalidCell(r);
        if (c < 0)
            continue;
        m_table->setCurrentCell(r, c);
        // The title and the cell text go into one arg() call, which fills both places in a single
        // pass. A cell text that itself contains "%3" is therefore not taken for a place to fill.
        tv::ui::warning(this, mbTr("Warning"),
                        mbTr("No %1: the %2 \"%3\" is invalid.")
                            .arg(r + 1)
                            .arg(m_table->horizontalHeaderItem(c)->text(), cell(r, c)),
                        QMessageBox::Yes);
        return false;
    }
    return true;
}

// ---- Modbus RTU

modbusRtuConfigDlg::modbusRtuConfigDlg(QString title, QWidget *parent)
    : modbusTableDlg(title, parent)
    , m_port(title.mid(3, 1))
{
    // Set before initTable and loadRows, because the items get their flags from this list as they
    // are created. Columns 3 and 4 change through the combo boxes, and column 9 shows the port
    // this dialog serves.
    m_readOnlyColumns = {1, 3, 4, 9};
    setFixedSize(1020, 450);
    initTable(mbTr("ModbusRTU Config"),
              {mbTr("Device Name"), mbTr("Agreement"), mbTr("Slave station No"),
               mbTr("Communication mode"), mbTr("function"), mbTr("Trigger condition"),
               mbTr("Slave register address"), mbTr("Data Length"), mbTr("Host Buffer Address"),
               QStringLiteral("COM")},
              {70, 95, 90, 70, 100, 70, 110, 70, 105, 50}, {mbTr("Import"), mbTr("Export")});
    // Import and Export are the extra buttons, so they come right after the six row buttons.
    connect(m_buttons[6], &QPushButton::clicked, this, &modbusRtuConfigDlg::onImportButtonClicked);
    connect(m_buttons[7], &QPushButton::clicked, this, &modbusRtuConfigDlg::onExportButtonClicked);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(3);
    for (QPushButton *b : {m_confirm, m_cancel}) {
        b->setFixedSize(180, 26);
        bottom->addWidget(b, 1, Qt::AlignBottom);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    layout->addWidget(m_group);
    layout->addSpacing(10);
    layout->addLayout(bottom);
    loadRows();
}

modbusRtuConfigDlg::~modbusRtuConfigDlg() = default;

QString modbusRtuConfigDlg::maxRowsText() const
{
    return mbTr("The maximum number of config is 100.");
}

// A new row takes the station number of the row above, so several requests to one slave can be
// added in a run; the first row starts at station 1.
QStringList modbusRtuConfigDlg::defaultRow(int row) const
{
    const QString station = row == 0 ? QStringLiteral("1") : cell(row - 1, 2);
    return {QStringLiteral("slave"),
            QStringLiteral("Modbus RTU"),
            station,
            mbTr("trigger"),
            mbTr("Coil readout"),
            QStringLiteral("M0"),
            QStringLiteral("0"),
            QStringLiteral("1"),
            QStringLiteral("D200"),
            m_port};
}

// The port digit from the title selects the list. Another digit, or no PLC instance, gives an
// empty table.
void modbusRtuConfigDlg::loadRows()
{
    QList<ModbusRtuItem> rows;
    if (const specificPLC *plc = specificPLC::instance()) {
        if (m_port == QLatin1String("0"))
            plc->getCom0ModbusRtuList(rows);
        else if (m_port == QLatin1String("1"))
            plc->getCom1ModbusRtuList(rows);
        else if (m_port == QLatin1String("2"))
            plc->getCom2ModbusRtuList(rows);
    }
    // Stored values are shown as they are, without warnings while the dialog opens; Confirm checks
    // them later.
    m_checking = false;
    m_table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < ModbusRtuItem::FieldCount; ++c) {
            auto *item = new QTableWidgetItem(rows.at(r).fields[size_t(c)]);
            if (m_readOnlyColumns.contains(c))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_table->setItem(r, c, item);
        }
    }
    m_checking = true;
}

// Handles the columns whose limits belong to this dialog and leaves the rest to sharedRule. A
// refused station number becomes 1 and a refused register address becomes 0.
void modbusRtuConfigDlg::applyRule(int row, int column)
{
    QString out;
    if (column == 2) {
        if (checkNumber(cell(row, 2), 1, 247, out))
            setCell(row, 2, out);
        else
            invalid(row, 2, QStringLiteral("1"));
        return;
    }
    if (column == 6) {
        if (checkNumber(cell(row, 6).simplified(), 0, 65535, out))
            setCell(row, 6, out);
        else
            invalid(row, 6, QStringLiteral("0"));
        return;
    }
    sharedRule(row, column);
}

// Checks the station number first and then the shared columns, so the column returned is the
// leftmost bad one.
int modbusRtuConfigDlg::firstInvalidField(QStringList &texts) const
{
    while (texts.size() < m_table->columnCount())
        texts << QString();
    QString out;
    if (!checkNumber(texts.value(2), 1, 247, out))
        return 2;
    texts[2] = out;
    return modbusTableDlg::firstInvalidField(texts);
}

// Relies on the table columns standing in the same order as the fields of ModbusRtuItem.
QList<ModbusRtuItem> modbusRtuConfigDlg::tableRows() const
{
    QList<ModbusRtuItem> rows;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        ModbusRtuItem item;
        for (int c = 0; c < ModbusRtuItem::FieldCount; ++c)
            item.fields[size_t(c)] = cell(r, c);
        rows << item;
    }
    return rows;
}

// Each check that fails returns before the PLC object is touched, so the dialog stays open and the
// stored list is unchanged.
void modbusRtuConfigDlg::onOkButtonClicked()
{
    if (!confirmCells() || !confirmTriggers())
        return;
    QSet<QString> stations;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        stations.insert(cell(r, 2));
        // Counts different station numbers, not rows: 100 rows for 32 stations pass, and the 33rd
        // different number stops the loop.
        if (stations.size() > 32) {
            tv::ui::warning(this, mbTr("Warning"),
                            mbTr("The maximum number of different slave station numbers is 32."),
                            QMessageBox::Yes);
            return;
        }
    }
    const QList<ModbusRtuItem> rows = tableRows();
    if (specificPLC *plc = specificPLC::instance()) {
        if (m_port == QLatin1String("0"))
            plc->setCom0ModbusRtuList(rows);
        else if (m_port == QLatin1String("1"))
            plc->setCom1ModbusRtuList(rows);
        else if (m_port == QLatin1String("2"))
            plc->setCom2ModbusRtuList(rows);
    }
    setProjectModified();
    accept();
}

namespace {

// A field holding "," or a quote is quoted, quotes doubled, so that it survives a
// round trip; reading takes both quoted and plain fields.
QString csvField(const QString &text)
{
    // Most cells need no quotes and are written unchanged. A cell holding a"b is written as
    // "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A table file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxImportBytes = 4 * 1024 * 1024;

} // namespace

// Writes a title line, three lines of project data, one line of column titles and then the rows.
// The import counts on these five leading lines and reads the port from the title line, so the two
// must change together.
void modbusRtuConfigDlg::onExportButtonClicked()
{
    const QString path = tv::ui::getSaveFileNameWithSuffix(
        this, mbTr("COM MobusRTU Data"), QStringLiteral("./") + windowTitle(),
        QStringLiteral("Files (*.csv)"), {QStringLiteral(".csv")});
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file intact.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        // Written as every table file is: GB2312, or UTF-8 after its mark where GB2312
        // would not read back as the same text.
        QString text;
        QTextStream out(&text);
        const project *p = project::instance();
        const char *eol = "\r\n";
        out << windowTitle() << eol;
        out << mbTr("PLCType:") << ',' << (p ? p->plcType() : QString()) << eol;
        out << mbTr("projectName:") << ',' << (p ? p->name() : QString()) << eol;
        out << mbTr("writeTime:") << ','
            << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd"))
            << eol;
        const char *const labels[] = {"Device Name",
                                      "Agreement",
                                      "Slave station No",
                                      "Communication mode",
                                      "function",
                                      "Trigger condition",
                                      "Slave register address",
                                      "Data Length",
                                      "Host Buffer Address"};
        for (const char *l : labels)
            out << mbTr(l) << ',';
        out << "COM" << eol;
        for (int r = 0; r < m_table->rowCount(); ++r) {
            QStringList fields;
            for (const QString &t : rowTexts(r))
                fields << csvField(t);
            out << fields.join(QLatin1Char(',')) << eol;
        }
        out.flush();
        const QByteArray bytes = tv::csv::encodeText(text);
        // The conditions run in order, so commit is reached only when every byte has been written.
        ok = out.status() == QTextStream::Ok && file.write(bytes) == bytes.size() && file.commit();
    }
    // The user asked for the file: say when it was not written.
    if (!ok)
        tv::ui::warning(this, mbTr("warnning"), mbTr("The file %1 could not be written.").arg(path),
                        QMessageBox::Ok);
}

// Replaces the table with the rows of a file. Nothing in the table changes until the file, its
// port and the number of rows have been accepted; after that, bad lines are left out and reported
// at the end.
void modbusRtuConfigDlg::onImportButtonClicked()
{
    const QString path =
        tv::ui::getOpenFileName(this, tr("Open File"), QString(), tr("Excel(*.csv)"));
    if (path.isEmpty())
        return;
    const tv::csv::ReadResult read = tv::csv::readCsvFile(path, kMaxImportBytes);
    if (!read.ok()) {
        tv::ui::warning(this, mbTr("warnning"), tv::csv::refusalText(path, read.error),
                        QMessageBox::Ok);
        return;
    }
    const QList<QStringList> &records = read.records;
    static const QStringList ports{QStringLiteral("COM0"), QStringLiteral("COM1"),
                                   QStringLiteral("COM2")};
    // The five leading lines must be present and the first must begin with a known port name. The
    // digit after "COM" is then the port the file was exported from.
    if (records.size() < 5 || !ports.contains(records.first().value(0).left(4))) {
        tv::ui::warning(this, mbTr("warnning"), mbTr("Incorrect contents of imported files !"),
                        QMessageBox::Ok);
        return;
    }
    const QString filePort = records.first().value(0).mid(3, 1);
    if (filePort != m_port &&
        tv::ui::warning(this, mbTr("warnning"),
                        mbTr("The configuration of COM%1 is imported, which does not \nmatch the "
                             "current configuration. Do you want to continue\nimporting ?")
                            .arg(filePort),
                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
        return;
    // Each row is the record of one line; a line with another number of fields is
    // skipped and named, a blank line is passed over. Empty fields past the last one (a
    // spreadsheet's trailing separators) do not count. A row comes in only as it could be
    // typed: a text its cell's rule refuses leaves the line out, named with the cell.
    QList<QStringList> rows;
    QStringList skipped;
    QStringList refused;
    // Rows start at index 5, after the leading lines.
    for (int k = 5; k < records.size(); ++k) {
        QStringList fields = records.at(k);
        // The line number for messages comes from the reader, since a record's index need not
        // match its line; without an entry the index plus one is used.
        const int line = read.lines.value(k, k + 1);
        // Only the surplus is trimmed: twelve fields with two empty ones at the end become ten,
        // while an empty tenth field stays.
        while (fields.size() > ModbusRtuItem::FieldCount && fields.last().trimmed().isEmpty())
            fields.removeLast();
        if (fields.size() == 1 && fields.first().trimmed().isEmpty())
            continue;
        if (fields.size() != ModbusRtuItem::FieldCount) {
            skipped << QString::number(line);
            continue;
        }
        // The row joins the port of this dialog whatever the file says, which is what the user
        // agreed to when the ports differ.
        fields[9] = m_port;
        int bad = -1;
        for (int c = 0; c < fields.size() && bad < 0; ++c)
            if (!tv::csv::isTypeableCell(fields.at(c), true))
                bad = c;
        // firstInvalidField rewrites the fields it accepts, so a copy is kept to quote the text as
        // it stood in the file. The message shows at most 40 characters of it.
        const QStringList asRead = fields;
        if (bad < 0)
            bad = firstInvalidField(fields);
        if (bad >= 0) {
            refused << mbTr("Line %1: the %2 \"%3\" is invalid.")
                           .arg(line)
                           .arg(m_table->horizontalHeaderItem(bad)->text(),
                                asRead.at(bad).left(40));
            continue;
        }
        rows << fields;
    }
    // Too many valid rows refuse the whole import instead of cutting it off at the limit.
    if (rows.size() > maxRows()) {
        tv::ui::warning(this, mbTr("warnning"), maxRowsText(), QMessageBox::Ok);
        return;
    }
    m_checking = false;
    // Rows already present are reused. With five rows in the table and three to import, the last
    // two are removed and the others overwritten; missing rows are inserted with defaults first,
    // so that they get their read-only cells.
    while (m_table->rowCount() > rows.size())
        m_table->removeRow(m_table->rowCount() - 1);
    for (int k = 0; k < rows.size(); ++k) {
        if (k >= m_table->rowCount()) {
            m_table->insertRow(k);
            setDefaultRow(k);
        }
        setRowTexts(k, rows.at(k));
    }
    m_checking = true;
    // Shown after the good rows are in place, so the user learns what was left out of an import
    // that otherwise went through.
    if (!skipped.isEmpty())
        tv::ui::warning(this, mbTr("warnning"),
                        mbTr("These lines of %1 do not hold the %2 fields of a row and were "
                             "skipped: %3.")
                            .arg(path)
                            .arg(ModbusRtuItem::FieldCount)
                            .arg(skipped.join(QStringLiteral(", "))),
                        QMessageBox::Ok);
    if (!refused.isEmpty())
        tv::ui::warning(this, mbTr("warnning"),
                        mbTr("These lines of %1 hold a text the table refuses typed and were "
                             "skipped:")
                                .arg(path) +
                            QLatin1Char('\n') + refused.join(QLatin1Char('\n')),
                        QMessageBox::Ok);
}

// ---- Modbus TCP

modbusTcpConfigDlg::modbusTcpConfigDlg(QString title, QWidget *parent)
    : modbusTableDlg(title, parent)
{
    setFixedSize(1030, 510);
    initTable(mbTr("ModbusTcp Config"),
              {mbTr("Device Name"), mbTr("Agreement"), mbTr("Slave IP Address"),
               mbTr("Communication mode"), mbTr("function"), mbTr("Trigger condition"),
               mbTr("Slave register address"), mbTr("Data Length"), mbTr("Host Buffer Address"),
               mbTr("Port"), mbTr("Station number")},
              {70, 90, 100, 60, 90, 70, 100, 70, 90, 60, 60}, {});
    auto *countsBox = new QGroupBox(mbTr("Number of protocol"), this);
    auto *grid = new QGridLayout(countsBox);
    const char *const labels[] = {QT_TRANSLATE_NOOP("QObject", "Master station number"),
                                  QT_TRANSLATE_NOOP("QObject", "Slave station number"),
                                  QT_TRANSLATE_NOOP("QObject", "Monitor number"),
                                  QT_TRANSLATE_NOOP("QObject", "Freeport number")};
    // The free-port count is shown only for this PLC class. Its edit field is created either way,
    // because the loops over the four counts write to each of them.
    const bool freeport = specificPLC::instance() && specificPLC::instance()->isRZ30Class();
    m_freeportShown = freeport;
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(mbTr(labels[i]), countsBox);
        m_counts[i] = new QLineEdit(countsBox);
        m_counts[i]->setValidator(new QIntValidator(0, 8, m_counts[i]));
        if (i < 3 || freeport) {
            grid->addWidget(label, i, 0);
            grid->addWidget(m_counts[i], i, 1);
        } else {
            label->hide();
            m_counts[i]->hide();
        }
    }
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(countsBox, 3);
    bottom->addSpacing(300);
    for (QPushButton *b : {m_confirm, m_cancel}) {
        b->setFixedSize(140, 26);
        bottom->addWidget(b, 1, Qt::AlignBottom);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    layout->addWidget(m_group);
    layout->addSpacing(10);
    layout->addLayout(bottom);

    // A title ending in "2" selects the second set of connections; any other title selects the
    // first.
    m_portNumber = title.endsWith(QLatin1Char('2')) ? QStringLiteral("2") : QStringLiteral("1");
    if (const specificPLC *plc = specificPLC::instance()) {
        if (m_portNumber == QLatin1String("2"))
            plc->getProtocolConnections2(m_connections, m_modbusList);
        else
            plc->getProtocolConnections1(m_connections, m_modbusList);
    }
    // Comes last because it needs the table, the count fields, m_freeportShown and the data just
    // fetched.
    loadRows();
}

QString modbusTcpConfigDlg::maxRowsText() const
{
    return mbTr("The maximum number of master stations is 8.");
}

// A new row repeats the address of the row above, so adding requests for the same slave does not
// raise the number of different addresses.
QStringList modbusTcpConfigDlg::defaultRow(int row) const
{
    const QString ip = row == 0 ? QStringLiteral("192.168.1.1") : cell(row - 1, 2);
    return {QStringLiteral("slave"), QStringLiteral("Modbus TCP"), ip,
            mbTr("trigger"),         mbTr("Coil readout"),         QStringLiteral("M0"),
            QStringLiteral("0"),     QStringLiteral("1"),          QStringLiteral("D200"),
            QStringLiteral("502"),   QStringLiteral("255")};
}

void modbusTcpConfigDlg::loadRows()
{
    m_checking = false;
    m_table->setRowCount(m_modbusList.size());
    for (int r = 0; r < m_modbusList.size(); ++r) {
        // Creates the items of the row first; the loop below only sets their texts and would
        // otherwise meet null items.
        setDefaultRow(r);
        const auto fields = m_modbusList.at(r).fieldRefs();
        for (int c = 0; c < ModbusInfo::FieldCount; ++c)
            m_table->item(r, c)->setText(*fields[size_t(c)]);
    }
    m_checking = true;
    // A free-port count the model does not show (one stored by another model) is none:
    // what the user sees is what is checked and saved.
    const int values[] = {m_connections.master, m_connections.slave, m_connections.monitor,
                          m_freeportShown ? m_connections.freeport : 0};
    for (int i = 0; i < 4; ++i)
        m_counts[i]->setText(QString::number(values[i]));
}

// The index order is master, slave, monitor, free port. A hidden free-port field counts as 0, and
// so does an empty field, since toInt gives 0 for it.
int modbusTcpConfigDlg::countValue(int i) const
{
    if (i == 3 && !m_freeportShown)
        return 0;
    return m_counts[i]->text().toInt();
}

void modbusTcpConfigDlg::applyRule(int row, int column)
{
    QString out;
    switch (column) {
    case 2:
        if (checkIpAddress(cell(row, 2), out))
            setCell(row, 2, out);
        else
            invalid(row, 2, QStringLiteral("192.168.1.1"));
        // Runs after a refused address too, because the fallback can also change how many
        // different addresses the table holds.
        updateConnectionCounts();
        return;
    case 6:
        if (checkNumber(cell(row, 6), 0, 65535, out))
            setCell(row, 6, out);
        else
            invalid(row, 6, QStringLiteral("0"));
        return;
    case 9:
        if (checkNumber(cell(row, 9), 0, 65535, out))
            setCell(row, 9, out);
        else
            invalid(row, 9, QStringLiteral("502"));
        return;
    case 10:
        if (checkNumber(cell(row, 10), 0, 255, out))
            setCell(row, 10, out);
        else
            invalid(row, 10, QStringLiteral("255"));
        return;
    default: sharedRule(row, column);
    }
}

// Checks the address, then the shared columns, then the port and the station number, which keeps
// the left-to-right order the messages rely on.
int modbusTcpConfigDlg::firstInvalidField(QStringList &texts) const
{
    while (texts.size() < m_table->columnCount())
        texts << QString();
    QString out;
    if (!checkIpAddress(texts.value(2), out))
        return 2;
    texts[2] = out;
    if (const int c = modbusTableDlg::firstInvalidField(texts); c >= 0)
        return c;
    if (!checkNumber(texts.at(9), 0, 65535, out))
        return 9;
    texts[9] = out;
    if (!checkNumber(texts.at(10), 0, 255, out))
        return 10;
    texts[10] = out;
    return -1;
}

// Sets the master count to the number of different slave addresses and takes connections from the
// other counts when the sum passes 8. The master count itself is not lowered here; Confirm refuses
// it when it is too high.
void modbusTcpConfigDlg::updateConnectionCounts()
{
    QSet<QString> addresses;
    for (int r = 0; r < m_table->rowCount(); ++r)
        addresses.insert(cell(r, 2));
    const int master = addresses.size();
    int slave = countValue(1);
    int monitor = countValue(2);
    int freeport = countValue(3);
    const int excess = master + slave + monitor + freeport - 8;
    if (excess > 0) {
        // The free-port count gives way first, then the slave count, and the monitor count last.
        // With master 3, slave 4, monitor 3 and no free port the sum is 10, the excess 2, and
        // slave drops to 2.
        if (freeport >= excess) {
            freeport -= excess;
        } else if (slave >= excess) {
            freeport = 0;
            slave -= excess;
        } else {
            freeport = 0;
            slave = 0;
            monitor = qMax(0, monitor - excess);
        }
    }
    const int values[] = {master, slave, monitor, freeport};
    for (int i = 0; i < 4; ++i)
        m_counts[i]->setText(QString::number(values[i]));
}

// Allows at most 8 rows for one address and at most 8 different addresses. The number of different
// addresses is returned in masterCount, which stays 0 when the first limit already fails.
bool modbusTcpConfigDlg::checkMasterConnections(int &masterCount)
{
    masterCount = 0;
    const int rows = m_table->rowCount();
    for (int a = 0; a + 1 < rows; ++a) {
        int same = 1;
        // Only later rows are counted, which is enough: the first row of an address sees all the
        // others. Nine rows with one address give 9 there and are refused.
        for (int b = a + 1; b < rows; ++b)
            same += cell(a, 2) == cell(b, 2) ? 1 : 0;
        if (same > 8) {
            tv::ui::warning(this, mbTr("Warning"),
                            mbTr("The number of %1 connections is greater than 8!").arg(cell(a, 2)),
                            QMessageBox::Yes);
            return false;
        }
    }
    QSet<QString> addresses;
    for (int r = 0; r < rows; ++r)
        addresses.insert(cell(r, 2));
    masterCount = addresses.size();
    if (masterCount >= 9) {
        tv::ui::warning(this, mbTr("Warning"),
                        mbTr("The number of connections of the master station is more than 8"),
                        QMessageBox::Yes);
        return false;
    }
    return true;
}

// Orders the rows by the last part of the address and then by trigger, swapping in place. Rows
// that compare equal may change places: last parts 2, 2, 1 become 1, the second 2, the first 2.
void modbusTcpConfigDlg::sortModbusList(QList<ModbusInfo> &list)
{
    const auto key = [](const ModbusInfo &m) {
        // Compared as a number, so an address ending in 9 comes before one ending in 10. The first
        // three parts play no role in the order.
        return m.slaveIp.section(QLatin1Char('.'), -1).toInt();
    };
    const auto before = [&](const ModbusInfo &j, const ModbusInfo &i) {
        if (key(j) != key(i))
            return key(j) < key(i);
        // Equal triggers are settled first, so two empty ones never reach the at(0) calls below. A
        // single empty trigger, as in a circle row, sorts after the filled ones.
        if (j.trigger == i.trigger)
            return false;
        if (i.trigger.isEmpty())
            return !j.trigger.isEmpty();
        if (j.trigger.isEmpty())
            return false;
        if (j.trigger.at(0) != i.trigger.at(0))
            return j.trigger.at(0) < i.trigger.at(0);
        // With the same letter the number decides, which puts M9 before M10; a comparison as text
        // would turn them round.
        return j.trigger.mid(1).toInt() < i.trigger.mid(1).toInt();
    };
    for (int i = 0; i + 1 < list.size(); ++i)
        for (int j = i + 1; j < list.size(); ++j)
            if (before(list.at(j), list.at(i)))
                list.swapItemsAt(i, j);
}

void modbusTcpConfigDlg::onClearButtonClicked()
{
    modbusTableDlg::onClearButtonClicked();
    m_connections = ProtocolConnections();
    // An empty table has no master connections, so the first count is 0 and agrees with what
    // Confirm will compute; the other values are the starting split of 4 slave and 3 monitor
    // connections.
    const int values[] = {0, 4, 3, 0};
    for (int i = 0; i < 4; ++i)
        m_counts[i]->setText(QString::number(values[i]));
}

void modbusTcpConfigDlg::onOkButtonClicked()
{
    if (!confirmCells() || !confirmTriggers())
        return;
    int master = 0;
    if (!checkMasterConnections(master))
        return;
    // The user can type in the master field, so it may differ from the number of different
    // addresses in the table; the two must agree before anything is stored.
    if (countValue(0) != master) {
        tv::ui::warning(this, mbTr("Warning"), mbTr("The master station number is error !"),
                        QMessageBox::Yes);
        return;
    }
    if (countValue(0) + countValue(1) + countValue(2) + countValue(3) > 8) {
        tv::ui::warning(this, mbTr("Warning"), mbTr("The maximum number of connections is 8 !"),
                        QMessageBox::Yes);
        return;
    }
    // Having no monitor connection is allowed, but only after the user answers Yes.
    if (countValue(2) < 1 &&
        tv::ui::warning(this, mbTr("Warning"),
                        mbTr("If the number of monitoring connections is 0, Ethernet \nwill not "
                             "be able to upload, download and monitor. Are \nyou sure?"),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The members are changed only after all the checks, so a refused Confirm keeps the loaded
    // lists.
    m_modbusList.clear();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        ModbusInfo info;
        // These are pointers into info, so they are taken anew for each row and writing through
        // them fills the record before it is appended.
        const auto fields = info.fieldRefs();
        for (int c = 0; c < ModbusInfo::FieldCount; ++c)
            *fields[size_t(c)] = cell(r, c);
        m_modbusList << info;
    }
    // The stored order is the sorted one, not the order of the rows on screen.
    sortModbusList(m_modbusList);
    m_connections.master = countValue(0);
    m_connections.slave = countValue(1);
    m_connections.monitor = countValue(2);
    m_connections.freeport = countValue(3);
    if (specificPLC *plc = specificPLC::instance()) {
        if (m_portNumber == QLatin1String("2"))
            plc->setProtocolConnections2(m_connections, m_modbusList);
        else
            plc->setProtocolConnections1(m_connections, m_modbusList);
    }
    setProjectModified();
    accept();
}
