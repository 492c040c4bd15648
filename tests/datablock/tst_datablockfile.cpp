// The data block file: rows written and read back, the header variants the reader takes,
// and damaged or foreign files refused with a reason and no rows.
#include "datablockfile.h"

#include "elementfile.h"
#include "testregistry.h"
#include "temphome.h"

#include <QDataStream>
#include <QFile>
#include <QTest>

namespace db = tv::datablock;

namespace {

// Checks the data block file format from two sides: bytes from the program's own writer and bytes
// laid out by hand go through the same reader. Three sample rows feed both routes, so a mistake
// shared by writer and reader still shows against the hand-made layout. Each data function builds
// byte arrays and the test function after it reads them, one pair expecting the rows back, the
// other an error text and an emptied list. A further test takes the rows through a real file in a
// temporary home.
QList<db::FileRow> sampleRows()
{
    return {{QStringLiteral("D100"), QStringLiteral("WORD"), QStringLiteral("Hex"),
             QStringLiteral("FF"), QStringLiteral("speed")},
            {QStringLiteral("D102"), QStringLiteral("DWORD"), QStringLiteral("Dex"),
             QStringLiteral("-1"), QString()},
            {QString(), QStringLiteral("BIT"), QStringLiteral("Dex"), QString(), QString()}};
}

// A file laid out by hand: magic, optional password block, tag, count, rows.
QByteArray handMade(qint32 magic, const QString &password, const QString &tag, qint32 count,
                    const QList<db::FileRow> &rows)
{
    QByteArray bytes;
    // The stream keeps QDataStream's defaults: big-endian numbers, and a 32-bit byte length before
    // each string's UTF-16 text. Another setting here would give bytes the reader is not meant to
    // know.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << magic;
    if (!password.isEmpty())
        out << QStringLiteral("###Wkellabi###") << password;
    // The count is written as passed, not taken from rows, so a case can claim 4 rows, or -1, over
    // whatever follows.
    out << tag << count;
    for (const db::FileRow &r : rows)
        out << r.name << r.type << r.scaleTag << r.value << r.note;
    return bytes;
}

// A failed QCOMPARE returns from this helper only; the test that called it is marked failed but
// runs on. Sizes come first because the loop indexes b by the length of a.
void compareRows(const QList<db::FileRow> &a, const QList<db::FileRow> &b)
{
    QCOMPARE(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].name, b[i].name);
        QCOMPARE(a[i].type, b[i].type);
        QCOMPARE(a[i].scaleTag, b[i].scaleTag);
        QCOMPARE(a[i].value, b[i].value);
        QCOMPARE(a[i].note, b[i].note);
    }
}

} // namespace

class TestDataBlockFile : public QObject
{
    Q_OBJECT
private slots:
    // Files of every accepted form give their rows back unchanged.
    void acceptedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("rows");
        const QList<db::FileRow> rows = sampleRows();
        QTest::newRow("written") << db::dataBlockFileBytes(QString(), "Data Block", rows)
                                 << QString() << 3;
        QTest::newRow("password") << db::dataBlockFileBytes("secret", "Data Block", rows)
                                  << "secret" << 3;
        QTest::newRow("old magic")
            << handMade(elementfile::kOldMagic, QString(), "Data Block", 3, rows) << QString() << 3;
        QTest::newRow("Chinese tag")
            << handMade(elementfile::kMagic, QString(), QString::fromUtf8("数据块"), 3, rows)
            << QString() << 3;
        // A file written without a password loads into a project that has one.
        QTest::newRow("no marker, project password")
            << handMade(elementfile::kMagic, QString(), "Data Block", 3, rows) << "secret" << 3;
        // A count of 0 is a valid file: the status is Ok with an empty list, so callers must tell
        // failure by the status, not by missing rows.
        QTest::newRow("no rows") << handMade(elementfile::kMagic, QString(), "Data Block", 0, {})
                                 << QString() << 0;
    }
    void acceptedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        QFETCH(int, rows);
        QList<db::FileRow> read;
        const db::ReadResult r = db::readDataBlockBytes(bytes, password, read);
        QCOMPARE(int(r.status), int(db::ReadStatus::Ok));
        QVERIFY(r.error.isEmpty());
        QCOMPARE(read.size(), rows);
        // The "no rows" case has nothing to compare; against the three sample rows it would fail
        // on the size.
        if (rows)
            compareRows(read, sampleRows());
    }

    // Written to the disk through the safe writer and read back; the scale tags are the
    // file's own spellings.
    void fileRoundTrip()
    {
        tvtest::TempHome home;
        const QString path = db::dataBlockFilePath(home.path(QString()));
        QVERIFY(path.endsWith(QLatin1String("/Data Block.dbt")));
        QVERIFY(db::writeDataBlockFile(path, "pw", "Data Block", sampleRows()));
        QList<db::FileRow> read;
        QCOMPARE(int(db::readDataBlockFile(path, "pw", read).status), int(db::ReadStatus::Ok));
        compareRows(read, sampleRows());
        QCOMPARE(db::scaleTagOf(QStringLiteral("Hexadecimal")), QStringLiteral("Hex"));
        QCOMPARE(db::scaleTagOf(QString::fromUtf8("十六进制")), QStringLiteral("Hex"));
        QCOMPARE(db::scaleTagOf(QStringLiteral("Decimal")), QStringLiteral("Dex"));
        // A path without a file gives Missing, kept apart from the Refused of a file that exists
        // but cannot be read.
        QCOMPARE(int(db::readDataBlockFile(home.path("none.dbt"), QString(), read).status),
                 int(db::ReadStatus::Missing));
    }

    // Hostile and foreign files: refused with a reason, no rows handed out.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        const QList<db::FileRow> rows = sampleRows();
        const QByteArray good = handMade(elementfile::kMagic, QString(), "Data Block", 3, rows);
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("unknown magic")
            << handMade(0x12345678, QString(), "Data Block", 3, rows) << QString();
        QTest::newRow("other password")
            << db::dataBlockFileBytes("old", "Data Block", rows) << "new";
        QTest::newRow("other tag")
            << handMade(elementfile::kMagic, QString(), "SymbolTable", 3, rows) << QString();
        QTest::newRow("negative count")
            << handMade(elementfile::kMagic, QString(), "Data Block", -1, {}) << QString();
        // Only three rows follow the claimed 2147483647, so the count cannot be trusted for
        // reserving memory.
        QTest::newRow("huge count")
            << handMade(elementfile::kMagic, QString(), "Data Block", 0x7FFFFFFF, rows)
            << QString();
        QTest::newRow("count beyond the rows")
            << handMade(elementfile::kMagic, QString(), "Data Block", 4, rows) << QString();
        // The last note is a null string, stored as a 4-byte length marker alone. Cutting 3 bytes
        // leaves one byte of that marker.
        QTest::newRow("cut in a row") << good.left(good.size() - 3) << QString();
        // A string length running past the end of the file.
        QByteArray longString = handMade(elementfile::kMagic, QString(), "Data Block", 1, {});
        {
            QDataStream out(&longString, QIODevice::Append);
            // Five numbers stand where the row's five string lengths belong. The first claims
            // 0x7FFFFFF0 bytes of name while 16 bytes remain; it is even, as UTF-16 needs, so only
            // the missing data is wrong.
            out << quint32(0x7FFFFFF0) << quint32(0) << quint32(0) << quint32(0) << quint32(0);
        }
        QTest::newRow("string past the end") << longString << QString();
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        // The list starts with one row, so the final isEmpty check proves that a refusal clears
        // what the caller passed in.
        QList<db::FileRow> read{db::FileRow()};
        const db::ReadResult r = db::readDataBlockBytes(bytes, password, read);
        QCOMPARE(int(r.status), int(db::ReadStatus::Refused));
        QVERIFY(!r.error.isEmpty());
        QVERIFY(read.isEmpty());
    }
};

TV_TEST_CLASS(TestDataBlockFile)
#include "tst_datablockfile.moc"
