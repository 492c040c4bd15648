#pragma once

#include "managerbase.h"

class QSerialPort;

// The link over a serial port (COM port or USB serial adapter). configure can also move
// the controller to another baud rate.
class serialportManager : public managerBase
{
    Q_OBJECT
public:
    explicit serialportManager(QObject *parent = nullptr);
    ~serialportManager() override;

    // The 6-byte frame that moves the controller to rate (9600: none, empty).
    static QByteArray baudCommand(const QString &rate);

    void configure(const QString &portName, const QString &baudRate, const QString &dataBits,
                   const QString &parity, const QString &stopBits,
                   bool switchControllerBaud) override;
    void settings(QString &portName, QString &baudRate, QString &dataBits, QString &parity,
                  QString &stopBits) override;
    bool openConnect() override;
    void close() override;
    bool write(const char *data, int length) override;
    bool writeChecked(const char *data, int length) override;
    QByteArray readAll() override;
    QByteArray read(int maxLength) override;
    void setPortName(const QString &portName) override;

    // The port's current rate (0 without a port); for the settings dialog and tests.
    qint32 portBaudRate() const;

    // How long bytes written at baudRate may take to leave before the write counts as failed.
    static int drainLimitMs(qint64 bytes, qint32 baudRate);

private:
    bool probeRate(qint32 rate);
    void switchControllerBaud(const QString &rate);
    // Reads after a written frame: at once, then up to ten more times, pauseMs apart,
    // while nothing has arrived.
    QByteArray awaitAnswer(int pauseMs);
    void writeRaw(const QByteArray &bytes);
    // Waits until bytes just written have left the port; false (the rest dropped) if not.
    bool drain(qint64 bytes);

    QString m_strPortName;
    QSerialPort *m_pPort = nullptr;
    QString m_portObjectName; // the name the port object was made for
    QString m_strBaudRate;
    QString m_strDataBits;
    QString m_strParity;
    QString m_strStopBits;
};
