#include "globalstate.h"

#include <atomic>

namespace {
const GlobalStateProvider g_emptyProvider;
// Read from the simulator thread too (subroutine names), so the pointer is atomic.
std::atomic<GlobalStateProvider *> g_provider{nullptr};

const GlobalStateProvider &provider()
{
    const GlobalStateProvider *p = g_provider.load();
    return p ? *p : g_emptyProvider;
}
} // namespace

GlobalStateProvider *setGlobalStateProvider(GlobalStateProvider *p)
{
    return g_provider.exchange(p);
}

GlobalStateProvider *globalStateProvider()
{
    return g_provider.load();
}

bool isMonitoring()
{
    return provider().isMonitoring();
}

QString symbolToAddress(const QString &text)
{
    return provider().symbolToAddress(text);
}

QString addressToSymbol(const QString &address, const QString &scope)
{
    return provider().addressToSymbol(address, scope);
}

void getSubroutineNames(QStringList &names)
{
    provider().getSubroutineNames(names);
}

void getFunctionBlockNames(QStringList &names)
{
    provider().getFunctionBlockNames(names);
}

void getProgramLibraryNames(QStringList &names)
{
    names.clear();
    provider().getProgramLibraryNames(names);
}

void getFbParamTable(const QString &fbName, QStringList &rows)
{
    provider().getFbParamTable(fbName, rows);
}
