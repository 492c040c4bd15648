#pragma once

#include <QString>

#include <functional>

class MiddleWin;

// The expansion-module and board windows: the configuration widgets of the module
// libraries in MDI containers, reaching the controller through the program's link.

using CommFrameProducer = std::function<bool(char *, int &)>;
using CommReplyHandler = std::function<bool(char *, int)>;

// Runs the link's connection test, then one exchange with the library's frame producer
// and reply handler; nothing is exchanged when the test fails. Blocks until the
// exchange has ended.
void extensionCommTaskRunner(CommFrameProducer frameProducer, CommReplyHandler replyHandler);
void bdCommTaskRunner(CommFrameProducer frameProducer, CommReplyHandler replyHandler);

// The expansion-module widget's event report: logged, then re-emitted by the area as
// extensionModuleModified.
std::function<void(int, int, QString)> showWindowNotifier(MiddleWin *area);

// Registers the window factories of kinds 10 (expansion modules) and 11 (board).
void registerModuleWindows();

// Registers every window kind the program shows, the module windows among them: the
// program's start, and whatever must meet the windows as the program has them.
void registerEveryWindowKind();
