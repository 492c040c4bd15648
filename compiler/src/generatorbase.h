// What the ST and PIL generators share: the code of expressions and
// assignments over symbolic operands, the symbol-use file, and the expansion
// of a called function block into the caller's code.
#pragma once

#include "calls.h"
#include "codebuffer.h"
#include "symbols.h"

#include <fstream>
#include <string>

namespace tvcc {

enum GeneratorCode : int {
    CodeTypeError = 20000,
    CodeTypesInconsistent = 20001,
    CodeParameterCount = 20104,
    CodeMissingSemicolon = 21102,
    CodeMissingLeftValue = 21104,
    CodeMissingColon = 21103,
    CodeMissingRightValue = 21105,
    CodeInvalidSemicolon = 21201,
    CodeSymbolNotFound = 21204,
    CodeUndefinedConstant = 21205,
    CodeUndefinedFunction = 21206,
    CodeNoReturnValue = 21208,
    CodeSelfExpansion = 21209,      // a function block whose body calls itself
    CodeConstantRange = 21210,      // an integer literal beyond the width it is used at
    CodeNamedArguments = 21211,     // arguments by name to a callee that is not a function block
    CodeExitOutsideLoop = 21212,    // EXIT with no FOR, WHILE or REPEAT around it
    CodeNoInstance = 21213,         // a function block called by its type name, with no instance
    CodeSourceUnreadable = 21110,   // a POU whose source file cannot be read
    CodeNoTranslator = 21111,       // a POU kind its language has no translation for
    CodeOutputUnwritable = 21112,   // a listing of a compiled POU that could not be written
    CodeProjectUnreadable = 21113,  // a project or library description that stopped on an error
};

// Nested function-block expansions deeper than this are refused.
constexpr std::size_t maxCallDepth = 32;

class GeneratorBase
{
public:
    GeneratorBase(CompileContext* context, CallStack* calls, CodeBuffer* code);

    std::ofstream symbolUses;
    std::string outputDir;
    CodeBuffer* code;
    CompileContext* context;
    CallStack* calls;
    RegisterTable* registers;

    std::string emitRelational(const std::string& relation, const std::string& left, const std::string& right,
                               int store, const std::string& load);
    std::string emitArithmetic(const std::string& op, const std::string& left, const std::string& right,
                               const std::string& destination);
    std::string emitLogic(const std::string& op, const std::string& left, const std::string& right);
    void emitAssignment(const std::string& source, const std::string& target, int multiplier = 0,
                        const std::string& memberPath = std::string());

    // Expands the function block of the newest call frame into `code`.
    void expandFbCall();
    // Throws when the frame's block has no instance to keep its labels in.
    static void requireInstance(const CallFrame& frame);

protected:
    // Starts a POU: fresh registers (a block keeps its caller's), the output folder, and
    // the source text; an unreadable source is reported and gives false.
    bool beginPou(PouInfo* pou, const std::string& dir, std::string& text);
    // Opens out/<name><extension> and writes the header line.
    void openSymbolUses(const std::string& pouName, const std::string& extension, const char* lineEnd);
    void writeSymbolUse(const std::string& name, int line, int column);
    bool isCounter32(const std::string& operand);
    // The value text of a constant operand (K5, E1.5); empty when it has none.
    std::string constantValueText(const std::string& operand);
    // A numeric constant written for an operation on valueType values.
    std::string constantAs(const std::string& operand, const TypeDesc& type, int valueType);
    // The constant that op gives for two constants; empty when it is not folded.
    std::string foldConstants(const std::string& op, const std::string& left, const std::string& right, int valueType);
    std::string foldIntegers(const std::string& op, const std::string& left, const std::string& right);
    // Writes the flag lines of folded operators for valueType's width (REAL: DWORD).
    void setFlagLines(const std::vector<FlagLine>& lines, int valueType);
    // A folded constant that carries flags, with them written at the width of valueType
    // (WORD or DWORD); any other operand unchanged. For places that take the constant
    // before, or without, an operation.
    std::string settledConstant(const std::string& operand, int valueType);
    // The widths of an integer constant operand; false for any other operand.
    bool widthsOfConstant(const std::string& operand, ConstantWidths& widths);
    // The value type an operator works on: a constant takes the type of the value it meets.
    static int operationType(const TypeDesc& l, const TypeDesc& r);
    std::string emitTypedRelational(const std::string& relation, const std::string& left, const std::string& right,
                                    int store, const std::string& load, int valueType);

    const char* lineEnd_ = "\n";
};

inline const std::string noneOperand = "<NONE>";

inline bool isRegisterName(const std::string& t)
{
    return t.size() >= 2 && t[0] == '$';
}

bool hasResultLabel(const PouInfo& pou);
// Label names are kept upper-cased.
bool hasLabelNamed(const PouInfo& pou, const std::string& upperName);

// Line and column of a recognizer token; 0 and 0 for a token recovery left out.
template <class Token>
int lineOf(Token* t)
{
    return t ? static_cast<int>(t->getLine()) : 0;
}

template <class Token>
int columnOf(Token* t)
{
    return t ? static_cast<int>(t->getCharPositionInLine()) : 0;
}

// Reports a code at a token position of the given file.
void reportAt(int code, const std::string& message, int line, int column, const std::string& file);

}  // namespace tvcc
