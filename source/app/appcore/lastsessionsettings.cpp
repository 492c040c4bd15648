/*
 * Holds the last-session values in memory and mirrors them to an ini file whose path must be set
 * first; without a path the values still work but nothing is read or written. load() fills the
 * members once, and after that each effective change rewrites the whole group through persist()
 * and save(). Calls that change nothing return without touching the file.
 */
#include "lastsessionsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
// Must match the section header that ensureFile() writes as literal text.
const char *const kGroup = "MostRecentUsedFiles";
}

LastSessionSettings::LastSessionSettings() = default;

bool LastSessionSettings::ensureFile() const
{
    if (m_filePath.isEmpty())
        return false;
    if (QFileInfo::exists(m_filePath))
        return true;
    QFile f(m_filePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.write("[MostRecentUsedFiles]\n");
    return true;
}

void LastSessionSettings::load()
{
    if (!ensureFile())
        return;
    QSettings s(m_filePath, QSettings::IniFormat);
    m_recentFiles.clear();
    const int n = s.beginReadArray(QLatin1String(kGroup));
    // The single values sit beside the array entries in the same group, so they are read before
    // setArrayIndex(), which would make QSettings look for them inside an entry.
    m_plcMode = s.value(QStringLiteral("plcMode")).toString();
    m_codeMode = s.value(QStringLiteral("codeMode")).toInt();
    m_connectType = s.value(QStringLiteral("connectType")).toString();
    m_ipAddress = s.value(QStringLiteral("ipAddress")).toString();
    m_serialPort = s.value(QStringLiteral("serialPort")).toString();
    // The menu has room for five; a larger size in the file is not trusted.
    for (int i = 0; i < qMin(n, kMaxRecentFiles); ++i) {
        s.setArrayIndex(i);
        m_recentFiles.append(s.value(QStringLiteral("name")).toString());
    }
    s.endArray();
}

void LastSessionSettings::save()
{
    if (!ensureFile())
        return;
    QSettings s(m_filePath, QSettings::IniFormat);
    s.beginWriteArray(QLatin1String(kGroup));
    // Empties the group, and only this group since the array is already open. Otherwise a list
    // shrunk from five files to two would leave entries 3 to 5 behind.
    s.remove(QString());
    s.setValue(QStringLiteral("plcMode"), m_plcMode);
    s.setValue(QStringLiteral("codeMode"), m_codeMode);
    s.setValue(QStringLiteral("connectType"), m_connectType);
    s.setValue(QStringLiteral("ipAddress"), m_ipAddress);
    s.setValue(QStringLiteral("serialPort"), m_serialPort);
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("name"), m_recentFiles.at(i));
    }
    // No size was given at the start, so QSettings writes it here from the highest index used;
    // load() relies on it.
    s.endArray();
}

// Each change is written at once: a program that ends without its exit (a crash, a kill)
// still leaves the list and the last link as the user had them.
void LastSessionSettings::persist()
{
    if (!m_filePath.isEmpty())
        save();
}

void LastSessionSettings::setLastProject(const QString &plcMode, int codeMode)
{
    if (m_plcMode == plcMode && m_codeMode == codeMode)
        return;
    m_plcMode = plcMode;
    m_codeMode = codeMode;
    persist();
}

void LastSessionSettings::lastProject(QString &plcMode, int &codeMode) const
{
    plcMode = m_plcMode;
    codeMode = m_codeMode;
}

void LastSessionSettings::setConnection(const QString &connectType, const QString &ipAddress,
                                        const QString &serialPort)
{
    if (m_connectType == connectType && m_ipAddress == ipAddress && m_serialPort == serialPort)
        return;
    m_connectType = connectType;
    m_ipAddress = ipAddress;
    m_serialPort = serialPort;
    persist();
}

void LastSessionSettings::connection(QString &connectType, QString &ipAddress,
                                     QString &serialPort) const
{
    connectType = m_connectType;
    ipAddress = m_ipAddress;
    serialPort = m_serialPort;
}

void LastSessionSettings::addRecentFile(const QString &path)
{
    // Removing first makes a known file move up instead of appearing twice: A B C D E with C added
    // becomes C A B D E, while adding F gives F A B C D. Paths are compared as exact text, so two
    // spellings of one file are two entries.
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > kMaxRecentFiles)
        m_recentFiles.removeLast();
    persist();
}

void LastSessionSettings::removeRecentFile(const QString &path)
{
    // removeAll() returns the number removed, so an unknown path causes no write.
    if (m_recentFiles.removeAll(path))
        persist();
}

void LastSessionSettings::clearRecentFiles()
{
    if (m_recentFiles.isEmpty())
        return;
    m_recentFiles.clear();
    persist();
}
