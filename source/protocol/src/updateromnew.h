// Operation 22: firmware update. The image goes out in data frames after (RZ60: before)
// its length announcement; the end frame makes the controller restart.
#pragma once

#include "programcommunication.h"

class updateRomNew : public programCommunication
{
public:
    // Starts an update: every character of image holds one byte (code 0 to 255).
    void setUpdateRomData(const QString &image);
    int getSendFrame(char *buffer, int &length) const;
    int dealRcvFrame(const char *reply, int length, QStringList *messages);
    void setPlcType(const QString &model);

    // Bytes per data frame: the first one, and every later one.
    int firstBlockSize() const;
    int blockSize() const;
    int position() const { return m_position; }

private:
    bool isRZ60() const;
    void buildAnnouncement();
    void buildNextData();
    void buildEnd();
    int progress() const;

    QByteArray m_image;
    int m_position = 0;
    bool m_endSent = false;
    bool m_startSentAfterData = false;
};

void updateRomNew_setUpdateRomData(const QString &image);
int updateRomNew_getSendFrame(char *buffer, int &length);
int updateRomNew_dealRcvFrame(char *reply, int length, QStringList *messages);
void updateRomNew_setPlcType(const QString &model);
