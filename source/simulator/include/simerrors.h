#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>

class instructionDefinition;

// The simulator reports faults in its own device memory, as the controller does:
// SM8004 with the smallest code in D8004, program errors in SM8066/D8066, operation
// errors in SM8067/D8067, the program step of the failing line in D8069 and the
// watchdog error 6105 in SM8061/D8061.

void recordErrorCode(int code);
void setErrorRelayAndRegister(const QString &number, int code);
void reportProgramError(int code);
void reportOperationError(int code);
void recordErrorStep();
void raiseWatchdogError();

// The error-step context: the program being run and the index of the line about to run.
void setErrorStepProgram(const QStringList &lines);
inline void setErrorStepIndex(int index);
int errorStepIndex();

// How many program steps one line takes, given its catalogue definition and operands.
// The default takes the catalogue's step count; the ladder element objects, which know
// the operand-dependent sizes of contacts and coils, can install a finer one.
using ErrorStepCounter = std::function<int(const instructionDefinition &, const QStringList &)>;
void setErrorStepCounter(ErrorStepCounter counter);

// The master-control nesting stack and its gate.
struct McEntry
{
    int level;
    bool condition;
};
void pushMcEntry(int level, bool condition);
int mcStackDepth();
bool mcTopIsLevel(int level);
bool mcStackHasLevel(int level);
void popMcThroughLevel(int level);
void clearMcStack();
inline bool mcConditionOn();

// Read inline at every line of the scan.
namespace simdetail {
extern std::atomic<int> errorStepIndex;
extern bool mcGateOn; // the stack is empty or its top entry's condition is on
} // namespace simdetail

inline void setErrorStepIndex(int index)
{
    simdetail::errorStepIndex.store(index, std::memory_order_relaxed);
}

inline bool mcConditionOn()
{
    return simdetail::mcGateOn;
}

// Packed BCD: byte 0 holds the two lowest decimal digits.
int intToBcdBytes(int value, unsigned char *out, int count);
int bcdBytesToInt(std::uint32_t bytes, int count);
