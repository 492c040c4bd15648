/*
 * Free functions give code without a pointer to the main window access to program-wide state. Most
 * of them forward to one virtual method of the installed GlobalStateProvider, looked up afresh on
 * each call, so installing another provider takes effect at the next call. With none installed, a
 * built-in object whose methods are the base class defaults answers instead. The data folders and
 * the language number don't involve the provider and work before one is installed.
 */
#include "globalstate.h"

#include "appdataroot.h"

#include <QDir>
#include <atomic>

namespace {

QString dataFolder(const QString &name)
{
    // mkpath also succeeds on a folder that already exists, so every request can repeat it, and a
    // folder removed while the program runs is made again at the next request.
    const QString path = tv::appDataPath(name);
    QDir().mkpath(path);
    return path;
}

std::atomic<int> g_language{0};

GlobalStateProvider g_emptyProvider;
// Read from the simulator and communication threads too, so the pointer is atomic.
std::atomic<GlobalStateProvider *> g_provider{nullptr};

GlobalStateProvider &provider()
{
    // Loaded once into a local, so the null test and the dereference see the same pointer even if
    // another thread swaps the provider in between.
    GlobalStateProvider *p = g_provider.load();
    return p ? *p : g_emptyProvider;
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

int currentLanguage()
{
    return g_language.load();
}

// Only stores the number, unchanged, and doesn't notify the provider; switchLanguage in turn goes
// to the provider and doesn't write this value itself.
void setCurrentLanguage(int language)
{
    g_language.store(language);
}

// The swap doesn't wait for calls already running on other threads, so the old provider must stay
// alive until they have returned.
GlobalStateProvider *setGlobalStateProvider(GlobalStateProvider *p)
{
    return g_provider.exchange(p);
}

GlobalStateProvider *globalStateProvider()
{
    return g_provider.load();
}

double dpiScaleX()
{
    return provider().dpiScaleX();
}

double dpiScaleY()
{
    return provider().dpiScaleY();
}

bool isMonitoring()
{
    return provider().isMonitoring();
}

bool isSimulating()
{
    return provider().isSimulating();
}

// Built from two separate provider questions, unlike isMonitoringOrSimulating, which is a single
// one: with only monitoring-write on, this gives true and the other false.
bool isOnlineOrSimulating()
{
    return isMonitoring() || isSimulating();
}

void disableEditingWhileOnline()
{
    provider().disableEditingWhileOnline();
}

bool isMonitoringOrSimulating()
{
    return provider().isMonitoringOrSimulating();
}

void setProjectModified()
{
    provider().setProjectModified();
}

void setCommStatusText(const QString &text)
{
    provider().setCommStatusText(text);
}

void setPlcRunLabel(bool running)
{
    provider().setPlcRunLabel(running);
}

void applyNormalFont(const QString &size, const QString &style)
{
    provider().applyNormalFont(size, style);
}

void switchLanguage(int language)
{
    provider().switchLanguage(language);
}

// The references are passed straight through and the default provider leaves them untouched, so
// callers should set them beforehand.
void applyProgramDisplay(int &width, int &height, QString &registerFont, int &registerSize,
                         QString &noteFont, int &noteSize)
{
    provider().applyProgramDisplay(width, height, registerFont, registerSize, noteFont, noteSize);
}

void showEditPosition(int row, int column, int step, int stepTotal)
{
    provider().showEditPosition(row, column, step, stepTotal);
}

void showEditPositionBytes(int network, int row, int column, int byteValue, int byteTotal)
{
    provider().showEditPositionBytes(network, row, column, byteValue, byteTotal);
}

void showTablePosition(int row, int column)
{
    provider().showTablePosition(row, column);
}

// False also comes back when no provider is installed, not only when a save failed.
bool saveElementWindow(int windowKind, const QString &name, const QString &folder)
{
    return provider().saveElementWindow(windowKind, name, folder);
}

bool compileCurrentWindow(const QString &path)
{
    return provider().compileCurrentWindow(path);
}

bool saveSectionFiles(const QString &folder)
{
    return provider().saveSectionFiles(folder);
}

// The global function and the provider method must share the name fn. The list isn't cleared here,
// so with the default provider earlier entries stay in it.
#define TV_FORWARD_NAMES(fn)                                                                       \
    void fn(QStringList &names)                                                                    \
    {                                                                                              \
        provider().fn(names);                                                                      \
    }
TV_FORWARD_NAMES(getProgramNames)
TV_FORWARD_NAMES(getProgramFileNames)
TV_FORWARD_NAMES(getMainChildNames)
TV_FORWARD_NAMES(getMonitorTableNames)
TV_FORWARD_NAMES(getSymbolTableNames)
TV_FORWARD_NAMES(getCamTableNames)
TV_FORWARD_NAMES(getAxisNames)
TV_FORWARD_NAMES(getSubroutineNames)
TV_FORWARD_NAMES(getFunctionBlockNames)
#undef TV_FORWARD_NAMES

void getWndLockStates(int windowKind, QStringList &states)
{
    provider().getWndLockStates(windowKind, states);
}

int getCurrentWndType()
{
    return provider().getCurrentWndType();
}

QString symbolToAddress(const QString &text)
{
    return provider().symbolToAddress(text);
}

// If "Start" is a symbol for X0, the result is "X0"; "D10", being no symbol, yields an empty
// address and comes back as "D10".
QString deviceOfOperand(const QString &text)
{
    const QString address = symbolToAddress(text);
    return address.isEmpty() ? text : address;
}

QString addressToSymbol(const QString &address, const QString &scope)
{
    return provider().addressToSymbol(address, scope);
}

void getProgramLibraryNames(QStringList &names)
{
    // Cleared here because the default provider adds nothing, and old entries would otherwise pass
    // for the library's.
    names.clear();
    provider().getProgramLibraryNames(names);
}

void reloadProgramLibrary()
{
    provider().reloadProgramLibrary();
}

void getFbParamTable(const QString &fbName, QStringList &rows)
{
    provider().getFbParamTable(fbName, rows);
}
