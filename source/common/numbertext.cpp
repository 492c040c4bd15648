#include "numbertext.h"

#include <cmath>
#include <limits>

namespace tv {

namespace {

// The general format writes a whole number with fewer significant digits than it has
// places in exponent form (720 as 7.2e+02); up to 17 places it is written out, as read.
QString plainWhole(const QString &text, double v)
{
    const int e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    const int exponent = text.mid(e + 1).toInt();
    if (exponent <= 0 || exponent >= 17)
        return text;
    return QString::number(v, 'g', exponent + 1);
}

template <typename T>
QString shortestText(T v, int maxPrecision)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    for (int p = 1; p < maxPrecision; ++p) {
        const QString text = QString::number(double(v), 'g', p);
        bool ok = false;
        const double back = text.toDouble(&ok);
        // A text past the type's range reads back as no value of it.
        if (ok && std::fabs(back) <= double(std::numeric_limits<T>::max()) &&
            static_cast<T>(back) == v)
            return plainWhole(text, v);
    }
    return QString::number(double(v), 'g', maxPrecision);
}

} // namespace

QString exactNumberText(double v)
{
    return shortestText(v, 17);
}

QString exactNumberText(float v)
{
    return shortestText(v, 9);
}

} // namespace tv
