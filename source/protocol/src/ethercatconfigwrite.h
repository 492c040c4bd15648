// Operation 32: writes an EtherCAT network configuration into the controller's memory
// (master parameters, one image per slave, the configuration identity last) or reads it
// back into a configuration record.
#pragma once

#include "enirecords.h"
#include "programcommunication.h"

#include <QVector>

#include <array>

// The configuration image of one slave as the controller holds it.
struct SlavePackData
{
    static constexpr int HeaderBytes = 32;
    static constexpr int MaxRecords = 64;
    static constexpr int HeldBytes = 548;

    quint16 slaveType = 0;
    quint16 customPdo = 0;
    quint32 vendorId = 0;
    quint32 productCode = 0;
    quint32 revisionNo = 0;
    quint16 operationMode = 0;
    quint16 slotCode = 0;
    quint32 slotNumber = 0;
    // pdoIndex, entryIndex, subIndex, bitLength
    QVector<std::array<quint16, 4>> records;

    // The bytes sent: header and records, least significant byte first.
    QByteArray bytes() const;
};

struct MasterConfig
{
    quint32 cycleTime = 0;
    quint32 offsetTime = 0;
};

class etherCatConfigWrite : public programCommunication
{
public:
    // Controller memory of the configuration.
    static constexpr quint32 MasterAddress = 0x60200000;
    static constexpr quint32 SlaveAddress = 0x60201000;
    static constexpr quint32 SlaveStride = 0x400;
    static constexpr quint32 IdentityAddress = 0x602FFE00;
    static constexpr quint32 SecondHalfOffset = 0x288;
    // Records of a slave's modules are left out beyond this count.
    static constexpr int ModuleRecordLimit = 58;
    // Undecodable replies that are asked for again before the transfer fails.
    static constexpr int MaxDecodeRetries = 3;
    // First-half slave reads that do not decode, over the whole upload, that end it.
    static constexpr int MaxFirstHalfFailures = 3;
    // A NAK makes the frame go again, this many times; the next NAK ends the transfer.
    static constexpr int MaxNakResends = 3;

    void etherCatConfigData(const QString &mode, const EtherCATInfo_RENI &record);
    int getSendData(char *buffer, int &length) const;
    int dealData(const char *reply, int length, QStringList *messages);
    void getEtherCatData(EtherCATInfo_RENI &record) const;

    // Images built for the last download; modules left out of them (logged).
    const QVector<SlavePackData> &slaveImages() const { return m_slaveImages; }
    int droppedModules() const { return m_droppedModules; }
    // Why the last start was refused; empty when it was not.
    QString refusal() const { return m_refusal; }
    int stage() const { return m_stage; }
    QString resultText() const { return m_resultText; }

    static quint16 dealConfig_u16(const QString &text);
    static quint32 dealConfig_u32(const QString &text);
    static QString DecToHex(quint16 value);
    static QByteArray _pack_u32_little(quint32 value);
    static QByteArray _pack_u32_big(quint32 value); // eight upper-case hex digits
    // Count bytes from the hex pairs after the echoed address; the address must lie in
    // the configuration area unless checkAddress is false.
    static bool parse_recv_data(const char *reply, int length, int count, QByteArray &out,
                                bool checkAddress = true);
    SlavePackData buildImage(const slave_eni_t &slave, int *droppedModules = nullptr) const;

private:
    void getMasterConfig();
    bool getSlaveConfig();
    void getConfigEndFrame();
    void readMasterConfig();
    void getEniUID();
    void readSlaveConfig();
    void memoryFrame(char command, quint32 address, int count, const QByteArray &data,
                     int replyLen);
    // parse_recv_data for the reply to the read just sent: a frame from its first byte
    // that echoes the read's end address. Another read's data (a stale or misdirected
    // reply) would otherwise land in the record unnoticed.
    bool decodeRead(const char *reply, int length, int count, QByteArray &out,
                    bool checkAddress = true) const;
    bool analyMasterData(const QByteArray &bytes);
    // 1 end of the slave list, 0 go on.
    int analySlaveData(const char *reply, int length);
    void readRecords(const QByteArray &block, slave_eni_t &slave, quint16 customPdo) const;
    int finish(QStringList &lines);
    int fail();
    QString progressLine() const;
    int dealDownload(QStringList &lines);
    int dealUpload(const char *reply, int length, QStringList &lines);
    // True while an undecodable reply may be asked for again.
    bool decodeMayRetry();

    int m_stage = 0;
    int m_subStage = 0;
    int m_slaveIndex = 0;
    int m_uploadErrors = 0;
    int m_decodeRetries = 0;
    bool m_secondHalf = false;
    quint32 m_readEnd = 0;       // address + byte count of the last read frame built
    quint16 m_lastCustomPdo = 0; // customPdo of the slave whose first half was read
    float m_progress = 0;
    QString m_resultText;
    QString m_mode;
    QString m_refusal;
    int m_droppedModules = 0;
    QVector<SlavePackData> m_slaveImages;
    EtherCATInfo_RENI m_eniData;
};

void ethConfigWrite_etherCatConfigData(const QString &mode, const EtherCATInfo_RENI &record);
int ethConfigWrite_getSendData(char *buffer, int &length);
int ethConfigWrite_dealRcvFrame(char *reply, int length, QStringList *messages);
void ethConfigWrite_getEtherCatData(EtherCATInfo_RENI &record);
