#pragma once

#include "bdcommtask.h"
#include "bdpages.h"
#include "modboard_global.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace qv {
namespace BD {

// The record of a board of the given type from its settings (key -> value). The type
// code is the "id" of the type's entry in the board definitions, 0 when it has none or
// it is not hexadecimal; unusable setting texts become 0, unknown range and sensor texts
// the code 7. Never fails.
MODBOARD_EXPORT md_cfg_t packBoard(const QString &type, const QMap<QString, QString> &settings,
                                   const QList<ModuleInfo> &modules);

// The settings a record read from the controller gives a board of the given type, in
// the order they are stored. Throws std::runtime_error for a record too short for its
// type and for a range or sensor code without text.
MODBOARD_EXPORT QList<QPair<QString, QString>> unpackBoard(const md_cfg_t &record,
                                                           const QString &type);

// The board type whose definition carries the code; throws std::runtime_error when an
// "id" met before the match is not hexadecimal or no definition carries it.
MODBOARD_EXPORT QString boardTypeOfCode(qint16 code, const QList<ModuleInfo> &modules);

} // namespace BD
} // namespace qv
