#pragma once
// A private data root with a controller model and its instruction catalogue loaded once,
// for the targets whose readers check elements against the catalogue.
#include "insmodule.h"
#include "plc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <spdlog/spdlog.h>

#include <cstdlib>

namespace fuzzcatalogue {

// The data root's path with model's catalogue loaded; tag names its temporary folder.
// One model a process.
inline QString loadModel(const char *model, const char *tag)
{
    static QTemporaryDir *dir = [model, tag] {
        auto *d = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tv-fuzz-") +
                                    QLatin1String(tag) + QStringLiteral("-XXXXXX"));
        qputenv("TOLVEX_HOME", QFile::encodeName(d->path()));
        spdlog::set_level(spdlog::level::off);
        const QString name = QLatin1String(model);
        specificPLC *plc = specificPLC::createInstance(name);
        if (!plc)
            abort();
        plc->setModel(name, QStringLiteral("RZ series/") + name);
        insModule::create();
        insModule::instance()->loadInstructionTable();
        if (insModule::instance()->definitions().isEmpty())
            abort(); // no catalogue: the fuzzing would test nothing
        std::atexit([] { delete dir; });
        return d;
    }();
    return dir->path();
}

inline QString loadRz30(const char *tag)
{
    return loadModel("RZ30", tag);
}

} // namespace fuzzcatalogue
