/*
 * Reads the list of extension modules from the controller and writes it back as hexadecimal text
 * frames. Both directions use the same payload: a little-endian word with the module count, one
 * with the start address, then for each module its type, its configuration length in bytes and the
 * configuration itself. The reader fills its list and start address from a reply; the writer sends
 * what its setters were given, so these must be called before getSendData. Errors are raised as
 * exceptions, in the writer from within the function passed to settle.
 */
#include "extensioncommtask.h"

#include "commtaskutils.h"

#include <spdlog/spdlog.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace qv {
namespace extension {
namespace commtask {

namespace {

constexpr int kPayloadCapacity = 4096;
constexpr int kDecodeCapacity = 8192;

} // namespace

void getModuleSendFrame(qv::CommTaskFRAME_FUN &frame)
{
    plcexchange::commandFrame(frame, '8');
}

void getModelAndVersionNew(qv::CommTaskFRAME_FUN &frame)
{
    plcexchange::modelAndVersionFrame(frame);
}

ReadFromPLC::ReadFromPLC()
    : CommandRead("ReadFromPLC", '8')
{}

void ReadFromPLC::takeText(char *text, int len)
{
    // decodeModuleList appends to the list, so without this a second read would add its modules to
    // those of the first.
    m_moduleList.clear();
    if (!decodeModuleList(text, len))
        throw std::runtime_error("decode module list failed.");
}

bool ReadFromPLC::decodeModuleList(char *data, int len)
{
    // Two characters make one byte, so an odd length means a cut or damaged text. The next check
    // demands at least 8 characters, the four bytes of count and start address.
    if (len % 2 != 0)
        throw std::runtime_error("response data invalid, len not even.");
    if (len <= 7)
        throw std::runtime_error("response data invalid, content less than 8 byte.");
    // The decoding buffer holds 8192 bytes: a longer text is refused, not written past.
    if (len / 2 > kDecodeCapacity)
        throw std::runtime_error("response data invalid, too long.");
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[kDecodeCapacity]());
    const int n =
        qv::CommTaskUtils::decode_a2d(reinterpret_cast<char *>(bytes.get()), 0, data, 0, len);
    if (n < 0)
        throw std::runtime_error("response data invalid, not hexadecimal.");
    // Low byte first: the bytes 34 12 read as 0x1234.
    const auto u16 = [&bytes](int at) { return quint16(bytes[at] | (bytes[at + 1] << 8)); };
    m_startAddress = u16(2);
    // The count is taken as signed, so 0x8000 and above turn negative and the loop yields no
    // modules, just as for 0.
    const qint16 count = qint16(u16(0));
    int at = 4;
    for (int i = 0; i < count; ++i) {
        // The four header bytes must be present before type and length are read, and the
        // configuration bytes before they are copied. With one module of 6 configuration bytes, n
        // must be at least 4 + 4 + 6 = 14; bytes beyond the last record are ignored.
        if (at + 4 > n)
            throw std::runtime_error("response data invalid, insufficient data.");
        md_cfg_t record;
        record.type = u16(at);
        record.cfg_len = u16(at + 2);
        // A record has room for 256 configuration bytes; more is a damaged reply.
        if (record.cfg_len > sizeof(record.cfg))
            throw std::runtime_error("response data invalid, cfg_len over 256.");
        if (at + 4 + record.cfg_len > n)
            throw std::runtime_error("response data invalid, insufficient data.");
        std::memcpy(record.cfg, bytes.get() + at + 4, record.cfg_len);
        m_moduleList.append(record);
        at += 4 + record.cfg_len;
    }
    return true;
}

QList<md_cfg_t> ReadFromPLC::getModuleList()
{
    return m_moduleList;
}

unsigned short ReadFromPLC::getStartAddress()
{
    return m_startAddress;
}

WriteToPLC::WriteToPLC()
    : Exchange("WriteToPLC")
{}

bool WriteToPLC::getSendData(char *buf, int &len)
{
    std::unique_ptr<unsigned char[]> payload(new unsigned char[kPayloadCapacity]());
    const int count = m_moduleList.size();
    payload[0] = static_cast<unsigned char>(count & 0xFF);
    payload[1] = static_cast<unsigned char>((count >> 8) & 0xFF);
    payload[2] = static_cast<unsigned char>(m_startAddress & 0xFF);
    payload[3] = static_cast<unsigned char>(m_startAddress >> 8);
    int size = 4;
    // Reset on every call, since dealRcvData judges the reply by the flag of the latest request.
    m_tooLong = false;
    for (const md_cfg_t &r : qAsConst(m_moduleList)) {
        const int cfgLen = qMin<int>(r.cfg_len, int(sizeof(r.cfg)));
        // With full 256-byte configurations 15 modules take 4 + 15 * 260 = 3904 bytes, and a 16th
        // would need 4164 and stops the loop. The count written at the start is then too high, but
        // this payload is never sent.
        if (size + 4 + cfgLen > kPayloadCapacity) {
            m_tooLong = true;
            break;
        }
        payload[size] = static_cast<unsigned char>(r.type & 0xFF);
        payload[size + 1] = static_cast<unsigned char>(r.type >> 8);
        payload[size + 2] = static_cast<unsigned char>(cfgLen & 0xFF);
        payload[size + 3] = static_cast<unsigned char>(cfgLen >> 8);
        std::memcpy(payload.get() + size + 4, r.cfg, size_t(cfgLen));
        size += 4 + cfgLen;
    }
    // STX, command, two characters per byte and the three closing characters must fit
    // the runner's buffer; a longer frame is not sent, the reply then reports the error.
    if (m_tooLong || 2 + 2 * size + 3 > RequestCapacity) {
        m_tooLong = true;
        spdlog::warn("exception: {0}", "module list too long for one frame.");
        // A lone ENQ: the controller acknowledges it without touching its modules.
        buf[0] = 0x05;
        len = 1;
        return true;
    }
    auto frame = std::make_unique<qv::CommTaskFRAME_FUN>();
    frame->buf[0] = qv::CommTaskUtils::STX;
    frame->buf[1] = '5';
    // The hexadecimal text starts at index 2, behind STX and the command, and dataLen includes
    // those two characters.
    frame->dataLen = 2 + qv::CommTaskUtils::encode_d2a(
                             frame->buf, 2, reinterpret_cast<char *>(payload.get()), 0, size);
    plcexchange::copyFrame(*frame, buf, len);
    logSent(buf, len);
    return true;
}

bool WriteToPLC::dealRcvData(char *data, int len)
{
    return settle(data, len, [this, data, len] {
        // This check has to come first: the lone ENQ is acknowledged like a real write, and
        // testing only the acknowledgement would report success for a list that was never sent.
        if (m_tooLong)
            throw std::runtime_error("module list too long for one frame.");
        plcexchange::checkAcknowledged(data, len);
    });
}

void WriteToPLC::setModuleList(QList<md_cfg_t> list)
{
    m_moduleList = std::move(list);
}

void WriteToPLC::setStartAddress(unsigned short address)
{
    m_startAddress = address;
}

} // namespace commtask
} // namespace extension
} // namespace qv
