// The one-request jobs of the PLC menu: "PLC Set Time" writes the controller's clock,
// "Cleanup PLC Storage" clears storage areas, each one "CLOCK:" or "STORAGE:" request
// exchange whose end the link reports; "Run" and "Stop" switch the controller.
#pragma once

#include "plcjob.h"

#include <QDate>
#include <QTime>

// A job of one request exchange.
class PlcRequestJob : public PlcJob
{
    Q_OBJECT
public:
    using PlcJob::PlcJob;

protected:
    // Hands the request to the controller model object and starts the exchange.
    void startRequest(const QString &request);
    void interpret(const QStringList &) override {}
};

class PlcClockJob : public PlcRequestJob
{
    Q_OBJECT
public:
    explicit PlcClockJob(QObject *parent = nullptr);

    // "CLOCK:" and second, minute, hour, day, month, year of the century and day of
    // week (1 Monday .. 7 Sunday) in lower-case hexadecimal, joined by "-".
    static QString clockRequest(const QDate &date, const QTime &time);
    // A reply to the read of SD8013..SD8019 (its first entry the read's tag); false
    // when it is no possible date and time.
    static bool parseClockReply(const QStringList &reply, QDate &date, QTime &time);

    // Refused (with the warning to show) when the controller's password encrypts the
    // clock registers: every way to the clock dialog asks this first.
    static PlcJobResult checkClockAccess();

    // Asks for the controller's clock; clockRead() comes with a valid answer,
    // clockUnreadable() with one that holds no possible date and time.
    void readClock();
    void setClock(const QDate &date, const QTime &time);

signals:
    void clockRead(const QDate &date, const QTime &time);
    void clockUnreadable();

private:
    bool m_reading = false;
    bool m_awaiting = false; // a read was asked for and not answered yet
};

// "Run" and "Stop": switches the controller and waits for its answer.
class PlcModeJob
{
public:
    // Succeeded when the controller took the switch.
    static PlcJobResult switchTo(bool run);
};

// The storage areas to clear.
struct PlcStorageParameters
{
    bool all = false; // the whole controller
    bool program = false;
    bool words = false;
    bool bits = false;
    bool modules = false;
    bool ethernet = false;
    bool serial = false;
    bool rs2 = false;
};

class PlcStorageJob : public PlcRequestJob
{
    Q_OBJECT
public:
    explicit PlcStorageJob(QObject *parent = nullptr);

    void setParameters(const PlcStorageParameters &parameters) { m_p = parameters; }
    // The "STORAGE:" request of the chosen areas the model has; empty when none is chosen.
    static QString storageRequest(const PlcStorageParameters &parameters);
    // Refuses nothing chosen, a controller out of reach (the link told the user) and a
    // running controller.
    PlcJobResult prepare();
    void start();

private:
    PlcStorageParameters m_p;
};
