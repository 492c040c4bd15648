/*
 * Replaces text in a network's header note and in the notes of an element's operands, and checks
 * what changed. Each data row fills an in-memory note store and a set of find options, installs
 * both globally, and builds an editor with a two-operand comparison. The cursor row then decides
 * which notes are searched: the header's own note or those of the operands. Results are read from
 * the hit flag, the notes and the undo count. The installed objects are locals of the test
 * function, so cleanup has to uninstall them.
 */
#include "editorfixture.h"
#include "findoptions.h"
#include "ladderhost.h"
#include "testregistry.h"

#include <QHash>
#include <QUndoStack>

using namespace editortest;

namespace {

// The symbol table's notes of the project.
class NotesHost : public ladderEditorHost
{
public:
    QString noteOf(const QString &operand) const override { return notes.value(operand); }
    void setAddressNote(const QString &address, const QString &note) override
    {
        // Inserting under an address that is already present overwrites its note, so a test reads
        // the result of a replace straight from the hash.
        notes.insert(address, note);
    }
    QHash<QString, QString> notes;
};

class FixedOptions : public tv::FindOptionsSource
{
public:
    tv::FindOptions findOptions() const override { return options; }
    tv::FindOptions options;
};

} // namespace

// The ladder replace in network notes and operand notes, with the find dialog's options.
class TestLadderNotes : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30"))); }
    void cleanup()
    {
        // The host and the options source were locals of the test function and are already
        // destroyed here. Clearing both pointers keeps the next test, which may install neither,
        // from reaching dead objects.
        ladderEditorHost::install(nullptr);
        tv::installFindOptionsSource(nullptr);
        tvtest::unloadModel();
    }

    void replaceInNotes_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("found");
        // Header: the network note; grid: the notes of D0 then D1.
        QTest::addColumn<QStringList>("notes");

        QTest::newRow("header, part, every occurrence")
            << true << false << false << "pump" << true << QStringList{"Fan on, Fan off"};
        QTest::newRow("header, part, other case refused")
            << true << false << true << "PUMP" << false << QStringList{"pump on, pump off"};
        QTest::newRow("header, part, case ignored")
            << true << false << false << "PUMP" << true << QStringList{"Fan on, Fan off"};
        // Whole means the entire note, not a whole word: "pump" stands as a word in "pump on, pump
        // off" and is still refused.
        QTest::newRow("header, whole, no match")
            << true << true << false << "pump" << false << QStringList{"pump on, pump off"};
        QTest::newRow("header, whole, match")
            << true << true << false << "PUMP ON, PUMP OFF" << true << QStringList{"Fan"};
        // Both notes contain "level", but the replace stops at D0, the first operand that matches,
        // so D1 keeps its text.
        QTest::newRow("grid, first matching operand only")
            << false << false << false << "level" << true
            << QStringList{"tank Fan", "tank level high"};
        QTest::newRow("grid, a later operand") << false << false << false << "high" << true
                                               << QStringList{"tank level", "tank level Fan"};
        QTest::newRow("grid, whole") << false << true << false << "TANK LEVEL HIGH" << true
                                     << QStringList{"tank level", "Fan"};
        QTest::newRow("grid, case refused") << false << false << true << "Level" << false
                                            << QStringList{"tank level", "tank level high"};
    }
    void replaceInNotes()
    {
        QFETCH(bool, header);
        QFETCH(bool, whole);
        QFETCH(bool, matchCase);
        QFETCH(QString, find);
        QFETCH(bool, found);
        QFETCH(QStringList, notes);
        NotesHost host;
        host.notes = {{"D0", "tank level"}, {"D1", "tank level high"}};
        ladderEditorHost::install(&host);
        FixedOptions dialog;
        dialog.options.wholeMatching = whole;
        dialog.options.caseSensitive = matchCase;
        tv::installFindOptionsSource(&dialog);

        Editor e;
        ladderData &g = e.grid();
        g.cellAt(1, 1)->setElement(laddertest::make(typeOf("LD="), {"D0", "D1"}));
        // The comparison is wider than one cell. The cells to its right must be marked as covered
        // by hand, because setting the element directly on the grid bypasses the command that
        // would place it.
        for (int k = 1; k < g.cellAt(1, 1)->width(); ++k)
            g.cellAt(1, 1 + k)->setCovered(true);
        g.rowAt(0)->setNote(QStringLiteral("pump on, pump off"));
        e.view->refreshRows();
        // Row 0 is the header of network 1 and row 1 its first line, where the comparison starts
        // in column 1.
        e.view->setCurrentCell(header ? 0 : 1, 1);

        bool hit = false;
        e.view->replaceInNotes(find, QStringLiteral("Fan"), hit);
        QCOMPARE(hit, found);
        if (header) {
            QCOMPARE(g.rowAt(0)->note(), notes.at(0));
            // The network note changes through the undo stack.
            QCOMPARE(e.view->undoStack()->count(), found ? 1 : 0);
            // One undo must bring back the whole note, even where the replace changed two
            // occurrences in it.
            if (found) {
                e.view->undo();
                QCOMPARE(g.rowAt(0)->note(), QString("pump on, pump off"));
            }
        } else {
            QCOMPARE(host.notes.value("D0"), notes.at(0));
            QCOMPARE(host.notes.value("D1"), notes.at(1));
        }
    }

    // Without a symbol table there is no note; an empty find text replaces nothing.
    void nothingToReplace()
    {
        Editor e;
        // X0 itself contains the find text "X". The hit must stay false all the same, since notes
        // are searched here and not operand names.
        e.grid().cellAt(1, 1)->setElement(laddertest::make(typeOf("LD"), {"X0"}));
        e.grid().rowAt(0)->setNote(QStringLiteral("start"));
        e.view->refreshRows();
        e.view->setCurrentCell(1, 1);
        bool hit = false;
        e.view->replaceInNotes(QStringLiteral("X"), QStringLiteral("Y"), hit);
        QVERIFY(!hit);
        e.view->setCurrentCell(0, 1);
        e.view->replaceInNotes(QString(), QStringLiteral("Y"), hit);
        QVERIFY(!hit);
        QCOMPARE(e.grid().rowAt(0)->note(), QString("start"));
        QCOMPARE(e.view->undoStack()->count(), 0);
    }
};

TV_TEST_CLASS(TestLadderNotes)
#include "tst_laddernotes.moc"
