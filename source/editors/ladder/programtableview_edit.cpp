// Editing operations of the ladder view: each accepted change is one undo command.
#include "editmenuhooks.h"
#include "editnotesdlg.h"
#include "findoptions.h"
#include "globalstate.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "laddercommands.h"
#include "ladderhost.h"
#include "programtableview.h"

#include "findoptions.h"
#include "programtableviewmodel.h"
#include "userinteraction.h"
#include "writeregdlg.h"

#include <QMessageBox>
#include <QScrollBar>
#include <QUndoStack>

namespace {

// Gives null for a negative type, the -1 that stands for an empty cell, and when no insModule
// instance exists. Callers therefore test the result before they use it.
const instructionDefinition *definitionOf(int type)
{
    insModule *ins = insModule::instance();
    return ins && type >= 0 ? ins->definitionByType(type) : nullptr;
}

// The text is translated here at run time, so each call marks its literal with QT_TRANSLATE_NOOP
// under the context "QObject". With another context the lookup would miss and the untranslated
// text would show.
void tip(QWidget *parent, const char *text)
{
    tv::ui::information(parent, QObject::tr("Tip"), QObject::tr(text));
}

} // namespace

// Tests the rules for one cell in turn and shows the user the reason for a refusal; an unavailable
// instruction alone is refused without a message. A null def asks about a vertical line instead of
// an instruction, which addLeftVLine uses. The target cell's own content is not looked at, so an
// occupied cell can pass.
bool programTableView::checkInsertPosition(int row, int column, const instructionDefinition *def)
{
    if (def && !def->isAvailable())
        return false;
    const ladderRow *r = m_data->rowAt(row);
    if (!r || r->kind() == ladderRow::Header || column <= 0) {
        tip(this, QT_TRANSLATE_NOOP("QObject", "this position can not be insterted"));
        return false;
    }
    // A width below 1 counts as 1. At column 30 a width of 2 gives 32 and fits, while a width of 3
    // gives 33 and is refused.
    if (def && column + std::max(1, def->width()) > 32) {
        tip(this,
            QT_TRANSLATE_NOOP("QObject",
                              "This position cannot be inserted into this instruction, and it is "
                              "beyond the boundary."));
        return false;
    }
    if (!def && column == 1)
        return true;
    if (column >= 2) {
        // Everything to the left is scanned, not just the neighbour: an element that allows
        // nothing after it closes the row for all later columns, even across empty cells.
        for (int c = 1; c < column; ++c) {
            const instructionBaseClass *e = r->cellAt(c)->element();
            if (e && e->definition() && !e->definition()->allowsFollowing()) {
                tip(this, QT_TRANSLATE_NOOP(
                              "QObject", "instruction can not be insterted after out/application "
                                         "instruction"));
                return false;
            }
        }
        // A vertical line depends only on what stands to its left; the remaining tests are about
        // the instruction being placed.
        if (!def)
            return true;
    }
    // An instruction that allows nothing after it must be the last in its row, so any element
    // further right refuses it. The scan starts at column + 1, leaving out an element that is
    // about to be replaced.
    if (def && !def->allowsFollowing()) {
        for (int c = column + 1; c < ladderRow::kColumns; ++c) {
            if (r->cellAt(c)->element()) {
                tip(this, QT_TRANSLATE_NOOP(
                              "QObject", "out/application instruction can not be insterted before "
                                         "other instruction"));
                return false;
            }
        }
        // The column 1 rule is reached only by instructions that also allow nothing after them;
        // for the others allowsPreceding is not consulted.
        if (!def->allowsPreceding() && column != 1) {
            tip(this,
                QT_TRANSLATE_NOOP("QObject", "This instruction is only be insterted in column 1"));
            return false;
        }
    }
    return true;
}

// Applies just the left and right order rules of checkInsertPosition. Availability, header rows
// and the column limit are not tested here, so a caller that needs them must test them itself.
bool programTableView::checkPasteOrder(int row, int column, const instructionDefinition *def)
{
    const ladderRow *r = m_data->rowAt(row);
    // A row that does not exist holds no element that could conflict, so it passes.
    if (!r)
        return true;
    // The column has not been range-checked at this point; the second condition keeps the scan
    // inside the row.
    for (int c = 1; c < column && c < ladderRow::kColumns; ++c) {
        const instructionBaseClass *e = r->cellAt(c)->element();
        if (e && e->definition() && !e->definition()->allowsFollowing()) {
            tip(this, QT_TRANSLATE_NOOP("QObject",
                                        "instruction can not be insterted after out/application "
                                        "instruction"));
            return false;
        }
    }
    if (!def)
        return true;
    if (!def->allowsFollowing()) {
        for (int c = column + 1; c < ladderRow::kColumns; ++c) {
            if (r->cellAt(c)->element()) {
                tip(this, QT_TRANSLATE_NOOP(
                              "QObject", "out/application instruction can not be insterted before "
                                         "other instruction"));
                return false;
            }
        }
        if (!def->allowsPreceding() && column != 1) {
            tip(this,
                QT_TRANSLATE_NOOP("QObject", "This instruction is only be insterted in column 1"));
            return false;
        }
    }
    return true;
}

// Takes the sum of start column and width, as checkInsertPosition computes it: 32 still passes, 33
// brings the message and false.
bool programTableView::checkColumnLimit(int endColumn)
{
    if (endColumn <= 32)
        return true;
    tv::ui::information(this, QObject::tr("Error"),
                        QObject::tr(" Exceeding maximum column limit!The maximum number of "
                                    "columns is 32 columns!"));
    return false;
}

// Exactly one record is appended per call, even where there is no cell or no element. The fields
// not filled then keep the defaults of ladderCellRecord, and deleteSelectedElements reads a type
// of -1 with links 0 as nothing to delete.
void programTableView::appendCellRecord(int row, int column, QList<ladderCellRecord> &list) const
{
    ladderCellRecord rec;
    rec.row = row;
    rec.column = column;
    if (const ladderCell *cell = m_data->cellAt(row, column)) {
        if (const instructionBaseClass *e = cell->element()) {
            rec.typeCode = e->typeCode();
            rec.operands = e->operands();
        }
        rec.links = cell->links();
    }
    list << rec;
}

// QUndoStack::push runs the command's redo at once and takes ownership of it, so the grid has
// already changed when the next statement reads it for the annotation action. Only editElementAt
// passes overwrite as true.
void programTableView::pushAdd(int row, int column, int type, const QStringList &ops,
                               bool overwrite)
{
    m_undoStack->push(new AddCommand(row, column, this, type, ops, overwrite));
    updateAnnotationAction();
}

// Checks the position first, so that no dialog opens for a cell that cannot take the instruction,
// then gathers the operands in the way the id needs and ends in a single undo command. Cancelling
// a dialog leaves both the program and the undo history untouched.
void programTableView::insertInstruction(int id)
{
    if (m_data->rowCount() == 0)
        return;
    setCurrentCell(m_currentRow, m_currentColumn);
    const instructionDefinition *def = definitionOf(id);
    if (!def || !checkInsertPosition(m_currentRow, m_currentColumn, def))
        return;
    // The target is copied before a dialog runs, so the instruction goes to the cell that was
    // checked even if the current cell changes meanwhile.
    const int row = m_currentRow, column = m_currentColumn;
    int type = id;
    QStringList ops;
    ladderEditorHost &host = ladderEditorHost::current();
    // These ids need no operands and open no dialog. Inserting one over an element of the same
    // type would change nothing, so no undo step is made for it.
    if (id == 0 || id == 18 || id == 29 || id == 30) {
        const ladderCell *cell = m_data->cellAt(row, column);
        if (cell && cell->element() && cell->element()->typeCode() == id)
            return;
    } else if (id >= 1 && id <= 17) {
        addTouchSpotDlg dlg(id, host.dialogParent() ? host.dialogParent() : this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return;
        dlg.operands(ops);
    } else if (id == 20 || id == 21 || id == 22) {
        addRecombinationInsDlg dlg(id, this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return;
        dlg.operands(ops);
        // For type 20 the space taken follows from the number of operands, known only after the
        // dialog. At column 29 three operands give 32 and fit; four give 33 and are refused.
        if (id == 20 && column + ops.size() > 32) {
            tip(this,
                QT_TRANSLATE_NOOP("QObject",
                                  "This position cannot be inserted into this instruction, and it "
                                  "is beyond the boundary."));
            return;
        }
    } else if (id == 100 || id == 101) {
        QStringList names;
        getSubroutineNames(names);
        addSubroutine dlg(id, names, this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return;
        dlg.operands(ops);
        // The dialog can switch between the two modes, so the type pushed comes from its answer
        // and may differ from the id that was asked for.
        type = dlg.isPulseMode() ? 101 : 100;
    } else if (id == 116) {
        QStringList entries;
        getProgramLibraryNames(entries);
        for (QString &e : entries)
            e = e.toUpper();
        if (entries.isEmpty()) {
            tv::ui::warning(this, QObject::tr("Warning"),
                            QObject::tr("No program in program library !"));
            return;
        }
        AddLibPrograme dlg(116, entries, this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return;
        dlg.selectedProgram(ops);
    } else {
        // This call does its own checks and its own push; going on to the push below would insert
        // a second time.
        insertApplicationInstruction(id);
        return;
    }
    pushAdd(row, column, type, ops, false);
}

// The dialog may return another type than the one it was opened with. The caller's check covered
// only the requested type, so availability and position are tested again for the chosen one before
// anything is pushed.
void programTableView::insertApplicationInstruction(int type)
{
    const int row = m_currentRow, column = m_currentColumn;
    addRecombinationInsDlg dlg(type, this);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    const int chosen = dlg.instructionType();
    QStringList ops;
    dlg.operands(ops);
    const instructionDefinition *def = definitionOf(chosen);
    if (!def || !def->isAvailable() || !checkInsertPosition(row, column, def))
        return;
    // For these four types each operand is stored with K2 in front, so an entry of M0 becomes
    // K2M0.
    if (chosen >= 1316 && chosen <= 1319) {
        for (QString &op : ops)
            op.prepend(QLatin1String("K2"));
    }
    if (chosen == 117) {
        tv::ui::information(this, QObject::tr("Input Instruction Error"),
                            QObject::tr("It's an unusable instruction."));
        return;
    }
    pushAdd(row, column, chosen, ops, false);
}

// The index counts view rows, which differ from data rows, so it is translated first. From there
// control takes one of three ways: the register dialog while monitoring or simulating, the
// instruction dialog for a grid cell, or the note editor for a header row.
void programTableView::editElementAt(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int vr = index.row();
    int row = dataRowOfViewRow(vr);
    int column = index.column();
    const ladderRow *r = m_data->rowAt(row);
    if (!r)
        return;
    // A continuation row belongs to the row above it, so the edit moves up to where the element is
    // kept. This has to come before the cell is fetched. r still points at the row that was hit
    // and is used below only for its kind and note.
    if (r->kind() == ladderRow::Grid && r->isContinuation() && row > 0)
        --row;
    const ladderCell *cell = m_data->cellAt(row, column);
    // While monitoring or simulating, editing never reaches the program: the method returns here
    // whether or not the register dialog could be shown.
    if (isMonitoringOrSimulating()) {
        writeRegDlg *dlg = ladderEditorHost::current().writeRegisterDialog();
        if (cell && cell->element() && cell->element()->typeCode() != 0 && dlg) {
            dlg->setOperands(cell->element()->operands());
            dlg->show();
        }
        return;
    }
    if (r->kind() == ladderRow::Grid && column != 0 && cell) {
        const int type = cell->element() ? cell->element()->typeCode() : -1;
        editInsDlg dlg(type, cell->element(), this);
        // The view row is worked out again from row, because row may have moved up from a
        // continuation row and vr would then be one too low on the screen.
        dlg.move(dialogPosition(viewRowOfDataRow(row), column));
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return;
        const int chosen = dlg.instructionType();
        QStringList ops;
        dlg.operands(ops);
        if (chosen == 20 && column + ops.size() > 32) {
            tip(this,
                QT_TRANSLATE_NOOP("QObject",
                                  "This position cannot be inserted into this instruction, and it "
                                  "is beyond the boundary."));
            return;
        }
        const instructionDefinition *def = definitionOf(chosen);
        // Overwrite is true because the new instruction replaces the element that was opened, and
        // checkInsertPosition does not count that element as an obstacle.
        if (def && def->isAvailable() && checkInsertPosition(row, column, def))
            pushAdd(row, column, chosen, ops, true);
        return;
    }
    if (r->kind() == ladderRow::Header && column < 12) {
        notesEditor()->move(visualRect(m_model->index(vr, 2)).topLeft() + QPoint(0, 1));
        // The row is remembered by pointer, not by number. Rows added or removed while the editor
        // is open would shift a number onto another row; onNotesEditDownSlot looks the pointer up
        // again.
        m_noteHeader = r;
        notesEditor()->startEdit(r->note());
    }
}

void programTableView::deleteSelected()
{
    if (m_data->rowCount() == 0)
        return;
    if (followNetworkSelection()) {
        // Cleared before the push, since the push runs the command immediately and the selected
        // networks are gone afterwards.
        m_networkSelection = false;
        m_undoStack->push(new DelSomeNetWorkCommand(m_firstNetwork, m_lastNetwork, this));
        return;
    }
    deleteSelectedElements();
}

// Collects the selected cells, or the current cell when nothing is selected, and deletes them in
// one command, so a single undo brings them all back.
void programTableView::deleteSelectedElements()
{
    QList<ladderCellRecord> records;
    if (m_selectedCells.isEmpty()) {
        appendCellRecord(m_currentRow, m_currentColumn, records);
    } else {
        for (const auto &p : qAsConst(m_selectedCells))
            appendCellRecord(p.first, p.second, records);
    }
    bool empty = true;
    for (const ladderCellRecord &r : qAsConst(records)) {
        // Only -1 means no element: a cell of type 0 counts as content, and so does a cell that
        // holds nothing but a vertical link.
        if (r.typeCode != -1 || r.links != 0)
            empty = false;
    }
    // Grid cells only: column 0 and header rows hold nothing to delete.
    for (int i = records.size() - 1; i >= 0; --i) {
        // Walking from the end keeps the indexes still to be visited valid after removeAt. The
        // test for a missing cell comes first.
        if (!m_data->cellAt(records.at(i).row, records.at(i).column) ||
            isHeaderRow(records.at(i).row) || records.at(i).column < 1)
            records.removeAt(i);
    }
    // With nothing to delete, no command is pushed, so undo never gets a step without effect.
    if (empty || records.isEmpty()) {
        setCurrentCell(m_currentRow, m_currentColumn);
        return;
    }
    m_undoStack->push(new DelCommand(records, this));
}

void programTableView::insertRow()
{
    if (m_data->rowCount() == 0 || m_currentRow <= 0 || !m_data->rowAt(m_currentRow))
        return;
    // A collapsed network is expanded by the command itself, so that Undo collapses it.
    m_undoStack->push(new AddRowCommand(m_currentRow, m_currentColumn, this));
    if (m_editMenu)
        m_editMenu->showForLadderCell(false);
}

void programTableView::delRow()
{
    if (m_data->rowCount() == 0 || !m_data->rowAt(m_currentRow))
        return;
    if (isHeaderRow(m_currentRow)) {
        tip(this, QT_TRANSLATE_NOOP("QObject",
                                    "NetWork Line can not be delete, Please delete all network"));
        return;
    }
    QList<int> rows;
    // One selected cell or none means the current row. Otherwise each row is taken once, in the
    // order it is met, without headers: cells (4,2), (4,3) and (6,2) give rows 4 and 6.
    if (m_selectedCells.size() < 2) {
        rows << m_currentRow;
    } else {
        for (const auto &p : qAsConst(m_selectedCells)) {
            if (!rows.contains(p.first) && !isHeaderRow(p.first))
                rows << p.first;
        }
    }
    if (rows.isEmpty())
        return;
    m_undoStack->push(new DelRowCommand(m_currentRow, m_currentColumn, rows, this));
}

void programTableView::insertColumn()
{
    if (m_data->rowCount() == 0 || !m_data->rowAt(m_currentRow) || isHeaderRow(m_currentRow))
        return;
    if (!m_data->canInsertColumn(m_currentRow)) {
        tv::ui::warning(this, QObject::tr("Tip"),
                        QObject::tr("This request exceeds the maximum number of \ncolumns allowed "
                                    "in the network !"));
        return;
    }
    // Without a selection the row range is the current row alone. With one, it runs from the row
    // of the first entry to that of the last, at the first entry's column: entries from (3,5) to
    // (7,6) give rows 3 to 7 and column 5. The result thus depends on the order of
    // m_selectedCells.
    if (m_selectedCells.isEmpty())
        m_undoStack->push(new AddColumnCommand(m_currentRow, m_currentRow, m_currentColumn, this));
    else
        m_undoStack->push(new AddColumnCommand(m_selectedCells.first().first,
                                               m_selectedCells.last().first,
                                               m_selectedCells.first().second, this));
}

void programTableView::delColumn()
{
    if (m_data->rowCount() == 0 || !m_data->rowAt(m_currentRow) || isHeaderRow(m_currentRow) ||
        m_currentColumn < 1)
        return;
    QList<int> columns;
    // As in delRow, a selection counts from two cells on. Each column is taken once, and column 0
    // is left out because it is not part of the grid.
    if (m_selectedCells.size() < 2) {
        columns << m_currentColumn;
    } else {
        for (const auto &p : qAsConst(m_selectedCells)) {
            if (!columns.contains(p.second) && p.second >= 1)
                columns << p.second;
        }
    }
    if (columns.isEmpty())
        return;
    m_undoStack->push(new DelColumnCommand(m_currentRow, m_currentColumn, columns, this));
}

void programTableView::addNetwork(bool isUp)
{
    // With 199 networks one more is still accepted; at 200 the request ends here.
    if (m_data->networkCount() >= 200) {
        tip(this, QT_TRANSLATE_NOOP("QObject", "The Count of networks cannot be more than 200!"));
        return;
    }
    // In network 3, isUp passes 2 to the command and the other direction passes 3. Without a valid
    // current row n is 0, and std::max keeps -1 from being passed.
    const int n = m_data->rowAt(m_currentRow) ? networkOfDataRow(m_currentRow) : 0;
    m_undoStack->push(new AddNetWorkCommand(isUp ? std::max(0, n - 1) : n, this));
}

void programTableView::delNetwork()
{
    if (m_data->rowCount() == 0 || !m_data->rowAt(m_currentRow))
        return;
    m_undoStack->push(new DelNetWorkCommand(networkOfDataRow(m_currentRow), this));
}

// Joins the current cell to the one in the next line of the same network. Both ends must accept a
// vertical line before the command is pushed.
void programTableView::addLeftVLine()
{
    if (m_data->rowCount() == 0 || !m_data->rowAt(m_currentRow))
        return;
    setCurrentCell(m_currentRow, m_currentColumn);
    const int row = m_currentRow, column = m_currentColumn;
    // Column 1 has to be refused here, because checkInsertPosition accepts a vertical line in that
    // column.
    if (column == 1 || !checkInsertPosition(row, column, nullptr))
        return;
    // A ladder line takes two data rows, so the next line is two rows down: from row 3 it is row
    // 5.
    const int below = row + 2;
    if (below < m_data->rowCount() && !isHeaderRow(below)) {
        if (m_data->cellAt(below, column)->isCovered()) {
            tip(this,
                QT_TRANSLATE_NOOP("QObject", "this position can not be insterted a vertical line"));
            return;
        }
        if (!checkInsertPosition(below, column, nullptr))
            return;
    }
    // Where the link down already exists nothing is pushed; the current cell just moves to the
    // lower end, so the user can carry on from there.
    if (m_data->cellAt(row, column)->links() & ladderCell::LinkDown) {
        setCurrentCell(below, column);
        return;
    }
    m_undoStack->push(new AddLetfVerLine(row, column, this));
}

void programTableView::removeLeftVLine()
{
    if (m_data->rowCount() == 0)
        return;
    QList<QPair<int, int>> positions;
    // Only selected cells that have a link are taken, and all of them go into one command. If none
    // qualifies, the current cell is used instead, even when there is a selection.
    for (const auto &p : qAsConst(m_selectedCells)) {
        const ladderCell *cell = m_data->cellAt(p.first, p.second);
        if (cell && cell->links() != 0 && !isHeaderRow(p.first))
            positions << p;
    }
    if (positions.isEmpty()) {
        if (!m_data->cellAt(m_currentRow, m_currentColumn) || isHeaderRow(m_currentRow))
            return;
        positions << qMakePair(m_currentRow, m_currentColumn);
    }
    m_undoStack->push(new DelLetfVerLine(positions, this));
}

void programTableView::editNetworkNote()
{
    const int vr = viewRowOfDataRow(m_currentRow);
    // A row that is not shown has a negative view row, which must be caught before it is used as
    // an index into m_shownRows.
    if (vr < 0 || !isHeaderRow(m_currentRow))
        return;
    const ladderRow *r = m_shownRows.at(vr);
    // Where the note cell is painted (a header row keeps no rectangles of its own).
    notesEditor()->move(visualRect(m_model->index(vr, 2)).topLeft() + QPoint(0, 1));
    m_noteHeader = r;
    notesEditor()->startEdit(r->note());
}

// Ends the edit begun by editNetworkNote or editElementAt. The remembered pointer is only compared
// with the rows present, and it gives -1 when its row is no longer among them.
void programTableView::onNotesEditDownSlot(QString notes)
{
    setFocus();
    // A network deleted while its note was edited takes the note with it.
    const int header =
        m_noteHeader ? m_data->rows().indexOf(const_cast<ladderRow *>(m_noteHeader)) : -1;
    // Reset before the early return, so that every way out leaves no edit pending. A note that did
    // not change makes no undo step.
    m_noteHeader = nullptr;
    if (header < 0 || !isHeaderRow(header) || m_data->rowAt(header)->note() == notes)
        return;
    m_undoStack->push(new NetworkAnnotationCommand(header, notes, this));
}

void programTableView::setNetworkNote(int row, const QString &note)
{
    if (!isHeaderRow(row))
        return;
    m_undoStack->push(new NetworkAnnotationCommand(row, note, this));
}

void programTableView::editComponentAnnotation()
{
    const ladderCell *cell = m_data->cellAt(m_currentRow, m_currentColumn);
    if (m_data->rowCount() == 0 || !cell || !cell->element())
        return;
    editElementNoteDlg dlg(cell->element(), this);
    if (!dlg.hasElements()) {
        tv::ui::warning(this, QObject::tr("Tip"),
                        QObject::tr("This instruction has not a element can edit notes!"));
        return;
    }
    dlg.setNoteLookup(
        [](const QString &address) { return ladderEditorHost::current().noteOf(address); });
    // The dialog reports each changed note by signal while it is open, and editElementNote stores
    // it straight away. Accepting the dialog therefore only has to refresh the cell.
    const auto c =
        connect(&dlg, &editElementNoteDlg::updateNote, this, &programTableView::editElementNote);
    if (tv::ui::execDialog(&dlg) == QDialog::Accepted)
        m_model->updateCell(viewRowOfDataRow(m_currentRow), m_currentColumn);
    disconnect(c);
}

// Notes belong to an address and are kept by the host, outside the undo stack, so the project is
// marked modified here. The whole viewport is repainted because other cells may show the same
// address.
void programTableView::editElementNote(QString addr, QString note)
{
    ladderEditorHost::current().setAddressNote(addr, note);
    viewport()->update();
    setProjectModified();
}

// Works on the current cell only: the note of a header row, or the first matching operand note of
// an element. A header change can be undone, an operand note goes through editElementNote. The
// flag found is only ever set to true, so the caller must clear it beforehand.
void programTableView::replaceInNotes(const QString &find, const QString &replace, bool &found)
{
    // An empty find text would match every note.
    if (find.isEmpty() || m_data->rowCount() == 0)
        return;
    const tv::FindOptions options = tv::currentFindOptions();
    const Qt::CaseSensitivity cs = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The note after the replacement, or a null string when it does not match.
    auto replaced = [&](const QString &note) -> QString {
        if (options.wholeMatching) {
            if (QString::compare(note, find, cs) != 0)
                return QString();
            // Null means no match, so an empty replacement has to come back as an empty but
            // non-null string. Replacing the whole note "pump" with nothing then clears it instead
            // of counting as not found.
            return replace.isNull() ? QStringLiteral("") : replace;
        }
        if (!note.contains(find, cs))
            return QString();
        QString out = note;
        // Every occurrence is replaced under the same case rule: without case sensitivity, "ab1
        // AB2" with "ab" replaced by "x" becomes "x1 x2".
        out.replace(find, replace, cs);
        return out.isNull() ? QStringLiteral("") : out;
    };

    if (isHeaderRow(m_currentRow)) {
        const QString after = replaced(m_data->rowAt(m_currentRow)->note());
        if (after.isNull())
            return;
        found = true;
        setNetworkNote(m_currentRow, after);
        return;
    }
    const ladderCell *cell = m_data->cellAt(m_currentRow, m_currentColumn);
    if (!cell || !cell->element())
        return;
    const QStringList operands = cell->element()->operands();
    for (const QString &operand : operands) {
        const QString note = ladderEditorHost::current().noteOf(operand);
        if (note.isEmpty())
            continue;
        const QString after = replaced(note);
        if (after.isNull())
            continue;
        found = true;
        editElementNote(operand, after);
        // Stops after one operand, so the matching notes of later operands keep their text in this
        // call.
        return;
    }
}

void programTableView::updateAnnotationAction()
{
    updateAnnotationAction(m_currentRow, m_currentColumn);
}

void programTableView::updateAnnotationAction(int row, int column)
{
    if (!m_editMenu)
        return;
    // Switched off first, so that each condition that fails below leaves the action disabled. It
    // needs notes shown on the ladder and an element with at least one operand.
    m_editMenu->setAnnotationEnabled(false);
    const ladderCell *cell = m_data->cellAt(row, column);
    if (ladderEditorHost::current().showNotesOnLadder() && cell && cell->element() &&
        !cell->element()->operands().isEmpty())
        m_editMenu->setAnnotationEnabled(true);
}

void programTableView::writeRegOfCurrentElement()
{
    if (m_data->rowCount() == 0)
        return;
    const ladderCell *cell = m_data->cellAt(m_currentRow, m_currentColumn);
    // A current row that is not in the view counts as having no element, so null is passed for it
    // just as for an empty cell.
    showRegisterWriteFor(viewRowOfDataRow(m_currentRow) >= 0 && cell ? cell->element() : nullptr);
}

void programTableView::editProperty()
{
    editPropertyDlg dlg(QObject::tr("Property"), this);
    dlg.setComment(m_comment);
    dlg.setDataName(windowTitle());
    dlg.setBlockType(QString());
    dlg.setLanguageType(QStringLiteral("LD"));
    // Only the comment is read back from the dialog; the name and the language are just set for
    // it.
    if (tv::ui::execDialog(&dlg) == QDialog::Accepted && dlg.comment() != m_comment)
        m_comment = dlg.comment();
}

void programTableView::showReplace()
{
    tv::ui::question(this, QObject::tr("Unrealized"),
                     QObject::tr("Sorry, this function has not been implemented yet!"),
                     QMessageBox::Ok);
}

QPoint programTableView::dialogPosition(int viewRow, int column) const
{
    // The scroll value is subtracted as a number of columns. Column 5 scrolled by 2 with columns
    // 60 wide gives (5 - 2 - 1) * 60 + 50 = 170; in a view 1000 wide, x is capped at 600.
    const int x = std::min((column - horizontalScrollBar()->value() - 1) * columnWidth(1) + 50,
                           width() - 400);
    const int y =
        std::min((viewRow - verticalScrollBar()->value() + 2) * rowHeight(0), height() - 22);
    return mapToGlobal(pos()) + QPoint(x, y);
}
