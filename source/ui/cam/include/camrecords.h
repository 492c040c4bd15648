#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Initial motion state of a cam and the time base of its curve.
struct _sMC_CamProperty
{
    double initialVelocity = 0;
    double initialAcceleration = 0;
    double cycleTime = 20.0;
};

// One key node: the end point of the segment that ends here.
struct _sMC_CamNode
{
    double masterPos = 0;
    double slavePos = 0;
    qint32 curveType = 1;
    bool speedGiven = false;
    double speed = 0;
    bool accelerationGiven = false;
    double acceleration = 0;
    double pitch = 1.0;
};

struct TappetMarkerData
{
    double masterPos = 0;
    double slavePos = 0;
    qint32 forwardAction = 0;
    qint32 reverseAction = 0;
};

namespace cam {

enum CurveType : qint32 { StraightLine = 1, Polynomic3 = 13, Polynomic5 = 14 };

// Segment end nodes the sampling's node store holds (one more place is the end mark).
constexpr int kMaxSegments = 499;
constexpr int kNodeStore = 500;
// Sample table capacity, start sample and terminating entry included.
constexpr int kMaxSamples = 102400;
// Largest sampled table a download takes, start sample included.
constexpr int kMaxDownloadSamples = 1024;

int controllerCode(qint32 curveType);
qint32 curveTypeFromController(int code);
QString curveName(qint32 curveType);
qint32 curveTypeFromName(const QString &name);

// Stored (untranslated) unit names; empty outside 0..3.
QString unitName(int code);
int unitFromName(const QString &name); // -1 for a name not among them
QString unitText(int code);            // translated

QString tappetActionText(int code); // translated
int tappetActionFromText(const QString &text);

// A number as the cam's messages show it: general format, at most 6 significant digits.
// Values that leave the editor (files, exports, controller data) are written with
// tv::exactNumberText instead.
QString numberText(double v);

// The rules a cam's settings and key nodes keep, typed in the editor or taken from a
// file alike. Each gives an empty text when the values keep them, else the reason.
constexpr double kMaxMasterPosition = 2147483647.0;
constexpr int kMaxKeyNodes = 128; // the start node included
// The largest CAM node file an import reads.
constexpr qint64 kMaxNodeFileBytes = 256 * 1024;
struct ChartSettings
{
    double masterMax = 360;
    double slaveMin = 0;
    double slaveMax = 360;
    double pitch = 1;
    double initialVelocity = 0;
    double initialAcceleration = 0;
    double cycleTime = 20;
    int masterUnit = 0;
    int slaveUnit = 0;
};
QString settingsProblem(const ChartSettings &s);
// A key node's master position between its neighbours: above the previous one (the
// start node's 0 for the first), below the next.
bool masterInOrder(double previous, double master, double next);
// The segment end nodes (without the start node) under settings that keep their rules:
// one at least, at most kMaxKeyNodes - 1, finite values, master positions in order up
// to the last one at the master maximum, slave positions within the slave range, a
// pitch above 0.
QString nodesProblem(const QList<_sMC_CamNode> &nodes, const ChartSettings &s);
// The settings and segment end nodes that the property dialog would leave: the last node
// follows the master maximum and every node takes the pitch.
QList<_sMC_CamNode> nodesUnder(QList<_sMC_CamNode> nodes, const ChartSettings &s);

} // namespace cam
