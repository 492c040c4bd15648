/*
 * Builds the Ladder Diagram menu and decides, for each change of window, whether its title is
 * shown, whether the title is enabled and whether the ladder actions can fire. These are three
 * separate states: refreshShow() sets the first two and reaches the actions through
 * setMenuEnabled(). The constructor leaves the title empty, so retranslate() has to be called
 * before the menu can be read.
 */
#include "menuladder.h"

#include "wndkindprovider.h"
#include "actionladdertool.h"
#include "commandregistry.h"
#include "menuplacement.h"

#include "globalstate.h"

#include <QAction>
#include <QMenu>

// addMenu() writes m_ownsMenu while m_menu is being initialised. If m_ownsMenu has a default
// initialiser it must be declared before m_menu, or that default would overwrite the answer.
MenuLadder::MenuLadder(actionLadderTool *actions, QObject *parent)
    : QObject(parent)
    , m_menu(menuplacement::addMenu(parent, &m_ownsMenu))
    , m_actions(actions)
{
    const CommandRegistry &r = commandsOf(actions, parent ? parent : this);
    const auto add = [this](const QList<QAction *> &items) {
        m_menu->addActions(items);
        m_menu->addSeparator();
    };
    add(r.commands({"ladder.normalOpen", "ladder.normalClose", "ladder.pulse", "ladder.fall"}));
    add(r.commands({"ladder.output", "ladder.set", "ladder.reset"}));
    add(r.commands({"ladder.recombination", "ladder.subProgram"}));
    add(r.commands({"ladder.horizontalLine", "ladder.resultPulse", "ladder.resultFall",
                    "ladder.inversion", "ladder.verticalLine"}));
    add(r.commands({"ladder.removeVerticalLine", "ladder.deleteInstruction"}));
}

MenuLadder::~MenuLadder()
{
    // A menu created by the menu bar belongs to the bar, which may already be gone when the window
    // deletes this object.
    if (m_ownsMenu)
        delete m_menu;
}

void MenuLadder::retranslate()
{
    using A = actionLadderTool;
    m_menu->setTitle(QObject::tr("Ladder Diagram"));
    const struct
    {
        int index;
        const char *text;
    } captions[] = {
        {A::NormalOpen, QT_TRANSLATE_NOOP("QObject", "Normal Open")},
        {A::NormalClose, QT_TRANSLATE_NOOP("QObject", "Normal Close")},
        {A::Pulse, QT_TRANSLATE_NOOP("QObject", "Pulse")},
        {A::Fall, QT_TRANSLATE_NOOP("QObject", "Fall")},
        {A::Output, QT_TRANSLATE_NOOP("QObject", "Outpue")},
        {A::Set, QT_TRANSLATE_NOOP("QObject", "Set")},
        {A::Reset, QT_TRANSLATE_NOOP("QObject", "Reset")},
        {A::Recombination, QT_TRANSLATE_NOOP("QObject", "Recombination")},
        {A::SubProgram, QT_TRANSLATE_NOOP("QObject", "Sub Program")},
        {A::HorizontalLine, QT_TRANSLATE_NOOP("QObject", "Horizontal Line")},
        {A::ResultPulse, QT_TRANSLATE_NOOP("QObject", "Result Pulse")},
        {A::ResultFall, QT_TRANSLATE_NOOP("QObject", "Result Fall")},
        {A::Inversion, QT_TRANSLATE_NOOP("QObject", "Inversion")},
        {A::VerticalLine, QT_TRANSLATE_NOOP("QObject", "Vertical Line")},
        {A::RemoveVerticalLine, QT_TRANSLATE_NOOP("QObject", "Remove Vertical Line")},
        {A::DeleteInstruction, QT_TRANSLATE_NOOP("QObject", "Delete Instruction")},
    };
    // Captions are matched by index, so the table's order is free; tr() runs here because
    // QT_TRANSLATE_NOOP only marks the text for extraction.
    for (const auto &c : captions)
        m_actions->action(c.index)->setText(QObject::tr(c.text));
}

void MenuLadder::setMenuVisible(bool visible)
{
    m_menu->menuAction()->setVisible(visible);
    setMenuEnabled(visible);
}

void MenuLadder::setMenuEnabled(bool enabled)
{
    m_menu->menuAction()->setEnabled(enabled);
    m_actions->setActionsEnabled(enabled && !isMonitoringOrSimulating());
}

// Opening has no effect while the title is disabled, for example with an instruction list in
// front.
void MenuLadder::setEditingOpen(bool open)
{
    m_actions->setActionsEnabled(open && m_menu->menuAction()->isEnabled());
}

// While online a ladder view keeps the entry enabled, but its actions stay disabled:
// the ladder toolbar, their gate, is closed then, so they could do nothing.
void MenuLadder::refreshShow(WND_TYPE type, int value, QString)
{
    if (tv::wndkinds::has(type, WndCodeModes)) {
        m_menu->menuAction()->setVisible(true);
        setMenuEnabled(value == CODE_LD);
        return;
    }
    // Chart windows hide the title; other windows without code modes show it greyed.
    m_menu->menuAction()->setVisible(!tv::wndkinds::has(type, WndChart));
    setMenuEnabled(false);
}
