#pragma once

#include <QString>

// The text a value leaves the program in (files, exports, controller data): the
// shortest general-format text that reads back as the very same value, so that a value
// written and read again never moves. Infinities and NaN give "inf", "-inf" and "nan".
namespace tv {

QString exactNumberText(double v);
// For values held in single precision: the shortest text that reads back, narrowed to
// single precision, as the same value.
QString exactNumberText(float v);

} // namespace tv
