/*
 * Carries out the administrative exchanges with a controller: reading its model and version,
 * restarting it, loading firmware and clearing it by force. The jobs prepare data in specificPLC,
 * start the exchange through the communication singleton, and take results from signals or from
 * the link's last result. Type and version numbers are decoded by shared helpers, which both the
 * register reply and the firmware header use. The firmware job expects an order: start sends the
 * image, hold locks the link while the restart question is open, and release unlocks it again.
 */
#include "plcadminjobs.h"

#include "communication.h"
#include "plc.h"
#include "vl408/vl408types.h"
#include "vl408/vl408variable.h"
#include "waitprogress.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <spdlog/spdlog.h>

#include <exception>

namespace {

// How long the forced clearance's end may keep a closing dialog waiting.
constexpr unsigned long kRecoverCloseWaitMs = 500;
// How often the warm start's restart pause looks at Cancel and moves the bar.
constexpr qint64 kWarmStartPollMs = 50;

// Runs the event loop for ms milliseconds.
void pause(int ms)
{
    // With nothing to wait for it returns without running the event loop, which covers a remaining
    // time that has just run out.
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Fixed-length fields may be padded with zero bytes; the text ends at the first one, or takes the
// whole field if there is none.
QString latin1Until0(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero >= 0 ? bytes.left(zero) : bytes);
}

} // namespace

// Type numbers start at 1, so 1 gives "RZ10" and 9 gives "QV20"; anything else gives an empty
// string. The array order is the numbering and must not be rearranged.
QString plcModelOfTypeIndex(int index)
{
    static const char *const models[] = {"RZ10", "RZ30", "RZ20", "RZ52", "RZ50",
                                         "RZ60", "QV35", "QV30", "QV20"};
    return index >= 1 && index <= 9 ? QLatin1String(models[index - 1]) : QString();
}

// Lets an environment variable named after the index replace a type number. Unset or empty keeps
// the index. A value that is not a number becomes 0, for which plcModelOfTypeIndex has no model.
int mappedPlcTypeIndex(int index)
{
    SPDLOG_INFO("PLC_TYPE index: {} ", index);
    try {
        const QByteArray name = "plc.underlying.mapping.plcType." + QByteArray::number(index);
        const QString value = qEnvironmentVariable(name.constData());
        if (value.isEmpty())
            return index;
        const int mapped = value.toInt();
        SPDLOG_INFO("mapping: {} to {}", index, mapped);
        return mapped;
    } catch (const std::exception &e) {
        SPDLOG_WARN("exception: {}", e.what());
        return index;
    }
}

// Takes the version from the last three digits and ignores the thousands, which hold the type:
// 1107 gives "v1.07" and 2218 gives "v2.18".
QString plcVersionText(int code)
{
    return QStringLiteral("v%1.%2")
        .arg((code % 1000) / 100)
        .arg(code % 100, 2, 10, QLatin1Char('0'));
}

// ---- information

PlcInformationJob::PlcInformationJob(QObject *parent)
    : PlcJob(parent)
{}

// The order matters, because decode finds the values by position: SD8003 with the points comes
// before SD8002 with the memory.
QStringList PlcInformationJob::registers()
{
    return {QStringLiteral("SD8001"), QStringLiteral("SD8003"), QStringLiteral("SD8002"),
            QStringLiteral("SD8110"), QStringLiteral("SD8111"), QStringLiteral("SD8112")};
}

// Decodes the six values in the order of registers(). With another number of values it returns
// false and leaves out untouched.
bool PlcInformationJob::decode(const QStringList &values, PlcInformation &out)
{
    if (values.size() != 6)
        return false;
    int v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = values.at(i).toInt();
    // The newer layout marks itself with 5F00h in SD8001.
    const bool extended = v[0] == 24320;
    // The newer layout moves code and points to the last three registers and adds a sub-model. The
    // older one has none, so 0 keeps the RZ12 and RZ15 cases below from matching.
    const int code = extended ? v[3] : v[0];
    const int pointWord = extended ? v[4] : v[1];
    const int subModel = extended ? v[5] : 0;
    const qint64 memory = qint64(v[2]) * 8000;
    // The thousands of the code are the type: 2218 gives type 2, an RZ30 unless the environment
    // maps it elsewhere.
    const int type = mappedPlcTypeIndex(code / 1000);
    out.model = plcModelOfTypeIndex(type);
    if (type == 1 && subModel == 16)
        out.model = QStringLiteral("RZ15");
    else if (type == 1 && subModel == 1)
        out.model = QStringLiteral("RZ12");
    if (out.model.isEmpty())
        out.model = QStringLiteral("--");
    // The high byte counts inputs and the low byte outputs: 0x0E0A means 14 inputs and 10 outputs,
    // 24 points in all.
    out.inputs = (pointWord >> 8) & 0xFF;
    out.outputs = pointWord & 0xFF;
    out.points = out.inputs + out.outputs;
    out.version = plcVersionText(code);
    const bool large = out.model == QLatin1String("RZ52") || out.model == QLatin1String("RZ50") ||
                       out.model == QLatin1String("RZ60");
    out.memory = large ? QStringLiteral("1024KB") : QString::number(memory);
    return true;
}

void PlcInformationJob::read()
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    if (!plc || !link)
        return;
    // Connected once per job; a second connection would emit answered twice for one reply.
    if (!m_listening) {
        m_listening = true;
        connect(plc, &PLC::signalReadData, this,
                [this](const QStringList &reply) { emit answered(reply); });
    }
    QList<VARIABLE2> list;
    for (const QString &name : registers()) {
        VARIABLE2 v;
        v.operand = name;
        v.dataType = QStringLiteral("WORD");
        list << v;
    }
    // The list has to be in place before the link is told to exchange it. The reply comes back
    // through answered, not from this call.
    plc->initSignalRead(list);
    link->signalReadWrite();
}

QStringList PlcInformationJob::readBoardInformation()
{
    QStringList list;
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    if (!link || !plc)
        return list;
    link->informationReading();
    // An exchange that failed leaves nothing to show (the link told the user).
    if (link->lastResult() != COMM_OK)
        return list;
    plc->informationReading(&list);
    return list;
}

// ---- warm start

int PlcWarmStart::restartPauseMs = 2000;
// Counted from the end of the restart pause, so with both defaults the whole wait is planned for
// 17 seconds.
int PlcWarmStart::reconnectLimitMs = 15000;

// Sends the warm start, gives the controller time to go down, then tests the connection until it
// answers, the limit passes or the user cancels. Success means that a connection test was answered
// after the pause.
PlcJobResult PlcWarmStart::restart(const std::function<bool()> &stop)
{
    communication *link = communication::instance();
    if (!link)
        return PlcJobResult::failure(QString(), QString());
    // Takes a plain literal, so its callers mark the text with QT_TRANSLATE_NOOP; translation
    // tools would not find it through the variable.
    const auto said = [](const char *text) {
        return PlcJobResult::failure(QCoreApplication::translate("WarmStartDlg", "Warm Start"),
                                     QCoreApplication::translate("WarmStartDlg", text));
    };
    // One box from the restart to the end of the reconnection, bounded by the limit: the
    // link's own waits inside share it.
    tv::WaitProgress *box = tv::WaitProgress::current();
    if (box)
        box->begin(
            QCoreApplication::translate("WarmStartDlg", "Waiting for the PLC to restart..."));
    QElapsedTimer whole;
    whole.start();
    // At least 1, so the progress total stays positive even when both times are set to 0.
    const int total = qMax(1, restartPauseMs + reconnectLimitMs);
    const auto report = [&] {
        if (box)
            box->progress(int(qMin<qint64>(whole.elapsed(), total)), total);
    };
    const auto cancelled = [&] { return (stop && stop()) || (box && box->cancelled()); };
    bool holding = false;
    // Every return after this point goes through end, so that held failures are released and the
    // box is closed whatever the result. The holding flag keeps it from releasing failures that
    // were not yet held.
    const auto end = [&](const PlcJobResult &result) {
        if (holding)
            link->releaseFailures();
        if (box)
            box->end();
        return result;
    };
    link->singleSendReceive(QStringLiteral("WARM_START"));
    // A restart that did not go out is no restart: the first answer to a connection
    // test would come from a controller that never restarted.
    if (!link->wait() || link->lastResult() != COMM_OK)
        return end(said(QT_TRANSLATE_NOOP("WarmStartDlg", "The PLC did not take the warm start.")));
    while (whole.elapsed() < restartPauseMs && !cancelled()) {
        report();
        // The last step is shortened to what is left: at 1980 ms of a 2000 ms pause it waits 20 ms
        // instead of 50. A cancel just ends this loop, and the first check of the next one returns
        // the result.
        pause(int(qMin<qint64>(kWarmStartPollMs, restartPauseMs - whole.elapsed())));
    }
    QElapsedTimer limit;
    limit.start();
    // The tests that find the controller still away are no failure of their own: the
    // wait ends with one result.
    link->holdFailures();
    holding = true;
    for (;;) {
        if (cancelled())
            return end(said(QT_TRANSLATE_NOOP("WarmStartDlg",
                                              "The wait for the PLC was cancelled. Its restart "
                                              "is not confirmed.")));
        if (link->testConnection())
            return end(PlcJobResult::success());
        report();
        // This loop has no pause of its own, so events are handled here to let a click on Cancel
        // arrive.
        QCoreApplication::processEvents();
        // Tested after the connection, so at least one test runs even with a limit of 0. The
        // message rounds the limit up to whole seconds: 1500 ms reads as 2 s.
        if (limit.elapsed() >= reconnectLimitMs)
            return end(PlcJobResult::failure(
                QCoreApplication::translate("WarmStartDlg", "Warm Start"),
                QCoreApplication::translate("WarmStartDlg",
                                            "The PLC did not answer within %1 s after the "
                                            "warm start. Its restart is not confirmed.")
                    .arg((reconnectLimitMs + 999) / 1000)));
    }
}

// ---- firmware update

PlcFirmwareJob::PlcFirmwareJob(QObject *parent)
    : QObject(parent)
{
    // A failed transfer can show up here or as the link's exchangeFailed signal. Whichever comes
    // first disconnects the watch set in start before it emits, so the link does not repeat the
    // failure.
    if (specificPLC *plc = specificPLC::instance())
        connect(plc, &PLC::updateRom, this, [this](const QStringList &list) {
            // Lists without a status are no step of the transfer.
            if (list.size() < 2)
                return;
            if (list.at(1) == QLatin1String("Download rom failed !"))
                stopWatchingTransfer(); // said once
            emit status(list.at(1));
        });
}

// Reads the fixed 64-byte header of a firmware file, whose numbers are little-endian. A shorter
// header yields only the "--" model. The display model uses the type as stored, whereas the ROM
// model goes through the environment mapping.
FirmwareHeaderInfo PlcFirmwareJob::decodeHeader(const QByteArray &h)
{
    FirmwareHeaderInfo info;
    info.romModel = QStringLiteral("--");
    if (h.size() < 64)
        return info;
    const auto *b = reinterpret_cast<const uchar *>(h.constData());
    info.fileType = latin1Until0(h.mid(0, 4));
    info.madeTime = latin1Until0(h.mid(24, 20));
    const int code = qFromLittleEndian<quint16>(b + 46);
    info.typeIndex = code / 1000;
    info.points = int(b[50]) + int(b[51]);
    const int mapped = mappedPlcTypeIndex(info.typeIndex);
    info.displayModel = plcModelOfTypeIndex(info.typeIndex);
    const QString rom = plcModelOfTypeIndex(mapped);
    if (!rom.isEmpty())
        info.romModel = rom;
    // The ROM model of a QV35 depends on its points: 16 makes it an RZ30, 32 or 60 an RZ10, and
    // any other number leaves it as it is.
    if (info.romModel == QLatin1String("QV35") && info.points == 16)
        info.romModel = QStringLiteral("RZ30");
    else if (info.romModel == QLatin1String("QV35") && (info.points == 32 || info.points == 60))
        info.romModel = QStringLiteral("RZ10");
    else if (info.romModel == QLatin1String("QV30") || info.romModel == QLatin1String("QV20"))
        info.romModel = QStringLiteral("RZ30");
    info.version = plcVersionText(code);
    const bool td = qFromLittleEndian<quint16>(b + 52) == 0;
    // Code 1107 with 14 and 10 points and a zero word at offset 52 gives "WRZ10-24TD-v1.07".
    info.versionInformation = QStringLiteral("W%1-%2%3-%4")
                                  .arg(info.displayModel)
                                  .arg(info.points)
                                  .arg(td ? QStringLiteral("TD") : QString())
                                  .arg(info.version);
    info.memoryType = qFromLittleEndian<quint16>(b + 48);
    info.bodyLength = qFromLittleEndian<quint32>(b + 56);
    return info;
}

// Writes the download time from byte 4 on and renews the checksum. A short header is filled with
// zeros to 64 bytes first, which the fixed offsets below need.
void PlcFirmwareJob::stampHeader(QByteArray &header, const QString &downloadTime)
{
    if (header.size() < 64)
        header.append(QByteArray(64 - header.size(), '\0'));
    // At most 19 bytes, so the stamp ends at byte 22 and cannot reach the made time at 24.
    const QByteArray moment = downloadTime.toUtf8().left(19);
    for (int i = 0; i < moment.size(); ++i)
        header[4 + i] = moment.at(i);
    // Has to follow the stamp, because the sum covers bytes 0 to 53. It is stored low byte first:
    // 0x1234 puts 0x34 at 54 and 0x12 at 55.
    quint16 sum = 0;
    for (int i = 0; i < 54; ++i)
        sum = quint16(sum + uchar(header.at(i)));
    header[54] = char(sum & 0xFF);
    header[55] = char(sum >> 8);
}

QString PlcFirmwareJob::connectedModel()
{
    const specificPLC *plc = specificPLC::instance();
    return plc ? plc->connectedModel() : QString();
}

QString PlcFirmwareJob::connectedVersion()
{
    const specificPLC *plc = specificPLC::instance();
    return plc ? plc->connectedVersion() : QString();
}

void PlcFirmwareJob::stopIfRunning()
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    if (plc && link && plc->isPLCRun())
        link->stopPLC();
}

// Hands header and body to the controller model and starts the transfer. At most 64 header bytes
// are used, and progress is reported through status.
void PlcFirmwareJob::start(const QByteArray &header, const QString &body)
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    if (!plc || !link)
        return;
    // One character per byte, zero bytes included.
    plc->setUpdateRomDataNew(QString::fromLatin1(header.constData(), qMin(64, header.size())) +
                             body);
    // Drops the watch of an earlier start, so one failure is not reported twice. The new one is
    // connected before the transfer begins, so an early failure is caught too.
    stopWatchingTransfer();
    m_transferFailure = connect(link, &communication::exchangeFailed, this, [this] {
        stopWatchingTransfer();
        emit status(QStringLiteral("Download rom failed !"));
    });
    link->updateRomNew();
}

void PlcFirmwareJob::stopWatchingTransfer()
{
    QObject::disconnect(m_transferFailure);
}

void PlcFirmwareJob::hold()
{
    // The image is through; what follows is the restart question's.
    stopWatchingTransfer();
    if (communication *link = communication::instance())
        link->lockThread();
}

// Counterpart of hold: unlocks the link and, if asked, sends the warm start. It does not check
// whether the controller comes back; PlcWarmStart does that.
void PlcFirmwareJob::release(bool restart)
{
    communication *link = communication::instance();
    if (!link)
        return;
    link->unlockThread(true);
    if (!restart)
        return;
    // The link has to finish what it is doing before it takes the next command; the second wait
    // keeps release from returning while the warm start is still being sent.
    link->wait();
    link->singleSendReceive(QStringLiteral("WARM_START"));
    link->wait();
}

void PlcFirmwareJob::stop()
{
    if (communication *link = communication::instance())
        link->stopThread();
}

// ---- forced clearance

PlcRecoverJob::PlcRecoverJob(QObject *parent)
    : PlcJob(parent)
{}

PlcRecoverJob::~PlcRecoverJob()
{
    // An exchange still running after a short wait goes on without its follower.
    if (communication *link = communication::instance())
        link->thread()->wait(kRecoverCloseWaitMs);
}

void PlcRecoverJob::start()
{
    communication *link = communication::instance();
    // Comes before the link is tested, so that a missing link also ends a job that has begun.
    begin();
    if (!link) {
        finish(PlcJobResult::failure(QString(), QString()));
        return;
    }
    link->recover();
}

void PlcRecoverJob::interpret(const QStringList &lines)
{
    // The link's word for a failed clearance has been "RECOVER_FAIL" as well as
    // "RECOVER_FAILED"; either is a failure.
    if (lines.contains(QLatin1String("RECOVER_OK"))) {
        emit cleared(true);
        finish(PlcJobResult::success());
    } else if (lines.contains(QLatin1String("RECOVER_FAILED")) ||
               lines.contains(QLatin1String("RECOVER_FAIL"))) {
        emit cleared(false);
        finish(PlcJobResult::failure(QString(), QString()));
    }
}
