// The cross-reference content without the program: uses filed into the usage lists, the
// Byte Usage and Bit Usage grids drawn from them, the element and position orders, and
// the usage table's header sorts, find and cursor moves.
#include "crossrefview.h"
#include "globalstate.h"
#include "waitprogress.h"

#include "testregistry.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Builds one use with defaults for what most cases do not care about. Kind 2 files as size code 2
// and draws as W, kind 4 draws as a double word over two addresses, and kind 0 is what the bit
// cases pass. The count is the number of consecutive devices covered from the operand on.
CrossRefEntry entry(const QString &operand, int kind = 2, int count = 1, int typeCode = 0,
                    int row = 0, int column = -1)
{
    CrossRefEntry e;
    e.operand = operand;
    e.instruction = QStringLiteral("LD");
    e.typeCode = typeCode;
    e.row = row;
    e.column = column;
    e.operandKind = kind;
    e.deviceCount = count;
    return e;
}

// "D:10/2 D:11/2" style: the list's numbers with their size codes.
QString listText(const CrossRefUsage &u, CrossRefUsage::List l)
{
    QStringList parts;
    for (const UsageRecord &r : u.list(l))
        parts << QStringLiteral("%1%2/%3").arg(r.letter).arg(r.number).arg(r.sizeCode);
    return parts.join(' ');
}

// The grid as "label:marks" lines, a mark per digit from 9 to 0, '.' for none.
QStringList gridText(const UsageGrid &g)
{
    // Every row starts as ten dots, so an address without a mark still shows in the comparison and
    // a row without marks is not lost.
    QStringList lines;
    for (int r = 0; r < g.labels.size(); ++r)
        lines << g.labels.at(r) + QStringLiteral(":..........");
    for (const UsageGrid::Mark &m : g.marks) {
        QString &line = lines[m.row];
        // Mark columns run from 1 for digit 9 to 10 for digit 0, so adding the column to the place
        // of the colon lands on the right character. D7 has column 3 and becomes the third
        // character after the colon. A column of 0 would overwrite the colon itself.
        line[line.indexOf(':') + m.column] = QLatin1Char(m.text);
    }
    return lines;
}

int rowCount(const QTableView *t)
{
    return t->model()->rowCount();
}

QString cell(const QTableView *t, int row, int column)
{
    return t->model()->index(row, column).data().toString();
}

QStringList column(const QTableView *t, int c)
{
    QStringList texts;
    for (int r = 0; r < rowCount(t); ++r)
        texts << cell(t, r, c);
    return texts;
}

// Element names of every kind from small ranges, so that names repeat: numbers read as
// octal (with digits no octal has), hex and float, index suffixes, digit groups, special
// relays and registers, labels, strings, brackets, negative constants and no name.
QString someName(QRandomGenerator &g)
{
    // Drawn before the kind is chosen and shared by the kinds, which keeps the numbers within 0 to
    // 39 so that names of one kind collide often.
    const int n = int(g.bounded(40));
    switch (g.bounded(17)) {
    // Written in base 8, so these are proper octal numbers: 39 gives X47. The Y names below are
    // written in decimal and can contain 8 or 9.
    case 0: return QStringLiteral("X%1").arg(n, 0, 8);
    case 1: return QStringLiteral("Y%1").arg(n);
    case 2: return QStringLiteral("D%1").arg(n);
    case 3: return QStringLiteral("D%1Z%2").arg(n).arg(g.bounded(3));
    case 4: return QStringLiteral("M%1V%2").arg(n).arg(g.bounded(3));
    case 5: return QStringLiteral("K%1M%2").arg(1 + g.bounded(4)).arg(n);
    case 6: return QStringLiteral("SM%1").arg(8000 + n);
    case 7: return QStringLiteral("SD%1").arg(n);
    case 8: return QStringLiteral("S%1").arg(n);
    case 9: return QStringLiteral("SBR_%1").arg(n);
    case 10: return QStringLiteral("E%1").arg(n / 4.0);
    case 11: return QStringLiteral("H%1").arg(n * 977, 0, 16).toUpper();
    case 12: return QStringLiteral("\"%1\"").arg(n);
    case 13: return QStringLiteral("[%1]").arg(n);
    // The shift gives constants from K-20 to K19.
    case 14: return QStringLiteral("K%1").arg(n - 20);
    case 15: return QStringLiteral("M%1").arg(n);
    // One time in four, on average, this gives the empty name; otherwise it is a T name.
    default: return g.bounded(4) ? QStringLiteral("T%1").arg(n) : QString();
    }
}

// The rows of the usage table, each as the texts of its four cells.
QList<QStringList> shownRows(const QTableView *t)
{
    QList<QStringList> rows;
    for (int r = 0; r < rowCount(t); ++r) {
        QStringList row;
        for (int c = 0; c < t->model()->columnCount(); ++c)
            row << cell(t, r, c);
        rows << row;
    }
    return rows;
}

// Clicks the middle of the section with a real mouse event, so the header's own click handling is
// covered too. The position comes from the laid-out header, which is why the tests that use it
// show the view and wait for it to be exposed first.
void clickHeader(QTableView *t, int section)
{
    QHeaderView *h = t->horizontalHeader();
    const int x = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
}

} // namespace

// Declaring the element type is enough for Qt to accept a QList of it as a test data column, which
// is how Entries is used in grids_data().
Q_DECLARE_METATYPE(CrossRefEntry)
using Entries = QList<CrossRefEntry>;
// Needed for the list column of filing_data(), since test data columns are stored as meta types.
Q_DECLARE_METATYPE(CrossRefUsage::List)

class TestCrossRefUsage : public QObject
{
    Q_OBJECT
private slots:
    // A row names the list the operand must land in, the text expected there, and in indexes the
    // text expected in the other lists together. An index suffix is the one case here that fills a
    // second list.
    void filing_data()
    {
        QTest::addColumn<QString>("operand");
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<CrossRefUsage::List>("list");
        QTest::addColumn<QString>("filed");
        QTest::addColumn<QString>("indexes");
        QTest::newRow("D10Z0") << "D10Z0" << 0 << CrossRefUsage::D << "D10/2"
                               << "Z0/2";
        QTest::newRow("D10V3") << "D10V3" << 0 << CrossRefUsage::D << "D10/2"
                               << "V3/2";
        // A digit group files four devices per digit, so K4 gives sixteen consecutive records from
        // the start device on; K2 and K1 below give eight and four.
        QTest::newRow("K4M0") << "K4M0" << 0 << CrossRefUsage::M
                              << "M0/2 M1/2 M2/2 M3/2 M4/2 M5/2 M6/2 M7/2 M8/2 M9/2 M10/2 "
                                 "M11/2 M12/2 M13/2 M14/2 M15/2"
                              << "";
        QTest::newRow("K2X0 counts in decimal")
            << "K2X0" << 0 << CrossRefUsage::X << "X0/2 X1/2 X2/2 X3/2 X4/2 X5/2 X6/2 X7/2"
            << "";
        QTest::newRow("K1SM8000") << "K1SM8000" << 0 << CrossRefUsage::SMHigh
                                  << "SM8000/2 SM8001/2 SM8002/2 SM8003/2"
                                  << "";
        // The next four rows fix the edge of the 32-bit range. As a coil (type code 20) number 200
        // still files with size code 2 and 201 with 4, for both letters; as a contact (type code
        // 1) number 201 stays at 2.
        QTest::newRow("C200 coil 16-bit") << "C200" << 20 << CrossRefUsage::C << "C200/2"
                                          << "";
        QTest::newRow("C201 coil 32-bit") << "C201" << 20 << CrossRefUsage::C << "C201/4"
                                          << "";
        QTest::newRow("T201 coil 32-bit") << "T201" << 20 << CrossRefUsage::T << "T201/4"
                                          << "";
        QTest::newRow("C201 contact") << "C201" << 1 << CrossRefUsage::C << "C201/2"
                                      << "";
        // Special relays and registers have two lists each, one for the low numbers and one for
        // those from 8000, so SM10 and SM8002 are filed apart.
        QTest::newRow("SM8002 high") << "SM8002" << 0 << CrossRefUsage::SMHigh << "SM8002/2"
                                     << "";
        QTest::newRow("SM10 low") << "SM10" << 0 << CrossRefUsage::SMLow << "SM10/2"
                                  << "";
        QTest::newRow("SD8000 high") << "SD8000" << 0 << CrossRefUsage::SDHigh << "SD8000/2"
                                     << "";
        QTest::newRow("V5 itself") << "V5" << 0 << CrossRefUsage::V << "V5/2"
                                   << "";
        // A number that cannot be read is filed as 0; the use is not dropped.
        QTest::newRow("R not a number") << "Rx" << 0 << CrossRefUsage::R << "R0/2"
                                        << "";
    }
    // Each operand lands in its list with its size code; an index suffix files its
    // register too.
    void filing()
    {
        QFETCH(QString, operand);
        QFETCH(int, typeCode);
        QFETCH(CrossRefUsage::List, list);
        QFETCH(QString, filed);
        QFETCH(QString, indexes);
        CrossRefUsage u;
        u.updateUsageLists("MAIN", {entry(operand, 2, 1, typeCode)}, false, -1);
        QCOMPARE(listText(u, list), filed);
        QString all;
        // The other lists are run together into one string, so a record filed in a wrong list
        // fails the comparison whichever list it is.
        for (int l = 0; l < CrossRefUsage::ListCount; ++l)
            if (l != list)
                all += listText(u, CrossRefUsage::List(l));
        QCOMPARE(all, indexes);
        // The two flags tell which grid has to be drawn again. An index suffix raises the byte
        // flag as well, since its register goes to a byte list; a bit list raises the bit flag and
        // nothing else.
        QCOMPARE(u.byteUsageChanged, CrossRefUsage::isByteList(list) || !indexes.isEmpty());
        QCOMPARE(u.bitUsageChanged, !CrossRefUsage::isByteList(list));
    }

    // Nothing may be filed for these operands, yet the ones that begin with K still raise the bit
    // flag, because the flag follows the kind of operand and not the number of records it
    // produced. The hex, float and label rows leave both flags down.
    void listedOnly_data()
    {
        QTest::addColumn<QString>("operand");
        QTest::addColumn<bool>("bitChanged");
        QTest::newRow("K100 no bit device") << "K100" << true;
        QTest::newRow("K4D0 no bit start") << "K4D0S" << true;
        QTest::newRow("hex") << "H0F" << false;
        QTest::newRow("float") << "E1.5" << false;
        QTest::newRow("subroutine label") << "SBR_1" << false;
    }
    // Constants, labels and digit groups without a bit device file nothing.
    void listedOnly()
    {
        QFETCH(QString, operand);
        QFETCH(bool, bitChanged);
        CrossRefUsage u;
        u.updateUsageLists("MAIN", {entry(operand)}, false, -1);
        for (int l = 0; l < CrossRefUsage::ListCount; ++l)
            QVERIFY(u.list(CrossRefUsage::List(l)).isEmpty());
        QCOMPARE(u.bitUsageChanged, bitChanged);
        QVERIFY(!u.byteUsageChanged);
    }

    // A block's records replace what it filed before; a number another block still uses
    // stays filed and marked, and goes with the last block that used it; a network
    // replaces only its own records.
    void blocksReplaceTheirRecords()
    {
        // D5 is used by both blocks, and the record at the front of the list names the block that
        // filed it first.
        CrossRefUsage u;
        u.updateUsageLists("A", {entry("D5")}, false, -1);
        u.updateUsageLists("B", {entry("D5"), entry("D7")}, false, -1);
        QCOMPARE(u.list(CrossRefUsage::D).first().block, QStringLiteral("A"));
        // Lowered by hand, since the feeds above raised it; the later check then proves that
        // emptying a block raises it again.
        u.byteUsageChanged = false;
        u.updateUsageLists("A", {}, false, -1);
        // Block A is now empty, but D5 stays because B uses it too. In the grid D7 and D5 are the
        // third and fifth marks, counted down from digit 9.
        QCOMPARE(listText(u, CrossRefUsage::D), QStringLiteral("D5/2 D7/2"));
        QCOMPARE(gridText(byteUsageGrid(u)), QStringList{"D0:..W.W....."});
        QVERIFY(u.byteUsageChanged);
        u.updateUsageLists("B", {entry("D7")}, false, -1);
        QCOMPARE(listText(u, CrossRefUsage::D), QStringLiteral("D7/2"));
        // The records must follow the new name: feeding C with nothing can only remove D7 if it is
        // filed under C by then.
        u.renameBlock("B", "C");
        u.updateUsageLists("C", {}, false, -1);
        QVERIFY(u.list(CrossRefUsage::D).isEmpty());

        // With the network flag set, the last argument names the network being replaced. Network 3
        // is fed twice, so D4 takes the place of D3 while D1 of network 2 stays. The final call
        // without the flag clears the whole block, both networks included.
        CrossRefUsage fb;
        fb.updateUsageLists("FB_1", {entry("D1")}, true, 2);
        fb.updateUsageLists("FB_1", {entry("D3")}, true, 3);
        fb.updateUsageLists("FB_1", {entry("D4")}, true, 3);
        QCOMPARE(listText(fb, CrossRefUsage::D), QStringLiteral("D1/2 D4/2"));
        fb.updateUsageLists("FB_1", {}, false, -1);
        QVERIFY(fb.list(CrossRefUsage::D).isEmpty());
    }

    // The list stays in ascending order with one record per number, and the first record for a
    // number wins.
    void insertKeepsOrder()
    {
        QList<UsageRecord> list;
        for (int n : {7, 3, 9, 3, 1, 9}) {
            UsageRecord r;
            r.number = n;
            // The block is set to the list's size before the insert, which marks who came when.
            // The second 3 arrives at size 3 and is refused, so the 1 after it also gets "3"; the
            // second 9 is refused in the same way, leaving 1:3 3:1 7:0 9:2.
            r.block = QString::number(list.size());
            insertUsageRecord(list, r);
        }
        QStringList numbers;
        for (const UsageRecord &r : list)
            numbers << QStringLiteral("%1:%2").arg(r.number).arg(r.block);
        QCOMPARE(numbers.join(' '), QStringLiteral("1:3 3:1 7:0 9:2"));
    }

    void grids_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QStringList>("bytes");
        QTest::addColumn<QStringList>("bits");
        QTest::newRow("empty") << Entries{} << QStringList{} << QStringList{};
        // Rows run from address 0 up to the highest used one, so D10 brings an empty D0 row with
        // it. The index register draws as D although its record has size code 2.
        QTest::newRow("D10Z0") << Entries{entry("D10Z0")}
                               << QStringList{"D0:..........", "D10:.........W", "Z0:.........D"}
                               << QStringList{};
        // A double word marks its own address and the next one: D20 and D21, the last two
        // characters of the row.
        QTest::newRow("double word")
            << Entries{entry("D20", 4)}
            << QStringList{"D0:..........", "D10:..........", "D20:........DD"} << QStringList{};
        // The double word at D20 also covers D21, but the word use of D21 keeps its W. The one at
        // D23 marks D23 and D24, and D22 is a plain word, so from digit 4 down to 0 the row reads
        // D D W W D.
        QTest::newRow("word wins either order")
            << Entries{entry("D21"), entry("D20", 4), entry("D23", 4), entry("D22")}
            << QStringList{"D0:..........", "D10:..........", "D20:.....DDWWD"} << QStringList{};
        // Seven words from D5 reach D11: five marks in the first row and two in the second. D6
        // lies inside that range and changes nothing.
        QTest::newRow("count covers the next row")
            << Entries{entry("D5", 2, 7), entry("D6")}
            << QStringList{"D0:WWWWW.....", "D10:........WW"} << QStringList{};
        // The high registers start their own run of rows at SD8000, so there are no empty rows
        // between SD0 and SD8000.
        QTest::newRow("SD rows and R") << Entries{entry("SD3"), entry("SD8012"), entry("R1")}
                                       << QStringList{"SD0:......W...", "SD8000:..........",
                                                      "SD8010:.......W..", "R0:........W."}
                                       << QStringList{};
        // This grid part is one row of ten: V13 adds neither a mark nor a second row.
        QTest::newRow("V row") << Entries{entry("V3"), entry("V13")} << QStringList{"V0:......W..."}
                               << QStringList{};
        // The letters follow a fixed order, whatever order the uses were fed in: X7 comes last
        // here and draws first. The two coils show the 16-bit and 32-bit sizes as W and D even
        // though they were fed with kind 0, and C200 brings the twenty empty rows below it along.
        QTest::newRow("bits") << Entries{entry("SM8002", 0), entry("SM10", 0),
                                         entry("C200", 0, 1, 20), entry("C201", 0, 1, 20),
                                         entry("X7", 0)}
                              << QStringList{}
                              << QStringList{
                                     "X0:..b.......",     "SM0:..........",  "SM10:.........b",
                                     "SM8000:.......b..", "C0:..........",   "C10:..........",
                                     "C20:..........",    "C30:..........",  "C40:..........",
                                     "C50:..........",    "C60:..........",  "C70:..........",
                                     "C80:..........",    "C90:..........",  "C100:..........",
                                     "C110:..........",   "C120:..........", "C130:..........",
                                     "C140:..........",   "C150:..........", "C160:..........",
                                     "C170:..........",   "C180:..........", "C190:..........",
                                     "C200:........DW"};
        // K1M0 covers M0 to M3 as words, but M3 is also used as a single bit and keeps its b.
        QTest::newRow("bit b wins") << Entries{entry("M3", 0), entry("K1M0", 2)} << QStringList{}
                                    << QStringList{"M0:......bWWW"};
    }
    // The grids: ten addresses a row, the last digit's column, "W", "D" and "b".
    void grids()
    {
        QFETCH(Entries, entries);
        QFETCH(QStringList, bytes);
        QFETCH(QStringList, bits);
        CrossRefUsage u;
        u.updateUsageLists("MAIN", entries, false, -1);
        // Both grids are compared for every row, so a byte use that leaked into the bit grid, or
        // the other way round, would fail.
        QCOMPARE(gridText(byteUsageGrid(u)), bytes);
        QCOMPARE(gridText(bitUsageGrid(u)), bits);
    }

    // The expected value is the exact result, -1, 0 or 1, not just its sign. Names of the same
    // kind compare by number; names of different kinds, and the rows tagged as texts, compare
    // character by character.
    void elementOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("D2 D10") << "D2"
                                << "D10" << -1;
        // Read as octal, Y10 is 8 and follows Y7; as plain text it would come first.
        QTest::newRow("Y7 Y10 octal") << "Y7"
                                      << "Y10" << -1;
        QTest::newRow("X17 X20 octal") << "X17"
                                       << "X20" << -1;
        QTest::newRow("SM8000 SM8001") << "SM8000"
                                       << "SM8001" << -1;
        QTest::newRow("index suffix") << "D10Z1"
                                      << "D10Z0" << 1;
        // The digit group sorts among the M names and not under K: the device decides first, and
        // the group breaks the tie, putting the plain device first and, further down, K2M10 before
        // K4M10.
        QTest::newRow("K4M0 after M0") << "K4M0"
                                       << "M0" << 1;
        QTest::newRow("H0F H10") << "H0F"
                                 << "H10" << -1;
        // Hex constants are compared as signed 32-bit values, so HFFFFFFFF is -1 and comes before
        // H1.
        QTest::newRow("hex signed") << "HFFFFFFFF"
                                    << "H1" << -1;
        QTest::newRow("floats") << "E2.5"
                                << "E10" << -1;
        QTest::newRow("D5 M0 texts") << "D5"
                                     << "M0" << -1;
        QTest::newRow("SD9 SM1 texts") << "SD9"
                                       << "SM1" << -1;
        QTest::newRow("equal") << "D7"
                               << "D7" << 0;
        QTest::newRow("strings") << "\"b\""
                                 << "\"a\"" << 1;
        QTest::newRow("S2 S10") << "S2"
                                << "S10" << -1;
        QTest::newRow("S10 SBR_2 texts") << "S10"
                                         << "SBR_2" << -1;
        // Labels are not read as numbers, so SBR_2 follows SBR_10, because the character 2 is
        // greater than 1.
        QTest::newRow("SBR_2 SBR_10 texts") << "SBR_2"
                                            << "SBR_10" << 1;
        QTest::newRow("S2 SM0 texts") << "S2"
                                      << "SM0" << -1;
        // A name without its number counts as number 0, so these two are equal and a stable sort
        // leaves them as they stood.
        QTest::newRow("SM SM0") << "SM"
                                << "SM0" << 0;
        QTest::newRow("X10 Y7 texts") << "X10"
                                      << "Y7" << -1;
        // 8 is not an octal digit, so X8 has no readable number and sorts below X1; neither a
        // decimal nor a text comparison would give this result.
        QTest::newRow("X8 not octal") << "X8"
                                      << "X1" << -1;
        QTest::newRow("float suffix") << "E1.5Z1"
                                      << "E1.5Z0" << 1;
        QTest::newRow("K4M10 K2M10") << "K4M10"
                                     << "K2M10" << 1;
        QTest::newRow("brackets") << "[10]"
                                  << "[2]" << -1;
        QTest::newRow("string first") << "D0"
                                      << "\"D\"" << 1;
        QTest::newRow("empty") << ""
                               << "D0" << -1;
    }
    void elementOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(compareElementNames(a, b), order);
        // Swapping the names must flip the sign exactly; a sort given an order without this
        // property can misplace rows.
        QCOMPARE(compareElementNames(b, a), -order);
    }

    // Over names of every kind the element order is one consistent order, which lets a
    // sort place each distinct name once, in whatever order the names were met: sorted,
    // every name sorts at or before each later one, and two names compare oppositely
    // either way round.
    void elementOrderIsConsistent()
    {
        // The fixed seed gives the same 400 names at every run, so a failure can be repeated.
        QRandomGenerator g(20261217);
        QStringList names;
        for (int i = 0; i < 400; ++i)
            names << someName(g);
        std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return compareElementNames(a, b) < 0;
        });
        // Comparing neighbours would not be enough: if a sorts before b and b before c, but c
        // before a, each neighbouring pair can still look right. So all 80,200 pairs are compared.
        // The pair of a name with itself is included, and the two checks together force it to be
        // 0.
        for (int i = 0; i < names.size(); ++i)
            for (int j = i; j < names.size(); ++j) {
                const int c = compareElementNames(names.at(i), names.at(j));
                QVERIFY2(c <= 0, qPrintable(names.at(i) + QLatin1String(" > ") + names.at(j)));
                QCOMPARE(compareElementNames(names.at(j), names.at(i)), -c);
            }
    }

    // The numbers in a position text compare as numbers, the network before the row and the row
    // before the column: column 12 is above 5 and network 2 is below 10 whatever their rows. When
    // one text has no column, the two count as equal.
    void positionOrder()
    {
        QCOMPARE(comparePositions("Row:3  Column:12", "Row:3  Column:5"), 1);
        QCOMPARE(comparePositions("Network:2  Row:3", "Network:10  Row:1"), -1);
        QCOMPARE(comparePositions("Row:3", "Row:12"), -1);
        QCOMPARE(comparePositions("Row:3", "Row:3  Column:1"), 0);
    }

    // 200,000 rows already in order sort both ways at once (no quadratic pivot, no deep
    // call stack); equal keys keep their order.
    void sortOfOrderedRows()
    {
        // Dividing by 2 gives every key twice in a row (D0, D0, D1, D1 and so on), so the test
        // sees ties as well as order.
        QStringList keys;
        for (int i = 0; i < 200000; ++i)
            keys << QStringLiteral("D%1").arg(i / 2);
        QVector<int> order = crossRefSortOrder(keys, compareElementNames, false);
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(order.at(i), i);
        order = crossRefSortOrder(keys, compareElementNames, true);
        // The highest key, D99999, stands at 199998 and 199999, and these come out in that order.
        // Simply reversing the ascending result would put 199999 first, so descending needs a
        // stable sort of its own. The last place goes to 1, the second of the two D0 rows.
        QCOMPARE(order.first(), 199998);
        QCOMPARE(order.at(1), 199999);
        QCOMPARE(order.last(), 1);
    }
};

class TestCrossRefView : public QObject
{
    Q_OBJECT

    // Ten rows: D9 down to D0 at rows 1 to 10, every other one in block SUB.
    void fill(CrossRefView &v)
    {
        // Odd i goes to SUB, so SUB holds D8, D6, D4, D2 and D0, and the table row of a D number
        // is 9 minus that number. The blocks are fed again and again, which works because
        // addBlockReferences keeps the rows a block already has; setBlockReferences would replace
        // them.
        for (int i = 0; i < 10; ++i)
            v.addBlockReferences(i % 2 ? "SUB" : "MAIN",
                                 {entry(QStringLiteral("D%1").arg(9 - i), 2, 1, 0, i + 1, 5)},
                                 false, -1);
    }

private slots:
    // A symbol changed in its table while uses are fed (the feed lets events through) is
    // followed once the feed is done, not only at the next compile.
    void symbolChangeDuringAFeedIsFollowed()
    {
        // Answers for one symbol from a table that the test can change while the feed runs. The
        // text is put in lower case before the lookup, so the table's keys must be lower case.
        struct Symbols : GlobalStateProvider
        {
            QHash<QString, QString> table{{QStringLiteral("lamp"), QStringLiteral("Y6")}};
            QString symbolToAddress(const QString &text) const override
            {
                return table.value(text.toLower());
            }
        } symbols;
        GlobalStateProvider *before = setGlobalStateProvider(&symbols);
        const int pollBefore = tv::GuiWorkProgress::pollMs();
        // With no waiting time between polls, the progress object lets events through early in the
        // feed, so the timer below fires before the last rows are in.
        tv::GuiWorkProgress::setPollMs(0);

        CrossRefView v;
        Entries uses;
        // Odd entries use the symbol and even ones a plain register, so exactly half of the 40,000
        // rows must follow the change.
        for (int i = 0; i < 40000; ++i)
            uses << entry(i % 2 ? QStringLiteral("lamp") : QStringLiteral("D%1").arg(i % 100));
        int shownWhenChanged = -1;
        // Queued now, this runs as soon as the feed processes events. It notes how many rows are
        // shown at that moment, as proof that it came in the middle, and then changes the symbol
        // and asks for the names to be resolved.
        QTimer::singleShot(0, &v, [&] {
            shownWhenChanged = rowCount(v.usageTable());
            symbols.table[QStringLiteral("lamp")] = QStringLiteral("Y7");
            v.resolveNames();
        });
        {
            // The progress object lives just for the feed, so its work has ended before the
            // results are read.
            tv::GuiWorkProgress work(QStringLiteral("Compile All"));
            v.addBlockReferences(QStringLiteral("MAIN"), uses, false, -1);
        }
        // The provider and the poll time are put back before the checks, because a failing check
        // returns at once and later tests would then run with a provider that no longer exists.
        setGlobalStateProvider(before);
        tv::GuiWorkProgress::setPollMs(pollBefore);

        // A value of -1 means the timer never fired, and the full count means it fired after the
        // feed. In both cases the checks below would prove nothing about a change in the middle.
        QVERIFY2(shownWhenChanged >= 0 && shownWhenChanged < uses.size(),
                 "the change must arrive during the feed");
        const QStringList elements = column(v.usageTable(), 0);
        QCOMPARE(elements.size(), uses.size());
        // Rows shown before the change and rows added after it must agree, so no Y6 may be left
        // over.
        QCOMPARE(elements.count(QStringLiteral("Y7 (lamp)")), uses.size() / 2);
        QCOMPARE(elements.count(QStringLiteral("Y6 (lamp)")), 0);
    }

    // A symbol renamed reaches its uses however the program wrote it: the programs match
    // a symbol ignoring case.
    void renamedSymbolReachesUsesInAnyCase()
    {
        // Both names give the same address, so the text in brackets is the one thing the rename
        // can change in the cells.
        struct Symbols : GlobalStateProvider
        {
            QString symbolToAddress(const QString &text) const override
            {
                const QString name = text.toLower();
                return name == QLatin1String("lamp") || name == QLatin1String("light")
                           ? QStringLiteral("Y6")
                           : QString();
            }
        } symbols;
        GlobalStateProvider *before = setGlobalStateProvider(&symbols);
        CrossRefView v;
        v.setBlockReferences(QStringLiteral("MAIN"),
                             {entry(QStringLiteral("LAMP")), entry(QStringLiteral("lamp")),
                              entry(QStringLiteral("Lamp")), entry(QStringLiteral("X0"))},
                             false, -1);
        QCOMPARE(column(v.usageTable(), 0),
                 (QStringList{"Y6 (LAMP)", "Y6 (lamp)", "Y6 (Lamp)", "X0"}));
        // The rename is given in lower case and must reach LAMP and Lamp as well, all three then
        // showing the new spelling; X0 stays as it was.
        v.renameOperand(QStringLiteral("lamp"), QStringLiteral("light"));
        v.resolveNames();
        setGlobalStateProvider(before);
        QCOMPARE(column(v.usageTable(), 0),
                 (QStringList{"Y6 (light)", "Y6 (light)", "Y6 (light)", "X0"}));
    }

    // A block fed again lists its new uses in place of the old ones (a network only its
    // own); a removed block lists nothing; a renamed one lists its uses under the new
    // name, and they jump there.
    void rowsFollowTheirBlock()
    {
        CrossRefView v;
        QTableView *t = v.usageTable();
        v.setBlockReferences("MAIN", {entry("X0"), entry("Y0"), entry("X1")}, false, -1);
        v.setBlockReferences("SUB", {entry("X1")}, false, -1);
        // Sorted before MAIN is fed again, so its rows no longer stand together and must be found
        // by block, not by the place where they were added.
        v.onTableHorHeadClicked(0);
        v.setBlockReferences("MAIN", {entry("X1"), entry("Y1")}, false, -1);
        QStringList rows;
        for (int r = 0; r < rowCount(t); ++r)
            rows << cell(t, r, 0) + '@' + cell(t, r, 1);
        // Where the new rows go in a sorted table is not what is tested here, so the texts are
        // sorted before they are compared.
        rows.sort();
        QCOMPARE(rows, (QStringList{"X1@MAIN", "X1@SUB", "Y1@MAIN"}));
        v.refreshBitUsage();

        // Network 2 is fed twice and D3 replaces D2, while D1 of network 1 stays. The first three
        // rows belong to the other blocks, hence mid(3).
        v.setBlockReferences("FB_1", {entry("D1")}, true, 1);
        v.setBlockReferences("FB_1", {entry("D2")}, true, 2);
        v.setBlockReferences("FB_1", {entry("D3")}, true, 2);
        QCOMPARE(column(t, 0).mid(3), (QStringList{"D1", "D3"}));

        v.removeBlock("MAIN");
        QCOMPARE(column(t, 1), (QStringList{"SUB", "FB_1", "FB_1"}));
        v.renameBlock("SUB", "SBR_2");
        QCOMPARE(column(t, 1), (QStringList{"SBR_2", "FB_1", "FB_1"}));
        // The jump must carry the new name too, not just the cell text, or a double click would
        // ask for a block that is gone.
        QSignalSpy jumps(&v, &CrossRefView::useActivated);
        v.tableDoubleClick(0, 0);
        QCOMPARE(jumps.size(), 1);
        QCOMPARE(jumps.first().first().toString(), QStringLiteral("SBR_2"));
        v.setBlockReferences("SBR_2", {}, false, -1);
        QCOMPARE(column(t, 1), (QStringList{"FB_1", "FB_1"}));
        // The element sort still reads the right names (descending: the second click).
        v.onTableHorHeadClicked(0);
        // D1 and D3 are what is left after the removals. This is the second click on the header,
        // so the alternation has survived the feeds, the removal and the rename.
        QCOMPARE(column(t, 0), (QStringList{"D3", "D1"}));
    }

    void rowsCarryTheirJumpData()
    {
        CrossRefView v;
        v.addBlockReferences("FB_1", {entry("D10", 2, 1, 0, 3, 5)}, true, 2);
        QTableView *t = v.usageTable();
        QCOMPARE(column(t, 3), QStringList{"Network:2  Row:3  Column:5"});
        // Every cell of the row carries the jump data, so a double click works in whichever column
        // it falls.
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(t->model()->index(0, c).data(CrossRefView::BlockRole).toString(),
                     QStringLiteral("FB_1"));
            QCOMPARE(t->model()->index(0, c).data(CrossRefView::NetworkRole).toInt(), 2);
        }
        QSignalSpy jumps(&v, &CrossRefView::useActivated);
        v.tableDoubleClick(0, 2);
        // A double click outside the table emits nothing, so the count stays at one.
        v.tableDoubleClick(4, 0); // no cell there
        QCOMPARE(jumps.size(), 1);
        // The signal's arguments are block, row, column and network, in that order.
        QCOMPARE(jumps.first(), (QVariantList{"FB_1", 3, 5, 2}));
    }

    // Element Name: ascending, descending, ascending; a Position click between makes
    // the next Element Name click ascending again.
    void headerClicksAlternate()
    {
        CrossRefView v;
        fill(v);
        QTableView *t = v.usageTable();
        const QStringList up{"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9"};
        QStringList down = up;
        std::reverse(down.begin(), down.end());
        v.onTableHorHeadClicked(0);
        QCOMPARE(column(t, 0), up);
        v.onTableHorHeadClicked(0);
        QCOMPARE(column(t, 0), down);
        v.onTableHorHeadClicked(0);
        QCOMPARE(column(t, 0), up);
        v.onTableHorHeadClicked(3);
        QCOMPARE(column(t, 0), down); // rows 1 to 10 held D9 to D0
        v.onTableHorHeadClicked(0);
        QCOMPARE(column(t, 0), up);
        // D0 was fed last, at row 10 in block SUB. Checking its row number and block shows that
        // the sort moved whole rows and not just the names.
        QCOMPARE(t->model()->index(0, 2).data(CrossRefView::RowRole).toInt(), 10);
        QCOMPARE(cell(t, 0, 1), QStringLiteral("SUB"));
    }

    // Names of every kind in one table: a click on Element Name orders them as the
    // element order says, each kind among its own and the kinds apart by their text.
    void elementClicksOnMixedNames()
    {
        // Contains D2 twice and one empty name. The empty name is the piece before the first
        // separator in the ascending text and after the last one in the descending text.
        const QStringList names{"D10",   "SBR_2",     "K4M0", "X17",    "SM8001", "D2Z1", "E2.5",
                                "\"a\"", "H1F",       "SD10", "S10",    "M0",     "D2",   "X7",
                                "T5",    "SBR_10",    "[1]",  "SM8000", "D2Z0",   "S2",   "K2M0",
                                "E10",   "HFFFFFFFF", "Y7",   "X10",    "T12",    "",     "D2"};
        CrossRefView v;
        for (int i = 0; i < names.size(); ++i)
            v.addBlockReferences("MAIN", {entry(names.at(i), 2, 1, 0, i + 1, 5)}, false, -1);
        QTableView *t = v.usageTable();
        v.onTableHorHeadClicked(0);
        // The digit groups stand among the M names, HFFFFFFFF comes before H1F as a negative
        // number, and the labels keep their text order with SBR_10 before SBR_2.
        QCOMPARE(column(t, 0),
                 QStringLiteral("|\"a\"|D2|D2|D2Z0|D2Z1|D10|E2.5|E10|HFFFFFFFF|H1F|M0|K2M0|K4M0|S2|"
                                "S10|SBR_10|SBR_2|SD10|SM8000|SM8001|T5|T12|X7|X10|X17|Y7|[1]")
                     .split('|'));
        v.onTableHorHeadClicked(0);
        QCOMPARE(column(t, 0),
                 QStringLiteral("[1]|Y7|X17|X10|X7|T12|T5|SM8001|SM8000|SD10|SBR_2|SBR_10|S10|S2|"
                                "K4M0|K2M0|M0|H1F|HFFFFFFFF|E10|E2.5|D10|D2Z1|D2Z0|D2|D2|\"a\"|")
                     .split('|'));
    }

    // Header clicks with uses fed between them: every Element Name click leaves the rows,
    // each whole, as a stable sort of the rows before it by the element order; the other
    // headers only reorder the rows.
    void elementClicksSortStably_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("up down up") << QStringList{"up", "down", "up"};
        QTest::newRow("position between")
            << QStringList{"up", "position", "up", "down", "position", "up"};
        QTest::newRow("block and context between")
            << QStringList{"up", "block", "up", "context", "up"};
        QTest::newRow("uses fed between")
            << QStringList{"up", "feed", "down", "feed", "block", "up", "feed", "position", "up"};
        QTest::newRow("fed after a context sort")
            << QStringList{"context", "feed", "up", "down", "block", "up"};
        // A refresh clears the table and feeds it anew, with fewer uses and other names;
        // the clicks go on alternating.
        QTest::newRow("refreshed after a sort") << QStringList{"up", "refresh", "down", "up"};
        QTest::newRow("refreshed twice")
            << QStringList{"up", "refresh", "feed", "down", "refresh", "up"};
    }
    void elementClicksSortStably()
    {
        QFETCH(QStringList, steps);
        // Seeded from the data row's tag, so the rows work on different names.
        QRandomGenerator g(qHash(QByteArray(QTest::currentDataTag())));
        const char *const contexts[] = {"LD", "OUT", "MOV", "AND"};
        int fed = 0;
        CrossRefView v;
        // Every feed uses a new block name, P0, P1 and so on, so it adds rows and cannot replace
        // earlier ones. The position numbers come from small ranges, which makes ties likely there
        // too.
        const auto feed = [&](int uses) {
            Entries entries;
            for (int i = 0; i < uses; ++i) {
                CrossRefEntry e =
                    entry(someName(g), 2, 1, 0, 1 + int(g.bounded(60)), int(g.bounded(10)));
                e.instruction = QLatin1String(contexts[g.bounded(4)]);
                entries << e;
            }
            v.addBlockReferences(QStringLiteral("P%1").arg(fed++), entries, false, -1);
        };
        for (int b = 0; b < 3; ++b)
            feed(200);
        v.resize(900, 400);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTableView *t = v.usageTable();
        const auto byElement = [](const QStringList &a, const QStringList &b) {
            return compareElementNames(a.first(), b.first());
        };
        for (const QString &step : steps) {
            // Taken before the step, because every check compares the table with how it stood just
            // before the click or feed.
            QList<QStringList> expected = shownRows(t);
            if (step == QLatin1String("refresh")) {
                // Exactly 300 rows afterwards proves that nothing from before the clear was kept.
                v.clear();
                feed(300);
                QCOMPARE(rowCount(t), 300);
                continue;
            }
            if (step == QLatin1String("feed")) {
                feed(150);
                // Fed rows go to the end even when the table is sorted, and the rows already there
                // do not move until the next click.
                QCOMPARE(shownRows(t).mid(0, expected.size()), expected);
                QCOMPARE(rowCount(t), expected.size() + 150);
                continue;
            }
            if (step == QLatin1String("up") || step == QLatin1String("down")) {
                const bool up = step == QLatin1String("up");
                std::stable_sort(expected.begin(), expected.end(),
                                 [&](const QStringList &a, const QStringList &b) {
                                     // Descending tests for greater instead of reversing the
                                     // ascending result, so rows with equal names keep their order
                                     // in both directions.
                                     return up ? byElement(a, b) < 0 : byElement(a, b) > 0;
                                 });
                clickHeader(t, 0);
                QCOMPARE(shownRows(t), expected);
                continue;
            }
            clickHeader(t, step == QLatin1String("block")     ? 1
                           : step == QLatin1String("context") ? 2
                                                              : 3);
            QList<QStringList> shown = shownRows(t);
            // The click must have moved something. Both sides are then sorted the same way, so the
            // comparison asks whether the same whole rows are still there, whatever order the
            // header gave them.
            QVERIFY(shown != expected);
            std::sort(shown.begin(), shown.end());
            std::sort(expected.begin(), expected.end());
            QCOMPARE(shown, expected);
        }
    }

    // Program Block and Context clicks: a stable sort of the rows as they stand, ascending
    // at a column's first click and the other way at each next one; each row whole, its
    // jump data with it.
    void blockAndContextClicksSortStably_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::newRow("block three times") << QList<int>{1, 1, 1};
        QTest::newRow("context three times") << QList<int>{2, 2, 2};
        QTest::newRow("block then context") << QList<int>{1, 2, 2, 1};
        QTest::newRow("after element and position") << QList<int>{0, 1, 3, 2, 0, 2};
    }
    void blockAndContextClicksSortStably()
    {
        QFETCH(QList<int>, clicks);
        QRandomGenerator g(qHash(QByteArray(QTest::currentDataTag())));
        // LD and ld are separate texts in the expected order, which compares with case.
        const char *const contexts[] = {"LD", "OUT", "MOV", "AND", "ld"};
        CrossRefView v;
        for (int b = 0; b < 6; ++b) {
            Entries entries;
            for (int i = 0; i < 50; ++i) {
                CrossRefEntry e = entry(someName(g), 2, 1, 0, 1 + i, int(g.bounded(10)));
                e.instruction = QLatin1String(contexts[g.bounded(5)]);
                entries << e;
            }
            // blocks repeat, out of order, and differ by case
            v.addBlockReferences(QStringLiteral("%1_%2").arg(b % 2 ? "sub" : "SUB").arg(b % 3),
                                 entries, false, -1);
        }
        v.resize(900, 400);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTableView *t = v.usageTable();
        // The test's own model of the header. A click is descending when the previous click was on
        // the same column and was ascending; a click on any other column starts again with
        // ascending. For the clicks 1, 2, 2, 1 that gives up, up, down, up.
        QMap<int, bool> descendingNext;
        int last = -1;
        for (const int c : clicks) {
            QList<QStringList> expected = shownRows(t);
            clickHeader(t, c);
            const bool descending = last == c && descendingNext.value(c);
            descendingNext[c] = !descending;
            last = c;
            // The click has still been made and noted, so the columns checked later start from the
            // order it left.
            if (c == 0 || c == 3)
                continue; // their own orders, tested above
            std::stable_sort(expected.begin(), expected.end(),
                             [&](const QStringList &a, const QStringList &b) {
                                 // Each direction is a stable sort of its own, so ties keep the
                                 // order the rows had before the click.
                                 return descending ? a.at(c) > b.at(c) : a.at(c) < b.at(c);
                             });
            QCOMPARE(shownRows(t), expected);
            for (int r = 0; r < rowCount(t); ++r) {
                const QModelIndex at = t->model()->index(r, c);
                QCOMPARE(at.data(CrossRefView::BlockRole).toString(), cell(t, r, 1));
                // The position text is built again from the row and column stored in the cell and
                // must match the text shown in the same row, so jump data left behind by the sort
                // would show.
                QCOMPARE(crossRefPositionText(at.data(CrossRefView::RowRole).toInt(),
                                              at.data(CrossRefView::ColumnRole).toInt(), false, -1),
                         cell(t, r, 3));
            }
        }
    }

    // After a header click, find, the current cell and a double click all mean the row as
    // it is shown now. The current cell stays on its row at an Element Name or Position
    // click and goes with its use at a Program Block or Context click.
    void findAndJumpAfterSort_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("found");       // D8's row
        QTest::addColumn<QString>("current"); // the element at the current cell, D1 before
        QTest::newRow("element up") << QList<int>{0} << 8 << "D8";
        QTest::newRow("element down") << QList<int>{0, 0} << 1 << "D1";
        QTest::newRow("position down") << QList<int>{3, 3} << 8 << "D8";
        QTest::newRow("block up") << QList<int>{1} << 5 << "D1";
        QTest::newRow("block down") << QList<int>{1, 1} << 0 << "D1";
        QTest::newRow("context, all equal") << QList<int>{2} << 1 << "D1";
    }
    void findAndJumpAfterSort()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, found);
        QFETCH(QString, current);
        CrossRefView v;
        fill(v);
        v.resize(900, 400);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTableView *t = v.usageTable();
        v.gotoPos(8, 0); // D1
        for (const int c : clicks)
            clickHeader(t, c);
        QCOMPARE(cell(t, t->currentIndex().row(), 0), current);

        bool hit = false;
        v.gotoPos(0, 0);
        v.find("d8", 1, true, false, hit);
        // The search starts at row 0, column 0 and goes down without wrapping, so it cannot find
        // that very cell; this matters for "block down", where D8 has come to row 0.
        QCOMPARE(hit, found != 0);
        if (found == 0) {
            // the current row itself is passed over going down: wrapping finds it
            v.find("d8", 1, true, true, hit);
            QVERIFY(hit);
        }
        QCOMPARE(t->currentIndex().row(), found);
        QCOMPARE(t->currentIndex().column(), 0);
        QList<FIND_RESULT> hits;
        v.findAll("D8", 1, "Cross Reference Table", hits);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().row, found);

        QSignalSpy jumps(&v, &CrossRefView::useActivated);
        const QModelIndex at = t->model()->index(found, 2);
        // a double click's first press comes as a click of its own
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(at).center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(at).center());
        QCOMPARE(jumps.size(), 1);
        // D8 was fed second, at row 2 and column 5 of SUB and without a network. The single press
        // before the double click must not jump, hence exactly one signal.
        QCOMPARE(jumps.first(), (QVariantList{"SUB", 2, 5, -1}));
    }

    // A block of more uses than one piece of the table's growth, fed among small ones:
    // every use shows, in the order fed, and the model stays consistent with its views
    // through the growth, the sorts and a clear.
    void largeBlocksShowEveryUse()
    {
        // The tester watches the model for the whole test and reports a failure as soon as the
        // announced changes and the model's state disagree.
        CrossRefView v;
        QAbstractItemModelTester tester(v.usageTable()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Records every announced range of new rows; the arguments of the signal are the parent,
        // the first row and the last row.
        QSignalSpy inserted(v.usageTable()->model(), &QAbstractItemModel::rowsInserted);
        QStringList expected;
        const auto feed = [&](const QString &block, int uses) {
            Entries entries;
            for (int i = 0; i < uses; ++i) {
                // The number runs on over all blocks, so every operand is unique and equals its
                // row: a lost, doubled or misplaced row shows in the column comparison.
                entries << entry(QStringLiteral("D%1").arg(expected.size()), 2, 1, 0, i + 1, 1);
                expected << entries.last().operand;
            }
            v.addBlockReferences(block, entries, false, -1);
        };
        feed("MAIN", 3);
        feed("SBR_1", 20000);
        // A block without uses must add no row and leave the next one starting where the previous
        // one ended.
        feed("SBR_2", 0);
        feed("SBR_3", 8192);
        feed("SBR_4", 1);
        QTableView *t = v.usageTable();
        QCOMPARE(column(t, 0), expected);
        // The three small uses take rows 0 to 2, so SBR_1 fills rows 3 to 20002 and SBR_3 starts
        // at 20003. The checks sit on these edges, where an error in joining the pieces would
        // appear.
        QCOMPARE(cell(t, 3, 1), QStringLiteral("SBR_1"));
        QCOMPARE(cell(t, 20002, 1), QStringLiteral("SBR_1"));
        QCOMPARE(cell(t, 20003, 3), QStringLiteral("Row:1  Column:1"));
        QCOMPARE(cell(t, expected.size() - 1, 1), QStringLiteral("SBR_4"));
        // the announced rows follow on from each other, none twice, none left out
        int next = 0;
        for (const QList<QVariant> &signal : qAsConst(inserted)) {
            // Every range must begin right after the last row of the one before, and the final
            // count must be the full number of rows.
            QCOMPARE(signal.at(1).toInt(), next);
            next = signal.at(2).toInt() + 1;
        }
        QCOMPARE(next, expected.size());
        v.onTableHorHeadClicked(1);
        v.onTableHorHeadClicked(0);
        v.clear();
        QCOMPARE(rowCount(t), 0);
    }

    // The type picks the column searched: 1 is the element, 2 the context and 3 the block. D7
    // stands in row 2 and D4 in row 5; odd rows belong to SUB. A found value of -1 means no hit.
    void find_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("found");
        QTest::newRow("down from 5,3 wraps") << 5 << 3 << "d7" << 1 << true << true << 2;
        QTest::newRow("down without wrap") << 5 << 3 << "d7" << 1 << true << false << -1;
        // D4 is in row 5 itself, but the cursor is at column 3, past the element column, so
        // without wrapping it is not found.
        QTest::newRow("down skips own row past the column")
            << 5 << 3 << "D4" << 1 << true << false << -1;
        // Here the cursor is at column 0 and the block column lies after it in the same row, so
        // the row it stands on is a hit.
        QTest::newRow("down own row before the column")
            << 5 << 0 << "sub" << 3 << true << false << 5;
        QTest::newRow("up") << 5 << 3 << "D7" << 1 << false << false << 2;
        QTest::newRow("block column") << 0 << 0 << "sub" << 3 << true << false << 1;
        QTest::newRow("context column") << 0 << 0 << "ld" << 2 << true << false << 0;
    }
    // Find next: the type's column, the dialog's direction and wrapping.
    void find()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(bool, down);
        QFETCH(bool, wrap);
        QFETCH(int, found);
        CrossRefView v;
        fill(v);
        v.gotoPos(row, column);
        bool hit = false;
        v.find(text, type, down, wrap, hit);
        QCOMPARE(hit, found >= 0);
        // Without a hit there is no row to compare.
        if (found >= 0)
            QCOMPARE(v.usageTable()->currentIndex().row(), found);
    }

    // Find All lists what Find next steps to: the find dialog keeps a quoted text's case,
    // and both compare without case, in every column.
    void findAllListsWhatFindFinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("quoted element") << "\"Pump on\"" << 1;
        QTest::newRow("element") << "D5" << 1;
        QTest::newRow("context") << "MOV" << 2;
        QTest::newRow("block") << "SUB" << 3;
    }
    void findAllListsWhatFindFinds()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        CrossRefView v;
        fill(v);
        // The cell holds the text in capitals and the search asks for it in mixed case, so a
        // comparison that minded the case in either search would miss it.
        CrossRefEntry quoted = entry(QStringLiteral("\"PUMP ON\""), 0, 1, 0, 20, 3);
        quoted.instruction = QStringLiteral("MOV");
        v.addBlockReferences(QStringLiteral("SUB"), {quoted}, false, -1);
        QList<FIND_RESULT> hits;
        v.findAll(text, type, QStringLiteral("Cross Reference Table"), hits);
        QList<int> found;
        QVERIFY(!v.usageTable()->currentIndex().isValid()); // the search starts at row 0
        // Bounded by the number of rows, so a search that failed to move on would end in a wrong
        // list and not in an endless loop.
        for (int k = 0; k < rowCount(v.usageTable()); ++k) {
            bool hit = false;
            v.find(text, type, true, false, hit);
            if (!hit)
                break;
            found << v.usageTable()->currentIndex().row();
        }
        // Two empty lists would also be equal, so at least one hit is required before they are
        // compared.
        QVERIFY(!found.isEmpty());
        QList<int> listed;
        for (const FIND_RESULT &h : qAsConst(hits))
            listed << h.row;
        QCOMPARE(listed, found);
    }

    void findAllAndCursor()
    {
        CrossRefView v;
        QList<FIND_RESULT> hits;
        // An empty table is searched first and must give no hits.
        v.findAll("D1", 1, "Cross Reference Table", hits);
        QVERIFY(hits.isEmpty());
        fill(v);
        v.findAll("SUB", 3, "Cross Reference Table", hits);
        // Half of the ten rows are in SUB, the first of them in row 1, and the hit names the block
        // column, which is 1.
        QCOMPARE(hits.size(), 5);
        QCOMPARE(hits.first().wndType, int(WND_CROSS));
        QCOMPARE(hits.first().column, 1);
        QCOMPARE(hits.first().row, 1);

        QTableView *t = v.usageTable();
        v.gotoPos(4, 2);
        v.gotoIndex(11, 9); // beyond the table: the current cell stays
        QCOMPARE(t->currentIndex().row(), 4);
        QCOMPARE(t->currentIndex().column(), 2);
        v.toEndPosRow();
        QCOMPARE(t->currentIndex().column(), 3);
        v.toStartPosAll();
        QCOMPARE(t->currentIndex().row(), 0);

        // Home and End on the Byte Usage tab go to its first and last row.
        v.tabs()->setCurrentIndex(1);
        QTableWidget *b = v.byteUsageTable();
        // The highest use is D9, so one row of ten addresses is enough. D35 then extends the rows
        // to D30, which makes four.
        QCOMPARE(b->rowCount(), 1);
        v.addBlockReferences("MAIN", {entry("D35")}, false, -1);
        v.refreshUsageTab();
        QCOMPARE(b->rowCount(), 4);
        v.toEndPosAll();
        QCOMPARE(b->currentRow(), 3);
        v.toStartPosRow();
        QCOMPARE(b->currentRow(), 0);

        v.clear();
        QCOMPARE(rowCount(t), 0);
        QCOMPARE(b->rowCount(), 0);
        // Starts as true so that the check proves find() itself reports the miss on an empty
        // table, even with wrapping.
        bool found = true;
        v.find("D1", 1, true, true, found);
        QVERIFY(!found);
    }
};

TV_TEST_CLASS(TestCrossRefUsage)
TV_TEST_CLASS(TestCrossRefView)
#include "tst_crossref.moc"
