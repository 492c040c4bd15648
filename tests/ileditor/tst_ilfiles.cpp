// The instruction-list program file and program library entry: fixtures written from
// the file layouts, read in each form, and damaged files refused without a change.
#include "elementfile.h"
#include "modelfixture.h"
#include "programtextedit.h"
#include "scramble.h"
#include "temphome.h"
#include "testregistry.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// The value is above the qint32 maximum, hence the cast from unsigned. QDataStream writes
// big-endian by default, so a plain stream opens with the bytes AC A1 23 85, which the tests look
// for as hex.
const qint32 kMagic = static_cast<qint32>(0xACA12385u);
const qint32 kOldMagic = 0x0ACA1785;

// A plain stream: magic, optional password block, header, mode, then the body.
QByteArray listStream(qint32 magic, const QString &password, const QString &header, qint32 mode,
                      const QStringList &lines)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QDataStream out(&buf);
    out << magic;
    // With an empty password both the marker and the password are left out, so the header follows
    // the magic directly. A reader has to tell the two layouts apart by the first string it meets.
    if (!password.isEmpty())
        out << QStringLiteral("###Wkellabi###") << password;
    // The line count goes out as a qint32 even when there are no lines, so a stream built from an
    // empty list ends in four zero bytes. The line-count fixture below relies on that.
    out << header << mode << qint32(lines.size());
    for (const QString &l : lines)
        out << l;
    return bytes;
}

QByteArray scrambled(const QByteArray &plain)
{
    // Base64 comes first and the cipher runs over the resulting text, so a reader must undo the
    // cipher before decoding. The other order would give plain base64 text on disk.
    QByteArray text = plain.toBase64();
    rc4InPlace(text);
    return text;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Comparing the written count with the size turns a short write into a failure. The file is
    // closed when f goes out of scope, so the bytes are on disk for whoever opens the path next.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file; callers compare
    // against known content, so either one fails their check.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QColor lineColour(programTextEdit &e, int line)
{
    const QTextBlock b = e.document()->findBlockByNumber(line);
    QTextCursor c(b);
    // QTextCursor::charFormat() reports the character before the cursor, so one step past the
    // block start reads the first character of the line. The line must not be empty. Only formats
    // stored in the document are seen here, not the layout formats a QSyntaxHighlighter applies.
    c.setPosition(b.position() + 1);
    return c.charFormat().foreground().color();
}

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row, with init() and cleanup() around every row.
class TestIlFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The directory lives as long as the test object, so rows that use the same name overwrite one
    // another's file.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void init() { QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30"))); }
    void cleanup() { tvtest::unloadModel(); }

    void savedProgramReadsBack_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("comment");
        QTest::newRow("no password") << QString() << QStringLiteral("pump control");
        QTest::newRow("with password") << QStringLiteral("A1B2") << QStringLiteral("pump control");
        // A header whose comment holds line breaks: every line comes back.
        QTest::newRow("comment of lines")
            << QString() << QStringLiteral("pump control\n\nsecond line\nlast");
    }
    void savedProgramReadsBack()
    {
        QFETCH(QString, password);
        QFETCH(QString, comment);
        programTextEdit e(QStringLiteral("SBR_1"));
        e.setComment(comment);
        // The lower-case line with blanks at both ends shows that neither saving nor loading trims
        // or normalises text. The first line is a comment, which the colour checks below need.
        e.setStlText({QStringLiteral("//start"), QStringLiteral("LD\tX0"),
                      QStringLiteral("  fend "), QStringLiteral("OUT\tY0")});
        const QString file = path(QStringLiteral("SBR_1.pgm"));
        QVERIFY(e.writeProgramTo(file, password));
        // Stored scrambled, never starting with the magic.
        const QByteArray stored = readBytes(file);
        QVERIFY(!stored.startsWith(QByteArray::fromHex("ACA12385")));
        // Undoing the scrambling must bring the magic back as the first four bytes, which ties the
        // written form to the layout the fixtures use.
        QCOMPARE(elementfile::unscramble(stored).left(4), QByteArray::fromHex("ACA12385"));

        programTextEdit back(QStringLiteral("SBR_1"));
        QVERIFY(back.readProgramFrom(file, password, QStringLiteral("1.0.60")));
        QCOMPARE(back.documentLines(),
                 (QStringList{"//start", "LD\tX0", "  fend ", "OUT\tY0"})); // as typed
        QCOMPARE(back.comment(), comment);
        QCOMPARE(lineColour(back, 0), QColor(0, 128, 0));
        QCOMPARE(lineColour(back, 1), QColor(Qt::black));
    }

    // Fixtures made from the layout, for each version boundary and form.
    void fixturesOpenInTheirForm_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("reader"); // "list", "older"
        QTest::addColumn<QStringList>("expected");
        // The expected results fit versions ordered as text: "1.0.4813" sorts before "1.0.49"
        // because 8 is less than 9, although 4813 is the larger number. That row is therefore
        // scrambled and still has ZRN renamed. The lower-case dzrn shows that the match ignores
        // case and keeps the leading d.
        const QStringList zrn{"LD X0", "ZRN K100 K10 X1 Y0", "dzrn K1 K2 X3 Y1"};
        const QByteArray plain = listStream(kMagic, QString(), "MAIN", 1, zrn);
        const QStringList renamed{"LD X0", "ZRN_OLD K100 K10 X1 Y0", "dZRN_OLD K1 K2 X3 Y1"};
        QTest::newRow("scrambled after 1.0.4812, still before 1.0.49")
            << scrambled(plain) << "1.0.4813"
            << "list" << renamed;
        QTest::newRow("plain at 1.0.4812") << plain << "1.0.4812"
                                           << "list" << renamed;
        QTest::newRow("plain at 1.0.48") << plain << "1.0.48"
                                         << "list" << renamed;
        // At this version the list reader expects a plain stream, and the older reader finds no
        // magic in scrambled bytes, so both must refuse.
        QTest::newRow("scrambled file in a 1.0.4812 project") << scrambled(plain) << "1.0.4812"
                                                              << "none" << QStringList();
        QTest::newRow("scrambled, 1.0.49 keeps them")
            << scrambled(plain) << "1.0.49"
            << "list" << QStringList{"LD X0", "ZRN K100 K10 X1 Y0", "dzrn K1 K2 X3 Y1"};
        // The header holds the title up to the first line break and the comment after it. FEND in
        // the middle does not end the list: OUT Y0 after it is still expected.
        QTest::newRow("older mode 1, old magic")
            << listStream(kOldMagic, QString(), "MAIN\nnote", 1, {"LD X0", "FEND", "OUT Y0"})
            << "1.0.60"
            << "older" << QStringList{"LD X0", "FEND", "OUT Y0"};

        // An older mode-0 grid: a header row, then a row of two columns holding
        // "LD X0" and an "FEND".
        QByteArray grid;
        {
            QBuffer buf(&grid);
            buf.open(QIODevice::WriteOnly);
            QDataStream out(&buf);
            out << kMagic << QStringLiteral("MAIN") << qint32(0) << qint32(3) << qint32(3);
            out << qint32(1) << qint32(1) << QStringLiteral("network note");
            out << qint32(2);
            // The last integer before an instruction name equals the number of operand strings
            // after it: 1 for LD X0, 0 for the fend cell, 2 for OUT T0 K10. A wrong count would
            // shift everything read afterwards.
            out << qint32(1) << qint32(0) << qint32(1) << qint32(0) << qint32(1)
                << QStringLiteral("LD") << QStringLiteral("X0");
            out << qint32(1) << qint32(0) << qint32(1) << qint32(0) << qint32(0)
                << QStringLiteral(" fend ");
            out << qint32(0);
            out << qint32(2) << qint32(1) << qint32(0) << qint32(1) << qint32(0) << qint32(2)
                << QStringLiteral("OUT") << QStringLiteral("T0") << QStringLiteral("K10");
            out << qint32(0) << qint32(0);
        }
        // Name and operands come back joined by tabs, and the fend cell yields no line.
        QTest::newRow("older mode 0 grid") << grid << "1.0.60"
                                           << "older" << QStringList{"LD\tX0", "OUT\tT0\tK10"};
    }
    void fixturesOpenInTheirForm()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, version);
        QFETCH(QString, reader);
        QFETCH(QStringList, expected);
        const QString file = path(QStringLiteral("MAIN.pgm"));
        QVERIFY(writeBytes(file, stored));
        programTextEdit e(QStringLiteral("MAIN"));
        if (reader == "none") {
            QVERIFY(!e.readProgramFrom(file, QString(), version));
            QVERIFY(!e.readOlderProgramFrom(file, QString()));
            return;
        }
        const bool ok = reader == "list" ? e.readProgramFrom(file, QString(), version)
                                         : e.readOlderProgramFrom(file, QString());
        QVERIFY(ok);
        QCOMPARE(e.documentLines(), expected);
    }

    // Each refusal leaves the editor empty and the file as it was.
    void damagedFilesAreRefusedUntouched_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("olderForm"); // the older reader takes it
        // Each row but the plain-stream one changes a single thing about this stream or about how
        // it is opened, so a refusal points at one cause.
        const QByteArray good = listStream(kMagic, "PW", "MAIN", 1, {"LD X0", "OUT Y0"});
        QTest::newRow("wrong password") << scrambled(good) << "MAIN"
                                        << "other" << false;
        QTest::newRow("no password given") << scrambled(good) << "MAIN"
                                           << "" << false;
        QTest::newRow("another title") << scrambled(good) << "SBR_1"
                                       << "PW" << false;
        // The last string, OUT Y0, takes 12 bytes as UTF-16, so cutting 5 ends the data inside it,
        // after a line count that still says 2.
        QTest::newRow("truncated") << scrambled(good.left(good.size() - 5)) << "MAIN"
                                   << "PW" << false;
        QTest::newRow("mode 0 body") << scrambled(listStream(kMagic, "PW", "MAIN", 0, {})) << "MAIN"
                                     << "PW" << false;
        QTest::newRow("old magic in the scrambled form")
            << scrambled(listStream(kOldMagic, "PW", "MAIN", 1, {"LD X0"})) << "MAIN"
            << "PW" << false;
        QTest::newRow("plain stream where scrambled is expected") << good << "MAIN"
                                                                  << "PW" << true;
        QByteArray huge = listStream(kMagic, "PW", "MAIN", 1, {});
        // Removes the zero line count so that a huge one can take its place, followed by just one
        // string. A reader that believed the count would reserve or loop for 2147483647 lines.
        huge.chop(4);
        {
            QBuffer buf(&huge);
            // Append keeps the stream built so far; plain WriteOnly would clear the array on
            // opening.
            buf.open(QIODevice::Append);
            QDataStream out(&buf);
            out << qint32(0x7FFFFFFF) << QStringLiteral("LD X0");
        }
        QTest::newRow("line count beyond the data") << scrambled(huge) << "MAIN"
                                                    << "PW" << false;
    }
    void damagedFilesAreRefusedUntouched()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, title);
        QFETCH(QString, password);
        QFETCH(bool, olderForm);
        // The file is named after the editor's title, so in the "another title" row only the title
        // inside the header disagrees.
        const QString file = path(title + QStringLiteral(".pgm"));
        QVERIFY(writeBytes(file, stored));
        programTextEdit e(title);
        QVERIFY(!e.readProgramFrom(file, password, QStringLiteral("1.0.60")));
        if (!olderForm)
            QVERIFY(!e.readOlderProgramFrom(file, password));
        // An empty text document still has one block, so "empty" means a list with one empty
        // string, not an empty list.
        QCOMPARE(e.documentLines(), QStringList{QString()});
        QCOMPARE(readBytes(file), stored);
    }

    void oversizedFileIsRefusedUnread()
    {
        // The limit is static and shared by every editor, so the old value is kept and put back
        // for the tests that follow.
        const qint64 old = programTextEdit::maxFileBytes();
        programTextEdit e(QStringLiteral("MAIN"));
        e.setStlText({QStringLiteral("LD X0"), QStringLiteral("OUT Y0")});
        const QString file = path(QStringLiteral("MAIN.pgm"));
        QVERIFY(e.writeProgramTo(file, QString()));
        const QByteArray stored = readBytes(file);
        programTextEdit::setMaxFileBytes(stored.size() - 1);
        programTextEdit back(QStringLiteral("MAIN"));
        QVERIFY(!back.readProgramFrom(file, QString(), QStringLiteral("1.0.60")));
        // A limit equal to the file size must let the file through, while one byte less refuses
        // it: the bound is inclusive. The same editor is used again, so a refused read must not
        // block a later one.
        programTextEdit::setMaxFileBytes(stored.size());
        QVERIFY(back.readProgramFrom(file, QString(), QStringLiteral("1.0.60")));
        programTextEdit::setMaxFileBytes(old);
        QCOMPARE(readBytes(file), stored);
    }

    void libraryEntries()
    {
        tvtest::TempHome home;
        QVERIFY(home.isValid());
        const QStringList lines{"SBR_1", "LD X0", "OUT Y0", "SRET"};
        QVERIFY(writeProgLibFile(QStringLiteral("LIB_A"), lines));
        // A second write replaces the entry.
        QVERIFY(writeProgLibFile(QStringLiteral("LIB_A"), lines.mid(0, 3)));
        // The editor titles here differ from the entry name on purpose: unlike a program file, a
        // library entry loads whatever the title is.
        programTextEdit e(QStringLiteral("anything"));
        QVERIFY(e.loadFromLibFile(QStringLiteral("LIB_A")));
        QCOMPARE(e.documentLines(), lines.mid(0, 3));
        // Plain stream, the current magic, never scrambled.
        const QString file = home.path(QStringLiteral("ProgLib/LIB_A.plb"));
        QVERIFY(readBytes(file).startsWith(QByteArray::fromHex("ACA12385")));

        // The old magic is read too; a ladder entry (mode 0) is left to the ladder view.
        QVERIFY(writeBytes(file, listStream(kOldMagic, QString(), "LIB_A", 1, {"LD X1"})));
        programTextEdit old(QStringLiteral("x"));
        QVERIFY(old.loadFromLibFile(QStringLiteral("LIB_A")));
        QCOMPARE(old.documentLines(), QStringList{"LD X1"});
        QVERIFY(writeBytes(file, listStream(kOldMagic, QString(), "LIB_A", 0, {})));
        programTextEdit ladder(QStringLiteral("x"));
        QVERIFY(!ladder.loadFromLibFile(QStringLiteral("LIB_A")));
        // Names never leave the library folder.
        QVERIFY(!writeProgLibFile(QStringLiteral("../escape"), lines));
        QVERIFY(!QFile::exists(home.path(QStringLiteral("escape.plb"))));
        QVERIFY(!e.loadFromLibFile(QStringLiteral("../ProgLib/LIB_A")));
    }
};

TV_TEST_CLASS(TestIlFiles)
#include "tst_ilfiles.moc"
