// Tolvex: the program's entry point.
#include "batchmonitortabwnd.h"
#include "camwnd.h"
#include "crosswnd.h"
#include "datablockwnd.h"
#include "fbprogramwnd.h"
#include "modulewindows.h"
#include "monitortablewnd.h"
#include "programwnd.h"
#include "sfcwnd.h"
#include "startup.h"
#include "symbolwnd.h"

int main(int argc, char **argv)
{
    registerModuleWindows();
    registerProgramWindow();
    registerFbProgramWindow();
    registerSfcWindow();
    registerSymbolWindow();
    registerMonitorTableWindow();
    registerBatchMonitorWindow();
    registerCrossWindow();
    registerDataBlockWindow();
    registerCamWindow();
    return runTolvex(argc, argv);
}
