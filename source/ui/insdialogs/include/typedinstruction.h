#pragma once

#include <QChar>
#include <QKeyEvent>
#include <QString>

// A letter key that starts typing an instruction in the ladder grids: A to Z, lower case
// or capital (Shift, Caps Lock) alike. With Ctrl, Alt or Meta held it is a shortcut.
inline bool startsInstructionTyping(const QKeyEvent *event)
{
    return event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The letter as typed, the first text of the instruction line.
inline QString typedInstructionLetter(const QKeyEvent *event)
{
    return event->text().isEmpty() ? QString(QChar(event->key())) : event->text();
}
