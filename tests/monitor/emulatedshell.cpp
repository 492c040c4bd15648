/*
 * Runs the main window against a controller emulator on loopback TCP and takes both down again.
 * The constructor prepares the timings, the controller, the server and the library folder. start()
 * then configures the controller, starts the server, shows the window, aims the link at the
 * server's port and makes the project last. The overload taking a model string turns its arguments
 * into a Setup and calls the other one. The shell exists only once start() has got past the
 * server, so window() and shell() must not be called earlier.
 */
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
    // The window goes while the server it may be linked to still exists, and the server goes
    // before the controller, whose raw pointer it was given.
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
    Setup setup;
    setup.controllerModel = model.section(QLatin1Char('/'), 0, 0);
    const QString pointCount = model.section(QLatin1Char('/'), 1);
    // A point count other than 60TD gives 32, and so does none: "RZ30" has no second section, so
    // pointCount is empty.
    setup.points = pointCount == QLatin1String("60TD") ? 60 : 32;
    setup.windowHeight = windowHeight;
    // The shell's File > New Project path sets no point count: a project with one is
    // made as a file and opened through the File menu.
    setup.series = pointCount.isEmpty() ? QStringLiteral("RZ series") : QString();
    setup.projectModel = pointCount.isEmpty() ? setup.controllerModel : model;
    return start(projectName, setup);
}

EmulatedShell::Setup EmulatedShell::qv20()
{
    Setup setup;
    setup.controllerModel = QStringLiteral("QV20");
    setup.running = false;
    setup.windowHeight = 800;
    setup.series = QStringLiteral("QV series");
    setup.projectModel = QStringLiteral("QV20-32");
    return setup;
}

EmulatedShell::Setup EmulatedShell::stoppedWithFile(const QString &model)
{
    Setup setup;
    setup.controllerModel = model;
    setup.running = false;
    setup.windowHeight = 800;
    setup.projectModel = model;
    return setup;
}

bool EmulatedShell::start(const QString &projectName, const Setup &setup)
{
    tvemu::ControllerConfig cfg;
    cfg.model = setup.controllerModel;
    cfg.points = setup.points;
    cfg.running = setup.running;
    m_controller->reset(cfg);
    if (!m_server->start())
        return false;
    m_shell = std::make_unique<shelltest::Shell>();
    window().resize(1280, setup.windowHeight);
    window().show();
    if (!QTest::qWaitForWindowActive(&window()))
        return false;
    const quint16 port = m_server->port();
    // The port is known only after the server has started; the lambda keeps a copy of it, not a
    // reference to this object.
    tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
        ip = QStringLiteral("127.0.0.1");
        p = port;
    });
    m_folder = m_shell->home().path("projects");
    QDir().mkpath(m_folder);
    m_path = m_folder + QLatin1Char('/') + projectName + QStringLiteral(".tvp");
    if (!setup.series.isEmpty()) {
        if (!m_shell->newThroughFileMenu(m_folder, projectName, setup.series, setup.projectModel))
            return false;
    } else if (!shelltest::makeProject(m_path, QString(), QStringLiteral("0"), {"MAIN"},
                                       setup.projectModel) ||
               !m_shell->openThroughFileMenu(m_path)) {
        return false;
    }
    communication::instance()->setLinkType(4);
    return true;
}

} // namespace monitortest
