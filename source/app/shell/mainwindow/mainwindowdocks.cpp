// The editing docks: the instruction catalogue, the quick buttons and the program
// library, and what they reach in the MDI area and the main window.
#include "mainwindow.h"

#include "actiongroups.h"
#include "buttonstabledock.h"
#include "instructiontreedock.h"
#include "middlewin.h"
#include "globalstate.h"
#include "monitorfilerepeatdlg.h"
#include "pidconfiguredlg.h"
#include "programwndmanage.h"
#include "projecttreedock.h"
#include "prolibdock.h"
#include "shearwizarddlgs.h"
#include "userinteraction.h"

#include <QStandardItem>

void MainWindow::createEditingDocks()
{
    m_insTreeDock = new InstructionTreeDock(this);
    m_quickButtonDock = new ButtonsTableDock(this);
    m_proLibDock = new ProLibDock(this);
    // The quick buttons share the right side with the instruction tree; the project tree
    // stays in front on the left.
    tabifyDockWidget(m_insTreeDock, m_quickButtonDock);
    tabifyDockWidget(m_projectTreeDock, m_proLibDock);
    m_insTreeDock->raise();
    m_projectTreeDock->raise();

    connect(m_insTreeDock->treeView(), &InstructionTreeView::InstructionItemClick,
            m_programWndManage, &programWndManage::insertInstruction);
    connect(m_proLibDock->libraryView(), &ProLibView::doubleClicked, this,
            &MainWindow::slotAddWndFromProgLibFile);

    ButtonsTableDock *quick = m_quickButtonDock;
    quick->setCommConfigHandler([this] { showCommunicateTextDlgSlot(); });
    connect(quick, &ButtonsTableDock::showMiddleWnd, m_middleWin,
            qOverload<QString, int>(&MiddleWin::showMiddleContent));
    connect(quick, &ButtonsTableDock::monitoringTable, m_middleWin,
            &MiddleWin::showMonitoringTable);
    connect(quick, &ButtonsTableDock::showSystemParameterDlg, this,
            &MainWindow::showSystemParameterSlot);
    connect(quick, &ButtonsTableDock::moduleConfig, this, &MainWindow::showModuleConfigDlgSlot);
    connect(quick, &ButtonsTableDock::PIDConfig, this, &MainWindow::showPIDConfigSlot);

    // The shear wizards live as long as the window and keep their values between uses;
    // no menu shows them.
    auto *chase = new chaseShearWizardDlg(this);
    connect(chase, &chaseShearWizardDlg::insterIns, &m_actionWizard,
            &ActionWizard::insertInstruction);
    m_actionWizard.setWizards(chase, new flyingShearWizardDlg(this));
}

void MainWindow::showEditingDocks()
{
    // The catalogue of the project's model is loaded by now.
    m_insTreeDock->reloadInstructions();
    m_proLibDock->reloadLibrary();
    m_quickButtonDock->clearButtons();
    m_quickButtonDock->buildButtons();
    // One per project: its answer and check box carry over from clash to clash.
    delete m_monitorClashDlg;
    m_monitorClashDlg = new MonitorFileRepeatDlg(this);
    setMonitorClashChooser(m_monitorClashDlg);
}

void MainWindow::clearEditingDocks()
{
    m_insTreeDock->clear();
    m_quickButtonDock->clearButtons();
    m_proLibDock->clearLibrary();
    setMonitorClashChooser(nullptr);
    delete m_monitorClashDlg;
    m_monitorClashDlg = nullptr;
}

void MainWindow::retranslateEditingDocks()
{
    m_insTreeDock->retranslate();
    m_quickButtonDock->retranslate();
    m_proLibDock->retranslate();
    if (m_monitorClashDlg)
        m_monitorClashDlg->retranslate();
}

void MainWindow::slotAddWndFromProgLibFile(const QModelIndex &index)
{
    const QString name = index.isValid() ? index.data(Qt::UserRole + 1).toString() : QString();
    if (!name.isEmpty())
        m_middleWin->addProgramWndFromFile(name);
}

bool MainWindow::programLibraryNames(QStringList &names) const
{
    if (!m_proLibDock || !m_proLibDock->libraryView()->libraryModel())
        return false;
    for (const QStandardItem *item : m_proLibDock->libraryView()->libraryItems())
        names << item->data(Qt::UserRole + 1).toString();
    return true;
}

void MainWindow::reloadProgramLibrary()
{
    if (m_proLibDock)
        m_proLibDock->libraryView()->reloadLibrary();
}

void MainWindow::showPIDConfigSlot()
{
    // The editors take no edit while monitored (monitor-write aside) or simulated.
    if (isMonitoringOrSimulating())
        return;
    PIDConfigureDlg dlg(tr("PID config"), this);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    QList<QStringList> list;
    dlg.getInstructionList(list);
    // A list that no editor took is said: the user confirmed it to have it in a program.
    if (!m_programWndManage->pasteInstructionList(list))
        tv::ui::warning(this, tr("Warning"),
                        tr("The PID instructions were not inserted: make a program shown as a "
                           "ladder diagram the active window, click the cell to insert them "
                           "at and try again."));
}
