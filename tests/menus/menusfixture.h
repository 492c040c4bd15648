// A running main window with a project open, its link on the controller emulator.
#pragma once

#include "../shell/shellfixture.h"

#include "wndtype.h"

#include <QStringList>

#include <memory>

class MainWindow;
class QAction;
namespace tvemu {
class Controller;
class TcpEmulator;
} // namespace tvemu
namespace linktest {
class FastTimings;
}

namespace menustest {

enum class Online { Off, Monitoring, MonitoringWrite, Simulating };

class OnlineShell
{
public:
    // With showLater, the requests whose dialogs come later are shown, so that their
    // enable rules can be read.
    explicit OnlineShell(bool showLater = true);
    ~OnlineShell();
    MainWindow &window() { return m_shell->window(); }
    shelltest::Shell &shell() { return *m_shell; }
    tvemu::Controller &controller() { return *m_controller; }
    // Opens the fixture project (an RZ30 project with its MAIN program).
    bool openProject();
    // Switches the mode on through its Debug action; false when it did not come on.
    bool enter(Online mode);
    // What the MDI area reports when a window becomes active.
    void activate(WND_TYPE type, int value);
    // Connection failures the link reported.
    QList<int> failures;

private:
    std::unique_ptr<linktest::FastTimings> m_fast;
    std::unique_ptr<tvemu::Controller> m_controller;
    std::unique_ptr<tvemu::TcpEmulator> m_server;
    std::unique_ptr<shelltest::Shell> m_shell;
};

// The texts of the visible menus of the bar, in order.
QStringList visibleMenus(MainWindow &w);

} // namespace menustest
