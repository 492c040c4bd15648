/*
 * Checks how program lines become the listing for the controller: label numbers for subroutines
 * and function blocks, symbol replacement, library insertion and the cut at END. TestContext
 * supplies names, symbols, label range and library folder and collects the reported errors, while
 * writeLibrary() puts library files into a temporary folder. The flag passed to the link functions
 * selects between the classic form and the RZ50 form. Failing cases check the report as well as
 * the return value.
 */
#include "plclinking.h"
#include "scriptedinteraction.h"
#include "testregistry.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers from plain fields that a test fills in before linking. An unknown symbol yields an empty
// string, and the label range runs from first up to but not including end.
class TestContext : public LinkingContext
{
public:
    QStringList names;
    QMap<QString, QString> symbols;
    int first = 0;
    int end = 256;
    QString folder;
    QStringList errors;

    QStringList subroutineNames() const override { return names; }
    QString symbolToAddress(const QString &text) const override { return symbols.value(text); }
    void pLabelRange(int &f, int &e) const override
    {
        f = first;
        e = end;
    }
    QString libraryFolder() const override { return folder; }
    void reportError(const QString &line) override { errors << line; }
};

// Writes the magic, the stored name, a zero, the line count and then the lines. The defaults give
// a file that loads; a test passes another magic or stored name to get one that is refused.
void writeLibrary(const QString &folder, const QString &name, const QStringList &lines,
                  quint32 magic = 0xACA12385u, const QString &storedName = QString())
{
    QFile f(folder + QLatin1Char('/') + name + QStringLiteral(".plb"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    // A null storedName, the default, means that the name inside equals the file name.
    out << qint32(magic) << (storedName.isNull() ? name : storedName) << qint32(0)
        << qint32(lines.size());
    for (const QString &l : lines)
        out << l;
}

} // namespace

// Linking the programs of a project into the listing that goes to the controller.
class TestLinking : public QObject
{
    Q_OBJECT
private slots:
    void nextFreeLabel_data()
    {
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("label");
        QTest::newRow("first") << QStringList() << 0 << 128 << "P0";
        QTest::newRow("used skipped") << QStringList{"P0", "P1"} << 0 << 128 << "P2";
        // P63 is passed over even when it is free and first in the range.
        QTest::newRow("P63 never") << QStringList() << 63 << 128 << "P64";
        // The end is exclusive: 0 to 2 offers P0 and P1, both used, so the result is empty.
        QTest::newRow("exhausted") << QStringList{"P0", "P1"} << 0 << 2 << QString();
        // 63 to 64 holds P63 alone, and since that one is skipped nothing remains.
        QTest::newRow("only P63 left") << QStringList() << 63 << 64 << QString();
    }
    void nextFreeLabel()
    {
        QFETCH(QStringList, used);
        QFETCH(int, first);
        QFETCH(int, end);
        QFETCH(QString, label);
        QCOMPARE(nextFreePLabel(used, first, end), label);
    }

    void classic_data()
    {
        QTest::addColumn<QStringList>("combined");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("first");
        QTest::addColumn<QStringList>("expected");
        // The line holding the subroutine's bare name turns into the LBL line for the number its
        // CALL received.
        QTest::newRow("call and label")
            << QStringList{"LD X0", "CALL Motor", "FEND", "Motor", "LD X1", "SRET", "END"}
            << QStringList{"Motor"} << 0
            << QStringList{"LD X0", "CALL P0", "FEND", "LBL P0", "LD X1", "SRET", "END"};
        // A label that already follows the name line is reused: the CALL gets P5 and the name line
        // disappears, so eight lines become seven.
        QTest::newRow("own label kept")
            << QStringList{"LD X0", "CALL Motor", "FEND", "Motor", "LBL P5", "LD X1", "SRET", "END"}
            << QStringList{"Motor"} << 0
            << QStringList{"LD X0", "CALL P5", "FEND", "LBL P5", "LD X1", "SRET", "END"};
        // Names match regardless of case, and a second call reuses the number of the first instead
        // of taking P1.
        QTest::newRow("one label per subroutine")
            << QStringList{"CALL Motor", "CALL motor", "FEND", "Motor", "SRET", "END"}
            << QStringList{"Motor"} << 0
            << QStringList{"CALL P0", "CALL P0", "FEND", "LBL P0", "SRET", "END"};
        // P0 is taken by the program's own jump, so the subroutine must get P1; sharing P0 would
        // make the jump target ambiguous.
        QTest::newRow("jump labels kept")
            << QStringList{"CJ P0", "CALL Pump", "LBL P0", "FEND", "Pump", "SRET", "END"}
            << QStringList{"Pump"} << 0
            << QStringList{"CJ P0", "CALL P1", "LBL P0", "FEND", "LBL P1", "SRET", "END"};
        QTest::newRow("P63 skipped")
            << QStringList{"CALL A", "FEND", "A", "SRET", "END"} << QStringList{"A"} << 63
            << QStringList{"CALL P64", "FEND", "LBL P64", "SRET", "END"};
        QTest::newRow("after END cut") << QStringList{"LD X0", "END", "LD X1", "OUT Y1"}
                                       << QStringList() << 0 << QStringList{"LD X0", "END"};
        // The bracketed part is removed from the interrupt line, and INT_2 stays although it is
        // not among the subroutine names.
        QTest::newRow("interrupt label")
            << QStringList{"FEND", "INT_2(I002)", "LD X0", "IRET", "END"} << QStringList() << 0
            << QStringList{"FEND", "INT_2", "LD X0", "IRET", "END"};
        QTest::newRow("symbols replaced")
            << QStringList{"LD start", "OUT lamp", "END"} << QStringList() << 0
            << QStringList{"LD X0", "OUT Y0", "END"};
        // Both words are in the symbol table and two spaces separate them, so a replacement or a
        // collapse of spaces inside the quotes would show.
        QTest::newRow("quoted text kept")
            << QStringList{"$MOV \"start  lamp\" D0", "END"} << QStringList() << 0
            << QStringList{"$MOV \"start  lamp\" D0", "END"};
    }
    void classic()
    {
        QFETCH(QStringList, combined);
        QFETCH(QStringList, names);
        QFETCH(int, first);
        QFETCH(QStringList, expected);
        TestContext ctx;
        ctx.names = names;
        ctx.first = first;
        ctx.symbols = {{"start", "X0"}, {"lamp", "Y0"}};
        QStringList listing;
        QVERIFY(linkProgramListing(combined, false, ctx, listing));
        QCOMPARE(listing, expected);
        QVERIFY(ctx.errors.isEmpty());
    }

    // In the RZ50 form the original name follows each P or FB label behind //, and symbols stay as
    // written even though start is in the table. FB numbers follow the order of the calls, not of
    // the blocks: Timer is called first and gets FB0, although the block of Count comes first.
    // INT_100 becomes I100, and the line after END is dropped.
    void rz50()
    {
        TestContext ctx;
        ctx.names = QStringList{"Motor"};
        ctx.symbols = {{"start", "X0"}};
        const QStringList combined{"LD start",
                                   "CALL Motor",
                                   "FB_CALL Timer A B",
                                   "FB_CALL Count C",
                                   "FEND",
                                   "LBL_SBR Motor",
                                   "SRET",
                                   "LBL_FB Count",
                                   "LBL_FB Timer",
                                   "LBL_INT INT_100",
                                   "IRET",
                                   "END",
                                   "LD X9"};
        QStringList listing;
        QVERIFY(linkProgramListing(combined, true, ctx, listing));
        const QStringList expected{"LD start",
                                   "CALL P0//Motor",
                                   "FB_CALL FB0 A B //Timer",
                                   "FB_CALL FB1 C //Count",
                                   "FEND",
                                   "LBL P0//Motor",
                                   "SRET",
                                   "LBL FB1//Count",
                                   "LBL FB0//Timer",
                                   "LBL I100",
                                   "IRET",
                                   "END"};
        QCOMPARE(listing, expected);
    }

    void libraries()
    {
        QTemporaryDir dir;
        TestContext ctx;
        ctx.folder = dir.path();
        // Of the five lines, the comment, the empty line and the LIB_ line are left out on
        // insertion. No file exists for LIB_Inner, yet linking succeeds.
        writeLibrary(dir.path(), "LIB_Pump", {"// pump", "LD start", "", "LIB_Inner", "OUT Y1"});
        // the project's own lines get symbols replaced, the library's lines stay as they are
        ctx.symbols = {{"start", "X0"}};
        QStringList listing;
        QVERIFY(linkProgramListing({"LD start", "LIB LIB_Pump", "END"}, false, ctx, listing));
        QCOMPARE(listing, (QStringList{"LD X0", "LD start", "OUT Y1", "END"}));
        // Emptied so that the comparison below sees the lines of the second run alone.
        listing.clear();
        // Extra spaces around the library name must not prevent it from being found.
        QVERIFY(linkProgramListing({"LIB  LIB_Pump ", "END"}, true, ctx, listing));
        QCOMPARE(listing, (QStringList{"LD start", "OUT Y1", "END"}));
    }

    void libraryRefused_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("missing") << "LIB LIB_None";
        QTest::newRow("foreign magic") << "LIB LIB_Magic";
        QTest::newRow("other name inside") << "LIB LIB_Other";
        QTest::newRow("truncated") << "LIB LIB_Short";
        QTest::newRow("count too large") << "LIB LIB_Huge";
        QTest::newRow("leaves folder") << "LIB ../LIB_Out";
        QTest::newRow("not a library name") << "LIB Pump";
    }
    void libraryRefused()
    {
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/ProgLib");
        QVERIFY(QDir().mkpath(folder));
        writeLibrary(folder, "LIB_Magic", {"LD X0"}, 0x12345678u);
        writeLibrary(folder, "LIB_Other", {"LD X0"}, 0xACA12385u, "LIB_Else");
        // A valid library just above the folder: the row with ../ must be refused for leaving the
        // folder, not because the file is absent.
        writeLibrary(dir.path(), "LIB_Out", {"LD X0"});
        // Well formed too, so the missing LIB_ prefix is the one reason for refusal.
        writeLibrary(folder, "Pump", {"LD X0"});
        {
            QFile f(folder + "/LIB_Short.plb");
            QVERIFY(f.open(QIODevice::WriteOnly));
            QDataStream out(&f);
            // Announces three lines but holds one, so reading runs into the end of the file.
            out << qint32(0xACA12385u) << QStringLiteral("LIB_Short") << qint32(0) << qint32(3)
                << QStringLiteral("LD X0");
        }
        {
            QFile f(folder + "/LIB_Huge.plb");
            QVERIFY(f.open(QIODevice::WriteOnly));
            QDataStream out(&f);
            // The largest qint32 as a count with no line behind it; the count has to be refused,
            // not taken as the number of lines to deliver.
            out << qint32(0xACA12385u) << QStringLiteral("LIB_Huge") << qint32(0)
                << qint32(0x7FFFFFFF);
        }
        TestContext ctx;
        ctx.folder = folder;
        QStringList listing;
        QVERIFY(!linkProgramListing({"LD X0", line, "END"}, false, ctx, listing));
        QCOMPARE(ctx.errors,
                 QStringList{QStringLiteral("LIB file ## %1 ## load failed .").arg(line)});
        // The loader is also called directly, because a failed load must hand back no lines. In
        // the truncated file one line is readable, and it must not be left in the result.
        QStringList lines;
        QVERIFY(!loadLibraryListing(line, folder, lines));
        QVERIFY(lines.isEmpty());
    }

    // Running out of P labels stops the linking instead of sending "CALL " with no label.
    void exhaustedRangeRefused()
    {
        tvtest::ScriptedInteraction ui;
        // The shortage is reported through a message box, so its answer has to be queued before
        // linking starts.
        ui.answerButton(QMessageBox::Ok);
        TestContext ctx;
        ctx.names = QStringList{"Motor"};
        // The range 0 to 1 offers P0 alone, and CJ P0 already uses it, which leaves nothing for
        // Motor.
        ctx.end = 1;
        QStringList listing;
        QVERIFY(!linkProgramListing({"CJ P0", "CALL Motor", "FEND", "Motor", "SRET", "END"}, false,
                                    ctx, listing));
        QCOMPARE(ui.messageTexts(),
                 QStringList{QStringLiteral("There is no P value available, P value crossed!")});
        QVERIFY(!listing.contains(QStringLiteral("CALL ")));
    }

    void sfcListing()
    {
        TestContext ctx;
        ctx.symbols = {{"start", "X0"}};
        QStringList listing;
        // Copying stops at the first END, which is itself kept, so the second LD start does not
        // appear.
        collectSfcProgramListing({"LD start", "STL S0", "END", "LD start"}, ctx, listing);
        QCOMPARE(listing, (QStringList{"LD X0", "STL S0", "END"}));
    }

    // An SFC project's function blocks follow its chart behind FEND, linked as an RZ50
    // ladder project's: the step's call and the block's marker share the FB label; the
    // chart's symbols are replaced, the block's lines kept as the block compiled them.
    // Outside the RZ50 series the blocks cannot go, and nothing is linked.
    void sfcListingWithFunctionBlocks()
    {
        TestContext ctx;
        ctx.symbols = {{"start", "X0"}};
        const QStringList chart{"STL S0", "LD start", "FB_CALL Pump", "RET", "END"};
        const QStringList blocks{"LBL_FB Pump", "LD start", "OUT Y3", "FB_RET",
                                 "LBL_FB Idle", "LD X4",    "OUT Y4", "FB_RET"};
        // The existing entry shows that linking appends to the listing and does not replace it.
        QStringList listing{"kept"};
        QVERIFY(linkSfcProgramListing(chart, blocks, true, ctx, listing));
        // The chart's END moves behind the blocks, and FEND takes its old place. Pump gets FB0
        // from its call; Idle is not called at all but still receives the next number, FB1, at its
        // marker.
        QCOMPARE(listing, (QStringList{"kept", "STL S0", "LD X0", "FB_CALL FB0 //Pump", "RET",
                                       "FEND", "LBL FB0//Pump", "LD start", "OUT Y3", "FB_RET",
                                       "LBL FB1//Idle", "LD X4", "OUT Y4", "FB_RET", "END"}));
        QVERIFY(ctx.errors.isEmpty());

        QStringList chartOnly;
        // With no blocks the chart is linked as before: no FEND is added and the FB_CALL line
        // keeps the plain name.
        QVERIFY(linkSfcProgramListing(chart, {}, true, ctx, chartOnly));
        QCOMPARE(chartOnly, (QStringList{"STL S0", "LD X0", "FB_CALL Pump", "RET", "END"}));

        QStringList refused{"kept"};
        // A refusal leaves the listing as it was and reports one error that names both blocks, not
        // one error per block.
        QVERIFY(!linkSfcProgramListing(chart, blocks, false, ctx, refused));
        QCOMPARE(refused, QStringList{"kept"});
        QCOMPARE(ctx.errors.size(), 1);
        QVERIFY2(ctx.errors.first().contains("Pump, Idle"), qPrintable(ctx.errors.first()));
    }
};

TV_TEST_CLASS(TestLinking)
#include "tst_linking.moc"
