// The round trip a project's JSON settings file goes through in its fuzz target: loaded
// over tables holding a baseline of their own, a refused file leaves them as they were
// and is saved back byte for byte; a taken one is saved and comes back the same. Each
// target supplies its domain's calls and its own checks of what was taken.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>

// Qt 5's JSON parser loses the value of a repeated key holding an array of objects (a few
// hundred bytes, also in a program that only calls QJsonDocument::fromJson). The system's
// Qt is not instrumented, so its stacks end inside libQt5Core and are told apart by that.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt5Core.so\n";
}

namespace fuzz {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        abort();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One project folder per role under a scratch folder the process removes on exit.
struct Folders
{
    QString root, in, out, again, base;
};

// The application (the SQL driver is a plugin, which only an application loads) and the
// folders, the baseline file written into `base`. Memory-backed where there is one: each
// input is two or three transactions.
inline Folders setUp(const char *program, const char *pattern, const QString &fileName,
                     const QByteArray &baseline)
{
    static int argc = 1;
    static QByteArray name(program);
    static char *argv[] = {name.data(), nullptr};
    new QCoreApplication(argc, argv);
    spdlog::set_level(spdlog::level::off);
    const QString tmp = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                            ? QStringLiteral("/dev/shm")
                            : QDir::tempPath();
    static QTemporaryDir *dir = nullptr;
    dir = new QTemporaryDir(tmp + QLatin1Char('/') + QLatin1String(pattern));
    Folders made;
    made.root = dir->path();
    made.in = made.root + QStringLiteral("/in");
    made.out = made.root + QStringLiteral("/out");
    made.again = made.root + QStringLiteral("/again");
    made.base = made.root + QStringLiteral("/base");
    for (const QString &f : {made.in, made.out, made.again, made.base})
        QDir().mkpath(f);
    writeFile(made.base + QLatin1Char('/') + fileName, baseline);
    std::atexit([] { delete dir; });
    return made;
}

// The domain's database without waiting on the disk: a fuzz run is thrown away.
inline void unsynced(const QString &connectionName)
{
    QSqlQuery fast(QSqlDatabase::database(connectionName, false));
    if (!fast.exec(QStringLiteral("PRAGMA synchronous = OFF")) ||
        !fast.exec(QStringLiteral("PRAGMA journal_mode = MEMORY")))
        abort();
}

// A domain's file as the round trip sees it.
struct ProjectFile
{
    QString fileName;
    std::function<void(const QString &folder)> load;
    std::function<QString()> loadError;
    std::function<bool(const QString &folder)> save;
    std::function<QStringList()> dump;
};

// Loads the baseline, then the input over it. A refused input is checked here and gives
// nothing; a taken one gives the tables' rows.
inline std::optional<QStringList> loadInput(const ProjectFile &file, const Folders &folders,
                                            const uint8_t *data, size_t size)
{
    file.load(folders.base);
    if (!file.loadError().isEmpty())
        abort();
    const QStringList before = file.dump();

    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    writeFile(folders.in + QLatin1Char('/') + file.fileName, bytes);
    file.load(folders.in);
    const QString saved = folders.out + QLatin1Char('/') + file.fileName;
    QFile::remove(saved);

    if (!file.loadError().isEmpty()) {
        if (!file.loadError().contains(file.fileName) || file.dump() != before)
            abort();
        // Kept as it came: the next save writes the refused bytes back. An empty file
        // carries nothing to keep, so the tables are written in its place.
        if (!file.save(folders.out))
            abort();
        if (!bytes.isEmpty() && readFile(saved) != bytes)
            abort();
        return std::nullopt;
    }
    return file.dump();
}

// Saves what was taken and loads it back: the same rows. Nothing taken, no file written
// (and false).
inline bool savedAndLoaded(const ProjectFile &file, const Folders &folders,
                           const QStringList &taken)
{
    const QString saved = folders.out + QLatin1Char('/') + file.fileName;
    if (!file.save(folders.out))
        abort();
    if (taken.isEmpty()) {
        if (QFile::exists(saved))
            abort();
        return false;
    }
    file.load(folders.out);
    if (!file.loadError().isEmpty() || file.dump() != taken)
        abort();
    return true;
}

} // namespace fuzz
