// Comparison: the contacts LD=, AND=, OR= ... on 16-bit and 32-bit values, the only
// handlers of the library that change the logic accumulator, and CMP and ZCP in their
// 16-bit, 32-bit and floating-point forms.
#include "siminstructionframe.h"
#include "simfamilies.h"

#include <cmath>

namespace simcompare {
using namespace simframe;
namespace {

// Pulse memory shared by the six CMP and ZCP handler pairs at the end. The contacts do not use it:
// they act on logicAccumulator at each call and write no device, while the CMP and ZCP bodies
// leave the accumulator alone and write three result bits. Both kinds take their operand type from
// a compare routine given as template argument.
PulseMemory g_pulse;

// The contacts fix a code at compile time, the CMP and ZCP bodies pass one at run time. Both
// relation and compareFloatOperands switch on it, so a new code needs a case in each; without one
// it falls to default and counts as false.
enum Code { Equal = 0, Greater = 1, Less = 2, NotEqual = 3, GreaterEqual = 4, LessEqual = 5 };

// Exact comparison for the two integer routines; the floating-point routine has its own switch
// because of its tolerance and NaN rules.
template <typename T>
bool relation(T a, T b, int code)
{
    switch (code) {
    case Equal: return a == b;
    case Greater: return a > b;
    case Less: return a < b;
    case NotEqual: return a != b;
    case GreaterEqual: return a >= b;
    case LessEqual: return a <= b;
    default: return false;
    }
}

// Each call reads both operands anew, the first completely before the second.
// 16-bit: a constant keeps its full value, a device word is signed.
bool compareWordOperands(SimLineOperands &o, int first, int second, int code)
{
    // Two separate statements fix the order of the reads. As arguments of one call, C++ would
    // leave that order open.
    const std::int32_t a = o.int16Full(first);
    const std::int32_t b = o.int16Full(second);
    return relation(a, b, code);
}

// Both values are compared as signed 32-bit numbers, so -1 is less than 0.
bool compareDoubleWordOperands(SimLineOperands &o, int first, int second, int code)
{
    const std::int32_t a = o.int32(first);
    const std::int32_t b = o.int32(second);
    return relation(a, b, code);
}

// Floating point: equal means closer than 1e-8; every relation with a NaN is false.
bool compareFloatOperands(SimLineOperands &o, int first, int second, int code)
{
    const double a = o.floatValue(first, SlotMode::SourceFloat);
    const double b = o.floatValue(second, SlotMode::SourceFloat);
    // The tolerance is absolute, not relative to the size of the values: 1e-9 and 2e-9 are equal,
    // while neighbouring single-precision values near 1 lie further apart than 1e-8. It enters
    // only Equal and NotEqual; the other four relations compare exactly.
    const bool equal = std::fabs(a - b) < 1e-8;
    switch (code) {
    case Equal: return equal;
    case Greater: return a > b;
    case Less: return a < b;
    // With a NaN the difference is a NaN too and equal is false, so !equal alone would make this
    // relation true. The two isnan tests prevent that.
    case NotEqual: return !equal && !std::isnan(a) && !std::isnan(b);
    case GreaterEqual: return a >= b;
    case LessEqual: return a <= b;
    default: return false;
    }
}

using CompareRoutine = bool (*)(SimLineOperands &, int, int, int);

// --- contacts -------------------------------------------------------------------------------

template <CompareRoutine Compare, int Code>
void loadContact(const QStringList &ops, int key)
{
    // With the master control off, the accumulator keeps its old level and no operand is read.
    if (!mcConditionOn())
        return;
    simacc::load(false); // the new level is 0 while the operands are read
    // The third argument depends on the compare routine alone, so contacts that differ only in
    // relation or kind pass the same pointer.
    SimLineOperands o(ops, key, reinterpret_cast<const void *>(Compare));
    // Only the true case needs a write, as the level was loaded with 0 above.
    if (Compare(o, 0, 1, Code))
        logicAccumulator |= 1;
}

// A level of 0 already decides an AND, so the operands are then not read at all and the
// accumulator stays as it is.
template <CompareRoutine Compare, int Code>
void andContact(const QStringList &ops, int key)
{
    if (!mcConditionOn() || !simacc::bit0())
        return;
    SimLineOperands o(ops, key, reinterpret_cast<const void *>(Compare));
    // 0xFE clears bit 0 and keeps bits 1 to 7. A true comparison changes nothing, because bit 0 is
    // known to be 1 here.
    if (!Compare(o, 0, 1, Code))
        logicAccumulator &= 0xFE;
}

// Mirror of andContact: a level of 1 already decides the OR, so the operands are read only while
// bit 0 is 0.
template <CompareRoutine Compare, int Code>
void orContact(const QStringList &ops, int key)
{
    if (!mcConditionOn() || simacc::bit0())
        return;
    SimLineOperands o(ops, key, reinterpret_cast<const void *>(Compare));
    if (Compare(o, 0, 1, Code))
        logicAccumulator |= 1;
}

// --- CMP and ZCP --------------------------------------------------------------------------

// Exactly one of D, D+1, D+2 is set: the one set is written first.
void writeResult(const SimAddress &d, int which)
{
    // Each row starts with the bit to set, followed by the two to clear. With which = 1 the writes
    // are D+1 = 1, D = 0, D+2 = 0. The index must be 0, 1 or 2.
    static const int kOrder[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
    for (int k = 0; k < 3; ++k) {
        const int bit = kOrder[which][k];
        const unsigned char b[4] = {static_cast<unsigned char>(k == 0 ? 1 : 0), 0, 0, 0};
        writeArea(d.area, int(wrapAdd32(d.number, bit)), 1, b);
    }
}

// The destination is resolved first; if that fails, the sources are never read and no bit changes.
template <CompareRoutine Compare>
void compareBody(SimLineOperands &o)
{
    const SimAddress d = o.address(2, SlotMode::Address1);
    if (!d.ok)
        return;
    // Each Compare call reads the sources again. The last branch takes what is neither greater nor
    // equal: S1 below S2, but also a NaN in the floating-point form. For example 7 and 5 set D, 5
    // and 5 set D+1, 5 and 7 set D+2.
    if (Compare(o, 0, 1, Greater))
        writeResult(d, 0);
    else if (Compare(o, 0, 1, Equal))
        writeResult(d, 1);
    else
        writeResult(d, 2);
}

// Operands 0 and 1 are the bounds, 2 is the tested value and 3 the destination. The upper bound is
// kept as an operand index, not as a value, because Compare reads its operands itself.
template <CompareRoutine Compare>
void zoneBody(SimLineOperands &o)
{
    const SimAddress d = o.address(3, SlotMode::Address1);
    if (!d.ok)
        return;
    // With S1 above S2 the zone's upper bound becomes S1 for this execution.
    const int upper = Compare(o, 0, 1, Greater) ? 0 : 1;
    // With bounds 10 and 20, a value of 5 sets D, 15 sets D+1 and 25 sets D+2. With bounds 20 and
    // 10 only 20 itself sets D+1. The LessEqual test against the lower bound is not redundant:
    // with a NaN both it and Greater are false, and the result is D+2.
    if (Compare(o, 0, 2, Greater))
        writeResult(d, 0);
    else if (Compare(o, 0, 2, LessEqual) && Compare(o, 2, upper, LessEqual))
        writeResult(d, 1);
    else
        writeResult(d, 2);
}

} // namespace
} // namespace simcompare

// Defines one global handler sim_Name that forwards to a contact template. Kind chooses how the
// result meets the accumulator, Compare the operand type and Code the relation.
#define TV_SIM_CONTACT(Name, Kind, Compare, Code)                                                  \
    void sim_##Name(QStringList ops, int key)                                                      \
    {                                                                                              \
        simcompare::Kind<simcompare::Compare, simcompare::Code>(ops, key);                         \
    }
// The first operand stands on the left of the relation: LD_GT with 5 and 3 loads 1. In the names a
// D after LD, AND or OR means 32-bit values and an E floating point; each name must agree with the
// routine and code beside it, which nothing checks.
TV_SIM_CONTACT(LD_EQ, loadContact, compareWordOperands, Equal)
TV_SIM_CONTACT(LD_GT, loadContact, compareWordOperands, Greater)
TV_SIM_CONTACT(LD_LT, loadContact, compareWordOperands, Less)
TV_SIM_CONTACT(LD_NE, loadContact, compareWordOperands, NotEqual)
TV_SIM_CONTACT(LD_GE, loadContact, compareWordOperands, GreaterEqual)
TV_SIM_CONTACT(LD_LE, loadContact, compareWordOperands, LessEqual)
TV_SIM_CONTACT(LDD_EQ, loadContact, compareDoubleWordOperands, Equal)
TV_SIM_CONTACT(LDD_GT, loadContact, compareDoubleWordOperands, Greater)
TV_SIM_CONTACT(LDD_LT, loadContact, compareDoubleWordOperands, Less)
TV_SIM_CONTACT(LDD_NE, loadContact, compareDoubleWordOperands, NotEqual)
TV_SIM_CONTACT(LDD_GE, loadContact, compareDoubleWordOperands, GreaterEqual)
TV_SIM_CONTACT(LDD_LE, loadContact, compareDoubleWordOperands, LessEqual)
TV_SIM_CONTACT(AND_EQ, andContact, compareWordOperands, Equal)
TV_SIM_CONTACT(AND_GT, andContact, compareWordOperands, Greater)
TV_SIM_CONTACT(AND_LT, andContact, compareWordOperands, Less)
TV_SIM_CONTACT(AND_NE, andContact, compareWordOperands, NotEqual)
TV_SIM_CONTACT(AND_GE, andContact, compareWordOperands, GreaterEqual)
TV_SIM_CONTACT(AND_LE, andContact, compareWordOperands, LessEqual)
TV_SIM_CONTACT(ANDD_EQ, andContact, compareDoubleWordOperands, Equal)
TV_SIM_CONTACT(ANDD_GT, andContact, compareDoubleWordOperands, Greater)
TV_SIM_CONTACT(ANDD_LT, andContact, compareDoubleWordOperands, Less)
TV_SIM_CONTACT(ANDD_NE, andContact, compareDoubleWordOperands, NotEqual)
TV_SIM_CONTACT(ANDD_GE, andContact, compareDoubleWordOperands, GreaterEqual)
TV_SIM_CONTACT(ANDD_LE, andContact, compareDoubleWordOperands, LessEqual)
TV_SIM_CONTACT(OR_EQ, orContact, compareWordOperands, Equal)
TV_SIM_CONTACT(OR_GT, orContact, compareWordOperands, Greater)
TV_SIM_CONTACT(OR_LT, orContact, compareWordOperands, Less)
TV_SIM_CONTACT(OR_NE, orContact, compareWordOperands, NotEqual)
TV_SIM_CONTACT(OR_GE, orContact, compareWordOperands, GreaterEqual)
TV_SIM_CONTACT(OR_LE, orContact, compareWordOperands, LessEqual)
TV_SIM_CONTACT(ORD_EQ, orContact, compareDoubleWordOperands, Equal)
TV_SIM_CONTACT(ORD_GT, orContact, compareDoubleWordOperands, Greater)
TV_SIM_CONTACT(ORD_LT, orContact, compareDoubleWordOperands, Less)
TV_SIM_CONTACT(ORD_NE, orContact, compareDoubleWordOperands, NotEqual)
TV_SIM_CONTACT(ORD_GE, orContact, compareDoubleWordOperands, GreaterEqual)
TV_SIM_CONTACT(ORD_LE, orContact, compareDoubleWordOperands, LessEqual)
TV_SIM_CONTACT(LDE_EQ, loadContact, compareFloatOperands, Equal)
TV_SIM_CONTACT(LDE_GT, loadContact, compareFloatOperands, Greater)
TV_SIM_CONTACT(LDE_LT, loadContact, compareFloatOperands, Less)
TV_SIM_CONTACT(LDE_NE, loadContact, compareFloatOperands, NotEqual)
TV_SIM_CONTACT(LDE_GE, loadContact, compareFloatOperands, GreaterEqual)
TV_SIM_CONTACT(LDE_LE, loadContact, compareFloatOperands, LessEqual)
TV_SIM_CONTACT(ANDE_EQ, andContact, compareFloatOperands, Equal)
TV_SIM_CONTACT(ANDE_GT, andContact, compareFloatOperands, Greater)
TV_SIM_CONTACT(ANDE_LT, andContact, compareFloatOperands, Less)
TV_SIM_CONTACT(ANDE_NE, andContact, compareFloatOperands, NotEqual)
TV_SIM_CONTACT(ANDE_GE, andContact, compareFloatOperands, GreaterEqual)
TV_SIM_CONTACT(ANDE_LE, andContact, compareFloatOperands, LessEqual)
TV_SIM_CONTACT(ORE_EQ, orContact, compareFloatOperands, Equal)
TV_SIM_CONTACT(ORE_GT, orContact, compareFloatOperands, Greater)
TV_SIM_CONTACT(ORE_LT, orContact, compareFloatOperands, Less)
TV_SIM_CONTACT(ORE_NE, orContact, compareFloatOperands, NotEqual)
TV_SIM_CONTACT(ORE_GE, orContact, compareFloatOperands, GreaterEqual)
TV_SIM_CONTACT(ORE_LE, orContact, compareFloatOperands, LessEqual)
#undef TV_SIM_CONTACT

TV_SIM_HANDLER_PAIR(CMP, simcompare::compareBody<simcompare::compareWordOperands>,
                    simcompare::g_pulse)
TV_SIM_HANDLER_PAIR(DCMP, simcompare::compareBody<simcompare::compareDoubleWordOperands>,
                    simcompare::g_pulse)
TV_SIM_HANDLER_PAIR(DECMP, simcompare::compareBody<simcompare::compareFloatOperands>,
                    simcompare::g_pulse)
TV_SIM_HANDLER_PAIR(ZCP, simcompare::zoneBody<simcompare::compareWordOperands>, simcompare::g_pulse)
TV_SIM_HANDLER_PAIR(DZCP, simcompare::zoneBody<simcompare::compareDoubleWordOperands>,
                    simcompare::g_pulse)
TV_SIM_HANDLER_PAIR(DEZCP, simcompare::zoneBody<simcompare::compareFloatOperands>,
                    simcompare::g_pulse)

void clearComparePulseState()
{
    // A single call resets the pulse state of all six pairs, since they share one memory.
    simcompare::g_pulse.clear();
}
