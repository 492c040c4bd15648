// Find, find all, replace and replace all in both modes, and the sort by a header click
// with the address order.
#include "modelfixture.h"
#include "symbolfixture.h"
#include "testregistry.h"

#include <QTest>

namespace {

tv::FindOptions options(int type, int direction, bool loop = false, bool whole = false,
                        bool caseSensitive = false)
{
    tv::FindOptions o;
    o.findType = type;
    o.findDirection = direction;
    o.loopLookup = loop;
    o.wholeMatching = whole;
    o.caseSensitive = caseSensitive;
    return o;
}

QStringList addresses(const SymbolTable &t)
{
    QStringList out;
    for (const SymbolTableRow *r : t.rows())
        out << r->address() + (r->note().isEmpty() ? QString() : "/" + r->note());
    return out;
}

} // namespace

class TestSymbolSearch : public QObject
{
    Q_OBJECT
    tvtest::SymbolTables m_tables;

private slots:
    void initTestCase() { QVERIFY(tvtest::loadShippedModel("RZ20")); }
    void cleanupTestCase() { tvtest::unloadModel(); }
    void cleanup() { m_tables.clear(); }

    void addressOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("decimal") << "D2"
                                 << "D10" << -1;
        QTest::newRow("decimal 2") << "D100"
                                   << "D10" << 1;
        QTest::newRow("octal") << "Y7"
                               << "Y10" << -1;
        QTest::newRow("special relays") << "SM10"
                                        << "SM9000" << -1;
        QTest::newRow("other letters") << "D1"
                                       << "SD5" << -1;
        QTest::newRow("other letters 2") << "M0"
                                         << "SD5" << -1;
        QTest::newRow("empty last") << ""
                                    << "D0" << 1;
        QTest::newRow("both empty") << ""
                                    << "" << 0;
        QTest::newRow("bit group after") << "K4X0"
                                         << "X0" << 1;
        QTest::newRow("bit groups") << "K2X0"
                                    << "K4X0" << -1;
        QTest::newRow("index after") << "D10V0"
                                     << "D10" << 1;
        QTest::newRow("indexes") << "D10V1"
                                 << "D10V0" << 1;
        QTest::newRow("hexadecimal") << "H1F"
                                     << "HA" << 1;
        QTest::newRow("hexadecimal signed") << "HFFFFFFFF"
                                            << "H0" << -1;
        QTest::newRow("float") << "E1.5"
                               << "E10" << -1;
        QTest::newRow("equal") << "D5"
                               << "D5" << 0;
        QTest::newRow("subroutine labels") << "SBR_2"
                                           << "SBR_10" << 1;
        QTest::newRow("unparsed number") << "Dx"
                                         << "D0" << 0;
    }
    void addressOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(SymbolTable::compareAddressText(a, b), order);
        QCOMPARE(SymbolTable::compareAddressText(b, a), -order);
    }

    void headerClicksSortAndAlternate()
    {
        SymbolTable &t = m_tables.add("A", {"c|D100|", "a|Y10|", "b|D2|", "|D10|1", "|D10|2", "||",
                                            "d|Y7|", "e|K4X0|", "f|X0|"});
        t.onHorizontalHeaderClick(1, Qt::AscendingOrder);
        const QStringList ascending{"D2", "D10/1", "D10/2", "D100", "X0", "K4X0", "Y7", "Y10", ""};
        QCOMPARE(addresses(t), ascending);
        QVERIFY(t.addressSortedAscending());
        t.onHorizontalHeaderClick(1, Qt::AscendingOrder);
        QCOMPARE(addresses(t),
                 QStringList({"", "Y10", "Y7", "K4X0", "X0", "D100", "D10/1", "D10/2", "D2"}));
        QVERIFY(!t.addressSortedAscending());
        t.onHorizontalHeaderClick(1, Qt::AscendingOrder);
        QCOMPARE(addresses(t), ascending);
        t.onHorizontalHeaderClick(1, Qt::AscendingOrder);
        QVERIFY(!t.addressSortedAscending());
        // Another header in between: the next address click is ascending again.
        t.onHorizontalHeaderClick(0, Qt::AscendingOrder);
        QCOMPARE(t.rows().first()->symbol(), QString());
        QCOMPARE(t.rows().last()->symbol(), QString("f"));
        QCOMPARE(t.lastSortColumn(), 0);
        t.onHorizontalHeaderClick(1, Qt::DescendingOrder);
        QCOMPARE(addresses(t), ascending);
    }

    void largeAddressSortIsStable()
    {
        SymbolTable &t = m_tables.add("A");
        QStringList rows;
        for (int i = 0; i < 20000; ++i)
            t.model()->appendRow(QString(), QString("D%1").arg(i % 7), QString::number(i));
        t.sortByAddressAscending(0, t.rowCount() - 1);
        for (int i = 1; i < t.rowCount(); ++i) {
            const int c = SymbolTable::compareAddressText(t.rows().at(i - 1)->address(),
                                                          t.rows().at(i)->address());
            QVERIFY(c < 0 || (c == 0 &&
                              t.rows().at(i - 1)->note().toInt() < t.rows().at(i)->note().toInt()));
        }
    }

    void findInStringMode()
    {
        SymbolTable &t = m_tables.add("A", {"Pump|X0|pump note", "Valve|PUMP|", "Fan|Y0|fan pump"});
        // Down from the symbol of row 0: the note of row 0 first, never an address.
        int row = 0;
        int column = 0;
        QVERIFY(t.find("pump", options(3, 2), row, column));
        QCOMPARE(QPair(row, column), QPair(0, 2));
        QVERIFY(t.find("pump", options(3, 2), row, column));
        QCOMPARE(QPair(row, column), QPair(2, 2));
        QVERIFY(!t.find("pump", options(3, 2), row, column));
        QCOMPARE(QPair(row, column), QPair(2, 2));
        QVERIFY(t.find("pump", options(3, 2, true), row, column));
        QCOMPARE(QPair(row, column), QPair(0, 0));
        // Up from a note: its own row's symbol before the rows above.
        row = 0;
        column = 2;
        QVERIFY(t.find("Pump", options(3, 1), row, column));
        QCOMPARE(QPair(row, column), QPair(0, 0));
        // Whole matching and case.
        row = column = 0;
        QVERIFY(!t.find("pump", options(3, 2, false, true, true), row, column));
        QVERIFY(t.find("fan pump", options(3, 2, false, true), row, column));
        QCOMPARE(QPair(row, column), QPair(2, 2));
        QList<FIND_RESULT> all;
        t.findAll("pump", options(3, 2), all);
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(0).wndType, int(WND_SYMBOL));
        QCOMPARE(all.at(0).wndName, QString("A"));
        QCOMPARE(QPair(all.at(1).row, all.at(1).column), QPair(0, 2));
        QCOMPARE(QPair(all.at(2).row, all.at(2).column), QPair(2, 2));
    }

    void findInComponentMode()
    {
        SymbolTable &t = m_tables.add("A", {"Pump|X0|pump", "x0|Y0|", "Fan|X0|", "pump|D0|"});
        int row = 0;
        int column = 0;
        // Rows below the current one; the symbol before the address; notes never.
        QVERIFY(t.find("x0", options(1, 2), row, column));
        QCOMPARE(QPair(row, column), QPair(1, 0));
        QVERIFY(t.find("x0", options(1, 2), row, column));
        QCOMPARE(QPair(row, column), QPair(2, 1));
        QVERIFY(t.find("pump", options(1, 2), row, column));
        QCOMPARE(QPair(row, column), QPair(3, 0));
        // The current row itself only through the wrap.
        QVERIFY(!t.find("pump", options(1, 2), row, column));
        QVERIFY(t.find("pump", options(1, 2, true), row, column));
        QCOMPARE(QPair(row, column), QPair(0, 0));
        row = 3;
        QVERIFY(!t.find("FAN", options(1, 2), row, column));
        QVERIFY(t.find("FAN", options(1, 1), row, column));
        QCOMPARE(QPair(row, column), QPair(2, 0));
        QList<FIND_RESULT> all;
        t.findAll("X0", options(1, 2), all);
        QCOMPARE(all.size(), 3);
        QCOMPARE(QPair(all.at(1).row, all.at(1).column), QPair(1, 0));
    }

    void replaceInStringMode()
    {
        SymbolTable &t = m_tables.add("A", {"Pump1|X0|old pump", "Fan|Y0|pump"});
        int row = 0;
        int column = 2;
        bool done = false;
        t.replace("pump", "valve", options(3, 2), row, column, done);
        QVERIFY(done);
        QCOMPARE(t.rows().at(0)->note(), QString("old valve"));
        QCOMPARE(QPair(row, column), QPair(1, 2));
        // Nothing in the address column.
        column = 1;
        done = false;
        t.replace("X0", "X1", options(3, 2), row, column, done);
        QVERIFY(!done);
        QCOMPARE(t.rows().at(0)->address(), QString("X0"));
        done = false;
        t.replaceAll("PUMP", "Motor", options(3, 2), done);
        QVERIFY(done);
        QCOMPARE(t.rows().at(0)->symbol(), QString("Motor1"));
        QCOMPARE(t.rows().at(1)->note(), QString("Motor"));
        done = true;
        t.replaceAll("nothing", "x", options(3, 2), done);
        QVERIFY(done);
        done = false;
        t.replaceAll("motor", "x", options(3, 2, false, false, true), done);
        QVERIFY(!done);
    }

    void replaceInComponentMode()
    {
        SymbolTable &t = m_tables.add("A", {"Pump|x0|", "Fan|Y0|", "other|X0|"});
        int row = 0;
        int column = 0;
        bool done = true;
        // An invalid name is refused and nothing changes.
        t.replace("pump", "M10", options(1, 2), row, column, done);
        QVERIFY(!done);
        QCOMPARE(t.rows().at(0)->symbol(), QString("Pump"));
        t.replace("pump", "Valve", options(1, 2), row, column, done);
        QVERIFY(done);
        QCOMPARE(t.rows().at(0)->symbol(), QString("Valve"));
        QVERIFY(t.rows().at(0)->symbolValid);
        // In the address column both texts go upper case.
        row = 0;
        column = 1;
        t.replace("x0", "y7", options(1, 2), row, column, done);
        QVERIFY(done);
        QCOMPARE(t.rows().at(0)->address(), QString("Y7"));
        QCOMPARE(QPair(row, column), QPair(2, 1)); // the next hit
        done = false;
        t.replaceAll("x0", "m3", options(1, 2), done);
        QVERIFY(done);
        QCOMPARE(t.rows().at(2)->address(), QString("M3"));
        t.replaceAll("fan", "K1", options(1, 2), done);
        QVERIFY(!done);
        QCOMPARE(t.rows().at(1)->symbol(), QString("Fan"));
        // Find type 2 replaces nothing.
        done = false;
        t.replaceAll("fan", "Blower", options(2, 2), done);
        QVERIFY(!done);
        QCOMPARE(t.rows().at(1)->symbol(), QString("Fan"));
    }

    void importReplacesTheTable()
    {
        SymbolTable &t = m_tables.add("A", {"Old|X0|"});
        QList<QStringList> lines{{"h1"},        {"h2"}, {"h3"}, {"h4"}, {"h5"}, {"Pump", "y0", "p"},
                                 {"M10", "D5"}, {""}};
        t.importSymbols(lines);
        QCOMPARE(t.rowCount(), 30);
        QCOMPARE(t.rows().at(0)->symbol(), QString("Pump"));
        QVERIFY(t.rows().at(0)->addressValid);
        QVERIFY(!t.rows().at(1)->symbolValid);
        QCOMPARE(globalSymbolList().size(), 30);
        QVERIFY(!symbolTableViewModel::containsSymbol("Old"));
        QList<QStringList> exported;
        t.exportSymbols(exported);
        QCOMPARE(exported.size(), 30);
        QCOMPARE(exported.first(), QStringList({"Pump", "y0", "p"}));
        QStringList notes;
        QStringList addrs;
        t.setAddressNotes({"D5", "five", "X7"});
        t.addressNotes(notes, addrs);
        QCOMPARE(addrs, QStringList({"y0", "D5"}));
        QCOMPARE(notes, QStringList({"p", "five"}));
        QCOMPARE(t.annotatedRowCount(), 2);
    }
};

TV_TEST_CLASS(TestSymbolSearch)
#include "tst_symbolsearch.moc"
