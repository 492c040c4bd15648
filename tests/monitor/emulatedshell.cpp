#include "emulatedshell.h"

#include "communication.h"
#include "controller.h"
#include "linksettings.h"
#include "linktest.h"
#include "mainwindow.h"
#include "plc.h"
#include "tcpemulator.h"
#include "temphome.h"

#include <QDir>
#include <QTest>

namespace monitortest {

EmulatedShell::EmulatedShell()
    : m_fast(std::make_unique<linktest::FastTimings>())
    , m_controller(std::make_unique<tvemu::Controller>())
{
    m_server = std::make_unique<tvemu::TcpEmulator>(m_controller.get());
    PLC::setLibraryFolder(linktest::realLibraryFolder());
}

EmulatedShell::~EmulatedShell()
{
    m_shell.reset();
    tvlink::setEthernetTargetProvider({});
    PLC::setLibraryFolder(QString());
    m_server.reset();
    m_controller.reset();
    m_fast.reset();
}

bool EmulatedShell::start(const QString &projectName, int windowHeight, const QString &model)
{
    tvemu::ControllerConfig cfg;
    cfg.model = model;
    cfg.points = 32;
    cfg.running = true;
    m_controller->reset(cfg);
    if (!m_server->start())
        return false;
    m_shell = std::make_unique<shelltest::Shell>();
    window().resize(1280, windowHeight);
    window().show();
    if (!QTest::qWaitForWindowActive(&window()))
        return false;
    const quint16 port = m_server->port();
    tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
        ip = QStringLiteral("127.0.0.1");
        p = port;
    });
    m_folder = m_shell->home().path("projects");
    QDir().mkpath(m_folder);
    if (!m_shell->newThroughFileMenu(m_folder, projectName, QStringLiteral("RZ series"), model))
        return false;
    communication::instance()->setLinkType(4);
    return true;
}

} // namespace monitortest
