// Writers of the ".tir" intermediate listing and the ".til" instruction list.
#pragma once

#include "codebuffer.h"

#include <ostream>
#include <string>

namespace tvcc {

void writeIrListing(const CodeBuffer& buffer, std::ostream& out);
void writeInstructionList(CodeBuffer& buffer, std::ostream& out);
void writeInstruction(const FunctionTable* functions, const CodeLine& line, std::string& out);

}  // namespace tvcc
