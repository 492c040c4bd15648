#pragma once

#include "testtiming.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace tvemu {

// A pty pair made by socat for the serial tests: the program opens client(), the
// emulator serves controller(). Header only: the tests that use it bring Qt Test and the
// test support (its time limits).
class PtyPair
{
public:
    explicit PtyPair(const QString &prefix = QStringLiteral("tvlink"))
        : m_prefix(prefix)
    {}
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool start()
    {
        if (!m_dir.isValid())
            return false;
        m_socat.start(QStringLiteral("socat"),
                      {QStringLiteral("-d"), QStringLiteral("-d"),
                       QStringLiteral("pty,raw,echo=0,link=%1").arg(client()),
                       QStringLiteral("pty,raw,echo=0,link=%1").arg(controller())});
        if (!m_socat.waitForStarted(tvtest::waitMs()))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < tvtest::waitMs()) {
            if (QFileInfo::exists(client()) && QFileInfo::exists(controller()))
                return true;
            if (m_socat.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(10);
        }
        return false;
    }
    // Holds the relay, so that what the program writes waits between the two ends, as it
    // does on a loaded machine; resumeRelay() lets it on.
    bool pauseRelay() { return signalRelay(SIGSTOP); }
    bool resumeRelay() { return signalRelay(SIGCONT); }
    ~PtyPair()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            resumeRelay(); // a held socat would not end on terminate()
            m_socat.terminate();
            if (!m_socat.waitForFinished(2000))
                m_socat.kill();
            m_socat.waitForFinished(2000);
        }
    }
    QString client() const { return m_dir.filePath(m_prefix + QStringLiteral("-client")); }
    QString controller() const { return m_dir.filePath(m_prefix + QStringLiteral("-controller")); }
    QString error() { return QString::fromLocal8Bit(m_socat.readAllStandardError()); }

private:
    bool signalRelay(int signal)
    {
        const qint64 pid = m_socat.processId();
        return pid > 0 && ::kill(static_cast<pid_t>(pid), signal) == 0;
    }

    QString m_prefix;
    QTemporaryDir m_dir;
    QProcess m_socat;
};

} // namespace tvemu
