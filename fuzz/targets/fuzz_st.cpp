// Structured-text sources: lexed, parsed and compiled as the program "Main".
#include "compilerfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::compileWith("Main.st", "Main", data, size);
    return 0;
}
