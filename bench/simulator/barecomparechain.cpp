// Built with -fno-jump-tables: the same switch as compare chains.
#include "bareinterpreter.h"

void runBareCompareChain(const std::vector<BareWord> &words, BareMachine &m)
{
    TV_BARE_INTERPRETER_BODY(words, m)
}
