// The step ladder grid of models outside the RZ50 series: the placement rules and the
// SFC rules, the symbol check before conversion, the round trip between a cell's lines
// and the grid, and the undo commands.
#include "globalstate.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "scriptedinteraction.h"
#include "sfcrightcell.h"
#include "sfcrightconversion.h"
#include "sfcrighttableview.h"
#include "findoptions.h"
#include "wndtype.h"
#include "ladderhost.h"
#include "writeregdlg.h"
#include "testregistry.h"

#include <QDialog>
#include <QMap>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

namespace {

// Every cell of the grid as a value copy: two grids are equal when these are.
QList<SFCRightCellCopy> snapshot(const SFCRightTableView &v)
{
    // Cells are listed row by row and empty ones are left out, so two grids that differ only in
    // empty rows compare equal. A test that cares about the number of rows has to compare
    // rows().size() as well.
    QList<SFCRightCellCopy> all;
    for (int r = 0; r < v.rows().size(); ++r)
        for (int c = 0; c < SFCRightRow::kColumns; ++c)
            if (!v.gridModel()->isCellEmpty(r, c))
                all << v.cellCopy(r, c);
    return all;
}

// "r,c:MNEMONIC op op" places an element; "r,c:|" sets a vertical line from (r, c) down.
void build(SFCRightTableView &v, const QStringList &cells)
{
    // Elements and links are written straight into the cells: no placement rule is asked and no
    // undo step is made. A test can thus set up a grid the commands would refuse and still count
    // undo steps from zero.
    insModule *ins = insModule::instance();
    for (const QString &spec : cells) {
        // For "0,1:LD X1" the colon is at 3, giving row 0, column 1 and the text "LD X1".
        const int colon = spec.indexOf(QLatin1Char(':'));
        const QStringList pos = spec.left(colon).split(QLatin1Char(','));
        const int r = pos.at(0).toInt(), c = pos.at(1).toInt();
        const QString what = spec.mid(colon + 1);
        if (what == QLatin1String("|")) {
            // A vertical line is stored as two halves, down in the upper cell and up in the lower
            // one, so row r + 1 must exist. The links are kept beside the element, which lets
            // "0,2:LD X1" and "0,2:|" share a cell.
            v.gridModel()->cellAt(r, c)->addLinks(SFCRightCell::LinkDown);
            v.gridModel()->cellAt(r + 1, c)->addLinks(SFCRightCell::LinkUp);
            continue;
        }
        QStringList words = what.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // takeFirst also removes the mnemonic from the list, so words holds just the operands when
        // the element is created below.
        const instructionDefinition *d = ins->definitionByName(words.takeFirst());
        // An unknown mnemonic fails the test with the spec as its message. QVERIFY2 returns from
        // this helper alone, so the remaining cells are not placed and the calling test runs on.
        QVERIFY2(d, qPrintable(spec));
        v.gridModel()->cellAt(r, c)->setElement(ins->createElementByType(d->typeCode(), words));
    }
    // The cells were changed without the model's commands, so spans and view are brought up to
    // date once, after the last cell is in place.
    v.updateSpans();
    v.gridModel()->refresh();
}

// Gives the form the tests compare with, such as "OUT T0 K10". A position without a cell and a
// cell without an element both give an empty string, so an empty result alone does not show that
// the position exists.
QString textAt(const SFCRightTableView &v, int r, int c)
{
    const SFCRightCell *cell = v.gridModel()->cellAt(r, c);
    if (!cell || !cell->element())
        return QString();
    QStringList ops;
    cell->getOperands(ops);
    return (QStringList{cell->mnemonic()} + ops).join(QLatin1Char(' '));
}

// Trims each line and folds runs of blanks into one, so the column padding of converted lines does
// not matter. The number and order of the lines still do.
QStringList normalised(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << l.simplified();
    return out;
}

// Answers the instruction dialogs as a user typing the line and pressing OK.
std::function<int(QDialog *)> typeLine(const QString &text)
{
    // The text is captured by value because the function runs later, when the dialog opens, and
    // the argument of typeLine is gone by then.
    return [text](QDialog *d) {
        // Stays false for a dialog of another class and for a line the dialog does not accept.
        // Both end as Rejected, so a test that expects a placed element fails instead of passing
        // by accident.
        bool ok = false;
        if (auto *e = qobject_cast<editInsDlg *>(d)) {
            e->setText(text);
            ok = e->acceptLine();
        } else if (auto *t = qobject_cast<addTouchSpotDlg *>(d)) {
            t->setText(text);
            ok = t->acceptLine();
        } else if (auto *a = qobject_cast<addRecombinationInsDlg *>(d)) {
            a->setText(text);
            ok = a->acceptLine();
        }
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

} // namespace

// Each test makes its own grid view, so no cells or undo steps carry over; what is shared is the
// model loaded once for the class and the hosts some tests install for their own duration. A slot
// named with _data fills the table for the slot of the same name without it.
class TestSfcStepLadder : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. If the model does not load, Qt Test runs none of the test
    // functions, which would otherwise fail one by one on missing instructions.
    void initTestCase() { QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30"))); }
    void cleanupTestCase() { tvtest::unloadModel(); }
    // Each entry gives the contents of row 0, then what is to be placed at which column, then the
    // verdict with its exact message. An accepted placement has an empty message.
    void canInsertAt_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("mnemonic"); // empty: a vertical line
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        const QString boundary = QStringLiteral(
            "This position cannot be inserted into this instruction, and it is beyond the "
            "boundary.");
        const QString after =
            QStringLiteral("instruction can not be insterted after out/application instruction");
        const QString before = QStringLiteral(
            "out/application instruction can not be insterted before other instruction");
        QTest::newRow("contact after an output")
            << QStringList{"0,3:OUT Y1"} << "LD" << 5 << false << after;
        QTest::newRow("output before a contact")
            << QStringList{"0,6:LD X1"} << "OUT" << 4 << false << before;
        QTest::newRow("output after contacts")
            << QStringList{"0,1:LD X1"} << "OUT" << 2 << true << QString();
        QTest::newRow("rail output at column 1")
            << QStringList() << "MCR" << 1 << true << QString();
        QTest::newRow("rail output at column 2")
            << QStringList() << "MCR" << 2 << false
            << QStringLiteral("This instruction is only be insterted in column 1");
        // The box takes four columns: from 28 it covers 28 to 31, and 31 is the last column of the
        // ladder. From 29 it would need column 32, so the next entry is refused.
        QTest::newRow("4-column box at 28 fits")
            << QStringList() << "ADD" << 28 << true << QString();
        QTest::newRow("4-column box at 29 does not")
            << QStringList() << "ADD" << 29 << false << boundary;
        // The output stands in column 1 itself, so a line there is not behind it. At column 3, in
        // the next entry, it is, and the rule for contacts after an output applies to the line
        // too.
        QTest::newRow("line at column 1")
            << QStringList{"0,1:OUT Y1"} << "" << 1 << true << QString();
        QTest::newRow("line after an output")
            << QStringList{"0,1:OUT Y1"} << "" << 3 << false << after;
    }
    void canInsertAt()
    {
        QFETCH(QStringList, row);
        QFETCH(QString, mnemonic);
        QFETCH(int, column);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        SFCRightTableView v;
        build(v, row);
        // A null definition is how canInsertAt is asked about a vertical line.
        const instructionDefinition *def =
            mnemonic.isEmpty() ? nullptr : insModule::instance()->definitionByName(mnemonic);
        // Separates the null that means a line from the null of a mnemonic the model does not
        // know; without this a missing instruction would be tested as a line.
        QVERIFY(mnemonic.isEmpty() || def);
        // The entries for columns 28 and 29 hold only for a box four columns wide, so the width is
        // checked before the verdict is.
        if (def && mnemonic == QLatin1String("ADD"))
            QCOMPARE(def->width(), 4);
        // Made before the call so that the messages raised by the check are collected and can be
        // compared afterwards.
        tvtest::ScriptedInteraction ui;
        QCOMPARE(v.canInsertAt(0, column, def), accepted);
        // Compares the whole list: a refusal must give its message exactly once, and an accepted
        // placement must give none.
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The SFC rules of the toolbar: in a transition only conditions, in a step no OUT of a
    // step relay and no TRAN; a ladder-only block takes both.
    void sfcRules_data()
    {
        // The kind is the block type handed to showCell: 1 for a step, 3 for a transition and 17
        // for a ladder block, as the entry names show. The same OUT S10 is refused under 1 and
        // placed under 17.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QString>("message");
        const QString tr = QStringLiteral(
            "Error of instruction input format. \nAn unusable instruction of SFC TR.");
        const QString step = QStringLiteral(
            "Error of instruction input format. \nAn unusable instruction of SFC Step.");
        QTest::newRow("OUT in a transition") << 3 << 20 << "OUT Y1" << false << tr;
        QTest::newRow("TRAN in a transition") << 3 << 200 << "TRAN" << true << QString();
        QTest::newRow("OUT S10 in a step") << 1 << 20 << "OUT S10" << false << step;
        QTest::newRow("TRAN in a step") << 1 << 200 << "TRAN" << false << step;
        QTest::newRow("OUT Y1 in a step") << 1 << 20 << "OUT Y1" << true << QString();
        QTest::newRow("OUT S10 in a ladder block") << 17 << 20 << "OUT S10" << true << QString();
        QTest::newRow("OUT in a ladder block") << 17 << 20 << "OUT Y1" << true << QString();
    }
    void sfcRules()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(QString, line);
        QFETCH(bool, placed);
        QFETCH(QString, message);
        SFCRightTableView v;
        // The cell is given as a pointer to its lines, and convertToCell writes back through it,
        // so the list has to stay alive while the view may convert.
        QStringList lines;
        v.showCell(kind, 0, &lines, false);
        v.setCurrentCell(0, 1);
        tvtest::ScriptedInteraction ui;
        // The answer is queued first because the dialog opens and closes inside insertInstruction;
        // nothing could be typed after the call.
        ui.answerDialog(typeLine(line));
        QCOMPARE(v.insertInstruction(id, kind != 17), placed);
        // No answer left means the dialog did open. A refused line was therefore typed and then
        // turned down, not blocked before the user could enter it.
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refusal must leave no trace: the cell stays empty, the view stays unmodified and no
        // undo step appears. A placed line gives one step.
        QCOMPARE(textAt(v, 0, 1), placed ? line : QString());
        QCOMPARE(v.isDirty(), placed);
        QCOMPARE(v.undoStack()->count(), placed ? 1 : 0);
    }

    // The toolbar's contacts, lines and coils keep to the placement rules of a typed line:
    // nothing behind an output on its row, no output in front of other elements.
    void toolbarPlacementRules_data()
    {
        QTest::addColumn<QStringList>("row");
        // The command number passed to insertInstruction. In this table 0 goes with a vertical
        // line, 1 with a contact and 20 with an output.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("line"); // the dialog's text; empty: no dialog
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("placed");
        QTest::addColumn<QString>("message");
        const QString after =
            QStringLiteral("instruction can not be insterted after out/application instruction");
        const QString before = QStringLiteral(
            "out/application instruction can not be insterted before other instruction");
        QTest::newRow("contact after an output")
            << QStringList{"0,3:OUT Y1"} << 1 << "X1" << 5 << QString() << after;
        QTest::newRow("line after an output")
            << QStringList{"0,3:OUT Y1"} << 0 << "" << 5 << QString() << after;
        QTest::newRow("output before a contact")
            << QStringList{"0,6:LD X1"} << 20 << "OUT Y2" << 4 << QString() << before;
        // The text typed is just "X2", yet "LD X2" is expected in the cell: the contact command
        // supplies the mnemonic. The entry also shows that only outputs are barred in front of
        // other elements.
        QTest::newRow("contact before a contact")
            << QStringList{"0,6:LD X1"} << 1 << "X2" << 4 << "LD X2" << QString();
    }
    void toolbarPlacementRules()
    {
        QFETCH(QStringList, row);
        QFETCH(int, id);
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, placed);
        QFETCH(QString, message);
        SFCRightTableView v;
        QStringList lines;
        v.showCell(1, 0, &lines, false);
        // Comes after showCell, which fills the grid from the cell's lines; cells placed before it
        // would not last.
        build(v, row);
        v.setCurrentCell(0, column);
        tvtest::ScriptedInteraction ui;
        // A vertical line opens no dialog. An answer queued for it would stay pending and fail the
        // check below.
        if (!line.isEmpty())
            ui.answerDialog(typeLine(line));
        // An empty expected text stands for a refusal, so one column of the table drives the
        // return value, the cell text and the undo count.
        QCOMPARE(v.insertInstruction(id, true), !placed.isEmpty());
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(textAt(v, 0, column), placed);
        QCOMPARE(v.undoStack()->count(), placed.isEmpty() ? 0 : 1);
    }

    // The same rules for a line typed into the grid's instruction dialog.
    void sfcRulesTyped_data() { sfcRules_data(); }
    // Uses the table of sfcRules but leaves its id column unread, since no toolbar command is
    // involved.
    void sfcRulesTyped()
    {
        QFETCH(int, kind);
        QFETCH(QString, line);
        QFETCH(bool, placed);
        QFETCH(QString, message);
        SFCRightTableView v;
        QStringList lines;
        v.showCell(kind, 0, &lines, false);
        // Away from the rail on purpose: an output typed in column 1 is moved to column 2, as
        // typedOutputAtRail shows, and would not be found in the current cell.
        v.setCurrentCell(2, 3);
        tvtest::ScriptedInteraction ui;
        ui.answerDialog(typeLine(line));
        // The first letter of the line is the key that opens the dialog. Qt's key codes for
        // capital letters equal their character codes, so 'O' of "OUT Y1" is Qt::Key_O.
        QTest::keyClick(&v, Qt::Key(line.at(0).unicode()));
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(textAt(v, 2, 3), placed ? line : QString());
        QCOMPARE(v.undoStack()->count(), placed ? 1 : 0);
    }

    // A typed output at the rail lands behind a new line; one undo takes both away.
    void typedOutputAtRail()
    {
        SFCRightTableView v;
        QStringList lines;
        v.showCell(1, 0, &lines, false);
        v.setCurrentCell(0, 1);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine(QStringLiteral("OUT Y1")));
            QTest::keyClick(&v, Qt::Key_O);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        // Type code 0 is the plain horizontal line that now fills column 1; the output went one
        // column further to the right.
        QCOMPARE(v.gridModel()->cellAt(0, 1)->typeCode(), 0);
        QCOMPARE(textAt(v, 0, 2), QStringLiteral("OUT Y1"));
        // The cursor goes on to the next row but stays in the column of the output, so (0, 1)
        // becomes (1, 2).
        QCOMPARE(v.currentIndex(), v.gridModel()->index(1, 2));
        QVERIFY(v.convertToCell());
        // The horizontal line leaves no line of its own in the cell; the output alone is written
        // back.
        QCOMPARE(normalised(lines), QStringList{"OUT Y1"});
        v.undo();
        QVERIFY(snapshot(v).isEmpty());
        // The cell already holds "OUT Y1" from the conversion while the grid is empty again, so
        // the undo has to leave the view marked as changed.
        QVERIFY(v.isDirty());
    }

    // Paste targets outside columns 1-31 are dropped; the rest is placed.
    void pasteOutsideTheLadderDropped()
    {
        SFCRightTableView v;
        build(v, {"0,1:LD X1", "0,2:|"});
        v.setCurrentCell(0, 1);
        // The current cell is set first and the range after it, because changing the current cell
        // would replace the selection.
        v.selectionModel()->select(
            QItemSelection(v.gridModel()->index(0, 1), v.gridModel()->index(0, 2)),
            QItemSelectionModel::ClearAndSelect);
        tvtest::ScriptedInteraction ui;
        v.copySelection();
        // Column 2 holds no element, just the upper half of a line, and still counts as a copied
        // cell.
        QCOMPARE(v.clipboard().size(), 2);
        // The current cell takes the left column of the copy, so everything moves 30 columns to
        // the right: 1 lands on 31 and 2 would land on 32.
        v.setCurrentCell(5, 31);
        v.paste();
        QVERIFY(ui.messageTexts().isEmpty());
        QCOMPARE(textAt(v, 5, 31), QStringLiteral("LD X1"));
        // The line of the copied column 2 would land on column 32: nothing outside.
        QCOMPARE(v.gridModel()->cellAt(5, 31)->links(), 0);
        v.undo();
        QVERIFY(textAt(v, 5, 31).isEmpty());
    }

    // An instruction that would land past column 31 refuses the whole paste, said: a part
    // of what was copied is not what was copied.
    void pastePastTheLastColumnRefused()
    {
        SFCRightTableView v;
        // Differs from the test before in the second cell: an instruction instead of a line. That
        // alone turns a dropped cell into a refused paste.
        build(v, {"0,1:LD X1", "0,2:LD X2"});
        v.setCurrentCell(0, 1);
        v.selectionModel()->select(
            QItemSelection(v.gridModel()->index(0, 1), v.gridModel()->index(0, 2)),
            QItemSelectionModel::ClearAndSelect);
        tvtest::ScriptedInteraction ui;
        v.copySelection();
        QCOMPARE(v.clipboard().size(), 2);
        // Taken before the refused paste, so the comparison below shows that the refusal pushed no
        // step.
        const int steps = v.undoStack()->count();
        v.setCurrentCell(5, 31);
        v.paste();
        QCOMPARE(ui.messageTexts(),
                 QStringList{"This position cannot be inserted into this instruction, and it is "
                             "beyond the boundary."});
        QVERIFY(textAt(v, 5, 31).isEmpty());
        QCOMPARE(v.undoStack()->count(), steps);
        // One column to the left the same copy just fits: the shift is 29, so columns 1 and 2 land
        // on 30 and 31.
        v.setCurrentCell(5, 30);
        v.paste();
        QCOMPARE(textAt(v, 5, 30), QStringLiteral("LD X1"));
        QCOMPARE(textAt(v, 5, 31), QStringLiteral("LD X2"));
    }

    // The operand is written as a symbol, so whether it suits the instruction depends on the
    // address behind it. "OUT Sym K10" passes for the counter C5 and fails for the relay M5, which
    // takes no preset.
    void checkSymbolOperands_data()
    {
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QString>("address"); // of the symbol "Sym"
        QTest::addColumn<bool>("passes");
        QTest::newRow("OUT of a counter without preset") << "OUT Sym"
                                                         << "C5" << false;
        QTest::newRow("OUT of a counter with preset") << "OUT Sym K10"
                                                      << "C5" << true;
        QTest::newRow("OUT of a relay with preset") << "OUT Sym K10"
                                                    << "M5" << false;
        QTest::newRow("contact of SM8002") << "LD Sym"
                                           << "SM8002" << true;
        QTest::newRow("contact of a data register") << "LD Sym"
                                                    << "D5" << false;
        // This entry and the next mark the limit for counters as word operands: C199 is still
        // taken, C200 is not.
        QTest::newRow("word operand C199") << "MOV Sym D0"
                                           << "C199" << true;
        QTest::newRow("word operand C200") << "MOV Sym D0"
                                           << "C200" << false;
    }
    void checkSymbolOperands()
    {
        QFETCH(QString, instruction);
        QFETCH(QString, address);
        QFETCH(bool, passes);
        // Provides the symbol table that resolves "Sym" and has to be in place before the check
        // runs.
        tvtest::FakeGlobalState state;
        state.symbols.insert(QStringLiteral("Sym"), address);
        SFCRightTableView v;
        QStringList lines;
        v.showCell(17, 0, &lines, false);
        // The instruction stands in row 3, column 2, so the position in the expected message
        // differs from the first row and column, and a row and column mixed up would show. The
        // plain X0 above it must cause no error.
        build(v, {"0,1:LD X0", QStringLiteral("3,2:") + instruction});
        QStringList out;
        bool errors = false;
        // Only error output is kept, so ordinary messages cannot upset the exact comparison below.
        v.setOutputSink([&](const QStringList &l, bool e) {
            if (e) {
                out << l;
                errors = true;
            }
        });
        QCOMPARE(v.checkSymbolOperands(), passes);
        if (passes) {
            QVERIFY(out.isEmpty());
        } else {
            QVERIFY(errors);
            // 0-based grid row and the grid column, then the symbol as written.
            QCOMPARE(out, (QStringList{"Row [3] column [2] error:", "Sym is invalid"}));
        }
    }

    // Show then convert gives the lines back, over steps, transitions and ladder blocks.
    void roundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("step output on the rail") << 1 << QStringList{"OUT Y1"};
        QTest::newRow("step contacts") << 1 << QStringList{"LD X0", "AND X1", "OUT Y0"};
        // OR X1 is drawn on a second row and joined by a vertical line, so the way back depends on
        // both halves of that line.
        QTest::newRow("parallel branch")
            << 1 << QStringList{"LD X0", "OR X1", "ANI X2", "OUT Y0", "SET M3"};
        // X0 feeds three outputs: MPS stores its result, MRD reads it again for the second branch
        // and MPP takes it off for the last.
        QTest::newRow("stack instructions")
            << 17 << QStringList{"LD X0",  "MPS",    "AND X1", "OUT Y0", "MRD",
                                 "AND X2", "OUT Y1", "MPP",    "AND X3", "OUT Y2"};
        // LD X1 and OR X2 form a block that ANB puts in series with X0. LD X3 then starts a second
        // network, so this entry also covers the order of networks.
        QTest::newRow("box and block")
            << 17
            << QStringList{"LD X0", "LD X1", "OR X2", "ANB", "MOV K5 D0", "LD X3", "OUT T0 K10"};
        QTest::newRow("transition") << 3 << QStringList{"LD X0", "OR X1", "TRAN"};
    }
    void roundTrip()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, lines);
        SFCRightTableView v;
        // showCell takes the address of a list it may write to, so it gets a copy and lines stays
        // the reference for the comparison.
        QStringList cell = lines;
        QVERIFY(v.showCell(kind, 0, &cell, false));
        // Makes sure the lines really reached the grid before they are read back from it.
        QVERIFY(!snapshot(v).isEmpty());
        QStringList out;
        QStringList messages;
        // Installed after showCell, so messages holds what the conversion reports and nothing from
        // the layout.
        v.setOutputSink([&](const QStringList &l, bool e) {
            if (e)
                messages << l;
        });
        QVERIFY2(v.convertGrid(out), qPrintable(messages.join('\n')));
        QCOMPARE(normalised(out), lines);
    }

    // Only a step's network starting in row 0 follows the STL line: an output on the rail
    // is taken there alone.
    void followsStl_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("converts");
        // The output has no contact in front of it. It converts only where the step's own line
        // comes right before it, which needs kind 1 and row 0 together; each of the other entries
        // breaks one of the two.
        QTest::newRow("step, row 0") << 1 << 0 << true;
        QTest::newRow("step, row 2") << 1 << 2 << false;
        QTest::newRow("transition, row 0") << 3 << 0 << false;
        QTest::newRow("ladder block, row 0") << 17 << 0 << false;
    }
    void followsStl()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(bool, converts);
        SFCRightTableView v;
        QStringList lines;
        v.showCell(kind, 0, &lines, false);
        build(v, {QStringLiteral("%1,1:OUT Y1").arg(row)});
        // The builder is used directly, without the view: networksToList does the conversion, and
        // takeResult then says whether it worked and hands over the lines or, on failure, the
        // error text.
        SFCRightListBuilder builder;
        builder.networksToList(v.rows(), kind);
        QStringList out;
        QCOMPARE(builder.takeResult(out), converts);
        if (converts)
            QCOMPARE(normalised(out), QStringList{"OUT Y1"});
        else
            QVERIFY2(out.first().startsWith(QStringLiteral("Row [%1] column [1] error:").arg(row)),
                     qPrintable(out.first()));
    }

    // A ladder below row 0, vertical links joining rows into one network; the second of
    // three networks fails and the third is never converted.
    void networksAndFirstFailure()
    {
        // Rows 2 and 3 are one network only through the line in column 2.
        SFCRightTableView v;
        // The line on the left of column 2 brings X1 back to the point before Y0, which makes X1
        // parallel to X0. Rows 0 and 1 stay empty, so the ladder starts below the top.
        build(v, {"2,1:LD X0", "2,2:OUT Y0", "3,1:LD X1", "2,2:|"});
        SFCRightListBuilder joined;
        joined.networksToList(v.rows(), 1);
        QStringList out;
        QVERIFY(joined.takeResult(out));
        QCOMPARE(normalised(out), (QStringList{"LD X0", "OR X1", "OUT Y0"}));
        // Both halves go, as a single one would leave the rows half linked. Row 3 is then a
        // network of its own, a contact with no output, and the conversion fails.
        v.gridModel()->cellAt(2, 2)->removeLink(SFCRightCell::LinkDown);
        v.gridModel()->cellAt(3, 2)->removeLink(SFCRightCell::LinkUp);
        SFCRightListBuilder apart;
        apart.networksToList(v.rows(), 1);
        out.clear();
        QVERIFY(!apart.takeResult(out));

        SFCRightTableView w;
        // Rows 0, 2 and 4 are three separate networks. The middle one has an output in column 3
        // with nothing leading to it.
        build(w, {"0,1:LD X0", "0,2:OUT Y0", "2,3:OUT Y1", "4,1:LD X2", "4,2:OUT Y2"});
        SFCRightListBuilder builder;
        builder.networksToList(w.rows(), 17);
        QStringList result;
        QVERIFY(!builder.takeResult(result));
        QVERIFY(!result.isEmpty());
        // After a failure the result holds the error alone: no lines of the first network, which
        // was sound, and none of the third. qAsConst keeps the loop from detaching the list.
        for (const QString &l : qAsConst(result))
            QVERIFY2(!l.contains(QLatin1String("Y0")) && !l.contains(QLatin1String("Y2")),
                     qPrintable(l));
        QVERIFY(result.first().contains(QLatin1String("Row [2]")));
    }

    // The grid's last row linked down into no row: its network is converted with the
    // others, not left out of the cell's lines.
    void lastRowLinkedDownIsConverted()
    {
        SFCRightTableView v;
        QStringList cell;
        v.showCell(17, 0, &cell, false);
        // Read after showCell, which sets up the grid, so the index belongs to the rows that are
        // really there.
        const int last = v.rows().size() - 1;
        build(v, {"0,1:LD X0", "0,2:OUT Y0", QStringLiteral("%1,1:LD X1").arg(last),
                  QStringLiteral("%1,2:OUT Y1").arg(last)});
        // Only the half pointing down is set, by hand. The "|" form of build would also write to
        // the row below, and there is none.
        v.gridModel()->cellAt(last, 2)->addLinks(SFCRightCell::LinkDown);
        QStringList messages;
        v.setOutputSink([&](const QStringList &l, bool e) {
            if (e)
                messages << l;
        });
        QVERIFY2(v.convertToCell(), qPrintable(messages.join('\n')));
        // Both networks have to appear, from top to bottom; a last row skipped because its network
        // seems to go on would lose LD X1 and OUT Y1.
        QCOMPARE(normalised(cell), (QStringList{"LD X0", "OUT Y0", "LD X1", "OUT Y1"}));
    }

    // Lines that do not lay out leave the grid empty and their errors reported.
    void unconvertibleLinesEmptyTheGrid()
    {
        SFCRightTableView v;
        // A cell that lays out comes first, so that the empty grid below proves the old contents
        // were cleared and not just that nothing was added.
        QStringList good{"LD X0", "OUT Y0"};
        QVERIFY(v.showCell(1, 0, &good, false));
        QVERIFY(!snapshot(v).isEmpty());
        // ANB joins two blocks, and none has been started when it comes first, so these lines have
        // no drawing.
        QStringList bad{"ANB", "OUT Y0"};
        QStringList errors;
        v.setOutputSink([&](const QStringList &l, bool e) {
            if (e)
                errors << l;
        });
        QVERIFY(!v.showCell(1, 1, &bad, false));
        QVERIFY(snapshot(v).isEmpty());
        QVERIFY(!errors.isEmpty());
        // The failed layout must not touch the cell itself, otherwise the user's lines would be
        // lost along with the drawing.
        QCOMPARE(bad, (QStringList{"ANB", "OUT Y0"}));
    }

    // Find by operand and by instruction, replace the operand and move on, replace all.
    void findAndReplace()
    {
        // Stands in for the find dialog. The view asks it for the options, so a change to
        // options.o takes effect with the next call.
        struct Options : tv::FindOptionsSource
        {
            tv::FindOptions o;
            tv::FindOptions findOptions() const override { return o; }
        } options;
        tv::installFindOptionsSource(&options);
        SFCRightTableView v;
        build(v, {"0,1:LD X0", "0,2:OUT Y0", "1,1:LD X1", "1,2:AND X0", "1,3:OUT Y1"});
        v.setCurrentCell(0, 1);
        bool found = false;
        v.find(QStringLiteral("X0"), found);
        QVERIFY(found);
        // The search starts behind the current cell: (0, 1) holds X0 too, but the hit is (1, 2).
        // The next search finds nothing up to the end, and with loopLookup it wraps round to (0,
        // 1).
        QCOMPARE(v.currentIndex(), v.gridModel()->index(1, 2));
        v.find(QStringLiteral("X0"), found);
        QVERIFY(!found);
        options.o.loopLookup = true;
        v.find(QStringLiteral("X0"), found);
        QVERIFY(found);
        QCOMPARE(v.currentIndex(), v.gridModel()->index(0, 1));
        QList<FIND_RESULT> hits;
        // Type 2 looks for the instruction; type 1, set further down, looks for the operand.
        options.o.findType = 2;
        v.findAll(QStringLiteral("OUT"), hits);
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits.at(1).row, 1);
        QCOMPARE(hits.at(1).column, 3);
        options.o.findType = 1;
        bool done = false;
        // The current cell (0, 1) is itself a hit, so it is the one replaced, and the cursor then
        // moves to the next X0 at (1, 2).
        v.replace(QStringLiteral("X0"), QStringLiteral("X7"), done);
        QVERIFY(done);
        QCOMPARE(textAt(v, 0, 1), QStringLiteral("LD X7"));
        QCOMPARE(v.currentIndex(), v.gridModel()->index(1, 2));
        v.replaceAll(QStringLiteral("X0"), QStringLiteral("X7"), done);
        QVERIFY(done);
        QCOMPARE(textAt(v, 1, 2), QStringLiteral("AND X7"));
        // One step for the single replace and one for replace all. The undo below therefore takes
        // back the second alone, and (1, 2) shows X0 again.
        QCOMPARE(v.undoStack()->count(), 2);
        v.undo();
        QCOMPARE(textAt(v, 1, 2), QStringLiteral("AND X0"));
        // The source is a local object, so its pointer must be taken out before the function ends.
        tv::installFindOptionsSource(nullptr);
    }

    // Replace All of a note text rewrites each operand's note once, however many elements
    // use the operand, and ends even when the new note still holds the text it looked for.
    void replaceAllNotesOnce_data()
    {
        QTest::addColumn<QString>("findText");
        QTest::addColumn<QString>("replaceText");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeMatching");
        QTest::addColumn<QString>("x0Note");
        QTest::addColumn<QString>("x1Note");
        QTest::addColumn<int>("writes");
        // "Pump motor" has a small m and does not match, so only the note of X0 changes. Two
        // elements use X0, yet a single write is expected.
        QTest::newRow("kept text, case") << "Motor"
                                         << "Motor A" << true << false << "Motor A"
                                         << "Pump motor" << 1;
        // Now both notes match, giving two writes. The text is put in as typed, so "Motor" becomes
        // "motor 2" with a small m.
        QTest::newRow("kept text, any case") << "motor"
                                             << "motor 2" << false << false << "motor 2"
                                             << "Pump motor 2" << 2;
        // Only a note that equals the search text in full counts, which leaves out "Pump motor".
        // Replacing it by the same text is still one write.
        QTest::newRow("whole, same text") << "Motor"
                                          << "Motor" << true << true << "Motor"
                                          << "Pump motor" << 1;
    }
    void replaceAllNotesOnce()
    {
        QFETCH(QString, findText);
        QFETCH(QString, replaceText);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeMatching);
        struct Options : tv::FindOptionsSource
        {
            tv::FindOptions o;
            tv::FindOptions findOptions() const override { return o; }
        } options;
        options.o.findType = 3;
        options.o.caseSensitive = caseSensitive;
        options.o.wholeMatching = wholeMatching;
        // Notes by operand, as the symbol table keeps them. Past a few writes it stops
        // matching, so that a run that would never end fails here instead of hanging.
        struct Host : ladderEditorHost
        {
            QMap<QString, QString> notes;
            int writes = 0;
            QString noteOf(const QString &operand) const override
            {
                return writes > 20 ? QString() : notes.value(operand);
            }
            void setAddressNote(const QString &address, const QString &note) override
            {
                ++writes;
                notes[address] = note;
            }
        } host;
        host.notes = {{"X0", "Motor"}, {"X1", "Pump motor"}};
        tv::installFindOptionsSource(&options);
        ladderEditorHost::install(&host);
        SFCRightTableView v;
        // X0 is used in two cells and X1 in one. Going by cells would write three notes; going by
        // operands writes at most two.
        build(v, {"0,1:LD X0", "0,2:OUT Y0", "1,1:LD X1", "1,2:AND X0", "1,3:OUT Y1"});
        bool done = false;
        v.replaceAll(findText, replaceText, done);
        // Host and options are local objects, so both are taken out before the checks, which may
        // leave the function early.
        ladderEditorHost::install(nullptr);
        tv::installFindOptionsSource(nullptr);
        QVERIFY(done);
        QTEST(host.notes.value("X0"), "x0Note");
        QTEST(host.notes.value("X1"), "x1Note");
        QTEST(host.writes, "writes");
        // The search was in the notes, so the operands in the grid must be unchanged.
        QCOMPARE(textAt(v, 1, 2), QStringLiteral("AND X0"));
    }

    // The register-write command fills the dialog from the current element.
    void writeRegisterDialog()
    {
        struct Host : ladderEditorHost
        {
            writeRegDlg *dialog = nullptr;
            writeRegDlg *writeRegisterDialog() const override { return dialog; }
        } host;
        writeRegDlg dialog;
        // The view does not create the dialog but asks the host for it, so the test can look at
        // the same object afterwards.
        host.dialog = &dialog;
        ladderEditorHost::install(&host);
        SFCRightTableView v;
        build(v, {"0,1:LD X3", "0,2:OUT Y3"});
        v.setCurrentCell(0, 2);
        v.showWriteRegDialog();
        // Visibility and registers are read while the dialog is still open. This works because
        // showWriteRegDialog returns without waiting for it to close.
        const bool shown = dialog.isVisible();
        // value(0) gives an empty string for an empty list, so a dialog that was not filled fails
        // the comparison instead of stopping the run.
        const QString first = dialog.registers().value(0);
        dialog.hide();
        ladderEditorHost::install(nullptr);
        QVERIFY(shown);
        QCOMPARE(first, QStringLiteral("Y3"));
    }

    // The element-note command: refused on an empty cell; on an element its dialog
    // writes the note through the symbol tables' host.
    void elementNote()
    {
        struct Host : ladderEditorHost
        {
            // Address and note are added one after the other, so one write gives two entries.
            QStringList written;
            void setAddressNote(const QString &a, const QString &n) override { written << a << n; }
        } host;
        ladderEditorHost::install(&host);
        SFCRightTableView v;
        build(v, {"0,1:LD X3"});
        // Column 2 is empty. No answer is queued, as the command has to stop at its message before
        // a dialog opens.
        v.setCurrentCell(0, 2);
        {
            tvtest::ScriptedInteraction ui;
            v.editNote();
            QCOMPARE(ui.messageTexts(), QStringList{"No symbol selected !"});
        }
        v.setCurrentCell(0, 1);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([](QDialog *d) {
                auto *dlg = qobject_cast<editElementNoteDlg *>(d);
                // Rejecting any other dialog leaves nothing written, and the comparison at the end
                // then fails.
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->setNote(0, QStringLiteral("Start"));
                dlg->writeNote(); // OK
                return dlg->result();
            });
            v.editNote();
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        ladderEditorHost::install(nullptr);
        QCOMPARE(host.written, (QStringList{"X3", "Start"}));
    }

    // Delete Row never takes the grid's last row: there must stay a row to type in. Undo
    // gives every deleted row back.
    void deleteRowKeepsTheLastRow()
    {
        SFCRightTableView v;
        QStringList lines;
        v.showCell(17, 0, &lines, false);
        build(v, {"0,1:LD X0", "0,2:OUT Y0", "1,1:LD X1"});
        const QList<SFCRightCellCopy> before = snapshot(v);
        const int rows = v.rows().size();
        QVERIFY(rows >= 2);
        // Two rounds more than there are rows. With 5 rows, 4 rounds delete and 3 find the last
        // row and must do nothing.
        for (int i = 0; i < rows + 2; ++i) {
            v.setCurrentCell(0, 1);
            v.deleteRow();
        }
        // The view's rows and the model's count are checked separately, since both have to follow
        // a deletion.
        QCOMPARE(v.rows().size(), 1);
        QCOMPARE(v.gridModel()->rowCount(), 1);
        // A refused deletion must push no step, or the user would have to undo actions that
        // changed nothing.
        QCOMPARE(v.undoStack()->count(), rows - 1);
        v.setCurrentCell(0, 1);
        QVERIFY(v.currentIndex().isValid());
        while (v.undoStack()->canUndo())
            v.undo();
        // Checked apart from the snapshot, which skips empty cells and would not notice a missing
        // empty row.
        QCOMPARE(v.rows().size(), rows);
        QCOMPARE(snapshot(v), before);
    }

    // Each command: undo gives back the cells before it, redo the cells after it, with
    // the halves of their vertical lines.
    void undoCommands_data()
    {
        // The name selects a branch in undoCommands. A name without a branch runs no command and
        // fails on the undo count.
        QTest::addColumn<QString>("command");
        QTest::newRow("insert row under a line") << "insertRow";
        QTest::newRow("delete row crossed by a line") << "deleteRow";
        QTest::newRow("add vertical line") << "addLine";
        QTest::newRow("delete vertical line") << "delLine";
        QTest::newRow("wide element over occupied cells") << "addReplace";
        QTest::newRow("element into an empty cell") << "addNew";
        QTest::newRow("delete in a line") << "delete";
        QTest::newRow("cut in a line") << "cut";
        QTest::newRow("paste over occupied cells") << "paste";
    }
    void undoCommands()
    {
        QFETCH(QString, command);
        SFCRightTableView v;
        QStringList lines;
        v.showCell(17, 0, &lines, false);
        // Column 3 carries one line through rows 0, 1 and 2, so (1, 3) holds both halves and no
        // element. Column 2 has a shorter line between rows 0 and 1. Most commands below act on or
        // next to these cells, where neighbouring halves have to change too.
        build(v, {"0,1:LD X0", "0,2:LD X1", "0,3:LD X2", "0,4:OUT Y0", "1,1:LD X3", "0,2:|",
                  "0,3:|", "1,3:|", "2,3:LD X4"});
        const QList<SFCRightCellCopy> before = snapshot(v);
        auto select = [&](int r0, int c0, int r1, int c1) {
            v.setCurrentCell(r0, c0);
            v.selectionModel()->select(
                QItemSelection(v.gridModel()->index(r0, c0), v.gridModel()->index(r1, c1)),
                QItemSelectionModel::ClearAndSelect);
        };
        tvtest::ScriptedInteraction ui;
        if (command == QLatin1String("insertRow")) {
            v.setCurrentCell(1, 3);
            v.insertRow();
            QVERIFY(v.gridModel()->cellAt(2, 3)->links() == 3);
        } else if (command == QLatin1String("deleteRow")) {
            v.setCurrentCell(1, 1);
            // Row 1 holds the lower end of the line in column 2 and the middle of the one in
            // column 3, so the rows above and below are affected as well.
            v.deleteRow();
        } else if (command == QLatin1String("addLine")) {
            v.setCurrentCell(2, 5);
            QVERIFY(v.insertLeftVLine());
        } else if (command == QLatin1String("delLine")) {
            v.setCurrentCell(0, 2);
            v.deleteLeftVLine();
        } else if (command == QLatin1String("addReplace")) {
            v.setCurrentCell(0, 2);
            ui.answerDialog(typeLine(QStringLiteral("MOV K1 D0")));
            // The insertion uses the cell that is current at the call, so the box starts at (1, 2)
            // and not at (0, 2). The line through (1, 3) lies to its right.
            v.setCurrentCell(1, 2);
            QVERIFY(v.insertInstruction(200, false));
        } else if (command == QLatin1String("addNew")) {
            v.setCurrentCell(1, 2);
            ui.answerDialog(typeLine(QStringLiteral("X7")));
            QVERIFY(v.insertInstruction(1, false));
        } else if (command == QLatin1String("delete")) {
            select(1, 3, 1, 3);
            // Puts a horizontal line element into the cell directly, so the deletion acts on an
            // element as well as on links. The snapshot taken before no longer fits, hence the new
            // one.
            v.gridModel()->cellAt(1, 3)->setElement(
                insModule::instance()->createElementByType(0, QStringList()));
            const QList<SFCRightCellCopy> withLine = snapshot(v);
            v.deleteSelection();
            // The upper half stays, the part below is gone.
            QCOMPARE(v.gridModel()->cellAt(1, 3)->links(), int(SFCRightCell::LinkUp));
            QCOMPARE(v.gridModel()->cellAt(2, 3)->links(), 0);
            v.undo();
            QCOMPARE(snapshot(v), withLine);
            // This command has made its own checks against withLine; the common ones below compare
            // with before, which lacks the added element.
            return;
        } else if (command == QLatin1String("cut")) {
            select(1, 3, 1, 3);
            v.cutSelection();
            // The part below stays, the half above is gone.
            QCOMPARE(v.gridModel()->cellAt(1, 3)->links(), int(SFCRightCell::LinkDown));
            QCOMPARE(v.gridModel()->cellAt(0, 3)->links(), 0);
            QVERIFY(textAt(v, 1, 3).isEmpty());
        } else if (command == QLatin1String("paste")) {
            select(0, 1, 0, 2);
            v.copySelection();
            // The copy moves down by one row: X0 replaces X3 at (1, 1), and X1 goes to (1, 2),
            // where the line from above ends.
            v.setCurrentCell(1, 1);
            v.paste();
            QCOMPARE(textAt(v, 1, 2), QStringLiteral("LD X1"));
        }
        QVERIFY(ui.messageTexts().isEmpty());
        // However many cells and link halves a command touches, the user must need just one undo
        // for it.
        QCOMPARE(v.undoStack()->count(), 1);
        QVERIFY(v.isDirty());
        const QList<SFCRightCellCopy> after = snapshot(v);
        // Guards the checks below: for a command that did nothing, undo and redo would match
        // trivially.
        QVERIFY(after != before);
        // Cleared by hand so that the check after the undo shows the undo itself marks the view as
        // changed.
        v.setDirty(false);
        v.undo();
        QCOMPARE(snapshot(v), before);
        QVERIFY(v.isDirty());
        QVERIFY(v.undoStack()->canRedo());
        v.redo();
        QCOMPARE(snapshot(v), after);
        // A second undo after the redo shows that the step can be run again and still holds the
        // old cells.
        v.undo();
        QCOMPARE(snapshot(v), before);
    }
};

// Registers the class with the test runner. The moc file is included below because the Q_OBJECT
// class is defined in a source file, not in a header.
TV_TEST_CLASS(TestSfcStepLadder)
#include "tst_sfcstepladder.moc"
