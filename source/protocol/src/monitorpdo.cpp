/*
 * Polls the controller for one slave's process image, one request and one reply at a time.
 * PDOMonitorData() has to come first: it lays out the slave table and both images and prepares the
 * first request. After that each reply passes through dealData() to dealState(), which decodes it
 * according to m_state and leaves the next request in m_frame for getSendData(). A pass checks the
 * master flag, then the identity unless it is already confirmed, then reads the Tx and the Rx
 * bytes. Values are decoded from the images, not directly from the reply.
 */
#include "monitorpdo.h"
#include "replytext.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <cstring>

namespace {
// The interface functions at the end share this one instance, so there is only one cycle and one
// table at a time.
MonitorPDO m_monitorPDO;

constexpr int IdentityBytes = 32;
constexpr int MaxDataErrors = 3;

using vl408text::hexDigits;
} // namespace

QByteArray MonitorPDO::pack_u32_big(quint32 value)
{
    return hexDigits(value, 8);
}

QByteArray MonitorPDO::pack_u16_big(quint16 value)
{
    return hexDigits(value, 4);
}

// With keepTable set only the two atomic members are written, which is what allows the call during
// a run. The rest replaces the table and images without a lock and must not overlap with the
// cycle.
void MonitorPDO::PDOMonitorData(bool keepTable, const PDOWriteData &data)
{
    m_currentSlave = data.currentSlave;
    if (keepTable) {
        // Makes the next pass go from the master flag straight to the data, without reading the
        // identity.
        m_uidConfirmed = true;
        return;
    }
    m_slaveCount = data.slaveCount;
    m_uid = data.uid;
    m_pdoTable = data.pdoTable;
    m_uidConfirmed = false;
    m_dataErrors = 0;
    m_retryCount = 0;
    // A refused table does not stop the start: m_refusal stays set, and dealData() then ends the
    // run with READ_ERROR.
    if (!LoadPDOInfo())
        SPDLOG_ERROR("MonitorPDO: the PDO table is refused: {}", m_refusal.toStdString());
    // The flag request is built right here, so the cycle starts in the state that expects its
    // reply.
    m_state = 1;
    getMasterFlag();
}

// Turns the list into fixed records with running offsets, so that the slaves lie one after another
// in each image. On refusal the table and both images are left empty.
bool MonitorPDO::LoadPDOInfo()
{
    m_refusal.clear();
    m_slaveTable = {};
    m_txImage.clear();
    m_rxImage.clear();
    // Keeps the index i below valid for both the list and the fixed table.
    if (m_slaveCount < 0 || m_slaveCount > m_pdoTable.size() || m_slaveCount > MaxSlaves) {
        m_refusal = QStringLiteral("%1 slaves, the table holds %2 (at most %3)")
                        .arg(m_slaveCount)
                        .arg(m_pdoTable.size())
                        .arg(MaxSlaves);
        return false;
    }
    quint32 txEnd = 0;
    quint32 rxEnd = 0;
    for (int i = 0; i < m_slaveCount; ++i) {
        const slave_pdo &source = m_pdoTable.at(i);
        if (source.txEntries.size() > MaxEntries || source.rxEntries.size() > MaxEntries) {
            m_refusal = QStringLiteral("slave %1 has more than %2 entries in a direction")
                            .arg(i)
                            .arg(MaxEntries);
            m_slaveTable = {};
            return false;
        }
        SlaveRecord &s = m_slaveTable[size_t(i)];
        s.txCount = quint16(source.txEntries.size());
        s.rxCount = quint16(source.rxEntries.size());
        s.txOffset = txEnd;
        s.rxOffset = rxEnd;
        // Each entry starts where the previous one ends: lengths of 16, 8 and 32 bits give offsets
        // 0, 2 and 3 and a size of 7 bytes. Only the low 16 bits of value are the length.
        const auto lay = [](const QList<eni> &entries, std::array<Entry, MaxEntries> &out,
                            quint32 &size) {
            for (int j = 0; j < entries.size(); ++j) {
                Entry &e = out[size_t(j)];
                e.bitLength = quint16(entries.at(j).value & 0xFFFF);
                e.byteOffset =
                    j == 0 ? 0 : out[size_t(j - 1)].byteOffset + out[size_t(j - 1)].bitLength / 8;
                size += e.bitLength / 8;
            }
        };
        lay(source.txEntries, s.txEntries, s.txSize);
        lay(source.rxEntries, s.rxEntries, s.rxSize);
        // The sums cannot overflow before this check: 32 entries of at most 8191 bytes each stay
        // far below the 32-bit limit.
        if (s.txSize > quint32(MaxDirectionBytes) || s.rxSize > quint32(MaxDirectionBytes)) {
            m_refusal = QStringLiteral("slave %1 has more than %2 bytes in a direction")
                            .arg(i)
                            .arg(MaxDirectionBytes);
            m_slaveTable = {};
            return false;
        }
        // With 7 and 10 Tx bytes, the second slave starts at 7 and the end is 17.
        txEnd = s.txOffset + s.txSize;
        rxEnd = s.rxOffset + s.rxSize;
    }
    // Each image is four bytes longer than its data, so txImageSize() and rxImageSize() are not
    // the sum of the slave sizes.
    m_txImage.assign(txEnd + 4, 0);
    m_rxImage.assign(rxEnd + 4, 0);
    return true;
}

// ---- frames ------------------------------------------------------------------------

void MonitorPDO::getMasterFlag()
{
    buildFrame(m_frame, "E008C3901", 6, 1, 2, 0);
}

// The reply carries two digits per byte plus 12 other characters, 76 for the 32 identity bytes.
// The count goes out as 16 bits, which MaxDirectionBytes stays well within.
void MonitorPDO::readFrame(quint32 address, quint32 count)
{
    buildFrame(m_frame, "u" + pack_u32_big(address) + pack_u16_big(quint16(count)),
               int(12 + 2 * count), 0, 0, 0);
}

void MonitorPDO::getEniUID()
{
    readFrame(IdentityAddress, IdentityBytes);
}

// Relies on state 1 having checked m_cycleSlave against the table.
void MonitorPDO::getTxMonitorDataSend()
{
    const SlaveRecord &s = m_slaveTable.at(size_t(m_cycleSlave));
    readFrame(TxImageAddress + s.txOffset, s.txSize);
}

void MonitorPDO::getRxMonitorDataSend()
{
    const SlaveRecord &s = m_slaveTable.at(size_t(m_cycleSlave));
    readFrame(RxImageAddress + s.rxOffset, s.rxSize);
}

int MonitorPDO::getSendData(char *buffer, int &length) const
{
    return handOut(m_frame, buffer, length);
}

// ---- values ------------------------------------------------------------------------

bool MonitorPDO::parse_recv_data(const char *reply, int length, int count, QByteArray &out)
{
    return vl408text::memoryReplyBytes(reply, length, count, out);
}

// Takes the bytes only if they are exactly the slave's size; otherwise the image keeps its
// previous values.
void MonitorPDO::RefTxPDO(int slave, const QByteArray &bytes)
{
    const SlaveRecord &s = m_slaveTable.at(size_t(slave));
    if (quint32(bytes.size()) == s.txSize && s.txOffset + s.txSize <= m_txImage.size())
        std::memcpy(m_txImage.data() + s.txOffset, bytes.constData(), s.txSize);
}

void MonitorPDO::RefRxPDO(int slave, const QByteArray &bytes)
{
    const SlaveRecord &s = m_slaveTable.at(size_t(slave));
    if (quint32(bytes.size()) == s.rxSize && s.rxOffset + s.rxSize <= m_rxImage.size())
        std::memcpy(m_rxImage.data() + s.rxOffset, bytes.constData(), s.rxSize);
}

// Low byte first: 34 12 with 16 bits gives 0x1234. A length of 48 takes 4 + 2 bytes, 24 takes 2 +
// 1. The cap at eight also keeps the shift below 64, and bytes past the end of the image count as
// 0.
quint64 MonitorPDO::value(const std::vector<quint8> &image, quint32 start, quint16 bitLength)
{
    // Whole words, then a half word, then a byte: at most the eight bytes of the result.
    int bytes = 4 * (bitLength / 32);
    if (bitLength & 0x10)
        bytes += 2;
    if (bitLength & 0x08)
        bytes += 1;
    bytes = qMin(bytes, 8);
    quint64 v = 0;
    for (int i = 0; i < bytes && start + quint32(i) < image.size(); ++i)
        v |= quint64(image[start + size_t(i)]) << (8 * i);
    return v;
}

// The entry is checked against MaxEntries, not txCount; an unused entry has length 0 and reads as
// 0.
quint64 MonitorPDO::GetTxPDOValve(int slave, int entry) const
{
    const SlaveRecord &s = m_slaveTable.at(size_t(slave));
    const Entry &e = s.txEntries.at(size_t(entry));
    return value(m_txImage, s.txOffset + e.byteOffset, e.bitLength);
}

quint64 MonitorPDO::GetRxPDOValve(int slave, int entry) const
{
    const SlaveRecord &s = m_slaveTable.at(size_t(slave));
    const Entry &e = s.rxEntries.at(size_t(entry));
    return value(m_rxImage, s.rxOffset + e.byteOffset, e.bitLength);
}

// ---- cycle -------------------------------------------------------------------------

int MonitorPDO::dataReply(bool tx, const char *reply, int length, QStringList &lines)
{
    const SlaveRecord &s = m_slaveTable.at(size_t(m_cycleSlave));
    const quint32 size = tx ? s.txSize : s.rxSize;
    QByteArray bytes;
    // A direction without bytes has nothing to decode, so its reply is not parsed.
    if (size > 0 && !parse_recv_data(reply, length, int(size), bytes)) {
        ++m_dataErrors;
        // States 4 and 6 build the same request again. The counter is shared by both directions of
        // a pass, so one bad Tx reply and two bad Rx replies end it.
        m_state = m_dataErrors >= MaxDataErrors ? 0 : (tx ? 4 : 6);
        return READ_OK;
    }
    lines << QStringLiteral("MonitorData");
    if (tx) {
        RefTxPDO(m_cycleSlave, bytes);
        lines << QStringLiteral("TxPDO");
        for (int j = 0; j < s.txCount; ++j)
            lines << QString::number(GetTxPDOValve(m_cycleSlave, j));
        // No new request is built here; state 6 does that on the next call.
        m_state = 6;
    } else {
        RefRxPDO(m_cycleSlave, bytes);
        lines << QStringLiteral("RxPDO");
        for (int j = 0; j < s.rxCount; ++j)
            lines << QString::number(GetRxPDOValve(m_cycleSlave, j));
        m_state = 0;
    }
    return READ_OK;
}

// Only states 1, 3, 5 and 7 look at the reply. States 0, 4 and 6 ignore it, build a request and
// move on to the state that expects the answer.
int MonitorPDO::dealState(const char *reply, int length, QStringList &lines)
{
    switch (m_state) {
    case 0:
        getMasterFlag();
        m_state = 1;
        return READ_OK;
    case 1: {
        // Tests the lowest bit of the first digit after STX: "1" or "3" passes, "2" does not. A
        // reply that is too short or starts differently counts as no master.
        const int flag = length > 1 && reply[0] == vl408::STX ? vl408text::hexDigit(reply[1]) : 0;
        if (!(flag & 1)) {
            m_state = 0;
            lines << QStringLiteral("MonitorData") << QStringLiteral("Flag:Master");
            return COMM_OK;
        }
        // The slave picked in the GUI counts from the next cycle on.
        m_cycleSlave = m_currentSlave.load();
        // The slave is copied once per pass, so Tx and Rx belong to the same one even if the
        // selection changes in between. An index outside the table must stop here, before the
        // frame builders use it.
        if (m_cycleSlave < 0 || m_cycleSlave >= m_slaveCount) {
            SPDLOG_ERROR("MonitorPDO: slave {} is not in the table of {}", m_cycleSlave,
                         m_slaveCount);
            m_state = 0;
            return READ_ERROR;
        }
        if (!m_uidConfirmed) {
            getEniUID();
            m_state = 3;
        } else {
            m_dataErrors = 0;
            getTxMonitorDataSend();
            m_state = 5;
        }
        return READ_OK;
    }
    case 3: {
        QByteArray bytes;
        parse_recv_data(reply, length, IdentityBytes, bytes);
        // The identity ends at the first zero byte; without one, all 32 bytes are compared.
        const int zero = bytes.indexOf('\0');
        const QString uid = QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
        // An empty result is a mismatch even if m_uid is empty as well.
        if (bytes.isEmpty() || uid != m_uid) {
            m_state = 0;
            lines << QStringLiteral("MonitorData") << QStringLiteral("Flag:UID");
            return COMM_OK;
        }
        m_dataErrors = 0;
        // Holds for the following passes until PDOMonitorData() loads a new table.
        m_uidConfirmed = true;
        getTxMonitorDataSend();
        m_state = 5;
        return READ_OK;
    }
    case 4:
        getTxMonitorDataSend();
        m_state = 5;
        return READ_OK;
    case 5: return dataReply(true, reply, length, lines);
    case 6:
        getRxMonitorDataSend();
        m_state = 7;
        return READ_OK;
    case 7: return dataReply(false, reply, length, lines);
    default: m_state = 0; return READ_ERROR;
    }
}

// The checksum comes first, so the reply's content is only looked at once it has passed; a failure
// there leaves m_state as it was. A refused table stops the run before dealState() can use the
// empty records.
int MonitorPDO::dealData(const char *reply, int length, QStringList *messages)
{
    QStringList lines;
    int result = READ_ERROR;
    if (!returnValueCheckSumming(reply, length)) {
        result = READ_ERROR;
    } else if (reply[0] == vl408::NAK) {
        if (nakMayRetry(3)) {
            result = READ_OK;
        } else {
            m_state = 0;
            result = READ_ERROR;
        }
    } else if (!m_refusal.isEmpty()) {
        m_state = 0;
        result = READ_ERROR;
    } else {
        m_retryCount = 0;
        result = dealState(reply, length, lines);
    }
    // The caller's list is replaced on errors too, so it never keeps lines from an earlier reply.
    if (messages)
        *messages = lines;
    return result;
}

// ---- interface ---------------------------------------------------------------------

void MonitorPDO_PDOMonitorData(bool keepTable, PDOWriteData &data)
{
    m_monitorPDO.PDOMonitorData(keepTable, data);
}
int MonitorPDO_getSendData(char *buffer, int &length)
{
    return m_monitorPDO.getSendData(buffer, length);
}
int MonitorPDO_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return m_monitorPDO.dealData(reply, length, messages);
}
