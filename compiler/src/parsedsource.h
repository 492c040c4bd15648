// One source text run through a generated recognizer, with the compiler's
// error listener on both lexer and parser. Included only where a tree is
// walked: the generated headers are large.
#pragma once

#include "errorlistener.h"

#include <antlr4-runtime.h>

#include <memory>
#include <string>

namespace tvcc {

// Full-context prediction alone serves to check the two-stage parse.
inline bool fullContextOnly = false;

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

    // Parses from `rule`: first with the fast SLL prediction, stopping at the
    // first problem; only then again with full LL prediction, the default
    // recovery and the error listener. Valid sources never pay for full
    // context prediction, and errors are reported exactly once.
    template <class Context>
    Context* parse(Context* (Parser::*rule)())
    {
        auto* simulator = parser_.template getInterpreter<antlr4::atn::ParserATNSimulator>();
        if (fullContextOnly)
            return (parser_.*rule)();
        simulator->setPredictionMode(antlr4::atn::PredictionMode::SLL);
        parser_.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
        parser_.removeErrorListeners();
        try {
            return (parser_.*rule)();
        } catch (const antlr4::ParseCancellationException&) {
        }
        tokens_.seek(0);
        parser_.reset();
        parser_.addErrorListener(&listener_);
        parser_.setErrorHandler(std::make_shared<antlr4::DefaultErrorStrategy>());
        simulator->setPredictionMode(antlr4::atn::PredictionMode::LL);
        return (parser_.*rule)();
    }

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
