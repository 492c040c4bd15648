// ESI files: the first byte chooses whether every device is kept or only the one
// named by the identity; the rest is the file.
#include "esireader.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    esiInfo_s identity;
    identity.type = QStringLiteral("SD-100");
    identity.productCode = QStringLiteral("#x00000001");
    identity.vendorId = QStringLiteral("#x00000099");
    identity.revisionNo = QStringLiteral("#x00000001");
    EtherCATInfo info;
    EsiReader reader;
    reader.read(&device, info, data[0] & 1, identity);
    reader.errorString();
    return 0;
}
