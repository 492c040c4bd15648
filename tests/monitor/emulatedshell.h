// The tests of the running program against a controller start from the same place: the
// main window with a project of its own, on a controller emulator (an RZ30 unless
// named; 32 points, running) reached over TCP on 127.0.0.1, the real protocol library
// loaded and the link's waits short.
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

    // The controller the emulator plays and how the project is made.
    struct Setup
    {
        QString controllerModel = QStringLiteral("RZ30");
        int points = 32;
        bool running = true;
        int windowHeight = 900;
        // Non-empty: the project is made through File > New Project in that series with
        // projectModel as its type. Empty: the project file is made for projectModel and
        // opened through File > Open.
        QString series;
        QString projectModel = QStringLiteral("RZ30");
    };
    // A stopped QV20 and a QV20-32 project made through File > New Project.
    static Setup qv20();
    // A stopped controller of the model and a project file made for it, opened through
    // File > Open.
    static Setup stoppedWithFile(const QString &model);
    // Starts the emulator, shows the window and makes the project; false when any step
    // failed.
    bool start(const QString &projectName, const Setup &setup);
    // Whether the window has been made.
    bool started() const { return m_shell != nullptr; }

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
    // The folder the project was made in, and its file.
    QString folder() const { return m_folder; }
    QString projectPath() const { return m_path; }

private:
    std::unique_ptr<linktest::FastTimings> m_fast;
    std::unique_ptr<tvemu::Controller> m_controller;
    std::unique_ptr<tvemu::TcpEmulator> m_server;
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_folder;
    QString m_path;
};

} // namespace monitortest
