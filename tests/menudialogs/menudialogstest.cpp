/*
 * Two scope-bound fixtures: one replaces the controller object and destroys it at the end, the
 * other installs itself as the global state provider and then restores the previous one.
 */
#include "menudialogstest.h"

#include "plc.h"

namespace mdtest {

ModelScope::ModelScope(const QString &model)
{
    specificPLC::destroyInstance();
    m_plc = specificPLC::createInstance(model);
    m_plc->setModel(model, model.startsWith(QLatin1String("QV"))
                               ? model
                               : QStringLiteral("RZ series/") + model);
}

ModelScope::~ModelScope()
{
    specificPLC::destroyInstance();
}

OnlineState::OnlineState()
    : m_previous(setGlobalStateProvider(this))
{}

OnlineState::~OnlineState()
{
    setGlobalStateProvider(m_previous);
}

} // namespace mdtest
