#pragma once

#include "globalstate.h"

// The main window's answers to the global state questions: online state, display and
// status bar through its shell (AppShell), project windows and names through the
// project host. Registered with setGlobalStateProvider while a shell is registered
// (theApp::setShell).
class AppGlobalState : public GlobalStateProvider
{
public:
    double dpiScaleX() const override;
    double dpiScaleY() const override;

    bool isMonitoring() const override;
    bool isSimulating() const override;
    bool isMonitoringOrSimulating() const override;
    void disableEditingWhileOnline() override;

    void setProjectModified() override;
    void setCommStatusText(const QString &text) override;
    void setPlcRunLabel(bool running) override;
    void applyNormalFont(const QString &size, const QString &style) override;
    void switchLanguage(int language) override;
    void applyProgramDisplay(int &width, int &height, QString &registerFont, int &registerSize,
                             QString &noteFont, int &noteSize) override;
    void showEditPosition(int row, int column, int step, int stepTotal) override;
    void showTablePosition(int row, int column) override;
    void showEditPositionBytes(int network, int row, int column, int byteValue,
                               int byteTotal) override;

    bool saveElementWindow(int windowKind, const QString &name, const QString &folder) override;
    bool compileCurrentWindow(const QString &path) override;
    bool saveSectionFiles(const QString &folder) override;
    void getProgramNames(QStringList &names) const override;
    void getSubroutineNames(QStringList &names) const override;
    void getFunctionBlockNames(QStringList &names) const override;
    void getFbParamTable(const QString &fbName, QStringList &rows) const override;
    void getProgramFileNames(QStringList &names) const override;
    void getMainChildNames(QStringList &names) const override;
    void getMonitorTableNames(QStringList &names) const override;
    void getSymbolTableNames(QStringList &names) const override;
    void getCamTableNames(QStringList &names) const override;
    void getAxisNames(QStringList &names) const override;
    void getWndLockStates(int windowKind, QStringList &states) const override;
    int getCurrentWndType() const override;
    QString symbolToAddress(const QString &text) const override;
    QString addressToSymbol(const QString &address, const QString &scope) const override;
    // The ".plb" files of the library folder, by name; the library dock comes later.
    void getProgramLibraryNames(QStringList &names) const override;
    void reloadProgramLibrary() override;
};
