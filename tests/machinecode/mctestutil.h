#pragma once

#include "machinecode.h"
#include "modelfixture.h"
#include "plc.h"

#include <QStringList>
#include <QTest>

namespace mctest {

// A shipped model is loaded for the lifetime of the object. With a QV controller's UID
// ("QV series/QV30-60") the model is the RZ model the QV controller is handled as.
struct ShippedModel
{
    explicit ShippedModel(const char *model, const QString &qvUid = QString())
    {
        if (qvUid.isEmpty()) {
            loaded = tvtest::loadShippedModel(QString::fromLatin1(model));
            return;
        }
        tvtest::unloadModel();
        specificPLC *plc = specificPLC::createInstance(QString::fromLatin1(model));
        if (!plc)
            return;
        plc->setModel(QString::fromLatin1(model), qvUid);
        insModule::create();
        insModule::instance()->loadInstructionTable();
        loaded = plc->configWorkbookLoaded() && !insModule::instance()->definitions().isEmpty();
    }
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
