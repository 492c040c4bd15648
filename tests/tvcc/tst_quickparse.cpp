// The hand-written ST parser against the generated one: for every source, tricky or
// generated at random, both must give the same tree, the same tokens at the same
// places and the same messages, and valid programs must take the hand-written path.
#include "recognizers.h"
#include "testregistry.h"
#include "tvcctestutil.h"

#include <QTest>

#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace tvcc;
using tvcctest::CoutCapture;

namespace quickparsetest {

// What one parse leaves behind. The tree text carries token positions, so a tree of the right
// shape with a token at the wrong place differs as well.
struct Outcome
{
    std::string tree;
    QStringList diagnostics;
};

Outcome parsed(const std::string& source, bool quick)
{
    // The switch belongs to no object and outlasts this call, so it is put back to the
    // hand-written parser before returning. Callers can then run the two ways in either order.
    setQuickStParsing(quick);
    Outcome out;
    out.tree = parseTreeText(Grammar::St, source, "t", TreeForm::Positions);
    // Drained right after the parse, so that the messages are credited to this run and the next
    // one starts with none.
    out.diagnostics = tvcctest::drainText();
    setQuickStParsing(true);
    return out;
}

// The source and where two tree texts part, for a readable failure.
QString difference(const std::string& source, const std::string& a, const std::string& b)
{
    std::size_t at = 0;
    // Stops at the first byte that differs, or at the end of the shorter text when it is the
    // beginning of the other.
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // Up to 80 bytes of common text are shown first: texts that part at 100 are shown from 20 to
    // 179, texts that part at 30 from 0. The start never lies past the end of either text, so
    // substr() cannot throw.
    const std::size_t from = at > 80 ? at - 80 : 0;
    return QString("source:\n%1\nhand-written: ...%2\ngenerated:    ...%3")
        .arg(QString::fromStdString(source), QString::fromStdString(a.substr(from, 160)),
             QString::fromStdString(b.substr(from, 160)));
}

// Random programs along the grammar: every statement and block, expressions of every
// precedence level, constants of every form, with random spacing, comments and letter
// case. A program it makes is valid and one the hand-written parser takes: a case label
// with a sign never follows a statement that ends in an expression without a
// semicolon (the sign could continue the expression), and an assignment without a
// value always has its semicolon (the next statement could be its value). A loose
// program drops both rules and may be one the hand-written parser declines.
class ProgramMaker
{
public:
    // The same seed gives the same programs, so a failure comes back on the next run. The methods
    // draw from one generator; one draw more or less changes everything made after it.
    explicit ProgramMaker(std::uint32_t seed)
        : rng_(seed)
    {}

    // Small ones: the generated parser they are compared with predicts slowly on code
    // it has not seen before, and every program here is new to it.
    std::vector<std::string> program(bool loose = false)
    {
        // Read deep in the recursion by statementList() and statement(), which is why it is a
        // member and not passed down.
        loose_ = loose;
        // A program of more than 150 tokens is thrown away whole and made anew, since cutting it
        // could leave a block open. The generator has moved on by then, so the next try differs.
        do {
            out_.clear();
            // Three programs in a hundred stay empty, which is valid too. Depth 2 lets a block
            // hold one more block, whose own statements are then plain ones.
            if (!chance(3))
                statementList(2, false);
        } while (out_.size() > 150);
        return out_;
    }

    // The tokens with random white space and comments between them, none where two
    // tokens would run together.
    std::string join(const std::vector<std::string>& tokens)
    {
        // These try out where a comment ends: "(*)*)" must not end at its first parenthesis, "(* (
        // * ) (* *)" does not nest, and the quote in the last one opens no string. Line breaks and
        // text beyond ASCII shift the positions of the tokens that follow.
        static const char* const comments[] = {"(* c *)",
                                               "(**)",
                                               "(*)*)",
                                               "(* \xc3\xa4\xc3\xb6\xc3\xbc \xe4\xb8\xad\xe6\x96\x87 "
                                               "\xf0\x9f\x98\x80 *)",
                                               "(* two\nlines\r\n*)",
                                               "(* ( * ) (* *)",
                                               "(* \"*)"};
        std::string text = chance(20) ? separator(comments) : std::string();
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (k > 0) {
                std::string gap = separator(comments);
                // Without the blank, a and b would be read as the one name ab, and the text would
                // no longer be the program the tokens stand for.
                if (gap.empty() && runTogether(tokens[k - 1], tokens[k]))
                    gap = " ";
                text += gap;
            }
            text += tokens[k];
        }
        if (chance(20))
            text += separator(comments);
        return text;
    }

    // One to three token edits: drop, duplicate, swap with the next, insert.
    std::vector<std::string> mutate(std::vector<std::string> tokens)
    {
        // Mixes tokens of valid programs with ones that agrees_data() shows being declined, such
        // as => and (. so that edits can lead either way.
        static const char* const extra[] = {")",     "(",    "[",      "]",      ",",        ":",        "..",   ".",
                                            "#",     "(.",   ".)",     "=>",     "^",        "@",        "{",    "}",
                                            "\"",    "'",    ":=",     "=",      ";",        "-",        "+",    "**",
                                            "(*",    "*)",   "1",      "-5",     "1.5",      "x",        "IF",   "THEN",
                                            "ELSIF", "ELSE", "END_IF", "CASE",   "OF",       "END_CASE", "FOR",  "TO",
                                            "BY",    "DO",   "WHILE",  "REPEAT", "UNTIL",    "RETURN",   "EXIT", "NOT",
                                            "MOD",   "TRUE", "END",    "VAR",    "\xc3\xa4", "\"s\"",    "1e5",  "E5"};
        const int edits = 1 + pick(3);
        for (int e = 0; e < edits; ++e) {
            // An empty list gives place 0 and, in the switch, the insertion, as there is nothing
            // to drop, double or swap.
            const std::size_t at = tokens.empty() ? 0 : std::size_t(pick(int(tokens.size())));
            switch (tokens.empty() ? 3 : pick(4)) {
            case 0: tokens.erase(tokens.begin() + at); break;
            // The argument is an element of the same vector. insert() has to cope with that, even
            // when the elements move.
            case 1: tokens.insert(tokens.begin() + at, tokens[at]); break;
            case 2:
                // The last token has no next one; this edit then changes nothing.
                if (at + 1 < tokens.size())
                    std::swap(tokens[at], tokens[at + 1]);
                break;
            default: tokens.insert(tokens.begin() + at, extra[pick(int(std::size(extra)))]); break;
            }
        }
        return tokens;
    }

private:
    // The argument n has to be at least 1. A plain remainder gives the same result with any
    // standard library, which uniform_int_distribution does not promise. It favours small numbers
    // by a hair, which does not matter for test programs.
    int pick(int n) { return int(rng_() % std::uint32_t(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    template <std::size_t N>
    const char* any(const char* const (&list)[N])
    {
        // The length comes from the array's type, so a list can grow without a count to keep in
        // step.
        return list[pick(int(N))];
    }

    template <std::size_t N>
    std::string separator(const char* const (&comments)[N])
    {
        // Of 100 gaps, 40 are a blank, 15 are empty, 30 are other white space and 15 hold a
        // comment. The empty ones put tokens side by side; join() adds a blank where those two
        // would merge.
        const int p = pick(100);
        if (p < 40)
            return " ";
        if (p < 55)
            return std::string();
        if (p < 65)
            return "\n";
        if (p < 70)
            return "\r\n";
        if (p < 80)
            return "\t";
        if (p < 85)
            return "  \n\t ";
        // A blank always comes before the comment and in half the cases one after it, so the next
        // token may touch the closing mark.
        return " " + std::string(any(comments)) + (chance(50) ? " " : "");
    }

    static bool wordChar(char c)
    {
        // Characters that can continue a name, keyword or number. Plain ranges do not depend on
        // the locale as isalnum() does, and they are defined for negative char values, which bytes
        // beyond ASCII can have.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    }

    static bool runTogether(const std::string& a, const std::string& b)
    {
        if (a.empty() || b.empty())
            return true;
        // Looks just at the two characters that would touch, so it sometimes asks for a blank that
        // is not needed, as between <= and >. A blank too many does no harm, while one too few
        // would change the program.
        const char last = a.back(), first = b.front();
        if (wordChar(last) && wordChar(first))
            return true;
        if (a.front() >= '0' && a.front() <= '9' && b == ".")
            return true;  // "1" "." "5" would read as one number
        // Two characters that would be read as one symbol. The last pair keeps strings apart: "a"
        // directly before "b" would be one string with a doubled quote inside.
        static const char* const pairs[] = {"(*", "**", ":=", "=>", "<>", "<=", ">=", "(.", ".)", "..", "*)", "\"\""};
        for (const char* p : pairs)
            if (last == p[0] && first == p[1])
                return true;
        return false;
    }

    // Every token the maker produces goes through here into out_. caseStatement() relies on that
    // when it puts another vector in its place for a while.
    void put(const std::string& token) { out_.push_back(token); }

    // A keyword, now and then in mixed letter case.
    void keyword(const char* word)
    {
        std::string w = word;
        // About three words in ten are touched, and in those each letter has an even chance of
        // becoming small.
        if (chance(30))
            for (char& c : w)
                if (c >= 'A' && c <= 'Z' && chance(50))
                    c = char(c - 'A' + 'a');
        put(w);
    }

    void name()
    {
        // Several come close to something else: endx, IFX and ORx begin like keywords, e5 and E
        // look like an exponent. None may be a reserved word in any letter case, or the programs
        // would no longer be valid.
        static const char* const names[] = {"a",  "b", "x1",   "cnt",  "Total", "_t",  "$v",    "a$b",
                                            "e5", "E", "endx", "IFX",  "ThenX", "do_", "x_y_z", "i",
                                            "j",  "k", "ORx",  "NOTE", "bY1",   "S"};
        put(any(names));
    }

    // Statements, each followed by a semicolon or not, or runs of semicolons. With
    // `closed`, a last statement ending in an expression gets its semicolon.
    void statementList(int depth, bool closed)
    {
        // At least one part is written, and each part puts at least one token, because a block
        // with nothing in it, such as IF c THEN END_IF, is declined. A lone semicolon is enough.
        const int parts = 1 + pick(depth > 0 ? 3 : 2);
        for (int p = 0; p < parts; ++p) {
            if (chance(10)) {
                const int semis = 1 + pick(3);
                for (int s = 0; s < semis; ++s)
                    put(";");
                continue;
            }
            const bool open = statement(depth);
            // Strict programs get a semicolon after about four statements in five, loose ones
            // after two in five. The second condition forces one when a signed case label comes
            // next: "x := a" before "-2:" would otherwise read on as a - 2.
            if (chance(loose_ ? 40 : 80) || (open && closed && !loose_ && p == parts - 1))
                put(";");
        }
    }

    // True when the statement ends in an expression.
    bool statement(int depth)
    {
        // With no depth left the draw ends at 59, below the first block at 60, and that stops the
        // recursion. Otherwise 40 of 100 statements are blocks.
        const int kind = pick(depth > 0 ? 100 : 60);
        if (kind < 30) {
            variable(2);
            put(":=");
            expression(2);
            return true;
        }
        if (kind < 36) {
            // Three odd assignments that the grammar still accepts: = in place of :=, no value,
            // and no variable.
            switch (pick(3)) {
            case 0:
                variable(1);
                put("=");
                expression(1);
                return true;
            case 1:
                // Never without its semicolon: see the class comment.
                variable(1);
                put(":=");
                // A loose program mostly leaves the semicolon out here, though statementList() may
                // still add one afterwards.
                if (!loose_ || chance(30))
                    put(";");
                return false;
            default:
                put(":=");
                expression(1);
                return true;
            }
        }
        if (kind < 48) {
            // A call statement ends at its parenthesis and a sign cannot continue it, hence false.
            // The assignment of a call further down returns true, because there f(1) -2 reads on
            // as a subtraction.
            call(2, true);
            return false;
        }
        if (kind < 54) {
            keyword(chance(50) ? "RETURN" : "EXIT");
            return false;
        }
        if (kind < 60) {
            variable(1);
            put(":=");
            call(1, false);
            return true;
        }
        if (kind < 72) {
            keyword("IF");
            expression(1);
            keyword("THEN");
            statementList(depth - 1, false);
            const int elsifs = pick(3);
            for (int e = 0; e < elsifs; ++e) {
                keyword("ELSIF");
                expression(1);
                keyword("THEN");
                statementList(depth - 1, false);
            }
            if (chance(50)) {
                keyword("ELSE");
                statementList(depth - 1, false);
            }
            keyword("END_IF");
            return false;
        }
        if (kind < 82) {
            caseStatement(depth);
            return false;
        }
        if (kind < 88) {
            keyword("FOR");
            variable(1);
            put(":=");
            expression(1);
            keyword("TO");
            expression(1);
            if (chance(50)) {
                keyword("BY");
                expression(1);
            }
            keyword("DO");
            statementList(depth - 1, false);
            keyword("END_FOR");
            return false;
        }
        if (kind < 94) {
            keyword("WHILE");
            expression(1);
            keyword("DO");
            statementList(depth - 1, false);
            keyword("END_WHILE");
            return false;
        }
        // Takes the remaining draws, 94 to 99. UNTIL cannot continue an expression, so the list
        // before it may end without a semicolon.
        keyword("REPEAT");
        statementList(depth - 1, false);
        keyword("UNTIL");
        expression(1);
        keyword("END_REPEAT");
        return false;
    }

    void caseStatement(int depth)
    {
        keyword("CASE");
        expression(1);
        keyword("OF");
        const int elements = 1 + pick(3);
        bool signedNext = false;
        for (int e = 0; e < elements; ++e) {
            // The labels come first so that the list before them can close.
            std::vector<std::string> labels;
            // put() writes to out_, so with an empty vector swapped in, the labels gather there
            // while this vector keeps the program so far. The second swap changes them back: after
            // CASE c OF and the label -2, out_ is again CASE c OF and labels holds - and 2.
            std::swap(labels, out_);
            const int items = 1 + pick(3);
            for (int i = 0; i < items; ++i) {
                if (i > 0)
                    put(",");
                constant();
                if (chance(30)) {
                    put("..");
                    constant();
                }
            }
            std::swap(labels, out_);
            // constant() puts a sign as a token of its own, so the first token tells. Signs
            // further on follow a comma or .. and cannot be drawn into the statement before.
            signedNext = labels.front() == "-" || labels.front() == "+";
            // Writes the statements of the previous element, now that the label after them is
            // known. The first element has nothing before it.
            if (e > 0)
                statementList(depth - 1, signedNext);
            out_.insert(out_.end(), labels.begin(), labels.end());
            put(":");
        }
        // The last element's statements are still due. ELSE or END_CASE comes next, and neither
        // can continue an expression, so the list may stay open.
        statementList(depth - 1, false);
        if (chance(40)) {
            keyword("ELSE");
            statementList(depth - 1, false);
        }
        keyword("END_CASE");
    }

    // A function block call as a statement (named arguments allowed), or a function
    // call in an expression.
    void call(int depth, bool statement)
    {
        static const char* const functions[] = {"f", "g", "ADD", "TON1", "min"};
        put(any(functions));
        put("(");
        const int args = pick(4);
        // A call has either named or positional arguments throughout, and named ones stay out of
        // expressions, because f(1, b := 2) and a := f(x := 1) are both declined.
        const bool named = statement && chance(40);
        for (int a = 0; a < args; ++a) {
            if (a > 0)
                put(",");
            if (named) {
                name();
                put(":=");
            }
            expression(depth - 1);
        }
        put(")");
    }

    void variable(int depth)
    {
        // A name gets at most one index, holding a single expression, as a[1, 2] is declined. At
        // depth 0 it gets none, so that indexes within indexes come to an end.
        name();
        if (depth > 0 && chance(20))
            index(depth);
        const int members = chance(25) ? 1 + pick(2) : 0;
        for (int m = 0; m < members; ++m) {
            put(".");
            name();
            if (depth > 0 && chance(20))
                index(depth);
        }
    }

    void index(int depth)
    {
        put("[");
        expression(depth - 1);
        put("]");
    }

    // The depth limits how many parentheses, indexes and calls may still be nested, not how many
    // operators are joined: at 0 an expression can still be a chain of constants and variables.
    void expression(int depth) { level(0, depth); }

    // One precedence level: operands of the next level joined by this level's
    // operators, lowest (OR) first.
    void level(int at, int depth)
    {
        // level() goes through the rows by their place and hands over to unary() after the last
        // one. A level gets an operator in 8 of 100 cases, so with eight levels a little over half
        // of the expressions are a single operand (0.92 to the power of 8 is about 0.51).
        static const std::vector<std::vector<const char*>> operators = {
            {"OR"}, {"XOR"}, {"&", "AND"}, {"=", "<>"}, {"<", "<=", ">=", ">"}, {"+", "-"}, {"MOD", "*", "/"}, {"**"}};
        if (at == int(operators.size())) {
            unary(depth);
            return;
        }
        level(at + 1, depth);
        const int more = chance(8) ? 1 + pick(2) : 0;
        for (int m = 0; m < more; ++m) {
            const char* op = operators[std::size_t(at)][std::size_t(pick(int(operators[std::size_t(at)].size())))];
            // Operators made of letters go through keyword(), which varies their case; symbols
            // have none to vary.
            if (op[0] >= 'A' && op[0] <= 'Z')
                keyword(op);
            else
                put(op);
            level(at + 1, depth);
        }
    }

    void unary(int depth)
    {
        // At most one operator is put before an operand, as NOT NOT a is declined. A second sign
        // can still come from constant(), as in - -5, and that is taken.
        const int p = pick(100);
        if (p < 12)
            put("-");
        else if (p < 20)
            keyword("NOT");
        primary(depth);
    }

    void primary(int depth)
    {
        // Without depth the draw ends at 69. That leaves constants and variables in equal shares
        // and keeps out parentheses and calls, the two kinds that go deeper.
        const int p = pick(depth > 0 ? 100 : 70);
        if (p < 35)
            constant();
        else if (p < 70)
            variable(depth);
        else if (p < 85) {
            put("(");
            expression(depth - 1);
            put(")");
        } else {
            call(depth, false);
        }
    }

    // Every form of constant; a case label takes any, an expression too.
    void constant()
    {
        static const char* const integers[] = {"0", "7", "42", "65535", "007"};
        // The exponents have a small e, because 1E5 and 1.5E3 are declined.
        static const char* const reals[] = {"1.5", "0.0", "3.25e2", "1e5", "2e-3", "1.5e+10", "1.5e-3"};
        static const char* const strings[] = {
            "\"\"",      "\"abc\"",        "\"a\"\"b\"",          "\"\"\"\"", "\"\xe4\xb8\xad\xe6\x96\x87\xc3\xa4\"",
            "\"t\tab\"", "\"two\nlines\"", "\"(* no comment *)\""};
        // Eight draws for seven kinds: strings take the last two and so come up twice as often as
        // each of the others.
        switch (pick(8)) {
        case 0: put(any(integers)); break;
        case 1: put(any(reals)); break;
        case 2:
            put(chance(50) ? "-" : "+");
            put(any(integers));
            break;
        case 3:
            put(chance(50) ? "-" : "+");
            put(any(reals));
            break;
        case 4: keyword(chance(50) ? "TRUE" : "FALSE"); break;
        case 5:
            // A signed name counts as a constant. No index is added to it, as +y[1] and NOT -y[1]
            // are declined. A name without a sign is not made here, since it would be declined as
            // a case label.
            put(chance(50) ? "-" : "+");
            name();
            break;
        default: put(any(strings)); break;
        }
    }

    std::mt19937 rng_;
    // Holds the program being made, or the labels of one case element while caseStatement()
    // gathers them.
    std::vector<std::string> out_;
    bool loose_ = false;
};

}  // namespace quickparsetest

using namespace quickparsetest;

// The tests work alike: parsed() reads a source under both settings, tree and messages are
// compared, and quickStParseTakes() tells whether the hand-written parser read the source by
// itself. agrees() has single sources with a known answer, reservedWords() goes through the
// keywords, and generatedPrograms() adds random programs and damaged copies.
class TestQuickStParse : public QObject
{
    Q_OBJECT
    std::ostringstream stream_;

private slots:
    // Qt Test calls init() and cleanup() around each data row too, so the rows of agrees() do not
    // see each other's diagnostics.
    void init() { resetDiagnostics(stream_); }
    void cleanup()
    {
        // parsed() puts the switch back itself; this covers a test that is left before it could.
        setQuickStParsing(true);
        resetDiagnostics(std::cout);
    }

    // `takes`: whether the hand-written parser reads the source by itself. Every valid
    // program takes it but for two kinds, where only tokens well ahead tell the readings
    // apart: a signed case label after an expression without its semicolon (the sign
    // could continue the expression), and an assignment without a value before a
    // statement that starts like a value but cannot be one ("a := f(x := 1);").
    void agrees_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("takes");
        const bool yes = true, no = false;
        // Sign and name: a signed constant unless the name goes on.
        QTest::newRow("minus number") << QByteArray("x := -5;") << yes;
        QTest::newRow("minus name") << QByteArray("x := -y;") << yes;
        QTest::newRow("minus index") << QByteArray("x := -y[1];") << yes;
        QTest::newRow("minus member") << QByteArray("x := -y.z;") << yes;
        QTest::newRow("minus call") << QByteArray("x := -f(1);") << yes;
        QTest::newRow("minus call, space") << QByteArray("x := - y (1, 2);") << yes;
        // The first minus is the operator, the second belongs to the constant -5.
        QTest::newRow("minus minus") << QByteArray("x := - -5;") << yes;
        QTest::newRow("minus minus name") << QByteArray("x := a - -b;") << yes;
        QTest::newRow("minus parenthesis") << QByteArray("x := -(a);") << yes;
        QTest::newRow("plus name") << QByteArray("x := +y;") << yes;
        QTest::newRow("plus real") << QByteArray("x := +2.5;") << yes;
        QTest::newRow("minus real") << QByteArray("x := -1.5e-3;") << yes;
        QTest::newRow("minus bool") << QByteArray("x := -TRUE;") << yes;
        QTest::newRow("minus string") << QByteArray("x := -\"s\";") << yes;
        QTest::newRow("minus plus number") << QByteArray("x := -+5;") << yes;
        QTest::newRow("not minus name") << QByteArray("x := NOT -y;") << yes;
        QTest::newRow("minus over lines") << QByteArray("x := -\n5 - (*c*) y;") << yes;
        QTest::newRow("power of signed") << QByteArray("x := 2 ** -3 ** -y;") << yes;
        QTest::newRow("subtraction") << QByteArray("x := a -5;") << yes;
        // Reads as x := -y followed by := 5, an assignment without a variable, as in the row for a
        // value only.
        QTest::newRow("signed name before a value") << QByteArray("x := -y := 5;") << yes;
        // A minus can be an operator or part of a constant, a plus in front of an operand just the
        // latter. So +y is a complete constant and no index can follow, while -y[1] is a minus
        // applied to a variable. After NOT no further operator fits, which puts the minus of the
        // next row in the same position as this plus.
        QTest::newRow("plus before index") << QByteArray("x := +y[1];") << no;
        QTest::newRow("not minus index") << QByteArray("x := NOT -y[1];") << no;
        QTest::newRow("not not") << QByteArray("x := NOT NOT a;") << no;
        // Assignments, calls and the malformed assignments.
        QTest::newRow("call value") << QByteArray("a := f(1)") << yes;
        QTest::newRow("empty call value") << QByteArray("a := f();") << yes;
        QTest::newRow("value is the next name") << QByteArray("a := b := 1;") << yes;
        QTest::newRow("no value before IF") << QByteArray("a := IF c THEN x := 1; END_IF") << yes;
        QTest::newRow("no value before RETURN") << QByteArray("a := RETURN") << yes;
        QTest::newRow("no value before named call") << QByteArray("a := f(x := 1);") << no;
        QTest::newRow("no value at the end") << QByteArray("a :=") << yes;
        QTest::newRow("no value, semicolon") << QByteArray("a := ;") << yes;
        QTest::newRow("no value twice") << QByteArray("a := b := ;") << no;
        QTest::newRow("equal sign") << QByteArray("a = b;") << yes;
        QTest::newRow("equal then value") << QByteArray("a = b := c;") << yes;
        QTest::newRow("value only") << QByteArray(":= b;") << yes;
        QTest::newRow("value only, nothing") << QByteArray(":= ;") << no;
        QTest::newRow("named arguments") << QByteArray("f(x := 1, y := 2);") << yes;
        QTest::newRow("no arguments") << QByteArray("f();") << yes;
        QTest::newRow("positional arguments") << QByteArray("f(1, 2);") << yes;
        QTest::newRow("compare argument") << QByteArray("f(x = 1);") << yes;
        QTest::newRow("mixed arguments") << QByteArray("f(1, b := 2);") << no;
        QTest::newRow("named, then positional") << QByteArray("f(b := 2, 1);") << no;
        QTest::newRow("name alone") << QByteArray("f;") << no;
        QTest::newRow("call of a call") << QByteArray("x := f(1)(2);") << no;
        // Semicolons.
        QTest::newRow("semicolons only") << QByteArray(";;;") << yes;
        QTest::newRow("runs of semicolons") << QByteArray("a := 1;;; b := 2;;") << yes;
        QTest::newRow("semicolons first") << QByteArray(";; a := 1") << yes;
        QTest::newRow("no semicolons") << QByteArray("a := 1 b := 2 f(1) RETURN EXIT c = 3 := 4") << yes;
        // Blocks.
        QTest::newRow("if elsif else")
            << QByteArray("IF a THEN x := 1; ELSIF b THEN x := 2; ELSIF c THEN ; ELSE x := 3; END_IF;") << yes;
        QTest::newRow("if only") << QByteArray("IF a THEN x := 1; END_IF") << yes;
        QTest::newRow("if nested")
            << QByteArray("IF a THEN IF b THEN x := 1 ELSE x := 2 END_IF ELSIF c THEN IF d THEN ; END_IF; "
                          "ELSE IF e THEN ; ELSIF f THEN ; END_IF END_IF")
            << yes;
        QTest::newRow("if without statements") << QByteArray("IF c THEN END_IF;") << no;
        QTest::newRow("if without end") << QByteArray("IF a THEN x := 1;") << no;
        QTest::newRow("then missing") << QByteArray("IF a b := 1; END_IF") << no;
        QTest::newRow("case lists and ranges")
            << QByteArray("CASE c OF 1..3: x := 1; 4, 5: x := 2; -2: x := 3; -7..-5, +8: ; ELSE x := 0; END_CASE;")
            << yes;
        QTest::newRow("case signed names") << QByteArray("CASE c OF -k: x := 1; +k..-m: ; END_CASE") << yes;
        QTest::newRow("case other constants")
            << QByteArray("CASE s OF \"a\": x := 1; TRUE, FALSE: x := 2 1.5..2e3: ; END_CASE") << yes;
        QTest::newRow("case label after a semicolon")
            << QByteArray("CASE c OF 1: x := a; -2: y := 1; END_CASE;") << yes;
        // A sign cannot continue a call statement, so the label needs no semicolon before it. The
        // rows below, where x := a comes first, are declined for lack of one.
        QTest::newRow("case label after a call") << QByteArray("CASE c OF 1: f(1) -2: g(); END_CASE") << yes;
        QTest::newRow("case label after a block")
            << QByteArray("CASE c OF 1: IF a THEN ; END_IF -2: ; END_CASE") << yes;
        QTest::newRow("case minus label after an expression")
            << QByteArray("CASE c OF 1: x := a -2: y := 1; END_CASE;") << no;
        QTest::newRow("case plus label after an expression")
            << QByteArray("CASE c OF 1: x := a +2, 3: y := 1; END_CASE;") << no;
        QTest::newRow("case range after an expression")
            << QByteArray("CASE c OF 1: x := a -2..4: y := 1; END_CASE;") << no;
        QTest::newRow("case name label after an expression")
            << QByteArray("CASE c OF 1: x := a -k: y := 1; ELSE ; END_CASE;") << no;
        // The first ELSE stands before END_CASE and belongs to the CASE, the second one to the IF.
        QTest::newRow("case in if, else of the case")
            << QByteArray("IF a THEN CASE x OF 1: y := 1; ELSE z := 1; END_CASE ELSE w := 1; END_IF") << yes;
        QTest::newRow("case without statements") << QByteArray("CASE c OF 1: END_CASE;") << no;
        QTest::newRow("case colon missing") << QByteArray("CASE x OF 1 y := 2; END_CASE") << no;
        QTest::newRow("case name label") << QByteArray("CASE x OF k: y := 2; END_CASE") << no;
        QTest::newRow("for by") << QByteArray("FOR i := 1 TO 10 BY 2 DO s := s + i; END_FOR;") << yes;
        QTest::newRow("for") << QByteArray("FOR a.b[1] := -1 TO -n DO EXIT END_FOR") << yes;
        QTest::newRow("for signed by") << QByteArray("FOR i := n TO 0 BY -1 DO ; END_FOR") << yes;
        QTest::newRow("while") << QByteArray("WHILE a < 3 DO a := a + 1; END_WHILE;") << yes;
        QTest::newRow("repeat") << QByteArray("REPEAT x := x + 1 UNTIL x > 5 END_REPEAT") << yes;
        QTest::newRow("exit return") << QByteArray("EXIT; RETURN;") << yes;
        QTest::newRow("extra closing keyword") << QByteArray("WHILE a DO b := 1; END_WHILE END_WHILE;") << no;
        // Variables and operators.
        QTest::newRow("members and indexes") << QByteArray("a[i].b[j].c := 1;") << yes;
        QTest::newRow("nested indexes") << QByteArray("a[b[c[1]].d] := e[f(g[2])];") << yes;
        QTest::newRow("two indexes") << QByteArray("a[1, 2] := 0;") << no;
        QTest::newRow("member after index of member") << QByteArray("x := a.b[1].c.d;") << yes;
        QTest::newRow("every operator")
            << QByteArray("x := a ** b * c / d MOD e + f - g < h <= i > j >= k = l <> m & n AND o XOR p OR NOT q;")
            << yes;
        QTest::newRow("power") << QByteArray("x := 2 ** 3 ** 2;") << yes;
        QTest::newRow("parentheses") << QByteArray("x := (a + b) * (c - (d));") << yes;
        QTest::newRow("range in an expression") << QByteArray("x := a..b;") << no;
        // Tokens.
        QTest::newRow("strings") << QByteArray("s := \"a\"\"b\" + \"\" + \"\"\"\" + \"(* no comment *)\";") << yes;
        QTest::newRow("unterminated string") << QByteArray("x := \"abc;") << no;
        // Comments do not nest: the second one ends at the first closing mark and leaves 2 as the
        // value.
        QTest::newRow("comments") << QByteArray("x := 1; (* c *) y := (* (* *) 2;") << yes;
        QTest::newRow("unclosed comment") << QByteArray("x := 1; (* open") << no;
        QTest::newRow("unclosed after a closed one") << QByteArray("(* a *) x := 1; (* b") << no;
        QTest::newRow("empty comment") << QByteArray("(**) x := 1;") << yes;
        // The star is used up by the opening mark, so this comment is never closed. In the next
        // row the later *) closes it, and x := 2 remains.
        QTest::newRow("star closes") << QByteArray("(*) x := 1;") << no;
        QTest::newRow("star and later close") << QByteArray("x := (*) 1 *) 2;") << yes;
        // Both (***) and (*)*) are complete comments, so this is x := 1 + 2.
        QTest::newRow("comment stars") << QByteArray("x := (***) 1 (*)*) + 2;") << yes;
        QTest::newRow("numbers") << QByteArray("x := 1.5; x := 1e5; x := 1.5e-3; x := 2e+3; x := 007;") << yes;
        QTest::newRow("capital exponent") << QByteArray("x := 1E5;") << no;
        QTest::newRow("capital exponent of a real") << QByteArray("x := 1.5E3;") << no;
        QTest::newRow("dot exponent") << QByteArray("x := 1.e5;") << no;
        QTest::newRow("exponent without digits") << QByteArray("x := 1e;") << no;
        QTest::newRow("exponent then name") << QByteArray("x := 1.5e3e;") << no;
        // The 1 must not take the first dot as its decimal point; the tokens are 1, .. and 5.
        QTest::newRow("number range") << QByteArray("CASE c OF 1..5: ; END_CASE") << yes;
        QTest::newRow("real range") << QByteArray("CASE c OF 1.5..2.5: ; END_CASE") << yes;
        QTest::newRow("mixed case keywords")
            << QByteArray("If c Then x := 1; ElsIf d tHEN x := 2; eLsE x := 3; End_If; wHiLe a Do ; end_while "
                          "case x of 1: ; End_Case for i := 1 to 2 by 1 do exit; END_for "
                          "rEpEaT ; until true end_REPEAT x := a mod b xor c or not d and e;")
            << yes;
        // A lone underscore is a name, and a $ may stand at either end of one.
        QTest::newRow("names like keywords") << QByteArray("endx := IFX + e5 + E + ORx + _; $a := $b1 + _c$;") << yes;
        QTest::newRow("reserved word") << QByteArray("type := 1;") << no;
        QTest::newRow("pascal brackets") << QByteArray("a(.1.) := 2;") << no;
        QTest::newRow("send arrow") << QByteArray("f(a => b);") << no;
        QTest::newRow("unknown character") << QByteArray("a := 1 # 2;") << no;
        QTest::newRow("quote") << QByteArray("a := 'x';") << no;
        // Line ends, tabs, text beyond ASCII (columns count code points).
        QTest::newRow("crlf") << QByteArray("x := 1;\r\ny := 2;\r\n") << yes;
        QTest::newRow("lone cr") << QByteArray("x := 1;\ry := 2;\r") << yes;
        QTest::newRow("tabs") << QByteArray("\tx\t:=\t1;\n\t\ty := \"a\tb\";") << yes;
        QTest::newRow("utf-8 comment") << QByteArray(
                                              "(* \xc3\xa4\xc3\xb6\xc3\xbc \xe4\xb8\xad\xe6\x96\x87 *) x := 1; y := 2;")
                                       << yes;
        QTest::newRow("utf-8 string") << QByteArray(
                                             "x := \"\xe4\xb8\xad\xe6\x96\x87\"; y := \"\xc3\xa4\n\xc3\xb6\" + 1;")
                                      << yes;
        QTest::newRow("four-byte code point")
            << QByteArray("(* \xf0\x9f\x98\x80 *)x := \"\xf0\x9f\x98\x80\"; y := 1;") << yes;
        QTest::newRow("utf-8 outside a string") << QByteArray("x := \xc3\xa4;") << no;
        QTest::newRow("no-break space") << QByteArray("x :=\xc2\xa0 1;") << no;
        QTest::newRow("form feed") << QByteArray("x := 1;\f") << no;
        // The length is given because the text alone would end at the NUL: seven characters and
        // the NUL make 8.
        QTest::newRow("nul character") << QByteArray("x := 1;\0", 8) << no;
        // What follows the program.
        QTest::newRow("trailing parenthesis") << QByteArray("a := 1; )") << no;
        QTest::newRow("trailing END_IF") << QByteArray("a := 1; END_IF b := 2;") << no;
        QTest::newRow("trailing ELSE") << QByteArray("a := 1 ELSE") << no;
        QTest::newRow("trailing number") << QByteArray("a := 1; 2") << no;
        QTest::newRow("parenthesis open") << QByteArray("a := (1;") << no;
        // Nothing at all.
        QTest::newRow("empty") << QByteArray() << yes;
        QTest::newRow("white space only") << QByteArray(" \t\r\n \n") << yes;
        QTest::newRow("comment only") << QByteArray("(* only *)") << yes;
        QTest::newRow("empty comment only") << QByteArray("(**)\n(* \xc3\xa4 *)") << yes;
        // Nesting at and over the limit.
        QTest::newRow("200 parentheses") << QByteArray("x := ") + QByteArray(200, '(') + "1" + QByteArray(200, ')') +
                                                ";"
                                         << yes;
        // One parenthesis more than the row above, and the hand-written parser declines. The
        // comparison in agrees() then shows that the result stays the same across the limit.
        QTest::newRow("201 parentheses") << QByteArray("x := ") + QByteArray(201, '(') + "1" + QByteArray(201, ')') +
                                                ";"
                                         << no;
    }

    void agrees()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, takes);
        CoutCapture log;
        // Copies by length and not up to a NUL, so the row that ends in one keeps it.
        const std::string text = source.toStdString();
        // Checked separately, because the comparisons below cannot show it: a source declined by
        // mistake could still give equal trees without the hand-written parser having read it.
        QCOMPARE(quickStParseTakes(text), takes);
        const Outcome quick = parsed(text, true);
        const Outcome generated = parsed(text, false);
        QVERIFY2(quick.tree == generated.tree, qPrintable(difference(text, quick.tree, generated.tree)));
        QCOMPARE(quick.diagnostics, generated.diagnostics);
        // What the hand-written parser takes, the generated one reads without a message.
        if (takes) {
            QCOMPARE(generated.diagnostics, QStringList());
            // Looking at one tree is enough, since the two texts were found equal above.
            QVERIFY(quick.tree.find("!parent") == std::string::npos);
        }
    }

    // Every word the lexer reserves, in several letter cases and places: both parsers
    // see the same token; only TRUE and FALSE serve as values, and after an assignment
    // without a value only EXIT and RETURN make a statement of their own.
    void reservedWords()
    {
        CoutCapture log;
        int words = 0;
        // Token types count from 1, so the last one is included.
        for (std::size_t type = 1; type <= tokenTypeCount(Grammar::St); ++type) {
            const std::string word = tokenDisplayName(Grammar::St, int(type));
            // Keeps names made of capitals and underscores. Symbols drop out by their characters,
            // and the five names listed stand for kinds of token, not for words one can write.
            if (word.empty() || word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos ||
                word == "IDENT" || word == "WS" || word == "NUM_INT" || word == "NUM_REAL" || word == "STRING_LITERAL")
                continue;
            ++words;
            std::string lower = word, mixed = word;
            // Every second letter becomes small in the mixed form, so WHILE turns into WhIlE. The
            // cast keeps tolower() defined for any char value.
            for (std::size_t k = 0; k < word.size(); ++k) {
                lower[k] = char(std::tolower(static_cast<unsigned char>(word[k])));
                if (k % 2)
                    mixed[k] = lower[k];
            }
            const bool valid = word == "TRUE" || word == "FALSE" || word == "EXIT" || word == "RETURN";
            // The word stands as a value, as the target of an assignment, between two operands,
            // and at the start of a longer name such as WHILE1. Where these give errors, the
            // errors have to match as well.
            for (const std::string& source :
                 {"x := " + lower + ";", mixed + " := 1;", "x := a " + word + " b;", "x := " + word + "1;"}) {
                const Outcome quick = parsed(source, true);
                const Outcome generated = parsed(source, false);
                QVERIFY2(quick.tree == generated.tree, qPrintable(difference(source, quick.tree, generated.tree)));
                QCOMPARE(quick.diagnostics, generated.diagnostics);
            }
            // Checks both directions: the four words above must be taken, and the others must be
            // declined.
            QVERIFY2(quickStParseTakes("x := " + lower + ";") == valid, word.c_str());
            QVERIFY(quickStParseTakes("x := " + word + "1;"));  // a name that starts like one
        }
        // The fixed count fails when the filter above starts to drop words or the lexer gets new
        // ones, so that neither goes unnoticed.
        QCOMPARE(words, 62);
    }

    // Programs made along the grammar take the hand-written path and give the generated
    // parser's tree; edited copies of them and loose programs need only give the same
    // tree and messages.
    void generatedPrograms()
    {
        CoutCapture log;
        // A fixed seed keeps the 1500 rounds the same from run to run, so a reported program can
        // be made again.
        ProgramMaker maker(20261214u);
        int othersTaken = 0, othersDeclined = 0;
        const std::vector<std::string> rules = parserRuleNames(Grammar::St);
        // Starts with the name of every rule. Names found in a tree are struck off, and any that
        // remain after the last round fail the test.
        std::set<std::string> unseen(rules.begin(), rules.end());
        for (int i = 0; i < 1500; ++i) {
            const std::vector<std::string> tokens = maker.program();
            const std::string text = maker.join(tokens);
            QVERIFY2(quickStParseTakes(text), text.c_str());
            const Outcome quick = parsed(text, true);
            const Outcome generated = parsed(text, false);
            QVERIFY2(quick.tree == generated.tree, qPrintable(difference(text, quick.tree, generated.tree)));
            // Equal trees alone would also fit a program that both parsers reject; the empty
            // message list shows that the maker kept to the grammar.
            QCOMPARE(generated.diagnostics, QStringList());
            QCOMPARE(quick.diagnostics, QStringList());
            // erase() returns the element after the erased one, so the loop moves on either there
            // or by ++rule. A step in the loop header as well would skip rules.
            for (auto rule = unseen.begin(); rule != unseen.end();) {
                // The character in front and the < behind mark off the whole name, so a rule is
                // not struck off because a longer name ends in the same letters.
                if (generated.tree.find('(' + *rule + '<') != std::string::npos ||
                    generated.tree.find(' ' + *rule + '<') != std::string::npos)
                    rule = unseen.erase(rule);
                else
                    ++rule;
            }
            // Odd rounds make a new loose program, even ones edit the tokens just tested. Neither
            // has to be valid, so whether the hand-written parser takes it is counted below and
            // not required.
            const std::string other = maker.join(i % 2 ? maker.program(true) : maker.mutate(tokens));
            const Outcome quickOther = parsed(other, true);
            const Outcome generatedOther = parsed(other, false);
            QVERIFY2(quickOther.tree == generatedOther.tree,
                     qPrintable(difference(other, quickOther.tree, generatedOther.tree)));
            QVERIFY2(quickOther.diagnostics == generatedOther.diagnostics,
                     qPrintable(QString::fromStdString(other) + "\n" + quickOther.diagnostics.join('\n') + "\n---\n" +
                                generatedOther.diagnostics.join('\n')));
            if (quickStParseTakes(other))
                ++othersTaken;
            else
                ++othersDeclined;
        }
        // The programs reach every rule of the grammar.
        QStringList missing;
        for (const std::string& rule : unseen)
            missing << QString::fromStdString(rule);
        QCOMPARE(missing, QStringList());
        // Both paths were compared on those.
        QVERIFY(othersTaken > 0);
        QVERIFY(othersDeclined > 0);
    }
};
TV_TEST_CLASS(TestQuickStParse)

#include "tst_quickparse.moc"
