#pragma once

#include "commonfunctions.h"

#include <QString>

// File helpers of the project's save and open.
namespace projectfiles {

// Copies source over target; the target is replaced only once the copy is complete.
bool copyReplacing(const QString &source, const QString &target, QString *error);

} // namespace projectfiles
