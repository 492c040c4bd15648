// The SFC program against the controller emulator over TCP, from the running program:
// monitoring marks the steps whose S devices the controller holds on.
#include "../shell/shellfixture.h"
#include "sfcfixtures.h"
#include "sfcproject.h"

#include "actiondebug.h"
#include "actionfile.h"
#include "actionplc.h"
#include "menuplcwritedialog.h"
#include "outputdock.h"
#include "programwnd.h"
#include "readprojectdlg.h"
#include "communication.h"
#include "controller.h"
#include "linktest.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "plc.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "sfcchart.h"
#include "sfclefttableview.h"
#include "sfcwnd.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace sfctest;
using linktest::answerProgress;
using shelltest::buttonOf;
using shelltest::waitClosed;

namespace {

// Depth-first search over column 0: an item is compared before its children, and its whole subtree
// before the next sibling. The text must match exactly, and the first match in that order wins, so
// duplicates further down are never reached. With no match the result is an invalid index, which
// callers have to test before use.
QModelIndex findItem(const QAbstractItemModel *m, const QString &text,
                     const QModelIndex &parent = QModelIndex())
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (i.data().toString() == text)
            return i;
        const QModelIndex inner = findItem(m, text, i);
        if (inner.isValid())
            return inner;
    }
    return {};
}

// A transfer dialog of the PLC menu run as the user does: parameters and program,
// Execute, the progress left to run.
template <class Dialog>
QStringList transferThroughMenu(QAction *action)
{
    // The handler is registered before the action is triggered below, because the dialog appears
    // while the trigger is still running. It captures ui by reference so it can script the nested
    // progress dialog too, and ui therefore has to outlive the trigger.
    tvtest::ScriptedInteraction ui;
    ui.answerDialog([&](QDialog *d) {
        d->show();
        auto *dialog = qobject_cast<Dialog *>(d);
        // A dialog of another class is rejected without executing anything, so the caller notices
        // it through the missing success message in the output dock.
        if (!dialog)
            return int(QDialog::Rejected);
        buttonOf(d, QStringLiteral("Parameter and Program"))->click();
        // The answer for the progress has to be queued before Execute is clicked, since the click
        // itself starts the transfer.
        answerProgress(ui);
        dialog->executeButton()->click();
        return waitClosed(d);
    });
    QString why;
    // When the action can't be triggered, the reason comes back as the only list entry, so callers
    // can print it just like the message texts of a completed run.
    if (!tvtest::triggerAsUser(action, &why))
        return {why};
    return ui.messageTexts();
}

// The selection chart of the conversion's worked example, with action and condition
// lines as the code area writes them.
FileSpec selectionBlock()
{
    // Transition lines: tr(1) gives "LD X1" and "TRAN". In the table below the input number is one
    // above the cell number, so transition 0 waits for X1 and transition 5 for X6.
    const auto tr = [](int n) {
        return QStringList{QStringLiteral("LD X%1").arg(n), QStringLiteral("TRAN")};
    };
    const auto act = [](int n) { return QStringList{QStringLiteral("OUT Y%1").arg(n)}; };
    FileSpec s;
    s.header = QStringLiteral("Block");
    // Entries start with row, column, kind and number, and end with the code lines. Rows 4 to 8
    // hold two parallel columns: X2, Y21, X4 on the left and X3, Y22, X5 on the right, joining
    // again before step 23. The first step carries a condition as well as an output, so the
    // comparison also covers a step with more than one line.
    s.cells = {{0, 0, 1, 0, false, QString(), {"LD X7", "OUT Y0"}},
               {1, 0, 3, 0, false, {}, tr(1)},
               {2, 0, 16, 1},
               {3, 0, 1, 20, false, QString(), act(20)},
               {4, 0, 10, 1},
               {4, 1, 12, 1},
               {5, 0, 3, 1, false, {}, tr(2)},
               {5, 1, 3, 2, false, {}, tr(3)},
               {6, 0, 1, 21, false, QString(), act(21)},
               {6, 1, 1, 22, false, QString(), act(22)},
               {7, 0, 3, 3, false, {}, tr(4)},
               {7, 1, 3, 4, false, {}, tr(5)},
               {8, 0, 13, 1},
               {8, 1, 15, 1},
               {9, 0, 1, 23, false, QString(), act(23)},
               {10, 0, 3, 5, false, {}, tr(6)},
               {11, 0, 16, 1},
               {12, 0, 2, 0}};
    return s;
}

// Flattens a chart into one string, row by row, so two charts can be compared and a mismatch read
// directly. A transition at row 1, column 0 with number 0 and the lines "LD X1" and "TRAN" becomes
// "(1,0)3#0[LD X1]".
QString layoutOf(const SfcChart &c)
{
    QStringList out;
    for (int r = 0; r < c.rowCount(); ++r)
        for (int col = 0; col < sfc::kColumns; ++col) {
            const SFCChartCell *cell = c.cellAt(r, col);
            // Empty cells are left out, so charts that differ only in the number of blank rows
            // give the same text.
            if (cell->kind() == 0)
                continue;
            QString text = QStringLiteral("(%1,%2)%3").arg(r).arg(col).arg(cell->kind());
            // Only kinds 1 to 3 show their number; for the other kinds a differing number does not
            // affect the comparison.
            if (cell->kind() <= 3)
                text += QLatin1Char('#') + QString::number(cell->number());
            QStringList lines = cell->lines();
            // TRAN is dropped so the comparison doesn't depend on whether a chart stores that
            // closing line.
            lines.removeAll(QStringLiteral("TRAN"));
            if (!lines.isEmpty())
                text += QLatin1Char('[') + lines.join(QLatin1Char(';')) + QLatin1Char(']');
            out << text;
        }
    return out.join(QLatin1Char(' '));
}

// Samples one painted pixel, 10 right and 12 down from the cell's corner. visualRect and the
// grabbed image both use viewport coordinates, which agree at a device pixel ratio of 1. The cell
// must be scrolled into view, as a position outside the image yields an invalid colour.
QColor cellPixel(SFCLeftTableView *view, int row, int column)
{
    const QImage shot = view->viewport()->grab().toImage();
    return shot.pixelColor(view->visualRect(view->model()->index(row, column)).topLeft() +
                           QPoint(10, 12));
}

} // namespace

class TestSfcRoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<linktest::FastTimings> m_fast;
    // The server is built on a raw pointer to this controller, so the controller must be created
    // first and destroyed last. The declaration order gives the same result if the members are
    // destroyed without cleanup().
    std::unique_ptr<tvemu::Controller> m_controller;
    std::unique_ptr<tvemu::TcpEmulator> m_server;
    std::unique_ptr<shelltest::Shell> m_shell;

    MainWindow &window() { return m_shell->window(); }
    // Looks the window up afresh on each call and gives null when there is none or it has another
    // type, so callers check the result and call again after anything that may replace the window.
    SFCWnd *sfcWindow()
    {
        return qobject_cast<SFCWnd *>(
            window().middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
    }
    bool clickTreeEntry(const QString &text)
    {
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = findItem(t.model(), text);
        if (!at.isValid())
            return false;
        // Items under a collapsed branch have an empty visual rectangle, and the click needs a
        // point inside the viewport, hence expanding and scrolling first.
        t.expandAll();
        t.scrollTo(at);
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        return true;
    }

private slots:
    void initTestCase()
    {
        registerSfcWindow();
        registerProgramWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_SFC, {});
        MiddleWin::setWndFactory(WND_PROGRAM, {});
    }
    void init()
    {
        m_fast = std::make_unique<linktest::FastTimings>();
        m_controller = std::make_unique<tvemu::Controller>();
        m_server = std::make_unique<tvemu::TcpEmulator>(m_controller.get());
        m_server->start();
        PLC::setLibraryFolder(linktest::realLibraryFolder());
        m_shell = std::make_unique<shelltest::Shell>();
        window().resize(1280, 800);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        // The port is read after start() and captured by value, so the provider needs no access to
        // the server object.
        const quint16 port = m_server->port();
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
    }
    // Runs after failed tests as well. The shell goes first, while the emulator can still answer
    // it; then the global provider and library folder are reset, and the server is destroyed
    // before the controller it points to.
    void cleanup()
    {
        m_shell.reset();
        tvlink::setEthernetTargetProvider({});
        PLC::setLibraryFolder(QString());
        m_server.reset();
        m_controller.reset();
        m_fast.reset();
    }

    // Monitoring from the Debug menu: the shown chart marks a step while the
    // controller's S device of its number is on, and clears the mark when it goes off.
    void monitoringMarksActiveSteps()
    {
        const QString path = m_shell->home().path("projects/Online.tvp");
        QVERIFY(makeSfcProject(path, {{"000:Block", fileBytes(fullChart())}}));
        QVERIFY(m_shell->openThroughFileMenu(path));
        communication::instance()->setLinkType(4);
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("000:Block"));
        TV_TRY_VERIFY(sfc->currentView()->isVisible());
        SFCLeftTableView *view = sfc->currentView();
        const SfcChart &chart = view->chart();
        // S20 belongs to the step at row 3, column 0, and S0 to the one at row 0. Setting it
        // before monitoring starts means the first readings already find it on.
        m_controller->setDevice(QStringLiteral("S"), 20, 1);

        ActionDebug *debug = window().actionDebug();
        debug->monitoringAction->setChecked(true);
        // Handlers of the toggle run inside setChecked, so this catches one that takes the check
        // back.
        QVERIFY(debug->monitoringAction->isChecked());
        TV_TRY_VERIFY(communication::instance()->isRunning());
        const QColor green(0, 250, 27);
        TV_TRY_COMPARE(chart.cellAt(3, 0)->monitorState(), 1);
        // A 0 is meaningful only after the wait above has seen a mark arrive; before any reading
        // it would prove nothing.
        QCOMPARE(chart.cellAt(0, 0)->monitorState(), 0);
        TV_TRY_COMPARE(cellPixel(view, 3, 0), green);
        QVERIFY(cellPixel(view, 0, 0) != green);

        // The two devices swap roles, which tests clearing an existing mark and setting a new one,
        // first in the chart's state and then in the painted pixels.
        m_controller->setDevice(QStringLiteral("S"), 20, 0);
        m_controller->setDevice(QStringLiteral("S"), 0, 1);
        TV_TRY_COMPARE(chart.cellAt(3, 0)->monitorState(), 0);
        TV_TRY_COMPARE(chart.cellAt(0, 0)->monitorState(), 1);
        TV_TRY_COMPARE(cellPixel(view, 0, 0), green);
        QVERIFY(cellPixel(view, 3, 0) != green);

        debug->monitoringAction->setChecked(false);
        // The communication may end some time after the action is unchecked, so its end is waited
        // for before the view is checked.
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        QVERIFY(!view->monitorRunning());
    }

    // PLC > Compile All names the block as the tree does ("000:Block"), with its step count, as the
    // output names other programs.
    void compileNamesTheBlock()
    {
        MainWindow &w = window();
        const QString path = m_shell->home().path("projects/Named.tvp");
        QVERIFY(makeSfcProject(path, {{"000:Block", fileBytes(selectionBlock())}}));
        QVERIFY(m_shell->openThroughFileMenu(path));
        QVERIFY(sfcWindow());
        QVERIFY(w.actionPlc()->compileAllAction->isEnabled());
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        const QStringList out = w.outputDock()->messages();
        QCOMPARE(out.last(), QStringLiteral("Compile succeed ."));
        // Matches a whole line such as "000:Block.pgm (57 Step)" and captures the count. If the
        // capture were not a number, toInt() would give 0 and fail the check below.
        const QRegularExpression named(QStringLiteral("^000:Block\\.pgm\\s*\\((\\d+) Step\\)$"));
        const QStringList lines = out.filter(named);
        QCOMPARE(lines.size(), 1);
        QVERIFY(named.match(lines.first()).captured(1).toInt() > 0);
        QVERIFY2(out.filter(QStringLiteral("SFC")).isEmpty(), qPrintable(out.join('\n')));
    }

    // The SFC project compiled from the PLC menu and written to the controller gives
    // the machine code of a ladder project holding the same step-ladder list; read back
    // into the SFC project, the list rebuilds the same chart.
    void writeReadBackAndEqualMachineCode()
    {
        MainWindow &w = window();
        const QString path = m_shell->home().path("projects/Written.tvp");
        QVERIFY(makeSfcProject(path, {{"000:Block", fileBytes(selectionBlock())}}));
        QVERIFY(m_shell->openThroughFileMenu(path));
        communication::instance()->setLinkType(4);
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        // Kept as text, because the read further down rebuilds the charts this came from.
        const QString written = layoutOf(sfc->blockViews().first()->chart());

        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QCOMPARE(w.outputDock()->messages().last(), QStringLiteral("Compile succeed ."));
        // This copy is used again after the SFC project is closed, as the source of the ladder
        // program.
        const QStringList list = sfc->programStl();
        QCOMPARE(list.first(), QStringLiteral("STL S0"));
        QCOMPARE(list.last(), QStringLiteral("RET"));
        QVERIFY(!list.contains(QStringLiteral("TRAN")));

        const QStringList shown =
            transferThroughMenu<MenuPLCWriteDialog>(w.actionPlc()->writeAction);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                 qPrintable(w.outputDock()->messages().join('\n') + '\n' + shown.join('\n')));
        const int span = 0x30000;
        const QByteArray sfcCode = m_controller->readMemory(tvemu::Controller::Code, 0, span);
        // At least one byte must be nonzero; otherwise the later comparison could pass on two
        // blank memories.
        QVERIFY(sfcCode.count('\0') < span);

        // PLC > Read into the same project: the blocks come back from the list.
        transferThroughMenu<readProjectDlg>(w.actionPlc()->readAction);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Upload succeed .")),
                 qPrintable(w.outputDock()->messages().join('\n')));
        // The window is looked up again, since the read may have replaced the one found earlier.
        sfc = sfcWindow();
        QVERIFY(sfc);
        QCOMPARE(sfc->blockViews().size(), 1);
        QCOMPARE(sfc->blockViews().first()->blockMode(), 1);
        QCOMPARE(layoutOf(sfc->blockViews().first()->chart()), written);

        // A ladder project with the same list, compiled and written the same way.
        {
            // The inner scope limits the scripted No to this close, so it can't answer a message
            // box of the later steps.
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(w.actionFile()->closeAction());
        }
        QVERIFY(!project::instance());
        const QString ladderPath = m_shell->home().path("projects/Ladder.tvp");
        QVERIFY(shelltest::makeProject(ladderPath));
        QVERIFY(m_shell->openThroughFileMenu(ladderPath));
        communication::instance()->setLinkType(4);
        auto *main =
            qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
        QVERIFY(main);
        main->importProgram(1, QString(), list);
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        QCOMPARE(w.outputDock()->messages().last(), QStringLiteral("Compile succeed ."));
        // Clears what the SFC project wrote, so the comparison can't succeed on code left over
        // from that download.
        m_controller->writeMemory(tvemu::Controller::Code, 0, QByteArray(span, '\0'));
        transferThroughMenu<MenuPLCWriteDialog>(w.actionPlc()->writeAction);
        QVERIFY(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")));
        QByteArray ladderCode = m_controller->readMemory(tvemu::Controller::Code, 0, span);
        // The ladder project's main program ends with FEND (code 1Ch) before END, which a
        // step-ladder program assembled from charts has not: apart from it, the same code.
        int first = 0;
        // Finds the first differing byte; the bound stops the loop if the two images are
        // identical, which the next check then reports.
        while (first < span && ladderCode.at(first) == sfcCode.at(first))
            ++first;
        QVERIFY(first < span);
        QCOMPARE(ladderCode.mid(first, 2).toHex(), QByteArray("1c00"));
        QCOMPARE(sfcCode.mid(first, 2).toHex(), QByteArray("0f00")); // END
        // Removing the two FEND bytes moves the rest forward. Ladder code "… 1c00 0f00" becomes "…
        // 0f00", lining up with the SFC code. The ladder array is now two bytes shorter, so both
        // sides are compared over span - 2 bytes.
        ladderCode.remove(first, 2);
        QCOMPARE(ladderCode.left(span - 2).toHex(), sfcCode.left(span - 2).toHex());
    }
};

TV_TEST_CLASS(TestSfcRoad)
#include "tst_sfcroad.moc"
