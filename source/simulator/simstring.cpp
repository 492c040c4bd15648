// Strings: texts held two Latin-1 characters per word and ended by a 0 byte; conversion
// of integers and floats to and from text, concatenation, parts, search and move.
#include "siminstructionframe.h"
#include "simfamilies.h"

#include <QByteArray>
#include <cmath>
#include <limits>

namespace simstring {
using namespace simframe;
namespace {

// The P forms' edge memory; a reset of the simulator empties it as it does every family's.
PulseMemory g_pulse;

// The limit stops the read of a device string whose ending 0 byte is far away or absent; constants
// and number texts are not held to it.
constexpr int kLongestText = 32768;

// Only reports. It does not leave the calling body, so each caller must return straight after it,
// before anything is written.
void refuse()
{
    reportOperationError(kSimOperandRefused);
}

// The elements an area holds one at a time from its start: [first, end).
void singleElementBounds(const SimAddress &a, int &first, int &end)
{
    areaElementBounds(a.area, first, end);
    // The relays proper end below the special relays that share their array.
    if (a.area == SimArea::M && *a.letter == QLatin1String("M"))
        end = qMin(end, 7680);
}

// A resolved operand with the element bounds of its area. Only readWords uses first and end; holds
// asks for the validity of a whole range by letter and number instead.
struct Device
{
    SimAddress a;
    int first = 0;
    int end = 0;
};

// On false the bounds in d are not set, so a caller may use d only after true. Nothing is reported
// here; that is left to the bodies.
bool deviceAt(SimLineOperands &o, int i, Device &d)
{
    d.a = o.address(i, SlotMode::Address2);
    if (!d.a.ok)
        return false;
    singleElementBounds(d.a, d.first, d.end);
    return true;
}

// The count is compared in 64 bits first, because the cast to int below would otherwise change a
// larger value.
bool holds(const Device &d, std::int64_t count)
{
    return count <= std::numeric_limits<int>::max() &&
           isSoftComponentRangeValid(*d.a.letter, d.a.number, int(count));
}

// Reads words from the start until a 0 byte; acceptChar decides each character. The area
// is tested for each word before it is read.
template <typename Accept>
bool readWords(const Device &d, QByteArray &text, bool limited, Accept acceptChar)
{
    // On false the text may hold the characters read so far, so callers must drop it.
    text.clear();
    for (std::int64_t i = 0;; ++i) {
        // Added in 64 bits, so a start near the top of int cannot wrap and pass the bounds test.
        const std::int64_t at = std::int64_t(d.a.number) + i;
        if (at < d.first || at >= d.end)
            return false;
        unsigned char b[4] = {0, 0, 0, 0};
        if (!readArea(d.a.area, int(at), 1, b))
            return false;
        for (int k = 0; k < 2; ++k) {
            // A 0 in the first byte ends a text of even length, one in the second byte a text of
            // odd length. Whatever follows the 0 is ignored.
            if (b[k] == 0)
                return true;
            if (!acceptChar(char(b[k]), text))
                return false;
            text.append(char(b[k]));
        }
        if (limited && text.size() > kLongestText)
            return false;
    }
}

// Takes every byte except 0. A first byte of 0 is a success with an empty text, not a failure.
bool readDeviceString(SimLineOperands &o, int i, QByteArray &text)
{
    Device d;
    if (!deviceAt(o, i, d))
        return false;
    return readWords(d, text, true, [](char, const QByteArray &) { return true; });
}

// A sign position (a space or "-"), then spaces before any digit, digits and one point.
bool readDecimalString(SimLineOperands &o, int i, QByteArray &text)
{
    Device d;
    if (!deviceAt(o, i, d))
        return false;
    bool digitSeen = false;
    bool pointSeen = false;
    const bool ok = readWords(d, text, false, [&](char c, const QByteArray &sofar) {
        // The text is still empty only for the first character, so a number written without its
        // sign position, such as "12", is turned down here.
        if (sofar.isEmpty())
            return c == ' ' || c == '-';
        if (c >= '0' && c <= '9') {
            digitSeen = true;
            return true;
        }
        if (c == '.') {
            if (pointSeen)
                return false;
            pointSeen = true;
            return true;
        }
        // Padding is accepted only ahead of the first digit: "-  12" passes, " 1 2" does not.
        return c == ' ' && !digitSeen;
    });
    return ok && !text.isEmpty();
}

// A text constant ("..." without its first and last characters) or a device string.
bool readTextOrConstant(SimLineOperands &o, int i, QByteArray &text)
{
    const QString &op = o.text(i);
    if (op.startsWith(QLatin1Char('"'))) {
        text = op.mid(1, op.size() - 2).toLatin1();
        return true;
    }
    return readDeviceString(o, i, text);
}

// Stores a text from the start of d; the caller has tested the area.
void writeDeviceString(const Device &d, const QByteArray &text)
{
    // Always fills length / 2 + 1 words, the count storeText tests. "ABC" gives the words "AB" and
    // "C" with 0; "AB" gives "AB" and a word of two 0 bytes.
    const int length = text.size();
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.constData());
    unsigned char b[4] = {0, 0, 0, 0};
    for (int i = 0; i < length / 2; ++i) {
        b[0] = bytes[2 * i];
        b[1] = bytes[2 * i + 1];
        writeArea(d.a.area, d.a.number + i, 1, b);
    }
    b[0] = length % 2 ? bytes[length - 1] : 0;
    b[1] = 0;
    writeArea(d.a.area, d.a.number + length / 2, 1, b);
}

// Writes a text to operand i, or refuses when its area cannot hold it.
void storeText(SimLineOperands &o, int i, const QByteArray &text)
{
    // The whole range is tested before the first word is written, so a refused text leaves the
    // target untouched rather than half replaced.
    Device d;
    if (!deviceAt(o, i, d) || !holds(d, text.size() / 2 + 1)) {
        refuse();
        return;
    }
    writeDeviceString(d, text);
}

// count signed words of consecutive elements from operand i, the area tested first.
bool readFormat(SimLineOperands &o, int i, std::int32_t *values, int count)
{
    Device d;
    if (!deviceAt(o, i, d) || !holds(d, count))
        return false;
    for (int k = 0; k < count; ++k) {
        unsigned char b[4] = {0, 0, 0, 0};
        readArea(d.a.area, d.a.number + k, 1, b);
        values[k] = asInt16(bufferU32(b));
    }
    return true;
}

// Spaces after the sign position until the text has total characters.
void padAfterSign(QByteArray &text, int total)
{
    // Expects the sign position at index 0, so the text must not be empty. "-5" with a total of 5
    // becomes "-   5"; a text already long enough stays as it is.
    if (text.size() < total)
        text.insert(1, QByteArray(total - text.size(), ' '));
}

// --- integers to and from text ----------------------------------------------------------

template <bool Wide>
void integerToTextBody(SimLineOperands &o)
{
    std::int32_t format[2];
    if (!readFormat(o, 0, format, 2)) {
        refuse();
        return;
    }
    // The format words are the total length and the decimals. The last test below keeps room for
    // the sign position, one digit and the point: 5 decimals need a total of 8, as in " 0.00005".
    const std::int32_t total = format[0];
    const std::int32_t decimals = format[1];
    if (total < 2 || total > (Wide ? 13 : 8) || decimals < 0 || decimals > (Wide ? 10 : 5) ||
        decimals >= total - 2) {
        refuse();
        return;
    }
    // Held in 64 bits so that the lowest 32-bit value, -2147483648, can be negated.
    const std::int64_t v = Wide ? o.int32(1) : o.int16Full(1);
    QByteArray text = QByteArray::number(qlonglong(v < 0 ? -v : v));
    int digits = text.size();
    if (decimals > 0) {
        // Zeros are added until one digit stands before the point. For 5 with 2 decimals, "5"
        // grows to "005" and the point makes it "0.05".
        while (digits <= decimals) {
            text.prepend('0');
            ++digits;
        }
        text.insert(text.size() - decimals, '.');
    }
    text.prepend(v < 0 ? '-' : ' ');
    // A number that does not fit is refused, never cut. Padding must come after this test and
    // after the sign is in place.
    if (text.size() > total) {
        refuse();
        return;
    }
    padAfterSign(text, total);
    storeText(o, 2, text);
}

template <bool Wide>
void textToIntegerBody(SimLineOperands &o)
{
    QByteArray text;
    if (!readDecimalString(o, 0, text)) {
        refuse();
        return;
    }
    // m counts the sign position, spaces and the point too. " 1.25" gives m = 5, the point at
    // index 2 and 2 decimals.
    const int m = text.size();
    const int point = text.indexOf('.');
    const int decimals = point >= 0 ? m - point - 1 : 0;
    if (m < 2 || m > (Wide ? 13 : 8) || decimals > (Wide ? 10 : 5) || decimals >= m - 2) {
        refuse();
        return;
    }
    QByteArray digits = text;
    // Dropping the point leaves the value scaled by its decimals: " 1.25" yields 125, and the 2 is
    // stored apart. At most 13 characters get here, so the 64-bit conversion cannot overflow.
    digits.replace(' ', QByteArray()).replace('.', QByteArray());
    const qlonglong v = digits.toLongLong(); // a lone "-" gives 0
    const qlonglong lo = Wide ? std::numeric_limits<std::int32_t>::min() : -32768;
    const qlonglong hi = Wide ? std::numeric_limits<std::int32_t>::max() : 32767;
    if (v < lo || v > hi) {
        refuse();
        return;
    }
    // Both format words are tested before the first write, so a refusal here leaves the format and
    // the value alone.
    Device d1;
    if (!deviceAt(o, 1, d1) || !holds(d1, 2)) {
        refuse();
        return;
    }
    unsigned char b[4];
    setBufferU32(b, std::uint32_t(m));
    writeArea(d1.a.area, d1.a.number, 1, b);
    setBufferU32(b, std::uint32_t(decimals));
    writeArea(d1.a.area, d1.a.number + 1, 1, b);
    o.write(2, Wide ? SlotMode::DoubleWord : SlotMode::Word, std::uint32_t(std::int32_t(v)));
}

// --- floats to and from text --------------------------------------------------------------

void floatToTextBody(SimLineOperands &o)
{
    const float x = o.floatValue(0, SlotMode::SourceFloatE);
    // Beyond the single range (and no number at all) there is no text to give.
    if (!std::isfinite(x)) {
        refuse();
        return;
    }
    std::int32_t format[3];
    if (!readFormat(o, 1, format, 3)) {
        refuse();
        return;
    }
    const std::int32_t form = format[0];
    const std::int32_t total = format[1];
    const std::int32_t decimals = format[2];
    // The shortest text without decimals: sign position and one digit, plus four characters such
    // as "e+00" in the exponent form. Decimals also need the point, hence the strict comparison
    // with total - shortest below.
    const int shortest = form == 0 ? 2 : 6;
    const bool formOk = form == 0 || form == 1;
    const bool limitsOk = decimals >= 0 && decimals <= 7 &&
                          (decimals == 0 ? total >= shortest && total <= 24
                                         : total <= 24 && decimals < total - shortest);
    if (!formOk || !limitsOk) {
        refuse();
        return;
    }
    // For example, 150 with form 1 and 2 decimals gives "1.50e+02", and the sign position makes it
    // 9 characters, the smallest total the limits allow for 2 decimals.
    QByteArray text = QString::number(double(x), form == 0 ? 'f' : 'e', int(decimals)).toLatin1();
    if (!text.startsWith('-'))
        text.prepend(' ');
    if (text.size() > total) {
        refuse();
        return;
    }
    padAfterSign(text, total);
    storeText(o, 2, text);
}

void textToFloatBody(SimLineOperands &o)
{
    QByteArray text;
    if (!readDeviceString(o, 0, text) || text.size() > 24) {
        refuse();
        return;
    }
    // An empty device string reads without error but is no number, so it is refused through this
    // flag.
    bool ok = false;
    const double v = QString::fromLatin1(text).toDouble(&ok);
    if (!ok) {
        refuse();
        return;
    }
    const float f = toSingle(v);
    constexpr double kSmallestNormal = 1.1754943508222875e-38; // 2^-126
    constexpr double kBeyondSingle = 3.402823669209385e38;     // 2^128
    // The zero flag for a value that is zero in single precision.
    if (f == 0.0f)
        writeRelay(kZeroFlag, true);
    // The range includes zero itself, so a text of " 0" sets both the zero and the borrow flag.
    // This body sets flags but never clears them.
    if (v > -kSmallestNormal && v < kSmallestNormal)
        writeRelay(kBorrowFlag, true);
    if (v > kBeyondSingle)
        writeRelay(kCarryFlag, true);
    o.write(1, SlotMode::DoubleWord, floatBits(f));
}

// --- texts --------------------------------------------------------------------------------

void concatenateBody(SimLineOperands &o)
{
    // Compares the operands as written, before anything is read. Both sources are then copied in
    // full before the target is stored.
    if (o.text(0) == o.text(2) || o.text(1) == o.text(2)) {
        refuse();
        return;
    }
    QByteArray first;
    QByteArray second;
    if (!readTextOrConstant(o, 0, first) || !readTextOrConstant(o, 1, second)) {
        refuse();
        return;
    }
    storeText(o, 2, first + second);
}

void lengthBody(SimLineOperands &o)
{
    QByteArray text;
    if (!readDeviceString(o, 0, text)) {
        refuse();
        return;
    }
    // The ending 0 byte is not counted, so an empty text gives 0.
    o.write(1, SlotMode::Word, std::uint32_t(text.size()) & 0xFFFFu);
}

template <bool Right>
void endPartBody(SimLineOperands &o)
{
    QByteArray text;
    if (!readDeviceString(o, 0, text)) {
        refuse();
        return;
    }
    const std::int32_t n = o.int16Full(2);
    // The range is tested here because left and right would return the whole text for a larger n.
    // An n of 0 is allowed and stores an empty text.
    if (n < 0 || n > text.size()) {
        refuse();
        return;
    }
    storeText(o, 1, Right ? text.right(n) : text.left(n));
}

// The position and character count of the two words at slot 2; false when refused
// (reported) or when either is 0, which leaves everything as it is.
bool readPositionCount(SimLineOperands &o, std::int32_t &p, std::int32_t &c)
{
    std::int32_t pc[2];
    if (!readFormat(o, 2, pc, 2)) {
        refuse();
        return false;
    }
    p = pc[0];
    c = pc[1];
    return p != 0 && c != 0;
}

void middleReadBody(SimLineOperands &o)
{
    QByteArray text;
    if (!readDeviceString(o, 0, text)) {
        refuse();
        return;
    }
    std::int32_t p = 0;
    std::int32_t c = 0;
    if (!readPositionCount(o, p, c))
        return;
    const std::int32_t length = text.size();
    // Positions count from 1 and a count of -1 means up to the end. In "ABCDE" position 2 leaves
    // at most 5 - 2 + 1 = 4 characters; 3 of them give "BCD".
    if (p < 1 || c < -1 || p > length || c > length - p + 1) {
        refuse();
        return;
    }
    storeText(o, 1, text.mid(p - 1, c == -1 ? -1 : c));
}

void middleWriteBody(SimLineOperands &o)
{
    QByteArray source;
    QByteArray target;
    if (!readDeviceString(o, 0, source) || !readDeviceString(o, 1, target)) {
        refuse();
        return;
    }
    std::int32_t p = 0;
    std::int32_t c = 0;
    if (!readPositionCount(o, p, c))
        return;
    const std::int32_t lengthD = target.size();
    if (p < 1 || p > lengthD || c < -1 || c > source.size()) {
        refuse();
        return;
    }
    const QByteArray part = c == -1 ? source : source.left(c);
    // The part must fit inside the target, whose length never changes. "xyz" written into "ABCDE"
    // at position 2 with count 2 gives "AxyDE".
    if (part.size() > lengthD - p + 1) {
        refuse();
        return;
    }
    target.replace(p - 1, part.size(), part);
    storeText(o, 1, target);
}

void searchBody(SimLineOperands &o)
{
    QByteArray needle;
    QByteArray haystack;
    if (!readTextOrConstant(o, 0, needle) || !readDeviceString(o, 1, haystack)) {
        refuse();
        return;
    }
    // A start of 0 or below ends quietly and leaves the result word as it was, but the texts are
    // read first, so an unreadable one is still reported.
    const std::int32_t n = o.int16Full(3);
    if (n <= 0)
        return;
    if (n > haystack.size()) {
        refuse();
        return;
    }
    // The result counts from the start of the text, not from n: "BC" in "ABCABC" with n = 3 is
    // found at index 4 and gives 5. No match gives -1 + 1 = 0.
    const int at = haystack.indexOf(needle, n - 1);
    o.write(2, SlotMode::Word, std::uint32_t(at + 1));
}

// The source is held in a buffer before the store, so source and target may overlap.
void moveBody(SimLineOperands &o)
{
    QByteArray text;
    if (!readTextOrConstant(o, 0, text)) {
        refuse();
        return;
    }
    storeText(o, 1, text);
}

} // namespace
} // namespace simstring

// One call covers all the pairs below, since they share the same edge memory.
void clearStringPulseState()
{
    simstring::g_pulse.clear();
}

TV_SIM_HANDLER_PAIR(STR, simstring::integerToTextBody<false>, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(DSTR, simstring::integerToTextBody<true>, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(VAL, simstring::textToIntegerBody<false>, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(DVAL, simstring::textToIntegerBody<true>, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(DESTR, simstring::floatToTextBody, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(DEVAL, simstring::textToFloatBody, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(DOLLAR_ADD, simstring::concatenateBody, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(LEN, simstring::lengthBody, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(RIGHT, simstring::endPartBody<true>, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(LEFT, simstring::endPartBody<false>, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(MIDR, simstring::middleReadBody, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(MIDW, simstring::middleWriteBody, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(INSTR, simstring::searchBody, simstring::g_pulse)
TV_SIM_HANDLER_PAIR(DOLLAR_MOV, simstring::moveBody, simstring::g_pulse)
