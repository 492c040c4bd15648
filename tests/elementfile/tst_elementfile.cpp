// Scrambling of files and passwords, and the element-file header. The expected
// cipher outputs were worked out apart from the code under test by rc4_vectors.py
// in this folder.
#include "elementfile.h"
#include "safefile.h"
#include "scramble.h"
#include "temphome.h"
#include "testregistry.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

namespace {

// The result is 4096 bytes in which the byte at position p is p % 256. Calling it again builds an
// equal array that shares no data with the first, so a test can tell whether an earlier copy was
// changed.
QByteArray repeatedRange()
{
    QByteArray b;
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 256; ++i)
            b.append(static_cast<char>(i));
    return b;
}

// Puts a header together by hand, without elementfile's own writer, so that tests can produce
// headers the writer would not. QDataStream stores a qint32 as four big-endian bytes and a QString
// as a four-byte length in bytes followed by UTF-16: "first" takes 4 + 10 bytes.
QByteArray headerBytes(qint32 magic, const QString &marker, const QString &password,
                       const QString &first)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QDataStream out(&buf);
    out << magic;
    // Marker and password are written together or left out together. The check is for null, not
    // empty, because an empty marker would still be stored as a string of length 0.
    if (!marker.isNull())
        out << marker << password;
    // The number after the first field lets a test check that the reader leaves its stream exactly
    // behind that field.
    out << first << qint32(77);
    return bytes;
}

} // namespace

// Pins the cipher to fixed vectors. A change of key, of character conversion or of the exchange
// step alters these bytes, and files and passwords stored earlier would no longer match.
class TestScramble : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after each test function and data row, failed ones included. The keys are
    // shared by the whole process, so keys set by one test would otherwise spoil the vectors of
    // the next.
    void cleanup() { setScrambleKeys({}, {}); }

    // The scrambled form is upper-case hex with two digits per password character, so four
    // characters give eight digits and sixteen give thirty-two. An empty password stays empty.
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
        // Both passwords are enciphered as "x?", so scramblePassword converts characters by the
        // same rule as rc4Hex and the two results are equal.
        QCOMPARE(scramblePassword(QString::fromUtf8("x\u4e2d")),
                 scramblePassword(QString::fromUtf8("x\u6587")));
    }

    void selfExchangeDiffersFromStandardRc4()
    {
        // Over this input the output generation meets j == i at byte 53 and later;
        // the bytes there differ from a standard RC4 (F68886FD303CCC432F10...).
        QByteArray data = repeatedRange();
        rc4InPlace(data);
        // The slice starts at byte 48, so its sixth byte is byte 53: 35 here, where the standard
        // cipher gives 3C. The five bytes before it are the same in both.
        QCOMPARE(data.mid(48, 16).toHex().toUpper(),
                 QByteArray("F68886FD3035CC432F9319183D9719A9"));
        // Enciphering zeros yields the key stream itself, since XOR with 0 changes nothing. The
        // last sixteen bytes are checked too, because a slip in the cipher state anywhere earlier
        // would carry on into them.
        QByteArray zeros(4096, '\0');
        rc4InPlace(zeros);
        QCOMPARE(zeros.left(16).toHex().toUpper(), QByteArray("5BA82F2B97354B347B3C24901EC9D55D"));
        QCOMPARE(zeros.right(16).toHex().toUpper(), QByteArray("8D1D19E98D5805AE6B849CFB0E82B3BF"));
    }

    void inPlaceIsItsOwnInverseAndDetaches()
    {
        const QByteArray original = repeatedRange();
        QByteArray copy = original; // shares the data
        // QByteArray copies share one buffer until one of them is written through a detaching
        // call. If the cipher wrote straight into the shared buffer, the original would change
        // along with the copy.
        rc4InPlace(copy);
        QVERIFY(copy != original);
        QCOMPARE(original, repeatedRange());
        // The second pass undoes the first because each call starts the key stream again from the
        // key. A cipher state kept between calls would break this, and with it the reading of
        // stored files.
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
        // The password key has already been read above, so this also shows that a later change of
        // the environment takes effect: the value is not fixed at first use.
        qputenv("security.scramble.passwordKey", "Key");
        QCOMPARE(rc4Hex("Plaintext", "Key"), scramblePassword("Plaintext"));
        // Must come before the last check of this test, whose expected value belongs to the
        // default password key.
        qunsetenv("security.scramble.passwordKey");
        // Changes the program file key alone. The next lines check both halves of that: rc4InPlace
        // follows the new key while scramblePassword still gives its default result.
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
        // A magic followed by the length of an empty string, eight bytes in all. Base64 turns
        // eight bytes into twelve characters and the cipher keeps the length, hence twelve bytes
        // of output.
        const QByteArray plain = QByteArray::fromHex("ACA1238500000000");
        QCOMPARE(elementfile::scramble(plain).toHex().toUpper(),
                 QByteArray("29E36A41FF640A753A7D65AD"));
        QCOMPARE(elementfile::unscramble(elementfile::scramble(plain)), plain);
    }

    // The expected results are those of comparing text with "1.0.4812", not numbers: "1.0.10000"
    // counts as lower because '1' sorts before '4', and "1.60" as higher because '6' sorts after
    // '0'. A numeric comparison would turn the five-digit row round.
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
        // The helper's trailing 77 is not part of the written file, so the expected bytes are cut
        // to the file's length. The password text appears in the header just as it was passed in;
        // writeFile does not scramble it again.
        QCOMPARE(bytes,
                 headerBytes(elementfile::kMagic, "###Wkellabi###", "E873996F", "GlobalSymbol")
                     .left(bytes.size()));
        QCOMPARE(bytes.left(4), QByteArray::fromHex("ACA12385"));

        // Kinds without a password block never write one.
        QVERIFY(elementfile::writeFile(path, elementfile::Kind::CamTable, "E873996F",
                                       [](QDataStream &o) { o << QString("cam1"); }));
        elementfile::Reader r;
        // A password was passed to writeFile, yet the file opens in a project without one, because
        // this kind stores no block to compare.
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
        // The magic becomes visible only after unscrambling, so a scrambled file cannot be
        // recognised by its first four bytes on disk.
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

    // Each row pairs a file header with a project password. A stored password must match the
    // project's, whereas a file without a block opens in a project that has one. The last rows
    // show that the accepted magics depend on the kind.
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
        // The same old magic is accepted for a data block in the row above, so the refusal comes
        // from the kind and not from the number.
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
        // The accepted magics are taken from the kind's own table entry, so the rows check that
        // table together with the reader.
        const auto info = elementfile::kindInfo(k);
        QCOMPARE(int(r.openBytes(bytes, k, projectPassword, "1.0.4812",
                                 {info.acceptsCurrentMagic, info.acceptsOldMagic})),
                 result);
        if (result == elementfile::Reader::Ok) {
            QCOMPARE(r.firstField(), QString("first"));
            qint32 v = 0;
            // Reads on from where the header ended. Any other value than 77 means the reader took
            // too many or too few bytes for the first field.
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
            // The bytes up to the password end at 4 + 32 + 12 = 48. Cut 10 falls inside the
            // marker, 38 inside the password's length (bytes 36 to 39), and 42 and 47 inside its
            // text (bytes 40 to 47).
            QCOMPARE(r.openBytes(bytes.left(cut), elementfile::Kind::MonitorTable, "ABCD", "",
                                 {true, true}),
                     elementfile::Reader::Damaged);
            // With a project password that differs from the stored one the answer must stay the
            // same: a password that could not be read in full is not compared.
            QCOMPARE(r.openBytes(bytes.left(cut), elementfile::Kind::MonitorTable, "WXYZ", "",
                                 {true, true}),
                     elementfile::Reader::Damaged);
        }
        // Version "1.60" makes the reader treat the bytes as scrambled, so they fail at decoding,
        // before a magic is looked for.
        QCOMPARE(r.openBytes(QByteArray("not base64 !!"), elementfile::Kind::LadderProgram, "",
                             "1.60", {true, true}),
                 elementfile::Reader::NotDecodable);
    }
};
TV_TEST_CLASS(TestElementFileHeader)

// Large files are written and read a piece at a time; the bytes on disk, the bytes read
// and every refusal are those of the whole-buffer forms.
class TestLargeElementFile : public QObject
{
    Q_OBJECT

    // The plain stream of a ladder program with the given payload.
    static QByteArray plainProgram(const std::function<void(QDataStream &)> &payload)
    {
        QByteArray plain;
        QBuffer buf(&plain);
        buf.open(QIODevice::WriteOnly);
        QDataStream out(&buf);
        // The header goes in front of the payload just as in a written file. With the password
        // "PW" it takes 4 + 32 + 8 = 44 bytes, and the name that starts the payload adds 12.
        elementfile::writeHeader(out, elementfile::Kind::LadderProgram, QStringLiteral("PW"));
        payload(out);
        return plain;
    }
    // The name, then size bytes of every value written in pieces of uneven length.
    static std::function<void(QDataStream &)> payloadOf(int size)
    {
        // The size is captured by value because the function outlives this call. Seed and counters
        // are local to the lambda, so each run writes the same bytes; the tests rely on this when
        // they run one payload for the file and again for the expected bytes.
        return [size](QDataStream &out) {
            out << QStringLiteral("MAIN");
            quint32 seed = 7;
            int written = 0;
            // Piece lengths run 1, 14, 27 and so on up to 1002, then go on from 18, so writes end
            // at shifting places within the writer's block. qMin shortens the last piece to make
            // the total exactly size.
            for (int piece = 1; written < size; piece = piece % 997 + 13) {
                QByteArray bytes(qMin(piece, size - written), Qt::Uninitialized);
                for (char &c : bytes) {
                    seed = seed * 1103515245u + 12345u;
                    // The top byte is used because the low bits of such a generator repeat after a
                    // short period. The unsigned multiplication wraps at 32 bits, which is well
                    // defined.
                    c = char(seed >> 24);
                }
                out.writeRawData(bytes.constData(), bytes.size());
                written += bytes.size();
            }
        };
    }
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened yields a text of its own, so it cannot pass for an empty
        // one in a comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    // The cam table adds 16 bytes of magic and name, so 196592 payload bytes fill exactly one
    // block of 196,608, and the neighbouring sizes fall just short of it or beyond. For the ladder
    // program, 56 + 0, 1 and 2 bytes leave remainders 2, 0 and 1 in groups of three, which covers
    // each form of base64 ending.
    void writtenBytesAreTheWholeForm_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("scratch"); // written into a save's scratch folder
        // Around the writer's block of 196,608 bytes and its groups of three.
        for (int size : {0, 1, 2, 3, 196590, 196591, 196592, 196593, 700001})
            QTest::addRow("%d payload bytes", size) << size << false;
        for (int size : {1, 196592, 700001})
            QTest::addRow("%d payload bytes, scratch folder", size) << size << true;
    }
    void writtenBytesAreTheWholeForm()
    {
        QFETCH(int, size);
        QFETCH(bool, scratch);
        tvtest::TempHome home;
        // The folder object has to live until both files are written. It is declared after the
        // temporary home and so is destroyed before it.
        const tv::ScratchFolder folder(scratch ? QFileInfo(home.path("MAIN.pgm")).path()
                                               : QString());
        const auto payload = payloadOf(size);
        const QByteArray plain = plainProgram(payload);
        const QString scrambled = home.path("MAIN.pgm");
        QCOMPARE(tv::isScratchPath(scrambled), scratch);
        QVERIFY(elementfile::writeFile(scrambled, elementfile::Kind::LadderProgram, "PW", payload));
        // The expected bytes come from scrambling the whole stream at once. A writer that encoded
        // a block whose length is no multiple of three would put "=" in the middle and differ
        // here.
        QCOMPARE(fileBytes(scrambled), elementfile::scramble(plain));

        const QString plainPath = home.path("cam.cam");
        QVERIFY(elementfile::writeFile(plainPath, elementfile::Kind::CamTable, "", payload));
        QByteArray camPlain;
        {
            QBuffer buf(&camPlain);
            buf.open(QIODevice::WriteOnly);
            QDataStream out(&buf);
            elementfile::writeHeader(out, elementfile::Kind::CamTable, QString());
            payload(out);
        }
        QCOMPARE(fileBytes(plainPath), camPlain);
    }

    // A scrambled file of 2.5 MB of text (two whole pieces and a part) changed in the
    // places where piecewise decoding could judge otherwise than decoding the whole.
    void streamedReadingJudgesAsTheWhole_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("at"); // text position; negative from the end
        QTest::addColumn<QString>("password");
        const char *const changes[] = {"none", "bad", "equals", "drop", "append"};
        QTest::newRow("intact") << "none" << 0 << "PW";
        QTest::newRow("intact, wrong password") << "none" << 0 << "XX";
        // Positions 1048575 and 1048576 lie on either side of the first piece's end, and the
        // negative ones reach into the last groups of four. At -1 and -2 the text already holds
        // "=", so the "equals" rows there leave the file intact.
        for (int at : {10, 1048575, 1048576, 1048579, 1600001, -9, -8, -5, -4, -3, -2, -1})
            for (int c = 1; c < 3; ++c)
                QTest::addRow("%s at %d", changes[c], at) << changes[c] << at << "PW";
        QTest::newRow("bad in the middle, wrong password") << "bad" << 2000000 << "XX";
        QTest::newRow("equals in the middle, wrong password") << "equals" << 1200003 << "XX";
        // Here the number is how many characters to take off the end, not a position. One or two
        // remove padding; four remove the whole last group.
        for (int n : {1, 2, 3, 4, 5, 6})
            QTest::addRow("last %d dropped", n) << "drop" << n << "PW";
        for (const char *tail : {"A", "AA", "AAA", "AAAA", "!", "=", "AA==", "AAA="})
            QTest::addRow("\"%s\" appended", tail) << QString("append:%1").arg(tail) << 0 << "PW";
    }
    void streamedReadingJudgesAsTheWhole()
    {
        QFETCH(QString, change);
        QFETCH(int, at);
        QFETCH(QString, password);
        // 1,900,006 plain bytes: the text ends in "==".
        QByteArray text = elementfile::scramble(plainProgram(payloadOf(1899950)));
        // A second pass of the cipher takes it off again and leaves the base64 text, so the
        // changes below land on chosen characters. The changed text is enciphered again before it
        // is stored.
        rc4InPlace(text);
        QVERIFY(text.size() > 2500000 && text.endsWith("=="));
        const int pos = at < 0 ? text.size() + at : at;
        if (change == "bad")
            text[pos] = '!';
        else if (change == "equals")
            text[pos] = '=';
        else if (change == "drop")
            text.chop(at);
        else if (change.startsWith("append:"))
            text += change.mid(7).toLatin1();
        QByteArray stored = text;
        rc4InPlace(stored);
        tvtest::TempHome home;
        const QString path = home.path("MAIN.pgm");
        {
            // The inner block closes the file, which writes out what QFile still buffers, before
            // the two readers open it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(stored), qint64(stored.size()));
        }
        const auto kind = elementfile::Kind::LadderProgram;

        elementfile::Reader whole;
        const auto wholeResult = whole.open(path, kind, password, "1.60");
        const QByteArray wholeRest =
            wholeResult == elementfile::Reader::Ok ? whole.stream().device()->readAll() : "";

        elementfile::Reader streamed;
        // The streamed reader must already give the final answer here when it refuses a file: with
        // a wrong password and a bad character far behind the header, the whole-file reader
        // reports NotDecodable, and so must this one.
        auto streamedResult = streamed.openStreamed(path, kind, password, "1.60");
        QByteArray streamedRest;
        QString first;
        qint32 magic = 0;
        if (streamedResult == elementfile::Reader::Ok) {
            // Read as far as a reader goes before it keeps anything.
            first = streamed.firstField();
            magic = streamed.magic();
            streamedRest = streamed.stream().device()->readAll();
            // Damage near the end shows up only once the text has been read that far, so Ok from
            // opening is provisional. A caller must read to the end and ask finish() before
            // keeping what it read.
            streamedResult = streamed.finish();
        }
        QCOMPARE(int(streamedResult), int(wholeResult));
        QCOMPARE(streamed.errorString(), whole.errorString());
        if (wholeResult == elementfile::Reader::Ok) {
            QCOMPARE(first, whole.firstField());
            QCOMPARE(magic, whole.magic());
            QCOMPARE(streamedRest.size(), wholeRest.size());
            QVERIFY(streamedRest == wholeRest);
        }
        // Comparing the two readers is not enough, as both could fail in the same way. These
        // checks tie the intact file and the bad character to a fixed result.
        if (change == "none" && password == "PW")
            QCOMPARE(wholeResult, elementfile::Reader::Ok);
        if (change == "bad")
            QCOMPARE(wholeResult, elementfile::Reader::NotDecodable);
    }

    // What is left to read never falls short of what comes: counts checked against it
    // refuse no intact file.
    void streamedBytesAvailableBoundsTheRest()
    {
        tvtest::TempHome home;
        const QString path = home.path("MAIN.pgm");
        // 1,200,000 bytes become more than 1,600,000 characters of base64, so the last size needs
        // more than one piece of 1,048,576; the small ones cover the different endings.
        for (int size : {0, 1, 2, 1200000}) {
            QVERIFY(elementfile::writeFile(path, elementfile::Kind::LadderProgram, "",
                                           payloadOf(size)));
            elementfile::Reader r;
            QCOMPARE(r.openStreamed(path, elementfile::Kind::LadderProgram, "", "1.60"),
                     elementfile::Reader::Ok);
            QIODevice *dev = r.stream().device();
            qint64 left = dev->bytesAvailable();
            qint64 read = 0;
            // 4093 is a multiple of neither 3 nor 4, so reads keep ending inside a base64 group,
            // where leftover bytes have to be counted correctly.
            char chunk[4093];
            for (qint64 n; (n = dev->read(chunk, sizeof chunk)) > 0;) {
                read += n;
                // Here left is still the figure from before this read. An estimate that is too
                // high is allowed on the way, one that is too low is not, and at the end it must
                // be exactly 0.
                QVERIFY(left >= n);
                left = dev->bytesAvailable();
            }
            QCOMPARE(left, qint64(0));
            QVERIFY(read >= size);
            QCOMPARE(r.finish(), elementfile::Reader::Ok);
        }
    }

    // A missing file cannot be opened; an empty one has no header; a text that decodes
    // to nothing is no scrambled text.
    void streamedMissingEmptyAndBlank()
    {
        elementfile::Reader r;
        QCOMPARE(
            r.openStreamed("/nonexistent/MAIN.pgm", elementfile::Kind::LadderProgram, "", "1.60"),
            elementfile::Reader::CannotOpen);
        tvtest::TempHome home;
        const QString path = home.path("MAIN.pgm");
        // A single "A" carries six bits, too few for one byte, so it decodes to nothing and counts
        // as not decodable. The empty file gets as far as the magic check and fails there.
        for (const QByteArray &text : {QByteArray(), QByteArray("A")}) {
            QByteArray stored = text;
            rc4InPlace(stored);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(stored), qint64(stored.size()));
            // Without closing first, the stored byte could still sit in QFile's buffer and the
            // readers would find an empty file.
            f.close();
            const auto expected =
                text.isEmpty() ? elementfile::Reader::BadMagic : elementfile::Reader::NotDecodable;
            QCOMPARE(r.open(path, elementfile::Kind::LadderProgram, "", "1.60"), expected);
            QCOMPARE(r.openStreamed(path, elementfile::Kind::LadderProgram, "", "1.60"), expected);
        }
    }
};
TV_TEST_CLASS(TestLargeElementFile)

#include "tst_elementfile.moc"
