#pragma once

#include "modext_global.h"
#include "moduleconfig.h"
#include "plcexchange.h"

#include <QList>

namespace qv {
struct CommTaskFRAME_FUN;

namespace extension {
namespace commtask {

// The request of a read ("8"): STX and the command character, completed by feedsum.
MODEXT_EXPORT void getModuleSendFrame(qv::CommTaskFRAME_FUN &frame);
// The controller model and version query.
MODEXT_EXPORT void getModelAndVersionNew(qv::CommTaskFRAME_FUN &frame);

// Reads the module records and the start address of the expansion modules: one
// request, one reply.
class MODEXT_EXPORT ReadFromPLC : public qv::plcexchange::CommandRead
{
    Q_OBJECT
public:
    ReadFromPLC();
    bool decodeModuleList(char *data, int len);
    QList<md_cfg_t> getModuleList();
    unsigned short getStartAddress();

protected:
    void takeText(char *text, int len) override;

private:
    QList<md_cfg_t> m_moduleList;
    quint16 m_startAddress = 1;
};

// Writes the module records and the start address ("5"), acknowledged by ACK.
class MODEXT_EXPORT WriteToPLC : public qv::plcexchange::Exchange
{
    Q_OBJECT
public:
    WriteToPLC();
    bool getSendData(char *buf, int &len) override;
    bool dealRcvData(char *data, int len) override;
    void setModuleList(QList<md_cfg_t> list);
    void setStartAddress(unsigned short address);

    // The runner's request buffer; a longer frame is not sent.
    static constexpr int RequestCapacity = 2048;

private:
    QList<md_cfg_t> m_moduleList;
    quint16 m_startAddress = 1;
    bool m_tooLong = false; // the last request did not fit and was not sent
};

} // namespace commtask
} // namespace extension
} // namespace qv
