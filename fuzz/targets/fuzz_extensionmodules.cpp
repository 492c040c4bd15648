// The expansion modules of a project (ExtensionModules.syc): each input is the file in a
// project folder, loaded over tables that hold one module of their own. A refused file
// must say why, leave the tables as they were and be saved back byte for byte; a taken
// one must hold at most eight modules in distinct slots and come back the same when
// saved and loaded again.
#include "domain.h"
#include "projectfilefuzz.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const char kBaseline[] = R"({"modules": [{"id": 5, "type": "QV90-8AD", "name": "QV90-8AD",
"slot": 3}], "settings": [{"moduleId": 5, "key": "basicSettings.mode", "value": "2"}]})";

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

struct Scratch
{
    fuzz::Folders folders;
    fuzz::ProjectFile file;
};

Scratch &scratch()
{
    static Scratch *s = [] {
        const QString fileName = QLatin1String(compiled::ExtensionConfigDomain::ProjectFileName);
        auto *made = new Scratch;
        made->folders = fuzz::setUp("fuzz_extensionmodules", "tv-fuzz-ext-XXXXXX", fileName,
                                    QByteArray(kBaseline));
        auto *domain = new compiled::ExtensionConfigDomain(made->folders.root);
        fuzz::unsynced(domain->connectionName());
        made->file = {fileName, [domain](const QString &f) { domain->loadFromFolder(f); },
                      [domain] { return domain->loadError(); },
                      [domain](const QString &f) { return domain->saveToFolder(f); },
                      [domain] { return dump(*domain); }};
        return made;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Scratch &s = scratch();
    const std::optional<QStringList> taken = fuzz::loadInput(s.file, s.folders, data, size);
    if (!taken)
        return 0;
    QList<int> seen;
    for (const QString &row : *taken) {
        if (!row.startsWith(QLatin1String("m|")))
            continue;
        const int slot = row.section(QLatin1Char('|'), -1).toInt();
        if (slot < 1 || slot > 8 || seen.contains(slot))
            abort();
        seen << slot;
    }
    if (seen.size() > 8)
        abort();
    // Nothing to keep: no file is written.
    fuzz::savedAndLoaded(s.file, s.folders, *taken);
    return 0;
}
