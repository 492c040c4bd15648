#pragma once

#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <atomic>

// The simulated controller's CPU: runs the program scan after scan while in RUN, and the
// small API through which the program drives the simulation and reaches its devices.
// One instance exists while a project is shown. The scan thread never touches widgets:
// everything it needs (program, parameters, latch ranges, subroutine names) is handed
// over before a run.
class simulaterThread : public QThread
{
    Q_OBJECT
public:
    static simulaterThread *createInstance();
    static void destroyInstance();
    static simulaterThread *instance();

    void setProgram(const QStringList &lines, const QStringList &parameters,
                    const QVector<int> &latch);
    void setSubroutineNames(const QStringList &names);
    // What the last setProgram handed over (read on the thread that hands it over).
    QStringList program() const { return programLines; }
    QStringList parameters() const { return systemParameters; }
    QVector<int> latch() const { return latchRanges; }

    virtual void runPLC();
    void stopPLC();
    virtual void terminatePLC();

    // Device access for the monitoring windows and the write-register dialog.
    void readDevice(QString letter, int start, int count, void *buffer);
    void writeDevice(QString letter, int start, int count, const void *buffer);
    bool isErrorFree();
    void faultDiagnosisData(QStringList &list);

    // Completed scans since the last RUN (for callers that wait for progress).
    int scanCount() const { return m_scanCount.load(); }
    // How long STOP and the end of simulation wait for the scan thread (tests shorten it).
    static void setScanEndWait(unsigned long ms);

protected:
    void run() override;

private:
    explicit simulaterThread(QObject *parent = nullptr);
    ~simulaterThread() override;
    void endScanThread();
    void endSimulation();
    void handleMemoryClearRelays(const QVector<int> &latch);
    void writeSystemRegisters();
    int readErrorCodeRegister(int n);

    QStringList programLines;
    QStringList systemParameters;
    QVector<int> latchRanges;
    QStringList subroutineNames;
    std::atomic<bool> running{false};
    std::atomic<bool> firstScan{false};
    std::atomic<int> m_scanCount{0};
};

// Declared for the module's users; it has no members of its own.
class simulaterInterface : public QObject
{
    Q_OBJECT
};
