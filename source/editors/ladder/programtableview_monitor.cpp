// Monitoring of the ladder view: only the shown page is refreshed and monitored, and a
// burst of scroll steps hands the controller one new device list after the last step.
#include "programtableview.h"

#include "communication.h"
#include "globalstate.h"
#include "instructionbaseclass.h"
#include "plc.h"
#include "programtableviewmodel.h"
#include "vl408/vl408variable.h"

#include <QTimer>

namespace {

// The timers read these values when they are next started, so a change leaves a running wait as it
// is. The first pass comes 300 ms after startMonitorTimer, and later ones 1 ms after the previous
// pass has ended.
int g_startMs = 300;
int g_repeatMs = 1;
int g_scrollMs = 100;

// One set of hooks serves every view and is built on first use. A hook that is set replaces the
// call to the communication or PLC singleton; with neither hook nor instance, the helpers below do
// nothing.
programTableView::MonitorLink &link()
{
    static programTableView::MonitorLink l;
    return l;
}

void stopLink()
{
    if (link().stop) {
        link().stop();
    } else if (communication *c = communication::instance()) {
        c->stopThread();
    }
}

void handList(QList<VARIABLE> &list)
{
    if (link().handList) {
        link().handList(list);
    } else if (specificPLC *plc = specificPLC::instance()) {
        plc->addrUpdate(list);
    }
}

void restartLink()
{
    if (link().restart) {
        link().restart();
    } else if (communication *c = communication::instance()) {
        c->monitorOnLine();
    }
}

void refreshRunState()
{
    if (link().refreshRunState) {
        link().refreshRunState();
    } else if (specificPLC *plc = specificPLC::instance()) {
        plc->refreshRunState();
    }
}

} // namespace

void programTableView::setMonitorIntervals(int startMs, int repeatMs, int scrollMs)
{
    g_startMs = startMs;
    g_repeatMs = repeatMs;
    g_scrollMs = scrollMs;
}

void programTableView::setMonitorLink(const MonitorLink &l)
{
    link() = l;
}

void programTableView::startMonitorTimer()
{
    m_monitorTimer->start(g_startMs);
}

void programTableView::stopMonitor()
{
    m_monitorTimer->stop();
    viewport()->update();
}

bool programTableView::isMonitorTimerActive() const
{
    return m_monitorTimer->isActive();
}

// Appends to the caller's list without clearing it first.
void programTableView::getMonitorList(QList<VARIABLE> &list) const
{
    for (const ladderRow *row : m_shownRows) {
        if (row->kind() == ladderRow::Header)
            continue;
        for (int c = 0; c < ladderRow::kColumns; ++c) {
            const instructionBaseClass *e = row->cell(c)->element();
            if (e && e->typeCode() != 0)
                e->getMonitorList(list);
        }
    }
}

// The position in m_shownRows doubles as the model row given to updateCell, so both must keep the
// same order. Only cells whose updateMonitor returns true are repainted; a page without elements
// refreshes the run state instead.
void programTableView::onTimtOut()
{
    bool anyElement = false;
    for (int i = 0; i < m_shownRows.size(); ++i) {
        const ladderRow *row = m_shownRows.at(i);
        if (row->kind() == ladderRow::Header)
            continue;
        for (int j = 1; j < ladderRow::kColumns; ++j) {
            instructionBaseClass *e = row->cell(j)->element();
            if (!e || e->typeCode() == 0)
                continue;
            anyElement = true;
            if (e->updateMonitor())
                m_model->updateCell(i, j);
        }
    }
    if (!anyElement)
        refreshRunState();
    m_monitorTimer->start(g_repeatMs);
}

void programTableView::onScroll(int value)
{
    refillForScroll(value);
    if (!isMonitoring())
        return;
    // The link stops at the first step of a burst; the list follows the last one.
    if (!m_scrollTimer->isActive())
        stopLink();
    // Each step restarts the wait: with steps at 0, 40 and 80 ms, the link stops at 0 and the list
    // goes out at about 180 ms.
    m_scrollTimer->start(g_scrollMs);
}

void programTableView::onScrTimtOut()
{
    QList<VARIABLE> list;
    getMonitorList(list);
    if (link().dockVariables)
        link().dockVariables(list);
    // The new list must be handed over before the link restarts, or monitoring would resume with
    // the old one.
    handList(list);
    restartLink();
}
