// A well-formed firmware image for the header-check tests.
#pragma once

#include <QByteArray>

namespace plctest {

inline void putLittleEndian(QByteArray &bytes, int at, quint32 v, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

// An image of bodySize bytes whose length and checksums are right.
inline QByteArray firmwareImage(int bodySize)
{
    QByteArray header(64, '\0');
    for (int i = 0; i < 54; ++i)
        header[i] = char(i * 7);
    QByteArray body(bodySize, '\0');
    quint32 bodySum = 0;
    for (int i = 0; i < bodySize; ++i) {
        body[i] = char(i * 31 + 5);
        bodySum += quint8(body.at(i));
    }
    quint32 headerSum = 0;
    for (int i = 0; i < 54; ++i)
        headerSum += quint8(header.at(i));
    putLittleEndian(header, 54, headerSum & 0xFFFF, 2);
    putLittleEndian(header, 56, quint32(bodySize), 4);
    putLittleEndian(header, 60, bodySum, 4);
    return header + body;
}

} // namespace plctest
