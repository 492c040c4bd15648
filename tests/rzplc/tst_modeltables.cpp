// The configuration workbook reader and the per-model tables over fixture workbooks.
#include "confighelper.h"
#include "machinecode.h"
#include "plc.h"
#include "project.h"
#include "registerofplc.h"
#include "softcomponentarea.h"
#include "rzplctest.h"
#include "testregistry.h"
#include "workbookcells.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Spells each record as name, first and last address in list order, so a whole table compares as
// text. The data type is left out, which is why the two T rows of RZ30 both read T0-511.
QStringList names(const QList<registerOfPLC *> &regs)
{
    QStringList out;
    for (const registerOfPLC *r : regs)
        out << QStringLiteral("%1%2-%3").arg(r->name()).arg(r->first()).arg(r->last());
    return out;
}

// Adds the data type after a slash to tell rows of one device apart, such as C0-199/6 and
// C200-255/4. A null record becomes "none", so an expected miss is compared like a hit.
QString describe(const registerOfPLC *r)
{
    if (!r)
        return QStringLiteral("none");
    return QStringLiteral("%1%2-%3/%4")
        .arg(r->name())
        .arg(r->first())
        .arg(r->last())
        .arg(r->dataType());
}

} // namespace

// Loads fixture workbooks through the project and specificPLC singletons and compares the
// resulting tables with known rows. A test usually calls select, which sets up both singletons for
// a model, and then queries the returned object; some go on to switch the model on it or use
// configHelper directly. The workbook folder and the two singletons are shared state, so init and
// cleanup reset them around each test and each data row.
class TestModelTables : public QObject
{
    Q_OBJECT
private:
    // Sets the project's model first, because plcUID is read from the project for setModel. The
    // specificPLC starts as "NONE", a model that reads no workbook, so the load happens in
    // setModel. A test that selects a second time destroys both instances beforehand.
    specificPLC *select(const QString &model, const QString &points = QString())
    {
        project::createInstance();
        project::instance()->setPLCModel(model, points);
        specificPLC *plc = specificPLC::createInstance("NONE");
        plc->setModel(model, project::instance()->plcUID());
        return plc;
    }

private slots:
    void init() { setWorkbookFolder(":/rzfixture"); }
    // Runs after a failed test as well, so neither the singletons nor a changed workbook folder
    // reach the next one. The specificPLC goes before the project, the reverse of the order in
    // select.
    void cleanup()
    {
        specificPLC::destroyInstance();
        project::destroyInstance();
        setWorkbookFolder(":/configs/");
    }

    void registerRecords()
    {
        specificPLC *plc = select("RZ30");
        QVERIFY(plc->configWorkbookLoaded());
        // Heading rows are no data; the terminator ends the sheet.
        QCOMPARE(names(plc->registers()),
                 (QStringList{"X0-255", "Y0-255", "M0-3583", "M3584-7679", "SM8000-8511", "T0-511",
                              "T0-511", "C0-255", "C0-199", "C200-255", "D0-7999", "SD8000-8511",
                              "V0-7", "Z0-7", "K-32768-32767", "K-2147483648-2147483647",
                              "H0-65535", "H0-4294967295", "P0-4095"}));
        // Records are addressed by their position in the list above: 2 is the first M row, 9 is
        // C200-255, 12 is V and 17 is the wide H row. A row added to the fixture before them
        // shifts these indexes.
        const registerOfPLC *m = plc->registers().at(2);
        QCOMPARE(m->radix(), 10);
        // The count includes both ends: 3583 - 0 + 1 = 3584.
        QCOMPARE(m->pointCount(), qint64(3584));
        QVERIFY(m->commentable());
        QCOMPARE(m->latchStart(), 500);
        QCOMPARE(m->latchEnd(), 1023);
        QCOMPARE(m->latchMinStart(), 0);
        QCOMPARE(m->latchMaxEnd(), 1023);
        QVERIFY(m->readable() && m->writable());
        // Access joins two bits, 1 for readable and 2 for writable. M has both and gives 3; X
        // below gives 1.
        QCOMPARE(m->access(), 3);
        QCOMPARE(m->dataType(), 1);
        QVERIFY(m->indexable());
        QVERIFY(!m->isIndexRegister());
        QCOMPARE(m->numberAdd(), 0x0800); // hexadecimal cell
        QCOMPARE(m->numberSub(), 1536);
        QCOMPARE(m->numberMul(), 1);
        const registerOfPLC *x = plc->registers().at(0);
        QCOMPARE(x->radix(), 8); // X and Y numbers are octal
        QCOMPARE(x->access(), 1);
        QCOMPARE(x->numberAdd(), 0x0400);
        const registerOfPLC *h = plc->registers().at(17);
        QCOMPARE(h->radix(), 16);
        // The range 0 to 4294967295 holds 2^32 points, one more than 32 unsigned bits can express,
        // so counts and bounds are compared as 64-bit values.
        QCOMPARE(h->pointCount(), Q_INT64_C(4294967296));
        QCOMPARE(h->last(), Q_INT64_C(4294967295));
        const registerOfPLC *c32 = plc->registers().at(9);
        QCOMPARE(c32->latchMinStart(), 200);
        QCOMPARE(c32->numberMul(), 4);
        QVERIFY(plc->registers().at(12)->isIndexRegister());
    }

    void registerLineParsing()
    {
        // A record can also be built from one comma-separated line. Here the number to add is
        // written in decimal, 32768, whereas the workbook cells for it are hexadecimal.
        registerOfPLC r("D,10,8000,0,7999,1,200,511,0,511,1,1,6,1,0,32768,8000,2");
        QCOMPARE(r.name(), QString("D"));
        QCOMPARE(r.numberAdd(), 32768);
        QCOMPARE(r.access(), 3);
        // Both ends belong to the range: 0 and 7999 are held, 8000 and -1 are not.
        QVERIFY(r.holds(0) && r.holds(7999) && !r.holds(8000) && !r.holds(-1));
        // Puts 2 into the yes/no fields. Since 2 does not count as true, readable is off, and with
        // writable still 1 the access comes out as 2.
        registerOfPLC flags("Q,10,1,0,0,2,0,0,0,0,2,1,1,2,2,0,0,1");
        QVERIFY(!flags.commentable()); // only 1 is true
        QVERIFY(!flags.readable());
        QCOMPARE(flags.access(), 2);
        QVERIFY(!flags.indexable() && !flags.isIndexRegister());
        // A line that stops after the radix is accepted, and the missing last address reads as 0.
        registerOfPLC shortLine("B,10");
        QCOMPARE(shortLine.radix(), 10);
        QCOMPARE(shortLine.last(), qint64(0));
    }

    // Data types and kinds are bit masks. findRegister prefers a row whose type equals the kind
    // and otherwise takes one that shares a bit: K with kind 6 has no equal row, so the first K
    // row, type 2, wins. Kind 3 on C or T is special: the type 1 row shares a bit and comes first,
    // but the type 6 row is expected.
    void lookups_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("expected");
        // findRegister (name, kind)
        QTest::newRow("C kind 3 skips the bit row") << "find"
                                                    << "C" << 3 << 0 << "C0-199/6";
        QTest::newRow("T kind 3 skips the bit row") << "find"
                                                    << "T" << 3 << 0 << "T0-511/6";
        QTest::newRow("M kind 3 takes the bit row") << "find"
                                                    << "M" << 3 << 0 << "M0-3583/1";
        QTest::newRow("D kind 3 takes a word row") << "find"
                                                   << "D" << 3 << 0 << "D0-7999/6";
        QTest::newRow("V kind 3 (type 3)") << "find"
                                           << "V" << 3 << 0 << "V0-7/3";
        QTest::newRow("V kind 5 searched as 2") << "find"
                                                << "V" << 5 << 0 << "V0-7/3";
        QTest::newRow("Z kind 5 exact miss, shared bit") << "find"
                                                         << "Z" << 5 << 0 << "Z0-7/7";
        // C0-199/6 comes earlier in the sheet and shares bit 4, yet C200-255/4 is expected,
        // because an equal type goes before a shared bit.
        QTest::newRow("C kind 4 exact") << "find"
                                        << "C" << 4 << 0 << "C200-255/4";
        QTest::newRow("C kind 1 exact") << "find"
                                        << "C" << 1 << 0 << "C0-255/1";
        QTest::newRow("K kind 4 exact") << "find"
                                        << "K" << 4 << 0 << "K-2147483648-2147483647/4";
        QTest::newRow("K kind 6 shared bit, first") << "find"
                                                    << "K" << 6 << 0 << "K-32768-32767/2";
        QTest::newRow("P kind 16") << "find"
                                   << "P" << 16 << 0 << "P0-4095/16";
        QTest::newRow("names compare exactly") << "find"
                                               << "m" << 1 << 0 << "none";
        QTest::newRow("no such kind") << "find"
                                      << "X" << 8 << 0 << "none";
        // findRegisterInRange (name, kinds, address)
        QTest::newRow("M bit in second row") << "inRange"
                                             << "M" << 1 << 4000 << "M3584-7679/1";
        QTest::newRow("M past the end") << "inRange"
                                        << "M" << 1 << 7680 << "none";
        QTest::newRow("T bit row ends at 511") << "inRange"
                                               << "T" << 1 << 600 << "none";
        // Three C rows are in play. C0-255 holds 210 but its type 1 shares no bit with 6, C0-199
        // shares bits but ends too early, and C200-255/4 meets both conditions.
        QTest::newRow("C word kinds") << "inRange"
                                      << "C" << 6 << 210 << "C200-255/4";
        QTest::newRow("K negative") << "inRange"
                                    << "K" << 2 << -32768 << "K-32768-32767/2";
        // The double word K row does hold -32769, but its type 4 shares no bit with kind 2, so the
        // result is a miss.
        QTest::newRow("K below word range") << "inRange"
                                            << "K" << 2 << -32769 << "none";
        QTest::newRow("K dword holds int min")
            << "inRange"
            << "K" << 4 << int(0x80000000) << "K-2147483648-2147483647/4";
        // Lookups take the plain number, not the octal digits: X377 is 3*64 + 7*8 + 7 = 255, the
        // last X. The Y row below passes 377 itself and misses.
        QTest::newRow("octal X by its decimal number") << "inRange"
                                                       << "X" << 1 << 255 << "X0-255/1";
        QTest::newRow("X beyond") << "inRange"
                                  << "X" << 1 << 256 << "none";
        // findRegisterAt (name, address): any data type
        QTest::newRow("C at 210") << "at"
                                  << "C" << 0 << 210 << "C0-255/1";
        QTest::newRow("SM at 8000") << "at"
                                    << "SM" << 0 << 8000 << "SM8000-8511/1";
        QTest::newRow("SM at 7999") << "at"
                                    << "SM" << 0 << 7999 << "none";
        QTest::newRow("Y octal 377 is beyond") << "at"
                                               << "Y" << 0 << 377 << "none";
    }
    void lookups()
    {
        QFETCH(QString, query);
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, address);
        QFETCH(QString, expected);
        specificPLC *plc = select("RZ30");
        // A "find" row ignores the address and an "at" row ignores the kind; the data table fills
        // these with 0.
        const registerOfPLC *r = query == "find" ? plc->findRegister(name, kind)
                                 : query == "inRange"
                                     ? plc->findRegisterInRange(name, kind, address)
                                     : plc->findRegisterAt(name, address);
        QCOMPARE(describe(r), expected);
    }

    void listQueries()
    {
        specificPLC *plc = select("RZ30");
        // The range covers both M rows, with 0 from the first and 7679 from the second. Low starts
        // at the int maximum, so a value left unset would show.
        int low = 2147483647, high = 0;
        plc->registerRange("M", low, high);
        QCOMPARE(low, 0);
        QCOMPARE(high, 7679);
        low = 100;
        high = 200;
        plc->registerRange("Q", low, high); // no rows: untouched
        QCOMPARE(low, 100);
        QCOMPARE(high, 200);
        low = 0;
        high = 0;
        plc->registerRange("K", low, high);
        // Written as a subtraction because 2147483648 does not fit an int, so the int minimum
        // cannot be written as one negated int literal.
        QCOMPARE(low, -2147483647 - 1);
        QCOMPARE(high, 2147483647);
        low = 0;
        high = 0;
        plc->registerRange("H", low, high); // 4294967295 is told as the int maximum
        QCOMPARE(high, 2147483647);

        // The areas that keep a latch range: name, first address, default range, bounds.
        QList<SoftComponentArea *> latch;
        plc->latchAreas(latch);
        QStringList areas;
        for (const SoftComponentArea *a : qAsConst(latch))
            areas << QStringLiteral("%1%2 %3-%4 in %5-%6")
                         .arg(a->areaName())
                         .arg(a->firstAddress())
                         .arg(a->defaultLatchStart())
                         .arg(a->defaultLatchEnd())
                         .arg(a->latchMinimum())
                         .arg(a->latchMaximum());
        // M3584-7679 and the bit row C0-255 are absent, so a device name alone does not decide
        // whether there is a latch area. C appears twice, once for each of its word ranges.
        QCOMPARE(areas, (QStringList{"M0 500-1023 in 0-1023", "C0 100-199 in 0-199",
                                     "C200 220-255 in 200-255", "D0 200-511 in 0-511"}));
        QList<registerOfPLC *> index;
        plc->indexRegisters(index);
        QCOMPARE(names(index), (QStringList{"V0-7", "Z0-7"}));
        QList<registerOfPLC *> comment;
        plc->commentableRegisters(comment);
        // T and C come once each although the sheet has two T rows and three C rows, so a device
        // is not listed again for its word rows. M keeps both rows because they cover different
        // addresses.
        QCOMPARE(names(comment),
                 (QStringList{"X0-255", "Y0-255", "M0-3583", "M3584-7679", "SM8000-8511", "T0-511",
                              "C0-255", "D0-7999", "SD8000-8511", "P0-4095"}));
    }

    void communication()
    {
        specificPLC *plc = select("RZ30");
        QCOMPARE(plc->linkTypes(), 5);
        QStringList rates;
        plc->supportedBaudRates(rates);
        QCOMPARE(rates, (QStringList{"9600", "19200", "115200"}));
        QCOMPARE(rzplctest::serialSettings(plc), QStringList({"9600", "7", "EVEN", "1"}));
        // The list starts with an entry to show that modelSerialPorts appends and does not clear.
        // Callers that reuse a list must empty it themselves, as done for RZ52 further down.
        QStringList ports{"kept"};
        plc->modelSerialPorts(ports);
        QCOMPARE(ports, (QStringList{"kept", "COM0", "COM1", "COM2"}));
        QString protocols;
        QCOMPARE(plc->portProtocols("COM0", protocols), 6);
        QCOMPARE(protocols, QString("H/RS2/MM/MS"));
        // Unlike the port list, the protocol string is replaced: nothing from COM0 is left in
        // front of the COM2 text.
        plc->portProtocols("COM2", protocols);
        QCOMPARE(protocols, QString("H/RS/RS2/MM/MS/PM/PS/NM/NS/CAN"));
        protocols = "untouched";
        plc->portProtocols("COM9", protocols); // below the end mark: not read
        QCOMPARE(protocols, QString("untouched"));

        // RZ52 fixture: serial link only, other defaults, two ports.
        specificPLC::destroyInstance();
        project::destroyInstance();
        plc = select("RZ52");
        QCOMPARE(plc->linkTypes(), 1);
        QCOMPARE(rzplctest::serialSettings(plc), QStringList({"19200", "8", "ODD", "2"}));
        ports.clear();
        plc->modelSerialPorts(ports);
        QCOMPARE(ports, (QStringList{"COM0", "COM1"}));
    }

    void codeTables()
    {
        specificPLC *plc = select("RZ30");
        const machineCode *mc = plc->machineCodeGenerator();
        // The operand type lookup of the elements reads the generator's INS_Type list.
        QCOMPARE(plc->instructionTypeTable().size(), mc->codeTable().size());
        QVERIFY(!plc->instructionTypeTable().isEmpty());
        QCOMPARE(plc->instructionTypeTable().first().mnemonic, mc->codeTable().first().mnemonic);

        // INS_Machine_Code: one entry per device row and mnemonic, cells as written.
        const MachineCodeTable &codes = mc->machineCodes();
        QCOMPARE(codes.size(), 10);
        QCOMPARE(codes.at(0).device, QString("M"));
        QCOMPARE(codes.at(0).max, 1535);
        QCOMPARE(codes.at(0).mnemonic, QString("OUT"));
        // Codes stay text exactly as in the cell, including the case of the digits: 0xC000 here
        // and 0xd000 for SET. An empty cell stays an empty string and does not become a number.
        QCOMPARE(codes.at(0).code, QString("0xC000"));
        QCOMPARE(codes.at(3).mnemonic, QString("SET"));
        QCOMPARE(codes.at(3).code, QString("0xd000"));
        QCOMPARE(codes.at(5).device, QString("XV")); // written with blanks around
        QCOMPARE(codes.at(9).mnemonic, QString("PLS"));
        QVERIFY(codes.at(9).code.isEmpty()); // empty cell

        // INS_Type: the leading digit of cells like "1#".
        const InstructionTypeTable &kinds = mc->codeTable();
        QCOMPARE(kinds.size(), 15);
        QCOMPARE(kinds.at(4).kind, int(Double_Word_Ins));
        QCOMPARE(kinds.at(5).device, QString("X"));
        // The register record of X ends at 255 while this table says 377. Both mean the same last
        // X, so an address must be in the matching notation before it is compared with this limit.
        QCOMPARE(kinds.at(5).max, 377); // octal digits read as written
        QCOMPARE(kinds.at(7).kind, int(Not_Allowed_Ins));
        QCOMPARE(kinds.at(8).kind, int(Application_Ins));
        // A cell without a leading digit gives kind 0 and its row is kept, so the size of 15
        // includes such rows.
        QCOMPARE(kinds.at(9).kind, 0);  // "x"
        QCOMPARE(kinds.at(14).kind, 0); // empty
        QCOMPARE(kinds.at(10).kind, int(Far_Word_Ins));

        // Double_Word_INS: data from sheet row 1, hexadecimal offsets.
        const DoubleWordTable &dw = mc->doubleWordOffsets();
        QCOMPARE(dw.size(), 3);
        QCOMPARE(dw.at(0).offset, 0x8000);
        QCOMPARE(dw.at(1).offset, 0xA000); // 0X prefix
        QCOMPARE(dw.at(1).min, 1536);
        QCOMPARE(dw.at(2).device, QString("N"));
        // The hexadecimal offset cell is expected as a decimal number here: 1024 is 0x400.
        QCOMPARE(dw.at(2).offset, 1024);

        // Application_INS.
        const ApplicationTable &app = mc->applicationTypes();
        QCOMPARE(app.size(), 4);
        QVERIFY(app.at(0).isBit && app.at(0).rangeDependent);
        QCOMPARE(app.at(0).max, 1535);
        QCOMPARE(app.at(0).typeFlag1, 0x8400);
        QVERIFY(!app.at(1).isBit && !app.at(1).rangeDependent);
        // Empty limit cells read as 0, so a 0 here may also mean that no limit was written.
        QCOMPARE(app.at(1).min, 0); // empty cells
        QCOMPARE(app.at(1).typeFlag2, 0x8200);
        QCOMPARE(app.at(2).device, QString("ASCII Char"));
        QCOMPARE(app.at(2).typeFlag2, 0);     // 0x0
        QCOMPARE(app.at(2).typeFlag3, 34304); // 0X8600
        QCOMPARE(app.at(3).typeFlag2, 0x9000);
    }

    void hexadecimalCells_data()
    {
        QTest::addColumn<QString>("cell");
        // The row values are wrapped in qint64 because Qt Test requires the type of each value to
        // match its column exactly; a plain int would not.
        QTest::addColumn<qint64>("value");
        QTest::newRow("0x0") << "0x0" << qint64(0);
        QTest::newRow("0x0400") << "0x0400" << qint64(1024);
        QTest::newRow("0X8600") << "0X8600" << qint64(34304);
        QTest::newRow("0x800000") << "0x800000" << qint64(0x800000);
        QTest::newRow("one character") << "8" << qint64(8);
        // Text that is no number gives 0, the same as "0x0" and an empty cell, so the caller
        // cannot tell a bad cell from a real zero.
        QTest::newRow("not a number") << "0xG1" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void hexadecimalCells()
    {
        QFETCH(QString, cell);
        QFETCH(qint64, value);
        QCOMPARE(wbcell::hexText(cell), value);
    }

    void rz50Variants()
    {
        // Other point counts keep SM and SD 0..1359.
        specificPLC *plc = select("RZ50", "60");
        QCOMPARE(describe(plc->findRegisterAt("SM", 1359)), QString("SM0-1359/1"));
        // 0 to 1359 with both ends counted gives 1360 points; the narrowed 0 to 1023 below gives
        // 1024.
        QCOMPARE(plc->findRegisterAt("SM", 1359)->pointCount(), qint64(1360));
        QCOMPARE(plc->registers().size(), 21);
        specificPLC::destroyInstance();
        project::destroyInstance();

        // The 32TD variant narrows them to 0..1023; the code tables keep their rows.
        plc = select("RZ50", "32TD");
        QCOMPARE(describe(plc->findRegisterAt("SM", 0)), QString("SM0-1023/1"));
        QCOMPARE(plc->findRegisterAt("SM", 0)->pointCount(), qint64(1024));
        QCOMPARE(describe(plc->findRegisterAt("SD", 1000)), QString("SD0-1023/6"));
        // Address 1024 lies in the gap that the narrowing leaves: the first SM row now ends at
        // 1023 and the next starts at 8000.
        QVERIFY(!plc->findRegisterAt("SM", 1024));
        QCOMPARE(describe(plc->findRegisterAt("SM", 8000)), QString("SM8000-8511/1"));
        QCOMPARE(plc->machineCodeGenerator()->machineCodes().at(5).device, QString("SM"));
        // Register records and code tables differ on purpose here: the narrowing applies to the
        // records, so the code rows for SM still reach 1359.
        QCOMPARE(plc->machineCodeGenerator()->machineCodes().at(5).max, 1359);
        QCOMPARE(plc->machineCodeGenerator()->codeTable().at(5).max, 1359);
        specificPLC::destroyInstance();
        project::destroyInstance();

        // RZ60: one more device, only COM0; RZ52: a negative radix ends the sheet.
        plc = select("RZ60");
        QVERIFY(plc->findRegister("B", 1));
        QStringList ports;
        plc->modelSerialPorts(ports);
        QCOMPARE(ports, QStringList{"COM0"});
        specificPLC::destroyInstance();
        project::destroyInstance();
        plc = select("RZ52");
        QVERIFY(!plc->findRegister("Q", 1));
        // Neither Q nor AFTER may turn up, which shows that reading stops at the negative radix
        // and does not just skip that row.
        QVERIFY(!plc->findRegister("AFTER", 1));
        QCOMPARE(plc->registers().size(), 21);
    }

    void switchingReplacesEveryTable()
    {
        specificPLC *plc = select("RZ30");
        // A QPointer turns null when its object is deleted, so it can show afterwards that the old
        // records are gone. Plain pointers to records, such as lookup results, must not be kept
        // across setModel.
        QList<QPointer<registerOfPLC>> old;
        for (registerOfPLC *r : plc->registers())
            old << r;
        // The first SM row of RZ30 starts at 8000, while that of RZ60 holds 0. The same check with
        // the opposite result after the switch proves that the new rows are in use.
        QVERIFY(!plc->findRegister("SM", 1)->holds(0));

        project::instance()->setPLCModel("RZ60", "");
        plc->setModel("RZ60", "RZ series/RZ60");
        for (const QPointer<registerOfPLC> &r : old)
            QVERIFY(r.isNull()); // every record of the previous model is gone
        QVERIFY(plc->findRegister("SM", 1)->holds(0));
        QVERIFY(plc->findRegister("B", 1));
        // Position 5 was XV under RZ30, and the double word table had 3 rows instead of 4, so the
        // generator's tables were replaced along with the registers.
        QCOMPARE(plc->machineCodeGenerator()->machineCodes().at(5).device, QString("SM"));
        QCOMPARE(plc->machineCodeGenerator()->doubleWordOffsets().size(), 4);
        QStringList ports;
        plc->modelSerialPorts(ports);
        QCOMPARE(ports, QStringList{"COM0"});

        // The same model again gives equal tables from new records.
        QList<QPointer<registerOfPLC>> first;
        QStringList before = names(plc->registers());
        for (registerOfPLC *r : plc->registers())
            first << r;
        plc->setModel("RZ60", "RZ series/RZ60");
        QCOMPARE(names(plc->registers()), before);
        for (const QPointer<registerOfPLC> &r : first)
            QVERIFY(r.isNull());

        // "NONE" reads nothing and keeps the tables.
        plc->setModel("NONE", "");
        QCOMPARE(names(plc->registers()), before);
        QCOMPARE(plc->getModel(), QString("NONE"));
        QVERIFY(plc->getPLCUID().isEmpty());
    }

    void modelWithoutWorkbook()
    {
        specificPLC *plc = select("RZ30");
        QVERIFY(!plc->registers().isEmpty());
        // RZ40 has no workbook in the fixture folder. Loading RZ30 first matters: its tables were
        // filled, so finding them empty afterwards shows that a failed load leaves nothing behind
        // from the previous model.
        plc->setModel("RZ40", "RZ series/RZ40");
        QVERIFY(!plc->configWorkbookLoaded());
        QVERIFY(plc->configWorkbookError().contains("RZ40.xls"));
        QVERIFY(plc->registers().isEmpty());
        QVERIFY(!plc->findRegister("X", 1));
        QVERIFY(plc->machineCodeGenerator()->machineCodes().isEmpty());
        QVERIFY(plc->machineCodeGenerator()->codeTable().isEmpty());
        QVERIFY(plc->instructionTypeTable().isEmpty());
        QVERIFY(plc->machineCodeGenerator()->doubleWordOffsets().isEmpty());
        QVERIFY(plc->machineCodeGenerator()->applicationTypes().isEmpty());
        QStringList list;
        plc->supportedBaudRates(list);
        plc->modelSerialPorts(list);
        // Both calls append to the same list, so one check covers the baud rates and the ports.
        QVERIFY(list.isEmpty());
        QCOMPARE(plc->linkTypes(), 5);
        // These are fallback settings and not leftovers: the RZ30 workbook loaded before gives 7
        // as the second value, here it is 8.
        QCOMPARE(rzplctest::serialSettings(plc), QStringList({"9600", "8", "EVEN", "1"}));
    }

    void damagedWorkbook()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("RZ30.xls"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file exists and opens, but its content is one repeated byte and no workbook. This
        // covers a failure in reading, where the test above covers a missing file.
        f.write(QByteArray(4096, '\xd0'));
        f.close();
        specificPLC *plc = select("RZ30");
        QVERIFY(!plc->registers().isEmpty());
        // The folder changes only after a good load, so the same model name now leads to the
        // damaged file and the filled tables have to be emptied.
        setWorkbookFolder(dir.path());
        plc->setModel("RZ30", "RZ series/RZ30");
        QVERIFY(!plc->configWorkbookLoaded());
        QVERIFY(!plc->configWorkbookError().isEmpty());
        QVERIFY(plc->registers().isEmpty());
    }

    void helperKeepsWhatIsNotTaken()
    {
        // A reader whose records are never taken frees them itself.
        project::createInstance();
        project::instance()->setPLCModel("RZ30", "");
        QPointer<registerOfPLC> kept;
        {
            configHelper helper;
            helper.loadFile("RZ30.xls");
            QVERIFY(helper.isLoaded());
            QCOMPARE(helper.tableValue(), 5);
            QList<registerOfPLC *> regs;
            // The records pass to the caller together with the duty to delete them, hence the
            // qDeleteAll below. A second call finds nothing left, so no record can end up with two
            // owners.
            helper.copyTableA(regs);
            QCOMPARE(regs.size(), 19);
            kept = regs.first();
            QList<registerOfPLC *> again;
            helper.copyTableA(again); // handed over once only
            QVERIFY(again.isEmpty());
            qDeleteAll(regs);
        }
        QVERIFY(kept.isNull());
        {
            configHelper helper;
            helper.loadFile("RZ30.xls");
            // Reading the table by machineCodeTable leaves it in the helper, while
            // takeMachineCodeTable moves it out, so the size must be read before the take.
            QCOMPARE(helper.machineCodeTable().size(), 10);
            QCOMPARE(helper.takeMachineCodeTable().size(), 10);
            QVERIFY(helper.machineCodeTable().isEmpty());
        }
    }
};
TV_TEST_CLASS(TestModelTables)

#include "tst_modeltables.moc"
