// One source text run through a generated recognizer, with the compiler's
// error listener on both lexer and parser. Included only where a tree is
// walked: the generated headers are large.
#pragma once

#include "errorlistener.h"

#include <antlr4-runtime.h>

#include <memory>
#include <string>

namespace tvcc {

template <class Lexer, class Parser>
class ParsedSource {
public:
    // Throws when the text is not valid UTF-8; callers report that themselves.
    ParsedSource(const std::string& text, const std::string& file)
        : listener_(file), input_(text), lexer_(&input_), tokens_(&lexer_), parser_(&tokens_)
    {
        lexer_.removeErrorListeners();
        lexer_.addErrorListener(&listener_);
        parser_.removeErrorListeners();
        parser_.addErrorListener(&listener_);
    }

    ParsedSource(const ParsedSource&) = delete;
    ParsedSource& operator=(const ParsedSource&) = delete;

    Lexer& lexer() { return lexer_; }
    Parser& parser() { return parser_; }
    antlr4::CommonTokenStream& tokens() { return tokens_; }

private:
    ErrorListener listener_;
    antlr4::ANTLRInputStream input_;
    Lexer lexer_;
    antlr4::CommonTokenStream tokens_;
    Parser parser_;
};

}  // namespace tvcc
