// The RZ50 code area's grid without its widget: lines to grid and back, the checks,
// row insertion and removal, cell records and the clipboard stream.
#include "codeareaclipboard.h"
#include "codeareamodel.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QDataStream>
#include <QTest>

namespace {

// Builds a program element from source text: the first word is looked up as the mnemonic and the
// rest become operands, so "MOV K1 D0" gives MOV with K1 and D0. Returns null for an unknown
// mnemonic, which callers must check where the text may vary. The lookup goes through the shared
// insModule, so it depends on the model that init() loads.
instructionBaseClass *element(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    insModule *ins = insModule::instance();
    instructionDefinition *d = ins->definitionByName(parts.value(0));
    return d ? ins->createElement(d, parts.mid(1)) : nullptr;
}

// Type code 0 is the horizontal line. It takes no operands, and cellText() shows it as "-".
instructionBaseClass *hline()
{
    return insModule::instance()->createElementByType(0, QStringList());
}

// Gives two lines per network, a contact and an output with the same number: networks(2) is LD X0,
// OUT Y0, LD X1, OUT Y1. Each such network takes one grid row, so the count is also the number of
// rows used.
QStringList networks(int count)
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QStringLiteral("LD X%1").arg(i) << QStringLiteral("OUT Y%1").arg(i);
    return l;
}

// Takes the list by value, so the caller's lines keep their tabs and can still serve as the
// original input.
QStringList blanked(QStringList lines)
{
    for (QString &l : lines)
        l.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return lines;
}

// Column of a row: its element mnemonic ("-" for a line), links and covered flag.
QString cellText(const CodeAreaModel &m, int r, int c)
{
    // The text is built in a fixed order of element, links and covered flag, so a cell holding
    // several of them has just one spelling, and an untouched cell gives an empty string.
    const codeAreaCell *cell = m.cellAt(r, c);
    QString t;
    if (const instructionBaseClass *e = cell->element())
        t = e->typeCode() == 0 ? QStringLiteral("-") : e->definition()->mnemonic();
    // Links are two bits: 1 joins the cell to the row above, 2 to the row below, 3 to both. A line
    // over three rows therefore reads ^2, ^3, ^1 from top to bottom.
    if (cell->links())
        t += QLatin1Char('^') + QString::number(cell->links());
    if (cell->isCovered())
        t += QLatin1Char('#');
    return t;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. The model is loaded before and unloaded after every test function and
// data row, so no case sees module state left by another.
class TestSfcCodeArea : public QObject
{
    Q_OBJECT
private slots:
    // A failed check here makes Qt Test skip the body of the test, so no test goes on to look up
    // mnemonics without a model.
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    // Lines to grid: the rows the grid shows, and the lines it gives back.
    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("rows");
        // One network needs a single row; the other nine are padding up to the minimum height of
        // ten.
        QTest::newRow("one network fills up to ten rows") << networks(1) << 10;
        QTest::newRow("three networks") << networks(3) << 10;
        // Fourteen one-row networks exceed the minimum, so the height follows the code instead.
        QTest::newRow("fourteen networks keep fourteen rows") << networks(14) << 14;
        QTest::newRow("tabs become blanks")
            << QStringList{"LD\tX0", "OR\tX1", "MOV\tK1\tD0", "AND\tM2", "OUT\tY0"} << 10;
        QTest::newRow("stack and a box")
            << QStringList{"LD X0", "MPS", "AND M1", "MOV K1 D0", "MPP", "AND M2", "OUT Y1"} << 10;
    }
    // Loads the lines into the grid, then converts the grid back into the same list. The model
    // keeps the address given to showCell() and writes through it, so the list has to stay alive
    // as long as the model uses it.
    void roundTrip()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, rows);
        CodeAreaModel m;
        // A separate copy is handed over because the conversion overwrites it, while the fetched
        // lines remain as the expected value.
        QStringList cell = lines;
        QStringList errors;
        QVERIFY2(m.showCell(1, 0, &cell, errors), qPrintable(errors.join('\n')));
        QCOMPARE(m.rowCount(), rows);
        QVERIFY(!m.loadFailed());
        // Marks the grid as edited, as a user's change would. A successful conversion has to clear
        // the mark again, which the last check of this test confirms.
        m.setUnconverted(true);
        QVERIFY2(m.convertToLines(errors), qPrintable(errors.join('\n')));
        QCOMPARE(cell, blanked(lines));
        QVERIFY(!cell.join(QString()).contains(QLatin1Char('\t')));
        QCOMPARE(m.rowCount(), rows);
        QVERIFY(!m.isUnconverted());
    }

    // An empty cell keeps the row count the grid had; every cell is emptied.
    void emptyCellKeepsRows()
    {
        CodeAreaModel m;
        // The big network comes first so that the empty cell has fourteen rows and real elements
        // to clear; on a fresh grid of ten empty rows the checks would prove nothing.
        QStringList big = networks(14), none;
        QStringList errors;
        QVERIFY(m.showCell(1, 0, &big, errors));
        QCOMPARE(m.rowCount(), 14);
        QVERIFY(m.showCell(3, 1, &none, errors));
        QCOMPARE(m.rowCount(), 14);
        for (int r = 0; r < m.rowCount(); ++r)
            for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                QCOMPARE(cellText(m, r, c), QString());
        // A grid of nothing converts, shortens to ten rows and leaves the lines alone.
        QVERIFY(m.showCell(1, 0, &none, errors));
        m.setUnconverted(true);
        // The pointer is fetched before converting, so the check below reads the list the model
        // was bound to at that time.
        QStringList *before = m.lines();
        QVERIFY(m.convertToLines(errors));
        QCOMPARE(m.rowCount(), 10);
        QVERIFY(before->isEmpty());
        QVERIFY(errors.isEmpty());
    }

    // Lines the converter refuses: errors, an emptied grid, and the lines are never
    // overwritten by a later conversion unless the grid was edited.
    void failedLoadKeepsLines()
    {
        CodeAreaModel m;
        QStringList first = networks(2);
        QStringList errors;
        // A good load goes first, so that the grid holds elements which the refused load must
        // remove.
        QVERIFY(m.showCell(1, 0, &first, errors));
        // Kept apart from the list given to the model, so that any write by the model shows up as
        // a difference.
        const QStringList bad{"LD X0", "OUT Y0", "OR M1"};
        QStringList cell = bad;
        QVERIFY(!m.showCell(1, 1, &cell, errors));
        QVERIFY(!errors.isEmpty());
        QVERIFY(m.loadFailed());
        // the previous cell's network is not shown as this one's
        QCOMPARE(cellText(m, 0, 0), QString());
        errors.clear();
        // With no edit since the failed load, the conversion reports success but writes nothing.
        // Writing the emptied grid back would wipe out the text the user still has to correct.
        QVERIFY(m.convertToLines(errors));
        QCOMPARE(cell, bad);
        QString checkError;
        // An emptied grid is reported as OnlyLines, the same answer as for a grid without code, so
        // this result alone does not show that the cell's text is empty.
        QCOMPARE(m.checkCells(checkError, {}, {}), int(CodeAreaModel::OnlyLines));
        QCOMPARE(cell, bad);

        // An edit after the failure is the user's new code and is converted.
        m.cellAt(0, 0)->setElement(element("LD X5"));
        m.cellAt(0, 1)->setElement(element("OUT Y5"));
        // The elements were put straight into the cells, so the edited mark is raised by hand. It
        // is what lets the conversion replace the refused text, and success also ends the failed
        // state.
        m.setUnconverted(true);
        QVERIFY2(m.convertToLines(errors), qPrintable(errors.join('\n')));
        QCOMPARE(cell, (QStringList{"LD X5", "OUT Y5"}));
        QVERIFY(!m.loadFailed());
    }

    // A grid the checks refuse gives its message and leaves lines and frame.
    void checks_data()
    {
        QTest::addColumn<QStringList>("cells"); // "row,col,text"
        // The result is 0 for a refused grid, 1 for a grid holding nothing but lines and 2 for one
        // with code that passes. Only 0 comes with a message.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("lines only") << QStringList{"0,0,-", "0,1,-"} << 1 << QString();
        // The same unknown block name is refused in the next case, where another element comes
        // before the call.
        QTest::newRow("first call is not checked")
            << QStringList{"0,0,FB_CALL Nope"} << 2 << QString();
        // Row and column in the message count from zero, matching the position given in the cell
        // spec.
        QTest::newRow("second call with a missing block")
            << QStringList{"0,0,LD X0", "2,0,FB_CALL Nope"} << 0
            << "Row [2] column [0] error: FB_CALL function block is missing.";
        QTest::newRow("known block")
            << QStringList{"0,0,LD X0", "2,0,FB_CALL Known"} << 2 << QString();
    }
    void checks()
    {
        QFETCH(QStringList, cells);
        QFETCH(int, result);
        QFETCH(QString, message);
        QStringList kept{"LD M0", "OUT Y0"};
        QStringList errors;
        CodeAreaModel m;
        QVERIFY(m.showCell(1, 0, &kept, errors));
        // Clearing the first row is enough, because the two lines loaded above form a single
        // one-row network. Without it their elements would mix with those of the case.
        codeAreaRow::resetCells(*m.rows().first());
        for (const QString &spec : cells) {
            const QStringList p = spec.split(QLatin1Char(','));
            // "-" is not a mnemonic that element() looks up, so the line is created by its type
            // code.
            instructionBaseClass *e = p.at(2) == "-" ? hline() : element(p.at(2));
            QVERIFY2(e, qPrintable(p.at(2)));
            m.cellAt(p.at(0).toInt(), p.at(1).toInt())->setElement(e);
        }
        QString error;
        QCOMPARE(m.checkCells(error, {"Known"}, {}), result);
        QCOMPARE(error, message);
        // a refused grid: the conversion gives the same message, lines and frame stay;
        // a grid edited down to lines only converts to no lines (there is no code left)
        m.setUnconverted(true);
        if (result == 0) {
            QVERIFY(!m.convertToLines(errors, {"Known"}, {}));
            // The list must hold exactly this one message, so a repeated or additional error fails
            // the test too.
            QCOMPARE(errors, QStringList{message});
            QCOMPARE(kept, (QStringList{"LD M0", "OUT Y0"}));
            QVERIFY(m.isUnconverted());
        } else if (result == 1) {
            QVERIFY(m.convertToLines(errors, {"Known"}, {}));
            QCOMPARE(kept, QStringList());
            QVERIFY(!m.isUnconverted());
        }
    }

    // Inserting rows continues vertical lines and keeps boxes their height.
    void insertRows()
    {
        CodeAreaModel m;
        // Column 3 holds a line from row 1 to row 3, with its middle cell linked both ways.
        m.cellAt(1, 3)->setLinks(2);
        m.cellAt(2, 3)->setLinks(3);
        m.cellAt(3, 3)->setLinks(1);
        m.cellAt(5, 4)->setElement(element("MOV K1 D0")); // one row; covered by hand below
        m.cellAt(6, 4)->setCovered(true);
        m.insertRows(2, 1);
        // The new row 2 lies between a cell linked down and one linked up, so it receives ^3 and
        // the line stays unbroken. The old rows 2 and 3 move to 3 and 4 with their links
        // unchanged.
        QCOMPARE(m.rowCount(), 11);
        QCOMPARE(cellText(m, 2, 3), QStringLiteral("^3"));
        QCOMPARE(cellText(m, 3, 3), QStringLiteral("^3"));
        QCOMPARE(cellText(m, 4, 3), QStringLiteral("^1"));
        // inside the box's span (rows 6-7 now): the new row is covered, the box keeps two
        m.insertRows(7, 1);
        // The first insertion moved the box to row 6 and its covered cell to row 7. Inserting at 7
        // makes the new cell the covered one and frees the old one, now in row 8; otherwise the
        // box would grow to three rows.
        QCOMPARE(cellText(m, 7, 4), QStringLiteral("#"));
        QCOMPARE(cellText(m, 8, 4), QString());
        // at the top nothing is continued
        m.insertRows(0, 2);
        QCOMPARE(m.rowCount(), 14);
        QCOMPARE(cellText(m, 0, 3), QString());
    }

    // Removing rows repairs links and deletes only the box that covers the row.
    void removeRows_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("column3"); // rows 0..3 of column 3 afterwards
        QTest::addColumn<QStringList>("column5");
        // column 3: a line from row 1 through 2 to 3; column 5: a box in row 1 covering 2
        QTest::newRow("through the line's middle")
            << 2 << QStringList{"", "^2", "^1", ""} << QStringList{"", "", "", ""};
        // Row 2 loses its lower neighbour, so its links drop from 3 to 1 and the line ends there.
        // The box in rows 1 and 2 is not touched by the removal.
        QTest::newRow("under the line's end cuts it above")
            << 3 << QStringList{"", "^2", "^1", ""} << QStringList{"", "MOV", "#", ""};
        // The old row 2 moves up to row 1 and loses its upward link, going from 3 to 2. The box
        // goes with its own row, so the cell it covered must be freed as well.
        QTest::newRow("the line's start and the box's own row")
            << 1 << QStringList{"", "^2", "^1", ""} << QStringList{"", "", "", ""};
    }
    void removeRows()
    {
        QFETCH(int, removed);
        QFETCH(QStringList, column3);
        QFETCH(QStringList, column5);
        CodeAreaModel m;
        m.cellAt(1, 3)->setLinks(2);
        m.cellAt(2, 3)->setLinks(3);
        m.cellAt(3, 3)->setLinks(1);
        m.cellAt(1, 5)->setElement(element("MOV K1 D0"));
        m.cellAt(2, 5)->setCovered(true);
        // A second box lies below every removed row. It must move up one row whole, from rows 4
        // and 5 to rows 3 and 4.
        m.cellAt(4, 7)->setElement(element("MOV K2 D2"));
        m.cellAt(5, 7)->setCovered(true);
        m.removeRow(removed);
        QCOMPARE(m.rowCount(), 9);
        QStringList c3, c5;
        for (int r = 0; r < 4; ++r)
            c3 << cellText(m, r, 3), c5 << cellText(m, r, 5);
        QCOMPARE(c3, column3);
        QCOMPARE(c5, column5);
        // the other box is untouched
        QCOMPARE(cellText(m, 3, 7), QStringLiteral("MOV"));
        QCOMPARE(cellText(m, 4, 7), QStringLiteral("#"));
    }

    // A box in a cell whose link repair skips the element step goes with its row and
    // leaves nothing covered.
    void removeBoxBesideLink()
    {
        CodeAreaModel m;
        // The cell is linked both ways, so removing row 2 must take away only the downward bit, 3
        // to 1. The removed cell holds a link and a box at once, and both have to be cleaned up.
        m.cellAt(1, 5)->setLinks(3);
        m.cellAt(2, 5)->setLinks(1);
        m.cellAt(2, 5)->setElement(element("MOV K1 D0"));
        m.cellAt(3, 5)->setCovered(true);
        m.removeRow(2);
        QCOMPARE(cellText(m, 1, 5), QStringLiteral("^1"));
        QCOMPARE(cellText(m, 2, 5), QString());
    }

    // The grid keeps at least one row: removing the last one empties its cells instead, and the
    // cursor stays on row 0.
    void removeOnlyRow()
    {
        CodeAreaModel m;
        m.removeRows(1, 9);
        QCOMPARE(m.rowCount(), 1);
        m.cellAt(0, 0)->setElement(element("LD X0"));
        m.removeRow(0);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(cellText(m, 0, 0), QString());
        m.removeRow(5); // beyond the grid: nothing
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.currentRow(), 0);
    }

    // Column insertion: refused when it would drop an element; shifts the joined rows.
    void insertColumns()
    {
        CodeAreaModel m;
        m.cellAt(6, 31)->setLinks(1); // links and covers do not count, elements do
        for (int r = 1; r <= 5; ++r)
            m.cellAt(r, 6)->setElement(element("AND M1"));
        m.cellAt(2, 5)->setLinks(2);
        m.cellAt(3, 5)->setLinks(3);
        m.cellAt(4, 5)->setLinks(1);
        // Row 3 is joined to rows 2 and 4 by the links in column 5, so all three shift together:
        // links from column 5 to 6, elements from 6 to 7. Rows 1 and 5 are not joined and stay as
        // they are.
        QVERIFY(m.insertColumnsAt(3, 5, 1));
        QStringList col6, col7;
        for (int r = 1; r <= 5; ++r)
            col6 << cellText(m, r, 6), col7 << cellText(m, r, 7);
        QCOMPARE(col6, (QStringList{"AND", "^2", "^3", "^1", "AND"}));
        QCOMPARE(col7, (QStringList{"", "AND", "AND", "AND", ""}));
        // A single line element in the last column is enough to refuse, even though row 8 is not
        // joined to row 1 where the insertion is asked for.
        m.cellAt(8, 31)->setElement(hline());
        QVERIFY(!m.insertColumnsAt(1, 3, 1));
        QCOMPARE(m.lastRefusal().title, QStringLiteral("Warning"));
        QCOMPARE(m.lastRefusal().text,
                 QStringLiteral(
                     "This request exceeds the maximum number of columns allowed in the network."));
        // A refusal must leave the grid as it was, so the element is still in column 6.
        QCOMPARE(cellText(m, 1, 6), QStringLiteral("AND"));
        // a link off the grid's top or bottom ends the search at the edge
        CodeAreaModel edge;
        // These links point out of the grid, up from row 0 and down from row 9. The search for
        // joined rows must stop there instead of reading a row that does not exist.
        edge.cellAt(0, 2)->setLinks(1);
        edge.cellAt(9, 2)->setLinks(2);
        edge.cellAt(0, 4)->setElement(element("AND M1"));
        edge.cellAt(9, 4)->setElement(element("AND M2"));
        QVERIFY(edge.insertColumnsAt(0, 0, 1));
        QVERIFY(edge.insertColumnsAt(9, 0, 1));
        QCOMPARE(cellText(edge, 0, 5), QStringLiteral("AND"));
        QCOMPARE(cellText(edge, 9, 5), QStringLiteral("AND"));
    }

    // Spans, covered flags and the cursor stepping onto a covering box.
    void coveredCells()
    {
        CodeAreaModel m;
        instructionBaseClass *box = element("MOV K1 D0");
        QVERIFY(box);
        // The steps below rely on the box reaching from row 3 into row 4, so its height is checked
        // first.
        QVERIFY(box->boxLineCount() > 4);
        m.cellAt(3, 4)->setElement(box);
        // Derives the covered flags from the boxes in the grid; the cursor moves below depend on
        // them.
        m.updateCovered();
        QCOMPARE(cellText(m, 4, 4), QStringLiteral("#"));
        // One step left from here lands on the covered cell in row 4, so the cursor is moved up to
        // row 3, where the box itself is.
        m.setCurrentCell(4, 5);
        m.cursorLeft();
        QCOMPARE(m.currentRow(), 3);
        QCOMPARE(m.currentColumn(), 4);
        m.setCurrentCell(2, 4);
        m.cursorDown();
        QCOMPARE(m.currentRow(), 3);
        m.cursorDown();
        QCOMPARE(m.currentRow(), 5); // over the covered cell
        m.cursorUp();
        QCOMPARE(m.currentRow(), 3);
        // a box in the last row covers nothing beyond the grid
        m.cellAt(9, 7)->setElement(element("MOV K2 D2"));
        m.updateCovered();
        QCOMPARE(m.rowCount(), 10);
        m.setCurrentCell(3, 4);
        // Deleting the box must also free the cell it covered and mark the grid as edited.
        m.deleteAtCursor();
        QCOMPARE(cellText(m, 3, 4), QString());
        QCOMPARE(cellText(m, 4, 4), QString());
        QVERIFY(m.isUnconverted());
    }

    void removeVerticalLinkBelow()
    {
        CodeAreaModel m;
        m.cellAt(2, 3)->setLinks(2);
        m.cellAt(3, 3)->setLinks(3);
        m.cellAt(4, 3)->setLinks(1);
        m.setCurrentCell(2, 3);
        // Cuts the line between rows 2 and 3: the upper cell loses its downward bit, 2 to 0, and
        // the lower one its upward bit, 3 to 2. Both sides must change, or one cell would point at
        // a neighbour that no longer links back.
        m.removeVerticalLinkBelow(2, 3);
        QCOMPARE(cellText(m, 2, 3), QString());
        QCOMPARE(cellText(m, 3, 3), QStringLiteral("^2"));
        QCOMPARE(m.currentRow(), 3);     // the line goes on below: the cursor follows it
        m.removeVerticalLinkBelow(9, 3); // the last row: nothing
        QCOMPARE(m.currentRow(), 3);
    }

    // Placement rules; column 0 is never looked at.
    void insertPosition_data()
    {
        QTest::addColumn<QStringList>("row"); // "col,text"
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("instruction"); // empty: no definition
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no definition, column 1") << QStringList{"0,OUT Y0"} << 1 << ""
                                                 << "";
        // The rule about earlier outputs applies even without a definition, and the output need
        // not be in the adjacent column.
        QTest::newRow("no definition after an out")
            << QStringList{"2,OUT Y0"} << 4 << ""
            << "instruction can not be insterted after out/application instruction";
        QTest::newRow("an out in column 0 is not looked at") << QStringList{"0,OUT Y0"} << 4 << ""
                                                             << "";
        QTest::newRow("contact after a contact") << QStringList{"1,LD X0"} << 2 << "AND M0"
                                                 << "";
        QTest::newRow("out before a contact")
            << QStringList{"3,AND X0"} << 2 << "OUT Y0"
            << "out/application instruction can not be insterted before other instruction";
    }
    // An empty refusal text stands for an allowed position, so each case checks the return value
    // and the stored message together. A fresh model per case keeps an earlier refusal from
    // showing.
    void insertPosition()
    {
        QFETCH(QStringList, row);
        QFETCH(int, column);
        QFETCH(QString, instruction);
        QFETCH(QString, refusal);
        CodeAreaModel m;
        for (const QString &spec : row) {
            const int comma = spec.indexOf(QLatin1Char(','));
            m.cellAt(0, spec.left(comma).toInt())->setElement(element(spec.mid(comma + 1)));
        }
        // Only the mnemonic is needed for the lookup, and an empty text passes null to the check.
        const instructionDefinition *d =
            instruction.isEmpty()
                ? nullptr
                : insModule::instance()->definitionByName(instruction.section(' ', 0, 0));
        QCOMPARE(m.checkInsertPosition(0, column, d), refusal.isEmpty());
        QCOMPARE(m.lastRefusal().text, refusal);
    }

    void snapshots()
    {
        CodeAreaModel m;
        m.cellAt(2, 4)->setElement(element("MOV K1 D0"));
        m.cellAt(2, 4)->setLinks(2);
        SFCCodeCellSnapshots row, grid, beyond;
        m.snapshotRow(2, row);
        QCOMPARE(row.size(), 32);
        const SFCCodeCellSnapshot &s = row.at(4);
        QVERIFY(s.hasElement);
        QCOMPARE(s.row, 2);
        QCOMPARE(s.column, 4);
        QCOMPARE(s.links, 2);
        QCOMPARE(s.rowCount, 10);
        QCOMPARE(s.operands, (QStringList{"K1", "D0"}));
        // A cell without an element is recorded with type code -1, which keeps it apart from a
        // line, whose code is 0.
        QCOMPARE(row.at(0).typeCode, -1);
        m.snapshotGrid(grid);
        // Ten rows of 32 columns. Records are stored row by row, so the cell at row 2, column 4 is
        // at index 2 * 32 + 4 = 68.
        QCOMPARE(grid.size(), 320);
        QCOMPARE(grid.at(2 * 32 + 4), s);
        m.snapshotRow(10, beyond);
        QVERIFY(beyond.isEmpty());
        // Row 10 is one past the grid. The record made for it takes its column from the cursor, 7,
        // and not from the 0 passed in, and it has type code 0 but no element.
        m.setCurrentCell(10, 7);
        m.appendCellSnapshot(10, 0, beyond);
        QCOMPARE(beyond.size(), 1);
        QCOMPARE(beyond.first().row, 10);
        QCOMPARE(beyond.first().column, 7);
        QCOMPARE(beyond.first().typeCode, 0);
        QVERIFY(!beyond.first().hasElement);
        // records without an element ignore element fields; with one, operands count
        SFCCodeCellSnapshot a = row.at(0), b = row.at(0);
        b.operands << "X";
        QCOMPARE(a, b);
        SFCCodeCellSnapshot c = s;
        c.operands[0] = "K2";
        QVERIFY(c != s);
    }

    // The copy's byte stream, written field by field here.
    void clipboardBytes()
    {
        SFCCodeCellSnapshot empty;
        empty.row = 4;
        empty.column = 2;
        empty.height = 1;
        empty.width = 1;
        empty.rowCount = 10;
        SFCCodeCellSnapshot box = empty;
        box.column = 3;
        box.covered = true;
        box.links = 2;
        box.hasElement = true;
        box.boxLineCount = 5;
        box.typeCode = 300;
        box.operands = QStringList{"K1", "D0", "D2"};
        box.note = "not carried";
        const QByteArray bytes = codeAreaClipboard::encode({empty, box});

        QByteArray expected;
        QDataStream out(&expected, QIODevice::WriteOnly);
        // The stream opens with the format version and the number of records.
        out << qint32(1) << qint32(2);
        out << QString("false") << qint32(1) << qint32(4) << qint32(2) << qint32(1) << qint32(1)
            << qint32(0) << QString("Mfalse") << qint32(10);
        // A record with an element goes on after the row count with box line count, type code,
        // operand count and operands; one without stops at the row count. The leading "true" or
        // "false" tells a reader which form follows, and the covered flag carries an M prefix.
        out << QString("true") << qint32(1) << qint32(4) << qint32(3) << qint32(1) << qint32(1)
            << qint32(2) << QString("Mtrue") << qint32(10) << qint32(5) << qint32(300) << qint32(3)
            << QString("K1") << QString("D0") << QString("D2");
        out << QString("Single") << qint32(0);
        QCOMPARE(bytes, expected);

        SFCCodeCellSnapshots back;
        QVERIFY(codeAreaClipboard::decode(bytes, back));
        // The note is not written to the stream, so it is cleared before the decoded records are
        // compared.
        box.note.clear();
        QCOMPARE(back, (SFCCodeCellSnapshots{empty, box}));
    }

    // Pasted records move with the cursor and keep their layout, or none is placed.
    void relocate_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QList<int>>("targets"); // row, column of each record
        // records copied at rows 4-5, columns 2-3
        QTest::newRow("to the origin") << 0 << 0 << true << QList<int>{0, 0, 1, 1, 0, 1};
        // The records span two rows and two columns, so column 30 is the last that fits: the
        // offset of +3 rows and +28 columns takes (5, 3) to (8, 31).
        QTest::newRow("to the last columns") << 7 << 30 << true << QList<int>{7, 30, 8, 31, 7, 31};
        // Only the records from column 3 would land on column 32, yet none is moved, so the list
        // keeps its old positions.
        QTest::newRow("past the last column") << 0 << 31 << false << QList<int>{4, 2, 5, 3, 4, 3};
        QTest::newRow("beyond the row limit")
            << codeAreaClipboard::kMaxRow << 0 << false << QList<int>{4, 2, 5, 3, 4, 3};
    }
    void relocate()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, placed);
        QFETCH(QList<int>, targets);
        SFCCodeCellSnapshots records;
        // QPoint holds x as the column and y as the row, so QPoint(2, 4) means row 4, column 2.
        // The rows are out of order here, and the result must keep the order of the list.
        for (QPoint p : {QPoint(2, 4), QPoint(3, 5), QPoint(3, 4)}) {
            SFCCodeCellSnapshot r;
            r.row = p.y();
            r.column = p.x();
            records << r;
        }
        QCOMPARE(codeAreaClipboard::relocate(records, row, column), placed);
        QList<int> got;
        for (const SFCCodeCellSnapshot &r : records)
            got << r.row << r.column;
        QCOMPARE(got, targets);
        SFCCodeCellSnapshots none;
        // With no records there is nothing to place, which counts as a refusal.
        QVERIFY(!codeAreaClipboard::relocate(none, 0, 0));
    }

    // Payloads a paste must refuse whole.
    void clipboardRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        SFCCodeCellSnapshot r;
        r.row = 1;
        r.column = 1;
        r.height = 1;
        r.width = 1;
        r.rowCount = 10;
        r.hasElement = true;
        r.boxLineCount = 1;
        r.typeCode = 5;
        r.operands = QStringList{"X0"};
        const QByteArray good = codeAreaClipboard::encode({r});
        QTest::newRow("empty") << QByteArray();
        // The cuts fall inside the version, right after it, right after the count, further into
        // the data and within the closing fields, so an early end has to be noticed at each stage
        // of reading.
        for (int cut : {1, 4, 8, 20, good.size() - 4, good.size() - 1})
            QTest::newRow(qPrintable(QStringLiteral("cut to %1").arg(cut))) << good.left(cut);
        QTest::newRow("trailing bytes") << good + QByteArray(1, 'x');
        QTest::newRow("foreign text") << QByteArray("LD X0\nOUT Y0\n");

        auto forged = [](auto write) {
            QByteArray b;
            QDataStream out(&b, QIODevice::WriteOnly);
            write(out);
            return b;
        };
        QTest::newRow("version 2") << forged(
            [](QDataStream &o) { o << qint32(2) << qint32(0) << QString("Single") << qint32(0); });
        QTest::newRow("no records") << forged(
            [](QDataStream &o) { o << qint32(1) << qint32(0) << QString("Single") << qint32(0); });
        // The count promises over two billion records while the stream holds one short string. It
        // has to be refused on what the bytes can hold, without making room for that many.
        QTest::newRow("huge count") << forged(
            [](QDataStream &o) { o << qint32(1) << qint32(0x7fffffff) << QString("false"); });
        QTest::newRow("negative count")
            << forged([](QDataStream &o) { o << qint32(1) << qint32(-3); });
        // Builds a stream of one record with an element in which column, links, operand count and
        // covered flag can be set. Each case passes one bad value and keeps the others valid, so
        // the refusal can be traced to that field.
        auto record = [](int column, int links, int operands, const QString &flag) {
            QByteArray b;
            QDataStream o(&b, QIODevice::WriteOnly);
            o << qint32(1) << qint32(1) << QString("true") << qint32(1) << qint32(0)
              << qint32(column) << qint32(1) << qint32(1) << qint32(links) << flag << qint32(10)
              << qint32(1) << qint32(5) << qint32(operands);
            // At most three strings are written whatever count was declared, so a count of 5 runs
            // on into the closing fields and 3000 needs no large stream.
            for (int k = 0; k < operands && k < 3; ++k)
                o << QString("X0");
            o << QString("Single") << qint32(0);
            return b;
        };
        QTest::newRow("column 32") << record(32, 0, 1, "Mfalse");
        QTest::newRow("links 4") << record(1, 4, 1, "Mfalse");
        QTest::newRow("covered flag garbled") << record(1, 0, 1, "Maybe");
        QTest::newRow("operand count above the limit") << record(1, 0, 3000, "Mfalse");
        QTest::newRow("operand count beyond its strings") << record(1, 0, 5, "Mfalse");
        QTest::newRow("giant operand") << forged([](QDataStream &o) {
            o << qint32(1) << qint32(1) << QString("true") << qint32(1) << qint32(0) << qint32(0)
              << qint32(1) << qint32(1) << qint32(0) << QString("Mfalse") << qint32(10) << qint32(1)
              << qint32(5) << qint32(1) << QString(1000, 'D') << QString("Single") << qint32(0);
        });
        // The record itself is well formed; only the closing word differs from "Single".
        QTest::newRow("missing marker") << forged([](QDataStream &o) {
            o << qint32(1) << qint32(1) << QString("false") << qint32(1) << qint32(0) << qint32(0)
              << qint32(1) << qint32(1) << qint32(0) << QString("Mfalse") << qint32(10)
              << QString("Double") << qint32(0);
        });
    }
    void clipboardRefused()
    {
        QFETCH(QByteArray, bytes);
        // Starts with one record in the list, so the last check proves that a refused payload
        // empties it and that neither old nor half-read records remain to be pasted.
        SFCCodeCellSnapshots records{SFCCodeCellSnapshot()};
        QVERIFY(!codeAreaClipboard::decode(bytes, records));
        QVERIFY(records.isEmpty());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output has to be included here, after the
// class definition.
TV_TEST_CLASS(TestSfcCodeArea)
#include "tst_sfccodearea.moc"
