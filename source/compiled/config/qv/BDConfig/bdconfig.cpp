#include "bdconfig.h"

namespace qv {

BDConfig::BDConfig(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BDConfig"));
}

BDConfig::~BDConfig() = default;

void BDConfig::setCommTaskRunner(CommTaskRunner runner)
{
    m_runner = std::move(runner);
}

} // namespace qv
