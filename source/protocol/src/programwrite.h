// Operation 3, the download: reads the download images of a write pattern and turns them
// into the frame sequence that stores them in the controller, one reply at a time.
#pragma once

#include "programcommunication.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class programWrite : public programCommunication
{
    Q_DECLARE_TR_FUNCTIONS(programWrite)
public:
    // Items of the write pattern.
    enum PatternBit : quint32 {
        ParameterBit = 0x1,
        ProgramBit = 0x2,
        AnnotationBit = 0x4,
        ModuleBit = 0x100,
        DataBlockBit = 0x200,
        AskRunToStopBit = 0x1000,
        AskStopToRunBit = 0x2000,
    };
    // Result code of an item refused because its download image was missing, damaged
    // or inconsistent: nothing of it was sent.
    static constexpr int ItemRefused = 100;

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
    int getModeuleConfigSendFrame(FRAME_FUN &frame);
    int getDataBlockSendFrame(FRAME_FUN &frame);
    int getDataBlockRangSendFrame(FRAME_FUN &frame);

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
    // Items whose image was refused at the start of the download (pattern bits).
    quint32 m_refusedItems = 0;
    QString m_refusedReason;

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
    int refuseItem(quint32 bit, QStringList *lines);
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
