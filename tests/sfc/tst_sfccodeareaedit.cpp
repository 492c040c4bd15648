// The RZ50 code area's editing rules without its widget: where an instruction lands and
// when it is refused, boxes and the rows they take, vertical lines, the rules of SFC
// steps and transitions, the typed instruction line, and grid snapshots written back.
#include "codeareamodel.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QTest>

namespace {

// Splits the text at blanks into a mnemonic and its operands, fits the operands to the instruction
// and creates the element. An unknown mnemonic gives nullptr. The caller owns the result: fill()
// hands it to a cell, operandRule() keeps it in a unique_ptr.
instructionBaseClass *placed(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    insModule *ins = insModule::instance();
    instructionDefinition *d = ins->definitionByName(parts.value(0));
    if (!d)
        return nullptr;
    QStringList ops = parts.mid(1);
    // ops is changed in place before the element is created, so a spec may name a box without its
    // operands, as "0,2,MC_AxisConfig" does.
    CodeAreaModel::fitOperands(d, ops);
    return ins->createElement(d, ops);
}

const instructionDefinition *definition(const QString &mnemonic)
{
    return insModule::instance()->definitionByName(mnemonic);
}

// "row,col,LD X0" entries put into the grid, with the covered flags worked out.
bool fill(CodeAreaModel &m, const QStringList &cells)
{
    // Each spec needs all three fields, and since the split is at commas an operand cannot contain
    // one. The row and column must lie in the model's grid, because the cell is used without a
    // null check.
    for (const QString &spec : cells) {
        const QStringList p = spec.split(QLatin1Char(','));
        instructionBaseClass *e = placed(p.at(2));
        // A bad mnemonic stops here with the earlier cells already set and the covered flags not
        // worked out, so callers wrap fill() in QVERIFY.
        if (!e)
            return false;
        m.cellAt(p.at(0).toInt(), p.at(1).toInt())->setElement(e);
    }
    // Elements are set straight on their own cells, which bypasses the placement rules. The lower
    // rows of a box are marked only here, once all elements stand: the box at 0,2 then covers 1,2.
    m.updateCovered();
    return true;
}

QString shownAt(const CodeAreaModel &m, int r, int c)
{
    const codeAreaCell *cell = m.cellAt(r, c);
    if (!cell)
        return QStringLiteral("<none>");
    // Covered is tested before the element, so a covered cell shows "#" whatever it holds.
    if (cell->isCovered())
        return QStringLiteral("#");
    const instructionBaseClass *e = cell->element();
    if (!e)
        return QString();
    return e->typeCode() == 0 ? QStringLiteral("-") : e->definition()->mnemonic();
}

} // namespace

class TestSfcCodeAreaEdit : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each data row, so every case
    // starts with freshly loaded instruction definitions. A failure here skips the case.
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    // Where an instruction lands, the refusal texts, the cursor after it and the rows.
    void placement_data()
    {
        // The column names and types must match the QFETCH lines in placement(). An empty refusal
        // means the instruction is accepted, and an empty placedAt means that nothing is placed.
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("placedAt"); // "r,c"
        QTest::addColumn<int>("cursorColumn");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("check"); // "r,c,MNEMONIC" after the placement
        const QString none;
        QTest::newRow("an output in column 0 lands in column 1")
            << QStringList() << 0 << 0 << "OUT" << none << "0,1" << 1 << 10 << "0,0,";
        // After a refusal the cursor stays at column 3, the grid keeps its 10 rows and cell 0,3
        // stays empty.
        QTest::newRow("first-column instruction refused in column 3")
            << QStringList() << 0 << 3 << "LBL"
            << "This instruction can only be inserted into the first column." << none << 3 << 10
            << "0,3,";
        QTest::newRow("first-column instruction in column 0")
            << QStringList() << 0 << 0 << "LBL" << none << "0,0" << 0 << 10 << "0,1,";
        QTest::newRow("a contact moves the cursor right")
            << QStringList() << 2 << 0 << "LD" << none << "2,0" << 1 << 10 << "2,1,";
        // The gap between columns 0 and 4 is filled with line elements; cell 0,2 is looked at as a
        // sample of it.
        QTest::newRow("a contact after a contact is joined by lines")
            << QStringList{"0,0,LD X0"} << 0 << 4 << "AND" << none << "0,4" << 5 << 10 << "0,2,-";
        // Column 31 is the last of 32, so the cursor stays on the coil. With nothing else in the
        // row, no line is drawn to its left and 0,30 stays empty.
        QTest::newRow("a coil in the last column")
            << QStringList() << 0 << 31 << "OUT" << none << "0,31" << 31 << 10 << "0,30,";
        QTest::newRow("a contact in the last column")
            << QStringList() << 0 << 31 << "LD"
            << "This instruction cannot be placed in the last column." << none << 31 << 10
            << "0,31,";
        // The box at 0,2 also needs 1,2, where LD X1 stands. One row is added, which gives 11
        // rows, and the contact is found at 2,2.
        QTest::newRow("a box pushes the element below it down a row")
            << QStringList{"1,2,LD X1"} << 0 << 2 << "MC_AxisConfig" << none << "0,2" << 2 << 11
            << "2,2,LD";
        QTest::newRow("a box in the last row appends a row")
            << QStringList() << 9 << 2 << "MC_AxisConfig" << none << "9,2" << 2 << 11 << "10,2,#";
        // Cell 1,1 is empty itself. The refusal comes from its right neighbour 1,2, which the box
        // at 0,2 covers.
        QTest::newRow("beside a box's covered cell")
            << QStringList{"0,2,MC_AxisConfig"} << 1 << 1 << "LD"
            << "The current cell has been occupied." << none << 1 << 10 << "1,1,";
        QTest::newRow("after an output instruction")
            << QStringList{"0,1,OUT Y0"} << 0 << 2 << "SET"
            << "The current cell has been occupied." << none << 2 << 10 << "0,2,";
        // Row 10 does not exist yet in a grid of rows 0 to 9, but an index equal to the row count
        // is accepted and the grid grows to 11 rows.
        QTest::newRow("below the last row a row is added")
            << QStringList() << 10 << 0 << "LD" << none << "10,0" << 1 << 11 << "10,1,";
    }
    void placement()
    {
        QFETCH(QStringList, cells);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, mnemonic);
        QFETCH(QString, refusal);
        QFETCH(QString, placedAt);
        QFETCH(int, cursorColumn);
        QFETCH(int, rows);
        QFETCH(QString, check);
        CodeAreaModel m;
        QVERIFY(fill(m, cells));
        m.setCurrentCell(row, column);
        const instructionDefinition *def = definition(mnemonic);
        QVERIFY(def);
        instructionBaseClass *e = m.placeInstruction(def, nullptr);
        // The text is compared for accepted placements too, so a successful one must leave no
        // refusal behind.
        QCOMPARE(m.lastRefusal().text, refusal);
        QCOMPARE(e != nullptr, !placedAt.isEmpty());
        if (e) {
            const QStringList at = placedAt.split(QLatin1Char(','));
            // The pointers are compared: the returned element must be the very one that the cell
            // holds, at the column where it landed and not where the cursor was.
            QCOMPARE(m.cellAt(at.at(0).toInt(), at.at(1).toInt())->element(), e);
            // Every operand of a newly placed instruction is a placeholder, even for
            // MC_AxisConfig; its default values are a separate list, checked in
            // axisConfigDefaults(). An instruction without operands passes the loop untouched.
            for (const QString &op : e->operands())
                QCOMPARE(op, QStringLiteral("????"));
            QVERIFY(m.isUnconverted());
        }
        QCOMPARE(m.currentColumn(), cursorColumn);
        QCOMPARE(m.rowCount(), rows);
        // The default split keeps empty parts, so "0,0," still gives three fields and the last
        // one, empty, stands for an empty cell.
        const QStringList c = check.split(QLatin1Char(','));
        QCOMPARE(shownAt(m, c.at(0).toInt(), c.at(1).toInt()), c.at(2));
    }

    // The instruction tools' rules in a step, a transition and a ladder-only block.
    void sfcToolRules_data()
    {
        // Kind 1 is a step and kind 3 a transition. An empty refusal means that the tool may
        // insert the instruction.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<QString>("refusal");
        const QString step =
            "Error of instruction input format. \nAn unusable instruction of SFC Step.";
        const QString tr =
            "Error of instruction input format. \nAn unusable instruction of SFC TR.";
        // The same coil is refused with S20 and accepted in the next row without operands, so in a
        // step the refusal of OUT depends on its operand. In a transition OUT is refused even
        // without one.
        QTest::newRow("step: OUT of a step device") << 1 << "OUT" << QStringList{"S20"} << step;
        QTest::newRow("step: OUT with placeholders") << 1 << "OUT" << QStringList() << QString();
        QTest::newRow("step: the transition instruction") << 1 << "TRAN" << QStringList() << step;
        QTest::newRow("step: a box") << 1 << "MOV" << QStringList() << QString();
        QTest::newRow("transition: an output") << 3 << "OUT" << QStringList() << tr;
        QTest::newRow("transition: a contact") << 3 << "LD" << QStringList() << QString();
        QTest::newRow("transition: the transition instruction")
            << 3 << "TRAN" << QStringList() << QString();
    }
    void sfcToolRules()
    {
        QFETCH(int, kind);
        QFETCH(QString, mnemonic);
        QFETCH(QStringList, operands);
        QFETCH(QString, refusal);
        const instructionDefinition *def = definition(mnemonic);
        // The lookup by name may find nothing for TRAN, so its definition is then fetched by type
        // code 117. Other mnemonics must be found by name, or the check below fails.
        if (!def && mnemonic == "TRAN")
            def = insModule::instance()->definitionByType(117);
        QVERIFY2(def, qPrintable(mnemonic));
        QCOMPARE(CodeAreaModel::sfcToolRefusal(kind, def->typeCode(), operands, def), refusal);
    }

    // The operand editor's rule: no step device on an OUT coil in SFC code.
    void operandRule_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("operand");
        QTest::addColumn<bool>("refused");
        QTest::newRow("S0 in a step") << 1 << "S0" << 0 << true;
        // The lower-case spelling is refused as well, since the operand editor can pass on text as
        // it was typed.
        QTest::newRow("s20 in a transition") << 3 << "s20" << 0 << true;
        QTest::newRow("S0 in a ladder-only block") << 17 << "S0" << 0 << false;
        QTest::newRow("Y0 in a step") << 1 << "Y0" << 0 << false;
        QTest::newRow("set value beginning with S") << 1 << "SD0" << 1 << false;
        // The symbol is resolved before the rule is applied: nextStep stands for S20 and is
        // refused, while Siren in the next row stands for Y7 and is accepted despite its first
        // letter.
        QTest::newRow("symbol of a step device in a step") << 1 << "nextStep" << 0 << true;
        QTest::newRow("symbol of an output named with S") << 1 << "Siren" << 0 << false;
    }
    void operandRule()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, operand);
        QFETCH(bool, refused);
        // The symbols are not passed to operandRefused, which finds them through the global state,
        // so this object must exist before the call and outlive it.
        tvtest::FakeGlobalState state;
        state.symbols["nextStep"] = "S20";
        state.symbols["Siren"] = "Y7";
        std::unique_ptr<instructionBaseClass> out(placed("OUT Y0"));
        QVERIFY(out);
        QCOMPARE(CodeAreaModel::operandRefused(kind, out.get(), operand, text), refused);
    }

    // The typed line: upper case, operands fitted to the instruction.
    void instructionLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QStringList>("operands");
        QTest::newRow("lower case") << "ld x0"
                                    << "LD" << QStringList{"X0"};
        QTest::newRow("missing operands") << "mov k1"
                                          << "MOV" << QStringList{"K1", "????"};
        QTest::newRow("no operands") << "ld"
                                     << "LD" << QStringList{"????"};
        QTest::newRow("too many operands") << "ld x0 x1"
                                           << "LD" << QStringList{"X0"};
        // The operand count of OUT follows its first operand: a timer such as T0 takes a device
        // and a set value, so K5 is dropped here, while Y0 takes the device alone.
        QTest::newRow("an OUT keeps two") << "out t0 k10 k5"
                                          << "OUT" << QStringList{"T0", "K10"};
        QTest::newRow("an OUT of a timer takes a set value") << "out t0"
                                                             << "OUT" << QStringList{"T0", "????"};
        QTest::newRow("an OUT of an output takes none") << "out y0"
                                                        << "OUT" << QStringList{"Y0"};
        QTest::newRow("blanks") << "  and   m3 "
                                << "AND" << QStringList{"M3"};
        QTest::newRow("unknown mnemonic") << "frob x0" << QString() << QStringList();
    }
    void instructionLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, mnemonic);
        QFETCH(QStringList, operands);
        QStringList ops;
        const instructionDefinition *def = CodeAreaModel::parseInstructionLine(text, ops);
        // An unknown mnemonic gives a null definition, which is compared as an empty string; the
        // operand list must then be empty too.
        QCOMPARE(def ? def->mnemonic() : QString(), mnemonic);
        QCOMPARE(ops, operands);
    }

    void axisConfigDefaults()
    {
        const QStringList d = CodeAreaModel::axisConfigDefaults();
        // The defaults belong to the operands by position. Checking the length with the first,
        // twelfth and last value catches a shift: an entry lost before index 11 would move SM104.
        QCOMPARE(d.size(), 21);
        QCOMPARE(d.first(), QStringLiteral("K1"));
        QCOMPARE(d.at(11), QStringLiteral("SM104"));
        QCOMPARE(d.last(), QStringLiteral("D100"));
    }

    // A vertical line at the left of the current cell: the rail, boxes and outputs on
    // the left refuse it; otherwise both cells are joined and the cursor goes down.
    void verticalLine()
    {
        CodeAreaModel m;
        QVERIFY(fill(m, {"0,0,LD X0", "2,1,MC_AxisConfig", "5,1,OUT Y0"}));
        m.setCurrentCell(0, 0);
        // At the rail the line is refused without a text, unlike the refusals beside a box or an
        // output.
        QVERIFY(!m.insertLeftVerticalLine());
        QVERIFY(m.lastRefusal().text.isEmpty());
        m.setCurrentCell(2, 2);
        QVERIFY(!m.insertLeftVerticalLine());
        QCOMPARE(m.lastRefusal().text,
                 QStringLiteral("No vertical line is allowed in this position."));
        // Without this the message from the box case would still be there and could satisfy the
        // check for the output case.
        m.clearRefusal();
        m.setCurrentCell(4, 2); // the output is in the row below
        QVERIFY(!m.insertLeftVerticalLine());
        QVERIFY(!m.lastRefusal().text.isEmpty());
        m.setCurrentCell(0, 1);
        QVERIFY(m.insertLeftVerticalLine());
        // Links are kept on both ends: 2 on the upper cell for the way down, 1 on the lower cell
        // for the way up. Code that changes one end must change the other.
        QCOMPARE(m.cellAt(0, 1)->links(), 2);
        QCOMPARE(m.cellAt(1, 1)->links(), 1);
        QCOMPARE(m.currentRow(), 1);
        // from the last row a row is added for the line's lower end
        m.setCurrentCell(9, 3);
        QVERIFY(m.insertLeftVerticalLine());
        QCOMPARE(m.rowCount(), 11);
        QCOMPARE(m.cellAt(10, 3)->links(), 1);
    }

    // A grid snapshot written back gives the grid and its row count as they were.
    void restoreGrid()
    {
        CodeAreaModel m;
        QVERIFY(fill(m, {"0,0,LD X0", "0,1,OUT Y0", "3,0,LD X3"}));
        m.cellAt(0, 0)->element()->setComment(QStringLiteral("start"));
        // The link pair is set by hand on both cells, down at 3,0 and up at 4,0, so that the
        // snapshot has links to carry as well as elements and a note.
        m.cellAt(3, 0)->setLinks(2);
        m.cellAt(4, 0)->setLinks(1);
        SFCCodeCellSnapshots before, after;
        m.snapshotGrid(before);
        m.setCurrentCell(9, 2);
        // The box in the last row makes the grid grow to 11 rows, and the deletion below takes
        // away the contact with its note. Restoring must therefore both shrink the grid and bring
        // an element back.
        QVERIFY(m.placeInstruction(definition("MC_AxisConfig"), nullptr));
        QCOMPARE(m.rowCount(), 11);
        m.setCurrentCell(0, 0);
        m.deleteAtCursor();
        m.restoreGrid(before);
        m.snapshotGrid(after);
        QCOMPARE(m.rowCount(), 10);
        QCOMPARE(after, before);
        QCOMPARE(m.cellAt(0, 0)->element()->comment(), QStringLiteral("start"));
    }

    // A pasted record with a down link from the last row adds the row below it.
    void pasteRecordLink()
    {
        CodeAreaModel m;
        SFCCodeCellSnapshot r;
        r.row = 9;
        r.column = 0;
        r.hasElement = true;
        r.typeCode = 1;
        r.operands = QStringList{"X7"};
        // The record carries only the down half of the link. Pasting it in row 9 of 10 must add
        // row 10 and set the up half there.
        r.links = 2;
        r.note = QStringLiteral("pasted");
        m.pasteRecord(r);
        QCOMPARE(m.rowCount(), 11);
        QCOMPARE(shownAt(m, 9, 0), QStringLiteral("LD"));
        QCOMPARE(m.cellAt(9, 0)->element()->operands(), QStringList{"X7"});
        QCOMPARE(m.cellAt(9, 0)->element()->comment(), QStringLiteral("pasted"));
        QCOMPARE(m.cellAt(9, 0)->links(), 2);
        QCOMPARE(m.cellAt(10, 0)->links(), 1);
        // a record far below the grid is not placed
        r.row = 500;
        m.pasteRecord(r);
        QCOMPARE(m.rowCount(), 11);
    }

    // A pasted line in the first column, then a box that takes the rail over it: making
    // room deletes the line, and the placement must not look at it again (a sanitizer
    // build reported the call through the deleted element). The box stands, and a box
    // spans covered cells only.
    void pastedBoxOverALineInTheFirstColumn()
    {
        const instructionDefinition *box = insModule::instance()->definitionByType(106);
        QVERIFY(box);
        // These properties of type 106 are preconditions. If the workbook changed them, the case
        // below would no longer be reached, so the test fails here instead.
        QVERIFY(box->displayType() >= 3 && box->connectsToRail() && !box->allowsFollowing());
        CodeAreaModel m;
        SFCCodeCellSnapshot line;
        line.row = 5;
        line.column = 0;
        line.hasElement = true;
        line.typeCode = 0;
        m.pasteRecord(line);
        // The copy keeps row 5 and column 0 and changes only the type, so the box is pasted
        // exactly onto the line.
        SFCCodeCellSnapshot r = line;
        r.typeCode = 106;
        m.pasteRecord(r);
        const instructionBaseClass *placed = m.cellAt(5, 0)->element();
        QVERIFY(placed);
        QCOMPARE(placed->typeCode(), 106);
        // The box allows nothing after it, so the rest of its row may hold only empty cells or
        // line elements.
        for (int c = 1; c < CodeAreaModel::kColumns; ++c)
            QVERIFY(!m.cellAt(5, c)->element() || m.cellAt(5, c)->element()->typeCode() <= 0);
        for (int k = 1; k < CodeAreaModel::spanOf(placed); ++k)
            QVERIFY(m.cellAt(5 + k, 0)->isCovered());
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included after
// it.
TV_TEST_CLASS(TestSfcCodeAreaEdit)
#include "tst_sfccodeareaedit.moc"
