// The controller's instructions and built-in functions as the compiler knows
// them, read from the instruction and function table XML file.
#pragma once

#include "coretables.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvcc {

struct FunctionParam
{
    std::string name;
    int type = 0;
    std::int16_t arraySize = 0;
    int kind = 0;  // one OperandFlag value (or 0), not a set
    int replace = -1;
};

struct FunctionInfo
{
    std::string name;
    std::string realName;
    std::vector<FunctionParam> parameters;
    bool en = false;
    int ret = 0;
    int fmt = 0;  // 1: the result is the logic result, stored by a following OUT line

    // Operands an instruction line of this entry carries (the enable input is none).
    std::size_t operandCount() const { return parameters.size() - (en && !parameters.empty() ? 1 : 0); }
};

class FunctionTable
{
public:
    const FunctionInfo* find(const std::string& name) const;
    void insert(FunctionInfo info);  // replaces an entry with the same key
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    const std::unordered_map<std::string, FunctionInfo>& entries() const { return entries_; }

private:
    std::unordered_map<std::string, FunctionInfo> entries_;
};

class FunctionTableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

extern const char* const functionTableNotFoundText;
extern const char* const functionTableFormatText;
extern const char* const functionTableFileName;  // the file shipped beside the library

int parseValueType(const std::string& name);

// Empties `table` and fills it from the XML file at `path`; throws FunctionTableError.
void loadFunctionTable(FunctionTable& table, const std::string& path);

}  // namespace tvcc
