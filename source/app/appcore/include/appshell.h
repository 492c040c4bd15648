#pragma once

#include <QString>
#include <QStringList>

// What the application object and the global state facade need of the main window.
// The main window implements it and registers itself with theApp::setShell; the
// defaults answer as a program without a main window would.
class AppShell
{
public:
    virtual ~AppShell();
    virtual bool isProjectShown() const = 0;
    // Applies new program display settings to the editors and stores them
    // (theApp::saveProgramInfo).
    virtual void applyProgramDisplay(int &width, int &height, QString &registerFont,
                                     int &registerSize, QString &noteFont, int &noteSize) = 0;

    // The Debug group's checkable actions, whose states are the program's online state.
    enum class OnlineAction { Monitoring, MonitoringWrite, Simulation };
    virtual bool isOnlineActionChecked(OnlineAction) const { return false; }
    virtual void disableEditingWhileOnline() {}

    virtual void setProjectModified() {}
    virtual void setCommStatusText(const QString &) {}
    virtual void setPlcRunLabel(bool) {}
    virtual void applyNormalFont(const QString &, const QString &) {}
    virtual void switchLanguage(int) {}
    virtual void showEditPosition(int, int, int, int) {}
    virtual void showEditPositionBytes(int, int, int, int, int) {}
    virtual void showTablePosition(int, int) {}
    virtual void getProgramNames(QStringList &) {}
    // The subroutine and function-block names of the project tree, in tree order.
    virtual void getSubroutineNames(QStringList &) {}
    virtual void getFunctionBlockNames(QStringList &) {}
    // Rows "name#class#type" of a function block's variable table.
    virtual void getFbParamTable(const QString &, QStringList &) const {}
    virtual int getCurrentWndType() const { return 0; }
    // The entries the program library dock lists; false while it lists none (no project).
    virtual bool programLibraryNames(QStringList &) const { return false; }
    // The library folder changed: the dock reads it again.
    virtual void reloadProgramLibrary() {}
    // The symbol tables' answers for the program editors: the address of a symbol, the
    // symbol of an address; empty when there is none.
    virtual QString symbolToAddress(const QString &) const { return QString(); }
    virtual QString addressToSymbol(const QString &, const QString &) const { return QString(); }
};
