#include "safefile.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace {

std::atomic<qint64> g_budget{-1};
thread_local QString t_lastFailure;
// The scratch folder of this thread, with a trailing slash; empty for none.
thread_local QString t_scratch;

// The reason text of a failure: Qt's while its error stands (it says "Unknown error"
// once the file closed), else the system's.
QString failureText(int error, const QString &text)
{
    if (!text.isEmpty() && text != QLatin1String("Unknown error"))
        return text;
    if (error != 0)
        return QString::fromLocal8Bit(std::strerror(error));
    return QStringLiteral("the data did not reach the disk");
}

// Takes up to len bytes of the budget; returns how many may be written.
qint64 takeBudget(qint64 len)
{
    qint64 left = g_budget.load();
    while (left >= 0) {
        const qint64 granted = qMin(left, len);
        if (g_budget.compare_exchange_weak(left, left - granted))
            return granted;
    }
    return len;
}

// Writes what the budget allows. The system wrote less than asked only because it could
// not write more (the budget stands for a full disk): the file is incomplete whatever
// the caller does next, so it fails.
template <typename Write, typename Fail, typename ErrorText>
qint64 budgetedWrite(qint64 len, Write write, Fail fail, ErrorText errorText)
{
    const qint64 allowed = takeBudget(len);
    qint64 done = 0;
    if (allowed > 0) {
        errno = 0;
        done = write(allowed);
        if (done < 0) {
            fail(errno, errorText());
            return -1;
        }
    }
    if (done < len) {
        fail(allowed < len ? ENOSPC : (errno != 0 ? errno : ENOSPC), QString());
        return done > 0 ? done : -1;
    }
    return done;
}

// The failure bookkeeping both writers share: the first failure is the one kept.
void noteFailure(bool &failed, QString &cause, int error, const QString &text)
{
    if (failed)
        return;
    failed = true;
    cause = failureText(error, text);
    t_lastFailure = cause;
}

// Qt's text for a device's error while it stands.
QString errorTextOf(const QFileDevice &file)
{
    return file.error() != QFileDevice::NoError ? file.errorString() : QString();
}

} // namespace

namespace {
FileStamp stampOf(const struct stat &st)
{
    FileStamp s;
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}
} // namespace

FileStamp FileStamp::ofPath(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileStamp();
    return stampOf(st);
}

FileStamp FileStamp::ofHandle(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return FileStamp();
    return stampOf(st);
}

bool FileStamp::operator==(const FileStamp &other) const
{
    if (exists != other.exists)
        return false;
    return !exists || (device == other.device && inode == other.inode && size == other.size &&
                       modifiedNs == other.modifiedNs);
}

void setSafeWriteBudget(qint64 bytes)
{
    g_budget.store(bytes < 0 ? -1 : bytes);
}

qint64 safeWriteBudget()
{
    return g_budget.load();
}

ScratchFolder::ScratchFolder(const QString &folder)
    : m_outer(t_scratch)
{
    t_scratch = folder.isEmpty() ? QString() : QDir::cleanPath(folder) + QLatin1Char('/');
}

ScratchFolder::~ScratchFolder()
{
    t_scratch = m_outer;
}

bool isScratchPath(const QString &path)
{
    return !t_scratch.isEmpty() && QDir::cleanPath(path).startsWith(t_scratch);
}

ScratchFile::ScratchFile(const QString &path)
    : QFile(path)
{}

ScratchFile::~ScratchFile()
{
    cancel();
}

bool ScratchFile::open(OpenMode mode)
{
    m_failed = false;
    m_cause.clear();
    errno = 0;
    if (QFile::open(mode | WriteOnly | Truncate))
        return true;
    fail(errno, errorTextOf(*this));
    return false;
}

void ScratchFile::fail(int error, const QString &text)
{
    noteFailure(m_failed, m_cause, error, text);
}

qint64 ScratchFile::writeData(const char *data, qint64 len)
{
    if (m_failed)
        return -1;
    return budgetedWrite(
        len, [&](qint64 n) { return QFile::writeData(data, n); },
        [this](int error, const QString &text) { fail(error, text); },
        [this] { return errorTextOf(*this); });
}

bool ScratchFile::commit()
{
    if (!isOpen()) {
        fail(0, QStringLiteral("the file was not open"));
        return false;
    }
    if (!m_failed) {
        errno = 0;
        if (!flush())
            fail(errno, errorTextOf(*this));
    }
    if (m_failed) {
        cancel();
        return false;
    }
    close();
    return true;
}

void ScratchFile::cancel()
{
    if (!isOpen())
        return;
    close();
    remove();
}

SafeFile::SafeFile(const QString &path)
    : QSaveFile(path)
{}

SafeFile::~SafeFile()
{
    // An uncommitted file is dropped (QSaveFile removes its temporary file).
    if (isOpen())
        cancel();
}

bool SafeFile::open(OpenMode mode)
{
    m_failed = false;
    m_cause.clear();
    errno = 0;
    if (QSaveFile::open(mode | WriteOnly))
        return true;
    fail(errno, errorTextOf(*this));
    return false;
}

void SafeFile::fail(int error, const QString &text)
{
    noteFailure(m_failed, m_cause, error, text);
}

QString takeLastSafeWriteFailure()
{
    QString cause;
    cause.swap(t_lastFailure);
    return cause;
}

QString SafeFile::cause() const
{
    return m_cause;
}

qint64 SafeFile::writeData(const char *data, qint64 len)
{
    if (m_failed)
        return -1;
    return budgetedWrite(
        len, [&](qint64 n) { return QSaveFile::writeData(data, n); },
        [this](int error, const QString &text) { fail(error, text); },
        [this] { return errorTextOf(*this); });
}

bool SafeFile::writeAll(const QByteArray &data)
{
    qint64 done = 0;
    while (!m_failed && done < data.size()) {
        const qint64 n = write(data.constData() + done, data.size() - done);
        if (n <= 0) {
            fail(0, errorTextOf(*this));
            break;
        }
        done += n;
    }
    return !m_failed;
}

bool SafeFile::commit()
{
    if (!isOpen()) {
        fail(0, QStringLiteral("the file was not open"));
        return false;
    }
    // QSaveFile renames even when the buffered tail fails to reach the disk at the
    // final flush, so the flush and the sync are done and checked here first.
    if (!m_failed) {
        errno = 0;
        if (!flush())
            fail(errno, errorTextOf(*this));
    }
    if (!m_failed && handle() >= 0) {
        errno = 0;
        if (::fsync(handle()) != 0 && errno != EINVAL && errno != EROFS)
            fail(errno);
    }
    if (!m_failed) {
        // The last writes are done: the stamp the target takes with the rename.
        m_written = FileStamp::ofHandle(handle());
        if (m_replaceCheck) {
            const QString refused = m_replaceCheck();
            if (!refused.isEmpty())
                fail(0, refused);
        }
    }
    if (m_failed) {
        cancelWriting();
        QSaveFile::commit();
        m_written = FileStamp();
        return false;
    }
    errno = 0;
    if (!QSaveFile::commit()) {
        m_written = FileStamp();
        fail(errno, errorTextOf(*this));
        return false;
    }
    return true;
}

void SafeFile::cancel()
{
    if (!isOpen())
        return;
    cancelWriting();
    QSaveFile::commit();
}

bool writeFileSafely(const QString &path, const QByteArray &data, QString *cause)
{
    SafeFile file(path);
    if (file.open() && file.writeAll(data) && file.commit())
        return true;
    if (cause)
        *cause = file.cause();
    return false;
}

} // namespace tv
