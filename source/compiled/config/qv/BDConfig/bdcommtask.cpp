#include "bdcommtask.h"

#include "commtaskutils.h"

#include <QByteArray>

#include <spdlog/spdlog.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace qv {
namespace BD {
namespace commtask {

namespace {

constexpr int kDecodeCapacity = 8192;

std::string hexText(const char *data, int len)
{
    return QByteArray(data, qMax(0, len)).toHex().toStdString();
}

void finish(qv::CommTaskFRAME_FUN &frame, char *buf, int &len)
{
    qv::CommTaskUtils::feedsum(frame);
    std::memcpy(buf, frame.buf, size_t(frame.frameLen));
    len = frame.frameLen;
}

quint16 le16(const unsigned char *bytes, int at)
{
    return quint16(bytes[at] | (bytes[at + 1] << 8));
}

} // namespace

void getModuleSendFrame(qv::CommTaskFRAME_FUN &frame)
{
    frame.buf[0] = qv::CommTaskUtils::STX;
    frame.buf[1] = 'I';
    frame.dataLen = 2;
    qv::CommTaskUtils::feedsum(frame);
}

void getModelAndVersionNew(qv::CommTaskFRAME_FUN &frame)
{
    frame.buf[0] = qv::CommTaskUtils::STX;
    std::memcpy(frame.buf + 1, "E00", 3);
    frame.buf[4] = qv::CommTaskUtils::d2a_(8);
    frame.buf[5] = qv::CommTaskUtils::d2a_(0);
    frame.buf[6] = qv::CommTaskUtils::d2a_(13);
    frame.buf[7] = qv::CommTaskUtils::d2a_(12);
    std::memcpy(frame.buf + 8, "06", 2);
    frame.dataLen = 10;
    qv::CommTaskUtils::feedsum(frame);
}

ReadFromPLC::ReadFromPLC() = default;

bool ReadFromPLC::getSendData(char *buf, int &len)
{
    auto frame = std::make_unique<qv::CommTaskFRAME_FUN>();
    frame->buf[0] = qv::CommTaskUtils::STX;
    frame->buf[1] = 'I';
    frame->dataLen = 2;
    finish(*frame, buf, len);
    spdlog::info("ReadFromPLC.getSendData: {}", hexText(buf, len));
    return true;
}

bool ReadFromPLC::dealRcvData(char *data, int len)
{
    try {
        spdlog::info("ReadFromPLC.dealRcvData: {}", hexText(data, len));
        if (!qv::CommTaskUtils::returnValueCheckSumming(data, len))
            throw std::runtime_error("return Value Check Sum failed.");
        const char *etx =
            static_cast<const char *>(std::memchr(data, qv::CommTaskUtils::ETX, size_t(len)));
        if (!etx)
            throw std::runtime_error("response data invalid.");
        const int textLen = int(etx - data) - 1;
        spdlog::info("ReadFromPLC.content: {}", hexText(data + 1, textLen));
        m_moduleList.clear();
        if (!decodeModuleList(data + 1, textLen))
            throw std::runtime_error("decode module list failed.");
        emit success();
    } catch (const std::exception &e) {
        spdlog::warn("exception: {0}", e.what());
        emit errorOccurred();
    }
    return false;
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

WriteToPLC::WriteToPLC() = default;

bool WriteToPLC::getSendData(char *buf, int &len)
{
    const md_cfg_t record = m_moduleList.isEmpty() ? md_cfg_t() : m_moduleList.first();
    unsigned char payload[12];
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
    finish(*frame, buf, len);
    spdlog::info("WriteToPLC.getSendData: {}", hexText(buf, len));
    return true;
}

bool WriteToPLC::dealRcvData(char *data, int len)
{
    try {
        spdlog::info("WriteToPLC.dealRcvData: {}", hexText(data, len));
        if (!qv::CommTaskUtils::returnValueCheckSumming(data, len))
            throw std::runtime_error("return Value Check Sum failed.");
        if (len >= 1 && data[0] == qv::CommTaskUtils::ACK)
            emit success();
        else
            throw std::runtime_error("response data invalid.");
    } catch (const std::exception &e) {
        spdlog::warn("exception: {0}", e.what());
        emit errorOccurred();
    }
    return false;
}

void WriteToPLC::setModuleList(QList<md_cfg_t> list)
{
    m_moduleList = std::move(list);
}

} // namespace commtask
} // namespace BD
} // namespace qv
