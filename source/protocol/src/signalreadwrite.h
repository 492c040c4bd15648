// One-shot read or write of a list of controller operands (operation 21), outside the
// cyclic monitor: a read registers the operands' addresses and reads the result area
// once; a write sends one frame per operand.
#pragma once

#include "vl408/vl408variable.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class signalReadWrite
{
public:
    void initSignalRead(const QList<VARIABLE2> &list);
    bool initSignalWrite(const QList<VARIABLE2> &list);
    int getSendFrame(char *buffer, int &length);
    int dealRcvFrame(const char *reply, int length, QStringList *messages);

    // Address of an operand; word or bit as the read or write decides.
    static void splitOperand(const QString &operand, bool word, bool write, QString &prefix,
                             int &number);
    static quint32 wordAddress(const QString &prefix, int number);
    static quint32 bitAddress(const QString &prefix, int number);

    // What one read can carry: request entries, and value bytes in the one-byte count.
    static constexpr int MaxEntries = 125;
    static constexpr int MaxValueBytes = 223;

    QByteArray frame() const { return m_frame; }
    QByteArray resultFrame() const { return m_resultFrame; }
    int resultReplyLength() const { return m_resultReplyLength; }

private:
    bool madeReadSendFrame(int &longCount);
    void madeSendFrame1790(int bitCount, int wordCount, int longCount);
    bool madeWriteSendFrame();
    static bool isLong(const QString &operand);

    QList<VARIABLE2> m_pendingWrites;
    QStringList m_wordNames;
    QStringList m_bitNames;
    bool m_writeMode = false;
    QByteArray m_frame;
    QByteArray m_resultFrame;
    int m_resultReplyLength = 0;
    int m_step = 0;
    int m_retries = 0;
};

void signalReadWrite_initSignalRead(const QList<VARIABLE2> &list);
bool signalReadWrite_initSignalWrite(const QList<VARIABLE2> &list);
int signalReadWrite_getSendFrame(char *buffer, int &length);
int signalReadWrite_dealRcvFrame(char *reply, int length, QStringList *messages);
