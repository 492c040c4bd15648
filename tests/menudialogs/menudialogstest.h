// Shared fixtures of the online operation dialog tests.
#pragma once

#include "globalstate.h"

#include <QString>

class specificPLC;

namespace mdtest {

// The controller model object of one test with the shipped tables of the model.
class ModelScope
{
public:
    explicit ModelScope(const QString &model = QStringLiteral("RZ30"));
    ~ModelScope();
    specificPLC *plc() const { return m_plc; }

private:
    specificPLC *m_plc;
};

// The online state the dialogs ask for, set by the test.
class OnlineState : public GlobalStateProvider
{
public:
    OnlineState();
    ~OnlineState() override;
    bool monitoring = false;
    bool simulating = false;
    bool isMonitoring() const override { return monitoring; }
    bool isSimulating() const override { return simulating; }
    bool isMonitoringOrSimulating() const override { return monitoring || simulating; }

private:
    GlobalStateProvider *m_previous;
};

} // namespace mdtest
