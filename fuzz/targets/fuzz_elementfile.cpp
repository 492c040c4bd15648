// Element files of every kind: the first byte picks the kind, the project password
// and whether the project version reads the scrambled form; the rest is the file.
// The file is read twice, from its bytes whole and from the disk a few Base64 groups at
// a time (as many as the size picks): both must judge it alike and read the same.
#include "elementfile.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const auto kind = static_cast<elementfile::Kind>(pick % 12);
    const QString password = (pick & 0x10) ? QStringLiteral("ABCD") : QString();
    const QString version = (pick & 0x20) ? QStringLiteral("1.60") : QStringLiteral("1.0.4812");
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const elementfile::KindInfo info = elementfile::kindInfo(kind);
    elementfile::Reader reader;
    const auto whole =
        reader.openBytes(bytes, kind, password, version,
                         {info.acceptsCurrentMagic || (pick & 0x40), info.acceptsOldMagic});
    QByteArray wholeRest;
    if (whole == elementfile::Reader::Ok) {
        // What an editor reads next: names, counts and texts.
        QString text;
        qint32 count = 0;
        QByteArray blob;
        reader.stream() >> text >> count >> blob;
        wholeRest = reader.stream().device()->readAll();
    }
    if (pick & 0x40)
        return 0; // the streamed reader takes the kind's own magics

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 0;
    }
    elementfile::setStreamPieceSize(qint64(4 * (1 + size % 16)));
    elementfile::Reader streamed;
    auto result = streamed.openStreamed(path, kind, password, version);
    QByteArray streamedRest;
    if (result == elementfile::Reader::Ok) {
        QString text;
        qint32 count = 0;
        QByteArray blob;
        streamed.stream() >> text >> count >> blob;
        streamedRest = streamed.stream().device()->readAll();
        result = streamed.finish();
    }
    elementfile::setStreamPieceSize(0);
    if (result != whole || (whole == elementfile::Reader::Ok && streamedRest != wholeRest))
        std::abort();
    return 0;
}
