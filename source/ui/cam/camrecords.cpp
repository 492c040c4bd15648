#include "camrecords.h"

#include <QCoreApplication>

namespace cam {

namespace {
const char *const kUnits[] = {
    QT_TRANSLATE_NOOP("QObject", "Millimeter"), QT_TRANSLATE_NOOP("QObject", "Degree"),
    QT_TRANSLATE_NOOP("QObject", "Inch"), QT_TRANSLATE_NOOP("QObject", "Pulse")};
const char *const kActions[] = {
    QT_TRANSLATE_NOOP("QObject", "Close"), QT_TRANSLATE_NOOP("QObject", "Set"),
    QT_TRANSLATE_NOOP("QObject", "Reset"), QT_TRANSLATE_NOOP("QObject", "Negate")};
} // namespace

int controllerCode(qint32 curveType)
{
    switch (curveType) {
    case StraightLine: return 1;
    case Polynomic3: return 2;
    case Polynomic5: return 3;
    default: return 0;
    }
}

qint32 curveTypeFromController(int code)
{
    switch (code) {
    case 2: return Polynomic3;
    case 3: return Polynomic5;
    default: return StraightLine;
    }
}

QString curveName(qint32 curveType)
{
    switch (curveType) {
    case StraightLine: return QStringLiteral("StraightLine");
    case Polynomic3: return QStringLiteral("Polynomic3");
    case Polynomic5: return QStringLiteral("Polynomic5");
    default: return QString();
    }
}

qint32 curveTypeFromName(const QString &name)
{
    if (name == QLatin1String("Polynomic3"))
        return Polynomic3;
    if (name == QLatin1String("Polynomic5"))
        return Polynomic5;
    return StraightLine;
}

QString unitName(int code)
{
    return code >= 0 && code < 4 ? QString::fromLatin1(kUnits[code]) : QString();
}

int unitFromName(const QString &name)
{
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(kUnits[i]))
            return i;
    return -1;
}

QString unitText(int code)
{
    return code >= 0 && code < 4 ? QCoreApplication::translate("QObject", kUnits[code]) : QString();
}

QString tappetActionText(int code)
{
    return code >= 0 && code < 4 ? QCoreApplication::translate("QObject", kActions[code])
                                 : QString();
}

int tappetActionFromText(const QString &text)
{
    for (int i = 0; i < 4; ++i)
        if (text == QCoreApplication::translate("QObject", kActions[i]))
            return i;
    return 0;
}

QString numberText(double v)
{
    return QString::number(v, 'g', 6);
}

} // namespace cam
