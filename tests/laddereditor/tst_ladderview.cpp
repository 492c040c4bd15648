/*
 * Sends input events and direct calls to a fresh editor in each test and compares cursor,
 * selection, grid, undo count and messages with fixed expectations. The coordinates rest on the
 * starting program of 45 rows: fifteen networks of three rows, each a header followed by one line
 * that takes two rows. Headers therefore stand at rows 0, 3, 6 up to 42, and lines at 1, 4 up to
 * 43. Dialog answers are queued before the key or call that opens the dialog. The shared
 * interaction and shell objects are made anew for each test.
 */
#include "editorfixture.h"
#include "editnotesdlg.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QUndoStack>

using namespace editortest;

// The view driven as a user drives it: keys, clicks, drags and the wheel, checked on
// the grid and on the instruction list the converter makes of it.
class TestLadderView : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30")));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        m_shell = std::make_unique<FakeShell>();
    }
    // Teardown runs in the reverse order of init, and the model goes last because the helpers were
    // created while it was loaded.
    void cleanup()
    {
        m_shell.reset();
        m_ui.reset();
        tvtest::unloadModel();
    }

    void startsOnTheFirstLine()
    {
        Editor e;
        QCOMPARE(e.grid().rowCount(), 45);
        // The expected page size is taken from the viewport's real height, since a frame or header
        // may take some of the widget's pixels. One further row is allowed for a partly visible
        // one at the bottom.
        QCOMPARE(e.cursor(), qMakePair(1, 1));
        // One page is put in the table: 800 pixels of 30-pixel rows.
        QCOMPARE(e.view->pageRows(), e.view->viewport()->height() / 30);
        QVERIFY(e.view->shownRows().size() <= e.view->pageRows() + 1);
        QVERIFY(e.bar.maximum() > 0);
        QCOMPARE(m_shell->lastPosition.value(0), 1);
    }

    void typingBuildsARung()
    {
        Editor e;
        // The text is queued first because the key press opens the dialog at once. It is typed in
        // lower case here and comes back from the instruction list as "LD X0".
        typeLine(*m_ui, QStringLiteral("ld x0"));
        e.key(Qt::Key_L);
        QCOMPARE(e.cursor(), qMakePair(1, 2));
        typeLine(*m_ui, QStringLiteral("AND M1"));
        e.key(Qt::Key_Return);
        typeLine(*m_ui, QStringLiteral("MOV K5 D10"));
        e.key(Qt::Key_Enter);
        QCOMPARE(e.instructionList(), (QStringList{"LD X0", "AND M1", "MOV K5 D10"}));
        QCOMPARE(e.view->undoStack()->count(), 3);
        // A refused line leaves the check's message, naming the operand, and the grid alone.
        const QStringList before = e.dump();
        e.view->setCurrentCell(4, 1);
        typeLine(*m_ui, QStringLiteral("LD Q99"));
        e.key(Qt::Key_Return);
        // The message counts operands from zero, so "Number 0" means Q99, the first operand of the
        // line.
        QCOMPARE(m_ui->messageTexts().last(), QStringLiteral("Number 0, Register type error"));
        QCOMPARE(e.dump(), before);
    }

    void typingOnAnElementEditsIt()
    {
        Editor e;
        typeLine(*m_ui, QStringLiteral("LD X0"));
        e.key(Qt::Key_Return);
        typeLine(*m_ui, QStringLiteral("OUT Y0"));
        e.key(Qt::Key_Return);
        e.click(1, 1);
        typeLine(*m_ui, QStringLiteral("LDI X7"));
        // A double click on the filled cell opens the dialog again, and the accepted line replaces
        // the old element instead of being added beside it. The list therefore still has two
        // entries.
        QTest::mouseDClick(e.view->viewport(), Qt::LeftButton, Qt::NoModifier, e.centre(1, 1));
        QCOMPARE(e.instructionList(), (QStringList{"LDI X7", "OUT Y0"}));
        QCOMPARE(m_ui->shown().last().call, QStringLiteral("dialog"));
    }

    void moves_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // Rows 1 and 2 are one line, so moving up from header 3 goes to row 1 and skips row 2. In
        // the same way row 43 is the last line, although the grid also has a row 44.
        QTest::newRow("up from the first line to its header")
            << 4 << 15 << int(Qt::Key_Up) << 3 << 15;
        QTest::newRow("up from a header to the line above")
            << 3 << 15 << int(Qt::Key_Up) << 1 << 15;
        // Column 7 lies in the part of a header that the note occupies, and the cursor is drawn
        // back to column 2. Column 15 in the rows above lies outside it and is kept.
        QTest::newRow("a header's note area takes the cursor to column 2")
            << 4 << 7 << int(Qt::Key_Up) << 3 << 2;
        QTest::newRow("down from a header") << 3 << 2 << int(Qt::Key_Down) << 4 << 2;
        QTest::newRow("down from a line to the next header")
            << 1 << 15 << int(Qt::Key_Down) << 3 << 15;
        QTest::newRow("down on the last line stays") << 43 << 5 << int(Qt::Key_Down) << 43 << 5;
        QTest::newRow("left stops at column 1") << 1 << 1 << int(Qt::Key_Left) << 1 << 1;
        QTest::newRow("right stops at column 31") << 1 << 31 << int(Qt::Key_Right) << 1 << 31;
        QTest::newRow("right") << 1 << 4 << int(Qt::Key_Right) << 1 << 5;
    }
    void moves()
    {
        QFETCH(int, startRow);
        QFETCH(int, startColumn);
        QFETCH(int, key);
        Editor e;
        e.view->setCurrentCell(startRow, startColumn);
        e.key(key);
        // QTEST compares with the named column of the current data row, which is why row and
        // column are not fetched above.
        QTEST(e.cursor().first, "row");
        QTEST(e.cursor().second, "column");
    }

    void rightOverAWideElementToTheEnd()
    {
        Editor e;
        // Column 31 is the last one, so a three-wide element starting at 29 just fits: 29 + 3 - 1
        // = 31.
        e.view->setCurrentCell(1, 29);
        typeLine(*m_ui, QStringLiteral("LD= D0 K5"));
        e.key(Qt::Key_Return);
        // The comparison covers 29 to 31; the cursor stays on it.
        e.view->setCurrentCell(1, 29);
        e.key(Qt::Key_Right);
        QCOMPARE(e.cursor(), qMakePair(1, 29));
        // Column 31 is covered by the comparison, and choosing it puts the cursor on the element's
        // first cell at 29.
        e.view->setCurrentCell(1, 31);
        QCOMPARE(e.cursor(), qMakePair(1, 29));
    }

    void collapsedNetworks()
    {
        Editor e;
        e.view->setCurrentCell(42, 1);
        // The last network collapsed: Down on its header wraps to the top.
        e.click(42, 1);
        QVERIFY(e.grid().rowAt(42)->isCollapsed());
        e.key(Qt::Key_Down);
        QCOMPARE(e.cursor().first, 0);
        // Up on a header below a collapsed network goes to that header.
        e.view->setCurrentCell(39, 1);
        e.click(39, 1);
        e.view->setCurrentCell(42, 2);
        // The line at row 40 is hidden, so the cursor has to pass over it and stop on header 39.
        e.key(Qt::Key_Up);
        QCOMPARE(e.cursor().first, 39);
    }

    void collapseBoxChangesTheScrollRange()
    {
        Editor e;
        const int full = e.bar.maximum();
        e.click(3, 1);
        QVERIFY(e.grid().rowAt(3)->isCollapsed());
        QCOMPARE(e.bar.maximum(), full - 1);
        // A hidden row has no place in the view and is reported as -1, whether or not its header
        // is on the page. Its header at row 3 stays visible and can be clicked again to unfold it.
        QCOMPARE(e.view->viewRowOfDataRow(4), -1);
        e.click(3, 1);
        QVERIFY(!e.grid().rowAt(3)->isCollapsed());
        QCOMPARE(e.bar.maximum(), full);
        QVERIFY(e.view->viewRowOfDataRow(4) >= 0);
    }

    void backspaceDeletesAndMovesLeft()
    {
        Editor e;
        e.view->setCurrentCell(1, 3);
        typeLine(*m_ui, QStringLiteral("LD X3"));
        e.key(Qt::Key_L);
        // Accepting the contact moves the cursor on, so it is put back on the filled cell before
        // deleting.
        e.view->setCurrentCell(1, 3);
        e.key(Qt::Key_Backspace);
        QCOMPARE(e.grid().cellAt(1, 3)->element(), nullptr);
        QCOMPARE(e.cursor(), qMakePair(1, 2));
        // Only empty cells: nothing pushed.
        const int steps = e.view->undoStack()->count();
        // The cursor now stands on the empty column 2. Deleting nothing must not leave an undo
        // step that would appear to do nothing.
        e.key(Qt::Key_Backspace);
        QCOMPARE(e.view->undoStack()->count(), steps);
    }

    void controlArrowsEraseLines()
    {
        Editor e;
        e.view->setCurrentCell(1, 1);
        // Type 0 is placed without any dialog answer being queued. It is the plain horizontal line
        // that Control with Left erases below.
        e.view->insertInstruction(0);
        QCOMPARE(e.grid().cellAt(1, 1)->element()->typeCode(), 0);
        e.view->setCurrentCell(1, 1);
        e.key(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(e.grid().cellAt(1, 1)->element(), nullptr);

        e.view->setCurrentCell(1, 3);
        e.view->addLeftVLine();
        // Links are bits: 2 means a link down and 1 a link up. A vertical line sets one bit at
        // each end, in rows 1 and 3, and erasing it has to clear both or the grid is left with
        // half a link.
        QCOMPARE(e.grid().cellAt(1, 3)->links(), 2);
        QCOMPARE(e.grid().cellAt(3, 3)->links(), 1);
        e.view->setCurrentCell(1, 3);
        e.key(Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(e.grid().cellAt(1, 3)->links(), 0);
        QCOMPARE(e.grid().cellAt(3, 3)->links(), 0);
        QVERIFY(linksPaired(e.grid()));
    }

    void verticalLineTwiceMovesDown()
    {
        Editor e;
        e.view->setCurrentCell(1, 2);
        // Network 1 has a single line at first, so drawing down needs a new one. Its row count
        // grows from 3 to 5 and the cursor lands on the new line at row 3.
        e.view->addLeftVLine();
        // The line needed a second line in network 1.
        QCOMPARE(e.grid().networkRowCount(1), 5);
        QCOMPARE(e.cursor(), qMakePair(3, 2));
        const int steps = e.view->undoStack()->count();
        e.view->setCurrentCell(1, 2);
        e.view->addLeftVLine();
        // The link already exists, so the second call just moves the cursor down and pushes
        // nothing.
        QCOMPARE(e.view->undoStack()->count(), steps);
        QCOMPARE(e.cursor(), qMakePair(3, 2));
    }

    // A network note longer than the in-place editor takes is shown whole: leaving it
    // without a change keeps every character, and an edit changes only what was typed.
    void longNetworkNoteKeptByItsEditor()
    {
        Editor e;
        QVERIFY(e.exposed);
        const QString note = QString(600, QLatin1Char('n')) + QStringLiteral("end");
        e.view->setNetworkNote(3, note);
        QCOMPARE(e.grid().rowAt(3)->note(), note);
        const int steps = e.view->undoStack()->count();
        const auto openEditor = [&e] {
            // A double click as a user makes it: its first press, then the double click.
            e.view->setFocus();
            e.click(3, 2);
            QTest::mouseDClick(e.view->viewport(), Qt::LeftButton, {}, e.centre(3, 2));
            auto *editor = e.view->findChild<editNotesDlg *>();
            // An editor that exists but is hidden counts as not open, so a widget left over from
            // an earlier edit cannot pass for a newly opened one.
            return editor && editor->isVisible() ? editor : nullptr;
        };
        editNotesDlg *editor = openEditor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), note);
        e.click(6, 5);
        // Closing may need the event loop, so the condition is polled rather than read once.
        TV_TRY_VERIFY(!editor->isVisible());
        QCOMPARE(e.grid().rowAt(3)->note(), note);
        // Closing by a click elsewhere must not write the text to another header, such as the
        // first one.
        QCOMPARE(e.grid().rowAt(0)->note(), QString());
        QCOMPARE(e.view->undoStack()->count(), steps);

        // An edit of it is one of all its characters; typing does not make it longer.
        editor = openEditor();
        QVERIFY(editor);
        editor->end(false);
        QTest::keyClick(editor, Qt::Key_Backspace);
        // The note has 603 characters, 600 plus "end". Backspace leaves 602, "D" fills it up to
        // 603 again and "+" is refused. The expected text therefore ends in "enD".
        QTest::keyClicks(editor, QStringLiteral("D+"));
        QTest::keyClick(editor, Qt::Key_Return);
        TV_TRY_COMPARE(e.grid().rowAt(3)->note(), note.left(note.size() - 1) + QStringLiteral("D"));
        QCOMPARE(e.view->undoStack()->count(), steps + 1);
    }

    void networkRangeByColumnZero()
    {
        Editor e;
        e.view->setCurrentCell(4, 1);
        e.view->setNetworkNote(3, QStringLiteral("second"));
        e.click(3, 0);
        QVERIFY(e.view->isNetworkSelection());
        // Headers 3 and 9 belong to networks 2 and 4, so the range takes in three networks.
        // Deleting them leaves 15 - 3 = 12.
        e.click(9, 0, Qt::ShiftModifier);
        QCOMPARE(e.view->firstSelectedNetwork(), 2);
        QCOMPARE(e.view->lastSelectedNetwork(), 4);
        const QStringList before = e.dump();
        // With a network range selected, Backspace removes whole networks instead of the cell at
        // the cursor. A single undo restores all three, including the note of network 2.
        e.key(Qt::Key_Backspace);
        QCOMPARE(e.grid().networkCount(), 12);
        QVERIFY(!e.view->isNetworkSelection());
        e.view->undo();
        QCOMPARE(e.dump(), before);
        // Shift-click without a range starts one at the clicked network.
        e.click(6, 5);
        QVERIFY(!e.view->isNetworkSelection());
        e.click(6, 0, Qt::ShiftModifier);
        QVERIFY(e.view->isNetworkSelection());
        QCOMPARE(e.view->firstSelectedNetwork(), 3);
        QCOMPARE(e.view->lastSelectedNetwork(), 3);
    }

    void dragSelectsARectangleInItsNetwork()
    {
        Editor e;
        e.view->setCurrentCell(1, 1);
        e.view->addLeftVLine(); // refused in column 1; the network still has one line
        e.view->setCurrentCell(1, 4);
        // The vertical line is used here for its side effect: network 1 now has lines at rows 1
        // and 3, and network 2 starts at row 5.
        e.view->addLeftVLine(); // network 1 gets a second line
        QTest::mousePress(e.view->viewport(), Qt::LeftButton, Qt::NoModifier, e.centre(1, 2));
        e.dragTo(e.centre(1, 3));
        QMouseEvent move(QEvent::MouseMove, e.centre(3, 4), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(e.view->viewport(), &move);
        QList<QPair<int, int>> expected;
        // The rectangle is listed by instruction lines, so it steps from row 1 to row 3 and leaves
        // out row 2. Two lines of three columns give six cells.
        for (int r : {1, 3})
            for (int c = 2; c <= 4; ++c)
                expected << qMakePair(r, c);
        QCOMPARE(e.view->selectedCells(), expected);
        // Rows of the next network change nothing.
        QMouseEvent over(QEvent::MouseMove, e.centre(6, 5), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(e.view->viewport(), &over);
        QCOMPARE(e.view->selectedCells(), expected);
        QTest::mouseRelease(e.view->viewport(), Qt::LeftButton, Qt::NoModifier, e.centre(3, 4));
        // A right press inside keeps it; outside selects the pressed cell.
        e.click(1, 3, Qt::NoModifier, Qt::RightButton);
        QCOMPARE(e.view->selectedCells(), expected);
        e.click(1, 8, Qt::NoModifier, Qt::RightButton);
        QCOMPARE(e.view->selectedCells(), (QList<QPair<int, int>>{{1, 8}}));
    }

    void dragBelowTheViewScrollsOneStep()
    {
        Editor e;
        // A long network reaching below the page.
        e.view->setCurrentCell(1, 1);
        // Each call adds a line of two rows, so network 1 grows from 3 to 43 rows. Network 2 then
        // starts at row 43 and the last line of network 1 is row 41, well below the first page.
        for (int i = 0; i < 20; ++i)
            e.view->insertRow();
        const int last = e.grid().headerRowOf(2) - 2;
        QVERIFY(e.view->viewRowOfDataRow(last) < 0);
        e.view->setCurrentCell(1, 2);
        e.bar.setValue(0);
        int bottomRow = 1;
        while (e.view->viewRowOfDataRow(bottomRow + 2) >= 0)
            bottomRow += 2;
        QTest::mousePress(e.view->viewport(), Qt::LeftButton, Qt::NoModifier, e.centre(1, 2));
        e.dragTo(e.centre(1, 3));
        const int before = e.bar.value();
        QMouseEvent below(QEvent::MouseMove,
                          QPoint(e.centre(1, 3).x(), e.view->viewport()->height() + 60),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.view->viewport(), &below);
        // A single move far below the viewport scrolls by one step and extends the selection by
        // one line, from row 1 to row 3. It must not jump to the bottom of the page or of the
        // network.
        QCOMPARE(e.bar.value(), before + 1);
        QCOMPARE(e.view->selectedCells().last().first, 3);
        QTest::mouseRelease(e.view->viewport(), Qt::LeftButton);
    }

    void wheelMovesThePage()
    {
        Editor e;
        QCOMPARE(e.bar.value(), 0);
        // An angle delta of -120 is one notch of an ordinary wheel turned towards the user, which
        // scrolls down.
        QWheelEvent wheel(QPointF(100, 100), e.view->mapToGlobal(QPoint(100, 100)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(e.view->viewport(), &wheel);
        QVERIFY(e.bar.value() > 0);
        QCOMPARE(e.view->dataRowOfViewRow(0) > 0, true);
        // The cursor survives the scroll in program coordinates.
        QCOMPARE(e.cursor(), qMakePair(1, 1));
    }

    void gotoBeyondThePage()
    {
        Editor e;
        e.view->gotoPos(43, 2);
        QCOMPARE(e.cursor(), qMakePair(43, 2));
        QVERIFY(e.view->viewRowOfDataRow(43) >= 0);
        // There is no network 500, so the request is held to the last network and the cursor goes
        // to its line at row 43.
        e.view->gotoNetworkPos(500, 3);
        QCOMPARE(e.cursor(), qMakePair(43, 3));
        e.view->toStartPosAll();
        QCOMPARE(e.cursor(), qMakePair(0, 1));
    }

    void monitoringLeavesOnlyArrows()
    {
        Editor e;
        m_shell->monitoring = true;
        e.key(Qt::Key_L);
        // A key that opened a dialog would have left an entry here, so the empty list shows that
        // typing is blocked while monitoring.
        QVERIFY(m_ui->shown().isEmpty());
        e.key(Qt::Key_Right);
        QCOMPARE(e.cursor(), qMakePair(1, 2));
    }

    void noRowsIgnoresKeys()
    {
        Editor e;
        // An empty program leaves the cursor without a valid cell. The key handlers have to notice
        // this before they look up a row.
        e.grid().loadRows({}, 0);
        e.view->refreshRows();
        e.key(Qt::Key_L);
        e.key(Qt::Key_Backspace);
        QVERIFY(m_ui->shown().isEmpty());
        QCOMPARE(e.view->undoStack()->count(), 0);
    }

    void insertionRules_data()
    {
        QTest::addColumn<QStringList>("setup"); // "column:line" typed first
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("contact after a coil")
            << QStringList{"1:LD X0", "2:OUT Y0"} << 3 << "LD X1"
            << "instruction can not be insterted after out/application instruction";
        QTest::newRow("coil before a contact")
            << QStringList{"5:LD X0"} << 3 << "OUT Y0"
            << "out/application instruction can not be insterted before other instruction";
        // Starting at column 30, a three-wide element would end at 30 + 3 - 1 = 32, one past the
        // last column. The next row starts at 29, ends at 31 and is accepted, which its empty
        // message stands for.
        QTest::newRow("three wide in column 30") << QStringList{} << 30 << "LD= D0 K5"
                                                 << "This position cannot be inserted into this "
                                                    "instruction, and it is beyond the boundary.";
        QTest::newRow("three wide in column 29") << QStringList{} << 29 << "LD= D0 K5"
                                                 << "";
    }
    void insertionRules()
    {
        QFETCH(QStringList, setup);
        QFETCH(int, column);
        QFETCH(QString, line);
        QFETCH(QString, message);
        Editor e;
        for (const QString &s : setup) {
            // Each setup entry is split at its first colon: "2:OUT Y0" puts the cursor in column 2
            // and types "OUT Y0".
            e.view->setCurrentCell(1, s.section(':', 0, 0).toInt());
            typeLine(*m_ui, s.section(':', 1));
            e.key(Qt::Key_Return);
        }
        // The setup has to pass without messages, because the check below compares the whole list
        // with a single expected text.
        QVERIFY(m_ui->messageTexts().isEmpty());
        const int steps = e.view->undoStack()->count();
        e.view->setCurrentCell(1, column);
        typeLine(*m_ui, line);
        e.key(Qt::Key_Return);
        if (message.isEmpty()) {
            QCOMPARE(e.view->undoStack()->count(), steps + 1);
        } else {
            QCOMPARE(m_ui->messageTexts(), QStringList{message});
            QCOMPARE(e.view->undoStack()->count(), steps);
        }
    }

    void outputOnlyInColumnOne()
    {
        Editor e;
        // Outputs that may not follow anything (placement flag off) stand at the rail.
        const instructionDefinition *railOnly = nullptr;
        // The instruction is found by its placement flags and not by name, so the test does not
        // depend on a particular entry of the model. Having no operands, it can be judged by
        // position alone.
        for (const instructionDefinition *d : insModule::instance()->definitions()) {
            if (d->isAvailable() && !d->allowsFollowing() && !d->allowsPreceding() &&
                d->operandCount() == 0) {
                railOnly = d;
                break;
            }
        }
        // Without a match the pointer would be null, and the test stops here before using it.
        QVERIFY(railOnly);
        e.view->setCurrentCell(1, 4);
        QVERIFY(!e.view->checkInsertPosition(1, 4, railOnly));
        QCOMPARE(m_ui->messageTexts().last(),
                 QStringLiteral("This instruction is only be insterted in column 1"));
        QVERIFY(e.view->checkInsertPosition(1, 1, railOnly));
    }

    void networkLimit()
    {
        Editor e;
        e.view->setCurrentCell(1, 1);
        // The program starts with 15 networks, so 185 additions reach the limit. The loop ends
        // only if each call really adds one, and no message may be needed before the limit is
        // reached.
        while (e.grid().networkCount() < 200)
            e.view->addNetwork(false);
        const QStringList before = e.dump();
        // The upward insertion is tried at the limit, while the loop used the downward one, so the
        // two directions share the same check. A refused call must leave the grid unchanged.
        e.view->addNetwork(true);
        QCOMPARE(m_ui->messageTexts().last(),
                 QStringLiteral("The Count of networks cannot be more than 200!"));
        QCOMPARE(e.dump(), before);
    }

    void rowEditing()
    {
        Editor e;
        e.view->setCurrentCell(3, 1);
        // Row 3 is the header of network 2. Headers can't be deleted as lines, so the call ends
        // with a message.
        e.view->delRow();
        QCOMPARE(m_ui->messageTexts().last(),
                 QStringLiteral("NetWork Line can not be delete, Please delete all network"));
        e.view->setCurrentCell(4, 1);
        e.view->insertRow();
        QCOMPARE(e.grid().networkRowCount(2), 5);
        // After the insertion network 2 has its header at row 3 and lines at 4 and 6. Deleting the
        // one at 6 takes both of its rows, from 5 back to 3.
        e.view->setCurrentCell(6, 1);
        e.view->delRow();
        QCOMPARE(e.grid().networkRowCount(2), 3);
    }

    void applicationInstructionRefusesUnusable()
    {
        Editor e;
        e.grid().cellAt(1, 1)->setElement(laddertest::make(typeOf("LD"), {"X0"}));
        e.view->setCurrentCell(1, 2);
        // The handler is queued before the call that opens the dialog. It types the line and lets
        // the dialog's own check decide the result, so a line the check turns down would close as
        // rejected and insert nothing.
        m_ui->answerDialog([](QDialog *d) {
            auto *dlg = qobject_cast<addRecombinationInsDlg *>(d);
            dlg->setText(QStringLiteral("MOV K1 D0"));
            return dlg->acceptLine() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        e.view->insertInstruction(typeOf("MOV"));
        QCOMPARE(e.instructionList(), (QStringList{"LD X0", "MOV K1 D0"}));
    }

private:
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    std::unique_ptr<FakeShell> m_shell;
};

TV_TEST_CLASS(TestLadderView)
#include "tst_ladderview.moc"
