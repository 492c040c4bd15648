// The project container (".tvp"): a stream of (file name, bytes) members, with the
// sub-folders packed by 7-Zip. Opening unpacks into a fresh temporary project
// folder; saving stages everything in a fresh folder and packs it.
#include "project.h"

#include "projectfiles_p.h"
#include "projecthost.h"

#include "appdataroot.h"
#include "datacenterinterface.h"
#include "domain.h"
#include "safefile.h"
#include "sevenzip.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QTemporaryFile>
#include <spdlog/spdlog.h>

using compiled::SevenZip;

namespace {
qint64 g_etherCatUnpackLimit = qint64(128) << 20;
} // namespace

qint64 project::etherCatUnpackLimit()
{
    return g_etherCatUnpackLimit;
}

void project::setEtherCatUnpackLimit(qint64 bytes)
{
    g_etherCatUnpackLimit = bytes;
}

bool project::open(const QString &path)
{
    m_error.clear();
    m_openReports.clear();
    m_lostAtOpen.clear();
    m_keptMembers.clear();
    compiled::DataCenterInterface::onDBEvent(compiled::LoadProject, QString());
    const bool opened =
        path.endsWith(QLatin1String(".tvm")) ? loadIndexFile(path, QString()) : openContainer(path);
    if (opened)
        noteDiskState();
    return opened;
}

namespace {

QString trProject(const char *text)
{
    return QCoreApplication::translate("project", text);
}

QByteArray contentHash(QIODevice &in)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&in);
    return hash.result();
}

QByteArray contentHash(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? contentHash(file) : QByteArray();
}

} // namespace

bool project::openContainer(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The project file %1 cannot be read.").arg(path));
    const QString work = ::workFolder();
    if (work.isEmpty())
        return fail(QStringLiteral("The work folder cannot be used."));
    const QString target = work + ::randomString(10);
    if (!::ensurePath(target))
        return fail(QStringLiteral("The folder %1 cannot be created.").arg(target));

    // A refused container leaves nothing behind.
    auto refuse = [&](const QString &message) {
        file.close();
        ::removeDirRecursively(target);
        return fail(message);
    };
    const QString shown = QFileInfo(path).fileName();
    QStringList indexes;
    // What the EtherCAT archives unpacked so far, all of them counted together.
    qint64 unpacked = 0;
    // Each member's content hash, so that a member met again is compared with the copy
    // already taken.
    QHash<QString, QByteArray> taken;
    const QString error = projectfiles::readMembers(
        file, shown, [&](const QString &name, projectfiles::MemberBytes &data) -> QString {
            const QString member = target + QLatin1Char('/') + name;
            if (taken.contains(name)) {
                // The same bytes twice are one member; two different copies refuse the
                // file, which keeps both: opening would have to drop one of them.
                QTemporaryFile copy(work + QStringLiteral("copyXXXXXX"));
                if (!copy.open() || !data.copyTo(copy))
                    return QStringLiteral("The project file %1 is damaged.").arg(shown);
                copy.seek(0);
                if (contentHash(copy) != taken.value(name))
                    return twoCopiesRefusal(shown, name);
                m_openReports << trProject("The project file %1 holds %2 twice; the copies are "
                                           "the same and the project keeps one.")
                                     .arg(shown, name);
                return QString();
            }
            if (name.endsWith(QLatin1String("tvm")))
                indexes << name;
            QFile out(member);
            if (out.exists())
                out.remove();
            if (!out.open(QIODevice::WriteOnly))
                return QString();
            // A piece at a time: a large program file is never held whole.
            bool writeFailed = false;
            const bool copied = data.copyTo(out, &writeFailed);
            out.close();
            if (!copied)
                return writeFailed ? QStringLiteral("%1 could not be written.").arg(member)
                                   : QStringLiteral("The project file %1 is damaged.").arg(shown);
            taken.insert(name, contentHash(member));
            if (member.endsWith(QLatin1String("EtherCat.7z"))) {
                // The archive may only recreate the EtherCat folder, not replace members.
                QString error;
                QStringList entries;
                QList<qint64> sizes;
                if (SevenZip::listSafeEntries(member, &entries, &error, &sizes)) {
                    // Compared by path component: "EtherCatX/x.xml" is a sibling folder.
                    for (const QString &e : qAsConst(entries))
                        if (e.section(QLatin1Char('/'), 0, 0) != QLatin1String("EtherCat"))
                            error = QStringLiteral("it holds \"%1\" outside the EtherCat folder.")
                                        .arg(e);
                    // Sizes from the listing: nothing is written before the bound is known
                    // to hold.
                    for (int i = 0; error.isEmpty() && i < entries.size(); ++i) {
                        unpacked += sizes.value(i);
                        if (unpacked > g_etherCatUnpackLimit)
                            error = QCoreApplication::translate(
                                        "project",
                                        "\"%1\" (%2 bytes) takes the project's EtherCAT files "
                                        "beyond the %3 bytes allowed.")
                                        .arg(entries.at(i))
                                        .arg(sizes.value(i))
                                        .arg(g_etherCatUnpackLimit);
                    }
                }
                if (!error.isEmpty() || !SevenZip::extract(member, target, &error))
                    return QStringLiteral("The EtherCAT files of %1 were not unpacked: %2")
                        .arg(shown, error);
                QFile::remove(member);
            }
            return QString();
        });
    if (!error.isEmpty())
        return refuse(error);
    file.close();
    const QString index = chooseIndexMember(indexes, path);
    if (index.isEmpty())
        return refuse(QStringLiteral("The project file %1 holds no project index.").arg(shown));
    // Another index is not read, and goes back into the file as it came.
    for (const QString &other : qAsConst(indexes)) {
        if (other == index)
            continue;
        m_keptMembers << other;
        m_openReports << trProject("The project file %1 holds a second project index %2, which "
                                   "was not read; it is kept in the project file.")
                             .arg(shown, other);
    }
    if (!loadIndexFile(path, target + QLatin1Char('/') + index)) {
        // A damaged index refuses the container too: its unpacked members go.
        ::removeDirRecursively(target);
        m_workDir.clear();
        return false;
    }
    return true;
}

QString project::twoCopiesRefusal(const QString &shown, const QString &name)
{
    return trProject("The project file %1 holds two different copies of %2; it was not opened, "
                     "so that neither is lost.")
        .arg(shown, name);
}

QString project::chooseIndexMember(const QStringList &indexes, const QString &path)
{
    // The one the program writes for this file name; a file renamed by hand holds its
    // old name's index.
    const QString own = indexMemberBase(path) + QStringLiteral(".tvm");
    return indexes.contains(own) ? own : indexes.value(0);
}

// Copies the project's side files from the program's data area into folder, named
// after the saved project (name).
bool project::copySideFiles(const QString &name, const QString &folder)
{
    const QString p = this->name();
    if (!SevenZip::isPlainFileName(p))
        return true;
    QString error;
    auto copy = [&](const QString &source, const QString &target) {
        if (!QFileInfo(source).isFile())
            return true;
        if (projectfiles::copyReplacing(source, target, &error))
            return true;
        return fail(error);
    };
    if (!copy(appProjectPath() + QStringLiteral(".xml"),
              folder + QLatin1Char('/') + name + QStringLiteral(".xml")))
        return false;
    const QString iniFolder = tv::appDataPath(QStringLiteral("ini"));
    const QString ini = iniFolder + QLatin1Char('/') + p + QStringLiteral(".ini");
    if (!copy(ini, folder + QLatin1Char('/') + name + QStringLiteral(".ini")))
        return false;
    if (!QFileInfo(ini).isFile())
        return true;
    const QStringList groups = QSettings(ini, QSettings::IniFormat).childGroups();
    for (const QString &group : groups) {
        // A group names an EtherCAT device file in the xml folder, nothing else.
        if (!SevenZip::isPlainFileName(group)) {
            SPDLOG_WARN("ignoring the group \"{}\" of {}: not a file name", group.toStdString(),
                        ini.toStdString());
            continue;
        }
        if (!copy(tv::appDataPath(QStringLiteral("xml/")) + group,
                  folder + QStringLiteral("/EtherCat/") + group))
            return false;
    }
    return true;
}

bool project::saveProject(const QString &name, QString containerPath, bool autosave)
{
    m_error.clear();
    const QString work = ::workFolder();
    if (work.isEmpty())
        return fail(QStringLiteral("The work folder cannot be used."));
    const QString staging = work + ::randomString(10);
    if (QFileInfo::exists(staging))
        ::removeDirRecursively(staging);
    if (!::ensurePath(staging))
        return fail(QStringLiteral("The folder %1 cannot be created.").arg(staging));
    // Whatever fails, the previous container stays as it was.
    auto abandon = [&](const QString &message) {
        ::removeDirRecursively(staging);
        return fail(message.isEmpty() ? m_error : message);
    };

    const bool toIndex = containerPath.endsWith(QLatin1String(".tvm"));
    // The staged files only feed the container and go with the folder, which a save to
    // an index keeps.
    const tv::ScratchFolder scratch(toIndex ? QString() : staging);

    if (!writeIndex(staging + QLatin1Char('/') + name + QStringLiteral(".tvm"), staging))
        return abandon(QString());
    ProjectHost *host = projectHost();
    // A writer in between reports only false; the safe writer keeps the reason.
    auto withCause = [](const QString &text) {
        const QString cause = tv::takeLastSafeWriteFailure();
        return cause.isEmpty() ? text + QLatin1Char('.') : text + QStringLiteral(": ") + cause;
    };
    if (host && !host->saveElementWindow(5, QStringLiteral("Data Block"), staging))
        return abandon(withCause(QStringLiteral("The data block could not be saved")));
    ::ensurePath(staging + QStringLiteral("/EtherCat"));
    if (!copySideFiles(name, staging))
        return abandon(QString());
    if (host && !host->saveSectionFiles(staging))
        return abandon(withCause(QStringLiteral("The project settings could not be saved")));
    // The files of elements removed or renamed since the project opened were carried
    // with the rest: the saved project holds its own elements only.
    for (const QString &gone : elementFilesAtOpen())
        if (!m_writtenElementFiles.contains(gone))
            QFile::remove(staging + QLatin1Char('/') + gone);
    for (const QString &kept : qAsConst(m_keptMembers)) {
        const QString to = staging + QLatin1Char('/') + kept;
        QString error;
        if (!QFileInfo::exists(to) &&
            !projectfiles::copyReplacing(m_workDir + QLatin1Char('/') + kept, to, &error))
            return abandon(error);
    }
    // Modules edited by hand over a file that could not be read go in its place once
    // the user agrees.
    auto keepOrReplace = [this](compiled::ModuleDomain *domain, RefusedFile kind) {
        if (domain->keepsRefusedFile() && domain->editedSinceLoad() &&
            replacesRefusedFile(nullptr, kind))
            domain->contentReplaced();
    };
    if (compiled::ExtensionConfigDomain *modules =
            compiled::DataCenterInterface::extensionConfig()) {
        keepOrReplace(modules, RefusedFile::ExpansionModules);
        if (!modules->saveToFolder(staging))
            return abandon(withCause(QStringLiteral("The expansion modules could not be saved")));
    }
    if (compiled::ConfigBDDomain *board = compiled::DataCenterInterface::configBD()) {
        keepOrReplace(board, RefusedFile::Board);
        if (!board->saveToFolder(staging))
            return abandon(withCause(QStringLiteral("The board could not be saved")));
    }

    if (toIndex)
        containerPath = containerPath.chopped(4) + QStringLiteral(".tvp");

    // The new container is written beside the old one and replaces it only when complete.
    tv::SafeFile container(containerPath);
    if (!container.open())
        return abandon(QStringLiteral("The project file %1 cannot be written: %2")
                           .arg(containerPath, container.cause()));
    // Each member copied a piece at a time: the save never holds a program file whole.
    auto put = [&](const QString &memberName, QFile &member) {
        return projectfiles::writeMember(container, memberName, member, member.size()) &&
               !container.failed();
    };
    auto notWritten = [&]() {
        const QString cause = container.cause();
        container.cancel();
        return abandon(
            cause.isEmpty()
                ? QStringLiteral("The project file %1 could not be written.").arg(containerPath)
                : QStringLiteral("The project file %1 could not be written: %2")
                      .arg(containerPath, cause));
    };
    const auto entries = QDir(staging).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : entries) {
        if (fi.isDir()) {
            const QString archive = staging + QStringLiteral("/xml.7z");
            QString error;
            if (!SevenZip::pack(staging, archive, {fi.fileName()}, &error)) {
                container.cancel();
                return abandon(QStringLiteral("The folder %1 could not be packed: %2")
                                   .arg(fi.fileName(), error));
            }
            QFile packed(archive);
            if (!packed.open(QIODevice::ReadOnly)) {
                container.cancel();
                return abandon(
                    QStringLiteral("The folder %1 could not be packed.").arg(fi.fileName()));
            }
            const bool written = put(fi.fileName() + QStringLiteral(".7z"), packed);
            packed.close();
            QFile::remove(archive);
            if (!written)
                return notWritten();
        } else {
            QFile member(fi.filePath());
            if (!member.open(QIODevice::ReadOnly)) {
                container.cancel();
                return abandon(QStringLiteral("%1 could not be read.").arg(fi.filePath()));
            }
            if (!put(fi.fileName(), member))
                return notWritten();
        }
    }
    if (!container.commit())
        return notWritten();
    if (!toIndex)
        ::removeDirRecursively(staging);
    // The autosave copy of this container; a name without ".tvp" has none (and must
    // not name the container just written).
    if (!autosave && containerPath.endsWith(QLatin1String(".tvp")))
        ::removeFile(containerPath.chopped(4) + QStringLiteral("_tolvex_temp.tvp"));
    return true;
}

bool project::save(bool replaceChangedFile)
{
    if (!replaceChangedFile && changedOnDisk())
        return fail(trProject("The project file %1 was changed on disk since this project was "
                              "opened or last saved; it was not replaced.")
                        .arg(savedContainerPath()));
    if (!agreesToWriteWithoutLosses())
        return fail(trProject("The project file %1 was not saved: it keeps what this project "
                              "lacked when it was opened.")
                        .arg(savedContainerPath()));
    if (!saveProject(indexMemberBase(savedContainerPath()), m_path, false))
        return false;
    m_lostAtOpen.clear();
    noteDiskState();
    emit saved();
    return true;
}

bool project::saveAs(const QString &newPath)
{
    if (!saveProject(indexMemberBase(newPath), newPath, false))
        return false;
    // The opened file stays as it was; the project goes on from one that holds what it shows.
    m_lostAtOpen.clear();
    emit saved();
    return true;
}

bool project::agreesToWriteWithoutLosses()
{
    if (m_lostAtOpen.isEmpty())
        return true;
    const QString text =
        trProject("When it was opened, the project file %1 lacked %2 (see the output window). "
                  "Save the project without it? The file will no longer hold it.")
            .arg(QFileInfo(savedContainerPath()).fileName(),
                 m_lostAtOpen.join(QStringLiteral(", ")));
    return tv::ui::question(nullptr, trProject("Tip"), text) == tv::ui::UI::Yes;
}

bool project::autoSave()
{
    const QString temp =
        projectDir() + QLatin1Char('/') + name() + QStringLiteral("_tolvex_temp.tvp");
    m_autoSaving = true;
    const bool saved = saveProject(indexMemberBase(temp), temp, true);
    m_autoSaving = false;
    return saved;
}
