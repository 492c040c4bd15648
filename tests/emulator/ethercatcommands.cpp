// The controller's side of the EtherCAT transfer and PDO monitor: configuration memory at
// 6020xxxxh (the general memory commands), the second half of a slave block, the master
// flag and the process images.
#include "controller.h"
#include "framefields.h"

#include <QMutexLocker>

namespace tvemu {

using frame::endAddress;

namespace {
constexpr quint32 FlagAddress = 0x8C39;
constexpr quint32 TxImage = 0x12000000;
constexpr quint32 RxImage = 0x13000000;
constexpr quint32 SlaveStride = 0x400;
constexpr quint32 SlaveArea = 0x602FFE00;
// The second half of a slave block is asked for at +288h; the controller serves what a
// download wrote at +120h there, so an upload returns what a download wrote.
constexpr quint32 SecondHalfAsked = 0x288;
constexpr quint32 SecondHalfHeld = 0x120;
} // namespace

void Controller::setEtherCatMaster(bool on)
{
    writeMemory(Data, FlagAddress, QByteArray(1, on ? char(0x10) : char(0)));
}

void Controller::setPdoImage(bool tx, quint32 offset, const QByteArray &bytes)
{
    writeMemory(Rz60, (tx ? TxImage : RxImage) + offset, bytes);
}

void Controller::installEtherCatCommands()
{
    addCommand("u6020", 13, [this](const QByteArray &o) {
        const QByteArray operands = "6020" + o;
        bool ok = false, countOk = false;
        const quint32 address = operands.left(8).toUInt(&ok, 16);
        const int count = int(operands.mid(8, 4).toUInt(&countOk, 16));
        if (!ok || !countOk)
            return QByteArray(1, 0x15);
        quint32 from = address;
        if (address >= EcatSlaveAddress && address < SlaveArea &&
            (address - EcatSlaveAddress) % SlaveStride == SecondHalfAsked)
            from = address - SecondHalfAsked + SecondHalfHeld;
        const QByteArray echo = endAddress(address, count);
        return textFrame(echo + hexBytes(readMemory(Rz60, from, count)));
    });
}

} // namespace tvemu
