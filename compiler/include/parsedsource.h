// One source text run through a generated recognizer, with the compiler's
// error listener on both lexer and parser. Included only where a tree is
// walked: the generated headers are large.
#pragma once

#include "errorlistener.h"

#include "diagnostics.h"
#include "stquickparser.h"

#include <antlr4-runtime.h>

#include <cctype>

#include <memory>
#include <string>
#include <type_traits>

namespace tvcc {

class StLexer;

// Full-context prediction alone serves to check the two-stage parse.
inline bool fullContextOnly = false;

// Brackets and statement blocks nested deeper than this are refused before parsing.
constexpr int maxNestingDepth = 200;

// Code-point index of the last "*)" in the UTF-8 text, or npos.
inline size_t lastCommentClose(const std::string& text)
{
    const size_t byte = text.rfind("*)");
    if (byte == std::string::npos)
        return byte;
    size_t points = 0;
    for (size_t k = 0; k < byte; ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80)
            ++points;
    return points;
}

// The generated lexer tries a block comment at every "(*" and, when none can close,
// scans to the end of the text each time: quadratic on "(* (* (* ...". Where no "*)"
// follows, the comment cannot match and the lexer's answer is the lone '(' token;
// that token is given here without the scan. The loop is the runtime's own token
// loop, so skipped tokens (white space) pass the same check.
template <class Base>
class LinearLexer : public Base
{
public:
    LinearLexer(antlr4::CharStream* input, size_t lastClose)
        : Base(input)
        , lastClose_(lastClose)
    {}

    std::unique_ptr<antlr4::Token> nextToken() override
    {
        antlr4::CharStream* in = this->_input;
        auto* simulator = this->template getInterpreter<antlr4::atn::LexerATNSimulator>();
        const ssize_t marker = in->mark();
        struct Release
        {
            antlr4::CharStream* in;
            ssize_t marker;
            ~Release() { in->release(marker); }
        } release{in, marker};
        for (;;) {
            if (this->hitEOF) {
                this->emitEOF();
                return std::move(this->token);
            }
            this->token.reset();
            this->channel = antlr4::Token::DEFAULT_CHANNEL;
            this->tokenStartCharIndex = in->index();
            this->tokenStartCharPositionInLine = simulator->getCharPositionInLine();
            this->tokenStartLine = simulator->getLine();
            this->_text.clear();
            do {
                this->type = antlr4::Token::INVALID_TYPE;
                size_t matched;
                if (unclosableCommentAt(in)) {
                    simulator->consume(in);
                    matched = Base::LPAREN;
                } else {
                    try {
                        matched = simulator->match(in, this->mode);
                    } catch (antlr4::LexerNoViableAltException& e) {
                        this->notifyListeners(e);
                        this->recover(e);
                        matched = antlr4::Lexer::SKIP;
                    }
                }
                if (in->LA(1) == antlr4::Token::EOF)
                    this->hitEOF = true;
                if (this->type == antlr4::Token::INVALID_TYPE)
                    this->type = matched;
            } while (this->type == antlr4::Lexer::MORE);
            if (this->type == antlr4::Lexer::SKIP)
                continue;
            if (!this->token)
                this->emit();
            return std::move(this->token);
        }
    }

private:
    bool unclosableCommentAt(antlr4::CharStream* in) const
    {
        // A comment opened here needs "*)" to start two characters on or later.
        return in->LA(1) == '(' && in->LA(2) == '*' &&
               (lastClose_ == std::string::npos || lastClose_ < in->index() + 2);
    }

    size_t lastClose_;
};

template <class Lexer, class Parser>
class ParsedSource
{
public:
    // Throws when the text is not valid UTF-8; callers report that themselves.
    ParsedSource(const std::string& text, const std::string& file)
        : text_(text)
        , listener_(file)
        , input_(text)
        , lexer_(&input_, lastCommentClose(text))
        , tokens_(&lexer_)
        , parser_(&tokens_)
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
        if constexpr (std::is_same_v<Lexer, StLexer>) {
            static_assert(std::is_same_v<Context, typename Parser::ProgramContext>, "ST parses whole programs");
            if (quickStParsing && !fullContextOnly) {
                quick_ = quickParseSt(text_, &lexer_, &input_, maxNestingDepth);
                if (quick_)
                    return static_cast<Context*>(quick_->program());
            }
        }
        refuseDeepNesting();
        auto* simulator = parser_.template getInterpreter<antlr4::atn::ParserATNSimulator>();
        if (fullContextOnly)
            return (parser_.*rule)();
        simulator->setPredictionMode(antlr4::atn::PredictionMode::SLL);
        parser_.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
        parser_.removeErrorListeners();
        try {
            return (parser_.*rule)();
        } catch (const antlr4::ParseCancellationException&) {}
        tokens_.seek(0);
        parser_.reset();
        parser_.addErrorListener(&listener_);
        parser_.setErrorHandler(std::make_shared<antlr4::DefaultErrorStrategy>());
        simulator->setPredictionMode(antlr4::atn::PredictionMode::LL);
        return (parser_.*rule)();
    }

    // The start rule may end before the text does (a stray END_IF at the top level): what
    // follows would be left out of the program without a word.
    // With `blanksEnd` blanks, tabs and line breaks may still follow (one instruction
    // line checked on its own, as typed).
    void reportUnreadTail(bool blanksEnd = false)
    {
        // The quick parse takes only sources it reads to their end.
        if (quick_)
            return;
        antlr4::Token* next = tokens_.LT(1);
        for (int k = 2; blanksEnd && next && next->getType() != antlr4::Token::EOF &&
                        next->getText().find_first_not_of(" \t\r\n") == std::string::npos;
             ++k)
            next = tokens_.LT(k);
        if (!next || next->getType() == antlr4::Token::EOF)
            return;
        ErrorDesc(CodeSyntaxError, static_cast<int>(next->getLine()), static_cast<int>(next->getCharPositionInLine()),
                  "extraneous input '" + next->getText() + "' expecting <EOF>", listener_.file)
            .report();
    }

    // See ErrorListener::reportRepairIfAlone.
    void reportRepairIfAlone(int errorsBefore) const { listener_.reportRepairIfAlone(errorsBefore); }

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
                                "nesting deeper than " + std::to_string(maxNestingDepth) + " levels", listener_.file);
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
        if (word == "END_IF" || word == "END_CASE" || word == "END_FOR" || word == "END_WHILE" || word == "END_REPEAT")
            return -1;
        return 0;
    }

    std::string text_;
    ErrorListener listener_;
    antlr4::ANTLRInputStream input_;
    LinearLexer<Lexer> lexer_;
    antlr4::CommonTokenStream tokens_;
    Parser parser_;
    std::unique_ptr<QuickStTree> quick_;
};

}  // namespace tvcc
