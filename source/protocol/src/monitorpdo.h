// Operation 33: cyclic reading of one EtherCAT slave's process data while the controller
// runs as master, after checking the master flag and the configuration identity.
#pragma once

#include "programcommunication.h"
#include "vl408/vl408pdo.h"

#include <array>
#include <atomic>
#include <vector>

class MonitorPDO : public programCommunication
{
public:
    static constexpr int MaxSlaves = 24;
    static constexpr int MaxEntries = 32;
    static constexpr int MaxDirectionBytes = 1036; // the decoding buffer of one read
    static constexpr quint32 TxImageAddress = 0x12000000;
    static constexpr quint32 RxImageAddress = 0x13000000;
    static constexpr quint32 IdentityAddress = 0x602FFE00;

    struct Entry
    {
        quint16 bitLength = 0;
        quint32 byteOffset = 0;
    };
    struct SlaveRecord
    {
        std::array<Entry, MaxEntries> rxEntries{};
        std::array<Entry, MaxEntries> txEntries{};
        quint16 txCount = 0;
        quint16 rxCount = 0;
        quint32 rxOffset = 0;
        quint32 txOffset = 0;
        quint32 txSize = 0;
        quint32 rxSize = 0;
    };

    // Caller's thread before the run (keepTable clear), or the GUI thread during it
    // (keepTable set: only the slave changes).
    void PDOMonitorData(bool keepTable, const PDOWriteData &data);
    int getSendData(char *buffer, int &length) const;
    int dealData(const char *reply, int length, QStringList *messages);

    int state() const { return m_state; }
    QString refusal() const { return m_refusal; }
    const SlaveRecord &slave(int i) const { return m_slaveTable.at(size_t(i)); }
    int txImageSize() const { return int(m_txImage.size()); }
    int rxImageSize() const { return int(m_rxImage.size()); }
    quint64 GetTxPDOValve(int slave, int entry) const;
    quint64 GetRxPDOValve(int slave, int entry) const;
    void RefTxPDO(int slave, const QByteArray &bytes);
    void RefRxPDO(int slave, const QByteArray &bytes);

    static bool parse_recv_data(const char *reply, int length, int count, QByteArray &out);
    static QByteArray pack_u32_big(quint32 value);
    static QByteArray pack_u16_big(quint16 value);

private:
    bool LoadPDOInfo();
    void getMasterFlag();
    void getEniUID();
    void getTxMonitorDataSend();
    void getRxMonitorDataSend();
    void readFrame(quint32 address, quint32 count);
    int dealState(const char *reply, int length, QStringList &lines);
    int dataReply(bool tx, const char *reply, int length, QStringList &lines);
    static quint64 value(const std::vector<quint8> &image, quint32 start, quint16 bitLength);

    std::vector<quint8> m_txImage;
    std::vector<quint8> m_rxImage;
    std::array<SlaveRecord, MaxSlaves> m_slaveTable{};
    int m_state = 0;
    int m_dataErrors = 0;
    std::atomic<bool> m_uidConfirmed{false};
    std::atomic<int> m_currentSlave{0}; // changed by the GUI thread while the cycle runs
    int m_cycleSlave = 0;               // the slave of the running cycle
    int m_slaveCount = 0;
    QString m_uid;
    QList<slave_pdo> m_pdoTable;
    QString m_refusal;
};

void MonitorPDO_PDOMonitorData(bool keepTable, PDOWriteData &data);
int MonitorPDO_getSendData(char *buffer, int &length);
int MonitorPDO_dealRcvFrame(char *reply, int length, QStringList *messages);
