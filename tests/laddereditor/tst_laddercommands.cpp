#include "editorfixture.h"
#include "laddercommands.h"
#include "testregistry.h"

#include <QRandomGenerator>

using namespace editortest;

namespace {

// Network 1: X0 -+- X1 --- Y0, with X2 on a parallel line (links at column 2);
// network 2: a vertical line passing through three lines at column 3;
// network 3: a comparison three columns wide and a coil; network 4 keeps a note.
void buildProgram(Editor &e)
{
    ladderData &g = e.grid();
    const auto put = [&g](int row, int column, const QString &line) {
        int type = -1;
        QStringList ops;
        QVERIFY(instructionFromLine(line, type, ops));
        g.cellAt(row, column)->setElement(insModule::instance()->createElementByType(type, ops));
        for (int k = 1; k < g.cellAt(row, column)->width(); ++k)
            g.cellAt(row, column + k)->setCovered(true);
    };
    const auto link = [&g](int row, int column) {
        g.cellAt(row, column)->addLinks(2);
        g.cellAt(row + 2, column)->addLinks(1);
    };
    g.insertLineAfter(1); // network 1: lines 1, 3
    put(1, 1, "LD X0");
    put(1, 2, "AND X1");
    put(1, 3, "OUT Y0");
    put(3, 1, "LD X2");
    link(1, 2);
    const int h2 = g.headerRowOf(2); // network 2: lines h2+1, +3, +5
    g.insertLineAfter(h2 + 1);
    g.insertLineAfter(h2 + 3);
    put(h2 + 1, 1, "LD X3");
    g.cellAt(h2 + 1, 2)->setElement(laddertest::make(0));
    put(h2 + 1, 3, "OUT Y1");
    put(h2 + 3, 1, "LD X4");
    g.cellAt(h2 + 3, 2)->setElement(laddertest::make(0));
    put(h2 + 5, 1, "LD X5");
    g.cellAt(h2 + 5, 2)->setElement(laddertest::make(0));
    link(h2 + 1, 3);
    link(h2 + 3, 3);
    const int h3 = g.headerRowOf(3);
    put(h3 + 1, 1, "LD= D0 K5");
    put(h3 + 1, 4, "OUT Y2");
    g.rowAt(g.headerRowOf(4))->setNote(QStringLiteral("note four"));
    e.view->refreshRows();
}

enum Cmd {
    AddShift,
    AddOverwrite,
    AddOverLinks,
    Del,
    Cut,
    Paste,
    PasteAtEnd,
    AddRow,
    DelRowThrough,
    DelTwoRows,
    AddCol,
    DelCol,
    AddNet,
    DelNet,
    DelNets,
    PasteNets,
    Note,
    AddVLine,
    AddVLineNewRow,
    DelVLine
};

// The command of a row of the command table, made on the program of buildProgram.
QUndoCommand *makeCommand(int cmd, Editor &e)
{
    programTableView *v = e.view.get();
    ladderData &g = e.grid();
    const int h2 = g.headerRowOf(2), h3 = g.headerRowOf(3);
    QUndoCommand *c = nullptr;
    switch (cmd) {
    case AddShift: c = new AddCommand(1, 2, v, typeOf("LD"), {"M9"}, false); break;
    case AddOverwrite: c = new AddCommand(1, 2, v, typeOf("LD"), {"M9"}, true); break;
    case AddOverLinks: c = new AddCommand(h2 + 1, 2, v, typeOf("LD="), {"D1", "K2"}, true); break;
    case Del: {
        QList<ladderCellRecord> pos;
        v->appendCellRecord(1, 2, pos);
        v->appendCellRecord(h3 + 1, 1, pos);
        c = new DelCommand(pos, v);
        break;
    }
    case Cut: {
        QList<ladderCellRecord> pos;
        v->appendCellRecord(3, 2, pos);
        v->appendCellRecord(h2 + 3, 3, pos);
        c = new CutCommand(pos, v);
        break;
    }
    case Paste: {
        QList<ladderCellRecord> cells;
        v->appendCellRecord(1, 1, cells);
        v->appendCellRecord(3, 2, cells);
        for (ladderCellRecord &r : cells) {
            r.row += h2 - 0 + 2; // lines h2+3 and h2+5
            r.column += 4;
        }
        c = new PasteCommand(cells, v);
        break;
    }
    case PasteAtEnd: {
        QList<ladderCellRecord> cells;
        v->appendCellRecord(1, 1, cells);
        cells[0].row = h3 + 1;
        cells[0].column = 8;
        c = new PasteCommand(cells, v);
        break;
    }
    case AddRow: c = new AddRowCommand(h2 + 3, 1, v); break;
    case DelRowThrough: c = new DelRowCommand(h2 + 3, 1, {h2 + 3}, v); break;
    case DelTwoRows: c = new DelRowCommand(1, 1, {1, 3}, v); break;
    case AddCol: c = new AddColumnCommand(1, 1, 2, v); break;
    case DelCol: c = new DelColumnCommand(h3 + 1, 2, {2, 5}, v); break;
    case AddNet: c = new AddNetWorkCommand(1, v); break;
    case DelNet: c = new DelNetWorkCommand(2, v); break;
    case DelNets: c = new DelSomeNetWorkCommand(2, 4, v); break;
    case PasteNets: {
        QList<ladderNetworkRecord> nets;
        g.snapshotNetworks(1, 2, nets);
        c = new PasteSomeNetworkCommand(4, nets, v);
        break;
    }
    case Note: c = new NetworkAnnotationCommand(h3, QStringLiteral("new note"), v); break;
    case AddVLine: c = new AddLetfVerLine(h2 + 1, 5, v); break;
    case AddVLineNewRow: c = new AddLetfVerLine(h3 + 1, 4, v); break;
    case DelVLine: c = new DelLetfVerLine({{1, 2}, {h2 + 1, 3}, {h2 + 3, 3}}, v); break;
    }
    return c;
}

// Step address and program total at every cell of the first columns, as the view
// reports them.
QList<int> stepPositions(Editor &e)
{
    QList<int> out;
    programTableView *v = e.view.get();
    for (int r = 0; r < e.grid().rowCount(); ++r) {
        for (int c : {1, 2, 3, 4, 5, 8}) {
            v->setCurrentCell(r, c);
            v->refreshPosition();
            out << v->currentDataRow() << v->currentDataColumn() << v->stepAddress()
                << v->programSteps();
        }
    }
    return out;
}

// The data rows of the page at each of a few scroll values, and the scroll range.
QList<int> pages(Editor &e)
{
    QList<int> out;
    e.bar.setValue(0);
    e.view->refreshRows();
    const int maximum = e.bar.maximum();
    for (int value : {0, 1, maximum / 3, maximum / 2, maximum - 1, maximum}) {
        e.bar.setValue(std::max(0, value));
        // The range depends on the page shown.
        out << -1 << e.bar.value() << e.bar.maximum();
        for (int k = 0; k < e.view->pageRows() + 2; ++k)
            out << e.view->dataRowOfViewRow(k);
    }
    return out;
}

// The same positions with every cached count dropped first.
QList<int> recountedStepPositions(Editor &e)
{
    e.view->programChanged();
    return stepPositions(e);
}

} // namespace

class TestLadderCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30")));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    void cleanup()
    {
        m_ui.reset();
        tvtest::unloadModel();
    }

    void redoUndoRedo_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::newRow("add contact, shifting the block") << int(AddShift);
        QTest::newRow("add in place") << int(AddOverwrite);
        QTest::newRow("add a wide element over links") << int(AddOverLinks);
        QTest::newRow("delete cells") << int(Del);
        QTest::newRow("cut cells") << int(Cut);
        QTest::newRow("paste cells") << int(Paste);
        QTest::newRow("paste into the last line") << int(PasteAtEnd);
        QTest::newRow("add row") << int(AddRow);
        QTest::newRow("delete a row a line passes through") << int(DelRowThrough);
        QTest::newRow("delete two rows") << int(DelTwoRows);
        QTest::newRow("add column") << int(AddCol);
        QTest::newRow("delete column") << int(DelCol);
        QTest::newRow("add network") << int(AddNet);
        QTest::newRow("delete network") << int(DelNet);
        QTest::newRow("delete networks") << int(DelNets);
        QTest::newRow("paste networks") << int(PasteNets);
        QTest::newRow("network note") << int(Note);
        QTest::newRow("add vertical line") << int(AddVLine);
        QTest::newRow("add vertical line with a new line") << int(AddVLineNewRow);
        QTest::newRow("delete vertical lines") << int(DelVLine);
    }
    void redoUndoRedo()
    {
        QFETCH(int, cmd);
        Editor e;
        buildProgram(e);
        programTableView *v = e.view.get();
        ladderData &g = e.grid();
        QString where;
        QVERIFY2(linksPaired(g, &where), qPrintable(where));
        QCOMPARE(e.instructionList(),
                 (QStringList{"LD X0", "OR X2", "AND X1", "OUT Y0", "LD X3", "OR X4", "OR X5",
                              "OUT Y1", "LD= D0 K5", "OUT Y2"}));
        const QStringList before = e.dump();
        QUndoCommand *c = makeCommand(cmd, e);
        v->undoStack()->push(c);
        const QStringList after = e.dump();
        QVERIFY(after != before);
        QVERIFY2(linksPaired(g, &where), qPrintable(where));
        v->undo();
        QCOMPARE(e.dump(), before);
        QVERIFY2(linksPaired(g, &where), qPrintable(where));
        v->redo();
        QCOMPARE(e.dump(), after);
        v->undo();
        QCOMPARE(e.dump(), before);
    }

    // Cursor moves read cached step counts; after every command, undo and redo they
    // must agree with a count made from nothing.
    void stepsAgreeWithARecount_data() { redoUndoRedo_data(); }
    void stepsAgreeWithARecount()
    {
        QFETCH(int, cmd);
        Editor e;
        buildProgram(e);
        programTableView *v = e.view.get();
        // Cached first, then recounted: two statements, so the order holds.
        auto agree = [&e](QList<int> *positions = nullptr) {
            const QList<int> cached = stepPositions(e);
            const QList<int> recounted = recountedStepPositions(e);
            if (positions)
                *positions = cached;
            return cached == recounted;
        };
        QList<int> initial, undone;
        QVERIFY(agree(&initial)); // the cache is warm now
        v->undoStack()->push(makeCommand(cmd, e));
        QVERIFY(agree());
        v->undo();
        QVERIFY(agree(&undone));
        QCOMPARE(undone, initial);
        v->redo();
        QVERIFY(agree());
    }

    // Edits within one network recount only that network (a delete, the networks of its
    // cells); several of them, undone and redone in any order and with elements that carry
    // step addresses (as a converted program has), must leave the same counts as a count
    // made from nothing.
    void stepsAgreeAfterRandomEdits()
    {
        Editor e;
        buildProgram(e);
        programTableView *v = e.view.get();
        ladderData &g = e.grid();
        QRandomGenerator random(4711);
        for (int n = 0; n < 3; ++n)
            g.insertNetwork(g.networkCount() + 1);
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c = 1; c < 6; ++c)
                if (instructionBaseClass *el = g.cellAt(r, c)->element())
                    el->stepAddress = int(random.bounded(12));
        v->refreshRows();
        (void)stepPositions(e); // the cache is warm
        const auto topRows = [&g] {
            QList<int> tops;
            int offset = 0;
            for (int r = 0; r < g.rowCount(); ++r) {
                if (g.rowAt(r)->kind() == ladderRow::Header)
                    offset = 0;
                else if (offset++ % 2 == 0)
                    tops << r;
            }
            return tops;
        };
        Editor fresh;
        for (int round = 0; round < 40; ++round) {
            const int edits = 1 + int(random.bounded(3));
            for (int k = 0; k < edits; ++k) {
                const QList<int> tops = topRows();
                const int row = tops.at(int(random.bounded(tops.size())));
                switch (random.bounded(7)) {
                case 0:
                case 1:
                    v->undoStack()->push(new AddCommand(row, 1 + int(random.bounded(6)), v,
                                                        typeOf("LD"), {"M3"},
                                                        random.bounded(2) == 0));
                    break;
                case 2: {
                    // A line added at a header row ends the network above.
                    const int at =
                        random.bounded(3) == 0 ? g.headerRowOf(g.rowAt(row)->networkNumber()) : row;
                    v->undoStack()->push(new AddRowCommand(at, 1, v));
                    break;
                }
                case 3:
                    if (g.networkRowCount(g.rowAt(row)->networkNumber()) > 3)
                        v->undoStack()->push(new DelRowCommand(row, 1, {row}, v));
                    break;
                case 5: {
                    // Delete or cut cells of one or two networks (the links go with them).
                    QList<ladderCellRecord> cells;
                    v->appendCellRecord(row, 1 + int(random.bounded(6)), cells);
                    if (random.bounded(2) == 0) {
                        const int other = tops.at(int(random.bounded(tops.size())));
                        v->appendCellRecord(other, 1 + int(random.bounded(6)), cells);
                    }
                    if (random.bounded(2) == 0)
                        v->undoStack()->push(new DelCommand(cells, v));
                    else
                        v->undoStack()->push(new CutCommand(cells, v));
                    break;
                }
                case 4:
                    // Networks folded and shown again change which rows a page holds.
                    if (random.bounded(3) == 0) {
                        g.setNetworkVisible(g.rowAt(row)->networkNumber(), random.bounded(2) == 0);
                        v->refreshRows();
                        break;
                    }
                    Q_FALLTHROUGH();
                default:
                    if (random.bounded(2) == 0)
                        v->undo();
                    else
                        v->redo();
                    break;
                }
            }
            const QList<int> cached = stepPositions(e);
            QCOMPARE(cached, recountedStepPositions(e));
            // The pages the view keeps its index for are those of a view reading the
            // same rows afresh.
            fresh.grid().copyFrom(g);
            QCOMPARE(pages(e), pages(fresh));
        }
    }

    // Over a cell with a link up and a link down, Delete takes the down link and Cut the
    // up link; the other stays, with its partner.
    void cutAndDeleteTakeOneLinkEach_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("links");
        QTest::newRow("delete") << false << 1;
        QTest::newRow("cut") << true << 2;
    }
    void cutAndDeleteTakeOneLinkEach()
    {
        QFETCH(bool, cut);
        QFETCH(int, links);
        Editor e;
        buildProgram(e);
        const int row = e.grid().headerRowOf(2) + 3;
        QCOMPARE(e.grid().cellAt(row, 3)->links(), 3);
        e.click(row, 3);
        if (cut)
            e.view->cut();
        else
            e.view->deleteSelected();
        QCOMPARE(e.grid().cellAt(row, 3)->links(), links);
        QString where;
        QVERIFY2(linksPaired(e.grid(), &where), qPrintable(where));
    }

    // Add Network puts the new network after the one holding the cursor, the upward one
    // before it.
    void addNetworkBesideTheCurrent_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("created");
        QTest::newRow("below") << false << 3;
        QTest::newRow("above") << true << 2;
    }
    void addNetworkBesideTheCurrent()
    {
        QFETCH(bool, up);
        QFETCH(int, created);
        Editor e;
        buildProgram(e);
        ladderData &g = e.grid();
        const int networks = g.networkCount();
        e.click(g.headerRowOf(2) + 3, 1);
        e.view->addNetwork(up);
        QCOMPARE(g.networkCount(), networks + 1);
        // The new one is empty and holds the cursor; the old network 2 keeps its lines.
        QCOMPARE(e.cursor(), qMakePair(g.headerRowOf(created), 1));
        QCOMPARE(g.headerRowOf(created + 1), g.headerRowOf(created) + 3);
        const int moved = up ? 3 : 2;
        QCOMPARE(g.cellAt(g.headerRowOf(moved) + 5, 1)->element()->operands(), QStringList{"X5"});
    }

    void shiftMovesTheParallelBlock()
    {
        Editor e;
        buildProgram(e);
        e.view->undoStack()->push(new AddCommand(1, 2, e.view.get(), typeOf("LD"), {"M9"}, false));
        // The new contact stands at 2; AND X1 and the coil moved right, the link with them.
        QCOMPARE(e.grid().cellAt(1, 3)->element()->operands(), QStringList{"X1"});
        QCOMPARE(e.grid().cellAt(1, 4)->element()->operands(), QStringList{"Y0"});
        QCOMPARE(e.instructionList().mid(0, 2), (QStringList{"LD X0", "AND M9"}));
        QCOMPARE(e.cursor(), qMakePair(1, 3));
    }

    void deletingALineKeepsAPassingLink()
    {
        Editor e;
        buildProgram(e);
        const int h2 = e.grid().headerRowOf(2);
        e.view->undoStack()->push(new DelRowCommand(h2 + 3, 1, {h2 + 3}, e.view.get()));
        QCOMPARE(e.grid().cellAt(h2 + 1, 3)->links() & 2, 2);
        QCOMPARE(e.grid().cellAt(h2 + 3, 3)->links() & 1, 1);
    }

    void deletingTheLastLineMovesUp()
    {
        Editor e;
        const int last = e.grid().rowCount() - 2;
        e.view->setCurrentCell(last, 1);
        e.view->delRow();
        QCOMPARE(e.cursor().first, last - 1); // the network's header
    }

    void twoEditsAreTwoSteps()
    {
        Editor e;
        e.view->undoStack()->push(new AddCommand(1, 1, e.view.get(), typeOf("LD"), {"X0"}, true));
        e.view->undoStack()->push(new AddCommand(1, 1, e.view.get(), typeOf("LD"), {"X1"}, true));
        QCOMPARE(e.view->undoStack()->count(), 2);
        e.view->undo();
        QCOMPARE(e.grid().cellAt(1, 1)->element()->operands(), QStringList{"X0"});
    }

    // A generated block (the PID wizard's) placed on the last line of a network grows the
    // network line by line and leaves the next network alone; undo takes back exactly that.
    void generatedBlockOnTheLastLine()
    {
        Editor e;
        ladderData &g = e.grid();
        const int h2 = g.headerRowOf(2);
        g.cellAt(h2 + 1, 2)->setElement(laddertest::make(typeOf("LD"), {"X9"}));
        e.view->refreshRows();
        const QStringList before = e.dump();
        QList<QStringList> items;
        for (int i = 0; i < 10; ++i)
            items << QStringList{QString::number(typeOf("LD")), QStringLiteral("M%1").arg(i)};
        e.view->setCurrentCell(1, 1);
        QVERIFY(e.view->pasteInstructionList(items));
        const QStringList after = e.dump();
        QCOMPARE(g.networkRowCount(1), 19); // eight lines and the empty one below
        QCOMPARE(g.cellAt(g.headerRowOf(2) + 1, 2)->element()->operands(), QStringList{"X9"});
        e.view->undo();
        QCOMPARE(e.dump(), before);
        e.view->redo();
        QCOMPARE(e.dump(), after);
        e.view->undo();
        QCOMPARE(e.dump(), before);
    }

private:
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
};

TV_TEST_CLASS(TestLadderCommands)
#include "tst_laddercommands.moc"
