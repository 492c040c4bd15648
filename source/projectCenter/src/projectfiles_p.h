#pragma once

#include <QString>

// File helpers of the project's save and open.
namespace projectfiles {

// The private per-user work folder: the temporary location + "/Tolvex/", created
// with mode 0700 and checked to belong to this user. Empty when it cannot be used.
QString workFolder();
QString randomString(int n);
bool ensurePath(const QString &path);
bool removeDirRecursively(const QString &path);
void removeFile(const QString &path);
// Copies source over target; the target is replaced only once the copy is complete.
bool copyReplacing(const QString &source, const QString &target, QString *error);

} // namespace projectfiles
