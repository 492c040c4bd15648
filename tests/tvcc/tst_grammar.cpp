// The ST and PIL recognizers: vocabularies, lexing, parse trees, syntax
// diagnostics and robustness against arbitrary input.
#include "recognizers.h"
#include "testregistry.h"
#include "tvcctestutil.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <set>

using namespace tvcc;
using tvcctest::CoutCapture;

// The macro has to stand at global scope, outside every namespace. It makes Grammar a type that
// QVariant can hold, which the addColumn<Grammar>() tables and QFETCH(Grammar, ...) below rely on.
Q_DECLARE_METATYPE(tvcc::Grammar)

namespace {

// Lexes the source and joins the display names with single blanks, so a row of a test table can
// state a whole token list as one string. A source without tokens gives an empty string.
QString tokenText(Grammar g, const std::string& source)
{
    QStringList out;
    // The names of the Pil blank and line break tokens hold the real control characters. Escaping
    // them here turns the name of the tab token into a quoted backslash and t, which keeps the
    // expected strings and failure messages readable.
    for (const TokenInfo& t : lexSource(g, source, "t"))
        out << QString::fromStdString(tokenDisplayName(g, t.type))
                   .replace('\t', "\\t")
                   .replace('\n', "\\n")
                   .replace('\r', "\\r");
    return out.join(' ');
}

// With instruction set, the text is parsed as one Pil instruction rather than a whole program, so
// "LD>= D0 K5" is accepted without a final line break.
QString compact(Grammar g, const std::string& source, bool instruction = false)
{
    return QString::fromStdString(parseTreeText(g, source, "t", TreeForm::Compact, instruction));
}

}  // namespace

// The numbers here are tied to the grammars: a rule or literal added, removed or moved shifts
// them, and the tables have to be changed together with the grammar.
class TestVocabulary : public QObject
{
    Q_OBJECT
private slots:
    void tables()
    {
        // The lexer has more rule names than token types, 124 against 97 for St and 67 against 41
        // for Pil, because not every lexer rule yields a type of its own.
        QCOMPARE(parserRuleNames(Grammar::St).size(), std::size_t(49));
        QCOMPARE(parserRuleNames(Grammar::Pil).size(), std::size_t(20));
        QCOMPARE(lexerRuleNames(Grammar::St).size(), std::size_t(124));
        QCOMPARE(lexerRuleNames(Grammar::Pil).size(), std::size_t(67));
        // Index 48 is the last of the 49 St rules and index 19 the last of the 20 Pil rules, so a
        // rule inserted before them shows up here by name even if another was dropped and the
        // count still fits.
        QCOMPARE(QString::fromStdString(parserRuleNames(Grammar::St).at(48)), QString("exitStatement"));
        QCOMPARE(QString::fromStdString(parserRuleNames(Grammar::Pil).at(19)), QString("constant_neg_real"));
        QCOMPARE(tokenTypeCount(Grammar::St), std::size_t(97));
        QCOMPARE(tokenTypeCount(Grammar::Pil), std::size_t(41));
        QCOMPARE(QString::fromStdString(grammarFileName(Grammar::St)), QString("St.g4"));
        QCOMPARE(QString::fromStdString(grammarFileName(Grammar::Pil)), QString("Pil.g4"));
        // The size of the lexer automaton shows the grammar has every rule in its place.
        QCOMPARE(lexerAtnSize(Grammar::St), std::size_t(7109));
    }

    // Qt Test runs this function first and then calls tokenNames() once per row. Types count from
    // 1; a literal is shown in single quotes and other tokens by their symbolic name.
    void tokenNames_data()
    {
        QTest::addColumn<Grammar>("grammar");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("st &") << Grammar::St << 1 << "'&'";
        QTest::newRow("st AND") << Grammar::St << 2 << "AND";
        QTest::newRow("st WITH") << Grammar::St << 55 << "WITH";
        QTest::newRow("st +") << Grammar::St << 56 << "'+'";
        QTest::newRow("st (.") << Grammar::St << 75 << "'(.'";
        QTest::newRow("st UNIT") << Grammar::St << 84 << "UNIT";
        QTest::newRow("st FALSE") << Grammar::St << 91 << "FALSE";
        QTest::newRow("st IDENT") << Grammar::St << 94 << "IDENT";
        // The highest St type, 97, equals tokenTypeCount() in tables(), so type 0 is not part of
        // that count. The same holds for Pil with 41.
        QTest::newRow("st NUM_REAL") << Grammar::St << 97 << "NUM_REAL";
        // Type 0 belongs to no token and gets a placeholder name instead of failing.
        QTest::newRow("st none") << Grammar::St << 0 << "<INVALID>";
        // The expected name holds a real tab, since this test reads tokenDisplayName() directly
        // and not through tokenText(), which would escape it.
        QTest::newRow("pil tab") << Grammar::Pil << 1 << "'\t'";
        QTest::newRow("pil crlf") << Grammar::Pil << 4 << "'\r\n'";
        QTest::newRow("pil e") << Grammar::Pil << 8 << "'e'";
        QTest::newRow("pil NL") << Grammar::Pil << 9 << "NL";
        QTest::newRow("pil :=") << Grammar::Pil << 15 << "':='";
        QTest::newRow("pil FB_CALL") << Grammar::Pil << 36 << "FB_CALL";
        QTest::newRow("pil STRING_LITERAL") << Grammar::Pil << 41 << "STRING_LITERAL";
    }
    void tokenNames()
    {
        QFETCH(Grammar, grammar);
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(tokenDisplayName(grammar, type)), name);
    }
};
TV_TEST_CLASS(TestVocabulary)

class TestLexing : public QObject
{
    Q_OBJECT
    std::ostringstream stream_;

private slots:
    // Qt Test calls this before every data row. The count that errorCount() returns has to start
    // at zero, because tokens() compares it with the errors of a single row.
    void init() { resetDiagnostics(stream_); }
    // The stream is a member of the test object, so diagnostics are pointed back to std::cout
    // before the object can go away.
    void cleanup() { resetDiagnostics(std::cout); }

    // The tokens column is the text that tokenText() builds, and errors is the number of
    // characters or runs of characters the lexer could not recognize. Input that fails to lex
    // leaves no token, so the two columns have to be read together.
    void tokens_data()
    {
        QTest::addColumn<Grammar>("grammar");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<int>("errors");
        const Grammar st = Grammar::St, pil = Grammar::Pil;
        // Keywords match in any case but only in full. VARINPUT and ENDIF lack the underscore, and
        // END_IFX is longer than the keyword, so the longest match makes all three plain names.
        QTest::newRow("keyword any case") << st << "Var_Input VARINPUT If end_if ENDIF END_IFX"
                                          << "VAR_INPUT IDENT IF END_IF IDENT IDENT" << 0;
        // Tox starts with the letters of TO but stays a name, again by longest match.
        QTest::newRow("reserved words") << st << "type set real Tox"
                                        << "TYPE SET REAL IDENT" << 0;
        // END_FUNCTION is a prefix of END_FUNCTION_BLOCK; the longer keyword has to win, or the
        // rest would come out as a separate name.
        QTest::newRow("end function") << st << "End_Function END_FUNCTION_BLOCK"
                                      << "END_FUNCTION END_FUNCTION_BLOCK" << 0;
        // A doubled quote inside a string stands for a quote and does not end it, so the six
        // characters are one token.
        QTest::newRow("doubled quotes") << st << "\"a\"\"b\""
                                        << "STRING_LITERAL" << 0;
        // St has no token for a single quote. Each of the two is reported, which gives 2 errors,
        // and the x between them is still lexed as a name.
        QTest::newRow("single quotes") << st << "'x'"
                                       << "IDENT" << 2;
        QTest::newRow("pascal brackets") << st << "(. 1 .)"
                                         << "'(.' NUM_INT '.)'" << 0;
        // Two adjacent stars are one power operator; a blank between them keeps them apart.
        QTest::newRow("star star") << st << "** * *"
                                   << "'**' '*' '*'" << 0;
        QTest::newRow("comment dropped") << st << "x:=1;(*c*)y"
                                         << "IDENT ':=' NUM_INT ';' IDENT" << 0;
        // The comment ends at the first closing mark, so the second opening mark inside it has no
        // effect and only c is left.
        QTest::newRow("comment no nesting") << st << "(* a (* b *) c"
                                            << "IDENT" << 0;
        // An opening mark that is never closed does not swallow the rest of the source. It falls
        // back to a bracket and a star, with no lexer error.
        QTest::newRow("unclosed comment") << st << "(* open"
                                          << "'(' '*' IDENT" << 0;
        // The first comment is complete and is dropped. Its closing mark must not count for the
        // second one, which falls back to single tokens.
        QTest::newRow("unclosed after a closed one") << st << "(* a *) (* b"
                                                     << "'(' '*' IDENT" << 0;
        // The one star cannot both open and close a comment, so this is three tokens.
        QTest::newRow("closing star shared") << st << "(*)"
                                             << "'(' '*' ')'" << 0;
        // The first bracket is followed by a blank and opens nothing, while the second starts a
        // real comment that is dropped. One bracket token remains.
        QTest::newRow("close after the opening") << st << "( (*x*)"
                                                 << "'('" << 0;
        // The same fallback as in St, but blanks are tokens in Pil, so they appear between the
        // others.
        QTest::newRow("pil unclosed comment") << pil << "LD (* X0"
                                              << "IDENT ' ' '(' '*' ' ' IDENT" << 0;
        QTest::newRow("numbers") << st << "12 1.5 1e3 1.5e-3"
                                 << "NUM_INT NUM_REAL NUM_REAL NUM_REAL" << 0;
        // A real number needs a digit after the point, so the dot becomes a token of its own.
        QTest::newRow("int dot") << st << "1."
                                 << "NUM_INT '.'" << 0;
        // For the same reason 1..5 is not read as the real "1." followed by ".5", which keeps
        // ranges in CASE lists usable without blanks.
        QTest::newRow("range") << st << "1..5"
                               << "NUM_INT '..' NUM_INT" << 0;
        // Only a small e starts an exponent. 1E3 splits into the integer 1 and the name E3, and
        // 1.5E3 into 1.5 and E3, without any lexer error; the parser meets the effect in
        // diagnostics_data().
        QTest::newRow("capital exponent") << st << "1E3 1.5E3"
                                          << "NUM_INT IDENT NUM_REAL IDENT" << 0;
        // A name may begin with a dollar sign or an underscore but not with a digit, so 1a splits
        // into a number and a name.
        QTest::newRow("names") << st << "$0 _a1 1a"
                               << "IDENT IDENT NUM_INT IDENT" << 0;
        // Two slashes do not start a comment in St: both become division tokens and the text after
        // them is lexed. Pil differs, see "pil line comment".
        QTest::newRow("no line comment") << st << "a // b"
                                         << "IDENT '/' '/' IDENT" << 0;
        QTest::newRow("unknown chars") << st << "a # % b"
                                       << "IDENT IDENT" << 2;
        // The opening quote and all that follows it go into a single error. If only the quote were
        // dropped, abc would come out as a second IDENT.
        QTest::newRow("unterminated string") << st << "x \"abc"
                                             << "IDENT" << 1;
        QTest::newRow("pil line") << pil << "LD X0\n"
                                  << "IDENT ' ' IDENT '\\n'" << 0;
        // Carriage return and line feed form one token, so a line ends with a single break
        // whichever style the source uses.
        QTest::newRow("pil crlf") << pil << "LD\tX0\r\n"
                                  << "IDENT '\\t' IDENT '\\r\\n'" << 0;
        // The minus sign cannot be part of a name, so K and E stand alone as literal tokens and
        // the number comes in pieces. The parser puts them together as constant_neg_int and
        // constant_neg_real.
        QTest::newRow("pil negative") << pil << "K-5 E-1.5"
                                      << "'K' '-' INT_NUM ' ' 'E' '-' INT_NUM '.' INT_NUM" << 0;
        // Without a sign, K10 and E1 have the form of names and longest match makes them IDENT.
        // E1.5 is therefore a name, a dot and an integer. Alone, k and e are literal tokens.
        QTest::newRow("pil positive") << pil << "K10 E1.5 k e"
                                      << "IDENT ' ' IDENT '.' INT_NUM ' ' 'k' ' ' 'e'" << 0;
        QTest::newRow("pil calls") << pil << "FB_CALL fb_call Fun_Call"
                                   << "FB_CALL ' ' FB_CALL ' ' FUN_CALL" << 0;
        // The comment runs up to the line break but leaves it in place, as the parser needs it to
        // end the instruction. The blank before the comment also stays.
        QTest::newRow("pil line comment") << pil << "LD X0 // note: a b\r\n"
                                          << "IDENT ' ' IDENT ' ' '\\r\\n'" << 0;
        // The line break inside a block comment is dropped with it, so an instruction can go on
        // behind the comment.
        QTest::newRow("pil block comment") << pil << "LD (* a\nb *)X0"
                                           << "IDENT ' ' IDENT" << 0;
        // A carriage return is only known as the start of the two-character line break. The match
        // fails at B, and the single error takes B along, so two letters give just one name.
        QTest::newRow("pil lone cr") << pil << "A\rB"
                                     << "IDENT" << 1;
        QTest::newRow("pil keyword case") << pil << "true TRUEX"
                                          << "TRUE ' ' IDENT" << 0;
        // An operator may follow the instruction name directly, since a name ends at the first
        // character it cannot contain.
        QTest::newRow("pil operators") << pil << "LD>= <> := .."
                                       << "IDENT '>=' ' ' '<>' ' ' ':=' ' ' '..'" << 0;
    }
    void tokens()
    {
        QFETCH(Grammar, grammar);
        QFETCH(QString, source);
        QFETCH(QString, tokens);
        QFETCH(int, errors);
        // The recognizers also write their errors to std::cout, as recognitionErrorText() checks;
        // the capture collects that text during the test.
        CoutCapture log;
        QCOMPARE(tokenText(grammar, source.toStdString()), tokens);
        QCOMPARE(errorCount(), errors);
        // Whatever the lexer reports carries code 21100; the parser's own code 21101 must not turn
        // up when nothing is parsed. For rows with 0 errors the loop has nothing to do.
        for (const auto& d : tvcctest::drain())
            QCOMPARE(d.code, 21100);
    }

    // Lines count from 1 and columns from 0. The 1 follows two blanks on the second line, so it is
    // at 2:2. Blanks and line breaks give no St tokens, which leaves four tokens.
    void positions()
    {
        const auto t = lexSource(Grammar::St, "a :=\n  1;", "t");
        QCOMPARE(t.size(), std::size_t(4));
        QCOMPARE(t[2].line, 2);
        QCOMPARE(t[2].column, 2);
        QCOMPARE(QString::fromStdString(t[2].text), QString("1"));
    }

    // Inputs that made the lexer and parser slow down with the square of their length
    // complete, with the tokens they always gave.
    void longInputs()
    {
        CoutCapture log;
        std::string open;
        // None of these comments is ever closed, so every opening mark has to be found unclosed
        // and split up. A search to the end of the source for each of them would take quadratic
        // time.
        for (int i = 0; i < 50000; ++i)
            open += "(* ";
        const auto st = lexSource(Grammar::St, open, "t");
        // Each of the 50000 opening marks gives a bracket and a star.
        QCOMPARE(st.size(), std::size_t(100000));
        QCOMPARE(QString::fromStdString(st.back().text), QString("*"));
        // Every mark with its blank takes 3 characters, so the last one starts at 3 * 49999 =
        // 149997 and its star is one further, at 149998.
        QCOMPARE(st.back().column, 3 * 49999 + 1);
        const auto pil = lexSource(Grammar::Pil, open, "t");
        QCOMPARE(pil.size(), std::size_t(150000));  // the blanks are tokens there
        std::string statements;
        for (int i = 0; i < 10000; ++i)
            statements += "a := 1;";
        const std::string tree = parseTreeText(Grammar::St, statements, "t", TreeForm::Compact);
        QVERIFY(tree.find("assignmentStatement") != std::string::npos);
        // The count covers all three runs above, because nothing resets the diagnostics between
        // them.
        QCOMPARE(errorCount(), 0);
    }

    void recognitionErrorText()
    {
        CoutCapture log;
        lexSource(Grammar::St, "a\n #", "MAIN.st");
        QCOMPARE(tvcctest::drainText(), QStringList{"21100 2:1 token recognition error at: '#'"});
        QVERIFY(log.text().find("Caught exception ") == 0);
    }
};
TV_TEST_CLASS(TestLexing)

class TestStParse : public QObject
{
    Q_OBJECT
    std::ostringstream stream_;

private slots:
    void init() { resetDiagnostics(stream_); }
    void cleanup() { resetDiagnostics(std::cout); }

    // In the compact form a node with a single child is replaced by that child, which is why a
    // number or name appears bare without its chain of expression nodes. Nodes without children
    // keep their brackets, as in (program).
    void trees_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("tree");
        QTest::newRow("empty") << ""
                               << "(program)";
        // The list is left-recursive: the inner list holds what came before, and each further
        // statement wraps it once more.
        QTest::newRow("two statements")
            << "a := 1; b := 2;"
            << "(statementList (statementList (assignmentStatement a := 1) ;) (assignmentStatement b := 2) ;)";
        // The semicolon is optional between statements. Several diagnostics below follow from
        // this, because a name after a complete statement is taken as the start of the next one.
        QTest::newRow("missing semicolon")
            << "a := 1 b := 2;"
            << "(statementList (assignmentStatement a := 1) (assignmentStatement b := 2) ;)";
        QTest::newRow("extra semicolons") << "a := 1;;"
                                          << "(statementList (statementList (assignmentStatement a := 1) ;) ;)";
        QTest::newRow("precedence or/and")
            << "x := a OR b AND c;"
            << "(statementList (assignmentStatement x := (expression a OR (andExpression b AND c))) ;)";
        // The equals sign binds more loosely than the less-than sign, so this reads a = (b < c).
        // The node names are those of the grammar rules: comparison holds the equals sign and
        // equExpression the less-than sign.
        QTest::newRow("compare levels")
            << "x := a = b < c;"
            << "(statementList (assignmentStatement x := (comparison a = (equExpression b < c))) ;)";
        // Power groups from the left: (2 ** 3) ** 2 is 64, whereas grouping from the right would
        // give 2 ** 9 = 512.
        QTest::newRow("power left assoc")
            << "x := 2 ** 3 ** 2;"
            << "(statementList (assignmentStatement x := (powerExpression (powerExpression 2 ** 3) ** 2)) ;)";
        QTest::newRow("not binds tight")
            << "x := NOT a AND b;"
            << "(statementList (assignmentStatement x := (andExpression (unaryExpression NOT a) AND b)) ;)";
        // The sign and the word are the same operator level, so they group from the left in source
        // order.
        QTest::newRow("amp and AND one level")
            << "x := a & b AND c;"
            << "(statementList (assignmentStatement x := (andExpression (andExpression a & b) AND c)) ;)";
        // XOR is the loosest operator here. On its right, c * d MOD 2 groups as (c * d) MOD 2, and
        // the sum as (b + ...) - 1.
        QTest::newRow("xor and arithmetic") << "x := a XOR b + c * d MOD 2 - 1;"
                                            << "(statementList (assignmentStatement x := (xorExpression a XOR "
                                               "(addExpression (addExpression b + (term (term c * d) MOD 2)) - 1))) ;)";
        // A sign directly before a number belongs to the constant and does not make a unary
        // expression.
        QTest::newRow("signed constant") << "x := -5;"
                                         << "(statementList (assignmentStatement x := (constant - 5)) ;)";
        QTest::newRow("signed real") << "x := +2.5;"
                                     << "(statementList (assignmentStatement x := (constant + 2.5)) ;)";
        // A signed plain name is read as a constant too. An index or brackets, as in the next two
        // rows, turn the sign into a unary operator.
        QTest::newRow("signed name") << "x := -y;"
                                     << "(statementList (assignmentStatement x := (constant - y)) ;)";
        QTest::newRow("unary minus index")
            << "x := -y[1];"
            << "(statementList (assignmentStatement x := (unaryExpression - (variable y [ 1 ]))) ;)";
        QTest::newRow("unary minus paren")
            << "x := -(y);"
            << "(statementList (assignmentStatement x := (unaryExpression - (primaryExpression ( y )))) ;)";
        // The constant can take one sign only; the outer one becomes the unary operator.
        QTest::newRow("minus minus")
            << "x := - -5;"
            << "(statementList (assignmentStatement x := (unaryExpression - (constant - 5))) ;)";
        // After an operand the minus is always binary here, whatever the blanks suggest, since St
        // blanks never reach the parser.
        QTest::newRow("subtraction") << "x := a -5;"
                                     << "(statementList (assignmentStatement x := (addExpression a - 5)) ;)";
        QTest::newRow("bool and string") << "x := TRUE; s := \"a\"\"b\";"
                                         << "(statementList (statementList (assignmentStatement x := TRUE) ;) "
                                            "(assignmentStatement s := \"a\"\"b\") ;)";
        QTest::newRow("members")
            << "a.b[i].c := s.arr[2 + 1];"
            << "(statementList (assignmentStatement (variable a (memberVariable . b [ i ]) (memberVariable . c)) := "
               "(variable s (memberVariable . arr [ (addExpression 2 + 1) ]))) ;)";
        // A call without arguments has no parameterList node, only its two brackets.
        QTest::newRow("function call") << "y := f(a, 1) + g();"
                                       << "(statementList (assignmentStatement y := (addExpression (functionInvocation "
                                          "f ( (parameterList a , 1) )) + (functionInvocation g ( )))) ;)";
        QTest::newRow("call named") << "f(a := 1, b := x + 1);"
                                    << "(statementList (fbInvocation f ( (assignmentParameterList (assignmentParameter "
                                       "a := 1) , (assignmentParameter b := (addExpression x + 1))) )) ;)";
        // A call used as a statement is an fbInvocation, while within an expression it is a
        // functionInvocation. With one positional argument the parameter list shrinks to that
        // argument.
        QTest::newRow("call positional") << "TON1(x);"
                                         << "(statementList (fbInvocation TON1 ( x )) ;)";
        QTest::newRow("return exit") << "RETURN; EXIT;"
                                     << "(statementList (statementList RETURN ;) EXIT ;)";
        // The list of ELSIF branches begins with an empty list node that the first branch is added
        // to, so the inner (elsifStatementList) is there even when a branch follows.
        QTest::newRow("if elsif else")
            << "if c then x := 1; elsif d then x := 2; else x := 3; end_if;"
            << "(statementList (ifStatement if c then (statementList (assignmentStatement x := 1) ;) "
               "(elsifStatementList (elsifStatementList) (elsifStatement elsif d then (statementList "
               "(assignmentStatement x := 2) ;))) else (statementList (assignmentStatement x := 3) ;) end_if) ;)";
        // An IF without ELSIF still has the empty list node, so code that walks the children finds
        // it in the same place. A lone semicolon is enough as a body.
        QTest::newRow("if no elsif") << "IF c THEN ; END_IF"
                                     << "(ifStatement IF c THEN ; (elsifStatementList) END_IF)";
        QTest::newRow("case") << "CASE x OF 1, 3..5: y := 1; ELSE y := 0; END_CASE;"
                              << "(statementList (caseStatement CASE x OF (caseElement (caseList 1 , (caseListElement "
                                 "3 .. 5)) : (statementList (assignmentStatement y := 1) ;)) ELSE (statementList "
                                 "(assignmentStatement y := 0) ;) END_CASE) ;)";
        QTest::newRow("for by") << "FOR i := 1 TO 10 BY 2 DO s := s + i; END_FOR;"
                                << "(statementList (forStatement FOR i := 1 TO 10 BY 2 DO (statementList "
                                   "(assignmentStatement s := (addExpression s + i)) ;) END_FOR) ;)";
        QTest::newRow("for") << "FOR i := 1 TO n DO EXIT; END_FOR"
                             << "(forStatement FOR i := 1 TO n DO (statementList EXIT ;) END_FOR)";
        QTest::newRow("while repeat")
            << "WHILE a DO a := FALSE; END_WHILE; REPEAT b := b + 1; UNTIL b > 3 END_REPEAT;"
            << "(statementList (statementList (whileStatement WHILE a DO (statementList (assignmentStatement a := "
               "FALSE) ;) END_WHILE) ;) (repeatStatement REPEAT (statementList (assignmentStatement b := "
               "(addExpression b + 1)) ;) UNTIL (equExpression b > 3) END_REPEAT) ;)";
        // Three broken assignments have a rule of their own: an equals sign for the assignment
        // sign, no right side and no left side. They stay in the tree as errorAssignmentStatement
        // nodes.
        QTest::newRow("error assignments")
            << "a = 1; a := ; := 5;"
            << "(statementList (statementList (statementList (errorAssignmentStatement a = 1) ;) "
               "(errorAssignmentStatement a :=) ;) (errorAssignmentStatement := 5) ;)";
        // The program rule does not ask for the end of the source. Parsing stops before a keyword
        // that cannot start a statement, and the text after it is not in the tree.
        QTest::newRow("stops at END_IF") << "a := 1; END_IF b := 2;"
                                         << "(statementList (assignmentStatement a := 1) ;)";
    }
    void trees()
    {
        QFETCH(QString, source);
        QFETCH(QString, tree);
        CoutCapture log;
        // For the unwrapping below, "(program " has 9 characters and the closing bracket 1, hence
        // mid(9, size - 10): "(program X)" has 11 characters and gives the one character X.
        QString got = compact(Grammar::St, source.toStdString());
        // The whole program is one node above the compact statement list.
        if (got.startsWith("(program ") && tree != "(program)")
            got = got.mid(9, got.size() - 10);
        QCOMPARE(got, tree);
    }

    // The full form is the runtime's own tree text: every context, a context without
    // children by its bare name, tabs and line breaks escaped.
    void fullTrees_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("tree");
        QTest::newRow("empty") << ""
                               << "program";
        // The number 1 alone passes through twelve contexts, from expression down to
        // unsignedInteger. The compact form of the same source shows just the 1.
        QTest::newRow("assignment")
            << "x := 1;"
            << "(program (statementList (statement (assignmentStatement (variable (identifier x)) := "
               "(expression (xorExpression (andExpression (comparison (equExpression (addExpression (term "
               "(powerExpression (unaryExpression (primaryExpression (constant (unsignedInteger 1)))))))))))))) ;))";
        // The string holds a real tab and line feed. They are escaped in the tree text, so the
        // result stays on one line.
        QTest::newRow("tab and line break in a string")
            << "s := \"a\tb\nc\";"
            << "(program (statementList (statement (assignmentStatement (variable (identifier s)) := "
               "(expression (xorExpression (andExpression (comparison (equExpression (addExpression (term "
               "(powerExpression (unaryExpression (primaryExpression (constant (string \"a\\tb\\nc\")))))))))))))) ;))";
        QTest::newRow("empty statements") << ";;"
                                          << "(program (statementList ; ;))";
    }

    void fullTrees()
    {
        QFETCH(QString, source);
        QFETCH(QString, tree);
        CoutCapture log;
        QCOMPARE(QString::fromStdString(parseTreeText(Grammar::St, source.toStdString(), "t")), tree);
        QCOMPARE(errorCount(), 0);
    }

    // A statement list nests one context per statement; its text is written without
    // a call or a string per level.
    void longListFullTree()
    {
        CoutCapture log;
        std::string statements;
        for (int i = 0; i < 20000; ++i)
            statements += "a:=1;";
        const std::string tree = parseTreeText(Grammar::St, statements, "t");
        // Searching backwards from position 0 can only match at the start, so this tests a prefix
        // without scanning the large text.
        QVERIFY(tree.rfind("(program (statementList (statementList (statementList ", 0) == 0);
        std::size_t count = 0;
        // The opening bracket in the search text restricts the count to nodes, and stepping one
        // character past each hit finds the next one.
        for (std::size_t at = tree.find("(assignmentStatement "); at != std::string::npos;
             at = tree.find("(assignmentStatement ", at + 1))
            ++count;
        QCOMPARE(count, std::size_t(20000));
        // The source has no brackets of its own, so all those in the text come from nodes and must
        // pair up.
        QCOMPARE(std::count(tree.begin(), tree.end(), '('), std::count(tree.begin(), tree.end(), ')'));
        QCOMPARE(errorCount(), 0);
    }

    // Code 21101 marks a parser error where no alternative fits, and 21100 a lexer error.
    // Positions have the form line:column with columns from 0, and they name the token where the
    // parser gave up, which can be later than the actual mistake.
    void diagnostics_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("keywords") << "if c then x := 1; end_if" << QStringList();
        QTest::newRow("then missing") << "IF a b := 1; END_IF" << QStringList{"21101 1:5 no viable alternative at 'b'"};
        // The lexer splits 1.5E3 into 1.5 and the name E3. As semicolons are optional, E3 begins a
        // new statement, and the error only comes at the semicolon after it, in column 10.
        QTest::newRow("capital exponent") << "x := 1.5E3;" << QStringList{"21101 1:10 no viable alternative at ';'"};
        QTest::newRow("case colon missing")
            << "CASE x OF 1 y := 2; END_CASE" << QStringList{"21101 1:12 no viable alternative at 'y'"};
        QTest::newRow("parenthesis open") << "a := (1;" << QStringList{"21101 1:7 no viable alternative at ';'"};
        // The surplus keyword gives no diagnostic, because the program ends in front of it as in
        // the "stops at END_IF" row.
        QTest::newRow("extra closing keyword") << "WHILE a DO b := 1; END_WHILE END_WHILE;" << QStringList();
        QTest::newRow("keyword as first token")
            << "type := 1;" << QStringList{"21101 1:0 no viable alternative at 'type'"};
        // A branch needs at least one statement or semicolon, so the keyword that closes it is
        // reported.
        QTest::newRow("empty then") << "IF c THEN END_IF;"
                                    << QStringList{"21101 1:10 no viable alternative at 'END_IF'"};
        // NOT cannot be repeated without brackets. "- -5" is accepted only because its second sign
        // is part of the constant.
        QTest::newRow("double not") << "x := NOT NOT a;" << QStringList{"21101 1:9 no viable alternative at 'NOT'"};
        // The first argument settles that the list is positional. The b still fits as a plain
        // argument, so the error appears at the assignment sign in column 7.
        QTest::newRow("mixed arguments") << "f(1, b := 2);" << QStringList{"21101 1:7 no viable alternative at ':='"};
        QTest::newRow("two indexes") << "a[1, 2] := 0;" << QStringList{"21101 1:3 no viable alternative at ','"};
        // The lexer drops the character and goes on. The 2 that is left over brings no second
        // diagnostic from the parser.
        QTest::newRow("unknown character") << "a := 1 # 2;" << QStringList{"21100 1:7 token recognition error at: '#'"};
    }
    void diagnostics()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, expected);
        CoutCapture log;
        parseTreeText(Grammar::St, source.toStdString(), "MAIN.st");
        // The whole list is compared, so an additional follow-up diagnostic fails the row just as
        // a missing one does.
        QCOMPARE(tvcctest::drainText(), expected);
    }

    void nestingDepth_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("expected");
        // "x := " takes 5 characters, which puts the first bracket in column 5 and the 201st in
        // column 205, the position expected below.
        const auto parens = [](int n) { return "x := " + QString(n, '(') + "1" + QString(n, ')') + ";"; };
        QString ifs;
        for (int i = 0; i < 201; ++i)
            ifs += "if c then ";
        ifs += "x := 1;";
        for (int i = 0; i < 201; ++i)
            ifs += " end_if;";
        QTest::newRow("200 parentheses") << parens(200) << QStringList();
        QTest::newRow("201 parentheses") << parens(201) << QStringList{"21100 1:205 nesting deeper than 200 levels"};
        // Depth far beyond the limit gives the same single diagnostic as 201 levels: parsing ends
        // at the limit instead of recursing on, which would use up the call stack.
        QTest::newRow("deep parentheses")
            << parens(100000) << QStringList{"21100 1:205 nesting deeper than 200 levels"};
        // The index brackets count towards the same limit. The first is in column 6 and the others
        // follow every 2 characters, so the 201st is in column 6 + 2 * 200 = 406.
        QTest::newRow("deep indexes") << "x := a" + QString("[a").repeated(100000) + "]"
                                      << QStringList{"21100 1:406 nesting deeper than 200 levels"};
        // Each "if c then " has 10 characters, so the 201st IF begins in column 10 * 200 = 2000.
        QTest::newRow("201 IF blocks") << ifs << QStringList{"21100 1:2000 nesting deeper than 200 levels"};
    }
    void nestingDepth()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, expected);
        CoutCapture log;
        parseTreeText(Grammar::St, source.toStdString(), "MAIN.st");
        QCOMPARE(tvcctest::drainText(), expected);
    }

    void notUtf8()
    {
        CoutCapture log;
        // The byte d6 announces a two-byte UTF-8 sequence, but d0 is not a valid second byte, so
        // the text cannot be decoded.
        const std::string gb = "a := \"\xd6\xd0\xce\xc4\";";  // GB2312 text
        QCOMPARE(parseTreeText(Grammar::St, gb, "MAIN.st"), std::string());
        const auto d = tvcctest::drain();
        QCOMPARE(d.size(), std::size_t(1));
        QCOMPARE(d[0].code, 29999);
        QCOMPARE(d[0].line, 0);
        QCOMPARE(QString::fromStdString(d[0].file), QString("MAIN.st"));
        QVERIFY(log.text().find("Caught exception ") == 0);
    }
};
TV_TEST_CLASS(TestStParse)

class TestPilParse : public QObject
{
    Q_OBJECT
    std::ostringstream stream_;

private slots:
    void init() { resetDiagnostics(stream_); }
    void cleanup() { resetDiagnostics(std::cout); }

    // Blanks are tokens in Pil and appear in the tree. Three blanks in an expected text are a
    // blank token between two separators. A row with empty tree text checks the diagnostics only.
    void trees_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QStringList>("diagnostics");
        QTest::newRow("empty") << ""
                               << "(program)" << QStringList();
        QTest::newRow("one operand") << "LD X0\n"
                                     << "(instructList (instruct LD (paraList   X0)) \\n <EOF>)" << QStringList();
        // The comparison operator is a child of the instruction and not part of its name.
        QTest::newRow("comparison")
            << "LD= D0 K5\r\nOUT Y0\n"
            << "(instructList (instruct LD = (paraList   D0   K5)) \\r\\n (instruct OUT (paraList   Y0)) \\n <EOF>)"
            << QStringList();
        // An instruction without operands shrinks to its name, and each blank line adds one more
        // break to the list.
        QTest::newRow("no operands, blank lines") << "FEND\n\n\n"
                                                  << "(instructList FEND \\n \\n \\n <EOF>)" << QStringList();
        // The tab after the last operand belongs to the instruction list, so it does not look like
        // the start of another operand.
        QTest::newRow("trailing separator")
            << "LD X0\t\n"
            << "(instructList (instruct LD (paraList   X0)) \\t \\n <EOF>)" << QStringList();
        // The negative constants are put together from separate tokens: K, minus and 5, and for
        // the real number E, minus, 0, dot and 25.
        QTest::newRow("fun call") << "fun_call ADD2(D0,K-5,E-0.25)\n"
                                  << "(instructList (instruct fun_call   ADD2 ( (funParaList D0 , (constant_neg_int K "
                                     "- 5) , (constant_neg_real E - 0 . 25)) )) \\n <EOF>)"
                                  << QStringList();
        QTest::newRow("fun call empty") << "FUN_CALL F()\n"
                                        << "(instructList (instruct FUN_CALL   F ( )) \\n <EOF>)" << QStringList();
        QTest::newRow("fb call") << "FB_CALL T1(IN:=X0,PT:=K10)\n"
                                 << "(instructList (instruct FB_CALL   T1 ( (assignmentParameterList "
                                    "(assignmentParameter IN := X0) , (assignmentParameter PT := K10)) )) \\n <EOF>)"
                                 << QStringList();
        // E2.5 comes from the lexer as a name, a dot and an integer, just like the bit access
        // D0.5, so the parser makes a variable of both. Whoever walks the tree has to tell a real
        // constant from a variable.
        QTest::newRow("variables") << "MOV a.b.c[i] D0.5\nMOV arr[2].x E2.5\n"
                                   << "(instructList (instruct MOV (paraList   (variable a (memberVariable . b) "
                                      "(memberVariable . c [ i ]))   (variable D0 . 5))) \\n (instruct MOV (paraList   "
                                      "(variable arr [ 2 ] (memberVariable . x))   (variable E2 . 5))) \\n <EOF>)"
                                   << QStringList();
        QTest::newRow("constants") << "MOV \"a\"\"b\" TRUE\n"
                                   << "(instructList (instruct MOV (paraList   \"a\"\"b\"   TRUE)) \\n <EOF>)"
                                   << QStringList();
        QTest::newRow("comment after operand")
            << "LD X0 (* c\nd *)\nOUT Y0\n"
            << "(instructList (instruct LD (paraList   X0))   \\n (instruct OUT (paraList   Y0)) \\n <EOF>)"
            << QStringList();
        QTest::newRow("leading blank later line")
            << "LD X0\n  OUT Y0\n"
            << "(instructList (instruct LD (paraList   X0)) \\n     (instruct OUT (paraList   Y0)) \\n <EOF>)"
            << QStringList();
        // Exactly one blank or tab separates the name from its operand. The second blank, in
        // column 3, is reported as an unexpected token.
        QTest::newRow("two blanks") << "LD  X0\n"
                                    << "" << QStringList{"21100 1:3 mismatched input ' ' expecting {'\n', '\r\n'}"};
        // The last instruction also needs its line break. The error is placed at the end of the
        // source, after the 6 characters of the second line.
        QTest::newRow("no final line break")
            << "LD X0\nOUT Y0"
            << "" << QStringList{"21100 2:6 mismatched input '<EOF>' expecting {'\t', ' ', '\n', '\r\n'}"};
        // Empty lines are accepted after an instruction but not before the first one.
        QTest::newRow("first line blank") << "\nLD X0\n"
                                          << "" << QStringList{"21101 1:0 no viable alternative at '\n'"};
        // The recovery keeps the extra blank as an error node, without an exception.
        QTest::newRow("two trailing blanks")
            << "LD X0  \n"
            << "(instructList (instruct LD (paraList   X0))     \\n <EOF>)" << QStringList();
        // Every argument after a blank stays in the list, none lost to recovery.
        QTest::newRow("fb call, blanks after commas")
            << "FB_CALL t2(pt:=K20, q:=Y1,\tr:=D0)\n"
            << "(instructList (instruct FB_CALL   t2 ( (assignmentParameterList (assignmentParameter pt := K20) ,   "
               "(assignmentParameter q := Y1) , \\t (assignmentParameter r := D0)) )) \\n <EOF>)"
            << QStringList();
        QTest::newRow("blank after comma")
            << "FUN_CALL F(A, B)\n"
            << "(instructList (instruct FUN_CALL   F ( (funParaList A ,   B) )) \\n <EOF>)" << QStringList();
    }
    // Loops of an instruction list are flat lines, however many there are.
    void manyLoops()
    {
        CoutCapture log;
        const std::string source = [] {
            std::string s;
            // 300 loops are more than the 200 levels allowed for nesting. They pass because FOR
            // and NEXT are ordinary instructions to this grammar, which does not pair them.
            for (int i = 0; i < 300; ++i)
                s += "FOR K2\n";
            for (int i = 0; i < 300; ++i)
                s += "NEXT\n";
            return s;
        }();
        QVERIFY(!parseTreeText(Grammar::Pil, source, "MAIN.il").empty());
        QCOMPARE(tvcctest::drainText(), QStringList());
    }

    void trees()
    {
        QFETCH(QString, source);
        QFETCH(QString, tree);
        QFETCH(QStringList, diagnostics);
        CoutCapture log;
        QString got = compact(Grammar::Pil, source.toStdString());
        if (got.startsWith("(program "))
            got = got.mid(9, got.size() - 10);
        // Rows that expect a syntax error leave the tree empty, since the shape left by error
        // recovery is not fixed by this test.
        if (!tree.isEmpty())
            QCOMPARE(got, tree);
        QCOMPARE(tvcctest::drainText(), diagnostics);
    }

    void singleInstruction()
    {
        CoutCapture log;
        // Parsed on its own, an instruction has no instructList around it, no line break and no
        // end-of-file node.
        QCOMPARE(compact(Grammar::Pil, "LD>= D0 K5", true), QString("(instruct LD >= (paraList   D0   K5))"));
        QCOMPARE(compact(Grammar::Pil, "FEND", true), QString("FEND"));
        QVERIFY(tvcctest::drain().empty());
    }
};
TV_TEST_CLASS(TestPilParse)

class TestRecognizerCoverage : public QObject
{
    Q_OBJECT
private slots:
    // Every parser rule shows up in the full trees of a small corpus.
    void everyRuleInTrees()
    {
        std::ostringstream sink;
        resetDiagnostics(sink);
        CoutCapture log;
        // The corpus has to use every St rule without a single error, down to the final "a = 1;"
        // for errorAssignmentStatement. A new parser rule needs a line here or in the Pil text
        // below.
        const std::string st =
            "a := 1; b[2].c := -x + f(1, 2.5) * (y MOD 3) ** 2 XOR TRUE OR z & w AND NOT q = 1 <> 2 < 3;"
            "s := \"t\"; v := -1.5; u := +u2; g(p := 1); h(1, 2); RETURN; "
            "IF a THEN b := 1; ELSIF c THEN b := 2; ELSE b := 3; END_IF; "
            "CASE a OF 1, 2..3: b := 1; END_CASE; FOR i := 1 TO 2 DO EXIT; END_FOR; "
            "WHILE a DO ; END_WHILE; REPEAT b := 1; UNTIL a END_REPEAT; a = 1;";
        const std::string pil = "LD= D0 K-5\nFUN_CALL F(E-1.5,TRUE,\"s\",a.b[c].d,x[1])\nFB_CALL T(IN:=X0)\nOUT Y0\n";
        for (Grammar g : {Grammar::St, Grammar::Pil}) {
            // The full form is needed, as the compact one leaves out nodes with a single child and
            // would hide many rules.
            const std::string tree = parseTreeText(g, g == Grammar::St ? st : pil, "c");
            // The blank or bracket after the name keeps a rule from being found inside a longer
            // one: "(statement " does not match "(statementList ".
            for (const std::string& rule : parserRuleNames(g))
                QVERIFY2(tree.find("(" + rule + " ") != std::string::npos ||
                             tree.find("(" + rule + ")") != std::string::npos,
                         rule.c_str());
        }
        QCOMPARE(errorCount(), 0);
        resetDiagnostics(std::cout);
    }

    // Random and truncated sources: no crash, no hang, only syntax diagnostics.
    void fuzz()
    {
        std::ostringstream sink;
        resetDiagnostics(sink);
        CoutCapture log;
        // Besides valid tokens the list has pieces meant to break things: a lone carriage return,
        // a single quote of either kind, unpaired comment marks, and the byte ff, which is never
        // valid UTF-8. Semicolon and blank are listed twice, so they are drawn twice as often.
        const std::vector<std::string> pieces = {
            "a",   "X0",  "D10", "K-5",  "E-1.5",    ":=",      "=",         ";",      ";",     " ",
            " ",   "\t",  "\n",  "\r\n", "\r",       "(",       ")",         "[",      "]",     ".",
            "..",  ",",   ":",   "+",    "-",        "*",       "**",        "/",      "<",     ">=",
            "<>",  "&",   "IF",  "THEN", "ELSE",     "ELSIF",   "END_IF",    "CASE",   "OF",    "END_CASE",
            "FOR", "TO",  "BY",  "DO",   "END_FOR",  "WHILE",   "END_WHILE", "REPEAT", "UNTIL", "END_REPEAT",
            "NOT", "AND", "OR",  "XOR",  "MOD",      "RETURN",  "EXIT",      "TRUE",   "FALSE", "\"s\"",
            "\"",  "(*",  "*)",  "//",   "FUN_CALL", "FB_CALL", "LD",        "OUT",    "12",    "1.5",
            "1e3", "#",   "'",   "\xff", "\xc3\xa4", "$0",      "%%1"};
        // St statements and Pil lines share one text, so each grammar also meets input written for
        // the other.
        const std::string valid =
            "IF a THEN b := f(1, c[2].d) ** 2; ELSIF x THEN CASE y OF 1..3: z := -5; END_CASE; END_IF;\n"
            "LD= D0 K-5\nFUN_CALL F(E-1.5,TRUE)\nFB_CALL T(IN:=X0)\nOUT Y0\n";
        // The fixed seed gives the same inputs in every run. The numbers are reduced with %
        // because the standard fixes the output of mt19937 but not that of its distributions, so a
        // failure can be repeated with another library.
        std::mt19937 rng(20261214u);
        // Out of 400 rounds, 100 cut the valid text short, 100 use random bytes and 200 string
        // together random pieces.
        for (int i = 0; i < 400; ++i) {
            std::string source;
            if (i % 4 == 0) {
                // The + 1 makes the length run from 0 to the full size, so the empty and the
                // complete text can occur too.
                source = valid.substr(0, rng() % (valid.size() + 1));
            } else if (i % 4 == 1) {
                const int n = int(rng() % 120);
                for (int k = 0; k < n; ++k)
                    source += char(rng() % 256);
            } else {
                const int n = int(rng() % 60);
                for (int k = 0; k < n; ++k)
                    source += pieces[rng() % pieces.size()];
            }
            for (Grammar g : {Grammar::St, Grammar::Pil}) {
                // The fast first stage must give the trees and diagnostics of full prediction.
                for (const QString& d : tvcctest::drainText())
                    QVERIFY2(d.startsWith("21100 ") || d.startsWith("21101 ") || d.startsWith("29999 "), qPrintable(d));
                // Draining just before this call ensures that the list taken next holds the
                // diagnostics of this parse alone.
                const std::string fast = parseTreeText(g, source, "fuzz");
                const QStringList fastDiagnostics = tvcctest::drainText();
                // The switch applies to all later parses, so it is set back straight after the one
                // call and before the comparisons, which leave the function when they fail.
                setFullContextPrediction(true);
                const std::string full = parseTreeText(g, source, "fuzz");
                setFullContextPrediction(false);
                QCOMPARE(QString::fromStdString(fast), QString::fromStdString(full));
                QCOMPARE(tvcctest::drainText(), fastDiagnostics);
                for (const QString& d : fastDiagnostics)
                    QVERIFY2(d.startsWith("21100 ") || d.startsWith("21101 ") || d.startsWith("29999 "), qPrintable(d));
                // These calls only have to return. What they report is drained and checked at the
                // top of the next pass.
                lexSource(g, source, "fuzz");
                if (g == Grammar::Pil)
                    parseTreeText(g, source, "fuzz", TreeForm::Compact, true);
            }
        }
        resetDiagnostics(std::cout);
    }
};
TV_TEST_CLASS(TestRecognizerCoverage)

#include "tst_grammar.moc"
