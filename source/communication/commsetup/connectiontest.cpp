/*
 * Runs a link test through the shared communication object and turns its result into a verdict.
 * With a project open, a working link is enough; without one, the connected controller's model
 * decides between Found and Unsupported.
 */
#include "connectiontest.h"

#include "communication.h"
#include "plc.h"

#include <QStringList>

namespace {
constexpr int CommTestOk = 6;
}

namespace tvcomm {

bool isReadableModel(const QString &model)
{
    static const QStringList Models{QStringLiteral("RZ10"), QStringLiteral("RZ12"),
                                    QStringLiteral("RZ15"), QStringLiteral("RZ20"),
                                    QStringLiteral("RZ30"), QStringLiteral("RZ50"),
                                    QStringLiteral("RZ52"), QStringLiteral("RZ60")};
    // The comparison is exact and case-sensitive, so an empty model is not readable.
    return Models.contains(model);
}

ConnectionTestVerdict runConnectionTest(bool projectOpen)
{
    ConnectionTestVerdict verdict;
    communication *link = communication::instance();
    // Without a communication object, or when the test fails, the verdict goes back just as it was
    // constructed.
    if (!link)
        return verdict;
    link->testConnection();
    if (link->lastResult() != CommTestOk)
        return verdict;
    if (projectOpen) {
        verdict.kind = ConnectionTestVerdict::Successful;
        return verdict;
    }
    if (const specificPLC *plc = specificPLC::instance()) {
        verdict.model = plc->connectedModel();
        verdict.typeName = plc->connectedTypeName();
        verdict.points = plc->connectedPoints();
    }
    verdict.kind = isReadableModel(verdict.model) ? ConnectionTestVerdict::Found
                                                  : ConnectionTestVerdict::Unsupported;
    return verdict;
}

} // namespace tvcomm
