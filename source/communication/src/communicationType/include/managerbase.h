#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The transport under the communication thread: opens and closes the connection to the
// controller, writes frames and reads what has arrived. Used by one thread at a time.
class managerBase : public QObject
{
    Q_OBJECT
public:
    explicit managerBase(QObject *parent = nullptr)
        : QObject(parent)
    {}
    ~managerBase() override;

public slots:
    virtual void configure(const QString &portName, const QString &baudRate,
                           const QString &dataBits, const QString &parity, const QString &stopBits,
                           bool switchControllerBaud) = 0;
    virtual void settings(QString &portName, QString &baudRate, QString &dataBits, QString &parity,
                          QString &stopBits) = 0;
    virtual bool openConnect() = 0;
    virtual void close() = 0;
    virtual bool write(const char *data, int length) = 0;
    virtual bool writeChecked(const char *data, int length) = 0;
    virtual QByteArray readAll() = 0;
    virtual QByteArray read(int maxLength) = 0;
    virtual void setPortName(const QString &portName) = 0;
    virtual bool reconnect() { return false; }
};
