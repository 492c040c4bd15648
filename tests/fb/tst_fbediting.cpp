// Editing a function-block body: the grid rules of placement, rows, columns and
// vertical lines with their exact messages, the undo commands (undo restores every
// network byte for byte, redo repeats the first redo), refusals that push nothing, a
// long random edit sequence undone to its start, typed instructions, default operands
// and generated blocks.
#include "../shell/shellfixture.h"
#include "fbfixtures.h"

#include "actionedit.h"
#include "actionfile.h"
#include "actionladdertool.h"
#include "codearea.h"
#include "codeareamodel.h"
#include "fbcodearea.h"
#include "fbcommands.h"
#include "fbcontentframe.h"
#include "fbinplace.h"
#include "fblistitem.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "insdialogs.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "modelfixture.h"
#include "fbprogramwnd.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QDataStream>
#include <QRandomGenerator>
#include <QTest>
#include <QUndoStack>

#include <functional>

namespace {

insModule &ins()
{
    return *insModule::instance();
}

int typeOf(const char *mnemonic)
{
    const instructionDefinition *d = ins().definitionByName(QString::fromLatin1(mnemonic));
    return d ? d->typeCode() : -1;
}

void put(fbbody::Network &n, int row, int column, const char *mnemonic, const QStringList &operands)
{
    while (n.grid->rowCount() <= row)
        n.grid->appendRow();
    codeAreaCell *cell = n.grid->cellAt(row, column);
    cell->setElement(
        ins().createElement(ins().definitionByName(QString::fromLatin1(mnemonic)), operands));
}

// Three networks: a rung with a branch and a box, a titled one with a contact, an empty one.
fbbody::Body body()
{
    fbbody::Body b;
    b.resetToDefault(3);
    fbbody::Network &a = *b.networks[0];
    put(a, 0, 0, "LD", {"X0"});
    put(a, 0, 1, "LD", {"X1"});
    put(a, 0, 2, "OUT", {"Y0"});
    put(a, 1, 0, "LD", {"X2"});
    a.grid->cellAt(0, 1)->addLinks(2);
    a.grid->cellAt(1, 1)->addLinks(1);
    put(a, 2, 1, "MOV", {"K1", "D0"});
    a.grid->appendRow();
    b.networks[1]->title = QStringLiteral("Pump");
    b.networks[1]->note = QStringLiteral("starts the pump");
    put(*b.networks[1], 0, 0, "LD", {"M0"});
    for (const auto &n : b.networks)
        n->height = n->grid->rowCount() * 72 + 37;
    return b;
}

// Everything a network holds that a save writes: the title and note in the header and
// in the body, the instruction-list text, and the rows in their stream form.
QByteArray blockState(const fbContentFrame &f)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(f.networkCount()) << qint32(f.body().networks.size());
    for (int i = 0; i < f.networkCount(); ++i) {
        const fbListItem *item = f.item(i);
        const fbbody::Network &n = *f.body().networks[size_t(i)];
        out << item->titleText() << item->noteText() << n.storedTexts() << n.text << n.number;
        // An instruction-list network takes the height its text gives when it is shown
        // again; a ladder network's height follows its rows.
        if (f.currentCodeMode() == 0)
            out << n.height;
        out << qint32(n.grid->rowCount());
        for (codeAreaCells *row : n.grid->rows())
            codeAreaRow::write(*row, out);
    }
    return bytes;
}

QString cellText(const fbContentFrame &f, int network, int row, int column)
{
    const codeAreaCell *cell = f.item(network)->codeArea()->cellAt(row, column);
    if (!cell)
        return QStringLiteral("-");
    QString t;
    if (const instructionBaseClass *e = cell->element()) {
        QStringList words{e->typeCode() == 0 ? QStringLiteral("_") : e->definition()->mnemonic()};
        // Placeholder operands are left out.
        if (e->operands().count(QStringLiteral("????")) != e->operands().size())
            words << e->operands();
        t = words.join(QLatin1Char(' '));
    }
    if (cell->isCovered())
        t += QStringLiteral("#");
    if (cell->links())
        t += QStringLiteral("|%1").arg(cell->links());
    return t;
}

// A row as text: one entry per column up to the last non-empty one.
QString rowText(const fbContentFrame &f, int network, int row)
{
    QStringList cells;
    for (int c = 0; c < 32; ++c)
        cells << cellText(f, network, row, c);
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells.join(QLatin1Char(','));
}

// Cells of network 1 from a short text: "row,column=MNEMONIC operands" puts an element,
// "row,column|bits" adds vertical-link bits, entries separated by ';'. rows sets the
// row count first.
void build(fbContentFrame &f, int rows, const QString &spec)
{
    fbbody::Body b;
    b.resetToDefault(2);
    fbbody::Network &n = *b.networks[0];
    while (n.grid->rowCount() < rows)
        n.grid->appendRow();
    for (const QString &entry : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int comma = entry.indexOf(QLatin1Char(','));
        const int row = entry.left(comma).toInt();
        QString rest = entry.mid(comma + 1);
        const int bar = rest.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            n.grid->cellAt(row, rest.left(bar).toInt())->addLinks(rest.mid(bar + 1).toInt());
            continue;
        }
        const int eq = rest.indexOf(QLatin1Char('='));
        const int column = rest.left(eq).toInt();
        QStringList words = rest.mid(eq + 1).split(QLatin1Char(' '));
        const QString mnemonic = words.takeFirst();
        instructionDefinition *d = mnemonic == QLatin1String("_")
                                       ? ins().definitionByType(0)
                                       : ins().definitionByName(mnemonic);
        n.grid->cellAt(row, column)->setElement(ins().createElement(d, words));
    }
    n.grid->updateCovered();
    for (const auto &net : b.networks)
        net->height = net->grid->rowCount() * 72 + 37;
    f.setBody(std::move(b));
}

QString rowsText(const fbContentFrame &f)
{
    QStringList rows;
    for (int r = 0; r < f.item(0)->codeArea()->rowCount(); ++r)
        rows << rowText(f, 0, r);
    return rows.join(QLatin1Char('/'));
}

using Action = std::function<void(fbContentFrame &)>;

} // namespace

Q_DECLARE_METATYPE(Action)

class TestFbEditCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<fbContentFrame> makeFrame(int codeMode = 0)
    {
        auto f = std::make_unique<fbContentFrame>(codeMode, false, nullptr);
        fbbody::Body b = body();
        b.codeMode = codeMode;
        if (codeMode != 0)
            // A body shown as instruction lists: the texts, and the grids as a new
            // network has them.
            for (size_t i = 0; i < b.networks.size(); ++i) {
                b.networks[i] = std::make_unique<fbbody::Network>();
                b.networks[i]->number = qint32(i + 1);
                b.networks[i]->text = QStringLiteral("LD X%1\nOUT Y%1").arg(i);
            }
        f->setBody(std::move(b));
        f->resize(1000, 700);
        f->show();
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
    }
    void cleanupTestCase() { tvtest::unloadModel(); }
    // Each command: pushed once, changes the block; undo gives the block back byte for
    // byte (rows, titles, notes); redo after undo equals the first redo.
    void undoRestoresRedoRepeats_data()
    {
        QTest::addColumn<int>("codeMode");
        QTest::addColumn<Action>("action");
        auto at = [](int no, int row, int column, Action then) -> Action {
            return [=](fbContentFrame &f) {
                f.setCurrentFocusPos(no, row, column);
                then(f);
            };
        };
        QTest::newRow("fbInsertRowUndoCommand")
            << 0 << at(1, 1, 0, [](fbContentFrame &f) { f.insertRow(); });
        QTest::newRow("fbInsertColUndoCommand")
            << 0 << at(1, 0, 1, [](fbContentFrame &f) { f.insertColumn(); });
        QTest::newRow("fbInsertLetfVerLineCommand")
            << 0 << at(1, 2, 1, [](fbContentFrame &f) { f.insertLeftVLine(); });
        QTest::newRow("fbDelLetfVerLineCommand")
            << 0 << at(1, 0, 1, [](fbContentFrame &f) { f.deleteLeftVLine(); });
        QTest::newRow("fbDelUndoCommand")
            << 0 << at(1, 0, 1, [](fbContentFrame &f) { f.deleteAtCursor(); });
        QTest::newRow("fbDelUndoCommand block") << 0 << at(1, 0, 0, [](fbContentFrame &f) {
            f.item(0)->codeArea()->setSelectionCells({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
            f.deleteAtCursor();
        });
        QTest::newRow("fbInsertInsUndoCommand")
            << 0 << at(1, 1, 1, [](fbContentFrame &f) { f.insertInstruction(typeOf("LDI")); });
        QTest::newRow("fbPasteUndoCommand") << 0 << at(3, 0, 0, [](fbContentFrame &f) {
            QList<QStringList> block;
            for (int k = 0; k < 5; ++k)
                block << QStringList{QString::number(typeOf(k ? "MOV" : "LD")),
                                     QStringLiteral("K%1").arg(k), QStringLiteral("D%1").arg(k)};
            block.first() = QStringList{QString::number(typeOf("LD")), QStringLiteral("M9")};
            f.pasteGeneratedBlock(block);
        });
        QTest::newRow("fbDelRowUndoCommand")
            << 0 << at(1, 0, 2, [](fbContentFrame &f) { f.deleteRow(); });
        QTest::newRow("fbDelColUndoCommand")
            << 0 << at(1, 0, 1, [](fbContentFrame &f) { f.deleteColumn(); });
        QTest::newRow("fbReplaceCommand") << 0 << at(1, 0, 1, [](fbContentFrame &f) {
            f.editInstructionAtCursor({QStringLiteral("LDI"), QStringLiteral("X7")});
        });
        QTest::newRow("fbNetworkAnnotationCommand title") << 0 << Action([](fbContentFrame &f) {
            f.undoStack()->push(new fbNetworkAnnotationCommand(&f, 1, 1, QStringLiteral("Fan")));
        });
        QTest::newRow("fbNetworkAnnotationCommand note") << 0 << Action([](fbContentFrame &f) {
            f.undoStack()->push(new fbNetworkAnnotationCommand(&f, 2, 0, QStringLiteral("a\nb")));
        });
        // An output's timer operand adds the second operand; undo takes it away again.
        QTest::newRow("fbElementTextCommand operand") << 0 << Action([](fbContentFrame &f) {
            f.undoStack()->push(new fbElementTextCommand(&f, 0, 0, 2, 0, QStringLiteral("T5")));
        });
        QTest::newRow("fbElementTextCommand annotation") << 0 << Action([](fbContentFrame &f) {
            f.undoStack()->push(new fbElementTextCommand(&f, 0, 2, 1, -1, QStringLiteral("fills")));
        });
        QTest::newRow("fbAddNetworkCommand above")
            << 0 << at(2, 0, 0, [](fbContentFrame &f) { f.addNetwork(true); });
        QTest::newRow("fbAddNetworkCommand below")
            << 0 << at(3, 0, 0, [](fbContentFrame &f) { f.addNetwork(false); });
        QTest::newRow("fbDelNetworkCommand")
            << 0 << at(2, 0, 0, [](fbContentFrame &f) { f.deleteNetwork(); });
        QTest::newRow("fbDelNetworkCommand last")
            << 0 << at(3, 0, 0, [](fbContentFrame &f) { f.deleteNetwork(); });
        QTest::newRow("fbDelStlNetworkCommand")
            << 1 << at(2, 1, 0, [](fbContentFrame &f) { f.deleteNetwork(); });
        QTest::newRow("fbDelPartCommand") << 0 << Action([](fbContentFrame &f) {
            f.setSelectedNetworks({2, 0});
            f.deleteSelection();
        });
        QTest::newRow("fbDelPartCommand every network") << 0 << Action([](fbContentFrame &f) {
            f.setSelectedNetworks({0, 1, 2});
            f.deleteSelection();
        });
        QTest::newRow("fbDelSelectCommand") << 0 << Action([](fbContentFrame &f) {
            f.selectAllNetworks();
            f.deleteSelection();
        });
        QTest::newRow("fbPasteUndoAllCommand") << 0 << Action([](fbContentFrame &f) {
            fbCellSnapshots first, second;
            f.networkSnapshot(0, first);
            f.networkSnapshot(1, second);
            f.undoStack()->push(new fbPasteUndoAllCommand(
                &f, 0, {first, second},
                {QStringLiteral("A(cutNote)B"), QStringLiteral("(cutNote)C")}));
        });
    }
    void undoRestoresRedoRepeats()
    {
        QFETCH(int, codeMode);
        QFETCH(Action, action);
        tvtest::ScriptedInteraction ui;
        auto f = makeFrame(codeMode);
        const QByteArray start = blockState(*f);
        action(*f);
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(f->undoStack()->count(), 1);
        const QByteArray done = blockState(*f);
        QVERIFY(done != start);
        f->undo();
        QCOMPARE(blockState(*f), start);
        f->redo();
        QCOMPARE(blockState(*f), done);
        f->undo();
        QCOMPARE(blockState(*f), start);
    }

    // What the commands leave: the rows they were asked for, titles and notes in place.
    void commandResults()
    {
        tvtest::ScriptedInteraction ui;
        auto f = makeFrame();
        // Rows 2 and 3 of a block selection, row 2 first.
        f->setCurrentFocusPos(1, 1, 0);
        f->item(0)->codeArea()->setSelectionCells({{1, 0}, {1, 1}, {2, 0}, {2, 1}});
        f->deleteRow();
        QCOMPARE(f->item(0)->codeArea()->rowCount(), 2);
        QCOMPARE(rowText(*f, 0, 0), QStringLiteral("LD X0,LD X1,OUT Y0"));
        f->undo();
        QCOMPARE(f->item(0)->codeArea()->rowCount(), 4);
        QCOMPARE(f->currentRow(), 1);
        QCOMPARE(f->currentColumn(), 0);

        // Undoing the deletion of the last network brings it back last, with its texts.
        f->setCurrentFocusPos(2, 0, 0);
        f->deleteNetwork();
        QCOMPARE(f->networkCount(), 2);
        QCOMPARE(f->item(1)->titleText(), QString());
        f->undo();
        QCOMPARE(f->networkCount(), 3);
        QCOMPARE(f->item(1)->titleText(), QStringLiteral("Pump"));
        QCOMPARE(f->item(1)->noteText(), QStringLiteral("starts the pump"));
        QCOMPARE(rowText(*f, 1, 0), QStringLiteral("LD M0"));

        // Every network selected: one empty network numbered 1 is left.
        f->selectAllNetworks();
        f->deleteSelection();
        QCOMPARE(f->networkCount(), 1);
        QCOMPARE(f->item(0)->number(), 1);
        QCOMPARE(rowText(*f, 0, 0), QString());
        f->undo();
        QCOMPARE(f->networkCount(), 3);
        QCOMPARE(rowText(*f, 0, 0), QStringLiteral("LD X0,LD X1|2,OUT Y0"));

        // A pasted network text: note before the marker, title after it.
        fbCellSnapshots cells;
        f->networkSnapshot(1, cells);
        f->undoStack()->push(new fbPasteUndoAllCommand(
            f.get(), 0, {cells, cells},
            {QStringLiteral("A(cutNote)B"), QStringLiteral("(cutNote)C")}));
        QCOMPARE(f->networkCount(), 5);
        QCOMPARE(f->item(0)->noteText(), QStringLiteral("A"));
        QCOMPARE(f->item(0)->titleText(), QStringLiteral("B"));
        QCOMPARE(f->item(1)->noteText(), QString());
        QCOMPARE(f->item(1)->titleText(), QStringLiteral("C"));
        QCOMPARE(rowText(*f, 0, 0), QStringLiteral("LD M0"));
        QCOMPARE(rowText(*f, 2, 0), QStringLiteral("LD X0,LD X1|2,OUT Y0"));

        // Add above network 3 makes the new network 3, below it network 4.
        f->undo();
        f->setCurrentFocusPos(3, 0, 0);
        f->addNetwork(true);
        QCOMPARE(f->currentNetwork(), 2);
        QCOMPARE(rowText(*f, 2, 0), QString());
        f->undo();
        f->setCurrentFocusPos(3, 0, 0);
        f->addNetwork(false);
        QCOMPARE(f->currentNetwork(), 3);
        QCOMPARE(f->networkCount(), 4);
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // An edit the rules refuse, or one with nothing to act on, pushes nothing.
    void refusedEditsPushNothing_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("message");
        auto at = [](int row, int column, Action then) -> Action {
            return [=](fbContentFrame &f) {
                f.setCurrentFocusPos(1, row, column);
                then(f);
            };
        };
        QTest::newRow("delete on an empty cell")
            << at(1, 5, [](fbContentFrame &f) { f.deleteAtCursor(); }) << QString();
        QTest::newRow("vertical line in column 0")
            << at(1, 0, [](fbContentFrame &f) { f.insertLeftVLine(); }) << QString();
        QTest::newRow("vertical line right of a box")
            << at(2, 2, [](fbContentFrame &f) { f.insertLeftVLine(); })
            << "No vertical line is allowed in this position.";
        QTest::newRow("no line to delete")
            << at(1, 3, [](fbContentFrame &f) { f.deleteLeftVLine(); }) << QString();
        QTest::newRow("contact in the last column")
            << at(3, 31, [](fbContentFrame &f) { f.insertInstruction(typeOf("LD")); })
            << "This instruction cannot be placed in the last column.";
        QTest::newRow("right of an output")
            << at(0, 3, [](fbContentFrame &f) { f.insertInstruction(typeOf("LD")); })
            << "The current cell has been occupied.";
        QTest::newRow("typed mnemonic unknown") << at(3, 0, [](fbContentFrame &f) {
            f.insertInstructionText({"NOSUCH", "X0"});
        }) << QString();
        QTest::newRow("replace before a contact") << at(0, 1, [](fbContentFrame &f) {
            f.editInstructionAtCursor({"OUT", "Y5"});
        }) << "out/application instruction can not be insterted before other instruction";
        QTest::newRow("function-block call without blocks")
            << at(3, 0, [](fbContentFrame &f) { f.insertInstruction(120); })
            << "No function block !";
        QTest::newRow("generated block beyond the last column") << at(3, 30, [](fbContentFrame &f) {
            f.pasteGeneratedBlock({{QString::number(typeOf("LD")), "M0"},
                                   {QString::number(typeOf("MOV")), "K1", "D1"}});
        }) << QString();
        QTest::newRow("folded network") << Action([](fbContentFrame &f) {
            f.setCurrentFocusPos(2, 0, 0);
            f.item(1)->foldCheck()->click();
            f.insertRow();
            f.insertColumn();
            f.deleteRow();
            f.deleteColumn();
            f.insertLeftVLine();
        }) << QString();
    }
    void refusedEditsPushNothing()
    {
        QFETCH(Action, action);
        QFETCH(QString, message);
        tvtest::ScriptedInteraction ui;
        auto f = makeFrame();
        const QByteArray start = blockState(*f);
        action(*f);
        QCOMPARE(f->undoStack()->count(), 0);
        QCOMPARE(blockState(*f), start);
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The placement and grid rules, with their exact messages: where an element lands,
    // the room made for it, column limits, joined rows, rows inside boxes, lines.
    void gridRules_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QPoint>("cursor"); // (column, row)
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QPoint>("cursorAfter");
        auto insert = [](const char *m) -> Action {
            return [m](fbContentFrame &f) { f.insertInstruction(typeOf(m)); };
        };
        auto area = [](std::function<void(fbCodeArea &)> fn) -> Action {
            return [fn](fbContentFrame &f) { fn(*f.item(0)->codeArea()); };
        };
        const QString occupied = QStringLiteral("The current cell has been occupied.");
        const QString tooWide = QStringLiteral(
            "This request exceeds the maximum number of columns allowed in the network.");
        QString ld31, out31;
        for (int c = 0; c < 31; ++c)
            out31 += QLatin1Char(',');
        ld31 = out31;
        out31 += QStringLiteral("OUT");

        QTest::newRow("contact in column 31")
            << 1 << "" << QPoint(31, 0) << insert("LD")
            << "This instruction cannot be placed in the last column."
            << "" << QPoint(31, 0);
        QTest::newRow("coil in column 31")
            << 1 << "" << QPoint(31, 0) << insert("OUT") << "" << out31 << QPoint(31, 0);
        QTest::newRow("column 0 without the rail flag, passing on")
            << 1 << "" << QPoint(0, 0) << insert("INV") << ""
            << ",INV" << QPoint(2, 0);
        QTest::newRow("column 0 without the rail flag, ending the rung")
            << 1 << "" << QPoint(0, 0) << insert("OUT") << ""
            << ",OUT" << QPoint(1, 0);
        QTest::newRow("first column only")
            << 1 << "" << QPoint(2, 0) << insert("FOR")
            << "This instruction can only be inserted into the first column."
            << "" << QPoint(2, 0);
        QTest::newRow("right of an output")
            << 1 << "0,0=LD X0;0,1=OUT Y0" << QPoint(2, 0) << insert("LD") << occupied
            << "LD X0,OUT Y0" << QPoint(2, 0);
        QTest::newRow("coil before a line")
            << 1 << "0,0=LD X0;0,2=_" << QPoint(1, 0) << insert("OUT") << occupied << "LD X0,,_"
            << QPoint(1, 0);
        QTest::newRow("gap filled with lines")
            << 1 << "0,0=LD X0" << QPoint(3, 0) << insert("LD") << ""
            << "LD X0,_,_,LD" << QPoint(4, 0);
        QTest::newRow("box two columns right of a box")
            << 2 << "0,1=MOV K1 D0" << QPoint(3, 0) << insert("MOV") << ""
            << ",MOV K1 D0,,,MOV/,#,,,#" << QPoint(4, 0);
        QTest::newRow("tall box pushes the row below down")
            << 2 << "1,1=LD X0" << QPoint(1, 0) << insert("G90G02") << ""
            << ",G90G02/,#/,#/,LD X0" << QPoint(1, 0);
        QTest::newRow("below the last row a row is appended")
            << 1 << "0,0=LD X0" << QPoint(0, 1) << insert("LD") << ""
            << "LD X0/LD" << QPoint(1, 1);
        QTest::newRow("column 31 occupied: no column")
            << 1 << "0,0=LD X0;0,31=OUT Y0" << QPoint(5, 0)
            << area([](fbCodeArea &a) { a.insertColumnAtCursor(); }) << tooWide
            << ld31.replace(0, 0, QStringLiteral("LD X0")) + QStringLiteral("OUT Y0")
            << QPoint(5, 0);
        QTest::newRow("column 30 occupied: two refused")
            << 1 << "0,30=LD X0" << QPoint(5, 0)
            << area([](fbCodeArea &a) { a.insertColumns(5, 2); }) << tooWide
            << QString(30, QLatin1Char(',')) + QStringLiteral("LD X0") << QPoint(5, 0);
        QTest::newRow("column 30 occupied: one accepted")
            << 1 << "0,30=LD X0" << QPoint(5, 0)
            << area([](fbCodeArea &a) { a.insertColumns(5, 1); }) << ""
            << QString(31, QLatin1Char(',')) + QStringLiteral("LD X0") << QPoint(5, 0);
        QTest::newRow("joined rows shift together")
            << 5 << "0,0=LD X0;1,0=LD X1;2,0=LD X2;3,0=LD X3;4,0=LD X4;1,5=OUT Y1;1,3|2;2,3|3;3,3|1"
            << QPoint(2, 2) << area([](fbCodeArea &a) { a.insertColumnAtCursor(); }) << ""
            << "LD X0/LD X1,,,,|2,,OUT Y1/LD X2,,,,|3/LD X3,,,,|1/LD X4" << QPoint(2, 2);
        QTest::newRow("column between contacts is a line")
            << 1 << "0,0=LD X0;0,1=LD X1" << QPoint(1, 0)
            << area([](fbCodeArea &a) { a.insertColumnAtCursor(); }) << ""
            << "LD X0,_,LD X1" << QPoint(1, 0);
        QTest::newRow("box may not move into column 0")
            << 2 << "0,1=MOV K1 D0" << QPoint(0, 0)
            << Action([](fbContentFrame &f) { f.deleteColumn(); })
            << "Boxs may not be placed in the first column of a network"
            << ",MOV K1 D0/,#" << QPoint(0, 0);
        QTest::newRow("deleted box frees its rows")
            << 3 << "0,1=G90G02" << QPoint(1, 0)
            << Action([](fbContentFrame &f) { f.deleteAtCursor(); }) << ""
            << "//" << QPoint(1, 0);
        QTest::newRow("row inserted inside a box")
            << 4 << "0,1=G90G02;3,0=LD X0" << QPoint(0, 1)
            << Action([](fbContentFrame &f) { f.insertRow(); }) << ""
            << ",G90G02/,#/,#//LD X0" << QPoint(0, 1);
        QTest::newRow("top segment of a three-row line")
            << 3 << "0,2|2;1,2|3;2,2|1" << QPoint(2, 0)
            << area([](fbCodeArea &a) { a.deleteVerticalLineBelow(0, 2); }) << ""
            << "/,,|2/,,|1" << QPoint(2, 1);
        QTest::newRow("downward line on the last row")
            << 1 << "0,0=LD X0" << QPoint(1, 0)
            << Action([](fbContentFrame &f) { f.insertLeftVLine(); }) << ""
            << "LD X0,|2/,|1" << QPoint(1, 1);
        QTest::newRow("middle row of a line deleted")
            << 3 << "0,2|2;1,2|3;2,2|1" << QPoint(0, 1)
            << Action([](fbContentFrame &f) { f.deleteRow(); }) << ""
            << ",,|2/,,|1" << QPoint(0, 1);
        QTest::newRow("bottom cell of a line deleted")
            << 2 << "0,0=LD X0;0,2|2;1,2|1" << QPoint(0, 1)
            << Action([](fbContentFrame &f) { f.deleteRow(); }) << ""
            << "LD X0" << QPoint(0, 0);
        QTest::newRow("row covered by a box deleted")
            << 4 << "0,1=G90G02;3,1=LD X9" << QPoint(0, 2)
            << Action([](fbContentFrame &f) { f.deleteRow(); }) << ""
            << "//,LD X9" << QPoint(0, 2);
        QTest::newRow("replace after an output")
            << 1 << "0,0=LD X0;0,1=OUT Y0;0,3=_" << QPoint(3, 0) << Action([](fbContentFrame &f) {
                   f.editInstructionAtCursor({"LD", "X5"});
               })
            << "instruction can not be insterted after out/application instruction"
            << "LD X0,OUT Y0,,_" << QPoint(3, 0);
        QTest::newRow("an output in column 0 does not count")
            << 1 << "0,0=OUT Y0;0,3=_" << QPoint(3, 0) << Action([](fbContentFrame &f) {
                   f.editInstructionAtCursor({"LD", "X5"});
               })
            << ""
            << "OUT Y0,,,LD X5" << QPoint(3, 0);
        QTest::newRow("replace by an output before a contact")
            << 1 << "0,0=LD X0;0,5=LD X1;0,7=LD X2" << QPoint(5, 0)
            << Action([](fbContentFrame &f) {
                   f.editInstructionAtCursor({"OUT", "Y5"});
               })
            << "out/application instruction can not be insterted before other instruction"
            << "LD X0,,,,,LD X1,,LD X2" << QPoint(5, 0);
    }
    void gridRules()
    {
        QFETCH(int, rows);
        QFETCH(QString, cells);
        QFETCH(QPoint, cursor);
        QFETCH(Action, action);
        QFETCH(QString, message);
        QFETCH(QString, after);
        QFETCH(QPoint, cursorAfter);
        tvtest::ScriptedInteraction ui;
        fbContentFrame f(0, false, nullptr);
        build(f, rows, cells);
        f.show();
        f.setCurrentFocusPos(1, cursor.y(), cursor.x());
        action(f);
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(rowsText(f), after);
        fbCodeArea *area = f.item(0)->codeArea();
        QCOMPARE(QPoint(area->cursorColumn(), area->cursorRow()), cursorAfter);
    }

    // Default and typed operands.
    void operands()
    {
        tvtest::ScriptedInteraction ui;
        fbContentFrame f(0, false, nullptr);
        build(f, 1, QString());
        f.show();
        f.setCurrentFocusPos(1, 0, 1);
        f.insertInstruction(typeOf("MC_AxisConfig"));
        const QStringList axis = {"K1",       "M100",     "K10000", "E360.0", "E200.0", "E10000.0",
                                  "E10000.0", "E10000.0", "M101",   "E360.0", "E0.0",   "SM104",
                                  "SM105",    "M104",     "M105",   "M106",   "M107",   "Y100",
                                  "Y101",     "Y102",     "D100"};
        const codeAreaCell *cell = f.item(0)->codeArea()->cellAt(0, 1);
        QVERIFY(cell->element());
        QCOMPARE(cell->element()->operands(), axis);

        struct Typed
        {
            QStringList tokens;
            QString cell;
        };
        const QList<Typed> typed = {
            {{"MOV", "D0"}, "MOV D0 ????"}, {{"MOV", "D0", "D1", "D2"}, "MOV D0 D1"},
            {{"OUT", "T0"}, "OUT T0 ????"}, {{"OUT", "C5"}, "OUT C5 ????"},
            {{"OUT", "Y0"}, "OUT Y0"},      {{"OUT", "T0", "K10", "K2"}, "OUT T0 K10"},
        };
        for (const Typed &t : typed) {
            build(f, 1, QString());
            f.setCurrentFocusPos(1, 0, 1);
            f.insertInstructionText(t.tokens);
            QCOMPARE(cellText(f, 0, 0, 1), t.cell);
            // Typed over an existing element, the operands are fitted the same way.
            build(f, 1, QStringLiteral("0,1=LD X9"));
            f.setCurrentFocusPos(1, 0, 1);
            QCOMPARE(cellText(f, 0, 0, 1), QStringLiteral("LD X9"));
            f.editInstructionAtCursor(t.tokens);
            QCOMPARE(cellText(f, 0, 0, 1), t.cell);
        }
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // A function-block call: cancelling the chooser inserts nothing; the chosen block
    // becomes the call's operand.
    void functionBlockCall()
    {
        tvtest::FakeGlobalState state;
        state.functionBlocks = QStringList{QStringLiteral("Pump"), QStringLiteral("Fan")};
        tvtest::ScriptedInteraction ui;
        fbContentFrame f(0, false, nullptr);
        build(f, 1, QStringLiteral("0,0=LD X0"));
        f.show();
        f.setCurrentFocusPos(1, 0, 1);
        ui.answerDialog([](QDialog *) { return int(QDialog::Rejected); });
        f.insertInstruction(120);
        QCOMPARE(f.undoStack()->count(), 0);
        QStringList listed;
        ui.answerDialog([&listed](QDialog *d) {
            auto *chooser = qobject_cast<addSubroutine *>(d);
            if (!chooser)
                return int(QDialog::Rejected);
            for (int i = 0; i < chooser->nameChooser()->count(); ++i)
                listed << chooser->nameChooser()->itemText(i);
            chooser->select(QStringLiteral("Fan"));
            return int(QDialog::Accepted);
        });
        f.insertInstruction(120);
        QCOMPARE(listed, state.functionBlocks);
        QCOMPARE(f.undoStack()->count(), 1);
        QCOMPARE(cellText(f, 0, 0, 1), QStringLiteral("FB_CALL Fan"));
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // Replacing a two-row call by a three-row one inserts one row below it; undo takes
    // the row away and brings the two-row box back with its annotation.
    void replaceByTallerCall()
    {
        tvtest::FakeGlobalState state;
        state.functionBlocks = QStringList{QStringLiteral("Pump"), QStringLiteral("Fan")};
        for (int i = 0; i < 4; ++i)
            state.fbParams[QStringLiteral("Pump")] << QStringLiteral("in%1#IN#INT").arg(i);
        for (int i = 0; i < 5; ++i)
            state.fbParams[QStringLiteral("Fan")] << QStringLiteral("in%1#IN#INT").arg(i);
        tvtest::ScriptedInteraction ui;
        fbContentFrame f(0, false, nullptr);
        build(f, 3, QStringLiteral("0,1=FB_CALL Pump;2,0=LD X9"));
        f.item(0)->codeArea()->cellAt(0, 1)->element()->setComment(QStringLiteral("pump call"));
        f.show();
        const QString pump = QStringLiteral(",FB_CALL Pump ???? ???? ???? ????/,#/LD X9");
        QCOMPARE(rowsText(f), pump);
        const QByteArray start = blockState(f);
        f.setCurrentFocusPos(1, 0, 1);
        f.editInstructionAtCursor({QStringLiteral("FB_CALL"), QStringLiteral("Fan")});
        QCOMPARE(rowsText(f), QStringLiteral(",FB_CALL Fan ???? ???? ???? ???? ????/,#/,#/LD X9"));
        f.undo();
        QCOMPARE(rowsText(f), pump);
        QCOMPARE(f.item(0)->codeArea()->cellAt(0, 1)->element()->comment(),
                 QStringLiteral("pump call"));
        QCOMPARE(blockState(f), start);
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // A generated block laid out from the cursor: two entries a step, one step a two-row
    // band; ten entries add the last band.
    void generatedBlock_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("lastRow"); // last row holding the block
        // Below the last band of fewer than eight entries its line runs on one row.
        QTest::newRow("5 entries") << 5 << 8;
        QTest::newRow("8 entries") << 8 << 13;
        QTest::newRow("10 entries") << 10 << 15;
    }
    void generatedBlock()
    {
        QFETCH(int, entries);
        QFETCH(int, lastRow);
        tvtest::ScriptedInteraction ui;
        fbContentFrame f(0, false, nullptr);
        build(f, 1, QString());
        f.show();
        const int R = 0, C = 1;
        f.setCurrentFocusPos(1, R, C);
        QList<QStringList> block;
        block << QStringList{QString::number(typeOf("LD")), QStringLiteral("M0")};
        for (int k = 1; k < entries; ++k)
            block << (k == 8 ? QStringList{QString::number(typeOf("LD")), QStringLiteral("M8")}
                             : QStringList{QString::number(typeOf("MOV")),
                                           QStringLiteral("K%1").arg(k),
                                           QStringLiteral("D%1").arg(k)});
        f.pasteGeneratedBlock(block);
        QCOMPARE(f.undoStack()->count(), 1);
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(cellText(f, 0, R, C), QStringLiteral("LD M0"));
        for (int k = 1; k < std::min(entries, 8); ++k) {
            const int row = R + 2 * k - 2;
            QCOMPARE(cellText(f, 0, row, C + 2), QStringLiteral("MOV K%1 D%1").arg(k));
            QCOMPARE(cellText(f, 0, row + 1, C + 2), QStringLiteral("#"));
        }
        if (entries == 10) {
            QCOMPARE(cellText(f, 0, R + 14, C), QStringLiteral("LD M8"));
            QCOMPARE(cellText(f, 0, R + 14, C + 2), QStringLiteral("MOV K9 D9"));
        }
        // The block ends on its last row.
        const fbCodeArea *area = f.item(0)->codeArea();
        QVERIFY(!rowText(f, 0, lastRow).isEmpty());
        for (int r = lastRow + 1; r < area->rowCount(); ++r)
            QCOMPARE(rowText(f, 0, r), QString());
    }

    // A long random sequence of edits over the networks, undone step by step, gives the
    // start back; redone, the end.
    void randomSequenceUndoneToStart_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : {4517u, 77u, 2026u, 9001u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void randomSequenceUndoneToStart()
    {
        QFETCH(quint32, seed);
        tvtest::ScriptedInteraction ui;
        auto f = makeFrame();
        QRandomGenerator rng(seed);
        const QByteArray start = blockState(*f);
        const QList<int> types = {typeOf("LD"), typeOf("LDI"), typeOf("OUT"), typeOf("MOV"), 0};
        for (int step = 0; step < 300; ++step) {
            const int n = rng.bounded(f->networkCount());
            const int rows = f->item(n)->codeArea()->rowCount();
            f->setCurrentFocusPos(n + 1, rng.bounded(rows + 1), rng.bounded(32));
            switch (rng.bounded(11)) {
            case 0: f->insertRow(); break;
            case 1: f->insertColumn(); break;
            case 2: f->deleteRow(); break;
            case 3: f->deleteColumn(); break;
            case 4: f->insertLeftVLine(); break;
            case 5: f->deleteLeftVLine(); break;
            case 6: f->deleteAtCursor(); break;
            case 7:
            case 8: f->insertInstruction(types.at(rng.bounded(types.size()))); break;
            case 9: f->addNetwork(rng.bounded(2) == 0); break;
            default: f->deleteNetwork(); break;
            }
        }
        const QByteArray end = blockState(*f);
        const int pushed = f->undoStack()->count();
        QVERIFY2(pushed > 100, qPrintable(QString::number(pushed)));
        while (f->undoStack()->canUndo())
            f->undo();
        QCOMPARE(blockState(*f), start);
        while (f->undoStack()->canRedo())
            f->redo();
        QCOMPARE(blockState(*f), end);
    }
};

TV_TEST_CLASS(TestFbEditCommands)

// Editing in the running program: the Edit menu's and the ladder toolbar's commands act
// on the current network of the function-block window, Undo and Redo take them back
// and again, typed letters open the instruction dialog, and a save keeps the result.
class TestFbWindowEditing : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;
    QHash<QString, qint32> m_types;

    MainWindow &window() { return m_shell->window(); }

    fbProgramWnd *openMain()
    {
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = fbtest::findTreeItem(t.model(), QStringLiteral("MAIN"));
        if (!at.isValid())
            return nullptr;
        t.expandAll();
        t.scrollTo(at);
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        return qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("MAIN")));
    }
    // The stored MAIN: a rung LD X0, line, OUT Y0 above a MOV box; a network with a note.
    QByteArray mainFile() const
    {
        using fbtest::Cell;
        fbtest::File f;
        fbtest::Net a;
        a.texts = QStringLiteral("Pump(#title#)Start");
        a.height = 2 * 72 + 37;
        QList<Cell> row0, row1;
        row0 << Cell{0, false, m_types.value("LD"), {"X0"}, QString()}
             << Cell{0, false, 0, {}, QString()}
             << Cell{0, false, m_types.value("OUT"), {"Y0"}, QString()};
        row1 << Cell() << Cell{0, false, m_types.value("MOV"), {"K1", "D0"}, QString()};
        a.rows = {row0, row1};
        fbtest::Net b;
        b.number = 2;
        b.texts = QStringLiteral("only a note");
        f.networks << a << b;
        return fbtest::scrambled(fbtest::plainStream(f));
    }
    bool openProject(const QString &model = QStringLiteral("RZ50/60TD"))
    {
        if (!shelltest::makeProject(m_path, QString(), QStringLiteral("0"), {"MAIN"}, model))
            return false;
        return fbtest::addMember(m_path, QStringLiteral("MAIN.pgm"), mainFile()) &&
               m_shell->openThroughFileMenu(m_path);
    }
    void click(fbCodeArea *area, int row, int column)
    {
        QTest::mouseClick(
            area->viewport(), Qt::LeftButton, {},
            QPoint(column * area->cellWidth() + area->cellWidth() / 2, 18 + row * 72 + 36));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        for (const char *m : {"LD", "OUT", "MOV"})
            m_types.insert(QString::fromLatin1(m), typeOf(m));
        tvtest::unloadModel();
        registerFbProgramWindow();
    }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {}); }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Mixer.tvp");
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup() { m_shell.reset(); }

    void editMenuOnTheCurrentNetwork()
    {
        QVERIFY(openProject());
        fbProgramWnd *w = openMain();
        QVERIFY(w);
        fbContentFrame &f = *w->contentFrame();
        fbCodeArea *area = f.item(0)->codeArea();
        ActionEdit &edit = *window().actionEdit();
        tvtest::ScriptedInteraction ui;
        const QString start = rowsText(f);
        QCOMPARE(start, QStringLiteral("LD X0,_,OUT Y0/,MOV K1 D0"));

        // Insert Column on the line: the rung shifts, the new cell bridges it.
        click(area, 0, 1);
        TV_TRY_COMPARE(f.currentColumn(), 1);
        TV_TRIGGER(edit.insertColAction);
        QCOMPARE(rowsText(f), QStringLiteral("LD X0,_,_,OUT Y0/,MOV K1 D0"));
        // Insert Row above the rung.
        TV_TRIGGER(edit.insertRowAction);
        QCOMPARE(rowsText(f), QStringLiteral("/LD X0,_,_,OUT Y0/,MOV K1 D0"));
        // A vertical line from the empty row down to the rung's line.
        click(area, 0, 3);
        TV_TRIGGER(window().actionLadder()->action(actionLadderTool::VerticalLine));
        QCOMPARE(rowsText(f), QStringLiteral(",,,|2/LD X0,_,_,OUT Y0|1/,MOV K1 D0"));
        // Undo and Redo of the line.
        TV_TRIGGER(edit.undoAction);
        QCOMPARE(rowsText(f), QStringLiteral("/LD X0,_,_,OUT Y0/,MOV K1 D0"));
        TV_TRIGGER(edit.redoAction);
        QCOMPARE(rowsText(f), QStringLiteral(",,,|2/LD X0,_,_,OUT Y0|1/,MOV K1 D0"));
        // The line took the cursor down to its end; Remove Vertical Line at its top.
        QCOMPARE(f.currentRow(), 1);
        click(area, 0, 3);
        TV_TRIGGER(window().actionLadder()->action(actionLadderTool::RemoveVerticalLine));
        QCOMPARE(rowsText(f), QStringLiteral("/LD X0,_,_,OUT Y0/,MOV K1 D0"));
        // Delete Column 2 and Delete Row 0.
        click(area, 1, 2);
        TV_TRIGGER(edit.delColAction);
        QCOMPARE(rowsText(f), QStringLiteral("/LD X0,_,OUT Y0/,MOV K1 D0"));
        click(area, 0, 0);
        TV_TRIGGER(edit.delRowAction);
        QCOMPARE(rowsText(f), QStringLiteral("LD X0,_,OUT Y0/,MOV K1 D0"));
        // A network below the first, then deleted again, and the deletion undone.
        TV_TRIGGER(edit.addNetworkDownAction);
        QCOMPARE(f.networkCount(), 3);
        QCOMPARE(f.currentNetwork(), 1);
        TV_TRIGGER(edit.delNetworkAction);
        QCOMPARE(f.networkCount(), 2);
        TV_TRIGGER(edit.undoAction);
        QCOMPARE(f.networkCount(), 3);
        // The ladder toolbar's contact into the new network.
        f.setCurrentFocusPos(2, 0, 0);
        TV_TRIGGER(window().actionLadder()->action(actionLadderTool::NormalOpen));
        QCOMPARE(rowText(f, 1, 0), QStringLiteral("LD"));
        QCOMPARE(ui.messageTexts(), QStringList());
        const QString first = rowsText(f);
        const QString second = rowText(f, 1, 0);

        tvtest::ScriptedInteraction saving;
        window().setProjectModified();
        TV_TRIGGER(window().actionFile()->saveAction());
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        w = openMain();
        QVERIFY(w);
        QCOMPARE(w->contentFrame()->networkCount(), 3);
        QCOMPARE(rowsText(*w->contentFrame()), first);
        QCOMPARE(rowText(*w->contentFrame(), 1, 0), second);
        QCOMPARE(w->contentFrame()->item(0)->titleText(), QStringLiteral("Start"));
        QCOMPARE(w->contentFrame()->item(2)->noteText(), QStringLiteral("only a note"));
    }

    // An instruction typed in capitals (Shift or Caps Lock) starts its line as lower case
    // does, on an empty cell and over an element, which the line then replaces: every key
    // lands, the first one too. With Ctrl a letter opens nothing.
    void typedCapitalsStartTheLine_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<char>("letter");
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<bool>("opens");
        for (const char *model : {"RZ50/60TD", "RZ60/40TD"}) {
            const QString m = QString::fromLatin1(model).section(QLatin1Char('/'), 0, 0);
            for (bool occupied : {false, true}) {
                const QString at = occupied ? QStringLiteral(" over LD X0") : QString();
                QTest::newRow(qPrintable(m + " Shift" + at))
                    << model << int(Qt::ShiftModifier) << 'L' << occupied << true;
                QTest::newRow(qPrintable(m + " Caps Lock" + at))
                    << model << int(Qt::NoModifier) << 'L' << occupied << true;
                QTest::newRow(qPrintable(m + " lower case" + at))
                    << model << int(Qt::NoModifier) << 'l' << occupied << true;
            }
            QTest::newRow(qPrintable(m + " Ctrl"))
                << model << int(Qt::ControlModifier) << 'l' << false << false;
        }
    }
    void typedCapitalsStartTheLine()
    {
        QFETCH(QString, model);
        QFETCH(int, modifiers);
        QFETCH(char, letter);
        QFETCH(bool, occupied);
        QFETCH(bool, opens);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QVERIFY(openProject(model));
        fbProgramWnd *w = openMain();
        QVERIFY(w);
        fbContentFrame &f = *w->contentFrame();
        // The rung's contact, or the empty code of the second network.
        const int network = occupied ? 0 : 1;
        fbCodeArea *area = f.item(network)->codeArea();
        click(area, 0, 0);
        TV_TRY_COMPARE(f.currentNetwork(), network);
        const QString before = rowsText(f);
        const bool upper = mods.testFlag(Qt::ShiftModifier) || QChar(letter).isUpper();
        QString first, shown;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<editInsRZ50Dlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            first = dlg->text();
            dlg->show();
            if (upper)
                QTest::keyClicks(dlg->lineEdit(), "D X20", mods);
            else
                QTest::keyClicks(dlg->lineEdit(), "d x20");
            shown = dlg->text();
            const bool accepted = dlg->acceptLine();
            dlg->hide();
            return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        QTest::keyClick(area, letter, mods);
        if (!opens) {
            QCOMPARE(ui.pendingAnswers(), 1);
            QCOMPARE(rowsText(f), before);
            return;
        }
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(first, QString(QChar(letter)));
        QCOMPARE(shown, upper ? QString("LD X20") : QString("ld x20"));
        if (occupied)
            QCOMPARE(rowText(f, 0, 0), QStringLiteral("LD X20,_,OUT Y0"));
        else
            QCOMPARE(rowText(f, 1, 0), QStringLiteral("LD X20"));
        QCOMPARE(f.undoStack()->count(), 1);
    }

    // A letter typed on an empty cell opens the instruction dialog with that letter; the
    // line typed there lands at the cursor. Return on an element opens no dialog; a drag
    // selects the cells it covers.
    void typingAndDragging()
    {
        QVERIFY(openProject());
        fbProgramWnd *w = openMain();
        QVERIFY(w);
        fbContentFrame &f = *w->contentFrame();
        fbCodeArea *area = f.item(1)->codeArea();
        click(area, 0, 0);
        TV_TRY_COMPARE(f.currentNetwork(), 1);
        tvtest::ScriptedInteraction ui;
        QString shown;
        ui.answerDialog([&shown](QDialog *d) {
            auto *dlg = qobject_cast<editInsRZ50Dlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            shown = dlg->text();
            dlg->setText(QStringLiteral("MOV K5 D3"));
            return int(QDialog::Accepted);
        });
        QTest::keyClick(area, Qt::Key_M);
        QCOMPARE(shown.toUpper(), QStringLiteral("M"));
        QCOMPARE(rowText(f, 1, 0), QStringLiteral(",MOV K5 D3"));
        QCOMPARE(f.undoStack()->count(), 1);

        // On the box Return opens nothing.
        click(area, 0, 1);
        TV_TRY_COMPARE(area->cursorColumn(), 1);
        QTest::keyClick(area, Qt::Key_Return);
        QCOMPARE(ui.pendingAnswers(), 0);
        int dialogs = 0;
        for (const auto &s : ui.shown())
            dialogs += s.call == QLatin1String("dialog");
        QCOMPARE(dialogs, 1);

        // A press on the box's covered cell selects the box.
        click(area, 1, 1);
        TV_TRY_COMPARE(area->cursorRow(), 0);
        QCOMPARE(area->cursorColumn(), 1);

        // A drag from (0, 0) to (1, 2) selects six cells; Delete empties them, the box too.
        fbCodeArea *first = f.item(0)->codeArea();
        click(first, 0, 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(2 * first->cellWidth() + 5, 18 + 72 + 30),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(first->viewport(), &move);
        QCOMPARE(first->selectionCells().size(), 6);
        TV_TRIGGER(window().actionEdit()->deleteAction);
        QCOMPARE(rowsText(f), QStringLiteral("/"));
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(rowsText(f), QStringLiteral("LD X0,_,OUT Y0/,MOV K1 D0"));

        // Backspace deletes the box typed into the second network and steps left;
        // Ctrl+Up takes away a vertical line below the cursor.
        click(area, 0, 1);
        TV_TRY_COMPARE(f.currentNetwork(), 1);
        QTest::keyClick(area, Qt::Key_Backspace);
        QCOMPARE(rowText(f, 1, 0), QString());
        QCOMPARE(area->cursorColumn(), 0);
        click(area, 0, 1);
        TV_TRIGGER(window().actionLadder()->action(actionLadderTool::VerticalLine));
        QCOMPARE(rowText(f, 1, 0), QStringLiteral(",|2"));
        QCOMPARE(rowText(f, 1, 1), QStringLiteral(",|1"));
        click(area, 0, 1);
        QTest::keyClick(area, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(rowText(f, 1, 0), QString());
        QCOMPARE(rowText(f, 1, 1), QString());
        QCOMPARE(ui.messageTexts(), QStringList());
    }
};

TV_TEST_CLASS(TestFbWindowEditing)
#include "tst_fbediting.moc"
