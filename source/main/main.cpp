// Tolvex: the program's entry point.
#include "modulewindows.h"
#include "programwnd.h"
#include "sfcwnd.h"
#include "startup.h"

int main(int argc, char **argv)
{
    registerModuleWindows();
    registerProgramWindow();
    registerSfcWindow();
    return runTolvex(argc, argv);
}
