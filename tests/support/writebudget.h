#pragma once

#include "safefile.h"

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

private:
    qint64 m_previous;
};

} // namespace tvtest
