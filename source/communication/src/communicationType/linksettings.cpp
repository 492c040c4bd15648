/*
 * Holds what the links share: one timings object, integer settings from the environment, the
 * provider of the Ethernet target and the form of frames in the log. The provider is called with
 * the mutex held, so it must not call back into its setter or ethernetTarget.
 */
#include "linksettings.h"

#include <QByteArray>
#include <QMutex>

namespace tvlink {

namespace {
QMutex g_targetMutex;
EthernetTargetProvider g_targetProvider;
} // namespace

LinkTimings &timings()
{
    static LinkTimings t;
    return t;
}

// Unset, empty, non-numeric or overflowing text gives the default; "0" and negative numbers pass
// through.
int envInt(const char *name, int defaultValue)
{
    const QByteArray raw = qgetenv(name);
    const QString text = QString::fromLocal8Bit(raw.constData()); // up to the first NUL
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

void setEthernetTargetProvider(EthernetTargetProvider provider)
{
    QMutexLocker lock(&g_targetMutex);
    g_targetProvider = std::move(provider);
}

void ethernetTarget(QString &ip, int &port)
{
    QMutexLocker lock(&g_targetMutex);
    if (g_targetProvider)
        g_targetProvider(ip, port);
}

std::string frameForLog(const QByteArray &bytes, bool hidden)
{
    if (hidden)
        return "<" + std::to_string(bytes.size()) + " bytes hidden>";
    return bytes.toHex().toStdString();
}

} // namespace tvlink
