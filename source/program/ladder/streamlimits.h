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

inline bool readStringList(QDataStream &in, QStringList &out)
{
    quint32 n = 0;
    in >> n;
    if (!countFits(in, n, 4)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        QString s;
        in >> s;
        out << s;
    }
    return in.status() == QDataStream::Ok;
}

inline bool readBoolList(QDataStream &in, QList<bool> &out)
{
    quint32 n = 0;
    in >> n;
    if (!countFits(in, n, 1)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        bool b = false;
        in >> b;
        out << b;
    }
    return in.status() == QDataStream::Ok;
}

} // namespace streamlimits
