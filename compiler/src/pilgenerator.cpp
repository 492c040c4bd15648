/*
 * Translates instruction-list source into lines of a CodeBuffer by walking its parse tree. Visits
 * of operands return text, while visits of instructions append lines, so code that an operand
 * needs, such as loading a nested index, lands before the instruction that uses it. Calls push a
 * CallFrame, which the argument visits read from the top of the stack and which is popped when the
 * call has been handled. Problems are reported and counted on the way, and a compile succeeds when
 * the error count has not risen. The program and subprogram variants add their framing
 * instructions to the same walk.
 */
#include "pilgenerator.h"

#include "diagnostics.h"
#include "functiontable.h"
#include "parsedsource.h"
#include "texthelpers.h"

#include "PilLexer.h"
#include "PilParser.h"

#include <fstream>
#include <iterator>
#include <regex>

namespace tvcc {

namespace {

using PilSource = ParsedSource<PilLexer, PilParser>;

const char* const pilLineEnd = "\r\n";

std::string pilText(const antlrcpp::Any& value)
{
    return value.isNotNull() && value.is<std::string>() ? value.as<std::string>() : noneOperand;
}

// Lists the inputs in declaration order, which is the order positional arguments bind to. The
// pointers lead into pou.labels and hold only while that vector is unchanged.
std::vector<const Label*> inputsOf(const PouInfo& pou)
{
    std::vector<const Label*> out;
    for (const Label& l : pou.labels)
        if (l.declClass == DeclVarInput)
            out.push_back(&l);
    return out;
}

bool isNumeric(int t)
{
    return t == ValueWord || t == ValueDWord || t == ValueReal;
}

constexpr int pilCoilFlags = FlagCntCoil | FlagCnt32Coil | FlagTmrCoil;

}  // namespace

PilGenerator::PilGenerator(CompileContext* context_, CallStack* calls_, CodeBuffer* code_)
    : GeneratorBase(context_, calls_, code_)
{}

void PilGenerator::report(int code_, const std::string& message, antlr4::Token* at)
{
    reportAt(code_, message, lineOf(at), columnOf(at), pou ? pou->name : std::string());
}

std::string PilGenerator::textOf(antlr4::tree::ParseTree* tree)
{
    return tree ? pilText(visit(tree)) : noneOperand;
}

// Success is measured by the error count, not by exceptions, since errors found by the visits are
// reported in passing and the walk goes on.
bool PilGenerator::compilePou(PouInfo* p, const std::string& projectPath)
{
    pou = p;
    std::string text;
    if (!beginPou(pou, projectPath, text))
        return false;
    // Each instruction ends with its line break; a file saved without one after its last
    // line would otherwise not compile.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    const int before = errorCount();
    openSymbolUses(pou->name, ".vrec", pilLineEnd);
    try {
        PilSource parsed(text, pou->name);
        PilParser::ProgramContext* tree = parsed.parse(&PilParser::program);
        if (tree)
            visit(tree);
        parsed.reportRepairIfAlone(before);
    } catch (ErrorDesc& e) {
        e.file = pou->name;
        e.report();
    } catch (const std::exception& e) {
        logStream() << "Caught exception " << e.what() << std::endl;
        ErrorDesc(CodeInternalError, 0, 0, e.what(), pou->name).report();
    }
    symbolUses.close();
    return errorCount() == before;
}

// Checks one line through the same visitors as a full compile, so operands are resolved and code
// is appended as usual. The registers are reset first, and symbol uses go under .temp.vrec, apart
// from the .vrec of compilePou. An empty line passes without being parsed.
bool PilGenerator::analyzeLine(PouInfo* p, const std::string& projectPath, const std::string& line)
{
    pou = p;
    registers->reset();
    outputDir = projectPath;
    if (line.empty())
        return true;
    const int before = errorCount();
    openSymbolUses(pou->name, ".temp.vrec", pilLineEnd);
    try {
        PilSource parsed(line, pou->name);
        PilParser::InstructContext* tree = parsed.parse(&PilParser::instruct);
        if (tree)
            visit(tree);
        // The rule ends with the instruction: a line the compile of its file refuses
        // must not pass here.
        parsed.reportUnreadTail(true);
        parsed.reportRepairIfAlone(before);
    } catch (ErrorDesc& e) {
        e.file = pou->name;
        e.report();
    } catch (const std::exception& e) {
        logStream() << "Caught exception " << e.what() << std::endl;
        ErrorDesc(CodeInternalError, 0, 0, e.what(), pou->name).report();
    }
    symbolUses.close();
    return errorCount() == before;
}

antlrcpp::Any PilGenerator::visitProgram(PilParser::ProgramContext* ctx)
{
    if (ctx->instructList())
        visit(ctx->instructList());
    return antlrcpp::Any();
}

antlrcpp::Any PilGenerator::visitInstructList(PilParser::InstructListContext* ctx)
{
    for (PilParser::InstructContext* i : ctx->instruct())
        if (i)
            visit(i);
    return antlrcpp::Any();
}

// FUN_CALL and FB_CALL lines are expanded by their own functions; any other line becomes one
// instruction built in operands_. It is appended only after its parameters are visited, so index
// loads they emit come first.
antlrcpp::Any PilGenerator::visitInstruct(PilParser::InstructContext* ctx)
{
    if (ctx->FUN_CALL()) {
        functionCall(ctx);
        return antlrcpp::Any();
    }
    if (ctx->FB_CALL()) {
        blockCall(ctx);
        return antlrcpp::Any();
    }
    // Recovery may leave a line without its mnemonic; its syntax error is already reported.
    if (!ctx->identifier())
        return antlrcpp::Any();
    std::string mnemonic = textOf(ctx->identifier());
    if (ctx->op())
        mnemonic += textOf(ctx->op());
    operands_.clear();
    operands_.push_back(mnemonic);
    if (ctx->paraList())
        visit(ctx->paraList());
    code->append(operands_);
    return antlrcpp::Any();
}

antlrcpp::Any PilGenerator::visitSep(PilParser::SepContext*)
{
    return antlrcpp::Any();
}
antlrcpp::Any PilGenerator::visitNewline(PilParser::NewlineContext*)
{
    return antlrcpp::Any();
}

antlrcpp::Any PilGenerator::visitIdentifier(PilParser::IdentifierContext* ctx)
{
    return toUpperCopy(ctx->getText());
}

antlrcpp::Any PilGenerator::visitOp(PilParser::OpContext* ctx)
{
    return ctx->getText();
}

antlrcpp::Any PilGenerator::visitBool_(PilParser::Bool_Context* ctx)
{
    return registers->address(toUpperCopy(ctx->getText()) == "TRUE" ? "SM8000" : "SM8001", false);
}

antlrcpp::Any PilGenerator::visitString(PilParser::StringContext* ctx)
{
    return registers->stringConstant(ctx->getText());
}

antlrcpp::Any PilGenerator::visitConstant_neg_int(PilParser::Constant_neg_intContext* ctx)
{
    return registers->intConstant(toUpperCopy(ctx->getText()), false);
}

antlrcpp::Any PilGenerator::visitConstant_neg_real(PilParser::Constant_neg_realContext* ctx)
{
    return registers->realConstant(toUpperCopy(ctx->getText()));
}

antlrcpp::Any PilGenerator::visitConstant(PilParser::ConstantContext* ctx)
{
    if (ctx->children.empty())
        return noneOperand;
    return textOf(ctx->children.front());
}

antlrcpp::Any PilGenerator::visitPara(PilParser::ParaContext* ctx)
{
    if (ctx->variable())
        return textOf(ctx->variable());
    if (ctx->constant())
        return textOf(ctx->constant());
    return noneOperand;
}

antlrcpp::Any PilGenerator::visitParaList(PilParser::ParaListContext* ctx)
{
    for (PilParser::ParaContext* p : ctx->para())
        operands_.push_back(textOf(p));
    return antlrcpp::Any();
}

antlrcpp::Any PilGenerator::visitExpression(PilParser::ExpressionContext* ctx)
{
    if (ctx->INT_NUM())
        return registers->intConstant(ctx->INT_NUM()->getText(), false);
    return textOf(ctx->variable());
}

std::string PilGenerator::indexText(PilParser::ExpressionContext* ctx)
{
    static const std::regex indexed("([%_A-Z0-9]+)\\[([%_A-Z0-9]+)\\]");
    std::string index = textOf(ctx);
    if (std::regex_match(index, indexed)) {
        const std::string t = context->newTemp(context->typeOf(index));
        emitAssignment(index, t);
        index = t;
    }
    return "[" + index + "]";
}

// Builds the full access path, as in ARR[I].X.3, then tries it as a declared symbol and, if typeOf
// throws, as a literal register operand. Text that is neither is reported at its first token and
// becomes noneOperand, so the walk can go on to find further errors.
antlrcpp::Any PilGenerator::visitVariable(PilParser::VariableContext* ctx)
{
    if (!ctx->identifier())
        return noneOperand;
    antlr4::Token* first = ctx->getStart();
    std::string text = textOf(ctx->identifier());
    std::string dumpName = text;
    if (ctx->expression())
        text += indexText(ctx->expression());
    for (PilParser::MemberVariableContext* m : ctx->memberVariable())
        text += textOf(m);
    if (ctx->DOT() && ctx->INT_NUM())
        text += "." + ctx->INT_NUM()->getText();
    try {
        context->typeOf(text);
    } catch (ErrorDesc& e) {
        const std::string literal = registers->operand(text, false);
        dumpName = literal;
        if (isRegisterName(literal)) {
            text = literal;
        } else {
            e.line = lineOf(first);
            e.column = columnOf(first);
            e.file = pou ? pou->name : std::string();
            e.report();
            text = noneOperand;
        }
    }
    if (!dumpName.empty())
        writeSymbolUse(dumpName, lineOf(first), columnOf(first));
    return text;
}

antlrcpp::Any PilGenerator::visitMemberVariable(PilParser::MemberVariableContext* ctx)
{
    std::string text = "." + (ctx->identifier() ? textOf(ctx->identifier()) : noneOperand);
    if (ctx->expression())
        text += indexText(ctx->expression());
    return text;
}

// ---- calls --------------------------------------------------------------------------

bool PilGenerator::argumentFits(const std::string& argument, const TypeDesc& input)
{
    if (isRegisterName(argument)) {
        Label* literal = registers->find(argument);
        if (!literal)
            return false;
        // This is a reference, not a copy: the type and array size set below stay with the
        // register's label after the call returns.
        TypeDesc& type = literal->type;
        if (input.accepts(type, false))
            return true;
        if (type.checked || type.typeClass != ClassElementary || input.typeClass != ClassElementary)
            return false;
        // SM8000 is a condition, not a value to pass.
        if (type.flags == FlagAlwaysTrue)
            return false;
        // Flags must match exactly when the input has some; an unflagged input bars only the coil
        // flags. An input flagged FlagTmrCoil therefore takes only arguments flagged the same,
        // while an unflagged input does not turn an argument away for carrying FlagConst.
        if (input.flags != 0 ? type.flags != input.flags : (type.flags & pilCoilFlags) != 0)
            return false;
        switch (type.type) {
        case ValueBool:
            if (input.type != ValueBool)
                return false;
            break;
        case ValueWord:
            if (!isNumeric(input.type))
                return false;
            // A word literal takes on the input's type, so one passed to a DWORD input becomes a
            // DWORD label. The DWORD case below has no such step and is not narrowed to a WORD
            // input.
            type.type = input.type;
            break;
        case ValueDWord:
            if (input.type != ValueDWord)
                return false;
            break;
        default: return false;
        }
        type.arraySize = input.arraySize;
        return true;
    }
    const TypeDesc type = context->typeOf(argument);
    if (input.flags != 0 ? type.flags != input.flags : (type.flags & pilCoilFlags) != 0)
        return false;
    if ((input.typeClass == ClassElementary && input.type == ValueNone) ||
        (type.typeClass != ClassElementary && type.type == ValueNone))
        return true;
    // Enumeration labels carry the value type of their enumeration, so they and elementary labels
    // are compared by value type and may stand for each other.
    auto plain = [](int c) { return c == ClassElementary || c == ClassEnum; };
    if (input.typeClass != type.typeClass && !(plain(input.typeClass) && plain(type.typeClass)))
        return false;
    if (input.arraySize != type.arraySize)
        return false;
    if (!plain(input.typeClass))
        return false;
    if (input.type == type.type)
        return true;
    // Constant inputs are lenient among numeric types: the flag test above has already required
    // the argument to be a constant too, so a WORD constant fits a REAL constant input.
    return (input.flags & FlagConst) && isNumeric(input.type) && isNumeric(type.type);
}

void PilGenerator::functionCall(PilParser::InstructContext* ctx)
{
    if (!ctx->identifier())
        return;
    const std::string name = textOf(ctx->identifier());
    CallFrame* f = calls->push(name);
    // Pops the frame on every way out, exceptions included, and only when push returned one.
    struct Pop
    {
        CallStack* calls;
        bool pushed;
        ~Pop()
        {
            if (pushed)
                calls->pop();
        }
    } pop{calls, f != nullptr};
    if (!f || !f->callee || f->callee->kind != PouKind::Function) {
        code->append({"//", name});
        // A line that calls nothing would pass unnoticed.
        report(CodeUndefinedFunction, "function '" + name + "' undefined.", ctx->identifier()->getStart());
        return;
    }
    if (ctx->funParaList()) {
        visit(ctx->funParaList());
    } else if (inputsOf(*f->callee).empty()) {
        code->append({"CALL", f->calleeName()});
    } else {
        report(CodeParameterCount, "parameter num error", ctx->RPAREN() ? ctx->RPAREN()->getSymbol() : ctx->getStop());
    }
}

// Arguments bind to inputs by position, and one argument more than there are inputs names the
// target of the result. With 2 inputs, F(a, b) fits, and F(a, b, r) fits if F has a result label;
// F(a, b, r, s) is reported at r, the first surplus argument.
antlrcpp::Any PilGenerator::visitFunParaList(PilParser::FunParaListContext* ctx)
{
    CallFrame* f = calls->top();
    if (!f || !f->callee)
        return antlrcpp::Any();
    const auto inputs = inputsOf(*f->callee);
    const auto paras = ctx->para();
    const std::size_t n = inputs.size();
    const std::size_t m = paras.size();
    const bool withResult = m == n + 1 && hasResultLabel(*f->callee);
    if (m != n && !withResult) {
        // Nothing is emitted for a call that does not fit its function.
        report(CodeParameterCount, "parameter num error", m > n ? paras[n]->getStart() : ctx->getStart());
        return antlrcpp::Any();
    }
    // Each argument is checked and copied in turn, so a type error at the second leaves the first
    // copy in the buffer; the reported error makes the compile fail.
    for (std::size_t i = 0; i < n; ++i) {
        const std::string a = textOf(paras[i]);
        if (!argumentFits(a, inputs[i]->type)) {
            report(CodeTypeError, "type error", paras[i]->getStart());
            return antlrcpp::Any();
        }
        emitAssignment(a, f->inputName(static_cast<int>(i)));
    }
    code->append({"CALL", f->calleeName()});
    if (withResult) {
        // The target is resolved after CALL, so a load its index needs also follows the call,
        // ahead of the result's assignment.
        const std::string target = textOf(paras[n]);
        emitAssignment(f->resultName(), target);
    }
    return antlrcpp::Any();
}

// Expands a function block in place behind its condition. After an LD of an always-true operand no
// jump is needed. Otherwise LD X0 becomes LDI X0 with a CJ over the body, so the body runs only
// while X0 is on. If the last instruction is not an LD, its result is first stored in a temporary
// bit by OUT and loaded back inverted.
void PilGenerator::blockCall(PilParser::InstructContext* ctx)
{
    if (!ctx->identifier())
        return;
    const std::string name = textOf(ctx->identifier());
    CallFrame* f = calls->push(name);
    struct Pop
    {
        CallStack* calls;
        bool pushed;
        ~Pop()
        {
            if (pushed)
                calls->pop();
        }
    } pop{calls, f != nullptr};
    if (!f || !f->callee || f->callee->kind != PouKind::FB) {
        code->append({"//", name});
        report(CodeUndefinedFunction, "function '" + name + "' undefined.", ctx->identifier()->getStart());
        return;
    }
    try {
        requireInstance(*f);
    } catch (const ErrorDesc& e) {
        report(e.code, e.message, ctx->identifier()->getStart());
        return;
    }
    if (ctx->assignmentParameterList())
        visit(ctx->assignmentParameterList());
    const int last = code->lastInstruction();
    const std::string mnemonic = last >= 0 ? code->token(last, 0) : std::string();
    if (mnemonic == "LD") {
        bool alwaysOn = false;
        try {
            alwaysOn = (context->typeOf(code->token(last, 1)).flags & FlagAlwaysTrue) != 0;
        } catch (const ErrorDesc&) {}
        if (alwaysOn) {
            expandFbCall();
            return;
        }
    }
    const std::string label = context->newJumpLabel();
    std::string enable;
    if (mnemonic == "LD") {
        code->setToken(last, 0, "LDI");
        enable = code->token(last, 1);
    } else {
        enable = context->newTemp(TypeDesc(ClassElementary, ValueBool, 0, std::string(), 0));
        code->append({"OUT", enable});
        code->append({"LDI", enable});
    }
    code->append({"CJ", label});
    code->markBlockStart();
    expandFbCall();
    code->append({"LBL", label});
    code->pendingOperand = enable;
}

antlrcpp::Any PilGenerator::visitAssignmentParameterList(PilParser::AssignmentParameterListContext* ctx)
{
    for (PilParser::AssignmentParameterContext* p : ctx->assignmentParameter())
        visit(p);
    return antlrcpp::Any();
}

antlrcpp::Any PilGenerator::visitAssignmentParameter(PilParser::AssignmentParameterContext* ctx)
{
    CallFrame* f = calls->top();
    if (!f || !ctx->identifier())
        return antlrcpp::Any();
    const std::string name = textOf(ctx->identifier());
    // A name the block does not declare would bind nothing, and the argument would be lost.
    if (f->callee && !hasLabelNamed(*f->callee, name)) {
        const std::string owner = f->instanceName.empty() ? f->callee->name : f->instanceName;
        report(CodeSymbolNotFound, "symobl '" + owner + "." + name + "' not found", ctx->identifier()->getStart());
        return antlrcpp::Any();
    }
    f->renames[name] = textOf(ctx->para());
    return antlrcpp::Any();
}

// ---- unit framing ---------------------------------------------------------------------

antlrcpp::Any PilProgramGenerator::visitProgram(PilParser::ProgramContext* ctx)
{
    baseVisitProgram(ctx);
    code->append({"FEND"});
    return antlrcpp::Any();
}

antlrcpp::Any PilSubProgramGenerator::visitProgram(PilParser::ProgramContext* ctx)
{
    // How many index registers the body uses is known only after the walk, so the count restarts
    // at zero here and is read back below.
    context->indexRegistersUsed = 0;
    const std::string label = pouLabel(*pou);
    code->append({"LBL", label});
    // All eight saves are placed ahead of the body as unfinished lines without a destination.
    // Their buffer positions are kept so that each can be completed or turned into a comment
    // afterwards.
    int saves[8];
    for (int i = 0; i < 8; ++i)
        saves[i] = code->append({"DMOV", registers->address("Z" + std::to_string(i), false)});
    baseVisitProgram(ctx);
    const int used = std::min(context->indexRegistersUsed, 8);
    // With 2 registers used, the saves of Z0 and Z1 gain the destinations %%0 and %%1 and matching
    // restores follow the body, while the other six saves become comment lines.
    for (int i = 0; i < 8; ++i) {
        const std::string temp = "%%" + std::to_string(i);
        if (i < used) {
            code->appendToken(saves[i], temp);
            // Counted on both lines, so the save slot stays taken until the restore.
            if (TempEntry* t = context->findTemp(temp))
                ++t->useCount;
            code->append({"DMOV", temp, registers->address("Z" + std::to_string(i), false)});
        } else {
            code->setToken(saves[i], 0, "//");
        }
    }
    code->append({label.compare(0, 1, "P") == 0 ? "SRET" : "IRET"});
    return antlrcpp::Any();
}

}  // namespace tvcc
