// Cost of a large project in the main window: a project of N ladder programs of M
// networks of 10 filled lines each, written by the program windows and the
// project save, then opened, saved and closed through the File menu's commands. Beside
// each: the time to read the container's bytes, to read every program file with the
// ladder reader alone, and to write the container's bytes with fsync, and the memory the
// process grew to while the project was open, saved and closed (counters, in seconds
// and MB). The project's time is reported as the manual time of the iteration.
//
// Beside it, a program export file of 31 MB, 100,000 rungs of four parallel lines of
// eight contacts, imported into MAIN from the project tree's Program Block menu, saved
// with File > Save, closed, reopened and MAIN read, compiled with PLC > Compile All
// (which saves the project again), and its program file read alone by the ladder
// reader: the time and the peak the process grew to in each stage, over the open empty
// project.
//
// Measured (RelWithDebInfo, taskset -c 2-7, load average about 25), before and after the
// element files were written and read a piece at a time; the program file is 297 MB:
//
//   stage                        before               after
//   import (held after: 1.39 GB) 108 s, 2,518 MB      105 s, 2,518 MB
//   File > Save                   23 s, 2,184 MB       31 s, 1,985 MB
//   reopen and read MAIN          58 s, 1,441 MB       66 s, 1,121 MB
//   program file read alone       28 s, 1,437 MB       20 s,   620 MB
//
// The import's peak was the instruction-list editor's document the text went through
// (its text, blocks and undo record: 75 MB of the 253 MB peak at 10,000 rungs), the
// ladder blocks the conversion builds (54 MB) and one cross-reference entry per operand
// that nobody read (16 MB). The lines now convert without the document and without those
// entries; at 10,000 rungs (3 MB, under heaptrack, same load):
//
//   stage                        before               after
//   import                        253 MB, held 144     123 MB, held 87
//   File > Save                   204 MB               147 MB
//   reopen and read MAIN          112 MB                94 MB
//
// What the grid holds a rung (four lines of eight contacts and a coil) is four rows of
// 32 cells and 33 elements. A cell kept a painted rectangle nobody read (24 bytes, now
// 16), an element padding (72 bytes, a 80-byte heap block, now 56 in 64), and the
// ladder editor one step-count entry per element (now one per distinct operand list).
// At 100,000 rungs, before and after (same build and load, about 25; times swing
// with the load):
//
//   stage                        before               after
//   import                       157 s, 1,215 MB      121 s, 1,066 MB
//   held after the import                852 MB               717 MB
//   File > Save                   61 s, 1,447 MB      114 s, 1,312 MB
//   reopen and read MAIN         207 s,   824 MB      198 s,   553 MB
//   PLC > Compile All            (not run)            106 s, 2,555 MB
//   program file read alone       81 s,   611 MB       12 s,   466 MB
//
// At 10,000 rungs, both builds run side by side: import 9.0 s, 123 MB and 9.6 s, 108 MB;
// held 87 and 73 MB; save 2.7 s, 147 MB and 3.1 s, 133 MB; reopen 9.3 s, 93 MB and
// 15.0 s, 85 MB; Compile All 15 s, 263 MB after.
//
// Compile All converted the program to its list and built the grid again from it beside
// the one it replaced, and both conversions kept one cross-reference entry per operand
// that nobody read. It now lays the ladder out again a network at a time (each network's
// old rows emptied as its new ones are made) and keeps no such entries. Before and after
// (RelWithDebInfo, load average about 40):
//
//   stage                        100,000 rungs             10,000 rungs
//   PLC > Compile All            2,555 MB -> 1,907 MB      263 MB -> 193 MB
//                                (129 s after)             (7.7 s after)
//   reopen and read MAIN           553 MB ->   471 MB       85 MB ->  78 MB
//   import, held, save           1,066, 717, 1,312 MB      108, 73, 133 MB (as before)
//
// Rows with elements then kept only the cells that differ from a fresh row, packed as
// each network converts and as each line is read. At 10,000 rungs (Debug build, same
// machine and load, before and after): import 108 and 108 MB, held 73 and 73 MB, save
// 133 and 133 MB, reopen 78 and 65 MB, Compile All 193 and 176 MB, program file read
// alone 47 and 35 MB.
//
// The import then held each line twice, read and normalized (the normalized copy with
// room to grow: 21 MB of the 90 MB heap peak at 10,000 rungs, under heaptrack), and
// the file's 100,000 rungs, one network without note lines, converted whole with every
// row in full until the network's end (20.8 MB of unpacked rows at the peak). Lines are
// now normalized in place and let go before the ladder is laid out, and the converter
// packs the rows of finished rungs as it goes. Debug build, load about 20, before
// (lines normalized in place only, 100,000 rungs; the first column at 10,000 rungs is
// the figure above) and after:
//
//   stage                        100,000 rungs           10,000 rungs
//   import peak                    818 ->   679 MB       108 ->  69 MB
//   held after the import          468 ->   343 MB        73 ->  36 MB
//   File > Save peak             1,063 ->   937 MB       133 ->  95 MB
//   reopen and read MAIN           513 ->   513 MB (46 s)       59 MB
//   PLC > Compile All            1,748 -> 1,574 MB (122 s)     162 MB
//   import time                    132 ->    79 s
//
// The file's 3.6 million lines, as read and as normalized, and the list Compile All
// converts the ladder to (36 lines a rung) held each line as a heap block of its own
// (about 64 bytes for "AND M1005"). Equal lines now share one text, and each written
// form of a line is normalized once. 100,000 rungs, Debug build, load about 25, before
// (the figures above) and after:
//
//   stage                        before                  after
//   import                        79 s,   679 MB          57 s,   405 MB
//   held after the import                 343 MB                  342 MB
//   File > Save                           937 MB           8 s,   344 MB
//   reopen and read MAIN          46 s,   513 MB          22 s,   335 MB
//   PLC > Compile All            122 s, 1,574 MB          86 s,   776 MB
//   program file read alone                               30 s,   328 MB
//
// (Save and reopen had come down with the container members copied a piece at a time.)
//
// What stayed was the grid (a 64-byte heap block an element, a 16-byte cell a contact,
// about 3.4 KB a rung), and Compile All laid a network out again beside its old rows,
// which here is the whole program (one network). An element now takes a 48-byte block
// (its note and the operand flags past 16 live in its rarely used part, the others share
// a word with the step address), and the conversion to the list keeps no cell use per
// operand that nobody reads (heaptrack at 10,000 rungs: 16 of the 62 MB
// heap peak of Compile All). 100,000 rungs, Debug build (a RelWithDebInfo build of the
// bench's libraries did not fit the time on a machine loaded above twice its cores),
// before (the figures above, load about 25) and after (load about 22, other builds
// running: the times swing with the load, the memory does not):
//
//   stage                        before                  after
//   import                        57 s,   405 MB          43 s,   354 MB
//   held after the import                 342 MB                  291 MB
//   File > Save                    8 s,   344 MB          13 s,   293 MB
//   reopen and read MAIN          22 s,   335 MB          29 s,   283 MB
//   PLC > Compile All             86 s,   776 MB          82 s,   643 MB
//   program file read alone       30 s,   328 MB          13 s,   277 MB
//
// At 10,000 rungs (3 MB, same build and load): import 2.0 s, 37 MB; held 30 MB; save
// 0.7 s, 33 MB; reopen 2.7 s, 30 MB; read alone 1.4 s, 24 MB.
// Compile All still lays a network out again beside its old rows (about twice the grid
// here, where one network is the whole program). Parking the old rows in a temporary file
// brought it to 446 MB but was left out: a network whose file could not be read back
// would be lost.
#include "actionfile.h"
#include "batchmonitortabwnd.h"
#include "camwnd.h"
#include "crosswnd.h"
#include "datablockwnd.h"
#include "fbprogramwnd.h"
#include "modulewindows.h"
#include "monitortablewnd.h"
#include "sfcwnd.h"
#include "symbolwnd.h"
#include "projectbench.h"
#include "actionplc.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "programtableview.h"
#include "outputdock.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "scriptedwaitprogress.h"
#include "shellfixture.h"
#include "temphome.h"
#include "wndtype.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStandardItem>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

using namespace projectbench;

// Bytes of heap in use, the large blocks malloc maps apart included.
double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

bool writeWithFsync(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void BM_ProjectOpenSaveClose(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int networks = int(state.range(1));
    shelltest::Shell shell;
    MainWindow &window = shell.window();
    const QString path = shell.home().path(QStringLiteral("bench/Large.tvp"));
    const QStringList names = programNames(count);

    // The project: its index through the project model, its programs written by their
    // windows through File > Save.
    if (!shelltest::makeProject(path, QString(), QStringLiteral("0"), names) ||
        !shell.openThroughFileMenu(path)) {
        state.SkipWithError("the project could not be made");
        return;
    }
    for (int i = 0; i < names.size(); ++i) {
        auto *w = qobject_cast<programWnd *>(window.middleWin()->findWnd(WND_PROGRAM, names[i]));
        if (!w || !w->getTableView()) {
            state.SkipWithError("a program window is missing");
            return;
        }
        fillProgram(*w->getTableView()->getNetworkData(), i, networks);
    }
    window.actionFile()->saveActionSlot();
    {
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        window.actionFile()->closeProjectSlot();
    }
    settle();
    if (project::instance()) {
        state.SkipWithError("the project did not close");
        return;
    }
    const double fileBytes = double(QFileInfo(path).size());

    double open = 0, save = 0, close = 0, readBytes = 0, readPrograms = 0, writeBytes = 0;
    double peakMb = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QFile f(path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        readBytes = seconds(t);
        f.close();

        t.start();
        if (!writeWithFsync(shell.home().path(QStringLiteral("bench/copy.bin")), bytes)) {
            state.SkipWithError("the bytes could not be written");
            return;
        }
        writeBytes = seconds(t);

        // Freed heap of the earlier steps goes back first, so that the peak counts what
        // the project itself takes.
        malloc_trim(0);
        const long before = statusKb("VmRSS");
        resetPeak();
        t.start();
        if (!shell.openThroughFileMenu(path)) {
            state.SkipWithError("the project did not open");
            return;
        }
        settle();
        open = seconds(t);

        // The reference for open: every program file through the ladder reader alone.
        const QString work = project::instance()->workDir();
        t.start();
        for (const QString &name : names) {
            ladderData g;
            QString note;
            if (g.readProgramFrom(work + QLatin1Char('/') + name + QStringLiteral(".pgm"), name,
                                  note, QString(),
                                  project::instance()->fileVersion()) != ladderData::ReadOk) {
                state.SkipWithError("a program file could not be read");
                return;
            }
        }
        readPrograms = seconds(t);

        t.start();
        window.actionFile()->saveActionSlot();
        settle();
        save = seconds(t);

        t.start();
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            window.actionFile()->closeProjectSlot();
        }
        settle();
        close = seconds(t);
        peakMb = double(statusKb("VmHWM") - before) / 1024.0;
        state.SetIterationTime(open + save + close);
    }
    state.counters["file_MB"] = fileBytes / (1024.0 * 1024.0);
    state.counters["open_s"] = open;
    state.counters["save_s"] = save;
    state.counters["close_s"] = close;
    state.counters["readBytes_s"] = readBytes;
    state.counters["readPrograms_s"] = readPrograms;
    state.counters["writeBytes_s"] = writeBytes;
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_per_file"] = peakMb / (fileBytes / (1024.0 * 1024.0));
}

// The longest time the event loop went without a pass while it lives: a zero-interval
// timer fires at every pass. With TV_BENCH_GAPS set, each gap over 100 ms is printed
// with its CLOCK_MONOTONIC bounds, to be matched with `perf record -k CLOCK_MONOTONIC`.
class EventGapMeter
{
public:
    EventGapMeter()
        : m_print(qEnvironmentVariableIsSet("TV_BENCH_GAPS"))
    {
        m_tick.setInterval(0);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { pass(); });
        m_last = nowNs();
        m_tick.start();
    }
    ~EventGapMeter() { m_tick.stop(); }
    // Closes the last gap (the work has returned to the caller's loop).
    void stop()
    {
        pass();
        m_tick.stop();
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    int over100ms() const { return m_over; }

private:
    static qint64 nowNs()
    {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    void pass()
    {
        if (!m_tick.isActive())
            return;
        const qint64 now = nowNs();
        const qint64 gap = now - m_last;
        m_longest = qMax(m_longest, gap);
        if (gap > 100000000) {
            ++m_over;
            if (m_print)
                std::fprintf(stderr, "gap %.1f ms: %.6f .. %.6f\n", double(gap) / 1e6,
                             double(m_last) / 1e9, double(now) / 1e9);
        }
        m_last = now;
    }

    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_over = 0;
    bool m_print;
};

// The same project with every program window read, as a user who looked at each has it,
// saved with File > Save; beside it, measured in the same run, the saved container's
// bytes written with fsync. The programs' files were written by a save of the filled
// windows, the project closed and opened again and each window read from its file.
void BM_SaveWindowsOpen(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int networks = int(state.range(1));
    shelltest::Shell shell;
    MainWindow &window = shell.window();
    const QString path = shell.home().path(QStringLiteral("bench/Open.tvp"));
    const QStringList names = programNames(count);
    const auto programWindow = [&window](const QString &name) {
        return qobject_cast<programWnd *>(window.middleWin()->findWnd(WND_PROGRAM, name));
    };
    if (!shelltest::makeProject(path, QString(), QStringLiteral("0"), names) ||
        !shell.openThroughFileMenu(path)) {
        state.SkipWithError("the project could not be made");
        return;
    }
    for (int i = 0; i < names.size(); ++i) {
        programWnd *w = programWindow(names[i]);
        if (!w || !w->getTableView()) {
            state.SkipWithError("a program window is missing");
            return;
        }
        fillProgram(*w->getTableView()->getNetworkData(), i, networks);
    }
    window.actionFile()->saveActionSlot();
    {
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        window.actionFile()->closeProjectSlot();
    }
    settle();
    if (project::instance() || !shell.openThroughFileMenu(path)) {
        state.SkipWithError("the project did not open again");
        return;
    }
    // Each program read into its window, as showing it would.
    for (const QString &name : names) {
        programWnd *w = programWindow(name);
        if (!w || !w->getTableView() ||
            w->getTableView()->getNetworkData()->networkCount() != networks) {
            state.SkipWithError("a program did not come back");
            return;
        }
    }
    settle();

    double save = 0, writeBytes = 0;
    for (auto _ : state) {
        const QDateTime before = QFileInfo(path).lastModified();
        QElapsedTimer t;
        t.start();
        window.actionFile()->saveActionSlot();
        settle();
        save = seconds(t);
        if (QFileInfo(path).lastModified() == before) {
            state.SkipWithError("the project was not saved");
            return;
        }

        QFile f(path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();
        t.start();
        if (bytes.isEmpty() ||
            !writeWithFsync(shell.home().path(QStringLiteral("bench/copy.bin")), bytes)) {
            state.SkipWithError("the bytes could not be written");
            return;
        }
        writeBytes = seconds(t);
        state.SetIterationTime(save);
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["save_s"] = save;
    state.counters["writeBytes_s"] = writeBytes;
    state.counters["save_per_write"] = writeBytes > 0 ? save / writeBytes : 0;
}

// What a project holds with every program read, as a user who opened each window would
// have it: the process's size (VmRSS) and its heap in use (mallinfo2), each after the
// freed heap went back, against the project closed.
void BM_ProjectEveryProgramRead(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int networks = int(state.range(1));
    shelltest::Shell shell;
    MainWindow &window = shell.window();
    const QString path = shell.home().path(QStringLiteral("bench/AllRead.tvp"));
    const QStringList names = programNames(count);
    const auto closeProject = [&window] {
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        window.actionFile()->closeProjectSlot();
        settle();
    };
    if (!shelltest::makeProject(path, QString(), QStringLiteral("0"), names) ||
        !shell.openThroughFileMenu(path)) {
        state.SkipWithError("the project could not be made");
        return;
    }
    for (int i = 0; i < names.size(); ++i) {
        auto *w = qobject_cast<programWnd *>(window.middleWin()->findWnd(WND_PROGRAM, names[i]));
        if (!w || !w->getTableView()) {
            state.SkipWithError("a program window is missing");
            return;
        }
        fillProgram(*w->getTableView()->getNetworkData(), i, networks);
    }
    window.actionFile()->saveActionSlot();
    closeProject();
    const double programBytes = [&] {
        qint64 sum = 0;
        for (const shelltest::Member &m : shelltest::members(path))
            if (m.name.endsWith(QLatin1String(".pgm")))
                sum += m.data.size();
        return double(sum);
    }();
    const double fileBytes = double(QFileInfo(path).size());

    double open = 0, read = 0, heldMb = 0, heapMb = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const long before = statusKb("VmRSS");
        const double heapBefore = heapInUse();
        QElapsedTimer t;
        t.start();
        if (!shell.openThroughFileMenu(path)) {
            state.SkipWithError("the project did not open");
            return;
        }
        settle();
        open = seconds(t);
        t.start();
        for (const QString &name : names) {
            auto *w = qobject_cast<programWnd *>(window.middleWin()->findWnd(WND_PROGRAM, name));
            if (!w)
                continue;
            w->load();
            if (w->isPending() || !w->getTableView() ||
                w->getTableView()->getNetworkData()->networkCount() != networks) {
                state.SkipWithError("a program was not read");
                return;
            }
        }
        settle();
        read = seconds(t);
        malloc_trim(0);
        heldMb = double(statusKb("VmRSS") - before) / 1024.0;
        heapMb = (heapInUse() - heapBefore) / (1024.0 * 1024.0);
        closeProject();
        state.SetIterationTime(open + read);
    }
    state.counters["file_MB"] = fileBytes / (1024.0 * 1024.0);
    state.counters["programs_MB"] = programBytes / (1024.0 * 1024.0);
    state.counters["open_s"] = open;
    state.counters["read_s"] = read;
    state.counters["held_MB"] = heldMb;
    state.counters["heap_MB"] = heapMb;
    state.counters["held_per_file"] = heldMb / (fileBytes / (1024.0 * 1024.0));
}

void BM_ImportLargeProgram(benchmark::State &state)
{
    const int rungs = int(state.range(0));
    shelltest::Shell shell;
    MainWindow &window = shell.window();
    const QString path = shell.home().path(QStringLiteral("bench/Import.tvp"));
    const QString source = shell.home().path(QStringLiteral("bench/in.pgm"));
    {
        QFile f(source);
        const QByteArray text = denseExportFile(rungs);
        if (!shelltest::makeProject(path) || !f.open(QIODevice::WriteOnly) ||
            f.write(text) != text.size()) {
            state.SkipWithError("the project or the export file could not be made");
            return;
        }
    }
    const double fileMb = double(QFileInfo(source).size()) / (1024.0 * 1024.0);
    const QString copy = shell.home().path(QStringLiteral("bench/MAIN.pgm"));
    const auto close = [&window] {
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        window.actionFile()->closeProjectSlot();
        settle();
        malloc_trim(0);
    };
    double importS = 0, saveS = 0, reopenS = 0, readS = 0, importMb = 0, heldMb = 0, saveMb = 0,
           reopenMb = 0, readMb = 0, programMb = 0, containerMb = 0, compileS = 0, compileMb = 0,
           gapMs = 0;
    double heldHeapMb = 0;
    int gapsOver = 0;
    for (auto _ : state) {
        if (!shell.openThroughFileMenu(path)) {
            state.SkipWithError("the project did not open");
            return;
        }
        settle();
        malloc_trim(0);
        const long before = statusKb("VmRSS");
        const double heapBefore = heapInUse();
        const auto grown = [before](const char *field) {
            return double(statusKb(field) - before) / 1024.0;
        };
        resetPeak();
        QElapsedTimer t;
        t.start();
        {
            // The progress box shows (and nobody presses Cancel), as for the user.
            tvtest::ScriptedWaitProgress box;
            EventGapMeter gaps;
            if (!importThroughTree(window, source)) {
                state.SkipWithError("the import failed");
                return;
            }
            gaps.stop();
            gapMs = gaps.longestMs();
            gapsOver = gaps.over100ms();
        }
        importS = seconds(t);
        importMb = grown("VmHWM");
        programWnd *w = mainProgram(window);
        if (!w || w->getCodeMode() != CODE_LD ||
            w->getTableView()->getNetworkData()->networkCount() == 0) {
            state.SkipWithError("MAIN is not the imported ladder");
            return;
        }
        malloc_trim(0);
        heldMb = grown("VmRSS");
        heldHeapMb = (heapInUse() - heapBefore) / (1024.0 * 1024.0);

        resetPeak();
        t.start();
        window.actionFile()->saveActionSlot();
        settle();
        saveS = seconds(t);
        saveMb = grown("VmHWM");
        containerMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
        close();

        // Reopened, and MAIN read as showing it would.
        resetPeak();
        t.start();
        if (!shell.openThroughFileMenu(path) || !(w = mainProgram(window))) {
            state.SkipWithError("the project did not reopen");
            return;
        }
        w->load();
        settle();
        reopenS = seconds(t);
        reopenMb = grown("VmHWM");
        if (w->getTableView()->getNetworkData()->networkCount() == 0) {
            state.SkipWithError("MAIN came back empty");
            return;
        }

        // PLC > Compile All: converted to the list and back, and the project saved.
        malloc_trim(0);
        resetPeak();
        t.start();
        window.actionPlc()->compileAllAction->trigger();
        settle();
        compileS = seconds(t);
        compileMb = grown("VmHWM");
        if (!window.outputDock()->messages().contains(QStringLiteral("Compile succeed ."))) {
            state.SkipWithError("Compile All failed");
            return;
        }
        const QString unpacked = project::instance()->workDir() + QStringLiteral("/MAIN.pgm");
        QFile::remove(copy);
        if (!QFile::copy(unpacked, copy)) {
            state.SkipWithError("no program file in the work folder");
            return;
        }
        programMb = double(QFileInfo(copy).size()) / (1024.0 * 1024.0);
        const QString version = project::instance()->fileVersion();
        close();

        // The program file alone through the ladder reader: what reading it costs
        // beside the grid it fills.
        resetPeak();
        t.start();
        {
            ladderData g;
            QString note;
            if (g.readProgramFrom(copy, QStringLiteral("MAIN"), note, QString(), version) !=
                ladderData::ReadOk) {
                state.SkipWithError("the program file could not be read");
                return;
            }
            readS = seconds(t);
            readMb = grown("VmHWM");
        }
        malloc_trim(0);
        state.SetIterationTime(importS + saveS + reopenS);
    }
    state.counters["file_MB"] = fileMb;
    state.counters["container_MB"] = containerMb;
    state.counters["program_file_MB"] = programMb;
    state.counters["import_s"] = importS;
    state.counters["import_longest_gap_ms"] = gapMs;
    state.counters["import_gaps_over_100ms"] = gapsOver;
    state.counters["save_s"] = saveS;
    state.counters["reopen_s"] = reopenS;
    state.counters["read_s"] = readS;
    state.counters["compile_s"] = compileS;
    state.counters["compile_peak_MB"] = compileMb;
    state.counters["import_peak_MB"] = importMb;
    state.counters["held_MB"] = heldMb;
    state.counters["held_heap_MB"] = heldHeapMb;
    state.counters["save_peak_MB"] = saveMb;
    state.counters["reopen_peak_MB"] = reopenMb;
    state.counters["read_peak_MB"] = readMb;
}

} // namespace

// The import's longest time without an event-loop pass (the progress box shown, nobody
// pressing Cancel), RelWithDebInfo, 100,000 rungs, medians of three runs one after the
// other: before, 234 ms with 4 passes over 100 ms, import 14.2 s (load about 8; 251 ms,
// 4, 15.0 s at load 15); after, 71 ms and none, 7.9 s (load about 7; 76 ms, none, 14.2 s
// at load 15). The stalls were the lists of 3.6 million lines grown a copy at a time
// (read, parsed, collected, a network's lines) and let go at once (the file's lines, a
// network's), and the rows of the one network taken into the grid without a pass.
//
// 100,000 rungs, Debug build, load about 22: file 29.7 MB, import 43 s (peak 354 MB, held
// 291 MB), save 13 s (peak 293 MB), reopen 29 s (peak 283 MB), Compile All 82 s (peak
// 643 MB), the 297 MB program file read alone 13 s (peak 277 MB). RelWithDebInfo, load about
// 5: import 8.6 s (peak 355 MB, held 292 MB), save 2.4 s, reopen 5.0 s, Compile All 16.7 s
// (peak 665 MB), the program file alone 8.5 s (peak 278 MB).
//
// With every window kind registered as the program registers them (Debug build, load
// about 30): 10,000 rungs import 19.4 s, the longest pause of events 11.3 s near the
// import's end, 8 over 100 ms, peak 205 MB; 100,000 rungs import 115 s, the longest pause
// 50.4 s, 17 over 100 ms, peak 2,037 MB, held 1,812 MB.
//
// The pause was the cross-reference window (made at the project's opening) taking the
// imported program's uses in one go: four table cells a use, 3.3 million uses at 100,000
// rungs, and the table's rows added at once. The uses are now collected, listed (a piece
// of rows at a time) and filed with the event loop running. RelWithDebInfo, load 8 to 12,
// longest pause before and after: 10,000 rungs 1,455 ms (one over 100 ms) -> 124 to 209 ms;
// 100,000 rungs 11,058 ms (one) -> 938 ms (11, at load 12 with a build beside it). What
// stays is the table's own growth: each time its row store doubles it is copied whole
// (69 ms at 262,144 rows), and each use still holds four cells (held 1,812 MB).
//
// The usage table now reads the uses in place (a model over them, no cell objects), and
// the collected uses are let go of with the loop running. RelWithDebInfo, 100,000 rungs,
// load 4 to 7, before and after: longest pause 319 ms (4 over 100 ms) -> 98 to 143 ms (0
// to 3), import 15.7 s -> 8.6 to 14.3 s, peak 2,038 MB -> 708 MB, held 1,813 MB -> 483 MB.
// What is left: the table's row header keeps an entry per row, copied whole each time its
// store doubles (up to 130 ms at 3.3 million rows on a loaded machine), and the list
// editor's converted networks are freed at once (up to 80 ms, most of it in the
// allocator's consolidation).
//
// Those two, RelWithDebInfo, 100,000 rungs, load 6 to 9, three runs before and after:
// longest pause 113, 106, 129 ms (2, 1, 2 over 100 ms) -> 81, 78, 81 ms (none), import
// 9.8 to 10.2 s, held 483 MB as before. The consolidation was of the 3.3 million small
// blocks the collected uses left, set off by the first large free after them: small
// freed blocks are now merged at every pass of the loop. The header's copy stays (about
// 70 ms at two million rows) but the loop runs just before it. Showing all of a block's
// rows in one insert instead was worse: 300 to 482 ms (the header filled and the rows
// made at once).
BENCHMARK(BM_ImportLargeProgram)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Programs and networks of 10 rungs each: 10, 30 and 100 programs of 1,000 rungs, and
// 1,000 programs of 10 rungs. The last (7.3 MB) measured 4.5 s to open, 0.8 s to save,
// 1.4 s to close and a peak of 59 MB (same build and load as above): the programs
// nobody shows are not read.
BENCHMARK(BM_ProjectOpenSaveClose)
    ->Args({10, 100})
    ->Args({30, 100})
    ->Args({100, 100})
    ->Args({1000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 100 programs of 1,000 rungs (networks of 10; a 73 MB container), and 10 of them for a
// profile. RelWithDebInfo, load average 8 to 24, medians of three: the save took 2.72 s
// beside 0.42 s to write the bytes (6.8 times). The rows were then written a large piece
// at a time instead of a field at a time through the scrambling device, the cipher kept
// its state entries in registers, the Base64 text went into one buffer kept for every
// block, and the staged program files were written without a sync of their own: 1.52 s
// beside 0.39 s (4.4 times). The scrambling device's pending bytes had given their memory
// back after every block and taken it again (a quarter of the save in realloc and page
// faults); reserved, the save took 0.52 s beside 0.66 s and 0.47 s beside 0.46 s (ratios
// 1.4 and 1.6). Every program is still serialised again, changed or not.
BENCHMARK(BM_SaveWindowsOpen)
    ->Args({10, 100})
    ->Args({100, 100})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 1,000 programs of one network of 10 lines, every one read. RelWithDebInfo, medians of
// three, load about 10, before and after the element pool, the step records kept only
// where read, the shared title-bar icons and the editors made on first use (the list
// editor, the note editor):
//
//   what is held                              before                 after
//   1,000 x 10 lines, all read (7.3 MB file)  229 MB heap, 226 RSS   157 MB heap, 156 RSS
//   100,000-rung import (29.7 MB), held       285 MB heap, 294 RSS   234 MB heap, 241 RSS
//   (its peaks: import 356 -> 319, save 297 -> 244, reopen 284 -> 233, Compile All 671
//   -> 563, program file read alone 277 -> 228 MB)
//
// Here a program's widgets hold the most (its sub-window, ladder view and the polish of
// the main window's style sheet: about 150 KB a program against 7 KB of grid); in the
// import the grid (a 32-byte element, 16 a packed cell, 48 a row: 2.3 KB a rung).
//
// The windows of unshown programs have no parent, so the main window's style sheet never
// reached them: the sheet was the ladder view's own. Then, same case, RelWithDebInfo,
// medians of three:
//
//   step                                                  heap_MB   held_MB
//   before                                                  156.5     155.2
//   the ladder view takes its style sheet when shown         104.6     101.4
//   the bench gives the application its icon, as the
//     program's start does (each sub-window loaded a
//     64 x 64 picture of its own without it)                  88.3      85.2
//   a sub-window makes its title-bar menu when presented      79.1      75.9
//
// What a read program window holds after (heap in use, malloc's headers included, 200 of
// each made and polished beside the open project):
//
//   part                                                  before     after
//   sub-window (QMdiSubWindow: layout, palette, font;
//     the application has its icon)                       17.1 KB    7.4 KB
//     of which the title-bar menu and its eight actions    9.7 KB      -
//   ladder view                                          110.6 KB   55.8 KB
//     of which its style sheet (a style for the view,
//       rules for each of its nineteen widgets)             54.8 KB     -
//     QTableView itself: the table and its two hidden
//       headers, three scroll areas of a viewport and
//       two scroll bars each, their models and signals     32.3 KB   32.3 KB
//     the editor's own: empty grid, model, delegate,
//       undo stack, timers, 33 column sections            23.5 KB   23.5 KB
//   splitter, ladder pane and its scroll bar                2.3 KB    2.3 KB
//   grid of one network of ten filled lines                 6.2 KB    6.2 KB
//
// The rest, about 8 KB a program, is the project's (tree item, index entries). The bound
// of three times the files, 22 KB a program, is not reachable while every read program
// keeps its window: the QTableView and the sub-window alone hold 39.7 KB, 5.4 times the
// program's 7.3 KB of file, before any state of the ladder editor. Only a grid held apart
// from its view, the view made when shown, would come near it (grid, sub-window and the
// project's share: about 21 KB).
BENCHMARK(BM_ProjectEveryProgramRead)
    ->Args({1000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program's start gives it: every sub-window takes it as its menu icon, where
    // without it each would load the style's 64 x 64 picture of its own (16 KB).
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app.ico")));
    // Every window kind, as the program's main registers them.
    registerEveryWindowKind();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
