#pragma once

#include <QString>
#include <QStringList>

// The shared state of the running program for the editors, dialogs and the project
// model, which hold no pointer to the main window. Each function asks the main
// window registered with the application object; without one they answer as an
// idle program with no project would.

// Folders of the data root, created when missing.
QString projectFolderPath();
QString programLibraryPath();
QString getProgramLibraryPath();
QString sourceFolderPath();

// Physical resolution of the desktop relative to 96 dpi, measured once.
double dpiScaleX();
double dpiScaleY();

// Online state, from the Debug group's monitoring, monitoring-write and simulation
// actions.
bool isMonitoring();
bool isSimulating();
bool isOnlineOrSimulating();
bool isMonitoringOrSimulating();

void setProjectModified();
void setCommStatusText(const QString &text);
void setPlcRunLabel(bool running);
void applyNormalFont(const QString &size, const QString &style);
void switchLanguage(int language);
void applyProgramDisplay(int &width, int &height, QString &registerFont, int &registerSize,
                         QString &noteFont, int &noteSize);
void showEditPosition(int row, int column, int step, int stepTotal);
void showEditPositionBytes(int network, int row, int column, int byteValue, int byteTotal);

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
