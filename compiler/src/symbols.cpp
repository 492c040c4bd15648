/*
 * Turns the operand texts of a compile into labels, types and constant values. Constants and
 * device addresses become register entries named "$n" after their position; temporaries are
 * numbered too and, once placed, hold slots in a bit or a word window. A type lookup in the
 * compile context upper-cases the operand, splits it at dots, asks the register table, then the
 * project's labels, and falls back to the temporaries. RegisterTable::reset() must run before
 * constants are added, because the short names returned for common values are positions that it
 * fills. Lookups return pointers into the tables, so a change made through one is seen by later
 * lookups.
 */
#include "symbols.h"

#include "diagnostics.h"
#include "functiontable.h"
#include "texthelpers.h"

#include <stdexcept>

namespace tvcc {

// Cuts at the first "[", where splitIndex cuts at the last: "a[1][2]" gives "a" here and "a[1]"
// there. Without a bracket find returns npos and the whole text is kept.
std::string baseName(const std::string& text)
{
    return text.substr(0, text.find('['));
}

// Splits at the last "[", so "a[1][2]" gives base "a[1]" and index "2". Either output may be null.
// When the text does not end in "]" the result is false and both outputs keep their old values,
// which callers use by presetting base to the whole text.
bool splitIndex(const std::string& text, std::string* base, std::string* index)
{
    if (text.empty() || text.back() != ']')
        return false;
    const auto open = text.rfind('[', text.size() - 1);
    if (open == std::string::npos) {
        if (base)
            *base = text;
        if (index)
            *index = text.substr(0, text.size() - 1);
    } else {
        if (base)
            *base = text.substr(0, open);
        if (index)
            *index = text.substr(open + 1, text.size() - open - 2);
    }
    return true;
}

// Splits only at dots outside brackets: "a.b[c.d].e" becomes a, b, e with secondIndex "c.d" and an
// empty lastIndex. An index is cut off only where the caller passes a pointer for it; otherwise it
// stays in the component. With fewer than two components secondIndex is not written.
void splitPath(const std::string& operand, std::vector<std::string>& components, std::string* secondIndex,
               std::string* lastIndex)
{
    components.clear();
    if (!operand.empty()) {
        std::string current;
        int depth = 0;
        for (char c : operand) {
            if (c == '[')
                ++depth;
            else if (c == ']')
                --depth;
            // The depth test keeps the dot of an index such as "[c.d]" from ending the component.
            if (c == '.' && depth == 0) {
                components.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        components.push_back(current);
    }
    auto takeIndex = [](std::string& component, std::string* index) {
        if (!index)
            return;
        index->clear();
        // A separate base is needed: splitIndex still reads its text after writing base, so
        // passing the component itself would cut the index from the shortened text.
        std::string base;
        if (splitIndex(component, &base, index))
            component = base;
    };
    if (!components.empty())
        takeIndex(components.back(), lastIndex);
    if (components.size() >= 2)
        takeIndex(components[components.size() - 2], secondIndex);
}

// Puts back what splitPath took apart: a, b, e with secondIndex "c.d" gives "a.b[c.d].e". An empty
// index adds no brackets, and with one component secondIndex is ignored.
std::string joinPath(const std::vector<std::string>& components, const std::string& secondIndex,
                     const std::string& lastIndex)
{
    std::string out;
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 1 == n)
            out += lastIndex.empty() ? components[i] : components[i] + "[" + lastIndex + "]";
        else if (i + 2 == n && !secondIndex.empty())
            out += components[i] + "[" + secondIndex + "].";
        else
            out += components[i] + ".";
    }
    return out;
}

// Compares the first two characters, so temporaryPrefix has to be two long. A shorter text simply
// compares unequal.
bool isTempName(const std::string& text)
{
    return text.compare(0, 2, temporaryPrefix) == 0;
}

std::string registerName(int index)
{
    return registerPrefix + std::to_string(index);
}

// ---- register table -------------------------------------------------------

void RegisterTable::reset()
{
    // The shortcuts must be off while the entries are made, or intConstant("K0") would return "$0"
    // without adding anything.
    fixedNames_ = false;
    entries_.clear();
    widths_.clear();
    intConstant("K0", false);
    intConstant("K1", false);
    intConstant("K2", false);
    intConstant("K-1", false);
    realConstant("E0");
    address("SM8000", false);
    address("SM8001", false);
    for (int i = 0; i < 8; ++i)
        address("Z" + std::to_string(i), true);
    fixedNames_ = true;
}

// Does not look for an equal entry, so a constant used twice gets two registers unless a fixed
// name covers it. The returned name is the position in entries_.
std::string RegisterTable::append(const std::string& name, const std::string& value, int type, int flags, bool checked)
{
    Label entry;
    entry.declClass = RegisterClass;
    entry.name = name;
    entry.type = TypeDesc(ClassElementary, type, 0, std::string(), flags);
    entry.type.checked = checked;
    entry.initialValue = value;
    entries_.push_back(std::move(entry));
    return registerName(static_cast<int>(entries_.size()) - 1);
}

// Takes "K5", "5" or "H1F" and returns the register name, or an empty string when the text is no
// integer constant. The entry is named by the text as given, while its value always has the
// prefix: "5" is stored with value "K5". Numbers beyond 32 bits throw.
std::string RegisterTable::intConstant(const std::string& text, bool checked)
{
    if (text.empty())
        return std::string();
    // A fixed name adds no entry, and the checked argument then has no effect.
    if (fixedNames_) {
        if (text == "K0" || text == "0")
            return "$0";
        if (text == "K1" || text == "1")
            return "$1";
        if (text == "K2" || text == "2")
            return "$2";
        if (text == "K-1" || text == "-1")
            return "$3";
    }
    const std::string value = isIntegerLiteral(text) ? "K" + text : text;
    const std::string rest = value.substr(1);
    int type = ValueWord;
    // A lone "-" passes isIntegerLiteral, so it is ruled out here before stoll, which would throw
    // on it.
    if (value[0] == 'K' && isIntegerLiteral(rest) && rest != "-") {
        const long long n = std::stoll(rest);
        if (n < INT32_MIN || n > INT32_MAX)
            throw std::out_of_range("stoi argument out of range");
        // K-32768 and K32767 are still words; K32768 becomes a double word.
        type = (n >= -32768 && n <= 32767) ? ValueWord : ValueDWord;
    } else if (value[0] == 'H' && isHexDigits(rest)) {
        const unsigned long long n = std::stoull(rest, nullptr, 16);
        // Hex constants are bit patterns: up to 32 bits are taken.
        if (n > 0xFFFFFFFFull)
            throw std::out_of_range("stoi argument out of range");
        // HFFFF is a word and H10000 a double word, so hex goes up to 16 unsigned bits where
        // decimal stops at 32767.
        type = n <= 0xFFFF ? ValueWord : ValueDWord;
    } else {
        return std::string();
    }
    return append(text, value, type, FlagConst, checked);
}

// Stores a constant whose value depends on the width it is used at. With equal values and no flag
// lines a plain constant is enough. Otherwise the entry takes the word value if it fits: word
// -25536 and dword 40000 give "K-25536" typed as a word, with the full record kept in widths_.
std::string RegisterTable::widthConstant(const ConstantWidths& widths)
{
    if (widths.fitsWord && widths.word == widths.dword && widths.flagLines.empty())
        return intConstant("K" + std::to_string(widths.word), true);
    const long long value = widths.fitsWord ? widths.word : widths.dword;
    const std::string text = "K" + std::to_string(value);
    // Goes to append directly, since intConstant could return a shared name such as "$0" and the
    // widths would then apply to every use of it.
    const std::string name = append(text, text, widths.fitsWord ? ValueWord : ValueDWord, FlagConst, true);
    widths_[name] = widths;
    return name;
}

// Null means the register has one value for both widths or is not known here. The pointer leads
// into widths_, so it must not outlive a reset().
const ConstantWidths* RegisterTable::widthsOf(const std::string& name) const
{
    auto it = widths_.find(name);
    return it == widths_.end() ? nullptr : &it->second;
}

std::string RegisterTable::intConstantOf(int n)
{
    return intConstant("K" + std::to_string(n), true);
}

// Accepts the number with or without its "E": "1.5" is stored with value "E1.5". Integers pass
// too, which is why operand() has to try intConstant first.
std::string RegisterTable::realConstant(const std::string& text)
{
    if (text.empty())
        return std::string();
    if (fixedNames_ && (text == "E0" || text == "0.0" || text == "E0.0"))
        return "$4";
    std::string value;
    const std::string rest = text.substr(1);
    if (text[0] == 'E' && (isIntegerLiteral(rest) || isRealText(rest)))
        value = text;
    else if (isIntegerLiteral(text) || isRealText(text))
        value = "E" + text;
    else
        return std::string();
    return append(text, value, ValueReal, FlagConst, false);
}

std::string RegisterTable::stringConstant(const std::string& text)
{
    // The size test rejects a lone quote, which would otherwise count as both the opening and the
    // closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return std::string();
    return append(text, text, ValueAny, FlagConst, false);
}

// Makes an entry for a device address known to findDeviceArea and returns an empty string for
// other text. The area's width picks the type: 0 is a bit, 2 a word, anything else a double word.
std::string RegisterTable::address(const std::string& text, bool checked)
{
    if (text.empty())
        return std::string();
    if (fixedNames_) {
        if (text == "SM8000")
            return "$5";
        if (text == "SM8001")
            return "$6";
        // Z0 sits at $7, so "Z3" gives 7 + 3, "$10".
        if (text.size() == 2 && text[0] == 'Z' && text[1] >= '0' && text[1] <= '7')
            return registerName(7 + text[1] - '0');
    }
    int number = 0;
    const DeviceArea* row = findDeviceArea(text, number);
    if (!row)
        return std::string();
    const int type = row->width == 0 ? ValueBool : row->width == 2 ? ValueWord : ValueDWord;
    return append(text, text, type, row->flags, checked);
}

// Tries the kinds in turn; a helper that does not know the text returns an empty string and adds
// nothing, so one call makes at most one entry. The order matters: "12" would also pass as a real.
// An integer out of range throws instead of moving on to the next kind.
std::string RegisterTable::operand(const std::string& text, bool checked)
{
    auto usable = [](const std::string& r) { return r.size() > 1 && r[0] == '$'; };
    std::string r = intConstant(text, checked);
    if (usable(r))
        return r;
    r = realConstant(text);
    if (usable(r))
        return r;
    r = stringConstant(text);
    if (usable(r))
        return r;
    r = address(text, checked);
    return usable(r) ? r : std::string();
}

Label* RegisterTable::find(const std::string& name)
{
    // At most ten characters means nine digits after the "$", which stoul can hold without
    // overflow.
    if (name.size() < 2 || name[0] != '$' || !isDecimalDigits(name.substr(1)) || name.size() > 10)
        return nullptr;
    const unsigned long index = std::stoul(name.substr(1));
    return index < entries_.size() ? &entries_[index] : nullptr;
}

// Writes the index as a register name, the form constantValue can read back: element "D" with
// index 2 gives "D[$2]". An index without a fixed name adds a new constant entry on each call.
std::string indexedElementText(RegisterTable& registers, const std::string& element, int index)
{
    return element + "[" + registers.intConstant("K" + std::to_string(index), false) + "]";
}

// ---- temporaries ---------------------------------------------------------

int slotSize(int valueType)
{
    switch (valueType) {
    case ValueBool:
    case ValueWord: return 1;
    case ValueDWord:
    case ValueReal: return 2;
    default: return 0;
    }
}

void TempTable::reset(int base)
{
    bitMap_.reset();
    wordMap_.reset();
    entries_.clear();
    bitStack_.clear();
    wordStack_.clear();
    bitMax = wordMax = 0;
    bitBase = wordBase = initialBase = base;
    // Eight double-word entries take indices 0 to 7, so the first temporary added after a reset
    // has index 8.
    for (int i = 0; i < 8; ++i)
        add(TypeDesc(ClassElementary, ValueDWord, 0, std::string(), 0));
}

std::string TempTable::add(const TypeDesc& type)
{
    TempEntry entry;
    entry.type = type;
    entries_.push_back(entry);
    return tempName();
}

// Names the newest entry, so it has to be called before another add. After removeLast the next add
// gives out the same name again.
std::string TempTable::tempName() const
{
    return temporaryPrefix + std::to_string(static_cast<int>(entries_.size()) - 1);
}

void TempTable::removeLast()
{
    if (!entries_.empty())
        entries_.pop_back();
}

// Pairs with restoreBases; pairs may nest, as the values go on a stack. A restore without a save
// leaves the bases as they are.
void TempTable::saveBases()
{
    bitStack_.push_back(bitBase);
    wordStack_.push_back(wordBase);
}

void TempTable::restoreBases()
{
    if (!bitStack_.empty()) {
        bitBase = bitStack_.back();
        bitStack_.pop_back();
    }
    if (!wordStack_.empty()) {
        wordBase = wordStack_.back();
        wordStack_.pop_back();
    }
    bitMax = std::max(bitMax, bitBase - initialBase);
    wordMax = std::max(wordMax, wordBase - initialBase);
}

// First fit: takes the lowest run of free slots that is long enough and records it in the entry.
// Returns false, with entry and map unchanged, when there is none.
bool TempTable::place(TempEntry& entry)
{
    auto& map = entry.type.type == ValueBool ? bitMap_ : wordMap_;
    // Multiplied as long long, because a double-word array of 1500000000 elements would overflow
    // an int.
    const long long wanted =
        static_cast<long long>(slotSize(entry.type.type)) * (entry.type.arraySize != 0 ? entry.type.arraySize : 1);
    if (wanted > WindowSlots || wanted < 0)
        return false;
    const int n = static_cast<int>(wanted);
    if (n == 0) {
        entry.slot = 0;
        entry.slotsTaken = 0;
        return true;
    }
    int run = 0;
    for (int s = 0; s < WindowSlots; ++s) {
        // A taken slot restarts the count. With slots 0, 1 and 3 taken and n = 2, the run reaches
        // 2 at slot 5 and the entry starts at 5 - 2 + 1 = 4.
        run = map.test(static_cast<std::size_t>(s)) ? 0 : run + 1;
        if (run == n) {
            entry.slot = s - n + 1;
            entry.slotsTaken = n;
            for (int k = entry.slot; k <= s; ++k)
                map.set(static_cast<std::size_t>(k));
            return true;
        }
    }
    return false;
}

// The map is chosen by type again, so the type must not switch between bit and non-bit after
// place(). The entry keeps its slot and count, so release once per place: a second call would free
// slots another entry may hold by then.
void TempTable::release(TempEntry& entry)
{
    auto& map = entry.type.type == ValueBool ? bitMap_ : wordMap_;
    if (entry.slot < 0 || entry.slot >= WindowSlots) {
        logStream() << "内存释放异常" << std::endl;
        return;
    }
    for (int k = entry.slot; k < entry.slot + entry.slotsTaken && k < WindowSlots; ++k)
        map.reset(static_cast<std::size_t>(k));
}

// ---- project lookups -------------------------------------------------------

Label* findPouLabel(PouInfo& pou, const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (Label& l : pou.labels)
        if (l.name == name)
            return &l;
    return nullptr;
}

// "/MAIN/x[2]" looks for x in the POU MAIN only. Other names go to the current POU first, matched
// by exact spelling, then to the label groups, where case is ignored; a local label thus hides a
// group label.
Label* findProjectLabel(ProjectModel& model, const std::string& name)
{
    if (!name.empty() && name[0] == '/') {
        const auto parts = splitText(name.substr(1), "/");
        if (parts.size() < 2)
            return nullptr;
        PouInfo* pou = findPou(model, parts[0]);
        return pou ? findPouLabel(*pou, baseName(parts[1])) : nullptr;
    }
    if (model.currentPou) {
        if (Label* l = findPouLabel(*model.currentPou, name))
            return l;
    }
    for (LabelGroup& g : model.labelGroups)
        for (Label& l : g.labels)
            if (toUpperCopy(l.name) == toUpperCopy(name))
                return &l;
    return nullptr;
}

// Follows function block instances down the path. For "fb1.fb2.x" it ends at x with consumed = 2,
// the component the label stands for; components after it, such as a struct member, are left to
// the caller. A missing block or member gives null.
Label* resolvePath(ProjectModel& model, const std::vector<std::string>& components, std::size_t& consumed)
{
    consumed = 0;
    if (components.empty())
        return nullptr;
    Label* label = findProjectLabel(model, baseName(components[0]));
    if (!label || label->type.typeClass != ClassFbInstance || components.size() == 1)
        return label;
    for (std::size_t i = 1;; ++i) {
        PouInfo* block = findPou(model, label->type.typeName);
        if (!block)
            return nullptr;
        Label* member = findPouLabel(*block, baseName(components[i]));
        if (!member)
            return nullptr;
        if (member->type.typeClass != ClassFbInstance) {
            consumed = i;
            return member;
        }
        label = member;
        if (i + 1 >= components.size()) {
            // The path ended on an instance, so consumed equals the component count and is no
            // valid index; typeOf checks for this.
            consumed = i + 1;
            return member;
        }
    }
}

const StructInfo* findStruct(const ProjectModel& model, const std::string& typeName)
{
    auto it = model.structs.find(typeName);
    return it == model.structs.end() ? nullptr : &it->second;
}

// ---- compile context ---------------------------------------------------------

CompileContext::CompileContext(std::string projectPath_, std::string baseDir_, const FunctionTable* functions_)
    : projectPath(std::move(projectPath_))
    , baseDir(std::move(baseDir_))
    , functions(functions_)
    , calls(functions_, &project)
{
    // Reads the member, because the constructor's parameter has been moved from.
    outputFolder = std::filesystem::path(projectPath) / "out";
}

// Registers come before project labels and leave consumed at 0. An index is dropped for the
// register search only; resolvePath gets the components as they are.
Label* CompileContext::findLabel(const std::vector<std::string>& components, std::size_t& consumed)
{
    if (components.empty())
        return nullptr;
    consumed = 0;
    std::string base = components[0];
    splitIndex(components[0], &base, nullptr);
    if (Label* entry = registers.find(base))
        return entry;
    return resolvePath(project, components, consumed);
}

// Labels win over temporaries of the same name. An array operand with an index yields the element
// type, which is the array's type with arraySize 0. Unknown names throw ErrorDesc.
TypeDesc CompileContext::typeOf(const std::string& operand)
{
    if (operand == "<NONE>")
        return noneType;
    const std::string text = toUpperCopy(operand);
    const auto components = splitText(text, ".");
    std::size_t consumed = 0;
    Label* label = findLabel(components, consumed);
    if (!label) {
        if (!isTempName(text))
            throw ErrorDesc(21204, "symobl '" + text + "' not found");
        // tempIndex sets element only for a constant index; at -1 the array type is kept.
        int element = -1;
        const int n = tempIndex(text, &element);
        if (n < 0 || static_cast<std::size_t>(n) >= temporaries.entries().size())
            throw ErrorDesc(21204, "symobl '" + text + "' not found");
        TypeDesc type = temporaries.entries()[static_cast<std::size_t>(n)].type;
        if (type.arraySize != 0 && element >= 0)
            type.arraySize = 0;
        return type;
    }
    if (consumed >= components.size())
        throw std::out_of_range("operand path '" + text + "' ends in a nested function block");
    const std::string& c = components[consumed];
    if (label->type.typeClass == ClassStruct && consumed < components.size() - 1)
        return memberType(label->type, components.back(), text);
    if (label->type.arraySize != 0 && !c.empty() && c.back() == ']') {
        TypeDesc element = label->type;
        element.arraySize = 0;
        return element;
    }
    return label->type;
}

// The operand serves only the error texts. An indexed member such as "M[2]" is looked up as "M"
// and returned as a single element.
TypeDesc CompileContext::memberType(const TypeDesc& structType, const std::string& member, const std::string& operand)
{
    const StructInfo* info = findStruct(project, structType.typeName);
    if (!info)
        throw ErrorDesc(20003, "'" + operand + "' undefined");
    std::string name = member;
    const bool element = splitIndex(member, &name, nullptr);
    auto it = info->members.find(name);
    if (it == info->members.end())
        throw ErrorDesc(20002, "'" + structType.typeName + "' undefined member '" + operand + "'");
    TypeDesc type = it->second.type;
    if (element)
        type.arraySize = 0;
    return type;
}

// Reads a constant word or double word, written as K or H text, and writes value only when it
// returns true. The name must be a label or register: "$2" gives 2, while a bare "2" is no
// register.
bool CompileContext::constantValue(const std::string& name, int& value)
{
    if (name.empty())
        return false;
    std::size_t consumed = 0;
    Label* label = findLabel(splitText(name, "."), consumed);
    if (!label || !(label->type.flags & FlagConst) || (label->type.type != ValueWord && label->type.type != ValueDWord))
        return false;
    const std::string& text = std::get<std::string>(label->initialValue);
    if (text.empty())
        return false;
    const std::string rest = text.substr(1);
    if (text[0] == 'K' && isIntegerLiteral(rest)) {
        try {
            value = std::stoi(rest);
        } catch (const std::invalid_argument&) {
            throw std::invalid_argument("invalid stoi argument");
        } catch (const std::out_of_range&) {
            throw std::out_of_range("stoi argument out of range");
        }
        return true;
    }
    if (text[0] == 'H' && isHexDigits(rest)) {
        // The cast keeps the bit pattern: HFFFFFFFF becomes -1.
        value = static_cast<int>(std::stoul(rest, nullptr, 16));
        return true;
    }
    return false;
}

// The base is already set when the index turns out not to be constant, so false does not mean base
// is unchanged.
bool CompileContext::constantIndex(const std::string& operand, std::string& base, int& value)
{
    std::string index;
    if (!splitIndex(operand, &base, &index))
        return false;
    return constantValue(index, value);
}

std::string CompileContext::newTemp(const TypeDesc& type)
{
    return temporaries.add(type);
}

// Returns the number behind the two-character prefix and throws if there is none; callers test
// isTempName first or expect the exception. It does not check that the entry exists.
int CompileContext::tempIndex(const std::string& text, int* elementIndex)
{
    std::string base;
    bool indexed = false;
    if (elementIndex) {
        *elementIndex = -1;
        std::string b;
        indexed = splitIndex(text, &b, nullptr);
        if (indexed)
            base = b;
        std::string ignored;
        constantIndex(text, ignored, *elementIndex);
    } else {
        indexed = splitIndex(text, &base, nullptr);
    }
    if (!indexed)
        base = text;
    if (base.size() < 3)
        throw std::invalid_argument("invalid stoi argument");
    try {
        return std::stoi(base.substr(2));
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("invalid stoi argument");
    } catch (const std::out_of_range&) {
        throw std::out_of_range("stoi argument out of range");
    }
}

// Unlike tempIndex it returns null for a malformed or unknown name. Text after the digits, such as
// an index, is ignored, and the nine-digit limit keeps stoul in range.
TempEntry* CompileContext::findTemp(const std::string& text)
{
    if (!isTempName(text))
        return nullptr;
    std::size_t end = 2;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == 2 || end - 2 > 9)
        return nullptr;
    const std::size_t n = std::stoul(text.substr(2, end - 2));
    return n < temporaries.entries().size() ? &temporaries.entries()[n] : nullptr;
}

std::string CompileContext::newJumpLabel()
{
    return "P" + std::to_string(nextJumpLabel++);
}

}  // namespace tvcc
