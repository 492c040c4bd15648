#pragma once

#include <QObject>

class ActionFile;
class MainWindow;
class QMenu;

// The File menu: places the File group's actions and sets their captions.
class MenuFile : public QObject
{
    Q_OBJECT
public:
    MenuFile(ActionFile *actions, MainWindow *window);

    QMenu *menu() const { return m_menu; }
    QMenu *recentMenu() const { return m_recentMenu; }
    void retranslate();
    // Enables or disables Save and arms or stops the autosave countdown with it.
    void setSaveEnabled(bool enabled);
    bool isSaveEnabled() const;
    void setRecentMenuEnabled(bool enabled);
    // "Set Project Password"; the MDI area calls it after programs were read from the
    // controller.
    void setPasswordActionEnabled(bool enabled);

private:
    ActionFile *m_actions;
    MainWindow *m_window;
    QMenu *m_menu;
    QMenu *m_recentMenu;
};
