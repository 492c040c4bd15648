// The cross-reference window inside the running program: filled by PLC > Compile All
// from a fixture program, opened from the project tree, its grids, its header sorts and
// the double click that goes back to the use in its program.
#include "shellfixture.h"

#include "actionedit.h"
#include "actiongroups.h"
#include "actionfile.h"
#include "actionplc.h"
#include "crossrefview.h"
#include "crosswnd.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "networkconversion.h"
#include "optionsetdlg.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace crosswin {

// MAIN of the fixture: an indexed word, a digit group of bits, a counter coil on each
// side of the 16/32-bit border and a special relay.
const QStringList kMain{"LD SM8002",    "MOV K5 D10Z0", "LD X0",        "MOV K4M0 D20", "LD X1",
                        "OUT C200 K10", "LD X2",        "OUT C201 K10", "LD M100",      "OUT Y0"};
const QStringList kSub{"LD X3", "OUT Y3"};

void openFromTree(MainWindow &w, const QString &text)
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

void clickTab(CrossRefView *view, int index)
{
    QTabBar *bar = view->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(view->tabs()->currentIndex(), index);
}

void clickHeader(QTableView *t, int section)
{
    QHeaderView *h = t->horizontalHeader();
    const int x = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
}

// A double click on the cell as a user gives it: the first click activates the window,
// whose layout settles before the second.
void doubleClickCell(QTableView *t, int row, int column)
{
    const QModelIndex at = t->model()->index(row, column);
    QVERIFY(at.isValid());
    t->scrollTo(at);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(at).center());
    TV_TRY_VERIFY(t->currentIndex() == at);
    QCoreApplication::processEvents();
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(at).center());
}

QString cell(const QTableView *t, int row, int column)
{
    return t->model()->index(row, column).data().toString();
}

int rowCount(const QTableView *t)
{
    return t->model()->rowCount();
}

// The grid row labelled label; -1 when there is none.
int gridRow(const QTableView *t, const QString &label)
{
    for (int r = 0; r < rowCount(t); ++r)
        if (cell(t, r, 0) == label)
            return r;
    return -1;
}

// The mark of an address in its grid: row label and last digit.
QString mark(const QTableView *t, const QString &label, int digit)
{
    const int row = gridRow(t, label);
    return row < 0 ? QStringLiteral("<no row %1>").arg(label) : cell(t, row, 10 - digit);
}

int usageRow(const QTableView *t, const QString &element, const QString &block)
{
    for (int r = 0; r < rowCount(t); ++r)
        if (cell(t, r, 0) == element && cell(t, r, 1) == block)
            return r;
    return -1;
}

QStringList column(const QTableView *t, int c)
{
    QStringList texts;
    for (int r = 0; r < rowCount(t); ++r)
        texts << cell(t, r, c);
    return texts;
}

bool ordered(const QStringList &keys, int (*compare)(const QString &, const QString &),
             bool descending)
{
    for (int i = 1; i < keys.size(); ++i) {
        const int c = compare(keys.at(i - 1), keys.at(i));
        if (descending ? c < 0 : c > 0)
            return false;
    }
    return true;
}

} // namespace crosswin

using namespace crosswin;

class TestCrossWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;

    MainWindow &window() { return m_shell->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    crossWnd *cross() { return qobject_cast<crossWnd *>(area().getCrossWnd()); }
    programWnd *program(const QString &name)
    {
        return qobject_cast<programWnd *>(area().findWnd(WND_PROGRAM, name));
    }

    void openProject(const QString &model)
    {
        const QString path = m_shell->home().path("projects/Uses.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), "0", {"MAIN", "SBR_1"}, model));
        showWindow();
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QVERIFY(m_shell->openThroughFileMenu(path));
    }

    // Setting > Option: the language's box checked and Confirm clicked (0 English, 1
    // Chinese); true when the dialog took it.
    bool chooseLanguage(int language) { return shelltest::chooseLanguage(window(), language); }

    void showWindow()
    {
        window().show();
        QApplication::setActiveWindow(&window());
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerCrossWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_CROSS, {});
    }
    void init() { m_shell = std::make_unique<shelltest::Shell>(); }
    void cleanup()
    {
        m_ui.reset();
        m_shell.reset();
    }

    // PLC > Compile All over the fixture programs, then the tree's Cross Reference
    // Table: the rows of the uses, the marks of both grids, the sorts by header click,
    // and a double click that opens MAIN at the use's row and column.
    void compileAllFillsTheWindow()
    {
        openProject(QStringLiteral("RZ30"));
        QVERIFY(cross());
        QCOMPARE(program("MAIN")->importProgram(0, QString(), kMain), QString());
        QCOMPARE(program("SBR_1")->importProgram(0, QString(), kSub), QString());
        // Converting a program feeds the window too; the full check starts afresh.
        QVERIFY(rowCount(cross()->view()->usageTable()) > 0);
        TV_TRIGGER(window().actionPlc()->compileAllAction);
        QVERIFY2(window().outputDock()->messages().join('\n').contains("Compile succeed"),
                 qPrintable(window().outputDock()->messages().join('\n')));

        openFromTree(window(), QStringLiteral("Cross Reference Table"));
        TV_TRY_COMPARE(area().currentSubWindow(), static_cast<QMdiSubWindow *>(cross()));
        CrossRefView *view = cross()->view();
        QTableView *uses = view->usageTable();

        // One row per operand of each element, each once after the full check.
        const QStringList elements = column(uses, 0);
        for (const char *e :
             {"SM8002", "K5", "D10Z0", "X0", "K4M0", "D20", "C200", "C201", "M100", "Y0", "X3"})
            QCOMPARE(elements.count(QLatin1String(e)), 1);
        const int d10z0 = usageRow(uses, "D10Z0", "MAIN");
        QVERIFY(d10z0 >= 0);
        QCOMPARE(cell(uses, d10z0, 2), QStringLiteral("MOV"));
        QVERIFY2(cell(uses, d10z0, 3).contains(QRegularExpression("^Row:\\d+  Column:\\d+$")),
                 qPrintable(cell(uses, d10z0, 3)));
        QCOMPARE(cell(uses, usageRow(uses, "X3", "SBR_1"), 1), QStringLiteral("SBR_1"));

        // The byte grid: D10 a word, Z0 the index, D20 the word K4M0 moves to.
        QCOMPARE(view->byteUsageTable()->rowCount(), 0);
        clickTab(view, 1);
        QTableWidget *bytes = view->byteUsageTable();
        QCOMPARE(mark(bytes, "D10", 0), QStringLiteral("W"));
        QCOMPARE(mark(bytes, "D20", 0), QStringLiteral("W"));
        QCOMPARE(mark(bytes, "D10", 1), QString());
        QCOMPARE(mark(bytes, "Z0", 0), QStringLiteral("D"));
        QCOMPARE(gridRow(bytes, "D30"), -1);

        // The bit grid: K4M0 covers M0 to M15, C200 counts as 16 bits, C201 as 32,
        // SM8002 sits in row SM8000.
        clickTab(view, 2);
        QTableWidget *bits = view->bitUsageTable();
        const QString groupMark = mark(bits, "M0", 0);
        QVERIFY(!groupMark.isEmpty());
        for (int m = 0; m < 16; ++m)
            QCOMPARE(mark(bits, m < 10 ? "M0" : "M10", m % 10), groupMark);
        QCOMPARE(mark(bits, "M10", 6), QString());
        QCOMPARE(mark(bits, "M100", 0), QStringLiteral("b"));
        QCOMPARE(mark(bits, "C200", 0), QStringLiteral("W"));
        QCOMPARE(mark(bits, "C200", 1), QStringLiteral("D"));
        QCOMPARE(mark(bits, "SM8000", 2), QStringLiteral("b"));
        QCOMPARE(gridRow(bits, "SM0"), -1);
        QCOMPARE(mark(bits, "X0", 3), QStringLiteral("b"));

        // Header clicks: Element Name ascending, descending; Position between them makes
        // the next Element Name click ascending again.
        clickTab(view, 0);
        clickHeader(uses, 0);
        QVERIFY(ordered(column(uses, 0), compareElementNames, false));
        QVERIFY(column(uses, 0) != elements || ordered(elements, compareElementNames, false));
        clickHeader(uses, 0);
        QVERIFY(ordered(column(uses, 0), compareElementNames, true));
        clickHeader(uses, 3);
        QVERIFY(ordered(column(uses, 3), comparePositions, false));
        clickHeader(uses, 0);
        QVERIFY(ordered(column(uses, 0), compareElementNames, false));
        QCOMPARE(column(uses, 0).first(), QStringLiteral("C200"));
        // The jump data moved with the rows.
        const int moved = usageRow(uses, "X3", "SBR_1");
        QCOMPARE(uses->model()->index(moved, 3).data(CrossRefView::BlockRole).toString(),
                 QStringLiteral("SBR_1"));

        // A double click on D10Z0 opens MAIN at the MOV element.
        const int at = usageRow(uses, "D10Z0", "MAIN");
        const int row = uses->model()->index(at, 0).data(CrossRefView::RowRole).toInt();
        const int col = uses->model()->index(at, 0).data(CrossRefView::ColumnRole).toInt();
        QVERIFY(row > 0 && col > 0);
        TV_TRY_VERIFY(uses->isVisible());
        doubleClickCell(uses, at, 2);
        TV_TRY_COMPARE(area().currentSubWindow(), static_cast<QMdiSubWindow *>(program("MAIN")));
        programTableView *ladder = program("MAIN")->getTableView();
        QCOMPARE(ladder->currentDataRow(), row);
        QCOMPARE(ladder->currentDataColumn(), col);
    }

    // A program converted again before the next full check is listed once, with the uses
    // it holds then; so is it after the check. The window writes nothing and refuses
    // replace.
    void reconvertedProgramListedOnce()
    {
        openProject(QStringLiteral("RZ30"));
        QCOMPARE(program("MAIN")->importProgram(0, QString(), {"LD X0", "OUT Y0"}), QString());
        TV_TRIGGER(window().actionPlc()->compileAllAction);
        QTableView *uses = cross()->view()->usageTable();
        QCOMPARE(column(uses, 0).count("Y0"), 1);
        QVERIFY(program("MAIN")->switchCodeMode(CODE_IL));
        QCOMPARE(column(uses, 0).count("Y0"), 1);
        TV_TRIGGER(window().actionPlc()->compileAllAction);
        QCOMPARE(column(uses, 0).count("Y0"), 1);
        bool done = true;
        cross()->replace("Y0", "Y1", done);
        QVERIFY(!done);
        QCOMPARE(column(uses, 0).count("Y0"), 1);
        QVERIFY(cross()->saveWnd(m_shell->home().path("nowhere")));
        QVERIFY(!QFileInfo::exists(m_shell->home().path("nowhere")));
    }

    // On the RZ50 family a double click names the function-block form: a network's use
    // of FB_1 gives RZ50_FB_1_2, a block without networks RZ50_MAIN_-1.
    void rz50JumpNamesCarryTheNetwork()
    {
        openProject(QStringLiteral("RZ50/60TD"));
        QVERIFY(cross());
        CrossRefEntry use;
        use.operand = QStringLiteral("D10");
        use.typeCode = 0;
        use.row = 4;
        use.column = 6;
        feedCrossReference(QStringLiteral("FB_1"), {use}, true, 2);
        feedCrossReference(QStringLiteral("MAIN"), {use}, false, -1);
        openFromTree(window(), QStringLiteral("Cross Reference Table"));
        QTableView *uses = cross()->view()->usageTable();
        TV_TRY_VERIFY(uses->isVisible());
        QCOMPARE(rowCount(uses), 2);
        QCOMPARE(cell(uses, 0, 3), QStringLiteral("Network:2  Row:4  Column:6"));
        QCOMPARE(cell(uses, 1, 3), QStringLiteral("Row:4  Column:6"));
        QSignalSpy jumps(cross(), &crossWnd::skipToProgramWnd);
        for (int r = 0; r < 2; ++r)
            doubleClickCell(uses, r, 0);
        QCOMPARE(jumps.size(), 2);
        QCOMPARE(jumps.at(0), (QVariantList{4, 6, QStringLiteral("RZ50_FB_1_2")}));
        QCOMPARE(jumps.at(1), (QVariantList{4, 6, QStringLiteral("RZ50_MAIN_-1")}));
    }

    // Nothing in the window undoes: the click that gives it the focus turns off the Undo
    // and Redo the last editor left on.
    void focusTurnsUndoOff()
    {
        openProject(QStringLiteral("RZ30"));
        QCOMPARE(program("MAIN")->importProgram(0, QString(), {"LD X0", "OUT Y0"}), QString());
        TV_TRIGGER(window().actionPlc()->compileAllAction);
        openFromTree(window(), QStringLiteral("Cross Reference Table"));
        TV_TRY_COMPARE(area().currentSubWindow(), static_cast<QMdiSubWindow *>(cross()));
        QTableView *uses = cross()->view()->usageTable();
        TV_TRY_VERIFY(uses->isVisible());
        for (QTableView *table :
             {uses, static_cast<QTableView *>(cross()->view()->bitUsageTable())}) {
            clickTab(cross()->view(), table == uses ? 0 : 2);
            window().setFocus();
            window().actionEdit()->undoAction->setEnabled(true);
            window().actionEdit()->redoAction->setEnabled(true);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(0, 0)).center());
            TV_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
            QVERIFY(!window().actionEdit()->undoAction->isEnabled());
            QVERIFY(!window().actionEdit()->redoAction->isEnabled());
        }
    }

    // Setting > Option switches the language: the grids' title columns follow it with
    // the table's headers and the tab texts.
    void gridTitlesFollowALanguageSwitch()
    {
        openProject(QStringLiteral("RZ30"));
        QVERIFY(cross());
        CrossRefView *view = cross()->view();
        const auto title = [](QTableWidget *t) { return t->horizontalHeaderItem(0)->text(); };
        QCOMPARE(title(view->byteUsageTable()), QStringLiteral("BYTE"));
        QCOMPARE(title(view->bitUsageTable()), QStringLiteral("BIT"));
        QVERIFY(chooseLanguage(1));
        QVERIFY(view->tabs()->tabText(1) != QLatin1String("Byte Usage"));
        QCOMPARE(title(view->byteUsageTable()), QString::fromUtf8("\xe5\xad\x97"));
        QCOMPARE(title(view->bitUsageTable()), QString::fromUtf8("\xe4\xbd\x8d"));
        QVERIFY(chooseLanguage(0));
        QCOMPARE(view->tabs()->tabText(1), QStringLiteral("Byte Usage"));
        QCOMPARE(title(view->byteUsageTable()), QStringLiteral("BYTE"));
        QCOMPARE(title(view->bitUsageTable()), QStringLiteral("BIT"));
    }

    // Edit > Goto in the window: a row or column past the table's last keeps the current
    // one, as in the other tables; the current cell never disappears.
    void gotoKeepsTheCellForPositionsPastTheEnd_data()
    {
        // Typed into the dialog: a number, "rows" for the row count, "cols" for the column
        // count, with "+1" for one more. The go-to before it leaves the cell at (1, 2).
        QTest::addColumn<QString>("rowField");
        QTest::addColumn<QString>("columnField");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("inside") << "0"
                                << "3" << 0 << 3;
        QTest::newRow("row equal to the row count") << "rows"
                                                    << "3" << 1 << 3;
        QTest::newRow("row beyond the row count") << "rows+1"
                                                  << "3" << 1 << 3;
        QTest::newRow("column equal to the column count") << "0"
                                                          << "cols" << 0 << 2;
    }
    void gotoKeepsTheCellForPositionsPastTheEnd()
    {
        QFETCH(QString, rowField);
        QFETCH(QString, columnField);
        QFETCH(int, row);
        QFETCH(int, column);
        openProject(QStringLiteral("RZ30"));
        QCOMPARE(program("MAIN")->importProgram(0, QString(), {"LD X0", "OUT Y0"}), QString());
        TV_TRIGGER(window().actionPlc()->compileAllAction);
        openFromTree(window(), QStringLiteral("Cross Reference Table"));
        TV_TRY_COMPARE(area().currentSubWindow(), static_cast<QMdiSubWindow *>(cross()));
        QTableView *uses = cross()->view()->usageTable();
        TV_TRY_VERIFY(uses->isVisible());
        QVERIFY(rowCount(uses) >= 2);
        const auto field = [uses](const QString &text) {
            const int rows = rowCount(uses);
            const int cols = uses->model()->columnCount();
            if (text.startsWith(QLatin1String("rows")))
                return QString::number(rows + (text.endsWith(QLatin1String("+1")) ? 1 : 0));
            if (text.startsWith(QLatin1String("cols")))
                return QString::number(cols + (text.endsWith(QLatin1String("+1")) ? 1 : 0));
            return text;
        };

        TV_TRIGGER(window().actionEdit()->gotoAction);
        QDialog *go = area().gotoDialog();
        QVERIFY(go);
        TV_TRY_VERIFY(go->isVisible());
        const QList<QLineEdit *> fields = go->findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), 3); // network, row, column
        QPushButton *goButton = nullptr;
        for (QPushButton *b : go->findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Goto"))
                goButton = b;
        QVERIFY(goButton);
        fields[1]->setText(QStringLiteral("1"));
        fields[2]->setText(QStringLiteral("2"));
        QTest::mouseClick(goButton, Qt::LeftButton);
        QCOMPARE(uses->currentIndex(), uses->model()->index(1, 2));

        TV_TRIGGER(window().actionEdit()->gotoAction);
        TV_TRY_VERIFY(go->isVisible());
        fields[1]->setText(field(rowField));
        fields[2]->setText(field(columnField));
        QTest::mouseClick(goButton, Qt::LeftButton);
        QVERIFY(uses->currentIndex().isValid());
        QCOMPARE(uses->currentIndex().row(), row);
        QCOMPARE(uses->currentIndex().column(), column);
        go->hide();
    }

    // A blocked program, or every program of a project opened without its password,
    // lists none of its uses and marks nothing in the grids; a block with no locked
    // window is listed.
    void lockedBlocksListNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("lockState");
        QTest::newRow("blocked programs") << QString() << "1";
        QTest::newRow("password not given") << "k3y"
                                            << "0";
    }
    void lockedBlocksListNothing()
    {
        QFETCH(QString, password);
        QFETCH(QString, lockState);
        const QString path = m_shell->home().path("projects/Locked.tvp");
        QVERIFY(shelltest::makeProject(path, password, lockState, {"MAIN", "SBR_1"}));
        showWindow();
        {
            tvtest::ScriptedInteraction ui;
            ui.answerText(path);
            if (!password.isEmpty())
                ui.answerCancel(); // the password prompt
            TV_TRIGGER(window().actionFile()->openAction());
        }
        QVERIFY(project::instance());
        QVERIFY(cross());
        QVERIFY(area().getWndLockState(WND_PROGRAM, QStringLiteral("MAIN")) > 0);
        CrossRefEntry use;
        use.operand = QStringLiteral("D10");
        use.instruction = QStringLiteral("MOV");
        use.operandKind = 2;
        use.row = 2;
        use.column = 30;
        feedCrossReference(QStringLiteral("MAIN"), {use}, false, -1);
        feedCrossReference(QStringLiteral("SBR_1"), {use}, false, -1);
        CrossRefView *view = cross()->view();
        QCOMPARE(rowCount(view->usageTable()), 0);
        view->refreshByteUsage();
        QCOMPARE(view->byteUsageTable()->rowCount(), 0);
        feedCrossReference(QStringLiteral("SBR_9"), {use}, false, -1);
        QCOMPARE(column(view->usageTable(), 1), QStringList{QStringLiteral("SBR_9")});
        view->refreshByteUsage();
        QCOMPARE(mark(view->byteUsageTable(), "D10", 0), QStringLiteral("W"));
    }
};

TV_TEST_CLASS(TestCrossWindow)
#include "tst_crosswindow.moc"
