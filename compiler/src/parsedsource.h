// One source text run through a generated recognizer, with the compiler's
// error listener on both lexer and parser. Included only where a tree is
// walked: the generated headers are large.
#pragma once

#include "errorlistener.h"

#include "diagnostics.h"

#include <antlr4-runtime.h>

#include <cctype>

#include <memory>
#include <string>

namespace tvcc {

// Full-context prediction alone serves to check the two-stage parse.
inline bool fullContextOnly = false;

// Brackets and statement blocks nested deeper than this are refused before parsing.
constexpr int maxNestingDepth = 200;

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
        refuseDeepNesting();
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
    // The recognizer descends once per bracket or block level; a source nested
    // thousands deep would exhaust the stack of the host program.
    void refuseDeepNesting()
    {
        tokens_.fill();
        // Instruction lists have FOR..NEXT loops, which the recognizer reads flat.
        const bool blocks = lexer_.getGrammarFileName() == "St.g4";
        int depth = 0;
        for (antlr4::Token* t : tokens_.getTokens()) {
            const int step = nestingStep(t->getText(), blocks);
            depth += step;
            if (step > 0 && depth > maxNestingDepth)
                throw ErrorDesc(CodeSyntaxError, static_cast<int>(t->getLine()),
                                static_cast<int>(t->getCharPositionInLine()),
                                "nesting deeper than " + std::to_string(maxNestingDepth) + " levels",
                                listener_.file);
        }
    }

    static int nestingStep(const std::string& text, bool blocks)
    {
        if (text == "(" || text == "[")
            return 1;
        if (text == ")" || text == "]")
            return -1;
        if (!blocks || text.size() < 2 || text.size() > 10)
            return 0;
        std::string word = text;
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "IF" || word == "CASE" || word == "FOR" || word == "WHILE" || word == "REPEAT")
            return 1;
        if (word == "END_IF" || word == "END_CASE" || word == "END_FOR" || word == "END_WHILE" ||
            word == "END_REPEAT")
            return -1;
        return 0;
    }

    ErrorListener listener_;
    antlr4::ANTLRInputStream input_;
    Lexer lexer_;
    antlr4::CommonTokenStream tokens_;
    Parser parser_;
};

}  // namespace tvcc
