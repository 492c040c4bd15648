// The rows, the list of every table's rows and its lookups, the row operations of the
// model and the special-register lists a new global table starts with.
#include "modelfixture.h"
#include "symbolfixture.h"
#include "temphome.h"
#include "testregistry.h"

#include <QColor>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList texts(const QList<SymbolTableRow *> &rows, int column)
{
    QStringList out;
    for (const SymbolTableRow *r : rows)
        out << (column == 0 ? r->symbol() : column == 1 ? r->address() : r->note());
    return out;
}

} // namespace

class TestSymbolRows : public QObject
{
    Q_OBJECT
    tvtest::SymbolTables m_tables;

private slots:
    void cleanup()
    {
        m_tables.clear();
        QVERIFY(globalSymbolList().isEmpty());
    }

    void lookupsTakeTheFirstRowInListOrder()
    {
        m_tables.add("Local_1", {"x0|Y0|first", "|X0|second", "Motor|D10|speed"});
        m_tables.add("Local_2", {"motor|D20|other table", "Lamp|Y1|lamp"});
        // Rows are tried in order and each row's address before its symbol.
        QCOMPARE(symbolTableViewModel::noteOf("X0"), QString("first"));
        QCOMPARE(symbolTableViewModel::noteOf("y1"), QString("lamp"));
        QCOMPARE(symbolTableViewModel::noteOf("nothing"), QString());
        QCOMPARE(symbolTableViewModel::addressOfSymbol("MOTOR"), QString("D10"));
        QCOMPARE(symbolTableViewModel::addressOfSymbol("Motor:run"), QString("D10"));
        QCOMPARE(symbolTableViewModel::addressOfSymbol("Lamp:a:b"), QString());
        QCOMPARE(symbolTableViewModel::addressOfSymbol("  "), QString());
        QCOMPARE(symbolTableViewModel::symbolOfAddress("d20"), QString("motor"));
        // Exact only here.
        QVERIFY(symbolTableViewModel::containsSymbol("Motor"));
        QVERIFY(symbolTableViewModel::containsSymbol("motor"));
        QVERIFY(!symbolTableViewModel::containsSymbol("MOTOR"));
        QString symbol = "kept";
        QString note = "kept too";
        symbolTableViewModel::symbolAndNoteOfAddress("D99", symbol, note);
        QCOMPARE(symbol, QString("kept"));
        QCOMPARE(note, QString("kept too"));
        symbolTableViewModel::symbolAndNoteOfAddress("y1", symbol, note);
        QCOMPARE(symbol, QString("Lamp"));
        QCOMPARE(note, QString("lamp"));
    }

    void lookupsFollowEditsRemovalsAndInsertions()
    {
        SymbolTable &a = m_tables.add("A", {"Pump|Y0|a0", "Fan|Y1|a1"});
        SymbolTable &b = m_tables.add("B", {"Pump2|Y0|b0"});
        QCOMPARE(symbolTableViewModel::noteOf("Y0"), QString("a0"));
        a.model()->updateContent(0, 1, "Y7");
        QCOMPARE(symbolTableViewModel::noteOf("Y0"), QString("b0"));
        QCOMPARE(symbolTableViewModel::addressOfSymbol("pump"), QString("Y7"));
        a.model()->removeRowAt(0);
        QCOMPARE(symbolTableViewModel::addressOfSymbol("pump"), QString());
        QCOMPARE(globalSymbolList().size(), 2);
        a.model()->removeRowAt(5); // outside: nothing goes
        QCOMPARE(globalSymbolList().size(), 2);
        // Inserted at the top of a table: first in the table, last in the global list.
        a.model()->insertEmptyRow(0);
        QCOMPARE(a.rows().first()->address(), QString());
        QCOMPARE(globalSymbolList().at(globalSymbolList().size() - 1), a.rows().first());
        // Inserted below a row: right after it in the global list.
        a.model()->insertEmptyRow(2);
        QCOMPARE(globalSymbolList().indexOf(a.rows().at(2)),
                 globalSymbolList().indexOf(a.rows().at(1)) + 1);
        b.model()->updateContent(0, 0, "Fan2");
        QCOMPARE(symbolTableViewModel::addressOfSymbol("fan2"), QString("Y0"));
    }

    // The lookup index against a plain walk of the list, through random edits, inserts,
    // removals and appends over two tables.
    void indexAgreesWithAWalk()
    {
        SymbolTable &a = m_tables.add("A");
        SymbolTable &b = m_tables.add("B");
        a.model()->appendEmptyRows();
        b.model()->appendEmptyRows();
        QRandomGenerator random(1);
        const QStringList words{"", "Pump", "pump", "PUMP", "Fan", "D1", "d1", "X0", "Y0"};
        const GlobalSymbolList &global = globalSymbolList();
        const auto walk = [&](const QString &text, int column, bool exact) {
            for (int i = 0; i < global.size(); ++i) {
                const QString &t = column == 0 ? global.at(i)->symbol() : global.at(i)->address();
                if (exact ? t == text : QString::compare(t, text, Qt::CaseInsensitive) == 0)
                    return i;
            }
            return -1;
        };
        for (int step = 0; step < 3000; ++step) {
            SymbolTable &t = random.bounded(2) ? a : b;
            const int row = int(random.bounded(quint32(qMax(1, t.rowCount()))));
            const QString word = words.at(int(random.bounded(quint32(words.size()))));
            switch (random.bounded(6)) {
            case 0: t.model()->insertEmptyRow(row); break;
            case 1:
                if (t.rowCount() > 1)
                    t.model()->removeRowAt(row);
                break;
            case 2: t.model()->appendRow(word, word, QString()); break;
            case 3: t.model()->updateContent(row, 1, word); break;
            default: t.model()->updateContent(row, 0, word); break;
            }
            for (const QString &w : words) {
                QCOMPARE(global.firstWithSymbol(w), walk(w, 0, false));
                QCOMPARE(global.firstWithAddress(w), walk(w, 1, false));
                QCOMPARE(global.firstWithExactSymbol(w), walk(w, 0, true));
            }
        }
    }

    void aTableThatGoesTakesOnlyItsRows()
    {
        auto a = std::make_unique<SymbolTable>("A");
        SymbolTable &b = m_tables.add("B");
        for (int i = 0; i < 6; ++i)
            (i % 2 ? b : *a).model()->appendRow(QString("S%1").arg(i), QString("D%1").arg(i), "");
        a.reset();
        QCOMPARE(globalSymbolList().rows(), b.rows());
        QCOMPARE(symbolTableViewModel::addressOfSymbol("S2"), QString());
        QCOMPARE(symbolTableViewModel::addressOfSymbol("S3"), QString("D3"));
    }

    void setAddressNoteAndSymbol()
    {
        SymbolTable &t = m_tables.add("A", {"Speed|d10|old", "||", "speed2||"});
        t.model()->setAddressNote("D10", "new");
        QCOMPARE(t.rows().at(0)->note(), QString("new"));
        QCOMPARE(t.rows().at(0)->address(), QString("d10"));
        // No row has the address: the first blank row takes it.
        t.rows().at(1)->addressValid = false;
        t.model()->setAddressNote("M5", "m five");
        QCOMPARE(t.rows().at(1)->address(), QString("M5"));
        QVERIFY(t.rows().at(1)->addressValid);
        // No blank row left: a new one.
        t.model()->setAddressNote("M6", "m six");
        QCOMPARE(t.rowCount(), 4);
        QVERIFY(!t.rows().at(3)->symbolValid);
        QVERIFY(t.rows().at(3)->addressValid);
        QCOMPARE(symbolTableViewModel::noteOf("m6"), QString("m six"));

        // The symbol finds the row when the address does not.
        t.rows().at(2)->addressValid = false;
        t.model()->setAddressSymbol("D11", "SPEED2");
        QCOMPARE(t.rows().at(2)->address(), QString("D11"));
        QVERIFY(t.rows().at(2)->addressValid);
        t.model()->setAddressSymbol("m5", "Five");
        QCOMPARE(t.rows().at(1)->symbol(), QString("Five"));
        t.model()->setAddressSymbol("X3", "Start");
        QCOMPARE(t.rowCount(), 5);
        QCOMPARE(symbolTableViewModel::addressOfSymbol("start"), QString("X3"));
    }

    void modelPresentsTheRows()
    {
        SymbolTable &t = m_tables.add("A", {"Pump|Y0|note"});
        t.rows().first()->symbolValid = false;
        symbolTableViewModel *m = t.model();
        QCOMPARE(m->columnCount(), 3);
        QCOMPARE(m->data(m->index(0, 0)).toString(), QString("Pump"));
        QCOMPARE(m->data(m->index(0, 2)).toString(), QString("note"));
        QVERIFY(!m->data(m->index(0, 0), Qt::EditRole).isValid());
        QCOMPARE(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        QCOMPARE(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QVERIFY(!m->data(m->index(1, 0)).isValid());
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("Symbol"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("Address"));
        QCOMPARE(m->headerData(7, Qt::Horizontal).toString(), QString("Note"));
        QCOMPARE(m->headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(m->cellText(3, 0), QString());
        QCOMPARE(m->cellText(0, 5), QString());
    }

    void sortIsStableAndPutsEmptyTextsFirst()
    {
        SymbolTable &t = m_tables.add("A", {"b|D1|1", "|D2|2", "A|D3|3", "a|D4|4", "|D5|5"});
        QSignalSpy reset(t.model(), &QAbstractItemModel::modelReset);
        const QList<SymbolTableRow *> globalBefore = globalSymbolList().rows();
        t.model()->sort(0, Qt::AscendingOrder);
        QCOMPARE(texts(t.rows(), 2), QStringList({"2", "5", "3", "4", "1"}));
        t.model()->sort(0, Qt::DescendingOrder);
        QCOMPARE(texts(t.rows(), 2), QStringList({"1", "3", "4", "2", "5"}));
        QCOMPARE(globalSymbolList().rows(), globalBefore);
        QCOMPARE(reset.count(), 2);
    }
};

class TestSystemRegisters : public QObject
{
    Q_OBJECT
    tvtest::SymbolTables m_tables;

private slots:
    void cleanup()
    {
        m_tables.clear();
        tvtest::unloadModel();
    }

    void newGlobalTableListsTheModelsRegisters_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstSd");
        QTest::addColumn<QString>("firstNote");
        QTest::addColumn<QString>("last");
        QTest::newRow("RZ20") << "RZ20"
                              << "RZ series/RZ20" << 487 << 253
                              << QString::fromUtf8("RUN监控a触点：RUN时一直为ON") << "SD8511";
        QTest::newRow("QV30") << "RZ30"
                              << "QV series/QV30-32" << 346 << 197
                              << QString::fromUtf8("RUN时一直为ON") << "SD8439";
        QTest::newRow("RZ50") << "RZ50"
                              << "RZ series/RZ50" << 346 << 197
                              << QString::fromUtf8("RUN时一直为ON") << "SD8439";
    }
    void newGlobalTableListsTheModelsRegisters()
    {
        QFETCH(QString, model);
        QFETCH(QString, uid);
        QFETCH(int, rows);
        QFETCH(int, firstSd);
        QFETCH(QString, firstNote);
        QFETCH(QString, last);
        specificPLC::createInstance(model)->setModel(model, uid);
        tvtest::TempHome home;
        SymbolTable &t = m_tables.add("GlobalSymbol");
        QCOMPARE(t.load(home.root(), QString()).status, tv::symbols::ReadStatus::Missing);
        QCOMPARE(t.rowCount(), rows);
        QCOMPARE(t.rows().first()->address(), QString("SM8000"));
        QCOMPARE(t.rows().first()->note(), firstNote);
        QVERIFY(t.rows().first()->symbol().isEmpty() && !t.rows().first()->symbol().isNull());
        QCOMPARE(t.rows().at(firstSd - 1)->address().left(2), QString("SM"));
        QCOMPARE(t.rows().at(firstSd)->address(), QString("SD8000"));
        QCOMPARE(t.rows().last()->address(), last);
        QSet<QString> seen;
        for (const SymbolTableRow *r : t.rows()) {
            QVERIFY(!r->symbolValid);
            QVERIFY(r->addressValid);
            QVERIFY2(!r->note().isEmpty(), qPrintable(r->address()));
            QVERIFY2(!seen.contains(r->address()), qPrintable(r->address()));
            seen.insert(r->address());
        }
        QCOMPARE(globalSymbolList().rows(), t.rows());
        QCOMPARE(symbolTableViewModel::noteOf("SM8013"), QString::fromUtf8("1s时钟"));
        QCOMPARE(symbolTableViewModel::noteOf("sd8013"), QString::fromUtf8("实时时钟（秒）"));
        // A local table starts with empty rows and none of the registers.
        SymbolTable &local = m_tables.add("Local_1");
        local.load(home.root(), QString());
        QCOMPARE(local.rowCount(), 30);
        QVERIFY(local.rows().first()->isBlank());
        QVERIFY(!local.rows().first()->symbolValid && !local.rows().first()->addressValid);
    }

    void listsKeepTheirOrderQuirksAndNotes()
    {
        SymbolTable &rz = m_tables.add("A");
        rz.model()->addSystemRegistersRZ30Class();
        SymbolTable &general = m_tables.add("B");
        general.model()->addSystemRegistersGeneral();
        const QStringList a = texts(rz.rows(), 1);
        const QStringList g = texts(general.rows(), 1);
        QCOMPARE(a.size(), 487);
        QCOMPARE(g.size(), 346);
        QCOMPARE(a.at(a.indexOf("SM8338") + 1), QString("SM8336"));
        QCOMPARE(a.at(a.indexOf("SM8349") + 1), QString("SM8460"));
        QCOMPARE(a.at(a.indexOf("SM8466") + 1), QString("SM8401"));
        const auto noteIn = [](const SymbolTable &t, const QString &address) {
            for (const SymbolTableRow *r : t.rows())
                if (r->address() == address)
                    return r->note();
            return QString("-");
        };
        const QString tcp = QString::fromUtf8("显示当前TCP连接数量");
        QCOMPARE(noteIn(rz, "SD8504"), tcp + " ");
        QCOMPARE(noteIn(general, "SD8401"), tcp);
        QCOMPARE(noteIn(rz, "SD8401"), QString("[COM1]") + QString::fromUtf8("协议"));
        QCOMPARE(noteIn(rz, "SM8004"), QString::fromUtf8("错误发生标志位"));
        QCOMPARE(noteIn(general, "SM8004"), QString("-"));
        QCOMPARE(noteIn(general, "SM8060"), QString::fromUtf8("错误发生标志位"));
        QCOMPARE(noteIn(rz, "SM8080"), QString::fromUtf8("MODBUS TCP IP1的通信超时标志"));
        QCOMPARE(noteIn(general, "SM8080"), QString::fromUtf8("零标志位"));
        QCOMPARE(noteIn(rz, "SD8000"), QString::fromUtf8("看门狗定时器（默认200），单位ms"));
        QCOMPARE(noteIn(general, "SD8000"), QString::fromUtf8("看门狗定时器（默认200，单位ms）"));
        // The two maps share 205 addresses and only 42 of their notes.
        int shared = 0;
        int sameNote = 0;
        for (const QString &address : a) {
            if (!g.contains(address))
                continue;
            ++shared;
            sameNote += noteIn(rz, address) == noteIn(general, address);
        }
        QCOMPARE(shared, 205);
        QCOMPARE(sameNote, 42);
    }
};

TV_TEST_CLASS(TestSymbolRows)
TV_TEST_CLASS(TestSystemRegisters)
#include "tst_symboltable.moc"
