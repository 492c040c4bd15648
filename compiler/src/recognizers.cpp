#include "recognizers.h"

#include "diagnostics.h"
#include "parsedsource.h"

#include "PilLexer.h"
#include "PilParser.h"
#include "StLexer.h"
#include "StParser.h"

#include <ostream>

namespace tvcc {

using StSource = ParsedSource<StLexer, StParser>;
using PilSource = ParsedSource<PilLexer, PilParser>;

namespace {

// A source the input stream cannot read (not UTF-8) is reported like any
// other failure of a unit, at line 0.
template <class Fn>
void guarded(const std::string& file, Fn&& fn)
{
    runReported(file, [&] {
        fn();
        return true;
    });
}

template <class Source>
std::vector<TokenInfo> lexWith(const std::string& source, const std::string& file)
{
    std::vector<TokenInfo> out;
    guarded(file, [&] {
        Source parsed(source, file);
        parsed.tokens().fill();
        for (antlr4::Token* t : parsed.tokens().getTokens()) {
            if (t->getType() == antlr4::Token::EOF)
                break;
            out.push_back({static_cast<int>(t->getType()), t->getText(), static_cast<int>(t->getLine()),
                           static_cast<int>(t->getCharPositionInLine())});
        }
    });
    return out;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Appends to one string: a left-recursive list nests as deep as it is long,
// and returning a string per level would copy the text once per level.
void appendCompactTree(std::string& out, antlr4::tree::ParseTree* tree, const std::vector<std::string>& ruleNames)
{
    while (tree->children.size() == 1)
        tree = tree->children.front();
    auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(tree);
    if (!rule) {
        out += escaped(tree->getText());
        return;
    }
    out += '(';
    out += ruleNames.at(rule->getRuleIndex());
    for (antlr4::tree::ParseTree* child : tree->children) {
        out += ' ';
        appendCompactTree(out, child, ruleNames);
    }
    out += ')';
}

std::string compactTree(antlr4::tree::ParseTree* tree, const std::vector<std::string>& ruleNames)
{
    std::string out;
    appendCompactTree(out, tree, ruleNames);
    return out;
}

std::string treeText(antlr4::ParserRuleContext* tree, antlr4::Parser& parser, TreeForm form)
{
    if (form == TreeForm::Compact)
        return compactTree(tree, parser.getRuleNames());
    return escaped(tree->toStringTree(&parser));
}

const antlr4::Recognizer& lexerOf(Grammar g);
const antlr4::Recognizer& parserOf(Grammar g);

// Recognizer objects for the vocabulary queries only; their tables are shared.
struct Probes
{
    antlr4::ANTLRInputStream input{std::string()};
    StLexer stLexer{&input};
    PilLexer pilLexer{&input};
    antlr4::CommonTokenStream stTokens{&stLexer};
    antlr4::CommonTokenStream pilTokens{&pilLexer};
    StParser stParser{&stTokens};
    PilParser pilParser{&pilTokens};
};

Probes& probes()
{
    static Probes p;
    return p;
}

const antlr4::Recognizer& lexerOf(Grammar g)
{
    if (g == Grammar::St)
        return probes().stLexer;
    return probes().pilLexer;
}

const antlr4::Recognizer& parserOf(Grammar g)
{
    if (g == Grammar::St)
        return probes().stParser;
    return probes().pilParser;
}

}  // namespace

std::vector<TokenInfo> lexSource(Grammar grammar, const std::string& source, const std::string& file)
{
    return grammar == Grammar::St ? lexWith<StSource>(source, file) : lexWith<PilSource>(source, file);
}

std::string parseTreeText(Grammar grammar, const std::string& source, const std::string& file, TreeForm form,
                          bool singleInstruction)
{
    std::string out;
    guarded(file, [&] {
        if (grammar == Grammar::St) {
            StSource parsed(source, file);
            out = treeText(parsed.parse(&StParser::program), parsed.parser(), form);
        } else {
            PilSource parsed(source, file);
            antlr4::ParserRuleContext* tree =
                singleInstruction ? static_cast<antlr4::ParserRuleContext*>(parsed.parse(&PilParser::instruct))
                                  : static_cast<antlr4::ParserRuleContext*>(parsed.parse(&PilParser::program));
            out = treeText(tree, parsed.parser(), form);
        }
    });
    return out;
}

void setFullContextPrediction(bool only)
{
    fullContextOnly = only;
}

std::vector<std::string> parserRuleNames(Grammar grammar)
{
    return parserOf(grammar).getRuleNames();
}

std::vector<std::string> lexerRuleNames(Grammar grammar)
{
    return lexerOf(grammar).getRuleNames();
}

std::string tokenDisplayName(Grammar grammar, int type)
{
    const auto names = lexerOf(grammar).getTokenNames();
    if (type < 0 || static_cast<std::size_t>(type) >= names.size())
        return "<INVALID>";
    return names[static_cast<std::size_t>(type)];
}

std::string grammarFileName(Grammar grammar)
{
    return parserOf(grammar).getGrammarFileName();
}

std::size_t lexerAtnSize(Grammar grammar)
{
    return lexerOf(grammar).getSerializedATN().size();
}

std::size_t tokenTypeCount(Grammar grammar)
{
    return lexerOf(grammar).getVocabulary().getMaxTokenType();
}

}  // namespace tvcc
