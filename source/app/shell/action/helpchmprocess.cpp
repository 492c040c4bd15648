/*
 * Runs an external viewer as a child process to show the help file, holding at most one at a time:
 * opening first closes the previous viewer, and destruction closes the last.
 */
#include "helpchmprocess.h"

#include <QProcess>

helpCHMProcess::helpCHMProcess(QObject *parent)
    : QObject(parent)
{}

helpCHMProcess::~helpCHMProcess()
{
    closeHelp();
}

bool helpCHMProcess::openHelp()
{
    closeHelp();
    // Splitting lets the viewer setting carry arguments: "view -n" gives the program "view" and
    // the arguments "-n" and the file.
    QStringList args = QProcess::splitCommand(m_viewer);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    args << m_file;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->start(program, args, QIODevice::ReadOnly);
    return m_process->waitForStarted(3000);
}

void helpCHMProcess::closeHelp()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // The forced kill follows only if the viewer has not ended within a second of being asked.
        if (!m_process->waitForFinished(1000)) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
    delete m_process;
    m_process = nullptr;
}
