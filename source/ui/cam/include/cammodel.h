#pragma once

#include "camsampling.h"
#include "uploadedcam.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <array>

// The data of one electronic cam table: settings, key nodes, tappets and the sampled
// profile, with the texts in which a cam leaves and enters the editor (element file
// lines, download lists, CSV files). The editor's window draws what this holds.
class CamModel : public QObject
{
    Q_OBJECT
public:
    explicit CamModel(QObject *parent = nullptr);

    // Settings.
    int camTableId = 1;
    double masterMin = 0;
    double masterMax = 360;
    double slaveMin = 0;
    double slaveMax = 360;
    double pitch = 1.0;
    int masterUnit = 0;
    int slaveUnit = 0;
    double initialVelocity = 0;
    double initialAcceleration = 0;
    double cycleTime = 20.0;

    // Element 0 is the start node (0, 0); the segment end nodes follow.
    const QList<_sMC_CamNode> &nodes() const { return m_nodes; }
    // Replaces the segment end nodes (without the start node) and recalculates; false and
    // nothing changed for more than cam::kMaxSegments nodes.
    bool setSegmentNodes(const QList<_sMC_CamNode> &segmentNodes);
    // Replaces the whole list, start node included (its slave position may differ from 0
    // after a drag), and recalculates; false and nothing changed for an empty list or more
    // than cam::kMaxSegments segment end nodes.
    bool setNodes(const QList<_sMC_CamNode> &nodes);
    QVector<TappetMarkerData> tappets;
    const _sMC_CamProperty &property() const { return m_property; }

    // Samples the profile again from the nodes and the settings.
    void recalculate();
    // The sampled table; entry sampleEnd() is the terminator (master position 0).
    const QVector<CamTablePoint> &samples() const { return m_samples; }
    int sampleEnd() const { return m_sampleEnd; }
    bool samplesTruncated() const { return m_truncated; }

    // Element file lines.
    QString propertyText() const;
    void setPropertyText(const QString &line);
    void keyNodeTexts(QStringList &out) const;
    bool setKeyNodeTexts(const QStringList &lines);
    void tappetTexts(QStringList &out) const;
    bool setTappetTexts(const QStringList &lines);

    // Download lists.
    void camPropertyData(QStringList &out) const;
    void camNodeData(QStringList &out) const;
    void camTappetData(QStringList &out) const;
    bool isCamLengthValid() const;

    // Upload records. Only the nodes recalculate; false and nothing changed for more
    // than cam::kMaxSegments nodes.
    void setCamProperty(const UploadedCamProperty &p);
    void setCamTappets(const QList<UploadedCamTappet> &list);
    bool setCamNodes(const QList<UploadedCamNode> &list);

    // CSV files; the file is asked through the user-interaction seam. `name` is the
    // window title.
    void exportCsv(const QString &name);
    void exportPositionTable(const QString &name);
    void importCsv();
    // The chart file's lines, and taking them in (false: refused, nothing changed).
    QStringList chartLines() const;
    QStringList positionTableLines() const;
    // why, when given, gets the reason of a refusal.
    bool applyChartLines(const QStringList &lines, QString *why = nullptr);
    // The same, from the records of the file's reader.
    bool applyChartRecords(const QList<QStringList> &records, QString *why = nullptr);
    cam::ChartSettings settings() const;
    // Why the sampled curve is not one the controller can run: a point that is no finite
    // number, that does not follow the one before it in master position, or whose slave
    // position leaves the slave range (widened to the start node's), or a curve cut at
    // the sample capacity. Empty when it can.
    // With slaveRange false the slave range is not asked: a curve the editor makes may
    // overshoot it between its nodes, and is refused only when it is to be written to the
    // controller.
    QString profileProblem(bool slaveRange = true) const;
    // The same for the curve of these settings and segment end nodes.
    static QString profileProblem(const cam::ChartSettings &s, const QList<_sMC_CamNode> &nodes,
                                  bool slaveRange = true);
    QString lastFolder() const { return m_lastFolder; }

signals:
    void sigMasterRangeChanged(double min, double max);
    void sigMaxRangeChanged(double masterMax, double slaveMax, double slaveMin, double pitch);
    void recalculated();

private:
    void syncProperty();
    QString askSaveFile(const QString &name, const QString &suffix);
    bool writeLines(const QString &path, const QStringList &lines);

    QList<_sMC_CamNode> m_nodes;
    _sMC_CamProperty m_property;
    std::array<_sMC_CamNode, cam::kNodeStore> m_store{};
    QVector<CamTablePoint> m_samples;
    int m_sampleEnd = 0;
    bool m_truncated = false;
    QString m_lastFolder;
};
