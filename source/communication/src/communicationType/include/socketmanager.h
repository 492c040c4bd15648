/*
 * Keeps one QTcpSocket behind the manager interface. openConnect and reconnect both go through
 * doOpenConnect, which builds the socket anew, and reads and writes then use what it left. Serial
 * settings and port names have no meaning here and are ignored.
 */
#pragma once

#include "managerbase.h"

class QTcpSocket;

// The link over TCP. Opening and reconnecting retry with counts and waits taken from
// the environment ("plc.communication.*").
class socketManager : public managerBase
{
    Q_OBJECT
public:
    explicit socketManager(QObject *parent = nullptr);
    ~socketManager() override;

    void configure(const QString &, const QString &, const QString &, const QString &,
                   const QString &, bool) override
    {}
    void settings(QString &, QString &, QString &, QString &, QString &) override {}
    bool openConnect() override;
    void close() override;
    bool write(const char *data, int length) override;
    bool writeChecked(const char *data, int length) override;
    QByteArray readAll() override;
    QByteArray read(int maxLength) override;
    void setPortName(const QString &) override {}
    bool reconnect() override;

private:
    // times counts the retries after a first attempt, each waiting up to ms.
    bool doOpenConnect(int times, int ms);

    QTcpSocket *m_pSocket = nullptr;
};
