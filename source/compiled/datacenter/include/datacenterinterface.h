#pragma once

#include "datahub_global.h"
#include "domain.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace compiled {

enum DBEventType {
    InitAPP = 0,
    UninitApp = 1,
    InitProject = 2,
    LoadProject = 3,
    NewProject = 4,
    CloseProject = 5,
};

// The data center's facade: follows the application and project lifecycle, keeps
// the instance folders of the open project below the data root and owns its
// configuration domains. Every member is static; the class is never instantiated.
//
// Several instances of the program may run at once. Each instance holds a lock in
// its own instance folder, and the wipes remove only folders that no running
// instance holds.
class DATAHUB_EXPORT DataCenterInterface : public QObject
{
    Q_OBJECT
public:
    static QString instanceHashString;
    static AxisConfigDomain *axisConfigDomain;
    static ExtensionConfigDomain *extensionConfigDomain;
    static ConfigBDDomain *configBDDomain;
    static Domain *langCMainDomain;

    static void onDBEvent(DBEventType event, QString text);

    static QString dataRoot();
    static QString dataDBRoot();
    static QString dataDBCurrentDir();
    static QString langcEnvRoot();
    static QString langcWksRoot();
    static QString langcWksCurrentDir();

    static AxisConfigDomain *axisConfig() { return axisConfigDomain; }
    static ExtensionConfigDomain *extensionConfig() { return extensionConfigDomain; }
    static ConfigBDDomain *configBD() { return configBDDomain; }
    static Domain *langCMain() { return langCMainDomain; }
    // Why domains of the last InitProject could not be opened, one "<name>: <reason>"
    // each; empty when every domain opened.
    static QStringList openFailures();

    // Packs the instance's database files; the archive's absolute path, or empty
    // when there is nothing to pack or packing failed.
    static QString backup();
    // Replaces the instance's database files by those of a backup() archive; false
    // (files left as they were) when the archive is unsafe or cannot be unpacked.
    static bool restore(QString path);

    // A new instance key: yyyyMMddhhmmsszzz and suffixLength characters of A-Z0-9.
    static QString makeInstanceKey(int suffixLength);

private:
    DataCenterInterface() = default;
};

} // namespace compiled
