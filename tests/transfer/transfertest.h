// Shared set-up of the transfer dialog tests: a project and its controller model with
// the identity of the connected controller.
#pragma once

#include "linktest.h"
#include "temphome.h"

#include <QString>
#include <memory>

namespace transfertest {

class ProjectScope
{
public:
    // model: the project's model; version: the connected controller's firmware.
    ProjectScope(const QString &model, const QString &version,
                 const QString &library = linktest::realLibraryFolder());
    ~ProjectScope();

private:
    tvtest::TempHome m_home;
    std::unique_ptr<linktest::PlcScope> m_plc;
};

} // namespace transfertest
