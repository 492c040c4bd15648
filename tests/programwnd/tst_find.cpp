// Find and replace in both editors of a program window, with the find dialog's
// options from an installed options source.
#include "findoptions.h"
#include "ladderdata.h"
#include "ladderhost.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "testregistry.h"

#include <QTest>
#include <QTextBlock>
#include <QUndoStack>

namespace {

// Drives find, findAll, replace and replaceAll of a program window, first over the text of its
// list editor and then over the cells of its ladder view. init() installs two members, one handing
// out the search options and one holding address notes, so a test alters the next search by
// writing a field between calls. window() builds the program from list text, and the calls answer
// through a bool or a list of FIND_RESULT. selection(), current() and cellText() turn the state
// left behind into strings to compare. cleanup() takes both members out again before the model is
// unloaded.
class FindOptionsStub : public tv::FindOptionsSource
{
public:
    // Returns a copy of the public field at the moment of the call, so an option changed between
    // two searches counts for the second one.
    tv::FindOptions findOptions() const override { return options; }
    tv::FindOptions options;
};

class NoteHost : public ladderEditorHost
{
public:
    // An address without a note gives an empty string, and the lookup adds no entry to the hash.
    QString noteOf(const QString &operand) const override { return notes.value(operand); }
    void setAddressNote(const QString &address, const QString &note) override
    {
        notes[address] = note;
    }
    QHash<QString, QString> notes;
};

// The element at a data cell as "MNEMONIC op op".
QString cellText(programTableView *v, int row, int column)
{
    const ladderCell *cell = v->getNetworkData()->cellAt(row, column);
    // A position without a cell or without an element gives an empty string, so a wrong position
    // fails the comparison instead of dereferencing null.
    if (!cell || !cell->element())
        return QString();
    const instructionBaseClass *e = cell->element();
    // The join puts a space only between parts: LD with the operand X0 reads "LD X0", and a
    // mnemonic without operands has no trailing space.
    return (QStringList{e->definition()->mnemonic()} + e->operands()).join(QLatin1Char(' '));
}

} // namespace

class TestFindReplace : public QObject
{
    Q_OBJECT
    FindOptionsStub m_options;
    NoteHost m_notes;

    // Text enters through list mode (1) in both cases; for mode 0 the window then converts it to a
    // ladder itself. A refused switch gives null, so callers check the pointer before using it.
    std::unique_ptr<programWnd> window(const QString &list, int mode)
    {
        auto w = std::make_unique<programWnd>(QStringLiteral("MAIN"), nullptr);
        w->initNewWnd();
        // On the screen, a window of its own: the ladder view lays its rows out only then.
        w->show();
        if (!w->switchCodeMode(1))
            return nullptr;
        w->getTextEdit()->setPlainText(list);
        if (mode == 0 && !w->switchCodeMode(0))
            return nullptr;
        return w;
    }
    // Gives "line:column:text", the column counted from the start of the cursor's line. In "//a X0
    // b X0" the second X0 starts at offset 9, which reads "0:9:X0". The selection must lie within
    // one line, or the column would be measured from the wrong line.
    QString selection(programWnd *w) const
    {
        const QTextCursor c = w->getTextEdit()->textCursor();
        return QStringLiteral("%1:%2:%3")
            .arg(c.blockNumber())
            .arg(c.selectionStart() - c.block().position())
            .arg(c.selectedText());
    }
    // Same "row,column" form as the tests build from a FIND_RESULT, so the place where a find
    // lands compares directly with a find-all hit.
    QString current(programWnd *w) const
    {
        return QStringLiteral("%1,%2")
            .arg(w->getTableView()->currentDataRow())
            .arg(w->getTableView()->currentDataColumn());
    }

private slots:
    void init()
    {
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30")));
        // The members outlive each test. Without this reset an upward direction or Loop Lookup
        // left by one test would steer the searches of the next.
        m_options.options = tv::FindOptions();
        tv::installFindOptionsSource(&m_options);
        m_notes.notes.clear();
        ladderEditorHost::install(&m_notes);
    }
    void cleanup()
    {
        ladderEditorHost::install(nullptr);
        tv::installFindOptionsSource(nullptr);
        tvtest::unloadModel();
    }

    // ---- instruction-list editor

    void listFindDownWrapsOnlyWithLoopLookup()
    {
        auto w = window(QStringLiteral("//a X0 b X0\nLD\tX0\nOUT\tY0"), 1);
        QVERIFY(w);
        w->getTextEdit()->moveCursor(QTextCursor::Start);
        QStringList seen;
        bool res = true;
        // Three hits exist, two in the comment line and one behind LD, so three searches use them
        // up and the fourth has nothing below it.
        for (int i = 0; i < 3; ++i) {
            w->find(QStringLiteral("X0"), res);
            QVERIFY(res);
            seen << selection(w.get());
        }
        QCOMPARE(seen, (QStringList{"0:4:X0", "0:9:X0", "1:3:X0"}));
        w->find(QStringLiteral("X0"), res);
        QVERIFY(!res);
        // The cursor still stands on the last hit, so the same search now has to come round to the
        // first one.
        m_options.options.loopLookup = true;
        w->find(QStringLiteral("X0"), res);
        QVERIFY(res);
        QCOMPARE(selection(w.get()), QStringLiteral("0:4:X0"));
        // Upward: the hit before the cursor, then the line above.
        m_options.options.findDirection = 1;
        w->getTextEdit()->moveCursor(QTextCursor::End);
        w->find(QStringLiteral("X0"), res);
        QCOMPARE(selection(w.get()), QStringLiteral("1:3:X0"));
        w->find(QStringLiteral("X0"), res);
        QCOMPARE(selection(w.get()), QStringLiteral("0:9:X0"));
        // Upward from the start of a line, the only hit behind the cursor on that line
        // comes round.
        w->getTextEdit()->moveCursor(QTextCursor::Start);
        w->getTextEdit()->moveCursor(QTextCursor::Down);
        w->find(QStringLiteral("LD"), res);
        QVERIFY(res);
        QCOMPARE(selection(w.get()), QStringLiteral("1:0:LD"));
    }

    void listFindAllCountsOverlappingHits()
    {
        auto w = window(QStringLiteral("//AAA\nLD\tX0"), 1);
        QVERIFY(w);
        QList<FIND_RESULT> hits;
        // The letters A stand at columns 2, 3 and 4, so "aa" matches at 2 and again at 3. A search
        // that resumed behind the whole first hit would report only one.
        w->findAll(QStringLiteral("aa"), hits);
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits.at(1).column, 3);
        QCOMPARE(hits.at(0).codeMode, 1);
        QCOMPARE(hits.at(0).wndName, QStringLiteral("MAIN"));
    }

    void listReplace()
    {
        auto w = window(QStringLiteral("LD\tX0\nOUT\tY0\nLD\tX0"), 1);
        QVERIFY(w);
        w->getTextEdit()->moveCursor(QTextCursor::Start);
        bool res = true;
        // Nothing selected yet: only moves to the hit.
        w->replace(QStringLiteral("X0"), QStringLiteral("X1"), res);
        QVERIFY(res);
        QCOMPARE(w->getTextEdit()->toPlainText(), QStringLiteral("LD\tX0\nOUT\tY0\nLD\tX0"));
        w->replace(QStringLiteral("X0"), QStringLiteral("X1"), res);
        QVERIFY(res);
        QCOMPARE(w->getTextEdit()->toPlainText(), QStringLiteral("LD\tX1\nOUT\tY0\nLD\tX0"));
        QCOMPARE(selection(w.get()), QStringLiteral("2:3:X0"));
    }

    void listReplaceAllReplacesEachHitOnce()
    {
        auto w = window(QStringLiteral("LD\tX0\nOUT\tY0\n//X0 \"a X0\""), 1);
        QVERIFY(w);
        bool res = false;
        // The new text contains the old one. A run that searched its own output again would keep
        // finding X0, so the result must show each of the three hits doubled just once.
        w->replaceAll(QStringLiteral("X0"), QStringLiteral("X0X0"), res);
        QVERIFY(res);
        // The separators are part of the expectation: in the lines with hits the tab after LD
        // becomes a space and the space before the quoted text becomes a tab, while the OUT line,
        // without a hit, keeps its tab.
        QCOMPARE(w->getTextEdit()->toPlainText(),
                 QStringLiteral("LD X0X0\nOUT\tY0\n//X0X0\t\"a X0X0\""));
        res = false;
        w->replaceAll(QStringLiteral("nothing"), QStringLiteral("x"), res);
        QVERIFY(!res);
    }

    // ---- ladder view

    void ladderComponentSearchIgnoresCase()
    {
        auto w = window(QStringLiteral("LD X0\nOUT Y0\nLD X1\nOUT Y1\nLD X0\nOUT Y2"), 0);
        QVERIFY(w);
        programTableView *v = w->getTableView();
        v->gotoPos(0, 0);
        QList<FIND_RESULT> hits;
        w->findAll(QStringLiteral("x0"), hits);
        // The hits come in program order, first rung and then third; the single finds below must
        // visit the same cells in that order.
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits.first().codeMode, 0);
        bool res = false;
        w->find(QStringLiteral("x0"), res);
        QVERIFY(res);
        QCOMPARE(current(w.get()),
                 QStringLiteral("%1,%2").arg(hits.at(0).row).arg(hits.at(0).column));
        w->find(QStringLiteral("x0"), res);
        QCOMPARE(current(w.get()),
                 QStringLiteral("%1,%2").arg(hits.at(1).row).arg(hits.at(1).column));
        // Loop Lookup is still off here, so a search down from the last hit fails.
        w->find(QStringLiteral("x0"), res);
        QVERIFY(!res);
        // Up from the first hit wraps to the last with Loop Lookup.
        m_options.options.findDirection = 1;
        m_options.options.loopLookup = true;
        v->gotoPos(hits.at(0).row, hits.at(0).column);
        w->find(QStringLiteral("x0"), res);
        QVERIFY(res);
        QCOMPARE(current(w.get()),
                 QStringLiteral("%1,%2").arg(hits.at(1).row).arg(hits.at(1).column));
        // The coil behind the first contact on its own line is the only Y0.
        QList<FIND_RESULT> coils;
        w->findAll(QStringLiteral("y0"), coils);
        QCOMPARE(coils.size(), 1);
        QCOMPARE(coils.at(0).row, hits.at(0).row);
        v->gotoPos(hits.at(0).row, hits.at(0).column);
        // Set to false again because the previous find left it true, which would hide a find that
        // never writes it.
        res = false;
        // The direction is still upward and Loop Lookup still on, so the coil behind the contact
        // on the same row is found by coming round to it.
        w->find(QStringLiteral("y0"), res);
        QVERIFY(res);
        QCOMPARE(current(w.get()),
                 QStringLiteral("%1,%2").arg(coils.at(0).row).arg(coils.at(0).column));
    }

    void ladderStringSearchFindsNotes()
    {
        auto w = window(QStringLiteral("LD X0\nOUT Y0"), 0);
        QVERIFY(w);
        programTableView *v = w->getTableView();
        // The word is put in two places: the note of the row itself, and the note the host gives
        // for the address Y0. Their capitals differ, so the case option can tell them apart.
        v->getNetworkData()->rowAt(0)->setNote(QStringLiteral("Pump start"));
        m_notes.notes[QStringLiteral("Y0")] = QStringLiteral("pump motor");
        m_options.options.findType = 3;
        QList<FIND_RESULT> hits;
        w->findAll(QStringLiteral("pump"), hits);
        QCOMPARE(hits.size(), 2);
        // The row's own note is reported at column 1 of that row, ahead of the element whose
        // address has the other note.
        QCOMPARE(hits.at(0).row, 0);
        QCOMPARE(hits.at(0).column, 1);
        m_options.options.caseSensitive = true;
        // Emptied so that the size below counts this search alone.
        hits.clear();
        w->findAll(QStringLiteral("pump"), hits);
        // Only "pump motor" matches with its case, so the hit left is the Y0 element, from which
        // the upward search below starts.
        QCOMPARE(hits.size(), 1);
        // Searching up from the element reaches the header's note.
        m_options.options.caseSensitive = false;
        m_options.options.findDirection = 1;
        v->gotoPos(hits.at(0).row, hits.at(0).column);
        bool res = false;
        w->find(QStringLiteral("Pump"), res);
        QVERIFY(res);
        QCOMPARE(current(w.get()), QStringLiteral("0,1"));
    }

    void ladderInstructionReplace()
    {
        auto w = window(QStringLiteral("LD X0\nOUT Y0"), 0);
        QVERIFY(w);
        programTableView *v = w->getTableView();
        QList<FIND_RESULT> hits;
        m_options.options.findType = 2;
        w->findAll(QStringLiteral("LD"), hits);
        QCOMPARE(hits.size(), 1);
        // Kept apart from the hit list, because the same cell is read back after each replacement.
        const int row = hits.first().row, column = hits.first().column;
        v->gotoPos(row, column);
        // A bare mnemonic keeps the operands.
        bool res = false;
        w->replace(QStringLiteral("LD"), QStringLiteral("LDI"), res);
        QVERIFY(res);
        QCOMPARE(cellText(v, row, column), QStringLiteral("LDI X0"));
        // A replacement that makes the line invalid leaves the element.
        v->gotoPos(row, column);
        // Set to the opposite of the expected answer, so the check below passes only if replace
        // itself reports the refusal.
        res = true;
        w->replace(QStringLiteral("LDI"), QStringLiteral("SET"), res);
        QVERIFY(!res);
        QCOMPARE(cellText(v, row, column), QStringLiteral("LDI X0"));
        // An unknown mnemonic finds nothing.
        res = true;
        w->find(QStringLiteral("NOSUCH"), res);
        QVERIFY(!res);
    }

    void ladderReplaceAllStopsAtTheFirstRefusal()
    {
        auto w = window(QStringLiteral("LD Y0\nOUT Y1\nLD X2\nOUT Y0\nLD Y0\nOUT Y2"), 0);
        QVERIFY(w);
        programTableView *v = w->getTableView();
        QList<FIND_RESULT> before;
        w->findAll(QStringLiteral("Y0"), before);
        // Two contacts and one coil use Y0, in the order contact, coil, contact. The coils Y1 and
        // Y2 do not match.
        QCOMPARE(before.size(), 3);
        // Emptied after the program is built, so the count below holds only the steps of the
        // replace-all.
        v->undoStack()->clear();
        bool res = true;
        // X5 is accepted in a contact but not as the target of OUT, so the run fails at its second
        // hit.
        w->replaceAll(QStringLiteral("Y0"), QStringLiteral("X5"), res);
        QVERIFY(!res);
        // The contact changed, the coil refused, the contact after it untouched.
        QCOMPARE(cellText(v, before.at(0).row, before.at(0).column), QStringLiteral("LD X5"));
        QCOMPARE(cellText(v, before.at(1).row, before.at(1).column), QStringLiteral("OUT Y0"));
        QCOMPARE(cellText(v, before.at(2).row, before.at(2).column), QStringLiteral("LD Y0"));
        // The refused coil leaves no undo step, and the change made before it stays on the stack,
        // where a single undo takes it back.
        QCOMPARE(v->undoStack()->count(), 1);
        v->undo();
        QCOMPARE(cellText(v, before.at(0).row, before.at(0).column), QStringLiteral("LD Y0"));
        // A lower-case find text matches in replace-all as in a single replace.
        res = false;
        w->replaceAll(QStringLiteral("y2"), QStringLiteral("M5"), res);
        QVERIFY(res);
        QList<FIND_RESULT> replaced;
        // M5 appeared nowhere in the program before, so the one hit is the replaced coil.
        w->findAll(QStringLiteral("M5"), replaced);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(cellText(v, replaced.first().row, replaced.first().column),
                 QStringLiteral("OUT M5"));
    }

    // A text constant matches itself, its case included, in a single replace and in
    // replace-all alike.
    void ladderComponentReplaceOfAText_data()
    {
        // Each row runs the test below once, with the flag choosing between replace and
        // replaceAll.
        QTest::addColumn<bool>("all");
        QTest::newRow("replace") << false;
        QTest::newRow("replace all") << true;
    }
    void ladderComponentReplaceOfAText()
    {
        QFETCH(bool, all);
        auto w = window(QStringLiteral("LD X0\n$MOV \"abc\" D20\nLD X1\n$MOV \"ABC\" D21"), 0);
        QVERIFY(w);
        programTableView *v = w->getTableView();
        QList<FIND_RESULT> hits;
        // The case option is at its default, under which x0 matched X0 in the component search
        // above. A quoted constant is still compared with its case, so each spelling has one hit.
        w->findAll(QStringLiteral("\"abc\""), hits);
        QCOMPARE(hits.size(), 1);
        const FIND_RESULT hit = hits.first();
        QList<FIND_RESULT> other;
        w->findAll(QStringLiteral("\"ABC\""), other);
        QCOMPARE(other.size(), 1);
        // A single replace works from the current position, so the cell is made current first;
        // both variants start from the same place.
        v->gotoPos(hit.row, hit.column);
        bool res = false;
        if (all)
            w->replaceAll(QStringLiteral("\"abc\""), QStringLiteral("\"xyz\""), res);
        else
            w->replace(QStringLiteral("\"abc\""), QStringLiteral("\"xyz\""), res);
        QVERIFY(res);
        QCOMPARE(cellText(v, hit.row, hit.column), QStringLiteral("$MOV \"xyz\" D20"));
        QCOMPARE(cellText(v, other.first().row, other.first().column),
                 QStringLiteral("$MOV \"ABC\" D21"));
    }

    void ladderReplaceAllOfManyHitsIsOneStepEach()
    {
        QStringList list;
        // Forty rungs with the same contact and a different coil each, M0 to M39, so X0 has
        // exactly forty hits.
        for (int i = 0; i < 40; ++i)
            list << QStringLiteral("LD X0") << QStringLiteral("OUT M%1").arg(i);
        auto w = window(list.join(QLatin1Char('\n')), 0);
        QVERIFY(w);
        programTableView *v = w->getTableView();
        v->undoStack()->clear();
        bool res = false;
        w->replaceAll(QStringLiteral("X0"), QStringLiteral("X7"), res);
        QVERIFY(res);
        // Every replaced hit is an undo step of its own: forty steps, not one for the whole run.
        QCOMPARE(v->undoStack()->count(), 40);
        QList<FIND_RESULT> hits;
        w->findAll(QStringLiteral("X7"), hits);
        QCOMPARE(hits.size(), 40);
        // The position shown after the run is that of a full recount.
        const int steps = v->programSteps();
        // The step count was read before this recount, so a total that drifted during the forty
        // replacements would show as a difference.
        v->refreshPosition();
        QCOMPARE(v->programSteps(), steps);
    }
};

TV_TEST_CLASS(TestFindReplace)
#include "tst_find.moc"
