/*
 * Drives the instruction-list editor with key events, the clipboard and direct calls, then
 * compares the resulting text, colours, cursor and undo history. The instruction catalogue is
 * shared state: a model is loaded before each test function and unloaded after it, and the static
 * output sink is reset at the same time. Step counts are checked against elements built through
 * insModule, so the list form and the element form of an instruction have to agree. Tests with a
 * _data function run once for each of its rows, and the last test saves a picture of the editor.
 */
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "programtextedit.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// A cursor reports the format of the character before it, hence the + 1: column 0 is read from the
// position behind the first character. The line needs at least column + 1 characters, or the
// position falls outside it.
QColor colourAt(programTextEdit &e, int line, int column = 0)
{
    const QTextBlock b = e.document()->findBlockByNumber(line);
    QTextCursor c(b);
    c.setPosition(b.position() + column + 1);
    return c.charFormat().foreground().color();
}

// Sends one key event for each character, so the text passes through the editor's own key
// handling, unlike an insertion through a cursor.
void typeText(programTextEdit &e, const QString &text)
{
    QTest::keyClicks(&e, text);
}

// The first mnemonic of the catalogue with that type code.
QString mnemonicOf(int typeCode)
{
    // A code the catalogue lacks gives an empty string, which callers have to check.
    const instructionDefinition *d = insModule::instance()->definitionByType(typeCode);
    return d ? d->mnemonic() : QString();
}

// The steps the element of an instruction line ("MNEMONIC OPERAND ...") counts.
int elementSteps(const QString &line)
{
    // Splits at each single space, so doubled spaces would become empty operands. "OUT T0 K10"
    // leaves T0 and K10 in words once takeFirst has removed the mnemonic.
    QStringList words = line.split(QLatin1Char(' '));
    insModule *ins = insModule::instance();
    instructionDefinition *d = ins->definitionByName(words.takeFirst());
    instructionBaseClass *element = d ? ins->createElement(d, words) : nullptr;
    // An unknown mnemonic and a refused element both end here; -1 cannot be mistaken for a real
    // count.
    if (!element)
        return -1;
    // The count is copied out first, since the element is given back to the module that made it
    // before the function returns.
    const int steps = element->stepCount();
    ins->deleteElement(element);
    return steps;
}

} // namespace

// Typing, colouring and the line check of the instruction-list editor.
class TestIlEditor : public QObject
{
    Q_OBJECT
private slots:
    // A failed load fails the test here and its body is not run.
    void init() { QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30"))); }
    void cleanup()
    {
        // The sink is static, while the sinks set below hold a reference to a list local to their
        // test. It has to go before anything writes to it again.
        programTextEdit::setOutputSink({});
        tvtest::unloadModel();
    }

    void normalizeLine_data()
    {
        // The reformat flag selects the separator: "ld   m0" becomes "LD M0" without it and
        // "LD\tM0" with it. Rejected lines keep their text, even the spaces around " tran ", while
        // a blank line is accepted and emptied.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("reformat");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << "   " << true << true << "";
        QTest::newRow("comment kept") << "//  a  b" << true << true << "//  a  b";
        QTest::newRow("tran") << " tran " << true << false << " tran ";
        QTest::newRow("block word") << "  mps" << false << true << "MPS";
        QTest::newRow("instruction spaces") << "ld   m0" << false << true << "LD M0";
        QTest::newRow("instruction tabs") << "ld   m0" << true << true << "LD\tM0";
        QTest::newRow("unknown") << "foo m0" << true << false << "foo m0";
    }
    void normalizeLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, reformat);
        QFETCH(bool, ok);
        QFETCH(QString, result);
        // The function changes the line it is given, so the second comparison sees the rewritten
        // text, or the unchanged one after a rejection.
        QCOMPARE(normalizeIlLine(line, reformat), ok);
        QCOMPARE(line, result);
    }

    void typedLineIsRewrittenInBlack()
    {
        programTextEdit e(QStringLiteral("MAIN"));
        e.show();
        typeText(e, QStringLiteral("ld m0"));
        // Leaving the line triggers the rewrite; until then the text stands as typed.
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.document()->findBlockByNumber(0).text(), QStringLiteral("LD\tM0"));
        QCOMPARE(colourAt(e, 0), QColor(Qt::black));
        QCOMPARE(e.textCursor().blockNumber(), 1);
        QCOMPARE(e.textCursor().positionInBlock(), 0);
    }

    // The rewrite and the colouring that leaving a line brings belong to the key that
    // left it: each Undo takes back something the user sees, and Redo brings it again.
    void lineLeftIsUndoneWithItsKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("left"); // the text after the key
        // Return adds a line break behind the rewritten line, whereas Up only moves away, so the
        // expected texts differ in their last character.
        QTest::newRow("Return") << int(Qt::Key_Return) << "OUT\tY0\nLD\tM0\n";
        QTest::newRow("Up") << int(Qt::Key_Up) << "OUT\tY0\nLD\tM0";
    }
    void lineLeftIsUndoneWithItsKey()
    {
        QFETCH(int, key);
        QFETCH(QString, left);
        programTextEdit e(QStringLiteral("MAIN"));
        e.show();
        // The text ends in a line break, so the end of the document is an empty second line to
        // type on.
        e.setPlainText(QStringLiteral("OUT\tY0\n"));
        // From here on the history holds only the typing and the key.
        e.document()->clearUndoRedoStacks();
        e.moveCursor(QTextCursor::End);
        typeText(e, QStringLiteral("ld m0"));
        QTest::keyClick(&e, Qt::Key(key));
        QCOMPARE(e.toPlainText(), left);
        // One Undo takes the rewritten line back with the key that made it.
        e.undo();
        // Only the absence of the rewritten line is required; how much of the typing goes with the
        // same step is left open.
        QVERIFY2(!e.toPlainText().contains(QStringLiteral("LD\tM0")), qPrintable(e.toPlainText()));
        // Redoes to the end, as the number of steps is not fixed by the test.
        while (e.document()->isRedoAvailable())
            e.redo();
        QCOMPARE(e.toPlainText(), left);
    }

    // A trailing comment stays with its line when the line is rewritten, whatever the
    // instruction's operand count.
    void typedCommentIsKept_data()
    {
        // Words of a trailing comment are separated by single tabs after the rewrite, so "//
        // spare  row" becomes "//\tspare\trow". A line that is a comment as a whole keeps its
        // spacing, as normalizeLine shows.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("with operands") << "ld m0 // start"
                                       << "LD\tM0\t//\tstart";
        QTest::newRow("no operands") << "inv // flip"
                                     << "INV\t//\tflip";
        QTest::newRow("nop") << "nop //  spare  row"
                             << "NOP\t//\tspare\trow";
    }
    void typedCommentIsKept()
    {
        QFETCH(QString, text);
        QFETCH(QString, rewritten);
        programTextEdit e(QStringLiteral("MAIN"));
        e.show();
        typeText(e, text);
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.document()->findBlockByNumber(0).text(), rewritten);
        // Reads the first character, that of the mnemonic: the comment behind it must not turn the
        // instruction into a comment line.
        QCOMPARE(colourAt(e, 0), QColor(Qt::black));
    }

    void invalidLinesTurnRed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("tran") << "tran";
        QTest::newRow("unknown mnemonic") << "qwerty m0";
    }
    void invalidLinesTurnRed()
    {
        QFETCH(QString, text);
        programTextEdit e(QStringLiteral("MAIN"));
        e.show();
        typeText(e, text);
        QTest::keyClick(&e, Qt::Key_Return);
        // A rejected line is coloured but not rewritten, so the user finds exactly what was typed.
        QCOMPARE(e.document()->findBlockByNumber(0).text(), text);
        QCOMPARE(colourAt(e, 0), QColor(Qt::red));
        // The next line typed is black again.
        typeText(e, QStringLiteral("ld x1"));
        // Up leaves the second line, which brings the check and the rewrite; without a key that
        // leaves it "ld x1" would still be in lower case.
        QTest::keyClick(&e, Qt::Key_Up);
        QCOMPARE(e.document()->findBlockByNumber(1).text(), QStringLiteral("LD\tX1"));
        QCOMPARE(colourAt(e, 1), QColor(Qt::black));
    }

    void commentsAreGreen()
    {
        programTextEdit e(QStringLiteral("MAIN"));
        e.show();
        typeText(e, QStringLiteral("//note"));
        // The colour is there while the line is still being typed, before any key leaves it.
        QCOMPARE(colourAt(e, 0), programTextEdit::commentColor());
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.document()->findBlockByNumber(0).text(), QStringLiteral("//note"));
        QCOMPARE(colourAt(e, 0), programTextEdit::commentColor());
        // Removing the slash makes it an instruction line again.
        QTest::keyClick(&e, Qt::Key_Up);
        QTest::keyClick(&e, Qt::Key_Home);
        // Deletes the first of the two slashes and leaves "/note". The colour must change at once,
        // with the cursor still in the line.
        QTest::keyClick(&e, Qt::Key_Delete);
        QCOMPARE(colourAt(e, 0), QColor(Qt::black));
    }

    void pasteColoursEachLine()
    {
        programTextEdit e(QStringLiteral("MAIN"));
        QMimeData data;
        data.setText(QStringLiteral("ld m0\n//c\ntran\nfoo"));
        e.setFocus();
        // The clipboard takes ownership of the object passed to it, so it gets one from the heap;
        // the local one serves only to carry the text.
        QApplication::clipboard()->setMimeData(new QMimeData);
        QApplication::clipboard()->setText(data.text());
        e.paste();
        // Pasted lines keep their spelling: "ld m0" is neither put in capitals nor given a tab.
        QCOMPARE(e.toPlainText(), QStringLiteral("ld m0\n//c\ntran\nfoo"));
        QCOMPARE(colourAt(e, 0), QColor(Qt::black));
        QCOMPARE(colourAt(e, 1), programTextEdit::commentColor());
        QCOMPARE(colourAt(e, 2), QColor(Qt::red));
        // The unknown word "foo" is black after a paste, though a typed unknown mnemonic turns red
        // once its line is left. "tran" is red in both cases.
        QCOMPARE(colourAt(e, 3), QColor(Qt::black));
    }

    // A rename meets every step of the history: each Undo and Redo shows the new name
    // with the colours the step had; a step the rename makes equal to the one before is
    // none any more; a rename that names nothing the history holds leaves it, and the
    // document's modified flag, as they were.
    void renameKeepsEveryStep()
    {
        programTextEdit e(QStringLiteral("MAIN"));
        e.show();
        e.appendLines({QStringLiteral("// LAMP first"), QStringLiteral("LD\tX0")});
        // The starting lines must not be a step of their own, otherwise Undo would go back beyond
        // states.at(0).
        e.document()->clearUndoRedoStacks();
        e.document()->setModified(false);
        // Appends through a cursor of its own, past the key handling. The checks below rely on
        // each call making exactly one undo step.
        const auto edit = [&e](const QString &text) {
            QTextCursor c(e.document());
            c.movePosition(QTextCursor::End);
            c.insertText(text);
        };
        edit(QStringLiteral("\nOUT\tLAMP"));
        edit(QStringLiteral("\nOUT\tBULB"));
        edit(QStringLiteral("\nLD\tX1"));
        // states.at(i) is the text after i edits, so the index is also the number of Undo steps
        // back to the start.
        const QStringList states{"// LAMP first\nLD\tX0", "// LAMP first\nLD\tX0\nOUT\tLAMP",
                                 "// LAMP first\nLD\tX0\nOUT\tLAMP\nOUT\tBULB",
                                 "// LAMP first\nLD\tX0\nOUT\tLAMP\nOUT\tBULB\nLD\tX1"};
        QCOMPARE(e.toPlainText(), states.last());
        // Steps back to states.at(2), so the renames below meet two steps to undo and one to redo.
        e.undo();
        QVERIFY(e.document()->isModified());

        // Nothing the history holds: every step as it was, the document unmodified.
        e.document()->setModified(false);
        e.replaceOperand(QStringLiteral("PUMP"), QStringLiteral("FAN"));
        QCOMPARE(e.toPlainText(), states.at(2));
        QVERIFY(!e.document()->isModified());
        // Two Undos have to reach the first state with nothing left to undo: a rename that finds
        // nothing must not add a step.
        e.undo();
        e.undo();
        QCOMPARE(e.toPlainText(), states.at(0));
        QVERIFY(!e.document()->isUndoAvailable());
        e.redo();
        e.redo();
        QCOMPARE(e.toPlainText(), states.at(2));

        // OUT LAMP becomes OUT BULB: the step to it and the one after fall together.
        e.replaceOperand(QStringLiteral("LAMP"), QStringLiteral("BULB"));
        QCOMPARE(e.toPlainText(), QStringLiteral("// LAMP first\nLD\tX0\nOUT\tBULB\nOUT\tBULB"));
        QVERIFY(e.document()->isModified());
        QCOMPARE(colourAt(e, 0), programTextEdit::commentColor());
        // The steps are still there after the rename: two Undos lead to the first state. That
        // state is unchanged because its only LAMP stands in a comment, which a rename leaves
        // alone.
        e.undo();
        QCOMPARE(e.toPlainText(), QStringLiteral("// LAMP first\nLD\tX0\nOUT\tBULB"));
        e.undo();
        QCOMPARE(e.toPlainText(), states.at(0));
        QCOMPARE(colourAt(e, 0), programTextEdit::commentColor());
        QVERIFY(!e.document()->isUndoAvailable());
        // Three Redos run from the first state to the last and show that the step that had been
        // undone at the time of the rename was renamed too.
        e.redo();
        e.redo();
        e.redo();
        QCOMPARE(e.toPlainText(),
                 QStringLiteral("// LAMP first\nLD\tX0\nOUT\tBULB\nOUT\tBULB\nLD\tX1"));
        QVERIFY(!e.document()->isRedoAvailable());
        // A rename of the lines shown modifies the document.
        e.undo();
        // Cleared so that the rename below is the only thing that can set the flag again.
        e.document()->setModified(false);
        e.replaceOperand(QStringLiteral("BULB"), QStringLiteral("FAN"));
        QVERIFY(e.document()->isModified());
        QCOMPARE(e.toPlainText(), QStringLiteral("// LAMP first\nLD\tX0\nOUT\tFAN\nOUT\tFAN"));
        // The step still waiting for Redo has to carry the second rename as well, in both OUT
        // lines.
        e.redo();
        QCOMPARE(e.toPlainText(),
                 QStringLiteral("// LAMP first\nLD\tX0\nOUT\tFAN\nOUT\tFAN\nLD\tX1"));
    }

    // Steps of every shape (lines in and out at the start, the middle and the end, all
    // lines at once, an empty program) come back renamed, each Undo and Redo one step.
    void renameKeepsStepsOfEveryShape_data()
    {
        // Each row lists the whole program text after each step. None contains BULB, the new name,
        // so the rename cannot make two neighbouring states equal and the number of steps stays
        // the same.
        QTest::addColumn<QStringList>("states");
        QTest::newRow("lines in") << QStringList{"OUT\tLAMP", "OUT\tLAMP\nLD\tX1",
                                                 "LD\tX0\nOUT\tLAMP\nLD\tX1",
                                                 "LD\tX0\nOUT\tLAMP\nAND\tLAMP\nLD\tX1"};
        QTest::newRow("lines out")
            << QStringList{"LD\tX0\nOUT\tLAMP\nAND\tLAMP\nLD\tX1", "LD\tX0\nOUT\tLAMP\nLD\tX1",
                           "OUT\tLAMP\nLD\tX1", "OUT\tLAMP"};
        // The empty strings stand for a program without lines, reached and left again in the
        // middle of the history.
        QTest::newRow("all and none")
            << QStringList{"LD\tLAMP\nOUT\tY0", "", "OUT\tLAMP", "", "LD\tX0\nOUT\tLAMP"};
        QTest::newRow("in place") << QStringList{"LD\tX0\nOUT\tY0\nLD\tX1",
                                                 "LD\tX0\nOUT\tLAMP\nLD\tX1",
                                                 "LD\tLAMP\nOUT\tLAMP\nLD\tLAMP"};
    }
    void renameKeepsStepsOfEveryShape()
    {
        QFETCH(QStringList, states);
        programTextEdit e(QStringLiteral("MAIN"));
        e.setPlainText(states.first());
        e.document()->clearUndoRedoStacks();
        for (int i = 1; i < states.size(); ++i) {
            QTextCursor c(e.document());
            // The edit block joins the removal of the old text and the insertion of the new one
            // into a single undo step, so step i corresponds to states.at(i).
            c.beginEditBlock();
            c.select(QTextCursor::Document);
            c.insertText(states.at(i));
            c.endEditBlock();
        }
        // From the middle of the history: steps to undo and to redo.
        const int middle = int(states.size()) / 2;
        // Four states give a middle of 2, so one Undo is made here and two remain; five states
        // give 2 as well, with two steps on each side.
        for (int i = int(states.size()) - 1; i > middle; --i)
            e.undo();
        QCOMPARE(e.toPlainText(), states.at(middle));
        e.replaceOperand(QStringLiteral("LAMP"), QStringLiteral("BULB"));
        // A plain text replacement is enough for the expected states, as LAMP occurs in the rows
        // only as an operand.
        for (QString &state : states)
            state.replace(QStringLiteral("LAMP"), QStringLiteral("BULB"));
        QCOMPARE(e.toPlainText(), states.at(middle));
        // Walks back to the first state and asks before each Undo whether one is available;
        // together with the check after the loop this proves that there are exactly as many steps
        // as before the rename.
        for (int i = middle; i > 0; --i) {
            QVERIFY(e.document()->isUndoAvailable());
            e.undo();
            QCOMPARE(e.toPlainText(), states.at(i - 1));
        }
        QVERIFY(!e.document()->isUndoAvailable());
        // Goes through the whole history forward, so the steps undone before the rename and those
        // undone after it are both compared.
        for (int i = 1; i < states.size(); ++i) {
            QVERIFY(e.document()->isRedoAvailable());
            e.redo();
            QCOMPARE(e.toPlainText(), states.at(i));
        }
        QVERIFY(!e.document()->isRedoAvailable());
    }

    // A paste of several lines is one edit: one Undo takes all of it back, also what it
    // replaced, and one Redo brings it again.
    void pasteIsOneUndoStep()
    {
        programTextEdit e(QStringLiteral("MAIN"));
        e.setPlainText(QStringLiteral("LD\tX0\nOUT\tY0"));
        QTextCursor c = e.textCursor();
        // "LD" and the tab take positions 0 to 2, so the selection from 3 to 5 covers the operand
        // alone.
        c.setPosition(3);
        c.setPosition(5, QTextCursor::KeepAnchor); // "X0"
        // textCursor returns a copy; the selection takes effect only when it is set back.
        e.setTextCursor(c);
        QApplication::clipboard()->setText(QStringLiteral("X1\n//c\ntran\nAND\tM0"));
        e.paste();
        // The first pasted line joins the "LD" and tab in front of the selection, and the rest of
        // the old text follows the last pasted line.
        const QString pasted = QStringLiteral("LD\tX1\n//c\ntran\nAND\tM0\nOUT\tY0");
        QCOMPARE(e.toPlainText(), pasted);
        e.undo();
        QCOMPARE(e.toPlainText(), QStringLiteral("LD\tX0\nOUT\tY0"));
        e.redo();
        QCOMPARE(e.toPlainText(), pasted);
    }

    void deleteAndGoto()
    {
        programTextEdit e(QStringLiteral("MAIN"));
        e.setPlainText(QStringLiteral("LD\tX0\nOUT\tY0\nEND"));
        QTextCursor c = e.textCursor();
        // Puts the cursor behind the first character of the second line: that line starts at
        // position 6, so the cursor is at 7. The whole line has to go, with its line break,
        // wherever in it the cursor stands.
        c.setPosition(e.document()->findBlockByNumber(1).position() + 1);
        e.setTextCursor(c);
        e.deleteCurrentLine();
        QCOMPARE(e.toPlainText(), QStringLiteral("LD\tX0\nEND"));
        // gotoLine counts lines from 1, while gotoPos below counts lines and columns from 0.
        e.gotoLine(1, 0);
        e.deleteCurrentLine();
        QCOMPARE(e.toPlainText(), QStringLiteral("END"));
        e.setPlainText(QStringLiteral("LD\tX0\nOUT\tY0\nLD\tM10"));
        // The last search text decides how much gotoPos selects: from column 3 of "LD\tM10" it
        // marks "M1" and not the whole operand.
        e.setLastFindText(QStringLiteral("M1"));
        e.gotoPos(2, 3);
        QCOMPARE(e.textCursor().selectedText(), QStringLiteral("M1"));
        e.gotoLine(9, 0); // beyond the end: unchanged
        QCOMPARE(e.textCursor().selectedText(), QStringLiteral("M1"));
        e.gotoLine(2, 40);
        QCOMPARE(e.textCursor().blockNumber(), 1);
        QCOMPARE(e.textCursor().positionInBlock(), 0);
    }

    void collectAndBuild()
    {
        QStringList output;
        // The prefix marks errors, so a single list checks the wording, the order and the kind of
        // each message. The list is captured by reference and has to live as long as the sink is
        // in use.
        programTextEdit::setOutputSink([&output](const QString &t, bool error) {
            output << (error ? QStringLiteral("E:") : QString()) + t;
        });
        programTextEdit e(QStringLiteral("MAIN"));
        e.setPlainText(QStringLiteral("//c\nld x0\n\n  \nFEND\nout y0\nfend // last"));
        QStringList lines;
        // Seven lines go in and five come out: empty and blank lines are dropped, comments stay,
        // and instructions get capitals and single spaces.
        QVERIFY(e.buildStlList(true, lines));
        // A typed FEND stays where it was typed: the scan ends there.
        QCOMPARE(lines, QStringList({"//c", "LD X0", "FEND", "OUT Y0", "FEND // last"}));
        // A successful build leaves its converted networks with the editor until
        // clearConvertedRows empties them.
        QVERIFY(!e.convertedNetworks()->isEmpty());
        e.clearConvertedRows();
        QVERIFY(e.convertedNetworks()->isEmpty());
        QCOMPARE(output, QStringList{"MAIN.pgm"});

        // The sink only appends, so both lists are emptied before the next case.
        output.clear();
        lines.clear();
        e.setPlainText(QStringLiteral("ld x0\nout y0\nbad y1\nout y2"));
        QVERIFY(!e.buildStlList(true, lines));
        // The line number in the message counts from 1.
        QCOMPARE(output, QStringList({"MAIN.pgm", "E:Invalid ins: Line [3] bad y1"}));
        // The two lines before the bad one remain in the list, and "out y2" behind it is not
        // added: the build stops at the first invalid line.
        QCOMPARE(lines.size(), 2);

        // The download ends at an END: one with instructions after it is refused, one
        // followed only by comments and empty lines is not.
        output.clear();
        lines.clear();
        e.setPlainText(QStringLiteral("ld x0\nend\n// after\n\nout y2"));
        QVERIFY(!e.buildStlList(true, lines));
        QCOMPARE(output, QStringList({"MAIN.pgm", "E:Line [2] END: the program ends there, but "
                                                  "instructions follow it ."}));
        output.clear();
        lines.clear();
        e.setPlainText(QStringLiteral("ld x0\nout y2\nend\n// after\n"));
        QVERIFY(e.buildStlList(true, lines));
        e.clearConvertedRows();

        output.clear();
        lines.clear();
        // A program without text builds successfully, yields no lines and still reports its name.
        programTextEdit empty(QStringLiteral("INT_12"));
        QVERIFY(empty.buildStlList(true, lines));
        QCOMPARE(empty.windowTitle(), QStringLiteral("INT_12(I012)"));
        // Built twice because the build adds "(I012)" to the title; the second run must not add it
        // again.
        QVERIFY(empty.buildStlList(true, lines));
        QCOMPARE(empty.windowTitle(), QStringLiteral("INT_12(I012)"));
        QVERIFY(lines.isEmpty());
        QCOMPARE(output, QStringList({"INT_12(I012).pgm", "INT_12(I012).pgm"}));
    }

    void exportFindAndReplace()
    {
        programTextEdit e(QStringLiteral("MAIN"));
        e.setPlainText(QStringLiteral("//use m5\nLD\tM5\nOUT\tm5\nLD\tX0"));
        QStringList out;
        e.exportText(out);
        // The export writes the lines as they stand, with their tabs and the lower-case "m5",
        // between a fixed header and a closing line. rowCount counts all four text lines, the
        // comment included.
        QCOMPARE(out, QStringList({"Program Title", "MAIN", "ModeType:1", "rowCount:4",
                                   "Network Stl Start", "//use m5", "LD\tM5", "OUT\tm5", "LD\tX0",
                                   "Program Stl End"}));
        e.setComment(QStringLiteral("main loop"));
        // Emptied so that index 1 is the name line of the second export; the program comment
        // follows the name there after "||".
        out.clear();
        e.exportText(out);
        QCOMPARE(out.at(1), QStringLiteral("MAIN||main loop"));

        int line = -1, column = -1;
        e.findTextLine(QStringLiteral("M5"), line, column);
        QCOMPARE(line, 1);
        QCOMPARE(column, 3);
        line = column = -1;
        // "use" occurs only in the comment, so the search finds nothing and the line is -1.
        e.findTextLine(QStringLiteral("use"), line, column);
        QCOMPARE(line, -1);

        QStringList uses;
        e.collectInstructionUses(QStringLiteral("M5"), uses);
        // The comparison ignores case, and the lines are returned as they were typed.
        QCOMPARE(uses, QStringList({"LD\tM5", "OUT\tm5"}));

        // A comment is the user's text: it keeps the old name.
        e.replaceOperand(QStringLiteral("M5"), QStringLiteral("M6"));
        QCOMPARE(e.toPlainText(), QStringLiteral("//use m5\nLD\tM6\nOUT\tM6\nLD\tX0"));
        // The name of an instruction is no operand, so asking to replace "LD" changes nothing.
        e.replaceOperand(QStringLiteral("LD"), QStringLiteral("AND"));
        QCOMPARE(e.toPlainText(), QStringLiteral("//use m5\nLD\tM6\nOUT\tM6\nLD\tX0"));
    }

    // A rename changes the operand and nothing else: a text constant keeps its spaces,
    // every line keeps its layout.
    void replaceOperandKeepsTextConstants_data()
    {
        // Operands match without regard to case, and the new name is written as given: "d20"
        // becomes "D30". Text in quotes and behind "//" is left alone even where it contains D20.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text with spaces") << "$MOV\t\"a  b c\"\tD20"
                                          << "$MOV\t\"a  b c\"\tD30";
        QTest::newRow("operand inside the text only") << "$MOV\t\"D20 x\"\tD1"
                                                      << "$MOV\t\"D20 x\"\tD1";
        QTest::newRow("two texts") << "$+\t\"a b\"\t\" c\"\td20"
                                   << "$+\t\"a b\"\t\" c\"\tD30";
        QTest::newRow("plain line") << "MOV  K1 \t d20"
                                    << "MOV  K1 \t D30";
        QTest::newRow("trailing comment") << "MOV  K1 d20 // d20 first"
                                          << "MOV  K1 D30 // d20 first";
        QTest::newRow("untouched") << "LD  X0"
                                   << "LD  X0";
    }
    void replaceOperandKeepsTextConstants()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        programTextEdit e(QStringLiteral("MAIN"));
        // A second line without the operand shows that the neighbours of a changed line are
        // untouched.
        e.setPlainText(line + QStringLiteral("\nLD\tX0"));
        e.replaceOperand(QStringLiteral("D20"), QStringLiteral("D30"));
        QCOMPARE(e.toPlainText(), expected + QStringLiteral("\nLD\tX0"));
    }

    void stepCounts_data()
    {
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<QString>("operand");
        QTest::addColumn<int>("steps");
        // The rows stand on both sides of a limit: P255 takes one step and P256 two, S1021 one and
        // S1022 two.
        QTest::newRow("P255") << 106 << "P255" << 1;
        QTest::newRow("P256") << 106 << "P256" << 2;
        QTest::newRow("S1021") << 113 << "S1021" << 1;
        QTest::newRow("S1022") << 113 << "S1022" << 2;
    }
    void stepCounts()
    {
        QFETCH(int, typeCode);
        QFETCH(QString, operand);
        QFETCH(int, steps);
        const QString mnemonic = mnemonicOf(typeCode);
        // An empty mnemonic would leave a line with just a tab and the operand; failing here names
        // the real cause.
        QVERIFY2(!mnemonic.isEmpty(), "type code missing from the catalogue");
        QCOMPARE(programTextEdit::lineSteps(mnemonic + QLatin1Char('\t') + operand), steps);
    }

    // A list line counts the steps its element counts: a basic instruction takes them
    // from its operand's device, and so the program size and the jump to a fault's step
    // agree with the ladder form of the same program.
    void lineStepsAgreeWithElements_data()
    {
        // Each row is named after its own line, so a failure shows the instruction concerned.
        QTest::addColumn<QString>("line");
        for (const char *line : {"LD X0", "LD M3000", "LD SM10", "OUT Y0", "OUT T0 K10",
                                 "OUT C210 K5", "SET M4000", "MOV K1 D0"})
            QTest::newRow(line) << QString::fromLatin1(line);
    }
    void lineStepsAgreeWithElements()
    {
        QFETCH(QString, line);
        // The expected count comes from the element, so the test holds no numbers that would have
        // to follow the catalogue.
        const int steps = elementSteps(line);
        // Stops at the -1 of a line for which no element could be made.
        QVERIFY(steps > 0);
        QCOMPARE(programTextEdit::lineSteps(line), steps);
        // replace works in place, hence the copy. Tabs and spaces between the words have to give
        // the same count.
        QString tabbed = line;
        QCOMPARE(programTextEdit::lineSteps(tabbed.replace(QLatin1Char(' '), QLatin1Char('\t'))),
                 steps);
    }

    // A device that asks for more steps than the catalogue moves the step of every line
    // after it; the jump lands on the line that holds the step.
    void gotoStepCountsDeviceSteps()
    {
        const int c210 = elementSteps(QStringLiteral("OUT C210 K5"));
        const instructionDefinition *out = insModule::instance()->definitionByName("OUT");
        QVERIFY(out);
        // If the device asked for no more than the catalogue's count, the test would pass even if
        // the device were ignored.
        QVERIFY2(c210 > out->stepCount(), "a device with steps of its own is needed");
        programTextEdit e(QStringLiteral("MAIN"));
        e.setPlainText(QStringLiteral("LD\tX0\nOUT\tC210\tK5\nLD\tX1\nOUT\tY1"));
        const int ld = elementSteps(QStringLiteral("LD X0"));
        // Steps count from 0. With ld 1 and c210 3, for example, the OUT line holds steps 1 to 3:
        // this call asks for 3, its last step, and the next one for 4, the first step of LD X1.
        e.gotoStep(ld + c210 - 1);
        QCOMPARE(e.textCursor().selectedText(), QStringLiteral("OUT\tC210\tK5"));
        e.gotoStep(ld + c210);
        QCOMPARE(e.textCursor().selectedText(), QStringLiteral("LD\tX1"));
        // LD X1 is taken to count the same as LD X0, hence the factor 2.
        QCOMPARE(e.getStepCount(), 2 * ld + c210 + elementSteps(QStringLiteral("OUT Y1")));
    }

    void stepTotalAndGotoStep()
    {
        programTextEdit e(QStringLiteral("MAIN"));
        // The comment and the empty line are there to show that lines without an instruction do
        // not shift the steps.
        e.setPlainText(QStringLiteral("//x\nLD\tX0\n\nOUT\tY0\nEND"));
        const int ld = programTextEdit::lineSteps(QStringLiteral("LD X0"));
        const int out = programTextEdit::lineSteps(QStringLiteral("OUT Y0"));
        const int end = programTextEdit::lineSteps(QStringLiteral("END"));
        QVERIFY(ld > 0 && out > 0 && end > 0);
        // A comment counts no steps even when its text would be a valid instruction; an unknown
        // word counts none either and gives no error value.
        QCOMPARE(programTextEdit::lineSteps(QStringLiteral("//LD X0")), 0);
        QCOMPARE(programTextEdit::lineSteps(QStringLiteral("nothing")), 0);
        QCOMPARE(e.getStepCount(), ld + out + end);
        // The steps of LD X0 are 0 to ld - 1, so step ld is the first of OUT Y0.
        e.gotoStep(ld);
        QCOMPARE(e.textCursor().selectedText(), QStringLiteral("OUT\tY0"));
        e.gotoStep(0);
        QCOMPARE(e.textCursor().selectedText(), QStringLiteral("LD\tX0"));
        // The last valid step is the total minus one; beyond it the selection made by the call
        // before has to remain.
        e.gotoStep(e.getStepCount()); // one past the end: nothing changes
        QCOMPARE(e.textCursor().selectedText(), QStringLiteral("LD\tX0"));
    }

    void loadStlReportsUnrecognised()
    {
        QStringList output;
        programTextEdit::setOutputSink([&output](const QString &t, bool error) {
            output << (error ? QStringLiteral("E:") : QString()) + t;
        });
        programTextEdit e(QStringLiteral("MAIN"));
        QVERIFY(e.loadStl({"LD X0", "OUT Y0"}));
        // The lines come in with spaces and stand in the editor with tabs.
        QCOMPARE(e.toPlainText(), QStringLiteral("LD\tX0\nOUT\tY0"));
        QVERIFY(!e.loadStl({"LD X0", "Unrecognized 0x1234"}));
        // The row counts from 1, and the code is moved behind it in the message. Both loads
        // together put one program name and one error into the output.
        QCOMPARE(output, QStringList({"MAIN.pgm", "E:Unrecognized ins code, row[2] 0x1234"}));
        // Two lines, not four: the second load does not add to the text of the first.
        QCOMPARE(e.document()->blockCount(), 2);
    }

    // Artefact for review: line numbers, a green comment and a red line.
    void screenshot()
    {
        programTextEdit e(QStringLiteral("MAIN"));
        // A fixed size keeps the pictures of different runs comparable.
        e.resize(420, 220);
        e.show();
        typeText(e, QStringLiteral("// start conveyor"));
        QTest::keyClick(&e, Qt::Key_Return);
        typeText(e, QStringLiteral("ld x0"));
        QTest::keyClick(&e, Qt::Key_Return);
        typeText(e, QStringLiteral("tran"));
        QTest::keyClick(&e, Qt::Key_Return);
        typeText(e, QStringLiteral("out y0"));
        // Return after each line leaves it, so each has been checked and coloured before the
        // picture is taken.
        QTest::keyClick(&e, Qt::Key_Return);
        typeText(e, QStringLiteral("end"));
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(colourAt(e, 0), programTextEdit::commentColor());
        // The third line, "tran", is the rejected one, and the lines typed after it must not
        // change its colour.
        QCOMPARE(colourAt(e, 2), QColor(Qt::red));
        QCOMPARE(e.labelArea()->width(), programTextEdit::LabelAreaWidth);
        // The picture is saved beside the test program and replaces that of an earlier run; the
        // suffix selects the format.
        const QString path =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("program-il.png"));
        QVERIFY(e.grab().save(path));
    }
};

TV_TEST_CLASS(TestIlEditor)
#include "tst_ileditor.moc"
