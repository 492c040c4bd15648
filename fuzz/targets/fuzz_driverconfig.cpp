// Driver configuration files.
#include "driverconfigreader.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

// Parses the input from memory and ignores the outcome, so only a crash, hang or sanitizer report
// marks a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    DriverConfigReader reader;
    reader.read(&device);
    reader.errorString();
    return 0;
}
