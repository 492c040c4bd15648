/*
 * Carries the board record between the project and the controller. A read turns the hexadecimal
 * reply into one md_cfg_t that getModuleList hands out; a write takes the list set beforehand and
 * packs its first record into a frame. Both directions use the same twelve bytes: type, cfg_len
 * and four configuration words, low byte first.
 */
#include "bdcommtask.h"

#include "commtaskutils.h"

#include <spdlog/spdlog.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace qv {
namespace BD {
namespace commtask {

namespace {

constexpr int kDecodeCapacity = 8192;

// Low byte first: 34 12 gives 0x1234. The caller ensures that at + 1 lies inside the buffer.
quint16 le16(const unsigned char *bytes, int at)
{
    return quint16(bytes[at] | (bytes[at + 1] << 8));
}

} // namespace

void getModuleSendFrame(qv::CommTaskFRAME_FUN &frame)
{
    plcexchange::commandFrame(frame, 'I');
}

void getModelAndVersionNew(qv::CommTaskFRAME_FUN &frame)
{
    plcexchange::modelAndVersionFrame(frame);
}

ReadFromPLC::ReadFromPLC()
    : CommandRead("ReadFromPLC", 'I')
{}

void ReadFromPLC::takeText(char *text, int len)
{
    // Cleared first, so a reply that fails to decode leaves no record from an earlier read.
    m_moduleList.clear();
    if (!decodeModuleList(text, len))
        throw std::runtime_error("decode module list failed.");
}

bool ReadFromPLC::decodeModuleList(char *data, int len)
{
    if (len < 0 || len % 2 != 0)
        throw std::runtime_error("response data invalid, len not even.");
    // Only the first twelve bytes count; a longer text is cut to what the buffer holds.
    const int count = qMin(len, 2 * kDecodeCapacity);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[kDecodeCapacity]());
    const int n =
        qv::CommTaskUtils::decode_a2d(reinterpret_cast<char *>(bytes.get()), 0, data, 0, count);
    if (n < 0)
        throw std::runtime_error("response data invalid, not hexadecimal.");
    if (n < 12)
        throw std::runtime_error("response data invalid, insufficient data.");
    md_cfg_t record;
    record.type = qint16(le16(bytes.get(), 0));
    record.cfg_len = le16(bytes.get(), 2);
    // A cfg_len of 6 still copies four words, the last from bytes 10 and 11, which the length
    // check above covers.
    const int words = qMin<int>(record.cfg_len, 4);
    for (int w = 0; w < words; ++w)
        record.cfg[w] = le16(bytes.get(), 4 + 2 * w);
    m_moduleList.append(record);
    return true;
}

QList<md_cfg_t> ReadFromPLC::getModuleList()
{
    return m_moduleList;
}

WriteToPLC::WriteToPLC()
    : Exchange("WriteToPLC")
{}

bool WriteToPLC::getSendData(char *buf, int &len)
{
    // Only the first record is sent; an empty list sends a default one.
    const md_cfg_t record = m_moduleList.isEmpty() ? md_cfg_t() : m_moduleList.first();
    unsigned char payload[12];
    // Through quint16, a type of -2 becomes 0xFFFE and goes out as FE FF.
    payload[0] = static_cast<unsigned char>(quint16(record.type) & 0xFF);
    payload[1] = static_cast<unsigned char>(quint16(record.type) >> 8);
    payload[2] = static_cast<unsigned char>(record.cfg_len & 0xFF);
    payload[3] = static_cast<unsigned char>(record.cfg_len >> 8);
    for (int w = 0; w < 4; ++w) {
        payload[4 + 2 * w] = static_cast<unsigned char>(record.cfg[w] & 0xFF);
        payload[5 + 2 * w] = static_cast<unsigned char>(record.cfg[w] >> 8);
    }
    auto frame = std::make_unique<qv::CommTaskFRAME_FUN>();
    frame->buf[0] = qv::CommTaskUtils::STX;
    frame->buf[1] = 'H';
    frame->dataLen =
        2 + qv::CommTaskUtils::encode_d2a(frame->buf, 2, reinterpret_cast<char *>(payload), 0, 12);
    plcexchange::copyFrame(*frame, buf, len);
    logSent(buf, len);
    return true;
}

bool WriteToPLC::dealRcvData(char *data, int len)
{
    // The lambda holds the pointer, not the bytes, so data must stay valid until it has run.
    return settle(data, len, [data, len] { plcexchange::checkAcknowledged(data, len); });
}

void WriteToPLC::setModuleList(QList<md_cfg_t> list)
{
    m_moduleList = std::move(list);
}

} // namespace commtask
} // namespace BD
} // namespace qv
