#pragma once

#include <QString>
#include <QStringList>

// Every executable mnemonic of an instruction line is dispatched to a plain handler
// function with its operand list (a copy) and its instruction key (the position of the
// line: base plus index), which handlers use for per-instance memory.
using SimInstructionHandler = void (*)(QStringList operands, int key);

void registerInstructionHandler(const QString &mnemonic, SimInstructionHandler handler);
// Zeroes the device memory, then registers every row of the handler table.
void registerAllInstructionHandlers();
// Calls the mnemonic's handler; an unknown mnemonic or one without a handler is ignored.
void dispatchInstruction(const QString &mnemonic, const QStringList &operands, int key);

// The handler registered for a mnemonic (case-sensitive); null when there is none.
SimInstructionHandler instructionHandler(const QString &mnemonic);
bool isInstructionRegistered(const QString &mnemonic);
// True when a line of the mnemonic does what the controller does: it has a handler, or
// the interpreter runs it (program flow, block ends). Whether or not the registry is
// filled yet.
bool simulatorExecutes(const QString &mnemonic);
int registeredInstructionCount();

// The handler table: its mnemonics in registration order (one name appears twice), and
// the family each belongs to.
QStringList instructionRegistrationOrder();
QString instructionFamily(const QString &mnemonic);

// Empties the edge memories of the instruction families that keep one.
void clearFamilyPulseStates();
