// The ladder grid: new programs, span layout, cell insertion, lines, networks,
// snapshots, vertical blocks, visibility, step addresses and the window of rows.
#include "instructiondefinition.h"
#include "laddertestutil.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QSignalSpy>
#include <QTest>

using laddertest::make;

// Checks ladderData and its rows and cells through Qt Test slots that build small grids, change
// them and compare rows, cells and return values with worked-out numbers. Each slot makes its own
// grid and relies only on the instruction model that init loads, so no grid state passes from one
// test to the next. Most grids start with reset, which lays out networks of three rows: a header,
// then the upper and lower row of one line. Row numbers in the tests follow from that layout and
// shift by two with each inserted line.
class TestLadderGrid : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before every test function and every data row, and a failed check here
    // skips that test. The element widths and step counts used below come from the loaded model.
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ30"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    void resetMonitorValuesPreparesEveryElement()
    {
        ladderData grid;
        grid.reset();
        grid.setElementAt(1, 1, make(1, {"X0"}));
        grid.setElementAt(1, 2, make(20, {"T0", "K10"}));
        grid.resetMonitorValues();
        // One shown value per monitored operand, empty until the first refresh.
        QStringList contact, coil;
        grid.rowAt(1)->cellAt(1)->element()->getMonitorValues(contact);
        grid.rowAt(1)->cellAt(2)->element()->getMonitorValues(coil);
        // X0 is the contact's one operand, so the list holds one empty string rather than being
        // empty; T0 and K10 give the coil two entries.
        QCOMPARE(contact, QStringList{QString()});
        QCOMPARE(coil.size(), 2);
    }

    void newProgramHas15Networks()
    {
        ladderData grid;
        grid.reset();
        QCOMPARE(grid.rowCount(), 45);
        QCOMPARE(grid.networkCount(), 15);
        QCOMPARE(grid.networkCounter(), 15);
        for (int n = 1; n <= 15; ++n) {
            const int h = grid.headerRowOf(n);
            // Three rows per network put header n at (n - 1) * 3: network 1 at row 0, network 15
            // at row 42, with 44 as the last row.
            QCOMPARE(h, (n - 1) * 3);
            QCOMPARE(grid.rowAt(h)->kind(), int(ladderRow::Header));
            QCOMPARE(grid.rowAt(h + 1)->networkNumber(), n);
            QCOMPARE(grid.rowAt(h + 2)->networkNumber(), n);
            QCOMPARE(grid.networkRowCount(n), 3);
        }
        // On a header row the cell in column 2 spans ten columns and one row; cells of a line's
        // upper row are two rows high.
        QCOMPARE(grid.cellAt(0, 2)->width(), 10);
        QCOMPARE(grid.cellAt(0, 2)->height(), 1);
        QCOMPARE(grid.cellAt(1, 2)->height(), 2);
        // Columns run from 0 to 31 and rows from 0 to 44, so 32 and 45 are the first values past
        // the end. Lookups outside the grid give null, and an unknown network number gives -1.
        QVERIFY(!grid.cellAt(0, 32));
        QVERIFY(!grid.cellAt(0, -1));
        QVERIFY(!grid.cellAt(45, 0));
        QVERIFY(!grid.rowAt(-1));
        QCOMPARE(grid.headerRowOf(16), -1);
    }

    void loadRowsLaysOutSpans()
    {
        ladderData grid;
        grid.reset();
        grid.setElementAt(1, 1, make(20, {"T0", "K10"})); // two cells wide on RZ30
        QList<ladderRow *> rows;
        for (const ladderRow *r : grid.rows()) {
            auto *copy = new ladderRow(r->kind());
            // Only kind and network number are copied. Widths and cover marks are left out, so
            // what is checked further down has to come from loadRows itself.
            copy->setNetworkNumber(r->networkNumber());
            rows << copy;
        }
        rows.at(1)->cellAt(1)->setElement(make(20, {"T0", "K10"}));
        ladderData loaded;
        loaded.loadRows(rows, 15);
        // The header cell in column 2 is ten wide: it covers columns 3 to 11, and 2 + 10 = 12 is
        // the first free one.
        for (int h = 0; h < 45; h += 3) {
            for (int c = 3; c <= 11; ++c)
                QVERIFY(loaded.cellAt(h, c)->isCovered());
            QVERIFY(!loaded.cellAt(h, 12)->isCovered());
            QVERIFY(loaded.rowAt(h + 2)->isContinuation());
            QVERIFY(!loaded.rowAt(h + 1)->isContinuation());
            // Upper cells are two rows high, so the whole lower row, all 32 cells, lies under
            // them.
            for (int c = 0; c < 32; ++c)
                QVERIFY(loaded.cellAt(h + 2, c)->isCovered());
        }
        // The element in column 1 is two wide, so column 2 is covered and column 3 is free again.
        QCOMPARE(loaded.cellAt(1, 1)->width(), 2);
        QVERIFY(loaded.cellAt(1, 2)->isCovered());
        QVERIFY(!loaded.cellAt(1, 3)->isCovered());
    }

    // A line with elements keeps, once laid out, only the cells that differ from a fresh
    // row; it reads, changes and gives back its elements as a row of 32 cells does.
    void packedRowsKeepEveryCell()
    {
        ladderData grid;
        grid.reset();
        grid.setElementAt(1, 1, make(1, {"X0"}));
        grid.setElementAt(1, 4, make(20, {"T0", "K10"})); // two cells wide
        grid.cellAt(1, 7)->setLinks(ladderCell::LinkDown);
        grid.setElementAt(1, 31, make(2, {"Y0"}));
        grid.cellAt(3, 7)->setLinks(ladderCell::LinkUp);
        grid.setElementAt(3, 1, make(1, {"X1"}));
        QList<ladderRow *> rows;
        for (const ladderRow *r : grid.rows()) {
            auto *copy = new ladderRow(r->kind());
            copy->setNetworkNumber(r->networkNumber());
            // Elements are built anew with make, so the two grids never hold the same object.
            // Links are copied too, but cover marks are not: loadRows has to work those out.
            for (int c = 0; c < ladderRow::kColumns; ++c) {
                if (const instructionBaseClass *e = r->cell(c)->element())
                    copy->cellAt(c)->setElement(make(e->typeCode(), e->operands()));
                copy->cellAt(c)->setLinks(r->cell(c)->links());
            }
            rows << copy;
        }
        ladderData packed;
        packed.loadRows(rows, 15);
        // This text is the baseline: each later change that is undone must bring the dump back to
        // exactly this.
        const QStringList laidOut = laddertest::dump(packed);
        ladderRow *line = packed.rowAt(1);
        // A row is in one of three states here: packed when it has content of its own, shared when
        // it holds nothing beyond a fresh row, and neither while it is unpacked for changes.
        QVERIFY(line->isPacked());
        QVERIFY(packed.rowAt(3)->isPacked());
        QVERIFY(packed.rowAt(2)->isShared()); // the lower row holds nothing
        QVERIFY(packed.rowAt(0)->isShared());
        // Reading through cell() leaves the row packed, whereas cellAt() below unpacks it. Cells
        // that were not kept, such as column 30, still answer with the values of a fresh row.
        QVERIFY(line->cell(5)->isCovered());
        QCOMPARE(line->cell(4)->width(), 2);
        QCOMPARE(line->cell(7)->links(), int(ladderCell::LinkDown));
        QCOMPARE(line->cell(31)->element()->operands(), QStringList{"Y0"});
        QCOMPARE(line->cell(30)->element(), nullptr);
        QCOMPARE(line->cell(30)->height(), 2);
        QCOMPARE(packed.totalSteps(), grid.totalSteps());

        // Cover marks change in place; a cell asked for to change unpacks the row with the
        // same elements, and laying it out again packs it.
        line->setCoveredRange(10, 12, true);
        QVERIFY(line->isPacked());
        QVERIFY(line->cell(11)->isCovered());
        line->setCoveredRange(10, 12, false);
        QCOMPARE(laddertest::dump(packed), laidOut);
        // The pointer is kept to show that unpacking and packing move the element object itself
        // and do not clone it; a clone would pass the dump comparison but fail this one.
        instructionBaseClass *coil = line->cell(31)->element();
        line->cellAt(20)->setElement(make(1, {"M5"}));
        QVERIFY(!line->isPacked() && !line->isShared());
        QCOMPARE(line->cell(31)->element(), coil);
        line->cellAt(20)->clearElement();
        QCOMPARE(laddertest::dump(packed), laidOut);
        // share() packs the row again here instead of making it shared, because it still holds
        // elements.
        line->share();
        QVERIFY(line->isPacked());
        QCOMPARE(line->cell(31)->element(), coil);

        // Inserting and removing a cell work on the unpacked row.
        packed.insertCellInRows(1, 1, 2);
        // The arguments are first row, last row and column. A cell inserted at column 2 moves the
        // timer from column 4 to 5 and pushes column 31 off the end.
        QCOMPARE(line->cell(32 - 1)->element(), nullptr); // the coil fell off the row
        QCOMPARE(line->cell(5)->element()->operands(), (QStringList{"T0", "K10"}));
        packed.removeCellInRows(1, 1, 2);
        // Removing the cell brings the timer back to column 4, but the coil that fell off does not
        // return.
        QCOMPARE(line->cell(4)->element()->operands(), (QStringList{"T0", "K10"}));

        // Moving and dropping a packed row's content.
        ladderRow *other = packed.rowAt(3);
        ladderRow moved(ladderRow::Grid);
        instructionBaseClass *x1 = other->cell(1)->element();
        // Taking content moves the same element object and the links into the new row and leaves
        // the source as a shared row without elements.
        moved.takeContentFrom(*other);
        QVERIFY(moved.isPacked());
        QCOMPARE(moved.cell(1)->element(), x1);
        QCOMPARE(moved.cell(7)->links(), int(ladderCell::LinkUp));
        QVERIFY(other->isShared());
        QCOMPARE(other->cell(1)->element(), nullptr);
        // Dropping the content clears links as well as elements, so the row can go back to being
        // shared.
        moved.dropContent();
        QVERIFY(moved.isShared());
        QCOMPARE(moved.cell(1)->element(), nullptr);
        QCOMPARE(moved.cell(7)->links(), 0);

        // A copy of the grid holds its own elements.
        ladderData copy;
        copy.copyFrom(packed);
        QCOMPARE(laddertest::dump(copy), laddertest::dump(packed));
        QVERIFY(copy.rowAt(1)->isPacked());
        // Equal dumps alone would not reveal two grids pointing at one element, hence the
        // comparison of pointers.
        QVERIFY(copy.rowAt(1)->cell(4)->element() != line->cell(4)->element());
    }

    void cellOperations()
    {
        ladderCell cell(2, 1);
        cell.setLinks(3);
        // A mask of both bits removes nothing: links stay 3. Only single bits are taken off, as in
        // 3 without 1 = 2; adding 1 gives 3 again, and without 2 leaves 1.
        cell.removeLink(3);
        QCOMPARE(cell.links(), 3);
        cell.removeLink(1);
        QCOMPARE(cell.links(), 2);
        cell.addLinks(1);
        cell.removeLink(2);
        QCOMPARE(cell.links(), 1);
        cell.setElement(make(1, {"X0"}));
        QCOMPARE(cell.symbolText(), insModule::instance()->definitionByType(1)->symbolText());
        QStringList ops;
        cell.elementOperands(ops);
        QCOMPARE(ops, QStringList{"X0"});
        // A covered cell cannot hold an element: setting the mark drops the one it had, and taking
        // the mark off does not bring it back.
        cell.setCovered(true);
        QVERIFY(!cell.element());
        QCOMPARE(cell.symbolText(), QString());
        cell.setCovered(false);
        instructionBaseClass *kept = make(1, {"X1"});
        // adoptElement stores the very object passed in, so the cell then returns the same
        // pointer.
        cell.adoptElement(kept);
        QCOMPARE(cell.element(), kept);
        cell.clearElement();
        QVERIFY(!cell.element());
        QCOMPARE(cell.width(), 1);
    }

    // An inserted cell gets a bridging element of type 0 only when the connection would otherwise
    // break: something on the left, be it an element or a covered cell, and an element or links on
    // the right. One empty side means no bridge.
    void insertCell_data()
    {
        QTest::addColumn<QString>("left");  // "e" element, "c" covered, "" empty
        QTest::addColumn<QString>("right"); // "e" element, "l" links only, "" empty
        QTest::addColumn<bool>("bridged");
        QTest::newRow("element|element") << "e"
                                         << "e" << true;
        QTest::newRow("element|link") << "e"
                                      << "l" << true;
        QTest::newRow("covered|element") << "c"
                                         << "e" << true;
        QTest::newRow("empty|element") << ""
                                       << "e" << false;
        QTest::newRow("element|empty") << "e"
                                       << "" << false;
    }
    void insertCell()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, bridged);
        ladderRow row(ladderRow::Grid);
        if (left == "e")
            row.cellAt(4)->setElement(make(1, {"X0"}));
        else if (left == "c")
            row.cellAt(4)->setCovered(true);
        if (right == "e")
            row.cellAt(5)->setElement(make(20, {"Y0"}));
        else if (right == "l")
            row.cellAt(5)->setLinks(2);
        row.cellAt(31)->setElement(make(20, {"Y1"}));
        // The cell from column 5 moves to 6 and the new one takes column 5.
        row.insertCell(5);
        QCOMPARE(row.cellAt(5)->element() != nullptr, bridged);
        if (bridged)
            QCOMPARE(row.cellAt(5)->element()->typeCode(), 0);
        // With links only on the right, the moved cell has no element even though the new cell was
        // bridged.
        QCOMPARE(row.cellAt(6)->element() != nullptr, right == "e");
        QVERIFY(!row.cellAt(31)->element()); // the element in column 31 went with the cell
        QVERIFY(!row.cellAt(32));
        // Removal pulls column 6 back to 5, so the right-hand case is restored, while column 31 is
        // filled with an empty cell.
        row.removeCell(5);
        QCOMPARE(row.cellAt(5)->element() != nullptr, right == "e");
        QVERIFY(!row.cellAt(31)->element());
    }

    void insertCellInsideWideElementAndAtTheRail()
    {
        ladderRow row(ladderRow::Grid);
        row.cellAt(3)->setElement(make(20, {"T0", "K10"}));
        // The cover mark is set by hand because this row stands alone and is not laid out by a
        // grid.
        row.cellAt(4)->setCovered(true);
        row.cellAt(5)->setElement(make(1, {"X0"}));
        // Column 4 is the second half of the wide element, which must stay whole: it keeps
        // covering 4, the extra cell ends up free in column 5, and X0 moves from 5 to 6.
        row.insertCell(4);
        QVERIFY(row.cellAt(4)->isCovered());
        QVERIFY(!row.cellAt(5)->isCovered());
        QCOMPARE(row.cellAt(5)->element()->typeCode(), 0); // uncovered and bridged
        QCOMPARE(row.cellAt(6)->element()->typeCode(), 1);
        // At the rail the cell that moved to column 1 is the empty rail cell: no bridge.
        ladderRow rail(ladderRow::Grid);
        rail.cellAt(1)->setElement(make(1, {"X0"}));
        rail.insertCell(0);
        QVERIFY(!rail.cellAt(0)->element());
        QCOMPARE(rail.cellAt(2)->element()->typeCode(), 1);
    }

    void canInsertColumnLooksAtColumn31()
    {
        ladderData grid;
        grid.reset();
        QVERIFY(grid.canInsertColumn(1));
        grid.insertLineAfter(2);
        // After the inserted line, row 3 is the second line of network 1. Its element in column 31
        // would fall off, so asking for row 1 is refused too: all lines of a network shift
        // together.
        grid.setElementAt(3, 31, make(20, {"Y0"}));
        QVERIFY(!grid.canInsertColumn(1));
        // Network 2 now has its header at row 5, so row 7 belongs to it and is unaffected by the
        // full line in network 1.
        QVERIFY(grid.canInsertColumn(4 + 3)); // another network
        grid.setElementAt(1, 5, make(1, {"X0"}));
        // insertColumn goes ahead although canInsertColumn(1) was false just before, so the
        // question has to be asked by the caller. X0 moves from column 5 to 6.
        grid.insertColumn(1, 2);
        QCOMPARE(grid.cellAt(1, 6)->element()->typeCode(), 1);
        grid.removeColumn(1, 2);
        QCOMPARE(grid.cellAt(1, 5)->element()->typeCode(), 1);
    }

    void linesAndNetworks()
    {
        ladderData grid;
        grid.reset();
        grid.insertLineAt(3 + 1); // a line in network 2
        QCOMPARE(grid.rowAt(4)->networkNumber(), 2);
        // A line is two rows, so the network grows from 3 to 5; deleting by its upper row takes
        // both away.
        QCOMPARE(grid.networkRowCount(2), 5);
        grid.deleteLineAt(4);
        QCOMPARE(grid.networkRowCount(2), 3);
        grid.insertLineAfter(0);
        QCOMPARE(grid.rowAt(1)->networkNumber(), 1);
        QCOMPARE(grid.networkRowCount(1), 5);

        // Number 16 is one past the last network, which appends. The return value is the new
        // header row: 47 rows before, 50 after, so 47.
        const int appended = grid.insertNetwork(16);
        QCOMPARE(appended, grid.rowCount() - 3);
        QCOMPARE(grid.networkCount(), 16);
        QCOMPARE(grid.insertNetwork(1), 0);
        QCOMPARE(grid.networkCounter(), 17);
        QCOMPARE(grid.rowAt(3)->networkNumber(), 2); // old network 1 moved to 2
        QCOMPARE(grid.networkRowCount(2), 5);
        // Every number from 1 to 17 must have a header, which shows that renumbering leaves no
        // gap.
        for (int n = 1; n <= 17; ++n)
            QVERIFY(grid.headerRowOf(n) >= 0);

        const int last = grid.headerRowOf(17);
        const int before = grid.headerRowOf(16);
        // Deleting the last network returns the header of the one before it; otherwise the result
        // is the header of the network that moved into the freed place.
        QCOMPARE(grid.deleteNetwork(17), before);
        QVERIFY(last > before);
        QCOMPARE(grid.deleteNetwork(1), 0);
        QCOMPARE(grid.networkRowCount(1), 5);
        // Fifteen networks are left at this point; taking out 2, 3 and 4 leaves twelve, and the
        // former network 5 becomes 2.
        const int shown = grid.deleteNetworks(2, 4);
        QCOMPARE(shown, grid.headerRowOf(2));
        QCOMPARE(grid.networkCount(), 12);
        QCOMPARE(grid.networkCounter(), 12);
        QCOMPARE(grid.rowAt(grid.headerRowOf(2))->networkNumber(), 2);
        QCOMPARE(grid.deleteNetwork(99), -1);
        const int inserted = grid.insertNetworkOfRows(3, 5);
        QCOMPARE(inserted, grid.headerRowOf(3));
        QCOMPARE(grid.networkRowCount(3), 5);
        // The insertion above made thirteen networks, so this range is the whole grid. With no
        // network left to show, the result is -1.
        QCOMPARE(grid.deleteNetworks(1, 13), -1); // everything: the list is empty
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.deleteNetworks(1, 1), -1);
    }

    void snapshotsOfNetworks()
    {
        ladderData grid;
        grid.reset();
        grid.rowAt(3)->setNote("second");
        // Network 2 has its header at row 3, so the new line takes rows 6 and 7 and the network
        // has five rows.
        grid.insertLineAfter(5);
        grid.setElementAt(4, 1, make(1, {"X0"}));
        grid.cellAt(4, 3)->setLinks(2);
        grid.cellAt(6, 3)->setLinks(1);
        grid.setElementAt(6, 2, make(20, {"Y0"}));
        QList<ladderNetworkSnapshot> shots;
        grid.snapshotNetworks(2, 3, shots);
        QCOMPARE(shots.size(), 2);
        QCOMPARE(shots.at(0).rowCount, 5);
        QCOMPARE(shots.at(0).headerRow, 3);
        QCOMPARE(shots.at(0).note, QString("second"));
        // Only cells with an element or links are recorded, ordered by row and then column: (4,1),
        // (4,3), (6,2), (6,3). Their rows are grid rows, not counted from the header.
        QCOMPARE(shots.at(0).cells.size(), 4);
        QCOMPARE(shots.at(0).cells.at(0).typeCode, 1);
        QCOMPARE(shots.at(0).cells.at(0).operands, QStringList{"X0"});
        // Type code -1 marks a cell that carries links but no element; 0 would not do, since it is
        // the type of the bridging element.
        QCOMPARE(shots.at(0).cells.at(1).typeCode, -1);
        QCOMPARE(shots.at(0).cells.at(1).links, 2);
        QCOMPARE(shots.at(0).cells.at(2).row, 6);
        QCOMPARE(shots.at(0).cells.at(2).column, 2);
        QCOMPARE(shots.at(1).rowCount, 3);
        QVERIFY(shots.at(1).cells.isEmpty());
    }

    // Two grids hold the same program only when every element, operand and link of the
    // rows that carry them match, in every line of a network: a rebuild that differs in
    // any of them is a step of its own that Undo takes back.
    void sameAsTellsEveryDifference_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("same");
        QTest::newRow("none") << QString() << true;
        QTest::newRow("an operand") << "operand" << false;
        QTest::newRow("an element's kind") << "kind" << false;
        QTest::newRow("a link") << "link" << false;
        QTest::newRow("the element of a second line") << "second line" << false;
    }
    void sameAsTellsEveryDifference()
    {
        QFETCH(QString, change);
        QFETCH(bool, same);
        // Network 2 of two lines: its header row 3, the lines' rows 4 and 6 with the
        // rows below them.
        const auto build = [](ladderData &grid, const QString &change) {
            grid.reset();
            grid.insertLineAfter(5);
            grid.setElementAt(4, 1,
                              make(change == "kind" ? 2 : 1, {change == "operand" ? "X1" : "X0"}));
            grid.cellAt(4, 3)->setLinks(change == "link" ? 1 : 2);
            grid.cellAt(6, 3)->setLinks(1);
            if (change != "second line")
                grid.setElementAt(6, 2, make(20, {"Y0"}));
        };
        ladderData shown, rebuilt;
        build(shown, QString());
        build(rebuilt, change);
        QCOMPARE(rebuilt.sameAs(shown), same);
        // Compared both ways, because an element missing from one grid could go unnoticed if only
        // the other grid's cells were walked.
        QCOMPARE(shown.sameAs(rebuilt), same);
        ladderData copy;
        copy.copyFrom(rebuilt);
        QVERIFY(copy.sameAs(rebuilt));
    }

    void verticalBlocks()
    {
        ladderData grid;
        grid.reset();
        grid.insertLineAfter(2);
        grid.insertLineAfter(2); // network 1: lines at 1, 3, 5
        // Link bit 2 joins a line to the one below and bit 1 to the one above, so column 4 ties
        // rows 1, 3 and 5 together.
        grid.cellAt(1, 4)->setLinks(2);
        grid.cellAt(3, 4)->setLinks(1 | 2);
        grid.cellAt(5, 4)->setLinks(1);
        // The value -7 is no row, so the checks show that blockRowRange really writes both
        // results.
        int top = -7, bottom = -7;
        // Starting from row 3, the links in column 4 lie right of column 2, so the block reaches
        // from row 1 to row 5.
        grid.blockRowRange(3, 2, top, bottom);
        QCOMPARE(top, 1);
        QCOMPARE(bottom, 5);
        top = bottom = -7;
        grid.blockRowRange(3, 5, top, bottom); // links left of the column do not count
        QCOMPARE(top, 3);
        QCOMPARE(bottom, 3);
        grid.setElementAt(1, 4, make(1, {"X0"}));
        grid.setElementAt(5, 4, make(1, {"X1"}));
        grid.insertCellInRows(1, 5, 2);
        QCOMPARE(grid.cellAt(1, 5)->element()->typeCode(), 1);
        QCOMPARE(grid.cellAt(5, 5)->element()->typeCode(), 1);
        // The result is the row after the last line handled: 5 + 2 = 7. With the first row below
        // the last, as in (5, 1), it is the first row itself.
        QCOMPARE(grid.removeCellInRows(1, 5, 2), 7);
        QCOMPARE(grid.cellAt(5, 4)->element()->typeCode(), 1);
        QCOMPARE(grid.removeCellInRows(5, 1, 2), 5);
    }

    void collapsedNetworksAndScrolling()
    {
        ladderData grid;
        QSignalSpy range(&grid, &ladderData::viewRangeChanged);
        grid.reset();
        grid.setScrollMaximum(10);
        // Scrolling counts a header as one unit and a line of two rows as one: 15 + 15 = 30 units,
        // less the 10 that fit in the view.
        QCOMPARE(grid.scrollMaximum(), 15 + 15 - 10);
        QCOMPARE(range.count(), 1);
        // takeFirst also empties the spy, so the count of 0 below speaks for the second call
        // alone.
        QCOMPARE(range.takeFirst().at(0).toInt(), 20);
        grid.setScrollMaximum(10); // unchanged: the view is not told again
        QCOMPARE(range.count(), 0);
        for (int n = 1; n <= 15; ++n) {
            grid.rowAt(grid.headerRowOf(n))->setCollapsed(true);
            grid.setNetworkVisible(n, false);
        }
        // Each collapsed network hides its two line rows and keeps its header: 15 * 2 = 30.
        QCOMPARE(grid.hiddenRowCount(), 30);
        grid.setScrollMaximum(5);
        QList<ladderRow *> view;
        grid.updateRowOffsets(view);
        QCOMPARE(view.size(), 5);
        for (const ladderRow *r : view)
            QCOMPARE(r->kind(), int(ladderRow::Header));
        QCOMPARE(grid.scrollMaximum(), 15 - 5); // only header rows count
        QCOMPARE(range.takeLast().at(0).toInt(), 15 - 5);
        QCOMPARE(grid.scrollValueForRow(-1), -1);
        // The argument is a row, not a network number: row 4 lies in network 2, whose header is
        // row 3. Opening it clears the collapsed mark and shows two rows, 30 - 2 = 28.
        grid.showNetworkOf(4);
        QVERIFY(!grid.rowAt(3)->isCollapsed());
        QCOMPARE(grid.hiddenRowCount(), 28);
        grid.setNetworkVisible(1, true);
        QCOMPARE(grid.hiddenRowCount(), 26);
    }

    void windowOfRows()
    {
        ladderData grid;
        grid.reset();
        grid.setScrollMaximum(6);
        grid.setScrollValue(2); // units: header 1, its line, header 2
        QCOMPARE(grid.scrollValue(), 2);
        QList<ladderRow *> view;
        grid.updateRowOffsets(view);
        // Two units skip header 1 and its line, three rows in all, so the window starts at data
        // row 3 and its six rows are 3 to 8.
        QCOMPARE(grid.dataRowOfViewRow(0), 3);
        QCOMPARE(view.size(), 6);
        QCOMPARE(grid.viewRowOfDataRow(3), 0);
        // A row scrolled out of the window gives -1.
        QCOMPARE(grid.viewRowOfDataRow(0), -1);
        int number = 0, header = 0;
        // View row 2 is data row 5, the lower row of network 2's line; the header comes back as a
        // data row, not a view row.
        QVERIFY(grid.networkOfViewRow(2, number, header));
        QCOMPARE(number, 2);
        QCOMPARE(header, 3);
        // Past the window the answer is 0, unlike the -1 of the opposite lookup, so it cannot be
        // told from data row 0.
        QCOMPARE(grid.dataRowOfViewRow(99), 0);
        QCOMPARE(grid.scrollValueForRow(3), 2);
        QCOMPARE(grid.scrollValueForRow(0), 0);
        // The window never ends between the two rows of a line.
        grid.setScrollMaximum(5);
        grid.updateRowOffsets(view);
        // Five rows from row 3 would end at row 7, the upper half of a line, so row 8 is added.
        QCOMPARE(view.size(), 6);
        // Scrolling stays within the range, and a shrinking range pulls the value in.
        grid.setScrollValue(-3);
        QCOMPARE(grid.scrollValue(), 0);
        grid.setScrollValue(1000);
        QCOMPARE(grid.scrollValue(), grid.scrollMaximum());
        QVERIFY(grid.scrollMaximum() > 0);
        grid.setScrollMaximum(1000);
        // The view now holds more than the 30 units, and the range stops at 0 instead of going
        // negative.
        QCOMPARE(grid.scrollMaximum(), 0);
        QCOMPARE(grid.scrollValue(), 0);
        ladderData empty;
        // The list still holds rows of the other grid; an empty grid must clear it.
        empty.updateRowOffsets(view);
        QVERIFY(view.isEmpty());
        QCOMPARE(empty.scrollMaximum(), 0);
    }

    void stepAddresses()
    {
        ladderData grid;
        grid.reset();
        QCOMPARE(grid.totalSteps(), 0);
        int row = 0, column = 0;
        // Without any steps the position is the first cell of the first line, past the header row
        // and the rail column.
        grid.positionOfStep(5, row, column);
        QCOMPARE(row, 1);
        QCOMPARE(column, 1);
        grid.setElementAt(1, 1, make(1, {"X0"}));
        grid.setElementAt(1, 2, make(0));
        grid.setElementAt(1, 3, make(20, {"Y0"}));
        grid.setElementAt(4, 1, make(600, {"K1", "D0"}));
        const int ld = grid.cellAt(1, 1)->element()->stepCount();
        const int out = grid.cellAt(1, 3)->element()->stepCount();
        const int mov = grid.cellAt(4, 1)->element()->stepCount();
        // The bridging element in column 2 adds no steps, so the address in column 3 is just the
        // contact's step count.
        QCOMPARE(grid.stepAddressAt(1, 3), ld);
        // Addresses run on from one network to the next: row 4 belongs to network 2.
        QCOMPARE(grid.stepAddressAt(4, 1), ld + out);
        QCOMPARE(grid.totalSteps(), ld + out + mov);
        QCOMPARE(grid.stepAddressAt(-1, 0), 0);
        QCOMPARE(grid.stepAddressAt(1, 32), 0);
        // Columns 2 and 3 share this address; the result is the element that has steps, not the
        // bridge.
        grid.positionOfStep(ld, row, column);
        QCOMPARE(row, 1);
        QCOMPARE(column, 3);
        // A step past the end gives the cell right after the last element, which starts in column
        // 1 and takes up its own width.
        grid.positionOfStep(1000, row, column);
        QCOMPARE(row, 4);
        QCOMPARE(column, 1 + insModule::instance()->definitionByType(600)->width());
        // Step addresses given by a conversion raise the count.
        grid.cellAt(4, 1)->element()->stepAddress = 100;
        // The total is the last element's address plus its steps, not a plain sum of all step
        // counts.
        QCOMPARE(grid.totalSteps(), 100 + mov);
    }

    void findCallAndCopy()
    {
        ladderData grid;
        grid.reset();
        grid.setElementAt(4, 2, make(100, {"P1", "P2"}));
        grid.setElementAt(7, 3, make(100, {"P1"}));
        int row = -1, column = -1;
        // The element at row 4 comes first and also names P1, but it has two operands; the match
        // is the one whose only operand is P1.
        grid.findCall("P1", row, column);
        QCOMPARE(row, 7);
        QCOMPARE(column, 3);
        row = column = -1;
        grid.findCall("P9", row, column);
        QCOMPARE(row, -1);
        grid.cellAt(4, 5)->setLinks(2);
        grid.rowAt(0)->setNote("first");
        ladderData copy;
        copy.reset();
        // The target gets an extra network and an element of its own first, so the equal dumps
        // prove that copyFrom replaces old content instead of adding to it.
        copy.insertNetwork(16);
        copy.setElementAt(1, 9, make(1, {"X7"}));
        copy.copyFrom(grid);
        QCOMPARE(laddertest::dump(copy), laddertest::dump(grid));
        QVERIFY(copy.cellAt(7, 3)->element() != grid.cellAt(7, 3)->element());
        QCOMPARE(copy.networkCounter(), 15);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it;
// without that the meta-object code would be missing at link time.
TV_TEST_CLASS(TestLadderGrid)
#include "tst_laddergrid.moc"
