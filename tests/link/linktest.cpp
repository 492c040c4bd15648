#include "linktest.h"

#include "communication.h"
#include "plc.h"
#include "scriptedinteraction.h"
#include "testtiming.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

namespace linktest {

QString realLibraryFolder()
{
    return QStringLiteral(VL408_DIR);
}
QString fakeLibraryFolder()
{
    return QStringLiteral(FAKE_VL408_DIR);
}

PlcScope::PlcScope(const QString &libraryFolder, const QString &model)
{
    communication::destroyInstance();
    specificPLC::destroyInstance();
    PLC::setLibraryFolder(libraryFolder);
    specificPLC::createInstance(model);
}

PlcScope::~PlcScope()
{
    communication::destroyInstance();
    specificPLC::destroyInstance();
    PLC::setRunLabelHandler({});
    communication::setConnectFailHandler({});
}

specificPLC *PlcScope::plc() const
{
    return specificPLC::instance();
}

FastTimings::FastTimings()
    : m_saved(tvlink::timings())
{
    // Pauses and pacing are short; the limits a reply must arrive within follow the time
    // factor, for a loaded machine or a sanitizer build delays the emulator's replies.
    tvlink::LinkTimings &t = tvlink::timings();
    t.tcpWaitMs = tvtest::scaledMs(300);
    t.serialMaxEmptyReads = tvtest::scaledMs(100); // empty reads emptyReadSleepMs apart
    t.noFrameSleepMs = 10;
    t.reopenPauseMs = 50;
    t.monitorIntervalMs = 5;
    t.exchangeWaitMs = tvtest::scaledMs(20000);
    // The serial probe and baud switch listen for a one-byte answer that crosses socat and
    // the emulator's thread: an answer later than the window sends the baud command again,
    // and a probe read late is taken at the rate the port has by then.
    t.serialProbeMs = tvtest::scaledMs(50);
    t.serialSwitchEnqMs = tvtest::scaledMs(20);
}

FastTimings::~FastTimings()
{
    tvlink::timings() = m_saved;
}

FakeLibrary::FakeLibrary()
    : m_lib(QDir(fakeLibraryFolder()).filePath(QStringLiteral("VL408")))
{
    m_lib.load();
}

void FakeLibrary::script(const QStringList &report, int result)
{
    using Fn = void (*)(const QStringList &, int);
    if (auto fn = reinterpret_cast<Fn>(m_lib.resolve("fake_script")))
        fn(report, result);
}

void FakeLibrary::setRunWord(int word)
{
    using Fn = void (*)(int);
    if (auto fn = reinterpret_cast<Fn>(m_lib.resolve("fake_setRunWord")))
        fn(word);
}

void FakeLibrary::setLengthUnknown(bool on)
{
    using Fn = void (*)(bool);
    if (auto fn = reinterpret_cast<Fn>(m_lib.resolve("fake_setLengthUnknown")))
        fn(on);
}

void FakeLibrary::scriptResults(const QList<int> &results)
{
    using Fn = void (*)(const QList<int> &);
    if (auto fn = reinterpret_cast<Fn>(m_lib.resolve("fake_scriptResults")))
        fn(results);
}

QList<int> FakeLibrary::replyLengths()
{
    using Fn = QList<int> (*)();
    auto fn = reinterpret_cast<Fn>(m_lib.resolve("fake_replyLengths"));
    return fn ? fn() : QList<int>{-1};
}

QStringList FakeLibrary::calls()
{
    using Fn = QStringList (*)();
    auto fn = reinterpret_cast<Fn>(m_lib.resolve("fake_calls"));
    return fn ? fn() : QStringList{QStringLiteral("<fake library not loaded>")};
}

void FakeLibrary::clearCalls()
{
    using Fn = void (*)();
    if (auto fn = reinterpret_cast<Fn>(m_lib.resolve("fake_clearCalls")))
        fn();
}

int letProgressRun(QDialog *d)
{
    d->show();
    communication *link = communication::instance();
    QElapsedTimer total, idle;
    total.start();
    idle.start();
    // A link stopped for a while (scaled: a busy machine may start the next stage late)
    // has ended without closing the window.
    const int idleMs = tvtest::scaledMs(1500);
    while (d->isVisible() && total.elapsed() < tvtest::scaledMs(30000)) {
        QTest::qWait(10);
        if (link->isRunning() || link->isWaiting())
            idle.restart();
        else if (idle.elapsed() > idleMs)
            d->reject();
    }
    return d->result();
}

void answerProgress(tvtest::ScriptedInteraction &ui)
{
    ui.answerDialog(&letProgressRun);
}

int executeRun(QDialog *d, QAbstractButton *execute, const tvtest::ScriptedInteraction &ui, int ms)
{
    communication *link = communication::instance();
    const auto count = [&ui](const QString &call) {
        int n = 0;
        for (const tvtest::ScriptedInteraction::Shown &s : ui.shown())
            n += s.call == call ? 1 : 0;
        return n;
    };
    const int messages = count(QStringLiteral("message"));
    const int dialogs = count(QStringLiteral("dialog"));
    execute->click();
    // Refused: a message since Execute, no progress window, and the link quiet (the
    // password check may have run). A run that started ends only by closing the dialog.
    (void)QTest::qWaitFor(
        [&] {
            return !d->isVisible() || (count(QStringLiteral("message")) > messages &&
                                       count(QStringLiteral("dialog")) == dialogs &&
                                       !link->isRunning() && !link->isWaiting());
        },
        tvtest::scaledMs(ms));
    return d->isVisible() ? -1 : d->result();
}

bool linkIdle()
{
    communication *link = communication::instance();
    const bool idle = QTest::qWaitFor([link] { return !link->isRunning() && !link->isWaiting(); },
                                      tvtest::scaledMs(20000));
    QCoreApplication::processEvents();
    return idle;
}

} // namespace linktest
