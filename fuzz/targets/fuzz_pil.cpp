// PIL sources: lexed, parsed and compiled as the program "PMain".
#include "compilerfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::compileWith("PMain.pil", "PMain", data, size);
    return 0;
}
