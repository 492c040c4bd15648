// Lexing and parsing of ST and PIL sources without exposing the generated
// recognizers: token lists, parse-tree text and vocabulary tables.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tvcc {

enum class Grammar { St, Pil };

struct TokenInfo
{
    int type;
    std::string text;
    int line;
    int column;
};

// Lexical errors go to the diagnostics like in a compile.
std::vector<TokenInfo> lexSource(Grammar grammar, const std::string& source, const std::string& file);

enum class TreeForm {
    Full,       // every context, as the runtime writes it
    Compact,    // chains of single children collapsed to the innermost node
    Positions,  // Full, with each token's index, line and column and each context's first and last
                // token: what two parsers must agree on beyond the shape
};

// The parse tree in LISP form; syntax errors go to the diagnostics. With
// `singleInstruction` a PIL text is parsed as one instruction line.
std::string parseTreeText(Grammar grammar, const std::string& source, const std::string& file,
                          TreeForm form = TreeForm::Full, bool singleInstruction = false);

// Parses use fast prediction first and full-context prediction only after a
// problem; switching to full context alone lets tests compare the two.
void setFullContextPrediction(bool only);

// ST sources go to a hand-written parser first; the generated one reads whatever it
// declines. Switching it off lets tests compare the two.
void setQuickStParsing(bool on);
// Whether the hand-written parser reads this source to its end by itself.
bool quickStParseTakes(const std::string& source);

std::vector<std::string> parserRuleNames(Grammar grammar);
std::vector<std::string> lexerRuleNames(Grammar grammar);
std::string tokenDisplayName(Grammar grammar, int type);  // literal, else symbolic, else "<INVALID>"
std::string grammarFileName(Grammar grammar);
std::size_t lexerAtnSize(Grammar grammar);    // length of the serialized lexer automaton
std::size_t tokenTypeCount(Grammar grammar);  // highest token type

}  // namespace tvcc
