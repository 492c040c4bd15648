/*
 * Reads a module slot number from an environment variable, answering -1 when the variable is
 * unset, empty or not a decimal integer.
 */
#include "moduleslot.h"

#include <QByteArray>
#include <QtGlobal>

const char *const kExtensionSlotVariable = "plc.ui.interactive.ExtensionModule.slot";

int getExtensionSlotFromEnv(const QString &variableName)
{
    const QByteArray raw = qgetenv(variableName.toUtf8().constData());
    // The value up to its first zero byte.
    const QString text = QString::fromUtf8(raw.constData());
    if (text.isEmpty())
        return -1;
    bool ok = false;
    const int slot = text.toInt(&ok, 10);
    return ok ? slot : -1;
}
