/*
 * Shows a flat list of block texts as a table in which a block's number is its row. setBlocks
 * gives each listed block items in all four columns, so a cell without an item belongs to a free
 * row. The double click handler relies on this to choose between its two signals.
 */
#include "sfcblocklisttable.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace {
constexpr int kRowHeight = 20;
}

SFCBlockListTable::SFCBlockListTable(QWidget *parent)
    : QTableWidget(24, 4, nullptr)
{
    Q_UNUSED(parent)
    resize(800, 400);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setColumnWidth(0, 50);
    setColumnWidth(1, 100);
    setColumnWidth(2, 100);
    setColumnWidth(3, 500);
    retranslate();
}

void SFCBlockListTable::retranslate()
{
    setWindowTitle(tr("Block List"));
    setHorizontalHeaderLabels({tr("No."), tr("Data name"), tr("Block type"), tr("Comment")});
}

void SFCBlockListTable::setBlocks(const QStringList &list)
{
    clearContents();
    for (int i = 0; i + 3 < list.size(); i += 4) {
        bool ok = false;
        int r = list.at(i).toInt(&ok, 10);
        // A number that is negative or not decimal puts the block in row 0; a later block for the
        // same row replaces the items there.
        if (!ok || r < 0)
            r = 0;
        // Number 30 in a table of 24 rows gives 32 rows, leaving one blank row below the block.
        // Rows are never removed here.
        if (r >= rowCount()) {
            const int first = rowCount();
            setRowCount(r + 2);
            for (int n = first; n < rowCount(); ++n)
                setRowHeight(n, kRowHeight);
        }
        for (int c = 0; c < 4; ++c)
            setItem(r, c, new QTableWidgetItem(list.at(i + c)));
    }
}

void SFCBlockListTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->localPos().toPoint();
    const QModelIndex index = indexAt(at);
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || !index.model())
        return;
    const QTableWidgetItem *hit = itemAt(at);
    if (!hit) {
        emit createNewTable();
        return;
    }
    const int row = hit->row();
    const QTableWidgetItem *number = item(row, 0);
    const QTableWidgetItem *name = item(row, 1);
    if (!number || !name)
        return;
    const QString text = name->text();
    if (!text.isEmpty())
        emit showSelectedTable(text);
}
