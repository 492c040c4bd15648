// Instruction and function tables.
#include "compilerfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto path = fuzz::scratchProject() / "functionTable.xml";
    fuzz::writeFile(path, data, size);
    tvcc::FunctionTable table;
    try {
        tvcc::loadFunctionTable(table, path.string());
    } catch (const tvcc::FunctionTableError &) {
        // The refusal a damaged table gets; anything else escaping is a finding.
    }
    return 0;
}
