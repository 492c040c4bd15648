#include "recognizers.h"

#include "diagnostics.h"
#include "parsedsource.h"

#include "PilLexer.h"
#include "PilParser.h"
#include "StLexer.h"
#include "StParser.h"

#include <ostream>
#include <typeinfo>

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

// Appends text with tabs and line breaks written as escapes, as the runtime's
// tree text does.
void appendEscaped(std::string& out, const std::string& text)
{
    if (text.find_first_of("\t\n\r") == std::string::npos) {
        out += text;
        return;
    }
    for (char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// Where a token stands: its index, line, column, type and code-point span.
void appendToken(std::string& out, const antlr4::Token* t)
{
    if (!t) {
        out += "null";
        return;
    }
    out += '#' + std::to_string(t->getTokenIndex()) + '@' + std::to_string(t->getLine()) + ':' +
           std::to_string(t->getCharPositionInLine()) + '/' + std::to_string(static_cast<long long>(t->getType())) +
           '[' + std::to_string(t->getStartIndex()) + ',' + std::to_string(static_cast<long long>(t->getStopIndex())) +
           ']';
}

// The tree in LISP form, written into one string by one walk with a stack of its
// own: a left-recursive statement list nests as deep as it is long, so neither a
// string per level nor a call per level would do for a long source. Full form is
// the runtime's own text; Compact collapses chains of single children.
std::string treeText(antlr4::tree::ParseTree* root, const std::vector<std::string>& ruleNames, TreeForm form)
{
    std::string out;
    struct Pending
    {
        antlr4::tree::ParseTree* node;
        std::size_t next;  // next child to write
    };
    std::vector<Pending> stack;
    // Writes a node's own text; true when its children follow.
    auto open = [&](antlr4::tree::ParseTree* node) {
        if (form == TreeForm::Compact)
            while (node->children.size() == 1)
                node = node->children.front();
        // Token leaves are the runtime's two terminal classes; everything else is a
        // rule context. Telling them apart by type is much cheaper than a cast per node.
        const std::type_info& type = typeid(*node);
        if (type == typeid(antlr4::tree::TerminalNodeImpl) || type == typeid(antlr4::tree::ErrorNodeImpl)) {
            auto* terminal = dynamic_cast<antlr4::tree::TerminalNode*>(node);
            antlr4::Token* symbol = terminal->getSymbol();
            appendEscaped(out, symbol ? symbol->getText() : node->getText());
            if (form == TreeForm::Positions)
                appendToken(out, symbol);
            return;
        }
        auto* rule = static_cast<antlr4::ParserRuleContext*>(node);
        const bool leaf = node->children.empty() && form != TreeForm::Compact;
        if (!leaf)
            out += '(';
        appendEscaped(out, ruleNames.at(rule->getRuleIndex()));
        if (form == TreeForm::Positions) {
            out += '<';
            appendToken(out, rule->getStart());
            out += ',';
            appendToken(out, rule->getStop());
            out += '>';
        }
        if (!leaf)
            stack.push_back({node, 0});
    };
    open(root);
    while (!stack.empty()) {
        Pending& top = stack.back();
        if (top.next == top.node->children.size()) {
            out += ')';
            stack.pop_back();
            continue;
        }
        antlr4::tree::ParseTree* child = top.node->children[top.next++];
        out += ' ';
        if (form == TreeForm::Positions && child->parent != top.node)
            out += "!parent ";
        open(child);
    }
    return out;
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
            out = treeText(parsed.parse(&StParser::program), parsed.parser().getRuleNames(), form);
        } else {
            PilSource parsed(source, file);
            antlr4::ParserRuleContext* tree =
                singleInstruction ? static_cast<antlr4::ParserRuleContext*>(parsed.parse(&PilParser::instruct))
                                  : static_cast<antlr4::ParserRuleContext*>(parsed.parse(&PilParser::program));
            out = treeText(tree, parsed.parser().getRuleNames(), form);
        }
    });
    return out;
}

void setFullContextPrediction(bool only)
{
    fullContextOnly = only;
}

void setQuickStParsing(bool on)
{
    quickStParsing = on;
}

bool quickStParseTakes(const std::string& source)
{
    try {
        antlr4::ANTLRInputStream input(source);
        StLexer lexer(&input);
        return quickParseSt(source, &lexer, &input, maxNestingDepth) != nullptr;
    } catch (const std::exception&) {
        return false;  // not UTF-8: the input stream refuses it
    }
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
