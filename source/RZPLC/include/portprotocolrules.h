#pragma once

#include "plcparameters.h"

#include <QString>
#include <QStringList>

#include <array>

// The serial port protocol settings apart from the widgets that show them: the format
// words of the Modbus RTU and free-port records, the records built from the shown
// choices and texts, the choices a record shows, and the checks at Confirm.
namespace portproto {

constexpr int kFrameFormatCount = 12;
constexpr int kHeaderTailBytes = 8; // header 1..4, tail 1..4

// Combo box choices as indexes: the baud code is the index plus 1, as is the frame
// format code; H/W type 0 RS232, 1 RS485.
struct ModbusShown
{
    int hwType = 1;
    int role = 0; // 0 slave, 1 master
    int baud = 1;
    int parity = 0;
    int stopBits = 1;
    QString station;
    QString timeout;
    QString delay;
    QString retries;
};

struct FreePortShown
{
    int hwType = 1;
    int frameFormat = 0;
    int baud = 1;
    int dataBits = 1;
    int parity = 0;
    int stopBits = 1;
    QString timeout;
    std::array<QString, kHeaderTailBytes> bytes; // hexadecimal texts
};

ModbusComConfig modbusRecord(const ModbusShown &shown);
RS2ComConfig freePortRecord(const FreePortShown &shown);
ModbusShown modbusShown(const ModbusComConfig &record);
FreePortShown freePortShown(const RS2ComConfig &record);
// H/W type of a stored format word.
int hwTypeOf(qint32 format);

// The frame format texts in code order ("Data" first); whether a format carries header
// and tail bytes.
QStringList frameFormats();
bool frameHasHeader(int frameFormat);
bool frameHasTail(int frameFormat);

// The record a port gets when no protocol is chosen: RS485 except COM0 of a controller
// that is not of the QV series.
ModbusComConfig defaultModbus(int port, bool qvSeries);
RS2ComConfig defaultFreePort(int port, bool qvSeries);

// The first field whose text is outside its range at Confirm, as its index: Modbus 0
// station (slave only), 1 timeout, 2 delay, 3 retries (master only); free port 0 the
// timeout, 1 + n header or tail byte n. -1 when every field fits.
int firstBadModbusField(const ModbusShown &shown);
int firstBadFreePortField(const FreePortShown &shown, int frameFormat);

} // namespace portproto
