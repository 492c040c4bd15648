#pragma once

#include "plcdialogs.h"
#include "plcpassworddialogs.h"

#include <QObject>

class MainWindow;
class OutputDock;
class CommandRegistry;
class QAction;

// The controller requests of the PLC menu and toolbar. Compile, Compile All, Run and
// Stop run at once; every other request opens a dialog of the widget layer and stays
// hidden until its dialog kind is registered in dialogFactory().
class ActionPLC : public QObject
{
    Q_OBJECT
public:
    explicit ActionPLC(QObject *parent = nullptr);

    // The window whose docks, MDI area and project the requests work on, and the parent
    // of their dialogs.
    void setMainWindow(MainWindow *window);
    PlcDialogFactory &dialogFactory() { return m_dialogs; }

    // The selection mode the user last left in the write dialog; the next write dialog
    // and the machine-code export start from it. Process-wide, never saved.
    static int lastWriteSelectionMode;

    // Registers every action under its "plc." id.
    void registerCommands(CommandRegistry &registry) const;

    QAction *writeAction;
    QAction *readAction;
    QAction *verifyAction;
    QAction *verifyResultAction;
    QAction *compileAllAction;
    QAction *runAction;
    QAction *stopAction;
    QAction *compileAction;
    QAction *onlineModificationAction;
    QAction *cleanStorageAction;
    QAction *setTimeAction;
    QAction *boardInfoAction;
    QAction *lookMessageAction;
    QAction *warmStartAction;
    QAction *updateRomAction;
    QAction *passwordLoginAction;
    QAction *passwordClearAction;
    QAction *recoverAction;
    // The handler of the last password clearing on a newer-protocol controller (owned by
    // the main window).
    QObject *passwordClearHandler = nullptr;

signals:
    void monitorOnline(bool start);
    void newProject();
    // A dialog kind was registered; the menu re-checks which entries it offers.
    void offeredRequestsChanged();

public slots:
    void onExportProgramMachineCode();
    void compileAllActionSlot();
    void writeProgramActionSlot();
    void readProgramActionSlot();
    void runActionSlot();
    void stopActionSlot();
    void verifyActionSlot();
    void verifyResultActionSlot();
    void compileActionSlot();
    void cleanupPLCStorageActionSlot();
    void PLCTimeSet();
    void lookMessage();
    void resetDevice();
    void startUnload();
    // The programs the controller withholds (its password shields), for the rebuild.
    void sendShieldSlot(SHEID_RESULT result);
    void startDownLoad();
    void BDBoardInfoSlot();
    void PLCUpdateROMSlot();
    void PLCPasswordLoginOrModify();
    void PLCPasswordClear();
    void PLCRecover();
    void resetDeviceAfterSetIpSlot();

private:
    void showOfferedRequests();
    void runOrStop(bool run);
    void startCompileOutput(const QString &header);
    // Stops the link and every window's monitoring when monitoring runs with the link.
    void stopMonitoringExchange();
    // Resumes monitoring when it is on and the link is idle.
    void resumeMonitoring();
    // The save that follows Compile All and PLC Write.
    void saveAfterWork();
    // The linked listing of the project; false when linking failed (reported).
    bool buildLinkedListing(QStringList &listing, int &programSize);
    // Hands the linked listing, size, selection mode and password to a write dialog.
    void prepareWriteDialog(PlcWriteDialog &dialog, const QStringList &listing, int size);
    // A warning in the output for each comment the annotation image cuts.
    void warnCutComments(OutputDock *out);
    // Reads the upload result file; false when it is missing or damaged. applySettings:
    // the controller's serial and Ethernet settings go to the controller model object.
    bool readUploadedProgram(QStringList &lines, QStringList &config, QStringList &notes,
                             bool applySettings);
    // Takes the code of the project's extension programs out of an uploaded program and
    // says what became of them.
    void keepExtensionPrograms(QStringList &lines, OutputDock *out);
    int runModal(PlcDialogFactory::Modal kind);

    MainWindow *m_window = nullptr;
    PlcDialogFactory m_dialogs;
};
