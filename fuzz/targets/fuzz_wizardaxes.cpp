// The navigation wizard's axes of a project (WizardAxes.syc): each input is the file in a
// project folder, loaded over a table that holds one axis of its own. A refused file must
// say why, leave the table as it was and be saved back byte for byte (one too large to
// read as well); a taken one must hold at most four axes, each numbered below the count
// and none twice, and come back the same when saved and loaded again, its saved form
// saving to itself.
#include "domain.h"
#include "projectfilefuzz.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const char kBaseline[] = R"({"axes": [{"axisId": 0, "axisNum": 1, "PLS": "Y0", "DIR": "Y1"}]})";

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

struct Scratch
{
    fuzz::Folders folders;
    fuzz::ProjectFile file;
};

Scratch &scratch()
{
    static Scratch *s = [] {
        const QString fileName = QLatin1String(compiled::AxisConfigDomain::WizardAxesFileName);
        auto *made = new Scratch;
        made->folders =
            fuzz::setUp("fuzz_wizardaxes", "tv-fuzz-axes-XXXXXX", fileName, QByteArray(kBaseline));
        auto *domain = new compiled::AxisConfigDomain(made->folders.root);
        fuzz::unsynced(domain->connectionName());
        made->file = {fileName, [domain](const QString &f) { domain->loadWizardAxes(f); },
                      [domain] { return domain->wizardAxesLoadError(); },
                      [domain](const QString &f) { return domain->saveWizardAxes(f); },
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
    if (taken->size() > 4)
        abort();
    QList<int> ids;
    for (const QString &row : *taken) {
        const int id = row.section(QLatin1Char('|'), 0, 0).toInt();
        const int count = row.section(QLatin1Char('|'), 1, 1).toInt();
        if (id < 0 || id >= count || count > 4 || ids.contains(id))
            abort();
        ids << id;
    }
    // No axes, no file.
    if (!fuzz::savedAndLoaded(s.file, s.folders, *taken))
        return 0;
    // The saved form is the program's own: saved again, it is the same bytes.
    const QString saved = s.folders.out + QLatin1Char('/') + s.file.fileName;
    const QString second = s.folders.again + QLatin1Char('/') + s.file.fileName;
    QFile::remove(second);
    if (!s.file.save(s.folders.again) || fuzz::readFile(second) != fuzz::readFile(saved))
        abort();
    return 0;
}
