/*
 * Translates between a board's textual settings and the fixed-size record exchanged with the
 * controller. packBoard looks up the type code in the board definitions and lays out the
 * configuration words for the type; unpackBoard reverses that layout and yields key/value pairs
 * ready to store. boardTypeOfCode supplies the type that unpackBoard needs when only a record is
 * at hand. Packing replaces unusable input with fixed codes, while the two reading functions
 * throw, so a caller gets either a complete result or none. A change to the bit or word layout
 * must be made in both directions.
 */
#include "bdrecord.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>

namespace qv {
namespace BD {

namespace {

QString channelKey(int channel, const char *setting)
{
    return QStringLiteral("basicSettings.channel_%1_").arg(channel) + QLatin1String(setting);
}

// Unsigned decimal text; anything else is 0.
uint number(const QMap<QString, QString> &settings, int channel, const char *setting)
{
    bool ok = false;
    const uint v = settings.value(channelKey(channel, setting)).toUInt(&ok, 10);
    return ok ? v : 0u;
}

// Byte b of the configuration: the low byte of word b / 2 for even b, the high byte
// otherwise.
void putByte(md_cfg_t &record, int b, uint value)
{
    quint16 &word = record.cfg[b / 2];
    if (b % 2 == 0)
        word = quint16((word & 0xFF00) | (value & 0xFF));
    else
        word = quint16((word & 0x00FF) | ((value & 0xFF) << 8));
}

uint byteAt(const md_cfg_t &record, int b)
{
    const quint16 word = record.cfg[b / 2];
    return b % 2 == 0 ? (word & 0xFF) : (word >> 8);
}

} // namespace

md_cfg_t packBoard(const QString &type, const QMap<QString, QString> &settings,
                   const QList<ModuleInfo> &modules)
{
    md_cfg_t record;
    QString id;
    for (const ModuleInfo &info : modules)
        if (info.type == type) {
            // The first definition of the type decides, and a repeated entry further on is
            // ignored. If no entry matches, id stays empty, the conversion below fails and the
            // warning shows an empty text.
            id = info.values.value(QStringLiteral("id"));
            break;
        }
    bool ok = false;
    const quint16 code = id.toUShort(&ok, 16);
    if (!ok)
        spdlog::warn("convert '{0}' to quint16 failed.", id.toStdString());
    // The cast keeps the 16-bit pattern, so an id of A001 is held as -24575. boardTypeOfCode casts
    // back to unsigned before comparing.
    record.type = qint16(ok ? code : 0);
    const auto text = [&settings](int c, const char *setting) {
        return settings.value(channelKey(c, setting));
    };
    // A range or sensor without a row is 0 like every other missing setting; a text
    // outside its table is the code 7.
    const auto tableCode = [&settings](int c, const char *setting, int found) {
        return settings.contains(channelKey(c, setting)) ? uint(found) & 0x7 : 0u;
    };
    if (type == QLatin1String("QV05-2AD")) {
        // cfg_len counts 16-bit words here. Each channel takes two: the range code, then the
        // sampling period, so channel 1 occupies words 2 and 3.
        record.cfg_len = 4;
        for (int c = 0; c < 2; ++c) {
            record.cfg[2 * c] = quint16(tableCode(
                c, "input_range", AD_Module::input_range_to_quint16(text(c, "input_range"))));
            bool isNumber = false;
            const quint16 period = text(c, "sampling_period").toUShort(&isNumber, 10);
            record.cfg[2 * c + 1] = isNumber ? period : 0;
        }
    } else if (type == QLatin1String("QV05-2DA")) {
        record.cfg_len = 4;
        // The 2DA board shares the two-word spacing of the 2AD board, but its words 1 and 3 keep
        // their initial 0.
        for (int c = 0; c < 2; ++c)
            record.cfg[2 * c] = quint16(tableCode(
                c, "output_range", AD_Module::output_range_to_quint16(text(c, "output_range"))));
    } else if (type == QLatin1String("QV05-2PT")) {
        // Three words hold six bytes, three per channel. Channel 1 starts at byte 3 and therefore
        // begins in the high half of word 1.
        record.cfg_len = 3;
        for (int c = 0; c < 2; ++c) {
            const uint sensor = tableCode(
                c, "sensor_type", PT_Module::sensor_type_to_quint16(text(c, "sensor_type")));
            // Bit 0 is adjust, bits 1 to 3 the sensor, bit 4 enable, bit 5 calibration and bits 6
            // to 7 the connection. An enabled PT1000 with 3 lines gives 2 + 16 + 64 = 82. The
            // masks keep an oversized number from spilling into its neighbour's bits. A missing
            // enable_channel row packs as 0, a disabled channel.
            const uint flags = (number(settings, c, "adjust") & 0x1) | (sensor << 1) |
                               ((number(settings, c, "enable_channel") & 0x1) << 4) |
                               ((number(settings, c, "usecalibrate") & 0x1) << 5) |
                               ((number(settings, c, "connect_type") & 0x3) << 6);
            putByte(record, 3 * c, flags);
            putByte(record, 3 * c + 1, number(settings, c, "filter_time"));
            putByte(record, 3 * c + 2, number(settings, c, "sampling_period"));
        }
    }
    return record;
}

QList<QPair<QString, QString>> unpackBoard(const md_cfg_t &record, const QString &type)
{
    QList<QPair<QString, QString>> out;
    const auto failed = [](const char *what, uint code) {
        return std::runtime_error(std::string("get ") + what + " for '" + std::to_string(code) +
                                  "' failed.");
    };
    if (type == QLatin1String("QV05-2AD") || type == QLatin1String("QV05-2DA")) {
        if (record.cfg_len < 4)
            throw std::runtime_error("expected cfg_len greater than 4");
        const bool input = type == QLatin1String("QV05-2AD");
        for (int c = 0; c < 2; ++c) {
            // Only the three code bits count; higher bits in the word are ignored. Codes 2 to 7
            // have no range text and end in the exception below, including the 7 that packBoard
            // writes for an unknown text.
            const uint code = record.cfg[2 * c] & 0x7;
            const QString range = input ? AD_Module::quint16_to_input_range(code)
                                        : AD_Module::quint16_to_output_range(code);
            if (range.isEmpty())
                throw failed(input ? "input_range" : "output_range", code);
            out.append({channelKey(c, input ? "input_range" : "output_range"), range});
            if (input)
                out.append(
                    {channelKey(c, "sampling_period"), QString::number(record.cfg[2 * c + 1])});
        }
    } else if (type == QLatin1String("QV05-2PT")) {
        if (record.cfg_len < 3)
            throw std::runtime_error("expected cfg_len greater than 3");
        for (int c = 0; c < 2; ++c) {
            const uint flags = byteAt(record, 3 * c);
            out.append({channelKey(c, "enable_channel"), QString::number((flags >> 4) & 0x1)});
            const uint sensorCode = (flags >> 1) & 0x7;
            const QString sensor = PT_Module::quint16_to_sensor_type(quint16(sensorCode));
            if (sensor.isEmpty())
                throw failed("sensor_type", sensorCode);
            out.append({channelKey(c, "sensor_type"), sensor});
            // Both bits are passed on unchecked, so 2 and 3 come out as well, although the page
            // offers only 0 and 1.
            out.append({channelKey(c, "connect_type"), QString::number((flags >> 6) & 0x3)});
            out.append({channelKey(c, "filter_time"), QString::number(byteAt(record, 3 * c + 1))});
            out.append(
                {channelKey(c, "sampling_period"), QString::number(byteAt(record, 3 * c + 2))});
            out.append({channelKey(c, "adjust"), QString::number(flags & 0x1)});
            out.append({channelKey(c, "usecalibrate"), QString::number((flags >> 5) & 0x1)});
        }
    }
    // The digital boards carry no settings.
    return out;
}

QString boardTypeOfCode(qint16 code, const QList<ModuleInfo> &modules)
{
    for (const ModuleInfo &info : modules) {
        const QString id = info.values.value(QStringLiteral("id"));
        bool ok = false;
        const int value = id.toInt(&ok, 16);
        if (!ok)
            throw std::runtime_error("convert '" + id.toStdString() +
                                     "' to int with base 16 failed.");
        // Comparing as unsigned lets ids from 8000 upwards match: the record's -24575 becomes
        // 40961, which is A001. The first matching definition wins.
        if (value == int(quint16(code)))
            return info.type;
    }
    throw std::runtime_error("get module type with id '" + std::to_string(code) + "' failed.");
}

} // namespace BD
} // namespace qv
