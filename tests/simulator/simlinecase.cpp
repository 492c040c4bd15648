/*
 * Turns text lists of devices into simulator memory and back, so that a whole test case fits into
 * a few strings. parse() splits a list into items; applyDevices() writes them, readDevices() reads
 * the same operands back, and canonicalDevices() prints the listed values in the same form, which
 * reduces a check to one string comparison. checkLineRow() chains these steps: select the model,
 * write the before list, run the lines, compare memory, compare the error state. The selected
 * model is remembered in g_plc and g_model and stays loaded from row to row until
 * releaseCatalogueModel().
 */
#include "simlinecase.h"

#include "insmodule.h"
#include "instructiondefinition.h"
#include "plc.h"
#include "simbasic.h"
#include "simerrors.h"
#include "siminstructionframe.h"
#include "simoperands.h"
#include "simregistry.h"
#include "simtest.h"

#include <QMap>
#include <QTest>
#include <cmath>
#include <cstring>

namespace simtest {

namespace {

const char *const kModels[] = {"RZ30", "RZ50"};

// Compared with specificPLC::instance() to notice that other code, such as a ModelScope, has
// replaced the controller since the last row.
specificPLC *g_plc = nullptr;
QString g_model;

struct Item
{
    QString operand;
    QChar kind;
    QString value;
};

QChar defaultKind(const QString &operand)
{
    if (operand.startsWith(QLatin1Char('K')) && operand.size() > 1 && operand.at(1).isDigit())
        return QLatin1Char('g'); // digit group: the bits as one unsigned value
    // The prefix S also matches SD registers, hence the exclusion: SD8000 falls through to a
    // signed word.
    for (const char *bitArea : {"SM", "X", "Y", "M", "S"}) {
        if (operand.startsWith(QLatin1String(bitArea)) && !operand.startsWith(QLatin1String("SD")))
            return QLatin1Char('b');
    }
    return QLatin1Char('w');
}

QList<Item> parse(const QString &devices)
{
    QList<Item> items;
    for (const QString &token : devices.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Only the first '=' separates, so a text value may contain further ones. A blank would
        // already have split the token, which is why text spells it '_'.
        const int eq = token.indexOf(QLatin1Char('='));
        Item it;
        QString left = token.left(eq);
        it.value = token.mid(eq + 1);
        const int colon = left.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            it.kind = left.at(colon + 1);
            left.truncate(colon);
        } else {
            it.kind = defaultKind(left);
        }
        it.operand = left;
        items << it;
    }
    return items;
}

// Bytes moved per item. A digit group without a kind takes the default of 2, so it covers at most
// 16 bits; a wider group such as K8M0 needs d or H. Text items never get here, as the callers
// handle them first.
int widthOf(QChar kind)
{
    switch (kind.unicode()) {
    case 'b': return 1;
    case 'd':
    case 'H':
    case 'f': return 4;
    default: return 2;
    }
}

std::uint32_t valueBits(const Item &it)
{
    const QString &v = it.value;
    // Tested before the H prefix, so a float kind takes no hexadecimal. A given bit pattern is set
    // through kind H instead, as in D0:H=H7FC00000 for a NaN.
    if (it.kind == QLatin1Char('f'))
        return simframe::floatBits(float(v.toDouble())); // 3.4028235e38 rounds to the largest
    if (v.startsWith(QLatin1Char('H')))
        return std::uint32_t(v.mid(1).toULongLong(nullptr, 16));
    // Going through 64 bits accepts both signed and unsigned spellings: -1 and 4294967295 both end
    // as HFFFFFFFF.
    return std::uint32_t(std::int64_t(v.toLongLong()));
}

// Gives each value one spelling per kind, so that strings can be compared: D0=HFFFF and D0=-1 both
// print -1. Floats are equal here when they agree to eight significant digits, and a NaN matches
// any other NaN.
QString format(QChar kind, std::uint32_t bits)
{
    switch (kind.unicode()) {
    case 'b': return QString::number(bits & 1);
    case 'h': return QStringLiteral("H%1").arg(bits & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
    case 'H': return QStringLiteral("H%1").arg(bits, 8, 16, QLatin1Char('0')).toUpper();
    case 'd': return QString::number(std::int32_t(bits));
    case 'f': return QString::number(double(simframe::bitsFloat(bits)), 'g', 8);
    case 'g': return QString::number(bits);
    default: return QString::number(std::int16_t(std::uint16_t(bits & 0xFFFF)));
    }
}

std::uint32_t readItem(const Item &it)
{
    unsigned char b[4] = {0, 0, 0, 0};
    QString op = it.operand;
    const int w = widthOf(it.kind);
    readOperandValue(op, w, w == 4 ? 2 : 1, b);
    return simframe::bufferU32(b);
}

// Text kind: characters two per word from the operand on, '_' a space, '~' a NUL.
QString textOf(const QByteArray &bytes)
{
    QString out;
    for (const char c : bytes)
        out += c == ' ' ? QLatin1Char('_') : c == 0 ? QLatin1Char('~') : QLatin1Char(c);
    return out;
}

QByteArray bytesOf(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out += c == QLatin1Char('_') ? ' ' : c == QLatin1Char('~') ? char(0) : char(c.toLatin1());
    // A register holds two characters, so "ABC" is padded to four bytes and fills two words; its
    // canonical form is "ABC~".
    if (out.size() % 2)
        out += char(0);
    return out;
}

bool textAddress(const Item &it, QString &letter, int &number)
{
    QString op = it.operand;
    return parseOperandAddress(op, 2, letter, number);
}

QString label(const Item &it)
{
    return QStringLiteral("%1:%2").arg(it.operand, it.kind);
}

} // namespace

void useCatalogueModel(const QString &model)
{
    // A reload happens only when the model name differs, the controller was replaced or the
    // catalogue is gone. The handlers and the reset below run on every call, so each row starts
    // from cleared devices.
    if (g_plc != specificPLC::instance() || g_model != model || !insModule::instance()) {
        specificPLC::destroyInstance();
        // A QV controller is an RZ30 told apart by its UID.
        const bool qv = model.startsWith(QLatin1String("QV"));
        const QString code = qv ? QStringLiteral("RZ30") : model;
        g_plc = specificPLC::createInstance(code);
        g_plc->setModel(code, qv ? QStringLiteral("QV series/%1-32").arg(model) : QString());
        insModule::destroy();
        insModule::create();
        insModule::instance()->loadInstructionTable();
        g_model = model;
    }
    registerAllInstructionHandlers();
    resetSimulator();
}

void releaseCatalogueModel()
{
    resetSimulator();
    insModule::destroy();
    specificPLC::destroyInstance();
    g_plc = nullptr;
    // With the name cleared, the next useCatalogueModel() loads everything again.
    g_model.clear();
}

void applyDevices(const QString &devices)
{
    for (const Item &it : parse(devices)) {
        if (it.kind == QLatin1Char('t')) {
            QString letter;
            int number = 0;
            QVERIFY2(textAddress(it, letter, number), qPrintable(it.operand));
            const QByteArray b = bytesOf(it.value);
            // Low byte first: "AB" becomes the word H4241.
            for (int i = 0; i < b.size(); i += 2)
                setWord(letter, number + i / 2, (uchar(b.at(i)) | (uchar(b.at(i + 1)) << 8)));
            continue;
        }
        unsigned char b[4];
        simframe::setBufferU32(b, valueBits(it));
        QString op = it.operand;
        const int w = widthOf(it.kind);
        // A refused write marks the test as failed and leaves this function only: the remaining
        // items stay unwritten, and the caller carries on.
        QVERIFY2(writeOperandValue(op, w, w == 4 ? 2 : 1, b), qPrintable(it.operand));
    }
}

QString readDevices(const QString &devices)
{
    QStringList out;
    for (const Item &it : parse(devices)) {
        if (it.kind == QLatin1Char('t')) {
            QString letter;
            int number = 0;
            textAddress(it, letter, number);
            QByteArray b;
            // The value is not compared here; its padded length only tells how many words to read.
            const int words = int(bytesOf(it.value).size() / 2);
            for (int i = 0; i < words; ++i) {
                // word() returns a sign-extended value, and the mask keeps the high byte below
                // within 0 to 255.
                const int w = word(letter, number + i) & 0xFFFF;
                b += char(w & 0xFF);
                b += char(w >> 8);
            }
            out << label(it) + QLatin1Char('=') + textOf(b);
            continue;
        }
        out << label(it) + QLatin1Char('=') + format(it.kind, readItem(it));
    }
    return out.join(QLatin1Char(' '));
}

// Works on the text alone, without touching device memory. The kind is always written out, so D0=5
// becomes D0:w=5, and the result can be parsed again.
QString canonicalDevices(const QString &devices)
{
    QStringList out;
    for (const Item &it : parse(devices)) {
        if (it.kind == QLatin1Char('t'))
            out << label(it) + QLatin1Char('=') + textOf(bytesOf(it.value));
        else
            out << label(it) + QLatin1Char('=') + format(it.kind, valueBits(it));
    }
    return out.join(QLatin1Char(' '));
}

void runLinesWithCondition(const QStringList &lines, int base)
{
    setErrorStepProgram(lines);
    for (int i = 0; i < lines.size(); ++i) {
        QStringList words = lines.at(i).simplified().split(QLatin1Char(' '));
        const QString m = words.takeFirst();
        // Set anew for every line, so that nothing a previous line left in the accumulator or on
        // the MC stack can switch the next one off.
        logicAccumulator = 1;
        clearMcStack();
        setErrorStepIndex(i);
        // The key identifies the instruction. Calling again with the same base plays a further
        // scan of the same program, while two equal lines in one call count as two instructions.
        dispatchInstruction(m, words, base + i);
    }
}

void addLineRows(std::initializer_list<LineRow> rows)
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("error");
    // Models are the outer loop, so a table run in order changes model only once between its two
    // halves.
    for (const char *model : kModels) {
        for (const LineRow &r : rows) {
            QTest::addRow("%s %s", r.name, model)
                << QString(model) << QString(r.before) << QString(r.lines) << QString(r.after)
                << r.error;
        }
    }
}

void checkLineRow()
{
    QFETCH(QString, model);
    QFETCH(QString, before);
    QFETCH(QString, lines);
    QFETCH(QString, after);
    QFETCH(int, error);
    useCatalogueModel(model);
    applyDevices(before);
    // Every step of the error context counts 10 plus the operand count, so D8069 shows
    // which line reported.
    setErrorStepCounter(
        [](const instructionDefinition &, const QStringList &ops) { return 10 + int(ops.size()); });
    const QStringList program = lines.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList trimmed;
    for (const QString &l : program)
        trimmed << l.simplified();
    runLinesWithCondition(trimmed);
    setErrorStepCounter(nullptr);

    // Expected: the before values, replaced by the after values, and the flags.
    QMap<QString, QString> expected;
    QStringList order;
    const auto take = [&](const QString &devices) {
        for (const QString &item :
             canonicalDevices(devices).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The key is the operand without its kind, so an after item such as D1:h=H0034
            // replaces a before item D1=3 together with the kind it is compared in.
            const QString key = item.section(QLatin1Char(':'), 0, 0);
            if (!expected.contains(key))
                order << key;
            expected[key] = item;
        }
    };
    // The order of the three calls sets the priority: flags default to 0, the before list
    // overrides them, and the after list overrides both.
    take(QStringLiteral("SM8020=0 SM8021=0 SM8022=0"));
    take(before);
    take(after);
    QStringList want;
    QStringList lists;
    for (const QString &key : order) {
        want << expected.value(key);
        lists << expected.value(key);
    }
    QCOMPARE(readDevices(lists.join(QLatin1Char(' '))), want.join(QLatin1Char(' ')));

    QString errors = kNoError;
    if (error != 0) {
        int step = 0;
        for (const QString &l : trimmed) {
            QStringList words = l.split(QLatin1Char(' '));
            const QString m = words.takeFirst();
            bool known = false;
            // A line whose mnemonic is not in the catalogue adds nothing to the step count.
            for (const instructionDefinition *d : insModule::instance()->definitions())
                known = known || d->mnemonic() == m;
            if (known)
                step += 10 + words.size();
        }
        // The sum includes the last line itself. "DIV K7 K0 D4" alone gives 10 + 3 = 13, hence "1
        // 6706 0 0 1 6706 13"; with another three-operand line before it the step would be 26.
        errors = QStringLiteral("1 %1 0 0 1 %1 %2").arg(error).arg(step);
    }
    QCOMPARE(errorState(), errors);
}

} // namespace simtest
