// Base class of every operation of the protocol library: the frame record, the identity
// of the connected controller, the family tests, the shared request frames and the
// shared analysis of memory-read replies.
#pragma once

#include "vl408/vl408types.h"
#include "uploadrecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class programCommunication
{
public:
    programCommunication();
    virtual ~programCommunication();
    programCommunication(const programCommunication &) = delete;
    programCommunication &operator=(const programCommunication &) = delete;

    void init();

    // Settings-block records of the upload.
    using ModbusRtuInfo = vl408upload::ModbusRtuInfo;
    using ModbusInfo = vl408upload::ModbusInfo;
    using CamProperty = vl408upload::CamProperty;
    using CamNode = vl408upload::CamNode;
    using CamTappet = vl408upload::CamTappet;
    using AxisParam = vl408upload::AxisParam;
    using DataBlock = vl408upload::DataBlock;

    // Shared request frames.
    virtual void getENQ(FRAME_FUN &frame);
    virtual void getModelAndVersion(FRAME_FUN &frame);
    virtual void getSequencerNameaAndVersion(FRAME_FUN &frame);
    virtual int getReadCodeAttribute(FRAME_FUN &frame);
    void getPLCRunOrStop(FRAME_FUN &frame);
    void getPasswordRW(FRAME_FUN &frame, const QString &password);
    void getMandatorySet(FRAME_FUN &frame, const QString &address);
    void getMandatoryReset(FRAME_FUN &frame, const QString &address);

    static void getRead(const QString &address, const QString &count, char *buffer, int &length);
    static void getReadRZ50Param(const QString &address, const QString &count, char *buffer,
                                 int &length);
    static void getReadRZ50Program(const QString &address, const QString &count, char *buffer,
                                   int &length);
    static void getReadRZ50Annotation(const QString &address, const QString &count, char *buffer,
                                      int &length);
    int getReadCodeAttribute_RZ30(FRAME_FUN &frame);
    int getReadCodeAttribute_RZ50(FRAME_FUN &frame);

    // Frame text helpers.
    static void checkSumming(QString body, QString &out);
    static bool returnValueCheckSumming(const char *reply, int length);
    // Whether a reply that passed the checksum answers the frame sent: a lone ACK where an
    // acknowledgement is due, the write's end address for a memory write answered by it,
    // and a data frame of the expected length for a read. Any other valid frame (a late
    // reply to another request) is not the controller taking the frame.
    static bool replyAnswers(const FRAME_FUN &sent, const char *reply, int length);
    static void toASCII(QString frame, QStringList &out);
    static void toByteArray(QString hex, QByteArray &out);
    static void complementString(QString text, int width, QString &out);
    // STX, body, ETX and the upper-case checksum into buffer (the body is ASCII and at
    // most FrameBufferSize - 4 bytes; a longer body is cut).
    static void buildTextFrame(const QByteArray &body, char *buffer, int &length);
    static QByteArray textFrame(const QByteArray &body);
    // A text frame with its reply description.
    static void buildFrame(FRAME_FUN &frame, const QByteArray &body, int replyLen, int dataStart,
                           int dataLen, int replyKind);
    // The characters between the first STX and the first ETX of a reply (empty when the
    // reply has no such pair).
    static QByteArray replyText(const char *reply, int length);
    // Value of a text of hexadecimal digits only (no sign, no prefix); 0 and ok false otherwise.
    static qint64 hexNumber(const QString &text, bool *ok = nullptr);
    // Copies the frame of the record into the caller's buffer; returns the expected reply length.
    static int handOut(const FRAME_FUN &frame, char *buffer, int &length);

    // Family tests on the project's model text.
    bool isRZ30Series() const;
    bool isRZ50Series() const;
    bool isRZ60Series() const;
    // QV tests: text form over a controller identifier (must begin with "QV series"),
    // stored form over m_oriplcInfo.
    static bool isQVSeries_35_16(const QString &uid);
    static bool isQVSeries_35(const QString &uid);
    static bool isQVSeries_30(const QString &uid);
    static bool isQVSeries_20(const QString &uid);
    bool isQVSeries_35_16() const;
    bool isQVSeries_35() const;
    bool isQVSeries_30() const;
    bool isQVSeries_20_real() const;
    bool isOldPlc() const;
    // RZ50 and RZ52 with firmware after v1.09, and the RZ60: the RZ50-class memory layout.
    bool usesRZ50Layout() const;

    // Shared reply analysis.
    void dealRcvData(const char *reply, int length);
    void analyProgram(const char *reply, int length);
    void analyConfig(const char *reply, int length, QStringList &list);
    void analyAnntation(const char *reply, int length);
    void anntationString(QStringList &out) const;
    // Rebuilds m_configValue from m_configCode; false (values emptied) when fewer than
    // the 45 parameter words it needs were collected.
    bool configCode2ConfigValue();

    static QString m_plcVersion;
    static QString m_oriplcInfo;

    int m_chunkAddress = 0;
    int m_chunkOffset = 0;
    int m_chunkIndex = 0;
    bool m_plcRunning = false;
    QString m_plcType;
    QStringList m_programCode;
    QStringList m_configCode;
    QStringList m_configValue;
    QStringList m_annotationCode;
    int m_annotationOffset = 0;
    int m_annotationBlocks = 0;
    int m_annotationLength = 0;
    int m_programLength = 0;
    int m_programCapacity = 0;
    bool m_programEndFound = false;
    int m_retryCount = 0;
    QStringList m_extensionCode1;
    QStringList m_extensionCode2;
    QStringList m_extensionCode3;
    QStringList m_subroutineCode;
    FRAME_FUN m_frame;

protected:
    // NAK handling shared by the operations: true while the same frame may go again
    // (the count is raised), false on the refusal that ends the operation (count reset).
    bool nakMayRetry(int maxResends = 3);
    bool usesAnnotationHeader() const;
};
