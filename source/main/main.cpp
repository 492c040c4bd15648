// Tolvex: the program's entry point.
#include "startup.h"

int main(int argc, char **argv)
{
    return runTolvex(argc, argv);
}
