#pragma once

#include "plcparameters.h"
#include "uploadedcam.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QDataStream;
class specificPLC;

// The configuration blocks of an upload result file, as the project keeps them.
struct UploadedAxisRecord
{
    qint32 axisNo = 0;
    qint32 value1 = 0;
    float value2 = 0;
    qint32 values[8] = {};
    bool flags[7] = {};
    qint32 tail[5] = {};
    bool lastFlag = false;
};

struct UploadedDataBlock
{
    QString name;
    qint32 first = 0;
    qint32 last = 0;
    QList<qint16> values;
};

// Where each block of the upload goes. The serial and Ethernet settings go to the
// controller model object by default; the cam, axis and data-block keepers are the
// windows and dialogs that hold them.
class UploadSectionSink
{
public:
    virtual ~UploadSectionSink() = default;
    // port 0..2; kind 0 Modbus, 2 RS2, 3 none (RS2 settings then reset).
    virtual void setComModbus(int port, const ModbusComConfig &config) = 0;
    virtual void setComRS2(int port, const RS2ComConfig &config) = 0;
    virtual void setComNone(int port) = 0;
    virtual void setComRtuList(int port, const QList<ModbusRtuItem> &rows) = 0;
    // port 1 or 2
    virtual void setProtocolConnections(int port, const ProtocolConnections &counts,
                                        const QList<ModbusInfo> &rows) = 0;
    virtual void setCamTables(const QList<UploadedCamProperty> &properties,
                              const QList<QList<UploadedCamNode>> &nodes,
                              const QList<QList<UploadedCamTappet>> &tappets)
    {}
    virtual void setAxisRecords(const QList<UploadedAxisRecord> &records) {}
    virtual void setDataBlocks(const QList<UploadedDataBlock> &singles,
                               const QList<UploadedDataBlock> &ranges)
    {}
};

// Applies the serial and Ethernet settings to a controller model object.
class PlcUploadSectionSink : public UploadSectionSink
{
public:
    explicit PlcUploadSectionSink(specificPLC &plc)
        : m_plc(plc)
    {}
    void setComModbus(int port, const ModbusComConfig &config) override;
    void setComRS2(int port, const RS2ComConfig &config) override;
    void setComNone(int port) override;
    void setComRtuList(int port, const QList<ModbusRtuItem> &rows) override;
    void setProtocolConnections(int port, const ProtocolConnections &counts,
                                const QList<ModbusInfo> &rows) override;

private:
    specificPLC &m_plc;
};

// Reads the sections of an upload result file from the key firstKey (already read) on,
// handing each block to sink and the parameter and annotation lines to the caller.
// Returns at the end of the stream or when an expected follow-up key is missing. Every
// count is bounded; a section cut short or over a bound is not handed on and makes the
// result false (a damaged file).
bool readUploadSections(const QString &firstKey, QDataStream &in, QStringList &configLines,
                        QStringList &annotationLines, UploadSectionSink &sink);
