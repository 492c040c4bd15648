/*
 * Sets up the global state a transfer test works on (controller model, connected identity,
 * project, instruction table) in a fixed order, and takes it down again in the destructor so that
 * the next test starts afresh.
 */
#include "transfertest.h"

#include "insmodule.h"
#include "plc.h"
#include "project.h"
#include "transfersources.h"

namespace transfertest {

ProjectScope::ProjectScope(const QString &model, const QString &version, const QString &library)
{
    project::destroyInstance();
    // A QV controller is the RZ model it is built on, told apart by its UID.
    const bool qv20 = model == QLatin1String("QV20");
    const QString base = qv20 ? QStringLiteral("RZ30") : model;
    m_plc = std::make_unique<linktest::PlcScope>(library, base);
    specificPLC *plc = specificPLC::instance();
    plc->setModel(base, qv20 ? QStringLiteral("QV series/QV20-32")
                             : QStringLiteral("RZ series/") + model);
    plc->setConnectedIdentity(base, version, model, QStringLiteral("32"));
    project::createInstance();
    insModule::create();
    insModule::instance()->loadInstructionTable();
}

ProjectScope::~ProjectScope()
{
    // Default sources replace those a test installed, which would otherwise outlive its scope.
    setTransferSources(TransferSources());
    insModule::destroy();
    project::destroyInstance();
    m_plc.reset();
}

} // namespace transfertest
