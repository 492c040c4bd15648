/*
 * Builds the editing actions of the shell and turns each trigger into a signal, so the code that
 * does the editing stays outside this class. The constructor creates the actions through make(),
 * which ties each one to a private step that first asks open() and emits its signal only if that
 * returns true. registerCommands() then publishes the same action objects under fixed text ids.
 * Actions made with the filter flag also send their events through eventFilter(), which can stop a
 * shortcut before it becomes a trigger.
 */
#include "resourceicon.h"
#include "actionedit.h"

#include "commandregistry.h"
#include "shortcutguard.h"

#include <QAction>
#include <QIcon>

// The two flags that end each make() call are the initial enabled state and whether the event
// filter is installed. Redo passes false, true: it starts disabled and filtered. Insert column
// passes true, false: it starts enabled and unfiltered.
ActionEdit::ActionEdit(QObject *parent)
    : QObject(parent)
{
    redoAction = make("Ctrl+Y", ":/images/edit_Redo.png", &ActionEdit::redoActionSlot, false, true);
    undoAction = make("Ctrl+Z", ":/images/edit_Undo.png", &ActionEdit::undoActionSlot, false, true);
    cutAction = make("Ctrl+X", ":/images/edit_Cut.png", &ActionEdit::cutActionSlot, true, true);
    copyAction = make("Ctrl+C", ":/images/edit_Copy.png", &ActionEdit::copyActionSlot, true, true);
    pasteAction =
        make("Ctrl+V", ":/images/edit_Paste.png", &ActionEdit::pasteActionSlot, true, true);
    deleteAction = make("Del", ":/images/edit_Del.png", &ActionEdit::deleteActionSlot, true, true);
    // The null icon makes make() skip setIcon(), so this action has no picture.
    selectAllAction = make("Ctrl+A", nullptr, &ActionEdit::selectAllActionSlot, true, true);
    insertInstructionAction = make("Insert", ":/images/edit_InsertInstructions.png",
                                   &ActionEdit::insertInstructionSlot, true, true);
    insertRowAction =
        make("Ctrl+Insert", ":/images/edit_InsertRow.png", &ActionEdit::insertRowSlot, true, true);
    delRowAction =
        make("Ctrl+Delete", ":/images/edit_DelRow.png", &ActionEdit::delRowSlot, true, true);
    // The two column actions pass false for the filter, so their shortcuts never reach
    // eventFilter().
    insertColAction = make("Shift+Insert", ":/images/edit_InsertCol.png",
                           &ActionEdit::insertColSlot, true, false);
    delColAction =
        make("Shift+Delete", ":/images/edit_DelCol.png", &ActionEdit::delColSlot, true, false);
    addNetworkAction =
        make("F3", ":/images/edit_AddNetwork.png", &ActionEdit::addNetworkSlot, false, true);
    addNetworkDownAction = make("Alt+Insert", ":/images/edit_AddNetwork.png",
                                &ActionEdit::addNetworkDownSlot, false, true);
    delNetworkAction =
        make("Shift+F3", ":/images/edit_DelNetwork.png", &ActionEdit::delNetworkSlot, false, true);
    editNetworkAnnotationAction = make("Ctrl+M", ":/images/edit_AddNetworkAnnotation.png",
                                       &ActionEdit::editNetworkAnnotaionSlot, false, true);
    editComponentAnnotationAction = make("Ctrl+E", ":/images/edit_AddComponentAnnotation.png",
                                         &ActionEdit::editComponentAnnotationSlot, false, true);
    editComponentSymbolAction = make("Ctrl+R", ":/images/edit_AddComponentAnnotation.png",
                                     &ActionEdit::editComponentSymbolSlot, false, true);
    findAction = make("Ctrl+F", ":/images/edit_Find.png", &ActionEdit::findSlot, true, true);
    replaceAction =
        make("Ctrl+H", ":/images/edit_Replace.png", &ActionEdit::replaceSlot, true, true);
    gotoAction = make("Ctrl+G", ":/images/edit_Goto.png", &ActionEdit::gotoSlot, true, true);
}

ActionEdit::~ActionEdit() = default;

// The action is a child of this object, which therefore deletes it; the destructor needs no code
// for that.
QAction *ActionEdit::make(const char *shortcut, const char *icon, void (ActionEdit::*slot)(),
                          bool enabled, bool filtered)
{
    auto *a = new QAction(this);
    a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    if (icon)
        a->setIcon(tv::resourceIcon(QString::fromLatin1(icon)));
    // triggered carries a checked flag, but the slot type takes no arguments, so Qt drops it.
    connect(a, &QAction::triggered, this, slot);
    a->setEnabled(enabled);
    // Qt delivers a pressed shortcut to the action as an event, and the filter sees it before the
    // action does. A menu click or a trigger() call activates the action directly and does not
    // pass the filter.
    if (filtered)
        a->installEventFilter(this);
    return a;
}

void ActionEdit::registerCommands(CommandRegistry &registry) const
{
    // The ids are string literals, which live as long as the program, so the QLatin1String views
    // built from them below never dangle.
    const std::pair<const char *, QAction *> table[] = {
        {"edit.undo", undoAction},
        {"edit.redo", redoAction},
        {"edit.cut", cutAction},
        {"edit.copy", copyAction},
        {"edit.paste", pasteAction},
        {"edit.delete", deleteAction},
        {"edit.selectAll", selectAllAction},
        {"edit.insertInstruction", insertInstructionAction},
        {"edit.insertRow", insertRowAction},
        {"edit.deleteRow", delRowAction},
        {"edit.insertColumn", insertColAction},
        {"edit.deleteColumn", delColAction},
        {"edit.addNetwork", addNetworkAction},
        {"edit.addNetworkDown", addNetworkDownAction},
        {"edit.deleteNetwork", delNetworkAction},
        {"edit.networkAnnotation", editNetworkAnnotationAction},
        {"edit.componentAnnotation", editComponentAnnotationAction},
        {"edit.componentSymbol", editComponentSymbolAction},
        {"edit.find", findAction},
        {"edit.replace", replaceAction},
        {"edit.goto", gotoAction},
    };
    for (const auto &[id, action] : table)
        registry.add(QLatin1String(id), action);
}

// Keys typed into the monitor dock are not Edit commands.
bool ActionEdit::eventFilter(QObject *, QEvent *event)
{
    // True ends the event here and the action does not fire; false lets it through. The watched
    // object is ignored, so the same rule holds for each filtered action.
    return shortcutguard::swallows(event);
}

// open() is asked at the moment of the trigger, so even an enabled action does nothing when it
// returns false. The slots below follow the same pattern.
void ActionEdit::redoActionSlot()
{
    if (open())
        emit redoData();
}
void ActionEdit::undoActionSlot()
{
    if (open())
        emit undoData();
}
void ActionEdit::cutActionSlot()
{
    if (open())
        emit cutData();
}
void ActionEdit::copyActionSlot()
{
    if (open())
        emit copyData();
}
void ActionEdit::pasteActionSlot()
{
    if (open())
        emit pasteData();
}
void ActionEdit::deleteActionSlot()
{
    if (open())
        emit deleteData();
}
void ActionEdit::selectAllActionSlot()
{
    if (open())
        emit selectAllData();
}
void ActionEdit::insertInstructionSlot()
{
    if (open())
        emit insertIns();
}
void ActionEdit::insertRowSlot()
{
    if (open())
        emit insertRowData();
}
void ActionEdit::delRowSlot()
{
    if (open())
        emit delRowData();
}
void ActionEdit::insertColSlot()
{
    if (open())
        emit insertColData();
}
void ActionEdit::delColSlot()
{
    if (open())
        emit delColData();
}
// Both network insertions emit addNetworkData and differ only in its argument: true here, false
// from addNetworkDownSlot(). A receiver must read the flag to tell them apart.
void ActionEdit::addNetworkSlot()
{
    if (open())
        emit addNetworkData(true);
}
void ActionEdit::addNetworkDownSlot()
{
    if (open())
        emit addNetworkData(false);
}
void ActionEdit::delNetworkSlot()
{
    if (open())
        emit delNetworkData();
}
void ActionEdit::editNetworkAnnotaionSlot()
{
    if (open())
        emit editNetworkAnnotaionData();
}
void ActionEdit::editComponentAnnotationSlot()
{
    if (open())
        emit editComponentAnnotationData();
}
void ActionEdit::editComponentSymbolSlot()
{
    if (open())
        emit editComponentSymbolData();
}
void ActionEdit::findSlot()
{
    if (open())
        emit findData();
}
void ActionEdit::replaceSlot()
{
    if (open())
        emit replaceData();
}
void ActionEdit::gotoSlot()
{
    if (open())
        emit gotoData();
}
