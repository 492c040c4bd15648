#include "extensionconfig.h"

namespace qv {

ExtensionConfig::ExtensionConfig(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExtensionConfig"));
}

ExtensionConfig::~ExtensionConfig() = default;

void ExtensionConfig::setCommTaskRunner(CommTaskRunner runner)
{
    m_runner = std::move(runner);
}

void ExtensionConfig::setNotifier(Notifier notifier)
{
    m_notifier = std::move(notifier);
}

void ExtensionConfig::setCurrentSlot(int slot)
{
    m_currentSlot = slot;
}

} // namespace qv
