// The monitoring windows' tests start from the same place: the main window with a new
// project of its own, on a controller emulator (an RZ30 unless named; 32 points,
// running) reached over TCP on 127.0.0.1, the real protocol library loaded and the
// link's waits short.
#pragma once

#include "../shell/shellfixture.h"

#include <QString>

#include <memory>

class MainWindow;
namespace linktest {
class FastTimings;
} // namespace linktest
namespace tvemu {
class Controller;
class TcpEmulator;
} // namespace tvemu

namespace monitortest {

class EmulatedShell
{
public:
    EmulatedShell();
    // Takes the window down first, then the link's aim, the emulator and the timings.
    ~EmulatedShell();
    EmulatedShell(const EmulatedShell &) = delete;
    EmulatedShell &operator=(const EmulatedShell &) = delete;

    // Starts the emulator as that RZ model, shows the window at that height and makes the
    // project name of the model through File > New Project; a model with a point count
    // ("RZ50/60TD") is made as a file and opened through File > Open. False when any step
    // failed.
    bool start(const QString &projectName, int windowHeight = 900,
               const QString &model = QStringLiteral("RZ30"));

    shelltest::Shell &shell() { return *m_shell; }
    MainWindow &window() { return m_shell->window(); }
    tvemu::Controller &controller() { return *m_controller; }
    tvemu::TcpEmulator &server() { return *m_server; }
    // The folder the project was made in.
    QString folder() const { return m_folder; }

private:
    std::unique_ptr<linktest::FastTimings> m_fast;
    std::unique_ptr<tvemu::Controller> m_controller;
    std::unique_ptr<tvemu::TcpEmulator> m_server;
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_folder;
};

} // namespace monitortest
