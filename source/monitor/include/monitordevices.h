#pragma once

#include <QList>
#include <QString>

struct VARIABLE;

// Where the monitor windows read and write device values: the controller model object
// (the protocol library's latest monitored values) while online monitoring runs, the
// simulator's device memory otherwise. Tests install their own.
class MonitorDeviceAccess
{
public:
    virtual ~MonitorDeviceAccess();
    virtual void read(const QString &name, int number, int count, void *buffer) = 0;
    virtual void write(const QString &name, int number, int count, void *buffer) = 0;
    // Keeps the controller's run state current when a pass read nothing.
    virtual void refreshRunState() = 0;
    // Online monitoring: the link's list becomes list and monitoring starts again.
    virtual void relink(QList<VARIABLE> &list) = 0;
    // Stops the communication thread (before the link's list changes).
    virtual void stopLink() = 0;
};

namespace tvmonitor {

// The installed access, else the standard one.
MonitorDeviceAccess &deviceAccess();
// The access over the controller model and the simulator.
MonitorDeviceAccess &standardDeviceAccess();
// Installs access (not owned; null: the standard one). Returns the one before.
MonitorDeviceAccess *setDeviceAccess(MonitorDeviceAccess *access);

} // namespace tvmonitor
