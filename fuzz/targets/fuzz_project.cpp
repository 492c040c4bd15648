// Projects: the first byte's low bit picks the container (".tvp": named members, the
// EtherCAT archive among them) or the bare index (".tvm"); the rest is the file. Each
// input is opened and closed as the File menu does, in a data root and work folder of
// this process's own.
#include "datacenterinterface.h"
#include "project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString &scratch()
{
    static QTemporaryDir *dir = [] {
        auto *d = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tv-fuzz-project-XXXXXX"));
        // The data root and the work folder (below the temporary folder) both inside it.
        qputenv("TOLVEX_HOME", QFile::encodeName(d->path() + QStringLiteral("/home")));
        qputenv("TMPDIR", QFile::encodeName(d->path()));
        QDir().mkpath(d->path() + QStringLiteral("/home"));
        QDir().mkpath(d->path() + QStringLiteral("/in"));
        spdlog::set_level(spdlog::level::off);
        std::atexit([] { delete dir; });
        return d;
    }();
    static const QString path = dir->path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString folder = scratch() + QStringLiteral("/in/");
    const QString path =
        folder + ((data[0] & 1) ? QStringLiteral("p.tvm") : QStringLiteral("p.tvp"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    project p;
    if (p.open(path)) {
        QStringList names;
        p.programNames(names);
        p.symbolTableNames(names);
    }
    p.close();
    QFile::remove(path);
    return 0;
}
