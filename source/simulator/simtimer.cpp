#include "simtimer.h"

simulaterTimer *simulaterTimer::instance()
{
    static simulaterTimer timer;
    return &timer;
}

simulaterTimer::simulaterTimer() = default;

simulaterTimer::~simulaterTimer() = default;

QMap<int, QStringList> *simulaterTimer::listOf(const QString &mnemonic)
{
    if (mnemonic == QLatin1String("OUT"))
        return &timerEntries;
    if (mnemonic == QLatin1String("HOUR"))
        return &hourEntries;
    if (mnemonic == QLatin1String("DHOUR"))
        return &doubleHourEntries;
    if (mnemonic == QLatin1String("ANS"))
        return &annunciatorEntries;
    return nullptr;
}

void simulaterTimer::addTimedInstruction(const QString &mnemonic, int key, const QStringList &operands)
{
    QMap<int, QStringList> *list = listOf(mnemonic);
    if (!list)
        return;
    QMutexLocker lock(&mutex);
    if (!list->contains(key))
        list->insert(key, operands);
}

void simulaterTimer::removeTimedInstruction(const QString &mnemonic, int key)
{
    QMap<int, QStringList> *list = listOf(mnemonic);
    if (!list)
        return;
    QMutexLocker lock(&mutex);
    list->remove(key);
}

QMap<int, QStringList> simulaterTimer::timedInstructions(const QString &mnemonic) const
{
    QMap<int, QStringList> *list = const_cast<simulaterTimer *>(this)->listOf(mnemonic);
    QMutexLocker lock(&mutex);
    return list ? *list : QMap<int, QStringList>();
}

void simulaterTimer::clearTimedInstructions()
{
    QMutexLocker lock(&mutex);
    timerEntries.clear();
    hourEntries.clear();
    doubleHourEntries.clear();
    annunciatorEntries.clear();
}
