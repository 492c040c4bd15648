// Floating-point functions: trigonometry and angle conversion on single-precision values,
// evaluated in double precision and rounded once when stored.
#include "siminstructionframe.h"
#include "simfamilies.h"

#include <cmath>

namespace simfloatfunctions {
using namespace simframe;
namespace {

PulseMemory g_pulse;

constexpr double kPi = 3.141592653589793;
constexpr double kQuarterTurn = 1.5707963267948966;

// The source: an E constant, else a device float (K and H texts are read as devices).
double source(SimLineOperands &o)
{
    return double(o.floatValue(0, SlotMode::SourceFloatE));
}

void store(SimLineOperands &o, double v)
{
    o.write(1, SlotMode::DoubleWord, floatBits(float(v)));
}

// The shared body of the tangent (0), sine (1) and cosine (2).
void executeTrigonometricFunction(int function, SimLineOperands &o)
{
    const double s = source(o);
    store(o, function == 0 ? std::tan(s) : function == 1 ? std::sin(s) : std::cos(s));
}
void tanBody(SimLineOperands &o)
{
    executeTrigonometricFunction(0, o);
}
void sinBody(SimLineOperands &o)
{
    executeTrigonometricFunction(1, o);
}
void cosBody(SimLineOperands &o)
{
    executeTrigonometricFunction(2, o);
}

void asinBody(SimLineOperands &o)
{
    const double s = source(o);
    if (s < -1 || s > 1) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    store(o, std::asin(s));
}
void acosBody(SimLineOperands &o)
{
    const double s = source(o);
    if (s < -1 || s > 1) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    store(o, std::acos(s));
}
void atanBody(SimLineOperands &o)
{
    const double a = std::atan(source(o));
    // Only results strictly inside the quarter turn are stored (NaN fails both tests).
    if (-kQuarterTurn < a && a < kQuarterTurn)
        store(o, a);
}
void radBody(SimLineOperands &o)
{
    store(o, (source(o) * kPi) / 180);
}
void degBody(SimLineOperands &o)
{
    store(o, (source(o) * 180) / kPi);
}

} // namespace
} // namespace simfloatfunctions

TV_SIM_HANDLER_PAIR(DSIN, simfloatfunctions::sinBody, simfloatfunctions::g_pulse)
TV_SIM_HANDLER_PAIR(DCOS, simfloatfunctions::cosBody, simfloatfunctions::g_pulse)
TV_SIM_HANDLER_PAIR(DTAN, simfloatfunctions::tanBody, simfloatfunctions::g_pulse)
TV_SIM_HANDLER_PAIR(DASIN, simfloatfunctions::asinBody, simfloatfunctions::g_pulse)
TV_SIM_HANDLER_PAIR(DACOS, simfloatfunctions::acosBody, simfloatfunctions::g_pulse)
TV_SIM_HANDLER_PAIR(DATAN, simfloatfunctions::atanBody, simfloatfunctions::g_pulse)
TV_SIM_HANDLER_PAIR(DRAD, simfloatfunctions::radBody, simfloatfunctions::g_pulse)
TV_SIM_HANDLER_PAIR(DDEG, simfloatfunctions::degBody, simfloatfunctions::g_pulse)

void clearTrigonometryPulseState()
{
    simfloatfunctions::g_pulse.clear();
}
