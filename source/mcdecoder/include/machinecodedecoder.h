#pragma once

#include <QString>
#include <QStringList>

class instructionDefinition;

// Turns the machine code an RZ50-family controller returns (16-bit words as hexadecimal
// texts, the constant pool as two hexadecimal characters per byte, and the notes, each
// ended by a NUL) back into instruction-list lines, appended to lines. The notes used
// are taken off the front of notes.
void decodeMachineCode(const QStringList &words, QStringList &lines, const QString &pool,
                       QString &notes);

// The text of a constant operand at a character offset into the pool.
QString decodeConstantOperand(const instructionDefinition *definition, int operandIndex, int offset,
                              bool hex, const QString &pool);
