/*
 * Records who holds a project file in small text files, and reads such records back to tell
 * whether the holder still runs. Lock::take() resolves the path, asks heldElsewhere(), then has
 * makeRecord() write one record beside the file or in the state folder, and a second one named
 * after device and inode. When a record's name is already taken, look() judges the existing one
 * and makeRecord() refuses, replaces or removes it accordingly. noteReplaced() has to follow a
 * save that puts another inode under the name, and the destructor removes the records that still
 * carry this lock's nonce.
 */
#include "projectlock_p.h"

#include "commonfunctions.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace projectlock {
namespace {

const QByteArray kMagic("Tolvex project lock");
// A lock is a few lines: anything longer is not one.
const qint64 kMostRecordBytes = 8192;

struct Record
{
    bool valid = false;
    QString user;
    // No user has the id -1, so a record without a uid line never passes for this program's own.
    qint64 uid = -1;
    QString host;
    QString boot;
    qint64 pid = 0;
    QByteArray start;
    QByteArray nonce;
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
};

// Stale covers a holder that has ended and an identity record whose path now leads to another
// file. Unreadable covers a file that cannot be opened, is too long or does not parse.
enum class State { None, Stale, Own, Held, Unreadable };

struct Look
{
    State state = State::None;
    Record record;
};

QString bootId()
{
    // Read once and kept, as the id stays the same until the machine restarts. It is empty when it
    // cannot be read, and holderAlive() then skips the comparison.
    static const QString id = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.read(64)).trimmed() : QString();
    }();
    return id;
}

QString hostName()
{
    return QSysInfo::machineHostName();
}

QString userName()
{
    if (const passwd *pw = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::getuid());
}

// The start time of a process in clock ticks since boot (field 22 of its stat line): a
// process id taken again by a later process has another one.
QByteArray startOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray line = f.read(4096);
    // The command name stands in parentheses and may itself hold blanks or ")", so counting starts
    // after the last one.
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return QByteArray();
    // The first entry here is field 3 of the line, which puts field 22 at index 19.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

bool statOf(const QString &path, quint64 *device, quint64 *inode)
{
    struct stat st;
    // On failure the outputs keep their values; take() relies on this to leave both numbers at 0
    // for a file that does not exist yet.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *device = quint64(st.st_dev);
    *inode = quint64(st.st_ino);
    return true;
}

Record parse(const QByteArray &bytes)
{
    Record r;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != kMagic)
        return r;
    for (const QByteArray &line : lines) {
        const int eq = line.indexOf('=');
        // Skips the magic line, the empty piece after the last newline and a line without a key.
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        // Cut at the first "=", so a path that contains "=" stays whole.
        const QByteArray value = line.mid(eq + 1);
        if (key == "user")
            r.user = QString::fromUtf8(value);
        else if (key == "uid")
            r.uid = value.toLongLong();
        else if (key == "host")
            r.host = QString::fromUtf8(value);
        else if (key == "boot")
            r.boot = QString::fromLatin1(value);
        else if (key == "pid")
            r.pid = value.toLongLong();
        else if (key == "start")
            r.start = value;
        else if (key == "nonce")
            r.nonce = value;
        else if (key == "path")
            r.path = QString::fromUtf8(value);
        else if (key == "device")
            r.device = value.toULongLong();
        else if (key == "inode")
            r.inode = value.toULongLong();
    }
    // A number that does not parse becomes 0 and fails here. The pid must be positive because
    // kill() takes 0 and negative values as process groups; the host decides whether the pid can
    // be checked at all.
    r.valid = r.pid > 0 && !r.host.isEmpty();
    return r;
}

bool isOwnProcess(const Record &r)
{
    // The nonce is not compared, so a record of another Lock in this same process counts as own
    // too; callers that must tell them apart compare it themselves.
    return r.host == hostName() && r.boot == bootId() && r.uid == qint64(::getuid()) &&
           r.pid == QCoreApplication::applicationPid();
}

// Only a process of this machine since its last start can be known to have ended.
bool holderAlive(const Record &r)
{
    if (r.host != hostName())
        return true;
    // Another boot id on the same host means a restart since, which no process outlives.
    if (!r.boot.isEmpty() && !bootId().isEmpty() && r.boot != bootId())
        return false;
    // A larger number would be cut by the cast below and could name some unrelated process.
    if (r.pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 is not delivered, it only tests for the process. A failure with EPERM means that it
    // exists under another user, so ESRCH alone counts as ended.
    if (::kill(pid_t(r.pid), 0) != 0 && errno == ESRCH)
        return false;
    // If the record says pid 4321 with start 900 and process 4321 now has start 5000, the id was
    // taken again and the holder is gone. Without a start time to compare, the holder counts as
    // alive.
    if (!r.start.isEmpty()) {
        const QByteArray now = startOf(r.pid);
        if (!now.isEmpty() && now != r.start)
            return false;
    }
    return true;
}

// identity: the record stands for the file its path names only while that path is still
// the device and inode it names; after a save or a removal it is nobody's.
Look look(const QString &at, bool identity = false)
{
    Look l;
    QFile f(at);
    if (!f.exists())
        return l;
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMostRecordBytes) {
        l.state = State::Unreadable;
        return l;
    }
    l.record = parse(f.readAll());
    if (!l.record.valid) {
        l.state = State::Unreadable;
        return l;
    }
    // Comes before the process check, since a running holder does not save an outdated record. If
    // the record names inode 77 but its path now leads to inode 80, inode 77 may by now belong to
    // an unrelated file.
    if (identity) {
        quint64 device = 0;
        quint64 inode = 0;
        if (!statOf(l.record.path, &device, &inode) || device != l.record.device ||
            inode != l.record.inode) {
            l.state = State::Stale;
            return l;
        }
    }
    // Own is tested first, because holderAlive() is true for this process as well.
    l.state = isOwnProcess(l.record)  ? State::Own
              : holderAlive(l.record) ? State::Held
                                      : State::Stale;
    return l;
}

QString heldText(const QString &path, const QString &at, const Look &l)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Handled before the rest because such a record has no user, host or pid to show.
    if (l.state == State::Unreadable)
        return QCoreApplication::translate("project",
                                           "The project file %1 is locked by %2, which cannot be "
                                           "read. If no Tolvex has the project open, delete that "
                                           "file.")
            .arg(shown, QDir::toNativeSeparators(at));
    const Record &r = l.record;
    if (r.uid == qint64(::getuid()) && r.host == hostName())
        return QCoreApplication::translate("project",
                                           "The project file %1 is open in another Tolvex window "
                                           "(process %2). Close it there first.")
            .arg(shown)
            .arg(r.pid);
    return QCoreApplication::translate(
               "project", "The project file %1 is open in Tolvex of the user %2 on %3 (process "
                          "%4). Close it there first; if it is not open there any more, delete "
                          "the lock file %5.")
        .arg(shown, r.user.isEmpty() ? QString::number(r.uid) : r.user, r.host)
        .arg(r.pid)
        .arg(QDir::toNativeSeparators(at));
}

QString statePathLock(const QString &file)
{
    // The hash turns a path of any length into 40 hex digits without slashes. Two spellings of one
    // path would give two names, so callers pass the result of fileOf().
    return stateFolder() + QStringLiteral("/path-") +
           QString::fromLatin1(
               QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".lock");
}

QString identityLock(quint64 device, quint64 inode)
{
    return stateFolder() + QStringLiteral("/file-%1-%2.lock").arg(device).arg(inode);
}

bool folderWritable(const QString &file)
{
    // The folder is tested and not the file, because creating, linking and removing the lock are
    // changes to the folder.
    return ::access(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK) == 0;
}

// Refused means that another holder's record stands and ends the attempt; Failed means that
// nothing could be written here, so that take() may try another place.
enum class Made { Made, Refused, Failed };

// Puts contents at `at` only where no other holder's lock is: written whole beside it
// first and linked to its name, so that a reader never finds half a lock.
Made makeRecord(const QString &file, const QString &at, const QByteArray &contents, bool identity,
                QString *why)
{
    // Lies in the same folder because link() and rename() do not cross file systems; the random
    // part keeps programs that try at once from sharing it.
    const QString temp = at + QLatin1Char('.') + ::randomString(8) + QStringLiteral(".tmp");
    const QByteArray tempName = QFile::encodeName(temp);
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return Made::Failed;
    const bool written =
        ::write(fd, contents.constData(), size_t(contents.size())) == ssize_t(contents.size());
    ::close(fd);
    if (!written) {
        ::unlink(tempName.constData());
        return Made::Failed;
    }
    const QByteArray name = QFile::encodeName(at);
    // The first round may find a stale lock and remove it, the second links again. If another
    // program links its own in between, the second round finds that one held and refuses.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // link() never replaces an existing name, so of two programs arriving together one
        // succeeds and the other gets EEXIST.
        if (::link(tempName.constData(), name.constData()) == 0) {
            ::unlink(tempName.constData());
            return Made::Made;
        }
        // Any other error, such as a file system without hard links, has nothing to do with a
        // holder and ends as Failed.
        if (errno != EEXIST)
            break;
        const Look l = look(at, identity);
        if (l.state == State::Held || l.state == State::Unreadable) {
            ::unlink(tempName.constData());
            if (why)
                *why = heldText(file, at, l);
            return Made::Refused;
        }
        // A lock of a program that ended, or one this program wrote for an earlier
        // opening of the file, is taken over.
        if (l.state == State::Own) {
            // rename() replaces the old record in one step, so the file is at no moment without a
            // lock.
            const bool replaced = ::rename(tempName.constData(), name.constData()) == 0;
            if (!replaced)
                ::unlink(tempName.constData());
            return replaced ? Made::Made : Made::Failed;
        }
        SPDLOG_INFO("taking over the stale lock {}", at.toStdString());
        ::unlink(name.constData());
    }
    ::unlink(tempName.constData());
    return Made::Failed;
}

} // namespace

QString fileOf(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.exists())
        return fi.canonicalFilePath();
    // A file not yet written has no canonical path of its own; the absolute path serves when its
    // folder is missing too.
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? fi.absolutePath() : folder) + QLatin1Char('/') + fi.fileName();
}

QString stateFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is ignored, as it would move the locks with the working directory.
    const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg)
                             ? xdg
                             : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/tolvex/locks");
}

QString besideLockPath(const QString &path)
{
    // "/p/a.tvp" gives "/p/.a.tvp.lock".
    const QFileInfo fi(fileOf(path));
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".lock");
}

QString heldElsewhere(const QString &path)
{
    const QString file = fileOf(path);
    // Both places are read whatever this program could write itself, because a holder that could
    // not write beside the file left its record in the state folder.
    QStringList places{besideLockPath(file), statePathLock(file)};
    quint64 device = 0;
    quint64 inode = 0;
    const bool known = statOf(file, &device, &inode);
    for (const QString &at : qAsConst(places)) {
        const Look l = look(at);
        if (l.state == State::Held || l.state == State::Unreadable)
            return heldText(file, at, l);
    }
    if (known) {
        const QString at = identityLock(device, inode);
        const Look l = look(at, true);
        // Read only for its holder: a record this program cannot read stands for nothing
        // it could tell apart.
        if (l.state == State::Held)
            return heldText(file, at, l);
    }
    return QString();
}

Lock::Lock(const QString &path)
    : m_path(path)
{
    m_nonce = ::randomString(16).toLatin1();
}

Lock::~Lock()
{
    for (const QString &at : {m_record, m_identity}) {
        if (at.isEmpty())
            continue;
        // Read again before removal: a later opening in this process may have taken the record
        // over, and deleting it would free a file that is still open there.
        const Look l = look(at);
        if (l.state == State::Own && l.record.nonce == m_nonce)
            ::unlink(QFile::encodeName(at).constData());
    }
}

QByteArray Lock::contents() const
{
    QByteArray out = kMagic + '\n';
    out += "user=" + userName().toUtf8() + '\n';
    out += "uid=" + QByteArray::number(qint64(::getuid())) + '\n';
    out += "host=" + hostName().toUtf8() + '\n';
    out += "boot=" + bootId().toLatin1() + '\n';
    out += "pid=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    out += "start=" + startOf(QCoreApplication::applicationPid()) + '\n';
    out += "nonce=" + m_nonce + '\n';
    out += "path=" + m_path.toUtf8() + '\n';
    // Left out for a file that did not exist yet; parse() then leaves both at 0.
    if (m_device || m_inode) {
        out += "device=" + QByteArray::number(m_device) + '\n';
        out += "inode=" + QByteArray::number(m_inode) + '\n';
    }
    return out;
}

std::unique_ptr<Lock> Lock::take(const QString &path, QString *why)
{
    const QString file = fileOf(path);
    const QString held = heldElsewhere(file);
    if (!held.isEmpty()) {
        if (why)
            *why = held;
        return nullptr;
    }
    std::unique_ptr<Lock> lock(new Lock(file));
    // Must come before contents(), which writes these two numbers into the record.
    statOf(file, &lock->m_device, &lock->m_inode);
    const QByteArray contents = lock->contents();
    const QString beside = besideLockPath(file);
    // Only Failed leads on to the state folder; after Refused, a record there would claim a file
    // someone else holds.
    Made made =
        folderWritable(file) ? makeRecord(file, beside, contents, false, why) : Made::Failed;
    if (made == Made::Made) {
        lock->m_record = beside;
    } else if (made == Made::Failed) {
        const QString state = statePathLock(file);
        made = QDir().mkpath(stateFolder()) ? makeRecord(file, state, contents, false, why)
                                            : Made::Failed;
        if (made == Made::Made)
            lock->m_record = state;
        else if (made == Made::Failed)
            SPDLOG_WARN("the project file {} is not locked", file.toStdString());
    }
    if (made == Made::Refused)
        return nullptr;
    // A refusal here means the file is held through another name, such as a hard link. Returning
    // destroys the lock, and its destructor removes the record written above.
    if (!lock->writeIdentity(why))
        return nullptr;
    return lock;
}

bool Lock::writeIdentity(QString *why)
{
    if (!m_device && !m_inode)
        return true;
    const QString at = identityLock(m_device, m_inode);
    const Made made =
        QDir().mkpath(stateFolder()) ? makeRecord(m_path, at, contents(), true, why) : Made::Failed;
    if (made == Made::Made)
        m_identity = at;
    else if (made == Made::Failed)
        SPDLOG_WARN("the identity of the project file {} is not recorded", m_path.toStdString());
    // A record that could not be written does not cost the caller the lock; only another holder
    // does.
    return made != Made::Refused;
}

void Lock::noteReplaced()
{
    quint64 device = 0;
    quint64 inode = 0;
    // A file that cannot be found keeps its old identity. One saved for the first time goes from 0
    // and 0 to real numbers and is recorded from here on.
    if (!statOf(m_path, &device, &inode) || (device == m_device && inode == m_inode))
        return;
    if (!m_identity.isEmpty()) {
        const Look l = look(m_identity);
        if (l.state == State::Own && l.record.nonce == m_nonce)
            ::unlink(QFile::encodeName(m_identity).constData());
        // Forgotten even when the record was not removed, so that the destructor leaves alone what
        // is no longer this lock's.
        m_identity.clear();
    }
    // Set before the records are rewritten, since contents() and the identity record's name are
    // both made from them.
    m_device = device;
    m_inode = inode;
    // The record beside the file says which file it is too.
    if (!m_record.isEmpty())
        makeRecord(m_path, m_record, contents(), false, nullptr);
    writeIdentity(nullptr);
}

} // namespace projectlock
