/*
 * Turns an ESI fixture into a slave record for the form tests and resets the shared editing state
 * around a test. A fixture that cannot be opened or parsed ends the process through qFatal, so
 * callers get a record without an error to check.
 */
#include "ecatformsutil.h"

#include "ecatrecordaccess.h"
#include "ecatstate.h"
#include "esireader.h"
#include "temphome.h"

#include <QFile>

namespace ecatforms {

EtherCATInfo slave(const QString &fixture, int stationAddress, int operationMode)
{
    QFile file(tvtest::testDataPath(QStringLiteral("fixtures/") + fixture));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("missing fixture %s", qPrintable(fixture));
    EtherCATInfo info;
    EsiReader reader;
    if (!reader.read(&file, info, 0, esiInfo_s()))
        qFatal("fixture %s does not read: %s", qPrintable(fixture),
               qPrintable(reader.errorString()));
    // Cuts the list to indexes 0 and 1; index 1 is used below, so the fixture must yield at least
    // two entries.
    while (info.devices.size() > 2)
        info.devices.removeLast();
    EsiProfile &profile = info.devices[1].profile;
    for (int o = 1; o < profile.objects.size(); ++o) {
        EsiObject &object = profile.objects[o];
        for (const EsiDataType &type : profile.dataTypes) {
            // Names must match exactly: an object of type "DT1018" takes the sub-items of data
            // type "DT1018", while one of type "UINT" gets none here.
            if (!object.type.startsWith(QLatin1String("DT")) || type.name != object.type)
                continue;
            for (const EsiSubItem &sub : type.subItems) {
                EsiObjectItem item;
                static_cast<EsiItemMembers &>(item) = sub;
                object.subItems.append(item);
            }
        }
    }
    info.stationAddress = stationAddress;
    info.operationMode = operationMode;
    return info;
}

EditingStateGuard::EditingStateGuard()
{
    tv::ecat::resetEditingState();
    pdoEditPosition = 0;
}

EditingStateGuard::~EditingStateGuard()
{
    tv::ecat::resetEditingState();
    pdoEditPosition = 0;
}

} // namespace ecatforms
