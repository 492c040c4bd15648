#pragma once

#include "modboard_global.h"
#include "plcexchange.h"

#include <QList>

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

// Reads the board record ("I"): one request, one reply.
class MODBOARD_EXPORT ReadFromPLC : public qv::plcexchange::CommandRead
{
    Q_OBJECT
public:
    ReadFromPLC();
    bool decodeModuleList(char *data, int len);
    QList<md_cfg_t> getModuleList();

protected:
    void takeText(char *text, int len) override;

private:
    QList<md_cfg_t> m_moduleList;
};

// Writes the first record of the list ("H"), or an empty record when there is none;
// acknowledged by ACK.
class MODBOARD_EXPORT WriteToPLC : public qv::plcexchange::Exchange
{
    Q_OBJECT
public:
    WriteToPLC();
    bool getSendData(char *buf, int &len) override;
    bool dealRcvData(char *data, int len) override;
    void setModuleList(QList<md_cfg_t> list);

private:
    QList<md_cfg_t> m_moduleList;
};

} // namespace commtask
} // namespace BD
} // namespace qv
