#pragma once

#include <QString>

namespace tv {

// Folder that holds everything the program writes beside itself (language.ini,
// filepath.ini, data/db, langc/wks, data/xml, ProgLib, project, ini, xml, source):
// $TOLVEX_HOME when set, else the executable's folder when writable, else
// ~/.local/share/tolvex. Created when missing.
QString appDataRoot();

// appDataRoot() joined with a relative path ("data/db", "language.ini").
QString appDataPath(const QString &relative);

} // namespace tv
