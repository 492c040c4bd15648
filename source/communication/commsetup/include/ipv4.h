#pragma once

#include <QString>

// IPv4 address rules of the communication settings: what counts as an address, how the
// search range follows its ends, and which hosts a range covers.
namespace tvcomm {

// One octet field: 0 to 255, one or two digits with a leading zero allowed.
extern const char *const OctetPattern;
// A whole dotted quad of 0 to 255, octets with up to three digits (leading zeros pass).
extern const char *const AddressPattern;

bool isValidIp(const QString &text);

// The TCP port the controller listens on (2019); tests move it to a free port.
int controllerTcpPort();
void setControllerTcpPort(int port);

// The address up to and including its last dot, followed by "255"; empty when the text
// has no dot after its first character.
QString rangeEndFor(const QString &ip);

// The start address changed to start while the end shows end: true with the new end
// address when the end must follow.
bool endFollowingStart(const QString &start, const QString &end, QString &newEnd);
// The mirror image: the end changed; true with the new start when the start must follow.
bool startFollowingEnd(const QString &start, const QString &end, QString &newStart);

// The hosts a search tries: prefix + n for n from first to last (none when first > last).
struct HostRange
{
    QString prefix;
    int first = 0;
    int last = 255;
};
HostRange searchHosts(const QString &start, const QString &end);

} // namespace tvcomm
