/*
 * Plays the programmable controller's end of the serial protocol: a frame comes in through
 * respond, which runs the scan, records the frame, applies a queued fault if one matches, and
 * otherwise lets answer check the framing and pick a command handler. Handlers read and write a
 * sparse byte memory split into address spaces, which reset fills with the identity, parameters,
 * network settings and run state of the configured model. Commands are installed once by the
 * constructor and outlive each reset. One mutex guards all this state and is held through a whole
 * exchange, so methods that lock are also called with it already held.
 */
#include "controller.h"
#include "controllerversion.h"
#include "framefields.h"

#include <QMutexLocker>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

namespace tvemu {

using frame::ACK;
using frame::anyCaseHexField;
using frame::endAddress;
using frame::ENQ;
using frame::ETX;
using frame::hexDigits;
using frame::hexOf;
using frame::NAK;
using frame::STX;
using frame::sumField;

namespace {

struct ModelInfo
{
    const char *model;
    int index;      // type index of the identification answer
    int generation; // high byte of the model-and-version word
    int subModel;   // RZ10 family: 16 RZ15, 1 RZ12
};

const ModelInfo Models[] = {
    {"RZ10", 1, 0x5E, 0}, {"RZ12", 1, 0x5E, 1}, {"RZ15", 1, 0x5E, 16}, {"RZ30", 2, 0x5F, 0},
    {"RZ20", 3, 0x5E, 0}, {"RZ52", 4, 0x60, 0}, {"RZ50", 5, 0x60, 0},  {"RZ60", 6, 0x60, 0},
    {"QV35", 7, 0x5F, 0}, {"QV30", 8, 0x5F, 0}, {"QV20", 9, 0x5F, 0},
};

// Compares the whole name, case included. An unknown model gives null, and reset then falls back
// to index 0, generation 0x60 and sub-model 0.
const ModelInfo *modelInfo(const QString &model)
{
    for (const ModelInfo &m : Models)
        if (model == QLatin1String(m.model))
            return &m;
    return nullptr;
}

constexpr quint32 ModelWordAddress = 0x0E02;
// Data addresses of the SD8000 registers are 0x8000 plus two bytes per register: SD8013 is 0x8000
// + 26 = 0x801A, and 0x80DC is SD8110.
constexpr quint32 SequencerAddress = 0x0ECA;
constexpr quint32 IdentityAddress = 0x80DC;
constexpr quint32 IdentityAddressRz50 = 0x8002;
constexpr quint32 RunStateAddress = 0x8C00;
constexpr quint32 ParameterAddress = 0x8000;
constexpr quint32 ProgramStart = 0x805C; // the classic code area, after the parameters
constexpr quint32 ClockAddress = 0x801A; // SD8013 to SD8019
constexpr quint32 NetworkAddress[2] = {0x60101000, 0x60141000};
// 0x5C bytes are 46 words; the block starts at 0x8000, so it ends right where ProgramStart
// (0x805C) begins. Changing one means changing the other.
constexpr int ParameterBytes = 0x5C;

// Low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
QByteArray le16(int value)
{
    QByteArray b;
    b.append(char(value & 0xFF));
    b.append(char((value >> 8) & 0xFF));
    return b;
}

// The sum takes in the closing ETX but not the leading STX; answer and textFrame both depend on
// this one rule.
QByteArray checksum(const QByteArray &text)
{
    return sumField(text + ETX);
}

bool dottedBytes(const QString &address, QByteArray &out)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return false;
        out.append(char(v));
    }
    return true;
}

QString dotted(const QByteArray &bytes)
{
    QStringList parts;
    // The cast keeps bytes above 127 positive where char is signed; without it 192 would print as
    // -64.
    for (const char c : bytes)
        parts.append(QString::number(quint8(c)));
    return parts.join(QLatin1Char('.'));
}

} // namespace

// Reads "kind:match:skip:count:pauseMs", where trailing fields may be left out and keep the
// defaults of Fault. With "nak:E7:2:1" two matching frames pass, the third is refused, and the
// fault is then used up. An unknown kind returns false and leaves fault as it was.
bool parseFault(const QString &text, Fault &fault)
{
    static const QMap<QString, Fault::Kind> kinds{
        {"silence", Fault::Silence},
        {"nak", Fault::Nak},
        {"checksum", Fault::BadChecksum},
        {"short", Fault::Short},
        {"truncated", Fault::Truncated},
        {"oversized", Fault::Oversized},
        {"garbage", Fault::Garbage},
        {"drop", Fault::Drop},
        {"split", Fault::Split},
        {"foreign", Fault::Foreign},
        {"huge", Fault::Huge},
        {"misdirected", Fault::Misdirected},
        {"reconnect", Fault::Reconnect},
        {"altered", Fault::Altered},
    };
    const QStringList parts = text.split(QLatin1Char(':'));
    if (!kinds.contains(parts.value(0)))
        return false;
    fault = Fault();
    fault.kind = kinds.value(parts.value(0));
    fault.match = parts.value(1).toLatin1();
    if (!parts.value(2).isEmpty())
        fault.skip = parts.value(2).toInt();
    if (!parts.value(3).isEmpty())
        fault.count = parts.value(3).toInt();
    if (!parts.value(4).isEmpty())
        fault.pauseMs = parts.value(4).toInt();
    return true;
}

// Sorts a frame text into one of the classes that a fault may name in braces. Force frames are
// kept apart from writes, and an '@' frame that is not in the write list belongs to no class. An
// unknown class name matches nothing.
bool Fault::inClass(const QByteArray &cls, const QByteArray &text)
{
    static const char *const writes[] = {"E1",  "d",   "F7",   "F00", "@0E", "@0A", "@0B", "B",
                                         "60",  "701", "702",  "C01", "C03", "C04", "C05", "D01",
                                         "D02", "D05", "\x22", "H",   "Q",   "ED1", "!01", "!02"};
    const auto isWrite = [&text] {
        if (text.startsWith('5') && text.size() > 1)
            return true; // the module configuration; "5" alone is no frame of it
        // "B" counts as a write just when it is the whole text; the other entries match as
        // prefixes.
        for (const char *w : writes)
            if (text.startsWith(w) && (qstrcmp(w, "B") != 0 || text.size() == 1))
                return true;
        return false;
    };
    // Two command characters and four address digits, the same length that the E7 and E8 commands
    // are installed with.
    const bool force = (text.startsWith("E7") || text.startsWith("E8")) && text.size() == 6;
    if (cls == "{enq}")
        return text == QByteArray(1, ENQ);
    if (cls == "{force}")
        return force;
    if (cls == "{write}")
        return !force && isWrite();
    if (cls == "{read}")
        return text != QByteArray(1, ENQ) && !force && !isWrite() && !text.startsWith('@');
    return false;
}

namespace {
// A steady clock, so a change of the system time neither shortens nor stretches the period a
// restarting controller stays away.
qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

Controller::Controller(const ControllerConfig &config)
{
    installCommands();
    reset(config);
}

// Returns to the freshly configured state. The handlers stay installed, since they look at the
// members when called and not when created.
void Controller::reset(const ControllerConfig &config)
{
    // writeMemory locks again further down, so m_mutex has to be recursive; a plain mutex would
    // deadlock here.
    QMutexLocker lock(&m_mutex);
    m_config = config;
    m_memory.clear();
    m_sessionAreas.clear();
    m_forced.clear();
    m_cleared.clear();
    m_programArea.clear(); // download
    m_extensionFrames.clear();
    m_writeCompletes = 0;
    m_uploadBlocks.clear(); // upload
    m_camNodes.clear();     // cam table upload
    m_camTappets.clear();
    m_replacements = 0; // online modification
    m_moduleConfig.clear();
    m_stoppedByForce = false;
    m_received.clear();
    m_faults.clear();
    m_awayUntil = 0;
    m_refusedWords.clear(); // -- online monitor
    m_refusedBits.clear();
    m_loggedIn = false;      // -- passwords
    m_moduleRecords.clear(); // -- single exchanges
    m_warmStarts = 0;
    m_expansionModules.clear(); // -- expansion modules and board
    m_boardRecord = QByteArray(12, '\0');
    m_navigationRecord.clear();   // -- new-project navigation
    for (int n = 0; n < 3; ++n) { // -- download settings
        m_comProtocol[n].clear();
        m_rtuRows[n].clear();
    }
    m_ethConnections.clear();
    m_modbusRows.clear();
    m_settingsEnds.clear();
    resetRecoverFirmwareEtherCat(); // -- forced clearance, firmware update, EtherCAT

    const ModelInfo *info = modelInfo(config.model);
    const int index = info ? info->index : 0;
    // An override replaces the whole word. Otherwise the model gives the high byte and 0x10 the
    // low one: RZ30 yields 0x5F10.
    const int generation = config.generationWord >= 0
                               ? config.generationWord
                               : ((info ? info->generation : 0x60) << 8) | 0x10;
    writeMemory(Data, ModelWordAddress, le16(generation));
    writeMemory(Data, SequencerAddress, le16(0x0100));

    const tv::FirmwareVersion version = tv::FirmwareVersion::fromText(config.firmware);
    const int major = qMax(0, version.majorVersion());
    const int minor = version.minorVersion();
    // Decimal digits packed into one number: type index 3 with major 1 and minor 20 gives 3120.
    const int identity =
        config.identityWord >= 0 ? config.identityWord : index * 1000 + major * 100 + minor;
    // The limit of 510 keeps each half within one byte.
    const int points = qBound(0, config.points, 510);
    // The low byte takes the smaller half and the high byte the rest: 31 points give 15 and 16,
    // the word 0x100F.
    const int pointWord = (points / 2) | ((points - points / 2) << 8);
    // Decided by the generation word and not by the model name, so an override in the
    // configuration also switches the identity layout.
    const bool rz50Generation =
        (generation >> 8) != 0x5D && (generation >> 8) != 0x5E && (generation >> 8) != 0x5F;
    if (rz50Generation)
        writeMemory(Data, IdentityAddressRz50, le16(identity) + le16(0) + le16(pointWord));
    else
        writeMemory(Data, IdentityAddress,
                    le16(identity) + le16(pointWord) + le16(info ? info->subModel : 0));
    // The information registers Look Message reads: the RZ50 generation keeps the
    // identity in SD8001 and the points in SD8003; the others mark the newer layout in
    // SD8001 (5F00h) and keep identity, points and sub-model in SD8110 to SD8112. SD8002
    // is the program capacity in 8000-step units.
    const bool memoryIdentity = rz50Generation;
    setDevice(QStringLiteral("SD"), 8001, memoryIdentity ? identity : 0x5F00);
    setDevice(QStringLiteral("SD"), 8002, qMax(0, config.capacitySteps / 8000));
    setDevice(QStringLiteral("SD"), 8003, memoryIdentity ? pointWord : 0);
    if (!memoryIdentity) {
        setDevice(QStringLiteral("SD"), 8110, identity);
        setDevice(QStringLiteral("SD"), 8111, pointWord);
        setDevice(QStringLiteral("SD"), 8112, info ? info->subModel : 0);
    }

    QVector<int> words(ParameterBytes / 2, 0);
    // The capacity is kept in thousands of steps, 16000 as 16; programCapacitySteps multiplies it
    // back.
    words[0] = config.capacitySteps / 1000;
    words[24] = 2048 + 500;
    words[25] = 2048 + 1024;
    words[26] = 100;
    words[27] = 200;
    words[28] = 3584 + 100;
    words[29] = 3584 + 200;
    words[30] = 3584 + 300;
    words[31] = 3584 + 400;
    words[32] = 2 * 512;
    words[33] = 2 * 256;
    words[38] = config.annotationBlocks > 0 ? 1 : 0;
    words[39] = config.annotationBlocks;
    QByteArray parameters;
    for (const int w : words)
        parameters += le16(w);
    writeMemory(Code, ParameterAddress, parameters);
    // The same block goes into both spaces, so the banked reads of either class find it.
    writeMemory(Rz50, 0, parameters);
    // A classic controller with no program written holds the end word alone.
    if (!config.model.startsWith(QLatin1String("RZ5")) && config.model != QLatin1String("RZ60"))
        writeMemory(Code, ProgramStart, le16(0x000F));

    // These three write into m_memory, so they have to come after it has been cleared.
    setNetworkLocked(1, config.network1);
    setNetworkLocked(2, config.network2);
    setRunningLocked(config.running);
}

ControllerConfig Controller::config() const
{
    QMutexLocker lock(&m_mutex);
    return m_config;
}

// The caller holds the lock. Stores twelve bytes in every case: an address that is absent or
// malformed becomes four zero bytes, so the ones after it keep their places. A port other than 2
// means port 1.
void Controller::setNetworkLocked(int port, const QStringList &settings)
{
    QByteArray bytes;
    for (int i = 0; i < 3; ++i) {
        QByteArray address;
        bytes += dottedBytes(settings.value(i), address) ? address : QByteArray(4, '\0');
    }
    writeMemory(Rz60, NetworkAddress[port == 2 ? 1 : 0], bytes);
}

// The caller holds the lock. Run state changes have to go through here, because the flag and its
// two images in memory must agree: clients read the images, while respond tests the flag.
void Controller::setRunningLocked(bool on)
{
    m_running = on;
    writeMemory(Data, RunStateAddress, QByteArray(1, on ? char(0x09) : char(0x00)));
    writeMemory(Rz60, 0x0100A000, QByteArray(1, on ? char(1) : char(0))); // -- SM8000 of the RZ60
}

// Four bytes surround the text: STX, ETX and two checksum digits. respond and faulty count on that
// when they cut the text out with size - 4.
QByteArray Controller::textFrame(const QByteArray &text)
{
    return STX + text + ETX + checksum(text);
}

QByteArray Controller::hexBytes(const QByteArray &bytes)
{
    return bytes.toHex().toUpper();
}

// The space number sits above bit 40 and the 32-bit address below it, so equal addresses in
// different spaces do not collide. A byte nobody has written reads as zero. The caller holds the
// lock.
quint8 Controller::byteAt(Space space, quint32 address) const
{
    return m_memory.value((quint64(space) << 40) | address, 0);
}

// The lock spans the whole loop, so a write from another thread cannot land in the middle of a
// read. There is no address limit; a count of zero gives an empty result.
QByteArray Controller::readMemory(Space space, quint32 address, int count) const
{
    QMutexLocker lock(&m_mutex);
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(char(byteAt(space, address + quint32(i))));
    return out;
}

void Controller::writeMemory(Space space, quint32 address, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < bytes.size(); ++i)
        m_memory.insert((quint64(space) << 40) | (address + quint32(i)), quint8(bytes.at(i)));
}

// Refuses a count that is not hexadecimal. Two count digits reach at most 255 bytes, which become
// 510 digits in the reply.
QByteArray Controller::dataReply(Space space, quint32 address, const QByteArray &countHex)
{
    if (!anyCaseHexField(countHex))
        return QByteArray(1, NAK);
    return textFrame(hexBytes(readMemory(space, address, int(hexOf(countHex)))));
}

// Handles the special relays, whose bit addresses run from 0x6000 for relay 8000. An address
// outside 0x6000 to 0x6FFF is acknowledged without effect.
QByteArray Controller::force(const QByteArray &address, bool on)
{
    if (address.size() != 4 || !anyCaseHexField(address))
        return QByteArray(1, NAK);
    // The address arrives low byte first: "2560" is 0x6025, which is relay 8000 + 0x25 = 8037.
    const int bit = int(hexOf(address.mid(2, 2) + address.mid(0, 2)));
    if (bit >= 0x6000 && bit < 0x7000) {
        const int relay = 8000 + bit - 0x6000;
        if (on)
            m_forced.insert(relay);
        else
            m_forced.remove(relay);
        if (relay == 8037 && on) {
            // The old value is kept because a second force of 8037 finds the controller already
            // stopped; without it, the release would no longer resume.
            m_stoppedByForce = m_stoppedByForce || m_running; // download
            setRunningLocked(false);
        }
        // Resumes just when the forced stop interrupted a running controller; one that was stopped
        // beforehand stays stopped.
        if (relay == 8037 && !on && m_stoppedByForce) { // download: releasing the stop resumes
            m_stoppedByForce = false;
            setRunningLocked(true);
        }
        // Starting by force depends on order: 8035 must be forced before 8036, and 8037 must not
        // be forced. Sending 8036 first changes nothing in the run state.
        if (relay == 8036 && on && m_forced.contains(8035) && !m_forced.contains(8037))
            setRunningLocked(true);
    }
    return QByteArray(1, ACK);
}

// Builds a handler for address, byte count and data digits in that order. With 4 and 2 digits,
// "8C000109" stores the byte 09 at 0x8C00. Everything is checked before the first byte is stored,
// so a refused frame leaves memory untouched; a count of zero is acknowledged.
Controller::Handler Controller::writeHandler(Space space, int addressDigits, int countDigits)
{
    return [this, space, addressDigits, countDigits](const QByteArray &o) {
        const int head = addressDigits + countDigits;
        const int count = int(hexOf(o.mid(addressDigits, countDigits)));
        const QByteArray data = o.mid(head);
        if (o.size() < head || !anyCaseHexField(o.left(head)) || data.size() != 2 * count ||
            (count > 0 && !anyCaseHexField(data)))
            return QByteArray(1, NAK);
        writeMemory(space, hexOf(o.left(addressDigits)), QByteArray::fromHex(data));
        return QByteArray(1, ACK);
    };
}

// textLength counts the whole text, prefix included; -1 accepts any length. Prepending matters:
// answer keeps the first of equally long prefixes, so the latest addition overrides earlier ones.
void Controller::addCommand(const QByteArray &prefix, int textLength, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_commands.prepend({prefix, textLength, std::move(handler)});
}

// Each handler receives the text behind its prefix. The lengths given here do part of the
// checking, since answer skips a command whose length does not fit.
void Controller::installCommands()
{
    const QByteArray ack(1, ACK), nak(1, NAK);
    // Memory reads: short form, plain form, banked form of the RZ10 to RZ40 class and the
    // QV controllers, banked form of the RZ50 class, and the RZ60 form.
    addCommand("0", 7, [this](const QByteArray &o) {
        return dataReply(Data, hexOf(o.left(4)), o.mid(4, 2));
    });
    addCommand("E0", 9, [this, nak](const QByteArray &o) {
        if (!anyCaseHexField(o))
            return nak;
        // Bank 0 is the Data space, and the banks from 1 up are 64 KiB pages of Code: bank 2 with
        // address 8000 reads Code 0x18000.
        const int bank = o.at(0) - '0';
        if (bank == 0)
            return dataReply(Data, hexOf(o.mid(1, 4)), o.mid(5, 2));
        return dataReply(Code, (quint32(bank - 1) << 16) | hexOf(o.mid(1, 4)), o.mid(5, 2));
    });
    // Told apart from bank 1 of the "E0" form by length alone: this form has two bank digits more,
    // 11 characters against 9.
    addCommand("E01", 11, [this](const QByteArray &o) {
        return dataReply(Rz50, (hexOf(o.left(2)) << 16) | hexOf(o.mid(2, 4)), o.mid(6, 2));
    });
    // RZ60 reads and writes answer with the end address (address + byte count) in front.
    addCommand("u", 13, [this](const QByteArray &o) {
        if (!anyCaseHexField(o))
            return QByteArray(1, NAK);
        const quint32 address = hexOf(o.left(8));
        const int count = int(hexOf(o.mid(8, 4)));
        const QByteArray echo = endAddress(address, count);
        // -- online monitor: the result area follows the registration
        if (address >= 0x00710000 && address < 0x00720000)
            return resultArea60(address, count);
        // --
        return textFrame(echo + hexBytes(readMemory(Rz60, address, count)));
    });
    // Memory writes.
    addCommand("E10", -1, writeHandler(Data, 4, 2));
    // Reuses the plain write and replaces its ACK by the end address: twelve bytes at 60101000
    // answer "6010100C". A refusal is passed on unchanged.
    addCommand("d", -1, [this](const QByteArray &o) {
        const QByteArray result = writeHandler(Rz60, 8, 4)(o);
        if (result != QByteArray(1, ACK))
            return result;
        const quint32 end = hexOf(o.left(8)) + hexOf(o.mid(8, 4));
        return textFrame(hexDigits(end, 8));
    });
    // Forcing special relays on and off.
    addCommand("E7", 6, [this](const QByteArray &o) { return force(o, true); });
    addCommand("E8", 6, [this](const QByteArray &o) { return force(o, false); });
    // Storage clearing.
    addCommand("E6", 3, [this, ack, nak](const QByteArray &o) {
        if (o.size() != 1 || o.at(0) < '0' || o.at(0) > '9')
            return nak;
        m_cleared.append(QLatin1Char(o.at(0)));
        clearStorage(o.at(0)); // storage clean-up
        // Clearing area 5 also stops the controller; the other digits leave the run state to
        // clearStorage.
        if (o.at(0) == '5')
            setRunningLocked(false);
        return ack;
    });
    // Network settings of port 1: read, write.
    addCommand("C02", 3, [this](const QByteArray &) {
        return textFrame("000" + hexBytes(readMemory(Rz60, NetworkAddress[0], 12)));
    });
    // Three prefix characters and 24 digits make the length of 27, so the data is exactly the
    // twelve bytes that "C02" reads back.
    addCommand("F00", 27, [this, ack, nak](const QByteArray &o) {
        if (!anyCaseHexField(o))
            return nak;
        writeMemory(Rz60, NetworkAddress[0], QByteArray::fromHex(o));
        return ack;
    });
    // Board information.
    addCommand("V0000", 5, [this](const QByteArray &) {
        return textFrame("0000" + hexBytes(le16(m_config.boardType) + le16(m_config.boardVersion)));
    });
    // Serial baud-rate switch.
    addCommand("A", 2, [ack](const QByteArray &) { return ack; });
    // The order of these calls counts: where two of them add the same prefix with fitting lengths,
    // the later one takes the frame.
    installMonitorCommands(); // -- online monitor, diagnosis and signal read/write
    installDownloadCommands();
    installSettingsCommands();     // download settings
    installUploadCommands();       // upload (operation 2)
    installCamCommands();          // cam table upload
    installModificationCommands(); // online modification
    installPasswordCommands();     // -- passwords
    installExchangeCommands();     // -- single exchanges
    installRecoverCommands();      // -- forced clearance, firmware update, EtherCAT
    installFirmwareCommands();
    installEtherCatCommands();
    installModuleCommands();     // -- expansion modules and board
    installNavigationCommands(); // -- new-project navigation
}

// Carries out one frame and returns the undisturbed reply; faults are respond's business. The ENQ,
// note frame and plain line tests come first because the STX framing check below would refuse such
// input. A frame that no command fits gets a NAK.
QByteArray Controller::answer(const QByteArray &frame)
{
    if (frame.size() == 1 && frame.at(0) == ENQ)
        return QByteArray(1, ACK);
    if (isRz60NoteFrame(frame)) // download
        return rz60NoteWrite(frame);
    if (isRecoverLine(frame)) // -- forced clearance: a plain text line
        return recoverLine(frame);
    // The first ETX has to be followed by exactly two checksum characters, so an ETX inside the
    // text, a cut frame or surplus bytes are refused.
    const int etx = frame.indexOf(ETX);
    if (frame.isEmpty() || frame.at(0) != STX || etx < 0 || frame.size() != etx + 3)
        return QByteArray(1, NAK);
    const QByteArray text = frame.mid(1, etx - 1);
    if (frame.mid(etx + 1, 2) != checksum(text))
        return QByteArray(1, NAK);
    // The longest matching prefix wins, so a general command ("E1" + bank) never shadows a
    // more specific one ("E16"); among equals the one added last wins.
    const Command *best = nullptr;
    for (const Command &c : qAsConst(m_commands)) {
        // Length is part of the match, so a longer prefix of the wrong length does not block a
        // shorter one: "E018C0001" has nine characters, passes over "E01" with its 11 and is taken
        // by "E0".
        if (text.startsWith(c.prefix) && (c.textLength < 0 || text.size() == c.textLength) &&
            (!best || c.prefix.size() > best->prefix.size()))
            best = &c;
    }
    return best ? best->handler(text.mid(best->prefix.size())) : QByteArray(1, NAK);
}

Controller::Reply Controller::respond(const QByteArray &frame)
{
    return respond(frame, 0);
}

// Handles one exchange for a session from start to end under the lock, so frames of different
// sessions cannot interleave. The steps are ordered: scan, record, away test, fault, answer.
Controller::Reply Controller::respond(const QByteArray &frame, int session)
{
    QMutexLocker lock(&m_mutex);
    // The previous session number comes back on every return path, which also keeps a nested call
    // from leaving its own number behind.
    const int outer = m_session;
    m_session = session;
    const auto restore = qScopeGuard([this, outer] { m_session = outer; });
    // Runs ahead of the frame, so a read sees the values of a completed scan. The callback works
    // with the lock held, and a slow one delays the reply.
    if (m_running && m_scan)
        m_scan(*this);
    // Looser than the check in answer: a frame with a bad checksum still yields its text here, for
    // the record and for matching faults.
    const bool isText = frame.size() > 3 && frame.at(0) == STX;
    const QByteArray text = isText ? frame.mid(1, frame.size() - 4) : frame;
    // Password frames never reach a log or the frame record in the clear.
    const bool secret = text.startsWith('@');
    const QString logged =
        secret ? QStringLiteral("@<hidden>") : QString::fromLatin1(text.toHex(' ')).toUpper();
    m_received.append(secret                       ? QStringLiteral("@<hidden>")
                      : text == QByteArray(1, ENQ) ? QStringLiteral("ENQ")
                                                   : QString::fromLatin1(text));
    spdlog::debug("emulator: frame {}", logged.toStdString());

    Reply reply;
    // The frame is already recorded, but as takeFault has not run yet it uses up neither a skip
    // nor a count.
    if (m_awayUntil > monotonicMs())
        return reply; // restarting: nothing is heard
    m_awayUntil = 0;
    Fault::Kind kind = Fault::Nak;
    int pauseMs = 0;
    if (!takeFault(text, kind, &pauseMs)) {
        reply.bytes = answer(frame);
        return reply;
    }
    // A refused, lost or cut-off frame is not carried out; any other fault spoils the
    // reply to a frame that was.
    if (kind == Fault::Nak || kind == Fault::Silence || kind == Fault::Drop) {
        reply.bytes = faulty(kind, QByteArray());
        reply.drop = kind == Fault::Drop;
        return reply;
    }
    // A stale reply standing in for the answer of a write that never came: the write is
    // not carried out.
    if (kind == Fault::Foreign &&
        (Fault::inClass("{write}", text) || Fault::inClass("{force}", text))) {
        reply.bytes = textFrame(QByteArray(200, '1'));
        return reply;
    }
    // The frame is carried out and its reply handed over together with the request to drop the
    // connection; for pauseMs afterwards frames get no reply.
    if (kind == Fault::Reconnect) {
        reply.bytes = answer(frame);
        reply.drop = true;
        reply.awayMs = qMax(0, pauseMs);
        m_awayUntil = monotonicMs() + reply.awayMs;
        return reply;
    }
    if (kind == Fault::Altered) {
        if (Fault::inClass("{write}", text) && isText && text.size() > 8) {
            // The controller takes another value than the one sent, and says it took it.
            QByteArray changed = text;
            const int last = changed.size() - 1;
            // Adds one to the last digit and wraps F to 0, so data ending in 09 is stored as 0A.
            // textFrame then makes a fitting checksum, without which answer would refuse the
            // changed frame.
            changed[last] = hexDigits((hexOf(changed.mid(last, 1)) + 1) & 0xF, 1).at(0);
            reply.bytes = answer(textFrame(changed));
            return reply;
        }
        reply.bytes = faulty(kind, answer(frame));
        return reply;
    }
    // Just the "u" and "d" frames, whose replies carry an end address, can show the wrong target:
    // reading 0x10 bytes at 0x1000 answers with 0x1110. Other frames go on to faulty.
    if (kind == Fault::Misdirected && (text.startsWith('u') || text.startsWith('d')) &&
        text.size() >= 13 && anyCaseHexField(text.mid(1, 8))) {
        QByteArray other = text;
        other.replace(1, 8, hexDigits(hexOf(text.mid(1, 8)) + 0x100, 8));
        reply.bytes = answer(textFrame(other));
        return reply;
    }
    reply.bytes = answer(frame);
    if (kind == Fault::Split) {
        // The first part takes the odd byte: seven bytes split into four and three. A single ACK
        // goes out at once and leaves later empty.
        const int half = (reply.bytes.size() + 1) / 2;
        reply.later = reply.bytes.mid(half);
        reply.bytes.truncate(half);
        return reply;
    }
    reply.bytes = faulty(kind, reply.bytes);
    return reply;
}

// The first fault in the list that matches decides alone. If it still has a skip left, the frame
// passes undisturbed and later faults are not consulted. A count that starts at zero never runs
// out, so such a fault stays until the list is cleared.
bool Controller::takeFault(const QByteArray &text, Fault::Kind &kind, int *pauseMs)
{
    for (int i = 0; i < m_faults.size(); ++i) {
        Fault &f = m_faults[i];
        const bool named = f.match.startsWith('{') && f.match.endsWith('}');
        // An empty match is a prefix of any text, so such a fault hits every frame.
        if (named ? !Fault::inClass(f.match, text) : !text.startsWith(f.match))
            continue;
        if (pauseMs)
            *pauseMs = f.pauseMs;
        if (f.skip > 0) {
            --f.skip;
            return false;
        }
        // Copied out before removeAt, after which f no longer refers to this fault.
        kind = f.kind;
        if (f.count > 0 && --f.count == 0)
            m_faults.removeAt(i);
        return true;
    }
    return false;
}

// Turns a good reply into the spoiled one without touching any state. Replies without a text, such
// as a lone ACK, need their own variant in several cases.
QByteArray Controller::faulty(Fault::Kind kind, const QByteArray &reply)
{
    const bool isText = reply.size() > 3 && reply.at(0) == STX;
    const QByteArray data = isText ? reply.mid(1, reply.size() - 4) : QByteArray();
    switch (kind) {
    case Fault::Silence:
    case Fault::Drop:
    case Fault::Split: return {};
    case Fault::Nak: return QByteArray(1, NAK);
    case Fault::BadChecksum: {
        // A lone ACK has no checksum to spoil, so a small data frame takes its place.
        const QByteArray body = isText ? data : QByteArray("00");
        const quint32 wrong = (hexOf(checksum(body)) + 1) & 0xFF;
        return STX + body + ETX + hexDigits(wrong, 2);
    }
    // The frame stays well formed with a right checksum and just holds too little data; Truncated
    // instead cuts the raw bytes, which leaves nothing of a one-byte ACK.
    case Fault::Short: return textFrame(isText ? data.left(data.size() / 2) : QByteArray());
    case Fault::Truncated: return reply.left(reply.size() / 2);
    case Fault::Oversized:
        // The surplus is inside the checksum, so length alone gives it away. After an ACK the
        // extra data follows as a frame of its own.
        return isText ? textFrame(data + QByteArray(2400, '0'))
                      : reply + textFrame(QByteArray(2400, '0'));
    case Fault::Huge:
        return isText ? textFrame(data + QByteArray(64 * 1024, '0'))
                      : reply + textFrame(QByteArray(64 * 1024, '0'));
    case Fault::Garbage: return QByteArray("\xFF\x7Fgarbage\x81\x03ZZ");
    case Fault::Foreign:
    // Swaps the kind of reply: an ACK where data is due, and a valid data frame where an ACK is
    // due.
    case Fault::Misdirected: return isText ? QByteArray(1, ACK) : textFrame(QByteArray(200, '1'));
    case Fault::Reconnect: return reply;
    case Fault::Altered: {
        // The last hexadecimal digit of the data changes; the checksum is made anew.
        QByteArray changed = data;
        for (int i = changed.size() - 1; i >= 0; --i) {
            const char c = changed.at(i);
            const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
            if (!hex)
                continue;
            // F wraps to 0, so "FF" becomes "F0"; the length of the data stays the same.
            changed[i] = hexDigits((hexOf(changed.mid(i, 1)) + 1) & 0xF, 1).at(0);
            return textFrame(changed);
        }
        return reply; // nothing to change: an ACK stays an ACK
    }
    }
    return reply;
}

// Faults are tried in the order they were added, so a broad match added early hides narrower ones
// behind it.
void Controller::addFault(const Fault &fault)
{
    QMutexLocker lock(&m_mutex);
    m_faults.append(fault);
}

// Also ends a restart in progress, so the next frame is heard at once.
void Controller::clearFaults()
{
    QMutexLocker lock(&m_mutex);
    m_faults.clear();
    m_awayUntil = 0;
}

bool Controller::away() const
{
    QMutexLocker lock(&m_mutex);
    return m_awayUntil > monotonicMs();
}

// Taken from the parameter block in memory and not from the configuration, so a write to that
// block changes the result. A word of 16 gives 16000, and anything above 64 is held at 64000.
int Controller::programCapacitySteps() const
{
    const QByteArray word = readMemory(Code, ParameterAddress, 2);
    const int thousands = word.size() == 2 ? quint8(word.at(0)) | (quint8(word.at(1)) << 8) : 0;
    return qBound(0, thousands * 1000, 64000);
}

// An empty function turns scanning off, as respond tests it before the call.
void Controller::setScan(Scan scan)
{
    QMutexLocker lock(&m_mutex);
    m_scan = std::move(scan);
}

bool Controller::running() const
{
    QMutexLocker lock(&m_mutex);
    return m_running;
}

void Controller::setRunning(bool on)
{
    QMutexLocker lock(&m_mutex);
    setRunningLocked(on);
}

QList<int> Controller::forcedRelays() const
{
    QMutexLocker lock(&m_mutex);
    QList<int> relays = m_forced.values();
    // The set has no fixed order; sorting makes results comparable.
    std::sort(relays.begin(), relays.end());
    return relays;
}

// Seven words from SD8013 on, low byte first. readMemory returns all 14 bytes even if none was
// written, so the indexing stays in range and an unset clock reads as zeros.
QVector<quint16> Controller::clockWords() const
{
    const QByteArray bytes = readMemory(Data, ClockAddress, 14);
    QVector<quint16> words;
    for (int i = 0; i < 14; i += 2)
        words.append(quint16(quint8(bytes.at(i)) | (quint8(bytes.at(i + 1)) << 8)));
    return words;
}

QString Controller::clearedAreas() const
{
    QMutexLocker lock(&m_mutex);
    return m_cleared;
}

QStringList Controller::network(int port) const
{
    const QByteArray bytes = readMemory(Rz60, NetworkAddress[port == 2 ? 1 : 0], 12);
    return {dotted(bytes.mid(0, 4)), dotted(bytes.mid(4, 4)), dotted(bytes.mid(8, 4))};
}

QStringList Controller::receivedFrames() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

// Puts the state into one text, so that two moments can be compared. Received frames, pending
// faults and passwords are not part of it.
QString Controller::stateDigest() const
{
    QMutexLocker lock(&m_mutex);
    QList<quint64> keys = m_memory.keys();
    std::sort(keys.begin(), keys.end());
    QStringList parts;
    QString bytes;
    for (const quint64 k : qAsConst(keys))
        if (m_memory.value(k) != 0)
            bytes +=
                QStringLiteral("%1=%2 ").arg(k, 0, 16).arg(m_memory.value(k), 2, 16, QChar('0'));
    parts << bytes;
    QList<int> forced = m_forced.values();
    std::sort(forced.begin(), forced.end());
    QStringList relays;
    for (const int r : qAsConst(forced))
        relays << QString::number(r);
    parts << QStringLiteral("forced ") + relays.join(',');
    parts << QStringLiteral("running %1").arg(m_running);
    for (int n = 0; n < 3; ++n)
        parts << m_comProtocol[n] << QStringList(m_rtuRows[n].values()).join(',');
    parts << m_ethConnections << QStringList(m_modbusRows.values()).join(',') << m_moduleConfig
          << m_programArea << m_extensionFrames.join(',') << m_settingsEnds.join(',');
    return parts.join('\n');
}

void Controller::clearReceivedFrames()
{
    QMutexLocker lock(&m_mutex);
    m_received.clear();
}

QMap<QString, QString> Controller::passwords() const
{
    QMutexLocker lock(&m_mutex);
    return m_config.passwords;
}

// Changes the held configuration, so config() returns the new value as well, and the next reset
// replaces it with that of its argument.
void Controller::setPassword(const QString &kind, const QString &value)
{
    QMutexLocker lock(&m_mutex);
    m_config.passwords.insert(kind, value);
}

} // namespace tvemu
