// Online monitoring (operation 4): the monitored variable list becomes a registration of
// device addresses in the controller, the result area is read again and again into a
// value store that the program's GUI thread reads at any time, and queued device writes
// are interleaved with the reads.
#pragma once

#include "plcdiagnosis.h"
#include "programcommunication.h"
#include "vl408/vl408devicemap.h"
#include "vl408/vl408variable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <deque>
#include <vector>

// One entry of the value store (a copy, as a lookup returns it).
struct _DATA_
{
    bool missing = false;
    QString name;
    qint32 number = 0;
    quint8 value[4] = {0, 0, 0, 0};
};

// An index register that indexes at least one monitored variable.
struct VZ_
{
    QString name;
    qint32 number = 0;
};

// A frame waiting to be sent: registration frames, and write frames with the write they carry.
struct FRAME_PRO
{
    QByteArray frame;
    int replyLen = 1;
    VARIABLE variable;
    // The write of a bit group: a new registration does not take its place.
    bool groupWrite = false;
};

// A pending bit-group write: the read of the bytes around the group, and what to merge in.
struct READ_KM_FRAME_PRO
{
    QByteArray frame;
    int replyLen = 0;
    QString device;
    int byteStart = 0;
    int byteCount = 0;
    quint8 value[4] = {0, 0, 0, 0};
    int bitOffset = 0;
    int bitCount = 0;
};

// A pending word-bit write (D100.5): the read of the register and the wanted bit.
struct READ_Dxy_FRAME_PRO
{
    QByteArray frame;
    quint8 data[4] = {0, 0, 0, 0};
    int replyLen = 8;
    quint32 address = 0; // the register's address in the family's map
    bool rz60 = false;   // read with the 32-bit frame, whose reply echoes address + 2
    int reg = 0;
    int bit = 0;
    QString device;
};

// One read frame of the RZ60 family and the number of entries its reply carries.
struct RZ60_1790FRAME
{
    QByteArray frame;
    int entries = 0;
};

namespace monitormap {

// The device maps are the protocol's public ones (vl408devicemap.h).
using vl408map::bitAddress;
using vl408map::Family;
using vl408map::isBitDevice;
using vl408map::RZ50;
using vl408map::RZ60;
using vl408map::RZC8;
using vl408map::wordAddress;
// Word address of a write frame (16-bit families): 32CV without the limit of the map.
quint32 writeWordAddress(Family family, const QString &name, int n);
// Slot texts: 16-bit and 32-bit addresses, low byte first, upper-case hex.
QByteArray slot16(quint32 address);
QByteArray slot32(quint32 address);

} // namespace monitormap

// Thread-safe value store: entries are only ever appended (and all dropped together when
// a fresh monitoring starts); an index finds the first entry of a device without a scan.
// Values are single words read and written atomically, so a reader never sees a torn value.
class MonitorValueStore
{
public:
    struct Slot
    {
        Slot(const QString &n, qint32 num)
            : name(n)
            , number(num)
        {}
        const QString name;
        const qint32 number;
        std::atomic<quint32> value{0};
    };

    // Copy of the first entry of the device; missing when there is none.
    _DATA_ find(const QString &name, qint32 number) const;
    // The entry of the device, appended with value 0 when there is none.
    Slot *findOrAdd(const QString &name, qint32 number);
    int findOrAddIndex(const QString &name, qint32 number);
    // Reads count values under one lock hold; missing devices read as 0.
    void values(const QString &name, qint32 first, int count, quint32 *out) const;
    void clear();
    int size() const;
    const Slot *at(int index) const;

private:
    Slot *lookupLocked(const QString &name, qint32 number) const;

    mutable QMutex m_lock; // guards the entry list and its index, never held while parsing
    std::deque<Slot> m_slots;
    QHash<QString, QHash<qint32, int>> m_index; // device letters, then number: the first entry
};

// The entry list of one kind (bit or word) in registration order: the index registers V
// and Z first, placed one by one; then one run per other device, in the order the devices
// first came, each ascending by number (an element read with another index register
// comes before the earlier ones of its number; the same element with the same index is
// entered once). Entries are collected by regPush and put in order by finalize.
class MonitorEntryList
{
public:
    void clear();
    void reserve(int n) { m_items.reserve(n); }
    int size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const VARIABLE &at(int i) const { return m_items.at(i); }
    VARIABLE &operator[](int i) { return m_items[i]; }
    QList<VARIABLE> items() const { return m_items.toList(); }
    void regPush(VARIABLE e);
    void finalize();

private:
    void pushIndexRegister(const VARIABLE &e);

    struct Pending
    {
        VARIABLE v;
        int sequence;
    };
    QVector<VARIABLE> m_items;
    QVector<VARIABLE> m_indexRegisters;
    QStringList m_runOrder;
    QHash<QString, std::vector<Pending>> m_runs;
    int m_sequence = 0;
};

class onlineMonitor : public programCommunication
{
public:
    onlineMonitor();

    static void setPLCType(const QString &type);
    static QString plcType();
    static monitormap::Family family();

    // Value access (GUI thread).
    int getData(const QString &area, int address, int count, unsigned char *buffer) const;
    int setData(const QString &area, int start, int count, const unsigned char *buffer);
    _DATA_ getIndexOfData(const QString &name, int number) const
    {
        return m_store.find(name, number);
    }
    void getVZData(const QString &name, int number, int count, unsigned char *buffer) const;

    // Registration (GUI thread while no exchange runs).
    int addrMerge(const QList<VARIABLE> &list);
    int addrUpdate(const QList<VARIABLE> &list);
    void refreshAddr();
    void setDiagnosis(bool on);

    // Frame cycle (communication thread).
    int getSendFrame(char *buffer, int &length);
    int dealRcvFrame(const char *reply, int length, QStringList *messages);

    // Views for tests and the benchmark.
    QList<VARIABLE> bitEntries() const;
    QList<VARIABLE> wordEntries() const;
    QList<QByteArray> pendingFrames() const;
    QByteArray readFrame() const;
    int readReplyLength() const;
    QList<RZ60_1790FRAME> rz60ReadFrames() const;
    QByteArray addressText() const; // the filled part of the address buffer
    int writeQueueSize() const;
    int longEntries() const;
    int rEntries() const;
    int storeSize() const { return m_store.size(); }
    int errors() const;

    // Limits of one registration: slots (16-bit families) and entries (RZ60 family), and
    // what the one-byte fields of the 16-bit frames can hold.
    static constexpr int MaxSlots16 = 1024;
    static constexpr int MaxEntries60 = 512;
    static constexpr int MaxWordEntries16 = 255;
    static constexpr int MaxValueBytes16 = 223;
    static constexpr int MaxQueuedWrites = 513;

private:
    // A registration under construction; replaces the current one only when it fits.
    struct Plan
    {
        MonitorEntryList bits;
        MonitorEntryList words;
        QList<VZ_> indexRegisters;
        int longEntries = 0;
        int rEntries = 0;
        QByteArray address;
    };

    bool buildPlan(const QList<VARIABLE> &list, bool resolve, Plan &plan) const;
    int applyPlan(Plan &plan);
    void noteIndexChange(const VARIABLE &w, quint32 before, quint32 after,
                         QList<VZ_> &changed) const;
    void reAddress(const QList<VZ_> &changed);
    void allAddrMerge(Plan &plan, const QList<VARIABLE> &list, bool resolve) const;
    bool madeAddr(Plan &plan) const;
    void madeSendFrame();
    void madeSendFrame_RZC8();
    void madeSendFrame_RZ60();
    void modifyAddr(const QString &name, int number);
    int indexOffset(const VARIABLE &v) const;

    int check_rcv_data(const char *reply, int length) const;
    void dealListWhenFinish();
    bool storeReply16(const char *reply, int length);
    bool storeReply60(const char *reply, int length);
    int badReply();
    int dealReply(const char *reply, int length, QStringList *messages);
    // Drops the registration frames still to go; bit-group writes stay.
    void dropRegistration();
    // A write that no frame of this controller can carry: told with a later reply.
    void refuseWrite(const QString &area, int start);
    int monitorDiagnosis_dealRcvFrame(const char *reply, int length, QStringList *messages);
    void initDiagnosisSendFrame();
    int getDiagnosisSendFrame(char *buffer, int &length);

    // Writes.
    void addVarToList(const VARIABLE &e);
    void getWriteFrame(const VARIABLE &e);
    bool getSpecialReadFrame(const QString &area, int start, int count,
                             const unsigned char *buffer);
    void getSpecialReadDxyFrame(const QString &area, int start, const unsigned char *buffer);
    bool groupWrite60(const QString &device, int start, int count, const unsigned char *buffer);
    int specialSetKM_dealRcvFrame(const char *reply, int length);
    int specialSetDxy_dealRcvFrame(const char *reply, int length);
    QByteArray specialWriteFrame(const QString &device, int byteStart, int byteCount,
                                 quint64 image) const;

    int hand(const QByteArray &frame, char *buffer, int &length, bool rememberRz60);
    MonitorValueStore::Slot *wordSlot(int i);
    MonitorValueStore::Slot *bitSlot(int i);
    void resetSlotCache();

    // Everything below except the store is guarded by m_cycleLock: the frame cycle runs on
    // the communication thread, writes are queued from the GUI thread. Lock order: the
    // cycle lock before the store's lock.
    mutable QMutex m_cycleLock;

    int errorLimit = 5;
    QList<VARIABLE> writeQueue;
    QList<QPair<QString, int>> refusedWrites;
    MonitorValueStore m_store;
    VARIABLE currentWrite;
    int frameKind = 0;
    int writeRun = 0;
    int errorCount = 0;
    int errorFlag = 0;
    QList<FRAME_PRO> registrationFrames;
    QList<READ_KM_FRAME_PRO> groupReads;
    QList<READ_Dxy_FRAME_PRO> wordBitReads;
    MonitorEntryList bitEntries_;
    MonitorEntryList wordEntries_;
    QList<VZ_> indexRegisters;
    QByteArray addressBuffer; // slot text, without the trailing zero characters
    QByteArray readFrame_;
    QList<RZ60_1790FRAME> rz60ReadFrames_;
    int rz60ReadIndex = 0;
    int longEntries_ = 0;
    int readReplyLength_ = 1;
    int rEntries_ = 0;
    int diagnosisCycle = 0;
    bool diagnosisOn = false;
    bool diagnosisToggle = false;
    QByteArray diagnosisRequest;
    QByteArray diagnosisResult;
    int diagnosisResultReply = 0;
    plcdiagnosis::Layout diagnosisLayout = plcdiagnosis::Layout::Other;
    QByteArray lastSentFrame;
    monitormap::Family m_builtFamily = monitormap::RZC8; // family the frames were built for

    // Store entry of each word and bit entry, found on first use.
    QVector<MonitorValueStore::Slot *> m_wordSlots;
    QVector<MonitorValueStore::Slot *> m_bitSlots;
};

// The library's single monitor.
extern onlineMonitor driver;

bool isRZ50SeriesType();
bool isNewRZ60Series();

int monitorOnLine_getData(const QString &area, int address, int count, unsigned char *buffer);
int monitorOnLine_setData(const QString &area, int start, int count, unsigned char *buffer);
int monitorOnLine_addrMerge(const QList<VARIABLE> &list);
int monitorOnLine_addrUpdate(const QList<VARIABLE> &list);
void monitorOnLine_refreshAddr();
void monitorOnLine_setDiagnosis(bool on);
int monitorOnLine_getSendFrame(char *buffer, int &length);
int monitorOnLine_dealRcvFrame(char *reply, int length, QStringList *messages);
