/*
 * Sets and reads the controller's clock, switches it between run and stop, and clears its storage.
 * Setting the clock and clearing storage both build a text request and pass it to startRequest(),
 * which sends it over the shared link and ends the job when the link reports the exchange down.
 * Reading the clock takes another path: it asks for seven registers and answers by signal. The
 * run/stop switch returns its result to the caller directly.
 */
#include "plcclockjob.h"

#include "communication.h"
#include "plc.h"
#include "plcpasswordjob.h"
#include "vl408/vl408types.h"
#include "vl408/vl408variable.h"

#include <QCoreApplication>

#include <spdlog/spdlog.h>

void PlcRequestJob::startRequest(const QString &request)
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    // finish() ignores a job already marked as ended, so begin() has to clear that mark before the
    // checks below can report a failure on a second run.
    begin();
    if (!plc || !link) {
        finish(PlcJobResult::failure(QString(), QString()));
        return;
    }
    // An exchange still holding the link would leave this one unstarted, and no end would
    // ever be reported: it is told as failed at once.
    if (link->isRunning()) {
        SPDLOG_WARN("plc request: the link is busy with another exchange; not sent");
        finish(PlcJobResult::failure(QString(), QString()));
        return;
    }
    // setPLCClock() takes no argument, so the text must be in place before it is called. Storage
    // requests travel the same way as clock requests.
    plc->setClockRequest(request);
    // The link reports the end of the exchange once, success or not.
    follow(connect(link, &communication::communicationDown, this, [this](bool ok) {
        finish(ok ? PlcJobResult::success() : PlcJobResult::failure(QString(), QString()));
    }));
    link->setPLCClock();
}

PlcClockJob::PlcClockJob(QObject *parent)
    : PlcRequestJob(parent)
{}

// The fields go out seconds first and in hexadecimal, without leading zeros. Tuesday 5 March 2024,
// 14:30:09 becomes "CLOCK:9-1e-e-5-3-18-2": the year is cut to 24, which is hex 18, and the
// weekday counts from Monday as 1.
QString PlcClockJob::clockRequest(const QDate &date, const QTime &t)
{
    const int fields[7] = {t.second(),   t.minute(),        t.hour(),        date.day(),
                           date.month(), date.year() % 100, date.dayOfWeek()};
    QStringList parts;
    for (int f : fields)
        parts << QString::number(f, 16);
    return QStringLiteral("CLOCK:") + parts.join(QLatin1Char('-'));
}

// Drops the leading entry, then expects exactly seven decimal numbers: two-digit year, month, day,
// hour, minute, second and one more that must be a number but is not used. 24, 3, 5, 14, 30, 9, 2
// gives 5 March 2024, 14:30:09. The outputs may already be overwritten when an impossible date
// makes it return false.
bool PlcClockJob::parseClockReply(const QStringList &reply, QDate &date, QTime &time)
{
    QStringList list = reply;
    if (!list.isEmpty())
        list.removeFirst();
    if (list.size() != 7)
        return false;
    int v[7];
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        v[i] = list.at(i).toInt(&ok);
        if (!ok)
            return false;
    }
    date = QDate(v[0] + 2000, v[1], v[2]);
    time = QTime(v[3], v[4], v[5]);
    return date.isValid() && time.isValid();
}

PlcJobResult PlcClockJob::checkClockAccess()
{
    // The guard test comes last because it runs an exchange on the link and waits for it; older
    // firmware is answered without that.
    const specificPLC *plc = specificPLC::instance();
    if (plc && plc->isNewPLCFirmware() && PlcPasswordJob::registersGuarded())
        return PlcJobResult::failure(
            QCoreApplication::translate("QObject", "Warning"),
            QCoreApplication::translate("QObject", "Clock register has been encrypted.") +
                QLatin1Char('\n') +
                QCoreApplication::translate("QObject",
                                            "To read and write, clear the password first."));
    return PlcJobResult::success();
}

void PlcClockJob::readClock()
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    if (!plc || !link)
        return;
    // The connection is made once per job object. Connecting on each read would deliver one reply
    // several times.
    if (!m_reading) {
        m_reading = true;
        connect(plc, &PLC::signalReadData, this, [this](const QStringList &reply) {
            // The signal belongs to the shared PLC object and can carry replies to other reads, so
            // only the first one after a request is taken.
            if (!m_awaiting)
                return;
            m_awaiting = false;
            QDate date;
            QTime time;
            // A reply with an impossible date or time is no answer, and is said to be none.
            if (parseClockReply(reply, date, time))
                emit clockRead(date, time);
            else
                emit clockUnreadable();
        });
    }
    m_awaiting = true;
    QList<VARIABLE2> list;
    // The order matters: parseClockReply() assigns the values by position, year first and weekday
    // last.
    for (const char *name :
         {"SD8018", "SD8017", "SD8016", "SD8015", "SD8014", "SD8013", "SD8019"}) {
        VARIABLE2 v;
        v.operand = QLatin1String(name);
        v.dataType = QStringLiteral("WORD");
        list << v;
    }
    plc->initSignalRead(list);
    link->signalReadWrite();
}

void PlcClockJob::setClock(const QDate &date, const QTime &time)
{
    startRequest(clockRequest(date, time));
}

// Works without begin() and finish(): the outcome is taken from the link's last result as soon as
// the call returns.
PlcJobResult PlcModeJob::switchTo(bool run)
{
    communication *link = communication::instance();
    if (!link)
        return PlcJobResult::failure(QString(), QString());
    if (run)
        link->runPLC();
    else
        link->stopPLC();
    // The link has told the user of a failure.
    return link->lastResult() == COMM_OK ? PlcJobResult::success()
                                         : PlcJobResult::failure(QString(), QString());
}

PlcStorageJob::PlcStorageJob(QObject *parent)
    : PlcRequestJob(parent)
{}

// Joins the names of the chosen areas without separators, so program and words give
// "STORAGE:PROGRAMWORD". The choice of everything wins over the single boxes. Ethernet alone on an
// RZ10 adds nothing and gives an empty string.
QString PlcStorageJob::storageRequest(const PlcStorageParameters &p)
{
    if (!(p.all || p.program || p.words || p.bits || p.modules || p.ethernet || p.serial || p.rs2))
        return QString();
    // This prefix is 8 characters long, and the size test at the end relies on that to see that
    // nothing was added.
    QString request = QStringLiteral("STORAGE:");
    if (p.all)
        return request + QStringLiteral("PLCALL");
    const bool rz10 = isRZ10Series();
    if (p.program)
        request += QStringLiteral("PROGRAM");
    if (p.words)
        request += QStringLiteral("WORD");
    if (p.bits)
        request += QStringLiteral("BYTE");
    if (p.modules && !rz10 && !isQVSeries_35_16())
        request += QStringLiteral("MODULE");
    if (p.ethernet && !rz10)
        request += QStringLiteral("NET");
    if (p.serial && !rz10)
        request += QStringLiteral("COM");
    if (p.rs2 && !rz10)
        request += QStringLiteral("RS2");
    // Boxes this model takes nothing from clear nothing: no request, not a clean-up
    // reported as done.
    if (request.size() == 8)
        return QString();
    return request;
}

PlcJobResult PlcStorageJob::prepare()
{
    if (storageRequest(m_p).isEmpty())
        return PlcJobResult::failure(
            QCoreApplication::translate("PLCStorageOperationDlg", "Tip"),
            QCoreApplication::translate("PLCStorageOperationDlg", "Unscavenging options!"));
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    if (!link || !plc || !link->testConnection())
        return PlcJobResult::failure(QString(), QString());
    // The run state is asked only after the connection test has passed.
    if (plc->isPLCRun())
        return PlcJobResult::failure(
            QCoreApplication::translate("PLCStorageOperationDlg", "Tip"),
            QCoreApplication::translate("PLCStorageOperationDlg", "Running, please stop running"));
    return PlcJobResult::success();
}

// Nothing is checked here, so prepare() must have succeeded with the same parameters.
void PlcStorageJob::start()
{
    startRequest(storageRequest(m_p));
}
