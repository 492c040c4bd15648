/*
 * Converts the codes of curves, units and tappet actions between editor, controller, file and
 * screen, and checks a cam's settings and nodes. A check returns an empty string when the values
 * pass, otherwise a translated message about the first rule broken. settingsProblem() belongs
 * before nodesProblem(), which measures the nodes against the settings without checking these.
 * Names for files stay untranslated, while texts for the screen go through the translator.
 */
#include "camrecords.h"

#include "numbertext.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace cam {

namespace {
// The index is the code that is stored, so the order must stay. The functions below use the count
// 4 directly and have to change with the table.
const char *const kUnits[] = {
    QT_TRANSLATE_NOOP("QObject", "Millimeter"), QT_TRANSLATE_NOOP("QObject", "Degree"),
    QT_TRANSLATE_NOOP("QObject", "Inch"), QT_TRANSLATE_NOOP("QObject", "Pulse")};
const char *const kActions[] = {
    QT_TRANSLATE_NOOP("QObject", "Close"), QT_TRANSLATE_NOOP("QObject", "Set"),
    QT_TRANSLATE_NOOP("QObject", "Reset"), QT_TRANSLATE_NOOP("QObject", "Negate")};
} // namespace

// An unknown type gives 0, which curveTypeFromController() turns into StraightLine, so such a type
// does not survive the way there and back.
int controllerCode(qint32 curveType)
{
    switch (curveType) {
    case StraightLine: return 1;
    case Polynomic3: return 2;
    case Polynomic5: return 3;
    default: return 0;
    }
}

qint32 curveTypeFromController(int code)
{
    switch (code) {
    case 2: return Polynomic3;
    case 3: return Polynomic5;
    default: return StraightLine;
    }
}

// The empty string for an unknown type also serves as the validity test in nodesProblem().
QString curveName(qint32 curveType)
{
    switch (curveType) {
    case StraightLine: return QStringLiteral("StraightLine");
    case Polynomic3: return QStringLiteral("Polynomic3");
    case Polynomic5: return QStringLiteral("Polynomic5");
    default: return QString();
    }
}

// Compares exactly, including case. An unknown name gives StraightLine without a sign of failure;
// a caller that must know has to compare curveName() of the result with the name.
qint32 curveTypeFromName(const QString &name)
{
    if (name == QLatin1String("Polynomic3"))
        return Polynomic3;
    if (name == QLatin1String("Polynomic5"))
        return Polynomic5;
    return StraightLine;
}

QString unitName(int code)
{
    return code >= 0 && code < 4 ? QString::fromLatin1(kUnits[code]) : QString();
}

// Goes by the untranslated names, so a file reads the same whatever the interface language:
// "Degree" gives 1, an unknown name -1.
int unitFromName(const QString &name)
{
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(kUnits[i]))
            return i;
    return -1;
}

QString unitText(int code)
{
    return code >= 0 && code < 4 ? QCoreApplication::translate("QObject", kUnits[code]) : QString();
}

QString tappetActionText(int code)
{
    return code >= 0 && code < 4 ? QCoreApplication::translate("QObject", kActions[code])
                                 : QString();
}

// Matches against the translations in use at the time of the call. Text made under another
// language may find no match and then gives 0, the code of Close.
int tappetActionFromText(const QString &text)
{
    for (int i = 0; i < 4; ++i)
        if (text == QCoreApplication::translate("QObject", kActions[i]))
            return i;
    return 0;
}

// Every digit the value holds: two close nodes must not read as the same number.
QString numberText(double v)
{
    return tv::exactNumberText(v);
}

// Fits a copy of the nodes to the settings: masters 90 and 360 under a master maximum of 720
// become 90 and 720. The inner nodes keep their masters, so a maximum of 80 would leave 90 beyond
// the end, which nodesProblem() reports.
QList<_sMC_CamNode> nodesUnder(QList<_sMC_CamNode> nodes, const ChartSettings &s)
{
    for (_sMC_CamNode &n : nodes)
        n.pitch = s.pitch;
    if (!nodes.isEmpty())
        nodes.last().masterPos = s.masterMax;
    return nodes;
}

namespace {

QString chartText(const char *text)
{
    return QCoreApplication::translate("CamChart", text);
}

} // namespace

QString settingsProblem(const ChartSettings &s)
{
    for (double v : {s.masterMax, s.slaveMin, s.slaveMax, s.pitch, s.initialVelocity,
                     s.initialAcceleration, s.cycleTime})
        if (!std::isfinite(v))
            return chartText(QT_TRANSLATE_NOOP("CamChart", "A setting is not a finite number."));
    // The upper limit itself is allowed, 0 is not: the last node lies at this value, and the
    // sampler divides by it.
    if (!(s.masterMax > 0 && s.masterMax <= kMaxMasterPosition))
        return chartText(
                   QT_TRANSLATE_NOOP("CamChart", "The master maximum %1 is not within 0..%2."))
            .arg(numberText(s.masterMax))
            .arg(qint64(kMaxMasterPosition));
    if (!(s.pitch > 0))
        return chartText(QT_TRANSLATE_NOOP("CamChart", "The pitch %1 is not above 0."))
            .arg(numberText(s.pitch));
    if (!(s.slaveMin < s.slaveMax))
        return chartText(QT_TRANSLATE_NOOP("CamChart",
                                           "The slave minimum %1 is not below the slave maximum "
                                           "%2."))
            .arg(numberText(s.slaveMin), numberText(s.slaveMax));
    // The sampler divides by times derived from this value, so 0 would give no finite speed.
    if (!(s.cycleTime > 0))
        return chartText(QT_TRANSLATE_NOOP("CamChart", "The cycle time %1 is not above 0."))
            .arg(numberText(s.cycleTime));
    if (unitName(s.masterUnit).isEmpty() || unitName(s.slaveUnit).isEmpty())
        return chartText(QT_TRANSLATE_NOOP("CamChart", "A unit is not one of the list."));
    return QString();
}

// Both limits are excluded: between 0 and 360 a master of 90 fits, while 0 and 360 do not.
bool masterInOrder(double previous, double master, double next)
{
    return std::isfinite(master) && master > previous && master < next;
}

// Expects the list without the start node, which is why one less than kMaxKeyNodes is allowed and
// previous begins at 0.
QString nodesProblem(const QList<_sMC_CamNode> &nodes, const ChartSettings &s)
{
    if (nodes.isEmpty())
        return chartText(QT_TRANSLATE_NOOP("CamChart", "There is no key node."));
    if (nodes.size() > kMaxKeyNodes - 1)
        return chartText(QT_TRANSLATE_NOOP("CamChart",
                                           "There are %1 key nodes after the start node: a cam "
                                           "holds at most %2 key nodes, the start node "
                                           "included."))
            .arg(nodes.size())
            .arg(kMaxKeyNodes);
    double previous = 0;
    for (int k = 0; k < nodes.size(); ++k) {
        const _sMC_CamNode &n = nodes.at(k);
        const QString at = chartText(QT_TRANSLATE_NOOP("CamChart", "Key node %1: ")).arg(k + 1);
        // A speed or acceleration that is not given is left unchecked, since the sampler does not
        // take it as an input.
        if (!std::isfinite(n.masterPos) || !std::isfinite(n.slavePos) || !std::isfinite(n.pitch) ||
            (n.speedGiven && !std::isfinite(n.speed)) ||
            (n.accelerationGiven && !std::isfinite(n.acceleration)))
            return at + chartText(QT_TRANSLATE_NOOP("CamChart", "a value is not a finite number."));
        // The last node must equal the master maximum exactly. With a maximum of 360, masters 120
        // and 360 pass, while 120 and 300 fail at key node 2.
        const bool last = k == nodes.size() - 1;
        // The last node ends the cam at the master maximum.
        if (last ? !(n.masterPos > previous && n.masterPos == s.masterMax)
                 : !masterInOrder(previous, n.masterPos, s.masterMax))
            return at +
                   chartText(QT_TRANSLATE_NOOP("CamChart",
                                               "the master position %1 is not after %2 and "
                                               "before the master maximum %3 (where the "
                                               "last node is)."))
                       .arg(numberText(n.masterPos), numberText(previous), numberText(s.masterMax));
        if (n.slavePos < s.slaveMin || n.slavePos > s.slaveMax)
            return at +
                   chartText(
                       QT_TRANSLATE_NOOP("CamChart", "the slave position %1 is not within %2..%3."))
                       .arg(numberText(n.slavePos), numberText(s.slaveMin), numberText(s.slaveMax));
        if (!(n.pitch > 0))
            return at + chartText(QT_TRANSLATE_NOOP("CamChart", "the pitch %1 is not above 0."))
                            .arg(numberText(n.pitch));
        if (curveName(n.curveType).isEmpty())
            return at +
                   chartText(QT_TRANSLATE_NOOP("CamChart", "the curve is not one of the list."));
        previous = n.masterPos;
    }
    return QString();
}

} // namespace cam
