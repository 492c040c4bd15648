#pragma once

#include "waitprogress.h"

#include <QElapsedTimer>
#include <QStringList>

namespace tvtest {

// Stands in for the progress box of long waits while it exists: records what a wait
// shows and presses Cancel a set time after the box appeared (never when negative).
class ScriptedWaitProgress : public tv::WaitProgress
{
public:
    explicit ScriptedWaitProgress(int cancelAfterMs = -1)
        : m_cancelAfterMs(cancelAfterMs)
    {
        m_previous = tv::WaitProgress::current();
        tv::WaitProgress::install(this);
    }
    ~ScriptedWaitProgress() override { tv::WaitProgress::install(m_previous); }

    void begin(const QString &text) override
    {
        begins << text;
        m_shown.start();
    }
    bool cancelled() const override
    {
        return m_cancelAfterMs >= 0 && m_shown.isValid() && m_shown.elapsed() >= m_cancelAfterMs;
    }
    void end() override
    {
        ++ends;
        m_shown.invalidate();
    }
    void showMessage(const QString &text) override { messages << text; }

    QStringList begins;
    int ends = 0;
    QStringList messages;

private:
    int m_cancelAfterMs;
    QElapsedTimer m_shown;
    tv::WaitProgress *m_previous = nullptr;
};

} // namespace tvtest
