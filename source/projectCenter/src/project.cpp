#include "project.h"

#include <spdlog/spdlog.h>

namespace {
project *g_project = nullptr;
}

void project::createInstance()
{
    if (!g_project)
        g_project = new project;
}

project *project::instance()
{
    return g_project;
}

void project::destroyInstance()
{
    delete g_project;
    g_project = nullptr;
}

void project::setPLCModel(const QString &model, const QString &points)
{
    struct QvModel
    {
        const char *name;
        const char *type;
        const char *points;
    };
    static const QvModel qvModels[] = {
        {"QV35-16", "RZ30", "16"}, {"QV35-32", "RZ10", "32"}, {"QV35-60", "RZ10", "60"},
        {"QV30-16", "RZ30", "16"}, {"QV30-32", "RZ30", "32"}, {"QV30-60", "RZ30", "60"},
        {"QV20-32", "RZ30", "32"}, {"QV20-60", "RZ30", "60"},
    };
    bool found = false;
    for (const QvModel &qv : qvModels) {
        if (model == QLatin1String(qv.name)) {
            m_plcType = QLatin1String(qv.type);
            m_pointCount = QLatin1String(qv.points);
            m_plcUID = QStringLiteral("QV series/") + model;
            found = true;
            break;
        }
    }
    if (!found) {
        m_plcType = model;
        const bool keepsPoints = model == QLatin1String("RZ50") || model == QLatin1String("RZ60");
        m_pointCount = keepsPoints ? points : QString(QLatin1String(""));
        m_plcUID = QStringLiteral("RZ series/") + m_plcType;
    }
    spdlog::info("project::setPLCModel Point {0}", m_pointCount.toStdString());
}

bool project::isRZ50Family() const
{
    return m_plcType == QLatin1String("RZ50") || m_plcType == QLatin1String("RZ52")
           || m_plcType == QLatin1String("RZ60");
}
