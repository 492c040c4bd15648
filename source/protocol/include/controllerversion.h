// The identity of a controller as the program reasons about it: model code, hardware
// series and point count, and firmware version. Header only and Qt Core only, so the
// stand-alone protocol library compiles it without linking any other library.
#pragma once

#include <QChar>
#include <QLatin1String>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace tv {

// A firmware version "v<major>.<minor>" ("v1.35"), ordered by its numbers: "v1.100" is
// newer than "v1.35". A text that is not of that form gives an invalid version, which
// sorts before every valid one (an unknown firmware is treated as the oldest).
class FirmwareVersion
{
public:
    constexpr FirmwareVersion() = default;
    constexpr FirmwareVersion(int major, int minor)
        : m_major(major)
        , m_minor(minor)
    {}

    // "v1.35", "V1.35" or "1.35", surrounding blanks ignored; at most five digits per
    // number. Anything else (empty, "v1", "v1.3a", "v-1.2", "v1.35.2") is invalid.
    static FirmwareVersion fromText(const QString &whole)
    {
        QStringView text = QStringView(whole).trimmed();
        if (!text.isEmpty() &&
            (text.front() == QLatin1Char('v') || text.front() == QLatin1Char('V')))
            text = text.mid(1);
        const int dot = int(text.indexOf(QLatin1Char('.')));
        if (dot < 0)
            return {};
        const int major = number(text.left(dot));
        const int minor = number(text.mid(dot + 1));
        if (major < 0 || minor < 0)
            return {};
        return {major, minor};
    }

    // The version inside an identification code: thousands are the type index, then
    // the major digit and two minor digits (1107 gives "v1.07").
    static FirmwareVersion fromCode(int code)
    {
        if (code < 0)
            return {};
        const int rest = code % 1000;
        return {rest / 100, rest % 100};
    }

    constexpr bool isValid() const { return m_major >= 0; }
    constexpr int majorVersion() const { return m_major; }
    constexpr int minorVersion() const { return m_minor; }

    // "v1.07": the minor number with at least two digits; empty when invalid.
    QString toString() const
    {
        if (!isValid())
            return QString();
        return QStringLiteral("v%1.%2").arg(m_major).arg(m_minor, 2, 10, QLatin1Char('0'));
    }

    friend constexpr bool operator==(FirmwareVersion a, FirmwareVersion b)
    {
        return a.m_major == b.m_major && a.m_minor == b.m_minor;
    }
    friend constexpr bool operator!=(FirmwareVersion a, FirmwareVersion b) { return !(a == b); }
    friend constexpr bool operator<(FirmwareVersion a, FirmwareVersion b)
    {
        return a.m_major != b.m_major ? a.m_major < b.m_major : a.m_minor < b.m_minor;
    }
    friend constexpr bool operator>(FirmwareVersion a, FirmwareVersion b) { return b < a; }
    friend constexpr bool operator<=(FirmwareVersion a, FirmwareVersion b) { return !(b < a); }
    friend constexpr bool operator>=(FirmwareVersion a, FirmwareVersion b) { return !(a < b); }

private:
    // Decimal digits only, 1 to 5 of them; -1 otherwise.
    static int number(QStringView digits)
    {
        if (digits.isEmpty() || digits.size() > 5)
            return -1;
        int value = 0;
        for (QChar c : digits) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return -1;
            value = value * 10 + (c.unicode() - '0');
        }
        return value;
    }

    int m_major = -1;
    int m_minor = 0;
};

// A controller: its model code as the project and the protocol name it ("RZ10" to
// "RZ60"; a QV controller reports the RZ code it behaves as), its hardware series
// ("QV35", or the model code for an RZ controller), its point count and its firmware.
class ControllerModel
{
public:
    ControllerModel() = default;
    ControllerModel(const QString &model, FirmwareVersion firmware = {},
                    const QString &series = QString(), int points = 0)
        : m_model(model)
        , m_series(series.isEmpty() ? model : series)
        , m_points(points)
        , m_firmware(firmware)
    {}

    // The first series code ("RZ30", "QV35-16", "QV20") found in text, such as a stored
    // identity "QV35-16" or a controller UID "QV series/QV35-16": its series, and its
    // point count when a dash and digits follow. The model code is the series.
    static ControllerModel fromText(const QString &text, FirmwareVersion firmware = {})
    {
        static const QRegularExpression code(QStringLiteral("(RZ|QV)(\\d\\d)(?:-(\\d{1,3}))?"));
        const QRegularExpressionMatch m = code.match(text);
        if (!m.hasMatch())
            return ControllerModel(QString(), firmware);
        const QString series = m.captured(1) + m.captured(2);
        return ControllerModel(series, firmware, series, m.captured(3).toInt());
    }

    // A controller UID names a QV controller when it begins with this text.
    static bool isQvUid(const QString &uid) { return uid.startsWith(QLatin1String("QV series")); }
    // The QV controller a UID names; an empty model when the UID is not of the QV series.
    static ControllerModel fromQvUid(const QString &uid)
    {
        return isQvUid(uid) ? fromText(uid) : ControllerModel();
    }

    const QString &model() const { return m_model; }
    const QString &series() const { return m_series; }
    int points() const { return m_points; }
    FirmwareVersion firmware() const { return m_firmware; }

    bool is(const char *modelCode) const { return m_model == QLatin1String(modelCode); }

    // Model families.
    bool isRZ10Series() const { return is("RZ10") || is("RZ12") || is("RZ15"); }
    bool isRZ30Class() const { return isRZ10Series() || is("RZ20") || is("RZ30"); }
    bool isRZ50Family() const { return is("RZ50") || is("RZ52"); }
    bool isRZ50Series() const { return isRZ50Family() || is("RZ60"); }
    // The largest program capacity in steps the classic models offer (the code banks hold
    // 64000 steps); 0 for the RZ50 series, which count their program in bytes, and for a
    // model not known here.
    int largestProgramSteps() const
    {
        if (isRZ10Series())
            return 32000;
        if (is("RZ20") || is("RZ30") || is("RZ40"))
            return 64000;
        return 0;
    }

    // Hardware series of the QV controllers; the 16-point QV35 counts as a QV20.
    bool isQV20() const { return m_series == QLatin1String("QV20"); }
    bool isQV30() const { return m_series == QLatin1String("QV30"); }
    bool isQV35_16() const { return m_series == QLatin1String("QV35") && m_points == 16; }
    bool isQV35() const { return m_series == QLatin1String("QV35") && m_points != 16; }
    bool isQV20Class() const { return isQV20() || isQV35_16(); }
    bool isQV() const { return isQV20() || isQV30() || m_series == QLatin1String("QV35"); }

    // Firmware rules.
    bool firmwareBefore(int major, int minor) const
    {
        return m_firmware < FirmwareVersion(major, minor);
    }
    bool firmwareAfter(int major, int minor) const
    {
        return m_firmware > FirmwareVersion(major, minor);
    }
    // RZ10 before v1.07, RZ20 and RZ30 before v1.35: the old password protocol.
    bool hasOldFirmware() const
    {
        return (is("RZ10") && firmwareBefore(1, 7)) ||
               ((is("RZ20") || is("RZ30")) && firmwareBefore(1, 35));
    }
    // A QV20, QV30 or QV35 with 16, 32 or 60 points: always the current protocol.
    bool isCurrentQv() const
    {
        return isQV() && (m_points == 16 || m_points == 32 || m_points == 60);
    }
    // RZ50 and RZ52 after v1.09, and every RZ60: the RZ50-class memory layout.
    bool usesRZ50Layout() const { return is("RZ60") || (isRZ50Family() && firmwareAfter(1, 9)); }
    // RZ60 from v1.08 on.
    bool isNewRZ60() const { return is("RZ60") && !firmwareBefore(1, 8); }

private:
    QString m_model;
    QString m_series;
    int m_points = 0;
    FirmwareVersion m_firmware;
};

} // namespace tv
