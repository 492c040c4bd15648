#pragma once

#include <QString>
#include <QtGlobal>

// How an operand text reads: a K, H or E constant (K100, HFF, E1.5), a digit group
// "K<n><device>" (K4X0, K2M10V1), a device's letters and number, an index suffix
// (V1, Z0). Only the text: which devices exist and their ranges are the controller
// model's. The callers pass upper-case text unless they say otherwise.
namespace tv::operand {

// Device letters that make "K<n>..." a digit group. The language checks take bit
// groups (K4X0) and refuse word groups (K4D0); the simulator runs both kinds but R.
inline constexpr const char BitGroupLetters[] = "XYMS";
inline constexpr const char WordGroupLetters[] = "DCTR";
inline constexpr const char SimulatedGroupLetters[] = "XYSMDCT";

// True when text starts with 'K' (a decimal constant or a digit group).
bool isKForm(const QString &text);

// True when text starts with 'K' and holds one of letters anywhere after the K.
bool hasGroupLetter(const QString &text, const char *letters);

// A bit group: "K" and one of X, Y, M, S anywhere (K4X0, K2M10V1).
bool isBitGroup(const QString &text);

// A word group: "K" and one of D, C, T, R and no bit-group letter (K4D0).
bool isWordGroup(const QString &text);

// Shaped as a group whatever its letter: "K", a digit, a letter (K4M0, K2Q1; not K40).
bool hasGroupShape(const QString &text);

// The digit after the K: its value (QChar::digitValue), or -1 when text is shorter
// than two characters or the second one is no digit.
int groupDigit(const QString &text);

// True when text starts with "K" and the ASCII digit n (n in 0..9).
bool startsGroupOf(const QString &text, int n);

// "K4X0V1" in its parts: prefix "K4", body "X0V1", digit 4. The split is by position;
// the digit is -1 when the second character is no digit.
struct DigitGroup
{
    int digit = -1;
    QString prefix;
    QString body;
};
DigitGroup splitDigitGroup(const QString &text);

// The K stripped from the front of a digit group ("K4M0" -> "M0"); text that does not
// start with 'K' comes back unchanged.
QString withoutGroupPrefix(const QString &text);

// Index suffixes: the position of the first V or Z at or after from, or -1.
int indexStart(const QString &text, int from = 1);

// Cuts the index suffix (from the first V or Z at or after from) off text and returns
// it; text stays whole and the result is empty when there is none.
QString takeIndexSuffix(QString &text, int from = 1);

// Constants by their first letter. A digit group starts with K too: ask isBitGroup /
// hasGroupLetter first where both can come.
enum class Constant { None, Decimal, Hex, Float };
Constant constantKind(const QString &text);

// The number after the first letter: decimal (K), hexadecimal (H), floating (E). Each is
// QString's own conversion of text.mid(1): blanks around are allowed, a sign too for K
// and E, and *ok says whether the whole rest converted.
qint64 decimalValue(const QString &text, bool *ok);
quint64 hexValue(const QString &text, bool *ok);
double floatValue(const QString &text, bool *ok);

// A name that an operand cannot carry because a program reads it as a device or a
// constant of some model: a number, device letters and a number (D0, Y1, SM10, X1.0), a
// digit group (K4M0), an indexed device (D10Z0), a bit of a word (D200.F), a K, H or E
// constant (K5, HFF, E1.5). Any letter case.
bool readsAsDeviceOrConstant(const QString &text);

// Device numbering: X and Y count in octal (X0..X7, X10), the other devices in decimal.
bool isOctalDevice(const QString &letters);
int deviceRadix(const QString &letters);

// A device text in its letters and the rest: "SM100" -> "SM", "100"; "X17" -> "X", "17".
// The letters are the leading letters (any letter, so "ABC" is all letters and no rest).
struct DeviceText
{
    QString letters;
    QString number;
};
DeviceText splitDevice(const QString &text);

} // namespace tv::operand
