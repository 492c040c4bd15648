/*
 * Converts between a module's settings, held as texts under dotted keys, and the byte layout of
 * its record. packModule picks the layout by type name, looks each setting up in the map and fills
 * cfg; unpackModule reads the same positions back and hands each value to the visitor. The helpers
 * for digital points and analog channels come in pairs that take the same number and byte
 * position, so a change on one side needs its twin on the other. The keys must also equal those
 * the settings pages store under, or a setting is packed as missing.
 */
#include "moduleconfig.h"

#include "modulepages.h"
#include "modulestore.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace qv {
namespace extension {

namespace {

const QString kBasic = QStringLiteral("basicSettings");

// The first arg call fills %1 to %3 in one pass, the next two fill the lowest marker left.
// ("input", 'X', 10, "filter_time") gives "basicSettings.input.X10.filter_time".
QString pointKey(const char *kind, char letter, int number, const char *setting)
{
    return QStringLiteral("%1.%2.%3%4.%5")
        .arg(kBasic, QLatin1String(kind), QChar(QLatin1Char(letter)))
        .arg(number)
        .arg(QLatin1String(setting));
}

// ("output", 4, "preset_value") gives "basicSettings.output.channel.4.preset_value".
QString channelKey(const char *kind, int channel, const char *setting)
{
    return QStringLiteral("%1.%2.channel.%3.%4")
        .arg(kBasic, QLatin1String(kind))
        .arg(channel)
        .arg(QLatin1String(setting));
}

// Temperature channels have a flat key without a kind: channel 2 gives
// "basicSettings.channel_2_sensor_type".
QString tempKey(int channel, const char *setting)
{
    return QStringLiteral("%1.channel_%2_%3").arg(kBasic).arg(channel).arg(QLatin1String(setting));
}

// -- packing
int decimal(const QMap<QString, QString> &m, const QString &key, int missing = 0)
{
    // A missing key and an unusable text differ: the first yields the caller's value, the second
    // yields 0.
    const auto it = m.constFind(key);
    if (it == m.constEnd())
        return missing;
    bool ok = false;
    const int v = it->toInt(&ok);
    return ok ? v : 0;
}

quint16 unsigned16(const QMap<QString, QString> &m, const QString &key, quint16 missing = 0)
{
    const auto it = m.constFind(key);
    if (it == m.constEnd())
        return missing;
    bool ok = false;
    // Fails for negative numbers and for those above 65535, so "-1" and "70000" both become 0
    // instead of wrapping.
    const ushort v = it->toUShort(&ok);
    return ok ? v : 0;
}

qint16 signed16(const QMap<QString, QString> &m, const QString &key)
{
    bool ok = false;
    // A missing key reads as an empty text, which fails to convert and so also ends as 0.
    const short v = m.value(key).toShort(&ok);
    return ok ? v : 0;
}

// Low byte first: 0x1234 at position 2 puts 0x34 in cfg[2] and 0x12 in cfg[3]. Signed values come
// in as their two's complement, so -2 is stored as FE FF.
void put16(md_cfg_t &r, int at, quint16 v)
{
    r.cfg[at] = static_cast<unsigned char>(v & 0xFF);
    r.cfg[at + 1] = static_cast<unsigned char>(v >> 8);
}

quint16 get16(const md_cfg_t &r, int at)
{
    return quint16(r.cfg[at] | (r.cfg[at + 1] << 8));
}

// One byte per input, eight in a row. Group 1 covers the numbers 10 to 17, so the points 8 and 9
// do not exist.
void packInputs(md_cfg_t &r, const QMap<QString, QString> &m, int group, int at)
{
    for (int i = 0; i < 8; ++i)
        r.cfg[at + i] = static_cast<unsigned char>(
            decimal(m, pointKey("input", 'X', 10 * group + i, "filter_time")) & 0xFF);
}

// Two bytes for eight outputs, bit i standing for point i of the group: first the values, then the
// modes. With Y0 and Y3 "on" the value byte is 0x09. A missing or different text leaves its bit
// clear, which reads back as "off" or "keep".
void packOutputs(md_cfg_t &r, const QMap<QString, QString> &m, int group, int at)
{
    unsigned char values = 0;
    unsigned char modes = 0;
    for (int i = 0; i < 8; ++i) {
        const int n = 10 * group + i;
        if (m.value(pointKey("output", 'Y', n, "value")) == QLatin1String("on"))
            values |= 1u << i;
        if (m.value(pointKey("output", 'Y', n, "mode")) == QLatin1String("set"))
            modes |= 1u << i;
    }
    r.cfg[at] = values;
    r.cfg[at + 1] = modes;
}

// Four bytes per channel: mode, filter, then the signed offset in two bytes. Mode and filter keep
// only their low byte.
void packAnalogIn(md_cfg_t &r, const QMap<QString, QString> &m, int channel, int at)
{
    r.cfg[at] =
        static_cast<unsigned char>(unsigned16(m, channelKey("input", channel, "input_mode")));
    r.cfg[at + 1] = static_cast<unsigned char>(
        unsigned16(m, channelKey("input", channel, "filter_parameters")));
    put16(r, at + 2, quint16(signed16(m, channelKey("input", channel, "offset"))));
}

void packAnalogOut(md_cfg_t &r, const QMap<QString, QString> &m, int channel, int at)
{
    r.cfg[at] =
        static_cast<unsigned char>(unsigned16(m, channelKey("output", channel, "output_mode")));
    const QString status = m.value(channelKey("output", channel, "output_status"));
    // Status codes are 0 clear, 1 hold and 2 preset; a missing or unknown text counts as clear.
    // The preset value is packed whatever the status is.
    r.cfg[at + 1] = status == QLatin1String("hold") ? 1 : status == QLatin1String("preset") ? 2 : 0;
    put16(r, at + 2, quint16(signed16(m, channelKey("output", channel, "preset_value"))));
}

// -- unpacking
QString text(unsigned v)
{
    return QString::number(v);
}

// A record of exactly the needed length passes. Called before the first setting is written, so a
// record refused here changes nothing.
void needLength(const md_cfg_t &r, int needed)
{
    if (r.cfg_len < needed)
        throw std::runtime_error("expected cfg_len greater than " + std::to_string(needed));
}

void unpackInputs(const md_cfg_t &r, INKVVisitor &kv, int group, int at)
{
    for (int i = 0; i < 8; ++i)
        kv.set(pointKey("input", 'X', 10 * group + i, "filter_time"), text(r.cfg[at + i]));
}

void unpackOutputs(const md_cfg_t &r, INKVVisitor &kv, int group, int at)
{
    for (int i = 0; i < 8; ++i) {
        const int n = 10 * group + i;
        kv.set(pointKey("output", 'Y', n, "mode"),
               (r.cfg[at + 1] >> i) & 1 ? QStringLiteral("set") : QStringLiteral("keep"));
        kv.set(pointKey("output", 'Y', n, "value"),
               (r.cfg[at] >> i) & 1 ? QStringLiteral("on") : QStringLiteral("off"));
    }
}

void unpackAnalogIn(const md_cfg_t &r, INKVVisitor &kv, int channel, int at)
{
    kv.set(channelKey("input", channel, "input_mode"), text(r.cfg[at]));
    kv.set(channelKey("input", channel, "filter_parameters"), text(r.cfg[at + 1]));
    // The cast to qint16 brings the sign back: the bytes FE FF join to 0xFFFE, which becomes -2
    // and not 65534.
    kv.set(channelKey("input", channel, "offset"), QString::number(qint16(get16(r, at + 2))));
}

void unpackAnalogOut(const md_cfg_t &r, INKVVisitor &kv, int channel, int at)
{
    kv.set(channelKey("output", channel, "output_mode"), text(r.cfg[at]));
    const unsigned char s = r.cfg[at + 1];
    // Codes other than 1 and 2 are shown as "clear", the counterpart of the 0 that packing uses.
    kv.set(channelKey("output", channel, "output_status"), s == 1   ? QStringLiteral("hold")
                                                           : s == 2 ? QStringLiteral("preset")
                                                                    : QStringLiteral("clear"));
    kv.set(channelKey("output", channel, "preset_value"),
           QString::number(qint16(get16(r, at + 2))));
}

// The temperature modules have four channels; a longer record does not make more.
constexpr int kTempChannels = 4;

} // namespace

md_cfg_t packModule(const QString &type, const QMap<QString, QString> &m,
                    const QList<ModuleInfo> &modules)
{
    // Starts out zeroed, so bytes that a layout does not fill are sent as 0.
    md_cfg_t r;
    QString idText;
    bool found = false;
    for (const ModuleInfo &info : modules) {
        if (info.type == type) {
            idText = info.values.value(QStringLiteral("id"));
            found = true;
            break;
        }
    }
    bool ok = false;
    // The id in the description is hexadecimal: "10" means 16. ok stays false when the type is not
    // listed, so that case takes the same warning and code 0 as an unreadable id.
    const ushort id = found ? idText.toUShort(&ok, 16) : 0;
    if (!ok)
        spdlog::warn("convert '{0}' to quint16 failed.", idText.toStdString());
    const quint16 code = ok ? id : 0;

    if (type == QLatin1String("QV90-16DI")) {
        r.cfg_len = 16;
        packInputs(r, m, 0, 0);
        packInputs(r, m, 1, 8);
    } else if (type == QLatin1String("QV90-8DI8DO") || type == QLatin1String("QV90-8DI8RO")) {
        r.cfg_len = 10;
        packInputs(r, m, 0, 0);
        packOutputs(r, m, 0, 8);
    } else if (type == QLatin1String("QV90-16DO")) {
        r.cfg_len = 4;
        packOutputs(r, m, 0, 0);
        packOutputs(r, m, 1, 2);
    } else if (type == QLatin1String("QV90-8AD")) {
        r.cfg_len = 32;
        for (int c = 0; c < 8; ++c)
            packAnalogIn(r, m, c, 4 * c);
    } else if (type == QLatin1String("QV90-8DA")) {
        r.cfg_len = 32;
        for (int c = 0; c < 8; ++c)
            packAnalogOut(r, m, c, 4 * c);
    } else if (type == QLatin1String("QV90-4AD4DA")) {
        r.cfg_len = 32;
        for (int c = 0; c < 4; ++c)
            packAnalogIn(r, m, c, 4 * c);
        // Outputs keep the channel numbers 4 to 7 and follow the 16 input bytes: channel 5 starts
        // at 16 + 4 * 1 = 20.
        for (int c = 4; c < 8; ++c)
            packAnalogOut(r, m, c, 16 + 4 * (c - 4));
    } else if (type == QLatin1String("QV90-4TM4TC")) {
        r.cfg_len = 16;
        for (int c = 0; c < kTempChannels; ++c) {
            // Four bytes per channel: enable, then sensor code. Here a missing setting becomes
            // 0xFFFF, unlike an unreadable enable text, which becomes 0.
            put16(r, 4 * c, unsigned16(m, tempKey(c, "enable_channel"), 0xFFFF));
            const auto it = m.constFind(tempKey(c, "sensor_type"));
            put16(r, 4 * c + 2,
                  it == m.constEnd() ? quint16(0xFFFF) : TC_Module::sensor_type_to_quint16(*it));
        }
    } else if (type == QLatin1String("QV90-4TM4PT")) {
        r.cfg_len = 72;
        for (int c = 0; c < kTempChannels; ++c) {
            const auto bit = [&m, c](const char *s) { return decimal(m, tempKey(c, s)) & 1; };
            // The first of three bytes per channel holds four flags: bit 0 adjust, bit 1 sensor (0
            // PT100, 1 PT1000), bit 2 enable, bit 3 usecalibrate. An enabled PT1000 channel with
            // the other two off gives 4 + 2 = 6.
            int b0 = bit("adjust") | (bit("enable_channel") << 2) | (bit("usecalibrate") << 3);
            const auto sensor = m.constFind(tempKey(c, "sensor_type"));
            if (sensor != m.constEnd())
                b0 |= (PT_Module::sensor_type_to_quint16(*sensor) & 1) << 1;
            r.cfg[3 * c] = static_cast<unsigned char>(b0);
            // The masks keep each number inside its field, 5 bits for the filter time and 7 for
            // the sampling period. The four channels fill bytes 0 to 11 of the 72; the rest stay
            // 0.
            r.cfg[3 * c + 1] =
                static_cast<unsigned char>(decimal(m, tempKey(c, "filter_time")) & 0x1F);
            r.cfg[3 * c + 2] =
                static_cast<unsigned char>(decimal(m, tempKey(c, "sampling_period")) & 0x7F);
        }
    } else {
        // An unknown type gives an empty record with type 0 and length 0, even if its id was found
        // above.
        return md_cfg_t();
    }
    r.type = code;
    return r;
}

void unpackModule(const md_cfg_t &r, const QString &type, INKVVisitor &kv)
{
    if (type == QLatin1String("QV90-16DI")) {
        needLength(r, 16);
        unpackInputs(r, kv, 0, 0);
        unpackInputs(r, kv, 1, 8);
    } else if (type == QLatin1String("QV90-8DI8DO") || type == QLatin1String("QV90-8DI8RO")) {
        needLength(r, 10);
        unpackInputs(r, kv, 0, 0);
        unpackOutputs(r, kv, 0, 8);
    } else if (type == QLatin1String("QV90-16DO")) {
        needLength(r, 4);
        unpackOutputs(r, kv, 0, 0);
        unpackOutputs(r, kv, 1, 2);
    } else if (type == QLatin1String("QV90-8AD")) {
        needLength(r, 32);
        for (int c = 0; c < 8; ++c)
            unpackAnalogIn(r, kv, c, 4 * c);
    } else if (type == QLatin1String("QV90-8DA")) {
        needLength(r, 32);
        for (int c = 0; c < 8; ++c)
            unpackAnalogOut(r, kv, c, 4 * c);
    } else if (type == QLatin1String("QV90-4AD4DA")) {
        needLength(r, 32);
        for (int c = 0; c < 4; ++c)
            unpackAnalogIn(r, kv, c, 4 * c);
        for (int c = 4; c < 8; ++c)
            unpackAnalogOut(r, kv, c, 16 + 4 * (c - 4));
    } else if (type == QLatin1String("QV90-4TM4TC")) {
        // A short record is not refused here; it just yields fewer channels. A length of 10 gives
        // 10 / 4 = 2 channels, and the settings of the others are left as they are.
        const int channels = qMin(int(r.cfg_len) / 4, kTempChannels);
        for (int c = 0; c < channels; ++c) {
            kv.set(tempKey(c, "enable_channel"), text(get16(r, 4 * c)));
            const quint16 code = get16(r, 4 * c + 2);
            const QString sensor = TC_Module::quint16_to_sensor_type(code);
            // An empty name means the code is outside the sensor table. By then the earlier
            // channels and this channel's enable value have already gone to the visitor.
            if (sensor.isEmpty())
                throw std::runtime_error("get sensor_type for '" + std::to_string(code) +
                                         "' failed.");
            kv.set(tempKey(c, "sensor_type"), sensor);
        }
    } else if (type == QLatin1String("QV90-4TM4PT")) {
        // Counts 18 bytes of record length per channel, so the full 72 give four, although each
        // channel's settings sit in three bytes at 3 * c.
        const int channels = qMin(int(r.cfg_len) / 18, kTempChannels);
        for (int c = 0; c < channels; ++c) {
            const unsigned char b0 = r.cfg[3 * c];
            kv.set(tempKey(c, "enable_channel"), text((b0 >> 2) & 1));
            kv.set(tempKey(c, "sensor_type"), PT_Module::quint16_to_sensor_type((b0 >> 1) & 1));
            kv.set(tempKey(c, "filter_time"), text(r.cfg[3 * c + 1] & 0x1F));
            kv.set(tempKey(c, "sampling_period"), text(r.cfg[3 * c + 2] & 0x7F));
            kv.set(tempKey(c, "adjust"), text(b0 & 1));
            kv.set(tempKey(c, "usecalibrate"), text((b0 >> 3) & 1));
        }
    }
}

} // namespace extension
} // namespace qv
