/*
 * Exercises copy and paste of ladder cells and whole networks through the system clipboard, from
 * the exact bytes written to the refusal of content that does not fit. Most cases copy in one
 * place, move the cursor and paste, then compare the grid with a dump taken before. A refused
 * paste must leave the dump unchanged, and several cases also require an empty undo stack. Two
 * content kinds occur, told apart by a leading tag string: single cells that keep their relative
 * offsets, and complete networks. The clipboard outlives a view, so it is cleared before each
 * test.
 */
#include "editorfixture.h"
#include "ladderclipboard.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QMimeData>

using namespace editortest;

namespace {

// Format name under which the tests both plant and read the bytes; it has to match the one the
// view uses.
const QString kMime = QStringLiteral("application/tolvex_ld");

void putOnClipboard(const QByteArray &bytes)
{
    // Not deleted here, because the clipboard takes ownership of the object.
    auto *mime = new QMimeData;
    mime->setData(kMime, bytes);
    QApplication::clipboard()->setMimeData(mime);
}

QByteArray clipboardBytes()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    // Gives an empty array both when the clipboard offers nothing and when it holds another format
    // only.
    return mime ? mime->data(kMime) : QByteArray();
}

// A stream of ints and strings as another program might write it.
template <typename... T>
QByteArray stream(const T &...values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    (out << ... << values);
    // The argument types decide the layout, which is why callers spell out qint32: it takes four
    // bytes, high byte first. A QString is written as its length in bytes followed by UTF-16
    // units, and a null QString as a length marker alone.
    return bytes;
}

} // namespace

class TestLadderClipboard : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30")));
        // A new object for each test starts with no messages, so tests can compare messageTexts()
        // with a complete list.
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QApplication::clipboard()->clear();
    }
    void cleanup()
    {
        m_ui.reset();
        tvtest::unloadModel();
    }

    void bytesOfOneLine()
    {
        Editor e;
        e.view->setCurrentCell(1, 1);
        e.view->insertInstruction(0);
        // The cursor is set again before copying, so the copy takes the cell just filled wherever
        // the insertion left the cursor.
        e.view->setCurrentCell(1, 1);
        e.view->copy();
        QByteArray expected;
        const QString tag = QStringLiteral("CopyContent");
        // Length prefix of the tag in bytes, not characters: 11 characters give 22, which fits the
        // last of the four bytes.
        expected.append(char(0)).append(char(0)).append(char(0)).append(char(tag.size() * 2));
        for (QChar ch : tag)
            expected.append(char(0)).append(char(ch.unicode()));
        // The six numbers are the cell count 1, type code 0, no operands, a further 0, and then
        // the row and column of the cell, 1 and 1. With the tag, the whole content is 4 + 22 + 24
        // = 50 bytes.
        for (int v : {1, 0, 0, 0, 1, 1})
            expected.append(char(0)).append(char(0)).append(char(0)).append(char(v));
        QCOMPARE(clipboardBytes().toHex(), expected.toHex());
    }

    void nothingToCopy()
    {
        Editor e;
        e.view->setCurrentCell(1, 4);
        e.view->copy();
        // Column 4 of the new program is empty, so copy() reports this and leaves the clipboard as
        // init() cleared it.
        QCOMPARE(m_ui->messageTexts(), QStringList{"No instructions checked!"});
        QVERIFY(clipboardBytes().isEmpty());
    }

    void cellsKeepTheirOffsets()
    {
        Editor e;
        e.view->setCurrentCell(1, 1);
        e.view->addLeftVLine(); // refused at column 1; no second line yet
        e.view->setCurrentCell(1, 6);
        e.view->addLeftVLine(); // network 1 gets a second line
        e.grid().cellAt(1, 2)->setElement(laddertest::make(typeOf("LD"), {"X0"}));
        e.grid().cellAt(3, 3)->setElement(laddertest::make(typeOf("LD"), {"X1"}));
        // The elements were written straight into the grid, so the view has to be brought up to
        // date before it is used with the mouse.
        e.view->refreshRows();
        // Copy two cells one line apart, paste them into network 2.
        QTest::mousePress(e.view->viewport(), Qt::LeftButton, Qt::NoModifier, e.centre(1, 2));
        // The drag goes in two steps, first along the line to column 3 and then down to row 3, so
        // that the selection spans both elements.
        e.dragTo(e.centre(1, 3));
        QMouseEvent move(QEvent::MouseMove, e.centre(3, 3), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(e.view->viewport(), &move);
        QTest::mouseRelease(e.view->viewport(), Qt::LeftButton);
        e.view->copy();
        // Read only now, because the second line added to network 1 has pushed network 2 down.
        const int h2 = e.grid().headerRowOf(2);
        // Two lines in network 2; the second row lands on its last line.
        e.view->setCurrentCell(h2 + 1, 5);
        e.view->insertRow();
        e.view->setCurrentCell(h2 + 1, 5);
        e.view->paste();
        QVERIFY(m_ui->messageTexts().isEmpty());
        // The source cells (1, 2) and (3, 3) lie two rows and one column apart. With X0 at the
        // cursor (h2 + 1, 5), X1 must land on (h2 + 3, 6).
        QCOMPARE(e.grid().cellAt(h2 + 1, 5)->element()->operands(), QStringList{"X0"});
        QCOMPARE(e.grid().cellAt(h2 + 3, 6)->element()->operands(), QStringList{"X1"});
        // Pasting into the last line added an empty line below it; undo takes it away.
        QCOMPARE(e.grid().networkRowCount(2), 7);
        // One undo has to take back both the cells and the added line: 7 rows are a header and
        // three lines, 5 a header and two.
        e.view->undo();
        QCOMPARE(e.grid().networkRowCount(2), 5);
        QCOMPARE(e.grid().cellAt(h2 + 1, 5)->element(), nullptr);
        // Onto the header of the next network: refused, nothing changes.
        e.view->setCurrentCell(h2 + 3, 5);
        const QStringList before = e.dump();
        e.view->paste();
        QCOMPARE(m_ui->messageTexts(), QStringList{"this position can not be insterted"});
        QCOMPARE(e.dump(), before);
    }

    void networksBetweenViews()
    {
        Editor a(QStringLiteral("MAIN"));
        Editor b(QStringLiteral("SUB1"));
        for (int n = 3; n <= 5; ++n)
            a.grid().rowAt(a.grid().headerRowOf(n))->setNote(QStringLiteral("net %1").arg(n));
        a.grid()
            .cellAt(a.grid().headerRowOf(4) + 1, 1)
            ->setElement(laddertest::make(typeOf("LD"), {"M4"}));
        a.view->refreshRows();
        a.click(a.grid().headerRowOf(3), 0);
        // The shift-click extends the selection from header 3 to header 5, which makes three
        // networks.
        a.click(a.grid().headerRowOf(5), 0, Qt::ShiftModifier);
        a.view->copy();
        b.view->setCurrentCell(b.grid().headerRowOf(2) + 1, 1);
        b.grid().rowAt(b.grid().headerRowOf(2))->setNote(QStringLiteral("old two"));
        b.view->paste();
        // The three networks go in ahead of the one under the cursor: copied 3, 4 and 5 become 2,
        // 3 and 4, and the old network 2 becomes 5. The count rises from 15 to 18.
        QCOMPARE(b.grid().networkCount(), 18);
        QCOMPARE(b.grid().rowAt(b.grid().headerRowOf(2))->note(), QStringLiteral("net 3"));
        QCOMPARE(b.grid().rowAt(b.grid().headerRowOf(5))->note(), QStringLiteral("old two"));
        QCOMPARE(b.grid().cellAt(b.grid().headerRowOf(3) + 1, 1)->element()->operands(),
                 QStringList{"M4"});
        // Plain text copied elsewhere since: the old networks are not pasted in its place,
        // and the user is told.
        QApplication::clipboard()->setText(QStringLiteral("plain"));
        const QStringList before = b.dump();
        b.view->paste();
        QCOMPARE(m_ui->messageTexts(),
                 QStringList{"The clipboard holds no ladder content: nothing was pasted."});
        QCOMPARE(b.dump(), before);
        // An empty clipboard (its owner gone) still repeats the view's last content.
        QApplication::clipboard()->clear();
        b.view->paste();
        // View b never copied anything itself, yet the repeat inserts the same three networks: 18
        // + 3 = 21.
        QCOMPARE(b.grid().networkCount(), 21);
    }

    void networkLimit()
    {
        Editor e;
        e.view->setCurrentCell(1, 1);
        while (e.grid().networkCount() < 199)
            e.view->addNetwork(false);
        // Clicks aim at viewport positions, so the view returns to its start before rows 0 and 3
        // are clicked.
        e.view->toStartPosAll();
        e.click(0, 0);
        e.click(3, 0, Qt::ShiftModifier);
        e.view->copy();
        e.view->setCurrentCell(1, 1);
        e.view->paste();
        // Rows 0 and 3 are the headers of networks 1 and 2. Two more would make 201, so neither is
        // inserted; the single network copied next makes exactly 200 and is accepted.
        QCOMPARE(m_ui->messageTexts().last(),
                 QStringLiteral("The Count of networks cannot be more than 200!"));
        QCOMPARE(e.grid().networkCount(), 199);
        e.view->toStartPosAll();
        e.click(0, 0);
        e.view->copy();
        e.view->setCurrentCell(1, 1);
        e.view->paste();
        QCOMPARE(e.grid().networkCount(), 200);
    }

    // Networks copied in a project of one model and pasted in one of a model without an
    // instruction they hold: nothing is pasted, and the message names the instruction and
    // the model.
    void pasteOfAnInstructionTheModelLacks()
    {
        {
            // The inner scope destroys this view before its model is unloaded; the copied networks
            // stay on the clipboard.
            Editor a;
            QVERIFY(typeOf("PLSF") >= 0);
            a.grid()
                .cellAt(a.grid().headerRowOf(1) + 1, 1)
                ->setElement(laddertest::make(typeOf("LD"), {"X0"}));
            a.grid()
                .cellAt(a.grid().headerRowOf(1) + 1, 2)
                ->setElement(laddertest::make(typeOf("PLSF"), {"K100", "Y0"}));
            a.view->refreshRows();
            a.click(a.grid().headerRowOf(1), 0);
            a.view->copy();
        }
        tvtest::unloadModel();
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ10")));
        QCOMPARE(typeOf("PLSF"), -1);
        Editor b;
        b.view->setCurrentCell(b.grid().headerRowOf(2) + 1, 1);
        const QStringList before = b.dump();
        b.view->paste();
        // LD alone would be no obstacle, but one missing instruction refuses the whole content,
        // leaving neither a changed row nor an undo step.
        QCOMPARE(b.dump(), before);
        QCOMPARE(b.view->undoStack()->count(), 0);
        QCOMPARE(m_ui->messageTexts(),
                 QStringList{"The RZ10 does not have the instruction PLSF: the networks were not "
                             "pasted."});
    }

    void pasteOntoAHeaderIsRefused()
    {
        Editor e;
        e.grid().cellAt(1, 1)->setElement(laddertest::make(typeOf("LD"), {"X0"}));
        e.view->refreshRows();
        e.view->setCurrentCell(1, 1);
        e.view->copy();
        // Row 3 is the header of network 2, which cannot hold an element.
        e.view->setCurrentCell(3, 1);
        const QStringList before = e.dump();
        e.view->paste();
        QCOMPARE(e.dump(), before);
        QCOMPARE(e.view->undoStack()->count(), 0);
    }

    void hostileDataChangesNothing_data()
    {
        // The column name must be the one QFETCH asks for in the test below.
        QTest::addColumn<QByteArray>("bytes");
        const QString cells = QStringLiteral("CopyContent");
        const QString nets = QStringLiteral("CopyAllNetwork");
        QTest::newRow("empty") << QByteArray();
        // The full stream has 34 bytes: 26 for the tag and 4 for each number. Cut to 30, it
        // announces one cell and then ends.
        QTest::newRow("cut short") << stream(cells, qint32(1), qint32(1)).left(30);
        QTest::newRow("count beyond the data") << stream(cells, qint32(100000), qint32(1));
        QTest::newRow("negative count") << stream(cells, qint32(-5));
        QTest::newRow("huge operand count")
            << stream(cells, qint32(1), qint32(1), qint32(0x7fffffff));
        QTest::newRow("column 40")
            << stream(cells, qint32(1), qint32(1), qint32(1), QStringLiteral("X0"), qint32(0),
                      qint32(1), qint32(40));
        // Same record as above with a column closer to the limit; it must be refused as well.
        QTest::newRow("column 32")
            << stream(cells, qint32(1), qint32(1), qint32(1), QStringLiteral("X0"), qint32(0),
                      qint32(1), qint32(32));
        QTest::newRow("unknown instruction")
            << stream(cells, qint32(1), qint32(99999), qint32(0), qint32(0), qint32(1), qint32(1));
        // Up to the last number this is the content that bytesOfOneLine() expects from a real
        // copy, so the extra 7 is what has to cause the refusal.
        QTest::newRow("trailing bytes") << stream(cells, qint32(1), qint32(0), qint32(0), qint32(0),
                                                  qint32(1), qint32(1), qint32(7));
        // The tag's length prefix claims far more than the 16 bytes that follow it.
        QTest::newRow("string longer than the data")
            << stream(qint32(0x7ffffff0)) + QByteArray(16, 'A');
        // A network is one header plus two rows for each line, so its row count is odd; 4 cannot
        // occur.
        QTest::newRow("even network row count")
            << stream(nets, qint32(1), qint32(4), qint32(0), qint32(0), QString());
        QTest::newRow("network cell outside its rows")
            << stream(nets, qint32(1), qint32(3), qint32(0), qint32(1), qint32(1), qint32(0),
                      qint32(0), qint32(9), qint32(1), QString());
        // With 3 rows the valid ones are 0 to 2. Row 3 is the first one outside, where the case
        // above uses 9.
        QTest::newRow("network cell on the row after its last line")
            << stream(nets, qint32(1), qint32(3), qint32(0), qint32(1), qint32(1), qint32(0),
                      qint32(0), qint32(3), qint32(1), QString());
        QTest::newRow("bytes after the networks")
            << stream(nets, qint32(1), qint32(3), qint32(0), qint32(1), qint32(1), qint32(0),
                      qint32(0), qint32(1), qint32(1), QString(), qint32(7));
        // Far over the limit of 200 networks, and no network data follows the count.
        QTest::newRow("too many networks") << stream(nets, qint32(5000));
        QTest::newRow("network with unknown instruction")
            << stream(nets, qint32(1), qint32(3), qint32(0), qint32(1), qint32(88888), qint32(0),
                      qint32(0), qint32(1), qint32(1), QString());
    }
    void hostileDataChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        Editor e;
        e.grid().cellAt(1, 1)->setElement(laddertest::make(typeOf("LD"), {"X0"}));
        e.view->refreshRows();
        e.view->setCurrentCell(1, 1);
        e.view->copy(); // the view's own last content must not come back either
        // Replaces the valid copy made just before. The "empty" case differs from a cleared
        // clipboard, which would repeat earlier content: the format is offered here, with no bytes
        // in it.
        putOnClipboard(bytes);
        // Row 4 is the first line of network 2 and not a header, so the position itself gives no
        // reason to refuse.
        e.view->setCurrentCell(4, 2);
        const QStringList before = e.dump();
        e.view->paste();
        QCOMPARE(e.dump(), before);
        QCOMPARE(e.view->undoStack()->count(), 0);
    }

private:
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
};

// Q_OBJECT in a .cpp file needs the generated moc code included after the class definition.
TV_TEST_CLASS(TestLadderClipboard)
#include "tst_ladderclipboard.moc"
