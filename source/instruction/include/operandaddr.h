#pragma once

#include "instructionbaseclass.h"

#include <QList>
#include <QStringList>

// Cuts an operand text into its letter runs and its number runs ("-" and "." count as
// digits; A to F too when the text holds an H; an E constant is "E" and the rest).
void lexOperand(const QString &text, QStringList &names, QStringList &numbers);

// Resolves every code operand of the element into out. False when the element has no
// operands or an operand cannot be resolved (the records built so far stay in out);
// failedOperand, when given, receives the position of the failing operand.
bool encodeInstruction(instructionBaseClass *element, QList<OperandAddr *> &out,
                       int *failedOperand = nullptr);

// Deletes the records with their device and index parts and empties the list.
void freeOperandAddrs(QList<OperandAddr *> &list);
