// Program files and program library entries of the ladder grid: the stored layout,
// scrambling, round trips, the version and password rules, the instruction-list form,
// and damaged or truncated files.
#include "elementfile.h"
#include "scramble.h"
#include "instructiondefinition.h"
#include "laddertestutil.h"
#include "modelfixture.h"
#include "project.h"
#include "scriptedwaitprogress.h"
#include "testregistry.h"
#include "waitprogress.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using laddertest::dump;
using laddertest::make;

namespace {

// Compares greater than 1.0.4812, so the reader expects a scrambled program file; up to and
// including that version it expects a plain one.
const QString kScrambledVersion = "1.0.5216";
const QString kPlainVersion = "1.0.4812";

// A file that cannot be opened reads as empty, just like a file of no bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The check macros return from this helper only. The test is marked as failed, but the calling
// function goes on, so later checks may fail as a consequence.
void writeAll(const QString &path, const QByteArray &bytes)
{
    // Closed on return, which flushes it, so the code under test can open the file at once.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A stream built field by field, as an independent picture of the layout.
struct Bytes
{
    QByteArray data;
    // Writes into data through a pointer, so data has to be declared, and thereby constructed,
    // before it. The stream comes last and is destroyed first.
    QBuffer buffer{&data};
    QDataStream out;
    Bytes()
    {
        buffer.open(QIODevice::WriteOnly);
        out.setDevice(&buffer);
    }
    // Four bytes, big-endian. Each of these methods returns the object itself, so a chain of calls
    // reads like the record it writes.
    Bytes &i(qint32 v)
    {
        out << v;
        return *this;
    }
    // Stored as the length in bytes and then UTF-16. A null text has the length 0xFFFFFFFF and an
    // empty one 0, so QString() and "" give different bytes.
    Bytes &s(const QString &v)
    {
        out << v;
        return *this;
    }
    // A single zero is the whole record of an empty cell, so zeros(32) is a grid row without
    // content.
    Bytes &zeros(int n)
    {
        for (int k = 0; k < n; ++k)
            out << qint32(0);
        return *this;
    }
};

// A program of several networks with wide elements, vertical links and notes.
void fillProgram(ladderData &grid)
{
    grid.reset();
    grid.rowAt(0)->setNote("start conditions");
    // Adds a second line to network 1, in rows 3 and 4, and moves the later networks down by two.
    // It has to come before the fixed row numbers below: network 2 then has its header in row 5
    // and its line in row 6, network 5 its header in row 14 and its line in row 15.
    grid.insertLineAfter(2);
    grid.setElementAt(1, 1, make(1, {"X0"}));
    grid.setElementAt(1, 2, make(0));
    grid.setElementAt(1, 3, make(20, {"T0", "K10"}));
    // A vertical line is a link down in the upper cell and a link up in the lower one. The two
    // ends are two rows apart because each line takes two rows.
    grid.cellAt(1, 2)->addLinks(ladderCell::LinkDown);
    grid.setElementAt(3, 1, make(4, {"X1"}));
    grid.cellAt(3, 2)->addLinks(ladderCell::LinkUp);
    grid.setElementAt(6, 1, make(600, {"K100", "D0"}));
    grid.setElementAt(15, 1, make(200, {"D0", "K5"}));
    grid.setElementAt(15, 4, make(21, {"M100"}));
    grid.rowAt(14)->setNote("fifth");
}

} // namespace

class TestLadderFiles : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the files of one test function are still there in the
    // next; a name used again is overwritten.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ30"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    void storedLayoutOfOneNetwork()
    {
        ladderData grid;
        grid.insertNetwork(1);
        grid.setElementAt(1, 1, make(1, {"X0"}));
        grid.cellAt(1, 3)->setLinks(ladderCell::LinkUp);
        grid.cellAt(1, 4)->setLinks(ladderCell::LinkDown); // not stored
        QVERIFY(grid.writeProgramTo(path("Main.pgm"), "Main", QString(), QString()));
        const QByteArray stored = readAll(path("Main.pgm"));
        QVERIFY(!stored.startsWith(QByteArray::fromHex("0ACA1785"))); // always scrambled
        Bytes expected;
        // Magic, name, a zero, 3 rows, 32 columns. Without a password nothing stands between magic
        // and name, and without a note the name stands alone.
        expected.i(0x0ACA1785).s("Main").i(0).i(3).i(32);
        expected.i(1).i(1).s(QString());
        // Column 0 is empty. Column 1 is present (1), has no link up (0) and has an element (1):
        // type 1, one operand, mnemonic, operand. Column 2 is empty and column 3 has just a link
        // up. The link down in column 4 counts as nothing, so 28 zeros fill columns 4 to 31.
        expected.i(2).zeros(1).i(1).i(0).i(1).i(1).i(1).s("LD").s("X0").zeros(1).i(1).i(1).i(0);
        expected.zeros(28);
        // The lower row of the line is a row record of its own: the kind and 32 cells.
        expected.i(2).zeros(32);
        QCOMPARE(elementfile::unscramble(stored), expected.data);
    }

    // A program of a few hundred kilobytes is stored exactly as the field-by-field
    // stream: texts of every length, null and empty, some longer than any piece the
    // writer gathers, and non-Latin characters.
    void largeProgramStoredFieldByField_data()
    {
        QTest::addColumn<int>("networks");
        QTest::addColumn<int>("noteLength");
        QTest::newRow("many networks, short notes") << 400 << 7;
        // Of the six networks, 1 and 4 get a long note: 50001 + 50004 characters at two bytes
        // each, which alone makes 200010 bytes.
        QTest::newRow("notes longer than a piece") << 6 << 50000;
    }
    void largeProgramStoredFieldByField()
    {
        QFETCH(int, networks);
        QFETCH(int, noteLength);
        ladderData grid;
        QList<ladderRow *> rows;
        for (int n = 1; n <= networks; ++n) {
            auto *header = new ladderRow(ladderRow::Header);
            header->setNetworkNumber(n);
            // null, empty, and texts of lengths that fall on every offset of a piece
            if (n % 3 == 1)
                header->setNote(QString(noteLength + n, QChar(0x6CF5 + n % 5)));
            else if (n % 3 == 2)
                header->setNote(QStringLiteral(""));
            // Where n divides by 3 the note stays null, which the stream stores differently from
            // the empty one.
            rows << header;
            for (int line = 0; line < 6; ++line) {
                auto *top = new ladderRow(ladderRow::Grid);
                auto *lower = new ladderRow(ladderRow::Grid);
                top->setNetworkNumber(n);
                lower->setNetworkNumber(n);
                for (int c = 1; c <= 7; ++c)
                    top->cellAt(c)->setElement(
                        make(1, {QStringLiteral("X%1").arg((n * 7 + line + c) % 200)}));
                top->cellAt(8)->setElement(make(20, {QStringLiteral("T%1").arg(n), "K10"}));
                if (line > 0) {
                    top->cellAt(2)->addLinks(ladderCell::LinkUp);
                    // The list still ends with the top and lower row of the line before, so size -
                    // 2 is that line's top row. This has to run before the new rows are appended,
                    // or the link down would land in the wrong row.
                    rows.at(rows.size() - 2)->cellAt(2)->addLinks(ladderCell::LinkDown);
                }
                rows << top << lower;
            }
        }
        grid.loadRows(rows, networks);
        const QString note = QStringLiteral("pump \u00e9tage\nline two");
        QVERIFY(grid.writeProgramTo(path("Big.pgm"), "Big", note, "pw"));

        Bytes expected;
        // With a password, a marker text and the password itself come between the magic and the
        // name.
        expected.i(0x0ACA1785).s(QString::fromLatin1(elementfile::kPasswordMarker)).s("pw");
        // Name and note share one text, joined by a line break. The note has a line break of its
        // own, so the first one is the border.
        expected.s("Big\n" + note).i(0).i(grid.rowCount()).i(32);
        // Walks the grid's own rows and not the list built above, so whatever loadRows did to them
        // is in the expected stream too.
        for (const ladderRow *row : grid.rows()) {
            expected.i(row->kind());
            if (row->kind() == ladderRow::Header) {
                expected.i(row->networkNumber()).s(row->note());
                continue;
            }
            for (int c = 0; c < 32; ++c) {
                const ladderCell *cell = row->cell(c);
                const instructionBaseClass *e = cell->element();
                // A link down is not written. A cell that has nothing else counts as empty and
                // takes a single zero.
                const bool up = cell->links() & ladderCell::LinkUp;
                if (!e && !up) {
                    expected.zeros(1);
                    continue;
                }
                expected.i(1).i(up ? 1 : 0).i(e ? 1 : 0);
                if (!e)
                    continue;
                expected.i(e->typeCode()).i(e->operands().size()).s(e->definition()->mnemonic());
                for (const QString &op : e->operands())
                    expected.s(op);
            }
        }
        // If the shapes above ever shrink, this fails, where otherwise the test would pass on a
        // file too small to reach the large-file behaviour.
        QVERIFY2(expected.data.size() > 200000, qPrintable(QString::number(expected.data.size())));
        const QByteArray stored = elementfile::unscramble(readAll(path("Big.pgm")));
        QCOMPARE(stored.size(), expected.data.size());
        QVERIFY(stored == expected.data);
    }

    void savesScramblesAndLoadsBackEqual()
    {
        ladderData grid;
        fillProgram(grid);
        const QString note = "checks the pump\nand the valve";
        QVERIFY(grid.writeProgramTo(path("Main.pgm"), "Main", note, "pw"));
        const QByteArray first = readAll(path("Main.pgm"));
        QVERIFY(!first.contains("Main"));
        ladderData loaded;
        // Preset, so that the comparison after the read proves that the note was assigned.
        QString readNote = "unchanged";
        QCOMPARE(
            loaded.readProgramFrom(path("Main.pgm"), "Main", readNote, "pw", kScrambledVersion),
            ladderData::ReadOk);
        QCOMPARE(readNote, note);
        // A reset grid has 15 networks. The program fills three of them, and the empty ones are
        // stored and counted as well.
        QCOMPARE(loaded.networkCount(), 15);
        QCOMPARE(loaded.networkCounter(), 15);
        QCOMPARE(loaded.rowCount(), grid.rowCount());
        QCOMPARE(loaded.rowAt(0)->note(), QString("start conditions"));
        QCOMPARE(loaded.rowAt(14)->note(), QString("fifth"));
        QCOMPARE(loaded.cellAt(1, 3)->element()->operands(), QStringList({"T0", "K10"}));
        // Neither the width nor the covered cells are in the file; loading works them out again
        // from the element. T0 K10 in column 3 is two columns wide and so covers column 4.
        QCOMPARE(loaded.cellAt(1, 3)->width(), 2);
        QVERIFY(loaded.cellAt(1, 4)->isCovered());
        QVERIFY(loaded.cellAt(15, 1)->element());
        QCOMPARE(loaded.cellAt(15, 1)->element()->getILText(), QString("LD= D0 K5"));
        // A vertical line stored once, as link up below, is back in both cells.
        QCOMPARE(loaded.cellAt(1, 2)->links(), int(ladderCell::LinkDown));
        QCOMPARE(loaded.cellAt(3, 2)->links(), int(ladderCell::LinkUp));
        // Saved again, the stored content is the same.
        QVERIFY(loaded.writeProgramTo(path("Again.pgm"), "Main", note, "pw"));
        QCOMPARE(elementfile::unscramble(readAll(path("Again.pgm"))),
                 elementfile::unscramble(first));
        ladderData again;
        QCOMPARE(
            again.readProgramFrom(path("Again.pgm"), "Main", readNote, "pw", kScrambledVersion),
            ladderData::ReadOk);
        // Goes further than the byte comparison: the dump also has the widths, covered cells and
        // row states that loading rebuilds.
        QCOMPARE(dump(again), dump(loaded));
    }

    // Rows that hold nothing share their cells; rows at the edges of the grid must come
    // back from a save exactly, and a shared row must behave as one of its own.
    void sparseAndFullRowsRoundTrip_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("empty program") << "empty";
        QTest::newRow("widest row: an element in every column") << "widest";
        QTest::newRow("elements only at the row ends") << "ends";
        QTest::newRow("wide element ending at column 31") << "wideEnd";
        QTest::newRow("links only, no element") << "links";
        QTest::newRow("sparse lines between full ones") << "mixed";
    }
    void sparseAndFullRowsRoundTrip()
    {
        QFETCH(QString, shape);
        ladderData grid;
        grid.reset();
        // Each insertion follows the lower row of a line, so the three lines of network 1 have
        // their top rows in 1, 3 and 5.
        grid.insertLineAfter(2);
        grid.insertLineAfter(4);
        grid.rowAt(0)->setNote("first");
        const int top = 1, last = 5; // tops of the three lines of network 1
        if (shape == "widest") {
            // Contacts in columns 1 to 30 and one more element in 31 leave just column 0 free.
            for (int c = 1; c < ladderRow::kColumns - 1; ++c)
                grid.setElementAt(top, c, make(1, {QString("X%1").arg(c % 8)}));
            grid.setElementAt(top, ladderRow::kColumns - 1, make(20, {"Y7"}));
        } else if (shape == "ends") {
            grid.setElementAt(top, 1, make(1, {"X0"}));
            grid.setElementAt(last, ladderRow::kColumns - 1, make(20, {"Y0"}));
        } else if (shape == "wideEnd") {
            // Two columns wide, so it starts in column 30 and covers 31, the last one.
            grid.setElementAt(top, ladderRow::kColumns - 2, make(20, {"T0", "K10"}));
        } else if (shape == "links") {
            // Two vertical lines, each with both ends set: column 31 between the first and second
            // line, column 1 between the second and third. The file keeps the link up, and loading
            // restores the link down above it.
            grid.cellAt(top, ladderRow::kColumns - 1)->addLinks(ladderCell::LinkDown);
            grid.cellAt(top + 2, ladderRow::kColumns - 1)->addLinks(ladderCell::LinkUp);
            grid.cellAt(top + 2, 1)->addLinks(ladderCell::LinkDown);
            grid.cellAt(last, 1)->addLinks(ladderCell::LinkUp);
        } else if (shape == "mixed") {
            grid.setElementAt(top, 1, make(1, {"X0"}));
            grid.setElementAt(top, 2, make(20, {"T0", "K10"}));
            grid.setElementAt(last, 5, make(4, {"X1"}));
            grid.setElementAt(last, 6, make(20, {"Y1"}));
            // Looked up because the two inserted lines have moved the later networks down.
            grid.setElementAt(grid.headerRowOf(15) + 1, 1, make(21, {"M100"}));
        }
        // Laid out as a loaded program, then saved and read back twice.
        QVERIFY(grid.writeProgramTo(path("Sparse.pgm"), "Sparse", QString(), QString()));
        ladderData loaded;
        QString note;
        QCOMPARE(loaded.readProgramFrom(path("Sparse.pgm"), "Sparse", note, QString(),
                                        kScrambledVersion),
                 ladderData::ReadOk);
        QVERIFY(loaded.writeProgramTo(path("Again.pgm"), "Sparse", QString(), QString()));
        QCOMPARE(elementfile::unscramble(readAll(path("Again.pgm"))),
                 elementfile::unscramble(readAll(path("Sparse.pgm"))));
        ladderData again;
        QCOMPARE(
            again.readProgramFrom(path("Again.pgm"), "Sparse", note, QString(), kScrambledVersion),
            ladderData::ReadOk);
        const QStringList loadedRows = dump(loaded);
        QCOMPARE(dump(again), loadedRows);
        QCOMPARE(loaded.rowCount(), grid.rowCount());
        QCOMPARE(loaded.rowAt(0)->note(), QString("first"));
        // Compares with the grid built by hand as well, since two loads could agree with each
        // other and both have lost something.
        for (int r = 0; r < loaded.rowCount(); ++r) {
            // Reads go through cell(): cellAt() gives a shared row cells of its own, and the
            // isShared check below would then fail.
            const ladderRow *row = loaded.rowAt(r);
            bool holds = false;
            for (int c = 0; c < ladderRow::kColumns; ++c) {
                const ladderCell *a = row->cell(c);
                const ladderCell *b = grid.rowAt(r)->cell(c);
                holds = holds || a->element() || a->links();
                QCOMPARE(a->links(), b->links());
                QCOMPARE(a->element() != nullptr, b->element() != nullptr);
                if (a->element()) {
                    QCOMPARE(a->element()->typeCode(), b->element()->typeCode());
                    QCOMPARE(a->element()->operands(), b->element()->operands());
                }
            }
            // Only rows that hold something keep cells of their own.
            QCOMPARE(row->isShared(), !holds);
        }
        QCOMPARE(loaded.totalSteps(), grid.totalSteps());

        // Edits at both row ends of a shared row and of the same row with cells of its
        // own give the same row.
        const int lower = top + 1; // the lower row of the first line: shared
        QVERIFY(again.rowAt(lower)->isShared());
        QVERIFY(loaded.rowAt(lower)->isShared());
        // The call alone is enough to separate the row, although nothing is changed through the
        // returned cell.
        loaded.rowAt(lower)->cellAt(0); // takes cells of its own
        QVERIFY(!loaded.rowAt(lower)->isShared());
        for (ladderData *g : {&loaded, &again}) {
            ladderRow *row = g->rowAt(lower);
            // Column 31, column 0 and a covered range whose second argument, 36, lies past the
            // last column. A shared row has to take its own cells on the first of these edits, or
            // the change would show in the other rows that share them.
            row->insertCell(ladderRow::kColumns - 1);
            row->removeCell(0);
            row->insertCell(0);
            row->setCoveredRange(ladderRow::kColumns - 3, ladderRow::kColumns + 4, false);
        }
        QCOMPARE(dump(again), dump(loaded));
        // Given back, the row shares again; its layout reads the same.
        loaded.rowAt(lower)->share();
        QVERIFY(loaded.rowAt(lower)->isShared());
        QCOMPARE(dump(again), dump(loaded));
    }

    void versionDecidesTheStoredForm_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("scrambled");
        QTest::newRow("equal") << "1.0.4812" << false;
        QTest::newRow("greater") << "1.0.4813" << true;
        // Versions compare as text, character by character: 1.0.10000 comes before 1.0.4812
        // because the character 1 is less than 4, so it counts as older and its files as plain.
        QTest::newRow("five digits") << "1.0.10000" << false;
        QTest::newRow("empty") << "" << false;
        // By text again: after "1." the 5 is greater than the 0, whatever follows.
        QTest::newRow("later major") << "1.53" << true;
    }
    void versionDecidesTheStoredForm()
    {
        QFETCH(QString, version);
        QFETCH(bool, scrambled);
        ladderData grid;
        fillProgram(grid);
        QVERIFY(grid.writeProgramTo(path("P.pgm"), "P", QString(), QString()));
        // The same content in both forms: P.pgm as written, Old.pgm with the scrambling undone.
        // Each version must accept one of the two and refuse the other.
        writeAll(path("Old.pgm"), elementfile::unscramble(readAll(path("P.pgm"))));
        QString note;
        ladderData a, b;
        // Both start as new programs, so the one whose read is refused can be compared with a
        // fresh one at the end.
        a.reset();
        b.reset();
        const ladderData::ReadResult plain =
            a.readProgramFrom(path("Old.pgm"), "P", note, "", version);
        const ladderData::ReadResult current =
            b.readProgramFrom(path("P.pgm"), "P", note, "", version);
        QCOMPARE(plain == ladderData::ReadOk, !scrambled);
        QCOMPARE(current == ladderData::ReadOk, scrambled);
        ladderData &read = scrambled ? b : a;
        QVERIFY(read.cellAt(6, 1)->element());
        QCOMPARE(read.cellAt(6, 1)->element()->operands(), QStringList({"K100", "D0"}));
        // The refused one is left as it was: a new program.
        QCOMPARE(dump(scrambled ? a : b), [] {
            ladderData fresh;
            fresh.reset();
            return dump(fresh);
        }());
    }

    void passwordBlock()
    {
        ladderData grid;
        fillProgram(grid);
        QVERIFY(grid.writeProgramTo(path("With.pgm"), "With", QString(), "secret"));
        QVERIFY(grid.writeProgramTo(path("Without.pgm"), "Without", QString(), QString()));
        ladderData r;
        QString note;
        // A missing password is refused just like a wrong one, and neither attempt leaves rows in
        // the grid.
        QCOMPARE(r.readProgramFrom(path("With.pgm"), "With", note, QString(), kScrambledVersion),
                 ladderData::WrongPassword);
        QCOMPARE(r.readProgramFrom(path("With.pgm"), "With", note, "other", kScrambledVersion),
                 ladderData::WrongPassword);
        QCOMPARE(r.rowCount(), 0);
        QCOMPARE(r.readProgramFrom(path("With.pgm"), "With", note, "secret", kScrambledVersion),
                 ladderData::ReadOk);
        // A file without a password block is read whatever password is passed.
        QCOMPARE(
            r.readProgramFrom(path("Without.pgm"), "Without", note, "secret", kScrambledVersion),
            ladderData::ReadOk);
        // The name is stored inside the file and compared with the one asked for, so a file cannot
        // be read under another name even when its content is intact.
        QCOMPARE(r.readProgramFrom(path("Without.pgm"), "Renamed", note, "", kScrambledVersion),
                 ladderData::NameMismatch);
        QCOMPARE(r.readProgramFrom(path("Missing.pgm"), "Missing", note, "", kScrambledVersion),
                 ladderData::CannotOpen);
        QVERIFY(!r.lastError().isEmpty());
    }

    void libraryEntries()
    {
        ladderData grid;
        fillProgram(grid);
        QVERIFY(grid.writeLibraryTo(path("Lib.plb"), "Lib"));
        const QByteArray bytes = readAll(path("Lib.plb"));
        // A library entry begins with the magic in the clear, while a program file is scrambled
        // from its first byte.
        QVERIFY(bytes.startsWith(QByteArray::fromHex("0ACA1785")));
        // Three # characters in big-endian UTF-16, less the leading zero byte. The length 5 has to
        // be given: without it the array would end at the first zero and the search would be for a
        // single #.
        QVERIFY(!bytes.contains(QByteArray("#\0#\0#", 5))); // no password block
        ladderData lib;
        QCOMPARE(lib.readLibraryFrom(path("Lib.plb")), ladderData::ReadOk);
        QVERIFY(lib.cellAt(15, 4)->element());
        QCOMPARE(lib.cellAt(15, 4)->element()->operands(), QStringList{"M100"});
        // The instruction-list form of the same file kind is refused.
        Bytes il;
        // The magic does not fit a signed int as a literal, hence the cast. The field after the
        // name is 1 here, where the grid entries in these tests have 0; the number of instructions
        // and one text for each follow.
        il.i(int(0xACA12385)).s("Lib").i(1).i(2).s("LD X0").s("OUT Y0");
        writeAll(path("Il.plb"), il.data);
        const QStringList before = dump(lib);
        QCOMPARE(lib.readLibraryFrom(path("Il.plb")), ladderData::InstructionListForm);
        QCOMPARE(dump(lib), before);
        // The project-bound operations keep names inside their folder.
        QVERIFY(grid.writeLibraryFile("Entry"));
        ladderData byName;
        QVERIFY(byName.readLibraryFile("Entry"));
        // Both grids come from a load. The dump of the grid built by hand is not used, as the
        // comparison is about two ways of reading the same entry.
        QCOMPARE(dump(byName), dump(lib));
        // A name with a path in it is refused when a library entry is written or read and when a
        // program is written.
        QVERIFY(!grid.writeLibraryFile("../Escape"));
        QVERIFY(!byName.readLibraryFile("../Entry"));
        QVERIFY(!grid.writeProgramFile("a/b", QString(), m_dir.path()));
        QVERIFY(grid.writeProgramFile("Main", QString(), m_dir.path()));
        QVERIFY(QFile::exists(path("Main.pgm")));
        QString note;
        QVERIFY(!byName.readProgramFile("Main", note)); // no project open
    }

    void olderRecordsAndReplacedInstructions()
    {
        // Written with the current magic, element records carry no mnemonic.
        Bytes b;
        b.i(int(0xACA12385)).s("Old").i(0).i(3).i(32);
        b.i(1).i(7).s("n");
        b.i(2).zeros(1);
        // The row adds up to 32 cell records: one empty, three elements in columns 1 to 3, 16
        // empty, the contact in column 20, 11 empty.
        b.i(1).i(0).i(1).i(1117).i(4).s("K1").s("K2").s("X0").s("Y0"); // ZRN of 4 operands
        b.i(1).i(0).i(1).i(112).i(0);                                  // FEND: dropped
        // The operands of a dropped element are read all the same. If they were skipped, the
        // records after it would be misread and X3 would not arrive in column 20.
        b.i(1).i(0).i(1).i(99999).i(1).s("X0");                        // unknown: dropped
        b.zeros(16);
        b.i(1).i(0).i(1).i(1).i(1).s("X3"); // column 20, clear of the wide ZRN_OLD box
        b.zeros(11);
        b.i(2).zeros(32);
        writeAll(path("Old.plb"), b.data);
        ladderData grid;
        QCOMPARE(grid.readLibraryFrom(path("Old.plb")), ladderData::ReadOk);
        // Type 1117 with four operands turns into the instruction named ZRN_OLD, which has another
        // type code. The type is looked up by name here and not written as a number.
        const instructionDefinition *old = insModule::instance()->definitionByName("ZRN_OLD");
        QVERIFY(old);
        QVERIFY(grid.cellAt(1, 1)->element());
        QCOMPARE(grid.cellAt(1, 1)->element()->typeCode(), old->typeCode());
        QCOMPARE(grid.cellAt(1, 1)->element()->operands(), QStringList({"K1", "K2", "X0", "Y0"}));
        for (int c = 2; c < 20; ++c)
            QVERIFY(!grid.cellAt(1, c)->element());
        QVERIFY(grid.cellAt(1, 20)->element());
        QCOMPARE(grid.cellAt(1, 20)->element()->operands(), QStringList{"X3"});
        QCOMPARE(grid.rowAt(0)->networkNumber(), 7);
        // Grid rows store no network number. They take it from the header above them, the lower
        // row of a line included.
        QCOMPARE(grid.rowAt(2)->networkNumber(), 7);

        // An FEND placed by hand does not come back.
        ladderData withEnd;
        withEnd.reset();
        // It can be placed and is written like other elements; it is on reading that it is
        // dropped.
        withEnd.setElementAt(1, 1, make(112));
        QVERIFY(withEnd.writeLibraryTo(path("End.plb"), "End"));
        QCOMPARE(withEnd.readLibraryFrom(path("End.plb")), ladderData::ReadOk);
        QVERIFY(!withEnd.cellAt(1, 1)->element());
    }

    void surplusColumnsAndLinkAtTheTop()
    {
        Bytes b;
        b.i(0x0ACA1785).s("Wide").i(0).i(1).i(34);
        // One row of 34 columns: a link up in column 0, 31 empty cells for columns 1 to 31, the
        // contact in column 32 and an empty cell in 33. The contact has to be read past but has no
        // place in the grid.
        b.i(2).i(1).i(1).i(0).zeros(31).i(1).i(0).i(1).i(1).i(1).s("LD").s("X0").zeros(1);
        writeAll(path("Wide.plb"), b.data);
        ladderData grid;
        QCOMPARE(grid.readLibraryFrom(path("Wide.plb")), ladderData::ReadOk);
        QCOMPARE(grid.rowCount(), 2); // the span pass added the lower row of the line
        QVERIFY(grid.rowAt(1)->isContinuation());
        QCOMPARE(grid.cellAt(0, 0)->links(), int(ladderCell::LinkUp)); // nothing above it
        // Without a header above it, the row gets the network number 0.
        QCOMPARE(grid.rowAt(0)->networkNumber(), 0);
        for (int c = 0; c < 32; ++c)
            QVERIFY(c == 0 || !grid.cellAt(0, c)->element());
    }

    void headersAloneRoundTrip()
    {
        // A file the program writes for a grid that holds network headers only.
        Bytes b;
        b.i(0x0ACA1785).s("Heads").i(0).i(2).i(32);
        // Two headers follow each other, numbered 0 and 1, with no grid row after either.
        b.i(1).i(0).s("first").i(1).i(1).s(QString());
        writeAll(path("Heads.plb"), b.data);
        ladderData grid;
        QCOMPARE(grid.readLibraryFrom(path("Heads.plb")), ladderData::ReadOk);
        const QStringList read = dump(grid);
        // The first load may have completed the rows, so what is saved and compared is the loaded
        // grid and not the bytes above.
        QVERIFY(grid.writeLibraryTo(path("Again.plb"), "Heads"));
        ladderData again;
        QCOMPARE(again.readLibraryFrom(path("Again.plb")), ladderData::ReadOk);
        QCOMPARE(dump(again), read);
    }

    void damagedFilesAreRefused()
    {
        ladderData grid;
        fillProgram(grid);
        QVERIFY(grid.writeLibraryTo(path("Good.plb"), "Good"));
        QVERIFY(grid.writeProgramTo(path("Good.pgm"), "Good", "n", "pw"));
        const QByteArray lib = readAll(path("Good.plb"));
        const QByteArray pgm = readAll(path("Good.pgm"));
        ladderData target;
        target.reset();
        // A recognisable content. After each group of refused reads the dump must still be the
        // same, so a read may not touch the grid before the whole file has proved good.
        target.setElementAt(1, 1, make(1, {"X7"}));
        const QStringList before = dump(target);
        // Every truncation of a library entry.
        for (int n = 0; n < lib.size(); ++n) {
            writeAll(path("Cut.plb"), lib.left(n));
            QVERIFY2(target.readLibraryFrom(path("Cut.plb")) != ladderData::ReadOk,
                     qPrintable(QString::number(n)));
        }
        QCOMPARE(dump(target), before);
        // Truncations of a scrambled program file.
        QString note;
        // Takes every fifth length, which still cuts the text at all four positions of a Base64
        // group because 5 and 4 have no common factor.
        for (int n = 0; n < pgm.size(); n += 5) {
            writeAll(path("Cut.pgm"), pgm.left(n));
            QVERIFY(target.readProgramFrom(path("Cut.pgm"), "Good", note, "pw",
                                           kScrambledVersion) != ladderData::ReadOk);
        }
        QCOMPARE(dump(target), before);
        // Changed bytes: refused or read, never a crash.
        quint32 seed = 12345;
        for (int round = 0; round < 600; ++round) {
            QByteArray bad = lib;
            for (int k = 0; k < 3; ++k) {
                // Unsigned arithmetic wraps at 32 bits by definition. The position comes from the
                // bits above the lowest eight and the new byte from the top eight.
                seed = seed * 1103515245u + 12345u;
                bad[int((seed >> 8) % quint32(bad.size()))] = char(seed >> 24);
            }
            writeAll(path("Bad.plb"), bad);
            // A changed byte may still leave a readable file, so these reads go into a grid of
            // their own and their result is not checked.
            ladderData any;
            any.readLibraryFrom(path("Bad.plb"));
        }
        // Counts that cannot be right.
        Bytes rows;
        // Claims 2147483647 rows and then has just the kind of the first one. The count has to be
        // refused without reserving memory for it.
        rows.i(0x0ACA1785).s("X").i(0).i(0x7FFFFFFF).i(32).i(1);
        writeAll(path("Rows.plb"), rows.data);
        QCOMPARE(target.readLibraryFrom(path("Rows.plb")), ladderData::Damaged);
        Bytes ops;
        // The cell in column 1 has an element of type 1 that claims 0x7FFFFFF0 operands, and the
        // file ends there.
        ops.i(0x0ACA1785).s("X").i(0).i(1).i(32).i(2).zeros(1).i(1).i(0).i(1).i(1).i(0x7FFFFFF0);
        writeAll(path("Ops.plb"), ops.data);
        QCOMPARE(target.readLibraryFrom(path("Ops.plb")), ladderData::Damaged);
        // One operand more than a record may hold, every byte of it present.
        Bytes many;
        many.i(0x0ACA1785).s("X").i(0).i(1).i(32).i(2).zeros(1).i(1).i(0).i(1).i(1).i(257);
        for (int k = 0; k < 257; ++k)
            many.s("K1");
        writeAll(path("Many.plb"), many.data);
        QCOMPARE(target.readLibraryFrom(path("Many.plb")), ladderData::Damaged);
        // A header row at the end whose note is cut short.
        Bytes lastHeader;
        // The note claims 1000 bytes, but 50 zeros are just 200.
        lastHeader.i(0x0ACA1785).s("X").i(0).i(1).i(32).i(1).i(1).i(1000).zeros(50);
        writeAll(path("Head.plb"), lastHeader.data);
        QCOMPARE(target.readLibraryFrom(path("Head.plb")), ladderData::Damaged);
        Bytes negative;
        // A negative row count is damage and not an empty grid.
        negative.i(0x0ACA1785).s("X").i(0).i(-1).i(32);
        writeAll(path("Neg.plb"), negative.data);
        QCOMPARE(target.readLibraryFrom(path("Neg.plb")), ladderData::Damaged);
        Bytes badMagic;
        // A wrong magic has a result of its own, so a caller can tell a foreign file from a
        // damaged one.
        badMagic.i(0x12345678).s("X").i(0).i(0).i(32);
        writeAll(path("Magic.plb"), badMagic.data);
        QCOMPARE(target.readLibraryFrom(path("Magic.plb")), ladderData::BadMagic);
        QCOMPARE(dump(target), before);
    }

    // A program file of megabytes is decoded as it is read: a fault in its text past
    // the first megabyte, or after the last row, refuses it as undecodable all the same,
    // and the grid keeps what it held.
    void largeFileDamagedFarIn_data()
    {
        QTest::addColumn<int>("at"); // text position of a character that is no Base64
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<int>("result");
        // For the position, -1 leaves the text as it is and -2 stands for the last character,
        // whose place is not known before the file is written.
        QTest::newRow("intact") << -1 << QByteArray() << int(ladderData::ReadOk);
        QTest::newRow("second megabyte")
            << 1500000 << QByteArray() << int(ladderData::NotDecodable);
        QTest::newRow("last character") << -2 << QByteArray() << int(ladderData::NotDecodable);
        // Four characters are a whole Base64 group, so the length of the text stays valid and the
        // exclamation mark is the fault.
        QTest::newRow("after the rows")
            << -1 << QByteArray("!AAA") << int(ladderData::NotDecodable);
    }
    void largeFileDamagedFarIn()
    {
        QFETCH(int, at);
        QFETCH(QByteArray, appended);
        QFETCH(int, result);
        // 350 networks of 10 lines of 8 contacts: about 2.4 MB of text.
        ladderData big;
        QList<ladderRow *> rows;
        // A contact takes 36 bytes: five numbers and two texts of two letters. A line is 4 + 8 *
        // 36 + 24 * 4 = 388 bytes for its top row and 132 for the lower one. With a 12-byte header
        // a network has 5212 bytes, and 350 of them 1824200, which Base64 makes a third longer.
        for (int n = 1; n <= 350; ++n) {
            auto *header = new ladderRow(ladderRow::Header);
            header->setNetworkNumber(n);
            rows << header;
            for (int line = 0; line < 10; ++line) {
                auto *top = new ladderRow(ladderRow::Grid);
                auto *lower = new ladderRow(ladderRow::Grid);
                top->setNetworkNumber(n);
                lower->setNetworkNumber(n);
                for (int c = 1; c <= 8; ++c)
                    top->cellAt(c)->setElement(make(1, {QStringLiteral("X%1").arg(c)}));
                rows << top << lower;
            }
        }
        big.loadRows(rows, 350);
        QVERIFY(big.writeProgramTo(path("Big.pgm"), "Big", "", "pw"));
        QByteArray text = readAll(path("Big.pgm"));
        // The same call undoes and applies the cipher. Between the two calls the Base64 text is
        // open, so the fault lands in the text itself and is not spread by the scrambling.
        rc4InPlace(text);
        // Position 1500000 has to exist and to lie past the first megabyte; a smaller program
        // would make the write below go out of range.
        QVERIFY2(text.size() > 2000000, qPrintable(QString::number(text.size())));
        if (at >= 0)
            text[at] = '!';
        else if (at == -2)
            text[text.size() - 1] = '!';
        text += appended;
        rc4InPlace(text);
        writeAll(path("Big.pgm"), text);

        ladderData target;
        target.reset();
        // Sets this grid apart from a new program, so a refused read that had merely reset it
        // would be noticed.
        target.setElementAt(1, 1, make(1, {"X7"}));
        const QStringList before = dump(target);
        QString note;
        QCOMPARE(int(target.readProgramFrom(path("Big.pgm"), "Big", note, "pw", kScrambledVersion)),
                 result);
        if (result == ladderData::ReadOk) {
            QCOMPARE(dump(target), dump(big));
        } else {
            QCOMPARE(dump(target), before);
            // The name check comes after the decoding, as it did for the whole file.
            QCOMPARE(int(target.readProgramFrom(path("Big.pgm"), "Other", note, "pw",
                                                kScrambledVersion)),
                     result);
        }
    }

    // Cancel of the running long work stops a read only where the caller allows it: the
    // grid keeps what it held. Elsewhere the read goes to its end.
    void cancelStopsOnlyStoppableReads_data()
    {
        QTest::addColumn<bool>("stoppable");
        QTest::newRow("stoppable") << true;
        QTest::newRow("not stoppable") << false;
    }
    void cancelStopsOnlyStoppableReads()
    {
        QFETCH(bool, stoppable);
        ladderData big;
        for (int n = 1; n <= 400; ++n)
            big.insertNetwork(n);
        // Something in the last network, so a read that stopped early could not pass for a
        // complete one.
        big.setElementAt(big.headerRowOf(400) + 1, 1, make(1, {"X3"}));
        QVERIFY(big.writeProgramTo(path("Many.pgm"), "Many", "", ""));

        ladderData target;
        target.reset();
        target.setElementAt(1, 1, make(1, {"X7"}));
        const QStringList before = dump(target);
        // Kept and put back after the read, because the delay is shared by the whole process. With
        // 0 the progress box shows at once instead of after a wait.
        const int delay = tv::GuiWorkProgress::delayMs();
        tv::GuiWorkProgress::setDelayMs(0);
        int result = -1;
        bool cancelled = false;
        {
            // Declared before the work so that it is destroyed after it: the work must not outlive
            // the box it reports to.
            tvtest::ScriptedWaitProgress box(0); // Cancel as soon as the box shows
            tv::GuiWorkProgress work("Reading");
            // Cancel can stop a read while such an object exists. The pointer lets one scope serve
            // both data rows: left null, the read may not be stopped.
            std::unique_ptr<ladderData::StoppableReads> allowed;
            if (stoppable)
                allowed = std::make_unique<ladderData::StoppableReads>();
            QString note;
            result = target.readProgramFrom(path("Many.pgm"), "Many", note, "", kScrambledVersion);
            // Also true where the read went to its end. It shows that Cancel was pressed in both
            // cases and that the read ignored it in one.
            cancelled = !work.progress(1, 1); // looks at Cancel at once
        }
        // Comes before the checks, since a failed check leaves the function and would pass the
        // delay of 0 on to later tests.
        tv::GuiWorkProgress::setDelayMs(delay);
        QVERIFY(cancelled);
        if (stoppable) {
            QCOMPARE(result, int(ladderData::Cancelled));
            QCOMPARE(dump(target), before);
        } else {
            QCOMPARE(result, int(ladderData::ReadOk));
            // Read outside the cancelled work, so it shows what a complete read gives. An equal
            // dump means that no rows are missing from the end.
            ladderData reference;
            QString note;
            QCOMPARE(
                reference.readProgramFrom(path("Many.pgm"), "Many", note, "", kScrambledVersion),
                ladderData::ReadOk);
            QCOMPARE(dump(target), dump(reference));
            QVERIFY(reference.networkCount() >= 400);
        }
    }
};

TV_TEST_CLASS(TestLadderFiles)
#include "tst_ladderfiles.moc"
