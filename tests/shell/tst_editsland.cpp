// Edits through the main window land where they were made, run as they read and stay
// undoable: instructions typed into the list, the project's type and model changed,
// programs pasted in the project tree, notes and selections of networks, a check
// between edits, the program library.
#include "shellfixture.h"

#include "actiondebug.h"
#include "actionedit.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "globalstate.h"
#include "insdialogs.h"
#include "plctypemodifydlg.h"
#include "prolibdock.h"
#include "instructionbaseclass.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiSubWindow>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStandardItem>
#include <QUndoStack>
#include <QTest>

namespace {

programWnd *landProgram(MainWindow &w, const QString &name)
{
    return qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, name));
}

// Every instruction line of the ladder, in grid order.
QStringList landLadderLines(const ladderData &grid)
{
    QStringList out;
    for (const ladderRow *row : grid.rows())
        for (int c = 0; c < ladderRow::kColumns; ++c)
            if (const instructionBaseClass *e = row->cellAt(c)->element())
                out << e->getILText().simplified();
    return out;
}

// The lines typed into the list editor from its start, each closed with Return.
void landTypeLines(programTextEdit *editor, const QStringList &lines)
{
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    for (const QString &line : lines) {
        QTest::keyClicks(editor, line);
        QTest::keyClick(editor, Qt::Key_Return);
    }
}

// Answers the "Edit Instruction" dialog a typed letter opens with a line: true when the
// dialog took it.
void landLine(tvtest::ScriptedInteraction &ui, const QString &text)
{
    ui.answerDialog([text](QDialog *d) {
        auto *dlg = qobject_cast<editInsDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->setText(text);
        return dlg->acceptLine() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

// File > PLC Type Modify: the dialog gets the model, Confirm is clicked.
void landModel(tvtest::ScriptedInteraction &ui, const QString &type)
{
    ui.answerDialog([type](QDialog *d) {
        auto *dlg = qobject_cast<PLCTypeModifyDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->setResult(QDialog::Rejected);
        dlg->typeBox()->setCurrentText(type);
        QTest::mouseClick(dlg->findChild<QPushButton *>("confirmButton"), Qt::LeftButton);
        return dlg->result();
    });
}

// The tree item's context menu with that entry chosen; false when the item or the entry
// was not there.
bool landTreeMenu(MainWindow &w, const QString &item, const QString &entry)
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    tvtest::ScriptedInteraction ui;
    ui.answerMenu(entry);
    const QList<QStandardItem *> found =
        tree->getModel()->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    tree->scrollTo(found.first()->index());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(found.first()->index()).center());
    emit tree->customContextMenuRequested(tree->visualRect(found.first()->index()).center());
    return ui.pendingAnswers() == 0;
}

QStringList landPrograms(MainWindow &w)
{
    QStringList names;
    w.projectTreeDock()->getTreeView()->getProgramNames(names);
    return names;
}

// The data row of network n's header, -1 when there is none.
int landHeaderRow(const ladderData &grid, int network)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.rows().at(r)->kind() == ladderRow::Header &&
            grid.rows().at(r)->networkNumber() == network)
            return r;
    return -1;
}

// What the shortcut map does once a key matches an action's shortcut.
void landShortcut(QAction *action)
{
    QShortcutEvent event(action->shortcut(), 0);
    QCoreApplication::sendEvent(action, &event);
}

// The header row of the network holding that note, -1 when none does.
int landNotedRow(const ladderData &grid, const QString &note)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.rows().at(r)->kind() == ladderRow::Header && grid.rows().at(r)->note() == note)
            return r;
    return -1;
}

QStringList landNotes(const ladderData &grid)
{
    QStringList out;
    for (const ladderRow *row : grid.rows())
        if (row->kind() == ladderRow::Header && !row->note().isEmpty())
            out << row->note();
    return out;
}

// A click on the network column of a data row.
void landClickNetwork(programTableView *view, int dataRow)
{
    view->setCurrentCell(dataRow, 1); // scrolled to, as the user would
    const QModelIndex index = view->model()->index(view->viewRowOfDataRow(dataRow), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// The program as shown: rows with kind, network, visibility, collapse and note; the
// cells of each line (the upper row of its pair: the lower one and a header only carry
// the cover of what is drawn over them) with links, cover, width and element.
QStringList landState(const ladderData &grid)
{
    QStringList out;
    int offset = 0;
    for (const ladderRow *row : grid.rows()) {
        offset = row->kind() == ladderRow::Header ? 0 : offset + 1;
        QString line = QStringLiteral("%1 n%2 v%3 f%4 [%5]")
                           .arg(row->kind())
                           .arg(row->networkNumber())
                           .arg(row->isVisible())
                           .arg(row->isCollapsed())
                           .arg(row->note());
        for (int c = 0; offset % 2 == 1 && c < ladderRow::kColumns; ++c) {
            const ladderCell *cell = row->cellAt(c);
            if (!cell->element() && !cell->links() && !cell->isCovered() && cell->width() == 1)
                continue;
            line += QStringLiteral(" |%1:l%2%3w%4")
                        .arg(c)
                        .arg(cell->links())
                        .arg(cell->isCovered() ? "c" : "")
                        .arg(cell->width());
            if (const instructionBaseClass *e = cell->element())
                line += QStringLiteral(" %1").arg(e->getILText().simplified());
        }
        out << line;
    }
    return out;
}

// A click on the tree item of a program: the program is shown.
void landTreeClick(MainWindow &w, const QString &item)
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> found =
        tree->getModel()->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable(item));
    tree->scrollTo(found.first()->index());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(found.first()->index()).center());
}

} // namespace

class TestEditsLand : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    void showWindow()
    {
        window().show();
        QApplication::setActiveWindow(&window());
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }
    // MAIN shown as an instruction list.
    programTextEdit *mainAsList()
    {
        programWnd *p = landProgram(window(), QStringLiteral("MAIN"));
        if (!p)
            return nullptr;
        QString why;
        if (!tvtest::triggerAsUser(window().actionView()->instructionListAction(), &why)) {
            qWarning() << why;
            return nullptr;
        }
        return qobject_cast<programTextEdit *>(p->widget());
    }
    QStringList compileAll()
    {
        window().outputDock()->clearMessages();
        QString why;
        if (!tvtest::triggerAsUser(window().actionPlc()->compileAllAction, &why))
            return {why};
        return window().outputDock()->messages();
    }
    QStringList download()
    {
        QStringList lines;
        int count = 0;
        window().middleWin()->getAllProgramStl(lines, count);
        return lines;
    }

private slots:
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(m_path));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    void cleanup()
    {
        m_ui.reset();
        m_shell.reset();
    }

    // A FEND typed into MAIN ends the scan where it stands: the compile keeps it there,
    // the ladder shows it, and it comes back from the file.
    void typedFendIsKept()
    {
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programTextEdit *editor = mainAsList();
        QVERIFY(editor);
        landTypeLines(editor, {"ld x0", "out y0", "fend", "ld x1", "out y1"});
        const QStringList said = compileAll();
        QVERIFY2(said.contains(QStringLiteral("Compile succeed .")), qPrintable(said.join('\n')));
        const QStringList sent = download();
        const int at = sent.indexOf(QStringLiteral("FEND"));
        QVERIFY2(at > 0 && sent.value(at - 1) == QStringLiteral("OUT Y0") &&
                     sent.value(at + 1) == QStringLiteral("LD X1") &&
                     sent.lastIndexOf(QStringLiteral("FEND")) == at,
                 qPrintable(sent.join('|')));

        TV_TRIGGER(window().actionView()->ladderAction());
        programWnd *p = landProgram(window(), QStringLiteral("MAIN"));
        QCOMPARE(landLadderLines(*p->getTableView()->getNetworkData()),
                 QStringList({"LD X0", "OUT Y0", "FEND", "LD X1", "OUT Y1"}));
        TV_TRIGGER(window().actionView()->instructionListAction());
        editor = qobject_cast<programTextEdit *>(p->widget());
        QVERIFY(editor);
        QVERIFY2(editor->toPlainText().contains(QStringLiteral("FEND")),
                 qPrintable(editor->toPlainText()));

        // Saved as a list and opened again.
        window().setProjectModified();
        TV_TRIGGER(window().actionFile()->saveAction());
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        p = landProgram(window(), QStringLiteral("MAIN"));
        QVERIFY(p);
        editor = qobject_cast<programTextEdit *>(p->widget());
        QVERIFY(editor);
        QVERIFY2(editor->toPlainText().contains(QStringLiteral("FEND")),
                 qPrintable(editor->toPlainText()));
    }

    // An END with instructions after it would end the download there: refused, with
    // the line and why.
    void typedEndBeforeMoreLinesIsRefused()
    {
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programTextEdit *editor = mainAsList();
        QVERIFY(editor);
        landTypeLines(editor, {"ld x0", "out y0", "end", "ld x1", "out y1"});
        const QStringList said = compileAll();
        QVERIFY2(said.contains(QStringLiteral("Compile failed .")), qPrintable(said.join('\n')));
        QVERIFY2(said.filter(QStringLiteral("Line [3] END")).size() == 1,
                 qPrintable(said.join('\n')));
        // The switch to the ladder refuses it the same way and keeps the list.
        window().outputDock()->clearMessages();
        QString why;
        tvtest::triggerAsUser(window().actionView()->ladderAction(), &why);
        programWnd *p = landProgram(window(), QStringLiteral("MAIN"));
        QCOMPARE(p->widget(), static_cast<QWidget *>(editor));
        QVERIFY(editor->toPlainText().contains(QStringLiteral("END\nLD")));
    }
    // An instruction the model does not offer is refused by the check with its line,
    // whatever the way it came into the program (here: placed before a change of model).
    void unofferedInstructionIsRefusedByTheCheck()
    {
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = landProgram(window(), QStringLiteral("MAIN"));
        QVERIFY(p);
        programTableView *view = p->getTableView();
        view->setFocus();
        view->setCurrentCell(1, 1);
        landLine(*m_ui, QStringLiteral("ld x0"));
        QTest::keyClick(view, Qt::Key_L);
        view->setCurrentCell(1, 2);
        landLine(*m_ui, QStringLiteral("spd x1 k100 d0"));
        QTest::keyClick(view, Qt::Key_S);
        QVERIFY2(
            landLadderLines(*view->getNetworkData()).contains(QStringLiteral("SPD X1 K100 D0")),
            qPrintable(landLadderLines(*view->getNetworkData()).join('|')));
        QVERIFY2(compileAll().contains(QStringLiteral("Compile succeed .")),
                 qPrintable(window().outputDock()->messages().join('\n')));

        m_ui->clear();
        landModel(*m_ui, QStringLiteral("RZ10"));
        m_ui->answerButton(QMessageBox::Ok);
        TV_TRIGGER(window().actionFile()->plcTypeModifyAction());
        TV_TRY_VERIFY(project::instance() && project::instance()->plcType() == "RZ10");
        p = landProgram(window(), QStringLiteral("MAIN"));
        QVERIFY(p);
        const QStringList said = compileAll();
        QVERIFY2(said.contains(QStringLiteral("Compile failed .")), qPrintable(said.join('\n')));
        QVERIFY2(said.filter(QStringLiteral("SPD X1 K100 D0: the PLC type RZ10 does not offer "
                                            "this instruction ."))
                         .size() == 1,
                 qPrintable(said.join('\n')));
    }

    // "Edit Instruction" says why it does not take an instruction the model lacks, and
    // stays open for another.
    void editInstructionSaysWhyItRefuses_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ10") << "RZ10";
        QTest::newRow("RZ15") << "RZ15";
    }
    void editInstructionSaysWhyItRefuses()
    {
        QFETCH(QString, model);
        const QString path = m_shell->home().path("projects/" + model + ".tvp");
        QVERIFY(shelltest::makeProject(path, {}, "0", {"MAIN"}, model));
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(path));
        programWnd *p = landProgram(window(), QStringLiteral("MAIN"));
        QVERIFY(p);
        programTableView *view = p->getTableView();
        view->setFocus();
        view->setCurrentCell(1, 1);
        bool stayedOpen = false;
        m_ui->answerDialog([&stayedOpen](QDialog *d) {
            auto *dlg = qobject_cast<editInsDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            dlg->setText(QStringLiteral("spd x1 k100 d0"));
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
            stayedOpen = dlg->isVisible();
            dlg->hide();
            return int(QDialog::Rejected);
        });
        QTest::keyClick(view, Qt::Key_S);
        QVERIFY(stayedOpen);
        QCOMPARE(m_ui->messageTexts(),
                 QStringList{"The PLC type " + model + " does not offer the instruction SPD ."});
        QVERIFY(landLadderLines(*view->getNetworkData()).isEmpty());
    }
    // A program pasted in the tree is a change of the project: Save offers it, and the
    // copy is there when the project is opened again.
    void treePasteIsSaved()
    {
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", {"MAIN", "SBR_1"}));
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *sub = landProgram(window(), QStringLiteral("SBR_1"));
        QVERIFY(sub);
        QCOMPARE(sub->importProgram(0, QString(), {"LD X5", "OUT Y5"}), QString());
        TV_TRIGGER(window().actionFile()->saveAction());
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
        QVERIFY(landTreeMenu(window(), QStringLiteral("SBR_1"), QStringLiteral("Copy")));
        QVERIFY(landTreeMenu(window(), QStringLiteral("MAIN"), QStringLiteral("Paste")));
        const QStringList programs = landPrograms(window());
        QCOMPARE(programs.size(), 3);
        const QString copy = programs.last();
        QVERIFY(copy != QStringLiteral("SBR_1") && copy.startsWith(QStringLiteral("SBR_")));
        QVERIFY(window().actionFile()->saveAction()->isEnabled());
        TV_TRIGGER(window().actionFile()->saveAction());
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QCOMPARE(landPrograms(window()), programs);
        programWnd *made = landProgram(window(), copy);
        QVERIFY(made);
        QCOMPARE(landLadderLines(*made->getTableView()->getNetworkData()),
                 QStringList({"LD X5", "OUT Y5"}));
    }

    // A copy is of its project: after that project closed and another opened, Paste
    // makes nothing of a program that happens to have the same name.
    void treeCopyEndsWithItsProject()
    {
        const QString other = m_shell->home().path("projects/Other.tvp");
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", {"MAIN", "SBR_1"}));
        QVERIFY(shelltest::makeProject(other, QString(), "0", {"MAIN", "SBR_1"}));
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QVERIFY(landTreeMenu(window(), QStringLiteral("SBR_1"), QStringLiteral("Copy")));
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(other));
        m_ui->clear();
        landTreeMenu(window(), QStringLiteral("MAIN"), QStringLiteral("Paste"));
        QCOMPARE(landPrograms(window()), QStringList({"MAIN", "SBR_1"}));
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
    }
    // A note typed in the in-place editor lands on the network it was opened on, even
    // when a command moved the cursor and the networks before Return.
    void networkNoteLandsWhereItWasOpened_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Insert Row") << "insert row";
        QTest::newRow("Add NetWork") << "add network";
        QTest::newRow("Delete NetWork below") << "delete network";
    }
    void networkNoteLandsWhereItWasOpened()
    {
        QFETCH(QString, command);
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = landProgram(window(), QStringLiteral("MAIN"));
        QVERIFY(p);
        programTableView *view = p->getTableView();
        const ladderData &grid = *view->getNetworkData();
        ActionEdit *edit = window().actionEdit();
        view->setFocus();
        view->setCurrentCell(landHeaderRow(grid, 2), 1);
        const ladderRow *noted = grid.rowAt(landHeaderRow(grid, 2));
        TV_TRIGGER(edit->editNetworkAnnotationAction);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != view);
        QTest::keyClicks(editor, QStringLiteral("Pump start"));
        if (command == QLatin1String("insert row")) {
            view->setCurrentCell(landHeaderRow(grid, 4) + 1, 1);
            landShortcut(edit->insertRowAction);
        } else if (command == QLatin1String("add network")) {
            view->setCurrentCell(landHeaderRow(grid, 1) + 1, 1);
            landShortcut(edit->addNetworkAction);
        } else {
            view->setCurrentCell(landHeaderRow(grid, 3) + 1, 1);
            landShortcut(edit->delNetworkAction);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(noted->note(), QStringLiteral("Pump start"));
        int withNote = 0;
        for (const ladderRow *row : grid.rows())
            withNote += row->kind() == ladderRow::Header && !row->note().isEmpty();
        QCOMPARE(withNote, 1);
    }
    // A selection of networks is of those networks: after Add NetWork above them, or an
    // Undo that brings a network back above them, Delete removes them and no other.
    void networkSelectionFollowsItsNetworks_data()
    {
        QTest::addColumn<bool>("byUndo");
        QTest::newRow("Add NetWork") << false;
        QTest::newRow("Undo") << true;
    }
    void networkSelectionFollowsItsNetworks()
    {
        QFETCH(bool, byUndo);
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = landProgram(window(), QStringLiteral("MAIN"));
        QVERIFY(p);
        programTableView *view = p->getTableView();
        const ladderData &grid = *view->getNetworkData();
        ActionEdit *edit = window().actionEdit();
        for (int n = 1; n <= 5; ++n)
            view->setNetworkNote(landHeaderRow(grid, n), QStringLiteral("n%1").arg(n));
        view->setFocus();
        if (byUndo) {
            landClickNetwork(view, landNotedRow(grid, "n2"));
            TV_TRIGGER(edit->deleteAction);
            QCOMPARE(landNotes(grid), QStringList({"n1", "n3", "n4", "n5"}));
        }
        landClickNetwork(view, landNotedRow(grid, "n4"));
        QVERIFY(view->isNetworkSelection());
        if (byUndo) {
            TV_TRIGGER(edit->undoAction);
            QCOMPARE(landNotes(grid), QStringList({"n1", "n2", "n3", "n4", "n5"}));
        } else {
            landShortcut(edit->addNetworkAction);
        }
        const int networks = grid.networkCount();
        TV_TRIGGER(edit->deleteAction);
        QCOMPARE(landNotes(grid), QStringList({"n1", "n2", "n3", "n5"}));
        QCOMPARE(grid.networkCount(), networks - 1);
    }
    // A check between edits keeps what can be undone: PLC > Compile All and a start and
    // stop of Debug > Simulating leave the history as it was when the ladder they lay
    // out again is the one shown, and otherwise add their change as one step that Undo
    // takes back; the steps before it stay.
    void checkKeepsTheUndoHistory_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("typed"); // "row,column,line"
        const QStringList rungs{"1,1,ld x0", "1,2,and x1", "1,3,out y0", "4,1,ld x2", "4,2,out y1"};
        const QStringList wide{"1,1,ld x0", "1,2,out y0", "4,1,ld x2", "4,2,mov k1 d0"};
        for (const QString &check : {QStringLiteral("Compile All"), QStringLiteral("Simulating")}) {
            QTest::newRow(qPrintable(check + " of two rungs")) << check << rungs;
            QTest::newRow(qPrintable(check + " of a wide element")) << check << wide;
        }
    }
    void checkKeepsTheUndoHistory()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, typed);
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = landProgram(window(), QStringLiteral("MAIN"));
        QVERIFY(p);
        programTableView *view = p->getTableView();
        const ladderData &grid = *view->getNetworkData();
        ActionEdit *edit = window().actionEdit();
        std::vector<QStringList> states{landState(grid)};
        for (const QString &t : typed) {
            const QStringList parts = t.split(',');
            view->setFocus();
            view->setCurrentCell(parts.at(0).toInt(), parts.at(1).toInt());
            landLine(*m_ui, parts.at(2));
            QTest::keyClick(view, Qt::Key_A);
            states.push_back(landState(grid));
        }
        const int steps = view->undoStack()->index();
        QCOMPARE(steps, typed.size());
        const QStringList drawn = landState(grid);
        if (check == QLatin1String("Compile All")) {
            const QStringList said = compileAll();
            QVERIFY2(said.contains(QStringLiteral("Compile succeed .")),
                     qPrintable(said.join('\n')));
        } else {
            ActionDebug *debug = window().actionDebug();
            TV_TRIGGER(debug->simulatingAction);
            QVERIFY2(debug->simulatingAction->isChecked(),
                     qPrintable(window().outputDock()->messages().join('\n')));
            TV_TRIGGER(debug->simulatingAction);
            QVERIFY(!debug->simulatingAction->isChecked());
        }
        const QStringList rebuilt = landState(grid);
        QApplication::setActiveWindow(&window());
        view->setFocus();
        QVERIFY(edit->undoAction->isEnabled());
        if (rebuilt == drawn) {
            QCOMPARE(view->undoStack()->index(), steps);
        } else {
            QCOMPARE(view->undoStack()->index(), steps + 1);
            TV_TRIGGER(edit->undoAction);
            QCOMPARE(landState(grid), drawn);
        }
        for (int k = steps; k > 0; --k) {
            TV_TRIGGER(edit->undoAction);
            QCOMPARE(landState(grid), states[size_t(k - 1)]);
        }
        QVERIFY(!edit->undoAction->isEnabled());
    }
    // A project file dropped on the window opens as File > Open opens it.
    void droppedProjectFileOpens()
    {
        showWindow();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(m_path)});
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
        // Delivered as the platform's drag and drop delivers it: the application's own
        // dispatch takes a drop only from a drag it tracks itself.
        QObject *target = &window();
        target->event(&drop);
        QVERIFY2(project::instance(), qPrintable(m_ui->messageTexts().join('\n')));
        QCOMPARE(project::instance()->path(), m_path);
        QVERIFY(window().isProjectShown());
        QVERIFY(landProgram(window(), QStringLiteral("MAIN")));
    }
    // While the program is simulated the instruction list takes no typing or paste, as
    // the ladder takes none; it moves about and copies.
    void simulatedListTakesNoTyping()
    {
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programTextEdit *editor = mainAsList();
        QVERIFY(editor);
        landTypeLines(editor, {"ld x0", "out y0"});
        const QString typed = editor->toPlainText();
        ActionDebug *debug = window().actionDebug();
        TV_TRIGGER(debug->simulatingAction);
        QVERIFY2(debug->simulatingAction->isChecked(),
                 qPrintable(window().outputDock()->messages().join('\n')));
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Up);
        QTest::keyClicks(editor, QStringLiteral("ld x1"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(editor->toPlainText(), typed);
        TV_TRIGGER(debug->simulatingAction);
        QVERIFY(!debug->simulatingAction->isChecked());
        // Stopped, it is edited again.
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral("ld x1"));
        QVERIFY(editor->toPlainText() != typed);
    }
    // Edit > Undo and Redo follow the program shown: back at a list with steps to undo,
    // Undo is offered again and takes the last one back.
    void undoFollowsTheShownList()
    {
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", {"MAIN", "SBR_1"}));
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programTextEdit *editor = mainAsList();
        QVERIFY(editor);
        landTypeLines(editor, {"ld x0", "out y0"});
        ActionEdit *edit = window().actionEdit();
        QVERIFY(edit->undoAction->isEnabled());
        landTreeClick(window(), QStringLiteral("SBR_1"));
        programWnd *sub = landProgram(window(), QStringLiteral("SBR_1"));
        QVERIFY(sub);
        TV_TRY_COMPARE(window().middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(sub));
        TV_TRY_VERIFY(!edit->undoAction->isEnabled());
        landTreeClick(window(), QStringLiteral("MAIN"));
        TV_TRY_COMPARE(window().middleWin()->currentSubWindow(),
                       static_cast<QMdiSubWindow *>(landProgram(window(), "MAIN")));
        TV_TRY_VERIFY(edit->undoAction->isEnabled());
        const QString typed = editor->toPlainText();
        TV_TRIGGER(edit->undoAction);
        QVERIFY(editor->toPlainText() != typed);
    }
    // A typed timer coil is drawn over its two cells at once (outside the RZ50 family),
    // and its Undo gives both cells back as they were.
    void typedTimerCoilTakesItsWidth()
    {
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = landProgram(window(), QStringLiteral("MAIN"));
        QVERIFY(p);
        programTableView *view = p->getTableView();
        const ladderData &grid = *view->getNetworkData();
        const auto type = [&](int column, const QString &line) {
            view->setFocus();
            view->setCurrentCell(1, column);
            landLine(*m_ui, line);
            QTest::keyClick(view, Qt::Key_O);
        };
        type(1, QStringLiteral("ld x0"));
        const QStringList before = landState(grid);
        type(2, QStringLiteral("out t0 k50"));
        const ladderCell *coil = grid.cellAt(1, 2);
        QVERIFY2(coil->element(), qPrintable(m_ui->messageTexts().join('|')));
        QCOMPARE(coil->element()->getILText().simplified(), QStringLiteral("OUT T0 K50"));
        QCOMPARE(coil->width(), 2);
        QVERIFY(grid.cellAt(1, 3)->isCovered());
        QVERIFY(!grid.cellAt(1, 3)->element());
        // Drawn over both cells now, not at the next edit.
        QCOMPARE(view->columnSpan(view->viewRowOfDataRow(1), 2), 2);
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(landState(grid), before);
        QCOMPARE(view->columnSpan(view->viewRowOfDataRow(1), 2), 1);
        TV_TRIGGER(window().actionEdit()->redoAction);
        QCOMPARE(grid.cellAt(1, 2)->width(), 2);
        QCOMPARE(view->columnSpan(view->viewRowOfDataRow(1), 2), 2);
    }
    // A program of the library opens in one window: a second double click in the dock
    // brings that window to the front, and the output says where the program lives.
    void libraryProgramOpensOnce()
    {
        QVERIFY(QDir().mkpath(programLibraryPath()));
        QVERIFY(writeProgLibFile(QStringLiteral("LIB_MOTOR"), {"LD X0", "OUT Y0"}));
        showWindow();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        ProLibDock *dock = window().programLibraryDock();
        dock->reloadLibrary();
        ProLibView *view = dock->libraryView();
        QStandardItem *entry = nullptr;
        for (QStandardItem *item : view->libraryItems())
            if (item->data(Qt::UserRole + 1).toString() == QLatin1String("LIB_MOTOR"))
                entry = item;
        QVERIFY(entry);
        const auto open = [&] {
            view->scrollTo(entry->index());
            const QPoint at = view->visualRect(entry->index()).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        };
        const auto windows = [&] {
            int n = 0;
            for (QMdiSubWindow *w : window().middleWin()->subWindowList())
                n += w->windowTitle().startsWith(QLatin1String("LIB_MOTOR"));
            return n;
        };
        window().outputDock()->clearMessages();
        open();
        TV_TRY_COMPARE(windows(), 1);
        QMdiSubWindow *shown = window().middleWin()->currentSubWindow();
        QVERIFY(shown && shown->windowTitle().startsWith(QLatin1String("LIB_MOTOR")));
        QVERIFY2(window().outputDock()->messages().contains(
                     QStringLiteral("LIB_MOTOR is the program library entry LIB_MOTOR.plb: it "
                                    "is not part of the project.")),
                 qPrintable(window().outputDock()->messages().join('\n')));
        landTreeClick(window(), QStringLiteral("MAIN"));
        TV_TRY_VERIFY(window().middleWin()->currentSubWindow() != shown);
        open();
        TV_TRY_COMPARE(window().middleWin()->currentSubWindow(), shown);
        QCOMPARE(windows(), 1);
    }
};

TV_TEST_CLASS(TestEditsLand)
#include "tst_editsland.moc"
