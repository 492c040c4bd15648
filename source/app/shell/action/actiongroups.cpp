/*
 * Builds the actions for the settings, communication, code view, SFC chart and wizard commands,
 * and turns each trigger into a signal, a dialog or a call to the shell. Every group works alike:
 * the constructor creates and connects the actions, registerCommands hands them to the registry
 * under fixed ids, and a slot acts on the trigger. The actions are children of their group and go
 * with it. The groups share no state with each other, but the SFC keys overlap those of the ladder
 * tools, so the enabled state matters there.
 */
#include "resourceicon.h"
#include "actiongroups.h"

#include "appshell.h"
#include "commandregistry.h"
#include "mainwindow.h"
#include "project.h"
#include "shortcutguard.h"
#include "theapp.h"
#include "userinteraction.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>

// ---- ActionSetting

ActionSetting::ActionSetting(QObject *parent)
    : QObject(parent)
{
    // An exclusive group keeps one language checked at a time. Its triggered signal carries the
    // action, so one slot serves both entries.
    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);
    connect(m_languageGroup, &QActionGroup::triggered, this, &ActionSetting::setLanguageSlot);
    m_chinese = new QAction(this);
    m_chinese->setCheckable(true);
    // The data is the number that setLanguageSlot passes to switchLanguage: 1 here, 0 for
    // m_english. The start state below compares theApp::language() with the same 1, and another
    // value checks m_english. setChecked emits toggled but not triggered, so building the group
    // switches no language.
    m_chinese->setData(1);
    m_languageGroup->addAction(m_chinese);
    m_english = new QAction(this);
    m_english->setCheckable(true);
    m_english->setData(0);
    m_languageGroup->addAction(m_english);
    (theApp::language() == 1 ? m_chinese : m_english)->setChecked(true);

    m_option = new QAction(this);
    connect(m_option, &QAction::triggered, this, &ActionSetting::optionSlot);
    // The entry stays hidden until setOptionDialogFactory receives a factory that can make the
    // dialog.
    m_option->setVisible(false);
}

void ActionSetting::registerCommands(CommandRegistry &registry) const
{
    registry.add(QStringLiteral("setting.option"), m_option);
    registry.add(QStringLiteral("setting.chinese"), m_chinese);
    registry.add(QStringLiteral("setting.english"), m_english);
}

// An empty factory is accepted and hides the entry again, so what is visible follows what can be
// opened.
void ActionSetting::setOptionDialogFactory(DialogFactory factory)
{
    m_optionDialog = std::move(factory);
    m_option->setVisible(bool(m_optionDialog));
}

void ActionSetting::setLanguageSlot(QAction *action)
{
    if (AppShell *shell = theApp::shell())
        shell->switchLanguage(action->data().toInt());
}

// The option dialog applies what the user confirms itself.
void ActionSetting::optionSlot()
{
    if (!m_optionDialog)
        return;
    if (!project::instance()) {
        tv::ui::information(theApp::mainWindow(), tr("Tip"),
                            tr("Open a project first: the options are set with a project open."));
        return;
    }
    // The factory hands over ownership: the dialog lives for one run and is deleted below. A null
    // result means there is nothing to show.
    QDialog *dialog = m_optionDialog(theApp::mainWindow());
    if (!dialog)
        return;
    tv::ui::execDialog(dialog);
    delete dialog;
}

// ---- ActionTool

ActionTool::ActionTool(QObject *parent)
    : QObject(parent)
{
    m_commConfig = new QAction(this);
    m_commConfig->setIcon(tv::resourceIcon(QStringLiteral(":/images/commConfig.png")));
    connect(m_commConfig, &QAction::triggered, this, &ActionTool::commConfigAction);
}

void ActionTool::registerCommands(CommandRegistry &registry) const
{
    registry.add(QStringLiteral("tool.commConfig"), m_commConfig);
}

// ---- ActionView

ActionView::ActionView(QObject *parent)
    : QObject(parent)
{
    m_modeGroup = new QActionGroup(this);
    m_modeGroup->setExclusive(true);
    connect(m_modeGroup, &QActionGroup::triggered, this, &ActionView::setModeSlot);
    m_ladder = new QAction(this);
    m_ladder->setCheckable(true);
    // The data is cast to CODE_MODE in setModeSlot, so 0 and 1 must stay in step with that enum.
    m_ladder->setData(0);
    m_ladder->setChecked(true);
    m_modeGroup->addAction(m_ladder);
    m_instructionList = new QAction(this);
    m_instructionList->setCheckable(true);
    m_instructionList->setData(1);
    m_modeGroup->addAction(m_instructionList);
    m_elementNote = new QAction(this);
    m_elementNote->setCheckable(true);
    m_elementNote->setChecked(true);
    connect(m_elementNote, &QAction::triggered, this, &ActionView::showNoteOnLD);
}

void ActionView::registerCommands(CommandRegistry &registry) const
{
    registry.add(QStringLiteral("view.ladder"), m_ladder);
    registry.add(QStringLiteral("view.instructionList"), m_instructionList);
    registry.add(QStringLiteral("view.elementNote"), m_elementNote);
}

void ActionView::setModeSlot(QAction *action)
{
    const int mode = action->data().toInt();
    // An exclusive group also emits triggered when its checked action is chosen again. This test
    // keeps such a click from announcing a mode change that did not happen.
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit changeCodeModel(CODE_MODE(mode));
}

// The painters read the Element Note check mark each time they paint.
void ActionView::showNoteOnLD(bool)
{
    if (!m_area)
        return;
    // Only the active window is asked to repaint. The request goes to the MDI frame and to the
    // widget inside it, as the drawing may be done by either.
    if (QMdiSubWindow *w = m_area->activeSubWindow()) {
        w->update();
        if (QWidget *inner = w->widget())
            inner->update();
    }
}

// ---- actionSFCTool

actionSFCTool::actionSFCTool(QObject *parent)
    : QObject(parent)
{
    struct Row
    {
        const char *icon;
        const char *shortcut;
        void (actionSFCTool::*slot)();
    };
    // The row order is shared with commandId and with m_actions. Index 2, for example, is Ctrl+3,
    // addJumpOUT and "sfc.jumpOut", and its slot emits block number 3. A row moved here must move
    // there too, or an id would run another command.
    const Row rows[Count] = {
        {"SFC_icon_Step", "Ctrl+1", &actionSFCTool::addStep},
        {"SFC_icon_TR", "Ctrl+2", &actionSFCTool::addTR},
        {"SFC_icon_JUMP_OUT", "Ctrl+3", &actionSFCTool::addJumpOUT},
        {"SFC_icon_JUMP_RST", "Ctrl+4", &actionSFCTool::addJumpRST},
        {"SFC_icon_D_Double", "Ctrl+5", &actionSFCTool::addDDoubleLien},
        {"SFC_icon_C_Double", "Ctrl+6", &actionSFCTool::addCDoubleLien},
        {"SFC_icon_D_Single", "Ctrl+7", &actionSFCTool::addDSignalLien},
        {"SFC_icon_C_Single", "Ctrl+8", &actionSFCTool::addCSignalLien},
        {"SFC_icon_Ver_Line", "Ctrl+9", &actionSFCTool::addVerticalLine},
        {"instruction_delete", "Ctrl+D", &actionSFCTool::deleteBlock},
    };
    for (const Row &row : rows) {
        auto *a = new QAction(this);
        a->setIcon(
            tv::resourceIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(row.icon))));
        a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
        // Qt delivers a shortcut to the action as an event, so a filter on the action sees the key
        // before the action triggers.
        a->installEventFilter(this);
        connect(a, &QAction::triggered, this, row.slot);
        m_actions.append(a);
    }
}

const char *actionSFCTool::commandId(int index)
{
    static const char *const ids[Count] = {
        "sfc.step",
        "sfc.transition",
        "sfc.jumpOut",
        "sfc.jumpReset",
        "sfc.doubleDivergence",
        "sfc.doubleConvergence",
        "sfc.singleDivergence",
        "sfc.singleConvergence",
        "sfc.verticalLine",
        "sfc.delete",
    };
    // An index outside the table gives an empty id instead of reading past the array.
    return index >= 0 && index < Count ? ids[index] : "";
}

// The SFC chart's keys are those of the ladder view; only one of the two is enabled.
void actionSFCTool::registerCommands(CommandRegistry &registry) const
{
    for (int i = 0; i < Count; ++i)
        registry.add(QLatin1String(commandId(i)), m_actions.value(i), QStringLiteral("sfc"));
}

// Ctrl+1 to Ctrl+9 and Ctrl+D also belong to the ladder tools. If both sets were enabled in one
// window, Qt would find the keys ambiguous and trigger neither action.
void actionSFCTool::setActionsEnabled(bool enabled)
{
    for (QAction *a : qAsConst(m_actions))
        a->setEnabled(enabled);
}

bool actionSFCTool::eventFilter(QObject *, QEvent *event)
{
    return shortcutguard::swallows(event);
}

void actionSFCTool::addStep()
{
    // The number tells the receiver which block to insert. The slots below count on from here up
    // to 9, while deleting has a signal of its own.
    emit insterSFCBlock(1);
}
void actionSFCTool::addTR()
{
    emit insterSFCBlock(2);
}
void actionSFCTool::addJumpOUT()
{
    emit insterSFCBlock(3);
}
void actionSFCTool::addJumpRST()
{
    emit insterSFCBlock(4);
}
void actionSFCTool::addDDoubleLien()
{
    emit insterSFCBlock(5);
}
void actionSFCTool::addCDoubleLien()
{
    emit insterSFCBlock(6);
}
void actionSFCTool::addDSignalLien()
{
    emit insterSFCBlock(7);
}
void actionSFCTool::addCSignalLien()
{
    emit insterSFCBlock(8);
}
void actionSFCTool::addVerticalLine()
{
    emit insterSFCBlock(9);
}
void actionSFCTool::deleteBlock()
{
    emit removeSFCBlock();
}

// ---- ActionWizard

ActionWizard::ActionWizard(QObject *parent)
    : QObject(parent)
{
    m_chaseShear = new QAction(this);
    m_chaseShear->setShortcut(QKeySequence(QStringLiteral("Shift+F1")));
    connect(m_chaseShear, &QAction::triggered, this, &ActionWizard::chaseShearWizardSlot);
    m_flyingShear = new QAction(this);
    m_flyingShear->setShortcut(QKeySequence(QStringLiteral("Shift+F2")));
    connect(m_flyingShear, &QAction::triggered, this, &ActionWizard::flyingShearWizardSlot);
}

ActionWizard::~ActionWizard()
{
    delete m_chaseShearDlg;
    delete m_flyingShearDlg;
}

// Takes ownership of both dialogs. The earlier ones are deleted before the new pointers are
// stored, so callers must pass new objects, or null to leave a wizard without a dialog.
void ActionWizard::setWizards(QDialog *chaseShear, QDialog *flyingShear)
{
    delete m_chaseShearDlg;
    delete m_flyingShearDlg;
    m_chaseShearDlg = chaseShear;
    m_flyingShearDlg = flyingShear;
}

void ActionWizard::chaseShearWizardSlot()
{
    // The dialog is kept between runs, so it opens again with whatever state it still holds.
    // Without one the command does nothing.
    if (m_chaseShearDlg)
        tv::ui::execDialog(m_chaseShearDlg);
}

void ActionWizard::flyingShearWizardSlot()
{
    if (m_flyingShearDlg)
        tv::ui::execDialog(m_flyingShearDlg);
}

void ActionWizard::insertInstruction()
{
    emit changeCodeModel(CODE_LD);
}
