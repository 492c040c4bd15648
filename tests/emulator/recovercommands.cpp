// The controller's side of the forced clearance: it announces itself unasked with a plain
// text line and confirms the answer with another.
#include "controller.h"

#include <QMutexLocker>

namespace tvemu {

namespace {
const QByteArray Announcement("tv?recover\r\n");
const QByteArray Answer("tv!recover\r\n");
const QByteArray Success("tv:success\r\n");
} // namespace

void Controller::resetRecoverFirmwareEtherCat()
{
    m_unsolicited.clear();
    m_recoverAnnounced = false;
    m_recoverAnswers = 0;
    m_recoverConfirmation = Success;
    m_firmwareLength = -1;
    m_firmwareImage.clear();
    m_installedFirmware.clear();
    m_firmwareInstalls = 0;
}

void Controller::announceRecover()
{
    QMutexLocker lock(&m_mutex);
    m_unsolicited += Announcement;
    m_recoverAnnounced = true;
}

QByteArray Controller::takeUnsolicited()
{
    QMutexLocker lock(&m_mutex);
    const QByteArray out = m_unsolicited;
    m_unsolicited.clear();
    return out;
}

int Controller::recoverAnswers() const
{
    QMutexLocker lock(&m_mutex);
    return m_recoverAnswers;
}

void Controller::setRecoverConfirmation(const QByteArray &line)
{
    QMutexLocker lock(&m_mutex);
    m_recoverConfirmation = line;
}

bool Controller::isRecoverLine(const QByteArray &frame) const
{
    return frame.startsWith("tv") && frame.endsWith('\n');
}

QByteArray Controller::recoverLine(const QByteArray &frame)
{
    // Only the answer to an announcement is confirmed; anything else goes unanswered.
    if (frame != Answer || !m_recoverAnnounced)
        return {};
    m_recoverAnnounced = false;
    ++m_recoverAnswers;
    return m_recoverConfirmation;
}

void Controller::installRecoverCommands() {}

} // namespace tvemu
