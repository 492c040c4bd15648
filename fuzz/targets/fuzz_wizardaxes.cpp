// The navigation wizard's axes of a project (WizardAxes.syc): each input is the file in a
// project folder, loaded over a table that holds one axis of its own. A refused file must
// say why, leave the table as it was and be saved back byte for byte (one too large to
// read as well); a taken one must hold at most four axes, each numbered below the count
// and none twice, and come back the same when saved and loaded again, its saved form
// saving to itself.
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

const char kBaseline[] = R"({"axes": [{"axisId": 0, "axisNum": 1, "PLS": "Y0", "DIR": "Y1"}]})";

struct Scratch
{
    QString in, out, again, base;
    compiled::AxisConfigDomain *domain = nullptr;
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

// The table row by row in id order, its fields joined (a "%1" in an output name stays
// a text).
QStringList dump(const compiled::AxisConfigDomain &domain)
{
    QStringList rows;
    QSqlQuery q(QSqlDatabase::database(domain.connectionName(), false));
    if (!q.exec(QStringLiteral("SELECT axisId, axisNum, PLS, DIR FROM axis_msg ORDER BY id")))
        abort();
    while (q.next())
        rows << QStringList{QString::number(q.value(0).toInt()),
                            QString::number(q.value(1).toInt()), q.value(2).toString(),
                            q.value(3).toString()}
                    .join(QLatin1Char('|'));
    return rows;
}

QTemporaryDir *g_dir = nullptr;

Scratch &scratch()
{
    static Scratch *s = [] {
        static int argc = 1;
        static char name[] = "fuzz_wizardaxes";
        static char *argv[] = {name, nullptr};
        // The SQL driver is a plugin, which only an application loads.
        new QCoreApplication(argc, argv);
        spdlog::set_level(spdlog::level::off);
        const QString tmp = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                ? QStringLiteral("/dev/shm")
                                : QDir::tempPath();
        g_dir = new QTemporaryDir(tmp + QStringLiteral("/tv-fuzz-axes-XXXXXX"));
        const QString dir = g_dir->path();
        auto *made = new Scratch;
        made->in = dir + QStringLiteral("/in");
        made->out = dir + QStringLiteral("/out");
        made->again = dir + QStringLiteral("/again");
        made->base = dir + QStringLiteral("/base");
        for (const QString &f : {made->in, made->out, made->again, made->base})
            QDir().mkpath(f);
        writeFile(made->base + QLatin1Char('/') +
                      QLatin1String(compiled::AxisConfigDomain::WizardAxesFileName),
                  QByteArray(kBaseline));
        made->domain = new compiled::AxisConfigDomain(dir);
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
    compiled::AxisConfigDomain &domain = *s.domain;
    const QString fileName = QLatin1String(compiled::AxisConfigDomain::WizardAxesFileName);
    domain.loadWizardAxes(s.base);
    if (!domain.wizardAxesLoadError().isEmpty())
        abort();
    const QStringList before = dump(domain);

    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    writeFile(s.in + QLatin1Char('/') + fileName, bytes);
    domain.loadWizardAxes(s.in);
    const QString saved = s.out + QLatin1Char('/') + fileName;
    QFile::remove(saved);

    if (!domain.wizardAxesLoadError().isEmpty()) {
        if (!domain.wizardAxesLoadError().contains(fileName) || dump(domain) != before)
            abort();
        // Kept as it came: the next save writes the refused bytes back. An empty file
        // carries nothing to keep, so the table is written in its place.
        if (!domain.saveWizardAxes(s.out))
            abort();
        if (!bytes.isEmpty() && readFile(saved) != bytes)
            abort();
        return 0;
    }

    const QStringList taken = dump(domain);
    if (taken.size() > 4)
        abort();
    QList<int> ids;
    for (const QString &row : taken) {
        const int id = row.section(QLatin1Char('|'), 0, 0).toInt();
        const int count = row.section(QLatin1Char('|'), 1, 1).toInt();
        if (id < 0 || id >= count || count > 4 || ids.contains(id))
            abort();
        ids << id;
    }
    if (!domain.saveWizardAxes(s.out))
        abort();
    if (taken.isEmpty()) {
        // No axes, no file.
        if (QFile::exists(saved))
            abort();
        return 0;
    }
    domain.loadWizardAxes(s.out);
    if (!domain.wizardAxesLoadError().isEmpty() || dump(domain) != taken)
        abort();
    // The saved form is the program's own: saved again, it is the same bytes.
    const QString second = s.again + QLatin1Char('/') + fileName;
    QFile::remove(second);
    if (!domain.saveWizardAxes(s.again) || readFile(second) != readFile(saved))
        abort();
    return 0;
}
