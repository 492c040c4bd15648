// Turns the recognizers' error reports into compiler diagnostics.
#pragma once

#include <BaseErrorListener.h>

#include <string>

namespace tvcc {

class ErrorListener : public antlr4::BaseErrorListener
{
public:
    explicit ErrorListener(std::string file)
        : file(std::move(file))
    {}

    void syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offendingSymbol, size_t line,
                     size_t charPositionInLine, const std::string& msg, std::exception_ptr e) override;

    std::string file;
};

}  // namespace tvcc
