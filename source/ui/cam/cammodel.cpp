/*
 * Holds one cam, that is its settings, key nodes and tappets, and converts it to and from element
 * text, controller data and CSV files. m_nodes begins with a start node that is neither saved nor
 * exported, so the node loops run from index 1. Nodes become a curve in recalculate(), which
 * copies them into m_store, has the sampler fill m_samples and then emits recalculated(). The
 * settings are plain members, so syncProperty() has to carry them into m_property before sampling.
 * An import is checked completely, its curve on a scratch model, before the live cam changes.
 */
#include "cammodel.h"

#include "csvreader.h"
#include "numbertext.h"
#include "safefile.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Every text a value leaves the editor in keeps every digit of it.
QString exact(double v)
{
    return tv::exactNumberText(v);
}

// Tappets are held in single precision (the controller's record width).
QString exactSingle(double v)
{
    // The cast comes before the conversion, so the text gives the value after rounding to single
    // precision, the same rounding setTappetTexts() applies on the way in.
    return tv::exactNumberText(static_cast<float>(v));
}

// Looks the text up in the QObject context at the time of the call. Callers mark their literals
// with QT_TRANSLATE_NOOP in that same context, because the translation tools cannot find a text
// that arrives through a variable.
QString generic(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// Makes entry 0 of m_nodes. It needs no pitch: a segment is sampled with the pitch of the node
// where it ends, and no segment ends here.
_sMC_CamNode startNode()
{
    _sMC_CamNode n;
    n.pitch = 0;
    return n;
}

// A node as the element file and the CSV file give it: fields 0..5.
_sMC_CamNode nodeFromFields(const QStringList &f)
{
    // The list must hold at least six fields, since they are read without a size check. Field 4,
    // the curve type, is left to the caller. Text that is no number becomes 0.
    _sMC_CamNode n;
    n.masterPos = f.at(0).toDouble();
    n.slavePos = f.at(1).toDouble();
    // An empty field means not given, which differs from a given 0: without a given speed, a
    // polynomial that leads into a straight line ends at the speed of that line.
    n.speedGiven = !f.at(2).isEmpty();
    n.speed = n.speedGiven ? f.at(2).toDouble() : 0;
    n.accelerationGiven = !f.at(3).isEmpty();
    n.acceleration = n.accelerationGiven ? f.at(3).toDouble() : 0;
    n.pitch = f.at(5).toDouble();
    return n;
}

} // namespace

CamModel::CamModel(QObject *parent)
    : QObject(parent)
    , m_lastFolder(QDir::homePath())
{
    // A new cam has one segment, from the start node to master 360. It is sampled at once, so the
    // sample table matches the nodes from the beginning.
    _sMC_CamNode end;
    end.masterPos = 360;
    m_nodes = {startNode(), end};
    recalculate();
}

// Takes the nodes without the start node and puts a fresh one in front. Too many nodes return
// false and leave the cam as it was; an empty list is accepted and leaves the start node alone in
// m_nodes.
bool CamModel::setSegmentNodes(const QList<_sMC_CamNode> &segmentNodes)
{
    if (segmentNodes.size() > cam::kMaxSegments)
        return false;
    m_nodes = segmentNodes;
    m_nodes.prepend(startNode());
    recalculate();
    return true;
}

// Unlike setSegmentNodes(), this expects the start node as the first entry, so the list must not
// be empty and may hold one node more than kMaxSegments. The order of the masters is not checked
// here.
bool CamModel::setNodes(const QList<_sMC_CamNode> &nodes)
{
    if (nodes.isEmpty() || nodes.size() - 1 > cam::kMaxSegments)
        return false;
    m_nodes = nodes;
    recalculate();
    return true;
}

// m_property is the sampler's copy of the three settings that shape the curve. Code that assigns
// these members directly has to call this, or recalculate(), before the copy is read.
void CamModel::syncProperty()
{
    m_property.initialVelocity = initialVelocity;
    m_property.initialAcceleration = initialAcceleration;
    m_property.cycleTime = cycleTime;
}

// Rebuilds the samples from m_nodes and the settings. m_store lacks the start node, so its index
// is one lower: with a start node and two key nodes, m_nodes[1] and m_nodes[2] go to m_store[0]
// and m_store[1], and m_store[2] becomes the terminator.
void CamModel::recalculate()
{
    syncProperty();
    const int segments = qMin(m_nodes.size() - 1, cam::kMaxSegments);
    for (int k = 0; k < segments; ++k)
        m_store[k] = m_nodes.at(k + 1);
    // A master of 0 ends the node array for the sampler, so entries left from a longer cam are not
    // read. If m_nodes is empty, segments is -1 and qMax() puts the terminator at index 0.
    m_store[qMax(segments, 0)] = _sMC_CamNode();
    m_store[qMax(segments, 0)].masterPos = 0;

    // The bound is read from m_store, so the nodes and the terminator must be in place first. It
    // is an upper limit: entries behind the terminating sample may stem from an earlier run, and
    // readers have to stop at the terminator.
    const int need = camSampleBound(m_store.data());
    if (m_samples.size() != need)
        m_samples.resize(need);
    CamCalcInput in;
    in.table = m_samples.data();
    in.capacity = m_samples.size();
    in.property = m_property;
    in.nodes = m_store.data();
    camCalculate(in);
    // The index of the terminating sample, and so also the number of curve points before it.
    m_sampleEnd = in.end;
    m_truncated = in.truncated;
    // The sampler leaves in the store the speed and acceleration reached at the end of each
    // segment. They are copied back even where none was given; speedGiven and accelerationGiven
    // stay as they are and still tell the two cases apart.
    for (int k = 0; k < segments; ++k) {
        m_nodes[k + 1].speed = m_store[k].speed;
        m_nodes[k + 1].acceleration = m_store[k].acceleration;
    }
    // Sent last, so that a slot finds the new samples, their end and the nodes' end speeds in
    // agreement.
    emit recalculated();
}

// Gives nine fields, which setPropertyText() reads by position; a change of order here needs the
// same change there.
QString CamModel::propertyText() const
{
    return QStringList{exact(masterMax),
                       exact(slaveMin),
                       exact(slaveMax),
                       exact(pitch),
                       exact(initialVelocity),
                       exact(initialAcceleration),
                       QString::number(masterUnit),
                       QString::number(slaveUnit),
                       exact(cycleTime)}
        .join(QLatin1Char(','));
}

// The number of fields tells the format, and a line with neither nine nor five changes nothing.
// The curve is not sampled here, so recalculate() has to follow before the samples reflect the new
// values.
void CamModel::setPropertyText(const QString &line)
{
    const QStringList f = line.split(QLatin1Char(','));
    if (f.size() == 9) {
        masterMax = f.at(0).toDouble();
        slaveMin = f.at(1).toDouble();
        slaveMax = f.at(2).toDouble();
        pitch = f.at(3).toDouble();
        initialVelocity = f.at(4).toDouble();
        initialAcceleration = f.at(5).toDouble();
        masterUnit = f.at(6).toInt();
        slaveUnit = f.at(7).toInt();
        cycleTime = f.at(8).toDouble();
        syncProperty();
        emit sigMasterRangeChanged(masterMin, masterMax);
        emit sigMaxRangeChanged(masterMax, slaveMax, slaveMin, pitch);
    } else if (f.size() == 5) {
        // Older files: no ranges.
        initialVelocity = f.at(0).toDouble();
        initialAcceleration = f.at(1).toDouble();
        masterUnit = f.at(2).toInt();
        slaveUnit = f.at(3).toInt();
        cycleTime = f.at(4).toDouble();
        // The ranges and the pitch keep their values, so no range signal is due.
        syncProperty();
    }
}

// Appends one line per key node. A speed or acceleration that came from the sampler is left empty,
// so that reading the line back does not turn it into a given one.
void CamModel::keyNodeTexts(QStringList &out) const
{
    for (int k = 1; k < m_nodes.size(); ++k) {
        const _sMC_CamNode &n = m_nodes.at(k);
        out << QStringList{exact(n.masterPos),
                           exact(n.slavePos),
                           n.speedGiven ? exact(n.speed) : QString(),
                           n.accelerationGiven ? exact(n.acceleration) : QString(),
                           QString::number(n.curveType),
                           exact(n.pitch)}
                   .join(QLatin1Char(','));
    }
}

// Replaces the nodes without sampling them; recalculate() has to be called afterwards. The lines
// are parsed into a separate list, so a list that is too long is refused with the old nodes
// intact. If the very first line is malformed, the start node alone remains.
bool CamModel::setKeyNodeTexts(const QStringList &lines)
{
    QList<_sMC_CamNode> nodes;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() != 6)
            break; // a malformed line ends the list; the nodes before it stay
        _sMC_CamNode n = nodeFromFields(f);
        // The element text carries the curve as its number, while the CSV file carries its name.
        n.curveType = f.at(4).toInt();
        nodes << n;
    }
    if (nodes.size() > cam::kMaxSegments)
        return false;
    m_nodes = nodes;
    m_nodes.prepend(startNode());
    return true;
}

void CamModel::tappetTexts(QStringList &out) const
{
    for (const TappetMarkerData &t : tappets)
        out << QStringList{exactSingle(t.masterPos), exactSingle(t.slavePos),
                           QString::number(t.forwardAction), QString::number(t.reverseAction)}
                   .join(QLatin1Char(','));
}

// The tappets are replaced after the last line has parsed, so a refusal keeps the old ones. An
// empty list is valid and clears them.
bool CamModel::setTappetTexts(const QStringList &lines)
{
    QVector<TappetMarkerData> result;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() != 4)
            return false; // one malformed line drops them all
        TappetMarkerData t;
        // Tappets pass through the upload record's widths.
        t.masterPos = static_cast<float>(f.at(0).toDouble());
        t.slavePos = static_cast<float>(f.at(1).toDouble());
        // The cast keeps the low eight bits, so 258 would become 2.
        t.forwardAction = static_cast<quint8>(f.at(2).toInt());
        t.reverseAction = static_cast<quint8>(f.at(3).toInt());
        result << t;
    }
    tappets = result;
    return true;
}

// Appends eight texts in a fixed order. The node count leaves out the start node and so equals the
// number of records camNodeData() appends.
void CamModel::camPropertyData(QStringList &out) const
{
    out << QString::number(camTableId) << QString::number(m_nodes.size() - 1)
        << QString::number(tappets.size()) << exact(masterMax) << exact(pitch)
        << exact(initialVelocity) << exact(initialAcceleration) << exact(cycleTime);
}

// Appends eight texts per node, numbered from 1. Speed and acceleration are written even if they
// were not given, with the values the nodes hold since the last recalculate(); the two flags at
// the end tell which were given.
void CamModel::camNodeData(QStringList &out) const
{
    for (int k = 1; k < m_nodes.size(); ++k) {
        const _sMC_CamNode &n = m_nodes.at(k);
        out << QString::number(k) << QString::number(cam::controllerCode(n.curveType))
            << exact(n.masterPos) << exact(n.slavePos) << exact(n.speed) << exact(n.acceleration)
            << QString::number(n.speedGiven ? 1 : 0)
            << QString::number(n.accelerationGiven ? 1 : 0);
    }
}

// Appends five texts per tappet, numbered from 0 and with the actions ahead of the positions,
// unlike tappetTexts().
void CamModel::camTappetData(QStringList &out) const
{
    for (int k = 0; k < tappets.size(); ++k) {
        const TappetMarkerData &t = tappets.at(k);
        out << QString::number(k) << QString::number(t.forwardAction)
            << QString::number(t.reverseAction) << exactSingle(t.masterPos)
            << exactSingle(t.slavePos);
    }
}

// The index of the terminating sample equals the number of samples before it. A cam of 360 at
// pitch 1 has samples at 0 to 360 and its terminator at index 361, so 361 is compared with the
// limit. If no terminator is found, the length is not valid.
bool CamModel::isCamLengthValid() const
{
    const int n = qMin(m_samples.size(), cam::kMaxSamples);
    for (int i = 1; i < n; ++i) {
        const double m = m_samples.at(i).masterPos;
        if (m > -1e-7 && m < 1e-7)
            return i <= cam::kMaxDownloadSamples;
    }
    return false;
}

// Takes the values over without a check and does not sample. The slave range and the units are not
// set here and stay as they were.
void CamModel::setCamProperty(const UploadedCamProperty &p)
{
    camTableId = p.camId;
    masterMax = p.masterMax;
    pitch = p.pitch;
    initialVelocity = p.initialVelocity;
    initialAcceleration = p.initialAcceleration;
    cycleTime = p.cycleTime;
    syncProperty();
    // As a file's or an import's settings: the plot and the tables follow the range read.
    emit sigMasterRangeChanged(masterMin, masterMax);
    emit sigMaxRangeChanged(masterMax, slaveMax, slaveMin, pitch);
}

// Replaces the tappets as a whole, so an empty list leaves none.
void CamModel::setCamTappets(const QList<UploadedCamTappet> &list)
{
    tappets.clear();
    for (const UploadedCamTappet &r : list)
        tappets << TappetMarkerData{r.masterPos, r.slavePos, r.forwardAction, r.reverseAction};
}

bool CamModel::setCamNodes(const QList<UploadedCamNode> &list)
{
    if (list.size() > cam::kMaxSegments)
        return false;
    QList<_sMC_CamNode> nodes;
    for (const UploadedCamNode &r : list) {
        _sMC_CamNode n;
        n.masterPos = r.masterPos;
        n.slavePos = r.slavePos;
        n.speed = r.speed;
        n.acceleration = r.acceleration;
        n.speedGiven = r.speedGiven;
        n.accelerationGiven = r.accelerationGiven;
        n.curveType = cam::curveTypeFromController(r.curveCode);
        // Each node gets the cam's pitch, so setCamProperty() must have run before for this to be
        // the uploaded one.
        n.pitch = pitch;
        nodes << n;
    }
    return setSegmentNodes(nodes);
}

// Writes twelve heading lines, index 0 to 11, and then one line per key node. applyChartRecords()
// finds the settings by these positions and not by their names, so a line added or moved here has
// to be matched there.
QStringList CamModel::chartLines() const
{
    QStringList l;
    l << QStringLiteral("CAM Chart") << QStringLiteral("MasterMax,") + exact(masterMax)
      << QStringLiteral("SlaveMin,") + exact(slaveMin)
      << QStringLiteral("MasterMax,") + exact(slaveMax) << QStringLiteral("Pitch,") + exact(pitch)
      << QStringLiteral("InitialVelocityCondition,") + exact(initialVelocity)
      << QStringLiteral("InitialAccelerationCondition,") + exact(initialAcceleration)
      << QStringLiteral("MasterUnit,") + cam::unitName(masterUnit)
      << QStringLiteral("SlaveUnit,") + cam::unitName(slaveUnit)
      << QStringLiteral("TimeUnit,Second") << QStringLiteral("CycleTime,") + exact(cycleTime)
      << QStringLiteral("Segments");
    for (int k = 1; k < m_nodes.size(); ++k) {
        const _sMC_CamNode &n = m_nodes.at(k);
        l << QStringList{exact(n.masterPos),
                         exact(n.slavePos),
                         n.speedGiven ? exact(n.speed) : QString(),
                         n.accelerationGiven ? exact(n.acceleration) : QString(),
                         cam::curveName(n.curveType),
                         exact(n.pitch)}
                 .join(QLatin1Char(','));
    }
    return l;
}

QStringList CamModel::positionTableLines() const
{
    QStringList l{QStringLiteral("CAM Chart")};
    const int n = qMin(m_samples.size(), cam::kMaxSamples);
    for (int i = 0; i < n; ++i) {
        const CamTablePoint &p = m_samples.at(i);
        // The start sample also lies at master 0, hence the test on i; without it the table would
        // end before its first point.
        if (i > 0 && p.masterPos > -1e-7 && p.masterPos < 1e-7)
            break;
        l << exact(p.masterPos) + QLatin1Char(',') + exact(p.slavePos);
    }
    // Closes the table with an end line of its own, since the loop stops ahead of the terminating
    // sample.
    l << QStringLiteral("0,0");
    return l;
}

// Splits at each comma without regard to quotes; the checks are those of applyChartRecords().
bool CamModel::applyChartLines(const QStringList &lines, QString *why)
{
    QList<QStringList> records;
    for (const QString &line : lines)
        records << line.split(QLatin1Char(','));
    return applyChartRecords(records, why);
}

namespace {

// Fields after the ones a line has: a spreadsheet pads its lines with empty cells.
bool onlyEmptyAfter(const QStringList &f, int count)
{
    // A line "MasterMax,360,," has four fields; with a count of 2 the last two are blank and it
    // passes, while "MasterMax,360,5" does not.
    for (int i = count; i < f.size(); ++i)
        if (!f.at(i).trimmed().isEmpty())
            return false;
    return true;
}

QString lineText(int index, const char *text)
{
    return generic(QT_TRANSLATE_NOOP("QObject", "Line %1: ")).arg(index + 1) +
           QCoreApplication::translate("CamChart", text);
}

} // namespace

// The checks run in stages on local values: layout, fields, value rules and at last the sampled
// curve. A refusal at any of them leaves the cam unchanged. The first problem found is the one
// reported, and as the nodes are parsed before the settings, a bad node line comes ahead of a bad
// setting.
bool CamModel::applyChartRecords(const QList<QStringList> &records, QString *why)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const auto joined = [&records](int i) { return records.at(i).join(QLatin1Char(',')); };
    // The heading takes twelve records, which also makes the lookups of records 1 to 10 below
    // valid. A file without node lines passes here and is refused later by nodesProblem().
    if (records.size() < 12 || !joined(0).startsWith(QLatin1String("CAM Chart")) ||
        !joined(11).startsWith(QLatin1String("Segments")))
        return refuse(generic(QT_TRANSLATE_NOOP("QObject", "It is not a CAM node file.")));

    // A number field: text that is no number refuses the file, naming the line.
    QString problem;
    // Returns 0 for text that is no number. That 0 does not reach the cam, because the recorded
    // problem ends in a refusal.
    const auto number = [&problem](int line, const QString &v) {
        bool ok = false;
        const double d = v.trimmed().toDouble(&ok);
        if (!ok && problem.isEmpty())
            problem =
                lineText(line, QT_TRANSLATE_NOOP("CamChart", "\"%1\" is not a number.")).arg(v);
        return d;
    };

    QList<_sMC_CamNode> nodes;
    for (int i = 12; i < records.size() && problem.isEmpty(); ++i) {
        const QStringList &f = records.at(i);
        if (f.size() == 1 && f.first().trimmed().isEmpty())
            continue; // a blank line holds nothing
        if (f.size() < 6 || !onlyEmptyAfter(f, 6)) {
            problem = lineText(i, QT_TRANSLATE_NOOP("CamChart",
                                                    "a key node line has six fields: master, "
                                                    "slave, speed, acceleration, curve, pitch."));
            break;
        }
        _sMC_CamNode n;
        n.masterPos = number(i, f.at(0));
        n.slavePos = number(i, f.at(1));
        n.speedGiven = !f.at(2).trimmed().isEmpty();
        n.speed = n.speedGiven ? number(i, f.at(2)) : 0;
        n.accelerationGiven = !f.at(3).trimmed().isEmpty();
        n.acceleration = n.accelerationGiven ? number(i, f.at(3)) : 0;
        const QString curve = f.at(4).trimmed();
        // An unknown name comes back as StraightLine, so the name is compared with what the
        // resulting type is called. For "Cubic" that is "StraightLine", which differs, and the
        // line is refused.
        n.curveType = cam::curveTypeFromName(curve);
        if (cam::curveName(n.curveType) != curve && problem.isEmpty())
            problem = lineText(i, QT_TRANSLATE_NOOP("CamChart",
                                                    "\"%1\" is not a curve type (StraightLine, "
                                                    "Polynomic3, Polynomic5)."))
                          .arg(f.at(4));
        n.pitch = number(i, f.at(5));
        nodes << n;
    }

    // The file's settings over the current ones.
    cam::ChartSettings s = settings();
    // Hands the value field of record i to apply. The name in field 0 is not compared, and record
    // 9, the time unit, is not read at all. A line of the wrong shape leaves s alone and records a
    // problem.
    auto value = [&](int i, auto apply) {
        const QStringList &f = records.at(i);
        if (f.size() < 2 || !onlyEmptyAfter(f, 2)) {
            if (problem.isEmpty())
                problem = lineText(
                    i, QT_TRANSLATE_NOOP("CamChart", "a setting line has a name and a value."));
            return;
        }
        apply(f.at(1));
    };
    const auto unit = [&](int i, const QString &v) {
        // The -1 for an unknown unit is stored in s, but the problem recorded with it keeps s from
        // reaching the cam.
        const int code = cam::unitFromName(v.trimmed());
        if (code < 0 && problem.isEmpty())
            problem = lineText(i, QT_TRANSLATE_NOOP("CamChart",
                                                    "\"%1\" is not a unit (Millimeter, Degree, "
                                                    "Inch, Pulse)."))
                          .arg(v);
        return code;
    };
    value(1, [&](const QString &v) { s.masterMax = number(1, v); });
    value(2, [&](const QString &v) { s.slaveMin = number(2, v); });
    value(3, [&](const QString &v) { s.slaveMax = number(3, v); });
    value(4, [&](const QString &v) { s.pitch = number(4, v); });
    value(5, [&](const QString &v) { s.initialVelocity = number(5, v); });
    value(6, [&](const QString &v) { s.initialAcceleration = number(6, v); });
    value(7, [&](const QString &v) { s.masterUnit = unit(7, v); });
    value(8, [&](const QString &v) { s.slaveUnit = unit(8, v); });
    value(10, [&](const QString &v) { s.cycleTime = number(10, v); });
    // The editor's rules for typed values; the cam stays as it was when one is broken.
    if (problem.isEmpty())
        problem = cam::settingsProblem(s);
    // The order of these checks matters: the nodes are measured against s, so s has to hold up
    // first, and the curve is sampled with a pitch, cycle time and masters that have passed.
    if (problem.isEmpty())
        problem = cam::nodesProblem(nodes, s);
    if (problem.isEmpty())
        problem = profileProblem(s, nodes, false); // the editor's own curves import again
    if (!problem.isEmpty())
        return refuse(problem);

    // There is no refusal from here on, so settings and nodes change together.
    masterMax = s.masterMax;
    slaveMin = s.slaveMin;
    slaveMax = s.slaveMax;
    pitch = s.pitch;
    initialVelocity = s.initialVelocity;
    initialAcceleration = s.initialAcceleration;
    masterUnit = s.masterUnit;
    slaveUnit = s.slaveUnit;
    cycleTime = s.cycleTime;
    syncProperty();
    // Sent before the nodes are replaced: a directly connected slot sees the new ranges with the
    // old nodes, and recalculated() follows once both match.
    emit sigMasterRangeChanged(masterMin, masterMax);
    emit sigMaxRangeChanged(masterMax, slaveMax, slaveMin, pitch);
    m_nodes = nodes;
    m_nodes.prepend(startNode());
    recalculate();
    return true;
}

// Returns a copy, so a caller can change and check it without touching the cam.
cam::ChartSettings CamModel::settings() const
{
    cam::ChartSettings s;
    s.masterMax = masterMax;
    s.slaveMin = slaveMin;
    s.slaveMax = slaveMax;
    s.pitch = pitch;
    s.initialVelocity = initialVelocity;
    s.initialAcceleration = initialAcceleration;
    s.cycleTime = cycleTime;
    s.masterUnit = masterUnit;
    s.slaveUnit = slaveUnit;
    return s;
}

// Judges the samples of the last recalculate() and returns an empty string when they pass.
// Truncation is tested first, because a table that was cut short tells nothing about the rest of
// the curve.
QString CamModel::profileProblem(bool slaveRange) const
{
    const auto text = [](const char *t) { return QCoreApplication::translate("CamChart", t); };
    if (m_truncated)
        return text(QT_TRANSLATE_NOOP("CamChart",
                                      "The curve needs more than %1 points: the pitch is too "
                                      "small for the master range."))
            .arg(cam::kMaxSamples);
    // The curve leaves the start node, whose slave position (0) may lie outside the slave
    // range: the range it may use reaches to it.
    const double start = m_nodes.isEmpty() ? 0.0 : m_nodes.first().slavePos;
    // With a slave range of 10..50 and the start at 0, low is 0 and high is 50. The slack is then
    // 0.05, so positions from -0.05 to 50.05 pass. The message still names the range as it was
    // set.
    const double low = std::min(slaveMin, start);
    const double high = std::max(slaveMax, start);
    // Headroom for the sampler's own rounding: a step it takes as whole may end a little
    // past a node that lies on a range limit.
    const double slack = 1e-3 * (high - low);
    // Stops ahead of the terminator, whose master of 0 would fail the order test.
    for (int i = 0; i < m_sampleEnd && i < m_samples.size(); ++i) {
        const CamTablePoint &p = m_samples.at(i);
        // Comparisons with NaN are false, so without this test a NaN position would pass the tests
        // below.
        if (!std::isfinite(p.masterPos) || !std::isfinite(p.slavePos) || !std::isfinite(p.speed) ||
            !std::isfinite(p.acceleration))
            return text(QT_TRANSLATE_NOOP("CamChart",
                                          "Point %1 of the curve is not a finite number."))
                .arg(i);
        // The controller takes a point at master 0 for the end of the curve.
        if (i > 0 && (p.masterPos < 1e-7 || p.masterPos <= m_samples.at(i - 1).masterPos))
            return text(QT_TRANSLATE_NOOP("CamChart", "Point %1 of the curve, at master %2, "
                                                      "does not follow the point before it."))
                .arg(i)
                .arg(cam::numberText(p.masterPos));
        if (slaveRange && (p.slavePos < low - slack || p.slavePos > high + slack))
            return text(QT_TRANSLATE_NOOP("CamChart", "Point %1 of the curve, at master %2, has "
                                                      "the slave position %3, outside "
                                                      "%4..%5."))
                .arg(i)
                .arg(cam::numberText(p.masterPos), cam::numberText(p.slavePos),
                     cam::numberText(slaveMin), cam::numberText(slaveMax));
    }
    return QString();
}

// Samples the proposed cam on a model of its own, so the live samples stay as they are. The
// settings are assigned before setSegmentNodes(), which samples with them; the units are left out
// because the curve does not depend on them. A list that is too long gives an empty result, so its
// size has to be checked beforehand, as nodesProblem() does.
QString CamModel::profileProblem(const cam::ChartSettings &s, const QList<_sMC_CamNode> &nodes,
                                 bool slaveRange)
{
    CamModel scratch;
    scratch.masterMax = s.masterMax;
    scratch.slaveMin = s.slaveMin;
    scratch.slaveMax = s.slaveMax;
    scratch.pitch = s.pitch;
    scratch.initialVelocity = s.initialVelocity;
    scratch.initialAcceleration = s.initialAcceleration;
    scratch.cycleTime = s.cycleTime;
    if (!scratch.setSegmentNodes(nodes))
        return QString();
    return scratch.profileProblem(slaveRange);
}

// An empty result means there is no file to write, and the remembered folder then stays.
// importCsv() shares m_lastFolder, so the next dialog, for saving or opening, starts in the folder
// chosen here.
QString CamModel::askSaveFile(const QString &name, const QString &suffix)
{
    const QString path = tv::ui::getSaveFileNameWithSuffix(
        nullptr, generic(QT_TRANSLATE_NOOP("QObject", "Exprot CAM data")),
        m_lastFolder + QLatin1Char('/') + name + suffix, QStringLiteral("Files (*.csv)"),
        {QStringLiteral(".csv")});
    if (!path.isEmpty())
        m_lastFolder = QFileInfo(path).absolutePath();
    return path;
}

// By the time this returns false the warning has been shown, so callers need not report the
// failure again.
bool CamModel::writeLines(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &l : lines)
        text += l + QLatin1String("\r\n"); // spreadsheet line ends, on every platform
    // Written as every table file is: GB2312, or UTF-8 after its mark.
    const QByteArray data = tv::csv::encodeText(text);
    // An existing file is replaced only by a complete one; a failure is said.
    QString cause;
    if (tv::writeFileSafely(path, data, &cause))
        return true;
    tv::ui::warning(
        nullptr, generic(QT_TRANSLATE_NOOP("QObject", "warnning")),
        generic(QT_TRANSLATE_NOOP("QObject", "The file %1 could not be written.")).arg(path) +
            QLatin1Char('\n') + cause);
    return false;
}

void CamModel::exportCsv(const QString &name)
{
    const QString path = askSaveFile(name, QStringLiteral("_Note"));
    if (!path.isEmpty())
        writeLines(path, chartLines());
}

// Writes sample points, not nodes. importCsv() cannot read the result back, as it lacks the
// Segments line.
void CamModel::exportPositionTable(const QString &name)
{
    const QString path = askSaveFile(name, QStringLiteral("_Curve"));
    if (!path.isEmpty())
        writeLines(path, positionTableLines());
}

// A file can be refused on reading or for its contents; in both cases a warning is shown and the
// cam stays as it was. The folder is remembered before that, even if the file is then refused.
void CamModel::importCsv()
{
    const QString chosen = tv::ui::getOpenFileName(
        nullptr, QCoreApplication::translate("electronicCamDiagram", "Open File"), m_lastFolder,
        QCoreApplication::translate("electronicCamDiagram", "Excel(*.csv)"));
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    m_lastFolder = QFileInfo(path).absolutePath();
    // A node file of the largest cam is a few kilobytes; a larger file is none, and
    // reading it would hold the window.
    const tv::csv::ReadResult read = tv::csv::readCsvFile(path, cam::kMaxNodeFileBytes);
    if (!read.ok()) {
        tv::ui::warning(nullptr, generic(QT_TRANSLATE_NOOP("QObject", "warnning")),
                        tv::csv::refusalText(path, read.error));
        return;
    }
    QString why;
    if (!applyChartRecords(read.records, &why))
        tv::ui::warning(
            nullptr, generic(QT_TRANSLATE_NOOP("QObject", "warnning")),
            generic(QT_TRANSLATE_NOOP("QObject", "Incorrect contents of imported files !")) +
                QLatin1Char('\n') + why);
}
