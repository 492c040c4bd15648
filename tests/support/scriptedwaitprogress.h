#pragma once

#include "waitprogress.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QStringList>

namespace tvtest {

// Stands in for the progress box of long waits while it exists: records what a wait
// shows and presses Cancel a set time after the box appeared (never when negative), or
// once the work reports a set number of parts done (cancelAtProgress).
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
        return m_cancelPressed ||
               (m_cancelAfterMs >= 0 && m_shown.isValid() && m_shown.elapsed() >= m_cancelAfterMs);
    }
    void progress(int done, int total) override
    {
        reports << qMakePair(done, total);
        if (m_cancelAtDone >= 0 && done >= m_cancelAtDone &&
            (m_cancelDuring.isEmpty() || (!begins.isEmpty() && begins.last() == m_cancelDuring)))
            m_cancelPressed = true;
    }
    // Cancel is pressed when the work reports done parts (for example 1: after the first),
    // when during is given only while the box shows that text.
    void cancelAtProgress(int done, const QString &during = QString())
    {
        m_cancelAtDone = done;
        m_cancelDuring = during;
    }
    // Cancel pressed now: seen at the work's next look at the box.
    void pressCancel() { m_cancelPressed = true; }
    void end() override
    {
        ++ends;
        m_shown.invalidate();
    }
    void showMessage(const QString &text) override { messages << text; }

    QStringList begins;
    int ends = 0;
    QStringList messages;
    QList<QPair<int, int>> reports; // done, total

private:
    int m_cancelAfterMs;
    int m_cancelAtDone = -1;
    QString m_cancelDuring;
    bool m_cancelPressed = false;
    QElapsedTimer m_shown;
    tv::WaitProgress *m_previous = nullptr;
};

} // namespace tvtest
