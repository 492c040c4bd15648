/*
 * Checks addresses and works out search ranges by cutting dotted text at its last dot into a
 * network part and a host number. When one end of a range is edited, the two follow functions
 * compute the other end. searchHosts() turns both ends into a prefix and host limits.
 */
#include "ipv4.h"

#include <QRegExp>
#include <QStringList>

#include <atomic>

namespace tvcomm {

const char *const OctetPattern = "(2[0-5]{2}|2[0-4][0-9]|1?[0-9]{1,2})";
const char *const AddressPattern = "\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                                   "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b";

namespace {
std::atomic<int> g_port{2019};

// An empty or unreadable field counts as 0, so a half-typed address still gives a host number.
int decimal(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}
} // namespace

bool isValidIp(const QString &text)
{
    QRegExp re{QString::fromLatin1(AddressPattern)};
    return re.exactMatch(text);
}

int controllerTcpPort()
{
    return g_port.load();
}

void setControllerTcpPort(int port)
{
    g_port.store(port);
}

QString rangeEndFor(const QString &ip)
{
    const int dot = ip.lastIndexOf(QLatin1Char('.'));
    if (dot < 1)
        return QString();
    return ip.left(dot + 1) + QStringLiteral("255");
}

bool endFollowingStart(const QString &start, const QString &end, QString &newEnd)
{
    const int i = start.lastIndexOf(QLatin1Char('.'));
    const int j = end.lastIndexOf(QLatin1Char('.'));
    const int a = decimal(start.mid(i + 1));
    const int b = decimal(end.mid(j + 1));
    // Host numbers are compared first, whatever the networks: start host 50 over end host 20 gives
    // the start's network with 255. Otherwise the end keeps its host number and takes over the
    // start's network.
    if (a > b) {
        newEnd = start.left(i + 1) + QStringLiteral("255");
        return true;
    }
    if (end.left(j) == start.left(i))
        return false;
    newEnd = start.left(i) + end.mid(j);
    return true;
}

bool startFollowingEnd(const QString &start, const QString &end, QString &newStart)
{
    const int i = start.lastIndexOf(QLatin1Char('.'));
    const int j = end.lastIndexOf(QLatin1Char('.'));
    const int a = decimal(start.mid(i + 1));
    const int b = decimal(end.mid(j + 1));
    if (a > b) {
        newStart = end.left(j + 1) + QStringLiteral("0");
        return true;
    }
    if (end.left(j) == start.left(i))
        return false;
    newStart = end.left(j) + start.mid(i);
    return true;
}

HostRange searchHosts(const QString &start, const QString &end)
{
    const QStringList s = start.split(QLatin1Char('.'));
    const QStringList e = end.split(QLatin1Char('.'));
    HostRange r;
    if (s.size() == 4) {
        // The start's network wins; the end adds just its host number, or 255 when it does not
        // have four parts.
        r.prefix = start.left(start.lastIndexOf(QLatin1Char('.')) + 1);
        r.first = decimal(s.last());
        r.last = e.size() == 4 ? decimal(e.last()) : 255;
    } else if (e.size() == 4) {
        r.prefix = end.left(end.lastIndexOf(QLatin1Char('.')) + 1);
        r.first = 0;
        r.last = decimal(e.last());
    } else {
        r.prefix = QStringLiteral("192.168.1.");
    }
    // No host number lies outside 0 to 255, whatever the fields held.
    r.first = qBound(0, r.first, 256);
    // Each limit may go one step outside so that a bad value empties the range: a first of 300
    // becomes 256, above the highest last, while 255 could still try one host.
    r.last = qBound(-1, r.last, 255);
    return r;
}

} // namespace tvcomm
