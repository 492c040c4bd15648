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
    // "RZ50/60TD": the model and the project's point count.
    const QString named = model.section(QLatin1Char('/'), 0, 0);
    const QString pointCount = model.section(QLatin1Char('/'), 1);
    tvemu::ControllerConfig cfg;
    cfg.model = named;
    cfg.points = pointCount == QLatin1String("60TD") ? 60 : 32;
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
    if (pointCount.isEmpty()) {
        if (!m_shell->newThroughFileMenu(m_folder, projectName, QStringLiteral("RZ series"), named))
            return false;
    } else {
        // The shell's File > New Project path sets no point count: the project is made
        // with it and opened through the File menu.
        const QString path = m_folder + QLatin1Char('/') + projectName + QStringLiteral(".tvp");
        if (!shelltest::makeProject(path, QString(), QStringLiteral("0"), {"MAIN"}, model) ||
            !m_shell->openThroughFileMenu(path))
            return false;
    }
    communication::instance()->setLinkType(4);
    return true;
}

} // namespace monitortest
