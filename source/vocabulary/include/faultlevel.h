#pragma once

// The levels of the controller's fault table, as its rows and the controller model's
// faultCode signal carry them: 1 and 2 are errors (they light the ERROR lamp and turn the
// status bar red), 3 a warning; any other level is no fault.
namespace tv::fault {

constexpr bool isErrorLevel(int level)
{
    return level == 1 || level == 2;
}

constexpr bool isWarningLevel(int level)
{
    return level == 3;
}

constexpr bool isFaultLevel(int level)
{
    return isErrorLevel(level) || isWarningLevel(level);
}

} // namespace tv::fault
