/*
 * Converts serial port settings between the values shown in a form and the records that hold them,
 * for Modbus and for free port use. The format word packs the choices into bit fields:
 * modbusRecord and freePortRecord build it, modbusShown and freePortShown take it apart with the
 * same shifts, so both directions must change together. Conversion turns bad texts into 0 or cuts
 * them to a byte without a report, so firstBadModbusField and firstBadFreePortField are what tells
 * bad input apart beforehand.
 */
#include "portprotocolrules.h"

namespace portproto {

namespace {

// A decimal text as the field stores it: empty or not a number counts 0.
qint32 decimal(const QString &text)
{
    return text.trimmed().toInt();
}

qint32 hexByte(const QString &text)
{
    return text.trimmed().toInt(nullptr, 16) & 0xFF;
}

bool decimalIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= low && v <= high;
}

bool hexByteFits(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const int v = t.toInt(&ok, 16);
    // The sign check matters because "-1" is only two characters long and parses as hex; the
    // length check turns away "0x1" and "001".
    return ok && t.size() <= 2 && v >= 0 && v <= 0xFF;
}

} // namespace

int hwTypeOf(qint32 format)
{
    return (format >> 11) & 3;
}

ModbusComConfig modbusRecord(const ModbusShown &s)
{
    ModbusComConfig c;
    // The fields are added without masking, so a value too large for its bits would carry into the
    // next field. Baud is stored one up: baud 1, stopBits 1 and the other choices 0 give 0x6000 +
    // 32 + 8 + 1 = 0x6029.
    c.format = 0x6000 + s.hwType * 2048 + s.role * 128 + (s.baud + 1) * 16 + s.stopBits * 8 +
               s.parity * 2 + 1;
    c.station = decimal(s.station);
    c.timeoutMs = decimal(s.timeout);
    c.frameDelayMs = decimal(s.delay);
    c.retries = decimal(s.retries);
    return c;
}

RS2ComConfig freePortRecord(const FreePortShown &s)
{
    RS2ComConfig c;
    c.format = 0x4000 + s.hwType * 2048 + (s.frameFormat + 1) * 128 + (s.baud + 1) * 16 +
               s.stopBits * 8 + s.parity * 2 + s.dataBits;
    c.timeout10ms = decimal(s.timeout);
    const auto pair = [&](int first) {
        // The first byte of a pair goes low: "3A" and "0D" make 0x0D3A.
        return hexByte(s.bytes[size_t(first)]) | hexByte(s.bytes[size_t(first) + 1]) << 8;
    };
    c.header12 = pair(0);
    c.header34 = pair(2);
    c.tail12 = pair(4);
    c.tail34 = pair(6);
    return c;
}

ModbusShown modbusShown(const ModbusComConfig &c)
{
    ModbusShown s;
    s.hwType = hwTypeOf(c.format);
    s.role = (c.format >> 7) & 0xF;
    s.baud = ((c.format >> 4) & 7) - 1;
    s.parity = (c.format >> 1) & 3;
    s.stopBits = (c.format >> 3) & 1;
    s.station = QString::number(c.station);
    s.timeout = QString::number(c.timeoutMs);
    s.delay = QString::number(c.frameDelayMs);
    s.retries = QString::number(c.retries);
    return s;
}

FreePortShown freePortShown(const RS2ComConfig &c)
{
    FreePortShown s;
    s.hwType = hwTypeOf(c.format);
    // Undoes the + 1 of freePortRecord; a stored 0 comes out as -1, which is no list index.
    s.frameFormat = ((c.format >> 7) & 0xF) - 1;
    s.baud = ((c.format >> 4) & 7) - 1;
    s.dataBits = c.format & 1;
    s.parity = (c.format >> 1) & 3;
    s.stopBits = (c.format >> 3) & 1;
    s.timeout = QString::number(c.timeout10ms);
    const qint32 words[4] = {c.header12, c.header34, c.tail12, c.tail34};
    for (int i = 0; i < 4; ++i) {
        s.bytes[size_t(2 * i)] = QString::number(words[i] & 0xFF, 16);
        s.bytes[size_t(2 * i + 1)] = QString::number((words[i] >> 8) & 0xFF, 16);
    }
    return s;
}

QStringList frameFormats()
{
    // The position is the frameFormat number. frameHasHeader and frameHasTail rely on the second
    // six entries repeating the first six with a header in front.
    return {QStringLiteral("Data"),
            QStringLiteral("Data+CR+CF"),
            QStringLiteral("Data+Tail"),
            QStringLiteral("Data+Tail+CR+LF"),
            QStringLiteral("Data+Tail+SumCheck"),
            QStringLiteral("Data+Tail+SumCheck+CR+LF"),
            QStringLiteral("Header+Data"),
            QStringLiteral("Header+Data+CR+CF"),
            QStringLiteral("Header+Data+Tail"),
            QStringLiteral("Header+Data+Tail+CR+LF"),
            QStringLiteral("Header+Data+Tail+SumCheck"),
            QStringLiteral("Header+Data+Tail+SumCheck+CR+LF")};
}

bool frameHasHeader(int frameFormat)
{
    return frameFormat >= 6 && frameFormat < kFrameFormatCount;
}

bool frameHasTail(int frameFormat)
{
    return frameFormat >= 0 && frameFormat < kFrameFormatCount && frameFormat % 6 >= 2;
}

ModbusComConfig defaultModbus(int port, bool qvSeries)
{
    ModbusComConfig c;
    // The two words differ in hwType alone: bits 11 and 12 hold 0 in 0x6029 and 1 in 0x6829.
    c.format = port == 0 && !qvSeries ? 0x6029 : 0x6829;
    return c;
}

RS2ComConfig defaultFreePort(int port, bool qvSeries)
{
    RS2ComConfig c;
    c.format = port == 0 && !qvSeries ? 0x40A9 : 0x48A9;
    return c;
}

int firstBadModbusField(const ModbusShown &s)
{
    // Role 0 is judged by its station alone, other roles by timeout, delay and retries. The result
    // numbers the bad field in that order from 0, and -1 means none.
    if (s.role == 0)
        return decimalIn(s.station, 1, 247) ? -1 : 0;
    if (!decimalIn(s.timeout, 0, 32767))
        return 1;
    if (!decimalIn(s.delay, 0, 3000))
        return 2;
    return decimalIn(s.retries, 0, 20) ? -1 : 3;
}

int firstBadFreePortField(const FreePortShown &s, int frameFormat)
{
    if (!decimalIn(s.timeout, 1, 255))
        return 0;
    for (int i = 0; i < kHeaderTailBytes; ++i) {
        const bool used = i < 4 ? frameHasHeader(frameFormat) : frameHasTail(frameFormat);
        // A byte the frame does not use may hold any text. Byte i is reported as 1 + i because 0
        // stands for the timeout.
        if (used && !hexByteFits(s.bytes[size_t(i)]))
            return 1 + i;
    }
    return -1;
}

} // namespace portproto
