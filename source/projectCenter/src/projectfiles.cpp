/*
 * Reads and writes a project container as a plain run of members: a QString name, a 32-bit length,
 * then that many bytes. readMembers walks the run and lends its callback a MemberBytes over each
 * member; writeMember produces the same layout. Both work straight on the device's current
 * position, so header and byte reads must follow each other in order. The member list is a small
 * stream of its own, with an optional origin record after the names.
 */
#include "projectfiles_p.h"

#include "commonfunctions.h"
#include "safefile.h"
#include "sevenzip.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <spdlog/spdlog.h>

#include <limits>

namespace projectfiles {

bool removeOwnFolder(const QString &path)
{
    // QDir takes an empty path as the current directory, which would then be deleted.
    return !path.isEmpty() && QDir(path).removeRecursively();
}

bool copyReplacing(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QCoreApplication::translate("project", "Cannot read %1: %2")
                         .arg(source, in.errorString());
        return false;
    }
    const QByteArray data = in.readAll();
    QString cause;
    if (!tv::writeFileSafely(target, data, &cause)) {
        if (error)
            *error =
                QCoreApplication::translate("project", "Cannot write %1: %2").arg(target, cause);
        return false;
    }
    return true;
}

namespace {
// The piece a member is read and written in.
constexpr qint64 kPiece = 1 << 20;
// The length QDataStream writes for a null byte array.
constexpr quint32 kNullLength = 0xFFFFFFFFu;
} // namespace

bool MemberBytes::readAll(QByteArray &out)
{
    // A length field can pass what an int counts, so a member above 2147483647 bytes is refused
    // before memory is taken.
    if (m_left > std::numeric_limits<int>::max())
        return false;
    out.resize(int(m_left));
    qint64 done = 0;
    while (done < out.size()) {
        // A read may give fewer bytes than asked, so it repeats; zero or less means the device
        // ended early or failed.
        const qint64 got = m_file.read(out.data() + done, out.size() - done);
        if (got <= 0)
            return false;
        done += got;
    }
    m_left = 0;
    return true;
}

bool MemberBytes::copyTo(QIODevice &out, bool *writeFailed)
{
    if (writeFailed)
        *writeFailed = false;
    QByteArray piece;
    while (m_left > 0) {
        // The smaller of the two keeps the read out of the next member: 2500000 bytes go as at
        // most 1048576, 1048576 and 402848.
        piece = m_file.read(qMin(m_left, kPiece));
        if (piece.isEmpty())
            return false;
        // Counted before the write, so m_left still matches the source position when the write
        // fails.
        m_left -= piece.size();
        if (out.write(piece) != piece.size()) {
            if (writeFailed)
                *writeFailed = true;
            return false;
        }
    }
    return true;
}

bool MemberBytes::hashTo(QCryptographicHash &hash)
{
    while (m_left > 0) {
        const QByteArray piece = m_file.read(qMin(m_left, kPiece));
        if (piece.isEmpty())
            return false;
        m_left -= piece.size();
        hash.addData(piece);
    }
    return true;
}

bool MemberBytes::skipRest()
{
    // A file is passed over without reading it: the size was checked against its end.
    if (m_left > 0 && !m_file.isSequential() && m_file.pos() + m_left <= m_file.size()) {
        if (!m_file.seek(m_file.pos() + m_left))
            return false;
        m_left = 0;
        return true;
    }
    // A sequential device cannot seek, so the bytes are read and dropped; a file that is too short
    // also ends here, with false.
    while (m_left > 0) {
        const QByteArray piece = m_file.read(qMin(m_left, kPiece));
        if (piece.isEmpty())
            return false;
        m_left -= piece.size();
    }
    return true;
}

QString readMembers(QIODevice &file, const QString &shown,
                    const std::function<QString(const QString &, MemberBytes &)> &take)
{
    const QString damaged =
        QCoreApplication::translate("project", "The project file %1 is damaged.").arg(shown);
    QDataStream in(&file);
    while (!in.atEnd()) {
        QString name;
        quint32 length = 0;
        in >> name >> length;
        if (in.status() != QDataStream::Ok)
            return damaged;
        if (!compiled::SevenZip::isPlainFileName(name))
            return QCoreApplication::translate("project",
                                               "The project file %1 holds a member with the "
                                               "unsafe name \"%2\"; it was not opened.")
                .arg(shown, name);
        const qint64 size = length == kNullLength ? 0 : qint64(length);
        // A sequential device has no known end, so there a shortage shows only when the bytes are
        // read.
        if (!file.isSequential() && size > file.size() - file.pos())
            return damaged;
        MemberBytes bytes(file, size);
        const QString error = take(name, bytes);
        if (!error.isEmpty())
            return error;
        // The callback may have read all, part or nothing; without this the next name would be
        // read from the middle of this member. A callback that seeks must return first.
        if (!bytes.skipRest())
            return damaged;
    }
    return QString();
}

bool writeMember(QIODevice &container, const QString &name, QIODevice &source, qint64 size)
{
    // The top length value marks a null array, so the largest size accepted is 4294967293.
    if (size < 0 || size >= qint64(kNullLength) - 1)
        return false;
    QByteArray head;
    {
        QDataStream out(&head, QIODevice::WriteOnly);
        out << name << quint32(size);
        if (out.status() != QDataStream::Ok)
            return false;
    }
    // The name "a.pgm" makes a head of 18 bytes: 4 for its length, 10 of UTF-16, 4 for the size.
    if (container.write(head) != head.size())
        return false;
    MemberBytes bytes(source, size);
    // A failure here leaves an incomplete member in the container, so the caller must discard it.
    return bytes.copyTo(container);
}

const char *const kMemberListName = "ProjectMembers.lst";
const char *const kAxisTableSuffix = ".axis.ini";

namespace {
const quint32 kMemberListMagic = 0x544D4C53;
} // namespace

namespace {
const quint32 kCopyOriginMagic = 0x544F5247;
const qint32 kCopyOriginVersion = 1;
} // namespace

QByteArray memberListBytes(const QStringList &names, const CopyOrigin *origin)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kMemberListMagic << qint32(names.size());
    for (const QString &n : names)
        out << n;
    // Without an origin the stream ends after the names, which is how readMemberList tells the two
    // forms apart.
    if (origin)
        out << kCopyOriginMagic << kCopyOriginVersion << origin->madeMs << origin->exists
            << origin->size << origin->modifiedMs << origin->hash << origin->base << origin->model;
    return bytes;
}

bool readMemberList(const QByteArray &bytes, QStringList *names, CopyOrigin *origin,
                    bool *hasOrigin)
{
    QDataStream in(bytes);
    quint32 magic = 0;
    qint32 count = 0;
    in >> magic >> count;
    // Every name takes at least its 4-byte length.
    if (in.status() != QDataStream::Ok || magic != kMemberListMagic || count < 0 ||
        qint64(count) * 4 > bytes.size())
        return false;
    QStringList out;
    for (qint32 i = 0; i < count; ++i) {
        QString n;
        in >> n;
        if (in.status() != QDataStream::Ok)
            return false;
        out << n;
    }
    // Everything is read into locals first, so a refused list leaves the caller's values
    // untouched.
    CopyOrigin read;
    bool found = false;
    if (!in.atEnd()) {
        quint32 mark = 0;
        qint32 version = 0;
        in >> mark >> version;
        if (in.status() != QDataStream::Ok || mark != kCopyOriginMagic ||
            version != kCopyOriginVersion)
            return false;
        in >> read.madeMs >> read.exists >> read.size >> read.modifiedMs >> read.hash >>
            read.base >> read.model;
        // Bytes after the record refuse the whole list, not just the origin.
        if (in.status() != QDataStream::Ok || !in.atEnd())
            return false;
        found = true;
    }
    *names = out;
    if (origin && found)
        *origin = read;
    if (hasOrigin)
        *hasOrigin = found;
    return true;
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An empty file still gives a 32-byte hash, so an empty result means only failure.
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

} // namespace projectfiles
