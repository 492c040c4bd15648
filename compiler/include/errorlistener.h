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

    // Reports the first repair of the recovery as a syntax error when nothing has
    // been reported since `errorsBefore`: a source read only after a token was
    // dropped or assumed is not the source the user wrote.
    void reportRepairIfAlone(int errorsBefore) const;

    std::string file;

private:
    bool repaired_ = false;
    int repairLine_ = 0;
    int repairColumn_ = 0;
    std::string repairMessage_;
};

}  // namespace tvcc
