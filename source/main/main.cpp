// Tolvex: the program's entry point.
#include "modulewindows.h"
#include "programwnd.h"
#include "startup.h"

int main(int argc, char **argv)
{
    registerModuleWindows();
    registerProgramWindow();
    return runTolvex(argc, argv);
}
