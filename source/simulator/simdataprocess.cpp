// Data processing: exchange and byte swap, zone reset, bit count and bit test, mean and
// word sums; square roots, exponential and logarithms, byte and nibble packing and the
// annunciator. One edge memory serves every P form of the family.
#include "siminstructionframe.h"
#include "simfamilies.h"
#include "simtimer.h"

#include <cmath>
#include <limits>

namespace simdataprocess {
using namespace simframe;
namespace {

PulseMemory g_pulse;

// on: XCH and DXCH swap bytes within one device instead of exchanging two
constexpr int kByteSwapMode = 8160;
// on: the bit count leaves the zero flag off even for a source of 0
constexpr int kErrorRelay = 8004;
// Serves as two numbers: the relay that enables the annunciator search, and the D element that
// receives its result.
constexpr int kAnnunciatorMonitor = 8049;
constexpr int kAnnunciatorOn = 8048;
constexpr int kFirstAnnunciator = 900;
constexpr int kLastAnnunciator = 999;

// Bits above 15 are dropped, so 0x1234 gives 0x3412 whatever stood in the upper half.
std::uint32_t swapBytes16(std::uint32_t v)
{
    return ((v & 0xFFu) << 8) | ((v >> 8) & 0xFFu);
}

// The two words keep their places and only their bytes change: 0x11223344 becomes 0x22114433.
std::uint32_t swapBytesInWords(std::uint32_t v)
{
    return swapBytes16(v & 0xFFFFu) | (swapBytes16(v >> 16) << 16);
}

// A refused read leaves the buffer at its initial zeros, so the result is then 0. The loops that
// use this check the whole range with rangeFits first and therefore do not look for a failure
// here.
std::uint16_t wordAt(SimArea area, int n)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readArea(area, n, 1, b);
    return std::uint16_t(b[0] | (b[1] << 8));
}

// One word is the first two bytes of the buffer, low byte first; anything above 16 bits in v is
// cut off.
void setWordAt(SimArea area, int n, std::uint32_t v)
{
    unsigned char b[4];
    setBufferU32(b, v & 0xFFFFu);
    writeArea(area, n, 1, b);
}

void setBitAt(SimArea area, int n, bool on)
{
    const unsigned char b[4] = {static_cast<unsigned char>(on ? 1 : 0), 0, 0, 0};
    writeArea(area, n, 1, b);
}

// An address resolved with its area also holding count elements from its start.
bool rangeFits(const SimAddress &a, std::int64_t count)
{
    // a.ok has to come first because letter is dereferenced after it, and the limit on count has
    // to precede the narrowing to int.
    return a.ok && count <= std::numeric_limits<int>::max() &&
           isSoftComponentRangeValid(*a.letter, a.number, int(count));
}

// --- exchange, swap, zone reset ---------------------------------------------------------

template <bool Wide>
void swapBody(SimLineOperands &o)
{
    // The one slot is both source and destination, so the swap happens in place.
    const SlotMode m = Wide ? SlotMode::DoubleWord : SlotMode::Word;
    const std::uint32_t v = o.deviceBits(0, m);
    o.write(0, m, Wide ? swapBytesInWords(v) : swapBytes16(v));
}

// The mode relay decides between two different instructions: a byte swap inside one device, or a
// true exchange of two.
template <bool Wide>
void exchangeBody(SimLineOperands &o)
{
    if (readRelay(kByteSwapMode)) {
        // In swap mode both operands must name the same device. They are compared as text, not by
        // resolved address, and a difference is reported without changing either one.
        if (o.text(0) != o.text(1)) {
            reportOperationError(6705);
            return;
        }
        swapBody<Wide>(o);
        return;
    }
    const SlotMode m = Wide ? SlotMode::DoubleWord : SlotMode::Word;
    // Both values are read before either is written; writing in between would leave both devices
    // with the same value.
    const std::uint32_t first = o.deviceBits(0, m);
    const std::uint32_t second = o.deviceBits(1, m);
    o.write(0, m, second);
    o.write(1, m, first);
}

// Bits for X, Y, M and S; a 32-bit counter from C200 on; words for everything else.
int zoneWidth(const QString &text)
{
    if (text.isEmpty())
        return 2;
    const QChar c = text.at(0);
    if (c == QLatin1Char('X') || c == QLatin1Char('Y') || c == QLatin1Char('M') ||
        c == QLatin1Char('S'))
        return 1;
    // Only the digits right after the C are converted, so anything following the number does not
    // spoil the conversion. C199 gives 2 and C200 gives 4; a C without digits, or with a number
    // too large for int, counts as a word.
    if (c == QLatin1Char('C')) {
        int i = 1;
        while (i < text.size() && text.at(i).isDigit())
            ++i;
        bool ok = false;
        const int n = text.mid(1, i - 1).toInt(&ok);
        return ok && n > 199 ? 4 : 2;
    }
    return 2;
}

void zoneResetBody(SimLineOperands &o)
{
    // Widths come from the operand text because the address parse needs them as input.
    const int w1 = zoneWidth(o.text(0));
    const int w2 = zoneWidth(o.text(1));
    QString t1 = o.text(0);
    QString t2 = o.text(1);
    QString l1;
    QString l2;
    int n1 = 0;
    int n2 = 0;
    if (!parseOperandAddress(t1, w1, l1, n1) || !parseOperandAddress(t2, w2, l2, n2))
        return;
    // Both ends must lie in the same kind of device and on the same side of 7999/8000. M7990 to
    // M8010 or C199 to C200 is left without effect and without an error report.
    if (l1 != l2 || w1 != w2 || (n1 <= 7999) != (n2 <= 7999))
        return;
    // Both ends are included. An end below the start clears the start element alone: D10 to D5
    // clears D10.
    clearSoftComponentRange(l1, n1, n2);
}

// --- bit count, bit test ----------------------------------------------------------------

template <bool Wide>
void bitCountBody(SimLineOperands &o)
{
    const std::uint32_t s = Wide ? std::uint32_t(o.int32(0)) : std::uint32_t(o.int16Full(0));
    // The mask keeps bits above 15 out of the 16-bit count, so a source of -1 counts as 16 ones,
    // not 32.
    const std::uint32_t counted = Wide ? s : (s & 0xFFFFu);
    // The error relay is read here rather than through the scan thread, which a line run
    // on its own does not have.
    writeRelay(kZeroFlag, s == 0 && !readRelay(kErrorRelay));
    int ones = 0;
    // Each pass removes the lowest set bit, so the loop runs once per one: 10100 becomes 10000,
    // then 0, which makes two.
    for (std::uint32_t v = counted; v; v &= v - 1)
        ++ones;
    o.write(1, Wide ? SlotMode::DoubleWord : SlotMode::Word, std::uint32_t(ones));
}

template <bool Wide>
void bitTestBody(SimLineOperands &o)
{
    const std::uint32_t s = Wide ? std::uint32_t(o.int32(0)) : std::uint32_t(o.int16Full(0));
    // As an unsigned number a negative position becomes very large, so the single upper limit
    // below refuses it as well. A refused position leaves the destination bit as it was and
    // reports nothing.
    const std::uint32_t n = Wide ? std::uint32_t(o.int32(2)) : std::uint32_t(o.int16Full(2));
    if (n > (Wide ? 31u : 15u))
        return;
    o.write(1, SlotMode::Bit, (s >> n) & 1u);
}

// --- mean and sums -------------------------------------------------------------------------

template <bool Wide>
void meanBody(SimLineOperands &o)
{
    const std::int32_t n = Wide ? o.int32(2) : o.int16Full(2);
    // A count outside 1..64 is reported before the source is resolved.
    if (n < 1 || n > 64) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const SimAddress s = o.address(0, Wide ? SlotMode::Address4 : SlotMode::Address2);
    if (!s.ok) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    std::int32_t sum = 0;
    std::int32_t read = 0;
    // Reading stops at the first element its area refuses, and the mean is then taken over the
    // elements read so far.
    for (; read < n; ++read) {
        unsigned char b[4] = {0, 0, 0, 0};
        const std::int64_t at = std::int64_t(s.number) + std::int64_t(read) * s.size;
        if (at > std::numeric_limits<int>::max() || !readArea(s.area, int(at), s.size, b)) {
            // A range refusal inside readArea is reported there; a position beyond int never
            // reaches it and has to be reported here.
            if (at > std::numeric_limits<int>::max())
                reportOperationError(kSimOperandRefused);
            break;
        }
        const std::uint32_t v = bufferU32(b);
        // Words are sign-extended before they are added. At most 64 of them always fit in 32 bits,
        // so only the double-word form can wrap.
        sum = wrapAdd32(sum, Wide ? asInt32(v) : std::int32_t(asInt16(v)));
    }
    if (read == 0)
        return;
    // The divisor is the number of elements read, not the count asked for: with 5 requested and 3
    // available it is 3. Integer division cuts toward zero, so a sum of -7 over 2 gives -3.
    const std::int32_t mean = sum / read;
    o.write(1, Wide ? SlotMode::DoubleWord : SlotMode::Word, std::uint32_t(mean));
}

void wordSumBody(SimLineOperands &o)
{
    const std::int32_t n = o.int16Full(2);
    const SimAddress s = o.address(0, SlotMode::Address2);
    // Unlike the mean, a sum is all or nothing: if any part of the range does not fit, nothing is
    // read or written.
    if (n < 1 || !rangeFits(s, n)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    std::int32_t sum = 0;
    for (std::int32_t k = 0; k < n; ++k)
        sum = wrapAdd32(sum, std::int16_t(wordAt(s.area, s.number + k)));
    // The result takes two words although the source elements are single words: 32767 + 32767 =
    // 65534 already exceeds a signed word.
    o.write(1, SlotMode::DoubleWord, std::uint32_t(sum));
}

void doubleWordSumBody(SimLineOperands &o)
{
    const std::int32_t n = o.int32(2);
    const SimAddress s = o.address(0, SlotMode::Address4);
    // The range is counted in words, two for each element. Doubling in 64 bits keeps a large n
    // from overflowing before it can be refused.
    if (n < 1 || !rangeFits(s, 2 * std::int64_t(n))) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    // Summed in 64 bits, so carries out of the low 32 bits are kept for the upper half of the
    // result.
    std::int64_t sum = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        unsigned char b[4] = {0, 0, 0, 0};
        readArea(s.area, s.number + 2 * k, 2, b);
        sum += asInt32(bufferU32(b));
    }
    const SimAddress d = o.address(1, SlotMode::Address4);
    // The result takes four words, while the address was resolved for two, so the full length is
    // checked before the first half is written.
    if (!rangeFits(d, 4)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    // Two's complement split into halves, low half at the start of D and high half two words on. A
    // sum of -1 sets all four words to 0xFFFF.
    const auto u = std::uint64_t(sum);
    unsigned char b[4];
    setBufferU32(b, std::uint32_t(u & 0xFFFFFFFFu));
    writeArea(d.area, d.number, 2, b);
    setBufferU32(b, std::uint32_t(u >> 32));
    writeArea(d.area, d.number + 2, 2, b);
}

// --- square roots, exponential, logarithms -----------------------------------------------

void setSquareRootFlags(std::int32_t root, std::int32_t source)
{
    // On when the root was rounded down: a source of 10 gives 3, and 9 differs from 10. A source
    // of 9 leaves it off.
    writeRelay(kBorrowFlag, wrapMul32(root, root) != source);
    writeRelay(kZeroFlag, root == 0);
}

template <bool Wide>
void squareRootBody(SimLineOperands &o)
{
    const std::int32_t s = Wide ? o.int32(0) : o.int16Full(0);
    // A negative source is refused before the flags or the destination change.
    if (s < 0) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    // The floating-point root is only an estimate, corrected by the two loops in whole steps. It
    // is held in 64 bits because the trial square can pass the 32-bit range: 46341 * 46341 is
    // 2147488281.
    auto root = std::int64_t(std::sqrt(static_cast<long double>(s)));
    // The largest integer whose square does not exceed s.
    while (root * root > s)
        --root;
    while ((root + 1) * (root + 1) <= s)
        ++root;
    setSquareRootFlags(std::int32_t(root), s);
    o.write(1, Wide ? SlotMode::DoubleWord : SlotMode::Word, std::uint32_t(root));
}

void writeFloat(SimLineOperands &o, int i, float r)
{
    o.write(i, SlotMode::DoubleWord, floatBits(r));
}

void floatSquareRootBody(SimLineOperands &o)
{
    const float s = o.floatValue(0, SlotMode::SourceFloat);
    if (s < 0.0f) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const float r = std::sqrt(s);
    // The smallest positive single, about 1.4e-45, has a root of about 3.7e-23, so within these
    // limits only a zero source sets the flag.
    if (double(r) >= -1e-23 && double(r) <= 1e-23)
        writeRelay(kZeroFlag, true);
    writeFloat(o, 1, r);
}

void exponentialBody(SimLineOperands &o)
{
    const float s = o.floatValue(0, SlotMode::SourceFloat);
    const float base = 2.71828f; // the controller's base, not e
    // The power is taken in double and narrowed afterwards, so the limits below judge the value
    // that would be stored.
    const float r = toSingle(std::pow(double(base), double(s)));
    // Results too small for a normal single are refused as well as those too large: S = -100 gives
    // about 3.7e-44, which is reported and leaves D unchanged. S = 0 gives 1.
    if (double(r) < 1.1754943508222875e-38 || double(r) > 3.402823669209385e38) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    writeFloat(o, 1, r);
}

template <bool Decimal>
void logarithmBody(SimLineOperands &o)
{
    const float s = o.floatValue(0, SlotMode::SourceFloat);
    // Zero is refused together with the negatives, having no finite logarithm.
    if (s <= 0.0f) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    writeFloat(o, 1, toSingle(Decimal ? std::log10(double(s)) : std::log(double(s))));
}

// --- packing ------------------------------------------------------------------------------

// The byte count in slot 2 and the source and destination areas of a packing, one side
// in words and the other in bytes; false when there is nothing to do (a count of 0) or
// the count or a range is refused (reported).
bool packingAreas(SimLineOperands &o, bool sourceInWords, std::int32_t &n, std::int32_t &words,
                  SimAddress &s, SimAddress &d)
{
    n = o.int16Full(2);
    if (n < 0) {
        reportOperationError(kSimOperandRefused);
        return false;
    }
    if (n == 0)
        return false;
    // Rounded up, so an odd count still gets a word for its last byte: 5 bytes take 3 words.
    words = (n + 1) / 2;
    // Both sides are addressed as words because on the byte side each byte occupies a whole word
    // of its own.
    s = o.address(0, SlotMode::Address2);
    d = o.address(1, SlotMode::Address2);
    if (!rangeFits(s, sourceInWords ? words : n) || !rangeFits(d, sourceInWords ? n : words)) {
        reportOperationError(kSimOperandRefused);
        return false;
    }
    return true;
}

// The low byte of each word goes first: 0x1234 and 0x5678 with a count of 3 give 0x34, 0x12 and
// 0x78.
void wordsToBytesBody(SimLineOperands &o)
{
    std::int32_t n = 0;
    std::int32_t words = 0;
    SimAddress s;
    SimAddress d;
    if (!packingAreas(o, true, n, words, s, d))
        return;
    for (std::int32_t i = 0; i < words; ++i) {
        const std::uint16_t w = wordAt(s.area, s.number + i);
        setWordAt(d.area, d.number + 2 * i, w & 0xFFu);
        // With an odd count the last high byte has no place; skipping it keeps the word after the
        // destination range untouched.
        if (2 * i + 1 < n)
            setWordAt(d.area, d.number + 2 * i + 1, w >> 8);
    }
}

void bytesToWordsBody(SimLineOperands &o)
{
    std::int32_t n = 0;
    std::int32_t words = 0;
    SimAddress s;
    SimAddress d;
    if (!packingAreas(o, false, n, words, s, d))
        return;
    // The write position i never runs ahead of the read position 2 * i, so packing onto the start
    // of the source itself works.
    for (std::int32_t i = 0; i < words; ++i) {
        const std::uint32_t low = wordAt(s.area, s.number + 2 * i) & 0xFFu;
        // With an odd count the last word gets a high byte of 0, and the source word beyond the
        // count is not read.
        const std::uint32_t high = 2 * i + 1 < n ? wordAt(s.area, s.number + 2 * i + 1) & 0xFFu : 0;
        setWordAt(d.area, d.number + i, (high << 8) | low);
    }
}

// The nibble count in slot 2 (at most 4) and the words of the area in slot that hold one
// nibble each; false when there is nothing to do (a count of 0) or the count or the range
// is refused (reported).
bool nibbleWords(SimLineOperands &o, int slot, std::uint32_t &n, SimAddress &a)
{
    // A negative count turns into a large unsigned number and is caught by the limit of 4.
    n = std::uint32_t(o.int16Full(2));
    if (n > 4) {
        reportOperationError(kSimOperandRefused);
        return false;
    }
    if (n == 0)
        return false;
    a = o.address(slot, SlotMode::Address2);
    if (!rangeFits(a, n)) {
        reportOperationError(kSimOperandRefused);
        return false;
    }
    return true;
}

void uniteNibblesBody(SimLineOperands &o)
{
    std::uint32_t n = 0;
    SimAddress s;
    if (!nibbleWords(o, 0, n, s))
        return;
    std::uint32_t value = 0;
    // The first word supplies the lowest nibble: 1, 2 and 3 give 0x321. Upper bits of the source
    // words are ignored and nibbles beyond the count are 0.
    for (std::uint32_t i = 0; i < n; ++i)
        value |= std::uint32_t(wordAt(s.area, s.number + int(i)) & 0xFu) << (4 * i);
    o.write(1, SlotMode::Word, value);
}

void distributeNibblesBody(SimLineOperands &o)
{
    std::uint32_t n = 0;
    SimAddress d;
    if (!nibbleWords(o, 1, n, d))
        return;
    const std::uint32_t s = std::uint32_t(o.int16Low(0)) & 0xFFFFu;
    // The lowest nibble goes to the first word: 0x4321 with a count of 2 writes 1 and 2, and the
    // words after them keep their values.
    for (std::uint32_t i = 0; i < n; ++i)
        setWordAt(d.area, d.number + int(i), (s >> (4 * i)) & 0xFu);
}

// --- annunciator --------------------------------------------------------------------------

void updateAnnunciatorStatus()
{
    // 0 can stand for "none on" because annunciator numbers start at 900. With the monitor relay
    // off no search is made, and both the relay and the register below are written 0.
    int lowest = 0;
    if (readRelay(kAnnunciatorMonitor)) {
        for (int n = kFirstAnnunciator; n <= kLastAnnunciator; ++n) {
            unsigned char b[4] = {0, 0, 0, 0};
            readArea(SimArea::S, n, 1, b);
            if (b[0] & 1) {
                lowest = n;
                break;
            }
        }
    }
    writeRelay(kAnnunciatorOn, lowest != 0);
    unsigned char b[4];
    setBufferU32(b, std::uint32_t(lowest));
    writeDArea(kAnnunciatorMonitor, 1, b);
}

// Only its address is used, as an identity handed to SimLineOperands; the value has no meaning.
const char kAnnunciatorTag = 0;

void annunciatorSet(const QStringList &operands, int key)
{
    // Leaves before the operands are resolved, so neither the timing nor any device changes in
    // this case.
    if (!mcConditionOn())
        return;
    SimLineOperands o(operands, key, &kAnnunciatorTag);
    const SimAddress t = o.address(0, SlotMode::Address2);
    // The unsigned comparison refuses negative timer numbers along with those above 199.
    if (!t.ok || std::uint32_t(t.number) > 199)
        return;
    const SimAddress s = o.address(2, SlotMode::Address1);
    if (!s.ok || s.number < kFirstAnnunciator || s.number > kLastAnnunciator)
        return;
    // Losing the condition stops the timing and zeroes the timer word. The annunciator itself is
    // not switched off here; that is left to annunciatorResetBody.
    if (!simacc::bit0()) {
        simulaterTimer::instance()->removeTimedInstruction(QStringLiteral("ANS"), key);
        o.write(0, SlotMode::Word, 0);
        return;
    }
    const std::int32_t m = o.int16Full(1);
    simulaterTimer::instance()->addTimedInstruction(QStringLiteral("ANS"), key, operands);
    unsigned char b[4] = {0, 0, 0, 0};
    readTVArea(t.number, 1, b);
    // The timer contact and the annunciator go on together once the current value reaches m. If
    // the read is refused, the value compared is 0.
    if (std::int32_t(asInt16(bufferU32(b))) >= m) {
        const unsigned char on[4] = {1, 0, 0, 0};
        writeTArea(t.number, 1, on);
        writeArea(s.area, s.number, 1, on);
    }
    // Done on every run with the condition on, not only when the time is reached, so relay and
    // register also follow changes made elsewhere.
    updateAnnunciatorStatus();
}

// Switches off one annunciator per run, the lowest that is on, then refreshes the status so that
// the next one shows. With S900 and S905 on and the monitor enabled, the first run clears S900 and
// the register reads 905.
void annunciatorResetBody(SimLineOperands &)
{
    for (int n = kFirstAnnunciator; n <= kLastAnnunciator; ++n) {
        unsigned char b[4] = {0, 0, 0, 0};
        readArea(SimArea::S, n, 1, b);
        if (b[0] & 1) {
            setBitAt(SimArea::S, n, false);
            updateAnnunciatorStatus();
            return;
        }
    }
}

} // namespace
} // namespace simdataprocess

void clearDataProcessPulseState()
{
    simdataprocess::g_pulse.clear();
}

// The template argument of the bodies selects the double-word form, except for DLOGE and DLOG10,
// where it selects the base of the logarithm.
TV_SIM_HANDLER_PAIR(XCH, simdataprocess::exchangeBody<false>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DXCH, simdataprocess::exchangeBody<true>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(SWAP, simdataprocess::swapBody<false>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DSWAP, simdataprocess::swapBody<true>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(ZRST, simdataprocess::zoneResetBody, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(SUM, simdataprocess::bitCountBody<false>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DSUM, simdataprocess::bitCountBody<true>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(BON, simdataprocess::bitTestBody<false>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DBON, simdataprocess::bitTestBody<true>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(MEAN, simdataprocess::meanBody<false>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DMEAN, simdataprocess::meanBody<true>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(WSUM, simdataprocess::wordSumBody, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DWSUM, simdataprocess::doubleWordSumBody, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(SQR, simdataprocess::squareRootBody<false>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DSQR, simdataprocess::squareRootBody<true>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DESQR, simdataprocess::floatSquareRootBody, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DEXP, simdataprocess::exponentialBody, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DLOGE, simdataprocess::logarithmBody<false>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DLOG10, simdataprocess::logarithmBody<true>, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(WTOB, simdataprocess::wordsToBytesBody, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(BTOW, simdataprocess::bytesToWordsBody, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(UNI, simdataprocess::uniteNibblesBody, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(DIS, simdataprocess::distributeNibblesBody, simdataprocess::g_pulse)
TV_SIM_HANDLER_PAIR(ANR, simdataprocess::annunciatorResetBody, simdataprocess::g_pulse)

void sim_ANS(QStringList operands, int key)
{
    // Not built on the pulse memory: annunciatorSet also has work to do when the condition is off,
    // namely to end its timing.
    simdataprocess::annunciatorSet(operands, key);
}
