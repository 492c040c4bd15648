#include "projecttreedock.h"

#include "projecttreeview.h"

#include <QMainWindow>

ProjectTreeDock::ProjectTreeDock(QMainWindow *parent)
    : QDockWidget(parent), m_view(new ProjectTreeView(this))
{
    setObjectName(QStringLiteral("ProjectTreeDock"));
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setWidget(m_view);
    retranslate();
    parent->addDockWidget(Qt::LeftDockWidgetArea, this);
}

void ProjectTreeDock::loadProject(const QString &name)
{
    m_view->loadProject(name);
}

void ProjectTreeDock::closeProject()
{
    m_view->closeProject();
}

void ProjectTreeDock::retranslate()
{
    setWindowTitle(tr("Project"));
    m_view->retranslate();
}
