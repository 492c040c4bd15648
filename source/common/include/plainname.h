#pragma once

#include <QString>

// The one rule for a name that becomes a file of the project container: an element
// (program, table, block) takes its name from the user, a file or the controller, and
// the container refuses to open a member whose name breaks it. Everything that takes a
// name asks here before anything changes.
namespace tv {

// Longest name in UTF-8 bytes that a file may have.
constexpr int kMaxFileNameBytes = 255;
// Room an element name leaves for what the project adds to it (".pgm",
// ".tvp.autosave").
constexpr int kElementSuffixRoom = 16;

// Empty when name is one plain relative path component of at most maxBytes bytes in
// UTF-8: not empty, not "." or "..", no "/" or "\", no drive letter, no control
// characters. Otherwise why not, for the user.
QString fileNameRefusal(const QString &name, int maxBytes = kMaxFileNameBytes);
inline bool isPlainFileName(const QString &name, int maxBytes = kMaxFileNameBytes)
{
    return fileNameRefusal(name, maxBytes).isEmpty();
}

// The rule for the name of an element: a plain file name with room for its suffix.
inline QString elementNameRefusal(const QString &name)
{
    return fileNameRefusal(name, kMaxFileNameBytes - kElementSuffixRoom);
}

// The rule for a name given to an element (typed, imported, taken from a file): an
// element name that holds none of the project index's own markers ("###" before the
// point count, an extension program's or a function block's mark, "$$$" before a lock
// state), which the index, read back, would take for its own. Names an index already
// holds are read with elementNameRefusal, so that existing projects still open.
QString givenNameRefusal(const QString &name);

} // namespace tv
