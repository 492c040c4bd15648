#pragma once

// The one place the tests take their time limits from. Every limit is a base value for an
// idle machine scaled by a factor: TOLVEX_TEST_TIME_FACTOR (a number, at least 1; 1 when
// unset) times the build's own, 3 under AddressSanitizer and 5 under ThreadSanitizer,
// which run that much slower. A loaded machine raises the variable; nothing else changes.
//
// Waits are for a condition (QTRY_* with tvtest::waitMs(), signal spies, QElapsedTimer
// loops); no test sleeps and then checks. scripts/check-test-waits refuses a wait whose
// limit does not follow the factor.

#include <QtGlobal>

namespace tvtest {

// The factor in force (read once).
double timeFactor();

// base milliseconds scaled by the factor.
int scaledMs(int baseMs);

// The usual limit of a wait for something that should happen soon: 15 s scaled. Generous
// on purpose: it only costs time when a test is about to fail anyway.
int waitMs();

} // namespace tvtest

// QTRY_VERIFY / QTRY_VERIFY2 / QTRY_COMPARE with the scaled limit of tvtest::waitMs().
#define TV_TRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::tvtest::waitMs())
#define TV_TRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, ::tvtest::waitMs())
#define TV_TRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::tvtest::waitMs())
