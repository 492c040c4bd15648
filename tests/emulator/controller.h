// The controller side of the wire protocol, for tests: holds what a controller holds
// (model, firmware, points, run state, memory, clock, network settings, passwords) and
// answers frames the way the controller does, with faults injected on request.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace tvemu {

struct ControllerConfig
{
    QString model =
        QStringLiteral("RZ30"); // RZ10 RZ12 RZ15 RZ20 RZ30 RZ50 RZ52 RZ60 QV35 QV30 QV20
    QString firmware = QStringLiteral("v1.35");
    int points = 32;
    bool running = false;
    int generationWord = -1; // word of the model-and-version read; -1: the model's generation
    int identityWord = -1;   // identity word; -1: type index x 1000 + version
    int capacitySteps = 8000;
    int annotationBlocks = 0;
    quint16 boardType = 0x1234;
    quint16 boardVersion = 0x0105;
    // Network settings of Ethernet port 1 and 2: address, mask, gateway.
    QStringList network1{QStringLiteral("192.168.1.10"), QStringLiteral("255.255.255.0"),
                         QStringLiteral("192.168.1.1")};
    QStringList network2{QStringLiteral("192.168.2.10"), QStringLiteral("255.255.255.0"),
                         QStringLiteral("192.168.2.1")};
    QMap<QString, QString> passwords;                  // by kind, for the password operations
    QString mac = QStringLiteral("00-1A-2B-3C-4D-5E"); // Ethernet address, LAN search
};

struct Fault
{
    enum Kind {
        Silence,     // no reply at all
        Nak,         // a lone NAK
        BadChecksum, // the reply with wrong checksum characters
        Short,       // a well-formed reply carrying half its data
        Truncated,   // the first half of the reply's bytes only
        Oversized,   // a well-formed reply with 1200 extra data bytes
        Garbage,     // bytes without STX, ending like a frame
        Drop,        // the connection is closed instead of answering
        Split,       // the reply in two parts, the second a moment later
        Foreign,     // the answer of another request: an ACK for data, data (a frame of
                     // 100 bytes of 11h) for an ACK; a write or force so answered is not
                     // carried out
        Huge,        // a well-formed reply with 64 KiB of extra data characters
        Misdirected, // an RZ60 read or write carried out 100h further on: the reply, of
                     // the length asked for, echoes that other request's end address;
                     // any other frame answered as Foreign
        Reconnect,   // answered, then the connection closes and the controller stays away
                     // (connections refused, frames unanswered) for pauseMs
        Altered,     // values changed in transit, checksum kept valid: a write carries out
                     // its frame with the last data digit changed and is acknowledged; any
                     // other reply has its last data digit changed
    };
    // Request classes a match may name instead of a frame text: "{write}" (memory, code
    // and settings writes), "{force}" (special relays on or off), "{read}" (any other
    // text frame but the password frames), "{enq}".
    static bool inClass(const QByteArray &cls, const QByteArray &text);
    Fault() = default;
    Fault(Kind k, const QByteArray &m = {}, int n = 1, int s = 0)
        : kind(k)
        , match(m)
        , skip(s)
        , count(n)
    {}

    Kind kind = Nak;
    QByteArray match;   // the frame's text (or its single byte) must start with this; empty: any
    int skip = 0;       // matching frames answered normally before the fault starts
    int count = 1;      // frames affected; -1: every later matching frame
    int pauseMs = 1500; // Reconnect: how long the controller stays away
};

// Parses "kind[:match[:skip[:count[:pause]]]]", e.g. "nak:E72360::4" or
// "reconnect:{write}:2:1:3000"; false for an unknown kind.
bool parseFault(const QString &text, Fault &fault);

class Controller
{
public:
    enum Space {
        Data,
        Code,
        Rz50,
        Rz60,
        Files,
        Motion
    }; // Files: file registers R, byte address 2n;
       // Motion: the "#" reads (axis parameters)

    struct Reply
    {
        QByteArray bytes;
        QByteArray later;  // sent after a short pause (a reply arriving in parts)
        bool drop = false; // the connection closes (after bytes, when there are any)
        int awayMs = 0;    // with drop: the controller refuses connections this long
    };

    // A command handler: gets the frame text after the command prefix, returns the reply.
    using Handler = std::function<QByteArray(const QByteArray &operands)>;

    explicit Controller(const ControllerConfig &config = {});

    void reset(const ControllerConfig &config);
    ControllerConfig config() const;

    // The reply to one complete frame (ENQ, or STX text ETX checksum), faults applied.
    Reply respond(const QByteArray &frame);
    // The same for a frame of one connection: a connection other than session 0 (a second
    // connection while another is open, such as the register trace's) keeps a monitor
    // registration of its own, so that it does not overwrite the link's.
    Reply respond(const QByteArray &frame, int session);

    // Adds a command: frames whose text starts with prefix and has the given length
    // (-1: any) go to handler. Later commands take precedence over earlier ones.
    void addCommand(const QByteArray &prefix, int textLength, Handler handler);

    void addFault(const Fault &fault);
    void clearFaults();
    // Whether the controller is away after a Reconnect fault: no connection is taken
    // and no frame answered until then.
    bool away() const;

    bool running() const;
    void setRunning(bool on);
    // While the controller runs, the scan is run before each frame is answered: the
    // test's stand-in for the logic of the downloaded program (the emulator runs none).
    using Scan = std::function<void(Controller &)>;
    void setScan(Scan scan);
    QList<int> forcedRelays() const;     // special relays forced on
    QVector<quint16> clockWords() const; // SD8013 to SD8019
    QString clearedAreas() const;        // digits of the clear frames, in order
    QStringList network(int port) const; // address, mask, gateway of port 1 or 2
    QStringList receivedFrames() const;  // frame texts in order; passwords hidden
    // What the controller holds, for comparing two runs: memory, run state, forced relays,
    // the settings and module records written; not the counts of frames received.
    QString stateDigest() const;
    void clearReceivedFrames();
    QMap<QString, QString> passwords() const;
    void setPassword(const QString &kind, const QString &value);

    QByteArray readMemory(Space space, quint32 address, int count) const;
    void writeMemory(Space space, quint32 address, const QByteArray &bytes);

    // -- online monitor, diagnosis and signal read/write
    // Device values through the controller's own memory map: a bit reads 0 or 1, a word
    // its 16 bits, a 32-bit counter (CV200 up, 32CV) its 32 bits.
    void setDevice(const QString &name, int number, qint64 value);
    qint64 device(const QString &name, int number) const;
    // Reading (registration) or writing this device is refused with the 40h reply.
    void refuseDevice(const QString &name, int number);
    // The addresses of the current registration, as the 1790h (RZ60: 00710000h) result
    // area follows them: word slots, then bit slots (16-bit: "R" as FFC0h and its number).
    QList<quint32> registeredAddresses(int session = 0) const;
    // Sessions that wrote a registration of their own so far.
    QList<int> registrationSessions() const;
    // --
    // -- download (operation 3)
    QString programArea() const;         // operands of the last program-area frame
    QStringList extensionFrames() const; // extension-area, block start and end frames, in order
    int writeCompleteCount() const;      // write-complete frames received
    QString moduleConfig() const;        // records of the last module frame, as sent
    // -- end download
    // -- download settings, settingscommands.cpp: what the serial, Ethernet, cam and axis
    // frames of the models other than the RZ60 wrote (the RZ60 writes memory, "d").
    // The RZ50 cam and axis frames land in Rz60 space where the RZ60 keeps them:
    // properties 60500000h, nodes 60502000h, tappets 60700000h, axes 60400000h + offset,
    // axis end 604FFE00h; the address frame at the port-1 network settings.
    QString comProtocol(int port) const; // text of the port's last "60" or RS2 frame
    QStringList rtuRows(int port) const; // 24-character rows, by table position
    QString ethConnections() const;      // the four digits of the last "C04" frame
    QStringList modbusRows() const;      // 32-character rows, by their position field
    QStringList settingsEnds() const;    // end frames received ("702", "C05"), in order
    // -- end download settings
    // -- upload (operation 2), uploadcommands.cpp
    // Settings blocks the upload reads, as the controller's bytes. Index: port 0 to 2 for
    // the serial blocks, connection 0 to 7 for EthModbus. An empty block is absent.
    enum UploadBlock {
        ComProtocol,
        Rs2Settings,
        ModbusRtu,
        EthConnections,
        EthModbus,
        CamProperties
    };
    void setUploadBlock(UploadBlock block, int index, const QByteArray &bytes);
    // -- end upload
    // -- cam table upload, camcommands.cpp: the node (20 bytes each) and tappet (12
    // bytes each) records of cam table 0 to 15.
    void setCamTable(int table, const QByteArray &nodes, const QByteArray &tappets);
    // -- online modification, modificationcommands.cpp: "ED1" replacements taken.
    int replacementCount() const;
    // --
    // -- passwords, passwordcommands.cpp: the password is held as the hex text the
    // program sends, under PasswordKey of passwords(); ShieldKey holds the two shield
    // counts of the main program as four hex digits.
    static const QString PasswordKey;
    static const QString ShieldKey;
    bool loggedIn() const;
    // -- end passwords
    // -- single exchanges, exchangecommands.cpp: four-character records of the expansion
    // modules answered to the module-data frame; warm starts received.
    void setModuleRecords(const QStringList &records);
    int warmStartCount() const;
    // -- end single exchanges
    // -- expansion modules and board, modulecommands.cpp: "5" writes the expansion
    // modules (count, start address, records), "8" reads them back once written; "H"
    // writes the 12-byte board record, "I" reads it. Payloads as decoded bytes.
    void setExpansionModules(const QByteArray &payload);
    QByteArray expansionModules() const; // empty until written or set
    QByteArray boardRecord() const;
    // The bytes "I" answers, as they are (a test may make them short).
    void setBoardRecord(const QByteArray &record);
    // -- end expansion modules and board
    // -- new-project navigation, modulecommands.cpp: "Q" carries the 31-byte quick-setup
    // record (counters, interrupt inputs, pulse axes); the last one received, decoded.
    QByteArray navigationRecord() const;
    // -- end new-project navigation
    // -- forced clearance, firmware update, EtherCAT (recovercommands.cpp,
    // firmwarecommands.cpp, ethercatcommands.cpp)
    // Queues the unsolicited clearance announcement; the transports send queued bytes.
    void announceRecover();
    QByteArray takeUnsolicited();
    int recoverAnswers() const; // answers received to an announcement
    void setRecoverConfirmation(const QByteArray &line);
    // The last firmware image completed by an end frame, and how many were installed.
    QByteArray installedFirmware() const;
    int firmwareInstalls() const;
    // EtherCAT: the master flag (bit 4 of the flag byte) and the process images.
    void setEtherCatMaster(bool on);
    void setPdoImage(bool tx, quint32 offset, const QByteArray &bytes);
    static constexpr quint32 EcatSlaveAddress = 0x60201000;
    // -- end forced clearance, firmware update, EtherCAT

    static QByteArray textFrame(const QByteArray &text);
    static QByteArray hexBytes(const QByteArray &bytes); // upper-case hexadecimal

private:
    struct Command
    {
        QByteArray prefix;
        int textLength;
        Handler handler;
    };

    QByteArray answer(const QByteArray &frame);
    QByteArray dataReply(Space space, quint32 address, const QByteArray &countHex);
    QByteArray force(const QByteArray &address, bool on);
    // Memory write: address, byte count, then two hexadecimal digits per byte; ACK or NAK.
    Handler writeHandler(Space space, int addressDigits, int countDigits);
    void installCommands();
    // -- online monitor, diagnosis and signal read/write
    void installMonitorCommands();
    QByteArray resultArea16(int count);
    QByteArray resultArea60(quint32 address, int count);
    bool refusedWord(quint32 address) const;
    bool refusedBit(quint32 address) const;
    static QByteArray refusal();
    QByteArray requestArea(int session, int offset, int count) const;
    int m_session = 0;                     // of the frame being answered
    QHash<int, QByteArray> m_sessionAreas; // request areas of sessions other than 0
    // --
    void setRunningLocked(bool on);
    void setNetworkLocked(int port, const QStringList &settings);
    bool takeFault(const QByteArray &text, Fault::Kind &kind, int *pauseMs = nullptr);
    qint64 m_awayUntil = 0; // monotonic ms; 0: present
    static QByteArray faulty(Fault::Kind kind, const QByteArray &reply);
    quint8 byteAt(Space space, quint32 address) const;
    // The program capacity in steps as the parameter area holds it now (a parameter
    // download changes it), at most the 64000 steps of the code banks.
    int programCapacitySteps() const;
    // -- download (operation 3), downloadcommands.cpp
    void installDownloadCommands();
    bool usesRz50Banks() const;
    bool isRz60NoteFrame(const QByteArray &frame) const;
    QByteArray rz60NoteWrite(const QByteArray &frame);
    QString m_programArea;
    QStringList m_extensionFrames;
    int m_writeCompletes = 0;
    QString m_moduleConfig;
    bool m_stoppedByForce = false; // running before the stop relay was forced
    // -- end download
    // -- download settings, settingscommands.cpp
    void installSettingsCommands();
    QString m_comProtocol[3];
    QMap<int, QString> m_rtuRows[3];
    QString m_ethConnections;
    QMap<int, QString> m_modbusRows;
    // What a download wrote, kept where the upload reads it (settingscommands.cpp).
    void keepRtuTable(int port);
    void keepModbusConnections();
    QStringList m_settingsEnds;
    // -- end download settings
    // -- upload (operation 2), uploadcommands.cpp
    void installUploadCommands();
    QHash<int, QByteArray> m_uploadBlocks;
    // -- end upload
    // -- cam table upload and online modification
    void installCamCommands();
    // What the download's cam frames wrote, kept for the upload: all property records
    // ("D01"), and node or tappet records at a table's address ("D02", "D05").
    void keepCamProperties(const QByteArray &records);
    void keepCamRecords(bool tappets, quint32 address, const QByteArray &records);
    void installModificationCommands();
    QHash<int, QByteArray> m_camNodes;
    QHash<int, QByteArray> m_camTappets;
    int m_replacements = 0;
    // --
    // -- passwords, passwordcommands.cpp
    void installPasswordCommands();
    bool oldPasswordProtocol() const;
    bool passwordMatches(const QByteArray &password) const;
    bool m_loggedIn = false;
    // -- end passwords
    // -- single exchanges, exchangecommands.cpp
    void installExchangeCommands();
    QStringList m_moduleRecords;
    int m_warmStarts = 0;
    // -- end single exchanges
    // -- expansion modules and board, modulecommands.cpp
    void installModuleCommands();
    QByteArray m_expansionModules;
    QByteArray m_boardRecord = QByteArray(12, '\0');
    // -- end expansion modules and board
    // -- new-project navigation, modulecommands.cpp
    void installNavigationCommands();
    QByteArray m_navigationRecord;
    // -- end new-project navigation
    // -- forced clearance, firmware update, EtherCAT
    void installRecoverCommands();
    void installFirmwareCommands();
    void installEtherCatCommands();
    void resetRecoverFirmwareEtherCat();
    bool isRecoverLine(const QByteArray &frame) const;
    QByteArray recoverLine(const QByteArray &frame);
    // An end frame after a complete image installs it; false when none was pending.
    bool finishFirmware();
    QByteArray m_unsolicited;
    bool m_recoverAnnounced = false;
    int m_recoverAnswers = 0;
    QByteArray m_recoverConfirmation;
    qint64 m_firmwareLength = -1; // announced length; -1: no update under way
    QByteArray m_firmwareImage;
    QByteArray m_installedFirmware;
    int m_firmwareInstalls = 0;
    // -- end forced clearance, firmware update, EtherCAT

    // Storage clean-up: area '2' (word data) empties D0-D7999, '3' (byte data) M0-M7679.
    void clearStorage(char area);
    mutable QRecursiveMutex m_mutex; // handlers of added commands may call back in
    Scan m_scan;
    ControllerConfig m_config;
    QHash<quint64, quint8> m_memory;
    bool m_running = false;
    QSet<int> m_forced;
    QString m_cleared;
    QStringList m_received;
    QList<Fault> m_faults;
    QVector<Command> m_commands;
    QSet<quint32> m_refusedWords; // -- online monitor: refused addresses
    QSet<quint32> m_refusedBits;
};

} // namespace tvemu
