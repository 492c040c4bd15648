// Monitoring in the ladder view: the page's device list, the refresh timer and the one
// device-list hand-over after a burst of scroll steps.
#include "globalstate.h"
#include "ladderdata.h"
#include "modelfixture.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408variable.h"
#include "wscrollbar.h"

#include <QTest>

namespace {

class OnlineState : public GlobalStateProvider
{
public:
    bool isMonitoring() const override { return monitoring; }
    bool isSimulating() const override { return simulating; }
    bool isMonitoringOrSimulating() const override { return monitoring || simulating; }
    bool monitoring = false;
    bool simulating = false;
};

} // namespace

class TestLadderMonitor : public QObject
{
    Q_OBJECT
    OnlineState m_state;
    GlobalStateProvider *m_previous = nullptr;
    int m_stops = 0;
    int m_restarts = 0;
    int m_runStates = 0;
    QList<int> m_lists;

    std::unique_ptr<programWnd> bigProgram()
    {
        QStringList list;
        for (int i = 0; i < 60; ++i)
            list << QStringLiteral("LD X%1").arg(i % 8) << QStringLiteral("OUT M%1").arg(i);
        auto w = std::make_unique<programWnd>(QStringLiteral("MAIN"), nullptr);
        w->initNewWnd();
        if (!w->switchCodeMode(1))
            return nullptr;
        w->getTextEdit()->setPlainText(list.join(QLatin1Char('\n')));
        if (!w->switchCodeMode(0))
            return nullptr;
        w->resize(800, 400);
        w->show();
        // The area resets the shown values before monitoring starts.
        w->resetMonitor();
        return w;
    }

private slots:
    void init()
    {
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30")));
        m_previous = setGlobalStateProvider(&m_state);
        m_state.monitoring = m_state.simulating = false;
        m_stops = m_restarts = m_runStates = 0;
        m_lists.clear();
        programTableView::MonitorLink link;
        link.stop = [this] { ++m_stops; };
        link.handList = [this](QList<VARIABLE> &l) { m_lists << l.size(); };
        link.restart = [this] { ++m_restarts; };
        link.refreshRunState = [this] { ++m_runStates; };
        programTableView::setMonitorLink(link);
    }
    void cleanup()
    {
        programTableView::setMonitorLink({});
        programTableView::setMonitorIntervals(300, 1, 100);
        setGlobalStateProvider(m_previous);
        tvtest::unloadModel();
    }

    void fastScrollsHandOneListAfterTheLast()
    {
        auto w = bigProgram();
        QVERIFY(w);
        m_state.monitoring = true;
        WScrollBar *bar = w->getTableView()->scrollBar();
        QVERIFY(bar->maximum() >= 3);
        bar->setValue(1);
        bar->setValue(2);
        bar->setValue(3);
        QCOMPARE(m_stops, 1);
        QVERIFY(m_lists.isEmpty());
        TV_TRY_COMPARE(m_lists.size(), 1);
        QCOMPARE(m_restarts, 1);
        // The list is the shown page's, not the program's.
        QList<VARIABLE> page;
        w->getMonitorList(page);
        QCOMPARE(m_lists.first(), page.size());
        QVERIFY(page.size() > 0 && page.size() < 120);
        // Proves an absence: longer than the burst pause (scaled), and no second list.
        QTest::qWait(tvtest::scaledMs(150));
        QCOMPARE(m_lists.size(), 1);
        QCOMPARE(m_stops, 1);
    }

    void simulationAloneLeavesTheLink()
    {
        auto w = bigProgram();
        QVERIFY(w);
        m_state.simulating = true;
        w->getTableView()->scrollBar()->setValue(2);
        // Proves an absence: longer than the burst pause (scaled), and the link untouched.
        QTest::qWait(tvtest::scaledMs(150));
        QCOMPARE(m_stops, 0);
        QVERIFY(m_lists.isEmpty());
    }

    void refreshRunsUntilStopped()
    {
        programTableView::setMonitorIntervals(5, 1, 100);
        auto w = std::make_unique<programWnd>(QStringLiteral("MAIN"), nullptr);
        w->initNewWnd();
        w->resize(800, 400);
        w->show();
        // A page of empty networks refreshes the run state on every pass.
        w->startMonitor();
        QVERIFY(w->getTableView()->isMonitorTimerActive());
        TV_TRY_VERIFY(m_runStates >= 3);
        w->stopMonitor();
        QVERIFY(!w->getTableView()->isMonitorTimerActive());
        const int after = m_runStates;
        // Proves an absence: ten refresh intervals (scaled) pass without a refresh.
        QTest::qWait(tvtest::scaledMs(50));
        QCOMPARE(m_runStates, after);
        // In list mode the window's monitoring does nothing.
        QVERIFY(w->switchCodeMode(1));
        w->startMonitor();
        QVERIFY(!w->getTableView()->isMonitorTimerActive());
    }
};

TV_TEST_CLASS(TestLadderMonitor)
#include "tst_monitor.moc"
