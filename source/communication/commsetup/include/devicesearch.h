#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

class QTcpSocket;

// One controller found on the LAN.
struct DeviceSearchEntry
{
    QString ip;
    QString type; // e.g. RZ30-32TD
    QString mac;  // AA-BB-CC-DD-EE-FF
};
Q_DECLARE_METATYPE(DeviceSearchEntry)

// Tries every address of a range on the controller's TCP port and asks each host that
// accepts the connection for its type and MAC address, in the controller's ASCII frames.
// Reports through sigUpdateSearchingIP: the address about to be tried, "CONNECTED" after
// a controller was found (deviceFound carries it, before), "OVER" at the end of a scan
// that was not stopped. No widgets: a dialog or a test follows the signals.
class searchingThread : public QThread
{
    Q_OBJECT
public:
    explicit searchingThread(QObject *parent = nullptr);
    ~searchingThread() override; // stops the scan and waits for it

    void setSearchRange(const QString &start, const QString &end, int timeoutMs);
    void setPort(int port) { m_port = port; }
    QString startAddress() const { return m_start; }
    QString endAddress() const { return m_end; }
    int timeout() const { return m_timeoutMs; }

    // Starts a scan: the devices and a former stop request are cleared first.
    void startSearch();

    // The controllers found by the current scan, in the order found (a copy).
    QList<DeviceSearchEntry> devices() const;

    // A suspended scan holds before its next host; the call itself never waits.
    void setSuspended(bool on);
    bool isSuspended() const;
    // True while a suspended scan holds before its next host.
    bool isHeld() const;
    // Ends the scan after the exchange under way (a suspended scan ends at once).
    void requestStop();
    // requestStop, then waits for the thread to end.
    void stopAndWait();

    // Request frames and reply readers of the search.
    static QByteArray enquiryRequest();
    static QByteArray typeCodeRequest();
    static QByteArray plcTypeRequest(const QString &code);
    static QByteArray macAddressRequest();
    static bool isAck(const QString &reply);
    static QString typeCodeFromReply(const QString &reply);
    static QString plcTypeFromReply(const QString &code, const QString &reply);
    static QString macAddressFromReply(const QString &reply);
    // True when bytes hold a whole reply: a single ACK or NAK, or STX ... ETX and two
    // checksum characters.
    static bool isWholeReply(const QByteArray &bytes);

signals:
    void sigUpdateSearchingIP(QString strIP);
    void deviceFound(DeviceSearchEntry entry);

protected:
    void run() override;

private:
    // Writes request and reads the reply to a whole frame or the wait; the reply text up
    // to its first NUL. Empty when the write failed or nothing came.
    QString exchange(QTcpSocket &socket, const QByteArray &request);
    bool waitFor(QTcpSocket &socket, bool forWrite);
    bool stopRequested() const { return m_stop.load(); }

    QString m_start = QStringLiteral("192.168.1.1");
    QString m_end = QStringLiteral("192.168.1.255");
    int m_timeoutMs = 10;
    int m_port;

    mutable QMutex m_mutex; // guards the devices and the suspension
    QWaitCondition m_resumed;
    QList<DeviceSearchEntry> m_devices;
    bool m_suspended = false;
    bool m_held = false;
    std::atomic<bool> m_stop{false};
};
