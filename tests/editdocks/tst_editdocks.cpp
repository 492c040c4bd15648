// The instruction tree and quick button docks of the running main window: a click in the
// tree inserts into the active ladder editor (not while monitoring), the search line
// completes, upper-cases and selects, and the quick buttons open their windows, enabled
// per model.
#include "menusfixture.h"
#include "shellfixture.h"

#include "buttonstabledock.h"
#include "insdialogs.h"
#include "instructiondefinition.h"
#include "instructiontreedock.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "ladderdata.h"
#include "actionfile.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "programtableview.h"
#include "programwnd.h"
#include "prolibdock.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QStandardItem>
#include <QTest>
#include <QSignalSpy>
#include <QToolButton>

using menustest::Online;

namespace {

// The tree item of that mnemonic, its group expanded so that it can be clicked.
QModelIndex instructionIndex(InstructionTreeView *view, const QString &mnemonic)
{
    InstructionTreeModel *model = view->treeModel();
    if (!model)
        return {};
    for (QStandardItem *group : model->groupItems()) {
        for (int r = 0; r < group->rowCount(); ++r) {
            QStandardItem *item = group->child(r);
            if (item->text().startsWith(mnemonic + QLatin1Char('('))) {
                view->expand(group->index());
                view->scrollTo(item->index());
                return item->index();
            }
        }
    }
    return {};
}

void click(InstructionTreeView *view, const QModelIndex &index)
{
    // Where a user clicks: on the part of the item in view (the column may be wider).
    const QPoint at = view->visualRect(index).intersected(view->viewport()->rect()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestEditDocks : public QObject
{
    Q_OBJECT
    std::unique_ptr<menustest::OnlineShell> m_shell;

    MainWindow &window() { return m_shell->window(); }
    programTableView *ladder()
    {
        auto *p = qobject_cast<programWnd *>(
            window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
        return p ? p->getTableView() : nullptr;
    }

private slots:
    void init() { m_shell = std::make_unique<menustest::OnlineShell>(); }
    void cleanup() { m_shell.reset(); }

    // Made at start-up, empty until a project is shown, filled then, emptied at close.
    void docksFollowTheProject()
    {
        MainWindow &w = window();
        InstructionTreeDock *tree = w.instructionTreeDock();
        ButtonsTableDock *quick = w.quickButtonDock();
        ProLibDock *lib = w.programLibraryDock();
        QVERIFY(tree && quick && lib);
        QCOMPARE(tree->windowTitle(), QStringLiteral("Instructions"));
        QCOMPARE(quick->windowTitle(), QStringLiteral("Quick Button"));
        QCOMPARE(lib->windowTitle(), QStringLiteral("Programe library"));
        QCOMPARE(w.dockWidgetArea(tree), Qt::RightDockWidgetArea);
        QCOMPARE(w.dockWidgetArea(lib), Qt::LeftDockWidgetArea);
        QVERIFY(!tree->treeView()->model());
        QVERIFY(quick->buttons().isEmpty());
        QVERIFY(!lib->libraryView()->model());

        QVERIFY(m_shell->openProject());
        InstructionTreeModel *model = tree->treeView()->treeModel();
        QVERIFY(model && model->rowCount() > 0);
        // Groups collapsed after a load; instruction items "MNEMONIC(help)".
        for (QStandardItem *g : model->groupItems())
            QVERIFY(!tree->treeView()->isExpanded(g->index()));
        const QModelIndex ld = instructionIndex(tree->treeView(), QStringLiteral("LD"));
        QVERIFY(ld.isValid());
        QCOMPARE(ld.data(Qt::UserRole + 1).toInt(), 1);
        QCOMPARE(quick->buttons().size(), 10);
        QVERIFY(lib->libraryView()->model());

        tree->retranslate(); // re-texting: a blank before the parenthesis
        QVERIFY(ld.data().toString().startsWith(QLatin1String("LD (")));

        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!tree->treeView()->model());
        QVERIFY(quick->buttons().isEmpty());
        QVERIFY(!lib->libraryView()->model());
        QVERIFY(tree->searchLine()->text().isEmpty());
    }

    // A click on LD asks for its operand and puts the contact at the ladder's cursor; a
    // group row and any click while monitoring insert nothing.
    void treeClickInsertsIntoTheLadder()
    {
        QVERIFY(m_shell->openProject());
        programTableView *view = ladder();
        QVERIFY(view);
        view->setCurrentCell(1, 1);
        InstructionTreeView *tree = window().instructionTreeDock()->treeView();
        QSignalSpy clicks(tree, &InstructionTreeView::InstructionItemClick);
        const QModelIndex ld = instructionIndex(tree, QStringLiteral("LD"));
        QVERIFY(ld.isValid());
        {
            tvtest::ScriptedInteraction ui;
            click(tree, ld.parent());
            QVERIFY(ui.shown().isEmpty());
            QVERIFY(clicks.isEmpty());
            ui.answerDialog([](QDialog *d) {
                auto *dlg = qobject_cast<addTouchSpotDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->setText(QStringLiteral("X3"));
                return dlg->acceptLine() ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            click(tree, ld);
            QCOMPARE(clicks.size(), 1);
        }
        const ladderCell *cell = view->getNetworkData()->cellAt(1, 1);
        QVERIFY(cell && cell->element());
        QCOMPARE(cell->element()->typeCode(), 1);
        QCOMPARE(cell->element()->operands(), QStringList{"X3"});

        QVERIFY(m_shell->enter(Online::Monitoring));
        tvtest::ScriptedInteraction ui;
        click(tree, instructionIndex(tree, QStringLiteral("LD")));
        QCOMPARE(clicks.size(), 1);
        QVERIFY(ui.shown().isEmpty());
        QVERIFY(m_shell->enter(Online::Off));
    }

    // Typing completes and upper-cases outside quotes; Return on the list searches: the
    // hit is selected, marked grey and its group expanded; the next hit clears the mark.
    void searchSelectsAndExpands()
    {
        QVERIFY(m_shell->openProject());
        InstructionTreeDock *dock = window().instructionTreeDock();
        WQCompleteLineEdit *line = dock->searchLine();
        InstructionTreeView *tree = dock->treeView();
        QListView *list = line->completionList();
        line->setFocus();

        QTest::keyClicks(line, QStringLiteral("a\"b\"c"));
        QCOMPARE(line->text(), QStringLiteral("A\"b\"C"));
        line->clear();
        QVERIFY(!list->isVisible());

        QTest::keyClicks(line, QStringLiteral("mov"));
        QCOMPARE(line->text(), QStringLiteral("MOV"));
        QVERIFY(list->isVisible());
        QStringList expected;
        insModule::instance()->mnemonicsStartingWith(QStringLiteral("MOV"), expected);
        const int rows = list->model()->rowCount();
        QCOMPARE(rows, expected.size());
        QCOMPARE(list->height(), rows > 10 ? 164 : 16 * rows + 4);
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("MOV"));
        // Up from the first row wraps to the last, Down from the last to the first.
        QTest::keyClick(line, Qt::Key_Up);
        QCOMPARE(list->currentIndex().row(), rows - 1);
        QTest::keyClick(line, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 0);
        QTest::keyClick(line, Qt::Key_Return);
        QVERIFY(!list->isVisible());

        const QModelIndex mov = tree->currentIndex();
        QVERIFY(mov.isValid());
        QVERIFY(mov.data().toString().startsWith(QLatin1String("MOV(")));
        QVERIFY(tree->isExpanded(mov.parent()));
        QCOMPARE(mov.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(220, 220, 220));

        // Only the beginning of a mnemonic: nothing moves.
        line->setText(QStringLiteral("MO"));
        QTest::mouseClick(dock->searchButton(), Qt::LeftButton);
        QCOMPARE(tree->currentIndex(), mov);

        // Another instruction of another group: the first group closes, its mark goes.
        const instructionDefinition *ld = insModule::instance()->definitionByName("LD");
        QVERIFY(ld && ld->groupId() != insModule::instance()->definitionByName("MOV")->groupId());
        line->setText(QStringLiteral("LD"));
        QTest::mouseClick(dock->searchButton(), Qt::LeftButton);
        QVERIFY(tree->currentIndex().data().toString().startsWith(QLatin1String("LD(")));
        QVERIFY(!tree->isExpanded(mov.parent()));
        QCOMPARE(mov.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 255));
    }

    // With the list hidden, the main Return key does not search; the keypad Enter does.
    void enterKeysOfTheSearchLine()
    {
        QVERIFY(m_shell->openProject());
        InstructionTreeDock *dock = window().instructionTreeDock();
        WQCompleteLineEdit *line = dock->searchLine();
        QSignalSpy presses(line, &WQCompleteLineEdit::selectPress);
        line->setText(QStringLiteral("LD"));
        QTest::keyClick(line, Qt::Key_Escape);
        QVERIFY(!line->completionList()->isVisible());
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(presses.size(), 0);
        QTest::keyClick(line, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(presses.size(), 1);
        QVERIFY(dock->treeView()->currentIndex().data().toString().startsWith("LD("));
    }

    // Each enabled quick button reaches its window; the ones without a window stay off.
    void quickButtonsOpenTheirWindows()
    {
        QVERIFY(m_shell->openProject());
        MainWindow &w = window();
        const QList<QToolButton *> b = w.quickButtonDock()->buttons();
        QCOMPARE(b.size(), 10);
        QCOMPARE(b.at(0)->text(), QStringLiteral("Program\nBlock"));
        QVERIFY(!b.at(7)->isEnabled());
        QVERIFY(!b.at(9)->isEnabled());
        QVERIFY(b.at(6)->isEnabled()); // an RZ30 has module slots
        MiddleWin *area = w.middleWin();

        // The tables go to the MDI area by kind (1 symbol, 2 monitor, 4 cross reference).
        QSignalSpy tables(w.quickButtonDock(), &ButtonsTableDock::monitoringTable);
        QSignalSpy windows(w.quickButtonDock(), &ButtonsTableDock::showMiddleWnd);
        QTest::mouseClick(b.at(2), Qt::LeftButton);
        QTest::mouseClick(b.at(3), Qt::LeftButton);
        QCOMPARE(tables, (QList<QVariantList>{{1}, {2}}));
        QTest::mouseClick(b.at(4), Qt::LeftButton);
        QTest::mouseClick(b.at(0), Qt::LeftButton);
        QCOMPARE(windows, (QList<QVariantList>{{QStringLiteral("Cross Reference Table"), 4},
                                               {QStringLiteral("MAIN"), 0}}));
        TV_TRY_COMPARE(area->getCurrentWndType(), int(WND_PROGRAM));
        QCOMPARE(area->getCurrentWndName(), QStringLiteral("MAIN"));

        // The dialogs behind the settings buttons come up modal, through the seam.
        tvtest::ScriptedInteraction ui;
        QStringList dialogs;
        ui.answerDialog([&dialogs](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(b.at(5), Qt::LeftButton);
        QCOMPARE(dialogs, QStringList{"SystemParameterDlg"});
    }

    void moduleConfigByModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("RZ30") << "RZ30" << true;
        QTest::newRow("RZ15 (RZ10 series)") << "RZ15" << false;
    }
    void moduleConfigByModel()
    {
        QFETCH(QString, model);
        QFETCH(bool, enabled);
        shelltest::Shell shell;
        const QString path = shell.home().path("projects/M.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"),
                                       QStringList{QStringLiteral("MAIN")}, model));
        QVERIFY(shell.openThroughFileMenu(path));
        QCOMPARE(shell.window().quickButtonDock()->buttons().at(6)->isEnabled(), enabled);
    }

    // The program as the user sees it, with the three docks; kept as editdocks.png.
    void screenshotWithTheDocks()
    {
        QVERIFY(m_shell->openProject());
        MainWindow &w = window();
        w.resize(1280, 800);
        w.quickButtonDock()->show();
        w.instructionTreeDock()->show();
        w.programLibraryDock()->show();
        w.instructionTreeDock()->raise();
        QVERIFY(instructionIndex(w.instructionTreeDock()->treeView(), "LD").isValid());
        // Only for the picture: queued layout and paint settle (no check follows).
        QTest::qWait(tvtest::scaledMs(50));
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("editdocks.png");
        QVERIFY(w.grab().save(file));
        QVERIFY(QFileInfo(file).size() > 0);
    }
};

TV_TEST_CLASS(TestEditDocks)
#include "tst_editdocks.moc"
