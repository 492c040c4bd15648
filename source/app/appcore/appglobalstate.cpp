/*
 * Gives the rest of the program one place to ask for application state and to pass on requests,
 * without holding that state itself. Most calls go on to the AppShell from theApp::shell() or to
 * the ProjectHost from projectHost(), and both are fetched anew on each call. While the needed one
 * is absent, actions do nothing and queries give false, 0 or an empty text, or leave the caller's
 * list unchanged. Only the screen scale is kept here, measured once, and the program library names
 * can also be read from disk.
 */
#include "appglobalstate.h"

#include "appshell.h"
#include "projecthost.h"
#include "theapp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QDesktopWidget>
#include <mutex>

namespace {

double s_dpiX = 1.0;
double s_dpiY = 1.0;
// Guards both scales together, so they are measured one time per run even when several threads ask
// at once.
std::once_flag s_dpiOnce;

void measureDpi()
{
    std::call_once(s_dpiOnce, [] {
        // QApplication::desktop() needs a widget application. The flag is spent even when this
        // returns early, so the first question about the scale has to come after the QApplication
        // exists; otherwise both stay 1.0 for the whole run.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        const QDesktopWidget *desktop = QApplication::desktop();
        // 96 dots per inch count as scale 1, so a screen of 120 gives 1.25. A reported 0 keeps the
        // 1.0 instead of scaling everything to nothing.
        if (desktop->physicalDpiX() > 0)
            s_dpiX = desktop->physicalDpiX() / 96.0;
        if (desktop->physicalDpiY() > 0)
            s_dpiY = desktop->physicalDpiY() / 96.0;
    });
}

bool checked(AppShell::OnlineAction a)
{
    const AppShell *shell = theApp::shell();
    // Without a shell no action can be checked, so the online queries answer false during start-up
    // and shutdown too.
    return shell && shell->isOnlineActionChecked(a);
}

} // namespace

double AppGlobalState::dpiScaleX() const
{
    measureDpi();
    return s_dpiX;
}

double AppGlobalState::dpiScaleY() const
{
    measureDpi();
    return s_dpiY;
}

bool AppGlobalState::isMonitoring() const
{
    // Monitoring with writing is an action of its own, so both have to be asked.
    return checked(AppShell::OnlineAction::Monitoring) ||
           checked(AppShell::OnlineAction::MonitoringWrite);
}

bool AppGlobalState::isSimulating() const
{
    return checked(AppShell::OnlineAction::Simulation);
}

bool AppGlobalState::isMonitoringOrSimulating() const
{
    return checked(AppShell::OnlineAction::Monitoring) || isSimulating();
}

void AppGlobalState::disableEditingWhileOnline()
{
    if (AppShell *shell = theApp::shell())
        shell->disableEditingWhileOnline();
}

void AppGlobalState::setProjectModified()
{
    if (AppShell *shell = theApp::shell())
        shell->setProjectModified();
}

void AppGlobalState::setCommStatusText(const QString &text)
{
    if (AppShell *shell = theApp::shell())
        shell->setCommStatusText(text);
}

void AppGlobalState::setPlcRunLabel(bool running)
{
    if (AppShell *shell = theApp::shell())
        shell->setPlcRunLabel(running);
}

void AppGlobalState::applyNormalFont(const QString &size, const QString &style)
{
    if (AppShell *shell = theApp::shell())
        shell->applyNormalFont(size, style);
}

void AppGlobalState::switchLanguage(int language)
{
    if (AppShell *shell = theApp::shell())
        shell->switchLanguage(language);
}

void AppGlobalState::applyProgramDisplay(int &width, int &height, QString &registerFont,
                                         int &registerSize, QString &noteFont, int &noteSize)
{
    // The arguments are references the shell may change. Without a shell they keep what the caller
    // put in, so the caller should fill them beforehand.
    if (AppShell *shell = theApp::shell())
        shell->applyProgramDisplay(width, height, registerFont, registerSize, noteFont, noteSize);
}

void AppGlobalState::showEditPosition(int row, int column, int step, int stepTotal)
{
    if (AppShell *shell = theApp::shell())
        shell->showEditPosition(row, column, step, stepTotal);
}

void AppGlobalState::showEditPositionBytes(int network, int row, int column, int byteValue,
                                           int byteTotal)
{
    if (AppShell *shell = theApp::shell())
        shell->showEditPositionBytes(network, row, column, byteValue, byteTotal);
}

void AppGlobalState::showTablePosition(int row, int column)
{
    if (AppShell *shell = theApp::shell())
        shell->showTablePosition(row, column);
}

bool AppGlobalState::saveElementWindow(int windowKind, const QString &name, const QString &folder)
{
    ProjectHost *host = projectHost();
    // False can mean that there is no host or that the host's call returned false; the caller
    // cannot tell which.
    return host && host->saveElementWindow(windowKind, name, folder);
}

bool AppGlobalState::compileCurrentWindow(const QString &path)
{
    ProjectHost *host = projectHost();
    return host && host->compileCurrentWindow(path);
}

bool AppGlobalState::saveSectionFiles(const QString &folder)
{
    ProjectHost *host = projectHost();
    return host && host->saveSectionFiles(folder);
}

void AppGlobalState::getProgramNames(QStringList &names) const
{
    // With no shell the list is not even cleared, so a caller that reuses a list still sees its
    // old names.
    if (AppShell *shell = theApp::shell())
        shell->getProgramNames(names);
}

void AppGlobalState::getSubroutineNames(QStringList &names) const
{
    if (AppShell *shell = theApp::shell())
        shell->getSubroutineNames(names);
}

void AppGlobalState::getFunctionBlockNames(QStringList &names) const
{
    if (AppShell *shell = theApp::shell())
        shell->getFunctionBlockNames(names);
}

void AppGlobalState::getFbParamTable(const QString &fbName, QStringList &rows) const
{
    if (AppShell *shell = theApp::shell())
        shell->getFbParamTable(fbName, rows);
}

// Defines a getter that calls the function of the same name on the project host. The name must
// therefore match in both classes, and a getter with further arguments, such as getWndLockStates,
// has to be written out.
#define TV_FORWARD_NAMES(fn)                                                                       \
    void AppGlobalState::fn(QStringList &names) const                                              \
    {                                                                                              \
        if (ProjectHost *host = projectHost())                                                     \
            host->fn(names);                                                                       \
    }
TV_FORWARD_NAMES(getProgramFileNames)
TV_FORWARD_NAMES(getMainChildNames)
TV_FORWARD_NAMES(getMonitorTableNames)
TV_FORWARD_NAMES(getSymbolTableNames)
TV_FORWARD_NAMES(getCamTableNames)
TV_FORWARD_NAMES(getAxisNames)
#undef TV_FORWARD_NAMES

void AppGlobalState::getWndLockStates(int windowKind, QStringList &states) const
{
    if (ProjectHost *host = projectHost())
        host->getWndLockStates(windowKind, states);
}

QString AppGlobalState::symbolToAddress(const QString &text) const
{
    const AppShell *shell = theApp::shell();
    // An empty text is the answer without a shell, so callers must be ready for it as well as for
    // an address.
    return shell ? shell->symbolToAddress(text) : QString();
}

QString AppGlobalState::addressToSymbol(const QString &address, const QString &scope) const
{
    const AppShell *shell = theApp::shell();
    return shell ? shell->addressToSymbol(address, scope) : QString();
}

int AppGlobalState::getCurrentWndType() const
{
    const AppShell *shell = theApp::shell();
    return shell ? shell->getCurrentWndType() : 0;
}

void AppGlobalState::getProgramLibraryNames(QStringList &names) const
{
    // The dock's list when it shows one, so that the editors offer what the user sees.
    if (const AppShell *shell = theApp::shell(); shell && shell->programLibraryNames(names))
        return;
    // Reached without a shell or when the shell returns false for its list. The names then come
    // from the *.plb files on disk, sorted by name; a missing folder simply adds nothing.
    const QDir dir(programLibraryPath());
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.plb")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : files)
        names << f.completeBaseName();
}

void AppGlobalState::reloadProgramLibrary()
{
    if (AppShell *shell = theApp::shell())
        shell->reloadProgramLibrary();
}
