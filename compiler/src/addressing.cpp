/*
 * Turns operand texts into device addresses for the instruction list. resolveOperand tries the
 * labels and the register table first through resolveVariable, then the temporaries, and otherwise
 * hands the text back in upper case. For a label, labelAddress finds the start address and
 * joinAddr applies the indices: constant ones move the device number, variable ones are appended
 * as text. All lookups share the CompileContext, and placing a temporary changes it, so the order
 * in which operands are resolved decides which slots they get. Conversions are expanded separately
 * into ready instruction text.
 */
#include "addressing.h"

#include "diagnostics.h"
#include "symbols.h"
#include "texthelpers.h"

#include <ostream>

namespace tvcc {

// An empty result means that the address cannot be moved; callers test for that instead of
// catching an exception.
std::string addToAddress(int offset, const std::string& address)
{
    std::string moved = addressWithOffset(address, offset);
    // Timer and counter values are written with their family letter (T5, C210);
    // they move like the TN and CN words they stand for.
    if (moved.empty() && address.size() > 1 && (address[0] == 'T' || address[0] == 'C') && address[1] >= '0' &&
        address[1] <= '9') {
        // T5 is moved as TN5, and the N at position 1 is then cut out again, so TN8 comes back as
        // T8. The digit test above keeps TN5 itself from becoming TNN5.
        moved = addressWithOffset(address.substr(0, 1) + "N" + address.substr(1), offset);
        if (!moved.empty())
            moved.erase(1, 1);
    }
    return moved;
}

// Decides by the text alone: C210 passes, while C20 is too short and CN210 has the wrong second
// letter.
static bool is32BitCounter(const std::string& address)
{
    return address.size() == 4 && address.compare(0, 2, "C2") == 0;
}

// Returns the error rather than throwing it, so the throw stays visible where the path ends.
static ErrorDesc notBuiltIn(const std::string& address)
{
    logStream() << address << "不是内置类型" << std::endl;
    return ErrorDesc(CodeNotBuiltIn, "'" + address + "' not a built-in type");
}

std::string offsetAddress(long long offset, bool doubled, const std::string& address)
{
    // A zero offset returns before any check, so a text that is no device address passes through
    // unchanged.
    if (offset == 0)
        return address;
    // A 32-bit element fills two word devices, so index 3 moves the number by 6. A counter from
    // C200 up holds 32 bits under one number, so there index 3 moves it by 3.
    if (doubled && !is32BitCounter(address))
        offset *= 2;
    // No device area is this long; such an offset only comes from a damaged description.
    if (offset > 65536 || offset < -65536)
        throw notBuiltIn(address);
    // The range test above makes this narrowing to int lossless; it has to stay ahead of the cast.
    std::string r = addToAddress(static_cast<int>(offset), address);
    if (r.empty())
        throw notBuiltIn(address);
    return r;
}

namespace {

// Constant index value; the empty index counts as constant 0.
bool constantOf(CompileContext& context, const std::string& index, int& value)
{
    // With both indices absent joinAddr therefore takes its all-constant branch with two zero
    // offsets and returns the base untouched.
    if (index.empty()) {
        value = 0;
        return true;
    }
    return context.constantValue(index, value);
}

bool poolAddress(CompileContext& context, const std::string& name, std::string& address)
{
    // Only register table entries qualify as a variable index, and their value must be a text:
    // std::get throws for the other forms. On false, address keeps its old content.
    Label* entry = context.registers.find(name);
    if (!entry)
        return false;
    address = std::get<std::string>(entry->initialValue);
    return true;
}

std::string familyForm(const std::string& value)
{
    int number = 0;
    const DeviceArea* row = findDeviceArea(value, number);
    // Only the leading area name is exchanged and the rest of the text is kept. A value of no
    // known area, or one whose family equals its name, stays as it is.
    if (row && !row->family.empty() && row->family != row->name)
        return row->family + value.substr(row->name.size());
    return value;
}

}  // namespace

std::string joinAddr(CompileContext& context, const std::string& base, const std::string& structIndex,
                     const std::string& index, const TypeDesc& element, int structSize)
{
    const bool doubled = element.is32Bit();
    int s = 0, i = 0;
    const bool sConst = constantOf(context, structIndex, s);
    const bool iConst = constantOf(context, index, i);
    std::string text;
    if (sConst && iConst) {
        // The structure step is not doubled because structSize already counts slots. With
        // structure index 2, size 5 and element index 3 of a 32-bit type, the base moves by 2 * 5
        // = 10 and then by 3 * 2 = 6. The product is formed in long long so that it cannot wrap
        // before the range test.
        std::string r = offsetAddress(static_cast<long long>(s) * structSize, false, base);
        if (i != 0)
            r = offsetAddress(i, doubled, r);
        return r;
    }
    // The constant part is folded into the device number and the address of the variable index is
    // appended, D100 and Z1 giving D100Z1. Neither doubling nor structure size is applied to a
    // variable index here.
    if (sConst) {
        std::string r = offsetAddress(static_cast<long long>(s) * structSize, false, base);
        if (poolAddress(context, index, text))
            r += text;
        else if (!index.empty())
            logStream() << "join_addr: `indexId.size() > 0`" << std::endl;
        return r;
    }
    if (iConst) {
        std::string r = offsetAddress(i, doubled, base);
        if (poolAddress(context, structIndex, text))
            r += text;
        else
            logStream() << "join_addr: `structIndexId.size() > 0`" << std::endl;
        return r;
    }
    // Reached only when both indices are nonempty and not constant, since an empty one counts as
    // constant 0. The structure index is appended first.
    std::string r = base;
    if (!structIndex.empty() && !index.empty())
        logStream() << "join_addr: `structIndexId.size() > 0 && indexId.size() > 0`" << std::endl;
    if (poolAddress(context, structIndex, text))
        r += text;
    else
        logStream() << "join_addr: `structIndexId.size() > 0`" << std::endl;
    if (poolAddress(context, index, text))
        r += text;
    else
        logStream() << "join_addr: `indexId.size() > 0`" << std::endl;
    return r;
}

// Returns the number of characters appended. Zero means that the line is no conversion and out is
// unchanged, so the caller can treat it as an ordinary instruction.
int expandConversion(const std::vector<std::string>& line, std::string& out)
{
    if (line.empty())
        return 0;
    const std::string& name = line[0];
    const std::string src = line.size() > 1 ? line[1] : std::string();
    const std::string dst = line.size() > 2 ? line[2] : std::string();
    // The upper half of a 32-bit value lies in the next word: D10 gives D11. The destination must
    // be one letter followed by decimal digits; anything else, an indexed address included,
    // throws. The size test comes first because substr(1) on an empty text would throw a different
    // exception.
    auto highWord = [&dst]() {
        if (dst.size() < 2 || !isDecimalDigits(dst.substr(1)))
            throw std::bad_cast();
        return dst.substr(0, 1) + std::to_string(std::stol(dst.substr(1)) + 1);
    };
    std::string text;
    // From BOOL, LD and LDI test opposite states, so exactly one of the two moves runs.
    // WORD_TO_DWORD extends the sign: it clears the high word and then writes -1 there if the low
    // word is negative, so -5 stays -5 in 32 bits. WORD_TO_DWORD2 leaves the high word zero and so
    // reads the word as unsigned.
    if (name == "BOOL_TO_WORD")
        text = "LD " + src + "\nMOV K1 " + dst + "\nLDI " + src + "\nMOV K0 " + dst + "\n";
    else if (name == "BOOL_TO_DWORD")
        text = "LD " + src + "\nDMOV K1 " + dst + "\nLDI " + src + "\nDMOV K0 " + dst + "\n";
    else if (name == "WORD_TO_BOOL")
        text = "LD<> " + src + " K0\nOUT " + dst + "\n";
    else if (name == "WORD_TO_DWORD")
        text = "MOV " + src + " " + dst + "\nRST " + highWord() + "\nLD< " + dst + " K0\nMOV K-1 " + highWord() + "\n";
    else if (name == "WORD_TO_DWORD2")
        text = "MOV " + src + " " + dst + "\nRST " + highWord() + "\n";
    else if (name == "WORD_TO_REAL")
        text = "FLT " + src + " " + dst + "\n";
    else if (name == "DWORD_TO_BOOL")
        text = "LDD<> " + src + " K0\nOUT " + dst + "\n";
    else if (name == "DWORD_TO_WORD")
        text = "MOV " + src + " " + dst + "\n";
    else if (name == "DWORD_TO_REAL")
        text = "DFLT " + src + " " + dst + "\n";
    else if (name == "REAL_TO_WORD")
        text = "INT " + src + " " + dst + "\n";
    else if (name == "REAL_TO_DWORD")
        text = "DINT " + src + " " + dst + "\n";
    else
        return 0;
    // Appending last leaves out untouched when highWord throws.
    out += text;
    return static_cast<int>(text.size());
}

namespace {

// structSize is the distance between two structures of an array, in bits for a BOOL member and in
// words otherwise.
struct LabelAddress
{
    std::string address;
    int structSize = 0;
    bool found = false;
};

// Address of the operand's first part and the member its further parts name.
LabelAddress labelAddress(CompileContext& context, Label& label, const std::vector<std::string>& parts,
                          std::size_t first)
{
    // The defaults already say "not found", so each early return below reports failure without
    // setting anything.
    LabelAddress out;
    if (label.declClass == RegisterTable::RegisterClass) {
        out.address = familyForm(std::get<std::string>(label.initialValue));
        out.found = !out.address.empty();
        return out;
    }
    const int cls = label.type.typeClass;
    if (cls != ClassStruct && cls != ClassFbInstance) {
        out.address = std::get<std::string>(label.initialValue);
        out.found = !out.address.empty();
        return out;
    }
    // A structure or instance has no address of its own here; a further part must name the member.
    if (first + 1 >= parts.size())
        return out;
    if (label.mode == 1) {
        const auto* map = std::get_if<std::map<std::string, std::string>>(&label.initialValue);
        if (!map)
            return out;
        // The key is the member path without the label: for LINE.AXIS.POS it is AXIS.POS.
        std::string key;
        for (std::size_t i = first + 1; i < parts.size(); ++i)
            key += (key.empty() ? "" : ".") + baseName(parts[i]);
        auto it = map->find(key);
        if (it != map->end()) {
            out.address = it->second;
            out.found = true;
        }
        return out;
    }
    const auto* pair = std::get_if<std::pair<std::string, std::string>>(&label.initialValue);
    if (!pair)
        return out;
    // Only the outermost label carries absolute addresses. Members hold offsets relative to their
    // block, so both sums grow at each nested instance: bit offsets 3 and 4 give 7. Which sum
    // counts is known only once the last member's type is.
    int bitOffset = 0, wordOffset = 0;
    Label* current = &label;
    std::size_t i = first + 1;
    while (current->type.typeClass == ClassFbInstance && i < parts.size()) {
        PouInfo* block = findPou(context.project, current->type.typeName);
        Label* member = block ? findPouLabel(*block, toUpperCopy(baseName(parts[i]))) : nullptr;
        if (!member)
            return out;
        bitOffset += member->bitOffset;
        wordOffset += member->wordOffset;
        current = member;
        ++i;
    }
    bool bit = false;
    if (current->type.typeClass == ClassStruct) {
        // The structure member must be the last part; a path that goes deeper is not found.
        if (i + 1 != parts.size())
            return out;
        const StructInfo* info = findStruct(context.project, current->type.typeName);
        if (!info)
            return out;
        auto it = info->members.find(toUpperCopy(baseName(parts[i])));
        if (it == info->members.end())
            return out;
        // A member has a single offset, added to both sums because only the one matching its type
        // is used below.
        bitOffset += it->second.offset;
        wordOffset += it->second.offset;
        bit = it->second.type.type == ValueBool;
        out.structSize = bit ? info->bitSize : info->wordSize;
    } else {
        if (i != parts.size())
            return out;
        bit = current->type.type == ValueBool;
    }
    out.address = bit ? addToAddress(bitOffset, pair->first) : addToAddress(wordOffset, pair->second);
    out.found = !out.address.empty();
    return out;
}

// The name would reach the controller's listing as it stands: the compile must fail.
void reportNoAddress(const std::string& operand)
{
    ErrorDesc(CodeNoAddress, "'" + operand + "' has no address").report();
}

}  // namespace

// True means that the operand names a known label, not that it has an address: after a reported
// failure address holds the operand text and the result is still true. Were it false,
// resolveOperand would go on to look for a temporary.
bool resolveVariable(CompileContext& context, const std::string& operand, std::string& address)
{
    const auto parts = splitText(operand, ".");
    std::size_t consumed = 0;
    Label* label = context.findLabel(parts, consumed);
    if (!label)
        return false;
    // Keeps parts[consumed] within the list when the label took up the whole path.
    if (consumed >= parts.size())
        consumed = parts.size() - 1;
    // Addresses are counted from the first part: an instance adds its members' offsets.
    Label* root = label;
    if (label->declClass != RegisterTable::RegisterClass) {
        if (Label* first = findProjectLabel(context.project, baseName(parts[0])))
            root = first;
    }
    // label supplies the type and the index, root the start address. In A[2].B[3] the 2 becomes
    // labelIndex and the 3 memberIndex, and joinAddr scales them differently.
    std::string labelIndex;
    std::string name = parts[consumed];
    splitIndex(parts[consumed], &name, &labelIndex);
    if (label->type.typeClass == ClassStruct) {
        if (consumed + 1 >= parts.size()) {
            logStream() << "ERROR: STRUCT '" << label->type.typeName << "(" << operand << ")' can't assign addr'."
                        << std::endl;
            reportNoAddress(operand);
            address = operand;
            return true;
        }
        std::string memberName = parts.back(), memberIndex;
        splitIndex(parts.back(), &memberName, &memberIndex);
        LabelAddress member = labelAddress(context, *root, parts, 0);
        if (!member.found) {
            logStream() << "ERROR: STRUCT '" << label->type.typeName << "(" << operand << ")' not exist member '"
                        << memberName << "'." << std::endl;
            reportNoAddress(operand);
            address = operand;
            return true;
        }
        // An offset refused by offsetAddress ends up in this handler too, as does a failed member
        // type.
        try {
            const TypeDesc type = context.memberType(label->type, memberName, operand);
            address = joinAddr(context, member.address, labelIndex, memberIndex, type, member.structSize);
        } catch (const ErrorDesc& e) {
            // The member of element 0 would be written in place of the one addressed.
            logStream() << e.message << std::endl;
            ErrorDesc(e).report();
            address = member.address;
        }
        return true;
    }
    LabelAddress own = labelAddress(context, *root, parts, 0);
    if (!own.found) {
        logStream() << "ERROR: VAR '" << operand << "' not assign addr'." << std::endl;
        reportNoAddress(operand);
        address = operand;
        return true;
    }
    // An index on a plain label is an element index, so the structure index is empty and its size
    // 0. An ErrorDesc thrown here goes on to the caller.
    address = joinAddr(context, own.address, std::string(), labelIndex, label->type, 0);
    return true;
}

std::string resolveOperand(CompileContext& context, const std::string& operandText)
{
    const std::string operand = toUpperCopy(operandText);
    std::string address;
    if (resolveVariable(context, operand, address))
        return address;
    // Whatever is neither label nor temporary, such as a device address written directly, passes
    // through in upper case.
    if (!isTempName(operand))
        return operand;
    int element = -1;
    const int n = context.tempIndex(operand, &element);
    auto& entries = context.temporaries.entries();
    if (n < 0 || static_cast<std::size_t>(n) >= entries.size())
        throw ErrorDesc(21204, "symobl '" + operand + "' not found");
    // A reference, because place stores the slot in the entry: later operands naming this
    // temporary then get the same address.
    TempEntry& entry = entries[static_cast<std::size_t>(n)];
    if (entry.slot == -1 && !context.temporaries.place(entry)) {
        logStream() << "内存分配异常" << std::endl;
        ErrorDesc(CodeTemporaryOutOfRange, "temporary '" + operand + "' finds no free slot").report();
        return operand;
    }
    const int offset = element < 0 ? 0 : element * slotSize(entry.type.type);
    const bool bit = entry.type.type == ValueBool;
    // Word base 100, slot 4 and element 3 with a slot size of 2 give 100 + 4 + 6, so W110. The sum
    // is formed in long long so that a large base is caught by the INT32_MAX test instead of
    // wrapping.
    const long long number =
        static_cast<long long>(bit ? context.temporaries.bitBase : context.temporaries.wordBase) + entry.slot + offset;
    const std::string area = bit ? "B" : "W";
    int parsed = 0;
    const std::string result = area + std::to_string(number);
    // A temporary outside the B or W area would address nothing on the controller.
    if ((number > INT32_MAX || !findDeviceArea(result, parsed)) && !entry.rangeReported) {
        // Set before reporting, so a temporary used by many instructions yields one error.
        entry.rangeReported = true;
        ErrorDesc(CodeTemporaryOutOfRange, "temporary '" + operand + "' lies beyond the device range (" + result + ")")
            .report();
    }
    return result;
}

void dumpTemporaries(const CompileContext& context, std::ostream& out)
{
    // A slot of -1 in the output marks a temporary that holds no place.
    const auto& entries = context.temporaries.entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        out << temporaryPrefix << i << "\t: " << entries[i].slot << "\t: " << entries[i].type.toString() << "\n";
    out << "tempBMax: " << context.temporaries.bitMax << "\n";
    out << "tempWMax: " << context.temporaries.wordMax << "\n";
}

void dumpLiteralPool(const CompileContext& context, std::ostream& out)
{
    const auto& entries = context.registers.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& v = entries[i].initialValue;
        // Stays empty for a (bit, word) pair, which is printed as a blank column.
        std::string value;
        if (const auto* text = std::get_if<std::string>(&v))
            value = *text;
        else if (std::holds_alternative<std::map<std::string, std::string>>(v))
            value = "<MAP>";
        out << registerPrefix << i << "\t: " << value << "\t: " << entries[i].type.toString() << "\n";
    }
}

}  // namespace tvcc
