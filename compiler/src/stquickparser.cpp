/*
 * Parses Structured Text into the same context classes the generated ANTLR parser uses, by a
 * hand-written lexer and a recursive descent that gives up on input it does not take. quickParseSt
 * creates a Tree, whose build first has Tokens turn the text into a token list, then checks the
 * nesting depth, then lets Builder walk the tokens and create the nodes. Tokens and nodes live in
 * one Arena owned by the Tree, so they stay valid as long as the Tree does. Giving up shows as
 * false from the lexer and the nesting check and as a thrown Decline in Builder; build turns them
 * all into false, and the caller gets a null pointer. Lookahead reads a plain vector of token
 * types kept in step with the token list, and the EOF token at its end stops it.
 */
#include "stquickparser.h"

#include "StLexer.h"
#include "StParser.h"

#include <antlr4-runtime.h>

#include <cstring>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace tvcc {

namespace quick {
namespace {

using L = StLexer;
using P = StParser;
using antlr4::ParserRuleContext;
using antlr4::Token;

// Anything the hand-written path does not take; the generated recognizers take over.
struct Decline
{};

using TokenList = std::vector<Token*>;
using NodeList = std::vector<antlr4::tree::ParseTree*>;

// Tokens and tree nodes come by the million for a large source; one allocation per
// object (and per free) would cost more than the parse itself.
class Arena
{
public:
    Arena() = default;
    // Blocks hold live objects that others point to, so an arena is never copied.
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Builds a T in the current block and hands out a raw pointer. The arena releases memory only
    // and runs no destructors, so whoever calls make has to destroy the object: Tokens does it for
    // tokens, Tree for nodes.
    template <class T, class... Args>
    T* make(Args&&... args)
    {
        // Rounds the size up to a multiple of the strictest fundamental alignment, so that the
        // next object starts aligned too. With an alignment of 16, a 100-byte object takes (100 +
        // 15) & ~15 = 112 bytes.
        constexpr size_t size = (sizeof(T) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        static_assert(size <= blockSize);
        // The rest of the old block is given up when an object does not fit. Earlier objects keep
        // their addresses, since a growing blocks_ moves only the owning pointers and not the
        // blocks.
        if (size > left_) {
            blocks_.emplace_back(new char[blockSize]);  // left uninitialised: objects are built in it
            next_ = blocks_.back().get();
            left_ = blockSize;
        }
        T* object = new (next_) T(std::forward<Args>(args)...);
        next_ += size;
        left_ -= size;
        return object;
    }

private:
    // One mebibyte. The static_assert in make keeps every object type within a single block.
    static constexpr size_t blockSize = 1 << 20;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t left_ = 0;
};

// ---- tokens -----------------------------------------------------------------------

struct Keyword
{
    const char* text;
    size_t type;
};

// Words the lexer gives a token of its own, in any letter case; every other word is
// an IDENT.
constexpr Keyword keywords[] = {
    {"AND", L::AND},
    {"XOR", L::XOR},
    {"ARRAY", L::ARRAY},
    {"BEGIN", L::BEGIN},
    {"BOOLEAN", L::BOOLEAN},
    {"CASE", L::CASE},
    {"END_CASE", L::END_CASE},
    {"CHAR", L::CHAR},
    {"CHR", L::CHR},
    {"CONST", L::CONST},
    {"DIV", L::DIV},
    {"DO", L::DO},
    {"DOWNTO", L::DOWNTO},
    {"ELSE", L::ELSE},
    {"END", L::END},
    {"FILE", L::FILE},
    {"FOR", L::FOR},
    {"END_FOR", L::END_FOR},
    {"BY", L::BY},
    {"FUNCTION", L::FUNCTION},
    {"END_FUNCTION", L::END_FUNCTION},
    {"FUNCTION_BLOCK", L::FUNCTION_BLOCK},
    {"END_FUNCTION_BLOCK", L::END_FUNCTION_BLOCK},
    {"IF", L::IF},
    {"ELSIF", L::ELSIF},
    {"END_IF", L::END_IF},
    {"IN", L::IN},
    {"INTEGER", L::INTEGER},
    {"LABEL", L::LABEL},
    {"MOD", L::MOD},
    {"NIL", L::NIL},
    {"NOT", L::NOT},
    {"OF", L::OF},
    {"OR", L::OR},
    {"PROGRAM", L::PROGRAM},
    {"END_PROGRAM", L::END_PROGRAM},
    {"REAL", L::REAL},
    {"WORD", L::WORD},
    {"DWORD", L::DWORD},
    {"REPEAT", L::REPEAT},
    {"END_REPEAT", L::END_REPEAT},
    {"SET", L::SET},
    {"THEN", L::THEN},
    {"TO", L::TO},
    {"TYPE", L::TYPE},
    {"UNTIL", L::UNTIL},
    {"VAR", L::VAR},
    {"VAR_INPUT", L::VAR_INPUT},
    {"VAR_OUTPUT", L::VAR_OUTPUT},
    {"VAR_INOUT", L::VAR_INOUT},
    {"END_VAR", L::END_VAR},
    {"WHILE", L::WHILE},
    {"END_WHILE", L::END_WHILE},
    {"WITH", L::WITH},
    {"UNIT", L::UNIT},
    {"USES", L::USES},
    {"STRING", L::STRING},
    {"IMPLEMENTATION", L::IMPLEMENTATION},
    {"RETURN", L::RETURN},
    {"EXIT", L::EXIT},
    {"TRUE", L::TRUE},
    {"FALSE", L::FALSE},
};

// Both the cut-off and the buffer size in wordType come from this. A longer word added to the
// table needs a larger value here, or wordType would return IDENT for it before looking.
constexpr size_t longestKeyword = 18;  // END_FUNCTION_BLOCK

// These three tests compare plain ASCII ranges and do not depend on the locale. Bytes from 0x80 up
// match none of them, so a non-ASCII letter ends a word and cannot start one.
inline bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

inline bool isWordStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

inline bool isWordPart(unsigned char c)
{
    return isWordStart(c) || isDigit(c);
}

// The keywords by first letter, for a lookup that compares a few at most.
struct KeywordIndex
{
    // Indexed by first letter minus 'A', so each text in the table must begin with a capital
    // letter. The pointers refer to the constant table, which outlives the index.
    std::vector<const Keyword*> byLetter[26];
    KeywordIndex()
    {
        for (const Keyword& k : keywords)
            byLetter[k.text[0] - 'A'].push_back(&k);
    }
};

// Classifies a whole word: upper-cases it into a local buffer, then compares it with the keywords
// that share its first letter. "End_If" becomes "END_IF" and gives END_IF, while "End_Ifs" matches
// nothing and gives IDENT.
size_t wordType(const char* word, size_t length)
{
    // The upper bound protects the buffer below. The lower one is a shortcut, as the shortest
    // keywords, such as DO and IF, have two letters.
    if (length > longestKeyword || length < 2)
        return L::IDENT;
    char upper[longestKeyword + 1];
    for (size_t k = 0; k < length; ++k) {
        const char c = word[k];
        upper[k] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    // A word may also start with '_' or '$', which would index outside the 26 lists.
    if (upper[0] < 'A' || upper[0] > 'Z')
        return L::IDENT;
    // Built on the first call that gets this far and shared by later ones.
    static const KeywordIndex index;
    // The lengths must agree before the bytes are compared, so END does not match the start of
    // END_IF.
    for (const Keyword* k : index.byLetter[upper[0] - 'A'])
        if (std::strlen(k->text) == length && std::memcmp(upper, k->text, length) == 0)
            return k->type;
    return L::IDENT;
}

// A token that names the lexer as its source without asking it for its position,
// which the runtime's constructor does through a cast per token.
class QuickToken : public antlr4::CommonToken
{
public:
    // The base gets a null token source and therefore has no lexer to ask for line and column; the
    // real source is put in afterwards. Line and column are not set here, which is why
    // Tokens::place has to follow.
    QuickToken(std::pair<antlr4::TokenSource*, antlr4::CharStream*> source, size_t type, size_t start, size_t stop)
        : CommonToken({nullptr, source.second}, type, DEFAULT_CHANNEL, start, stop)
    {
        _source = source;
    }
};

// The tokens of the whole text, as the generated lexer makes them: positions in code
// points, lines counted at '\n'. False where the generated lexer would report an
// error.
class Tokens
{
public:
    // Only stores its arguments; run does the work. The text is held by reference and must stay
    // alive until run returns, while the lexer and input pointers are passed on into each token.
    Tokens(const std::string& text, antlr4::TokenSource* lexer, antlr4::CharStream* input, Arena& arena)
        : text_(text)
        , source_(lexer, input)
        , arena_(arena)
    {}

    Tokens(const Tokens&) = delete;
    Tokens& operator=(const Tokens&) = delete;

    // The tokens sit in arena memory, so only their destructors are called here and nothing is
    // deleted. The arena must still exist at this point.
    ~Tokens()
    {
        for (Token* t : list_)
            static_cast<QuickToken*>(t)->~QuickToken();
    }

    // Meant to be called once, as it appends to the lists and moves at_ forward. On success the
    // list ends with an EOF token and so is never empty, which Builder relies on. After false the
    // lists hold only the tokens found so far.
    bool run()
    {
        const char* s = text_.data();
        const size_t n = text_.size();
        // A block comment needs a "*)" after its "(*"; where none follows, "(" is a
        // token of its own. Knowing the last one keeps that check linear.
        const size_t lastClose = text_.rfind("*)");
        // A guess of one token per three bytes, to spare most regrowth; a denser text still works.
        list_.reserve(n / 3 + 16);
        types_.reserve(n / 3 + 16);
        while (at_ < n) {
            const unsigned char c = static_cast<unsigned char>(s[at_]);
            // Remembers where the token starts, in bytes and in code points, before anything
            // moves. emit and place read these values after advance has gone past the token.
            startByte_ = at_;
            startPoint_ = point_;
            startLine_ = line_;
            startColumn_ = column_;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                advance(1);
                continue;
            }
            if (isWordStart(c)) {
                size_t end = at_ + 1;
                while (end < n && isWordPart(static_cast<unsigned char>(s[end])))
                    ++end;
                // The longest run of word characters is taken before the keyword lookup, so "IFX"
                // is one IDENT and not IF followed by X.
                const size_t type = wordType(s + at_, end - at_);
                advance(end - at_);
                emit(type);
                continue;
            }
            if (isDigit(c)) {
                number();
                continue;
            }
            // Zero stands in at the end of the text, so the two-character checks below simply fail
            // there.
            const unsigned char next = at_ + 1 < n ? static_cast<unsigned char>(s[at_ + 1]) : 0;
            switch (c) {
            case '"':
                if (!string())
                    return false;
                continue;
            case '(':
                // The closing mark must lie after both opening characters. In "(*)" the last "*)"
                // is at offset 1, below 0 + 2, so the text gives LPAREN, STAR and RPAREN. When the
                // test holds, the find below cannot fail.
                if (next == '*' && lastClose != std::string::npos && lastClose >= at_ + 2) {
                    // Skips to just past the first "*)", so comments do not nest, and emits no
                    // token. For "(* a *)" at offset 0 the find gives 5, and 5 + 2 - 0 = 7 bytes
                    // are skipped. Line ends inside are still counted by advance.
                    advance(text_.find("*)", at_ + 2) + 2 - at_);
                    continue;
                }
                if (next == '.')
                    operatorToken(2, L::LBRACK2);
                else
                    operatorToken(1, L::LPAREN);
                continue;
            case '*': next == '*' ? operatorToken(2, L::STARSTAR) : operatorToken(1, L::STAR); continue;
            case ':': next == '=' ? operatorToken(2, L::ASSIGN) : operatorToken(1, L::COLON); continue;
            case '=': next == '>' ? operatorToken(2, L::SENDTO) : operatorToken(1, L::EQUAL); continue;
            case '<':
                if (next == '>')
                    operatorToken(2, L::NOT_EQUAL);
                else if (next == '=')
                    operatorToken(2, L::LE);
                else
                    operatorToken(1, L::LT);
                continue;
            case '>': next == '=' ? operatorToken(2, L::GE) : operatorToken(1, L::GT); continue;
            case '.':
                if (next == '.')
                    operatorToken(2, L::DOTDOT);
                else if (next == ')')
                    operatorToken(2, L::RBRACK2);
                else
                    operatorToken(1, L::DOT);
                continue;
            case '&': operatorToken(1, L::T__0); continue;
            case '+': operatorToken(1, L::PLUS); continue;
            case '-': operatorToken(1, L::MINUS); continue;
            case '/': operatorToken(1, L::SLASH); continue;
            case ',': operatorToken(1, L::COMMA); continue;
            case ';': operatorToken(1, L::SEMI); continue;
            case ')': operatorToken(1, L::RPAREN); continue;
            case '[': operatorToken(1, L::LBRACK); continue;
            case ']': operatorToken(1, L::RBRACK); continue;
            case '^': operatorToken(1, L::POINTER); continue;
            case '@': operatorToken(1, L::AT); continue;
            case '{': operatorToken(1, L::LCURLY); continue;
            case '}': operatorToken(1, L::RCURLY); continue;
            // Also reached by any byte of a non-ASCII character outside strings and comments.
            default: return false;
            }
        }
        // The code points counted must be the ones the input stream decoded.
        if (point_ != source_.second->size())
            return false;
        startPoint_ = point_;
        startLine_ = line_;
        startColumn_ = column_;
        // Placed directly rather than through emit, so it gets no text of its own. Its stop lies
        // one before its start, which marks an empty range; for an empty text that wraps round to
        // the largest size_t.
        place(*arena_.make<QuickToken>(source_, Token::EOF, point_, point_ - 1));
        return true;
    }

    const TokenList& list() const { return list_; }
    const std::vector<size_t>& types() const { return types_; }

private:
    // Moves over `bytes` bytes of the text, counting code points, lines and columns.
    void advance(size_t bytes)
    {
        const char* s = text_.data();
        // Takes bytes but keeps two counts: at_ moves for each byte, point_ only for bytes that
        // begin a UTF-8 code point. A two-byte letter such as "é" moves at_ by 2 and point_ and
        // column_ by 1.
        for (const size_t end = at_ + bytes; at_ < end; ++at_) {
            const unsigned char c = static_cast<unsigned char>(s[at_]);
            if ((c & 0xC0) == 0x80)
                continue;  // inside a code point
            ++point_;
            if (c == '\n') {
                ++line_;
                column_ = 0;
            } else {
                ++column_;
            }
        }
    }

    // Token lengths are in bytes, and advance has to come first, because emit takes the end of the
    // token from the current position.
    void operatorToken(size_t bytes, size_t type)
    {
        advance(bytes);
        emit(type);
    }

    void emit(size_t type)
    {
        // The stop index is inclusive, hence point_ - 1: a three-letter word starting at code
        // point 10 leaves point_ at 13 and gets the range 10 to 12. The text is cut by byte
        // offsets instead, since text_ is UTF-8.
        auto& t = *arena_.make<QuickToken>(source_, type, startPoint_, point_ - 1);
        t.setText(std::string(text_.data() + startByte_, at_ - startByte_));
        place(t);
    }

    void place(antlr4::CommonToken& t)
    {
        t.setLine(startLine_);
        t.setCharPositionInLine(startColumn_);
        // The index is the position in list_, so it must be read before the push. Both vectors
        // grow together here and nowhere else, which lets types_[i] stand for the type of
        // list_[i].
        t.setTokenIndex(list_.size());
        list_.push_back(&t);
        types_.push_back(t.getType());
    }

    // NUM_INT, or NUM_REAL where a fraction or a (lower-case) exponent follows; the
    // longest match wins and a bare integer is NUM_INT.
    void number()
    {
        const char* s = text_.data();
        const size_t n = text_.size();
        auto digitsFrom = [&](size_t k) {
            while (k < n && isDigit(static_cast<unsigned char>(s[k])))
                ++k;
            return k;
        };
        // Returns its argument unchanged when no complete exponent follows. In "1e+" there is no
        // digit after the sign, so the number stays "1" and "e" starts the next token.
        auto exponentFrom = [&](size_t k) {
            if (k >= n || s[k] != 'e')
                return k;
            size_t m = k + 1;
            if (m < n && (s[m] == '+' || s[m] == '-'))
                ++m;
            if (m >= n || !isDigit(static_cast<unsigned char>(s[m])))
                return k;
            return digitsFrom(m);
        };
        const size_t integerEnd = digitsFrom(at_);
        size_t end = integerEnd;
        size_t type = L::NUM_INT;
        // The dot belongs to the number only when a digit follows it. "1..5" therefore gives
        // NUM_INT, DOTDOT, NUM_INT, as a range in a CASE label needs, while "1.5e3" is one
        // NUM_REAL.
        if (integerEnd + 1 < n && s[integerEnd] == '.' && isDigit(static_cast<unsigned char>(s[integerEnd + 1])))
            end = exponentFrom(digitsFrom(integerEnd + 1));
        else
            end = exponentFrom(integerEnd);
        if (end != integerEnd)
            type = L::NUM_REAL;
        advance(end - at_);
        emit(type);
    }

    // '"' ('""' | ~'"')* '"', the longest that closes; false when none does.
    bool string()
    {
        const char* s = text_.data();
        const size_t n = text_.size();
        size_t end = std::string::npos;
        for (size_t k = at_ + 1; k < n; ++k) {
            if (s[k] != '"')
                continue;
            // Each quote is first noted as a possible end, and a doubled one then lets the search
            // go on. For the six characters "a""b" the end is set to 3, the pair is skipped, and
            // the last quote sets it to 6. If no quote comes after a doubled one, the earlier end
            // stands.
            end = k + 1;
            if (k + 1 < n && s[k + 1] == '"')
                ++k;
            else
                break;
        }
        if (end == std::string::npos)
            return false;
        // A string may run over several lines; advance counts the line ends within it.
        advance(end - at_);
        emit(L::STRING_LITERAL);
        return true;
    }

    const std::string& text_;
    std::pair<antlr4::TokenSource*, antlr4::CharStream*> source_;
    Arena& arena_;
    TokenList list_;
    std::vector<size_t> types_;  // of list_, read by the parser's lookahead
    // at_ is a byte offset into text_, while point_ is a code-point offset as the input stream
    // counts. They differ once the text holds a non-ASCII character and must not be mixed.
    size_t at_ = 0;
    size_t point_ = 0;
    size_t line_ = 1;
    size_t column_ = 0;
    // Start of the token being read, set at the top of the loop in run and once more before the
    // EOF token.
    size_t startByte_ = 0;
    size_t startPoint_ = 0;
    size_t startLine_ = 1;
    size_t startColumn_ = 0;
};

// Brackets and statement blocks nest no deeper than the generated path allows.
bool nestingWithin(const std::vector<size_t>& types, int maxNesting)
{
    int depth = 0;
    for (const size_t type : types) {
        switch (type) {
        case L::LPAREN:
        case L::LBRACK:
        case L::IF:
        case L::CASE:
        case L::FOR:
        case L::WHILE:
        case L::REPEAT:
            if (++depth > maxNesting)
                return false;
            break;
        case L::RPAREN:
        case L::RBRACK:
        case L::END_IF:
        case L::END_CASE:
        case L::END_FOR:
        case L::END_WHILE:
        case L::END_REPEAT: --depth; break;
        default: break;
        }
    }
    return true;
}

// ---- tree ----------------------------------------------------------------------

bool startsStatement(size_t type)
{
    switch (type) {
    case L::IDENT:
    case L::ASSIGN:
    case L::RETURN:
    case L::IF:
    case L::CASE:
    case L::FOR:
    case L::WHILE:
    case L::REPEAT:
    case L::EXIT: return true;
    default: return false;
    }
}

// A sign counts as a start, but a bare name does not: constant accepts an identifier only after a
// sign.
bool startsConstant(size_t type)
{
    switch (type) {
    case L::NUM_INT:
    case L::NUM_REAL:
    case L::PLUS:
    case L::MINUS:
    case L::TRUE:
    case L::FALSE:
    case L::STRING_LITERAL: return true;
    default: return false;
    }
}

bool startsExpression(size_t type)
{
    return startsConstant(type) || type == L::NOT || type == L::IDENT || type == L::LPAREN;
}

// Recursive descent over the grammar's rules. Where the grammar offers several
// alternatives, the generated parser takes the first one that can still succeed;
// each choice here looks ahead just far enough to rule out the earlier ones, and a
// wrong guess can only fail (and decline), never parse differently.
class Builder
{
public:
    // Needs a token list that ends with EOF. The references are kept, so the lists and the arena
    // must outlive the Builder.
    Builder(const TokenList& tokens, const std::vector<size_t>& types, NodeList& nodes, Arena& arena)
        : tokens_(tokens)
        , types_(types)
        , nodes_(nodes)
        , arena_(arena)
        , last_(tokens.size() - 1)
    {}

    P::ProgramContext* program()
    {
        // The root has no parent to join, so it is made with node instead of enter, and its start
        // is set by hand.
        auto* root = node<P::ProgramContext>(nullptr, INVALID_INDEX);
        root->start = lt1();
        if (startsStatement(la()) || la() == L::SEMI)
            statementList(root);
        else if (la() != Token::EOF)
            throw Decline();
        // Null for a text without tokens, because nothing has been consumed then.
        root->stop = previous();
        // The program rule may end before the text does; what follows is left to
        // the generated path.
        if (la() != Token::EOF)
            throw Decline();
        return root;
    }

private:
    size_t la(size_t k = 1) const
    {
        // Lookahead beyond the end keeps answering EOF, so rules may ask for la(2) or la(3) at any
        // point.
        const size_t at = pos_ + k - 1;
        return types_[at < last_ ? at : last_];
    }
    Token* lt1() const { return tokens_[pos_]; }
    Token* previous() const { return pos_ ? tokens_[pos_ - 1] : nullptr; }

    template <class C>
    C* node(ParserRuleContext* parent, size_t invokingState = 0)
    {
        // Each node goes into nodes_ as well as into the arena, because that list is what Tree
        // uses to run the destructors.
        C* c = arena_.make<C>(parent, invokingState);
        nodes_.push_back(c);
        return c;
    }

    // A rule context joins its parent as the rule starts. `children` is how many it
    // mostly gets: one allocation for the list instead of one per growth.
    template <class C>
    C* enter(ParserRuleContext* parent, size_t children = 1)
    {
        C* c = node<C>(parent);
        if (children > 1)
            c->children.reserve(children);
        c->start = lt1();
        // The child is attached before its own content is read, so a Decline leaves a half-built
        // tree. That is harmless only because the whole tree is then dropped; no rule catches
        // Decline to try something else.
        parent->addChild(c);
        return c;
    }

    // The stop token is the last one consumed. For a rule that took no tokens it is the token
    // before its start.
    void exit(ParserRuleContext* c) { c->stop = previous(); }

    void terminal(ParserRuleContext* c)
    {
        // Consumes the current token without checking it. Each caller has already tested the type,
        // directly or through its own caller, so the EOF token is never consumed and pos_ stays
        // within the list.
        auto* t = arena_.make<antlr4::tree::TerminalNodeImpl>(tokens_[pos_++]);
        nodes_.push_back(t);
        c->addChild(t);
    }

    void match(size_t type, ParserRuleContext* c)
    {
        if (la() != type)
            throw Decline();
        terminal(c);
    }

    // Left-recursive rules: each further operator wraps the context so far in a new
    // one, and only the outermost joins the parent, when the rule ends.
    template <class C>
    C* recursionStart(ParserRuleContext* parent)
    {
        // Unlike enter, this does not add the context to the parent, since a later operator may
        // still push it one level down.
        C* c = node<C>(parent);
        c->start = lt1();
        return c;
    }

    // Closes the context so far and makes it the first child of a new one with the same start. For
    // "a+b+c" this runs twice and yields ((a)+b)+c, each inner context ending where its last
    // operand ended. Callers must go on with the returned context and pass that one to
    // recursionEnd.
    template <class C>
    C* recursionStep(C* inner, ParserRuleContext* parent, size_t children = 3)
    {
        C* c = node<C>(parent);
        c->children.reserve(children);
        inner->parent = c;
        inner->stop = previous();
        c->start = inner->start;
        c->addChild(inner);
        return c;
    }

    void recursionEnd(ParserRuleContext* c, ParserRuleContext* parent)
    {
        c->stop = previous();
        c->parent = parent;
        parent->addChild(c);
    }

    // ---- statements ----

    void statementList(ParserRuleContext* parent)
    {
        // Takes at least one statement or semicolon, so an empty body such as "IF x THEN END_IF"
        // declines in statement. Each further part wraps the list so far, so the tree gets deeper
        // with the number of statements although this loop does not recurse.
        auto* c = recursionStart<P::StatementListContext>(parent);
        c->children.reserve(2);
        statementListPart(c);
        while (startsStatement(la()) || la() == L::SEMI) {
            c = recursionStep(c, parent);
            statementListPart(c);
        }
        recursionEnd(c, parent);
    }

    // "statement SEMI" before "statement" alone; semicolons on their own as one run.
    void statementListPart(P::StatementListContext* c)
    {
        // For "x:=1;;;y:=2" the parts are "x:=1;", then ";;", then "y:=2". Only the first
        // semicolon belongs to the statement.
        if (la() == L::SEMI) {
            do
                terminal(c);
            while (la() == L::SEMI);
            return;
        }
        statement(c);
        if (la() == L::SEMI)
            terminal(c);
    }

    void statement(ParserRuleContext* parent)
    {
        auto* c = enter<P::StatementContext>(parent);
        switch (la()) {
        case L::IDENT:
            // A name followed by a bracket is a call; any other name begins an assignment.
            if (la(2) == L::LPAREN)
                subprogramControlStatement(c);
            else
                assignmentStatement(c);
            break;
        case L::ASSIGN: assignmentStatement(c); break;
        case L::RETURN: subprogramControlStatement(c); break;
        case L::IF:
        case L::CASE: selectionStatement(c); break;
        case L::FOR:
        case L::WHILE:
        case L::REPEAT:
        case L::EXIT: iterationStatement(c); break;
        default: throw Decline();
        }
        exit(c);
    }

    void assignmentStatement(ParserRuleContext* parent)
    {
        auto* c = enter<P::AssignmentStatementContext>(parent, 3);
        if (la() == L::ASSIGN) {
            auto* e = enter<P::ErrorAssignmentStatementContext>(c, 2);
            terminal(e);
            expression(e);
            exit(e);
            exit(c);
            return;
        }
        P::VariableContext* v = variable(c);
        // The check on the token after ":=" separates "x := 5" from "x := ;". The latter must keep
        // its ASSIGN for the error context below, so nothing is consumed before the choice is
        // made.
        if (la() == L::ASSIGN && startsExpression(la(2))) {
            terminal(c);
            expression(c);
            exit(c);
            return;
        }
        // The malformed forms the generator reports: the variable moves under them.
        c->children.pop_back();
        // Made with node rather than enter because its start is the variable's first token, which
        // is already consumed. "x = 5" ends up here with the variable, EQUAL and the expression;
        // "x := ;" with the variable and ASSIGN only.
        auto* e = node<P::ErrorAssignmentStatementContext>(c);
        e->start = v->start;
        v->parent = e;
        e->addChild(v);
        c->addChild(e);
        if (la() == L::ASSIGN) {
            terminal(e);
        } else if (la() == L::EQUAL) {
            terminal(e);
            expression(e);
        } else {
            throw Decline();
        }
        exit(e);
        exit(c);
    }

    void subprogramControlStatement(ParserRuleContext* parent)
    {
        auto* c = enter<P::SubprogramControlStatementContext>(parent);
        if (la() == L::RETURN) {
            auto* r = enter<P::ReturnStatementContext>(c);
            terminal(r);
            exit(r);
        } else {
            fbInvocation(c);
        }
        exit(c);
    }

    void fbInvocation(ParserRuleContext* parent)
    {
        auto* c = enter<P::FbInvocationContext>(parent, 4);
        identifier(c);
        match(L::LPAREN, c);
        // The first argument decides for the whole list. "f(a := 1, b)" is read as named
        // parameters and declines at b, where ASSIGN is missing.
        if (la() == L::IDENT && la(2) == L::ASSIGN)
            assignmentParameterList(c);
        else if (la() != L::RPAREN)
            parameterList(c);
        match(L::RPAREN, c);
        exit(c);
    }

    void parameterList(ParserRuleContext* parent) { commaList<P::ParameterListContext>(parent, &Builder::expression); }

    void assignmentParameterList(ParserRuleContext* parent)
    {
        commaList<P::AssignmentParameterListContext>(parent, &Builder::assignmentParameter);
    }

    // Items of one kind separated by commas.
    template <class C>
    void commaList(ParserRuleContext* parent, void (Builder::*item)(ParserRuleContext*))
    {
        // The rule for one item comes in as a member pointer. An item is required after each
        // comma, so a trailing comma declines.
        auto* c = enter<C>(parent);
        (this->*item)(c);
        while (la() == L::COMMA) {
            terminal(c);
            (this->*item)(c);
        }
        exit(c);
    }

    void assignmentParameter(ParserRuleContext* parent)
    {
        auto* c = enter<P::AssignmentParameterContext>(parent, 3);
        identifier(c);
        match(L::ASSIGN, c);
        expression(c);
        exit(c);
    }

    void selectionStatement(ParserRuleContext* parent)
    {
        auto* c = enter<P::SelectionStatementContext>(parent);
        if (la() == L::IF)
            ifStatement(c);
        else
            caseStatement(c);
        exit(c);
    }

    void ifStatement(ParserRuleContext* parent)
    {
        // Reserves for the full form: IF, condition, THEN, statements, the ELSIF list, ELSE,
        // statements, END_IF. Without ELSE there are six children.
        auto* c = enter<P::IfStatementContext>(parent, 8);
        terminal(c);
        expression(c);
        match(L::THEN, c);
        statementList(c);
        elsifStatementList(c);
        elsePart(c);
        match(L::END_IF, c);
        exit(c);
    }

    void elsePart(ParserRuleContext* c)
    {
        if (la() == L::ELSE) {
            terminal(c);
            statementList(c);
        }
    }

    // Left-recursive with an empty start: without ELSIF an empty context.
    void elsifStatementList(ParserRuleContext* parent)
    {
        // With two ELSIF parts there are three list contexts: an empty one, that one plus the
        // first part, and that plus the second. The empty one is made in any case, so an IF has
        // this child even without an ELSIF.
        auto* c = recursionStart<P::ElsifStatementListContext>(parent);
        while (la() == L::ELSIF) {
            c = recursionStep(c, parent, 2);
            auto* e = enter<P::ElsifStatementContext>(c, 4);
            terminal(e);
            expression(e);
            match(L::THEN, e);
            statementList(e);
            exit(e);
        }
        recursionEnd(c, parent);
    }

    void caseStatement(ParserRuleContext* parent)
    {
        auto* c = enter<P::CaseStatementContext>(parent, 6);
        terminal(c);
        expression(c);
        match(L::OF, c);
        // At least one element is required. No statement starts with a constant, so a constant
        // after a statement list can only open the next element.
        do
            caseElement(c);
        while (startsConstant(la()));
        elsePart(c);
        match(L::END_CASE, c);
        exit(c);
    }

    void caseElement(ParserRuleContext* parent)
    {
        auto* c = enter<P::CaseElementContext>(parent, 3);
        // For "1, 3..5:" the outer list holds the inner list with 1, the comma and the range 3..5.
        auto* list = recursionStart<P::CaseListContext>(c);
        caseListElement(list);
        while (la() == L::COMMA) {
            list = recursionStep(list, c);
            terminal(list);
            caseListElement(list);
        }
        recursionEnd(list, c);
        match(L::COLON, c);
        statementList(c);
        exit(c);
    }

    void caseListElement(ParserRuleContext* parent)
    {
        auto* c = enter<P::CaseListElementContext>(parent);
        // A label that is a bare name declines here, since constant takes a name only after a
        // sign.
        constant(c);
        if (la() == L::DOTDOT) {
            terminal(c);
            constant(c);
        }
        exit(c);
    }

    void iterationStatement(ParserRuleContext* parent)
    {
        auto* c = enter<P::IterationStatementContext>(parent);
        switch (la()) {
        case L::FOR: forStatement(c); break;
        case L::WHILE: {
            auto* w = enter<P::WhileStatementContext>(c, 5);
            terminal(w);
            expression(w);
            match(L::DO, w);
            statementList(w);
            match(L::END_WHILE, w);
            exit(w);
            break;
        }
        case L::REPEAT: {
            auto* r = enter<P::RepeatStatementContext>(c, 5);
            terminal(r);
            statementList(r);
            match(L::UNTIL, r);
            expression(r);
            match(L::END_REPEAT, r);
            exit(r);
            break;
        }
        // Only EXIT is left, as statement sends no other token here.
        default: {
            auto* e = enter<P::ExitStatementContext>(c);
            terminal(e);
            exit(e);
        }
        }
        exit(c);
    }

    void forStatement(ParserRuleContext* parent)
    {
        // Nine children without BY, eleven with it. Only TO is matched, so a loop with DOWNTO
        // declines.
        auto* c = enter<P::ForStatementContext>(parent, 9);
        terminal(c);
        auto* control = enter<P::ControlVariableContext>(c);
        variable(control);
        exit(control);
        match(L::ASSIGN, c);
        expression(c);
        match(L::TO, c);
        expression(c);
        if (la() == L::BY) {
            terminal(c);
            expression(c);
        }
        match(L::DO, c);
        statementList(c);
        match(L::END_FOR, c);
        exit(c);
    }

    // ---- expressions ----

    // One left-recursive level: operands of the next level joined by this level's
    // operators, the operator a bare token or a context of its own (OpContext).
    template <class C, class OpContext, class IsOperator, class Operand>
    void level(ParserRuleContext* parent, IsOperator isOperator, Operand operand)
    {
        // Called from the loosest operator to the tightest, this gives the precedence, and the
        // wrapping makes every operator group to the left: "2**3**2" is (2**3)**2. Contexts are
        // made even when no operator appears, so a bare "5" as an expression costs 13 nodes,
        // counting the eight levels, the four rules below them and the token.
        auto* c = recursionStart<C>(parent);
        (this->*operand)(c);
        while (isOperator(la())) {
            c = recursionStep(c, parent);
            if constexpr (std::is_void_v<OpContext>) {
                terminal(c);
            } else {
                auto* op = enter<OpContext>(c);
                terminal(op);
                exit(op);
            }
            (this->*operand)(c);
        }
        recursionEnd(c, parent);
    }

    void expression(ParserRuleContext* parent)
    {
        level<P::ExpressionContext, void>(
            parent, [](size_t t) { return t == L::OR; }, &Builder::xorExpression);
    }

    void xorExpression(ParserRuleContext* parent)
    {
        level<P::XorExpressionContext, void>(
            parent, [](size_t t) { return t == L::XOR; }, &Builder::andExpression);
    }

    void andExpression(ParserRuleContext* parent)
    {
        level<P::AndExpressionContext, void>(
            parent, [](size_t t) { return t == L::T__0 || t == L::AND; }, &Builder::comparison);
    }

    void comparison(ParserRuleContext* parent)
    {
        // Equality binds more loosely than the ordering operators below it, so "a = b < c" is a =
        // (b < c).
        level<P::ComparisonContext, P::ComparisonOpContext>(
            parent, [](size_t t) { return t == L::EQUAL || t == L::NOT_EQUAL; }, &Builder::equExpression);
    }

    void equExpression(ParserRuleContext* parent)
    {
        level<P::EquExpressionContext, P::EquExpressionOpContext>(
            parent, [](size_t t) { return t == L::LT || t == L::LE || t == L::GE || t == L::GT; },
            &Builder::addExpression);
    }

    void addExpression(ParserRuleContext* parent)
    {
        level<P::AddExpressionContext, P::AddExpressionOpContext>(
            parent, [](size_t t) { return t == L::PLUS || t == L::MINUS; }, &Builder::term);
    }

    void term(ParserRuleContext* parent)
    {
        // DIV is a keyword to the lexer but is not among these operators, so "a DIV b" declines
        // further up.
        level<P::TermContext, P::TermOpContext>(
            parent, [](size_t t) { return t == L::MOD || t == L::STAR || t == L::SLASH; }, &Builder::powerExpression);
    }

    void powerExpression(ParserRuleContext* parent)
    {
        // The operands are unary expressions, so a leading sign binds tighter than the power: "-x
        // ** 2" is (-x) ** 2.
        level<P::PowerExpressionContext, void>(
            parent, [](size_t t) { return t == L::STARSTAR; }, &Builder::unaryExpression);
    }

    void unaryExpression(ParserRuleContext* parent)
    {
        auto* c = enter<P::UnaryExpressionContext>(parent);
        // "-5" and "-x" are signed constants; a sign before a name that goes on (an
        // index, a member, a call) is the minus operator.
        bool operatorFirst = la() == L::NOT;
        // Three tokens of lookahead settle it. In "-x" the minus is left for constant to take as a
        // sign, while in "-x[1]" and "-(x)" it is consumed here as an operator. In "a-5" the minus
        // never gets here, since addExpression takes it first.
        if (la() == L::MINUS) {
            const size_t next = la(2);
            const bool signedConstant =
                next == L::NUM_INT || next == L::NUM_REAL ||
                (next == L::IDENT && la(3) != L::LBRACK && la(3) != L::DOT && la(3) != L::LPAREN);
            operatorFirst = !signedConstant;
        }
        if (operatorFirst)
            terminal(c);
        primaryExpression(c);
        exit(c);
    }

    void primaryExpression(ParserRuleContext* parent)
    {
        auto* c = enter<P::PrimaryExpressionContext>(parent);
        const size_t t = la();
        // Must follow the sign handling in unaryExpression: a MINUS still present here is read as
        // part of a constant.
        if (startsConstant(t)) {
            constant(c);
        } else if (t == L::LPAREN) {
            terminal(c);
            expression(c);
            match(L::RPAREN, c);
        } else if (t == L::IDENT) {
            if (la(2) == L::LPAREN)
                functionInvocation(c);
            else
                variable(c);
        } else {
            throw Decline();
        }
        exit(c);
    }

    void functionInvocation(ParserRuleContext* parent)
    {
        auto* c = enter<P::FunctionInvocationContext>(parent, 4);
        identifier(c);
        // The bracket needs no check, because primaryExpression has already seen it as the second
        // token.
        terminal(c);
        // Unlike fbInvocation, only positional arguments are taken; "f(a := 1)" inside an
        // expression declines at the ASSIGN.
        if (la() != L::RPAREN)
            parameterList(c);
        match(L::RPAREN, c);
        exit(c);
    }

    P::VariableContext* variable(ParserRuleContext* parent)
    {
        // "a[1].b.c[2]" gives one flat context: the name a with its index, then one member context
        // for ".b" and one for ".c[2]". The result is returned so that assignmentStatement can
        // move it under an error context.
        auto* c = enter<P::VariableContext>(parent);
        identifier(c);
        index(c);
        while (la() == L::DOT) {
            auto* m = enter<P::MemberVariableContext>(c, 2);
            terminal(m);
            identifier(m);
            index(m);
            exit(m);
        }
        exit(c);
        return c;
    }

    void index(ParserRuleContext* c)
    {
        // The index is optional, and each name gets one with a single expression. "a[1][2]" and
        // "a[1,2]" both decline.
        if (la() != L::LBRACK)
            return;
        terminal(c);
        expression(c);
        match(L::RBRACK, c);
    }

    void identifier(ParserRuleContext* parent)
    {
        auto* c = enter<P::IdentifierContext>(parent);
        match(L::IDENT, c);
        exit(c);
    }

    void constant(ParserRuleContext* parent)
    {
        auto* c = enter<P::ConstantContext>(parent);
        size_t t = la();
        // After a sign only a name or a number may follow, so "-TRUE" declines. The name's case
        // returns early because the switch below does not handle it.
        if (t == L::PLUS || t == L::MINUS) {
            single<P::SignContext>(c);
            t = la();
            if (t == L::IDENT) {
                identifier(c);
                exit(c);
                return;
            }
            if (t != L::NUM_INT && t != L::NUM_REAL)
                throw Decline();
        }
        switch (t) {
        case L::NUM_INT: single<P::UnsignedIntegerContext>(c); break;
        case L::NUM_REAL: single<P::UnsignedRealContext>(c); break;
        case L::TRUE:
        case L::FALSE: single<P::Bool_Context>(c); break;
        case L::STRING_LITERAL: single<P::StringContext>(c); break;
        default: throw Decline();
        }
        exit(c);
    }

    // A rule of one token.
    template <class C>
    void single(ParserRuleContext* parent)
    {
        auto* c = enter<C>(parent);
        terminal(c);
        exit(c);
    }

    const TokenList& tokens_;
    const std::vector<size_t>& types_;
    NodeList& nodes_;
    Arena& arena_;
    const size_t last_;  // the EOF token
    size_t pos_ = 0;
};

class Tree : public QuickStTree
{
public:
    // Passes arena_ on by reference, which works because members are constructed in the order they
    // are declared.
    Tree(const std::string& text, antlr4::TokenSource* lexer, antlr4::CharStream* input)
        : tokens_(text, lexer, input, arena_)
    {}

    ~Tree() override
    {
        // Each node is in the list exactly once, however often it was wrapped or moved, so one
        // flat pass destroys them all without following the deep chains of nested lists. This runs
        // before the members go, while tokens and arena still exist.
        for (antlr4::tree::ParseTree* n : nodes_)
            n->~ParseTree();
    }

    // To be called once per Tree. After false, program_ is still null and the Tree may hold part
    // of the tokens and nodes, so all that is left to do with it is to destroy it.
    bool build(int maxNesting)
    {
        if (!tokens_.run() || !nestingWithin(tokens_.types(), maxNesting))
            return false;
        try {
            // About five nodes a token in typical code.
            nodes_.reserve(tokens_.list().size() * 5);
            Builder builder(tokens_.list(), tokens_.types(), nodes_, arena_);
            program_ = builder.program();
        } catch (const Decline&) {
            // Only Decline is caught; other exceptions, such as a failed allocation, go on to the
            // caller.
            return false;
        }
        return true;
    }

    ParserRuleContext* program() const override { return program_; }

private:
    Arena arena_;  // first: the tokens and nodes in it go before it
    Tokens tokens_;
    NodeList nodes_;
    ParserRuleContext* program_ = nullptr;
};

}  // namespace
}  // namespace quick

// Returns null when the text is not taken, and the caller then has to parse it another way. The
// tokens in a returned tree keep the lexer and input pointers, so both must stay alive while
// anything asks a token for its source.
std::unique_ptr<QuickStTree> quickParseSt(const std::string& text, antlr4::TokenSource* lexer,
                                          antlr4::CharStream* input, int maxNesting)
{
    auto tree = std::make_unique<quick::Tree>(text, lexer, input);
    if (!tree->build(maxNesting))
        return nullptr;
    return tree;
}

}  // namespace tvcc
