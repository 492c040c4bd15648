#pragma once

#include "commonfunctions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QCryptographicHash;
class QIODevice;

// File helpers of the project's save and open.
namespace projectfiles {

// Removes a folder the project made in the work folder with everything in it, hidden
// entries too (the files of elements whose names begin with a dot); a link is removed as a
// link. False for an empty path.
bool removeOwnFolder(const QString &path);

// Copies source over target; the target is replaced only once the copy is complete.
bool copyReplacing(const QString &source, const QString &target, QString *error);

// One member's bytes as the container stream holds them, read a piece at a time so that
// no member, however large, is held whole unless its reader asks for it.
class MemberBytes
{
public:
    MemberBytes(QIODevice &file, qint64 size)
        : m_file(file)
        , m_left(size)
    {}
    qint64 size() const { return m_left; }
    // All of the bytes; false when the file ends before them.
    bool readAll(QByteArray &out);
    // Copies the bytes to out; false when the file ends before them or a write fails
    // (writeFailed then says which).
    bool copyTo(QIODevice &out, bool *writeFailed = nullptr);
    // Passes over what was not read; false when the file ends before it.
    bool skipRest();
    // Adds the bytes to hash; false when the file ends before them.
    bool hashTo(QCryptographicHash &hash);

private:
    QIODevice &m_file;
    qint64 m_left;
};

// Reads every member (name and bytes) of a project container and hands it to take, which
// answers an error text or nothing. A damaged stream (a member longer than what is left
// of the file too) or an unsafe member name stops the reading before any of its bytes are
// read; the answer is the first error, empty when every member was taken. shown names
// the file in the messages.
QString readMembers(QIODevice &file, const QString &shown,
                    const std::function<QString(const QString &, MemberBytes &)> &take);

// Writes one member to a container stream as readMembers takes it, its bytes copied from
// source a piece at a time; false when source gives fewer than size bytes or a write fails.
bool writeMember(QIODevice &container, const QString &name, QIODevice &source, qint64 size);

// The member a save writes first: the names of every other member it wrote, so that an
// open can tell each one the file lost from one it never held.
extern const char *const kMemberListName;
// What an autosave copy records of the project file it was made from, after the names of
// its list: when the copy was made, the file's size, time and content hash as they were
// then (no file: exists false), and the project's index name and model.
struct CopyOrigin
{
    qint64 madeMs = 0; // ms since the epoch, UTC
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedMs = 0;
    QByteArray hash; // SHA-256 of the file's bytes
    QString base;
    QString model;
};
QByteArray memberListBytes(const QStringList &names, const CopyOrigin *origin = nullptr);
// False when bytes are no such list (or a damaged one). origin, when given, is set when
// the list holds one (hasOrigin).
bool readMemberList(const QByteArray &bytes, QStringList *names, CopyOrigin *origin = nullptr,
                    bool *hasOrigin = nullptr);
// SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray fileHash(const QString &path);
// The suffix of the member that holds the network's motion-axis table, after the name of
// the network's own members (".xml", ".ini").
extern const char *const kAxisTableSuffix;

// Unpacks an "EtherCat.7z" archive into target, where it recreates the folder EtherCat,
// once it is known to hold nothing else and to keep what the project's archives unpack
// (unpacked, which it adds to) within the limit. Empty when done, else why not.
QString unpackEtherCatArchive(const QString &archive, const QString &target, qint64 &unpacked);

} // namespace projectfiles
