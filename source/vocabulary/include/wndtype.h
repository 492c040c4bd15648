#pragma once

#include <QMetaType>
#include <QString>

// Kinds of the workspace's editor windows. Code 9 is not used; 10 and 11 only tag the
// containers of the module configuration widgets.
enum WND_TYPE {
    WND_NONE = -1,
    WND_PROGRAM = 0,
    WND_SYMBOL = 1,
    WND_MONITOR = 2,
    WND_BATCH_MONITOR = 3,
    WND_CROSS = 4,
    WND_DATA_BLOCK = 5,
    WND_SFC = 6,
    WND_CAM = 7,
    WND_FUNCTION_BLOCK = 8,
    WND_EXTENSION = 10,
    WND_BOARD = 11,
};
Q_DECLARE_METATYPE(WND_TYPE)

// How a program window shows its program.
enum CODE_MODE { CODE_LD = 0, CODE_IL = 1 };

// One hit of a find-all search over the windows.
struct FIND_RESULT
{
    int wndType = WND_NONE;
    // Program windows: the view the hit was found in (0 ladder, 1 instruction list);
    // function-block windows: their language flag.
    int codeMode = 0;
    QString wndName;
    int row = 0;
    int column = 0;
    // Function-block windows only, counting from 1.
    int network = 0;
};
Q_DECLARE_METATYPE(FIND_RESULT)
