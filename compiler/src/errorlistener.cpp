#include "errorlistener.h"

#include "diagnostics.h"

#include <Token.h>

#include <ostream>

namespace tvcc {

void ErrorListener::syntaxError(antlr4::Recognizer*, antlr4::Token* offendingSymbol, size_t line,
                                size_t charPositionInLine, const std::string& msg, std::exception_ptr e)
{
    // Reports that the recovery repaired by itself (one token dropped or
    // assumed) come without an exception and are not diagnostics.
    if (!e)
        return;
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

}  // namespace tvcc
