#include "monitordevices.h"

#include "communication.h"
#include "globalstate.h"
#include "plc.h"
#include "simthread.h"
#include "vl408/vl408variable.h"

MonitorDeviceAccess::~MonitorDeviceAccess() = default;

namespace {

class StandardAccess : public MonitorDeviceAccess
{
public:
    void read(const QString &name, int number, int count, void *buffer) override
    {
        if (number < 0 || count <= 0 || !buffer)
            return;
        if (isMonitoring()) {
            if (specificPLC *plc = specificPLC::instance())
                plc->getData(name, number, count, buffer);
            return;
        }
        if (simulaterThread *sim = simulaterThread::instance())
            sim->readDevice(name, number, count, buffer);
    }
    void write(const QString &name, int number, int count, void *buffer) override
    {
        if (number < 0 || count <= 0 || !buffer)
            return;
        if (isMonitoring()) {
            if (specificPLC *plc = specificPLC::instance())
                plc->setData(name, number, count, buffer);
            return;
        }
        if (simulaterThread *sim = simulaterThread::instance())
            sim->writeDevice(name, number, count, buffer);
    }
    void refreshRunState() override
    {
        if (specificPLC *plc = specificPLC::instance())
            plc->refreshRunState();
    }
    void relink(QList<VARIABLE> &list) override
    {
        if (specificPLC *plc = specificPLC::instance())
            plc->addrUpdate(list);
        if (communication *link = communication::instance())
            link->monitorOnLine();
    }
    void stopLink() override
    {
        if (communication *link = communication::instance())
            link->stopThread();
    }
};

MonitorDeviceAccess *&installed()
{
    static MonitorDeviceAccess *a = nullptr;
    return a;
}

} // namespace

namespace tvmonitor {

MonitorDeviceAccess &standardDeviceAccess()
{
    static StandardAccess standard;
    return standard;
}

MonitorDeviceAccess &deviceAccess()
{
    return installed() ? *installed() : standardDeviceAccess();
}

MonitorDeviceAccess *setDeviceAccess(MonitorDeviceAccess *access)
{
    MonitorDeviceAccess *before = installed();
    installed() = access;
    return before;
}

} // namespace tvmonitor
