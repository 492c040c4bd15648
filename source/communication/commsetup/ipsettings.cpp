/*
 * Checks the controller's address, mask and gateway, moves them between the model object and a
 * section file, and fetches them over the link. These paths share one list order: address, mask,
 * gateway. A fetch begins in start(); then either onAnswer() or the queued conclude() ends it, and
 * m_waiting lets just the first of the two report.
 */
#include "ipsettings.h"

#include "communication.h"
#include "ipv4.h"
#include "plc.h"

#include "elementfile.h"

#include <QDataStream>
#include <QDir>
#include <QMetaObject>

namespace {
constexpr int CommReadOk = 6;
const char *const AnswerTag = "Read IP Info";
const char *const SectionFile = "EthernetConfig.syc";
const char *const SectionTag = "Ip Address";
} // namespace

namespace tvcomm {

// value() gives an empty string for a missing entry, which is no address, so a list with only two
// valid entries returns 2.
int firstInvalidSetting(const QStringList &settings)
{
    for (int i = 0; i < 3; ++i)
        if (!isValidIp(settings.value(i)))
            return i;
    return -1;
}

QStringList storedIpSettings(const QString &netPort)
{
    QStringList settings;
    if (const specificPLC *plc = specificPLC::instance()) {
        if (netPort == QLatin1String("2"))
            plc->getIPAddress2(settings);
        else
            plc->getIPAddress1(settings);
    }
    return settings;
}

bool storeIpSettings(const QString &netPort, const QStringList &settings)
{
    specificPLC *plc = specificPLC::instance();
    if (!plc || firstInvalidSetting(settings) >= 0)
        return false;
    // Only the first three entries were checked, so further ones are dropped before storing.
    const QStringList three = settings.mid(0, 3);
    if (netPort == QLatin1String("2"))
        plc->setIPAddress2(three);
    else
        plc->setIPAddress1(three);
    return true;
}

bool writeIpSection(const QString &folder, const QString &password, const QStringList &settings)
{
    return elementfile::writeFile(QDir(folder).filePath(QLatin1String(SectionFile)),
                                  elementfile::Kind::ParameterSection, password,
                                  [&settings](QDataStream &out) {
                                      out << QString::fromLatin1(SectionTag) << settings.value(0)
                                          << settings.value(1) << settings.value(2);
                                  });
}

bool readIpSection(const QString &folder, const QString &password, QStringList &settings)
{
    elementfile::Reader reader;
    if (reader.open(QDir(folder).filePath(QLatin1String(SectionFile)),
                    elementfile::Kind::ParameterSection, password,
                    QString()) != elementfile::Reader::Ok ||
        reader.firstField() != QLatin1String(SectionTag))
        return false;
    // Local strings take the fields first, so a file cut short leaves the caller's settings as
    // they were.
    QString ip, mask, gateway;
    reader.stream() >> ip >> mask >> gateway;
    if (reader.stream().status() != QDataStream::Ok)
        return false;
    settings = QStringList{ip, mask, gateway};
    return true;
}

} // namespace tvcomm

IpSettingsRead::IpSettingsRead(QObject *parent)
    : QObject(parent)
{
    if (specificPLC *plc = specificPLC::instance())
        connect(plc, &specificPLC::readIpInfo, this, &IpSettingsRead::onAnswer,
                Qt::QueuedConnection);
}

void IpSettingsRead::start(const QString &netPort)
{
    m_done = false;
    m_settings.clear();
    communication *link = communication::instance();
    if (!link || !link->testConnection()) {
        finish(LinkFailed);
        return;
    }
    // Set before the read because the answer can be delivered while readIPInfo() waits, and
    // onAnswer() drops whatever comes when nothing is awaited.
    m_waiting = true;
    link->readIPInfo(netPort);
    // The answer was queued by the communication thread before its exchange ended; this
    // check comes after it.
    QMetaObject::invokeMethod(this, &IpSettingsRead::conclude, Qt::QueuedConnection);
}

void IpSettingsRead::onAnswer(const QStringList &report)
{
    if (!m_waiting)
        return;
    // A good answer has four entries, the tag and the three settings; mid(1) drops the tag.
    if (report.size() == 4 && report.first() == QLatin1String(AnswerTag))
        finish(Read, report.mid(1));
    else
        finish(BadAnswer);
}

// Still waiting here means no answer came: a read that ended well then counts as BadAnswer,
// anything else as LinkFailed.
void IpSettingsRead::conclude()
{
    if (!m_waiting)
        return;
    const communication *link = communication::instance();
    finish(link && link->lastResult() == CommReadOk ? BadAnswer : LinkFailed);
}

void IpSettingsRead::finish(Outcome outcome, const QStringList &settings)
{
    // The state is set before the signal, so a slot can already read outcome() and settings(). A
    // failed test gets here inside start(), so slots must be connected before that call.
    m_waiting = false;
    m_done = true;
    m_outcome = outcome;
    m_settings = settings;
    emit finished(outcome, settings);
}
