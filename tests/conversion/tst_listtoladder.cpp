// Instruction lists to ladder blocks: the worked networks, every error text, operand
// normalisation, steps and the column limit.
#include "convtestutil.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QTest>

using namespace convtest;

namespace {

// Plain copy of one conversion's outcome, taken before the converter's blocks are destroyed, so
// the tests compare strings and numbers and have no ownership to track. An entry of blocks is one
// ladder block, its strings that block's rows; stackKinds runs parallel to blocks.
struct Converted
{
    QStringList errors;
    QList<QStringList> blocks;
    QList<int> stackKinds;
    // Filled when both error checks have passed. After a rejected network it keeps 0, so a step
    // check on rejected input has to ask the converter itself, as steps() does.
    int nextStep = 0;
};

// Runs both stages, construction from the lines and then result(), and asks for errors after each,
// because either can reject the network. takeErrors gives true when there is nothing to report. On
// a rejection the blocks are released through freeBlocks and the returned struct holds error texts
// but no block text.
Converted convert(const QStringList &lines, bool sfc = false, int startStep = 0)
{
    Converted c;
    listToLadder conv(lines, startStep, sfc);
    if (!conv.takeErrors(c.errors)) {
        conv.freeBlocks();
        return c;
    }
    std::vector<ladderBlock *> *blocks = conv.result();
    if (!conv.takeErrors(c.errors)) {
        conv.freeBlocks();
        return c;
    }
    for (ladderBlock *b : *blocks) {
        c.blocks << blockText(b);
        c.stackKinds << b->stackKind;
        // A stored row count that disagrees with the rows is reported as an error text, so the
        // tests that expect no errors fail on it without a check of their own.
        if (b->rowCount != b->rows.size())
            c.errors << QStringLiteral("rowCount out of step");
        DeleteBlock(b);
    }
    // The loop has deleted the blocks, so the pointers left in the converter's vector are
    // dangling; emptying it keeps the converter from reaching them again.
    blocks->clear();
    c.nextStep = conv.nextStep();
    return c;
}

} // namespace

class TestListToLadder : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every data row as well as before every plain test, so no case sees
    // a model left by another. When the load fails, the test body is skipped.
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ30"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    // A cell in the expected text reads column:content. The ^ numbers at a junction follow the
    // rows: in the stack network three rows meet at column 2 and carry ^2, ^3 and ^1 from top to
    // bottom, while a junction of two rows has ^2 above and ^1 below.
    void workedNetworks_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<QStringList>>("blocks");
        QTest::newRow("parallel contact")
            << QStringList{"LD X0", "OR M1", "AND M2", "OUT Y0"}
            << QList<QStringList>{{"1:LD X0 | 2:AND M2^2 | 3:OUT Y0", "1:OR M1 | 2:^1"}};
        QTest::newRow("branch after coil")
            << QStringList{"LD X0", "OUT Y0", "AND M1", "OUT Y1"}
            << QList<QStringList>{{"1:LD X0 | 2:OUT Y0^2", "2:AND M1^1 | 3:OUT Y1"}};
        QTest::newRow("negated branch after coil")
            << QStringList{"LD X0", "OUT Y0", "ANI M1", "OUT Y1"}
            << QList<QStringList>{{"1:LD X0 | 2:OUT Y0^2", "2:ANI M1^1 | 3:OUT Y1"}};
        // The second coil takes no further column: it goes below the first one in column 2, joined
        // to it the way a branch contact would be.
        QTest::newRow("two coils") << QStringList{"LD X0", "OUT Y0", "OUT Y1"}
                                   << QList<QStringList>{{"1:LD X0 | 2:OUT Y0^2", "2:OUT Y1^1"}};
        QTest::newRow("stack") << QStringList{"LD X0",  "MPS",    "AND M1", "OUT Y1", "MRD",
                                              "AND M2", "OUT Y2", "MPP",    "AND M3", "OUT Y3"}
                               << QList<QStringList>{{"1:LD X0 | 2:AND M1^2 | 3:OUT Y1",
                                                      "2:AND M2^3 | 3:OUT Y2",
                                                      "2:AND M3^1 | 3:OUT Y3"}};
        QTest::newRow("two rungs")
            << QStringList{"LD X0", "OUT Y0", "LD M1", "OUT Y1"}
            << QList<QStringList>{{"1:LD X0 | 2:OUT Y0"}, {"1:LD M1 | 2:OUT Y1"}};
        QTest::newRow("lower-case output is a box")
            << QStringList{"LD X0", "out Y0"} << QList<QStringList>{{"1:LD X0 | 2:OUT Y0"}};
        QTest::newRow("operands to upper case")
            << QStringList{"LD x0", "OUT y0"} << QList<QStringList>{{"1:LD X0 | 2:OUT Y0"}};
        // The comparison takes columns 1 to 3, the last two shown as line cells, which pushes the
        // coil to column 4; after a plain contact it would stand in column 2.
        QTest::newRow("wide contact with lines")
            << QStringList{"LD= D0 K5", "OUT Y0"}
            << QList<QStringList>{{"1:LD= D0 K5 | 2:- | 3:- | 4:OUT Y0"}};
        QTest::newRow("rail instruction")
            << QStringList{"MCR N0"} << QList<QStringList>{{"1:MCR N0 | 2:-"}};
        // the step ladder opens its rung at the rail; what follows starts from column 2
        QTest::newRow("after a step ladder")
            << QStringList{"STL S0", "OUT Y0"}
            << QList<QStringList>{{"1:STL S0 | 2:-"}, {"1:- | 2:OUT Y0"}};
        QTest::newRow("block parallel")
            << QStringList{"LD X0", "AND X1", "LD X2", "AND X3", "ORB", "OUT Y0"}
            << QList<QStringList>{{"1:LD X0 | 2:AND X1 | 3:OUT Y0^2", "1:LD X2 | 2:AND X3 | 3:^1"}};
    }
    void workedNetworks()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<QStringList>, blocks);
        const Converted c = convert(lines);
        // Checked before the blocks, so that a rejected network fails with its error texts and not
        // with an empty block list.
        QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join('\n')));
        QCOMPARE(c.blocks, blocks);
    }

    // A network of many rungs converts as its rungs do one by one; the finished rungs'
    // rows are settled (packed or shared) before the network ends, the last ones not yet.
    void longNetworkSettlesFinishedRungs()
    {
        QStringList lines;
        QList<QStringList> expected;
        // The rungs cycle through three shapes: a parallel block, a stack branch and an OR
        // contact. The expected text comes from converting each rung alone, so nothing has to be
        // written by hand for 60 rungs. The remainder by 8 keeps the output digit within 0 to 7: k
        // = 9 gives OUT Y1.
        for (int k = 0; k < 60; ++k) {
            const QStringList rung =
                k % 3 == 0 ? QStringList{"LD X0",  "AND X1", "LD X2",
                                         "AND X3", "ORB",    QStringLiteral("OUT Y%1").arg(k % 8)}
                : k % 3 == 1
                    ? QStringList{"LD X4",
                                  "MPS",
                                  "AND M1",
                                  "OUT Y1",
                                  "MPP",
                                  "AND M2",
                                  QStringLiteral("OUT M%1").arg(k)}
                    : QStringList{"LD X5", "OR M7", "ANI X6", QStringLiteral("OUT M%1").arg(k)};
            lines << rung;
            const Converted one = convert(rung);
            QVERIFY2(one.errors.isEmpty(), qPrintable(one.errors.join('\n')));
            expected << one.blocks;
        }
        listToLadder conv(lines, 0, false);
        QStringList errors;
        QVERIFY(conv.takeErrors(errors));
        std::vector<ladderBlock *> *blocks = conv.result();
        QVERIFY(blocks && conv.takeErrors(errors));
        QList<QStringList> got;
        // The start values differ because the claims do: every row of the first block must be
        // packed or shared, so one full row turns the flag false, while a single full row in the
        // last block is enough to turn the other flag true.
        bool firstSettled = true, lastFull = false;
        for (size_t i = 0; i < blocks->size(); ++i) {
            ladderBlock *b = blocks->at(i);
            // Looked at before the text is read: reading a cell unpacks its row.
            for (ladderRow *row : qAsConst(b->rows)) {
                if (i == 0)
                    firstSettled = firstSettled && (row->isPacked() || row->isShared());
                if (i + 1 == blocks->size())
                    lastFull = lastFull || !(row->isPacked() || row->isShared());
            }
            got << blockText(b);
        }
        // The texts and flags are copied by now. The blocks go before the comparisons because a
        // failing QCOMPARE returns from the function at once and would leave them allocated.
        conv.freeBlocks();
        QCOMPARE(got, expected);
        QVERIFY(firstSettled);
        QVERIFY(lastFull);
    }

    // The expected lists hold the complete texts in the order they are reported, whether they come
    // from reading the lines or from building the result, since convert() gathers both into one
    // list.
    void errors_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("errors");
        const QString logical = QStringLiteral("The ins convert failed, Logical error");
        QTest::newRow("unknown mnemonic") << QStringList{"LD X0", "FOO M0"}
                                          << QStringList{"convert Error, The ins FOO pro is NULL"};
        // Inside an open stack the same unknown mnemonic yields two texts where the row above
        // yields one, with the creation failure first.
        QTest::newRow("unknown after stack")
            << QStringList{"LD X0", "MPS", "FOO M0"}
            << QStringList{"convert Error, createInstruction ins failed",
                           "convert Error, The ins FOO pro is NULL"};
        QTest::newRow("OR after a coil") << QStringList{"LD X0", "OUT Y0", "OR M1"}
                                         << QStringList{"convert Error, The ins OR error"};
        QTest::newRow("lower-case load")
            << QStringList{"ld X0"} << QStringList{"convert Error, The ins ld pro attribute error"};
        QTest::newRow("MPS on empty stack")
            << QStringList{"MPS"} << QStringList{"convert Error, The ins MPS is error"};
        QTest::newRow("MPP without MPS")
            << QStringList{"LD X0", "MPP"}
            << QStringList{"convert Error, The ins MPP is mismatching"};
        QTest::newRow("MRD without MPS")
            << QStringList{"LD X0", "MRD"}
            << QStringList{"convert Error, The ins MRD is mismatching"};
        QTest::newRow("MPS without MPP") << QStringList{"LD X0", "MPS", "AND M1", "OUT Y1"}
                                         << QStringList{"The ins MPP/MPS is mismatching"};
        // A stack instruction that ends the network leaves its branch open.
        QTest::newRow("stack then END")
            << QStringList{"LD X0", "MPS", "END"} << QStringList{"The ins MPP/MPS is mismatching"};
        QTest::newRow("MPP last") << QStringList{"LD X0", "MPS", "AND M1", "OUT Y0", "MPP"}
                                  << QStringList{"The ins MPP/MPS is mismatching"};
        QTest::newRow("MRD then END")
            << QStringList{"LD X0", "MPS", "AND M1", "OUT Y0", "MRD", "END"}
            << QStringList{"The ins MPP/MPS is mismatching"};
        QTest::newRow("no catalogue entry")
            << QStringList{"LDX X0"} << QStringList{"convert Error, createInstruction ins failed"};
        // The chain is one load followed by 31 AND contacts. AND M30 lands in column 31, so AND
        // M31 is the first that would need column 32, and the error names it.
        QTest::newRow("too many series contacts")
            << andChain(31)
            << QStringList{"Convert Error, too many AND type instructions, ladder diagram "
                           "supports 32 columns at most, AND M31."};
        // The same text is expected twice: repeated errors are listed again, not merged into one.
        QTest::newRow("series first")
            << QStringList{"AND X0", "OUT Y0"} << QStringList{logical, logical};
        QTest::newRow("ANB without blocks")
            << QStringList{"LD X0", "ANB", "OUT Y0"} << QStringList{logical};
        QTest::newRow("ORB without blocks")
            << QStringList{"LD X0", "ORB", "OUT Y0"} << QStringList{logical};
        QTest::newRow("OR with no place beside")
            << QStringList{"NEXT", "OR M0"} << QStringList{logical};
        QTest::newRow("read branch without the push branch")
            << QStringList{"LD X0", "MPS",    "AND X1", "OUT Y0", "MRD",   "AND X2",
                           "LD X3", "OUT Y1", "MPP",    "AND X4", "OUT Y2"}
            << QStringList{logical, "The ins MPP/MPS is mismatching"};
        QTest::newRow("pop level merged away")
            << QStringList{"LD X0", "MPS", "AND X1", "OUT Y0", "MPP", "LD X2", "ORB", "OUT Y1"}
            << QStringList{logical, logical, "The ins MPP/MPS is mismatching"};
        QTest::newRow("series join beyond column 31")
            << (andChain(29) << "LD X9"
                             << "ANB"
                             << "OUT Y1")
            << QStringList{logical, "Convert Error, too many AND type instructions, ladder "
                                    "diagram supports 32 columns at most, OUT Y1."};
    }
    void errors()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, errors);
        const Converted c = convert(lines);
        // Joined into one string so that a failure prints the whole lists; a missing, extra or
        // reordered error still makes the strings differ.
        QCOMPARE(c.errors.join("\n"), errors.join("\n"));
    }

    // No lines at all is an error for an ordinary network, but with the sfc flag it is a valid
    // conversion with no blocks.
    void emptyNetwork()
    {
        QCOMPARE(convert({}).errors, QStringList{"The ins convert failed, Logical error"});
        const Converted sfc = convert({}, true);
        QVERIFY(sfc.errors.isEmpty());
        QVERIFY(sfc.blocks.isEmpty());
    }

    // These two lines are rejected without the flag, as the "series first" row of errors_data()
    // shows. With it, column 1 becomes a line cell and the contact starts in column 2.
    void sfcFreshStart()
    {
        const Converted c = convert({"AND X0", "OUT Y0"}, true);
        QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join('\n')));
        QCOMPARE(c.blocks, (QList<QStringList>{{"1:- | 2:AND X0 | 3:OUT Y0"}}));
    }

    // A load and 30 contacts fill columns 1 to 31. The coil counts against the limit as a contact
    // does, so adding it is refused, while the chain alone converts.
    void columnLimit()
    {
        const Converted c = convert(andChain(30) << "OUT Y0");
        QCOMPARE(c.errors, QStringList{"Convert Error, too many AND type instructions, ladder "
                                       "diagram supports 32 columns at most, OUT Y0."});
        const Converted full = convert(andChain(30));
        QCOMPARE(full.errors.size(), 0);
        QVERIFY(full.blocks.first().first().endsWith("31:AND M30"));
    }

    void steps()
    {
        // one step per contact and coil, one per block instruction, none for NOP
        const Converted c = convert({"LD X0", "NOP", "LD X1", "ANB", "OUT Y0"}, false, 10);
        QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join('\n')));
        // From step 10: LD, LD, ANB and OUT add one each and NOP adds nothing, which gives 14.
        QCOMPARE(c.nextStep, 14);
        const Converted s =
            convert({"LD X0", "MPS", "AND X1", "OUT Y0", "MPP", "AND X2", "OUT Y1"});
        // Seven lines give seven steps, so MPS and MPP count one each like the contacts and coils.
        QCOMPARE(s.nextStep, 7);
        // a rejected element still counts its steps
        listToLadder conv(andChain(31), 0, false);
        // One load and 31 contacts, the refused AND M31 included. Read from the converter directly
        // because convert() returns early on errors and would show 0.
        QCOMPARE(conv.nextStep(), 32);
        conv.freeBlocks();
    }

    // The symbol keeps its written name: it is neither replaced by X0 nor put in upper case as a
    // device operand is. The call takes the spelling of the registered subroutine, so sub1 becomes
    // Sub1. The state is set up first because the conversion looks the names up in it.
    void operandsFromSymbolsAndSubroutines()
    {
        tvtest::FakeGlobalState state;
        state.symbols.insert("start", "X0");
        state.subroutines << "Sub1";
        const Converted c = convert({"LD start", "CALL sub1"});
        QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join('\n')));
        QVERIFY2(c.blocks.first().first().startsWith("1:LD start | 2:CALL Sub1"),
                 qPrintable(c.blocks.first().first()));
    }

    void ascGetsEmptyFirstOperand()
    {
        listToLadder conv({"LD X0", "ASC D0"}, 0, false);
        QStringList errors;
        QVERIFY2(conv.takeErrors(errors), qPrintable(errors.join('\n')));
        std::vector<ladderBlock *> *blocks = conv.result();
        // The load is in column 1, so cell 2 holds the ASC element. It is read in place inside the
        // block, which is why freeBlocks waits until the operands have been compared.
        const instructionBaseClass *asc = blocks->front()->rows.first()->cellAt(2)->element();
        QVERIFY(asc);
        QCOMPARE(asc->operands(), (QStringList{"", "D0"}));
        conv.freeBlocks();
    }
};

TV_TEST_CLASS(TestListToLadder)
#include "tst_listtoladder.moc"
