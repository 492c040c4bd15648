/*
 * Keeps one process-wide host pointer, null until set and never deleted here.
 */
#include "projecthost.h"

namespace {
ProjectHost *g_host = nullptr;
}

ProjectHost::~ProjectHost() = default;

void setProjectHost(ProjectHost *host)
{
    g_host = host;
}

ProjectHost *projectHost()
{
    return g_host;
}
