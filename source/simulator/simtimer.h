#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QStringList>

// The simulated controller's time base and the lists of running timed instructions
// (timers driven by OUT T, hour meters HOUR and DHOUR, annunciator timers ANS). The
// handlers only enter and remove their instructions; the 10 ms tick advances them.
class simulaterTimer : public QObject
{
    Q_OBJECT
public:
    static simulaterTimer *instance();

    // Inserts (key, operands) into the list of "OUT", "HOUR", "DHOUR" or "ANS" unless
    // the key is there already; other mnemonics are ignored.
    void addTimedInstruction(const QString &mnemonic, int key, const QStringList &operands);
    void removeTimedInstruction(const QString &mnemonic, int key);

    // Copies of the lists, for inspection.
    QMap<int, QStringList> timedInstructions(const QString &mnemonic) const;
    void clearTimedInstructions();

private:
    simulaterTimer();
    ~simulaterTimer() override;
    QMap<int, QStringList> *listOf(const QString &mnemonic);

    QMap<int, QStringList> timerEntries;
    QMap<int, QStringList> hourEntries;
    QMap<int, QStringList> doubleHourEntries;
    QMap<int, QStringList> annunciatorEntries;
    mutable QMutex mutex;
};
