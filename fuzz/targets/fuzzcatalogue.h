#pragma once
// A private data root with the RZ30 model and its instruction catalogue loaded once, for
// the targets whose readers check elements against the catalogue.
#include "insmodule.h"
#include "plc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <spdlog/spdlog.h>

#include <cstdlib>

namespace fuzzcatalogue {

// The data root's path; tag names its temporary folder.
inline QString loadRz30(const char *tag)
{
    static QTemporaryDir *dir = [tag] {
        auto *d = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tv-fuzz-") +
                                    QLatin1String(tag) + QStringLiteral("-XXXXXX"));
        qputenv("TOLVEX_HOME", QFile::encodeName(d->path()));
        spdlog::set_level(spdlog::level::off);
        specificPLC *plc = specificPLC::createInstance(QStringLiteral("RZ30"));
        if (!plc)
            abort();
        plc->setModel(QStringLiteral("RZ30"), QStringLiteral("RZ series/RZ30"));
        insModule::create();
        insModule::instance()->loadInstructionTable();
        if (insModule::instance()->definitions().isEmpty())
            abort(); // no catalogue: the fuzzing would test nothing
        std::atexit([] { delete dir; });
        return d;
    }();
    return dir->path();
}

} // namespace fuzzcatalogue
