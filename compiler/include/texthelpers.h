// Small text functions every stage of the compiler relies on. Names are
// compared in upper case; operand texts are classified byte by byte.
#pragma once

#include <stack>
#include <string>
#include <vector>

namespace tvcc {

std::string toUpperCopy(const std::string& text);
inline std::string toUpper(const std::string& text)
{
    return toUpperCopy(text);
}

// Pieces between every occurrence of `delimiter` (never empty); empty pieces count.
void splitText(const std::string& text, const std::string& delimiter, std::vector<std::string>& out);
std::vector<std::string> splitText(const std::string& text, const std::string& delimiter);

bool isDecimalDigits(const std::string& text);
bool isIntegerLiteral(const std::string& text);  // optional leading "-"; "-" alone counts
bool isHexDigits(const std::string& text);
bool isRealLiteral(const std::string& text);  // hex digits around exactly one inner "."

// The core's names for the same tests.
inline bool isAllDigits(const std::string& text)
{
    return isDecimalDigits(text);
}
inline bool isIntegerText(const std::string& text)
{
    return isIntegerLiteral(text);
}
inline bool isHexText(const std::string& text)
{
    return isHexDigits(text);
}
// Like isRealLiteral, but a negative whole number (the mantissa of E-5) and a real with an
// exponent (1.5e-3, 2e3) count as real too.
bool isRealText(const std::string& text);

std::string toBaseDigits(int value, int base);

// Deepest element nesting of an XML text (comments, CDATA, declarations and
// quoted attribute values skipped); the XML reader descends once per level.
int xmlNestingDepth(const std::string& text);
// Throws a runtime error naming the file when its elements nest deeper than `limit`.
void refuseDeepXmlFile(const std::string& path, int limit);

std::string popOperand(std::stack<std::string>& operands);

}  // namespace tvcc
