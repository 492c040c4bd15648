// The in-place editors of the function-block window, reached with the mouse and the
// keyboard: a press or Return on an element's operand opens the operand editor, its keys
// walk a box's inputs and outputs, a letter beside a box's output opens it, the
// completion lists of PDO and motion instructions, the annotation editor, each stored
// change one undo step that survives a save; the tooltips over elements and operands;
// and while the program is simulated presses and double clicks edit nothing and reach the
// register-write dialog instead.
#include "../shell/shellfixture.h"
#include "fbfixtures.h"

#include "actiondebug.h"
#include "actionedit.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "codearea.h"
#include "ethercatpdolist.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "globalstate.h"
#include "insdialogs.h"
#include "inputwidgets.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderhost.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "modelfixture.h"
#include "optionsetdlg.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "symboltableitemdelegate.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "writeregdlg.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>

namespace {

const instructionBaseClass *elementAt(fbCodeArea *area, int row, int column)
{
    const codeAreaCell *cell = area->cellAt(row, column);
    return cell ? cell->element() : nullptr;
}

QString operandAt(fbCodeArea *area, int row, int column, int operand)
{
    const instructionBaseClass *e = elementAt(area, row, column);
    return e ? e->operands().value(operand) : QStringLiteral("-");
}

// A ladder host that offers motion symbols and forwards the rest to the program's own.
class MotionHost : public ladderEditorHost
{
public:
    explicit MotionHost(ladderEditorHost *inner)
        : m_inner(inner)
    {}
    void motionSymbols(const QString &parameter, QStringList &names,
                       QStringList &values) const override
    {
        asked << parameter;
        names = QStringList{"Positive", "Negative", "Current"};
        values = QStringList{"0", "1", "2"};
    }
    writeRegDlg *writeRegisterDialog() const override { return m_inner->writeRegisterDialog(); }
    mutable QStringList asked;

private:
    ladderEditorHost *m_inner;
};

} // namespace

class TestFbInPlace : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;
    QHash<QString, qint32> m_types;
    qint32 m_pdo = -1;
    qint32 m_motion = -1;

    MainWindow &window() { return m_shell->window(); }

    // Network 1: LD X0 and a MOV K1 D0 box whose pins lie in row 1. Network 2: LD X1, a
    // line and OUT T0 K10.
    QByteArray mainFile(const QString &box = QStringLiteral("MOV"),
                        const QStringList &boxOperands = {"K1", "D0"}) const
    {
        using fbtest::Cell;
        fbtest::File f;
        fbtest::Net a;
        a.texts = QStringLiteral("(#title#)Start");
        a.height = 2 * 72 + 37;
        QList<Cell> row0, row1;
        row0 << Cell{0, false, m_types.value("LD"), {"X0"}, QString()}
             << Cell{0, false, m_types.value(box), boxOperands, QString()};
        row1 << Cell() << Cell{0, true, -1, {}, QString()};
        a.rows = {row0, row1};
        fbtest::Net b;
        b.number = 2;
        QList<Cell> r;
        r << Cell{0, false, m_types.value("LD"), {"X1"}, QString()}
          << Cell{0, false, 0, {}, QString()}
          << Cell{0, false, m_types.value("OUT"), {"T0", "K10"}, QString()};
        b.rows = {r};
        f.networks << a << b;
        return fbtest::scrambled(fbtest::plainStream(f));
    }
    bool openProject(const QByteArray &main = QByteArray())
    {
        if (!shelltest::makeProject(m_path, QString(), QStringLiteral("0"), {"MAIN"},
                                    QStringLiteral("RZ50/60TD")))
            return false;
        return fbtest::addMember(m_path, QStringLiteral("MAIN.pgm"),
                                 main.isEmpty() ? mainFile() : main) &&
               m_shell->openThroughFileMenu(m_path);
    }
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
    // A point on operand line `line` (0 to 3) of a cell.
    static QPoint at(fbCodeArea *area, int row, int column, int line)
    {
        return QPoint(column * area->cellWidth() + area->cellWidth() / 2, row * 72 + line * 18 + 9);
    }
    static void press(fbCodeArea *area, int row, int column, int line)
    {
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, at(area, row, column, line));
    }
    static void type(fbCodeArea *area, const QString &text)
    {
        QLineEdit *edit = area->operandEditor()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(area->operandEditor(), text);
    }
    static QString toolTipAt(fbCodeArea *area, int row, int column, int line)
    {
        QToolTip::hideText();
        const QPoint p = at(area, row, column, line);
        QHelpEvent help(QEvent::ToolTip, p, area->viewport()->mapToGlobal(p));
        QApplication::sendEvent(area->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    fbContentFrame *openFrame()
    {
        if (!openProject())
            return nullptr;
        fbProgramWnd *w = openMain();
        return w ? w->contentFrame() : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        for (const char *m : {"LD", "OUT", "MOV", "DEMOV"})
            m_types.insert(
                QString::fromLatin1(m),
                insModule::instance()->definitionByName(QString::fromLatin1(m))->typeCode());
        insModule &ins = *insModule::instance();
        if (ins.definitionByType(2100))
            m_pdo = 2100;
        // A motion instruction whose first operand names a parameter.
        for (int t = 2000; t < 2100 && m_motion < 0; ++t) {
            const instructionDefinition *d = ins.definitionByType(t);
            if (d && d->operandCount() > 0 && !d->operandHelp(0).isEmpty())
                m_motion = t;
        }
        tvtest::unloadModel();
        registerFbProgramWindow();
    }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {}); }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/InPlace.tvp");
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup()
    {
        QToolTip::hideText();
        m_shell.reset();
    }

    // A press on a contact's operand line opens the editor over it with the operand; the
    // text typed there is one undo step; an emptied operand is stored as "????" and shown
    // invalid; an unchanged one pushes nothing. The result survives a save.
    void operandEditorOnAContact()
    {
        fbContentFrame *f = openFrame();
        QVERIFY(f);
        fbCodeArea *area = f->item(0)->codeArea();
        tvtest::ScriptedInteraction ui;
        ActionEdit &edit = *window().actionEdit();

        // A press on the rung opens nothing; on the operand line above it the editor.
        press(area, 0, 0, 2);
        QVERIFY(!area->operandEditor()->isVisible());
        press(area, 0, 0, 1);
        TV_TRY_VERIFY(area->operandEditor()->isVisible());
        QCOMPARE(area->operandEditor()->pos(), QPoint(0, 18));
        QCOMPARE(area->operandEditor()->currentText(), QStringLiteral("X0"));
        QCOMPARE(area->operandEditor()->lineEdit()->selectedText(), QStringLiteral("X0"));
        type(area, QStringLiteral("x5"));
        QTest::keyClick(area->operandEditor(), Qt::Key_Return);
        QVERIFY(!area->operandEditor()->isVisible());
        QCOMPARE(operandAt(area, 0, 0, 0), QStringLiteral("X5"));
        QVERIFY(elementAt(area, 0, 0)->isOperandValid(0));
        QCOMPARE(f->undoStack()->count(), 1);
        QCOMPARE(area->cursorRow(), 0);
        QCOMPARE(area->cursorColumn(), 0);

        TV_TRIGGER(edit.undoAction);
        QCOMPARE(operandAt(area, 0, 0, 0), QStringLiteral("X0"));
        TV_TRIGGER(edit.redoAction);
        QCOMPARE(operandAt(area, 0, 0, 0), QStringLiteral("X5"));

        // Unchanged: nothing pushed.
        press(area, 0, 0, 1);
        TV_TRY_VERIFY(area->operandEditor()->isVisible());
        QTest::keyClick(area->operandEditor(), Qt::Key_Return);
        QCOMPARE(f->undoStack()->count(), 1);

        // Blank: "????", invalid.
        press(area, 0, 0, 1);
        TV_TRY_VERIFY(area->operandEditor()->isVisible());
        type(area, QStringLiteral("  "));
        QTest::keyClick(area->operandEditor(), Qt::Key_Return);
        QCOMPARE(operandAt(area, 0, 0, 0), QStringLiteral("????"));
        QVERIFY(!elementAt(area, 0, 0)->isOperandValid(0));
        QCOMPARE(f->undoStack()->count(), 2);
        TV_TRIGGER(edit.undoAction);
        QCOMPARE(operandAt(area, 0, 0, 0), QStringLiteral("X5"));
        QVERIFY(elementAt(area, 0, 0)->isOperandValid(0));

        // A press elsewhere stores what was typed (the editor loses the focus).
        press(area, 0, 0, 1);
        TV_TRY_VERIFY(area->operandEditor()->isVisible());
        type(area, QStringLiteral("M7"));
        press(area, 1, 5, 2);
        TV_TRY_VERIFY(!area->operandEditor()->isVisible());
        QCOMPARE(operandAt(area, 0, 0, 0), QStringLiteral("M7"));
        QCOMPARE(ui.messageTexts(), QStringList());

        TV_TRIGGER(window().actionFile()->saveAction());
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        fbProgramWnd *w = openMain();
        QVERIFY(w);
        QCOMPARE(operandAt(w->contentFrame()->item(0)->codeArea(), 0, 0, 0), QStringLiteral("M7"));
    }

    // The editor's keys walk the operands of the element it edits: from where it opens,
    // the key gives the operand it moves to (-1: it closed) and the editor's place.
    void operandEditorKeys_data()
    {
        QTest::addColumn<int>("network");
        QTest::addColumn<QPoint>("cell"); // (column, row) pressed
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("operand");
        QTest::addColumn<QPoint>("cellAfter"); // the editor's cell, or the cursor's after
        const int ret = Qt::Key_Return, down = Qt::Key_Down, up = Qt::Key_Up;
        QTest::newRow("box input, Return: to the output, back up to its first line")
            << 0 << QPoint(0, 1) << 0 << ret << 1 << QPoint(2, 1);
        QTest::newRow("box input, Down: the same")
            << 0 << QPoint(0, 1) << 0 << down << 1 << QPoint(2, 1);
        QTest::newRow("box input, Up: stays at the first input")
            << 0 << QPoint(0, 1) << 0 << up << 0 << QPoint(0, 1);
        QTest::newRow("box output, Up: back to the last input")
            << 0 << QPoint(2, 1) << 0 << up << 0 << QPoint(0, 1);
        QTest::newRow("box output, Down: stays at the last operand")
            << 0 << QPoint(2, 1) << 0 << down << 1 << QPoint(2, 1);
        QTest::newRow("box output, Return: closes on the pin's cell")
            << 0 << QPoint(2, 1) << 0 << ret << -1 << QPoint(2, 1);
        QTest::newRow("coil's first operand, Return: to the second")
            << 1 << QPoint(2, 0) << 1 << ret << 1 << QPoint(2, 0);
        QTest::newRow("coil's second operand, Up: to the first")
            << 1 << QPoint(2, 0) << 3 << up << 0 << QPoint(2, 0);
        QTest::newRow("coil's second operand, Return: closes")
            << 1 << QPoint(2, 0) << 3 << ret << -1 << QPoint(2, 0);
        QTest::newRow("contact's only operand, Down: stays")
            << 1 << QPoint(0, 0) << 1 << down << 0 << QPoint(0, 0);
    }
    void operandEditorKeys()
    {
        QFETCH(int, network);
        QFETCH(QPoint, cell);
        QFETCH(int, line);
        QFETCH(int, key);
        QFETCH(int, operand);
        QFETCH(QPoint, cellAfter);
        fbContentFrame *f = openFrame();
        QVERIFY(f);
        fbCodeArea *area = f->item(network)->codeArea();
        tvtest::ScriptedInteraction ui;
        press(area, cell.y(), cell.x(), line);
        TV_TRY_VERIFY(area->operandEditor()->isVisible());
        QTest::keyClick(area->operandEditor(), Qt::Key(key));
        if (operand < 0) {
            QVERIFY(!area->operandEditor()->isVisible());
            QCOMPARE(QPoint(area->cursorColumn(), area->cursorRow()), cellAfter);
        } else {
            QVERIFY(area->operandEditor()->isVisible());
            QCOMPARE(area->editedOperand(), operand);
            const QPoint p = area->operandEditor()->pos();
            QCOMPARE(QPoint(p.x() / area->cellWidth(), p.y() / 72), cellAfter);
            QCOMPARE(area->operandEditor()->currentText(),
                     area->editedElement()->operands().value(operand));
        }
        QCOMPARE(f->undoStack()->count(), 0);
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // Typing through a box: Return on the box opens its first input, each Return stores
    // one operand and moves on; two changes are two undo steps. A letter beside the box's
    // output opens its operand; beside its input it opens nothing.
    void typingThroughABox()
    {
        fbContentFrame *f = openFrame();
        QVERIFY(f);
        fbCodeArea *area = f->item(0)->codeArea();
        tvtest::ScriptedInteraction ui;
        press(area, 0, 1, 2);
        TV_TRY_COMPARE(area->cursorColumn(), 1);
        QTest::keyClick(area, Qt::Key_Return);
        TV_TRY_VERIFY(area->operandEditor()->isVisible());
        QCOMPARE(area->editedOperand(), 0);
        QCOMPARE(area->operandEditor()->pos(), QPoint(0, 72));
        type(area, QStringLiteral("K7"));
        QTest::keyClick(area->operandEditor(), Qt::Key_Return);
        QCOMPARE(area->editedOperand(), 1);
        type(area, QStringLiteral("D9"));
        QTest::keyClick(area->operandEditor(), Qt::Key_Return);
        QVERIFY(!area->operandEditor()->isVisible());
        QCOMPARE(elementAt(area, 0, 1)->operands(), QStringList({"K7", "D9"}));
        QCOMPARE(f->undoStack()->count(), 2);
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(elementAt(area, 0, 1)->operands(), QStringList({"K7", "D0"}));
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(elementAt(area, 0, 1)->operands(), QStringList({"K1", "D0"}));

        // A letter beside the input: nothing; beside the output: the output's operand.
        press(area, 1, 0, 2);
        TV_TRY_COMPARE(area->cursorRow(), 1);
        QTest::keyClick(area, Qt::Key_D);
        QVERIFY(!area->operandEditor()->isVisible());
        press(area, 1, 2, 2);
        TV_TRY_COMPARE(area->cursorColumn(), 2);
        QTest::keyClick(area, Qt::Key_D);
        TV_TRY_VERIFY(area->operandEditor()->isVisible());
        QCOMPARE(area->editedOperand(), 1);
        QCOMPARE(ui.messageTexts(), QStringList());
        int dialogs = 0;
        for (const auto &s : ui.shown())
            dialogs += s.call == QLatin1String("dialog");
        QCOMPARE(dialogs, 0);
    }

    // A float constant of seven digits, as the instruction list and a program read from
    // the controller give it, keeps every digit: read from the file, typed through the
    // box, saved and opened again.
    void floatConstantKeepsSevenDigits()
    {
        QVERIFY(openProject(mainFile(QStringLiteral("DEMOV"), {"E1.234568", "D0"})));
        fbProgramWnd *w = openMain();
        QVERIFY(w);
        fbCodeArea *area = w->contentFrame()->item(0)->codeArea();
        QCOMPARE(elementAt(area, 0, 1)->operands(), QStringList({"E1.234568", "D0"}));
        press(area, 0, 1, 2);
        TV_TRY_COMPARE(area->cursorColumn(), 1);
        QTest::keyClick(area, Qt::Key_Return);
        TV_TRY_VERIFY(area->operandEditor()->isVisible());
        QCOMPARE(area->editedOperand(), 0);
        type(area, QStringLiteral("E2.718282"));
        QTest::keyClick(area->operandEditor(), Qt::Key_Return);
        QCOMPARE(elementAt(area, 0, 1)->operands(), QStringList({"E2.718282", "D0"}));
        QVERIFY(elementAt(area, 0, 1)->isOperandValid(0));

        TV_TRIGGER(window().actionFile()->saveAction());
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        w = openMain();
        QVERIFY(w);
        QCOMPARE(elementAt(w->contentFrame()->item(0)->codeArea(), 0, 1)->operands(),
                 QStringList({"E2.718282", "D0"}));
    }

    // A global symbol typed as a coil counts as the device it names: over OUT T0 K10 the
    // timer's symbol keeps the preset, an output's symbol whose name begins with C drops
    // it and takes none.
    void symbolTypedAsCoil()
    {
        registerSymbolWindow();
        const auto unregister = qScopeGuard([] { MiddleWin::setWndFactory(WND_SYMBOL, {}); });
        QVERIFY(openProject());
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = fbtest::findTreeItem(t.model(), QStringLiteral("GlobalSymbol"));
        QVERIFY(at.isValid());
        t.expandAll();
        t.scrollTo(at);
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        symbolWnd *table = nullptr;
        TV_TRY_VERIFY((table = qobject_cast<symbolWnd *>(window().middleWin()->findWnd(
                           WND_SYMBOL, QStringLiteral("GlobalSymbol")))) &&
                      table->tableView());
        TV_TRY_COMPARE(window().middleWin()->currentSubWindow(),
                       static_cast<QMdiSubWindow *>(table));
        symbolTableView *view = table->tableView();
        symbolTableViewModel *model = view->tableModel();
        const auto typeCell = [view](int row, int column, const QString &text) {
            view->setFocus();
            view->setCurrentIndex(view->tableModel()->index(row, column));
            QTest::keyClicks(view, text.left(1));
            QTest::keyClicks(view->delegate()->editorOf(column), text.mid(1));
            QTest::keyClick(view->delegate()->editorOf(column), Qt::Key_Return);
        };
        const QList<QPair<QString, QString>> symbols{{"motorDelay", "t0"}, {"Conveyor", "y3"}};
        for (const auto &sym : symbols) {
            const int row = model->rowCount();
            view->setFocus();
            table->toEndPosAll();
            QTest::keyClick(view, Qt::Key_Down);
            QCOMPARE(model->rowCount(), row + 1);
            typeCell(row, 0, sym.first);
            typeCell(row, 1, sym.second);
            QCOMPARE(model->cellText(row, 0), sym.first);
        }
        QCOMPARE(window().symbolToAddress(QStringLiteral("motorDelay")), QStringLiteral("T0"));

        fbProgramWnd *w = openMain();
        QVERIFY(w);
        fbCodeArea *area = w->contentFrame()->item(1)->codeArea();
        QCOMPARE(elementAt(area, 0, 2)->operands(), QStringList({"T0", "K10"}));
        // Typed over the coil, stored with Return and a press elsewhere (Return on a coil
        // with a preset walks on to the preset).
        const auto typeCoil = [area](const QString &text) {
            press(area, 0, 2, 1);
            if (!QTest::qWaitFor([area] { return area->operandEditor()->isVisible(); },
                                 tvtest::scaledMs(5000)) ||
                area->editedOperand() != 0)
                return false;
            type(area, text);
            QTest::keyClick(area->operandEditor(), Qt::Key_Return);
            press(area, 1, 5, 2);
            return QTest::qWaitFor([area] { return !area->operandEditor()->isVisible(); },
                                   tvtest::scaledMs(5000));
        };
        QUndoStack *stack = w->contentFrame()->undoStack();
        QVERIFY(typeCoil(QStringLiteral("motorDelay")));
        QCOMPARE(elementAt(area, 0, 2)->operands(), QStringList({"T0", "K10"}));
        QVERIFY(elementAt(area, 0, 2)->isAllOperandsValid());
        const int mark = stack->index();
        QVERIFY(typeCoil(QStringLiteral("Conveyor")));
        QCOMPARE(elementAt(area, 0, 2)->operands(), QStringList{"Y3"});
        QVERIFY(elementAt(area, 0, 2)->isAllOperandsValid());
        // Undo brings the timer and its preset back.
        QVERIFY(stack->index() > mark);
        while (stack->index() > mark)
            TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(elementAt(area, 0, 2)->operands(), QStringList({"T0", "K10"}));
        QVERIFY(elementAt(area, 0, 2)->isAllOperandsValid());
    }

    // Setting > Option: a new cell width reaches the open function block's networks, the
    // code frame and the cells a press finds.
    void optionCellWidthReachesTheBlock()
    {
        fbContentFrame *f = openFrame();
        QVERIFY(f);
        fbCodeArea *area = f->item(0)->codeArea();
        const int wanted = area->cellWidth() == 150 ? 160 : 150;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([wanted](QDialog *d) {
            auto *dlg = qobject_cast<optionSetDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->cellWidthBox()->setValue(wanted);
            QTest::mouseClick(dlg->confirm(), Qt::LeftButton);
            return dlg->result();
        });
        TV_TRIGGER(window().actionSetting()->optionAction());
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(area->cellWidth(), wanted);
        QCOMPARE(area->width(), wanted * 32 + 1);
        QCOMPARE(f->item(1)->codeArea()->cellWidth(), wanted);
        // A press on the second cell of the new width finds the box there.
        press(area, 0, 1, 2);
        TV_TRY_COMPARE(area->cursorColumn(), 1);
    }

    // The annotation line of a box opens the note editor: at most 20 characters, stored
    // on Return as one undo step, drawn while the cursor frame is not.
    void annotationEditor()
    {
        fbContentFrame *f = openFrame();
        QVERIFY(f);
        fbCodeArea *area = f->item(0)->codeArea();
        tvtest::ScriptedInteraction ui;
        press(area, 0, 1, 0);
        TV_TRY_VERIFY(area->noteEditor()->isVisible());
        QCOMPARE(area->noteEditor()->pos(), QPoint(area->cellWidth(), 0));
        QCOMPARE(area->noteEditor()->maxLength(), 20);
        QTest::keyClicks(area->noteEditor(), QStringLiteral("fills the tank to the brim"));
        QTest::keyClick(area->noteEditor(), Qt::Key_Return);
        QVERIFY(!area->noteEditor()->isVisible());
        QCOMPARE(elementAt(area, 0, 1)->comment(), QStringLiteral("fills the tank to th"));
        QCOMPARE(f->undoStack()->count(), 1);
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(elementAt(area, 0, 1)->comment(), QString());
        TV_TRIGGER(window().actionEdit()->redoAction);
        QCOMPARE(elementAt(area, 0, 1)->comment(), QStringLiteral("fills the tank to th"));
        // A contact has no annotation line to edit.
        press(area, 0, 0, 0);
        QVERIFY(!area->noteEditor()->isVisible());
        QVERIFY(!area->operandEditor()->isVisible());
        area->viewport()->grab().save(QStringLiteral("fb-inplace.png"));
    }

    // A box note longer than the note line takes (read with the program) is shown whole,
    // and Return on it unchanged keeps every character: no edit, no undo step.
    void longAnnotationKept()
    {
        fbContentFrame *f = openFrame();
        QVERIFY(f);
        fbCodeArea *area = f->item(0)->codeArea();
        instructionBaseClass *box = const_cast<instructionBaseClass *>(elementAt(area, 0, 1));
        QVERIFY(box);
        const QString note = QStringLiteral("fills the tank to the brim");
        box->setComment(note);
        tvtest::ScriptedInteraction ui;
        press(area, 0, 1, 0);
        TV_TRY_VERIFY(area->noteEditor()->isVisible());
        QCOMPARE(area->noteEditor()->text(), note);
        QTest::keyClick(area->noteEditor(), Qt::Key_Return);
        QVERIFY(!area->noteEditor()->isVisible());
        QCOMPARE(elementAt(area, 0, 1)->comment(), note);
        QCOMPARE(f->undoStack()->count(), 0);
    }

    // Tooltips: the instruction with one indented line per operand on the element, the
    // operand's address (and symbol) on a valid operand, the operand's type line on an
    // invalid one, nothing on the line below the last row.
    void toolTips()
    {
        fbContentFrame *f = openFrame();
        QVERIFY(f);
        fbCodeArea *area = f->item(0)->codeArea();
        const instructionBaseClass *mov = elementAt(area, 0, 1);
        const instructionBaseClass *ld = elementAt(area, 0, 0);
        QStringList movLines;
        mov->definition()->operandTooltips(movLines);
        QVERIFY(!movLines.isEmpty());
        QString expected = "<html><p><b>" + mov->definition()->displayName() + "</b>";
        for (const QString &l : movLines)
            expected += "<br />&nbsp;&nbsp;&nbsp;" + l;
        expected += "</p></html>";
        TV_TRY_COMPARE(toolTipAt(area, 0, 1, 2), expected);
        TV_TRY_COMPARE(toolTipAt(area, 0, 0, 1),
                       QStringLiteral("<html><p><b>Symbol</b><br />&nbsp;&nbsp;&nbsp;Address:X0"
                                      "</p></html>"));
        // The box's output pin: its operand.
        TV_TRY_COMPARE(toolTipAt(area, 1, 2, 0),
                       QStringLiteral("<html><p><b>Symbol</b><br />&nbsp;&nbsp;&nbsp;Address:D0"
                                      "</p></html>"));
        // An invalid operand: its type line under the instruction's name.
        tvtest::ScriptedInteraction ui;
        press(area, 0, 0, 1);
        TV_TRY_VERIFY(area->operandEditor()->isVisible());
        type(area, QStringLiteral("Q"));
        QTest::keyClick(area->operandEditor(), Qt::Key_Return);
        QVERIFY(!ld->isOperandValid(0));
        QStringList ldLines;
        ld->definition()->operandTooltips(ldLines);
        TV_TRY_COMPARE(toolTipAt(area, 0, 0, 1), "<html><p><b>" + ld->definition()->displayName() +
                                                     "</b><br />&nbsp;&nbsp;&nbsp;" +
                                                     ldLines.value(0) + "</p></html>");
        toolTipAt(area, 2, 0, 0);
        TV_TRY_VERIFY(!QToolTip::isVisible());
    }

    // Completions: a PDO instruction's slave operand offers the project's slaves, its
    // variable operand the slave's PDO variables; a motion instruction's operand the
    // symbols of its parameter, the stored value's symbol current.
    void completionLists()
    {
        QVERIFY2(m_motion >= 0, "the catalogue has no motion instruction");
        fbContentFrame *f = openFrame();
        QVERIFY(f);
        fbCodeArea *area = f->item(1)->codeArea();
        EtherCatPdoList pdos;
        pdos.setLists({{QStringLiteral("Slave_1"), {{"#x6041", "0", 16}}, {{"#x6040", "0", 16}}},
                       {QStringLiteral("Slave_2"), {}, {}}},
                      {});
        MotionHost host(&ladderEditorHost::current());
        ladderEditorHost *program = &ladderEditorHost::current();
        ladderEditorHost::install(&host);
        struct Restore
        {
            ladderEditorHost *program;
            EtherCatPdoList &pdos;
            ~Restore()
            {
                ladderEditorHost::install(program);
                pdos.clear();
            }
        } restore{program, pdos};

        QComboBox *box = area->operandEditor();
        // The RZ50 catalogue has no PDO instructions; a model that has them is checked too.
        if (instructionDefinition *pd =
                m_pdo >= 0 ? insModule::instance()->definitionByType(m_pdo) : nullptr) {
            instructionBaseClass *e =
                insModule::instance()->createElement(pd, {"Slave_1", "TX_#x6041", "0", "D0"});
            area->cellAt(0, 5)->setElement(e);
            area->openOperandEditor(e, 0, 0, 0, false);
            QCOMPARE(box->count(), 2);
            QCOMPARE(box->itemText(0), QStringLiteral("Slave_1"));
            QVERIFY(box->view()->isVisible());
            box->hidePopup();
            area->hideEditors();
            area->openOperandEditor(e, 1, 0, 0, false);
            QCOMPARE(box->count(), 2);
            QCOMPARE(box->itemText(0), QStringLiteral("TX_#x6041"));
            box->hidePopup();
            // A variable the slave has not: the subindex and the variable turn invalid.
            box->setEditText(QStringLiteral("TX_#x9999"));
            area->regEditDown();
            QList<bool> flags;
            e->getOperandFlags(flags);
            QCOMPARE(flags.mid(0, 3), QList<bool>({true, false, false}));
            area->hideEditors();
        }

        instructionDefinition *md = insModule::instance()->definitionByType(m_motion);
        QStringList ops;
        for (int i = 0; i < md->operandCount(); ++i)
            ops << QStringLiteral("1");
        instructionBaseClass *m = insModule::instance()->createElement(md, ops);
        area->cellAt(0, 8)->setElement(m);
        area->openOperandEditor(m, 0, 0, 0, false);
        QCOMPARE(host.asked.value(0), md->operandHelp(0));
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(box->currentText(), QStringLiteral("Negative"));
        box->hidePopup();
        area->hideEditors();
    }

    // While the program is simulated nothing is edited: a press opens no editor, a
    // double click and a letter no instruction dialog, Return no editor; a double click
    // shows the register-write dialog for the element or the pin, and while it is shown
    // a press hands it the element pressed.
    void simulatedPressAndDoubleClick()
    {
        fbContentFrame *f = openFrame();
        QVERIFY(f);
        fbCodeArea *first = f->item(0)->codeArea();
        fbCodeArea *second = f->item(1)->codeArea();
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::Ok);
        window().actionDebug()->simulatingAction->setChecked(true);
        TV_TRY_VERIFY(isSimulating());
        auto *dialog = qobject_cast<writeRegDlg *>(window().middleWin()->getWriteRegDlg());
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());

        press(first, 0, 0, 1);
        QCOMPARE(first->cursorColumn(), 0);
        QVERIFY(!first->operandEditor()->isVisible());
        press(first, 0, 1, 0);
        QVERIFY(!first->noteEditor()->isVisible());
        QTest::keyClick(first, Qt::Key_Return);
        QVERIFY(!first->operandEditor()->isVisible());
        press(first, 1, 2, 0);
        QTest::keyClick(first, Qt::Key_D);
        QVERIFY(!first->operandEditor()->isVisible());
        press(first, 0, 5, 2);
        QTest::keyClick(first, Qt::Key_L);

        QTest::mouseDClick(first->viewport(), Qt::LeftButton, {}, at(first, 0, 0, 2));
        TV_TRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->registers().value(0), QStringLiteral("X0"));
        // While it is shown a press hands it the element pressed. (The check before the
        // simulation laid the networks out again: the coil is found where it now stands.)
        int coil = -1;
        for (int c = 0; c < 32 && coil < 0; ++c)
            if (operandAt(second, 0, c, 0) == QLatin1String("T0"))
                coil = c;
        QVERIFY(coil > 0);
        press(second, 0, coil, 2);
        QCOMPARE(dialog->registers().value(0), QStringLiteral("T0"));
        press(second, 0, 0, 2);
        QCOMPARE(dialog->registers().value(0), QStringLiteral("X1"));
        dialog->hide();
        // Hidden, a press leaves it hidden; a double click shows it again.
        press(first, 0, 0, 2);
        QVERIFY(!dialog->isVisible());
        QTest::mouseDClick(second->viewport(), Qt::LeftButton, {}, at(second, 0, coil, 2));
        TV_TRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->registers().value(0), QStringLiteral("T0"));
        dialog->hide();
        // Debug > Write Value aims at the element under the cursor in the cursor's own
        // network, here the second; the dialog was last handed X0 of the first.
        QTest::mouseDClick(first->viewport(), Qt::LeftButton, {}, at(first, 0, 0, 2));
        TV_TRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->registers().value(0), QStringLiteral("X0"));
        dialog->hide();
        press(second, 0, coil, 2);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(f->currentNetwork(), 1);
        QAction *writeValue = window().actionDebug()->writeValueAction;
        QVERIFY(writeValue->isEnabled());
        writeValue->trigger();
        TV_TRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->registers().value(0), QStringLiteral("T0"));
        dialog->hide();

        int dialogs = 0;
        for (const auto &s : ui.shown())
            dialogs += s.call == QLatin1String("dialog");
        QCOMPARE(dialogs, 0);
        QCOMPARE(f->undoStack()->count(), 0);
        window().actionDebug()->simulatingAction->setChecked(false);
        TV_TRY_VERIFY(!isSimulating());
    }
};

TV_TEST_CLASS(TestFbInPlace)
#include "tst_fbinplace.moc"
