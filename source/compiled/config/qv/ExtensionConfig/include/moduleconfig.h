#pragma once

#include "modext_global.h"

#include <QList>
#include <QMap>
#include <QString>

namespace qv {
namespace extension {

class INKVVisitor;

// One module as the controller keeps it: its type code and its configuration bytes.
struct md_cfg_t
{
    quint16 type = 0;
    quint16 cfg_len = 0;
    unsigned char cfg[256] = {};
};

// One slot definition of the slots description file.
struct SlotInfo
{
    int index = 0;
    QMap<QString, QString> values;
};

// One module definition of the modules description file.
struct ModuleInfo
{
    QString type;
    QMap<QString, QString> values;
};

// The record of a module of the given type from its settings. Unusable texts become 0
// (65535 where a missing thermocouple setting asks for it); never fails.
MODEXT_EXPORT md_cfg_t packModule(const QString &type, const QMap<QString, QString> &settings,
                                  const QList<ModuleInfo> &modules);
// Writes the settings of a record read from the controller through the visitor. Throws
// std::runtime_error for a record too short for its type and for a thermocouple sensor
// code outside the table.
MODEXT_EXPORT void unpackModule(const md_cfg_t &record, const QString &type, INKVVisitor &visitor);

} // namespace extension
} // namespace qv
