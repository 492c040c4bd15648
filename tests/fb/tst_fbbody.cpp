// The function-block body file: fixture files written field by field save back byte for
// byte, what the reader takes is what the fields say, and every file the program cannot
// use is refused with its reason and leaves the body as it was.
#include "fbbody.h"
#include "fbfixtures.h"

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using fbtest::Cell;
using fbtest::File;
using fbtest::Net;

// Lets addColumn and QFETCH carry a whole File as a table column. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace below, and ahead of
// the first use.
Q_DECLARE_METATYPE(fbtest::File)

namespace {

// Sorts after 1.0.4813 as text, so the reader expects the scrambled form wherever this version is
// passed.
const QString kVersion = QStringLiteral("1.0.5000");

// Looks the code up in the loaded instruction catalogue. An unknown mnemonic gives -1, which
// writeCell stores as a cell without an element, so the model must be loaded before any fixture is
// built.
qint32 typeOf(const char *mnemonic)
{
    const instructionDefinition *d =
        insModule::instance()->definitionByName(QString::fromLatin1(mnemonic));
    return d ? d->typeCode() : -1;
}

// A ladder network: LD X0, a line, OUT Y0 in row 0; a MOV box two rows lower.
Net ladderNet(int number, const QString &texts)
{
    Net n;
    n.number = number;
    n.texts = texts;
    // Three rows give 253; the same sum for one row, 72 + 37, is the default of 109 in Net.
    n.height = 3 * 72 + 37;
    QList<Cell> row0;
    row0 << Cell{0, false, typeOf("LD"), {"X0"}, QString()} << Cell{2, false, 0, {}, QString()}
         << Cell{0, false, typeOf("OUT"), {"Y0"}, QStringLiteral("lamp")};
    // The MOV element sits in row 1, column 1, and row 2 marks the cell beneath it as covered,
    // with no element of its own. The rows are shorter than the grid; plainStream pads each to 32
    // cells.
    QList<Cell> row1;
    row1 << Cell() << Cell{1, false, typeOf("MOV"), {"K1", "D0"}, QString()};
    QList<Cell> row2;
    row2 << Cell() << Cell{0, true, -1, {}, QString()};
    n.rows = {row0, row1, row2};
    return n;
}

// The base file that most cases copy and alter: two ladder networks, one with note and title and
// one with the bare marker, then a folded network holding one empty row.
File mainFile()
{
    File f;
    f.networks << ladderNet(1, QStringLiteral("first note(#title#)Start"))
               << ladderNet(2, QStringLiteral("(#title#)"));
    Net empty;
    empty.number = 3;
    empty.folded = true;
    f.networks << empty;
    return f;
}

// Returns the path, or a null string when opening or writing fails. The file is closed on return,
// so its bytes are on disk before a reader opens it.
QString writeTo(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name + QStringLiteral(".pgm"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Fixtures are built as File values, turned into bytes by the independent writer in fbtest and
// handed to fbbody; the results are compared with the fields or with the bytes. Reading from disk
// and reading from memory are both covered. The instruction catalogue is loaded once for the
// class, because building a fixture already needs type codes, and each test uses a Body of its
// own, so no read depends on an earlier one.
class TestFbBody : public QObject
{
    Q_OBJECT
private slots:
    // The data functions name instructions too: the catalogue stays for the class.
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
    }
    void cleanupTestCase() { tvtest::unloadModel(); }

    // A body read and written again gives the file's bytes back, and an independent
    // decode of what was written shows the fields that went in.
    void savesBackByteForByte_data()
    {
        QTest::addColumn<File>("file");
        QTest::addColumn<bool>("table");
        QTest::newRow("ladder, no password") << mainFile() << false;
        File il = mainFile();
        il.mode = 1;
        il.networks[0].text = QStringLiteral("LD X0\nOUT Y0\n");
        il.networks[0].height = 52;
        QTest::newRow("instruction list") << il << false;
        File pw = mainFile();
        pw.password = QStringLiteral("4F2A");
        pw.comment = QStringLiteral("block comment");
        QTest::newRow("password and comment") << pw << false;
        File fb = mainFile();
        fb.title = QStringLiteral("Scale");
        // table makes plainStream add the parameter section; the second column below tells
        // writeFile to do the same. The two must agree or the bytes differ.
        fb.table = true;
        fb.cells = QStringList{
            "motor", "IN",  "BOOL", "",  "Not Keep", "start", "", "IN_OUT", "", "", "Not Keep", "",
            "speed", "OUT", "WORD", "5", "Not Keep", "",      "", "TEMP",   "", "", "Not Keep", ""};
        QTest::newRow("function block with its table") << fb << true;
        File notes = mainFile();
        // No marker, two markers and a null string. QDataStream writes a null QString as length
        // 0xFFFFFFFF and an empty one as 0, so the round trip also fails if the body turns null
        // into empty.
        notes.networks[0].texts = QStringLiteral("a note without a title marker");
        notes.networks[1].texts = QStringLiteral("note(#title#)title(#title#)more");
        notes.networks[2].texts = QString();
        QTest::newRow("notes with and without the marker") << notes << false;
        File bare = mainFile();
        // The row count is then 0 and the stream ends right after it, with no cells for this
        // network.
        bare.networks.last().rows.clear();
        QTest::newRow("a last network without rows") << bare << false;
    }
    void savesBackByteForByte()
    {
        QFETCH(File, file);
        QFETCH(bool, table);
        QTemporaryDir dir;
        const QByteArray stored = fbtest::scrambled(fbtest::plainStream(file));
        const QString path = writeTo(dir, file.title, stored);
        QVERIFY(!path.isEmpty());

        fbbody::Body body;
        const fbbody::ReadOutcome got =
            fbbody::readFile(path, file.title, file.password, kVersion, body);
        QVERIFY2(got.ok(), qPrintable(got.reason));
        QCOMPARE(body.codeMode, file.mode);
        QCOMPARE(int(body.networks.size()), file.networks.size());
        // Files without a table have an empty cell list, so this also shows that no cells were
        // made up.
        QCOMPARE(body.tableCells, file.cells);

        const QString again = dir.filePath(QStringLiteral("again.pgm"));
        QVERIFY(fbbody::writeFile(again, file.title, file.password, body, table));
        const QByteArray written = readAll(again);
        // Equality of the stored bytes covers fields that no other check names, such as heights,
        // links and padding cells.
        QCOMPARE(written, stored);
        // The tests' own decode sees the plain stream, never the plain bytes on disk.
        QCOMPARE(fbtest::unscrambled(written), fbtest::plainStream(file));
        QVERIFY(!written.contains(file.title.toUtf8()));
    }

    // What the reader makes of the fields: note and title split at the first marker,
    // the grid with its elements, the folded flag kept for the next save.
    void readsTheFields()
    {
        QTemporaryDir dir;
        File f = mainFile();
        f.networks[1].texts = QStringLiteral("n(#title#)t(#title#)u");
        const QString path = writeTo(dir, f.title, fbtest::scrambled(fbtest::plainStream(f)));
        fbbody::Body body;
        QVERIFY(fbbody::readFile(path, f.title, QString(), kVersion, body).ok());
        QCOMPARE(body.networks[0]->note, QStringLiteral("first note"));
        QCOMPARE(body.networks[0]->title, QStringLiteral("Start"));
        QCOMPARE(body.networks[1]->note, QStringLiteral("n"));
        // Only the first marker splits: n(#title#)t(#title#)u gives the note n and keeps the
        // second marker inside the title.
        QCOMPARE(body.networks[1]->title, QStringLiteral("t(#title#)u"));
        QVERIFY(body.networks[2]->folded);
        const CodeAreaModel &grid = *body.networks[0]->grid;
        QCOMPARE(grid.rowCount(), 3);
        QVERIFY(grid.cellAt(0, 0)->element());
        QCOMPARE(grid.cellAt(0, 0)->element()->operands(), QStringList{"X0"});
        QCOMPARE(grid.cellAt(0, 2)->element()->comment(), QStringLiteral("lamp"));
        QCOMPARE(grid.cellAt(1, 1)->element()->operands(), (QStringList{"K1", "D0"}));
        QVERIFY(grid.cellAt(2, 1)->isCovered());
        // The line cell in column 1 was written with links 2 and must come back with that value.
        QCOMPARE(grid.cellAt(0, 1)->links(), 2);

        // An edited note is written with the marker, whatever the file held.
        f.networks[0].texts = QStringLiteral("plain");
        const QString plainPath =
            writeTo(dir, QStringLiteral("p"), fbtest::scrambled(fbtest::plainStream(f)));
        fbbody::Body edited;
        QVERIFY(fbbody::readFile(plainPath, f.title, QString(), kVersion, edited).ok());
        // Without an edit the text goes back as it was read, with no marker added; that is what
        // keeps an untouched file identical.
        QCOMPARE(edited.networks[0]->storedTexts(), QStringLiteral("plain"));
        edited.networks[0]->note = QStringLiteral("changed");
        // The edit leaves an empty title, so the marker ends the text.
        QCOMPARE(edited.networks[0]->storedTexts(), QStringLiteral("changed(#title#)"));
    }

    // Older projects hold the plain stream; the project's version says which form to
    // expect, compared as text.
    void versionGate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("scrambledForm");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1.0.4812 plain") << "1.0.4812" << false << true;
        // The scrambled form is expected from 1.0.4813 on, and either form under the wrong version
        // is refused.
        QTest::newRow("1.0.4812 scrambled") << "1.0.4812" << true << false;
        QTest::newRow("1.0.4813 scrambled") << "1.0.4813" << true << true;
        QTest::newRow("1.0.4813 plain") << "1.0.4813" << false << false;
        // As text 1.0.49 comes after 1.0.4813, since 9 is greater than 8 at the first difference;
        // as numbers, 49 would come before 4813.
        QTest::newRow("1.0.49 scrambled (text order)") << "1.0.49" << true << true;
        QTest::newRow("1.0.4700 plain") << "1.0.4700" << false << true;
    }
    void versionGate()
    {
        QFETCH(QString, version);
        QFETCH(bool, scrambledForm);
        QFETCH(bool, accepted);
        const QByteArray plain = fbtest::plainStream(mainFile());
        fbbody::Body body;
        const auto got = fbbody::readBytes(scrambledForm ? fbtest::scrambled(plain) : plain,
                                           QStringLiteral("MAIN"), QString(), version, body);
        QCOMPARE(got.ok(), accepted);
        if (!accepted) {
            QCOMPARE(got.result, fbbody::ReadOutcome::Refused);
            // The body began empty, so any network here would be left over from a refused read.
            QVERIFY(body.networks.empty());
        }
    }

    // Files the program cannot use are refused with a reason; the body stays as it was.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reason");
        const QByteArray good = fbtest::plainStream(mainFile());
        QByteArray magic = good;
        magic[0] = char(0x0A); // 0x0ACA1785 -> still; the other magic below
        {
            // Opening the array without truncating it overwrites the first four bytes in place, so
            // everything after the magic stays a valid body and only the magic can be the cause.
            QDataStream out(&magic, QIODevice::WriteOnly);
            out << qint32(0xACA12385u);
        }
        QTest::newRow("the other element files' magic") << magic << "MAIN"
                                                        << ""
                                                        << "not a program file";
        File pw = mainFile();
        pw.password = QStringLiteral("AA");
        QTest::newRow("another password") << fbtest::plainStream(pw) << "MAIN"
                                          << "BB"
                                          << "another password";
        // An empty password does not open a protected file; it is refused just like a wrong one.
        QTest::newRow("a password the project lost") << fbtest::plainStream(pw) << "MAIN"
                                                     << ""
                                                     << "another password";
        QTest::newRow("title differs in case") << good << "Main"
                                               << ""
                                               << "belongs to the program";
        // The cuts fall inside different fields: 3 in the magic, 10 in the title, 30 in the first
        // network's number, 60 in its texts, and the last one drops only the final flag. Their
        // expected reason is empty, which any text contains, so the wording is left open and only
        // a non-empty reason is required.
        for (int cut : {3, 10, 30, 60, good.size() / 2, good.size() - 1})
            QTest::newRow(qPrintable(QStringLiteral("cut at %1").arg(cut)))
                << good.left(cut) << "MAIN"
                << ""
                << "";
        File badMode = mainFile();
        badMode.mode = 7;
        QTest::newRow("unknown code mode") << fbtest::plainStream(badMode) << "MAIN"
                                           << ""
                                           << "damaged";
        File many = mainFile();
        QByteArray huge = fbtest::plainStream(many);
        {
            // The network count, right after magic, title, mode and comment.
            const int at = 4 + 4 + 2 * 4 + 4 + 4;
            QDataStream out(&huge, QIODevice::ReadWrite);
            out.device()->seek(at);
            // Far more networks than the remaining bytes could hold; the reader must refuse it and
            // not try to reserve or read that many.
            out << qint32(0x7FFFFFF0);
        }
        QTest::newRow("network count beyond the bytes") << huge << "MAIN"
                                                        << ""
                                                        << "damaged";
        File table = mainFile();
        table.table = true;
        table.cells = QStringList{"a", "IN"};
        QByteArray cells = fbtest::plainStream(table);
        {
            QDataStream out(&cells, QIODevice::ReadWrite);
            // Counted from the end: the cells a and IN take 6 and 8 bytes, written here as 2 * 6 +
            // 2, and the 4-byte count stands before them, 18 bytes from the end.
            out.device()->seek(cells.size() - 2 * (4 + 2) - 2 * 1 - 4);
            out << qint32(-3);
        }
        QTest::newRow("negative cell count") << cells << "MAIN"
                                             << ""
                                             << "damaged";
    }
    void refusals()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QString, title);
        QFETCH(QString, password);
        QFETCH(QString, reason);
        fbbody::Body body;
        // Four networks differ from the three in the fixture, so a body that was replaced or
        // partly filled would show in the final count.
        body.resetToDefault(4);
        const auto got =
            fbbody::readBytes(fbtest::scrambled(plain), title, password, kVersion, body);
        QCOMPARE(got.result, fbbody::ReadOutcome::Refused);
        QVERIFY(!got.reason.isEmpty());
        // The reason is matched as a part of the message, so its wording may grow around the
        // expected words.
        QVERIFY2(got.reason.contains(reason), qPrintable(got.reason));
        QCOMPARE(int(body.networks.size()), 4);
    }

    // A file that is not there is missing, not refused.
    void missingFile()
    {
        QTemporaryDir dir;
        fbbody::Body body;
        // The temporary folder is new and empty, so this path cannot exist.
        const auto got =
            fbbody::readFile(dir.filePath("MAIN.pgm"), "MAIN", QString(), kVersion, body);
        QCOMPARE(got.result, fbbody::ReadOutcome::Missing);
    }

    // Window names: the block suffix, the requested kind, then the name rules.
    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        // A requested kind of 0 leaves the decision to the name; here the suffix decides and has
        // to be cut off the shown name.
        QTest::newRow("block suffix") << "Scale####FunctionBlock###" << 0 << 10003 << "Scale";
        QTest::newRow("asked as a block") << "Scale" << 10003 << 10003 << "Scale";
        // Case matters: MAIN gives 10000, while main in the next row is treated like any other
        // name and gives 10001.
        QTest::newRow("MAIN") << "MAIN" << 0 << 10000 << "MAIN";
        QTest::newRow("main is a subroutine") << "main" << 0 << 10001 << "main";
        QTest::newRow("extension") << "Extension_1" << 0 << 10004 << "Extension_1";
        // INT_ counts even in the middle of a name, but only in capitals, as the next row shows.
        QTest::newRow("interrupt anywhere") << "TIMER_INT_3" << 0 << 10002 << "TIMER_INT_3";
        QTest::newRow("int_ lower case") << "int_3" << 0 << 10001 << "int_3";
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(int, requested);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QCOMPARE(fbbody::kindOf(name, requested), kind);
        // kindOf edits the name it is given, so this must be compared after the call: the block
        // suffix is gone and other names are unchanged.
        QCOMPARE(name, shown);
    }
};

TV_TEST_CLASS(TestFbBody)
#include "tst_fbbody.moc"
