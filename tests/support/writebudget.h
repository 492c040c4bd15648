#pragma once

#include "safefile.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <functional>

namespace tvtest {

// A disk that fills up: after bytes more bytes written by any tv::SafeFile writer,
// every write fails with "No space left on device". The budget before comes back at
// the end of the scope.
class WriteBudget
{
public:
    explicit WriteBudget(qint64 bytes)
        : m_previous(tv::safeWriteBudget())
    {
        tv::setSafeWriteBudget(bytes);
    }
    ~WriteBudget() { tv::setSafeWriteBudget(m_previous); }
    WriteBudget(const WriteBudget &) = delete;
    WriteBudget &operator=(const WriteBudget &) = delete;

    qint64 left() const { return tv::safeWriteBudget(); }

    // How many bytes fn writes through the safe writers (on a disk with room).
    static qint64 usedBy(const std::function<void()> &fn)
    {
        constexpr qint64 kRoom = qint64(1) << 40;
        WriteBudget budget(kRoom);
        fn();
        return kRoom - budget.left();
    }

    // The system's words for a full disk.
    static QString noSpace() { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }
    // A message that the file could not be written, ending with the full disk's cause.
    static bool saysFull(const QString &message, const QString &path)
    {
        return message.startsWith(QStringLiteral("The file %1 could not be written.").arg(path)) &&
               message.endsWith(noSpace());
    }

private:
    qint64 m_previous;
};

} // namespace tvtest
