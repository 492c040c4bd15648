// ENI files, read from a file as the program does.
#include "enireader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Made once per process, so each run overwrites the same eni.xml instead of creating a new
    // folder.
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/eni.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    // Closing flushes QFile's buffer; the reader gets only the path and could otherwise find the
    // file short.
    file.close();
    EtherCATInfo_RENI info;
    EniReader reader;
    reader.read(path, info);
    reader.errorString();
    return 0;
}
