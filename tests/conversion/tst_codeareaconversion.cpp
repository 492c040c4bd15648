// Code areas (RZ50 family): list to rows with boxes, comments, steps and tall boxes,
// rows to list, and the code-area driver in both directions.
#include "convtestutil.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QTest>

using namespace convtest;

namespace {

// Owns the rows that a codeAreaGrid fills through a pointer to the list. Declare it before the
// grid, as the tests do, so that the grid goes out of scope first and never points at a destroyed
// list.
struct Area
{
    QList<codeAreaCells *> rows;
    ~Area()
    {
        for (codeAreaCells *r : qAsConst(rows))
            codeAreaGridKind::deleteRow(r);
    }
    // One text per row over the 32 columns; a row with no used cell gives an empty string, so the
    // number of texts equals the number of rows.
    QStringList text() const
    {
        QStringList out;
        for (codeAreaCells *r : rows)
            out << rowText(
                r, [](codeAreaCells *row, int c) { return codeAreaRow::cellAt(*row, c); }, 32);
        return out;
    }
};

// Converts a list and returns the row texts of each block. A refused list gives an empty result
// with the reasons in errors, so callers check errors as well. With steps given, it also collects
// the step address of the elements, block by block and then row by row from left to right, which
// is list order only while no row lies below another.
QList<QStringList> convertArea(const QStringList &lines, QStringList &errors,
                               QList<int> *steps = nullptr)
{
    QList<QStringList> out;
    listToCodeArea conv(lines, false);
    if (!conv.takeErrors(errors)) {
        conv.freeBlocks();
        return out;
    }
    std::vector<codeAreaBlock *> *blocks = conv.result();
    for (codeAreaBlock *b : *blocks) {
        out << blockText(b);
        // Type code 0 is a plain line cell; it stands for no instruction, so its address is left
        // out.
        if (steps)
            for (codeAreaCells *r : qAsConst(b->rows))
                for (codeAreaCell *c : qAsConst(*r))
                    if (c->element() && c->element()->typeCode() != 0)
                        *steps << c->element()->stepAddress;
    }
    // The texts and addresses are copied out by now; nothing returned points into the blocks.
    conv.freeBlocks();
    return out;
}

} // namespace

class TestCodeAreaConversion : public QObject
{
    Q_OBJECT
private slots:
    // Mnemonics and widths come from the loaded model, so it is loaded anew for each test and each
    // data row. Qt Test calls the _data functions before init, so those may only build strings and
    // must not create elements.
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    // Expected rows use the rowText form: ^2 is a link down, ^1 a link up, ^3 both, - a line cell
    // and # a cell covered by a box. In "parallel", X0 and X1 both sit in column 0 and are joined
    // in column 1, so the coil carries ^2 and the otherwise empty cell under it ^1.
    void rows_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<QStringList>>("blocks");
        QTest::newRow("contact and coil from column 0")
            << QStringList{"LD X0", "OUT Y0"} << QList<QStringList>{{"0:LD X0 | 1:OUT Y0"}};
        QTest::newRow("box behind its line")
            << QStringList{"LD X0", "MOV K1 D0"}
            << QList<QStringList>{{"0:LD X0 | 1:- | 2:MOV K1 D0", "2:#"}};
        QTest::newRow("parallel") << QStringList{"LD X0", "OR X1", "OUT Y0"}
                                  << QList<QStringList>{{"0:LD X0 | 1:OUT Y0^2", "0:OR X1 | 1:^1"}};
        QTest::newRow("stack") << QStringList{"LD X0", "MPS",    "AND M1", "OUT Y1",
                                              "MPP",   "AND M2", "OUT Y2"}
                               << QList<QStringList>{
                                      {"0:LD X0 | 1:AND M1^2 | 2:OUT Y1", "1:AND M2^1 | 2:OUT Y2"}};
    }
    void rows()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<QStringList>, blocks);
        QStringList errors;
        QCOMPARE(convertArea(lines, errors), blocks);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    // andChain(n) puts LD X0 in column 0 and AND Mn in column n. With 31 the last contact takes
    // column 31, the last of 32; with 32 it would need a column that does not exist.
    void columnLimit()
    {
        QStringList errors;
        const QList<QStringList> full = convertArea(andChain(31), errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QVERIFY(full.first().first().endsWith("31:AND M31"));
        convertArea(andChain(32), errors);
        QCOMPARE(errors, QStringList{"convert Error, createInstruction ins failed, max length"});
        // The list still holds the message just compared, and the next check expects it empty.
        errors.clear();
        // a box at column 30 takes its line in 30 and the box in 31; at 31 it has no room
        const QList<QStringList> box = convertArea(andChain(29) << "MOV K1 D0", errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QVERIFY(box.first().first().endsWith("30:- | 31:MOV K1 D0"));
        convertArea(andChain(30) << "MOV K1 D0", errors);
        QCOMPARE(errors, QStringList{"convert Error, createInstruction ins failed, max length"});
    }

    // Text behind the slashes becomes the element's comment with its leading space kept, and stays
    // out of the operands. Brackets make one operand of a text with commas and spaces: "[1 , 2]"
    // is stored as "1, 2", without the brackets.
    void commentAndBracketOperands()
    {
        listToCodeArea conv({"LD M0 // start", "OUT Y0"}, false);
        QStringList errors;
        QVERIFY(conv.takeErrors(errors));
        std::vector<codeAreaBlock *> *blocks = conv.result();
        // The pointer leads into the blocks, so everything is compared before freeBlocks.
        const instructionBaseClass *e =
            codeAreaRow::cellAt(*blocks->front()->rows.first(), 0)->element();
        QCOMPARE(e->operands(), QStringList{"M0"});
        QCOMPARE(e->comment(), QStringLiteral(" start"));
        conv.freeBlocks();

        listToCodeArea list({"LD X0", "MOV [1 , 2] D0"}, false);
        QVERIFY(list.takeErrors(errors));
        blocks = list.result();
        // Column 2, because the box has a line cell in front of it in column 1.
        const instructionBaseClass *mov =
            codeAreaRow::cellAt(*blocks->front()->rows.first(), 2)->element();
        QCOMPARE(mov->operands(), (QStringList{"1, 2", "D0"}));
        list.freeBlocks();
    }

    void steps()
    {
        QStringList errors;
        QList<int> steps;
        convertArea({"LD X0", "OUT Y0", "LD X1", "LD X2", "ANB", "OUT T0 K10", "LD X3"}, errors,
                    &steps);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        // 12 per contact or coil, 4 for ANB, 8 more for a second OUT operand
        QCOMPARE(steps, (QList<int>{0, 12, 24, 36, 52, 72}));
    }

    void tallBoxes()
    {
        QStringList errors;
        // the box covers the free cell below it
        QCOMPARE(convertArea({"LD X0", "MOV K1 D0"}, errors).first(),
                 (QStringList{"0:LD X0 | 1:- | 2:MOV K1 D0", "2:#"}));
        // under an occupied cell a row is inserted with the box column covered
        const QList<QStringList> b = convertArea(
            {"LD X0", "MPS", "AND X1", "MOV K1 D0", "MPP", "AND X2", "AND X3", "OUT Y0"}, errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        // OUT Y0 of the second branch would lie in column 3, right under MOV. The inserted row
        // takes the covered cell instead, and its ^3 in column 1 carries the branch link on from
        // the first row to the third.
        QCOMPARE(b.first(), (QStringList{"0:LD X0 | 1:AND X1^2 | 2:- | 3:MOV K1 D0", "1:^3 | 3:#",
                                         "1:AND X2^1 | 2:AND X3 | 3:OUT Y0"}));
    }

    void emptyArea()
    {
        QStringList errors;
        QVERIFY(convertArea({}, errors).isEmpty());
        QVERIFY(errors.isEmpty());
    }

    // The driver works on tab-separated lines. The same rows pass through three conversions in
    // turn, so each part depends on what the one before left in them.
    void driverBothWays()
    {
        Area area;
        codeAreaGrid in(&area.rows);
        QStringList errors;
        const QStringList list = {"LD\tX0", "OR\tX1",          "MPS",    "AND\tM1", "MOV\tK1\tD0",
                                  "MPP",    "AND\tM2\t//stop", "OUT\tY0"};
        QVERIFY2(in.listToNetwork(list, errors), qPrintable(errors.join('\n')));
        QVERIFY(!area.rows.isEmpty());
        codeAreaGrid out;
        QVERIFY(out.networkToList(area.rows));
        QStringList lines;
        QVERIFY(out.takeLines(lines));
        QCOMPARE(lines, list);

        // a list that converts to nothing keeps two rows, the first emptied
        codeAreaGrid none(&area.rows);
        QVERIFY(none.listToNetwork({}, errors));
        QCOMPARE(area.rows.size(), 2);
        QCOMPARE(area.text().first(), QString());

        // a failing list leaves the rows as they were
        QVERIFY(!none.listToNetwork({"LD X0", "OUT Y0", "OR M1"}, errors));
        QCOMPARE(errors, QStringList{"convert Error, The ins OR error"});
        QCOMPARE(area.rows.size(), 2);
    }

    // Lists that come back from the code area as written (list), or in the form given.
    void roundTrips_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("written");
        // The contacts fill columns 0 to 30, which leaves just the last column for both coils.
        const QStringList full = andChain(30) << "OUT Y0"
                                              << "OUT Y1";
        QTest::newRow("coils below each other in column 31") << full << full;
        const QStringList inner = {"LD M1",  "OUT Y0", "AND X2", "MPS",     "AND X4", "OUT M7",
                                   "LD M11", "OR M4",  "ANB",    "OUT M13", "MPP",    "OUT Y1"};
        QTest::newRow("block after a coil inside a stack level") << inner << inner;
        // A coil leaves the current result unchanged, so MPS and MPP around OUT M7 alone save
        // nothing and are dropped on the way back.
        QTest::newRow("inner stack level of one coil")
            << QStringList{"LD M1", "OUT Y0", "AND X2", "MPS", "AND X4",  "MPS", "OUT M7",
                           "MPP",   "LD M11", "OR M4",  "ANB", "OUT M13", "MPP", "OUT Y1"}
            << inner;
        // Two slashes inside a quoted text are part of the text, not a comment.
        const QStringList quoted = {"LD M0", "$MOV \"a//b\" D0"};
        QTest::newRow("slashes in a quoted text") << quoted << quoted;
        const QStringList noted = {"LD M0", "$MOV \"a//b\" D0 //copy"};
        QTest::newRow("slashes in a quoted text and a comment") << noted << noted;
        // The block behind OUT Y2 is written as a branch of its own, with a second MRD that reads
        // the same stored value again.
        QTest::newRow("block after a coil inside a read branch")
            << QStringList{"LD X0",  "OUT Y0", "AND X1", "MPS",    "AND X2",
                           "OUT Y1", "MRD",    "OUT Y2", "LD M2",  "OR M3",
                           "ANB",    "OUT Y3", "MPP",    "AND X3", "OUT Y4"}
            << QStringList{"LD X0",  "OUT Y0", "AND X1", "MPS",   "AND X2", "OUT Y1",
                           "MRD",    "OUT Y2", "MRD",    "LD M2", "OR M3",  "ANB",
                           "OUT Y3", "MPP",    "AND X3", "OUT Y4"};
    }
    // The first round checks that the list comes back in its written form, the second that this
    // form is stable: fed in again, it must return unchanged. Each round starts with an empty
    // area.
    void roundTrips()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, written);
        // Replaces every space, including those inside quotes, so quoted texts in the data must
        // contain none.
        QStringList text = tabbed(list);
        for (int round = 0; round < 2; ++round) {
            Area area;
            codeAreaGrid in(&area.rows);
            QStringList errors;
            QVERIFY2(in.listToNetwork(text, errors), qPrintable(errors.join('\n')));
            codeAreaGrid out;
            QVERIFY(out.networkToList(area.rows));
            QStringList lines;
            QVERIFY2(out.takeLines(lines), qPrintable(lines.join('\n')));
            QCOMPARE(lines, tabbed(written));
            text = lines;
        }
    }

    // The coil stands at the left edge with no contact before it. The two empty rows above still
    // count, so the message names row 2, counted from 0.
    void rowsToListMessagesUseAreaNumbers()
    {
        Area area;
        for (int i = 0; i < 3; ++i) {
            area.rows << codeAreaGridKind::newRow();
        }
        codeAreaRow::cellAt(*area.rows.at(2), 0)->setElement(element("OUT Y0"));
        codeAreaGrid grid;
        QVERIFY(!grid.networkToList(area.rows));
        QStringList out;
        QVERIFY(!grid.takeLines(out));
        QCOMPARE(out,
                 QStringList{
                     "Row [2] column [0] error: instruction OUT cannot be linked With Generatrix"});
    }

    void commaFormatting()
    {
        Area area;
        area.rows << codeAreaGridKind::newRow();
        codeAreaRow::cellAt(*area.rows.at(0), 0)->setElement(element("LD X0"));
        // element() splits its text at spaces and would make two operands of "1, 2", so the
        // operands are passed ready made.
        codeAreaRow::cellAt(*area.rows.at(0), 1)
            ->setElement(insModule::instance()->createElementUnchecked(
                insModule::instance()->definitionByName("MOV"), {"1, 2", "D0"}));
        codeAreaGrid grid;
        QVERIFY(grid.networkToList(area.rows));
        QStringList out;
        QVERIFY(grid.takeLines(out));
        // The operand with a comma gets its brackets back, so that it reads as one operand when
        // the list is converted again.
        QCOMPARE(out, (QStringList{"LD\tX0", "MOV\t[1, 2]\tD0"}));
    }
};

TV_TEST_CLASS(TestCodeAreaConversion)
#include "tst_codeareaconversion.moc"
