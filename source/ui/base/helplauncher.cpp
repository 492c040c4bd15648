/*
 * Keeps one process-wide pointer to the launcher that current() hands out.
 */
#include "helplauncher.h"

namespace tv::ui {

namespace {
HelpLauncher *g_launcher = nullptr;
}

HelpLauncher::~HelpLauncher()
{
    // A launcher already replaced through install() must leave its successor in place.
    if (g_launcher == this)
        g_launcher = nullptr;
}

HelpLauncher *HelpLauncher::current()
{
    return g_launcher;
}

HelpLauncher *HelpLauncher::install(HelpLauncher *launcher)
{
    HelpLauncher *previous = g_launcher;
    g_launcher = launcher;
    return previous;
}

} // namespace tv::ui
