// Controller replies to an EtherCAT configuration upload (and, for the first byte's low
// bit set, to a download): each line of the rest of the input is one reply, handed over
// after the frame it answers has been taken, as the link does. A line that starts with
// STX, ACK or NAK goes over as it is; any other line becomes the body of a frame with a
// good checksum, so the fuzzer reaches the record reader instead of the checksum. The
// record read back must stay whole (as many slaves as counted), and a reply that is not
// the answer to the read just sent (a frame that echoes its end address, address plus
// byte count) must leave it as it was.
#include "ethercatconfigwrite.h"

#include <QStringList>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Far more than an upload of the whole configuration area takes.
constexpr int MaxReplies = 4096;

std::vector<char> framed(const uint8_t *begin, const uint8_t *end)
{
    std::vector<char> reply;
    if (begin != end && (*begin == vl408::STX || *begin == vl408::ACK || *begin == vl408::NAK)) {
        reply.assign(begin, end);
        return reply;
    }
    const QByteArray frame = programCommunication::textFrame(
        QByteArray(reinterpret_cast<const char *>(begin), int(end - begin)));
    reply.assign(frame.constData(), frame.constData() + frame.size());
    return reply;
}

EtherCATInfo_RENI sentRecord()
{
    EtherCATInfo_RENI r;
    r.uid = QStringLiteral("FUZZ");
    r.cycleTime = QStringLiteral("1000");
    r.cycleOffset = QStringLiteral("10");
    slave_eni_t s;
    s.info.slaveType = QStringLiteral("3");
    s.info.productCode = QStringLiteral("#x500001");
    s.txPdo.index = QStringLiteral("#x1a00");
    entry_eni_t e;
    e.index = QStringLiteral("#x6000");
    e.subIndex = QStringLiteral("1");
    e.bitLen = QStringLiteral("16");
    s.txPdo.entries << e;
    module_eni_t m;
    m.moduleIdent = QStringLiteral("#x1001");
    m.rxPdo.index = QStringLiteral("#x1601");
    m.rxPdo.entries << e;
    s.modules << m;
    r.slaves << s;
    r.count = 1;
    return r;
}

// What a reply may change: the master parameters, the identity and the slaves.
QString summary(const etherCatConfigWrite &w)
{
    EtherCATInfo_RENI r;
    w.getEtherCatData(r);
    QStringList out{r.uid, r.cycleTime, r.cycleOffset, QString::number(r.count)};
    for (const slave_eni_t &s : r.slaves) {
        out << s.info.productCode << s.info.slaveType << s.txPdo.index << s.rxPdo.index
            << QString::number(s.txPdo.entries.size()) << QString::number(s.rxPdo.entries.size());
        for (const module_eni_t &m : s.modules)
            out << m.moduleIdent << QString::number(m.txPdo.entries.size())
                << QString::number(m.rxPdo.entries.size());
    }
    return out.join(QLatin1Char('|'));
}

// Whether the reply answers the read frame: STX, then the read's end address.
bool answersRead(const char *frame, int frameLength, const std::vector<char> &reply)
{
    if (frameLength < 14 || frame[1] != 'u')
        return true; // not a read: nothing is taken from the reply
    bool ok = false;
    const quint32 end =
        QByteArray(frame + 2, 8).toUInt(&ok, 16) + QByteArray(frame + 10, 4).toUInt(nullptr, 16);
    if (!ok || reply.size() < 9 || reply[0] != vl408::STX)
        return false;
    bool echoOk = false;
    const quint32 echo = QByteArray(reply.data() + 1, 8).toUInt(&echoOk, 16);
    return echoOk && echo == end;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static bool quiet = false;
    if (!quiet) {
        spdlog::set_level(spdlog::level::off); // the module's retry log
        quiet = true;
    }
    const bool download = data[0] & 1;
    etherCatConfigWrite w;
    w.etherCatConfigData(download ? QStringLiteral("DownLoad") : QStringLiteral("UpLoad"),
                         download ? sentRecord() : EtherCATInfo_RENI());
    const uint8_t *at = data + 1;
    const uint8_t *end = data + size;
    int result = READ_OK;
    for (int n = 0; n < MaxReplies && result == READ_OK && at <= end; ++n) {
        const uint8_t *line = at;
        while (at != end && *at != '\n')
            ++at;
        static char frame[vl408::FrameBufferSize * 32];
        int frameLength = 0;
        w.getSendData(frame, frameLength);
        // The reply in a buffer of its own length, so a read past it is caught.
        std::vector<char> reply = framed(line, at);
        const QString before = summary(w);
        QStringList lines;
        result = w.dealData(reply.data(), int(reply.size()), &lines);
        if (!answersRead(frame, frameLength, reply) && summary(w) != before)
            std::abort();
        if (at == end)
            break;
        ++at;
    }
    EtherCATInfo_RENI record;
    w.getEtherCatData(record);
    if (record.count != record.slaves.size())
        std::abort();
    if (result != READ_OK && w.stage() != 0)
        std::abort();
    return 0;
}
