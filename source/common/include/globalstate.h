#pragma once

#include <QString>
#include <QStringList>

// The shared state of the running program for the editors, dialogs, the project model
// and the logic below them, which hold no pointer to the main window. Each function asks
// the installed GlobalStateProvider (the main window's, registered at start-up); without
// one they answer as an idle program with no project would.

// Folders of the data root, created when missing.
QString projectFolderPath();
QString programLibraryPath();
QString getProgramLibraryPath();
QString sourceFolderPath();

// User-interface language: 1 Chinese, 0 English (every value but 1 reads as English).
// Set by the application settings when the language is applied; read from any thread.
int currentLanguage();
void setCurrentLanguage(int language);

// Physical resolution of the desktop relative to 96 dpi, measured once.
double dpiScaleX();
double dpiScaleY();

// Online state, from the Debug group's monitoring, monitoring-write and simulation
// actions.
bool isMonitoring();
bool isSimulating();
bool isOnlineOrSimulating();
bool isMonitoringOrSimulating();
// While monitoring or simulating: closes off the editing menus and toolbars again (an
// editor that switches its menus on a click calls it).
void disableEditingWhileOnline();

void setProjectModified();
void setCommStatusText(const QString &text);
void setPlcRunLabel(bool running);
void applyNormalFont(const QString &size, const QString &style);
void switchLanguage(int language);
void applyProgramDisplay(int &width, int &height, QString &registerFont, int &registerSize,
                         QString &noteFont, int &noteSize);
void showEditPosition(int row, int column, int step, int stepTotal);
void showEditPositionBytes(int network, int row, int column, int byteValue, int byteTotal);
// A table's cursor: a table has no place in the program, so the program's count stays as
// its editor last showed it, in steps or bytes.
void showTablePosition(int row, int column);

// The project's windows and names, as the main window and its project tree hold them.
bool saveElementWindow(int windowKind, const QString &name, const QString &folder);
bool compileCurrentWindow(const QString &path);
bool saveSectionFiles(const QString &folder);
void getProgramNames(QStringList &names);
void getProgramFileNames(QStringList &names);
void getMainChildNames(QStringList &names);
void getMonitorTableNames(QStringList &names);
void getSymbolTableNames(QStringList &names);
void getCamTableNames(QStringList &names);
void getAxisNames(QStringList &names);
void getWndLockStates(int windowKind, QStringList &states);
int getCurrentWndType();

// What the lower layers ask of the main window (online state, display, symbol tables,
// project tree, program library, function block variable tables). The main window
// installs a provider at start-up; until it does, and for every question a provider
// leaves alone, the answer is the empty one (not monitoring, no symbols, no names, no
// rows, nothing saved).
class GlobalStateProvider
{
public:
    virtual ~GlobalStateProvider() = default;

    virtual double dpiScaleX() const { return 1.0; }
    virtual double dpiScaleY() const { return 1.0; }

    // Monitoring or monitoring-write on.
    virtual bool isMonitoring() const { return false; }
    virtual bool isSimulating() const { return false; }
    // Monitoring (not monitoring-write) or simulation on.
    virtual bool isMonitoringOrSimulating() const { return false; }
    virtual void disableEditingWhileOnline() {}

    virtual void setProjectModified() {}
    virtual void setCommStatusText(const QString &text) {}
    virtual void setPlcRunLabel(bool running) {}
    virtual void applyNormalFont(const QString &size, const QString &style) {}
    virtual void switchLanguage(int language) {}
    virtual void applyProgramDisplay(int &width, int &height, QString &registerFont,
                                     int &registerSize, QString &noteFont, int &noteSize)
    {}
    virtual void showEditPosition(int row, int column, int step, int stepTotal) {}
    virtual void showEditPositionBytes(int network, int row, int column, int byteValue,
                                       int byteTotal)
    {}
    virtual void showTablePosition(int row, int column) {}

    virtual bool saveElementWindow(int windowKind, const QString &name, const QString &folder)
    {
        return false;
    }
    virtual bool compileCurrentWindow(const QString &path) { return false; }
    virtual bool saveSectionFiles(const QString &folder) { return false; }
    virtual void getProgramNames(QStringList &names) const {}
    virtual void getProgramFileNames(QStringList &names) const {}
    virtual void getMainChildNames(QStringList &names) const {}
    virtual void getMonitorTableNames(QStringList &names) const {}
    virtual void getSymbolTableNames(QStringList &names) const {}
    virtual void getCamTableNames(QStringList &names) const {}
    virtual void getAxisNames(QStringList &names) const {}
    virtual void getWndLockStates(int windowKind, QStringList &states) const {}
    virtual int getCurrentWndType() const { return 0; }

    virtual QString symbolToAddress(const QString &text) const { return QString(); }
    virtual QString addressToSymbol(const QString &address, const QString &scope) const
    {
        return QString();
    }
    virtual void getSubroutineNames(QStringList &names) const {}
    virtual void getFunctionBlockNames(QStringList &names) const {}
    virtual void getProgramLibraryNames(QStringList &names) const {}
    virtual void reloadProgramLibrary() {}
    virtual void getFbParamTable(const QString &fbName, QStringList &rows) const {}
};

// Installs provider (not owned; null restores the empty answers). Returns the one
// installed before, so that a test can put it back.
GlobalStateProvider *setGlobalStateProvider(GlobalStateProvider *provider);
GlobalStateProvider *globalStateProvider();

// The device address of a symbol name; empty when the text is no known symbol.
QString symbolToAddress(const QString &text);
// The device an operand names: a symbol's address, otherwise the text itself.
QString deviceOfOperand(const QString &text);
// The symbol of an address as the symbol table stores it; empty when there is none.
QString addressToSymbol(const QString &address, const QString &scope);
// Appends the subroutine names of the project tree, in tree order.
void getSubroutineNames(QStringList &names);
// Appends the function-block names of the project tree.
void getFunctionBlockNames(QStringList &names);
// Fills names with the entries of the program library, in the dock's order.
void getProgramLibraryNames(QStringList &names);
// The program library folder's files changed: the library's views read it again.
void reloadProgramLibrary();
// Appends the rows "name#direction#type" of the variable table of the open function
// block window fbName (TEMP rows left out); nothing when no such window is open.
void getFbParamTable(const QString &fbName, QStringList &rows);
