// The SFC window in the running program: a project in SFC mode opens "MAIN" with its
// blocks; blocks open from the project tree with the mouse, are created, renamed and
// removed through the tree's menu, the block list opens them by double click, and a
// save writes every block back (a refused block file unchanged).
#include "../shell/shellfixture.h"
#include "sfcfixtures.h"
#include "sfcproject.h"
#include "sfcwindowsteps.h"

#include "actiondebug.h"
#include "actionedit.h"
#include "findinsdlg.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionladdertool.h"
#include "actionplc.h"
#include "gotodlg.h"
#include "newblockdlg.h"
#include "newprojectdlg.h"
#include "programtableview.h"
#include "sfcrighttableview.h"
#include "programtextedit.h"
#include "sfcrightwidget.h"
#include "insdialogs.h"
#include "instructionbaseclass.h"
#include "keeppicture.h"
#include "ladderhost.h"
#include "writeregdlg.h"
#include "programwnd.h"
#include "projecttypemodifydlg.h"
#include "sfcsymbolinputdlg.h"
#include "menuedit.h"
#include "optionsetdlg.h"
#include "sfcrighttableitemdelegate.h"
#include "menuladder.h"
#include "menus.h"
#include "toolbars.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "rightbuttonmenu.h"
#include "sfcblocklisttable.h"
#include "sfcchart.h"
#include "sfclefttableview.h"
#include "sfcchartmodel.h"
#include "sfcimages.h"
#include "sfcpaintrules.h"
#include "sfcwnd.h"
#include "symbolwnd.h"
#include "simthread.h"
#include "vl408/vl408variable.h"

#include "datacenterinterface.h"
#include "globalstate.h"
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
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSpinBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QStatusBar>
#include <QRegularExpression>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QUndoStack>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>

using namespace sfctest;
using sfc::ChartImage;

namespace {

// The block is encoded like the other blocks but states 301 rows, which the reader refuses at
// open. Tests compare the saved member with these same bytes to prove that a refused block was
// left untouched.
QByteArray brokenBlock()
{
    FileSpec s;
    s.header = QStringLiteral("Broken");
    s.number = 2;
    s.rows = 301;
    return fileBytes(s);
}

// The titles come in the order of the window's block views, so a comparison with a list checks
// order and count as well as the names.
QStringList titles(const SFCWnd *w)
{
    QStringList out;
    for (const SFCLeftTableView *v : w->blockViews())
        out << v->title();
    return out;
}

// The program while the simulation runs.
class SimulatingState : public GlobalStateProvider
{
public:
    // Both queries answer true, so code that asks either one behaves as in a running simulation
    // although no menu action started it.
    bool isSimulating() const override { return true; }
    bool isMonitoringOrSimulating() const override { return true; }
};

void setStep(int number, int value)
{
    // The device value goes over as four bytes with the low byte first, so 1 becomes 1, 0, 0, 0.
    // The cast keeps the low eight bits alone, therefore callers pass small values such as 0 and
    // 1.
    const unsigned char b[4] = {static_cast<unsigned char>(value), 0, 0, 0};
    simulaterThread::instance()->writeDevice(QStringLiteral("S"), number, 1, b);
}

// A second block whose initial step drives Y1, as the first block's step does.
FileSpec otherBlock()
{
    // The initial step has number 1 because the first block already uses step 0, and step numbers
    // are shared by the blocks of a program.
    FileSpec other;
    other.header = QStringLiteral("Other");
    other.number = 1;
    other.cells = {{0, 0, 1, 1, false, QString(), {"LD\tX0", "OUT\tY1"}}};
    return other;
}

// A chart without code in its initial step, for a second block of the same program.
FileSpec smallChart(const QString &name, int number, int step, const QStringList &code)
{
    FileSpec s;
    s.header = name;
    s.number = number;
    // A closed loop of four rows: the initial step, transition 0 with its condition, a vertical
    // line and a jump back to the same step. The step number is a parameter so that two such
    // blocks can stand in one program without sharing a step.
    s.cells = {{0, 0, 1, step, false, QString(), code},
               {1, 0, 3, 0, false, {}, {"LD X1", "TRAN"}},
               {2, 0, 16, 1},
               {3, 0, 2, step}};
    return s;
}

// The chart's symbols without the code of its cells, one line per cell that holds one.
QStringList layoutOf(const SfcChart &chart)
{
    // Leaving the code out lets an undo comparison pass when lines were converted into a cell
    // meanwhile. Step 0 at the top without a note gives "0,0 1 0 0 " with its row, column, kind,
    // number, reset mark and an empty note.
    QStringList out;
    for (int r = 0; r < chart.rowCount(); ++r)
        for (int c = 0; c < sfc::kColumns; ++c) {
            const SFCChartCell *cell = chart.cellAt(r, c);
            if (cell->kind() != 0)
                out << QStringLiteral("%1,%2 %3 %4 %5 %6")
                           .arg(r)
                           .arg(c)
                           .arg(cell->kind())
                           .arg(cell->number())
                           .arg(cell->resetJump())
                           .arg(cell->note());
        }
    return out;
}

// A chart cell as the plain model of the chart holds it.
struct ModelCell
{
    // A default ModelCell stands for an empty chart cell: kind 0, number -1, no reset, note or
    // lines. The maps below leave such cells out, so these defaults must agree with what the chart
    // reports for an empty cell.
    int kind = 0;
    int number = -1;
    bool reset = false;
    QString note;
    QStringList lines;
    bool operator==(const ModelCell &o) const
    {
        // All five fields count, since equality decides whether an edit changed a cell and whether
        // a cell is empty enough to be left out of a map.
        return kind == o.kind && number == o.number && reset == o.reset && note == o.note &&
               lines == o.lines;
    }
    bool operator!=(const ModelCell &o) const { return !(*this == o); }
};
using CellAt = QPair<int, int>;
using ModelCells = QMap<CellAt, ModelCell>;

// The chart's cells that hold anything, read plainly (a line's tabs as blanks).
ModelCells chartContent(const SfcChart &chart)
{
    // The result has the same form as ChartModel::cells, so the real chart and the model can be
    // compared directly. Cells equal to the default are skipped in both.
    ModelCells out;
    for (int r = 0; r < chart.rowCount(); ++r)
        for (int c = 0; c < sfc::kColumns; ++c) {
            const SFCChartCell *cell = chart.cellAt(r, c);
            ModelCell m;
            m.kind = cell->kind();
            m.number = cell->number();
            m.reset = cell->resetJump() != 0;
            m.note = cell->note();
            // Compiled lines carry tabs while the model writes blanks, so each line is copied and
            // normalised here. Without this, "LD\tX3" and "LD X3" would count as a difference.
            for (QString line : cell->lines())
                m.lines << line.replace(QLatin1Char('\t'), QLatin1Char(' '));
            if (m != ModelCell())
                out.insert(qMakePair(r, c), m);
        }
    return out;
}

QString describe(const ModelCells &cells)
{
    // The map is sorted by row and then column, so equal contents give equal text. Step 0 at the
    // top with two lines reads "0,0:1/0[LD X3|OUT Y1", which makes a failed comparison readable in
    // the log.
    QStringList out;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        out << QStringLiteral("%1,%2:%3/%4%5%6%7")
                   .arg(it.key().first)
                   .arg(it.key().second)
                   .arg(it->kind)
                   .arg(it->number)
                   .arg(it->reset ? QStringLiteral("R") : QString())
                   .arg(it->note.isEmpty() ? QString() : QLatin1Char('"') + it->note)
                   .arg(it->lines.isEmpty() ? QString() : QLatin1Char('[') + it->lines.join('|'));
    return out.join(QLatin1Char(' '));
}

// What the user expects of the chart: the cells, and one undo step per edit that changed
// any; an Undo gives back the cells the edit changed, and a step's or transition's code
// converted since stays with that symbol (else where the edit did not change the code);
// a Redo gives the cells as that Undo found them.
class ChartModel
{
public:
    // Holds the occupied cells alone. The private set() removes a cell that becomes empty, so the
    // map can be compared with chartContent() without a clean-up first.
    ModelCells cells;

    // A cell missing from the map comes back as the default ModelCell, so callers may ask about a
    // neighbour outside the chart, such as column -1, and simply get kind 0.
    ModelCell at(int r, int c) const { return cells.value(qMakePair(r, c)); }
    int kindAt(int r, int c) const { return at(r, c).kind; }
    // m_index is the number of steps currently applied. Entries below it can be undone and entries
    // from it onwards can be redone.
    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < m_stack.size(); }
    // New steps count from 10 because lower numbers belong to initial steps in row 0, while
    // transitions count from 0. With steps 10 and 11 in use the next one is 12.
    int freeStep() const { return freeNumber(Step, 10); }
    int freeTransition() const { return freeNumber(Transition, 0); }
    bool stepUsed(int n) const { return used(Step, n); }
    bool transitionUsed(int n) const { return used(Transition, n); }

    // An edit giving these cells: true when it changed any (one undo step).
    bool edit(const ModelCells &now)
    {
        // The argument lists just the cells the edit touches. A default ModelCell in it means that
        // the cell is emptied, and a cell that is missing from it stays as it is.
        QList<Change> changes;
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            const ModelCell before = cells.value(it.key());
            // The last field records whether the edit itself altered the code. undo() needs it to
            // tell code the edit replaced from code that was merely converted later.
            if (before != *it)
                changes << Change{it.key(), before, *it, before.lines != it->lines};
        }
        // An edit without effect leaves the stack alone, so steps that could be redone stay
        // available.
        if (changes.isEmpty())
            return false;
        for (const Change &ch : qAsConst(changes))
            set(ch.at, ch.after);
        // A real edit drops the steps that were undone before it. With three steps and one undone,
        // m_index is 2, the stack shrinks to two entries and the new step becomes the third.
        m_stack.resize(m_index);
        m_stack.push_back(changes);
        ++m_index;
        return true;
    }
    // Code converted into a cell: no undo step of the chart.
    void convert(int r, int c, const QStringList &lines)
    {
        // The lines go into the current cells without a stack entry, so the undo and redo
        // positions stay where they are. The next undo() notices the difference from what its edit
        // left behind.
        ModelCell cell = at(r, c);
        cell.lines = lines;
        set(qMakePair(r, c), cell);
    }
    void undo()
    {
        // Two passes are needed. The first reads what the changed cells hold now, the second
        // writes the old cells back; in one pass a symbol that moved between two cells could be
        // overwritten before its code was read. The caller checks canUndo() first, as the index is
        // lowered without a test.
        QList<Change> &changes = m_stack[--m_index];
        const auto holdsCode = [](int kind) { return kind == Step || kind == Transition; };
        // Code that differs from what the edit left is remembered by kind and number, not by
        // position. If a line moved transition 0 from row 1 to row 2 and it was compiled there,
        // its code is found again when the transition returns to row 1.
        QMap<QPair<int, int>, QStringList> converted;
        QList<ModelCell> now;
        for (const Change &ch : qAsConst(changes)) {
            now << cells.value(ch.at);
            if (holdsCode(now.last().kind) && now.last().lines != ch.after.lines)
                converted.insert(qMakePair(now.last().kind, now.last().number), now.last().lines);
        }
        for (int i = 0; i < changes.size(); ++i) {
            Change &ch = changes[i];
            // The step now remembers the cells as this undo found them, so a redo brings back code
            // converted after the edit and not the older state.
            ch.after = now.at(i);
            ModelCell back = ch.before;
            const QPair<int, int> symbol(back.kind, back.number);
            // Three cases: the same symbol was converted since and keeps that code; the edit did
            // not touch the code, so the cell's present lines stay, as after renumbering 0 to 5;
            // or the edit did change the code and the recorded old lines return, as after a
            // delete.
            if (holdsCode(back.kind) && converted.contains(symbol))
                back.lines = converted.value(symbol);
            else if (!ch.linesChanged)
                back.lines = holdsCode(back.kind) ? now.at(i).lines : QStringList();
            set(ch.at, back);
        }
    }
    void redo()
    {
        // Writing the recorded cells is enough, because undo() refreshed them. The caller checks
        // canRedo() first, since the index is used unchecked.
        for (const Change &ch : m_stack[m_index++])
            set(ch.at, ch.after);
    }

private:
    // One changed cell of one undo step. The before and after contents are whole cells, so
    // position, number, note and code travel together.
    struct Change
    {
        CellAt at;
        ModelCell before;
        ModelCell after;
        bool linesChanged;
    };
    void set(const CellAt &p, const ModelCell &cell)
    {
        // Empty cells are erased instead of stored, which keeps the rule that the map holds
        // occupied cells alone.
        if (cell == ModelCell())
            cells.remove(p);
        else
            cells[p] = cell;
    }
    bool used(int kind, int n) const
    {
        // Kind and number must both match, so a jump to step 10 does not make step 10 count as
        // used.
        for (const ModelCell &c : cells)
            if (c.kind == kind && c.number == n)
                return true;
        return false;
    }
    int freeNumber(int kind, int from) const
    {
        // The search takes the smallest unused number from the start value upwards, so a number
        // freed by a delete or an undo is given out again before a higher one.
        int n = from;
        while (used(kind, n))
            ++n;
        return n;
    }
    // Each entry is the list of cells changed by one user action, in the order in which a redo
    // writes them.
    std::vector<QList<Change>> m_stack;
    // Runs from 0, nothing applied, to the size of the stack, nothing left to redo.
    size_t m_index = 0;
};

bool isBranchKind(int kind)
{
    // The test relies on the branch kinds standing together in the enumeration. They come in
    // groups of three, left, middle and end, which the plain-model test uses for its arithmetic on
    // kinds.
    return kind >= ParallelDivergenceLeft && kind <= SelectionConvergenceEnd;
}

QColor cellPixel(SFCLeftTableView *view, int row, int column, QPoint offset)
{
    // The viewport is painted anew for the picture, so the colour is that of the moment. The
    // offset counts from the cell's top left corner, and the cell has to be inside the visible
    // part of the chart.
    const QImage shot = view->viewport()->grab().toImage();
    return shot.pixelColor(view->visualRect(view->model()->index(row, column)).topLeft() + offset);
}

} // namespace

// The tests drive the main window with clicks, keys and triggered actions. Modal dialogs and menus
// are answered by a ScriptedInteraction whose answers are queued before the action that opens
// them, and pendingAnswers() of 0 afterwards shows that they were used. init() builds a new shell
// for each test function or data row, so nothing carries over between them except the window
// factories.
class TestSfcWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    // The path of the project last made by openSfcProject or by the test itself. It is used to
    // read the saved members and to open the project again.
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }
    // Gives null when the project has no SFC window, which the project type tests use to see that
    // the window has gone.
    SFCWnd *sfcWindow() { return mainSfcWindow(window()); }

    // A click on the tree's entry, as the user opens a block.
    bool clickTreeEntry(const QString &text) { return clickTreeItem(window(), text); }

    // The tree's context menu on the entry, as a right click opens it; the entry chosen
    // is the one the scripted interaction answers.
    bool openTreeMenu(const QString &item)
    {
        // The context menu signal is emitted directly at the centre of the entry. A false result
        // means that the entry is not in the tree; whether the menu was answered is for the caller
        // to check.
        ProjectTreeView &t = tree();
        const QModelIndex at = findTreeItem(t.model(), item);
        if (!at.isValid())
            return false;
        // Expanding and scrolling come first, since a hidden entry has no rectangle from which a
        // menu position could be taken.
        t.expandAll();
        t.scrollTo(at);
        emit t.customContextMenuRequested(t.visualRect(at).center());
        return true;
    }

    bool runTreeEntry(const QString &item, const QString &entry)
    {
        // The answer is queued before the menu opens because the menu is handled inside
        // openTreeMenu. The result is true when the entry was found and the queued choice was also
        // used up.
        tvtest::ScriptedInteraction ui;
        ui.answerMenu(entry);
        return openTreeMenu(item) && ui.pendingAnswers() == 0;
    }

    static std::function<int(QDialog *)> fillBlockDialog(const QString &name, int type = 1)
    {
        // The type counts from 1, so the default picks the first entry of the box. The box is
        // optional here, which lets the same answer serve the New Block and the Rename dialog.
        return [name, type](QDialog *d) {
            d->findChild<QLineEdit *>()->setText(name);
            if (auto *box = d->findChild<QComboBox *>())
                box->setCurrentIndex(type - 1);
            d->accept();
            return d->result();
        };
    }

    // File > New with the SFC language, the dialog filled in as the user would.
    bool newSfcProject(const QString &name)
    {
        // The interaction lives until the action returns, so the dialog that File > New opens is
        // filled in and accepted inside the trigger below.
        tvtest::ScriptedInteraction ui;
        const QString folder = m_shell->home().path("projects");
        QDir().mkpath(folder);
        bool filled = false;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<newProjectDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setProjectName(name);
            dlg->setSaveFolder(folder);
            // The result is kept and checked at the end, because a controller type that could not
            // be chosen would otherwise leave a project with other properties than the tests
            // expect.
            filled = dlg->selectPlcType(QStringLiteral("RZ series"), QStringLiteral("RZ30"));
            // The language box is recognised by holding an entry "SFC", so the test does not
            // depend on the order or the names of the boxes in the dialog.
            for (QComboBox *box : dlg->findChildren<QComboBox *>())
                if (box->findText(QStringLiteral("SFC")) >= 0)
                    box->setCurrentIndex(box->findText(QStringLiteral("SFC")));
            dlg->accept();
            return dlg->result();
        });
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->newAction()))
            return false;
        // Code mode 2 is an SFC project and 0 a ladder project, as the project type tests also
        // check.
        return filled && project::instance() && project::instance()->codeMode() == 2;
    }

    // The project of these blocks made and opened through File > Open; its SFC window.
    SFCWnd *openSfcProject(const QString &file, const QList<Block> &blocks)
    {
        // The path is stored before anything can fail. On failure a warning names the step that
        // went wrong and null is returned, so the caller's QVERIFY stops the test with the reason
        // in the log.
        m_path = m_shell->home().path(QStringLiteral("projects/") + file);
        if (!makeSfcProject(m_path, blocks)) {
            qWarning("the project %s was not made", qPrintable(m_path));
            return nullptr;
        }
        if (!m_shell->openThroughFileMenu(m_path)) {
            qWarning("the project %s did not open", qPrintable(m_path));
            return nullptr;
        }
        return sfcWindow();
    }

    // The block opened with a click on its tree entry, once its chart is shown.
    SFCLeftTableView *openBlock(SFCWnd *sfc, const QString &entry, const QString &title)
    {
        // The entry carries the block number, as in "001:Second", while the view's title is the
        // bare name "Second". That is why both are passed.
        if (!clickTreeEntry(entry)) {
            qWarning("no tree entry %s", qPrintable(entry));
            return nullptr;
        }
        const auto shown = [&] {
            const SFCLeftTableView *v = sfc->currentView();
            return v && v->title() == title && v->isVisible();
        };
        // The click alone is not enough: the wait ends when the current view has the wanted title
        // and is visible, so the caller can click cells at once.
        if (!QTest::qWaitFor(shown, tvtest::waitMs())) {
            qWarning("the chart of %s is not shown", qPrintable(title));
            return nullptr;
        }
        return sfc->currentView();
    }

    static void clickCell(SFCLeftTableView *view, int row, int column)
    {
        clickChartCell(view, row, column);
    }

    // The symbol dialog as the user fills it: the number typed, OK clicked.
    static std::function<int(QDialog *)> symbolAnswer(const QString &number,
                                                      const QString &symbol = QString(),
                                                      const QString &note = QString())
    {
        // The returned function runs when the dialog appears. Another kind of dialog is rejected,
        // so a wrong window shows up as a failed check and not as a crash on a null pointer.
        return [=](QDialog *d) {
            auto *dlg = qobject_cast<SFCSymbolInputDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            if (!symbol.isEmpty())
                dlg->symbolBox()->setCurrentText(symbol);
            // The dialog opens with a suggested or present number. Selecting it first makes the
            // typed digits replace it instead of being added to it.
            dlg->numberEdit()->selectAll();
            QTest::keyClicks(dlg->numberEdit(), number);
            // An empty note argument leaves the field as the dialog filled it. This helper
            // therefore cannot be used to clear a note.
            if (!note.isEmpty())
                dlg->noteEdit()->setText(note);
            QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
            return dlg->result();
        };
    }

    // The instruction dialog of the step ladder as the user types into it after the key
    // that opened it.
    static std::function<int(QDialog *)> typed(const QString &rest)
    {
        // The key that opened the dialog has already put its letter into the field, so the text
        // passed here lacks it: after the key L, "d X3" completes the line "ld X3".
        return [rest](QDialog *d) {
            auto *dlg = qobject_cast<editInsDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // The dialog is shown so that it has a focus widget to type into, and hidden again
            // after the line was offered. The answer follows acceptLine(), so a refused line
            // counts as a rejected dialog.
            dlg->show();
            QWidget *field = dlg->focusWidget();
            if (!field)
                return int(QDialog::Rejected);
            QTest::keyClicks(field, rest);
            const bool accepted = dlg->acceptLine();
            dlg->hide();
            return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }

    // Keys pressed in the step ladder, each opening the instruction dialog that takes the
    // rest of its line as typed.
    static bool typeKeys(SFCRightTableView *ladder,
                         std::initializer_list<QPair<Qt::Key, QString>> keys)
    {
        // The keys act on the ladder's current cell, and the position is not set between them. The
        // second instruction therefore lands where the ladder moved its cursor after the first.
        for (const auto &key : keys) {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typed(key.second));
            QTest::keyClick(ladder, key.first);
            // An answer still waiting means that the key opened no dialog. Stopping here keeps the
            // following keys from being typed at the wrong place.
            if (ui.pendingAnswers() != 0) {
                qWarning("no instruction dialog for %s", qPrintable(key.second));
                return false;
            }
        }
        return true;
    }

    // Lines typed into the step ladder of the shown cell from its first row.
    static bool typeLines(SFCRightTableView *ladder,
                          std::initializer_list<QPair<Qt::Key, QString>> keys)
    {
        // Column 1 is where a rung's first contact stands, so the typed lines start the first
        // rung. Keys sent without focus on the ladder would not reach its current cell as a user's
        // do.
        ladder->setFocus();
        ladder->setCurrentCell(0, 1);
        return typeKeys(ladder, keys);
    }

    // "LD X3" and "OUT Y1" typed into the step ladder of the shown cell.
    static bool typeRung(SFCRightTableView *ladder)
    {
        // The keys L and O open the dialog with their own letter, and the rest completes the two
        // lines. After a compile the cell holds "LD X3" and "OUT Y1", which many tests compare.
        return typeLines(ladder, {qMakePair(Qt::Key_L, QStringLiteral("d X3")),
                                  qMakePair(Qt::Key_O, QStringLiteral("ut Y1"))});
    }

    // A new SFC project made through File > New, its chart shown in the active main window.
    SFCWnd *newSfcChart(const QString &name)
    {
        // Besides the chart being visible, the main window must be active, because shortcuts and
        // triggered actions are tested as a user would reach them.
        if (!newSfcProject(name)) {
            qWarning("no SFC project %s", qPrintable(name));
            return nullptr;
        }
        SFCWnd *sfc = sfcWindow();
        if (!sfc)
            return nullptr;
        const auto shown = [sfc] { return sfc->currentView() && sfc->currentView()->isVisible(); };
        if (!QTest::qWaitFor(shown, tvtest::waitMs()) || !QTest::qWaitForWindowActive(&window())) {
            qWarning("the chart of %s is not shown", qPrintable(name));
            return nullptr;
        }
        return sfc;
    }

    // The main window active again after a dialog, as the window system leaves it.
    bool activate()
    {
        // Called after a dialog or a compile, before the chart's keys or the Edit menu are used
        // again.
        QApplication::setActiveWindow(&window());
        return QTest::qWaitForWindowActive(&window());
    }

    static std::function<int(QDialog *)> renameTo(const QString &name)
    {
        // Unlike fillBlockDialog this answer insists on the newBlockDlg type and its name field,
        // and rejects another dialog that might come up first.
        return [name](QDialog *d) {
            auto *dlg = qobject_cast<newBlockDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->nameEdit()->setText(name);
            dlg->accept();
            return dlg->result();
        };
    }

private slots:
    void initTestCase()
    {
        // The program window is registered too, because the project type tests turn an SFC project
        // into a ladder project and back.
        registerSfcWindow();
        registerProgramWindow();
    }
    void cleanupTestCase()
    {
        // The factories are static, so they are emptied here; test classes running later in the
        // same program start without them.
        MiddleWin::setWndFactory(WND_SFC, {});
        MiddleWin::setWndFactory(WND_PROGRAM, {});
    }
    void init()
    {
        // A fresh shell gives each test function its own home folder and main window. cleanup()
        // destroys it, so pointers into the window must not be kept in members.
        m_shell = std::make_unique<shelltest::Shell>();
        // The user's view: the tree and the chart are on screen.
        window().resize(1280, 900);
        // Positions for clicks and pixel checks come from laid-out widgets, so the window is shown
        // and exposed before a test starts.
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup() { m_shell.reset(); }

    // A block whose file was refused at open keeps that file until the user agrees to
    // replace it: whatever changes the block shown in its place, File > Save asks; No
    // keeps the file byte for byte, Yes writes the block shown.
    void editsOverARefusedBlockAsk_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("replace");
        // Two ways to change the block times two answers give four rows. The first way changes the
        // chart, the second just the comment, which does not touch a cell.
        for (const char *edit : {"step, transition and code", "property note"}) {
            QTest::addRow("%s, No", edit) << edit << false;
            QTest::addRow("%s, Yes", edit) << edit << true;
        }
    }
    void editsOverARefusedBlockAsk()
    {
        QFETCH(QString, edit);
        QFETCH(bool, replace);
        MainWindow &w = window();
        // The first two blocks are readable, so the question at the save can concern the third one
        // alone.
        SFCWnd *sfc = openSfcProject("Line.tvp", {{"000:Block", fileBytes(fullChart())},
                                                  {"001:Second", ladderOnlyBlock("Second", 1)},
                                                  {"002:Broken", brokenBlock()}});
        QVERIFY(sfc);
        SFCLeftTableView *view = openBlock(sfc, "002:Broken", "Broken");
        QVERIFY(view);
        if (edit == QLatin1String("step, transition and code")) {
            view->setFocus();
            clickCell(view, 0, 0);
            // Ctrl+1 places the step and moves the cursor one row down, so Ctrl+2 sets the
            // transition at row 1 without another click.
            QTest::keyClick(view, Qt::Key_1, Qt::ControlModifier);
            QCOMPARE(view->chart().kindAt(0, 0), int(Step));
            QTest::keyClick(view, Qt::Key_2, Qt::ControlModifier);
            QCOMPARE(view->chart().kindAt(1, 0), int(Transition));
            // The step's code typed and left for the save to convert.
            view->setFocus();
            clickCell(view, 0, 0);
            QVERIFY(typeRung(sfc->rightWidget()->ladder()));
            // The typed code is still unconverted when the save begins. The save has to convert it
            // before it writes the block, and this check makes sure that this path is really
            // taken.
            QVERIFY(sfc->rightWidget()->isDirty());
        } else {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Property");
            ui.answerDialog([](QDialog *d) {
                d->findChild<QPlainTextEdit *>()->setPlainText("Kept line");
                d->accept();
                return d->result();
            });
            QVERIFY(openTreeMenu("002:Broken"));
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(view->comment(), QStringLiteral("Kept line"));
        }
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(replace ? QMessageBox::Yes : QMessageBox::No);
            // Marks the project as changed so that Save has work to do in both variants.
            w.setProjectModified();
            TV_TRIGGER(w.actionFile()->saveAction());
            // Comparing the whole list shows that one question was asked and no second message
            // came up beside it.
            QCOMPARE(ui.messageTexts(),
                     QStringList{"The file of the SFC block Broken could not be read when the "
                                 "project was opened. Save the block shown in its place? The old "
                                 "file will be replaced."});
        }
        const QByteArray saved = shelltest::memberData(m_path, "Broken.pgm");
        if (!replace) {
            // Hexadecimal text makes a difference readable in the log. After No the member must
            // equal the refused bytes exactly.
            QCOMPARE(saved.toHex(), brokenBlock().toHex());
            return;
        }
        // The saved bytes are read into a chart of their own with new number tables, so the result
        // shows what is in the file and not what the open window holds.
        SfcChart chart(std::make_shared<SfcNumberTables>(), false);
        QString why;
        QCOMPARE(sfc::readBlockBytes(saved, "Broken", QString(), chart, &why),
                 sfc::BlockReadResult::Ok);
        if (edit == QLatin1String("step, transition and code")) {
            QCOMPARE(chart.kindAt(0, 0), int(Step));
            QCOMPARE(chart.cellAt(0, 0)->lines().join('|').replace('\t', ' '),
                     QStringLiteral("LD X3|OUT Y1"));
            QCOMPARE(chart.kindAt(1, 0), int(Transition));
        } else {
            QCOMPARE(chart.comment(), QStringLiteral("Kept line"));
        }
    }

    void blocksOpenFromTheTreeAndSurviveSaveAndReopen()
    {
        // The encoded chart is kept so that the saved member can be compared byte for byte at the
        // end of the test.
        const QByteArray chartBytes = fileBytes(fullChart());
        MainWindow &w = window();
        SFCWnd *sfc = openSfcProject("Line.tvp", {{"000:Block", chartBytes},
                                                  {"001:Second", ladderOnlyBlock("Second", 1)},
                                                  {"002:Broken", brokenBlock()}});
        QVERIFY(sfc);
        QCOMPARE(titles(sfc), (QStringList{"Block", "Second", "Broken"}));
        // The refused block is named in the output dock, with its reason.
        const QStringList out = w.outputDock()->messages();
        // Both filters must find one line each: the block is reported once, and the reason names
        // the 301 rows that brokenBlock() states.
        QVERIFY2(out.filter("Broken").size() == 1 && out.filter("301 rows").size() == 1,
                 qPrintable(out.join('\n')));

        QVERIFY(openBlock(sfc, "001:Second", "Second"));
        QVERIFY(sfc->windowTitle().startsWith("MAIN Second"));
        // Chart mode 2 is a ladder-only block. Such a block carries a ladder mark at the top left
        // cell of its chart instead of a step.
        QCOMPARE(sfc->chartMode(), 2);
        QCOMPARE(sfc->currentView()->chart().kindAt(0, 0), int(LadderBlockMark));
        QVERIFY(sfc->currentView()->isVisible());

        QVERIFY(openBlock(sfc, "000:Block", "Block"));
        // One block view is visible at a time, so opening the first block has to hide the second.
        QVERIFY(!sfc->blockViews().at(1)->isVisible());
        // The title follows the cell whose code is shown, here the initial step and further down
        // the transition.
        QCOMPARE(sfc->windowTitle(), QStringLiteral("MAIN Block(Step: 0)"));
        QCOMPARE(sfc->currentView()->chart().cellAt(0, 0)->note(), QStringLiteral("start"));
        QCOMPARE(sfc->currentView()->comment(), QStringLiteral("Filling line one"));

        // A click on a transition reports it in the title.
        SFCLeftTableView *view = sfc->currentView();
        const QRect tr = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tr.center());
        QCOMPARE(sfc->windowTitle(), QStringLiteral("MAIN Block(TR: 0)"));

        // The block list, from the tree's menu; a double click opens a block.
        QVERIFY(runTreeEntry("MAIN", "Open Block List"));
        SFCBlockListTable *list = sfc->blockList();
        TV_TRY_VERIFY(list->isVisible());
        // The row in the list is the block number, with the name, the type and the comment in
        // columns 1 to 3.
        QCOMPARE(list->item(1, 1)->text(), QStringLiteral("Second"));
        QCOMPARE(list->item(1, 2)->text(), QStringLiteral("LD"));
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("SFC"));
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("Filling line one"));
        // The list has 24 rows although the project holds three blocks, so rows without a block
        // exist and must be expected by code that walks the table.
        QCOMPARE(list->rowCount(), 24);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->item(1, 0)).center());
        TV_TRY_COMPARE(sfc->currentView()->title(), QStringLiteral("Second"));

        // The tree's Property entry edits the shown block's comment, one line.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Property");
            ui.answerDialog([](QDialog *d) {
                // The line break is dropped on acceptance, so "Mixing\nline" becomes "Mixingline".
                // It must reach both the view and the block list.
                d->findChild<QPlainTextEdit *>()->setPlainText("Mixing\nline");
                d->accept();
                return d->result();
            });
            QVERIFY(openTreeMenu("001:Second"));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(sfc->currentView()->comment(), QStringLiteral("Mixingline"));
        QCOMPARE(list->item(1, 3)->text(), QStringLiteral("Mixingline"));
        // A comment is a property of the block and not a chart edit, so Undo in the chart must not
        // offer it.
        QCOMPARE(sfc->currentView()->undoStack()->count(), 0);

        // A new block from the tree's menu.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("New Block");
            ui.answerDialog(fillBlockDialog("Third"));
            QVERIFY(openTreeMenu("MAIN"));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(titles(sfc), (QStringList{"Block", "Second", "Broken", "Third"}));
        QCOMPARE(sfc->currentView()->title(), QStringLiteral("Third"));
        // The numbers 0 to 2 are taken by the three blocks from the file, the refused one
        // included, so the new block becomes number 3.
        QCOMPARE(sfc->currentView()->blockNumber(), 3);
        TV_TRY_COMPARE(list->item(3, 1)->text(), QStringLiteral("Third"));
        QCOMPARE(sfc->currentView()->chart().kindAt(0, 0), int(Step));
        // Initial step numbers are unique across the program's blocks.
        QCOMPARE(sfc->currentView()->chart().cellAt(0, 0)->number(), 1);

        // Renamed through the tree.
        {
            tvtest::ScriptedInteraction ui;
            // The tree entry carries the number and the name. The block is found here under its
            // old name and must keep its number after the rename.
            ui.answerMenu("Rename");
            ui.answerDialog(fillBlockDialog("Fourth"));
            QVERIFY(openTreeMenu("003:Third"));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(titles(sfc), (QStringList{"Block", "Second", "Broken", "Fourth"}));

        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionFile()->saveAction());
            // The refused block was opened by nobody and changed by nothing, so this save must not
            // ask about replacing its file.
            QVERIFY(ui.messageTexts().isEmpty());
        }
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        // The chart comes back byte for byte; the refused block as it was.
        QCOMPARE(shelltest::memberData(m_path, "Block.pgm").toHex(), chartBytes.toHex());
        // The expected bytes are built with the new comment, so the comparison shows that the
        // comment was written and nothing else in the block moved.
        QCOMPARE(shelltest::memberData(m_path, "Second.pgm").toHex(),
                 ladderOnlyBlock("Second", 1, "Mixingline").toHex());
        QCOMPARE(shelltest::memberData(m_path, "Broken.pgm").toHex(), brokenBlock().toHex());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());

        QVERIFY(m_shell->openThroughFileMenu(m_path));
        // The old window was destroyed with the project, so its pointer has to be fetched again
        // before use.
        sfc = sfcWindow();
        QVERIFY(sfc);
        QCOMPARE(titles(sfc), (QStringList{"Block", "Second", "Broken", "Fourth"}));
        // After reopening, number, step number, code and the reset mark of a jump are compared,
        // since these come from different fields of the block file.
        QCOMPARE(sfc->blockViews().at(3)->blockNumber(), 3);
        QCOMPARE(sfc->blockViews().at(3)->chart().cellAt(0, 0)->number(), 1);
        QCOMPARE(sfc->blockViews().at(1)->stlLines()->join('|'), QStringLiteral("LD\tX0|OUT\tY0"));
        QCOMPARE(sfc->blockViews().at(0)->chart().cellAt(12, 0)->resetJump(), 1);
    }

    // The shown block marks its active steps from the simulator's S devices, and clears
    // the mark when a step goes off.
    void activeStepsFromTheSimulator()
    {
        SFCWnd *sfc = openSfcProject("Sim.tvp", {{"000:Block", fileBytes(fullChart())}});
        QVERIFY(sfc);
        QVERIFY(openBlock(sfc, "000:Block", "Block"));
        // The simulator is a single shared instance. The test creates one if there is none and
        // destroys it at the end just in that case, so that an instance made elsewhere survives.
        const bool ownSimulator = !simulaterThread::instance();
        if (ownSimulator)
            simulaterThread::createInstance();
        SimulatingState simulating;
        // The provider is a local object, so the previous one is kept and put back before this
        // function ends; a pointer to the local one would dangle.
        GlobalStateProvider *before = setGlobalStateProvider(&simulating);
        // An interval of 0 makes the marks follow without delay. The setting is static and
        // therefore set back to 300 further down for the tests that follow.
        SFCLeftTableView::setMonitorIntervals(0, 1);
        // Step 20 is on and step 0 off before monitoring starts, so a mark on row 3 and none on
        // row 0 cannot be left over from a default.
        setStep(20, 1);
        setStep(0, 0);
        SFCLeftTableView *view = sfc->currentView();
        QList<VARIABLE> monitored;
        sfc->getMonitorList(monitored);
        QStringList devices;
        for (const VARIABLE &v : monitored)
            devices << v.name + QString::number(v.number);
        // The list names the S device of each step of the block in ascending order: the initial
        // step 0 and the steps 20 to 24.
        QCOMPARE(devices, (QStringList{"S0", "S20", "S21", "S22", "S23", "S24"}));
        sfc->resetMonitor();
        sfc->startMonitor();
        const SfcChart &chart = view->chart();
        // The cell's state is awaited first and the pixel afterwards, since the state is set by
        // the poll and the picture follows from it.
        TV_TRY_COMPARE(chart.cellAt(3, 0)->monitorState(), 1);
        QCOMPARE(chart.cellAt(0, 0)->monitorState(), 0);
        const QColor green(0, 250, 27);
        TV_TRY_COMPARE(cellPixel(view, 3, 0, {10, 12}), green);
        QVERIFY(cellPixel(view, 0, 0, {10, 12}) != green);
        // The two steps change places, which checks both directions at once: a mark must vanish
        // where the step went off and appear where it came on.
        setStep(20, 0);
        setStep(0, 1);
        TV_TRY_COMPARE(chart.cellAt(3, 0)->monitorState(), 0);
        TV_TRY_COMPARE(cellPixel(view, 0, 0, {10, 12}), green);
        QVERIFY(cellPixel(view, 3, 0, {10, 12}) != green);
        sfc->stopMonitor();
        QVERIFY(!view->monitorRunning());
        SFCLeftTableView::setMonitorIntervals(300, 1);
        setGlobalStateProvider(before);
        setStep(0, 0);
        if (ownSimulator)
            simulaterThread::destroyInstance();
    }

    // Every one of the 23 chart images on screen, kept as sfc-chart.png beside the test
    // program: the fixture block (its initial step a jump target) and a new block.
    void screenshotOfEveryImage()
    {
        SFCWnd *sfc = openSfcProject("Shot.tvp", {{"000:Block", fileBytes(fullChart())}});
        QVERIFY(sfc);
        QVERIFY(openBlock(sfc, "000:Block", "Block"));
        // The reference is not const because the cells are placed directly in the chart, past the
        // undo stack and the tools' position rules.
        SfcChart &first = sfc->currentView()->chart();
        // The cases the fixture leaves out: branch middles with a line below, merge
        // middles with a symbol above, a ladder block mark.
        QVERIFY(first.placeCell(14, 1, ParallelDivergenceMiddle));
        QVERIFY(first.placeCell(15, 1, VerticalLine));
        QVERIFY(first.placeCell(16, 1, Transition, 9));
        QVERIFY(first.placeCell(17, 1, ParallelConvergenceMiddle));
        QVERIFY(first.placeCell(14, 3, SelectionDivergenceMiddle));
        QVERIFY(first.placeCell(15, 3, VerticalLine));
        QVERIFY(first.placeCell(16, 3, VerticalLine));
        QVERIFY(first.placeCell(17, 3, SelectionConvergenceMiddle));
        QVERIFY(first.placeCell(12, 5, LadderBlockMark));
        // The cells were changed behind the model's back, so the view is told to read everything
        // again before it is grabbed.
        sfc->currentView()->chartModel()->resetModel();
        // A set of image numbers is gathered from the first 20 rows and 6 columns. Repeated images
        // count once, so its size can be compared with the number of images there are.
        QSet<int> images;
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 6; ++c)
                images << int(sfc::imageFor(first, r, c));
        const QImage left = sfc->currentView()->viewport()->grab().toImage();

        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("New Block");
            ui.answerDialog(fillBlockDialog("Target"));
            QVERIFY(openTreeMenu("MAIN"));
        }
        SfcChart &second = sfc->currentView()->chart();
        // Without the jump a new chart ends in, its initial step has the plain image.
        QVERIFY(second.clearCell(3, 0));
        QCOMPARE(sfc::imageFor(first, 0, 0), ChartImage::StepStartJump);
        QCOMPARE(sfc::imageFor(second, 0, 0), ChartImage::StepStart);
        images << int(sfc::imageFor(second, 0, 0));
        // Empty cells yield None, which is not a drawn image and would make the count one too
        // high.
        images.remove(int(ChartImage::None));
        QCOMPARE(images.size(), sfc::kChartImageCount);
        const QImage right = sfc->currentView()->viewport()->grab().toImage();

        // The two grabs stand side by side: the width is the sum and the height the larger of the
        // two. White ground fills the rest below a shorter picture.
        QImage shot(left.width() + right.width(), qMax(left.height(), right.height()),
                    QImage::Format_RGB32);
        shot.fill(Qt::white);
        QPainter p(&shot);
        p.drawImage(0, 0, left);
        p.drawImage(left.width(), 0, right);
        p.end();
        const QString path = QCoreApplication::applicationDirPath() + "/sfc-chart.png";
        QVERIFY(shot.save(path));
        // The initial jump target shows its dot, the plain initial step none.
        const QPoint box =
            sfc->currentView()->visualRect(sfc->currentView()->model()->index(0, 0)).topLeft();
        // One pixel where the jump dot is drawn tells the two step images apart. Both charts have
        // their initial step at the same place, so one position serves for both grabs.
        QCOMPARE(left.pixelColor(box + QPoint(12, 13)), QColor(Qt::black));
        QVERIFY(right.pixelColor(box + QPoint(12, 13)) != QColor(Qt::black));
    }

    // A click on the chart turns the menus and toolbars to it: the SFC menu and toolbar
    // on, the Ladder menu off, the Edit menu in its chart state with Undo from the
    // block's stack; a ladder-only block closes the SFC tools. A right click selects the
    // cell and pops the Edit menu up; Edit > Goto moves the chart's cell.
    void chartDrivesTheMenusAndGoTo()
    {
        MainWindow &w = window();
        SFCWnd *sfc = openSfcProject("Menus.tvp", {{"000:Block", fileBytes(fullChart())},
                                                   {"001:Second", ladderOnlyBlock("Second", 1)}});
        QVERIFY(sfc);
        SFCLeftTableView *view = openBlock(sfc, "000:Block", "Block");
        QVERIFY(view);
        QAction *sfcMenu = w.menuSfc()->menu()->menuAction();
        QAction *ladderMenu = w.menuLadder()->menu()->menuAction();
        QAction *stepAction = w.actionSfc()->action(actionSFCTool::Step);
        ActionEdit *edit = w.actionEdit();
        // Something of the ladder state first, which the chart must turn off.
        w.menuEdit()->showForLadder();
        // These are switched on by hand so that the checks below prove the chart turned them off,
        // and do not merely find them off from the start.
        w.ladderToolBar()->setEnabled(true);
        edit->insertRowAction->setEnabled(true);
        edit->undoAction->setEnabled(true);
        // The click goes to the centre of a cell with a chosen button, so left and right clicks
        // are tested with the same geometry.
        const auto click = [view](int row, int column, Qt::MouseButton button = Qt::LeftButton) {
            const QRect r = view->visualRect(view->model()->index(row, column));
            QTest::mouseClick(view->viewport(), button, {}, r.center());
        };
        click(3, 0);
        QCOMPARE(view->currentIndex(), view->model()->index(3, 0));
        QVERIFY(sfcMenu->isVisible() && sfcMenu->isEnabled());
        QVERIFY(!ladderMenu->isVisible());
        QVERIFY(w.sfcToolBar()->isEnabled());
        QVERIFY(stepAction->isEnabled());
        QVERIFY(!w.ladderToolBar()->isEnabled());
        QVERIFY(!edit->insertRowAction->isEnabled());
        QVERIFY(!edit->addNetworkAction->isEnabled());
        QVERIFY(edit->editComponentAnnotationAction->isVisible());
        QVERIFY(!edit->editNetworkAnnotationAction->isVisible());
        // Undo was enabled by hand above. It must be off now because the block's own undo stack is
        // still empty.
        QVERIFY(!edit->undoAction->isEnabled());
        QVERIFY(!edit->redoAction->isEnabled());

        // A right click on another cell selects it alone and pops up the Edit menu.
        {
            tvtest::ScriptedInteraction ui;
            click(1, 0, Qt::RightButton);
            QCOMPARE(view->currentIndex(), view->model()->index(1, 0));
            // One menu was shown, and it contains the text of the Undo action, which identifies it
            // as the Edit menu.
            QCOMPARE(ui.shown().size(), 1);
            QCOMPARE(ui.shown().at(0).call, QStringLiteral("menu"));
            QVERIFY2(ui.shown().at(0).text.contains(edit->undoAction->text()),
                     qPrintable(ui.shown().at(0).text));
        }

        // Edit > Goto, row 7 column 1 (1-based), lands on the chart's cell (6, 0).
        w.showEditDialog(MainWindow::EditDialog::GoTo);
        auto *go = qobject_cast<gotoDlg *>(w.middleWin()->gotoDialog());
        QVERIFY(go && go->isVisible());
        // The dialog counts from 1 and the chart from 0, so row 7 and column 1 lead to the cell
        // (6, 0), and row 10 and column 3 below to (9, 2).
        go->setPosition(0, 7, 1);
        QPushButton *goButton = nullptr;
        // The button is found by its caption, and the QVERIFY after the loop catches the case that
        // no button has that caption.
        for (QPushButton *b : go->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Goto"))
                goButton = b;
        QVERIFY(goButton);
        QTest::mouseClick(goButton, Qt::LeftButton);
        QCOMPARE(view->currentIndex(), view->model()->index(6, 0));
        go->setPosition(0, 10, 3);
        QTest::mouseClick(goButton, Qt::LeftButton);
        QCOMPARE(view->currentIndex(), view->model()->index(9, 2));
        go->hide();

        // A ladder-only block: the SFC menu stays on show, but it and the toolbar close.
        QVERIFY(openBlock(sfc, "001:Second", "Second"));
        SFCLeftTableView *ladder = sfc->currentView();
        // The chart of a ladder-only block holds the ladder mark in its first cell, and this is
        // the cell that the right click is aimed at.
        const QRect first = ladder->visualRect(ladder->model()->index(0, 0));
        {
            tvtest::ScriptedInteraction ui;
            QTest::mouseClick(ladder->viewport(), Qt::RightButton, {}, first.center());
            QVERIFY(ui.shown().isEmpty()); // no context menu on a ladder-only block
        }
        QVERIFY(sfcMenu->isVisible());
        QVERIFY(!sfcMenu->isEnabled());
        QVERIFY(!w.sfcToolBar()->isEnabled());
        QVERIFY(!stepAction->isEnabled());
        QVERIFY(!w.ladderToolBar()->isEnabled());
        // Goto then goes to the code area, not to a chart cell.
        w.showEditDialog(MainWindow::EditDialog::GoTo);
        go->setPosition(0, 5, 2);
        QTest::mouseClick(goButton, Qt::LeftButton);
        // The dialog asked for row 5 and column 2, but the chart's current cell stays at the top
        // left because the position belongs to the code.
        QCOMPARE(ladder->currentIndex(), ladder->model()->index(0, 0));
        go->hide();
    }

    // A chart drawn in a new SFC project with the SFC tools' keys and the mouse, checked
    // and compiled from the PLC menu; a fault is reported with its position, and a double
    // click on the error line leads back to the cell.
    void drawCheckAndCompile()
    {
        MainWindow &w = window();
        SFCWnd *sfc = newSfcChart(QStringLiteral("Drawn"));
        QVERIFY(sfc);
        SFCLeftTableView *view = sfc->currentView();
        const SfcChart &chart = view->chart();
        // A new chart has a step, a transition, a vertical line and a jump in its first column.
        // The step placed next at row 3 replaces that jump.
        QCOMPARE(chart.kindAt(0, 0), int(Step));
        QCOMPARE(chart.kindAt(1, 0), int(Transition));
        QCOMPARE(chart.kindAt(2, 0), int(VerticalLine));

        view->setFocus();
        clickCell(view, 3, 0);
        QTest::keyClick(view, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(chart.kindAt(3, 0), int(Step));
        // The lowest free number for a step away from row 0 is 10, and the free transition number
        // after 0 is 1. The cursor moves down with each placed symbol.
        QCOMPARE(chart.cellAt(3, 0)->number(), 10);
        QCOMPARE(view->currentIndex(), view->model()->index(4, 0));
        QTest::keyClick(view, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(chart.kindAt(4, 0), int(Transition));
        QCOMPARE(chart.cellAt(4, 0)->number(), 1);
        QCOMPARE(chart.kindAt(5, 0), int(VerticalLine)); // drawn below the transition
        clickCell(view, 6, 0);
        {
            tvtest::ScriptedInteraction ui;
            // The jump tool asks for its target, so the answer has to wait before Ctrl+3 is
            // pressed. The number 0 sends the jump back to the initial step.
            ui.answerDialog(symbolAnswer("0"));
            QTest::keyClick(view, Qt::Key_3, Qt::ControlModifier);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(chart.kindAt(6, 0), int(Jump));
        QCOMPARE(chart.cellAt(6, 0)->number(), 0);
        // The count is 1 and not 2, which shows that overwriting the first jump also took its
        // reference out of the number tables.
        QCOMPARE(sfc->numberTables()->jumpCount[0], 1);
        QVERIFY(sfc->numberTables()->stepUsed[10]);
        tvtest::keepPicture(&w, QStringLiteral("sfc-chart"));

        // A double click edits a step: its note; a number in use is refused.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([](QDialog *d) {
                auto *dlg = qobject_cast<SFCSymbolInputDlg *>(d);
                // The dialog is worked on without its own modal loop, so its result is set to
                // Rejected first. Otherwise the check for a refused OK could read an old value.
                dlg->setResult(QDialog::Rejected); // as a modal run starts
                dlg->numberEdit()->setText(QStringLiteral("0"));
                dlg->okButton()->click(); // refused: 0 is used
                // The dialog must still be open after the number in use was refused. The value is
                // combined with the final result, so either fault makes the answer Rejected.
                const bool open = dlg->result() != QDialog::Accepted;
                dlg->numberEdit()->setText(QStringLiteral("10"));
                dlg->noteEdit()->setText(QStringLiteral("filling"));
                dlg->okButton()->click();
                return open ? dlg->result() : int(QDialog::Rejected);
            });
            // This answers the message about the used number, which appears while the dialog's
            // function is still running.
            ui.answerButton(QMessageBox::Yes);
            const QRect r = view->visualRect(view->model()->index(3, 0));
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(ui.messageTexts(), QStringList{"The specified number is used"});
        }
        QCOMPARE(chart.cellAt(3, 0)->note(), QStringLiteral("filling"));

        // Undo and redo of the last input from the Edit menu.
        view->setFocus();
        // The click makes the chart the target of the Edit menu again after the dialog.
        clickCell(view, 6, 0);
        TV_TRIGGER(w.actionEdit()->undoAction);
        // The first Undo takes back the note and the second the jump with its entry in the jump
        // count. Two Redos restore both, in the order in which they were made.
        QCOMPARE(chart.cellAt(3, 0)->note(), QString());
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(chart.kindAt(6, 0), int(Empty));
        QCOMPARE(sfc->numberTables()->jumpCount[0], 0);
        TV_TRIGGER(w.actionEdit()->redoAction);
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(chart.kindAt(6, 0), int(Jump));
        QCOMPARE(chart.cellAt(3, 0)->note(), QStringLiteral("filling"));

        // PLC > Compile converts the shown chart.
        OutputDock *out = w.outputDock();
        view->setFocus();
        TV_TRIGGER(w.actionPlc()->compileAction);
        QVERIFY2(out->messages().contains(QStringLiteral("Compile succeed .")),
                 qPrintable(out->messages().join('\n')));
        // The transitions have no code of their own, so the list tests the step's own contact: "LD
        // S0" followed by "SET S10". The jump back to the initial step becomes "OUT S0".
        QCOMPARE(*view->stlLines(),
                 (QStringList{"STL S0", "LD S0", "SET S10", "STL S10", "LD S10", "OUT S0"}));
        // Compile All assembles the program.
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QVERIFY(out->messages().last() == QStringLiteral("Compile succeed ."));
        // The assembled program is the block's list closed with one RET, which ends the run of
        // step code.
        QCOMPARE(sfc->programStl(),
                 (QStringList{"STL S0", "LD S0", "SET S10", "STL S10", "LD S10", "OUT S0", "RET"}));
        QVERIFY(sfc->programSteps() >= sfc->programStl().size());

        // The jump removed (SFC > Delete): the check fails at the open main column.
        view->setFocus();
        clickCell(view, 6, 0);
        TV_TRIGGER(w.actionSfc()->action(actionSFCTool::Delete));
        QCOMPARE(chart.kindAt(6, 0), int(Empty));
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        const QStringList lines = out->messages();
        QCOMPARE(lines.last(), QStringLiteral("Compile failed ."));
        // Positions in messages count from 1, so row 6 and column 1 mean the cell (5, 0): the
        // vertical line that has nothing below it since the jump is gone.
        const QString error = QStringLiteral(
            "Row [6] column [1] error:  block |Step|Jump|TR|VLine| `s position is wrong, UP or "
            "DOWN is empty");
        QVERIFY2(lines.contains(error), qPrintable(lines.join('\n')));
        // Headed by the block's name in the tree.
        QVERIFY2(lines.contains(QStringLiteral("000:Block.pgm")), qPrintable(lines.join('\n')));
        // The heading has to stand before the error, because a user reads the block's name first
        // and the double click below relies on it too.
        QVERIFY(lines.indexOf(QStringLiteral("000:Block.pgm")) < lines.indexOf(error));
        // A failed Compile All leaves no program list behind, so an outdated list cannot be taken
        // for the present chart.
        QCOMPARE(sfc->programStl(), QStringList());
        // The error line leads to the cell.
        clickCell(view, 0, 0);
        QListWidget *list = out->listWidget();
        QListWidgetItem *item = list->findItems(error, Qt::MatchExactly).value(0);
        QVERIFY(item);
        // The output dock has to be visible and the line scrolled into view, as otherwise its
        // rectangle is empty and the click would miss.
        out->show();
        list->scrollToItem(item);
        TV_TRY_VERIFY(list->isVisible() && !list->visualItemRect(item).isEmpty());
        // The spy counts how often an error line was chosen. One signal is expected although the
        // first click also hits the line.
        QSignalSpy chosen(out, &OutputDock::convertErrorItemSelect);
        // A double click on the line: the press and release of the first click, then the
        // double-click event the second press gives.
        const QPoint onLine = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onLine);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onLine);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(2).toString(), QStringLiteral("000:Block"));
        // The signal carries the row as printed, counted from 1, and the block's tree name as
        // third argument. The chart turns row 6 into index 5.
        QCOMPARE(chosen.at(0).at(0).toInt(), 6);
        QCOMPARE(view->currentIndex(), view->model()->index(5, 0));
    }

    // The program's instruction list, rebuilt into blocks as after an upload, assembles
    // into the same list again: the RET that ends a run of charts is not carried into
    // the ladder-only block behind it.
    void instructionListRebuildsAsAssembled()
    {
        FileSpec loop;
        // A chart that ends in its own jump needs a RET before the ladder code of the next block
        // follows, which is the case this test is about.
        loop.cells = {{0, 0, 1, 0, false, QString(), {"LD\tM8000", "OUT\tY0"}},
                      {1, 0, 3, 0, false, {}, {"LD\tX0", "TRAN"}},
                      {2, 0, 16, -1},
                      {3, 0, 2, 0}};
        SFCWnd *sfc = openSfcProject("Upload.tvp", {{"000:Block", fileBytes(loop)},
                                                    {"001:Second", ladderOnlyBlock("Second", 1)}});
        QVERIFY(sfc);
        QVERIFY(sfc->checkProgram());
        const QStringList assembled = sfc->programStl();
        // More than four lines, a step at the start and one RET make sure that the list has both
        // parts before it is used as the reference.
        QVERIFY2(assembled.size() > 4 && assembled.first() == QLatin1String("STL S0") &&
                     assembled.filter(QStringLiteral("RET")).size() == 1,
                 qPrintable(assembled.join('|')));
        // The second round starts from blocks that were themselves rebuilt, so a change that
        // creeps in with each rebuild would show.
        for (int round = 0; round < 2; ++round) {
            sfc->removeAllButFirstBlock();
            // A copy is handed over because the function takes the list as a variable of the
            // caller, and the reference must stay whole for the comparison.
            QStringList lines = assembled, names;
            QVERIFY(sfc->loadFromInstructionList(lines, names));
            QCOMPARE(names.size(), 1);
            QVERIFY(sfc->checkProgram());
            QCOMPARE(sfc->programStl(), assembled);
        }
    }

    // A new chart is complete as made: it compiles at once into the loop of its initial
    // step, and a tool symbol refused at a cell says why.
    void newChartCompilesAsMade()
    {
        MainWindow &w = window();
        SFCWnd *sfc = newSfcChart(QStringLiteral("Fresh"));
        QVERIFY(sfc);
        OutputDock *out = w.outputDock();
        sfc->currentView()->setFocus();
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QVERIFY2(out->messages().contains(QStringLiteral("Compile succeed .")),
                 qPrintable(out->messages().join('\n')));
        // The shortest program a chart can give here: the step opens, its own contact is tested,
        // and the jump sets it again before the closing RET.
        QCOMPARE(sfc->programStl(), (QStringList{"STL S0", "LD S0", "OUT S0", "RET"}));
        QCOMPARE(sfc->numberTables()->jumpCount[0], 1);
    }

    // After a compile the status bar counts the steps the compile reported, as a ladder's
    // does, at every cell of the chart.
    void statusBarShowsTheCompiledSteps()
    {
        MainWindow &w = window();
        SFCWnd *sfc = newSfcChart(QStringLiteral("Counted"));
        QVERIFY(sfc);
        SFCLeftTableView *view = sfc->currentView();
        view->setFocus();
        clickCell(view, 0, 0);
        OutputDock *out = w.outputDock();
        TV_TRIGGER(w.actionPlc()->compileAction);
        QVERIFY2(out->messages().contains(QStringLiteral("Compile succeed .")),
                 qPrintable(out->messages().join('\n')));
        // The pattern takes the number from a line that ends in, for example, "(12 Step)". The
        // loop keeps the last match, so the newest report counts.
        const QRegularExpression reported(QStringLiteral("\\((\\d+) Step\\)$"));
        QString steps;
        for (const QString &line : out->messages())
            if (const QRegularExpressionMatch m = reported.match(line); m.hasMatch())
                steps = m.captured(1);
        QVERIFY2(steps.toInt() > 0, qPrintable(out->messages().join('\n')));

        // The label is found by its ending, as the status bar holds several labels. An empty
        // string means that there is none, and the comparison then shows this.
        const auto stepText = [&w] {
            for (QLabel *l : w.statusBar()->findChildren<QLabel *>())
                if (l->text().trimmed().endsWith(QLatin1String(" Step")))
                    return l->text().trimmed();
            return QString();
        };
        QCOMPARE(stepText(), QStringLiteral("0/%1 Step").arg(steps));
        // The second cell is a transition. The text must stay the same there, since a chart cell
        // has no step position within the compiled code.
        clickCell(view, 1, 0);
        QCOMPARE(stepText(), QStringLiteral("0/%1 Step").arg(steps));
    }

    void refusedToolPositionSaysWhy_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key"); // Ctrl + this digit
        QTest::addColumn<QString>("why");
        // The rows in the table count from 0 and the message from 1. Step rows are those whose
        // index divides by 3: 0, 3 and 6 are shown as rows 1, 4 and 7.
        const QString stepRows = "Steps and jumps go on the step rows: row 1, 4, 7 and every "
                                 "third row after them.";
        QTest::newRow("step on row 3") << 2 << 0 << int(Qt::Key_1) << stepRows;
        QTest::newRow("jump on row 2") << 1 << 1 << int(Qt::Key_3) << stepRows;
        QTest::newRow("transition on row 4")
            << 3 << 1 << int(Qt::Key_2)
            << "Transitions and branch lines go on the rows between two step rows, not on a "
               "step row (row 1, 4, 7, ...).";
        QTest::newRow("branch on row 7")
            << 6 << 2 << int(Qt::Key_5)
            << "Transitions and branch lines go on the rows between two step rows, not on a "
               "step row (row 1, 4, 7, ...).";
        // In a new chart transition 0 stands at row index 1, so index 2 is the row directly below
        // it. The row kind would be right, and the neighbour alone is the reason for the refusal.
        QTest::newRow("transition below a transition")
            << 2 << 0 << int(Qt::Key_2)
            << "A transition cannot stand directly below another transition.";
        QTest::newRow("second step on row 1")
            << 0 << 1 << int(Qt::Key_1)
            << "The first row holds only the initial step, in its first column.";
        QTest::newRow("line in the first cell")
            << 0 << 0 << int(Qt::Key_9)
            << "The first row holds only the initial step, in its first column.";
    }
    void refusedToolPositionSaysWhy()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(QString, why);
        SFCWnd *sfc = newSfcChart(QStringLiteral("Refused"));
        QVERIFY(sfc);
        SFCLeftTableView *view = sfc->currentView();
        const SfcChart &chart = view->chart();
        // The kind is noted before the key, because some of the chosen cells are occupied and a
        // refusal must leave that symbol standing.
        const int kind = chart.kindAt(row, column);
        view->setFocus();
        clickCell(view, row, column);
        QCOMPARE(view->currentIndex(), view->model()->index(row, column));
        // No answers are needed for the position messages; the interaction collects their texts,
        // and one message is expected per refused key.
        tvtest::ScriptedInteraction ui;
        QTest::keyClick(view, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(ui.messageTexts(), QStringList{why});
        QCOMPARE(chart.kindAt(row, column), kind);
    }

    // A ladder-only block's code is headed in the output by its own name in the tree,
    // not by the step shown before, and a double click on its error leads into its code.
    void ladderOnlyBlockMessagesNameTheirBlock()
    {
        MainWindow &w = window();
        SFCWnd *sfc = openSfcProject("Named.tvp", {{"000:Block", fileBytes(fullChart())},
                                                   {"001:Second", ladderOnlyBlock("Second", 1)}});
        QVERIFY(sfc);
        QVERIFY(openBlock(sfc, "000:Block", "Block"));
        sfc->currentView()->setFocus();
        clickCell(sfc->currentView(), 0, 0);
        // The step of the first block is shown first, so a heading taken from the cell shown
        // before would read "000:Block(Step: 0)" and be caught below.
        QCOMPARE(sfc->rightWidget()->shownKind(), int(Step));

        QVERIFY(openBlock(sfc, "001:Second", "Second"));
        SFCRightTableView *ladder = sfc->rightWidget()->ladder();
        QVERIFY(ladder && ladder->isVisible());
        ladder->setFocus();
        // A free row below the block's own rung, so the new contact starts a rung of its own.
        ladder->setCurrentCell(3, 1);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([](QDialog *d) {
                auto *dlg = qobject_cast<editInsDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->show();
                QWidget *field = dlg->focusWidget();
                if (!field)
                    return int(QDialog::Rejected);
                // The contact is left without an output, so the compile finds a faulty rung and
                // writes an error line under the block's heading.
                QTest::keyClicks(field, QStringLiteral("d X5"));
                const bool accepted = dlg->acceptLine();
                dlg->hide();
                return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            QTest::keyClick(ladder, Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QVERIFY(sfc->rightWidget()->isDirty());
        OutputDock *out = w.outputDock();
        TV_TRIGGER(w.actionPlc()->compileAction);
        const QStringList lines = out->messages();
        QVERIFY2(lines.contains(QStringLiteral("001:Second(LD).pgm")),
                 qPrintable(lines.join('\n')));
        QVERIFY(!lines.contains(QStringLiteral("000:Block(Step: 0).pgm")));
        // A heading made of the extension alone would mean that the name was empty.
        QVERIFY(!lines.contains(QStringLiteral(".pgm")));
        // The error below the heading leads into the block's code.
        QListWidget *list = out->listWidget();
        QListWidgetItem *item = nullptr;
        // The search begins behind the heading, so brackets in earlier lines are passed over.
        // Error lines are recognised by the bracket around their position.
        for (int i = lines.indexOf(QStringLiteral("001:Second(LD).pgm")) + 1; i < list->count();
             ++i)
            if (list->item(i)->text().contains(QLatin1Char('[')))
                item = list->item(i);
        QVERIFY2(item, qPrintable(lines.join('\n')));
        {
            tvtest::ScriptedInteraction ui;
            // The edit in the ladder is still unconverted after the failed compile, so leaving the
            // block asks first.
            ui.answerButton(QMessageBox::Yes); // the unconverted code is given up
            QVERIFY(clickTreeEntry("000:Block"));
        }
        TV_TRY_COMPARE(sfc->currentView()->title(), QStringLiteral("Block"));
        out->show();
        list->scrollToItem(item);
        TV_TRY_VERIFY(list->isVisible() && !list->visualItemRect(item).isEmpty());
        QSignalSpy chosen(out, &OutputDock::convertErrorItemSelect);
        const QPoint onLine = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onLine);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onLine);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(2).toString(), QStringLiteral("001:Second(LD)"));
        // The first block was shown when the line was double-clicked, so the window had to change
        // the block by itself.
        QCOMPARE(sfc->currentView()->title(), QStringLiteral("Second"));
    }

    // Outside the RZ50 series a step's code is the ladder editor: a typed instruction is
    // converted into the step's lines on compile, saved with the block and shown again.
    void stepLadderEditedConvertedAndSaved()
    {
        MainWindow &w = window();
        SFCWnd *sfc = newSfcChart(QStringLiteral("Steps"));
        QVERIFY(sfc);
        SFCRightWidget *right = sfc->rightWidget();
        // No text area exists for the code of this controller; the ladder is the one editor for
        // it.
        QVERIFY(!right->codeArea());
        SFCRightTableView *ladder = right->ladder();
        QVERIFY(ladder && ladder->isVisible());
        SFCLeftTableView *view = sfc->currentView();
        view->setFocus();
        clickCell(view, 0, 0);
        QCOMPARE(right->shownKind(), int(Step));
        // Showing a cell must not count as an edit, otherwise each click through the chart would
        // lead to a question.
        QVERIFY(!right->isDirty());

        ladder->setFocus();
        ladder->setCurrentCell(0, 1);
        auto typed = [](const QString &rest) {
            return [rest](QDialog *d) {
                auto *dlg = qobject_cast<editInsDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->show();
                QWidget *field = dlg->focusWidget();
                if (!field)
                    return int(QDialog::Rejected);
                QTest::keyClicks(field, rest);
                const bool accepted = dlg->acceptLine();
                dlg->hide();
                return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
            };
        };
        {
            tvtest::ScriptedInteraction ui;
            // Two keys make one rung: L opens the dialog for the contact and O for the output. The
            // first letter is in the field already and is therefore missing from the text.
            ui.answerDialog(typed("d X3"));
            QTest::keyClick(ladder, Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typed("ut Y1"));
            QTest::keyClick(ladder, Qt::Key_O);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QVERIFY(right->isDirty());
        // Leaving for the transition asks; No keeps the edit on show.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            // The click on the transition would replace the shown code. After No the step stays
            // shown with its edit, so neither the code nor the cell may have changed.
            clickCell(view, 1, 0);
            QCOMPARE(ui.messageTexts().size(), 1);
        }
        QCOMPARE(right->shownKind(), int(Step));
        QVERIFY(right->isDirty());

        // PLC > Compile converts the ladder into the step's lines.
        TV_TRIGGER(w.actionPlc()->compileAction);
        QVERIFY(!right->isDirty());
        // The converted lines are kept as the chart stores them and compared again after the
        // reopen, so that a change of blanks and tabs would be noticed as well.
        const QStringList stepLines = view->chart().cellAt(0, 0)->lines();
        QCOMPARE(stepLines.join('|').replace('\t', ' '), QStringLiteral("LD X3|OUT Y1"));
        // Saved with its block, shown again after reopening.
        const QString path = project::instance()->path();
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionFile()->saveAction());
        }
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_shell->openThroughFileMenu(path));
        sfc = sfcWindow();
        QVERIFY(sfc);
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        view = sfc->currentView();
        QCOMPARE(view->chart().cellAt(0, 0)->lines(), stepLines);
        view->setFocus();
        // The way over the transition makes the ladder load the step anew from its stored lines,
        // which is what the check on Y1 then tests.
        clickCell(view, 1, 0);
        clickCell(view, 0, 0);
        QStringList uses;
        sfc->rightWidget()->ladder()->collectInstructionUses(QStringLiteral("Y1"), uses);
        QCOMPARE(uses.size(), 1);
        // Building a ladder from stored lines must leave it unchanged in the eyes of the editor.
        QVERIFY(!sfc->rightWidget()->isDirty());
    }

    // Setting > Option: a new cell size and program fonts reach the step ladder of the
    // open SFC window; Cancel changes nothing.
    void optionSettingsReachTheStepLadder_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirm") << true;
        QTest::newRow("cancel") << false;
    }
    void optionSettingsReachTheStepLadder()
    {
        QFETCH(bool, confirm);
        SFCWnd *sfc = newSfcChart(QStringLiteral("Option"));
        QVERIFY(sfc);
        SFCRightTableView *ladder = sfc->rightWidget()->ladder();
        QVERIFY(ladder);
        const int width = ladder->columnWidth(1);
        const int height = ladder->verticalHeader()->defaultSectionSize();
        const int noteSize = ladder->gridDelegate()->noteFontSize();
        // The wanted width is chosen to differ from the present one; with equal values the test
        // could not tell a working confirm from one without effect.
        const int wanted = width == 150 ? 160 : 150;
        int chosen = 0;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<optionSetDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->cellWidthBox()->setValue(wanted);
            dlg->cellHeightBox()->setValue(height + 10);
            QComboBox *sizes = dlg->noteSizeBox();
            // Takes the first note size in the box that is a number and not the present size. The
            // variable stays 0 if there is none, which is checked afterwards.
            for (int i = 0; i < sizes->count() && !chosen; ++i)
                if (sizes->itemText(i).toInt() > 0 && sizes->itemText(i).toInt() != noteSize) {
                    sizes->setCurrentIndex(i);
                    chosen = sizes->itemText(i).toInt();
                }
            QTest::mouseClick(confirm ? dlg->confirm() : dlg->cancel(), Qt::LeftButton);
            return dlg->result();
        });
        TV_TRIGGER(window().actionSetting()->optionAction());
        QCOMPARE(ui.pendingAnswers(), 0);
        QVERIFY(chosen > 0);
        // Column 0 keeps its width of 50 in both cases; the setting is meant for the cells of the
        // rungs.
        QCOMPARE(ladder->columnWidth(0), 50);
        QCOMPARE(ladder->columnWidth(1), confirm ? wanted : width);
        QCOMPARE(ladder->columnWidth(31), confirm ? wanted : width);
        // After Cancel the old values are expected throughout, although the dialog's boxes were
        // changed before the button was clicked.
        QCOMPARE(ladder->verticalHeader()->defaultSectionSize(), confirm ? height + 10 : height);
        QCOMPARE(ladder->gridDelegate()->noteFontSize(), confirm ? chosen : noteSize);
    }

    // An instruction typed in capitals (Shift or Caps Lock) into the step ladder starts its
    // line as lower case does, on an empty cell and over an element, which the line then
    // replaces. With Ctrl a letter opens nothing.
    void stepLadderTypedCapitals_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<char>("letter");
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<bool>("opens");
        // Three ways to type the letter on an empty cell and over an element give six rows, and
        // the Ctrl row makes seven.
        for (bool occupied : {false, true}) {
            const QString at = occupied ? QStringLiteral(" over LD X3") : QString();
            QTest::newRow(qPrintable("Shift" + at))
                << int(Qt::ShiftModifier) << 'L' << occupied << true;
            QTest::newRow(qPrintable("Caps Lock" + at))
                << int(Qt::NoModifier) << 'L' << occupied << true;
            QTest::newRow(qPrintable("lower case" + at))
                << int(Qt::NoModifier) << 'l' << occupied << true;
        }
        QTest::newRow("Ctrl") << int(Qt::ControlModifier) << 'l' << false << false;
    }
    void stepLadderTypedCapitals()
    {
        QFETCH(int, modifiers);
        QFETCH(char, letter);
        QFETCH(bool, occupied);
        QFETCH(bool, opens);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        SFCWnd *sfc = newSfcChart(QStringLiteral("Capitals"));
        QVERIFY(sfc);
        SFCLeftTableView *view = sfc->currentView();
        view->setFocus();
        clickCell(view, 0, 0);
        SFCRightTableView *ladder = sfc->rightWidget()->ladder();
        QVERIFY(ladder && ladder->isVisible());
        // For the occupied rows the cell first gets "LD X3". The new line must then replace that
        // contact and leave X20 as its operand.
        if (occupied)
            QVERIFY(typeRung(ladder));
        ladder->setFocus();
        ladder->setCurrentCell(0, 1);
        // The rest of the line is typed in the same case as the first letter, as it would come
        // from a keyboard with Shift or Caps Lock held.
        const bool upper = mods.testFlag(Qt::ShiftModifier) || QChar(letter).isUpper();
        QString first;
        tvtest::ScriptedInteraction ui;
        const auto rest = typed(upper ? QStringLiteral("D X20") : QStringLiteral("d x20"));
        ui.answerDialog([&](QDialog *d) {
            // The text is read before the rest is typed. It must be the one letter that was
            // pressed, in its own case, so it is neither lost nor doubled.
            auto *dlg = qobject_cast<editInsDlg *>(d);
            first = dlg ? dlg->text() : QString();
            return rest(d);
        });
        QTest::keyClick(ladder, letter, mods);
        const SFCRightCell *cell = ladder->gridModel()->cellAt(0, 1);
        QVERIFY(cell);
        if (!opens) {
            // With Ctrl the answer stays unused, which proves that no dialog opened, and the cell
            // stays empty.
            QCOMPARE(ui.pendingAnswers(), 1);
            QVERIFY(!cell->hasElement());
            return;
        }
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(first, QString(QChar(letter)));
        QVERIFY(cell->hasElement());
        QCOMPARE(cell->typeCode(), 1);
        // Whatever the case of the typed text, the operand is stored in capitals.
        QCOMPARE(cell->element()->operands(), QStringList{"X20"});
    }

    // A rung on the step ladder's last row whose line leads down into no row is compiled
    // into the step's lines with the rung above, not dropped from them.
    void stepLadderLastRowLinkedDownIsCompiled()
    {
        MainWindow &w = window();
        SFCWnd *sfc = newSfcChart(QStringLiteral("LastRow"));
        QVERIFY(sfc);
        SFCLeftTableView *view = sfc->currentView();
        view->setFocus();
        clickCell(view, 0, 0);
        SFCRightWidget *right = sfc->rightWidget();
        QCOMPARE(right->shownKind(), int(Step));
        SFCRightTableView *ladder = right->ladder();
        QVERIFY(ladder && ladder->isVisible());
        QVERIFY(typeRung(ladder));
        // The index of the ladder's last row, below which a downward line finds no partner.
        const int last = ladder->rows().size() - 1;
        ladder->setCurrentCell(last, 1);
        // The typing continues at the row just set, so this calls typeKeys directly; typeLines
        // would go back to the first row.
        QVERIFY(typeKeys(ladder, {qMakePair(Qt::Key_L, QStringLiteral("d X1")),
                                  qMakePair(Qt::Key_O, QStringLiteral("ut Y2"))}));
        QVERIFY(ladder->gridModel()->cellAt(last, 1)->hasElement());
        // The link is set in the grid itself, since the point is a line that leads down from the
        // last row into nothing.
        ladder->gridModel()->cellAt(last, 1)->addLinks(SFCRightCell::LinkDown);
        QVERIFY(right->isDirty());

        TV_TRIGGER(w.actionPlc()->compileAction);
        QVERIFY(!right->isDirty());
        // Both rungs must be there in their order. The first rung alone would mean that the
        // compile gave up at the link without saying so.
        QCOMPARE(view->chart().cellAt(0, 0)->lines().join('|').replace('\t', ' ').simplified(),
                 QStringLiteral("LD X3|OUT Y1|LD X1|OUT Y2"));
    }

    // Step 0's lines do not lay out as a ladder; step 20's do.
    static QStringList oddStepLines() { return {"ANB", "OUT Y0"}; }
    static FileSpec oddStepChart()
    {
        FileSpec chart;
        chart.header = QStringLiteral("Block");
        chart.number = 0;
        // ANB joins two blocks of contacts, and none stands before it in this list, so no ladder
        // can be drawn from the step's lines.
        chart.cells = {{0, 0, 1, 0, false, QString(), oddStepLines()},
                       {1, 0, 3, 0, false, {}, {"LD X1", "TRAN"}},
                       {2, 0, 16, 1},
                       {3, 0, 1, 20, false, QString(), {"LD X2", "OUT Y1"}},
                       {4, 0, 3, 1, false, {}, {"LD X2", "TRAN"}},
                       {5, 0, 16, 1},
                       {6, 0, 2, 0}};
        return chart;
    }

    // A step whose lines do not lay out as a ladder shows an empty grid (not the previous
    // cell's ladder) and keeps its lines through Compile, Save and reopening.
    void stepLadderKeepsUnconvertibleLines()
    {
        MainWindow &w = window();
        const QStringList odd = oddStepLines();
        SFCWnd *sfc = openSfcProject("Odd.tvp", {{"000:Block", fileBytes(oddStepChart())}});
        QVERIFY(sfc);
        SFCLeftTableView *view = openBlock(sfc, "000:Block", "Block");
        QVERIFY(view);
        SFCRightTableView *ladder = sfc->rightWidget()->ladder();
        QVERIFY(ladder);
        view->setFocus();
        // Step 20 is shown first because its ladder draws well. If the grid were not cleared for
        // step 0, this ladder would still be there.
        clickCell(view, 3, 0);
        QCOMPARE(sfc->rightWidget()->shownNumber(), 20);
        QVERIFY(ladder->gridModel()->cellAt(0, 1)->element());
        clickCell(view, 0, 0);
        QCOMPARE(sfc->rightWidget()->shownKind(), int(Step));
        // The whole grid is searched, because a single remaining element would suggest code that
        // the step does not have.
        for (int r = 0; r < ladder->rows().size(); ++r)
            for (int c = 0; c < SFCRightRow::kColumns; ++c)
                QVERIFY(ladder->gridModel()->isCellEmpty(r, c));
        // The empty grid must not count as an edit, since a later save would then convert it and
        // overwrite the lines.
        QVERIFY(!sfc->rightWidget()->isDirty());
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionPlc()->compileAction);
            // Save of an unchanged project, asked directly: the lines survive any save.
            w.actionFile()->saveAction()->trigger();
        }
        QCOMPARE(view->chart().cellAt(0, 0)->lines(), odd);
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(openBlock(sfc, "000:Block", "Block"));
        // The lines are compared once more from the file, after the way through compile, save and
        // close.
        QCOMPARE(sfc->currentView()->chart().cellAt(0, 0)->lines(), odd);
    }

    // A rung typed into the empty grid of such a step replaces its lines on Compile only
    // when the user agrees; No keeps them, and the typed rung, unconverted.
    void stepLadderEditOverUnconvertibleLinesAsks_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("No keeps the lines") << false;
        QTest::newRow("Yes replaces them") << true;
    }
    void stepLadderEditOverUnconvertibleLinesAsks()
    {
        QFETCH(bool, replace);
        MainWindow &w = window();
        SFCWnd *sfc = openSfcProject("OddEdit.tvp", {{"000:Block", fileBytes(oddStepChart())}});
        QVERIFY(sfc);
        SFCLeftTableView *view = openBlock(sfc, "000:Block", "Block");
        QVERIFY(view);
        SFCRightTableView *ladder = sfc->rightWidget()->ladder();
        QVERIFY(ladder);
        view->setFocus();
        clickCell(view, 0, 0);
        QCOMPARE(sfc->rightWidget()->shownKind(), int(Step));
        // The rung goes into the empty grid that stands for the two odd lines, so a conversion
        // would replace code the user has not seen.
        QVERIFY(typeRung(ladder));
        QVERIFY(sfc->rightWidget()->isDirty());
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(replace ? QMessageBox::Yes : QMessageBox::No);
            TV_TRIGGER(w.actionPlc()->compileAction);
            // One question is expected. The search uses a part of its text, so further messages of
            // the compile do not disturb the count.
            QCOMPARE(ui.messageTexts().filter("could not be laid out").size(), 1);
        }
        const QString lines = view->chart().cellAt(0, 0)->lines().join('|').replace('\t', ' ');
        QCOMPARE(lines, replace ? QStringLiteral("LD X3|OUT Y1") : oddStepLines().join('|'));
        // After No the typed rung remains unconverted in the ladder and can still be used; after
        // Yes it has become the step's code.
        QCOMPARE(sfc->rightWidget()->isDirty(), !replace);
        if (!replace) {
            // The kept edit makes the close ask too. Answering it here leaves no dialog open when
            // the shell is destroyed.
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::Yes); // the unconverted code is given up
            TV_TRIGGER(w.actionFile()->closeAction());
        }
    }

    // An operand that is neither a device nor a symbol fails Compile All wherever the
    // chart holds it (step code, transition code, a ladder-only block), naming it; a
    // symbol of the project's table compiles.
    void unknownOperandFailsCompileAll_data()
    {
        QTest::addColumn<QStringList>("stepCode");
        QTest::addColumn<QStringList>("transitionCode");
        QTest::addColumn<QStringList>("ladderOnly");
        QTest::addColumn<QString>("error"); // empty: compiles
        // Correct lines for the parts a row does not test, so each faulty row has one unknown
        // operand in one place.
        const QStringList step{"LD X2", "OUT Y1"};
        const QStringList tran{"LD X1", "TRAN"};
        QTest::newRow("step") << QStringList{"LD X2", "OUT nosuch"} << tran << QStringList()
                              << "001:Block: the operand nosuch of \"OUT nosuch\" is neither "
                                 "a device nor a symbol .";
        QTest::newRow("transition")
            << step << QStringList{"LD nosuch", "TRAN"} << QStringList()
            << "001:Block: the operand nosuch of \"LD nosuch\" is neither a device nor a "
               "symbol .";
        // The line is stored with a tab and reported with a blank, so the expected text differs
        // from the code in the row.
        QTest::newRow("ladder-only block")
            << step << tran << QStringList{"LD\tX0", "OUT\tnosuch"}
            << "000:Start: the operand nosuch of \"OUT nosuch\" is neither a device nor a "
               "symbol .";
        QTest::newRow("symbol") << QStringList{"LD X2", "OUT lamp"} << tran << QStringList()
                                << QString();
    }
    void unknownOperandFailsCompileAll()
    {
        QFETCH(QStringList, stepCode);
        QFETCH(QStringList, transitionCode);
        QFETCH(QStringList, ladderOnly);
        QFETCH(QString, error);
        MainWindow &w = window();
        // The project's symbol tables as windows, for this case alone.
        registerSymbolWindow();
        // The guard empties the factory whichever way the function is left, also when a check
        // fails and returns early.
        const auto unregister = qScopeGuard([] { MiddleWin::setWndFactory(WND_SYMBOL, {}); });
        FileSpec chart;
        chart.header = QStringLiteral("Block");
        chart.number = 1;
        // A complete chart with two steps and a jump back, so that the check of the chart's form
        // passes and the operand alone decides the result.
        chart.cells = {{0, 0, 1, 0, false, QString(), stepCode},
                       {1, 0, 3, 0, false, {}, transitionCode},
                       {2, 0, 16, 1},
                       {3, 0, 1, 20, false, QString(), {"LD X2", "OUT Y2"}},
                       {4, 0, 3, 1, false, {}, {"LD X3", "TRAN"}},
                       {5, 0, 16, 1},
                       {6, 0, 2, 0}};
        FileSpec start;
        start.header = QStringLiteral("Start");
        start.number = 0;
        start.mode = 2;
        // An empty row entry stands for a correct rung. The ladder-only block exists in each case,
        // so the programs differ in the tested code and not in their form.
        start.lines = ladderOnly.isEmpty() ? QStringList{"LD\tX0", "OUT\tY0"} : ladderOnly;
        SFCWnd *sfc = openSfcProject(
            "Unknown.tvp", {{"000:Start", fileBytes(start)}, {"001:Block", fileBytes(chart)}});
        QVERIFY(sfc);
        QCOMPARE(sfc->blockViews().size(), 2);
        auto *symbols = dynamic_cast<SymbolWndOps *>(w.middleWin()->getFirstSymbolWnd());
        QVERIFY(symbols);
        // The name is given to Y5 through the symbol window, as an entry in the project's table.
        // The next line makes sure that the main window resolves it before the compile.
        symbols->writeSymbol(QStringLiteral("Y5"), QStringLiteral("lamp"));
        QCOMPARE(w.symbolToAddress(QStringLiteral("lamp")), QStringLiteral("Y5"));
        QVERIFY(w.actionPlc()->compileAllAction->isEnabled());
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionPlc()->compileAllAction);
        }
        const QStringList lines = w.outputDock()->messages();
        if (error.isEmpty()) {
            QVERIFY2(lines.last() == QStringLiteral("Compile succeed ."),
                     qPrintable(lines.join('\n')));
            // The list may hold the symbol or its address; either shows that the output was taken
            // over.
            QVERIFY(sfc->programStl().contains(QStringLiteral("OUT lamp")) ||
                    sfc->programStl().contains(QStringLiteral("OUT Y5")));
            return;
        }
        QCOMPARE(lines.last(), QStringLiteral("Compile failed ."));
        QVERIFY2(lines.contains(error), qPrintable(lines.join('\n')));
    }

    // File > Project Type Modify turns a ladder project holding a step-ladder list into an
    // SFC project with the same list and back; a project whose check fails stays as it was.
    void projectTypeModifyBothWays()
    {
        MainWindow &w = window();
        m_path = m_shell->home().path("projects/Typed.tvp");
        QVERIFY(shelltest::makeProject(m_path));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        // The first two lines stand before the first STL, so they have to become a block of their
        // own. The step lines that follow make the chart with steps 0 and 20.
        const QStringList list{"LD X0",   "SET S0", "STL S0", "OUT Y0", "LD X1", "SET S20",
                               "STL S20", "OUT Y1", "LD X2",  "OUT S0", "RET"};
        auto *main =
            qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
        QVERIFY(main);
        main->importProgram(1, QString(), list);
        QAction *modify = w.actionFile()->projectTypeModifyAction();
        QVERIFY(modify->isEnabled());
        // The function notes which direction the dialog offers and presses Modify. It gives true
        // when the action could be triggered and the dialog really came up.
        const auto runModify = [modify](bool *toSfc) {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([toSfc](QDialog *d) {
                auto *dlg = qobject_cast<projectTypeModifyDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                *toSfc = dlg->toSfcChoice()->isChecked() && dlg->toSfcChoice()->isEnabled();
                QTest::mouseClick(dlg->modifyButton(), Qt::LeftButton);
                return dlg->result();
            });
            return tvtest::triggerAsUserOrWarn(modify) && ui.pendingAnswers() == 0;
        };
        bool toSfc = false;
        QVERIFY(runModify(&toSfc));
        QVERIFY(toSfc);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Convert succeed .")),
                 qPrintable(w.outputDock()->messages().join('\n')));
        QCOMPARE(project::instance()->codeMode(), 2);
        // The ladder window must be gone, since both windows would otherwise claim the name MAIN.
        QVERIFY(!w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        // The ladder before the first step is a ladder-only block, the chart a block.
        QCOMPARE(titles(sfc), (QStringList{"Block", "Block1"}));
        QCOMPARE(sfc->blockViews().at(0)->blockMode(), 2);
        QCOMPARE(sfc->blockViews().at(1)->blockMode(), 1);
        const SfcChart &chart = sfc->blockViews().at(1)->chart();
        QCOMPARE(chart.kindAt(0, 0), int(Step));
        // The condition and the SET of the next step belong to the transition, so just the output
        // is left in the step's own lines.
        QCOMPARE(chart.cellAt(0, 0)->lines(), QStringList{"OUT Y0"});
        QCOMPARE(chart.kindAt(3, 0), int(Step));
        QCOMPARE(chart.cellAt(3, 0)->number(), 20);
        QCOMPARE(chart.kindAt(6, 0), int(Jump));
        QVERIFY(findTreeItem(tree().model(), "001:Block1").isValid());
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        // The same list compiles from the SFC project.
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QCOMPARE(w.outputDock()->messages().last(), QStringLiteral("Compile succeed ."));
        // The comparison with the starting list shows that the split into two blocks lost no line
        // and changed no order.
        QCOMPARE(sfc->programStl(), list);

        // A chart that fails its check: the change back is refused, nothing changes.
        SFCLeftTableView *view = sfc->blockViews().at(1);
        // The jump is cleared directly in the chart. The column is then open at its end, and the
        // check before the change back must fail.
        view->chart().clearCell(6, 0);
        QVERIFY(runModify(&toSfc));
        QVERIFY(!toSfc);
        QCOMPARE(w.outputDock()->messages().last(), QStringLiteral("Convert failed ."));
        QCOMPARE(project::instance()->codeMode(), 2);
        // The same pointer shows that the window was kept, not closed and built again with the old
        // contents.
        QCOMPARE(sfcWindow(), sfc);
        // The jump back to step 0 is restored, so the second attempt starts from a valid chart.
        view->chart().placeCell(6, 0, Jump, 0);

        QVERIFY(runModify(&toSfc));
        QVERIFY(!toSfc);
        QCOMPARE(w.outputDock()->messages().last(), QStringLiteral("Convert succeed ."));
        QCOMPARE(project::instance()->codeMode(), 0);
        QVERIFY(!sfcWindow());
        // The earlier program window was closed by the first change, so the pointer has to be
        // looked up again.
        main =
            qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
        QVERIFY(main);
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QCOMPARE(w.outputDock()->messages().last(), QStringLiteral("Compile succeed ."));
        QStringList back;
        int count = 0;
        w.middleWin()->getAllProgramStl(back, count);
        QStringList simple;
        // Blank lines and extra blanks are not part of the program, so they are dropped before the
        // comparison.
        for (const QString &line : qAsConst(back))
            if (!line.simplified().isEmpty())
                simple << line.simplified();
        // The ladder main program ends with its FEND.
        QVERIFY2(simple == (QStringList(list) << "FEND"
                                              << "END"),
                 qPrintable(simple.join('|')));
    }

    // A change of project type never changes what the program does: the user is asked
    // first, with the programs the SFC program takes in named, and may decline; there and
    // back, the subroutine is a program of its own again, behind MAIN's FEND, and the
    // download is the one before, with either call.
    void projectTypeModifyKeepsThePrograms_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("CALL") << "CALL";
        QTest::newRow("CALLP") << "CALLP";
    }
    void projectTypeModifyKeepsThePrograms()
    {
        QFETCH(QString, call);
        MainWindow &w = window();
        m_path = m_shell->home().path("projects/Subs.tvp");
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", {"MAIN", "SBR_1"}));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        // The windows are looked up by name on each call because every successful change of type
        // closes the old ones and creates others.
        const auto program = [&w](const QString &name) {
            return qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, name));
        };
        QVERIFY(program("MAIN") && program("SBR_1"));
        // The two programs are small but linked: MAIN calls the subroutine by its name, and that
        // name has to survive both changes.
        QCOMPARE(program("MAIN")->importProgram(0, QString(), {"LD X0", call + " SBR_1"}),
                 QString());
        QCOMPARE(program("SBR_1")->importProgram(0, QString(), {"LD X1", "OUT Y1"}), QString());
        // Collects the instructions of the whole project. The list before the changes is the
        // reference for the end of the test.
        const auto download = [&w] {
            QStringList lines;
            int count = 0;
            w.middleWin()->getAllProgramStl(lines, count);
            return lines;
        };
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QCOMPARE(w.outputDock()->messages().last(), QStringLiteral("Compile succeed ."));
        const QStringList before = download();
        // In the download the subroutine has to follow the FEND of MAIN, otherwise the reference
        // itself would already be wrong.
        QVERIFY2(before.indexOf("FEND") > 0 && before.indexOf("FEND") < before.indexOf("SBR_1"),
                 qPrintable(before.join('|')));
        QAction *modify = w.actionFile()->projectTypeModifyAction();
        const auto runModify = [modify](QMessageBox::StandardButton answer, QStringList *asked) {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([](QDialog *d) {
                auto *dlg = qobject_cast<projectTypeModifyDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                QTest::mouseClick(dlg->modifyButton(), Qt::LeftButton);
                return dlg->result();
            });
            // The button is queued in each run, but on the way back no question is expected. The
            // texts are handed out so that the caller can tell the difference.
            ui.answerButton(answer);
            const bool ran = tvtest::triggerAsUserOrWarn(modify);
            *asked = ui.messageTexts();
            return ran;
        };
        QStringList asked;
        QVERIFY(runModify(QMessageBox::No, &asked));
        // The question names both programs, because as an SFC project they become one. After No
        // the mode, the windows and the tree entry must be untouched.
        QCOMPARE(asked, QStringList{"The programs MAIN, SBR_1 become one SFC program MAIN. "
                                    "Change the project type?"});
        QCOMPARE(project::instance()->codeMode(), 0);
        QVERIFY(program("MAIN") && program("SBR_1"));
        QVERIFY(findTreeItem(tree().model(), "SBR_1").isValid());

        QVERIFY(runModify(QMessageBox::Yes, &asked));
        QCOMPARE(project::instance()->codeMode(), 2);
        QVERIFY(sfcWindow());
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QCOMPARE(w.outputDock()->messages().last(), QStringLiteral("Compile succeed ."));
        // One program whose subroutine stays behind the FEND, under its own label.
        QCOMPARE(download(), QStringList({"LD X0", call + " P1", "FEND", "LBL P1", "LD X1",
                                          "OUT Y1", "SRET", "END"}));

        QVERIFY(runModify(QMessageBox::Yes, &asked));
        // No question on the way back, as nothing is merged then.
        QCOMPARE(asked, QStringList());
        QCOMPARE(w.outputDock()->messages().last(), QStringLiteral("Convert succeed ."));
        QCOMPARE(project::instance()->codeMode(), 0);
        QVERIFY(program("MAIN") && program("SBR_1"));
        QVERIFY(findTreeItem(tree().model(), "SBR_1").isValid());
        // MAIN holds the lines it held, not the FEND the compile closes it with.
        QVERIFY(program("MAIN")->getTextEdit());
        // The text of MAIN is read from its editor without blank lines. It has to show the call by
        // name again, not by the label used in between.
        QStringList listed;
        for (const QString &line : program("MAIN")->getTextEdit()->toPlainText().split('\n'))
            if (!line.simplified().isEmpty())
                listed << line.simplified();
        QCOMPARE(listed, QStringList({"LD X0", call + " SBR_1"}));
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QCOMPARE(w.outputDock()->messages().last(), QStringLiteral("Compile succeed ."));
        // The final proof is the same download as before the first change, line by line.
        QCOMPARE(download(), before);
        // Saved by the compile and opened again, the project holds both programs.
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        tvtest::ScriptedInteraction ui;
        // An answer is kept ready in case the close asks something; the test does not require a
        // question here.
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QVERIFY(program("MAIN") && program("SBR_1"));
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QCOMPARE(download(), before);
    }

    // Debug > Simulating runs the assembled program: the shown chart marks the steps in
    // turn as the simulator's inputs move the sequence on.
    void simulatingMarksStepsInTurn()
    {
        MainWindow &w = window();
        FileSpec start;
        start.header = QStringLiteral("Start");
        start.number = 0;
        start.mode = 2;
        // The start block sets step 0 when X0 comes on, so the sequence does not run until the
        // test wants it to.
        start.lines = QStringList{"LD X0", "SET S0"};
        FileSpec chart;
        chart.header = QStringLiteral("Block");
        chart.number = 1;
        // Step 0 passes to step 20 on X1, and step 20 back to step 0 on X2, so each input moves
        // the sequence by one step.
        chart.cells = {{0, 0, 1, 0, false, QString(), {"OUT Y0"}},
                       {1, 0, 3, 0, false, {}, {"LD X1", "TRAN"}},
                       {2, 0, 16, 1},
                       {3, 0, 1, 20, false, QString(), {"OUT Y1"}},
                       {4, 0, 3, 1, false, {}, {"LD X2", "TRAN"}},
                       {5, 0, 16, 1},
                       {6, 0, 2, 0}};
        SFCWnd *sfc = openSfcProject(
            "Run.tvp", {{"000:Start", fileBytes(start)}, {"001:Block", fileBytes(chart)}});
        QVERIFY(sfc);
        QVERIFY(openBlock(sfc, "001:Block", "Block"));
        const SfcChart &cells = sfc->currentView()->chart();

        ActionDebug *debug = w.actionDebug();
        debug->simulatingAction->setChecked(true);
        // Starting the simulation compiles the program. If that failed the action would not stay
        // checked, and the output messages then give the reason.
        QVERIFY2(debug->simulatingAction->isChecked(),
                 qPrintable(w.outputDock()->messages().join('\n')));
        QCOMPARE(sfc->programStl(),
                 (QStringList{"LD X0", "SET S0", "STL S0", "OUT Y0", "LD X1", "SET S20", "STL S20",
                              "OUT Y1", "LD X2", "OUT S0", "RET"}));
        simulaterThread *sim = simulaterThread::instance();
        QVERIFY(sim);
        const qint32 on = 1, off = 0;
        // A few scans must have passed, otherwise an inactive step 0 could simply mean that the
        // program had not yet run.
        TV_TRY_VERIFY(sim->scanCount() > 2);
        TV_TRY_COMPARE(cells.cellAt(0, 0)->monitorState(), 0);
        sim->writeDevice(QStringLiteral("X"), 0, 1, &on); // the start block sets S0
        TV_TRY_COMPARE(cells.cellAt(0, 0)->monitorState(), 1);
        QCOMPARE(cells.cellAt(3, 0)->monitorState(), 0);
        // X0 goes off before X1 comes on; left on, the start block would set step 0 again in each
        // scan and the mark would not clear.
        sim->writeDevice(QStringLiteral("X"), 0, 1, &off);
        sim->writeDevice(QStringLiteral("X"), 1, 1, &on);
        // The mark at step 20 and the cleared one at step 0 are awaited separately, as the chart
        // learns of them by polling.
        TV_TRY_COMPARE(cells.cellAt(3, 0)->monitorState(), 1);
        TV_TRY_COMPARE(cells.cellAt(0, 0)->monitorState(), 0);
        sim->writeDevice(QStringLiteral("X"), 1, 1, &off);
        sim->writeDevice(QStringLiteral("X"), 2, 1, &on);
        TV_TRY_COMPARE(cells.cellAt(0, 0)->monitorState(), 1);
        TV_TRY_COMPARE(cells.cellAt(3, 0)->monitorState(), 0);
        sim->writeDevice(QStringLiteral("X"), 2, 1, &off);

        // Online a double click on a step opens the register-write dialog on its S
        // device, and a press on another step refills the open dialog.
        SFCLeftTableView *view = sfc->currentView();
        writeRegDlg *reg = ladderEditorHost::current().writeRegisterDialog();
        QVERIFY(reg);
        // The dialog belongs to the editor host and exists hidden beforehand, so the test can see
        // that the double click is what shows it.
        QVERIFY(!reg->isVisible());
        const auto cellCentre = [view](int row, int column) {
            return view->visualRect(view->model()->index(row, column)).center();
        };
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(3, 0));
        QVERIFY(reg->isVisible());
        QCOMPARE(reg->registers().value(0), QStringLiteral("S20"));
        // In normal editing a double click would open the symbol dialog. Here the chart must stay
        // as it is while the register is offered.
        QCOMPARE(cells.kindAt(3, 0), int(Step));
        // Press and release are sent one by one, because the open dialog is meant to follow the
        // press.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
        QCOMPARE(reg->registers().value(0), QStringLiteral("S0"));
        // A transition leaves the dialog as it is.
        const QStringList shown = reg->registers();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
        QCOMPARE(reg->registers(), shown);
        reg->hide();

        // Ending the simulation must also stop the chart's own monitoring.
        debug->simulatingAction->setChecked(false);
        QVERIFY(!sfc->currentView()->monitorRunning());
    }

    // While simulating, the chart's insertion commands stay closed however the chart is
    // reached: a block opened from the tree, a click into the chart. Leaving the
    // simulation opens them again.
    void chartToolsClosedWhileSimulating()
    {
        MainWindow &w = window();
        FileSpec start;
        start.header = QStringLiteral("Start");
        start.number = 0;
        start.mode = 2;
        start.lines = QStringList{"LD X0", "SET S0"};
        FileSpec chart;
        chart.header = QStringLiteral("Block");
        chart.number = 1;
        chart.cells = {{0, 0, 1, 0, false, QString(), {"OUT Y0"}},
                       {1, 0, 3, 0, false, {}, {"LD X1", "TRAN"}},
                       {2, 0, 16, 1},
                       {3, 0, 1, 20, false, QString(), {"OUT Y1"}},
                       {4, 0, 3, 1, false, {}, {"LD X2", "TRAN"}},
                       {5, 0, 16, 1},
                       {6, 0, 2, 0}};
        SFCWnd *sfc = openSfcProject(
            "Closed.tvp", {{"000:Start", fileBytes(start)}, {"001:Block", fileBytes(chart)}});
        QVERIFY(sfc);
        SFCLeftTableView *view = openBlock(sfc, "001:Block", "Block");
        QVERIFY(view);
        QAction *step = w.actionSfc()->action(actionSFCTool::Step);
        // The tool is checked as available before the simulation starts, so a closed tool later
        // has the simulation as its cause.
        clickCell(view, 6, 0);
        QVERIFY(step->isEnabled());

        ActionDebug *debug = w.actionDebug();
        TV_TRIGGER(debug->simulatingAction);
        QVERIFY2(debug->simulatingAction->isChecked(),
                 qPrintable(w.outputDock()->messages().join('\n')));
        // Records the kinds of the first four columns over the full height, so a symbol placed
        // anywhere near the click would change the list.
        const auto kinds = [view] {
            QList<int> out;
            for (int r = 0; r < view->chart().rowCount(); ++r)
                for (int c = 0; c < 4; ++c)
                    out << view->chart().kindAt(r, c);
            return out;
        };
        const QList<int> before = kinds();
        QVERIFY(!step->isEnabled());
        QVERIFY(clickTreeEntry("001:Block"));
        // Opening a block may update the tools in later events, so those are handled before the
        // state is read.
        QCoreApplication::processEvents();
        QVERIFY(!step->isEnabled());
        QVERIFY(!w.actionSfc()->action(actionSFCTool::Delete)->isEnabled());
        clickCell(view, 6, 0);
        QVERIFY(!step->isEnabled());
        // The shortcut is tried as well as the action's state, because a key could reach the chart
        // by another way than the menu.
        QTest::keyClick(view, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(kinds(), before);

        TV_TRIGGER(debug->simulatingAction);
        // The tool is read after a new click in the chart, which is when the menus are brought up
        // to date.
        QVERIFY(!isSimulating());
        clickCell(view, 6, 0);
        QVERIFY(step->isEnabled());
    }

    // An operand renamed across the programs (as a symbol renamed in the table does)
    // reaches the steps of every block, shown or not, and the step ladder shown follows;
    // the uses asked for are those of every block.
    void renameReachesEveryBlock()
    {
        SFCWnd *sfc = openSfcProject("Rename.tvp", {{"000:Block", fileBytes(fullChart())},
                                                    {"001:Other", fileBytes(otherBlock())}});
        QVERIFY(sfc);
        SFCLeftTableView *view = openBlock(sfc, "000:Block", "Block");
        QVERIFY(view);
        view->setFocus();
        // The cell (3, 2) holds a step whose single line is an output on Y1, and it is the cell
        // whose ladder is on screen during the rename.
        clickCell(view, 3, 2);
        QCOMPARE(*sfc->rightWidget()->shownLines(), QStringList{"OUT\tY1"});
        window().middleWin()->replaceOperandInAllPrograms(QStringLiteral("Y1"),
                                                          QStringLiteral("Y5"));
        QCOMPARE(view->chart().cellAt(3, 2)->lines(), QStringList{"OUT\tY5"});
        QStringList otherLines;
        // The other block is not shown, so its lines are read from its chart. It proves that the
        // rename did not stop at the visible block.
        for (SFCLeftTableView *v : sfc->blockViews())
            if (v->title() == QLatin1String("Other"))
                otherLines = v->chart().cellAt(0, 0)->lines();
        QCOMPARE(otherLines, (QStringList{"LD\tX0", "OUT\tY5"}));
        // The shown ladder was brought up to date and not edited, so it must not ask to be
        // converted.
        QVERIFY(!sfc->rightWidget()->isDirty());
        QStringList shown;
        sfc->rightWidget()->ladder()->collectInstructionUses(QStringLiteral("Y5"), shown);
        QCOMPARE(shown, QStringList{"OUT Y5"});
        QStringList uses;
        // The search text is in lower case on purpose: the operand is found without regard to
        // case. One use in each block gives two entries.
        sfc->collectInstructionUses(QStringLiteral("y5"), uses);
        QCOMPARE(uses, (QStringList{"OUT Y5", "OUT Y5"}));
    }

    // Edit > Replace All of a component over all programs reaches the steps of every
    // block, not only the code shown; with nothing left the failure is told.
    void replaceAllReachesEveryBlock()
    {
        SFCWnd *sfc = openSfcProject("ReplaceAll.tvp", {{"000:Block", fileBytes(fullChart())},
                                                        {"001:Other", fileBytes(otherBlock())}});
        QVERIFY(sfc);
        SFCLeftTableView *view = openBlock(sfc, "000:Block", "Block");
        QVERIFY(view);
        view->setFocus();
        clickCell(view, 3, 2);
        QCOMPARE(*sfc->rightWidget()->shownLines(), QStringList{"OUT\tY1"});
        TV_TRIGGER(window().actionEdit()->replaceAction);
        auto *find = qobject_cast<findInsDlg *>(window().middleWin()->findDialog());
        QVERIFY(find && find->isVisible());
        // The type button and the place chosen here make the search one for a component over all
        // programs, as the dialog offers it to the user.
        QTest::mouseClick(find->typeButton(1), Qt::LeftButton);
        find->placeBox()->setCurrentIndex(1);
        find->findField()->clear();
        QTest::keyClicks(find->findField(), QStringLiteral("Y1"));
        // The fields may hold text from an earlier search, so they are cleared before the typing.
        find->replaceField()->clear();
        QTest::keyClicks(find->replaceField(), QStringLiteral("Y5"));
        tvtest::ScriptedInteraction ui;
        QTest::mouseClick(find->replaceAllButton(), Qt::LeftButton);
        // Success gives no message. The same interaction is used for the second press, so the list
        // below holds the failure text alone.
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(view->chart().cellAt(3, 2)->lines(), QStringList{"OUT\tY5"});
        QStringList otherLines;
        for (SFCLeftTableView *v : sfc->blockViews())
            if (v->title() == QLatin1String("Other"))
                otherLines = v->chart().cellAt(0, 0)->lines();
        QCOMPARE(otherLines, (QStringList{"LD\tX0", "OUT\tY5"}));
        QStringList shown;
        // The visible ladder has to follow the replaced line, not just the chart behind it.
        sfc->rightWidget()->ladder()->collectInstructionUses(QStringLiteral("Y5"), shown);
        QCOMPARE(shown, QStringList{"OUT Y5"});
        QTest::mouseClick(find->replaceAllButton(), Qt::LeftButton);
        QCOMPARE(ui.messageTexts(), QStringList{"Replace Failed !"});
        find->hide();
    }

    // Edit > Copy in one block and Paste in another: the step lands three rows lower with
    // a fresh number and its lines and note; a row offset that changes row kinds pastes
    // nothing; Undo takes the paste back and frees the number; copying an empty cell is
    // refused.
    void clipboardBetweenBlocks()
    {
        MainWindow &w = window();
        FileSpec other;
        other.header = QStringLiteral("Other");
        other.number = 1;
        // The target block has its initial step 1 and nothing else, so the places for the paste
        // are free.
        other.cells = {{0, 0, 1, 1}};
        SFCWnd *sfc = openSfcProject(
            "Clip.tvp", {{"000:Block", fileBytes(fullChart())}, {"001:Other", fileBytes(other)}});
        QVERIFY(sfc);
        SFCLeftTableView *view = openBlock(sfc, "000:Block", "Block");
        QVERIFY(view);
        view->setFocus();
        clickCell(view, 3, 2);
        TV_TRIGGER(w.actionEdit()->copyAction);
        QCOMPARE(view->clipboard().size(), 1);

        QVERIFY(openBlock(sfc, "001:Other", "Other"));
        SFCLeftTableView *target = sfc->currentView();
        const SfcChart &chart = target->chart();
        target->setFocus();
        // The step was copied from row 3. Row 4 is one row off, so a step would land on a
        // transition row, and the paste must do nothing.
        clickCell(target, 4, 1);
        TV_TRIGGER(w.actionEdit()->pasteAction);
        QCOMPARE(chart.kindAt(4, 1), int(Empty));
        // Row 6 lies three rows below row 3, which keeps the kind of the row, so the same
        // clipboard is accepted here.
        clickCell(target, 6, 1);
        TV_TRIGGER(w.actionEdit()->pasteAction);
        QCOMPARE(chart.kindAt(6, 1), int(Step));
        // The copy gets 10 as the lowest free step number, since the copied step's own 21 is still
        // in use in the first block.
        QCOMPARE(chart.cellAt(6, 1)->number(), 10);
        QCOMPARE(chart.cellAt(6, 1)->lines(), QStringList{"OUT\tY1"});
        QCOMPARE(chart.cellAt(6, 1)->note(), QStringLiteral("right"));
        QVERIFY(sfc->numberTables()->stepUsed[10] && sfc->numberTables()->stepUsed[21]);
        TV_TRIGGER(w.actionEdit()->undoAction);
        // The cell and the number table are both checked: a number left marked as used would be
        // lost for later steps.
        QCOMPARE(chart.kindAt(6, 1), int(Empty));
        QVERIFY(!sfc->numberTables()->stepUsed[10]);

        tvtest::ScriptedInteraction ui;
        // A cell far outside the drawn charts, which is certainly empty. Copying it gives the
        // message and no clipboard change is wanted.
        clickCell(target, 20, 10);
        TV_TRIGGER(w.actionEdit()->copyAction);
        QCOMPARE(ui.messageTexts(), QStringList{"No instructions checked!"});
    }

    // The symbol dialog's answers from the chart: 0 accepted, 1 the number is used, 2 the
    // position is not correct, 3 asked before overwriting (Yes accepts, No stays).
    void symbolDialogAnswers_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("answer"); // QMessageBox button for a question, else 0
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::newRow("fits") << 3 << 0 << "STEP"
                              << "10" << 0 << true << QString();
        QTest::newRow("step used") << 3 << 0 << "STEP"
                                   << "0" << 0 << false << "The specified number is used";
        // Numbers below 10 belong to initial steps, so 5 is refused at row 3, and in the next row
        // of the table 12 is refused at row 0.
        QTest::newRow("initial step away from row 0")
            << 3 << 0 << "STEP"
            << "5" << 0 << false << "The position of execution is not correct";
        QTest::newRow("step 12 at row 0")
            << 0 << 0 << "STEP"
            << "12" << 0 << false << "The position of execution is not correct";
        QTest::newRow("transition used") << 4 << 0 << "TR"
                                         << "0" << 0 << false << "The specified number is used";
        // The transition keeps its own number 0. It is in use by this very cell, so it must not
        // count as taken.
        QTest::newRow("its own transition") << 1 << 0 << "TR"
                                            << "0" << 0 << true << QString();
        // Column 15 is the last one, and a parallel line needs a further column to its right.
        QTest::newRow("parallel line at the edge")
            << 4 << 15 << "== D"
            << "0" << 0 << false << "The position of execution is not correct";
        // Replacing the initial step would lose its code, so the dialog asks first; the next row
        // of the table gives the other answer.
        QTest::newRow("line over a step, yes")
            << 0 << 0 << "|"
            << "1" << int(QMessageBox::Yes) << true
            << "The run output or transfer condition data will be rewritten. \nAre you sure ?";
        QTest::newRow("line over a step, no")
            << 0 << 0 << "|"
            << "1" << int(QMessageBox::No) << false
            << "The run output or transfer condition data will be rewritten. \nAre you sure ?";
        QTest::newRow("step number empty") << 3 << 0 << "STEP"
                                           << "" << 0 << false << "The number of input is empty";
    }
    void symbolDialogAnswers()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, symbol);
        QFETCH(QString, number);
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        // The view stands alone with its own number tables and without a project, so the answers
        // depend on the new chart it starts with.
        SFCLeftTableView view(QStringLiteral("Block"), true, std::make_shared<SfcNumberTables>());
        SFCSymbolInputDlg *dlg = view.symbolDialog();
        view.setCurrentIndex(view.model()->index(row, column));
        const SFCChartCell *cell = view.chart().cellAt(row, column);
        // The dialog is prepared in the same order as for a double click: first filled from the
        // cell, then told which cell it works on.
        dlg->prepareFromCell(row, cell->kind(), cell->number(), false, QString(), -1);
        dlg->setTargetCell(row, column);
        dlg->symbolBox()->setCurrentText(symbol);
        QCOMPARE(dlg->symbolBox()->currentText(), symbol);
        dlg->numberEdit()->setText(number);
        dlg->setResult(QDialog::Rejected);
        tvtest::ScriptedInteraction ui;
        // Questions get the button of the row. Plain messages get a Yes so that they close, and
        // rows without a message queue nothing.
        if (answer)
            ui.answerButton(QMessageBox::StandardButton(answer));
        else if (!message.isEmpty())
            ui.answerButton(QMessageBox::Yes);
        dlg->okButton()->click();
        QCOMPARE(dlg->result() == QDialog::Accepted, accepted);
        // The list must hold the one expected text or be empty, so an additional message fails the
        // row too.
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The chart's symbol dialog follows a language chosen while the chart is open.
    void symbolDialogFollowsTheLanguage()
    {
        SFCWnd *sfc = openSfcProject("Tongue.tvp", {{"000:Block", fileBytes(fullChart())}});
        QVERIFY(sfc);
        SFCLeftTableView *view = openBlock(sfc, "000:Block", "Block");
        QVERIFY(view);
        SFCSymbolInputDlg *dlg = view->symbolDialog();
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("SFC symbol input"));
        // The language is switched while the dialog already exists, so its texts have to be set
        // again and not just at its creation.
        window().switchLanguage(1);
        TV_TRY_VERIFY(dlg->windowTitle() != QStringLiteral("SFC symbol input"));
        // The expected title is asked from the translator, so the test does not contain the
        // translated words.
        QCOMPARE(dlg->windowTitle(),
                 QCoreApplication::translate("SFCSymbolInputDlg", "SFC symbol input"));
        QVERIFY(dlg->okButton()->text() != QStringLiteral("OK"));
        // Back to the first language, which also checks the other direction before the shell goes.
        window().switchLanguage(0);
        TV_TRY_COMPARE(dlg->windowTitle(), QStringLiteral("SFC symbol input"));
        QCOMPARE(dlg->okButton()->text(), QStringLiteral("OK"));
    }

    void eleventhChartBlockBecomesLadderOnly()
    {
        SFCWnd *sfc = openSfcProject("Many.tvp", {{"000:Block", fileBytes(fullChart())}});
        QVERIFY(sfc);
        // Nine new blocks beside the one from the file make ten charts, which is the limit. Up to
        // there no message may appear.
        for (int i = 1; i < 10; ++i) {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("New Block");
            ui.answerDialog(fillBlockDialog(QStringLiteral("B%1").arg(i)));
            QVERIFY(openTreeMenu("MAIN"));
            QCOMPARE(ui.pendingAnswers(), 0);
            QVERIFY(ui.messageTexts().isEmpty());
        }
        QCOMPARE(sfc->sfcBlockCount(), 10);
        tvtest::ScriptedInteraction ui;
        ui.answerMenu("New Block");
        ui.answerDialog(fillBlockDialog("Eleventh"));
        ui.answerButton(QMessageBox::Yes);
        QVERIFY(openTreeMenu("MAIN"));
        QCOMPARE(ui.pendingAnswers(), 0);
        // The eleventh chart is refused with a question. After Yes the block is made all the same,
        // but as a ladder-only block, so the number of charts stays at 10.
        QCOMPARE(ui.messageTexts(), QStringList{"If SFC table count > 10; can only add LD table"});
        QCOMPARE(sfc->currentView()->title(), QStringLiteral("Eleventh"));
        QCOMPARE(sfc->chartMode(), 2);
        QCOMPARE(sfc->sfcBlockCount(), 10);
    }

    // The symbol dialog renumbers a transition: its condition code stays with it, and
    // Undo and Redo give the numbers back and forth with the code.
    void renumberedTransitionKeepsItsCode()
    {
        MainWindow &w = window();
        SFCWnd *sfc = openSfcProject("Renumber.tvp",
                                     {{"000:Block", fileBytes(smallChart("Block", 0, 0, {}))}});
        QVERIFY(sfc);
        QVERIFY(openBlock(sfc, "000:Block", "Block"));
        QVERIFY(QTest::qWaitForWindowActive(&w));
        SFCLeftTableView *view = sfc->currentView();
        const SfcChart &chart = view->chart();
        const QStringList code{"LD X1", "TRAN"};
        // The code comes from the file and is the reference for the three later checks: after the
        // new number, after Undo and after Redo.
        QCOMPARE(chart.cellAt(1, 0)->lines(), code);
        view->setFocus();
        clickCell(view, 1, 0);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(symbolAnswer("5"));
            const QRect r = view->visualRect(view->model()->index(1, 0));
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(chart.kindAt(1, 0), int(Transition));
        QCOMPARE(chart.cellAt(1, 0)->number(), 5);
        QCOMPARE(chart.cellAt(1, 0)->lines(), code);
        QVERIFY(activate());
        view->setFocus();
        // A click on an empty cell gives the Edit menu back to the chart without touching the
        // transition.
        clickCell(view, 6, 3);
        TV_TRIGGER(w.actionEdit()->undoAction);
        // Number and code are checked together, because an undo that gave back the number and
        // dropped the lines would still look right on the chart.
        QCOMPARE(chart.cellAt(1, 0)->number(), 0);
        QCOMPARE(chart.cellAt(1, 0)->lines(), code);
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(chart.cellAt(1, 0)->number(), 5);
        QCOMPARE(chart.cellAt(1, 0)->lines(), code);
    }

    // A step whose note from its file is longer than the dialog takes: the dialog shows all
    // of it and refuses it at OK, so the note is never cut without a word.
    void longStepNoteKept()
    {
        FileSpec spec = smallChart("Block", 0, 0, {});
        // 600 letters and a marked end give 603 characters, more than the limit of 512. The word
        // at the end shows whether the text was cut.
        const QString note = QString(600, QLatin1Char('n')) + QStringLiteral("end");
        spec.cells[0].note = note;
        SFCWnd *sfc = openSfcProject("LongNote.tvp", {{"000:Block", fileBytes(spec)}});
        QVERIFY(sfc);
        QVERIFY(openBlock(sfc, "000:Block", "Block"));
        SFCLeftTableView *view = sfc->currentView();
        QCOMPARE(view->chart().cellAt(0, 0)->note(), note);
        view->setFocus();
        clickCell(view, 0, 0);
        tvtest::ScriptedInteraction ui;
        QString shown;
        ui.answerDialog([&shown](QDialog *d) {
            auto *dlg = qobject_cast<SFCSymbolInputDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setResult(QDialog::Rejected); // as a modal run starts
            // The field is read before OK is pressed. It has to hold the full note, or a user
            // would accept a shortened one without noticing.
            shown = dlg->noteEdit()->text();
            QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
            return dlg->result();
        });
        ui.answerButton(QMessageBox::Yes);
        const QRect r = view->visualRect(view->model()->index(0, 0));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(shown, note);
        QCOMPARE(ui.messageTexts(), QStringList{"The note is too long(>512)"});
        // The refusal leaves the note of the cell as it came from the file.
        QCOMPARE(view->chart().cellAt(0, 0)->note(), note);
    }

    // A branch line of no columns from the symbol dialog is refused with a word; the
    // chart keeps what it held.
    void branchLineOfNoColumnsRefused_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("selection divergence") << "-- D";
        QTest::newRow("parallel divergence") << "== D";
        QTest::newRow("selection convergence") << "-- C";
        QTest::newRow("parallel convergence") << "== C";
    }
    void branchLineOfNoColumnsRefused()
    {
        QFETCH(QString, symbol);
        MainWindow &w = window();
        SFCWnd *sfc = newSfcChart(QStringLiteral("NoColumns"));
        QVERIFY(sfc);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        SFCLeftTableView *view = sfc->currentView();
        const SfcChart &chart = view->chart();
        // The kinds of the first nine rows and three columns are recorded, which covers the
        // clicked cell (4, 1) and its neighbours.
        QStringList before;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 3; ++c)
                before << QString::number(chart.kindAt(r, c));
        view->setFocus();
        clickCell(view, 4, 1);
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([symbol](QDialog *d) {
            auto *dlg = qobject_cast<SFCSymbolInputDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setResult(QDialog::Rejected); // as a modal run starts
            dlg->symbolBox()->setCurrentText(symbol);
            dlg->numberEdit()->selectAll();
            // For a branch line the number is the count of columns it spans, so 0 would draw
            // nothing.
            QTest::keyClicks(dlg->numberEdit(), QStringLiteral("0"));
            QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
            return dlg->result();
        });
        ui.answerButton(QMessageBox::Yes);
        const QRect r = view->visualRect(view->model()->index(4, 1));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(ui.messageTexts(), QStringList{"The number is too small(<1)"});
        QStringList after;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 3; ++c)
                after << QString::number(chart.kindAt(r, c));
        QCOMPARE(after, before);
        // The refused line must not leave an empty undo step behind either.
        QVERIFY(!view->undoStack()->canUndo());
    }

    // A selection line drawn over a transition moves it to the row below; code compiled
    // into the moved transition stays with it when the line is undone and redone.
    void undoOfALineKeepsTheCodeOfTheTransitionItMoved()
    {
        MainWindow &w = window();
        SFCWnd *sfc = newSfcChart(QStringLiteral("Moved"));
        QVERIFY(sfc);
        SFCLeftTableView *view = sfc->currentView();
        const SfcChart &chart = view->chart();
        view->setFocus();
        clickCell(view, 1, 0);
        // A selection line belongs on the upper of the two rows between steps, where the
        // transition stands. The transition gives way to row 2 and takes the place of the vertical
        // line.
        TV_TRIGGER(w.actionSfc()->action(actionSFCTool::SingleDivergence));
        QCOMPARE(chart.kindAt(1, 0), int(SelectionDivergenceLeft));
        QCOMPARE(chart.kindAt(2, 0), int(Transition));
        QCOMPARE(chart.cellAt(2, 0)->number(), 0);

        clickCell(view, 2, 0);
        SFCRightTableView *ladder = sfc->rightWidget()->ladder();
        // The transition's code is a contact and the closing TRAN. The T key opens the dialog for
        // the second line as L does for the first.
        QVERIFY(typeLines(ladder, {qMakePair(Qt::Key_L, QStringLiteral("d X3")),
                                   qMakePair(Qt::Key_T, QStringLiteral("ran"))}));
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionPlc()->compileAction);
        }
        QVERIFY(!sfc->rightWidget()->isDirty());
        // The code is converted after the line was drawn, so the undo step of the line knows
        // nothing of it. This is what makes the check after Undo worth having.
        const QStringList code = chart.cellAt(2, 0)->lines();
        QVERIFY2(code.join('|').replace('\t', ' ').startsWith("LD X3"), qPrintable(code.join('|')));

        QVERIFY(activate());
        view->setFocus();
        clickCell(view, 5, 3);
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(chart.kindAt(1, 0), int(Transition));
        QCOMPARE(chart.cellAt(1, 0)->number(), 0);
        // The lines have moved with transition 0 back to row 1, although the cell held no code
        // when the line was drawn.
        QCOMPARE(chart.cellAt(1, 0)->lines(), code);
        QCOMPARE(chart.kindAt(2, 0), int(VerticalLine));
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(chart.kindAt(2, 0), int(Transition));
        QCOMPARE(chart.cellAt(2, 0)->lines(), code);
    }

    // The Undo of a symbol placed before a step's code was converted takes back the
    // symbol alone: the step keeps its code. The first click in the chart after the
    // compile offers the chart's Undo.
    void undoOfAPlacementKeepsConvertedCode()
    {
        MainWindow &w = window();
        SFCWnd *sfc = newSfcChart(QStringLiteral("Kept"));
        QVERIFY(sfc);
        SFCLeftTableView *view = sfc->currentView();
        const SfcChart &chart = view->chart();
        // A transition beside the first one, on the row below the initial step.
        view->setFocus();
        // Placing the transition is the one chart edit of this test, made before the code is
        // converted.
        clickCell(view, 1, 1);
        QTest::keyClick(view, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(chart.kindAt(1, 1), int(Transition));

        clickCell(view, 0, 0);
        // The conversion changes another cell than the edit did, so taking back the edit must
        // leave it alone.
        QVERIFY(typeRung(sfc->rightWidget()->ladder()));
        QVERIFY(sfc->rightWidget()->isDirty());
        TV_TRIGGER(w.actionPlc()->compileAction);
        QVERIFY(!sfc->rightWidget()->isDirty());
        const QStringList code = chart.cellAt(0, 0)->lines();
        QCOMPARE(code.join('|').replace('\t', ' '), QStringLiteral("LD X3|OUT Y1"));

        QVERIFY(activate());
        view->setFocus();
        clickCell(view, 0, 0);
        // The compile turned the menus to the code. This first click has to make the chart's Undo
        // available again without a second one.
        QVERIFY(w.actionEdit()->undoAction->isEnabled());
        TV_TRIGGER(w.actionEdit()->undoAction);
        // Just the placed transition disappears; the step in row 0 still holds the lines that were
        // compiled after it.
        QCOMPARE(chart.kindAt(1, 1), int(Empty));
        QCOMPARE(chart.cellAt(0, 0)->lines(), code);
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(chart.kindAt(1, 1), int(Transition));
        QCOMPARE(chart.cellAt(0, 0)->lines(), code);
    }

    // Random chart edits (tools, Delete, Cut, Copy and Paste) and conversions of a cell's
    // code, with Undo and Redo from the Edit menu between them: each Undo and Redo gives
    // the chart the undo model holds, the Edit menu offers exactly what the model can undo
    // and redo, and code converted into a cell stays with it while the cell is the same
    // symbol.
    void chartEditsFollowTheUndoModel_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make a run repeatable, so a failing sequence can be followed again from its
        // row name.
        for (quint32 seed : {3u, 17u, 58u, 101u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void chartEditsFollowTheUndoModel()
    {
        QFETCH(quint32, seed);
        MainWindow &w = window();
        SFCWnd *sfc = newSfcChart(QStringLiteral("Model"));
        QVERIFY(sfc);
        SFCLeftTableView *view = sfc->currentView();
        SfcChart &chart = view->chart();
        ActionEdit *edit = w.actionEdit();
        actionSFCTool *tools = w.actionSfc();
        QRandomGenerator rng(seed);
        // One layout per undo position: entry 0 is the new chart, and the entry at the current
        // index is what the chart must show now. The list is thus one longer than the number of
        // undo steps.
        std::vector<QStringList> states{layoutOf(chart)};
        size_t at = 0;
        // Code converted into a cell: the cell's kind and number then, and the lines.
        struct Code
        {
            // The kind and number are kept with the lines, because the code is expected in a cell
            // just as long as that same symbol stands there.
            int kind;
            int number;
            QStringList lines;
        };
        QMap<QPair<int, int>, Code> codes;
        const auto clickSome = [&] {
            view->setFocus();
            // The clicks go to rows 1 to 9 and columns 0 to 2. The small area makes edits meet and
            // overlap often.
            clickCell(view, 1 + int(rng.bounded(9u)), int(rng.bounded(3u)));
        };
        const auto trigger = [&](QAction *action) {
            // A closed action is passed over. Cut, Copy, Paste and Delete depend on the state of
            // the chart, and a random step may find them off.
            if (action->isEnabled())
                TV_TRIGGER(action);
        };
        const int toolIds[] = {actionSFCTool::Step,
                               actionSFCTool::Transition,
                               actionSFCTool::VerticalLine,
                               actionSFCTool::DoubleDivergence,
                               actionSFCTool::DoubleConvergence,
                               actionSFCTool::SingleDivergence,
                               actionSFCTool::SingleConvergence};
        // The log of the actions so far. It is printed with a failed check, and a plus sign marks
        // those that made an undo step.
        QStringList done;
        int edits = 0;
        // One edit at a cell clicked first: at most one undo step, none when nothing
        // changed; a cell it changed holds no converted code of the model's any more.
        const auto record = [&](const std::function<void()> &act, const QString &name) {
            // The snapshot covers the whole chart, as a branch line can change cells beside the
            // one clicked.
            const QList<SFCCellSnapshot> before = chart.snapshotRows(0, chart.rowCount() - 1);
            const int index = view->undoStack()->index();
            clickSome();
            act();
            done << name;
            const QStringList now = layoutOf(chart);
            const int pushed = view->undoStack()->index() - index;
            // One new undo step is allowed, or none with an unchanged layout. An edit that changed
            // the chart without an undo step, or made two of them, fails here.
            QVERIFY2(pushed == 1 || (pushed == 0 && now == states[at]), qPrintable(done.join(' ')));
            const QList<SFCCellSnapshot> after = chart.snapshotRows(0, chart.rowCount() - 1);
            // Both snapshots list the same cells in the same order, so equal positions can be
            // compared. A changed cell is dropped from the code table, since the edit has replaced
            // what was converted there.
            for (int i = 0; i < before.size(); ++i)
                if (before[i].kind != after[i].kind || before[i].number != after[i].number ||
                    before[i].lines != after[i].lines)
                    codes.remove(qMakePair(after[i].row, after[i].column));
            if (pushed == 1) {
                // The layouts that could have been redone are cut off, as the chart's own stack
                // drops them at a new edit.
                states.resize(at + 1);
                states.push_back(now);
                ++at;
                ++edits;
                done.last() += QLatin1Char('+');
            }
        };
        for (int step = 0; step < 60; ++step) {
            QVERIFY(activate());
            tvtest::ScriptedInteraction ui;
            view->setFocus();
            // The menu must agree with the model at the start of each round: Undo when a step is
            // applied, Redo when a later layout exists.
            QVERIFY2(edit->undoAction->isEnabled() == (at > 0), qPrintable(done.join(' ')));
            QVERIFY2(edit->redoAction->isEnabled() == (at + 1 < states.size()),
                     qPrintable(done.join(' ')));
            // Of 16 values, 0 to 6 pick a tool, 7 deletes, 8 and 9 cut or copy and then paste, 10
            // and 11 convert code, 12 and 13 undo, and 14 and 15 redo.
            const int kind = int(rng.bounded(16u));
            if (kind >= 12) {
                const bool undo = kind < 14;
                // Undo at the first layout and Redo at the last one are impossible, so the round
                // ends without an action.
                if (undo ? at == 0 : at + 1 == states.size())
                    continue;
                done << (undo ? QStringLiteral("undo") : QStringLiteral("redo"));
                TV_TRIGGER(undo ? edit->undoAction : edit->redoAction);
                at = undo ? at - 1 : at + 1;
                QVERIFY2(layoutOf(chart) == states[at], qPrintable(done.join(' ')));
            } else if (kind >= 10) {
                // A conversion writes the lines of the cell the code area shows.
                QList<QPair<int, int>> cells;
                for (int r = 0; r < 12; ++r)
                    for (int c = 0; c < 4; ++c)
                        if (chart.kindAt(r, c) == Step || chart.kindAt(r, c) == Transition)
                            cells << qMakePair(r, c);
                if (cells.isEmpty())
                    continue;
                const QPair<int, int> pick = cells.at(int(rng.bounded(quint32(cells.size()))));
                const int row = pick.first, column = pick.second;
                SFCChartCell *cell = chart.cellAt(row, column);
                // The round's number is part of the code, so lines from two conversions differ and
                // old code cannot pass for the new.
                const QStringList lines{QStringLiteral("LD X%1").arg(step),
                                        cell->kind() == Step ? QStringLiteral("OUT Y1")
                                                             : QStringLiteral("TRAN")};
                // The lines are written as a conversion does it, into the cell and without an undo
                // step, so the layouts and their index stay unchanged.
                cell->setLines(lines);
                codes[qMakePair(row, column)] = {cell->kind(), cell->number(), lines};
                done << QStringLiteral("code");
            } else if (kind < 7) {
                record([&] { TV_TRIGGER(tools->action(toolIds[kind])); },
                       QStringLiteral("tool%1").arg(toolIds[kind]));
            } else if (kind == 7) {
                record([&] { trigger(tools->action(actionSFCTool::Delete)); },
                       QStringLiteral("delete"));
            } else {
                QAction *take = kind == 8 ? edit->cutAction : edit->copyAction;
                // Cut and Copy are recorded apart from the paste that follows, since each clicks
                // its own cell and may make its own undo step.
                record([&] { trigger(take); }, take->text());
                record([&] { trigger(edit->pasteAction); }, QStringLiteral("paste"));
            }
            // A failed check inside the lambda returns from the lambda alone, so the test has to
            // stop here by itself.
            if (QTest::currentTestFailed())
                return;
            for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
                const SFCChartCell *cell = chart.cellAt(it.key().first, it.key().second);
                // The code is compared while the cell has the kind and number it had at the
                // conversion. After an undo to another symbol the entry waits until the symbol
                // returns.
                if (cell->kind() == it->kind && cell->number() == it->number)
                    QVERIFY2(cell->lines() == it->lines,
                             qPrintable(done.join(' ') + QStringLiteral(": the code of %1,%2 lost")
                                                             .arg(it.key().first)
                                                             .arg(it.key().second)));
            }
        }
        // At the end all steps are taken back to the new chart and then applied again, so the full
        // length of the stack is used at least once.
        while (at > 0) {
            view->setFocus();
            TV_TRIGGER(edit->undoAction);
            --at;
        }
        QCOMPARE(layoutOf(chart), states.front());
        QVERIFY(!edit->undoAction->isEnabled());
        while (at + 1 < states.size()) {
            view->setFocus();
            TV_TRIGGER(edit->redoAction);
            ++at;
        }
        QCOMPARE(layoutOf(chart), states.back());
        QVERIFY(!edit->redoAction->isEnabled());
        // A random run could be refused at nearly each step and pass without testing much, so a
        // minimum of ten edits is demanded.
        QVERIFY2(edits >= 10, "the run made too few edits to test");
    }

    // Random edits of every kind the chart offers (the tools, the symbol dialog, Delete,
    // Cut, Copy, Paste, and code typed into a step and compiled), with Undo and Redo from
    // the Edit menu between them. After each step the chart holds what a plain model of
    // the chart holds, and the Edit menu, as the first click in the chart finds it,
    // offers the model's Undo and Redo; undoing everything gives the new chart back and
    // redoing everything the last one.
    void chartEditsMatchAPlainModel_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {5u, 29u, 64u, 77u, 140u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void chartEditsMatchAPlainModel()
    {
        QFETCH(quint32, seed);
        MainWindow &w = window();
        SFCWnd *sfc = newSfcChart(QStringLiteral("Plain"));
        QVERIFY(sfc);
        SFCLeftTableView *view = sfc->currentView();
        const SfcChart &chart = view->chart();
        ActionEdit *edit = w.actionEdit();
        actionSFCTool *tools = w.actionSfc();
        QRandomGenerator rng(seed);

        ChartModel model;
        // The new chart as the model starts with it: step 0, transition 0, the line and the jump
        // to step 0. The comparison below makes sure that the real chart begins in the same state.
        model.cells[qMakePair(0, 0)] = {Step, 0, false, {}, {}};
        model.cells[qMakePair(1, 0)] = {Transition, 0, false, {}, {}};
        model.cells[qMakePair(2, 0)] = {VerticalLine, -1, false, {}, {}};
        model.cells[qMakePair(3, 0)] = {Jump, 0, false, {}, {}};
        const ModelCells first = model.cells;
        QCOMPARE(describe(chartContent(chart)), describe(first));

        // The cells edits go to: rows 1 to 12, columns 0 to 3.
        const int lastRow = 12, lastColumn = 3;
        // The kinds of a line count left, middle, end in groups of three, so a remainder of 2 is
        // an end. A start or middle reaches into the cell to its right.
        const auto startOrMiddle = [](int kind) {
            return isBranchKind(kind) && (kind - ParallelDivergenceLeft) % 3 != 2;
        };
        const auto pick = [&](const QList<CellAt> &cells) {
            // The list must not be empty, so each caller leaves the round first when there is no
            // suitable cell.
            return cells.at(int(rng.bounded(quint32(cells.size()))));
        };
        const auto cellsWhere = [&](const std::function<bool(int, int)> &fits) {
            QList<CellAt> out;
            // Row 0 is left out because just the initial step may stand there. The edits that are
            // allowed on it add the cell themselves.
            for (int r = 1; r <= lastRow; ++r)
                for (int c = 0; c <= lastColumn; ++c)
                    if (fits(r, c))
                        out << qMakePair(r, c);
            return out;
        };
        const auto click = [&](const CellAt &p) {
            view->setFocus();
            clickCell(view, p.first, p.second);
        };
        // A transition (tool, paste or new number) at an empty cell or its own: the
        // line drawn below it, or nothing when a transition stands there; a transition
        // directly below another is refused.
        const auto transitionAt = [&](ModelCells &now, int r, int c, const ModelCell &tr) {
            // Returning without an entry means that the model expects no change. Rows with
            // remainder 1 are the upper and those with remainder 2 the lower of the two rows
            // between steps.
            if (r % 3 == 1 && model.kindAt(r + 1, c) == Transition)
                return;
            if (r % 3 == 2 && model.kindAt(r - 1, c) == Transition)
                return;
            // On the upper row an empty cell below gets a vertical line. A transition placed at
            // row 4 therefore changes rows 4 and 5 in one undo step.
            if (r % 3 == 1 && model.kindAt(r + 1, c) == Empty)
                now[qMakePair(r + 1, c)] = {VerticalLine, 1, false, {}, {}};
            now[qMakePair(r, c)] = tr;
        };
        // The cell an edit leaves the symbol it touched in, where that is not its first.
        CellAt edited(-1, -1);
        // A line of width one of family k drawn from the row r of the click: where it
        // goes, or false when its cells are not free. A transition where the line goes
        // moves to the partner row, over the vertical line below it.
        const auto branchRows = [&](int k, int r, int c, int *lineRow, int *otherRow) {
            // Parallel divergences and selection convergences lie on the lower row, the other two
            // on the upper one. A click on either row leads to the right one: a selection
            // divergence clicked at row 2 is drawn on row 1, with row 2 as its partner.
            const bool lower = k == ParallelDivergenceLeft || k == SelectionConvergenceLeft;
            const int line = lower ? (r % 3 == 1 ? r + 1 : r) : (r % 3 == 2 ? r - 1 : r);
            const int other = line % 3 == 1 ? line + 1 : line - 1;
            *lineRow = line;
            *otherRow = other;
            // The model avoids what it does not describe: step rows, lines beyond the area,
            // occupied cells to the right and a start that would touch another line on its left.
            if (r % 3 == 0 || c + 1 > lastColumn || line > lastRow || other > lastRow ||
                model.kindAt(line, c + 1) != Empty || model.kindAt(other, c + 1) != Empty ||
                isBranchKind(model.kindAt(line, c - 1)))
                return false;
            // In the clicked column both rows must be free, or a transition stands where the line
            // goes and can move to the partner row, which is empty or holds a plain vertical line.
            const int here = model.kindAt(line, c), partner = model.kindAt(other, c);
            return (here == Empty && partner == Empty) ||
                   (here == Transition && (partner == Empty || partner == VerticalLine));
        };
        // The line's cells, the transition it moves included.
        const auto drawLine = [&](ModelCells &now, int k, int line, int other, int c) {
            // The moved transition is taken over whole, so its number and code go with it. Its new
            // cell is noted as the edited one, because a conversion there is the interesting case
            // for the next Undo.
            if (model.kindAt(line, c) == Transition) {
                now[qMakePair(other, c)] = model.at(line, c);
                edited = qMakePair(other, c);
            }
            now[qMakePair(line, c)] = {k, 1, false, {}, {}};
            // Two columns take a left part and an end part. The end is two kinds after the left,
            // with no middle part for a width of one.
            now[qMakePair(line, c + 1)] = {k + 2, 1, false, {}, {}};
        };
        const auto freeForLine = [&](int r, int c) {
            // An empty cell next to an open start or middle is left out, since the branch line to
            // its left lays claim to it.
            return model.kindAt(r, c) == Empty && !startOrMiddle(model.kindAt(r, c - 1));
        };
        const auto freeForTransition = [&](int r, int c) {
            // On the upper row the cell below is tested as well, because the transition would draw
            // its vertical line there.
            return r % 3 != 0 && freeForLine(r, c) &&
                   !(r % 3 == 1 && model.kindAt(r + 1, c) == Empty &&
                     startOrMiddle(model.kindAt(r + 1, c - 1)));
        };
        const auto dialog = [](int number, const QString &note) {
            return [number, note](QDialog *d) {
                auto *dlg = qobject_cast<SFCSymbolInputDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->setResult(QDialog::Rejected); // as a modal run starts
                dlg->numberEdit()->selectAll();
                QTest::keyClicks(dlg->numberEdit(), QString::number(number));
                // The note field is open for some symbols and closed for others, such as a jump,
                // so the text is set where a user could type it.
                if (dlg->noteEdit()->isEnabled())
                    dlg->noteEdit()->setText(note);
                QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
                return dlg->result();
            };
        };
        // The order is the model's own, so that the four line tools follow one another from index
        // 5 on. The 0 at the front is not used as a tool.
        const int toolOf[] = {0,
                              actionSFCTool::Step,
                              actionSFCTool::Transition,
                              actionSFCTool::JumpOut,
                              actionSFCTool::JumpReset,
                              actionSFCTool::DoubleDivergence,
                              actionSFCTool::DoubleConvergence,
                              actionSFCTool::SingleDivergence,
                              actionSFCTool::SingleConvergence,
                              actionSFCTool::VerticalLine};
        // The four families in the order of their kinds. The distance from the first one divided
        // by 3 gives 0 to 3 and so selects the tool from index 5 to 8.
        const int branchKinds[] = {ParallelDivergenceLeft, ParallelConvergenceLeft,
                                   SelectionDivergenceLeft, SelectionConvergenceLeft};
        // The cell as it was when it was copied or cut. Later changes in the chart must not alter
        // what a paste gives.
        ModelCell clip;
        // Stays -1 until something was copied, so a paste before that is skipped. Later the row
        // decides which rows a paste may go to.
        int clipRow = -1;
        CellAt lastEdited(-1, -1);
        // Set after a conversion so that the next round undoes the edit before it, a sequence that
        // random choice would seldom produce.
        bool undoNext = false;
        QStringList done;
        int edits = 0, conversions = 0, undos = 0;
        for (int step = 0; step < 100; ++step) {
            QVERIFY(activate());
            // The Edit menu as the user's next click in the chart finds it.
            view->setFocus();
            // The click goes to row 14 and column 4, outside the area of the edits, so it
            // refreshes the menu and touches no symbol of the model.
            clickCell(view, lastRow + 2, lastColumn + 1);
            QVERIFY2(edit->undoAction->isEnabled() == model.canUndo(), qPrintable(done.join(' ')));
            QVERIFY2(edit->redoAction->isEnabled() == model.canRedo(), qPrintable(done.join(' ')));
            tvtest::ScriptedInteraction ui;
            ModelCells now;
            edited = qMakePair(-1, -1);
            bool expectEdit = true;
            // Often the Undo of the edit before a conversion comes right after it.
            const int kind = undoNext ? 16 : int(rng.bounded(23u));
            undoNext = false;
            // Of 23 values, 16 to 19 undo and 20 to 22 redo. Undo is a little more likely, so that
            // both directions stay in use during the run.
            if (kind >= 16) {
                const bool undo = kind < 20;
                if (undo ? !model.canUndo() : !model.canRedo())
                    continue;
                done << (undo ? QStringLiteral("undo") : QStringLiteral("redo"));
                TV_TRIGGER(undo ? edit->undoAction : edit->redoAction);
                // The model moves together with the chart; the comparison at the end of the round
                // then covers the cells and the converted code.
                undo ? model.undo() : model.redo();
                expectEdit = false;
                ++undos;
            } else if (kind == 0 || kind == 1) {
                const QList<CellAt> at = cellsWhere(
                    [&](int r, int c) { return r % 3 == 0 && model.kindAt(r, c) == Empty; });
                if (at.isEmpty())
                    continue;
                const CellAt p = pick(at);
                click(p);
                TV_TRIGGER(tools->action(toolOf[1]));
                // The expected number is worked out by the model from its own cells, so a number
                // the chart failed to free would show as a difference.
                now[p] = {Step, model.freeStep(), false, {}, {}};
                done << QStringLiteral("step@%1,%2").arg(p.first).arg(p.second);
            } else if (kind == 2 || kind == 3) {
                const QList<CellAt> at = cellsWhere(
                    [&](int r, int c) { return r < lastRow && freeForTransition(r, c); });
                if (at.isEmpty())
                    continue;
                const CellAt p = pick(at);
                click(p);
                TV_TRIGGER(tools->action(toolOf[2]));
                transitionAt(now, p.first, p.second,
                             {Transition, model.freeTransition(), false, {}, {}});
                done << QStringLiteral("tr@%1,%2").arg(p.first).arg(p.second);
            } else if (kind == 4) {
                const QList<CellAt> at = cellsWhere(
                    [&](int r, int c) { return r % 3 == 0 && model.kindAt(r, c) == Empty; });
                // Targets are taken from steps that exist. The list has at least the initial step,
                // because no edit of this test removes it.
                QList<int> steps;
                for (const ModelCell &c : qAsConst(model.cells))
                    if (c.kind == Step)
                        steps << c.number;
                if (at.isEmpty())
                    continue;
                const CellAt p = pick(at);
                const bool reset = rng.bounded(2u) == 1;
                const int target = steps.at(int(rng.bounded(quint32(steps.size()))));
                click(p);
                ui.answerDialog(dialog(target, QString()));
                TV_TRIGGER(tools->action(toolOf[reset ? 4 : 3]));
                QCOMPARE(ui.pendingAnswers(), 0);
                now[p] = {Jump, target, reset, {}, {}};
                done << QStringLiteral("jump@%1,%2").arg(p.first).arg(p.second);
            } else if (kind == 5) {
                const int k = branchKinds[rng.bounded(4u)];
                int line = 0, other = 0;
                // The search writes its two rows for each cell it tries, so they hold the last
                // tried cell afterwards and are computed again for the chosen one.
                const QList<CellAt> at =
                    cellsWhere([&](int r, int c) { return branchRows(k, r, c, &line, &other); });
                if (at.isEmpty())
                    continue;
                const CellAt p = pick(at);
                branchRows(k, p.first, p.second, &line, &other);
                click(p);
                TV_TRIGGER(tools->action(toolOf[5 + (k - ParallelDivergenceLeft) / 3]));
                drawLine(now, k, line, other, p.second);
                done << QStringLiteral("line%1@%2,%3").arg(k).arg(p.first).arg(p.second);
            } else if (kind == 6) {
                const QList<CellAt> at = cellsWhere(freeForLine);
                if (at.isEmpty())
                    continue;
                const CellAt p = pick(at);
                click(p);
                TV_TRIGGER(tools->action(toolOf[9]));
                now[p] = {VerticalLine, 1, false, {}, {}};
                done << QStringLiteral("vline@%1,%2").arg(p.first).arg(p.second);
            } else if (kind == 7 || kind == 8) {
                // Delete (the tool or the Edit menu) or Cut of a cell, the first step too.
                QList<CellAt> at =
                    cellsWhere([&](int r, int c) { return model.kindAt(r, c) != 0; });
                at << qMakePair(0, 0);
                const CellAt p = pick(at);
                const ModelCell cell = model.at(p.first, p.second);
                const bool cut = kind == 8;
                click(p);
                if (cut)
                    TV_TRIGGER(edit->cutAction);
                else
                    TV_TRIGGER(rng.bounded(2u) ? edit->deleteAction
                                               : tools->action(actionSFCTool::Delete));
                // Cut fills the clipboard and Delete leaves it alone; the effect on the chart is
                // the same for both.
                if (cut) {
                    clip = cell;
                    clipRow = p.first;
                }
                if (p == qMakePair(0, 0)) {
                    // The initial step cannot be removed. Deleting it clears its code, while the
                    // step, its number 0 and its note remain.
                    now[p] = {Step, 0, false, cell.note, {}};
                } else if (cell.kind == Step || cell.kind == Transition || cell.kind == Jump ||
                           cell.kind == VerticalLine) {
                    // The default cell stands for an emptied one, so the model removes the entry.
                    now[p] = ModelCell();
                } else if (startOrMiddle(cell.kind)) {
                    // A start takes the part to its right with it. The end of a line alone cannot
                    // be deleted, so for it the list stays empty and no change is expected.
                    now[p] = ModelCell();
                    now[qMakePair(p.first, p.second + 1)] = ModelCell();
                }
                done << QStringLiteral("%1@%2,%3")
                            .arg(cut ? QStringLiteral("cut") : QStringLiteral("delete"))
                            .arg(p.first)
                            .arg(p.second);
            } else if (kind == 9) {
                QList<CellAt> at =
                    cellsWhere([&](int r, int c) { return model.kindAt(r, c) != 0; });
                at << qMakePair(0, 0);
                const CellAt p = pick(at);
                click(p);
                TV_TRIGGER(edit->copyAction);
                // Copying changes the clipboard of the model and no cell, so the round expects no
                // undo step.
                clip = model.at(p.first, p.second);
                clipRow = p.first;
                done << QStringLiteral("copy@%1,%2").arg(p.first).arg(p.second);
                expectEdit = false;
            } else if (kind == 10 || kind == 11) {
                if (clipRow < 0)
                    continue;
                const int k = clip.kind;
                int line = 0, other = 0;
                const QList<CellAt> at = cellsWhere([&](int r, int c) {
                    // The distance to the copied row must divide by 3. A step from row 3 may go to
                    // row 6 or 9 but not to row 4.
                    if ((r - clipRow) % 3 != 0)
                        return false;
                    if (isBranchKind(k))
                        return branchRows(k - (k - ParallelDivergenceLeft) % 3, r, c, &line,
                                          &other);
                    if (k == Transition)
                        return r < lastRow && freeForTransition(r, c);
                    if (k == VerticalLine)
                        return freeForLine(r, c);
                    return model.kindAt(r, c) == Empty;
                });
                if (at.isEmpty())
                    continue;
                const CellAt p = pick(at);
                click(p);
                TV_TRIGGER(edit->pasteAction);
                if (k == Step) {
                    // A pasted step keeps its note and code but gets the lowest free number, since
                    // two steps must not share one.
                    now[p] = {Step, model.freeStep(), false, clip.note, clip.lines};
                } else if (k == Transition) {
                    transitionAt(now, p.first, p.second,
                                 {Transition, model.freeTransition(), false, {}, clip.lines});
                } else if (k == Jump) {
                    // A jump keeps its target and its reset mark. It refers to a step and has no
                    // number of its own that could clash.
                    now[p] = {Jump, clip.number, clip.reset, {}, {}};
                } else if (k == VerticalLine) {
                    now[p] = {VerticalLine, clip.number, false, {}, {}};
                } else if (startOrMiddle(k)) {
                    // A copied start is drawn as a whole line of width one. A copied end gives
                    // nothing, so the model leaves the list empty for it.
                    branchRows(k, p.first, p.second, &line, &other);
                    drawLine(now, k, line, other, p.second);
                }
                done << QStringLiteral("paste@%1,%2").arg(p.first).arg(p.second);
            } else if (kind == 12 || kind == 13) {
                // The symbol dialog on a double click: a step or transition renumbered
                // (a step's note too), or a new step on an empty step cell.
                const QList<CellAt> at = cellsWhere([&](int r, int c) {
                    const int here = model.kindAt(r, c);
                    // Occupied steps may be renumbered and empty cells on a step row may get a new
                    // step. Transitions follow with stricter conditions.
                    if (here == Step || (here == Empty && r % 3 == 0))
                        return true;
                    if (here != Transition)
                        return false;
                    const int below = model.kindAt(r + 1, c);
                    const int above = model.kindAt(r - 1, c);
                    // Left out are transitions with a branch part or another transition directly
                    // next to them, and those whose line below would run into an open branch.
                    return !(r % 3 == 1 &&
                             (below == ParallelDivergenceMiddle || below == ParallelDivergenceEnd ||
                              below == Transition)) &&
                           !(r % 3 == 2 && (above == ParallelConvergenceMiddle ||
                                            above == ParallelConvergenceEnd)) &&
                           !(r % 3 == 1 && below == Empty &&
                             startOrMiddle(model.kindAt(r + 1, c - 1))) &&
                           r < lastRow;
                });
                if (at.isEmpty())
                    continue;
                // Mostly a symbol already there.
                QList<CellAt> symbols;
                for (const CellAt &c : at)
                    if (model.kindAt(c.first, c.second) != Empty)
                        symbols << c;
                // In three of four cases a cell with a symbol is taken, because changing a present
                // symbol tests more than placing a new one.
                const CellAt p = !symbols.isEmpty() && rng.bounded(4u) ? pick(symbols) : pick(at);
                const ModelCell cell = model.at(p.first, p.second);
                const bool transition = cell.kind == Transition;
                int n = 0;
                // Draws until the number is free, from 0 to 19 for transitions and 10 to 39 for
                // steps, so the dialog has no reason to refuse it.
                do
                    n = transition ? int(rng.bounded(20u)) : 10 + int(rng.bounded(30u));
                while (transition ? model.transitionUsed(n) : model.stepUsed(n));
                const QString note = QStringLiteral("note %1").arg(step);
                click(p);
                ui.answerDialog(dialog(n, note));
                const QRect r = view->visualRect(view->model()->index(p.first, p.second));
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
                QCOMPARE(ui.pendingAnswers(), 0);
                // The code stays with the symbol in both cases. The note goes to the step alone,
                // as a transition has none in the model.
                if (transition)
                    transitionAt(now, p.first, p.second, {Transition, n, false, {}, cell.lines});
                else
                    now[p] = {Step, n, false, note, cell.lines};
                done << QStringLiteral("dialog@%1,%2").arg(p.first).arg(p.second);
            } else {
                // Code typed into a step or transition without code and compiled into
                // its cell.
                QList<CellAt> at;
                // Cells without code are chosen, so the typed rung does not mix with lines already
                // in the ladder.
                for (auto it = model.cells.cbegin(); it != model.cells.cend(); ++it)
                    if ((it->kind == Step || it->kind == Transition) && it->lines.isEmpty())
                        at << it.key();
                if (at.isEmpty())
                    continue;
                // Often the step just edited, whose edit an Undo may take back next.
                const CellAt p = at.contains(lastEdited) && rng.bounded(2u) ? lastEdited : pick(at);
                click(p);
                SFCRightTableView *ladder = sfc->rightWidget()->ladder();
                ladder->setFocus();
                ladder->setCurrentCell(0, 1);
                // The kind decides the second line: a transition closes with TRAN and a step
                // drives an output.
                const bool transition = model.kindAt(p.first, p.second) == Transition;
                for (const auto &key :
                     {qMakePair(Qt::Key_L, QStringLiteral("d X%1").arg(step % 8)),
                      transition ? qMakePair(Qt::Key_T, QStringLiteral("ran"))
                                 : qMakePair(Qt::Key_O, QStringLiteral("ut Y1"))}) {
                    // Each key has its own interaction, inside the one of the round, and its
                    // answer must be used before the next key is sent.
                    tvtest::ScriptedInteraction typing;
                    typing.answerDialog(typed(key.second));
                    QTest::keyClick(ladder, key.first);
                    QCOMPARE(typing.pendingAnswers(), 0);
                }
                QVERIFY(sfc->rightWidget()->isDirty());
                TV_TRIGGER(w.actionPlc()->compileAction);
                QVERIFY2(!sfc->rightWidget()->isDirty(), qPrintable(done.join(' ')));
                // The remainder by 8 keeps the operand between X0 and X7. The model gets the same
                // text with blanks, which is why chartContent() replaces the tabs.
                model.convert(p.first, p.second,
                              {QStringLiteral("LD X%1").arg(step % 8),
                               transition ? QStringLiteral("TRAN") : QStringLiteral("OUT Y1")});
                done << QStringLiteral("code@%1,%2").arg(p.first).arg(p.second);
                expectEdit = false;
                undoNext = rng.bounded(2u) == 1;
                ++conversions;
            }
            if (expectEdit) {
                // A moved transition counts as the edited cell; otherwise it is the first changed
                // cell in row order. A later conversion prefers this cell.
                if (edited.first >= 0)
                    lastEdited = edited;
                else if (!now.isEmpty())
                    lastEdited = now.firstKey();
                // The model decides by itself whether anything changed. A tool that repeats the
                // present state gives no undo step, neither here nor in the chart.
                if (model.edit(now)) {
                    ++edits;
                    done.last() += QLatin1Char('+');
                }
            }
            // The check runs after each round and prints both contents with the log, so the first
            // wrong action is the last one listed.
            QVERIFY2(describe(chartContent(chart)) == describe(model.cells),
                     qPrintable(done.join(' ') + QStringLiteral("\n  chart: ") +
                                describe(chartContent(chart)) + QStringLiteral("\n  model: ") +
                                describe(model.cells)));
        }
        QVERIFY(activate());
        // Model and chart are taken back side by side until the model has no steps left. The menu
        // must then be closed as well, or the chart holds a step too many.
        while (model.canUndo()) {
            view->setFocus();
            TV_TRIGGER(edit->undoAction);
            model.undo();
        }
        QVERIFY(!edit->undoAction->isEnabled());
        QCOMPARE(describe(chartContent(chart)), describe(model.cells));
        // The new chart again, with the code converted into cells the edits kept.
        ModelCells kept = first;
        // Converted code is not undone, so the initial step and the first transition may hold
        // lines that the new chart did not have. These are copied into the expected picture before
        // the comparison.
        kept[qMakePair(0, 0)].lines = model.at(0, 0).lines;
        kept[qMakePair(1, 0)].lines = model.at(1, 0).lines;
        QCOMPARE(describe(model.cells), describe(kept));
        // The way forward again uses the cells as each Undo left them, so the last state returns
        // with its converted code.
        while (model.canRedo()) {
            view->setFocus();
            TV_TRIGGER(edit->redoAction);
            model.redo();
        }
        QVERIFY(!edit->redoAction->isEnabled());
        QCOMPARE(describe(chartContent(chart)), describe(model.cells));
        // The limits make sure that a seed has really mixed edits, conversions and undo steps; the
        // counts in the message help in choosing another seed.
        QVERIFY2(edits >= 15 && conversions >= 2 && undos >= 5,
                 qPrintable(QStringLiteral("the run made too few edits to test: %1 edits, %2 "
                                           "conversions, %3 undos and redos")
                                .arg(edits)
                                .arg(conversions)
                                .arg(undos)));
    }

    // A block renamed or removed beside the shown one leaves the shown block, its title
    // and its unconverted code alone, without a question; the shown block renamed keeps
    // its code too. A save and a reopen find each chart under its own name.
    void renamingAndRemovingKeepTheShownBlock()
    {
        MainWindow &w = window();
        SFCWnd *sfc = openSfcProject(
            "Names.tvp",
            {{"000:Block", fileBytes(smallChart("Block", 0, 0, {}))},
             {"001:Second", fileBytes(smallChart("Second", 1, 1, {"LD X9", "OUT Y9"}))},
             {"002:Third", ladderOnlyBlock("Third", 2)}});
        QVERIFY(sfc);
        QVERIFY(openBlock(sfc, "000:Block", "Block"));
        QVERIFY(QTest::qWaitForWindowActive(&w));
        SFCLeftTableView *view = sfc->currentView();
        view->setFocus();
        clickCell(view, 0, 0);
        QVERIFY(typeRung(sfc->rightWidget()->ladder()));
        // The unconverted rung is what the following renames and the removal could lose, so its
        // presence is made sure of first.
        QVERIFY(sfc->rightWidget()->isDirty());

        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Rename");
            ui.answerDialog(renameTo("Renamed"));
            // The No is there in case a question appears, so that a fault ends in a failed check
            // on the texts and not in an open dialog.
            ui.answerButton(QMessageBox::No);
            QVERIFY(openTreeMenu("001:Second"));
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        QCOMPARE(titles(sfc), (QStringList{"Block", "Renamed", "Third"}));
        // The same pointer shows that the shown view was kept and not replaced by a new one for
        // the same block.
        QCOMPARE(sfc->currentView(), view);
        QVERIFY(sfc->windowTitle().startsWith("MAIN Block"));
        QVERIFY(sfc->rightWidget()->isDirty());
        QVERIFY(findTreeItem(tree().model(), "001:Renamed").isValid());

        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Rename");
            ui.answerDialog(renameTo("Shown"));
            ui.answerButton(QMessageBox::No);
            QVERIFY(openTreeMenu("000:Block"));
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        QCOMPARE(titles(sfc), (QStringList{"Shown", "Renamed", "Third"}));
        QCOMPARE(sfc->currentView(), view);
        // The title takes the new name and still names the step, as the code shown has not
        // changed.
        QCOMPARE(sfc->windowTitle(), QStringLiteral("MAIN Shown(Step: 0)"));
        QVERIFY(sfc->rightWidget()->isDirty());

        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Remove");
            // Ok confirms the removal. The Yes stands by for a further question, and the filter
            // then checks that none of them was about unconverted code.
            ui.answerButton(QMessageBox::Ok);
            ui.answerButton(QMessageBox::Yes);
            QVERIFY(openTreeMenu("002:Third"));
            QCOMPARE(ui.messageTexts().filter("unconverted"), QStringList());
        }
        QCOMPARE(titles(sfc), (QStringList{"Shown", "Renamed"}));
        QCOMPARE(sfc->currentView(), view);
        QVERIFY(view->isVisible());
        QVERIFY(sfc->rightWidget()->isDirty());

        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionFile()->saveAction());
        }
        // The save has converted the rung into the step before writing, so the reopened project
        // must contain it.
        QVERIFY(!sfc->rightWidget()->isDirty());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        sfc = sfcWindow();
        QVERIFY(sfc);
        QCOMPARE(titles(sfc), (QStringList{"Shown", "Renamed"}));
        const SfcChart &shown = sfc->blockViews().at(0)->chart();
        const SfcChart &renamed = sfc->blockViews().at(1)->chart();
        QCOMPARE(shown.cellAt(0, 0)->number(), 0);
        // Each chart is checked by its step number and its code, so two files exchanged under the
        // new names would fail.
        QCOMPARE(shown.cellAt(0, 0)->lines().join('|').replace('\t', ' '),
                 QStringLiteral("LD X3|OUT Y1"));
        QCOMPARE(renamed.cellAt(0, 0)->number(), 1);
        QCOMPARE(renamed.cellAt(0, 0)->lines(), (QStringList{"LD X9", "OUT Y9"}));
    }

    void removingBlocks()
    {
        SFCWnd *sfc = openSfcProject("Remove.tvp", {{"000:Block", fileBytes(fullChart())},
                                                    {"001:Second", ladderOnlyBlock("Second", 1)}});
        QVERIFY(sfc);
        // The block to be removed is the shown one, so the window has to move on to the block that
        // is left.
        QVERIFY(openBlock(sfc, "001:Second", "Second"));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Remove");
            ui.answerButton(QMessageBox::Ok);
            QVERIFY(openTreeMenu("001:Second"));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(titles(sfc), QStringList{"Block"});
        QCOMPARE(sfc->currentView()->title(), QStringLiteral("Block"));
        // The tree must lose the entry too, since a click on it would lead to a block that no
        // longer exists.
        QVERIFY(!findTreeItem(tree().model(), "001:Second").isValid());

        // The only block stays, as a fresh chart with the same title.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Remove");
            ui.answerButton(QMessageBox::Ok);
            QVERIFY(openTreeMenu("000:Block"));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(titles(sfc), QStringList{"Block"});
        const SfcChart &chart = sfc->currentView()->chart();
        // The fresh chart has its step, transition and line again, and the former second column is
        // empty, so nothing of the old chart is left.
        QCOMPARE(chart.kindAt(0, 0), int(Step));
        QCOMPARE(chart.cellAt(0, 0)->number(), 0);
        QVERIFY(chart.cellAt(0, 0)->note().isEmpty());
        QCOMPARE(chart.kindAt(1, 0), int(Transition));
        QCOMPARE(chart.kindAt(2, 0), int(VerticalLine));
        QCOMPARE(chart.kindAt(2, 1), 0);
        // The number tables have to follow the new chart: step 0 is taken, while the old step 20
        // and the jumps to 22 are free again.
        QVERIFY(sfc->numberTables()->stepUsed[0]);
        QVERIFY(!sfc->numberTables()->stepUsed[20]);
        QCOMPARE(sfc->numberTables()->jumpCount[22], 0);
    }

    // Removing the only block empties it: a change the save must write, and a close
    // must ask about.
    void removingTheOnlyBlockIsSaved()
    {
        MainWindow &w = window();
        SFCWnd *sfc = openSfcProject("Only.tvp", {{"000:Block", fileBytes(fullChart())}});
        QVERIFY(sfc);
        // The stored block is kept so that the save can be shown to have written something else.
        // The check for an empty result guards against a wrong member name.
        const QByteArray before = shelltest::memberData(m_path, "Block.pgm");
        QVERIFY(!before.isEmpty());
        QCOMPARE(sfc->currentView()->comment(), QStringLiteral("Filling line one"));
        // Save is closed at first, so its being open after the removal shows that the removal
        // marked the project as changed.
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Remove");
            ui.answerButton(QMessageBox::Ok);
            QVERIFY(openTreeMenu("000:Block"));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        // The entry stays in the tree because a project keeps one block, while its comment is
        // cleared with the chart.
        QVERIFY(findTreeItem(tree().model(), "000:Block").isValid());
        QVERIFY(sfc->currentView()->comment().isEmpty());
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionFile()->saveAction());
            QVERIFY(ui.messageTexts().isEmpty());
        }
        // The comparison is made on the file itself, as the window would show the empty chart even
        // if the save had skipped the block.
        QVERIFY(shelltest::memberData(m_path, "Block.pgm") != before);
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        sfc = sfcWindow();
        QVERIFY(sfc);
        QCOMPARE(titles(sfc), QStringList{"Block"});
        // Comment and note are both empty after the reopen, so neither the old file nor a part of
        // it came back.
        QVERIFY(sfc->blockViews().at(0)->comment().isEmpty());
        QVERIFY(sfc->blockViews().at(0)->chart().cellAt(0, 0)->note().isEmpty());
    }
};

TV_TEST_CLASS(TestSfcWindow)
#include "tst_sfcwindow.moc"
