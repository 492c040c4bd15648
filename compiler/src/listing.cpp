/*
 * Prints a CodeBuffer in two forms: an intermediate listing with running numbers, or the final
 * instructions. The final form takes two passes. The first resolves operands and releases
 * temporaries at their last use; the second writes each line through a conversion or the function
 * table.
 */
#include "listing.h"

#include "addressing.h"
#include "functiontable.h"
#include "symbols.h"

namespace tvcc {

namespace {

std::string joined(const CodeLine& line)
{
    std::string out;
    for (const auto& t : line)
        out += t + "\t";
    return out;
}

}  // namespace

void writeIrListing(const CodeBuffer& buffer, std::ostream& out)
{
    int n = 0;
    for (const CodeLine& line : buffer.lines()) {
        const std::string text = joined(line);
        if (text.empty())
            continue;
        if (!isCommentLine(line))
            out << n++ << " ";
        out << text << "\n";
    }
}

// Parameter p of the table belongs to token p + 1 - e, since with en set the first parameter has
// no token on the line. With en set and 3 parameters, a line must hold 3 tokens, and a replace of
// 2 picks token 2 + 1 - 1 = 2.
void writeInstruction(const FunctionTable* functions, const CodeLine& line, std::string& out)
{
    const FunctionInfo* info = functions && !line.empty() ? functions->find(line[0]) : nullptr;
    if (!info) {
        out += joined(line);
        return;
    }
    const int e = info->en ? 1 : 0;
    const std::string mnemonic = info->realName.empty() ? line[0] : info->realName;
    if (line.size() != info->parameters.size() - static_cast<std::size_t>(e) + 1)
        out += "// The number of parameters does not match\n";
    out += mnemonic + "\t";
    for (std::size_t i = 1; i < line.size(); ++i) {
        const std::size_t p = i - 1 + static_cast<std::size_t>(e);
        std::size_t source = i;
        if (p < info->parameters.size() && info->parameters[p].replace != -1) {
            // A replace index naming no operand of this line leaves the operand as it is.
            const long r = static_cast<long>(info->parameters[p].replace) + 1 - e;
            if (r >= 1 && static_cast<std::size_t>(r) < line.size())
                source = static_cast<std::size_t>(r);
        }
        out += line[source] + "\t";
    }
}

void writeInstructionList(CodeBuffer& buffer, std::ostream& out)
{
    CompileContext& context = buffer.context();
    std::vector<CodeLine> lines = buffer.lines();
    for (CodeLine& line : lines) {
        // Uses are counted on the unresolved names, because resolveOperand overwrites them below.
        // Releases wait until the whole line is resolved, so they cannot affect its other
        // operands.
        std::vector<TempEntry*> lastUse;
        for (std::size_t k = 1; k < line.size(); ++k) {
            if (TempEntry* t = context.findTemp(line[k])) {
                if (++t->usesSeen == t->useCount)
                    lastUse.push_back(t);
            }
        }
        if (isCommentLine(line))
            continue;
        for (std::size_t k = 1; k < line.size(); ++k)
            line[k] = resolveOperand(context, line[k]);
        for (TempEntry* t : lastUse)
            context.temporaries.release(*t);
    }
    for (const CodeLine& line : lines) {
        if (line.empty() || isCommentLine(line))
            continue;
        std::string text;
        if (expandConversion(line, text) <= 0)
            writeInstruction(buffer.functions(), line, text);
        // The trailing tab turns into the line break, so the text ends in a newline whichever way
        // it was made.
        if (!text.empty() && text.back() == '\t')
            text.back() = '\n';
        else if (text.empty() || text.back() != '\n')
            text += '\n';
        out << text;
    }
}

}  // namespace tvcc
