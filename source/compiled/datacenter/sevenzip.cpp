#include "sevenzip.h"

#include "plainname.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <spdlog/spdlog.h>
#include <atomic>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace compiled {
namespace {

QString g_programOverride;
std::atomic<int> g_waitMs{30000};
QMutex g_limitsMutex;
SevenZip::Limits g_limits = SevenZip::defaultLimits();

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool hasDriveLetter(const QString &p)
{
    return p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter();
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().toString(bytes);
}

QString unknownEndText()
{
    return QCoreApplication::translate("SevenZip",
                                       "7-Zip ended, but whether it succeeded cannot be told: "
                                       "its end was taken by another part of the program.");
}

QString stalledText(int ms)
{
    return QCoreApplication::translate("SevenZip",
                                       "7-Zip showed no progress for %1 ms and was stopped.")
        .arg(ms);
}

// The error channel as a terminal shows it: the progress figures 7-Zip rubs out with
// backspaces are gone, the lines it leaves are kept.
QString shownText(const QByteArray &raw)
{
    QByteArray out, line;
    int cursor = 0;
    auto endLine = [&] {
        const QByteArray kept = line.trimmed();
        if (!kept.isEmpty())
            out += (out.isEmpty() ? QByteArray() : QByteArray("\n")) + kept;
        line.clear();
        cursor = 0;
    };
    for (const char c : raw) {
        if (c == '\b') {
            cursor = qMax(0, cursor - 1);
        } else if (c == '\r') {
            cursor = 0;
        } else if (c == '\n') {
            endLine();
        } else {
            if (cursor < line.size())
                line[cursor] = c;
            else
                line += c;
            ++cursor;
        }
    }
    endLine();
    return QString::fromLocal8Bit(out);
}

enum class RunEnd { Finished, Stalled, Refused };

// One run of 7za on posix_spawn, which starts the child without copying our page tables;
// a fork of a large process (or one under a sanitizer) costs more than 7za's own work.
// The destructor kills and reaps a child still running and closes every descriptor.
class Child
{
public:
    Child() = default;
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    ~Child()
    {
        stop();
        closeFd(m_out);
        closeFd(m_err);
        closeFd(m_pidfd);
    }

    // Empty once started, else the reason it was not.
    QString start(const QString &exe, const QStringList &args, const QString &workDir)
    {
        int outPipe[2], errPipe[2];
        if (pipe2(outPipe, O_CLOEXEC) != 0)
            return qt_error_string(errno);
        if (pipe2(errPipe, O_CLOEXEC) != 0) {
            const int saved = errno;
            ::close(outPipe[0]);
            ::close(outPipe[1]);
            return qt_error_string(saved);
        }
        // Only our ends wait for nothing; the child's writes block as on any pipe.
        fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
        fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
        m_out = outPipe[0];
        m_err = errPipe[0];

        const QByteArray program = QFile::encodeName(exe);
        const QByteArray dir = QFile::encodeName(workDir);
        QList<QByteArray> encoded{program};
        for (const QString &a : args)
            encoded << a.toLocal8Bit();
        std::vector<char *> argv;
        for (QByteArray &a : encoded)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
        if (!workDir.isEmpty())
            posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
        // Signals we ignore or block are not the child's: 7za gets SIGPIPE as from a shell.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t pid = -1;
        const int rc =
            program.contains('/')
                ? posix_spawn(&pid, program.constData(), &actions, &attr, argv.data(), environ)
                : posix_spawnp(&pid, program.constData(), &actions, &attr, argv.data(), environ);
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        // A child that could not exec has been reaped by posix_spawn already.
        if (rc != 0)
            return qt_error_string(rc);
        m_pid = pid;
        // Lets poll see the end too; glibc 2.36's header lacks C linkage, hence the syscall.
        m_pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
        return QString();
    }

    // Waits for the program to end while it makes progress: anything on either output
    // channel. Only a run that says nothing for stallMs is stopped, so a slow machine does
    // not fail a run that is working, and a hung one still ends. take gets each piece of
    // standard output and refuses it with false; errors keeps the last of the error channel.
    RunEnd watch(int stallMs, const std::function<bool(const QByteArray &)> &take,
                 QByteArray &errors)
    {
        constexpr int kKeptErrors = 64 * 1024;
        constexpr qint64 kSliceMs = 100; // the error channel is looked at this often
        QElapsedTimer quiet;
        quiet.start();
        // false when take refused; progressed tells whether anything came.
        auto collect = [&](bool &progressed) {
            progressed = false;
            QByteArray said;
            if (!drain(m_err, [&](const QByteArray &piece) {
                    said += piece;
                    return true;
                }))
                return false;
            if (!said.isEmpty()) {
                progressed = true;
                errors += said;
                if (errors.size() > kKeptErrors)
                    errors.remove(0, errors.size() - kKeptErrors);
            }
            const bool kept = drain(m_out, [&](const QByteArray &piece) {
                progressed = true;
                return !take || take(piece);
            });
            if (progressed)
                quiet.restart();
            return kept;
        };
        bool progressed = false;
        for (;;) {
            if (!collect(progressed))
                return RunEnd::Refused;
            if (reap(false)) {
                // All it wrote is in the pipes now.
                do {
                    if (!collect(progressed))
                        return RunEnd::Refused;
                } while (progressed);
                return RunEnd::Finished;
            }
            const qint64 left = stallMs - quiet.elapsed();
            if (left <= 0)
                return RunEnd::Stalled;
            const int slice = int(qMin(left, kSliceMs));
            pollfd fds[3];
            nfds_t n = 0;
            for (const int fd : {m_out, m_err, m_pidfd})
                if (fd >= 0)
                    fds[n++] = pollfd{fd, POLLIN, 0};
            // Without a pidfd only waitpid sees the end, so it is looked for often.
            const bool seesEnd = m_pidfd >= 0;
            ::poll(n ? fds : nullptr, n, seesEnd ? slice : qMin(slice, 5));
        }
    }

    // Kills a child still running and reaps it.
    void stop()
    {
        if (m_pid <= 0 || m_reaped)
            return;
        ::kill(m_pid, SIGKILL);
        reap(true);
    }

    bool normalExit() const { return m_reaped && !m_endUnknown && WIFEXITED(m_status); }
    // Reaped by another (SIGCHLD ignored): how it ended is not known, so it did not succeed.
    bool endUnknown() const { return m_endUnknown; }
    // A child a signal ended gives the signal's number, as it always has.
    int exitCode() const
    {
        if (!m_reaped)
            return 0;
        return WIFEXITED(m_status)     ? WEXITSTATUS(m_status)
               : WIFSIGNALED(m_status) ? WTERMSIG(m_status)
                                       : 0;
    }

private:
    static void closeFd(int &fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // Reads what fd holds now, in pieces given to use; closes it at its end. A steady
    // stream is read a bounded amount at a time, so the caller still sees the child end.
    // false when use refused a piece.
    static bool drain(int &fd, const std::function<bool(const QByteArray &)> &use)
    {
        constexpr int kPiece = 64 * 1024;
        QByteArray buffer(kPiece, Qt::Uninitialized);
        for (int i = 0; fd >= 0 && i < 16; ++i) {
            const ssize_t got = ::read(fd, buffer.data(), kPiece);
            if (got > 0) {
                if (!use(QByteArray(buffer.constData(), int(got))))
                    return false;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            closeFd(fd);
        }
        return true;
    }

    // true once the child has ended and is reaped.
    bool reap(bool block)
    {
        if (m_pid <= 0 || m_reaped)
            return m_reaped;
        for (;;) {
            int status = 0;
            const pid_t got = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
            if (got == m_pid) {
                m_status = status;
                m_reaped = true;
                closeFd(m_pidfd);
                return true;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                // Someone else reaped it (SIGCHLD ignored): nothing is left to wait for,
                // and nothing tells whether it succeeded.
                m_status = 0;
                m_endUnknown = true;
                m_reaped = true;
                closeFd(m_pidfd);
                return true;
            }
            return false;
        }
    }

    pid_t m_pid = -1;
    bool m_reaped = false;
    bool m_endUnknown = false;
    int m_status = 0;
    int m_out = -1;
    int m_err = -1;
    int m_pidfd = -1;
};

} // namespace

SevenZip::Limits SevenZip::defaultLimits()
{
    // An ESI library or project folder holds a few hundred files of some megabytes.
    return Limits{qint64(512) << 20, qint64(2) << 30, 20000};
}

SevenZip::Limits SevenZip::limits()
{
    QMutexLocker lock(&g_limitsMutex);
    return g_limits;
}

void SevenZip::setLimits(const Limits &limits)
{
    QMutexLocker lock(&g_limitsMutex);
    g_limits = limits;
}

QString SevenZip::program()
{
    if (!g_programOverride.isEmpty())
        return g_programOverride;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/7za");
        QFileInfo fi(beside);
        if (fi.isFile() && fi.isExecutable())
            return beside;
    }
    return QStandardPaths::findExecutable(QStringLiteral("7za"));
}

void SevenZip::setProgramOverride(const QString &path)
{
    g_programOverride = path;
}

int SevenZip::waitMs()
{
    return g_waitMs.load();
}

void SevenZip::setWaitMs(int ms)
{
    g_waitMs.store(ms);
}

bool SevenZip::isPlainFileName(const QString &name)
{
    return tv::isPlainFileName(name);
}

bool SevenZip::run(const QStringList &args, const QString &workDir, QByteArray *output,
                   QString *error)
{
    const QString exe = program();
    if (exe.isEmpty()) {
        setError(error, QStringLiteral("The 7-Zip program 7za was not found."));
        return false;
    }
    Child proc;
    const QString notStarted = proc.start(exe, args, workDir);
    if (!notStarted.isEmpty()) {
        setError(error, QStringLiteral("7-Zip could not be started: %1").arg(notStarted));
        return false;
    }
    QByteArray said;
    const RunEnd end = proc.watch(
        waitMs(),
        [output](const QByteArray &piece) {
            if (output)
                *output += piece;
            return true;
        },
        said);
    if (end != RunEnd::Finished) {
        proc.stop();
        setError(error, stalledText(waitMs()));
        return false;
    }
    if (proc.endUnknown()) {
        setError(error, unknownEndText());
        SPDLOG_WARN("7za {}: {}", args.value(0).toStdString(), unknownEndText().toStdString());
        return false;
    }
    if (!proc.normalExit() || proc.exitCode() != 0) {
        const QString err = shownText(said);
        setError(error,
                 QStringLiteral("7-Zip failed (exit code %1): %2").arg(proc.exitCode()).arg(err));
        SPDLOG_WARN("7za {} failed: {} {}", args.value(0).toStdString(), proc.exitCode(),
                    err.toStdString());
        return false;
    }
    return true;
}

bool SevenZip::pack(const QString &workDir, const QString &archive, const QStringList &inputs,
                    QString *error)
{
    // Progress figures on standard output: a long compression is seen to be working.
    QStringList args{QStringLiteral("a"), QStringLiteral("-t7z"), QStringLiteral("-bsp1"),
                     QStringLiteral("-y"), archive};
    args += inputs;
    return run(args, workDir, nullptr, error);
}

bool SevenZip::listSafeEntries(const QString &archive, QStringList *entries, QString *error,
                               QList<qint64> *sizes, QList<bool> *folders)
{
    QByteArray out;
    // Read as 7z only: another kind's listing would give sizes its extraction need not keep.
    if (!run({QStringLiteral("l"), QStringLiteral("-t7z"), QStringLiteral("-slt"),
              QStringLiteral("-ba"), archive},
             QString(), &out, error))
        return false;
    QStringList paths;
    QList<qint64> entrySizes;
    QList<bool> entryFolders;
    const Limits bound = limits();
    const QString shown = QFileInfo(archive).fileName();
    qint64 total = 0;
    // Each entry's size is checked once its block ends, so a missing size is seen too.
    QString current;
    bool haveEntry = false, haveSize = false, isDir = false;
    qint64 size = 0;
    auto checkEntry = [&]() {
        if (!haveEntry)
            return true;
        haveEntry = false;
        if (paths.size() > bound.maxEntries) {
            setError(error, QCoreApplication::translate(
                                "SevenZip",
                                "The archive %1 holds more than %2 entries; it was not unpacked.")
                                .arg(shown)
                                .arg(bound.maxEntries));
            return false;
        }
        // A folder may come without a size; anything that gives one is counted.
        if (isDir && !haveSize) {
            entrySizes << 0;
            entryFolders << true;
            return true;
        }
        if (!haveSize) {
            setError(error,
                     QCoreApplication::translate(
                         "SevenZip",
                         "The archive %1 does not give the size of \"%2\"; it was not unpacked.")
                         .arg(shown, current));
            return false;
        }
        if (size > bound.maxFileSize) {
            setError(error,
                     QCoreApplication::translate(
                         "SevenZip", "\"%1\" in the archive %2 unpacks to %3 bytes, more than the "
                                     "%4 bytes allowed for one file; it was not unpacked.")
                         .arg(current, shown, sizeText(size), sizeText(bound.maxFileSize)));
            return false;
        }
        total += size;
        entrySizes << size;
        entryFolders << isDir;
        if (total > bound.maxTotalSize) {
            setError(error, QCoreApplication::translate(
                                "SevenZip",
                                "The archive %1 unpacks to more than the %2 bytes allowed; it was "
                                "not unpacked.")
                                .arg(shown, sizeText(bound.maxTotalSize)));
            return false;
        }
        return true;
    };
    const QList<QByteArray> lines = out.split('\n');
    for (QByteArray raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const int eq = line.indexOf(QStringLiteral(" = "));
        const QString key = eq > 0 ? line.left(eq) : line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = eq > 0 ? line.mid(eq + 3) : QString();
        if (key == QLatin1String("Path")) {
            if (!checkEntry())
                return false;
            haveEntry = true;
            haveSize = false;
            isDir = false;
            size = 0;
            current = value;
            if (current.isEmpty() || current.startsWith(QLatin1Char('/')) ||
                current.contains(QLatin1Char('\\')) || hasDriveLetter(current)) {
                setError(error, QStringLiteral("The archive %1 holds the unsafe path \"%2\".")
                                    .arg(QFileInfo(archive).fileName(), current));
                return false;
            }
            for (const QString &part : current.split(QLatin1Char('/'))) {
                if (part == QLatin1String("..") || part.isEmpty()) {
                    setError(error, QStringLiteral("The archive %1 holds the unsafe path \"%2\".")
                                        .arg(QFileInfo(archive).fileName(), current));
                    return false;
                }
            }
            paths << current;
        } else if (key == QLatin1String("Size")) {
            bool ok = false;
            size = value.toLongLong(&ok);
            haveSize = ok && size >= 0;
        } else if (key == QLatin1String("Folder")) {
            isDir = isDir || value == QLatin1String("+");
        } else if (key == QLatin1String("Attributes")) {
            // Windows letters ("D" marks a folder), then the Unix mode ("drwxr-xr-x").
            for (const QString &token : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (token.startsWith(QLatin1Char('d')) ||
                    (!token.contains(QLatin1Char('-')) && token.contains(QLatin1Char('D'))))
                    isDir = true;
            // "A lrwxrwxrwx": the Unix mode after the Windows attribute letters.
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const bool link = (parts.size() > 1 && parts.at(1).startsWith(QLatin1Char('l'))) ||
                              value.contains(QStringLiteral("-> "));
            if (link) {
                setError(error, QStringLiteral("The archive %1 holds the link \"%2\".")
                                    .arg(QFileInfo(archive).fileName(), current));
                return false;
            }
        } else if ((key == QLatin1String("Symbolic Link") || key == QLatin1String("Hard Link") ||
                    key == QLatin1String("Link")) &&
                   !value.isEmpty()) {
            setError(error, QStringLiteral("The archive %1 holds the link \"%2\".")
                                .arg(QFileInfo(archive).fileName(), current));
            return false;
        }
    }
    if (!checkEntry())
        return false;
    if (entries)
        *entries = paths;
    if (sizes)
        *sizes = entrySizes;
    if (folders)
        *folders = entryFolders;
    return true;
}

bool SevenZip::extract(const QString &archive, const QString &targetDir, QString *error)
{
    QStringList entries;
    QList<qint64> sizes;
    QList<bool> folders;
    if (!listSafeEntries(archive, &entries, error, &sizes, &folders))
        return false;
    QList<int> files;
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = targetDir + QLatin1Char('/') + entries.at(i);
        const QString folder = folders.value(i) ? path : QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            setError(error, QStringLiteral("The folder %1 cannot be created.").arg(folder));
            return false;
        }
        if (!folders.value(i))
            files << i;
    }
    if (files.isEmpty())
        return true;
    const QString exe = program();
    if (exe.isEmpty()) {
        setError(error, QStringLiteral("The 7-Zip program 7za was not found."));
        return false;
    }
    // One run for all files: 7-Zip writes them to standard output one after another in
    // the order of the listing, each cut here at its listed size, so a solid block is
    // decoded once. What is written never passes what the listing, checked against the
    // limits, allows; the progress figures on the error channel show the work before the
    // first byte.
    const QString shown = QFileInfo(archive).fileName();
    QString failure;
    int current = -1;   // index into files of the file being written
    qint64 written = 0; // bytes of that file so far
    QFile out;
    // Opens the next file; false when it cannot be written. An existing file of the name
    // is replaced, never written through: the entry's file is the archive's alone.
    const auto next = [&]() {
        out.close();
        ++current;
        written = 0;
        if (current >= files.size())
            return true;
        const QString target = targetDir + QLatin1Char('/') + entries.at(files.at(current));
        QFile::remove(target);
        out.setFileName(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            failure = QStringLiteral("%1 cannot be written: %2").arg(target, out.errorString());
            return false;
        }
        return true;
    };
    // Passes the files that are full (empty ones at once); false on a failure.
    const auto skipFull = [&]() {
        while (current < files.size() && (current < 0 || written == sizes.at(files.at(current))))
            if (!next())
                return false;
        return true;
    };
    if (!skipFull()) {
        setError(error, failure);
        return false;
    }
    Child proc;
    const QString notStarted =
        proc.start(exe,
                   {QStringLiteral("x"), QStringLiteral("-t7z"), QStringLiteral("-so"),
                    QStringLiteral("-bsp2"), QStringLiteral("-spd"), QStringLiteral("-y"), archive},
                   QString());
    if (!notStarted.isEmpty()) {
        setError(error, QStringLiteral("7-Zip could not be started: %1").arg(notStarted));
        return false;
    }
    QByteArray said;
    const RunEnd end = proc.watch(
        waitMs(),
        [&](const QByteArray &piece) {
            int at = 0;
            while (at < piece.size()) {
                if (current >= files.size()) {
                    const int last = files.last();
                    failure = QCoreApplication::translate(
                                  "SevenZip", "\"%1\" in the archive %2 unpacks to more than the "
                                              "%3 bytes its listing gives; it was not unpacked.")
                                  .arg(entries.at(last), shown, sizeText(sizes.at(last)));
                    return false;
                }
                const qint64 room = sizes.at(files.at(current)) - written;
                const int take = int(qMin<qint64>(room, piece.size() - at));
                if (out.write(piece.constData() + at, take) != take) {
                    failure = QStringLiteral("%1 could not be written: %2")
                                  .arg(out.fileName(), out.errorString());
                    return false;
                }
                written += take;
                at += take;
                if (!skipFull())
                    return false;
            }
            return true;
        },
        said);
    if (end == RunEnd::Stalled)
        failure = stalledText(waitMs());
    proc.stop();
    out.close();
    if (failure.isEmpty() && proc.endUnknown())
        failure = unknownEndText();
    if (failure.isEmpty() && (!proc.normalExit() || proc.exitCode() != 0))
        failure = QStringLiteral("7-Zip failed (exit code %1): %2")
                      .arg(proc.exitCode())
                      .arg(shownText(said));
    // The output ended inside a file: that file is shorter than its listing.
    if (failure.isEmpty() && current < files.size()) {
        const int entry = files.at(current);
        failure = QCoreApplication::translate(
                      "SevenZip", "\"%1\" in the archive %2 unpacks to %3 bytes, not the %4 "
                                  "bytes its listing gives; it was not unpacked.")
                      .arg(entries.at(entry), shown, sizeText(written), sizeText(sizes.at(entry)));
    }
    if (failure.isEmpty())
        return true;
    SPDLOG_WARN("7za x {}: {}", archive.toStdString(), failure.toStdString());
    setError(error, failure);
    return false;
}

} // namespace compiled
