#pragma once

#include "simdevicememory.h"

#include <QString>

// Operand texts of the compiled instruction list (K100, H0FF, E1.5, D200, K4M0, D0Z1,
// SM8000) turned into addresses and values of the device memory. Operand texts passed
// by reference may be shortened in place (K-digit prefix, index suffix); callers pass
// copies. Widths: 1 bit, 2 16-bit word, 4 32-bit; counts: bits for bit devices, 16-bit
// words for word devices.

// Device address: area letter ("TV", "CV", "32CV" for the values of timers and
// counters when a word is wanted), element number (index register added) and count.
bool parseOperandAddress(QString &text, int width, QString &letter, int &number);
bool parseOperandAddressCount(QString &text, int width, QString &letter, int &number, int &count);

// Values.
bool parseConstantOperand(QString &operand, int width, void *out);
bool parseFloatOperand(QString &operand, int width, float &out);
bool readOperandValue(QString &operand, int width, int count, void *out);
bool writeOperandValue(QString &operand, int width, int count, const void *in);
int readStepState(QString operand, int &step);
bool jumpTargetMatches(QString &jump, QString &label);

// An operand resolved once for the value operations: what the register table decides
// stays fixed; the index register is read at each access. readOperandValue and
// writeOperandValue are resolveOperandValue followed by one access.
struct SimOperand
{
    // WordBit: one bit (wordBit) of the word at element (D100.5, SD8000.F).
    enum class Kind : std::uint8_t { Area, CounterValue, WordBit };
    Kind kind = Kind::Area;
    SimArea area = SimArea::None; // for CounterValue decided by the element number
    int element = 0;
    int count = 0;
    // Index register, when the operand has one.
    bool indexed = false;
    bool indexIsZ = false;
    bool index32 = false;
    std::uint8_t indexWords = 1;
    int indexNumber = 0;
    std::uint8_t wordBit = 0;
};
bool resolveOperandValue(QString &operand, int width, int count, SimOperand &out);
bool readResolvedOperand(const SimOperand &operand, void *out);
bool writeResolvedOperand(const SimOperand &operand, const void *in);
