#pragma once

#include <QString>

#include <functional>

namespace tvlink {

// Fixed waits, intervals and retry counts of the controller link. The program keeps
// these values; tests shorten them.
struct LinkTimings
{
    int tcpWaitMs = 3000;          // one socket read or write wait
    int serialMaxEmptyReads = 300; // empty reads before a serial exchange times out
    int ethernetMaxEmptyReads = 3; // the same over Ethernet
    int emptyReadSleepMs = 10;     // between two empty reads, and after CONTINUT_READ
    int writeRetries = 3;          // rewrites of a frame that could not be written
    int writeRetryMs = 50;
    int afterWriteMs = 5;
    int noFrameSleepMs = 100; // no frame to send, READ_RETRY, WAIT_1S
    int reopenPauseMs = 1000; // before an Ethernet link is reopened
    int reopenAttempts = 5;
    int reopenRetryMs = 100;
    int monitorIntervalMs = 100; // online monitor pacing when the variable is not set
    int exchangeWaitMs = 60000;  // longest wait of the GUI thread for an exchange
    int progressDelayMs = 500;   // a wait longer than this shows the progress box
    int progressPollMs = 50;     // how often a wait checks its limit and Cancel
    int serialProbeMs = 20;      // ENQ probe and baud switch of the serial link
    int serialSwitchEnqMs = 10;
    int recoverListenMs = 60000; // forced clearance: longest wait for the announcement
    int questionWaitMs = 10000;  // after WAIT_1S: longest wait for the GUI thread to take
                                 // up the question the step raised
};

LinkTimings &timings();

// An integer environment variable: the decimal value of the whole text, else the default.
int envInt(const char *name, int defaultValue);

// Where the Ethernet link connects: the application provides the target of its
// connection settings. Without a provider the target is empty and connecting fails.
using EthernetTargetProvider = std::function<void(QString &ip, int &port)>;
void setEthernetTargetProvider(EthernetTargetProvider provider);
void ethernetTarget(QString &ip, int &port);

// Frame bytes for a log line: lower-case hexadecimal, or a placeholder for frames that
// carry a controller password.
std::string frameForLog(const QByteArray &bytes, bool hidden);

} // namespace tvlink
