#include "cammodel.h"

#include "safefile.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

QString num(double v)
{
    return cam::numberText(v);
}

QString generic(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

_sMC_CamNode startNode()
{
    _sMC_CamNode n;
    n.pitch = 0;
    return n;
}

// A node as the element file and the CSV file give it: fields 0..5.
_sMC_CamNode nodeFromFields(const QStringList &f)
{
    _sMC_CamNode n;
    n.masterPos = f.at(0).toDouble();
    n.slavePos = f.at(1).toDouble();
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
    _sMC_CamNode end;
    end.masterPos = 360;
    m_nodes = {startNode(), end};
    recalculate();
}

bool CamModel::setSegmentNodes(const QList<_sMC_CamNode> &segmentNodes)
{
    if (segmentNodes.size() > cam::kMaxSegments)
        return false;
    m_nodes = segmentNodes;
    m_nodes.prepend(startNode());
    recalculate();
    return true;
}

bool CamModel::setNodes(const QList<_sMC_CamNode> &nodes)
{
    if (nodes.isEmpty() || nodes.size() - 1 > cam::kMaxSegments)
        return false;
    m_nodes = nodes;
    recalculate();
    return true;
}

void CamModel::syncProperty()
{
    m_property.initialVelocity = initialVelocity;
    m_property.initialAcceleration = initialAcceleration;
    m_property.cycleTime = cycleTime;
}

void CamModel::recalculate()
{
    syncProperty();
    const int segments = qMin(m_nodes.size() - 1, cam::kMaxSegments);
    for (int k = 0; k < segments; ++k)
        m_store[k] = m_nodes.at(k + 1);
    m_store[qMax(segments, 0)] = _sMC_CamNode();
    m_store[qMax(segments, 0)].masterPos = 0;

    const int need = camSampleBound(m_store.data());
    if (m_samples.size() != need)
        m_samples.resize(need);
    CamCalcInput in;
    in.table = m_samples.data();
    in.capacity = m_samples.size();
    in.property = m_property;
    in.nodes = m_store.data();
    camCalculate(in);
    m_sampleEnd = in.end;
    m_truncated = in.truncated;
    for (int k = 0; k < segments; ++k) {
        m_nodes[k + 1].speed = m_store[k].speed;
        m_nodes[k + 1].acceleration = m_store[k].acceleration;
    }
    emit recalculated();
}

QString CamModel::propertyText() const
{
    return QStringList{num(masterMax),
                       num(slaveMin),
                       num(slaveMax),
                       num(pitch),
                       num(initialVelocity),
                       num(initialAcceleration),
                       QString::number(masterUnit),
                       QString::number(slaveUnit),
                       num(cycleTime)}
        .join(QLatin1Char(','));
}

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
        syncProperty();
    }
}

void CamModel::keyNodeTexts(QStringList &out) const
{
    for (int k = 1; k < m_nodes.size(); ++k) {
        const _sMC_CamNode &n = m_nodes.at(k);
        out << QStringList{num(n.masterPos),
                           num(n.slavePos),
                           n.speedGiven ? num(n.speed) : QString(),
                           n.accelerationGiven ? num(n.acceleration) : QString(),
                           QString::number(n.curveType),
                           num(n.pitch)}
                   .join(QLatin1Char(','));
    }
}

bool CamModel::setKeyNodeTexts(const QStringList &lines)
{
    QList<_sMC_CamNode> nodes;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() != 6)
            break; // a malformed line ends the list; the nodes before it stay
        _sMC_CamNode n = nodeFromFields(f);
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
        out << QStringList{num(t.masterPos), num(t.slavePos), QString::number(t.forwardAction),
                           QString::number(t.reverseAction)}
                   .join(QLatin1Char(','));
}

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
        t.forwardAction = static_cast<quint8>(f.at(2).toInt());
        t.reverseAction = static_cast<quint8>(f.at(3).toInt());
        result << t;
    }
    tappets = result;
    return true;
}

void CamModel::camPropertyData(QStringList &out) const
{
    out << QString::number(camTableId) << QString::number(m_nodes.size() - 1)
        << QString::number(tappets.size()) << num(masterMax) << num(pitch) << num(initialVelocity)
        << num(initialAcceleration) << num(cycleTime);
}

void CamModel::camNodeData(QStringList &out) const
{
    for (int k = 1; k < m_nodes.size(); ++k) {
        const _sMC_CamNode &n = m_nodes.at(k);
        out << QString::number(k) << QString::number(cam::controllerCode(n.curveType))
            << num(n.masterPos) << num(n.slavePos) << num(n.speed) << num(n.acceleration)
            << QString::number(n.speedGiven ? 1 : 0)
            << QString::number(n.accelerationGiven ? 1 : 0);
    }
}

void CamModel::camTappetData(QStringList &out) const
{
    for (int k = 0; k < tappets.size(); ++k) {
        const TappetMarkerData &t = tappets.at(k);
        out << QString::number(k) << QString::number(t.forwardAction)
            << QString::number(t.reverseAction) << num(t.masterPos) << num(t.slavePos);
    }
}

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

void CamModel::setCamProperty(const UploadedCamProperty &p)
{
    camTableId = p.camId;
    masterMax = p.masterMax;
    pitch = p.pitch;
    initialVelocity = p.initialVelocity;
    initialAcceleration = p.initialAcceleration;
    cycleTime = p.cycleTime;
    syncProperty();
}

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
        n.pitch = pitch;
        nodes << n;
    }
    return setSegmentNodes(nodes);
}

QStringList CamModel::chartLines() const
{
    QStringList l;
    l << QStringLiteral("CAM Chart") << QStringLiteral("MasterMax,") + num(masterMax)
      << QStringLiteral("SlaveMin,") + num(slaveMin) << QStringLiteral("MasterMax,") + num(slaveMax)
      << QStringLiteral("Pitch,") + num(pitch)
      << QStringLiteral("InitialVelocityCondition,") + num(initialVelocity)
      << QStringLiteral("InitialAccelerationCondition,") + num(initialAcceleration)
      << QStringLiteral("MasterUnit,") + cam::unitName(masterUnit)
      << QStringLiteral("SlaveUnit,") + cam::unitName(slaveUnit)
      << QStringLiteral("TimeUnit,Second") << QStringLiteral("CycleTime,") + num(cycleTime)
      << QStringLiteral("Segments");
    for (int k = 1; k < m_nodes.size(); ++k) {
        const _sMC_CamNode &n = m_nodes.at(k);
        l << QStringList{num(n.masterPos),
                         num(n.slavePos),
                         n.speedGiven ? num(n.speed) : QString(),
                         n.accelerationGiven ? num(n.acceleration) : QString(),
                         cam::curveName(n.curveType),
                         num(n.pitch)}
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
        if (i > 0 && p.masterPos > -1e-7 && p.masterPos < 1e-7)
            break;
        l << num(p.masterPos) + QLatin1Char(',') + num(p.slavePos);
    }
    l << QStringLiteral("0,0");
    return l;
}

bool CamModel::applyChartLines(const QStringList &lines, QString *why)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (lines.size() < 12 || !lines.at(0).startsWith(QLatin1String("CAM Chart")) ||
        !lines.at(11).startsWith(QLatin1String("Segments")))
        return refuse(generic(QT_TRANSLATE_NOOP("QObject", "It is not a CAM node file.")));
    QList<_sMC_CamNode> nodes;
    for (int i = 12; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(QLatin1Char(','));
        if (f.size() < 6)
            continue;
        _sMC_CamNode n = nodeFromFields(f);
        n.curveType = cam::curveTypeFromName(f.at(4));
        nodes << n;
        // More than a cam takes: the count is all the check below needs.
        if (nodes.size() >= cam::kMaxKeyNodes)
            break;
    }

    // The file's settings over the current ones; a value line of another shape keeps
    // the current value.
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
    auto value = [&lines](int i, auto apply) {
        const QStringList f = lines.at(i).split(QLatin1Char(','));
        if (f.size() == 2)
            apply(f.at(1));
    };
    // A text that is no number is none: NaN, which the check refuses.
    const auto number = [](const QString &v) {
        bool ok = false;
        const double d = v.trimmed().toDouble(&ok);
        return ok ? d : std::numeric_limits<double>::quiet_NaN();
    };
    value(1, [&](const QString &v) { s.masterMax = number(v); });
    value(2, [&](const QString &v) { s.slaveMin = number(v); });
    value(3, [&](const QString &v) { s.slaveMax = number(v); });
    value(4, [&](const QString &v) { s.pitch = number(v); });
    value(5, [&](const QString &v) { s.initialVelocity = number(v); });
    value(6, [&](const QString &v) { s.initialAcceleration = number(v); });
    value(7, [&](const QString &v) { s.masterUnit = cam::unitFromName(v); });
    value(8, [&](const QString &v) { s.slaveUnit = cam::unitFromName(v); });
    value(10, [&](const QString &v) { s.cycleTime = number(v); });
    // The editor's rules for typed values; the cam stays as it was when one is broken.
    QString problem = cam::settingsProblem(s);
    if (problem.isEmpty())
        problem = cam::nodesProblem(nodes, s);
    if (!problem.isEmpty())
        return refuse(problem);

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
    emit sigMasterRangeChanged(masterMin, masterMax);
    emit sigMaxRangeChanged(masterMax, slaveMax, slaveMin, pitch);
    m_nodes = nodes;
    m_nodes.prepend(startNode());
    recalculate();
    return true;
}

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

bool CamModel::writeLines(const QString &path, const QStringList &lines)
{
    QByteArray data;
    for (const QString &l : lines)
        data += l.toUtf8() + "\r\n"; // spreadsheet line ends, on every platform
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

void CamModel::exportPositionTable(const QString &name)
{
    const QString path = askSaveFile(name, QStringLiteral("_Curve"));
    if (!path.isEmpty())
        writeLines(path, positionTableLines());
}

void CamModel::importCsv()
{
    const QString chosen = tv::ui::getOpenFileName(
        nullptr, QCoreApplication::translate("electronicCamDiagram", "Open File"), m_lastFolder,
        QCoreApplication::translate("electronicCamDiagram", "Excel(*.csv)"));
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    m_lastFolder = QFileInfo(path).absolutePath();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        tv::ui::warning(nullptr, generic(QT_TRANSLATE_NOOP("QObject", "warnning")),
                        generic(QT_TRANSLATE_NOOP("QObject", "Failed to open the file !")));
        return;
    }
    // A node file of the largest cam is a few kilobytes; a larger file is none, and
    // reading it would hold the window.
    if (f.size() > cam::kMaxNodeFileBytes) {
        tv::ui::warning(
            nullptr, generic(QT_TRANSLATE_NOOP("QObject", "warnning")),
            generic(QT_TRANSLATE_NOOP("QObject", "The file %1 is larger than %2 KB: it is not "
                                                 "a CAM node file."))
                .arg(QDir::toNativeSeparators(path))
                .arg(cam::kMaxNodeFileBytes / 1024));
        return;
    }
    QStringList lines = QString::fromUtf8(f.read(cam::kMaxNodeFileBytes)).split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    QString why;
    if (!applyChartLines(lines, &why))
        tv::ui::warning(
            nullptr, generic(QT_TRANSLATE_NOOP("QObject", "warnning")),
            generic(QT_TRANSLATE_NOOP("QObject", "Incorrect contents of imported files !")) +
                QLatin1Char('\n') + why);
}
