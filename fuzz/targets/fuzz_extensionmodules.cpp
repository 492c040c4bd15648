// The expansion modules of a project (ExtensionModules.syc): each input is the file in a
// project folder, loaded over tables that hold one module of their own. A refused file
// must say why, leave the tables as they were and be saved back byte for byte; a taken
// one must hold at most eight modules in distinct slots and come back the same when
// saved and loaded again.
#include "domain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const char kBaseline[] = R"({"modules": [{"id": 5, "type": "QV90-8AD", "name": "QV90-8AD",
"slot": 3}], "settings": [{"moduleId": 5, "key": "basicSettings.mode", "value": "2"}]})";

struct Scratch
{
    QString in, out, base;
    compiled::ExtensionConfigDomain *domain = nullptr;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        abort();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fields joined, not chained through QString::arg: a "%1" inside a stored name would
// take the place of a later field.
QString joined(const QStringList &fields)
{
    return fields.join(QLatin1Char('|'));
}

// The two tables, row by row in id order.
QStringList dump(const compiled::ExtensionConfigDomain &domain)
{
    QStringList rows;
    QSqlQuery q(QSqlDatabase::database(domain.connectionName(), false));
    if (!q.exec(QStringLiteral("SELECT id, type, name, slot FROM module_set ORDER BY id")))
        abort();
    while (q.next())
        rows << joined({QStringLiteral("m"), QString::number(q.value(0).toInt()),
                        q.value(1).toString(), q.value(2).toString(),
                        QString::number(q.value(3).toInt())});
    if (!q.exec(QStringLiteral("SELECT moduleId, key, value FROM module_config ORDER BY id")))
        abort();
    while (q.next())
        rows << joined({QStringLiteral("s"), QString::number(q.value(0).toInt()),
                        q.value(1).toString(), q.value(2).toString()});
    return rows;
}

QTemporaryDir *g_dir = nullptr;

Scratch &scratch()
{
    static Scratch *s = [] {
        static int argc = 1;
        static char name[] = "fuzz_extensionmodules";
        static char *argv[] = {name, nullptr};
        // The SQL driver is a plugin, which only an application loads.
        new QCoreApplication(argc, argv);
        spdlog::set_level(spdlog::level::off);
        // Memory-backed where there is one: each input is two or three transactions.
        const QString tmp = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                ? QStringLiteral("/dev/shm")
                                : QDir::tempPath();
        g_dir = new QTemporaryDir(tmp + QStringLiteral("/tv-fuzz-ext-XXXXXX"));
        const QString dir = g_dir->path();
        auto *made = new Scratch;
        made->in = dir + QStringLiteral("/in");
        made->out = dir + QStringLiteral("/out");
        made->base = dir + QStringLiteral("/base");
        for (const QString &f : {made->in, made->out, made->base})
            QDir().mkpath(f);
        writeFile(made->base + QLatin1Char('/') + compiled::ExtensionConfigDomain::ProjectFileName,
                  QByteArray(kBaseline));
        made->domain = new compiled::ExtensionConfigDomain(dir);
        QSqlQuery fast(QSqlDatabase::database(made->domain->connectionName(), false));
        if (!fast.exec(QStringLiteral("PRAGMA synchronous = OFF")) ||
            !fast.exec(QStringLiteral("PRAGMA journal_mode = MEMORY")))
            abort();
        std::atexit([] { delete g_dir; });
        return made;
    }();
    return *s;
}

} // namespace

// Qt 5's JSON parser loses the value of a repeated key holding an array of objects (a few
// hundred bytes, also in a program that only calls QJsonDocument::fromJson). The system's
// Qt is not instrumented, so its stacks end inside libQt5Core and are told apart by that.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt5Core.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Scratch &s = scratch();
    compiled::ExtensionConfigDomain &domain = *s.domain;
    const QString fileName = QLatin1String(compiled::ExtensionConfigDomain::ProjectFileName);
    domain.loadFromFolder(s.base);
    if (!domain.loadError().isEmpty())
        abort();
    const QStringList before = dump(domain);

    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    writeFile(s.in + QLatin1Char('/') + fileName, bytes);
    domain.loadFromFolder(s.in);
    const QString saved = s.out + QLatin1Char('/') + fileName;
    QFile::remove(saved);

    if (!domain.loadError().isEmpty()) {
        if (!domain.loadError().contains(fileName) || dump(domain) != before)
            abort();
        // Kept as it came: the next save writes the refused bytes back. An empty file
        // carries nothing to keep, so the tables are written in its place.
        if (!domain.saveToFolder(s.out))
            abort();
        if (!bytes.isEmpty() && readFile(saved) != bytes)
            abort();
        return 0;
    }

    const QStringList taken = dump(domain);
    QList<int> seen;
    for (const QString &row : taken) {
        if (!row.startsWith(QLatin1String("m|")))
            continue;
        const int slot = row.section(QLatin1Char('|'), -1).toInt();
        if (slot < 1 || slot > 8 || seen.contains(slot))
            abort();
        seen << slot;
    }
    if (seen.size() > 8)
        abort();
    if (!domain.saveToFolder(s.out))
        abort();
    if (taken.isEmpty()) {
        // Nothing to keep: no file is written.
        if (QFile::exists(saved))
            abort();
        return 0;
    }
    domain.loadFromFolder(s.out);
    if (!domain.loadError().isEmpty() || dump(domain) != taken)
        abort();
    return 0;
}
