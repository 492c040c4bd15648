#pragma once

#include <QString>
#include <QStringList>

// What the project needs of the running program when it saves: the names as the
// project tree shows them, the lock states of the program windows, and the windows
// and dialogs that write their own files. The main window implements it and
// registers itself with setProjectHost; without a host the project saves from its
// own name lists and writes no element files.
class ProjectHost
{
public:
    virtual ~ProjectHost();

    virtual void getProgramFileNames(QStringList &names) = 0;
    virtual void getMainChildNames(QStringList &names) = 0;
    virtual void getMonitorTableNames(QStringList &names) = 0;
    virtual void getSymbolTableNames(QStringList &names) = 0;
    virtual void getCamTableNames(QStringList &names) = 0;
    virtual void getAxisNames(QStringList &names) = 0;
    // One lock-state digit per program window of the kind (0 programs, 8 function blocks).
    virtual void getWndLockStates(int windowKind, QStringList &states) = 0;
    // The open window of that kind and name writes its element file into folder.
    virtual bool saveElementWindow(int windowKind, const QString &name, const QString &folder) = 0;
    // The settings dialogs write their section files into folder.
    virtual bool saveSectionFiles(const QString &folder) = 0;
    virtual bool compileCurrentWindow(const QString &path) = 0;
};

// Not owned; nullptr removes the host.
void setProjectHost(ProjectHost *host);
ProjectHost *projectHost();
