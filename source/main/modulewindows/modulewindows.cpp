/*
 * Connects the configuration widgets to the window area and the controller link. Registration
 * stores factories; a later request for kind 10 or 11 builds a widget, gives it a task runner and
 * wraps it in an MDI container. When a widget runs its task, both runners lead to the same
 * exchange over the shared link. Registration must come before a window is asked for.
 */
#include "modulewindows.h"

#include "mdiwindowbase.h"
#include "middlewin.h"

#include "batchmonitortabwnd.h"
#include "bdconfig.h"
#include "camwnd.h"
#include "crosswnd.h"
#include "datablockwnd.h"
#include "fbprogramwnd.h"
#include "monitortablewnd.h"
#include "programwnd.h"
#include "sfcwnd.h"
#include "symbolwnd.h"
#include "communication.h"
#include "extensionconfig.h"

#include <spdlog/spdlog.h>

namespace {

void runTask(CommFrameProducer frameProducer, CommReplyHandler replyHandler)
{
    communication *link = communication::instance();
    if (!link || !link->testConnection())
        return;
    // The instance is fetched and tested again, so the pointer from before the connection test is
    // not relied on afterwards.
    link = communication::instance();
    if (link)
        link->exchangeWithFunctions(frameProducer, replyHandler);
}

// The widgets take the main window as their parent until the container adopts them.
QWidget *mainWindowOf(MiddleWin *area)
{
    return area ? area->window() : nullptr;
}

} // namespace

void extensionCommTaskRunner(CommFrameProducer frameProducer, CommReplyHandler replyHandler)
{
    runTask(std::move(frameProducer), std::move(replyHandler));
}

void bdCommTaskRunner(CommFrameProducer frameProducer, CommReplyHandler replyHandler)
{
    runTask(std::move(frameProducer), std::move(replyHandler));
}

std::function<void(int, int, QString)> showWindowNotifier(MiddleWin *area)
{
    // The area is captured as a plain pointer, so it has to outlive the returned function; the
    // null test covers only a missing area.
    return [area](int eventType, int slot, QString name) {
        // The third label says eventType although it carries the name.
        spdlog::info("eventType: {0}, slot: {1}, eventType: {2}", eventType, slot,
                     name.toStdString());
        if (area)
            emit area->extensionModuleModified(eventType, slot, name);
    };
}

void registerModuleWindows()
{
    MiddleWin::setWndFactory(WND_EXTENSION, [](const WndRequest &r) -> MdiWindowBase * {
        auto *widget = new qv::ExtensionConfig(mainWindowOf(r.area));
        widget->setNotifier(showWindowNotifier(r.area));
        widget->setCommTaskRunner(extensionCommTaskRunner);
        return new MdiWindowContainer(widget, WND_EXTENSION, r.name, nullptr);
    });
    // The board widget gets a task runner but no notifier, so extensionModuleModified is not
    // raised on its behalf here.
    MiddleWin::setWndFactory(WND_BOARD, [](const WndRequest &r) -> MdiWindowBase * {
        auto *widget = new qv::BDConfig(mainWindowOf(r.area));
        widget->setCommTaskRunner(bdCommTaskRunner);
        return new MdiWindowContainer(widget, WND_BOARD, r.name, nullptr);
    });
}

void registerEveryWindowKind()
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
}
