// Project descriptions (StructProject.xml): read, then every POU compiled.
#include "compilerfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::compileWith("StructProject.xml", "Main", data, size);
    return 0;
}
