/*
 * Hosts one program's networks in an MDI sub-window: it builds the widgets, loads and saves the
 * body file, and hands edit, monitor and go-to commands to the content frame. The widgets come
 * with the first initWnd or initNewWnd, or at once for a copy; until then the forwarding methods
 * do nothing or answer 0 or false. Loading and saving share m_kept: a body file refused on load is
 * remembered there, and a save passes it on until its replacement is agreed. The factory
 * registered at the end chooses between a copy and a window opened by name.
 */
#include "fbprogramwnd.h"

#include "editmenuhooks.h"
#include "fbbody.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbparamatertable.h"
#include "globalstate.h"
#include "middlewin.h"
#include "programwnd.h"
#include "project.h"
#include "safefile.h"
#include "userinteraction.h"

#include <spdlog/spdlog.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QSplitter>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// A window asked for without a kind is a function block when the project lists it so.
int requestedKind(const QString &name, int kind)
{
    if (kind != 0)
        return kind;
    // The project is asked only when no kind was given. A listed block matches when it equals the
    // name or the name plus the suffix, so a bare name finds an entry that carries the suffix.
    // With no match the 0 goes on and kindOf decides from the name alone.
    QStringList blocks;
    getFunctionBlockNames(blocks);
    for (const QString &b : qAsConst(blocks))
        if (b == name || b == name + QLatin1String(fbbody::kNameSuffix))
            return fbbody::FunctionBlock;
    return 0;
}

// Edit > Undo and Redo, their toolbar buttons and shortcuts follow the window's stack.
void followUndoState(bool canUndo, bool canRedo)
{
    if (EditMenuHooks *menu = programWnd::defaultEditMenu()) {
        menu->setUndoEnabled(canUndo);
        menu->setRedoEnabled(canRedo);
    }
}

} // namespace

fbProgramWnd::fbProgramWnd(QString &name, QWidget *parent, int kind)
    : MdiWindowBase(name, parent)
{
    // The base class already holds the name as it was passed. requestedKind runs as an argument
    // and so still sees that full name, before kindOf can take the suffix off. The caller's string
    // changes too, since name is a reference.
    m_kind = fbbody::kindOf(name, requestedKind(name, kind));
    // Without this the window would keep the suffix in its title and in the file name bodyPath
    // makes.
    if (name != getWndName())
        setWndName(name);
}

// m_kind must be set before the body runs, because buildWidgets reads it to choose the layout. The
// lock state comes along with the networks, but m_kept starts empty: a refused file of the source
// stays the source's concern.
fbProgramWnd::fbProgramWnd(const fbProgramWnd *source, const QString &name, QWidget *parent)
    : MdiWindowBase(name, parent)
    , m_kind(fbbody::kindOfCopy(name))
    , m_lockState(source->m_lockState)
{
    buildWidgets(source->m_frame);
}

QString fbProgramWnd::bodyPath(const QString &dir) const
{
    // For example, the folder "/work" and the window "MAIN" give "/work/MAIN.pgm".
    return dir + QLatin1Char('/') + getWndName() + QStringLiteral(".pgm");
}

void fbProgramWnd::buildWidgets(const fbContentFrame *copyOf)
{
    const project *p = project::instance();
    // Only a code mode of exactly 1 gives the instruction list; another value, or no open project,
    // gives the ladder (0). A copied frame does not use this value.
    const int mode = p && p->codeMode() == 1 ? 1 : 0;
    auto *pane = new QWidget;
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_refusalLabel = new QLabel(pane);
    m_refusalLabel->setWordWrap(true);
    m_refusalLabel->setStyleSheet(
        QStringLiteral("QLabel{background-color: rgb(255, 235, 200); color: rgb(128, 0, 0); "
                       "padding: 4px;}"));
    m_refusalLabel->hide();
    layout->addWidget(m_refusalLabel);
    m_frame = copyOf ? new fbContentFrame(copyOf, pane)
                     : new fbContentFrame(mode, m_kind == fbbody::MainProgram, pane);
    m_frame->setWindowName(getWndName());
    countBytesAsDownload();
    // Edits can also reach a window in the background, so the position is reported only for the
    // area's current window.
    connect(m_frame, &fbContentFrame::programEdited, this, [this] {
        if (mdiArea() && mdiArea()->currentSubWindow() == this)
            m_frame->reportPosition();
    });
    // The status bar follows the window the user turns to.
    connect(this, &QMdiSubWindow::windowStateChanged, m_frame,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // Reports only on the change from inactive to active. Maximizing a window that is
                // already active has the flag in both states and reports nothing.
                if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                    m_frame->reportPosition();
            });
    // Only the window in use sets the shared Edit menu: Compile All converts the others
    // in the background, and their stacks say nothing of the window the user is in.
    m_frame->setUndoState([this](bool canUndo, bool canRedo) {
        // Keyboard focus inside this window counts as being in use even when the area names
        // another current window. A window outside any area has no rival and sets the menu too.
        const QWidget *focus = QApplication::focusWidget();
        if (!mdiArea() || mdiArea()->currentSubWindow() == this || (focus && isAncestorOf(focus)))
            followUndoState(canUndo, canRedo);
    });
    // The area is looked up at each call, not captured, as the window may not be in one yet.
    // Outside a MiddleWin the list stays as it was.
    m_frame->setMonitorSources([this](QList<VARIABLE> &list) {
        if (auto *area = qobject_cast<MiddleWin *>(mdiArea()))
            area->collectMonitorSources(list);
    });
    if (m_kind == fbbody::FunctionBlock) {
        auto *splitter = new QSplitter(Qt::Vertical, pane);
        m_paramTable = new fbParamaterTable(splitter);
        splitter->addWidget(m_paramTable);
        // Moves the frame from the pane into the splitter. The order matters: the stretch factors
        // below go by index, 0 for the table and 1 for the networks.
        splitter->addWidget(m_frame);
        splitter->setStretchFactor(0, 1);
        splitter->setStretchFactor(1, 4);
        layout->addWidget(splitter);
        // The edit happens in the table, not in a network, so the frame has to be told: it is
        // marked as edited, and operands that name variables are checked again against the changed
        // table.
        connect(m_paramTable, &fbParamaterTable::edited, this, [this] {
            m_frame->markEdited();
            m_frame->revalidateVariableOperands();
            setProjectModified();
        });
    } else {
        layout->addWidget(m_frame);
    }
    // The pane was made without a parent; from here the sub-window owns it and everything in it.
    setWidget(pane);
}

void fbProgramWnd::initWnd()
{
    // A second call loads into the existing frame, which keeps its connections and callbacks.
    if (!m_frame)
        buildWidgets();
    // Forgets the refusal of an earlier load, so that the label and the next save follow this
    // reading alone.
    m_kept.release();
    m_refusalLabel->hide();
    const project *p = project::instance();
    if (p) {
        const QString path = bodyPath(p->workDir());
        fbbody::Body body;
        fbbody::ReadOutcome got;
        // The title becomes part of a path, so it is checked before a file is opened. A bad title
        // takes the same way as an unreadable file, with its reason in the label.
        if (!fbbody::isSafeTitle(getWndName())) {
            got.result = fbbody::ReadOutcome::Refused;
            got.reason = tr("The program name cannot name a file.");
        } else {
            got = fbbody::readFile(path, getWndName(), p->password(), p->fileVersion(), body);
        }
        if (got.ok()) {
            m_frame->setBody(std::move(body));
        } else {
            // Each outcome other than a good read shows the default program, but only Refused
            // keeps the file and shows the label. Otherwise the next save writes the window's
            // program as usual.
            m_frame->resetToDefault();
            if (got.result == fbbody::ReadOutcome::Refused) {
                m_kept.keep(path, got.reason);
                m_refusalLabel->setText(
                    tr("The program file \"%1\" was not loaded: %2 It is kept as it is and "
                       "is not replaced when the project is saved.")
                        .arg(QFileInfo(path).fileName(), got.reason));
                m_refusalLabel->show();
                spdlog::warn("The body file of {} is refused ({}); it is kept as it is",
                             getWndName().toStdString(), got.reason.toStdString());
            }
        }
    }
    // Comes after the body or the default program is in place, and also when no project is open.
    if (m_paramTable)
        m_frame->setParamTable(m_paramTable);
}

void fbProgramWnd::initNewWnd()
{
    if (!m_frame)
        buildWidgets();
    // A new program replaces whatever was loaded before, so no earlier file is held back from the
    // save.
    m_kept.release();
    m_refusalLabel->hide();
    m_frame->resetToDefault();
    if (m_paramTable)
        m_frame->setParamTable(m_paramTable);
}

bool fbProgramWnd::saveWnd(const QString &dir)
{
    if (!m_frame)
        return false;
    const QString path = bodyPath(dir);
    // Any edit counts, also one whose stack a compile or a mode switch has cleared since.
    if (m_frame->editedSinceShown() || (m_frame->undoStack() && m_frame->undoStack()->count() > 0))
        m_kept.markEdited();
    // Read before mayReplace, whose answer can end the keeping; afterwards it would no longer show
    // that the label has to go.
    const bool kept = m_kept.keeps();
    // Asked once: the window's program goes in place of the file that could not be read.
    if (!m_kept.mayReplace([this] {
            // With no project there is nobody to ask, so the answer is no and the kept file is
            // written to the target folder instead.
            const project *p = project::instance();
            return p && p->replacesRefusedFile(this, project::RefusedFile::Program, getWndName());
        }))
        return m_kept.writeKept(path);
    if (kept)
        m_refusalLabel->hide();
    // Stands after the kept-file branch, so it guards only the writing of the window's own
    // program.
    if (!fbbody::isSafeTitle(getWndName()))
        return false;
    const project *p = project::instance();
    QString error;
    const bool ok = m_frame->writeBodyFile(path, getWndName(), p ? p->password() : QString(),
                                           m_kind == fbbody::FunctionBlock, &error);
    if (!ok)
        spdlog::error("{}", error.toStdString());
    return ok;
}

void fbProgramWnd::undo()
{
    if (m_frame)
        m_frame->undo();
}

void fbProgramWnd::redo()
{
    if (m_frame)
        m_frame->redo();
}

void fbProgramWnd::applyDisplaySettings(int width, int height, const QString &registerFont,
                                        int registerSize, const QString &noteFont, int noteSize)
{
    Q_UNUSED(height) // the rows of a function block keep their own height
    if (m_frame)
        m_frame->applyDisplaySettings(width, registerFont, registerSize, noteFont, noteSize);
}

void fbProgramWnd::resetMonitor()
{
    if (m_frame)
        m_frame->resetMonitor();
}

void fbProgramWnd::getMonitorList(QList<VARIABLE> &list)
{
    if (m_frame)
        m_frame->getMonitorList(list);
}

void fbProgramWnd::startMonitor()
{
    if (m_frame)
        m_frame->startMonitor();
}

void fbProgramWnd::stopMonitor()
{
    if (m_frame)
        m_frame->stopMonitor();
}

int fbProgramWnd::codeMode() const
{
    return m_frame ? m_frame->currentCodeMode() : 0;
}

void fbProgramWnd::gotoErrorPos(int network, int row, int column)
{
    gotoNetworkPos(network, row, column);
}

void fbProgramWnd::gotoNetworkPos(int network, int row, int column)
{
    // Networks count from 1. With three networks, 0 and 4 are ignored and the cursor stays where
    // it is; gotoErrorPos relies on this check too.
    if (m_frame && network >= 1 && network <= m_frame->networkCount())
        m_frame->gotoSearchedPos(network, row, column);
}

void fbProgramWnd::paramTable(QStringList &rows) const
{
    // Only a function block has a table; for other programs the rows stay untouched.
    if (m_paramTable)
        m_paramTable->parameterRows(rows);
}

bool fbProgramWnd::hasNetworkSelection() const
{
    return m_frame && m_frame->hasNetworkSelection();
}

bool fbProgramWnd::hasCellSelection() const
{
    return m_frame && m_frame->hasPartSelection();
}

void fbProgramWnd::clearNetworkSelection()
{
    if (m_frame)
        m_frame->clearNetworkSelection();
}

void fbProgramWnd::clearCellSelection()
{
    if (m_frame)
        m_frame->clearPartSelection();
}

void fbProgramWnd::selectAllNetworks()
{
    if (m_frame)
        m_frame->selectAllNetworks();
}

int fbProgramWnd::gotoInfo() const
{
    return m_frame ? m_frame->networkCount() : 0;
}

void fbProgramWnd::addNetwork(bool isUp)
{
    if (m_frame)
        m_frame->addNetwork(isUp);
}

void fbProgramWnd::deleteNetwork()
{
    if (m_frame)
        m_frame->deleteNetwork();
}

void fbProgramWnd::editNetworkNote()
{
    if (m_frame)
        m_frame->focusCurrentNote();
}

void fbProgramWnd::editElementSymbol()
{
    if (!m_frame)
        return;
    // Uses item, not ensureItem as writeRegister does, so a network without an item is left alone
    // and nothing is edited.
    if (fbListItem *item = m_frame->item(m_frame->currentNetwork()))
        if (fbCodeArea *area = item->codeArea())
            area->editElementSymbol();
}

void fbProgramWnd::writeRegister()
{
    // A window always has its first network; the cursor's network is made when needed.
    fbListItem *item = m_frame ? m_frame->ensureItem(m_frame->currentNetwork()) : nullptr;
    if (fbCodeArea *area = item ? item->codeArea() : nullptr)
        area->writeRegisterAtCursor();
}

void fbProgramWnd::insertRow()
{
    if (m_frame)
        m_frame->insertRow();
}

void fbProgramWnd::deleteRow()
{
    if (m_frame)
        m_frame->deleteRow();
}

void fbProgramWnd::insertColumn()
{
    if (m_frame)
        m_frame->insertColumn();
}

void fbProgramWnd::deleteColumn()
{
    if (m_frame)
        m_frame->deleteColumn();
}

void fbProgramWnd::deleteSelection()
{
    if (m_frame)
        m_frame->deleteSelection();
}

void fbProgramWnd::insertInstruction(int id)
{
    if (m_frame)
        m_frame->insertInstruction(id);
}

void fbProgramWnd::insertLeftVLine()
{
    if (m_frame)
        m_frame->insertLeftVLine();
}

void fbProgramWnd::deleteLeftVLine()
{
    if (m_frame)
        m_frame->deleteLeftVLine();
}

bool fbProgramWnd::pasteInstructionList(QList<QStringList> block)
{
    return m_frame && m_frame->pasteGeneratedBlock(block);
}

void fbProgramWnd::focusInEvent(QFocusEvent *event)
{
    // The base handles the event first; then the focus moves on to the frame, so that keys reach
    // the networks and not the sub-window.
    MdiWindowBase::focusInEvent(event);
    if (m_frame)
        m_frame->setFocus(Qt::OtherFocusReason);
}

void registerFbProgramWindow()
{
    MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, [](const WndRequest &r) -> MdiWindowBase * {
        // A source of another window class casts to null, and one whose widgets are not built has
        // no networks to copy. Both fall through to a window opened by name, which stays empty
        // until initWnd or initNewWnd.
        if (auto *source = qobject_cast<fbProgramWnd *>(r.source))
            if (source->contentFrame())
                return new fbProgramWnd(source, r.name, nullptr);
        // The constructor may shorten the name it is given, and the request is const, so it works
        // on a local copy.
        QString name = r.name;
        return new fbProgramWnd(name, nullptr, r.programType);
    });
}
