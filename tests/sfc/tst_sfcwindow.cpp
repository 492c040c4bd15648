// The SFC window in the running program: a project in SFC mode opens "MAIN" with its
// blocks; blocks open from the project tree with the mouse, are created, renamed and
// removed through the tree's menu, the block list opens them by double click, and a
// save writes every block back (a refused block file unchanged).
#include "../shell/shellfixture.h"
#include "sfcfixtures.h"

#include "actionfile.h"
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
#include "simthread.h"
#include "vl408/vl408variable.h"

#include "datacenterinterface.h"
#include "globalstate.h"
#include "project.h"
#include "projecthost.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"

#include <QAction>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QUndoStack>
#include <QMenu>
#include <QTest>

using namespace sfctest;
using sfc::ChartImage;

namespace {

struct Block
{
    QString entry; // "NNN:name"
    QByteArray bytes;
};

// Names the project's SFC blocks and writes their files, as the tree and the SFC
// window of a saved project would.
class SfcFixtureHost : public ProjectHost
{
public:
    void getProgramFileNames(QStringList &) override {}
    void getMainChildNames(QStringList &n) override
    {
        n.clear();
        for (const Block &b : blocks)
            n << b.entry;
    }
    void getMonitorTableNames(QStringList &) override {}
    void getSymbolTableNames(QStringList &n) override
    {
        n = QStringList{QStringLiteral("GlobalSymbol")};
    }
    void getCamTableNames(QStringList &) override {}
    void getAxisNames(QStringList &) override {}
    void getWndLockStates(int, QStringList &) override {}
    bool saveElementWindow(int kind, const QString &name, const QString &folder) override
    {
        if (kind != 6)
            return true;
        for (const Block &b : blocks) {
            if (b.entry != name)
                continue;
            QFile f(folder + QLatin1Char('/') + name.mid(4) + QStringLiteral(".pgm"));
            return f.open(QIODevice::WriteOnly) && f.write(b.bytes) == b.bytes.size();
        }
        return false;
    }
    bool saveSectionFiles(const QString &) override { return true; }
    bool compileCurrentWindow(const QString &) override { return false; }
    QList<Block> blocks;
};

bool makeSfcProject(const QString &path, const QList<Block> &blocks)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ProjectHost *host = projectHost();
    SfcFixtureHost fixture;
    fixture.blocks = blocks;
    setProjectHost(&fixture);
    compiled::DataCenterInterface::onDBEvent(compiled::NewProject, QString());
    project::createInstance();
    project *p = project::instance();
    p->initProject(path, QStringLiteral("RZ30"), 2, QString(), QStringLiteral("RZ series/RZ30"));
    p->addDefaultSymbolTables();
    const bool saved = p->save();
    p->close();
    project::destroyInstance();
    setProjectHost(host);
    return saved;
}

QByteArray ladderBlock(const QString &name, int number, const QString &comment = QString())
{
    FileSpec s;
    s.header = comment.isEmpty() ? name : name + QLatin1Char('\n') + comment;
    s.number = number;
    s.mode = 2;
    s.lines = QStringList{"LD\tX0", "OUT\tY0"};
    return fileBytes(s);
}

QByteArray brokenBlock()
{
    FileSpec s;
    s.header = QStringLiteral("Broken");
    s.number = 2;
    s.rows = 301;
    return fileBytes(s);
}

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
    bool isSimulating() const override { return true; }
    bool isMonitoringOrSimulating() const override { return true; }
};

void setStep(int number, int value)
{
    const unsigned char b[4] = {static_cast<unsigned char>(value), 0, 0, 0};
    simulaterThread::instance()->writeDevice(QStringLiteral("S"), number, 1, b);
}

QColor cellPixel(SFCLeftTableView *view, int row, int column, QPoint offset)
{
    const QImage shot = view->viewport()->grab().toImage();
    return shot.pixelColor(view->visualRect(view->model()->index(row, column)).topLeft() + offset);
}

} // namespace

class TestSfcWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }
    SFCWnd *sfcWindow()
    {
        return qobject_cast<SFCWnd *>(
            window().middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
    }

    // A click on the tree's entry, as the user opens a block.
    bool clickTreeEntry(const QString &text)
    {
        ProjectTreeView &t = tree();
        const QModelIndex at = findItem(t.model(), text);
        if (!at.isValid())
            return false;
        t.expandAll();
        t.scrollTo(at);
        const QRect r = t.visualRect(at);
        if (!r.isValid())
            return false;
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, r.center());
        return true;
    }

    // The tree's context menu on the entry, as a right click opens it; the entry chosen
    // is the one the scripted interaction answers.
    bool openTreeMenu(const QString &item)
    {
        ProjectTreeView &t = tree();
        const QModelIndex at = findItem(t.model(), item);
        if (!at.isValid())
            return false;
        t.expandAll();
        t.scrollTo(at);
        emit t.customContextMenuRequested(t.visualRect(at).center());
        return true;
    }

    bool runTreeEntry(const QString &item, const QString &entry)
    {
        tvtest::ScriptedInteraction ui;
        ui.answerMenu(entry);
        return openTreeMenu(item) && ui.pendingAnswers() == 0;
    }

    static std::function<int(QDialog *)> fillBlockDialog(const QString &name, int type = 1)
    {
        return [name, type](QDialog *d) {
            d->findChild<QLineEdit *>()->setText(name);
            if (auto *box = d->findChild<QComboBox *>())
                box->setCurrentIndex(type - 1);
            d->accept();
            return d->result();
        };
    }

private slots:
    void initTestCase() { registerSfcWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_SFC, {}); }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        // The user's view: the tree and the chart are on screen.
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup() { m_shell.reset(); }

    void blocksOpenFromTheTreeAndSurviveSaveAndReopen()
    {
        const QByteArray chartBytes = fileBytes(fullChart());
        m_path = m_shell->home().path("projects/Line.tvp");
        QVERIFY(makeSfcProject(m_path, {{"000:Block", chartBytes},
                                        {"001:Second", ladderBlock("Second", 1)},
                                        {"002:Broken", brokenBlock()}}));
        MainWindow &w = window();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QCOMPARE(titles(sfc), (QStringList{"Block", "Second", "Broken"}));
        // The refused block is named in the output dock, with its reason.
        const QStringList out = w.outputDock()->messages();
        QVERIFY2(out.filter("Broken").size() == 1 && out.filter("301 rows").size() == 1,
                 qPrintable(out.join('\n')));

        QVERIFY(clickTreeEntry("001:Second"));
        QTRY_COMPARE(sfc->currentView()->title(), QStringLiteral("Second"));
        QVERIFY(sfc->windowTitle().startsWith("MAIN Second"));
        QCOMPARE(sfc->chartMode(), 2);
        QCOMPARE(sfc->currentView()->chart().kindAt(0, 0), int(LadderBlockMark));
        QVERIFY(sfc->currentView()->isVisible());

        QVERIFY(clickTreeEntry("000:Block"));
        QTRY_COMPARE(sfc->currentView()->title(), QStringLiteral("Block"));
        QVERIFY(!sfc->blockViews().at(1)->isVisible());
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
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->item(1, 1)->text(), QStringLiteral("Second"));
        QCOMPARE(list->item(1, 2)->text(), QStringLiteral("LD"));
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("SFC"));
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("Filling line one"));
        QCOMPARE(list->rowCount(), 24);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->item(1, 0)).center());
        QTRY_COMPARE(sfc->currentView()->title(), QStringLiteral("Second"));

        // The tree's Property entry edits the shown block's comment, one line.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Property");
            ui.answerDialog([](QDialog *d) {
                d->findChild<QPlainTextEdit *>()->setPlainText("Mixing\nline");
                d->accept();
                return d->result();
            });
            QVERIFY(openTreeMenu("001:Second"));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(sfc->currentView()->comment(), QStringLiteral("Mixingline"));
        QCOMPARE(list->item(1, 3)->text(), QStringLiteral("Mixingline"));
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
        QCOMPARE(sfc->currentView()->blockNumber(), 3);
        QTRY_COMPARE(list->item(3, 1)->text(), QStringLiteral("Third"));
        QCOMPARE(sfc->currentView()->chart().kindAt(0, 0), int(Step));
        // Initial step numbers are unique across the program's blocks.
        QCOMPARE(sfc->currentView()->chart().cellAt(0, 0)->number(), 1);

        // Renamed through the tree.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Rename");
            ui.answerDialog(fillBlockDialog("Fourth"));
            QVERIFY(openTreeMenu("003:Third"));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(titles(sfc), (QStringList{"Block", "Second", "Broken", "Fourth"}));

        {
            tvtest::ScriptedInteraction ui;
            w.actionFile()->saveAction()->trigger();
            QVERIFY(ui.messageTexts().isEmpty());
        }
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        // The chart comes back byte for byte; the refused block as it was.
        QCOMPARE(shelltest::memberData(m_path, "Block.pgm").toHex(), chartBytes.toHex());
        QCOMPARE(shelltest::memberData(m_path, "Second.pgm").toHex(),
                 ladderBlock("Second", 1, "Mixingline").toHex());
        QCOMPARE(shelltest::memberData(m_path, "Broken.pgm").toHex(), brokenBlock().toHex());
        w.actionFile()->closeAction()->trigger();
        QVERIFY(!project::instance());

        QVERIFY(m_shell->openThroughFileMenu(m_path));
        sfc = sfcWindow();
        QVERIFY(sfc);
        QCOMPARE(titles(sfc), (QStringList{"Block", "Second", "Broken", "Fourth"}));
        QCOMPARE(sfc->blockViews().at(3)->blockNumber(), 3);
        QCOMPARE(sfc->blockViews().at(3)->chart().cellAt(0, 0)->number(), 1);
        QCOMPARE(sfc->blockViews().at(1)->stlLines()->join('|'), QStringLiteral("LD\tX0|OUT\tY0"));
        QCOMPARE(sfc->blockViews().at(0)->chart().cellAt(12, 0)->resetJump(), 1);
    }

    // The shown block marks its active steps from the simulator's S devices, and clears
    // the mark when a step goes off.
    void activeStepsFromTheSimulator()
    {
        m_path = m_shell->home().path("projects/Sim.tvp");
        QVERIFY(makeSfcProject(m_path, {{"000:Block", fileBytes(fullChart())}}));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("000:Block"));
        QTRY_VERIFY(sfc->currentView()->isVisible());
        const bool ownSimulator = !simulaterThread::instance();
        if (ownSimulator)
            simulaterThread::createInstance();
        SimulatingState simulating;
        GlobalStateProvider *before = setGlobalStateProvider(&simulating);
        SFCLeftTableView::setMonitorIntervals(0, 1);
        setStep(20, 1);
        setStep(0, 0);
        SFCLeftTableView *view = sfc->currentView();
        QList<VARIABLE> monitored;
        sfc->getMonitorList(monitored);
        QStringList devices;
        for (const VARIABLE &v : monitored)
            devices << v.name + QString::number(v.number);
        QCOMPARE(devices, (QStringList{"S0", "S20", "S21", "S22", "S23", "S24"}));
        sfc->resetMonitor();
        sfc->startMonitor();
        const SfcChart &chart = view->chart();
        QTRY_COMPARE(chart.cellAt(3, 0)->monitorState(), 1);
        QCOMPARE(chart.cellAt(0, 0)->monitorState(), 0);
        const QColor green(0, 250, 27);
        QTRY_COMPARE(cellPixel(view, 3, 0, {10, 12}), green);
        QVERIFY(cellPixel(view, 0, 0, {10, 12}) != green);
        setStep(20, 0);
        setStep(0, 1);
        QTRY_COMPARE(chart.cellAt(3, 0)->monitorState(), 0);
        QTRY_COMPARE(cellPixel(view, 0, 0, {10, 12}), green);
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
        m_path = m_shell->home().path("projects/Shot.tvp");
        QVERIFY(makeSfcProject(m_path, {{"000:Block", fileBytes(fullChart())}}));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("000:Block"));
        QTRY_VERIFY(sfc->currentView()->isVisible());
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
        sfc->currentView()->chartModel()->resetModel();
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
        QCOMPARE(sfc::imageFor(first, 0, 0), ChartImage::StepStartJump);
        QCOMPARE(sfc::imageFor(second, 0, 0), ChartImage::StepStart);
        images << int(sfc::imageFor(second, 0, 0));
        images.remove(int(ChartImage::None));
        QCOMPARE(images.size(), sfc::kChartImageCount);
        const QImage right = sfc->currentView()->viewport()->grab().toImage();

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
        QCOMPARE(left.pixelColor(box + QPoint(12, 13)), QColor(Qt::black));
        QVERIFY(right.pixelColor(box + QPoint(12, 13)) != QColor(Qt::black));
    }

    void eleventhChartBlockBecomesLadderOnly()
    {
        m_path = m_shell->home().path("projects/Many.tvp");
        QVERIFY(makeSfcProject(m_path, {{"000:Block", fileBytes(fullChart())}}));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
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
        QCOMPARE(ui.messageTexts(), QStringList{"If SFC table count > 10; can only add LD table"});
        QCOMPARE(sfc->currentView()->title(), QStringLiteral("Eleventh"));
        QCOMPARE(sfc->chartMode(), 2);
        QCOMPARE(sfc->sfcBlockCount(), 10);
    }

    void removingBlocks()
    {
        m_path = m_shell->home().path("projects/Remove.tvp");
        QVERIFY(makeSfcProject(m_path, {{"000:Block", fileBytes(fullChart())},
                                        {"001:Second", ladderBlock("Second", 1)}}));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry("001:Second"));
        QTRY_COMPARE(sfc->currentView()->title(), QStringLiteral("Second"));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu("Remove");
            ui.answerButton(QMessageBox::Ok);
            QVERIFY(openTreeMenu("001:Second"));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(titles(sfc), QStringList{"Block"});
        QCOMPARE(sfc->currentView()->title(), QStringLiteral("Block"));
        QVERIFY(!findItem(tree().model(), "001:Second").isValid());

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
        QCOMPARE(chart.kindAt(0, 0), int(Step));
        QCOMPARE(chart.cellAt(0, 0)->number(), 0);
        QVERIFY(chart.cellAt(0, 0)->note().isEmpty());
        QCOMPARE(chart.kindAt(1, 0), int(Transition));
        QCOMPARE(chart.kindAt(2, 0), int(VerticalLine));
        QCOMPARE(chart.kindAt(2, 1), 0);
        QVERIFY(sfc->numberTables()->stepUsed[0]);
        QVERIFY(!sfc->numberTables()->stepUsed[20]);
        QCOMPARE(sfc->numberTables()->jumpCount[22], 0);
    }
};

TV_TEST_CLASS(TestSfcWindow)
#include "tst_sfcwindow.moc"
