/*
 * Hosts the project tree view in a dock on the left of the main window and hands project loading,
 * closing and language changes on to it.
 */
#include "projecttreedock.h"

#include "projecttreeview.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>

ProjectTreeDock::ProjectTreeDock(QMainWindow *parent)
    : QDockWidget(parent)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setObjectName(QStringLiteral("m_projectTreeDock"));
    setStyleSheet(QStringLiteral(
        "QDockWidget::title {text-align: left; background-color: rgb(165,165,165); color: #aca899; "
        "border: 1px solid rgb(72,72,72);}"));
    parent->addDockWidget(Qt::LeftDockWidgetArea, this, Qt::Vertical);
    setMinimumSize(200, 200);
    m_view = new ProjectTreeView(this);
    setWidget(m_view);
    // Has to follow the creation of m_view, because retranslate() passes the call on to the view.
    retranslate();
}

void ProjectTreeDock::loadProject(const QString &name)
{
    m_view->loadProject(name);
}

void ProjectTreeDock::closeProject()
{
    m_view->clearModel();
}

void ProjectTreeDock::retranslate()
{
    // Looked up in the QObject context, so the translation entry must be filed there.
    const QString title = QCoreApplication::translate("QObject", "Project Manage");
    setWindowTitle(title);
    toggleViewAction()->setText(title);
    m_view->retranslate();
}
