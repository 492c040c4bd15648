#include "menusfixture.h"

#include "actiondebug.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "communication.h"
#include "controller.h"
#include "linksettings.h"
#include "linktest.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "plc.h"
#include "programwnd.h"
#include "tcpemulator.h"
#include "temphome.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QTest>

namespace menustest {

OnlineShell::OnlineShell(bool showLater)
    : m_fast(std::make_unique<linktest::FastTimings>())
    , m_controller(std::make_unique<tvemu::Controller>())
    , m_server(std::make_unique<tvemu::TcpEmulator>(m_controller.get()))
{
    tvemu::ControllerConfig cfg;
    cfg.model = QStringLiteral("RZ30");
    cfg.points = 32;
    cfg.running = true;
    m_controller->reset(cfg);
    m_server->start();
    PLC::setLibraryFolder(linktest::realLibraryFolder());
    registerProgramWindow();
    m_shell = std::make_unique<shelltest::Shell>();
    // The controller requests come with their dialogs and are hidden until then (and a
    // hidden action reads as disabled); shown here, as their issues will show them, their
    // enable rules can be read.
    MainWindow &w = m_shell->window();
    for (QAction *a : w.actionPlc()->findChildren<QAction *>())
        a->setVisible(showLater);
    communication::setConnectFailHandler([this](int code) { failures << code; });
    const quint16 port = m_server->port();
    tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
        ip = QStringLiteral("127.0.0.1");
        p = port;
    });
}

OnlineShell::~OnlineShell()
{
    m_shell.reset();
    tvlink::setEthernetTargetProvider({});
    PLC::setLibraryFolder(QString());
    m_server.reset();
}

bool OnlineShell::openProject()
{
    const QString path = m_shell->home().path("projects/Line.tvp");
    // On the screen, as the program shows it: the MDI area lays its windows out only
    // then.
    MainWindow &w = m_shell->window();
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    // Under Xvfb with no window manager the activation may never be confirmed; the
    // application's own idea of the active window is what the MDI area asks.
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowActive(&w, 1000);
    if (!shelltest::makeProject(path) || !m_shell->openThroughFileMenu(path))
        return false;
    communication::instance()->setLinkType(4);
    // The window activation the MDI area posts at opening arrives before the test goes
    // on, as it does in the running program.
    QCoreApplication::processEvents();
    return true;
}

bool OnlineShell::enter(Online mode)
{
    ActionDebug *d = window().actionDebug();
    switch (mode) {
    case Online::Off: return true;
    case Online::Monitoring:
        d->monitoringAction->setChecked(true);
        return d->monitoringAction->isChecked();
    case Online::MonitoringWrite:
        d->monitoringWriteAction->setChecked(true);
        return d->monitoringWriteAction->isChecked();
    case Online::Simulating:
        d->simulatingAction->setChecked(true);
        return d->simulatingAction->isChecked();
    }
    return false;
}

void OnlineShell::activate(WND_TYPE type, int value)
{
    emit window().middleWin()->sigMiddleWndChange(type, value,
                                                  QStringLiteral("W%1").arg(int(type)));
}

QStringList visibleMenus(MainWindow &w)
{
    QStringList out;
    for (QAction *a : w.menuBar()->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

} // namespace menustest
