/*
 * Works out where a project's EtherCAT files lie and remembers which network files were removed
 * through it. The project name and the base folder come from replaceable callbacks, asked anew on
 * each call, so a change of project takes effect at once. Names pass a plain-file-name check
 * before they become part of a path. An empty string stands for "no such path" throughout, and
 * callers must test for it.
 */
#include "ecathelpers.h"

#include "appdataroot.h"
#include "plainname.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QFileInfo>

#include <spdlog/spdlog.h>

// Accepts ASCII digits only: "12" passes, "-1" and "1.5" do not. Empty text passes too, so a
// caller that needs a number must test for that itself.
bool isDigitsOnly(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool isPlainFileName(const QString &name)
{
    return tv::isPlainFileName(name);
}

bool fileExists(const QString &path)
{
    return QFileInfo::exists(path);
}

namespace {
// A static inside a function is built on first use, so a source can be installed even while other
// static objects are being initialised.
std::function<QString()> &ecatNameSource()
{
    static std::function<QString()> source;
    return source;
}

std::function<QString()> &ecatFolderSource()
{
    static std::function<QString()> source;
    return source;
}

QString networkFolder()
{
    const auto &source = ecatFolderSource();
    // Without an installed source the folder is the one tv::appDataPath gives.
    return source ? source() : tv::appDataPath(QString());
}
} // namespace

QString projectEtherCatIniPath()
{
    const QString name = ecatproject::name();
    return name.isEmpty() ? QString() : ecatproject::settingsPath(networkFolder(), name);
}

void ecatproject::setFolderSource(std::function<QString()> source)
{
    ecatFolderSource() = std::move(source);
}

// With folder "/data" and name "line1" this gives "/data/project/line1", and settingsPath gives
// "/data/ini/line1.ini". Nothing is created or looked up on disk.
QString ecatproject::networkBase(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !isPlainFileName(name))
        return QString();
    return QDir(folder).filePath(QStringLiteral("project/") + name);
}

QString ecatproject::settingsPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !isPlainFileName(name))
        return QString();
    return QDir(folder).filePath(QStringLiteral("ini/") + name + QStringLiteral(".ini"));
}

QString ecatproject::descriptionPath(const QString &folder, const QString &file)
{
    if (folder.isEmpty() || !isPlainFileName(file))
        return QString();
    return QDir(folder).filePath(QStringLiteral("xml/") + file);
}

// Takes no project name: projects sharing a folder share this table.
QString ecatproject::axisTablePath(const QString &folder)
{
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("ini/axisCfig.ini"));
}

QString ecatproject::axisTablePath()
{
    return axisTablePath(networkFolder());
}

QString ecatproject::descriptionPath(const QString &file)
{
    return descriptionPath(networkFolder(), file);
}

void ecatproject::setNameSource(std::function<QString()> source)
{
    ecatNameSource() = std::move(source);
}

QString ecatproject::name()
{
    const auto &source = ecatNameSource();
    const QString name = source ? source() : QString();
    if (name.isEmpty())
        return QString();
    // A rejected name is reported as no name, so the path functions built on it return empty as
    // they do when no project is open.
    if (!isPlainFileName(name)) {
        SPDLOG_WARN("project name '{}' is not a plain file name; no EtherCAT files for it",
                    name.toStdString());
        return QString();
    }
    return name;
}

QString ecatproject::appProjectPath()
{
    const QString name = ecatproject::name();
    return name.isEmpty() ? QString() : networkBase(networkFolder(), name);
}

namespace {
QMutex g_removedMutex;
QSet<QString> g_removed;
} // namespace

bool ecatproject::removeNetwork(const QString &path)
{
    if (path.isEmpty() || !QFile::remove(path))
        return false;
    // Recorded only after the file is really gone; a failed removal leaves no trace in the set.
    // Cleaning makes "a//b" and "a/./b" the same entry as "a/b", but a relative and an absolute
    // path stay different, so callers must keep to one form.
    QMutexLocker lock(&g_removedMutex);
    g_removed.insert(QDir::cleanPath(path));
    return true;
}

bool ecatproject::removedByUser(const QString &path)
{
    QMutexLocker lock(&g_removedMutex);
    // Entries are never taken out of the set. A file created again at the path turns the answer to
    // false through the existence test, and it becomes true again if that file disappears. The
    // record lasts as long as the process.
    return !path.isEmpty() && g_removed.contains(QDir::cleanPath(path)) && !QFileInfo::exists(path);
}

QString ecatproject::downloadFilePath()
{
    // The name only decides whether there is a path at all; the file itself is the same for every
    // project in the folder.
    const QString folder = ecatproject::name().isEmpty() ? QString() : networkFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("eni/eni.xml"));
}
