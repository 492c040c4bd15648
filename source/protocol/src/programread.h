// Operation 2, the upload: the frames that read program, annotations, head information
// and settings blocks, the analysis of their replies, the machine-code decoder of the
// classic models and the settings sections of the upload file. The step sequence that
// drives them lives on top of this class.
#pragma once

#include "programcommunication.h"

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QString>
#include <QVector>

#include <array>

class programRead : public programCommunication
{
public:
    // Read-pattern bits.
    enum Pattern : quint32 {
        ReadConfig = 0x1,
        ReadProgram = 0x2,
        ReadAnnotation = 0x4,
        ReadEthernet1 = 0x20,
        ReadCam = 0x40,
        ReadAxis = 0x80,
        ReadDataBlock = 0x200,
        ReadEthernet2 = 0x800,
        ReadCom0Protocol = 0x4000,
        ReadCom0Rtu = 0x8000,
        ReadCom1Protocol = 0x10000,
        ReadCom1Rtu = 0x20000,
        ReadCom2Protocol = 0x40000,
        ReadCom2Rtu = 0x80000,
    };
    // Most entries of one single-device data-block frame.
    static constexpr int MaxSingleEntries = 85;
    // Most rows of a port's Modbus TCP table (the table editor allows 64); a controller
    // that keeps answering with rows ends the table there.
    static constexpr int MaxModbusTcpRows = 64;

    programRead();

    void setPlcType(const QString &model) { m_plcType = model; }
    void setPasswordToWrite(const QString &password);
    // The text that stands for "no upload password" (setting security.upload.noPasswordText).
    static QString noPasswordText();

    // ---- program and annotation frames ----
    void initData();
    int getSendData(char *buffer, int &length) const;
    int getReadProgram(FRAME_FUN &frame);
    int getReadProgram_RZC8(FRAME_FUN &frame);
    int getReadProgram_RZ50(FRAME_FUN &frame);
    int getReadProgram_RZ60(FRAME_FUN &frame);
    int getReadAnnotation(FRAME_FUN &frame);
    int getReadAnnotation_RZ30(FRAME_FUN &frame);
    int getReadAnnotation_RZ50(FRAME_FUN &frame);
    int getReadAnnotation_RZ60(FRAME_FUN &frame);
    void getEndIndex(FRAME_FUN &frame);
    void analyProgramEnd(const char *reply, int length);

    // ---- program head and data blocks ----
    void getProgramHeadInfo(FRAME_FUN &frame);
    void getProgramHeadInfoX6(FRAME_FUN &frame);
    // False when the reply is not a head answer of the expected length.
    bool analyProgramHeadInfo(const char *reply, int length);
    bool analyProgramHeadInfoX6(const char *reply, int length);
    // 1 with a frame built; 0 when no entry of a known device is left (no frame).
    int getDataBlockSendFrame(FRAME_FUN &frame);
    int getDataBlockRangSendFrame(FRAME_FUN &frame);

    // ---- communication settings (port 0, 1, 2 for COM0 to COM2) ----
    void getComProtocolFrame(int port, FRAME_FUN &frame);
    void getRS2ProtocolFrame(int port, FRAME_FUN &frame);
    void getComModbusRtuCountFrame(int port, FRAME_FUN &frame);
    // True when this was the port's last entries frame.
    bool getComModbusRtuInfoFrame(int port, FRAME_FUN &frame);
    void getEthernetProtocolConnectionsFrame(FRAME_FUN &frame);
    void getEthernetModbusInfoFrame(FRAME_FUN &frame);
    void getEthernetProtocolConnectionsFrame2(int ethPort, FRAME_FUN &frame);
    void getEthernetModbusInfoFrame2(FRAME_FUN &frame);
    // Analysers return false for a reply too short or malformed for its fields; such a
    // reply changes nothing unless said otherwise.
    bool analyComProtocol(int port, const char *reply, int length);
    bool analyRS2Protocol(int port, const char *reply, int length);
    bool analyComModbusRtuCount(int port, const char *reply, int length);
    bool analyComModbusRtuInfo(int port, const char *reply, int length);
    bool analyEthernetProtocolConnections(const char *reply, int length);
    bool analyEthernetProtocolConnections2(const char *reply, int length, int ethPort);
    bool analyEthernetModbusInfo(const char *reply, int length);
    bool analyEthernetModbusInfo2(const char *reply, int length, int ethPort);

    // ---- cam properties and axis parameters ----
    void getCamPropertyFrame(FRAME_FUN &frame);
    void getAxisCountFrame(FRAME_FUN &frame);
    void getAxisDataFrame(FRAME_FUN &frame);
    bool analyCamProperty(const char *reply, int length);
    bool analyAxisCount(const char *reply, int length);
    bool analyAxisData(const char *reply, int length);
    bool analyAxisDataX6(const char *reply, int length);

    // ---- machine-code decoder (classic models) ----
    // Program words from replies: four hexadecimal digits per word, low byte first.
    void appendProgramWords(const QString &replyData);
    void whichBitElement(int value, QString &text) const;
    void anasisRegAndNum(int word, QString &text) const;
    void anasisRegAndNumSM0(int word, QString &text) const;
    static int calculateTypeAndIndex(int w1, int w2, int &type, int &index);
    static int calculateTypeAndIndex_32Bit(int w1, int w2, int w3, int w4, int &type, int &index);
    int getRegValue();
    int regTypeAndIndex_16(int type, int index, bool form16, QString &text,
                           QString extra = QString());
    bool oneWordInstruction(int word, QString &text);
    bool doubleWordIns(QString mnemonic, QString &text, int insWord);
    int calculateIns_double(QString mnemonic, QString &text);
    void ins16Bit(QString mnemonic, int count, QString &text);
    void ins32Bit(QString mnemonic, int count, QString &text);
    int calculateIns_16Bit(QString &operand, QString extra = QString());
    int calculateIns_32Bit(QString &operand, QString extra = QString());

    // ---- upload file ----
    void commonMachineCode2Ins(QDataStream &stream) const;

    // ---- applied instructions and the result file ----
    // Decodes the applied instruction whose code word is at m_wordIndex; text stays empty
    // for a code it does not know. m_wordIndex ends past the words consumed.
    void appliedIns(int code, QString &text);
    // The instruction-list lines of m_programWords, from word 0.
    QStringList decodeProgram();
    // Reply blocks (low byte first) to m_programWords; stopAtEnd drops the rest of a
    // block after its END word; maxWords >= 0 stops after that many words (at least one).
    void cutProgramBlocks(const QStringList &blocks, bool stopAtEnd, int maxWords);
    // Write the result file through write-then-replace; false when it could not be written.
    bool machineCode2Ins();
    bool machineCode2InsRZ50();
    bool zrnOldForm() const;

    // ---- upload state machine ----
    // Starts an upload: the ENQ frame, then setReadPattern.
    void startUpload(int pattern, const QString &path);
    void setReadPattern(int pattern, const QString &path);
    int dealData(const char *reply, int length, QStringList *messages);
    // The per-step analysis of a reply; false for a reply that cannot be read.
    bool dealRcvData(const char *reply, int length);

    // ---- cam nodes and tappets, data blocks ----
    // True when no frame was needed or the frame built is the last one.
    bool getCamNodes(FRAME_FUN &frame);
    bool getCamNodesRZ60(FRAME_FUN &frame);
    bool getCamTappets(FRAME_FUN &frame);
    bool getCamTappetsRZ60(FRAME_FUN &frame);
    // False for a reply whose records cannot be read.
    bool analyCamNodes(const char *reply, int length);
    bool analyCamTappets(const char *reply, int length);
    // False for a reply that is unreadable or carries no value for the block(s) asked.
    bool analyDataBlockSignal(const char *reply, int length);
    bool analyDataBlockRang(const char *reply, int length);
    void setDataBlockData(const QString &path);
    // Answer bytes per data-block value of a device (1 bit, 2 word), 0 for a device the
    // data-block frames cannot read.
    static int dataBlockBytes(const QString &device);

    // Status texts of the settings blocks.
    static QString protocolReadText(const QString &port);
    static QString protocolMissingText(const QString &port);
    static QString rtuMissingText(const QString &port);
    static QString rtuReadText(const QString &port);

    QString m_statusText;
    qint32 m_uploadStep = 0;
    QString m_uploadFile;
    quint32 m_readPattern = 0;
    quint32 m_requestedPattern = 0;
    // Program words, high byte first as numbers (a program may hold millions of steps).
    QVector<quint16> m_programWords;
    float m_progress = 0;
    qint32 m_wordIndex = 0;
    QString m_password;
    bool m_passwordSent = false;
    std::array<qint32, 4> m_eth1Connections{};
    QList<ModbusInfo> m_eth1ModbusList;
    bool m_ethConnectionsRead = false;
    bool m_ethModbusDone = false;
    qint32 m_ethModbusIndex = 0;
    quint32 m_ethReadAddress = 0;
    std::array<qint32, 4> m_eth2Connections{};
    QList<ModbusInfo> m_eth2ModbusList;

    // One serial port's settings.
    struct ComPort
    {
        bool modbusPresent = false;
        std::array<qint32, 5> modbus{};
        bool rtuCountRead = false;
        QList<ModbusRtuInfo> rtuList;
        qint32 rtuCount = 0;
        bool rs2Present = false;
        std::array<qint32, 6> rs2{};
    };
    std::array<ComPort, 3> m_com;
    qint32 m_rtuFrameIndex = 0;
    QString m_lastComPort;

    QList<CamProperty> m_camProperties;
    QList<QList<CamNode>> m_camNodes;
    QList<QList<CamTappet>> m_camTappets;
    bool m_camPropertyRead = false;
    bool m_camNodesDone = false;
    bool m_camTappetsDone = false;
    qint32 m_camIndex = 0;
    QList<AxisParam> m_axisParams;
    bool m_axisCountRead = false;
    qint32 m_axisIndex = 0;
    qint32 m_axisCount = 0;
    QList<DataBlock> m_dataBlockSingles;
    QList<DataBlock> m_dataBlockRanges;
    bool m_singlesDone = true;
    bool m_rangesDone = true;
    qint32 m_singleIndex = 0;
    qint32 m_rangeIndex = 0;
    qint32 m_rangeOffset = 0;
    bool m_headInfoRequested = false;
    qint32 m_sectionSize1 = 0;
    qint32 m_sectionSize2 = 0;
    qint32 m_sectionSize3 = 0;
    QString m_constantPoolText;
    QString m_programNotes;
    qint32 m_camChunk = 0;  // full chunks of the current cam table already requested
    QByteArray m_lastReply; // the reply being handled

private:
    bool laterThanV109() const;
    int selectNext(QStringList *messages);
    int ethernetStep(int port, const char *reply, int length, QStringList *messages);
    int finishUpload(QStringList *messages);
    int failUpload();
    // False when the frame sent is an RZ60 memory read ("u") and the reply does not echo
    // the end address it asked for: the answer of another request.
    bool answersMemoryRead(const char *reply, int length) const;
    void camFrame(FRAME_FUN &frame, bool tappets, bool rz60);
    int passwordStep(FRAME_FUN &frame);
    bool readHead(const char *reply, int length, int expected, int dataStart);
    void readTyped(int words, bool form16, QString &operand);
};

// Port name of a port number ("COM0" to "COM2").
QString comPortName(int port);

// The C functions of the upload (operation 2) on the library's one upload object.
void readProgram_setPlcType(QString type);
void readProgram_setPasswordToWrite(const QString &password);
void readProgram_setMachineCodeFile(int pattern, QString path);
int readProgram_getSendFrame(char *dst, int &length);
int readProgram_dealRcvFrame(char *reply, int length, QStringList *messages);
