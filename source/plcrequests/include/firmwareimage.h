#pragma once

#include <QByteArray>
#include <QString>

// A controller firmware image: a 64-byte header (header checksum at 54, body length at
// 56, body checksum at 60, little-endian) and the body.
struct FirmwareImage
{
    QByteArray header; // always 64 bytes; zero where a short file ended
    QByteArray body;
};

enum class FirmwareImageError { None, LengthError, HeadCheckError, DataCheckError, TooLarge };

// Checks the image's length and checksums, then its size: bodies over 900000 bytes are
// for the RZ60 only.
FirmwareImageError checkFirmwareImage(const QByteArray &file, bool rz60, FirmwareImage &image);

// The warning shown for an error (translated), empty for None.
QString firmwareImageErrorText(FirmwareImageError error);
