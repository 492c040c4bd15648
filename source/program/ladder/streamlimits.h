#pragma once

#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

// Bounded reading of counted lists: a count read from a file never asks for more
// items than the bytes left could hold (each item takes at least minItemBytes).
namespace streamlimits {

inline bool countFits(QDataStream &in, quint32 count, int minItemBytes)
{
    const QIODevice *dev = in.device();
    if (!dev || in.status() != QDataStream::Ok)
        return false;
    return static_cast<qint64>(count) * minItemBytes <= dev->bytesAvailable();
}

// A quint32 count, then that many items; minItemBytes bounds the count.
template <typename T>
bool readCountedList(QDataStream &in, QList<T> &out, int minItemBytes)
{
    quint32 n = 0;
    in >> n;
    if (!countFits(in, n, minItemBytes)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        T item{};
        in >> item;
        out << item;
    }
    return in.status() == QDataStream::Ok;
}

inline bool readStringList(QDataStream &in, QStringList &out)
{
    return readCountedList<QString>(in, out, 4);
}

inline bool readBoolList(QDataStream &in, QList<bool> &out)
{
    return readCountedList<bool>(in, out, 1);
}

} // namespace streamlimits
