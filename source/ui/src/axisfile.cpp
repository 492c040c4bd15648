// The record's own comparisons and the axis section file: nothing here asks the
// controller model, so the file reader stands alone (its fuzz target links only this).
#include "axisrecord.h"

#include <QDataStream>
#include <QIODevice>

// The distance is compared exactly, which works for an unedited axis because distanceText() prints
// enough decimals to read back the same number. A field added to the record must be added here
// too, or onConfirm() will not notice an edit to it.
bool AxisRecord::operator==(const AxisRecord &o) const
{
    return axisNumber == o.axisNumber && pulsesPerRevolution == o.pulsesPerRevolution &&
           distancePerRevolution == o.distancePerRevolution && maxSpeed == o.maxSpeed &&
           maxAcceleration == o.maxAcceleration && maxDeceleration == o.maxDeceleration &&
           maxJerk == o.maxJerk && maxRotationPosition == o.maxRotationPosition &&
           minRotationPosition == o.minRotationPosition &&
           forwardLimitDevice == o.forwardLimitDevice &&
           reverseLimitDevice == o.reverseLimitDevice && isRealAxis == o.isRealAxis &&
           isRotationAxis == o.isRotationAxis && isSCurve == o.isSCurve &&
           forwardLimitInverted == o.forwardLimitInverted &&
           reverseLimitInverted == o.reverseLimitInverted &&
           originSignalInverted == o.originSignalInverted &&
           nearPointSignalInverted == o.nearPointSignalInverted &&
           originReturnMode == o.originReturnMode &&
           originReturnFirstSpeed == o.originReturnFirstSpeed &&
           originReturnSecondSpeed == o.originReturnSecondSpeed &&
           originReturnAcceleration == o.originReturnAcceleration &&
           originEncoderValue == o.originEncoderValue &&
           targetArrivalSignalValid == o.targetArrivalSignalValid;
}

// Gives fixed values to records whose source has no origin return fields, the non-RZ60 table and
// file, so that such records agree in them.
void AxisRecord::resetOriginReturn()
{
    originReturnMode = 1;
    originReturnFirstSpeed = 20;
    originReturnSecondSpeed = 10;
    originReturnAcceleration = 1000;
    originEncoderValue = 0;
    targetArrivalSignalValid = false;
}

namespace axisfile {

namespace {

// Serves both as the file name and as the section mark inside the file.
const char kTag[] = "AxisConfig";
// Stands in front of a stored password, where a file without one has the tag. If this text
// changed, read() would reject existing files that carry a password.
const char kPasswordMark[] = "###Wkellabi###";

void setStreamVersion(QDataStream &s)
{
    // The file is read by other builds; pin the format instead of taking Qt's newest.
    s.setVersion(QDataStream::Qt_5_0);
}

} // namespace

QString path(const QString &folder)
{
    return folder + QLatin1Char('/') + QLatin1String(kTag) + QStringLiteral(".syc");
}

// The order is magic number, optional mark and password, tag, count, then the records. Nothing in
// the file names its fields, so any change of order or type here must be matched in read().
void write(QIODevice &device, const QList<AxisRecord> &axes, const QString &password, bool rz60)
{
    QDataStream out(&device);
    setStreamVersion(out);
    out << quint32(kMagic);
    if (!password.isEmpty())
        out << QString::fromLatin1(kPasswordMark) << password;
    out << QString::fromLatin1(kTag);
    out << qint32(axes.size());
    for (const AxisRecord &r : axes) {
        out << r.isRealAxis << r.isRotationAxis << r.pulsesPerRevolution << r.distancePerRevolution
            << r.maxSpeed << r.maxAcceleration << r.maxDeceleration << r.maxJerk << r.isSCurve
            << r.maxRotationPosition << r.minRotationPosition << r.forwardLimitDevice
            << r.reverseLimitDevice << r.forwardLimitInverted << r.reverseLimitInverted
            << r.originSignalInverted << r.nearPointSignalInverted;
        // The axis number is stored only for an RZ60, where numbers can jump from the local axes
        // to 9. Elsewhere read() takes it from the position.
        if (rz60)
            out << r.originReturnMode << r.originReturnFirstSpeed << r.originReturnSecondSpeed
                << r.originReturnAcceleration << r.originEncoderValue << r.axisNumber
                << r.targetArrivalSignalValid;
    }
}

// Foreign means that the header or password does not match, Damaged that the header was right but
// the records could not be read. The output list is assigned only on Ok, so the caller's list
// survives a failure.
ReadResult read(QIODevice &device, const QString &password, const QString &fileVersion, bool rz60,
                QList<AxisRecord> &out)
{
    QDataStream in(&device);
    setStreamVersion(in);
    quint32 magic = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != kMagic)
        return ReadResult::Foreign;
    QString text;
    in >> text;
    // The first string is either the password mark or already the tag. After a mark, the password
    // and then the tag still have to be read.
    if (text == QLatin1String(kPasswordMark)) {
        QString stored;
        in >> stored;
        if (stored != password)
            return ReadResult::Foreign;
        in >> text;
    }
    if (in.status() != QDataStream::Ok || text != QLatin1String(kTag))
        return ReadResult::Foreign;

    qint32 count = 0;
    in >> count;
    // The count is bounded before the loop, so a corrupt number cannot start a huge read. A count
    // of zero is accepted and gives an empty list.
    if (in.status() != QDataStream::Ok || count > kMaxAxes)
        return ReadResult::Damaged;
    // A project saved before the version was known is one of this build's.
    const QString version = fileVersion.isEmpty() ? QStringLiteral("1.60") : fileVersion;
    // Versions are compared as text, character by character: "1.60" is above "1.0.4741" because 6
    // is above 0 at the third character.
    const bool hasReversal = version > QLatin1String("1.0.4741");
    // Two branches are needed because as text every 1.0. version sorts below "1.56". "1.0.5800"
    // passes by the first and "1.60" by the second, while "1.0.5000" has the reversal fields but
    // no arrival signal.
    const bool hasArrival =
        (version.startsWith(QLatin1String("1.0.")) && version > QLatin1String("1.0.5712")) ||
        version > QLatin1String("1.56");
    QList<AxisRecord> axes;
    for (qint32 i = 1; i <= count; ++i) {
        AxisRecord r;
        in >> r.isRealAxis >> r.isRotationAxis >> r.pulsesPerRevolution >>
            r.distancePerRevolution >> r.maxSpeed >> r.maxAcceleration >> r.maxDeceleration >>
            r.maxJerk >> r.isSCurve >> r.maxRotationPosition >> r.minRotationPosition >>
            r.forwardLimitDevice >> r.reverseLimitDevice;
        // In files without these four fields nothing is taken from the stream; reading them anyway
        // would shift every later value.
        if (hasReversal)
            in >> r.forwardLimitInverted >> r.reverseLimitInverted >> r.originSignalInverted >>
                r.nearPointSignalInverted;
        if (rz60) {
            in >> r.originReturnMode >> r.originReturnFirstSpeed >> r.originReturnSecondSpeed >>
                r.originReturnAcceleration >> r.originEncoderValue >> r.axisNumber;
            r.targetArrivalSignalValid = false;
            if (hasArrival)
                in >> r.targetArrivalSignalValid;
        } else {
            r.resetOriginReturn();
            // Numbers follow the order in the file, so the third record is axis 3.
            r.axisNumber = i;
        }
        // A file that ends early sets the stream's status. It is tested after each record, and a
        // single bad one rejects the whole file.
        if (in.status() != QDataStream::Ok)
            return ReadResult::Damaged;
        axes << r;
    }
    out = axes;
    return ReadResult::Ok;
}

} // namespace axisfile
