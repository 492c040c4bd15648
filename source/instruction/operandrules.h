#pragma once

#include <QRegExp>
#include <QString>
#include <QStringList>
#include <initializer_list>

class instructionDefinition;
class registerOfPLC;

// The operand rules shared by the element check and the line check. Each rule works
// on one operand of one instruction; on failure it records the error code the line
// check reports (0: none) and whether the code names the operand's position.
namespace opcheck {

enum class Style { Element, Line };

struct Context
{
    const instructionDefinition *def = nullptr;
    int k = 0;    // zero-based operand position
    int kind = 0; // register kind mask of the operand
    QStringList devices;
    Style style = Style::Element;
    // The first operand when the instruction has exactly two operands, else null.
    QString twoOperandFirst;
    QString mnemonic; // as written in the line (upper case), or the catalogue's
    int code = 0;
    bool positioned = false;

    Context(const instructionDefinition *d, int position, Style s);
    bool line() const { return style == Style::Line; }
    bool fail(int errorCode, bool atOperand = true)
    {
        code = errorCode;
        positioned = errorCode != 0 && atOperand;
        return false;
    }
};

// Register lookups of the current model; null without a controller model object.
registerOfPLC *findAt(const QString &name, int kind, qint64 number);
registerOfPLC *find(const QString &name, int kind);
registerOfPLC *indexRegister(const QString &letter);
// A number text in a radix; 0 when it does not convert (only used to pick an entry).
qint64 numberOr0(const QString &text, int radix);
bool isOneOf(const QString &name, std::initializer_list<const char *> names);
QString inRadix(qint64 v, int radix); // upper-case digits

// "[VZ]": the first match at position 1 or later starts an index suffix.
const QRegExp &indexPattern();
int indexStart(const QString &text, const QRegExp &pattern = indexPattern());

bool isBitGroup(const QString &text);
bool isWordGroup(const QString &text); // K with D, C, T or R: always refused

// What a successful rule produced; device operands are the ones a symbol may stand for.
enum class Form { Device, Other };

bool bitGroupRule(Context &c, QString &text, const QRegExp &pattern = indexPattern());
bool quotedRule(Context &c, QString &text);
// Whether an ASC text fits the 8 bytes the instruction writes (in the 8-bit code page).
bool asciiTextFits(const QString &text);
bool indexedRule(Context &c, QString &text);
// Bits of a word (when they apply), E constants, plain devices.
bool plainRule(Context &c, QString &text, bool bitsOfWordApply, Form &form);
// A label operand (CALL, CALLP): device found by letters alone, with an index suffix.
bool labelRule(Context &c, QString &text);

} // namespace opcheck
