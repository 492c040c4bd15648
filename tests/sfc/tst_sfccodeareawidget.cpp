// The RZ50 code area widget as the user drives it: keys and the mouse pick cells, type
// instructions and edit operands; edits go on the undo stack unless refused; the
// clipboard carries cells; the painters show operands and, while monitoring, power flow.
#include "codeareaclipboard.h"
#include "codeareapainter.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderhost.h"
#include "modelfixture.h"
#include "scriptedinteraction.h"
#include "sfcrighttablewidgetrz50.h"
#include "testregistry.h"
#include "testtiming.h"
#include "writeregdlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>

namespace {

std::function<int(QDialog *)> typeLine(const QString &text)
{
    return [text](QDialog *d) {
        d->findChild<QLineEdit *>()->setText(text);
        d->accept();
        return int(QDialog::Accepted);
    };
}

QString mnemonicAt(const SFCRightTableWidgetRZ50 &w, int r, int c)
{
    const codeAreaCell *cell = w.cellAt(r, c);
    const instructionBaseClass *e = cell ? cell->element() : nullptr;
    if (!e)
        return cell && cell->isCovered() ? QStringLiteral("#") : QString();
    return e->typeCode() == 0 ? QStringLiteral("-")
                              : e->definition()->mnemonic() + QLatin1Char(' ') +
                                    e->operands().join(QLatin1Char(' '));
}

// The window around the code area: its register-write dialog.
class WriteDialogHost : public ladderEditorHost
{
public:
    writeRegDlg *dialog = nullptr;
    writeRegDlg *writeRegisterDialog() const override { return dialog; }
};

// The motion-control symbol table: every pin offers the same names; the pins asked for
// are kept.
class MotionSymbolHost : public ladderEditorHost
{
public:
    mutable QStringList asked;
    void motionSymbols(const QString &parameter, QStringList &names,
                       QStringList &values) const override
    {
        asked << parameter;
        names << QStringLiteral("Axis_A") << QStringLiteral("Axis_B");
        values << QStringLiteral("K0") << QStringLiteral("K1");
    }
};

class SimulatingState : public GlobalStateProvider
{
public:
    bool isSimulating() const override { return true; }
    bool isMonitoringOrSimulating() const override { return true; }
};

} // namespace

class TestSfcCodeAreaWidget : public QObject
{
    Q_OBJECT
    std::unique_ptr<SFCRightTableWidgetRZ50> m_area;
    QStringList m_lines;

    SFCRightTableWidgetRZ50 &area() { return *m_area; }
    QPoint cellPoint(int row, int column, int dy = 36) const
    {
        return QPoint(column * m_area->cellWidth() + m_area->cellWidth() / 2, row * 72 + dy);
    }
    void click(int row, int column, int dy = 36, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(m_area->viewport(), b, {}, cellPoint(row, column, dy));
    }
    void show(int kind, const QStringList &lines)
    {
        m_lines = lines;
        m_area->showCell(kind, 0, &m_lines, true);
    }

private slots:
    void init()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        m_area = std::make_unique<SFCRightTableWidgetRZ50>();
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
    }
    void cleanup()
    {
        m_area.reset();
        instructionBaseClass::setSimulatorDeviceReader({});
        QApplication::clipboard()->clear();
        tvtest::unloadModel();
    }

    // Typed with the keyboard at the cells the mouse and arrows pick; converted to lines.
    void typeInstructionsAndConvert()
    {
        show(1, {"LD X0", "OUT Y0"});
        QCOMPARE(area().rowCount(), 10);
        QVERIFY(!area().isDirty());
        QCOMPARE(area().width(), 32 * area().cellWidth() + 1);
        click(2, 0);
        QCOMPARE(area().currentRow(), 2);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("ld x5"));
            QTest::keyClick(&area(), Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(mnemonicAt(area(), 2, 0), QStringLiteral("LD X5"));
        QCOMPARE(area().currentColumn(), 1);
        QVERIFY(area().isDirty());
        QCOMPARE(area().undoStack()->count(), 1);
        // A letter typed over an element starts the line that replaces it; the same
        // instruction again changes nothing.
        QTest::keyClick(&area(), Qt::Key_Left);
        QCOMPARE(area().currentColumn(), 0);
        {
            tvtest::ScriptedInteraction ui;
            QString first;
            ui.answerDialog([&first](QDialog *d) {
                first = d->findChild<QLineEdit *>()->text();
                return typeLine("ld x5")(d);
            });
            QTest::keyClick(&area(), 'L', Qt::ShiftModifier);
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(first, QStringLiteral("L"));
        }
        QCOMPARE(mnemonicAt(area(), 2, 0), QStringLiteral("LD X5"));
        QCOMPARE(area().undoStack()->count(), 1);
        QTest::keyClick(&area(), Qt::Key_Right);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("out y5"));
            QTest::keyClick(&area(), Qt::Key_Return);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(mnemonicAt(area(), 2, 1), QStringLiteral("OUT Y5"));
        QCOMPARE(area().undoStack()->count(), 2);
        // A double click on an element replaces it through the same line.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("ldi x6"));
            QTest::mouseDClick(area().viewport(), Qt::LeftButton, {}, cellPoint(2, 0));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(mnemonicAt(area(), 2, 0), QStringLiteral("LDI X6"));
        QCOMPARE(area().undoStack()->count(), 3);
        area().undo();
        QCOMPARE(mnemonicAt(area(), 2, 0), QStringLiteral("LD X5"));
        area().redo();
        QVERIFY(area().convertToLines());
        QCOMPARE(m_lines, (QStringList{"LD X0", "OUT Y0", "LDI X6", "OUT Y5"}));
        QVERIFY(!area().isDirty());
        QCOMPARE(area().undoStack()->count(), 0);
    }

    // A refused edit leaves no undo step; undo gives back the grid and its row count.
    void refusedEditsAndUndo()
    {
        show(1, {"LD X0", "OUT Y0"});
        SFCCodeCellSnapshots before, after;
        area().model().snapshotGrid(before);
        area().setCurrentCell(0, 31);
        {
            tvtest::ScriptedInteraction ui;
            QVERIFY(area().insertInstruction(1, true));
            QCOMPARE(ui.messageTexts(),
                     QStringList{"This instruction cannot be placed in the last column."});
        }
        QCOMPARE(area().undoStack()->count(), 0);
        QVERIFY(!area().isDirty());
        // In a step, the transition instruction is refused from the tools.
        {
            tvtest::ScriptedInteraction ui;
            QVERIFY(!area().insertInstruction(117, true));
            QCOMPARE(ui.shown().value(0).title, QStringLiteral("Input Instruction Error"));
        }
        // A box from the tools in the last row adds a row; undo removes it again.
        area().setCurrentCell(9, 2);
        QVERIFY(area().insertInstruction(2027, true));
        QCOMPARE(area().undoStack()->count(), 1);
        QCOMPARE(area().rowCount(), 11);
        QCOMPARE(area().cellAt(9, 2)->element()->operands().mid(0, 3),
                 (QStringList{"K1", "M100", "K10000"}));
        area().undo();
        area().model().snapshotGrid(after);
        QCOMPARE(area().rowCount(), 10);
        QCOMPARE(after, before);
        // Rows: insert and delete are undone as well.
        area().setCurrentCell(0, 0);
        area().insertRow();
        QCOMPARE(mnemonicAt(area(), 1, 0), QStringLiteral("LD X0"));
        area().deleteRows();
        area().deleteRows();
        QCOMPARE(mnemonicAt(area(), 0, 0), QString());
        area().undo();
        area().undo();
        area().undo();
        after.clear();
        area().model().snapshotGrid(after);
        QCOMPARE(after, before);
        // Delete and cut each leave an undo step.
        area().setCurrentCell(0, 0);
        area().deleteSelection();
        QCOMPARE(area().undoStack()->index(), 1);
        QCOMPARE(mnemonicAt(area(), 0, 0), QString());
        area().undo();
        QCOMPARE(mnemonicAt(area(), 0, 0), QStringLiteral("LD X0"));
        area().cut();
        QCOMPARE(area().undoStack()->index(), 1);
        QCOMPARE(mnemonicAt(area(), 0, 0), QString());
        area().undo();
        QCOMPARE(mnemonicAt(area(), 0, 0), QStringLiteral("LD X0"));
    }

    // A click on line 1 of a contact edits its operand; Return writes it back.
    void operandEditor()
    {
        show(1, {"LD X0", "OUT T0 K10"});
        click(0, 0, 18 + 5);
        QComboBox *box = area().operandEditor();
        QVERIFY(box->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("X0"));
        box->lineEdit()->setText(QStringLiteral("m7"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(mnemonicAt(area(), 0, 0).toUpper(), QStringLiteral("LD M7"));
        QVERIFY(area().isDirty());
        // A coil of two operands: Return walks from the first to the second.
        int coil = 1;
        while (!area().cellAt(0, coil)->element() ||
               area().cellAt(0, coil)->element()->typeCode() != 20)
            ++coil;
        click(0, coil, 18 + 5);
        QVERIFY(box->isVisible());
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(box->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("K10"));
        box->lineEdit()->clear();
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(area().cellAt(0, coil)->element()->operands(), (QStringList{"T0", "????"}));
        // A step device on the coil of a step is refused and changes nothing.
        click(0, coil, 18 + 5);
        box->lineEdit()->setText(QStringLiteral("S20"));
        {
            tvtest::ScriptedInteraction ui;
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(ui.shown().value(0).title, QStringLiteral("Input Instruction Error"));
        }
        QCOMPARE(area().cellAt(0, coil)->element()->operands().first(), QStringLiteral("T0"));
        // So is a symbol of one; an output's symbol named with S is taken.
        tvtest::FakeGlobalState state;
        state.symbols["nextStep"] = "S20";
        state.symbols["Siren"] = "Y7";
        click(0, coil, 18 + 5);
        box->lineEdit()->setText(QStringLiteral("nextStep"));
        {
            tvtest::ScriptedInteraction ui;
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(ui.shown().value(0).title, QStringLiteral("Input Instruction Error"));
        }
        QCOMPARE(area().cellAt(0, coil)->element()->operands().first(), QStringLiteral("T0"));
        click(0, coil, 18 + 5);
        box->lineEdit()->setText(QStringLiteral("Siren"));
        {
            tvtest::ScriptedInteraction ui;
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(ui.shown().size(), 0);
        }
        QCOMPARE(area().cellAt(0, coil)->element()->operands(), QStringList{"Y7"});
        // Line 0 of a covered cell opens nothing: the cursor goes to the box.
    }

    // Dragging selects a block in row order; copy writes the clipboard's stream and
    // paste places it at the cursor; other formats paste nothing.
    void selectionAndClipboard()
    {
        show(1, {"LD X0", "AND X1", "OUT Y0"});
        QTest::mousePress(area().viewport(), Qt::LeftButton, {}, cellPoint(0, 0));
        QTest::mouseMove(area().viewport(), cellPoint(1, 2));
        // QTest::mouseMove sends no buttons; the drag is a move with the button held.
        QMouseEvent drag(QEvent::MouseMove, cellPoint(1, 2), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area().viewport(), &drag);
        QTest::mouseRelease(area().viewport(), Qt::LeftButton, {}, cellPoint(1, 2));
        const QList<CodeAreaPoint> expected{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
        QCOMPARE(area().model().selection(), expected);
        area().copy();
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime && mime->hasFormat("application/tolvex_ld_rz50"));
        SFCCodeCellSnapshots records;
        area().model().selectionSnapshots(records);
        QCOMPARE(mime->data("application/tolvex_ld_rz50"), codeAreaClipboard::encode(records));

        // a right click inside the block keeps it
        click(1, 1, 36, Qt::RightButton);
        QCOMPARE(area().model().selection().size(), 6);
        click(4, 3);
        QVERIFY(area().model().selection().isEmpty());
        area().paste();
        QCOMPARE(area().undoStack()->count(), 1);
        QCOMPARE(mnemonicAt(area(), 4, 3), QStringLiteral("LD X0"));
        QCOMPARE(mnemonicAt(area(), 4, 4), QStringLiteral("AND X1"));
        area().undo();
        QCOMPARE(mnemonicAt(area(), 4, 3), QString());

        // Foreign and damaged payloads paste nothing.
        auto *text = new QMimeData;
        text->setText(QStringLiteral("LD X0"));
        QApplication::clipboard()->setMimeData(text);
        area().paste();
        auto *damaged = new QMimeData;
        damaged->setData("application/tolvex_ld_rz50", codeAreaClipboard::encode(records).left(40));
        QApplication::clipboard()->setMimeData(damaged);
        area().paste();
        QCOMPARE(area().undoStack()->count(), 1);
        QCOMPARE(mnemonicAt(area(), 4, 3), QString());
    }

    // A box's pins: stubs drawn on its lower rows, the cells beside them open the pin's
    // operand, Return walks from the inputs to the outputs and closes after the last;
    // line 0 of the box edits its note.
    void boxPinsAndNote()
    {
        show(1, {"LD X0", "MOV K1 D0"});
        int c = 1;
        while (c < 32 && !(area().cellAt(0, c)->element() &&
                           area().cellAt(0, c)->element()->typeCode() == 308))
            ++c;
        QVERIFY(c < 31);
        QVERIFY(area().cellAt(1, c)->isCovered());
        const int w = area().cellWidth();
        const QImage shot = area().viewport()->grab().toImage();
        QCOMPARE(shot.pixelColor(c * w + 2, 72 + 8), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(c * w + w - 1, 72 + 8), QColor(Qt::black));
        QComboBox *box = area().operandEditor();
        click(1, c - 1, 5);
        QVERIFY(box->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("K1"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(box->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("D0"));
        QCOMPARE(box->pos().x(), (c + 1) * w + 1);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(area().currentRow(), 1);
        QCOMPARE(area().currentColumn(), c + 1);
        // the output pin's cell opens the output operand
        click(1, c + 1, 5);
        QCOMPARE(box->currentText(), QStringLiteral("D0"));
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->currentText(), QStringLiteral("K1"));
        area().setFocus();
        // the note
        click(0, c, 5);
        QLineEdit *note = area().noteEditor();
        QVERIFY(note->isVisible());
        note->setText(QStringLiteral("feed"));
        QTest::keyClick(note, Qt::Key_Return);
        QVERIFY(!note->isVisible());
        QCOMPARE(area().cellAt(0, c)->element()->comment(), QStringLiteral("feed"));
    }

    // A box note longer than the note line takes (read with the code) is shown whole, and
    // leaving the line unchanged keeps every character: no edit, no grey frame.
    void longBoxNoteKept()
    {
        show(1, {"LD X0", "MOV K1 D0"});
        int c = 1;
        while (c < 32 && !(area().cellAt(0, c)->element() &&
                           area().cellAt(0, c)->element()->typeCode() == 308))
            ++c;
        QVERIFY(c < 31);
        instructionBaseClass *box = area().cellAt(0, c)->element();
        const QString note = QStringLiteral("feed pump of the second line");
        QVERIFY(note.size() > 20);
        box->setComment(note);
        const int steps = area().undoStack()->count();
        click(0, c, 5);
        QLineEdit *line = area().noteEditor();
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), note);
        QTest::keyClick(line, Qt::Key_Return);
        QVERIFY(!line->isVisible());
        QCOMPARE(box->comment(), note);
        QCOMPARE(area().undoStack()->count(), steps);
    }

    // While monitoring a click on an element loads the register-write dialog without
    // showing it and opens no editor; a double click while simulating shows it.
    void monitoringClicks()
    {
        show(1, {"LD X3", "OUT Y3"});
        writeRegDlg dialog;
        WriteDialogHost host;
        host.dialog = &dialog;
        ladderEditorHost::install(&host);
        area().startMonitor();
        click(0, 0, 18 + 5);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.registers().value(0), QStringLiteral("X3"));
        QVERIFY(!area().operandEditor()->isVisible());
        SimulatingState simulating;
        GlobalStateProvider *before = setGlobalStateProvider(&simulating);
        QTest::mouseDClick(area().viewport(), Qt::LeftButton, {}, cellPoint(0, 0));
        const bool shown = dialog.isVisible();
        setGlobalStateProvider(before);
        area().stopMonitor();
        ladderEditorHost::install(nullptr);
        QVERIFY(shown);
    }

    // A motion instruction's operand lists the motion symbols of its pin, the one whose
    // value is the operand current; other instructions ask for none.
    void motionSymbolsInOperandEditor()
    {
        show(1, {"LD X0", "OUT Y0"});
        area().setCurrentCell(9, 2);
        QVERIFY(area().insertInstruction(2027, true));
        const instructionBaseClass *axis = area().cellAt(9, 2)->element();
        QVERIFY(axis);
        QCOMPARE(axis->operands().value(0), QStringLiteral("K1"));
        MotionSymbolHost host;
        ladderEditorHost::install(&host);
        QComboBox *box = area().operandEditor();
        // the first input pin, in the empty cell left of the box
        click(10, 1, 5);
        const bool shown = box->isVisible();
        const QStringList items{box->itemText(0), box->itemText(1)};
        const QString current = box->currentText();
        const bool popup = box->view()->isVisible();
        const QStringList askedByPin = host.asked;
        box->hidePopup();
        // a contact's operand asks for no motion symbols
        click(0, 0, 18 + 5);
        const int contactItems = box->count();
        const QString contactText = box->currentText();
        ladderEditorHost::install(nullptr);
        QVERIFY(shown);
        QCOMPARE(askedByPin, QStringList{axis->definition()->operandHelp(0)});
        QCOMPARE(host.asked, askedByPin);
        QCOMPARE(items, (QStringList{"Axis_A", "Axis_B"}));
        QCOMPARE(current, QStringLiteral("Axis_B"));
        QVERIFY(popup);
        QCOMPARE(contactItems, 0);
        QCOMPARE(contactText, QStringLiteral("X0"));
    }

    // A tooltip names the instruction under the pointer, also over a box's covered cell.
    void tooltips()
    {
        show(1, {"LD X0", "OUT Y0"});
        area().setCurrentCell(9, 2);
        QVERIFY(area().insertInstruction(2027, true));
        auto tip = [this](int row, int column) {
            const QPoint at = cellPoint(row, column);
            QHelpEvent help(QEvent::ToolTip, at, area().viewport()->mapToGlobal(at));
            QApplication::sendEvent(&area(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        const instructionDefinition *ld = insModule::instance()->definitionByName("LD");
        const instructionDefinition *axis =
            insModule::instance()->definitionByName("MC_AxisConfig");
        QCOMPARE(tip(0, 0), ld->displayName());
        QCOMPARE(tip(10, 2), axis->displayName());
        // an empty cell hides the shown tip
        tip(5, 5);
        TV_TRY_VERIFY(!QToolTip::isVisible());
    }

    // The cursor keys keep to the grid and step onto a covering box.
    void cursorKeys()
    {
        show(1, {"LD X0", "OUT Y0"});
        area().setCurrentCell(9, 2);
        QVERIFY(area().insertInstruction(2027, true));
        area().setCurrentCell(10, 2);
        QTest::keyClick(&area(), Qt::Key_Up);
        QCOMPARE(area().currentRow(), 9);
        QTest::keyClick(&area(), Qt::Key_Down);
        QTest::keyClick(&area(), Qt::Key_Down);
        QCOMPARE(area().currentRow(), 10);
        area().setCurrentCell(10, 3);
        QTest::keyClick(&area(), Qt::Key_Left);
        QCOMPARE(area().currentRow(), 9);
        QCOMPARE(area().currentColumn(), 2);
        // a click on the covered cell lands on the box; below the grid, on the row count
        click(10, 2);
        QCOMPARE(area().currentRow(), 9);
        click(11, 5, 10);
        QCOMPARE(area().currentRow(), 11);
        // the last pixel column stays in the grid
        QTest::mouseClick(area().viewport(), Qt::LeftButton, {},
                          QPoint(32 * area().cellWidth(), 36));
        QCOMPARE(area().currentColumn(), 31);
        // Ctrl+Up takes away the line going down from the cell, then moves up.
        area().setCurrentCell(3, 4);
        QVERIFY(area().insertLeftVerticalLineCommand());
        QCOMPARE(area().currentRow(), 4);
        area().setCurrentCell(3, 4);
        QTest::keyClick(&area(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(area().cellAt(3, 4)->links(), 0);
        QCOMPARE(area().cellAt(4, 4)->links(), 0);
        QCOMPARE(area().currentRow(), 2);
        area().undo();
        QCOMPARE(area().cellAt(3, 4)->links(), 2);
        QCOMPARE(area().cellAt(4, 4)->links(), 1);
    }

    // Operand colours while editing, and power flow while monitoring from the device
    // values the monitor reads.
    void painting()
    {
        QCOMPARE(CodeAreaPainter::operandColour("????", true), QColor(Qt::red));
        QCOMPARE(CodeAreaPainter::operandColour("D100", true), QColor(Qt::black));
        QCOMPARE(CodeAreaPainter::operandColour("K10", true), QColor(Qt::black));
        QCOMPARE(CodeAreaPainter::operandColour("100", true), CodeAreaPainter::kValue);
        QCOMPARE(CodeAreaPainter::operandColour("16#FF", true), CodeAreaPainter::kValue);
        QCOMPARE(CodeAreaPainter::operandColour("\"ab\"", true), CodeAreaPainter::kValue);
        QCOMPARE(CodeAreaPainter::operandColour("D100", false), QColor(Qt::red));
        QVERIFY(CodeAreaPainter::isConstantOperand("K10"));
        QVERIFY(!CodeAreaPainter::isConstantOperand("D10"));

        show(1, {"LD X0", "AND X1", "OUT Y0", "LD X2", "OUT Y1"});
        const int w = area().cellWidth();
        QImage editing = area().viewport()->grab().toImage();
        // the contact's bar is black in editing mode
        const int X = (w - 32) / 2;
        QCOMPARE(editing.pixelColor(X, 46), QColor(Qt::black));

        QHash<int, int> inputs{{0, 1}, {1, 0}, {2, 1}};
        instructionBaseClass::setSimulatorDeviceReader(
            [&inputs](const QString &letters, int number, int count, void *buffer) {
                if (letters != QLatin1String("X"))
                    return false;
                auto *b = static_cast<unsigned char *>(buffer);
                for (int i = 0; i < count; ++i)
                    b[i] = static_cast<unsigned char>(inputs.value(number + i));
                return true;
            });
        area().resetMonitor();
        area().startMonitor();
        // X0 on, X1 off: the first contact closed (filled blue), the second open, its
        // coil grey; X2 on powers the second rung's coil.
        auto pixel = [this](int x, int y) {
            return area().viewport()->grab().toImage().pixelColor(x, y);
        };
        auto coilColumn = [this](int row) {
            for (int c = 1; c < 32; ++c)
                if (area().cellAt(row, c)->element() &&
                    area().cellAt(row, c)->element()->typeCode() == 20)
                    return c;
            return -1;
        };
        const int first = coilColumn(0), second = coilColumn(1);
        QVERIFY(first > 0 && second > 0);
        const int P = (w - 60) / 2;
        TV_TRY_COMPARE(pixel(X + 5, 37), CodeAreaPainter::kPower);
        QCOMPARE(pixel(w + X + 5, 37), QColor(Qt::white));
        QCOMPARE(pixel(w + X + 31, 40), CodeAreaPainter::kOff);
        QCOMPARE(pixel(first * w + P + 1, 46), CodeAreaPainter::kOff);
        QCOMPARE(pixel(first * w + P + 12, 37), QColor(Qt::white));
        TV_TRY_COMPARE(pixel(second * w + P + 12, 72 + 37), CodeAreaPainter::kPower);
        inputs[1] = 1;
        TV_TRY_COMPARE(pixel(first * w + P + 12, 37), CodeAreaPainter::kPower);
        QCOMPARE(pixel(w + X + 5, 37), CodeAreaPainter::kPower);
        area().viewport()->grab().save(QStringLiteral("sfc-codearea-monitor.png"));
        area().stopMonitor();
        QCOMPARE(area().viewport()->grab().toImage().pixelColor(X, 46), QColor(Qt::black));
    }
};

TV_TEST_CLASS(TestSfcCodeAreaWidget)
#include "tst_sfccodeareawidget.moc"
