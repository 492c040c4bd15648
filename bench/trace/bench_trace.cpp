// The register trace: how many reads a second the sampling thread gets through of 100
// words from the controller emulator on loopback (it must keep well above the 10 ticks a
// second of the default interval, and reach 100), and one sample tick with its redraw
// of 20 channels holding 102,400 samples each (must stay under the 100 ms interval).
#include "controller.h"
#include "linksettings.h"
#include "tcpemulator.h"
#include "traceoscilloscope.h"
#include "tracethread.h"
#include "userinteraction.h"
#include "plc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QTimer>
#include <QThread>
#include <benchmark/benchmark.h>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <cmath>

namespace {

void ReadRate(benchmark::State &state)
{
    tvemu::Controller controller;
    tvemu::ControllerConfig cfg;
    cfg.running = true;
    controller.reset(cfg);
    tvemu::TcpEmulator server(&controller);
    if (!server.start()) {
        state.SkipWithError("the emulator did not listen");
        return;
    }
    const quint16 port = server.port();
    tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
        ip = QStringLiteral("127.0.0.1");
        p = port;
    });
    QList<TraceAddress> words;
    for (int i = 0; i < state.range(0); ++i)
        words.append({QStringLiteral("D"), i});
    double reads = 0;
    double seconds = 0;
    for (auto _ : state) {
        monitorThread thread;
        controller.clearReceivedFrames();
        QElapsedTimer clock;
        clock.start();
        if (!thread.startSampling(words, false)) {
            state.SkipWithError("the registers were refused");
            break;
        }
        QThread::msleep(1000);
        thread.stopSampling();
        seconds += clock.nsecsElapsed() / 1e9;
        reads += controller.receivedFrames().filter(QStringLiteral("E001790")).size();
    }
    tvlink::setEthernetTargetProvider({});
    state.counters["reads/s"] = seconds > 0 ? reads / seconds : 0;
}
BENCHMARK(ReadRate)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

// Answers the import's file dialog with one file.
class FileAnswer : public tv::UserInteraction
{
public:
    explicit FileAnswer(const QString &path)
        : m_path(path)
    {}
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &,
                            QString *) override
    {
        return m_path;
    }

private:
    QString m_path;
};

void TickWithRedraw(benchmark::State &state)
{
    // Twenty word channels, each with a full store of a moving value, read in as a trace file;
    // its times end before 0, where the ticks go on, so that each store stays in time order.
    const int channels = int(state.range(0));
    QTemporaryFile file;
    if (!file.open()) {
        state.SkipWithError("no temporary file");
        return;
    }
    QByteArray text = "X-axis";
    for (int i = 0; i < channels; ++i)
        text += ",D" + QByteArray::number(i);
    text += '\n';
    for (int k = 0; k < TraceChannel::MaxSamples; ++k) {
        text += QByteArray::number((k - TraceChannel::MaxSamples) * 100);
        for (int i = 0; i < channels; ++i)
            text += ',' + QByteArray::number(int(std::sin(k / 50.0) * 200) + 20 * i);
        text += '\n';
    }
    file.write(text);
    file.flush();
    FileAnswer answer(file.fileName());
    tv::UserInteraction *before = tv::UserInteraction::install(&answer);
    transportControlTrajectoryDlg window;
    window.show();
    window.onImportAction();
    tv::UserInteraction::install(before);
    int valid = 0;
    for (const TraceChannel *c : window.channels())
        valid += c->valid && c->values.size() == TraceChannel::MaxSamples ? 1 : 0;
    if (valid != channels) {
        state.SkipWithError("the channels did not come in whole");
        return;
    }
    for (auto _ : state)
        window.onTimtOut(); // the whole store stays in view: the worst case for the redraw
    window.sampleTimer()->stop();
    state.counters["channels"] = channels;
    state.counters["points/curve"] =
        window.curves().isEmpty() ? 0 : double(window.curves().first()->dataSize());
}
BENCHMARK(TickWithRedraw)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    specificPLC *plc = specificPLC::createInstance(QStringLiteral("RZ30"));
    plc->setModel(QStringLiteral("RZ30"), QString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    specificPLC::destroyInstance();
    return 0;
}
