#pragma once

#include "esirecords.h"

#include <QByteArray>
#include <QString>

namespace ecattest {

QByteArray fixture(const QString &name);
// Reads ESI text; the record is filled even when the read fails.
bool readEsi(const QByteArray &xml, EtherCATInfo &info, int mode = 0,
             const esiInfo_s &identity = esiInfo_s(), QString *error = nullptr);
// A configured slave as the network dialog makes it: the fixture read for one device.
EtherCATInfo slaveFromFixture(const QString &name, const QString &type, int stationAddress);
bool writeFile(const QString &path, const QByteArray &data);

} // namespace ecattest
