// The ".smb" file: its exact bytes, the round trip, and damaged or foreign files refused
// whole and kept.
#include "symbolfixture.h"
#include "temphome.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using tv::symbols::ReadStatus;

QByteArray utf16(const char *text)
{
    QByteArray out;
    for (const char *p = text; *p; ++p)
        out.append('\0').append(*p);
    return out;
}

QByteArray str(const char *text)
{
    const QByteArray data = utf16(text);
    QByteArray out;
    const quint32 n = quint32(data.size());
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return out + data;
}

const QByteArray kNull = QByteArray::fromHex("ffffffff");
const QByteArray kMagic = QByteArray::fromHex("aca12385");

QByteArray int32(qint32 v)
{
    const quint32 u = quint32(v);
    return QByteArray()
        .append(char(u >> 24))
        .append(char(u >> 16))
        .append(char(u >> 8))
        .append(char(u));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestSymbolFile : public QObject
{
    Q_OBJECT
    tvtest::SymbolTables m_tables;

private slots:
    void cleanup() { m_tables.clear(); }

    void writesTheExactBytes_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("no password") << QString() << kMagic;
        QTest::newRow("password") << "pw" << kMagic + str("###Wkellabi###") + str("pw");
    }
    void writesTheExactBytes()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, header);
        tvtest::TempHome home;
        SymbolTable &t = m_tables.add("Local_1", {"Pump|Y0|p", "||"});
        QString error;
        QVERIFY2(t.save(home.root(), password, &error), qPrintable(error));
        const QByteArray expected = header + str("SymbolTable") + int32(2) + str("Pump") +
                                    str("Y0") + str("p") + str("") + str("") + str("");
        QCOMPARE(readAll(home.root() + "/Local_1.smb"), expected);
    }

    void roundTripKeepsRowsOrderAndNullTexts()
    {
        tvtest::TempHome home;
        // A file with a null symbol, empty rows between filled ones and Chinese text.
        const QByteArray bytes = kMagic + str("SymbolTable") + int32(4) + kNull + str("X0") +
                                 str("start") + str("") + str("") + str("") + str("Fan") +
                                 str("Y1") + kNull + str("Fan") + str("Y2") + str("twice") +
                                 QByteArray("trailing bytes are ignored");
        QVERIFY(writeAll(home.root() + "/Local_1.smb", bytes));
        SymbolTable &t = m_tables.add("Local_1");
        QCOMPARE(t.load(home.root(), "pw").status, ReadStatus::Ok);
        QCOMPARE(t.rowCount(), 4);
        QVERIFY(t.rows().at(0)->symbol().isNull());
        QVERIFY(t.rows().at(1)->isBlank());
        QVERIFY(t.rows().at(2)->note().isNull());
        // Duplicates within the file mark both holders.
        QVERIFY(!t.rows().at(2)->symbolValid);
        QVERIFY(!t.rows().at(3)->symbolValid);
        QCOMPARE(symbolTableViewModel::noteOf("X0"), QString("start"));
        QDir(home.root()).mkdir("out");
        QVERIFY(t.save(home.root() + "/out", QString()));
        QCOMPARE(readAll(home.root() + "/out/Local_1.smb"),
                 bytes.left(bytes.size() - int(qstrlen("trailing bytes are ignored"))));
    }

    void editsSurviveSaveAndReopen()
    {
        tvtest::TempHome home;
        {
            SymbolTable &t = m_tables.add("GlobalSymbol");
            t.load(home.root(), "pw");
            QVERIFY(t.rowCount() > 0);
            t.model()->updateContent(0, 0, "RunFlag");
            t.model()->insertEmptyRow(1);
            t.model()->updateContent(1, 2, QString::fromUtf8("注释"));
            QVERIFY(t.save(home.root(), "pw"));
        }
        m_tables.clear();
        SymbolTable &again = m_tables.add("GlobalSymbol");
        QCOMPARE(again.load(home.root(), "pw").status, ReadStatus::Ok);
        QCOMPARE(again.rows().at(0)->symbol(), QString("RunFlag"));
        QCOMPARE(again.rows().at(1)->note(), QString::fromUtf8("注释"));
        QCOMPARE(again.rows().at(2)->address(), QString("SM8001"));
        QCOMPARE(symbolTableViewModel::addressOfSymbol("runflag"), QString("SM8000"));
        // A file without the password block is read whatever the project's password.
        QString error;
        QVERIFY(again.save(home.root(), QString(), &error));
        m_tables.clear();
        QCOMPARE(m_tables.add("GlobalSymbol").load(home.root(), "new").status, ReadStatus::Ok);
    }

    void emptyFileGivesAnEmptyTable()
    {
        tvtest::TempHome home;
        QVERIFY(writeAll(home.root() + "/Local_1.smb", kMagic + str("SymbolTable") + int32(0)));
        SymbolTable &t = m_tables.add("Local_1");
        QCOMPARE(t.load(home.root(), QString()).status, ReadStatus::Ok);
        QCOMPARE(t.rowCount(), 0);
    }

    void refusedFilesAreKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        const QByteArray row = str("A") + str("X0") + str("n");
        QTest::newRow("wrong password")
            << kMagic + str("###Wkellabi###") + str("old") + str("SymbolTable") + int32(1) + row
            << "new"
            << "another project password";
        QTest::newRow("password removed")
            << kMagic + str("###Wkellabi###") + str("old") + str("SymbolTable") + int32(1) + row
            << QString() << "another project password";
        QTest::newRow("marker in another case")
            << kMagic + str("###WKELLABI###") + str("old") + str("SymbolTable") + int32(1) + row
            << "old"
            << "not a symbol table file";
        QTest::newRow("tag") << kMagic + str("symboltable") + int32(1) + row << QString()
                             << "not a symbol table file";
        QTest::newRow("old magic")
            << QByteArray::fromHex("0aca1785") + str("SymbolTable") + int32(1) + row << QString()
            << "not a symbol table file";
        QTest::newRow("empty file") << QByteArray() << QString() << "not a symbol table file";
        QTest::newRow("no count") << kMagic + str("SymbolTable") << QString() << "row count";
        QTest::newRow("negative count")
            << kMagic + str("SymbolTable") + int32(-1) + row << QString() << "row count -1";
        QTest::newRow("absurd count") << kMagic + str("SymbolTable") + int32(0x7fffffff) + row
                                      << QString() << "row count 2147483647";
        QTest::newRow("truncated row") << kMagic + str("SymbolTable") + int32(2) + row + str("B") +
                                              str("X1") + QByteArray(2, 'x')
                                       << QString() << "ends after 1 of 2 rows";
        QTest::newRow("string count past the end")
            << kMagic + str("SymbolTable") + int32(1) + QByteArray::fromHex("7ffffff0") +
                   QByteArray(20, 'x')
            << QString() << "ends after 0 of 1 rows";
    }
    void refusedFilesAreKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        QFETCH(QString, error);
        tvtest::TempHome home;
        const QString path = home.root() + "/Local_1.smb";
        QVERIFY(writeAll(path, bytes));
        SymbolTable &t = m_tables.add("Local_1");
        const tv::symbols::ReadResult result = t.load(home.root(), password);
        QCOMPARE(result.status, ReadStatus::Refused);
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        QVERIFY(result.error.contains(path));
        // The table shows its defaults, but they never replace the file.
        QCOMPARE(t.rowCount(), 30);
        QVERIFY(!t.refusedFileError().isEmpty());
        // A save writes the refused file back as it came, into the project's folder or
        // into another one (a Save As).
        QString why;
        QVERIFY2(t.save(home.root(), password, &why), qPrintable(why));
        QCOMPARE(readAll(path), bytes);
        const QString elsewhere = home.root() + "/copy";
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY2(t.save(elsewhere, password, &why), qPrintable(why));
        QCOMPARE(readAll(elsewhere + "/Local_1.smb"), bytes);
        // An import fills the table anew, but the file stays until the rows are agreed to
        // replace it (the window asks at the save).
        QVERIFY(!t.importedOverRefusedFile());
        t.importSymbols({{"h"}, {"h"}, {"h"}, {"h"}, {"h"}, {"New", "X2", "n"}, {""}});
        QVERIFY(t.importedOverRefusedFile());
        QVERIFY(t.save(home.root(), password));
        QCOMPARE(readAll(path), bytes);
        t.dropRefusedFile();
        QVERIFY(!t.importedOverRefusedFile());
        QVERIFY(t.save(home.root(), password));
        m_tables.clear();
        SymbolTable &again = m_tables.add("Local_1");
        QCOMPARE(again.load(home.root(), password).status, ReadStatus::Ok);
        QCOMPARE(again.rows().first()->symbol(), QString("New"));
    }

    void tableNamesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("parent") << "..";
        QTest::newRow("folder") << "../Local";
        QTest::newRow("absolute") << "/tmp/x";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("empty") << "";
    }
    void tableNamesStayInTheirFolder()
    {
        QFETCH(QString, title);
        tvtest::TempHome home;
        SymbolTable &t = m_tables.add(title);
        QCOMPARE(t.load(home.root(), QString()).status, ReadStatus::Refused);
        QString error;
        t.importSymbols({});
        QVERIFY(!t.save(home.root(), QString(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(home.root()).entryList(QDir::Files), QStringList());
    }

    void globalTableIsNamedInEitherLanguage()
    {
        QVERIFY(SymbolTable::isGlobalTableName("GlobalSymbol"));
        QVERIFY(!SymbolTable::isGlobalTableName("globalsymbol"));
        QVERIFY(!SymbolTable::isGlobalTableName("Local_1"));
    }
};

TV_TEST_CLASS(TestSymbolFile)
#include "tst_symbolfile.moc"
