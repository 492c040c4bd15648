// Find, replace and go-to in function-block windows: the Component, Instruction and
// String searches in both directions with and without wrapping, find-all hits, each
// ladder replacement its own undo step, refusals ending a replace-all, the
// instruction-list text search, and in the running program Find All over the windows,
// a double click on a hit and the go-to dialog.
#include "../shell/shellfixture.h"
#include "fbfixtures.h"

#include "actionedit.h"
#include "actiongroups.h"
#include "codearea.h"
#include "codeareamodel.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "findinsdlg.h"
#include "findresultdlg.h"
#include "findoptions.h"
#include "gotodlg.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "modelfixture.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "wndtype.h"
#include "useraction.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

namespace {

// The lookups in this file go through the one module instance, so they succeed only while a model
// is loaded. Both test classes load one in initTestCase() before they ask for a definition.
insModule &ins()
{
    return *insModule::instance();
}

// Places one instruction straight into a cell and bypasses the window's editing commands, so a
// test body starts with no undo history. The mnemonic must exist in the loaded model, and row and
// column count from 0.
void put(fbbody::Network &n, int row, int column, const char *mnemonic, const QStringList &operands)
{
    // The grid is grown until the row exists, so rows may be skipped: MOV on row 3 after row 1
    // also creates an empty row 2.
    while (n.grid->rowCount() <= row)
        n.grid->appendRow();
    n.grid->cellAt(row, column)
        ->setElement(
            ins().createElement(ins().definitionByName(QString::fromLatin1(mnemonic)), operands));
}

// Network 1 "Motor": LD X0, LD X10, OUT Y0 on row 0; MOV D0 D1, MOV D1 D0 and MOV D0 D5
// on rows 1, 3 and 5 of column 1. Network 2 "Pump" (note "starts the pump"): LD X0,
// OUT Y1. Network 3 (note "Pump wiring"): LD M0, INC D10; MOV D10 D0 two rows below.
fbbody::Body body()
{
    // The positions below are what the expected values in the data tables refer to. Moving or
    // adding an element here changes the reached cells, the hit lists and the undo counts of
    // several tests.
    fbbody::Body b;
    b.resetToDefault(3);
    fbbody::Network &a = *b.networks[0];
    a.title = QStringLiteral("Motor");
    put(a, 0, 0, "LD", {"X0"});
    // X10 sits right after X0 so that a search for X0 or X1 that accepted part of an operand would
    // stop here and fail.
    put(a, 0, 1, "LD", {"X10"});
    put(a, 0, 2, "OUT", {"Y0"});
    put(a, 1, 1, "MOV", {"D0", "D1"});
    // D0 is the second operand here and the first one on rows 1 and 5. That separates a component
    // search, which takes either operand, from an instruction search, which compares operands in
    // order.
    put(a, 3, 1, "MOV", {"D1", "D0"});
    put(a, 5, 1, "MOV", {"D0", "D5"});
    a.grid->appendRow();
    fbbody::Network &p = *b.networks[1];
    p.title = QStringLiteral("Pump");
    p.note = QStringLiteral("starts the pump");
    put(p, 0, 0, "LD", {"X0"});
    put(p, 0, 1, "OUT", {"Y1"});
    fbbody::Network &w = *b.networks[2];
    w.note = QStringLiteral("Pump wiring");
    put(w, 0, 0, "LD", {"M0"});
    put(w, 0, 1, "INC", {"D10"});
    put(w, 2, 1, "MOV", {"D10", "D0"});
    // This runs after the last put(), because elements and rows were added directly to the grids.
    // The height follows the final row count: a network of three rows gets 3 * 72 + 37 = 253.
    for (const auto &n : b.networks) {
        n->grid->updateCovered();
        n->height = n->grid->rowCount() * 72 + 37;
    }
    return b;
}

// Gives a cell as mnemonic and operands joined by single spaces, such as "MOV D0 D1". A cell that
// does not exist and a cell without an element both give an empty string, so a comparison with
// expected text fails instead of crashing. The network index counts from 0.
QString cellText(const fbContentFrame &f, int network, int row, int column)
{
    const codeAreaCell *cell = f.item(network)->codeArea()->cellAt(row, column);
    const instructionBaseClass *e = cell ? cell->element() : nullptr;
    if (!e)
        return QString();
    return (QStringList{e->definition()->mnemonic()} + e->operands()).join(QLatin1Char(' '));
}

// Writes the cursor as network:row:column, all three from 0, so that one comparison covers the
// whole position. The first LD X0 of network 2 reads "1:0:0".
QString position(const fbContentFrame &f)
{
    return QStringLiteral("%1:%2:%3")
        .arg(f.currentNetwork())
        .arg(f.currentRow())
        .arg(f.currentColumn());
}

// The find dialog's options as a test sets them.
class Options : public tv::FindOptionsSource
{
public:
    // Tests change this in place through set(). The source stays installed by pointer, so a change
    // in the middle of a test needs no new installation.
    tv::FindOptions options;
    tv::FindOptions findOptions() const override { return options; }
};

} // namespace

// Drives one fbContentFrame directly, without the main window or the find dialog. Each test builds
// its frame with makeFrame() and picks the search with set(); the frame's find and replace calls
// get their options from the installed source, not from parameters.
class TestFbFind : public QObject
{
    Q_OBJECT
    Options m_options;
    std::unique_ptr<fbContentFrame> m_frame;

    fbContentFrame &frame() { return *m_frame; }
    // Replaces any earlier frame with a new one showing body(). Code mode 0 gives the ladder; any
    // other value also fills in the instruction-list texts, and the mode goes both to the frame
    // and to the body so that the two agree.
    void makeFrame(int codeMode = 0)
    {
        m_frame = std::make_unique<fbContentFrame>(codeMode, false, nullptr);
        fbbody::Body b = body();
        b.codeMode = codeMode;
        if (codeMode != 0) {
            // The uneven spacing here and the lower-case mov in the next network are intended:
            // they show that matching ignores both, while a selection keeps the text as it was
            // typed.
            b.networks[0]->text = QStringLiteral("LD X0\nMOV    D0   D1\nOUT Y0");
            b.networks[1]->text = QStringLiteral("LD X1\nmov D0 D5");
            b.networks[2]->text = QStringLiteral("LD M0");
        }
        m_frame->setBody(std::move(b));
        m_frame->resize(1000, 700);
        m_frame->show();
    }
    // Type 1 searches components, 2 instructions and 3 strings; direction 1 goes upward and 2
    // downward. Each call sets all five options, so an argument left out returns to its default
    // and nothing carries over from an earlier call.
    void set(int type, int direction = 2, bool loop = false, bool caseSensitive = false,
             bool whole = false)
    {
        m_options.options.findType = type;
        m_options.options.findDirection = direction;
        m_options.options.loopLookup = loop;
        m_options.options.caseSensitive = caseSensitive;
        m_options.options.wholeMatching = whole;
    }

private slots:
    void initTestCase()
    {
        // body() looks up its mnemonics in this model, so the tests cannot go on without it.
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
    }
    void cleanupTestCase() { tvtest::unloadModel(); }
    void init() { tv::installFindOptionsSource(&m_options); }
    void cleanup()
    {
        // The frame goes first, so none is left alive when the options source is taken away.
        m_frame.reset();
        tv::installFindOptionsSource(nullptr);
    }

    // Each row gives the options, a start cell, a query and the cell the search should reach. The
    // cells refer to the elements placed by body(), and rows expecting no hit also check that the
    // cursor has not moved.
    void find_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("start"); // network:row:column, network from 0
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("reached"); // empty: not found, the cursor stays
        // The search begins after the cursor cell, so LD X0 at the start is not found again. X10
        // beside it is a different operand, and the hit is the LD X0 of network 2.
        QTest::newRow("component skips X10 and the cursor cell")
            << 1 << 2 << false << false << false << "0:0:0"
            << "X0"
            << "1:0:0";
        QTest::newRow("component past the last without loop")
            << 1 << 2 << false << false << false << "1:0:0"
            << "X0"
            << "";
        QTest::newRow("component past the last with loop")
            << 1 << 2 << true << false << false << "1:0:0"
            << "X0"
            << "0:0:0";
        // From MOV D0 D1 the next cell holding D0 is MOV D1 D0, where it is the second operand.
        QTest::newRow("component in either operand") << 1 << 2 << false << false << false << "0:1:1"
                                                     << "D0"
                                                     << "0:3:1";
        QTest::newRow("component upward") << 1 << 1 << false << false << false << "0:5:1"
                                          << "D0"
                                          << "0:3:1";
        // The case option is off and wrapping is on, yet x0 finds nothing: a component search in
        // the ladder compares case whatever the option says.
        QTest::newRow("component is case-sensitive") << 1 << 2 << true << false << false << "0:0:0"
                                                     << "x0"
                                                     << "";
        // The operand given must match in its own place. MOV D1 D0 on row 3 has D0 second and is
        // passed over, so the search reaches MOV D0 D5 on row 5.
        QTest::newRow("instruction with a first operand skips MOV D1 D0")
            << 2 << 2 << false << false << false << "0:1:1"
            << "MOV D0"
            << "0:5:1";
        QTest::newRow("instruction without operands upward")
            << 2 << 1 << false << false << false << "0:5:1"
            << "MOV"
            << "0:3:1";
        // The cursor is on the first cell, so going upward has to continue from the end of the
        // last network, where MOV D10 D0 is the last element.
        QTest::newRow("instruction upward wraps to the end")
            << 2 << 1 << true << false << false << "0:0:0"
            << "MOV D10"
            << "2:2:1";
        QTest::newRow("instruction upward without loop at the top")
            << 2 << 1 << false << false << false << "0:0:0"
            << "MOV D10"
            << "";
        // MOV D0 D1 on row 1 agrees in the first operand but not in the second, so the search goes
        // on to row 5.
        QTest::newRow("instruction with every operand")
            << 2 << 2 << false << false << false << "0:0:0"
            << "MOV D0 D5"
            << "0:5:1";
        QTest::newRow("instruction operands in order only")
            << 2 << 2 << true << false << false << "0:0:0"
            << "MOV D5 D0"
            << "";
        QTest::newRow("string in a title, any case") << 3 << 2 << false << false << false << "0:0:0"
                                                     << "pump"
                                                     << "1:0:0";
        QTest::newRow("string whole title") << 3 << 2 << false << false << true << "0:0:0"
                                            << "Pump"
                                            << "1:0:0";
        // The note "Pump wiring" is contained in the query but not equal to it, and whole matching
        // wants equality. Wrapping is on, so all networks have been tried.
        QTest::newRow("string whole, nothing equal") << 3 << 2 << true << false << true << "0:0:0"
                                                     << "pump wiring x"
                                                     << "";
        // The title "Pump" fails on its capital letter, and the same network is reached through
        // its note "starts the pump".
        QTest::newRow("string case-sensitive finds the note")
            << 3 << 2 << false << true << false << "0:0:0"
            << "pump"
            << "1:0:0";
        QTest::newRow("string case-sensitive misses") << 3 << 2 << true << true << false << "0:0:0"
                                                      << "PUMP"
                                                      << "";
        QTest::newRow("string upward reaches network 1")
            << 3 << 1 << false << false << false << "2:0:0"
            << "motor"
            << "0:0:0";
        // Unlike the cell searches, a string search tries the current network first, so a cursor
        // already on a matching network stays where it is and the call still reports a hit.
        QTest::newRow("string stays on a matching current network")
            << 3 << 2 << false << false << false << "2:0:0"
            << "wiring"
            << "2:0:0";
        QTest::newRow("string downward wraps") << 3 << 2 << true << false << false << "1:0:0"
                                               << "Motor"
                                               << "0:0:0";
        QTest::newRow("string downward without loop")
            << 3 << 2 << false << false << false << "1:0:0"
            << "Motor"
            << "";
    }
    void find()
    {
        QFETCH(int, type);
        QFETCH(int, direction);
        QFETCH(bool, loop);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, whole);
        QFETCH(QString, start);
        QFETCH(QString, query);
        QFETCH(QString, reached);
        makeFrame();
        set(type, direction, loop, caseSensitive, whole);
        const QStringList s = start.split(QLatin1Char(':'));
        // Only the network differs in its base: this call counts it from 1, while rows and columns
        // count from 0 as in the start text. "1:0:0" is passed as 2, 0, 0.
        frame().setCurrentFocusPos(s.at(0).toInt() + 1, s.at(1).toInt(), s.at(2).toInt());
        QCOMPARE(frame().find(query), !reached.isEmpty());
        // A failed search must leave the cursor at its start, so the start text serves as the
        // expected position.
        QCOMPARE(position(frame()), reached.isEmpty() ? start : reached);
        QCOMPARE(frame().undoStack()->count(), 0);
    }

    // Hits count the network from 1 but the row and column from 0, so MOV D10 D0 in the third
    // network reads "3:2:1". They are listed in document order, and the comparison depends on that
    // order.
    void findAll_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("hits"); // network from 1:row:column
        QTest::newRow("component") << 1 << "X0"
                                   << "1:0:0 2:0:0";
        QTest::newRow("component in any operand") << 1 << "D0"
                                                  << "1:1:1 1:3:1 1:5:1 3:2:1";
        QTest::newRow("component whole operand only") << 1 << "X1"
                                                      << "";
        // MOV D1 D0 at 1:3:1 is left out because D0 is not its first operand. The component search
        // for D0 above does list it.
        QTest::newRow("instruction") << 2 << "MOV D0"
                                     << "1:1:1 1:5:1";
        QTest::newRow("instruction mnemonic in any case") << 2 << "inc"
                                                          << "3:0:1";
        QTest::newRow("not a mnemonic") << 2 << "XYZ D0"
                                        << "";
        // Networks 2 and 3 both hold the word in a title or note, but the string search adds no
        // entries to a hit list.
        QTest::newRow("string adds nothing") << 3 << "Pump"
                                             << "";
    }
    void findAll()
    {
        QFETCH(int, type);
        QFETCH(QString, query);
        QFETCH(QString, hits);
        makeFrame();
        set(type);
        QList<FIND_RESULT> found;
        found << FIND_RESULT(); // appended to, never cleared
        frame().findAll(query, QStringLiteral("Block"), found);
        QStringList got;
        // Index 0 is the entry put in beforehand, so the hits begin at 1.
        for (int i = 1; i < found.size(); ++i) {
            const FIND_RESULT &r = found.at(i);
            QCOMPARE(r.wndType, int(WND_FUNCTION_BLOCK));
            QCOMPARE(r.wndName, QStringLiteral("Block"));
            QCOMPARE(r.codeMode, 0);
            got << QStringLiteral("%1:%2:%3").arg(r.network).arg(r.row).arg(r.column);
        }
        QCOMPARE(got.join(QLatin1Char(' ')), hits);
        // Collecting hits must not move the cursor, unlike find().
        QCOMPARE(position(frame()), QStringLiteral("0:0:0"));
    }

    // Each replacement is one undo step; a replace-all of D10 changes both elements.
    void replaceAllComponent()
    {
        makeFrame();
        set(1);
        QVERIFY(frame().replaceAll(QStringLiteral("D10"), QStringLiteral("D20")));
        QCOMPARE(cellText(frame(), 2, 0, 1), QStringLiteral("INC D20"));
        QCOMPARE(cellText(frame(), 2, 2, 1), QStringLiteral("MOV D20 D0"));
        QCOMPARE(frame().undoStack()->count(), 2);
        frame().undo();
        // Undo goes backward through the replacements: the later MOV returns to D10 while INC
        // still shows D20. A single step for the whole replace-all would have restored both here.
        QCOMPARE(cellText(frame(), 2, 0, 1), QStringLiteral("INC D20"));
        QCOMPARE(cellText(frame(), 2, 2, 1), QStringLiteral("MOV D10 D0"));
        frame().undo();
        QCOMPARE(cellText(frame(), 2, 0, 1), QStringLiteral("INC D10"));
        // Nothing to replace: false, nothing pushed.
        QVERIFY(!frame().replaceAll(QStringLiteral("D99"), QStringLiteral("D20")));
        // The index is checked because the count still includes the two undone steps, which remain
        // available for redo. A newly pushed step would have moved the index to 1.
        QCOMPARE(frame().undoStack()->index(), 0);
    }

    // Replace changes the match at the cursor, then goes on to the next one; away from a
    // match it only finds.
    void replaceAtCursor()
    {
        makeFrame();
        set(2);
        // A replacement with an unknown mnemonic changes nothing, so this check makes a model
        // without LDI fail here and not in the comparisons further down.
        QVERIFY(ins().definitionByName(QStringLiteral("LDI")));
        // This is the OUT Y0 of network 1. It does not match LD X0, so the first replace() only
        // moves the cursor on to the next LD X0, in network 2.
        frame().setCurrentFocusPos(1, 0, 2);
        QVERIFY(frame().replace(QStringLiteral("LD X0"), QStringLiteral("LDI X0")));
        QCOMPARE(position(frame()), QStringLiteral("1:0:0"));
        QCOMPARE(frame().undoStack()->count(), 0);
        QCOMPARE(cellText(frame(), 1, 0, 0), QStringLiteral("LD X0"));
        // On the match: LD X0 becomes LDI X0, the next LD X0 is wrapped to.
        set(2, 2, true);
        // The result tells whether a next match was found, not whether something was replaced. It
        // is true here because the search wraps to network 1.
        QVERIFY(frame().replace(QStringLiteral("LD X0"), QStringLiteral("LDI X0")));
        QCOMPARE(cellText(frame(), 1, 0, 0), QStringLiteral("LDI X0"));
        QCOMPARE(frame().undoStack()->count(), 1);
        QCOMPARE(position(frame()), QStringLiteral("0:0:0"));
        // A component replacement keeps the instruction.
        set(1);
        // The cell holds MOV D0 D1. Only its second operand becomes D7, and the search then stops
        // at MOV D1 D0 on row 3, where D1 comes first.
        frame().setCurrentFocusPos(1, 1, 1);
        QVERIFY(frame().replace(QStringLiteral("D1"), QStringLiteral("D7")));
        QCOMPARE(cellText(frame(), 0, 1, 1), QStringLiteral("MOV D0 D7"));
        QCOMPARE(position(frame()), QStringLiteral("0:3:1"));
        QCOMPARE(frame().undoStack()->count(), 2);
        // One undo takes back just the component replacement.
        frame().undo();
        QCOMPARE(cellText(frame(), 0, 1, 1), QStringLiteral("MOV D0 D1"));
    }

    // An output put where an instruction follows is refused with the placement message;
    // the refusal ends the replace-all.
    void refusalEndsReplaceAll()
    {
        makeFrame();
        set(2);
        tvtest::ScriptedInteraction ui;
        QVERIFY(!frame().replaceAll(QStringLiteral("LD X0"), QStringLiteral("OUT Y5")));
        // Two cells match LD X0 and both have an instruction after them. A single message
        // therefore shows that the second one was not tried after the first refusal.
        QCOMPARE(ui.messageTexts().size(), 1);
        QCOMPARE(frame().undoStack()->count(), 0);
        QCOMPARE(cellText(frame(), 0, 0, 0), QStringLiteral("LD X0"));
        QCOMPARE(cellText(frame(), 1, 0, 0), QStringLiteral("LD X0"));
        // A replacement naming no instruction replaces nothing and says nothing.
        ui.clear();
        QVERIFY(!frame().replaceAll(QStringLiteral("LD X0"), QStringLiteral("NOSUCH")));
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(frame().undoStack()->count(), 0);
    }

    // Titles and notes: whole or partial, each changed text its own step.
    void replaceStrings()
    {
        makeFrame();
        set(3);
        QVERIFY(frame().replaceAll(QStringLiteral("pump"), QStringLiteral("Fan")));
        QCOMPARE(frame().item(1)->titleText(), QStringLiteral("Fan"));
        QCOMPARE(frame().item(1)->noteText(), QStringLiteral("starts the Fan"));
        QCOMPARE(frame().item(2)->noteText(), QStringLiteral("Fan wiring"));
        // Title and note of network 2 are separate steps, and the note of network 3 is the third.
        // The search ignores case, while the replacement goes in exactly as given.
        QCOMPARE(frame().undoStack()->count(), 3);
        while (frame().undoStack()->canUndo())
            frame().undo();
        QCOMPARE(frame().item(1)->titleText(), QStringLiteral("Pump"));
        QCOMPARE(frame().item(2)->noteText(), QStringLiteral("Pump wiring"));
        // Whole matching replaces only a text equal to the query; the next match follows.
        set(3, 2, false, true, true);
        // False although the title does change: the result belongs to the search that follows.
        // With whole, case-sensitive matching, neither "starts the pump" nor "Pump wiring" equals
        // "Pump", so no next match exists.
        QVERIFY(!frame().replace(QStringLiteral("Pump"), QStringLiteral("Fan")));
        QCOMPARE(frame().item(1)->titleText(), QStringLiteral("Fan"));
        QCOMPARE(frame().item(1)->noteText(), QStringLiteral("starts the pump"));
        QCOMPARE(frame().item(2)->noteText(), QStringLiteral("Pump wiring"));
    }

    // The instruction-list view: lines compared without case and white space, the hit
    // selected in its text view, replacements as text edits of the view.
    void instructionListText()
    {
        makeFrame(1);
        set(2);
        fbCodeArea *first = frame().item(0)->codeArea();
        fbCodeArea *second = frame().item(1)->codeArea();
        QVERIFY(frame().find(QStringLiteral("mov d0")));
        QCOMPARE(frame().currentNetwork(), 0);
        // The selection covers the characters in the view, with all four spaces, although the
        // query has one space and lower-case letters.
        QCOMPARE(first->textCursor().selectedText(), QStringLiteral("MOV    D0"));
        QVERIFY(frame().find(QStringLiteral("mov d0")));
        QCOMPARE(frame().currentNetwork(), 1);
        QCOMPARE(second->textCursor().selectedText(), QStringLiteral("mov D0"));
        // Both hits have been visited and wrapping is off, so a third search finds nothing.
        // Turning the direction round then leads back to network 1.
        QVERIFY(!frame().find(QStringLiteral("mov d0")));
        set(2, 1);
        QVERIFY(frame().find(QStringLiteral("mov d0")));
        QCOMPARE(frame().currentNetwork(), 0);

        QList<FIND_RESULT> hits;
        frame().findAll(QStringLiteral("MOV D0"), QStringLiteral("B"), hits);
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits.at(1).network, 2);
        // In the instruction-list view the row of a hit is its line counted from 0, so the second
        // line of network 2 gives 1.
        QCOMPARE(hits.at(1).row, 1);
        QCOMPARE(hits.at(1).codeMode, 1);
        // Only the mnemonic of the query "MOV D0" is kept as the last find text here.
        QCOMPARE(frame().lastFindText(), QStringLiteral("MOV"));

        // Replace at the selection, then the next hit is selected.
        set(2);
        // The upward search left its selection in network 1, so this one goes on to the mov D0 of
        // network 2. The replace() below needs that selection to work on.
        QVERIFY(frame().find(QStringLiteral("MOV D0")));
        QCOMPARE(frame().currentNetwork(), 1);
        // The selected "mov D0" is replaced and the rest of its line, D5, remains. No further MOV
        // D0 follows in this direction, so the result is false.
        QVERIFY(!frame().replace(QStringLiteral("MOV D0"), QStringLiteral("MOV D7")));
        QCOMPARE(frame().body().networks[1]->text, QStringLiteral("LD X1\nMOV D7 D5"));
        // Replace-all edits each line holding the text; the view's undo takes it back.
        set(1);
        QVERIFY(frame().replaceAll(QStringLiteral("D1"), QStringLiteral("D9")));
        // The edited line is written again with single spaces, so its original spacing is lost
        // until undo. The lines around it are untouched.
        QCOMPARE(frame().body().networks[0]->text, QStringLiteral("LD X0\nMOV D0 D9\nOUT Y0"));
        // Text edits do not reach the frame's undo stack. They belong to the document of the
        // network's own text view, which is why the undo below is called there.
        QCOMPARE(frame().undoStack()->count(), 0);
        first->document()->undo();
        QCOMPARE(frame().body().networks[0]->text, QStringLiteral("LD X0\nMOV    D0   D1\nOUT Y0"));

        // Go to line 2, column 1 of network 2.
        frame().gotoIndex(2, 2, 1);
        QCOMPARE(frame().currentNetwork(), 1);
        // gotoIndex() counts lines from 1, while the text cursor counts blocks from 0. In this
        // view the column picks a word, which is selected: column 1 is the mnemonic.
        QCOMPARE(second->textCursor().blockNumber(), 1);
        QCOMPARE(second->textCursor().selectedText(), QStringLiteral("MOV"));
    }

    // A device shown with its symbol ("lamp:Y7") is found and replaced as a whole word,
    // inside a longer device it is not.
    void instructionListSymbolForm()
    {
        makeFrame(1);
        set(1);
        frame().item(2)->codeArea()->setPlainText(QStringLiteral("LD\tY70\nOUT\tlamp:Y7"));
        QList<FIND_RESULT> hits;
        frame().findAll(QStringLiteral("Y7"), QStringLiteral("B"), hits);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().row, 1);
        QVERIFY(frame().replaceAll(QStringLiteral("Y7"), QStringLiteral("Y6")));
        // The symbol "lamp" stays in front of the new device. The changed line has its tab turned
        // into a space, while the line with Y70 keeps its tab because nothing in it matched.
        QCOMPARE(frame().body().networks[2]->text, QStringLiteral("LD\tY70\nOUT lamp:Y6"));
    }

    // The go-to target counts from 1; a zero row or column goes to the title.
    void gotoIndex()
    {
        makeFrame();
        frame().gotoIndex(3, 2, 2);
        QCOMPARE(position(frame()), QStringLiteral("2:1:1"));
        frame().gotoIndex(9, 1, 40);
        // Targets out of range are limited to the nearest existing place: network 9 becomes the
        // last of three, and column 40 becomes index 31, the last column.
        QCOMPARE(position(frame()), QStringLiteral("2:0:31"));
        frame().gotoIndex(2, 0, 0);
        // The window is asked for its focus widget because that answer does not depend on the
        // window being active on the desktop.
        QCOMPARE(frame().window()->focusWidget(),
                 static_cast<QWidget *>(frame().item(1)->titleEdit()));
    }
};

TV_TEST_CLASS(TestFbFind)

// Find and go-to from the running program over two function-block windows.
class TestFbFindWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;
    // The type codes of LD and OUT in the loaded model, filled in once by initTestCase(). The
    // project files store these codes instead of mnemonics.
    qint32 m_ld = -1;
    qint32 m_out = -1;

    MainWindow &window() { return m_shell->window(); }

    // Opens a program the way a user does, by a double click in the project tree. Returns null
    // when the tree has no such item or when no function-block window of that name results, so
    // callers must check it.
    fbProgramWnd *open(const QString &name)
    {
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = fbtest::findTreeItem(t.model(), name);
        if (!at.isValid())
            return nullptr;
        // A click needs a visible rectangle. An item under a collapsed parent has none, and one
        // outside the viewport would not receive the mouse events, so the tree is expanded and
        // scrolled first.
        t.expandAll();
        t.scrollTo(at);
        QTest::mousePress(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        return qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, name));
    }
    // A network holding LD <contact> and OUT Y0, then a network with LD X0 on row 1.
    static QByteArray bodyFile(const QString &title, const QString &contact, qint32 ld, qint32 out)
    {
        using fbtest::Cell;
        fbtest::File f;
        f.title = title;
        fbtest::Net a;
        a.rows = {QList<Cell>{Cell{0, false, ld, {contact}, QString()},
                              Cell{0, false, out, {"Y0"}, QString()}}};
        fbtest::Net b;
        b.number = 2;
        // The same height formula as in body(): two rows give 2 * 72 + 37 = 181.
        b.height = 2 * 72 + 37;
        // The first row is deliberately empty. It puts LD X0 on row 1, so the tests can tell the
        // row of a hit from its default of 0.
        b.rows = {QList<Cell>(), QList<Cell>{Cell{0, false, ld, {"X0"}, QString()}}};
        f.networks << a << b;
        return fbtest::scrambled(fbtest::plainStream(f));
    }
    // MAIN of one network: LD X1, OUT Y0.
    QByteArray oneNetwork() const
    {
        using fbtest::Cell;
        fbtest::File f;
        f.title = QStringLiteral("MAIN");
        fbtest::Net a;
        a.rows = {QList<Cell>{Cell{0, false, m_ld, {"X1"}, QString()},
                              Cell{0, false, m_out, {"Y0"}, QString()}}};
        f.networks << a;
        return fbtest::scrambled(fbtest::plainStream(f));
    }
    // Builds a project with the programs MAIN and Valve and opens it through the file menu. An
    // empty argument gives MAIN the usual two-network body. Returns false as soon as one step
    // fails.
    bool openProject(const QByteArray &main = QByteArray())
    {
        if (!shelltest::makeProject(m_path, QString(), QStringLiteral("0"), {"MAIN", "Valve"},
                                    QStringLiteral("RZ50/60TD")))
            return false;
        // The order matters: both program bodies must be in the project file before it is opened.
        // MAIN has X0 in both networks, but Valve starts with X1, so X0 occurs three times in all.
        return fbtest::addMember(m_path, QStringLiteral("MAIN.pgm"),
                                 main.isEmpty() ? bodyFile("MAIN", "X0", m_ld, m_out) : main) &&
               fbtest::addMember(m_path, QStringLiteral("Valve.pgm"),
                                 bodyFile("Valve", "X1", m_ld, m_out)) &&
               m_shell->openThroughFileMenu(m_path);
    }

private slots:
    void initTestCase()
    {
        // The type codes of the files, read before any project loads its model.
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        m_ld = ins().definitionByName(QStringLiteral("LD"))->typeCode();
        m_out = ins().definitionByName(QStringLiteral("OUT"))->typeCode();
        // Unloaded again so that each project opened later loads the model itself, as in the
        // running program.
        tvtest::unloadModel();
        registerFbProgramWindow();
    }
    // The window factory is set for MiddleWin as a whole and outlives each shell, so it is removed
    // once the class is done.
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {}); }
    void init()
    {
        // Each test gets its own shell, and the project path lies in that shell's home, so no file
        // or open window carries over.
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Find.tvp");
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }
    void cleanup() { m_shell.reset(); }

    void findAllOverWindowsAndGoTo()
    {
        QVERIFY(openProject());
        fbProgramWnd *main = open(QStringLiteral("MAIN"));
        QVERIFY(main);
        TV_TRIGGER(window().actionEdit()->findAction);
        auto *find = qobject_cast<findInsDlg *>(window().middleWin()->findDialog());
        QVERIFY(find && find->isVisible());
        find->setFindType(1);
        // Place 2 takes in both programs. Place 1, used further down, keeps to the current window.
        find->setFindPlace(2);
        find->setFindText(QStringLiteral("X0"));
        tvtest::ScriptedInteraction ui;
        QTest::mouseClick(find->findAllButton(), Qt::LeftButton);
        // MAIN's two contacts and Valve's one, window by window, in the result dialog.
        QTableWidget *table = find->resultDialog()->table();
        QVERIFY(find->resultDialog()->isVisible());
        QCOMPARE(table->rowCount(), 3);
        QStringList names;
        for (const FIND_RESULT &hit : find->results())
            names << QStringLiteral("%1 [%2, %3]").arg(hit.wndName).arg(hit.row).arg(hit.column);
        // The index is taken before the names are sorted, because it is also the row of the hit in
        // the result table.
        const int valveHit = names.indexOf(QStringLiteral("Valve [1, 0]"));
        QVERIFY(valveHit >= 0);
        QCOMPARE(table->item(valveHit, 2)->text(), QStringLiteral("Valve"));
        QCOMPARE(table->item(valveHit, 3)->text(), QStringLiteral(" NetNo: %1  Row: 1  Column: 0 ")
                                                       .arg(find->results().at(valveHit).network));
        // Sorted so that the test does not depend on which of the two programs is searched first.
        names.sort();
        QCOMPARE(names, (QStringList{"MAIN [0, 0]", "MAIN [1, 0]", "Valve [1, 0]"}));
        QCOMPARE(ui.messageTexts(), QStringList());
        // A language switch there and back leaves each hit's network in its row.
        const QString valvePosition = table->item(valveHit, 3)->text();
        window().switchLanguage(1);
        TV_TRY_COMPARE(find->windowTitle(), QStringLiteral("查找/替换"));
        window().switchLanguage(0);
        TV_TRY_COMPARE(find->windowTitle(), QStringLiteral("Find/Replace"));
        QCOMPARE(table->item(valveHit, 3)->text(), valvePosition);

        // A double click on Valve's hit shows Valve with the cursor on it.
        const QRect at = table->visualItemRect(table->item(valveHit, 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at.center());
        auto *valve = qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("Valve")));
        QVERIFY(valve);
        TV_TRY_COMPARE(window().middleWin()->getCurrentWndName(), QStringLiteral("Valve"));
        QCOMPARE(window().middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(valve));
        // The hit names network 2, counted from 1, and the frame reports the same network as 1.
        QCOMPARE(valve->contentFrame()->currentNetwork(), 1);
        QCOMPARE(valve->contentFrame()->currentRow(), 1);
        QCOMPARE(valve->contentFrame()->item(1)->codeArea()->cursorRow(), 1);
        find->hide();

        // Edit > Go To asks for the network; network 1, row 1, column 2 is the OUT.
        TV_TRIGGER(window().actionEdit()->gotoAction);
        auto *go = qobject_cast<gotoDlg *>(window().middleWin()->gotoDialog());
        QVERIFY(go && go->isVisible());
        QVERIFY(go->isNetworkMode());
        // The dialog counts all three values from 1, so column 2 is column index 1 in the frame,
        // the cell of OUT Y0.
        go->setPosition(1, 1, 2);
        go->go();
        QCOMPARE(valve->contentFrame()->currentNetwork(), 0);
        QCOMPARE(valve->contentFrame()->currentColumn(), 1);
        go->hide();

        // Replace All in the current window: one undo step per element, Edit > Undo.
        TV_TRIGGER(window().actionEdit()->replaceAction);
        find->setFindPlace(1);
        find->setFindText(QStringLiteral("X0"));
        find->setReplaceText(QStringLiteral("X7"));
        QTest::mouseClick(find->replaceAllButton(), Qt::LeftButton);
        const fbContentFrame &f = *valve->contentFrame();
        // Valve is the current window and holds a single X0, in its second network; the X1 of its
        // first network does not match. That makes one step, and MAIN's stack must stay empty.
        QCOMPARE(f.undoStack()->count(), 1);
        QCOMPARE(f.item(1)->codeArea()->cellAt(1, 0)->element()->operands(), QStringList{"X7"});
        QCOMPARE(main->contentFrame()->undoStack()->count(), 0);
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(f.item(1)->codeArea()->cellAt(1, 0)->element()->operands(), QStringList{"X0"});
        // The interaction object has been collecting since before Find All, so this covers the
        // whole sequence up to here.
        QCOMPARE(ui.messageTexts(), QStringList());
        find->hide();
    }

    // In a block's instruction-list view, as in its ladder view, Edit > Replace takes a
    // device as a whole word: X1 is not replaced inside X10.
    void listReplaceTakesWholeWords_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Replace All") << true << QStringLiteral("LD X10\nOR X2\nOUT Y1\nLD X2");
        QTest::newRow("Replace") << false << QStringLiteral("LD X10\nOR X2\nOUT Y1\nLD X2");
    }
    void listReplaceTakesWholeWords()
    {
        QFETCH(bool, all);
        QFETCH(QString, expected);
        QVERIFY(openProject(oneNetwork()));
        fbProgramWnd *main = open(QStringLiteral("MAIN"));
        QVERIFY(main);
        TV_TRIGGER(window().actionView()->instructionListAction());
        // The change of view is waited for, because the text set below belongs to the
        // instruction-list view.
        TV_TRY_COMPARE(main->codeMode(), 1);
        fbContentFrame &f = *main->contentFrame();
        fbCodeArea *area = f.item(0)->codeArea();
        area->setPlainText(QStringLiteral("LD X10\nOR X1\nOUT Y1\nLD X1"));
        QCOMPARE(f.body().networks[0]->text, QStringLiteral("LD X10\nOR X1\nOUT Y1\nLD X1"));
        // The cursor starts before the first line, where nothing matches yet. The click counts
        // further down rely on this.
        area->moveCursor(QTextCursor::Start);
        f.setCurrentFocusPos(1, 0, 0);
        TV_TRIGGER(window().actionEdit()->replaceAction);
        auto *find = qobject_cast<findInsDlg *>(window().middleWin()->findDialog());
        QVERIFY(find && find->isVisible());
        find->setFindType(1);
        find->setFindPlace(1);
        find->setFindText(QStringLiteral("X1"));
        find->setReplaceText(QStringLiteral("X2"));
        tvtest::ScriptedInteraction ui;
        if (all) {
            QTest::mouseClick(find->replaceAllButton(), Qt::LeftButton);
        } else {
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(find->replaceButton(), Qt::LeftButton);
        }
        QCOMPARE(f.body().networks[0]->text, expected);
        find->hide();
    }
};

TV_TEST_CLASS(TestFbFindWindow)
#include "tst_fbfind.moc"
