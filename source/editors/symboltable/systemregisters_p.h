#pragma once

// The two fixed lists of special relays (SM) and registers (SD) that a new global
// symbol table starts with: address and note (UTF-8), in the order the table shows.
namespace tv::symbols {

struct SystemRegisterEntry
{
    const char *address;
    const char *note;
};

extern const SystemRegisterEntry kRz30ClassRegisters[];
extern const int kRz30ClassRegistersCount;
extern const SystemRegisterEntry kGeneralRegisters[];
extern const int kGeneralRegistersCount;

} // namespace tv::symbols
