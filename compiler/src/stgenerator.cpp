/*
 * Turns the parse tree of a structured text unit into instruction lines appended to a CodeBuffer.
 * compileSource parses the text and walks the tree: expression visits hand back the name of the
 * operand that holds their value, while statement visits append code. Forward jumps are written
 * without a target, remembered by line index in stacks or lists, and completed once the label
 * behind them exists. A function block call is expanded in place by a nested generator that shares
 * the context and the call stack but writes to its own buffer. Errors thrown inside a statement
 * are caught in visitStatementList, so the statements after it are still compiled.
 */
#include "stgenerator.h"

#include "diagnostics.h"
#include "functiontable.h"
#include "parsedsource.h"
#include "texthelpers.h"

#include "StLexer.h"
#include "StParser.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>

namespace tvcc {

namespace {

using StSource = ParsedSource<StLexer, StParser>;

// Statement visits return an empty Any, which becomes noneOperand here. The stored type must be
// exactly std::string, so visits that yield text build a std::string even for a literal such as
// "$5"; a character pointer would be taken for no operand.
std::string textOf(const antlrcpp::Any& value)
{
    return value.isNotNull() && value.is<std::string>() ? value.as<std::string>() : noneOperand;
}

// Sets line and column only. The file name is filled in by whoever finally reports the error,
// visitStatementList or compileSource.
void placeAt(ErrorDesc& e, antlr4::Token* t)
{
    e.setPosition(lineOf(t), columnOf(t));
}

// Pops the frames a call pushed, also when its compilation throws.
class FrameGuard
{
public:
    // Must be built right after a push that succeeded: size() - 1 is then the depth before that
    // push. With two frames open before the call the size is 3 and depth_ is 2, so the destructor
    // pops back to two frames.
    explicit FrameGuard(CallStack* calls)
        : calls_(calls)
        , depth_(calls->size() - 1)
    {}
    ~FrameGuard()
    {
        while (calls_->size() > depth_)
            calls_->pop();
    }
    // A copy destroyed early would pop the frame while the call is still using it.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

private:
    CallStack* calls_;
    std::size_t depth_;
};

// Whether an expression calls a function anywhere inside it. Iterative: long operator
// chains make deep trees.
bool holdsCall(antlr4::tree::ParseTree* tree)
{
    // The order of the search does not matter, since only the presence of a call counts. Null
    // entries are skipped when popped, so a null tree holds no call.
    std::vector<antlr4::tree::ParseTree*> open{tree};
    while (!open.empty()) {
        antlr4::tree::ParseTree* t = open.back();
        open.pop_back();
        if (!t)
            continue;
        if (dynamic_cast<StParser::FunctionInvocationContext*>(t))
            return true;
        open.insert(open.end(), t->children.begin(), t->children.end());
    }
    return false;
}

// Finds the n-th input, counted from 0 over the VAR_INPUT labels alone. For labels declared as
// output Q, input A, local T, input B, n = 1 gives B. An n past the last input gives nullptr.
const Label* inputLabel(const PouInfo& pou, std::size_t n)
{
    // Advances only on input labels: the && below skips the increment for labels of other classes.
    std::size_t seen = 0;
    for (const Label& l : pou.labels)
        if (l.declClass == DeclVarInput && seen++ == n)
            return &l;
    return nullptr;
}

}  // namespace

// ---- function-block expansion ------------------------------------------------

void GeneratorBase::requireInstance(const CallFrame& frame)
{
    // Without an instance the body's labels have no place: its code would reach the
    // listing with operands that address nothing.
    if (frame.callee && frame.instanceName.empty())
        throw ErrorDesc(CodeNoInstance, "function block '" + frame.callee->name + "' is called without an instance");
}

// The callee's body is compiled into a buffer of its own first. Then the caller's code receives
// the moves into the instance, the body, and the moves out of it, between two comment lines. The
// arguments must have been visited before, because they fill the renames read here.
void GeneratorBase::expandFbCall()
{
    CallFrame* f = calls->top();
    if (!f)
        return;
    PouInfo* callee = f->callee;
    requireInstance(*f);
    if (callee) {
        // The frame of this call is already on the stack, so a count of 1 is normal. Frames stay
        // there while a body is compiled, so a block that reaches itself through another one (A
        // calls B, B calls A) is found at the second A.
        int seen = 0;
        for (const CallFrame& frame : calls->frames())
            seen += frame.callee == callee ? 1 : 0;
        // A body that calls its own block would expand without end.
        if (seen > 1 || calls->size() > maxCallDepth)
            throw ErrorDesc(CodeSelfExpansion, "function block '" + callee->name + "' expands itself");
    }
    const std::string unit = callee ? callee->name : (f->entry ? f->entry->name : std::string());
    // Built before currentPouName is switched to the callee, so it names the calling unit. The
    // same text with " end." closes the expansion.
    const std::string header = (boost::format("// ++++++++++++++++++++ POU<%1%> call FB<%2%.%3%> ") %
                                context->project.currentPouName % unit % f->instanceName)
                                   .str();
    code->appendLine(header);

    CodeBuffer body(*context, code->functions());
    {
        ProjectModel& project = context->project;
        // Puts the calling unit back as the current one, also when the nested compilation throws.
        // The name is held as a copy because the project's own string is overwritten below.
        struct Restore
        {
            ProjectModel& p;
            std::string name;
            PouInfo* pou;
            ~Restore()
            {
                p.currentPouName = name;
                p.currentPou = pou;
            }
        } restore{project, project.currentPouName, project.currentPou};
        // The plain StGenerator is used on purpose of its visitProgram: it neither resets the
        // registers, as StFBGenerator does, nor ends the code with FEND or SRET, which would cut
        // the caller's code short.
        if (callee && callee->language == PouLanguage::ST) {
            project.currentPouName = callee->name;
            project.currentPou = callee;
            StGenerator nested(context, calls, &body);
            nested.compileSource(callee, outputDir);
        }
    }

    if (callee) {
        for (const Label& l : callee->labels) {
            // A local named in the call is set like an input: a constant for it is moved in
            // already, and a variable must not be dropped.
            if (l.declClass != DeclVarInput && l.declClass != DeclVarInOut && l.declClass != DeclVar)
                continue;
            // Variable arguments wait in renames. With FB1(A := X), renames["A"] is X, and X is
            // moved to FB1.A here. Constants and arguments given by position were assigned to the
            // instance while the arguments were visited and have no entry.
            auto it = f->renames.find(l.name);
            if (it != f->renames.end() && !it->second.empty())
                emitAssignment(it->second, f->instanceName + "." + l.name);
        }
    }
    // The body's temporaries were counted when it was compiled; the copy counts them again.
    for (const CodeLine& line : body.lines())
        for (std::size_t k = 1; k < line.size(); ++k)
            if (TempEntry* t = context->findTemp(line[k]))
                --t->useCount;
    // Stands between the two groups of moves, so the body works on the inputs just set and the
    // results are copied out after it has run.
    appendInlined(*code, body, f->renames, f->instanceName);
    if (callee) {
        // An in-out label passes both loops: its variable is moved into the instance before the
        // body and back into the variable after it.
        for (const Label& l : callee->labels) {
            if (l.declClass != DeclVarOutput && l.declClass != DeclVarInOut)
                continue;
            auto it = f->renames.find(l.name);
            if (it != f->renames.end() && !it->second.empty())
                emitAssignment(f->instanceName + "." + l.name, it->second);
        }
    }
    code->appendLine(header + " end.");
}

// ---- generator ------------------------------------------------------------------

StGenerator::StGenerator(CompileContext* context_, CallStack* calls_, CodeBuffer* code_)
    : GeneratorBase(context_, calls_, code_)
{
    // Every statement of structured text starts from the condition TRUE.
    code->freshConditions = true;
}

// Success means that errorCount() has not changed since the source was opened, so errors that were
// reported without being thrown make the result false too. Expansions run inside this walk, so
// their errors count against the calling unit as well.
bool StGenerator::compileSource(PouInfo* p, const std::string& dir)
{
    pou = p;
    std::string text;
    if (!beginPou(pou, dir, text))
        return false;
    const int before = errorCount();
    openSymbolUses(pou->name, ".vrec", "\n");
    try {
        // The nodes and tokens belong to the parser objects held by parsed, so the whole walk has
        // to finish before it goes out of scope.
        StSource parsed(text, pou->name);
        StParser::ProgramContext* tree = parsed.parse(&StParser::program);
        if (tree)
            visit(tree);
        parsed.reportUnreadTail();
        parsed.reportRepairIfAlone(before);
    } catch (ErrorDesc& e) {
        // Reached by errors raised outside a statement, since visitStatementList handles those
        // thrown within one.
        e.file = pou->name;
        e.report();
    } catch (const std::exception& e) {
        logStream() << "Caught exception " << e.what() << std::endl;
        ErrorDesc(CodeInternalError, 0, 0, e.what(), pou->name).report();
    }
    // Runs after a failed walk too, so the symbol uses gathered up to the error are written.
    symbolUses.flush();
    return errorCount() == before;
}

// Error recovery can leave a rule without some of its children. A null subtree yields noneOperand,
// so callers can pass an optional child without testing it.
std::string StGenerator::operandOf(antlr4::tree::ParseTree* tree)
{
    if (!tree)
        return noneOperand;
    return textOf(visit(tree));
}

// Reports and returns, where a thrown ErrorDesc would abandon the statement. It suits mistakes
// after which the rest of the statement can still be examined.
void StGenerator::reportAtToken(int code_, const std::string& message, antlr4::Token* token)
{
    reportAt(code_, message, lineOf(token), columnOf(token), pou ? pou->name : std::string());
}

// Returns the line index of a CJ that has no target yet; the caller must keep it and add the label
// later with appendToken. The index holds only as long as no line before it is inserted or
// removed. With no condition loaded ahead of it the jump is unconditional, which is how EXIT and
// RETURN use it.
int StGenerator::appendJump()
{
    return code->append({"CJ"});
}

// Places the label at the current end of the code, so whatever is appended next runs when a jump
// arrives. Names come from the shared context, so those of an expanded body and of its caller are
// drawn from one source.
std::string StGenerator::appendLabel()
{
    const std::string label = context->newJumpLabel();
    code->append({"LBL", label});
    return label;
}

// Gives the jumps of the innermost list their target and drops that list. It pairs with the
// push({}) at the start of the construct and must run even when the list is empty, or an outer
// construct would later close the wrong list.
void StGenerator::closeList(std::stack<std::vector<int>>& lists, const std::string& label)
{
    if (lists.empty())
        return;
    const std::vector<int>& jumps = lists.top();
    for (auto it = jumps.rbegin(); it != jumps.rend(); ++it)
        code->appendToken(*it, label);
    lists.pop();
}

// Counterpart of closeList for stacks that hold a single jump per entry, such as the one taken
// when an IF condition is false.
void StGenerator::completeTop(std::stack<int>& jumps, const std::string& label)
{
    if (jumps.empty())
        return;
    code->appendToken(jumps.top(), label);
    jumps.pop();
}

// Sends the RETURN jumps of the unit to one place behind the last statement. Subclasses call it
// through baseVisitProgram and put their ending after it, so an early return still runs that
// ending.
antlrcpp::Any StGenerator::visitProgram(StParser::ProgramContext* ctx)
{
    if (ctx->statementList())
        visit(ctx->statementList());
    if (returnJumps.empty())
        return antlrcpp::Any();
    auto& lines = code->lines();
    // A single RETURN that is the very last line would jump to the line after itself, so it is
    // dropped: with 12 lines its index is 11. A RETURN inside a closing IF does not match, because
    // the label of the IF follows it.
    if (returnJumps.size() == 1 && returnJumps.front() == static_cast<int>(lines.size()) - 1) {
        lines.pop_back();
        returnJumps.clear();
        return antlrcpp::Any();
    }
    // When the unit already ends in a label, that label serves as the target. A RETURN inside a
    // final IF jumps to the end label of the IF and no second label is written.
    int last = code->lastInstruction();
    if (last < 0)
        last = static_cast<int>(lines.size()) - 1;
    std::string label;
    if (code->token(last, 0) == "LBL" && !code->token(last, 1).empty())
        label = code->token(last, 1);
    else
        label = appendLabel();
    for (auto it = returnJumps.rbegin(); it != returnJumps.rend(); ++it)
        code->appendToken(*it, label);
    returnJumps.clear();
    return antlrcpp::Any();
}

antlrcpp::Any StGenerator::visitStatementList(StParser::StatementListContext* ctx)
{
    // The list nests once per statement; walking the chain keeps long sources off the stack.
    std::vector<StParser::StatementListContext*> chain;
    for (auto* c = ctx; c; c = c->statementList())
        chain.push_back(c);
    // The outermost node holds the last statement, so the chain is gathered backwards: for "a; b;
    // c;" it is c, b, a. Walking it in reverse compiles in source order.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        StParser::StatementListContext* c = *it;
        StParser::StatementContext* statement = c->statement();
        const auto semis = c->SEMI();
        try {
            if (statement) {
                // The missing semicolon is reported, yet the statement is still compiled so that
                // its own errors show up in the same run.
                if (semis.empty())
                    reportAtToken(CodeMissingSemicolon, "expectat ';'", statement->getStop());
                visit(statement);
            } else if (!semis.empty()) {
                reportAtToken(CodeInvalidSemicolon, "invalid ';'", semis.front()->getSymbol());
            }
        } catch (ErrorDesc& e) {
            // Ends the error at this statement; the loop goes on with the next one. Exceptions of
            // other types pass through to compileSource.
            e.file = pou->name;
            e.report();
        }
    }
    return antlrcpp::Any();
}

// Statements nest, since an IF or a loop holds lists of further statements, and each level saves
// the temporaries' bases again. The restore therefore has to happen once on each way out: after
// normal completion, after an ErrorDesc and after any other exception.
antlrcpp::Any StGenerator::visitStatement(StParser::StatementContext* ctx)
{
    TempTable& temps = context->temporaries;
    temps.saveBases();
    try {
        if (ctx->children.empty() || !ctx->children.front())
            throw ErrorDesc(CodeSyntaxError, "statement incomplete");
        visit(ctx->children.front());
    } catch (ErrorDesc& e) {
        temps.restoreBases();
        placeAt(e, ctx->getStart());
        throw;
    } catch (...) {
        temps.restoreBases();
        throw;
    }
    temps.restoreBases();
    return antlrcpp::Any();
}

// ---- statements -------------------------------------------------------------------

antlrcpp::Any StGenerator::visitAssignmentStatement(StParser::AssignmentStatementContext* ctx)
{
    if (ctx->errorAssignmentStatement())
        return visit(ctx->errorAssignmentStatement());
    // The target is resolved before the source, so code that computes an index on the left stands
    // ahead of the code for the right side. Without an expression no move is written.
    const std::string target = operandOf(ctx->variable());
    if (ctx->expression()) {
        const std::string source = operandOf(ctx->expression());
        emitAssignment(source, target);
    }
    return antlrcpp::Any();
}

// The first test that fits decides. ":= 5" lacks the variable and reports the left value, "A = 5"
// has an equals sign where ":=" belongs and reports the colon, and what remains lacks its right
// side.
antlrcpp::Any StGenerator::visitErrorAssignmentStatement(StParser::ErrorAssignmentStatementContext* ctx)
{
    if (!ctx->variable())
        reportAtToken(CodeMissingLeftValue, "Assignment statement missing left value", ctx->getStart());
    else if (ctx->EQUAL())
        reportAtToken(CodeMissingColon, "Grammar missing, expectat ':'", ctx->EQUAL()->getSymbol());
    else
        reportAtToken(CodeMissingRightValue, "Assignment statement missing right value", ctx->getStop());
    return antlrcpp::Any();
}

antlrcpp::Any StGenerator::visitSubprogramControlStatement(StParser::SubprogramControlStatementContext* ctx)
{
    if (!ctx->children.empty() && ctx->children.front())
        visit(ctx->children.front());
    return antlrcpp::Any();
}

antlrcpp::Any StGenerator::visitSelectionStatement(StParser::SelectionStatementContext* ctx)
{
    if (!ctx->children.empty() && ctx->children.front())
        visit(ctx->children.front());
    return antlrcpp::Any();
}

antlrcpp::Any StGenerator::visitIterationStatement(StParser::IterationStatementContext* ctx)
{
    if (!ctx->children.empty() && ctx->children.front())
        visit(ctx->children.front());
    return antlrcpp::Any();
}

// For IF a THEN s1 ELSIF b THEN s2 ELSE s3 the code becomes LDI a, CJ L1, s1, CJ L3, LBL L1, LDI
// b, CJ L2, s2, CJ L3, LBL L2, s3, LBL L3. LDI loads the inverted condition, so the jump is taken
// when the condition is false. The jumps to L3 gather in the list pushed here.
antlrcpp::Any StGenerator::visitIfStatement(StParser::IfStatementContext* ctx)
{
    endJumpLists.push({});
    const std::string c = operandOf(ctx->expression());
    code->append({"LDI", c});
    falseJumps.push(appendJump());
    code->markBlockStart();
    if (ctx->statementList(0))
        visit(ctx->statementList(0));
    if (ctx->elsifStatementList())
        visit(ctx->elsifStatementList());
    const bool hasElse = ctx->ELSE() != nullptr;
    // Keeps a branch that has run from falling into the ELSE part. It must precede the label
    // below, where the false jump lands.
    if (hasElse)
        endJumpLists.top().push_back(appendJump());
    const std::string l = appendLabel();
    completeTop(falseJumps, l);
    // Without ELSE, the label for the false condition is also the end of the statement, so the
    // jumps out of earlier branches go there too.
    std::string e = l;
    if (hasElse) {
        code->markBlockStart();
        if (ctx->statementList(1))
            visit(ctx->statementList(1));
        e = appendLabel();
    }
    closeList(endJumpLists, e);
    return antlrcpp::Any();
}

antlrcpp::Any StGenerator::visitElsifStatementList(StParser::ElsifStatementListContext* ctx)
{
    // The list nests like a statement list, with the last ELSIF outermost, so the parts are
    // collected first and visited in reverse to get source order.
    std::vector<StParser::ElsifStatementContext*> parts;
    for (auto* c = ctx; c; c = c->elsifStatementList())
        if (c->elsifStatement())
            parts.push_back(c->elsifStatement());
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        visit(*it);
    return antlrcpp::Any();
}

// Closes the branch before it, then opens its own. The previous branch jumps to the end, and its
// pending false jump lands on the label in front of this condition, so b is evaluated only when a
// was false. The new false jump is left for the next ELSIF or for visitIfStatement.
antlrcpp::Any StGenerator::visitElsifStatement(StParser::ElsifStatementContext* ctx)
{
    if (!endJumpLists.empty())
        endJumpLists.top().push_back(appendJump());
    const std::string l = appendLabel();
    completeTop(falseJumps, l);
    const std::string c = operandOf(ctx->expression());
    code->append({"LDI", c});
    falseJumps.push(appendJump());
    code->markBlockStart();
    if (ctx->statementList())
        visit(ctx->statementList());
    return antlrcpp::Any();
}

// The selector is evaluated once, ahead of the elements, and its operand is compared again in each
// list entry. It sits on a stack because a CASE inside an element has its own selector. The first
// matching element runs and jumps to the end, so later ones are not tried.
antlrcpp::Any StGenerator::visitCaseStatement(StParser::CaseStatementContext* ctx)
{
    endJumpLists.push({});
    caseSelectors.push(operandOf(ctx->expression()));
    const auto elements = ctx->caseElement();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) {
            endJumpLists.top().push_back(appendJump());
            // The previous element's "no match" jump lands here, behind the jump that ends its
            // body, directly before the tests of the next element.
            completeTop(caseNextJumps, appendLabel());
        }
        visit(elements[i]);
    }
    caseSelectors.pop();
    std::string e;
    if (ctx->ELSE()) {
        endJumpLists.top().push_back(appendJump());
        completeTop(caseNextJumps, appendLabel());
        code->markBlockStart();
        if (ctx->statementList())
            visit(ctx->statementList());
        e = appendLabel();
    } else {
        // Without ELSE, a selector that matched nothing in the last element goes straight to the
        // end label.
        e = appendLabel();
        completeTop(caseNextJumps, e);
    }
    closeList(endJumpLists, e);
    return antlrcpp::Any();
}

antlrcpp::Any StGenerator::visitCaseElement(StParser::CaseElementContext* ctx)
{
    // The first entry of the list has to find lastClass() at 0; otherwise it would append an ANB
    // with no earlier test of this list to join.
    code->markBlockStart();
    if (ctx->caseList())
        visit(ctx->caseList());
    // Taken when no entry matched, because the entries build the inverted condition.
    // visitCaseStatement supplies its target.
    caseNextJumps.push(appendJump());
    code->markBlockStart();
    if (ctx->statementList())
        visit(ctx->statementList());
    return antlrcpp::Any();
}

antlrcpp::Any StGenerator::visitCaseList(StParser::CaseListContext* ctx)
{
    std::vector<StParser::CaseListElementContext*> entries;
    for (auto* c = ctx; c; c = c->caseList())
        if (c->caseListElement())
            entries.push_back(c->caseListElement());
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        visit(*it);
    return antlrcpp::Any();
}

// Emits the test for "does not match", joined by AND over the list. For "1, 3..5" that is s <> 1
// AND (s < 3 OR s > 5). With s = 4 the second part is false, the jump is not taken and the body
// runs; with s = 7 both parts are true and the element is skipped.
antlrcpp::Any StGenerator::visitCaseListElement(StParser::CaseListElementContext* ctx)
{
    if (caseSelectors.empty())
        return antlrcpp::Any();
    const std::string s = caseSelectors.top();
    // Read before anything is appended for this entry, since the comparisons below would
    // themselves count as loaded code. It tells whether an earlier entry's test is waiting to be
    // joined by ANB.
    const bool loaded = code->lastClass() != 0;
    const std::string a = operandOf(ctx->constant(0));
    if (ctx->DOTDOT()) {
        emitRelational("<", s, a, 0, "LD");
        const std::string b = operandOf(ctx->constant(1));
        emitRelational(">", s, b, 0, "OR");
    } else {
        emitRelational("<>", s, a, 0, "LD");
    }
    if (loaded)
        code->append({"ANB"});
    return antlrcpp::Any();
}

// The layout is: start assignment, step, head label, end value, exit test, jump out, body,
// increment, jump back. The step is computed once before the label, while code for the end value
// stands behind it and so runs again on each pass. The test comes before the body, so a loop whose
// start is already past its end runs zero times.
antlrcpp::Any StGenerator::visitForStatement(StParser::ForStatementContext* ctx)
{
    endJumpLists.push({});
    exitJumpLists.push({});
    const std::string v = operandOf(ctx->controlVariable());
    const std::string a = operandOf(ctx->expression(0));
    emitAssignment(a, v);
    // A folded step sets its flags once, where it is written, as a computed one does.
    const std::string st =
        ctx->BY() ? settledConstant(operandOf(ctx->expression(2)), context->typeOf(v).type) : std::string("$1");
    const TypeDesc stType = context->typeOf(st);
    const std::string h = appendLabel();
    // A folded end value sets its flags before the comparisons, not between them.
    const std::string e = settledConstant(operandOf(ctx->expression(1)), context->typeOf(v).type);
    // The sign of a constant step is known here, so a single comparison is enough: v > e leaves an
    // upward loop, v < e a downward one.
    if (stType.flags & FlagConst) {
        std::string value;
        // The step may be a constant held by the register table or a declared constant label; its
        // initial text is looked up in that order.
        if (Label* entry = registers->find(st)) {
            value = entry->initialText();
        } else {
            std::size_t consumed = 0;
            if (Label* label = context->findLabel(splitText(st, "."), consumed))
                value = label->initialText();
        }
        // The text starts with a prefix letter, so the sign stands second: "K-2" counts down, "K2"
        // counts up. An empty or one-character text counts as positive.
        const bool negative = value.size() > 1 && value[1] == '-';
        emitRelational(negative ? "<" : ">", v, e, 0, "LD");
    } else {
        // The direction is known only at run time, so both cases are tested: (st > 0 AND v > e) OR
        // (st <= 0 AND v < e). With st = -1, v = 0 and e = 1 the first half is false and the
        // second is true, so the loop ends. ORB joins the two halves.
        emitRelational(">", st, "$0", 0, "LD");
        emitRelational(">", v, e, 0, "AND");
        emitRelational("<=", st, "$0", 0, "LD");
        emitRelational("<", v, e, 0, "AND");
        code->append({"ORB"});
    }
    forExitJumps.push(appendJump());
    code->markBlockStart();
    if (ctx->statementList())
        visit(ctx->statementList());
    // The control variable is passed as the target, so the sum goes back into it; the expression
    // levels pass an empty target and use the returned operand instead.
    emitArithmetic("+", v, st, v);
    code->append({"CJ", h});
    const std::string x = appendLabel();
    completeTop(forExitJumps, x);
    closeList(endJumpLists, x);
    closeList(exitJumpLists, x);
    return antlrcpp::Any();
}

antlrcpp::Any StGenerator::visitControlVariable(StParser::ControlVariableContext* ctx)
{
    return operandOf(ctx->variable());
}

antlrcpp::Any StGenerator::visitWhileStatement(StParser::WhileStatementContext* ctx)
{
    endJumpLists.push({});
    exitJumpLists.push({});
    // The head label precedes the condition, so its code runs again before each pass.
    const std::string h = appendLabel();
    const std::string c = operandOf(ctx->expression());
    code->append({"LDI", c});
    whileExitJumps.push(appendJump());
    code->markBlockStart();
    if (ctx->statementList())
        visit(ctx->statementList());
    code->append({"CJ", h});
    const std::string x = appendLabel();
    completeTop(whileExitJumps, x);
    closeList(endJumpLists, x);
    closeList(exitJumpLists, x);
    return antlrcpp::Any();
}

// The body comes before the test, so it runs at least once. LDI inverts the condition, so the jump
// back is taken while it is false and the loop ends when it becomes true.
antlrcpp::Any StGenerator::visitRepeatStatement(StParser::RepeatStatementContext* ctx)
{
    endJumpLists.push({});
    exitJumpLists.push({});
    const std::string h = appendLabel();
    if (ctx->statementList())
        visit(ctx->statementList());
    const std::string c = operandOf(ctx->expression());
    code->append({"LDI", c});
    code->append({"CJ", h});
    std::string closing = h;
    // Leaving at the end needs no jump, so a label behind the loop is written only when an EXIT
    // needs a target. Otherwise the lists are empty and closing them merely pops them.
    if (!endJumpLists.top().empty() || !exitJumpLists.top().empty())
        closing = appendLabel();
    closeList(endJumpLists, closing);
    closeList(exitJumpLists, closing);
    return antlrcpp::Any();
}

// The jump joins the list of the innermost loop. IF and CASE push no exit list, so an EXIT inside
// them still leaves the loop around them.
antlrcpp::Any StGenerator::visitExitStatement(StParser::ExitStatementContext* ctx)
{
    if (exitJumpLists.empty()) {
        code->appendLine("// INVALID EXIT");
        // Compiled as nothing, it would let the statements after it run.
        throw ErrorDesc(CodeExitOutsideLoop, lineOf(ctx->getStart()), columnOf(ctx->getStart()), "EXIT outside a loop",
                        std::string());
    }
    code->appendLine("// EXIT");
    exitJumpLists.top().push_back(appendJump());
    return antlrcpp::Any();
}

// The target is filled in by visitProgram. An expanded block is compiled by its own generator, so
// a RETURN there leaves only the inlined body and the caller's code continues behind it.
antlrcpp::Any StGenerator::visitReturnStatement(StParser::ReturnStatementContext*)
{
    returnJumps.push_back(appendJump());
    return antlrcpp::Any();
}

// ---- expressions ------------------------------------------------------------------

template <class Ctx, class Fold>
std::string StGenerator::binaryLevel(Ctx* ctx, Ctx* (Ctx::*self)(), Fold fold)
{
    // Left-associative chains nest to the left; folding them in a loop keeps
    // long expressions off the stack.
    std::vector<Ctx*> chain;
    // The member pointer self reads the left operand of the same level and gives null at the
    // leftmost node. For a - b - c the chain is (a - b - c), (a - b), a.
    for (Ctx* c = ctx; c; c = (c->*self)())
        chain.push_back(c);
    std::string value;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        try {
            // The leftmost node gets a null left side and simply yields its operand; later ones
            // combine it with their right operand. In a - b - c this gives a, then a - b, then
            // that result minus c.
            value = fold(*it, it == chain.rbegin() ? nullptr : &value);
        } catch (ErrorDesc& e) {
            placeAt(e, (*it)->getStart());
            throw;
        }
    }
    return value;
}

// The right operand is evaluated before emitLogic combines the two, with no jump around it. A
// function call on the right of OR therefore runs even when the left side is already true; AND and
// XOR work the same way.
antlrcpp::Any StGenerator::visitExpression(StParser::ExpressionContext* ctx)
{
    return binaryLevel(ctx, &StParser::ExpressionContext::expression,
                       [this](StParser::ExpressionContext* c, const std::string* left) {
                           const std::string r = operandOf(c->xorExpression());
                           return left ? emitLogic("OR", *left, r) : r;
                       });
}

antlrcpp::Any StGenerator::visitXorExpression(StParser::XorExpressionContext* ctx)
{
    return binaryLevel(ctx, &StParser::XorExpressionContext::xorExpression,
                       [this](StParser::XorExpressionContext* c, const std::string* left) {
                           const std::string r = operandOf(c->andExpression());
                           return left ? emitLogic("XOR", *left, r) : r;
                       });
}

antlrcpp::Any StGenerator::visitAndExpression(StParser::AndExpressionContext* ctx)
{
    return binaryLevel(ctx, &StParser::AndExpressionContext::andExpression,
                       [this](StParser::AndExpressionContext* c, const std::string* left) {
                           const std::string r = operandOf(c->comparison());
                           return left ? emitLogic("AND", *left, r) : r;
                       });
}

// Passing 1 makes the comparison deliver an operand that outer levels can use, while CASE and FOR
// pass 0 and use it only as a condition. In a chain such as a = b = c, the result of a = b is what
// gets compared with c.
antlrcpp::Any StGenerator::visitComparison(StParser::ComparisonContext* ctx)
{
    return binaryLevel(ctx, &StParser::ComparisonContext::comparison,
                       [this](StParser::ComparisonContext* c, const std::string* left) {
                           const std::string r = operandOf(c->equExpression());
                           if (!left)
                               return r;
                           const std::string op = c->comparisonOp() ? c->comparisonOp()->getText() : "=";
                           return emitRelational(op, *left, r, 1, "LD");
                       });
}

antlrcpp::Any StGenerator::visitEquExpression(StParser::EquExpressionContext* ctx)
{
    return binaryLevel(ctx, &StParser::EquExpressionContext::equExpression,
                       [this](StParser::EquExpressionContext* c, const std::string* left) {
                           const std::string r = operandOf(c->addExpression());
                           if (!left)
                               return r;
                           // The fallback operator applies when the tree has a left side but no
                           // operator node.
                           const std::string op = c->equExpressionOp() ? c->equExpressionOp()->getText() : "<";
                           return emitRelational(op, *left, r, 1, "LD");
                       });
}

antlrcpp::Any StGenerator::visitAddExpression(StParser::AddExpressionContext* ctx)
{
    return binaryLevel(ctx, &StParser::AddExpressionContext::addExpression,
                       [this](StParser::AddExpressionContext* c, const std::string* left) {
                           const std::string r = operandOf(c->term());
                           if (!left)
                               return r;
                           const std::string op = c->addExpressionOp() ? c->addExpressionOp()->getText() : "+";
                           // The empty last argument names no target, so the result is taken from
                           // the returned operand.
                           return emitArithmetic(op, *left, r, std::string());
                       });
}

antlrcpp::Any StGenerator::visitTerm(StParser::TermContext* ctx)
{
    return binaryLevel(ctx, &StParser::TermContext::term, [this](StParser::TermContext* c, const std::string* left) {
        const std::string r = operandOf(c->powerExpression());
        if (!left)
            return r;
        const std::string op = c->termOp() ? c->termOp()->getText() : "*";
        return emitArithmetic(op, *left, r, std::string());
    });
}

// Powers group to the left like the other levels: 2 ** 3 ** 2 is (2 ** 3) ** 2 = 64, not 2 ** 9 =
// 512.
antlrcpp::Any StGenerator::visitPowerExpression(StParser::PowerExpressionContext* ctx)
{
    return binaryLevel(ctx, &StParser::PowerExpressionContext::powerExpression,
                       [this](StParser::PowerExpressionContext* c, const std::string* left) {
                           const std::string r = operandOf(c->unaryExpression());
                           return left ? emitArithmetic("**", *left, r, std::string()) : r;
                       });
}

antlrcpp::Any StGenerator::visitComparisonOp(StParser::ComparisonOpContext* ctx)
{
    return ctx->getText();
}
antlrcpp::Any StGenerator::visitEquExpressionOp(StParser::EquExpressionOpContext* ctx)
{
    return ctx->getText();
}
antlrcpp::Any StGenerator::visitAddExpressionOp(StParser::AddExpressionOpContext* ctx)
{
    return ctx->getText();
}
antlrcpp::Any StGenerator::visitTermOp(StParser::TermOpContext* ctx)
{
    return ctx->getText();
}
antlrcpp::Any StGenerator::visitUnsignedInteger(StParser::UnsignedIntegerContext* ctx)
{
    return ctx->getText();
}
antlrcpp::Any StGenerator::visitUnsignedReal(StParser::UnsignedRealContext* ctx)
{
    return ctx->getText();
}

antlrcpp::Any StGenerator::visitUnaryExpression(StParser::UnaryExpressionContext* ctx)
{
    try {
        const std::string x = operandOf(ctx->primaryExpression());
        // Negation is written as a subtraction from $0, so it follows the type handling of
        // ordinary arithmetic.
        if (ctx->MINUS())
            return emitArithmetic("-", "$0", x, std::string());
        if (ctx->NOT())
            return emitLogic("NOT", x, std::string());
        return x;
    } catch (ErrorDesc& e) {
        placeAt(e, ctx->getStart());
        throw;
    }
}

antlrcpp::Any StGenerator::visitPrimaryExpression(StParser::PrimaryExpressionContext* ctx)
{
    try {
        antlr4::tree::ParseTree* child = nullptr;
        if (ctx->constant())
            child = ctx->constant();
        else if (ctx->variable())
            child = ctx->variable();
        else if (ctx->expression())
            child = ctx->expression();
        else if (ctx->functionInvocation())
            child = ctx->functionInvocation();
        // If none of the four alternatives is present, child stays null and the result is
        // noneOperand.
        return operandOf(child);
    } catch (ErrorDesc& e) {
        placeAt(e, ctx->getStart());
        throw;
    }
}

// A sign that is part of the constant is joined to the digits before conversion, so -32768 is
// converted as one literal and stays within 16 bits. An identifier is tried as a declared name
// first and as a register address second.
antlrcpp::Any StGenerator::visitConstant(StParser::ConstantContext* ctx)
{
    const std::string sign = ctx->sign() ? textOf(visit(ctx->sign())) : std::string();
    if (ctx->unsignedInteger())
        return integerLiteral(sign + ctx->unsignedInteger()->getText(), ctx->getStart());
    if (ctx->unsignedReal())
        return registers->realConstant("E" + sign + ctx->unsignedReal()->getText());
    if (ctx->identifier()) {
        // A sign before a variable: -a is the negation of a, +a is a.
        const std::string name = toUpperCopy(ctx->identifier()->getText());
        std::string operand;
        bool known = false;
        // typeOf throws for a name that is not declared; that is the signal to try the name as a
        // register address.
        try {
            context->typeOf(name);
            operand = name;
            known = true;
        } catch (const ErrorDesc&) {
            operand = registers->address(name, true);
            known = isRegisterName(operand);
        }
        // Returns early for a name that was found. An unknown one leaves t empty and ends in the
        // "undefined" report below.
        if (known) {
            writeSymbolUse(operand, lineOf(ctx->identifier()->getStart()), columnOf(ctx->identifier()->getStart()));
            return sign == "-" ? emitArithmetic("-", "$0", operand, std::string()) : operand;
        }
    }
    std::string t;
    if (ctx->bool_())
        t = textOf(visit(ctx->bool_()));
    else if (ctx->string())
        t = textOf(visit(ctx->string()));
    else if (ctx->sign())
        t = sign;
    // A sign alone names nothing: -MAXVAL is no constant (the register table
    // would take "-" for a real number).
    if (!isRegisterName(t) && !ctx->identifier())
        t = registers->operand(t, false);
    if (!isRegisterName(t)) {
        // Reported rather than thrown, so the remaining operands of the expression are still
        // examined.
        reportAtToken(CodeUndefinedConstant, "'" + ctx->getText() + "' undefined", ctx->getStart());
        return noneOperand;
    }
    return t;
}

std::string StGenerator::integerLiteral(const std::string& text, antlr4::Token* at)
{
    // Digits beyond any width are refused here rather than wrapped.
    const std::string digits = text[0] == '-' ? text.substr(1) : text;
    // Leading zeros do not count towards the length. For "000" nothing but zeros is found, min()
    // turns npos into the size, and zero digits are significant.
    const std::size_t significant = std::min(digits.find_first_not_of('0'), digits.size());
    long long value = 0;
    // The length is tested first, so std::stoll never sees a number too long for it; ten digits
    // fit a long long easily. 2147483648 passes the length test and fails the range test, while
    // -2147483648 is accepted.
    if (digits.size() - significant > 10 || (value = std::stoll(text)) < INT32_MIN || value > INT32_MAX)
        throw ErrorDesc(CodeConstantRange, lineOf(at), columnOf(at), "constant '" + text + "' out of range of DWORD",
                        std::string());
    // The K prefix goes in front of the sign, as in "K-5"; visitForStatement relies on this when
    // it looks for the minus in second place.
    if (value >= -32768 && value <= 32767)
        return registers->intConstant("K" + text, true);
    // Beyond 16 bits: a DWORD constant, refused where a WORD is wanted.
    ConstantWidths widths;
    widths.dword = value;
    widths.fitsWord = false;
    widths.literal = text;
    widths.line = lineOf(at);
    widths.column = columnOf(at);
    return registers->widthConstant(widths);
}

// A plus yields an empty string, so "+5" and "5" give the same constant.
antlrcpp::Any StGenerator::visitSign(StParser::SignContext* ctx)
{
    return ctx->MINUS() ? std::string("-") : std::string();
}

antlrcpp::Any StGenerator::visitBool_(StParser::Bool_Context* ctx)
{
    return toUpperCopy(ctx->getText()) == "TRUE" ? std::string("$5") : std::string("$6");
}

antlrcpp::Any StGenerator::visitString(StParser::StringContext* ctx)
{
    return registers->stringConstant(ctx->getText());
}

antlrcpp::Any StGenerator::visitIdentifier(StParser::IdentifierContext* ctx)
{
    // Names are compared in upper case throughout the generator, including the argument names of a
    // call.
    return toUpperCopy(ctx->getText());
}

// An index that is itself indexed cannot stand inside brackets. For A[B[2]] the value of B[2] is
// moved to a temporary T and the operand becomes A[T].
std::string StGenerator::flattenIndex(const std::string& index)
{
    const std::string t = context->newTemp(context->typeOf(index));
    emitAssignment(index, t);
    return t;
}

// Builds the full operand text from name, index and members, then checks it: first as a declared
// variable, then as a register address. What is neither is reported at the first token and
// replaced by noneOperand, so the rest of the statement is still checked.
antlrcpp::Any StGenerator::visitVariable(StParser::VariableContext* ctx)
{
    antlr4::Token* first = ctx->getStart();
    try {
        std::string n = ctx->identifier() ? textOf(visit(ctx->identifier())) : noneOperand;
        // Holds the name recorded as a symbol use: the bare identifier for a declared variable,
        // the resolved register for an address, and nothing after an error. The operand itself,
        // with index and members, is kept in result.
        std::string u = n;
        if (ctx->expression()) {
            std::string i = settledConstant(operandOf(ctx->expression()), ValueWord);
            if (splitIndex(i, nullptr, nullptr))
                i = flattenIndex(i);
            n += "[" + i + "]";
        }
        for (StParser::MemberVariableContext* m : ctx->memberVariable())
            n += textOf(visit(m));
        std::string result = n;
        try {
            context->typeOf(n);
        } catch (ErrorDesc& e) {
            u = registers->address(n, true);
            if (isRegisterName(u)) {
                result = u;
            } else {
                u.clear();
                e.line = lineOf(first);
                e.column = columnOf(first);
                e.file = pou->name;
                e.report();
                result = noneOperand;
            }
        }
        if (!u.empty())
            writeSymbolUse(u, lineOf(first), columnOf(first));
        return result;
    } catch (ErrorDesc& e) {
        placeAt(e, first);
        throw;
    }
}

antlrcpp::Any StGenerator::visitMemberVariable(StParser::MemberVariableContext* ctx)
{
    // Static, so the expression is compiled once. It has to match the whole index, one name
    // followed by one bracketed name, which is the form flattenIndex must resolve first.
    static const std::regex indexed("([%_A-Z0-9]+)\\[([%_A-Z0-9]+)\\]");
    std::string text = "." + (ctx->identifier() ? textOf(visit(ctx->identifier())) : noneOperand);
    if (ctx->expression()) {
        std::string i = settledConstant(operandOf(ctx->expression()), ValueWord);
        if (std::regex_match(i, indexed))
            i = flattenIndex(i);
        text += "[" + i + "]";
    }
    return text;
}

// ---- calls -------------------------------------------------------------------------

int StGenerator::inputCount(const CallFrame& frame) const
{
    // For an entry of the function table the enable argument is one of the parameters and is
    // counted. For a declared unit only VAR_INPUT labels count, so in-out labels cannot be
    // supplied by position.
    if (frame.entry)
        return static_cast<int>(frame.entry->parameters.size());
    if (!frame.callee)
        return 0;
    int n = 0;
    for (const Label& l : frame.callee->labels)
        n += l.declClass == DeclVarInput ? 1 : 0;
    return n;
}

void StGenerator::emitCallWithoutArguments(CallFrame& frame, antlr4::Token* at)
{
    if (inputCount(frame) != 0) {
        // Inputs left unset would make a call with stale values; nothing is emitted.
        reportAtToken(CodeParameterCount, "parameter number error", at);
        return;
    }
    if (frame.entry)
        appendCall(*code, frame, {frame.calleeName()});
    else if (frame.callee)
        code->append({"CALL", frame.calleeName()});
}

// Handles calls written as statements, to function blocks as well as to functions and subprograms.
// Arguments are visited first, since they fill the instance and the renames, and only then is a
// block expanded. A block called with no arguments is accepted: its instance keeps the inputs it
// had.
antlrcpp::Any StGenerator::visitFbInvocation(StParser::FbInvocationContext* ctx)
{
    const std::string name = ctx->identifier() ? textOf(visit(ctx->identifier())) : noneOperand;
    CallFrame* f = calls->push(name);
    if (!f) {
        code->append({"//", name});
        throw ErrorDesc(CodeUndefinedFunction, lineOf(ctx->getStart()), columnOf(ctx->getStart()),
                        "function '" + name + "' undefined.", std::string());
    }
    // Created only after the null test, because the guard takes the top frame to be the one this
    // call pushed.
    FrameGuard guard(calls);
    const bool block = f->callee && f->callee->kind == PouKind::FB;
    if (ctx->parameterList())
        visit(ctx->parameterList());
    else if (ctx->assignmentParameterList()) {
        // Only a block's expansion reads arguments by name: any other call would be dropped.
        if (!block) {
            antlr4::Token* at = ctx->assignmentParameterList()->getStart();
            throw ErrorDesc(CodeNamedArguments, lineOf(at), columnOf(at),
                            "function '" + name + "' takes its arguments in order, not by name", std::string());
        }
        visit(ctx->assignmentParameterList());
    } else if (!block)
        emitCallWithoutArguments(*f, ctx->RPAREN() ? ctx->RPAREN()->getSymbol() : ctx->getStop());
    if (block)
        expandFbCall();
    return antlrcpp::Any();
}

// Handles calls inside expressions, so the callee must deliver a value: a declared unit has to be
// a function with a result label, a table entry needs a non-zero return type. This is checked
// before the arguments are visited, so a refused call emits no code for them.
antlrcpp::Any StGenerator::visitFunctionInvocation(StParser::FunctionInvocationContext* ctx)
{
    const std::string name = ctx->identifier() ? textOf(visit(ctx->identifier())) : noneOperand;
    antlr4::Token* first = ctx->getStart();
    CallFrame* f = calls->push(name);
    if (!f) {
        code->append({"//", name});
        throw ErrorDesc(CodeUndefinedFunction, lineOf(first), columnOf(first), "function '" + name + "' undefined.",
                        std::string());
    }
    FrameGuard guard(calls);
    const bool yields =
        f->callee ? f->callee->kind == PouKind::Function && hasResultLabel(*f->callee) : f->entry && f->entry->ret != 0;
    if (!yields) {
        code->append({"//", name});
        throw ErrorDesc(CodeNoReturnValue, lineOf(first), columnOf(first),
                        "function '" + name + "' has no return value .", std::string());
    }
    if (ctx->parameterList())
        visit(ctx->parameterList());
    else
        emitCallWithoutArguments(*f, ctx->RPAREN() ? ctx->RPAREN()->getSymbol() : ctx->getStop());
    const std::string result = f->resultName();
    // A table function's result name is handed on as it is. Only declared functions need the copy
    // below.
    if (!f->callee)
        return result;
    // The function's RESULT is one place for every call: a second call in the same
    // expression would overwrite the first one's value before it is used.
    const std::string t = context->newTemp(context->typeOf(result));
    emitAssignment(result, t);
    return t;
}

// Passes arguments by position in one of three ways: a table function gets them as operands of a
// single instruction, a block instance gets them in its members, and other declared units in the
// places named by inputName. A wrong count is reported before any argument is evaluated.
antlrcpp::Any StGenerator::visitParameterList(StParser::ParameterListContext* ctx)
{
    CallFrame* f = calls->top();
    if (!f)
        return antlrcpp::Any();
    const auto expressions = ctx->expression();
    if (static_cast<int>(expressions.size()) != inputCount(*f)) {
        reportAtToken(CodeParameterCount, "parameter number error", ctx->getStart());
        return antlrcpp::Any();
    }
    CodeLine tokens;
    if (f->entry)
        tokens.push_back(f->calleeName());
    // A call inside a later argument runs before that argument is passed: when it calls
    // the same function it would overwrite the inputs passed so far (and code of its own
    // would split an enable condition from its instruction). Arguments up to the last
    // one holding a call are therefore all evaluated before the first one is passed.
    std::size_t evaluatedFirst = 0;
    // Starts at 1 because a call in the first argument runs before anything has been passed. For
    // F(a, G(b), c) evaluatedFirst is 2: a and G(b) are evaluated ahead, c only when its turn
    // comes.
    for (std::size_t i = 1; i < expressions.size(); ++i)
        if (holdsCall(expressions[i]))
            evaluatedFirst = i + 1;
    std::vector<std::string> early;
    for (std::size_t i = 0; i < evaluatedFirst; ++i)
        early.push_back(operandOf(expressions[i]));
    for (std::size_t i = 0; i < expressions.size(); ++i) {
        const std::string a = i < evaluatedFirst ? early[i] : operandOf(expressions[i]);
        const TypeDesc type = context->typeOf(a);
        const Label* input = f->callee ? inputLabel(*f->callee, i) : nullptr;
        bool fits = false;
        if (f->entry) {
            const FunctionParam& p = f->entry->parameters[i];
            // A parameter kind other than 0 demands exactly those flags. Kind 0 takes any operand
            // except the counter and timer coils.
            const bool kindFits =
                p.kind != 0 ? type.flags == p.kind : (type.flags & (FlagCntCoil | FlagCnt32Coil | FlagTmrCoil)) == 0;
            fits = p.type == type.type && kindFits;
        } else if (input) {
            // A numeric constant fits any numeric input, as it does in an assignment.
            fits = input->type.accepts(type, false) || type.accepts(input->type, false);
        }
        if (!fits) {
            reportAtToken(CodeTypeError, "type error", expressions[i]->getStart());
            return antlrcpp::Any();
        }
        // The enable argument becomes the condition in front of the instruction instead of an
        // operand. One that is always true needs no LD, because the statement already starts from
        // TRUE.
        if (i == 0 && f->hasEnable()) {
            if (!(type.flags & FlagAlwaysTrue))
                code->append({"LD", a});
        } else if (f->entry) {
            tokens.push_back(a);
        } else if (input && f->callee->kind == PouKind::FB && !f->instanceName.empty()) {
            // An instance keeps its inputs in its own members; the block's labels have no place.
            emitAssignment(a, f->instanceName + "." + toUpperCopy(input->name));
        } else {
            emitAssignment(a, f->inputName(static_cast<int>(i)));
        }
    }
    // A function block gets no CALL here; visitFbInvocation expands it once this visit returns.
    if (f->entry) {
        appendCall(*code, *f, tokens);
    } else if (f->callee && (f->callee->kind == PouKind::Function || f->callee->kind == PouKind::SubProgram)) {
        // A subprogram gets its inputs like a function; without the call they would be set for nothing.
        code->append({"CALL", f->calleeName()});
    }
    return antlrcpp::Any();
}

antlrcpp::Any StGenerator::visitAssignmentParameterList(StParser::AssignmentParameterListContext* ctx)
{
    for (StParser::AssignmentParameterContext* p : ctx->assignmentParameter())
        visit(p);
    return antlrcpp::Any();
}

antlrcpp::Any StGenerator::visitAssignmentParameter(StParser::AssignmentParameterContext* ctx)
{
    CallFrame* f = calls->top();
    if (!f)
        return antlrcpp::Any();
    const std::string name = ctx->identifier() ? textOf(visit(ctx->identifier())) : noneOperand;
    // A name the callee does not declare would bind nothing, and the argument would be lost.
    if (ctx->identifier() && f->callee && !hasLabelNamed(*f->callee, name)) {
        antlr4::Token* at = ctx->identifier()->getStart();
        const std::string owner = f->instanceName.empty() ? f->callee->name : f->instanceName;
        throw ErrorDesc(CodeSymbolNotFound, lineOf(at), columnOf(at), "symobl '" + owner + "." + name + "' not found",
                        std::string());
    }
    const std::string a = operandOf(ctx->expression());
    const TypeDesc type = context->typeOf(a);
    if (type.flags & FlagConst)
        emitAssignment(a, f->instanceName + "." + name);
    else
        f->renames[name] = a;
    return antlrcpp::Any();
}

// ---- unit endings --------------------------------------------------------------------

antlrcpp::Any StProgramGenerator::visitProgram(StParser::ProgramContext* ctx)
{
    // Runs first, so the label that RETURN jumps to stands ahead of FEND and not behind it.
    baseVisitProgram(ctx);
    code->append({"FEND"});
    return antlrcpp::Any();
}

antlrcpp::Any StFBGenerator::visitProgram(StParser::ProgramContext* ctx)
{
    // Has to come before the walk, which fills the register table with the constants of this unit.
    registers->reset();
    return baseVisitProgram(ctx);
}

// Wraps the body as a subroutine that saves and restores the index registers it uses. How many it
// uses is known only after the body is compiled, so eight unfinished save lines are written first
// and completed or disabled afterwards.
antlrcpp::Any StFunctionGenerator::visitProgram(StParser::ProgramContext* ctx)
{
    function_ = pou;
    // Cleared before the walk so that the count read afterwards covers this function alone.
    context->indexRegistersUsed = 0;
    code->append({"LBL", pouLabel(*function_)});
    int saves[8];
    for (int i = 0; i < 8; ++i)
        saves[i] = code->append({"DMOV", registerName(7 + i)});
    baseVisitProgram(ctx);
    // Limited to 8, the number of save lines reserved above.
    const int used = std::min(context->indexRegistersUsed, 8);
    for (int i = 0; i < 8; ++i) {
        const std::string temp = "%%" + std::to_string(i);
        if (i < used) {
            // With two registers used, the first two save lines get %%0 and %%1 as targets,
            // matching restores are appended behind the body, and the other six lines are
            // disabled. The label for RETURN comes before the restores, so an early return
            // restores the registers as well.
            code->appendToken(saves[i], temp);
            // Counted on both lines, so the save slot stays taken until the restore.
            if (TempEntry* t = context->findTemp(temp))
                ++t->useCount;
            code->append({"DMOV", temp, registerName(7 + i)});
        } else {
            // The line is turned into a comment rather than removed, because removing it would
            // shift the lines that the remaining entries of saves point to.
            code->setToken(saves[i], 0, "//");
        }
    }
    code->append({"SRET"});
    return antlrcpp::Any();
}

}  // namespace tvcc
