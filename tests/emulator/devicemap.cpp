/*
 * Turns a device name and element number into the place where the emulated controller keeps it. A
 * model and firmware select a memory family, and the family selects one of two address tables,
 * with the Classic and Rz50 families sharing the 16-bit one. Nothing here touches memory or keeps
 * state: the result is a plain description, and its valid flag must be checked before the address
 * is used.
 */
#include "devicemap.h"

#include "controllerversion.h"

namespace tvemu {

MemoryFamily memoryFamily(const QString &model, const QString &firmware)
{
    // Has to come before the name test below, which also matches RZ60: an RZ60 that is not a new
    // one falls through to the Rz50 map.
    if (tv::ControllerModel(model, tv::FirmwareVersion::fromText(firmware)).isNewRZ60())
        return MemoryFamily::Rz60;
    if (model == QLatin1String("RZ50") || model == QLatin1String("RZ52") ||
        model == QLatin1String("RZ60"))
        return MemoryFamily::Rz50;
    return MemoryFamily::Classic;
}

namespace {

DeviceLocation word(quint32 address, int width = 2)
{
    DeviceLocation l;
    l.valid = true;
    l.address = address;
    l.width = width;
    return l;
}

DeviceLocation bit(quint32 address)
{
    DeviceLocation l;
    l.valid = true;
    l.bit = true;
    l.address = address;
    l.width = 1;
    return l;
}

// Names are matched exactly, case included. TO and CO have no entry here, just as W and B have
// none in the 16-bit table.
DeviceLocation rz60(const QString &d, int n)
{
    // Word areas.
    if (d == QLatin1String("D"))
        return word(0x30000 + 2 * quint32(n));
    if (d == QLatin1String("SD"))
        return word(n < 8000 ? 0x14000 + 2 * quint32(n) : 0x26000 + 2 * quint32(n - 8000));
    if (d == QLatin1String("TV"))
        return word(0x20000 + 2 * quint32(n));
    // The 32-bit counters follow on without a gap: 23000h + 2 x 200 = 23190h. CV200 and 32CV200
    // therefore give the same location.
    if (d == QLatin1String("CV"))
        return n < 200 ? word(0x23000 + 2 * quint32(n)) : word(0x23190 + 4 * quint32(n - 200), 4);
    if (d == QLatin1String("32CV"))
        return word(0x23190 + 4 * quint32(n - 200), 4);
    // Z and V interleave in four-byte pairs: Z1 is at 260A4h, V1 at 260A6h.
    if (d == QLatin1String("Z"))
        return word(0x260A0 + 4 * quint32(n));
    if (d == QLatin1String("V"))
        return word(0x260A2 + 4 * quint32(n));
    if (d == QLatin1String("R"))
        return word(0x40000 + 2 * quint32(n));
    if (d == QLatin1String("W"))
        return word(0x400000 + 2 * quint32(n));
    // Bit areas.
    if (d == QLatin1String("X"))
        return bit(quint32(n));
    if (d == QLatin1String("Y"))
        return bit(0x1000 + quint32(n));
    if (d == QLatin1String("M"))
        return bit(0x2000 + quint32(n));
    if (d == QLatin1String("S"))
        return bit(0x8000 + quint32(n));
    if (d == QLatin1String("SM"))
        return bit(n < 8000 ? 0xE000 + quint32(n) : 0xA000 + quint32(n - 8000));
    if (d == QLatin1String("T"))
        return bit(0xC000 + quint32(n));
    if (d == QLatin1String("C"))
        return bit(0xD000 + quint32(n));
    // The one bit area above the word areas; rz60IsBitAddress names its range separately, so both
    // must agree.
    if (d == QLatin1String("B"))
        return bit(0x300000 + quint32(n));
    return {};
}

DeviceLocation sixteen(bool rz50, const QString &d, int n)
{
    if (d == QLatin1String("D"))
        return word(0x4000 + 2 * quint32(n));
    if (d == QLatin1String("SD"))
        return word(n < 8000 ? 0x1E00 + 2 * quint32(n) : 0x8000 + 2 * quint32(n - 8000));
    if (d == QLatin1String("TV"))
        return word(0x1000 + 2 * quint32(n));
    // CV255 lands on 0CDCh, the last slot isLongCounterAddress accepts.
    if (d == QLatin1String("CV"))
        return n < 200 ? word(0x0A00 + 2 * quint32(n)) : word(0x0C00 + 4 * quint32(n - 200), 4);
    if (d == QLatin1String("32CV"))
        return word(0x0C00 + 4 * quint32(n - 200), 4);
    // Outside the Rz50 family index 0 sits apart from the rest: Z0 is at 8038h, Z1 at 816Ch.
    if (d == QLatin1String("Z"))
        return word(rz50 ? 0x80A0 + 4 * quint32(n)
                         : (n == 0 ? 0x8038 : 0x816C + 4 * quint32(n - 1)));
    if (d == QLatin1String("V"))
        return word(rz50 ? 0x80A2 + 4 * quint32(n)
                         : (n == 0 ? 0x803A : 0x816E + 4 * quint32(n - 1)));
    // R100 yields 200, an offset into the file-register store; without the flag it would pass for
    // an ordinary memory address.
    if (d == QLatin1String("R")) {
        DeviceLocation l = word(2 * quint32(n));
        l.fileRegister = true;
        return l;
    }
    // Numbers from 256 continue in a separate block that starts at bit address 0, so a zero
    // address is a valid result.
    if (d == QLatin1String("X"))
        return bit(n < 256 ? 0x6500 + quint32(n) : quint32(n - 256));
    if (d == QLatin1String("Y"))
        return bit(n < 256 ? 0x5E00 + quint32(n) : 0x0400 + quint32(n - 256));
    if (d == QLatin1String("M"))
        return bit(0x4000 + quint32(n));
    if (d == QLatin1String("S"))
        return bit(0x6700 + quint32(n));
    if (d == QLatin1String("SM"))
        return bit(n < 8000 ? 0x7700 + quint32(n) : 0x6000 + quint32(n - 8000));
    if (d == QLatin1String("T"))
        return bit(0x6300 + quint32(n));
    if (d == QLatin1String("C"))
        return bit(0x6200 + quint32(n));
    if (d == QLatin1String("TO"))
        return bit(0x9800 + quint32(n));
    if (d == QLatin1String("CO"))
        return bit(0x9700 + quint32(n));
    return {};
}

} // namespace

DeviceLocation locateDevice(MemoryFamily family, const QString &name, int number)
{
    // A negative number would wrap to a huge address in the unsigned arithmetic. Upper limits are
    // left to the caller.
    if (number < 0)
        return {};
    if (family == MemoryFamily::Rz60)
        return rz60(name, number);
    return sixteen(family == MemoryFamily::Rz50, name, number);
}

} // namespace tvemu
