/*
 * Drives program windows through their public calls and checks which editor is shown, what text it
 * holds and what lands on disk. A program moves between the ladder view, code mode 0, and the
 * instruction list, code mode 1; most tests put text into the list, switch or save, then read the
 * list back through instructionLines(). Each test builds its own windows on the stack, while the
 * device model is shared state that init() loads before the test and cleanup() drops after it.
 * Data-driven tests take their rows from the function of the same name ending in _data.
 */
#include "editmenuhooks.h"
#include "ladderdata.h"
#include "modelfixture.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "testregistry.h"

#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QUndoStack>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

// The instruction lines of the editor, without comments, blank lines and tabs.
QStringList instructionLines(programTextEdit *e)
{
    QStringList out;
    for (QString line : e->toPlainText().split(QLatin1Char('\n'))) {
        // Trimming comes before the two checks, so an indented note or a line of blanks is still
        // recognised. Inner tabs become single spaces: "OUT\tY0" turns into "OUT Y0", which is why
        // expected lists are written with spaces even where a test typed tabs.
        line = line.simplified();
        if (!line.isEmpty() && !line.startsWith(QLatin1String("//")))
            out << line;
    }
    return out;
}

// The Edit menu's undo and redo state as the editors set it.
class UndoState : public EditMenuHooks
{
public:
    void showForLadderCell(bool) override {}
    void showForSfcStepCodeArea() override {}
    void popupAtCursor(QContextMenuEvent *) override {}
    void setUndoEnabled(bool enabled) override { undo = enabled; }
    void setRedoEnabled(bool enabled) override { redo = enabled; }
    void setAnnotationEnabled(bool) override {}
    // Both flags start as true, so reading false later proves that an editor made the call.
    bool undo = true;
    bool redo = true;
};

} // namespace

// The program window: program types, the two editors and the switch between them.
class TestProgramWnd : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, and skips the function when
    // the check here fails.
    void init() { QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30"))); }
    void cleanup() { tvtest::unloadModel(); }

    void programTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shownName");
        // The enum is cast to int because QFETCH needs exactly the type the column was declared
        // with.
        QTest::newRow("main") << "main" << int(programWnd::MainProgram) << "main";
        QTest::newRow("extension prefix")
            << "Extension_2" << int(programWnd::ExtensionProgram) << "Extension_2";
        // The type comes from the whole name, where the EXT_ part outweighs the SBR_ at the start,
        // while the shown name stops before the first ###.
        QTest::newRow("extension suffix")
            << "SBR_1###EXT_2###" << int(programWnd::ExtensionProgram) << "SBR_1";
        // Lower case on purpose: the INT_ prefix is matched here in small letters, and
        // copiesKeepTheSourceMode() uses capitals.
        QTest::newRow("interrupt") << "int_3" << int(programWnd::InterruptProgram) << "int_3";
        QTest::newRow("subroutine") << "SBR_1" << int(programWnd::Subroutine) << "SBR_1";
    }
    void programTypes()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, shownName);
        programWnd w(name, nullptr);
        QCOMPARE(w.programType(), type);
        QCOMPARE(w.getWndName(), shownName);
        QCOMPARE(int(w.getWndType()), 0);
    }

    void newWindowShowsLadder()
    {
        programWnd w(QStringLiteral("MAIN"), nullptr);
        w.initNewWnd();
        QCOMPARE(w.getCodeMode(), 0);
        QCOMPARE(w.widget(), w.ladderPane());
        QCOMPARE(w.getTableView()->getNetworkData()->networkCount(), 15);
    }

    void roundTripKeepsTheList_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::newRow("contact and coil") << QStringList{"LD X0", "OUT Y0"};
        // Y0 holds itself through OR Y0 until X1 breaks the series, and a second output follows,
        // so more than one rung has to survive.
        QTest::newRow("series and parallel")
            << QStringList{"LD X0", "OR Y0", "ANI X1", "OUT Y0", "LD M0", "AND M1", "OUT Y1"};
        // ANB puts the block X1 or X2 in series with X0, so the ladder must keep a parallel group
        // that does not start at the left edge.
        QTest::newRow("block words") << QStringList{"LD X0", "LD X1", "OR X2", "ANB", "OUT Y0"};
        // MPS stores the result of X0 and MPP takes it back, giving Y0 = X0 and X1, and Y1 = X0
        // and X2. Losing the branch point would change the second output.
        QTest::newRow("stack") << QStringList{"LD X0", "MPS",    "AND X1", "OUT Y0",
                                              "MPP",   "AND X2", "OUT Y1"};
        QTest::newRow("timer") << QStringList{"LD X0", "OUT T0 K10", "LD T0", "OUT Y0"};
        QTest::newRow("set and reset")
            << QStringList{"LD X0", "SET M0", "LD X1", "RST M0", "LD M0", "OUT Y0"};
    }
    void roundTripKeepsTheList()
    {
        QFETCH(QStringList, program);
        programWnd w(QStringLiteral("MAIN"), nullptr);
        w.initNewWnd();
        QVERIFY(w.switchCodeMode(1));
        QCOMPARE(w.widget(), w.getTextEdit());
        // The generated text must not count as an edit, or undo could step back to the state
        // before the switch.
        QVERIFY(!w.getTextEdit()->document()->isUndoAvailable());
        w.getTextEdit()->setPlainText(program.join(QLatin1Char('\n')));
        QVERIFY(w.switchCodeMode(0));
        QCOMPARE(w.getCodeMode(), 0);
        QCOMPARE(w.widget(), w.ladderPane());
        // After a successful switch the list editor no longer holds the networks converted from
        // its text.
        QVERIFY(w.getTextEdit()->convertedNetworks()->isEmpty());
        QVERIFY(w.switchCodeMode(1));
        QCOMPARE(instructionLines(w.getTextEdit()), program);
    }

    void failedSwitchKeepsTheEditor()
    {
        QMainWindow main;
        OutputDock dock(&main);
        programWnd w(QStringLiteral("MAIN"), nullptr);
        w.initNewWnd();
        QVERIFY(switchProgramCodeMode(&w, 1, &dock, QStringLiteral("demo")));
        QCOMPARE(dock.messages().last(), QStringLiteral("Convert succeed ."));
        // The bad word stands on the second line, and the expected message says Line [2], so lines
        // are counted from one.
        w.getTextEdit()->setPlainText(QStringLiteral("LD X0\nTRAN\nOUT Y0"));
        QVERIFY(!switchProgramCodeMode(&w, 0, &dock, QStringLiteral("demo")));
        QCOMPARE(w.getCodeMode(), 1);
        QCOMPARE(w.widget(), w.getTextEdit());
        // The text must survive a failed switch character for character, so the user can correct
        // it in place.
        QCOMPARE(w.getTextEdit()->toPlainText(), QStringLiteral("LD X0\nTRAN\nOUT Y0"));
        const QStringList shown = dock.messages();
        QCOMPARE(
            shown.first(),
            QStringLiteral("------------ Tolvex : Project(demo) Convert message ------------"));
        QVERIFY(shown.contains(QStringLiteral("Invalid ins: Line [2] TRAN")));
        QCOMPARE(shown.last(), QStringLiteral("Convert failed ."));
        // A list that converts line by line but not into a network fails the same way.
        w.getTextEdit()->setPlainText(QStringLiteral("OUT Y0\nANB"));
        // Both lines are known instructions, but ANB joins two blocks and no LD has opened one.
        QVERIFY(!switchProgramCodeMode(&w, 0, &dock, QStringLiteral("demo")));
        QCOMPARE(w.widget(), w.getTextEdit());
        QCOMPARE(dock.messages().last(), QStringLiteral("Convert failed ."));
    }

    void openingTriesTheReadersInTurn()
    {
        QTemporaryDir dir;
        // saveWnd() takes a folder and names the file after the window, so this path only fits
        // windows called SBR_1.
        const QString file = dir.filePath(QStringLiteral("SBR_1.pgm"));
        // A list program opens as a list whatever the project's code mode.
        {
            programWnd w(QStringLiteral("SBR_1"), nullptr);
            w.initNewWnd();
            QVERIFY(w.switchCodeMode(1));
            w.getTextEdit()->setPlainText(QStringLiteral("LD\tX0\nOUT\tY0\nSRET"));
            QVERIFY(w.saveWnd(dir.path()));
        }
        {
            programWnd w(QStringLiteral("SBR_1"), nullptr);
            // A fresh window starts in ladder mode, so the mode 1 seen after opening can only come
            // from the file's content.
            QCOMPARE(w.getCodeMode(), 0);
            w.initWndFrom(file, QString(), QStringLiteral("1.0.60"));
            QCOMPARE(w.getCodeMode(), 1);
            QCOMPARE(w.widget(), w.getTextEdit());
            QCOMPARE(instructionLines(w.getTextEdit()), (QStringList{"LD X0", "OUT Y0", "SRET"}));
            QVERIFY(!w.keepsRefusedFile());
            // Back to ladder and saved: the ladder reader takes it next time.
            QVERIFY(w.switchCodeMode(0));
            QVERIFY(w.saveWnd(dir.path()));
        }
        // The same path now holds the ladder form. Reading it back as a list shows that the
        // program passed through both file forms unchanged.
        programWnd w(QStringLiteral("SBR_1"), nullptr);
        w.initWndFrom(file, QString(), QStringLiteral("1.0.60"));
        QCOMPARE(w.getCodeMode(), 0);
        QCOMPARE(w.widget(), w.ladderPane());
        QVERIFY(w.switchCodeMode(1));
        QCOMPARE(instructionLines(w.getTextEdit()), (QStringList{"LD X0", "OUT Y0", "SRET"}));
    }

    // A file no reader takes opens an empty window whose save hands the file on as it
    // came, also after edits.
    void unreadableProgramFileIsKept()
    {
        QTemporaryDir dir, out;
        const QString file = dir.filePath(QStringLiteral("MAIN.pgm"));
        const QByteArray junk("not a program file at all");
        {
            // The inner scope closes the file, which flushes the bytes before the window reads
            // them.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(junk);
        }
        programWnd w(QStringLiteral("MAIN"), nullptr);
        w.initWndFrom(file, QString(), QStringLiteral("1.0.60"));
        QVERIFY(w.keepsRefusedFile());
        QCOMPARE(w.getTableView()->getNetworkData()->networkCount(), 15);
        // Saves over the refused file first and then into a second folder; both results must equal
        // the original bytes.
        QVERIFY(w.saveWnd(dir.path()));
        QVERIFY(w.saveWnd(out.path()));
        for (const QString &path : {file, out.filePath(QStringLiteral("MAIN.pgm"))}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), junk);
        }
    }

    void copiesKeepTheSourceMode()
    {
        programWnd list(QStringLiteral("SBR_1"), nullptr);
        list.initNewWnd();
        QVERIFY(list.switchCodeMode(1));
        list.getTextEdit()->setPlainText(QStringLiteral("LD\tX0\nOUT\tY0"));
        list.getTextEdit()->setComment(QStringLiteral("note"));
        // The copy's type follows its new name, INT_2, although the source is a subroutine; mode,
        // text and comment come from the source.
        programWnd copy(&list, QStringLiteral("INT_2"), nullptr);
        QCOMPARE(copy.programType(), int(programWnd::InterruptProgram));
        QCOMPARE(copy.getCodeMode(), 1);
        // The source's lines alone, without a new program's note lines before them.
        QCOMPARE(copy.getTextEdit()->documentLines(), (QStringList{"LD\tX0", "OUT\tY0"}));
        QCOMPARE(copy.getTextEdit()->comment(), QStringLiteral("note"));

        // The same source now shows its ladder, and a copy made from it must open in that mode
        // with the same program.
        QVERIFY(list.switchCodeMode(0));
        programWnd ladder(&list, QStringLiteral("SBR_3"), nullptr);
        QCOMPARE(ladder.getCodeMode(), 0);
        QVERIFY(ladder.switchCodeMode(1));
        QCOMPARE(instructionLines(ladder.getTextEdit()), (QStringList{"LD X0", "OUT Y0"}));
    }

    void rebuildReplacesTheEditors()
    {
        programWnd w(QStringLiteral("MAIN"), nullptr);
        w.initNewWnd();
        // QPointer turns null when its object is destroyed, so the checks below prove that both
        // editors are gone by the time rebuildWidgets() returns. Pointers fetched before a rebuild
        // must not be used after it.
        QPointer<programTableView> oldView = w.getTableView();
        QPointer<programTextEdit> oldEdit = w.getTextEdit();
        QVERIFY(w.rebuildWidgets({QStringLiteral("LD X1"), QStringLiteral("OUT Y1")}));
        QVERIFY(oldView.isNull());
        QVERIFY(oldEdit.isNull());
        QCOMPARE(w.getCodeMode(), 0);
        QCOMPARE(w.widget(), w.ladderPane());
        QVERIFY(w.switchCodeMode(1));
        QCOMPARE(instructionLines(w.getTextEdit()), (QStringList{"LD X1", "OUT Y1"}));
    }

    void importTakesOnlyKnownModes()
    {
        programWnd w(QStringLiteral("MAIN"), nullptr);
        w.initNewWnd();
        // Mode 2 is refused as a whole: neither the instructions nor the comment "c" reach the
        // window.
        w.importProgram(2, QStringLiteral("c"),
                        {QStringLiteral("LD X0"), QStringLiteral("OUT Y0")});
        QCOMPARE(w.getTableView()->programSteps(), 0);
        QVERIFY(w.getTableView()->programComment().isEmpty());
        w.importProgram(1, QStringLiteral("c"),
                        {QStringLiteral("LD X0"), QStringLiteral("OUT Y0")});
        QCOMPARE(w.getTableView()->programComment(), QStringLiteral("c"));
        QStringList exported;
        QVERIFY(w.exportProgram(exported));
        // The row count counts the converted lines and the two block lines.
        const int converted = exported.size() - 6;
        QVERIFY(converted >= 2);
        // The program came in as a list, yet the export carries mode 0, the mode the window is in.
        QCOMPARE(exported.mid(0, 5), (QStringList{"Program Title", "MAIN||c", "ModeType:0",
                                                  QStringLiteral("rowCount:%1").arg(converted + 2),
                                                  "Network Stl Start"}));
        QVERIFY(exported.contains(QStringLiteral("OUT Y0")));
        QCOMPARE(exported.last(), QStringLiteral("Program Stl End"));
    }

    void generatedBlocksNeedFourItems()
    {
        programWnd w(QStringLiteral("MAIN"), nullptr);
        w.initNewWnd();
        programTableView *v = w.getTableView();
        v->setCurrentCell(1, 1);
        // Emptied right before the paste, so a count above zero could only come from the paste
        // itself.
        v->undoStack()->clear();
        const QStringList item{QStringLiteral("1"), QStringLiteral("X0")};
        // Three items are one short of the minimum, so the call must leave no undo step.
        v->pasteInstructionList({item, item, item});
        QCOMPARE(v->undoStack()->count(), 0);
    }

    // The list starts with no history: the Edit menu's Undo and Redo go off.
    void switchToListClearsTheHistory()
    {
        UndoState menu;
        // The default menu is static and shared by program windows. The inner block ends the
        // window's life while the menu object still exists.
        programWnd::setDefaultEditMenu(&menu);
        {
            programWnd w(QStringLiteral("MAIN"), nullptr);
            w.initNewWnd();
            QVERIFY(w.switchCodeMode(1));
            QVERIFY(!menu.undo);
            QVERIFY(!menu.redo);
            QVERIFY(!w.getTextEdit()->document()->isUndoAvailable());
        }
        // The menu is a local object, so the shared pointer has to be dropped before it goes out
        // of scope.
        programWnd::setDefaultEditMenu(nullptr);
    }

    void undoRoutesToTheShownEditor()
    {
        programWnd w(QStringLiteral("MAIN"), nullptr);
        w.initNewWnd();
        QVERIFY(w.switchCodeMode(1));
        w.getTextEdit()->selectAll();
        // Replacing the selection goes into the document's history, whereas setPlainText() would
        // clear it and leave undo() nothing to take back.
        w.getTextEdit()->insertPlainText(QStringLiteral("LD X0"));
        w.undo();
        QVERIFY(w.getTextEdit()->toPlainText() != QStringLiteral("LD X0"));
        w.redo();
        QCOMPARE(w.getTextEdit()->toPlainText(), QStringLiteral("LD X0"));
    }
};

TV_TEST_CLASS(TestProgramWnd)
#include "tst_programwnd.moc"
