// The batch monitor: its device arithmetic per controller model without widgets, and the
// window inside the running program, opened from the project tree, given a device by
// keys, polling the simulator and handing a clicked device to the register-write dialog.
#include "emulatedshell.h"

#include "actiondebug.h"
#include "communication.h"
#include "controller.h"
#include "linksettings.h"
#include "linktest.h"
#include "plc.h"
#include "tcpemulator.h"
#include "actiongroups.h"
#include "batchmonitortabwnd.h"
#include "batchranges.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "simthread.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "writeregdlg.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

using namespace tvmonitor::batch;
using tvemu::Controller;
using tvemu::ControllerConfig;

namespace {

// The four builders set the flags that tell the families apart and leave the rest at the struct's
// defaults. The 60TD and the RZ60 are each an RZ50 with one more flag, so rz50Series holds for
// both of them as well.
Model rz30()
{
    Model m;
    m.rz30Class = true;
    return m;
}
Model rz50()
{
    Model m;
    m.rz50Series = true;
    return m;
}
Model rz50td()
{
    Model m = rz50();
    m.td60 = true;
    return m;
}
Model rz60()
{
    Model m = rz50();
    m.rz60 = true;
    return m;
}
// Turns the model column of the data tables into flags. A name other than the three compared here
// gives an RZ30, so a misspelt model in a data row is tested as an RZ30 instead of failing. The
// 60TD goes by its point count alone here, while the window tests write "RZ50/60TD".
Model modelNamed(const QString &name)
{
    if (name == QLatin1String("RZ60"))
        return rz60();
    if (name == QLatin1String("60TD"))
        return rz50td();
    if (name == QLatin1String("RZ50"))
        return rz50();
    return rz30();
}

} // namespace

// Kinds, ranges, labels and the start cell for each model family.
class TestBatchRanges : public QObject
{
    Q_OBJECT
private slots:
    void components_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index"); // -2: refused
        QTest::addColumn<int>("rows");  // with 8 points for X, Y; 10 for M, S
        // Numbers of X and Y are octal: Y20 is 2 * 8 = 16. The 32 rows of eight points hold
        // indexes 0 to 255.
        QTest::newRow("octal Y") << "RZ30"
                                 << "y20" << int(Y) << 16 << 32;
        QTest::newRow("Y8 not octal") << "RZ30"
                                      << "Y8" << int(Y) << -2 << 32;
        // X400 is 4 * 64 = 256 in decimal, one past the last index of an RZ30. The RZ60 row below
        // accepts the same text, as its 128 rows of eight reach index 1023.
        QTest::newRow("X past 256") << "RZ30"
                                    << "X400" << int(X) << -2 << 32;
        QTest::newRow("X on an RZ60") << "RZ60"
                                      << "X400" << int(X) << 256 << 128;
        QTest::newRow("M rows") << "RZ30"
                                << "M0" << int(M) << 0 << 768;
        // A kind with no number after it stands for its first device, index 0, and is not refused.
        QTest::newRow("lone S") << "RZ30"
                                << "S" << int(S) << 0 << 410;
        // The SM devices of an RZ30 are SM8000 to SM8511. These 512 points fill 51 rows of ten and
        // start one more, hence 52. Their index counts from 8000, so SM8005 gives 5 and SM100,
        // which lies below the block, is refused.
        QTest::newRow("SM alone") << "RZ30"
                                  << "SM" << int(SM) << 0 << 52;
        QTest::newRow("SM low on RZ30") << "RZ30"
                                        << "SM100" << int(SM) << -2 << 52;
        QTest::newRow("SM8005 on RZ30") << "RZ30"
                                        << "SM8005" << int(SM) << 5 << 52;
        // A 60TD has two SM blocks, 0 to 1359 and 8000 to 8511, with a refused gap between them.
        // The rows add up block by block: 136 for the low one and 52 for the high one make 188.
        QTest::newRow("SM in the 60TD gap") << "60TD"
                                            << "SM1360" << int(SM) << -2 << 188;
        QTest::newRow("SM low on 60TD") << "60TD"
                                        << "SM1359" << int(SM) << 1359 << 188;
        // Each block is rounded up to whole rows on its own: 1024 low points take 103 rows, 512
        // high points take 52, together 155. Dividing the sum of 1536 points by ten would give 154
        // and put SM8000 in the middle of a row.
        QTest::newRow("SM in the RZ50 gap") << "RZ50"
                                            << "SM1024" << int(SM) << -2 << 155;
        // The gap runs to 7999 inclusive; 8000 opens the high block.
        QTest::newRow("SM7999 in the RZ50 gap") << "RZ50"
                                                << "SM7999" << int(SM) << -2 << 155;
        // SD devices are words with a row each, so nothing is rounded: 1024 + 512 = 1536 here,
        // 1360 + 512 = 1872 on a 60TD and 4096 + 512 = 4608 on an RZ60.
        QTest::newRow("SD7999 in the RZ50 gap") << "RZ50"
                                                << "SD7999" << int(SD) << -2 << 1536;
        // On an RZ60 the low block has 4096 points: 410 rows, and 52 more for the high block give
        // 462.
        QTest::newRow("SM7999 in the RZ60 gap") << "RZ60"
                                                << "SM7999" << int(SM) << -2 << 462;
        QTest::newRow("SD7999 in the 60TD gap") << "60TD"
                                                << "SD7999" << int(SD) << -2 << 1872;
        // Where a low block exists, a high device keeps its full number as its index: 8000, not 0
        // as on an RZ30. Turning that index into a row is left to rangeRow, which has to leave out
        // the gap.
        QTest::newRow("SM8000 on RZ50") << "RZ50"
                                        << "SM8000" << int(SM) << 8000 << 155;
        QTest::newRow("SD8000 on RZ50") << "RZ50"
                                        << "SD8000" << int(SD) << 8000 << 1536;
        QTest::newRow("SM high on RZ60") << "RZ60"
                                         << "sm8511" << int(SM) << 8511 << 462;
        QTest::newRow("SM past the end") << "RZ60"
                                         << "SM8512" << int(SM) << -2 << 462;
        QTest::newRow("SD in the RZ60 gap") << "RZ60"
                                            << "SD4096" << int(SD) << -2 << 4608;
        QTest::newRow("SD on RZ30") << "RZ30"
                                    << "SD8013" << int(SD) << 13 << 512;
        QTest::newRow("lower-case D") << "RZ30"
                                      << "d100" << int(D) << 100 << 8000;
        QTest::newRow("D past 7999") << "RZ30"
                                     << "D8000" << int(D) << -2 << 8000;
        // A number with letters behind it is refused as a whole; it is not read as D1.
        QTest::newRow("letters after the number") << "RZ30"
                                                  << "D1A" << int(D) << -2 << 8000;
        QTest::newRow("T") << "RZ30"
                           << "T10" << int(T) << 10 << 512;
        QTest::newRow("C") << "RZ30"
                           << "C255" << int(C) << 255 << 256;
        QTest::newRow("R") << "RZ30"
                           << "R32767" << int(R) << 32767 << 32768;
        QTest::newRow("W") << "RZ30"
                           << "W0" << int(W) << 0 << 65536;
        // A letter that names no kind gives Invalid, which has no rows and accepts no number.
        QTest::newRow("no kind") << "RZ30"
                                 << "Q5" << int(Invalid) << -2 << 0;
    }
    void components()
    {
        QFETCH(QString, model);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(int, rows);
        const Model m = modelNamed(model);
        const Kind k = kindOf(text);
        QCOMPARE(int(k), kind);
        // The 8 is only a wish: the kind decides whether it is taken. X and Y take it, while the
        // row counts expected for M, S and SM come from ten points a row.
        const int points = pointsPerRow(k, 8);
        const int count = maxCountOf(k, m);
        QCOMPARE(rowCountOf(k, count, points, m), rows);
        const int number = componentNumber(text, k, m);
        // Whether a device is accepted is read from isValidComponent alone. The -2 of the table
        // marks a refusal and is not the value componentNumber must return, so the number is
        // compared just for accepted devices.
        QCOMPARE(isValidComponent(text, k, count, number, m), index >= -1);
        if (index >= -1)
            QCOMPARE(number, index);
    }

    // The range row of a start device, and the labels that rows around it get.
    void rowsAndLabels_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("labels"); // rows row - 2 .. row
        // Points run from right to left, the lowest in the last column, so the column is points -
        // index % points. Y20 has index 16: row 16 / 8 = 2 and column 8 - 0 = 8.
        QTest::newRow("Y20, 8 points") << "RZ30"
                                       << "Y20" << 8 << 2 << 8 << QStringList{"Y0", "Y10", "Y20"};
        // Y23 is index 19: row 19 / 16 = 1, column 16 - 3 = 13. Row 1 is labelled with its first
        // point, index 16, which is Y20 in octal. The first label is empty because row -1 does not
        // exist.
        QTest::newRow("Y23, 16 points") << "RZ30"
                                        << "Y23" << 16 << 1 << 13 << QStringList{"", "Y0", "Y20"};
        QTest::newRow("M25") << "RZ30"
                             << "M25" << 10 << 2 << 5 << QStringList{"M0", "M10", "M20"};
        // The 1360 low points fill rows 0 to 135, so the high block opens at row 136, directly
        // below SM1350. The gap takes no rows.
        QTest::newRow("SM8000 on 60TD")
            << "60TD"
            << "SM8000" << 10 << 136 << 10 << QStringList{"SM1340", "SM1350", "SM8000"};
        // The low block ends in row 102, which starts at SM1020 and is only partly used. SM8003 is
        // therefore in row 103, at column 10 - 3 = 7.
        QTest::newRow("SM8003 on RZ50")
            << "RZ50"
            << "SM8003" << 10 << 103 << 7 << QStringList{"SM1010", "SM1020", "SM8000"};
        QTest::newRow("SM8000 on RZ60")
            << "RZ60"
            << "SM8000" << 10 << 410 << 10 << QStringList{"SM4080", "SM4090", "SM8000"};
        // With no low block the high one starts at row 0, so SM8005 has no rows above it and both
        // earlier labels are empty.
        QTest::newRow("SM8005 on RZ30")
            << "RZ30"
            << "SM8005" << 10 << 0 << 5 << QStringList{"", "", "SM8000"};
        QTest::newRow("SD8000 on RZ60")
            << "RZ60"
            << "SD8000" << 1 << 4096 << 0 << QStringList{"SD4094", "SD4095", "SD8000"};
        // One word a row: SD1359 is row 1359, SD8000 follows as row 1360 and SD8001 as row 1361.
        // The column of the table is not checked for word kinds.
        QTest::newRow("SD8001 on 60TD")
            << "60TD"
            << "SD8001" << 1 << 1361 << 0 << QStringList{"SD1359", "SD8000", "SD8001"};
        QTest::newRow("SD8000 on RZ50")
            << "RZ50"
            << "SD8000" << 1 << 1024 << 0 << QStringList{"SD1022", "SD1023", "SD8000"};
        QTest::newRow("SD8002 on RZ30")
            << "RZ30"
            << "SD8002" << 1 << 2 << 0 << QStringList{"SD8000", "SD8001", "SD8002"};
        QTest::newRow("T10") << "RZ30"
                             << "T10" << 1 << 10 << 0 << QStringList{"T8", "T9", "T10"};
    }
    void rowsAndLabels()
    {
        QFETCH(QString, model);
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QStringList, labels);
        const Model m = modelNamed(model);
        const Kind k = kindOf(text);
        // The index is what componentNumber gives, so on an RZ30 it counts from 8000 and on the
        // other models it is the full number. rangeRow and pointColumn have to be handed the same
        // model, or they would read the index the wrong way.
        const int index = componentNumber(text, k, m);
        const int total = rowCountOf(k, maxCountOf(k, m), points, m);
        QCOMPARE(rangeRow(k, index, points, m), row);
        if (isPointKind(k))
            QCOMPARE(pointColumn(k, index, points, m), column);
        QStringList shown;
        // The row itself and the two above it are labelled, which shows where one block passes
        // into the next. Rows before the first are left empty here without asking rowLabel.
        for (int i = row - 2; i <= row; ++i)
            shown << (i < 0 ? QString() : rowLabel(k, labelPrefix(text), i, points, total, m));
        QCOMPARE(shown, labels);
        // Each label names the row it stands for.
        QCOMPARE(rangeRow(k, componentNumber(labels.last(), k, m), points, m), row);
    }

    void shortRangeEndsEmpty()
    {
        // The 256 points make 16 rows of 16. The last one, row 15, starts at index 240, which is
        // 360 in octal; row 16 equals the total passed in and so has no label.
        const Model m = rz30();
        // X on an RZ30 with 16 points: 16 rows, the rest of the 24 unlabelled.
        QCOMPARE(rowCountOf(X, maxCountOf(X, m), 16, m), 16);
        QCOMPARE(rowLabel(X, "X", 15, 16, 16, m), QString("X360"));
        QCOMPARE(rowLabel(X, "X", 16, 16, 16, m), QString());
    }
};
TV_TEST_CLASS(TestBatchRanges)

// The window in the running program.
class TestBatchMonitorWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;

    // Valid between init() and cleanup() alone, as the shell is made anew for each test function
    // and each of its data rows.
    MainWindow &window() { return m_shell->window(); }

    // Searches the tree at any depth for an entry with exactly this text and takes the first
    // match; null when there is none.
    QStandardItem *treeItem(const QString &text)
    {
        ProjectTreeView *view = window().projectTreeDock()->getTreeView();
        const QList<QStandardItem *> items =
            reinterpret_cast<QStandardItemModel *>(view->getModel())
                ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    bool clickTree(const QString &text)
    {
        ProjectTreeView *view = window().projectTreeDock()->getTreeView();
        QStandardItem *item = treeItem(text);
        if (!item)
            return false;
        // A mouse click needs a position inside the viewport, so the entry is scrolled into view
        // before its rectangle is taken. The result true says that the entry was found and
        // clicked, not that a window opened.
        view->scrollTo(item->index());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(item->index()).center());
        return true;
    }
    BatchMonitorTabWnd *batch(const QString &name)
    {
        // Null both when no window has that name and when the one found is of another class.
        return qobject_cast<BatchMonitorTabWnd *>(
            window().middleWin()->findWnd(WND_BATCH_MONITOR, name));
    }
    BatchMonitorTabWnd *openBatch(const QString &name = QStringLiteral("Batch Monitoring_1"))
    {
        // The click opens a further window each time, so the caller names the window it expects: a
        // second call within one test has to pass "Batch Monitoring_2", or it would be given the
        // first one again.
        if (!clickTree(QStringLiteral("Batch Monitoring Tables")))
            return nullptr;
        BatchMonitorTabWnd *w = batch(name);
        if (!w || !QTest::qWaitFor([w] { return w->isVisible(); }, tvtest::waitMs()))
            return nullptr;
        return w;
    }
    bool openProject(const QString &model = QStringLiteral("RZ30"))
    {
        // The project file lies under the shell's own home folder and is opened through the menu,
        // as a user would do it. The model may carry a point count, as in "RZ50/60TD".
        const QString path = m_shell->home().path("projects/Batch.tvp");
        return shelltest::makeProject(path, QString(), QStringLiteral("0"), {"MAIN"}, model) &&
               m_shell->openThroughFileMenu(path);
    }
    // The device typed into the "Soft Component:" box and Return.
    static void enter(BatchMonitorTabWnd *w, const QString &text)
    {
        // The old text is selected and deleted first, since the box may still hold the previous
        // device and the new keys would be added to it. Nothing is applied until Return, so the
        // keys in between cause no refusal of a half-typed device.
        QLineEdit *line = w->componentBox()->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    // Press, release, double click, release: what a double click delivers.
    static void doubleClick(QWidget *viewport, const QPoint &pos)
    {
        // The single click comes first and is handled as one, so a test that counts messages or
        // reads the dialog sees the effect of both the click and the double click. The two events
        // after it are sent directly, which means their handlers have run when this function
        // returns.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, viewport->mapToGlobal(pos),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, viewport->mapToGlobal(pos),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }
    static QString cell(const BatchMonitorTabWnd *w, int row, int column)
    {
        // Column 0 is the row label and the values start at column 1. The item has to exist; a
        // hidden column can be read just as well as a shown one.
        return w->grid()->item(row, column)->text();
    }
    static QString header(const BatchMonitorTabWnd *w, int column)
    {
        return w->grid()->horizontalHeaderItem(column)->text();
    }
    static QStringList bits(const BatchMonitorTabWnd *w, int row, int from, int to)
    {
        // Both ends are included, so columns 1 to 16 give the sixteen bits of a word with the
        // highest bit first.
        QStringList out;
        for (int c = from; c <= to; ++c)
            out << cell(w, row, c);
        return out;
    }
    bool startSimulation()
    {
        MainWindow &w = window();
        // The click on MAIN brings the program window to the front, and the simulation is switched
        // on only once that window is the current one. A test that already has a batch window must
        // activate it again afterwards, as handOver() does.
        if (!clickTree(QStringLiteral("MAIN")))
            return false;
        if (!QTest::qWaitFor([&w] { return w.middleWin()->getCurrentWndType() == WND_PROGRAM; },
                             tvtest::waitMs()))
            return false;
        w.actionDebug()->simulatingAction->setChecked(true);
        // The check mark is read back and the thread looked up, so a start that did not hold is
        // reported as false.
        return w.actionDebug()->simulatingAction->isChecked() && simulaterThread::instance();
    }

private slots:
    void initTestCase()
    {
        // The main window makes its sub-windows through factories registered by window type. They
        // have to be in place before a test opens a project or clicks the tree.
        registerProgramWindow();
        registerBatchMonitorWindow();
    }
    void cleanupTestCase()
    {
        // The factories are set through a static function and outlive this class. Empty ones are
        // put in, so that the next test class begins without them and registers its own.
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_BATCH_MONITOR, {});
    }
    void init()
    {
        // The intervals are static too and are shortened before the shell exists, so that windows
        // opened later start with them and the waits for values stay brief. cleanup() sets 400, 1
        // and 100 again.
        BatchMonitorTabWnd::setIntervals(20, 1, 20);
        m_shell = std::make_unique<shelltest::Shell>();
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup()
    {
        // The simulation is stopped while the window still exists; a test that failed halfway may
        // have left it running. Only then is the shell destroyed.
        if (window().actionDebug()->simulatingAction->isChecked())
            window().actionDebug()->simulatingAction->setChecked(false);
        m_shell.reset();
        BatchMonitorTabWnd::setIntervals(400, 1, 100);
    }

    // Each click on the tree's entry opens another window under the next free name.
    void treeOpensNumberedWindows()
    {
        QVERIFY(openProject());
        BatchMonitorTabWnd *first = openBatch();
        QVERIFY(first);
        BatchMonitorTabWnd *second = openBatch(QStringLiteral("Batch Monitoring_2"));
        QVERIFY(second);
        QVERIFY(first != second);
        QCOMPARE(second->getWndType(), WND_BATCH_MONITOR);
        // The initial grid: X with eight points, nothing labelled.
        QCOMPARE(header(second, 1), QString("7"));
        QCOMPARE(header(second, 8), QString("0"));
        QVERIFY(second->grid()->isColumnHidden(9));
        QCOMPARE(cell(second, 0, 0), QString());
        // A fresh window has its ten-point button checked although the grid shows eight columns;
        // the buttons follow the kind only after a device has been entered.
        QVERIFY(second->pointButton(1)->isChecked());
    }

    // Y20 by keys: octal rows, the scroll range, the current cell under "0".
    void componentEntered()
    {
        QVERIFY(openProject());
        BatchMonitorTabWnd *w = openBatch();
        QVERIFY(w);
        // Collects the message boxes raised while it exists. The size of shown() is compared again
        // after later steps to prove that they added none.
        tvtest::ScriptedInteraction ui;
        enter(w, QStringLiteral("y20"));
        QVERIFY(ui.shown().isEmpty());
        // componentText() keeps the text as it was typed, while the box shows the name in
        // capitals.
        QCOMPARE(w->componentText(), QString("y20"));
        QCOMPARE(w->componentBox()->currentText(), QString("Y20"));
        // Y has 32 rows of eight and the grid shows 24, so the bar ends at 32 - 24 = 8. Y20 is
        // index 16, row 2, and that becomes both the bar's value and the top row.
        QCOMPARE(w->scrollBar()->maximum(), 8);
        QCOMPARE(w->scrollBar()->value(), 2);
        QCOMPARE(cell(w, 0, 0), QString("Y20"));
        QCOMPARE(cell(w, 1, 0), QString("Y30"));
        QCOMPARE(w->grid()->currentRow(), 0);
        QCOMPARE(header(w, w->grid()->currentColumn()), QString("0"));
        // Ten points do not suit octal numbers: for X and Y that button is disabled and the
        // eight-point one is checked.
        QVERIFY(!w->pointButton(1)->isEnabled());
        QVERIFY(w->pointButton(0)->isChecked());
        // Scrolled to the end: 24 labels, the last Y370.
        const int before = w->componentBox()->count();
        w->scrollBar()->setValue(w->scrollBar()->maximum());
        // With the bar at 8 the last grid row is row 8 + 23 = 31, index 248, which is Y370. The
        // top row is index 64, shown in the box as Y100.
        QCOMPARE(cell(w, 23, 0), QString("Y370"));
        // The box shows the first row; a scroll keeps no entry of its own.
        QCOMPARE(w->componentBox()->count(), before);
        QCOMPARE(w->componentBox()->currentText(), QString("Y100"));

        // A refused device keeps everything; the point buttons follow its kind.
        enter(w, QStringLiteral("Y8"));
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().title, QString("Tip"));
        QCOMPARE(ui.shown().first().text, QString("Component Number Error!"));
        // The refused text must not replace the accepted device: the component, the grid and the
        // scroll position stay as the last valid entry left them.
        QCOMPARE(w->componentText(), QString("y20"));
        QCOMPARE(cell(w, 23, 0), QString("Y370"));
        enter(w, QStringLiteral("m1"));
        QCOMPARE(ui.shown().size(), 1);
        // A decimal kind turns the buttons round: ten points become the choice and eight are
        // disabled. The 7680 points of M make 768 rows, and columns from 11 on are hidden.
        QCOMPARE(w->pointsPerRow(), 10);
        QVERIFY(w->pointButton(1)->isChecked());
        QVERIFY(!w->pointButton(0)->isEnabled());
        QCOMPARE(w->totalRows(), 768);
        QCOMPARE(header(w, 1), QString("9"));
        QVERIFY(w->grid()->isColumnHidden(11));
        // The 16-point button applies the box again.
        QTest::mouseClick(w->pointButton(2), Qt::LeftButton);
        // The same 7680 points in rows of 16 give 480 rows. Sixteen points make a whole word, so
        // column 17 now shows its value.
        QCOMPARE(w->pointsPerRow(), 16);
        QCOMPARE(w->totalRows(), 480);
        QVERIFY(!w->grid()->isColumnHidden(17));
        QCOMPARE(header(w, 17), QString("Value"));
        // Return in the grid applies the box again.
        QTest::keyClick(w->grid(), Qt::Key_Return);
        QCOMPARE(w->totalRows(), 480);
        QCOMPARE(ui.shown().size(), 1);
    }

    // At the size the window comes up in beside the docks, names and values show together:
    // the first and the last shown column both lie in the visible part of the window.
    void namesAndValuesTogether_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<int>("last");
        // The last shown column depends on the kind: 17 for a word, after its sixteen bits; 3 for
        // a timer, the current value; 8 for a row of eight points.
        QTest::newRow("word") << "D0" << 17;
        QTest::newRow("timer") << "T10" << 3;
        QTest::newRow("bit") << "X0" << 8;
    }
    void namesAndValuesTogether()
    {
        QFETCH(QString, component);
        QFETCH(int, last);
        window().resize(1200, 780);
        QVERIFY(openProject());
        BatchMonitorTabWnd *w = openBatch();
        QVERIFY(w);
        enter(w, component);
        // Changed column widths and the new window size take effect through events, which have to
        // run before positions are measured.
        QApplication::processEvents();
        auto *area = w->findChild<QScrollArea *>();
        QVERIFY(area);
        QWidget *view = area->viewport();
        QTableWidget *grid = w->grid();
        // visualItemRect gives positions inside the grid's own viewport. They are mapped to the
        // viewport of the scroll area around it, as that is the part the user can see without
        // scrolling sideways.
        const QRect first = grid->visualItemRect(grid->item(0, 0));
        const QRect lastCell = grid->visualItemRect(grid->item(0, last));
        const QPoint left = grid->viewport()->mapTo(view, first.topLeft());
        const QPoint right = grid->viewport()->mapTo(view, lastCell.topRight());
        QVERIFY2(view->rect().contains(left) && view->rect().contains(right),
                 qPrintable(QStringLiteral("columns %1..%2, visible 0..%3")
                                .arg(left.x())
                                .arg(right.x())
                                .arg(view->width())));
    }

    // The grid and its scroll bar take the whole window below the top box, at any size the
    // window is given that holds its least: the frame fills the window, the shown columns
    // the grid's width and the 24 rows its height.
    void fillsItsWindow_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QSize>("size");
        // Three kinds with different column sets, each at three window sizes, make nine data rows;
        // the row's name holds both, as in "D0 1300x1100".
        for (const char *component : {"D0", "T10", "X0"})
            for (const QSize &size : {QSize(1300, 1100), QSize(1600, 1100), QSize(1900, 1150)})
                QTest::addRow("%s %dx%d", component, size.width(), size.height())
                    << QString::fromLatin1(component) << size;
    }
    void fillsItsWindow()
    {
        QFETCH(QString, component);
        QFETCH(QSize, size);
        QVERIFY(openProject());
        BatchMonitorTabWnd *w = openBatch();
        QVERIFY(w);
        enter(w, component);
        window().resize(size);
        // The resize may be granted late, so the test waits until the window has exactly this
        // size. Measuring before that would compare the old layout.
        QVERIFY(QTest::qWaitFor([&] { return window().size() == size; }, tvtest::waitMs()));
        QApplication::processEvents();

        auto *area = w->findChild<QScrollArea *>();
        QVERIFY(area);
        QWidget *frame = area->widget();
        // Equal sizes mean that the frame neither leaves room unused nor needs the scroll area to
        // scroll.
        QCOMPARE(frame->size(), area->viewport()->size());
        QTableWidget *grid = w->grid();
        // The layout keeps ten pixels free on each side of the frame and five between the grid and
        // its scroll bar. Both rectangles are mapped to the frame so that their edges can be
        // compared with the inner one.
        const QRect inside = frame->contentsRect().marginsRemoved(QMargins(10, 10, 10, 10));
        const QRect gridAt(grid->mapTo(frame, QPoint(0, 0)), grid->size());
        const QRect barAt(w->scrollBar()->mapTo(frame, QPoint(0, 0)), w->scrollBar()->size());
        QCOMPARE(barAt.right(), inside.right());
        QCOMPARE(gridAt.bottom(), inside.bottom());
        QVERIFY2(gridAt.width() + barAt.width() + 5 == inside.width(),
                 qPrintable(QStringLiteral("grid %1 + bar %2 in %3")
                                .arg(gridAt.width())
                                .arg(barAt.width())
                                .arg(inside.width())));

        QHeaderView *columns = grid->horizontalHeader();
        // Hidden columns take no room and are left out. The shown ones must add up to the
        // viewport's exact width: more would need sideways scrolling, less would leave a blank
        // strip at the right.
        int shown = 0;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                shown += columns->sectionSize(c);
        QCOMPARE(shown, grid->viewport()->width());
        QCOMPARE(grid->verticalHeader()->length(), grid->viewport()->height());
    }

    // Timers and counters show three columns; words a value column, shaded in the
    // 32-bit views on every second row.
    void columnsByKind()
    {
        QVERIFY(openProject());
        BatchMonitorTabWnd *w = openBatch();
        QVERIFY(w);
        enter(w, QStringLiteral("T10"));
        QCOMPARE(header(w, 1), QString("Contactor"));
        QCOMPARE(header(w, 2), QString("Coil"));
        QCOMPARE(header(w, 3), QString("Current Value"));
        QHeaderView *h = w->grid()->horizontalHeader();
        // The current value takes the room the window has beyond the columns' own widths.
        QCOMPARE(QList<int>({h->sectionSize(1), h->sectionSize(2)}), QList<int>({80, 80}));
        QVERIFY(h->sectionSize(3) >= 120);
        QVERIFY(h->sectionSize(0) >= h->fontMetrics().horizontalAdvance(header(w, 0)));
        // Three value columns are enough for a timer, so those from 4 to 17 are hidden. The
        // current cell moves to the value column of the kind: 3 here, 17 for a word.
        for (int c = 4; c <= 17; ++c)
            QVERIFY(w->grid()->isColumnHidden(c));
        QCOMPARE(w->grid()->currentColumn(), 3);
        QCOMPARE(cell(w, 0, 0), QString("T10"));

        enter(w, QStringLiteral("D0"));
        // The bits of a word are headed by hex digits from the left, so column 1, headed F, is bit
        // 15 and column 16 is bit 0.
        QCOMPARE(header(w, 1), QString("F"));
        QCOMPARE(header(w, 17), QString("Value"));
        QCOMPARE(w->grid()->currentColumn(), 17);
        QTest::mouseClick(w->viewButton(BatchMonitorTabWnd::View32Int), Qt::LeftButton);
        // In a 32-bit view two rows make one value, which is shown in the upper one. The value
        // cell of the lower one, grid rows 1, 3 and so on, is shaded as unused.
        for (int r = 1; r < 24; r += 2)
            QCOMPARE(w->grid()->item(r, 17)->background().color(), QColor(Qt::lightGray));
        QCOMPARE(w->grid()->item(0, 17)->background().color(), QColor(Qt::white));
        QTest::mouseClick(w->viewButton(BatchMonitorTabWnd::View16Int), Qt::LeftButton);
        QCOMPARE(w->grid()->item(1, 17)->background().color(), QColor(Qt::white));

        // The end of an SM range: the points past SM8511 shaded in the last row.
        enter(w, QStringLiteral("SM8005"));
        QCOMPARE(cell(w, 0, 0), QString("SM8000"));
        w->scrollBar()->setValue(w->scrollBar()->maximum());
        // The 52 rows end with row 51, which starts at SM8510. Column j there stands for SM8520 -
        // j: columns 10 and 9 are SM8510 and SM8511, and column 8 would be SM8512, so columns 1 to
        // 8 are shaded.
        QCOMPARE(cell(w, 23, 0), QString("SM8510"));
        for (int j = 1; j <= 10; ++j)
            QCOMPARE(w->grid()->item(23, j)->background().color(),
                     j <= 8 ? QColor(Qt::lightGray) : QColor(Qt::white));
    }

    // While simulating, the shown rows follow the simulator's memory in every view and
    // base; stopping empties the cells and keeps the labels.
    void simulatorValues()
    {
        QVERIFY(openProject());
        QVERIFY(startSimulation());
        simulaterThread *sim = simulaterThread::instance();
        BatchMonitorTabWnd *w = openBatch();
        QVERIFY(w);
        // Opening the batch window must have taken the front from the program window that
        // startSimulation() left there; values are looked at only after that.
        TV_TRY_COMPARE(window().middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(w));
        const auto put = [sim](const char *area, int n, int count, quint32 value) {
            // The value is laid out low byte first, independent of the machine running the test.
            // One call can fill two consecutive words: the low half goes to the first, the high
            // half to the second.
            unsigned char bytes[4] = {uchar(value), uchar(value >> 8), uchar(value >> 16),
                                      uchar(value >> 24)};
            sim->writeDevice(area, n, count, bytes);
        };
        // D0 becomes 4142 in hex, 16706 in decimal, and D1 becomes FFFF, which reads as -1 in a
        // signed 16-bit view.
        put("D", 0, 2, 0xFFFF4142u);
        enter(w, QStringLiteral("D0"));
        TV_TRY_COMPARE(cell(w, 0, 17), QString("16706"));
        // The value is waited for, the bits are then compared at once: they belong to the same
        // read and must be there together with it. A set bit is drawn in blue and a clear one in
        // black.
        QCOMPARE(bits(w, 0, 1, 16).join(QString()), QString("0100000101000010"));
        QCOMPARE(w->grid()->item(0, 2)->foreground().color(), QColor(Qt::blue));
        QCOMPARE(w->grid()->item(0, 1)->foreground().color(), QColor(Qt::black));
        TV_TRY_COMPARE(cell(w, 1, 17), QString("-1"));
        QTest::mouseClick(w->hexButton(), Qt::LeftButton);
        TV_TRY_COMPARE(cell(w, 1, 17), QString("FFFF"));
        QTest::mouseClick(w->viewButton(BatchMonitorTabWnd::View32Int), Qt::LeftButton);
        // D1 is the high half of the double word, hence FFFF in front of 4142. The value of row 1
        // is empty because it is part of row 0, but its own sixteen bits are still shown.
        TV_TRY_COMPARE(cell(w, 0, 17), QString("FFFF4142"));
        QCOMPARE(cell(w, 1, 17), QString());
        QCOMPARE(bits(w, 1, 1, 16).join(QString()), QString(16, QLatin1Char('1')));
        QTest::mouseClick(w->viewButton(BatchMonitorTabWnd::ViewAscii), Qt::LeftButton);
        // The low byte comes first as text: 42 is B and 41 is A. In D2 below just the low byte is
        // set, and the zero high byte is shown as blanks behind the A.
        TV_TRY_COMPARE(cell(w, 0, 17), QString("BA"));
        put("D", 2, 1, 0x41u);
        TV_TRY_COMPARE(cell(w, 2, 17), QString("A  "));
        QTest::mouseClick(w->decButton(), Qt::LeftButton);
        // The float 1.5 is 3FC00000 in hex, so D0 holds 0 and D1 holds 3FC0. Decimal is chosen
        // again beforehand, as the base would otherwise still be hex.
        put("D", 0, 2, 0x3FC00000u); // 1.5 as a float
        QTest::mouseClick(w->viewButton(BatchMonitorTabWnd::View32Float), Qt::LeftButton);
        TV_TRY_COMPARE(cell(w, 0, 17), QString("1.5"));

        // Points: M15 the sign bit of a 16-point row.
        QTest::mouseClick(w->viewButton(BatchMonitorTabWnd::View16Int), Qt::LeftButton);
        enter(w, QStringLiteral("M0"));
        QTest::mouseClick(w->pointButton(2), Qt::LeftButton);
        put("M", 15, 1, 1);
        put("M", 16, 1, 1);
        // M15 is the leftmost of the sixteen points and alone makes the word 8000 in hex, or
        // -32768. M16 opens the next row, where it is the lowest point and so in column 16.
        TV_TRY_COMPARE(cell(w, 0, 17), QString("-32768"));
        QCOMPARE(cell(w, 0, 1), QString("1"));
        QCOMPARE(cell(w, 1, 16), QString("1"));
        QCOMPARE(w->grid()->item(0, 1)->foreground().color(), QColor(Qt::blue));
        // Y0 with eight points and 32Int: two rows from one read, no value column.
        put("Y", 8, 1, 1); // Y10
        enter(w, QStringLiteral("Y0"));
        QTest::mouseClick(w->pointButton(0), Qt::LeftButton);
        QTest::mouseClick(w->viewButton(BatchMonitorTabWnd::View32Int), Qt::LeftButton);
        TV_TRY_COMPARE(cell(w, 1, 8), QString("1"));
        QCOMPARE(cell(w, 1, 0), QString("Y10"));
        QVERIFY(w->grid()->isColumnHidden(17));

        // Timers and counters: contact, coil, current value; C210 reads 32 bits.
        put("CV", 5, 1, 7);
        put("32CV", 210, 2, 100000);
        enter(w, QStringLiteral("C5"));
        TV_TRY_COMPARE(cell(w, 0, 3), QString("7"));
        QCOMPARE(cell(w, 0, 1), QString("0"));
        QCOMPARE(cell(w, 0, 2), QString("0"));
        enter(w, QStringLiteral("C210"));
        TV_TRY_COMPARE(cell(w, 0, 3), QString("100000"));

        // SM rows on an RZ30 start at SM8000.
        enter(w, QStringLiteral("SM8000"));
        // Column 10 is SM8000 itself. Any text will do, as the test is about the row being read at
        // all and not about its state.
        TV_TRY_VERIFY(!cell(w, 0, 10).isEmpty());

        window().actionDebug()->simulatingAction->setChecked(false);
        TV_TRY_COMPARE(cell(w, 0, 3), QString());
        QCOMPARE(cell(w, 0, 0), QString("SM8000"));
    }

    // A double click opens the register-write dialog with the device under the cell; a
    // click refills it while it is open.
    void handOver()
    {
        QVERIFY(openProject());
        BatchMonitorTabWnd *w = openBatch();
        QVERIFY(w);
        // The dialog belongs to the middle window and is there before it is first shown, so its
        // visibility tells whether a click has opened it.
        auto *dialog = qobject_cast<writeRegDlg *>(window().middleWin()->getWriteRegDlg());
        QVERIFY(dialog);
        // Takes the cell's centre when it is called: the columns change with the kind, so a
        // position kept from an earlier device could hit another cell.
        const auto at = [w](int row, int column) {
            return w->grid()->visualItemRect(w->grid()->item(row, column)).center();
        };
        enter(w, QStringLiteral("T3"));
        // Neither monitoring nor simulating: a double click does nothing.
        doubleClick(w->grid()->viewport(), at(0, 1));
        QVERIFY(!dialog->isVisible());

        QVERIFY(startSimulation());
        // startSimulation() has brought the program window to the front. The batch window is
        // activated again, and a value in the coil cell shows that it is being read before the
        // clicks begin.
        window().middleWin()->setActiveSubWindow(w);
        TV_TRY_COMPARE(cell(w, 0, 2), QString("0"));
        {
            // The coil is refused, the contact opens the dialog with the timer.
            tvtest::ScriptedInteraction ui;
            // A timer's coil is no device that can be written here, so the double click gives
            // exactly one warning. The second count after the contact was clicked shows that this
            // one added none.
            doubleClick(w->grid()->viewport(), at(0, 2));
            QCOMPARE(ui.shown().size(), 1);
            QCOMPARE(ui.shown().first().title, QString("Warning"));
            QCOMPARE(ui.shown().first().text,
                     QString("The selected content is incorrect. Please select the displayed "
                             "monitoring data content."));
            QVERIFY(!dialog->isVisible());
            doubleClick(w->grid()->viewport(), at(0, 1));
            TV_TRY_VERIFY(dialog->isVisible());
            QCOMPARE(dialog->registers().value(0), QString("T3"));
            QCOMPARE(ui.shown().size(), 1);
        }
        // While the dialog is open a click refills it.
        enter(w, QStringLiteral("D100"));
        TV_TRY_COMPARE(cell(w, 0, 1), QString("0"));
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, at(0, 1));
        // Column 1 of a word row is bit 15, named D100.F. The value column hands the whole word,
        // and the label of the next row hands that row's device.
        QCOMPARE(dialog->registers().value(0), QString("D100.F"));
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, at(0, 17));
        QCOMPARE(dialog->registers().value(0), QString("D100"));
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, at(1, 0));
        QCOMPARE(dialog->registers().value(0), QString("D101"));
        enter(w, QStringLiteral("Y20"));
        TV_TRY_COMPARE(cell(w, 0, 1), QString("0"));
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, at(0, 1));
        // Column 1 of the Y20 row is its highest point, index 16 + 7 = 23, which is 27 in octal.
        QCOMPARE(dialog->registers().value(0), QString("Y27"));
        // Closed, it is left alone.
        dialog->hide();
        // Column 2 would be Y26. The name still being Y27 shows that a click fills the dialog only
        // while it is visible.
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, at(0, 2));
        QCOMPARE(dialog->registers().value(0), QString("Y27"));
    }

    // A click hands the device under the cell as the view has it: counters by their
    // width, a point row's value as a bit group, row labels by their kind.
    void handOverByCell_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<int>("points"); // point button, -1: as entered
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        // The view is kept as an int, since the column has that type; the test turns it back into
        // a ViewButton.
        const int v16 = BatchMonitorTabWnd::View16Int;
        // The two counters lie on either side of the change in width: C199 is handed as a word,
        // C210 as a double word.
        QTest::newRow("C210 current value") << "C210" << -1 << v16 << 3 << "C210"
                                            << "DWORD";
        QTest::newRow("C199 current value") << "C199" << -1 << v16 << 3 << "C199"
                                            << "WORD";
        // Button 2 gives rows of sixteen points, and a 32-bit view joins two of them. The value of
        // the M16 row thus covers 32 points, M16 to M47, handed as a group of eight times four
        // bits.
        QTest::newRow("M16 value as a float")
            << "M16" << 2 << int(BatchMonitorTabWnd::View32Float) << 17 << "K8M16"
            << "FLOAT";
        // A word row's value in a 32-bit view is the double word or the float shown, also
        // when the row's name is already on top of the dialog's list as a word.
        QTest::newRow("D100 value as 32Int")
            << "D100" << -1 << int(BatchMonitorTabWnd::View32Int) << 17 << "D100"
            << "DWORD";
        QTest::newRow("D100 value as a float")
            << "D100" << -1 << int(BatchMonitorTabWnd::View32Float) << 17 << "D100"
            << "FLOAT";
        QTest::newRow("SD8000 value as a float")
            << "SD8000" << -1 << int(BatchMonitorTabWnd::View32Float) << 17 << "SD8000"
            << "FLOAT";
        QTest::newRow("D100 value as a word") << "D100" << -1 << v16 << 17 << "D100"
                                              << "WORD";
        // A shaded cell past the range hands no device: the dialog keeps the row's own.
        QTest::newRow("S4099 past the range") << "S4090" << -1 << v16 << 1 << "S4090"
                                              << "BIT";
        QTest::newRow("W100 label") << "W100" << -1 << v16 << 0 << "W100"
                                    << "WORD";
        QTest::newRow("SM8000 label") << "SM8000" << -1 << v16 << 0 << "SM8000"
                                      << "BIT";
    }
    void handOverByCell()
    {
        QFETCH(QString, component);
        QFETCH(int, points);
        QFETCH(int, view);
        QFETCH(int, column);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QVERIFY(openProject());
        QVERIFY(startSimulation());
        BatchMonitorTabWnd *w = openBatch();
        QVERIFY(w);
        auto *dialog = qobject_cast<writeRegDlg *>(window().middleWin()->getWriteRegDlg());
        QVERIFY(dialog);
        // The dialog does not give out its type box, so it is looked for by its contents: four
        // entries, the last of them FLOAT. If the entries change, the QVERIFY below fails first.
        QComboBox *types = nullptr;
        for (QComboBox *box : dialog->findChildren<QComboBox *>())
            if (box->count() == 4 && box->itemText(3) == QLatin1String("FLOAT"))
                types = box;
        QVERIFY(types);
        const auto at = [w](int row, int c) {
            return w->grid()->visualItemRect(w->grid()->item(row, c)).center();
        };
        // The point button is clicked before the component is entered and the choice has to
        // survive the entry; -1 leaves the button that belongs to the kind.
        if (points >= 0)
            QTest::mouseClick(w->pointButton(points), Qt::LeftButton);
        enter(w, component);
        QTest::mouseClick(w->viewButton(BatchMonitorTabWnd::ViewButton(view)), Qt::LeftButton);
        // The entered device is not always in the top row, as the bar stops 24 rows before the
        // end. S4090 is row 409 of 410 and the bar ends at 386, which puts it in grid row 23. If
        // the name is not found the loop ends at row 23 and the comparison below fails.
        int row = 0;
        while (row < 23 && cell(w, row, 0) != component)
            ++row;
        QCOMPARE(cell(w, row, 0), component);
        // The dialog opened by a double click on the row's label; for a counter on the
        // next row's contact once the simulator's value shows (the dialog keeps the type
        // of a name already on top of its list, so the clicked one must be new there).
        const bool counter = component.startsWith(QLatin1Char('C'));
        const int openRow = counter ? row + 1 : row;
        // Column 1 is the contact, column 0 the label. A label is there as soon as the device is
        // entered, so the wait below matters only for the counters.
        const int opener = counter ? 1 : 0;
        TV_TRY_VERIFY(!cell(w, openRow, opener).isEmpty());
        doubleClick(w->grid()->viewport(), at(openRow, opener));
        TV_TRY_VERIFY(dialog->isVisible());
        // Checks the name the dialog was opened with. For a counter that is the next one, such as
        // C211, so the final name can only come from the click that follows.
        QCOMPARE(dialog->registers().value(0), cell(w, openRow, 0));
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, at(row, column));
        QCOMPARE(dialog->registers().value(0), name);
        QCOMPARE(types->currentText(), type);
        dialog->hide();
    }

    // The SM and SD blocks of an RZ50 with point count 60TD.
    void rz50Blocks()
    {
        QVERIFY(openProject(QStringLiteral("RZ50/60TD")));
        BatchMonitorTabWnd *w = openBatch();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        enter(w, QStringLiteral("SM1360"));
        // SM1360 is the first number of the gap on a 60TD and must be refused in the window as it
        // is in the range test.
        QCOMPARE(ui.messageTexts(), QStringList{"Component Number Error!"});
        enter(w, QStringLiteral("SM8000"));
        // The low block's 136 rows and the high block's 52 give 188. The bar can go up to 164, so
        // SM8000 at row 136 can stand at the top.
        QCOMPARE(w->totalRows(), 188);
        QCOMPARE(w->scrollBar()->value(), 136);
        QCOMPARE(cell(w, 0, 0), QString("SM8000"));
        // Two rows further up, the grid shows the passage between the blocks: SM1340, SM1350 and
        // then SM8000 directly below.
        w->scrollBar()->setValue(134);
        QCOMPARE(cell(w, 0, 0), QString("SM1340"));
        QCOMPARE(cell(w, 2, 0), QString("SM8000"));
    }
};
TV_TEST_CLASS(TestBatchMonitorWindow)

// Against the controller emulator over TCP: the shown rows registered with the link and
// their values read back while monitoring; a scroll registers the new rows. RZ50-series
// projects are tried here, online, as their programs open in function-block windows,
// which the simulator does not run.
class TestBatchMonitorOnline : public QObject
{
    Q_OBJECT
    std::unique_ptr<monitortest::EmulatedShell> m_env;
    // The model m_env is running at the moment. init() and restart() have to keep it in step with
    // the shell, as restart() relies on it to decide whether there is anything to do.
    QString m_model = QStringLiteral("RZ30");

    MainWindow &window() { return m_env->window(); }

    // The shell again, on a controller and project of that model ("RZ50/60TD" with its
    // point count).
    bool restart(const QString &model)
    {
        // init() has already started an RZ30, so a data row for that model goes on with the shell
        // it has.
        if (model == m_model)
            return true;
        // The old shell has to be gone before the new one is made. Its destructor clears the
        // link's target and the library folder, which are shared by the program; assigning the new
        // one directly would build it first and then wipe the folder it had just set.
        m_env.reset();
        m_env = std::make_unique<monitortest::EmulatedShell>();
        m_model = model;
        return m_env->start(QStringLiteral("BatOn"), 900, model);
    }
    // The tree's entry clicked: the first batch window, active.
    BatchMonitorTabWnd *openBatch()
    {
        // The first window is looked up by its fixed name, so a test calls this once for each
        // shell it starts.
        MainWindow &w = window();
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        const QList<QStandardItem *> items =
            reinterpret_cast<QStandardItemModel *>(view->getModel())
                ->findItems(QStringLiteral("Batch Monitoring Tables"),
                            Qt::MatchExactly | Qt::MatchRecursive);
        if (items.isEmpty())
            return nullptr;
        view->scrollTo(items.first()->index());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(items.first()->index()).center());
        auto *b = qobject_cast<BatchMonitorTabWnd *>(
            w.middleWin()->findWnd(WND_BATCH_MONITOR, QStringLiteral("Batch Monitoring_1")));
        // Waits until the window is the current one and not merely visible. Monitoring is switched
        // on right after this, with the batch window in front.
        if (!b || !QTest::qWaitFor(
                      [&w, b] {
                          return w.middleWin()->currentSubWindow() ==
                                 static_cast<QMdiSubWindow *>(b);
                      },
                      tvtest::waitMs()))
            return nullptr;
        return b;
    }
    static void enter(BatchMonitorTabWnd *b, const QString &text)
    {
        QLineEdit *line = b->componentBox()->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    static QString cell(const BatchMonitorTabWnd *b, int row, int column)
    {
        return b->grid()->item(row, column)->text();
    }
    static QPoint at(const BatchMonitorTabWnd *b, int row, int column)
    {
        // In viewport coordinates, which is what the mouse events need. Taken afresh for each
        // click, as column widths depend on the kind shown.
        return b->grid()->visualItemRect(b->grid()->item(row, column)).center();
    }
    // Press, release, double click, release: what a double click delivers.
    static void doubleClick(BatchMonitorTabWnd *b, int row, int column)
    {
        QWidget *viewport = b->grid()->viewport();
        const QPoint pos = at(b, row, column);
        // The plain click is handled first, as with a real double click; while the dialog is open
        // it would already refill it.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, viewport->mapToGlobal(pos),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, viewport->mapToGlobal(pos),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }
    bool startMonitoring()
    {
        // Unlike the simulation, the link runs in a thread of its own that needs a moment to come
        // up, so besides the check mark the test waits for it to be running.
        window().actionDebug()->monitoringAction->setChecked(true);
        return window().actionDebug()->monitoringAction->isChecked() &&
               QTest::qWaitFor([] { return communication::instance()->isRunning(); },
                               tvtest::waitMs());
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerBatchMonitorWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_BATCH_MONITOR, {});
    }
    void init()
    {
        BatchMonitorTabWnd::setIntervals(50, 1, 50);
        // Each test function and each data row starts on a fresh RZ30. Rows for another model
        // replace it through restart().
        m_env = std::make_unique<monitortest::EmulatedShell>();
        m_model = QStringLiteral("RZ30");
        QVERIFY(m_env->start(QStringLiteral("Bat")));
    }
    void cleanup()
    {
        // Monitoring ends while the emulator still answers. After that the shell takes down the
        // window, the link's target and the server in its own order.
        if (window().actionDebug()->monitoringAction->isChecked())
            window().actionDebug()->monitoringAction->setChecked(false);
        m_env.reset();
        BatchMonitorTabWnd::setIntervals(400, 1, 100);
    }

    // A click hands the SM device under the cell; on RZ50-series models a number inside
    // the model's gap is handed as the last before it (RZ60: 4096 to 7999 gives SM4095;
    // 60TD: 1360 to 7999 gives SM1359; other RZ50: 1024 to 7999 gives SM1023), while the
    // block from 8000 keeps its numbers.
    void smHandOver_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("component");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        // A shaded cell in the gap shows no device: it hands none, the dialog keeps the
        // row's own (it handed the last device before the gap).
        QTest::newRow("RZ60 SM4099 in the gap") << "RZ60"
                                                << "SM4090" << 1 << "SM4090";
        QTest::newRow("RZ60 SM4096 in the gap") << "RZ60"
                                                << "SM4090" << 4 << "SM4090";
        QTest::newRow("RZ60 SM4095") << "RZ60"
                                     << "SM4090" << 5 << "SM4095";
        QTest::newRow("RZ60 SM4090") << "RZ60"
                                     << "SM4090" << 10 << "SM4090";
        QTest::newRow("RZ60 SM8003") << "RZ60"
                                     << "SM8000" << 7 << "SM8003";
        // SM1105 lies in the gap of a plain RZ50 but belongs to the low block of a 60TD, so this
        // row fails if the point count is lost on the way to the window.
        QTest::newRow("60TD SM1105") << "RZ50/60TD"
                                     << "SM1100" << 5 << "SM1105";
        QTest::newRow("60TD SM1359") << "RZ50/60TD"
                                     << "SM1350" << 1 << "SM1359";
        QTest::newRow("60TD SM8003") << "RZ50/60TD"
                                     << "SM8000" << 7 << "SM8003";
        // On a plain RZ50 the low block ends with SM1023. In the SM1020 row that leaves columns 10
        // to 7 as devices: column 5 would be SM1025 and is ignored, column 8 is SM1022 and is
        // handed over.
        QTest::newRow("RZ50 SM1025 in the gap") << "RZ50"
                                                << "SM1020" << 5 << "SM1020";
        QTest::newRow("RZ50 SM1029 in the gap") << "RZ50"
                                                << "SM1020" << 1 << "SM1020";
        QTest::newRow("RZ50 SM1022") << "RZ50"
                                     << "SM1020" << 8 << "SM1022";
    }
    void smHandOver()
    {
        QFETCH(QString, model);
        QFETCH(QString, component);
        QFETCH(int, column);
        QFETCH(QString, name);
        QVERIFY(restart(model));
        BatchMonitorTabWnd *b = openBatch();
        QVERIFY(b);
        enter(b, component);
        // The clicks below aim at grid row 0. This holds because the devices of the table lie far
        // enough from the end of their range to be scrolled to the top.
        QCOMPARE(cell(b, 0, 0), component);
        QVERIFY(startMonitoring());
        // Column 10 is the first device of the row and exists even where the rest falls into the
        // gap, so it is the cell to wait for.
        TV_TRY_VERIFY(!cell(b, 0, 10).isEmpty());
        auto *dialog = qobject_cast<writeRegDlg *>(window().middleWin()->getWriteRegDlg());
        QVERIFY(dialog);
        doubleClick(b, 0, 0);
        TV_TRY_VERIFY(dialog->isVisible());
        // The dialog now holds the row's own device. For a cell in the gap the expected name is
        // the same one, which means that the click changed nothing.
        QCOMPARE(dialog->registers().value(0), component);
        QTest::mouseClick(b->grid()->viewport(), Qt::LeftButton, {}, at(b, 0, column));
        QCOMPARE(dialog->registers().value(0), name);
        dialog->hide();
    }

    // The controller's X, M, SM, T, C and D values in the grid while monitoring online,
    // on an RZ30, an RZ60 and an RZ50 with point count 60TD. Devices are given as
    // "name:number:value" (X numbers as decimal indexes), cells as "row:column:text".
    void controllerDevices_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QStringList>("buttons"); // clicked after the component
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("cells");
        // X index 3 is in row 0 at column 8 - 3 = 5. Index 10 is X12, so it is in the X10 row at
        // column 8 - 2 = 6.
        QTest::newRow("RZ30 X, octal rows")
            << "RZ30"
            << "X0" << QStringList() << QStringList{"X:3:1", "X:10:1"}
            << QStringList{"0:0:X0", "0:5:1", "0:6:0", "1:0:X10", "1:6:1", "1:5:0"};
        // Points 0 and 15 are the lowest and the highest of the sixteen, so the word reads 8001 in
        // hex.
        QTest::newRow("RZ30 X, 16 points as a word")
            << "RZ30"
            << "X0" << QStringList{"16", "HEX"} << QStringList{"X:0:1", "X:15:1"}
            << QStringList{"0:16:1", "0:1:1", "0:2:0", "0:17:8001"};
        // A running RZ30 holds SM8000 and SM8003 on.
        QTest::newRow("RZ30 SM from 8000, running")
            << "RZ30"
            << "SM8000" << QStringList() << QStringList{"SM:8002:1", "SM:8013:1"}
            << QStringList{"0:0:SM8000", "0:10:1", "0:8:1", "0:7:1", "0:6:0", "1:7:1", "1:6:0"};
        // A timer is set through three names: T for the contact, TO for the coil and TV for the
        // current value. Row 1 is T6, which stays at zero and shows that values do not slip into
        // the next row.
        QTest::newRow("RZ30 T contact, coil, value")
            << "RZ30"
            << "T5" << QStringList() << QStringList{"T:5:1", "TO:5:1", "TV:5:300"}
            << QStringList{"0:1:1", "0:2:1", "0:3:300", "1:1:0", "1:3:0"};
        // A negative 16-bit value in hex must keep to four digits: -2 is FFFE. The coil was not
        // set and reads 0.
        QTest::newRow("RZ30 C, 16-bit value in hex")
            << "RZ30"
            << "C5" << QStringList{"HEX"} << QStringList{"C:5:1", "CV:5:-2"}
            << QStringList{"0:1:1", "0:2:0", "0:3:FFFE", "1:1:0"};
        QTest::newRow("RZ30 C200, 32-bit value")
            << "RZ30"
            << "C200" << QStringList() << QStringList{"32CV:200:100000", "32CV:201:-7"}
            << QStringList{"0:3:100000", "1:3:-7"};
        QTest::newRow("RZ60 X past 256")
            << "RZ60"
            << "X400" << QStringList() << QStringList{"X:256:1", "X:1023:1"}
            << QStringList{"0:0:X400", "0:8:1", "0:7:0"};
        QTest::newRow("RZ60 M") << "RZ60"
                                << "M100" << QStringList() << QStringList{"M:105:1"}
                                << QStringList{"0:5:1", "0:4:0"};
        QTest::newRow("RZ60 SM low block") << "RZ60"
                                           << "SM4090" << QStringList() << QStringList{"SM:4093:1"}
                                           << QStringList{"0:7:1", "0:6:0"};
        // Column 7, SM8003, is expected off here, while the running RZ30 above shows it on; SM8000
        // in column 10 is on for both.
        QTest::newRow("RZ60 SM from 8000, running")
            << "RZ60"
            << "SM8000" << QStringList() << QStringList{"SM:8004:1"}
            << QStringList{"0:10:1", "0:6:1", "0:7:0", "0:5:0"};
        QTest::newRow("RZ60 T") << "RZ60"
                                << "T7" << QStringList() << QStringList{"T:7:1", "TV:7:-12"}
                                << QStringList{"0:1:1", "0:3:-12", "1:1:0"};
        QTest::newRow("RZ60 C210, 32-bit value in hex")
            << "RZ60"
            << "C210" << QStringList{"HEX"} << QStringList{"C:210:1", "32CV:210:-2"}
            << QStringList{"0:1:1", "0:3:FFFFFFFE"};
        // D100 is the low half and D101 the high half: 1 + 1 * 65536 = 65537. The bit of D101 is
        // still shown in its own row, whose value cell stays empty.
        QTest::newRow("RZ60 D as 32Int")
            << "RZ60"
            << "D100" << QStringList{"32Int"} << QStringList{"D:100:1", "D:101:1"}
            << QStringList{"0:17:65537", "1:16:1", "1:17:"};
        QTest::newRow("60TD SM low block") << "RZ50/60TD"
                                           << "SM1100" << QStringList() << QStringList{"SM:1105:1"}
                                           << QStringList{"0:5:1", "0:4:0", "0:6:0"};
        QTest::newRow("60TD SM from 8000") << "RZ50/60TD"
                                           << "SM8000" << QStringList() << QStringList{"SM:8003:1"}
                                           << QStringList{"0:0:SM8000", "0:7:1", "0:6:0"};
        QTest::newRow("60TD X") << "RZ50/60TD"
                                << "X20" << QStringList() << QStringList{"X:17:1"}
                                << QStringList{"0:0:X20", "0:7:1", "0:8:0"};
        QTest::newRow("60TD T") << "RZ50/60TD"
                                << "T3" << QStringList()
                                << QStringList{"T:3:1", "TO:3:1", "TV:3:42"}
                                << QStringList{"0:1:1", "0:2:1", "0:3:42"};
        QTest::newRow("60TD C210, 32-bit value")
            << "RZ50/60TD"
            << "C210" << QStringList() << QStringList{"C:210:1", "32CV:210:-100000"}
            << QStringList{"0:1:1", "0:3:-100000"};
        // M1011 belongs to the second row, which starts at M1010, at column 10 - 1 = 9.
        QTest::newRow("60TD M") << "RZ50/60TD"
                                << "M1000" << QStringList() << QStringList{"M:1000:1", "M:1011:1"}
                                << QStringList{"0:10:1", "0:9:0", "1:9:1"};
        // 16320 is 3FC0 in hex, the high half of the float 1.5. In its own row bit 13 is set,
        // column 3, and bit 14 is clear, column 2.
        QTest::newRow("RZ30 D as 32Float")
            << "RZ30"
            << "D0" << QStringList{"32Float"} << QStringList{"D:0:0", "D:1:16320"}
            << QStringList{"0:17:1.5", "1:3:1", "1:2:0", "1:17:"};
        // 16706 is 4142 in hex; the low byte comes first, which gives BA. Bit 14 is set and shown
        // in column 2.
        QTest::newRow("60TD D as ASCII") << "RZ50/60TD"
                                         << "D7" << QStringList{"ASCII"} << QStringList{"D:7:16706"}
                                         << QStringList{"0:17:BA", "0:2:1"};
    }
    void controllerDevices()
    {
        QFETCH(QString, model);
        QFETCH(QString, component);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, devices);
        QFETCH(QStringList, cells);
        QVERIFY(restart(model));
        BatchMonitorTabWnd *b = openBatch();
        QVERIFY(b);
        enter(b, component);
        // A refused device would have left the component as it was, so this stops the test before
        // values of the wrong rows are compared.
        QCOMPARE(b->componentText(), component);
        const QMap<QString, QPushButton *> named{
            {"16", b->pointButton(2)},
            {"HEX", b->hexButton()},
            {"32Int", b->viewButton(BatchMonitorTabWnd::View32Int)},
            {"32Float", b->viewButton(BatchMonitorTabWnd::View32Float)},
            {"ASCII", b->viewButton(BatchMonitorTabWnd::ViewAscii)}};
        for (const QString &button : buttons) {
            // A button name that is not in the map fails with that name as the message, rather
            // than clicking a null button.
            QVERIFY2(named.contains(button), qPrintable(button));
            QTest::mouseClick(named.value(button), Qt::LeftButton);
        }
        // The devices are set before monitoring starts, so the values are there for the first
        // read. They are taken as 64-bit numbers, which leaves room for negative and 32-bit ones
        // alike.
        for (const QString &d : devices)
            m_env->controller().setDevice(d.section(':', 0, 0), d.section(':', 1, 1).toInt(),
                                          d.section(':', 2, 2).toLongLong());
        QVERIFY(startMonitoring());
        for (const QString &c : cells) {
            const int row = c.section(':', 0, 0).toInt();
            const int column = c.section(':', 1, 1).toInt();
            const QString text = c.section(':', 2);
            // An empty text would match at once, before anything has been read. The cell above it,
            // in the same column, is therefore waited for first, so an empty cell can be expected
            // only from row 1 on.
            if (text.isEmpty()) {
                // An empty cell: the values have arrived in the row before it is checked.
                TV_TRY_VERIFY(!cell(b, row - 1, column).isEmpty());
            }
            TV_TRY_COMPARE(cell(b, row, column), text);
        }
    }

    void controllerValues()
    {
        MainWindow &w = window();
        BatchMonitorTabWnd *b = openBatch();
        QVERIFY(b);
        enter(b, QStringLiteral("D100"));
        m_env->controller().setDevice("D", 100, 1234);
        m_env->controller().setDevice("D", 101, -2);
        QVERIFY(startMonitoring());
        TV_TRY_COMPARE(cell(b, 0, 17), QString("1234"));
        TV_TRY_COMPARE(cell(b, 1, 17), QString("-2"));
        // -2 is FFFE in hex: bit 0, in column 16, is clear and bit 1, in column 15, is set.
        QCOMPARE(cell(b, 1, 16), QString("0"));
        QCOMPARE(cell(b, 1, 15), QString("1"));

        // Another device: its rows go to the link at once.
        m_env->controller().setDevice("M", 5, 1);
        enter(b, QStringLiteral("M0"));
        TV_TRY_COMPARE(cell(b, 0, 5), QString("1"));
        QCOMPARE(cell(b, 0, 6), QString("0"));
        // A scroll registers the rows now shown.
        m_env->controller().setDevice("M", 245, 1);
        b->scrollBar()->setValue(1);
        QCOMPARE(cell(b, 23, 0), QString("M240"));
        TV_TRY_COMPARE(cell(b, 23, 5), QString("1"));
        // Two changes of the registered rows have gone by, and the link must have come through
        // both still running.
        TV_TRY_VERIFY(communication::instance()->isRunning());

        w.actionDebug()->monitoringAction->setChecked(false);
        // The end of monitoring clears the values but not the label, and the grid stays scrolled
        // to where it was.
        TV_TRY_COMPARE(cell(b, 23, 5), QString());
        QCOMPARE(cell(b, 23, 0), QString("M240"));
    }
};
TV_TEST_CLASS(TestBatchMonitorOnline)

#include "tst_batchmonitor.moc"
