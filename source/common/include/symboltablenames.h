#pragma once

#include <QCoreApplication>
#include <QString>

// The two symbol tables the program names itself. Their names are the program's words
// in the language of the moment, so a name made in one language is still met in the
// other: every test of a table name asks here.
namespace tv {

// The global table: a project keeps it under the name it was given, in either language,
// whichever language is shown when it is opened again.
inline bool isGlobalSymbolTableName(const QString &name)
{
    return name == QLatin1String("GlobalSymbol") || name == QString::fromUtf8("全局符号表") ||
           name == QCoreApplication::translate("QObject", "GlobalSymbol");
}

// The motion-control table of the RZ50 series: never stored, always named anew.
inline QString motionSymbolTableName()
{
    return QCoreApplication::translate("QObject", "MotContSymbol");
}

inline bool isMotionSymbolTableName(const QString &name)
{
    return name == QLatin1String("MotContSymbol") || name == QString::fromUtf8("运动控制符号表") ||
           name == motionSymbolTableName();
}

// Neither of the two: a table of the user's own.
inline bool isUserSymbolTableName(const QString &name)
{
    return !isGlobalSymbolTableName(name) && !isMotionSymbolTableName(name);
}

} // namespace tv
