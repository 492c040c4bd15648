/*
 * Executes the basic ladder instructions of the simulated controller. Contacts fold device bits
 * into the rung bit that simacc keeps, and coils later in the rung read that bit and write
 * devices. An instruction can run from its operand text through the basicXXX handlers, or be
 * resolved once by basicResolvedOpFor and then run by runBasicResolvedOp; basicFastOpFor goes
 * further and yields a direct pointer to the device byte. The handlers and the resolved form share
 * the edge memory, the step flags and the timer registrations, so a change in the behaviour of one
 * has to be repeated in the other.
 */
#include "simbasic.h"

#include "simdevicememory.h"
#include "simerrors.h"
#include "simoperands.h"
#include "simregistry.h"
#include "simtimer.h"

#include <QMap>
#include <vector>

std::uint8_t logicAccumulator = 0;
std::uint8_t branchStack = 0;

namespace simdetail {
// Raised by a driven OUT or SET on whatever bit it writes, but by RST only for a step relay. An
// undriven step relay lowers it again; other undriven coils leave it as it was.
bool stepTransferFlag = false;
// Consulted only when an OUT on a step relay is not driven: inside a ladder the relay then keeps
// its state, outside it is written 0.
bool insideStepLadder = false;
} // namespace simdetail

namespace {

// Keys are line positions, small and non-negative: a flat table, with a map for others.
constexpr int kFlatPulseKeys = 1 << 20;
// Three states are needed because a line that has never run must be told apart from one whose last
// value was off.
std::vector<std::int8_t> g_pulseFlat; // -1 nothing stored, else 0/1
QMap<int, bool> g_pulseOther;

// Timed instructions are added and removed under this name together with the line key, so both
// calls must use the same pair.
const QString kOut = QStringLiteral("OUT");

bool readBitOperand(const QStringList &operands)
{
    // A missing operand reads as off, so a bare LD loads 0 and a bare LDI loads 1.
    if (operands.isEmpty())
        return false;
    QString op = operands.at(0);
    unsigned char b[4] = {0, 0, 0, 0};
    readOperandValue(op, 1, 1, b);
    return b[0] & 1;
}

void writeBitOperand(const QString &operand, bool on)
{
    QString op = operand;
    const unsigned char b[4] = {static_cast<unsigned char>(on ? 1 : 0), 0, 0, 0};
    writeOperandValue(op, 1, 1, b);
}

bool areaBit(SimArea area, int n)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readArea(area, n, 1, b);
    return b[0] & 1;
}

void setAreaBit(SimArea area, int n, bool on)
{
    const unsigned char b[4] = {static_cast<unsigned char>(on ? 1 : 0), 0, 0, 0};
    writeArea(area, n, 1, b);
}

// Joins the bytes with the lowest first. One word is sign-extended from 16 bits: bytes FF FF give
// 65535, returned as -1. Two words use all 32 bits.
std::int32_t areaValue(SimArea area, int n, int words)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readArea(area, n, words, b);
    const std::uint32_t v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                            (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    return words == 2 ? std::int32_t(v) : std::int16_t(std::uint16_t(v));
}

// The inverse of areaValue, lowest byte first: -2 becomes FE FF FF FF, and the word count tells
// writeArea how much of that to take.
void setAreaValue(SimArea area, int n, int words, std::int32_t value)
{
    const auto u = std::uint32_t(value);
    const unsigned char b[4] = {
        static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>((u >> 8) & 0xFF),
        static_cast<unsigned char>((u >> 16) & 0xFF), static_cast<unsigned char>((u >> 24) & 0xFF)};
    writeArea(area, n, words, b);
}

// A set value: a constant, else the 16-bit (or 32-bit) value of a device.
std::int32_t setValue(const QString &operand, bool wide)
{
    QString op = operand;
    unsigned char b[4] = {0, 0, 0, 0};
    if (!parseConstantOperand(op, wide ? 4 : 2, b)) {
        // Start again from the original text, so that nothing the failed constant parse did to op
        // reaches the device read.
        op = operand;
        readOperandValue(op, wide ? 4 : 2, wide ? 2 : 1, b);
    }
    const std::uint32_t v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                            (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    // A narrow value is signed: a device word of 0xFFFE counts as -2, which matters for the >=
    // comparisons with the current value.
    return wide ? std::int32_t(v) : std::int16_t(std::uint16_t(v));
}

// Compares the bit with the one this line saw on its previous run. For a bit running 0, 1, 1, 0
// the rising form yields 0, 1, 0, 0 and the falling form 0, 0, 0, 1. The key must be unique to the
// line, or two contacts would overwrite each other's history.
void edgeContact(const QStringList &operands, int key, bool wantRising, void (*combine)(bool))
{
    const bool v = readBitOperand(operands);
    // On a line's first run this returns false, so a bit that is already on counts as a rising
    // edge, while one that is off gives no falling edge.
    const bool previous = basicPulseTestAndSet(key, v);
    const bool edge = wantRising ? (v && !previous) : (!v && previous);
    // Needed in spite of the call above, which writes only when nothing is stored yet; without it
    // the first value would remain the reference for good.
    basicPulseStore(key, v);
    combine(edge);
}

// PLS (rising) and PLF (falling): the operand is on for one scan after the edge of the
// rung condition.
void pulseOutput(const QStringList &operands, int key, bool rising)
{
    // The history here is that of the rung condition, not of the operand, which is only written.
    const bool b = simacc::bit0();
    const bool previous = basicPulseTestAndSet(key, b);
    if (!operands.isEmpty())
        writeBitOperand(operands.at(0), rising ? (b && !previous) : (!b && previous));
    // Stored even when there is no operand to write, so the history follows the rung in each run.
    basicPulseStore(key, b);
}

// OUT Tn sv / OUT Cn sv.
void outTimerOrCounter(const QStringList &operands, int key)
{
    // The caller guarantees two operands. With master control off the rung bit is not consulted,
    // and the line ends before anything is registered or counted.
    if (!mcConditionOn()) {
        writeBitOperand(operands.at(0), false);
        return;
    }
    QString text = operands.at(0);
    QString letter;
    int n = 0;
    // Asking at width 2 yields the names of the value words, which is why the tests below compare
    // with TV, CV and 32CV. resetStepOutput asks at width 1 and compares with T instead.
    if (!parseOperandAddress(text, 2, letter, n))
        return;
    const bool on = simacc::bit0();
    if (letter == QLatin1String("TV")) {
        // An undriven timer loses everything: coil, contact and elapsed value are cleared and its
        // registration is dropped, so the next drive starts from 0.
        if (!on) {
            setAreaBit(SimArea::TO, n, false);
            setAreaBit(SimArea::T, n, false);
            setAreaValue(SimArea::TV, n, 1, 0);
            simulaterTimer::instance()->removeTimedInstruction(kOut, key);
            return;
        }
        setAreaBit(SimArea::TO, n, true);
        // This line never advances the timer value itself; it registers the instruction and then
        // only compares. The call is repeated on each run while the coil is driven.
        simulaterTimer::instance()->addTimedInstruction(kOut, key, operands);
        // The set value is read afresh each time, so one held in a device may change while the
        // timer runs. With a set value of 10, a current value of 9 leaves the contact alone and 10
        // turns it on.
        if (areaValue(SimArea::TV, n, 1) >= setValue(operands.at(1), false))
            setAreaBit(SimArea::T, n, true);
        return;
    }
    const bool is32 = letter == QLatin1String("32CV");
    if (!is32 && letter != QLatin1String("CV"))
        return;
    // Only the coil bit is cleared, which arms the counter for its next edge. Contact and count
    // survive, unlike those of a timer.
    if (!on) {
        setAreaBit(SimArea::CO, n, false);
        return;
    }
    if (areaBit(SimArea::CO, n))
        return; // one count per rising edge of the coil
    // The coil bit doubles as the edge memory of the counter, so it must be set before any of the
    // returns below; otherwise a steadily driven coil would be examined as a new edge on each run.
    setAreaBit(SimArea::CO, n, true);
    if (!is32) {
        if (areaBit(SimArea::C, n))
            return; // a 16-bit counter stops at its set value
        const std::int32_t sv = std::int16_t(setValue(operands.at(1), false));
        std::int16_t next = std::int16_t(areaValue(SimArea::CV, n, 1) + 1);
        // With a set value of 3 and a count of 2, next is 3, the contact turns on and 3 is stored.
        // A set value of 0 is met by the first pulse: next is 1, and the stored count is pulled
        // back to 0.
        if (next >= sv) {
            setAreaBit(SimArea::C, n, true);
            next = std::int16_t(sv);
        }
        setAreaValue(SimArea::CV, n, 1, next);
        return;
    }
    const std::int32_t sv = setValue(operands.at(1), true);
    const std::int32_t cur = areaValue(SimArea::CV32, n, 2);
    // C200-C234 count down while their direction relay SM8200-SM8234 is on.
    const bool down = n <= 234 && areaBit(SimArea::M, 8000 + n);
    // Stepping in unsigned arithmetic makes the count wrap at its ends instead of overflowing a
    // signed integer: 2147483647 plus one becomes -2147483648.
    const std::int32_t next =
        std::int32_t(down ? std::uint32_t(cur) - 1u : std::uint32_t(cur) + 1u);
    if (next == sv)
        setAreaBit(SimArea::C, n, true);
    setAreaValue(SimArea::CV32, n, 2, next);
}

// Turns "N3" into 3. A missing operand or text that is not a number gives level 0, because toInt
// returns 0 on failure.
int nestingLevel(const QStringList &operands)
{
    QString n = operands.value(0);
    n.remove(QLatin1Char('N'));
    return n.toInt();
}

} // namespace

bool isStepRelayOperand(const QString &operand)
{
    // Decides by the text alone and is case-sensitive: S20 qualifies, SM8000 does not.
    return operand.startsWith(QLatin1Char('S')) && !operand.startsWith(QLatin1String("SM"));
}

// --- contacts -----------------------------------------------------------------------

void basicLD(QStringList operands, int)
{
    // Plain contacts ignore the key; only the edge forms need memory from one run to the next.
    simacc::load(readBitOperand(operands));
}
void basicLDI(QStringList operands, int)
{
    simacc::load(!readBitOperand(operands));
}
void basicAND(QStringList operands, int)
{
    simacc::andBit(readBitOperand(operands));
}
void basicANI(QStringList operands, int)
{
    simacc::andBit(!readBitOperand(operands));
}
void basicOR(QStringList operands, int)
{
    simacc::orBit(readBitOperand(operands));
}
void basicORI(QStringList operands, int)
{
    simacc::orBit(!readBitOperand(operands));
}
void basicLDP(QStringList operands, int key)
{
    // The edge forms differ only in the direction and in the simacc function passed in, so the
    // history is kept in one place for all six.
    edgeContact(operands, key, true, simacc::load);
}
void basicLDF(QStringList operands, int key)
{
    edgeContact(operands, key, false, simacc::load);
}
void basicANDP(QStringList operands, int key)
{
    edgeContact(operands, key, true, simacc::andBit);
}
void basicANDF(QStringList operands, int key)
{
    edgeContact(operands, key, false, simacc::andBit);
}
void basicORP(QStringList operands, int key)
{
    edgeContact(operands, key, true, simacc::orBit);
}
void basicORF(QStringList operands, int key)
{
    edgeContact(operands, key, false, simacc::orBit);
}

// --- blocks and branches ------------------------------------------------------------

void basicANB(QStringList, int)
{
    // This and the following block and branch instructions use neither operands nor key, which is
    // why basicFastOpFor can accept them on the mnemonic and handler alone.
    simacc::andBlock();
}
void basicORB(QStringList, int)
{
    simacc::orBlock();
}
void basicMPS(QStringList, int)
{
    simacc::pushBranch();
}
void basicMRD(QStringList, int)
{
    simacc::readBranch();
}
void basicMPP(QStringList, int)
{
    simacc::popBranch();
}
void basicINV(QStringList, int)
{
    simacc::invert();
}

// --- outputs ------------------------------------------------------------------------

void basicOUT(QStringList operands, int key)
{
    if (operands.isEmpty())
        return;
    // A second operand is a set value, which marks the coil as that of a timer or counter.
    if (operands.size() >= 2) {
        outTimerOrCounter(operands, key);
        return;
    }
    const QString &op = operands.at(0);
    // Master control is tested before the rung: when it is off, even a step relay inside a ladder
    // is written 0, and the transfer flag is left untouched.
    if (!mcConditionOn()) {
        writeBitOperand(op, false);
    } else if (simacc::bit0()) {
        writeBitOperand(op, true);
        simdetail::stepTransferFlag = true;
    } else if (isStepRelayOperand(op) && simdetail::insideStepLadder) {
        simdetail::stepTransferFlag = false; // a step relay keeps its state inside a step ladder
    } else {
        writeBitOperand(op, false);
    }
}

void basicSET(QStringList operands, int)
{
    if (operands.isEmpty())
        return;
    // An undriven SET writes nothing, so the bit stays latched until something else clears it.
    if (simacc::bit0()) {
        writeBitOperand(operands.at(0), true);
        simdetail::stepTransferFlag = true;
    } else if (isStepRelayOperand(operands.at(0))) {
        // Lowered whether or not a ladder is active, whereas OUT lowers the flag only inside one.
        simdetail::stepTransferFlag = false;
    }
}

void basicRST(QStringList operands, int)
{
    if (operands.isEmpty())
        return;
    const QString &op = operands.at(0);
    if (simacc::bit0()) {
        // Both attempts below take their own copy of the operand, so the word attempt starts from
        // unaltered text.
        QString bit = op;
        const unsigned char zero[4] = {0, 0, 0, 0};
        SimOperand resolved;
        // A word device (RST D0) has no bit row: it is reset as a word.
        if (resolveOperandValue(bit, 1, 1, resolved)) {
            writeResolvedOperand(resolved, zero);
        } else {
            QString word = op;
            if (resolveOperandValue(word, 2, 1, resolved))
                writeResolvedOperand(resolved, zero);
        }
        // Unlike OUT and SET, a driven RST raises the flag only when its operand is a step relay.
        if (isStepRelayOperand(op))
            simdetail::stepTransferFlag = true;
    } else if (isStepRelayOperand(op)) {
        simdetail::stepTransferFlag = false;
    }
}

void basicPLS(QStringList operands, int key)
{
    pulseOutput(operands, key, true);
}

void basicPLF(QStringList operands, int key)
{
    pulseOutput(operands, key, false);
}

void basicMC(QStringList operands, int)
{
    if (operands.size() < 2)
        return;
    const int level = nestingLevel(operands);
    // True when the innermost open block already has this level. Repeating MC N0 directly inside
    // N0 therefore adds no second entry, and one MCR N0 is enough to close it.
    const bool opened = mcStackDepth() != 0 && mcTopIsLevel(level);
    // An enclosing block that is off also forces this one off, even if its own rung bit is on.
    if (!simacc::bit0() || !mcConditionOn()) {
        // An MC whose condition is off opens a block whose coils are all written 0.
        if (!opened)
            pushMcEntry(level, false);
        writeBitOperand(operands.at(1), false);
        return;
    }
    if (opened)
        return;
    pushMcEntry(level, true);
    writeBitOperand(operands.at(1), true);
}

void basicMCR(QStringList operands, int)
{
    const int level = nestingLevel(operands);
    // An MCR whose level is not open is ignored rather than closing some other block.
    if (mcStackDepth() != 0 && mcStackHasLevel(level))
        popMcThroughLevel(level);
}

void basicWDT(QStringList, int) {}
void basicWDTP(QStringList, int) {}

// --- edge memory --------------------------------------------------------------------

bool basicPulseTestAndSet(int key, bool value)
{
    // Returns the stored value and writes only when there is none. Callers must therefore follow
    // it with basicPulseStore once they have worked out the edge.
    if (key >= 0 && key < kFlatPulseKeys) {
        // Grows on demand and fills with -1: key 500 on an empty table makes 501 entries, of which
        // 0 to 499 still count as never run. The key limit keeps the table to at most 1048576
        // bytes.
        if (size_t(key) >= g_pulseFlat.size())
            g_pulseFlat.resize(size_t(key) + 1, -1);
        std::int8_t &slot = g_pulseFlat[size_t(key)];
        // The first value is kept as the reference, but false is reported whatever it was.
        if (slot < 0) {
            slot = value ? 1 : 0;
            return false;
        }
        return slot != 0;
    }
    // Negative keys and those from 1048576 up come here, under the same first-run rule, with a
    // missing entry in place of -1.
    const auto it = g_pulseOther.constFind(key);
    if (it == g_pulseOther.constEnd()) {
        g_pulseOther.insert(key, value);
        return false;
    }
    return it.value();
}

void basicPulseStore(int key, bool value)
{
    // Overwrites unconditionally, and has to choose the table by the same key range as
    // basicPulseTestAndSet, or the two would work on different entries.
    if (key >= 0 && key < kFlatPulseKeys) {
        if (size_t(key) >= g_pulseFlat.size())
            g_pulseFlat.resize(size_t(key) + 1, -1);
        g_pulseFlat[size_t(key)] = value ? 1 : 0;
        return;
    }
    g_pulseOther.insert(key, value);
}

void clearBasicPulseState()
{
    // Afterwards each line counts as never run, so an edge contact or PLS whose input is still on
    // gives its rising pulse once more.
    g_pulseFlat.clear();
    g_pulseOther.clear();
}

// --- step ladders -------------------------------------------------------------------

bool stepTransferRequested()
{
    // Reading does not lower the flag; that takes setStepTransferFlag or an undriven step relay.
    return simdetail::stepTransferFlag;
}

void setStepTransferFlag(bool on)
{
    simdetail::stepTransferFlag = on;
}

void setInsideStepLadder(bool inside)
{
    simdetail::insideStepLadder = inside;
}

bool isInsideStepLadder()
{
    return simdetail::insideStepLadder;
}

// Releases an OUT line without running it. With clear false the only effect is that a timer loses
// its registration while its bits and value stay; with clear true the output bits are cleared as
// well.
void resetStepOutput(const QStringList &operands, int key, bool clear)
{
    if (operands.isEmpty())
        return;
    QString text = operands.at(0);
    QString letter;
    int n = 0;
    // Width 1 gives the name of the bit device, so a timer appears here as T and not as TV.
    if (!parseOperandAddress(text, 1, letter, n))
        return;
    if (letter == QLatin1String("T")) {
        if (clear) {
            setAreaBit(SimArea::TO, n, false);
            setAreaBit(SimArea::T, n, false);
            setAreaValue(SimArea::TV, n, 1, 0);
        }
        // Outside the test above on purpose of both modes: the registration is removed even when
        // the timer's bits and value are kept.
        simulaterTimer::instance()->removeTimedInstruction(kOut, key);
    } else if (!clear) {
        return;
    } else if (letter == QLatin1String("Y")) {
        setAreaBit(SimArea::Y, n, false);
    } else if (letter == QLatin1String("M") || letter == QLatin1String("SM")) {
        // M and SM share one area, so SM relays are cleared through it by number, just as the
        // counters read their direction relays there.
        setAreaBit(SimArea::M, n, false);
    } else {
        setAreaBit(SimArea::CO, n, false);
    }
}

// --- fast forms ---------------------------------------------------------------------

BasicFastOp basicFastOpFor(const QString &mnemonic, const QStringList &operands,
                           std::uint8_t *&element, bool &stepRelay)
{
    // The shape sets the operand check: a Contact needs at least one operand, a Coil exactly one,
    // and Plain looks at none.
    enum class Shape : std::uint8_t { Contact, Coil, Plain };
    struct Entry
    {
        const char *mnemonic;
        SimInstructionHandler handler;
        BasicFastOp op;
        Shape shape;
    };
    // The handler column is not called from here; it is compared with the registry, so a replaced
    // handler makes the mnemonic lose its fast form.
    static const Entry kOps[] = {
        {"LD", basicLD, BasicFastOp::LD, Shape::Contact},
        {"LDI", basicLDI, BasicFastOp::LDI, Shape::Contact},
        {"AND", basicAND, BasicFastOp::AND, Shape::Contact},
        {"ANI", basicANI, BasicFastOp::ANI, Shape::Contact},
        {"OR", basicOR, BasicFastOp::OR, Shape::Contact},
        {"ORI", basicORI, BasicFastOp::ORI, Shape::Contact},
        {"OUT", basicOUT, BasicFastOp::OUT, Shape::Coil},
        {"SET", basicSET, BasicFastOp::SET, Shape::Coil},
        {"RST", basicRST, BasicFastOp::RST, Shape::Coil},
        {"ANB", basicANB, BasicFastOp::ANB, Shape::Plain},
        {"ORB", basicORB, BasicFastOp::ORB, Shape::Plain},
        {"MPS", basicMPS, BasicFastOp::MPS, Shape::Plain},
        {"MRD", basicMRD, BasicFastOp::MRD, Shape::Plain},
        {"MPP", basicMPP, BasicFastOp::MPP, Shape::Plain},
        {"INV", basicINV, BasicFastOp::INV, Shape::Plain},
    };
    // Cleared first, so that a None result comes with a null element and stepRelay false. Plain
    // operations also return a null element, so the caller must go by the operation before using
    // the pointer.
    element = nullptr;
    stepRelay = false;
    const Entry *entry = nullptr;
    for (const Entry &e : kOps) {
        if (mnemonic == QLatin1String(e.mnemonic))
            entry = &e;
    }
    if (!entry)
        return BasicFastOp::None;
    // Only while the registry still holds the basic handler for the mnemonic.
    if (instructionHandler(mnemonic) != entry->handler)
        return BasicFastOp::None;
    // These ignore their operands.
    if (entry->shape == Shape::Plain)
        return entry->op;
    const bool writes = entry->shape == Shape::Coil;
    // OUT T0 K10 has two operands and is turned away here, since a timer coil is more than one bit
    // write.
    if (operands.isEmpty() || (writes && operands.size() != 1))
        return BasicFastOp::None;
    // Resolved as a bit only: RST D0 gets no fast form, whereas basicResolvedOpFor tries such an
    // operand again as a word.
    QString text = operands.at(0);
    SimOperand r;
    // The result has to be one fixed element. An indexed operand can move with its index register,
    // so a pointer taken now could stand for the wrong device later.
    if (!resolveOperandValue(text, 1, 1, r) || r.indexed || r.kind != SimOperand::Kind::Area ||
        r.count != 1)
        return BasicFastOp::None;
    // Writing T or C contacts also clears values: those stay with the handler.
    if (writes && (r.area == SimArea::T || r.area == SimArea::C))
        return BasicFastOp::None;
    int size = 0;
    std::uint8_t *data = bitAreaData(r.area, size);
    if (!data || r.element < 0 || r.element >= size)
        return BasicFastOp::None; // out of range: the handler reports it each time
    // The pointer refers into the area's own storage and is not owned by the caller; it must not
    // outlive that storage.
    element = data + r.element;
    stepRelay = isStepRelayOperand(operands.at(0));
    return entry->op;
}

namespace {
// OUT Tn sv / OUT Cn sv resolved: the address and the set value as the handler reads them.
BasicResolvedLine timerOrCounterCoil(const QStringList &operands)
{
    // The operation is filled in last, so an address that does not parse, or is neither timer nor
    // counter, returns a line without one.
    BasicResolvedLine line;
    QString text = operands.at(0);
    QString letter;
    if (!parseOperandAddress(text, 2, letter, line.number))
        return line;
    BasicResolvedOp op = BasicResolvedOp::None;
    if (letter == QLatin1String("TV"))
        op = BasicResolvedOp::OUTTimer;
    else if (letter == QLatin1String("CV"))
        op = BasicResolvedOp::OUTCounter;
    else if (letter == QLatin1String("32CV"))
        op = BasicResolvedOp::OUTCounter32;
    else
        return line;
    const bool wide = op == BasicResolvedOp::OUTCounter32;
    QString set = operands.at(1);
    unsigned char b[4] = {0, 0, 0, 0};
    if (parseConstantOperand(set, wide ? 4 : 2, b)) {
        line.setIsConstant = true;
        // Kept as raw bits, with the sign left to resolvedSetValue. In the 16-bit form, bytes FB
        // FF are stored as 65531 and read back later as -5.
        line.setConstant = std::int32_t(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                        (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
    } else {
        set = operands.at(1);
        // Only the location is fixed here; the value is read on each run, so a set value held in a
        // device stays live.
        line.setResolved = resolveOperandValue(set, wide ? 4 : 2, wide ? 2 : 1, line.setOperand);
    }
    QString bit = operands.at(0);
    // The contact is needed only for the write under master control off. Failing to resolve it
    // does not reject the line; resolvedTimerOrCounter then skips that write.
    line.operandResolved = resolveOperandValue(bit, 1, 1, line.operand);
    line.op = op;
    return line;
}
} // namespace

// Does the text work of a line once, so runBasicResolvedOp need not parse it on each run. The
// result keeps operation None when the mnemonic is not listed, its registered handler was
// replaced, the operand count does not fit or the operand cannot be resolved; such a line belongs
// to its handler.
BasicResolvedLine basicResolvedOpFor(const QString &mnemonic, const QStringList &operands)
{
    enum class Shape : std::uint8_t { Read, Write, Reset };
    struct Entry
    {
        const char *mnemonic;
        SimInstructionHandler handler;
        BasicResolvedOp op;
        Shape shape;
    };
    static const Entry kOps[] = {
        {"LD", basicLD, BasicResolvedOp::LD, Shape::Read},
        {"LDI", basicLDI, BasicResolvedOp::LDI, Shape::Read},
        {"AND", basicAND, BasicResolvedOp::AND, Shape::Read},
        {"ANI", basicANI, BasicResolvedOp::ANI, Shape::Read},
        {"OR", basicOR, BasicResolvedOp::OR, Shape::Read},
        {"ORI", basicORI, BasicResolvedOp::ORI, Shape::Read},
        {"LDP", basicLDP, BasicResolvedOp::LDP, Shape::Read},
        {"LDF", basicLDF, BasicResolvedOp::LDF, Shape::Read},
        {"ANDP", basicANDP, BasicResolvedOp::ANDP, Shape::Read},
        {"ANDF", basicANDF, BasicResolvedOp::ANDF, Shape::Read},
        {"ORP", basicORP, BasicResolvedOp::ORP, Shape::Read},
        {"ORF", basicORF, BasicResolvedOp::ORF, Shape::Read},
        {"OUT", basicOUT, BasicResolvedOp::OUT, Shape::Write},
        {"SET", basicSET, BasicResolvedOp::SET, Shape::Write},
        {"RST", basicRST, BasicResolvedOp::RST, Shape::Reset},
        {"PLS", basicPLS, BasicResolvedOp::PLS, Shape::Write},
        {"PLF", basicPLF, BasicResolvedOp::PLF, Shape::Write},
    };
    BasicResolvedLine line;
    const Entry *entry = nullptr;
    for (const Entry &e : kOps) {
        if (mnemonic == QLatin1String(e.mnemonic))
            entry = &e;
    }
    if (!entry || operands.isEmpty() || instructionHandler(mnemonic) != entry->handler)
        return line;
    // Tested before the operand count, because the check that follows would reject the second
    // operand.
    if (entry->op == BasicResolvedOp::OUT && operands.size() >= 2)
        return timerOrCounterCoil(operands);
    if (entry->shape != Shape::Read && operands.size() != 1)
        return line;
    QString text = operands.at(0);
    if (!resolveOperandValue(text, 1, 1, line.operand)) {
        // RST resets a word device (RST D0) as a word.
        text = operands.at(0);
        if (entry->shape != Shape::Reset || !resolveOperandValue(text, 2, 1, line.operand))
            return line;
    }
    line.op = entry->op;
    line.operandResolved = true;
    // Decided now from the text, because the resolved operand is all that the run looks at for a
    // plain coil.
    line.stepRelay = isStepRelayOperand(operands.at(0));
    return line;
}

namespace {
bool readResolvedBit(const SimOperand &operand)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readResolvedOperand(operand, b);
    return b[0] & 1;
}

void writeResolvedBit(const SimOperand &operand, bool on)
{
    const unsigned char b[4] = {static_cast<unsigned char>(on ? 1 : 0), 0, 0, 0};
    writeResolvedOperand(operand, b);
}

// Follows edgeContact and uses the same memory under the same key, so a line that changes between
// its handler and the resolved form keeps its edge history.
void resolvedEdge(const SimOperand &operand, int key, bool wantRising, void (*combine)(bool))
{
    const bool v = readResolvedBit(operand);
    const bool previous = basicPulseTestAndSet(key, v);
    const bool edge = wantRising ? (v && !previous) : (!v && previous);
    basicPulseStore(key, v);
    combine(edge);
}

// The resolved counterpart of pulseOutput, on the same history; the operand always exists here, so
// no check is needed.
void resolvedPulse(const SimOperand &operand, int key, bool rising)
{
    const bool b = simacc::bit0();
    const bool previous = basicPulseTestAndSet(key, b);
    writeResolvedBit(operand, rising ? (b && !previous) : (!b && previous));
    basicPulseStore(key, b);
}
} // namespace

namespace {
// Takes the stored constant or reads the device now. A device that could not be resolved leaves
// the buffer at zero, so the set value becomes 0. The narrow form keeps the low 16 bits as a
// signed number.
std::int32_t resolvedSetValue(const BasicResolvedLine &line, bool wide)
{
    std::uint32_t v = std::uint32_t(line.setConstant);
    if (!line.setIsConstant) {
        unsigned char b[4] = {0, 0, 0, 0};
        if (line.setResolved)
            readResolvedOperand(line.setOperand, b);
        v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
            (std::uint32_t(b[3]) << 24);
    }
    return wide ? std::int32_t(v) : std::int16_t(std::uint16_t(v));
}

// The handler's timer and counter coil on the resolved line.
void resolvedTimerOrCounter(const BasicResolvedLine &line, const QStringList &operands, int key)
{
    // The steps from here on keep the order of outTimerOrCounter, since both work on the same
    // coil, contact and value areas.
    if (!mcConditionOn()) {
        if (line.operandResolved)
            writeResolvedBit(line.operand, false);
        return;
    }
    const int n = line.number;
    const bool on = simacc::bit0();
    if (line.op == BasicResolvedOp::OUTTimer) {
        if (!on) {
            setAreaBit(SimArea::TO, n, false);
            setAreaBit(SimArea::T, n, false);
            setAreaValue(SimArea::TV, n, 1, 0);
            simulaterTimer::instance()->removeTimedInstruction(kOut, key);
            return;
        }
        setAreaBit(SimArea::TO, n, true);
        // The original operand texts are passed on with the same name and key as in the handler,
        // so either form can remove a registration the other one made.
        simulaterTimer::instance()->addTimedInstruction(kOut, key, operands);
        if (areaValue(SimArea::TV, n, 1) >= resolvedSetValue(line, false))
            setAreaBit(SimArea::T, n, true);
        return;
    }
    if (!on) {
        setAreaBit(SimArea::CO, n, false);
        return;
    }
    if (areaBit(SimArea::CO, n))
        return; // one count per rising edge of the coil
    // Set before the checks below, as it is also the edge memory: the pulse counts as used even if
    // the counter has already reached its set value.
    setAreaBit(SimArea::CO, n, true);
    if (line.op == BasicResolvedOp::OUTCounter) {
        if (areaBit(SimArea::C, n))
            return; // a 16-bit counter stops at its set value
        const std::int32_t sv = std::int16_t(resolvedSetValue(line, false));
        std::int16_t next = std::int16_t(areaValue(SimArea::CV, n, 1) + 1);
        // With a set value of 5, a count of 4 gives 5 and turns the contact on. If the set value
        // was lowered to 2 meanwhile, the count is pulled down from 5 to 2.
        if (next >= sv) {
            setAreaBit(SimArea::C, n, true);
            next = std::int16_t(sv);
        }
        setAreaValue(SimArea::CV, n, 1, next);
        return;
    }
    const std::int32_t sv = resolvedSetValue(line, true);
    const std::int32_t cur = areaValue(SimArea::CV32, n, 2);
    // C200-C234 count down while their direction relay SM8200-SM8234 is on.
    const bool down = n <= 234 && areaBit(SimArea::M, 8000 + n);
    // Unsigned again, so counting down from -2147483648 wraps to 2147483647.
    const std::int32_t next =
        std::int32_t(down ? std::uint32_t(cur) - 1u : std::uint32_t(cur) + 1u);
    if (next == sv)
        setAreaBit(SimArea::C, n, true);
    setAreaValue(SimArea::CV32, n, 2, next);
}
} // namespace

// Runs a line prepared by basicResolvedOpFor. The operands are needed only for registering a
// timer, and the key for edge history and timer registration; both must belong to the same line as
// the resolved data.
void runBasicResolvedOp(const BasicResolvedLine &line, const QStringList &operands, int key)
{
    const SimOperand &r = line.operand;
    switch (line.op) {
    case BasicResolvedOp::LD: simacc::load(readResolvedBit(r)); break;
    case BasicResolvedOp::LDI: simacc::load(!readResolvedBit(r)); break;
    case BasicResolvedOp::AND: simacc::andBit(readResolvedBit(r)); break;
    case BasicResolvedOp::ANI: simacc::andBit(!readResolvedBit(r)); break;
    case BasicResolvedOp::OR: simacc::orBit(readResolvedBit(r)); break;
    case BasicResolvedOp::ORI: simacc::orBit(!readResolvedBit(r)); break;
    case BasicResolvedOp::LDP: resolvedEdge(r, key, true, simacc::load); break;
    case BasicResolvedOp::LDF: resolvedEdge(r, key, false, simacc::load); break;
    case BasicResolvedOp::ANDP: resolvedEdge(r, key, true, simacc::andBit); break;
    case BasicResolvedOp::ANDF: resolvedEdge(r, key, false, simacc::andBit); break;
    case BasicResolvedOp::ORP: resolvedEdge(r, key, true, simacc::orBit); break;
    case BasicResolvedOp::ORF: resolvedEdge(r, key, false, simacc::orBit); break;
    case BasicResolvedOp::OUT:
        if (!mcConditionOn()) {
            writeResolvedBit(r, false);
        } else if (simacc::bit0()) {
            writeResolvedBit(r, true);
            // Raised for any driven bit, as in basicOUT, and not just for step relays.
            simdetail::stepTransferFlag = true;
        } else if (line.stepRelay && simdetail::insideStepLadder) {
            simdetail::stepTransferFlag = false;
        } else {
            writeResolvedBit(r, false);
        }
        break;
    case BasicResolvedOp::SET:
        if (simacc::bit0()) {
            writeResolvedBit(r, true);
            simdetail::stepTransferFlag = true;
        } else if (line.stepRelay) {
            simdetail::stepTransferFlag = false;
        }
        break;
    case BasicResolvedOp::RST:
        if (simacc::bit0()) {
            const unsigned char zero[4] = {0, 0, 0, 0};
            // The operand carries its own width, so the same zero buffer clears a bit or, for RST
            // D0, a whole word.
            writeResolvedOperand(r, zero);
            if (line.stepRelay)
                simdetail::stepTransferFlag = true;
        } else if (line.stepRelay) {
            simdetail::stepTransferFlag = false;
        }
        break;
    case BasicResolvedOp::PLS: resolvedPulse(r, key, true); break;
    case BasicResolvedOp::PLF: resolvedPulse(r, key, false); break;
    case BasicResolvedOp::OUTTimer:
    case BasicResolvedOp::OUTCounter:
    case BasicResolvedOp::OUTCounter32: resolvedTimerOrCounter(line, operands, key); break;
    // Nothing is executed and the rung bit stays as it was, so a line without a resolved operation
    // has to be run through its handler.
    case BasicResolvedOp::None: break;
    }
}
