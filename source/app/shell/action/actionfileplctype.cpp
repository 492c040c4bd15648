// File > PLC Type Modify: the open project changes its controller model, is saved and
// reopened from its container so that every window is rebuilt for the new model.
#include "axisconfigdlg.h"
#include "actionfile.h"

#include "mainwindow.h"
#include "menufile.h"
#include "plctypemodifydlg.h"
#include "projecttypemodifydlg.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "systemparameterdlg.h"

#include "globalstate.h"
#include "project.h"
#include "theapp.h"
#include "userinteraction.h"

#include <QMessageBox>

// The conversion is the main window's, on changeProjectType.
void ActionFile::projectTypeModifySlot()
{
    MainWindow *w = theApp::mainWindow();
    if (isOnlineOrSimulating()) {
        tv::ui::warning(w, tr("Warning"), tr("Please stop Monitoring or Simulating first"),
                        QMessageBox::Yes);
        return;
    }
    if (!project::instance())
        return;
    projectTypeModifyDlg dlg(w);
    if (tv::ui::execDialog(&dlg) == QDialog::Accepted)
        emit changeProjectType();
}

void ActionFile::PLCTypeModifySlot()
{
    MainWindow *w = theApp::mainWindow();
    if (isOnlineOrSimulating()) {
        tv::ui::warning(w, tr("Warning"), tr("Please stop Monitoring or Simulating first"),
                        QMessageBox::Yes);
        return;
    }
    project *p = project::instance();
    if (!p || !w)
        return;
    if (p->path().isEmpty()) {
        tv::ui::information(w, tr("Tip"), tr("Please save the project first !"));
        return;
    }
    PLCTypeModifyDlg dlg(w);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    w->checkPrograms();

    QString type;
    QString points;
    dlg.selection(type, points);
    const QString previousType = p->plcType();
    const QString previousPoints = p->pointCount();
    p->setPLCModel(type, points);
    // The axes are saved from the tree and the capacity choice of the system parameters
    // with the section file; the reopen below rebuilds everything else.
    if (p->isRZ50Family()) {
        ProjectTreeView *view =
            w->projectTreeDock() ? w->projectTreeDock()->getTreeView() : nullptr;
        if (view && view->getModel())
            view->getModel()->rebuildAxisItems(previousType, previousPoints);
    }

    if (axisConfigDlg *axes = w->axisConfigDialog())
        axes->adaptToPlcType(previousType, previousPoints);
    if (SystemParameterDlg *parameters = w->systemParameterDlg())
        parameters->addLargeCapacityChoice();

    if (!p->save()) {
        // The change stays in memory; Save keeps its state so that it can be retried.
        const QString why = p->errorString();
        tv::ui::warning(w, tr("Warning"),
                        tr("The project %1 could not be saved.").arg(p->path()) +
                            (why.isEmpty() ? QString() : QLatin1Char('\n') + why));
        return;
    }
    if (w->menuFile())
        w->menuFile()->setSaveEnabled(false);
    w->setAutoSaveArmed(false);
    QString path = p->path();
    if (path.endsWith(QLatin1String(".tvm")))
        path.replace(path.size() - 4, 4, QStringLiteral(".tvp"));
    p->close();
    emit closeProject();
    setCloseSaveAsEnabled(false);

    project::createInstance();
    if (!project::instance()->open(path)) {
        project::destroyInstance();
        tv::ui::information(w, tr("Tip"), tr("PLC Type modification failed!"));
        return;
    }
    emit openProject();
    setCloseSaveAsEnabled(true);
    setProjectCommandsEnabled(true);
    w->checkPrograms();
    tv::ui::information(w, tr("Tip"), tr("PLC Type modification success!"));
}
