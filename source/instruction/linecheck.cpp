// The check of a typed instruction-list line.
#include "commonfunctions.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "operandrules.h"
#include "operandtext.h"
#include "plc.h"
#include "registerofplc.h"

using opcheck::Context;
using opcheck::Style;

namespace {

// Writes what a failed rule recorded into the caller's out-parameters.
bool report(const Context &c, int *errorCode, int *errorPos)
{
    // A rule may fail without recording a code; the caller's value then stays as it was. The
    // result is always false, so callers can return this call directly.
    if (c.code != 0)
        *errorCode = c.code;
    if (c.positioned && errorPos)
        *errorPos = c.k;
    return false;
}

// Writes through errorCode without a null test, so callers must have one. With the default pos of
// -1 the error position is left alone; otherwise pos is a zero-based operand index.
bool setCode(int *errorCode, int code, int *errorPos = nullptr, int pos = -1)
{
    *errorCode = code;
    if (errorPos && pos >= 0)
        *errorPos = pos;
    return false;
}

} // namespace

bool insModule::checkBitGroupOperand(QString &operand, int *errorCode, int tokenIndex,
                                     int *errorPos, QRegExp indexPattern,
                                     const instructionDefinition *definition)
{
    // Token 0 is the mnemonic, so operand indexes are one lower than token indexes.
    Context c(definition, tokenIndex - 1, Style::Line);
    // The rule works on a copy, so the caller's operand changes only when the check succeeds.
    QString t = operand;
    if (!opcheck::bitGroupRule(c, t, indexPattern)) {
        if (errorCode)
            report(c, errorCode, errorPos);
        return false;
    }
    operand = t;
    return true;
}

// Only a first gate: count and constant test. A line that passes still runs through the general
// operand loop of checkInstructionText.
bool insModule::checkZrstLine(const QStringList &tokens, int *errorCode) const
{
    if (tokens.size() != 3)
        return setCode(errorCode, 6);
    for (int i = 1; i <= 2; ++i) {
        // Looks at the first character alone, uppercased, so a lower-case "k" is treated like "K".
        if (tv::operand::isKForm(tokens.at(i).left(1).toUpper()))
            return setCode(errorCode, 18);
    }
    return true;
}

// Checks in two passes: first the shape of both operands, then their numbers. A wrong shape in the
// second operand is therefore reported before a bad number in the first. The tokens must already
// be in upper case, since the letters are compared as they stand, and line is written only on
// success.
bool insModule::checkPrunLine(QString &line, const QStringList &tokens, int *errorCode,
                              int *errorPos) const
{
    if (tokens.size() != 3)
        return setCode(errorCode, 6);
    const QString m = tokens.at(0);
    // Mnemonics starting with D allow a digit up to 8, the others up to 4.
    const int maxDigit = m.startsWith(QLatin1Char('D')) ? 8 : 4;
    for (int pos = 0; pos < 2; ++pos) {
        const QString op = tokens.at(pos + 1);
        const tv::operand::DigitGroup g = tv::operand::splitDigitGroup(op);
        const int n = g.digit;
        const QString third = g.body.left(1);
        const bool deviceOk = pos == 0
                                  ? (third == QLatin1String("X") || third == QLatin1String("M"))
                                  : (third == QLatin1String("Y") || third == QLatin1String("M"));
        // The source must be X or M and the target Y or M. The length test turns away a text such
        // as "K4X", which has no device number.
        if (!tv::operand::isKForm(op) || n < 1 || n > maxDigit || op.size() <= 3 || !deviceOk)
            return setCode(errorCode, 7, errorPos, pos);
    }
    QStringList normal;
    for (int pos = 0; pos < 2; ++pos) {
        const tv::operand::DigitGroup g = tv::operand::splitDigitGroup(tokens.at(pos + 1));
        QString form = g.prefix;
        QString body = g.body;
        // The index suffix has to be off the body before the number is read, because toLongLong
        // fails on trailing letters and the operand would end with code 10.
        const QString suffix = tv::operand::takeIndexSuffix(body, 0);
        const QString letter = body.left(1); // X, Y or M, as checked above
        bool ok = false;
        const qint64 number = body.mid(1).toLongLong(&ok, tv::operand::deviceRadix(letter));
        if (!ok)
            return setCode(errorCode, 10, errorPos, pos);
        // The number is parsed in 64 bits; one beyond the int range skips the lookup and is
        // reported as an unknown device, code 11.
        registerOfPLC *entry = number <= std::numeric_limits<int>::max()
                                   ? opcheck::findAt(letter, 1, number)
                                   : nullptr;
        if (!entry || !entry->holds(number))
            return setCode(errorCode, 11, errorPos, pos);
        // The number is written back from its parsed value in the register's own radix rather than
        // copied from the typed text.
        form += letter + opcheck::inRadix(number, entry->radix());
        if (!suffix.isEmpty()) {
            const QString indexLetter = suffix.left(1);
            // Three separate failures are told apart here: no such index register (13), an index
            // number that does not parse (15) and one outside the register's range (16).
            registerOfPLC *reg = opcheck::indexRegister(indexLetter);
            if (!reg)
                return setCode(errorCode, 13, errorPos, pos);
            const qint64 n = suffix.mid(1).toLongLong(&ok, reg->radix());
            if (!ok)
                return setCode(errorCode, 15, errorPos, pos);
            if (!reg->holds(n))
                return setCode(errorCode, 16, errorPos, pos);
            form += indexLetter + opcheck::inRadix(n, reg->radix());
        }
        normal << form;
    }
    line = m + QLatin1Char(' ') + normal.join(QLatin1Char(' '));
    return true;
}

bool insModule::checkCallLine(QString &line, const QStringList &tokens, int *errorCode,
                              int *errorPos) const
{
    if (tokens.size() != 2)
        return setCode(errorCode, 6);
    const QString m = tokens.at(0).toUpper();
    QStringList names;
    getSubroutineNames(names);
    // Known subroutine names come first and match in any case, but the stored spelling is written:
    // with a subroutine "Main", "call main" becomes "CALL Main". Only when none matches is the
    // operand tried as a label.
    for (const QString &name : qAsConst(names)) {
        if (name.compare(tokens.at(1), Qt::CaseInsensitive) == 0) {
            line = m + QLatin1Char(' ') + name;
            return true;
        }
    }
    Context c(definitionByName(m), 0, Style::Line);
    QString operand = tokens.at(1);
    if (!opcheck::labelRule(c, operand)) {
        if (c.code != 0)
            *errorCode = c.code;
        // There is just one operand, so the position is 0 whether or not the rule recorded one.
        if (errorPos)
            *errorPos = 0;
        return false;
    }
    line = m + QLatin1Char(' ') + operand;
    return true;
}

bool insModule::checkLibLine(QString &line, const QStringList &tokens, int *errorCode) const
{
    if (tokens.size() != 2)
        return setCode(errorCode, 6);
    const QString operand = tokens.at(1);
    if (!operand.contains(QLatin1String("LIB_")))
        return false;
    QStringList names;
    getProgramLibraryNames(names);
    // The lookup is case-sensitive, which is why the operand is written back as typed and only the
    // mnemonic is uppercased.
    if (!names.contains(operand))
        return setCode(errorCode, 17);
    line = tokens.at(0).toUpper() + QLatin1Char(' ') + operand;
    return true;
}

QString insModule::instructionPart(const QString &checkedLine)
{
    // The check cut the line at its first "//" and joined the comment after one blank.
    const int slashes = checkedLine.indexOf(QLatin1String(" //"));
    // "LD X0 //start" gives "LD X0"; a line without a comment comes back whole.
    return slashes < 0 ? checkedLine : checkedLine.left(slashes);
}

// Checks a typed line and, on success, replaces it with its normalised form; on failure line is
// left untouched. The comment is split off first, then the mnemonic selects the definition. PRUN,
// CALL and LIB lines are handled by their own methods; the rest pass an operand count test and
// then a rule chosen by the form of each operand. Error positions are zero-based operand indexes.
bool insModule::checkInstructionText(QString &line, int *errorCode, int *errorPos) const
{
    // Every failure below writes through errorCode, so a null pointer has to be turned away first.
    if (!errorCode)
        return false;
    // simplified() reduces each run of white space to one blank, so the split below yields no
    // empty tokens between operands. A line that holds only a comment passes this test and ends
    // with code 5, as its first token is empty.
    QString s = line.simplified();
    if (s.isEmpty())
        return setCode(errorCode, 4);
    QString comment;
    QString typed = line; // the line as typed, without its comment
    const int slashes = s.indexOf(QLatin1String("//"));
    if (slashes >= 0) {
        comment = s.mid(slashes);
        s = s.left(slashes).trimmed();
        typed = line.left(line.indexOf(QLatin1String("//")));
    }
    QStringList tokens = s.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    // Quoted text may contain runs of blanks that simplified() has already collapsed and that a
    // plain split would cut apart, so such lines are split again from the typed text.
    if (s.contains(QLatin1Char('"')))
        splitInstructionLine(typed, tokens);

    // The horizontal line has no mnemonic and is never typed.
    const QString first = tokens.value(0);
    instructionDefinition *def = first.isEmpty() ? nullptr : definitionByName(first);
    if (!def)
        return setCode(errorCode, 5);
    QString m = first.toUpper();
    // The single blank put before the comment is what instructionPart searches for; the two must
    // stay in step.
    const auto withComment = [&comment](const QString &text) {
        return comment.isEmpty() ? text : text + QLatin1Char(' ') + comment;
    };

    if (opcheck::isOneOf(m, {"ZRST", "ZRSTP"}) && !checkZrstLine(tokens, errorCode))
        return false;
    if (opcheck::isOneOf(m, {"PRUN", "PRUNP", "DPRUN", "DPRUNP"})) {
        QString rewritten;
        // The whole text is uppercased because checkPrunLine compares letters in upper case only.
        if (!checkPrunLine(rewritten, s.toUpper().split(QLatin1Char(' ')), errorCode, errorPos))
            return false;
        line = withComment(rewritten);
        return true;
    }
    if (opcheck::isOneOf(m, {"CALL", "CALLP"})) {
        QString rewritten;
        if (!checkCallLine(rewritten, tokens, errorCode, errorPos))
            return false;
        line = withComment(rewritten);
        return true;
    }
    if (m == QLatin1String("LIB")) {
        QString rewritten;
        if (!checkLibLine(rewritten, tokens, errorCode))
            return false;
        line = withComment(rewritten);
        return true;
    }

    const int n = def->operandCount();
    const int given = tokens.size() - 1;
    if (n == 0) {
        if (given != 0)
            return setCode(errorCode, 6);
        // The comment stays, as on every other line: the editor writes this text back.
        line = withComment(m);
        return true;
    }
    // The definition's count is 1 here, so OUT needs its own test: C and T take a second operand
    // and other devices must not have one. "OUT T0 K10" passes, while "OUT Y0 K10" fails with code
    // 6 at position 0.
    if (m == QLatin1String("OUT")) {
        if (given < 1 || given > 2)
            return setCode(errorCode, 6);
        // A symbol is resolved first, because the device letter of its address decides how many
        // operands are due.
        const QString address = symbolToAddress(tokens.at(1));
        const QString a = (address.isEmpty() ? tokens.at(1) : address).toUpper();
        const bool timerOrCounter =
            a.startsWith(QLatin1Char('C')) || a.startsWith(QLatin1Char('T'));
        if (timerOrCounter != (given == 2))
            return setCode(errorCode, 6, errorPos, 0);
        // For an unindexed counter above 199 the second operand may not contain V or Z: "OUT C200
        // D0V0" gives code 12 at position 1, whereas C199 is not stopped here.
        if (a.startsWith(QLatin1Char('C')) && opcheck::indexStart(a) < 0) {
            bool ok = false;
            const qint64 number = a.mid(1).toLongLong(&ok, 10);
            if (!ok)
                return setCode(errorCode, 10, errorPos, 0);
            const QString preset = tokens.at(2).toUpper();
            if (number > 199 &&
                (preset.contains(QLatin1Char('V')) || preset.contains(QLatin1Char('Z'))))
                return setCode(errorCode, 12, errorPos, 1);
        }
    } else if (given != n) {
        // With one operand, ASC gets an empty text put in front, so "ASC D0" is checked with "" as
        // operand 0 and D0 as operand 1.
        if (m == QLatin1String("ASC") && given == 1)
            tokens.insert(1, QString());
        else
            return setCode(errorCode, 6);
    }

    // Counted again from the tokens, since ASC may have gained one and OUT may have more than the
    // definition's count.
    const int count = tokens.size() - 1;
    for (int k = 0; k < count; ++k) {
        m += QLatin1Char(' ');
        const QString token = tokens.at(k + 1);
        // The rules run on the address behind a symbol; the symbol itself is restored when the
        // text is written back.
        const QString address = symbolToAddress(token);
        const bool symbol = !address.isEmpty();
        QString op = symbol ? address : token;
        // Quoted text keeps its case, everything else is compared in upper case.
        if (!op.startsWith(QLatin1Char('"')))
            op = op.toUpper();
        Context c(def, k, Style::Line);
        if (count == 2)
            c.twoOperandFirst = tokens.at(1);
        c.mnemonic = tokens.at(0).toUpper();
        // The order of these branches matters: group forms are taken out before the kind is looked
        // at, and indexed forms before plain ones, so plainRule sees neither.
        if (opcheck::isBitGroup(op)) {
            if (!opcheck::bitGroupRule(c, op))
                return report(c, errorCode, errorPos);
            m += op;
        } else if (opcheck::isWordGroup(op)) {
            // Word groups are refused for every instruction that reaches this loop.
            c.fail(7);
            return report(c, errorCode, errorPos);
        } else if (c.kind == 64) {
            // Cut, the text would lose what was typed without a word.
            if (!opcheck::asciiTextFits(token)) {
                c.fail(AsciiTooLongError);
                return report(c, errorCode, errorPos);
            }
            // Appends the token as typed, not the uppercased op, so the text keeps its letter
            // case.
            m += token;
        } else if (op.startsWith(QLatin1Char('"'))) {
            QString kept = token;
            if (!opcheck::quotedRule(c, kept))
                return report(c, errorCode, errorPos);
            m += kept;
        } else if (opcheck::indexStart(op) >= 0) {
            if (!opcheck::indexedRule(c, op))
                return report(c, errorCode, errorPos);
            // A symbol goes back in by name, an address in the form the rule left it.
            m += symbol ? addressToSymbol(address, QString()) : op;
        } else {
            // Kinds 1 and 5 are also the ones for which resolve() in operandaddr.cpp reads a bit
            // of a word such as D10.A. The prefix test covers longer mnemonics that begin with PLS
            // or PLF too.
            const bool bitsOfWord = (c.kind == 1 || c.kind == 5) &&
                                    !c.mnemonic.startsWith(QLatin1String("PLS")) &&
                                    !c.mnemonic.startsWith(QLatin1String("PLF"));
            opcheck::Form form;
            if (!opcheck::plainRule(c, op, bitsOfWord, form))
                return report(c, errorCode, errorPos);
            // Only a device is turned back into its symbol; any other form is written from op.
            m += symbol && form == opcheck::Form::Device ? addressToSymbol(address, QString()) : op;
        }
    }
    line = withComment(m);
    return true;
}

namespace {

// A text written as a name: not quoted, not a number, and not a device or constant form
// (one or two letters followed by a digit, a sign or a point).
bool writtenAsName(const QString &token)
{
    if (token.isEmpty())
        return false;
    const QChar first = token.at(0);
    if (!(first.isLetter() || first == QLatin1Char('_')))
        return false;
    // At most two letters are skipped, so the character after them decides: for "SD5" it is "5",
    // for "Motor" it is "t".
    const int letters = token.size() > 1 && token.at(1).isLetter() ? 2 : 1;
    if (letters >= token.size())
        return true;
    const QChar next = token.at(letters);
    return !(next.isDigit() || next == QLatin1Char('-') || next == QLatin1Char('+') ||
             next == QLatin1Char('.'));
}

} // namespace

// Returns the first operand that is written as a name but is no symbol, local, accepted operand,
// subroutine or function block. An empty result means nothing was found or the line cannot be
// judged, as with an unknown mnemonic.
QString insModule::unresolvedOperand(const QString &line, const QStringList &locals) const
{
    const QString text = line.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1String("//")))
        return {};
    QStringList tokens;
    splitInstructionLine(text, tokens);
    if (tokens.size() < 2)
        return {};
    const instructionDefinition *def = definitionByName(tokens.at(0));
    if (!def)
        return {};
    // Operands that name programs, library entries or blocks are checked where they
    // are called.
    const QString m = def->mnemonic();
    // The prefix tests also take in CALLP and FB_CALL.
    if (m.startsWith(QLatin1String("CALL")) || m == QLatin1String("LIB") ||
        m.startsWith(QLatin1String("FB")))
        return {};
    QStringList operands = tokens.mid(1);
    QStringList names;
    for (int k = 0; k < operands.size(); ++k) {
        const QString token = operands.at(k);
        if (token.startsWith(QLatin1String("//")))
            break;
        if (!writtenAsName(token) || !symbolToAddress(token).isEmpty() ||
            locals.contains(token, Qt::CaseInsensitive))
            continue;
        // The check gets a copy, so the token returned to the caller is the one that was typed.
        QString t = token;
        if (def->checkOperands(operands, k, t))
            continue;
        // The lists are fetched only once an operand has failed all cheaper tests, then reused for
        // later operands.
        if (names.isEmpty()) {
            getSubroutineNames(names);
            getFunctionBlockNames(names);
        }
        if (names.contains(token, Qt::CaseInsensitive))
            continue;
        return token;
    }
    return {};
}
