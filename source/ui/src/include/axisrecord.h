// The settings of one pulse axis of an RZ-family project, the device references of its
// limit signals, and the axis section file "AxisConfig.syc" the project keeps them in.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QIODevice;

struct AxisRecord
{
    qint32 axisNumber = 1;
    qint32 pulsesPerRevolution = 10000;
    float distancePerRevolution = 10.0f;
    qint32 maxSpeed = 200;
    qint32 maxAcceleration = 10000;
    qint32 maxDeceleration = 10000;
    qint32 maxJerk = 10000;
    qint32 maxRotationPosition = 360;
    qint32 minRotationPosition = 0;
    qint32 forwardLimitDevice = 0;
    qint32 reverseLimitDevice = 0;
    bool isRealAxis = true;
    bool isRotationAxis = false;
    bool isSCurve = false;
    bool forwardLimitInverted = false;
    bool reverseLimitInverted = false;
    bool originSignalInverted = false;
    bool nearPointSignalInverted = false;
    qint32 originReturnMode = 1;
    qint32 originReturnFirstSpeed = 20;
    qint32 originReturnSecondSpeed = 10;
    qint32 originReturnAcceleration = 1000;
    qint32 originEncoderValue = 0;
    bool targetArrivalSignalValid = false;

    bool operator==(const AxisRecord &o) const;
    bool operator!=(const AxisRecord &o) const { return !(*this == o); }
    // The fields only RZ60 edits, at the values every other model has.
    void resetOriginReturn();
};

namespace axisdevice {
enum Kind { X = 17, M = 19, S = 20, SM = 21 };
// kind << 16 | number.
inline qint32 ref(int kind, int number)
{
    return qint32(kind) * 65536 + number;
}
// "SM" before "S"; X numbers are octal. The device must exist for the controller model
// (mask 1, bit devices).
bool parseDeviceRef(const QString &text, int &kind, int &number);
QString formatDeviceRef(qint32 ref);
} // namespace axisdevice

// Axis k (1-based) as a new project has it.
AxisRecord defaultAxisRecord(int k);
// Axes 1 to 4, or 1 to 6 for the point count "60TD".
QList<AxisRecord> defaultAxisSet(const QString &pointCount);

namespace axisfile {
constexpr quint32 kMagic = 0xACA12385;
// An RZ60 project keeps 40 axes at most; a larger count marks a damaged file.
constexpr qint32 kMaxAxes = 64;

QString path(const QString &folder);

// The header (magic, password block, "AxisConfig"), the count and the records; the
// origin-return fields and the axis number only for RZ60.
void write(QIODevice &device, const QList<AxisRecord> &axes, const QString &password, bool rz60);

enum class ReadResult { Ok, Foreign, Damaged };
// fileVersion picks which fields the file holds. A foreign header (other magic, other
// password, other tag) or a damaged body (count out of range, stream ended early)
// leaves out untouched.
ReadResult read(QIODevice &device, const QString &password, const QString &fileVersion, bool rz60,
                QList<AxisRecord> &out);
} // namespace axisfile
