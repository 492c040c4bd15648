#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVector>

#include "vl408/vl408devicemap.h"

#include <atomic>

// One register the register trace wants sampled: device letters and number.
struct TraceAddress
{
    QString name;
    int number = 0;
};

// The latest value of one register: bytes 0 and 1 for a word (low first), 0 to 3 for a
// 32-bit counter, byte 0 for a bit.
struct TraceSample
{
    QString name;
    int number = 0;
    uchar value[4] = {0, 0, 0, 0};
};

struct TraceFrame
{
    QByteArray data;
    int replyLength = 1; // 1: answered by ACK or NAK
};

// The register trace's own TCP connection to the controller: registers the wanted
// registers in the controller's monitor table, then reads the monitor data back to back
// and keeps the latest value of each register. The window takes values out with
// getData on its own timer; the thread tells it only of a failure, just before it ends.
class monitorThread : public QThread
{
    Q_OBJECT
public:
    // Waits and pauses of the exchange; tests shorten them.
    struct Timings
    {
        int firstConnectMs = 100;
        int secondConnectMs = 4000;
        int replyWaitMs = 3000;
        int bytesWrittenWaitMs = 3000;
        int writeRetryMs = 50;
        int afterWriteMs = 5;
    };
    static Timings &timings();

    static constexpr int MaxRegisters = 1024;
    static constexpr int MaxReadBytes = 223;
    // RZ60 (32-bit map): the registers of one registration and one read frame.
    static constexpr int MaxRegisters32 = 64;

    explicit monitorThread(QObject *parent = nullptr);
    ~monitorThread() override;

    // Builds the registration and read frames for these registers and starts sampling.
    // False, with nothing started, when the registers do not fit the controller's
    // monitor table (over 1,024) or one read (over 223 data bytes).
    // Without a family: the connected controller's (RZ60 from firmware v1.08 has its own
    // 32-bit map and monitoring areas); rz50Series picks one of the 16-bit maps.
    bool startSampling(const QList<TraceAddress> &addresses);
    bool startSampling(const QList<TraceAddress> &addresses, bool rz50Series);
    bool startSampling(const QList<TraceAddress> &addresses, vl408map::Family family);
    // Samples these registers from now on. The latest value of every register still
    // sampled stays, so that a channel added while sampling runs neither takes the others'
    // values away until the controller answers again nor reads as 0 before its own first
    // reply. Nothing is restarted when the registers are those being sampled.
    bool restartSampling(const QList<TraceAddress> &addresses);
    bool restartSampling(const QList<TraceAddress> &addresses, bool rz50Series);
    bool restartSampling(const QList<TraceAddress> &addresses, vl408map::Family family);
    // Ends sampling after the current step and waits for the thread.
    void stopSampling();
    // Copies sampled values (bits packed, words low byte first) into out; a register
    // without a sample reads 0. True when every register read has a sample.
    bool getData(const QString &name, int number, int count, uchar *out) const;

    // The frames of the last prepare: registration frames in order, then the read.
    bool prepare(const QList<TraceAddress> &addresses, bool rz50Series);
    bool prepare(const QList<TraceAddress> &addresses, vl408map::Family family);
    QList<TraceFrame> registrationFrames() const { return m_registration; }
    TraceFrame readFrame() const { return m_readFrame; }
    QList<TraceAddress> wordList() const { return m_words; }
    QList<TraceAddress> bitList() const { return m_bits; }

    // Where the list keeps its order: one name together, ascending, no duplicates; "V"
    // and "Z" first.
    static void insertAddress(QList<TraceAddress> &list, const TraceAddress &address);
    // The controller address of a register in the monitor table, by the family's map
    // (vl408devicemap.h); "R" is not one in the 16-bit families.
    static quint16 deviceAddress(const QString &name, int number, bool rz50Series);
    static quint32 deviceAddress(const QString &name, int number, vl408map::Family family);
    // The family of the connected controller.
    static vl408map::Family currentFamily();
    static bool isWordName(const QString &name);
    static QByteArray checksum(const QByteArray &frame); // over the bytes after STX

signals:
    void communicationError(int code);

protected:
    void run() override;

private:
    bool connectToController();
    bool sendNextFrame();
    bool receiveReply();
    bool dealReply(const QByteArray &reply);
    bool decodeValues(const QByteArray &reply);
    bool begin(const QList<TraceAddress> &addresses, vl408map::Family family, bool keepSamples);
    bool prepare32();
    bool decodeValues32(const QByteArray &reply);
    int sampleIndex(const QString &name, int number); // under m_mutex

    std::atomic<bool> m_running{false};
    vl408map::Family m_family = vl408map::RZC8;
    int m_count32 = 0;
    int m_countR = 0;
    QList<TraceAddress> m_bits;
    QList<TraceAddress> m_words;
    TraceFrame m_readFrame;
    int m_dataBytes = 0;
    int m_expected = 7;
    int m_step = 0;
    int m_failures = 0;
    QList<TraceFrame> m_registration; // as built
    QList<TraceFrame> m_queue;        // not yet acknowledged
    bool m_sentRead = false;
    mutable QMutex m_mutex; // guards the samples
    QVector<TraceSample> m_samples;
    QHash<QString, int> m_sampleIndex;
    class QTcpSocket *m_socket = nullptr; // made and used by the sampling thread only
};
