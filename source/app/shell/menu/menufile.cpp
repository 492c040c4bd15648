/*
 * Builds the main window's File menu with its recent-projects submenu, then keeps captions and a
 * few enabled states current. The entries are shared QActions looked up by string id in a
 * CommandRegistry, so a caption or state set through ActionFile shows wherever the same action is
 * placed. Construction fills both menus first, then retranslate() supplies titles and captions,
 * and the recent entries are refreshed last.
 */
#include "menufile.h"

#include "actionfile.h"
#include "commandregistry.h"
#include "mainwindow.h"

#include "lastsessionsettings.h"
#include "theapp.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// Both menus are children of the window, which deletes them; QMenuBar::addMenu() takes no
// ownership of a menu handed to it.
MenuFile::MenuFile(ActionFile *actions, MainWindow *window)
    : QObject(window)
    , m_actions(actions)
    , m_window(window)
    , m_menu(new QMenu(window))
    , m_recentMenu(new QMenu(window))
{
    m_recentMenu->setStyleSheet(QString::fromLatin1(MainWindow::kMenuStyle));
    const CommandRegistry &r = commandsOf(actions, window);
    m_menu->addActions(r.commands({"file.new", "file.open", "file.close"}));
    m_menu->addMenu(m_recentMenu);
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"file.save", "file.saveAs"}));
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"file.setPassword", "file.clearPassword"}));
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"file.plcTypeModify", "file.projectTypeModify"}));
    m_menu->addSeparator();
    m_menu->addActions(
        r.commands({"file.addToProgLib", "file.importToProgLib", "file.exportFromProgLib"}));
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"file.exit"}));
    // Ids run from file.recent.0 to kRecentCount - 1. An id without a command is skipped, so no
    // null action reaches the submenu.
    for (int i = 0; i < ActionFile::kRecentCount; ++i)
        if (QAction *recent = r.command(QStringLiteral("file.recent.%1").arg(i)))
            m_recentMenu->addAction(recent);
    m_recentMenu->addSeparator();
    m_recentMenu->addActions(r.commands({"file.clearRecent"}));
    window->menuBar()->addMenu(m_menu);

    retranslate();
    actions->updateRecentActions();
    const LastSessionSettings *last = theApp::lastSessionSettings();
    // Without a settings object, or with an empty list, the whole submenu is greyed out, its Clear
    // entry included.
    setRecentMenuEnabled(last && !last->recentFiles().isEmpty());
}

void MenuFile::retranslate()
{
    // The mnemonic is appended after translation, so Alt+F does not depend on the translated word.
    m_menu->setTitle(QObject::tr("File") + QStringLiteral("(&F)"));
    m_actions->newAction()->setText(QObject::tr("New Project") + QStringLiteral("(&N)"));
    m_actions->openAction()->setText(QObject::tr("Open Project") + QStringLiteral("(&O)"));
    m_actions->closeAction()->setText(QObject::tr("Close"));
    m_recentMenu->setTitle(QObject::tr("Recent Opened Projects"));
    m_actions->saveAction()->setText(QObject::tr("Save") + QStringLiteral("(&S)"));
    m_actions->saveAsAction()->setText(QObject::tr("Project Save As"));
    m_actions->setPasswordAction()->setText(QObject::tr("Set Project Password"));
    m_actions->clearPasswordAction()->setText(QObject::tr("Clear Project Password"));
    m_actions->plcTypeModifyAction()->setText(QObject::tr("PLC Type Modify"));
    m_actions->projectTypeModifyAction()->setText(QObject::tr("Project Type Modify"));
    m_actions->addToProgLibAction()->setText(QObject::tr("Add to program library"));
    m_actions->importToProgLibAction()->setText(QObject::tr("Import to program library"));
    m_actions->exportFromProgLibAction()->setText(QObject::tr("Export from program library"));
    m_actions->exitAction()->setText(QObject::tr("Exit") + QStringLiteral("(&Q)"));
    m_actions->clearRecentAction()->setText(QObject::tr("Clear"));
}

// Save and auto-save change together here; enabling saveAction() directly would leave auto-save in
// its previous state.
void MenuFile::setSaveEnabled(bool enabled)
{
    m_actions->saveAction()->setEnabled(enabled);
    m_window->setAutoSaveArmed(enabled);
}

bool MenuFile::isSaveEnabled() const
{
    return m_actions->saveAction()->isEnabled();
}

void MenuFile::setRecentMenuEnabled(bool enabled)
{
    m_recentMenu->setEnabled(enabled);
}

void MenuFile::setPasswordActionEnabled(bool enabled)
{
    m_actions->setPasswordAction()->setEnabled(enabled);
}
