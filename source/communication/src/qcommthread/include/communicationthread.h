#pragma once

#include <QByteArray>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>

class managerBase;
class specificPLC;

// Runs one controller exchange at a time: opens the link, fetches each frame, writes it,
// reads the reply to its end and hands it back, until the exchange ends, fails or is
// stopped. Frames come from the protocol library (library mode) or from callables
// (function mode). Every send step and every receive step runs under the mutex that
// lock()/unlock() lend to callers that must pause an exchange between two steps.
class communicationThread : public QThread
{
    Q_OBJECT
public:
    using Producer = std::function<bool(char *buffer, int &length)>;
    using Handler = std::function<bool(char *reply, int length)>;

    explicit communicationThread(QObject *parent = nullptr);
    ~communicationThread() override;

    // Where the thread reads the link type (1 serial, 4 Ethernet) from.
    void setLinkTypeSource(std::function<int()> source);

    void startWithManager(managerBase *link);
    void startWithFunctions(managerBase *link, Producer producer, Handler handler);
    virtual void start();
    // Asks the loop to end and waits (bounded) for it; false when it did not end in time.
    virtual bool stop();
    // Asks the loop to end at the next step or empty read, without waiting for it and
    // without draining a pending reply; the exchange counts as failed (TIME_OUT).
    void requestCancel();

    int lastResult() const { return m_nResult.load(); }
    bool isBusy() const { return m_pManager.load() != nullptr; }
    void lock();
    void unlock(bool cancel);

    // True when the bytes read so far end a reply: ETX and two checksum characters, or
    // a lone ACK or NAK.
    static bool replyComplete(const QByteArray &reply);

signals:
    void communicationError(int nState);
    void communicationDown(bool res);

protected:
    void run() override;

private:
    bool sendData();
    bool recvData();
    void finishStep(int result);
    // The pause a step asked for, taken with the mutex released; after a step that put a
    // question to the GUI thread, also the wait until that thread has taken it up.
    void pauseBetweenSteps();
    bool reopenLink();
    // A clock set whose link failed while the controller's clock stands for the preset:
    // the library's release frame goes out on a link opened anew before the failure is
    // told. False when there is nothing to release or the link cannot be opened.
    bool releaseAfterLinkFailure(managerBase *link, int failure);
    void paceMonitor(bool stepOk);
    int linkType() const;
    int operation() const;
    bool isQV20OrQV35_16() const;
    void moveLinkHome();
    // Forced clearance: listens for the controller's announcement, sends the answer and
    // hands the confirmation back.
    void runRecover(managerBase *link);
    QByteArray readLine(managerBase *link, QByteArray &pending, qint64 limitMs);

    std::atomic<managerBase *> m_pManager{nullptr};
    QThread *m_linkHome = nullptr; // the thread the link lives in between exchanges
    // Also read by the loop outside the mutex, after the GUI thread may have cancelled.
    std::atomic<int> m_nPhase{0};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bCancelled{false};
    QByteArray m_recvBuffer;
    std::atomic<int> m_nResult{6};
    int m_nErrorTimes = 0;
    int m_nMaxErrorTimes = 300;
    int m_nReadErrorTimes = 0;
    int m_nExpectedLen = 1;
    QMutex m_mutex;
    bool m_bFunctionMode = false;
    Producer m_sendFunc;
    Handler m_recvFunc;
    bool m_hideTraffic = false;   // the last frame carried a password
    int m_pauseMs = 0;            // set by a step, slept after the mutex is released
    bool m_awaitQuestion = false; // the step ended with WAIT_1S
    int m_deferredFailure = 0;    // the failure told once the clock's release is sent
    std::function<int()> m_linkTypeSource;
};
