#pragma once

#include <functional>

class MainWindow;

// How a start-up run may differ from the program's own (tests shorten the splash and
// drive the running program).
struct StartupOptions
{
    int splashMs = 2000;
    // Called once when the event loop has started.
    std::function<void(MainWindow &)> onEventLoop;
    // Called with the name of each start-up and shutdown step as it is reached.
    std::function<void(const char *step)> trace;
};

// The program: sets up the log, the application object and its settings, the main
// window and the project named on the command line, runs the event loop and takes
// everything down again in order. Returns the event loop's result.
int runTolvex(int argc, char **argv, const StartupOptions &options = StartupOptions());
