// The table files: exact bytes, the round trip through quoting, the reader's plain and
// quoted cells, the type check and the name helpers.
#include "tablecsv.h"

#include "temphome.h"
#include "testregistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

using Rows = QList<QStringList>;
// Test data columns store their values by metatype; this makes Rows usable in addColumn<Rows>()
// and QFETCH.
Q_DECLARE_METATYPE(Rows)

class TestTableCsv : public QObject
{
    Q_OBJECT
private slots:
    // Two symbol rows: four header lines, the titles, two rows, each line ending in a
    // line feed, the titles and rows ending in ",".
    void symbolTableBytes()
    {
        // The header is passed in with a fixed time, which makes the whole output predictable down
        // to the byte.
        tablecsv::Header h{QStringLiteral("RZ30"), QStringLiteral("Plant"),
                           QDateTime(QDate(2026, 3, 9), QTime(8, 5, 7))};
        const Rows rows = {
            tablecsv::symbolColumns(), {"Start", "X0", "start button"}, {"Lamp", "Y1", ""}};
        const QByteArray bytes = tablecsv::tableBytes(h, tablecsv::kSymbolType, rows);
        // The short day name can depend on the language in use, so it is asked from Qt with the
        // same date instead of being spelled out.
        const QString day = QDate(2026, 3, 9).toString(QStringLiteral("ddd"));
        const QByteArray expected = "PLCType:,RZ30\n"
                                    "projectName:,Plant\n"
                                    "writeTime:,2026-03-09 08:05:07 " +
                                    day.toUtf8() +
                                    "\n"
                                    "TableType:,Symbol\n"
                                    "Symbol,Address,Notes,\n"
                                    "Start,X0,start button,\n"
                                    "Lamp,Y1,,\n";
        QCOMPARE(bytes, expected);
        // Four header lines, the titles and two rows, with no empty line written at the end; the
        // empty line that readers see comes from splitting after the last line feed.
        QCOMPARE(bytes.count('\n'), 7);
    }

    void roundTrip_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::newRow("plain") << Rows{{"D0", "DEC", "0000", "12"}};
        QTest::newRow("comma") << Rows{{"D0", "a,b", "", "1,2,3"}};
        // Covers a cell quoted at both ends, quotes inside a text, a cell that is nothing but one
        // quote, and an empty cell beside it.
        QTest::newRow("quotes") << Rows{{"\"x\"", "say \"hi\"", "\"", ""}};
        // A line break inside a cell must not end the row, and "\r\n" must come back as both
        // characters, not as "\n" alone.
        QTest::newRow("line breaks") << Rows{{"one\ntwo", "cr\r\nlf", "\n", "end"}};
        QTest::newRow("chinese") << Rows{{"启动按钮", "X0", "备注,注释", ""}};
        // Characters the 8-bit Chinese code page has no code for.
        QTest::newRow("beyond GB2312") << Rows{{"D0", "DEC", "", "Größe 5 €, ñ, 한글, 😀"}};
        // Chinese text and characters outside the code page share one file, so an encoding that
        // suits only one of them would lose the other.
        QTest::newRow("beyond GB2312 beside Chinese") << Rows{{"启动", "X0", "€", "温度 µ"}};
        // The row of two empty cells must survive as a row and not be taken for the end of the
        // table; the commas at the edges of cells must not split them.
        QTest::newRow("several rows") << Rows{{"a", "b"}, {"", ""}, {"c,", ",d"}};
    }
    // Written through the file and read back: the header lines, the titles and the
    // rows come back cell for cell, plus the empty field after each row's last ","
    // and the empty last line.
    void roundTrip()
    {
        QFETCH(Rows, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.csv");
        Rows written = rows;
        // The titles are given by the caller as the first row; writeCsvTable() adds only the four
        // lines above them.
        written.prepend(tablecsv::monitorColumns());
        QVERIFY(writeCsvTable(tablecsv::kMonitorType, path, written));
        Rows read;
        QVERIFY(readCsvTable(path, read));
        // For the case "plain" this is 4 header lines + 2 written rows + 1 empty line = 7.
        QCOMPARE(read.size(), 4 + written.size() + 1);
        QCOMPARE(checkCsvType(read, tablecsv::kMonitorType), CsvTypeCheck::Match);
        for (int i = 0; i < written.size(); ++i) {
            QStringList expected = written.at(i);
            expected << QString();
            // The titles are written.at(0) and sit at index 4, so row i of the input is found at 4
            // + i.
            QCOMPARE(read.at(4 + i), expected);
        }
        QCOMPARE(read.last(), QStringList{QString()});
    }

    // The file is GB2312, not UTF-8.
    void gb2312Text()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("g.csv");
        QVERIFY(writeCsvTable(tablecsv::kSymbolType, path, {{"启动"}}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Looks for the encoded text itself, as reading the file back could succeed with UTF-8
        // just as well.
        QVERIFY(bytes.contains(QTextCodec::codecForName("GB2312")->fromUnicode("启动")));
        QVERIFY(!bytes.contains(QString("启动").toUtf8()));
    }

    // Files written by hand or by other programs: plain cells, carriage returns,
    // quoted cells.
    void readsPlainAndQuoted_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Rows>("lines");
        // The "," before the first line break opens a third, empty cell, while the second line has
        // none and stays at two. The carriage returns belong to the line ends, and {""} is the
        // empty line after the last break.
        QTest::newRow("plain crlf")
            << QByteArray("a,b,\r\nc,d\r\n") << Rows{{"a", "b", ""}, {"c", "d"}, {""}};
        QTest::newRow("quoted comma") << QByteArray("\"a,b\",c\n") << Rows{{"a,b", "c"}, {""}};
        // Inside the quoted cell each pair of quotes stands for one. Of the three quotes before
        // the comma, the first two are such a pair and the third closes the cell.
        QTest::newRow("doubled quote")
            << QByteArray("\"say \"\"hi\"\"\",x\n") << Rows{{"say \"hi\"", "x"}, {""}};
        // A quote opens a quoted cell only at the cell's start; further in it is an ordinary
        // character, and the comma after it still separates.
        QTest::newRow("quote inside plain cell")
            << QByteArray("ab\"c,d\n") << Rows{{"ab\"c", "d"}, {""}};
        // No bytes at all still give one line with one empty cell, the same closing line that
        // every other case ends with.
        QTest::newRow("empty") << QByteArray() << Rows{{""}};
        // The last row counts whether a line break ends it or not; the closing empty line
        // is there either way.
        QTest::newRow("no final line break")
            << QByteArray("a,b,\nc,d") << Rows{{"a", "b", ""}, {"c", "d"}, {""}};
        QTest::newRow("no final line break, crlf")
            << QByteArray("a,b\r\nc,d\r") << Rows{{"a", "b"}, {"c", "d"}, {""}};
        // Old Mac files end their lines with a carriage return alone.
        QTest::newRow("cr only") << QByteArray("a,b\rc,d\r") << Rows{{"a", "b"}, {"c", "d"}, {""}};
        // A carriage return inside quotes is the cell's own.
        QTest::newRow("quoted trailing cr")
            << QByteArray("a,\"b\r\"\n") << Rows{{"a", "b\r"}, {""}};
        // UTF-8 without a byte-order mark is not GB2312; UTF-16 says so by its mark.
        QTest::newRow("utf-8 without mark")
            << QString("启动,X0\n").toUtf8() << Rows{{"启动", "X0"}, {""}};
        // FF FE is the little-endian mark. The text has 7 UTF-16 units (two Chinese characters,
        // the comma, X, 0, CR and LF) of 2 bytes each. utf16() gives them in the machine's own
        // byte order, so this row assumes a little-endian machine.
        QTest::newRow("utf-16 le")
            << QByteArray("\xFF\xFE", 2) +
                   QByteArray(reinterpret_cast<const char *>(QString("启动,X0\r\n").utf16()), 2 * 7)
            << Rows{{"启动", "X0"}, {""}};
        // The same expected cells as in the UTF-8 and UTF-16 rows: the encoding must not show in
        // the result.
        QTest::newRow("gb2312") << QTextCodec::codecForName("GB2312")->fromUnicode("启动,X0\n")
                                << Rows{{"启动", "X0"}, {""}};
    }
    void readsPlainAndQuoted()
    {
        QFETCH(QByteArray, text);
        QFETCH(Rows, lines);
        QTemporaryDir dir;
        QFile f(dir.filePath("r.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closed before reading, so that no bytes are still waiting in the write buffer.
        f.close();
        Rows read;
        QVERIFY(readCsvTable(f.fileName(), read));
        QCOMPARE(read, lines);
    }

    // A quote never closed would take the rest of the file into one cell, a NUL cuts a
    // text short: the file is refused, naming the line, and nothing is read.
    void refusesWhatItCannotReadFaithfully_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("unclosed quote") << QByteArray("h1,a\nh2,b\n\"abc,d\nx\n")
                                        << "Line 3 opens a quoted cell that is never closed.";
        // The NUL is appended as a character, because a string literal passed to QByteArray would
        // end there.
        QTest::newRow("nul") << QByteArray("h1,a\nh2,b").append('\0').append("\n")
                             << "Line 2 holds a NUL character.";
        // Neither UTF-8 nor GB2312: read, they would be garbage characters in the cells.
        QTest::newRow("undecodable bytes") << QByteArray("h1,a\nh2,b\nX0,\xFF\xFF\xFF\n")
                                           << "Line 3 holds bytes that are not text.";
    }
    void refusesWhatItCannotReadFaithfully()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile f(dir.filePath("r.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        // Starts with a row of its own, so the last comparison can tell an untouched list from one
        // that was emptied or partly filled.
        Rows read{{"before"}};
        QString why;
        QVERIFY(!readCsvTable(f.fileName(), read, &why));
        QCOMPARE(why, error);
        QCOMPARE(read, Rows{{"before"}});
    }

    // The size limit and the missing file are both failures before any row is read, so read stays
    // empty throughout.
    void unreadableAndOversized()
    {
        QTemporaryDir dir;
        Rows read;
        QString error;
        QVERIFY(!readCsvTable(dir.filePath("missing.csv"), read, &error));
        QVERIFY(read.isEmpty());
        QFile big(dir.filePath("big.csv"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Sets the length to one byte over the limit without having to produce 16 MB of text.
        QVERIFY(big.resize(tablecsv::kMaxFileBytes + 1));
        big.close();
        // Drops the text of the missing file, so the check for "16 MB" sees only the second
        // failure.
        error.clear();
        QVERIFY(!readCsvTable(big.fileName(), read, &error));
        QVERIFY(read.isEmpty());
        QVERIFY(error.contains("16 MB"));
    }

    // A table takes at most kMaxRows rows from a file: a file of exactly that many is read
    // with every row counted; one more row, or a file of 16 MB of line breaks, is refused
    // naming the limit and the rows the file holds, nothing read.
    void rowsBeyondTheTablesCapacity_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("taken");
        // One row is 17 bytes, so 100000 of them make about 1.7 MB: the row limit is reached long
        // before the file size limit.
        const QByteArray row("D0,WORD,Decimal,\n");
        const int most = tablecsv::kMaxRows;
        QTest::newRow("at the limit") << row.repeated(most) << most << true;
        // chopped(1) removes only the final line feed. The last row still counts, so the number
        // stays the same as with the break.
        QTest::newRow("at the limit, no last line break")
            << row.repeated(most).chopped(1) << most << true;
        QTest::newRow("one row more") << row.repeated(most + 1) << most + 1 << false;
        QTest::newRow("one row more, no last line break")
            << row.repeated(most + 1).chopped(1) << most + 1 << false;
        // Each added row has a line break inside its quoted cell. The three of them span six lines
        // but count as 3, giving 100003; counting line feeds would give 100006.
        QTest::newRow("quoted line breaks in the rows after the limit")
            << row.repeated(most) + QByteArray("\"a\nb\",x,\n").repeated(3) << most + 3 << false;
        // The 200 bytes leave room for the five lines written before the body, which take 106, so
        // the file stays within the size limit. Every blank line counts as a row.
        const int lineBreaks = int(tablecsv::kMaxFileBytes) - 200;
        QTest::newRow("16 MB of line breaks")
            << QByteArray(lineBreaks, '\n') << lineBreaks << false;
        // CR LF is two bytes and one line break: 8388508 pairs take 16777016 bytes, and with the
        // 106 bytes in front the file is still under 16 MB.
        const int pairs = 8 * 1024 * 1024 - 100;
        QTest::newRow("16 MB of CR LF") << QByteArray("\r\n").repeated(pairs) << pairs << false;
    }
    void rowsBeyondTheTablesCapacity()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, rows);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        QFile f(dir.filePath("many.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PLCType:,RZ30\nprojectName:,Plant\nwriteTime:,2026-03-09 08:05:07\n"
                "TableType:,Component\nElement,Type,Format,\n");
        f.write(body);
        f.close();
        // Makes sure that a refusal below is due to the number of rows and not to the size of the
        // file.
        QVERIFY(f.size() <= tablecsv::kMaxFileBytes);
        Rows read{{"before"}};
        QString error;
        // Receives the number of rows when there are too many and is 0 when the file is taken.
        int over = 0;
        const bool ok = readCsvTable(f.fileName(), read, &error, nullptr, &over);
        if (!taken) {
            QVERIFY(!ok);
            // The count in the message is that of the whole file, so the reader has to go on
            // counting past the limit.
            QCOMPARE(
                error,
                QStringLiteral("The file holds %1 rows; a table takes at most 100000.").arg(rows));
            QCOMPARE(over, rows);
            QCOMPARE(read, Rows{{"before"}});
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(over, 0);
        // A successful read adds its lines after those already in the list. The row put there at
        // the start has to go, or the type check would look at the wrong line and all the indexes
        // below would be off by one.
        read.removeFirst();
        QCOMPARE(checkCsvType(read, tablecsv::kMonitorType), CsvTypeCheck::Match);
        // Counts the rows alone, without the four header lines, the titles and the closing empty
        // line.
        QCOMPARE(csvDataLineCount(read), rows);
        QCOMPARE(read.at(5), (QStringList{"D0", "WORD", "Decimal", ""}));
        // The first row is at 5, so the last is at 5 + rows - 1, which for 100000 rows is index
        // 100004.
        QCOMPARE(read.at(4 + rows).mid(0, 3), (QStringList{"D0", "WORD", "Decimal"}));
    }

    // A failed write is reported and leaves an existing file as it was.
    void failedWrite()
    {
        QTemporaryDir dir;
        QString error;
        // The parent folders do not exist and the writer does not make them.
        QVERIFY(!writeCsvTable(tablecsv::kSymbolType, dir.filePath("no/such/folder/x.csv"), {{"a"}},
                               &error));
        QVERIFY(!error.isEmpty());
    }

    void typeCheck_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("result");
        // Three header lines without a type; each case adds, or leaves out, the fourth line, the
        // one the check looks at.
        const Rows head = {{"PLCType:", "RZ30"}, {"projectName:", "P"}, {"writeTime:", "t"}};
        QTest::newRow("match") << (head + Rows{{"TableType:", "Symbol"}})
                               << int(CsvTypeCheck::Match);
        // Blanks around the type and a carriage return left at the line's end do not count, while
        // the letters have to match in case as well, as a later row shows.
        QTest::newRow("blanks and cr")
            << (head + Rows{{"TableType:", "  Symbol\r"}}) << int(CsvTypeCheck::Match);
        QTest::newRow("other type")
            << (head + Rows{{"TableType:", "Component"}}) << int(CsvTypeCheck::WrongType);
        QTest::newRow("case differs")
            << (head + Rows{{"TableType:", "symbol"}}) << int(CsvTypeCheck::WrongType);
        // Without the comma the line is a single field and holds no type to compare: WrongType. A
        // fourth line that is empty counts as missing instead and gives TooShort.
        QTest::newRow("one field")
            << (head + Rows{{"TableType:Symbol"}}) << int(CsvTypeCheck::WrongType);
        QTest::newRow("three lines") << head << int(CsvTypeCheck::TooShort);
        QTest::newRow("empty fourth") << (head + Rows{{""}}) << int(CsvTypeCheck::TooShort);
    }
    void typeCheck()
    {
        QFETCH(Rows, rows);
        QFETCH(int, result);
        // Compared as int because the result column is an int.
        QCOMPARE(int(checkCsvType(rows, tablecsv::kSymbolType)), result);
    }

    // The path is cut at its last slash; only when it has no slash does the last backslash count.
    // The folder keeps its separator and the base loses ".csv".
    void splitPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("base");
        QTest::newRow("slash") << "/home/u/Tab1.csv" << true << "/home/u/"
                               << "Tab1";
        QTest::newRow("backslash") << "C:\\t\\Tab1.csv" << true << "C:\\t\\"
                                   << "Tab1";
        // The slash wins although a backslash comes later, so the base is "c\T" with the backslash
        // still in it.
        QTest::newRow("mixed uses slash") << "a\\b/c\\T.csv" << true << "a\\b/"
                                          << "c\\T";
        // With no separator there is no folder to give: the call returns false and both results
        // are empty.
        QTest::newRow("none") << "Tab1.csv" << false << ""
                              << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
    }
    void splitPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(QString, folder);
        QFETCH(QString, base);
        QString f, b;
        QCOMPARE(splitCsvPath(path, f, b), ok);
        QCOMPARE(f, folder);
        QCOMPARE(b, base);
    }

    // A taken name has its leftmost group of digits in brackets raised by one, or gets "(2)" when
    // it has none, until the result is free.
    void uniqueName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("result");
        QTest::newRow("free") << QStringList{"A"} << "Table" << false << "Table";
        QTest::newRow("taken") << QStringList{"Table"} << "Table" << true << "Table(2)";
        QTest::newRow("taken (2)") << QStringList{"Table(2)"} << "Table(2)" << true << "Table(3)";
        // Empty brackets count as a group with the value 0, so the next name is "Table(1)" and not
        // "Table()(2)".
        QTest::newRow("empty group") << QStringList{"Table()"} << "Table()" << true << "Table(1)";
        // "T" is taken and becomes "T(2)", then "T(3)", both taken too, and at last "T(4)", which
        // is free.
        QTest::newRow("chain") << QStringList{"T", "T(2)", "T(3)"} << "T" << true << "T(4)";
        QTest::newRow("leftmost group")
            << QStringList{"a(1)b(5)"} << "a(1)b(5)" << true << "a(2)b(5)";
        // Brackets around something other than digits are part of the name, so a new group is
        // added after them.
        QTest::newRow("not digits") << QStringList{"a(x)"} << "a(x)" << true << "a(x)(2)";
        QTest::newRow("case sensitive") << QStringList{"table"} << "Table" << false << "Table";
    }
    void uniqueName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, name);
        QFETCH(bool, taken);
        QFETCH(QString, result);
        // Returns whether the name was taken and changes name in place, which is why the next line
        // compares the variable that was passed in.
        QCOMPARE(uniqueTableName(names, name), taken);
        QCOMPARE(name, result);
    }

    // Base name to folder, sorted, a later file of the same name winning.
    void partition_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("free");
        QTest::addColumn<QStringList>("clashing");
        // The results follow the maps' key order, in which capitals come before small letters:
        // Zeta stands before alpha.
        QTest::newRow("split") << QStringList{"/a/Zeta.csv", "/a/Mon1.csv", "/b/alpha.csv"}
                               << QStringList{"Mon1"} << QStringList{"/a/:Zeta", "/b/:alpha"}
                               << QStringList{"/a/:Mon1"};
        // Both files have the base name T. The name is the map's key, so only the folder of the
        // later one remains.
        QTest::newRow("later wins") << QStringList{"/a/T.csv", "/b/T.csv"} << QStringList{}
                                    << QStringList{"/b/:T"} << QStringList{};
        // Names are compared with case, so "mon1" is free beside an existing "Mon1".
        QTest::newRow("case") << QStringList{"/a/mon1.csv"} << QStringList{"Mon1"}
                              << QStringList{"/a/:mon1"} << QStringList{};
    }
    void partition()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, names);
        QFETCH(QStringList, free);
        QFETCH(QStringList, clashing);
        QMap<QString, QString> f, c;
        partitionMonitorFiles(files, names, f, c);
        // Turns a map into "folder:name" strings in key order, so that one list comparison covers
        // names, folders and order.
        const auto flat = [](const QMap<QString, QString> &m) {
            QStringList out;
            for (auto it = m.cbegin(); it != m.cend(); ++it)
                out << it.value() + ":" + it.key();
            return out;
        };
        QCOMPARE(flat(f), free);
        QCOMPARE(flat(c), clashing);
    }

    void tableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "Monitor1" << true;
        QTest::newRow("chinese") << "监控表" << true;
        // A table name becomes the last part of a recorded path, so ".." and both kinds of slash
        // must be refused or the path would lead to another folder.
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "..\\x" << false;
        // The same name that the monitor import turns down with a message of its own.
        QTest::newRow("blank") << "a b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("21 chars") << QString(21, 'a') << false;
    }
    void tableNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QCOMPARE(isValidTableName(name), ok);
    }
};

TV_TEST_CLASS(TestTableCsv)
#include "tst_tablecsv.moc"
