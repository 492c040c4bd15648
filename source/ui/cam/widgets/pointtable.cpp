/*
 * Shows the nodes of one cam as an editable table and keeps its own copy of them, m_nodes, which
 * the cells merely display. Data comes in through curvePointsSlot, which fits the rows to the
 * nodes and fills them, and goes out through sendList after an insert, a delete, an edit or a
 * change of range. Edits reach the copy by two routes: delegate editors through
 * tabContentChangedSlot, the check box cells through onCellWidgetDataChanged. Cells can be
 * rounded, so a text the user left alone must not be read back into its node.
 */
#include "pointtable.h"

#include "globalstate.h"
#include "numbertext.h"
#include "userinteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegExpValidator>
#include <QTableWidget>

namespace {

// Looks texts up in the "QObject" context, so strings passed here have to be marked with
// QT_TRANSLATE_NOOP under that same context.
QString tr0(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

QString g6(double v)
{
    return QString::number(v, 'g', 6);
}

QString f4(double v)
{
    return QString::number(v, 'f', 4);
}

// A position cell as a fill shows it: four decimals, unless the cell already reads the
// same value in the short form (a point just inserted, a clamped or typed value): the
// fill that answers the table's own change leaves that text alone.
QString positionText(const QTableWidgetItem *item, double v)
{
    // A cell that reads "90" keeps it when 90 comes back; a new or empty cell gets "90.0000".
    const QString shortForm = g6(v);
    return item && item->text() == shortForm ? shortForm : f4(v);
}

const char *const kHeaderStyle =
    "QHeaderView{background-color: white;}QHeaderView::section{background-color: white; "
    "margin-left: 2px; margin-top: 0px; margin-right: 0px; margin-bottom: 0px;}";

// The order is that of the combo entries, and curveText picks from it by index. A further section
// type needs an entry here, a case in curveText and enableFor, and a branch in
// tabContentChangedSlot.
const char *const kCurveTexts[] = {QT_TRANSLATE_NOOP("QObject", "Line"),
                                   QT_TRANSLATE_NOOP("QObject", "Three Multi-Order"),
                                   QT_TRANSLATE_NOOP("QObject", "Five Multi-Order")};

QString curveText(int type)
{
    switch (type) {
    case cam::StraightLine: return tr0(kCurveTexts[0]);
    case cam::Polynomic3: return tr0(kCurveTexts[1]);
    case cam::Polynomic5: return tr0(kCurveTexts[2]);
    default: return QString();
    }
}

// The text a fill last put in a cell: an edit that leaves it so changes nothing.
constexpr int kShownRole = Qt::UserRole + 1;

// A typed number as the table reads it: single precision, widened.
double typed(const QString &text)
{
    // Text that is no number gives 0, and 0.1 comes back as about 0.100000001, so reading a node's
    // own text again can move it.
    return double(text.toFloat());
}

} // namespace

// ---- WTableItem

WTableItem::WTableItem(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_check(new QCheckBox(this))
    , m_edit(new QLineEdit(text, this))
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_check);
    l->addWidget(m_edit);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit{border: none}"));
    // With a validator set, editingFinished is held back while the text is not acceptable, so an
    // emptied field is not reported.
    m_edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9\\+-.Ee]+$")), m_edit));
    connect(m_check, &QCheckBox::toggled, this, &WTableItem::onChecked);
    connect(m_edit, &QLineEdit::editingFinished, this, &WTableItem::onEditDone);
}

void WTableItem::setCellEnabled(bool on)
{
    m_check->setEnabled(on);
    if (!on)
        m_edit->setEnabled(false);
}

void WTableItem::showGiven(bool given)
{
    if (given) {
        m_check->setChecked(true);
        return;
    }
    // Unblocked, the toggle would run onChecked, which overwrites the text with "0.0" and reports
    // it as an edit.
    const QSignalBlocker block(m_check);
    m_check->setChecked(false);
    m_edit->setEnabled(false);
}

void WTableItem::onChecked(bool state)
{
    // Checking the box reports nothing yet: the value is sent once the edit is finished. Clearing
    // it is complete in itself and is reported at once.
    if (state) {
        m_edit->setEnabled(true);
        m_edit->selectAll();
        m_edit->setFocus();
        return;
    }
    m_edit->setText(QStringLiteral("0.0"));
    m_edit->setEnabled(false);
    emit dataChanged(this);
}

void WTableItem::onEditDone()
{
    if (m_check->isChecked())
        emit dataChanged(this);
}

// ---- pointTableDelegate

pointTableDelegate::pointTableDelegate(QObject *parent)
    : QItemDelegate(parent)
{}

QWidget *pointTableDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    if (!index.isValid() || !index.model() || index.column() != 4)
        return QItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->setEditable(false);
    // The delegate's event filter turns Enter, Tab and loss of focus in the editor into a commit.
    // The cast is needed because createEditor is const.
    combo->installEventFilter(const_cast<pointTableDelegate *>(this));
    return combo;
}

void pointTableDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || index.column() != 4) {
        QItemDelegate::setEditorData(editor, index);
        return;
    }
    combo->clear();
    for (const char *t : kCurveTexts)
        combo->addItem(tr0(t));
    combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
}

void pointTableDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || index.column() != 4) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    // This writes the cell alone; the node follows in tabContentChangedSlot, which reads the text
    // back from the model.
    model->setData(index, combo->currentText(), Qt::EditRole);
}

// ---- PointTable

PointTable::PointTable(QWidget *parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
    , m_menu(new QMenu(this))
{
    setStyleSheet(QLatin1String(kHeaderStyle));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setColumnCount(6);
    const int widths[] = {100, 100, 100, 100, 150, 100};
    for (int c = 0; c < 6; ++c)
        m_table->setColumnWidth(c, widths[c]);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setFixedHeight(24);
    m_table->verticalHeader()->setMinimumWidth(25);
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setFont(QFont(QStringLiteral("Timers"), 8, 25, false));

    auto *delegate = new pointTableDelegate(this);
    // The delegate must be set before commitData is connected. setItemDelegate connects the view's
    // own handler, which writes the editor's text to the model, and slots run in the order of
    // connection: the other way round, tabContentChangedSlot would read the old text.
    m_table->setItemDelegate(delegate);
    connect(delegate, &QAbstractItemDelegate::commitData, this, &PointTable::tabContentChangedSlot);
    connect(m_table, &QWidget::customContextMenuRequested, this, &PointTable::showContexMenu);
    m_insert = m_menu->addAction(QString());
    m_delete = m_menu->addAction(QString());
    connect(m_insert, &QAction::triggered, this, &PointTable::insertPoint);
    connect(m_delete, &QAction::triggered, this, &PointTable::deletePoint);
    retranslate();

    // Until the first fill the table shows a start row and an end row while m_nodes is empty. Row
    // 0 stays locked and has no cell widgets.
    m_table->setRowCount(2);
    setText(0, 0, QStringLiteral("0.0"), false);
    setText(0, 1, QStringLiteral("0.0"), false);
    for (int c = 2; c < 6; ++c)
        setText(0, c, QString(), false);
    setText(1, 0, QStringLiteral("360.0"), false);
    setText(1, 1, QStringLiteral("0.0"), true);
    newCellWidget(1, 2, QStringLiteral("0.0"));
    newCellWidget(1, 3, QStringLiteral("0.0"));
    setText(1, 4, curveText(cam::StraightLine), true);
    setText(1, 5, g6(m_pitch), false);
    enableFor(1, cam::StraightLine);
}

void PointTable::retranslate()
{
    m_table->setHorizontalHeaderLabels(
        {tr0(QT_TRANSLATE_NOOP("QObject", "M-Pos")), tr0(QT_TRANSLATE_NOOP("QObject", "S-Pos")),
         tr0(QT_TRANSLATE_NOOP("QObject", "Speed")),
         tr0(QT_TRANSLATE_NOOP("QObject", "Acceleration")),
         tr0(QT_TRANSLATE_NOOP("QObject", "Section")), tr0(QT_TRANSLATE_NOOP("QObject", "Pitch"))});
    m_insert->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Insert Row")));
    m_delete->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Delete Row")));
    // The section texts follow the language too: they name what the nodes hold (the
    // first row, before any fill, its straight line).
    for (int r = 1; r < m_table->rowCount(); ++r) {
        // With two nodes, rows 1 and 2 take nodes 0 and 1; -1 leaves a row without a node as it
        // is.
        const int type = r - 1 < m_nodes.size()        ? m_nodes.at(r - 1).curveType
                         : m_nodes.isEmpty() && r == 1 ? int(cam::StraightLine)
                                                       : -1;
        QTableWidgetItem *item = m_table->item(r, 4);
        if (item && type >= 0)
            item->setText(curveText(type));
    }
}

// Creates the item on first use; the table owns it from then on. The text is also stored under
// kShownRole, which an edit through the delegate does not touch, so the two differ once the user
// has changed the cell.
void PointTable::setText(int row, int column, const QString &text, bool editable)
{
    QTableWidgetItem *item = m_table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        m_table->setItem(row, column, item);
    }
    item->setText(text);
    item->setData(kShownRole, text);
    Qt::ItemFlags f = item->flags();
    item->setFlags(editable ? f | Qt::ItemIsEditable : f & ~Qt::ItemIsEditable);
}

double PointTable::masterAt(int row) const
{
    // The node's own position: the cell shows it to four decimals only.
    if (row >= 1 && row - 1 < m_nodes.size())
        return m_nodes.at(row - 1).masterPos;
    const QTableWidgetItem *item = m_table->item(row, 0);
    return item ? item->text().toDouble() : 0;
}

// The table takes ownership of the widget. Its text is set before the signal is connected, so
// creating a cell reports nothing.
WTableItem *PointTable::newCellWidget(int row, int column, const QString &text)
{
    auto *w = new WTableItem(text, m_table);
    connect(w, &WTableItem::dataChanged, this, &PointTable::onCellWidgetDataChanged);
    m_table->setCellWidget(row, column, w);
    return w;
}

WTableItem *PointTable::speedItem(int row) const
{
    return qobject_cast<WTableItem *>(m_table->cellWidget(row, 2));
}

WTableItem *PointTable::accelerationItem(int row) const
{
    return qobject_cast<WTableItem *>(m_table->cellWidget(row, 3));
}

// Decides which values a section takes: a line neither, Polynomic3 the speed, Polynomic5 speed and
// acceleration. Row 0 has no cell widgets and is skipped; an unknown type changes nothing.
void PointTable::enableFor(int row, int curveType)
{
    WTableItem *s = speedItem(row);
    WTableItem *a = accelerationItem(row);
    if (!s || !a)
        return;
    switch (curveType) {
    case cam::StraightLine:
        s->setCellEnabled(false);
        a->setCellEnabled(false);
        break;
    case cam::Polynomic3:
        s->setCellEnabled(true);
        a->setCellEnabled(false);
        break;
    case cam::Polynomic5:
        s->setCellEnabled(true);
        a->setCellEnabled(true);
        break;
    default: break;
    }
}

// The list goes out by reference, and a receiver may answer by calling curvePointsSlot, which
// replaces m_nodes. Callers therefore finish their changes first and use no reference to a node
// after this call.
void PointTable::sendList()
{
    emit sigCamTabPointChange(m_nodes);
}

// Takes over the nodes and refills the rows. An empty list is ignored, so the previous nodes and
// rows stay. Cells set from code are no delegate commit and do not come back through
// tabContentChangedSlot.
void PointTable::curvePointsSlot(_sMC_CamProperty &, QList<_sMC_CamNode> &camNodes)
{
    if (camNodes.isEmpty())
        return;
    m_nodes = camNodes;
    const int want = m_nodes.size() + 1;
    // Rows are removed and added just before the last one, so the end row keeps its items and its
    // locked master cell. Going from two rows to four for three nodes inserts at 1, then at 2. As
    // want is at least 2, row 0 is not reached.
    while (m_table->rowCount() > want)
        m_table->removeRow(m_table->rowCount() - 2);
    while (m_table->rowCount() < want) {
        const int r = m_table->rowCount() - 1;
        m_table->insertRow(r);
        setText(r, 0, QString(), true);
        setText(r, 1, QString(), true);
        newCellWidget(r, 2, QString());
        newCellWidget(r, 3, QString());
        setText(r, 4, QString(), true);
        setText(r, 5, g6(m_pitch), false);
    }
    const int last = m_table->rowCount() - 1;
    for (int r = 1; r <= m_nodes.size(); ++r) {
        const _sMC_CamNode &n = m_nodes.at(r - 1);
        setText(r, 0, positionText(m_table->item(r, 0), n.masterPos), r != last);
        setText(r, 1, positionText(m_table->item(r, 1), n.slavePos), true);
        // No null check is needed: rows from 1 on get both widgets wherever they are created.
        WTableItem *s = speedItem(r);
        WTableItem *a = accelerationItem(r);
        s->valueEdit()->setText(f4(n.speed));
        a->valueEdit()->setText(f4(n.acceleration));
        enableFor(r, n.curveType);
        // Comes after the texts are set: checking a clear box selects the text in the edit, which
        // has to be the new value by then.
        s->showGiven(n.speedGiven);
        a->showGiven(n.accelerationGiven);
        setText(r, 4, curveText(n.curveType), true);
        setText(r, 5, QString::number(n.pitch, 'f', 2), false);
    }
}

void PointTable::insertPoint()
{
    // The count includes the start row, so the limit is reached with 127 nodes.
    if (m_table->rowCount() >= 128) {
        tv::ui::warning(
            this, tr0(QT_TRANSLATE_NOOP("QObject", "Warning")),
            tr0(QT_TRANSLATE_NOOP("QObject", "The maximum number of cam key nodes is 128 !")),
            QMessageBox::Yes);
        return;
    }
    // The new point goes behind the current row, halfway to the next one: between a start at 0 and
    // an end at 360 it lands at 180. It then becomes the current row, so inserting again gives
    // 270.
    int r = m_table->currentRow();
    // Without a current row the new point goes in front of the end point too.
    if (r < 0 || r >= m_table->rowCount() - 1)
        r = m_table->rowCount() - 2;
    // Every digit: a midpoint cut to 6 would not lie between nodes closer than that.
    const QString t = tv::exactNumberText((masterAt(r) + masterAt(r + 1)) * 0.5);
    // A new point starts at slave 0, or at the nearest slave limit when 0 is outside the
    // slave range: a node outside it would leave a table whose node file is refused.
    const double slave = qBound(m_slaveMin, 0.0, m_slaveMax);
    // The midpoint has to be taken before this, while rows and nodes still match: masterAt counts
    // on row r being node r - 1.
    m_table->insertRow(r + 1);
    setText(r + 1, 0, t, true);
    setText(r + 1, 1, slave == 0.0 ? QStringLiteral("0.0") : g6(slave), true);
    newCellWidget(r + 1, 2, QStringLiteral("0.0"))->setCellEnabled(false);
    newCellWidget(r + 1, 3, QStringLiteral("0.0"))->setCellEnabled(false);
    setText(r + 1, 4, curveText(cam::StraightLine), true);
    setText(r + 1, 5, g6(m_pitch), false);
    m_table->setCurrentCell(r + 1, 0);
    _sMC_CamNode n;
    n.masterPos = t.toDouble();
    n.slavePos = slave;
    n.pitch = m_pitch;
    // Row r + 1 belongs to node r, so the node goes in at r.
    m_nodes.insert(qBound(0, r, m_nodes.size()), n);
    sendList();
    setProjectModified();
}

void PointTable::deletePoint()
{
    const int r = m_table->currentRow();
    if (r == 0 || r == m_table->rowCount() - 1) {
        tv::ui::warning(
            this, tr0(QT_TRANSLATE_NOOP("QObject", "Warnning")),
            tr0(QT_TRANSLATE_NOOP("QObject", "Starting and ending points cannot be deleted !")),
            QMessageBox::Ok);
        return;
    }
    // Without a current row (the menu opened from the keyboard) no point is named:
    // nothing is removed, so nothing changed.
    if (r < 0)
        return;
    m_table->removeRow(r);
    if (r - 1 < m_nodes.size())
        m_nodes.removeAt(r - 1);
    sendList();
    setProjectModified();
}

void PointTable::showContexMenu(QPoint position)
{
    // A click where no item lies makes the end row current, so Insert Row adds a point in front of
    // the end and Delete Row answers with the warning.
    if (!m_table->itemAt(position)) {
        const int column = m_table->currentColumn() < 0 ? 0 : m_table->currentColumn();
        m_table->setCurrentCell(m_table->rowCount() - 1, column);
    }
    tv::ui::execMenu(m_menu, QCursor::pos());
}

void PointTable::tabContentChangedSlot(QWidget *editor)
{
    if (!editor)
        return;
    // commitData hands over just the editor, so the cell is found by position: the editor lies on
    // its cell, and its corner in viewport coordinates gives the index.
    const QPoint at = m_table->viewport()->mapFrom(editor->parentWidget() == m_table->viewport()
                                                       ? m_table->viewport()
                                                       : editor->parentWidget(),
                                                   editor->pos());
    const QModelIndex index = m_table->indexAt(at);
    const int r = index.row();
    // Edits before the first fill have no node to go to.
    if (!index.isValid() || r <= 0 || r - 1 >= m_nodes.size())
        return;
    _sMC_CamNode &n = m_nodes[r - 1];
    const QString text = index.data(Qt::DisplayRole).toString();
    // A position the editor left as the cell showed it keeps its every digit: read back
    // from the shown text (four decimals, single precision) it would move.
    if ((index.column() == 0 || index.column() == 1) && text == index.data(kShownRole).toString())
        return;
    switch (index.column()) {
    case 0: {
        const double v = typed(text);
        // masterAt compares against the neighbouring nodes in full, not their rounded cells. On a
        // refusal the cell goes back to the node's value and nothing is sent. Row r + 1 exists,
        // since the end row's master cell is not editable.
        if (!cam::masterInOrder(masterAt(r - 1), v, masterAt(r + 1))) {
            setText(r, 0, g6(n.masterPos), true);
            return;
        }
        n.masterPos = v;
        break;
    }
    case 1: {
        double v = typed(text);
        // With a slave range of 0 to 360, a typed 400 becomes 360 and the cell reads "360"; the
        // fill that answers finds this short form and keeps it.
        if (v > m_slaveMax) {
            v = m_slaveMax;
            setText(r, 1, g6(v), true);
        } else if (v < m_slaveMin) {
            v = m_slaveMin;
            setText(r, 1, g6(v), true);
        }
        n.slavePos = v;
        break;
    }
    case 2: n.speed = typed(text); break;
    case 3: n.acceleration = typed(text); break;
    case 4: {
        // The cell text is turned back into a type by comparing it with the texts of the current
        // language, which is why retranslate has to rewrite these cells.
        int type = n.curveType;
        if (text == curveText(cam::Polynomic5))
            type = cam::Polynomic5;
        else if (text == curveText(cam::Polynomic3))
            type = cam::Polynomic3;
        else if (text == curveText(cam::StraightLine))
            type = cam::StraightLine;
        // The section chosen again (or an unknown text) changes nothing.
        if (type == n.curveType)
            return;
        n.curveType = type;
        enableFor(r, n.curveType);
        break;
    }
    default: break;
    }
    sendList();
    setProjectModified();
}

// A cell widget does not know its row, and rows shift with inserts and deletes, so the row is
// found by looking for the widget itself.
void PointTable::onCellWidgetDataChanged(QWidget *widget)
{
    if (!widget)
        return;
    for (int r = 1; r < m_table->rowCount(); ++r) {
        const bool speed = m_table->cellWidget(r, 2) == widget;
        if (!speed && m_table->cellWidget(r, 3) != widget)
            continue;
        if (r - 1 >= m_nodes.size())
            return;
        auto *item = qobject_cast<WTableItem *>(widget);
        _sMC_CamNode &n = m_nodes[r - 1];
        const bool given = item->checkBox()->isChecked();
        // A given value whose text the edit left as the fill showed it (the focus only
        // passing through) keeps its every digit: read back from four decimals it moved.
        if (given && (speed ? n.speedGiven : n.accelerationGiven) &&
            item->valueEdit()->text() == f4(speed ? n.speed : n.acceleration))
            return;
        // A cleared box stores 0 along with the cleared flag. Unlike typed, this reads in double
        // precision.
        const double v = given ? item->valueEdit()->text().toDouble() : 0;
        double &value = speed ? n.speed : n.acceleration;
        bool &flag = speed ? n.speedGiven : n.accelerationGiven;
        // A value the edit left as it was is no change of the project.
        if (value == v && flag == given)
            return;
        // Checking the box over "0.0" and finishing the edit changes just the flag, and that has
        // to be sent too.
        value = v;
        flag = given;
        sendList();
        setProjectModified();
        return;
    }
}

// The limits and the pitch are kept even without nodes, so that later inserts and edits use them.
// With nodes, the pitch goes to all of them and the last one moves to the new master end.
void PointTable::onMaxRangeChanged(double masterMax, double slaveMax, double slaveMin, double pitch)
{
    m_masterMax = masterMax;
    m_slaveMax = slaveMax;
    m_slaveMin = slaveMin;
    m_pitch = pitch;
    {
        // The blocker has to end with this scope: still alive at sendList below, it would swallow
        // this table's own signal.
        const QSignalBlocker block(this);
        const int last = m_table->rowCount() - 1;
        setText(last, 0, g6(masterMax), false);
        for (int r = 1; r < m_table->rowCount(); ++r)
            setText(r, 5, g6(pitch), false);
    }
    if (m_nodes.isEmpty())
        return;
    for (_sMC_CamNode &n : m_nodes)
        n.pitch = pitch;
    // The cell of the end row was set above; its node has to follow, or the next fill could bring
    // back the old end.
    m_nodes.last().masterPos = masterMax;
    sendList();
    setProjectModified();
}
