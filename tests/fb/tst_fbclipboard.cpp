// The function-block clipboard: the stream's bytes for cells and networks, payloads the
// reader refuses whole, pastes that land the block on the cursor or not at all, cut,
// whole networks, cells carried to the SFC code area and back, and Copy and Paste from
// the Edit menu between two windows of the running program.
#include "../shell/shellfixture.h"
#include "fbfixtures.h"

#include "actionedit.h"
#include "actiongroups.h"
#include "codearea.h"
#include "codeareaclipboard.h"
#include "codeareamodel.h"
#include "fbclipboardcodec.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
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
#include "sfcrighttablewidgetrz50.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUndoStack>

namespace {

// Exercises copying, cutting and pasting of function-block cells and networks at two levels. The
// first test class drives an fbContentFrame directly: it fills the system clipboard by copying or
// with bytes written by hand, pastes, and compares cell texts, messages, network counts and undo
// steps. The second does the same through the Edit actions of a running shell whose project lies
// on disk. Both work on the one clipboard of the process, so cleanup empties it after a test.
// Elements are made from the loaded instruction catalogue, so the model has to be loaded before a
// body is built.
const char *const kMime = "application/tolvex_ld_rz50";

insModule &ins()
{
    return *insModule::instance();
}

// Places one element, first appending rows until the wanted one exists: row 4 needs rowCount() of
// at least 5. The mnemonic is looked up in the loaded model, so this belongs between
// loadShippedModel and unloadModel.
void put(fbbody::Network &n, int row, int column, const char *mnemonic, const QStringList &operands)
{
    while (n.grid->rowCount() <= row)
        n.grid->appendRow();
    n.grid->cellAt(row, column)
        ->setElement(
            ins().createElement(ins().definitionByName(QString::fromLatin1(mnemonic)), operands));
}

// Network 1: LD X0, LD X1, OUT Y0 on row 0; LD X4, LD X5, OUT Y4 on row 4 from column
// 3, LD X6 below LD X4. Network 2 with note "a" and title "b": LD M0. Network 3 empty.
fbbody::Body body()
{
    fbbody::Body b;
    b.resetToDefault(3);
    fbbody::Network &a = *b.networks[0];
    put(a, 0, 0, "LD", {"X0"});
    put(a, 0, 1, "LD", {"X1"});
    put(a, 0, 2, "OUT", {"Y0"});
    put(a, 4, 3, "LD", {"X4"});
    put(a, 4, 4, "LD", {"X5"});
    put(a, 4, 6, "OUT", {"Y4"});
    put(a, 5, 3, "LD", {"X6"});
    // Leaves an empty row below the last element, so network 1 ends in a row without content.
    a.grid->appendRow();
    b.networks[1]->note = QStringLiteral("a");
    b.networks[1]->title = QStringLiteral("b");
    put(*b.networks[1], 0, 0, "LD", {"M0"});
    // Heights follow the row count and are set last, once the rows are final: a grid of 7 rows
    // gets 7 * 72 + 37 = 541.
    for (const auto &n : b.networks)
        n->height = n->grid->rowCount() * 72 + 37;
    return b;
}

// Gives mnemonic and operands joined by spaces, such as "LD X0", with the network counted from 0.
// A missing cell and a cell without an element both give an empty text, so comparing with
// QString() means "nothing here" in either case.
QString cellText(const fbContentFrame &f, int network, int row, int column)
{
    const codeAreaCell *cell = f.item(network)->codeArea()->cellAt(row, column);
    const instructionBaseClass *e = cell ? cell->element() : nullptr;
    if (!e)
        return QString();
    return (QStringList{e->definition()->mnemonic()} + e->operands()).join(QLatin1Char(' '));
}

// Empty both when the clipboard holds nothing and when it holds only other formats, such as plain
// text.
QByteArray clipboardBytes()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    return mime ? mime->data(QString::fromLatin1(kMime)) : QByteArray();
}

// The clipboard takes ownership of the mime object, so it is not deleted here.
void setClipboard(const QByteArray &bytes)
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kMime), bytes);
    QApplication::clipboard()->setMimeData(mime);
}

// Runs the callback on a stream over a fresh array and returns the bytes. With QDataStream's
// defaults a qint32 takes 4 bytes, high byte first, and a QString takes a 4-byte length followed
// by 2 bytes per character; the cut positions used further down rest on these sizes.
template <typename Write>
QByteArray forged(Write write)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    write(out);
    return b;
}

// One cell record as the stream holds it.
void record(QDataStream &o, int network, int row, int column, int links = 0,
            const char *flag = "Mfalse", int rowCount = 1, int operands = 1, int typeCode = 5)
{
    // The order is that of oneContactPayload: presence, network, row, column, height, width,
    // links, flag, rows of the network, box lines, type code, operand count. A change to the
    // stream has to be made in both places.
    o << QString("true") << qint32(network) << qint32(row) << qint32(column) << qint32(1)
      << qint32(1) << qint32(links) << QString(flag) << qint32(rowCount) << qint32(1)
      << qint32(typeCode) << qint32(operands);
    // At most three texts are written whatever the count says, so a record claiming 65 operands
    // carries 3.
    for (int k = 0; k < operands && k < 3; ++k)
        o << QString("X0");
}

// A one-cell contact record. Type code 5 has to exist in the RZ50 catalogue, because
// notesTravelWithTheirElements pastes such a cell and expects an element. Tests that depend on a
// certain instruction overwrite typeCode.
fbCellSnapshot cell(int row, int column)
{
    fbCellSnapshot r;
    r.row = row;
    r.column = column;
    r.height = 1;
    r.width = 1;
    r.rowCount = 2;
    r.hasElement = true;
    r.boxLineCount = 1;
    r.typeCode = 5;
    r.operands = QStringList{"X0"};
    return r;
}

// A whole network of rows empty cells.
fbCellSnapshots network(int rows)
{
    // Cells run row by row with 32 to a row, and every cell repeats the row count of the whole
    // network: two rows give 64 records that all say 2. The rows for ragged, tall and shuffled
    // networks each break one of these rules.
    fbCellSnapshots s;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 32; ++c) {
            fbCellSnapshot x;
            x.row = r;
            x.column = c;
            x.rowCount = rows;
            s << x;
        }
    return s;
}

// Payloads the reader refuses whole.
void hostilePayloads()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = fbClipboard::encode({{cell(0, 0)}}, {}, false, 0);
    QTest::newRow("empty") << QByteArray();
    // In the layout of oneContactPayload, 4 bytes hold just the group count and 8 add the record
    // count. "true" then fills bytes 8 to 19, network and row reach byte 27, and a cut to 30 ends
    // inside the column. The two cuts from the end drop the closing kind, whole or by its last
    // byte.
    for (int cut : {1, 4, 8, 30, int(good.size()) - 4, int(good.size()) - 1})
        QTest::newRow(qPrintable(QStringLiteral("cut to %1").arg(cut))) << good.left(cut);
    // A complete payload is still refused when anything follows it, so the reader has to check
    // that it reached the end.
    QTest::newRow("trailing bytes") << good + QByteArray(1, 'x');
    // Read as a stream, the first four characters "LD X" become the group count 0x4C442058, about
    // 1.28 billion.
    QTest::newRow("plain text") << QByteArray("LD X0\nOUT Y0\n");
    QTest::newRow("no groups") << forged([](QDataStream &o) { o << qint32(0) << qint32(0); });
    // The counts here and in the next row promise about two billion entries while hardly any bytes
    // follow, so a count has to be refused before room is made for it.
    QTest::newRow("huge group count")
        << forged([](QDataStream &o) { o << qint32(0x7fffffff) << qint32(1); });
    QTest::newRow("huge record count")
        << forged([](QDataStream &o) { o << qint32(1) << qint32(0x7fffffff) << QString("false"); });
    QTest::newRow("negative record count")
        << forged([](QDataStream &o) { o << qint32(1) << qint32(-3); });
    // Builds one group of one record. The rows below differ from 0, 0, 0, 0, "Mfalse", 1,
    // "Single", 0 in a single argument, so a failing row points at the field whose check is gone.
    auto one = [](int network, int row, int column, int links, const char *flag, int operands,
                  const char *mark, int kind, int typeCode = 5) {
        return forged([=](QDataStream &o) {
            o << qint32(1) << qint32(1);
            record(o, network, row, column, links, flag, 1, operands, typeCode);
            o << QString(mark) << qint32(kind);
        });
    };
    // Columns run from 0 to 31, so 32 is the first one outside.
    QTest::newRow("column 32") << one(0, 0, 32, 0, "Mfalse", 1, "Single", 0);
    QTest::newRow("row -1") << one(0, -1, 0, 0, "Mfalse", 1, "Single", 0);
    QTest::newRow("negative network") << one(-1, 0, 0, 0, "Mfalse", 1, "Single", 0);
    QTest::newRow("links 4") << one(0, 0, 0, 4, "Mfalse", 1, "Single", 0);
    QTest::newRow("covered mark") << one(0, 0, 0, 0, "maybe", 1, "Single", 0);
    QTest::newRow("65 operands") << one(0, 0, 0, 0, "Mfalse", 65, "Single", 0);
    QTest::newRow("negative type code") << one(0, 0, 0, 0, "Mfalse", 1, "Single", 0, -2);
    QTest::newRow("group mark") << one(0, 0, 0, 0, "Mfalse", 1, "Double", 0);
    QTest::newRow("kind 3") << one(0, 0, 0, 0, "Mfalse", 1, "Single", 3);
    // Written out field by field because record() can only write "X0" as an operand; this one has
    // 300 characters.
    QTest::newRow("long operand") << forged([](QDataStream &o) {
        o << qint32(1) << qint32(1) << QString("true") << qint32(0) << qint32(0) << qint32(0)
          << qint32(1) << qint32(1) << qint32(0) << QString("Mfalse") << qint32(1) << qint32(1)
          << qint32(5) << qint32(1) << QString(300, QLatin1Char('X')) << QString("Single")
          << qint32(0);
    });
    // A network has to be made of whole rows, and 31 cells are one short of a row.
    fbCellSnapshots ragged = network(1);
    ragged.removeLast();
    QTest::newRow("network of 31 cells") << fbClipboard::encode({ragged}, {"(cutNote)"}, true, 1);
    // 64 records are present, but the first claims 100000 rows, which would be 3200000 cells.
    fbCellSnapshots tall = network(2);
    tall[0].rowCount = 100000;
    QTest::newRow("network claiming more rows")
        << fbClipboard::encode({tall}, {"(cutNote)"}, true, 1);
    // The number of cells is right, but column 1 comes before column 0.
    fbCellSnapshots shuffled = network(1);
    shuffled.swapItemsAt(0, 1);
    QTest::newRow("network cells out of order")
        << fbClipboard::encode({shuffled}, {"(cutNote)"}, true, 1);
    QTest::newRow("network text too long")
        << fbClipboard::encode({network(1)}, {QString(70000, QLatin1Char('a'))}, true, 1);
}

} // namespace

// Holds the frame under test, built by makeFrame() or by the test itself. Mind the two ways of
// counting: setCurrentFocusPos() numbers networks from 1, while item(), setSelectedNetworks() and
// cellText() number them from 0, so after a paste at focus network 2 the result is looked up at
// index 1.
class TestFbClipboard : public QObject
{
    Q_OBJECT
    std::unique_ptr<fbContentFrame> m_frame;

    // Dereferences m_frame unchecked, so a frame has to be made first in the test.
    fbContentFrame &frame() { return *m_frame; }
    // Makes a new frame in ladder mode holding body(). Setting the body leaves no undo step, which
    // the tests rely on when they expect a count of exactly 1 after a paste.
    void makeFrame()
    {
        m_frame = std::make_unique<fbContentFrame>(0, false, nullptr);
        m_frame->setBody(body());
        m_frame->resize(1000, 700);
        m_frame->show();
    }
    // Selects the block from (r0, c0) to (r1, c1) of network 1, the cursor on its first cell.
    void selectBlock(int r0, int c0, int r1, int c1)
    {
        frame().setCurrentFocusPos(1, r0, c0);
        QList<QPair<int, int>> cells;
        // The whole rectangle is selected, empty cells included, so (4, 3) to (5, 6) gives 2 * 4 =
        // 8 cells.
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                cells << qMakePair(r, c);
        frame().item(0)->codeArea()->setSelectionCells(cells);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
    }
    void cleanupTestCase() { tvtest::unloadModel(); }
    void cleanup()
    {
        m_frame.reset();
        // The clipboard outlives the frame; without this a test could paste what the one before it
        // had copied.
        QApplication::clipboard()->clear();
    }

    // One contact: one group with one element record, "Single", kind 0.
    void oneContactPayload()
    {
        makeFrame();
        frame().setCurrentFocusPos(1, 0, 0);
        // Nothing is selected here, so the copy takes the cell under the cursor.
        frame().copyCells();
        const codeAreaCell *c = frame().item(0)->codeArea()->cellAt(0, 0);
        // Geometry, row count and type code are read from the live cell, so the comparison fixes
        // the order and the encoding of the fields rather than values of the model. The network
        // field is 0 for network 1.
        const QByteArray expected = forged([&](QDataStream &o) {
            o << qint32(1) << qint32(1) << QString("true") << qint32(0) << qint32(0) << qint32(0)
              << qint32(c->height()) << qint32(c->width()) << qint32(c->links())
              << QString("Mfalse") << qint32(frame().item(0)->codeArea()->rowCount())
              << qint32(c->element()->boxLineCount()) << qint32(c->element()->typeCode())
              << qint32(1) << QString("X0") << QString("Single") << qint32(0);
        });
        QCOMPARE(clipboardBytes(), expected);
    }

    // Networks 3 and 2 selected by dragging upward travel as 2 then 3, each "Multiple"
    // with note, "(cutNote)", title; kind 1.
    void partSelectionPayload()
    {
        makeFrame();
        // The indices are given in descending order on purpose; the checks below expect the
        // records in body order, with network fields 1 and 2.
        frame().setSelectedNetworks({2, 1});
        frame().copyPart();
        fbClipboard::Payload p;
        QVERIFY(fbClipboard::decode(clipboardBytes(), p));
        QCOMPARE(p.kind, 1);
        QCOMPARE(p.cells.size(), 0);
        QCOMPARE(p.networks.size(), 2);
        // Note and title are joined by the separator in that order. Network 3 has neither, and the
        // bare separator still stands for it, so texts and networks stay paired by position.
        QCOMPARE(p.texts, (QStringList{"a(cutNote)b", "(cutNote)"}));
        QCOMPARE(p.networks.at(0).first().network, 1);
        QCOMPARE(p.networks.at(1).first().network, 2);
        QCOMPARE(p.networks.at(0).size(), 32);
        // Reads the leading count straight from the bytes, because the decoded payload does not
        // show how records were grouped: one group per network, hence 2.
        QDataStream in(clipboardBytes());
        qint32 groups = 0;
        in >> groups;
        QCOMPARE(groups, 2);
    }

    // The block copied from rows 4-5, columns 3-6 lands with its first cell on the cursor;
    // undo takes it back.
    void pasteBlockAtCursor()
    {
        makeFrame();
        selectBlock(4, 3, 5, 6);
        frame().copyCells();
        fbClipboard::Payload p;
        QVERIFY(fbClipboard::decode(clipboardBytes(), p));
        // Five of the records hold no element... the empty cells of the rectangle travel too and
        // keep the gaps between the elements.
        QCOMPARE(p.cells.size(), 8);
        frame().item(0)->codeArea()->clearSelectionCells();
        frame().setCurrentFocusPos(2, 1, 0);
        tvtest::ScriptedInteraction ui;
        frame().paste();
        QCOMPARE(frame().undoStack()->count(), 1);
        // The block moves by 3 rows up and 3 columns left: (4, 3) lands on (1, 0), OUT Y4 goes
        // from (4, 6) to (1, 3), and LD X6 from (5, 3) to (2, 0).
        QCOMPARE(cellText(frame(), 1, 1, 0), QStringLiteral("LD X4"));
        QCOMPARE(cellText(frame(), 1, 1, 1), QStringLiteral("LD X5"));
        QCOMPARE(cellText(frame(), 1, 1, 3), QStringLiteral("OUT Y4"));
        QCOMPARE(cellText(frame(), 1, 2, 0), QStringLiteral("LD X6"));
        QCOMPARE(cellText(frame(), 1, 0, 0), QStringLiteral("LD M0"));
        QCOMPARE(ui.messageTexts(), QStringList());
        frame().undo();
        QCOMPARE(cellText(frame(), 1, 1, 0), QString());
        QCOMPARE(cellText(frame(), 1, 0, 0), QStringLiteral("LD M0"));

        // Past the last column the block is not placed at all.
        frame().setCurrentFocusPos(2, 1, 30);
        // The block is 4 columns wide, so from column 30 it would reach column 33, beyond 31. It
        // is dropped without a message.
        frame().paste();
        // The undone paste still counts as 1 on the stack, and a new step would replace it and
        // give 1 again; the empty cell checked next is what shows that nothing landed.
        QCOMPARE(frame().undoStack()->count(), 1);
        QCOMPARE(cellText(frame(), 1, 1, 30), QString());
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    void emptySelectionAndCut()
    {
        makeFrame();
        // A known text goes on the clipboard first, so that the refused copy and cut can be shown
        // to leave it alone.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        frame().setCurrentFocusPos(1, 1, 5);
        tvtest::ScriptedInteraction ui;
        frame().copyCells();
        frame().cutCells();
        QCOMPARE(ui.messageTexts(), (QStringList{"Selection is empty", "Selection is empty"}));
        QCOMPARE(ui.shown().value(0).title, QStringLiteral("Tip"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
        QCOMPARE(frame().undoStack()->count(), 0);

        // Cut copies and deletes as one step.
        ui.clear();
        frame().setCurrentFocusPos(1, 0, 1);
        frame().cutCells();
        QCOMPARE(cellText(frame(), 0, 0, 1), QString());
        // The copying half of the cut adds no step, so a single undo restores the cell.
        QCOMPARE(frame().undoStack()->count(), 1);
        frame().undo();
        QCOMPARE(cellText(frame(), 0, 0, 1), QStringLiteral("LD X1"));
        frame().setCurrentFocusPos(3, 0, 0);
        // Undo does not touch the clipboard, so the contact taken by the cut can still be pasted.
        frame().paste();
        QCOMPARE(cellText(frame(), 2, 0, 0), QStringLiteral("LD X1"));
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // With every network selected, the body's networks go in at the current network.
    void wholeNetworks()
    {
        makeFrame();
        frame().selectAllNetworks();
        frame().copyAll();
        fbClipboard::Payload p;
        QVERIFY(fbClipboard::decode(clipboardBytes(), p));
        // Copying the whole body writes kind 2, a selection of networks kind 1, and cells kind 0.
        QCOMPARE(p.kind, 2);
        QCOMPARE(p.networks.size(), 3);
        frame().clearNetworkSelection();
        frame().setCurrentFocusPos(2, 0, 0);
        // Paste of a networks payload inserts networks whatever the selection.
        frame().paste();
        // The 3 copies go in ahead of the current network, which had index 1. They take indices 1
        // to 3, so index 2 is the copy with title "b" and the old network 2 with LD M0 moves to
        // index 4.
        QCOMPARE(frame().networkCount(), 6);
        QCOMPARE(cellText(frame(), 1, 4, 3), QStringLiteral("LD X4"));
        QCOMPARE(frame().item(2)->titleText(), QStringLiteral("b"));
        QCOMPARE(frame().item(2)->noteText(), QStringLiteral("a"));
        QCOMPARE(cellText(frame(), 4, 0, 0), QStringLiteral("LD M0"));
        QCOMPARE(frame().undoStack()->count(), 1);
        frame().undo();
        QCOMPARE(frame().networkCount(), 3);
        frame().selectAllNetworks();
        // With all networks selected the paste still inserts and replaces none: 3 + 3 = 6.
        frame().pasteNetworks();
        QCOMPARE(frame().networkCount(), 6);
    }

    void hostilePayloadsPasteNothing_data() { hostilePayloads(); }
    void hostilePayloadsPasteNothing()
    {
        QFETCH(QByteArray, bytes);
        fbClipboard::Payload p;
        // The stream the rows are cut from and forged like reads.
        QVERIFY(fbClipboard::decode(fbClipboard::encode({{cell(0, 0)}}, {}, false, 0), p));
        QCOMPARE(p.cells.size(), 1);
        // The payload now holds a cell and a kind other than 0, so the checks below show that a
        // refused decode clears what an earlier one left behind.
        p.kind = 2;
        QVERIFY(!fbClipboard::decode(bytes, p));
        QVERIFY(p.cells.isEmpty() && p.networks.isEmpty() && p.texts.isEmpty());
        QCOMPARE(p.kind, 0);
        makeFrame();
        setClipboard(bytes);
        tvtest::ScriptedInteraction ui;
        frame().setCurrentFocusPos(3, 0, 0);
        // Both ways of pasting have to refuse the bytes, each with its own message, which is why
        // the text is expected twice.
        frame().paste();
        frame().pasteNetworks();
        QCOMPARE(ui.messageTexts(), (QStringList{"Paste is empty", "Paste is empty"}));
        QCOMPARE(frame().undoStack()->count(), 0);
        QCOMPARE(frame().networkCount(), 3);
    }

    // An element's note goes with it through Copy and Paste: cells and whole networks of
    // a function block, and cells to the SFC code area and back.
    void notesTravelWithTheirElements()
    {
        makeFrame();
        frame().item(0)->codeArea()->cellAt(0, 0)->element()->setComment(QStringLiteral("start"));
        selectBlock(0, 0, 0, 1);
        frame().copyCells();
        frame().item(0)->codeArea()->clearSelectionCells();
        frame().setCurrentFocusPos(3, 0, 0);
        tvtest::ScriptedInteraction ui;
        frame().paste();
        const codeAreaCell *pasted = frame().item(2)->codeArea()->cellAt(0, 0);
        QVERIFY(pasted && pasted->element());
        QCOMPARE(pasted->element()->comment(), QStringLiteral("start"));
        // The neighbour was copied without a note and must not receive one: notes are matched to
        // records by position.
        QCOMPARE(frame().item(2)->codeArea()->cellAt(0, 1)->element()->comment(), QString());

        SFCRightTableWidgetRZ50 area;
        QStringList lines{"LD X7", "OUT Y7"};
        area.showCell(1, 0, &lines, true);
        area.setCurrentCell(3, 0);
        area.paste();
        QCOMPARE(area.cellAt(3, 0)->element()->comment(), QStringLiteral("start"));
        area.cellAt(0, 0)->element()->setComment(QStringLiteral("seven"));
        area.setCurrentCell(0, 0);
        area.copy();
        // Column 5 keeps clear of the cells pasted into columns 0 and 1 of this row.
        frame().setCurrentFocusPos(3, 0, 5);
        frame().paste();
        pasted = frame().item(2)->codeArea()->cellAt(0, 5);
        QVERIFY(pasted && pasted->element());
        QCOMPARE(pasted->element()->comment(), QStringLiteral("seven"));

        frame().setSelectedNetworks({0});
        frame().copyPart();
        frame().clearPartSelection();
        frame().setCurrentFocusPos(2, 0, 0);
        frame().paste();
        // One copied network is inserted ahead of focus network 2, so the copy is found at index
        // 1.
        QCOMPARE(frame().networkCount(), 4);
        pasted = frame().item(1)->codeArea()->cellAt(0, 0);
        QVERIFY(pasted && pasted->element());
        QCOMPARE(pasted->element()->comment(), QStringLiteral("start"));
        QCOMPARE(ui.messageTexts(), QStringList());

        // Notes that do not match the records are left out; the cells still paste.
        QStringList notes;
        const QByteArray two = codeAreaClipboard::encodeNotes({"a", "b"});
        QVERIFY(codeAreaClipboard::decodeNotes(two, 2, notes));
        QCOMPARE(notes, (QStringList{"a", "b"}));
        // The caller passes the number of records it has. Any other count is refused and the list
        // comes back empty, so no stale notes from the call before are left in it.
        QVERIFY(!codeAreaClipboard::decodeNotes(two, 3, notes) && notes.isEmpty());
        QVERIFY(!codeAreaClipboard::decodeNotes(two.left(two.size() - 1), 2, notes));
        QVERIFY(!codeAreaClipboard::decodeNotes(two + "x", 2, notes));
        // The count in the stream equals the expected one here, so comparing the two is not
        // enough: the notes themselves are absent.
        QVERIFY(!codeAreaClipboard::decodeNotes(
            forged([](QDataStream &o) { o << qint32(0x7fffffff); }), 0x7fffffff, notes));
        auto *mime = new QMimeData;
        // One cell record is paired with two notes. The notes travel in a mime format of their
        // own, so their mismatch costs the note but not the cell.
        mime->setData(kMime, fbClipboard::encode({{cell(0, 0)}}, {}, false, 0));
        mime->setData(codeAreaClipboard::kNotesMimeType, two);
        QApplication::clipboard()->setMimeData(mime);
        frame().setCurrentFocusPos(3, 0, 9);
        frame().paste();
        pasted = frame().item(2)->codeArea()->cellAt(0, 9);
        QVERIFY(pasted && pasted->element());
        QCOMPARE(pasted->element()->comment(), QString());
    }

    // A block whose first row lands on cells just like it (an empty row on an empty
    // one) still pastes the rows below: the whole network tells whether the paste changes
    // anything.
    void blockWithAnUnchangedFirstRowPastes()
    {
        makeFrame();
        // Row 3 of the block is empty and row 4 holds LD X4 and LD X5. Pasted at (1, 10), row 3
        // falls on the empty row 1 and the contacts land in row 2, at columns 10 and 11.
        selectBlock(3, 3, 4, 4);
        frame().copyCells();
        frame().item(0)->codeArea()->clearSelectionCells();
        frame().setCurrentFocusPos(1, 1, 10);
        tvtest::ScriptedInteraction ui;
        frame().paste();
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(frame().undoStack()->count(), 1);
        QCOMPARE(cellText(frame(), 0, 1, 10), QString());
        QCOMPARE(cellText(frame(), 0, 2, 10), QStringLiteral("LD X4"));
        QCOMPARE(cellText(frame(), 0, 2, 11), QStringLiteral("LD X5"));
        frame().undo();
        QCOMPARE(cellText(frame(), 0, 2, 10), QString());
    }

    // Cells or networks holding a type code this model's catalogue lacks (copied in a
    // project of another model) are refused whole with a word, in the network list and in
    // the SFC code area, rather than pasted with empty cells.
    void pasteOfTypesTheModelLacks_data()
    {
        QTest::addColumn<bool>("networks");
        QTest::newRow("cells") << false;
        QTest::newRow("networks") << true;
    }
    void pasteOfTypesTheModelLacks()
    {
        QFETCH(bool, networks);
        // Searches upward from 1 for the first code without a definition, so the test does not
        // depend on which codes the catalogue uses.
        int unknown = 1;
        while (ins().definitionByType(unknown))
            ++unknown;
        const int ld = ins().definitionByName(QStringLiteral("LD"))->typeCode();
        // The known contact comes first: if the paste placed cells as it went, LD would already be
        // in the network when the second record is refused.
        fbCellSnapshot known = cell(0, 0), lacking = cell(0, 1);
        known.typeCode = ld;
        lacking.typeCode = unknown;
        if (networks) {
            fbCellSnapshots whole = network(1);
            whole[0] = known;
            // cell() sets a row count of 2, but this network has one row. The counts have to
            // agree, or the payload would be refused as malformed before its type codes matter.
            whole[0].rowCount = 1;
            whole[1] = lacking;
            whole[1].rowCount = 1;
            setClipboard(fbClipboard::encode({whole}, {"n(cutNote)t"}, true, 1));
        } else {
            setClipboard(fbClipboard::encode({{known, lacking}}, {}, false, 0));
        }
        const QString refusal = codeAreaClipboard::unknownTypeText(unknown);
        QVERIFY(refusal.contains(QString::number(unknown)));
        makeFrame();
        frame().setCurrentFocusPos(3, 0, 0);
        tvtest::ScriptedInteraction ui;
        frame().paste();
        QCOMPARE(ui.messageTexts(), QStringList{refusal});
        QCOMPARE(frame().undoStack()->count(), 0);
        QCOMPARE(frame().networkCount(), 3);
        QCOMPARE(cellText(frame(), 2, 0, 0), QString());
        if (networks) {
            frame().pasteNetworks();
            QCOMPARE(ui.messageTexts(), (QStringList{refusal, refusal}));
            QCOMPARE(frame().networkCount(), 3);
            return;
        }
        SFCRightTableWidgetRZ50 area;
        QStringList lines{"LD X7"};
        area.showCell(1, 0, &lines, true);
        area.setCurrentCell(2, 0);
        area.paste();
        // The first message came from the network list, the second from the code area: both use
        // the same wording.
        QCOMPARE(ui.messageTexts(), (QStringList{refusal, refusal}));
        QCOMPARE(area.undoStack()->count(), 0);
        QVERIFY(!area.cellAt(2, 0) || !area.cellAt(2, 0)->element());
    }

    // A note or title that holds the network separator's text, with or without the
    // backslashes that keep it apart, reads back as typed after Copy and Paste.
    void networkTextsWithTheMarker_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("title");
        QTest::newRow("in the note") << "x(cutNote)y"
                                     << "t";
        QTest::newRow("in the title") << "n"
                                      << "(cutNote)z";
        QTest::newRow("in both") << "a(cutNote)"
                                 << "(cutNote)b(cutNote)";
        // The note holds the marker with one backslash before its closing bracket, the title with
        // two, followed by a marker that is not closed. Escaping has to add to backslashes already
        // typed and take off only its own.
        QTest::newRow("escaped forms") << "(cutNote\\)"
                                       << "(cutNote\\\\)(cutNote";
        QTest::newRow("plain") << "two\nlines"
                               << "Pump";
    }
    void networkTextsWithTheMarker()
    {
        QFETCH(QString, note);
        QFETCH(QString, title);
        // The frame is built here instead of by makeFrame(), because the texts have to be in the
        // body before it is handed over.
        fbbody::Body b = body();
        b.networks[1]->note = note;
        b.networks[1]->title = title;
        m_frame = std::make_unique<fbContentFrame>(0, false, nullptr);
        m_frame->setBody(std::move(b));
        m_frame->resize(1000, 700);
        m_frame->show();
        tvtest::ScriptedInteraction ui;
        frame().setSelectedNetworks({1});
        frame().copyPart();
        frame().clearPartSelection();
        frame().setCurrentFocusPos(3, 0, 0);
        frame().paste();
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(frame().networkCount(), 4);
        // The copy goes in at index 2, ahead of the empty network that had the focus. Both texts
        // must come back exactly, so a split at the wrong marker shows up in one or the other.
        QCOMPARE(frame().item(2)->noteText(), note);
        QCOMPARE(frame().item(2)->titleText(), title);
        QCOMPARE(cellText(frame(), 2, 0, 0), QStringLiteral("LD M0"));
    }

    // Cells go from a network to the SFC step code area and back; whole networks do not.
    void codeAreaBothWays()
    {
        makeFrame();
        SFCRightTableWidgetRZ50 area;
        QStringList lines{"LD X7", "OUT Y7"};
        area.showCell(1, 0, &lines, true);
        area.show();
        selectBlock(0, 0, 0, 2);
        frame().copyCells();
        // The network field names network 1 here; the code area places the cells itself.
        area.setCurrentCell(3, 0);
        area.paste();
        QCOMPARE(area.undoStack()->count(), 1);
        QCOMPARE(area.cellAt(3, 0)->element()->operands(), QStringList{"X0"});
        // OUT Y0 was two columns right of the copied corner and keeps that distance from the
        // cursor cell.
        QCOMPARE(area.cellAt(3, 2)->element()->operands(), QStringList{"Y0"});

        area.setCurrentCell(0, 0);
        area.copy();
        SFCCodeCellSnapshots records;
        // A copy made in the code area is read by its own decoder first, then the same bytes are
        // pasted into a network.
        QVERIFY(codeAreaClipboard::decode(clipboardBytes(), records));
        frame().item(0)->codeArea()->clearSelectionCells();
        frame().setCurrentFocusPos(3, 0, 0);
        frame().paste();
        QCOMPARE(cellText(frame(), 2, 0, 0), QStringLiteral("LD X7"));

        // A payload of networks is refused by the code area.
        frame().copyAll();
        QVERIFY(!codeAreaClipboard::decode(clipboardBytes(), records));
        // The stack already holds the earlier paste, so the count is compared with its value
        // before rather than with 0.
        const int before = area.undoStack()->count();
        area.paste();
        QCOMPARE(area.undoStack()->count(), before);
    }
};

TV_TEST_CLASS(TestFbClipboard)

// Edit > Copy and Edit > Paste between two function-block windows of the running program.
class TestFbClipboardWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;
    // Type codes of LD and OUT, read once in initTestCase and written into the program files; -1
    // until then.
    qint32 m_ld = -1;
    qint32 m_out = -1;

    MainWindow &window() { return m_shell->window(); }

    // Shows an open window as the workspace does for a tab or a search hit.
    fbProgramWnd *show(const QString &name)
    {
        window().middleWin()->showWindow(WND_FUNCTION_BLOCK, name, 0);
        auto *w =
            qobject_cast<fbProgramWnd *>(window().middleWin()->findWnd(WND_FUNCTION_BLOCK, name));
        // Gives null when the window does not exist and also when it exists but did not become the
        // current one, so a QVERIFY on the result covers both.
        return window().middleWin()->currentSubWindow() == w ? w : nullptr;
    }
    // Opens a program by a double click on its tree item, and gives null when the tree has no such
    // name or no window results.
    fbProgramWnd *open(const QString &name)
    {
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = fbtest::findTreeItem(t.model(), name);
        if (!at.isValid())
            return nullptr;
        // The item has to be expanded into view and scrolled to before its rectangle is taken, or
        // the click would miss it.
        t.expandAll();
        t.scrollTo(at);
        QTest::mousePress(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        return qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, name));
    }
    // Clicks the middle of a cell: row 0 gives y = 18 + 36 = 54, row 1 gives 126. These are
    // viewport positions, so they hold only while the area is not scrolled.
    void click(fbCodeArea *area, int row, int column)
    {
        QTest::mouseClick(
            area->viewport(), Qt::LeftButton, {},
            QPoint(column * area->cellWidth() + area->cellWidth() / 2, 18 + row * 72 + 36));
    }
    // A program file with a contact and OUT Y0 in its first network and nothing in the second,
    // which gives the tests an empty place to paste into. Instructions are stored by type code,
    // hence the two codes as arguments.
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
        f.networks << a << b;
        return fbtest::scrambled(fbtest::plainStream(f));
    }
    bool openProject()
    {
        // The project has to exist before members are added, and both members have to be in it
        // before it is opened; the first step that fails stops the rest.
        if (!shelltest::makeProject(m_path, QString(), QStringLiteral("0"), {"MAIN", "Valve"},
                                    QStringLiteral("RZ50/60TD")))
            return false;
        // MAIN reads X0 and Valve X1, so the operand found after a paste tells which window it
        // came from.
        return fbtest::addMember(m_path, QStringLiteral("MAIN.pgm"),
                                 bodyFile("MAIN", "X0", m_ld, m_out)) &&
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
        tvtest::unloadModel();
        registerFbProgramWindow();
    }
    // The factory is set for the class MiddleWin, not for one window, so it would stay registered
    // after these tests.
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {}); }
    // Each test gets its own shell and home folder. The window has to be exposed and active before
    // mouse clicks and Edit actions are sent to it.
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Clip.tvp");
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }
    void cleanup()
    {
        m_shell.reset();
        QApplication::clipboard()->clear();
    }

    void copyAndPasteAcrossWindows()
    {
        QVERIFY(openProject());
        fbProgramWnd *main = open(QStringLiteral("MAIN"));
        QVERIFY(main);
        ActionEdit &edit = *window().actionEdit();
        tvtest::ScriptedInteraction ui;
        click(main->contentFrame()->item(0)->codeArea(), 0, 0);
        // Waits for the click to reach the frame, so that Copy acts on the clicked cell.
        TV_TRY_COMPARE(main->contentFrame()->currentColumn(), 0);
        TV_TRIGGER(edit.copyAction);

        fbProgramWnd *valve = show(QStringLiteral("Valve"));
        QVERIFY(valve);
        fbContentFrame &f = *valve->contentFrame();
        click(f.item(1)->codeArea(), 0, 0);
        // Counted from 0, so this is Valve's second, empty network.
        TV_TRY_COMPARE(f.currentNetwork(), 1);
        TV_TRIGGER(edit.pasteAction);
        // X0 comes from MAIN; Valve's own contact is X1.
        QCOMPARE(f.item(1)->codeArea()->cellAt(0, 0)->element()->operands(), QStringList{"X0"});
        TV_TRIGGER(edit.undoAction);
        QVERIFY(!f.item(1)->codeArea()->cellAt(0, 0)->element());

        // Select All and Copy in MAIN, then Select All and Paste in Valve: MAIN's networks
        // go in at Valve's current network.
        main = show(QStringLiteral("MAIN"));
        QVERIFY(main);
        TV_TRIGGER(edit.selectAllAction);
        QVERIFY(main->contentFrame()->hasNetworkSelection());
        TV_TRIGGER(edit.copyAction);
        QVERIFY(show(QStringLiteral("Valve")));
        TV_TRIGGER(edit.selectAllAction);
        TV_TRIGGER(edit.pasteAction);
        // Valve's 2 networks and MAIN's 2 make 4. Valve's current network had index 1, so MAIN's
        // first network, the one with X0, is now found there.
        QCOMPARE(f.networkCount(), 4);
        QCOMPARE(f.item(1)->codeArea()->cellAt(0, 0)->element()->operands(), QStringList{"X0"});
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // In the list view, networks copied with Select All and Copy carry their text as it
    // stands, and Paste shows them as that text.
    void listNetworksCopiedAsShown()
    {
        QVERIFY(openProject());
        fbProgramWnd *main = open(QStringLiteral("MAIN"));
        QVERIFY(main);
        TV_TRIGGER(window().actionView()->instructionListAction());
        // Mode 1 is the instruction list; the networks must have switched before their text is
        // set.
        TV_TRY_COMPARE(main->codeMode(), 1);
        fbContentFrame &f = *main->contentFrame();
        f.item(0)->codeArea()->setPlainText(QStringLiteral("LD\tX5\nOUT\tY5"));
        ActionEdit &edit = *window().actionEdit();
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(edit.selectAllAction);
        TV_TRIGGER(edit.copyAction);
        // Pastes into the window it was copied from, with its networks still selected; they stay,
        // and 2 + 2 = 4.
        TV_TRIGGER(edit.pasteAction);
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(f.networkCount(), 4);
        QStringList texts, shown;
        for (int i = 0; i < f.networkCount(); ++i) {
            // The stored text and the text on screen are collected separately, since either could
            // be wrong alone. simplified() turns tabs and line ends into single spaces, so
            // "LD\tX5\nOUT\tY5" becomes "LD X5 OUT Y5".
            texts << f.body().networks[size_t(i)]->text.simplified();
            shown << f.item(i)->codeArea()->toPlainText().simplified();
        }
        // Sorted, because the test asks for two copies of each network, not for their order; the
        // two empty texts come first.
        texts.sort();
        shown.sort();
        const QStringList expected{"", "", "LD X5 OUT Y5", "LD X5 OUT Y5"};
        QCOMPARE(texts, expected);
        QCOMPARE(shown, expected);
    }
};

TV_TEST_CLASS(TestFbClipboardWindow)
#include "tst_fbclipboard.moc"
