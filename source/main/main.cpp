// Tolvex start-up. Runs the start-up sequence as far as it is built.
#include "theapp.h"

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    theApp app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvex"));

    std::fprintf(stderr, "Tolvex %s: the main window is not part of this build yet; "
                         "nothing more to start.\n",
                 PROJECT_VERSION_TEXT);
    return 0;
}
