/*
 * Builds the Edit menu from the actions of ActionEdit and adapts it to the active editor. The
 * constructor fixes the order of the entries and retranslate gives them their texts. The showFor
 * methods then change only enabled and visible flags and record the last switch in m_mode: 1
 * ladder, 3 instruction list, 9 ladder cell. As the actions are shared objects, a change here
 * shows wherever else they are used.
 */
#include "menuedit.h"

#include "actionedit.h"
#include "globalstate.h"

#include <QAction>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

MenuEdit::MenuEdit(ActionEdit *actions, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
{
    auto *window = qobject_cast<QMainWindow *>(parent);
    // In a main window the menu belongs to the menu bar. Otherwise a free-standing menu is made,
    // which the destructor deletes. The title stays empty until retranslate runs at the end.
    m_menu = window ? window->menuBar()->addMenu(QString()) : new QMenu;
    if (!window)
        m_menu->setParent(nullptr);
    ActionEdit *a = actions;
    m_menu->addActions({a->undoAction, a->redoAction});
    m_menu->addSeparator();
    m_menu->addActions(
        {a->cutAction, a->copyAction, a->pasteAction, a->deleteAction, a->selectAllAction});
    m_menu->addSeparator();
    m_menu->addActions({a->insertRowAction, a->delRowAction, a->insertColAction, a->delColAction});
    m_menu->addSeparator();
    m_menu->addActions({a->addNetworkAction, a->addNetworkDownAction, a->delNetworkAction,
                        a->editNetworkAnnotationAction, a->editComponentAnnotationAction,
                        a->editComponentSymbolAction});
    m_menu->addSeparator();
    m_menu->addActions({a->findAction, a->replaceAction, a->gotoAction});
    retranslate();
}

MenuEdit::~MenuEdit()
{
    if (!qobject_cast<QMainWindow *>(parent()))
        delete m_menu;
}

// Has to run again after each language change, because the texts are looked up at the moment of
// the call and then stored in the actions.
void MenuEdit::retranslate()
{
    ActionEdit *a = m_actions;
    m_menu->setTitle(QObject::tr("Edit") + QLatin1String("(&E)"));
    // The mnemonic is added after translation, so translators see the plain word: Undo becomes
    // Undo(&U) and the key is the same in every language. QT_TRANSLATE_NOOP only marks the
    // literals for extraction, and its QObject context must match the QObject::tr used here.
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
    // This action is not an entry of the menu; just its text is kept up to date here.
    a->insertInstructionAction->setText(QObject::tr("Insert Model"));
}

void MenuEdit::setMenuVisible(bool visible)
{
    // The entry in the menu bar is the menu's action, so that is what gets hidden. Hiding the
    // QMenu itself would only close an open popup.
    m_menu->menuAction()->setVisible(visible);
}

// Reads m_rz50, which setRz50Series merely stores, so the series has to be set before this call. A
// later change of series shows only at the next switch.
void MenuEdit::showForLadder()
{
    ActionEdit *a = m_actions;
    // Undoes the disabling done by showForInstructionList, as the actions keep their state between
    // editors.
    for (QAction *x : {a->insertRowAction, a->delRowAction, a->insertColAction, a->delColAction,
                       a->addNetworkAction, a->addNetworkDownAction, a->delNetworkAction})
        x->setEnabled(true);
    a->selectAllAction->setVisible(m_rz50);
    a->editNetworkAnnotationAction->setVisible(true);
    a->editComponentAnnotationAction->setVisible(!m_rz50);
    a->editComponentSymbolAction->setVisible(m_rz50);
    if (m_rz50)
        a->editComponentSymbolAction->setEnabled(true);
    m_mode = 1;
}

void MenuEdit::showForInstructionList()
{
    ActionEdit *a = m_actions;
    for (QAction *x : {a->insertRowAction, a->delRowAction, a->insertColAction, a->delColAction})
        x->setEnabled(false);
    // In an instruction list these work on the RZ50 series only. Row and column commands are off
    // for both series.
    for (QAction *x :
         {a->addNetworkAction, a->addNetworkDownAction, a->delNetworkAction, a->selectAllAction})
        x->setEnabled(m_rz50);
    for (QAction *x : {a->editNetworkAnnotationAction, a->editComponentAnnotationAction,
                       a->editComponentSymbolAction})
        x->setVisible(false);
    m_mode = 3;
}

// Called as the selection moves in the ladder. With a network selected offline, its annotation can
// be edited and the column commands are off; with a cell selected it is the reverse. Online the
// column commands are off in both cases.
void MenuEdit::showForLadderCell(bool networkSelected)
{
    ActionEdit *a = m_actions;
    const bool online = isMonitoringOrSimulating();
    // Nothing is disabled here while online: these four keep the state they had.
    if (!online) {
        for (QAction *x : {a->addNetworkAction, a->addNetworkDownAction, a->delNetworkAction,
                           a->selectAllAction})
            x->setEnabled(true);
    }
    a->editNetworkAnnotationAction->setEnabled(networkSelected);
    a->insertColAction->setEnabled(!online && !networkSelected);
    a->delColAction->setEnabled(!online && !networkSelected);
    m_headerFlag = networkSelected;
    m_mode = 9;
}

void MenuEdit::popupAtCursor(QContextMenuEvent *)
{
    // The event is not used. The menu opens at the global mouse position, and exec returns only
    // when it has closed.
    m_menu->exec(QCursor::pos());
}

void MenuEdit::setUndoEnabled(bool enabled)
{
    m_actions->undoAction->setEnabled(enabled);
}

void MenuEdit::setRedoEnabled(bool enabled)
{
    m_actions->redoAction->setEnabled(enabled);
}

void MenuEdit::setAnnotationEnabled(bool enabled)
{
    m_actions->editComponentAnnotationAction->setEnabled(enabled);
}
