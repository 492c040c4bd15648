// Helpers the download's source files share: hexadecimal fields, frames written byte by
// byte, and the bounded reading of the download images.
#pragma once

#include "programcommunication.h"
#include "replytext.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace vl408write {

// Bounds of what an image may hold: far above any controller's memory, low enough that a
// damaged file cannot make the reader exhaust memory.
constexpr int MaxImageTexts = 4 * 1024 * 1024;
constexpr int MaxTextChars = 64 * 1024;
// Rows of a Modbus table and records of the cam and axis tables: far above what the
// controller keeps.
constexpr int MaxTableRows = 4096;

using vl408text::hexUpper;

// Upper-case hexadecimal of value, left-padded with "0" to width characters (never cut).
inline QString padded(qint64 value, int width)
{
    QString out;
    programCommunication::complementString(hexUpper(value), width, out);
    return out;
}

// The low 4 x width bits of value as width upper-case hexadecimal digits.
inline QString field(qint64 value, int width)
{
    const quint64 mask = width >= 16 ? ~quint64(0) : (quint64(1) << (4 * width)) - 1;
    return padded(qint64(quint64(value) & mask), width);
}

// Two hex digits per byte of the value, in memory order (low byte first).
inline QString littleEndianHex(quint32 value, int bytes)
{
    QString out;
    for (int i = 0; i < bytes; ++i)
        out += field(value >> (8 * i), 2);
    return out;
}

inline quint32 floatBits(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline void setReplyFields(FRAME_FUN &frame, int replyLen, int stepId = 0)
{
    frame.replyLen = replyLen;
    frame.dataStart = 0;
    frame.dataLen = 0;
    frame.replyKind = stepId;
}

// The RZ60 memory write: "d", address, byte count, data (hex, two digits a byte).
inline void buildWrite60(FRAME_FUN &frame, quint32 address, const QString &data, int stepId = 0)
{
    const QString body = QStringLiteral("d") + field(address, 8) + field(data.size() / 2, 4) + data;
    programCommunication::buildFrame(frame, body.toLatin1(), 12, 0, 0, stepId);
}

inline QString imagePath(const QString &path, const char *name)
{
    QString out = path;
    return out.replace(QLatin1String("MachineCode.tmp"), QLatin1String(name));
}

// Image reading with a bounded, status-checked stream: every text is capped and a stream
// that goes bad (damaged length, short data) ends the read with a failure.
class ImageReader
{
public:
    explicit ImageReader(const QString &fileName)
        : m_file(fileName)
    {
        if (m_file.open(QIODevice::ReadOnly))
            m_stream.setDevice(&m_file);
    }
    bool isOpen() const { return m_file.isOpen(); }
    bool atEnd() const { return m_stream.atEnd(); }
    bool ok() const { return m_stream.status() == QDataStream::Ok; }
    bool readText(QString &out)
    {
        if (!isOpen() || m_stream.atEnd())
            return false;
        // Peek at the length so that a damaged one cannot ask for gigabytes.
        quint32 bytes = 0;
        if (m_file.peek(reinterpret_cast<char *>(&bytes), 4) != 4)
            return false;
        bytes = qFromBigEndian(bytes);
        if (bytes != 0xFFFFFFFF && (bytes > quint32(2 * MaxTextChars) || bytes % 2 != 0))
            return false;
        m_stream >> out;
        return ok();
    }
    // A stream value; false at the end of the file or when the stream goes bad.
    template <typename T>
    bool readValue(T &out)
    {
        if (!isOpen() || m_stream.atEnd())
            return false;
        m_stream >> out;
        return ok();
    }

private:
    QFile m_file;
    QDataStream m_stream;
};

} // namespace vl408write
