/*
 * Keeps the charts of a block-structured program in one window: every block has its own view in
 * m_blockViews, while the chart layout holds the one on show and a single code area serves them
 * all. Almost every change of the shown block goes through undateWidget(), which settles
 * unconverted code first, then swaps the view and restarts monitoring. Converting runs from the
 * code area into its cell, from each chart into its lines, and from all blocks in number order
 * into m_stlLines; loadFromInstructionList() goes the other way. Edit commands are routed by
 * keyboard focus. The widgets exist only after initWnd(), so several entry points call it
 * themselves when m_splitter is still null.
 */
#include "sfcwnd.h"

#include "commonfunctions.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programtextedit.h"
#include "projecttreeview.h"
#include "rightbuttonmenu.h"
#include "sfcblocklisttable.h"
#include "sfcchart.h"
#include "sfcconvert.h"
#include "sfcchartmodel.h"
#include "sfclefttableview.h"
#include "sfcrightwidget.h"

#include "editmenuhooks.h"
#include "fbclipboardcodec.h"
#include "findoptions.h"

#include "globalstate.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "plc.h"
#include "project.h"
#include "userinteraction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QMap>
#include <QSet>
#include <QSplitter>

#include <algorithm>

namespace {

// Drops the number prefix: "000:Block" gives "Block", and a name without a colon comes back whole,
// so callers may pass either form. Blocks are looked up by what remains, so their titles have to
// differ from one another.
QString blockNameOf(const QString &name)
{
    return name.contains(QLatin1Char(':')) ? name.mid(name.indexOf(QLatin1Char(':')) + 1) : name;
}

// The block as the project tree names it under MAIN ("000:Block"): the output heads the
// block's messages with it, and a double click on one of them finds the block by it.
QString treeNameOf(const SFCLeftTableView *view)
{
    // The number is padded to three digits, so block 7 titled "Pump" gives "007:Pump", and a
    // negative number is written as 000. Code elsewhere in this class relies on the fixed width
    // when it splits a name with left(3) and mid(4).
    return QStringLiteral("%1:%2")
        .arg(qMax(0, view->blockNumber()), 3, 10, QLatin1Char('0'))
        .arg(view->title());
}

QString unconvertedQuestion()
{
    return SFCWnd::tr(
        "There is an unconverted ladder diagram in the program, so it is not possible to "
        "continue processing.\nDo you want to give up the unconverted ladder diagram and proceed "
        "with it ? \n\nIf you give up the unconverted ladder diagram, the ladder diagram will "
        "return to the pre edit state. \nIf you do not give up the unconverted ladder diagram, "
        "please change the ladder diagram first and then perform the operation.");
}

OutputDock *outputDock()
{
    // The dock is searched for at each call among the application's main windows. With none found
    // the result is null, so callers test it and go on without messages.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(top))
            if (auto *dock = main->findChild<OutputDock *>())
                return dock;
    return nullptr;
}

} // namespace

SFCWnd::SFCWnd(const QString &name, QWidget *parent)
    : MdiWindowBase(name, parent)
    , m_tables(std::make_shared<SfcNumberTables>())
{}

SFCWnd::~SFCWnd()
{
    // The views release their numbers into the tables they share.
    qDeleteAll(m_blockViews);
    m_blockViews.clear();
    // Still null when initWnd() never ran, which delete accepts.
    delete m_blockList;
}

// Creates a view bound to the one code area and to the shared number tables. Adding it to
// m_blockViews, placing it in the layout and connecting its title signal are left to the caller.
SFCLeftTableView *SFCWnd::makeView(const QString &title, bool newBlock)
{
    auto *view = new SFCLeftTableView(title, newBlock, m_tables);
    view->setRightWidget(m_rightWidget);
    return view;
}

void SFCWnd::initWnd()
{
    // The splitter doubles as the mark that the window is built, so a second call does nothing.
    if (m_splitter)
        return;
    m_splitter = new QSplitter(Qt::Horizontal);
    // The code area has to exist before the first view, because makeView() hands it on.
    m_rightWidget = new SFCRightWidget(this);
    m_currentView = makeView(QStringLiteral("Block"), true);
    m_leftPane = new QWidget(this, Qt::FramelessWindowHint);
    m_chartLayout = new QHBoxLayout(m_leftPane);
    m_chartLayout->setContentsMargins(0, 0, 0, 0);
    m_chartLayout->addWidget(m_currentView);
    m_splitter->addWidget(m_leftPane);
    m_splitter->addWidget(m_rightWidget);
    if (!isRZ50Series()) {
        m_splitter->setStretchFactor(0, 2);
        m_splitter->setStretchFactor(1, 5);
    }
    m_splitter->setStyleSheet(
        QStringLiteral("QSplitter::handle{background-color:rgb(200,200,200)}"));
    setWidget(m_splitter);
    m_currentView->setRightWidget(m_rightWidget);
    m_currentView->setBlockNumber(0);
    m_blockViews << m_currentView;
    setWindowTitle(tr("Main Block"));
    connect(m_rightWidget, &SFCRightWidget::updateMonitorAddr, this, &SFCWnd::updateMonitorAddr);
    connect(m_currentView, &SFCLeftTableView::changeWndTitleSignal, this,
            &SFCWnd::updateWindowTitle);
    // The block list gets the window as parent but is in no layout. It stays hidden until
    // refreshBlockList() shows it.
    m_blockList = new SFCBlockListTable(this);
    m_blockList->hide();
    connect(m_blockList, &SFCBlockListTable::showSelectedTable, this, &SFCWnd::undateWidget);
    connect(m_blockList, &SFCBlockListTable::createNewTable, this, &SFCWnd::createNewTableSlot);

    // Only a project in code mode 2 supplies blocks here. Otherwise the window keeps the single
    // starting block, number 0, titled "Block".
    if (const project *p = project::instance(); p && p->codeMode() == 2) {
        QStringList names;
        p->sfcBlockNames(names);
        loadBlocks(names);
    }
}

void SFCWnd::reportRefusedBlock(const QString &name, const QString &why)
{
    const QString text =
        tr("The SFC block %1 was not opened: %2. It is kept unchanged in the project.")
            .arg(name, why);
    if (OutputDock *dock = outputDock()) {
        dock->appendError(text);
        dock->showLatest();
    }
}

// Fills the existing view with the first name and makes a hidden view for each further one. An
// empty list changes nothing, so the starting block stays.
void SFCWnd::loadBlocks(const QStringList &names)
{
    if (names.isEmpty() || m_blockViews.isEmpty())
        return;
    const project *p = project::instance();
    const QString folder = p ? p->workDir() : QString();
    const QString password = p ? p->password() : QString();
    m_currentView->clearAll();
    SFCLeftTableView *target = m_currentView;
    for (int i = 0; i < names.size(); ++i) {
        const QString &entry = names.at(i);
        // An entry has the fixed form "NNN:name": "012:Pump" gives title "Pump" here and block
        // number 12 on the next line.
        const QString name = entry.mid(4);
        target->setBlockNumber(entry.left(3).toInt());
        QString why;
        const sfc::BlockReadResult r = target->loadFromFile(folder, name, password, &why);
        // A block without a file yet (never saved) starts empty; any other refusal keeps
        // the file for the next save and says why.
        if (r == sfc::BlockReadResult::CannotOpen)
            target->chart().setKeptFile(QByteArray());
        else if (r != sfc::BlockReadResult::Ok)
            reportRefusedBlock(name, why);
        target->setTitle(name);
        // The next view is made only when another name follows, so three names add two views and
        // no spare one is left at the end.
        if (i + 1 < names.size()) {
            target = makeView(QString(), false);
            target->hide();
            m_blockViews << target;
        }
    }
    m_currentView->setRightWidget(m_rightWidget);
}

// True means the caller may go on: nothing was unconverted, or the user gave it up. Only the dirty
// flag is cleared here; the code area still shows the abandoned edits until the block is shown
// again, as undateWidget() does.
bool SFCWnd::askDropUnconverted()
{
    if (!m_rightWidget || !m_rightWidget->isDirty())
        return true;
    if (tv::ui::information(this, tr("Warning"), unconvertedQuestion(),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    m_rightWidget->setDirty(false);
    return true;
}

// Empties the chart layout without deleting the view, which stays in m_blockViews. The view is
// read from the layout and not from m_currentView, because the two can differ while a switch is
// under way.
void SFCWnd::takeShownViewOut(bool stopMonitoring)
{
    SFCLeftTableView *shown =
        m_chartLayout->count() > 0
            ? qobject_cast<SFCLeftTableView *>(m_chartLayout->itemAt(0)->widget())
            : nullptr;
    if (!shown)
        return;
    if (stopMonitoring && isOnlineOrSimulating()) {
        shown->stopMonitor();
        m_rightWidget->stopMonitor();
    }
    // Removing a widget from a layout neither hides it nor changes its parent, so without hide()
    // the old chart would stay visible in the pane.
    shown->hide();
    m_chartLayout->removeWidget(shown);
}

// What is monitored depends on the shown block, so monitoring has to be set up again after a
// switch. In simulation both halves are reset and then started directly; in monitoring, only the
// signal asks for a new address list.
void SFCWnd::restartMonitorAfterShow()
{
    if (isSimulating()) {
        m_currentView->resetMonitor();
        m_currentView->startMonitor();
        m_rightWidget->resetMonitor();
        m_rightWidget->startMonitor();
    } else if (isMonitoring()) {
        emit updateMonitorAddr();
    }
}

void SFCWnd::placeCursor()
{
    SFCLeftTableView *view = m_currentView;
    // Stays 0 when the view has no current cell.
    int kind = 0;
    if (view->currentIndex().isValid()) {
        view->scrollTo(view->currentIndex());
        kind = view->kindAt(view->currentIndex());
    }
    // A ladder-only block has no chart cell to select, so the chart is left without focus and only
    // the code area is enabled.
    if (view->blockMode() == 2) {
        m_rightWidget->setEnabled(true);
        return;
    }
    // A current step or transition is kept and only its title is announced again. Any other cell,
    // or none, falls back to the first cell, so that the code area has a defined cell to follow.
    if (kind != Step && kind != Transition)
        view->selectCell(0, 0, false);
    else
        view->updateTitle(view->currentIndex());
    view->setFocus();
    m_rightWidget->setEnabled(true);
}

// Shows a block given as "NNN:name" or by its title alone; "NNN:name*mode" creates it first. A
// name that matches no block leaves the shown one in place.
void SFCWnd::undateWidget(const QString &name)
{
    if (!m_splitter)
        initWnd();
    // Unconverted code is settled before anything is switched: a refusal leaves the window as it
    // was. After a yes the current block is shown again, since askDropUnconverted() clears no more
    // than the flag.
    if (m_rightWidget->isDirty()) {
        if (!askDropUnconverted())
            return;
        m_currentView->showCurrentBlock();
    }
    // The text after the star is the block mode: "003:Pump*2" calls addBlock("003:Pump", 2). That
    // call comes back here with the plain name to put the new block on show, so this pass ends.
    const int star = name.indexOf(QLatin1Char('*'));
    if (star >= 0) {
        addBlock(name.left(star), name.mid(star + 1).toInt());
        return;
    }
    const QString block = blockNameOf(name);
    SFCLeftTableView *shown =
        m_chartLayout->count() > 0
            ? qobject_cast<SFCLeftTableView *>(m_chartLayout->itemAt(0)->widget())
            : nullptr;
    // The block is already on show: the layout stays as it is, but its code, titles, monitoring
    // and cursor are refreshed.
    if (shown && shown->title() == block) {
        // This is the title without a cell part, so "MAIN Block(Step: 20)" counts as different and
        // is cut back. updateWindowTitle() appends the cell again when the view reports one.
        const QString title = QStringLiteral("MAIN ") + block;
        if (windowTitle() != title)
            setWindowTitle(title);
        if (isOnlineOrSimulating()) {
            shown->stopMonitor();
            m_rightWidget->stopMonitor();
        }
        shown->showCurrentBlock();
        titleLadderBlock();
        restartMonitorAfterShow();
        placeCursor();
        return;
    }
    for (SFCLeftTableView *view : qAsConst(m_blockViews)) {
        if (view->title() != block)
            continue;
        // The old view leaves while m_currentView and the code area still belong to it, so that
        // monitoring is stopped for the right block.
        takeShownViewOut(true);
        m_chartLayout->addWidget(view);
        m_currentView = view;
        view->showCurrentBlock();
        titleLadderBlock();
        restartMonitorAfterShow();
        // The title must name the new block before placeCursor() runs, because updateWindowTitle()
        // keeps everything ahead of the first parenthesis and only replaces the cell part.
        setWindowTitle(QStringLiteral("MAIN ") + block);
        placeCursor();
        // A view passes here each time it is shown. Without the unique connection every return to
        // a block would add one more call of updateWindowTitle() per signal.
        connect(view, &SFCLeftTableView::changeWndTitleSignal, this, &SFCWnd::updateWindowTitle,
                Qt::UniqueConnection);
        return;
    }
}

// A ladder-only block has no step or transition to name its code: its conversion
// messages are headed by the block's own name, not by the cell shown before.
void SFCWnd::titleLadderBlock()
{
    if (m_rightWidget && m_currentView && m_currentView->blockMode() == 2)
        m_rightWidget->setCellTitle(treeNameOf(m_currentView) + QStringLiteral("(LD)"));
}

void SFCWnd::addBlock(const QString &name, int mode)
{
    // At most ten chart blocks can be added this way: with nine present the tenth is still a
    // chart, with ten present the next becomes a ladder-only block after a warning. Ladder-only
    // blocks are not counted.
    if (mode == 1 && sfcBlockCount() >= 10) {
        tv::ui::warning(this, tr("Warning"), tr("If SFC table count > 10; can only add LD table"),
                        QMessageBox::Yes);
        mode = 2;
    }
    // With the layout emptied, undateWidget() below finds no shown view and takes its search path.
    // The new view therefore has to be in m_blockViews, with its title set, before that call.
    takeShownViewOut(false);
    SFCLeftTableView *view = makeView(name.mid(4), true);
    m_currentView = view;
    view->setBlockNumber(name.left(3).toInt());
    view->setBlockMode(mode);
    view->setRightWidget(m_rightWidget);
    m_blockViews << view;
    connect(view, &SFCLeftTableView::changeWndTitleSignal, this, &SFCWnd::updateWindowTitle,
            Qt::UniqueConnection);
    undateWidget(name);
    refreshBlockListIfVisible();
}

void SFCWnd::renameCurrentBlock(const QString &name)
{
    if (m_currentView)
        renameView(m_currentView, name);
}

// A rename changes a block's name and number only: the shown block stays on show with its
// code, converted or not.
void SFCWnd::renameView(SFCLeftTableView *view, const QString &name)
{
    // The new name must carry its number: "004:Mix" sets title "Mix" and number 4.
    view->setTitle(name.mid(4));
    view->setBlockNumber(name.left(3).toInt());
    if (view == m_currentView) {
        // The cell part is carried over, since the selected cell does not change: "MAIN Old(Step:
        // 20)" becomes "MAIN Mix(Step: 20)", and the code area's title becomes "004:Mix(Step:
        // 20)".
        const QString title = windowTitle();
        const int open = title.indexOf(QLatin1Char('('));
        const QString cell = open >= 0 ? title.mid(open) : QString();
        setWindowTitle(QStringLiteral("MAIN ") + view->title() + cell);
        if (view->blockMode() == 2)
            titleLadderBlock();
        else if (m_rightWidget)
            m_rightWidget->setCellTitle(treeNameOf(view) + cell);
    }
    refreshBlockListIfVisible();
}

void SFCWnd::renameBlock(const QString &oldName, const QString &newName)
{
    // The old name may come with or without its number; the new one is split at fixed positions by
    // renameView() and needs it.
    const QString old = blockNameOf(oldName);
    for (SFCLeftTableView *view : qAsConst(m_blockViews)) {
        if (view->title() != old)
            continue;
        renameView(view, newName);
        return;
    }
}

// Another block's removal leaves the shown block and its unconverted code as they are;
// the removed block's own unconverted code goes with it.
void SFCWnd::removeBlock(const QString &name)
{
    const QString block = blockNameOf(name);
    SFCLeftTableView *removed = nullptr;
    for (SFCLeftTableView *view : qAsConst(m_blockViews))
        if (view->title() == block)
            removed = view;
    if (!removed)
        return;
    // A block that is not on show can simply be deleted, as neither the layout nor the code area
    // refers to it.
    if (removed != m_currentView && m_blockViews.size() > 1) {
        m_blockViews.removeOne(removed);
        delete removed;
        refreshBlockListIfVisible();
        return;
    }
    // The flag is cleared before undateWidget() is reached below; otherwise the user would be
    // asked about code whose block is being removed.
    m_rightWidget->clearLadder();
    m_rightWidget->setDirty(false);
    // The window keeps at least one view, so the last block is emptied instead of deleted. It
    // loses its kept file contents and the keeper's hold, and starts again in the mode it had, a
    // chart with its first step.
    if (m_blockViews.size() == 1) {
        SFCLeftTableView *only = m_blockViews.first();
        only->clearAll();
        only->chart().setKeptFile(QByteArray());
        only->keeper().release();
        if (only->blockMode() == 2)
            only->setBlockMode(2);
        else
            only->initFirstStep();
        m_rightWidget->clearLadder();
    } else {
        // The view leaves the layout with monitoring stopped, and m_currentView moves on to
        // another block, before the delete. That way neither is left pointing to a destroyed view.
        takeShownViewOut(true);
        m_blockViews.removeOne(removed);
        m_currentView = m_blockViews.first();
        delete removed;
    }
    undateWidget(m_blockViews.first()->title());
    refreshBlockListIfVisible();
}

// Leaves one empty block on show. The shown view is taken out first because it may be among those
// deleted. The title and number of the remaining block are not touched here. The widgets and at
// least one view must already exist.
void SFCWnd::removeAllButFirstBlock()
{
    takeShownViewOut(true);
    while (m_blockViews.size() > 1)
        delete m_blockViews.takeLast();
    m_currentView = m_blockViews.first();
    m_currentView->clearAll();
    m_chartLayout->addWidget(m_currentView);
}

void SFCWnd::refreshBlockList()
{
    // Four texts per block in one flat list: number, title, type and comment. Two blocks give
    // eight entries, and the table has to read them in the same order.
    QStringList texts;
    for (const SFCLeftTableView *view : qAsConst(m_blockViews))
        texts << QString::number(view->blockNumber()) << view->title()
              << (view->blockMode() == 1 ? tr("SFC") : tr("LD")) << view->comment();
    m_blockList->setBlocks(texts);
    m_blockList->show();
}

void SFCWnd::refreshBlockListIfVisible()
{
    // refreshBlockList() also shows the list, so changes made while it is hidden must not call it
    // directly or the list would pop up.
    if (m_blockList && m_blockList->isVisible())
        refreshBlockList();
}

void SFCWnd::editBlockProperty(const QString &text)
{
    Q_UNUSED(text)
    if (!m_currentView)
        return;
    m_currentView->editProperty();
    refreshBlockListIfVisible();
}

int SFCWnd::sfcBlockCount() const
{
    int n = 0;
    for (const SFCLeftTableView *view : m_blockViews)
        if (view->blockMode() == 1)
            ++n;
    return n;
}

int SFCWnd::chartMode() const
{
    // Without a view the answer is 1, the chart mode.
    return m_currentView ? m_currentView->blockMode() : 1;
}

bool SFCWnd::hasUnconvertedStepCode() const
{
    return m_rightWidget && m_rightWidget->isDirty();
}

bool SFCWnd::hasUnconvertedCode() const
{
    return hasUnconvertedStepCode();
}

void SFCWnd::selectFirstCell()
{
    if (!m_currentView)
        return;
    // In a ladder-only block the first cell is the code area's, as there is no chart to select in.
    if (m_currentView->blockMode() == 2)
        m_rightWidget->selectFirstCell();
    else
        m_currentView->selectCell(0, 0, false);
}

bool SFCWnd::saveBlock(const QString &name, const QString &folder)
{
    if (!m_splitter)
        initWnd();
    // Code still being edited is not yet part of the chart that is written. It is converted into
    // its cell first, and if that fails nothing is saved.
    if (m_rightWidget->isDirty() && !m_rightWidget->convertToCell())
        return false;
    const project *p = project::instance();
    const QString password = p ? p->password() : QString();
    const QString block = name.mid(4);
    for (SFCLeftTableView *view : qAsConst(m_blockViews)) {
        if (view->title() != block)
            continue;
        QString error;
        // While the keeper holds a file that was refused at loading, it is given the bytes this
        // block would be written as before save() runs.
        tv::RefusedFileKeeper &kept = view->keeper();
        if (kept.keeps())
            kept.compareContent(sfc::blockFileBytes(view->chart(), password));
        // Permission to replace a refused file comes from the project; without a project the
        // answer is no.
        const auto ask = [this, p, block] {
            return p && p->replacesRefusedFile(this, project::RefusedFile::SfcBlock, block);
        };
        const auto write = [&] { return view->saveToFile(folder, password, &error); };
        QString cause;
        if (!kept.save(sfc::blockFilePath(folder, block), ask, write, &cause)) {
            // A failed write has put its reason into error. When error is empty the save ended for
            // another reason, and the keeper's cause is reported instead.
            if (error.isEmpty())
                error = tr("The SFC block %1 was not saved: %2").arg(block, cause);
            if (OutputDock *dock = outputDock())
                dock->appendError(error);
            return false;
        }
    }
    return true;
}

void SFCWnd::applyDisplaySettings(int width, int height, const QString &registerFont,
                                  int registerSize, const QString &noteFont, int noteSize)
{
    if (m_rightWidget)
        m_rightWidget->applyDisplaySettings(width, height, registerFont, registerSize, noteFont,
                                            noteSize);
}

// ---- the program's instruction list

bool SFCWnd::checkAndConvert(SFCLeftTableView *view)
{
    // The dock only receives the messages. Without one the checks run the same way and give the
    // same result.
    OutputDock *dock = outputDock();
    // Every operand of the block's lines, step, transition and ladder code alike, is a
    // device or a symbol, as in any other program.
    const auto operandsResolve = [&] {
        const QString error =
            MiddleWin::unresolvedOperandError(treeNameOf(view), *view->stlLines());
        if (error.isEmpty())
            return true;
        if (dock) {
            dock->appendErrors({error});
            dock->showLatest();
        }
        return false;
    };
    // A ladder-only block has no chart to check or convert, so its lines are tested for their
    // operands alone.
    if (view->blockMode() == 2)
        return operandsResolve();
    // The block as the tree names it, as other programs are named in the output.
    if (dock)
        dock->appendMessage(treeNameOf(view) + QStringLiteral(".pgm"));
    sfc::ChartFault fault;
    if (!sfc::checkChart(view->chart(), &fault)) {
        if (dock) {
            dock->appendErrors({sfc::faultLine(fault.row, fault.column, fault.reason)});
            dock->showLatest();
        }
        return false;
    }
    QStringList errors;
    // The structure has been checked by now, and the conversion writes straight into the chart's
    // own line list. The operand check comes after it because it reads those lines.
    if (!sfc::convertChart(view->chart(), view->chart().stlLines(), &errors)) {
        if (dock && !errors.isEmpty()) {
            dock->appendErrors(errors);
            dock->showLatest();
        }
        return false;
    }
    if (!operandsResolve())
        return false;
    int steps = 0;
    for (const QString &line : qAsConst(view->chart().stlLines()))
        steps += programTextEdit::lineSteps(line);
    // The text is looked up in the "programWnd" translation context and not in this class's, so
    // its translation has to stay under that name.
    if (dock)
        dock->appendToLastLine(QCoreApplication::translate("programWnd", "(%1 Step)").arg(steps));
    view->setCompiledSteps(steps);
    return true;
}

void SFCWnd::sortBlocks()
{
    // Only the order of the list changes, not the view on show. Blocks with equal numbers keep
    // their relative order because the sort is stable.
    std::stable_sort(m_blockViews.begin(), m_blockViews.end(),
                     [](const SFCLeftTableView *a, const SFCLeftTableView *b) {
                         return a->blockNumber() < b->blockNumber();
                     });
}

bool SFCWnd::checkProgram()
{
    if (!m_splitter)
        initWnd();
    // The shown cell's code goes into the chart first, as the loop below reads only what the
    // blocks hold.
    if (!m_rightWidget->convertToCell())
        return false;
    sortBlocks();
    QStringList lines;
    int previousMode = 0;
    for (SFCLeftTableView *view : qAsConst(m_blockViews)) {
        // A run of chart blocks is closed by a single RET, placed before the next ladder-only
        // block or at the end. Modes 1, 1, 2, 1 give both charts, RET, the ladder, the last chart
        // and RET.
        if (view->blockMode() == 2 && previousMode == 1)
            lines << QStringLiteral("RET");
        if (!checkAndConvert(view)) {
            // After a failure the list holds the blocks converted before the faulty one.
            m_stlLines = lines;
            return false;
        }
        lines << *view->stlLines();
        previousMode = view->blockMode();
    }
    if (previousMode == 1)
        lines << QStringLiteral("RET");
    // Only lines that are exactly "TRAN" go, and only from the joined copy; the blocks keep
    // theirs. Steps are counted after this and include the added RET lines, so the total can
    // differ from the sum of the blocks' own counts.
    lines.removeAll(QStringLiteral("TRAN"));
    m_stlLines = lines;
    m_stepCount = 0;
    for (const QString &line : qAsConst(m_stlLines))
        m_stepCount += programTextEdit::lineSteps(line);
    return true;
}

bool SFCWnd::convertProgram()
{
    if (!m_rightWidget || !m_rightWidget->convertToCell())
        return false;
    // With the focus in the chart the whole shown block is checked and converted as well.
    // Otherwise converting the code area into its cell is enough.
    if (chartHasFocus() && m_currentView)
        return checkAndConvert(m_currentView);
    return true;
}

bool SFCWnd::checkStructure()
{
    return checkProgram();
}

// The compile of the shown block: its code area and its chart.
bool SFCWnd::checkCurrent()
{
    if (!m_splitter)
        initWnd();
    if (!m_rightWidget->convertToCell())
        return false;
    return !m_currentView || checkAndConvert(m_currentView);
}

void SFCWnd::getProgramStl(QStringList &lines, int &count)
{
    // Both results are added to what the caller passes in, and they are those stored by
    // checkProgram(), which has to run first to take in later edits.
    lines << m_stlLines;
    count += m_stepCount;
}

bool SFCWnd::rebuildFromStl(const QStringList &lines, QStringList &blockTexts)
{
    if (!m_splitter)
        initWnd();
    if (m_blockViews.size() > 1)
        removeAllButFirstBlock();
    // loadFromInstructionList() changes the list it is given, hence the copy.
    QStringList copy = lines;
    return loadFromInstructionList(copy, blockTexts);
}

namespace {

// Subroutine names become pointer labels "P%1", skipping the labels the list uses.
void replaceSubroutineNames(QStringList &lines)
{
    QStringList subroutines;
    getSubroutineNames(subroutines);
    const auto isSubroutine = [&subroutines](const QString &name) {
        return subroutines.contains(name, Qt::CaseInsensitive);
    };
    const QStringList jumps{QStringLiteral("CJ"), QStringLiteral("CJP"), QStringLiteral("CALL"),
                            QStringLiteral("CALLP"), QStringLiteral("LBL")};
    // The first pass only collects: the subroutine names to be replaced, and the jump operands
    // that are taken already, such as "P3". No label can be handed out before the whole list has
    // been seen.
    QStringList collected;
    QSet<QString> used;
    for (int i = 0; i < lines.size(); ++i) {
        if (isRZ50Series() &&
            lines.at(i).startsWith(QLatin1String("NET_DIV"), Qt::CaseInsensitive)) {
            // Stepping back keeps the index on the line that moves into the removed one's place;
            // otherwise it would be skipped.
            lines.removeAt(i--);
            continue;
        }
        const QStringList parts = lines.at(i).simplified().split(QLatin1Char(' '));
        // A line that consists of nothing but a subroutine's name marks where it begins. It
        // becomes an LBL line in the last loop.
        if (parts.size() == 1 && isSubroutine(parts.first())) {
            if (!collected.contains(parts.first()))
                collected << parts.first();
            continue;
        }
        if (parts.size() < 2 || !jumps.contains(parts.first()))
            continue;
        const QString &operand = parts.at(1);
        if (isSubroutine(operand) && !collected.contains(operand))
            collected << operand;
        else
            used.insert(operand);
    }
    // SBR_n takes Pn where the list leaves it free: changed back to ladder, the
    // subroutine gets its name again.
    QMap<QString, QString> labels;
    static const QRegularExpression numbered(QStringLiteral("^SBR_(\\d+)$"));
    for (const QString &name : qAsConst(collected)) {
        const QRegularExpressionMatch m = numbered.match(name);
        // Going through toInt() drops leading zeros, so "SBR_007" asks for "P7".
        const QString wanted =
            m.hasMatch() ? QStringLiteral("P%1").arg(m.captured(1).toInt()) : QString();
        if (!wanted.isEmpty() && !used.contains(wanted)) {
            labels.insert(name, wanted);
            used.insert(wanted);
        }
    }
    // The remaining names take the lowest free numbers, after the numbered ones have had theirs.
    // With P0 in use and SBR_1, Mix and Fill collected, SBR_1 gets P1, Mix gets P2 and Fill gets
    // P3.
    int counter = 0;
    for (const QString &name : qAsConst(collected)) {
        if (labels.contains(name))
            continue;
        while (used.contains(QStringLiteral("P%1").arg(counter)))
            ++counter;
        labels.insert(name, QStringLiteral("P%1").arg(counter++));
    }
    if (labels.isEmpty())
        return;
    // With Mix mapped to P2, the line "Mix" becomes "LBL P2" and "CALL Mix" becomes "CALL P2".
    for (QString &line : lines) {
        if (labels.contains(line)) {
            line = QStringLiteral("LBL ") + labels.value(line);
            continue;
        }
        QStringList parts = line.simplified().split(QLatin1Char(' '));
        if (parts.size() >= 2 &&
            (parts.first() == QLatin1String("CALL") || parts.first() == QLatin1String("CALLP") ||
             parts.first() == QLatin1String("LBL")) &&
            labels.contains(parts.at(1))) {
            parts[1] = labels.value(parts.at(1));
            line = parts.join(QLatin1Char(' '));
        }
    }
}

// A contact splits a step's action lines from its transition's condition.
bool isContact(const QString &mnemonic, bool *known)
{
    // A false result has two meanings, told apart by known: the instruction exists but is no
    // contact, or it has no definition. The caller must pass a valid pointer for it.
    const insModule *ins = insModule::instance();
    const instructionDefinition *def = ins ? ins->definitionByName(mnemonic) : nullptr;
    *known = def != nullptr;
    return def && def->connectsToRail();
}

} // namespace

void SFCWnd::rebuildView(SFCLeftTableView *view, const QStringList &lines)
{
    QStringList copy = lines;
    // When no chart can be built, the lines remaining in the copy become the block's code as they
    // are.
    if (!sfc::rebuildChart(view->chart(), copy, isContact) && !copy.isEmpty())
        view->chart().stlLines() = copy;
    // The chart was changed behind the model's back, so the model is reset for the view to read it
    // afresh.
    view->chartModel()->resetModel();
}

bool SFCWnd::loadFromInstructionList(QStringList &lines, QStringList &blockNames)
{
    if (lines.isEmpty())
        return false;
    if (!m_splitter)
        initWnd();
    replaceSubroutineNames(lines);
    // END is removed before FEND, so a list that closes with FEND and END loses both. The list is
    // tested for being empty each time because the steps before may have removed its last line.
    if (!lines.isEmpty() && lines.last() == QLatin1String("END"))
        lines.removeLast();
    if (!lines.isEmpty() && lines.last() == QLatin1String("FEND"))
        lines.removeLast();
    if (lines.isEmpty())
        return false;
    // The current view takes the first part of the list. Other views are not removed here;
    // rebuildFromStl() drops them beforehand.
    SFCLeftTableView *target = m_currentView;
    target->clearAll();
    target->chart().setBlockMode(1);
    target->setTitle(QStringLiteral("Block"));
    target->setBlockNumber(0);
    // The first line goes in untested, so a list that begins with STL does not leave an empty
    // block ahead of its chart.
    QStringList buffer{lines.first()};
    int k = 0;
    bool inSfc = false;
    const auto nextView = [&] {
        ++k;
        target = makeView(QStringLiteral("Block%1").arg(k), false);
        target->setRightWidget(m_rightWidget);
        target->setBlockNumber(k);
        target->hide();
        m_blockViews << target;
        blockNames << target->title();
    };
    for (int i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // An STL line with a state number below 10 opens a new chart block: "STL S0" gives 0 from
        // the sixth character on and splits, while "STL S20" gives 20 and stays inside the current
        // block.
        if (line.startsWith(QLatin1String("STL")) && line.mid(5).toInt() < 10) {
            rebuildView(target, buffer);
            buffer.clear();
            nextView();
            // Remembers that a chart block is open, so that a later RET ends it.
            inSfc = true;
        } else if ((k == 0 || inSfc) && line.startsWith(QLatin1String("RET")) &&
                   i + 1 < lines.size()) {
            buffer << line;
            rebuildView(target, buffer);
            buffer.clear();
            nextView();
            inSfc = false;
        }
        buffer << line;
    }
    if (buffer.size() > 1)
        rebuildView(target, buffer);
    m_currentView->showCurrentBlock();
    refreshBlockListIfVisible();
    return true;
}

void SFCWnd::replaceOperand(const OperandRename &rename)
{
    // Every block's steps, transitions and ladder code, not only the code shown.
    if (rename.isNoop())
        return;
    if (!m_splitter)
        initWnd();
    bool changed = false;
    // The rename stands on the left of the || so that it runs for every view. The other way round,
    // the first change would stop the remaining blocks from being renamed.
    for (SFCLeftTableView *view : qAsConst(m_blockViews))
        changed = view->renameOperand(rename) || changed;
    // Read before the code area does its own replacement, as that may alter the flag. Unconverted
    // edits count as a change of the project below, even when no block used the name.
    const bool edited = m_rightWidget->isDirty();
    m_rightWidget->replaceOperand(rename, changed);
    // Cells copied from the code area paste under the new name.
    if (m_rightWidget->codeArea())
        fbClipboard::renameClipboard(rename);
    if (changed || edited)
        setProjectModified();
}

void SFCWnd::writeRegister()
{
    m_rightWidget->writeRegData();
}

// ---- window operations

void SFCWnd::undo()
{
    // The focus selects which of two separate histories is used. The chart's is refused while the
    // code area holds unconverted code; the code area's own is open at any time. redo() follows
    // the same rule.
    if (chartHasFocus()) {
        if (m_rightWidget->isDirty())
            tv::ui::warning(this, tr("Warning"), tr("Please compile right LD table first"));
        else
            m_currentView->undo();
        return;
    }
    m_rightWidget->undo();
}

void SFCWnd::redo()
{
    if (chartHasFocus()) {
        if (m_rightWidget->isDirty())
            tv::ui::warning(this, tr("Warning"), tr("Please compile right LD table first"));
        else
            m_currentView->redo();
        return;
    }
    m_rightWidget->redo();
}

void SFCWnd::resetMonitor()
{
    if (m_currentView)
        m_currentView->resetMonitor();
    if (m_rightWidget)
        m_rightWidget->resetMonitor();
}

void SFCWnd::getMonitorList(QList<VARIABLE> &list)
{
    // Only the shown block takes part: its steps and the code on show. This is why undateWidget()
    // stops and restarts monitoring around a switch.
    if (m_currentView)
        m_currentView->appendStepMonitorItems(list);
    if (m_rightWidget)
        m_rightWidget->getMonitorList(list);
}

void SFCWnd::startMonitor()
{
    if (m_currentView)
        m_currentView->startMonitor();
    if (m_rightWidget)
        m_rightWidget->startMonitor();
}

void SFCWnd::stopMonitor()
{
    if (m_currentView)
        m_currentView->stopMonitor();
    if (m_rightWidget)
        m_rightWidget->stopMonitor();
}

void SFCWnd::find(const QString &text, bool &found)
{
    // The text searches and single replacements here go to the code area alone; the chart views
    // take no part in them.
    m_rightWidget->find(text, found);
}

void SFCWnd::findAll(const QString &text, QList<FIND_RESULT> &hits)
{
    m_rightWidget->findAll(text, hits);
}

void SFCWnd::replace(const QString &findText, const QString &replaceText, bool &done)
{
    m_rightWidget->replace(findText, replaceText, done);
}

void SFCWnd::replaceAll(const QString &findText, const QString &replaceText, bool &done)
{
    // A component is replaced in every block's steps and transitions, as a rename is,
    // not only in the code shown (which the RZ50 code area does not search at all).
    if (tv::currentFindOptions().findType == 1) {
        if (!m_splitter)
            initWnd();
        // The uses are collected first so that a name found nowhere changes nothing and leaves
        // done as the caller set it.
        QStringList uses;
        collectInstructionUses(findText, uses);
        if (uses.isEmpty())
            return;
        replaceOperand(OperandRename{findText, replaceText});
        done = true;
        return;
    }
    m_rightWidget->replaceAll(findText, replaceText, done);
}

void SFCWnd::gotoPos(int row, int column)
{
    m_rightWidget->gotoPos(row, column);
}

bool SFCWnd::chartHasFocus() const
{
    // Decides for the edit commands whether they act on the chart or on the code area.
    return m_currentView && m_currentView->hasFocus();
}

// ---- edit commands: the chart's own come with chart editing

void SFCWnd::deleteSelection()
{
    if (chartHasFocus())
        m_currentView->deleteSelection();
    else if (m_rightWidget->hasFocus())
        m_rightWidget->deleteSelection();
}

void SFCWnd::cut()
{
    if (chartHasFocus()) {
        m_currentView->cutSelection();
        // The window takes over the view's copied cells, because another block's view has its own
        // clipboard and would not see them. copy() does the same.
        m_chartClipboard = m_currentView->clipboard();
    } else if (m_rightWidget->hasFocus()) {
        m_rightWidget->cut();
    }
}

void SFCWnd::copy()
{
    if (chartHasFocus()) {
        m_currentView->copySelection();
        m_chartClipboard = m_currentView->clipboard();
    } else if (m_rightWidget->hasFocus()) {
        m_rightWidget->copy();
    }
}

// The window's copy lets cells copied in one block be pasted into another.
void SFCWnd::paste()
{
    if (chartHasFocus()) {
        // Cells held by the window replace the view's own clipboard. While the window holds none,
        // the view pastes what it has itself.
        if (!m_chartClipboard.isEmpty())
            m_currentView->setClipboard(m_chartClipboard);
        m_currentView->paste();
    } else if (m_rightWidget->hasFocus()) {
        m_rightWidget->paste();
    }
}

void SFCWnd::insertRow()
{
    // Rows and vertical lines exist for the code area only, so these four commands do nothing
    // while the chart has the focus.
    if (!chartHasFocus() && m_rightWidget->hasFocus())
        m_rightWidget->insertRow();
}

void SFCWnd::deleteRow()
{
    if (!chartHasFocus() && m_rightWidget->hasFocus())
        m_rightWidget->deleteRow();
}

void SFCWnd::insertLeftVLine()
{
    if (!chartHasFocus() && m_rightWidget->hasFocus())
        m_rightWidget->insertLeftVLine();
}

void SFCWnd::deleteLeftVLine()
{
    if (!chartHasFocus() && m_rightWidget->hasFocus())
        m_rightWidget->deleteLeftVLine();
}

void SFCWnd::insertInstruction(int id)
{
    // The second argument tells the code area whether the shown block is a chart or ladder only.
    m_rightWidget->insertInstruction(id, chartMode() == 1);
}

void SFCWnd::insertSfcBlock(int id)
{
    if (chartHasFocus())
        m_currentView->insertSymbol(id);
}

void SFCWnd::removeInstruction()
{
    if (chartHasFocus())
        m_currentView->deleteSelection();
}

void SFCWnd::editElementNote()
{
    m_rightWidget->editElementNote();
}

bool SFCWnd::pasteInstructionList(QList<QStringList> block)
{
    return m_rightWidget->pasteInstructionList(block);
}

void SFCWnd::collectInstructionUses(const QString &text, QStringList &out) const
{
    // The shown cell's code while edited and not yet converted, else its lines.
    if (!m_rightWidget)
        return;
    const QStringList *edited = m_rightWidget->isDirty() ? m_rightWidget->shownLines() : nullptr;
    for (const SFCLeftTableView *view : m_blockViews)
        view->chart().collectOperandUses(text, out, edited);
    m_rightWidget->collectInstructionUses(text, out);
}

// ---- positions, title, closing

// The chart while its tools are on, else the code area.
void SFCWnd::gotoIndex(int row, int column)
{
    const ChartMenuHooks *hooks = tv::chartMenuHooks();
    // Without hooks the chart is chosen. Position (5, 3) becomes chart cell (4, 2), but (4, 3) in
    // the code area, where the column is passed on unchanged.
    if (hooks && !hooks->sfcToolsEnabled())
        m_rightWidget->gotoPos(row - 1, column);
    else if (m_currentView)
        m_currentView->gotoCell(row - 1, column - 1);
}

// The output names a block as the tree does, the code of a step or transition by that
// name with the cell ("000:Block(Step: 20)") and a ladder-only block's code by the name
// with "(LD)".
void SFCWnd::showErrorPosition(int row, int column, const QString &title)
{
    // The cross reference names a step's code by the title bar that showed it (on the RZ50
    // family in the function-block form, without a network).
    if (title == windowTitle() || title == QStringLiteral("RZ50_%1_-1").arg(windowTitle())) {
        m_rightWidget->gotoPos(row, column);
        return;
    }
    for (SFCLeftTableView *view : qAsConst(m_blockViews)) {
        const QString block = treeNameOf(view);
        // The bare block name means a fault in the chart itself. Its position counts from 1 and
        // the cells from 0, so row 3, column 2 selects cell (2, 1).
        if (title == block) {
            if (view != m_currentView)
                undateWidget(block);
            m_currentView->setFocus();
            m_currentView->gotoCell(row - 1, column - 1);
            return;
        }
        // The parenthesis belongs to the comparison: without it, block "001:Mix" would also claim
        // a message of "001:Mix2(Step: 20)".
        if (title.startsWith(block + QLatin1Char('(')) && title.endsWith(QLatin1Char(')'))) {
            if (view != m_currentView && view->blockMode() == 2)
                undateWidget(block);
            m_rightWidget->gotoPos(row, column);
            return;
        }
    }
}

void SFCWnd::retranslate()
{
    if (m_blockList)
        m_blockList->retranslate();
    if (m_currentView)
        m_currentView->retranslate();
}

void SFCWnd::createNewTableSlot()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(top))
            if (auto *tree = main->findChild<ProjectTreeView *>()) {
                // The list's request for a new block is passed to the project tree's own menu
                // command. The first main window that has a tree gets it, and the search ends
                // there.
                tree->rightMenu()->newBlockSlot();
                return;
            }
}

void SFCWnd::updateWindowTitle(const QString &blockMessage)
{
    QString title = windowTitle();
    // Everything from the first parenthesis on is the old cell part and is replaced: "MAIN
    // Block(Step: 20)" with "(Step: 21)" gives "MAIN Block(Step: 21)".
    const int open = title.indexOf(QLatin1Char('('));
    if (open >= 0)
        title = title.left(open);
    title += blockMessage;
    // The step code's conversion names its cell as the title bar does.
    if (m_rightWidget && m_currentView)
        m_rightWidget->setCellTitle(treeNameOf(m_currentView) + blockMessage);
    if (title != windowTitle()) {
        setWindowTitle(title);
        // The code area's history belongs to the cell just left, and undoing it would bring that
        // code into another cell. An unchanged title means the same cell, which keeps its history.
        m_rightWidget->clearUndoStack();
    }
}

void SFCWnd::closeEvent(QCloseEvent *event)
{
    int programs = 0;
    if (QMdiArea *area = mdiArea())
        for (QMdiSubWindow *s : area->subWindowList())
            if (auto *w = qobject_cast<MdiWindowBase *>(s))
                if (w->getWndType() == WND_PROGRAM || w->getWndType() == WND_SFC)
                    ++programs;
    // The count includes this window. While monitoring or simulating, the last open program window
    // refuses to close; with a second one open it may.
    if (isMonitoringOrSimulating() && programs == 1) {
        tv::ui::warning(this, tr("Warning"), tr("Please stop Simulating or Monitoring first"),
                        QMessageBox::Yes);
        event->ignore();
        return;
    }
    // The user can still keep the window open here because of unconverted code. sigClose goes out
    // only once the event has been accepted.
    if (!askDropUnconverted()) {
        event->ignore();
        return;
    }
    event->accept();
    emit sigClose(this);
}

void registerSfcWindow()
{
    // The factory only constructs the window; its widgets come later with initWnd(). It has to be
    // registered before a window of this kind is requested.
    MiddleWin::setWndFactory(WND_SFC, [](const WndRequest &r) -> MdiWindowBase * {
        return new SFCWnd(r.name, nullptr);
    });
}
