/*
 * Records simulator errors in the M and D areas, holds the master-control stack and converts
 * between integers and BCD bytes. A program or operation error first goes through recordErrorCode,
 * which keeps the smallest code in element 8004, then sets its own relay and register, and ends in
 * recordErrorStep. That step turns the current line index into a cumulative step count for
 * register 8069, so setErrorStepProgram has to supply the program lines beforehand. The
 * master-control functions share one stack, and each change to it refreshes simdetail::mcGateOn.
 */
#include "simerrors.h"

#include "instructionbaseclass.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "simdevicememory.h"

#include <atomic>
#include <vector>

namespace {

QStringList g_errorStepLines;
// Program steps up to and including each line, worked out at the first error of a
// program (the catalogue does not change while a program runs).
std::vector<int> g_stepsThrough;
ErrorStepCounter g_stepCounter;
std::vector<McEntry> g_mcStack;

constexpr int kErrorFlag = 8004;
constexpr int kErrorStep = 8069;
constexpr int kWatchdog = 8061;
constexpr int kWatchdogCode = 6105;

// The error relays and registers lie inside their areas, so these never report again.
void setRelay(int element)
{
    const unsigned char on[4] = {1, 0, 0, 0};
    writeMArea(element, 1, on);
}

void writeRegister(int element, int value)
{
    // Low byte first: 6105 is 0x17D9 and goes out as 0xD9, 0x17. Bits above the low 16 are
    // dropped.
    const unsigned char w[4] = {static_cast<unsigned char>(value & 0xFF),
                                static_cast<unsigned char>((value >> 8) & 0xFF), 0, 0};
    writeDArea(element, 1, w);
}

unsigned readRegister(int element)
{
    unsigned char w[4] = {0, 0, 0, 0};
    readDArea(element, 1, w);
    return unsigned(w[0]) | (unsigned(w[1]) << 8);
}

// The catalogue entry whose mnemonic is exactly the word (case-sensitive).
const instructionDefinition *exactDefinition(const QString &mnemonic)
{
    insModule *ins = insModule::instance();
    if (!ins)
        return nullptr;
    for (const instructionDefinition *d : ins->definitions()) {
        if (d->mnemonic() == mnemonic)
            return d;
    }
    return nullptr;
}

} // namespace

void recordErrorCode(int code)
{
    setRelay(kErrorFlag);
    const unsigned current = readRegister(kErrorFlag);
    // Zero means that no code is stored yet. With 6105 stored, 6700 is ignored and 6100 replaces
    // it.
    if (current != 0 && current < unsigned(code & 0xFFFF))
        return; // the smaller code stays
    writeRegister(kErrorFlag, code);
}

void setErrorRelayAndRegister(const QString &number, int code)
{
    bool ok = false;
    const int element = number.toInt(&ok);
    if (ok) {
        setRelay(element);
        writeRegister(element, code);
    }
    recordErrorStep();
}

void reportProgramError(int code)
{
    recordErrorCode(code);
    setErrorRelayAndRegister(QStringLiteral("8066"), code);
}

void reportOperationError(int code)
{
    recordErrorCode(code);
    setErrorRelayAndRegister(QStringLiteral("8067"), code);
}

// Contacts, coils, SET, RST, PLS and PLF take a size that depends on their operand,
// which only the ladder element knows; everything else has the catalogue's count.
int elementStepCount(const instructionDefinition *d, const QStringList &operands)
{
    insModule *ins = insModule::instance();
    if (d->typeCode() > 24 || operands.isEmpty() || !ins)
        return d->stepCount();
    instructionBaseClass *e = ins->createElement(const_cast<instructionDefinition *>(d), operands);
    if (!e)
        return d->stepCount();
    const int steps = e->stepCount();
    ins->deleteElement(e);
    return steps;
}

void recordErrorStep()
{
    const int index = simdetail::errorStepIndex.load(std::memory_order_relaxed);
    // An index outside the program, or no program at all, leaves register 8069 as it was.
    if (index < 0 || index >= g_errorStepLines.size())
        return;
    if (g_stepsThrough.empty()) {
        int steps = 0;
        for (const QString &line : qAsConst(g_errorStepLines)) {
            // A blank line still splits into one empty word, so first() has something to return.
            const QStringList words = line.simplified().split(QLatin1Char(' '));
            const instructionDefinition *d =
                words.first().isEmpty() ? nullptr : exactDefinition(words.first());
            if (d)
                steps += g_stepCounter ? g_stepCounter(*d, words.mid(1))
                                       : elementStepCount(d, words.mid(1));
            // Lines without a definition repeat the running total, which keeps this list aligned
            // with the program lines. Sizes 1, 0 and 5 give 1, 1 and 6, so index 2 reports 6.
            g_stepsThrough.push_back(steps);
        }
    }
    writeRegister(kErrorStep, g_stepsThrough.at(size_t(index)));
}

void raiseWatchdogError()
{
    setRelay(kErrorFlag);
    const unsigned current = readRegister(kErrorFlag);
    // Same smallest-code rule as in recordErrorCode; the step register is not updated on this
    // path.
    if (current == 0 || current > kWatchdogCode - 1)
        writeRegister(kErrorFlag, kWatchdogCode);
    setRelay(kWatchdog);
    writeRegister(kWatchdog, kWatchdogCode);
}

void setErrorStepProgram(const QStringList &lines)
{
    g_errorStepLines = lines;
    g_stepsThrough.clear();
}

int errorStepIndex()
{
    return simdetail::errorStepIndex.load(std::memory_order_relaxed);
}

void setErrorStepCounter(ErrorStepCounter counter)
{
    g_stepCounter = std::move(counter);
    g_stepsThrough.clear();
}

// --- master control -----------------------------------------------------------------

namespace simdetail {
std::atomic<int> errorStepIndex{0};
bool mcGateOn = true;
} // namespace simdetail

namespace {
void updateMcGate()
{
    // Only the innermost entry decides; the conditions of outer entries are not combined with it
    // here.
    simdetail::mcGateOn = g_mcStack.empty() || g_mcStack.back().condition;
}
} // namespace

void pushMcEntry(int level, bool condition)
{
    g_mcStack.push_back({level, condition});
    updateMcGate();
}

int mcStackDepth()
{
    return int(g_mcStack.size());
}

bool mcTopIsLevel(int level)
{
    return !g_mcStack.empty() && g_mcStack.back().level == level;
}

bool mcStackHasLevel(int level)
{
    for (const McEntry &e : g_mcStack) {
        if (e.level == level)
            return true;
    }
    return false;
}

void popMcThroughLevel(int level)
{
    // Entries nested inside the level go with it: levels 0, 1, 2 popped through 1 leave 0. A level
    // that is not on the stack empties it, which mcStackHasLevel can rule out first.
    while (!g_mcStack.empty()) {
        const bool found = g_mcStack.back().level == level;
        g_mcStack.pop_back();
        if (found)
            break;
    }
    updateMcGate();
}

void clearMcStack()
{
    g_mcStack.clear();
    updateMcGate();
}

// --- BCD ----------------------------------------------------------------------------

int intToBcdBytes(int value, unsigned char *out, int count)
{
    // Each byte takes two decimal digits, lowest pair first: 1234 with count 2 gives 0x34, 0x12.
    // Digits that do not fit into count bytes are lost.
    for (int k = 0; k < count; ++k) {
        const int r = value % 100;
        out[k] = static_cast<unsigned char>(((r / 10) << 4) + ((r % 10) & 0x0F));
        value /= 100;
    }
    return 0;
}

int bcdBytesToInt(std::uint32_t bytes, int count)
{
    int value = 0;
    int scale = 1;
    // The lowest byte holds the lowest digits: 0x1234 with count 2 is 34 + 12 * 100 = 1234. Four
    // bytes are all that the 32-bit argument holds. Nibbles over 9 are not rejected, so 0x1F
    // counts as 25.
    for (int k = 0; k < count && k < 4; ++k) {
        const unsigned b = (bytes >> (8 * k)) & 0xFF;
        value += int((b >> 4) * 10 + (b & 15)) * scale;
        scale *= 100;
    }
    return value;
}
