// The controller administration requests of the PLC menu: what the controller says about
// itself (information registers, board information), its warm start, the firmware
// update and the forced clearance. Core only; the dialogs follow these.
#pragma once

#include "plcjob.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The controller model table shared by the information read and the firmware image:
// type index 1 to 9; empty for any other index.
QString plcModelOfTypeIndex(int index);
// The type index as the variable "plc.underlying.mapping.plcType.<index>" of the
// environment maps it (a value that is no number maps to 0); the index itself when the
// variable is not set.
int mappedPlcTypeIndex(int index);
// "v<major>.<minor>" of a type and version code: major (code % 1000) / 100, minor
// code % 100 in two digits.
QString plcVersionText(int code);

// The decoded answer to the information read.
struct PlcInformation
{
    QString model; // "--" for an unknown type
    int points = 0;
    int inputs = 0;
    int outputs = 0;
    QString version;
    QString memory;
};

// Reads the six information registers once; answered() comes with the read's answer,
// its tag first, whatever the count of its values.
class PlcInformationJob : public PlcJob
{
    Q_OBJECT
public:
    explicit PlcInformationJob(QObject *parent = nullptr);

    // The registers read, in order.
    static QStringList registers();
    // Decodes the six values (SD8001, SD8003, SD8002, SD8110, SD8111, SD8112); false when
    // there are not exactly six.
    static bool decode(const QStringList &values, PlcInformation &out);
    void read();
    // The board information (operation 11): its type code and version, as the
    // controller gives them; waits for the exchange.
    static QStringList readBoardInformation();

signals:
    void answered(const QStringList &reply);

protected:
    void interpret(const QStringList &) override {}

private:
    bool m_listening = false;
};

// Warm start: the restart exchange, a pause for the controller to restart, then
// connection tests until one succeeds or the limit has passed since the pause.
class PlcWarmStart
{
public:
    // The program's values are 2000 ms and 15000 ms; tests shorten them.
    static int restartPauseMs;
    static int reconnectLimitMs;
    // Succeeded once the controller answers again after a restart exchange that went
    // out well; any other end is a failure that says why. Shows one progress box for the
    // whole wait, whose Cancel, like stop(), gives up.
    static PlcJobResult restart(const std::function<bool()> &stop = {});
};

// The decoded 64-byte header of a firmware image.
struct FirmwareHeaderInfo
{
    QString fileType;
    QString madeTime;
    int typeIndex = 0;
    QString displayModel; // the table's model of the type index, empty when unknown
    QString romModel;     // after the mapping and the QV families; "--" when unknown
    QString version;      // "v1.08"
    int points = 0;
    QString versionInformation; // "WRZ30-16TD-v1.08"
    int memoryType = 0;
    quint32 bodyLength = 0;
};

// The firmware update: hands the image to the link and follows its status texts.
class PlcFirmwareJob : public QObject
{
    Q_OBJECT
public:
    explicit PlcFirmwareJob(QObject *parent = nullptr);

    static FirmwareHeaderInfo decodeHeader(const QByteArray &header);
    // Writes the 19 characters of the download moment into bytes 4 to 22 and the new
    // header checksum at 54.
    static void stampHeader(QByteArray &header, const QString &downloadTime);
    static QString connectedModel();
    static QString connectedVersion();
    // Stops a running controller and waits for it.
    static void stopIfRunning();

    // Starts the transfer of header and body (one character per byte).
    void start(const QByteArray &header, const QString &body);
    // Holds the exchange at its next step (while the restart question is open).
    void hold();
    // Releases a held exchange and ends it; with restart the controller is then sent
    // the warm start.
    void release(bool restart);
    // Stops the link's thread.
    static void stop();

signals:
    // The status of each reply: a percentage, or one of the link's status texts.
    void status(const QString &text);

private:
    void stopWatchingTransfer();

    // A transfer the link gives up on ends failed, as one the controller refused.
    QMetaObject::Connection m_transferFailure;
};

// Forced clearance: listens for the controller's clearance announcement and answers it.
class PlcRecoverJob : public PlcJob
{
    Q_OBJECT
public:
    explicit PlcRecoverJob(QObject *parent = nullptr);
    ~PlcRecoverJob() override;

    void start();

signals:
    void cleared(bool ok);

protected:
    void interpret(const QStringList &lines) override;
};
