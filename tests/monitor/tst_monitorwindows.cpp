// The monitor tables and the monitor dock inside the running program, against the
// controller emulator over TCP: a table opened from the project tree and typed into,
// Debug > Fast Monitor Table showing the dock, values following the controller's memory
// in both, a value typed into the dock reaching the controller, the link's list
// re-registered once for a burst of scrolls, a malformed reply and a lost link that say
// so and keep the rows, the simulator's values, and both lists after save and reopen.
#include "emulatedshell.h"

#include "actiondebug.h"
#include "connectfaildlg.h"
#include "faultdiagnosisdlg.h"
#include "fbprogramwnd.h"
#include "actiongroups.h"
#include "actionedit.h"
#include "actionfile.h"
#include "communication.h"
#include "controller.h"
#include "linksettings.h"
#include "linktest.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "monitordevices.h"
#include "monitordock.h"
#include "monitorfiles.h"
#include "monitortablewnd.h"
#include "monitortableview.h"
#include "buttonstabledock.h"
#include "ladderdata.h"
#include "programtableview.h"
#include "plc.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "simthread.h"
#include "tablecsv.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408variable.h"
#include "writeregdlg.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>

#include <memory>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Counts the link's re-registrations and passes everything on.
class CountingAccess : public MonitorDeviceAccess
{
public:
    CountingAccess() { m_before = tvmonitor::setDeviceAccess(this); }
    ~CountingAccess() override { tvmonitor::setDeviceAccess(m_before); }
    void read(const QString &n, int a, int c, void *b) override
    {
        tvmonitor::standardDeviceAccess().read(n, a, c, b);
    }
    void write(const QString &n, int a, int c, void *b) override
    {
        tvmonitor::standardDeviceAccess().write(n, a, c, b);
    }
    void refreshRunState() override { tvmonitor::standardDeviceAccess().refreshRunState(); }
    void relink(QList<VARIABLE> &list) override
    {
        ++relinks;
        lastList = list;
        tvmonitor::standardDeviceAccess().relink(list);
    }
    void stopLink() override
    {
        ++stops;
        tvmonitor::standardDeviceAccess().stopLink();
    }
    int relinks = 0;
    int stops = 0;
    QList<VARIABLE> lastList;

private:
    MonitorDeviceAccess *m_before = nullptr;
};

QStandardItem *treeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> items =
        reinterpret_cast<QStandardItemModel *>(view->getModel())
            ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

// The user's click on a cell, then the text typed and Return.
// The cell editor the first key opened.
QLineEdit *openEditor(QTableWidget *table)
{
    for (QLineEdit *e : table->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

void typeInto(QTableWidget *table, int row, int column, const QString &text)
{
    const QModelIndex at = table->model()->index(row, column);
    table->scrollTo(at);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
    table->setFocus();
    QTest::keyClick(table, text.at(0).toLatin1());
    QLineEdit *editor = openEditor(table);
    QVERIFY2(editor, "no cell editor");
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the text once the key press is through.
    QPointer<QLineEdit> open(editor);
    TV_TRY_VERIFY(!open || !open->isVisible());
}

QString cell(QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// A right click inside the dock's table with the entry chosen from its menu.
void dockMenu(MonitorDock *dock, int row, const QString &entry)
{
    tvtest::ScriptedInteraction ui;
    ui.answerMenu(entry);
    QTableWidget *table = dock->table();
    const QPoint pos = table->visualItemRect(table->item(row, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table->viewport(), &event);
}

QStringList headers(QTableWidget *table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << table->horizontalHeaderItem(c)->text();
    return texts;
}

QStringList columnTexts(QTableWidget *table, int column, int rows)
{
    QStringList texts;
    for (int r = 0; r < rows; ++r)
        texts << cell(table, r, column);
    return texts;
}

// The current cell as "row,column".
QString at(QTableWidget *table)
{
    return QStringLiteral("%1,%2").arg(table->currentRow()).arg(table->currentColumn());
}

// A QString as a QDataStream writes it: UTF-16, big-endian.
QByteArray streamed(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return bytes;
}

// The interface back in English however the test ends.
class EnglishAfterwards
{
public:
    explicit EnglishAfterwards(MainWindow &w)
        : m_w(w)
    {}
    ~EnglishAfterwards() { m_w.actionSetting()->englishAction()->trigger(); }

private:
    MainWindow &m_w;
};

} // namespace

class TestMonitorWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<monitortest::EmulatedShell> m_env;

    MainWindow &window() { return m_env->window(); }
    Controller &controller() { return m_env->controller(); }

    monitorTableWnd *table(const QString &name)
    {
        return qobject_cast<monitorTableWnd *>(window().middleWin()->findWnd(WND_MONITOR, name));
    }

    // The project tree's Insert Monitor Table, then a click on the new table's item.
    monitorTableWnd *openNewTable()
    {
        MainWindow &w = window();
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Insert Monitor Table"));
            QStandardItem *node = treeItem(w, QStringLiteral("Component Monitoring Table"));
            if (!node)
                return nullptr;
            view->scrollTo(node->index());
            emit view->customContextMenuRequested(view->visualRect(node->index()).center());
        }
        return openFromTree(QStringLiteral("MonitorTable_1"));
    }

    // A click on the project tree's item of that name.
    bool clickTree(const QString &name)
    {
        MainWindow &w = window();
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        QStandardItem *item = treeItem(w, name);
        if (!item)
            return false;
        view->scrollTo(item->index());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(item->index()).center());
        return true;
    }

    monitorTableWnd *openFromTree(const QString &name)
    {
        return clickTree(name) ? table(name) : nullptr;
    }

    // The rows the tests type, with the type the Type editor gets where one is chosen.
    void typeRows(monitorTableWnd *wnd)
    {
        QTableWidget *t = wnd->view()->table();
        const QStringList regs{"d100", "M5", "K4M0", "C200", "SD8013", "Y17"};
        for (int r = 0; r < regs.size(); ++r)
            typeInto(t, r, MonitorTableView::RegColumn, regs.at(r));
        // C200 counts 32 bits: DWORD chosen in the floating type editor.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualItemRect(t->item(3, MonitorTableView::TypeColumn)).center());
        QComboBox *types = wnd->view()->typeEditor();
        QVERIFY(types->isVisible());
        QTest::keyClick(types, Qt::Key_Down); // WORD to DWORD
        QCOMPARE(cell(t, 3, MonitorTableView::TypeColumn), QStringLiteral("DWORD"));
    }

    // A key pressed in the main window where the user works: its focused widget.
    void pressInMain(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QApplication::setActiveWindow(&window());
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &window() ? focus : &window(), key, modifiers);
    }

    // A new emulator and project of that model.
    bool restartAs(const QString &model)
    {
        m_env.reset();
        m_env = std::make_unique<monitortest::EmulatedShell>();
        return m_env->start(QStringLiteral("Mon"), 800, model);
    }

    bool startMonitoring()
    {
        window().actionDebug()->monitoringAction->setChecked(true);
        return window().actionDebug()->monitoringAction->isChecked() &&
               QTest::qWaitFor([] { return communication::instance()->isRunning(); },
                               tvtest::waitMs());
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
        registerMonitorTableWindow();
        registerFbProgramWindow(); // the RZ50 family's programs
    }
    void cleanupTestCase()
    {
        for (WND_TYPE k : {WND_PROGRAM, WND_SYMBOL, WND_MONITOR, WND_FUNCTION_BLOCK})
            MiddleWin::setWndFactory(k, {});
    }
    void init()
    {
        MonitorDock::setPollIntervals(50, 10);
        MonitorTableView::setIntervals(50, 1, 100);
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Mon"), 800));
    }
    void cleanup()
    {
        m_env.reset();
        MonitorDock::setPollIntervals(1000, 10);
        MonitorTableView::setIntervals(100, 1, 100);
    }

    // Rows typed into a table opened from the tree resolve as entered; the values follow
    // the controller's memory while monitoring, and the poll marks nothing modified.
    void tableFollowsTheController()
    {
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(wnd));
        typeRows(wnd);
        QTableWidget *t = wnd->view()->table();
        QCOMPARE(cell(t, 0, MonitorTableView::RegColumn), QStringLiteral("D100")); // upper-cased
        QCOMPARE(cell(t, 1, MonitorTableView::TypeColumn), QStringLiteral("BIT"));
        QCOMPARE(cell(t, 1, MonitorTableView::ScaleColumn), QStringLiteral("Binary"));
        QCOMPARE(cell(t, 2, MonitorTableView::TypeColumn), QStringLiteral("WORD"));
        for (int r = 0; r < 6; ++r)
            QVERIFY2(wnd->view()->rows().at(r).valid, qPrintable(QString::number(r)));
        QCOMPARE(cell(t, 6, MonitorTableView::ValueColumn), QString());

        Controller &c = controller();
        c.setDevice("D", 100, 1234);
        for (int i = 0; i < 16; ++i)
            c.setDevice("M", i, (0x8025 >> i) & 1);
        c.setDevice("32CV", 200, 70000);
        c.setDevice("SD", 8013, 42);
        c.setDevice("Y", 15, 1);
        QVERIFY(startMonitoring());
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("1234"));
        TV_TRY_COMPARE(cell(t, 1, MonitorTableView::ValueColumn), QStringLiteral("1"));
        TV_TRY_COMPARE(cell(t, 2, MonitorTableView::ValueColumn), QString::number(qint16(0x8025)));
        TV_TRY_COMPARE(cell(t, 3, MonitorTableView::ValueColumn), QStringLiteral("70000"));
        TV_TRY_COMPARE(cell(t, 4, MonitorTableView::ValueColumn), QStringLiteral("42"));
        TV_TRY_COMPARE(cell(t, 5, MonitorTableView::ValueColumn), QStringLiteral("1"));
        c.setDevice("D", 100, -5);
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("-5"));

        // Saved, the values shown leave the project unmodified.
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        c.setDevice("D", 100, 77);
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("77"));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());

        w.actionDebug()->monitoringAction->setChecked(false);
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        QCOMPARE(cell(t, 0, MonitorTableView::ValueColumn), QString());
    }

    // A symbol typed into Reg Name stands for its device: the row shows the device, the
    // symbol as it is written, and the device's value while monitoring.
    void symbolTypedMonitorsItsDevice_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ30") << "RZ30";
        QTest::newRow("RZ50") << "RZ50";
    }
    void symbolTypedMonitorsItsDevice()
    {
        QFETCH(QString, model);
        if (model != QLatin1String("RZ30")) {
            m_env.reset();
            m_env = std::make_unique<monitortest::EmulatedShell>();
            QVERIFY(m_env->start(QStringLiteral("Mon"), 800, model));
        }
        MainWindow &w = window();
        auto *symbols = qobject_cast<symbolWnd *>(w.middleWin()->getFirstSymbolWnd());
        QVERIFY(symbols && symbols->tableView());
        symbols->tableView()->editContent(0, 0, QStringLiteral("Start"));
        symbols->tableView()->editContent(0, 1, QStringLiteral("X3"));
        QCOMPARE(w.middleWin()->symbolToAddress(QStringLiteral("Start")), QStringLiteral("X3"));
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("Start"));
        QCOMPARE(cell(t, 0, MonitorTableView::SymbolColumn), QStringLiteral("Start"));
        QCOMPARE(cell(t, 0, MonitorTableView::RegColumn), QStringLiteral("X3"));
        QCOMPARE(cell(t, 0, MonitorTableView::TypeColumn), QStringLiteral("BIT"));
        QVERIFY(wnd->view()->rows().at(0).valid);
        QCOMPARE(cell(t, 0, MonitorTableView::ValueColumn), QString());
        controller().setDevice("X", 3, 1);
        QVERIFY(startMonitoring());
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("1"));
        controller().setDevice("X", 3, 0);
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("0"));
        w.actionDebug()->monitoringAction->setChecked(false);
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        // A name no table holds stays refused.
        typeInto(t, 1, MonitorTableView::RegColumn, QStringLiteral("Stop"));
        QCOMPARE(cell(t, 1, MonitorTableView::ValueColumn), QStringLiteral("--"));
        QCOMPARE(cell(t, 1, MonitorTableView::SymbolColumn), QString());
    }

    // Five scrolls within the re-registration wait stop the link five times and hand it
    // the visible rows once.
    void scrollBurstReregistersOnce()
    {
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        wnd->resize(600, 250);
        for (int r = 0; r < 29; ++r)
            QTest::keyClick(t, Qt::Key_Down); // to the last row
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("D0"));
        QVERIFY(t->verticalScrollBar()->maximum() > 6);
        QVERIFY(startMonitoring());
        MonitorTableView::setIntervals(50, 1, tvtest::scaledMs(2000));
        CountingAccess counting;
        t->verticalScrollBar()->setValue(0);
        const QPoint at = t->viewport()->rect().center();
        for (int i = 0; i < 5; ++i) {
            QWheelEvent wheel(at, t->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(t->viewport(), &wheel);
        }
        QCOMPARE(counting.stops, 5);
        QCOMPARE(counting.relinks, 0);
        TV_TRY_COMPARE(counting.relinks, 1);
        QTest::qWait(tvtest::scaledMs(50)); // proves an absence: no second re-registration
        QCOMPARE(counting.relinks, 1);
        // The list holds the rows now visible, D0 scrolled away.
        const int first = t->verticalScrollBar()->value();
        QVERIFY(first > 0);
        for (const VARIABLE &v : qAsConst(counting.lastList))
            QVERIFY(!(v.name == "D" && v.number == 0));
        TV_TRY_VERIFY(communication::instance()->isRunning());
        window().actionDebug()->monitoringAction->setChecked(false);
    }

    // Delete Row while monitoring moves a row into view from below: the link is told, so
    // that the row shows its register's value, not a 0 nobody read.
    void deleteRowMonitorsTheRowMovedIntoView()
    {
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(wnd));
        QTableWidget *t = wnd->view()->table();
        QStringList lines;
        for (int i = 0; i < 40; ++i) {
            lines << QStringLiteral("D%1").arg(i);
            controller().setDevice("D", i, 100 + i);
        }
        QApplication::clipboard()->setText(lines.join('\n'));
        t->clearSelection();
        t->setCurrentCell(0, MonitorTableView::RegColumn);
        t->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 1), true);
        ActionEdit *edit = w.actionEdit();
        QVERIFY(edit->pasteAction->isEnabled());
        TV_TRIGGER(edit->pasteAction);
        QCOMPARE(cell(t, 39, MonitorTableView::RegColumn), QStringLiteral("D39"));
        QVERIFY(startMonitoring());
        TV_TRY_COMPARE(cell(t, 33, MonitorTableView::ValueColumn), QStringLiteral("133"));
        QCOMPARE(cell(t, 34, MonitorTableView::ValueColumn), QString()); // not shown

        t->setCurrentCell(0, MonitorTableView::RegColumn);
        QCOMPARE(t->verticalScrollBar()->value(), 0);
        QVERIFY(edit->delRowAction->isEnabled());
        TV_TRIGGER(edit->delRowAction);
        QCOMPARE(cell(t, 33, MonitorTableView::RegColumn), QStringLiteral("D34"));
        TV_TRY_COMPARE(cell(t, 33, MonitorTableView::ValueColumn), QStringLiteral("134"));
        QCOMPARE(t->verticalScrollBar()->value(), 0); // no scroll told the link
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("101"));
        w.actionDebug()->monitoringAction->setChecked(false);
        TV_TRY_VERIFY(!communication::instance()->isRunning());
    }

    // Debug > Fast Monitor Table shows the dock; its rows follow the controller, and a
    // value typed into the entry column reaches it.
    void dockFollowsAndWrites()
    {
        MainWindow &w = window();
        MonitorDock *dock = w.monitorDock();
        QVERIFY(dock && !dock->isVisible());
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        TV_TRY_VERIFY(dock->isVisible());
        QTableWidget *t = dock->table();
        QCOMPARE(t->rowCount(), 5);
        typeInto(t, 0, MonitorDock::ElementColumn, QStringLiteral("d100"));
        QCOMPARE(cell(t, 0, MonitorDock::ElementColumn), QStringLiteral("D100"));
        QCOMPARE(cell(t, 0, MonitorDock::TypeColumn), QStringLiteral("WORD"));
        typeInto(t, 1, MonitorDock::ElementColumn, QStringLiteral("Y17"));
        QCOMPARE(cell(t, 1, MonitorDock::TypeColumn), QStringLiteral("BIT"));
        typeInto(t, 2, MonitorDock::ElementColumn, QStringLiteral("D"));
        QCOMPARE(cell(t, 2, MonitorDock::ValueColumn), QStringLiteral("--"));
        // Enter on C199 of type WORD appends C200 as DWORD.
        typeInto(t, 3, MonitorDock::ElementColumn, QStringLiteral("C199"));
        t->setCurrentCell(3, 0);
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(t->rowCount(), 6);
        QCOMPARE(cell(t, 4, MonitorDock::ElementColumn), QStringLiteral("C200"));
        QCOMPARE(cell(t, 4, MonitorDock::TypeColumn), QStringLiteral("DWORD"));
        QCOMPARE(t->currentRow(), 4);

        // The monitor action is offered only online; beside the program window it starts.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Monitor start"));
            const QPoint pos = t->visualItemRect(t->item(0, 0)).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, t->viewport()->mapToGlobal(pos));
            QApplication::sendEvent(t->viewport(), &event);
            QVERIFY(!dock->isMonitoring());
            QVERIFY(!dock->monitorAction()->isEnabled());
        }
        Controller &c = controller();
        c.setDevice("D", 100, 321);
        c.setDevice("Y", 15, 1);
        c.setDevice("32CV", 200, 100000);
        QVERIFY(startMonitoring());
        dockMenu(dock, 0, QStringLiteral("Monitor start"));
        QVERIFY(dock->isMonitoring());
        QCOMPARE(dock->monitorAction()->text(), QStringLiteral("Monitor stop"));
        TV_TRY_COMPARE(cell(t, 0, MonitorDock::ValueColumn), QStringLiteral("321"));
        TV_TRY_COMPARE(cell(t, 1, MonitorDock::ValueColumn), QStringLiteral("1"));
        TV_TRY_COMPARE(cell(t, 4, MonitorDock::ValueColumn), QStringLiteral("100000"));
        QCOMPARE(cell(t, 2, MonitorDock::ValueColumn), QStringLiteral("--"));

        typeInto(t, 0, MonitorDock::EntryColumn, QStringLiteral("0x7FFF"));
        TV_TRY_COMPARE(c.device("D", 100), qint64(32767));
        QCOMPARE(cell(t, 0, MonitorDock::EntryColumn), QString());
        TV_TRY_COMPARE(cell(t, 0, MonitorDock::ValueColumn), QStringLiteral("32767"));
        // Out of range for a WORD: nothing is written, the entry is emptied.
        typeInto(t, 0, MonitorDock::EntryColumn, QStringLiteral("0x8000"));
        QCOMPARE(cell(t, 0, MonitorDock::EntryColumn), QString());
        QTest::qWait(tvtest::scaledMs(100)); // proves an absence: nothing written
        QCOMPARE(c.device("D", 100), qint64(32767));

        dockMenu(dock, 0, QStringLiteral("Monitor stop"));
        QVERIFY(!dock->isMonitoring());
        QCOMPARE(cell(t, 0, MonitorDock::ValueColumn), QString());
        QCOMPARE(cell(t, 2, MonitorDock::ValueColumn), QStringLiteral("--"));
        w.actionDebug()->monitoringAction->setChecked(false);
    }

    // The dock monitors and writes by the model's own map: a bit group changes its 16 bits
    // and no other, a bit of a word its one bit, and the RZ50 family's low SM and SD rows
    // are devices of their own.
    void dockWritesWhatItNames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ30") << "RZ30";
        QTest::newRow("RZ50") << "RZ50";
        QTest::newRow("RZ60") << "RZ60"; // firmware v1.35: the 32-bit map
    }
    void dockWritesWhatItNames()
    {
        QFETCH(QString, model);
        m_env.reset();
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Mon"), 800, model));
        MainWindow &w = window();
        // Beside a monitor table (the RZ50 family's programs are function blocks).
        QVERIFY(openNewTable());
        MonitorDock *dock = w.monitorDock();
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        TV_TRY_VERIFY(dock->isVisible());
        QTableWidget *t = dock->table();
        const bool lowRows = model != QLatin1String("RZ30");
        typeInto(t, 0, MonitorDock::ElementColumn, QStringLiteral("K4M0"));
        typeInto(t, 1, MonitorDock::ElementColumn, QStringLiteral("D200"));
        typeInto(t, 2, MonitorDock::ElementColumn, QStringLiteral("M16"));
        typeInto(t, 3, MonitorDock::ElementColumn,
                 lowRows ? QStringLiteral("SD100") : QStringLiteral("SD8013"));
        typeInto(t, 4, MonitorDock::ElementColumn,
                 lowRows ? QStringLiteral("SM100") : QStringLiteral("SM8002"));
        Controller &c = controller();
        c.setDevice("M", 0, 1);
        c.setDevice("M", 16, 1);
        c.setDevice("D", 200, 3);
        c.setDevice("D", 100, 9);
        c.setDevice("M", 100, 1);
        c.setDevice("SD", lowRows ? 100 : 8013, 77);
        c.setDevice("SM", lowRows ? 100 : 8002, 0);
        QVERIFY(startMonitoring());
        dockMenu(dock, 0, QStringLiteral("Monitor start"));
        QVERIFY(dock->isMonitoring());
        TV_TRY_COMPARE(cell(t, 1, MonitorDock::ValueColumn), QStringLiteral("3"));
        TV_TRY_COMPARE(cell(t, 0, MonitorDock::ValueColumn), QStringLiteral("1"));
        TV_TRY_COMPARE(cell(t, 3, MonitorDock::ValueColumn), QStringLiteral("77"));
        TV_TRY_COMPARE(cell(t, 4, MonitorDock::ValueColumn), QStringLiteral("0"));

        typeInto(t, 0, MonitorDock::EntryColumn, QStringLiteral("4660")); // 1234h
        const auto group = [&c](int first, int count) {
            qint64 v = 0;
            for (int i = 0; i < count; ++i)
                v |= c.device("M", first + i) << i;
            return v;
        };
        TV_TRY_COMPARE(group(0, 16), qint64(0x1234));
        TV_TRY_COMPARE(cell(t, 0, MonitorDock::ValueColumn), QStringLiteral("4660"));
        QCOMPARE(c.device("M", 16), qint64(1));
        QCOMPARE(cell(t, 2, MonitorDock::ValueColumn), QStringLiteral("1"));
        // A bit of a word from the write dialog the dock's row hands on.
        auto *dialog = qobject_cast<writeRegDlg *>(w.middleWin()->getWriteRegDlg());
        QVERIFY(dialog);
        dialog->show();
        dialog->findChild<QComboBox *>(QStringLiteral("regName"))->setEditText("D200.5");
        dialog->findChild<QComboBox *>(QStringLiteral("dataType"))->setCurrentText("BIT");
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("on")), Qt::LeftButton);
        TV_TRY_COMPARE(c.device("D", 200), qint64(3 | 0x20));
        TV_TRY_COMPARE(cell(t, 1, MonitorDock::ValueColumn), QStringLiteral("35"));
        dialog->close();
        // A low special register written is that register, not the data register.
        typeInto(t, 3, MonitorDock::EntryColumn, QStringLiteral("55"));
        TV_TRY_COMPARE(c.device("SD", lowRows ? 100 : 8013), qint64(55));
        QCOMPARE(c.device("D", 100), qint64(9));
        QCOMPARE(c.device("M", 100), qint64(1));
        dockMenu(dock, 0, QStringLiteral("Monitor stop"));
        w.actionDebug()->monitoringAction->setChecked(false);
    }

    // The dock monitors on its own on every model, whichever window is in front: opened
    // beside the program, with no monitor table open, and started with the symbol table in
    // front, its rows show what the controller holds, a row typed in later too.
    void dockMonitorsOnItsOwn_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ30") << "RZ30";
        QTest::newRow("RZ50") << "RZ50";
        QTest::newRow("RZ52") << "RZ52";
        QTest::newRow("RZ60") << "RZ60";
    }
    void dockMonitorsOnItsOwn()
    {
        QFETCH(QString, model);
        m_env.reset();
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Mon"), 800, model));
        MainWindow &w = window();
        QVERIFY(!w.middleWin()->findWnd(WND_MONITOR, QStringLiteral("MonitorTable_1")));
        MonitorDock *dock = w.monitorDock();
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        TV_TRY_VERIFY(dock->isVisible());
        QTableWidget *t = dock->table();
        typeInto(t, 0, MonitorDock::ElementColumn, QStringLiteral("D100"));
        typeInto(t, 1, MonitorDock::ElementColumn, QStringLiteral("M5"));
        typeInto(t, 2, MonitorDock::ElementColumn, QStringLiteral("K4Y0"));
        Controller &c = controller();
        c.setDevice("D", 100, 4321);
        c.setDevice("M", 5, 1);
        c.setDevice("Y", 2, 1);
        c.setDevice("Y", 8, 1);
        c.setDevice("D", 300, 555);
        TV_TRIGGER(w.actionDebug()->monitoringAction);
        QVERIFY(w.actionDebug()->monitoringAction->isChecked());
        TV_TRY_VERIFY(communication::instance()->isRunning());
        QVERIFY(clickTree(QStringLiteral("SymbolTable_1")));
        TV_TRY_COMPARE(int(w.middleWin()->getCurrentWndType()), int(WND_SYMBOL));
        dockMenu(dock, 0, QStringLiteral("Monitor start"));
        QVERIFY(dock->isMonitoring());
        TV_TRY_COMPARE(cell(t, 0, MonitorDock::ValueColumn), QStringLiteral("4321"));
        TV_TRY_COMPARE(cell(t, 1, MonitorDock::ValueColumn), QStringLiteral("1"));
        TV_TRY_COMPARE(cell(t, 2, MonitorDock::ValueColumn), QString::number(0x104));
        c.setDevice("D", 100, -7);
        TV_TRY_COMPARE(cell(t, 0, MonitorDock::ValueColumn), QStringLiteral("-7"));
        // A row typed in now is monitored too, not shown as a 0 nobody read.
        typeInto(t, 3, MonitorDock::ElementColumn, QStringLiteral("D300"));
        TV_TRY_COMPARE(cell(t, 3, MonitorDock::ValueColumn), QStringLiteral("555"));
        typeInto(t, 0, MonitorDock::EntryColumn, QStringLiteral("99"));
        TV_TRY_COMPARE(c.device("D", 100), qint64(99));
        TV_TRY_COMPARE(cell(t, 0, MonitorDock::ValueColumn), QStringLiteral("99"));
        dockMenu(dock, 0, QStringLiteral("Monitor stop"));
        QVERIFY(!dock->isMonitoring());
        TV_TRIGGER(w.actionDebug()->monitoringAction);
        QVERIFY(!w.actionDebug()->monitoringAction->isChecked());
    }

    // Debug > Write (Alt+U) beside the program: a bit group written changes its 16 bits and
    // no other, a bit of a word its one bit, on every model's map.
    void writeDialogWritesWhatItNames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ30") << "RZ30";
        QTest::newRow("RZ50") << "RZ50";
        QTest::newRow("RZ52") << "RZ52";
        QTest::newRow("RZ60") << "RZ60"; // firmware v1.35: the 32-bit map
    }
    void writeDialogWritesWhatItNames()
    {
        QFETCH(QString, model);
        QVERIFY(restartAs(model));
        MainWindow &w = window();
        Controller &c = controller();
        c.setDevice("M", 1, 1);
        c.setDevice("M", 16, 1);
        c.setDevice("M", 17, 1);
        c.setDevice("D", 100, 3);
        c.setDevice("D", 101, 7);
        c.setDevice("SD", 100, 11);
        TV_TRIGGER(w.actionDebug()->monitoringAction);
        TV_TRY_VERIFY(communication::instance()->isRunning());
        auto *dialog = qobject_cast<writeRegDlg *>(w.middleWin()->getWriteRegDlg());
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        QVERIFY(w.actionDebug()->writeValueAction->isEnabled());
        pressInMain(Qt::Key_U, Qt::AltModifier);
        TV_TRY_VERIFY(dialog->isVisible());
        tvtest::ScriptedInteraction seam;
        auto *name = dialog->findChild<QComboBox *>(QStringLiteral("regName"));
        auto *type = dialog->findChild<QComboBox *>(QStringLiteral("dataType"));
        auto *value = dialog->findChild<QLineEdit *>(QStringLiteral("regValue"));
        QVERIFY(name && name->lineEdit() && type && value);
        const auto enter = [](QLineEdit *field, const QString &text) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, text);
        };
        const auto group = [&c](int first, int count) {
            qint64 v = 0;
            for (int i = 0; i < count; ++i)
                v |= c.device("M", first + i) << i;
            return v;
        };
        enter(name->lineEdit(), QStringLiteral("K4M0"));
        type->setCurrentIndex(type->findText(QStringLiteral("WORD")));
        enter(value, QStringLiteral("4660")); // 1234h
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("set")), Qt::LeftButton);
        TV_TRY_COMPARE(group(0, 16), qint64(0x1234));
        QCOMPARE(group(16, 2), qint64(3));

        enter(name->lineEdit(), QStringLiteral("D100.5"));
        type->setCurrentIndex(type->findText(QStringLiteral("BIT")));
        // The name left for the button keeps the type: a bit of a word is a bit.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("on")), Qt::LeftButton);
        QCOMPARE(type->currentText(), QStringLiteral("BIT"));
        TV_TRY_COMPARE(c.device("D", 100), qint64(35));
        QCOMPARE(c.device("D", 101), qint64(7));
        QCOMPARE(c.device("SD", 100), qint64(11));
        QCOMPARE(group(0, 18), qint64(0x31234));
        QCOMPARE(seam.messageTexts(), QStringList());
        dialog->close();
        TV_TRIGGER(w.actionDebug()->monitoringAction);
    }

    // Debug > Fault Diagnosis (Alt+A) shows the controller's operation error on every
    // model's areas; a diagnosis whose reads the controller refuses says so.
    void diagnosisShowsTheControllersError_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("resultRead"); // the read of the result area
        QTest::newRow("RZ30") << "RZ30" << QByteArray("E001790");
        QTest::newRow("RZ50") << "RZ50" << QByteArray("E001790");
        QTest::newRow("RZ52") << "RZ52" << QByteArray("E001790");
        // Firmware v1.35: the areas at 00700000h and 00710000h.
        QTest::newRow("RZ60") << "RZ60" << QByteArray("u00710000");
    }
    void diagnosisShowsTheControllersError()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, resultRead);
        QVERIFY(restartAs(model));
        MainWindow &w = window();
        Controller &c = controller();
        c.setDevice("SM", 8067, 1);
        c.setDevice("SD", 8067, 6706);
        // The RZ50 family names the register of an error with a step in SD8060.
        if (model != QLatin1String("RZ30"))
            c.setDevice("SD", 8060, 8067);
        tvtest::ScriptedInteraction seam;
        QStringList shownCodes;
        QStringList failure;
        seam.answerDialog([&](QDialog *d) {
            auto *diagnosis = qobject_cast<faultDiagnosisDlg *>(d);
            if (!diagnosis)
                return int(QDialog::Rejected);
            diagnosis->show();
            QTableWidget *t = diagnosis->errorTable();
            const auto codes = [t] {
                QStringList out;
                for (int r = 0; r < t->rowCount(); ++r)
                    if (t->item(r, 1) && !t->item(r, 1)->text().isEmpty())
                        out << t->item(r, 1)->text();
                return out;
            };
            // What is shown at the end of the wait is checked after the dialog.
            static_cast<void>(QTest::qWaitFor(
                [&] { return codes().contains(QStringLiteral("6706")); }, tvtest::waitMs()));
            shownCodes = codes();
            // From now on the controller refuses the reads of its result area.
            seam.answerDialog([&failure](QDialog *f) {
                if (qobject_cast<connectFailDlg *>(f))
                    for (const QLabel *l : f->findChildren<QLabel *>())
                        failure << l->text();
                return int(QDialog::Accepted);
            });
            c.addFault(Fault(Fault::Nak, resultRead, -1));
            static_cast<void>(
                QTest::qWaitFor([&failure] { return !failure.isEmpty(); }, tvtest::waitMs()));
            diagnosis->close();
            return int(QDialog::Rejected);
        });
        QVERIFY(w.actionDebug()->faultDiagnosisAction->isEnabled());
        pressInMain(Qt::Key_A, Qt::AltModifier);
        QVERIFY2(shownCodes.contains(QStringLiteral("6706")), qPrintable(shownCodes.join(',')));
        QVERIFY2(!failure.isEmpty(), qPrintable(seam.messageTexts().join('\n')));
        c.clearFaults();
        TV_TRY_VERIFY(!communication::instance()->isRunning());
    }

    // The dock's note belongs to the element of its row: an element that replaces it and
    // fails the check, or the row emptied, takes the note away, as the monitor table does.
    void dockNoteGoesWithTheElement_data()
    {
        QTest::addColumn<QString>("typed"); // empty: Delete Row on the only row
        QTest::newRow("an element the model lacks") << "D99999";
        QTest::newRow("a symbol name") << "PUMP";
        QTest::newRow("the only row deleted") << "";
    }
    void dockNoteGoesWithTheElement()
    {
        QFETCH(QString, typed);
        MainWindow &w = window();
        auto *symbols = qobject_cast<symbolWnd *>(w.middleWin()->getFirstSymbolWnd());
        QVERIFY(symbols && symbols->tableView());
        symbols->tableView()->editContent(0, 1, QStringLiteral("D5"));
        symbols->tableView()->editContent(0, 2, QStringLiteral("pump speed"));
        MonitorDock *dock = w.monitorDock();
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        TV_TRY_VERIFY(dock->isVisible());
        QTableWidget *t = dock->table();
        typeInto(t, 0, MonitorDock::ElementColumn, QStringLiteral("D5"));
        QCOMPARE(cell(t, 0, MonitorDock::NotesColumn), QStringLiteral("pump speed"));
        if (typed.isEmpty()) {
            while (t->rowCount() > 1)
                dockMenu(dock, t->rowCount() - 1, QStringLiteral("Delete Row"));
            dockMenu(dock, 0, QStringLiteral("Delete Row"));
            QCOMPARE(t->rowCount(), 1);
            QCOMPARE(cell(t, 0, MonitorDock::ElementColumn), QString());
        } else {
            typeInto(t, 0, MonitorDock::ElementColumn, typed);
            QCOMPARE(cell(t, 0, MonitorDock::ValueColumn), QStringLiteral("--"));
        }
        QCOMPARE(cell(t, 0, MonitorDock::NotesColumn), QString());
        // Typed again, the element has its note again.
        typeInto(t, 0, MonitorDock::ElementColumn, QStringLiteral("d5"));
        QCOMPARE(cell(t, 0, MonitorDock::NotesColumn), QStringLiteral("pump speed"));
    }

    // The dock's context menu inserts rows up to 50 and then says so; Delete Row takes the
    // row under the pointer, and on the only row empties it.
    void dockRowCommands()
    {
        MainWindow &w = window();
        MonitorDock *dock = w.monitorDock();
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        TV_TRY_VERIFY(dock->isVisible());
        QTableWidget *t = dock->table();
        typeInto(t, 1, MonitorDock::ElementColumn, QStringLiteral("D1"));
        t->setCurrentCell(1, 0);
        dockMenu(dock, 1, QStringLiteral("Insert Row"));
        QCOMPARE(t->rowCount(), 6);
        QCOMPARE(cell(t, 1, MonitorDock::ElementColumn), QString());
        QCOMPARE(cell(t, 2, MonitorDock::ElementColumn), QStringLiteral("D1"));
        while (t->rowCount() < MonitorDock::kMaxEditedRows)
            dockMenu(dock, 1, QStringLiteral("Insert Row"));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Insert Row"));
            ui.answerButton(QMessageBox::Yes);
            const QPoint pos = t->visualItemRect(t->item(1, 0)).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, t->viewport()->mapToGlobal(pos));
            QApplication::sendEvent(t->viewport(), &event);
            QCOMPARE(ui.messageTexts(), QStringList{QStringLiteral("Can't insert more lines !")});
        }
        QCOMPARE(t->rowCount(), MonitorDock::kMaxEditedRows);
        while (t->rowCount() > 1)
            dockMenu(dock, t->rowCount() - 1, QStringLiteral("Delete Row"));
        QCOMPARE(dock->rows().size(), 1);
        typeInto(t, 0, MonitorDock::ElementColumn, QStringLiteral("D2"));
        QVERIFY(dock->rows().at(0).valid);
        dockMenu(dock, 0, QStringLiteral("Delete Row"));
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(cell(t, 0, MonitorDock::ElementColumn), QString());
        QCOMPARE(cell(t, 0, MonitorDock::TypeColumn), QString());
        QVERIFY(!dock->rows().at(0).valid);
    }

    // Online, a double click on a Value cell opens the preset write dialog on the row's
    // register; the value set there reaches the controller and comes back into the table.
    void valueDoubleClickWrites()
    {
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("D100"));
        typeInto(t, 1, MonitorTableView::RegColumn, QStringLiteral("M5"));
        auto *dialog = qobject_cast<writeRegDlg *>(w.middleWin()->getWriteRegDlg());
        QVERIFY(dialog);
        const auto doubleClick = [t](int row) {
            const QRect rect = t->visualItemRect(t->item(row, MonitorTableView::ValueColumn));
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, rect.center());
        };
        // Offline the cell opens nothing.
        doubleClick(0);
        QVERIFY(!dialog->isVisible());

        controller().setDevice("D", 100, 5);
        QVERIFY(startMonitoring());
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("5"));
        doubleClick(0);
        TV_TRY_VERIFY(dialog->isVisible());
        auto *name = dialog->findChild<QComboBox *>(QStringLiteral("regName"));
        QVERIFY(name);
        QCOMPARE(name->currentText(), QStringLiteral("D100"));
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("dataType"))->currentText(),
                 QStringLiteral("WORD"));
        auto *value = dialog->findChild<QLineEdit *>(QStringLiteral("regValue"));
        QVERIFY(value);
        value->setText(QStringLiteral("4321"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("set")), Qt::LeftButton);
        TV_TRY_COMPARE(controller().device("D", 100), qint64(4321));
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("4321"));
        // The bit row hands its own register to the open dialog.
        doubleClick(1);
        TV_TRY_COMPARE(name->currentText(), QStringLiteral("M5"));
        // The same register in a FLOAT row is handed as a float, also while the dialog has
        // it on top as a word: a value typed there is not written as a word.
        typeInto(t, 2, MonitorTableView::RegColumn, QStringLiteral("D100"));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualItemRect(t->item(2, MonitorTableView::TypeColumn)).center());
        QComboBox *types = wnd->view()->typeEditor();
        QVERIFY(types->isVisible());
        types->setCurrentIndex(types->findText(QStringLiteral("FLOAT")));
        QCOMPARE(cell(t, 2, MonitorTableView::TypeColumn), QStringLiteral("FLOAT"));
        doubleClick(0);
        TV_TRY_COMPARE(name->currentText(), QStringLiteral("D100"));
        doubleClick(2);
        auto *dataType = dialog->findChild<QComboBox *>(QStringLiteral("dataType"));
        TV_TRY_COMPARE(dataType->currentText(), QStringLiteral("FLOAT"));
        QCOMPARE(name->currentText(), QStringLiteral("D100"));
        doubleClick(0);
        TV_TRY_COMPARE(dataType->currentText(), QStringLiteral("WORD"));
        dialog->close();
        w.actionDebug()->monitoringAction->setChecked(false);
    }

    // A write the controller refuses while monitoring is told as refused and left out of
    // the dialog's history; monitoring goes on, and the next write is taken.
    void refusedWriteWhileMonitoring()
    {
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("D100"));
        auto *dialog = qobject_cast<writeRegDlg *>(w.middleWin()->getWriteRegDlg());
        QVERIFY(dialog);
        controller().setDevice("D", 100, 5);
        controller().refuseDevice("D", 300);
        QVERIFY(startMonitoring());
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("5"));
        dialog->show();
        TV_TRY_VERIFY(dialog->isVisible());
        auto *name = dialog->findChild<QComboBox *>(QStringLiteral("regName"));
        auto *value = dialog->findChild<QLineEdit *>(QStringLiteral("regValue"));
        auto *history = dialog->findChild<QTableWidget *>(QStringLiteral("history"));
        QVERIFY(name && value && history);
        tvtest::ScriptedInteraction ui;
        name->setEditText(QStringLiteral("D300"));
        dialog->findChild<QComboBox *>(QStringLiteral("dataType"))
            ->setCurrentText(QStringLiteral("WORD"));
        value->setText(QStringLiteral("77"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("set")), Qt::LeftButton);
        const QString refused =
            QStringLiteral("The write of D300 was refused (by the PLC, or as no frame of this PLC "
                           "carries it): it was not written.");
        TV_TRY_VERIFY(ui.messageTexts().contains(refused));
        QCOMPARE(ui.messageTexts(), QStringList{refused});
        QCOMPARE(controller().device("D", 300), qint64(0));
        for (int r = 0; r < history->rowCount(); ++r)
            QVERIFY(history->item(r, 0)->text() != QStringLiteral("D300"));
        // Monitoring goes on: the table follows the controller, and a write is taken.
        QVERIFY(w.actionDebug()->monitoringAction->isChecked());
        controller().setDevice("D", 100, 9);
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("9"));
        name->setEditText(QStringLiteral("D100"));
        value->setText(QStringLiteral("4321"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("set")), Qt::LeftButton);
        TV_TRY_COMPARE(controller().device("D", 100), qint64(4321));
        QCOMPARE(history->item(0, 0)->text(), QStringLiteral("D100"));
        QCOMPARE(ui.messageTexts(), QStringList{refused});
        dialog->close();
        w.actionDebug()->monitoringAction->setChecked(false);
    }

    // Edit > Find and Replace search the Symbol and Reg Name cells; Edit > Go-to moves the
    // current cell, and a row or column past the table's keeps the current one.
    void findReplaceAndGoTo()
    {
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("D100"));
        typeInto(t, 1, MonitorTableView::RegColumn, QStringLiteral("M5"));
        typeInto(t, 2, MonitorTableView::RegColumn, QStringLiteral("d100"));
        t->setCurrentCell(0, MonitorTableView::RegColumn);
        const auto button = [](QDialog *dialog, const QString &text) -> QPushButton * {
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == text)
                    return b;
            return nullptr;
        };

        TV_TRIGGER(w.actionEdit()->findAction);
        QDialog *find = w.middleWin()->findDialog();
        QVERIFY(find);
        TV_TRY_VERIFY(find->isVisible());
        QList<QLineEdit *> edits = find->findChildren<QLineEdit *>();
        QVERIFY(edits.size() >= 2);
        edits[0]->clear();
        QTest::keyClicks(edits[0], QStringLiteral("d100"));
        QTest::mouseClick(button(find, QStringLiteral("Find")), Qt::LeftButton);
        QCOMPARE(t->currentRow(), 2);
        QCOMPARE(t->currentColumn(), int(MonitorTableView::RegColumn));

        TV_TRIGGER(w.actionEdit()->replaceAction);
        QCOMPARE(find->windowTitle(), QStringLiteral("Find/Replace"));
        edits[1]->clear();
        QTest::keyClicks(edits[1], QStringLiteral("d200"));
        QTest::mouseClick(button(find, QStringLiteral("Replace")), Qt::LeftButton);
        QCOMPARE(cell(t, 2, MonitorTableView::RegColumn), QStringLiteral("D200"));
        QVERIFY(wnd->view()->rows().at(2).valid);
        QCOMPARE(cell(t, 0, MonitorTableView::RegColumn), QStringLiteral("D100"));
        // An element the table refuses is not put in.
        t->setCurrentCell(1, MonitorTableView::RegColumn);
        edits[0]->setText(QStringLiteral("M5"));
        edits[1]->setText(QStringLiteral("Q99"));
        QTest::mouseClick(button(find, QStringLiteral("Replace")), Qt::LeftButton);
        QCOMPARE(cell(t, 1, MonitorTableView::RegColumn), QStringLiteral("M5"));
        find->hide();

        TV_TRIGGER(w.actionEdit()->gotoAction);
        auto *go = w.middleWin()->gotoDialog();
        QVERIFY(go);
        TV_TRY_VERIFY(go->isVisible());
        const QList<QLineEdit *> fields = go->findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), 3); // network, row, column
        fields[1]->setText(QString::number(4));
        fields[2]->setText(QString::number(MonitorTableView::ValueColumn));
        QTest::mouseClick(button(go, QStringLiteral("Goto")), Qt::LeftButton);
        QCOMPARE(t->currentRow(), 4);
        QCOMPARE(t->currentColumn(), int(MonitorTableView::ValueColumn));
        fields[1]->setText(QString::number(t->rowCount()));
        fields[2]->setText(QString::number(MonitorTableView::RegColumn));
        QTest::mouseClick(button(go, QStringLiteral("Goto")), Qt::LeftButton);
        QCOMPARE(t->currentRow(), 4);
        QCOMPARE(t->currentColumn(), int(MonitorTableView::RegColumn));
        fields[1]->setText(QString::number(1));
        fields[2]->setText(QString::number(t->columnCount()));
        QTest::mouseClick(button(go, QStringLiteral("Goto")), Qt::LeftButton);
        QCOMPARE(t->currentRow(), 1);
        QCOMPARE(t->currentColumn(), int(MonitorTableView::RegColumn));
        go->hide();
    }

    // A malformed reply and a lost link are told to the user; monitoring ends and the
    // table and the dock keep their rows.
    void faultsSaySoAndKeepTheRows_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("reason"); // the code the link reports
        // Complete frames that are wrong: the fault diagnosis polled beside the monitored
        // values must not hide them.
        QTest::newRow("garbage") << int(Fault::Garbage) << 4;
        QTest::newRow("wrong checksum") << int(Fault::BadChecksum) << 4;
        QTest::newRow("half the data") << int(Fault::Short) << 4;
        QTest::newRow("malformed reply: cut short") << int(Fault::Truncated) << 3;
        QTest::newRow("silent controller") << int(Fault::Silence) << 3;
        QTest::newRow("lost link") << int(Fault::Drop) << 3;
    }
    void faultsSaySoAndKeepTheRows()
    {
        QFETCH(int, fault);
        QFETCH(int, reason);
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("D100"));
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        typeInto(w.monitorDock()->table(), 0, MonitorDock::ElementColumn, QStringLiteral("D5"));
        controller().setDevice("D", 100, 9);
        QVERIFY(startMonitoring());
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("9"));

        tvtest::ScriptedInteraction ui;
        ui.answerDialog([](QDialog *) { return int(QDialog::Accepted); });
        QSignalSpy failed(communication::instance(), &communication::exchangeFailed);
        // Every monitoring request from now on.
        controller().addFault(Fault(Fault::Kind(fault), QByteArray(), -1));
        TV_TRY_VERIFY(!w.actionDebug()->monitoringAction->isChecked());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toInt(), reason);
        TV_TRY_COMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().call, QStringLiteral("dialog"));
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        controller().clearFaults();
        QCOMPARE(cell(t, 0, MonitorTableView::RegColumn), QStringLiteral("D100"));
        QVERIFY(wnd->view()->rows().at(0).valid);
        QCOMPARE(cell(w.monitorDock()->table(), 0, MonitorDock::ElementColumn),
                 QStringLiteral("D5"));
        QCOMPARE(cell(t, 0, MonitorTableView::ValueColumn), QString());
    }

    // A reply of 64 KiB is refused: the values it carries never reach the table, and
    // monitoring ends saying the data were wrong.
    void refusedRepliesShowNoValue_data()
    {
        QTest::addColumn<int>("fault");
        // The reply the read asked for with 64 KiB more: its first values are right.
        QTest::newRow("64 KiB reply") << int(Fault::Huge);
    }
    void refusedRepliesShowNoValue()
    {
        QFETCH(int, fault);
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("D100"));
        controller().setDevice("D", 100, 9);
        QVERIFY(startMonitoring());
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("9"));

        // Every value the row shows from now on.
        QStringList shown;
        const QMetaObject::Connection watching =
            connect(t->model(), &QAbstractItemModel::dataChanged, t, [&shown, t] {
                const QString now = cell(t, 0, MonitorTableView::ValueColumn);
                if (shown.isEmpty() || shown.last() != now)
                    shown << now;
            });
        const auto stopWatching = qScopeGuard([watching] { disconnect(watching); });
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([](QDialog *) { return int(QDialog::Accepted); });
        QSignalSpy failed(communication::instance(), &communication::exchangeFailed);
        // The controller's value changes as its replies go wrong: only a reply that was
        // taken could show it.
        controller().setDevice("D", 100, 4321);
        controller().addFault(Fault(Fault::Kind(fault), QByteArray(), -1));
        TV_TRY_VERIFY(!w.actionDebug()->monitoringAction->isChecked());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toInt(), 4); // incorrect data received
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        controller().clearFaults();
        QVERIFY2(!shown.contains(QStringLiteral("4321")), qPrintable(shown.join('|')));
        QCOMPARE(cell(t, 0, MonitorTableView::ValueColumn), QString());
    }

    // While simulating, the active table's values come from the simulator; nothing is
    // marked modified.
    void simulatorValues()
    {
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("D7"));
        typeInto(t, 1, MonitorTableView::RegColumn, QStringLiteral("X3"));
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        // The simulation starts beside a program; the table polls once it is active again.
        QVERIFY(clickTree(QStringLiteral("MAIN")));
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndType(), WND_PROGRAM);
        w.actionDebug()->simulatingAction->setChecked(true);
        QVERIFY(w.actionDebug()->simulatingAction->isChecked());
        simulaterThread *sim = simulaterThread::instance();
        QVERIFY(sim);
        QCOMPARE(openFromTree(QStringLiteral("MonitorTable_1")), wnd);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(wnd));
        unsigned char value[4] = {11, 0, 0, 0};
        sim->writeDevice("D", 7, 1, value);
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("11"));
        value[0] = 12;
        sim->writeDevice("D", 7, 1, value);
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QStringLiteral("12"));
        TV_TRY_COMPARE(cell(t, 1, MonitorTableView::ValueColumn), QStringLiteral("0"));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        w.actionDebug()->simulatingAction->setChecked(false);
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QString());
    }

    // While the ladder is monitored it takes no edit: the quick button "PID Config" opens
    // no wizard and puts nothing into it, as while simulating; after monitoring it does.
    void pidWizardWaitsForMonitoringToEnd()
    {
        MainWindow &w = window();
        if (!w.middleWin()->findWnd(WND_PROGRAM, "MAIN"))
            QVERIFY(clickTree(QStringLiteral("MAIN")));
        auto *main = qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, "MAIN"));
        QVERIFY(main);
        w.middleWin()->setActiveSubWindow(main);
        programTableView *view = main->getTableView();
        view->setCurrentCell(1, 1);
        const int steps = view->undoStack()->count();
        const QList<QToolButton *> buttons = w.quickButtonDock()->buttons();
        QVERIFY(buttons.size() > 8);
        QToolButton *pid = buttons.at(8);
        QCOMPARE(pid->text(), QStringLiteral("PID Config"));
        int opened = 0;
        const auto confirm = [&opened](QDialog *d) {
            QDialog *dlg = d;
            if (qstrcmp(d->metaObject()->className(), "PIDConfigureDlg") != 0)
                return int(QDialog::Rejected);
            ++opened;
            dlg->show();
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Confirm"))
                    QTest::mouseClick(b, Qt::LeftButton);
            dlg->hide();
            return dlg->result();
        };
        QVERIFY(startMonitoring());
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(confirm);
            QTest::mouseClick(pid, Qt::LeftButton);
        }
        QCOMPARE(opened, 0);
        QCOMPARE(view->undoStack()->count(), steps);
        QVERIFY(!view->getNetworkData()->cellAt(1, 1)->element());

        w.actionDebug()->monitoringAction->setChecked(false);
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        view->setCurrentCell(1, 1);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(confirm);
            QTest::mouseClick(pid, Qt::LeftButton);
        }
        QCOMPARE(opened, 1);
        QCOMPARE(view->undoStack()->count(), steps + 1);
        QVERIFY(view->getNetworkData()->cellAt(1, 1)->element());
    }

    // A program that counts while it is simulated: C0 counts the scans (M0 turns every
    // scan), D0 goes up by one a scan. Table and dock follow; nothing is marked modified.
    void simulatedCountersAdvance()
    {
        MainWindow &w = window();
        auto *main = qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, "MAIN"));
        if (!main) {
            QVERIFY(clickTree(QStringLiteral("MAIN")));
            main = qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, "MAIN"));
        }
        QVERIFY(main);
        QCOMPARE(main->importProgram(
                     0, QString(),
                     // The counter follows the simulator's 10 ms clock, never the scans:
                     // counting scans, a fast machine reached K30000 before the first look.
                     {"LD SM8011", "OUT C0 K30000", "LD SM8000", "INC D0"}),
                 QString());
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("C0"));
        typeInto(t, 1, MonitorTableView::RegColumn, QStringLiteral("D0"));
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        MonitorDock *dock = w.monitorDock();
        TV_TRY_VERIFY(dock->isVisible());
        QTableWidget *d = dock->table();
        typeInto(d, 0, MonitorDock::ElementColumn, QStringLiteral("C0"));
        typeInto(d, 1, MonitorDock::ElementColumn, QStringLiteral("D0"));
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());

        QVERIFY(clickTree(QStringLiteral("MAIN")));
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndType(), WND_PROGRAM);
        w.actionDebug()->simulatingAction->setChecked(true);
        QVERIFY(w.actionDebug()->simulatingAction->isChecked());
        QCOMPARE(openFromTree(QStringLiteral("MonitorTable_1")), wnd);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(wnd));
        dockMenu(dock, 0, QStringLiteral("Monitor start"));
        QVERIFY(dock->isMonitoring());

        const auto value = [](QTableWidget *table, int row, int column) {
            bool ok = false;
            const int v = cell(table, row, column).toInt(&ok);
            return ok ? v : -1;
        };
        for (int row : {0, 1}) {
            TV_TRY_VERIFY(value(t, row, MonitorTableView::ValueColumn) > 0);
            TV_TRY_VERIFY(value(d, row, MonitorDock::ValueColumn) > 0);
            const int table = value(t, row, MonitorTableView::ValueColumn);
            const int docked = value(d, row, MonitorDock::ValueColumn);
            TV_TRY_VERIFY(value(t, row, MonitorTableView::ValueColumn) > table);
            TV_TRY_VERIFY(value(d, row, MonitorDock::ValueColumn) > docked);
        }
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        dockMenu(dock, 0, QStringLiteral("Monitor stop"));
        w.actionDebug()->simulatingAction->setChecked(false);
        TV_TRY_COMPARE(cell(t, 0, MonitorTableView::ValueColumn), QString());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
    }

    // Setting > Chinese: the table's headers and scales, the dock's title, headers and
    // menu in Chinese; the rows stay, nothing is marked modified; English brings the
    // texts back.
    void chineseTexts()
    {
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("D100"));
        typeInto(t, 1, MonitorTableView::RegColumn, QStringLiteral("M5"));
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        MonitorDock *dock = w.monitorDock();
        TV_TRY_VERIFY(dock->isVisible());
        QTableWidget *d = dock->table();
        typeInto(d, 0, MonitorDock::ElementColumn, QStringLiteral("D5"));
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());

        EnglishAfterwards english(w);
        w.actionSetting()->chineseAction()->trigger(); // what Setting > Option's switch runs
        // The windows hear of the language change from the event loop.
        TV_TRY_COMPARE(headers(t), QString::fromUtf8("符号 寄存器名 类型 比例 值 注释").split(' '));
        QCOMPARE(cell(t, 0, MonitorTableView::ScaleColumn), QString::fromUtf8("十进制"));
        QCOMPARE(cell(t, 1, MonitorTableView::ScaleColumn), QString::fromUtf8("二进制"));
        QCOMPARE(cell(t, 1, MonitorTableView::RegColumn), QStringLiteral("M5"));
        QVERIFY(wnd->view()->rows().at(1).valid);
        QCOMPARE(dock->windowTitle(), QString::fromUtf8("监视列表"));
        QCOMPARE(headers(d).mid(0, 3), QString::fromUtf8("软元件/标签 数据类型 当前值").split(' '));
        QCOMPARE(cell(d, 0, MonitorDock::ElementColumn), QStringLiteral("D5"));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QString::fromUtf8("插入行"));
            const QPoint pos = d->visualItemRect(d->item(0, 0)).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, d->viewport()->mapToGlobal(pos));
            QApplication::sendEvent(d->viewport(), &event);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(cell(d, 1, MonitorDock::ElementColumn), QStringLiteral("D5"));
        // A scale chosen in Chinese is stored as the same scale.
        QCOMPARE(wnd->view()->fileRows().at(0).scale, QStringLiteral("Dex"));

        w.actionSetting()->englishAction()->trigger();
        TV_TRY_COMPARE(headers(t).at(1), QStringLiteral("Reg Name"));
        QCOMPARE(cell(t, 1, MonitorTableView::ScaleColumn), QStringLiteral("Binary"));
        QCOMPARE(dock->windowTitle(), QStringLiteral("Monitor list"));
    }

    // With the focus in the dock the Edit keys leave the table behind it alone, and the
    // cursor moves (Home, End, Ctrl+Home, Ctrl+End) move the dock's cursor; with the
    // focus back in the table they act there again.
    void editKeysInTheDock()
    {
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("D100"));
        typeInto(t, 1, MonitorTableView::RegColumn, QStringLiteral("M5"));
        const QString clipboardBefore = QApplication::clipboard()->text();
        // The table's row 0 on the clipboard: a paste into the table would show.
        t->setFocus();
        t->setCurrentCell(0, MonitorTableView::RegColumn);
        QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->text().contains(QLatin1String("D100")));
        t->setCurrentCell(2, MonitorTableView::ValueColumn);
        // One step to undo (typed entries are not recorded): Edit > Insert Row.
        const int rows = t->rowCount();
        TV_TRIGGER(w.actionEdit()->insertRowAction);
        QCOMPARE(t->rowCount(), rows + 1);
        QAction *undoAction = w.actionEdit()->undoAction;
        QVERIFY(undoAction->isEnabled());
        const QUndoStack *undo = wnd->view()->undoStack();
        const int undoIndex = undo->index();

        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        MonitorDock *dock = w.monitorDock();
        TV_TRY_VERIFY(dock->isVisible());
        QTableWidget *d = dock->table();
        typeInto(d, 0, MonitorDock::ElementColumn, QStringLiteral("D5"));
        typeInto(d, 1, MonitorDock::ElementColumn, QStringLiteral("D6"));
        d->setFocus();
        d->setCurrentCell(1, MonitorDock::ElementColumn);
        TV_TRY_VERIFY(MonitorDock::hasFocusWithin());

        const QList<QKeySequence> edits{QKeySequence::Cut,
                                        QKeySequence::Paste,
                                        QKeySequence::Delete,
                                        QKeySequence::Undo,
                                        QKeySequence::Redo,
                                        QKeySequence(Qt::CTRL | Qt::Key_Insert),
                                        QKeySequence(Qt::CTRL | Qt::Key_Delete)};
        for (const QKeySequence &keys : edits) {
            QTest::keySequence(d, keys);
            const QString typed = keys.toString();
            QVERIFY2(columnTexts(t, MonitorTableView::RegColumn, 3) ==
                         QStringList({"D100", "M5", ""}),
                     qPrintable(typed));
            QVERIFY2(t->rowCount() == rows + 1 && undo->index() == undoIndex, qPrintable(typed));
            QVERIFY2(columnTexts(d, MonitorDock::ElementColumn, 2) == QStringList({"D5", "D6"}) &&
                         d->rowCount() == 5,
                     qPrintable(typed));
        }

        QTest::keyClick(d, Qt::Key_End);
        QCOMPARE(at(d), QStringLiteral("1,%1").arg(d->columnCount() - 1));
        QTest::keyClick(d, Qt::Key_Home);
        QCOMPARE(at(d), QStringLiteral("1,0"));
        QTest::keyClick(d, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(at(d), QStringLiteral("%1,0").arg(d->rowCount() - 1));
        QTest::keyClick(d, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(at(d), QStringLiteral("0,0"));
        QCOMPARE(at(t), QStringLiteral("2,%1").arg(int(MonitorTableView::ValueColumn)));

        // Back in the table (a click into it) the moves act on it.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualItemRect(t->item(2, MonitorTableView::ValueColumn)).center());
        TV_TRY_VERIFY(!MonitorDock::hasFocusWithin());
        QTest::keyClick(t, Qt::Key_Home);
        QCOMPARE(at(t), QStringLiteral("2,%1").arg(int(MonitorTableView::RegColumn)));
        // The table's own step is undoable again, from the Edit menu's action by key.
        TV_TRY_VERIFY(undoAction->isEnabled());
        QTest::keySequence(t, QKeySequence::Undo);
        QCOMPARE(undo->index(), undoIndex - 1);
        QCOMPARE(t->rowCount(), rows);
        QCOMPARE(columnTexts(t, MonitorTableView::RegColumn, 2), QStringList({"D100", "M5"}));
        QCOMPARE(at(d), QStringLiteral("0,0"));
        QApplication::clipboard()->setText(clipboardBefore);
    }

    // A table of a password-protected project: written with the password, unreadable
    // with another one, and back in the table and the dock when the project is opened
    // again with its password.
    void passwordProtectedTable()
    {
        MainWindow &w = window();
        const QString path = m_env->shell().home().path("projects/Locked.tvp");
        QVERIFY(shelltest::makeProject(path, QStringLiteral("k3y")));
        const auto open = [&] {
            tvtest::ScriptedInteraction ui;
            ui.answerText(path);
            // The project's password dialog: the password typed, Confirm pressed.
            ui.answerDialog([](QDialog *d) {
                d->findChild<QLineEdit *>()->setText(QStringLiteral("k3y"));
                for (QPushButton *b : d->findChildren<QPushButton *>())
                    if (b->text() == QLatin1String("Confirm"))
                        b->click();
                return d->result();
            });
            if (!tvtest::triggerAsUserOrWarn(w.actionFile()->openAction()))
                return false;
            return project::instance() && project::instance()->path() == path &&
                   !project::instance()->isPasswordLocked() && ui.pendingAnswers() == 0;
        };
        QVERIFY(open());
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(wnd));
        typeInto(wnd->view()->table(), 0, MonitorTableView::RegColumn, QStringLiteral("D100"));
        typeInto(wnd->view()->table(), 1, MonitorTableView::RegColumn, QStringLiteral("M5"));
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        QTableWidget *d = w.monitorDock()->table();
        typeInto(d, 0, MonitorDock::ElementColumn, QStringLiteral("D5"));
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());

        const QByteArray table = shelltest::memberData(path, QStringLiteral("MonitorTable_1.mnt"));
        const QByteArray docked = shelltest::memberData(path, QStringLiteral("MonitorDock.syc"));
        for (const QByteArray &bytes : {table, docked})
            QVERIFY(bytes.contains(streamed(QStringLiteral("###Wkellabi###"))));
        QList<tvmonitor::TableFileRow> rows;
        QVERIFY(tvmonitor::readMonitorTableBytes(table, QStringLiteral("other"),
                                                 QStringLiteral("MonitorTable_1"), rows)
                    .status != tvmonitor::FileStatus::Ok);
        QVERIFY(tvmonitor::readMonitorTableBytes(table, project::instance()->password(),
                                                 QStringLiteral("MonitorTable_1"), rows)
                    .status == tvmonitor::FileStatus::Ok);

        // Changed after the save and closed without saving.
        typeInto(d, 0, MonitorDock::ElementColumn, QStringLiteral("D9"));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(w.actionFile()->closeAction());
        }
        QVERIFY(!project::instance());
        QVERIFY(open());
        QCOMPARE(cell(d, 0, MonitorDock::ElementColumn), QStringLiteral("D5"));
        monitorTableWnd *again = openFromTree(QStringLiteral("MonitorTable_1"));
        QVERIFY(again);
        QVERIFY(again->refusedError().isEmpty());
        QCOMPARE(columnTexts(again->view()->table(), MonitorTableView::RegColumn, 2),
                 QStringList({"D100", "M5"}));
        QVERIFY(again->view()->rows().at(1).valid);
    }

    // The table and the dock's list come back after File > Save, Close and Open; a
    // project without a dock file keeps the dock's rows.
    void survivesSaveAndReopen()
    {
        MainWindow &w = window();
        monitorTableWnd *wnd = openNewTable();
        QVERIFY(wnd);
        typeRows(wnd);
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        QTableWidget *d = w.monitorDock()->table();
        typeInto(d, 0, MonitorDock::ElementColumn, QStringLiteral("K4M0"));
        typeInto(d, 1, MonitorDock::ElementColumn, QStringLiteral("C5"));
        const QString path = project::instance()->path();
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!shelltest::memberData(path, QStringLiteral("MonitorTable_1.mnt")).isEmpty());
        QVERIFY(!shelltest::memberData(path, QStringLiteral("MonitorDock.syc")).isEmpty());
        // Changed after the save and closed without saving: the file's rows come back.
        typeInto(d, 0, MonitorDock::ElementColumn, QStringLiteral("D1"));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(w.actionFile()->closeAction());
        }
        QVERIFY(!project::instance());
        // The dock's rows belong to the project closed.
        QCOMPARE(cell(d, 0, MonitorDock::ElementColumn), QString());
        QVERIFY(m_env->shell().openThroughFileMenu(path));
        QCOMPARE(cell(d, 0, MonitorDock::ElementColumn), QStringLiteral("K4M0"));
        QCOMPARE(cell(d, 0, MonitorDock::TypeColumn), QStringLiteral("WORD"));
        QCOMPARE(cell(d, 1, MonitorDock::TypeColumn), QStringLiteral("WORD"));
        QVERIFY(w.monitorDock()->rows().at(0).valid);
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());

        monitorTableWnd *again = openFromTree(QStringLiteral("MonitorTable_1"));
        QVERIFY(again);
        QTableWidget *t = again->view()->table();
        const QStringList regs{"D100", "M5", "K4M0", "C200", "SD8013", "Y17"};
        for (int r = 0; r < regs.size(); ++r) {
            QCOMPARE(cell(t, r, MonitorTableView::RegColumn), regs.at(r));
            QVERIFY(again->view()->rows().at(r).valid);
        }
        QCOMPARE(cell(t, 3, MonitorTableView::TypeColumn), QStringLiteral("DWORD"));
        QCOMPARE(cell(t, 1, MonitorTableView::ScaleColumn), QStringLiteral("Binary"));
        QCOMPARE(t->rowCount(), 30);
    }

    // A file with its header lines and no rows is refused and makes no table; the table
    // it was offered to still offers a row to type into, kept over File > Save, Close and
    // Open.
    void emptyImportLeavesARowToTypeInto()
    {
        MainWindow &w = window();
        QVERIFY(openNewTable());
        const QString file = m_env->shell().home().path("Empty.csv");
        QVERIFY(writeCsvTable(tablecsv::kMonitorType, file, {tablecsv::monitorColumns()}));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Import"));
            ui.answerText(file);
            ProjectTreeView *view = w.projectTreeDock()->getTreeView();
            QStandardItem *item = treeItem(w, QStringLiteral("MonitorTable_1"));
            QVERIFY(item);
            view->scrollTo(item->index());
            view->setCurrentIndex(item->index());
            emit view->customContextMenuRequested(view->visualRect(item->index()).center());
            QCOMPARE(ui.messageTexts().size(), 1);
            QVERIFY(ui.messageTexts().first().contains(QStringLiteral("nothing was imported")));
        }
        QVERIFY(!treeItem(w, QStringLiteral("Empty")));
        monitorTableWnd *empty = openFromTree(QStringLiteral("MonitorTable_1"));
        QVERIFY(empty);
        QTableWidget *t = empty->view()->table();
        QVERIFY(t->rowCount() >= 1);
        QCOMPARE(cell(t, 0, MonitorTableView::TypeColumn), QStringLiteral("WORD"));
        typeInto(t, 0, MonitorTableView::RegColumn, QStringLiteral("D7"));
        QCOMPARE(cell(t, 0, MonitorTableView::RegColumn), QStringLiteral("D7"));
        QVERIFY(empty->view()->rows().at(0).valid);

        const int rows = t->rowCount(); // Return on the last row added one
        const QString path = project::instance()->path();
        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_env->shell().openThroughFileMenu(path));
        monitorTableWnd *again = openFromTree(QStringLiteral("MonitorTable_1"));
        QVERIFY(again);
        QCOMPARE(again->view()->table()->rowCount(), rows);
        QCOMPARE(cell(again->view()->table(), 0, MonitorTableView::RegColumn),
                 QStringLiteral("D7"));
    }
};
TV_TEST_CLASS(TestMonitorWindows)

#include "tst_monitorwindows.moc"
