// The controller's own device memory map, as the controller documents it: where each
// device element lives, for the 16-bit address families (RZ10 to RZ50) and the 32-bit
// one (RZ60 from firmware v1.08). The emulator keeps it apart from the protocol library's
// tables so that a wrong library map shows up as a wrong value.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tvemu {

enum class MemoryFamily { Classic, Rz50, Rz60 };

MemoryFamily memoryFamily(const QString &model, const QString &firmware);

struct DeviceLocation
{
    bool valid = false;
    bool bit = false;          // a bit device element
    bool fileRegister = false; // R: the file-register store, byte address 2n
    int width = 2;             // bytes of a word device (4 for the 32-bit counters)
    quint32 address = 0;       // word: byte address; bit: bit address
};

// The element number of the device of the given letters.
DeviceLocation locateDevice(MemoryFamily family, const QString &name, int number);

// 16-bit families: bit address b is bit (b mod 8) of byte 8000h + b / 8 of the memory.
inline quint32 bitImageByte(quint32 bitAddress)
{
    return 0x8000 + bitAddress / 8;
}
// RZ60: one byte per bit at 1000000h + bit address.
inline quint32 rz60BitByte(quint32 bitAddress)
{
    return 0x1000000 + bitAddress;
}
// RZ60: a registered address below the word areas, or in the B area, names a bit.
inline bool rz60IsBitAddress(quint32 address)
{
    return address < 0x14000 || (address >= 0x300000 && address < 0x400000);
}
// 16-bit families: the word slots of the 32-bit counters.
inline bool isLongCounterAddress(quint32 address)
{
    return address >= 0x0C00 && address < 0x0C00 + 4 * 56;
}

} // namespace tvemu
