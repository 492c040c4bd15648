/*
 * Sends an EtherCAT configuration to the controller or reads it back, one frame per reply.
 * etherCatConfigData selects the direction, checks the record, packs the slave images and queues
 * an enquiry; after that each dealData call handles one reply and leaves the next frame in m_frame
 * for getSendData. Both directions go through master timing, slaves and identity, but a download
 * writes the identity last while an upload reads it before the slaves. m_stage and m_subStage hold
 * the position, and m_eniData holds the record being sent or rebuilt. The free functions at the
 * end share one instance, so only one transfer can run at a time.
 */
#include "ethercatconfigwrite.h"
#include "replytext.h"

#include <spdlog/spdlog.h>

#include <cctype>

namespace {
etherCatConfigWrite m_ethConfigWrite;

// Slave blocks fit below the identity.
constexpr int MaxUploadSlaves =
    int((etherCatConfigWrite::IdentityAddress - etherCatConfigWrite::SlaveAddress) /
        etherCatConfigWrite::SlaveStride);
constexpr int FirstHalfBytes = 288;
// 256 bytes are 32 records of 8 bytes, the number readRecords walks through per block.
constexpr int SecondHalfBytes = 256;
constexpr int IdentityBytes = 32;
constexpr quint32 SlotProductCode = 0x00030002;
// The identity text may not outgrow the frame buffer.
constexpr int MaxIdentityChars = 1000;

// Writes the low byte first: 1234h in 2 bytes becomes 34 12. The array must already reach to
// offset + bytes.
void putLe(QByteArray &out, int offset, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// The cast to quint8 keeps bytes from 80h up from being sign-extended into the higher bits. The
// caller guarantees that offset + bytes lies within the array.
quint32 le(const QByteArray &in, int offset, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= quint32(quint8(in.at(offset + i))) << (8 * i);
    return v;
}

using vl408text::hexDigits;

int entryCount(const pdo_eni_t &pdo)
{
    return pdo.entries.size();
}

// Text up to its first zero byte: the controller pads the identity with zeros.
QString cString(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}
} // namespace

// ---- images ------------------------------------------------------------------------

QByteArray SlavePackData::bytes() const
{
    // Records beyond MaxRecords are cut off here, so the block size stays bounded whatever the
    // list holds.
    const int n = qMin(int(records.size()), MaxRecords);
    QByteArray out(HeaderBytes + 8 * n, '\0');
    putLe(out, 0, slaveType, 2);
    putLe(out, 2, customPdo, 2);
    putLe(out, 4, vendorId, 4);
    putLe(out, 8, productCode, 4);
    putLe(out, 12, revisionNo, 4);
    putLe(out, 16, operationMode, 2);
    putLe(out, 18, slotCode, 2);
    putLe(out, 20, slotNumber, 4);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            putLe(out, HeaderBytes + 8 * i + 2 * k, records.at(i)[size_t(k)], 2);
    return out;
}

// Keeps the low 16 bits only; larger numbers wrap instead of failing.
quint16 etherCatConfigWrite::dealConfig_u16(const QString &text)
{
    return quint16(dealConfig_u32(text));
}

// Takes both notations of the ENI file: \"#x1A00\" gives 6656 and \"26\" gives 26. Empty or
// malformed text gives 0, which the caller cannot tell from a real zero.
quint32 etherCatConfigWrite::dealConfig_u32(const QString &text)
{
    bool ok = false;
    const quint32 v =
        text.startsWith(QLatin1String("#x")) ? text.mid(2).toUInt(&ok, 16) : text.toUInt(&ok, 10);
    return ok ? v : 0;
}

QString etherCatConfigWrite::DecToHex(quint16 value)
{
    return QString::number(value, 16);
}

QByteArray etherCatConfigWrite::_pack_u32_little(quint32 value)
{
    QByteArray out(4, '\0');
    putLe(out, 0, value, 4);
    return out;
}

QByteArray etherCatConfigWrite::_pack_u32_big(quint32 value)
{
    return hexDigits(value, 8);
}

// Flattens one slave into header fields and a single record list: its own transmit and receive
// entries first, then for each module a marker record followed by that module's entries.
// readRecords relies on this order to find the owner of a record. The caller has checked that the
// slave's own entries fit.
SlavePackData etherCatConfigWrite::buildImage(const slave_eni_t &slave, int *droppedModules) const
{
    SlavePackData image;
    // Kept apart from image.slaveType, which becomes 1 for a slotted product: the custom PDO flag
    // must still go by the type in the file.
    const quint16 ownType = dealConfig_u16(slave.info.slaveType);
    image.productCode = dealConfig_u32(slave.info.productCode);
    const bool slotted = image.productCode == SlotProductCode;
    image.slaveType = slotted ? 1 : ownType;
    image.customPdo = ownType == 1 && slave.txPdo.name == QLatin1String("customize TXPDO") &&
                              slave.rxPdo.name == QLatin1String("customize RXPDO")
                          ? 1
                          : 0;
    image.vendorId = dealConfig_u32(slave.info.vendorId);
    image.revisionNo = dealConfig_u32(slave.info.revisionNo);
    image.operationMode = dealConfig_u16(slave.info.operationMode);
    if (slotted) {
        if (slave.info.slotNumber == QLatin1String("0"))
            image.slotCode = 0x21;
        else if (slave.info.slotNumber == QLatin1String("1"))
            image.slotCode = 0x22;
        image.slotNumber = slave.info.slotNumber.toUInt();
    }
    // Every entry repeats the index of its PDO, since the list has no PDO headers. Sub-index and
    // bit length are read as plain decimal, unlike the two indexes, which may be \"#x\"
    // hexadecimal.
    const auto addEntries = [&image](const pdo_eni_t &pdo) {
        const quint16 pdoIndex = dealConfig_u16(pdo.index);
        for (const entry_eni_t &e : pdo.entries)
            image.records.append({pdoIndex, dealConfig_u16(e.index), quint16(e.subIndex.toUInt()),
                                  quint16(e.bitLen.toUInt())});
    };
    addEntries(slave.txPdo);
    addEntries(slave.rxPdo);
    int dropped = 0;
    for (int m = 0; m < slave.modules.size(); ++m) {
        const module_eni_t &module = slave.modules.at(m);
        // Modules are sent whole or not at all. The first one that does not fit ends the loop, so
        // with five modules and a stop at m = 3 two are dropped, even if the last would have
        // fitted.
        if (image.records.size() + entryCount(module.txPdo) + entryCount(module.rxPdo) >
            ModuleRecordLimit) {
            dropped = slave.modules.size() - m;
            break;
        }
        // The transmit PDO's name decides, or the receive PDO's when that is empty; \"DIGITAL\" is
        // found in any letter case.
        const QString kind = !module.txPdo.name.isEmpty() ? module.txPdo.name : module.rxPdo.name;
        const quint16 marker = kind.toUpper().contains(QLatin1String("DIGITAL")) ? 0xFF00 : 0xFF01;
        // Idents are hexadecimal ("#x...") as the device description gives them: read as
        // plain decimal they would all become 0 and the upload could not name the modules.
        image.records.append(
            {marker, dealConfig_u16(module.moduleIdent), dealConfig_u16(module.index), 0});
        addEntries(module.txPdo);
        addEntries(module.rxPdo);
    }
    if (droppedModules)
        *droppedModules = dropped;
    return image;
}

// ---- starting, frames --------------------------------------------------------------

void etherCatConfigWrite::etherCatConfigData(const QString &mode, const EtherCATInfo_RENI &record)
{
    m_eniData = EtherCATInfo_RENI();
    m_mode = mode;
    m_refusal.clear();
    m_droppedModules = 0;
    m_slaveImages.clear();
    if (mode == QLatin1String("DownLoad")) {
        m_eniData = record;
        // A count below the list length is accepted and sends only the first slaves. A larger
        // count would index past the list, so it refuses the whole download.
        if (record.count < 0 || record.count > record.slaves.size()) {
            m_refusal = QStringLiteral("%1 slaves are to be sent, the configuration lists %2")
                            .arg(record.count)
                            .arg(record.slaves.size());
        }
        for (int i = 0; m_refusal.isEmpty() && i < record.count; ++i) {
            const slave_eni_t &slave = record.slaves.at(i);
            // Too many entries of the slave itself refuse the download, whereas surplus modules
            // are only dropped and reported at the end.
            if (entryCount(slave.txPdo) + entryCount(slave.rxPdo) > SlavePackData::MaxRecords) {
                m_refusal = QStringLiteral("slave %1 has more than %2 PDO entries")
                                .arg(i)
                                .arg(SlavePackData::MaxRecords);
                break;
            }
            int dropped = 0;
            m_slaveImages.append(buildImage(slave, &dropped));
            if (dropped > 0) {
                m_droppedModules += dropped;
                SPDLOG_WARN("etherCatConfigWrite: {} module(s) of slave {} exceed {} PDO records "
                            "and are not sent",
                            dropped, i, ModuleRecordLimit);
            }
        }
        // A refusal is not returned here: the enquiry is still queued, and dealData fails at the
        // first valid reply.
        if (!m_refusal.isEmpty()) {
            m_slaveImages.clear();
            SPDLOG_ERROR("etherCatConfigWrite: the configuration is refused: {}",
                         m_refusal.toStdString());
        }
    }
    m_stage = 1;
    m_subStage = 0;
    m_slaveIndex = 0;
    m_uploadErrors = 0;
    m_decodeRetries = 0;
    m_secondHalf = false;
    m_retryCount = 0;
    m_progress = 0;
    getENQ(m_frame);
}

int etherCatConfigWrite::getSendData(char *buffer, int &length) const
{
    return handOut(m_frame, buffer, length);
}

void etherCatConfigWrite::getEtherCatData(EtherCATInfo_RENI &record) const
{
    record = m_eniData;
}

// The body is the command letter, eight address digits, four count digits and the data. The count
// is in bytes while data holds two hex digits per byte. A read also stores its end address, which
// decodeRead expects back: 8 bytes read from address A must be answered with A + 8.
void etherCatConfigWrite::memoryFrame(char command, quint32 address, int count,
                                      const QByteArray &data, int replyLen)
{
    const QByteArray body =
        QByteArray(1, command) + hexDigits(address, 8) + hexDigits(quint32(count), 4) + data;
    if (command == 'u')
        m_readEnd = address + quint32(count);
    buildFrame(m_frame, body, replyLen, 0, 0, 0);
}

// The file gives the offset as a percentage of the cycle, the controller takes it as a time: cycle
// 4000 and offset 25 give 1000. The product is formed in 64 bits because it can exceed 32.
void etherCatConfigWrite::getMasterConfig()
{
    const quint32 cycle = m_eniData.cycleTime.toUInt();
    const quint32 offset = quint32(quint64(cycle) * m_eniData.cycleOffset.toUInt() / 100);
    memoryFrame('d', MasterAddress, 8,
                (_pack_u32_little(cycle) + _pack_u32_little(offset)).toHex().toUpper(), 12);
}

// Builds the block of the current slave and tells whether more follow. With three slaves it
// returns true, true, false, so false still comes with a frame to send. Only a call with no slave
// left builds nothing.
bool etherCatConfigWrite::getSlaveConfig()
{
    if (m_slaveIndex >= m_slaveImages.size()) {
        m_slaveIndex = 0;
        return false;
    }
    const QByteArray bytes = m_slaveImages.at(m_slaveIndex).bytes();
    memoryFrame('d', SlaveAddress + SlaveStride * quint32(m_slaveIndex), bytes.size(),
                bytes.toHex().toUpper(), 12);
    ++m_slaveIndex;
    return m_slaveIndex < m_slaveImages.size();
}

// Latin-1 makes one byte per character, so at most 1000 bytes become 2000 hex digits, which leaves
// room for the rest of the frame in the 2048-byte buffer.
void etherCatConfigWrite::getConfigEndFrame()
{
    const QByteArray uid = m_eniData.uid.left(MaxIdentityChars).toLatin1();
    memoryFrame('d', IdentityAddress, uid.size(), uid.toHex().toUpper(), 12);
}

void etherCatConfigWrite::readMasterConfig()
{
    // A reply has 12 bytes around the data and two digits per byte, 28 in total for these 8 bytes.
    memoryFrame('u', MasterAddress, 8, {}, 12 + 2 * 8);
}

void etherCatConfigWrite::getEniUID()
{
    memoryFrame('u', IdentityAddress, IdentityBytes, {}, 12 + 2 * IdentityBytes);
}

// A slave's block is read in two parts, chosen by m_secondHalf; m_slaveIndex stays the same until
// both have been decoded.
void etherCatConfigWrite::readSlaveConfig()
{
    const quint32 block = SlaveAddress + SlaveStride * quint32(m_slaveIndex);
    if (m_secondHalf)
        memoryFrame('u', block + SecondHalfOffset, SecondHalfBytes, {}, 12 + 2 * SecondHalfBytes);
    else
        memoryFrame('u', block, FirstHalfBytes, {}, 12 + 2 * FirstHalfBytes);
}

// ---- replies -----------------------------------------------------------------------

bool etherCatConfigWrite::parse_recv_data(const char *reply, int length, int count, QByteArray &out,
                                          bool checkAddress)
{
    if (!vl408text::memoryReplyBytes(reply, length, count, out))
        return false;
    if (checkAddress) {
        bool ok = false;
        const quint32 address = QByteArray(reply + 1, 8).toUInt(&ok, 16);
        if (!ok || address < MasterAddress || address > 0x602FFDFF) {
            out.clear();
            return false;
        }
    }
    return true;
}

// Also compares the echoed end address with the read just requested. Without this, a delayed
// answer to an earlier read of the same length would be stored as the data of the current one.
bool etherCatConfigWrite::decodeRead(const char *reply, int length, int count, QByteArray &out,
                                     bool checkAddress) const
{
    if (!parse_recv_data(reply, length, count, out, checkAddress))
        return false;
    bool ok = false;
    const quint32 echo = QByteArray(reply + 1, 8).toUInt(&ok, 16);
    if (reply[0] != vl408::STX || !ok || echo != m_readEnd) {
        SPDLOG_WARN("etherCatConfigWrite: a reply echoing {} does not answer the read ending "
                    "at {:08X}",
                    QByteArray(reply + 1, 8).toStdString(), m_readEnd);
        out.clear();
        return false;
    }
    return true;
}

QString etherCatConfigWrite::progressLine() const
{
    return QString::number(double(m_progress), 'g', 6);
}

// Turns the offset time back into a percentage, rounded down: 1000 of 4000 gives 25. A zero cycle
// gives 0 instead of a division by zero. The slave count starts at 0 here and grows with each
// slave read.
bool etherCatConfigWrite::analyMasterData(const QByteArray &bytes)
{
    MasterConfig master;
    master.cycleTime = le(bytes, 0, 4);
    master.offsetTime = le(bytes, 4, 4);
    m_eniData.cycleTime = QString::number(master.cycleTime);
    m_eniData.cycleOffset = QString::number(
        master.cycleTime == 0 ? 0 : quint64(master.offsetTime) * 100 / master.cycleTime);
    m_eniData.count = 0;
    return true;
}

// Rebuilds the PDO lists from the flat records and appends to what the slave already holds, so it
// can be called once per half.
void etherCatConfigWrite::readRecords(const QByteArray &block, slave_eni_t &slave,
                                      quint16 customPdo) const
{
    // No 16-bit index equals -1, so the first PDO record always sets the index of its PDO.
    int previous = -1;
    for (int r = 0; r < 32; ++r) {
        const int at = SlavePackData::HeaderBytes + 8 * r;
        if (at + 8 > block.size())
            break;
        const quint16 pdoIndex = quint16(le(block, at, 2));
        const quint16 entryIndex = quint16(le(block, at + 2, 2));
        const quint16 subIndex = quint16(le(block, at + 4, 2));
        const quint16 bitLength = quint16(le(block, at + 6, 2));
        const bool rx = pdoIndex >= 0x1600 && pdoIndex <= 0x17FF;
        const bool tx = pdoIndex >= 0x1A00 && pdoIndex <= 0x1BFF;
        // A marker opens a new module, and later records go to it until the next marker. Setting
        // previous to the marker makes the module's first record set its PDO index, even if that
        // index was in use just before.
        if (pdoIndex == 0xFF00 || pdoIndex == 0xFF01) {
            module_eni_t module;
            module.moduleIdent = QString::number(entryIndex);
            module.index = QString::number(subIndex);
            slave.modules.append(module);
            previous = pdoIndex;
            continue;
        }
        // The first index outside both PDO ranges, such as 0, ends the list.
        if (!rx && !tx)
            break;
        // The slave's own records come before its first module marker; in the second half
        // records go on belonging to the module the first half ended in.
        const bool own = slave.modules.isEmpty();
        pdo_eni_t &pdo = own ? (rx ? slave.rxPdo : slave.txPdo)
                             : (rx ? slave.modules.last().rxPdo : slave.modules.last().txPdo);
        if (pdoIndex != previous) {
            pdo.index = QStringLiteral("#x") + DecToHex(pdoIndex);
            if (own && customPdo == 1)
                pdo.name =
                    rx ? QStringLiteral("customize RXPDO") : QStringLiteral("customize TXPDO");
        }
        entry_eni_t entry;
        entry.index = QStringLiteral("#x") + DecToHex(entryIndex);
        entry.subIndex = QString::number(subIndex);
        entry.bitLen = QString::number(bitLength);
        pdo.entries.append(entry);
        previous = pdoIndex;
    }
}

// Returns 0 to go on reading, 1 when the list of slaves is complete and -1 to give up. Each slave
// takes two successful calls, the first for header and first records, the second for the remaining
// records.
int etherCatConfigWrite::analySlaveData(const char *reply, int length)
{
    QByteArray block;
    if (m_secondHalf) {
        if (!decodeRead(reply, length, SecondHalfBytes, block))
            return decodeMayRetry() ? 0 : -1;
        m_decodeRetries = 0;
        if (!m_eniData.slaves.isEmpty()) {
            // Records of the second half start at the beginning of the returned bytes.
            const QByteArray records = QByteArray(SlavePackData::HeaderBytes, '\0') + block;
            // The zero bytes in front take the place of the header that readRecords skips. The
            // custom PDO flag is found only in the first half, so it is carried over in
            // m_lastCustomPdo.
            readRecords(records, m_eniData.slaves.last(), m_lastCustomPdo);
        }
        ++m_slaveIndex;
        m_secondHalf = false;
        return m_slaveIndex >= MaxUploadSlaves ? 1 : 0;
    }
    // These failures are counted over the whole upload and not cleared by a good reply. Index and
    // half stay unchanged, so the same block is requested again until dealUpload finds the limit
    // reached.
    if (!decodeRead(reply, length, FirstHalfBytes, block)) {
        ++m_uploadErrors;
        return 0;
    }
    const quint16 type = quint16(le(block, 0, 2));
    // A type outside 1 to 4 marks the first unused block and is the normal end: after three slaves
    // the fourth block ends the upload with a count of 3.
    if (type < 1 || type > 4)
        return 1;
    const quint16 customPdo = quint16(le(block, 2, 2));
    m_lastCustomPdo = customPdo;
    slave_eni_t slave;
    // The count is not yet raised, so names start at Slave0.
    slave.info.name = QStringLiteral("Slave%1").arg(m_eniData.count);
    slave.info.physAddr = QStringLiteral("0");
    slave.info.autoIncAddr = QStringLiteral("0");
    slave.info.physics = QStringLiteral("YY");
    // Numbers are written in decimal, which dealConfig_u32 also accepts, so these fields can be
    // packed again for a download.
    slave.info.vendorId = QString::number(le(block, 4, 4));
    slave.info.productCode = QString::number(le(block, 8, 4));
    slave.info.revisionNo = QString::number(le(block, 12, 4));
    slave.info.operationMode = QString::number(le(block, 16, 2));
    slave.info.slotNumber = QString::number(le(block, 20, 4));
    slave.info.slaveType = QString::number(type);
    slave.referenceClock = QStringLiteral("1");
    slave.cycleTime1 = QStringLiteral("0");
    slave.cycleTime0 = QString::number(quint64(m_eniData.cycleTime.toUInt()) * 1000);
    slave.shiftTime = QString::number(quint64(m_eniData.cycleOffset.toUInt()) * 1000);
    ++m_eniData.count;
    readRecords(block, slave, customPdo);
    m_eniData.slaves.append(slave);
    m_secondHalf = true;
    return 0;
}

// Counts failures in a row: the callers clear the counter after each reply they could decode.
bool etherCatConfigWrite::decodeMayRetry()
{
    if (m_decodeRetries >= MaxDecodeRetries) {
        SPDLOG_WARN("etherCatConfigWrite: {} undecodable replies in a row end the transfer",
                    m_decodeRetries + 1);
        return false;
    }
    ++m_decodeRetries;
    return true;
}

// Clears the mode, so a further reply fails until a new transfer is started. m_eniData is kept,
// because the caller fetches an uploaded record only after COMM_OK.
int etherCatConfigWrite::finish(QStringList &lines)
{
    // Modules that did not fit their slave's image were not sent: the program must not
    // call such a download complete without a word.
    if (m_mode == QLatin1String("DownLoad") && m_droppedModules > 0)
        lines << QStringLiteral("MODULES_NOT_SENT %1").arg(m_droppedModules);
    m_resultText = QStringLiteral("OVER");
    m_stage = 0;
    m_subStage = 0;
    m_mode.clear();
    m_progress = 0;
    lines << m_resultText;
    return COMM_OK;
}

int etherCatConfigWrite::fail()
{
    m_stage = 0;
    m_resultText = QStringLiteral("OVER");
    return READ_ERROR;
}

// Every reply that arrives here just acknowledges the last frame, so its content is not read. With
// two slaves the replies lead from enquiry to master timing, slave 0, slave 1 and identity, and
// the fifth finishes. The identity is thus sent only after the last slave block was acknowledged.
int etherCatConfigWrite::dealDownload(QStringList &lines)
{
    if (m_stage == 1) {
        getMasterConfig();
        m_stage = 2;
        lines << progressLine();
        return READ_OK;
    }
    if (m_stage == 2) {
        if (!getSlaveConfig()) {
            m_stage = 3;
            m_subStage = 1;
        }
        lines << progressLine();
        return READ_OK;
    }
    if (m_stage == 3 && m_subStage == 1) {
        getConfigEndFrame();
        m_subStage = 2;
        return READ_OK;
    }
    if (m_stage == 3 && m_subStage == 2)
        return finish(lines);
    return fail();
}

// Works in two beats per block. In sub-stage 0 the reply is not decoded and only prompts the next
// read request; in sub-stage 1 the reply is decoded as the data of that read. Going back to
// sub-stage 0 without changing m_stage therefore requests the same block again.
int etherCatConfigWrite::dealUpload(const char *reply, int length, QStringList &lines)
{
    if (m_subStage == 0) {
        switch (m_stage) {
        case 1: readMasterConfig(); break;
        case 2: getEniUID(); break;
        case 3: readSlaveConfig(); break;
        default: return fail();
        }
        m_subStage = 1;
        return READ_OK;
    }
    QByteArray bytes;
    switch (m_stage) {
    case 1:
        if (!decodeRead(reply, length, 8, bytes)) {
            m_subStage = 0;
            return decodeMayRetry() ? READ_OK : fail();
        }
        m_decodeRetries = 0;
        analyMasterData(bytes);
        m_stage = 2;
        m_subStage = 0;
        lines << progressLine();
        return READ_OK;
    case 2:
        // The identity lies above the configuration area: its address is not checked.
        if (!decodeRead(reply, length, IdentityBytes, bytes, false)) {
            m_subStage = 0;
            return decodeMayRetry() ? READ_OK : fail();
        }
        m_decodeRetries = 0;
        m_eniData.uid = cString(bytes);
        m_stage = 3;
        m_subStage = 0;
        lines << progressLine();
        return READ_OK;
    case 3: {
        const int outcome = analySlaveData(reply, length);
        if (outcome == 1)
            return finish(lines);
        if (outcome < 0 || m_uploadErrors >= MaxFirstHalfFailures)
            return fail();
        m_subStage = 0;
        return READ_OK;
    }
    default: return fail();
    }
}

// Checks the checksum first, then a refusal by the controller, then a refusal of the record, and
// only then advances the transfer. A refused frame stays in m_frame, so READ_OK sends it again.
// Any other valid reply clears the retry count.
int etherCatConfigWrite::dealData(const char *reply, int length, QStringList *messages)
{
    QStringList lines;
    int result = READ_ERROR;
    if (!returnValueCheckSumming(reply, length)) {
        result = fail();
    } else if (reply[0] == vl408::NAK) {
        result = nakMayRetry(MaxNakResends) ? READ_OK : fail();
    } else {
        m_retryCount = 0;
        if (!m_refusal.isEmpty())
            result = fail();
        else if (m_mode == QLatin1String("DownLoad"))
            result = dealDownload(lines);
        else if (m_mode == QLatin1String("UpLoad"))
            result = dealUpload(reply, length, lines);
        else
            result = fail();
    }
    // The caller's list is replaced, not extended, so lines of earlier replies are lost unless
    // they were taken over before.
    if (messages)
        *messages = lines;
    return result;
}

// ---- interface ---------------------------------------------------------------------

void ethConfigWrite_etherCatConfigData(const QString &mode, const EtherCATInfo_RENI &record)
{
    m_ethConfigWrite.etherCatConfigData(mode, record);
}
int ethConfigWrite_getSendData(char *buffer, int &length)
{
    return m_ethConfigWrite.getSendData(buffer, length);
}
int ethConfigWrite_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return m_ethConfigWrite.dealData(reply, length, messages);
}
// Hands out a copy of the current record. It is complete after an upload has returned COMM_OK;
// before that it holds only the slaves read so far.
void ethConfigWrite_getEtherCatData(EtherCATInfo_RENI &record)
{
    m_ethConfigWrite.getEtherCatData(record);
}
