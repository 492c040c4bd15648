#include "generatorbase.h"

#include "diagnostics.h"
#include "texthelpers.h"

#include <boost/format.hpp>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tvcc {

// Structures nest far less deeply than this in any real project.
constexpr int MaxStructAssignmentDepth = 64;

void reportAt(int code, const std::string& message, int line, int column, const std::string& file)
{
    ErrorDesc(code, line, column, message, file).report();
}

bool hasResultLabel(const PouInfo& pou)
{
    for (const Label& l : pou.labels)
        if (l.declClass == DeclResult)
            return true;
    return false;
}

bool hasLabelNamed(const PouInfo& pou, const std::string& upperName)
{
    for (const Label& l : pou.labels)
        if (l.name == upperName)
            return true;
    return false;
}

GeneratorBase::GeneratorBase(CompileContext* context_, CallStack* calls_, CodeBuffer* code_)
    : code(code_)
    , context(context_)
    , calls(calls_)
    , registers(&context_->registers)
{
    // More than eight indexed operands in one line go through temporaries.
    code->assign = [this](const std::string& s, const std::string& t) { emitAssignment(s, t); };
}

void GeneratorBase::openSymbolUses(const std::string& pouName, const std::string& extension, const char* lineEnd)
{
    lineEnd_ = lineEnd;
    if (symbolUses.is_open())
        symbolUses.close();
    symbolUses.clear();
    const std::filesystem::path path = std::filesystem::path(outputDir) / "out" / (pouName + extension);
    symbolUses.open(path, std::ios::binary | std::ios::trunc);
    symbolUses << "NAME\tTYPE\tLINE\tCOLUMN" << lineEnd_;
}

void GeneratorBase::writeSymbolUse(const std::string& name, int line, int column)
{
    std::string type;
    try {
        type = context->typeOf(name).toString();
    } catch (const ErrorDesc&) {
        type = context->noneType.toString();
    }
    symbolUses << name << '\t' << type << '\t' << line << '\t' << column << lineEnd_;
}

namespace {

// The type rule of assignments: may source `a` go where `b` is?
bool typesFit(const TypeDesc& a, const TypeDesc& b)
{
    return a.accepts(b, false);
}

// Operators take their operands either way round: a constant fits on the
// right of total * 2 as well as on the left of 2 * total.
bool operandsFit(const TypeDesc& a, const TypeDesc& b)
{
    return a.accepts(b, false) || b.accepts(a, false);
}

TypeDesc boolType()
{
    return TypeDesc(ClassElementary, ValueBool, 0, std::string(), 0);
}

std::string typeLetter(int valueType)
{
    switch (valueType) {
    case ValueDWord: return "D";
    case ValueReal: return "E";
    default: return std::string();
    }
}

bool isNumericValue(int valueType)
{
    return valueType == ValueWord || valueType == ValueDWord || valueType == ValueReal;
}

// A variable is never converted: only constants take the type of the operation.
bool operandsOfType(const TypeDesc& l, const TypeDesc& r, int valueType)
{
    if (!isNumericValue(valueType))
        return true;
    const auto fits = [valueType](const TypeDesc& t) {
        return (t.flags & FlagConst) || !isNumericValue(t.type) || t.type == valueType;
    };
    return fits(l) && fits(r);
}

int widerOf(int a, int b)
{
    if (a == ValueReal || b == ValueReal)
        return ValueReal;
    if (a == ValueDWord || b == ValueDWord)
        return ValueDWord;
    return a;
}

}  // namespace

std::string GeneratorBase::constantValueText(const std::string& operand)
{
    if (Label* entry = registers->find(operand))
        return entry->initialText();
    std::size_t consumed = 0;
    if (Label* label = context->findLabel(splitText(operand, "."), consumed))
        return label->initialText();
    return std::string();
}

std::string GeneratorBase::constantAs(const std::string& operand, const TypeDesc& type, int valueType)
{
    if (!(type.flags & FlagConst) || !isNumericValue(type.type))
        return operand;
    if (const ConstantWidths* w = registers->widthsOf(operand)) {
        // An integer constant of several widths: the value the instructions of the
        // operation's width would have computed.
        if (valueType == ValueWord && !w->fitsWord)
            throw ErrorDesc(CodeConstantRange, w->line, w->column,
                            w->literal.empty() ? std::string("constant expression has no WORD value")
                                               : "constant '" + w->literal + "' out of range of WORD",
                            std::string());
        // The lines that set the flags of the operators folded into it take this width;
        // the value then is a plain constant, its width settled.
        const ConstantWidths widths = *w;
        if (valueType == ValueWord || valueType == ValueDWord) {
            const long long v = valueType == ValueWord ? widths.word : widths.dword;
            if (widths.flagLines.empty())
                return v == (widths.fitsWord ? widths.word : widths.dword)
                           ? operand
                           : registers->intConstant("K" + std::to_string(v), true);
            setFlagLines(widths.flagLines, valueType);
            return registers->intConstant("K" + std::to_string(v), true);
        }
        if (valueType == ValueReal) {
            setFlagLines(widths.flagLines, ValueDWord);
            return registers->realConstant("E" + std::to_string(widths.dword));
        }
        return operand;
    }
    if (type.type == valueType)
        return operand;
    std::string value = constantValueText(operand);
    if (!value.empty() && (value[0] == 'K' || value[0] == 'E'))
        value.erase(0, 1);
    if (valueType == ValueReal) {
        // An integer constant among REAL values is written as the REAL constant of its value.
        if (isIntegerLiteral(value) && value != "-")
            return registers->realConstant("E" + value);
        return operand;
    }
    // A REAL constant has no integer form an integer instruction could take.
    if (type.type == ValueReal)
        throw ErrorDesc(CodeTypesInconsistent, "types are inconsistent");
    return operand;
}

namespace {

long long wrapTo(long long v, bool wide)
{
    const auto bits = static_cast<unsigned long long>(v);
    return wide ? static_cast<long long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)))
                : static_cast<long long>(static_cast<std::int16_t>(static_cast<std::uint16_t>(bits)));
}

// What an ADD or SUB of the width stores for the exact result: past a limit the value
// continues from the opposite one, as the controller's arithmetic flags adjust it.
long long storedSum(long long v, bool wide)
{
    const long long max = wide ? INT32_MAX : 32767;
    const long long min = wide ? INT32_MIN : -32768;
    if (v < min)
        return v + max + 2;
    if (v > max)
        return v - (max + 1);
    return v;
}

// The value the instructions of one width store for op on two sources of that width;
// false where they report an error and store nothing.
bool instructionResult(const std::string& op, long long x, long long y, bool wide, long long& v)
{
    if (op == "+") {
        v = storedSum(x + y, wide);
    } else if (op == "-") {
        v = storedSum(x - y, wide);
    } else if (op == "*") {
        // MUL keeps the low word of its 32-bit product, DMUL the low 32 bits.
        v = wrapTo(x * y, wide);
    } else if (op == "/" || op == "MOD") {
        if (y == 0 || (wide && x == INT32_MIN && y == -1))
            return false;
        const long long q = wrapTo(x / y, wide);
        v = op == "/" ? q : storedSum(x - wrapTo(q * y, wide), wide);
    } else if (op == "**") {
        if (y < 0) {
            if (x == 0)
                return false;
            v = x == 1 ? 1 : x == -1 ? ((y % 2) == 0 ? 1 : -1) : 0;
            return true;
        }
        unsigned long long result = 1;
        auto factor = static_cast<unsigned long long>(x);
        for (long long e = y; e > 0; e >>= 1) {
            if (e & 1)
                result *= factor;
            factor *= factor;
        }
        v = wrapTo(static_cast<long long>(result), wide);
    } else {
        return false;
    }
    return true;
}

// The operands with which op's instructions of one width write the arithmetic flags: those
// of the ADD or SUB itself, or of the SUB that takes the product from the dividend for a
// remainder; false for an operator that writes none.
bool flagOperands(const std::string& op, long long x, long long y, bool wide, long long& a, long long& b)
{
    if (op == "+" || op == "-") {
        a = x;
        b = y;
        return true;
    }
    if (op == "MOD" && y != 0 && !(wide && x == INT32_MIN && y == -1)) {
        a = x;
        b = wrapTo(wrapTo(x / y, wide) * y, wide);
        return true;
    }
    return false;
}

}  // namespace

void GeneratorBase::setFlagLines(const std::vector<FlagLine>& lines, int valueType)
{
    const bool wide = valueType != ValueWord;
    for (const FlagLine& f : lines) {
        code->setToken(f.line, 0, (wide ? "D" : "") + std::string(f.op == '+' ? "ADD" : "SUB"));
        code->setToken(f.line, 1, registers->intConstant("K" + std::to_string(wide ? f.dwordA : f.wordA), true));
        code->setToken(f.line, 2, registers->intConstant("K" + std::to_string(wide ? f.dwordB : f.wordB), true));
    }
}

std::string GeneratorBase::settledConstant(const std::string& operand, int valueType)
{
    const ConstantWidths* w = registers->widthsOf(operand);
    if (!w || w->flagLines.empty() || (valueType != ValueWord && valueType != ValueDWord))
        return operand;
    return constantAs(operand, context->typeOf(operand), valueType);
}

bool GeneratorBase::widthsOfConstant(const std::string& operand, ConstantWidths& widths)
{
    if (const ConstantWidths* w = registers->widthsOf(operand)) {
        widths = *w;
        return true;
    }
    std::string text = constantValueText(operand);
    if (text.size() < 2 || text[0] != 'K' || !isIntegerLiteral(text.substr(1)) || text == "K-")
        return false;
    try {
        const long long n = std::stoll(text.substr(1));
        // Any other constant is taken as an instruction takes it: its low 16 or 32 bits.
        widths.word = wrapTo(n, false);
        widths.dword = wrapTo(n, true);
        widths.fitsWord = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string GeneratorBase::foldIntegers(const std::string& op, const std::string& left, const std::string& right)
{
    // Two constants combine here only into the value the instructions would compute,
    // at both widths, so that the constant is right wherever it is used; an operation
    // that reports an error at run time is left to the instructions.
    ConstantWidths a, b;
    if (!widthsOfConstant(left, a) || !widthsOfConstant(right, b))
        return std::string();
    ConstantWidths r;
    if (!instructionResult(op, a.dword, b.dword, true, r.dword))
        return std::string();
    r.fitsWord = a.fitsWord && b.fitsWord;
    if (!r.fitsWord) {
        const ConstantWidths& wide = a.fitsWord ? b : a;
        r.literal = wide.literal;
        r.line = wide.line;
        r.column = wide.column;
    } else if (!instructionResult(op, a.word, b.word, false, r.word)) {
        // Only the 32-bit instructions compute it (7 / 65536 divides by 0 at 16 bits).
        r.fitsWord = false;
        r.line = -1;
    }
    // The operator still sets the flags its instruction sets, here, in the order of the
    // expression: its line is written for the value's own width and rewritten for the
    // width the value is used at.
    r.flagLines = a.flagLines;
    r.flagLines.insert(r.flagLines.end(), b.flagLines.begin(), b.flagLines.end());
    FlagLine own;
    own.op = op == "+" ? '+' : '-';
    if (flagOperands(op, a.dword, b.dword, true, own.dwordA, own.dwordB) &&
        (!r.fitsWord || flagOperands(op, a.word, b.word, false, own.wordA, own.wordB))) {
        // A temporary of two words takes the result of either width.
        const std::string t = context->newTemp(TypeDesc(ClassElementary, ValueDWord, 0, std::string(), 0));
        own.line = code->append({"ADD", "$0", "$0", t});
        r.flagLines.push_back(own);
        setFlagLines({own}, r.fitsWord ? ValueWord : ValueDWord);
    }
    return registers->widthConstant(r);
}

std::string GeneratorBase::foldConstants(const std::string& op, const std::string& left, const std::string& right,
                                         int valueType)
{
    if (valueType == ValueWord || valueType == ValueDWord)
        return foldIntegers(op, left, right);
    if (valueType != ValueReal)
        return std::string();
    auto valueOf = [this](const std::string& operand, std::string& text) {
        text = constantValueText(operand);
        if (!text.empty() && (text[0] == 'K' || text[0] == 'E'))
            text.erase(0, 1);
        return !text.empty() && (isIntegerLiteral(text) || isRealText(text)) && text != "-";
    };
    std::string a, b;
    if (!valueOf(left, a) || !valueOf(right, b))
        return std::string();
    try {
        const float x = std::stof(a);
        const float y = std::stof(b);
        float v = 0;
        if (op == "+")
            v = x + y;
        else if (op == "-")
            v = x - y;
        else if (op == "*")
            v = x * y;
        else if (op == "/" && y != 0.0f)
            v = x / y;
        else if (op == "**")
            v = static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
        else
            return std::string();
        if (!std::isfinite(v))
            return std::string();
        std::ostringstream text;
        text.precision(9);
        text << v;
        return registers->realConstant("E" + text.str());
    } catch (const std::exception&) {}
    return std::string();
}

int GeneratorBase::operationType(const TypeDesc& l, const TypeDesc& r)
{
    if (!isNumericValue(l.type) || !isNumericValue(r.type) || l.type == r.type)
        return l.type;
    const bool lc = (l.flags & FlagConst) != 0;
    const bool rc = (r.flags & FlagConst) != 0;
    // A constant takes the type of the value it meets, on either side.
    if (lc && !rc)
        return r.type == ValueReal || l.type != ValueReal ? r.type : l.type;
    if (rc && !lc)
        return l.type == ValueReal || r.type != ValueReal ? l.type : r.type;
    return widerOf(l.type, r.type);
}

std::string GeneratorBase::emitRelational(const std::string& relation, const std::string& left,
                                          const std::string& right, int store, const std::string& load)
{
    // A reference reported as undefined has had its diagnostic: nothing more to say.
    if (left == noneOperand || right == noneOperand)
        return noneOperand;
    const TypeDesc l = context->typeOf(left);
    const TypeDesc r = context->typeOf(right);
    if (!operandsFit(l, r))
        throw ErrorDesc(CodeTypesInconsistent, "relational operator '" + relation + "' types are inconsistent");
    const int valueType = operationType(l, r);
    if (!operandsOfType(l, r, valueType))
        throw ErrorDesc(CodeTypesInconsistent, "relational operator '" + relation + "' types are inconsistent");
    if (isNumericValue(valueType)) {
        try {
            const std::string cl = constantAs(left, l, valueType);
            const std::string cr = constantAs(right, r, valueType);
            if (cl != left || cr != right || valueType != l.type)
                return emitTypedRelational(relation, cl, cr, store, load, valueType);
        } catch (ErrorDesc& e) {
            if (e.code == CodeConstantRange)
                throw;
            throw ErrorDesc(CodeTypesInconsistent, "relational operator '" + relation + "' types are inconsistent");
        }
    }
    const std::string t = context->newTemp(boolType());
    const std::string op = toUpperCopy(relation);
    if (l.type == ValueBool) {
        if (op == "=") {
            code->append({"LD", left});
            code->append({"AND", right});
            code->append({"LDI", left});
            code->append({"ANI", right});
            code->append({"ORB"});
        } else if (op == "<>") {
            code->append({"LD", left});
            code->append({"ANI", right});
            code->append({"LDI", left});
            code->append({"AND", right});
            code->append({"ORB"});
        } else if (op == "<") {
            code->append({"LDI", left});
            code->append({"AND", right});
        } else if (op == ">") {
            code->append({"LD", left});
            code->append({"ANI", right});
        } else if (op == "<=") {
            // FALSE <= FALSE holds: not left, or right.
            code->append({"LDI", left});
            code->append({"OR", right});
        } else if (op == ">=") {
            code->append({"LD", left});
            code->append({"ORI", right});
        }
    } else if (l.type == ValueWord || l.type == ValueDWord || l.type == ValueReal) {
        code->append({load + typeLetter(l.type) + op, left, right});
    } else {
        code->append({load + op, left, right});
    }
    if (store)
        code->append({"OUT", t});
    return t;
}

std::string GeneratorBase::emitTypedRelational(const std::string& relation, const std::string& left,
                                               const std::string& right, int store, const std::string& load,
                                               int valueType)
{
    const std::string t = context->newTemp(boolType());
    code->append({load + typeLetter(valueType) + toUpperCopy(relation), left, right});
    if (store)
        code->append({"OUT", t});
    return t;
}

std::string GeneratorBase::emitArithmetic(const std::string& opText, const std::string& left, const std::string& right,
                                          const std::string& destination)
{
    if (left == noneOperand || right == noneOperand)
        return noneOperand;
    const TypeDesc l = context->typeOf(left);
    const TypeDesc r = context->typeOf(right);
    if (!operandsFit(l, r))
        throw ErrorDesc(CodeTypesInconsistent, "arithmetic operator '" + opText + "' types are inconsistent");
    const std::string op = toUpperCopy(opText);
    const int valueType = isNumericValue(l.type) && isNumericValue(r.type) ? operationType(l, r) : l.type;
    if (!operandsOfType(l, r, valueType))
        throw ErrorDesc(CodeTypesInconsistent, "arithmetic operator '" + opText + "' types are inconsistent");
    const bool constants = (l.flags & FlagConst) && (r.flags & FlagConst) && destination.empty();
    if (constants && (valueType == ValueWord || valueType == ValueDWord)) {
        // Both widths of each constant go into the result, not only the operation's.
        const std::string folded = foldIntegers(op, left, right);
        if (!folded.empty())
            return folded;
    }
    std::string leftOperand = left;
    std::string rightOperand = right;
    try {
        leftOperand = constantAs(left, l, valueType);
        rightOperand = constantAs(right, r, valueType);
    } catch (ErrorDesc& e) {
        if (e.code == CodeConstantRange)
            throw;
        throw ErrorDesc(CodeTypesInconsistent, "arithmetic operator '" + opText + "' types are inconsistent");
    }
    if (constants && valueType == ValueReal) {
        const std::string folded = foldConstants(op, leftOperand, rightOperand, valueType);
        if (!folded.empty())
            return folded;
    }
    // A REAL has no remainder instruction: DEDIV would give the quotient.
    if (op == "MOD" && valueType == ValueReal)
        throw ErrorDesc(CodeTypesInconsistent, "arithmetic operator '" + opText + "' types are inconsistent");
    TypeDesc type = l;
    type.type = valueType;
    type.flags = 0;  // the result is a value, whatever the operands were
    type.checked = false;
    const bool integer = valueType == ValueWord || valueType == ValueDWord;
    std::string prefix;
    if (valueType == ValueDWord)
        prefix = "D";
    else if (valueType == ValueReal)
        prefix = "DE";
    if (integer && op == "MOD") {
        // The division stores no remainder: a MOD b is a - (a / b) * b.
        const std::string q = context->newTemp(type);
        code->append({prefix + "DIV", leftOperand, rightOperand, q});
        TypeDesc productType = type;
        if (valueType == ValueWord)
            productType.arraySize = 2;  // a 16-bit product fills two words
        const std::string product = context->newTemp(productType);
        code->append({prefix + "MUL", q, rightOperand, product});
        const std::string p = valueType == ValueWord ? indexedElementText(*registers, product, 0) : product;
        std::string result = destination.empty() ? context->newTemp(type) : destination;
        // A zero divisor makes the division report its error and write nothing; the
        // remainder then writes nothing either, as a quotient would not.
        code->append({"LD" + typeLetter(valueType) + "<>", rightOperand, "$0"});
        code->append({prefix + "SUB", leftOperand, p, result});
        return result;
    }
    std::string mnemonic;
    if (op == "**")
        mnemonic = "POWER";
    else if (op == "+")
        mnemonic = "ADD";
    else if (op == "-")
        mnemonic = "SUB";
    else if (op == "*")
        mnemonic = "MUL";
    else
        mnemonic = "DIV";
    // A 16-bit product fills two words: it goes to a temporary of two and its low word is
    // the value, so that no word next to the destination is overwritten.
    const bool wideProduct = valueType == ValueWord && mnemonic == "MUL";
    std::string result = destination;
    if (result.empty() || wideProduct) {
        TypeDesc resultType = type;
        if (wideProduct)
            resultType.arraySize = 2;
        result = context->newTemp(resultType);
    }
    code->append({prefix + mnemonic, leftOperand, rightOperand, result});
    if (wideProduct) {
        const std::string low = indexedElementText(*registers, result, 0);
        if (destination.empty())
            return low;
        emitAssignment(low, destination);
        return destination;
    }
    return result;
}

std::string GeneratorBase::emitLogic(const std::string& opText, const std::string& left, const std::string& right)
{
    if (left == noneOperand || right == noneOperand)
        return noneOperand;
    const std::string op = toUpperCopy(opText);
    const std::string refusal = "logic operator '" + opText + "' type must be 'BOOL'";
    const TypeDesc l = context->typeOf(left);
    if (op != "NOT") {
        const TypeDesc r = context->typeOf(right);
        if (!operandsFit(l, r))
            throw ErrorDesc(CodeTypesInconsistent, refusal);
    }
    if (l.arraySize != 0 || l.type != ValueBool)
        throw ErrorDesc(CodeTypesInconsistent, refusal);
    const std::string t = context->newTemp(boolType());
    if (op == "NOT") {
        code->append({"LDI", left});
    } else if (op == "&" || op == "AND") {
        code->append({"LD", left});
        code->append({"AND", right});
    } else if (op == "OR") {
        code->append({"LD", left});
        code->append({"OR", right});
    } else {
        code->append({"LD", left});
        code->append({"ANI", right});
        code->append({"LDI", left});
        code->append({"AND", right});
        code->append({"ORB"});
    }
    code->append({"OUT", t});
    return t;
}

bool GeneratorBase::isCounter32(const std::string& operand)
{
    std::string address;
    if (Label* entry = registers->find(baseName(operand))) {
        address = entry->initialText();
    } else {
        std::size_t consumed = 0;
        Label* label = context->findLabel(splitText(operand, "."), consumed);
        if (!label || label->type.typeClass != ClassElementary)
            return false;
        address = label->initialText();
    }
    if (address.size() < 2 || address[0] != 'C')
        return false;
    std::size_t start = address[1] == 'N' ? 2 : 1;
    const std::string digits = address.substr(start);
    return isDecimalDigits(digits) && digits.size() < 9 && std::stoi(digits) >= 200;
}

bool GeneratorBase::beginPou(PouInfo* pou, const std::string& dir, std::string& text)
{
    if (pou->kind != PouKind::FB)
        registers->reset();
    outputDir = dir;
    std::ifstream in(pou->sourcePath, std::ios::binary);
    if (!in) {
        // Compiling nothing would pass for an empty POU.
        ErrorDesc(CodeSourceUnreadable, 0, 0,
                  "source file '" + std::filesystem::path(pou->sourcePath).filename().string() + "' cannot be read",
                  pou->name)
            .report();
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void GeneratorBase::emitAssignment(const std::string& sourceText, const std::string& targetText, int multiplier,
                                   const std::string& memberPath)
{
    // A damaged project can describe a structure that resolves to itself through a member
    // (an unnamed member, a member of its own type): refuse it instead of recursing without end.
    static thread_local int depth = 0;
    struct DepthGuard
    {
        int& d;
        explicit DepthGuard(int& v)
            : d(v)
        {
            ++d;
        }
        ~DepthGuard() { --d; }
    } guard(depth);
    if (depth > MaxStructAssignmentDepth)
        throw ErrorDesc(CodeTypesInconsistent, "types are inconsistent");
    if (sourceText == noneOperand || targetText == noneOperand)
        return;
    std::string source = sourceText;
    std::string target = targetText;
    if (!memberPath.empty()) {
        const std::string suffix = (multiplier != 0 ? "[$0]." : ".") + memberPath;
        source += suffix;
        target += suffix;
    }
    const TypeDesc s = context->typeOf(source);
    const TypeDesc d = context->typeOf(target);
    if (!typesFit(s, d))
        throw ErrorDesc(CodeTypesInconsistent, "types are inconsistent");
    if (d.typeClass == ClassElementary && d.arraySize == 0 && s.arraySize == 0)
        source = constantAs(source, s, d.type);

    // A value just computed into the newest temporary goes straight to the target.
    auto& temps = context->temporaries;
    const int last = code->lastInstruction();
    // A target with a variable index needs its index set up before the line that writes it,
    // so it gets a move of its own.
    const bool indexedTarget = !code->collectIndexed({"MOV", target}).empty();
    if (!indexedTarget && !temps.entries().empty() && source == temps.tempName() && last >= 0 &&
        code->token(last, -1) == source) {
        const std::string mnemonic = code->token(last, 0);
        const bool conversion =
            mnemonic == "DWORD_TO_WORD" || mnemonic == "WORD_TO_DWORD" || mnemonic == "WORD_TO_DWORD2";
        if (conversion || !isCounter32(code->token(last, 1))) {
            code->setToken(last, -1, target);
            temps.removeLast();
            if (TempEntry* t = context->findTemp(target))
                ++t->useCount;
            return;
        }
    }

    code->appendLine((boost::format("// assigment: %2% = %1%") % source % target).str());
    int n = d.arraySize;
    if (multiplier != 0)
        n = n != 0 ? n * multiplier : multiplier;
    if (d.typeClass == ClassStruct) {
        const StructInfo* info = findStruct(context->project, toUpperCopy(d.typeName));
        if (!info) {
            logStream() << "DumpCode assigment 符号类型未定义，之前检查过类型，这里不可能出错" << std::endl;
            code->appendLine("// 结构体符号未定义");
        } else if (n == 0) {
            for (const std::string& member : info->memberOrder) {
                if (!member.empty())
                    emitAssignment(source, target, 0, member);
            }
        } else {
            auto memberAtZero = [&](bool bit) -> std::string {
                for (const std::string& m : info->memberOrder) {
                    const StructMember& sm = info->members.at(m);
                    if (sm.offset == 0 && (sm.type.type == ValueBool) == bit)
                        return m;
                }
                return std::string();
            };
            if (info->bitSize > 0) {
                const std::string m = memberAtZero(true);
                if (!m.empty())
                    code->append({"XMOV", source + "[$0]." + m, registers->intConstantOf(n * info->bitSize),
                                  target + "[$0]." + m});
            }
            if (info->wordSize > 0) {
                const std::string m = memberAtZero(false);
                if (!m.empty())
                    code->append({"BMOV", source + "[$0]." + m, target + "[$0]." + m,
                                  registers->intConstantOf(n * info->wordSize)});
            }
        }
    } else {
        // BMOV takes source, destination, count as the instruction defines it; XMOV, the
        // compiler's own bit move, takes source, count, destination.
        const std::string s0 = source + "[$0]";
        const std::string d0 = target + "[$0]";
        switch (d.type) {
        case ValueBool:
            if (n == 0)
                code->append({"XMOV", source, registers->intConstantOf(1), target});
            else
                code->append({"XMOV", s0, registers->intConstantOf(n), d0});
            break;
        case ValueWord:
            if (n == 0)
                code->append({"MOV", source, target});
            else if (n == 1)
                code->append({"MOV", s0, d0});
            else
                code->append({"BMOV", s0, d0, registers->intConstantOf(n)});
            break;
        case ValueDWord:
        case ValueReal: {
            const std::string move = d.type == ValueDWord ? "DMOV" : "DEMOV";
            if (n == 0)
                code->append({move, source, target});
            else if (n == 1)
                code->append({move, s0, d0});
            else
                code->append({"BMOV", s0, d0, registers->intConstantOf(2 * n)});
            break;
        }
        default: break;
        }
    }
    code->appendLine("// assignment end.");
}

}  // namespace tvcc
