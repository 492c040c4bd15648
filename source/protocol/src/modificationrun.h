// Operation 9, online modification: replaces one stretch of the program in the
// controller's program memory after reading it back and finding the expected old code.
#pragma once

#include "programcommunication.h"

class modificationRun : public programCommunication
{
public:
    // Program area start: after the 92-byte parameter block at 8000h.
    static constexpr int ProgramAreaStart = 0x805C;
    // Longest stretch the replacement frame can carry (two hexadecimal length digits).
    static constexpr int MaxStretchBytes = 255;

    void setMachineCodeFile(const QString &path);
    // False when the file is missing, unreadable or not a modification file.
    bool setInfo(const QString &path);
    int readCurrentIndexProgram(FRAME_FUN &frame, int bytes);
    void writeCurrentIndexProgram(FRAME_FUN &frame, int oldBytes, int newBytes,
                                  const QString &newText);
    int dealData(const char *reply, int length, QStringList *lines);
    int getSendData(char *buffer, int &length) const;

    qint32 m_modStep = 0;
    QString m_modFile;
    qint32 m_oldBytes = 0;
    qint32 m_newBytes = 0;
    qint32 m_startOffset = 0;
    QString m_oldText;
    QString m_newText;
    qint32 m_readFrameIndex = 0;
    // Why the file was refused; empty when it was taken.
    QString m_refusal;
    // Entries of the main word list that belong to the new stretch's read-back.
    int m_newReadStart = -1;
};

void modificationRun_setPlcType(QString type);
void modificationRun_setMachineCodeFile(QString path);
int modificationRun_getSendFrame(char *dst, int &length);
int modificationRun_dealRcvFrame(char *reply, int length, QStringList *lines);
