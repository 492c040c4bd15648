#include "transfertest.h"

#include "insmodule.h"
#include "plc.h"
#include "project.h"
#include "transfersources.h"

namespace transfertest {

ProjectScope::ProjectScope(const QString &model, const QString &version, const QString &library)
{
    project::destroyInstance();
    m_plc = std::make_unique<linktest::PlcScope>(library, model);
    specificPLC *plc = specificPLC::instance();
    plc->setModel(model, QStringLiteral("RZ series/") + model);
    plc->setConnectedIdentity(model, version, model, QStringLiteral("32"));
    project::createInstance();
    insModule::create();
    insModule::instance()->loadInstructionTable();
}

ProjectScope::~ProjectScope()
{
    setTransferSources(TransferSources());
    insModule::destroy();
    project::destroyInstance();
    m_plc.reset();
}

} // namespace transfertest
