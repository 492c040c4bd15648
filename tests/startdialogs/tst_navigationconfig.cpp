// The navigation wizard's configuration record, its frame and reply check, and the
// rows it leaves in the axis, board and expansion-module tables.
#include "navigationconfig.h"

#include "commtaskutils.h"
#include "testregistry.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using navigation::NavigationChoices;

// QVariant must know the type before addColumn and QFETCH can carry it between a data function and
// its test. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(NavigationChoices)

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The choices shared by most tests here. Entries of axisOutputs go in pairs, pulse then direction:
// axis 0 has Y0 and Y2, axis 1 has Y1 and Y3. Tests change their own copy.
NavigationChoices thirtyTwoPointExample()
{
    NavigationChoices c;
    c.counterCount = 2;
    c.counterNames = {"C235", "C237", "NULL"};
    c.selectedInputs = QStringList{"X3", "X10"};
    c.axisCount = 2;
    c.axisOutputs = {"Y0", "Y2", "Y1", "Y3", "NULL", "NULL", "NULL", "NULL"};
    return c;
}

// Gives one comma-joined string per result row. A failed select comes back as a single "<error>"
// row, so it cannot pass for an empty table in the isEmpty checks. A database NULL reads as an
// empty cell.
QStringList rows(QSqlDatabase db, const QString &select)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(select))
        return {"<" + q.lastError().text() + ">"};
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join(',');
    }
    return out;
}

} // namespace

class TestNavigationConfig : public QObject
{
    Q_OBJECT
private slots:
    // The expected bytes fix the record's layout: byte 0 is the counter count, 1 to 3 the counter
    // names, 5 the input count, 6 to 21 the inputs, 22 the axis count and 23 to 30 the outputs.
    // Input and output numbers are octal, so X10 becomes 8.
    void record_data()
    {
        QTest::addColumn<NavigationChoices>("choices");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("nothing chosen") << NavigationChoices() << QByteArray(31, '\0');
        QTest::newRow("32 points, 2 counters, X3 and X10, 2 axes")
            << thirtyTwoPointExample() << bytes({2, 0, 2, 0, 0, 2, 3, 8, 0, 0, 0, 0, 0, 0, 0, 0,
                                                 0, 0, 0, 0, 0, 0, 2, 0, 2, 1, 3, 0, 0, 0, 0});
        // C254 is coded as 8 and C240 as 5, while Y17 is octal and gives 15. NULL and "bogus" give
        // 0, the same byte as C235 or Y0, so the record alone cannot tell them apart.
        NavigationChoices nullName = thirtyTwoPointExample();
        nullName.counterNames = {"C254", "NULL", "C240"};
        nullName.selectedInputs.clear();
        nullName.axisCount = 4;
        nullName.axisOutputs = {"Y17", "Y16", "Y10", "bogus", "Y4", "Y5", "Y6", "Y7"};
        QTest::newRow("NULL and unknown texts give 0")
            << nullName << bytes({2, 8, 0, 5, 0, 0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 4, 15, 14, 8, 0, 4, 5, 6, 7});
        NavigationChoices all;
        // Inputs are added as X0, X10, X1, X11 and so on, neither sorted nor grouped. The expected
        // bytes therefore alternate i and 8 + i, which shows that the order of selection is kept.
        for (int i = 0; i < 8; ++i)
            all.selectedInputs << QStringLiteral("X%1").arg(i) << QStringLiteral("X1%1").arg(i);
        all.selectedInputs << "X0"; // a seventeenth never overruns the record
        QByteArray allRecord(31, '\0');
        allRecord[5] = 16;
        for (int i = 0; i < 8; ++i) {
            allRecord[6 + 2 * i] = char(i);
            allRecord[7 + 2 * i] = char(8 + i);
        }
        QTest::newRow("sixteen inputs at most") << all << allRecord;
    }
    void record()
    {
        QFETCH(NavigationChoices, choices);
        QFETCH(QByteArray, record);
        // Comparing as spaced hex makes a failure print readable bytes; it does not change what is
        // compared.
        QCOMPARE(navigation::configRecord(choices).toHex(' '), record.toHex(' '));
    }

    // The frame carries the record as text after STX and "Q" and passes the controller
    // side's own sum check.
    void frame()
    {
        const QByteArray record = navigation::configRecord(thirtyTwoPointExample());
        QByteArray frame = navigation::configFrame(record);
        QCOMPARE(frame.left(2), QByteArray("\x02Q"));
        QCOMPARE(frame.mid(2, 62), record.toHex().toUpper());
        QCOMPARE(frame.at(64), qv::CommTaskUtils::ETX);
        // STX and "Q" take 2 characters, the 31 bytes take 62 as hex, ETX sits at index 64 and two
        // check characters end the frame: 67 in all.
        QCOMPARE(frame.size(), 67);
        QVERIFY(qv::CommTaskUtils::returnValueCheckSumming(frame.data(), frame.size()));
        // Index 10 lies inside the hex text. The choice of '0' or '1' guarantees a different
        // character whatever stood there, so the sum must fail.
        frame[10] = frame[10] == '0' ? '1' : '0';
        QVERIFY(!qv::CommTaskUtils::returnValueCheckSumming(frame.data(), frame.size()));
    }

    void reply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("problem");
        QTest::newRow("ACK") << QByteArray("\x06") << QString();
        // A frame built by configFrame stands in for a reply whose sum is right but which is not
        // an ACK. This separates the "invalid" answer from the checksum one.
        QByteArray data = navigation::configFrame(QByteArray(2, '\x01'));
        QTest::newRow("well formed, no ACK") << data << "response data invalid.";
        QByteArray bad = data;
        // Only the last check character changes; the content stays intact.
        bad[bad.size() - 1] = bad.at(bad.size() - 1) == '0' ? '1' : '0';
        QTest::newRow("bad sum") << bad << "return Value Check Sum failed.";
        QTest::newRow("NAK") << QByteArray("\x15") << "return Value Check Sum failed.";
        QTest::newRow("empty") << QByteArray() << "return Value Check Sum failed.";
    }
    void reply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, problem);
        QCOMPARE(navigation::replyProblem(reply.constData(), reply.size()), problem);
    }

    // Each finish leaves exactly its own rows; a NULL output, board or slot writes none.
    void tables()
    {
        Connections c;
        NavigationChoices first = thirtyTwoPointExample();
        first.board = "QV05-6DI";
        // Slots are numbered from 1 in the table: index 1 is written as slot 2 and index 4 as slot
        // 5.
        first.slotModules = {"NULL",        "QV90-16DI", "NULL", "NULL",
                             "QV90-8DI8RO", "NULL",      "NULL", "NULL"};
        QString error;
        QVERIFY2(navigation::writeTables(first, c.axis, c.board, c.extension, &error),
                 qPrintable(error));
        QCOMPARE(rows(c.axis, kAxisRows), QStringList({"0,2,Y0,Y2", "1,2,Y1,Y3"}));
        QCOMPARE(rows(c.board, kModuleRows), QStringList({"QV05-6DI,QV05-6DI,1"}));
        QCOMPARE(rows(c.extension, kModuleRows),
                 QStringList({"QV90-16DI,QV90-16DI,2", "QV90-8DI8RO,QV90-8DI8RO,5"}));

        NavigationChoices second;
        second.axisCount = 3;
        // Axis 0 lacks a direction, so its pair is skipped, yet the others keep ids 1 and 2 and
        // axisNum stays 3. The quoted text must be stored literally, not run as SQL.
        second.axisOutputs = {"Y4",   "NULL", "Y1", "Y5", "Y2", "Y'; DROP TABLE axis_msg;--",
                              "NULL", "NULL"};
        second.board = "NULL";
        second.slotModules.fill("NULL");
        second.slotModules[7] = "QV90-4AD4DA";
        QVERIFY2(navigation::writeTables(second, c.axis, c.board, c.extension, &error),
                 qPrintable(error));
        QCOMPARE(rows(c.axis, kAxisRows),
                 QStringList({"1,3,Y1,Y5", "2,3,Y2,Y'; DROP TABLE axis_msg;--"}));
        QVERIFY(rows(c.board, kModuleRows).isEmpty());
        QCOMPARE(rows(c.extension, kModuleRows), QStringList({"QV90-4AD4DA,QV90-4AD4DA,8"}));

        // No axis: the table is emptied all the same.
        QVERIFY(navigation::writeTables(NavigationChoices(), c.axis, c.board, c.extension));
        QVERIFY(rows(c.axis, kAxisRows).isEmpty());
    }

    // A table that cannot be written is reported and keeps its rows; the tables before
    // it hold the new rows.
    void tableFailure()
    {
        Connections c;
        NavigationChoices choices = thirtyTwoPointExample();
        choices.slotModules.fill("NULL");
        choices.slotModules[0] = "QV90-16DO";
        QVERIFY(navigation::writeTables(choices, c.axis, c.board, c.extension));
        // The trigger comes after the first write, which has to succeed to leave a row worth
        // keeping. ABORT undoes just the failing INSERT, so the old row's survival depends on how
        // writeTables handles its removal.
        QSqlQuery(c.extension)
            .exec("CREATE TRIGGER refuse BEFORE INSERT ON module_set "
                  "BEGIN SELECT RAISE(ABORT, 'slot refused'); END;");
        choices.axisCount = 1;
        choices.slotModules[0] = "QV90-16DI";
        QString error;
        QVERIFY(!navigation::writeTables(choices, c.axis, c.board, c.extension, &error));
        QVERIFY2(error.contains("slot refused"), qPrintable(error));
        // The count of 1 shows that the axis table already took the second write before the
        // extension table failed.
        QCOMPARE(rows(c.axis, kAxisRows), QStringList({"0,1,Y0,Y2"}));
        QCOMPARE(rows(c.extension, kModuleRows), QStringList({"QV90-16DO,QV90-16DO,1"}));
    }

private:
    // Ordering by id, which SQLite assigns on insert, makes the comparisons check the writing
    // order too.
    static constexpr const char *kAxisRows =
        "SELECT axisId, axisNum, PLS, DIR FROM axis_msg ORDER BY id";
    static constexpr const char *kModuleRows =
        "SELECT type, name, slot FROM module_set ORDER BY id";

    // Three in-memory databases shaped as the data center's tables.
    struct Connections
    {
        QSqlDatabase axis, board, extension;
        Connections()
        {
            axis = open("nav_axis", "CREATE TABLE axis_msg (id INTEGER PRIMARY KEY, axisId "
                                    "INTEGER, axisNum INTEGER, PLS TEXT NOT NULL, DIR TEXT "
                                    "NOT NULL)");
            const char *modules = "CREATE TABLE module_set (id INTEGER PRIMARY KEY, type "
                                  "TEXT NOT NULL, name TEXT NOT NULL, slot INTEGER)";
            board = open("nav_board", modules);
            extension = open("nav_extension", modules);
        }
        // The loop goes through pointers so that the members themselves are released, not copies.
        // The name is read first because a reset handle no longer has it, and removeDatabase needs
        // every handle on the connection gone.
        ~Connections()
        {
            for (QSqlDatabase *db : {&axis, &board, &extension}) {
                const QString name = db->connectionName();
                db->close();
                *db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
            }
        }
        static QSqlDatabase open(const QString &name, const char *create)
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            // An in-memory database belongs to its connection, so the three stay separate and
            // vanish on close. Each test starts with empty tables despite the fixed connection
            // names.
            db.setDatabaseName(":memory:");
            db.open();
            QSqlQuery(db).exec(create);
            return db;
        }
    };
};

TV_TEST_CLASS(TestNavigationConfig)
#include "tst_navigationconfig.moc"
