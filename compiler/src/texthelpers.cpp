/*
 * Classifies and cuts up the texts the compiler reads, byte by byte and without state of its own.
 * The literal tests look at form only and convert nothing, so a text that passes may still be out
 * of range for a number type. The real-number test combines a plain form, an exponent form and
 * negative integers. A separate scan measures how deep XML elements nest, so that a file can be
 * refused by depth without building a tree.
 */
#include "texthelpers.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tvcc {

static bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
static bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Changes ASCII letters only; the bytes of multi-byte characters stay as they are.
std::string toUpperCopy(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Empty pieces are kept: "a..b" split at "." gives "a", "" and "b", and an empty text gives one
// empty piece, so out is never empty. The text must not be an element of out, which is cleared
// first.
void splitText(const std::string& text, const std::string& delimiter, std::vector<std::string>& out)
{
    out.clear();
    std::string::size_type start = 0;
    // An empty delimiter would be found again at the same place forever, so the text then stays in
    // one piece.
    if (!delimiter.empty()) {
        for (auto at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
            out.push_back(text.substr(start, at - start));
            start = at + delimiter.size();
        }
    }
    out.push_back(text.substr(start));
}

std::vector<std::string> splitText(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> out;
    splitText(text, delimiter, out);
    return out;
}

bool isDecimalDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!isDigit(c))
            return false;
    return true;
}

// Allows a leading "-" but no "+". No digit is required after the sign, so "-" alone passes.
bool isIntegerLiteral(const std::string& text)
{
    if (text.empty())
        return false;
    for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i)
        if (!isDigit(text[i]))
            return false;
    return true;
}

bool isHexDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!isHex(c))
            return false;
    return true;
}

// Position of the single "." among hex digits from `start`; npos when there is
// none, and false when another byte spoils the text.
static bool scanReal(const std::string& text, std::size_t start, std::size_t& point)
{
    point = std::string::npos;
    for (std::size_t i = start; i < text.size(); ++i) {
        // A second "." goes on to the hex test and fails there.
        if (text[i] == '.' && point == std::string::npos)
            point = i;
        else if (!isHex(text[i]))
            return false;
    }
    return true;
}

// Needs a digit on both sides of the point: "1.5" and "-0.5" pass, "1." and ".5" do not. Hex
// letters count as digits, so "1.5e3" passes here already.
bool isRealLiteral(const std::string& text)
{
    if (text.empty())
        return false;
    const std::size_t start = text[0] == '-' ? 1 : 0;
    std::size_t point = 0;
    if (!scanReal(text, start, point) || point == std::string::npos)
        return false;
    return point != start && point != text.size() - 1;
}

namespace {

// Digits, an optional fraction, then "e" or "E", an optional sign and digits: the real
// literals of structured text with an exponent (1.5e-3, 2e3), also after a "-".
bool isExponentReal(const std::string& text)
{
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    auto digits = [&text, &i]() {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > from;
    };
    if (!digits())
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i >= text.size() || (text[i] != 'e' && text[i] != 'E'))
        return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return digits() && i == text.size();
}

}  // namespace

bool isRealText(const std::string& text)
{
    if (isRealLiteral(text) || isExponentReal(text))
        return true;
    // A negative integer counts as real text, "-5" for example, while "5" does not.
    return text.size() > 1 && text[0] == '-' && isDecimalDigits(text.substr(1));
}

std::string toBaseDigits(int value, int base)
{
    // Base 1 would never finish the loop and base 0 would divide by zero.
    if (base < 2)
        base = 10;
    if (value == 0)
        return "0";
    std::string out;
    while (value != 0) {
        // Remainders come lowest digit first, hence the insert at the front: 10 in base 8 gives 2,
        // then 1, so "12".
        out.insert(0, std::to_string(value % base));
        value /= base;
    }
    return out;
}

// Returns the largest number of elements open at once, without checking that tags match:
// "<a><b/></a>" gives 2. Comments, CDATA and processing instructions are skipped whole, so a "<"
// inside them does not count.
int xmlNestingDepth(const std::string& text)
{
    int depth = 0, deepest = 0;
    std::size_t i = 0;
    const auto skipPast = [&text, &i](const char* end) {
        const std::size_t at = text.find(end, i);
        // A part with no end moves i to the end of the text, which stops the outer loop.
        i = at == std::string::npos ? text.size() : at + std::char_traits<char>::length(end);
    };
    while ((i = text.find('<', i)) != std::string::npos) {
        // Comments and CDATA also start with "<!", so they must be tested before the general case,
        // which would stop at the first ">".
        if (text.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            skipPast("?>");
        } else if (text.compare(i, 2, "<!") == 0 || text.compare(i, 2, "</") == 0) {
            if (text[i + 1] == '/')
                --depth;
            skipPast(">");
        } else {
            // A start tag: to its ">" outside quoted values; "/>" closes it at once.
            char quote = 0;
            std::size_t j = i + 1;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // An element closed by "/>" still counts as one level here, although it does not raise
            // depth for what follows.
            deepest = std::max(deepest, depth + 1);
            if (j >= text.size() || text[j - 1] != '/')
                ++depth;
            i = j;
        }
    }
    return deepest;
}

// Exactly limit levels are accepted. A file that cannot be opened reads as empty text with depth
// 0, so reporting it is left to the caller.
void refuseDeepXmlFile(const std::string& path, int limit)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (xmlNestingDepth(text.str()) > limit)
        throw std::runtime_error(path + ": elements nested deeper than " + std::to_string(limit) + " levels");
}

std::string popOperand(std::stack<std::string>& operands)
{
    // Copied before the pop, which destroys the element top() refers to. The stack must not be
    // empty.
    std::string top = operands.top();
    operands.pop();
    return top;
}

}  // namespace tvcc
