#include "errorlistener.h"

#include "diagnostics.h"

#include <Token.h>

#include <ostream>

namespace tvcc {

void ErrorListener::syntaxError(antlr4::Recognizer*, antlr4::Token* offendingSymbol, size_t line,
                                size_t charPositionInLine, const std::string& msg, std::exception_ptr e)
{
    // Reports that the recovery repaired by itself (one token dropped or
    // assumed) come without an exception. They are kept, not reported at once: the
    // generators give most of them a message of their own (a missing ';').
    if (!e) {
        // A blank or tab dropped or assumed changes nothing: instruction lines may be indented.
        const std::string dropped = offendingSymbol ? offendingSymbol->getText() : std::string();
        const bool blank = (msg.rfind("extraneous input", 0) == 0 && (dropped == " " || dropped == "\t")) ||
                           msg.rfind("missing ' '", 0) == 0 || msg.rfind("missing '\\t'", 0) == 0;
        if (!repaired_ && !blank) {
            repaired_ = true;
            repairLine_ = static_cast<int>(line);
            repairColumn_ = static_cast<int>(charPositionInLine);
            repairMessage_ = msg;
        }
        return;
    }
    int code = CodeSyntaxError;
    std::string message = msg;
    std::string description;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        description = ex.what();
    }
    logStream() << "Caught exception " << description << std::endl;
    if (description == "No viable alternative") {
        code = CodeNoViableAlternative;
        message = "no viable alternative at '" + (offendingSymbol ? offendingSymbol->getText() : std::string()) + "'";
    }
    ErrorDesc(code, static_cast<int>(line), static_cast<int>(charPositionInLine), message, file).report();
}

void ErrorListener::reportRepairIfAlone(int errorsBefore) const
{
    if (repaired_ && errorCount() == errorsBefore)
        ErrorDesc(CodeSyntaxError, repairLine_, repairColumn_, repairMessage_, file).report();
}

}  // namespace tvcc
