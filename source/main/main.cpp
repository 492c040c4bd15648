// Tolvex: the program's entry point.
#include "modulewindows.h"
#include "startup.h"

int main(int argc, char **argv)
{
    registerEveryWindowKind();
    return runTolvex(argc, argv);
}
