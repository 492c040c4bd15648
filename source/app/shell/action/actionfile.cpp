#include "resourceicon.h"
#include "actionfile.h"

#include "commandregistry.h"
#include "mainwindow.h"
#include "menufile.h"
#include "navigationdlg.h"
#include "newprojectdlg.h"
#include "menus.h"
#include "middlewin.h"
#include "projectpassworddlg.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"

#include "datacenterinterface.h"
#include "globalstate.h"
#include "ladderdata.h"
#include "lastsessionsettings.h"
#include "plc.h"
#include "outputdock.h"
#include "project.h"
#include "theapp.h"
#include "userinteraction.h"
#include "waitprogress.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <spdlog/spdlog.h>

namespace {

MainWindow *window()
{
    return theApp::mainWindow();
}

// A project is saved as a container; a name typed without a suffix becomes one.
QStringList projectSuffixes()
{
    return {QStringLiteral(".tvp"), QStringLiteral(".tvm")};
}

// A cell editor commits what it holds when it loses the focus. A shortcut, a toolbar
// click or the title bar's close leave it the focus: it is taken away before the project
// is saved or closed, so that the text typed counts as an edit, and given back after.
void commitTypedText()
{
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (!focused)
        return;
    focused->clearFocus();
    if (focused && focused->isVisible() && !QApplication::focusWidget())
        focused->setFocus(Qt::OtherFocusReason);
}

bool projectModified()
{
    MainWindow *w = window();
    return w && w->menuFile() && w->menuFile()->isSaveEnabled();
}

void reportFailure(const QString &text)
{
    const project *p = project::instance();
    const QString why = p ? p->errorString() : QString();
    tv::ui::warning(window(), QObject::tr("Warning"),
                    why.isEmpty() ? text : text + QLatin1Char('\n') + why);
}

} // namespace

ActionFile::ActionFile(QObject *parent)
    : QObject(parent)
{
    m_new = makeAction(":/images/new.png", "Ctrl+N", true, &ActionFile::newActionSlot);
    m_open = makeAction(":/images/open.png", "Ctrl+O", true, &ActionFile::openActionSlot);
    m_close = makeAction(":/images/close.png", nullptr, false, &ActionFile::closeProjectSlot);
    m_save = makeAction(":/images/save.png", "Ctrl+S", false, &ActionFile::saveActionSlot);
    m_saveAs = makeAction(":/images/saveas.png", nullptr, false, &ActionFile::saveAsActionSlot);
    m_setPassword = makeAction(nullptr, nullptr, false, &ActionFile::setPasswordSlot);
    m_clearPassword = makeAction(nullptr, nullptr, false, &ActionFile::clearPasswordSlot);
    m_exit = makeAction(":/images/exit.png", "Ctrl+Q", true, &ActionFile::closeWindow);
    for (QAction *&a : m_recent) {
        a = makeAction(nullptr, nullptr, true, &ActionFile::OpenRecentProjectSlot);
        a->setVisible(false);
    }
    m_clearRecent = makeAction(nullptr, nullptr, true, &ActionFile::clearRecentFilesSlot);
    m_plcTypeModify = makeAction(nullptr, nullptr, false, &ActionFile::PLCTypeModifySlot);
    m_projectTypeModify = makeAction(nullptr, nullptr, false, &ActionFile::projectTypeModifySlot);
    m_addToProgLib = makeAction(nullptr, nullptr, false, &ActionFile::slotAddToProgLib);
    m_importToProgLib = makeAction(nullptr, nullptr, false, &ActionFile::slotImportToProgLib);
    m_exportFromProgLib = makeAction(nullptr, nullptr, false, &ActionFile::slotExportFromProgLib);
}

void ActionFile::registerCommands(CommandRegistry &registry) const
{
    const std::pair<const char *, QAction *> table[] = {
        {"file.new", m_new},
        {"file.open", m_open},
        {"file.close", m_close},
        {"file.save", m_save},
        {"file.saveAs", m_saveAs},
        {"file.setPassword", m_setPassword},
        {"file.clearPassword", m_clearPassword},
        {"file.plcTypeModify", m_plcTypeModify},
        {"file.projectTypeModify", m_projectTypeModify},
        {"file.addToProgLib", m_addToProgLib},
        {"file.importToProgLib", m_importToProgLib},
        {"file.exportFromProgLib", m_exportFromProgLib},
        {"file.exit", m_exit},
        {"file.clearRecent", m_clearRecent},
    };
    for (const auto &[id, action] : table)
        registry.add(QLatin1String(id), action);
    for (int i = 0; i < kRecentCount; ++i)
        registry.add(QStringLiteral("file.recent.%1").arg(i), m_recent[i]);
}

QAction *ActionFile::makeAction(const char *icon, const char *shortcut, bool enabled,
                                void (ActionFile::*slot)())
{
    auto *a = new QAction(this);
    if (icon)
        a->setIcon(tv::resourceIcon(QLatin1String(icon)));
    if (shortcut)
        a->setShortcut(QKeySequence(QLatin1String(shortcut)));
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

void ActionFile::setCloseSaveAsEnabled(bool enabled)
{
    m_close->setEnabled(enabled);
    m_saveAs->setEnabled(enabled);
}

void ActionFile::setProjectCommandsEnabled(bool enabled)
{
    for (QAction *a : {m_setPassword, m_clearPassword, m_addToProgLib, m_importToProgLib,
                       m_exportFromProgLib, m_plcTypeModify, m_projectTypeModify})
        a->setEnabled(enabled);
}

void ActionFile::updateRecentActions()
{
    const LastSessionSettings *last = theApp::lastSessionSettings();
    const QStringList files = last ? last->recentFiles() : QStringList();
    for (int i = 0; i < kRecentCount; ++i) {
        if (i < files.size()) {
            // A menu takes "&" as a mnemonic mark: doubled, the path shows as it is.
            m_recent[i]->setText(
                QString(files.at(i)).replace(QLatin1Char('&'), QLatin1String("&&")));
            m_recent[i]->setData(files.at(i));
            m_recent[i]->setVisible(true);
        } else {
            m_recent[i]->setVisible(false);
        }
    }
}

void ActionFile::newActionSlot()
{
    MainWindow *w = window();
    QString lastType;
    int lastMode = 0;
    if (const LastSessionSettings *last = theApp::lastSessionSettings())
        last->lastProject(lastType, lastMode);

    newProjectDlg dlg(tr("New project"), w);
    dlg.preselect(lastType, lastMode);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    const QString path = dlg.projectFilePath();
    const QString familyAndType = dlg.familyAndType();
    QString type = dlg.plcType();
    const int language = dlg.programLanguage();
    const QString points = dlg.pointsText();
    const bool navigate = isQV20Uid(familyAndType) && dlg.isNavigationChecked();

    if (QFileInfo::exists(path) && !dlg.replaceConfirmed() &&
        tv::ui::question(w, tr("Tip"), tr("The file has existed,Whether or not covered?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        m_new->trigger();
        return;
    }
    if (project::instance() && !closeWithQuestion())
        return;

    project::createInstance();
    compiled::DataCenterInterface::onDBEvent(compiled::NewProject, QString());
    project *p = project::instance();
    p->initProject(path, type, language, points, familyAndType);
    // The QV models run on the type codes of their RZ counterparts.
    if (isQV20Uid(familyAndType) || isQV35_16Uid(familyAndType) || isQV30Uid(familyAndType))
        type = QStringLiteral("RZ30");
    else if (isQV35_32Uid(familyAndType) || isQV35_60Uid(familyAndType))
        type = QStringLiteral("RZ10");
    p->initProject(path, type, language, points, familyAndType);
    p->addDefaultSymbolTables();
    emit openProject();
    if (specificPLC *plc = specificPLC::instance())
        plc->initDefaultParameters(); // a new project starts with the default link settings

    setCloseSaveAsEnabled(true);
    if (w && w->menuFile())
        w->menuFile()->setSaveEnabled(true);
    setProjectCommandsEnabled(true);

    // The quick-setup wizard runs on the finished project: it writes the project's tables
    // and talks to the controller with the project's link settings.
    if (navigate) {
        NavigationDlg navigation(w);
        tv::ui::execDialog(&navigation);
        // The wizard wrote the expansion modules behind the tree's back.
        if (ProjectTreeDock *dock = w ? w->projectTreeDock() : nullptr)
            dock->getTreeView()->getModel()->reloadExtensionModules();
    }
}

void ActionFile::openActionSlot()
{
    // The autosave copies are offered too: opening one recovers its project.
    const QString path = tv::ui::getOpenFileName(
        window(), tr("Open Project"), lastProjectFolder(),
        tr("Tolvex Files (*.tvm; *.tvp)") + QStringLiteral(";;") +
            tr("Autosave Copies (%1)").arg(project::autoSaveCopyPatterns()));
    if (path.isEmpty() || !readable(path))
        return;
    if (project::instance() && !closeWithQuestion())
        return;
    openPath(path);
}

void ActionFile::openDropped(const QString &path)
{
    if (!readable(path))
        return;
    if (project::instance() && !closeWithQuestion())
        return;
    openPath(path);
}

QString ActionFile::lastProjectFolder()
{
    const LastSessionSettings *last = theApp::lastSessionSettings();
    const QString recent = last ? last->recentFiles().value(0) : QString();
    const QString folder = recent.isEmpty() ? QString() : QFileInfo(recent).absolutePath();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : projectFolderPath();
}

bool ActionFile::readable(const QString &path)
{
    // Refused before the open project is closed: a file that cannot be read must not
    // cost the user the project in front of them.
    QString why;
    if (project::probe(path, &why))
        return true;
    tv::ui::warning(window(), tr("Warning"),
                    tr("The project %1 could not be opened.").arg(path) + QLatin1Char('\n') + why);
    return false;
}

void ActionFile::openPath(const QString &path)
{
    bool cancelled = false;
    {
        // A huge project shows its opening with Cancel. Until the project is shown
        // nothing is written: a cancelled opening closes it unsaved and leaves no project.
        tv::GuiWorkProgress work(tr("Opening project ..."));
        const ladderData::StoppableReads stoppable;
        project::createInstance();
        if (!project::instance()->open(path)) {
            reportFailure(tr("The project %1 could not be opened.").arg(path));
            project::destroyInstance();
            return;
        }
        emit openProject();
        cancelled = work.wasCancelled();
        if (cancelled) {
            if (project *p = project::instance())
                p->close();
            emit closeProject();
            setCloseSaveAsEnabled(false);
            setProjectCommandsEnabled(false);
        }
    }
    if (cancelled) {
        tv::ui::information(window(), tr("Tip"),
                            tr("The opening of the project %1 was cancelled.").arg(path));
        return;
    }
    setCloseSaveAsEnabled(true);
    setProjectCommandsEnabled(true);
}

void ActionFile::OpenRecentProjectSlot()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString path = action->data().toString();
    if (!QFileInfo(path).isFile()) {
        tv::ui::warning(window(), tr("Tip"), tr("The File is not exit,maybe has been Deleted!"));
        if (LastSessionSettings *last = theApp::lastSessionSettings())
            last->removeRecentFile(path);
        updateRecentActions();
        return;
    }
    if (!readable(path))
        return;
    if (project::instance() && !closeWithQuestion())
        return;
    openPath(path);
}

bool ActionFile::saveProject()
{
    project *p = project::instance();
    if (!p)
        return false;
    commitTypedText();
    MainWindow *w = window();
    // A path chosen here is the project's only once it holds the project: a failed save
    // leaves no title, recent entry or later save aimed at a file that was not written.
    QString chosen;
    if (p->projectDir().isEmpty()) {
        chosen = tv::ui::getSaveFileNameWithSuffix(w, tr("Save as"), projectFolderPath(),
                                                   tr("Tolvex Files (*.tvp)"), projectSuffixes());
        if (chosen.isEmpty())
            return false;
        // On this system a backslash is a character of the name, not a separator.
        chosen = QDir::fromNativeSeparators(chosen);
    } else if (p->changedOnDisk()) {
        // Another window or program wrote the file since this project was opened or last
        // saved here: replacing it would lose what that one saved. A project opened from its
        // index never read the file beside it.
        const QString text =
            p->besideUnreadFile()
                ? tr("This project was opened from its index %1; the project file %2 beside it "
                     "was not read.\nYes: replace it with this project.\nNo: save this project "
                     "under another name.\nCancel: do not save.")
                      .arg(QDir::toNativeSeparators(p->path()),
                           QDir::toNativeSeparators(p->path().chopped(4) + QStringLiteral(".tvp")))
                : tr("The project file %1 was changed on disk since this project was opened or "
                     "last saved, perhaps by another Tolvex window.\nYes: replace it with this "
                     "project.\nNo: save this project under another name.\nCancel: do not "
                     "save.")
                      .arg(QDir::toNativeSeparators(p->path()));
        const int answer = tv::ui::warning(w, tr("Save Project"), text,
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                           QMessageBox::Cancel);
        if (answer == QMessageBox::No)
            return saveProjectAs();
        if (answer != QMessageBox::Yes)
            return false;
    }
    const QString before = p->path();
    if (!chosen.isEmpty())
        p->setPath(chosen);
    if (!p->save(true)) {
        reportFailure(tr("The project %1 could not be saved.").arg(p->path()));
        p->setPath(before);
        return false;
    }
    // A project opened from its index was saved into the container beside it, which
    // from now on holds it: the index stays as it was read.
    if (p->path().endsWith(QLatin1String(".tvm"))) {
        chosen = p->path().chopped(4) + QStringLiteral(".tvp");
        p->setPath(chosen);
    }
    if (w && !chosen.isEmpty())
        w->adoptSavedProjectPath(chosen);
    if (w && w->outputDock())
        for (const QString &report : p->saveReports())
            w->outputDock()->appendMessage(report);
    if (w) {
        if (w->menuFile())
            w->menuFile()->setSaveEnabled(false);
        w->setAutoSaveArmed(false);
    }
    QString temp;
    p->clearFolderFiles(temp);
    return true;
}

void ActionFile::saveActionSlot()
{
    saveProject();
}

void ActionFile::setPasswordSlot()
{
    project *p = project::instance();
    if (!p)
        return;
    MainWindow *w = window();
    if (!p->password().isEmpty()) {
        tv::ui::warning(w, tr("Warning"),
                        tr("This project has a password, please clear the project password first!"),
                        QMessageBox::Yes);
        return;
    }
    projectPasswordDlg dlg(0, w);
    if (tv::ui::execDialog(&dlg) == QDialog::Accepted)
        savePasswordChange();
}

void ActionFile::clearPasswordSlot()
{
    project *p = project::instance();
    if (!p)
        return;
    MainWindow *w = window();
    if (p->password().isEmpty()) {
        tv::ui::information(w, tr("Tip"), tr("No engineering password!"), QMessageBox::Ok);
        return;
    }
    projectPasswordDlg dlg(2, w);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    p->setPassword(QString());
    if (w && w->middleWin()) {
        w->middleWin()->unlockAllWnds();
        w->middleWin()->showMiddleContentByType(QStringLiteral("MAIN"), isRZ50Series() ? 8 : 0);
    }
    p->setPasswordLocked(false);
    if (w && w->menuPlc())
        w->menuPlc()->setPasswordLoginEnabled(true);
    // The failure or the cancelled save dialog has told the user already.
    if (savePasswordChange())
        tv::ui::information(w, tr("Tip"), tr("Password cleared successfully."), QMessageBox::Ok);
}

bool ActionFile::savePasswordChange()
{
    if (saveProject())
        return true;
    // The change lives in the open project only: closing it must ask, not drop it.
    if (MainWindow *w = window(); w && project::instance())
        w->setProjectModified();
    return false;
}

void ActionFile::saveAsActionSlot()
{
    saveProjectAs();
}

bool ActionFile::saveProjectAs()
{
    project *p = project::instance();
    if (!p)
        return false;
    commitTypedText();
    QString path = tv::ui::getSaveFileNameWithSuffix(window(), tr("Save as"), projectFolderPath(),
                                                     tr("Tolvex Files (*.tvp)"), projectSuffixes());
    if (path.isEmpty())
        return false;
    path = QDir::fromNativeSeparators(path);
    if (!p->saveAs(path)) {
        reportFailure(tr("The project could not be saved as %1.").arg(path));
        return false;
    }
    // A name given as an index writes the container beside it: that is the copy.
    if (path.endsWith(QLatin1String(".tvm")))
        path = path.chopped(4) + QStringLiteral(".tvp");
    // The copy is opened in place of the project only once it is known to open: a copy
    // that cannot be opened leaves the project as it is.
    QString why;
    if (!project::probe(path, &why)) {
        tv::ui::warning(window(), tr("Warning"),
                        tr("The project was saved as %1, but the copy cannot be opened; this "
                           "project stays open.")
                                .arg(path) +
                            QLatin1Char('\n') + why);
        return false;
    }
    p->close();
    emit closeProject();
    project::createInstance();
    if (!project::instance()->open(path)) {
        reportFailure(tr("The project %1 could not be opened.").arg(path));
        project::destroyInstance();
        return false;
    }
    emit openProject();
    setCloseSaveAsEnabled(true);
    QString temp;
    project::instance()->clearFolderFiles(temp);
    return true;
}

bool ActionFile::closeWithQuestion()
{
    if (!project::instance())
        return true;
    commitTypedText();
    if (projectModified()) {
        const auto answer = tv::ui::warning(
            window(), tr("Close Project"), tr("Whether to save the current project?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Cancel (Escape, the box's close button) ends the command with the project
        // open, and so does a save that fails or is cancelled: closing would drop the
        // changes the user asked to keep.
        if (answer == QMessageBox::Yes) {
            if (!saveProject())
                return false;
        } else if (answer != QMessageBox::No) {
            return false;
        }
    }
    // Taken again: a save under another name replaced the project object.
    if (project *p = project::instance())
        p->close();
    emit closeProject();
    setCloseSaveAsEnabled(false);
    return true;
}

void ActionFile::closeProjectSlot()
{
    closeWithQuestion();
}

bool ActionFile::closeProjectQuery()
{
    return closeWithQuestion();
}

void ActionFile::clearRecentFilesSlot()
{
    if (LastSessionSettings *last = theApp::lastSessionSettings())
        last->clearRecentFiles();
    for (QAction *a : m_recent)
        a->setVisible(false);
    if (MainWindow *w = window(); w && w->menuFile())
        w->menuFile()->setRecentMenuEnabled(false);
}

void ActionFile::closeWindow()
{
    if (MainWindow *w = window())
        w->close();
}
