/*
 * Lets searches fetch the current find options through one shared, replaceable source pointer.
 */
#include "findoptions.h"

#include <atomic>

namespace tv {

namespace {
std::atomic<const FindOptionsSource *> g_source{nullptr};
}

// Not owned: the source must outlive its use here; null restores default options.
void installFindOptionsSource(const FindOptionsSource *source)
{
    g_source.store(source);
}

const FindOptionsSource *findOptionsSource()
{
    return g_source.load();
}

FindOptions currentFindOptions()
{
    // Loaded once, so the pointer tested is the pointer called.
    const FindOptionsSource *source = g_source.load();
    return source ? source->findOptions() : FindOptions();
}

} // namespace tv
