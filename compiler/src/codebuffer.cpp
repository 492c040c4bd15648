/*
 * Collects instructions as token lists and, while adding them, keeps a condition in front of them
 * and replaces variable array indexes by index registers. The main path is add: it folds block
 * joins into the load before them, writes out a pending operand, lets beginBlock insert or disable
 * loads of SM8000, has expandIndexed emit set-up code, and stores the line. noteCondition records
 * the outcome in chainOpen_ and conditionTrue_, which the next add reads together with lastClass_.
 * expandIndexed calls add again, so add must stay re-entrant; expanding_ marks that state.
 */
#include "codebuffer.h"

#include "diagnostics.h"
#include "symbols.h"
#include "texthelpers.h"

namespace tvcc {

CodeBuffer::CodeBuffer(CompileContext& context, const FunctionTable* functions)
    : context_(context)
    , functions_(functions)
{}

int CodeBuffer::appendLine(const std::string& text)
{
    // A comment is stored past add and returns 0; any other text becomes a line of one token and
    // is not split at blanks.
    if (text.compare(0, 2, "//") == 0) {
        lines_.push_back({text});
        return 0;
    }
    return add({text});
}

int CodeBuffer::append(const CodeLine& tokens)
{
    return add(tokens);
}

int CodeBuffer::lastInstruction() const
{
    // Passing over comments also skips the loads that beginBlock has turned into comments.
    for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i)
        if (!lines_[static_cast<std::size_t>(i)].empty() && !isCommentLine(lines_[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

int CodeBuffer::resolveLineIndex(int line) const
{
    return line < 0 ? static_cast<int>(lines_.size()) + line : line;
}

std::string CodeBuffer::token(int line, int index) const
{
    const int i = resolveLineIndex(line);
    if (i < 0 || i >= static_cast<int>(lines_.size()))
        return std::string();
    const CodeLine& l = lines_[static_cast<std::size_t>(i)];
    const int j = index < 0 ? static_cast<int>(l.size()) + index : index;
    if (j < 0 || j >= static_cast<int>(l.size()))
        return std::string();
    return l[static_cast<std::size_t>(j)];
}

void CodeBuffer::appendToken(int line, const std::string& text)
{
    const int i = resolveLineIndex(line);
    if (i >= 0 && i < static_cast<int>(lines_.size()))
        lines_[static_cast<std::size_t>(i)].push_back(text);
}

void CodeBuffer::setToken(int line, int index, const std::string& text)
{
    const int i = resolveLineIndex(line);
    if (i < 0 || i >= static_cast<int>(lines_.size()))
        return;
    // The token is replaced in place, past add: use counts of temps and the condition state stay
    // as they were.
    CodeLine& l = lines_[static_cast<std::size_t>(i)];
    const int j = index < 0 ? static_cast<int>(l.size()) + index : index;
    if (j >= 0 && j < static_cast<int>(l.size()))
        l[static_cast<std::size_t>(j)] = text;
}

int CodeBuffer::add(CodeLine line)
{
    const int lastIndex = static_cast<int>(lines_.size()) - 1;
    if (line.empty() || isCommentLine(line)) {
        lines_.push_back(std::move(line));
        return static_cast<int>(lines_.size()) - 1;
    }
    const int cls = instructionClass(line[0]);
    const int p = lastInstruction();
    // A block of a single load needs no join: LD X0 followed by ORB becomes OR X0, and LD<>
    // becomes OR<>. No line is added, so the index of the present last line is returned.
    if (!lines_.empty() && p != -1 && (line[0] == "ORB" || line[0] == "ANB")) {
        std::string& mnemonic = lines_[static_cast<std::size_t>(p)][0];
        if (mnemonic.compare(0, 2, "LD") == 0) {
            mnemonic = (line[0] == "ORB" ? "OR" : "AND") + mnemonic.substr(2);
            return lastIndex;
        }
    }
    // A pending logic operand is the condition of the next instruction that needs one.
    if (!pendingOperand.empty() && cls == InstructionOther) {
        // The nested add puts a new load behind line p, which is why beginBlock below is given a
        // fresh lastInstruction() instead of p.
        const std::string operand = pendingOperand;
        pendingOperand.clear();
        add({"LD", operand});
    } else if (cls == InstructionLoad) {
        // A new load starts a new condition; the pending one is no longer wanted.
        pendingOperand.clear();
    }
    const bool logic = isLogicInstruction(line[0]);
    beginBlock(cls, lastInstruction(), logic);
    {
        // Index set-up lines change no condition: the line they prepare is still to come.
        const bool open = chainOpen_;
        const bool always = conditionTrue_;
        // A load, a contact or an OUT reads its element whatever the condition is, but the
        // set-up code only runs under a true one: under any other it runs as a block of
        // its own (LD SM8000 ... ANB), which leaves the condition as it was.
        const bool guarded = !always && lastClass_ != InstructionStructural &&
                             (cls == InstructionLoad || logic || line[0] == "OUT") && !collectIndexed(line).empty();
        // The guard goes in past add, so lastClass_ has to be set by hand for the set-up lines
        // that follow.
        if (guarded) {
            lines_.push_back({"LD", context_.registers.address("SM8000", false)});
            lastClass_ = InstructionLoad;
        }
        ++expanding_;
        try {
            expandIndexed(line);
        } catch (...) {
            // If a throw left expanding_ raised, needsTrue in beginBlock would stay false for the
            // rest of this buffer's life.
            --expanding_;
            throw;
        }
        --expanding_;
        if (guarded)
            lines_.push_back({"ANB"});
        chainOpen_ = open;
        conditionTrue_ = always;
    }
    if (isRepeatedEnd(line))
        return static_cast<int>(lines_.size()) - 1;
    // This runs after the expansion, so it counts the operands as finally written; the set-up
    // lines counted theirs in their own add.
    for (std::size_t k = 1; k < line.size(); ++k)
        if (TempEntry* t = context_.findTemp(line[k]))
            ++t->useCount;
    noteCondition(line, cls, logic);
    lines_.push_back(std::move(line));
    lastClass_ = cls;
    return static_cast<int>(lines_.size()) - 1;
}

bool isLogicInstruction(const std::string& mnemonic)
{
    // The prefixes take in compare forms such as AND<> and OR<> as well as ORB and ORI; the names
    // below must match in full.
    if (mnemonic.compare(0, 3, "AND") == 0 || mnemonic.compare(0, 2, "OR") == 0)
        return true;
    static const char* const others[] = {"ANI", "ANB", "INV", "MPS", "MRD", "MPP", "MEP", "MEF"};
    for (const char* m : others)
        if (mnemonic == m)
            return true;
    return false;
}

void CodeBuffer::noteCondition(const CodeLine& line, int cls, bool logic)
{
    if (cls == InstructionStructural) {
        chainOpen_ = false;
        conditionTrue_ = false;
    } else if (cls == InstructionLoad) {
        chainOpen_ = true;
        conditionTrue_ = line[0] == "LD" && line.size() == 2 && line[1] == context_.registers.address("SM8000", false);
    } else if (logic) {
        chainOpen_ = true;
        conditionTrue_ = false;
    } else {
        // The chain is closed but conditionTrue_ is kept. After LD SM8000 and MOV, a further MOV
        // still runs under TRUE and needs no load; after LD X0 and MOV, beginBlock loads SM8000
        // for it if freshConditions is set.
        chainOpen_ = false;
        // These conversions are written out with loads of their own (LD, LD<>, LD<).
        static const char* const loading[] = {"BOOL_TO_WORD", "BOOL_TO_DWORD", "WORD_TO_BOOL", "DWORD_TO_BOOL",
                                              "WORD_TO_DWORD"};
        for (const char* m : loading)
            if (line[0] == m)
                conditionTrue_ = false;
    }
}

void CodeBuffer::beginBlock(int cls, int previous, bool logic)
{
    // Set-up lines (expanding_ above 0) are exempt, since add has already settled the condition
    // they run under.
    const bool needsTrue =
        cls == InstructionOther && !logic && freshConditions && expanding_ == 0 && !chainOpen_ && !conditionTrue_;
    if (cls == InstructionOther && (lastClass_ == InstructionStructural || needsTrue)) {
        lines_.push_back({"LD", context_.registers.address("SM8000", false)});
        lastClass_ = InstructionLoad;
        chainOpen_ = true;
        conditionTrue_ = true;
    } else if (cls == InstructionLoad && lastClass_ == InstructionLoad && previous >= 0) {
        // A load right after a load of SM8000 makes the earlier one needless: with LD SM8000, LD
        // X0 the first turns into a comment. It is not erased, so line indexes handed out before
        // remain valid.
        const std::string operand = token(previous, -1);
        try {
            if (!operand.empty() && (context_.typeOf(operand).flags & FlagAlwaysTrue)) {
                lines_[static_cast<std::size_t>(previous)][0] = "//";
                conditionTrue_ = false;
            }
        } catch (const ErrorDesc&) {
            // An operand the symbols do not know cannot be the condition TRUE.
        } catch (const std::exception&) {}
    }
}

// Only the very last line is compared, so a comment between two SRET lines keeps both.
bool CodeBuffer::isRepeatedEnd(const CodeLine& line) const
{
    if (lines_.empty() || lines_.back().empty())
        return false;
    const std::string& m = line[0];
    return (m == "SRET" || m == "IRET" || m == "FEND") && lines_.back()[0] == m;
}

// Tells whether an index can stay in the operand as written: a constant, or one of the registers
// V0 to V7 and Z0 to Z7.
bool CodeBuffer::needsNoCode(const std::string& index)
{
    if (context_.typeOf(index).flags & FlagConst)
        return true;
    if (Label* entry = context_.registers.find(index)) {
        const std::string& n = entry->name;
        return n.size() == 2 && (n[0] == 'V' || n[0] == 'Z') && n[1] >= '0' && n[1] <= '7';
    }
    return false;
}

namespace {

struct IndexedOperand
{
    std::vector<std::string> components;
    std::string lastBase, lastIndex, secondBase, secondIndex;
    bool hasLast = false, hasSecond = false;
};

IndexedOperand cutOperand(const std::string& operand)
{
    // Cut outside brackets only: an index copied from an inlined body is itself
    // a member path (TMR1.A[TMR1.N]) and must stay whole.
    IndexedOperand o;
    // For AR[I].F[J] the last pair is F and J and the second pair AR and I; a path of one
    // component has no second pair.
    splitPath(operand, o.components, nullptr, nullptr);
    if (!o.components.empty())
        o.hasLast = splitIndex(o.components.back(), &o.lastBase, &o.lastIndex);
    if (o.components.size() >= 2)
        o.hasSecond = splitIndex(o.components[o.components.size() - 2], &o.secondBase, &o.secondIndex);
    return o;
}

bool isIndexRegister(CompileContext& context, const std::string& index)
{
    Label* entry = context.registers.find(index);
    if (!entry)
        return false;
    const std::string& n = entry->name;
    return n.size() == 2 && (n[0] == 'V' || n[0] == 'Z') && n[1] >= '0' && n[1] <= '7';
}

}  // namespace

// Returns the token positions, in rising order, of operands with a variable index in the last or
// second-to-last component. A V or Z register in either place exempts the whole operand.
std::deque<int> CodeBuffer::collectIndexed(const CodeLine& line)
{
    std::deque<int> queue;
    for (std::size_t k = 1; k < line.size(); ++k) {
        const IndexedOperand o = cutOperand(line[k]);
        if ((o.hasLast && isIndexRegister(context_, o.lastIndex)) ||
            (o.hasSecond && isIndexRegister(context_, o.secondIndex)))
            continue;
        const bool lastVariable = o.hasLast && !(context_.typeOf(o.lastIndex).flags & FlagConst);
        const bool secondVariable = o.hasSecond && !(context_.typeOf(o.secondIndex).flags & FlagConst);
        if (lastVariable || secondVariable)
            queue.push_back(static_cast<int>(k));
    }
    return queue;
}

void CodeBuffer::expandIndexed(CodeLine& line)
{
    std::deque<int> queue = collectIndexed(line);
    const int n = static_cast<int>(queue.size());
    if (n > context_.indexRegistersUsed)
        context_.indexRegistersUsed = std::min(n, 8);
    int r = 0;
    RegisterTable& regs = context_.registers;
    for (std::size_t k = 1; k < line.size() && !queue.empty(); ++k) {
        if (queue.front() != static_cast<int>(k))
            continue;
        IndexedOperand o = cutOperand(line[k]);
        const bool hadSecond = o.hasSecond;
        TypeDesc lastType, secondType;
        if (o.hasLast) {
            lastType = context_.typeOf(o.lastIndex);
            if (needsNoCode(o.lastIndex))
                o.hasLast = false;
        }
        if (o.hasSecond) {
            secondType = context_.typeOf(o.secondIndex);
            if (needsNoCode(o.secondIndex))
                o.hasSecond = false;
        }
        const StructInfo* structType = nullptr;
        if (hadSecond) {
            std::size_t consumed = 0;
            Label* label = context_.findLabel(o.components, consumed);
            if (label && label->type.typeClass == ClassStruct)
                structType = findStruct(context_.project, label->type.typeName);
        }
        // Up to eight indexed operands get a pair Zr and Vr each. With more, all share Z0 and V0,
        // so each value is copied to a temp before the next operand overwrites the registers.
        const std::string zName = n <= 8 ? "Z" + std::to_string(r) : "Z0";
        const std::string vName = n <= 8 ? "V" + std::to_string(r) : "V0";
        if (n <= 8)
            ++r;
        const std::string z = regs.address(zName, false);
        queue.pop_front();
        // The type has to be read here, while line[k] still holds the original path.
        const TypeDesc opType = context_.typeOf(line[k]);
        const bool op32 = opType.is32Bit();
        if (o.hasSecond) {
            // The structure index is scaled by the structure's size, in bits for a BOOL member and
            // in words otherwise. With I = 2, J = 3 and 5 words per structure, AR[I].F[J] gets Z =
            // 2 * 5 + 3 = 13.
            int elemSize = 0;
            if (structType)
                elemSize = opType.type == ValueBool ? structType->bitSize : structType->wordSize;
            const std::string kName = regs.intConstantOf(elemSize);
            if (op32 && secondType.is32Bit()) {
                add({"DMUL", o.secondIndex, kName, z});
            } else if (op32) {
                add({"MUL", o.secondIndex, kName, z});
                add({"MOV", "$0", regs.address(vName, false)});
            } else {
                add({"MUL", o.secondIndex, kName, z});
            }
            if (o.hasLast) {
                add({"ADD", z, o.lastIndex, z});
                // A 32-bit element takes two words, so the index is added twice: 2 * 5 + 3 + 3 =
                // 16 for the same indexes.
                if (op32)
                    add({"ADD", z, o.lastIndex, z});
            }
        } else if (o.hasLast) {
            // The same doubling for a plain array: index 3 gives offset 6. A 16-bit index also has
            // V set to 0, while other operands take the index unscaled.
            if (op32) {
                if (lastType.is32Bit()) {
                    add({"DMUL", o.lastIndex, "K2", z});
                } else {
                    add({"MUL", o.lastIndex, "K2", z});
                    add({"MOV", "K0", regs.address(vName, false)});
                }
            } else {
                add({"MOV", o.lastIndex, z});
            }
        }
        auto& c = o.components;
        // Z already holds the sum of both offsets, so the structure index is replaced by the
        // constant $0.
        if (o.hasSecond && o.hasLast) {
            c[c.size() - 2] = o.secondBase + "[$0]";
            c.back() = o.lastBase + "[" + z + "]";
        } else if (o.hasSecond) {
            c[c.size() - 2] = o.secondBase + "[" + z + "]";
        } else if (o.hasLast) {
            c.back() = o.lastBase + "[" + z + "]";
        }
        std::string joined;
        for (std::size_t i = 0; i < c.size(); ++i)
            joined += (i ? "." : "") + c[i];
        if (n <= 8) {
            line[k] = joined;
        } else {
            if (!assign)
                throw ErrorDesc(CodeInternalError, "no assignment code for more than eight indexed operands");
            const std::string t = context_.newTemp(opType);
            assign(joined, t);
            line[k] = t;
        }
    }
}

}  // namespace tvcc
