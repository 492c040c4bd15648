/*
 * Builds the ladder editing actions and turns their triggers into signals for whoever edits the
 * ladder. Instructions go out through insert as a number on insterIns, vertical lines as
 * insterVLine with true or false, and a deletion as removeIns. Each of these paths asks open()
 * first, so nothing is emitted while it returns false. The tables in the constructor and in
 * commandId run in the same order, which ties each id to its action.
 */
#include "resourceicon.h"
#include "actionladdertool.h"

#include "commandregistry.h"
#include "plc.h"
#include "shortcutguard.h"

#include <QAction>
#include <QIcon>

actionLadderTool::actionLadderTool(QObject *parent)
    : QObject(parent)
{
    struct Row
    {
        const char *icon;
        const char *shortcut;
        void (actionLadderTool::*slot)();
    };
    // The position of a row is its identity: commandId, m_actions and the indexes ResultPulse and
    // ResultFall all count on it. Index 4, for example, is Ctrl+5, addOutputSlot and
    // "ladder.output". A new row needs its id at the same place.
    const Row rows[Count] = {
        {"instruction_normal_open_small", "Ctrl+1", &actionLadderTool::addNormalOpenSlot},
        {"instruction_normal_close_small", "Ctrl+2", &actionLadderTool::addNormalCloseSlot},
        {"instruction_pulse_small", "Ctrl+3", &actionLadderTool::addPulseSlot},
        {"instruction_fall_small", "Ctrl+4", &actionLadderTool::addFallSlot},
        {"instruction_output_small", "Ctrl+5", &actionLadderTool::addOutputSlot},
        {"instruction_set_small", "Ctrl+6", &actionLadderTool::addSetSlot},
        {"instruction_reset_small", "Ctrl+7", &actionLadderTool::addResetSlot},
        {"instruction_recombination_small", "Ctrl+8", &actionLadderTool::addRecombinationSlot},
        {"instruction_subprogram_small", "Ctrl+9", &actionLadderTool::addSubprogramSlot},
        {"instruction_programlib_small", "Ctrl+0", &actionLadderTool::slotAddLib},
        {"instruction_h_line_small", "Ctrl+Right", &actionLadderTool::addHLineSlot},
        {"instruction_pulse_OnOff_small", nullptr, &actionLadderTool::addPulseOnOffSlot},
        {"instruction_fall_OffOn_small", nullptr, &actionLadderTool::addFallOffOnSlot},
        {"instruction_inversion_small", nullptr, &actionLadderTool::addInversionSlot},
        {"instruction_v_line_small", "Ctrl+Down", &actionLadderTool::addVLineSlot},
        {"instruction_v_line_remove_small", nullptr, &actionLadderTool::removeVLine},
        {"instruction_delete", "Ctrl+D", &actionLadderTool::removeCurIns},
    };
    for (const Row &row : rows) {
        auto *a = new QAction(this);
        a->setIcon(
            tv::resourceIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(row.icon))));
        // A null shortcut marks a command without a key. It needs no event filter, since the
        // filter exists only to hold back keys.
        if (row.shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            a->installEventFilter(this);
        }
        connect(a, &QAction::triggered, this, row.slot);
        m_actions.append(a);
    }
    // These two start disabled. setActionsEnabled makes no exception for them and switches them
    // together with the rest.
    m_actions[ResultPulse]->setEnabled(false);
    m_actions[ResultFall]->setEnabled(false);
}

const char *actionLadderTool::commandId(int index)
{
    static const char *const ids[Count] = {
        "ladder.normalOpen",
        "ladder.normalClose",
        "ladder.pulse",
        "ladder.fall",
        "ladder.output",
        "ladder.set",
        "ladder.reset",
        "ladder.recombination",
        "ladder.subProgram",
        "ladder.programLibrary",
        "ladder.horizontalLine",
        "ladder.resultPulse",
        "ladder.resultFall",
        "ladder.inversion",
        "ladder.verticalLine",
        "ladder.removeVerticalLine",
        "ladder.deleteInstruction",
    };
    // An index outside the table gives an empty id instead of reading past the array.
    return index >= 0 && index < Count ? ids[index] : "";
}

void actionLadderTool::registerCommands(CommandRegistry &registry) const
{
    // Each action is registered under the "ladder" name, apart from the SFC set, which uses some
    // of the same keys.
    for (int i = 0; i < Count; ++i)
        registry.add(QLatin1String(commandId(i)), m_actions.value(i), QStringLiteral("ladder"));
}

void actionLadderTool::setActionsEnabled(bool enabled)
{
    for (QAction *a : qAsConst(m_actions))
        a->setEnabled(enabled);
}

// Keys typed into the monitor dock never insert into the ladder.
bool actionLadderTool::eventFilter(QObject *, QEvent *event)
{
    // Returning true ends the event here, so the action is not triggered by that key.
    return shortcutguard::swallows(event);
}

// The single way out for instruction numbers. open() is asked at each trigger, so an action left
// enabled does nothing while it returns false.
void actionLadderTool::insert(int code)
{
    if (open())
        emit insterIns(code);
}

void actionLadderTool::addNormalOpenSlot()
{
    insert(1);
}
void actionLadderTool::addNormalCloseSlot()
{
    insert(4);
}
void actionLadderTool::addPulseSlot()
{
    insert(7);
}
void actionLadderTool::addFallSlot()
{
    insert(10);
}
void actionLadderTool::addOutputSlot()
{
    insert(20);
}
void actionLadderTool::addSetSlot()
{
    insert(21);
}
void actionLadderTool::addResetSlot()
{
    insert(22);
}
// The RZ50 series asks for its own recombination element, taken at the moment of use.
void actionLadderTool::addRecombinationSlot()
{
    // The sign matters: -100 is not a variant of the 100 sent for a subprogram, so receivers must
    // compare the whole number.
    insert(isRZ50Series() ? -100 : 200);
}
void actionLadderTool::addSubprogramSlot()
{
    insert(100);
}
void actionLadderTool::slotAddLib()
{
    insert(116);
}
void actionLadderTool::addHLineSlot()
{
    // Zero is a real code here, the horizontal line, and must not be taken for "no instruction".
    insert(0);
}
void actionLadderTool::addPulseOnOffSlot()
{
    insert(29);
}
void actionLadderTool::addFallOffOnSlot()
{
    insert(30);
}
void actionLadderTool::addInversionSlot()
{
    insert(18);
}
void actionLadderTool::addVLineSlot()
{
    // Vertical lines have their own signal and bypass insert, so the open() test is repeated. True
    // adds a line and false, in removeVLine, takes it away.
    if (open())
        emit insterVLine(true);
}
void actionLadderTool::removeVLine()
{
    if (open())
        emit insterVLine(false);
}
void actionLadderTool::removeCurIns()
{
    if (open())
        emit removeIns();
}
