// A stand-in for the protocol library: answers every reply with a scripted report and
// result, and records the calls it receives, so that the binding and the reply dispatch
// can be checked line by line.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstring>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
QStringList g_report;
int g_result = 2;
qint32 g_runWord = 0;
bool g_lengthUnknown = false;
QStringList g_calls;
QList<int> g_results;      // results handed out in turn before the scripted one
QList<int> g_replyLengths; // length of every reply handed over
} // namespace

FAKE_EXPORT void fake_scriptResults(const QList<int> &results)
{
    g_results = results;
}
FAKE_EXPORT QList<int> fake_replyLengths()
{
    return g_replyLengths;
}

FAKE_EXPORT void fake_script(const QStringList &report, int result)
{
    g_report = report;
    g_result = result;
}

FAKE_EXPORT void fake_setRunWord(int word)
{
    g_runWord = word;
}
FAKE_EXPORT void fake_setLengthUnknown(bool on)
{
    g_lengthUnknown = on;
}
FAKE_EXPORT QStringList fake_calls()
{
    return g_calls;
}
FAKE_EXPORT void fake_clearCalls()
{
    g_calls.clear();
    g_replyLengths.clear();
}

FAKE_EXPORT void intf_setCommunicateType(int type)
{
    g_calls << QStringLiteral("setCommunicateType %1").arg(type);
}

FAKE_EXPORT int intf_getSendFrame(char *buffer, int &length, bool &lengthUnknown)
{
    std::memcpy(buffer, "\x05", 1);
    length = 1;
    if (g_lengthUnknown)
        lengthUnknown = true;
    return 1;
}

FAKE_EXPORT int intf_dealRcvFrame(char *, int length, QStringList *lines)
{
    g_replyLengths << length;
    *lines << g_report;
    return g_results.isEmpty() ? g_result : g_results.takeFirst();
}

FAKE_EXPORT int intf_getData(QString area, int address, int count, unsigned char *buffer)
{
    g_calls << QStringLiteral("getData %1 %2 %3").arg(area).arg(address).arg(count);
    if (area == QLatin1String("SM") && address == 8000)
        std::memcpy(buffer, &g_runWord, sizeof g_runWord);
    return 0;
}

FAKE_EXPORT void intf_setMachineCodeFile(int pattern, QString path)
{
    g_calls << QStringLiteral("setMachineCodeFile %1 %2").arg(pattern).arg(path);
}

FAKE_EXPORT void intf_setPLCClock(QString request)
{
    g_calls << QStringLiteral("setPLCClock %1").arg(request);
}

FAKE_EXPORT void intf_monitorOnLine_setDiagnosis(bool on)
{
    g_calls << QStringLiteral("setDiagnosis %1").arg(on ? 1 : 0);
}

FAKE_EXPORT void intf_setPLCType(QString model, QMap<QString, QString> mapping)
{
    g_calls
        << QStringLiteral("setPLCType %1 %2").arg(model, mapping.value(QStringLiteral("PLCUID")));
}
