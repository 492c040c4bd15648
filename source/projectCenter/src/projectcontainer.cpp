// The project container (".tvp"): a stream of (file name, bytes) members, with the
// sub-folders packed by 7-Zip. Opening unpacks into a fresh temporary project
// folder; saving stages everything in a fresh folder and packs it.
#include "project.h"

#include "projectfiles_p.h"
#include "projecthost.h"

#include "appdataroot.h"
#include "datacenterinterface.h"
#include "ecathelpers.h"
#include "domain.h"
#include "safefile.h"
#include "sevenzip.h"
#include "userinteraction.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QTemporaryFile>
#include <spdlog/spdlog.h>

#include <algorithm>

using compiled::SevenZip;

namespace {
qint64 g_etherCatUnpackLimit = qint64(128) << 20;
// A list of more names than any project holds is no list of the program's.
const qint64 kMostListBytes = qint64(16) << 20;
// Copies of one project file a run looks for a free name among.
const int kMostAutoSaveCopies = 100;

QString trProject(const char *text)
{
    return QCoreApplication::translate("project", text);
}
} // namespace

qint64 project::etherCatUnpackLimit()
{
    return g_etherCatUnpackLimit;
}

void project::setEtherCatUnpackLimit(qint64 bytes)
{
    g_etherCatUnpackLimit = bytes;
}

QString projectfiles::unpackEtherCatArchive(const QString &archive, const QString &target,
                                            qint64 &unpacked)
{
    // The archive may only recreate the EtherCat folder, not replace members.
    QString error;
    QStringList entries;
    QList<qint64> sizes;
    if (SevenZip::listSafeEntries(archive, &entries, &error, &sizes)) {
        // Compared by path component: "EtherCatX/x.xml" is a sibling folder.
        for (const QString &e : qAsConst(entries))
            if (e.section(QLatin1Char('/'), 0, 0) != QLatin1String("EtherCat"))
                error = QStringLiteral("it holds \"%1\" outside the EtherCat folder.").arg(e);
        // Sizes from the listing: nothing is written before the bound is known to hold.
        for (int i = 0; error.isEmpty() && i < entries.size(); ++i) {
            unpacked += sizes.value(i);
            if (unpacked > g_etherCatUnpackLimit)
                error = QCoreApplication::translate(
                            "project", "\"%1\" (%2 bytes) takes the project's EtherCAT files "
                                       "beyond the %3 bytes allowed.")
                            .arg(entries.at(i))
                            .arg(sizes.value(i))
                            .arg(g_etherCatUnpackLimit);
        }
    }
    if (error.isEmpty() && !SevenZip::extract(archive, target, &error) && error.isEmpty())
        error = QStringLiteral("7-Zip could not unpack it.");
    return error;
}

bool project::open(const QString &path)
{
    m_error.clear();
    m_openReports.clear();
    m_lostAtOpen.clear();
    m_keptMembers.clear();
    m_hasMemberList = false;
    m_listedMembers.clear();
    m_heldMembers.clear();
    m_openedFromIndex = path.endsWith(QLatin1String(".tvm"));
    m_folderListed.clear();
    m_containerUnread = false;
    m_openedStamp = tv::FileStamp();
    // An autosave copy opens as the project it was made of, whose file is then taken.
    m_recovered = false;
    m_copyOrigin.reset();
    const QString original = autoSaveOriginal(path);
    // Told before anything is read: the file is another program's until it closes it.
    if (!holdLock(!original.isEmpty()                    ? original
                  : path.endsWith(QLatin1String(".tvm")) ? path.chopped(4) + QStringLiteral(".tvp")
                                                         : path))
        return false;
    // A copy is looked at before anything of it is unpacked.
    if (!original.isEmpty() && !acceptsCopyOver(path, original)) {
        releaseLock();
        return false;
    }
    compiled::DataCenterInterface::onDBEvent(compiled::LoadProject, QString());
    const bool container = !path.endsWith(QLatin1String(".tvm"));
    const bool opened = container ? openContainer(path) : loadIndexFile(path, QString());
    if (!opened) {
        releaseLock();
        return false;
    }
    // A folder unpacked from a container holds the list of what it held.
    QFile folderList(m_workDir + QLatin1Char('/') + QLatin1String(projectfiles::kMemberListName));
    QStringList listed;
    if (!container && folderList.size() <= kMostListBytes && folderList.open(QIODevice::ReadOnly) &&
        projectfiles::readMemberList(folderList.readAll(), &listed))
        m_folderListed = QSet<QString>(listed.begin(), listed.end());
    if (!original.isEmpty()) {
        // The copy is this open project's own: the next autosave replaces it and the next
        // save removes it, while it is as it was read. The project file is taken as it is
        // now, so that a writer from here on is still noticed.
        m_autoSaveFile = path;
        m_autoSaveStamp = m_openedStamp;
        m_recovered = true;
        noteDiskState();
        m_openReports << trProject("%1 is the autosave copy of %2: the project was recovered "
                                   "from it, and File > Save writes it to %2.")
                             .arg(QDir::toNativeSeparators(path),
                                  QDir::toNativeSeparators(original));
        return true;
    }
    // The container's stamp is of the bytes read, whatever was written there since.
    noteDiskState(container ? &m_openedStamp : nullptr);
    m_containerUnread = !container && m_diskStamp.exists;
    reportLeftCopies();
    return true;
}

namespace {

const QLatin1String kAutoSaveSuffix(".autosave");

// What a copy records of its origin, read from its first member alone.
bool readCopyOrigin(const QString &path, projectfiles::CopyOrigin *origin)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool has = false;
    const QString stop = QStringLiteral("stop");
    projectfiles::readMembers(file, QFileInfo(path).fileName(),
                              [&](const QString &name, projectfiles::MemberBytes &data) {
                                  QByteArray bytes;
                                  QStringList names;
                                  if (name == QLatin1String(projectfiles::kMemberListName) &&
                                      data.size() <= kMostListBytes && data.readAll(bytes))
                                      projectfiles::readMemberList(bytes, &names, origin, &has);
                                  return stop;
                              });
    return has;
}

QString shownTime(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QDateTime madeTime(const QString &copy, const projectfiles::CopyOrigin *origin)
{
    return origin ? QDateTime::fromMSecsSinceEpoch(origin->madeMs, Qt::UTC)
                  : QFileInfo(copy).lastModified();
}

} // namespace

QString project::autoSaveOriginal(const QString &path)
{
    if (!path.endsWith(kAutoSaveSuffix))
        return QString();
    QString rest = path.chopped(kAutoSaveSuffix.size());
    // "P.tvp.N": a copy written while the first name was taken.
    const int dot = rest.lastIndexOf(QLatin1Char('.'));
    const QStringRef number = rest.midRef(dot + 1);
    if (dot > 0 && !number.isEmpty() && number.size() <= 3 && number.at(0) != QLatin1Char('0') &&
        std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
        rest.truncate(dot);
    const QLatin1String tvp(".tvp");
    return rest.endsWith(tvp) && rest.section(QLatin1Char('/'), -1).size() > tvp.size() ? rest
                                                                                        : QString();
}

QString project::autoSaveCopyName(const QString &container, int n)
{
    return n == 0 ? container + kAutoSaveSuffix
                  : container + QLatin1Char('.') + QString::number(n) + kAutoSaveSuffix;
}

QString project::autoSaveCopyPatterns()
{
    return QStringLiteral("*.tvp") + kAutoSaveSuffix + QStringLiteral(" *.tvp.*") + kAutoSaveSuffix;
}

QStringList project::autoSaveCopiesOf(const QString &container)
{
    const QFileInfo fi(container);
    const QString folder = fi.absolutePath();
    QStringList out;
    // Every copy's name ends so; the file's own name may hold a pattern's characters.
    const QStringList names = QDir(folder).entryList({QLatin1Char('*') + kAutoSaveSuffix},
                                                     QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &n : names) {
        const QString path = folder + QLatin1Char('/') + n;
        if (QFileInfo(autoSaveOriginal(path)).fileName() == fi.fileName())
            out << path;
    }
    return out;
}

bool project::acceptsCopyOver(const QString &path, const QString &original)
{
    QString why;
    QString copyModel;
    QString copyIndex;
    // A copy that does not open is refused by the open itself.
    if (!probe(path, &why, &copyModel, &copyIndex))
        return true;
    projectfiles::CopyOrigin origin;
    const bool hasOrigin = readCopyOrigin(path, &origin);
    const bool fileThere = QFileInfo(original).isFile();
    QString fileModel;
    const bool fileRead = fileThere && probe(original, &why, &fileModel);
    const QString ownIndex = indexMemberBase(original) + QStringLiteral(".tvm");
    if (copyIndex != ownIndex || (fileRead && fileModel != copyModel))
        return fail(QCoreApplication::translate(
                        "project",
                        "%1 is not an autosave copy of %2: it holds the project %3 (%4), "
                        "and %2 holds %5 (%6). It was not opened; to open it as a project "
                        "of its own, give it a name ending in \".tvp\".")
                        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(original),
                             copyIndex.chopped(4), copyModel.section(QLatin1Char('|'), 0, 0),
                             ownIndex.chopped(4),
                             fileRead ? fileModel.section(QLatin1Char('|'), 0, 0)
                                      : QCoreApplication::translate("project", "unread")));
    if (!fileThere)
        return true;
    if (hasOrigin)
        m_copyOrigin = std::make_shared<projectfiles::CopyOrigin>(origin);
    const QDateTime made = madeTime(path, hasOrigin ? &origin : nullptr);
    const QDateTime saved = QFileInfo(original).lastModified();
    // The copy was made from the file as it is now, or (a copy that does not say) is
    // newer than it: recovering it loses nothing the file holds.
    const bool unchanged =
        hasOrigin ? origin.exists && origin.hash == projectfiles::fileHash(original) : made > saved;
    if (unchanged)
        return true;
    const QString text =
        QCoreApplication::translate(
            "project", "The autosave copy %1 was made at %2. The project file %3 was changed after "
                       "the copy was made (it was saved at %4): recovering the copy and saving it "
                       "replaces what the file holds now.\nOpen the copy anyway?")
            .arg(QDir::toNativeSeparators(path), shownTime(made),
                 QDir::toNativeSeparators(original), shownTime(saved));
    if (tv::ui::question(nullptr, QCoreApplication::translate("project", "Recover Project"), text,
                         tv::ui::UI::Yes | tv::ui::UI::No, tv::ui::UI::No) == tv::ui::UI::Yes)
        return true;
    return fail(QCoreApplication::translate(
                    "project", "The autosave copy %1 was not opened: the project file %2 is newer.")
                    .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(original)));
}

void project::reportLeftCopies()
{
    const QString file = savedContainerPath();
    const QStringList copies = autoSaveCopiesOf(file);
    if (copies.isEmpty())
        return;
    const QDateTime saved = QFileInfo(file).lastModified();
    const QByteArray hash = projectfiles::fileHash(file);
    for (const QString &copy : copies) {
        projectfiles::CopyOrigin origin;
        const bool hasOrigin = readCopyOrigin(copy, &origin);
        const QDateTime made = madeTime(copy, hasOrigin ? &origin : nullptr);
        const bool newer = hasOrigin ? origin.exists && origin.hash == hash : made > saved;
        if (newer)
            m_openReports << QCoreApplication::translate(
                                 "project",
                                 "An autosave copy of this project, %1, made at %2, is "
                                 "newer than the project file (saved at %3): an earlier "
                                 "session ended without saving. Open it with File > Open "
                                 "Project to recover what it holds, or delete it.")
                                 .arg(QDir::toNativeSeparators(copy), shownTime(made),
                                      shownTime(saved));
        else
            m_openReports << QCoreApplication::translate(
                                 "project", "An autosave copy of this project, %1, made at %2, is "
                                            "older than the project file, which was saved after it "
                                            "(at %3). Opened, it asks before it replaces the file; "
                                            "delete it once you no longer need what it holds.")
                                 .arg(QDir::toNativeSeparators(copy), shownTime(made),
                                      shownTime(saved));
    }
}

namespace {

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
        return fail(QCoreApplication::translate("project", "The project file %1 cannot be read.")
                        .arg(path));
    // Taken before the first byte: a writer meanwhile leaves the file unlike its stamp.
    m_openedStamp = tv::FileStamp::ofHandle(file.handle());
    const QString work = ::workFolder();
    if (work.isEmpty())
        return fail(QCoreApplication::translate("project", "The work folder cannot be used."));
    const QString target = work + ::randomString(10);
    if (!::ensurePath(target))
        return fail(
            QCoreApplication::translate("project", "The folder %1 cannot be created.").arg(target));

    // A refused container leaves nothing behind.
    auto refuse = [&](const QString &message) {
        file.close();
        projectfiles::removeOwnFolder(target);
        return fail(message);
    };
    const QString shown = QFileInfo(path).fileName();
    QStringList indexes;
    // What the EtherCAT archives unpacked so far, all of them counted together.
    qint64 unpacked = 0;
    // The members taken, so that a member met again is compared with the copy already
    // taken: its hash is made only then, from its file, or at once for an archive that
    // goes once it is unpacked.
    QHash<QString, QByteArray> taken;
    bool firstMember = true;
    const QString error = projectfiles::readMembers(
        file, shown, [&](const QString &name, projectfiles::MemberBytes &data) -> QString {
            const QString member = target + QLatin1Char('/') + name;
            const bool first = firstMember;
            firstMember = false;
            // The list is read, never unpacked: the save writes a list of its own. Only the
            // first member is the list; one further on is a member of the name, such as an
            // older build carried from the folder of the file it opened.
            if (first && name == QLatin1String(projectfiles::kMemberListName)) {
                QByteArray bytes;
                if (data.size() <= kMostListBytes && data.readAll(bytes))
                    m_hasMemberList = projectfiles::readMemberList(bytes, &m_listedMembers);
                if (!m_hasMemberList)
                    m_openReports << trProject("The list of members in the project file %1 "
                                               "could not be read; the members are checked "
                                               "against the index instead.")
                                         .arg(shown);
                return QString();
            }
            if (taken.contains(name)) {
                // The same bytes twice are one member; two different copies refuse the
                // file, which keeps both: opening would have to drop one of them.
                QTemporaryFile copy(work + QStringLiteral("copyXXXXXX"));
                if (!copy.open() || !data.copyTo(copy))
                    return QCoreApplication::translate("project", "The project file %1 is damaged.")
                        .arg(shown);
                copy.seek(0);
                const QByteArray first =
                    taken.value(name).isEmpty() ? contentHash(member) : taken.value(name);
                if (contentHash(copy) != first)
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
                                   : QCoreApplication::translate("project",
                                                                 "The project file %1 is damaged.")
                                         .arg(shown);
            const bool archive = member.endsWith(QLatin1String("EtherCat.7z"));
            taken.insert(name, archive ? contentHash(member) : QByteArray());
            if (archive) {
                const QString error = projectfiles::unpackEtherCatArchive(member, target, unpacked);
                if (!error.isEmpty())
                    return QCoreApplication::translate(
                               "project", "The EtherCAT files of %1 were not unpacked: %2")
                        .arg(shown, error);
                QFile::remove(member);
            }
            return QString();
        });
    if (!error.isEmpty())
        return refuse(error);
    file.close();
    const QList<QString> held = taken.keys();
    m_heldMembers = QSet<QString>(held.begin(), held.end());
    // An autosave copy is read as the project it was made of: its name, its side files.
    const QString original = autoSaveOriginal(path);
    const QString projectPath = original.isEmpty() ? path : original;
    const QString index = chooseIndexMember(indexes, projectPath);
    if (index.isEmpty())
        return refuse(
            QCoreApplication::translate("project", "The project file %1 holds no project index.")
                .arg(shown));
    // Another index is not read, and goes back into the file as it came.
    for (const QString &other : qAsConst(indexes)) {
        if (other == index)
            continue;
        m_keptMembers << other;
        m_openReports << trProject("The project file %1 holds a second project index %2, which "
                                   "was not read; it is kept in the project file.")
                             .arg(shown, other);
    }
    if (!loadIndexFile(projectPath, target + QLatin1Char('/') + index)) {
        // A damaged index refuses the container too: its unpacked members go.
        projectfiles::removeOwnFolder(target);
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

// Copies the project's network from its network folder into folder, named after the
// saved project (name), with the device descriptions its settings file names.
bool project::copySideFiles(const QString &name, const QString &folder)
{
    QString error;
    auto copy = [&](const QString &source, const QString &target) {
        if (!QFileInfo(source).isFile())
            return true;
        if (projectfiles::copyReplacing(source, target, &error))
            return true;
        return fail(error);
    };
    // What could not be made ready at open goes back as it came: only the user's removal
    // leaves the network out.
    auto sourceOf = [this](const QString &staged, const char *suffix) {
        const QString member = m_sideBase + QLatin1String(suffix);
        if (!QFileInfo(staged).isFile() && m_unstagedSides.contains(member))
            return m_workDir + QLatin1Char('/') + member;
        return staged;
    };
    const QString network = appProjectPath();
    const QString xml =
        sourceOf(network.isEmpty() ? QString() : network + QStringLiteral(".xml"), ".xml");
    const QString ini = sourceOf(etherCatIniPath(), ".ini");
    // A network file the project held that is gone without the user's removal (a cleaner
    // of the temporary folder, another program) is not saved away without a word.
    QStringList gone;
    for (const auto &[path, suffix] : {std::pair{xml, ".xml"}, std::pair{ini, ".ini"}}) {
        if (!m_heldSides.contains(QLatin1String(suffix)) || QFileInfo(path).isFile())
            continue;
        if (qstrcmp(suffix, ".xml") == 0 && ecatproject::removedByUser(path))
            m_heldSides.removeAll(QLatin1String(suffix));
        else
            gone << QFileInfo(path).fileName();
    }
    if (!gone.isEmpty()) {
        const QString text =
            trProject("The EtherCAT network files %1 of this project are gone from its work "
                      "folder, though the network was not removed in the EtherCAT dialog. Save "
                      "the project without them? The file will no longer hold them.")
                .arg(gone.join(QStringLiteral(", ")));
        if (m_autoSaving || tv::ui::question(nullptr, trProject("Tip"), text) != tv::ui::UI::Yes)
            return fail(trProject("The project was not saved: it keeps its EtherCAT network "
                                  "files %1.")
                            .arg(gone.join(QStringLiteral(", "))));
        for (const QString &suffix : {QStringLiteral(".xml"), QStringLiteral(".ini")})
            m_heldSides.removeAll(suffix);
    }
    if (!copy(xml, folder + QLatin1Char('/') + name + QStringLiteral(".xml")))
        return false;
    if (!copy(ini, folder + QLatin1Char('/') + name + QStringLiteral(".ini")))
        return false;
    // The motion-axis table goes with the network it belongs to.
    const QString axes =
        sourceOf(ecatproject::axisTablePath(etherCatFolder()), projectfiles::kAxisTableSuffix);
    if (!copy(axes,
              folder + QLatin1Char('/') + name + QLatin1String(projectfiles::kAxisTableSuffix)))
        return false;
    for (const auto &[path, suffix] : {std::pair{xml, ".xml"}, std::pair{ini, ".ini"}})
        if (QFileInfo(path).isFile() && !m_heldSides.contains(QLatin1String(suffix)))
            m_heldSides << QLatin1String(suffix);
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
        // The project's own copy, which an import while it is open replaces too; else the
        // one the file came with, when that copy could not be made at open; else the
        // library's.
        const QString staged = ecatproject::descriptionPath(etherCatFolder(), group);
        const QString came =
            m_workDir.isEmpty() ? QString() : m_workDir + QStringLiteral("/EtherCat/") + group;
        const QString source = QFileInfo(staged).isFile() ? staged
                               : QFileInfo(came).isFile()
                                   ? came
                                   : tv::appDataPath(QStringLiteral("xml/")) + group;
        if (!copy(source, folder + QStringLiteral("/EtherCat/") + group))
            return false;
    }
    return true;
}

bool project::saveProject(const QString &name, QString containerPath, bool autosave)
{
    m_error.clear();
    const QString work = ::workFolder();
    if (work.isEmpty())
        return fail(QCoreApplication::translate("project", "The work folder cannot be used."));
    const QString staging = work + ::randomString(10);
    if (QFileInfo::exists(staging))
        projectfiles::removeOwnFolder(staging);
    if (!::ensurePath(staging))
        return fail(QCoreApplication::translate("project", "The folder %1 cannot be created.")
                        .arg(staging));
    // Whatever fails, the previous container stays as it was.
    auto abandon = [&](const QString &message) {
        projectfiles::removeOwnFolder(staging);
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
        return abandon(
            withCause(QCoreApplication::translate("project", "The data block could not be saved")));
    ::ensurePath(staging + QStringLiteral("/EtherCat"));
    if (!copySideFiles(name, staging))
        return abandon(QString());
    if (host && !host->saveSectionFiles(staging))
        return abandon(withCause(
            QCoreApplication::translate("project", "The project settings could not be saved")));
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
    const auto ask = [this](const QString &question) { return asksToReplace(nullptr, question); };
    if (compiled::ExtensionConfigDomain *modules =
            compiled::DataCenterInterface::extensionConfig()) {
        if (!modules->saveToFolder(staging, ask))
            return abandon(withCause(QCoreApplication::translate(
                "project", "The expansion modules could not be saved")));
    }
    if (compiled::ConfigBDDomain *board = compiled::DataCenterInterface::configBD()) {
        if (!board->saveToFolder(staging, ask))
            return abandon(
                withCause(QCoreApplication::translate("project", "The board could not be saved")));
    }
    if (compiled::AxisConfigDomain *axes = compiled::DataCenterInterface::axisConfig())
        if (!axes->saveWizardAxes(staging))
            return abandon(withCause(QCoreApplication::translate(
                "project", "The navigation wizard's axes could not be saved")));

    if (toIndex)
        containerPath = containerPath.chopped(4) + QStringLiteral(".tvp");

    // The new container is written beside the old one and replaces it only when complete,
    // and only while the file there is still the one the caller may replace.
    tv::SafeFile container(containerPath);
    if (m_replaceCheck)
        container.setReplaceCheck([&] { return m_replaceCheck(containerPath); });
    if (!container.open())
        return abandon(
            QCoreApplication::translate("project", "The project file %1 cannot be written: %2")
                .arg(containerPath, container.cause()));
    // Each member copied a piece at a time: the save never holds a program file whole.
    auto put = [&](const QString &memberName, QIODevice &member) {
        return projectfiles::writeMember(container, memberName, member, member.size()) &&
               !container.failed();
    };
    auto notWritten = [&]() {
        const QString cause = container.cause();
        container.cancel();
        return abandon(cause.isEmpty()
                           ? QCoreApplication::translate(
                                 "project", "The project file %1 could not be written.")
                                 .arg(containerPath)
                           : QCoreApplication::translate(
                                 "project", "The project file %1 could not be written: %2")
                                 .arg(containerPath, cause));
    };
    auto entries = QDir(staging).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    // First, the names of the members that follow: a file cut after any of them still
    // says what it held. An old list carried from a project's folder is not one of them.
    QStringList written;
    QStringList packedNames;
    for (const QFileInfo &fi : qAsConst(entries))
        if (fi.isDir())
            packedNames << fi.fileName() + QStringLiteral(".7z");
    // A folder goes in as its archive: an archive of that name carried from the project's
    // folder (an index opened beside its packed members) is the folder as it was, and a
    // second member of the name would keep the file from opening.
    for (int i = entries.size() - 1; i >= 0; --i)
        if (entries.at(i).fileName() == QLatin1String(projectfiles::kMemberListName) ||
            (!entries.at(i).isDir() && packedNames.contains(entries.at(i).fileName())))
            entries.removeAt(i);
    for (const QFileInfo &fi : qAsConst(entries))
        written << (fi.isDir() ? fi.fileName() + QStringLiteral(".7z") : fi.fileName());
    QBuffer list;
    list.setData(projectfiles::memberListBytes(written, autosave ? m_pendingOrigin : nullptr));
    if (!list.open(QIODevice::ReadOnly) || !put(QLatin1String(projectfiles::kMemberListName), list))
        return notWritten();
    for (const QFileInfo &fi : qAsConst(entries)) {
        if (fi.isDir()) {
            // Beside the staging folder, under a name of its own: no member takes it.
            const QString archive = work + ::randomString(10) + QStringLiteral(".7z");
            QString error;
            if (!SevenZip::pack(staging, archive, {fi.fileName()}, &error)) {
                QFile::remove(archive);
                container.cancel();
                return abandon(
                    QCoreApplication::translate("project", "The folder %1 could not be packed: %2")
                        .arg(fi.fileName(), error));
            }
            QFile packed(archive);
            if (!packed.open(QIODevice::ReadOnly)) {
                QFile::remove(archive);
                container.cancel();
                return abandon(
                    QCoreApplication::translate("project", "The folder %1 could not be packed.")
                        .arg(fi.fileName()));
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
    m_writtenStamp = container.writtenStamp();
    if (!toIndex)
        projectfiles::removeOwnFolder(staging);
    // The autosave copy this open project wrote has served once the project is saved;
    // a file of that name it did not write (the user's own project) stays.
    if (!autosave && !m_autoSaveFile.isEmpty() &&
        tv::FileStamp::ofPath(m_autoSaveFile) == m_autoSaveStamp)
        ::removeFile(m_autoSaveFile);
    if (!autosave) {
        m_autoSaveFile.clear();
        m_autoSaveStamp = tv::FileStamp();
    }
    return true;
}

bool project::save(bool replaceChangedFile)
{
    m_saveReports.clear();
    const QString target = savedContainerPath();
    const QString changed = trProject("The project file %1 was changed on disk since this project "
                                      "was opened or last saved; it was not replaced.")
                                .arg(target);
    if (!replaceChangedFile && changedOnDisk())
        return fail(changed);
    if (!agreesToWriteWithoutLosses())
        return fail(trProject("The project file %1 was not saved: it keeps what this project "
                              "lacked when it was opened.")
                        .arg(target));
    if (!holdLock(target))
        return false;
    // Looked at again right before the replacing: a save takes a while, and another
    // writer's file is not replaced unseen. What the user agreed to replace is the file
    // as it is now.
    const tv::FileStamp agreed = tv::FileStamp::ofPath(target);
    const bool known = m_diskStampKnown && m_diskStampPath == target;
    // The file holding the bytes last read or written here under another stamp is the
    // one the save may replace.
    const tv::FileStamp expected =
        replaceChangedFile || !known || !changedOnDisk() ? agreed : m_diskStamp;
    m_replaceCheck = [&](const QString &path) {
        return tv::FileStamp::ofPath(path) == expected ? QString() : changed;
    };
    const QString recoveredFrom = m_recovered ? m_autoSaveFile : QString();
    const bool written = saveProject(indexMemberBase(target), m_path, false);
    m_replaceCheck = nullptr;
    if (!written)
        return false;
    m_lostAtOpen.clear();
    m_recovered = false;
    // Said when the recovery is done: the message of the opening no longer holds.
    if (!recoveredFrom.isEmpty())
        m_saveReports << (QFileInfo::exists(recoveredFrom)
                              ? trProject("The project recovered from %1 is saved to %2.")
                              : trProject("The project recovered from %1 is saved to %2, and "
                                          "the autosave copy is removed."))
                             .arg(QDir::toNativeSeparators(recoveredFrom),
                                  QDir::toNativeSeparators(target));
    m_containerUnread = false;
    noteDiskState(&m_writtenStamp);
    // A copy left by another session is not this project's to remove: the user hears that
    // the file is newer now, and opening the copy asks before it replaces the file.
    for (const QString &left : autoSaveCopiesOf(target))
        m_saveReports << QCoreApplication::translate(
                             "project",
                             "The autosave copy %1, made at %2, is older than the project "
                             "just saved to %3. Opened, it asks before it replaces the "
                             "file; delete it once you no longer need what it holds.")
                             .arg(QDir::toNativeSeparators(left),
                                  shownTime(madeTime(left, nullptr)),
                                  QDir::toNativeSeparators(target));
    emit saved();
    return true;
}

bool project::saveAs(const QString &newPath)
{
    QString why;
    if (isOpenElsewhere(newPath, &why))
        return fail(why);
    if (!saveProject(indexMemberBase(newPath), newPath, false))
        return false;
    // The opened file stays as it was; the project goes on from one that holds what it shows.
    m_lostAtOpen.clear();
    emit saved();
    return true;
}

QString project::autoSavePath() const
{
    // Beside the project file under a name no project is saved under: never a user's file.
    // The copy this open project wrote while it still is as written; else the first name
    // no file takes (a copy left by an earlier run keeps its name).
    const QString container = savedContainerPath();
    if (!m_autoSaveFile.isEmpty() && autoSaveOriginal(m_autoSaveFile) == container &&
        tv::FileStamp::ofPath(m_autoSaveFile) == m_autoSaveStamp)
        return m_autoSaveFile;
    for (int n = 0; n < kMostAutoSaveCopies; ++n) {
        const QString name = autoSaveCopyName(container, n);
        if (!tv::FileStamp::ofPath(name).exists && !QFileInfo(name).isSymLink())
            return name;
    }
    return QString();
}

bool project::agreesToWriteWithoutLosses()
{
    if (m_lostAtOpen.isEmpty())
        return true;
    SPDLOG_INFO("the project lacked at its opening: {}",
                m_lostAtOpen.join(QStringLiteral(", ")).toStdString());
    const QString text =
        trProject("When it was opened, the project file %1 lacked %2 (see the output window). "
                  "Save the project without it? The file will no longer hold it.")
            .arg(QFileInfo(savedContainerPath()).fileName(), shortList(m_lostAtOpen));
    return tv::ui::question(nullptr, trProject("Tip"), text) == tv::ui::UI::Yes;
}

bool project::autoSave()
{
    const QString temp = autoSavePath();
    if (temp.isEmpty())
        return fail(
            QCoreApplication::translate(
                "project", "Every name for an autosave copy of %1 is taken by a file beside it.")
                .arg(savedContainerPath()));
    // The copy goes only where no file is or where the copy this open project wrote
    // still is: a file of that name that is not this project's (the user's own project,
    // a copy left by an earlier run) is never replaced.
    const tv::FileStamp own = temp == m_autoSaveFile ? m_autoSaveStamp : tv::FileStamp();
    const QString notOurs =
        trProject("%1 is not this project's autosave copy; it was left as it is.").arg(temp);
    if (tv::FileStamp::ofPath(temp) != own)
        return fail(notOurs);
    m_replaceCheck = [&](const QString &path) {
        return tv::FileStamp::ofPath(path) == own ? QString() : notOurs;
    };
    // The copy says which state of the project file it was made from.
    const QString container = savedContainerPath();
    projectfiles::CopyOrigin origin;
    origin.madeMs = QDateTime::currentMSecsSinceEpoch();
    const tv::FileStamp now = tv::FileStamp::ofPath(container);
    origin.exists = now.exists;
    if (now.exists) {
        if (now != m_hashedStamp) {
            m_hashedContent = projectfiles::fileHash(container);
            m_hashedStamp = now;
        }
        origin.size = now.size;
        origin.modifiedMs = QFileInfo(container).lastModified().toMSecsSinceEpoch();
        origin.hash = m_hashedContent;
    }
    origin.base = indexMemberBase(container);
    m_pendingOrigin = &origin;
    m_autoSaving = true;
    // Its members are named as the project's own: opened, the copy is that project.
    const QString previous = m_autoSaveFile;
    const tv::FileStamp previousStamp = m_autoSaveStamp;
    const bool saved = saveProject(origin.base, temp, true);
    m_autoSaving = false;
    m_pendingOrigin = nullptr;
    m_replaceCheck = nullptr;
    if (saved) {
        m_autoSaveFile = temp;
        m_autoSaveStamp = m_writtenStamp;
        // A copy of this project's under another name has been replaced by this one.
        if (!previous.isEmpty() && previous != temp &&
            tv::FileStamp::ofPath(previous) == previousStamp)
            ::removeFile(previous);
    }
    return saved;
}
