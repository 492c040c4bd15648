// Code-area rows of the function-block and SFC editors: cells, bridging on insertion,
// and the exact stream records of rows and cells, including damaged records.
#include "codearea.h"
#include "instructiondefinition.h"
#include "laddertestutil.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QBuffer>
#include <QTest>

using laddertest::make;

namespace {

// Writes the row to memory through a QDataStream in its default big-endian order, so the result
// can be compared byte for byte with hex literals.
QByteArray written(const codeAreaCells &row)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QDataStream out(&buf);
    codeAreaRow::write(row, out);
    return bytes;
}

// Returns the reader's own verdict. The row must already have been created, and the version tells
// the reader whether elements carry a flag list.
bool readInto(codeAreaCells &row, const QByteArray &bytes, const QString &version)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QDataStream in(&buf);
    return codeAreaRow::read(row, in, version);
}

// Ties the cells of a row to a scope, so a test that returns early from a failed check still
// clears them.
struct Row
{
    codeAreaCells cells;
    Row() { codeAreaRow::create(cells); }
    ~Row() { codeAreaRow::clear(cells); }
    codeAreaCell *at(int c) const { return codeAreaRow::cellAt(cells, c); }
};

} // namespace

class TestCodeArea : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row; the elements made below take their
    // definitions from this model.
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    void emptyRowBytes()
    {
        Row row;
        QCOMPARE(row.cells.size(), 32);
        // The count 0x20 is 32 cells. An empty cell takes six bytes: four for the links, one for
        // covered, one for "has an element". The row is 4 + 32 * 6 = 196 bytes.
        QByteArray expected = QByteArray::fromHex("00000020");
        for (int c = 0; c < 32; ++c)
            expected += QByteArray::fromHex("000000000000");
        QCOMPARE(written(row.cells), expected);
        // Valid columns are 0 to 31; a column on either side gives null.
        QVERIFY(!row.at(32));
        QVERIFY(!row.at(-1));
    }

    void cellRecordBytes()
    {
        Row row;
        row.at(0)->setLinks(3);
        row.at(1)->setCovered(true);
        instructionBaseClass *e = make(1, {"X0"});
        e->setComment("go");
        row.at(2)->setElement(e);
        QByteArray expected = QByteArray::fromHex("00000020");
        expected += QByteArray::fromHex("00000003"
                                        "00"
                                        "00");
        expected += QByteArray::fromHex("00000000"
                                        "01"
                                        "00");
        // Only a cell with an element goes on past its sixth byte: type code, operand list, flag
        // list, comment. A text is its length in bytes and then UTF-16, so "X0" has the length 4.
        expected += QByteArray::fromHex("00000000"
                                        "00"
                                        "01"
                                        "00000001"
                                        "00000001"
                                        "00000004"
                                        "00580030" // ["X0"]
                                        "00000001"
                                        "01" // [true]
                                        "00000004"
                                        "0067006f"); // "go"
        for (int c = 3; c < 32; ++c)
            expected += QByteArray::fromHex("000000000000");
        QCOMPARE(written(row.cells), expected);
    }

    void roundTripAndVersions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("flagsStored");
        QTest::newRow("1.0.4614 has no flag list") << "1.0.4614" << false;
        QTest::newRow("1.0.4615") << "1.0.4615" << true;
        QTest::newRow("1.53") << "1.53" << true;
        QTest::newRow("new project") << "" << true;
    }
    void roundTripAndVersions()
    {
        QFETCH(QString, version);
        QFETCH(bool, flagsStored);
        Row row;
        row.at(0)->setLinks(3);
        // Created unchecked because q1 does not pass the operand check. The true flag set below
        // differs from what a check would give, and so shows which of the two the reader used.
        instructionBaseClass *mov = insModule::instance()->createElementUnchecked(
            insModule::instance()->definitionByName("MOV"), {"D0", "q1"});
        mov->assignOperandFlags({true, true}); // as stored: taken over, not checked
        mov->setComment("copy");
        row.at(4)->setElement(mov);
        QByteArray bytes = written(row.cells);
        if (!flagsStored) {
            // The record of an older project: no flag list.
            const QByteArray flags = QByteArray::fromHex("00000002"
                                                         "01"
                                                         "01");
            // The operand count is also 2, but a text length starting with a zero byte follows it,
            // so the pattern does not match there.
            const int at = bytes.indexOf(flags);
            QVERIFY(at > 0);
            bytes.remove(at, flags.size());
        }
        Row back;
        QVERIFY(readInto(back.cells, bytes, version));
        QCOMPARE(back.at(0)->links(), 3);
        instructionBaseClass *e = back.at(4)->element();
        QVERIFY(e);
        QCOMPARE(e->comment(), QString("copy"));
        QCOMPARE(e->operands(), QStringList({"D0", "q1"}));
        // Stored flags are taken over; without them the operands are checked.
        QCOMPARE(e->isOperandValid(1), flagsStored);
        QCOMPARE(back.at(4)->height(), e->boxLineCount());
    }

    void unknownAndFendLeaveTheCellEmpty()
    {
        Row row;
        // Type 112 is FEND. Its record has to be read in full although the element is dropped, or
        // column 2 would be decoded from the wrong bytes.
        row.at(1)->setElement(make(112));
        row.at(2)->setElement(make(1, {"X1"}));
        QByteArray bytes = written(row.cells);
        Row back;
        QVERIFY(readInto(back.cells, bytes, "1.53"));
        QVERIFY(!back.at(1)->element());
        QCOMPARE(back.at(2)->element()->operands(), QStringList{"X1"});
    }

    void insertingBridgesBetweenElements()
    {
        Row row;
        row.at(3)->setElement(make(1, {"X0"}));
        row.at(4)->setElement(make(20, {"Y0"}));
        row.at(31)->setElement(make(20, {"Y1"}));
        // Two cells go in before column 4: Y0 moves to 6, the gap after X0 is filled with elements
        // of type 0, and Y1 is pushed off the end because the row keeps its 32 cells.
        codeAreaRow::insertCells(row.cells, 4, 2);
        QCOMPARE(row.cells.size(), 32);
        QCOMPARE(row.at(4)->element()->typeCode(), 0);
        QCOMPARE(row.at(5)->element()->typeCode(), 0);
        QCOMPARE(row.at(6)->element()->typeCode(), 20);
        QVERIFY(!row.at(31)->element());
        codeAreaRow::removeCells(row.cells, 4, 2);
        QCOMPARE(row.at(4)->element()->typeCode(), 20);
        QCOMPARE(row.cells.size(), 32);
        // Right of an empty, covered cell nothing is bridged.
        Row other;
        other.at(2)->setCovered(true);
        other.at(3)->setElement(make(20, {"Y0"}));
        codeAreaRow::insertCells(other.cells, 3, 1);
        QVERIFY(!other.at(3)->element());
        QCOMPARE(other.at(4)->element()->typeCode(), 20);
    }

    void cellState()
    {
        codeAreaCell cell;
        // The flag does not hold on a cell without links; it reads true once a link is there.
        cell.setLinkFlag(true);
        QVERIFY(!cell.linkFlag());
        cell.addLinks(2);
        QVERIFY(cell.linkFlag());
        // The argument is not a bit mask: clearing the bits of 3 from 2 would leave 0, but the 2
        // stays.
        cell.removeLink(3);
        QCOMPARE(cell.links(), 2);
        cell.removeLink(2);
        QCOMPARE(cell.links(), 0);
        cell.setElement(make(120, {"Blk"})); // unknown block: box of four lines
        QCOMPARE(cell.height(), 4);
        cell.rectRef() = QRect(1, 2, 3, 4);
        QCOMPARE(cell.rect(), QRect(1, 2, 3, 4));
        cell.setLinks(1);
        cell.reset();
        QCOMPARE(cell.height(), 1);
        QVERIFY(!cell.element());
        QCOMPARE(cell.links(), 0);
        instructionBaseClass *kept = make(1, {"X0"});
        cell.adoptElement(kept);
        cell.setCovered(true);
        QVERIFY(!cell.element());
        Row row;
        row.at(0)->setElement(make(1, {"X0"}));
        codeAreaRow::resetCells(row.cells);
        QVERIFY(!row.at(0)->element());
    }

    void damagedRecordsAreRefused()
    {
        Row row;
        row.at(0)->setLinks(1);
        instructionBaseClass *e = make(308, {"D0", "D1"});
        e->setComment("x");
        row.at(5)->setElement(e);
        const QByteArray bytes = written(row.cells);
        // Each proper prefix must fail, from no bytes at all to all but the last. Each gets a
        // fresh row, so nothing from an earlier attempt is left in it.
        for (int n = 0; n < bytes.size(); ++n) {
            Row back;
            QVERIFY2(!readInto(back.cells, bytes.left(n), "1.53"), qPrintable(QString::number(n)));
        }
        // A count that cannot fit, and an operand list claiming billions of texts.
        Row back;
        QVERIFY(!readInto(back.cells, QByteArray::fromHex("7FFFFFFF00000000"), "1.53"));
        // One cell with an element of type 1 whose operand count is 0xFFFFFFF0, after which the
        // data ends.
        QByteArray huge = QByteArray::fromHex("00000001"
                                              "00000000"
                                              "00"
                                              "01"
                                              "00000001"
                                              "FFFFFFF0");
        QVERIFY(!readInto(back.cells, huge, "1.53"));
        // Surplus cell records are read and dropped.
        Row wide;
        // 0x22 is 34 cells, two more than a row holds. The last one carries a link, so not just
        // empty records are dropped.
        QByteArray more = QByteArray::fromHex("00000022");
        for (int c = 0; c < 34; ++c)
            more += QByteArray::fromHex(c == 33 ? "000000020000" : "000000000000");
        QVERIFY(readInto(wide.cells, more, "1.53"));
        QCOMPARE(wide.cells.size(), 32);
    }
};

TV_TEST_CLASS(TestCodeArea)
#include "tst_codearea.moc"
