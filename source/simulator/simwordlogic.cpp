// Word logic: bitwise AND, OR and exclusive OR of two values, and negation in place.
// Worked on 32 bits; a 16-bit instruction stores the low half.
#include "siminstructionframe.h"
#include "simfamilies.h"

namespace simwordlogic {
using namespace simframe;
namespace {

PulseMemory g_pulse;

template <int Op>
void logic16(SimLineOperands &o)
{
    const std::uint32_t a = o.read(0, SlotMode::Source16).bits;
    const std::uint32_t b = o.read(1, SlotMode::Source16).bits;
    o.write(2, SlotMode::Word, Op == 0 ? (a & b) : Op == 1 ? (a | b) : (a ^ b));
}
template <int Op>
void logic32(SimLineOperands &o)
{
    const std::uint32_t a = o.read(0, SlotMode::Source32).bits;
    const std::uint32_t b = o.read(1, SlotMode::Source32).bits;
    o.write(2, SlotMode::DoubleWord, Op == 0 ? (a & b) : Op == 1 ? (a | b) : (a ^ b));
}

// The most negative value has no positive counterpart and stays as it is.
void neg16(SimLineOperands &o)
{
    o.write(0, SlotMode::Word, 0u - o.read(0, SlotMode::Source16).bits);
}
void neg32(SimLineOperands &o)
{
    o.write(0, SlotMode::DoubleWord, 0u - o.read(0, SlotMode::Source32).bits);
}

} // namespace
} // namespace simwordlogic

TV_SIM_HANDLER_PAIR(WAND, simwordlogic::logic16<0>, simwordlogic::g_pulse)
TV_SIM_HANDLER_PAIR(WOR, simwordlogic::logic16<1>, simwordlogic::g_pulse)
TV_SIM_HANDLER_PAIR(WXOR, simwordlogic::logic16<2>, simwordlogic::g_pulse)
TV_SIM_HANDLER_PAIR(DAND, simwordlogic::logic32<0>, simwordlogic::g_pulse)
TV_SIM_HANDLER_PAIR(DOR, simwordlogic::logic32<1>, simwordlogic::g_pulse)
TV_SIM_HANDLER_PAIR(DXOR, simwordlogic::logic32<2>, simwordlogic::g_pulse)
TV_SIM_HANDLER_PAIR(NEG, simwordlogic::neg16, simwordlogic::g_pulse)
TV_SIM_HANDLER_PAIR(DNEG, simwordlogic::neg32, simwordlogic::g_pulse)

void clearWordLogicPulseState()
{
    simwordlogic::g_pulse.clear();
}
