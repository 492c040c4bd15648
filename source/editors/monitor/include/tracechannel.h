#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>

class QwtPlotCurve;
class specificPLC;
struct TraceAddress;
struct VARIABLE;

// The latest samples of one channel: appending beyond the capacity drops the oldest in
// place, so a full store costs the same per sample as an empty one.
class TraceRing
{
public:
    explicit TraceRing(int capacity);
    void append(double value);
    void clear();
    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    double at(int i) const { return m_data.at((m_start + i) % m_capacity); }
    double first() const { return at(0); }
    double last() const { return at(m_size - 1); }
    int capacity() const { return m_capacity; }

private:
    QVector<double> m_data;
    int m_capacity;
    int m_start = 0;
    int m_size = 0;
};

// One row of the oscilloscope's channel table and its samples.
struct TraceChannel
{
    enum Type { None = 0, Bit = 1, Word = 2, DWord = 4, Float = 7 };
    static constexpr int MaxSamples = 102400;

    QString address; // as typed until it parses, then the device letters
    int number = 0;
    int type = None;
    QString prefix; // K1..K8 of a bit group
    bool valid = false;
    QColor colour = Qt::blue;
    TraceRing values{MaxSamples};
    TraceRing times{MaxSamples};
    bool ascending = true;         // times never went back (searches may bisect)
    QwtPlotCurve *curve = nullptr; // not owned

    void appendSample(double time, double value);
    void appendTime(double time);
    void clearSamples();
    // The value shown for a ruler at time t, M the largest sample interval used.
    double valueAt(double t, int largestInterval) const;
    // Address cell text of a valid channel: letters and number (octal for X and Y).
    QString cellText() const;
};

namespace tvtrace {

int typeCode(const QString &text); // "BIT" 1, "WORD" 2, "DWORD" 4, "FLOAT" 7, else 0
QString typeText(int code);

// Parses the channel's address against the model's register table; on success the
// address becomes the letters, and number and prefix are set.
bool parseChannelAddress(TraceChannel &channel, const specificPLC *plc);

// A column of a trace file: parsed with the type its letters suggest, else with the first
// other type it parses with (the file does not say which type was exported).
bool parseImportedChannel(TraceChannel &channel, const specificPLC *plc);

// The sampling thread's registers for the valid channels.
void buildSamplingAddressList(const QList<TraceChannel *> &channels, QList<TraceAddress> &out);
// The online monitor's variables for the valid channels.
void collectMonitorVariables(const QList<TraceChannel *> &channels, QList<VARIABLE> &out);
// Name and count a tick reads a channel's value with.
void readRequest(const TraceChannel &channel, QString &name, int &count);
// A read buffer as the channel's sample value.
double sampleValue(const TraceChannel &channel, const uchar buffer[4]);

struct CsvHeader
{
    QString plcType;
    QString projectName;
    QDateTime writeTime;
};
// The text of a trace file of these channels.
QString csvText(const QList<TraceChannel *> &channels, const CsvHeader &header);
// Channels read from the records of a trace file (not parsed against a model: the
// caller does).
QList<TraceChannel *> channelsFromCsv(const QList<QStringList> &records);

} // namespace tvtrace
