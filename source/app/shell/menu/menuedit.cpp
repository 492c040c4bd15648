/*
 * Builds the Edit menu from registered commands and decides which of them are visible and enabled
 * for the window in use. A window change enters through refreshShow, which turns the window's edit
 * profile into a number in m_mode and passes on to setAllEnabledFor. That switches the commands on
 * or off as a group and, when on, lets applyMode call the function for the mode, which narrows the
 * group down. As the number outlives a spell of monitoring or simulation, setAllEnabled(true) can
 * restore the same state afterwards. Chart and ladder views can also call the mode functions
 * directly, between window changes.
 */
#include "menuedit.h"

#include "actionedit.h"
#include "commandregistry.h"
#include "menuplacement.h"

#include "globalstate.h"
#include "plc.h"
#include "userinteraction.h"
#include "wndkindprovider.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

MenuEdit::MenuEdit(ActionEdit *actions, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
{
    // The menu bar owns a menu placed in it and deletes it before this object goes, so
    // only a free menu is deleted here.
    m_menu = menuplacement::addMenu(parent, &m_ownsMenu);
    // The ids below are looked up at once, so the commands must be registered by then. A menu
    // without a parent uses itself as the object to find the registry by.
    const CommandRegistry &r = commandsOf(actions, parent ? parent : this);
    m_menu->addActions(r.commands({"edit.undo", "edit.redo"}));
    m_menu->addSeparator();
    m_menu->addActions(
        r.commands({"edit.cut", "edit.copy", "edit.paste", "edit.delete", "edit.selectAll"}));
    m_menu->addSeparator();
    m_menu->addActions(
        r.commands({"edit.insertRow", "edit.deleteRow", "edit.insertColumn", "edit.deleteColumn"}));
    m_menu->addSeparator();
    m_menu->addActions(
        r.commands({"edit.addNetwork", "edit.addNetworkDown", "edit.deleteNetwork",
                    "edit.networkAnnotation", "edit.componentAnnotation", "edit.componentSymbol"}));
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"edit.find", "edit.replace", "edit.goto"}));
    retranslate();
}

MenuEdit::~MenuEdit()
{
    if (m_ownsMenu)
        delete m_menu;
}

void MenuEdit::retranslate()
{
    ActionEdit *a = m_actions;
    m_menu->setTitle(QObject::tr("Edit") + QLatin1String("(&E)"));
    // tr() on a variable is invisible to the translation extractor, so each text is marked with
    // QT_TRANSLATE_NOOP; its context has to be "QObject", the one QObject::tr looks in. The access
    // key is added after translation, so it is the same in every language: "Undo" becomes
    // "Undo(&U)".
    const auto set = [](QAction *action, const char *text, const char *suffix) {
        action->setText(QObject::tr(text) + QLatin1String(suffix));
    };
    set(a->undoAction, QT_TRANSLATE_NOOP("QObject", "Undo"), "(&U)");
    set(a->redoAction, QT_TRANSLATE_NOOP("QObject", "Redo"), "(&R)");
    set(a->cutAction, QT_TRANSLATE_NOOP("QObject", "Cut"), "(&T)");
    set(a->copyAction, QT_TRANSLATE_NOOP("QObject", "Copy"), "(&C)");
    set(a->pasteAction, QT_TRANSLATE_NOOP("QObject", "Paste"), "(&P)");
    set(a->deleteAction, QT_TRANSLATE_NOOP("QObject", "Del"), "(&D)");
    set(a->selectAllAction, QT_TRANSLATE_NOOP("QObject", "SelectAll"), "(&A)");
    set(a->insertRowAction, QT_TRANSLATE_NOOP("QObject", "Insert Row"), "(&I)");
    set(a->delRowAction, QT_TRANSLATE_NOOP("QObject", "Delete Row"), "(&L)");
    set(a->insertColAction, QT_TRANSLATE_NOOP("QObject", "Insert Column"), "(&A)");
    set(a->delColAction, QT_TRANSLATE_NOOP("QObject", "Delete Column"), "(&B)");
    set(a->addNetworkAction, QT_TRANSLATE_NOOP("QObject", "Add NetWork"), "(&N)");
    set(a->addNetworkDownAction, QT_TRANSLATE_NOOP("QObject", "Add NetWork Down"), "(&U)");
    set(a->delNetworkAction, QT_TRANSLATE_NOOP("QObject", "Delete NetWork"), "(&S)");
    set(a->editNetworkAnnotationAction, QT_TRANSLATE_NOOP("QObject", "Edit NetWork Annotation"),
        "(&M)");
    set(a->editComponentAnnotationAction, QT_TRANSLATE_NOOP("QObject", "Edit Component Annotation"),
        "(&E)");
    set(a->editComponentSymbolAction, QT_TRANSLATE_NOOP("QObject", "Edit Component Symbol"),
        "(&R)");
    set(a->findAction, QT_TRANSLATE_NOOP("QObject", "Find"), "(&E)");
    set(a->replaceAction, QT_TRANSLATE_NOOP("QObject", "Replace"), "(&R)");
    set(a->gotoAction, QT_TRANSLATE_NOOP("QObject", "Goto"), "(&G)");
    // This action is not an entry of the menu, so it gets no access key, but its text is
    // translated here with the others.
    a->insertInstructionAction->setText(QObject::tr("Insert Model"));
}

void MenuEdit::setMenuVisible(bool visible)
{
    // A menu on the bar is shown or hidden through its action; making the QMenu itself visible
    // would pop it up.
    m_menu->menuAction()->setVisible(visible);
}

namespace {

void setEnabled(std::initializer_list<QAction *> actions, bool on)
{
    for (QAction *a : actions)
        a->setEnabled(on);
}

void setVisible(std::initializer_list<QAction *> actions, bool on)
{
    for (QAction *a : actions)
        a->setVisible(on);
}

} // namespace

void MenuEdit::showForLadder()
{
    ActionEdit *a = m_actions;
    const bool rz50 = isRZ50Series();
    setEnabled({a->insertRowAction, a->delRowAction, a->insertColAction, a->delColAction,
                a->addNetworkAction, a->addNetworkDownAction, a->delNetworkAction},
               true);
    // The RZ50 series has select all and the component symbol, the others have the component
    // annotation. The pair is set in both directions because the project opened before may have
    // been of the other kind.
    a->selectAllAction->setVisible(rz50);
    a->editNetworkAnnotationAction->setVisible(true);
    a->editComponentAnnotationAction->setVisible(!rz50);
    a->editComponentSymbolAction->setVisible(rz50);
    if (rz50)
        a->editComponentSymbolAction->setEnabled(true);
    // The number is the case under which applyMode calls this function again. The functions below
    // do the same, so a number and its case must be changed together.
    m_mode = 1;
}

void MenuEdit::showForSfcStepCode()
{
    ActionEdit *a = m_actions;
    setEnabled({a->insertRowAction, a->delRowAction}, true);
    setEnabled(
        {a->addNetworkAction, a->addNetworkDownAction, a->delNetworkAction, a->selectAllAction},
        false);
    a->editNetworkAnnotationAction->setVisible(false);
    a->editComponentAnnotationAction->setVisible(true);
    // Making it visible is not enough: showForSfcChart leaves this same action disabled, and the
    // user comes here from the chart.
    a->editComponentAnnotationAction->setEnabled(true);
    m_mode = 2;
}

void MenuEdit::showForInstructionList()
{
    ActionEdit *a = m_actions;
    const bool rz50 = isRZ50Series();
    setEnabled({a->insertRowAction, a->delRowAction, a->insertColAction, a->delColAction}, false);
    // Networks can be edited in an instruction list for the RZ50 series alone; row and column
    // commands are off for both kinds.
    setEnabled(
        {a->addNetworkAction, a->addNetworkDownAction, a->delNetworkAction, a->selectAllAction},
        rz50);
    setVisible({a->editNetworkAnnotationAction, a->editComponentAnnotationAction,
                a->editComponentSymbolAction},
               false);
    m_mode = 3;
}

// Modes 4 to 7: rows only where the table has rows; nothing else.
namespace {
// Cut, copy, paste, delete and replace are left alone here; setAllEnabledFor has set them before
// it applies the mode.
void showForTable(ActionEdit *a, bool rows)
{
    setEnabled({a->insertRowAction, a->delRowAction}, rows);
    setEnabled({a->insertColAction, a->delColAction, a->addNetworkAction, a->addNetworkDownAction,
                a->delNetworkAction, a->selectAllAction},
               false);
    setVisible({a->editNetworkAnnotationAction, a->editComponentAnnotationAction,
                a->editComponentSymbolAction},
               false);
}
} // namespace

void MenuEdit::showForSymbolTable()
{
    showForTable(m_actions, true);
    m_mode = 4;
}

void MenuEdit::showForCrossReference()
{
    showForTable(m_actions, false);
    m_mode = 5;
}

void MenuEdit::showForMonitorOrDataBlock()
{
    showForTable(m_actions, true);
    m_mode = 6;
}

void MenuEdit::showForBatchMonitor()
{
    showForTable(m_actions, false);
    m_mode = 7;
}

void MenuEdit::showForSfcChart()
{
    ActionEdit *a = m_actions;
    setEnabled({a->insertRowAction, a->delRowAction, a->insertColAction, a->delColAction,
                a->addNetworkAction, a->addNetworkDownAction, a->delNetworkAction,
                a->selectAllAction},
               false);
    setVisible({a->editNetworkAnnotationAction, a->editComponentSymbolAction}, false);
    a->editComponentAnnotationAction->setVisible(true);
    // Visible but grey: the annotation belongs to a step's code, and entering that code enables
    // it.
    a->editComponentAnnotationAction->setEnabled(false);
    m_mode = 8;
}

// Follows the cursor inside a ladder. Offline on a network header, the network commands and the
// annotation are on and the column commands off; on an ordinary cell the last two swap. Online,
// the network and column commands are off wherever the cursor is.
void MenuEdit::showForLadderCell(bool onNetworkHeader)
{
    ActionEdit *a = m_actions;
    const bool online = isMonitoringOrSimulating();
    setEnabled(
        {a->addNetworkAction, a->addNetworkDownAction, a->delNetworkAction, a->selectAllAction},
        !online);
    a->editNetworkAnnotationAction->setEnabled(onNetworkHeader);
    a->insertColAction->setEnabled(!online && !onNetworkHeader);
    a->delColAction->setEnabled(!online && !onNetworkHeader);
    // Kept so that applyMode can repeat this mode later, when no cell is at hand to ask.
    m_headerFlag = onNetworkHeader;
    m_mode = 9;
}

// The Edit actions are set before the signal goes out, so a receiver finds this menu already in
// step-code mode.
void MenuEdit::showForSfcStepCodeArea()
{
    showForSfcStepCode();
    emit stepCodeAreaEntered();
}

void MenuEdit::applyMode(int mode)
{
    switch (mode) {
    case 1: showForLadder(); break;
    case 2: showForSfcStepCode(); break;
    case 3: showForInstructionList(); break;
    case 4: showForSymbolTable(); break;
    case 5: showForCrossReference(); break;
    case 6: showForMonitorOrDataBlock(); break;
    case 7: showForBatchMonitor(); break;
    case 8: showForSfcChart(); break;
    case 9: showForLadderCell(m_headerFlag); break;
    // A number without a case, such as one from before the first window, changes nothing.
    default: break;
    }
}

// Monitor tables stay editable while monitoring.
void MenuEdit::setAllEnabled(bool enabled)
{
    // For callers that do not know the window, the current one is looked up; refreshShow passes
    // the type it was told instead.
    setAllEnabledFor(getCurrentWndType(), enabled);
}

// The order is wide first, then narrow. For a symbol table, enabling turns the column commands on
// and applyMode turns them off again. When disabling, the mode is not applied, since it would
// re-enable some commands, but m_mode is kept. A kind that is editable online keeps its row and
// clipboard commands even with enabled false.
void MenuEdit::setAllEnabledFor(int kind, bool enabled)
{
    ActionEdit *a = m_actions;
    setEnabled({a->cutAction, a->copyAction, a->pasteAction, a->deleteAction, a->insertRowAction,
                a->delRowAction, a->replaceAction},
               tv::wndkinds::has(kind, WndEditableOnline) || enabled);
    setEnabled({a->insertInstructionAction, a->insertColAction, a->delColAction,
                a->addNetworkAction, a->addNetworkDownAction, a->delNetworkAction,
                a->selectAllAction},
               enabled);
    if (enabled)
        applyMode(m_mode);
}

void MenuEdit::refreshShow(WND_TYPE type, int value, QString)
{
    const WndEditProfile profile = tv::wndkinds::editProfile(type);
    // This switch just picks the mode; nothing is enabled until setAllEnabledFor below. A program
    // in a code mode other than these two, or a profile without a case, keeps the mode chosen
    // before.
    switch (profile) {
    case WndEditProfile::Program:
        if (value == CODE_LD)
            m_mode = 1;
        else if (value == CODE_IL)
            m_mode = 3;
        break;
    case WndEditProfile::SymbolTable: m_mode = 4; break;
    case WndEditProfile::RegisterTable: m_mode = 6; break;
    case WndEditProfile::BatchMonitor: m_mode = 7; break;
    case WndEditProfile::CrossReference: m_mode = 5; break;
    case WndEditProfile::Chart: m_mode = 8; break;
    default: break;
    }
    // Every kind with a mode has Edit commands (a table's Undo, Redo and Replace among
    // them) that the menu bar must lead to, also when the window before had none.
    setMenuVisible(profile != WndEditProfile::None);
    // The window just reported is the MDI area's current one.
    setAllEnabledFor(type, !isMonitoringOrSimulating());
    // No window at all.
    if (!tv::wndkinds::provider(type))
        disableWithoutWindow();
}

// Called last in refreshShow, because setAllEnabledFor has just switched cut and delete on when
// nothing is online.
void MenuEdit::disableWithoutWindow()
{
    ActionEdit *a = m_actions;
    setEnabled({a->undoAction, a->redoAction, a->cutAction, a->deleteAction}, false);
}

// Through the interaction seam, like every other context menu.
void MenuEdit::popupAtCursor(QContextMenuEvent *)
{
    tv::ui::execMenu(m_menu, QCursor::pos());
}

// Undo and Redo are in none of the mode lists, so what is set here lasts through mode changes
// until no window is left.
void MenuEdit::setUndoEnabled(bool enabled)
{
    m_actions->undoAction->setEnabled(enabled);
}

void MenuEdit::setRedoEnabled(bool enabled)
{
    m_actions->redoAction->setEnabled(enabled);
}

// Holds until a mode function sets the action again: the SFC chart disables it and a step's code
// enables it.
void MenuEdit::setAnnotationEnabled(bool enabled)
{
    m_actions->editComponentAnnotationAction->setEnabled(enabled);
}
