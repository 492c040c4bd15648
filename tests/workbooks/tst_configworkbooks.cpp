// The controller configuration workbooks as the configuration reader sees them.
#include "testregistry.h"
#include "workbookrows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace wbtest;

namespace {

// These titles are compared in order with row 1 of INS_Machine_Code, columns 3 to 19, so the
// position in the list is the column less 3. SET is entry 13 and so belongs in column 16.
const QStringList kMachineCodeTitles = QString("OUT LD LDI LDP LDF AND ANI ANDP ANDF OR ORI ORP "
                                               "ORF SET RST PLS PLF")
                                           .split(' ');
// INS_Type carries the same 17 mnemonics but ends in PLS PLF RST SET instead of SET RST PLS PLF.
// SET is in column 19 here and in column 16 of the other table, so a column has to be found by its
// title, not by a number shared between the two sheets.
const QStringList kTypeTitles = QString("OUT LD LDI LDP LDF AND ANI ANDP ANDF OR ORI ORP ORF "
                                        "PLS PLF RST SET")
                                    .split(' ');

// A null workbook gives a null sheet, so a test can check the returned pointer once with QVERIFY
// and cover both a workbook that did not open and a sheet that was not found.
const tv::XlsSheet *sheetOf(const std::shared_ptr<tv::XlsWorkbook> &wb, const char *name)
{
    return wb ? wb->sheet(name) : nullptr;
}

// Register data rows as the register reader takes them (from row 2, up to an empty symbol).
QVector<QStringList> registerData(const tv::XlsSheet *s, bool *terminated = nullptr)
{
    // The last column is inclusive, so each row holds the texts of columns 0 to 18. The helpers
    // and tests below index them directly: 0 symbol, 1 radix, 2 points, 3 first, 4 last, 6 to 9
    // latch range, 12 data type, 15 add, 16 subtract, 17 multiply.
    return rowsUntilTerminator(s, 2, 18, terminated);
}

// The cell of a code table (INS_Machine_Code or INS_Type) for device, min and mnemonic,
// or "absent" when the sheet has no such row.
QString codeCell(const tv::XlsSheet *s, const QString &device, int min, const QString &mnemonic)
{
    // Columns 0 to 2 hold the device and its number range, so the search for the mnemonic starts
    // at 3. The sheet is used without a null check; callers have to verify it first.
    int col = -1;
    for (int c = 3; c < s->columnCount(); ++c)
        if (cell(s, 1, c) == mnemonic)
            col = c;
    // Kept apart from "absent" so that a failed comparison shows whether the title or the device
    // row was not found.
    if (col < 0)
        return "no column";
    // The first row with this device and lower limit wins. The limit is read as decimal digits
    // exactly as the sheet writes them, so the upper X row is asked for as 256 in INS_Machine_Code
    // but as 400 in INS_Type. An empty cell comes back as an empty string, which is a different
    // result from "absent".
    for (const QStringList &r : rowsUntilTerminator(s, 2, s->columnCount() - 1))
        if (r.at(0) == device && r.at(1).toInt() == min)
            return r.at(col);
    return "absent";
}

// Every row must reach column col, since at() does not accept an index past the end.
QStringList column(const QVector<QStringList> &rows, int col)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.at(col);
    return out;
}

// The first register row of the device whose data type shares a bit with kind and whose
// range holds n, as the controller model object finds it.
QStringList registerAt(const QString &model, const QString &name, int kind, qint64 n)
{
    // Kind is a bit mask: a D row of type 6 would answer to both 2 and 4, while C 200 with kind 4
    // skips the C rows without that bit. The limits need 64 bits because E starts at -2147483648
    // and H ends at 4294967295. No match gives an empty list, which must be checked before it is
    // indexed.
    for (const QStringList &r : registerData(sheetOf(open(model + ".xls"), "Register")))
        if (r[0] == name && (r[12].toInt() & kind) && r[3].toLongLong() <= n &&
            n <= r[4].toLongLong())
            return r;
    return {};
}

// Classic register offset: ((n - subtract, when not negative, else n) + add) x multiply.
qint64 classicOffset(const QStringList &r, qint64 n, qint64 extra = 0)
{
    // The subtraction counts only when it does not go below zero. With the M row (add 0x0800,
    // subtract 1536, multiply 1), M100 gives -1436, so 100 itself is used and the result is
    // 0x0864; M2000 gives 464 and the result 0x09D0. Both add and extra are inside the
    // multiplication.
    const qint64 d = n - r[16].toLongLong();
    return ((d >= 0 ? d : n) + extra + hexValue(r[15])) * r[17].toLongLong();
}

// RZ50-family operand address: (n - subtract) x multiply + add.
qint64 familyAddress(const QStringList &r, qint64 n)
{
    // Unlike the classic formula, add stays outside the multiplication and there is no fallback
    // for numbers below subtract. C201 in the 32-bit row (add 0x23190, subtract 200, multiply 4)
    // gives 1 x 4 + 0x23190 = 143764.
    return (n - r[16].toLongLong()) * r[17].toLongLong() + hexValue(r[15]);
}

} // namespace

// Checks the workbooks embedded under :/configs cell by cell, without running the configuration
// reader itself. Qt Test calls each slot once per row of its _data partner, mostly one row per
// model, and each slot opens the workbooks it needs, so the slots do not depend on each other's
// order. The layout tests fix sheet names, headings, row counts and terminators, the value tests
// pick single rows and cells, and classicWords and familyAddresses put register rows through the
// address formulas above to show that the numbers work together.
class TestConfigWorkbooks : public QObject
{
    Q_OBJECT
private slots:
    void everyModelButRZ40HasBothWorkbooks()
    {
        QStringList expected;
        for (const QString &m : configModels())
            expected << m + ".xls"
                     << "INS_" + m + ".xls";
        // Both lists are sorted with the same comparison, because the order from configModels()
        // and the order from entryList() need not agree. Comparing whole lists makes a surplus
        // file fail as well as a missing one.
        expected.sort();
        QStringList present = QDir(":/configs").entryList(QDir::Files);
        present.sort();
        QCOMPARE(present, expected);
        // Stated separately from the list so that adding RZ40 to configModels() together with its
        // files would still fail here.
        QVERIFY(!QFile::exists(":/configs/RZ40.xls"));
        QVERIFY(!QFile::exists(":/configs/INS_RZ40.xls"));
    }

    void sheetsInOrder_data() { addModelRows(configModels()); }
    void sheetsInOrder()
    {
        QFETCH(QString, model);
        auto wb = open(model + ".xls");
        QVERIFY(wb);
        const QStringList names = wb->sheetNames();
        // The first sheet is the explanation sheet and its title is left free, so it is cut off
        // before the comparison. The other seven must match in order, with nothing after Protocol.
        QCOMPARE(names.mid(1),
                 (QStringList{"Communication", "Register", "INS_Machine_Code", "INS_Type",
                              "Double_Word_INS", "Application_INS", "Protocol"}));
        // The explanation sheet must not be taken for one of the read sheets.
        for (const char *key : {"Register", "Communication", "INS_Machine_Code", "INS_Type",
                                "Double_Word_INS", "Application_INS", "Protocol"})
            QVERIFY(!names.first().contains(key, Qt::CaseInsensitive));
    }

    void registerRows_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("count");
        for (const QString &m : groupAModels())
            QTest::newRow(qPrintable(m)) << m << 26;
        QTest::newRow("RZ50") << "RZ50" << 30;
        QTest::newRow("RZ52") << "RZ52" << 30;
        // The two rows more than RZ50 has are B and W, at indexes 30 and 31 in
        // registerValues_data.
        QTest::newRow("RZ60") << "RZ60" << 32;
    }
    void registerRows()
    {
        QFETCH(QString, model);
        QFETCH(int, count);
        auto wb = open(model + ".xls");
        const tv::XlsSheet *s = sheetOf(wb, "Register");
        QVERIFY(s);
        // Row 0 numbers the columns, so a column inserted or removed in the workbook shows up here
        // before any value is compared.
        for (int c = 0; c <= 18; ++c)
            QCOMPARE(s->integer(0, c), c);
        bool terminated = false;
        const QVector<QStringList> rows = registerData(s, &terminated);
        QCOMPARE(rows.size(), count);
        QVERIFY(terminated);
        // Data starts at row 2, so with 26 rows the terminator is expected at row 28: an empty
        // symbol in column 0 and -1 in column 1.
        const int last = 2 + count;
        QVERIFY(s->isEmpty(last, 0));
        QCOMPARE(s->integer(last, 1), -1);
        // The cell type is checked here as well as the text, because cell() turns numbers into
        // text and would hide a number stored as a string.
        for (int r = 2; r < last; ++r) {
            // add is hexadecimal text, every other value column a number
            QCOMPARE(s->value(r, 15).type(), QVariant::String);
            QVERIFY2(cell(s, r, 15).startsWith("0x"), qPrintable(cell(s, r, 15)));
            for (int c = 1; c <= 17; ++c)
                if (c != 15)
                    QVERIFY2(s->value(r, c).type() != QVariant::String,
                             qPrintable(QString("row %1 col %2").arg(r).arg(c)));
        }
        // The models of this group share one register table, so all 19 columns of every row are
        // compared with those of RZ10. A change to one of these workbooks has to be made in all of
        // them.
        if (groupAModels().contains(model)) {
            const tv::XlsSheet *ref = sheetOf(open("RZ10.xls"), "Register");
            QCOMPARE(rows, registerData(ref));
        }
    }

    void registerValues_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("index");
        // symbol, radix, points, first, last, data type, add, subtract, multiply
        QTest::addColumn<QString>("values");
        QTest::newRow("RZ30 X") << "RZ30" << 0 << "X 8 256 0 255 1 0x0400 0 1";
        // Subtract 1536 lies inside this row's range 0 to 3583, which is why classicOffset needs
        // its case for numbers below it.
        QTest::newRow("RZ30 M") << "RZ30" << 2 << "M 10 3584 0 3583 1 0x0800 1536 1";
        QTest::newRow("RZ30 C32") << "RZ30" << 11 << "C 10 56 200 255 4 0x0200 200 4";
        QTest::newRow("RZ30 E") << "RZ30" << 17
                                << "E 10 4294967296 -2147483648 2147483647 4 0x0000 0 1";
        QTest::newRow("RZ30 H32") << "RZ30" << 21 << "H 16 4294967296 0 4294967295 4 0x0000 0 1";
        QTest::newRow("RZ30 I") << "RZ30" << 24 << "I 10 1000 0 1000 32 0xB800 0 1";
        // Data type 7 has the bits 1, 2 and 4 set, so a lookup with any of these three kinds finds
        // the row.
        QTest::newRow("QV20 Z") << "QV20" << 16 << "Z 10 8 0 7 7 0x0000 0 4";
        QTest::newRow("RZ15 I bit") << "RZ15" << 25 << "I 10 1000 0 1000 1 0x0000 0 2";
        QTest::newRow("RZ50 X") << "RZ50" << 0 << "X 8 256 0 255 1 0x0 0 1";
        QTest::newRow("RZ50 SM") << "RZ50" << 4 << "SM 10 1360 0 1359 1 0xE000 0 1";
        QTest::newRow("RZ50 C32") << "RZ50" << 12 << "C 10 56 200 255 4 0x23190 200 4";
        QTest::newRow("RZ50 SD") << "RZ50" << 14 << "SD 10 1360 0 1359 6 0x14000 0 2";
        QTest::newRow("RZ50 V") << "RZ50" << 17 << "V 10 8 0 7 3 0x0000 0 2";
        QTest::newRow("RZ50 FB") << "RZ50" << 28 << "FB 10 64 0 63 16 0x7A0000 0 1";
        QTest::newRow("RZ50 L") << "RZ50" << 29 << "L 10 65536 0 65535 6 0x200000 0 1";
        QTest::newRow("RZ52 SM") << "RZ52" << 4 << "SM 10 1024 0 1023 1 0xE000 0 1";
        QTest::newRow("RZ52 SD") << "RZ52" << 14 << "SD 10 1024 0 1023 6 0x14000 0 2";
        QTest::newRow("RZ60 X") << "RZ60" << 0 << "X 8 1024 0 1023 1 0x0 0 1";
        QTest::newRow("RZ60 Y") << "RZ60" << 1 << "Y 8 1024 0 1023 1 0x1000 0 1";
        QTest::newRow("RZ60 SM") << "RZ60" << 4 << "SM 10 4096 0 4095 1 0xE000 0 1";
        QTest::newRow("RZ60 SD") << "RZ60" << 14 << "SD 10 4096 0 4095 6 0x14000 0 2";
        QTest::newRow("RZ60 B") << "RZ60" << 30 << "B 10 65536 0 65535 1 0x300000 0 1";
        // The index counts data rows from 0, so index 31 is sheet row 33. Inserting a register row
        // moves the indexes of all entries after it.
        QTest::newRow("RZ60 W") << "RZ60" << 31 << "W 10 65536 0 65535 6 0x400000 0 2";
    }
    void registerValues()
    {
        QFETCH(QString, model);
        QFETCH(int, index);
        QFETCH(QString, values);
        const QVector<QStringList> rows = registerData(sheetOf(open(model + ".xls"), "Register"));
        // Guards the at() call below, which must not be given an index past the end.
        QVERIFY(index < rows.size());
        const QStringList &r = rows.at(index);
        // The chosen columns are joined and compared as text, so spelling counts too: 0x0 and
        // 0x0000 are different results although the numbers are equal.
        const QStringList got{r[0], r[1], r[2], r[3], r[4], r[12], r[15], r[16], r[17]};
        QCOMPARE(got.join(' '), values);
    }

    // Machine words the generators form from these tables, as the controller expects them.
    void classicWords()
    {
        // LD M100: single word, code 0x2000 plus the bit offset
        const QStringList m = registerAt("RZ30", "M", 1, 100);
        QVERIFY(!m.isEmpty());
        // 100 lies below subtract 1536, so the offset is 100 + 0x0800 = 0x0864, and with the LD
        // code 0x2000 the word is 0x2864.
        QCOMPARE(0x2000 + classicOffset(m, 100), qint64(0x2864));
        // LD M2000: the double-word offset of M 1536..7679 comes in
        const tv::XlsSheet *dw = sheetOf(open("RZ30.xls"), "Double_Word_INS");
        // Stays negative until a row matches, which makes the first matching row win. If none
        // matched, the -1 would go into the sum and the comparison below would fail.
        qint64 offset = -1;
        // Double_Word_INS has a single heading row, so its data starts at row 1, not at row 2 as
        // in the register and code tables.
        for (const QStringList &r : rowsUntilTerminator(dw, 1, 3))
            if (r[0] == "M" && r[1].toInt() <= 2000 && 2000 <= r[2].toInt() && offset < 0)
                offset = hexValue(r[3]);
        // 2000 - 1536 = 464 = 0x01D0; with the extra 0xA000 and add 0x0800 this makes 0xA9D0.
        QCOMPARE(classicOffset(registerAt("RZ30", "M", 1, 2000), 2000, offset), qint64(0xA9D0));
        // interrupt pointer 101
        QCOMPARE(hexValue(registerAt("RZ30", "I", 32, 101)[15]) + 101, qint64(0xB865));
        // D100 and K10 as 16-bit application operands
        const QStringList d = registerAt("RZ30", "D", 2, 100);
        // The word operand adds after multiplying, so classicOffset, which multiplies the sum, is
        // not used here.
        const qint64 o = hexValue(d[15]) + 100 * d[17].toLongLong();
        QStringList app;
        // D has several rows, and the test for a lower limit of 0 takes the one covering D100. The
        // operand is split into two words: the low byte is added to column 5 and the next byte to
        // column 6.
        for (const QStringList &r :
             rowsUntilTerminator(sheetOf(open("RZ30.xls"), "Application_INS"), 1, 8))
            if ((r[0] == "D" && r[3] == "0") || r[0] == "K")
                app << QString::number((r[0] == "D" ? (o & 0xFF) : 10) + hexValue(r[5]), 16)
                               .toUpper() +
                           " " +
                           QString::number(((r[0] == "D" ? o : 10) >> 8 & 0xFF) + hexValue(r[6]),
                                           16)
                               .toUpper();
        // D100 has the low byte 0xC8 and the high byte 0, so 0x8600 twice gives 86C8 8600. K10 has
        // 0x0A and 0, so 0x8000 twice gives 800A 8000. The order follows the sheet, where D comes
        // before K.
        QCOMPARE(app, (QStringList{"86C8 8600", "800A 8000"}));
    }

    void familyAddresses_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<qint64>("address");
        for (const QString &m : rz50Family()) {
            // The kind is part of the row name because some devices occur twice with the same
            // number: T3 is tested as a bit (kind 1) and as a word (kind 2).
            auto add = [&m](const char *dev, int kind, int n, qint64 a) {
                QTest::newRow(qPrintable(QString("%1 %2%3/%4").arg(m, dev).arg(n).arg(kind)))
                    << m << QString(dev) << kind << n << a;
            };
            add("X", 1, 7, 7);
            add("Y", 1, 8, 4104); // Y10 in octal
            add("M", 1, 100, 0x2064);
            add("S", 1, 10, 0x8000 + 10);
            // SM has separate rows for the low numbers and for those from 8000. SM8000 has to land
            // on 0xA000 and SM5 on 0xE005, so a lookup that ignored the range would give a wrong
            // address for one of them.
            add("SM", 1, 8000, 0xA000);
            add("SM", 1, 5, 0xE000 + 5);
            add("T", 1, 3, 0xC000 + 3);
            add("C", 1, 3, 0xD000 + 3);
            add("SD", 2, 8001, 0x26000 + 2);
            add("SD", 2, 3, 0x14000 + 6);
            add("T", 2, 3, 0x20000 + 6);
            // C199 is the last 16-bit counter, two below C200 at 143760. From there on the 32-bit
            // counters step by 4, so C201 is at 143764.
            add("C", 2, 199, 143758);
            add("C", 4, 200, 143760);
            add("C", 4, 201, 143764);
            add("D", 2, 10, 0x30014);
            add("R", 2, 1, 0x40002);
            add("K", 2, 4, 0x800004);
            add("L", 2, 7, 0x200007);
            add("P", 16, 2, 0x780002);
            add("I", 32, 1, 0x790001);
            add("FB", 16, 3, 0x7A0003);
        }
    }
    void familyAddresses()
    {
        QFETCH(QString, model);
        QFETCH(QString, device);
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(qint64, address);
        const QStringList r = registerAt(model, device, kind, number);
        // An empty row would make the index accesses in familyAddress go out of range.
        QVERIFY(!r.isEmpty());
        QCOMPARE(familyAddress(r, number), address);
    }

    void latchRanges_data() { addModelRows(configModels()); }
    void latchRanges()
    {
        QFETCH(QString, model);
        const QVector<QStringList> rows = registerData(sheetOf(open(model + ".xls"), "Register"));
        QStringList latched;
        for (const QStringList &r : rows) {
            const qint64 first = r[3].toLongLong(), last = r[4].toLongLong();
            const int start = r[6].toInt(), end = r[7].toInt(), min = r[8].toInt(),
                      max = r[9].toInt();
            // Four zeros mean that the row has no latch range. Such rows are left out of the list
            // instead of being compared as 0-0.
            if (start == 0 && end == 0 && min == 0 && max == 0)
                continue;
            // The first number of the device range is part of the text, since it is what separates
            // the two C rows, C0 and C200.
            latched << QString("%1%2:%3-%4/%5-%6")
                           .arg(r[0], r[3])
                           .arg(start)
                           .arg(end)
                           .arg(min)
                           .arg(max);
            // a default range inside the allowed one, inside the device range
            QVERIFY(min <= start && start <= end && end <= max);
            // For C200 the chain reads 200 <= 200 <= 220 <= 255 <= 255 <= 255, from the device
            // range through the allowed range to the default range.
            QVERIFY(first <= min && max <= last);
        }
        // One expected list serves all models, so the latch settings must stay the same, and in
        // the same row order, in every configuration workbook.
        QCOMPARE(latched, (QStringList{"M0:500-1023/0-1023", "S0:500-999/0-999", "C0:100-199/0-199",
                                       "C200:220-255/200-255", "D0:200-511/0-511"}));
    }

    // The reader narrows SM and SD ending at 1359 to 0..1023 for 32TD controllers: only the
    // RZ50 has such rows, and they are the only rows ending at 1359.
    void rule32TDRows_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("narrowed");
        for (const QString &m : groupAModels())
            QTest::newRow(qPrintable(m)) << m << "";
        // Each entry is the symbol and its point count; 1360 points are the numbers 0 to 1359.
        QTest::newRow("RZ50") << "RZ50"
                              << "SM:1360 SD:1360";
        QTest::newRow("RZ52") << "RZ52"
                              << "";
        QTest::newRow("RZ60") << "RZ60"
                              << "";
    }
    void rule32TDRows()
    {
        QFETCH(QString, model);
        QFETCH(QString, narrowed);
        QStringList got;
        // Compares the text of the last number for every symbol, so a row of another device ending
        // at 1359 would also appear in the list and fail the test.
        for (const QStringList &r : registerData(sheetOf(open(model + ".xls"), "Register")))
            if (r[4] == "1359")
                got << r[0] + ":" + r[2];
        QCOMPARE(got.join(' '), narrowed);
        if (!narrowed.isEmpty()) {
            // the code tables keep their 1359 rows
            auto wb = open(model + ".xls");
            QCOMPARE(codeCell(wb->sheet("INS_Machine_Code"), "SM", 0, "LD"), QString("0x03D3"));
            bool found = false;
            // Only columns 0 to 2 are read, which is enough for the device and its last number.
            for (const QStringList &r : rowsUntilTerminator(wb->sheet("INS_Type"), 2, 2))
                found = found || (r[0] == "SM" && r[2] == "1359");
            QVERIFY(found);
        }
    }

    void communication_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("linkTypes");
        for (const QString &m : configModels())
            QTest::newRow(qPrintable(m)) << m << (m == "RZ15" ? 1 : 5);
    }
    void communication()
    {
        QFETCH(QString, model);
        QFETCH(int, linkTypes);
        const tv::XlsSheet *s = sheetOf(open(model + ".xls"), "Communication");
        QVERIFY(s);
        // One heading row and one data row; the sheet has no terminator row to look for.
        QCOMPARE(s->rowCount(), 2);
        QCOMPARE(s->integer(1, 0), linkTypes);
        // The order of the speeds counts, because the split list is compared as a whole.
        QCOMPARE(cell(s, 1, 1).split('/'), (QStringList{"9600", "19200", "115200"}));
        QCOMPARE((QStringList{cell(s, 1, 2), cell(s, 1, 3), cell(s, 1, 4), cell(s, 1, 5)}),
                 (QStringList{"9600", "EVEN", "7", "1"}));
        // the serial defaults are read as texts
        for (int c = 2; c <= 5; ++c)
            QCOMPARE(s->value(1, c).type(), QVariant::String);
    }

    void protocol_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("ports");
        // Each port is written as its name, an equals sign and the protocol cell. The ports are
        // joined by blanks in sheet order, so a model with COM0 alone, such as RZ60, has just this
        // text.
        const QString com0 = "COM0=H/RS2/MM/MS";
        const QString full = "=H/RS/RS2/MM/MS/PM/PS/NM/NS/CAN";
        for (const char *m : {"RZ10", "RZ12", "RZ20", "RZ30", "RZ50", "RZ52", "QV30", "QV35"})
            QTest::newRow(m) << QString(m) << com0 + " COM1" + full + " COM2" + full;
        QTest::newRow("RZ15") << "RZ15" << com0 + " COM1" + full;
        QTest::newRow("QV20") << "QV20" << com0 + " COM1" + full;
        QTest::newRow("RZ60") << "RZ60" << com0;
    }
    void protocol()
    {
        QFETCH(QString, model);
        QFETCH(QString, ports);
        const tv::XlsSheet *s = sheetOf(open(model + ".xls"), "Protocol");
        QVERIFY(s);
        QCOMPARE(s->integer(0, 0), 0);
        QCOMPARE(s->integer(0, 1), 1);
        QStringList got;
        // Declared outside the loop because the row where the loop stops is checked afterwards.
        int r = 2;
        for (; r < s->rowCount(); ++r) {
            const QString port = cell(s, r, 0);
            if (port.isEmpty() || port == "-1")
                break;
            got << port + "=" + cell(s, r, 1);
        }
        QCOMPARE(got.join(' '), ports);
        // The loop also stops at an empty port cell, but only -1 counts as a proper end of the
        // list.
        QCOMPARE(cell(s, r, 0), QString("-1"));
        // the side table names every abbreviation any port uses
        QStringList named;
        // The side table in column 3 runs through all rows of the sheet, regardless of where the
        // port list ends. It names the same ten protocols for every model, even when its ports use
        // fewer.
        for (int i = 2; i < s->rowCount(); ++i)
            if (!cell(s, i, 3).isEmpty())
                named << cell(s, i, 3);
        QCOMPARE(named, QString("H RS RS2 MM MS PM PS NM NS CAN").split(' '));
    }

    void codeTableSizes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<int>>("sizes"); // machine code, type, double word, application
        for (const QString &m : groupAModels())
            QTest::newRow(qPrintable(m)) << m << QList<int>{32, 32, 10, 81};
        // The double word sheet has three rows more here, for SM 0 to 1023 and the upper X and Y
        // ranges; doubleWordRows_data lists them.
        for (const QString &m : rz50Family())
            QTest::newRow(qPrintable(m)) << m << QList<int>{33, 33, 13, 83};
    }
    void codeTableSizes()
    {
        QFETCH(QString, model);
        QFETCH(QList<int>, sizes);
        auto wb = open(model + ".xls");
        QVERIFY(wb);
        bool t1 = false, t2 = false, t3 = false, t4 = false;
        // The code tables have a row of column numbers and a row of titles above the data and
        // start at row 2; the other two sheets have one heading row and start at row 1.
        const int n1 = rowsUntilTerminator(wb->sheet("INS_Machine_Code"), 2, 19, &t1).size();
        const int n2 = rowsUntilTerminator(wb->sheet("INS_Type"), 2, 19, &t2).size();
        const int n3 = rowsUntilTerminator(wb->sheet("Double_Word_INS"), 1, 3, &t3).size();
        const int n4 = rowsUntilTerminator(wb->sheet("Application_INS"), 1, 8, &t4).size();
        QCOMPARE((QList<int>{n1, n2, n3, n4}), sizes);
        // The counts alone would not show whether a table ended at its terminator or merely at the
        // end of the sheet.
        QVERIFY(t1 && t2 && t3 && t4);
        const tv::XlsSheet *mc = wb->sheet("INS_Machine_Code");
        const tv::XlsSheet *ty = wb->sheet("INS_Type");
        for (int c = 0; c < 20; ++c) {
            QCOMPARE(mc->integer(0, c), c);
            QCOMPARE(ty->integer(0, c), c);
        }
        QStringList mcTitles, tyTitles;
        for (int c = 3; c < 20; ++c) {
            mcTitles << cell(mc, 1, c);
            tyTitles << cell(ty, 1, c);
        }
        QCOMPARE(mcTitles, kMachineCodeTitles);
        QCOMPARE(tyTitles, kTypeTitles);
        // every kind cell is a digit 0..4 followed by #; X and Y numbers in octal digits
        const QRegularExpression kindCell("^[0-4]#$");
        for (const QStringList &r : rowsUntilTerminator(ty, 2, 19)) {
            for (int c = 3; c < 20; ++c)
                QVERIFY2(kindCell.match(r[c]).hasMatch(), qPrintable(r.join(',')));
            if (r[0] == "X" || r[0] == "Y")
                QVERIFY(r[2] == "377" || r[2] == "2377");
        }
    }

    // Cells of the two basic-instruction code tables; "absent" when the table has no such row.
    void codeCells_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("min");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QString>("value");
        QTest::newRow("code M LD") << "INS_Machine_Code"
                                   << "RZ30"
                                   << "M" << 0 << "LD"
                                   << "0x2000";
        // Cells are compared as text including the case of the hex digits, so 0xD000 would fail
        // here.
        QTest::newRow("code M SET lower case") << "INS_Machine_Code"
                                               << "RZ30"
                                               << "M" << 0 << "SET"
                                               << "0xd000";
        // M is split into several rows, and the lower limit selects among them: 0, 1536 and 3584
        // each have their own codes.
        QTest::newRow("code M2 LD") << "INS_Machine_Code"
                                    << "RZ30"
                                    << "M" << 1536 << "LD"
                                    << "0x01c2";
        QTest::newRow("code M3 PLF") << "INS_Machine_Code"
                                     << "QV35"
                                     << "M" << 3584 << "PLF"
                                     << "0x0209";
        QTest::newRow("code T RST") << "INS_Machine_Code"
                                    << "RZ10"
                                    << "T" << 0 << "RST"
                                    << "0x000C";
        QTest::newRow("code TV RST A") << "INS_Machine_Code"
                                       << "RZ30"
                                       << "TV" << 0 << "RST"
                                       << "0x020C";
        QTest::newRow("code CZ RST A") << "INS_Machine_Code"
                                       << "QV20"
                                       << "CZ" << 0 << "RST"
                                       << "0x020C";
        QTest::newRow("code TV RST 50") << "INS_Machine_Code"
                                        << "RZ50"
                                        << "TV" << 0 << "RST"
                                        << "0x0204";
        QTest::newRow("code CZ RST 60") << "INS_Machine_Code"
                                        << "RZ60"
                                        << "CZ" << 0 << "RST"
                                        << "0x0204";
        QTest::newRow("code XV LD") << "INS_Machine_Code"
                                    << "RZ30"
                                    << "XV" << 0 << "LD"
                                    << "0x03c2";
        QTest::newRow("code Dxy OUT") << "INS_Machine_Code"
                                      << "RZ30"
                                      << "Dxy" << 0 << "OUT"
                                      << "0x0202";
        QTest::newRow("code SDxy ORF") << "INS_Machine_Code"
                                       << "RZ12"
                                       << "SDxy" << 8000 << "ORF"
                                       << "0x03CF";
        QTest::newRow("code Dxy absent") << "INS_Machine_Code"
                                         << "RZ50"
                                         << "Dxy" << 0 << "OUT"
                                         << "absent";
        // SM itself exists in the RZ30 register table's numbering only from a higher limit in this
        // code table, so asking for a row that starts at 0 gives "absent".
        QTest::newRow("code SM low absent") << "INS_Machine_Code"
                                            << "RZ30"
                                            << "SM" << 0 << "LD"
                                            << "absent";
        QTest::newRow("code SM low OUT") << "INS_Machine_Code"
                                         << "RZ50"
                                         << "SM" << 0 << "OUT"
                                         << "0x03D0";
        QTest::newRow("code SM low 52") << "INS_Machine_Code"
                                        << "RZ52"
                                        << "SM" << 0 << "RST"
                                        << "0x03D2";
        QTest::newRow("code Y high OUT") << "INS_Machine_Code"
                                         << "RZ50"
                                         << "Y" << 256 << "OUT"
                                         << "0x03FC";
        // The row exists and the cell is empty, so the result is an empty string, not "absent".
        QTest::newRow("code Y high PLS empty") << "INS_Machine_Code"
                                               << "RZ60"
                                               << "Y" << 256 << "PLS"
                                               << "";
        QTest::newRow("code X high LDF") << "INS_Machine_Code"
                                         << "RZ52"
                                         << "X" << 256 << "LDF"
                                         << "0x03E7";
        // Here the cell is filled with the text 0x0000, which is a different case from the empty
        // PLS cell of Y above.
        QTest::newRow("code X high SET") << "INS_Machine_Code"
                                         << "RZ50"
                                         << "X" << 256 << "SET"
                                         << "0x0000";
        QTest::newRow("kind M LD") << "INS_Type"
                                   << "RZ30"
                                   << "M" << 0 << "LD"
                                   << "1#";
        QTest::newRow("kind M PLS") << "INS_Type"
                                    << "RZ30"
                                    << "M" << 0 << "PLS"
                                    << "2#";
        QTest::newRow("kind M3 OUT") << "INS_Type"
                                     << "RZ10"
                                     << "M" << 3584 << "OUT"
                                     << "3#";
        QTest::newRow("kind S PLS") << "INS_Type"
                                    << "QV30"
                                    << "S" << 0 << "PLS"
                                    << "0#";
        QTest::newRow("kind D RST") << "INS_Type"
                                    << "RZ20"
                                    << "D" << 0 << "RST"
                                    << "3#";
        QTest::newRow("kind TV OUT") << "INS_Type"
                                     << "RZ30"
                                     << "TV" << 0 << "OUT"
                                     << "4#";
        QTest::newRow("kind XV LDP") << "INS_Type"
                                     << "RZ30"
                                     << "XV" << 0 << "LDP"
                                     << "0#";
        QTest::newRow("kind Z RST") << "INS_Type"
                                    << "QV35"
                                    << "Z" << 0 << "RST"
                                    << "3#";
        QTest::newRow("kind SM low") << "INS_Type"
                                     << "RZ50"
                                     << "SM" << 0 << "LD"
                                     << "2#";
        // 400 is octal for 256, so this is the same X range that the INS_Machine_Code cases select
        // with 256.
        QTest::newRow("kind X octal") << "INS_Type"
                                      << "RZ60"
                                      << "X" << 400 << "ORF"
                                      << "2#";
        QTest::newRow("kind Y octal") << "INS_Type"
                                      << "RZ52"
                                      << "Y" << 400 << "SET"
                                      << "2#";
        QTest::newRow("kind X octal absent") << "INS_Type"
                                             << "RZ30"
                                             << "X" << 400 << "LD"
                                             << "absent";
        QTest::newRow("kind SDxy absent") << "INS_Type"
                                          << "RZ60"
                                          << "SDxy" << 8000 << "LD"
                                          << "absent";
    }
    void codeCells()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, model);
        QFETCH(QString, device);
        QFETCH(int, min);
        QFETCH(QString, mnemonic);
        QFETCH(QString, value);
        const tv::XlsSheet *s = sheetOf(open(model + ".xls"), qPrintable(sheet));
        // Needed before codeCell, which reads the sheet's column count at once.
        QVERIFY(s);
        QCOMPARE(codeCell(s, device, min, mnemonic), value);
    }

    void machineCodeCellsAreHexTexts_data() { addModelRows(configModels()); }
    void machineCodeCellsAreHexTexts()
    {
        QFETCH(QString, model);
        auto wb = open(model + ".xls");
        const tv::XlsSheet *s = wb->sheet("INS_Machine_Code");
        const QRegularExpression hex("^0x[0-9A-Fa-f]{4}$");
        // The rows come back as texts without their positions, so the sheet row is counted
        // alongside to reach the stored cell type. It starts at 2 like the data and has to advance
        // once per row, after all columns are done.
        int r = 2;
        for (const QStringList &row : rowsUntilTerminator(s, 2, 19)) {
            for (int c = 3; c < 20; ++c) {
                // An empty cell is allowed, as for PLS on the upper Y range; only filled cells
                // must be four-digit hex texts.
                if (row[c].isEmpty())
                    continue;
                QCOMPARE(s->value(r, c).type(), QVariant::String);
                QVERIFY2(hex.match(row[c]).hasMatch(), qPrintable(row[c]));
            }
            ++r;
        }
        // the XV device is written with blanks around it and reads as XV
        bool sawXV = false;
        // text() gives the cell with its blanks, cell() without them. The flag stays false when no
        // cell has the blanks, so the test also fails if the workbook is tidied up, and the
        // trimming then no longer has an example.
        for (int i = 2; i < s->rowCount(); ++i)
            if (s->text(i, 0) == " XV ")
                sawXV = cell(s, i, 0) == "XV";
        QVERIFY(sawXV);
    }

    void doubleWordRows_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("rows");
        // Rows are separated by a bar and cells by a blank: device, first, last, offset. The X and
        // Y limits are octal digits, so 377 is 255. The second M row supplies the 0xA000 used for
        // M2000 in classicWords.
        const QString a = "M 0 1535 0x8000|M 1536 7679 0xA000|SM 8000 8255 0x8000|"
                          "SM 8256 8511 0x8000|S 0 4095 0x8000|X 0 377 0x8000|Y 0 377 0x8000|"
                          "T 0 512 0x8000|C 0 255 0x8000|N 0 7 0x8000";
        // The same rows as above plus SM 0 to 1023 and the upper X and Y ranges, whose offset is
        // the plain text 0. That makes 13 rows against 10, as in codeTableSizes_data.
        const QString f = "M 0 1535 0x8000|M 1536 7679 0xA000|SM 0 1023 0x8000|"
                          "SM 8000 8255 0x8000|SM 8256 8511 0x8000|S 0 4095 0x8000|"
                          "X 0 377 0x8000|Y 0 377 0x8000|X 400 2377 0|Y 400 2377 0|"
                          "T 0 512 0x8000|C 0 255 0x8000|N 0 7 0x8000";
        for (const QString &m : groupAModels())
            QTest::newRow(qPrintable(m)) << m << a;
        for (const QString &m : rz50Family())
            QTest::newRow(qPrintable(m)) << m << f;
    }
    void doubleWordRows()
    {
        QFETCH(QString, model);
        QFETCH(QString, rows);
        const tv::XlsSheet *s = sheetOf(open(model + ".xls"), "Double_Word_INS");
        QVERIFY(s);
        QStringList got;
        for (const QStringList &r : rowsUntilTerminator(s, 1, 3))
            got << r.join(' ');
        QCOMPARE(got.join('|'), rows);
    }

    void applicationForms_data() { addModelRows(configModels()); }
    void applicationForms()
    {
        QFETCH(QString, model);
        QString forms =
            "M M M SM S X Y T T C C D D SD R H K Z V P PZ PV K1 K2 K3 K4 K5 K6 K7 K8 KZ KV K1V "
            "K2V K3V K4V K1Z K2Z K3Z K4Z K5Z K6Z K7Z K8Z DZ DZ SDZ CZ CZ DV DV SDV TV TZ TV TZ "
            "CV CV ASCII_Char HZ HV I XV YV MV MV MV SMV SV XZ YZ MZ MZ MZ SMZ SZ E RV RZ Dxy SDxy";
        // The family list is made from the common one: a second row each for SM, X, Y and SD, and
        // no Dxy and SDxy. With 81 rows this gives 81 + 4 - 2 = 83. The blanks around the patterns
        // keep them from matching inside longer names such as SMZ.
        if (rz50Family().contains(model)) {
            forms.replace(" SM S X Y ", " SM SM S X X Y Y ");
            forms.replace(" D D SD R ", " D D SD SD R ");
            forms.remove(" Dxy SDxy");
        }
        const tv::XlsSheet *s = sheetOf(open(model + ".xls"), "Application_INS");
        QVERIFY(s);
        const QVector<QStringList> rows = rowsUntilTerminator(s, 1, 8);
        // ASCII Char is the one device name here with a blank in it, so it gets an underscore to
        // stay a single entry in the blank-separated list.
        QCOMPARE(column(rows, 0).join(' ').replace("ASCII Char", "ASCII_Char"), forms);
        // Data starts at sheet row 1, so r runs up to and including the number of rows.
        for (int r = 1; r <= rows.size(); ++r) {
            // Columns 5 to 8 hold four hex texts, each with at least the value 0x8000; the last
            // two are exactly 0x8000 in every row.
            for (int c = 5; c <= 8; ++c) {
                QCOMPARE(s->value(r, c).type(), QVariant::String);
                QVERIFY(hexValue(cell(s, r, c)) >= 0x8000);
            }
            QCOMPARE(cell(s, r, 7), QString("0x8000"));
            QCOMPARE(cell(s, r, 8), QString("0x8000"));
            // a range is given exactly where the row depends on it
            const bool ranged = s->integer(r, 2) == 1;
            QCOMPARE(!s->isEmpty(r, 3) && !s->isEmpty(r, 4), ranged);
        }
    }

    void applicationRows_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("row"); // device bit range min max flag1 flag2
        // Empty cells are left out of the row text, so a device without a range has five entries,
        // such as T 0 0 0x8600 0x8200, and one with a range has seven.
        for (const QString &m : configModels()) {
            const bool f = rz50Family().contains(m);
            auto add = [&m](const QString &row) {
                QTest::newRow(qPrintable(m + " " + row)) << m << row;
            };
            add("M 1 1 0 1535 0x8400 0x8000");
            add("T 0 0 0x8600 0x8200");
            add("C 0 0 0x8600 0x8400");
            // D is split at 1000, and the second flag changes from 0x8600 to 0x8800. classicWords
            // relies on the first of these rows for D100.
            add("D 0 1 0 999 0x8600 0x8600");
            add("D 0 1 1000 7999 0x8600 0x8800");
            add("R 0 1 0 32767 0x8600 0x9800");
            add("H 0 0 0x8200 0x8000");
            add("K 0 0 0x8000 0x8000");
            add("P 0 0 0x8800 0x8000");
            add("K4 0 0 0x8400 0x8800");
            add("KV 0 0 0x9000 0x8000");
            add("DZ 0 1 0 999 0xA600 0x8600");
            add("DV 0 1 0 999 0x9600 0x8600");
            add("ASCII Char 0 0 0x8A00 0x8000");
            add("E 0 0 0x8000 0x9000");
            if (!f) {
                add("Dxy 1 0 0x8600 0x9400");
                // The rows below belong to the RZ50 family alone, just as Dxy is expected only
                // outside it.
                continue;
            }
            // The upper limit of the low SM and SD rows is 1023 for RZ52 and 1359 for the other
            // models of the family.
            const QString low = m == "RZ52" ? "1023" : "1359";
            add("SM 1 1 0 " + low + " 0xA600 0x8C00");
            add("SM 1 1 8000 8511 0x8400 0x8000");
            add("X 1 1 0 255 0x8400 0x8000");
            // Application_INS writes the X and Y limits in decimal: 256 to 1279 are the octal 400
            // to 2377 of Double_Word_INS.
            add("X 1 1 256 1279 0xAA00 0x8000");
            add("Y 1 1 0 255 0x8400 0x8000");
            add("Y 1 1 256 1279 0xAA00 0x8200");
            add("SD 0 1 0 " + low + " 0xA600 0x8A00");
        }
    }
    void applicationRows()
    {
        QFETCH(QString, model);
        QFETCH(QString, row);
        const tv::XlsSheet *s = sheetOf(open(model + ".xls"), "Application_INS");
        QVERIFY(s);
        QStringList all;
        // Reads up to column 6 only; columns 7 and 8 are the same in every row and are checked in
        // applicationForms.
        for (const QStringList &r : rowsUntilTerminator(s, 1, 6)) {
            QStringList cells = r;
            cells.removeAll(QString());
            all << cells.join(' ');
        }
        // This only asks whether the row is present somewhere. The number of rows is fixed by
        // codeTableSizes and their order by applicationForms.
        QVERIFY2(all.contains(row), qPrintable(row));
    }
};
// The class has Q_OBJECT and is defined in a .cpp file, so the moc include after this line is
// required; without it the meta-object through which Qt Test finds the slots would not be defined.
TV_TEST_CLASS(TestConfigWorkbooks)

#include "tst_configworkbooks.moc"
