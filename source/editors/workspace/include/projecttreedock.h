#pragma once

#include <QDockWidget>

class ProjectTreeView;

// The dock of the project tree, on the left of the main window.
class ProjectTreeDock : public QDockWidget
{
    Q_OBJECT
public:
    explicit ProjectTreeDock(QMainWindow *parent);

    ProjectTreeView *getTreeView() const { return m_view; }
    void loadProject(const QString &name);
    void closeProject();
    void retranslate();

private:
    ProjectTreeView *m_view = nullptr;
};
