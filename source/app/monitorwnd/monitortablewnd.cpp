/*
 * Builds the editing window of one monitor table and makes it available to the MDI area through a
 * factory. A window starts without its view; build creates the view and hands it callbacks that
 * reach the MDI area, and after that most operations are passed straight on to it. Rows come from
 * the project's table file, and go back to a file through a keeper that also holds on to a file
 * the reader refused. Loading, importing and saving share that keeper, so whether a save writes
 * the rows or hands on the old file depends on what happened earlier. Registration also sets the
 * check for imported rows.
 */
#include "monitortablewnd.h"

#include "tablecsv.h"

#include "monitordevices.h"
#include "monitorfiles.h"
#include "monitortableview.h"

#include "middlewin.h"
#include "programwnd.h"
#include "project.h"
#include "safefile.h"
#include "writeregdlg.h"
#include "vl408/vl408variable.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QFile>

monitorTableWnd::monitorTableWnd(const QString &title, QWidget *parent)
    : MdiWindowBase(title, parent)
{
    // The window's symbols may have changed while another window was active.
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // The signal also fires when an active window is maximized or restored; only the
                // change from inactive to active refreshes the symbols.
                if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                    refreshSymbols();
            });
}

// The view goes while this window is whole: its last signals ask the window whether
// it is the one in use.
monitorTableWnd::~monitorTableWnd()
{
    // Deleting a child widget takes it out of its parent, so the base class does not delete it a
    // second time. A window that was never built holds null here, which delete accepts.
    delete m_view;
}

// Runs before anything that needs m_view. Each callback looks up the MDI area when it is called
// instead of storing it, because the factory creates the window without a parent and mdiArea() is
// null until the window is added to an area. Until then the lookups answer with an empty string or
// false.
void monitorTableWnd::build(bool loaded)
{
    m_view = new MonitorTableView(getWndName(), this);
    MonitorTableView::Hooks hooks;
    hooks.symbolOf = [this](const QString &address) {
        auto *area = qobject_cast<MiddleWin *>(mdiArea());
        return area ? area->addressToSymbol(address, QString()) : QString();
    };
    hooks.noteOf = [this](const QString &address) {
        auto *area = qobject_cast<MiddleWin *>(mdiArea());
        return area ? area->noteOf(address) : QString();
    };
    hooks.addressOf = [this](const QString &symbol) {
        auto *area = qobject_cast<MiddleWin *>(mdiArea());
        return area ? area->symbolToAddress(symbol) : QString();
    };
    // The check is left to the area's first symbol window; with no such window, no text counts as
    // a valid name.
    hooks.isValidSymbolName = [this](const QString &text) {
        auto *area = qobject_cast<MiddleWin *>(mdiArea());
        SymbolWndOps *symbols = area ? symbolOps(area->getFirstSymbolWnd()) : nullptr;
        return symbols && symbols->isValidSymbolName(text);
    };
    // An empty reg leaves the dialog's register as it is, and show only decides whether the dialog
    // is brought up. The result tells whether the dialog is visible: a register passed with show
    // false to a hidden dialog is still set, but the answer is false.
    hooks.writeRegister = [this](const QString &reg, const QString &type, int radix, bool show) {
        auto *area = qobject_cast<MiddleWin *>(mdiArea());
        auto *dialog = area ? qobject_cast<writeRegDlg *>(area->getWriteRegDlg()) : nullptr;
        if (!dialog)
            return false;
        if (!reg.isEmpty())
            dialog->setRegister(reg, type, radix);
        if (show) {
            dialog->show();
            dialog->raise();
        }
        return dialog->isVisible();
    };
    // The list is completed in place before the single relink call; outside an MDI area it goes on
    // with the rows' variables alone.
    hooks.relink = [this](QList<VARIABLE> &list) {
        // The monitor dock's and the trace's variables stay on the link beside the rows.
        if (auto *area = qobject_cast<MiddleWin *>(mdiArea()))
            area->collectMonitorSources(list);
        tvmonitor::deviceAccess().relink(list);
    };
    // The menu is read once, here, so it has to be set before the window is built.
    hooks.editMenu = programWnd::defaultEditMenu();
    // currentSubWindow still names this window when the whole application loses focus, where
    // activeSubWindow would not. A window outside any area counts as in use.
    hooks.inUse = [this] { return !mdiArea() || mdiArea()->currentSubWindow() == this; };
    m_view->setHooks(hooks);
    m_view->setupTable(loaded);
    setWidget(m_view);
}

// The view must exist first, since loadTable gives up without one. The load result is not needed
// here: the window opens even when no file was read, and a refusal is kept for refusedFileReport.
void monitorTableWnd::initWnd()
{
    build(true);
    loadTable();
}

void monitorTableWnd::setupTable()
{
    build(false);
}

// Returns true only when rows were read and handed to the view. A file kept by an earlier load is
// let go first, even if this load then stops early, so an old refusal does not outlast a new
// attempt.
bool monitorTableWnd::loadTable()
{
    m_kept.release();
    const project *p = project::instance();
    if (!p || !m_view)
        return false;
    QList<tvmonitor::TableFileRow> rows;
    const QString path = tvmonitor::monitorTablePath(p->workDir(), getWndName());
    const tvmonitor::FileResult result =
        tvmonitor::readMonitorTable(path, p->password(), getWndName(), rows);
    // Kept byte for byte: the save writes it back until the user agrees to replace it.
    if (result.status == tvmonitor::FileStatus::Refused)
        m_kept.keep(path, result.error);
    // Any status but Ok leaves the view's rows untouched; only Refused has put something in the
    // keeper.
    if (result.status != tvmonitor::FileStatus::Ok)
        return false;
    m_view->loadRows(rows);
    return true;
}

// The target folder comes from the caller and need not be the project's work folder that loadTable
// reads from. A window without a view has nothing to write and reports success.
bool monitorTableWnd::saveWnd(const QString &dir)
{
    if (!m_view)
        return true;
    const project *p = project::instance();
    // A file that was there but could not be read goes into the saved project as it
    // came, until the user agrees that the rows typed since go in its place.
    if (m_view->edited())
        m_kept.markEdited();
    const QString path = tvmonitor::monitorTablePath(dir, getWndName());
    // Without a project there is nobody to ask, and the answer is no.
    const auto ask = [this, p] {
        return p && p->replacesRefusedFile(this, project::RefusedFile::MonitorTable, getWndName());
    };
    // Passed to the keeper instead of being run here, so the rows are collected only if the keeper
    // decides to write. It refers to local variables and is valid only until saveWnd returns.
    const auto write = [&] {
        return tvmonitor::writeMonitorTable(path, p ? p->password() : QString(), getWndName(),
                                            m_view->fileRows());
    };
    // An empty path fails the save before the keeper is involved.
    return !path.isEmpty() && m_kept.save(path, ask, write);
}

QString monitorTableWnd::refusedFileReport() const
{
    return !m_kept.keeps()
               ? QString()
               : tr("The monitor table %1 could not be read: %2 It is kept unchanged in the "
                    "project.")
                     .arg(getWndName(), m_kept.reason());
}

// The null test here and in the methods below covers the time between construction and build, when
// commands do nothing.
void monitorTableWnd::undo()
{
    if (m_view)
        m_view->undo();
}

void monitorTableWnd::redo()
{
    if (m_view)
        m_view->redo();
}

void monitorTableWnd::getMonitorList(QList<VARIABLE> &list)
{
    if (m_view)
        m_view->getMonitorList(list);
}

void monitorTableWnd::startMonitor()
{
    if (m_view)
        m_view->startMonitor();
}

void monitorTableWnd::stopMonitor()
{
    if (m_view)
        m_view->stopMonitor();
}

// Without a view, found keeps the caller's value, so the caller has to initialize it; the same
// goes for done in the replace methods.
void monitorTableWnd::find(const QString &text, bool &found)
{
    if (m_view)
        m_view->find(text, found);
}

void monitorTableWnd::findAll(const QString &text, QList<FIND_RESULT> &hits)
{
    if (!m_view)
        return;
    // The view got its name in build; setting it again makes the search run under the window's
    // present name.
    m_view->setName(getWndName());
    m_view->findAll(text, hits);
}

void monitorTableWnd::replace(const QString &findText, const QString &replaceText, bool &done)
{
    if (m_view)
        m_view->replace(findText, replaceText, done);
}

void monitorTableWnd::replaceAll(const QString &findText, const QString &replaceText, bool &done)
{
    if (m_view)
        m_view->replaceAll(findText, replaceText, done);
}

void monitorTableWnd::gotoPos(int row, int column)
{
    if (m_view)
        m_view->gotoPos(row, column);
}

void monitorTableWnd::gotoIndex(int row, int column)
{
    if (m_view)
        m_view->gotoIndex(row, column);
}

void monitorTableWnd::toStartPosRow()
{
    if (m_view)
        m_view->toStartPosRow();
}

void monitorTableWnd::toEndPosRow()
{
    if (m_view)
        m_view->toEndPosRow();
}

void monitorTableWnd::toStartPosAll()
{
    if (m_view)
        m_view->toStartPosAll();
}

void monitorTableWnd::toEndPosAll()
{
    if (m_view)
        m_view->toEndPosAll();
}

void monitorTableWnd::deleteSelection()
{
    if (m_view)
        m_view->deleteSelection();
}

void monitorTableWnd::cut()
{
    if (m_view)
        m_view->cut();
}

void monitorTableWnd::copy()
{
    if (m_view)
        m_view->copy();
}

void monitorTableWnd::paste()
{
    if (m_view)
        m_view->paste();
}

void monitorTableWnd::insertRow()
{
    if (m_view)
        m_view->insertRow();
}

void monitorTableWnd::deleteRow()
{
    if (m_view)
        m_view->deleteRow();
}

void monitorTableWnd::exportRows(QList<QStringList> &rows) const
{
    if (m_view)
        m_view->exportRows(rows);
}

void monitorTableWnd::importRows(const QList<QStringList> &lines)
{
    if (!m_view)
        return;
    m_view->importRows(lines);
    // The save asks before the imported rows go in place of a refused file.
    m_kept.markEdited();
}

QList<QStringList> monitorTableWnd::csvRows() const
{
    QList<QStringList> rows;
    exportRows(rows);
    return rows;
}

void monitorTableWnd::importCsvLines(const QList<QStringList> &lines)
{
    importRows(lines);
}

void monitorTableWnd::retranslateUi()
{
    if (m_view)
        m_view->retranslateUi();
}

void monitorTableWnd::refreshSymbols()
{
    if (m_view)
        m_view->refreshSymbols();
}

// Has to run before the MDI area is asked for a monitor table window.
void registerMonitorTableWindow()
{
    // The factory returns a bare window; initWnd or setupTable must follow to give it a view.
    MiddleWin::setWndFactory(WND_MONITOR, [](const WndRequest &r) -> MdiWindowBase * {
        return new monitorTableWnd(r.name, nullptr);
    });
    // A file's row comes in as its cells typed would stand: a register the row's check
    // takes, a type and a scale the table shows. Its value is not imported.
    tablecsv::RegisterRowRules rules;
    rules.freshType = QStringLiteral("WORD");
    // Type names are ruled out before the text is looked up: if typeIndex gives 0 or more, the
    // result is -1, and only a text it does not know goes on to indexOfText.
    rules.scaleIndex = [](const QString &scale) {
        return tvmonitor::typeIndex(scale) < 0 ? MonitorTableView::indexOfText(scale) : -1;
    };
    // The import sets the register before the type: the file's type stands.
    rules.registerTaken = [](const QString &reg, const QString &type) {
        // A scratch row with just the register and type filled in, so the answer does not depend
        // on the line's other cells and no open table is touched.
        MONITOR_ROW row;
        row.reg = reg;
        row.type = tvmonitor::typeCode(type);
        return tvmonitor::checkRegister(row);
    };
    // The rules are captured by value because the stored check is used after this function has
    // returned.
    tablecsv::setRowCheck(QLatin1String(tablecsv::kMonitorType), [rules](const QStringList &row) {
        return tablecsv::registerRowRefusal(row, rules);
    });
}
