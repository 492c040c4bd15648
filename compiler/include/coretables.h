// Fixed tables of the compiler: device areas, operand names, type descriptors
// and instruction classes. Built at load, read-only afterwards.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tvcc {

// Operand-class bits of TypeDesc::flags and DeviceArea::flags; the same
// values are the operand kinds of function-table parameters.
enum OperandFlag : int {
    FlagAlwaysTrue = 1,  // SM8000
    FlagConst = 2,
    FlagCntCoil = 4,
    FlagCnt32Coil = 8,
    FlagTmrCoil = 16,
    FlagPLabel = 32,
    FlagILabel = 64,
};

// Value type codes shared by type descriptors and the function table. Code 5
// is ANY in the function table; among descriptors only quoted string constants
// carry it, so a string argument fits exactly the ANY parameters.
enum ValueType : int {
    ValueNone = 0,
    ValueBool = 1,
    ValueWord = 2,
    ValueDWord = 3,
    ValueReal = 4,
    ValueAny = 5,
    ValuePlaceholder = 6,  // the "<NONE>" operand of an unresolved name
};

enum TypeClass : int {
    ClassElementary = 0,
    ClassStruct = 1,
    ClassFbInstance = 2,
    ClassEnum = 3,
};

struct DeviceArea
{
    std::string name;
    int width;  // 0 bit, 2 word, 4 double word
    int first;
    int end;  // one past the last device number
    int radix;
    int flags;
    std::string family;  // "T"/"C" for timer and counter rows, written in place of the name
};

const std::vector<DeviceArea>& deviceAreas();

// Row of the device address in `text` and its number; null (number untouched) otherwise.
const DeviceArea* findDeviceArea(const std::string& text, int& number);

// The address moved by `offset` devices, written in its row's radix; empty when no address.
std::string addressWithOffset(const std::string& address, int offset);

// Operand names of the register table and the temporaries.
extern const std::string registerPrefix;                       // "$"
extern const std::string temporaryPrefix;                      // "%%"
extern const std::array<std::string, 15> fixedRegisterNames;   // "$0" .. "$14"
extern const std::array<std::string, 15> fixedRegisterValues;  // K0, K1, K2, K-1, E0, SM8000, SM8001, Z0..Z7

struct TypeDesc
{
    std::string typeName;
    int type = ValueNone;
    int typeClass = ClassElementary;
    int arraySize = 0;
    int flags = 0;
    bool checked = false;

    TypeDesc() = default;
    TypeDesc(int typeClass, int type, int arraySize, std::string typeName, int flags);

    std::string toString() const;
    bool is32Bit() const;
    // Asked of the target: may a value described by `source` be used here?
    bool accepts(const TypeDesc& source, bool compareFlags) const;

    bool operator==(const TypeDesc& o) const;
};

enum InstructionClass : int {
    InstructionStructural = 0,
    InstructionLoad = 1,
    InstructionOther = 2,
};

int instructionClass(const std::string& mnemonic);

}  // namespace tvcc
