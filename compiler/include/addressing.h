// Turning symbolic operands into controller addresses when the instruction
// list is written: labels with member paths and indexes, register names and
// temporaries placed in their B and W windows.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tvcc {

class CompileContext;
struct TypeDesc;

enum AddressingCode : int {
    CodeNotBuiltIn = 21300,
    CodeTemporaryOutOfRange = 21910,  // a temporary's address leaves the B or W area
    CodeNoAddress = 21911,            // a label or member with no address to write
};

std::string addToAddress(int offset, const std::string& address);
std::string offsetAddress(long long offset, bool doubled, const std::string& address);
std::string joinAddr(CompileContext& context, const std::string& base, const std::string& structIndex,
                     const std::string& index, const TypeDesc& element, int structSize);

// Conversion pseudo-instructions (BOOL_TO_WORD ...); 0 when the line is none.
int expandConversion(const std::vector<std::string>& line, std::string& out);

std::string resolveOperand(CompileContext& context, const std::string& operand);
bool resolveVariable(CompileContext& context, const std::string& operand, std::string& address);

void dumpTemporaries(const CompileContext& context, std::ostream& out);
void dumpLiteralPool(const CompileContext& context, std::ostream& out);

}  // namespace tvcc
