// Operation 3, the download: reads the download images of a write pattern and turns them
// into the frame sequence that stores them in the controller, one reply at a time.
#pragma once

#include "controllerversion.h"
#include "programcommunication.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class programWrite : public programCommunication
{
    Q_DECLARE_TR_FUNCTIONS(programWrite)
public:
    // Step identifier of the protocol-connection and Modbus-TCP frames: a NAK to one of
    // them starts the port's sequence again.
    static constexpr int ModbusSequenceStep = 27;
    // Rows of one Modbus-TCP group: the frame's count digit holds at most 15 rows, and
    // 15 rows of 16 bytes fill a frame.
    static constexpr int MaxModbusGroupRows = 15;
    // Result code of an item refused because its download image was missing, damaged
    // or inconsistent: nothing of it was sent.
    static constexpr int ItemRefused = 100;
    // Result code of a program refused because it does not fit the program capacity.
    static constexpr int ProgramOverCapacity = 101;
    // Result code of an annotation item passed over on a controller without an annotation
    // area because no record carries a comment: nothing of the user's is left unwritten.
    static constexpr int NothingToWrite = 102;

    void setPlcType(const QString &type) { m_plcType = type; }
    void setPasswordToWrite(const QString &password);
    void initArray();
    int setWritePattern(int pattern, const QString &path);
    int getSendData(char *buffer, int &length) const { return handOut(m_frame, buffer, length); }
    int dealData(const char *reply, int length, QStringList *lines);

    // The text that stands for "no download password". A setting (see programwrite.cpp)
    // with the controller's own default.
    static QString noPasswordText();

    // Image readers; each returns false (its tables cleared) when its image is missing,
    // unreadable, damaged or carries a wrong key.
    bool setParamConfigData(const QString &path);
    bool setProgramData(const QString &path);
    bool setProgramDataRZ30(const QString &path);
    bool setProgramDataRZ50(const QString &path);
    bool setAnnotationData(const QString &path);
    bool setModuleConfigData(const QString &path);
    bool setDataBlockData(const QString &path);
    bool setEthernetConfigData(const QString &path);
    bool setCOMConfigData(const QString &path);
    bool setECAMCurvesData(const QString &path);
    bool setAxisConfigData(const QString &path);
    void madeProgramHeadRZ50();

    // Frame builders: one frame into the record; the multi-frame ones return the frame
    // counter after the frame (0 after the section's last frame).
    int getConfig(FRAME_FUN &frame);
    int getConfig_RZ30(FRAME_FUN &frame);
    int getConfig_RZ50(FRAME_FUN &frame);
    void getWriteConfig_RZ30(const QString &address, const QString &count, char *buffer,
                             int &length);
    void getWriteConfig_RZ50(const QString &address, const QString &count, char *buffer,
                             int &length);
    int getWriteMain(FRAME_FUN &frame);
    int getWriteRZC8(FRAME_FUN &frame);
    int getWriteExtension(FRAME_FUN &frame, int n);
    int getWriteSbr(FRAME_FUN &frame);
    int getWriteRZC(FRAME_FUN &frame);
    int getWrite(FRAME_FUN &frame);
    int getWriteRZ50(FRAME_FUN &frame);
    int getWriteRZ60(FRAME_FUN &frame);
    void getProgramStartEndPos(FRAME_FUN &frame);
    int getEndFrameSend(FRAME_FUN &frame);
    void getExtSendEnd(FRAME_FUN &frame);
    void getExtStartSend(FRAME_FUN &frame, int n);
    void getExtEndSend(FRAME_FUN &frame, int n);
    void getWriteComplete(FRAME_FUN &frame);
    int getAnnotation(FRAME_FUN &frame);
    int getAnnotation_RZ30(FRAME_FUN &frame);
    int getAnnotation_RZ50(FRAME_FUN &frame);
    int getAnnotation_RZ60(FRAME_FUN &frame);
    void getWrittAnnotation_RZ30(const QString &address, const QString &count, char *buffer,
                                 int &length);
    void getWrittAnnotation_RZ50(const QString &address, const QString &count, char *buffer,
                                 int &length);
    static void annotation(const QString &chunk, int n, QString &out);
    bool checkPLCVersion() const;
    // The connected model with its firmware version, compared by numbers.
    tv::ControllerModel connectedModel() const;
    int getModeuleConfigSendFrame(FRAME_FUN &frame);
    int getDataBlockSendFrame(FRAME_FUN &frame);
    int getDataBlockRangSendFrame(FRAME_FUN &frame);

    // Serial and Ethernet settings (programwritesettings.cpp).
    void getComProtocolFrame(const QString &port, FRAME_FUN &frame);
    void getRSProtocolFrame(const QString &port, FRAME_FUN &frame);
    bool getComModbusRtuFrame(const QString &port, FRAME_FUN &frame);
    void getComModbusRtuEndFrame(FRAME_FUN &frame);
    void getIpAddressFrame(FRAME_FUN &frame);
    void getIpAddressFrame2(FRAME_FUN &frame, int port);
    void getProtocolConnectionsFrame(FRAME_FUN &frame);
    void getProtocolConnectionsFrame2(FRAME_FUN &frame, int port);
    bool getModbusInfoFrame(FRAME_FUN &frame);
    bool getModbusInfoFrame2(FRAME_FUN &frame, int port);
    void getModbusEndFrame(FRAME_FUN &frame);
    void getModbusEndFrame2(FRAME_FUN &frame, int port);
    // Device text of a Modbus row as the controller takes it (trigger: S adds 0x2000;
    // host buffer: R adds 0x2140).
    static int modbusDeviceValue(const QString &text, bool hostBuffer);
    // The four parts of a dotted address, each 0 to 255; false when it is not one.
    static bool dottedParts(const QString &text, int parts[4]);

    // Cam tables and axes (programwritecam.cpp).
    void getAllECAMCurvesPropertyFrame(FRAME_FUN &frame);
    void getAllECAMCurvesPropertyFrameRZ60(FRAME_FUN &frame);
    bool getECAMCurvesSendFrame(FRAME_FUN &frame);
    bool getECAMCurvesSendFrameRZ60(FRAME_FUN &frame);
    bool getECAMTappetsSendFrame(FRAME_FUN &frame);
    bool getECAMTappetsSendFrameRZ60(FRAME_FUN &frame);
    bool getAxisConfigSendFrame(FRAME_FUN &frame);
    bool getAxisConfigSendFrameRZ60(FRAME_FUN &frame);
    void getAxisConfigEndFrame(FRAME_FUN &frame);
    void getAxisConfigEndFrameRZ60(FRAME_FUN &frame);

    // State of the operation (read by tests and the caller's progress display).
    int m_writeStep = 0;
    float m_progress = 0;
    int m_sentChars = 0;
    QString m_statusText;
    quint32 m_writePattern = 0;
    int m_programCapacity = 0;
    int m_annotationArea = 0;
    int m_resultCode = 0;
    bool m_areaFrameSent = false;
    QString m_password;
    bool m_passwordSent = false;
    int m_programPhase = 0;
    int m_blockStep = 0;
    bool m_blockDataDone = false;

    // Image tables.
    QStringList m_paramCodeList;
    int m_programSize = 0;
    int m_constantPoolSize = 0;
    int m_notesSize = 0;
    int m_paramSentChars = 0;
    int m_noteSentChars = 0;
    QString m_noteText;
    // Expansion modules: a first value and up to eight values, of which the first n count.
    struct ModuleData
    {
        qint32 first = 0;
        qint32 n = 0;
        qint32 values[8] = {};
    };
    QList<ModuleData> m_moduleData;
    QList<DataBlock> m_dataBlockSingles;
    QList<DataBlock> m_dataBlockRanges;
    bool m_singlesDone = true;
    bool m_rangesDone = true;
    int m_singleIndex = 0;
    int m_rangeIndex = 0;
    int m_rangeValueIndex = 0;
    QStringList m_skippedBlocks; // device and register of blocks no frame can carry

    // Ethernet image.
    QStringList m_ipAddress1;
    qint32 m_connections1[4] = {};
    // Port 1's Modbus-TCP item leaves the controller without a monitoring connection (its
    // third connection number is 0, RZ30 and RZ50 class): it is written last, and the
    // download says so at its end.
    bool modbusEndsLink() const;
    bool m_modbusEndDue = false;
    QList<ModbusInfo> m_modbusInfo1;
    QStringList m_ipAddress2;
    qint32 m_connections2[4] = {};
    QList<ModbusInfo> m_modbusInfo2;
    qint32 m_connectPort = 0;
    // Cam image.
    QList<CamProperty> m_camProperties;
    QList<QList<CamNode>> m_camNodes;
    QList<QList<CamTappet>> m_camTappets;
    // Axis image.
    QList<AxisParam> m_axisParams;
    // COM image, per port 0 to 2.
    QString m_comProtocol[3];
    qint32 m_comRs2Config[3][6] = {};
    QString m_comModbusMode[3];
    qint32 m_comModbusConfig[3][5] = {};
    QList<ModbusRtuInfo> m_comModbusRtu[3];
    // Sections the images held (pattern bits of the items they serve): an item whose
    // section is missing is refused rather than sent from what an earlier download left.
    quint32 m_sectionsRead = 0;

    // Progress of the settings items.
    int m_rtuRowIndex = 0;
    bool m_rtuRowsDone = false;
    bool m_connectionsSent = false;
    int m_modbusInfoIndex = 0;
    bool m_modbusInfoDone = false;
    int m_modbusRestarts = 0; // NAKs to protocol-connection and Modbus-TCP frames
    bool m_ipFrameSent = false;
    // Progress of the cam and axis items.
    bool m_camPropertySent = false;
    bool m_camCurvesDone = false;
    bool m_camTappetsDone = false;
    int m_camIndex = 0;
    int m_camOffset = 0;
    bool m_axisDone = false;
    int m_axisIndex = 0;
    // Items whose image was refused at the start of the download (pattern bits).
    quint32 m_refusedItems = 0;
    QString m_refusedReason;
    quint32 m_refusedBit = 0; // the item of result code ItemRefused

    // Whether an annotation record carries a comment (records of blanks carry none).
    bool annotationsHoldText() const;
    // The item of a pattern bit, as the result lines name it.
    static QString itemName(quint32 bit);

private:
    enum ProgramPhase { PhaseMain = 0, PhaseSubroutines = 4, PhaseEnd = 5 };
    enum Section { MainSection, Ext1Section, Ext2Section, Ext3Section, SbrSection, SectionCount };

    int fail(QStringList *lines);
    void appendStatus(QStringList *lines) const;
    int dispatchItem(QStringList *lines);
    int programItemRZ30(QStringList *lines);
    int programItemRZ50(QStringList *lines);
    int annotationItem(QStringList *lines);
    int moduleItem(QStringList *lines);
    int dataBlockItem(QStringList *lines);
    int camItem(QStringList *lines);
    int axisItem(QStringList *lines);
    int comItem(quint32 bit, QStringList *lines);
    int ethernetModbusItem(int port, QStringList *lines);
    int ethernetAddressItem(int port, QStringList *lines);
    int endItem(quint32 bit, int resultCode, QStringList *lines);
    void resetModbusSequence();
    // Pattern bits of the settings items that cannot go out as the images hold them.
    quint32 unusableSettings() const;
    bool modbusFrame(FRAME_FUN &frame, int port, bool rz60);
    bool camNodeFrame(FRAME_FUN &frame, bool rz60);
    bool camTappetFrame(FRAME_FUN &frame, bool rz60);
    int refuseItem(quint32 bit, QStringList *lines);
    // Steps the program image takes in the controller, its end word included (classic
    // models; 0 on the RZ50 series).
    int programSteps();
    // Marks the program refused when it takes more steps than capacity (a capacity of 0
    // or less is not known, and checks nothing).
    void refuseOversizedProgram(int capacity);
    void finishParameterItem();
    QString resultText() const;
    int itemDoneResult(QStringList *lines);
    bool needsPasswordFrames() const;
    const QString &sectionText(int section);
    int sectionBase(int section);
    int writeCodeFrame(FRAME_FUN &frame, int section);
    int nextExtensionBlock(int after);

    QString m_sectionTexts[SectionCount];
    bool m_sectionsJoined = false;
};

void writeProgram_setPlcType(QString type);
void writeProgram_setPasswordToWrite(const QString &password);
void writeProgram_setMachineCodeFile(int pattern, QString path);
int writeProgram_getSendFrame(char *dst, int &length);
int writeProgram_dealRcvFrame(char *reply, int length, QStringList *lines);
