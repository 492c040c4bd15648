/*
 * Answers application-wide questions and requests by passing them to one of three receivers.
 * Window state, captions and display settings go to the AppShell that theApp holds, saving,
 * compiling and most name lists go to the ProjectHost, and symbols, subroutines and library
 * entries go to the installed GlobalStateProvider. Each receiver may be absent: requests are then
 * dropped and queries give false, 0, an empty string or an untouched list. The folder paths and
 * the screen scale are worked out here.
 */
#include "globalstate.h"

#include <atomic>

#include "appshell.h"
#include "theapp.h"

#include "appdataroot.h"
#include "projecthost.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <mutex>

namespace {

QString dataFolder(const QString &name)
{
    // The folder is created on every request, which does nothing when it exists. The path is
    // returned even if creation failed, so a caller learns of that only when it opens a file.
    const QString path = tv::appDataPath(name);
    QDir().mkpath(path);
    return path;
}

double s_dpiX = 1.0;
double s_dpiY = 1.0;
std::once_flag s_dpiOnce;

// Runs at most once per process. The flag is spent even when no QApplication exists yet, and both
// scales then stay 1.0, so the first call belongs after the application object is built.
void measureDpi()
{
    std::call_once(s_dpiOnce, [] {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        // The scale is relative to 96 dots per inch: a screen of 120 gives 1.25 and one of 144
        // gives 1.5. A reading of zero or less keeps 1.0.
        const QDesktopWidget *desktop = QApplication::desktop();
        if (desktop->physicalDpiX() > 0)
            s_dpiX = desktop->physicalDpiX() / 96.0;
        if (desktop->physicalDpiY() > 0)
            s_dpiY = desktop->physicalDpiY() / 96.0;
    });
}

// Without a shell no action counts as checked, so the state queries below answer false during
// startup and in tests.
bool checked(AppShell::OnlineAction a)
{
    const AppShell *shell = theApp::shell();
    return shell && shell->isOnlineActionChecked(a);
}

} // namespace

QString projectFolderPath()
{
    return dataFolder(QStringLiteral("project"));
}

QString programLibraryPath()
{
    return dataFolder(QStringLiteral("ProgLib"));
}

QString getProgramLibraryPath()
{
    return programLibraryPath();
}

QString sourceFolderPath()
{
    return dataFolder(QStringLiteral("source"));
}

double dpiScaleX()
{
    measureDpi();
    return s_dpiX;
}

double dpiScaleY()
{
    measureDpi();
    return s_dpiY;
}

bool isMonitoring()
{
    // An installed provider (tests, later editors) answers first.
    if (const GlobalStateProvider *p = globalStateProvider())
        return p->isMonitoring();
    // Both online actions count as monitoring, whether or not values may be written. An installed
    // provider has already returned its own answer, so the actions matter only without one.
    return checked(AppShell::OnlineAction::Monitoring) ||
           checked(AppShell::OnlineAction::MonitoringWrite);
}

bool isSimulating()
{
    return checked(AppShell::OnlineAction::Simulation);
}

bool isOnlineOrSimulating()
{
    return isMonitoring() || isSimulating();
}

// Narrower than isOnlineOrSimulating: it asks neither the provider nor the MonitoringWrite action,
// so with only that action checked it is false while isOnlineOrSimulating is true.
bool isMonitoringOrSimulating()
{
    return checked(AppShell::OnlineAction::Monitoring) || isSimulating();
}

void setProjectModified()
{
    if (AppShell *shell = theApp::shell())
        shell->setProjectModified();
}

void setCommStatusText(const QString &text)
{
    if (AppShell *shell = theApp::shell())
        shell->setCommStatusText(text);
}

void setPlcRunLabel(bool running)
{
    if (AppShell *shell = theApp::shell())
        shell->setPlcRunLabel(running);
}

void applyNormalFont(const QString &size, const QString &style)
{
    if (AppShell *shell = theApp::shell())
        shell->applyNormalFont(size, style);
}

void switchLanguage(int language)
{
    if (AppShell *shell = theApp::shell())
        shell->switchLanguage(language);
}

// The arguments are references the shell may change. Without a shell they keep the caller's
// values.
void applyProgramDisplay(int &width, int &height, QString &registerFont, int &registerSize,
                         QString &noteFont, int &noteSize)
{
    if (AppShell *shell = theApp::shell())
        shell->applyProgramDisplay(width, height, registerFont, registerSize, noteFont, noteSize);
}

void showEditPosition(int row, int column, int step, int stepTotal)
{
    if (AppShell *shell = theApp::shell())
        shell->showEditPosition(row, column, step, stepTotal);
}

void showEditPositionBytes(int network, int row, int column, int byteValue, int byteTotal)
{
    if (AppShell *shell = theApp::shell())
        shell->showEditPositionBytes(network, row, column, byteValue, byteTotal);
}

bool saveElementWindow(int windowKind, const QString &name, const QString &folder)
{
    ProjectHost *host = projectHost();
    return host && host->saveElementWindow(windowKind, name, folder);
}

bool compileCurrentWindow(const QString &path)
{
    ProjectHost *host = projectHost();
    return host && host->compileCurrentWindow(path);
}

bool saveSectionFiles(const QString &folder)
{
    ProjectHost *host = projectHost();
    return host && host->saveSectionFiles(folder);
}

void getProgramNames(QStringList &names)
{
    if (AppShell *shell = theApp::shell())
        shell->getProgramNames(names);
}

// Defines a free function that calls the ProjectHost method of the same name. A new list needs
// that method in ProjectHost and one more line below.
#define TV_FORWARD_NAMES(fn)                                                                       \
    void fn(QStringList &names)                                                                    \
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

void getWndLockStates(int windowKind, QStringList &states)
{
    if (ProjectHost *host = projectHost())
        host->getWndLockStates(windowKind, states);
}

int getCurrentWndType()
{
    const AppShell *shell = theApp::shell();
    return shell ? shell->getCurrentWndType() : 0;
}


namespace {
const GlobalStateProvider g_emptyProvider;
// Read from the simulator thread too (subroutine names), so the pointer is atomic.
std::atomic<GlobalStateProvider *> g_provider{nullptr};

// The pointer is loaded once into a local, so a provider changed by another thread between the
// test and the use cannot turn the result into a null reference.
const GlobalStateProvider &provider()
{
    const GlobalStateProvider *p = g_provider.load();
    return p ? *p : g_emptyProvider;
}
} // namespace

// The exchange is atomic, but a thread that has already loaded the old pointer may still be inside
// a call on it. The caller has to keep the old provider alive until such calls have ended.
GlobalStateProvider *setGlobalStateProvider(GlobalStateProvider *p)
{
    return g_provider.exchange(p);
}

GlobalStateProvider *globalStateProvider()
{
    return g_provider.load();
}

QString symbolToAddress(const QString &text)
{
    return provider().symbolToAddress(text);
}

QString addressToSymbol(const QString &address, const QString &scope)
{
    return provider().addressToSymbol(address, scope);
}

void getSubroutineNames(QStringList &names)
{
    provider().getSubroutineNames(names);
}

void getFunctionBlockNames(QStringList &names)
{
    provider().getFunctionBlockNames(names);
}

void getProgramLibraryNames(QStringList &names)
{
    // The list is replaced here, unlike in the neighbouring functions, which append. Clearing
    // before the call leaves it empty when the provider adds nothing.
    names.clear();
    provider().getProgramLibraryNames(names);
}

void getFbParamTable(const QString &fbName, QStringList &rows)
{
    provider().getFbParamTable(fbName, rows);
}
