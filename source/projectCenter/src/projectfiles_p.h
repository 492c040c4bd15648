#pragma once

#include "commonfunctions.h"

#include <QString>

#include <functional>

class QIODevice;

// File helpers of the project's save and open.
namespace projectfiles {

// Copies source over target; the target is replaced only once the copy is complete.
bool copyReplacing(const QString &source, const QString &target, QString *error);

// Reads every member (name and bytes) of a project container and hands it to take, which
// answers an error text or nothing. A damaged stream or an unsafe member name stops the
// reading; the answer is the first error, empty when every member was taken. shown names
// the file in the messages.
QString readMembers(QIODevice &file, const QString &shown,
                    const std::function<QString(const QString &, const QByteArray &)> &take);

} // namespace projectfiles
