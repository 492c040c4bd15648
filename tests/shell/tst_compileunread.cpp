// PLC > Compile All of an opened project whose programs nobody has shown yet: the
// programs are checked from their files, and everything the compile leaves (step
// lists and counts, the download's instruction lines, the output dock, the
// cross-reference) is what the same compile leaves once every program has been read.
// A program checked that way shows, once opened, the ladder the check laid out; the
// save after the compile keeps the files of the programs nobody read as they were.
#include "shellfixture.h"

#include "actionfile.h"
#include "actionplc.h"
#include "crossrefview.h"
#include "crosswnd.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"

#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QStandardItem>
#include <QTableView>
#include <QTest>

namespace {

const QStringList kPrograms{"MAIN", "SUB1", "SUB2", "SUB3"};

// What a Compile All leaves behind.
struct Outcome
{
    QStringList dock;
    QStringList download;
    QStringList steps; // per program: its step count and step list
    QStringList uses;  // the cross-reference rows
};

} // namespace

class TestCompileUnread : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    programWnd *program(const QString &name)
    {
        return qobject_cast<programWnd *>(area().findWnd(WND_PROGRAM, name));
    }
    QStringList pending()
    {
        QStringList out;
        for (const QString &name : kPrograms)
            if (programWnd *p = program(name); p && p->isPending())
                out << name;
        return out;
    }
    bool close()
    {
        m_ui->answerButton(QMessageBox::No);
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->closeAction()))
            return false;
        m_ui->clear();
        return !project::instance();
    }
    bool save()
    {
        window().setProjectModified();
        return tvtest::triggerAsUserOrWarn(window().actionFile()->saveAction()) &&
               !window().actionFile()->saveAction()->isEnabled();
    }
    // The project as made, its container bytes: each compile saves over it.
    bool reopen(const QByteArray &container)
    {
        if (project::instance() && !close())
            return false;
        QFile::remove(m_path);
        return shelltest::putFile(m_path, container) && m_shell->openThroughFileMenu(m_path);
    }
    // A click on the program's item of the tree.
    void openFromTree(const QString &name)
    {
        ProjectTreeView &tree = *window().projectTreeDock()->getTreeView();
        auto &model = *qobject_cast<ProjectTreeModel *>(tree.model());
        QStandardItem *item = model.rootItem();
        for (const QString &text : {QStringLiteral("Program Block"), name}) {
            QStandardItem *next = nullptr;
            for (int r = 0; item && r < item->rowCount() && !next; ++r)
                if (item->child(r)->text() == text)
                    next = item->child(r);
            item = next;
        }
        QVERIFY2(item, qPrintable(name));
        const QModelIndex index = item->index();
        tree.expand(index.parent());
        tree.scrollTo(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
        QVERIFY2(program(name) && program(name)->isVisible(), qPrintable(name));
    }
    QStringList layoutOf(const QString &name)
    {
        programWnd *p = program(name);
        if (!p || !p->getTableView())
            return {"<no ladder " + name + ">"};
        const ladderData *grid = p->getTableView()->getNetworkData();
        QStringList out{QStringLiteral("%1 rows").arg(grid->rowCount())};
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < ladderRow::kColumns; ++c) {
                const ladderCell *cell = grid->rows().at(r)->cell(c);
                if (cell->element() || cell->links())
                    out << QStringLiteral("%1,%2 %3 %4")
                               .arg(r)
                               .arg(c)
                               .arg(cell->links())
                               .arg(cell->element() ? cell->element()->operands().join(' ')
                                                    : QString());
            }
        return out;
    }
    Outcome compileAll()
    {
        Outcome o;
        window().outputDock()->clearMessages();
        QString why;
        if (!tvtest::triggerAsUser(window().actionPlc()->compileAllAction, &why))
            return {{why}, {}, {}, {}};
        o.dock = window().outputDock()->messages();
        int count = 0;
        area().getAllProgramStl(o.download, count);
        o.download << QString::number(count);
        for (const QString &name : kPrograms) {
            QStringList list;
            int steps = 0;
            program(name)->getStlList(list, steps);
            o.steps << name + QStringLiteral(": %1: ").arg(steps) + list.join('|');
        }
        auto *cross = qobject_cast<crossWnd *>(area().getCrossWnd());
        const QAbstractItemModel *uses = cross ? cross->view()->usageTable()->model() : nullptr;
        for (int r = 0; uses && r < uses->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << uses->index(r, c).data().toString();
            o.uses << cells.join('|');
        }
        return o;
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
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Line.tvp");
        window().show();
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    void cleanup()
    {
        if (project::instance())
            close();
        m_ui.reset();
        m_shell.reset();
    }

    void compileOfUnreadProgramsAsOfReadOnes_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("passes");
        QTest::newRow("ladder") << "" << true;
        QTest::newRow("instruction list") << "list" << true;
        QTest::newRow("missing subroutine") << "call" << false;
        QTest::newRow("conversion error") << "convert" << false;
    }
    // The same project compiled twice: once with every program read first, once opened
    // with only MAIN read. SUB2 is laid out otherwise than its lines lay it out again.
    void compileOfUnreadProgramsAsOfReadOnes()
    {
        QFETCH(QString, fault);
        QFETCH(bool, passes);
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", kPrograms));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        const QStringList bodies[] = {
            {"LD X0", "OUT Y0", "LD X1", "CALL SUB1"},
            {"LD X2", "MOV K1 D0", "LD X3", "OUT Y1", "LD M1", "OUT T0 K10"},
            {"LD X4", "OR X5", "OUT Y2", "LD X6", "ANI M0", "OUT Y3"},
            {"LD X7", "OUT Y4", "LD M2", "CALL SUB2"}};
        for (int i = 0; i < kPrograms.size(); ++i)
            QCOMPARE(program(kPrograms[i])->importProgram(1, QString(), bodies[i]), QString());
        // SUB2 gets an empty line after its last: the check lays it out without.
        ladderData *sub2 = program("SUB2")->getTableView()->getNetworkData();
        sub2->insertLineAfter(5);
        QStringList lines;
        QVERIFY(program("SUB2")->getTableView()->convertToStl(lines, false));
        if (fault == "list")
            QVERIFY(program("SUB3")->switchCodeMode(CODE_IL));
        if (fault == "call") {
            // SUB3 calls a subroutine the project does not hold.
            program("SUB3")->getTableView()->replaceOperand("SUB2", "SUB9");
            QStringList calls;
            program("SUB3")->getTableView()->collectInstructionUses("SUB9", calls);
            QCOMPARE(calls, QStringList{"CALL SUB9"});
        }
        if (fault == "convert") {
            // SUB1's last coil goes: its line does not convert.
            ladderData *sub1 = program("SUB1")->getTableView()->getNetworkData();
            for (int r = 0; r < sub1->rowCount(); ++r)
                for (int c = 0; c < ladderRow::kColumns; ++c)
                    if (const ladderCell *cell = sub1->rows().at(r)->cell(c);
                        cell->element() && cell->element()->operands() == QStringList{"Y1"})
                        sub1->clearElementAt(r, c);
        }
        QVERIFY(save());
        QVERIFY(close());
        const QByteArray made = shelltest::bytesOf(m_path);
        const QString madePath = m_shell->home().path("projects/made.tvp");
        QVERIFY(shelltest::putFile(madePath, made));

        // Every program read first.
        QVERIFY(reopen(made));
        for (const QString &name : kPrograms)
            program(name)->load();
        QVERIFY(pending().isEmpty());
        const Outcome read = compileAll();
        QCOMPARE(read.dock.value(read.dock.size() - 1),
                 passes ? QStringLiteral("Compile succeed .") : QStringLiteral("Compile failed ."));
        const QString said = read.dock.join('\n');
        if (fault == "call")
            QVERIFY2(
                said.contains("SUB3.pgm\nRow [3] cloumn [2] error: Subroutine SUB9 is missing ."),
                qPrintable(said));
        if (fault == "convert")
            QVERIFY2(said.contains("SUB1.pgm\nRow [3] column [1] error"), qPrintable(said));
        if (passes)
            QVERIFY2(said.contains("SUB3.pgm  (7 Step)"), qPrintable(said));
        const QStringList readLayout = layoutOf("SUB2");
        const QByteArray readSaved = shelltest::memberData(m_path, "SUB2.pgm");
        // The compile laid SUB2 out anew, and the save wrote that.
        if (passes)
            QVERIFY(readSaved != shelltest::memberData(madePath, "SUB2.pgm"));

        // Only what opening reads.
        QVERIFY(reopen(made));
        QCOMPARE(pending(), (QStringList{"SUB1", "SUB2", "SUB3"}));
        const Outcome unread = compileAll();
        QCOMPARE(unread.dock, read.dock);
        QCOMPARE(unread.download, read.download);
        QCOMPARE(unread.steps, read.steps);
        QCOMPARE(unread.uses, read.uses);
        if (!passes)
            return;
        // Checked from their files: none read but the list, which only its window reads;
        // the save after the compile kept their files as they came.
        const QStringList unreadOnes =
            fault == "list" ? QStringList{"SUB1", "SUB2"} : QStringList{"SUB1", "SUB2", "SUB3"};
        QCOMPARE(pending(), unreadOnes);
        for (const QString &name : unreadOnes)
            QCOMPARE(shelltest::memberData(m_path, name + ".pgm"),
                     shelltest::memberData(madePath, name + ".pgm"));
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());

        // Opened, each shows the ladder the check laid out. SUB1 was laid out so already;
        // SUB2 was not, and the project has its new layout to save.
        openFromTree("SUB1");
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
        openFromTree("SUB2");
        QCOMPARE(layoutOf("SUB2"), readLayout);
        QVERIFY(window().actionFile()->saveAction()->isEnabled());
        QVERIFY(save());
        QCOMPARE(shelltest::memberData(m_path, "SUB2.pgm"), readSaved);
    }
};

TV_TEST_CLASS(TestCompileUnread)
#include "tst_compileunread.moc"
