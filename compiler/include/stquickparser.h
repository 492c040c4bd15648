// Structured text read by hand: a lexer and a recursive-descent parser that give
// the tokens and the parse tree the generated recognizers give (the same contexts,
// first and last tokens and positions), several times faster. It takes only a
// source it reads to its end without a problem and declines anything else (a
// lexical or syntax error, nesting too deep, text after the last statement): the
// generated recognizers then parse it and report as before.
#pragma once

#include <memory>
#include <string>

namespace antlr4 {
class CharStream;
class ParserRuleContext;
class TokenSource;
}  // namespace antlr4

namespace tvcc {

// Tests switch the hand-written parser off to compare it with the generated one.
inline bool quickStParsing = true;

// The tree and the tokens it points to.
class QuickStTree
{
public:
    virtual ~QuickStTree() = default;
    // A StParser::ProgramContext.
    virtual antlr4::ParserRuleContext* program() const = 0;
};

// `input` is the text as the generated lexer reads it and `lexer` the token source
// the tokens name, so that they answer like the generated lexer's own. Null when
// declined.
std::unique_ptr<QuickStTree> quickParseSt(const std::string& text, antlr4::TokenSource* lexer,
                                          antlr4::CharStream* input, int maxNesting);

}  // namespace tvcc
