// Random expressions over INT, DINT and REAL: the value this test works out itself, with
// the controller's arithmetic, equals the value the compiled program leaves in the
// simulator. Fixed seed, a bounded number of programs.
#include "simregistry.h"
#include "simtest.h"
#include "stsimharness.h"
#include "testregistry.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Checks compiled arithmetic against random programs in two ways. One generator draws each
// expression's text together with its value; the test assigns the texts to targets, compiles and
// runs the program for one scan, and compares the targets read from the simulator with the values.
// The other writes each integer expression with literals and again with preset variables, and the
// test compares the two runs with each other. Both share the helpers that wrap sums and cut
// products to the type's width, and both refuse a draw they cannot use so that the caller draws
// again.
enum class Kind { Int, Dint, Real };

// INT and DINT results travel in i, REAL results in f. An integer constant inside a REAL
// expression fills both, because it may be folded as an integer first and used as a REAL
// afterwards.
struct Value
{
    std::int64_t i = 0;
    float f = 0;
    bool constant = false; // made of constants only: the compiler folds it
    bool integer = false;  // in a REAL expression: an integer constant
};

// The controller's stores of a sum or difference past a limit: one past the maximum
// stores 0, one below the minimum stores 0 (the value wraps around the opposite limit).
std::int64_t storeSum(std::int64_t v, std::int64_t max, std::int64_t min)
{
    // For INT, -32769 gives -32769 + 32767 + 2 = 0 and -32770 gives -1. This is not two's
    // complement wrapping, which would give 32767 for -32769.
    if (v < min)
        return v + max + 2;
    // For INT, 32768 gives 0 and 32769 gives 1. One correction is enough because both operands are
    // already in range: the largest difference, 32767 - (-32768) = 65535, comes back as 32767.
    if (v > max)
        return v - (max + 1);
    return v;
}

// Keeps the low 16 or 32 bits and reads them as a signed number, so an INT product of 200 * 200 =
// 40000 becomes 40000 - 65536 = -25536. Products and powers use this, sums use storeSum; the two
// differ past a limit and must not be swapped.
std::int64_t lowBits(std::int64_t v, Kind k)
{
    return k == Kind::Int ? std::int64_t(std::int16_t(std::uint16_t(std::uint64_t(v))))
                          : std::int64_t(std::int32_t(std::uint32_t(std::uint64_t(v))));
}

// Draws expressions and works out their values in the same recursion, so text and value cannot
// describe different trees. Call pickInputs before drawing, since the values depend on the inputs,
// and pass presets from the same draw to the run.
class Generator
{
public:
    explicit Generator(std::uint32_t seed)
        : m_seed(seed)
    {}
    // Returns a number from 0 to n - 1; n must not be 0. The state wraps modulo 2^32 by unsigned
    // arithmetic, and the shift drops the low bits, which repeat with short periods in such a
    // generator. One more or one fewer call anywhere changes every later draw of the run.
    std::uint32_t next(std::uint32_t n)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return (m_seed >> 8) % n;
    }

    // Inputs: INT a b i, DINT db dc, REAL m n.
    void pickInputs()
    {
        // The ranges are inclusive: -200 to 200 for INT and -100000 to 100000 for DINT. Two INT
        // inputs can already multiply past 32767, so the cut to 16 bits is exercised.
        for (auto &v : m_int)
            v = std::int64_t(next(401)) - 200;
        for (auto &v : m_dint)
            v = std::int64_t(next(200001)) - 100000;
        // Eighths from -50 to 50 are exact in binary, so the inputs themselves bring no rounding
        // error into the comparison.
        for (auto &v : m_real)
            v = float(std::int64_t(next(801)) - 400) / 8.0f;
    }
    // The devices must match the addresses that standardLabels gives a, b, i, db, dc, m and n.
    // Nine significant digits are enough to restore a float exactly from its text.
    QString presets() const
    {
        return QStringLiteral("D0=%1 D1=%2 D4=%3 D12:d=%4 D14:d=%5 D22:r=%6 D24:r=%7")
            .arg(m_int[0])
            .arg(m_int[1])
            .arg(m_int[2])
            .arg(m_dint[0])
            .arg(m_dint[1])
            .arg(double(m_real[0]), 0, 'g', 9)
            .arg(double(m_real[1]), 0, 'g', 9);
    }

    // A random expression of the kind, its text and value; false when it divides by zero
    // or leaves the range a value can have (the caller draws another).
    bool expression(Kind k, int depth, QString &text, Value &value)
    {
        // At depth 0 only the two leaves can be drawn, which ends the recursion. Above that, 0 to
        // 2 are variable, constant and negation, and the other six of nine choices are binary
        // operators.
        const std::uint32_t choice = next(depth <= 0 ? 2 : 9);
        if (choice == 0)
            return leafVariable(k, text, value);
        if (choice == 1)
            return leafConstant(k, text, value);
        if (choice == 2) {
            QString t;
            Value v;
            if (!expression(k, depth - 1, t, v))
                return false;
            text = QStringLiteral("-(%1)").arg(t);
            return negate(k, v, value);
        }
        // The second "+" makes addition twice as likely as any other operator.
        static const char *const ops[] = {"+", "-", "*", "/", "MOD", "**", "+"};
        const QString op = QString::fromLatin1(ops[next(7)]);
        QString lt, rt;
        Value lv, rv;
        if (!expression(k, depth - 1, lt, lv))
            return false;
        if (op == QLatin1String("**")) {
            // Small whole exponents: the power instructions' edges are rows of their own.
            const int e = int(next(4));
            // For REAL the exponent is written as 3.0 and not marked as an integer, so even 2 **
            // 3.0 takes the floating-point branch of apply. For INT and DINT it is a plain integer
            // constant, and a constant base is then folded with it.
            rt = k == Kind::Real ? QStringLiteral("%1.0").arg(e) : QString::number(e);
            rv.i = e;
            rv.f = float(e);
            rv.constant = true;
            rv.integer = k != Kind::Real;
        } else if (!expression(k, depth - 1, rt, rv)) {
            return false;
        }
        // REAL has no MOD the compiler accepts. The refusal comes after both operands were drawn,
        // so those draws are spent and the next try starts from a later state.
        if (op == QLatin1String("MOD") && k == Kind::Real)
            return false;
        // The parentheses around every binary operation fix the tree in the text, so the value
        // does not depend on the compiler's operator precedence.
        text = QStringLiteral("(%1 %2 %3)").arg(lt, op, rt);
        return apply(k, op, lv, rv, value);
    }

private:
    // Sets only the text and the number and leaves the constant flags at their defaults, so an
    // operand must be passed in as a fresh Value. INT chooses among three inputs, the other kinds
    // between two.
    bool leafVariable(Kind k, QString &text, Value &value)
    {
        const int n = int(next(k == Kind::Int ? 3 : 2));
        static const char *const ints[] = {"a", "b", "i"};
        static const char *const dints[] = {"db", "dc"};
        static const char *const reals[] = {"m", "n"};
        if (k == Kind::Int) {
            text = QString::fromLatin1(ints[n]);
            value.i = m_int[n];
        } else if (k == Kind::Dint) {
            text = QString::fromLatin1(dints[n]);
            value.i = m_dint[n];
        } else {
            text = QString::fromLatin1(reals[n]);
            value.f = m_real[n];
        }
        return true;
    }
    bool leafConstant(Kind k, QString &text, Value &value)
    {
        if (k == Kind::Real) {
            // An integer constant among REAL values, or a REAL constant.
            value.constant = true;
            if (next(2) == 0) {
                value.i = std::int64_t(next(50));
                value.f = float(value.i);
                value.integer = true;
                text = QString::number(value.i);
            } else {
                // Quarters from 0.00 to 19.75 print exactly with two decimals, so the source holds
                // the same number as value.f. The decimal point also makes 3.00 a REAL constant,
                // where 3 would be an integer one.
                value.f = float(next(80)) / 4.0f;
                text = QString::number(double(value.f), 'f', 2);
            }
            return true;
        }
        value.constant = true;
        // Half of the DINT constants are 40000 to 129999, beyond what a WORD holds; the rest, like
        // the INT ones, are 0 to 99. For INT the short circuit skips the extra next(2), so the two
        // kinds use different numbers of draws.
        value.i = k == Kind::Dint && next(2) == 0 ? std::int64_t(next(90000)) + 40000
                                                  : std::int64_t(next(100));
        text = QString::number(value.i);
        return true;
    }
    // Computes 0 - v through apply, so negation follows the same limits as subtraction: for an INT
    // of -32768 the difference 32768 is stored as 0. The zero counts as an integer constant, so
    // negating an integer constant is folded, also among REAL values.
    bool negate(Kind k, const Value &v, Value &out)
    {
        Value zero;
        zero.constant = true;
        zero.integer = true;
        return apply(k, QStringLiteral("-"), zero, v, out);
    }
    // Two integer constants: the exact result, as the compiler folds it; false when it
    // leaves the range of the expression's type (such sources are drawn again).
    bool fold(Kind k, const QString &op, std::int64_t a, std::int64_t b, std::int64_t &v)
    {
        if (op == QLatin1String("+"))
            v = a + b;
        else if (op == QLatin1String("-"))
            v = a - b;
        else if (op == QLatin1String("*"))
            v = a * b;
        else if (op == QLatin1String("/") || op == QLatin1String("MOD")) {
            if (b == 0)
                return false;
            // C++ division truncates toward zero and the remainder takes the sign of the dividend:
            // -7 / 2 is -3 and -7 MOD 2 is -1.
            v = op == QLatin1String("/") ? a / b : a % b;
        } else {
            v = 1;
            for (std::int64_t e = 0; e < b; ++e)
                v *= a;
        }
        // REAL expressions fold their integer constants within the DINT range. Unlike storeSum, a
        // result outside the range is refused rather than wrapped.
        const std::int64_t limit =
            k == Kind::Int ? 32767 : std::numeric_limits<std::int32_t>::max();
        return v <= limit && v >= -limit - 1;
    }
    bool apply(Kind k, const QString &op, const Value &l, const Value &r, Value &out)
    {
        // Among REAL values the folding applies only when both constants are integers, and it
        // stays integer arithmetic: 7 / 2 gives 3 and then 3.0, while 7 / 2.00 goes on to the
        // float branch and gives 3.5.
        if (l.constant && r.constant && (k != Kind::Real || (l.integer && r.integer))) {
            std::int64_t v = 0;
            if (!fold(k, op, l.i, r.i, v))
                return false;
            out.i = v;
            out.f = float(v);
            out.constant = true;
            out.integer = true;
            return true;
        }
        if (k == Kind::Real) {
            out.constant = l.constant && r.constant;
            float v = 0;
            if (op == QLatin1String("+"))
                v = l.f + r.f;
            else if (op == QLatin1String("-"))
                v = l.f - r.f;
            else if (op == QLatin1String("*"))
                v = l.f * r.f;
            else if (op == QLatin1String("/")) {
                if (r.f == 0.0f)
                    return false;
                v = l.f / r.f;
            } else {
                // Only "**" can arrive here, because expression has already refused MOD for REAL.
                // The power is computed in double and rounded once to float.
                v = float(std::pow(double(l.f), double(r.f)));
            }
            // Infinities, NaN and magnitudes above 1e7 are drawn again, so the comparison deals
            // with ordinary finite numbers only.
            if (!std::isfinite(v) || std::fabs(v) > 1e7f)
                return false;
            // The integer flag stays false, so a later operation on this result is computed in
            // float even if its other operand is an integer constant.
            out.f = v;
            return true;
        }
        const bool word = k == Kind::Int;
        const std::int64_t max = word ? 32767 : std::numeric_limits<std::int32_t>::max();
        const std::int64_t min = word ? -32768 : std::numeric_limits<std::int32_t>::min();
        const std::int64_t a = l.i;
        const std::int64_t b = r.i;
        if (op == QLatin1String("+")) {
            out.i = storeSum(a + b, max, min);
        } else if (op == QLatin1String("-")) {
            out.i = storeSum(a - b, max, min);
        } else if (op == QLatin1String("*")) {
            out.i = lowBits(a * b, k);
        } else if (op == QLatin1String("/") || op == QLatin1String("MOD")) {
            // The DINT minimum divided by -1 has no 32-bit quotient and is refused. For INT the
            // same case is kept: -32768 / -1 = 32768 is cut to -32768.
            if (b == 0 || (!word && a == min && b == -1))
                return false;
            // The quotient is cut before it is multiplied back, which matters at the limit: for
            // -32768 MOD -1 the quotient is -32768, times -1 is again cut to -32768, and the
            // difference is 0.
            const std::int64_t q = lowBits(a / b, k);
            // a MOD b is a - (a / b) * b on the controller's instructions.
            out.i = op == QLatin1String("/") ? q : storeSum(a - lowBits(q * b, k), max, min);
        } else {
            std::int64_t p = 1;
            // Cutting after every multiplication keeps p * a within 64 bits and leaves the same
            // low bits as cutting once at the end. For INT, 200 ** 3 runs 200, -25536, 4608. An
            // exponent of 0 leaves 1.
            for (std::int64_t e = 0; e < b; ++e)
                p = lowBits(p * a, k);
            out.i = p;
        }
        return true;
    }

    std::uint32_t m_seed;
    std::int64_t m_int[3] = {};
    std::int64_t m_dint[2] = {};
    float m_real[2] = {};
};

// The targets of one program: a kind, the target names' prefix, how many, where.
struct TargetGroup
{
    // Target n is named prefix + n and lies at D(base + n * step). The step is 2 for DINT and REAL
    // because each takes two words.
    Kind kind;
    const char *prefix;
    int count;
    int base;
    int step;
};
const TargetGroup kGroups[] = {
    {Kind::Int, "t", 6, 500, 1}, {Kind::Dint, "u", 4, 510, 2}, {Kind::Real, "v", 4, 520, 2}};

// These declarations must agree with the prefixes, counts and addresses in kGroups: the sources
// use the names, while the results are read back by address.
const char kTargets[] =
    " t0:WORD@D500 t1:WORD@D501 t2:WORD@D502 t3:WORD@D503 t4:WORD@D504 t5:WORD@D505"
    " u0:DWORD@D510 u1:DWORD@D512 u2:DWORD@D514 u3:DWORD@D516"
    " v0:REAL@D520 v1:REAL@D522 v2:REAL@D524 v3:REAL@D526";

// Integer expressions written twice: once with literal constants, once with a variable of
// the expression's type in place of each literal, preset to the literal's value. The
// compiler may fold the first form; both must store the same values.
class TwinGenerator
{
public:
    // The seed alone decides the sequence, so a failing program comes back on the next run as long
    // as the order of draws is unchanged.
    explicit TwinGenerator(std::uint32_t seed)
        : m_seed(seed)
    {}
    std::uint32_t next(std::uint32_t n)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return (m_seed >> 8) % n;
    }
    // Inputs come from the same edge-heavy choice as the constants, so a sum of a variable and a
    // literal often crosses a limit too.
    void pickInputs()
    {
        for (auto &v : m_int)
            v = pickConstant(Kind::Int);
        for (auto &v : m_dint)
            v = pickConstant(Kind::Dint);
    }
    QString inputPresets() const
    {
        return QStringLiteral("D0=%1 D1=%2 D12:d=%3 D14:d=%4")
            .arg(m_int[0])
            .arg(m_int[1])
            .arg(m_dint[0])
            .arg(m_dint[1]);
    }
    // Starts a program: the constants' variables are numbered from 0 again.
    void newProgram()
    {
        // Without this reset the slots would run out after a few programs and constant would
        // refuse every further literal. The inputs are not touched; pickInputs redraws them.
        m_words = 0;
        m_dwords = 0;
        m_presets.clear();
    }
    QString constantPresets() const { return m_presets.join(QLatin1Char(' ')); }
    // Declares every slot whether used or not, so both forms of a program compile with the same
    // labels. The addresses, D600 on by one and D700 on by two, must match the presets that
    // constant writes.
    QString constantLabels() const
    {
        QString labels;
        for (int n = 0; n < kWordSlots; ++n)
            labels += QStringLiteral(" kw%1:WORD@D%2").arg(n).arg(600 + n);
        for (int n = 0; n < kDwordSlots; ++n)
            labels += QStringLiteral(" kd%1:DWORD@D%2").arg(n).arg(700 + 2 * n);
        return labels;
    }

    // One expression in both forms and the value the instructions give; false when it
    // would divide by zero (the two forms would then leave different stale values) or
    // needs more constant variables than there are.
    bool expression(Kind k, int depth, QString &literal, QString &variable, std::int64_t &value)
    {
        const std::uint32_t choice = next(depth <= 0 ? 2 : 8);
        if (choice == 0) {
            const int n = int(next(2));
            literal = variable =
                QString::fromLatin1(k == Kind::Int ? (n ? "b" : "a") : (n ? "dc" : "db"));
            value = k == Kind::Int ? m_int[n] : m_dint[n];
            return true;
        }
        if (choice == 1)
            return constant(k, pickConstant(k), literal, variable, value);
        if (choice == 2) {
            QString l, v;
            std::int64_t x;
            if (!expression(k, depth - 1, l, v, x))
                return false;
            literal = QStringLiteral("-(%1)").arg(l);
            variable = QStringLiteral("-(%1)").arg(v);
            // Negation is evaluated as 0 - x, as in the other generator, so -(-32768) counts as 0
            // for INT.
            return result(k, QStringLiteral("-"), 0, x, value);
        }
        static const char *const ops[] = {"+", "-", "*", "/", "MOD", "**"};
        const QString op = QString::fromLatin1(ops[next(6)]);
        QString ll, lv, rl, rv;
        std::int64_t x, y;
        if (!expression(k, depth - 1, ll, lv, x))
            return false;
        if (op == QLatin1String("**")) {
            // The exponent goes through constant as well, so the second form raises to a variable.
            // It stays between 0 and 3.
            if (!constant(k, next(4), rl, rv, y))
                return false;
        } else if (!expression(k, depth - 1, rl, rv, y)) {
            return false;
        }
        literal = QStringLiteral("(%1 %2 %3)").arg(ll, op, rl);
        variable = QStringLiteral("(%1 %2 %3)").arg(lv, op, rv);
        return result(k, op, x, y, value);
    }

private:
    static constexpr int kWordSlots = 64;
    static constexpr int kDwordSlots = 48;

    // Constants near the limits of the type are frequent: that is where folding differs.
    std::int64_t pickConstant(Kind k)
    {
        if (k == Kind::Int) {
            static const std::int64_t edges[] = {32767, -32768, 30000, -30000, 256, 181, -1, 1000};
            // One INT constant in three is an edge value, the others run from -50 to 149. Products
            // of edges land on both sides of the limit: 181 * 181 = 32761 still fits, 256 * 256 =
            // 65536 does not.
            return next(3) == 0 ? edges[next(8)] : std::int64_t(next(200)) - 50;
        }
        // The minimum is written as a subtraction because C++ has no negative literals and
        // 2147483648 does not fit a 32-bit int. 46341 * 46341 = 2147488281 is just past the DINT
        // maximum.
        static const std::int64_t edges[] = {2147483647, -2147483647 - 1, 65536,  46341, 2000000000,
                                             -1,         70000,           -100000};
        const std::uint32_t pick = next(4);
        if (pick == 0)
            return edges[next(8)];
        return pick == 1 ? std::int64_t(next(90000)) + 40000 : std::int64_t(next(200)) - 50;
    }
    bool constant(Kind k, std::int64_t c, QString &literal, QString &variable, std::int64_t &value)
    {
        const bool word = k == Kind::Int;
        // A reference, so that used++ advances the counter of the matching type; words and double
        // words have separate slots and limits.
        int &used = word ? m_words : m_dwords;
        if (used >= (word ? kWordSlots : kDwordSlots))
            return false;
        const int slot = used++;
        // A negative literal is put in parentheses so that it can follow an operator, as in (a -
        // (-50)).
        literal = c < 0 ? QStringLiteral("(%1)").arg(c) : QString::number(c);
        variable = QStringLiteral("%1%2").arg(QLatin1String(word ? "kw" : "kd")).arg(slot);
        m_presets << (word ? QStringLiteral("D%1=%2").arg(600 + slot).arg(c)
                           : QStringLiteral("D%1:d=%2").arg(700 + 2 * slot).arg(c));
        value = c;
        return true;
    }
    // What the instructions of the type store; false for a division they refuse.
    static bool result(Kind k, const QString &op, std::int64_t a, std::int64_t b, std::int64_t &v)
    {
        const bool word = k == Kind::Int;
        const std::int64_t max = word ? 32767 : std::numeric_limits<std::int32_t>::max();
        const std::int64_t min = word ? -32768 : std::numeric_limits<std::int32_t>::min();
        if (op == QLatin1String("+")) {
            v = storeSum(a + b, max, min);
        } else if (op == QLatin1String("-")) {
            v = storeSum(a - b, max, min);
        } else if (op == QLatin1String("*")) {
            v = lowBits(a * b, k);
        } else if (op == QLatin1String("/") || op == QLatin1String("MOD")) {
            if (b == 0 || (!word && a == min && b == -1))
                return false;
            const std::int64_t q = lowBits(a / b, k);
            v = op == QLatin1String("/") ? q : storeSum(a - lowBits(q * b, k), max, min);
        } else {
            std::int64_t p = 1;
            for (std::int64_t e = 0; e < b; ++e)
                p = lowBits(p * a, k);
            v = p;
        }
        return true;
    }

    std::uint32_t m_seed;
    std::int64_t m_int[2] = {};
    std::int64_t m_dint[2] = {};
    int m_words = 0;
    int m_dwords = 0;
    QStringList m_presets;
};

} // namespace

class TestStProperty : public QObject
{
    Q_OBJECT
    std::unique_ptr<simtest::ModelScope> m_model;

private slots:
    // Qt Test calls this once before the first test function and cleanupTestCase once after the
    // last, so both tests share one model scope and one registration of the handlers.
    void initTestCase()
    {
        m_model = std::make_unique<simtest::ModelScope>();
        registerAllInstructionHandlers();
    }
    void cleanupTestCase() { m_model.reset(); }

    void randomExpressionsAgree()
    {
        Generator gen(0x5eed2026u);
        int compared = 0;
        // Each program has new inputs and 14 assignments. The expressions read only inputs and
        // assign only targets, so no statement affects the value of another.
        for (int program = 0; program < 24; ++program) {
            gen.pickInputs();
            QString source;
            QStringList expected;
            QStringList shown;
            for (const TargetGroup &g : kGroups) {
                for (int n = 0; n < g.count; ++n) {
                    QString text;
                    Value value;
                    int tries = 0;
                    // The counter grows only after a refused draw, so success leaves it below 50
                    // and fifty refusals in a row stop at exactly 50, which the check after the
                    // loop reports.
                    while (!gen.expression(g.kind, 3, text, value) && ++tries < 50) {}
                    QVERIFY(tries < 50);
                    source += QStringLiteral("%1%2 := %3;\n")
                                  .arg(QLatin1String(g.prefix))
                                  .arg(n)
                                  .arg(text);
                    const int address = g.base + n * g.step;
                    if (g.kind == Kind::Int)
                        expected << QStringLiteral("D%1=%2").arg(address).arg(value.i);
                    else if (g.kind == Kind::Dint)
                        expected << QStringLiteral("D%1:d=%2").arg(address).arg(value.i);
                    else
                        expected << QStringLiteral("D%1:r=%2")
                                        .arg(address)
                                        .arg(QString::number(double(value.f), 'g', 7));
                    shown << text;
                }
            }
            const stsim::Outcome out = stsim::compileAndRun(
                stsim::standardLabels() + QLatin1String(kTargets), source, 1, gen.presets());
            QVERIFY2(out.compiled, qPrintable(source + out.diagnostics.join('\n')));
            QVERIFY2(out.diagnostics.isEmpty(), qPrintable(source + out.diagnostics.join('\n')));
            // The devices come back in the order they were asked for, so one index serves
            // expected, actual and shown; the three lists must grow together.
            const QStringList actual = stsim::readDevices(expected.join(' ')).split(' ');
            for (int e = 0; e < expected.size(); ++e) {
                const bool isReal = expected.at(e).contains(QLatin1String(":r="));
                bool same = actual.at(e) == expected.at(e);
                if (!same && isReal) {
                    // Both sides round each step to single precision; the text form may
                    // differ in its last digit.
                    const double want = expected.at(e).section('=', 1).toDouble();
                    const double got = actual.at(e).section('=', 1).toDouble();
                    // The tolerance is relative above 1 and absolute below it: 1e-5 for a value of
                    // 0.5, 0.01 for 1000. INT and DINT must match exactly.
                    same = std::fabs(want - got) <= 1e-5 * std::max(1.0, std::fabs(want));
                }
                QVERIFY2(same, qPrintable(QStringLiteral("%1 with %2: want %3, got %4")
                                              .arg(shown.at(e), gen.presets(), expected.at(e),
                                                   actual.at(e))));
                ++compared;
            }
            QCOMPARE(out.errorCodes, QStringLiteral("0/0"));
        }
        // 14 is the sum of the counts in kGroups, 6 + 4 + 4; a change there needs a change here.
        QCOMPARE(compared, 24 * 14);
    }

    // Folding never changes a result: each program is compiled with its constants and
    // again with variables holding them, and both store the same values and leave the
    // same arithmetic flags.
    void constantsAgreeWithVariables()
    {
        TwinGenerator gen(0x7a1f0c05u);
        for (int program = 0; program < 16; ++program) {
            gen.pickInputs();
            gen.newProgram();
            QString literalSource, variableSource;
            QStringList targets, shown;
            for (const TargetGroup &g : kGroups) {
                // Only integer expressions have a twin form, which leaves the ten targets t0 to t5
                // and u0 to u3.
                if (g.kind == Kind::Real)
                    continue;
                for (int n = 0; n < g.count; ++n) {
                    QString literal, variable;
                    std::int64_t value = 0;
                    int tries = 0;
                    while (!gen.expression(g.kind, 3, literal, variable, value) && ++tries < 50) {}
                    QVERIFY(tries < 50);
                    const QString target =
                        QStringLiteral("%1%2 := ").arg(QLatin1String(g.prefix)).arg(n);
                    literalSource += target + literal + QStringLiteral(";\n");
                    variableSource += target + variable + QStringLiteral(";\n");
                    const int address = g.base + n * g.step;
                    // The 0 is no expectation. The entry only names the device and its width for
                    // readDevices, which puts the value it reads in its place.
                    targets << (g.kind == Kind::Int ? QStringLiteral("D%1=0").arg(address)
                                                    : QStringLiteral("D%1:d=0").arg(address));
                    shown << QStringLiteral("%1 (%2)").arg(literal).arg(value);
                }
            }
            // The arithmetic flags the last additions and subtractions left agree too.
            for (const char *flag : {"SM8020", "SM8021", "SM8022"}) {
                targets << QStringLiteral("%1=0").arg(QLatin1String(flag));
                shown << QStringLiteral("%1 after the program").arg(QLatin1String(flag));
            }
            const QString labels =
                stsim::standardLabels() + QLatin1String(kTargets) + gen.constantLabels();
            // The first form needs only the inputs preset, since its source names none of the kw
            // and kd variables.
            const stsim::Outcome folded =
                stsim::compileAndRun(labels, literalSource, 1, gen.inputPresets());
            QVERIFY2(folded.compiled && folded.diagnostics.isEmpty(),
                     qPrintable(literalSource + folded.diagnostics.join('\n')));
            // Must be read before the second program runs, because that one writes the same
            // targets and would replace these results.
            const QStringList fromConstants = stsim::readDevices(targets.join(' ')).split(' ');
            // Every constant's variable gets its value here. The inputs are preset again to the
            // same numbers, so the two runs differ only in how the constants reach the
            // instructions.
            const stsim::Outcome computed = stsim::compileAndRun(
                labels, variableSource, 1, gen.inputPresets() + ' ' + gen.constantPresets());
            QVERIFY2(computed.compiled && computed.diagnostics.isEmpty(),
                     qPrintable(variableSource + computed.diagnostics.join('\n')));
            const QStringList fromVariables = stsim::readDevices(targets.join(' ')).split(' ');
            for (int e = 0; e < targets.size(); ++e)
                QVERIFY2(fromConstants.at(e) == fromVariables.at(e),
                         qPrintable(QStringLiteral("%1 with %2: constants give %3, variables %4")
                                        .arg(shown.at(e), gen.inputPresets(), fromConstants.at(e),
                                             fromVariables.at(e))));
            QCOMPARE(folded.errorCodes, QStringLiteral("0/0"));
            QCOMPARE(computed.errorCodes, QStringLiteral("0/0"));
        }
    }
};
TV_TEST_CLASS(TestStProperty)

#include "tst_stproperty.moc"
