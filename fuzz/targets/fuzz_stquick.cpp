// Structured text read twice, by the hand-written parser first and by the generated
// one alone: the trees, every token's position and the messages must be the same.
// A source the hand-written parser takes must be one the generated parser reads
// without a message.
#include "compilerfuzz.h"
#include "recognizers.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Well-formed UTF-8 only: shortest forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(const uint8_t *data, size_t size)
{
    size_t k = 0;
    while (k < size) {
        const uint8_t c = data[k];
        size_t length = 0;
        uint32_t point = 0;
        if (c < 0x80) {
            ++k;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            point = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            point = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        if (size - k < length)
            return false;
        for (size_t m = 1; m < length; ++m) {
            if ((data[k + m] & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (data[k + m] & 0x3F);
        }
        if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000) ||
            point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        k += length;
    }
    return true;
}

struct Outcome
{
    std::string tree;
    std::string diagnostics;
};

Outcome parse(const std::string &source, bool quick)
{
    tvcc::setQuickStParsing(quick);
    Outcome out;
    out.tree = tvcc::parseTreeText(tvcc::Grammar::St, source, "t", tvcc::TreeForm::Positions);
    tvcc::ErrorDesc d(0, std::string());
    while (tvcc::takeDiagnostic(d))
        out.diagnostics += std::to_string(d.code) + ' ' + std::to_string(d.line) + ':' +
                           std::to_string(d.column) + ' ' + d.message + '\n';
    tvcc::setQuickStParsing(true);
    return out;
}

[[noreturn]] void mismatch(const char *what, const std::string &quick, const std::string &generated)
{
    std::fprintf(stderr, "%s differ\nhand-written:\n%s\ngenerated:\n%s\n", what, quick.c_str(),
                 generated.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::resetDiagnostics();
    const std::string source(reinterpret_cast<const char *>(data), size);
    const Outcome quick = parse(source, true);
    const Outcome generated = parse(source, false);
    // The input stream refuses malformed text before either parser sees it.
    if (!validUtf8(data, size))
        return 0;
    if (quick.tree != generated.tree)
        mismatch("trees", quick.tree, generated.tree);
    if (quick.diagnostics != generated.diagnostics)
        mismatch("messages", quick.diagnostics, generated.diagnostics);
    if (tvcc::quickStParseTakes(source) && !generated.diagnostics.empty())
        mismatch("messages of a source taken", std::string(), generated.diagnostics);
    return 0;
}
