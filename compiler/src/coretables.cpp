/*
 * Holds the table of device areas and the rules for data types and mnemonic classes.
 * findDeviceArea turns an address text into a number and its row, and addressWithOffset uses both
 * to move an address and write it back. TypeDesc::accepts decides whether one type can take
 * another, while operator== asks for full equality. instructionClass sorts mnemonics into
 * structural, load and other, the split on which CodeBuffer::add bases its handling of conditions.
 */
#include "coretables.h"

#include "texthelpers.h"

#include <algorithm>

namespace tvcc {

const std::string registerPrefix = "$";
const std::string temporaryPrefix = "%%";
const std::array<std::string, 15> fixedRegisterNames = {"$0", "$1", "$2",  "$3",  "$4",  "$5",  "$6", "$7",
                                                        "$8", "$9", "$10", "$11", "$12", "$13", "$14"};
// Entry i belongs to name i, so $0 is K0, $5 is SM8000 and $7 is Z0; both arrays must keep the
// same order.
const std::array<std::string, 15> fixedRegisterValues = {"K0", "K1", "K2", "K-1", "E0", "SM8000", "SM8001", "Z0",
                                                         "Z1", "Z2", "Z3", "Z4",  "Z5", "Z6",     "Z7"};

// The range in a row excludes its end: X runs from 0 to 1023 and is written in octal. SM8000 has a
// row of its own because it alone carries FlagAlwaysTrue, which CodeBuffer::beginBlock looks for.
const std::vector<DeviceArea>& deviceAreas()
{
    // Order matters: the first row whose name, digits and range fit wins.
    static const std::vector<DeviceArea> rows = {
        {"X", 0, 0, 1024, 8, 0, ""},
        {"Y", 0, 0, 1024, 8, 0, ""},
        {"M", 0, 0, 7689, 10, 0, ""},
        {"S", 0, 0, 4096, 10, 0, ""},
        {"I", 0, 0, 7689, 10, FlagILabel, ""},
        {"P", 0, 0, 4096, 10, FlagPLabel, ""},
        {"B", 0, 0, 65536, 10, 0, ""},
        {"TS", 0, 0, 512, 10, 0, "T"},
        {"TC", 0, 0, 512, 10, FlagTmrCoil, "T"},
        {"CS", 0, 0, 256, 10, 0, "C"},
        {"CC", 0, 0, 256, 10, FlagCntCoil, "C"},
        {"SM", 0, 0, 4095, 10, 0, ""},
        {"SM", 0, 8000, 8001, 10, FlagAlwaysTrue, ""},
        {"SM", 0, 8001, 8512, 10, 0, ""},
        {"CN", 2, 0, 200, 10, 0, "C"},
        {"CN", 4, 200, 256, 10, 0, "C"},
        {"TN", 2, 0, 512, 10, 0, "T"},
        {"D", 2, 0, 8000, 10, 0, ""},
        {"W", 2, 0, 65536, 10, 0, ""},
        {"SD", 2, 0, 4096, 10, 0, ""},
        {"SD", 2, 8000, 8512, 10, 0, ""},
        {"V", 2, 0, 8, 10, 0, ""},
        {"Z", 2, 0, 8, 10, 0, ""},
    };
    return rows;
}

const DeviceArea* findDeviceArea(const std::string& text, int& number)
{
    // A short name can match the start of a longer one: SM10 passes the prefix test of S, but the
    // rest, M10, is not a number, so the search goes on to SM.
    for (const DeviceArea& row : deviceAreas()) {
        if (text.compare(0, row.name.size(), row.name) != 0)
            continue;
        const std::string rest = text.substr(std::min(row.name.size(), text.size()));
        if (rest.empty())
            continue;
        long long value = 0;
        bool valid = true;
        for (char c : rest) {
            const int digit = c - '0';
            // Digits must fit the row's radix: X17 is number 15, while X8 is refused.
            if (c < '0' || c > '9' || digit >= row.radix) {
                valid = false;
                break;
            }
            // Stop growing once past every row's range; the range test rejects it.
            if (value <= (1LL << 40))
                value = value * row.radix + digit;
        }
        if (!valid || value < row.first || value >= row.end)
            continue;
        // number is written only on a match and keeps the caller's value otherwise.
        number = static_cast<int>(value);
        return &row;
    }
    return nullptr;
}

std::string addressWithOffset(const std::string& address, int offset)
{
    int number = 0;
    const DeviceArea* row = findDeviceArea(address, number);
    if (!row)
        return std::string();
    // The offset is added to the number, not to the digits: X7 moved by 1 is number 8, written
    // X10. An address that fits no row, or a result below 0, gives an empty string.
    const long long moved = static_cast<long long>(number) + offset;
    if (moved < 0)
        return std::string();
    return row->name + toBaseDigits(static_cast<int>(moved), row->radix);
}

TypeDesc::TypeDesc(int typeClass, int type, int arraySize, std::string typeName, int flags)
    : typeName(std::move(typeName))
    , type(type)
    , typeClass(typeClass)
    , arraySize(arraySize)
    , flags(flags)
{}

std::string TypeDesc::toString() const
{
    std::string text;
    switch (typeClass) {
    case ClassElementary:
        switch (type) {
        case ValueBool: text = "BOOL"; break;
        case ValueWord: text = "WORD"; break;
        case ValueDWord: text = "DWORD"; break;
        case ValueReal: text = "REAL"; break;
        default: text = "NONE"; break;
        }
        break;
    case ClassStruct: text = "%STRUCT." + typeName; break;
    case ClassFbInstance: text = "%FB." + typeName; break;
    default: break;
    }
    // arraySize 0 means no array; 10 gives [0..9].
    if (arraySize != 0)
        text += "[0.." + std::to_string(arraySize - 1) + "]";
    return text;
}

bool TypeDesc::is32Bit() const
{
    // arraySize plays no part, so an array of DWORD counts as 32-bit too.
    return typeClass == ClassElementary && (type == ValueDWord || type == ValueReal);
}

static bool isNumericCode(int code)
{
    return code == ValueWord || code == ValueDWord || code == ValueReal;
}

bool TypeDesc::accepts(const TypeDesc& source, bool compareFlags) const
{
    // This type is the receiver. If it has flags, the source must have exactly the same ones; if
    // it has none, only counter and timer coils are refused.
    if (compareFlags) {
        if (flags != 0) {
            if (source.flags != flags)
                return false;
        } else if (source.flags & (FlagCntCoil | FlagCnt32Coil | FlagTmrCoil)) {
            return false;
        }
    }
    // An elementary receiver of type NONE takes whatever passed the flag test, arrays and
    // structures included.
    if (typeClass == ClassElementary && type == ValueNone)
        return true;
    if (source.typeClass != ClassElementary && source.type == ValueNone)
        return true;
    const bool scalarLike = [](int a, int b) {
        auto plain = [](int c) { return c == ClassElementary || c == ClassEnum; };
        return plain(a) && plain(b);
    }(typeClass, source.typeClass);
    if (typeClass != source.typeClass && !scalarLike)
        return false;
    if (arraySize != source.arraySize)
        return false;
    if (typeClass == ClassElementary || typeClass == ClassEnum) {
        if (type == source.type)
            return true;
        // A receiver with FlagConst may mix WORD, DWORD and REAL, but not BOOL; without the flag a
        // WORD does not take a DWORD.
        return (flags & FlagConst) && isNumericCode(type) && isNumericCode(source.type);
    }
    // Structure labels carry a word code, so without this no structure could
    // ever be assigned as a whole.
    if (typeClass == ClassStruct)
        return typeName == source.typeName;
    return false;
}

bool TypeDesc::operator==(const TypeDesc& o) const
{
    return typeName == o.typeName && type == o.type && typeClass == o.typeClass && arraySize == o.arraySize &&
           flags == o.flags && checked == o.checked;
}

int instructionClass(const std::string& mnemonic)
{
    static const char* const structural[] = {"LBL",  "EI",  "DI",  "FEND", "END", "FOR",     "NEXT",     "IRET",
                                             "SRET", "STL", "RET", "MC",   "MCR", "NET_DIV", "BLOCK_JMP"};
    for (const char* s : structural)
        if (mnemonic == s)
            return InstructionStructural;
    // The limit of five characters lets LD, LDI and LD<> count as loads, but not a longer name
    // that merely starts with LD.
    if (mnemonic.size() <= 5 && mnemonic.compare(0, 2, "LD") == 0 && mnemonic.size() >= 2)
        return InstructionLoad;
    return InstructionOther;
}

}  // namespace tvcc
