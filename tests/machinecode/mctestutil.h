#pragma once

#include "machinecode.h"
#include "modelfixture.h"
#include "plc.h"

#include <QStringList>
#include <QTest>

namespace mctest {

// A shipped model is loaded for the lifetime of the object.
struct ShippedModel
{
    explicit ShippedModel(const char *model) { loaded = tvtest::loadShippedModel(QString::fromLatin1(model)); }
    ~ShippedModel() { tvtest::unloadModel(); }
    bool loaded = false;
};

inline machineCode *generator()
{
    return specificPLC::instance()->machineCodeGenerator();
}

// The words of one classic line, joined by blanks; "error: ..." when it fails.
inline QString classicWords(const QString &line, int *steps = nullptr)
{
    QStringList words;
    int s = 0;
    QString error;
    if (!generator()->generateLine(line, words, s, &error))
        return QStringLiteral("error: ") + error;
    if (steps)
        *steps = s;
    return words.join(QLatin1Char(' '));
}

inline QString rz50Words(const QString &line, int *steps = nullptr, QStringList *notes = nullptr)
{
    QStringList words, n;
    int s = 0;
    QString error;
    if (!generator()->generateLineRZ50(line, words, s, notes ? *notes : n, &error))
        return QStringLiteral("error: ") + error;
    if (steps)
        *steps = s;
    return words.join(QLatin1Char(' '));
}

} // namespace mctest
