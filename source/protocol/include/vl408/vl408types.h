// Types shared by the VL408 protocol library and the program that loads it.
#pragma once

#include <QtGlobal>

// Control bytes of the controller link.
namespace vl408 {
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr int FrameBufferSize = 2048;
} // namespace vl408

// The parts of a download or an upload: the pattern the program hands the library with
// the image files. An upload takes the same bits for the parts it reads back.
namespace vl408 {
enum PatternBit : quint32 {
    ParameterBit = 0x1,
    ProgramBit = 0x2,
    AnnotationBit = 0x4,
    Eth1AddressBit = 0x10,
    Eth1ModbusBit = 0x20,
    CamBit = 0x40,
    AxisBit = 0x80,
    ModuleBit = 0x100,
    DataBlockBit = 0x200,
    Eth2AddressBit = 0x400,
    Eth2ModbusBit = 0x800,
    // The library stops and asks before it switches the controller to STOP or RUN.
    AskRunToStopBit = 0x1000,
    AskStopToRunBit = 0x2000,
    Com0ProtocolBit = 0x4000,
    Com0RtuBit = 0x8000,
    Com1ProtocolBit = 0x10000,
    Com1RtuBit = 0x20000,
    Com2ProtocolBit = 0x40000,
    Com2RtuBit = 0x80000,
    EthernetBits = 0xC30,
    ComBits = 0xFC000,
};
} // namespace vl408

// The operation that the next exchange performs.
enum CommunicateType {
    COMM_NONE = 0,
    COMM_TEST = 1,
    COMM_UPLOAD = 2,
    COMM_DOWNLOAD = 3,
    COMM_MONITOR = 4,
    COMM_RUN = 5,
    COMM_STOP = 6,
    COMM_DIAGNOSIS = 7,
    COMM_CLOCK = 8,
    COMM_MODIFICATION = 9,
    COMM_IP_WRITE = 10,
    COMM_INFO_READ = 11,
    COMM_PASSWORD_CHECK = 12,
    COMM_PASSWORD_CHECKZEROLEN = 13,
    COMM_PASSWORD_LOGIN = 14,
    COMM_PASSWORD_CHANGE = 15,
    COMM_PASSWORD_READWRITE = 16,
    COMM_PASSWORD_REMOVE = 17,
    COMM_RECOVER = 18,
    COMM_RECOVER_NEXT = 19,
    COMM_IP_READ = 20,
    COMM_SIGNAL_READ_WRITE = 21,
    COMM_UPDATE_ROM = 22,
    COMM_SINGLE_EXCHANGE = 23,
    COMM_PASSWORD_SHIELDSBR = 24,
    COMM_PASSWORD_SHIELDMAIN = 25,
    COMM_PASSWORD_DEBLOCK = 26,
    COMM_PASSWORD_TAKES_EFFECT = 27,
    COMM_PASSWORD_EXTENSION = 29, // answered without a frame
    COMM_PASSWORD_CHECKOLD = 30,
    COMM_PASSWORD_CLEAR = 31,
    COMM_ETHERCAT_CONFIG = 32,
    COMM_PDO_MONITOR = 33,
};

// What the link does after a reply was interpreted.
enum RcvFrameResult {
    SEND_ERROR = 0,
    CONTINUT_READ = 1,
    READ_OK = 2,
    READ_RETRY = 3,
    READ_ERROR = 4,
    TIME_OUT = 5,
    COMM_OK = 6,
    ETHERNET_RE_CONNECT_IP = 7,
    ETHERNET_RE_CONNECT_MODBUS_END = 8,
    WAIT_1S = 9,
    PLC_NOT_MATCH = 10,
    PROHIBIT_READ_WRITE_REG = 11,
};

// The frame record of every library operation.
struct FRAME_FUN
{
    char buf[vl408::FrameBufferSize];
    qint32 frameLen;
    qint32 replyLen;
    qint32 dataStart;
    qint32 dataLen;
    qint32 replyKind;
};

// Records that cross the interface; each is defined with the operation that uses it.
struct VARIABLE;
struct VARIABLE2;
struct PDOWriteData;
