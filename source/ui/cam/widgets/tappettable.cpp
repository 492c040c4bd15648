/*
 * Lists the tappets of one cam and lets the user change the master position and the two actions or
 * delete a row. updateTappetTableSlot stores the list and rebuilds the rows in its order, so row r
 * is m_tappets[r]; deleting and editing rely on that. An edit travels from the delegate's editor
 * to the model, from there through changeStateSlot into m_tappets, and out as a copy by
 * tappetTableChangedSignal. A receiver may answer with a new fill, so the list is changed before
 * the signal goes out.
 */
#include "tappettable.h"

#include "globalstate.h"
#include "numbertext.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>

namespace {

QString tr0(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// The index is the action code held in the records, and the combo entries are added in the same
// order. Moving a text would change the meaning of stored codes.
const char *const kActions[] = {
    QT_TRANSLATE_NOOP("TappetTable", "Close"), QT_TRANSLATE_NOOP("TappetTable", "Set"),
    QT_TRANSLATE_NOOP("TappetTable", "Reset"), QT_TRANSLATE_NOOP("TappetTable", "Negate")};

// A code outside 0 to 3 gives an empty text, which keeps the array access in range.
QString actionText(int code, const char *context)
{
    return code >= 0 && code < 4 ? QCoreApplication::translate(context, kActions[code]) : QString();
}

// The cells are filled from the "TappetTable" context and the combo box from
// "tappetTableDelegate". Translations may differ between the two, so a text is accepted from
// either. With "Reset" the loop stops at 2; an unknown text gives 0, the same code as "Close".
int actionCode(const QString &text)
{
    for (int i = 0; i < 4; ++i)
        if (text == actionText(i, "TappetTable") || text == actionText(i, "tappetTableDelegate"))
            return i;
    return 0;
}

} // namespace

tappetTableDelegate::tappetTableDelegate(QObject *parent)
    : QItemDelegate(parent)
{}

QWidget *tappetTableDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    // The action columns get a combo box, so an action is chosen and not typed. The master
    // position falls through to Qt's default editor.
    if (!index.isValid() || !index.model() || (index.column() != 2 && index.column() != 3))
        return QItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->installEventFilter(const_cast<tappetTableDelegate *>(this));
    return combo;
}

void tappetTableDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QItemDelegate::setEditorData(editor, index);
        return;
    }
    combo->clear();
    for (int i = 0; i < 4; ++i)
        combo->addItem(actionText(i, "tappetTableDelegate"));
    // A cell text that is not among the entries gives -1, and the box opens with nothing selected.
    combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
}

void tappetTableDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                       const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    model->setData(index, combo->currentText(), Qt::EditRole);
}

TappetTable::TappetTable(QWidget *parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
    , m_menu(new QMenu(this))
{
    setStyleSheet(QStringLiteral(
        "QHeaderView{background-color: white;}QHeaderView::section{background-color: white; "
        "margin-left: 2px; margin-top: 0px; margin-right: 0px; margin-bottom: 0px;}"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setColumnCount(4);
    for (int c = 0; c < 4; ++c)
        m_table->setColumnWidth(c, 100);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setFixedHeight(24);
    m_table->verticalHeader()->setMinimumWidth(20);
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setFont(QFont(QStringLiteral("Timers"), 8, 25, false));
    auto *delegate = new tappetTableDelegate(this);
    // Has to come before the connect below: setItemDelegate connects the view's own commit
    // handler, which writes the editor's text to the model. It must run first, as changeStateSlot
    // reads the new text from there.
    m_table->setItemDelegate(delegate);
    connect(delegate, &QAbstractItemDelegate::commitData, this, &TappetTable::changeStateSlot);
    connect(m_table, &QWidget::customContextMenuRequested, this, &TappetTable::showContexMenu);
    m_delete = m_menu->addAction(QString());
    connect(m_delete, &QAction::triggered, this, &TappetTable::deleteTappetPoint);
    connect(m_table, &QTableWidget::itemDoubleClicked, this, &TappetTable::setCellSlot);
    // Sets the text of m_delete, so the action must already exist.
    retranslate();
}

void TappetTable::retranslate()
{
    m_table->setHorizontalHeaderLabels({tr0(QT_TRANSLATE_NOOP("QObject", "M-Pos")),
                                        tr0(QT_TRANSLATE_NOOP("QObject", "S-Pos")),
                                        tr0(QT_TRANSLATE_NOOP("QObject", "Passing forward")),
                                        tr0(QT_TRANSLATE_NOOP("QObject", "Reverse"))});
    m_delete->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Delete Row")));
    // The action cells name the tappets' actions in the language now in use.
    for (int r = 0; r < m_table->rowCount() && r < m_tappets.size(); ++r) {
        const int actions[] = {m_tappets.at(r).forwardAction, m_tappets.at(r).reverseAction};
        for (int k = 0; k < 2; ++k)
            if (QTableWidgetItem *item = m_table->item(r, 2 + k))
                item->setText(actionText(actions[k], "TappetTable"));
    }
    m_table->viewport()->update();
}

// Rebuilds the whole table instead of matching old rows to new ones. Items are set from code,
// which is no delegate commit, so a fill does not come back through changeStateSlot.
void TappetTable::updateTappetTableSlot(QVector<TappetMarkerData> tappets)
{
    m_tappets = tappets;
    m_table->clearContents();
    m_table->setRowCount(0);
    for (const TappetMarkerData &t : qAsConst(m_tappets)) {
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        // Every digit the single precision value has: an edit left unchanged (the editor
        // opened and closed) reads back the very value, not one cut to 6 digits.
        m_table->setItem(r, 0, new QTableWidgetItem(tv::exactNumberText(float(t.masterPos))));
        auto *slave = new QTableWidgetItem(tv::exactNumberText(float(t.slavePos)));
        // The slave position is shown but cannot be typed; changeStateSlot leaves column 1 out as
        // well.
        slave->setFlags(slave->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(r, 1, slave);
        m_table->setItem(r, 2, new QTableWidgetItem(actionText(t.forwardAction, "TappetTable")));
        m_table->setItem(r, 3, new QTableWidgetItem(actionText(t.reverseAction, "TappetTable")));
    }
}

void TappetTable::setCellSlot(QTableWidgetItem *) {}

void TappetTable::showContexMenu(QPoint)
{
    // The menu does not carry a row: deleteTappetPoint acts on the current one when it is chosen.
    tv::ui::execMenu(m_menu, QCursor::pos());
}

void TappetTable::deleteTappetPoint()
{
    const int r = m_table->currentRow();
    if (r < 0 || r >= m_tappets.size())
        return; // nothing current: the list stays and nothing is sent
    // Row and list entry go together, so that the rows behind them still match their tappets.
    m_table->removeRow(r);
    m_tappets.remove(r);
    emit tappetTableChangedSignal(m_tappets);
    setProjectModified();
}

void TappetTable::changeStateSlot(QWidget *editor)
{
    if (!editor)
        return;
    // The signal names just the editor, so its position in the viewport is used to find the cell
    // it covers.
    const QModelIndex index =
        m_table->indexAt(m_table->viewport()->mapFrom(editor->parentWidget(), editor->pos()));
    const int r = index.row();
    if (!index.isValid() || r >= m_tappets.size() || index.column() == 1)
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    TappetMarkerData &t = m_tappets[r];
    // A copy, not a reference: t is changed in place below, and the comparison needs the old
    // values.
    const TappetMarkerData before = t;
    switch (index.column()) {
    // Read in single precision, as the fill writes it; text that is no number gives 0.
    case 0: t.masterPos = double(text.toFloat()); break;
    case 2: t.forwardAction = actionCode(text); break;
    case 3: t.reverseAction = actionCode(text); break;
    default: break;
    }
    // An editor closed on what it showed is no change; any other is one of the project.
    // (The signal's answer refills the list: t is not read after it.)
    const bool changed = t.masterPos != before.masterPos ||
                         t.forwardAction != before.forwardAction ||
                         t.reverseAction != before.reverseAction;
    // Sent even when nothing changed; only the project's modified mark depends on a real
    // difference.
    emit tappetTableChangedSignal(m_tappets);
    if (changed)
        setProjectModified();
}
