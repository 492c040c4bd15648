// The RZ50 code area in the running program: an RZ50 project in SFC mode opens its block,
// a click on a step shows the step's code; an instruction typed at the step, an operand
// edited and the code converted survive a save and a reopen.
#include "../shell/shellfixture.h"
#include "rz50sfcproject.h"
#include "sfcfixtures.h"
#include "sfcwindowsteps.h"

#include "actionedit.h"
#include "actionfile.h"
#include "actionladdertool.h"
#include "crossrefview.h"
#include "crosswnd.h"
#include "findinsdlg.h"
#include "insdialogs.h"
#include "mainwindow.h"
#include "menuedit.h"
#include "actiongroups.h"
#include "optionsetdlg.h"
#include "menuladder.h"
#include "menus.h"
#include "middlewin.h"
#include "outputdock.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "sfcchart.h"
#include "sfclefttableview.h"
#include "sfcrighttablewidgetrz50.h"
#include "sfcwnd.h"
#include "toolbars.h"

#include "datacenterinterface.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "project.h"
#include "projecthost.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

using namespace sfctest;

namespace {

// A step with code, its transition, and a second step.
FileSpec chart()
{
    FileSpec s;
    // The third value of an entry is the kind the code area reports once the cell is clicked: 1
    // for a step, 3 for a transition. Lines here separate mnemonic and operand with a tab, while
    // converted code comes back with a space, so LD, tab, M8000 edited to M2 is later compared as
    // "LD M2". The tests that save this chart first give its contact another relay, since the RZ50
    // series lacks M8000.
    s.cells = {
        {0, 0, 1, 0, false, QString(), {QStringLiteral("LD\tM8000"), QStringLiteral("OUT\tY0")}},
        {1, 0, 3, 0, false, {}, {QStringLiteral("LD\tX0"), QStringLiteral("TRAN")}},
        {3, 0, 1, 20, false, QString(), {}},
    };
    return s;
}

// A step whose code is one rung, LD X0 / OUT Y0.
FileSpec oneRung()
{
    FileSpec s;
    // Tests change single entries by their index, cells[0] for the first step and cells[2] for the
    // second, so the order of the entries matters as much as their coordinates. The contact lands
    // at row 0, column 0 of the grid, which is where the tests look for X0.
    s.cells = {
        {0, 0, 1, 0, false, QString(), {QStringLiteral("LD\tX0"), QStringLiteral("OUT\tY0")}},
        {1, 0, 3, 0, false, {}, {QStringLiteral("LD\tX1"), QStringLiteral("TRAN")}},
        {3, 0, 1, 20, false, QString(), {}},
    };
    return s;
}

// A step without code, its transition, and a second step.
FileSpec emptyStep()
{
    FileSpec s;
    // With no lines in the first step its grid opens empty, so the plain model can start from the
    // row count alone and needs no knowledge of how the converter lays out a rung.
    s.cells = {
        {0, 0, 1, 0, false, QString(), {}},
        {1, 0, 3, 0, false, {}, {QStringLiteral("LD\tX1"), QStringLiteral("TRAN")}},
        {3, 0, 1, 20, false, QString(), {}},
    };
    return s;
}

// A cell of the step's code as the plain model holds it: the element ("LD X1", "-" for a
// line, a note after "\""), and the cell's vertical links (1 up, 2 down).
struct CodeCell
{
    QString element;
    int links = 0;
    // QMap's own comparison relies on this operator, so two whole grids can be compared with ==.
    // CodeModel::edit() decides that way whether an action changed anything and so whether it owes
    // an undo step.
    bool operator==(const CodeCell &o) const { return element == o.element && links == o.links; }
    bool operator!=(const CodeCell &o) const { return !(*this == o); }
    // A cell without an element can still carry a vertical line, so both parts must be empty
    // before it counts as nothing. Empty cells are left out of the map on both sides, read grid
    // and model; a stored empty cell would make two equal grids compare as different.
    bool isEmpty() const { return element.isEmpty() && links == 0; }
};
using CodePoint = QPair<int, int>;
using CodeCells = QMap<CodePoint, CodeCell>;

// Gives null for an empty cell, "-" for a horizontal line (type code 0) and otherwise the mnemonic
// with its operands, such as "LD X1". A note follows a space and a quote with no closing quote, as
// in CALL P3 "note 1, and the note branch of the plain-model test cuts at exactly that mark.
QString elementText(const instructionBaseClass *e)
{
    if (!e)
        return QString();
    if (e->typeCode() == 0)
        return QStringLiteral("-");
    QString text = e->definition() ? e->definition()->mnemonic() : QStringLiteral("?");
    for (const QString &op : e->operands())
        text += QLatin1Char(' ') + op;
    if (!e->comment().isEmpty())
        text += QStringLiteral(" \"") + e->comment();
    return text;
}

// The number of rows the grid shows, kept under a key outside it.
const CodePoint kRowsKey(-1, -1);
// The count travels as text in the element of the key outside the grid. A missing key reads as an
// empty string and so as 0 rows.
int rowsOf(const CodeCells &cells)
{
    return cells.value(kRowsKey).element.toInt();
}
// Because the count sits in the same map as the cells, inserting a row in an empty grid still
// makes the map differ, and the model records it as an undo step like any other change.
void setRows(CodeCells &cells, int rows)
{
    cells[kRowsKey].element = QString::number(rows);
}

// The code area's cells that hold anything, read plainly, and its number of rows.
CodeCells codeContent(const SFCRightTableWidgetRZ50 *area)
{
    // The row count goes in first and the cells follow, with empty ones skipped so that the map
    // matches what setElement() and setLinks() keep. The key of the count has row -1 and column
    // -1, so no cell of the grid can overwrite it.
    CodeCells out;
    setRows(out, area->rowCount());
    for (int r = 0; r < area->rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
            const codeAreaCell *cell = area->cellAt(r, c);
            const CodeCell m{elementText(cell->element()), cell->links()};
            if (!m.isEmpty())
                out.insert(qMakePair(r, c), m);
        }
    return out;
}

QString describeCode(const CodeCells &cells)
{
    // Writes the map in key order, row before column, so equal grids give equal text and a failure
    // can be read directly. A ten-row grid with LD X1 at the top left and a line going down from
    // it reads "-1,-1:10 0,0:LD X1|2"; the part after the bar appears only for links other than 0.
    QStringList out;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        out << QStringLiteral("%1,%2:%3%4")
                   .arg(it.key().first)
                   .arg(it.key().second)
                   .arg(it->element)
                   .arg(it->links ? QStringLiteral("|%1").arg(it->links) : QString());
    return out.join(QLatin1Char(' '));
}

// What the user expects of the step's code: the cells, each edit that changes them one
// undo step, an Undo giving the cells before that edit and a Redo those after it.
class CodeModel
{
public:
    // Holds the present grid and is open to be filled before start(). Later changes go through
    // edit(), undo() and redo(), since a direct write would leave it out of step with the entry of
    // m_states at m_index.
    CodeCells cells;
    CodeCell at(int r, int c) const { return cells.value(qMakePair(r, c)); }
    QString element(int r, int c) const { return at(r, c).element; }
    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index + 1 < m_states.size(); }
    // Makes the present cells the sole state, so nothing can be undone or redone until the first
    // edit. Whatever belongs to the starting grid, the row count included, has to be in cells
    // before this call.
    void start()
    {
        m_states = {cells};
        m_index = 0;
    }
    // The cells after an edit: one undo step when they changed.
    bool edit(const CodeCells &now)
    {
        if (now == cells)
            return false;
        cells = now;
        // An edit made after an Undo drops the states that could have been redone. With four
        // states and index 1, resize keeps states 0 and 1, the new one becomes state 2, and the
        // index moves to it. An edit without change has returned earlier and leaves the redo
        // states alone.
        m_states.resize(m_index + 1);
        m_states.push_back(now);
        ++m_index;
        return true;
    }
    // Callers check canUndo() first: at index 0 the unsigned index would wrap around and read
    // outside the vector. redo() needs canRedo() in the same way, as it steps to the next state
    // without a check of its own.
    void undo() { cells = m_states[--m_index]; }
    void redo() { cells = m_states[++m_index]; }
    const CodeCells &first() const { return m_states.front(); }
    const CodeCells &last() const { return m_states.back(); }

private:
    // Whole grids rather than differences, with the starting grid at the front. m_index names the
    // state equal to cells, so there are m_index steps to undo and size - 1 - m_index steps to
    // redo.
    std::vector<CodeCells> m_states;
    size_t m_index = 0;
};

// Changes the element and leaves the vertical links as they were. Clearing the element of a cell
// with links 2 keeps the entry for its line; with links 0 the entry is removed, so the map keeps
// to cells that hold something.
void setElement(CodeCells &cells, int r, int c, const QString &element)
{
    CodeCell cell = cells.value(qMakePair(r, c));
    cell.element = element;
    if (cell.isEmpty())
        cells.remove(qMakePair(r, c));
    else
        cells[qMakePair(r, c)] = cell;
}

// The counterpart of setElement(): the element stays and the links are replaced as a whole. A
// vertical line lies between two cells, so callers set bit 2 in the upper cell and bit 1 in the
// cell below it in a pair of calls.
void setLinks(CodeCells &cells, int r, int c, int links)
{
    CodeCell cell = cells.value(qMakePair(r, c));
    cell.links = links;
    if (cell.isEmpty())
        cells.remove(qMakePair(r, c));
    else
        cells[qMakePair(r, c)] = cell;
}

// The rows from row on moved by delta (+1 a row inserted at row, -1 row removed).
CodeCells shiftRows(const CodeCells &cells, int row, int delta)
{
    // Builds a new map, so moved rows can't overwrite ones still to be read. Inserting at row 2
    // sends row 2 to row 3 and leaves row 2 empty; removing row 2 drops its cells and brings row 3
    // up to 2. The row count is copied unchanged, and the caller adjusts it with setRows().
    CodeCells out;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const int r = it.key().first;
        if (it.key() == kRowsKey) {
            out.insert(it.key(), *it);
            continue;
        }
        if (delta < 0 && r == row)
            continue;
        out.insert(qMakePair(r >= row ? r + delta : r, it.key().second), *it);
    }
    return out;
}

SFCCodeCellSnapshots gridOf(const SFCRightTableWidgetRZ50 *area)
{
    // The snapshots come from the code area's own model and are compared whole. This is a
    // different check from codeContent(), which describes the grid in terms independent of how the
    // code area stores it.
    SFCCodeCellSnapshots grid;
    area->model().snapshotGrid(grid);
    return grid;
}

QString operandAt(const SFCRightTableWidgetRZ50 *area, int row, int column)
{
    // An empty cell and an element without operands both give an empty string, so a test can ask
    // for QString() to say that nothing is there. An instruction with several operands is read by
    // its first.
    const codeAreaCell *cell = area->cellAt(row, column);
    return cell && cell->element() ? cell->element()->operands().value(0) : QString();
}

} // namespace

// Drives the code area through mouse clicks, key presses and menu actions in a whole main window,
// then checks the grid, the chart's stored lines and the menus. A test opens a project, clicks a
// chart cell to load its code, edits, and may compile or save to convert the grid back to lines.
// Each test gets a fresh Shell from init(). Dialogs are answered by a ScriptedInteraction, which
// has to exist with its answer queued before the key or click that opens the dialog.
class TestSfcCodeAreaWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;

    // Valid between init() and cleanup() only, because the window belongs to the Shell that
    // m_shell holds.
    MainWindow &window() { return m_shell->window(); }
    SFCWnd *sfcWindow() { return mainSfcWindow(window()); }
    bool clickTreeEntry(const QString &text) { return clickTreeItem(window(), text); }
    void clickChart(SFCLeftTableView *view, int row, int column)
    {
        clickChartCell(view, row, column);
    }
    crossWnd *cross() { return qobject_cast<crossWnd *>(window().middleWin()->getCrossWnd()); }
    // The uses the cross-reference window lists, as "operand block instruction".
    QStringList crossUses()
    {
        QStringList out;
        crossWnd *c = cross();
        // Without a cross-reference window the model pointer is null, the loop doesn't run and the
        // list is empty. The test of the save then fails on its own check with an empty list as
        // its message, not on a null pointer.
        const QAbstractItemModel *t = c ? c->view()->usageTable()->model() : nullptr;
        for (int r = 0; t && r < t->rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3")
                       .arg(t->index(r, 0).data().toString(), t->index(r, 1).data().toString(),
                            t->index(r, 2).data().toString());
        return out;
    }
    static QPoint cellPoint(const SFCRightTableWidgetRZ50 *a, int row, int column, int dy = 36)
    {
        return QPoint(column * a->cellWidth() + a->cellWidth() / 2, row * 72 + dy);
    }
    static std::function<int(QDialog *)> typeLine(const QString &text)
    {
        // The text is captured by value because the answer runs later, when the dialog opens.
        // setText() replaces whatever the opening key put in the line, so the whole instruction
        // has to be given, and which letter opened the dialog makes no difference to the result.
        return [text](QDialog *d) {
            d->findChild<QLineEdit *>()->setText(text);
            d->accept();
            return int(QDialog::Accepted);
        };
    }

    // The RZ50 project of the fixture open, the step shown in its code area.
    SFCRightTableWidgetRZ50 *openStep(const FileSpec &spec)
    {
        // Failures come back as a null pointer for the caller to check with QVERIFY, since that
        // macro returns without a value and can't be used in a function that returns one. After
        // the tree entry is clicked, the chart view and then the code area are waited for, and the
        // final click on row 0, column 0 loads the first step's code.
        const QString path = m_shell->home().path("projects/Undo.tvp");
        if (!makeRz50SfcProject(path, fileBytes(spec)) || !m_shell->openThroughFileMenu(path))
            return nullptr;
        SFCWnd *sfc = sfcWindow();
        if (!sfc || !clickTreeEntry("000:Block"))
            return nullptr;
        if (!QTest::qWaitFor(
                [sfc] { return sfc->currentView() && sfc->currentView()->isVisible(); },
                tvtest::scaledMs(5000)))
            return nullptr;
        auto *area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        if (!area || !QTest::qWaitFor([area] { return area->isVisible(); }, tvtest::scaledMs(5000)))
            return nullptr;
        sfc->currentView()->setFocus();
        clickChart(sfc->currentView(), 0, 0);
        return area;
    }

private slots:
    void initTestCase()
    {
        // The window factories are registered once for the whole class and emptied again at its
        // end. They belong to MiddleWin as a whole, not to one Shell, so they outlast the shell
        // that each test makes and drops.
        registerSfcWindow();
        registerCrossWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_SFC, {});
        MiddleWin::setWndFactory(WND_CROSS, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        // Clicks are given in viewport coordinates, so the window needs room for the cells used.
        // The plain-model test clicks as far down as row 8, at y = 8 * 72 + 36 = 612. Waiting for
        // exposure ensures that the window is on the screen before the first event is sent.
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup() { m_shell.reset(); }

    // A click in the chart shows the SFC menu and toolbar; a click in the step's code
    // trades them for the ladder ones and puts the Edit menu in its step-code state.
    void clickInCodeAreaSwitchesMenus()
    {
        const QString path = m_shell->home().path("projects/Press.tvp");
        QVERIFY(makeRz50SfcProject(path, fileBytes(chart())));
        MainWindow &w = window();
        QVERIFY(m_shell->openThroughFileMenu(path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("000:Block"));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        auto *area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        QVERIFY(area);
        TV_TRY_VERIFY(area->isVisible());
        clickChart(sfc->currentView(), 0, 0);
        // The code has to be loaded before the menus are compared, so that the click that follows
        // lands in a filled code area and is the only thing between the two sets of checks.
        QVERIFY(area->cellAt(0, 0)->element());

        QAction *sfcMenu = w.menuSfc()->menu()->menuAction();
        QAction *ladderMenu = w.menuLadder()->menu()->menuAction();
        QVERIFY(sfcMenu->isVisible());
        QVERIFY(w.sfcToolBar()->isEnabled());
        QVERIFY(!w.ladderToolBar()->isEnabled());

        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 0, 1));
        QVERIFY(!sfcMenu->isVisible());
        QVERIFY(ladderMenu->isVisible());
        QVERIFY(ladderMenu->isEnabled());
        QVERIFY(!w.sfcToolBar()->isEnabled());
        QVERIFY(w.ladderToolBar()->isEnabled());
        // Mode 2 is the state of the Edit menu for a step's code. The checks after it show its
        // effect: row actions and the component annotation are offered, while adding a network and
        // selecting all are disabled and the network annotation is hidden.
        QCOMPARE(w.menuEdit()->mode(), 2);
        ActionEdit *e = w.actionEdit();
        QVERIFY(e->insertRowAction->isEnabled());
        QVERIFY(e->delRowAction->isEnabled());
        QVERIFY(!e->addNetworkAction->isEnabled());
        QVERIFY(!e->selectAllAction->isEnabled());
        QVERIFY(!e->editNetworkAnnotationAction->isVisible());
        QVERIFY(e->editComponentAnnotationAction->isVisible());
        QVERIFY(e->editComponentAnnotationAction->isEnabled());
    }

    // Setting > Option: a new cell width and program font reach the open SFC window's
    // code area, its size and the cells a press finds.
    void optionSettingsReachTheCodeArea()
    {
        const QString path = m_shell->home().path("projects/Option.tvp");
        QVERIFY(makeRz50SfcProject(path, fileBytes(chart())));
        QVERIFY(m_shell->openThroughFileMenu(path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("000:Block"));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        auto *area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        QVERIFY(area);
        TV_TRY_VERIFY(area->isVisible());
        clickChart(sfc->currentView(), 0, 0);
        // The value must differ from the present one, or the test would pass with a setting that
        // reaches nothing: 150 becomes 160, and any other width becomes 150.
        const int wanted = area->cellWidth() == 150 ? 160 : 150;
        int fontSize = 0;
        tvtest::ScriptedInteraction ui;
        // Runs while the option dialog is open. A dialog of another type is rejected, after which
        // the checks on the font size and the width fail. The chosen size is handed out through
        // the captured fontSize, which outlives the dialog.
        ui.answerDialog([wanted, &fontSize, area](QDialog *d) {
            auto *dlg = qobject_cast<optionSetDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->cellWidthBox()->setValue(wanted);
            QComboBox *sizes = dlg->regSizeBox();
            // Takes the first entry that is a positive number and differs from the size in use.
            // Zero in fontSize means that none has been found yet and also ends the loop once one
            // has; an entry that isn't a number reads as 0 and is passed over.
            for (int i = 0; i < sizes->count() && !fontSize; ++i)
                if (sizes->itemText(i).toInt() > 0 &&
                    sizes->itemText(i).toInt() != area->operandFontSize()) {
                    sizes->setCurrentIndex(i);
                    fontSize = sizes->itemText(i).toInt();
                }
            QTest::mouseClick(dlg->confirm(), Qt::LeftButton);
            return dlg->result();
        });
        TV_TRIGGER(window().actionSetting()->optionAction());
        QCOMPARE(ui.pendingAnswers(), 0);
        QVERIFY(fontSize > 0);
        QCOMPARE(area->cellWidth(), wanted);
        // The code area has 32 columns and one more pixel, so a width of 150 gives 32 * 150 + 1 =
        // 4801.
        QCOMPARE(area->width(), wanted * 32 + 1);
        QCOMPARE(area->operandFontSize(), fontSize);
        // A press in the third cell of the new width lands there.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(wanted * 2 + 10, 36));
        // With a width of 150 the press is at x = 310, inside the third cell, which runs from 300
        // to 449. Had the code area still worked with 160, the same point would be in column 1.
        QCOMPARE(area->model().currentColumn(), 2);
    }

    // An operand renamed across the programs (as a symbol renamed in the table does)
    // reaches every step and transition of the chart, not only the code shown, and the
    // shown code follows in place, unconverted edits and history kept. The uses the
    // symbol table asks for are the renamed ones.
    void renameReachesEveryCell_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("shown code unedited") << false;
        QTest::newRow("shown code edited") << true;
    }
    void renameReachesEveryCell()
    {
        QFETCH(bool, edited);
        FileSpec spec = oneRung();
        // Gives the second step a use of X0 as well. Its code is not in the grid, so the rename
        // can reach it only through the lines stored in the chart.
        spec.cells[2].lines = QStringList{"LD\tX0", "OUT\tY2"};
        SFCRightTableWidgetRZ50 *area = openStep(spec);
        QVERIFY(area);
        SFCWnd *sfc = sfcWindow();
        const SfcChart &chart = sfc->currentView()->chart();
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X0"));
        if (edited) {
            // Adds a second LD X0 below the rung and leaves it unconverted. The rename then has to
            // change a contact that exists in the grid but in none of the chart's lines, and it
            // must not convert or drop the edit on the way.
            QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 1, 0));
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("ld x0"));
            QTest::keyClick(area, Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(operandAt(area, 1, 0), QStringLiteral("X0"));
            QVERIFY(area->isDirty());
        }
        // The old name is given in lower case although the code holds X0, so the match has to
        // ignore case. The new name is put in as it is written.
        window().middleWin()->replaceOperandInAllPrograms(QStringLiteral("x0"),
                                                          QStringLiteral("X7"));
        QCOMPARE(chart.cellAt(3, 0)->lines(), (QStringList{"LD\tX7", "OUT\tY2"}));
        QCOMPARE(chart.cellAt(1, 0)->lines(), (QStringList{"LD\tX1", "TRAN"}));
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X7"));
        // A rename is not an edit of the shown code: unedited code stays converted, and edited
        // code stays unconverted.
        QCOMPARE(area->isDirty(), edited);
        QStringList uses;
        sfc->collectInstructionUses(QStringLiteral("X7"), uses);
        uses.sort();
        // Both steps contribute one use each. In the edited case the third comes from the contact
        // typed into the grid, which shows that uses are collected from the shown code as it
        // stands and not from its last converted lines.
        QStringList expected{"LD X7", "LD X7"};
        if (edited) {
            QCOMPARE(operandAt(area, 1, 0), QStringLiteral("X7"));
            expected << QStringLiteral("LD X7");
        } else {
            QCOMPARE(chart.cellAt(0, 0)->lines(), (QStringList{"LD\tX7", "OUT\tY0"}));
        }
        QCOMPARE(uses, expected);
        uses.clear();
        sfc->collectInstructionUses(QStringLiteral("X0"), uses);
        QCOMPARE(uses, QStringList());
        // No undo of the code brings the old name back: the typed instruction's Undo and
        // Redo keep the history and the new name.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 0, 0));
        // The rename adds no undo step, so in the unedited case there is nothing to undo. The
        // click before this check brings the Edit menu into its step-code state, where it speaks
        // for the code area's stack.
        QCOMPARE(window().actionEdit()->undoAction->isEnabled(), edited);
        if (!edited)
            return;
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X7"));
        // Undo takes back the typed contact alone. The contact above it keeps X7, so the history
        // itself had to follow the rename: the stored states must hold X7 and not the X0 they were
        // recorded with.
        QCOMPARE(operandAt(area, 1, 0), QString());
        TV_TRIGGER(window().actionEdit()->redoAction);
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X7"));
        QCOMPARE(operandAt(area, 1, 0), QStringLiteral("X7"));
    }

    // Edit > Replace All of a component over all programs reaches the code of every step
    // and transition, not only that of the step shown, and says nothing of a failure.
    void replaceAllReachesEveryStep()
    {
        FileSpec spec = oneRung();
        spec.cells[2].lines = QStringList{"LD\tX0", "OUT\tY2"};
        SFCRightTableWidgetRZ50 *area = openStep(spec);
        QVERIFY(area);
        const SfcChart &chart = sfcWindow()->currentView()->chart();
        // Fixes the starting lines, tab included. The replacement changes the operand within a
        // stored line and keeps the tab, so the expected lines further on are written with it too,
        // unlike lines that come from a conversion.
        QCOMPARE(chart.cellAt(0, 0)->lines(), (QStringList{"LD\tX0", "OUT\tY0"}));
        TV_TRIGGER(window().actionEdit()->replaceAction);
        auto *find = qobject_cast<findInsDlg *>(window().middleWin()->findDialog());
        QVERIFY(find && find->isVisible());
        // The choices are set before the fields are filled: the search is for a component, over
        // all programs. The search texts are typed after clearing, as the fields may hold earlier
        // contents.
        QTest::mouseClick(find->typeButton(1), Qt::LeftButton);
        find->placeBox()->setCurrentIndex(1);
        find->findField()->clear();
        QTest::keyClicks(find->findField(), QStringLiteral("X0"));
        find->replaceField()->clear();
        QTest::keyClicks(find->replaceField(), QStringLiteral("X7"));
        // No answer is queued. The object records any message box that appears, so an empty list
        // after the first click and a single text after the second tell success from failure.
        tvtest::ScriptedInteraction ui;
        QTest::mouseClick(find->replaceAllButton(), Qt::LeftButton);
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(chart.cellAt(0, 0)->lines(), (QStringList{"LD\tX7", "OUT\tY0"}));
        QCOMPARE(chart.cellAt(3, 0)->lines(), (QStringList{"LD\tX7", "OUT\tY2"}));
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X7"));
        // Nothing left to replace: the failure is told.
        QTest::mouseClick(find->replaceAllButton(), Qt::LeftButton);
        QCOMPARE(ui.messageTexts(), QStringList{"Replace Failed !"});
        // The dialog stays open between the two clicks, so the test puts it away itself before the
        // shell is dropped.
        find->hide();
    }

    // An instruction typed in capitals (Shift or Caps Lock) starts the instruction line as
    // lower case does, below the rung and over an element, which the line then replaces:
    // every key lands, the first one too. With Ctrl a letter opens nothing.
    void typedCapitalsStartTheLine_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<char>("letter");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("opens");
        // Four ways of typing at two places make eight cases. Row 1 is the empty row below the
        // rung, and row 0 holds the contact LD X0 that the new line replaces.
        for (int row : {1, 0}) {
            const QString at = row == 0 ? QStringLiteral(" over LD X0") : QString(" below");
            QTest::newRow(qPrintable("Shift" + at)) << int(Qt::ShiftModifier) << 'L' << row << true;
            QTest::newRow(qPrintable("Caps Lock" + at))
                << int(Qt::NoModifier) << 'L' << row << true;
            QTest::newRow(qPrintable("lower case" + at))
                << int(Qt::NoModifier) << 'l' << row << true;
            QTest::newRow(qPrintable("Ctrl" + at))
                << int(Qt::ControlModifier) << 'l' << row << false;
        }
    }
    void typedCapitalsStartTheLine()
    {
        QFETCH(int, modifiers);
        QFETCH(char, letter);
        QFETCH(int, row);
        QFETCH(bool, opens);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        SFCRightTableWidgetRZ50 *area = openStep(oneRung());
        QVERIFY(area);
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X0"));
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, row, 0));
        QCOMPARE(area->model().currentRow(), row);
        // Decides how the rest of the line is typed and what text is expected. Caps Lock is
        // represented by a capital letter without a modifier, Shift by a capital letter together
        // with the modifier.
        const bool upper = mods.testFlag(Qt::ShiftModifier) || QChar(letter).isUpper();
        QString first, shown;
        tvtest::ScriptedInteraction ui;
        // The text is read at three points: as the dialog opens it must be the one letter that was
        // pressed, then the remaining "D X20" is typed after it, and acceptLine() decides whether
        // the line is taken. A lost first key would give "D X20" and fail the comparison of the
        // shown text.
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<editInsRZ50Dlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            first = dlg->text();
            dlg->show();
            if (upper)
                QTest::keyClicks(dlg->lineEdit(), "D X20", mods);
            else
                QTest::keyClicks(dlg->lineEdit(), "d x20");
            shown = dlg->text();
            const bool accepted = dlg->acceptLine();
            dlg->hide();
            return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        QTest::keyClick(area, letter, mods);
        if (!opens) {
            // An answer still pending means that no dialog opened. The grid is checked too, since
            // a key with Ctrl must not change the contact or add one below it.
            QCOMPARE(ui.pendingAnswers(), 1);
            QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X0"));
            QCOMPARE(operandAt(area, 1, 0), QString());
            return;
        }
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(first, QString(QChar(letter)));
        // The line shows lower case as it was typed, while the element placed in the grid reads LD
        // X20 in both cases. The conversion to capitals therefore belongs to taking the line, not
        // to the line edit.
        QCOMPARE(shown, upper ? QString("LD X20") : QString("ld x20"));
        const codeAreaCell *cell = area->cellAt(row, 0);
        QVERIFY(cell && cell->element());
        QCOMPARE(elementText(cell->element()), QStringLiteral("LD X20"));
        // Over the rung's contact only the contact changed.
        if (row == 0)
            QCOMPARE(operandAt(area, 1, 0), QString());
    }

    // An operand edited in place is an undo step of its own: the Undo of an instruction
    // typed before it takes back that instruction alone.
    void inPlaceOperandEditIsAnUndoStep()
    {
        MainWindow &w = window();
        SFCRightTableWidgetRZ50 *area = openStep(oneRung());
        QVERIFY(area);
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X0"));
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 1, 0));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("ld x5"));
            QTest::keyClick(area, Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(operandAt(area, 1, 0), QStringLiteral("X5"));
        // The press at 22 pixels into the row opens the operand editor on the contact. The combo
        // box is a single editor shared by the whole code area, so visibility tells whether a
        // press opened it.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 0, 0, 18 + 4));
        QComboBox *box = area->operandEditor();
        QVERIFY(box->isVisible());
        box->lineEdit()->setText(QStringLiteral("M7"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("M7"));

        // The steps come off in reverse order: M7 goes back to X0 while the typed X5 stays, and
        // the second Undo removes X5. If the operand edit had been written into the grid without a
        // step of its own, the first Undo would have removed the typed instruction instead.
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X0"));
        QCOMPARE(operandAt(area, 1, 0), QStringLiteral("X5"));
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(operandAt(area, 1, 0), QString());
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X0"));
        TV_TRIGGER(w.actionEdit()->redoAction);
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(operandAt(area, 1, 0), QStringLiteral("X5"));
        QCOMPARE(operandAt(area, 0, 0), QStringLiteral("M7"));
        QVERIFY(!w.actionEdit()->redoAction->isEnabled());
    }

    // Random edits of every kind the code area offers, with Undo and Redo from the Edit
    // menu between them: each edit that changes the grid is one undo step, each Undo and
    // Redo gives the grid the undo model holds, and the Edit menu offers exactly what the
    // model can undo and redo.
    void editsFollowTheUndoModel_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make each run repeat the same sequence, so a failure can be reproduced and
        // the list of actions in its message followed by hand.
        for (quint32 seed : {11u, 23u, 47u, 90u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void editsFollowTheUndoModel()
    {
        QFETCH(quint32, seed);
        MainWindow &w = window();
        ActionEdit *edit = w.actionEdit();
        SFCRightTableWidgetRZ50 *area = openStep(oneRung());
        QVERIFY(area);
        QRandomGenerator rng(seed);
        // The vector holds the grid after each undo step, starting with the grid as loaded, and at
        // is the index of the present one. Together they do for snapshots what CodeModel does for
        // plain cells.
        std::vector<SFCCodeCellSnapshots> states{gridOf(area)};
        size_t at = 0;
        const auto clickCell = [&](int dy) {
            // Clicks stay in the first rows and in columns 0 to 3, so edits meet each other often.
            // With ten rows the bound is min(10, 3) + 1 = 4, giving rows 0 to 3; in a grid of
            // three rows or fewer it also allows the row just below the last.
            const int row = int(rng.bounded(quint32(std::min(area->rowCount(), 3) + 1)));
            const int column = int(rng.bounded(4u));
            QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                              cellPoint(area, row, column, dy));
        };
        const auto trigger = [&](QAction *action) {
            // A disabled action is skipped, because after a random click Cut or Paste may have
            // nothing to work on. The step then counts as one without change, and the checks at
            // its end still apply.
            if (action->isEnabled())
                TV_TRIGGER(action);
        };
        // Editors a click opened are closed as the user leaves them, with Return.
        const auto closeEditors = [&] {
            // The count of four bounds the loop: an editor that is still visible after a Return
            // gets another, but one that stays open can't keep the test from ending. The note
            // editor is a separate widget and is closed after it.
            for (int i = 0; i < 4 && area->operandEditor()->isVisible(); ++i)
                QTest::keyClick(area->operandEditor(), Qt::Key_Return);
            if (area->noteEditor()->isVisible())
                QTest::keyClick(area->noteEditor(), Qt::Key_Return);
        };
        // Both places marked %1 take the same number, so "mov k%1 d%1" becomes "mov k3 d3". That
        // line is listed twice to make boxes more likely, as the note edits need one to work on.
        const QStringList lines{"ld x%1",      "and m%1", "out y%1",
                                "mov k%1 d%1", "ldi x%1", "mov k%1 d%1"};
        QStringList done;
        int edits = 0;
        for (int step = 0; step < 50; ++step) {
            // The main window active again after a dialog, as the window system leaves it.
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            tvtest::ScriptedInteraction ui;
            QCOMPARE(edit->undoAction->isEnabled(), at > 0);
            QCOMPARE(edit->redoAction->isEnabled(), at + 1 < states.size());
            // Fourteen equal chances: 0 and 1 type a line, 2 edits an operand, 3 a note, 4 to 6
            // remove, 7 and 8 insert or delete a row, 9 copies and pastes, 10 and 11 undo, 12 and
            // 13 redo. Undo and Redo without a state to go to skip the step.
            const int kind = int(rng.bounded(14u));
            if (kind >= 10) {
                const bool undo = kind < 12;
                if (undo ? at == 0 : at + 1 == states.size())
                    continue;
                done << (undo ? QStringLiteral("undo") : QStringLiteral("redo"));
                TV_TRIGGER(undo ? edit->undoAction : edit->redoAction);
                at = undo ? at - 1 : at + 1;
                QVERIFY2(gridOf(area) == states[at], qPrintable(done.join(' ')));
                continue;
            }
            // The index of the stack, not its count, shows whether a step was pushed. After an
            // Undo a push throws the redo steps away, so the count may stay equal or fall while
            // the index still rises by one.
            const int before = area->undoStack()->index();
            const QString n = QString::number(rng.bounded(8u));
            switch (kind) {
            case 0:
            case 1:
                clickCell(36);
                closeEditors();
                // The line is picked at random and may be refused at the clicked cell, so the
                // result is not predicted here. The test asks only that the grid changes together
                // with the undo stack or not at all.
                ui.answerDialog(typeLine(lines.at(int(rng.bounded(quint32(lines.size())))).arg(n)));
                QTest::keyClick(area, Qt::Key_L);
                done << QStringLiteral("type");
                break;
            case 2:
                clickCell(18 + 4);
                if (area->operandEditor()->isVisible()) {
                    area->operandEditor()->lineEdit()->setText(QStringLiteral("M") + n);
                    QTest::keyClick(area->operandEditor(), Qt::Key_Return);
                }
                done << QStringLiteral("operand");
                break;
            case 3: {
                // Line 0 of a box holds its note.
                QList<QPoint> boxes;
                for (int r = 0; r < area->rowCount(); ++r)
                    for (int c = 0; c < 4; ++c)
                        if (CodeAreaModel::drawingClass(area->cellAt(r, c)->element()) == 3)
                            boxes << QPoint(c, r);
                // Without a box in the first four columns the press goes to the note line of a
                // random cell. No editor may open there, which is why its visibility is checked
                // before the text is set.
                if (boxes.isEmpty()) {
                    clickCell(4);
                } else {
                    const QPoint b = boxes.at(int(rng.bounded(quint32(boxes.size()))));
                    QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                                      cellPoint(area, b.y(), b.x(), 4));
                }
                if (area->noteEditor()->isVisible()) {
                    area->noteEditor()->setText(QStringLiteral("note ") + n);
                    QTest::keyClick(area->noteEditor(), Qt::Key_Return);
                }
                done << QStringLiteral("note");
                break;
            }
            case 4:
                clickCell(36);
                closeEditors();
                trigger(edit->cutAction);
                done << QStringLiteral("cut");
                break;
            case 5:
                clickCell(36);
                closeEditors();
                trigger(edit->deleteAction);
                done << QStringLiteral("delete");
                break;
            case 6:
                clickCell(36);
                closeEditors();
                QTest::keyClick(area, Qt::Key_Backspace);
                done << QStringLiteral("backspace");
                break;
            case 7:
                clickCell(36);
                closeEditors();
                trigger(edit->insertRowAction);
                done << QStringLiteral("insert-row");
                break;
            case 8:
                clickCell(36);
                closeEditors();
                trigger(edit->delRowAction);
                done << QStringLiteral("delete-row");
                break;
            default:
                clickCell(36);
                closeEditors();
                trigger(edit->copyAction);
                clickCell(36);
                closeEditors();
                trigger(edit->pasteAction);
                done << QStringLiteral("paste");
                break;
            }
            closeEditors();
            const SFCCodeCellSnapshots now = gridOf(area);
            // One user action may push at most one step, or a single Undo would leave it half
            // undone. No push is accepted only when the grid equals the present state, and a push
            // that leaves the grid unchanged is still counted, because Undo will step over it.
            const int pushed = area->undoStack()->index() - before;
            QVERIFY2(pushed <= 1, qPrintable(done.join(' ')));
            QVERIFY2(
                pushed == 1 || now == states[at],
                qPrintable(done.join(' ') + QStringLiteral(": a change without an undo step")));
            if (pushed == 1) {
                // Cuts the states that could have been redone, as the undo stack does on a push:
                // with five states and at equal to 2, states 3 and 4 go and the new grid becomes
                // state 3. The menu check at the start of the next round would show a difference.
                states.resize(at + 1);
                states.push_back(now);
                ++at;
                ++edits;
                done.last() += QLatin1Char('+');
            }
        }
        // Goes the whole way back and forth again. The random walk compares the grid after single
        // steps; this proves that the steps lead from the last grid to the loaded one and return,
        // with the menu disabled exactly at both ends.
        while (at > 0) {
            TV_TRIGGER(edit->undoAction);
            --at;
        }
        QVERIFY(gridOf(area) == states.front());
        QVERIFY(!edit->undoAction->isEnabled());
        while (at + 1 < states.size()) {
            TV_TRIGGER(edit->redoAction);
            ++at;
        }
        QVERIFY(gridOf(area) == states.back());
        QVERIFY(!edit->redoAction->isEnabled());

        // A seed whose actions were mostly refused or skipped would pass without having tested
        // much, so at least ten real edits are asked for.
        QVERIFY2(edits >= 10, "the run made too few edits to test");
    }

    // An instruction line that changes nothing (an instruction replaced by itself, one
    // refused where it was typed) is no undo step: the redo steps stay, and the step's
    // code is not taken for unconverted.
    void unchangedInstructionLineLeavesTheStack()
    {
        MainWindow &w = window();
        ActionEdit *edit = w.actionEdit();
        SFCRightTableWidgetRZ50 *area = openStep(oneRung());
        QVERIFY(area);
        QVERIFY(!area->isDirty());
        // A double click on the contact opens its instruction line, which is answered with the
        // instruction already there. The answer having been used shows that the line really
        // opened, so an unchanged grid is not the result of a click that missed.
        const auto replaceFirstBySelf = [&] {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("ld x0"));
            QTest::mouseDClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 0, 0));
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(operandAt(area, 0, 0), QStringLiteral("X0"));
        };
        replaceFirstBySelf();
        QVERIFY(!area->isDirty());
        QVERIFY(!edit->undoAction->isEnabled());
        // The column of the coil depends on how the rung is laid out, so it is searched for. It
        // starts at 1, as column 0 holds the contact, and -1 stands for not found. The cell to its
        // right is needed for the refused line, hence the upper limit on the check.
        int coil = -1;
        for (int c = 1; c < CodeAreaModel::kColumns && coil < 0; ++c)
            if (operandAt(area, 0, c) == QLatin1String("Y0"))
                coil = c;
        QVERIFY(coil > 0 && coil < CodeAreaModel::kColumns - 1);
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 0, coil + 1));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("ld x1"));
            QTest::keyClick(area, Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
            // The line was read and refused with this message, so the case differs from one in
            // which no dialog opened. Neither a contact nor an undo step may be left behind, and
            // the code is still converted.
            QCOMPARE(ui.messageTexts(), QStringList{"The current cell has been occupied."});
        }
        QCOMPARE(operandAt(area, 0, coil + 1), QString());
        QVERIFY(!area->isDirty());
        QVERIFY(!edit->undoAction->isEnabled());

        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 1, 0));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("ld x5"));
            QTest::keyClick(area, Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(operandAt(area, 1, 0), QStringLiteral("X5"));
        // Undoing a real edit leaves one redo step. Replacing the contact by itself now must not
        // push anything, since a push would discard that step; the Redo at the end brings X5 back
        // to prove it survived.
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(operandAt(area, 1, 0), QString());
        replaceFirstBySelf();
        QVERIFY(!edit->undoAction->isEnabled());
        TV_TRIGGER(edit->redoAction);
        QCOMPARE(operandAt(area, 1, 0), QStringLiteral("X5"));
    }

    // Random edits of every kind the step's code area offers (an instruction typed, taken
    // from the ladder toolbar or replaced, an operand and a note edited in place, Cut, Delete,
    // Backspace, Copy and Paste, rows inserted and deleted, vertical lines drawn and removed), with
    // Undo and Redo from the Edit menu between them. After each step the code holds what a plain
    // model of it holds, and the Edit menu, as the next click in the code finds it, offers the
    // model's Undo and Redo; undoing everything gives the first code back and redoing
    // everything the last.
    void editsMatchAPlainModel_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {2u, 31u, 55u, 86u, 123u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void editsMatchAPlainModel()
    {
        QFETCH(quint32, seed);
        MainWindow &w = window();
        ActionEdit *edit = w.actionEdit();
        SFCRightTableWidgetRZ50 *area = openStep(emptyStep());
        QVERIFY(area);
        QRandomGenerator rng(seed);
        CodeModel model;
        model.start();
        setRows(model.cells, CodeAreaModel::kMinRows);
        // Taken again once the row count is in the cells, so that the first state describes the
        // whole starting grid. Undoing everything is later compared with this state, rows
        // included.
        model.start();
        QCOMPARE(describeCode(codeContent(area)), describeCode(model.cells));

        // Edits are made in rows 0 to 5 and columns 0 to 6. Cells beyond, such as row 8, column
        // 10, stay free to be clicked without touching what the edits placed.
        const int lastRow = 5, lastColumn = 6;
        // Outputs and boxes end a rung: nothing follows them.
        const auto isBoxed = [](const QString &e) { return e.startsWith(QLatin1String("CALL ")); };
        // A CALL box counts as an output as well, so the rules for the end of a rung apply to it
        // in addition to its own rules on space.
        const auto isOutput = [&](const QString &e) {
            return e.startsWith(QLatin1String("OUT ")) || e.startsWith(QLatin1String("SET ")) ||
                   isBoxed(e);
        };
        const auto isSymbol = [](const QString &e) {
            return !e.isEmpty() && e != QLatin1String("-");
        };
        // The list must not be empty. The branches in which no cell may fit test for that first
        // and skip the step.
        const auto pick = [&](const QList<CodePoint> &cells) {
            return cells.at(int(rng.bounded(quint32(cells.size()))));
        };
        const auto cellsWhere = [&](const std::function<bool(int, int)> &fits) {
            QList<CodePoint> out;
            for (int r = 0; r <= lastRow; ++r)
                for (int c = 0; c <= lastColumn; ++c)
                    if (fits(r, c))
                        out << qMakePair(r, c);
            return out;
        };
        const auto click = [&](const CodePoint &p, int dy) {
            QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                              cellPoint(area, p.first, p.second, dy));
        };
        // An element placed at an empty cell as typing or a paste places it: refused
        // beside an output on its left, an output also before an occupied cell; a rung
        // from a contact on the left runs on to it in lines.
        const auto place = [&](CodeCells &now, int r, int c, const QString &element) {
            // Finds the nearest contact, output or box on the left, passing over empty cells and
            // lines. In column 0 nothing is found and left stays -1, which equals c - 1, but the
            // empty element isn't an output and so refuses nothing.
            int left = -1;
            for (int k = c - 1; k >= 0 && left < 0; --k)
                if (isSymbol(model.element(r, k)))
                    left = k;
            const QString leftElement = left >= 0 ? model.element(r, left) : QString();
            if (left == c - 1 && isOutput(leftElement))
                return;
            if (isOutput(element) && !model.element(r, c + 1).isEmpty())
                return;
            setElement(now, r, c, element);
            // Joins the new element to its contact: with LD X1 in column 0 and OUT Y3 placed in
            // column 4, columns 1 to 3 of the row become lines. The old cells are read from the
            // model and the changes written to now, so the rules see the grid as it was before the
            // edit.
            if (left >= 0 && !isOutput(leftElement))
                for (int k = left + 1; k < c; ++k)
                    if (model.element(r, k).isEmpty())
                        setElement(now, r, k, QStringLiteral("-"));
        };
        const auto withOperand = [](const QString &element, const QString &operand) {
            QStringList parts = element.split(QLatin1Char(' '));
            parts[1] = operand;
            return parts.join(QLatin1Char(' '));
        };
        const auto closeEditors = [&] {
            for (int i = 0; i < 4 && area->operandEditor()->isVisible(); ++i)
                QTest::keyClick(area->operandEditor(), Qt::Key_Return);
            if (area->noteEditor()->isVisible())
                QTest::keyClick(area->noteEditor(), Qt::Key_Return);
        };
        const auto clickTool = [&w](int index) {
            QWidget *button = w.ladderToolBar()->widgetForAction(w.actionLadder()->action(index));
            QVERIFY(button && button->isVisible() && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        };
        // Where an element goes as typed or pasted without moving what is there: an empty
        // cell, an output not in the first column, a box with free cells and no other box
        // beside it and no vertical line at it.
        const auto placeable = [&](const QString &element, int r, int c) {
            // Limits the random choices to places where the model can predict the outcome. A box
            // at column 3 needs column 4 of its row empty, no vertical links at either cell, and
            // no other box in columns 1 to 5. Columns outside the grid read as empty cells.
            if (!model.element(r, c).isEmpty() || (isOutput(element) && c == 0))
                return false;
            if (!isBoxed(element))
                return true;
            if (model.at(r, c).links != 0 || model.at(r, c + 1).links != 0 ||
                !model.element(r, c + 1).isEmpty())
                return false;
            for (int k = c - 2; k <= c + 2; ++k)
                if (isBoxed(model.element(r, k)))
                    return false;
            return true;
        };
        const QStringList typedElements{"LD X%1", "LDI M%1", "OUT Y%1", "SET M%1", "CALL P%1"};
        // What the model expects the clipboard to hold: the element of the cell last cut or
        // copied, with its links. A cut of an empty cell or of a line puts that here too, and the
        // paste branch then skips its step.
        CodeCell clip;
        QStringList done;
        int edits = 0, undos = 0;
        for (int step = 0; step < 110; ++step) {
            // The main window active again after a dialog, as the window system leaves it.
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // The Edit menu as the user's next click in the code finds it.
            click(qMakePair(lastRow + 3, lastColumn + 4), 36);
            // Compared at the start of each round, after the click that refreshes the menu. A step
            // too many or too few from the round before shows up here or in a later Undo, whose
            // grid would then not match the model's.
            QVERIFY2(edit->undoAction->isEnabled() == model.canUndo(), qPrintable(done.join(' ')));
            QVERIFY2(edit->redoAction->isEnabled() == model.canRedo(), qPrintable(done.join(' ')));
            tvtest::ScriptedInteraction ui;
            // The grid expected after this round's action. The branches change this copy while
            // reading model.cells, and it enters the history only through edit() at the end of the
            // round.
            CodeCells now = model.cells;
            bool expectEdit = true;
            const QString n = QString::number(rng.bounded(8u));
            // Of the 23 equal chances 0 to 3 type, 4 and 5 edit an operand, 6 a note, 7 to 9
            // remove, 10 copies, 11 pastes, 12 changes rows, 13 and 14 draw and remove a vertical
            // line, 15 uses the toolbar, 16 replaces, 17 to 19 undo and 20 to 22 redo.
            const int kind = int(rng.bounded(23u));
            if (kind >= 17) {
                const bool undo = kind < 20;
                if (undo ? !model.canUndo() : !model.canRedo())
                    continue;
                done << (undo ? QStringLiteral("undo") : QStringLiteral("redo"));
                TV_TRIGGER(undo ? edit->undoAction : edit->redoAction);
                undo ? model.undo() : model.redo();
                // The model has already moved to another state, while now still holds the cells
                // from before the move. Passing it to edit() would record the Undo or Redo as a
                // new edit and cut the history.
                expectEdit = false;
                ++undos;
            } else if (kind <= 3) {
                // An instruction typed at an empty cell (an output not in the first column).
                const QString element =
                    typedElements.at(int(rng.bounded(quint32(typedElements.size())))).arg(n);
                const QList<CodePoint> at =
                    cellsWhere([&](int r, int c) { return placeable(element, r, c); });
                if (at.isEmpty())
                    continue;
                const CodePoint p = pick(at);
                click(p, 36);
                ui.answerDialog(typeLine(element.toLower()));
                // Opens the line with the instruction's own first letter: for "LD" the letter l is
                // 11 places after a, which gives Key_L. The text is sent in lower case and the
                // grid is expected to hold it in capitals.
                QTest::keyClick(area, Qt::Key(Qt::Key_A + element.at(0).toLower().unicode() - 'a'));
                QCOMPARE(ui.pendingAnswers(), 0);
                // The cell passed placeable(), but an output directly on the left can still refuse
                // the element. Then now stays equal to the model, edit() returns false and no undo
                // step is expected.
                place(now, p.first, p.second, element);
                done << QStringLiteral("type %1@%2,%3").arg(element).arg(p.first).arg(p.second);
            } else if (kind == 4 || kind == 5) {
                // An operand edited in place (a box's are at its pins).
                const QList<CodePoint> at = cellsWhere([&](int r, int c) {
                    return isSymbol(model.element(r, c)) && !isBoxed(model.element(r, c));
                });
                if (at.isEmpty())
                    continue;
                const CodePoint p = pick(at);
                click(p, 18 + 4);
                QVERIFY2(area->operandEditor()->isVisible(), qPrintable(done.join(' ')));
                const QString operand = QStringLiteral("M") + n;
                area->operandEditor()->lineEdit()->setText(operand);
                QTest::keyClick(area->operandEditor(), Qt::Key_Return);
                // A random operand can equal the one already there. The element is then unchanged
                // and the model takes no undo step, so confirming an editor without a change must
                // not push one either.
                setElement(now, p.first, p.second,
                           withOperand(model.element(p.first, p.second), operand));
                done << QStringLiteral("operand@%1,%2").arg(p.first).arg(p.second);
            } else if (kind == 6) {
                // A note edited in place on a box.
                const QList<CodePoint> at =
                    cellsWhere([&](int r, int c) { return isBoxed(model.element(r, c)); });
                if (at.isEmpty())
                    continue;
                const CodePoint p = pick(at);
                click(p, 4);
                QVERIFY2(area->noteEditor()->isVisible(), qPrintable(done.join(' ')));
                const QString note = QStringLiteral("note ") + n;
                area->noteEditor()->setText(note);
                QTest::keyClick(area->noteEditor(), Qt::Key_Return);
                // Drops an earlier note before the new one is added. In CALL P3 "note 1 the mark
                // is found at 7, leaving "CALL P3". Without a note indexOf() gives -1, for which
                // left() returns the whole string, so the element stays as it is.
                QString element = model.element(p.first, p.second);
                element = element.left(element.indexOf(QStringLiteral(" \""))) == element
                              ? element
                              : element.left(element.indexOf(QStringLiteral(" \"")));
                setElement(now, p.first, p.second, element + QStringLiteral(" \"") + note);
                done << QStringLiteral("note@%1,%2").arg(p.first).arg(p.second);
            } else if (kind <= 9) {
                // Cut, Delete or Backspace at any cell.
                const CodePoint p = pick(cellsWhere([](int, int) { return true; }));
                const CodeCell cell = model.at(p.first, p.second);
                click(p, 36);
                closeEditors();
                if (kind == 7) {
                    TV_TRIGGER(edit->cutAction);
                    // Cut takes the cell as it was before the removal, links included, so a later
                    // paste can bring its vertical line back.
                    clip = cell;
                } else if (kind == 8) {
                    TV_TRIGGER(edit->deleteAction);
                } else {
                    QTest::keyClick(area, Qt::Key_Backspace);
                }
                setElement(now, p.first, p.second, QString());
                // Removing a cell takes the line going down from it and leaves one coming from
                // above. Links 3 become 1, and the cell below loses its bit 1 at the same time;
                // clearing one side alone would leave half a line in the model.
                if (cell.links & 2) {
                    setLinks(now, p.first, p.second, cell.links & ~2);
                    setLinks(now, p.first + 1, p.second,
                             model.at(p.first + 1, p.second).links & ~1);
                }
                done << QStringLiteral("%1@%2,%3")
                            .arg(kind == 7   ? "cut"
                                 : kind == 8 ? "delete"
                                             : "backspace")
                            .arg(p.first)
                            .arg(p.second);
            } else if (kind == 10) {
                const QList<CodePoint> at =
                    cellsWhere([&](int r, int c) { return isSymbol(model.element(r, c)); });
                if (at.isEmpty())
                    continue;
                const CodePoint p = pick(at);
                click(p, 36);
                TV_TRIGGER(edit->copyAction);
                clip = model.at(p.first, p.second);
                // Copying changes the clipboard and not the grid, so it owes no undo step.
                expectEdit = false;
                done << QStringLiteral("copy@%1,%2").arg(p.first).arg(p.second);
            } else if (kind == 11) {
                if (!isSymbol(clip.element))
                    continue;
                const QList<CodePoint> at =
                    cellsWhere([&](int r, int c) { return placeable(clip.element, r, c); });
                if (at.isEmpty())
                    continue;
                const CodePoint p = pick(at);
                click(p, 36);
                TV_TRIGGER(edit->pasteAction);
                place(now, p.first, p.second, clip.element);
                // Of the copied links only the line going down is pasted. It is added to the links
                // already at the target and the cell below gets the matching bit, so a line that
                // was there before stays.
                if (clip.links & 2) {
                    setLinks(now, p.first, p.second, model.at(p.first, p.second).links | 2);
                    setLinks(now, p.first + 1, p.second, model.at(p.first + 1, p.second).links | 1);
                }
                done << QStringLiteral("paste@%1,%2").arg(p.first).arg(p.second);
            } else if (kind == 15) {
                // A contact from the ladder toolbar, its operand still to be given.
                const QList<CodePoint> at = cellsWhere(
                    [&](int r, int c) { return placeable(QStringLiteral("LD ????"), r, c); });
                if (at.isEmpty())
                    continue;
                const CodePoint p = pick(at);
                click(p, 36);
                clickTool(actionLadderTool::NormalOpen);
                place(now, p.first, p.second, QStringLiteral("LD ????"));
                done << QStringLiteral("tool@%1,%2").arg(p.first).arg(p.second);
            } else if (kind == 16) {
                // An instruction replaced by another of its kind through the instruction
                // line a double click opens.
                const QList<CodePoint> at = cellsWhere([&](int r, int c) {
                    return isSymbol(model.element(r, c)) && !isBoxed(model.element(r, c));
                });
                if (at.isEmpty())
                    continue;
                const CodePoint p = pick(at);
                // The replacement stays of the same kind, contact for contact and output for
                // output, so the rest of the rung needs no new layout and one cell is all that can
                // change.
                const QString element = isOutput(model.element(p.first, p.second))
                                            ? QStringLiteral("SET M") + n
                                            : QStringLiteral("LDI X") + n;
                ui.answerDialog(typeLine(element.toLower()));
                QTest::mouseDClick(area->viewport(), Qt::LeftButton, {},
                                   cellPoint(area, p.first, p.second, 36));
                QCOMPARE(ui.pendingAnswers(), 0);
                // Refused after an output on the left, and an output before any element.
                bool refused = false;
                // The scan starts at column 1 because outputs are not placed in column 0. Unlike
                // place(), which looks at the direct neighbour, any output further left refuses
                // the replacement, and for an output any element to the right does so too, a line
                // included.
                for (int k = 1; k < p.second; ++k)
                    refused = refused || isOutput(model.element(p.first, k));
                for (int k = p.second + 1; k < CodeAreaModel::kColumns && isOutput(element); ++k)
                    refused = refused || !model.element(p.first, k).isEmpty();
                if (!refused)
                    setElement(now, p.first, p.second, element);
                done << QStringLiteral("replace %1@%2,%3").arg(element).arg(p.first).arg(p.second);
            } else if (kind == 12) {
                // A row inserted or deleted where no vertical line crosses.
                // Rows are deleted only beyond the ten the grid starts with, so that the
                // cells edits go to stay in it.
                const bool insert = rng.bounded(2u) == 1 || rowsOf(model.cells) <= 10;
                QList<int> rows;
                for (int r = 0; r <= lastRow; ++r) {
                    // Inserting at a row would cut a line that enters it from above, seen as bit 2
                    // in the row before. Deleting would also cut a line that starts or ends in the
                    // row itself. For row 0 the row before is -1, for which the model holds no
                    // cell with a column of 0 or more.
                    bool crossed = false;
                    for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                        crossed = crossed || (model.at(r - 1, c).links & 2) ||
                                  (!insert && model.at(r, c).links != 0);
                    if (!crossed)
                        rows << r;
                }
                if (rows.isEmpty())
                    continue;
                const int r = rows.at(int(rng.bounded(quint32(rows.size()))));
                click(qMakePair(r, lastColumn + 1), 36);
                TV_TRIGGER(insert ? edit->insertRowAction : edit->delRowAction);
                // The cells move first and the count is set afterwards, because shiftRows()
                // carries the old count over. A new row in a grid of 10 gives 11, which is a
                // change even when no cell moved.
                now = shiftRows(model.cells, r, insert ? 1 : -1);
                setRows(now, rowsOf(model.cells) + (insert ? 1 : -1));
                done << QStringLiteral("%1@%2").arg(insert ? "insert-row" : "delete-row").arg(r);
            } else {
                // A vertical line drawn from a cell down, or removed, with the tools.
                const bool add = kind == 13;
                // The line joins the cell to the one below, so the last edited row is left out,
                // and column 0 has no cell on its left to check. Boxes are avoided in both rows.
                const QList<CodePoint> at = cellsWhere([&](int r, int c) {
                    return c > 0 && r < lastRow && !isBoxed(model.element(r, c)) &&
                           !isBoxed(model.element(r + 1, c));
                });
                const CodePoint p = pick(at);
                const int r = p.first, c = p.second;
                click(p, 36);
                clickTool(add ? actionLadderTool::VerticalLine
                              : actionLadderTool::RemoveVerticalLine);
                if (add) {
                    // The cells to the left of the line, in both rows, must not hold an output,
                    // since nothing follows one. A refused line leaves now unchanged and so
                    // expects no undo step; drawing a line that is already there ends the same
                    // way.
                    const auto allowed = [&](const QString &e) { return !isOutput(e); };
                    if (allowed(model.element(r, c - 1)) && allowed(model.element(r + 1, c - 1))) {
                        setLinks(now, r, c, model.at(r, c).links | 2);
                        setLinks(now, r + 1, c, model.at(r + 1, c).links | 1);
                    }
                } else if (model.at(r, c).links & 2) {
                    setLinks(now, r, c, model.at(r, c).links & ~2);
                    setLinks(now, r + 1, c, model.at(r + 1, c).links & ~1);
                }
                done << QStringLiteral("%1@%2,%3").arg(add ? "vline" : "unvline").arg(r).arg(c);
            }
            closeEditors();
            // The plus sign marks the actions that changed the grid, so the list in a failure
            // message also shows which of them an Undo is expected to take back.
            if (expectEdit && model.edit(now)) {
                ++edits;
                done.last() += QLatin1Char('+');
            }
            QVERIFY2(describeCode(codeContent(area)) == describeCode(model.cells),
                     qPrintable(done.join(' ') + QStringLiteral("\n  code:  ") +
                                describeCode(codeContent(area)) + QStringLiteral("\n  model: ") +
                                describeCode(model.cells)));
        }
        while (model.canUndo()) {
            TV_TRIGGER(edit->undoAction);
            model.undo();
        }
        QVERIFY(!edit->undoAction->isEnabled());
        QCOMPARE(describeCode(codeContent(area)), describeCode(model.first()));
        while (model.canRedo()) {
            TV_TRIGGER(edit->redoAction);
            model.redo();
        }
        QVERIFY(!edit->redoAction->isEnabled());
        QCOMPARE(describeCode(codeContent(area)), describeCode(model.last()));
        // Asks for enough activity to make the run worth something. The second counter covers Undo
        // and Redo together, taken during the random part and not in the final walk.
        QVERIFY2(edits >= 20 && undos >= 8,
                 qPrintable(QStringLiteral("the run made too few edits to test: %1 edits, %2 "
                                           "undos and redos")
                                .arg(edits)
                                .arg(undos)));
    }

    // Follows one project through its whole life: a step is edited by typing and in place, saved,
    // closed, opened again and compared. Its last part puts lines in a step that can't be shown as
    // a grid and checks that showing the step and saving leave them as they are.
    void editAStepSaveAndReopen()
    {
        const QString path = m_shell->home().path("projects/Press.tvp");
        QVERIFY(makeRz50SfcProject(path, fileBytes(chart())));
        MainWindow &w = window();
        QVERIFY(m_shell->openThroughFileMenu(path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("000:Block"));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        auto *area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        QVERIFY2(area, "the RZ50 project has no code area");
        TV_TRY_VERIFY(area->isVisible());

        // The step's code on a click in the chart.
        SFCLeftTableView *view = sfc->currentView();
        clickChart(view, 0, 0);
        QCOMPARE(area->model().cellKind(), 1);
        QVERIFY(area->cellAt(0, 0)->element());
        QCOMPARE(area->cellAt(0, 0)->element()->operands(), QStringList{"M8000"});

        // An instruction typed at the step: a click below the rung, a letter, the line.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 1, 0));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("ld x4"));
            QTest::keyClick(area, Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("out y4"));
            // Return opens the line at the cursor, which moved on to column 1 when the contact was
            // placed. That is why the coil is looked for at row 1, column 1 without another click.
            QTest::keyClick(area, Qt::Key_Return);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QVERIFY(area->isDirty());
        // Edit > Undo and Redo reach the code area's own stack.
        QCOMPARE(area->cellAt(1, 1)->element()->operands().value(0), QStringLiteral("Y4"));
        QVERIFY(w.actionEdit()->undoAction->isEnabled());
        TV_TRIGGER(w.actionEdit()->undoAction);
        QVERIFY(!area->cellAt(1, 1)->element());
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(area->cellAt(1, 1)->element()->operands().value(0), QStringLiteral("Y4"));
        // An operand edited in place: line 1 of the first contact.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 0, 0, 18 + 4));
        QComboBox *box = area->operandEditor();
        QVERIFY(box->isVisible());
        // Replaces M8000, which the RZ50 series doesn't have. Saving converts the code and must do
        // so without a message, so this edit has to come before the save.
        box->lineEdit()->setText(QStringLiteral("M2"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());

        // Converted and saved from the File menu.
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionFile()->saveAction());
            QVERIFY2(ui.messageTexts().isEmpty(),
                     qPrintable(ui.messageTexts().join('\n') + '\n' +
                                w.outputDock()->messages().join('\n')));
        }
        QVERIFY(!area->isDirty());
        // Conversion on save empties the undo history as well as the unconverted state. After it
        // Undo can't lead back to code from before the save.
        QCOMPARE(area->undoStack()->count(), 0);
        // Converted lines have a space between mnemonic and operand, where the fixture's had a
        // tab. The two rungs follow each other by row, first the one loaded and then the one typed
        // below it.
        const QStringList expected{"LD M2", "OUT Y0", "LD X4", "OUT Y4"};
        QCOMPARE(view->chart().cellAt(0, 0)->lines(), expected);
        // The conversion handed the step's operand uses to the cross-reference window.
        const QStringList uses = crossUses();
        // Each operand must be listed exactly once, with its program, block and step. The pattern
        // is anchored at the start, so it matches the operand column and not a mention later in
        // the text; the brackets are escaped because they are part of the name.
        for (const QString &operand : {"M2", "Y0", "X4", "Y4"})
            QVERIFY2(uses.filter(QRegularExpression(
                                     QStringLiteral("^%1 MAIN Block\\(Step: 0\\) ").arg(operand)))
                             .size() == 1,
                     qPrintable(uses.join('\n')));
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());

        QVERIFY(m_shell->openThroughFileMenu(path));
        // The window, the view and the code area are looked up anew after the reopening, and
        // pointers from before the close are not used again.
        sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("000:Block"));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        view = sfc->currentView();
        QCOMPARE(view->chart().cellAt(0, 0)->lines(), expected);
        area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        QVERIFY(area);
        clickChart(view, 0, 0);
        QCOMPARE(area->cellAt(0, 0)->element()->operands(), QStringList{"M2"});
        QCOMPARE(area->cellAt(1, 0)->element()->operands(), QStringList{"X4"});

        // Lines the converter cannot lay out reach the output dock; the lines stay.
        clickChart(view, 1, 0);
        QCOMPARE(area->model().cellKind(), 3);
        // The lines are written straight into the chart while the transition's code is shown. The
        // grid loads lines when its cell is clicked, so the next click on the step is what makes
        // it meet them.
        view->chart().cellAt(3, 0)->lines() = QStringList{"LD X0", "OUT Y0", "OR M1"};
        const int errorsBefore = w.outputDock()->messages().size();
        clickChart(view, 3, 0);
        QVERIFY(w.outputDock()->messages().size() > errorsBefore);
        // loadFailed() is what tells an empty grid that stands for unreadable lines from one whose
        // step has no code. Without the distinction a save could take the empty grid for the code
        // and wipe the lines.
        QVERIFY(area->model().loadFailed());
        QVERIFY(!area->cellAt(0, 0)->element());
        {
            tvtest::ScriptedInteraction ui;
            // Save of an unchanged project, asked directly: the lines survive any save.
            w.actionFile()->saveAction()->trigger();
        }
        QCOMPARE(view->chart().cellAt(3, 0)->lines(), (QStringList{"LD X0", "OUT Y0", "OR M1"}));
    }

    // Every element of a step's code deleted through Edit > Delete: Compile empties the
    // step's lines, and the step shows no code when it is selected again.
    void emptiedCodeEmptiesTheLines()
    {
        MainWindow &w = window();
        SFCRightTableWidgetRZ50 *area = openStep(oneRung());
        QVERIFY(area);
        SFCLeftTableView *view = sfcWindow()->currentView();
        QCOMPARE(view->chart().cellAt(0, 0)->lines().size(), 2);
        // Each round deletes the first instruction found, reading row by row. The rung has two, so
        // eight rounds are ample, and the bound ends the loop if a delete has no effect; the check
        // after it then reports what is left.
        for (int guard = 0; guard < 8; ++guard) {
            QPoint at(-1, -1);
            // Lines have type code 0 and are passed over, because they may stay in the grid after
            // the last instruction has gone. Code consisting of lines alone converts to no
            // instruction at all.
            for (int r = 0; r < area->rowCount() && at.x() < 0; ++r)
                for (int c = 0; c < 32 && at.x() < 0; ++c)
                    if (area->cellAt(r, c)->element() &&
                        area->cellAt(r, c)->element()->typeCode() > 0)
                        at = QPoint(c, r);
            if (at.x() < 0)
                break;
            QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                              cellPoint(area, at.y(), at.x()));
            // Escape leaves an editor opened by the click without taking its text, so Delete works
            // on the cell and no operand edit gets in between.
            for (int i = 0; i < 4 && area->operandEditor()->isVisible(); ++i)
                QTest::keyClick(area->operandEditor(), Qt::Key_Escape);
            TV_TRIGGER(w.actionEdit()->deleteAction);
        }
        for (int r = 0; r < area->rowCount(); ++r)
            for (int c = 0; c < 32; ++c)
                QVERIFY(!area->cellAt(r, c)->element() ||
                        area->cellAt(r, c)->element()->typeCode() <= 0);
        QVERIFY(area->isDirty());
        TV_TRIGGER(w.actionPlc()->compileAction);
        QVERIFY(!area->isDirty());
        QCOMPARE(view->chart().cellAt(0, 0)->lines(), QStringList());
        // Showing another cell and coming back makes the grid load from the emptied lines, so the
        // check covers the stored code and not just the grid as the deletions left it.
        clickChart(view, 3, 0);
        clickChart(view, 0, 0);
        QCOMPARE(area->model().cellKind(), int(Step));
        QVERIFY(!area->cellAt(0, 0)->element());
    }

    // A rung typed into the empty grid of a step whose lines could not be laid out
    // replaces them on Compile only when the user agrees; No keeps them, and the rung
    // unconverted.
    void editOverUnlaidLinesAsks_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("No keeps the lines") << false;
        QTest::newRow("Yes replaces them") << true;
    }
    void editOverUnlaidLinesAsks()
    {
        QFETCH(bool, replace);
        MainWindow &w = window();
        const QStringList odd{"LD X0", "OUT Y0", "OR M1"};
        FileSpec spec = oneRung();
        // Set before the file is written, so the step already fails to load when openStep() clicks
        // it. The grid is empty and ready for typing, while the chart still holds these three
        // lines.
        spec.cells[0].lines = odd;
        SFCRightTableWidgetRZ50 *area = openStep(spec);
        QVERIFY(area);
        QVERIFY(area->model().loadFailed());
        QVERIFY(!area->cellAt(0, 0)->element());
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 0, 0));
        // The contact is opened with the letter L and the coil with Return at the cell the cursor
        // moved to. Each round has its own interaction, so the check for pending answers concerns
        // one dialog.
        for (const auto &key : {qMakePair(Qt::Key_L, QStringLiteral("ld x4")),
                                qMakePair(Qt::Key_Return, QStringLiteral("out y4"))}) {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine(key.second));
            QTest::keyClick(area, key.first);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QVERIFY(area->isDirty());
        SFCLeftTableView *view = sfcWindow()->currentView();
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(replace ? QMessageBox::Yes : QMessageBox::No);
            TV_TRIGGER(w.actionPlc()->compileAction);
            // The question must come exactly once: without it the old lines would be lost unasked,
            // and a second one would find no answer queued.
            QCOMPARE(ui.messageTexts().filter("could not be laid out").size(), 1);
        }
        const QStringList replaced{"LD X4", "OUT Y4"};
        QCOMPARE(view->chart().cellAt(0, 0)->lines(), replace ? replaced : odd);
        // After No the typed rung is still unconverted and can be compiled again, so refusing
        // loses neither the old lines nor the new code.
        QCOMPARE(area->isDirty(), !replace);
        if (!replace) {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::Yes); // the unconverted code is given up
            TV_TRIGGER(w.actionFile()->closeAction());
        }
    }

    // The cross reference names a step's use at the row and column the status bar shows
    // for its cell, and a double click on the use goes back to that cell.
    void crossReferencePositionIsTheStatusBars()
    {
        MainWindow &w = window();
        SFCRightTableWidgetRZ50 *area = openStep(oneRung());
        QVERIFY(area);
        // Opens the cross-reference window before anything is converted, then goes back to the
        // block. The step is clicked again so that its code is shown for the typing that follows.
        QVERIFY(clickTreeEntry("Cross Reference Table"));
        QVERIFY(cross() && cross()->view());
        QVERIFY(clickTreeEntry("000:Block"));
        SFCLeftTableView *view = sfcWindow()->currentView();
        clickChart(view, 0, 0);
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 1, 0));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("ld x4"));
            QTest::keyClick(area, Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeLine("out y4"));
            QTest::keyClick(area, Qt::Key_Return);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionFile()->saveAction());
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        QCOMPARE(operandAt(area, 1, 1), QStringLiteral("Y4"));

        // The status bar's label has no accessor used here, so it is found by the beginning of its
        // text. The clicks in the code area have to come first, since they put a position there.
        QLabel *position = nullptr;
        for (QLabel *l : w.statusBar()->findChildren<QLabel *>())
            if (l->text().startsWith(QLatin1String("Row: ")))
                position = l;
        QVERIFY(position);
        const QRegularExpression shown(QStringLiteral("^Row: (\\d+), Column: (\\d+)$"));
        // Clicks a cell and rewrites the text the status bar then shows into the form of the
        // table: "Row: 1, Column: 2" becomes "Row:1  Column:2" with two spaces. Text of another
        // form is returned as it is, so the comparison fails and shows it.
        const auto statusOf = [&](int row, int column) {
            QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, row, column));
            const QRegularExpressionMatch m = shown.match(position->text());
            return m.hasMatch()
                       ? QStringLiteral("Row:%1  Column:%2").arg(m.captured(1), m.captured(2))
                       : position->text();
        };
        QTableView *table = cross()->view()->usageTable();
        // Gives the first table row for the operand, or -1 when it isn't listed. The operands used
        // here occur once in the chart, so the first row is the right one.
        const auto crossRow = [table](const QString &operand) {
            for (int r = 0; r < table->model()->rowCount(); ++r)
                if (table->model()->index(r, 0).data().toString() == operand)
                    return r;
            return -1;
        };
        for (const auto &use : {std::make_tuple("X0", 0, 0), std::make_tuple("X4", 1, 0),
                                std::make_tuple("Y4", 1, 1)}) {
            const int row = crossRow(QLatin1String(std::get<0>(use)));
            QVERIFY2(row >= 0, std::get<0>(use));
            QCOMPARE(table->model()->index(row, 3).data().toString(),
                     statusOf(std::get<1>(use), std::get<2>(use)));
        }

        // Away from Y4, then a double click on its use.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 0, 0));
        QCOMPARE(area->model().currentRow(), 0);
        QVERIFY(clickTreeEntry("Cross Reference Table"));
        TV_TRY_VERIFY(table->isVisible());
        const QModelIndex at = table->model()->index(crossRow(QStringLiteral("Y4")), 2);
        // The row may lie outside the visible part of the table, where visualRect() would give a
        // point that no click reaches, so it is scrolled into view before the clicks.
        table->scrollTo(at);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
        TV_TRY_COMPARE(area->model().currentRow(), 1);
        QCOMPARE(area->model().currentColumn(), 1);
        QCOMPARE(operandAt(area, area->model().currentRow(), area->model().currentColumn()),
                 QStringLiteral("Y4"));
    }

    // A transition holding only a contact, typed into its empty code, fails Compile All
    // saying what is missing (its TRAN), in the language shown.
    void transitionWithoutTranSaysWhatIsMissing_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("reason");
        QTest::newRow("English") << 0
                                 << "Row [0] column [0] error: LD X2 has nothing after it: an "
                                    "output instruction (such as OUT, or TRAN in a transition) "
                                    "is missing";
        QTest::newRow("Chinese") << 1
                                 << QString::fromUtf8("第[0]行第[0]列错误： LD X2 之后没有指令："
                                                      "缺少输出指令（如 OUT，转移条件中为 TRAN）");
    }
    void transitionWithoutTranSaysWhatIsMissing()
    {
        QFETCH(int, language);
        QFETCH(QString, reason);
        FileSpec spec;
        // The transition has no lines at all, so it opens as an empty grid with no failed load,
        // and the contact typed there is its whole code. Both steps stay as they are; the reason
        // expected can come only from the transition.
        spec.cells = {{0, 0, 1, 0, false, QString(), {"LD\tX0", "OUT\tY0"}},
                      {1, 0, 3, 0, false, {}, {}},
                      {3, 0, 1, 20, false, QString(), {}}};
        SFCRightTableWidgetRZ50 *area = openStep(spec);
        QVERIFY(area);
        MainWindow &w = window();
        // The language is changed before the code is typed and compiled, so the reason is put
        // together in the language under test.
        if (language)
            QVERIFY(shelltest::chooseLanguage(w, 1));
        SFCLeftTableView *view = sfcWindow()->currentView();
        clickChart(view, 1, 0);
        QCOMPARE(area->model().cellKind(), 3);
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 0, 0));
        {
            tvtest::ScriptedInteraction ui;
            // Here the keys go through the dialog itself instead of setText(): the L that opened
            // it is followed by "d x2" and Return. The dialog may have closed itself by then, so
            // being hidden counts as accepted along with its result.
            ui.answerDialog([](QDialog *d) {
                d->show();
                QLineEdit *edit = d->findChild<QLineEdit *>();
                QTest::keyClicks(edit, "d x2");
                QTest::keyClick(edit, Qt::Key_Return);
                return d->result() == QDialog::Accepted || !d->isVisible() ? int(QDialog::Accepted)
                                                                           : int(QDialog::Rejected);
            });
            QTest::keyClick(area, Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QVERIFY(area->cellAt(0, 0)->element());
        const int before = w.outputDock()->messages().size();
        QVERIFY(tvtest::triggerAsUserOrWarn(w.actionPlc()->compileAllAction));
        // Only messages added by this compile are searched; opening the project or changing the
        // language may have written some already.
        const QStringList said = w.outputDock()->messages().mid(before);
        QVERIFY2(said.contains(reason),
                 qPrintable(w.outputDock()->messages().join(QLatin1Char(10))));
        // Goes back to the first language, because tests that follow compare English message
        // texts.
        if (language)
            QVERIFY(shelltest::chooseLanguage(w, 0));
    }

    // An operand of the step's code that is neither a device nor a symbol fails Compile
    // All, naming it; the same step with a device compiles.
    void unknownOperandInAStepFailsCompileAll()
    {
        FileSpec spec;
        // The name nosuch is a well-formed word that is neither a device nor a declared symbol, so
        // the line loads and the failure comes from looking the operand up. The remaining cells
        // use plain devices and give compile nothing else to report.
        spec.cells = {{0, 0, 1, 0, false, QString(), {"LD\tX0", "OUT\tnosuch"}},
                      {1, 0, 3, 0, false, {}, {"LD\tX1", "TRAN"}},
                      {2, 0, 16, 1},
                      {3, 0, 1, 20, false, QString(), {"LD\tX2", "OUT\tY2"}},
                      {4, 0, 3, 1, false, {}, {"LD\tX3", "TRAN"}},
                      {5, 0, 16, 1},
                      {6, 0, 2, 0}};
        const QString path = m_shell->home().path("projects/Unknown.tvp");
        QVERIFY(makeRz50SfcProject(path, fileBytes(spec)));
        MainWindow &w = window();
        QVERIFY(m_shell->openThroughFileMenu(path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("000:Block"));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        QVERIFY(w.actionPlc()->compileAllAction->isEnabled());
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QStringList lines = w.outputDock()->messages();
        // The verdict is the last message and the reason comes before it, which is why one is
        // compared at the end of the list and the other searched for in the whole of it.
        QCOMPARE(lines.last(), QStringLiteral("Compile failed ."));
        QVERIFY2(lines.contains(QStringLiteral("000:Block: the operand nosuch of \"OUT nosuch\" is "
                                               "neither a device nor a symbol .")),
                 qPrintable(lines.join('\n')));
        // The step's lines with a device, the step not on show in the code area.
        clickChart(sfc->currentView(), 1, 0);
        // Written into the chart while the transition is shown, so the grid can't hold an older
        // copy of the step's code. The compile then works from these lines, and success shows that
        // the operand was the single cause of the failure.
        sfc->currentView()->chart().cellAt(0, 0)->lines() = QStringList{"LD X0", "OUT Y3"};
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        lines = w.outputDock()->messages();
        QVERIFY2(lines.last() == QStringLiteral("Compile succeed ."), qPrintable(lines.join('\n')));
    }

    // The ladder toolbar inserts into the step's code: a contact and a coil clicked in
    // at the cursor, their operands typed, kept through save and reopen.
    void ladderToolbarInsertsIntoAStep()
    {
        const QString path = m_shell->home().path("projects/Press.tvp");
        QVERIFY(makeRz50SfcProject(path, fileBytes(chart())));
        MainWindow &w = window();
        QVERIFY(m_shell->openThroughFileMenu(path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("000:Block"));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        auto *area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        QVERIFY(area);
        TV_TRY_VERIFY(area->isVisible());
        SFCLeftTableView *view = sfc->currentView();
        clickChart(view, 0, 0);
        QCOMPARE(area->model().cellKind(), 1);

        // The button is found through its action, so a change in the order of the toolbar doesn't
        // matter. It must be visible and enabled before the click, since a click on a disabled
        // button would be ignored and the failure would show up only later.
        const auto clickTool = [&w](int index) {
            QWidget *button = w.ladderToolBar()->widgetForAction(w.actionLadder()->action(index));
            QVERIFY(button && button->isVisible() && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        };
        // Opens the editor with a press on the operand line of the cell, replaces the text and
        // confirms it with Return. The editor has to be gone afterwards, which shows that the
        // operand was taken and no further one is being asked for.
        const auto typeOperand = [area](int row, int column, const QString &text) {
            QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                              cellPoint(area, row, column, 18 + 4));
            QComboBox *box = area->operandEditor();
            QVERIFY(box->isVisible());
            box->lineEdit()->setText(text);
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(!box->isVisible());
        };
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 1, 0));
        QVERIFY(w.ladderToolBar()->isEnabled());
        clickTool(actionLadderTool::NormalOpen);
        const instructionBaseClass *contact = area->cellAt(1, 0)->element();
        QVERIFY(contact);
        QCOMPARE(contact->definition()->mnemonic(), QStringLiteral("LD"));
        // The contact is one undo step although its operand is still open; giving the operand is
        // an edit of its own.
        QCOMPARE(area->undoStack()->count(), 1);
        typeOperand(1, 0, QStringLiteral("X7"));
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 1, 1));
        clickTool(actionLadderTool::Output);
        // The coil may land in another column than the one clicked, so the row is searched from
        // column 1 for OUT. The column found is then used for typing its operand.
        int coilColumn = -1;
        for (int c = 1; c < 32 && coilColumn < 0; ++c)
            if (const instructionBaseClass *e = area->cellAt(1, c)->element())
                if (e->definition()->mnemonic() == QLatin1String("OUT"))
                    coilColumn = c;
        QVERIFY2(coilColumn > 0, "the coil did not land in the row");
        typeOperand(1, coilColumn, QStringLiteral("Y7"));
        // The fixture's first contact reads a relay the RZ50 series does not have.
        typeOperand(0, 0, QStringLiteral("M1"));
        QVERIFY(area->isDirty());

        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionFile()->saveAction());
            QVERIFY2(ui.messageTexts().isEmpty(),
                     qPrintable(ui.messageTexts().join('\n') + '\n' +
                                w.outputDock()->messages().join('\n')));
        }
        // The toolbar's contact and coil convert to the same lines that typed instructions would
        // give, and the rung loaded from the file comes first because it lies in the row above.
        const QStringList expected{"LD M1", "OUT Y0", "LD X7", "OUT Y7"};
        QCOMPARE(view->chart().cellAt(0, 0)->lines(), expected);
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());

        QVERIFY(m_shell->openThroughFileMenu(path));
        sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("000:Block"));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        QCOMPARE(sfc->currentView()->chart().cellAt(0, 0)->lines(), expected);
        area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        QVERIFY(area);
        clickChart(sfc->currentView(), 0, 0);
        QCOMPARE(area->cellAt(1, 0)->element()->operands(), QStringList{"X7"});
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// generates for it is included at the end, where the class is complete.
TV_TEST_CLASS(TestSfcCodeAreaWindow)
#include "tst_sfccodeareawindow.moc"
