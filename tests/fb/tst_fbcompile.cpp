// Compiling function-block bodies: the canonical and display forms of a line, a body as
// one instruction list and back (separators, declarations, local addresses, FEND), the
// network check and sizes, and the lines and size a window hands to the project compile.
#include "../shell/shellfixture.h"
#include "../shell/treefixture.h"
#include "fbfixtures.h"

#include "actiongroups.h"
#include "communication.h"
#include "controller.h"
#include "linksettings.h"
#include "linktest.h"
#include "menuplcwritedialog.h"
#include "readprojectdlg.h"
#include "scriptedinteraction.h"
#include "translationscope.h"
#include "tcpemulator.h"
#include "actiondebug.h"
#include "actionfile.h"
#include "actionplc.h"
#include "crossrefview.h"
#include "crosswnd.h"
#include "networkconversion.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "scriptedwaitprogress.h"
#include "waitprogress.h"
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include "projecttreeview.h"
#include "codearea.h"
#include "codeareamodel.h"
#include "constantpool.h"
#include "fbbody.h"
#include "fbcheck.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbparamatertable.h"
#include "fbprogramwnd.h"
#include "fbtextmode.h"
#include "mdiwindowbase.h"
#include "newfilenamedlg.h"
#include "programexchange.h"
#include "project.h"
#include "globalstate.h"
#include "machinecode.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "plc.h"
#include "plclinking.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "temphome.h"
#include "testtiming.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextBlock>
#include <QTableWidgetItem>
#include <QTest>
#include <QUndoStack>

#include <random>

namespace {

insModule &ins()
{
    return *insModule::instance();
}

void put(fbbody::Network &n, int row, int column, const char *mnemonic, const QStringList &operands)
{
    while (n.grid->rowCount() <= row)
        n.grid->appendRow();
    n.grid->cellAt(row, column)
        ->setElement(
            ins().createElement(ins().definitionByName(QString::fromLatin1(mnemonic)), operands));
}

// A rung LD X0 - OUT Y0 in row 0 of network n.
void rung(fbbody::Network &n, const char *input, const char *output)
{
    put(n, 0, 0, "LD", {QString::fromLatin1(input)});
    put(n, 0, 1, "OUT", {QString::fromLatin1(output)});
}

// Three ladder networks: a rung, a titled rung with a note, an empty network.
fbbody::Body threeNetworks()
{
    fbbody::Body b;
    b.resetToDefault(3);
    rung(*b.networks[0], "X0", "Y0");
    rung(*b.networks[1], "X1", "Y1");
    b.networks[1]->title = QStringLiteral("Start");
    b.networks[1]->note = QStringLiteral("pump on");
    return b;
}

// A variable table with motor (BOOL, header L0) and speed (WORD, header L1).
void fillTable(fbParamaterTable &t)
{
    t.loadRows(
        {"motor", "IN", "BOOL", "", "Not Keep", "", "speed", "IN", "WORD", "", "Not Keep", ""});
    t.setVerticalHeaderItem(0, new QTableWidgetItem(QStringLiteral("L0")));
    t.setVerticalHeaderItem(1, new QTableWidgetItem(QStringLiteral("L1")));
}

QStringList listOf(fbContentFrame &f)
{
    QStringList lines;
    f.toInstructionList(lines);
    return lines;
}

} // namespace

class TestFbLists : public QObject
{
    Q_OBJECT
    std::unique_ptr<tvtest::FakeGlobalState> m_state;

private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
    }
    void cleanupTestCase() { tvtest::unloadModel(); }
    void init()
    {
        m_state = std::make_unique<tvtest::FakeGlobalState>();
        m_state->symbols.insert(QStringLiteral("Start"), QStringLiteral("X0"));
        m_state->subroutines << QStringLiteral("SBR_1");
    }
    void cleanup() { m_state.reset(); }

    // The canonical form a line is stored and compiled in, and the display form the
    // instruction-list view shows; an invalid line stays as it was.
    void lineForms_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<QString>("display");
        QTest::newRow("lower case, symbol shown") << "ld x0" << true << "LD X0"
                                                  << "LD\tStart:X0";
        QTest::newRow("symbol typed") << "LD Start" << true << "LD X0"
                                      << "LD\tStart:X0";
        QTest::newRow("box") << "mov  k5   d10" << true << "MOV K5 D10"
                             << "MOV\tK5\tD10";
        QTest::newRow("trailing comment kept") << "LD X1 //pump" << true << "LD X1//pump"
                                               << "LD\tX1\t//pump";
        QTest::newRow("keyword drops its comment") << "anb //join" << true << "ANB"
                                                   << "ANB";
        QTest::newRow("keywords") << "mpp" << true << "MPP"
                                  << "MPP";
        QTest::newRow("transition") << "tran" << false << "tran"
                                    << "tran";
        QTest::newRow("empty") << "   " << true << ""
                               << "   ";
        QTest::newRow("comment line") << "// only words" << true << "// only words"
                                      << "// only words";
        QTest::newRow("comment after spaces") << "  // words" << false << "  // words"
                                              << "  // words";
        QTest::newRow("unknown mnemonic") << "FOO X0" << false << "FOO X0"
                                          << "FOO X0";
        QTest::newRow("bad operand") << "LD D0" << false << "LD D0"
                                     << "LD D0";
        QTest::newRow("subroutine call") << "call SBR_1" << true << "CALL SBR_1"
                                         << "CALL\tSBR_1";
    }
    void lineForms()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        QFETCH(QString, canonical);
        QFETCH(QString, display);
        QString c = line;
        QCOMPARE(fbtext::checkInstructionLine(c, nullptr), valid);
        QCOMPARE(c, canonical);
        QString d = line;
        QCOMPARE(fbtext::formatInstructionLine(d, nullptr), valid);
        QCOMPARE(d, display);
    }

    // A declared variable keeps its typed case, is not replaced by an address, and must
    // fit the operand's type; compiling gives its local address.
    void declaredVariables()
    {
        fbParamaterTable table;
        fillTable(table);
        QString line = QStringLiteral("ld Motor");
        QVERIFY(fbtext::checkInstructionLine(line, &table));
        QCOMPARE(line, QStringLiteral("LD Motor"));
        line = QStringLiteral("LD speed");
        QVERIFY(!fbtext::checkInstructionLine(line, &table));
        QCOMPARE(fbtext::resolveOperands(QStringLiteral("LD motor"), &table),
                 QStringLiteral("LD L0"));
        QCOMPARE(fbtext::resolveOperands(QStringLiteral("LD X0"), &table), QStringLiteral("LD X0"));
    }

    // The body's instruction list: a separator before each network, the title and note
    // in a network's separator, every network's lines.
    void bodyToList()
    {
        fbContentFrame f(0, false, nullptr);
        f.setBody(threeNetworks());
        const QStringList expected{"NET_DIV", "LD X0",  "OUT Y0", "NET_DIV //Start\npump on",
                                   "LD X1",   "OUT Y1", "NET_DIV"};
        QCOMPARE(listOf(f), expected);
        QVERIFY(!f.undoStack()->canUndo());
    }

    // A network with a title and no note, written to the program export file and read
    // back from it, keeps its title and no note: the separator of the file holds no line
    // feed then.
    void titledNetworkThroughTheExportFile()
    {
        fbContentFrame f(0, false, nullptr);
        fbbody::Body body = threeNetworks();
        body.networks[1]->note.clear();
        body.networks[2]->title = QStringLiteral("Stop");
        f.setBody(std::move(body));
        QStringList block{QStringLiteral("SignalProgram")};
        appendProgramBlock(block, QStringLiteral("SBR_1"), QString(), 0, listOf(f));
        const QStringList file = block.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
        QList<ProgramExchangeBlock> read;
        bool all = false;
        QCOMPARE(parseProgramExchange(file, {}, {}, read, all), ProgramExchangeRead::Ok);
        QCOMPARE(read.size(), 1);

        fbContentFrame g(0, false, nullptr);
        g.loadInstructionList(read.first().body);
        for (int i : {1, 2}) {
            const fbbody::Network &n = *g.body().networks.at(size_t(i));
            QCOMPARE(n.title, i == 1 ? QStringLiteral("Start") : QStringLiteral("Stop"));
            QCOMPARE(n.note, QString());
        }
        QCOMPARE(listOf(g).mid(0, 7), listOf(f).mid(0, 7));
    }

    // A function block's list starts with its declarations and names variables by their
    // local addresses; loading such a list names them again.
    void declarationsAndLocalAddresses()
    {
        fbContentFrame f(1, false, nullptr);
        fbParamaterTable table;
        fillTable(table);
        fbbody::Body b;
        b.codeMode = 1;
        b.resetToDefault(10);
        b.networks[0]->text = QStringLiteral("LD\tmotor\nOUT\tY0");
        f.setBody(std::move(b));
        f.setParamTable(&table);
        fillTable(table);
        QStringList lines;
        QVERIFY(f.toInstructionList(lines));
        QCOMPARE(lines.mid(0, 2),
                 QStringList({"CREATE_VAR L0 0 1 //motor", "CREATE_VAR L1 2 1 //speed"}));
        QCOMPARE(lines.mid(2, 4), QStringList({"NET_DIV", "LD L0", "OUT Y0", "NET_DIV"}));

        fbContentFrame g(0, false, nullptr);
        fbParamaterTable other;
        g.setParamTable(&other);
        g.loadInstructionList(lines);
        QCOMPARE(other.item(0, fbParamaterTable::NameColumn)->text(), QStringLiteral("motor"));
        other.setVerticalHeaderItem(0, new QTableWidgetItem(QStringLiteral("L0")));
        g.loadInstructionList(QStringList{"NET_DIV", "LD L0", "AND X0", "OUT Y0"});
        QStringList back;
        QVERIFY(g.toInstructionList(back));
        QCOMPARE(back.mid(back.indexOf(QStringLiteral("NET_DIV")), 4),
                 QStringList({"NET_DIV", "LD L0", "AND X0", "OUT Y0"}));
        QCOMPARE(g.item(0)->codeArea()->cellAt(0, 0)->element()->operands(), QStringList{"motor"});
    }

    // Networks a loaded list gives: at least the default count, one per separator, the
    // leading lines in network 1, FEND in any case dropped.
    void loadList_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("networks");
        QTest::addColumn<int>("filled");
        QStringList twelve;
        for (int i = 0; i < 12; ++i)
            twelve << "NET_DIV" << QStringLiteral("LD X%1").arg(i) << "OUT Y0";
        QTest::newRow("12 separators") << twelve << 12 << 12;
        QTest::newRow("3 separators")
            << QStringList{"NET_DIV", "LD X0", "OUT Y0", "NET_DIV", "NET_DIV", "LD X1", "OUT Y1"}
            << 10 << 2;
        QTest::newRow("no separator")
            << QStringList{"LD X0", "OUT Y0", "LD X1", "OUT Y1"} << 10 << 1;
        QTest::newRow("FEND dropped")
            << QStringList{"NET_DIV", "LD X0", "OUT Y0", "FEND", "fend", "Fend"} << 10 << 1;
        QStringList leading{"LD X0", "OUT Y0"};
        for (int i = 0; i < 10; ++i)
            leading << "NET_DIV" << QStringLiteral("LD X%1").arg(i + 1) << "OUT Y1";
        QTest::newRow("leading lines and ten separators: one more network") << leading << 11 << 11;
    }
    void loadList()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, networks);
        QFETCH(int, filled);
        fbContentFrame f(0, false, nullptr);
        f.loadInstructionList(lines);
        QCOMPARE(f.networkCount(), networks);
        int withLines = 0;
        QStringList all = listOf(f);
        QString error;
        for (int i = 0; i < f.networkCount(); ++i)
            if (fbtext::checkNetwork(*f.body().networks[size_t(i)]->grid, error) == 2)
                ++withLines;
        QCOMPARE(withLines, filled);
        QVERIFY(!all.contains(QStringLiteral("FEND"), Qt::CaseInsensitive));
        QCOMPARE(f.currentNetwork(), 0);
    }

    // A body's list loaded into another window gives the same list again, in ladder and
    // in instruction-list mode, titles and notes included.
    void roundTrip_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("ladder") << 0;
        QTest::newRow("instruction list") << 1;
    }
    void roundTrip()
    {
        QFETCH(int, mode);
        fbContentFrame f(0, false, nullptr);
        f.setBody(threeNetworks());
        QVERIFY(f.setCodeMode(mode));
        const QStringList first = listOf(f);
        fbContentFrame g(mode, false, nullptr);
        g.loadInstructionList(first);
        QCOMPARE(g.currentCodeMode(), mode);
        QCOMPARE(listOf(g).mid(0, first.size()), first);
        QCOMPARE(g.item(1)->titleText(), QStringLiteral("Start"));
        QCOMPARE(g.item(1)->noteText(), QStringLiteral("pump on"));
    }

    // A program file imported as an instruction list, whatever the window's mode: each line that
    // passes its check shown as a typed line is when the cursor leaves it (a symbol beside its
    // address); comments and refused lines as written. An upload only spaces its lines.
    void importedLinesShown_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("symbol typed") << "LD Start"
                                      << "LD\tStart:X0";
        QTest::newRow("address of a symbol") << "ld x0"
                                             << "LD\tStart:X0";
        QTest::newRow("already shown") << "LD Start:X0"
                                       << "LD\tStart:X0";
        QTest::newRow("colon in a trailing comment") << "OUT Y0 // at 10:30"
                                                     << "OUT\tY0\t//\tat\t10:30";
        QTest::newRow("comment line") << "// note: pump"
                                      << "//\tnote:\tpump";
        QTest::newRow("refused") << "FOO Start"
                                 << "FOO\tStart";
    }
    void importedLinesShown()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        const QStringList lines{"NET_DIV", "LD X1", line};
        fbContentFrame f(0, false, nullptr);
        QVERIFY(f.importInstructionList(lines, 1));
        QCOMPARE(f.currentCodeMode(), 1);
        QCOMPARE(f.body().networks[0]->text, QStringLiteral("LD\tX1\n") + shown);
        fbContentFrame g(1, false, nullptr);
        g.loadInstructionList(lines);
        QCOMPARE(g.body().networks[0]->text,
                 QStringLiteral("LD\tX1\n") + QString(line).replace(' ', '\t'));
    }

    // Switching to instruction list and back keeps the program, resets the cursor and
    // leaves the undo stack empty; a network that does not convert keeps every network
    // in its old presentation.
    void switchModes()
    {
        fbContentFrame f(0, false, nullptr);
        f.setBody(threeNetworks());
        const QStringList ladder = listOf(f);
        QVERIFY(f.setCodeMode(1));
        QCOMPARE(f.currentCodeMode(), 1);
        QCOMPARE(f.body().networks[0]->text, QStringLiteral("LD\tStart:X0\nOUT\tY0"));
        QCOMPARE(listOf(f), ladder);
        fbbody::Network &second = *const_cast<fbbody::Network *>(f.body().networks[1].get());
        second.text = QStringLiteral("LD X1\nBOGUS Y1");
        QStringList errors;
        QVERIFY(!f.setCodeMode(0, &errors));
        QCOMPARE(f.currentCodeMode(), 1);
        QCOMPARE(errors, QStringList{"Network2, Invalid ins: Line [2] BOGUS Y1"});
        QCOMPARE(f.body().networks[0]->text, QStringLiteral("LD\tStart:X0\nOUT\tY0"));
        second.text = QStringLiteral("LD X1\nOUT Y1");
        QVERIFY(f.setCodeMode(0));
        QCOMPARE(listOf(f), ladder);
        QCOMPARE(f.currentRow(), 0);
        QCOMPARE(f.currentColumn(), 0);
        QVERIFY(!f.undoStack()->canUndo());
    }

    // The network check's results and messages.
    void checkNetwork_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");
        QTest::newRow("only lines") << "lines" << 1 << "";
        QTest::newRow("a contact") << "contact" << 2 << "";
        QTest::newRow("placeholder operand")
            << "placeholder" << 0
            << "Row [0] column [1] error: MOV instruction soft element error.";
        QTest::newRow("missing subroutine")
            << "call" << 0 << "Row [0] column [1] error: CALL instruction soft element error.";
    }
    void checkNetwork()
    {
        QFETCH(QString, what);
        QFETCH(int, result);
        QFETCH(QString, error);
        fbbody::Network n;
        if (what == QLatin1String("lines")) {
            n.grid->cellAt(0, 0)->setElement(ins().createElementByType(0, {}));
        } else if (what == QLatin1String("contact")) {
            put(n, 0, 0, "LD", {"X0"});
        } else if (what == QLatin1String("placeholder")) {
            put(n, 0, 0, "LD", {"X0"});
            put(n, 0, 1, "MOV", {"????", "D0"});
        } else {
            put(n, 0, 0, "LD", {"X0"});
            put(n, 0, 1, "CALL", {"SBR_9"});
        }
        QString text;
        QCOMPARE(fbtext::checkNetwork(*n.grid, text), result);
        QCOMPARE(text, error);
    }

    // Program memory of a network: elements and lines by kind; the example of one
    // contact at 0 and an output of two operands at 2 is 14 bytes.
    void sizes()
    {
        fbbody::Network n;
        put(n, 0, 0, "LD", {"X0"});
        put(n, 0, 1, "OUT", {"T0", "K10"});
        n.grid->cellAt(0, 1)->element()->stepAddress = 2;
        const int ld = ins().definitionByName("LD")->stepCount() * 2;
        const int out = ins().definitionByName("OUT")->stepCount() * 2 + 8;
        QCOMPARE(fbtext::byteSize(n, 0), std::max(ld + out, 2 + out));
        if (ld == 2 && out == 12)
            QCOMPARE(fbtext::byteSize(n, 0), 14);
        n.text = QStringLiteral("LD X0\n\n//note\nOUT T0 K10 //t\nNOTHING X\n");
        QCOMPARE(fbtext::byteSize(n, 1), ld + out);
        QCOMPARE(fbtext::lineByteSize(QStringLiteral("OUT Y0")), out - 8);
    }

    // The window's lines: label line and end instruction per kind, sizes per line kind.
    void programLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("body");
        QTest::addColumn<bool>("last");
        QTest::addColumn<QStringList>("stl");
        QTest::addColumn<int>("extraSteps");
        const QStringList rung{"LD X0", "OUT Y0"};
        QTest::newRow("subroutine gets its label and SRET")
            << 10001 << "SBR_1" << rung << false
            << QStringList{"LBL_SBR SBR_1", "LD X0", "OUT Y0", "SRET"} << 2;
        QTest::newRow("subroutine with its own SRET")
            << 10001 << "SBR_1" << (rung + QStringList{"SRET"}) << false
            << QStringList{"LBL_SBR SBR_1", "LD X0", "OUT Y0", "SRET"} << -1;
        QTest::newRow("main program, last")
            << 10000 << "MAIN" << rung << true << QStringList{"LD X0", "OUT Y0", "FEND"} << 2;
        QTest::newRow("main program, not last") << 10000 << "MAIN" << rung << false << rung << 0;
        QTest::newRow("interrupt") << 10002 << "INT_1" << rung << false
                                   << QStringList{"LBL_INT INT_1", "LD X0", "OUT Y0", "IRET"} << 2;
        QTest::newRow("function block")
            << 10003 << "FB_1" << rung << false
            << QStringList{"LBL_FB FB_1", "LD X0", "OUT Y0", "FB_RET"} << 2;
        QTest::newRow("extension, last")
            << 10004 << "Extension_1" << rung << true
            << QStringList{"Extension_1", "LD X0", "OUT Y0", "FEND"} << 2;
        QTest::newRow("extension, not last") << 10004 << "Extension_1" << rung << false
                                             << QStringList{"Extension_1", "LD X0", "OUT Y0"} << 0;
        QTest::newRow("END neither kept nor counted")
            << 10000 << "MAIN" << (rung + QStringList{"END"}) << false << rung << 0;
        QTest::newRow("OUT with three tokens adds 4 steps")
            << 10000 << "MAIN" << QStringList{"LD X0", "OUT T0 K10"} << false
            << QStringList{"LD X0", "OUT T0 K10"} << 4;
        QTest::newRow("FB_CALL with 5 tokens adds 12 steps")
            << 10000 << "MAIN" << QStringList{"LD X0", "FB_CALL FB_1 X1 Y1 D0"} << false
            << QStringList{"LD X0", "FB_CALL FB_1 X1 Y1 D0"} << 12;
        QTest::newRow("FB_CALL with 2 tokens")
            << 10000 << "MAIN" << QStringList{"LD X0", "FB_CALL FB_1"} << false
            << QStringList{"LD X0", "FB_CALL FB_1"} << 0;
        QTest::newRow("no instruction counts 0")
            << 10000 << "MAIN" << QStringList{"LD X0", "WHATEVER 1 2"} << false
            << QStringList{"LD X0", "WHATEVER 1 2"} << -2;
    }
    void programLines()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, body);
        QFETCH(bool, last);
        QFETCH(QStringList, stl);
        QFETCH(int, extraSteps);
        QStringList out;
        const int bytes = fbcheck::buildStl(kind, title, body, last, out);
        QCOMPARE(out, stl);
        int steps = ins().definitionByName("LD")->stepCount();
        const QString second = body.value(1).section(QLatin1Char(' '), 0, 0);
        if (extraSteps == -1) { // the explicit SRET counts its own steps
            steps += ins().definitionByName("OUT")->stepCount() +
                     ins().definitionByName("SRET")->stepCount();
            extraSteps = 0;
        } else if (extraSteps == -2) {
            extraSteps = 0;
        } else {
            steps += ins().definitionByName(second)->stepCount();
        }
        QCOMPARE(bytes, (steps + extraSteps) * 2);
    }

    // The uses an instruction-list network hands the cross reference: the line as row
    // (shown from 1, as the status bar shows it) and column 0; a symbol shown or typed counts as
    // its address; a comment, trailing or on a line of its own, holds no operand; a line of two or
    // more words that names no instruction stops the network's report.
    void textReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QStringList>("uses"); // operand@line

        QTest::newRow("lines") << "LD\tStart:X0\n\nOUT\tY0" << true << QStringList{"X0@1", "Y0@3"};
        QTest::newRow("symbol typed") << "LD Start" << true << QStringList{"X0@1"};
        QTest::newRow("one-word lines skipped")
            << "LD X1\nANB\nOUT Y1" << true << QStringList{"X1@1", "Y1@3"};
        QTest::newRow("trailing comment") << "LD X2 //pump on" << true << QStringList{"X2@1"};
        QTest::newRow("list operand")
            << "MOV K5   D0 , D1" << true << QStringList{"K5@1", "D0, D1@1"};
        QTest::newRow("comment of two words")
            << "LD X0\n// pump on\nOUT Y0" << true << QStringList{"X0@1", "Y0@3"};
        QTest::newRow("indented comment")
            << "LD X0\n  //pump on now\nOUT Y0" << true << QStringList{"X0@1", "Y0@3"};
        QTest::newRow("unknown mnemonic") << "LD X0\nFOO X0" << false << QStringList();
    }
    void textReferences()
    {
        QFETCH(QString, text);
        QFETCH(bool, reported);
        QFETCH(QStringList, uses);
        QList<CrossRefEntry> got;
        QCOMPARE(fbtext::textReferences(text, got), reported);
        QStringList shown;
        for (const CrossRefEntry &e : qAsConst(got)) {
            QCOMPARE(e.column, 0);
            QVERIFY(e.shownFromOne);
            shown << QStringLiteral("%1@%2").arg(e.operand).arg(e.row + 1);
        }
        QCOMPARE(shown, uses);
    }

    // How many devices an operand takes, at the edges of the instruction groups.
    void usageCodes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("operand");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("usage");
        QTest::newRow("300, last") << 300 << 2 << 3 << 3;
        QTest::newRow("300, not last") << 300 << 1 << 3 << 1;
        QTest::newRow("603, last") << 603 << 1 << 2 << 3;
        QTest::newRow("412, last") << 412 << 1 << 2 << 2;
        QTest::newRow("1000, fourth") << 1000 << 3 << 5 << 3;
        QTest::newRow("1001, third") << 1001 << 2 << 5 << 1;
        QTest::newRow("1008, first") << 1008 << 0 << 3 << 3;
        QTest::newRow("1008, second") << 1008 << 1 << 3 << 1;
        QTest::newRow("1015, second") << 1015 << 1 << 3 << 3;
        QTest::newRow("1016") << 1016 << 0 << 2 << 7;
        QTest::newRow("1021, second") << 1021 << 1 << 3 << 2;
        QTest::newRow("other") << 20 << 0 << 1 << 1;
    }
    void usageCodes()
    {
        QFETCH(int, type);
        QFETCH(int, operand);
        QFETCH(int, count);
        QFETCH(int, usage);
        QCOMPARE(fbtext::usageCode(type, operand, count), usage);
    }

    // Library calls: only a line that begins with LIB and whose last word begins with
    // LIB_ names a library.
    void libraryLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("library");
        QTest::newRow("call") << "LIB LIB_Mixer"
                              << "LIB_Mixer";
        QTest::newRow("spaces") << "LIB   X0  LIB_Mixer "
                                << "LIB_Mixer";
        QTest::newRow("no LIB_ name") << "LIB Mixer"
                                      << "";
        QTest::newRow("comment") << "//LIB LIB_Mixer"
                                 << "";
    }
    void libraryLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, library);
        QCOMPARE(fbcheck::libraryOf(line), library);
    }
};

TV_TEST_CLASS(TestFbLists)

namespace {

// The project's links as the PLC menu makes them.
class TestLinking : public LinkingContext
{
public:
    QStringList subroutineNames() const override
    {
        QStringList names;
        getSubroutineNames(names);
        return names;
    }
    QString symbolToAddress(const QString &text) const override { return ::symbolToAddress(text); }
    void pLabelRange(int &first, int &end) const override
    {
        first = 0;
        end = 4096;
    }
    QString libraryFolder() const override { return programLibraryPath(); }
    void reportError(const QString &line) override { errors << line; }
    QStringList errors;
};

fbtest::File textBody(const QString &title, const QStringList &networks, bool table = false)
{
    fbtest::File f;
    f.title = title;
    f.mode = 1;
    for (int i = 0; i < networks.size(); ++i) {
        fbtest::Net n;
        n.number = i + 1;
        n.text = networks.at(i);
        n.height = 60;
        f.networks << n;
    }
    if (table) {
        f.table = true;
        f.cells = QStringList{"motor", "IN",  "BOOL", "", "Not Keep", "",
                              "lamp",  "OUT", "BOOL", "", "Not Keep", ""};
    }
    return f;
}

} // namespace

// The windows of an RZ50 project in the project compile, from the running program.
class TestFbCompileWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    fbProgramWnd *fbWindow(const QString &name)
    {
        return qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, name));
    }
    // MAIN calls the subroutine SBR_1 and the function block FB_1 with its two
    // variables; all three are kept as instruction lists.
    bool openFixture(const QString &mainText,
                     const QStringList &subroutine = {QStringLiteral("LD\tX3\nOUT\tY3")})
    {
        const QStringList programs{"MAIN", "SBR_1", "FB_1####FunctionBlock###"};
        if (!shelltest::makeProject(m_path, QString(), QStringLiteral("0"), programs,
                                    QStringLiteral("RZ50/60TD")))
            return false;
        const auto add = [this](const fbtest::File &f) {
            return fbtest::addMember(m_path, f.title + QStringLiteral(".pgm"),
                                     fbtest::scrambled(fbtest::plainStream(f)));
        };
        return add(textBody("MAIN", {mainText, "LD\tX1\nMOV\tK5\tD10"})) &&
               add(textBody("SBR_1", subroutine)) &&
               add(textBody("FB_1", {"LD\tmotor\nOUT\tlamp"}, true)) &&
               m_shell->openThroughFileMenu(m_path);
    }
    QStringList outputLines() { return window().outputDock()->messages(); }
    // Compile All from the PLC menu; the linked listing and its machine code.
    bool compile(QStringList &listing, QStringList &words)
    {
        if (!tvtest::triggerAsUserOrWarn(window().actionPlc()->compileAllAction))
            return false;
        if (!outputLines().contains(QStringLiteral("Compile succeed .")))
            return false;
        QStringList combined;
        int size = 0;
        window().middleWin()->getAllProgramStl(combined, size);
        TestLinking linking;
        listing.clear();
        if (!linkProgramListing(combined, true, linking, listing))
            return false;
        specificPLC *plc = specificPLC::instance();
        if (ConstantPool *pool = plc->constantPool())
            pool->reset();
        words.clear();
        for (const QString &line : qAsConst(listing)) {
            int steps = 0;
            QStringList notes;
            QString error;
            if (!plc->machineCodeGenerator()->generateLineRZ50(line, words, steps, notes, &error)) {
                words << QStringLiteral("<%1>").arg(error);
                return false;
            }
        }
        return true;
    }
    // View > Ladder or View > Instruction List for the program's window.
    void showAs(const QString &name, bool list)
    {
        window().middleWin()->showWindow(WND_FUNCTION_BLOCK, name, 0);
        QAction *a = list ? window().actionView()->instructionListAction()
                          : window().actionView()->ladderAction();
        TV_TRIGGER(a);
    }

    MiddleWin &area() { return *window().middleWin(); }
    // SBR_1 of two networks, the second ending in its SRET, shown as instruction lists.
    fbContentFrame *subroutineAsList()
    {
        if (!openFixture(QStringLiteral("LD\tX0"), {QStringLiteral("LD\tX3\nOUT\tY3"),
                                                    QStringLiteral("LD\tX5\nOUT\tY5\nSRET")}))
            return nullptr;
        showAs(QStringLiteral("SBR_1"), true);
        fbProgramWnd *sbr = fbWindow(QStringLiteral("SBR_1"));
        if (!sbr || area().currentSubWindow() != sbr || sbr->codeMode() != 1)
            return nullptr;
        return sbr->contentFrame();
    }
    // A click at the end of a line of a network: the two numbers of the status bar's
    // "x/y Byte".
    QPair<int, int> clickAt(fbContentFrame *f, int network, int line)
    {
        fbCodeArea *a = f->item(network)->codeArea();
        QTextCursor c(a->document()->findBlockByNumber(line));
        c.movePosition(QTextCursor::EndOfBlock);
        QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, a->cursorRect(c).center());
        const QString text = window().statusTexts().at(4);
        return {text.section('/', 0, 0).toInt(), text.section('/', 1).section(' ', 0, 0).toInt()};
    }
    // The last row of the cross reference's usage table for element in block: its
    // position text.
    QString usePosition(const QString &element, const QString &block)
    {
        auto *cross = qobject_cast<crossWnd *>(area().getCrossWnd());
        if (!cross)
            return QStringLiteral("<no window>");
        const QAbstractItemModel *t = cross->view()->usageTable()->model();
        const auto text = [t](int r, int c) { return t->index(r, c).data().toString(); };
        for (int r = t->rowCount() - 1; r >= 0; --r)
            if (text(r, 0) == element && text(r, 1) == block)
                return text(r, 3);
        return QStringLiteral("<no row>");
    }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }
    // A tree rename drawn for a property run: the function block or the subroutine, to a
    // fresh name or to one read as a device (which the naming dialog refuses).
    struct RenameDraw
    {
        bool block;
        bool deviceLike;
        QString to;
    };
    static RenameDraw drawRename(std::mt19937 &rng, int &fresh)
    {
        RenameDraw draw;
        draw.block = rng() % 2;
        draw.deviceLike = rng() % 3 == 0;
        static const char *const devices[] = {"D0", "Y1", "K5", "M1", "T1", "C1"};
        draw.to = draw.deviceLike ? QString::fromLatin1(devices[rng() % 6])
                                  : QStringLiteral("NAME_%1").arg(++fresh);
        return draw;
    }
    // The tree path of the function block or the subroutine of that name.
    static QStringList renamePath(bool block, const QString &name)
    {
        return block ? QStringList{"Program Block", "Function Block", name}
                     : QStringList{"Program Block", name};
    }
    // A right click on the tree item of path, the menu answered with entry and the file
    // dialog that follows with file.
    void chooseInTree(tvtest::ScriptedInteraction &ui, const QStringList &path,
                      const QString &entry, const QString &file)
    {
        QStandardItem *item = shelltest::treeItem(window(), path);
        QVERIFY2(item, qPrintable(path.join('/')));
        ui.answerMenu(entry);
        ui.answerText(file);
        tree().setCurrentIndex(item->index());
        tree().scrollTo(item->index());
        emit tree().customContextMenuRequested(tree().visualRect(item->index()).center());
    }

private slots:
    void initTestCase()
    {
        registerFbProgramWindow();
        registerCrossWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
        MiddleWin::setWndFactory(WND_CROSS, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Mixer.tvp");
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup() { m_shell.reset(); }

    // The project compiles from the PLC menu to the same machine code with its windows
    // shown as instruction lists and as ladder diagrams; each window reports its size.
    void sameMachineCodeInBothModes()
    {
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nCALL\tSBR_1\nLD\tX2\nFB_CALL\tFB_1\tX4\tY4")));
        // A call's parameters are checked against the block's variable table.
        QStringList rows;
        getFbParamTable(QStringLiteral("FB_1"), rows);
        QCOMPARE(rows, QStringList({"motor#IN#BOOL", "lamp#OUT#BOOL"}));
        QStringList listing, words;
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n') + words.join(' ')));
        QVERIFY2(listing.contains(QStringLiteral("LBL FB0//FB_1")), qPrintable(listing.join('\n')));
        QVERIFY(listing.contains(QStringLiteral("CREATE_VAR L0 1 1 //motor")) ||
                listing.filter(QStringLiteral("CREATE_VAR")).size() == 2);
        QVERIFY(listing.contains(QStringLiteral("FB_RET")));
        QVERIFY(listing.contains(QStringLiteral("SRET")));
        QVERIFY(listing.contains(QStringLiteral("FEND")));
        const QStringList sizes = outputLines().filter(QStringLiteral(" Byte)"));
        QCOMPARE(sizes.size(), 3);
        QVERIFY2(sizes.first().startsWith(QStringLiteral("MAIN.pgm  (")),
                 qPrintable(sizes.first()));

        for (const QString &name : {"MAIN", "SBR_1", "FB_1"}) {
            showAs(name, false);
            TV_TRY_COMPARE(fbWindow(name)->codeMode(), 0);
        }
        QStringList ladderListing, ladderWords;
        QVERIFY2(compile(ladderListing, ladderWords), qPrintable(outputLines().join('\n')));
        QCOMPARE(ladderListing, listing);
        QCOMPARE(ladderWords, words);
        QCOMPARE(window().actionView()->ladderAction()->isChecked(), true);

        showAs(QStringLiteral("MAIN"), true);
        TV_TRY_COMPARE(fbWindow(QStringLiteral("MAIN"))->codeMode(), 1);
        QVERIFY(window().actionView()->instructionListAction()->isChecked());
    }

    // A library the body calls that cannot be read (listed in the library, its file
    // damaged): its error line, and no compile.
    void missingLibrary()
    {
        QDir().mkpath(programLibraryPath());
        QFile broken(programLibraryPath() + QStringLiteral("/LIB_BROKEN.plb"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a library");
        broken.close();
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nLIB\tLIB_BROKEN")));
        TV_TRIGGER(window().actionPlc()->compileAllAction);
        const QStringList out = outputLines();
        QVERIFY2(out.contains(QStringLiteral("LIB file ## LIB_BROKEN ## load failed .")),
                 qPrintable(out.join('\n')));
        QVERIFY(out.contains(QStringLiteral("Compile failed .")));
        QStringList lines;
        int size = 0;
        fbWindow(QStringLiteral("MAIN"))->getProgramStl(lines, size);
        QVERIFY(lines.isEmpty());
    }

    // Debug > fault diagnosis's jump: the fault offset counts the programs in project
    // order, each its length (the size the compile reports) and a label of 12 bytes but
    // MAIN's; the window of the offset shows the element (ladder) or the line
    // (instruction list) that holds it; an offset at the end of a network is the next
    // network's separator and shows that network's first element.
    void faultJumpReachesTheStep_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<int>("instruction"); // of SBR_1: 0 LD X3, 1 OUT Y3, 2 the end
        QTest::newRow("list, first") << true << 0;
        QTest::newRow("list, second") << true << 1;
        QTest::newRow("list, end of the first network") << true << 2;
        QTest::newRow("ladder, first") << false << 0;
        QTest::newRow("ladder, second") << false << 1;
        QTest::newRow("ladder, end of the first network") << false << 2;
    }
    void faultJumpReachesTheStep()
    {
        QFETCH(bool, list);
        QFETCH(int, instruction);
        QVERIFY(
            openFixture(QStringLiteral("LD\tX0\nCALL\tSBR_1\nLD\tX2\nFB_CALL\tFB_1\tX4\tY4"),
                        {QStringLiteral("LD\tX3\nOUT\tY3"), QStringLiteral("LD\tX5\nOUT\tY5")}));
        if (!list)
            for (const char *name : {"MAIN", "SBR_1", "FB_1"}) {
                showAs(QString::fromLatin1(name), false);
                TV_TRY_COMPARE(fbWindow(QString::fromLatin1(name))->codeMode(), 0);
            }
        QStringList listing, words;
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n')));
        QStringList names;
        getProgramNames(names);
        QVERIFY2(names.contains(QStringLiteral("SBR_1")), qPrintable(names.join(' ')));
        int before = 0;
        for (const QString &name : qAsConst(names)) {
            fbProgramWnd *w = fbWindow(name.section(QStringLiteral("####"), 0, 0));
            QVERIFY2(w, qPrintable(name));
            // The length counts what the compile counts, as the controller receives it:
            // separators, declarations, calls linked to their labels, the end
            // instruction; the walk allows the 12 bytes of every label line but MAIN's,
            // which the compile counts with its program.
            const int label = w->getWndName() == QLatin1String("MAIN") ? 0 : 12;
            QCOMPARE(w->programLength() + label, w->byteCount());
            if (w->getWndName() == QLatin1String("SBR_1"))
                break;
            before += w->byteCount();
        }
        const int ld = ins().definitionByName("LD")->stepCount() * 2;
        // The network's separator comes ahead of its first instruction.
        const int separator = fbtext::lineByteSize(QStringLiteral("NET_DIV"));
        QVERIFY(separator > 0);
        fbProgramWnd *sbr = fbWindow(QStringLiteral("SBR_1"));
        QVERIFY(sbr);
        fbContentFrame *f = sbr->contentFrame();
        const int firstNetwork = fbtext::byteSize(*f->body().networks.at(0), f->currentCodeMode());
        QVERIFY(firstNetwork > ld);
        emit window().actionDebug()->jumpToFaultPos(
            before + 12 + separator + (instruction < 2 ? instruction * ld : firstNetwork));

        TV_TRY_COMPARE(area().currentSubWindow(), static_cast<QMdiSubWindow *>(sbr));
        const int network = instruction < 2 ? 0 : 1;
        const int row = instruction < 2 ? instruction : 0;
        const QStringList operands{"X3", "Y3", "X5"};
        QCOMPARE(f->currentNetwork(), network);
        if (list) {
            const QTextCursor c = f->item(network)->codeArea()->textCursor();
            QCOMPARE(c.blockNumber(), row);
            QCOMPARE(c.selectedText(),
                     QStringList({"LD\tX3", "OUT\tY3", "LD\tX5"}).at(instruction));
        } else {
            const codeAreaCell *cell =
                f->item(network)->codeArea()->cellAt(f->currentRow(), f->currentColumn());
            QVERIFY(cell && cell->element());
            QCOMPARE(cell->element()->operands(), QStringList{operands.at(instruction)});
        }
    }

    // The status bar's byte count of a function-block window: the bytes of the program up
    // to and with the element under the cursor, out of the whole program's. A line typed
    // into the network under the cursor counts at once, in both numbers.
    void statusBarCountsBytes()
    {
        fbContentFrame *f = subroutineAsList();
        QVERIFY(f);
        const QPair<int, int> ld3 = clickAt(f, 0, 0);
        const QPair<int, int> out3 = clickAt(f, 0, 1);
        const QPair<int, int> ld5 = clickAt(f, 1, 0);
        const QPair<int, int> sret = clickAt(f, 1, 2);
        QVERIFY(ld3.first > 0);
        QVERIFY(out3.first > ld3.first);
        QVERIFY(ld5.first > out3.first);
        QVERIFY(sret.first > ld5.first && sret.first <= sret.second);
        QCOMPARE(ld3.second, sret.second);

        // A move typed after OUT Y3: the count on it is what the line adds to the program.
        clickAt(f, 0, 1);
        fbCodeArea *first = f->item(0)->codeArea();
        QTest::keyClick(first, Qt::Key_End);
        QTest::keyClick(first, Qt::Key_Return);
        QTest::keyClicks(first, QStringLiteral("MOV K5 D10"));
        const QString text = window().statusTexts().at(4);
        const int before = text.section('/', 0, 0).toInt();
        const int total = text.section('/', 1).section(' ', 0, 0).toInt();
        QCOMPARE(before - out3.first, total - out3.second);
        QVERIFY2(total > out3.second, qPrintable(text));
    }

    // Shown as a ladder, the count on an element takes the element in, as the line of it
    // does in the list: the same program gives the same two numbers in both views.
    void statusBarCountsBytesInLadder()
    {
        fbContentFrame *f = subroutineAsList();
        QVERIFY(f);
        const QList<QPair<int, int>> listed{clickAt(f, 0, 0), clickAt(f, 0, 1), clickAt(f, 1, 0)};
        showAs(QStringLiteral("SBR_1"), false);
        fbProgramWnd *sbr = fbWindow(QStringLiteral("SBR_1"));
        TV_TRY_COMPARE(sbr->codeMode(), 0);
        f = sbr->contentFrame();
        const QList<QPair<int, QString>> elements{{0, "X3"}, {0, "Y3"}, {1, "X5"}};
        for (int k = 0; k < elements.size(); ++k) {
            fbCodeArea *a = f->item(elements.at(k).first)->codeArea();
            int column = -1;
            for (int c = 0; c < 32 && column < 0; ++c) {
                const codeAreaCell *cell = a->cellAt(0, c);
                if (cell && cell->element() &&
                    cell->element()->operands().value(0) == elements.at(k).second)
                    column = c;
            }
            QVERIFY2(column >= 0, qPrintable(elements.at(k).second));
            QTest::mouseClick(a->viewport(), Qt::LeftButton, {},
                              QPoint(column * a->cellWidth() + a->cellWidth() / 2, 27));
            QCOMPARE(f->currentNetwork(), elements.at(k).first);
            QCOMPARE(f->currentColumn(), column);
            const QString text = window().statusTexts().at(4);
            const QPair<int, int> shown{text.section('/', 0, 0).toInt(),
                                        text.section('/', 1).section(' ', 0, 0).toInt()};
            QCOMPARE(shown, listed.at(k));
        }
    }

    // PLC > Compile All feeds the cross reference with the operands of every network:
    // an instruction-list network by its lines, a ladder network by its cells.
    void crossReferencesOfBothModes()
    {
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nCALL\tSBR_1\nLD\tX2\nFB_CALL\tFB_1\tX4\tY4")));
        QStringList listing, words;
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n')));
        QCOMPARE(usePosition(QStringLiteral("X3"), QStringLiteral("SBR_1")),
                 QStringLiteral("Network:1  Row:1  Column:1"));
        QCOMPARE(usePosition(QStringLiteral("D10"), QStringLiteral("MAIN")),
                 QStringLiteral("Network:2  Row:2  Column:1"));
        QCOMPARE(usePosition(QStringLiteral("Y3"), QStringLiteral("SBR_1")),
                 QStringLiteral("Network:1  Row:2  Column:1"));
        auto *cross = qobject_cast<crossWnd *>(area().getCrossWnd());
        QVERIFY(cross);
        cross->refreshUsageTab();
        // Y3 is marked in the bit usage the lists give.
        QVERIFY(cross->view()->usage().list(CrossRefUsage::Y).size() > 0);

        showAs(QStringLiteral("SBR_1"), false);
        TV_TRY_COMPARE(fbWindow(QStringLiteral("SBR_1"))->codeMode(), 0);
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n')));
        QCOMPARE(usePosition(QStringLiteral("X3"), QStringLiteral("SBR_1")),
                 QStringLiteral("Network:1  Row:1  Column:1"));
    }

    // A comment line of an instruction-list network leaves its uses in the cross reference
    // after PLC > Compile All.
    void crossReferencesPastAComment_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::newRow("one word") << QStringLiteral("//pump");
        QTest::newRow("several words") << QStringLiteral("// pump on at start");
    }
    void crossReferencesPastAComment()
    {
        QFETCH(QString, comment);
        QVERIFY(openFixture(QStringLiteral("LD\tX0"),
                            {QStringLiteral("LD\tX3\n%1\nOUT\tY3").arg(comment)}));
        QStringList listing, words;
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n')));
        QCOMPARE(usePosition(QStringLiteral("X3"), QStringLiteral("SBR_1")),
                 QStringLiteral("Network:1  Row:1  Column:1"));
        QCOMPARE(usePosition(QStringLiteral("Y3"), QStringLiteral("SBR_1")),
                 QStringLiteral("Network:1  Row:3  Column:1"));
    }

    // A use's Position in the cross reference is what the status bar shows with the cursor
    // on it, in both views of a network, and a double click on the use puts the cursor
    // there again.
    void crossReferencePositionIsTheStatusBars_data()
    {
        QTest::addColumn<bool>("list");
        QTest::newRow("instruction list") << true;
        QTest::newRow("ladder") << false;
    }
    void crossReferencePositionIsTheStatusBars()
    {
        QFETCH(bool, list);
        QVERIFY(openFixture(QStringLiteral("LD\tX0")));
        showAs(QStringLiteral("SBR_1"), list);
        fbProgramWnd *sbr = fbWindow(QStringLiteral("SBR_1"));
        QVERIFY(sbr);
        TV_TRY_COMPARE(sbr->codeMode(), list ? 1 : 0);
        QStringList listing, words;
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n')));
        fbCodeArea *a = sbr->contentFrame()->item(0)->codeArea();
        // Y3 is the second line, or the ladder cell of the coil.
        const auto click = [&](bool onY3) {
            if (list) {
                QTextCursor c(a->document()->findBlockByNumber(onY3 ? 1 : 0));
                if (!onY3)
                    c.movePosition(QTextCursor::EndOfBlock);
                QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, a->cursorRect(c).center());
                return;
            }
            int column = 0;
            for (int c = 0; c < 32 && onY3; ++c) {
                const codeAreaCell *cell = a->cellAt(0, c);
                if (cell && cell->element() && cell->element()->operands().value(0) == "Y3")
                    column = c;
            }
            QTest::mouseClick(a->viewport(), Qt::LeftButton, {},
                              QPoint(column * a->cellWidth() + a->cellWidth() / 2, 27));
        };
        const QRegularExpression form(
            QStringLiteral("^Network: (\\d+), Row: (\\d+), Column: (\\d+)$"));
        const auto shown = [&] {
            const QString text = window().statusTexts().at(5);
            const QRegularExpressionMatch m = form.match(text);
            return m.hasMatch() ? QStringLiteral("Network:%1  Row:%2  Column:%3")
                                      .arg(m.captured(1), m.captured(2), m.captured(3))
                                : text;
        };
        click(true);
        const QString onY3 = shown();
        QCOMPARE(usePosition(QStringLiteral("Y3"), QStringLiteral("SBR_1")), onY3);
        click(false);
        QVERIFY(shown() != onY3);

        ProjectTreeView &t = tree();
        const QModelIndexList found = t.model()->match(t.model()->index(0, 0), Qt::DisplayRole,
                                                       QStringLiteral("Cross Reference Table"), 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        t.expandAll();
        t.scrollTo(found.first());
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(found.first()).center());
        auto *cross = qobject_cast<crossWnd *>(area().getCrossWnd());
        QVERIFY(cross);
        QTableView *table = cross->view()->usageTable();
        TV_TRY_VERIFY(table->isVisible());
        int row = -1;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, 0).data().toString() == "Y3" &&
                table->model()->index(r, 1).data().toString() == "SBR_1")
                row = r;
        QVERIFY(row >= 0);
        const QModelIndex at = table->model()->index(row, 2);
        table->scrollTo(at);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
        TV_TRY_COMPARE(area().currentSubWindow(), static_cast<QMdiSubWindow *>(sbr));
        TV_TRY_COMPARE(shown(), onY3);
    }

    // Lines typed into a network's text: the line the cursor leaves is checked, shown in
    // its display form when valid and red when not; a comment line is dark green; a
    // text loaded with a wrong line shows it red.
    void typedLinesColoured()
    {
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nBOGUS\tY0\n// pump")));
        showAs(QStringLiteral("MAIN"), true);
        fbProgramWnd *main = fbWindow(QStringLiteral("MAIN"));
        TV_TRY_COMPARE(area().currentSubWindow(), static_cast<QMdiSubWindow *>(main));
        fbCodeArea *area = main->contentFrame()->item(1)->codeArea();
        const auto colour = [area](int line) {
            const QTextBlock b = area->document()->findBlockByNumber(line);
            return b.begin().atEnd() ? QColor()
                                     : b.begin().fragment().charFormat().foreground().color();
        };
        fbCodeArea *first = main->contentFrame()->item(0)->codeArea();
        QCOMPARE(first->document()
                     ->findBlockByNumber(1)
                     .begin()
                     .fragment()
                     .charFormat()
                     .foreground()
                     .color(),
                 QColor(Qt::red));
        QCOMPARE(first->document()
                     ->findBlockByNumber(2)
                     .begin()
                     .fragment()
                     .charFormat()
                     .foreground()
                     .color(),
                 fbCodeArea::commentColour());

        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        area->moveCursor(QTextCursor::End);
        QTest::keyClick(area, Qt::Key_Return);
        QTest::keyClicks(area, QStringLiteral("mov  k1 d2"));
        QTest::keyClick(area, Qt::Key_Return);
        QCOMPARE(area->document()->findBlockByNumber(2).text(), QStringLiteral("MOV\tK1\tD2"));
        QCOMPARE(colour(2), QColor(Qt::black));
        QTest::keyClicks(area, QStringLiteral("ld d0"));
        QTest::keyClick(area, Qt::Key_Return);
        QCOMPARE(area->document()->findBlockByNumber(3).text(), QStringLiteral("ld d0"));
        QCOMPARE(colour(3), QColor(Qt::red));
        QTest::keyClicks(area, QStringLiteral("//note"));
        QCOMPARE(colour(4), fbCodeArea::commentColour());
        // Back up into the red line: being edited, it is black again.
        QTest::keyClick(area, Qt::Key_Up);
        QCOMPARE(area->textCursor().blockNumber(), 3);
        QCOMPARE(colour(3), QColor(Qt::black));
        // The network keeps what was typed.
        QVERIFY(main->contentFrame()->body().networks.at(1)->text.contains(
            QStringLiteral("MOV\tK1\tD2\nld d0\n//note")));
    }

    // A function block or subroutine renamed from the tree's menu: the calls to it in
    // MAIN, shown as a list or as ladder, name it under its new name, and the project
    // still compiles.
    void renameFromTheTreeKeepsTheCalls_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("ladder");
        QTest::addColumn<QString>("call");
        const QStringList fb{"Program Block", "Function Block", "FB_1"};
        const QStringList sbr{"Program Block", "SBR_1"};
        QTest::newRow("function block, list") << fb << "Pump" << false << "FB_CALL Pump X4 Y4";
        QTest::newRow("function block, ladder") << fb << "Pump" << true << "FB_CALL Pump X4 Y4";
        QTest::newRow("subroutine, list") << sbr << "Fill" << false << "CALL Fill";
        QTest::newRow("subroutine, ladder") << sbr << "Fill" << true << "CALL Fill";
    }
    void renameFromTheTreeKeepsTheCalls()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, newName);
        QFETCH(bool, ladder);
        QFETCH(QString, call);
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nCALL\tSBR_1\nLD\tX2\nFB_CALL\tFB_1\tX4\tY4")));
        if (ladder) {
            showAs(QStringLiteral("MAIN"), false);
            TV_TRY_COMPARE(fbWindow(QStringLiteral("MAIN"))->codeMode(), 0);
        }
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Rename"));
            ui.answerDialog([newName](QDialog *d) {
                auto *dlg = qobject_cast<newFileNameDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->findChild<QLineEdit *>()->setText(newName);
                dlg->accept();
                return dlg->result();
            });
            QStandardItem *item = shelltest::treeItem(window(), path);
            QVERIFY2(item, qPrintable(path.join('/')));
            tree().setCurrentIndex(item->index());
            tree().scrollTo(item->index());
            emit tree().customContextMenuRequested(tree().visualRect(item->index()).center());
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(item->text(), newName);
        }
        QVERIFY(fbWindow(newName));
        QStringList listing, words;
        const bool compiled = compile(listing, words);
        QStringList lines;
        int size = 0;
        fbWindow(QStringLiteral("MAIN"))->getProgramStl(lines, size);
        const QString joined = lines.join(QLatin1Char('\n'));
        QVERIFY2(compiled, qPrintable(outputLines().join('\n') + '\n' + joined));
        QVERIFY2(joined.contains(call, Qt::CaseInsensitive), qPrintable(joined));
        QVERIFY2(!joined.contains(path.last(), Qt::CaseInsensitive), qPrintable(joined));
    }

    // Lines typed into a network of MAIN shown as text, then the subroutine and the
    // function block renamed from the tree, two steps taken back before: Ctrl+Z and
    // Ctrl+Y in the network walk the same steps as before, each with the new names; the
    // comments and the devices keep their words.
    void textAreaStepsKeepTheNewNames()
    {
        QVERIFY(openFixture(QStringLiteral("// SBR_1 then FB_1\nLD\tX0")));
        fbProgramWnd *main = fbWindow(QStringLiteral("MAIN"));
        QVERIFY(main);
        QCOMPARE(main->codeMode(), 1);
        fbCodeArea *code = main->contentFrame()->item(0)->codeArea();
        QVERIFY(code);
        QTest::mouseClick(code->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        code->moveCursor(QTextCursor::End);
        for (const char *line : {"CALL SBR_1", "LD X1", "FB_CALL FB_1 X4 Y4", "// SBR_1 and FB_1",
                                 "LD X2", "CALL SBR_1"}) {
            QTest::keyClick(code, Qt::Key_Return);
            QTest::keyClicks(code, QString::fromLatin1(line));
        }
        QTest::keyClick(code, Qt::Key_Return);
        QStringList states{code->toPlainText()};
        while (code->document()->isUndoAvailable()) {
            QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
            states.prepend(code->toPlainText());
        }
        QVERIFY2(states.size() > 6, qPrintable(states.join("\n--\n")));
        for (int i = 1; i < states.size(); ++i) {
            QTest::keyClick(code, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(code->toPlainText(), states.at(i));
        }
        QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
        int at = int(states.size()) - 3;
        QCOMPARE(code->toPlainText(), states.at(at));

        // The called name alone changes: not a comment, not a device.
        const auto renamed = [&states](const QString &from, const QString &to) {
            for (QString &state : states) {
                QStringList lines = state.split(QLatin1Char('\n'));
                for (QString &line : lines) {
                    if (line.trimmed().startsWith(QLatin1String("//")))
                        continue;
                    const QRegularExpression call(QStringLiteral("^(\\s*(CALL|FB_CALL)\\s+)(\\S+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
                    const QRegularExpressionMatch m = call.match(line);
                    if (m.hasMatch() && m.captured(3).compare(from, Qt::CaseInsensitive) == 0)
                        line.replace(m.capturedStart(3), m.capturedLength(3), to);
                }
                state = lines.join(QLatin1Char('\n'));
            }
        };
        for (const QStringList &path : {QStringList{"Program Block", "SBR_1"},
                                        QStringList{"Program Block", "Function Block", "FB_1"}}) {
            const QString to = path.last() == QLatin1String("SBR_1") ? QStringLiteral("Fill")
                                                                     : QStringLiteral("Pump");
            tvtest::ScriptedInteraction ui;
            QStandardItem *item = shelltest::treeItem(window(), path);
            QVERIFY2(item, qPrintable(path.join('/')));
            shelltest::renameInTree(window(), item, to, ui);
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(item->text(), to);
            renamed(path.last(), to);
            QCOMPARE(code->toPlainText(), states.at(at));
        }
        QVERIFY(states.first().startsWith(QLatin1String("// SBR_1 then FB_1\n")));

        area().setActiveSubWindow(main);
        QTest::mouseClick(code->viewport(), Qt::LeftButton, {}, code->cursorRect().center());
        while (at > 0) {
            QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(code->toPlainText(), states.at(--at));
        }
        QVERIFY(!code->document()->isUndoAvailable());
        while (at < states.size() - 1) {
            QVERIFY(code->document()->isRedoAvailable());
            QTest::keyClick(code, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(code->toPlainText(), states.at(++at));
        }
        QVERIFY(!code->document()->isRedoAvailable());
        // The network holds what the area shows, and the project compiles.
        QCOMPARE(main->contentFrame()->body().networks.at(0)->text, code->toPlainText());
        QStringList listing, words;
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n')));
    }

    // A call deleted in MAIN's ladder, then the function block or subroutine renamed from
    // the tree: MAIN's Undo and Redo keep the new name (Undo brings the call back calling
    // it), and the project compiles.
    void renameKeepsTheLadderHistory_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("mnemonic");
        QTest::newRow("function block")
            << QStringList{"Program Block", "Function Block", "FB_1"} << "FB_CALL";
        QTest::newRow("subroutine") << QStringList{"Program Block", "SBR_1"} << "CALL";
    }
    void renameKeepsTheLadderHistory()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, mnemonic);
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nCALL\tSBR_1\nLD\tX2\nFB_CALL\tFB_1\tX4\tY4")));
        showAs(QStringLiteral("MAIN"), false);
        fbProgramWnd *main = fbWindow(QStringLiteral("MAIN"));
        TV_TRY_COMPARE(main->codeMode(), 0);
        fbContentFrame *f = main->contentFrame();
        // The elements of MAIN's ladder as shown (an export would lay the ladder out anew
        // and end its history).
        const auto mainLines = [f] {
            QStringList lines;
            for (const auto &n : f->body().networks)
                for (int r = 0; n->grid && r < n->grid->rowCount(); ++r)
                    for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                        if (const codeAreaCell *cell = n->grid->cellAt(r, c);
                            cell && cell->element() && cell->element()->definition() &&
                            cell->element()->typeCode() != 0)
                            lines << (QStringList{cell->element()->definition()->mnemonic()} +
                                      cell->element()->operands())
                                         .join(QLatin1Char(' '));
            return lines;
        };
        // The call's cell in the first network, clicked and deleted.
        const CodeAreaModel *grid = f->body().networks.at(0)->grid.get();
        QVERIFY(grid);
        int row = -1, column = -1;
        for (int r = 0; r < grid->rowCount() && row < 0; ++r)
            for (int c = 0; c < CodeAreaModel::kColumns && row < 0; ++c)
                if (const codeAreaCell *cell = grid->cellAt(r, c);
                    cell && cell->element() && cell->element()->definition() &&
                    cell->element()->definition()->mnemonic() == mnemonic) {
                    row = r;
                    column = c;
                }
        QVERIFY(row >= 0);
        fbCodeArea *area = f->item(0)->codeArea();
        const auto click = [area](int r, int c) {
            QTest::mouseClick(
                area->viewport(), Qt::LeftButton, {},
                QPoint(c * area->cellWidth() + area->cellWidth() / 2, 18 + r * 72 + 36));
        };
        click(row, column);
        TV_TRY_COMPARE(area->cursorRow(), row);
        QCOMPARE(area->cursorColumn(), column);
        const QStringList before = mainLines();
        TV_TRIGGER(window().actionEdit()->deleteAction);
        const QStringList deleted = mainLines();
        QVERIFY(deleted != before);
        {
            tvtest::ScriptedInteraction ui;
            QStandardItem *item = shelltest::treeItem(window(), path);
            QVERIFY2(item, qPrintable(path.join('/')));
            shelltest::renameInTree(window(), item, QStringLiteral("Pump"), ui);
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(item->text(), QStringLiteral("Pump"));
        }
        QCOMPARE(mainLines(), deleted);
        // Back in MAIN: its own Undo and Redo, the rename kept.
        window().middleWin()->showWindow(WND_FUNCTION_BLOCK, QStringLiteral("MAIN"), 0);
        click(row, column);
        QStringList renamed = before;
        for (QString &line : renamed)
            if (line.startsWith(mnemonic + QLatin1Char(' '))) {
                QStringList words = line.split(QLatin1Char(' '));
                words[1] = QStringLiteral("Pump");
                line = words.join(QLatin1Char(' '));
            }
        QCOMPARE(renamed.filter(QStringLiteral("Pump")).size(), 1);
        for (int round = 0; round < 2; ++round) {
            TV_TRIGGER(window().actionEdit()->undoAction);
            QCOMPARE(mainLines(), renamed);
            TV_TRIGGER(window().actionEdit()->redoAction);
            QCOMPARE(mainLines(), deleted);
        }
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(mainLines(), renamed);
        QStringList listing, words;
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n')));
    }

    // A network of MAIN shown as text deleted with Edit > Delete Network, then the called
    // subroutine renamed from the tree: MAIN's Undo brings the network back calling the
    // new name, Redo deletes it again, and the project compiles.
    void renameKeepsTheDeletedTextNetwork()
    {
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nCALL\tSBR_1")));
        fbProgramWnd *main = fbWindow(QStringLiteral("MAIN"));
        QVERIFY(main);
        QCOMPARE(main->codeMode(), 1);
        fbContentFrame *f = main->contentFrame();
        QCOMPARE(f->networkCount(), 2);
        fbCodeArea *code = f->item(0)->codeArea();
        QTest::mouseClick(code->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        TV_TRIGGER(window().actionEdit()->delNetworkAction);
        QCOMPARE(f->networkCount(), 1);
        {
            tvtest::ScriptedInteraction ui;
            QStandardItem *item = shelltest::treeItem(window(), {"Program Block", "SBR_1"});
            QVERIFY(item);
            shelltest::renameInTree(window(), item, QStringLiteral("Fill"), ui);
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(item->text(), QStringLiteral("Fill"));
        }
        window().middleWin()->showWindow(WND_FUNCTION_BLOCK, QStringLiteral("MAIN"), 0);
        const QRegularExpression call(QStringLiteral("^CALL\\s+Fill$"),
                                      QRegularExpression::MultilineOption);
        for (int round = 0; round < 2; ++round) {
            TV_TRIGGER(window().actionEdit()->undoAction);
            QCOMPARE(f->networkCount(), 2);
            const QString text = f->item(0)->codeArea()->toPlainText();
            QVERIFY2(text.contains(call) && !text.contains(QLatin1String("SBR_1")),
                     qPrintable(text));
            TV_TRIGGER(window().actionEdit()->redoAction);
            QCOMPARE(f->networkCount(), 1);
        }
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(f->networkCount(), 2);
        QStringList listing, words;
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n')));
    }

    // A call cell of MAIN's ladder copied and deleted, then the subroutine renamed from the
    // tree: the paste places the call under the new name, and the project compiles.
    void copiedCellFollowsTheRename()
    {
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nCALL\tSBR_1")));
        showAs(QStringLiteral("MAIN"), false);
        fbProgramWnd *main = fbWindow(QStringLiteral("MAIN"));
        TV_TRY_COMPARE(main->codeMode(), 0);
        fbContentFrame *f = main->contentFrame();
        const auto calls = [f] {
            QStringList lines;
            const CodeAreaModel *grid = f->body().networks.at(0)->grid.get();
            for (int r = 0; grid && r < grid->rowCount(); ++r)
                for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                    if (const codeAreaCell *cell = grid->cellAt(r, c);
                        cell && cell->element() && cell->element()->definition() &&
                        cell->element()->definition()->mnemonic() == QLatin1String("CALL"))
                        lines << QStringLiteral("%1,%2 %3")
                                     .arg(r)
                                     .arg(c)
                                     .arg(cell->element()->operands().join(' '));
            return lines;
        };
        const QStringList before = calls();
        QCOMPARE(before.size(), 1);
        const int row = before.first().section(',', 0, 0).toInt();
        const int column = before.first().section(',', 1).section(' ', 0, 0).toInt();
        fbCodeArea *area = f->item(0)->codeArea();
        const auto click = [area](int r, int c) {
            QTest::mouseClick(
                area->viewport(), Qt::LeftButton, {},
                QPoint(c * area->cellWidth() + area->cellWidth() / 2, 18 + r * 72 + 36));
        };
        click(row, column);
        TV_TRY_COMPARE(area->cursorRow(), row);
        QCOMPARE(area->cursorColumn(), column);
        QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(
            QStringLiteral("application/tolvex_ld_rz50")));
        TV_TRIGGER(window().actionEdit()->deleteAction);
        QVERIFY(calls().isEmpty());
        {
            tvtest::ScriptedInteraction ui;
            QStandardItem *item = shelltest::treeItem(window(), {"Program Block", "SBR_1"});
            QVERIFY(item);
            shelltest::renameInTree(window(), item, QStringLiteral("Fill"), ui);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        window().middleWin()->showWindow(WND_FUNCTION_BLOCK, QStringLiteral("MAIN"), 0);
        click(row, column);
        TV_TRY_COMPARE(area->cursorRow(), row);
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(calls(), QStringList{QStringLiteral("%1,%2 Fill").arg(row).arg(column)});
        QStringList listing, words;
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n')));
    }

    // MAIN's ladder networks copied with Select All and Copy, then the subroutine renamed
    // from the tree: Select All and Paste brings them in calling the new name.
    void copiedNetworksFollowTheRename()
    {
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nCALL\tSBR_1")));
        showAs(QStringLiteral("MAIN"), false);
        fbProgramWnd *main = fbWindow(QStringLiteral("MAIN"));
        TV_TRY_COMPARE(main->codeMode(), 0);
        fbContentFrame *f = main->contentFrame();
        const auto calls = [f] {
            QStringList out;
            for (const auto &n : f->body().networks)
                for (int r = 0; n->grid && r < n->grid->rowCount(); ++r)
                    for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                        if (const codeAreaCell *cell = n->grid->cellAt(r, c);
                            cell && cell->element() && cell->element()->definition() &&
                            cell->element()->definition()->mnemonic() == QLatin1String("CALL"))
                            out << cell->element()->operands().join(' ');
            return out;
        };
        QCOMPARE(calls(), QStringList{"SBR_1"});
        ActionEdit &edit = *window().actionEdit();
        TV_TRIGGER(edit.selectAllAction);
        QVERIFY(f->hasNetworkSelection());
        TV_TRIGGER(edit.copyAction);
        {
            tvtest::ScriptedInteraction ui;
            QStandardItem *item = shelltest::treeItem(window(), {"Program Block", "SBR_1"});
            QVERIFY(item);
            shelltest::renameInTree(window(), item, QStringLiteral("Fill"), ui);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        window().middleWin()->showWindow(WND_FUNCTION_BLOCK, QStringLiteral("MAIN"), 0);
        TV_TRIGGER(edit.selectAllAction);
        TV_TRIGGER(edit.pasteAction);
        QCOMPARE(f->networkCount(), 4);
        QCOMPARE(calls(), (QStringList{"Fill", "Fill"}));
        QStringList listing, words;
        QVERIFY2(compile(listing, words), qPrintable(outputLines().join('\n')));
    }

    // The naming dialog refuses a function-block name that a program reads as a device or
    // a constant, in the language shown: the block keeps its name and its calls.
    void functionBlockNameReadAsDeviceRefused_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        for (int language : {0, 1})
            // HF and HFF: constants in hexadecimal, of one digit and more.
            for (const char *name : {"D0", "Y1", "K5", "M1", "T1", "C1", "S1", "HF", "HFF"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 %2").arg(language ? "Chinese" : "English", name)))
                    << language << QString::fromLatin1(name);
    }
    void functionBlockNameReadAsDeviceRefused()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nMOV\tK5\tD0\nLD\tX2\nFB_CALL\tFB_1\tX4\tY4")));
        tvtest::TranslationScope tr(language);
        QVERIFY(tr.loaded());
        auto *model = qobject_cast<ProjectTreeModel *>(tree().model());
        QStandardItem *item = model ? model->rootItem() : nullptr;
        for (const char *text : {"Program Block", "Function Block", "FB_1"}) {
            QStandardItem *next = nullptr;
            const QString shown = QString::fromLatin1(text).startsWith("FB_")
                                      ? QString::fromLatin1(text)
                                      : QCoreApplication::translate("QObject", text);
            for (int r = 0; item && r < item->rowCount() && !next; ++r)
                if (item->child(r)->text() == shown || item->child(r)->text() == text)
                    next = item->child(r);
            item = next;
        }
        QVERIFY(item);
        {
            tvtest::ScriptedInteraction ui;
            shelltest::renameInTree(window(), item, name, ui);
            QCOMPARE(ui.pendingAnswers(), 0);
            const QString said =
                QCoreApplication::translate("newFileNameDlg", "\"%1\" cannot be a program name: "
                                                              "it reads as a device or a constant.")
                    .arg(name);
            QVERIFY2(ui.messageTexts().contains(said), qPrintable(ui.messageTexts().join('\n')));
        }
        QCOMPARE(item->text(), QStringLiteral("FB_1"));
        QVERIFY(fbWindow(QStringLiteral("FB_1")));
        QStringList lines;
        fbWindow(QStringLiteral("MAIN"))->exportProgram(lines);
        const QString joined = lines.join(QLatin1Char('\n'));
        QVERIFY2(joined.contains(QLatin1String("FB_1")) && joined.contains(QLatin1String("D0")),
                 qPrintable(joined));
    }

    // Random renames of the subroutine and the function block from the tree (names
    // that read as devices among them) between Compile All, save and reopen, with MAIN
    // shown as a list or as ladder: MAIN holds what the plain model says (calls renamed,
    // devices and constants as written), it compiles, and its window offers no Undo that
    // a rename left behind.
    void treeRenamesMatchThePlainModel_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= 6; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void treeRenamesMatchThePlainModel()
    {
        QFETCH(int, seed);
        std::mt19937 rng{unsigned(seed)};
        const bool ladder = seed % 2 == 0;
        QVERIFY(openFixture(QStringLiteral(
            "LD\tX0\nCALL\tSBR_1\n// FB_1 and SBR_1 first\nLD\tX2\nFB_CALL\tFB_1\tX4\tY4\n"
            "LD\tX5\nMOV\tK5\tD0\nLD\tM1\nOUT\tY1")));
        if (ladder) {
            showAs(QStringLiteral("MAIN"), false);
            TV_TRY_COMPARE(fbWindow(QStringLiteral("MAIN"))->codeMode(), 0);
        }
        // The compile's instruction lines of MAIN: Compile All first.
        const auto mainLines = [this] {
            QStringList lines;
            fbWindow(QStringLiteral("MAIN"))->exportProgram(lines);
            for (QString &line : lines)
                line = line.simplified();
            return lines;
        };
        const auto isCall = [](const QString &m) {
            return m == QLatin1String("CALL") || m == QLatin1String("FB_CALL");
        };
        QStringList model = mainLines();
        QVERIFY2(model.join('|').contains(QLatin1String("MOV K5 D0")), qPrintable(model.join('|')));
        QString sbr = QStringLiteral("SBR_1");
        QString fb = QStringLiteral("FB_1");
        QStringList log;
        int fresh = 0;
        for (int step = 0; step < 14; ++step) {
            const int op = int(rng() % 4);
            if (op <= 1) {
                const RenameDraw draw = drawRename(rng, fresh);
                const bool block = draw.block;
                const bool deviceLike = draw.deviceLike;
                const QString to = draw.to;
                QString &from = block ? fb : sbr;
                const QStringList path = renamePath(block, from);
                QStandardItem *item = shelltest::treeItem(window(), path);
                QVERIFY2(item, qPrintable(path.join('/')));
                tvtest::ScriptedInteraction ui;
                shelltest::renameInTree(window(), item, to, ui);
                QCOMPARE(ui.pendingAnswers(), 0);
                log << from + " -> " + to;
                if (deviceLike) {
                    QVERIFY2(!ui.messageTexts().isEmpty(), qPrintable(log.join('\n')));
                    QCOMPARE(item->text(), from);
                } else {
                    for (QString &line : model) {
                        QStringList words = line.split(QLatin1Char(' '));
                        if (words.size() > 1 && isCall(words.first()) &&
                            words.at(1).compare(from, Qt::CaseInsensitive) == 0)
                            words[1] = to;
                        line = words.join(QLatin1Char(' '));
                    }
                    from = to;
                    QVERIFY(block ? bool(fbWindow(to)) : true);
                }
            } else if (op == 2) {
                log << QStringLiteral("compile all");
                QStringList listing, words;
                QVERIFY2(compile(listing, words),
                         qPrintable(log.join('\n') + '\n' + outputLines().join('\n')));
            } else {
                log << QStringLiteral("save and reopen");
                window().setProjectModified();
                TV_TRIGGER(window().actionFile()->saveAction());
                tvtest::ScriptedInteraction ui;
                ui.answerButton(QMessageBox::No);
                TV_TRIGGER(window().actionFile()->closeAction());
                QVERIFY(!project::instance());
                QVERIFY(m_shell->openThroughFileMenu(m_path));
                if (ladder) {
                    showAs(QStringLiteral("MAIN"), false);
                    TV_TRY_COMPARE(fbWindow(QStringLiteral("MAIN"))->codeMode(), 0);
                }
            }
            QCOMPARE(mainLines().join('|'), model.join('|'));
            fbProgramWnd *main = fbWindow(QStringLiteral("MAIN"));
            QVERIFY(main);
            QVERIFY2(!main->findChild<fbContentFrame *>()->undoStack()->canUndo(),
                     qPrintable(log.join('\n')));
        }
    }

    // Random renames of the subroutine and the function block from the tree (names that
    // read as devices among them) between lines typed into a network of MAIN shown as
    // text, Ctrl+Z and Ctrl+Y there, Compile All, save and reopen: the network holds what
    // the plain model says (called names renamed, comments and devices as written), and
    // its Undo and Redo are there exactly while the model has a step, each step with the
    // names as they are now.
    void textAreaRenamesMatchThePlainModel_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= 6; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void textAreaRenamesMatchThePlainModel()
    {
        QFETCH(int, seed);
        std::mt19937 rng{unsigned(seed)};
        QVERIFY(openFixture(QStringLiteral("// SBR_1 and FB_1 first\nLD\tX0\nCALL\tSBR_1\n"
                                           "LD\tX2\nFB_CALL\tFB_1\tX4\tY4\nLD\tX5\nMOV\tK5\tD0")));
        const auto area0 = [this] {
            fbProgramWnd *main = fbWindow(QStringLiteral("MAIN"));
            fbListItem *it = main ? main->contentFrame()->item(0) : nullptr;
            return it ? it->codeArea() : nullptr;
        };
        QVERIFY(area0());
        const auto read = [&] { return area0()->toPlainText(); };
        const auto renameModel = [](QString &text, const QString &from, const QString &to) {
            QStringList lines = text.split(QLatin1Char('\n'));
            static const QRegularExpression call(QStringLiteral("^(\\s*(CALL|FB_CALL)\\s+)(\\S+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
            for (QString &line : lines) {
                if (line.trimmed().startsWith(QLatin1String("//")))
                    continue;
                const QRegularExpressionMatch m = call.match(line);
                if (m.hasMatch() && m.captured(3).compare(from, Qt::CaseInsensitive) == 0)
                    line.replace(m.capturedStart(3), m.capturedLength(3), to);
            }
            text = lines.join(QLatin1Char('\n'));
        };
        QString text = read();
        QStringList undo, redo;
        QString sbr = QStringLiteral("SBR_1");
        QString fb = QStringLiteral("FB_1");
        QStringList log;
        int fresh = 0;
        const auto focusArea = [&] {
            area().setActiveSubWindow(fbWindow(QStringLiteral("MAIN")));
            area0()->setFocus();
        };
        for (int step = 0; step < 24; ++step) {
            const int op = int(rng() % 8);
            if (op <= 1) { // a rename from the tree
                const RenameDraw draw = drawRename(rng, fresh);
                const bool block = draw.block;
                const bool deviceLike = draw.deviceLike;
                const QString to = draw.to;
                QString &from = block ? fb : sbr;
                const QStringList path = renamePath(block, from);
                QStandardItem *item = shelltest::treeItem(window(), path);
                QVERIFY2(item, qPrintable(path.join('/')));
                tvtest::ScriptedInteraction ui;
                shelltest::renameInTree(window(), item, to, ui);
                QCOMPARE(ui.pendingAnswers(), 0);
                log << from + " -> " + to;
                if (deviceLike) {
                    QVERIFY2(!ui.messageTexts().isEmpty(), qPrintable(log.join('\n')));
                } else {
                    renameModel(text, from, to);
                    for (QString &t : undo)
                        renameModel(t, from, to);
                    for (QString &t : redo)
                        renameModel(t, from, to);
                    from = to;
                }
            } else if (op <= 3) { // a line typed at the end of the network
                focusArea();
                fbCodeArea *code = area0();
                const QString before = code->document()->toHtml();
                const QString line =
                    op == 2 ? QStringLiteral("CALL ") + sbr
                            : QStringLiteral("FB_CALL %1 X%2 Y%2").arg(fb).arg(step % 8);
                log << "type " + line;
                code->moveCursor(QTextCursor::End);
                QTest::keyClick(code, Qt::Key_Return);
                QTest::keyClicks(code, QStringLiteral("LD X%1").arg(step % 8));
                QTest::keyClick(code, Qt::Key_Return);
                QTest::keyClicks(code, line);
                // The editor decides how many steps the keys make: they are read by
                // taking them back (to the document as it was, colours and all) and
                // again, before any rename meets them.
                QStringList states{read()};
                int steps = 0;
                while (code->document()->toHtml() != before && steps < 40) {
                    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
                    states.prepend(read());
                    ++steps;
                }
                QVERIFY(steps > 0 && steps < 40);
                QCOMPARE(states.first(), text);
                for (int i = 0; i < steps; ++i)
                    QTest::keyClick(code, Qt::Key_Y, Qt::ControlModifier);
                undo << states.mid(0, steps);
                redo.clear();
                text = states.last();
            } else if (op == 4) { // Ctrl+Z
                focusArea();
                log << QStringLiteral("undo");
                QTest::keyClick(area0(), Qt::Key_Z, Qt::ControlModifier);
                if (!undo.isEmpty()) {
                    redo << text;
                    text = undo.takeLast();
                }
            } else if (op == 5) { // Ctrl+Y
                focusArea();
                log << QStringLiteral("redo");
                QTest::keyClick(area0(), Qt::Key_Y, Qt::ControlModifier);
                if (!redo.isEmpty()) {
                    undo << text;
                    text = redo.takeLast();
                }
            } else if (op == 6) {
                log << QStringLiteral("compile all");
                QStringList listing, words;
                QVERIFY2(compile(listing, words),
                         qPrintable(log.join('\n') + '\n' + outputLines().join('\n')));
                // Whether a compile ends the history is no matter of renames.
                if (!area0()->document()->isUndoAvailable())
                    undo.clear();
                if (!area0()->document()->isRedoAvailable())
                    redo.clear();
            } else {
                log << QStringLiteral("save and reopen");
                window().setProjectModified();
                TV_TRIGGER(window().actionFile()->saveAction());
                tvtest::ScriptedInteraction ui;
                ui.answerButton(QMessageBox::No);
                TV_TRIGGER(window().actionFile()->closeAction());
                QVERIFY(!project::instance());
                QVERIFY(m_shell->openThroughFileMenu(m_path));
                QVERIFY(area0());
                undo.clear();
                redo.clear();
            }
            const QString where = log.join('\n');
            QCOMPARE(read(), text);
            QCOMPARE(fbWindow(QStringLiteral("MAIN"))->contentFrame()->body().networks.at(0)->text,
                     text);
            QVERIFY2(area0()->document()->isUndoAvailable() == !undo.isEmpty(), qPrintable(where));
            QVERIFY2(area0()->document()->isRedoAvailable() == !redo.isEmpty(), qPrintable(where));
        }
        QStringList listing, words;
        QVERIFY2(compile(listing, words),
                 qPrintable(log.join('\n') + '\n' + outputLines().join('\n')));
    }

    // The tree's Export over the programs writes every function-block window, and its
    // Import brings them back after they changed; a function block keeps its variables,
    // a network its title and its note of several lines.
    void exportAndImportFromTheTree()
    {
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nOUT\tY0")));
        fbContentFrame *mainFrame = fbWindow(QStringLiteral("MAIN"))->contentFrame();
        mainFrame->item(1)->setTitle(QStringLiteral("Start"));
        mainFrame->item(1)->setNote(QStringLiteral("pump on\nLD X9 slowly"));
        fbWindow(QStringLiteral("SBR_1"))
            ->contentFrame()
            ->item(0)
            ->setTitle(QStringLiteral("Only"));
        const QString path = m_shell->home().path("source/programs.pgm");
        QDir().mkpath(QFileInfo(path).absolutePath());
        tvtest::ScriptedInteraction ui;
        chooseInTree(ui, {QStringLiteral("Program Block")}, QStringLiteral("Export"), path);
        QStringList shown;
        for (const auto &x : ui.shown())
            shown << x.call + QLatin1Char(':') + x.title + QLatin1Char(':') + x.text;
        QVERIFY2(outputLines().contains(QStringLiteral("Export succeed .")),
                 qPrintable(outputLines().join('\n') + shown.join('\n')));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
        f.close();
        QCOMPARE(lines.value(0), QStringLiteral("AllProgram"));
        for (const char *title : {"MAIN", "SBR_1", "FB_1"})
            QVERIFY2(lines.contains(QString::fromLatin1(title)), qPrintable(lines.join('\n')));
        QVERIFY(lines.filter(QStringLiteral("CREATE_VAR")).size() == 2);
        // Each line of the note is a comment line of its own after the separator.
        const int separator = lines.indexOf(QStringLiteral("NET_DIV //Start"));
        QVERIFY2(separator > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.mid(separator + 1, 2),
                 QStringList({"//NET_NOTE:pump on", "//NET_NOTE:LD X9 slowly"}));
        QVERIFY(lines.contains(QStringLiteral("NET_DIV //Only")));

        // The lines of a window; a list loaded fills at least the default number of
        // networks, so the empty ones at the end do not count.
        const auto listOfWindow = [this](const char *name) {
            QStringList out;
            fbWindow(QString::fromLatin1(name))->contentFrame()->toInstructionList(out);
            while (!out.isEmpty() && out.last() == QLatin1String("NET_DIV"))
                out.removeLast();
            return out;
        };
        const QStringList main = listOfWindow("MAIN"), sbr = listOfWindow("SBR_1"),
                          fb = listOfWindow("FB_1");
        fbWindow(QStringLiteral("MAIN"))->importProgram(1, QString(), {"LD X7", "OUT Y7"});
        fbWindow(QStringLiteral("SBR_1"))->importProgram(1, QString(), {"NET_DIV", "LD X6"});
        QVERIFY(listOfWindow("MAIN") != main);

        chooseInTree(ui, {QStringLiteral("Program Block")}, QStringLiteral("Import"), path);
        QVERIFY2(outputLines().contains(QStringLiteral("Import succeed .")),
                 qPrintable(outputLines().join('\n')));
        QCOMPARE(listOfWindow("MAIN"), main);
        QCOMPARE(mainFrame->body().networks.at(1)->note, QStringLiteral("pump on\nLD X9 slowly"));
        QCOMPARE(listOfWindow("SBR_1"), sbr);
        QCOMPARE(fbWindow(QStringLiteral("SBR_1"))->contentFrame()->body().networks.at(0)->note,
                 QString());
        QCOMPARE(listOfWindow("FB_1"), fb);
        QVERIFY(fbWindow(QStringLiteral("FB_1"))->paramTable());
    }

    // A program imported into a window shown as ladder: lines the ladder cannot take are
    // kept as an instruction list and the import says so; lines it takes become ladder.
    // An operand naming a variable of the function block is checked against the table as
    // it stands: a variable renamed away, declared later or given another type turns the
    // operands shown in the ladder red or black at once.
    void variableOperandsFollowTheTable()
    {
        QVERIFY(openFixture(QStringLiteral("LD\tX0")));
        showAs(QStringLiteral("FB_1"), false);
        fbProgramWnd *fb = fbWindow(QStringLiteral("FB_1"));
        QVERIFY(fb);
        TV_TRY_COMPARE(fb->codeMode(), 0);
        fbParamaterTable *table = fb->paramTable();
        QVERIFY(table);
        fbCodeArea *code = fb->contentFrame()->item(0)->codeArea();
        const auto ld = [code] {
            const codeAreaCell *cell = code->cellAt(0, 0);
            return cell ? cell->element() : nullptr;
        };
        QVERIFY(ld());
        QCOMPARE(ld()->operands().value(0), QStringLiteral("motor"));
        QVERIFY(ld()->isOperandValid(0));

        const auto rename = [table](const QString &name) {
            table->setCurrentCell(0, fbParamaterTable::NameColumn);
            QTest::keyClick(table, Qt::Key_F2);
            QLineEdit *editor = nullptr;
            for (QLineEdit *e : table->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    editor = e;
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, name);
            QTest::keyClick(editor, Qt::Key_Return);
            // The delegate commits the text on its next turn of the event loop.
            TV_TRY_COMPARE(table->item(0, fbParamaterTable::NameColumn)->text(), name);
        };
        rename(QStringLiteral("pump"));
        QVERIFY(!ld()->isOperandValid(0));
        rename(QStringLiteral("Motor"));
        QVERIFY(ld()->isOperandValid(0));
        // The operand stays as written.
        QCOMPARE(ld()->operands().value(0), QStringLiteral("motor"));

        // A type the contact does not take, chosen in the type column's list.
        table->setCurrentCell(0, fbParamaterTable::TypeColumn);
        QComboBox *types = nullptr;
        for (QComboBox *box : table->findChildren<QComboBox *>())
            if (box->isVisible())
                types = box;
        QVERIFY(types);
        const int word = types->findText(QStringLiteral("WORD"));
        QVERIFY(word >= 0);
        types->setCurrentIndex(word);
        QCOMPARE(table->item(0, fbParamaterTable::TypeColumn)->text(), QStringLiteral("WORD"));
        QVERIFY(!ld()->isOperandValid(0));
        types->setCurrentIndex(types->findText(QStringLiteral("BOOL")));
        QVERIFY(ld()->isOperandValid(0));
    }

    void importKeepsLinesTheLadderRefuses_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("asLadder");
        QTest::newRow("ladder refuses") << QStringList{"LD X6", "OUT Y6", "OR M6"} << false;
        QTest::newRow("ladder takes") << QStringList{"LD X6", "OUT Y6"} << true;
    }
    void importKeepsLinesTheLadderRefuses()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, asLadder);
        QVERIFY(openFixture(QStringLiteral("LD\tX0")));
        showAs(QStringLiteral("SBR_1"), false);
        fbProgramWnd *sbr = fbWindow(QStringLiteral("SBR_1"));
        QVERIFY(sbr);
        TV_TRY_COMPARE(sbr->codeMode(), 0);
        const QString kept = sbr->importProgram(0, QString(), QStringList{"NET_DIV"} + lines);
        QCOMPARE(kept.isEmpty(), asLadder);
        QCOMPARE(sbr->codeMode(), asLadder ? 0 : 1);
        QStringList listed;
        QVERIFY(!sbr->contentFrame()->body().networks.empty());
        const fbbody::Network &first = *sbr->contentFrame()->body().networks.front();
        if (asLadder) {
            QVERIFY(sbr->contentFrame()->toInstructionList(listed));
            QVERIFY2(listed.contains(QStringLiteral("OUT Y6")), qPrintable(listed.join('\n')));
        } else {
            QCOMPARE(first.text.split('\n').size(), lines.size());
            for (int i = 0; i < lines.size(); ++i)
                QCOMPARE(first.text.split('\n').at(i).simplified(), lines.at(i));
        }
    }

    // Cancel pressed while a program new to the project loads takes it out again, though
    // a function-block window's load does not stop half-way: the tree (its Function Block
    // folder too) and the windows are as before the import.
    void cancelRemovesTheProgramTheImportMade_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("first");
        QTest::newRow("function block") << "FB_9" << QByteArray("CREATE_VAR L0 0 1 //motor\n");
        QTest::newRow("subroutine") << "SBR_9" << QByteArray();
    }
    void cancelRemovesTheProgramTheImportMade()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, first);
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nOUT\tY0")));
        // Every entry under Program Block, nested ones indented, with its kind.
        const auto programEntries = [this] {
            QStringList out;
            auto *model = qobject_cast<ProjectTreeModel *>(tree().model());
            const std::function<void(QStandardItem *, int)> walk = [&](QStandardItem *item,
                                                                       int depth) {
                for (int r = 0; r < item->rowCount(); ++r) {
                    QStandardItem *child = item->child(r);
                    out << QString(depth * 2, QLatin1Char(' ')) + child->text() + QLatin1Char('/') +
                               QString::number(child->data(ProjectTreeModel::ItemTypeRole).toInt());
                    walk(child, depth + 1);
                }
            };
            walk(model->programBlockNode(), 0);
            return out;
        };
        const QStringList before = programEntries();
        QVERIFY(before.contains(
            QStringLiteral("Function Block/%1").arg(int(ProjectTreeModel::FunctionBlockKind))));
        QByteArray body = first;
        for (int i = 0; i < 20000; ++i)
            body += QStringLiteral("LD X%1\nOUT Y%1\n").arg(i % 8).toLatin1();
        const QString path = m_shell->home().path("source/new.pgm");
        QVERIFY(shelltest::putFile(path, "AllProgram\nProgram Title\n" + name.toLatin1() +
                                             "\nModeType:1\nrowCount:1\nNetwork Stl Start\n" +
                                             body + "Program Stl End\n"));
        const int delay = tv::GuiWorkProgress::delayMs();
        tv::GuiWorkProgress::setDelayMs(0);
        tvtest::ScriptedWaitProgress progress;
        // The window is made and its lines are being loaded.
        bool pressed = false;
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (pressed || !fbWindow(name))
                return;
            pressed = true;
            progress.pressCancel();
        });
        probe.start();
        tvtest::ScriptedInteraction ui;
        chooseInTree(ui, {QStringLiteral("Program Block")}, QStringLiteral("Import"), path);
        probe.stop();
        tv::GuiWorkProgress::setDelayMs(delay);
        QVERIFY(pressed);
        QCOMPARE(outputLines(), QStringList{"Import cancelled : 0 of 1 programs were imported ."});
        QCOMPARE(programEntries(), before);
        QVERIFY(!fbWindow(name));
    }

    // A network that does not convert names itself and its line; nothing compiles.
    void invalidLineReported()
    {
        QVERIFY(openFixture(QStringLiteral("LD\tX0\nBOGUS\tY0")));
        TV_TRIGGER(window().actionPlc()->compileAllAction);
        const QStringList out = outputLines();
        QVERIFY2(out.contains(QStringLiteral("Network1, Invalid ins: Line [2] BOGUS\tY0")),
                 qPrintable(out.join('\n')));
        QVERIFY(out.contains(QStringLiteral("Compile failed .")));
    }
};

TV_TEST_CLASS(TestFbCompileWindow)

// The fixture project against the controller emulator: PLC Write sends it, PLC Read into
// the open project rebuilds every function-block window with the same networks.
class TestFbThroughController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFbProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {}); }

    void writeThenReadRebuildsEqualWindows()
    {
        linktest::FastTimings fast;
        tvemu::Controller controller;
        tvemu::ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ50");
        cfg.points = 32;
        cfg.capacitySteps = 128000;
        controller.reset(cfg);
        tvemu::TcpEmulator server(&controller);
        server.start();
        PLC::setLibraryFolder(linktest::realLibraryFolder());
        const quint16 port = server.port();
        {
            shelltest::Shell shell;
            tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
                ip = QStringLiteral("127.0.0.1");
                p = port;
            });
            MainWindow &w = shell.window();
            w.resize(1280, 900);
            w.show();
            const QString path = shell.home().path("projects/Mixer.tvp");
            QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"),
                                           {"MAIN", "SBR_1", "FB_1####FunctionBlock###"},
                                           QStringLiteral("RZ50/60TD")));
            const auto add = [&path](const fbtest::File &f) {
                return fbtest::addMember(path, f.title + QStringLiteral(".pgm"),
                                         fbtest::scrambled(fbtest::plainStream(f)));
            };
            QVERIFY(add(textBody("MAIN", {"LD\tX0\nCALL\tSBR_1\nLD\tX2\nFB_CALL\tFB_1\tX4\tY4",
                                          "LD\tX1\nMOV\tK5\tD10"})));
            QVERIFY(add(textBody("SBR_1", {"LD\tX3\nOUT\tY3"})));
            QVERIFY(add(textBody("FB_1", {"LD\tmotor\nOUT\tlamp"}, true)));
            QVERIFY(shell.openThroughFileMenu(path));
            QCoreApplication::processEvents();
            QVERIFY(communication::instance());
            if (communication *link = communication::instance())
                link->setLinkType(4);
            const auto lists = [&w] {
                QStringList all;
                for (const char *name : {"MAIN", "SBR_1", "FB_1"}) {
                    auto *f = qobject_cast<fbProgramWnd *>(
                        w.middleWin()->findWnd(WND_FUNCTION_BLOCK, QString::fromLatin1(name)));
                    QStringList lines;
                    if (!f || !f->contentFrame()->toInstructionList(lines))
                        return QStringList{QStringLiteral("<%1 missing>").arg(name)};
                    for (const QString &line : qAsConst(lines))
                        if (line != QLatin1String("NET_DIV"))
                            all << QString::fromLatin1(name) + QLatin1Char(':') + line;
                }
                return all;
            };
            QStringList shownMessages;
            const auto transfer = [&w, &shownMessages](QAction *action, bool read) {
                tvtest::ScriptedInteraction ui;
                ui.answerDialog([&](QDialog *d) {
                    d->show();
                    shelltest::buttonOf(d, QStringLiteral("Parameter and Program"))->click();
                    linktest::answerProgress(ui);
                    if (read) {
                        if (auto *r = qobject_cast<readProjectDlg *>(d))
                            r->executeButton()->click();
                    } else if (auto *wr = qobject_cast<MenuPLCWriteDialog *>(d)) {
                        wr->executeButton()->click();
                    }
                    return shelltest::waitClosed(d);
                });
                TV_TRIGGER(action);
                shownMessages << ui.messageTexts();
            };
            transfer(w.actionPlc()->writeAction, false);
            QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                     qPrintable(w.outputDock()->messages().join('\n') + shownMessages.join('\n')));
            // The compile gave the block's variables their local addresses.
            const QStringList before = lists();
            QVERIFY(before.contains(QStringLiteral("FB_1:CREATE_VAR L0 0 1 //motor")));
            transfer(w.actionPlc()->readAction, true);
            QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Upload succeed .")),
                     qPrintable(w.outputDock()->messages().join('\n')));
            QCOMPARE(lists().join(QLatin1Char('|')), before.join(QLatin1Char('|')));
        }
        tvlink::setEthernetTargetProvider({});
        PLC::setLibraryFolder(QString());
    }
};

TV_TEST_CLASS(TestFbThroughController)

#include "tst_fbcompile.moc"
