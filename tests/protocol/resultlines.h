#pragma once

#include <QDataStream>
#include <QFile>
#include <QStringList>

namespace uploadtest {

// The instruction lines of an upload's result file that starts with its "Instruction"
// section; the section's key instead when it starts with another one.
inline QStringList instructionLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QDataStream in(&f);
    QString key;
    qint32 n = 0;
    in >> key >> n;
    QStringList lines;
    for (int i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        QString l;
        in >> l;
        lines << l;
    }
    return key == QLatin1String("Instruction") ? lines : QStringList{key};
}

} // namespace uploadtest
