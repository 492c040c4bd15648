#pragma once

#include <QIcon>
#include <QString>

namespace tv {

// The icon of one of the program's own images (a ":/" resource path), decoded once per
// run: QIcon(path) reads and decodes the file at every construction, and a project's
// trees make one per node. Any other path is read as it stands, since a file may change.
QIcon resourceIcon(const QString &path);

} // namespace tv
