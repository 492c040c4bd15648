// Ladder networks to instruction lists: the worked circuits, every message, the grid
// driver's grouping and notes, cross-reference entries and round trips.
#include "convtestutil.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QRandomGenerator>
#include <QTest>

using namespace convtest;

namespace {

// "line,column,TEXT" cells separated by ";"; TEXT "|" is a link down, "-" a line.
void build(Grid &g, const QString &spec, const QString &note = QStringLiteral("N"))
{
    g.header(note);
    int lines = 0;
    const QStringList cells = spec.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &c : cells)
        lines = qMax(lines, c.section(QLatin1Char(','), 0, 0).toInt() + 1);
    for (const QString &c : cells)
        if (c.section(QLatin1Char(','), 2) == QLatin1String("|"))
            lines = qMax(lines, c.section(QLatin1Char(','), 0, 0).toInt() + 2);
    // The lines must exist before any cell is placed, because a spec may name its cells in any
    // order and a link touches the line below.
    for (int i = 0; i < lines; ++i)
        g.line();
    for (const QString &c : cells) {
        const int line = c.section(QLatin1Char(','), 0, 0).toInt();
        const int col = c.section(QLatin1Char(','), 1, 1).toInt();
        // Without an end index section takes the rest of the cell, so a text containing a comma
        // would still arrive whole.
        const QString text = c.section(QLatin1Char(','), 2);
        // A link in column c joins the two lines at the left edge of that column. In the "push and
        // pop" circuit the link in column 2 therefore branches between M0 in column 1 and M1 in
        // column 2.
        if (text == QLatin1String("|"))
            g.link(line, col);
        else if (text == QLatin1String("-"))
            g.hline(line, col);
        else
            g.put(line, col, text);
    }
}

QStringList repeated(const QString &line, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << line;
    return out;
}

// Converts a list to blocks, the blocks to rows and the rows back to a list. If the first step
// refuses the text, the result is empty and the reasons go to errors, which is otherwise left
// untouched. If the ladder itself is refused, its messages come back in place of lines, so a
// comparison with the expected text fails and shows them.
QStringList roundTrip(const QStringList &list, QStringList *errors = nullptr)
{
    // The network fills this list through the pointer it is given, so the list is declared first
    // and outlives it.
    QList<ladderBlock *> blocks;
    ladderNetwork in(&blocks);
    QStringList errs;
    if (!in.listToNetworks(list, errs)) {
        if (errors)
            *errors = errs;
        return {};
    }
    QList<ladderRow *> rows = rowsFromBlocks(blocks);
    QStringList out;
    toList(rows, out);
    // The rows belong to this function once they are taken from the blocks, and the list texts in
    // out no longer need them.
    qDeleteAll(rows);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, except init, cleanup and the slots ending in _data,
// which supply the rows for the slot of the same name. A helper added to this class must therefore
// stay out of the private slots section.
class TestLadderToList : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so every circuit starts with a freshly loaded
    // model. A failed check here keeps the test body from running.
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ30"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    void circuits_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("contact and coil")
            << "0,1,LD M0;0,2,OUT Y0" << QStringList{"LD M0", "OUT Y0"};
        QTest::newRow("two coils")
            << "0,1,LD M0;0,2,OUT Y0;0,2,|;1,2,OUT Y1" << QStringList{"LD M0", "OUT Y0", "OUT Y1"};
        // The result after M0 feeds two branches, so it is pushed before the first and popped for
        // the last. A contact drawn as LD becomes AND when something already stands to its left.
        QTest::newRow("push and pop")
            << "0,1,LD M0;0,2,LD M1;0,2,|;0,3,OUT Y0;1,2,LD M2;1,3,OUT Y1"
            << QStringList{"LD M0", "MPS", "AND M1", "OUT Y0", "MPP", "AND M2", "OUT Y1"};
        // With three branches the middle one must leave the stored result in place for the next,
        // so it reads with MRD, and only the last removes it with MPP.
        QTest::newRow("push, read and pop")
            << "0,1,LD M0;0,2,LD M1;0,2,|;0,3,OUT Y0;1,2,LD M2;1,2,|;1,3,OUT Y1;2,2,LD M3;2,3,OUT "
               "Y2"
            << QStringList{"LD M0",  "MPS",    "AND M1", "OUT Y0", "MRD",
                           "AND M2", "OUT Y1", "MPP",    "AND M3", "OUT Y2"};
        // A coil does not change the result it receives, so a branch beginning at the coil's left
        // edge simply continues with AND M2 and needs no stack.
        QTest::newRow("branch after a coil") << "0,1,LD M0;0,2,OUT Y0;0,2,|;1,2,LD M2;1,3,OUT Y1"
                                             << QStringList{"LD M0", "OUT Y0", "AND M2", "OUT Y1"};
        QTest::newRow("parallel contact") << "0,1,LD M0;0,2,LD M2;0,2,|;0,3,OUT Y0;1,1,LD M1"
                                          << QStringList{"LD M0", "OR M1", "AND M2", "OUT Y0"};
        // M1 and M2 lie between the links in columns 2 and 3 and form a parallel block. The block
        // starts with its own LD, and ANB then puts it in series with M0.
        QTest::newRow("block series") << "0,1,LD M0;0,2,LD M1;0,2,|;0,3,OUT Y0;0,3,|;1,2,LD M2"
                                      << QStringList{"LD M0", "LD M1", "OR M2", "ANB", "OUT Y0"};
        QTest::newRow("pulse forms")
            << "0,1,LDP X0;0,2,LDF X1;0,3,OUT Y0" << QStringList{"LDP X0", "ANDF X1", "OUT Y0"};
        QTest::newRow("negated contacts")
            << "0,1,LDI X0;0,2,LDI X1;0,3,SET M0" << QStringList{"LDI X0", "ANI X1", "SET M0"};
        // A comparison takes three cells: placed in column 1 it fills columns 1 to 3, so the coil
        // stands in column 4.
        QTest::newRow("comparison contact three cells wide")
            << "0,1,LD= D0 K5;0,4,OUT Y0" << QStringList{"LD= D0 K5", "OUT Y0"};
        QTest::newRow("coils below a wide contact") << "0,1,LD= D0 K5;0,4,OUT Y0;0,4,|;1,4,OUT Y1"
                                                    << QStringList{"LD= D0 K5", "OUT Y0", "OUT Y1"};
        QTest::newRow("comparison in series")
            << "0,1,LD X0;0,2,LD> D0 K1;0,5,OUT Y0" << QStringList{"LD X0", "AND> D0 K1", "OUT Y0"};
        QTest::newRow("timer coil")
            << "0,1,LD X0;0,2,OUT T0 K10" << QStringList{"LD X0", "OUT T0 K10"};
        QTest::newRow("master control")
            << "0,1,LD X0;0,2,MC N0 M100" << QStringList{"LD X0", "MC N0 M100"};
        QTest::newRow("box") << "0,1,LD X0;0,2,MOV K1 D0" << QStringList{"LD X0", "MOV K1 D0"};
        QTest::newRow("rail instruction") << "0,1,MCR N0" << QStringList{"MCR N0"};
        // Plain lines carry the connection across columns 2 and 3 but add nothing to the list.
        QTest::newRow("lines between")
            << "0,1,LD X0;0,2,-;0,3,-;0,4,OUT Y0" << QStringList{"LD X0", "OUT Y0"};
        // the lower coil in the last column has nothing right of it, not a link to the rail
        QString full = QStringLiteral("0,1,LD= D0 K5");
        // Nine more comparisons start in columns 4, 7 and so on to 28. With the first they fill 10
        // * 3 = 30 columns, which leaves column 31 for the coils.
        for (int c = 4; c <= 28; c += 3)
            full += QStringLiteral(";0,%1,AND= D0 K5").arg(c);
        QTest::newRow("coils below each other in column 31")
            << full + ";0,31,OUT Y0;0,31,|;1,31,OUT Y1"
            << (QStringList{"LD= D0 K5"} + repeated("AND= D0 K5", 9) +
                QStringList{"OUT Y0", "OUT Y1"});
        // The wire fills columns 2 to 29, so the upper coil and the lower contact share column 30
        // and only the lower coil reaches column 31.
        QString wired = QStringLiteral("0,1,LD X0");
        for (int c = 2; c <= 29; ++c)
            wired += QStringLiteral(";0,%1,-").arg(c);
        QTest::newRow("branch to column 31 below a coil")
            << wired + ";0,30,OUT Y0;0,30,|;1,30,LD X1;1,31,OUT Y1"
            << QStringList{"LD X0", "OUT Y0", "AND X1", "OUT Y1"};
    }
    void circuits()
    {
        QFETCH(QString, spec);
        QFETCH(QStringList, lines);
        Grid g;
        build(g, spec);
        QStringList out;
        // On refusal out holds the messages instead of the list, so printing it gives the reason
        // for the failure.
        QVERIFY2(toList(g.rows, out), qPrintable(out.join('\n')));
        // The converted list has a tab between instruction and operands, while the data rows are
        // written with a space. The note line is added apart from tabbed.
        QCOMPARE(out, QStringList{"//N"} + tabbed(lines));
        // and back: the text converts to ladder and again to the same text
        QCOMPARE(roundTrip(out), out);
    }

    void messages_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QStringList>("messages");
        // The link in column 5 has nothing beside it on either line; the rung in columns 1 and 2
        // is complete, so the link alone causes the message.
        QTest::newRow("A link end without elements")
            << "0,1,LD M0;0,2,OUT Y0;0,5,|" << QStringList{"Row [1] column [5] error:"};
        QTest::newRow("B coil at the rail")
            << "0,1,OUT Y0"
            << QStringList{
                   "Row [1] column [1] error: instruction OUT cannot be linked With Generatrix"};
        QTest::newRow("C nothing at the rail")
            << "0,2,LD M0;0,3,OUT Y0"
            << QStringList{"Row [1] column [2] error: Link Without Generatrix"};
        // One missing coil is reported twice: once for the last contact, with its column and text,
        // and once for the row as a whole.
        QTest::newRow("D and K contacts without coil")
            << "0,1,LD M0;0,2,LD M1"
            << QStringList{"Row [1] column [2] error: LD M1 has nothing after it: an output "
                           "instruction (such as OUT, or TRAN in a transition) is missing",
                           "Row [1] error, Without output instruction"};
        QTest::newRow("E bridge on the lower line")
            << "0,1,LD M0;0,2,LD M1;0,2,|;0,3,OUT Y0;0,3,|;1,2,-"
            << QStringList{"Row [3] cloumn [2] error"};
        // The wire in column 2 runs parallel to M1 between the two links, so M1 could not
        // influence the coil. The conversion refuses this rather than dropping the contact.
        QTest::newRow("G and H bare wire bridges a contact")
            << "0,1,LD M0;0,2,-;0,2,|;0,3,OUT Y0;0,3,|;1,2,LD M1"
            << QStringList{"Row [1] cloumn [2] error",
                           "Row [1] column [3] error: Ladder diagram switch failure"};
        // INV works on the result before it and has no condition of its own, so it cannot stand
        // alone as one of two parallel branches. The MEF row below checks the same rule.
        QTest::newRow("I branch of INV only")
            << "0,1,LD M0;0,2,LD M1;0,2,|;0,3,OUT Y0;0,3,|;1,2,INV"
            << QStringList{
                   "Row [1] cloumn [2] error:INV instruction can not be multipled with others"};
        QTest::newRow("I branch of MEF only")
            << "0,1,LD M0;0,2,LD M1;0,2,|;0,3,OUT Y0;0,3,|;1,2,MEF"
            << QStringList{
                   "Row [1] cloumn [2] error:MEF instruction can not be multipled with others"};
        // The left edge of column 1 is the rail itself, so a link there would join two lines that
        // both already start from the rail.
        QTest::newRow("L branches at the rail")
            << "0,1,LD M1;0,1,|;0,2,OUT Y0;1,1,LD M2;1,2,OUT Y1"
            << QStringList{"Row [1] column [1] error: Ladder diagram switch failure"};
    }
    void messages()
    {
        QFETCH(QString, spec);
        QFETCH(QStringList, messages);
        Grid g;
        build(g, spec);
        QStringList out;
        QVERIFY(!toList(g.rows, out));
        // The whole output is compared, so a refused grid must leave its messages alone, with no
        // converted line before or after them. Joining them makes a difference readable as text.
        QCOMPARE(out.join("\n"), messages.join("\n"));
    }

    // A network of bare wire is accepted: it contains no contact that would need an output, so
    // neither of the messages about a missing output appears.
    void onlyLinesGiveNoLine()
    {
        Grid g;
        build(g, "0,1,-;0,2,-");
        QStringList out;
        QVERIFY(toList(g.rows, out));
        QCOMPARE(out, QStringList{"//N"});
    }

    void afterStlNoRailMessage()
    {
        // a coil at the rail is accepted on the first line of a group right after STL
        std::unique_ptr<instructionBaseClass> coil(element("OUT Y0"));
        // The entry only points at the element and the matrix only points at the entry. Both must
        // stay alive until the two converters below are finished.
        cellEntry entry;
        entry.element = coil.get();
        const cellMatrix rows{{&entry}};
        QStringList messages, lines;
        ladderToList after(1, rows, true);
        QVERIFY(after.takeMessages(messages));
        after.emitLines(lines, false);
        QCOMPARE(lines, QStringList{"OUT\tY0"});
        // The same matrix with the flag off is refused, which shows that the third argument alone
        // makes the difference.
        ladderToList plain(1, rows, false);
        QVERIFY(!plain.takeMessages(messages));
        QCOMPARE(messages,
                 QStringList{
                     "Row [1] column [1] error: instruction OUT cannot be linked With Generatrix"});
    }

    void groupsAndNotes()
    {
        // The first header has no text and is written as "//Network Note". The reading direction
        // has to recognise exactly this text to restore the empty note.
        Grid g;
        g.header(); // empty note
        g.line();
        g.put(0, 1, "LD X0");
        g.put(0, 2, "OUT Y0");
        g.line();
        g.put(1, 1, "LD X1");
        g.put(1, 2, "OUT Y1");
        // Followed directly by another header, so this network has no line at all; the next one
        // has a line without cells. Both must come out as a bare note line.
        g.header("lines deleted"); // a network whose lines were all deleted
        g.header("only empty lines");
        g.line();
        g.header("end"); // a network without lines at the very end
        QStringList out;
        QVERIFY(toList(g.rows, out));
        // Every network keeps its note line, with or without lines.
        QCOMPARE(untabbed(out), (QStringList{"//Network Note", "LD X0", "OUT Y0", "LD X1", "OUT Y1",
                                             "//lines deleted", "//only empty lines", "//end"}));
        // back: the note "Network Note" becomes an empty note again
        QList<ladderBlock *> blocks;
        ladderNetwork back(&blocks);
        QStringList errors;
        QVERIFY(back.listToNetworks(out, errors));
        // The six blocks are the empty one before the first note, one for each of the two rungs in
        // the first network, and one for each of the three networks with only a note.
        QCOMPARE(blocks.size(), 6);
        QCOMPARE(blocks.at(0)->networkNumber, 0); // the text begins with a note line
        QCOMPARE(blocks.at(1)->note, QString());
        QCOMPARE(blocks.at(1)->networkNumber, 1);
        // A further rung without a note line of its own stays in the same network, so blocks 1 and
        // 2 share number 1.
        QCOMPARE(blocks.at(2)->networkNumber, 1);
        const QStringList notes{"lines deleted", "only empty lines", "end"};
        for (int k = 0; k < notes.size(); ++k) {
            QCOMPARE(blocks.at(3 + k)->networkNumber, 2 + k);
            QCOMPARE(blocks.at(3 + k)->note, notes.at(k));
            // The empty grid line of "only empty lines" is not restored, because it left no trace
            // in the text.
            QCOMPARE(blocks.at(3 + k)->rowCount, 0);
        }
        back.clearNetworks();
        QVERIFY(blocks.isEmpty());
    }

    // A last line linked down to no line is converted, not left out of the list with
    // its network.
    void lastLineLinkedDownIsConverted()
    {
        Grid g;
        build(g, "0,1,LD M0;0,2,OUT Y0");
        // The link is set on the cell directly because a "|" in the spec would make build add the
        // line below, and this case needs that line to be absent.
        g.top(0)->cellAt(2)->addLinks(ladderCell::LinkDown);
        QStringList out;
        QVERIFY(toList(g.rows, out));
        QCOMPARE(untabbed(out), (QStringList{"//N", "LD M0", "OUT Y0"}));
    }

    void keepSpacingFollowsMode()
    {
        Grid g;
        build(g, "0,1,LD X0;0,2,OUT Y0");
        ladderNetwork net;
        net.initLists();
        // With false the space between instruction and operand stays as it is in the cells, so the
        // result is compared without tabbed or untabbed.
        QVERIFY(net.networksToList(g.rows, false));
        QStringList out;
        QVERIFY(net.takeLines(out));
        QCOMPARE(out, (QStringList{"//N", "LD X0", "OUT Y0"}));
    }

    // A large program repeats the same lines millions of times: equal lines of one
    // conversion share one text instead of a heap block each.
    void equalLinesShareOneText()
    {
        Grid g;
        build(g, "0,1,LD X0;0,2,OUT Y0;2,1,LD X0;2,2,OUT Y0", QStringLiteral("a"));
        build(g, "0,1,LD X0;0,2,OUT Y1", QStringLiteral("b"));
        ladderNetwork net;
        net.initLists();
        QVERIFY(net.networksToList(g.rows, false));
        QStringList out;
        QVERIFY(net.takeLines(out));
        QCOMPARE(out, (QStringList{"//a", "LD X0", "OUT Y0", "LD X0", "OUT Y0", "//b", "LD X0",
                                   "OUT Y1"}));
        // Comparing addresses shows that the text is shared, which comparing values could not.
        // Entries 1, 3 and 6 are the three "LD X0" lines, the last of them from the second
        // network. Reading through at and constData does not detach a text.
        QCOMPARE(out.at(3).constData(), out.at(1).constData());
        QCOMPARE(out.at(6).constData(), out.at(1).constData());
        QCOMPARE(out.at(4).constData(), out.at(2).constData());
        QVERIFY(out.at(7).constData() != out.at(2).constData());
        // A line changed later detaches from the others.
        out[3] += QLatin1Char(' ');
        // Appending to entry 3 first gave it a copy of its own, so entry 1 still holds the shared
        // text.
        QCOMPARE(out.at(1), QStringLiteral("LD X0"));
    }

    void failingGroupStopsTheWalk()
    {
        Grid g;
        build(g, "0,1,LD X0;0,2,OUT Y0");
        g.header("bad");
        g.line();
        g.put(0, 1, "OUT Y1");
        g.header("after");
        g.line();
        // This contact has no output and would add messages of its own. The single message
        // expected below therefore proves that the walk ended at the network "bad".
        g.put(0, 1, "LD X3");
        ladderNetwork net;
        net.initLists();
        QVERIFY(!net.networksToList(g.rows, true));
        QStringList out;
        QVERIFY(!net.takeLines(out));
        QCOMPARE(out.size(), 1);
        // The first network converted without error, yet its uses are dropped too: a refused
        // conversion leaves no line uses, just as it leaves no lines.
        QVERIFY(net.lineUses().isEmpty());
    }

    void listNetworks()
    {
        QList<ladderBlock *> blocks;
        ladderNetwork net(&blocks);
        QStringList errors;
        // END closes a network without any note line
        QVERIFY(net.listToNetworks({"LD X0", "OUT Y0", "END", "LD X1", "OUT Y1"}, errors));
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks.at(0)->networkNumber, 1);
        // Only a note line raises the network number. END starts a new block but leaves the number
        // at 1.
        QCOMPARE(blocks.at(1)->networkNumber, 1);
        QCOMPARE(blocks.at(0)->note, QString());
        QCOMPARE(blocks.at(0)->rows.first()->cellAt(1)->element()->stepAddress, 0);
        // the step number runs on from one conversion to the next
        QCOMPARE(blocks.at(1)->rows.first()->cellAt(1)->element()->stepAddress, 2);
        // The list must be emptied before the object is used again, so that the block counts and
        // indexes below refer to the second text alone.
        net.clearNetworks();
        // a text beginning with a note line first gives an empty block numbered 0
        QVERIFY(net.listToNetworks({"//first", "LD X0", "OUT Y0"}, errors));
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks.at(0)->networkNumber, 0);
        QCOMPARE(blocks.at(0)->rowCount, 0);
        // Numbering starts over with each text: the first note gives 1 again, although the
        // conversion above also used 1.
        QCOMPARE(blocks.at(1)->networkNumber, 1);
        QCOMPARE(blocks.at(1)->note, QStringLiteral("first"));
        net.clearNetworks();
        QVERIFY(errors.isEmpty());
        // a failing network discards what was collected
        QVERIFY(!net.listToNetworks({"//a", "LD X0", "OUT Y0", "//b", "LD X0", "OUT Y0", "OR M1"},
                                    errors));
        // Network "a" was complete before the OR in "b" failed, so this shows that finished blocks
        // are removed as well and callers never see half a program.
        QVERIFY(blocks.isEmpty());
        QCOMPARE(errors, QStringList{"convert Error, The ins OR error"});
    }

    void crossReferences()
    {
        Grid g;
        build(g, "0,1,LD X0;0,2,CMP D0 D2 M0");
        ladderNetwork net;
        net.initLists();
        QVERIFY(net.networksToList(g.rows, true));
        QStringList out;
        QVERIFY(net.takeLines(out));
        // The uses are still there after takeLines; they are a reference into net, which must
        // therefore outlive them.
        const QList<CrossRefEntry> &lines = net.lineUses();
        // One entry per operand, in list order: X0 from LD, then D0, D2 and M0 from CMP.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0).operand, QStringLiteral("X0"));
        QCOMPARE(lines.at(0).instruction, QStringLiteral("LD"));
        // Rows of line uses count the lines of the list from 1, note included: "//N" is 1 and "LD
        // X0" is 2. A list has no columns, hence -1 below.
        QCOMPARE(lines.at(0).row, 2);
        QCOMPARE(lines.at(0).column, -1);
        QCOMPARE(lines.at(3).operand, QStringLiteral("M0"));
        // CMP writes its result to three successive bits, here M0, M1 and M2, so its last operand
        // counts as three devices while D2 counts as one.
        QCOMPARE(lines.at(3).deviceCount, 3);
        QCOMPARE(lines.at(2).deviceCount, 1);
        QCOMPARE(lines.at(3).typeCode, 236);

        const QList<CrossRefEntry> &cells = net.cellUses();
        QCOMPARE(cells.size(), 4);
        QCOMPARE(cells.at(1).operand, QStringLiteral("D0"));
        QCOMPARE(cells.at(1).row, 1);
        // Cell uses give the place in the grid instead: all operands of CMP carry column 2, where
        // its box begins.
        QCOMPARE(cells.at(1).column, 2);
        QCOMPARE(cells.at(1).instruction, QStringLiteral("CMP"));
        QCOMPARE(cells.at(0).operandKind, 1);

        ladderNetwork rebuilt;
        // The cell uses can be gathered from the rows alone, without a conversion before it.
        rebuilt.collectCells(g.rows);
        QCOMPARE(rebuilt.cellUses().size(), 4);

        // A caller that drops the uses gets the same lines and no entry per operand.
        ladderNetwork quiet;
        quiet.initLists();
        // Set after initLists and before the conversion. The switch stops both kinds of entries
        // while converting, but collectCells called directly still fills the cell uses, as the end
        // of this test checks.
        quiet.setCollectLineUses(false);
        QVERIFY(quiet.networksToList(g.rows, true));
        QStringList quietOut;
        QVERIFY(quiet.takeLines(quietOut));
        QCOMPARE(quietOut, out);
        QVERIFY(quiet.lineUses().isEmpty());
        QVERIFY(quiet.cellUses().isEmpty());
        quiet.collectCells(g.rows);
        QCOMPARE(quiet.cellUses().size(), 4);
    }

    void deviceCounts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index");
        // The index counts operands from 0, and last tells whether it is the final one. Some
        // instructions are decided by last and others by the index, so both are passed.
        QTest::addColumn<bool>("last");
        QTest::addColumn<int>("count");
        QTest::newRow("CMP last") << 236 << 2 << true << 3;
        QTest::newRow("CMP first") << 236 << 0 << false << 1;
        // A division stores quotient and remainder, so its destination covers two devices.
        QTest::newRow("DIV last") << 313 << 2 << true << 2;
        // Here the index decides: operand 3 covers three devices although it is not marked as
        // last, while operand 2 in the next row covers one.
        QTest::newRow("TCMP index 3") << 1000 << 3 << false << 3;
        QTest::newRow("TCMP index 2") << 1001 << 2 << false << 1;
        QTest::newRow("TZCP any") << 1004 << 0 << false << 3;
        // TRD reads the clock into seven successive registers: year, month, day, hour, minute,
        // second and weekday.
        QTest::newRow("TRD") << 1008 << 0 << true << 7;
        QTest::newRow("HOUR index 1") << 1012 << 1 << false << 2;
        QTest::newRow("HTOS index 0") << 1015 << 0 << false << 3;
        QTest::newRow("STOH index 1") << 1020 << 1 << true << 3;
        QTest::newRow("other") << 20 << 0 << true << 1;
    }
    void deviceCounts()
    {
        QFETCH(int, type);
        QFETCH(int, index);
        QFETCH(bool, last);
        QFETCH(int, count);
        QCOMPARE(crossRefDeviceCount(type, index, last), count);
    }

    // Texts that convert to ladder and back to themselves, repeatably.
    void roundTrips_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::newRow("series") << QStringList{"LD X0", "AND X1", "ANI X2", "OUT Y0"};
        QTest::newRow("parallel") << QStringList{"LD X0", "OR X1", "ORI X2", "AND M0", "OUT Y1"};
        QTest::newRow("block series")
            << QStringList{"LD X0", "OR X1", "LD X2", "OR X3", "ANB", "OUT Y0"};
        QTest::newRow("block parallel")
            << QStringList{"LD X0", "AND X1", "LD X2", "AND X3", "ORB", "OUT Y0"};
        QTest::newRow("stack") << QStringList{"LD X0",  "MPS",    "AND M1", "OUT Y1", "MRD",
                                              "AND M2", "OUT Y2", "MPP",    "AND M3", "OUT Y3"};
        // The second MPS opens a level inside the first branch. The first MPP closes that inner
        // level, and the second returns to the result stored after X0.
        QTest::newRow("nested stack")
            << QStringList{"LD X0", "MPS",    "AND X1", "MPS", "AND X2", "OUT Y0",
                           "MPP",   "AND X3", "OUT Y1", "MPP", "AND X4", "OUT Y2"};
        QTest::newRow("branch after coil") << QStringList{"LD X0", "OUT Y0", "AND M1", "OUT Y1"};
        QTest::newRow("negated branch after coil")
            << QStringList{"LD X0", "OUT Y0", "ANI M1", "OUT Y1", "ANDP M2", "OUT Y2"};
        QTest::newRow("two coils") << QStringList{"LD X0", "OUT Y0", "OUT Y1", "SET M0"};
        QTest::newRow("master control")
            << QStringList{"LD X0", "MC N0 M100", "LD X1", "OUT Y0", "MCR N0"};
        QTest::newRow("boxes") << QStringList{"LD X0", "MOV K1 D0", "LD M8000", "ADD D0 D1 D2"};
        QTest::newRow("comparison contacts")
            << QStringList{"LD= D0 K5", "AND> D1 K0", "OR<> D2 D3", "OUT Y0"};
        QTest::newRow("pulse forms")
            << QStringList{"LDP X0", "ORF X1", "ANDP M0", "PLS M1", "LD M1", "RST C0"};
        QTest::newRow("timer") << QStringList{"LD X0", "OUT T0 K10", "LD T0", "OUT Y0"};
        QTest::newRow("operation edge") << QStringList{"LD X0", "MEP", "OUT Y0"};
        // Reads as X0 and ((X1 and X2) or X3), all of it or X4. The ladder must keep the inner
        // block apart from the outer parallel contact for the text to return unchanged.
        QTest::newRow("nested branches")
            << QStringList{"LD X0", "LD X1", "AND X2", "OR X3", "ANB", "OR X4", "OUT Y0"};
        // The same full-width rung as in circuits_data, this time starting from text, so the
        // conversion to ladder has to place the coils in column 31 itself.
        QTest::newRow("coils below each other in column 31")
            << (QStringList{"LD= D0 K5"} + repeated("AND= D0 K5", 9) +
                QStringList{"OUT Y0", "OUT Y1"});
        // the block after the inner coil belongs to the open stack level, not to the
        // branch that follows the first coil
        QTest::newRow("block after a coil inside a stack level")
            << QStringList{"LD M1",  "OUT Y0", "AND X2", "MPS",     "AND X4", "OUT M7",
                           "LD M11", "OR M4",  "ANB",    "OUT M13", "MPP",    "OUT Y1"};
    }
    void roundTrips()
    {
        QFETCH(QStringList, list);
        const QStringList text = QStringList{"//R"} + tabbed(list);
        QStringList errors;
        const QStringList once = roundTrip(text, &errors);
        // Only a refusal of the text arrives in errors. A refusal of the ladder shows in the next
        // comparison, where once then holds messages.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(once, text);
        QCOMPARE(roundTrip(once), text);
    }

    // Texts the ladder writes back in another form of the same logic; that form is
    // then stable.
    void rewrites_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("written");
        // The inner MPS and MPP enclose only OUT M7, which leaves the result unchanged, so storing
        // it is unnecessary. The pair disappears and 14 lines become 12.
        QTest::newRow("inner stack level of one coil")
            << QStringList{"LD M1", "OUT Y0", "AND X2", "MPS", "AND X4",  "MPS", "OUT M7",
                           "MPP",   "LD M11", "OR M4",  "ANB", "OUT M13", "MPP", "OUT Y1"}
            << QStringList{"LD M1",  "OUT Y0", "AND X2", "MPS",     "AND X4", "OUT M7",
                           "LD M11", "OR M4",  "ANB",    "OUT M13", "MPP",    "OUT Y1"};
        // read as it stands, the block joins the read branch, not the push branch
        QTest::newRow("block after a coil inside a read branch")
            << QStringList{"LD X0",  "OUT Y0", "AND X1", "MPS",    "AND X2",
                           "OUT Y1", "MRD",    "OUT Y2", "LD M2",  "OR M3",
                           "ANB",    "OUT Y3", "MPP",    "AND X3", "OUT Y4"}
            << QStringList{"LD X0",  "OUT Y0", "AND X1", "MPS",   "AND X2", "OUT Y1",
                           "MRD",    "OUT Y2", "MRD",    "LD M2", "OR M3",  "ANB",
                           "OUT Y3", "MPP",    "AND X3", "OUT Y4"};
    }
    void rewrites()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, written);
        const QStringList expected = QStringList{"//R"} + tabbed(written);
        QStringList errors;
        QCOMPARE(roundTrip(QStringList{"//R"} + tabbed(list), &errors), expected);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        // The second pass starts from the rewritten form and must return it unchanged; otherwise a
        // program would change each time it is converted.
        QCOMPARE(roundTrip(expected, &errors), expected);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    // Arbitrary texts and grids: every conversion ends with lines or with messages,
    // and a failed list conversion leaves no block behind.
    void arbitraryInput()
    {
        // Valid lines are mixed with an unknown word, a lower case instruction and instructions
        // that are wrong in many positions, such as ANB or MPP at the start.
        const QStringList vocabulary = {
            "LD X0", "LDI X1", "AND M0", "ANI M1",    "OR X2",    "ORF X3",    "ANB",    "ORB",
            "MPS",   "MRD",    "MPP",    "OUT Y0",    "SET M2",   "MOV K1 D0", "MCR N0", "NEXT",
            "INV",   "END",    "NOP",    "LD= D0 K1", "MC N0 M5", "//x",       "FOO",    "ld X0"};
        const QStringList cells = {"LD M0", "LDI M1", "OUT Y0",    "-",     "LD= D0 K1",
                                   "INV",   "SET M3", "MOV K1 D0", "MCR N0"};
        // The fixed seed gives the same texts and grids in every run, so a failure can be
        // repeated. Adding or moving a draw changes every case after it.
        QRandomGenerator random(20261214);
        int converted = 0, refused = 0;
        for (int round = 0; round < 400; ++round) {
            QStringList list;
            const int n = 1 + random.bounded(12);
            for (int i = 0; i < n; ++i)
                list << vocabulary.at(random.bounded(vocabulary.size()));
            QList<ladderBlock *> blocks;
            ladderNetwork net(&blocks);
            QStringList errors;
            if (net.listToNetworks(list, errors)) {
                ++converted;
                QList<ladderRow *> rows = rowsFromBlocks(blocks);
                QStringList out;
                // The result is ignored on purpose: a text that was accepted may still give a
                // ladder that is refused, and here the conversion only has to finish.
                toList(rows, out);
                qDeleteAll(rows);
            } else {
                ++refused;
                QVERIFY2(!errors.isEmpty(), qPrintable(list.join(',')));
                QVERIFY(blocks.isEmpty());
            }

            Grid g;
            QString spec;
            const int lines = 1 + random.bounded(3);
            // The limit is drawn anew at each pass and lies between 2 and 9, so a grid gets at
            // least two cells and at most nine.
            for (int i = 0; i < 2 + random.bounded(8); ++i) {
                // Positions are not checked against each other, so cells may land on the same
                // place or under a three-cell comparison.
                const int line = random.bounded(lines), col = 1 + random.bounded(8);
                if (random.bounded(3) == 0)
                    spec += QStringLiteral("%1,%2,|;").arg(qMin(line, lines - 1)).arg(col);
                else
                    spec += QStringLiteral("%1,%2,%3;")
                                .arg(line)
                                .arg(col)
                                .arg(cells.at(random.bounded(cells.size())));
            }
            build(g, spec);
            ladderNetwork grid;
            grid.initLists();
            const bool ok = grid.networksToList(g.rows, true);
            QStringList out;
            // takeLines must repeat the verdict of the conversion, so a caller can rely on either
            // of them.
            QCOMPARE(grid.takeLines(out), ok);
            // Success gives at least the note line and refusal at least one message, so an empty
            // result would mean a grid was lost silently.
            QVERIFY(!out.isEmpty());
        }
        // Guards the test itself: if a change to the vocabulary made every text pass or every text
        // fail, one half of the checks above would never run.
        QVERIFY(converted > 0 && refused > 0);
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included at
// the end, after the class is complete.
TV_TEST_CLASS(TestLadderToList)
#include "tst_laddertolist.moc"
