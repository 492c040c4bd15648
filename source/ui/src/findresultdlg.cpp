/*
 * Lists the hits of a search in a table and reports the one the user double-clicks. showResults
 * fills one row per entry of the result list, so a row number is also the index of its hit.
 * retranslate and onItemDoubleClicked both depend on that match, so the rows must not be sorted or
 * moved. The dialog tests its result list for null before each use and treats a missing one as
 * empty.
 */
#include "findresultdlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// A function-block hit names its network as well: its rows count within the network.
QString positionText(const FIND_RESULT &hit)
{
    // Network 2, row 5, column 3 gives " NetNo: 2  Row: 5  Column: 3 "; for other windows the
    // network part is left out.
    if (hit.wndType == WND_FUNCTION_BLOCK)
        return findResultDlg::tr(" NetNo: %1  Row: %2  Column: %3 ")
            .arg(hit.network)
            .arg(hit.row)
            .arg(hit.column);
    return findResultDlg::tr(" Row: %1  Column: %2 ").arg(hit.row).arg(hit.column);
}

} // namespace

findResultDlg::findResultDlg(QWidget *parent)
    : baseDlg(tr("Find Result"), parent)
    , m_table(new QTableWidget(this))
{
    setFixedSize(440, 320);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setColumnCount(4);
    m_table->setRowCount(0);
    QHeaderView *h = m_table->horizontalHeader();
    h->setFixedHeight(25);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setDefaultSectionSize(80);
    h->setStretchLastSection(true);
    m_table->verticalHeader()->setDefaultSectionSize(22);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A row stands for one hit, so it is selected as a whole whichever cell is clicked.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget{ background-color: rgb(220, 220, 220); gridline-color : rgb(216, 216, "
        "216)}QTableWidget{ background-image:url()}QTableWidget::item{background-color: "
        "rgb(255, 255, 255)}QTableWidget::item:selected { color: rgb(0, 0, 0); "
        "background-color: lightblue}"));
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &findResultDlg::onItemDoubleClicked);
    // Sets the column headings, which the constructor has not done itself; the table is still
    // empty, so no rows are touched.
    retranslate();
}

// A window type not listed here gives an empty text, and its cell stays blank.
QString findResultDlg::kindText(int wndType)
{
    switch (wndType) {
    case WND_PROGRAM: return tr("Program Block");
    case WND_SYMBOL: return tr("Symbol Table");
    case WND_MONITOR: return tr("Component Monitoring Table");
    case WND_CROSS: return tr("Cross Reference Table");
    default: return QString();
    }
}

void findResultDlg::showResults(const QString &text)
{
    // Going through 0 rows deletes the items of the previous search before the new ones are put
    // in.
    m_table->setRowCount(0);
    const int count = m_results ? m_results->size() : 0;
    m_table->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const FIND_RESULT &hit = m_results->at(r);
        const QString position = positionText(hit);
        m_table->setItem(r, 0, new QTableWidgetItem(text));
        m_table->setItem(r, 1, new QTableWidgetItem(kindText(hit.wndType)));
        m_table->setItem(r, 2, new QTableWidgetItem(hit.wndName));
        m_table->setItem(r, 3, new QTableWidgetItem(position));
    }
    show();
    // The window may already be open behind another one, where show() alone would not bring it
    // forward.
    raise();
}

void findResultDlg::clearResults()
{
    m_table->setRowCount(0);
    hide();
}

void findResultDlg::retranslate()
{
    setWindowTitle(tr("Find Result"));
    m_table->setHorizontalHeaderLabels(
        {tr("Find content"), tr("File type"), tr("Title"), tr("Positin")});
    // The rows keep their hits' order and are re-texted in the form they were filled in.
    const int rows = m_results ? qMin(m_table->rowCount(), m_results->size()) : 0;
    for (int r = 0; r < rows; ++r) {
        const FIND_RESULT &hit = m_results->at(r);
        // The kind and position columns hold translated text. The search text and the window name
        // are not translated and stay as they are.
        if (QTableWidgetItem *kind = m_table->item(r, 1))
            kind->setText(kindText(hit.wndType));
        if (QTableWidgetItem *position = m_table->item(r, 3))
            position->setText(positionText(hit));
    }
}

void findResultDlg::onItemDoubleClicked(int row, int)
{
    // The list may have become shorter since the rows were filled, so the row is checked against
    // its present size before it is used as an index.
    if (m_results && row >= 0 && row < m_results->size())
        emit sigItemSelected(m_results->at(row));
}
