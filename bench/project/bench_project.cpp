// Cost of a large project in the main window: a project of N ladder programs of 1,000
// rungs each (100 networks of 10 filled lines), written by the program windows and the
// project save, then opened, saved and closed through the File menu's commands. Beside
// each: the time to read the container's bytes, to read every program file with the
// ladder reader alone, and to write the container's bytes with fsync, and the memory the
// process grew to while the project was open, saved and closed (counters, in seconds
// and MB). The project's time is reported as the manual time of the iteration.
#include "actionfile.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "programtableview.h"
#include "programwnd.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "shellfixture.h"
#include "temphome.h"
#include "wndtype.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kNetworks = 100; // of 10 lines: 1,000 rungs a program

QStringList programNames(int count)
{
    QStringList names{QStringLiteral("MAIN")};
    for (int i = 1; i < count; ++i)
        names << QStringLiteral("SUB%1").arg(i);
    return names;
}

void fillProgram(ladderData &g, int seed)
{
    insModule *ins = insModule::instance();
    const int ld = ins->definitionByName(QStringLiteral("LD"))->typeCode();
    const int out = ins->definitionByName(QStringLiteral("OUT"))->typeCode();
    QList<ladderRow *> rows;
    for (int n = 1; n <= kNetworks; ++n) {
        auto *header = new ladderRow(ladderRow::Header);
        header->setNetworkNumber(n);
        rows << header;
        for (int line = 0; line < 10; ++line) {
            auto *top = new ladderRow(ladderRow::Grid);
            auto *lower = new ladderRow(ladderRow::Grid);
            top->setNetworkNumber(n);
            lower->setNetworkNumber(n);
            for (int c = 1; c <= 8; ++c)
                top->cellAt(c)->setElement(ins->createElementByType(
                    ld, {QStringLiteral("X%1").arg((seed + n + line + c) % 64)}));
            top->cellAt(9)->setElement(
                ins->createElementByType(out, {QStringLiteral("Y%1").arg((n + line) % 64)}));
            if (line > 0) {
                top->cellAt(2)->addLinks(1);
                rows.at(rows.size() - 2)->cellAt(2)->addLinks(2);
            }
            rows << top << lower;
        }
    }
    g.loadRows(rows, kNetworks);
}

// VmRSS or VmHWM of this process in kB.
long statusKb(const char *field)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kb = 0;
    const size_t len = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, len) == 0 && line[len] == ':') {
            kb = std::atol(line + len + 1);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

// Starts the peak (VmHWM) again from the present size.
void resetPeak()
{
    FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (f) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

void settle()
{
    QApplication::processEvents();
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
        fillProgram(*w->getTableView()->getNetworkData(), i);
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

} // namespace

BENCHMARK(BM_ProjectOpenSaveClose)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerProgramWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
