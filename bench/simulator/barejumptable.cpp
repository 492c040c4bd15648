/*
 * Expands the shared interpreter body; m carries accumulator, branches and memory between calls.
 */
#include "bareinterpreter.h"

void runBareJumpTable(const std::vector<BareWord> &words, BareMachine &m)
{
    TV_BARE_INTERPRETER_BODY(words, m)
}
