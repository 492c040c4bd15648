// The pieces of the controller's frames the command handlers read and answer with: control
// characters, hex-digit fields and the two-digit sum.
#pragma once

#include <QByteArray>

namespace tvemu {
namespace frame {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;

// Every character an upper-case hex digit; an empty text passes, so a caller that needs
// digits checks the length.
inline bool upperHex(const QByteArray &text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// Every character a hex digit of either case; an empty text passes.
inline bool anyCaseHex(const QByteArray &text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A field of one or more hex digits, upper-case only or of either case.
inline bool upperHexField(const QByteArray &text)
{
    return !text.isEmpty() && upperHex(text);
}
inline bool anyCaseHexField(const QByteArray &text)
{
    return !text.isEmpty() && anyCaseHex(text);
}

inline quint32 hexOf(const QByteArray &text)
{
    return text.toUInt(nullptr, 16);
}

// value in digits upper-case hex digits, zero-filled on the left.
inline QByteArray hexDigits(quint32 value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// The address after count bytes from address, as the 8 digits of an answer.
inline QByteArray endAddress(quint32 address, int count)
{
    return hexDigits(address + quint32(count), 8);
}

// A write's operands: address digits, count digits, then the data, which must be exactly
// count bytes in upper-case hex digits.
inline bool splitWrite(const QByteArray &o, int addressDigits, int countDigits, quint32 &address,
                       QByteArray &data)
{
    const int head = addressDigits + countDigits;
    if (o.size() < head || !upperHex(o.left(head)))
        return false;
    const int count = int(hexOf(o.mid(addressDigits, countDigits)));
    const QByteArray hex = o.mid(head);
    if (hex.size() != 2 * count || !upperHex(hex))
        return false;
    address = hexOf(o.left(addressDigits));
    data = QByteArray::fromHex(hex);
    return true;
}

// The low byte of the sum of bytes, as two digits.
inline QByteArray sumField(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (const char c : bytes)
        sum += quint8(c);
    return hexDigits(sum & 0xFF, 2);
}

} // namespace frame
} // namespace tvemu
