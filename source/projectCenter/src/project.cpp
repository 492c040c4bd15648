/*
 * Manages the life of the one open project: its creation, its model and paths, its lock on the
 * project file, and the clearing away of its folders at close. Most paths come from m_path, and an
 * index path ending in ".tvm" stands for the ".tvp" beside it. noteDiskState records the stamp and
 * hash of that container, and changedOnDisk later compares the file with them. initProject and
 * setPLCModel turn a model name into type, point count and uid, which the model queries read. The
 * free functions at the end answer the same kind of question for the global project or for a bare
 * uid.
 */
#include "project.h"

#include "projectfiles_p.h"
#include "projectlock_p.h"
#include "projecthost.h"

#include "appdataroot.h"
#include "commonfunctions.h"
#include "controllerversion.h"
#include "datacenterinterface.h"
#include "ecathelpers.h"
#include "plainname.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <spdlog/spdlog.h>

namespace {

// Owned here: createInstance makes it and destroyInstance deletes it. It is null outside that
// span, and the free functions that read it answer false then.
project *g_project = nullptr;

} // namespace

const char *const project::kIndexVersion = "1.60";

void project::createInstance()
{
    // A second call keeps the existing project and its state.
    if (!g_project)
        g_project = new project;
}

project *project::instance()
{
    return g_project;
}

void project::destroyInstance()
{
    // Deleting null does nothing, so a call without a project is harmless. Clearing the pointer
    // afterwards lets createInstance make a new one.
    delete g_project;
    g_project = nullptr;
}

project::project()
{
    for (int i = 0; i < 3; ++i) {
        m_extensionPasswords[i] = QLatin1String("");
        m_reservedStrings[i] = QLatin1String("");
    }
}

project::~project()
{
    // A project destroyed without close() still gives up its network folder and its file lock.
    discardSideFiles();
    releaseLock();
}

QString project::projectDir() const
{
    // Only "/" separates here, which is why initProject converts native separators first.
    // "/a/b/P.tvp" gives "/a/b"; a path without a slash comes back whole.
    const int slash = m_path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? m_path : m_path.left(slash);
}

void project::setPassword(const QString &pw)
{
    m_password = pw;
    // A project without a password cannot stay locked. A non-empty password leaves the flag as it
    // was.
    if (pw.isEmpty())
        m_passwordLocked = false;
}

QString project::extensionPassword(int block) const
{
    // Block 1 is slot 0, block 2 is slot 1 and any other number is slot 2, so the index stays
    // within the array. The setter must use the same mapping.
    return m_extensionPasswords[block == 1 ? 0 : block == 2 ? 1 : 2];
}

void project::setExtensionPassword(int block, const QString &pw)
{
    m_extensionPasswords[block == 1 ? 0 : block == 2 ? 1 : 2] = pw;
}

QString project::name() const
{
    return m_path.isEmpty() ? m_unsavedName : nameOfPath(m_path);
}

QString project::nameOfPath(const QString &path)
{
    QString file = path.section(QLatin1Char('/'), -1);
    // One suffix is removed, and the match is case-sensitive: "P.tvp.tvm" gives "P.tvp", while
    // "P.TVP" stays as it is.
    if (file.endsWith(QLatin1String(".tvp")) || file.endsWith(QLatin1String(".tvm")))
        file.chop(4);
    return file;
}

QString project::indexMemberBase(const QString &path)
{
    // The name is tested together with the suffix of the index member, because a base that passes
    // alone could still be refused once the suffix is added.
    const QString name = nameOfPath(path);
    // A hidden member would not be packed; ".tvm" alone would be hidden.
    if (!name.isEmpty() && !name.startsWith(QLatin1Char('.')) &&
        tv::isPlainFileName(name + QStringLiteral("_tolvex_temp.tvm")))
        return name;
    QString base;
    // Control characters, separators and colons each become "_", so the length stays the same:
    // "a:b" turns into "a_b" when the plain name was refused.
    for (const QChar c : name)
        base += (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('/') ||
                 c == QLatin1Char('\\') || c == QLatin1Char(':'))
                    ? QLatin1Char('_')
                    : c;
    // Keeps the member from being hidden: the name ".hidden" becomes "_hidden".
    if (base.startsWith(QLatin1Char('.')))
        base[0] = QLatin1Char('_');
    // Each pass drops the last character, so the loop ends at an accepted name or at an empty one,
    // which falls back to "Project".
    while (!base.isEmpty() && !tv::isPlainFileName(base + QStringLiteral("_tolvex_temp.tvm")))
        base.chop(1);
    return base.isEmpty() ? QStringLiteral("Project") : base;
}

QString project::savedContainerPath() const
{
    // "/a/P.tvm" gives "/a/P.tvp"; any other path, an empty one included, is returned unchanged.
    return m_path.endsWith(QLatin1String(".tvm")) ? m_path.chopped(4) + QStringLiteral(".tvp")
                                                  : m_path;
}

namespace {

// The SHA-256 of the file at path while it is the file of stamp: empty when it is another
// or was written while it was read.
QByteArray hashWhileStamped(const QString &path, const tv::FileStamp &stamp)
{
    QFile file(path);
    // The stamp is taken from the open handle, not from the path, so it describes the very file
    // whose bytes are read even if another is renamed over the path meanwhile.
    if (!stamp.exists || !file.open(QIODevice::ReadOnly) ||
        tv::FileStamp::ofHandle(file.handle()) != stamp)
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The second look at the stamp discards a hash of bytes that were written to during the read.
    if (!hash.addData(&file) || tv::FileStamp::ofHandle(file.handle()) != stamp)
        return QByteArray();
    return hash.result();
}

} // namespace

void project::noteDiskState(const tv::FileStamp *stamp)
{
    // The stamp names its file: a project given another path since (a new project, a
    // type change) has no stamp of that file.
    m_diskStampPath = savedContainerPath();
    // A caller that passes the stamp of the bytes it read or wrote lets a change made since then
    // still show up in changedOnDisk. Looking at the path anew would accept that change as known.
    m_diskStamp = stamp ? *stamp : tv::FileStamp::ofPath(m_diskStampPath);
    m_diskStampKnown = true;
    // The bytes the stamp is of, taken while the file is still that one: the same bytes
    // put back (a touch, a copy renamed over it) are no other writer's change.
    m_diskHash = hashWhileStamped(m_diskStampPath, m_diskStamp);
    // A save puts a new file in place: the lock follows it to its device and inode.
    if (m_lock && m_lock->path() == projectlock::fileOf(m_diskStampPath))
        m_lock->noteReplaced();
}

bool project::changedOnDisk() const
{
    const QString path = savedContainerPath();
    // An unread file beside the index counts as changed whatever its stamp, so this test comes
    // before the stamp comparison.
    if (besideUnreadFile())
        return true;
    // Without a stamp, or with one of another path, there is nothing to compare with, and the file
    // counts as unchanged.
    if (!m_diskStampKnown || m_diskStampPath != path)
        return false;
    const tv::FileStamp now = tv::FileStamp::ofPath(path);
    // Equal stamps settle the matter without reading the file.
    if (now == m_diskStamp)
        return false;
    // The cheap tests come first, so the file is hashed only when its size still matches.
    // hashWhileStamped returns an empty hash on failure; without the isEmpty test two failures
    // would compare equal and hide a change. A touched file has a new stamp but the same hash and
    // counts as unchanged, while a deleted one counts as changed.
    const bool sameBytes = now.exists && m_diskStamp.exists && now.size == m_diskStamp.size &&
                           !m_diskHash.isEmpty() && hashWhileStamped(path, now) == m_diskHash;
    return !sameBytes;
}

bool project::besideUnreadFile() const
{
    // The path comparison limits the flag to the file it was noted for: once the project has
    // another path, the unread file no longer matters.
    return m_containerUnread && m_diskStampPath == savedContainerPath() &&
           QFileInfo::exists(m_diskStampPath);
}

namespace {

// Maps each form of a project's path to the project file, so that they all meet at one lock:
// "P.tvp.autosave" and "P.tvm" both give "P.tvp".
QString containerOf(const QString &path)
{
    const QString original = project::autoSaveOriginal(path);
    if (!original.isEmpty())
        return original;
    return path.endsWith(QLatin1String(".tvm")) ? path.chopped(4) + QStringLiteral(".tvp") : path;
}

} // namespace

bool project::isOpenElsewhere(const QString &path, QString *why)
{
    // The returned text is both the answer and the reason: empty means not held elsewhere, and why
    // is then left untouched.
    const QString held = projectlock::heldElsewhere(containerOf(path));
    if (held.isEmpty())
        return false;
    if (why)
        *why = held;
    return true;
}

bool project::holdLock(const QString &path)
{
    // A lock already held on the same file is kept, not taken a second time.
    if (m_lock && m_lock->path() == projectlock::fileOf(path))
        return true;
    QString why;
    // The new lock is taken before the old one is released, so a refusal leaves the project with
    // the lock it had.
    auto lock = projectlock::Lock::take(path, &why);
    if (!lock)
        return fail(why);
    releaseLock();
    m_lock = std::move(lock);
    return true;
}

void project::releaseLock()
{
    m_lock.reset();
}

QString project::etherCatFolder() const
{
    if (m_etherCatFolder.isEmpty()) {
        const QString work = ::workFolder();
        if (work.isEmpty())
            return QString();
        const QString folder = work + QStringLiteral("ecat-") + ::randomString(10);
        // If one of the three folders fails, what was made is removed and m_etherCatFolder stays
        // empty, so the next call tries again under a new random name.
        if (!::ensurePath(folder + QStringLiteral("/project")) ||
            !::ensurePath(folder + QStringLiteral("/ini")) ||
            !::ensurePath(folder + QStringLiteral("/xml"))) {
            SPDLOG_ERROR("the EtherCAT folder {} cannot be made", folder.toStdString());
            projectfiles::removeOwnFolder(folder);
            return QString();
        }
        m_etherCatFolder = folder;
    }
    return m_etherCatFolder;
}

QString project::appProjectPath() const
{
    // Asking for this path makes the network folder if there is none yet; etherCatIniPath does the
    // same.
    return ecatproject::networkBase(etherCatFolder(), sideName());
}

QString project::etherCatIniPath() const
{
    return ecatproject::settingsPath(etherCatFolder(), sideName());
}

QStringList project::sideMemberNames() const
{
    // The base the members were read under wins over the current name, because after a save under
    // another name the two differ. The current name serves when no base was recorded.
    const QString base = m_sideBase.isEmpty() ? indexMemberBase(savedContainerPath()) : m_sideBase;
    return {base + QStringLiteral(".xml"), base + QStringLiteral(".ini"),
            base + QLatin1String(projectfiles::kAxisTableSuffix)};
}

bool project::isRZ50Family() const
{
    return tv::ControllerModel(m_plcType).isRZ50Series();
}
bool project::isRZ50OrRZ60() const
{
    return isRZ60() || tv::ControllerModel(m_plcType).is("RZ50");
}
bool project::isRZ60() const
{
    return tv::ControllerModel(m_plcType).is("RZ60");
}

bool project::isRZ50Model60TD() const
{
    return m_plcType == QLatin1String("RZ50") && m_pointCount == QLatin1String("60TD");
}

bool project::isQVSeries() const
{
    // Judged by the uid, not the type, because setPLCModel gives QV models the type RZ10 or RZ30.
    return tv::ControllerModel::isQvUid(m_plcUID);
}

bool project::isQV20() const
{
    return isQV20Uid(m_plcUID);
}

void project::initProject(QString path, QString type, int codeMode, QString points, QString uid)
{
    // Only the system's own separators become "/": here a backslash is part of a name.
    m_path = QDir::fromNativeSeparators(path);
    // A project made here (New Project, PLC Read) reads its windows' files from a folder
    // of its own, empty: never from the folder of the project before it, nor from "/".
    if (m_workDir.isEmpty()) {
        const QString work = ::workFolder();
        const QString fresh = work.isEmpty() ? QString() : work + ::randomString(10);
        // A random name that already exists is refused, so the folder starts out empty. On failure
        // m_workDir stays empty and the rest of the setup still runs.
        if (!fresh.isEmpty() && !QFileInfo::exists(fresh) && ::ensurePath(fresh))
            m_workDir = fresh;
        else
            SPDLOG_ERROR("no work folder for the new project {}", m_path.toStdString());
    }
    // Mapped before the type is stored, so a uid built from it carries the mapped name: "RZC7"
    // without a uid gives "RZ series/RZ10".
    if (type == QLatin1String("RZC7") || type == QLatin1String("RZC5") ||
        type == QLatin1String("VL408"))
        type = QStringLiteral("RZ10");
    else if (type == QLatin1String("RZC8") || type == QLatin1String("RZC6") ||
             type == QLatin1String("VL409"))
        type = QStringLiteral("RZ30");
    m_plcType = type;
    m_codeMode = codeMode;
    static const QStringList p16{QStringLiteral("QV35-16"), QStringLiteral("QV30-16")};
    static const QStringList p32{QStringLiteral("QV35-32"), QStringLiteral("QV30-32"),
                                 QStringLiteral("QV20-32")};
    static const QStringList p60{QStringLiteral("QV35-60"), QStringLiteral("QV30-60"),
                                 QStringLiteral("QV20-60")};
    // A QV type fixes the point count and the points argument is ignored: "QV20-32" gives "32".
    // Other types take points as passed.
    if (p16.contains(type))
        m_pointCount = QStringLiteral("16");
    else if (p32.contains(type))
        m_pointCount = QStringLiteral("32");
    else if (p60.contains(type))
        m_pointCount = QStringLiteral("60");
    else
        m_pointCount = points;
    if (!uid.isEmpty()) {
        // Both texts may stand anywhere in the uid. The whole uid is replaced, not just the model
        // part.
        if (uid.contains(QLatin1String("QV20")) && uid.contains(QLatin1String("16")))
            uid = QStringLiteral("QV series/QV35-16");
        m_plcUID = uid;
    } else {
        m_plcUID = QStringLiteral("RZ series/") + m_plcType;
    }
    SPDLOG_INFO("initProject set PLCUID: {}", m_plcUID.toStdString());
    compiled::DataCenterInterface::onDBEvent(compiled::InitProject, QString());
    // Without its database the module and axis windows show nothing and keep nothing:
    // the user learns it once, and the save carries the project's module files as they
    // came.
    const QStringList failures = compiled::DataCenterInterface::openFailures();
    // close() leaves the flag set, so the next project made with this object does not repeat the
    // warning.
    if (!failures.isEmpty() && !m_toldDatabaseFailure) {
        m_toldDatabaseFailure = true;
        tv::ui::warning(nullptr, QCoreApplication::translate("project", "Warning"),
                        QCoreApplication::translate(
                            "project",
                            "The configuration database cannot be opened (%1). Expansion "
                            "modules, boards and axes are not shown and cannot be changed; the "
                            "project's modules are saved as they are.")
                            .arg(failures.join(QStringLiteral("; "))));
    }
}

void project::setPLCModel(const QString &model, const QString &points)
{
    struct QvModel
    {
        const char *model;
        const char *type;
        const char *points;
    };
    // The names must match exactly. "QV35-32" gives type RZ10, points "32" and uid "QV
    // series/QV35-32"; a name not listed is taken as an RZ type below.
    static const QvModel models[] = {{"QV35-16", "RZ30", "16"}, {"QV35-32", "RZ10", "32"},
                                     {"QV35-60", "RZ10", "60"}, {"QV30-16", "RZ30", "16"},
                                     {"QV30-32", "RZ30", "32"}, {"QV30-60", "RZ30", "60"},
                                     {"QV20-32", "RZ30", "32"}, {"QV20-60", "RZ30", "60"}};
    bool qv = false;
    for (const QvModel &m : models) {
        if (model == QLatin1String(m.model)) {
            m_plcType = QLatin1String(m.type);
            m_pointCount = QLatin1String(m.points);
            m_plcUID = QStringLiteral("QV series/") + model;
            qv = true;
            break;
        }
    }
    if (!qv) {
        m_plcType = model;
        // Only RZ50 and RZ60 keep the given point count; for other RZ models it is emptied. "RZ50"
        // with "60TD" is the pair isRZ50Model60TD looks for.
        m_pointCount = (model == QLatin1String("RZ50") || model == QLatin1String("RZ60"))
                           ? points
                           : QString(QLatin1String(""));
        m_plcUID = QStringLiteral("RZ series/") + m_plcType;
    }
    SPDLOG_INFO("project::setPLCModel Point {0}", m_pointCount.toStdString());
}

void project::addDefaultSymbolTables()
{
    // The names are stored as translated and appended without a check for duplicates, so a second
    // call adds them again.
    m_symbolTableNames << QCoreApplication::translate("QObject", "%1_1")
                              .arg(QCoreApplication::translate("QObject", "SymbolTable"))
                       << QCoreApplication::translate("QObject", "GlobalSymbol");
}

void project::addMonitorTablePath(const QString &path, bool replaceSameName)
{
    if (replaceSameName) {
        // The last part after either separator: paths recorded here use "/".
        const auto lastPart = [](const QString &p) {
            // With no separator both searches give -1, so the text is taken from position 0, which
            // is the whole of it.
            return p.mid(qMax(p.lastIndexOf(QLatin1Char('/')), p.lastIndexOf(QLatin1Char('\\'))) +
                         1);
        };
        const QString last = lastPart(path);
        // Runs from the end because removeAt shifts the later entries down; going forward would
        // skip the one after each removal.
        for (int i = m_monitorTablePaths.size() - 1; i >= 0; --i)
            if (lastPart(m_monitorTablePaths.at(i)) == last)
                m_monitorTablePaths.removeAt(i);
    }
    m_monitorTablePaths.append(path);
}

void project::noteCreatedFile(const QString &path)
{
    // The absolute path is the key clearFolderFiles looks up. Call this once the file is fully
    // written: a later write changes the stamp, and the file then counts as someone else's.
    const QString abs = QFileInfo(path).absoluteFilePath();
    m_createdFiles.insert(abs, tv::FileStamp::ofPath(abs));
}

bool project::clearFolderFiles(QString &dir)
{
    if (dir.isEmpty())
        dir = projectDir() + QStringLiteral("/temp");
    // Files the user keeps there are left alone: only what this open project put there
    // goes, and only while it is as the project wrote it.
    const auto files = QDir(dir).entryInfoList(QDir::Files);
    for (const QFileInfo &fi : files) {
        const QString abs = fi.absoluteFilePath();
        const auto made = m_createdFiles.constFind(abs);
        if (made == m_createdFiles.constEnd())
            continue;
        // A file changed since it was noted is left in place and forgotten, so later calls skip it
        // too.
        if (*made != tv::FileStamp::ofPath(abs)) {
            m_createdFiles.remove(abs);
            continue;
        }
        // Files removed before a failure stay removed. The failed one keeps its entry, so another
        // call tries it again.
        if (!QFile::remove(abs))
            return false;
        m_createdFiles.remove(abs);
    }
    return true;
}

bool project::compileCurrentWindowTo(const QString &path)
{
    ProjectHost *host = projectHost();
    // Without a registered host nothing is compiled and the answer is false.
    return host && host->compileCurrentWindow(path);
}

void project::close()
{
    discardSideFiles();
    m_programNames.clear();
    m_programLockStates.clear();
    m_sfcBlockNames.clear();
    m_monitorTableNames.clear();
    m_symbolTableNames.clear();
    m_camTableNames.clear();
    m_axisNames.clear();
    m_openReports.clear();
    m_lostAtOpen.clear();
    m_namedSymbolTables.clear();
    m_keptMembers.clear();
    m_writtenElementFiles.clear();
    m_diskStampKnown = false;
    m_createdFiles.clear();
    m_autoSaveFile.clear();
    m_autoSaveStamp = tv::FileStamp();
    releaseLock();
    const QString work = ::workFolder();
    // Only a folder below the program's own work folder is removed, never the work folder itself,
    // which the size test excludes, nor a user's folder elsewhere. m_workDir is cleared in either
    // case, which is what makes initProject create a new one.
    if (!work.isEmpty() && !m_workDir.isEmpty() && m_workDir.startsWith(work) &&
        m_workDir.size() > work.size())
        projectfiles::removeOwnFolder(m_workDir);
    // Whatever could not be removed belongs to the closed project alone.
    m_workDir.clear();
    compiled::DataCenterInterface::onDBEvent(compiled::CloseProject, QString());
}

bool project::fail(const QString &message)
{
    // Returns false in every case, so that a caller can record the reason and leave with one
    // return statement.
    m_error = message;
    SPDLOG_WARN("{}", message.toStdString());
    return false;
}

bool isRZ50FamilyProject()
{
    return g_project && g_project->isRZ50Family();
}

bool isRZ50Model60TD()
{
    return g_project && g_project->isRZ50Model60TD();
}

bool isRZ60Project()
{
    return g_project && g_project->isRZ60();
}

bool isQV20Uid(const QString &uid)
{
    return tv::ControllerModel::fromQvUid(uid).isQV20();
}
bool isQV20_32Uid(const QString &uid)
{
    // The points alone do not tell the models apart, since other QV series have 32 and 60 points
    // too; the series is tested as well.
    return isQV20Uid(uid) && tv::ControllerModel::fromQvUid(uid).points() == 32;
}
bool isQV20_60Uid(const QString &uid)
{
    return isQV20Uid(uid) && tv::ControllerModel::fromQvUid(uid).points() == 60;
}
bool isQV30Uid(const QString &uid)
{
    return tv::ControllerModel::fromQvUid(uid).isQV30();
}
bool isQV35_16Uid(const QString &uid)
{
    return tv::ControllerModel::fromQvUid(uid).isQV35_16();
}

static bool isQV35Points(const QString &uid, int points)
{
    const tv::ControllerModel qv = tv::ControllerModel::fromQvUid(uid);
    // Series and points must both match: a QV30 with 32 points is refused by its series.
    return qv.series() == QLatin1String("QV35") && qv.points() == points;
}
bool isQV35_32Uid(const QString &uid)
{
    return isQV35Points(uid, 32);
}
bool isQV35_60Uid(const QString &uid)
{
    return isQV35Points(uid, 60);
}

bool project::replacesRefusedFile(QWidget *parent, RefusedFile kind, const QString &name) const
{
    return asksToReplace(parent, tv::refusedFileQuestion(kind, name));
}

bool project::asksToReplace(QWidget *parent, const QString &question) const
{
    if (m_autoSaving)
        return false;
    // Any answer other than Yes counts as a refusal, and the old file is kept.
    return tv::ui::question(parent, tr("Tip"), question) == tv::ui::UI::Yes;
}
