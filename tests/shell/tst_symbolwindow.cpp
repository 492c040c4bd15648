// The symbol table window inside the running program: opened from the project tree,
// cells typed through the in-cell editors, and the table back after File > Save and
// reopening.
#include "shellfixture.h"

#include "actionedit.h"
#include "actionfile.h"
#include "inputwidgets.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "symboltableitemdelegate.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QApplication>
#include <QClipboard>
#include <QStandardItemModel>
#include <QTest>

namespace symwin {

void showWindow(MainWindow &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A left click on the project tree's item of that text.
void clickTreeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> items =
        reinterpret_cast<QStandardItemModel *>(view->getModel())
            ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!items.isEmpty());
    const QModelIndex at = items.first()->index();
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
}

symbolWnd *symbols(MainWindow &w, const QString &name)
{
    return qobject_cast<symbolWnd *>(w.middleWin()->findWnd(WND_SYMBOL, name));
}

} // namespace symwin

using namespace symwin;

class TestSymbolWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(m_path));
    }
    void cleanup() { m_shell.reset(); }

    // m, 1, 0, 0, Return in an address cell commits M100 and moves to the note; the
    // note and a symbol typed the same way survive File > Save and reopening.
    void typedCellsSavedAndReopened()
    {
        MainWindow &w = m_shell->window();
        symwin::showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        const QString table = QStringLiteral("GlobalSymbol");
        clickTreeItem(w, table);
        symbolWnd *s = symbols(w, table);
        QVERIFY(s);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(s));
        symbolTableView *view = s->tableView();
        QVERIFY(view);
        // The global table starts with the special registers; Down on its last row
        // appends the empty row the test types into.
        const int rows = view->tableModel()->rowCount();
        QVERIFY(rows > 0);
        view->setFocus();
        s->toEndPosAll();
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->tableModel()->rowCount(), rows + 1);
        const int r = rows;
        QCOMPARE(view->currentIndex(), view->tableModel()->index(r, 0));

        view->setCurrentIndex(view->tableModel()->index(r, 1));
        QTest::keyClicks(view, QStringLiteral("m"));
        QVERIFY(view->delegate()->editorOf(1)->isVisible());
        QCOMPARE(view->delegate()->editorOf(1)->text(), QStringLiteral("m"));
        QTest::keyClicks(view->delegate()->editorOf(1), QStringLiteral("100"));
        QTest::keyClick(view->delegate()->editorOf(1), Qt::Key_Return);
        QCOMPARE(view->tableModel()->cellText(r, 1), QStringLiteral("M100"));
        QVERIFY(!view->delegate()->editorOf(1)->isVisible());
        QCOMPARE(view->currentIndex(), view->tableModel()->index(r, 2));

        // Return on the note opens its editor; Return again on the last row commits
        // and stays on the note.
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(view->delegate()->editorOf(2)->isVisible());
        QTest::keyClicks(view->delegate()->editorOf(2), QStringLiteral("start button"));
        QTest::keyClick(view->delegate()->editorOf(2), Qt::Key_Return);
        QCOMPARE(view->currentIndex(), view->tableModel()->index(r, 2));
        view->setCurrentIndex(view->tableModel()->index(r, 0));
        // The first key opens the editor; the rest go to it, as they would with focus.
        // Ten bytes, the most an RZ30 symbol takes.
        QTest::keyClick(view, Qt::Key_Space);
        QTest::keyClicks(view->delegate()->editorOf(0), QStringLiteral(" m1   on "));
        QTest::keyClick(view->delegate()->editorOf(0), Qt::Key_Return);
        QCOMPARE(view->tableModel()->cellText(r, 0), QStringLiteral("m1_on"));

        // Undo takes the edits back one by one, redo brings them again.
        w.actionEdit()->undoAction->trigger();
        QCOMPARE(view->tableModel()->cellText(r, 0), QString());
        w.actionEdit()->redoAction->trigger();
        QCOMPARE(view->tableModel()->cellText(r, 0), QStringLiteral("m1_on"));

        tvtest::ScriptedInteraction ui;
        w.actionFile()->saveAction()->trigger();
        w.actionFile()->closeAction()->trigger();
        QVERIFY(!symbols(w, table));

        QVERIFY(m_shell->openThroughFileMenu(m_path));
        clickTreeItem(w, table);
        s = symbols(w, table);
        QVERIFY(s && s->tableView());
        symbolTableViewModel *m = s->tableView()->tableModel();
        QCOMPARE(m->cellText(r, 0), QStringLiteral("m1_on"));
        QCOMPARE(m->cellText(r, 1), QStringLiteral("M100"));
        QCOMPARE(m->cellText(r, 2), QStringLiteral("start button"));
        QCOMPARE(s->noteOf(QStringLiteral("m100")), QStringLiteral("start button"));
    }

    // A new project's global table starts with its model's special registers, and the
    // editors' element notes are read from it.
    void newGlobalTableHoldsTheModelsRegisters_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("last");
        QTest::newRow("RZ20") << "RZ20" << 487 << "SD8511";
        QTest::newRow("QV30") << "QV30-32" << 346 << "SD8439";
        QTest::newRow("RZ50") << "RZ50/60TD" << 346 << "SD8439";
    }
    void newGlobalTableHoldsTheModelsRegisters()
    {
        QFETCH(QString, model);
        QFETCH(int, rows);
        QFETCH(QString, last);
        MainWindow &w = m_shell->window();
        symwin::showWindow(w);
        const QString path = m_shell->home().path("projects/Registers.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"),
                                       {QStringLiteral("MAIN")}, model));
        QVERIFY(m_shell->openThroughFileMenu(path));
        clickTreeItem(w, QStringLiteral("GlobalSymbol"));
        symbolWnd *s = symbols(w, QStringLiteral("GlobalSymbol"));
        QVERIFY(s && s->tableView());
        const symbolTableViewModel *m = s->tableView()->tableModel();
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->cellText(0, 1), QStringLiteral("SM8000"));
        QCOMPARE(m->cellText(rows - 1, 1), last);
        QCOMPARE(w.middleWin()->noteOf(QStringLiteral("SM8013")), QString::fromUtf8("1s时钟"));
    }

    // Copy of (0,0), (0,2), (1,1) gives the cells in rows and fields; a paste wider
    // than the table is refused and changes nothing.
    void copyAndRefusedPaste()
    {
        MainWindow &w = m_shell->window();
        symwin::showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        clickTreeItem(w, QStringLiteral("GlobalSymbol"));
        symbolWnd *s = symbols(w, QStringLiteral("GlobalSymbol"));
        QVERIFY(s && s->tableView());
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        m->updateContent(0, 0, QStringLiteral("A1"));
        m->updateContent(0, 1, QStringLiteral("X0"));
        m->updateContent(0, 2, QStringLiteral("first"));
        m->updateContent(1, 1, QStringLiteral("Y0"));
        QItemSelectionModel *sel = view->selectionModel();
        sel->clearSelection();
        for (const QPoint &cell : {QPoint(0, 0), QPoint(2, 0), QPoint(1, 1)})
            sel->select(m->index(cell.y(), cell.x()), QItemSelectionModel::Select);
        w.actionEdit()->copyAction->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A1\tfirst\nY0"));

        QApplication::clipboard()->setText(QStringLiteral("a\tb\tc\td"));
        view->setCurrentIndex(m->index(5, 0));
        tvtest::ScriptedInteraction ui;
        w.actionEdit()->pasteAction->trigger();
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(m->cellText(5, 0), QString());
        QVERIFY(!view->undoStack()->canUndo());

        // Pasted at (3, 0): two fields into row 3, the third cell into row 4.
        QApplication::clipboard()->setText(QStringLiteral("A1\tfirst\nY0"));
        view->setCurrentIndex(m->index(3, 0));
        w.actionEdit()->pasteAction->trigger();
        QCOMPARE(m->cellText(3, 0), QStringLiteral("A1"));
        QCOMPARE(m->cellText(3, 1), QStringLiteral("FIRST"));
        QCOMPARE(m->cellText(4, 0), QStringLiteral("Y0"));
        w.actionEdit()->undoAction->trigger();
        QCOMPARE(m->cellText(3, 0), QString());
        QCOMPARE(m->cellText(4, 0), QString());
    }

    // Insert Row and Delete Row from the Edit menu undo and redo; Cut with nothing
    // selected leaves every cell alone (the buffer holds an earlier copy's cells).
    void rowCommandsUndo()
    {
        MainWindow &w = m_shell->window();
        symwin::showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        clickTreeItem(w, QStringLiteral("GlobalSymbol"));
        symbolWnd *s = symbols(w, QStringLiteral("GlobalSymbol"));
        QVERIFY(s && s->tableView());
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        const int rows = m->rowCount();
        QVERIFY(rows > 4);
        const QString row3 = m->cellText(3, 1);
        const QString row4 = m->cellText(4, 1);
        ActionEdit *e = w.actionEdit();

        view->setCurrentIndex(m->index(3, 1));
        e->insertRowAction->trigger();
        QCOMPARE(m->rowCount(), rows + 1);
        QCOMPARE(m->cellText(3, 1), QString());
        QCOMPARE(m->cellText(4, 1), row3);
        e->undoAction->trigger();
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->cellText(3, 1), row3);
        QCOMPARE(view->currentIndex(), m->index(3, 1));

        view->setCurrentIndex(m->index(3, 2));
        e->delRowAction->trigger();
        QCOMPARE(m->rowCount(), rows - 1);
        QCOMPARE(m->cellText(3, 1), row4);
        e->undoAction->trigger();
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->cellText(3, 1), row3);
        e->redoAction->trigger();
        QCOMPARE(m->cellText(3, 1), row4);
        e->undoAction->trigger();

        view->selectionModel()->select(m->index(3, 1), QItemSelectionModel::ClearAndSelect);
        e->copyAction->trigger();
        view->selectionModel()->clearSelection();
        e->cutAction->trigger();
        QCOMPARE(m->cellText(3, 1), row3);
    }

private:
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;
};

TV_TEST_CLASS(TestSymbolWindow)
#include "tst_symbolwindow.moc"
