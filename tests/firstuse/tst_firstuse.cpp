// The running program tried as a new user tries it, against the controller emulator:
// the Debug menu beside each kind of window, the entry fields of the register write
// dialog, the symbol table and the IP editor, the batch monitor's and the monitor table's
// scrolling, the status bar and the compile output, and the PID box of an RZ50 network
// through compile and undo.
#include "actiondebug.h"
#include "actionfile.h"
#include "actionedit.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "batchmonitortabwnd.h"
#include "buttonstabledock.h"
#include "codeareamodel.h"
#include "commconfigdlg.h"
#include "crossrefview.h"
#include "crosswnd.h"
#include "datablockwnd.h"
#include "fbcodearea.h"
#include "keeppicture.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "inputwidgets.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "mainwindow.h"
#include "menus.h"
#include "middlewin.h"
#include "monitortableview.h"
#include "monitortablewnd.h"
#include "newprojectdlg.h"
#include "outputdock.h"
#include "pidconfiguredlg.h"
#include "programtableview.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "qiplineedit.h"
#include "roadshell.h"
#include "scriptedinteraction.h"
#include "sfcwnd.h"
#include "simthread.h"
#include "symboltableitemdelegate.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "writeregdlg.h"
#include "useraction.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using roadtest::RoadShell;
using shelltest::buttonOf;

void registerProgramWindow();
void registerFbProgramWindow();
void registerSymbolWindow();
void registerMonitorTableWindow();
void registerBatchMonitorWindow();
void registerCrossWindow();
void registerDataBlockWindow();
void registerSfcWindow();

namespace {

QStandardItem *treeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> found =
        view->getModel()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A left click on the project tree's item of that text.
bool clickTree(MainWindow &w, const QString &text)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    QStandardItem *item = treeItem(w, text);
    if (!item)
        return false;
    view->scrollTo(item->index());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(item->index()).center());
    return true;
}

// The tree's context menu entry on the item of that text.
bool treeMenu(MainWindow &w, const QString &text, const QString &entry)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    QStandardItem *item = treeItem(w, text);
    if (!item)
        return false;
    tvtest::ScriptedInteraction ui;
    ui.answerMenu(entry);
    view->scrollTo(item->index());
    view->setCurrentIndex(item->index());
    emit view->customContextMenuRequested(view->visualRect(item->index()).center());
    return ui.pendingAnswers() == 0;
}

// Keys as the user types them: each goes to the widget that has the keyboard focus then.
void typeKeys(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, "no widget has the keyboard focus");
        QTest::keyClick(focus, ch.toLatin1());
    }
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : QApplication::activeWindow(), key, modifiers);
}

bool activate(QWidget *w)
{
    w->activateWindow();
    QApplication::setActiveWindow(w->window());
    return QTest::qWaitForWindowActive(w->window());
}

QAction *menuTitle(MainWindow &w, QMenu *menu)
{
    for (QAction *a : w.menuBar()->actions())
        if (a->menu() == menu)
            return a;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------

// The Debug menu and its entries beside each kind of window: open where an entry can act,
// shut and drawn so where none can; the simulation starts only from the project's code.
class TestFirstUseDebugMenu : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;
    MainWindow &window() { return m_road->window(); }

    // The Debug title drawn in the menu bar.
    QImage title(QAction *debug)
    {
        QMenuBar *bar = window().menuBar();
        QCoreApplication::processEvents();
        return bar->grab(bar->actionGeometry(debug)).toImage();
    }
    // A click on the Debug title: the menu when it opened, else null.
    QMenu *clickTitle(QAction *debug)
    {
        QMenuBar *bar = window().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(debug).center());
        QMenu *menu = debug->menu();
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, tvtest::scaledMs(300)))
            return nullptr;
        return menu;
    }
    void closeMenu(QMenu *menu)
    {
        menu->hide();
        QMenuBar *bar = window().menuBar();
        QTest::mouseMove(bar, QPoint(bar->width() - 2, bar->height() / 2));
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerMonitorTableWindow();
        registerBatchMonitorWindow();
        registerDataBlockWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE k : {WND_PROGRAM, WND_MONITOR, WND_BATCH_MONITOR, WND_DATA_BLOCK})
            MiddleWin::setWndFactory(k, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    void byWindow()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Debugging"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        ActionDebug *debug = w.actionDebug();
        QAction *debugTitle = menuTitle(w, w.menuDebug()->menu());
        QVERIFY(debugTitle && debugTitle->isVisible());

        // MAIN's ladder: everything can act.
        QVERIFY(debugTitle->isEnabled());
        QVERIFY(debug->monitoringAction->isEnabled());
        QVERIFY(debug->simulatingAction->isEnabled());
        const QImage open = title(debugTitle);

        // A monitor table: its values are monitored, so the menu opens with monitoring;
        // the simulation does not start from it.
        QVERIFY(treeMenu(w, QStringLiteral("Component Monitoring Table"),
                         QStringLiteral("Insert Monitor Table")));
        QVERIFY(clickTree(w, QStringLiteral("MonitorTable_1")));
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndType(), int(WND_MONITOR));
        QVERIFY(debugTitle->isEnabled());
        QMenu *menu = clickTitle(debugTitle);
        QVERIFY2(menu, "the Debug menu did not open beside a monitor table");
        QVERIFY(debug->monitoringAction->isEnabled());
        QVERIFY(debug->writeValueAction->isEnabled());
        QVERIFY(!debug->simulatingAction->isEnabled());
        closeMenu(menu);

        // The batch monitor the same.
        QVERIFY(clickTree(w, QStringLiteral("Batch Monitoring Tables")));
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndType(), int(WND_BATCH_MONITOR));
        QVERIFY(debugTitle->isEnabled());
        menu = clickTitle(debugTitle);
        QVERIFY2(menu, "the Debug menu did not open beside the batch monitor");
        QVERIFY(debug->monitoringAction->isEnabled());
        QVERIFY(!debug->simulatingAction->isEnabled());
        closeMenu(menu);

        // The data block: nothing of the menu acts on it; the title is shut, looks shut,
        // and the keys of its entries do nothing.
        QVERIFY(clickTree(w, QStringLiteral("Data Block")));
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndType(), int(WND_DATA_BLOCK));
        QVERIFY(!debugTitle->isEnabled());
        tvtest::keepPicture(&w, QStringLiteral("data-block"));
        for (QAction *a : w.menuDebug()->menu()->actions())
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(!clickTitle(debugTitle));
        QVERIFY2(title(debugTitle) != open, "the shut Debug title is drawn as an open one");
        QVERIFY(activate(&w));
        pressKey(Qt::Key_R, Qt::AltModifier);
        QVERIFY(!debug->simulatingAction->isChecked());

        // Back to MAIN: a simulation started there can be ended beside the data block.
        QVERIFY(clickTree(w, QStringLiteral("MAIN")));
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndType(), int(WND_PROGRAM));
        QVERIFY(debugTitle->isEnabled());
        QCOMPARE(title(debugTitle), open);
        QVERIFY(debug->simulatingAction->isEnabled());
        TV_TRIGGER(debug->simulatingAction);
        QVERIFY(debug->simulatingAction->isChecked());
        QVERIFY(clickTree(w, QStringLiteral("Data Block")));
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndType(), int(WND_DATA_BLOCK));
        QVERIFY(debugTitle->isEnabled());
        QVERIFY(debug->simulatingAction->isEnabled());
        QVERIFY(!debug->monitoringAction->isEnabled());
        TV_TRIGGER(debug->simulatingAction);
        QVERIFY(!debug->simulatingAction->isChecked());
        QVERIFY(!debug->simulatingAction->isEnabled());
        QVERIFY(!debugTitle->isEnabled());
    }
};

// ---------------------------------------------------------------------------------------

// Entry fields as a new user fills them, with the keyboard: Tab leaves a field for the
// next one with what was typed taken, a dot in an IP address moves to the next octet.
class TestFirstUseEntries : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;
    MainWindow &window() { return m_road->window(); }

    static writeRegDlg *shownWriteDialog()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<writeRegDlg *>(top))
                if (d->isVisible())
                    return d;
        return nullptr;
    }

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
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // Debug > Change current value while simulating: a name typed and left with Tab
    // brings its data type, so Set and On write it.
    void writeDialogNameLeftWithTab()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Write"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        ActionDebug *debug = w.actionDebug();
        QVERIFY(debug->simulatingAction->isEnabled());
        TV_TRIGGER(debug->simulatingAction);
        QVERIFY(debug->simulatingAction->isChecked());
        simulaterThread *sim = simulaterThread::instance();
        QVERIFY(sim);
        QVERIFY(debug->writeValueAction->isEnabled());
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(debug->writeValueAction);
        writeRegDlg *dlg = nullptr;
        TV_TRY_VERIFY((dlg = shownWriteDialog()) != nullptr);
        QVERIFY(activate(dlg));
        auto *name = dlg->findChild<QComboBox *>(QStringLiteral("regName"));
        auto *type = dlg->findChild<QComboBox *>(QStringLiteral("dataType"));
        auto *value = dlg->findChild<QLineEdit *>(QStringLiteral("regValue"));
        QVERIFY(name && type && value);
        type->setCurrentIndex(0); // BIT, as the dialog starts

        const auto enterName = [&](const QString &text) {
            QTest::mouseClick(name->lineEdit(), Qt::LeftButton);
            TV_TRY_VERIFY(name->hasFocus() || name->lineEdit()->hasFocus());
            name->lineEdit()->selectAll();
            pressKey(Qt::Key_Delete);
            typeKeys(text);
            pressKey(Qt::Key_Tab);
        };

        // D10 under BIT: Tab brings WORD, and Set writes the value typed.
        enterName(QStringLiteral("d10"));
        QCOMPARE(type->currentText(), QStringLiteral("WORD"));
        QTest::mouseClick(value, Qt::LeftButton);
        value->selectAll();
        typeKeys(QStringLiteral("1234"));
        QPushButton *set = dlg->findChild<QPushButton *>(QStringLiteral("set"));
        QVERIFY(set && set->isVisible());
        QTest::mouseClick(set, Qt::LeftButton);
        QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        qint32 v = 0;
        TV_TRY_VERIFY((sim->readDevice(QStringLiteral("D"), 10, 1, &v), (v & 0xFFFF) == 1234));

        // M5 under WORD: Tab brings BIT, and On sets it.
        enterName(QStringLiteral("m5"));
        QCOMPARE(type->currentText(), QStringLiteral("BIT"));
        QPushButton *on = dlg->findChild<QPushButton *>(QStringLiteral("on"));
        QVERIFY(on && on->isVisible());
        QTest::mouseClick(on, Qt::LeftButton);
        QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        TV_TRY_VERIFY((sim->readDevice(QStringLiteral("M"), 5, 1, &v), (v & 1) == 1));
        dlg->hide();
        TV_TRIGGER(debug->simulatingAction);
    }

    // The symbol table: symbol, Tab, address, Tab, note, Return fills the three cells of
    // the row, each with its own text.
    void symbolTableTabMovesOn()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Symbols"), QStringLiteral("RZ30")));
        QVERIFY(clickTree(w, QStringLiteral("GlobalSymbol")));
        symbolWnd *s = nullptr;
        TV_TRY_VERIFY((s = qobject_cast<symbolWnd *>(
                           w.middleWin()->findWnd(WND_SYMBOL, QStringLiteral("GlobalSymbol")))) &&
                      w.middleWin()->currentSubWindow() == s);
        symbolTableView *view = s->tableView();
        QVERIFY(activate(view));
        view->setFocus();
        s->toEndPosAll();
        const int rows = view->tableModel()->rowCount();
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->tableModel()->rowCount(), rows + 1);
        const int r = rows;
        QCOMPARE(view->currentIndex(), view->tableModel()->index(r, 0));
        TV_TRY_VERIFY(view->hasFocus());

        typeKeys(QStringLiteral("LAMP"));
        pressKey(Qt::Key_Tab);
        typeKeys(QStringLiteral("y7"));
        pressKey(Qt::Key_Tab);
        typeKeys(QStringLiteral("red lamp"));
        pressKey(Qt::Key_Return);
        const symbolTableViewModel *m = view->tableModel();
        QCOMPARE(QStringList({m->cellText(r, 0), m->cellText(r, 1), m->cellText(r, 2)}),
                 QStringList({"LAMP", "Y7", "red lamp"}));
        QVERIFY(!view->delegate()->editorOf(0)->isVisible());
        QVERIFY(!view->delegate()->editorOf(1)->isVisible());

        // Shift+Tab goes back a cell with the text taken.
        view->setCurrentIndex(m->index(r, 1));
        view->setFocus();
        typeKeys(QStringLiteral("y6"));
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(m->cellText(r, 1), QStringLiteral("Y6"));
        QCOMPARE(view->currentIndex(), m->index(r, 0));
        QCOMPARE(m->cellText(r, 0), QStringLiteral("LAMP"));
    }

    void ipAddressTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address");
        QTest::newRow("loopback") << "127.0.0.1"
                                  << "127.0.0.1";
        QTest::newRow("short octets") << "10.2.30.4"
                                      << "10.2.30.4";
        QTest::newRow("full octets") << "192.168.100.254"
                                     << "192.168.100.254";
        QTest::newRow("a dot too many") << "1..2.3.4"
                                        << "1.2.3.4";
    }
    // Tool > Communication Config, Ethernet: the address typed with its dots lands in
    // the four octets.
    void ipAddressTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, address);
        QVERIFY(m_road->newProject(QStringLiteral("Address"), QStringLiteral("RZ30")));
        QAction *action = window().actionTool()->commConfig();
        QVERIFY(action->isVisible() && action->isEnabled());
        tvtest::ScriptedInteraction ui;
        QString shown;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<commConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            QIPLineEdit *start = dlg->findChildren<QIPLineEdit *>().value(0);
            if (!start || !start->isVisibleTo(dlg) || !activate(dlg))
                return int(QDialog::Rejected);
            for (int i = 0; i < 4; ++i)
                start->field(i)->clear();
            QTest::mouseClick(start->field(0), Qt::LeftButton);
            if (!QTest::qWaitFor([start] { return start->field(0)->hasFocus(); }, tvtest::waitMs()))
                return int(QDialog::Rejected);
            typeKeys(typed);
            shown = start->text();
            return int(QDialog::Rejected);
        });
        TV_TRIGGER(action);
        QCOMPARE(shown, address);
    }
};

// ---------------------------------------------------------------------------------------

// Scrolling the monitors: the batch monitor's box names the first row without keeping
// every scroll step, the monitor table polls the row showing in part at its top.
class TestFirstUseMonitors : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;
    MainWindow &window() { return m_road->window(); }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerMonitorTableWindow();
        registerBatchMonitorWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE k : {WND_PROGRAM, WND_MONITOR, WND_BATCH_MONITOR})
            MiddleWin::setWndFactory(k, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    void batchBoxKeepsWhatWasAskedFor()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Batch"), QStringLiteral("RZ30")));
        QVERIFY(clickTree(w, QStringLiteral("Batch Monitoring Tables")));
        BatchMonitorTabWnd *batch = nullptr;
        TV_TRY_VERIFY((batch = qobject_cast<BatchMonitorTabWnd *>(w.middleWin()->findWnd(
                           WND_BATCH_MONITOR, QStringLiteral("Batch Monitoring_1")))) &&
                      batch->isVisible());
        QComboBox *box = batch->componentBox();
        const auto enter = [box](const QString &text) {
            QLineEdit *line = box->lineEdit();
            line->setFocus();
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
            QTest::keyClicks(line, text);
            QTest::keyClick(line, Qt::Key_Return);
        };
        enter(QStringLiteral("D0"));
        QCOMPARE(batch->grid()->item(0, 0)->text(), QStringLiteral("D0"));
        tvtest::keepPicture(&w, QStringLiteral("batch-monitor"));
        const int entries = box->count();
        QVERIFY(entries >= 1);

        // Forty steps down the scroll bar's arrow, then back up by the wheel.
        QScrollBar *bar = batch->scrollBar();
        for (int i = 0; i < 40; ++i)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(batch->grid()->item(0, 0)->text(), QStringLiteral("D40"));
        QCOMPARE(box->currentText(), QStringLiteral("D40"));
        QCOMPARE(box->count(), entries);
        for (int i = 0; i < 10; ++i)
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(box->currentText(), QStringLiteral("D30"));
        QCOMPARE(box->count(), entries);

        // What is asked for is kept once, the row a scroll showed is not.
        enter(QStringLiteral("D500"));
        enter(QStringLiteral("D0"));
        enter(QStringLiteral("D500"));
        QStringList kept;
        for (int i = 0; i < box->count(); ++i)
            kept << box->itemText(i);
        QCOMPARE(kept.count(QStringLiteral("D500")), 1);
        QCOMPARE(kept.count(QStringLiteral("D0")), 1);
        QVERIFY2(!kept.contains(QStringLiteral("D30")), qPrintable(kept.join(',')));
        for (int i = 0; i < 5; ++i)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(box->currentText(), QStringLiteral("D505"));
        QCOMPARE(box->count(), kept.size());
        for (int i = 0; i < box->count(); ++i)
            QCOMPARE(box->itemText(i), kept.at(i));
    }

    // Simulating, a monitor table of 60 registers scrolled to its end shows a value in
    // every row it shows, the one cut at the top included.
    void monitorTableEndShowsEveryRow()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Table"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(treeMenu(w, QStringLiteral("Component Monitoring Table"),
                         QStringLiteral("Insert Monitor Table")));
        QVERIFY(clickTree(w, QStringLiteral("MonitorTable_1")));
        monitorTableWnd *table = nullptr;
        TV_TRY_VERIFY((table = qobject_cast<monitorTableWnd *>(w.middleWin()->findWnd(
                           WND_MONITOR, QStringLiteral("MonitorTable_1")))) &&
                      w.middleWin()->currentSubWindow() == table);
        // The rows as the table's import takes them: five header lines, the rows, an end.
        QList<QStringList> lines;
        for (int i = 0; i < 5; ++i)
            lines << QStringList{QString()};
        for (int i = 0; i < 60; ++i)
            lines << QStringList{QStringLiteral("D%1").arg(i), QStringLiteral("WORD"),
                                 QStringLiteral("DEC")};
        lines << QStringList{QString()};
        MonitorTableView *view = table->view();
        view->importRows(lines);
        QCOMPARE(view->rowCount(), 60);
        QTableWidget *grid = view->table();
        // A height that leaves part of a row at the top once scrolled to the end.
        if (grid->viewport()->height() % grid->verticalHeader()->defaultSectionSize() == 0)
            table->resize(table->width(), table->height() - 7);
        TV_TRY_VERIFY(grid->viewport()->height() % grid->verticalHeader()->defaultSectionSize() !=
                      0);

        // Simulating from MAIN, then back to the table and to its end.
        QVERIFY(clickTree(w, QStringLiteral("MAIN")));
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndType(), int(WND_PROGRAM));
        ActionDebug *debug = w.actionDebug();
        QVERIFY(debug->simulatingAction->isEnabled());
        TV_TRIGGER(debug->simulatingAction);
        QVERIFY(debug->simulatingAction->isChecked());
        const qint32 seven = 7;
        for (int i = 0; i < 60; ++i)
            simulaterThread::instance()->writeDevice(QStringLiteral("D"), i, 1, &seven);
        QVERIFY(clickTree(w, QStringLiteral("MonitorTable_1")));
        TV_TRY_VERIFY(w.middleWin()->currentSubWindow() == table);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QScrollBar *bar = grid->verticalScrollBar();
        TV_TRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
        const int top = grid->rowAt(0);
        const int bottom = grid->rowAt(grid->viewport()->height() - 1);
        QVERIFY2(top >= 0 && top < bar->value(), "no row shows in part at the top");
        QCOMPARE(bottom, 59);
        for (int r = top; r <= bottom; ++r)
            TV_TRY_COMPARE(grid->item(r, MonitorTableView::ValueColumn)->text(),
                           QStringLiteral("7"));
        tvtest::keepPicture(&w, QStringLiteral("monitor-table"));
        TV_TRIGGER(debug->simulatingAction);
    }
};

// ---------------------------------------------------------------------------------------

// What the status bar and the compile output tell a new user.
class TestFirstUseMessages : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;
    MainWindow &window() { return m_road->window(); }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerCrossWindow();
        registerSfcWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE k : {WND_PROGRAM, WND_CROSS, WND_SFC})
            MiddleWin::setWndFactory(k, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // The cross reference with no use in it, then filled by Compile All: the status bar
    // shows no made-up position.
    void crossReferenceShowsNoMadeUpPosition()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Cross"), QStringLiteral("RZ30")));
        QVERIFY(clickTree(w, QStringLiteral("Cross Reference Table")));
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndType(), int(WND_CROSS));
        auto *cross = qobject_cast<crossWnd *>(w.middleWin()->getCrossWnd());
        QVERIFY(cross && cross->view()->usageTable()->currentIndex().row() < 0);
        QVERIFY2(!w.statusTexts().at(5).contains(QLatin1String("-1")),
                 qPrintable(w.statusTexts().at(5)));

        QVERIFY(clickTree(w, QStringLiteral("MAIN")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(w.actionPlc()->compileAllAction->isEnabled());
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QVERIFY(clickTree(w, QStringLiteral("Cross Reference Table")));
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndType(), int(WND_CROSS));
        tvtest::keepPicture(&w, QStringLiteral("cross-reference"));
        QVERIFY2(!w.statusTexts().at(5).contains(QLatin1String("-1")),
                 qPrintable(w.statusTexts().at(5)));
    }
};

// ---------------------------------------------------------------------------------------

// The PID wizard's box in an RZ50 network, through compile, undo and the simulation's
// compile: laid out again, it keeps the rows it reaches down into.
class TestFirstUsePidBox : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;
    MainWindow &window() { return m_road->window(); }

    // The rows the PID box is drawn over in the network's grid, and the rows the grid
    // and its code area have for it; empty when the box is not there.
    static QString pidRows(fbCodeArea *a)
    {
        CodeAreaModel *g = a->grid();
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
                const instructionBaseClass *e = g->cellAt(r, c)->element();
                if (!e || !e->definition() || e->definition()->mnemonic() != "PID")
                    continue;
                const int span = CodeAreaModel::spanOf(e);
                int covered = 0;
                for (int k = 1; k < span && r + k < g->rowCount(); ++k)
                    covered += g->cellAt(r + k, c)->isCovered() ? 1 : 0;
                const int shown = (a->height() - fbCodeArea::kBaseHeight) / fbCodeArea::kRowHeight;
                return QStringLiteral("span %1 covered %2 grid %3 shown %4")
                    .arg(span)
                    .arg(covered)
                    .arg(g->rowCount() - r >= span)
                    .arg(shown - r >= span);
            }
        return QString();
    }

private slots:
    void initTestCase() { registerFbProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {}); }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    void keepsItsRows()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Pid"), QStringLiteral("RZ50")));
        fbProgramWnd *block = roadtest::mainBlock(w);
        QVERIFY(block);
        fbCodeArea *area = block->contentFrame()->item(0)->codeArea();
        TV_TRY_VERIFY(area->isVisible());
        QVERIFY(activate(area));
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                          QPoint(area->cellWidth() / 2, fbCodeArea::kLineHeight + 20));
        QToolButton *pid = w.quickButtonDock()->buttons().value(8);
        QVERIFY(pid && pid->isEnabled());
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([](QDialog *d) {
                auto *dlg = qobject_cast<PIDConfigureDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->show();
                QTest::mouseClick(shelltest::buttonOf(dlg, QStringLiteral("Confirm")),
                                  Qt::LeftButton);
                dlg->hide();
                return dlg->result();
            });
            QTest::mouseClick(pid, Qt::LeftButton);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        // Three inputs and an output: the box reaches into the row below its own.
        const QString whole = QStringLiteral("span 2 covered 1 grid 1 shown 1");
        QCOMPARE(pidRows(area), whole);

        // F7, then Ctrl+Z, as the user pressed them.
        QVERIFY(activate(area));
        area->setFocus();
        QVERIFY(w.actionPlc()->compileAction->isEnabled());
        pressKey(Qt::Key_F7);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Compile succeed .")),
                 qPrintable(w.outputDock()->messages().join('\n')));
        QCOMPARE(pidRows(block->contentFrame()->item(0)->codeArea()), whole);
        pressKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pidRows(block->contentFrame()->item(0)->codeArea()), whole);
        QStringList lines;
        QVERIFY(block->contentFrame()->toInstructionList(lines));
        QVERIFY(lines.contains(QStringLiteral("PID D200 D201 D202 D227")));

        // The simulation compiles the project again.
        ActionDebug *debug = w.actionDebug();
        QVERIFY(debug->simulatingAction->isEnabled());
        TV_TRIGGER(debug->simulatingAction);
        QVERIFY(debug->simulatingAction->isChecked());
        QCOMPARE(pidRows(block->contentFrame()->item(0)->codeArea()), whole);
        TV_TRIGGER(debug->simulatingAction);
    }
};

TV_TEST_CLASS(TestFirstUsePidBox)
TV_TEST_CLASS(TestFirstUseDebugMenu)
TV_TEST_CLASS(TestFirstUseEntries)
TV_TEST_CLASS(TestFirstUseMonitors)
TV_TEST_CLASS(TestFirstUseMessages)
#include "tst_firstuse.moc"
