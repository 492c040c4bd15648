// Small helpers for the hexadecimal text of controller frames and replies.
#pragma once

#include "vl408/vl408types.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cctype>

namespace vl408text {

// Value of one hex digit, either case; anything else counts as 0.
inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

// The byte of the two characters at text[i], text[i + 1].
inline quint8 hexByte(const char *text, int i)
{
    return quint8((hexDigit(text[i]) << 4) | hexDigit(text[i + 1]));
}

// Checksum characters of the bytes after STX up to and including ETX, upper case.
inline bool checksumMatches(const char *reply, int length)
{
    quint32 sum = 0;
    for (int i = 1; i <= length - 3; ++i)
        sum += quint8(reply[i]);
    static const char digits[] = "0123456789ABCDEF";
    return reply[length - 2] == digits[(sum >> 4) & 0xF] && reply[length - 1] == digits[sum & 0xF];
}

// STX first, ETX three bytes before the end, and the right checksum in upper case.
inline bool isDataFrame(const char *reply, int length)
{
    return reply && length > 3 && reply[0] == vl408::STX && reply[length - 3] == vl408::ETX &&
           checksumMatches(reply, length);
}

// value in upper-case hex digits, as many as it takes.
inline QString hexUpper(qint64 value)
{
    return QString::number(value, 16).toUpper();
}

// value as width upper-case hex digits, zero-filled on the left.
inline QByteArray hexDigits(quint32 value, int width)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(width, '0');
}
inline QByteArray hex2(int value)
{
    return hexDigits(quint32(value & 0xFF), 2);
}
inline QByteArray hex4(int value)
{
    return hexDigits(quint32(value & 0xFFFF), 4);
}
inline QByteArray hex8(quint32 value)
{
    return hexDigits(value, 8);
}

// The count bytes of a memory-read reply: STX, the 8-digit address, two hex digits a byte,
// ETX and the checksum. False (out empty) when the reply is not exactly that long (a reply
// of another length answers another read, as the register monitor holds) or a digit is no
// hex digit.
inline bool memoryReplyBytes(const char *reply, int length, int count, QByteArray &out)
{
    out.clear();
    if (!reply || count < 0 || length != 12 + 2 * qint64(count))
        return false;
    const QByteArray hex(reply + 9, 2 * count);
    for (const char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    out = QByteArray::fromHex(hex);
    return out.size() == count;
}

} // namespace vl408text
