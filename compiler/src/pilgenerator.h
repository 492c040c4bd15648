// The instruction-list (PIL) translator: resolves and checks the operands of
// every line, expands FUN_CALL and FB_CALL lines, and frames programs and
// subprograms. It also checks a single line for the editor.
#pragma once

#include "generatorbase.h"

#include "PilBaseVisitor.h"

#include <string>

namespace tvcc {

// Holds the state of one walk in pou and operands_, so an instance cannot translate two units at
// once.
class PilGenerator : public PilBaseVisitor, public GeneratorBase
{
public:
    PilGenerator(CompileContext* context, CallStack* calls, CodeBuffer* code);
    ~PilGenerator() override = default;

    // Returns true only if the unit could be opened and no error was added during the walk.
    bool compilePou(PouInfo* pou, const std::string& projectPath);
    // Resets the registers before it parses, so it must not run in the middle of a compile that
    // shares them.
    bool analyzeLine(PouInfo* pou, const std::string& projectPath, const std::string& line);

    antlrcpp::Any visitProgram(PilParser::ProgramContext* ctx) override;
    antlrcpp::Any visitInstructList(PilParser::InstructListContext* ctx) override;
    antlrcpp::Any visitInstruct(PilParser::InstructContext* ctx) override;
    antlrcpp::Any visitSep(PilParser::SepContext* ctx) override;
    // Upper-cases names, so that later lookups meet a single spelling.
    antlrcpp::Any visitIdentifier(PilParser::IdentifierContext* ctx) override;
    antlrcpp::Any visitNewline(PilParser::NewlineContext* ctx) override;
    antlrcpp::Any visitAssignmentParameterList(PilParser::AssignmentParameterListContext* ctx) override;
    antlrcpp::Any visitAssignmentParameter(PilParser::AssignmentParameterContext* ctx) override;
    antlrcpp::Any visitParaList(PilParser::ParaListContext* ctx) override;
    antlrcpp::Any visitFunParaList(PilParser::FunParaListContext* ctx) override;
    antlrcpp::Any visitPara(PilParser::ParaContext* ctx) override;
    antlrcpp::Any visitConstant(PilParser::ConstantContext* ctx) override;
    antlrcpp::Any visitOp(PilParser::OpContext* ctx) override;
    antlrcpp::Any visitBool_(PilParser::Bool_Context* ctx) override;
    antlrcpp::Any visitString(PilParser::StringContext* ctx) override;
    antlrcpp::Any visitVariable(PilParser::VariableContext* ctx) override;
    antlrcpp::Any visitMemberVariable(PilParser::MemberVariableContext* ctx) override;
    antlrcpp::Any visitExpression(PilParser::ExpressionContext* ctx) override;
    antlrcpp::Any visitConstant_neg_int(PilParser::Constant_neg_intContext* ctx) override;
    antlrcpp::Any visitConstant_neg_real(PilParser::Constant_neg_realContext* ctx) override;

protected:
    // Names the base version outright; a plain virtual call from a subclass's visitProgram would
    // come back to that override without end.
    antlrcpp::Any baseVisitProgram(PilParser::ProgramContext* ctx) { return PilGenerator::visitProgram(ctx); }
    // Set at the start of compilePou and analyzeLine and not owned; null before that, which report
    // allows for.
    PouInfo* pou = nullptr;

private:
    std::string textOf(antlr4::tree::ParseTree* tree);
    std::string indexText(PilParser::ExpressionContext* ctx);
    void functionCall(PilParser::InstructContext* ctx);
    void blockCall(PilParser::InstructContext* ctx);
    // May retype a literal's label to suit the input, so it is more than a test.
    bool argumentFits(const std::string& argument, const TypeDesc& input);
    void report(int code, const std::string& message, antlr4::Token* at);

    // Tokens of the line in progress, mnemonic first; refilled for each plain instruction.
    CodeLine operands_;
};

// Ends the unit with FEND after the common walk.
class PilProgramGenerator : public PilGenerator
{
public:
    using PilGenerator::PilGenerator;
    antlrcpp::Any visitProgram(PilParser::ProgramContext* ctx) override;
};

// Frames the unit with its label, the index register saves and restores, and a return.
class PilSubProgramGenerator : public PilGenerator
{
public:
    using PilGenerator::PilGenerator;
    antlrcpp::Any visitProgram(PilParser::ProgramContext* ctx) override;
};

}  // namespace tvcc
