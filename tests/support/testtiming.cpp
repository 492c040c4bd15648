/*
 * Works out one time factor from the environment and the build's sanitizer, and scales the tests'
 * limits by it.
 */
#include "testtiming.h"

#include <QByteArray>
#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
#define TV_TEST_SANITIZED_FACTOR 3.0
#elif defined(__SANITIZE_THREAD__)
#define TV_TEST_SANITIZED_FACTOR 5.0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_TEST_SANITIZED_FACTOR 3.0
#elif __has_feature(thread_sanitizer)
#define TV_TEST_SANITIZED_FACTOR 5.0
#endif
#endif
#ifndef TV_TEST_SANITIZED_FACTOR
#define TV_TEST_SANITIZED_FACTOR 1.0
#endif

namespace tvtest {

namespace {

double readFactor()
{
    const QByteArray text = qgetenv("TOLVEX_TEST_TIME_FACTOR").trimmed();
    bool ok = false;
    const double given = text.toDouble(&ok);
    // A value below 1 would only shorten the limits of an idle machine: ignored.
    const double machine = (ok && std::isfinite(given) && given >= 1.0) ? qMin(given, 100.0) : 1.0;
    // A variable of 2 under AddressSanitizer gives 6; one of 500 is first cut to 100 and gives
    // 300.
    return machine * TV_TEST_SANITIZED_FACTOR;
}

} // namespace

double timeFactor()
{
    static const double factor = readFactor();
    return factor;
}

int scaledMs(int baseMs)
{
    const double ms = std::ceil(baseMs * timeFactor());
    // Capped because converting a double beyond the int range is undefined.
    return ms >= 2147483647.0 ? 2147483647 : static_cast<int>(ms);
}

int waitMs()
{
    return scaledMs(15000);
}

} // namespace tvtest
