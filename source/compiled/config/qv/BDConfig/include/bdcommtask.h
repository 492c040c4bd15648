#pragma once

#include "modboard_global.h"

#include <QList>
#include <QObject>

namespace qv {
struct CommTaskFRAME_FUN;

namespace BD {

// The board record as the controller keeps it and as it travels: little-endian, no
// padding.
#pragma pack(push, 1)
struct md_cfg_t
{
    qint16 type = 0;
    quint16 cfg_len = 0;
    quint16 cfg[4] = {};
};
#pragma pack(pop)
static_assert(sizeof(md_cfg_t) == 12, "the board record travels as 12 bytes");

namespace commtask {

// The board read request: STX and "I", completed by feedsum.
MODBOARD_EXPORT void getModuleSendFrame(qv::CommTaskFRAME_FUN &frame);
// The controller model and version query.
MODBOARD_EXPORT void getModelAndVersionNew(qv::CommTaskFRAME_FUN &frame);

// Reads the board record ("I"): one request, one reply. The outcome is one of the two
// signals, emitted on the thread that handles the reply.
class MODBOARD_EXPORT ReadFromPLC : public QObject
{
    Q_OBJECT
public:
    ReadFromPLC();
    bool getSendData(char *buf, int &len);
    bool dealRcvData(char *data, int len);
    bool decodeModuleList(char *data, int len);
    QList<md_cfg_t> getModuleList();

signals:
    void success();
    void errorOccurred();

private:
    QList<md_cfg_t> m_moduleList;
};

// Writes the first record of the list ("H"), or an empty record when there is none;
// acknowledged by ACK.
class MODBOARD_EXPORT WriteToPLC : public QObject
{
    Q_OBJECT
public:
    WriteToPLC();
    bool getSendData(char *buf, int &len);
    bool dealRcvData(char *data, int len);
    void setModuleList(QList<md_cfg_t> list);

signals:
    void success();
    void errorOccurred();

private:
    QList<md_cfg_t> m_moduleList;
};

} // namespace commtask
} // namespace BD
} // namespace qv
