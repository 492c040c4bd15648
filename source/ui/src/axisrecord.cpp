/*
 * Turns device names such as SM104 into a kind and number and back, and builds default axis
 * records from an axis number. Parsing also asks the specificPLC instance whether the device
 * exists, so it fails without one; formatting only decodes a packed reference.
 */
#include "axisrecord.h"

#include "plc.h"

namespace axisdevice {

// The first matching prefix decides: whatever fails after it returns false without trying another.
// kind and number are written only on success.
bool parseDeviceRef(const QString &text, int &kind, int &number)
{
    struct Prefix
    {
        const char *name;
        int kind;
        int base;
    };
    // SM first: SM104 is a special relay, not S device M104.
    static const Prefix prefixes[] = {{"SM", SM, 10}, {"M", M, 10}, {"S", S, 10}, {"X", X, 8}};
    for (const Prefix &p : prefixes) {
        const QString name = QLatin1String(p.name);
        if (!text.startsWith(name, Qt::CaseInsensitive))
            continue;
        const QString rest = text.mid(name.size());
        // toInt accepts signs and blanks; a device number is digits only.
        for (const QChar c : rest)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        bool ok = false;
        // X numbers are octal: X17 gives 15 and X18 fails. A bare prefix fails here too.
        const int n = rest.toInt(&ok, p.base);
        // A packed reference has 16 bits for the number.
        if (!ok || n > 0xFFFF)
            return false;
        const specificPLC *plc = specificPLC::instance();
        if (!plc || !plc->findRegisterInRange(name, 1, n))
            return false;
        kind = p.kind;
        number = n;
        return true;
    }
    return false;
}

QString formatDeviceRef(qint32 ref)
{
    // The kind sits above the low 16 bits; an unknown one gives an empty string.
    const int kind = int(quint32(ref) >> 16);
    const int number = ref & 0xFFFF;
    switch (kind) {
    case SM: return QStringLiteral("SM") + QString::number(number);
    case M: return QStringLiteral("M") + QString::number(number);
    case S: return QStringLiteral("S") + QString::number(number);
    case X: return QStringLiteral("X") + QString::number(number, 8);
    default: return QString();
    }
}

} // namespace axisdevice

AxisRecord defaultAxisRecord(int k)
{
    AxisRecord r;
    r.axisNumber = k;
    // Axis 1 gets SM104 and SM105.
    r.forwardLimitDevice = axisdevice::ref(axisdevice::SM, k * 100 + 4);
    r.reverseLimitDevice = axisdevice::ref(axisdevice::SM, k * 100 + 5);
    return r;
}

QList<AxisRecord> defaultAxisSet(const QString &pointCount)
{
    QList<AxisRecord> out;
    const int n = pointCount == QLatin1String("60TD") ? 6 : 4;
    for (int k = 1; k <= n; ++k)
        out << defaultAxisRecord(k);
    return out;
}
