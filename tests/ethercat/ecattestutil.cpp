/*
 * Turns fixture files and ESI text into the records the EtherCAT tests work on. Bytes go through
 * EsiReader from memory, and slaveFromFixture reads its fixture twice: whole, to learn a device's
 * identity, then again for that identity. A fixture that cannot be opened or parsed ends the run
 * through qFatal, while readEsi and writeFile report failure by their result.
 */
#include "ecattestutil.h"

#include "esireader.h"
#include "temphome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ecattest {

QByteArray fixture(const QString &name)
{
    QFile file(tvtest::testDataPath(QStringLiteral("fixtures/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

bool readEsi(const QByteArray &xml, EtherCATInfo &info, int mode, const esiInfo_s &identity,
             QString *error)
{
    // QBuffer needs a non-const array that outlives it, hence the named copy.
    QByteArray data = xml;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    EsiReader reader;
    const bool ok = reader.read(&buffer, info, mode, identity);
    if (error)
        *error = reader.errorString();
    return ok;
}

EtherCATInfo slaveFromFixture(const QString &name, const QString &type, int stationAddress)
{
    EtherCATInfo whole;
    if (!readEsi(fixture(name), whole))
        qFatal("fixture %s does not read", qPrintable(name));
    esiInfo_s id;
    id.fileName = name;
    id.vendorId = whole.vendorId;
    // Starts at index 1, so entry 0 is not matched; of several devices with this type, the last
    // one's numbers win.
    for (int d = 1; d < whole.devices.size(); ++d) {
        if (whole.devices.at(d).type == type) {
            id.type = type;
            id.productCode = whole.devices.at(d).productCode;
            id.revisionNo = whole.devices.at(d).revisionNo;
        }
    }
    EtherCATInfo slave;
    readEsi(fixture(name), slave, 1, id);
    slave.stationAddress = stationAddress;
    slave.operationMode = slave.slaveType == 1 ? 8 : 10;
    return slave;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace ecattest
