// The motion tools in the running program: the quick button "PID Config" puts the PID
// wizard's instruction list into MAIN as one undo step (RZ30 ladder, RZ50 function-block
// network).
#include "../fb/fbfixtures.h"
#include "../sfc/rz50sfcproject.h"
#include "../sfc/sfcfixtures.h"
#include "../sfc/sfcproject.h"
#include "../shell/shellfixture.h"

#include "actiongroups.h"
#include "actionladdertool.h"
#include "addmotioncontrolinsdlg.h"
#include "buttonstabledock.h"
#include "codeareamodel.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "insmodule.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "pidconfiguredlg.h"
#include "programtableview.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "sfclefttableview.h"
#include "sfcrightcell.h"
#include "sfcrighttableview.h"
#include "sfcrightwidget.h"
#include "sfcrighttablewidgetrz50.h"
#include "sfcwnd.h"
#include "shearwizarddlgs.h"
#include "ui_shearwizards.h"
#include "symboltableenum.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QDataStream>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>

using Lines = QList<QStringList>;

namespace {

// The full list, in order, that the wizard gives when its form is confirmed unchanged. The tests
// also pick from it by position: 0 is the first contact, 1 to 6 are the moves, 7 is the trigger
// contact and 8 the PID box, so adding or reordering a line means revisiting each at() and mid()
// below.
const Lines kPidExample{{"LD", "X0"},
                        {"MOV", "K100", "D202"},
                        {"MOV", "K0", "D203"},
                        {"MOV", "K0", "D204"},
                        {"MOV", "K1", "D205"},
                        {"MOV", "K0", "D206"},
                        {"MOV", "K0", "D208"},
                        {"LD", "X0"},
                        {"PID", "D200", "D201", "D202", "D227"}};

// Gives an element the same shape as one entry of kPidExample, the mnemonic followed by its
// operands, so placed cells compare directly with the expected list. An element without a
// definition yields "?", which makes the comparison fail with a readable difference. The pointer
// itself must not be null; callers check that first.
QStringList line(const instructionBaseClass *e)
{
    return QStringList{e->definition() ? e->definition()->mnemonic() : QStringLiteral("?")} +
           e->operands();
}

// Answers the PID wizard with "Confirm", keeping a picture of it when asked.
std::function<int(QDialog *)> confirmWizard(int &seen, const QString &picture = QString())
{
    // The counter is held by reference, so the caller's variable has to outlive the scripted
    // interaction that runs this answer. The picture name is copied, because the default argument
    // is gone once confirmWizard returns.
    return [&seen, picture](QDialog *d) {
        auto *dlg = qobject_cast<PIDConfigureDlg *>(d);
        // Another kind of dialog is turned away without being counted, so the caller's check that
        // seen is 1 fails instead of passing on the wrong window.
        if (!dlg)
            return int(QDialog::Rejected);
        // Counted before the window is shown or clicked: seen tells that the wizard opened, not
        // that Confirm went through. The tests prove the latter by the undo count and the placed
        // cells.
        ++seen;
        dlg->show();
        if (!QTest::qWaitForWindowExposed(dlg))
            return int(QDialog::Rejected);
        if (!picture.isEmpty())
            dlg->grab().save(QCoreApplication::applicationDirPath() + '/' + picture);
        QPushButton *confirm = shelltest::buttonOf(dlg, QStringLiteral("Confirm"));
        if (!confirm)
            return int(QDialog::Rejected);
        // The click runs the form's own Confirm handling, and the answer is whatever that left in
        // result(). Returning a fixed Accepted here would pass even if the button did nothing.
        QTest::mouseClick(confirm, Qt::LeftButton);
        dlg->hide();
        return dlg->result();
    };
}

} // namespace

// Drives the whole main window by mouse clicks and actions, and checks the editors' cells and undo
// stacks afterwards. Every test function, and every data row of one, gets a new Shell from init(),
// so no open project or undo history carries over between them.
class TestMotionRoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;

    MainWindow &window() { return m_shell->window(); }
    // Finds the button by its place, the ninth in the dock, and returns null when the dock has
    // fewer. Only pidIntoTheLadder checks the null case and the button's text; the other tests
    // click the result directly, so a reordered dock shows up there first.
    QToolButton *pidButton()
    {
        const QList<QToolButton *> b = window().quickButtonDock()->buttons();
        return b.size() > 8 ? b.at(8) : nullptr;
    }
    bool doubleClickTreeEntry(const QString &text) { return treeClick(text, true); }
    bool clickTreeEntry(const QString &text) { return treeClick(text, false); }
    bool treeClick(const QString &text, bool twice);

    // A project of the model whose MAIN holds one empty two-row network, opened from the
    // File menu, MAIN's window opened from the tree and its first cell clicked.
    void openFbMain(const QString &name, const QString &model, fbProgramWnd *&w)
    {
        const QString path = m_shell->home().path(QStringLiteral("projects/%1.tvp").arg(name));
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"), {"MAIN"}, model));
        {
            fbtest::File f;
            fbtest::Net net;
            net.rows = {QList<fbtest::Cell>(), QList<fbtest::Cell>()};
            net.height = 2 * 72 + 37;
            f.networks << net;
            // The file is appended to, because makeProject has already written the project and a
            // plain write would truncate it. The stream and the file live in this inner block so
            // that the data is flushed and the file closed before the File menu opens it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            QDataStream out(&file);
            out << QStringLiteral("MAIN.pgm") << fbtest::scrambled(fbtest::plainStream(f));
        }
        QVERIFY(m_shell->openThroughFileMenu(path));
        QVERIFY(doubleClickTreeEntry(QStringLiteral("MAIN")));
        w = qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("MAIN")));
        QVERIFY(w);
        fbCodeArea *area = w->contentFrame()->item(0)->codeArea();
        // The click below is sent to a widget position, so the area has to be on screen first.
        // Opening from the tree may finish only after events have run, hence a polling check
        // instead of a single one.
        TV_TRY_VERIFY(area->isVisible());
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                          QPoint(area->cellWidth() / 2, 18 + 36));
    }

private slots:
    void initTestCase()
    {
        // The window kinds are registered once for the class, before init() builds the first
        // Shell, since opening a project or a tree entry needs the matching factory.
        registerProgramWindow();
        registerFbProgramWindow();
        registerSymbolWindow();
        registerSfcWindow();
    }
    void cleanupTestCase()
    {
        // The factories are held statically by MiddleWin and would outlast this class. Setting
        // empty ones takes back the four registrations of initTestCase; a kind added there needs
        // its line here as well.
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
        MiddleWin::setWndFactory(WND_SFC, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        window().resize(1280, 900);
        window().show();
        // The tests send mouse events to positions inside child widgets, which need a laid out and
        // exposed window. A failure here fails the test before its body runs.
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup() { m_shell.reset(); }

    // RZ30: the block goes into the ladder at the cursor; Cancel inserts nothing; one Undo
    // takes all nine instructions away, Redo brings them back.
    void pidIntoTheLadder()
    {
        const QString path = m_shell->home().path("projects/Pid.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(m_shell->openThroughFileMenu(path));
        auto *p = qobject_cast<programWnd *>(
            window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
        QVERIFY(p);
        window().middleWin()->setActiveSubWindow(p);
        programTableView *view = p->getTableView();
        // This cell is the origin of all the positions expected further down: the first contact
        // lands in it, and the moves go in the column to its right.
        view->setCurrentCell(1, 1);
        // Counts are compared with this starting value and not with zero, so the test does not
        // depend on what opening the program may have put on the stack.
        const int steps = view->undoStack()->count();
        QToolButton *button = pidButton();
        QVERIFY(button && button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("PID Config"));

        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([](QDialog *d) {
                return qobject_cast<PIDConfigureDlg *>(d) ? int(QDialog::Rejected) : -1;
            });
            QTest::mouseClick(button, Qt::LeftButton);
            // The scripted answer has been used up, so the unchanged undo count below speaks for a
            // cancelled wizard and not for one that never opened.
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(view->undoStack()->count(), steps);

        int seen = 0;
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(confirmWizard(seen, QStringLiteral("pid-wizard.png")));
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(seen, 1);
        QCOMPARE(view->undoStack()->count(), steps + 1);
        // Reads the grid anew at each call, so the same lambda serves after the insertion, after
        // Undo and after Redo. Empty cells are skipped: a misplaced instruction makes the list
        // shorter than kPidExample, and a complete Undo makes it empty.
        auto placed = [view] {
            Lines lines;
            // The contact, the six moves one under another, the trigger and PID below.
            const QList<QPoint> at{{1, 1}, {2, 1},  {2, 3},  {2, 5}, {2, 7},
                                   {2, 9}, {2, 11}, {1, 13}, {2, 13}};
            for (const QPoint &pt : at) {
                // The points are written as column, row, while cellAt takes the row first, hence y
                // before x. The point {2, 3} is row 3, column 2, the second move. In this ladder
                // the moves stand two rows apart: rows 1, 3, 5, 7, 9 and 11, with the trigger and
                // PID on row 13.
                const ladderCell *c = view->getNetworkData()->cellAt(pt.y(), pt.x());
                if (c && c->element())
                    lines << line(c->element());
            }
            return lines;
        };
        QCOMPARE(placed(), kPidExample);
        view->undoStack()->undo();
        QVERIFY(placed().isEmpty());
        view->undoStack()->redo();
        QCOMPARE(placed(), kPidExample);
    }

    // RZ50: the same nine instructions in the current network of the function-block
    // window, one undo step.
    void pidIntoAnFbNetwork()
    {
        fbProgramWnd *w = nullptr;
        openFbMain(QStringLiteral("Pid50"), QStringLiteral("RZ50/60TD"), w);
        if (QTest::currentTestFailed())
            return;
        QUndoStack *undo = w->contentFrame()->undoStack();
        const int steps = undo->count();
        // Collects the instructions of the first network column by column, and within a column
        // from the top. Positions are not reported, only this order, and elements whose type code
        // is not positive are left out. The network began empty, so whatever is found came from
        // the wizard.
        auto all = [w] {
            Lines lines;
            fbCodeArea *a = w->contentFrame()->item(0)->codeArea();
            for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                for (int r = 0; r < 64; ++r)
                    if (const codeAreaCell *cell = a->cellAt(r, c);
                        cell && cell->element() && cell->element()->typeCode() > 0)
                        lines << line(cell->element());
            return lines;
        };
        int seen = 0;
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(confirmWizard(seen));
            QTest::mouseClick(pidButton(), Qt::LeftButton);
            // The insertion reports a refusal in a message box. Passing the collected texts on
            // makes a failure show the reason.
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        QCOMPARE(seen, 1);
        QCOMPARE(undo->count(), steps + 1);
        // Column by column: both contacts first, then the moves and the PID box.
        Lines expected{kPidExample.at(0), kPidExample.at(7)};
        // In terms of kPidExample the order becomes 0, 7, then 1 to 6, then 8. The trigger contact
        // moves ahead of the moves because it shares the first contact's column.
        expected << kPidExample.mid(1, 6) << kPidExample.at(8);
        QCOMPARE(all(), expected);
        undo->undo();
        QVERIFY(all().isEmpty());
    }

    // A step of an RZ30 SFC block takes the wizard's list as the ladder does, whatever the
    // number of moves the form gives (six, or ten with both change alarms valid): the
    // contact, the moves on its branch, the trigger contact and the PID box below, one
    // undo step.
    void pidIntoAStepLadder_data()
    {
        QTest::addColumn<bool>("alarms");
        QTest::addColumn<int>("moves");
        // The row names count whole lists: the moves plus the first contact, the trigger contact
        // and the PID box, so 6 + 3 = 9 and 10 + 3 = 13.
        QTest::newRow("nine lines") << false << 6;
        QTest::newRow("thirteen lines") << true << 10;
    }
    void pidIntoAStepLadder()
    {
        QFETCH(bool, alarms);
        QFETCH(int, moves);
        const QString path = m_shell->home().path("projects/PidSteps.tvp");
        QVERIFY(sfctest::makeSfcProject(path,
                                        {{"000:Block", sfctest::fileBytes(sfctest::fullChart())}}));
        QVERIFY(m_shell->openThroughFileMenu(path));
        auto *sfc =
            qobject_cast<SFCWnd *>(window().middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry(QStringLiteral("000:Block")));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        SFCLeftTableView *view = sfc->currentView();
        // Choosing a cell of the chart comes first, since the ladder beside it belongs to the
        // chosen cell. The ladder is looked at only after this click, and the wait below holds
        // until it is both visible and enabled.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(3, 0)).center());
        SFCRightTableView *ladder = sfc->rightWidget()->ladder();
        QVERIFY(ladder);
        TV_TRY_VERIFY(ladder->isVisible() && ladder->isEnabled());
        QTest::mouseClick(ladder->viewport(), Qt::LeftButton, {},
                          ladder->visualRect(ladder->model()->index(0, 1)).center());
        // The expected positions below are counted from row 0, column 1. If the click missed that
        // column, the test stops here and not with a confusing list difference later.
        QCOMPARE(ladder->currentIndex().column(), 1);
        const int steps = ladder->undoStack()->count();
        Lines confirmed;
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([alarms, &confirmed](QDialog *d) {
                auto *dlg = qobject_cast<PIDConfigureDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->show();
                // Each of these two radio buttons adds to the moves the form produces; with both
                // chosen there are ten in place of six. Without them the form stays as it opened,
                // which is the case kPidExample describes.
                if (alarms) {
                    QTest::mouseClick(dlg->radio(2, 1), Qt::LeftButton);
                    QTest::mouseClick(dlg->radio(3, 1), Qt::LeftButton);
                }
                QTest::mouseClick(shelltest::buttonOf(dlg, QStringLiteral("Confirm")),
                                  Qt::LeftButton);
                // Keeps the list the form itself stands for after Confirm, so its length can be
                // checked apart from what the ladder received. Only the size is used: 9 or 13
                // lines.
                dlg->getInstructionList(confirmed);
                dlg->hide();
                return dlg->result();
            });
            QTest::mouseClick(pidButton(), Qt::LeftButton);
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        QCOMPARE(confirmed.size(), moves + 3);
        QCOMPARE(ladder->undoStack()->count(), steps + 1);
        // Mnemonic and operands of one grid cell in the shape of a kPidExample entry. An empty or
        // absent cell gives an empty list, which the check after Undo relies on.
        const auto text = [ladder](int r, int c) {
            const SFCRightCell *cell = ladder->gridModel()->cellAt(r, c);
            if (!cell || !cell->element())
                return QStringList();
            QStringList ops;
            cell->getOperands(ops);
            return QStringList{cell->mnemonic()} + ops;
        };
        // Reads the cells in the order of the wizard's list: the contact at (0, 1), the moves down
        // column 2 from row 0, then the trigger and the PID box on the next row. With ten moves
        // these fill rows 0 to 9 and the last two cells are on row 10. Here the moves take one row
        // each, unlike in the RZ30 ladder window.
        Lines placed{text(0, 1)};
        for (int r = 0; r < moves; ++r)
            placed << text(r, 2);
        placed << text(moves, 1) << text(moves, 2);
        // Only the untouched form gives the example word for word. With the alarms chosen, the
        // checks below cover what both cases share: the first contact, the PID line and the number
        // of moves.
        if (!alarms)
            QCOMPARE(placed, kPidExample);
        QCOMPARE(placed.first(), kPidExample.first());
        QCOMPARE(placed.last(), kPidExample.last());
        // value(0) gives an empty string for an empty cell, where at(0) would assert, so a missing
        // move appears as a wrong count.
        QCOMPARE(int(std::count_if(placed.cbegin(), placed.cend(),
                                   [](const QStringList &l) { return l.value(0) == "MOV"; })),
                 moves);
        // The branch ends at the last move: the trigger contact feeds the PID box alone.
        QCOMPARE(ladder->gridModel()->cellAt(moves - 1, 2)->links(), int(SFCRightCell::LinkUp));
        QStringList lines;
        // The grid is also turned into instruction text, which shows that the inserted cells and
        // links form a ladder that converts. The white space is then reduced to single blanks, so
        // the comparison below does not depend on the separators convertGrid writes.
        QVERIFY(ladder->convertGrid(lines));
        for (QString &l : lines)
            l = l.simplified();
        QCOMPARE(lines.filter(QStringLiteral("MOV")).size(), moves);
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"LD X0", "PID D200 D201 D202 D227"}));
        ladder->undoStack()->undo();
        // The first and the last cell of the block stand for the whole: both being empty after one
        // undo() shows that contact and PID box were placed in the same step.
        QVERIFY(text(0, 1).isEmpty() && text(moves, 2).isEmpty());
    }

    // The block takes the cursor's column and the boxes' width behind it: with the cursor
    // in the last column the moves and the PID box have nowhere to go, and a part of the
    // block is no block. Nothing goes in and the user is told; with room the same row
    // takes it. The columns are counted from the right edge (32) and the widest box.
    void pidWhereTheBlockHasNoRoom_data()
    {
        QTest::addColumn<QString>("editor");
        // A value of -1 asks for the last column. Otherwise it shifts the cursor left: at 0 the
        // widest box runs one column past the edge, at 1 it ends exactly on it.
        QTest::addColumn<int>("fromEdge");
        QTest::addColumn<bool>("fits");
        for (const char *editor : {"ladder", "steps"}) {
            QTest::addRow("%s, last column", editor) << editor << -1 << false;
            QTest::addRow("%s, one column short", editor) << editor << 0 << false;
            QTest::addRow("%s, just room", editor) << editor << 1 << true;
        }
    }
    void pidWhereTheBlockHasNoRoom()
    {
        QFETCH(QString, editor);
        QFETCH(int, fromEdge);
        QFETCH(bool, fits);
        // The width comes from the instruction's definition, with 1 as the smallest value and as
        // the fallback for a type that has no definition, so the column arithmetic below stays
        // usable.
        const auto widthOf = [](int type) {
            const instructionDefinition *d = insModule::instance()->definitionByType(type);
            return d ? qMax(1, d->width()) : 1;
        };
        // Each editor branch fills in these four, and the checks at the end are then written once
        // for both. The row stays 0 for the step ladder; the ladder window uses row 1.
        std::function<QStringList(int, int)> text;
        QUndoStack *undo = nullptr;
        int row = 0;
        int column = 0;
        // Called in each branch after its project is open. The formula comes down to 32 - widest -
        // fromEdge. If the widest box took 3 columns, fromEdge 1 would give column 28, with the
        // box on 29 to 31, the last one; fromEdge 0 would give 29, with the box reaching for
        // column 32, which does not exist.
        const auto columnFor = [&] {
            if (fromEdge < 0)
                return 31;
            const int widest = qMax(widthOf(PIDConfigureDlg::moveTypeCode()),
                                    widthOf(PIDConfigureDlg::pidTypeCode()));
            return 32 - 1 - widest - fromEdge + 1;
        };
        if (editor == QLatin1String("ladder")) {
            const QString path = m_shell->home().path("projects/PidRoom.tvp");
            QVERIFY(shelltest::makeProject(path));
            QVERIFY(m_shell->openThroughFileMenu(path));
            auto *p = qobject_cast<programWnd *>(
                window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
            QVERIFY(p);
            window().middleWin()->setActiveSubWindow(p);
            programTableView *view = p->getTableView();
            row = 1;
            column = columnFor();
            view->setCurrentCell(row, column);
            undo = view->undoStack();
            text = [view](int r, int c) {
                const ladderCell *cell = view->getNetworkData()->cellAt(r, c);
                return cell && cell->element() ? line(cell->element()) : QStringList();
            };
        } else {
            const QString path = m_shell->home().path("projects/PidRoomSteps.tvp");
            QVERIFY(sfctest::makeSfcProject(
                path, {{"000:Block", sfctest::fileBytes(sfctest::fullChart())}}));
            QVERIFY(m_shell->openThroughFileMenu(path));
            auto *sfc = qobject_cast<SFCWnd *>(
                window().middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
            QVERIFY(sfc);
            QVERIFY(clickTreeEntry(QStringLiteral("000:Block")));
            TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
            SFCLeftTableView *view = sfc->currentView();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(3, 0)).center());
            SFCRightTableView *ladder = sfc->rightWidget()->ladder();
            QVERIFY(ladder);
            TV_TRY_VERIFY(ladder->isVisible() && ladder->isEnabled());
            column = columnFor();
            const QModelIndex at = ladder->model()->index(0, column);
            // A column near the right edge can lie outside the visible part, where a click at its
            // rectangle would miss the viewport. Scrolling has to come before visualRect is asked,
            // since the rectangle depends on the scroll position.
            ladder->scrollTo(at);
            QTest::mouseClick(ladder->viewport(), Qt::LeftButton, {},
                              ladder->visualRect(at).center());
            QCOMPARE(ladder->currentIndex().column(), column);
            undo = ladder->undoStack();
            text = [ladder](int r, int c) {
                const SFCRightCell *cell = ladder->gridModel()->cellAt(r, c);
                if (!cell || !cell->element())
                    return QStringList();
                QStringList ops;
                cell->getOperands(ops);
                return QStringList{cell->mnemonic()} + ops;
            };
        }
        const int steps = undo->count();
        int seen = 0;
        // Declared at function level, unlike in the tests above, because the collected messages
        // are read down to the last line.
        tvtest::ScriptedInteraction ui;
        ui.answerDialog(confirmWizard(seen));
        QTest::mouseClick(pidButton(), Qt::LeftButton);
        // The wizard opens and is confirmed in all cases; lack of room is found out only when its
        // list is to be inserted.
        QCOMPARE(seen, 1);
        if (fits) {
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
            QCOMPARE(undo->count(), steps + 1);
            QCOMPARE(text(row, column), kPidExample.first());
            // The first move stands directly right of the contact on the same row, so this cell
            // shows that the box side of the block arrived too.
            QCOMPARE(text(row, column + 1), kPidExample.at(1));
            return;
        }
        // A refusal must leave no trace: neither an undo step nor a contact left behind at the
        // cursor from a half-done insertion.
        QCOMPARE(undo->count(), steps);
        QVERIFY(text(row, column).isEmpty());
        QVERIFY(!ui.messageTexts().isEmpty());
        QVERIFY2(ui.messageTexts().last().startsWith("The PID instructions were not inserted"),
                 qPrintable(ui.messageTexts().join('\n')));
    }

    // Confirmed where no editor takes the list (a symbol table in use, the step code of an
    // RZ50 SFC block): the user is told.
    void pidWithoutATakingEditor_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("symbol table") << "symbols";
        QTest::newRow("RZ50 step code") << "rz50 steps";
    }
    void pidWithoutATakingEditor()
    {
        QFETCH(QString, where);
        if (where == QLatin1String("symbols")) {
            const QString path = m_shell->home().path("projects/PidNowhere.tvp");
            QVERIFY(shelltest::makeProject(path));
            QVERIFY(m_shell->openThroughFileMenu(path));
            QVERIFY(clickTreeEntry(QStringLiteral("GlobalSymbol")));
            MdiWindowBase *symbols =
                window().middleWin()->findWnd(WND_SYMBOL, QStringLiteral("GlobalSymbol"));
            QVERIFY(symbols);
            // Besides being visible, the symbol window must be the current one, since the case is
            // about what happens while it is in use.
            TV_TRY_VERIFY(symbols->isVisible() &&
                          window().middleWin()->currentSubWindow() == symbols);
        } else {
            sfctest::FileSpec chart;
            chart.cells = {
                {0, 0, 1, 0, false, QString(), {QStringLiteral("LD\tM0")}},
                {1, 0, 3, 0, false, {}, {QStringLiteral("LD\tX0"), QStringLiteral("TRAN")}},
                {3, 0, 1, 20, false, QString(), {}},
            };
            const QString path = m_shell->home().path("projects/PidSteps50.tvp");
            QVERIFY(sfctest::makeRz50SfcProject(path, sfctest::fileBytes(chart)));
            QVERIFY(m_shell->openThroughFileMenu(path));
            auto *sfc = qobject_cast<SFCWnd *>(
                window().middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
            QVERIFY(sfc);
            QVERIFY(clickTreeEntry(QStringLiteral("000:Block")));
            TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
            SFCLeftTableView *view = sfc->currentView();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(0, 0)).center());
            // Makes the SFC window the active one explicitly, so the refusal is due to its step
            // code and not to some other window being in front.
            window().middleWin()->setActiveSubWindow(sfc);
        }
        int seen = 0;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog(confirmWizard(seen));
        QTest::mouseClick(pidButton(), Qt::LeftButton);
        QCOMPARE(seen, 1);
        // The whole list is compared, so exactly one message may appear, and it is the same for
        // both places.
        QCOMPARE(ui.messageTexts(),
                 QStringList{"The PID instructions were not inserted: make a program shown as a "
                             "ladder diagram the active window, click the cell to insert them "
                             "at and try again."});
    }

    // The ladder tool's recombination element on an RZ50 function-block network opens the
    // motion-control dialog; its instruction and operands land at the cursor, one undo step.
    void motionDialogFromAnFbNetwork()
    {
        fbProgramWnd *w = nullptr;
        openFbMain(QStringLiteral("Motion"), QStringLiteral("RZ50"), w);
        if (QTest::currentTestFailed())
            return;
        actionLadderTool *tools = window().actionLadder();
        QVERIFY(tools);
        QUndoStack *undo = w->contentFrame()->undoStack();
        const int steps = undo->count();

        int chosen = 0;
        QStringList typed;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&chosen, &typed](QDialog *d) {
            auto *dlg = qobject_cast<addMotionControlInsDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            // A dialog without input fields is rejected as well. In that case chosen stays 0 and
            // the comparison with 300 below fails.
            if (!QTest::qWaitForWindowExposed(dlg) || dlg->inputCount() == 0)
                return int(QDialog::Rejected);
            dlg->grab().save(QCoreApplication::applicationDirPath() + "/motion-dialog.png");
            for (int i = 0; i < dlg->inputCount(); ++i) {
                QLineEdit *e = dlg->inputEdit(i);
                e->setFocus();
                e->selectAll();
                // The text is typed in lower case and expected in upper case: d10 has to arrive as
                // D10, d11 as D11. Selecting everything first makes the keys replace what the
                // field held.
                QTest::keyClicks(e, QStringLiteral("d%1").arg(10 + i));
                typed << QStringLiteral("D%1").arg(10 + i);
            }
            for (int i = 0; i < dlg->outputCount(); ++i) {
                dlg->outputEdit(i)->setText(QStringLiteral("m%1").arg(i));
                typed << QStringLiteral("M%1").arg(i);
            }
            // The instruction is left as the dialog preselects it and only read, so the later
            // comparison with 300 also checks the preselection.
            chosen = dlg->instructionBox()->currentData().toInt();
            QTest::mouseClick(dlg->confirmButton(), Qt::LeftButton);
            dlg->hide();
            return dlg->result();
        });
        TV_TRIGGER(tools->action(actionLadderTool::Recombination));
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(chosen, 300);
        QCOMPARE(undo->count(), steps + 1);
        // The box goes in on the cursor's row, where the code area places boxes.
        auto placed = [w] {
            // Searches row 0 for the first element of type 300, whatever its column, and returns
            // its operands. These are compared with typed, which holds the inputs first and the
            // outputs after them. No such element gives an empty list, as expected after Undo.
            fbCodeArea *a = w->contentFrame()->item(0)->codeArea();
            for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                if (const codeAreaCell *cell = a->cellAt(0, c);
                    cell && cell->element() && cell->element()->typeCode() == 300)
                    return cell->element()->operands();
            return QStringList();
        };
        QCOMPARE(placed(), typed);
        undo->undo();
        QVERIFY(placed().isEmpty());
    }

    // The same element in the step code of an RZ50 SFC block: the dialog opens, Cancel
    // inserts nothing, Confirm puts the chosen instruction at the cursor.
    void motionDialogFromAStepCodeArea()
    {
        sfctest::FileSpec chart;
        chart.cells = {
            {0, 0, 1, 0, false, QString(), {QStringLiteral("LD\tM0"), QStringLiteral("OUT\tY0")}},
            {1, 0, 3, 0, false, {}, {QStringLiteral("LD\tX0"), QStringLiteral("TRAN")}},
            {3, 0, 1, 20, false, QString(), {}},
        };
        const QString path = m_shell->home().path("projects/Steps.tvp");
        QVERIFY(sfctest::makeRz50SfcProject(path, sfctest::fileBytes(chart)));
        QVERIFY(m_shell->openThroughFileMenu(path));
        auto *sfc =
            qobject_cast<SFCWnd *>(window().middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry(QStringLiteral("000:Block")));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        auto *area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        QVERIFY(area);
        TV_TRY_VERIFY(area->isVisible());
        SFCLeftTableView *view = sfc->currentView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, 0)).center());
        // The chart click has to have loaded the chosen cell into the code area before a position
        // in that area is clicked.
        QCOMPARE(area->model().cellKind(), 1);
        // Vertically this is 2 * 72 + 36 = 180, the middle of the third row. The lambda below
        // therefore looks in row 2 for the inserted element.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                          QPoint(area->cellWidth() / 2, 2 * 72 + 36));
        auto placed = [area] {
            for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                if (const codeAreaCell *cell = area->cellAt(2, c);
                    cell && cell->element() && cell->element()->typeCode() == 300)
                    return cell->element()->operands();
            return QStringList();
        };
        QAction *element = window().actionLadder()->action(actionLadderTool::Recombination);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([](QDialog *d) {
                return qobject_cast<addMotionControlInsDlg *>(d) ? int(QDialog::Rejected) : -1;
            });
            TV_TRIGGER(element);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        // Checked between the two runs, so that an instruction left by Cancel cannot pass for the
        // one Confirm inserts.
        QVERIFY(placed().isEmpty());
        QStringList typed;
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([&typed](QDialog *d) {
                auto *dlg = qobject_cast<addMotionControlInsDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                for (int i = 0; i < dlg->inputCount(); ++i)
                    dlg->inputEdit(i)->setText(QStringLiteral("k%1").arg(i + 1));
                for (int i = 0; i < dlg->outputCount(); ++i)
                    dlg->outputEdit(i)->setText(QStringLiteral("m%1").arg(20 + i));
                int type = 0;
                // Here typed is filled by the dialog and not by the test: it is what the dialog
                // hands on to the editor. Another type than 300 is rejected, so nothing is placed
                // and the final comparison fails.
                dlg->getInstruction(type, typed);
                return type == 300 ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            TV_TRIGGER(element);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        // Without this, an empty typed and an empty placed() would compare equal. It also guards
        // first(), which must not be called on an empty list.
        QVERIFY(!typed.isEmpty());
        QCOMPARE(typed.first(), QStringLiteral("K1"));
        QCOMPARE(placed(), typed);
    }

    // The wizards belong to the window's wizard actions (no menu shows them): the chase
    // wizard opens with its curves, and Auto Generate FB reaches the action group.
    void shearWizardsOfTheWindow()
    {
        ActionWizard *wizards = window().actionWizard();
        // The spy has to be connected before the wizard opens, because the signal is expected
        // while the dialog is still being answered.
        QSignalSpy generate(wizards, &ActionWizard::changeCodeModel);
        QStringList opened;
        tvtest::ScriptedInteraction ui;
        // Two answers are queued, one for each trigger() below, and opened records the class names
        // in the order the dialogs came up. Both are rejected, so the signal counted at the end
        // comes from the button click and not from accepting a dialog.
        ui.answerDialog([&opened](QDialog *d) {
            opened << QString::fromLatin1(d->metaObject()->className());
            if (auto *chase = qobject_cast<chaseShearWizardDlg *>(d)) {
                chase->show();
                if (QTest::qWaitForWindowExposed(chase))
                    chase->grab().save(QCoreApplication::applicationDirPath() + "/chase-shear.png");
                QTest::mouseClick(chase->form()->pb_Fb, Qt::LeftButton);
                chase->hide();
            }
            return int(QDialog::Rejected);
        });
        ui.answerDialog([&opened](QDialog *d) {
            opened << QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        wizards->chaseShearAction()->trigger(); // only its shortcut reaches it
        wizards->flyingShearAction()->trigger();
        QCOMPARE(opened, (QStringList{"chaseShearWizardDlg", "flyingShearWizardDlg"}));
        // Exactly one: the button of the chase wizard is pressed once, and the flying wizard is
        // closed untouched.
        QCOMPARE(generate.count(), 1);
        QVERIFY(ui.messageTexts().isEmpty());
    }

    // The tree's "MotContSymbol" shows the enumeration table, and the area's symbol
    // services answer its constants before the global symbols.
    void motionSymbolWindow()
    {
        const QString path = m_shell->home().path("projects/Axes.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"), {"MAIN"},
                                       QStringLiteral("RZ50")));
        QVERIFY(m_shell->openThroughFileMenu(path));
        QVERIFY(clickTreeEntry(QStringLiteral("MotContSymbol")));
        auto *w = qobject_cast<symbolWnd *>(
            window().middleWin()->findWnd(WND_SYMBOL, QStringLiteral("MotContSymbol")));
        QVERIFY(w);
        symbolTableEnum *table = w->enumTable();
        QVERIFY(table);
        TV_TRY_VERIFY(table->isVisible());
        QCOMPARE(table->rowCount(), 73);
        QCOMPARE(table->item(69, 0)->text(), QStringLiteral("COORD_SYSTEM"));
        QCOMPARE(table->item(10, 0)->text(), QStringLiteral("AXIS_REF_AXISGROUPID"));
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        MiddleWin *area = window().middleWin();
        // Asked of the window area and not of the table, as the editors would resolve a name: a
        // constant answers with its value in K notation.
        QCOMPARE(area->symbolToAddress(QStringLiteral("Axis8")), QStringLiteral("K8"));
        QCOMPARE(area->symbolToAddress(QStringLiteral("mcBM_Buffered")), QStringLiteral("K1"));
        QStringList symbols, values;
        area->updateMotContSymbols(QStringLiteral("BufferMode"), symbols, values);
        QCOMPARE(symbols.size(), 6);
        QCOMPARE(values.last(), QStringLiteral("K5"));
        QVERIFY(table->grab().save(QCoreApplication::applicationDirPath() + "/motion-symbols.png"));
    }

    // A language switch re-texts the open table and the notes the editors' tooltips take;
    // the constants and their addresses stay.
    void motionSymbolsFollowTheLanguage()
    {
        const QString path = m_shell->home().path("projects/Axes.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"), {"MAIN"},
                                       QStringLiteral("RZ50")));
        QVERIFY(m_shell->openThroughFileMenu(path));
        QVERIFY(clickTreeEntry(QStringLiteral("MotContSymbol")));
        auto *w = qobject_cast<symbolWnd *>(
            window().middleWin()->findWnd(WND_SYMBOL, QStringLiteral("MotContSymbol")));
        QVERIFY(w);
        symbolTableEnum *table = w->enumTable();
        QVERIFY(table);
        // Flattens the first three columns row by row, with an empty string for a missing item.
        // The list always holds three entries per row, which lets the row count be checked below
        // as its size divided by 3.
        const auto texts = [table] {
            QStringList all;
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < 3; ++c)
                    all << (table->item(r, c) ? table->item(r, c)->text() : QString());
            return all;
        };
        // Looks up a constant by its type and address and joins name and note with a bar, so that
        // one comparison covers both. After the switch only the part behind the bar may differ.
        const auto note = [table] {
            QString symbol, note;
            table->enumSymbolAndNote(QStringLiteral("AxisId"), QStringLiteral("K1"), symbol, note);
            return symbol + '|' + note;
        };
        const QStringList english = texts();
        QCOMPARE(table->item(1, 2)->text(), QStringLiteral("Real axis"));
        QCOMPARE(note(), QStringLiteral("Axis1|Real axis"));

        window().switchLanguage(1);
        // The first check after the switch polls, since the new texts may arrive only after events
        // have run; those following can then compare at once.
        TV_TRY_COMPARE(table->item(1, 2)->text(), QStringLiteral("实轴"));
        QCOMPARE(note(), QStringLiteral("Axis1|实轴"));
        QCOMPARE(table->rowCount(), english.size() / 3);
        QCOMPARE(table->item(1, 0)->text().trimmed(), QStringLiteral("Axis1"));
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("K1"));
        QCOMPARE(window().middleWin()->symbolToAddress(QStringLiteral("Axis8")),
                 QStringLiteral("K8"));

        window().switchLanguage(0);
        // Compares every cell with the snapshot taken before the first switch, so a text that
        // stays in the other language or a shifted row is found anywhere in the table.
        TV_TRY_COMPARE(texts(), english);
        QCOMPARE(note(), QStringLiteral("Axis1|Real axis"));
    }
};

// Finds the entry by its text and clicks it through the tree's viewport, so the view's own mouse
// handling runs. Returns false when there is no such entry. It does not wait for a window to open;
// callers look that up or poll for it themselves.
bool TestMotionRoad::treeClick(const QString &text, bool twice)
{
    ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
    const QModelIndex at = fbtest::findTreeItem(t.model(), text);
    if (!at.isValid())
        return false;
    // Expanding comes first, then scrolling, then visualRect: an item under a collapsed parent has
    // no rectangle, and one scrolled out of view has one outside the viewport, where the click
    // would miss.
    t.expandAll();
    t.scrollTo(at);
    if (twice)
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
    else
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
    return true;
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file, so its meta-object code has to be compiled here.
TV_TEST_CLASS(TestMotionRoad)
#include "tst_motionroad.moc"
