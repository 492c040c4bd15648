#include "monitorvalues.h"

#include <cstring>

namespace {

QString asciiBytes(quint32 v, int bytes)
{
    QString s;
    for (int i = 0; i < bytes; ++i) {
        const int b = int((v >> (8 * i)) & 0xFF);
        if (b >= 33 && b <= 126)
            s += QChar(b);
        else
            s += QLatin1String("  ");
    }
    return s;
}

float floatOf(quint32 v)
{
    float f = 0;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

QString floatText(quint32 v)
{
    return QString::number(double(floatOf(v)), 'g', 7);
}

// A signed decimal, or a hexadecimal text with the 0x prefix read unsigned.
bool readInteger(const QString &text, bool wide, qint64 &value, bool &hex)
{
    bool ok = false;
    hex = text.startsWith(QLatin1String("0X")) || text.startsWith(QLatin1String("0x"));
    if (hex) {
        const uint u = text.mid(2).toUInt(&ok, 16);
        value = u;
        return ok && !text.mid(2).isEmpty();
    }
    if (wide) {
        const int i = text.toInt(&ok, 10);
        value = i;
        return ok;
    }
    const qlonglong l = text.toLongLong(&ok, 10);
    value = l;
    return ok;
}

} // namespace

namespace tvmonitor {

QString formatTableValue(quint32 buffer, int type, int radix)
{
    if (radix != Binary && radix != Decimal && radix != Hexadecimal && radix != Ascii)
        radix = Decimal;
    switch (type) {
    case Bit: return QString::number(qint32(buffer));
    case Word: {
        const qint16 w = qint16(quint16(buffer & 0xFFFF));
        if (radix == Ascii)
            return asciiBytes(quint16(w), 2);
        if (w >= 0 || radix == Decimal)
            return QString::number(w, radix).toUpper();
        return QString::number(quint16(w), radix).toUpper();
    }
    case DWord: {
        const qint32 v = qint32(buffer);
        if (radix == Ascii)
            return asciiBytes(buffer, 4);
        if (v >= 0 || radix == Decimal)
            return QString::number(v, radix).toUpper();
        return QString::number(buffer, radix).toUpper();
    }
    case Float: return floatText(buffer);
    default: return QString();
    }
}

QString formatDockValue(quint32 buffer, int type)
{
    switch (type) {
    case Bit:
    case DWord: return QString::number(qint32(buffer));
    case Word: return QString::number(qint16(quint16(buffer & 0xFFFF)));
    case Float: return floatText(buffer);
    default: return QString();
    }
}

bool dockEntry(const MonitorRowFields &row, const QString &text, DeviceWrite &write)
{
    if (!row.valid || text.isEmpty())
        return false;
    QString name = row.reg.toUpper();
    int count = 1;
    quint32 buffer = 0;
    switch (row.type) {
    case Float: {
        bool ok = false;
        const float f = text.toFloat(&ok);
        if (!ok)
            return false;
        std::memcpy(&buffer, &f, sizeof buffer);
        count = 2;
        break;
    }
    case Bit:
        if (text == QLatin1String("1"))
            buffer = 1;
        else if (text != QLatin1String("0"))
            return false;
        break;
    case Word: {
        qint64 v = 0;
        bool hex = false;
        if (!readInteger(text, false, v, hex) || v < -32768 || v > 32767)
            return false;
        buffer = quint32(v) & 0xFFFF;
        if (name == QLatin1String("T"))
            name = QStringLiteral("TV");
        else if (name == QLatin1String("C"))
            name = QStringLiteral("CV");
        break;
    }
    case DWord: {
        qint64 v = 0;
        bool hex = false;
        if (!readInteger(text, true, v, hex))
            return false;
        buffer = quint32(v);
        count = 2;
        if (name == QLatin1String("T"))
            name = QStringLiteral("TV");
        else if (name == QLatin1String("C"))
            name = row.addr >= 200 ? QStringLiteral("32CV") : QStringLiteral("CV");
        break;
    }
    default: return false;
    }
    if (!row.kPrefix.isEmpty()) {
        // A bit group is written as one ("K4M" with the value's bits packed), so that the
        // controller's bits beside it keep theirs; the letters alone would take the buffer
        // as one byte per bit.
        name = row.kPrefix.toUpper() + row.reg.toUpper();
        count = 4 * row.kPrefix.mid(1).toInt();
    }
    write.name = name;
    write.count = count;
    write.buffer = buffer;
    return true;
}

} // namespace tvmonitor
