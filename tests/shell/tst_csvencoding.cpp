// The table files through the main window: what an export writes an import reads back
// exactly, and a file a spreadsheet wrote in GB2312 or UTF-8 reads as written, with
// Chinese text of the GB2312 characters whose codes are also UTF-8 pairs.
#include "keepfixture.h"

#include "datablockwnd.h"
#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "modbustabledlg.h"
#include "monitortableview.h"
#include "monitortablewnd.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "project.h"
#include "tablecsv.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTextCodec>

namespace csvencoding {

using Rows = QList<QStringList>;

// The GB2312 Chinese characters whose two bytes are also a valid UTF-8 sequence, from
// the codecs.
QString ambiguousGb2312()
{
    // The result is ordered by lead byte, then trail byte. A two-byte UTF-8 sequence needs a lead
    // of C2 to DF and a trail of 80 to BF, and the trails here start at A1, so 30 leads with 31
    // trails each remain: 930 characters. Each run of 31 shares its lead byte.
    QTextCodec *gb = QTextCodec::codecForName("GB2312");
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QString chars;
    for (int lead = 0xA1; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            // Both states are new for every pair, so bytes a decoder is still waiting to complete
            // cannot carry over into the next pair.
            QTextCodec::ConverterState asGb;
            QTextCodec::ConverterState asUtf8;
            const QString c = gb->toUnicode(pair, 2, &asGb);
            utf8->toUnicode(pair, 2, &asUtf8);
            // The code range keeps ideographs and drops GB2312's symbols, letters and kana. The
            // check of remainingChars matters for leads from E1 up: they open longer UTF-8
            // sequences, so a pair such as E4 B8 is not invalid, only unfinished, and would
            // otherwise be counted.
            if (asGb.invalidChars == 0 && c.size() == 1 && c.at(0).unicode() >= 0x4E00 &&
                c.at(0).unicode() <= 0x9FFF && asUtf8.invalidChars == 0 &&
                asUtf8.remainingChars == 0)
                chars += c;
        }
    return chars;
}

QStringList encodingTableLines(const char *type, const QStringList &columns, const Rows &rows)
{
    QStringList lines{"PLCType:,RZ50", "projectName:,Plant", "writeTime:,2026-01-01 10:00:00 Thu",
                      QStringLiteral("TableType:,") + QLatin1String(type)};
    // The column names go through the same quoting as the data, and every cell, the last one
    // included, is followed by a comma.
    for (const QStringList &row : Rows{columns} + rows) {
        QString line;
        for (const QString &cell : row)
            line += tablecsv::quoteCell(cell) + QLatin1Char(',');
        lines << line;
    }
    return lines;
}

// Lines end in CR LF, the last one too. A bare LF inside a quoted cell is left as it is, so a cell
// can hold a line break that differs from the row ends. The text must consist of characters GB2312
// has, or the bytes would not decode to the same text.
QByteArray gb2312Bytes(const QStringList &lines)
{
    return QTextCodec::codecForName("GB2312")->fromUnicode(lines.join("\r\n") + "\r\n");
}

} // namespace csvencoding

using namespace csvencoding;

// Each test writes a file, imports it through the project tree, compares what the window shows
// with the rows it wrote, and in most cases exports and imports again. The window lookups give
// null or empty rows when a window is absent, so a failed import ends in a failed comparison and
// not in a crash.
class TestCsvEncoding : public QObject
{
    Q_OBJECT

    std::unique_ptr<keeptest::Fixture> m_fx;
    // Filled once in initTestCase and only read afterwards; unlike m_fx it is kept from one test
    // to the next. The tests cut it by fixed positions, so its order and its length both matter.
    QString m_ambiguous;
    keeptest::Fixture &fx() { return *m_fx; }

    // Creates the folder but not the file, so the path serves for files the test writes and for
    // exports the program is to write.
    QString filePath(const QString &name)
    {
        const QString path = fx().shell().home().path("files/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    }
    // An empty path means the file could not be opened or took fewer bytes than given. The QFile
    // is closed on return, so the content is on disk before a test hands the path to an import.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    // A file that cannot be opened reads as empty, so a check on its content fails by itself.
    QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The path is scripted as the answer to the question the menu entry asks, which is why imports
    // and exports can share this helper.
    void throughTree(const QStringList &item, const QString &entry, const QString &path)
    {
        fx().choose(item, entry, {}, [&] { fx().ui().answerText(path); });
    }
    QString messages() { return fx().ui().messageTexts().join('\n'); }

    symbolTableViewModel *symbols()
    {
        auto *w = dynamic_cast<symbolWnd *>(fx().area().findWnd(WND_SYMBOL, "GlobalSymbol"));
        return w && w->tableView() ? w->tableView()->tableModel() : nullptr;
    }
    // Rows whose three cells are all empty are left out wherever they stand, so spare lines of the
    // table do not count. The order is the table's own, and comparisons with the imported rows
    // therefore check order as well.
    Rows symbolRows()
    {
        Rows rows;
        symbolTableViewModel *m = symbols();
        for (int r = 0; m && r < m->rowCount(); ++r) {
            const QStringList row{m->cellText(r, 0), m->cellText(r, 1), m->cellText(r, 2)};
            if (!row.join(QString()).isEmpty())
                rows << row;
        }
        return rows;
    }
    dataBlockTableWnd *block()
    {
        return dynamic_cast<dataBlockTableWnd *>(fx().area().findWnd(WND_DATA_BLOCK, "Data Block"));
    }
    // Empty rows are kept here, unlike in symbolRows(), so a blank line of a file that became a
    // row would show up in the comparison. A cell without an item, for which QTableWidget returns
    // null, reads as empty text.
    Rows blockRows()
    {
        Rows rows;
        dataBlockTableWnd *b = block();
        for (int r = 0; b && r < b->table()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < 5; ++c)
                row << (b->table()->item(r, c) ? b->table()->item(r, c)->text() : QString());
            rows << row;
        }
        return rows;
    }

    // The Chinese texts of the test: every ambiguous character, in notes of 31 each, and
    // symbol names of two.
    QStringList notes()
    {
        // The 930 characters give 30 notes of 31, and because of their order each note holds the
        // characters of one lead byte: the first those of C2, the last those of DF.
        QStringList n;
        for (int i = 0; i < m_ambiguous.size(); i += 31)
            n << m_ambiguous.mid(i, 31);
        return n;
    }

    // The project of model, opened in place of the fixture's RZ50 one.
    bool openModel(const QString &model)
    {
        // init() has already opened an RZ50 project, so that model needs nothing more. For the
        // others the file is named after the part before a slash, because a slash in the name
        // would be taken as a folder; the project is opened only if it could be made.
        if (model == "RZ50")
            return true;
        const QString path =
            fx().shell().home().path("projects/" + model.section('/', 0, 0) + ".tvp");
        return shelltest::makeProject(path, QString(), QStringLiteral("0"), {"MAIN"}, model) &&
               fx().shell().openThroughFileMenu(path);
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
        registerDataBlockWindow();
        registerMonitorTableWindow();
        m_ambiguous = ambiguousGb2312();
        // Guards the premise of the tests: with a codec that maps the pairs differently, notes()
        // and the slices cut for names would no longer have the sizes the tests count on.
        QCOMPARE(m_ambiguous.size(), 930);
    }
    void cleanupTestCase()
    {
        // The factories are static state of MiddleWin and would outlive this class, so they are
        // emptied for the test classes that run after it in the same program.
        for (WND_TYPE kind : {WND_PROGRAM, WND_SYMBOL, WND_DATA_BLOCK, WND_MONITOR})
            MiddleWin::setWndFactory(kind, {});
    }
    void init()
    {
        // Runs before every test and every data row, so each begins with a new shell and a newly
        // opened RZ50 project. Tests for another model open theirs on top of this one.
        m_fx = std::make_unique<keeptest::Fixture>();
        fx().window().resize(1280, 900);
        fx().window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx().window()));
        QVERIFY(shelltest::makeProject(fx().path(), QString(), QStringLiteral("0"), {"MAIN"},
                                       QStringLiteral("RZ50")));
        QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
    }
    void cleanup() { m_fx.reset(); }

    // A symbol table of Chinese names and notes, as an older export wrote it in GB2312,
    // comes in whole; its export reads back as the same table, and so does the export of
    // that.
    void symbolTableReadsBackExactly()
    {
        Rows rows;
        const QStringList n = notes();
        // Row i takes characters 2i and 2i+1 as its name and note i as its comment: row 0 is M100
        // and row 29 is M129 with characters 58 and 59. Names and addresses are thus all
        // different.
        for (int i = 0; i < n.size(); ++i)
            rows << QStringList{m_ambiguous.mid(2 * i, 2), QStringLiteral("M%1").arg(100 + i),
                                n.at(i)};
        // Ordinary words can be ambiguous as well: the name here is CB AE CE BB in GB2312, which
        // is also valid UTF-8. The Chinese text of the whole file is therefore valid in both
        // encodings, and a decoder that took UTF-8 wherever it is valid would read this file
        // wrongly.
        rows << QStringList{QString::fromUtf8("水位"), "D10", QString::fromUtf8("停止")};
        const QString old =
            writeFile("old.csv", gb2312Bytes(encodingTableLines(tablecsv::kSymbolType,
                                                                tablecsv::symbolColumns(), rows)));
        fx().ui().clear();
        throughTree({"Symbol Table", "GlobalSymbol"}, "Import", old);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        QCOMPARE(symbolRows(), rows);

        const QString exported = filePath("exported.csv");
        throughTree({"Symbol Table", "GlobalSymbol"}, "Export", exported);
        QVERIFY2(QFileInfo::exists(exported), qPrintable(messages()));
        fx().ui().clear();
        // The table still holds the rows of the first import, so the comparison below also shows
        // that a second import does not double them.
        throughTree({"Symbol Table", "GlobalSymbol"}, "Import", exported);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        QCOMPARE(symbolRows(), rows);
    }

    // A name with a line break in the first row after the header is left out like one
    // further down, and the lines named after it are the file's own.
    void symbolRowsLeftOutNameTheirLines()
    {
        const QStringList lines =
            encodingTableLines(tablecsv::kSymbolType, tablecsv::symbolColumns(), {}) +
            QStringList{"\"Pump\nLeft\",M1,", "two words,M2,", "Fan,M3,on"};
        const QString path = writeFile("rows.csv", gb2312Bytes(lines));
        fx().ui().clear();
        throughTree({"Symbol Table", "GlobalSymbol"}, "Import", path);
        const QString shown = messages();
        QVERIFY2(shown.contains("were not imported: 6."), qPrintable(shown));
        QVERIFY2(shown.contains("\nLine 8: \"two words\" cannot be a symbol name"),
                 qPrintable(shown));
        QCOMPARE(symbolRows(), (Rows{{"Fan", "M3", "on"}}));
    }

    // The data block's notes and the monitor table's rows read back from their exports as
    // they were.
    void dataBlockAndMonitorReadBackExactly()
    {
        Rows rows;
        const QStringList n = notes();
        // Each WORD takes one register, so D200 to D229 can follow one another; the values run
        // from 0 to 203 in steps of 7.
        for (int i = 0; i < n.size(); ++i)
            rows << QStringList{QStringLiteral("D%1").arg(200 + i), "WORD", "Decimal",
                                QString::number(i * 7), n.at(i)};
        const QString old = writeFile(
            "block.csv", gb2312Bytes(encodingTableLines(tablecsv::kDataBlockType,
                                                        tablecsv::dataBlockColumns(), rows)));
        fx().ui().clear();
        throughTree({"Data Block"}, "Data Block Import", old);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        QCOMPARE(blockRows(), rows);
        const QString exported = filePath("block-out.csv");
        throughTree({"Data Block"}, "Data Block Export", exported);
        fx().ui().clear();
        throughTree({"Data Block"}, "Data Block Import", exported);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        QCOMPARE(blockRows(), rows);

        const Rows monitor{{"D100", "WORD", "Decimal", ""}, {"M7", "BIT", "Binary", ""}};
        const QString table = writeFile(
            "Watch.csv", gb2312Bytes(encodingTableLines(tablecsv::kMonitorType,
                                                        tablecsv::monitorColumns(), monitor)));
        fx().ui().clear();
        fx().choose({"Component Monitoring Table"}, "Multiple Import", {},
                    [&] { fx().ui().answerFiles({table}); });
        // The imported table is looked up under the base name of its file, so Watch.csv has to
        // appear as the window Watch.
        auto *w = dynamic_cast<monitorTableWnd *>(fx().area().findWnd(WND_MONITOR, "Watch"));
        QVERIFY2(w && w->view(), qPrintable(messages()));
        const QString exported2 = filePath("Watch2.csv");
        throughTree({"Component Monitoring Table", "Watch"}, "Export", exported2);
        // Indexes 5 and 6 are the two data rows after the five head lines. Their first three cells
        // are plain ASCII, so decoding as UTF-8 reads them correctly even from a GB2312 file, and
        // taking only those cells leaves out the value and the line end.
        const QStringList lines = QString::fromUtf8(fileBytes(exported2)).split('\n');
        QVERIFY2(lines.size() >= 8, qPrintable(lines.join('\n')));
        QCOMPARE(lines.at(5).section(',', 0, 2), QString("D100,WORD,Decimal"));
        QCOMPARE(lines.at(6).section(',', 0, 2), QString("M7,BIT,Binary"));
    }

    // A data block file comes in only as its cells could be typed: the file's own scale
    // tag "Hex" is hexadecimal, a blank line is skipped, and a row whose register, scale
    // or value the table refuses is left out, its line named; what came in means the same
    // after a save and a reopen.
    void dataBlockImportTakesWhatTheTableMeans_data()
    {
        QTest::addColumn<QString>("model");
        for (const char *m : {"RZ30", "RZ50", "RZ60", "QV30-32"})
            QTest::newRow(m) << QString(m);
    }
    void dataBlockImportTakesWhatTheTableMeans()
    {
        QFETCH(QString, model);
        QVERIFY(openModel(model));
        const QStringList lines =
            encodingTableLines(tablecsv::kDataBlockType, tablecsv::dataBlockColumns(), {}) +
            QStringList{"\"D0\nX\",WORD,Decimal,1,",
                        "D224,WORD,Hex,10,hex ten",
                        "",
                        "\"D0,X\",WORD,Decimal,1,",
                        "D0\"X,WORD,Decimal,1,",
                        "D1,WORD,Dex,5,",
                        "D2,WORD,Decimal,70000,",
                        "D3,WORD,Decimal,-40000,",
                        "D4,FLOAT,Decimal,12abc,",
                        "D6,FLOAT,Decimal,nan,",
                        "D8,FLOAT,Decimal,1e39,",
                        "D10,DWORD,Decimal,99999999999,",
                        "D12,WORD,Decimal,7,",
                        "D14,FLOAT,Decimal,-1.5e3,"};
        const QString path = writeFile("block.csv", gb2312Bytes(lines));
        fx().ui().clear();
        throughTree({"Data Block"}, "Data Block Import", path);
        const QString shown = messages();
        QVERIFY2(shown.contains(QString("These lines of %1 hold a cell no table cell takes (a "
                                        "line break, or more than 32767 characters) and were "
                                        "not imported: 6.")
                                    .arg(path)),
                 qPrintable(shown));
        // The values miss their types in different ways: 70000 is above the 65535 a word can hold
        // and -40000 below its -32768, 1e39 is above the largest float of about 3.4e38,
        // 99999999999 needs more than 32 bits, 12abc is a number only at its start, and nan is no
        // finite value.
        for (const QString &refusal :
             {QString("Line 10: \"D0,X\" is no WORD register of this controller."),
              QString("Line 11: \"D0\"X\" is no WORD register of this controller."),
              QString("Line 12: the scale \"Dex\" is not one the table shows."),
              QString("Line 13: the value \"70000\" does not fit the WORD register D2."),
              QString("Line 14: the value \"-40000\" does not fit the WORD register D3."),
              QString("Line 15: the value \"12abc\" does not fit the FLOAT register D4."),
              QString("Line 16: the value \"nan\" does not fit the FLOAT register D6."),
              QString("Line 17: the value \"1e39\" does not fit the FLOAT register D8."),
              QString("Line 18: the value \"99999999999\" does not fit the DWORD register D10.")})
            QVERIFY2(shown.contains(refusal), qPrintable(refusal + "\n--\n" + shown));
        // The scale is shown under its full name while the value keeps its text: 10 stays 10 and
        // now means sixteen. Likewise -1.5e3 is not rewritten as -1500.
        const Rows expected{{"D224", "WORD", "Hexadecimal", "10", "hex ten"},
                            {"D12", "WORD", "Decimal", "7", ""},
                            {"D14", "FLOAT", "Decimal", "-1.5e3", ""}};
        QCOMPARE(blockRows(), expected);
        QVERIFY(fx().save());
        // The path is asked of the open project because openModel() saves the other models under
        // names of their own, not under the fixture's path.
        QVERIFY(fx().reopen(project::instance()->path()));
        QCOMPARE(blockRows(), expected);
    }

    // A monitor table file likewise: a refused row is named and left out, "Hex" shows as
    // hexadecimal and stays so after a save, a blank line makes no row.
    void monitorImportTakesWhatTheTableMeans_data()
    {
        QTest::addColumn<QString>("model");
        for (const char *m : {"RZ30", "RZ50", "RZ60", "QV30-32"})
            QTest::newRow(m) << QString(m);
    }
    void monitorImportTakesWhatTheTableMeans()
    {
        QFETCH(QString, model);
        QVERIFY(openModel(model));
        const QStringList lines =
            encodingTableLines(tablecsv::kMonitorType, tablecsv::monitorColumns(), {}) +
            QStringList{"\"D5\r\nX\",WORD,Decimal,,",
                        "D224,WORD,Hex,,",
                        "",
                        "\"D0,X\",WORD,Decimal,,",
                        "D2\"00,WORD,Decimal,,",
                        "D1,WORD,Dex,,",
                        "M0,BIT,Binary,,"};
        const QString path = writeFile("Watch.csv", gb2312Bytes(lines));
        fx().ui().clear();
        fx().choose({"Component Monitoring Table"}, "Multiple Import", {},
                    [&] { fx().ui().answerFiles({path}); });
        const QString shown = messages();
        for (const QString &refusal :
             {QString("not imported: 6."),
              QString("Line 10: \"D0,X\" is no WORD register of this controller."),
              QString("Line 11: \"D2\"00\" is no WORD register of this controller."),
              QString("Line 12: the scale \"Dex\" is not one the table shows.")})
            QVERIFY2(shown.contains(refusal), qPrintable(refusal + "\n--\n" + shown));
        // The window is looked up at each call, since the project is closed and opened again
        // between the two calls and a pointer kept from the first could be stale. Without the
        // window the list is empty and the comparison fails.
        const auto rows = [this] {
            QStringList texts;
            auto *w = dynamic_cast<monitorTableWnd *>(fx().area().findWnd(WND_MONITOR, "Watch"));
            for (int r = 0; w && w->view() && r < w->view()->rowCount(); ++r) {
                const MONITOR_ROW_TEXTS t = w->view()->rowTexts(r);
                texts << t.reg + "|" + t.type + "|" + t.scale;
            }
            return texts;
        };
        const QStringList expected{"D224|WORD|Hexadecimal", "M0|BIT|Binary"};
        QCOMPARE(rows(), expected);
        QVERIFY(fx().save());
        QVERIFY(fx().reopen(project::instance()->path()));
        QCOMPARE(rows(), expected);
    }

    // A program export file is read as the table files are: edited elsewhere and saved
    // as UTF-8 without a mark, as GB2312 of the ambiguous characters, or with a mark, its
    // program comment comes in as written; the program's own export reads back the same.
    void programFileDecodedAsTableFiles_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("utf-8 without a mark") << "UTF-8";
        QTest::newRow("utf-8 with a mark") << "UTF-8 BOM";
        QTest::newRow("gb2312") << "GB2312";
    }
    void programFileDecodedAsTableFiles()
    {
        QFETCH(QString, encoding);
        const QString comment =
            encoding == "GB2312" ? m_ambiguous.left(20) : QString::fromUtf8("泵启动 停止");
        // The comment follows the program's name after "||" on the title line. The two programs
        // use different devices, X1 and Y1 in MAIN but X0 and Y0 in SUB1, so a body stored under
        // the wrong program would be noticed.
        const QString text = "AllProgram\nProgram Title\nMAIN\nModeType:0\nrowCount:2\nNetwork "
                             "Stl Start\nLD X1\nOUT Y1\nProgram Stl End\nProgram Title\nSUB1||" +
                             comment +
                             "\nModeType:0\nrowCount:2\nNetwork Stl Start\nLD X0\nOUT "
                             "Y0\nProgram Stl End\n";
        // EF BB BF is the UTF-8 byte order mark. It belongs to the encoding and not to the text,
        // so it must not turn up in front of the first line when the file is read.
        const QByteArray bytes = encoding == "UTF-8" ? text.toUtf8()
                                 : encoding == "UTF-8 BOM"
                                     ? "\xEF\xBB\xBF" + text.toUtf8()
                                     : QTextCodec::codecForName("GB2312")->fromUnicode(text);
        // Gets the comment by exporting the program and taking the line after "Program Title",
        // which is what a file would carry. A missing window or a refused export gives a text no
        // title line equals.
        const auto nameLine = [this] {
            auto *ops =
                dynamic_cast<ProgramExchangeOps *>(fx().area().findWnd(WND_PROGRAM, "SUB1"));
            QStringList lines;
            if (!ops || !ops->exportProgram(lines))
                return QString("<no SUB1>");
            return lines.value(lines.indexOf("Program Title") + 1);
        };
        // The RZ30 keeps its programs as program windows (the RZ50 as function blocks).
        const QString rz30 = fx().shell().home().path("projects/Rz30.tvp");
        QVERIFY(shelltest::makeProject(rz30, QString(), QStringLiteral("0"), {"MAIN"},
                                       QStringLiteral("RZ30")));
        QVERIFY(fx().shell().openThroughFileMenu(rz30));
        fx().importPrograms(bytes);
        QVERIFY2(fx().output().join('\n').contains("Import succeed ."),
                 qPrintable(fx().output().join('\n')));
        QCOMPARE(fx().programBody("SUB1"), (QStringList{"LD X0", "OUT Y0"}));
        QCOMPARE(nameLine(), "SUB1||" + comment);
        // Its export reads back the same.
        const QString exported = filePath("out.pgm");
        fx().choose({"Program Block"}, "Export", {}, [&] { fx().ui().answerText(exported); });
        QVERIFY2(fx().output().join('\n').contains("Export succeed ."),
                 qPrintable(fx().output().join('\n')));
        fx().importPrograms(fileBytes(exported));
        QVERIFY2(fx().output().join('\n').contains("Import succeed ."),
                 qPrintable(fx().output().join('\n')));
        QCOMPARE(fx().programBody("SUB1"), (QStringList{"LD X0", "OUT Y0"}));
        QCOMPARE(nameLine(), "SUB1||" + comment);
    }

    // The Modbus RTU table of the first serial port: device names of the ambiguous
    // characters, as an older export wrote them in GB2312, come in; the dialog's export
    // of them reads back the same.
    void modbusTableReadsBackExactly()
    {
        // Takes the first COM entry with exactly one child and keeps the whole path down to that
        // child, which openFromTree() needs later. The test for an empty list makes the first
        // match win.
        QStringList port;
        for (const QString &p : fx().childTexts({"Communication Config"}))
            if (port.isEmpty() && p.startsWith("COM") &&
                fx().childTexts({"Communication Config", p}).size() == 1)
                port = QStringList{"Communication Config", p,
                                   fx().childTexts({"Communication Config", p}).first()};
        QVERIFY(!port.isEmpty());
        // The fourth character of the entry's name is the port's number. It goes into the file's
        // title line and the last column, so the file fits whichever port the tree offers first.
        const QString digit = port.at(1).mid(3, 1);
        QStringList lines{"COM" + digit + " ModbusRtu Config", "PLCType:,RZ50",
                          "projectName:,Plant", "writeTime:,2026-01-01 10:00:00 Thu",
                          "Device Name,Agreement,Slave station No,Communication mode,function,"
                          "Trigger condition,Slave register address,Data Length,Host Buffer "
                          "Address,COM"};
        QStringList expected;
        // Eight devices use 7 characters each, 56 in all, with station numbers 1 to 8. The
        // expected texts are the same cells joined by a bar, as the dialog's rows are joined
        // below.
        for (int i = 0; i < 8; ++i) {
            const QString device = m_ambiguous.mid(i * 7, 7);
            lines << device +
                         QString(",Modbus RTU,%1,trigger,Coil readout,M10,0,1,D200,").arg(i + 1) +
                         digit;
            expected
                << device +
                       QString("|Modbus RTU|%1|trigger|Coil readout|M10|0|1|D200|").arg(i + 1) +
                       digit;
        }
        const QString old = writeFile("com.csv", gb2312Bytes(lines));
        const QString exported = filePath("com-out.csv");
        // Import, then Export, in the dialog opened from the tree.
        const auto run = [&](const QString &in, const QString &out) {
            // This text stays if no dialog opened or another kind did, so the comparison fails
            // with a readable reason. The answer below captures in, out and shown by reference, so
            // it has to run before run() returns.
            QStringList shown{"<no dialog>"};
            fx().ui().answerDialog([&](QDialog *d) {
                auto *dlg = qobject_cast<modbusRtuConfigDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                d->show();
                // The answer is scripted before the click because the click itself brings up the
                // question for the file. The same order holds for the export.
                fx().ui().answerText(in);
                QTest::mouseClick(dlg->button("Import"), Qt::LeftButton);
                shown.clear();
                for (int r = 0; r < dlg->table()->rowCount(); ++r)
                    shown << dlg->rowTexts(r).join(QLatin1Char('|'));
                if (!out.isEmpty()) {
                    fx().ui().answerText(out);
                    QTest::mouseClick(dlg->button("Export"), Qt::LeftButton);
                }
                // The rows are read and the export is done while the dialog is open; it is then
                // left as cancelled.
                return int(QDialog::Rejected);
            });
            fx().openFromTree(port);
            return shown;
        };
        fx().ui().clear();
        QCOMPARE(run(old, exported), expected);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        // In GB2312 as the table files are, whatever the system's locale.
        QVERIFY(fileBytes(exported).contains(
            QTextCodec::codecForName("GB2312")->fromUnicode(m_ambiguous.left(7))));
        QCOMPARE(run(exported, QString()), expected);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
    }

    // Drawn tables of every kind the tree imports (Chinese names and notes among ASCII,
    // commas and quotes), written as a spreadsheet writes them in each encoding, come in
    // exactly; their exports read back as the same tables, and come in again unchanged.
    void drawnTablesReadBackExactly_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("seed");
        for (const char *e : {"UTF-8 BOM", "UTF-8", "GB2312"})
            for (int seed = 1; seed <= 3; ++seed)
                QTest::addRow("%s, draw %d", e, seed) << QString(e) << seed;
    }
    void drawnTablesReadBackExactly()
    {
        QFETCH(QString, encoding);
        QFETCH(int, seed);
        // The seed depends only on the data row, so a failing draw comes again on the next run.
        // The lengths of the encoding names, 9, 5 and 6, keep the nine rows apart: draw 1 gets
        // 101, 97 and 98. An added or removed draw changes everything drawn after it.
        QRandomGenerator random(quint32(seed * 92 + encoding.size()));
        QTextCodec *gb = QTextCodec::codecForName("GB2312");
        // Most of these eight characters are not ambiguous: the first is B1 C3, and B1 cannot
        // start a UTF-8 sequence. Joined to the 930 they make up a small part of the pool, so a
        // drawn file may or may not hold a pair that gives GB2312 away.
        const QString chinese = gb->toUnicode(QByteArray("\xB1\xC3\xC6\xF4\xB6\xAF\xCB\xAE"
                                                         "\xCE\xBB\xCE\xC2\xB6\xC8\xD6\xD0"));
        const QString pool = m_ambiguous + chinese;
        // Gives 1 to most characters and never an empty text, as the upper bound of bounded() is
        // exclusive. Plain text is Chinese and small letters only; otherwise commas, quotes and
        // spaces come in too, also at the ends, which tests the quoting and shows whether blanks
        // are trimmed.
        const auto draw = [&](int most, bool plain) {
            QString text;
            const int n = random.bounded(1, most + 1);
            for (int i = 0; i < n; ++i) {
                const int kind = random.bounded(plain ? 2 : 5);
                if (kind == 0)
                    text += pool.at(random.bounded(pool.size()));
                else if (kind == 1)
                    text += QChar('a' + random.bounded(26));
                else if (kind == 2)
                    text += QLatin1Char(',');
                else if (kind == 3)
                    text += QLatin1Char('"');
                else
                    text += QLatin1Char(' ');
            }
            return text;
        };
        // A file as a spreadsheet saves it: cells quoted where they must be, CR LF.
        const auto fileOf = [&](const char *type, const QStringList &columns, const Rows &rows) {
            const QString text = encodingTableLines(type, columns, rows).join("\r\n") + "\r\n";
            return encoding == "UTF-8"       ? text.toUtf8()
                   : encoding == "UTF-8 BOM" ? "\xEF\xBB\xBF" + text.toUtf8()
                                             : gb->fromUnicode(text);
        };
        // Reads an export with the program's own reader and returns the data alone: the five head
        // rows and the last row read are dropped, and each row is cut to the given columns. Nine
        // rows read give three, indexes 5 to 7. A file that cannot be read gives one row with the
        // reason, which the comparison then prints.
        const auto exportedRows = [&](const QString &path, int columns) {
            Rows read;
            QString why;
            if (!readCsvTable(path, read, &why))
                return Rows{{"<unread " + why + ">"}};
            Rows rows;
            for (int i = 5; i < read.size() - 1; ++i)
                rows << read.at(i).mid(0, columns);
            return rows;
        };

        // Symbols: names start with a Chinese character (no device reads so).
        Rows symbols;
        QSet<QString> names;
        const int symbolCount = random.bounded(1, 12);
        while (symbols.size() < symbolCount) {
            // A name has 2 to 6 characters. It is drawn again if it is already taken in any letter
            // case, so the loop runs until the wanted number of different names is reached.
            const QString name = QString(pool.at(random.bounded(pool.size()))) + draw(5, true);
            if (names.contains(name.toUpper()))
                continue;
            names << name.toUpper();
            // Addresses go up in steps of three from M10, so none repeats. About one note in four
            // is empty, which checks empty cells next to quoted ones.
            symbols << QStringList{name, QStringLiteral("M%1").arg(10 + 3 * symbols.size()),
                                   random.bounded(4) ? draw(12, false) : QString()};
        }
        const QString symbolFile = writeFile(
            "drawn-symbols.csv", fileOf(tablecsv::kSymbolType, tablecsv::symbolColumns(), symbols));
        fx().ui().clear();
        throughTree({"Symbol Table", "GlobalSymbol"}, "Import", symbolFile);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        QCOMPARE(symbolRows(), symbols);
        const QString symbolOut = filePath("drawn-symbols-out.csv");
        throughTree({"Symbol Table", "GlobalSymbol"}, "Export", symbolOut);
        // Only as many rows as were drawn are compared, so further rows in the export after them
        // do not matter here.
        QCOMPARE(exportedRows(symbolOut, 3).mid(0, symbols.size()), symbols);
        throughTree({"Symbol Table", "GlobalSymbol"}, "Import", symbolOut);
        QCOMPARE(symbolRows(), symbols);

        // The data block: registers of every type in both scales, values they take.
        Rows block;
        const int blockCount = random.bounded(1, 12);
        for (int i = 0; i < blockCount; ++i) {
            const int type = random.bounded(3);
            const bool hex = type < 2 && random.bounded(2);
            const quint32 v = random.generate();
            // Each value is made to fit its type: a word is 0 to 65535, or up to FFFF; a
            // hexadecimal double word has its top bit cleared and ends at 7FFFFFFF; a decimal one
            // is signed. A float is a signed number divided by 1024 to six digits, so 1536 gives
            // 1.5 and large ones appear with an exponent, such as 2.09715e+06.
            const QString value = type == 0   ? QString::number(v % 65536, hex ? 16 : 10).toUpper()
                                  : type == 1 ? (hex ? QString::number(v & 0x7FFFFFFF, 16).toUpper()
                                                     : QString::number(qint32(v)))
                                              : QString::number(double(qint32(v)) / 1024.0, 'g', 6);
            // Registers are four apart, D100, D104 and so on, so a 32-bit value, which spans two
            // 16-bit registers, never reaches into the next row's.
            block << QStringList{QStringLiteral("D%1").arg(100 + 4 * i),
                                 QStringList{"WORD", "DWORD", "FLOAT"}.at(type),
                                 hex ? "Hexadecimal" : "Decimal", value, draw(10, false)};
        }
        const QString blockFile =
            writeFile("drawn-block.csv",
                      fileOf(tablecsv::kDataBlockType, tablecsv::dataBlockColumns(), block));
        fx().ui().clear();
        throughTree({"Data Block"}, "Data Block Import", blockFile);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        QCOMPARE(blockRows(), block);
        const QString blockOut = filePath("drawn-block-out.csv");
        throughTree({"Data Block"}, "Data Block Export", blockOut);
        QCOMPARE(exportedRows(blockOut, 5), block);
        throughTree({"Data Block"}, "Data Block Import", blockOut);
        QCOMPARE(blockRows(), block);

        // A monitor table: words in every scale, bits in binary.
        Rows monitor;
        const int monitorCount = random.bounded(1, 12);
        // About one row in three is a bit. The row number times five is used for M and D alike, so
        // no register is listed twice.
        for (int i = 0; i < monitorCount; ++i) {
            if (random.bounded(3) == 0)
                monitor << QStringList{QStringLiteral("M%1").arg(i * 5), "BIT", "Binary", ""};
            else
                monitor << QStringList{
                    QStringLiteral("D%1").arg(i * 5), "WORD",
                    QStringList{"Decimal", "Hexadecimal", "ASCII"}.at(random.bounded(3)), ""};
        }
        // The file's base name becomes the table's name, and both the window lookup and the tree
        // path for the export use it.
        const QString name = QStringLiteral("Drawn%1").arg(seed);
        const QString monitorFile = writeFile(
            name + ".csv", fileOf(tablecsv::kMonitorType, tablecsv::monitorColumns(), monitor));
        fx().ui().clear();
        fx().choose({"Component Monitoring Table"}, "Multiple Import", {},
                    [&] { fx().ui().answerFiles({monitorFile}); });
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        auto *w = dynamic_cast<monitorTableWnd *>(fx().area().findWnd(WND_MONITOR, name));
        QVERIFY(w && w->view());
        const auto shownRows = [w] {
            Rows rows;
            for (int r = 0; r < w->view()->rowCount(); ++r) {
                const MONITOR_ROW_TEXTS t = w->view()->rowTexts(r);
                // The fourth cell is a fixed empty text, there only to give the rows the shape of
                // the drawn ones; the comparison covers register, type and scale.
                rows << QStringList{t.reg, t.type, t.scale, ""};
            }
            return rows;
        };
        QCOMPARE(shownRows(), monitor);
        const QString monitorOut = filePath(name + "-out.csv");
        throughTree({"Component Monitoring Table", name}, "Export", monitorOut);
        Rows exported = exportedRows(monitorOut, 3);
        // The export was cut to three columns, so an empty fourth cell is added to match the drawn
        // rows. What the export writes in its value column is thus left out of the comparison.
        for (QStringList &row : exported)
            row << QString();
        QCOMPARE(exported, monitor);
    }
};

TV_TEST_CLASS(TestCsvEncoding)
#include "tst_csvencoding.moc"
