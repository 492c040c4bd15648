/*
 * Manages the folders and configuration domains of the running instance, and backs up or restores
 * its data files. LoadProject or NewProject clears old folders, makes a new key and locks the new
 * folder; InitProject then opens the domains in it, so it has to come after one of them.
 * instanceHashString names both the database folder and the workspace folder, and so every path of
 * the current instance depends on it. CloseProject deletes the domains but leaves the key, the
 * folders and the lock, which the next wipe releases.
 */
#include "datacenterinterface.h"

#include "sevenzip.h"

#include "appdataroot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <spdlog/spdlog.h>
#include <memory>
#include <stdexcept>

namespace compiled {

QString DataCenterInterface::instanceHashString;
AxisConfigDomain *DataCenterInterface::axisConfigDomain = nullptr;
ExtensionConfigDomain *DataCenterInterface::extensionConfigDomain = nullptr;
ConfigBDDomain *DataCenterInterface::configBDDomain = nullptr;
Domain *DataCenterInterface::langCMainDomain = nullptr;

namespace {

const char *const kLockName = ".instance.lock";

// The lock this process holds on its current instance folder.
std::unique_ptr<QLockFile> g_instanceLock;

QString root()
{
    return tv::appDataRoot();
}

// True when another running process holds the instance folder's lock.
bool heldByOtherInstance(const QString &instanceDir)
{
    const QString lockPath = instanceDir + QLatin1Char('/') + QLatin1String(kLockName);
    if (!QFileInfo::exists(lockPath))
        return false;
    QLockFile probe(lockPath);
    probe.setStaleLockTime(0); // only a dead holder makes a lock stale
    // The probe does not wait. Getting the lock proves that nobody held it, and it is given back
    // at once because the probe is only a question.
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}

// Removes every instance folder below dbRoot and wksRoot that no other running
// instance holds; the folders of other instances and their workspaces stay.
void wipe()
{
    // This has to come before the probing below: a lock still held by this process would look like
    // another instance's, and our old folder would be kept.
    g_instanceLock.reset(); // our own earlier instance goes with the rest
    const QString dbRoot = DataCenterInterface::dataDBRoot();
    const QString wksRoot = DataCenterInterface::langcWksRoot();
    QStringList keep;
    QDir db(dbRoot);
    if (db.exists()) {
        const auto entries =
            db.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &fi : entries) {
            // A link is never probed or entered; it falls through to QFile::remove, which deletes
            // the link and leaves its target alone.
            if (fi.isDir() && !fi.isSymLink() && heldByOtherInstance(fi.absoluteFilePath())) {
                keep << fi.fileName();
                continue;
            }
            if (fi.isDir() && !fi.isSymLink())
                QDir(fi.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(fi.absoluteFilePath());
        }
        if (keep.isEmpty())
            db.rmdir(dbRoot);
    }
    QDir wks(wksRoot);
    if (wks.exists()) {
        const auto entries = wks.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
        for (const QFileInfo &fi : entries) {
            // Workspaces have no lock of their own. A workspace folder bears the same key as its
            // database folder, so the names kept in the first pass decide here.
            if (keep.contains(fi.fileName()))
                continue;
            if (fi.isDir() && !fi.isSymLink())
                QDir(fi.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(fi.absoluteFilePath());
        }
        if (keep.isEmpty())
            wks.rmdir(wksRoot);
    }
}

// Why domains of the last InitProject stayed closed.
QStringList g_openFailures;

template <typename T>
void openDomain(T *&member, const QString &dir, const char *name)
{
    try {
        // member is assigned only after the constructor has returned. If it throws, a member that
        // closeDomain has set to null stays null, the reason is recorded and the next domain is
        // still tried.
        T *d = new T(dir);
        member = d;
    } catch (const std::exception &e) {
        SPDLOG_WARN("exception: {0}", e.what());
        g_openFailures << QStringLiteral("%1: %2").arg(QLatin1String(name),
                                                       QString::fromUtf8(e.what()));
    }
}

template <typename T>
void closeDomain(T *&member)
{
    if (member) {
        delete member;
        // Resetting the pointer lets the function run again on a closed domain without a second
        // delete.
        member = nullptr;
    }
}

// Copies source into target (created when missing); false at the first failure.
bool copyDirectoryFiles(const QString &source, const QString &target, bool overwrite)
{
    QDir targetDir(target);
    // mkdir makes just the last folder of the path, so the parent of target must exist already.
    if (!targetDir.exists() && !targetDir.mkdir(targetDir.absolutePath()))
        return false;
    const auto entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : entries) {
        const QString dest = targetDir.filePath(fi.fileName());
        if (fi.isSymLink())
            continue; // never follow a link out of the instance folder
        if (fi.isDir()) {
            if (!copyDirectoryFiles(fi.filePath(), dest, overwrite))
                return false;
            continue;
        }
        // QFile::copy does not replace a file, so the old one is removed first. Without overwrite,
        // an existing file makes the copy fail and ends the whole run with false.
        if (overwrite && QFileInfo::exists(dest))
            targetDir.remove(fi.fileName());
        if (!QFile::copy(fi.filePath(), dest))
            return false;
    }
    return true;
}

} // namespace

// The time gives 17 digits, so a suffix of 8 makes a key of 25 characters and one of 10 a key of
// 27. The remainder by 36 stays within the letters and digits and never reaches the closing zero
// of the array.
QString DataCenterInterface::makeInstanceKey(int suffixLength)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QDateTime now = QDateTime::currentDateTime();
    QString key = now.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    QRandomGenerator gen(static_cast<quint32>(now.toMSecsSinceEpoch() & 0xFFFFFFFF));
    for (int i = 0; i < suffixLength; ++i)
        key.append(QLatin1Char(alphabet[gen.generate() % 36]));
    return key;
}

QString DataCenterInterface::dataRoot()
{
    return root() + QStringLiteral("/data");
}

QString DataCenterInterface::dataDBRoot()
{
    return root() + QStringLiteral("/data/db");
}

// Names an instance folder only once LoadProject or NewProject has set the key.
QString DataCenterInterface::dataDBCurrentDir()
{
    return dataDBRoot() + QLatin1Char('/') + instanceHashString;
}

QString DataCenterInterface::langcEnvRoot()
{
    return root() + QStringLiteral("/langc");
}

QString DataCenterInterface::langcWksRoot()
{
    return langcEnvRoot() + QStringLiteral("/wks");
}

QString DataCenterInterface::langcWksCurrentDir()
{
    return langcWksRoot() + QLatin1Char('/') + instanceHashString;
}

void DataCenterInterface::onDBEvent(DBEventType event, QString text)
{
    Q_UNUSED(text);
    // Indexed by the event's number, so the names must stand in the order of DBEventType. A new
    // event also needs the limit of 5 below raised, or it is dropped without a log entry.
    static const char *const names[] = {"InitAPP",     "UninitApp",  "InitProject",
                                        "LoadProject", "NewProject", "CloseProject"};
    const int e = static_cast<int>(event);
    if (e < 0 || e > 5)
        return;
    SPDLOG_INFO("{}", names[e]);
    switch (event) {
    case InitAPP: wipe(); break;
    case UninitApp: break;
    case LoadProject:
    case NewProject: {
        // Must run before the new key and folders are made, since it would delete a new folder
        // that is not locked yet.
        wipe();
        instanceHashString = makeInstanceKey(event == LoadProject ? 8 : 10);
        // The folder has to exist before the lock file can be created in it.
        QDir().mkpath(dataDBCurrentDir());
        QDir().mkpath(langcWksCurrentDir());
        auto lock = std::make_unique<QLockFile>(dataDBCurrentDir() + QLatin1Char('/') +
                                                QLatin1String(kLockName));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0))
            g_instanceLock = std::move(lock);
        else
            SPDLOG_WARN("instance folder {} could not be locked", dataDBCurrentDir().toStdString());
        break;
    }
    case InitProject: {
        const QString dir = dataDBCurrentDir();
        // Domains of an earlier InitProject are closed first, so that their
        // connections are not replaced while open.
        closeDomain(axisConfigDomain);
        closeDomain(extensionConfigDomain);
        closeDomain(configBDDomain);
        // Cleared before opening, so the list speaks of this attempt alone. A domain that fails
        // leaves its pointer null while the others may be open, so users must test the pointer, as
        // extensionDatabase does.
        g_openFailures.clear();
        openDomain(axisConfigDomain, dir, "axis_config");
        openDomain(extensionConfigDomain, dir, "extension_config");
        openDomain(configBDDomain, dir, "config_BD");
        break;
    }
    case CloseProject:
        g_openFailures.clear();
        closeDomain(langCMainDomain);
        closeDomain(axisConfigDomain);
        closeDomain(extensionConfigDomain);
        closeDomain(configBDDomain);
        break;
    }
}

QStringList DataCenterInterface::openFailures()
{
    return g_openFailures;
}

// Copies files to files_shadow and packs that copy, which gives the entries the prefix that
// restore insists on. Returns the absolute path of the archive, or an empty string when there is
// no files folder or a step fails.
QString DataCenterInterface::backup()
{
    const QString dir = dataDBCurrentDir();
    const QString source = dir + QStringLiteral("/files");
    if (!QFileInfo(source).isDir())
        return QString();
    const QString shadow = dir + QStringLiteral("/files_shadow");
    // Files left from an earlier run would otherwise be packed along, even if they are gone from
    // files by now.
    if (QFileInfo::exists(shadow))
        QDir(shadow).removeRecursively();
    if (!copyDirectoryFiles(source, shadow, true)) {
        SPDLOG_WARN("backup: copying {} failed", source.toStdString());
        return QString();
    }
    const QString archive = QFileInfo(dir + QStringLiteral("/data_db_files.7z")).absoluteFilePath();
    if (QFileInfo::exists(archive))
        QFile::remove(archive);
    QString error;
    if (!SevenZip::pack(dir, archive, {QStringLiteral("files_shadow")}, &error)) {
        SPDLOG_WARN("backup: {}", error.toStdString());
        // Removes what a failed pack may have left, so that no partial archive stays under the
        // expected name.
        QFile::remove(archive);
        return QString();
    }
    return archive;
}

// Works in the order check, unpack, replace: files is removed only after the archive has been
// unpacked into files_shadow. A false from the last copy therefore comes when the old files are
// already gone, but the unpacked copy is still in files_shadow.
bool DataCenterInterface::restore(QString path)
{
    const QString dir = QFileInfo(dataDBCurrentDir()).absoluteFilePath();
    QString error;
    // Check the archive before anything is removed.
    QStringList entries;
    if (!SevenZip::listSafeEntries(path, &entries, &error)) {
        SPDLOG_WARN("restore: {}", error.toStdString());
        return false;
    }
    for (const QString &e : entries) {
        // The slash in the prefix matters: "files_shadow/a" is accepted, while "files_shadow2/a"
        // and "files/a" are refused.
        if (e != QLatin1String("files_shadow") && !e.startsWith(QLatin1String("files_shadow/"))) {
            SPDLOG_WARN("restore: {} is not a data center backup", path.toStdString());
            return false;
        }
    }
    const QString shadow = dir + QStringLiteral("/files_shadow");
    if (QFileInfo::exists(shadow))
        QDir(shadow).removeRecursively();
    // An archive without entries passes the loop above, so the folder itself is checked after
    // unpacking. The old shadow was removed before, which means that a folder found here came from
    // this archive.
    if (!SevenZip::extract(path, dir, &error) || !QFileInfo(shadow).isDir()) {
        SPDLOG_WARN("restore: {}", error.toStdString());
        return false;
    }
    const QString files = dir + QStringLiteral("/files");
    if (QFileInfo::exists(files))
        QDir(files).removeRecursively();
    return copyDirectoryFiles(shadow, files, true);
}

} // namespace compiled
