// Where each device element lives in the controller, as the monitoring frames name it:
// the 16-bit maps of the models up to RZ50 and RZ52 (and RZ60 before firmware v1.08) and
// the 32-bit map of RZ60. The protocol library and every other part of the program that
// registers or writes devices (the trace's own connection) take their addresses here, so
// one model has one map.
#pragma once

#include "controllerversion.h"

#include <QString>
#include <QtGlobal>

namespace vl408map {

// RZC8: the models with SM and SD from 8000 only; RZ50: RZ50, RZ52 and RZ60 before
// firmware v1.08; RZ60: RZ60 from firmware v1.08.
enum Family { RZC8, RZ50, RZ60 };

inline Family familyOf(const QString &model, const QString &firmware)
{
    if (tv::ControllerModel(model, tv::FirmwareVersion::fromText(firmware)).isNewRZ60())
        return RZ60;
    if (model == QLatin1String("RZ50") || model == QLatin1String("RZ52") ||
        model == QLatin1String("RZ60"))
        return RZ50;
    return RZC8;
}

namespace detail {
inline bool is(const QString &name, const char *letters)
{
    return name == QLatin1String(letters);
}
// Below this number SM and SD are the model's low rows (RZ50 family: 0 to 4095).
inline int lowSpecialLimit(Family family)
{
    return family == RZC8 ? 1024 : 4096;
}
} // namespace detail

inline bool isBitDevice(const QString &name)
{
    using detail::is;
    return is(name, "X") || is(name, "Y") || is(name, "M") || is(name, "S") || is(name, "SM") ||
           is(name, "T") || is(name, "C") || is(name, "B");
}

// Address of a word element; n is the effective number, number the plain device number
// (the low-row thresholds test it, so an index does not move an entry between rows).
inline quint32 wordAddress(Family family, const QString &name, int number, int n)
{
    using detail::is;
    if (family == RZ60) {
        if (is(name, "D"))
            return 0x30000 + 2 * n;
        if (is(name, "SD"))
            return number < 4096 ? 0x14000 + 2 * n : 0x26000 + 2 * (n - 8000);
        if (is(name, "TV"))
            return 0x20000 + 2 * n;
        if (is(name, "CV"))
            return 0x23000 + 2 * n;
        if (is(name, "32CV"))
            return quint32(0x23190 + 4 * (n - 200));
        if (is(name, "V"))
            return quint32(0x260A2 + 4 * number);
        if (is(name, "Z"))
            return quint32(0x260A0 + 4 * number);
        if (is(name, "R"))
            return 0x40000 + 2 * n;
        if (is(name, "W"))
            return 0x400000 + 2 * n;
        return quint32(n);
    }
    if (is(name, "D"))
        return 0x4000 + 2 * n;
    if (is(name, "SD"))
        return quint32(number < detail::lowSpecialLimit(family) ? 0x1E00 + 2 * n
                                                                : 0x8000 + 2 * (n - 8000));
    if (is(name, "TV"))
        return 0x1000 + 2 * n;
    if (is(name, "CV"))
        return 0x0A00 + 2 * n;
    if (is(name, "32CV"))
        return 0x0C00 + 4 * qBound(0, n - 200, 55);
    if (is(name, "V")) {
        if (family == RZ50)
            return quint32(0x80A2 + 4 * n);
        return n == 0 ? 0x803A : quint32(0x816E + 4 * (n - 1));
    }
    if (is(name, "Z")) {
        if (family == RZ50)
            return quint32(0x80A0 + 4 * n);
        return n == 0 ? 0x8038 : quint32(0x816C + 4 * (n - 1));
    }
    return quint32(2 * n);
}

// Address of a bit element (16-bit families: bit b is bit b mod 8 of byte 8000h + b / 8;
// RZ60: one byte per bit at 1000000h + b).
inline quint32 bitAddress(Family family, const QString &name, int number, int n)
{
    using detail::is;
    if (family == RZ60) {
        if (is(name, "X"))
            return quint32(n);
        if (is(name, "Y"))
            return quint32(0x1000 + n);
        if (is(name, "M"))
            return quint32(0x2000 + n);
        if (is(name, "S"))
            return quint32(0x8000 + n);
        if (is(name, "SM"))
            return quint32(number < 4096 ? 0xE000 + n : 0xA000 + (n - 8000));
        if (is(name, "T"))
            return quint32(0xC000 + n);
        if (is(name, "C"))
            return quint32(0xD000 + n);
        if (is(name, "B"))
            return quint32(0x300000 + n);
        return quint32(n);
    }
    if (is(name, "X"))
        return quint32(n < 256 ? 0x6500 + n : n - 256);
    if (is(name, "Y"))
        return quint32(n < 256 ? 0x5E00 + n : 0x0400 + (n - 256));
    if (is(name, "M"))
        return quint32(0x4000 + n);
    if (is(name, "S"))
        return quint32(0x6700 + n);
    if (is(name, "SM"))
        return quint32(number < detail::lowSpecialLimit(family) ? 0x7700 + n : 0x6000 + (n - 8000));
    if (is(name, "T"))
        return quint32(0x6300 + n);
    if (is(name, "C"))
        return quint32(0x6200 + n);
    if (is(name, "TO"))
        return quint32(0x9800 + n);
    if (is(name, "CO"))
        return quint32(0x9700 + n);
    return quint32(n);
}

// RZ60's bit devices: the byte of a bit in the memory that its write frames address.
constexpr quint32 Rz60BitBytes = 0x1000000;
// The controller's monitoring areas: request (registration) and result.
constexpr quint32 RequestArea16 = 0x1400, ResultArea16 = 0x1790;
constexpr quint32 RequestArea32 = 0x00700000, ResultArea32 = 0x00710000;

} // namespace vl408map
