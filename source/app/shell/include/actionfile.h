#pragma once

#include <QObject>

class CommandRegistry;
class QAction;

// The File menu's commands: create, open, save and close projects, reopen recent
// ones and quit. The main window owns one; the File menu places the actions and
// sets their captions.
class ActionFile : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRecentCount = 5;

    explicit ActionFile(QObject *parent = nullptr);

    // Registers every action under its "file." id; the recent files are "file.recent.N".
    void registerCommands(CommandRegistry &registry) const;
    QAction *newAction() const { return m_new; }
    QAction *openAction() const { return m_open; }
    QAction *closeAction() const { return m_close; }
    QAction *saveAction() const { return m_save; }
    QAction *saveAsAction() const { return m_saveAs; }
    QAction *setPasswordAction() const { return m_setPassword; }
    QAction *clearPasswordAction() const { return m_clearPassword; }
    QAction *exitAction() const { return m_exit; }
    QAction *recentAction(int i) const { return m_recent[i]; }
    QAction *clearRecentAction() const { return m_clearRecent; }
    QAction *plcTypeModifyAction() const { return m_plcTypeModify; }
    QAction *projectTypeModifyAction() const { return m_projectTypeModify; }
    QAction *addToProgLibAction() const { return m_addToProgLib; }
    QAction *importToProgLibAction() const { return m_importToProgLib; }
    QAction *exportFromProgLibAction() const { return m_exportFromProgLib; }

    // The program library holds at most this many entries.
    static constexpr int kProgramLibraryLimit = 128;
    // True when count more entries fit into the program library.
    static bool canAddToProgramLibrary(int count);

    void setCloseSaveAsEnabled(bool enabled);
    // The commands that need an open project besides Close and Save As, which have
    // their own switch.
    void setProjectCommandsEnabled(bool enabled);
    // True when there is no project or it was closed; false keeps the window open.
    bool closeProjectQuery();
    // File > Save: asks before replacing a file changed on disk and tells the user when
    // the save fails. True when the project was saved. A save under another name (the
    // user's choice when the file changed) replaces the open project object: callers
    // take project::instance() again afterwards.
    bool saveProject();
    void updateRecentActions();

signals:
    void openProject();
    void closeProject();
    void changeProjectType();

public slots:
    void newActionSlot();
    void openActionSlot();
    // A project file dropped on the window: opened as File > Open opens the file chosen.
    void openDropped(const QString &path);
    void saveActionSlot();
    void saveAsActionSlot();
    void setPasswordSlot();
    void clearPasswordSlot();
    void closeProjectSlot();
    void clearRecentFilesSlot();
    void OpenRecentProjectSlot();
    void closeWindow();
    void slotAddToProgLib();
    void slotImportToProgLib();
    void slotExportFromProgLib();
    void PLCTypeModifySlot();
    void projectTypeModifySlot();

private:
    QAction *makeAction(const char *icon, const char *shortcut, bool enabled,
                        void (ActionFile::*slot)());
    // Asks whether to save a modified project and closes it: true when closed.
    bool closeWithQuestion();
    void openPath(const QString &path);
    // Where the Open dialog starts: the folder of the project opened last, else the
    // projects folder.
    static QString lastProjectFolder();
    // The file can be opened as a project; otherwise the user is told why.
    bool readable(const QString &path);
    // Save As: true when the project was saved under the name chosen and that copy is
    // the project now open.
    bool saveProjectAs();
    // Saves the project after its password was set or cleared; a save that fails or is
    // cancelled leaves the project marked changed. True when saved.
    bool savePasswordChange();

    QAction *m_new;
    QAction *m_open;
    QAction *m_close;
    QAction *m_save;
    QAction *m_saveAs;
    QAction *m_setPassword;
    QAction *m_clearPassword;
    QAction *m_exit;
    QAction *m_recent[kRecentCount];
    QAction *m_clearRecent;
    QAction *m_projectTypeModify = nullptr;
    QAction *m_plcTypeModify;
    QAction *m_addToProgLib;
    QAction *m_importToProgLib;
    QAction *m_exportFromProgLib;
};
