// The element check of operands and the small operand services of a definition.
#include "instructiondefinition.h"

#include "globalstate.h"
#include "operandrules.h"
#include "operandtext.h"

using opcheck::Context;
using opcheck::Style;

void instructionDefinition::operandRangeList(int i, QStringList &out) const
{
    // An operand without a definition leaves out untouched. KeepEmptyParts keeps an empty stretch
    // between two slashes as an entry of its own, so the list mirrors the text part by part.
    if (const operandDefinition *op = operand(i))
        out.append(op->devices().split(QLatin1Char('/'), Qt::KeepEmptyParts));
}

void instructionDefinition::operandTooltips(QStringList &out) const
{
    switch (m_displayType) {
    case 1:
    case 4:
        for (int i = 0; i < m_operandCount; ++i)
            out << QStringLiteral("(IN): ") + operandTypeName(i);
        break;
    case 2:
        for (int i = 0; i < m_operandCount; ++i)
            out << QStringLiteral("(OUT): ") + operandTypeName(i);
        break;
    // Inputs and outputs share one numbering here: with two inputs and one output, indexes 0 and 1
    // are labelled IN and index 2 OUT.
    case 3:
        for (int i = 0; i < m_inputLineCount; ++i)
            out << operandHelp(i) + QStringLiteral("(IN): ") + operandTypeName(i);
        for (int i = m_inputLineCount; i < m_inputLineCount + m_outputLineCount; ++i)
            out << operandHelp(i) + QStringLiteral("(OUT): ") + operandTypeName(i);
        break;
    default: break;
    }
}

bool instructionDefinition::checkBitGroupOperand(QString &text, const QRegExp &indexPattern,
                                                 int index) const
{
    Context c(this, index, Style::Element);
    return opcheck::bitGroupRule(c, text, indexPattern);
}

bool instructionDefinition::checkCallOperand(int index, QString &text) const
{
    if (index != 0)
        return false;
    QStringList names;
    getSubroutineNames(names);
    // A known subroutine name wins over a label. The comparison ignores case because checkOperands
    // has upper-cased the text, and the stored spelling then replaces it.
    for (const QString &name : qAsConst(names)) {
        if (name.compare(text, Qt::CaseInsensitive) == 0) {
            text = name;
            return true;
        }
    }
    Context c(this, 0, Style::Element);
    return opcheck::labelRule(c, text);
}

bool instructionDefinition::checkOperands(const QStringList &operands, int index,
                                          QString &text) const
{
    if (index < 0 || index >= operands.size())
        return false;
    const QChar quote(QLatin1Char('"'));
    const bool quoted = text.startsWith(quote);
    if (!quoted && text.contains(QLatin1Char('?')))
        return false;
    QString t = text;
    if (!quoted) {
        // Only a list in brackets loses them; a stray "]" stays and fails the check.
        if (t.contains(QLatin1Char('['))) {
            t.remove(QLatin1Char('['));
            t.remove(QLatin1Char(']'));
        }
        t = t.toUpper();
    }

    // Instructions with rules of their own.
    const QString m = m_mnemonic;
    if ((m == QLatin1String("ZRST") || m == QLatin1String("ZRSTP")) && tv::operand::isKForm(t))
        return false;
    if (m == QLatin1String("CALL") || m == QLatin1String("CALLP")) {
        if (!checkCallOperand(index, t))
            return false;
        text = t;
        return true;
    }
    // Library entry names are case-sensitive: compared as given, not upper-cased.
    if (m == QLatin1String("LIB"))
        return isLibraryOperand(index, text);
    // The second operand of a two-operand OUT is accepted only behind a T or C coil, so a symbol
    // in the first operand is resolved to its address first. For C200 and above the second operand
    // may contain neither V nor Z; for C199 this test lets them through. An indexed coil such as
    // C5Z0 skips the number test, since its tail would not convert.
    if (m == QLatin1String("OUT") && operands.size() == 2 && index == 1) {
        const QString address = symbolToAddress(operands.at(0));
        const QString coil = (address.isEmpty() ? operands.at(0) : address).toUpper();
        if (!coil.startsWith(QLatin1Char('T')) && !coil.startsWith(QLatin1Char('C')))
            return false;
        if (coil.startsWith(QLatin1Char('C')) && opcheck::indexStart(coil) < 0) {
            bool ok = false;
            const qint64 n = coil.mid(1).toLongLong(&ok, 10);
            if (!ok)
                return false;
            if (n > 199 && (t.contains(QLatin1Char('V')) || t.contains(QLatin1Char('Z'))))
                return false;
        }
    }

    Context c(this, index, Style::Element);
    if (operands.size() == 2)
        c.twoOperandFirst = operands.at(0);
    bool ok;
    // The order of these tests decides which rule applies. Groups are recognised before the search
    // for V or Z, because bitGroupRule handles an index suffix itself. A kind 64 operand is
    // measured on the text as typed, which stays as it was, case included.
    if (opcheck::isBitGroup(t)) {
        ok = opcheck::bitGroupRule(c, t);
    } else if (opcheck::isWordGroup(t)) {
        return false;
    } else if (c.kind == 64) {
        return opcheck::asciiTextFits(text);
    } else if (quoted) {
        ok = opcheck::quotedRule(c, t);
    } else if (opcheck::indexStart(t) >= 0) {
        ok = opcheck::indexedRule(c, t);
    } else {
        opcheck::Form form;
        ok = opcheck::plainRule(c, t, m_typeCode <= 22, form);
    }
    // The normal form reaches the caller only on success; a refused operand keeps its typed text.
    if (ok)
        text = t;
    return ok;
}
