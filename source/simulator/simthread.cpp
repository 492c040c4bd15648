#include "simthread.h"

#include "instructionbaseclass.h"

#include "simdevicememory.h"
#include "siminterpreter.h"
#include "simoperands.h"
#include "simregistry.h"
#include "simtimer.h"

#include <spdlog/spdlog.h>

namespace {

simulaterThread *g_instance = nullptr;
std::atomic<unsigned long> g_scanEndWaitMs{10000};

void writeBit(const char *letter, int n, bool on)
{
    const unsigned char b[4] = {static_cast<unsigned char>(on ? 1 : 0), 0, 0, 0};
    simulatorWriteDevice(QLatin1String(letter), n, 1, b);
}

bool readBit(const char *letter, int n)
{
    unsigned char b[4] = {0, 0, 0, 0};
    simulatorReadDevice(QLatin1String(letter), n, 1, b);
    return b[0] & 1;
}

int readWord(const char *letter, int n)
{
    unsigned char b[4] = {0, 0, 0, 0};
    simulatorReadDevice(QLatin1String(letter), n, 1, b);
    return std::int16_t(std::uint16_t(b[0] | (b[1] << 8)));
}

void writeWord(const char *letter, int n, int value)
{
    const unsigned char b[4] = {static_cast<unsigned char>(value & 0xFF),
                                static_cast<unsigned char>((value >> 8) & 0xFF), 0, 0};
    simulatorWriteDevice(QLatin1String(letter), n, 1, b);
}

} // namespace

simulaterThread *simulaterThread::createInstance()
{
    if (!g_instance) {
        g_instance = new simulaterThread;
        // Ladder elements show offline values from this device memory.
        instructionBaseClass::setSimulatorDeviceReader(
            [](const QString &letters, int number, int count, void *buffer) {
                simulaterThread *t = simulaterThread::instance();
                if (!t)
                    return false;
                t->readDevice(letters, number, count, buffer);
                return true;
            });
    }
    return g_instance;
}

void simulaterThread::destroyInstance()
{
    instructionBaseClass::setSimulatorDeviceReader(nullptr);
    delete g_instance;
    g_instance = nullptr;
}

simulaterThread *simulaterThread::instance()
{
    return g_instance;
}

void simulaterThread::setScanEndWait(unsigned long ms)
{
    g_scanEndWaitMs = ms;
}

simulaterThread::simulaterThread(QObject *parent)
    : QThread(parent)
{
    DeviceMemoryGuard guard;
    registerAllInstructionHandlers();
}

simulaterThread::~simulaterThread()
{
    endSimulation();
}

void simulaterThread::setProgram(const QStringList &lines, const QStringList &parameters,
                                 const QVector<int> &latch)
{
    programLines = lines;
    systemParameters = parameters;
    latchRanges = latch;
}

void simulaterThread::setSubroutineNames(const QStringList &names)
{
    subroutineNames = names;
}

void simulaterThread::runPLC()
{
    running = true;
    firstScan = true;
    setInterpreterRunFlag(true);
    if (isRunning())
        return;
    requestScanAbort(false);
    // Handed over before the scan thread starts: it never asks the workspace.
    setSimulatorSubroutineNames(subroutineNames);
    m_scanCount = 0;
    // The run relays are set before the first scan: a scan that saw SM8000 still off
    // would make the next one a rising edge, and pulse instructions would fire again.
    {
        DeviceMemoryGuard guard;
        writeBit("SM", 8000, true);
        writeBit("SM", 8001, false);
        writeSystemRegisters();
    }
    start(QThread::InheritPriority);
    simulaterTimer *timer = simulaterTimer::instance();
    timer->connectTimer();
    timer->start();
}

// Stops the scan thread after its current line and waits for it, within a bound.
void simulaterThread::endScanThread()
{
    setInterpreterRunFlag(false);
    requestScanAbort(true);
    if (isRunning() && !wait(g_scanEndWaitMs.load())) {
        SPDLOG_ERROR("simulator: the scan thread did not end within {} ms", g_scanEndWaitMs.load());
        return;
    }
    // Once the thread has ended both stop requests are withdrawn: left set, they would stop
    // at once any later program run outside the scan thread.
    requestScanAbort(false);
    setInterpreterRunFlag(true);
}

void simulaterThread::stopPLC()
{
    running = false;
    simulaterTimer::instance()->setScanActive(false);
    endScanThread();
    DeviceMemoryGuard guard;
    clearNonLatchedAtStop(latchRanges);
    writeBit("SM", 8000, false);
    writeBit("SM", 8001, true);
}

void simulaterThread::terminatePLC()
{
    endSimulation();
}

void simulaterThread::endSimulation()
{
    running = false;
    firstScan = false;
    simulaterTimer::instance()->setScanActive(false);
    endScanThread();
    simulaterTimer::instance()->stop();
    resetSimulatorState();
}

void simulaterThread::run()
{
    simulaterTimer *timer = simulaterTimer::instance();
    // What the run needs is taken once: a later setProgram applies to the next run.
    const QVector<int> latch = latchRanges;
    std::shared_ptr<const SimProgram> program;
    {
        ScanMemoryHold hold;
        checkProgramStructure(programLines);
        program = simulatorProgram();
    }
    while (running) {
        ScanMemoryHold hold;
        // Taken at the start of the scan, so that a RUN arriving during a scan marks the
        // next one instead of being lost.
        if (firstScan.exchange(false))
            writeBit("SM", 8002, true);
        timer->setScanActive(true);
        executeProgram(*program, 0, QStringLiteral("MAIN"));
        timer->setScanActive(false);
        writeBit("SM", 8002, false);
        handleMemoryClearRelays(latch);
        ++m_scanCount;
    }
}

void simulaterThread::handleMemoryClearRelays(const QVector<int> &latch)
{
    unsigned char b[4] = {0, 0, 0, 0};
    QString op = QStringLiteral("SM8031");
    readOperandValue(op, 1, 1, b);
    const bool clearNonLatched = b[0] & 1;
    b[0] = 0;
    op = QStringLiteral("SM8032");
    readOperandValue(op, 1, 1, b);
    const bool clearLatched = b[0] & 1;
    if (clearNonLatched)
        clearNonLatchedDevices(latch);
    if (clearLatched)
        clearLatchedDevices(latch);
}

void simulaterThread::writeSystemRegisters()
{
    const int registers[] = {8000, 8001, 8002, 8006, 8010, 8011, 8012};
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        int value = systemParameters.value(i).toInt(&ok, 10);
        if (!ok)
            value = 0;
        if (registers[i] == 8002)
            value /= 1000;
        writeWord("SD", registers[i], value);
    }
    writeWord("SD", 8000, 200);
}

void simulaterThread::readDevice(QString letter, int start, int count, void *buffer)
{
    DeviceMemoryGuard guard;
    simulatorReadDevice(letter, start, count, buffer);
}

void simulaterThread::writeDevice(QString letter, int start, int count, const void *buffer)
{
    DeviceMemoryGuard guard;
    // One bit of a data word ("Dxy", "SDxy": word x 16 + bit): the word is read, the bit
    // changed and the word written back, all under the one lock.
    if (letter == QLatin1String("Dxy") || letter == QLatin1String("SDxy")) {
        if (start < 0 || !buffer)
            return;
        const QString word = letter.left(letter.size() - 2);
        unsigned char bytes[4] = {0, 0, 0, 0};
        if (!simulatorReadDevice(word, start / 16, 1, bytes))
            return;
        quint16 value = quint16(bytes[0] | (bytes[1] << 8));
        const quint16 mask = quint16(1u << (start % 16));
        if (static_cast<const unsigned char *>(buffer)[0] & 1)
            value |= mask;
        else
            value &= quint16(~mask);
        bytes[0] = static_cast<unsigned char>(value & 0xFF);
        bytes[1] = static_cast<unsigned char>(value >> 8);
        simulatorWriteDevice(word, start / 16, 1, bytes);
        return;
    }
    simulatorWriteDevice(letter, start, count, buffer);
}

bool simulaterThread::isErrorFree()
{
    DeviceMemoryGuard guard;
    return !readBit("SM", 8004);
}

int simulaterThread::readErrorCodeRegister(int n)
{
    if (!readBit("SM", n))
        return 0;
    return readWord("SD", n) & 0xFFFF;
}

void simulaterThread::faultDiagnosisData(QStringList &list)
{
    DeviceMemoryGuard guard;
    const QString zero = QStringLiteral("0");
    list << zero << QString::number(readErrorCodeRegister(8061)) << zero << zero << zero << zero
         << QString::number(readErrorCodeRegister(8066))
         << QString::number(readErrorCodeRegister(8067)) << zero
         << QString::number(readWord("D", 8069)) << (readBit("SM", 8000) ? "1" : "0") << zero;
}
