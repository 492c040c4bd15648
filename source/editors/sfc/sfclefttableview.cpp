/*
 * Runs the chart editor of one SFC block, turning mouse, menu and dialog input into edits of its
 * chart. Symbols placed, deleted or pasted go through pushEdit, whose ChartEditCommand records the
 * cells that changed so that undo and redo can write them back. After a command, chartChanged
 * resets the model and the focus cell is made current again. The code area receives the lines of
 * the step or transition picked, and its dirty flag holds back actions that would lose unconverted
 * ladder. While monitoring, a timer repeats passes that read the step states.
 */
#include "sfclefttableview.h"

#include "sfcchartmodel.h"
#include "sfclefttableitemdelegate.h"
#include "sfcrightwidget.h"
#include "commonfunctions.h"

#include "editmenuhooks.h"
#include "sfcsymbolinputdlg.h"

#include "globalstate.h"
#include "insdialogs.h"
#include "ladderhost.h"
#include "plc.h"
#include "simthread.h"
#include "userinteraction.h"
#include "writeregdlg.h"
#include "vl408/vl408variable.h"

#include <QHeaderView>
#include <QMap>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// Delays of the monitor timer, shared by the views: one from startMonitor to the first pass, the
// other from the end of a pass to the next.
int g_startMs = 300;
int g_repeatMs = 1;

std::function<int(int)> &stepReader()
{
    static std::function<int(int)> reader;
    return reader;
}

// Reads the state of one step. An installed reader takes precedence; otherwise the PLC is asked
// while monitoring, and the simulator when not. Where no instance exists the buffer keeps its
// zeros, so the step reads as 0.
int readStep(int number)
{
    if (stepReader())
        return stepReader()(number);
    unsigned char value[4] = {0, 0, 0, 0};
    if (isMonitoring()) {
        if (specificPLC *plc = specificPLC::instance())
            plc->getData(QStringLiteral("S"), number, 1, value);
    } else if (simulaterThread *sim = simulaterThread::instance()) {
        sim->readDevice(QStringLiteral("S"), number, 1, value);
    }
    return value[0] & 1;
}

// Row and column are not compared: apply pairs the cells by list index, so both sides already
// stand for the same place.
bool sameCell(const SFCCellSnapshot &a, const SFCCellSnapshot &b)
{
    return a.kind == b.kind && a.number == b.number && a.resetJump == b.resetJump &&
           a.note == b.note && a.lines == b.lines;
}

bool holdsCode(int kind)
{
    return kind == Step || kind == Transition;
}

void renameCellLines(QList<SFCCellSnapshot> &cells, const OperandRename &rename)
{
    for (SFCCellSnapshot &c : cells)
        for (QString &line : c.lines)
            renameOperandInLine(line, rename);
}

// One edit of the chart. Its first redo runs the edit and keeps, of each cell the edit
// changed, the cell before and after; undo and redo write back those cells alone. A
// step's or transition's lines belong to the code area: undo takes lines back only where
// the edit itself changed them and nothing was converted since. Code converted since
// stays with its step or transition (one a line moved takes it back to its place); redo
// gives back the cells as its undo found them.
class ChartEditCommand : public QUndoCommand, public OperandRecords
{
public:
    // How the focus cell becomes current: SelectCell goes through selectCell, which can also load
    // a step or transition into the code area; SetCurrent moves the table's current index alone.
    enum Select { SelectCell, SetCurrent };
    ChartEditCommand(SFCLeftTableView *view, const QPoint &focus, Select onRedo, Select onUndo)
        : m_view(view)
        , m_focus(focus)
        , m_onRedo(onRedo)
        , m_onUndo(onUndo)
    {}
    // Runs the edit; false when it changed nothing (no undo step then).
    bool apply(const std::function<void(SfcChart &)> &edit)
    {
        SfcChart &chart = m_view->chart();
        // The whole chart is compared, not just the cells aimed at, because a placed or deleted
        // symbol may alter others too. If entries 4 and 7 differ afterwards, those two are stored
        // at indexes 0 and 1 of the three lists.
        const QList<SFCCellSnapshot> before = chart.snapshotRows(0, chart.rowCount() - 1);
        edit(chart);
        const QList<SFCCellSnapshot> after = chart.snapshotRows(0, chart.rowCount() - 1);
        for (int i = 0; i < before.size() && i < after.size(); ++i) {
            if (sameCell(before.at(i), after.at(i)))
                continue;
            m_before << before.at(i);
            m_after << after.at(i);
            m_linesChanged << (before.at(i).lines != after.at(i).lines);
        }
        // QUndoStack::push calls redo at once. The flag makes that first redo skip the restore,
        // since the edit is already in the chart; redo then clears it, so later ones write m_after
        // back.
        m_applied = true;
        return !m_before.isEmpty();
    }
    void redo() override
    {
        if (!m_applied)
            m_view->chart().restore(m_after);
        m_applied = false;
        m_view->chartChanged();
        place(m_onRedo);
    }
    void undo() override
    {
        SfcChart &chart = m_view->chart();
        // The code converted since into a step or transition this edit placed or moved:
        // it goes back with that symbol, wherever the undo puts it.
        QMap<QPair<int, int>, QStringList> converted;
        QList<SFCCellSnapshot> current;
        for (int i = 0; i < m_before.size(); ++i) {
            const SFCCellSnapshot &b = m_before.at(i);
            const SFCCellSnapshot now = chart.snapshotRows(b.row, b.row).at(b.column);
            const SFCCellSnapshot &after = m_after.at(i);
            // Code counts as converted since only if the cell still has the kind and number the
            // edit left there but other lines. A cell holding another symbol by now is not taken.
            if (holdsCode(now.kind) && now.kind == after.kind && now.number == after.number &&
                now.lines != after.lines)
                converted.insert(qMakePair(now.kind, now.number), now.lines);
            current << now;
        }
        QList<SFCCellSnapshot> back = m_before;
        for (int i = 0; i < back.size(); ++i) {
            SFCCellSnapshot &b = back[i];
            m_after[i] = current.at(i);
            // Example: transition 4 was renumbered 5 with its lines kept, then its code was
            // converted to B. The map holds B under transition 5, so the lookup for transition 4
            // finds nothing; as the edit had not changed the lines, transition 4 gets the cell's
            // current lines, B.
            const auto code = converted.constFind(qMakePair(b.kind, b.number));
            if (holdsCode(b.kind) && code != converted.constEnd())
                b.lines = *code;
            else if (!m_linesChanged.at(i))
                b.lines = holdsCode(b.kind) ? current.at(i).lines : QStringList();
        }
        // The cells are restored before chartChanged judges what the code area may still show, and
        // the focus is set after it, because the model has been reset by then.
        chart.restore(back);
        m_view->chartChanged();
        place(m_onUndo);
    }
    // Both ends alike, so that code converted since is still told by its lines.
    void renameOperands(const OperandRename &rename) override
    {
        renameCellLines(m_before, rename);
        renameCellLines(m_after, rename);
    }

private:
    void place(Select how)
    {
        // m_focus holds the column in x and the row in y.
        if (how == SelectCell)
            m_view->selectCell(m_focus.y(), m_focus.x(), false);
        else
            m_view->setCurrentIndex(m_view->model()->index(m_focus.y(), m_focus.x()));
    }

    SFCLeftTableView *m_view;
    QPoint m_focus;
    Select m_onRedo;
    Select m_onUndo;
    QList<SFCCellSnapshot> m_before;
    QList<SFCCellSnapshot> m_after;
    QList<bool> m_linesChanged;
    bool m_applied = false;
};

// Symbols placed by the tools or the symbol dialog. A jump, transition or vertical line
// replaces what the cell held; the same kind again is an edit of that symbol (a
// transition renumbered keeps its condition code).
void placeCells(SfcChart &chart, const QList<SFCCellSnapshot> &cells)
{
    for (const SFCCellSnapshot &c : cells) {
        if ((c.kind == Jump || c.kind == Transition || c.kind == VerticalLine) &&
            chart.kindAt(c.row, c.column) != c.kind)
            chart.deleteCell(c.row, c.column);
        chart.placeSymbol(c.row, c.column, c.kind, c.number, c.resetJump, c.note);
    }
}

// A paste: steps and transitions take fresh numbers, jumps keep their targets, lines
// travel with the cells and branch lines are drawn again from their starts and middles.
void pasteCells(SfcChart &chart, const QList<SFCCellSnapshot> &cells)
{
    for (const SFCCellSnapshot &c : cells) {
        const int k = c.kind;
        if (k == ParallelDivergenceEnd || k == ParallelConvergenceEnd ||
            k == SelectionDivergenceEnd || k == SelectionConvergenceEnd)
            continue;
        if (k == Empty) {
            chart.deleteCell(c.row, c.column);
            continue;
        }
        if (k == Jump || k == Transition || k == VerticalLine)
            chart.deleteCell(c.row, c.column);
        int kind = k;
        int number = c.number;
        // A middle is pasted as the kind one value below it, so this step rests on the order of
        // the kinds in their enum.
        if (k == ParallelDivergenceMiddle || k == ParallelConvergenceMiddle ||
            k == SelectionDivergenceMiddle || k == SelectionConvergenceMiddle)
            kind = k - 1;
        else if (k == Step || k == Transition)
            number = chart.firstFreeNumber(k, c.row);
        // Each symbol is placed before the next number is sought, so that firstFreeNumber can take
        // the ones already pasted into account.
        chart.placeSymbol(c.row, c.column, kind, number, c.resetJump, c.note);
        if (SFCChartCell *cell = chart.cellAt(c.row, c.column))
            if (cell->kind() == Step || cell->kind() == Transition)
                cell->setLines(c.lines);
    }
}

void deleteCells(SfcChart &chart, const QList<QPoint> &targets)
{
    for (const QPoint &p : targets) {
        // The kind is read when the target's turn comes, not beforehand, since deleting an earlier
        // target may have changed this cell. Branch ends are passed over as targets of their own.
        const int k = chart.kindAt(p.y(), p.x());
        if (k == ParallelDivergenceEnd || k == ParallelConvergenceEnd ||
            k == SelectionDivergenceEnd || k == SelectionConvergenceEnd)
            continue;
        chart.deleteCell(p.y(), p.x());
    }
}

const char *const kHeaderStyle =
    "QHeaderView::section{border: none; background-color:rgb(255,255,255)}";

} // namespace

SFCLeftTableView::SFCLeftTableView(const QString &title, bool newBlock,
                                   std::shared_ptr<SfcNumberTables> tables, QWidget *parent)
    : QTableView(parent)
    , m_chart(std::make_unique<SfcChart>(std::move(tables), newBlock))
    , m_model(new SFCLeftTableViewModel(this))
    , m_undoStack(new QUndoStack(this))
    , m_monitorTimer(new QTimer(this))
{
    setTitle(title);
    verticalHeader()->setDefaultSectionSize(27);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setStyleSheet(QLatin1String(kHeaderStyle));
    horizontalHeader()->setDefaultSectionSize(72);
    horizontalHeader()->setStyleSheet(QLatin1String(kHeaderStyle));
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setStyleSheet(
        QStringLiteral("QTableView{border-top:1px solid #828790; border-left:1px solid transparent;"
                       " border-right:1px solid transparent; border-bottom:1px solid transparent;"
                       " selection-background-color:rgb(230,245,255); background-color:white;}"
                       " QTableCornerButton::section{background-color:white; border:none;}"));
    // The order counts: the model gets its chart before the view reads from it, and the selection
    // model handed to the delegate exists only once setModel has run.
    m_model->setRows(m_chart.get());
    setModel(m_model);
    setCurrentIndex(m_model->index(0, 0));
    m_delegate = new SFCLeftTableItemDelegate(selectionModel(), this);
    setItemDelegate(m_delegate);
    m_symbolDlg = new SFCSymbolInputDlg(this);
    // The slot answers through a reference argument, so it has to run before the emit returns, as
    // a direct connection within one thread does.
    connect(m_symbolDlg, &SFCSymbolInputDlg::sigInputBlockCheck, this,
            &SFCLeftTableView::inputBlockCheckSlot);
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, &SFCLeftTableView::onCanUndoSlot);
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, &SFCLeftTableView::onCanRedoSlot);
    // A cleared stack signals too; only a command pushed, undone or redone is an edit.
    connect(m_undoStack, &QUndoStack::indexChanged, this, [this] {
        if (m_undoStack->count() > 0)
            m_kept.markEdited();
    });
    // Single shot, because onTimeOut starts the timer again after its pass: a slow read delays the
    // next pass instead of crowding it.
    m_monitorTimer->setSingleShot(true);
    connect(m_monitorTimer, &QTimer::timeout, this, &SFCLeftTableView::onTimeOut);
}

SFCLeftTableView::~SFCLeftTableView()
{
    // The undo stack, a child, goes after this part of the view: its last signals must not
    // reach the view's slots. Its commands refer to the chart; they go first.
    m_undoStack->disconnect(this);
    m_undoStack->clear();
    // The chart is a member and is destroyed before the child model, which was given a pointer to
    // it. Detaching the model keeps the view from reading through it during the rest of the
    // teardown.
    setModel(nullptr);
}

void SFCLeftTableView::setTitle(const QString &title)
{
    m_chart->setTitle(title);
    setWindowTitle(title);
}

void SFCLeftTableView::setRightWidget(SFCRightWidget *right)
{
    m_rightWidget = right;
    if (m_rightWidget) {
        SFCChartCell *cell = m_chart->cellAt(0, 0);
        m_rightWidget->showCell(cell->kind(), cell->number(), &cell->lines(), false);
    }
}

void SFCLeftTableView::setBlockMode(int mode)
{
    m_undoStack->clear();
    m_chart->setBlockMode(mode);
    m_model->resetModel();
}

int SFCLeftTableView::kindAt(const QModelIndex &index) const
{
    return index.isValid() ? m_chart->kindAt(index.row(), index.column()) : 0;
}

void SFCLeftTableView::gotoCell(int row, int column)
{
    const QModelIndex at = m_model->index(row, column);
    if (!at.isValid())
        return;
    scrollTo(at, QAbstractItemView::PositionAtCenter);
    setCurrentIndex(at);
}

void SFCLeftTableView::showInCodeArea(int row, int column, bool live)
{
    SFCChartCell *cell = m_chart->cellAt(row, column);
    if (!m_rightWidget || !cell)
        return;
    m_rightWidget->setEnabled(true);
    m_codeRow = row;
    m_codeColumn = column;
    // The code area gets the address of the cell's own lines, not a copy made here. It must
    // therefore be emptied once the cell stops holding code, which chartChanged sees to with the
    // position remembered above.
    m_rightWidget->showCell(cell->kind(), cell->number(), &cell->lines(), live);
}

// Makes a cell current, with menus, code area and title following. toTop overrides the given
// position with row 0, column 0. While the code area holds unconverted ladder, a step or
// transition is refused without a message, since loading it would replace that ladder; other kinds
// leave the code area alone and still become current.
void SFCLeftTableView::selectCell(int row, int column, bool toTop)
{
    if (toTop) {
        scrollToTop();
        row = 0;
        column = 0;
    }
    showChartMenus(true);
    const QModelIndex target = m_model->index(row, column);
    if (!target.isValid())
        return;
    if (target == currentIndex() && isMonitoring())
        return;
    const int kind = kindAt(target);
    if (kind == Step || kind == Transition) {
        if (m_rightWidget && m_rightWidget->isDirty())
            return;
        setCurrentIndex(target);
        showInCodeArea(row, column, true);
    } else {
        setCurrentIndex(target);
    }
    updateTitle(currentIndex());
}

void SFCLeftTableView::updateTitle(const QModelIndex &index)
{
    const int row = index.isValid() ? index.row() : 0;
    const int column = index.isValid() ? index.column() : 0;
    const SFCChartCell *cell = m_chart->cellAt(row, column);
    if (!cell)
        return;
    if (cell->kind() == Step)
        emit changeWndTitleSignal(QStringLiteral("(Step: %1)").arg(cell->number()));
    else if (cell->kind() == Transition)
        emit changeWndTitleSignal(QStringLiteral("(TR: %1)").arg(cell->number()));
}

void SFCLeftTableView::showCurrentBlock()
{
    if (blockMode() == 2) {
        setCurrentIndex(m_model->index(0, 0));
        if (m_rightWidget)
            m_rightWidget->showCell(LadderBlockMark, 0, &m_chart->stlLines(), false);
    } else {
        QModelIndex at = currentIndex();
        if (!at.isValid())
            at = m_model->index(0, 0);
        SFCChartCell *cell = m_chart->cellAt(at.row(), at.column());
        // Lines left in a cell that is neither step nor transition must not reach the code area,
        // so they are dropped from the chart itself first.
        if (cell && cell->kind() != Step && cell->kind() != Transition)
            cell->lines().clear();
        if (cell && m_rightWidget)
            m_rightWidget->showCell(cell->kind(), cell->number(), &cell->lines(), false);
    }
    show();
}

void SFCLeftTableView::clearAll()
{
    // The chart made anew: no command may point at the cells that were.
    m_undoStack->clear();
    m_chart->clearAll();
    m_model->resetModel();
}

void SFCLeftTableView::initFirstStep()
{
    m_undoStack->clear();
    m_chart->initFirstStep();
    m_model->resetModel();
}

void SFCLeftTableView::undo()
{
    m_undoStack->undo();
}

void SFCLeftTableView::redo()
{
    m_undoStack->redo();
}

// Name, block type and language are only displayed; the comment alone is read back. Its line
// breaks are removed before the comparison, so adding nothing but a line break does not mark the
// project modified.
void SFCLeftTableView::editProperty()
{
    editPropertyDlg dlg(tr("Property"), this);
    dlg.setComment(m_chart->comment());
    dlg.setDataName(title());
    dlg.setBlockType(blockMode() == 2 ? tr("LD") : QStringLiteral("SFC"));
    dlg.setLanguageType(tr("SFC"));
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    QString comment = dlg.comment();
    comment.remove(QLatin1Char('\r'));
    comment.remove(QLatin1Char('\n'));
    if (comment != m_chart->comment()) {
        m_chart->setComment(comment);
        setProjectModified();
    }
}

void SFCLeftTableView::appendStepMonitorItems(QList<VARIABLE> &list) const
{
    for (const QPoint &p : m_chart->stepCells()) {
        VARIABLE v;
        v.name = QStringLiteral("S");
        v.number = m_chart->cellAt(p.y(), p.x())->number();
        v.count = 1;
        list << v;
    }
}

void SFCLeftTableView::resetMonitor()
{
    m_chart->resetMonitor();
}

void SFCLeftTableView::startMonitor()
{
    m_monitorTimer->start(g_startMs);
}

void SFCLeftTableView::stopMonitor()
{
    m_monitorTimer->stop();
    // The repaint is needed because the delegate asks for the online state at each paint when it
    // decides on the active mark.
    viewport()->update();
}

bool SFCLeftTableView::monitorRunning() const
{
    return m_monitorTimer->isActive();
}

// Runs one pass and reports just the changed cells to the model, which spares a full reset. With
// the default delays the first pass comes 300 ms after startMonitor, and each further one 1 ms
// after the previous pass has ended.
void SFCLeftTableView::onTimeOut()
{
    std::vector<QPoint> changed;
    m_chart->monitorPass(readStep, changed);
    for (const QPoint &p : changed)
        m_model->cellChanged(p.y(), p.x());
    m_monitorTimer->start(g_repeatMs);
}

bool SFCLeftTableView::saveToFile(const QString &folder, const QString &password, QString *error)
{
    return sfc::saveBlockFile(folder, *m_chart, password, error);
}

sfc::BlockReadResult SFCLeftTableView::loadFromFile(const QString &folder, const QString &name,
                                                    const QString &password, QString *error)
{
    m_undoStack->clear();
    m_kept.release();
    const sfc::BlockReadResult r = sfc::loadBlockFile(folder, name, password, *m_chart, error);
    // For the results not excluded here, the file's bytes are passed to m_kept before the chart's
    // own copy is emptied; in the other order an empty array would be kept. A caller that gave no
    // error string gets an empty reason stored.
    if (r != sfc::BlockReadResult::Ok && r != sfc::BlockReadResult::CannotOpen &&
        r != sfc::BlockReadResult::BadName) {
        m_kept.keepBytes(sfc::blockFilePath(folder, name), m_chart->keptFile(),
                         error ? *error : QString());
        m_chart->setKeptFile(QByteArray());
        // Whatever changes the block from here on (a symbol, step code, a note, a name)
        // changes its bytes.
        m_kept.setShownContent(sfc::blockFileBytes(*m_chart, password));
    }
    setWindowTitle(m_chart->title());
    m_model->resetModel();
    return r;
}

bool SFCLeftTableView::lineMatchesAny(int index, const QStringList &texts) const
{
    const QStringList &lines = m_chart->stlLines();
    return index >= 0 && index < lines.size() && texts.contains(lines.at(index));
}

void SFCLeftTableView::setStepReader(std::function<int(int)> reader)
{
    stepReader() = std::move(reader);
}

void SFCLeftTableView::setMonitorIntervals(int startMs, int repeatMs)
{
    g_startMs = startMs;
    g_repeatMs = repeatMs;
}

// ---- editing

void SFCLeftTableView::chartChanged()
{
    // If the cell touched last is the one in the code area and it no longer holds a step or
    // transition, the code area is emptied and disabled; otherwise it would go on showing the
    // lines of a symbol that is gone. showInCodeArea enables it again.
    const QPoint touched = m_chart->lastTouchedCodeCell();
    if (touched == QPoint(m_codeColumn, m_codeRow) && m_rightWidget) {
        const int kind = m_chart->kindAt(m_codeRow, m_codeColumn);
        if (kind != Step && kind != Transition) {
            m_rightWidget->showCell(Empty, -1, nullptr, false);
            m_rightWidget->setEnabled(false);
        }
    }
    m_model->resetModel();
}

// Places the dialog near the cell, counted from the first visible one. With sections of 72 by 27,
// cell row 4, column 2 and first visible cell row 3, column 0, x is 15 + 144 = 159 and y is -4 +
// 27 * 3 = 77 from the view's corner, before the screen limits apply.
void SFCLeftTableView::moveSymbolDialog(int row, int column)
{
    const QModelIndex origin = indexAt(QPoint(0, 0));
    const int r0 = origin.isValid() ? origin.row() : 0;
    const int c0 = origin.isValid() ? origin.column() : 0;
    const QPoint at = mapToGlobal(QPoint(0, 0));
    int x = at.x() + 15 + columnWidth(0) * (column - c0);
    int y = at.y() - 4 + rowHeight(0) * (row - r0 + 2);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        x = qMin(x, area.right() - m_symbolDlg->width() - 50);
        y = qMin(y, area.bottom() - m_symbolDlg->height() - 100);
    }
    m_symbolDlg->move(x <= 0 ? 10 : x, y <= 0 ? 10 : y);
}

// Checks the dialog's input against the current cell and answers through result: 0 raises no
// objection, 1 is a number in use, 2 a kind or number that does not fit the position, 3 a vertical
// line over a step, jump or transition.
void SFCLeftTableView::inputBlockCheckSlot(int &result)
{
    result = 0;
    const QModelIndex at = currentIndex();
    const SFCChartCell *cell = at.isValid() ? m_chart->cellAt(at.row(), at.column()) : nullptr;
    if (!cell)
        return;
    const int row = at.row();
    const int column = at.column();
    const int rowKind = row % 3;
    const int k = m_symbolDlg->symbolKind();
    const int n = m_symbolDlg->number();
    // An unchanged symbol has to pass here, because its own number is already in use and would be
    // reported as a duplicate below.
    if (k == cell->kind() && n == cell->number())
        return;
    switch (k) {
    case Step:
        // The range is tested first because n indexes stepUsed. Numbers below kInitialSteps are
        // for row 0 and refused elsewhere, while row 0 refuses the higher ones.
        if (n >= 0 && n < sfc::kStepNumbers && m_chart->tables().stepUsed[size_t(n)])
            result = 1;
        else if ((n < sfc::kInitialSteps && row > 0) || (row == 0 && n >= sfc::kInitialSteps))
            result = 2;
        break;
    case Transition: {
        if (m_chart->trUsed(n)) {
            result = 1;
            break;
        }
        const int below = m_chart->kindAt(row + 1, column);
        const int above = m_chart->kindAt(row - 1, column);
        // Two rows lie between step rows, and only one of them may hold a transition in a column.
        // Row 4 (remainder 1) therefore looks down at row 5, and row 5 (remainder 2) looks up at
        // row 4.
        if (rowKind == 0 ||
            (rowKind == 1 && (below == Transition || below == ParallelDivergenceMiddle ||
                              below == ParallelDivergenceEnd)) ||
            (rowKind == 2 && (above == Transition || above == ParallelConvergenceMiddle ||
                              above == ParallelConvergenceEnd)))
            result = 2;
        break;
    }
    case ParallelDivergenceLeft:
    case ParallelConvergenceLeft: {
        // The column to the right must exist and be free of transitions on both rows between the
        // steps. From row 4, column 2 the cells examined are (4, 3) and (5, 3); from row 5 they
        // are (5, 3) and (4, 3).
        const int diagonal = rowKind == 1 ? m_chart->kindAt(row + 1, column + 1)
                                          : m_chart->kindAt(row - 1, column + 1);
        if (column == sfc::kColumns - 1 || m_chart->kindAt(row, column + 1) == Transition ||
            rowKind == 0 || diagonal == Transition)
            result = 2;
        break;
    }
    case VerticalLine:
        if (cell->kind() == Step || cell->kind() == Jump || cell->kind() == Transition)
            result = 3;
        break;
    default: break;
    }
}

// Turns one input into cells and pushes them as one undoable edit. For branch lines number is a
// width: at column 2 a number of 3 fills columns 2, 3 and 4, and a number of 0 gives no cells and
// so no edit.
void SFCLeftTableView::applyInput(int row, int column, int kind, int number, bool resetJump,
                                  const QString &note)
{
    const int rowKind = row % 3;
    // Parallel divergence and selection convergence belong on the lower of the two rows between
    // steps, the other two on the upper. A parallel divergence entered on row 4 thus moves to row
    // 5, and a parallel convergence entered on row 5 moves to row 4.
    if ((kind == ParallelDivergenceLeft || kind == SelectionConvergenceLeft) && rowKind == 1)
        ++row;
    else if ((kind == ParallelConvergenceLeft || kind == SelectionDivergenceLeft) && rowKind == 2)
        --row;
    QList<SFCCellSnapshot> cells;
    const bool branch = kind >= ParallelDivergenceLeft && kind <= SelectionConvergenceEnd;
    if (branch) {
        for (int c = column; c < column + number; ++c) {
            SFCCellSnapshot s;
            s.number = number;
            s.kind = kind;
            s.column = c;
            s.row = row;
            s.resetJump = resetJump;
            s.note = note;
            cells << s;
        }
    } else {
        SFCCellSnapshot s;
        s.number = number;
        s.kind = kind;
        s.column = column;
        s.row = row;
        s.resetJump = resetJump;
        s.note = note;
        cells << s;
    }
    if (cells.isEmpty())
        return;
    pushEdit(new ChartEditCommand(this, QPoint(cells.first().column, cells.first().row),
                                  ChartEditCommand::SelectCell, ChartEditCommand::SelectCell),
             [cells](SfcChart &chart) { placeCells(chart, cells); });
    // This follows the push, whose redo puts the current cell on the symbol just placed. Going one
    // row down lets symbols be entered one below the other; on the last row the cell stays.
    const int next = row + 1 < m_chart->rowCount() ? row + 1 : row;
    setCurrentIndex(m_model->index(next, column));
}

// Places the symbol of a tool at the current cell. The position is checked before a number is
// sought or the jump dialog opens, and each refusal returns before the chart is touched.
void SFCLeftTableView::insertSymbol(int id)
{
    const QModelIndex at = currentIndex();
    if (!at.isValid() || blockMode() == 2)
        return;
    const int row = at.row();
    const int column = at.column();
    // A position the chart does not take is refused with the reason, so that the user
    // knows where the symbol goes.
    const auto refuse = [this](const QString &why) {
        tv::ui::warning(this, tr("Warning"), why, QMessageBox::Ok);
    };
    if (row == 0 && (column != 0 || id != 1)) {
        refuse(tr("The first row holds only the initial step, in its first column."));
        return;
    }
    if (row == 0) {
        applyInput(row, column, Step, m_chart->firstFreeNumber(Step, row), false, QString());
        return;
    }
    const int rowKind = row % 3;
    const bool stepRow = id == 1 || id == 3 || id == 4;
    // Two yes-or-no answers are compared. Id 2 on row 3 is refused, as stepRow is false while the
    // row is a step row; on row 4 both are false and it passes. Id 9, the vertical line, is
    // exempt.
    if (id != 9 && stepRow != (rowKind == 0)) {
        refuse(stepRow ? tr("Steps and jumps go on the step rows: row 1, 4, 7 and every "
                            "third row after them.")
                       : tr("Transitions and branch lines go on the rows between two step "
                            "rows, not on a step row (row 1, 4, 7, ...)."));
        return;
    }
    if (id == 2 && m_chart->kindAt(row - 1, column) == Transition) {
        refuse(tr("A transition cannot stand directly below another transition."));
        return;
    }
    int kind = 0;
    int number = 1;
    bool reset = false;
    switch (id) {
    case 1:
    case 2: {
        kind = id == 1 ? Step : Transition;
        number = m_chart->firstFreeNumber(kind, row);
        // Running out shows in two ways: for transitions the number lies past the last valid one,
        // for steps the number returned is one still marked as used.
        const bool full = kind == Transition ? number >= sfc::kTransitionNumbers
                                             : m_chart->tables().stepUsed[size_t(number)] != 0;
        if (full) {
            tv::ui::warning(this, tr("Warning"),
                            kind == Transition ? tr("No free TR number is left in this block")
                                               : tr("No free step number is left"));
            return;
        }
        break;
    }
    case 3:
    case 4:
        m_symbolDlg->prepareJump(id == 4);
        m_symbolDlg->setTargetCell(row, column);
        moveSymbolDialog(row, column);
        if (tv::ui::execDialog(m_symbolDlg) != QDialog::Accepted)
            return;
        kind = Jump;
        number = m_symbolDlg->number();
        reset = m_symbolDlg->isResetJump();
        break;
    case 5: kind = ParallelDivergenceLeft; break;
    case 6: kind = ParallelConvergenceLeft; break;
    case 7: kind = SelectionDivergenceLeft; break;
    case 8: kind = SelectionConvergenceLeft; break;
    case 9: kind = VerticalLine; break;
    default: return;
    }
    applyInput(row, column, kind, number, reset, QString());
}

// Collects the selected cells, including empty ones as long as one symbol is among them, so that a
// paste also clears the matching places. A selection without symbols gives the tip and false, and
// callers then drop the list.
bool SFCLeftTableView::selectedSnapshots(QList<SFCCellSnapshot> &cells)
{
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    bool symbol = false;
    for (const QModelIndex &i : selected) {
        const SFCChartCell *cell = m_chart->cellAt(i.row(), i.column());
        if (!cell)
            continue;
        symbol = symbol || cell->kind() != Empty;
        SFCCellSnapshot s;
        s.number = cell->number();
        s.kind = cell->kind();
        s.column = i.column();
        s.row = i.row();
        s.lines = cell->lines();
        s.resetJump = cell->resetJump() != 0;
        s.note = cell->note();
        cells << s;
    }
    if (!symbol) {
        tv::ui::information(this, tr("Tip"), tr("No instructions checked!"));
        return false;
    }
    return true;
}

void SFCLeftTableView::copySelection()
{
    if (blockMode() == 2 || !currentIndex().isValid() ||
        (m_rightWidget && m_rightWidget->isDirty()))
        return;
    QList<SFCCellSnapshot> cells;
    if (!selectedSnapshots(cells))
        return;
    const QModelIndex current = currentIndex();
    m_clipboard = cells;
    m_model->resetModel();
    setCurrentIndex(current);
}

void SFCLeftTableView::cutSelection()
{
    if (blockMode() == 2 || !currentIndex().isValid() ||
        (m_rightWidget && m_rightWidget->isDirty()))
        return;
    QList<SFCCellSnapshot> cells;
    if (!selectedSnapshots(cells))
        return;
    m_clipboard = cells;
    QList<QPoint> targets;
    for (const SFCCellSnapshot &c : qAsConst(cells))
        targets << QPoint(c.column, c.row);
    pushDelete(targets);
}

void SFCLeftTableView::pushDelete(const QList<QPoint> &targets)
{
    if (targets.isEmpty())
        return;
    // A redo just moves the current index to the deleted place. An undo goes through selectCell,
    // so that the code of a restored step or transition can appear again.
    pushEdit(new ChartEditCommand(this, targets.first(), ChartEditCommand::SetCurrent,
                                  ChartEditCommand::SelectCell),
             [targets](SfcChart &chart) { deleteCells(chart, targets); });
}

// An edit that changed nothing leaves the stack as it was, its redo steps included.
bool SFCLeftTableView::renameOperand(const OperandRename &rename)
{
    // The rename is not pushed as an undo step. Undo records and clipboard are renamed along with
    // the chart, or a later undo or paste would bring the old operand back. The result speaks for
    // the chart alone.
    const bool changed = m_chart->renameOperand(rename);
    renameUndoRecords(*m_undoStack, rename);
    renameCellLines(m_clipboard, rename);
    return changed;
}

// Takes ownership of command, which must be a ChartEditCommand because of the static_cast. The
// edit runs before the push, as QUndoStack::push would discard the redo steps even for a command
// that changed nothing.
void SFCLeftTableView::pushEdit(QUndoCommand *command, const std::function<void(SfcChart &)> &edit)
{
    auto *chartEdit = static_cast<ChartEditCommand *>(command);
    if (chartEdit->apply(edit))
        m_undoStack->push(chartEdit);
    else
        delete chartEdit;
}

void SFCLeftTableView::deleteSelection()
{
    if (blockMode() == 2 || !currentIndex().isValid() ||
        (m_rightWidget && m_rightWidget->isDirty()))
        return;
    QList<SFCCellSnapshot> cells;
    if (!selectedSnapshots(cells))
        return;
    QList<QPoint> targets;
    for (const SFCCellSnapshot &c : qAsConst(cells))
        targets << QPoint(c.column, c.row);
    pushDelete(targets);
}

void SFCLeftTableView::paste()
{
    if (blockMode() == 2 || !currentIndex().isValid())
        return;
    if (m_clipboard.isEmpty()) {
        tv::ui::information(this, tr("Tip"), tr("No blocks for paste ! "));
        return;
    }
    if (m_rightWidget && m_rightWidget->isDirty())
        return;
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty())
        return;
    const int tr = selected.first().row();
    const int tc = selected.first().column();
    const int sr = m_clipboard.first().row;
    const int sc = m_clipboard.first().column;
    const int d = tr - sr;
    // Rows may shift only by multiples of 3, so that step rows land on step rows. With the first
    // copied cell at row 3, column 1 and the target at row 9, column 2, d is 6 and a cell from (4,
    // 2) goes to (10, 3). A d of 4 or -4 ends the paste without a message.
    if (d % 3 != 0)
        return;
    QList<SFCCellSnapshot> cells;
    // The loop works on copies, so the clipboard keeps its original places for the next paste.
    // Cells falling outside the chart are left out and the rest are still pasted.
    for (SFCCellSnapshot c : qAsConst(m_clipboard)) {
        c.row += d;
        c.column = tc + c.column - sc;
        if (c.row < 0 || c.row >= m_chart->rowCount() || c.column < 0 || c.column >= sfc::kColumns)
            continue;
        cells << c;
    }
    if (cells.isEmpty())
        return;
    pushEdit(new ChartEditCommand(this, QPoint(cells.first().column, cells.first().row),
                                  ChartEditCommand::SelectCell, ChartEditCommand::SetCurrent),
             [cells](SfcChart &chart) { pasteCells(chart, cells); });
}

void SFCLeftTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->localPos().toPoint());
    if (blockMode() == 2 || !index.isValid() || (index.row() == 0 && index.column() != 0))
        return;
    const int row = index.row();
    const int column = index.column();
    const SFCChartCell *cell = m_chart->cellAt(row, column);
    if (isMonitoringOrSimulating()) {
        // Online a step opens the register-write dialog on its S device.
        if (cell->kind() == Step)
            showStepInRegisterDialog(cell->number(), true);
        return;
    }
    // The dialog is offered a number ready for use. An empty cell on row 4 suggests a transition,
    // one on row 3 a step. A jump's number is its target, so it moves to jumpTarget and a free
    // step number takes its place.
    int kind = cell->kind();
    int number = cell->number();
    int jumpTarget = -1;
    const int rowKind = row % 3;
    if (kind == Empty) {
        kind = rowKind != 0 ? Transition : Step;
        number = m_chart->firstFreeNumber(kind, row);
    } else if (kind == VerticalLine) {
        number = m_chart->firstFreeNumber(rowKind != 0 ? Transition : Step, row);
    } else if (kind == Jump) {
        jumpTarget = number;
        number = m_chart->firstFreeNumber(Step, row);
    } else if (kind >= ParallelDivergenceLeft && kind <= SelectionConvergenceEnd) {
        number = m_chart->firstFreeNumber(Transition, row);
    }
    setCurrentIndex(index);
    m_symbolDlg->prepareFromCell(row, kind, number, cell->resetJump(), cell->note(), jumpTarget);
    m_symbolDlg->setTargetCell(row, column);
    moveSymbolDialog(row, column);
    if (tv::ui::execDialog(m_symbolDlg) == QDialog::Accepted) {
        applyInput(row, column, m_symbolDlg->symbolKind(), m_symbolDlg->number(),
                   m_symbolDlg->isResetJump(), m_symbolDlg->note());
    } else {
        m_model->resetModel();
        setCurrentIndex(index);
    }
}

// With open false, a dialog already on screen merely follows the step clicked; with open true it
// is shown as well. Step 20 becomes operand S20.
void SFCLeftTableView::showStepInRegisterDialog(int number, bool open)
{
    writeRegDlg *dlg = ladderEditorHost::current().writeRegisterDialog();
    if (!dlg || (!open && !dlg->isVisible()))
        return;
    dlg->setOperands(QStringList{QStringLiteral("S%1").arg(number)});
    if (!dlg->isVisible())
        dlg->show();
}

void SFCLeftTableView::showChartMenus(bool editing)
{
    ChartMenuHooks *hooks = tv::chartMenuHooks();
    if (!hooks)
        return;
    hooks->showSfcMenu();
    if (!editing)
        return;
    hooks->showForSfcChart(blockMode() == 1);
    hooks->editMenu()->setUndoEnabled(m_undoStack->canUndo());
    hooks->editMenu()->setRedoEnabled(m_undoStack->canRedo());
}

// The edit menu may be serving another editor, so it is updated only while this view is in use.
// The project is marked modified in either case.
void SFCLeftTableView::onCanUndoSlot(bool canUndo)
{
    ChartMenuHooks *hooks = tv::chartMenuHooks();
    if (hooks && tv::editorInUse(this))
        hooks->editMenu()->setUndoEnabled(canUndo);
    setProjectModified();
}

void SFCLeftTableView::onCanRedoSlot(bool canRedo)
{
    ChartMenuHooks *hooks = tv::chartMenuHooks();
    if (hooks && tv::editorInUse(this))
        hooks->editMenu()->setRedoEnabled(canRedo);
}

void SFCLeftTableView::showPosition(const QModelIndex &index)
{
    // Chart indexes count from 0 and the display from 1: row 3, column 0 is shown as 4 and 1.
    if (index.isValid())
        showEditPosition(index.row() + 1, index.column() + 1, 0, m_compiledSteps);
}

void SFCLeftTableView::setCompiledSteps(int steps)
{
    m_compiledSteps = steps;
    if (tv::editorInUse(this))
        showPosition(currentIndex());
}

// Selects by hand instead of calling the base handler, and ignores presses with Shift or Ctrl. A
// right click inside the selection keeps it, so that the edit menu acts on what was selected.
void SFCLeftTableView::mousePressEvent(QMouseEvent *event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->localPos().toPoint());
    if (!index.isValid())
        return;
    const QModelIndex previous = currentIndex();
    const int kind = kindAt(index);
    const bool online = isMonitoringOrSimulating();
    if (online && kind == Step)
        showStepInRegisterDialog(m_chart->cellAt(index.row(), index.column())->number(), false);
    showChartMenus(!online);
    disableEditingWhileOnline();
    if (event->button() == Qt::RightButton && blockMode() == 1 &&
        !(m_rightWidget && m_rightWidget->isDirty()) && !online) {
        if (!selectionModel()->isSelected(index))
            setCurrentIndex(index);
        if (ChartMenuHooks *hooks = tv::chartMenuHooks())
            hooks->editMenu()->popupAtCursor(nullptr);
        return;
    }
    // Online, pressing the current cell again changes nothing; offline it loads the code area
    // anew.
    if (index != previous || !online) {
        if (kind == Step || kind == Transition) {
            if (m_rightWidget && m_rightWidget->isDirty()) {
                const int answer = tv::ui::information(
                    this, tr("Warning"),
                    tr("There is an unconverted ladder diagram in the program, so it is not "
                       "possible to continue processing.\nDo you want to give up the unconverted "
                       "ladder diagram and proceed with it ? \n\nIf you give up the unconverted "
                       "ladder diagram, the ladder diagram will return to the pre edit state. \n"
                       "If you do not give up the unconverted ladder diagram, please change the "
                       "ladder diagram first and then perform the operation."),
                    QMessageBox::Yes | QMessageBox::No);
                if (answer != QMessageBox::Yes)
                    return;
                // Any answer but Yes has left selection and code area as they were. Yes clears the
                // flag before showInCodeArea replaces the unconverted ladder with the new cell's
                // lines.
                m_rightWidget->setDirty(false);
            }
            setCurrentIndex(index);
            showInCodeArea(index.row(), index.column(), true);
            showPosition(index);
        } else {
            setCurrentIndex(index);
        }
        updateTitle(currentIndex());
    }
}

void SFCLeftTableView::mouseMoveEvent(QMouseEvent *event)
{
    // The base handler runs first because it may change the current cell; currentChanged then
    // updates m_current, the cell to be kept in view.
    QTableView::mouseMoveEvent(event);
    if (m_current.isValid())
        scrollTo(m_current);
}

void SFCLeftTableView::keyPressEvent(QKeyEvent *event)
{
    QTableView::keyPressEvent(event);
    if (m_current.isValid())
        scrollTo(m_current);
}

void SFCLeftTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Shown again on focus, since another editor may have displayed its own position meanwhile.
    showPosition(m_current);
}

void SFCLeftTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    m_current = current;
    showPosition(current);
}
