#include "symbolwnd.h"
#include "symboltablenames.h"

#include "symboltableview.h"
#include "symbolundocommands.h"

#include "editmenuhooks.h"
#include "findoptions.h"
#include "middlewin.h"
#include "programwnd.h"
#include "project.h"
#include "symboltableenum.h"
#include "symboltablemodel.h"
#include "symboltablerow.h"

#include <QApplication>
#include <QUndoStack>

symbolWnd::symbolWnd(const QString &title, QWidget *parent)
    : MdiWindowBase(title, parent)
{}

symbolWnd::~symbolWnd()
{
    // The view takes its rows out of the global list before the window part goes.
    delete m_tableView;
    m_tableView = nullptr;
}

void symbolWnd::initWnd()
{
    const QString title = getWndName();
    if (tv::isMotionSymbolTableName(title)) {
        m_enumTable = new symbolTableEnum(title, this);
        setWidget(m_enumTable);
        return;
    }
    m_tableView = new symbolTableView(title, this);
    SymbolTable &table = m_tableView->table();
    if (const project *p = project::instance())
        table.load(p->workDir(), p->password());
    else
        table.fillDefaults();
    m_tableView->setCurrentIndex(m_tableView->tableModel()->index(0, 0));
    setWidget(m_tableView);

    // The model asks the program windows which lines use a symbol, and the view renames
    // program operands through the area, both found when asked: the area and its
    // command router exist before any window does.
    m_tableView->tableModel()->setInstructionUses(
        [this](const QString &symbol, QStringList &lines) {
            MiddleWin *area = owningArea();
            if (!area || !area->window())
                return;
            if (auto *manage = area->window()->findChild<programWndManage *>())
                manage->collectInstructionUses(symbol, lines);
        });
    // A right click pops the main window's Edit menu up over the table.
    connect(m_tableView, &QWidget::customContextMenuRequested, this, [] {
        if (EditMenuHooks *menu = programWnd::defaultEditMenu())
            menu->popupAtCursor(nullptr);
    });
    // Edit > Undo and Redo, their toolbar buttons and shortcuts follow the table's stack.
    m_tableView->setUndoState([](bool canUndo, bool canRedo) {
        if (EditMenuHooks *menu = programWnd::defaultEditMenu()) {
            menu->setUndoEnabled(canUndo);
            menu->setRedoEnabled(canRedo);
        }
    });
    m_tableView->setRenameOperands([this](const QString &oldText, const QString &newText) {
        if (MiddleWin *area = owningArea())
            area->replaceOperandInAllPrograms(oldText, newText);
    });
}

MiddleWin *symbolWnd::owningArea() const
{
    if (auto *area = qobject_cast<MiddleWin *>(mdiArea()))
        return area;
    // A table loaded with the project but not shown is in no MDI area, yet the symbol
    // dialogs of the programs write to it: the area that registered it still owns it.
    for (QWidget *top : QApplication::topLevelWidgets())
        for (MiddleWin *area : top->findChildren<MiddleWin *>())
            if (area->findWnd(WND_SYMBOL, getWndName()) == this)
                return area;
    return nullptr;
}

bool symbolWnd::saveWnd(const QString &dir)
{
    if (!m_tableView)
        return true;
    // A renamed table saves under its new name, the one the index gives it.
    if (m_tableView->table().title() != getWndName())
        setViewTitle(getWndName());
    const project *p = project::instance();
    SymbolTable &table = m_tableView->table();
    // Typed, replaced or imported over a file that could not be read: the rows go in its
    // place once the user agrees; until then the file stays as it came.
    tv::RefusedFileKeeper &kept = table.keeper();
    if (kept.keeps()) {
        if (m_tableView->undoStack()->count() > 0)
            kept.markEdited();
        kept.compareContent(table.contentFingerprint());
        kept.mayReplace([this, p] {
            return p &&
                   p->replacesRefusedFile(this, project::RefusedFile::SymbolTable, getWndName());
        });
    }
    return table.save(dir, p ? p->password() : QString());
}

QString symbolWnd::refusedFileReport() const
{
    const QString why = m_tableView ? m_tableView->table().refusedFileError() : QString();
    return why.isEmpty() ? QString()
                         : tr("The symbol table %1 could not be read: %2 It is kept unchanged "
                              "in the project.")
                               .arg(getWndName(), why);
}

void symbolWnd::undo()
{
    if (m_tableView)
        m_tableView->undo();
}

void symbolWnd::redo()
{
    if (m_tableView)
        m_tableView->redo();
}

void symbolWnd::find(const QString &text, bool &found)
{
    if (!m_tableView)
        return;
    QModelIndex cur = m_tableView->currentIndex();
    int row = cur.isValid() ? cur.row() : 0;
    int column = cur.isValid() ? cur.column() : 0;
    found = m_tableView->table().find(text, tv::currentFindOptions(), row, column);
    if (found)
        m_tableView->gotoPos(row, column);
}

void symbolWnd::findAll(const QString &text, QList<FIND_RESULT> &hits)
{
    if (m_tableView)
        m_tableView->table().findAll(text, tv::currentFindOptions(), hits);
}

void symbolWnd::replace(const QString &findText, const QString &replaceText, bool &done)
{
    if (!m_tableView)
        return;
    QModelIndex cur = m_tableView->currentIndex();
    int row = cur.isValid() ? cur.row() : 0;
    int column = cur.isValid() ? cur.column() : 0;
    m_tableView->table().replace(findText, replaceText, tv::currentFindOptions(), row, column,
                                 done);
    m_tableView->gotoPos(row, column);
}

void symbolWnd::replaceAll(const QString &findText, const QString &replaceText, bool &done)
{
    if (m_tableView)
        m_tableView->table().replaceAll(findText, replaceText, tv::currentFindOptions(), done);
}

void symbolWnd::gotoPos(int row, int column)
{
    if (m_tableView)
        m_tableView->gotoPos(row, column);
}

void symbolWnd::toStartPosRow()
{
    if (m_tableView)
        m_tableView->toStartPosRow();
}

void symbolWnd::toEndPosRow()
{
    if (m_tableView)
        m_tableView->toEndPosRow();
}

void symbolWnd::toStartPosAll()
{
    if (m_tableView)
        m_tableView->toStartPosAll();
}

void symbolWnd::toEndPosAll()
{
    if (m_tableView)
        m_tableView->toEndPosAll();
}

QString symbolWnd::addressOf(const QString &symbol) const
{
    return m_tableView ? symbolTableViewModel::addressOfSymbol(symbol) : QString();
}

QString symbolWnd::symbolOf(const QString &address) const
{
    return m_tableView ? symbolTableViewModel::symbolOfAddress(address) : QString();
}

bool symbolWnd::symbolInfo(const QString &address, QString &symbol, QString &note) const
{
    if (!m_tableView)
        return false;
    const GlobalSymbolList &global = globalSymbolList();
    const int hit = global.firstWithAddress(address);
    if (hit < 0)
        return false;
    symbol = global.at(hit)->symbol();
    note = global.at(hit)->note();
    return true;
}

void symbolWnd::writeSymbol(const QString &address, const QString &symbol)
{
    if (!m_tableView || renameSymbolOf(address, symbol))
        return;
    // A device no table names yet takes the symbol in a blank row, or in a row added at
    // the end: one undo step of this window, checked as typed cells are.
    symbolTableViewModel *m = m_tableView->tableModel();
    if (!symbolTableViewModel::symbolNameRefusal(symbol).isEmpty() ||
        globalSymbolList().firstWithSymbol(symbol) >= 0)
        return;
    int blank = -1;
    for (int r = 0; r < m->rowCount() && blank < 0; ++r)
        if (m->cellText(r, 0).isEmpty() && m->cellText(r, 1).isEmpty() &&
            m->cellText(r, 2).isEmpty())
            blank = r;
    QUndoStack *steps = m_tableView->undoStack();
    const bool added = blank < 0;
    steps->beginMacro(QString());
    if (added) {
        blank = m->rowCount();
        steps->push(new addRowUndoCommand(blank, 0, m_tableView));
    }
    const bool written = m_tableView->editCells({{blank, 0, symbol}, {blank, 1, address}});
    steps->endMacro();
    // A refused edit leaves no empty row behind.
    if (!written && added)
        steps->undo();
}

bool symbolWnd::renameSymbolOf(const QString &address, const QString &symbol)
{
    if (!m_tableView)
        return false;
    // The address's row in this table takes the symbol as its typed cell would: the name
    // checked, a symbol it held renamed in the programs, one undo step of this window.
    symbolTableViewModel *m = m_tableView->tableModel();
    const GlobalSymbolList &global = globalSymbolList();
    const int hit = global.firstWithAddress(address);
    const int row = hit >= 0 && m->rowList() ? int(m->rowList()->indexOf(global.at(hit))) : -1;
    if (row < 0)
        return false;
    m_tableView->editCells({{row, 0, symbol}});
    return true;
}

bool symbolWnd::isValidSymbolName(const QString &text) const
{
    return m_tableView && symbolTableViewModel::isValidSymbolName(text);
}

QString symbolWnd::symbolNameRefusal(const QString &text) const
{
    return m_tableView ? symbolTableViewModel::symbolNameRefusal(text) : QString();
}

bool symbolWnd::isValidAddress(const QString &text) const
{
    return !m_tableView || symbolTableViewModel::isValidAddress(text);
}

bool symbolWnd::containsSymbol(const QString &name) const
{
    return m_tableView && symbolTableViewModel::containsSymbol(name);
}

void symbolWnd::collectNotes(QStringList &notes, QStringList &addresses) const
{
    if (m_tableView)
        m_tableView->table().addressNotes(notes, addresses);
}

QString symbolWnd::noteOf(const QString &text) const
{
    return m_tableView ? symbolTableViewModel::noteOf(text) : QString();
}

void symbolWnd::setAddressNote(const QString &address, const QString &note)
{
    if (m_tableView)
        m_tableView->tableModel()->setAddressNote(address, note);
}

void symbolWnd::deleteSelection()
{
    if (m_tableView)
        m_tableView->deleteSelection();
}

void symbolWnd::cut()
{
    if (m_tableView)
        m_tableView->cut();
}

void symbolWnd::copy()
{
    if (m_tableView)
        m_tableView->copy();
}

void symbolWnd::paste()
{
    if (m_tableView)
        m_tableView->paste();
}

void symbolWnd::insertRow()
{
    if (m_tableView)
        m_tableView->insertRow();
}

void symbolWnd::deleteRow()
{
    if (m_tableView)
        m_tableView->deleteRow();
}

bool symbolWnd::isLocalSymbolTable() const
{
    return m_tableView && !SymbolTable::isGlobalTableName(getWndName());
}

void symbolWnd::setAddressNotes(const QStringList &pairs)
{
    if (m_tableView)
        m_tableView->table().setAddressNotes(pairs);
}

void symbolWnd::importSymbols(const QList<QStringList> &lines)
{
    if (m_tableView)
        m_tableView->importSymbols(lines);
}

void symbolWnd::exportSymbols(QList<QStringList> &lines) const
{
    if (m_tableView)
        m_tableView->table().exportSymbols(lines);
}

QList<QStringList> symbolWnd::csvRows() const
{
    QList<QStringList> rows;
    exportSymbols(rows);
    return rows;
}

void symbolWnd::importCsvLines(const QList<QStringList> &lines)
{
    importSymbols(lines);
}

QString symbolWnd::csvRowRefusal(const QStringList &row) const
{
    // A typed name the table refuses is not taken; an address or a note is taken and
    // marked by the table.
    return symbolNameRefusal(row.value(0));
}

int symbolWnd::annotatedRowCount() const
{
    return m_tableView ? m_tableView->table().annotatedRowCount() : 0;
}

void symbolWnd::gotoCell(int row, int column)
{
    if (m_tableView)
        m_tableView->gotoCell(row, column);
}

void symbolWnd::setViewTitle(const QString &title)
{
    if (!m_tableView)
        return;
    m_tableView->setWindowTitle(title);
    m_tableView->table().setTitle(title);
}

void registerSymbolWindow()
{
    MiddleWin::setWndFactory(WND_SYMBOL, [](const WndRequest &r) -> MdiWindowBase * {
        return new symbolWnd(r.name, nullptr);
    });
}

// ---- motion-control constants (the "MotContSymbol" window only)

QString symbolWnd::enumValue(const QString &text) const
{
    return m_enumTable ? m_enumTable->enumValueOfSymbol(text) : QString();
}

QString symbolWnd::enumSymbol(const QString &parameter, const QString &address) const
{
    return m_enumTable ? m_enumTable->enumSymbolOfValue(parameter, address) : QString();
}

bool symbolWnd::enumSymbolInfo(const QString &parameter, const QString &address, QString &symbol,
                               QString &note) const
{
    return m_enumTable && m_enumTable->enumSymbolAndNote(parameter, address, symbol, note);
}

void symbolWnd::motionOptions(const QString &parameter, QStringList &symbols,
                              QStringList &values) const
{
    if (m_enumTable)
        m_enumTable->enumOptionsOfParameter(parameter, symbols, values);
}
