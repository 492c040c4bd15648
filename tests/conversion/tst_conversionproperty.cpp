// Property: any valid instruction list survives list -> ladder -> list -> ladder -> list
// with its logic unchanged, and the list written last converts back again. Checked over
// generated networks for the ladder grid and for the code areas, against a small
// evaluator of the contact logic.
#include "convtestutil.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace convtest;

namespace {

// ---- evaluator ----

// Device values for one scan: bits by name, words by name.
struct Inputs
{
    QHash<QString, bool> bits;
    QHash<QString, int> words;
};

int wordValue(const Inputs &in, const QString &operand)
{
    if (operand.startsWith(QLatin1Char('K')))
        return operand.mid(1).toInt();
    return in.words.value(operand);
}

bool compare(const QString &op, int a, int b)
{
    if (op == QLatin1String("="))
        return a == b;
    if (op == QLatin1String("<>"))
        return a != b;
    if (op == QLatin1String(">"))
        return a > b;
    if (op == QLatin1String("<"))
        return a < b;
    if (op == QLatin1String(">="))
        return a >= b;
    return a <= b; // "<="
}

// Runs the lines once: the value of the logic in front of every output instruction,
// keyed by the output's text. False with a reason for a list no controller would run.
bool evaluate(const QStringList &lines, const Inputs &in, QHash<QString, bool> &outputs,
              QString &why)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression contact(
        QStringLiteral("^(LD|AND|OR|ANI)(I?)(=|<>|>=|<=|>|<)?$"));
    std::vector<bool> blocks; // the top is the current result
    std::vector<bool> pushed; // MPS stack
    outputs.clear();
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("//")))
            continue;
        const QStringList words = line.split(spaces, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString m = words.first();
        const QRegularExpressionMatch c = contact.match(m);
        if (c.hasMatch()) {
            QString kind = c.captured(1);
            bool negated = !c.captured(2).isEmpty();
            if (kind == QLatin1String("ANI")) {
                kind = QStringLiteral("AND");
                negated = true;
            }
            const QString op = c.captured(3);
            if (words.size() != (op.isEmpty() ? 2 : 3)) {
                why = QStringLiteral("operands of ") + line;
                return false;
            }
            bool v = op.isEmpty()
                         ? in.bits.value(words.at(1))
                         : compare(op, wordValue(in, words.at(1)), wordValue(in, words.at(2)));
            if (negated)
                v = !v;
            if (kind == QLatin1String("LD")) {
                blocks.push_back(v);
                continue;
            }
            if (blocks.empty()) {
                why = QStringLiteral("nothing before ") + line;
                return false;
            }
            if (kind == QLatin1String("AND"))
                blocks.back() = blocks.back() && v;
            else
                blocks.back() = blocks.back() || v;
            continue;
        }
        if (m == QLatin1String("ANB") || m == QLatin1String("ORB")) {
            if (blocks.size() < 2) {
                why = QStringLiteral("one block at ") + m;
                return false;
            }
            const bool b = blocks.back();
            blocks.pop_back();
            blocks.back() = m == QLatin1String("ANB") ? (blocks.back() && b) : (blocks.back() || b);
            continue;
        }
        if (blocks.empty()) {
            why = QStringLiteral("nothing before ") + line;
            return false;
        }
        if (m == QLatin1String("MPS")) {
            pushed.push_back(blocks.back());
            continue;
        }
        if (m == QLatin1String("MRD") || m == QLatin1String("MPP")) {
            if (pushed.empty()) {
                why = m + QStringLiteral(" without MPS");
                return false;
            }
            blocks.back() = pushed.back();
            if (m == QLatin1String("MPP"))
                pushed.pop_back();
            continue;
        }
        // an output: coil, set, reset, timer or applied instruction
        const QString key = words.join(QLatin1Char(' '));
        if (outputs.contains(key)) {
            why = QStringLiteral("two outputs ") + key;
            return false;
        }
        outputs.insert(key, blocks.back());
    }
    if (!pushed.empty()) {
        why = QStringLiteral("MPS without MPP");
        return false;
    }
    return true;
}

// ---- generator ----

// A condition: one contact, or two conditions in series or in parallel.
struct Expr
{
    enum Kind { Leaf, Series, Parallel } kind = Leaf;
    QString operands;     // leaf: "X3", or the comparison "= D1 K2"
    bool negated = false; // leaf, bit contacts only
    int columns = 1;      // leaf
    std::unique_ptr<Expr> a, b;
    int width() const
    {
        if (kind == Leaf)
            return columns;
        return kind == Series ? a->width() + b->width() : qMax(a->width(), b->width());
    }
};

// The columns of a line and of the elements the generator uses.
struct Layout
{
    int columns = 31;
    int comparison = 3;
    int setReset = 2;
    int box = 3;
};

// The widths of the loaded catalogue; in a code area a box takes a line cell in front.
Layout catalogueLayout(bool codeArea)
{
    insModule *ins = insModule::instance();
    const auto width = [ins, codeArea](const char *m) {
        const instructionDefinition *d = ins->definitionByName(QLatin1String(m));
        return d->width() + (codeArea && d->displayType() > 2 ? 1 : 0);
    };
    Layout l;
    l.columns = codeArea ? 32 : 31;
    l.comparison = width("LD=");
    l.setReset = qMax(width("SET"), width("RST"));
    l.box = width("MOV");
    return l;
}

struct Tail;

// A branch: conditions in series with what comes before, then its own tail.
struct Branch
{
    std::vector<std::unique_ptr<Expr>> series;
    std::unique_ptr<Tail> tail;
};

// What follows a condition: outputs, then perhaps a branch that leaves the rung after
// them or a stack level of two or three branches; or the stack level alone.
struct Tail
{
    QStringList outputs;
    int outputWidth = 0;
    std::unique_ptr<Branch> after;
    std::vector<std::unique_ptr<Branch>> stack;
};

int seriesWidth(const std::vector<std::unique_ptr<Expr>> &series)
{
    int w = 0;
    for (const auto &e : series)
        w += e->width();
    return w;
}

int tailWidth(const Tail &t);

int branchWidth(const Branch &b)
{
    return seriesWidth(b.series) + tailWidth(*b.tail);
}

int tailWidth(const Tail &t)
{
    int w = qMax(t.outputWidth, t.after ? branchWidth(*t.after) : 0);
    for (const auto &b : t.stack)
        w = qMax(w, branchWidth(*b));
    return w;
}

class Generator
{
public:
    explicit Generator(quint32 seed, const Layout &layout = Layout())
        : m_random(seed)
        , m_layout(layout)
    {}

    // One network of one to three rungs.
    QStringList network()
    {
        QStringList lines;
        const int rungs = 1 + m_random.bounded(3);
        for (int i = 0; i < rungs; ++i) {
            if (chance(8)) {
                fullWidth(lines);
                continue;
            }
            std::unique_ptr<Expr> condition;
            std::unique_ptr<Tail> tail;
            // keep inside the line: the conversions may spend a column or two on lines
            do {
                condition = expr(2);
                tail = makeTail(3);
            } while (condition->width() + tailWidth(*tail) > m_layout.columns - 6);
            write(*condition, QStringLiteral("LD"), lines);
            write(*tail, lines);
        }
        return lines;
    }

private:
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }

    // A rung as wide as the line: contacts in series up to coils below each other in the
    // last column, or up to a coil with a branch below it.
    void fullWidth(QStringList &lines)
    {
        const bool branch = chance(50);
        int coilWidth = 1;
        QStringList coils;
        for (int n = branch ? 2 : 1 + m_random.bounded(3); n > 0; --n) {
            const int k = m_outputs++;
            if (chance(30)) {
                coils << QStringLiteral("SET M%1").arg(100 + k);
                coilWidth = qMax(coilWidth, m_layout.setReset);
            } else {
                coils << QStringLiteral("OUT Y%1").arg(k);
            }
        }
        // a branch joined below a coil needs the column right of it inside the line
        int free = m_layout.columns - coilWidth - (branch ? 2 : 0);
        for (bool first = true; free > 0; first = false) {
            const std::unique_ptr<Expr> e = leaf(free);
            free -= e->width();
            write(*e, first ? QStringLiteral("LD") : QStringLiteral("AND"), lines);
        }
        lines << coils.first();
        if (branch)
            write(*leaf(1), QStringLiteral("AND"), lines);
        lines << coils.mid(1);
    }

    std::unique_ptr<Expr> leaf(int maxWidth = 32)
    {
        auto e = std::make_unique<Expr>();
        if (maxWidth >= m_layout.comparison && chance(20)) {
            e->columns = m_layout.comparison;
            static const QStringList ops = {"=", "<>", ">", "<", ">=", "<="};
            e->operands = ops.at(m_random.bounded(ops.size())) +
                          QStringLiteral(" D%1 ").arg(m_random.bounded(3)) +
                          (chance(50) ? QStringLiteral("K%1").arg(m_random.bounded(3))
                                      : QStringLiteral("D%1").arg(m_random.bounded(3)));
        } else {
            e->operands = chance(60) ? QStringLiteral("X%1").arg(m_random.bounded(8))
                                     : QStringLiteral("M%1").arg(m_random.bounded(12));
            e->negated = chance(25);
        }
        return e;
    }

    std::unique_ptr<Expr> expr(int depth)
    {
        if (depth == 0 || chance(35))
            return leaf();
        auto e = std::make_unique<Expr>();
        e->kind = chance(50) ? Expr::Series : Expr::Parallel;
        e->a = expr(depth - 1);
        e->b = expr(depth - 1);
        return e;
    }

    QString output(int &width)
    {
        const int n = m_outputs++;
        switch (m_random.bounded(8)) {
        case 0:
            width = qMax(width, m_layout.setReset);
            return QStringLiteral("SET M%1").arg(100 + n);
        case 1:
            width = qMax(width, m_layout.setReset);
            return QStringLiteral("RST M%1").arg(100 + n);
        case 2: return QStringLiteral("OUT T%1 K10").arg(n);
        case 3:
            width = qMax(width, m_layout.box);
            return QStringLiteral("MOV K%1 D%2").arg(m_random.bounded(100)).arg(100 + n);
        default: return QStringLiteral("OUT Y%1").arg(n);
        }
    }

    std::unique_ptr<Branch> branch(int depth, bool mayBeEmpty)
    {
        auto b = std::make_unique<Branch>();
        const int n = mayBeEmpty ? m_random.bounded(3) : 1 + m_random.bounded(2);
        for (int i = 0; i < n; ++i)
            b->series.push_back(expr(i == 0 && chance(30) ? 1 : 0));
        // a stack level straight after MPS is refused: an empty branch has no level
        b->tail = makeTail(depth, !b->series.empty());
        return b;
    }

    std::unique_ptr<Tail> makeTail(int depth, bool mayStack = true)
    {
        auto t = std::make_unique<Tail>();
        const bool stackOnly = depth > 0 && mayStack && chance(40);
        if (!stackOnly) {
            t->outputWidth = 1;
            const int n = 1 + (chance(35) ? 1 : 0);
            for (int i = 0; i < n; ++i)
                t->outputs << output(t->outputWidth);
            if (depth == 0 || !chance(45))
                return t;
        }
        if (stackOnly || chance(30)) {
            const int branches = 2 + (chance(30) ? 1 : 0);
            for (int i = 0; i < branches; ++i)
                t->stack.push_back(branch(depth - 1, true));
        } else {
            t->after = branch(depth - 1, false);
        }
        return t;
    }

    // The load, series or parallel form of a condition; a compound one in series or in
    // parallel with what is before it is a block of its own.
    void write(const Expr &e, const QString &form, QStringList &lines)
    {
        if (e.kind == Expr::Leaf) {
            QString m = form;
            if (e.negated)
                m = form == QLatin1String("AND") ? QStringLiteral("ANI") : form + QLatin1Char('I');
            if (e.operands.at(0).isLetter())
                lines << m + QLatin1Char(' ') + e.operands;
            else
                lines << m + e.operands; // the comparison operator joins the mnemonic
            return;
        }
        if (form != QLatin1String("LD")) {
            write(e, QStringLiteral("LD"), lines);
            lines << (form == QLatin1String("AND") ? QStringLiteral("ANB") : QStringLiteral("ORB"));
            return;
        }
        write(*e.a, QStringLiteral("LD"), lines);
        write(*e.b, e.kind == Expr::Series ? QStringLiteral("AND") : QStringLiteral("OR"), lines);
    }

    void write(const Branch &b, QStringList &lines)
    {
        for (const auto &e : b.series)
            write(*e, QStringLiteral("AND"), lines);
        write(*b.tail, lines);
    }

    void write(const Tail &t, QStringList &lines)
    {
        lines << t.outputs;
        if (t.after)
            write(*t.after, lines);
        for (size_t i = 0; i < t.stack.size(); ++i) {
            if (i == 0)
                lines << QStringLiteral("MPS");
            else
                lines << (i + 1 == t.stack.size() ? QStringLiteral("MPP") : QStringLiteral("MRD"));
            write(*t.stack.at(i), lines);
        }
    }

    QRandomGenerator m_random;
    Layout m_layout;
    int m_outputs = 0;
};

Inputs randomInputs(QRandomGenerator &random)
{
    Inputs in;
    for (int i = 0; i < 8; ++i)
        in.bits.insert(QStringLiteral("X%1").arg(i), random.bounded(2) == 1);
    for (int i = 0; i < 12; ++i)
        in.bits.insert(QStringLiteral("M%1").arg(i), random.bounded(2) == 1);
    for (int i = 0; i < 3; ++i)
        in.words.insert(QStringLiteral("D%1").arg(i), int(random.bounded(3)));
    return in;
}

// ---- the two conversions ----

// The list to ladder and, when written is given, back to a list; false with the errors.
using Trip = std::function<bool(const QStringList &, QStringList *, QStringList &)>;

bool ladderTrip(const QStringList &list, QStringList *written, QStringList &errors)
{
    QList<ladderBlock *> blocks;
    ladderNetwork in(&blocks);
    if (!in.listToNetworks(QStringList{"//P"} + list, errors))
        return false;
    if (!written) {
        in.clearNetworks();
        return true;
    }
    QList<ladderRow *> rows = rowsFromBlocks(blocks);
    QStringList out;
    const bool ok = toList(rows, out);
    qDeleteAll(rows);
    if (!ok) {
        errors << out;
        return false;
    }
    *written = out.mid(1); // without the note line
    return true;
}

bool codeAreaTrip(const QStringList &list, QStringList *written, QStringList &errors)
{
    QList<codeAreaCells *> rows;
    const auto freeRows = [&rows]() {
        for (codeAreaCells *r : qAsConst(rows))
            codeAreaGridKind::deleteRow(r);
    };
    codeAreaGrid in(&rows);
    const bool ok = in.listToNetwork(list, errors);
    if (!ok || !written) {
        freeRows();
        return ok;
    }
    codeAreaGrid out;
    out.initLists();
    const bool back = out.networkToList(rows);
    QStringList lines;
    out.takeLines(lines);
    freeRows();
    if (!back) {
        errors << lines;
        return false;
    }
    *written = lines;
    return true;
}

// Runs count generated programs through list -> ladder -> list -> ladder -> list, the
// last list to ladder once more, and compares the outputs of the lists for random
// inputs; the first failure, with seed and program, or an empty text.
QString checkProperty(const Trip &trip, const Layout &layout, quint32 firstSeed, int count,
                      int *converted)
{
    for (int i = 0; i < count; ++i) {
        const quint32 seed = firstSeed + quint32(i);
        const QStringList original = Generator(seed, layout).network();
        const auto fail = [&](const QString &what) {
            return QStringLiteral("seed %1: %2\nprogram: %3")
                .arg(seed)
                .arg(what, original.join(", "));
        };
        QStringList once, twice, errors;
        if (!trip(original, &once, errors))
            return fail(QStringLiteral("first conversion: ") + errors.join(" / "));
        if (!trip(once, &twice, errors))
            return fail(QStringLiteral("second conversion of ") + once.join(", ") + ": " +
                        errors.join(" / "));
        if (!trip(twice, nullptr, errors))
            return fail(QStringLiteral("third conversion of ") + twice.join(", ") + ": " +
                        errors.join(" / "));
        QRandomGenerator random(seed);
        for (int scan = 0; scan < 8; ++scan) {
            const Inputs in = randomInputs(random);
            QHash<QString, bool> want, got;
            QString why;
            if (!evaluate(original, in, want, why))
                return fail(QStringLiteral("generated list does not run: ") + why);
            for (const QStringList *written : {&once, &twice}) {
                if (!evaluate(*written, in, got, why))
                    return fail(QStringLiteral("written list does not run: ") + why +
                                "\nwritten: " + written->join(", "));
                if (got != want) {
                    QStringList differ;
                    for (auto it = want.cbegin(); it != want.cend(); ++it)
                        if (got.value(it.key(), !it.value()) != it.value())
                            differ << it.key();
                    return fail(QStringLiteral("outputs differ (%1)\nwritten: %2")
                                    .arg(differ.join(", "), written->join(", ")));
                }
            }
        }
        ++*converted;
    }
    return QString();
}

// Sanitizer builds run several times slower; a quarter of the programs still meets
// every form the generator makes.
int programs(int count)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return count / 4;
#else
    return count;
#endif
}

} // namespace

class TestConversionProperty : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { tvtest::unloadModel(); }

    // The evaluator and the generator themselves, on lists whose outputs are known.
    void evaluator_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected"); // output=0/1, sorted
        // X0 = 1, X1 = 0, M0 = 1, D0 = 2
        QTest::newRow("series and parallel")
            << QStringList{"LD X0", "ANI X1", "OUT Y0", "LDI X0", "OR X1", "OUT Y1"}
            << "OUT Y0=1 OUT Y1=0";
        QTest::newRow("blocks") << QStringList{"LD X1",  "OR M0", "LD X1", "ORI X0", "ANB",
                                               "OUT Y0", "LD X1", "LD X0", "ORB",    "SET M100"}
                                << "OUT Y0=0 SET M100=1";
        QTest::newRow("stack levels")
            << QStringList{"LD X0",  "MPS", "AND X1", "OUT Y0", "MRD", "OUT Y1", "MPP",
                           "ANI X1", "MPS", "AND M0", "OUT Y2", "MPP", "AND X1", "OUT Y3"}
            << "OUT Y0=0 OUT Y1=1 OUT Y2=1 OUT Y3=0";
        QTest::newRow("comparisons")
            << QStringList{"LD= D0 K2", "OUT Y0", "LD> D0 K2", "OR<= D0 D0", "MOV K1 D100"}
            << "MOV K1 D100=1 OUT Y0=1";
        QTest::newRow("after a coil")
            << QStringList{"LD X0", "OUT Y0", "AND X1", "OUT Y1", "LD M0", "ORB", "OUT Y2"}
            << "OUT Y0=1 OUT Y1=0 OUT Y2=1";
    }
    void evaluator()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        Inputs in;
        in.bits = {{"X0", true}, {"X1", false}, {"M0", true}};
        in.words = {{"D0", 2}};
        QHash<QString, bool> outputs;
        QString why;
        QVERIFY2(evaluate(lines, in, outputs, why), qPrintable(why));
        QStringList got;
        for (auto it = outputs.cbegin(); it != outputs.cend(); ++it)
            got << it.key() + QLatin1Char('=') + QString::number(it.value());
        got.sort();
        QCOMPARE(got.join(' '), expected);
    }

    void evaluatorRefuses()
    {
        Inputs in;
        QHash<QString, bool> outputs;
        QString why;
        QVERIFY(!evaluate({"LD X0", "ANB", "OUT Y0"}, in, outputs, why));
        QVERIFY(!evaluate({"LD X0", "MPP", "OUT Y0"}, in, outputs, why));
        QVERIFY(!evaluate({"LD X0", "MPS", "OUT Y0"}, in, outputs, why));
        QVERIFY(!evaluate({"AND X0", "OUT Y0"}, in, outputs, why));
    }

    void generatorIsSeeded()
    {
        QCOMPARE(Generator(7).network(), Generator(7).network());
        QVERIFY(Generator(7).network() != Generator(8).network());
        // over a few hundred seeds every form the property is about shows up
        QString all;
        for (quint32 s = 0; s < 300; ++s)
            all += Generator(s).network().join(',') + ',';
        for (const char *form : {"ANB,", "ORB,", "MPS,", "MRD,", "MPP,", "MOV ", "LD=", "AND<",
                                 "OR>", "ANI ", "MPP,LD", "MPS,LD"})
            QVERIFY2(all.contains(QLatin1String(form)), form);
        QVERIFY(all.contains(QRegularExpression("OUT Y\\d+,OUT ")));
        QVERIFY(all.contains(QRegularExpression("OUT Y\\d+,AND")));
        QVERIFY(all.contains(QRegularExpression("MPS,[^M]*MPS,")));
        QVERIFY(all.contains(QRegularExpression("OUT Y\\d+,MPS,")));
    }

    void ladderRoundTrips()
    {
        QVERIFY(tvtest::loadShippedModel("RZ30"));
        int converted = 0;
        const int count = programs(2000);
        const QString failure =
            checkProperty(ladderTrip, catalogueLayout(false), 1000, count, &converted);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(converted, count);
    }

    void codeAreaRoundTrips()
    {
        QVERIFY(tvtest::loadShippedModel("RZ50"));
        int converted = 0;
        const int count = programs(1000);
        const QString failure =
            checkProperty(codeAreaTrip, catalogueLayout(true), 500000, count, &converted);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(converted, count);
    }
};

TV_TEST_CLASS(TestConversionProperty)
#include "tst_conversionproperty.moc"
