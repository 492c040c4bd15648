#pragma once

#include "communicationthread.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class managerBase;
class serialportManager;
class socketManager;

// The one object through which the program asks for controller work: each method selects
// an operation in the controller model object and runs it in the communication thread
// over the current link, returning at once or after the exchange has ended. Lives on the
// GUI thread.
class communication : public QObject
{
    Q_OBJECT
public:
    using Producer = communicationThread::Producer;
    using Handler = communicationThread::Handler;

    static communication *createInstance();
    // As above, the serial link starting on the first of these ports (a reading of the
    // serial ports the caller has just made, so that one start reads them once).
    static communication *createInstance(const QStringList &serialPorts);
    static communication *instance();
    static void destroyInstance();

    // Shows a failure of the link to the user (the main window's connection-failure
    // dialog). Without a handler the failure is only logged.
    static void setConnectFailHandler(std::function<void(int)> handler);

    void setLinkType(int type);
    int linkType() const { return m_nLinkType.load(); }
    serialportManager *serialManager() const { return m_pSerialManager; }
    socketManager *tcpManager() const { return m_pSocketManager; }
    managerBase *currentManager() const;

    bool testConnection();
    void readProgram();
    void writeProgram();
    void monitorOnLine();
    void runPLC();
    void stopPLC();
    void setPLCClock();
    void informationReading();
    void passwordCheck();
    void passwordCheckZeroLen();
    void passwordLogin();
    void passwordChange();
    void passwordReadWrite();
    void passwordRemove();
    void recover();
    void readIPInfo(const QString &request);
    void signalReadWrite();
    void updateRomNew();
    void singleSendReceive(const QString &action);
    void passwordShieldSbr();
    void passwordShieldMain();
    void passwordDeblock();
    void passwordExtension();
    void passwordTakesEffect();
    void passwordCheckOld();
    void passwordClear();
    void etherCatConfigWrite();
    void monitorPDO();

    // Runs one exchange whose frames come from producer and whose replies go to handler,
    // and waits for it. The operation selected for the library is left as it is.
    void exchangeWithFunctions(Producer producer, Handler handler);

    void startThread();
    void stopThread();
    // Waits until the exchange has ended, at most the link's exchange wait, keeping the
    // event loop running; a wait that lasts shows a progress box whose Cancel stops
    // the exchange. On expiry or cancel the exchange is stopped, the user told, and
    // the result is false.
    bool wait();
    // True while wait() runs: no other exchange may start then.
    bool isWaiting() const { return m_waitDepth > 0; }
    bool isRunning() const;
    int lastResult() const;
    communicationThread *thread() const { return m_pThread; }
    void lockThread();
    void unlockThread(bool cancel);
    // While held, a failed exchange is not shown: a caller that tries again and again
    // (waiting for a restarting controller) tells its own one result. Returns how many
    // failures were passed over since the hold began.
    void holdFailures();
    int releaseFailures();

signals:
    void communicationDown(bool res);
    // An exchange failed with this connection-failure code; told just before the
    // failure is shown, so that a window following the exchange can close first.
    void exchangeFailed(int code);

public slots:
    void showCommError(int errorInfo);

private:
    explicit communication(const QStringList &serialPorts);
    ~communication() override;
    void start(int type, bool waitForEnd);
    // False (and logged) when an exchange is asked for while the GUI waits for one.
    bool mayStart(const char *what) const;
    void endAbandonedExchange();

    std::atomic<int> m_nLinkType{0};
    serialportManager *m_pSerialManager = nullptr;
    socketManager *m_pSocketManager = nullptr;
    communicationThread *m_pThread = nullptr;
    int m_waitDepth = 0;
    QList<int> m_heldErrors; // failures reported during a wait, shown after it
    int m_failureHolds = 0;
    int m_failuresPassedOver = 0;
};
