/*
 * Holds the life cycle shared by the jobs that talk to the controller. begin() opens a run and
 * subscribes to status lists and link failures; takeStatus() passes each list to the job's own
 * interpret(), and finish() closes the run and emits the result. Questions and notices go to an
 * optional delegate.
 */
#include "plcjob.h"

#include "communication.h"
#include "plc.h"
#include "serialportmanager.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
// The link type of the Ethernet link.
constexpr int EthernetLinkType = 4;
} // namespace

PlcJob::PlcJob(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<PlcJobResult>();
    qRegisterMetaType<PlcJobProgress>();
}

PlcJob::~PlcJob()
{
    for (const QMetaObject::Connection &c : qAsConst(m_follow))
        disconnect(c);
}

// Returns true when the list has been put off, and the caller must then return without using it.
// The list is copied into the timer's function, and Qt drops the call if the receiver is destroyed
// first.
bool PlcJob::deferWhileLinkWaits(QObject *receiver, const QStringList &list,
                                 std::function<void(const QStringList &)> again)
{
    communication *link = communication::instance();
    if (!link || !link->isWaiting())
        return false;
    QTimer::singleShot(10, receiver, [list, again] { again(list); });
    return true;
}

bool PlcJob::lastExchangeSent()
{
    const communication *link = communication::instance();
    return link && link->lastResult() != 0;
}

bool PlcJob::linkAvailable()
{
    return communication::instance() != nullptr;
}

// Without a link the target keeps its defaults. On a serial link only the port name is kept; the
// other settings are read because settings() fills them all.
PlcLinkTarget PlcJob::linkTarget()
{
    PlcLinkTarget target;
    const communication *link = communication::instance();
    if (!link)
        return target;
    if (link->linkType() == EthernetLinkType) {
        target.ethernet = true;
    } else if (serialportManager *serial = link->serialManager()) {
        QString baud, bits, parity, stop;
        serial->settings(target.serialPort, baud, bits, parity, stop);
    }
    return target;
}

void PlcJob::begin()
{
    m_running = true;
    m_ended = false;
    m_result = PlcJobResult();
    for (const QMetaObject::Connection &c : qAsConst(m_follow))
        disconnect(c);
    m_follow.clear();
    if (specificPLC *plc = specificPLC::instance())
        m_follow << connect(plc, &specificPLC::currentStatus, this, &PlcJob::takeStatus);
    if (communication *link = communication::instance())
        m_follow << connect(link, &communication::exchangeFailed, this, &PlcJob::linkFailed);
}

// The first result wins, so a link failure followed by the normal end of the exchange is reported
// once. All state is settled before the signal goes out, which lets a slot start the next run at
// once.
void PlcJob::finish(const PlcJobResult &result)
{
    if (m_ended)
        return;
    // Whatever the library still says belongs to the ended run.
    m_ended = true;
    m_running = false;
    for (const QMetaObject::Connection &c : qAsConst(m_follow))
        disconnect(c);
    m_follow.clear();
    m_result = result;
    emit finished(result);
}

void PlcJob::cancel()
{
    if (!m_running)
        return;
    if (communication *link = communication::instance())
        link->stopThread();
    finish(PlcJobResult::cancelled());
}

// cancel() does nothing for an idle job, so the link's thread is stopped here as well.
void PlcJob::release()
{
    cancel();
    if (communication *link = communication::instance())
        link->stopThread();
}

void PlcJob::takeStatus(const QStringList &lines)
{
    // The ended test stands before the deferral so that a finished job stops retrying every 10 ms.
    if (lines.isEmpty() || m_ended ||
        deferWhileLinkWaits(this, lines, [this](const QStringList &l) { takeStatus(l); }))
        return;
    interpret(lines);
}

void PlcJob::linkFailed(int code)
{
    // The link shows the failure itself.
    finish(PlcJobResult::failure(QString(), QString()));
}

void PlcJob::warn(const QString &title, const QString &text)
{
    if (m_delegate)
        m_delegate->warn(title, text);
}

// With no delegate the answer is yes, whereas askPassword() then answers no: a job can go on
// unasked but cannot invent a password.
bool PlcJob::confirm(PlcJobDelegate::Question question)
{
    return m_delegate ? m_delegate->confirm(question) : true;
}

bool PlcJob::askPassword(QString &typed)
{
    return m_delegate && m_delegate->askPassword(typed);
}

void PlcJob::notify(PlcJobDelegate::Notice notice)
{
    if (m_delegate)
        m_delegate->notify(notice);
}

void PlcJob::reportStep(int step)
{
    PlcJobProgress p;
    p.step = step;
    emit progressed(p);
}
