/*
 * Splits a firmware file into header and body and compares both with the values stored in the
 * header. The stored body length is tested before the two sums and the size limit last, so a
 * damaged large file is reported as damaged and not as too large.
 */
#include "firmwareimage.h"

#include <QCoreApplication>

namespace {

constexpr int kHeaderSize = 64;
constexpr int kMaxBodyBytes = 900000; // not 900 × 1024

// Goes from the highest byte down, so the bytes 34 12 (hexadecimal) give 0x1234. The caller must
// keep at + size within bytes, and size at 4 or less.
quint32 littleEndian(const QByteArray &bytes, int at, int size)
{
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | quint8(bytes.at(at + i));
    return v;
}

} // namespace

FirmwareImageError checkFirmwareImage(const QByteArray &file, bool rz60, FirmwareImage &image)
{
    image.header = file.left(kHeaderSize);
    // The padding lets the fixed offsets below be read whatever the file's size: a 10-byte file
    // gets 54 zero bytes.
    image.header.append(QByteArray(kHeaderSize - image.header.size(), '\0'));
    image.body = file.mid(kHeaderSize);

    quint32 bodySum = 0;
    for (const char c : qAsConst(image.body))
        bodySum += quint8(c);
    quint32 headerSum = 0;
    for (int i = 0; i < 54; ++i)
        headerSum += quint8(image.header.at(i));

    const qint32 length = qint32(littleEndian(image.header, 56, 4));
    if (length != image.body.size())
        return FirmwareImageError::LengthError;
    // The sum covers bytes 0 to 53, so neither itself nor the body's length and sum, and is cut to
    // the 16 bits stored.
    if ((headerSum & 0xFFFF) != littleEndian(image.header, 54, 2))
        return FirmwareImageError::HeadCheckError;
    if (bodySum != littleEndian(image.header, 60, 4))
        return FirmwareImageError::DataCheckError;
    if (image.body.size() > kMaxBodyBytes && !rz60)
        return FirmwareImageError::TooLarge;
    return FirmwareImageError::None;
}

QString firmwareImageErrorText(FirmwareImageError error)
{
    switch (error) {
    case FirmwareImageError::None: return QString();
    case FirmwareImageError::LengthError:
        return QCoreApplication::translate("QObject", "ROM length error !");
    case FirmwareImageError::HeadCheckError:
        return QCoreApplication::translate("QObject", "ROM head check error !");
    case FirmwareImageError::DataCheckError:
        return QCoreApplication::translate("QObject", "ROM data check error !");
    case FirmwareImageError::TooLarge:
        return QCoreApplication::translate("QObject", "ROM size greater than 900K !");
    }
    return QString();
}
