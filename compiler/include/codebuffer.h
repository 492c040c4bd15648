// The instruction list of one POU being generated. Appending runs a small
// peephole step: block instructions fold into the preceding load, a block
// after a structural instruction starts with the condition TRUE, repeated
// end instructions are dropped, temporaries are counted and operands with a
// variable array index get their index-register set-up code.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tvcc {

class CompileContext;
class FunctionTable;

using CodeLine = std::vector<std::string>;

inline bool isCommentLine(const CodeLine& line)
{
    return !line.empty() && line[0].compare(0, 2, "//") == 0;
}

// Instructions that combine or keep a condition (AND, OR, ANB, MPS ...), not act on it.
bool isLogicInstruction(const std::string& mnemonic);

class CodeBuffer
{
public:
    CodeBuffer(CompileContext& context, const FunctionTable* functions);

    int appendLine(const std::string& text);
    int append(const CodeLine& tokens);
    int add(CodeLine line);
    int lastInstruction() const;
    std::string token(int line, int index) const;
    void appendToken(int line, const std::string& text);
    void setToken(int line, int index, const std::string& text);

    const std::vector<CodeLine>& lines() const { return lines_; }
    std::vector<CodeLine>& lines() { return lines_; }
    CompileContext& context() { return context_; }
    const FunctionTable* functions() const { return functions_; }

    // The pending logic operand: loaded before the next instruction that needs the logic result.
    std::string pendingOperand;
    // Copies a value into a temporary (the generators' assignment code); needed
    // only when one instruction has more than eight indexed operands.
    std::function<void(const std::string& source, const std::string& target)> assign;

    std::deque<int> collectIndexed(const CodeLine& line);

    // The class of the last instruction added; 0 (structural) marks the start
    // of a block, whose first instruction then gets the condition TRUE.
    int lastClass() const { return lastClass_; }
    void markBlockStart()
    {
        lastClass_ = 0;
        conditionTrue_ = false;
    }

    // Structured text: an instruction that acts gets the condition TRUE unless a load
    // chain is open for it (the chain's own OUT, CJ or enabled instruction) or the
    // condition is TRUE already. Instruction lists written by hand keep their own
    // conditions (one load may drive several outputs), so the generators of structured
    // text switch this on.
    bool freshConditions = false;

private:
    void beginBlock(int cls, int previous, bool logic);
    void noteCondition(const CodeLine& line, int cls, bool logic);
    bool isRepeatedEnd(const CodeLine& line) const;
    void expandIndexed(CodeLine& line);
    bool needsNoCode(const std::string& index);
    int resolveLineIndex(int line) const;

    CompileContext& context_;
    const FunctionTable* functions_;
    int lastClass_ = 0;
    bool chainOpen_ = false;      // a load chain waits for the instruction it conditions
    bool conditionTrue_ = false;  // the current condition is the always-on SM8000
    int expanding_ = 0;           // inside the index set-up of a line
    std::vector<CodeLine> lines_;
};

}  // namespace tvcc
