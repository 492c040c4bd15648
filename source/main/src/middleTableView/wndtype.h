#pragma once

#include <QMetaType>

// Kinds of the workspace's editor windows.
enum WND_TYPE {
    WND_NONE = -1,
    WND_PROGRAM = 0,
    WND_SYMBOL = 1,
    WND_MONITOR = 2,
    WND_BATCH_MONITOR = 3,
    WND_DATA_BLOCK = 5,
    WND_SFC = 6,
    WND_CAM = 7,
    WND_FUNCTION_BLOCK = 8,
};
Q_DECLARE_METATYPE(WND_TYPE)
