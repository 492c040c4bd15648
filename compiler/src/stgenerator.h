// The structured-text generator: walks the parse tree of one POU and writes
// its instruction lines, calling function blocks by compiling their bodies in
// place. Three subclasses add the end of a program, a function or a block.
#pragma once

#include "generatorbase.h"

#include "StBaseVisitor.h"

#include <stack>
#include <string>
#include <vector>

namespace tvcc {

// Turns a structured-text parse tree into code through the virtual visit methods: a visited node
// dispatches to the override for its rule, and results travel up as Any. A visit method receives
// only its context, so what a statement must share with the nodes inside it goes through the
// protected stacks, whose tops belong to the innermost open construct. Jumps are written before
// their target label exists, so their numbers wait in these members until a label completes them.
// The derived generators override only visitProgram and reach the common walk through
// baseVisitProgram.
class StGenerator : public StBaseVisitor, public GeneratorBase
{
public:
    // The three raw pointers are not released at this level, because the destructor is defaulted.
    StGenerator(CompileContext* context, CallStack* calls, CodeBuffer* code);
    ~StGenerator() override = default;

    // True when no error was reported while the source was compiled.
    bool compileSource(PouInfo* pou, const std::string& outputDir);

    // The derived generators replace this method, so a visit of the root node lands in their
    // version first.
    antlrcpp::Any visitProgram(StParser::ProgramContext* ctx) override;
    antlrcpp::Any visitStatementList(StParser::StatementListContext* ctx) override;
    antlrcpp::Any visitIdentifier(StParser::IdentifierContext* ctx) override;
    antlrcpp::Any visitConstant(StParser::ConstantContext* ctx) override;
    antlrcpp::Any visitUnsignedInteger(StParser::UnsignedIntegerContext* ctx) override;
    antlrcpp::Any visitUnsignedReal(StParser::UnsignedRealContext* ctx) override;
    antlrcpp::Any visitSign(StParser::SignContext* ctx) override;
    antlrcpp::Any visitBool_(StParser::Bool_Context* ctx) override;
    antlrcpp::Any visitString(StParser::StringContext* ctx) override;
    antlrcpp::Any visitVariable(StParser::VariableContext* ctx) override;
    antlrcpp::Any visitMemberVariable(StParser::MemberVariableContext* ctx) override;
    antlrcpp::Any visitExpression(StParser::ExpressionContext* ctx) override;
    antlrcpp::Any visitXorExpression(StParser::XorExpressionContext* ctx) override;
    antlrcpp::Any visitAndExpression(StParser::AndExpressionContext* ctx) override;
    antlrcpp::Any visitComparison(StParser::ComparisonContext* ctx) override;
    antlrcpp::Any visitComparisonOp(StParser::ComparisonOpContext* ctx) override;
    antlrcpp::Any visitEquExpression(StParser::EquExpressionContext* ctx) override;
    antlrcpp::Any visitEquExpressionOp(StParser::EquExpressionOpContext* ctx) override;
    antlrcpp::Any visitAddExpression(StParser::AddExpressionContext* ctx) override;
    antlrcpp::Any visitAddExpressionOp(StParser::AddExpressionOpContext* ctx) override;
    antlrcpp::Any visitTerm(StParser::TermContext* ctx) override;
    antlrcpp::Any visitTermOp(StParser::TermOpContext* ctx) override;
    antlrcpp::Any visitPowerExpression(StParser::PowerExpressionContext* ctx) override;
    antlrcpp::Any visitUnaryExpression(StParser::UnaryExpressionContext* ctx) override;
    antlrcpp::Any visitPrimaryExpression(StParser::PrimaryExpressionContext* ctx) override;
    antlrcpp::Any visitFunctionInvocation(StParser::FunctionInvocationContext* ctx) override;
    antlrcpp::Any visitStatement(StParser::StatementContext* ctx) override;
    antlrcpp::Any visitAssignmentStatement(StParser::AssignmentStatementContext* ctx) override;
    antlrcpp::Any visitErrorAssignmentStatement(StParser::ErrorAssignmentStatementContext* ctx) override;
    antlrcpp::Any visitSubprogramControlStatement(StParser::SubprogramControlStatementContext* ctx) override;
    antlrcpp::Any visitFbInvocation(StParser::FbInvocationContext* ctx) override;
    antlrcpp::Any visitParameterList(StParser::ParameterListContext* ctx) override;
    antlrcpp::Any visitAssignmentParameterList(StParser::AssignmentParameterListContext* ctx) override;
    antlrcpp::Any visitAssignmentParameter(StParser::AssignmentParameterContext* ctx) override;
    antlrcpp::Any visitReturnStatement(StParser::ReturnStatementContext* ctx) override;
    antlrcpp::Any visitSelectionStatement(StParser::SelectionStatementContext* ctx) override;
    antlrcpp::Any visitIfStatement(StParser::IfStatementContext* ctx) override;
    antlrcpp::Any visitElsifStatementList(StParser::ElsifStatementListContext* ctx) override;
    antlrcpp::Any visitElsifStatement(StParser::ElsifStatementContext* ctx) override;
    antlrcpp::Any visitCaseStatement(StParser::CaseStatementContext* ctx) override;
    antlrcpp::Any visitCaseElement(StParser::CaseElementContext* ctx) override;
    antlrcpp::Any visitCaseList(StParser::CaseListContext* ctx) override;
    antlrcpp::Any visitCaseListElement(StParser::CaseListElementContext* ctx) override;
    antlrcpp::Any visitIterationStatement(StParser::IterationStatementContext* ctx) override;
    antlrcpp::Any visitForStatement(StParser::ForStatementContext* ctx) override;
    antlrcpp::Any visitControlVariable(StParser::ControlVariableContext* ctx) override;
    antlrcpp::Any visitWhileStatement(StParser::WhileStatementContext* ctx) override;
    antlrcpp::Any visitRepeatStatement(StParser::RepeatStatementContext* ctx) override;
    antlrcpp::Any visitExitStatement(StParser::ExitStatementContext* ctx) override;

protected:
    // The qualified name switches off virtual dispatch. A plain visitProgram(ctx) called from a
    // derived override would select that same override again and recurse without end.
    antlrcpp::Any baseVisitProgram(StParser::ProgramContext* ctx) { return StGenerator::visitProgram(ctx); }

    // Null until a source is being compiled. The parameter of compileSource has the same name and
    // hides this member there, so that method must write this->pou to reach it.
    PouInfo* pou = nullptr;
    // Nested conditions need a stack: if an outer condition pushes jump 4 and an inner one pushes
    // 9, the top is 9, so the inner jump is completed first and 4 is on top again. Each push needs
    // one matching pop, since top or pop on an empty std::stack is undefined behaviour.
    std::stack<int> falseJumps;
    // Kept as text so that the nested case elements, which get no argument but their context, can
    // still reach the selector operand of the innermost CASE.
    std::stack<std::string> caseSelectors;
    std::stack<int> caseNextJumps;
    std::stack<int> forExitJumps;
    std::stack<int> whileExitJumps;
    // An entry is a whole list because several jumps can share one target. A new list has to be
    // pushed before jumps are added, as top has no list to offer on an empty stack.
    std::stack<std::vector<int>> endJumpLists;
    std::stack<std::vector<int>> exitJumpLists;
    // A flat list rather than a stack: returns are not separated by nesting level, however deep
    // the statement stands.
    std::vector<int> returnJumps;

private:
    // Takes the general ParseTree type, so the context of any expression level can be passed.
    std::string operandOf(antlr4::tree::ParseTree* tree);
    void reportAtToken(int code, const std::string& message, antlr4::Token* token);
    int appendJump();
    std::string appendLabel();
    // Takes the stack by reference so the innermost list can be changed in place. Its type fits
    // endJumpLists and exitJumpLists, but not returnJumps, which is a plain vector.
    void closeList(std::stack<std::vector<int>>& lists, const std::string& label);
    // The single-jump counterpart of closeList, fitting the four stacks of int. The caller
    // supplies the label, so one label can serve several jumps.
    void completeTop(std::stack<int>& jumps, const std::string& label);
    std::string flattenIndex(const std::string& index);
    // The constant of a decimal literal; an error at `at` when it exceeds 32 bits.
    std::string integerLiteral(const std::string& text, antlr4::Token* at);
    // Const on both the frame and the generator, so counting cannot alter a call in progress,
    // unlike emitCallWithoutArguments, which gets the frame as modifiable.
    int inputCount(const CallFrame& frame) const;
    void emitCallWithoutArguments(CallFrame& frame, antlr4::Token* at);
    // Shared by operator levels whose context has an accessor returning its own type, as a
    // left-recursive rule does. ANTLR accessors of this kind return null when the child is absent.
    // Only the declaration is here, so the definition must be visible wherever a call instantiates
    // it.
    template <class Ctx, class Fold>
    std::string binaryLevel(Ctx* ctx, Ctx* (Ctx::*self)(), Fold fold);
};

// Inherits the constructor, so it is built from the same three pointers as the base.
class StProgramGenerator : public StGenerator
{
public:
    using StGenerator::StGenerator;
    antlrcpp::Any visitProgram(StParser::ProgramContext* ctx) override;
};

class StFunctionGenerator : public StGenerator
{
public:
    using StGenerator::StGenerator;
    ~StFunctionGenerator() override = default;
    antlrcpp::Any visitProgram(StParser::ProgramContext* ctx) override;

private:
    // Private, so only this class's visitProgram can set it. It starts null even though the
    // constructor is inherited, because the member initializer still runs.
    PouInfo* function_ = nullptr;
};

class StFBGenerator : public StGenerator
{
public:
    using StGenerator::StGenerator;
    antlrcpp::Any visitProgram(StParser::ProgramContext* ctx) override;
};

}  // namespace tvcc
