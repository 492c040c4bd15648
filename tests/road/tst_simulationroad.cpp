// Simulating the program as a user meets it, against the controller emulator over TCP: a
// project read from the controller with no project open (F9 through the real dialogs),
// a rung typed with a symbol of the global table, Alt+R in MAIN, X0 set and Y0 seen in the
// view; Change current value (Alt+U) at the cursor while simulating or monitoring; and
// Compile All leaving the Edit menu of the window in use as it was.
#include "../shell/shellfixture.h"

#include "actiondebug.h"
#include "actionedit.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "codeareamodel.h"
#include "commconfigdlg.h"
#include "communication.h"
#include "controller.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "instructionbaseclass.h"
#include "ladderdata.h"
#include "linktest.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "readprojectdlg.h"
#include "roadshell.h"
#include "scriptedinteraction.h"
#include "simthread.h"
#include "simulateplcstatedlg.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"
#include "writeregdlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTabBar>
#include <QTest>

#include <memory>

using linktest::answerProgress;
using roadtest::elementOf;
using roadtest::mainBlock;
using roadtest::mainProgram;
using roadtest::programList;
using roadtest::RoadShell;
using shelltest::buttonOf;
using shelltest::waitClosed;

namespace {

bool clickTreeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> found =
        tree->getModel()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    tree->scrollTo(found.first()->index());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(found.first()->index()).center());
    return true;
}

// The view of MAIN that takes the keys: the ladder view, or the first network's grid.
QWidget *mainView(MainWindow &w)
{
    if (fbProgramWnd *b = mainBlock(w)) {
        fbListItem *item = b->contentFrame()->item(0);
        return item ? item->codeArea() : nullptr;
    }
    programWnd *p = mainProgram(w);
    return p ? p->getTableView() : nullptr;
}

// A key as the user presses it in MAIN: the main window active, the view focused.
void pressInMain(MainWindow &w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QApplication::setActiveWindow(&w);
    QWidget *view = mainView(w);
    if (!view)
        return;
    view->setFocus();
    QTest::keyClick(view, key, modifiers);
}

// What the view shows beside the element of that line.
QString shownBy(MainWindow &w, const QString &line)
{
    QStringList values;
    if (instructionBaseClass *e = elementOf(w, line))
        e->getMonitorValues(values);
    return values.join(QLatin1Char(','));
}

// A new row at the end of the global symbol table naming address.
bool addSymbol(MainWindow &w, const QString &name, const QString &address)
{
    if (!clickTreeItem(w, QStringLiteral("GlobalSymbol")))
        return false;
    auto *s = qobject_cast<symbolWnd *>(w.middleWin()->currentSubWindow());
    if (!s || !s->tableView())
        return false;
    symbolTableView *view = s->tableView();
    const int rows = view->tableModel()->rowCount();
    view->setFocus();
    s->toEndPosAll();
    QTest::keyClick(view, Qt::Key_Down);
    if (view->tableModel()->rowCount() != rows + 1)
        return false;
    view->editContent(rows, 0, name);
    view->editContent(rows, 1, address);
    return view->tableModel()->cellText(rows, 0) == name;
}

} // namespace

class TestSimulationRoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

    MainWindow &window() { return m_road->window(); }

    // F9 with no project: Communication Config, Ethernet, Test, Yes to the connection
    // found, then the read dialog with parameters and program, Execute.
    QStringList readWithoutProject()
    {
        MainWindow &w = window();
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *d) {
            auto *config = qobject_cast<commConfigDlg *>(d);
            if (!config)
                return int(QDialog::Rejected);
            config->show();
            auto *ports = config->findChild<QComboBox *>();
            ports->setCurrentIndex(ports->findText(QStringLiteral("Ethernet")));
            ui.answerButton(QMessageBox::Yes); // "Successful connection to ..."
            ui.answerDialog([&ui](QDialog *r) {
                auto *read = qobject_cast<readProjectDlg *>(r);
                if (!read)
                    return int(QDialog::Rejected);
                read->show();
                buttonOf(read, QStringLiteral("Parameter and Program"))->click();
                answerProgress(ui);
                read->executeButton()->click();
                return waitClosed(read);
            });
            buttonOf(config, QStringLiteral("Test"))->click();
            return config->result();
        });
        QApplication::setActiveWindow(&w);
        w.setFocus();
        QTest::keyClick(&w, Qt::Key_F9);
        return ui.messageTexts();
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // A project read from the controller simulates as one made with File > New: the
    // panel opens running, and a contact named by a symbol follows the device the
    // symbol stands for.
    void readProjectSimulatesWithSymbols_data()
    {
        QTest::addColumn<QString>("model");
        // The model of the project that first writes a program to the controller; none
        // leaves the controller's program empty.
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("type"); // the read project's controller type
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("contact"); // as MAIN lists it: a network shows the device
        QTest::newRow("RZ30") << "RZ30"
                              << "RZ30"
                              << "RZ30"
                              << "RZ series/RZ30"
                              << "LD start";
        QTest::newRow("RZ50") << "RZ50" << QString() << "RZ50"
                              << "RZ series/RZ50"
                              << "LD X0";
        // A 32-point QV20 is programmed as an RZ30.
        QTest::newRow("QV20") << "QV20"
                              << "QV20-32"
                              << "RZ30"
                              << "QV series/QV20-32"
                              << "LD start";
    }
    void readProjectSimulatesWithSymbols()
    {
        QFETCH(QString, model);
        QFETCH(QString, writer);
        QFETCH(QString, type);
        QFETCH(QString, uid);
        QFETCH(QString, contact);
        tvemu::ControllerConfig cfg;
        cfg.model = model;
        m_road->controller().reset(cfg);
        MainWindow &w = window();
        // A program on the controller, written from a project closed afterwards (an empty
        // list read back would open MAIN as an instruction list).
        if (!writer.isEmpty()) {
            if (writer.startsWith(QLatin1String("QV"))) {
                const QString folder = m_road->shell().home().path("projects");
                QDir().mkpath(folder);
                QVERIFY(m_road->shell().newThroughFileMenu(folder, QStringLiteral("Written"),
                                                           QStringLiteral("QV series"), writer));
                communication::instance()->setLinkType(4);
            } else {
                QVERIFY(m_road->newProject(QStringLiteral("Written"), writer));
            }
            QCOMPARE(project::instance()->plcUID(), uid);
            QVERIFY(m_road->typeProgram({"LD X1", "OUT Y0"}));
            QVERIFY(roadtest::writeThroughMenu(w));
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(w.actionFile()->closeAction());
        }
        QVERIFY(!project::instance());
        const QStringList asked = readWithoutProject();
        QVERIFY2(project::instance(), qPrintable(asked.join('\n')));
        QCOMPARE(project::instance()->plcType(), type);
        QCOMPARE(project::instance()->plcUID(), uid);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Upload succeed .")),
                 qPrintable(asked.join('\n') + '\n' + w.outputDock()->messages().join('\n')));

        QVERIFY(addSymbol(w, QStringLiteral("start"), QStringLiteral("X0")));
        // Back to MAIN's tab.
        MdiWindowBase *main =
            mainProgram(w) ? static_cast<MdiWindowBase *>(mainProgram(w)) : mainBlock(w);
        QVERIFY(main);
        QTabBar *tabs = w.middleWin()->findChild<QTabBar *>();
        QVERIFY(tabs);
        int tab = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String("MAIN"))
                tab = i;
        QVERIFY2(tab >= 0, qPrintable(QString::number(tabs->count())));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        QVERIFY(w.middleWin()->currentSubWindow() == main);
        QVERIFY2(mainView(w), qPrintable(programList(w).join('|')));
        // The program read back opens in the ladder view.
        QVERIFY(!mainProgram(w) || mainProgram(w)->getCodeMode() == 0);
        TV_TRY_VERIFY(mainView(w)->isVisible());
        if (programTableView *table = mainProgram(w) ? mainProgram(w)->getTableView() : nullptr)
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->currentIndex()).center());
        // The read rung's contact is overtyped; an empty MAIN takes the whole rung.
        QVERIFY(m_road->typeProgram(programList(w).isEmpty() ? QStringList{"LD start", "OUT Y0"}
                                                             : QStringList{"LD start"}));
        const QStringList listed = programList(w);
        QVERIFY2(listed.mid(listed.size() - 2) == QStringList({contact, "OUT Y0"}),
                 qPrintable(listed.join('|')));

        // Typing kept MAIN in front.
        QVERIFY2(w.middleWin()->currentSubWindow() == main,
                 qPrintable(w.middleWin()->currentSubWindow()
                                ? w.middleWin()->currentSubWindow()->windowTitle()
                                : QStringLiteral("none")));
        ActionDebug *debug = w.actionDebug();
        QVERIFY2(debug->simulatingAction->isEnabled(),
                 qPrintable(w.middleWin()->currentSubWindow()->windowTitle()));
        pressInMain(w, Qt::Key_R, Qt::AltModifier);
        QVERIFY2(debug->simulatingAction->isChecked(),
                 qPrintable(w.outputDock()->messages().join('\n')));
        simulatePLCStateDlg *panel = simulatePLCStateDlg::current();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(panel->isRunChecked());
        QCOMPARE(w.statusTexts().at(1), QStringLiteral("RUN"));
        simulaterThread *sim = simulaterThread::instance();
        QVERIFY(sim);
        TV_TRY_VERIFY(sim->scanCount() > 2);
        TV_TRY_COMPARE(shownBy(w, QStringLiteral("OUT Y0")), QStringLiteral("0"));
        const qint32 on = 1;
        sim->writeDevice(QStringLiteral("X"), 0, 1, &on);
        TV_TRY_COMPARE(shownBy(w, QStringLiteral("OUT Y0")), QStringLiteral("1"));
        qint32 y0 = 0;
        sim->readDevice(QStringLiteral("Y"), 0, 1, &y0);
        QCOMPARE(y0 & 0xFFFF, 1);

        pressInMain(w, Qt::Key_R, Qt::AltModifier);
        QVERIFY(!debug->simulatingAction->isChecked());
        QVERIFY(!panel->isVisible());
    }

    // Alt+U while simulating or monitoring opens the value dialog, aimed at the contact
    // under the cursor; on an empty cell it opens as it stands. In a function-block window
    // the contact is the one of the cursor's network: here one in a network added below.
    void changeCurrentValueAtTheCursor_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("simulating");
        QTest::addColumn<bool>("onContact");
        QTest::addColumn<bool>("networkBelow");
        for (const char *model : {"RZ30", "RZ50"}) {
            QTest::addRow("%s simulating, contact", model) << model << true << true << false;
            QTest::addRow("%s simulating, empty cell", model) << model << true << false << false;
            QTest::addRow("%s monitoring, contact", model) << model << false << true << false;
            QTest::addRow("%s monitoring, empty cell", model) << model << false << false << false;
        }
        QTest::newRow("RZ50 simulating, contact in a network added below")
            << "RZ50" << true << true << true;
    }
    void changeCurrentValueAtTheCursor()
    {
        QFETCH(QString, model);
        QFETCH(bool, simulating);
        QFETCH(bool, onContact);
        QFETCH(bool, networkBelow);
        tvemu::ControllerConfig cfg;
        cfg.model = model;
        m_road->controller().reset(cfg);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Values"), model));
        QVERIFY(m_road->typeProgram({"LD X3", "OUT Y0"}));

        // Typing left the cursor on the empty first cell of the next rung; for the contact
        // it goes back up to the first rung's first cell (a click in a network).
        QWidget *view = mainView(w);
        QVERIFY(view);
        const auto atCursor = [&]() -> const instructionBaseClass * {
            if (fbProgramWnd *block = mainBlock(w)) {
                auto *area = static_cast<fbCodeArea *>(view);
                if (block->contentFrame()->currentNetwork() != 0)
                    return nullptr;
                const codeAreaCell *c = area->cellAt(area->cursorRow(), area->cursorColumn());
                return c ? c->element() : nullptr;
            }
            auto *table = static_cast<programTableView *>(view);
            const ladderCell *c = table->getNetworkData()->cellAt(table->currentDataRow(),
                                                                  table->currentDataColumn());
            return c ? c->element() : nullptr;
        };
        QVERIFY(!atCursor());
        if (onContact) {
            if (mainBlock(w)) {
                auto *area = static_cast<fbCodeArea *>(view);
                QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                                  QPoint(area->cellWidth() / 2, fbCodeArea::kLineHeight + 20));
            } else {
                view->setFocus();
                for (int i = 0; i < 4 && !atCursor(); ++i)
                    QTest::keyClick(view, Qt::Key_Up);
            }
            QVERIFY(atCursor());
            QCOMPARE(atCursor()->operands().value(0), QStringLiteral("X3"));
        }
        if (networkBelow) {
            QString why;
            QVERIFY2(tvtest::triggerAsUser(w.actionEdit()->addNetworkDownAction, &why),
                     qPrintable(why));
            fbContentFrame *frame = mainBlock(w)->contentFrame();
            QCOMPARE(frame->currentNetwork(), 1);
            QVERIFY(RoadShell::typeIntoNetwork(mainBlock(w), {"LD X4", "OUT Y1"}, 1));
            fbCodeArea *below = frame->item(1) ? frame->item(1)->codeArea() : nullptr;
            QVERIFY(below);
            QTest::mouseClick(below->viewport(), Qt::LeftButton, {},
                              QPoint(below->cellWidth() / 2, fbCodeArea::kLineHeight + 20));
            QCOMPARE(frame->currentNetwork(), 1);
            const codeAreaCell *c = below->cellAt(below->cursorRow(), below->cursorColumn());
            QVERIFY(c && c->element());
            QCOMPARE(c->element()->operands().value(0), QStringLiteral("X4"));
        }

        ActionDebug *debug = w.actionDebug();
        if (simulating) {
            pressInMain(w, Qt::Key_R, Qt::AltModifier);
            QVERIFY(debug->simulatingAction->isChecked());
        } else {
            pressInMain(w, Qt::Key_M, Qt::AltModifier);
            QVERIFY(debug->monitoringAction->isChecked());
            TV_TRY_VERIFY(communication::instance()->isRunning());
        }
        auto *dialog = w.findChild<writeRegDlg *>();
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        QVERIFY(debug->writeValueAction->isEnabled());
        pressInMain(w, Qt::Key_U, Qt::AltModifier);
        QVERIFY(dialog->isVisible());
        if (onContact)
            QCOMPARE(dialog->registers().value(0),
                     networkBelow ? QStringLiteral("X4") : QStringLiteral("X3"));
        else
            QVERIFY(!dialog->registers().contains(QStringLiteral("X3")));
        dialog->hide();
        if (simulating)
            pressInMain(w, Qt::Key_R, Qt::AltModifier);
        else
            pressInMain(w, Qt::Key_M, Qt::AltModifier);
        QVERIFY(!debug->simulatingAction->isChecked() && !debug->monitoringAction->isChecked());
    }

    // Compile All converts the function-block windows in the background; the symbol
    // table in use keeps its Undo, and Ctrl+Z still takes the inserted row back.
    void compileAllKeepsUndoOfTheWindowInUse()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Undo"), QStringLiteral("RZ50")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QAction *undo = w.actionEdit()->undoAction;
        QVERIFY(addSymbol(w, QStringLiteral("lamp"), QStringLiteral("Y0")));
        auto *s = qobject_cast<symbolWnd *>(w.middleWin()->currentSubWindow());
        QVERIFY(s);
        QVERIFY2(w.middleWin()->currentSubWindow() == s,
                 qPrintable(w.middleWin()->currentSubWindow()
                                ? w.middleWin()->currentSubWindow()->windowTitle()
                                : QStringLiteral("none")));
        symbolTableViewModel *table = s->tableView()->tableModel();
        const int row = table->rowCount() - 1;
        QCOMPARE(table->cellText(row, 1), QStringLiteral("Y0"));
        QVERIFY(undo->isEnabled());

        QApplication::setActiveWindow(&w);
        s->tableView()->setFocus();
        QVERIFY(w.actionPlc()->compileAllAction->isEnabled());
        QTest::keyClick(s->tableView(), Qt::Key_F7, Qt::ControlModifier);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Compile succeed .")),
                 qPrintable(w.outputDock()->messages().join('\n')));
        QVERIFY(w.middleWin()->currentSubWindow() == s);
        QVERIFY(undo->isEnabled());
        QTest::keyClick(s->tableView(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(table->cellText(row, 1) != QStringLiteral("Y0"));
    }
};

TV_TEST_CLASS(TestSimulationRoad)
#include "tst_simulationroad.moc"
