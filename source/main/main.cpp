// Tolvex: the program's entry point.
#include "crosswnd.h"
#include "modulewindows.h"
#include "programwnd.h"
#include "sfcwnd.h"
#include "startup.h"
#include "symbolwnd.h"

int main(int argc, char **argv)
{
    registerModuleWindows();
    registerProgramWindow();
    registerSfcWindow();
    registerSymbolWindow();
    registerCrossWindow();
    return runTolvex(argc, argv);
}
