// Scrambling of files and passwords, and the element-file header. The expected
// cipher outputs were worked out apart from the code under test by rc4_vectors.py
// in this folder.
#include "elementfile.h"
#include "scramble.h"
#include "temphome.h"
#include "testregistry.h"

#include <QBuffer>
#include <QTest>

namespace {

QByteArray repeatedRange()
{
    QByteArray b;
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 256; ++i)
            b.append(static_cast<char>(i));
    return b;
}

QByteArray headerBytes(qint32 magic, const QString &marker, const QString &password,
                       const QString &first)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QDataStream out(&buf);
    out << magic;
    if (!marker.isNull())
        out << marker << password;
    out << first << qint32(77);
    return bytes;
}

} // namespace

class TestScramble : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { setScrambleKeys({}, {}); }

    void passwordVectors_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("digits") << "1234"
                                << "E873996F";
        QTest::newRow("letters") << "abcdefgh"
                                 << "B823C93FF1F34ACB";
        QTest::newRow("sixteen") << "Pa$$w0rd16chars!"
                                 << "89208E7FE3A55FC7D2C388DD754ADFE6";
        QTest::newRow("empty") << ""
                               << "";
    }
    void passwordVectors()
    {
        QFETCH(QString, password);
        QFETCH(QString, scrambled);
        QCOMPARE(scramblePassword(password), scrambled);
    }

    void hexWithOtherKeys()
    {
        // Without an exchange of an entry with itself the cipher is plain RC4: the
        // published vector for key "Key" holds.
        QCOMPARE(rc4Hex("Plaintext", "Key"), QString("BBF316E8D940AF0AD3"));
        QCOMPARE(rc4Hex("Hello", "korbel"), QString("13CD4347F8"));
        // Characters outside Latin-1 become "?" before enciphering.
        QCOMPARE(rc4Hex(QString::fromUtf8("a\u4e2d"), "vespin"), rc4Hex("a?", "vespin"));
        QCOMPARE(scramblePassword(QString::fromUtf8("x\u4e2d")),
                 scramblePassword(QString::fromUtf8("x\u6587")));
    }

    void selfExchangeDiffersFromStandardRc4()
    {
        // Over this input the output generation meets j == i at byte 53 and later;
        // the bytes there differ from a standard RC4 (F68886FD303CCC432F10...).
        QByteArray data = repeatedRange();
        rc4InPlace(data);
        QCOMPARE(data.mid(48, 16).toHex().toUpper(),
                 QByteArray("F68886FD3035CC432F9319183D9719A9"));
        QByteArray zeros(4096, '\0');
        rc4InPlace(zeros);
        QCOMPARE(zeros.left(16).toHex().toUpper(), QByteArray("5BA82F2B97354B347B3C24901EC9D55D"));
        QCOMPARE(zeros.right(16).toHex().toUpper(), QByteArray("8D1D19E98D5805AE6B849CFB0E82B3BF"));
    }

    void inPlaceIsItsOwnInverseAndDetaches()
    {
        const QByteArray original = repeatedRange();
        QByteArray copy = original; // shares the data
        rc4InPlace(copy);
        QVERIFY(copy != original);
        QCOMPARE(original, repeatedRange());
        rc4InPlace(copy);
        QCOMPARE(copy, original);
        QByteArray empty;
        rc4InPlace(empty);
        QVERIFY(empty.isEmpty());
    }

    void keysAreSettings()
    {
        QCOMPARE(programFileKey(), QByteArray("korbel"));
        QCOMPARE(passwordKey(), QByteArray("vespin"));
        qputenv("security.scramble.passwordKey", "Key");
        QCOMPARE(rc4Hex("Plaintext", "Key"), scramblePassword("Plaintext"));
        qunsetenv("security.scramble.passwordKey");
        setScrambleKeys("Key", {});
        QByteArray b("Plaintext");
        rc4InPlace(b);
        QCOMPARE(b.toHex().toUpper(), QByteArray("BBF316E8D940AF0AD3"));
        QCOMPARE(scramblePassword("1234"), QString("E873996F")); // password key untouched
    }
};
TV_TEST_CLASS(TestScramble)

class TestElementFileHeader : public QObject
{
    Q_OBJECT
private slots:
    void scrambledFormVector()
    {
        const QByteArray plain = QByteArray::fromHex("ACA1238500000000");
        QCOMPARE(elementfile::scramble(plain).toHex().toUpper(),
                 QByteArray("29E36A41FF640A753A7D65AD"));
        QCOMPARE(elementfile::unscramble(elementfile::scramble(plain)), plain);
    }

    void versionRule_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("scrambled");
        QTest::newRow("equal") << "1.0.4812" << false;
        QTest::newRow("greater last number") << "1.0.4813" << true;
        QTest::newRow("five digits starting 1") << "1.0.10000" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("index version") << "1.60" << true;
        QTest::newRow("longer with prefix") << "1.0.48120" << true;
    }
    void versionRule()
    {
        QFETCH(QString, version);
        QFETCH(bool, scrambled);
        QCOMPARE(elementfile::readsScrambled(version), scrambled);
    }

    void headerBytesOnDisk()
    {
        tvtest::TempHome home;
        const QString path = home.path("t.smb");
        QVERIFY(elementfile::writeFile(path, elementfile::Kind::SymbolTable, "E873996F",
                                       [](QDataStream &o) { o << QString("GlobalSymbol"); }));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes,
                 headerBytes(elementfile::kMagic, "###Wkellabi###", "E873996F", "GlobalSymbol")
                     .left(bytes.size()));
        QCOMPARE(bytes.left(4), QByteArray::fromHex("ACA12385"));

        // Kinds without a password block never write one.
        QVERIFY(elementfile::writeFile(path, elementfile::Kind::CamTable, "E873996F",
                                       [](QDataStream &o) { o << QString("cam1"); }));
        elementfile::Reader r;
        QCOMPARE(r.open(path, elementfile::Kind::CamTable, "", "1.60"), elementfile::Reader::Ok);
        QVERIFY(!r.hadPasswordBlock());
        QCOMPARE(r.firstField(), QString("cam1"));
    }

    void scrambledKindRoundTrip()
    {
        tvtest::TempHome home;
        const QString path = home.path("MAIN.pgm");
        QVERIFY(elementfile::writeFile(path, elementfile::Kind::LadderProgram, "PW",
                                       [](QDataStream &o) { o << QString("MAIN") << qint32(5); }));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray stored = f.readAll();
        QVERIFY(!stored.startsWith(QByteArray::fromHex("0ACA1785")));
        QCOMPARE(elementfile::unscramble(stored).left(4), QByteArray::fromHex("0ACA1785"));

        elementfile::Reader r;
        QCOMPARE(r.open(path, elementfile::Kind::LadderProgram, "PW", "1.60"),
                 elementfile::Reader::Ok);
        QCOMPARE(r.firstField(), QString("MAIN"));
        qint32 v = 0;
        r.stream() >> v;
        QCOMPARE(v, 5);
        // Under a version that reads the plain form the scrambled bytes are refused.
        QCOMPARE(r.open(path, elementfile::Kind::LadderProgram, "PW", "1.0.4812"),
                 elementfile::Reader::BadMagic);
    }

    void readerCases_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint32>("magic");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("projectPassword");
        QTest::addColumn<int>("result");
        using K = elementfile::Kind;
        using R = elementfile::Reader;
        const QString none; // null: no password block in the file
        QTest::newRow("block, project without password")
            << int(K::MonitorTable) << elementfile::kMagic << "###Wkellabi###"
            << "" << int(R::WrongPassword);
        QTest::newRow("no block, project with password")
            << int(K::MonitorTable) << elementfile::kMagic << none << "ABCD" << int(R::Ok);
        QTest::newRow("block matches")
            << int(K::DataBlock) << elementfile::kOldMagic << "###Wkellabi###"
            << "ABCD" << int(R::Ok);
        QTest::newRow("symbol table refuses old magic")
            << int(K::SymbolTable) << elementfile::kOldMagic << none << "" << int(R::BadMagic);
        QTest::newRow("function block refuses current magic")
            << int(K::FunctionBlockProgram) << elementfile::kMagic << none << ""
            << int(R::BadMagic);
        QTest::newRow("unknown magic")
            << int(K::CamTable) << qint32(0x12345678) << none << "" << int(R::BadMagic);
    }
    void readerCases()
    {
        QFETCH(int, kind);
        QFETCH(qint32, magic);
        QFETCH(QString, marker);
        QFETCH(QString, projectPassword);
        QFETCH(int, result);
        // Plain bytes: the scrambled kinds in this table are read under an old version.
        const QByteArray bytes = headerBytes(magic, marker, "ABCD", "first");
        elementfile::Reader r;
        const auto k = static_cast<elementfile::Kind>(kind);
        const auto info = elementfile::kindInfo(k);
        QCOMPARE(int(r.openBytes(bytes, k, projectPassword, "1.0.4812",
                                 {info.acceptsCurrentMagic, info.acceptsOldMagic})),
                 result);
        if (result == elementfile::Reader::Ok) {
            QCOMPARE(r.firstField(), QString("first"));
            qint32 v = 0;
            r.stream() >> v;
            QCOMPARE(v, 77);
        }
    }

    void truncatedAndMissing()
    {
        elementfile::Reader r;
        QCOMPARE(r.open("/nonexistent/x.mnt", elementfile::Kind::MonitorTable, "", ""),
                 elementfile::Reader::CannotOpen);
        const QByteArray bytes = headerBytes(elementfile::kMagic, "###Wkellabi###", "ABCD", "f");
        // magic 4, marker 4 + 28, stored password 4 + 8: cuts inside the marker, inside
        // the password's length and inside its text are damage, not a wrong password.
        for (int cut : {10, 38, 42, 47}) {
            QCOMPARE(r.openBytes(bytes.left(cut), elementfile::Kind::MonitorTable, "ABCD", "",
                                 {true, true}),
                     elementfile::Reader::Damaged);
            QCOMPARE(r.openBytes(bytes.left(cut), elementfile::Kind::MonitorTable, "WXYZ", "",
                                 {true, true}),
                     elementfile::Reader::Damaged);
        }
        QCOMPARE(r.openBytes(QByteArray("not base64 !!"), elementfile::Kind::LadderProgram, "",
                             "1.60", {true, true}),
                 elementfile::Reader::NotDecodable);
    }
};
TV_TEST_CLASS(TestElementFileHeader)

#include "tst_elementfile.moc"
