#pragma once

#include <QString>
#include <QVector>
#include <atomic>
#include <cstdint>

// The simulated controller's device memory: fixed process-wide arrays, zero at start.
//
// Element numbers are device numbers (SM8000 is element 8000 of the M/SM area; X and Y
// elements are the values of their octal numbers). Transfers use a 4-byte buffer: bits
// packed least significant first, 16-bit words little-endian with the lower-numbered
// element as the low half, a 32-bit counter value little-endian.
//
// An access past the end of an area (or below its start) raises operation error 6706
// and returns false; a count above 32 bits or 2 words returns false without a report.
//
// Locking: the functions here do not lock. The scan thread, the timer thread and the
// GUI thread all reach the memory; each of them holds the device-memory lock (below)
// while it works on it. The scan thread holds it for a whole scan and hands it over at
// line boundaries when another thread waits, so an instruction costs no lock operation.

// Area sizes (elements). X and Y, the low special relays and registers and the
// function-block locals have the extent of the current model's register rows (below);
// their arrays hold the largest of any model.
namespace simarea {
constexpr int X = 256, Y = 256, C = 256, T = 512, S = 4096, M = 8512, CV = 200, CV32 = 56, D = 8512,
              R = 32768, W = 65536, B = 65536;
constexpr int XYMax = 1024, SpecialLowMax = 4096, LocalsMax = 65536;
constexpr int CV32First = 200;         // 32-bit counters are addressed by their number 200-255
constexpr int SpecialHighFirst = 8000; // SM and SD numbers from here live in M and D
} // namespace simarea

// The extents the controller model's register rows give: X and Y (1024 on RZ60), the
// special relays and registers below 8000 (RZ50 1360, RZ52 1024, RZ60 4096; none
// elsewhere) and the function-block locals L (RZ50 family). Without a model object:
// 256, 256, none, none.
struct SimModelAreas
{
    int x = simarea::X;
    int y = simarea::Y;
    int specialRelaysLow = 0;
    int specialRegistersLow = 0;
    int locals = 0;
};
// Takes the extents from the controller model object when it changed since the last
// call; cheap when it did not. Resolving operands and the by-letter device access call it.
void refreshModelAreas();
SimModelAreas modelAreas();
// Low special relays ("SM" below 8000) and registers ("SD" below 8000) are areas of
// their own on the models whose rows have them.
bool isLowSpecial(const QString &letter, int index);

// Per-area family: (element, count, 4-byte buffer) -> success.
bool readXArea(int index, int count, void *buffer);
bool writeXArea(int index, int count, const void *buffer);
bool readYArea(int index, int count, void *buffer);
bool writeYArea(int index, int count, const void *buffer);
bool readCArea(int index, int count, void *buffer);
bool writeCArea(int index, int count, const void *buffer); // a contact written 0 zeroes its value
bool readCOArea(int index, int count, void *buffer);
bool writeCOArea(int index, int count, const void *buffer);
bool readTArea(int index, int count, void *buffer);
bool writeTArea(int index, int count, const void *buffer); // a contact written 0 zeroes its TV
bool readTOArea(int index, int count, void *buffer);
bool writeTOArea(int index, int count, const void *buffer);
bool readSArea(int index, int count, void *buffer);
bool writeSArea(int index, int count, const void *buffer);
bool readMArea(int index, int count, void *buffer);
bool writeMArea(int index, int count, const void *buffer);
bool readCVArea(int index, int count, void *buffer);
bool writeCVArea(int index, int count, const void *buffer);
bool read32CVArea(int index, int count, void *buffer);
bool write32CVArea(int index, int count, const void *buffer);
bool readTVArea(int index, int count, void *buffer);
bool writeTVArea(int index, int count, const void *buffer);
bool readDArea(int index, int count, void *buffer);
// The work areas of compiled structured text (temporaries): W words and B bits.
bool readWArea(int index, int count, void *buffer);
bool writeWArea(int index, int count, const void *buffer);
bool readBArea(int index, int count, void *buffer);
bool writeBArea(int index, int count, const void *buffer);
bool writeDArea(int index, int count, const void *buffer);
bool readRArea(int index, int count, void *buffer);
bool writeRArea(int index, int count, const void *buffer);
bool readSMLowArea(int index, int count, void *buffer);
bool writeSMLowArea(int index, int count, const void *buffer);
bool readSDLowArea(int index, int count, void *buffer);
bool writeSDLowArea(int index, int count, const void *buffer);
bool readLArea(int index, int count, void *buffer);
bool writeLArea(int index, int count, const void *buffer);

// Zn (letter "Z") or Vn (any other letter), one or two words, kept in the SD area.
bool readIndexRegister(const QString &letter, int n, int count, void *buffer);
bool writeIndexRegister(const QString &letter, int n, int count, const void *buffer);
// The SD element that holds Zn or Vn; -1 for a negative n.
int indexRegisterElement(bool isZ, int n);

// By device letter ("X", "Y", "C", "CO", "CV", "32CV", "T", "TO", "TV", "S", "M"/"SM",
// "D"/"SD", "R", "V"/"Z", "W", "B", "L"; "SM"/"SD" below 8000 reach the low special
// areas); any other letter gives false without a report.
bool readSoftComponent(const QString &letter, int index, int count, void *buffer);
// Drops a leading K-digit prefix ("K4M" becomes "M") from the caller's letter first.
bool writeSoftComponent(QString &letter, int index, int count, const void *buffer);
bool simulatorReadDevice(QString letter, int index, int count, void *buffer);
bool simulatorWriteDevice(QString letter, int index, int count, const void *buffer);

// Range services.
int softComponentAreaSize(const QString &letter);
bool isSoftComponentRangeValid(const QString &letter, int start, int count);
void clearSoftComponentRange(const QString &letter, int start, int end);
void clearAllSoftComponents();
// latchRanges: five inclusive pairs (M, S, 16-bit counters, 32-bit counters, D).
void clearLatchedDevices(const QVector<int> &latchRanges);
void clearNonLatchedDevices(const QVector<int> &latchRanges);
void clearNonLatchedAtStop(QVector<int> latchRanges);

// The interpreter run flag: true at start; cleared by stop requests from the GUI thread.
void setInterpreterRunFlag(bool on);
inline bool interpreterRunFlag();

// The device areas as the fast paths of the interpreter address them.
enum class SimArea : std::uint8_t {
    None,
    X,
    Y,
    C,
    CO,
    CV,
    CV32,
    T,
    TO,
    TV,
    S,
    M,
    D,
    R,
    W,
    B,
    IndexZ,
    IndexV,
    SML, // special relays below 8000
    SDL, // special registers below 8000
    L    // function-block locals (words)
};
bool readArea(SimArea area, int index, int count, void *buffer);
bool writeArea(SimArea area, int index, int count, const void *buffer);
SimArea areaOfLetter(const QString &letter);
// As areaOfLetter, with "SM" and "SD" below 8000 in their own areas.
SimArea areaOfLetterAt(const QString &letter, int index);
// The number of elements of an area on the current model (index registers: 0).
int areaSize(SimArea area);
// Direct element storage of a bit area (X, Y, C, CO, T, TO, S, M); null otherwise.
std::uint8_t *bitAreaData(SimArea area, int &size);

// The device-memory lock. Threads other than the scan thread take it with
// DeviceMemoryGuard around each access; the scan thread holds it with ScanMemoryHold.
class DeviceMemoryGuard
{
public:
    DeviceMemoryGuard();
    ~DeviceMemoryGuard();
    DeviceMemoryGuard(const DeviceMemoryGuard &) = delete;
    DeviceMemoryGuard &operator=(const DeviceMemoryGuard &) = delete;
};

// Held by the scan thread for a whole scan (nesting is allowed on that thread).
class ScanMemoryHold
{
public:
    ScanMemoryHold();
    ~ScanMemoryHold();
    ScanMemoryHold(const ScanMemoryHold &) = delete;
    ScanMemoryHold &operator=(const ScanMemoryHold &) = delete;

private:
    bool m_outer;
};

namespace simdetail {
extern std::atomic<int> deviceMemoryWaiters;
extern std::atomic<bool> interpreterRunFlag;
void handOverDeviceMemory();
} // namespace simdetail

inline bool interpreterRunFlag()
{
    return simdetail::interpreterRunFlag.load(std::memory_order_relaxed);
}

// Called by the interpreter between lines: when another thread waits for the device
// memory and this thread holds it for its scan, the memory is handed over and taken back.
inline void deviceMemoryYieldPoint()
{
    if (simdetail::deviceMemoryWaiters.load(std::memory_order_relaxed) != 0)
        simdetail::handOverDeviceMemory();
}
