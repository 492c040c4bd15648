// Element files of every kind: the first byte picks the kind, the project password
// and whether the project version reads the scrambled form; the rest is the file.
#include "elementfile.h"

#include <QDataStream>
#include <cstddef>
#include <cstdint>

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
    if (reader.openBytes(bytes, kind, password, version,
                         {info.acceptsCurrentMagic || (pick & 0x40), info.acceptsOldMagic}) ==
        elementfile::Reader::Ok) {
        // What an editor reads next: names, counts and texts.
        QString text;
        qint32 count = 0;
        QByteArray blob;
        reader.stream() >> text >> count >> blob;
    }
    return 0;
}
