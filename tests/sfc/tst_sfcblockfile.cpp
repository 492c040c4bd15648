// The SFC block file: fixtures written field by field read back and saved byte for
// byte; damaged files refused with a reason, the chart untouched and the file kept.
#include "sfcfixtures.h"

#include "sfcblockfile.h"
#include "sfcchart.h"

#include "testregistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sfctest;

// Lets the result enum travel as a test column through addColumn and QFETCH. The macro has to
// stand in the global namespace, after the enum is complete.
Q_DECLARE_METATYPE(sfc::BlockReadResult)

namespace {

// Overwrites the first four bytes in big-endian order, as fileBytes wrote them. The array is taken
// by value, so the caller's bytes stay as they were; it must hold at least four.
QByteArray withMagic(QByteArray bytes, quint32 magic)
{
    bytes[0] = char(magic >> 24);
    bytes[1] = char(magic >> 16);
    bytes[2] = char(magic >> 8);
    bytes[3] = char(magic);
    return bytes;
}

// Everything a reader could have changed.
QString chartText(const SfcChart &c)
{
    // Flattens the chart into one string, so that a single comparison before and after a read
    // shows a change in the heading, the lines or a cell.
    QStringList parts{c.title(), c.comment(), QString::number(c.blockNumber()),
                      QString::number(c.blockMode()), c.stlLines().join(QLatin1Char('|'))};
    for (int r = 0; r < c.rowCount(); ++r)
        for (int col = 0; col < sfc::kColumns; ++col) {
            const SFCChartCell *cell = c.cellAt(r, col);
            // Empty cells are skipped, but each entry names its row and column, so a cell that
            // moved still changes the text.
            if (!cell->isEmpty())
                parts << QStringLiteral("%1,%2:%3/%4/%5/%6/%7")
                             .arg(r)
                             .arg(col)
                             .arg(cell->kind())
                             .arg(cell->number())
                             .arg(cell->resetJump())
                             .arg(cell->note(), cell->lines().join(QLatin1Char('|')));
        }
    return parts.join(QLatin1Char(';'));
}

} // namespace

class TestSfcBlockFile : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a file, the project password and the block name to ask for. The bytes serve
    // both as input and as the expected output.
    void fixturesSaveBackByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("name");
        const FileSpec chart = fullChart();
        QTest::newRow("chart with notes, lines, TR, jumps, every branch")
            << fileBytes(chart) << QString() << "Block";
        FileSpec ladder;
        ladder.header = QStringLiteral("Ladder");
        ladder.number = 7;
        ladder.mode = 2;
        // The empty line in the middle must come back as a line of its own, stored with length 0.
        ladder.lines = QStringList{"LD\tX0", "OUT\tY0", "", "RET"};
        QTest::newRow("ladder-only") << fileBytes(ladder) << QString() << "Ladder";
        // With a password the marker and the password stand between the magic and the header, so
        // the reader has to pass them before it finds the block name.
        FileSpec locked = chart;
        locked.password = QStringLiteral("k3y");
        QTest::newRow("password") << fileBytes(locked) << "k3y"
                                  << "Block";
        FileSpec comment;
        // Only the first line break ends the name. The second belongs to the comment and must
        // survive, or the saved header would differ.
        comment.header = QStringLiteral("Notes\nfirst\nsecond line");
        comment.cells = {{0, 0, 1, 5, false, QStringLiteral("n")}};
        QTest::newRow("comment with line breaks") << fileBytes(comment) << QString() << "Notes";
        FileSpec empty;
        empty.number = 12;
        empty.cells.clear();
        QTest::newRow("no cells at all") << fileBytes(empty) << QString() << "Block";
    }
    void fixturesSaveBackByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        QFETCH(QString, name);
        // With false the chart starts without an initial step, so what is saved later comes from
        // the file alone.
        SfcChart chart(std::make_shared<SfcNumberTables>(), false);
        QString error;
        QCOMPARE(sfc::readBlockBytes(bytes, name, password, chart, &error),
                 sfc::BlockReadResult::Ok);
        QCOMPARE(chart.title(), name);
        // Compared as hex text, because a mismatch in raw binary would be hard to read in the test
        // log.
        QCOMPARE(sfc::blockFileBytes(chart, password).toHex(), bytes.toHex());
    }

    void currentMagicIsReadAndSavedWithTheWrittenOne()
    {
        // Two magics are accepted on reading. The file is read with 0xACA12385 in its first four
        // bytes, yet the save must give 0x0ACA1785 again with the rest unchanged.
        const QByteArray written = fileBytes(fullChart());
        SfcChart chart(std::make_shared<SfcNumberTables>(), false);
        QCOMPARE(sfc::readBlockBytes(withMagic(written, 0xACA12385u), "Block", QString(), chart),
                 sfc::BlockReadResult::Ok);
        QCOMPARE(sfc::blockFileBytes(chart, QString()).toHex(), written.toHex());
    }

    void readerFillsCellsAndTables()
    {
        auto tables = std::make_shared<SfcNumberTables>();
        SfcChart chart(tables, false);
        QCOMPARE(sfc::readBlockBytes(fileBytes(fullChart()), "Block", QString(), chart),
                 sfc::BlockReadResult::Ok);
        QCOMPARE(chart.comment(), QStringLiteral("Filling line one"));
        QCOMPARE(chart.blockNumber(), 0);
        QCOMPARE(chart.cellAt(0, 0)->note(), QStringLiteral("start"));
        QCOMPARE(chart.cellAt(0, 0)->lines(), (QStringList{"LD\tM8000", "OUT\tY0"}));
        QCOMPARE(chart.cellAt(12, 0)->resetJump(), 1);
        // 24 is the highest step in the fixture, so 25 must still be free.
        QVERIFY(tables->stepUsed[0] && tables->stepUsed[24] && !tables->stepUsed[25]);
        // The reset jump at row 12 counts as a jump to step 0 just as the plain one counts for
        // step 22.
        QCOMPARE(tables->jumpCount[0], 1);
        QCOMPARE(tables->jumpCount[22], 1);
        QVERIFY(chart.trUsed(5) && !chart.trUsed(6));
    }

    void ladderOnlyBlockGetsTheMarkWhateverItHeld()
    {
        auto tables = std::make_shared<SfcNumberTables>();
        // Starts with true, so the chart already holds an initial step, a transition and a line,
        // and step 0 is taken in the shared table.
        SfcChart chart(tables, true);
        QVERIFY(tables->stepUsed[0]);
        FileSpec ladder;
        ladder.mode = 2;
        ladder.lines = QStringList{"LD\tX1"};
        QCOMPARE(sfc::readBlockBytes(fileBytes(ladder), "Block", QString(), chart),
                 sfc::BlockReadResult::Ok);
        // The read replaces the old cells by the mark in the first cell, and their numbers are
        // given back: step 0 in the shared table and transition 0 in the chart.
        QCOMPARE(chart.kindAt(0, 0), int(LadderBlockMark));
        QCOMPARE(chart.kindAt(1, 0), 0);
        QCOMPARE(chart.kindAt(2, 0), 0);
        QVERIFY(!tables->stepUsed[0]);
        QVERIFY(!chart.trUsed(0));
    }

    void damagedFilesRefusedAndChartUntouched_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        QTest::addColumn<sfc::BlockReadResult>("result");
        QTest::addColumn<QString>("reason");
        const QByteArray good = fileBytes(fullChart());
        // Fewer than 4 bytes cannot hold the magic, which makes it BadMagic; from 4 on the magic
        // is whole and the rest is missing. The header text fills bytes 8 to 51, so 10, 30 and 40
        // cut inside it, and 60 cuts just before the mode. The last cut takes one byte from the
        // final empty cell.
        for (int cut : {0, 3, 4, 10, 30, 40, 60, 200, good.size() / 2, good.size() - 1})
            QTest::addRow("cut at %d", cut)
                << good.left(cut) << QString()
                << (cut < 4 ? sfc::BlockReadResult::BadMagic : sfc::BlockReadResult::Damaged)
                << (cut < 4 ? "not a block file" : "cut short");
        FileSpec s = fullChart();
        // fileBytes really writes 301 rows, so the file is complete and only the row count can be
        // the reason for the refusal.
        s.rows = 301;
        QTest::newRow("301 rows") << fileBytes(s) << QString() << sfc::BlockReadResult::Damaged
                                  << "301 rows";
        s = fullChart();
        s.columns = 17;
        QTest::newRow("17 columns")
            << fileBytes(s) << QString() << sfc::BlockReadResult::Damaged << "17 columns";
        s = fullChart();
        // Row 20 is empty in the fixture, so the added cell replaces nothing. A jump's number
        // falls under the same limit and message as a step's, as the next case shows.
        s.cells << FileCell{20, 3, 1, 1000};
        QTest::newRow("step 1000")
            << fileBytes(s) << QString() << sfc::BlockReadResult::Damaged << "step number 1000";
        s = fullChart();
        s.cells << FileCell{20, 3, 2, 1000};
        QTest::newRow("jump 1000")
            << fileBytes(s) << QString() << sfc::BlockReadResult::Damaged << "step number 1000";
        s = fullChart();
        s.cells << FileCell{20, 3, 1, -1};
        QTest::newRow("step -1") << fileBytes(s) << QString() << sfc::BlockReadResult::Damaged
                                 << "step number -1";
        s = fullChart();
        s.cells << FileCell{21, 3, 3, 512};
        QTest::newRow("TR 512") << fileBytes(s) << QString() << sfc::BlockReadResult::Damaged
                                << "TR number 512";
        s = fullChart();
        s.cells << FileCell{21, 3, 18};
        QTest::newRow("kind 18") << fileBytes(s) << QString() << sfc::BlockReadResult::Damaged
                                 << "unknown kind 18";
        s = fullChart();
        // This is the last occupied cell, with zeros after it. Searching from the end for 00000001
        // therefore finds its line count, since the line itself adds only the length 2 and the
        // letter x.
        s.cells << FileCell{21, 3, 3, 7, false, {}, QStringList{"x"}};
        QByteArray huge = fileBytes(s);
        // The line count of that cell claims a million lines.
        const int at = huge.lastIndexOf(QByteArray::fromHex("00000001"));
        // After the line x there are 4460 empty cells left, 12 in row 21 and 4448 below. Read as
        // strings they give at most 4460 empty ones, so a million lines must run into the end of
        // the file.
        huge.replace(at, 4, QByteArray::fromHex("000f4240"));
        QTest::newRow("line count past the end")
            << huge << QString() << sfc::BlockReadResult::Damaged << "cut short";
        s = fullChart();
        // The file is sound but holds another name than the requested Block; the message has to
        // name the block that was found.
        s.header = QStringLiteral("Other");
        QTest::newRow("another block")
            << fileBytes(s) << QString() << sfc::BlockReadResult::OtherBlock << "Other";
        s = fullChart();
        s.version = 3;
        QTest::newRow("version 3")
            << fileBytes(s) << QString() << sfc::BlockReadResult::BadVersion << "version 3";
        s = fullChart();
        s.password = QStringLiteral("abc");
        QTest::newRow("wrong password")
            << fileBytes(s) << "xyz" << sfc::BlockReadResult::WrongPassword << "password";
        // The same locked bytes with no project password: the marker must be recognised and not be
        // taken for the header, which would give another result.
        QTest::newRow("marker read without a project password")
            << fileBytes(s) << QString() << sfc::BlockReadResult::WrongPassword << "password";
        FileSpec ladder;
        ladder.mode = 2;
        ladder.lines = QStringList{"LD\tX0", "OUT\tY0"};
        const QByteArray lb = fileBytes(ladder);
        // The last line still claims 12 bytes of text but only 9 are left, so the cut falls within
        // a character.
        QTest::newRow("ladder lines cut")
            << lb.left(lb.size() - 3) << QString() << sfc::BlockReadResult::Damaged << "cut short";
    }
    void damagedFilesRefusedAndChartUntouched()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        QFETCH(sfc::BlockReadResult, result);
        QFETCH(QString, reason);
        auto tables = std::make_shared<SfcNumberTables>();
        // The chart starts with cells and used numbers, because an empty one could not show that a
        // failed read had cleared something.
        SfcChart chart(tables, true);
        chart.setTitle(QStringLiteral("Block"));
        const QString before = chartText(chart);
        // A copy of the values, not of the pointer: the chart works on the shared tables, so a
        // second pointer would show the same changes.
        const auto tablesBefore = *tables;
        QString error;
        QCOMPARE(sfc::readBlockBytes(bytes, "Block", password, chart, &error), result);
        // The reason is a part of the message, which leaves its remaining wording free.
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(chartText(chart), before);
        // The tables are checked apart from the cells, since a read that gave up halfway could
        // restore the cells and still leave numbers taken.
        QVERIFY(tables->stepUsed == tablesBefore.stepUsed);
        QVERIFY(tables->jumpCount == tablesBefore.jumpCount);
    }

    // A refused file is written back unchanged by the next save, never replaced by the
    // empty chart shown in its place.
    void refusedFileSurvivesTheSave()
    {
        QTemporaryDir dir;
        FileSpec s = fullChart();
        s.rows = 301;
        const QByteArray damaged = fileBytes(s);
        {
            // The block closes the file, so all its bytes are on disk before loadBlockFile opens
            // it.
            QFile f(dir.filePath("Block.pgm"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        SfcChart chart(std::make_shared<SfcNumberTables>(), false);
        QString error;
        QCOMPARE(sfc::loadBlockFile(dir.path(), "Block", QString(), chart, &error),
                 sfc::BlockReadResult::Damaged);
        // A second folder makes sure the file found later was written by the save and is not the
        // damaged one still lying in the first folder.
        QTemporaryDir out;
        // The save gets only the chart and the new folder, so the damaged bytes must have been
        // kept since the load.
        QVERIFY(sfc::saveBlockFile(out.path(), chart, QString(), &error));
        QFile saved(out.filePath("Block.pgm"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll().toHex(), damaged.toHex());
    }

    void blockNamesStayInTheirFolder_data()
    {
        // The column plain tells whether a name may be used as a file name. Separators of both
        // kinds, a line break, an empty name and the parent folder are refused; letters outside
        // ASCII are not.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "Block 1" << true;
        QTest::newRow("chinese") << QString::fromUtf8("\xe5\x9d\x97") << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "../x" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("newline") << "a\nb" << false;
    }
    void blockNamesStayInTheirFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(sfc::isPlainBlockName(name), plain);
        QTemporaryDir dir;
        SfcChart chart(std::make_shared<SfcNumberTables>(), true);
        chart.setTitle(name);
        // Saving has to apply the same check as isPlainBlockName: it succeeds for a plain name and
        // fails for the others.
        QCOMPARE(sfc::saveBlockFile(dir.path(), chart, QString()), plain);
        // For a plain name any result but BadName passes here; for the others the load must stop
        // at the name.
        QCOMPARE(sfc::loadBlockFile(dir.path(), name, QString(), chart) ==
                     sfc::BlockReadResult::BadName,
                 !plain);
    }
};

TV_TEST_CLASS(TestSfcBlockFile)
#include "tst_sfcblockfile.moc"
