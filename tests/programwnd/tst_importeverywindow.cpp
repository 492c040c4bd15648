// A program import with every window kind registered, as the program registers them:
// the cross-reference window, there from the project's opening, takes the imported
// program's uses, and the event loop keeps running while it does.
#include "../shell/shellfixture.h"

#include "actionfile.h"
#include "crossrefview.h"
#include "crosswnd.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "modulewindows.h"
#include "outputdock.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "scriptedwaitprogress.h"
#include "temphome.h"
#include "testregistry.h"
#include "useraction.h"
#include "waitprogress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardItem>
#include <QTableView>
#include <QTest>
#include <QTimer>

// Imports a program of 12000 operand uses through the project tree and watches the cross-reference
// table fill. The test writes the program file, lets a scripted menu and file dialog choose it,
// and has a timer count the event loop passes that see the table partly filled. Afterwards it
// compares the new rows with the list of uses it built alongside the file. The progress delay and
// poll interval are static settings, so init() saves them and cleanup() puts them back.
class TestImportEveryWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    int m_delay = 0;
    int m_poll = 0;

    MainWindow &window() { return m_shell->window(); }
    // Null when there is no cross-reference window of the expected class or it has no view; the
    // caller checks this before the import.
    QAbstractItemModel *crossUses()
    {
        auto *cross = qobject_cast<crossWnd *>(window().middleWin()->getCrossWnd());
        return cross && cross->view() ? cross->view()->usageTable()->model() : nullptr;
    }
    // Right click on Program Block, Import, and path chosen in the file dialog.
    void importThroughTree(const QString &path)
    {
        ProjectTreeView &tree = *window().projectTreeDock()->getTreeView();
        auto *model = qobject_cast<ProjectTreeModel *>(tree.model());
        QVERIFY(model);
        QStandardItem *root = model->rootItem();
        QModelIndex index;
        // Stops at the first child with the wanted text. A missing root or item leaves the index
        // invalid, which the check below catches.
        for (int r = 0; root && r < root->rowCount() && !index.isValid(); ++r)
            if (root->child(r)->text() == QLatin1String("Program Block"))
                index = root->child(r)->index();
        // A failed check returns from this helper only, not from the test; the test then fails on
        // the missing import message.
        QVERIFY(index.isValid());
        tvtest::ScriptedInteraction ui;
        // The answers are set before the menu is requested, because the menu and the file dialog
        // are served while the signal below is being handled.
        ui.answerMenu(QStringLiteral("Import"));
        ui.answerText(path);
        tree.setCurrentIndex(index);
        emit tree.customContextMenuRequested(tree.visualRect(index).center());
    }

private slots:
    void initTestCase() { registerEveryWindowKind(); }
    void cleanupTestCase()
    {
        // The factories are held by the class and not by a window, so they would outlast this test
        // class unless each kind is emptied.
        for (WND_TYPE kind :
             {WND_PROGRAM, WND_SYMBOL, WND_MONITOR, WND_BATCH_MONITOR, WND_CROSS, WND_DATA_BLOCK,
              WND_SFC, WND_CAM, WND_FUNCTION_BLOCK, WND_EXTENSION, WND_BOARD})
            MiddleWin::setWndFactory(kind, {});
    }
    void init()
    {
        m_delay = tv::GuiWorkProgress::delayMs();
        m_poll = tv::GuiWorkProgress::pollMs();
        m_shell = std::make_unique<shelltest::Shell>();
        const QString project = m_shell->home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(project));
        window().show();
        QVERIFY(m_shell->openThroughFileMenu(project));
    }
    void cleanup()
    {
        tv::GuiWorkProgress::setDelayMs(m_delay);
        tv::GuiWorkProgress::setPollMs(m_poll);
        {
            // Answers No to a question that closing may raise about the project, so the close does
            // not wait for a user. It must stay alive until the action has run.
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(window().actionFile()->closeAction());
        }
        m_shell.reset();
    }

    // The uses of a large program are made into the cross-reference's rows with the event
    // loop running between pieces of them (the loop asked to run at every look, so that
    // the count follows the work and not the machine's speed): once in a thousand uses at
    // least. The rows are the program's uses in its order, as without the pieces.
    void crossReferenceTakesTheImportWithEventsRunning()
    {
        QAbstractItemModel *uses = crossUses();
        QVERIFY(uses);
        // Rows present before the import are the baseline; the new ones are expected behind them,
        // from this row number on.
        const int before = uses->rowCount();
        const int rungs = 3000;
        QByteArray body;
        QStringList expected;
        for (int i = 0; i < rungs; ++i) {
            // The operands are in the order of the four instructions below. Rung 501 gives X5, M1,
            // M701 and Y5. The first M runs from 0 to 499 and the second from 500 to 799, so the
            // two never coincide within a rung.
            const QStringList operands{
                QStringLiteral("X%1").arg(i % 8), QStringLiteral("M%1").arg(i % 500),
                QStringLiteral("M%1").arg(500 + i % 300), QStringLiteral("Y%1").arg(i % 8)};
            body += QStringLiteral("LD %1\nAND %2\nAND %3\nOUT %4\n")
                        .arg(operands.at(0), operands.at(1), operands.at(2), operands.at(3))
                        .toLatin1();
            expected << operands;
        }
        const QString path = m_shell->home().path(QStringLiteral("source/uses.pgm"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            // The file object lives only in this block, so it is closed and its data written out
            // before the import reads the path.
            QFile f(path);
            const QByteArray text =
                "AllProgram\nProgram Title\nMAIN\nModeType:0\nrowCount:1\nNetwork Stl Start\n" +
                body + "Program Stl End\n";
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        }
        tv::GuiWorkProgress::setDelayMs(0);
        // With an interval of 0 the work does not wait for time to pass before it lets events run,
        // so the number of passes does not depend on a fast or slow machine.
        tv::GuiWorkProgress::setPollMs(0);
        tvtest::ScriptedWaitProgress progress;
        int passesWhileFilling = 0;
        QTimer probe;
        // A zero interval lets the timer fire whenever the event loop runs, so its count shows how
        // often the import gave way to events.
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&] {
            const int n = uses->rowCount();
            // Both bounds are strict: passes before the first new row or after the last one do not
            // count, only those that see a partly filled table.
            if (n > before && n < before + expected.size())
                ++passesWhileFilling;
        });
        probe.start();
        importThroughTree(path);
        probe.stop();
        QCOMPARE(window().outputDock()->messages(), QStringList{"Import succeed ."});
        QCOMPARE(progress.ends, 1);
        // 3000 rungs with 4 operands make 12000 uses, so at least 12 passes are required.
        QVERIFY2(passesWhileFilling >= expected.size() / 1000,
                 qPrintable(QStringLiteral("%1 passes for %2 uses")
                                .arg(passesWhileFilling)
                                .arg(expected.size())));
        QCOMPARE(uses->rowCount(), before + expected.size());
        QStringList shown;
        for (int r = before; r < uses->rowCount(); ++r) {
            // Column 3 only has to be filled; the program name in column 1 and the operand in
            // column 0 are compared exactly.
            QVERIFY2(!uses->index(r, 3).data().toString().isEmpty(),
                     qPrintable(QString::number(r)));
            QCOMPARE(uses->index(r, 1).data().toString(), QStringLiteral("MAIN"));
            shown << uses->index(r, 0).data().toString();
        }
        // Compares the whole sequence, so a row lost, doubled or moved where two pieces of the
        // work meet would show.
        QCOMPARE(shown, expected);
    }
};

TV_TEST_CLASS(TestImportEveryWindow)
#include "tst_importeverywindow.moc"
