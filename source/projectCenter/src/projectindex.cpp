// The project index (".tvm"): the project's table of contents.
#include "project.h"
#include "symboltablenames.h"

#include <algorithm>

#include "projectfiles_p.h"
#include "projecthost.h"

#include "appdataroot.h"
#include "datacenterinterface.h"
#include "ecathelpers.h"
#include "domain.h"
#include "controllerversion.h"
#include "elementfile.h"
#include "plainname.h"
#include "safefile.h"
#include "scramble.h"
#include "sevenzip.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <spdlog/spdlog.h>

using compiled::SevenZip;

namespace {

const char *const kTagUid = "Tolvex UID";
const char *const kTagVersion = "Tolvex Version";
const char *const kTagProgram = "Program";
const char *const kTagMonitor = "Monitor";
const char *const kTagSymbol = "Symbol";
const char *const kTagCam = "CAMTable";
const char *const kTagAxis = "AxisConfig";
const char *const kTagExtension = "EXTENSION";
const char *const kMarkerFunctionBlock = "####FunctionBlock###";

QString trText(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// A count read from the file must fit into what is left of it (every name takes at
// least its 4-byte length).
bool readCount(QDataStream &in, qint32 &count)
{
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return false;
    const qint64 left = in.device()->bytesAvailable();
    return qint64(count) * 4 <= left;
}

bool readNames(QDataStream &in, QStringList &out, qint32 count)
{
    for (qint32 i = 0; i < count; ++i) {
        QString s;
        in >> s;
        if (in.status() != QDataStream::Ok)
            return false;
        out << s;
    }
    return true;
}

bool isDigitZeroToThree(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('3');
}

// The program name without its marker, as its window saves under it.
QString windowNameOf(const QString &entry)
{
    if (entry.endsWith(QLatin1String(kMarkerFunctionBlock)))
        return entry.chopped(20);
    for (const char *m : {"###EXT_1###", "###EXT_2###", "###EXT_3###"})
        if (entry.endsWith(QLatin1String(m)))
            return entry.chopped(11);
    return entry;
}

// The head of an index: the model with its point count, the code mode and the UID.
struct IndexHead
{
    QString type;
    QString points{QLatin1String("")};
    qint32 codeMode = 0;
    QString uid;
    QString tag; // the tag after the head
};

enum class HeadRead { Ok, NotIndex, Damaged };

HeadRead readHead(QDataStream &in, IndexHead &head)
{
    qint32 magic = 0;
    in >> magic;
    if (magic != elementfile::kMagic)
        return HeadRead::NotIndex;
    QString header;
    in >> header >> head.codeMode >> head.tag;
    if (in.status() != QDataStream::Ok)
        return HeadRead::Damaged;
    head.type = header;
    const int sep = header.indexOf(QLatin1String("###"));
    if (sep >= 0) {
        head.type = header.left(sep);
        head.points = header.mid(sep + 3);
    }
    if (head.tag == QLatin1String(kTagUid))
        in >> head.uid >> head.tag;
    else
        head.uid = QStringLiteral("RZ series/") + head.type;
    return HeadRead::Ok;
}

// The models this version knows, with the names older indexes give some of them. An
// index for another would open with no capacity or parameters and be saved over.
bool knownModel(const IndexHead &head)
{
    if (tv::ControllerModel::isQvUid(head.uid)) {
        static const QStringList qv{"QV35-16", "QV35-32", "QV35-60", "QV30-16",
                                    "QV30-32", "QV30-60", "QV20-32", "QV20-60"};
        const QString model = head.uid.section(QLatin1Char('/'), 1);
        return qv.contains(model) ||
               (model.contains(QLatin1String("QV20")) && model.contains(QLatin1String("16")));
    }
    static const QStringList rz{"RZ10", "RZ12", "RZ15", "RZ20", "RZ30", "RZ40",  "RZ50", "RZ52",
                                "RZ60", "RZC5", "RZC6", "RZC7", "RZC8", "VL408", "VL409"};
    return rz.contains(head.type);
}

// Why the head cannot be opened; empty when it can. shown names the file.
QString headRefusal(const IndexHead &head, const QString &shown)
{
    if (!knownModel(head))
        return QCoreApplication::translate(
                   "project", "The project %1 is for the controller model \"%2\", which this "
                              "version does not know; it was not opened.")
            .arg(shown,
                 tv::ControllerModel::isQvUid(head.uid) ? head.uid.section('/', 1) : head.type);
    if (head.codeMode < 0 || head.codeMode > 2)
        return QCoreApplication::translate(
                   "project", "The project index of %1 is damaged: it gives the unknown "
                              "programming language %2.")
            .arg(shown)
            .arg(head.codeMode);
    return QString();
}

} // namespace

// Why a name of the index cannot be opened; empty when every name can. Each becomes
// a file of the project, so each keeps the container's one rule.
QString project::indexNameRefusal(const QString &shown) const
{
    QStringList names;
    for (const QString &p : m_programNames)
        names << windowNameOf(p);
    names << m_sfcBlockNames << m_monitorTableNames << m_symbolTableNames << m_camTableNames;
    for (const QString &n : qAsConst(names)) {
        const QString why = tv::elementNameRefusal(n);
        if (!why.isEmpty())
            return QCoreApplication::translate(
                       "project", "The project index of %1 holds a name that cannot be a file "
                                  "of the project; it was not opened. %2")
                .arg(shown, why);
    }
    return QString();
}

namespace {
std::function<bool()> g_passwordPrompt;
} // namespace

void project::setPasswordPrompt(std::function<bool()> prompt)
{
    g_passwordPrompt = std::move(prompt);
}

bool project::askProjectPassword()
{
    if (m_probing)
        return true;
    if (g_passwordPrompt)
        return g_passwordPrompt();
    const QString title =
        QCoreApplication::translate("projectPasswordDlg", "Enter Project Password");
    const QString label = QCoreApplication::translate(
        "projectPasswordDlg", "This project is password protected. To continue opening this "
                              "project file, please provide a password.");
    for (;;) {
        bool ok = false;
        const QString entry =
            tv::ui::getText(nullptr, title, label, tv::UserInteraction::Password, QString(), &ok);
        if (!ok)
            return false;
        QString warning;
        if (entry.isEmpty())
            warning =
                QCoreApplication::translate("projectPasswordDlg", "Password cannot be empty !");
        else if (scramblePassword(entry) != m_password)
            warning = QCoreApplication::translate("projectPasswordDlg", "Incorrect password !");
        else
            return true;
        tv::ui::warning(nullptr, QCoreApplication::translate("projectPasswordDlg", "Warning"),
                        warning);
    }
}

bool project::loadIndexFile(const QString &projectPath, const QString &indexPath)
{
    const QString index = indexPath.isEmpty() ? projectPath : indexPath;
    m_workDir = index.left(qMax(0, index.lastIndexOf(QLatin1Char('/'))));
    QFile file(index);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return fail(QCoreApplication::translate("project", "The project file %1 cannot be read.")
                        .arg(index));
    QDataStream in(&file);
    IndexHead head;
    switch (readHead(in, head)) {
    case HeadRead::NotIndex:
        return fail(
            QCoreApplication::translate("project", "%1 is not a project index file.").arg(index));
    case HeadRead::Damaged:
        return fail(
            QCoreApplication::translate("project", "The project index %1 is damaged.").arg(index));
    case HeadRead::Ok: break;
    }
    const QString shown = QFileInfo(projectPath).fileName();
    const QString refusal = headRefusal(head, shown);
    if (!refusal.isEmpty())
        return fail(refusal);
    initProject(projectPath, head.type, head.codeMode, head.points, head.uid);
    if (!readIndex(in, head.tag))
        return fail(
            QCoreApplication::translate("project", "The project index %1 is damaged.").arg(index));
    const QString badName = indexNameRefusal(shown);
    if (!badName.isEmpty())
        return fail(badName);
    file.close();
    reportMissingMembers();
    m_sideBase = QFileInfo(index).fileName();
    m_sideBase.chop(m_sideBase.endsWith(QLatin1String(".tvm")) ? 4 : 3);
    importSideFiles();
    if (compiled::ExtensionConfigDomain *modules =
            compiled::DataCenterInterface::extensionConfig()) {
        modules->loadFromFolder(m_workDir);
        // The refused file stays in the project for the next save; the user learns why.
        if (!modules->loadError().isEmpty())
            tv::ui::warning(nullptr, QCoreApplication::translate("project", "Warning"),
                            QCoreApplication::translate(
                                "project", "The expansion modules of this project cannot be "
                                           "read and are kept unchanged: %1")
                                .arg(modules->loadError()));
    }
    if (compiled::ConfigBDDomain *board = compiled::DataCenterInterface::configBD()) {
        board->loadFromFolder(m_workDir);
        if (!board->loadError().isEmpty())
            tv::ui::warning(nullptr, QCoreApplication::translate("project", "Warning"),
                            QCoreApplication::translate(
                                "project", "The board of this project cannot be read and is "
                                           "kept unchanged: %1")
                                .arg(board->loadError()));
    }
    if (compiled::AxisConfigDomain *axes = compiled::DataCenterInterface::axisConfig()) {
        axes->loadWizardAxes(m_workDir);
        if (!axes->wizardAxesLoadError().isEmpty())
            tv::ui::warning(nullptr, QCoreApplication::translate("project", "Warning"),
                            QCoreApplication::translate(
                                "project", "The navigation wizard's axes of this project cannot "
                                           "be read and are kept unchanged: %1")
                                .arg(axes->wizardAxesLoadError()));
    }
    return true;
}

QString project::modelKey(const QString &type, const QString &points, const QString &uid)
{
    return type + QStringLiteral("###") + points + QLatin1Char('|') + uid;
}

bool project::probe(const QString &path, QString *why, QString *model, QString *indexName)
{
    auto refuse = [why](const QString &message) {
        if (why)
            *why = message;
        return false;
    };
    QString elsewhere;
    if (isOpenElsewhere(path, &elsewhere))
        return refuse(elsewhere);
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return refuse(QCoreApplication::translate("project", "The project file %1 cannot be read.")
                          .arg(path));
    const QString shown = QFileInfo(path).fileName();
    QByteArray index;
    if (path.endsWith(QLatin1String(".tvm"))) {
        index = file.readAll();
    } else {
        // The members as opening would take them, none of them written anywhere: only
        // the indexes are read, the rest is passed over. A member met twice is compared
        // with its first copy, read again from where it lies, only then.
        QStringList indexNames;
        QHash<QString, QByteArray> indexes;
        struct Seen
        {
            qint64 at = 0;
            qint64 size = 0;
            QByteArray hash; // made once a second copy needs it
        };
        QHash<QString, Seen> seen;
        const QString error = projectfiles::readMembers(
            file, shown,
            [&, firstMember = true](const QString &name, projectfiles::MemberBytes &data) mutable {
                // The member list, the first member, is read by the open alone; one further
                // on is a member of the name.
                const bool atStart = firstMember;
                firstMember = false;
                if (atStart && name == QLatin1String(projectfiles::kMemberListName))
                    return QString();
                const QString damaged =
                    QCoreApplication::translate("project", "The project file %1 is damaged.")
                        .arg(shown);
                const qint64 at = file.pos();
                const qint64 size = data.size();
                const bool isIndex = name.endsWith(QLatin1String("tvm"));
                QByteArray bytes;
                if (isIndex && !data.readAll(bytes))
                    return damaged;
                const auto first = seen.find(name);
                if (first == seen.end()) {
                    seen.insert(name, {at, size, QByteArray()});
                    if (isIndex) {
                        indexNames << name;
                        indexes.insert(name, bytes);
                    }
                    return QString();
                }
                if (first->size != size)
                    return twoCopiesRefusal(shown, name);
                QCryptographicHash hash(QCryptographicHash::Sha256);
                if (isIndex)
                    hash.addData(bytes);
                else if (!data.hashTo(hash))
                    return damaged;
                if (first->hash.isEmpty()) {
                    const qint64 back = file.pos();
                    QCryptographicHash earlier(QCryptographicHash::Sha256);
                    projectfiles::MemberBytes copy(file, first->size);
                    if (!file.seek(first->at) || !copy.hashTo(earlier) || !file.seek(back))
                        return damaged;
                    first->hash = earlier.result();
                }
                return first->hash == hash.result() ? QString() : twoCopiesRefusal(shown, name);
            });
        if (!error.isEmpty())
            return refuse(error);
        // A copy is read as the project it was made of.
        const QString chosen =
            chooseIndexMember(indexNames, isAutoSaveCopy(path) ? autoSaveOriginal(path) : path);
        if (indexName)
            *indexName = chosen;
        if (chosen.isEmpty())
            return refuse(QCoreApplication::translate("project",
                                                      "The project file %1 holds no project index.")
                              .arg(shown));
        index = indexes.value(chosen);
    }
    QDataStream in(index);
    IndexHead head;
    switch (readHead(in, head)) {
    case HeadRead::NotIndex:
        return refuse(
            QCoreApplication::translate("project", "%1 is not a project index file.").arg(shown));
    case HeadRead::Damaged:
        return refuse(QCoreApplication::translate("project", "The project index of %1 is damaged.")
                          .arg(shown));
    case HeadRead::Ok: break;
    }
    const QString refusal = headRefusal(head, shown);
    if (!refusal.isEmpty())
        return refuse(refusal);
    // A project object of its own, not the open one: it only reads the sections.
    project reader;
    reader.m_probing = true;
    reader.m_path = path;
    reader.m_plcType = head.type;
    reader.m_codeMode = head.codeMode;
    if (!reader.readIndex(in, head.tag))
        return refuse(QCoreApplication::translate("project", "The project index of %1 is damaged.")
                          .arg(shown));
    const QString badName = reader.indexNameRefusal(shown);
    if (!badName.isEmpty())
        return refuse(badName);
    if (model)
        *model = modelKey(head.type, head.points, head.uid);
    return true;
}

QStringList project::elementFilesAtOpen() const
{
    QStringList files;
    for (const QString &p : m_programNames)
        files << windowNameOf(p) + QStringLiteral(".pgm");
    for (const QString &m : m_monitorTableNames)
        files << m + QStringLiteral(".mnt");
    for (const QString &s : m_symbolTableNames)
        files << s + QStringLiteral(".smb");
    for (const QString &c : m_camTableNames)
        files << c + QStringLiteral(".cam");
    return files;
}

bool project::carries(const QString &fileName) const
{
    if (isAutoSaveCopy(fileName) || fileName == QLatin1String(projectfiles::kMemberListName))
        return false;
    if (!m_openedFromIndex)
        return true;
    // The project's own files whatever the index names: the settings, the data block and
    // the global symbol table (in either language), the packed network descriptions.
    static const QStringList own{
        QStringLiteral("AxisConfig.syc"),       QStringLiteral("BoardModules.syc"),
        QStringLiteral("COM Config.syc"),       QStringLiteral("EthernetConfig.syc"),
        QStringLiteral("ExtensionModules.syc"), QStringLiteral("ModuleConfig.syc"),
        QStringLiteral("MonitorDock.syc"),      QStringLiteral("SystemParamter.syc"),
        QStringLiteral("Data Block.dbt"),       QStringLiteral("EtherCat.7z"),
        QStringLiteral("GlobalSymbol.smb")};
    if (own.contains(fileName) || m_folderListed.contains(fileName) ||
        fileName == trText("GlobalSymbol") + QStringLiteral(".smb") ||
        fileName == QString::fromUtf8("\xe6\x95\xb0\xe6\x8d\xae\xe5\x9d\x97.dbt"))
        return true;
    if (elementFilesAtOpen().contains(fileName))
        return true;
    for (const QString &b : m_sfcBlockNames)
        if (b.mid(b.indexOf(QLatin1Char(':')) + 1) + QStringLiteral(".pgm") == fileName)
            return true;
    return false;
}

namespace {

// What the open tells of an element whose file the project lacks.
const char *const kLacksProgram = QT_TRANSLATE_NOOP(
    "project", "The index of %1 names the program %2, whose file the project lacks; the program "
               "opens empty.");
const char *const kLacksMonitorTable = QT_TRANSLATE_NOOP(
    "project", "The index of %1 names the monitor table %2, whose file the project lacks; the "
               "table opens empty.");
const char *const kLacksSymbolTable = QT_TRANSLATE_NOOP(
    "project", "The index of %1 names the symbol table %2, whose file the project lacks; the "
               "table opens empty.");
const char *const kLacksCamTable = QT_TRANSLATE_NOOP(
    "project", "The index of %1 names the CAM table %2, whose file the project lacks; the table "
               "opens empty.");
const char *const kLacksSfcBlock = QT_TRANSLATE_NOOP(
    "project", "The index of %1 names the SFC block %2, whose file the project lacks; the block "
               "opens empty.");
const char *const kLacksSettings = QT_TRANSLATE_NOOP(
    "project", "The project %1 lacks its settings file %2, which is saved with the others it "
               "holds; those settings open with their defaults.");
const char *const kLacksSaved = QT_TRANSLATE_NOOP(
    "project", "The project file %1 lacks %2, which every save writes; the project opens with "
               "its defaults in its place.");
const char *const kLacksMember = QT_TRANSLATE_NOOP(
    "project", "The project file %1 lacks %2, which its last save wrote; the project opens "
               "without it.");

} // namespace

QString project::shortList(const QStringList &names)
{
    if (names.size() <= kMostNamedLosses)
        return names.join(QStringLiteral(", "));
    return QCoreApplication::translate("project", "%1 and %2 more")
        .arg(names.mid(0, kFirstNamedLosses).join(QStringLiteral(", ")))
        .arg(names.size() - kFirstNamedLosses);
}

void project::reportMissingMembers()
{
    const QString shown = QFileInfo(savedContainerPath()).fileName();
    // What the list names and what the index implies are both checked: a list that left a
    // member out does not hide its loss.
    if (m_hasMemberList)
        reportListedLosses(shown);
    reportIndexLosses(shown);
    if (!m_indexCutBefore.isEmpty()) {
        m_openReports << QCoreApplication::translate(
                             "project", "The index of %1 ends before its %2 section; the project "
                                        "opens without what the index named from there on.")
                             .arg(shown, m_indexCutBefore);
        m_lostAtOpen << QCoreApplication::translate("project", "the index's %1 section")
                            .arg(m_indexCutBefore);
    }
}

// A file with a member list lost every member the list names that it does not hold,
// whatever it is: an element's file, settings, the EtherCAT files, a member carried.
void project::reportListedLosses(const QString &shown)
{
    // The element each file belongs to, as the index names it.
    QHash<QString, QPair<const char *, QString>> elements;
    for (const QString &p : qAsConst(m_programNames))
        elements.insert(windowNameOf(p) + QStringLiteral(".pgm"), {kLacksProgram, windowNameOf(p)});
    for (const QString &b : qAsConst(m_sfcBlockNames)) {
        const QString block = b.mid(b.indexOf(QLatin1Char(':')) + 1);
        elements.insert(block + QStringLiteral(".pgm"), {kLacksSfcBlock, block});
    }
    for (const QString &m : qAsConst(m_monitorTableNames))
        elements.insert(m + QStringLiteral(".mnt"), {kLacksMonitorTable, m});
    for (const QString &t : qAsConst(m_namedSymbolTables))
        elements.insert(t + QStringLiteral(".smb"), {kLacksSymbolTable, t});
    for (const QString &c : qAsConst(m_camTableNames))
        elements.insert(c + QStringLiteral(".cam"), {kLacksCamTable, c});
    QSet<QString> lost(m_lostAtOpen.begin(), m_lostAtOpen.end());
    QStringList reports;
    QStringList names;
    for (const QString &member : qAsConst(m_listedMembers)) {
        if (m_heldMembers.contains(member) || lost.contains(member))
            continue;
        lost.insert(member);
        names << member;
        // A long loss is told as a count: the lines would only bury the names.
        if (names.size() > kMostNamedLosses)
            continue;
        const auto element = elements.constFind(member);
        if (element != elements.constEnd())
            reports << QCoreApplication::translate("project", element->first)
                           .arg(shown, element->second);
        else if (member.endsWith(QLatin1String(".syc")))
            reports << QCoreApplication::translate("project", kLacksSettings).arg(shown, member);
        else
            reports << QCoreApplication::translate("project", kLacksMember).arg(shown, member);
    }
    if (names.size() > kMostNamedLosses)
        m_openReports << QCoreApplication::translate(
                             "project", "The project file %1 lacks %2 members that its last save "
                                        "wrote, among them %3; the project opens without them.")
                             .arg(shown)
                             .arg(names.size())
                             .arg(names.mid(0, kFirstNamedLosses).join(QStringLiteral(", ")));
    else
        m_openReports << reports;
    m_lostAtOpen << names;
}

// A file without a member list is read as the index names its members: what it lacks of
// a kind it holds some of was lost, what it holds none of it may never have had.
void project::reportIndexLosses(const QString &shown)
{
    auto missing = [&](const QString &file) {
        return !QFileInfo::exists(m_workDir + QLatin1Char('/') + file);
    };
    // What the list has told already is told once.
    const QSet<QString> told(m_lostAtOpen.begin(), m_lostAtOpen.end());
    auto check = [&](const QStringList &names, const char *suffix, const char *text) {
        for (const QString &n : names) {
            const QString file = n + QLatin1String(suffix);
            if (!missing(file) || told.contains(file))
                continue;
            m_openReports << QCoreApplication::translate("project", text).arg(shown, n);
            m_lostAtOpen << file;
        }
    };
    // A file whose index names programs none of whose files it holds never had them (a
    // project made without its windows); one that holds some lost the others.
    if (m_codeMode != 2) {
        QStringList programs;
        for (const QString &p : qAsConst(m_programNames))
            programs << windowNameOf(p);
        bool anyHeld = false;
        for (const QString &p : qAsConst(programs))
            anyHeld = anyHeld || !missing(p + QStringLiteral(".pgm"));
        if (anyHeld)
            check(programs, ".pgm", kLacksProgram);
    }
    check(m_monitorTableNames, ".mnt", kLacksMonitorTable);
    // Every save writes each named symbol table's file, an empty table too, when the
    // tables have windows: a file holding none of them was made without those windows,
    // one holding some lost the others. The global table is every project's, named or
    // not, and starts empty.
    bool anySymbolsHeld = false;
    for (const QString &s : qAsConst(m_namedSymbolTables))
        anySymbolsHeld = anySymbolsHeld || !missing(s + QStringLiteral(".smb"));
    QStringList symbols = m_namedSymbolTables;
    symbols.erase(std::remove_if(symbols.begin(), symbols.end(), tv::isGlobalSymbolTableName),
                  symbols.end());
    if (anySymbolsHeld)
        check(symbols, ".smb", kLacksSymbolTable);
    check(m_camTableNames, ".cam", kLacksCamTable);
    // Every save of a shown project writes the monitor dock's list and these settings
    // files with it: a file holding the list lost those it lacks.
    static const char *const sections[] = {"COM Config.syc", "ModuleConfig.syc",
                                           "SystemParamter.syc"};
    const bool savedWhole = !missing(QStringLiteral("MonitorDock.syc"));
    for (const char *f : sections) {
        if (!savedWhole || !missing(QLatin1String(f)) || told.contains(QLatin1String(f)))
            continue;
        m_openReports
            << QCoreApplication::translate("project", kLacksSettings).arg(shown, QLatin1String(f));
        m_lostAtOpen << QLatin1String(f);
    }
    // So does every such save the data block's file and the global symbol table's (under
    // its name in either language): lacking, the save would write defaults over them. A
    // file with a list has told whether it held them.
    if (!savedWhole || m_hasMemberList)
        return;
    if (missing(QStringLiteral("Data Block.dbt")) &&
        !told.contains(QStringLiteral("Data Block.dbt"))) {
        m_openReports << QCoreApplication::translate("project", kLacksSaved)
                             .arg(shown, QStringLiteral("Data Block.dbt"));
        m_lostAtOpen << QStringLiteral("Data Block.dbt");
    }
    const QString global = QStringLiteral("GlobalSymbol.smb");
    const QString translated = trText("GlobalSymbol") + QStringLiteral(".smb");
    if (missing(global) && missing(translated) && !told.contains(global) &&
        !told.contains(translated)) {
        m_openReports << QCoreApplication::translate("project", kLacksSaved).arg(shown, global);
        m_lostAtOpen << global;
    }
}

namespace {

// One entry per element file: an index naming a file twice shows it once (both entries
// were the one file, so nothing is lost); names that differ only in case are kept and
// reported. fileOf gives the file an entry names; parallel lists lose the same rows.
void oneEntryPerFile(QStringList &names, const std::function<QString(const QString &)> &fileOf,
                     const char *kind, QStringList &reports,
                     std::initializer_list<QStringList *> parallel = {})
{
    QHash<QString, QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        const QString file = fileOf(names.at(i));
        if (seen.contains(file)) {
            reports << QCoreApplication::translate(
                           "project", "The project index names the %1 %2 twice; it is shown once.")
                           .arg(QCoreApplication::translate("project", kind), file);
            names.removeAt(i);
            for (QStringList *p : parallel)
                if (i < p->size())
                    p->removeAt(i);
            --i;
            continue;
        }
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (it.key().compare(file, Qt::CaseInsensitive) == 0)
                reports << QCoreApplication::translate(
                               "project", "The project index names the %1 %2 and %3, names that "
                                          "differ only in case.")
                               .arg(QCoreApplication::translate("project", kind), it.key(), file);
        seen.insert(file, names.at(i));
    }
}

} // namespace

// The index after the project was set up for its model, from the tag after the UID.
// False when the file is damaged: a read past its end or a count it cannot hold.
bool project::readIndex(QDataStream &in, QString tag)
{
    qint32 count = 0;
    QStringList readSections;
    // An index may end cleanly between sections; a section cut short is damage.
    auto nextTag = [&] {
        if (in.atEnd())
            tag.clear();
        else
            in >> tag;
    };
    if (tag == QLatin1String(kTagVersion)) {
        in >> m_fileVersion;
        nextTag();
    }
    if (tag == QLatin1String(elementfile::kPasswordMarker)) {
        in >> m_password;
        if (in.status() != QDataStream::Ok)
            return false;
        nextTag();
        if (!askProjectPassword())
            m_passwordLocked = true;
    }
    if (tag == QLatin1String(kTagProgram)) {
        readSections << tag;
        QStringList entries;
        if (!readCount(in, count) || !readNames(in, entries, count))
            return false;
        for (const QString &entry : qAsConst(entries)) {
            const bool lockSuffix =
                entry.size() > 4 && entry.right(4).startsWith(QLatin1String("$$$"));
            // An SFC project's programs beside its chart carry their lock state; its block
            // names never do.
            if (m_codeMode == 2 && !(lockSuffix && isDigitZeroToThree(entry.back()))) {
                m_sfcBlockNames << entry;
                continue;
            }
            if (lockSuffix) {
                const QChar c = entry.at(entry.size() - 1);
                const int state = c.isDigit() && c.unicode() < 128 ? c.digitValue() : 0;
                if (state <= 3) {
                    m_programNames << entry.chopped(4);
                    const int kept = (state == 2 && !m_passwordLocked) ? 0 : state;
                    m_programLockStates << QString::number(kept);
                    continue;
                }
            }
            m_programNames << entry;
        }
    }
    nextTag();
    if (tag == QLatin1String(kTagMonitor)) {
        readSections << tag;
        QStringList names;
        if (!readCount(in, count) || !readNames(in, names, count))
            return false;
        const QString dir = projectDir().replace(QLatin1Char('/'), QLatin1Char('\\'));
        for (const QString &n : qAsConst(names)) {
            m_monitorTableNames << n;
            m_monitorTablePaths << dir + QLatin1Char('\\') + n;
        }
    }
    nextTag();
    if (tag == QLatin1String(kTagSymbol)) {
        readSections << tag;
        if (!readCount(in, count) || !readNames(in, m_symbolTableNames, count))
            return false;
        nextTag();
    }
    if (isRZ50Family() && tag == QLatin1String(kTagCam)) {
        readSections << tag;
        if (!readCount(in, count) || !readNames(in, m_camTableNames, count))
            return false;
        nextTag();
    }
    if (tag == QLatin1String(kTagAxis)) {
        readSections << tag;
        if (!readCount(in, count) || !readNames(in, m_axisNames, count))
            return false;
        nextTag();
    }
    const bool extension = tag == QLatin1String(kTagExtension);
    if (extension) {
        for (QString &pw : m_extensionPasswords)
            in >> pw;
        for (QString &r : m_reservedStrings)
            in >> r;
    }
    if (in.status() != QDataStream::Ok)
        return false;
    // The writer ends every index with its extension section: one that ends before it was
    // cut, and what it named after the cut is not known.
    m_indexCutBefore.clear();
    if (!extension && in.atEnd()) {
        QStringList sections{QLatin1String(kTagProgram), QLatin1String(kTagMonitor),
                             QLatin1String(kTagSymbol)};
        if (isRZ50OrRZ60())
            sections << QLatin1String(kTagCam);
        sections << QLatin1String(kTagAxis) << QLatin1String(kTagExtension);
        int first = 0;
        for (int i = 0; i < sections.size(); ++i)
            if (readSections.contains(sections.at(i)))
                first = i + 1;
        m_indexCutBefore = sections.value(first, QLatin1String(kTagExtension));
    }
    const auto same = [](const QString &n) { return n; };
    oneEntryPerFile(m_programNames, windowNameOf, QT_TRANSLATE_NOOP("project", "program"),
                    m_openReports, {&m_programLockStates});
    oneEntryPerFile(m_sfcBlockNames, same, QT_TRANSLATE_NOOP("project", "block"), m_openReports);
    oneEntryPerFile(m_monitorTableNames, same, QT_TRANSLATE_NOOP("project", "monitor table"),
                    m_openReports, {&m_monitorTablePaths});
    oneEntryPerFile(m_symbolTableNames, same, QT_TRANSLATE_NOOP("project", "symbol table"),
                    m_openReports);
    oneEntryPerFile(m_camTableNames, same, QT_TRANSLATE_NOOP("project", "CAM table"),
                    m_openReports);
    m_namedSymbolTables = m_symbolTableNames;
    if (m_symbolTableNames.isEmpty())
        m_symbolTableNames << trText("%1_1").arg(trText("SymbolTable"));
    // Either language's name of the global table counts, whatever the language shown.
    if (std::none_of(m_symbolTableNames.cbegin(), m_symbolTableNames.cend(),
                     tv::isGlobalSymbolTableName))
        m_symbolTableNames << trText("GlobalSymbol");
    return true;
}

bool project::writeIndex(const QString &fileName, const QString &folder)
{
    tv::takeLastSafeWriteFailure();
    tv::SafeFile file(fileName);
    if (!file.open())
        return fail(
            QCoreApplication::translate("project", "The project index %1 cannot be created.")
                .arg(fileName));
    ProjectHost *host = projectHost();
    QDataStream out(&file);
    out << elementfile::kMagic << (m_plcType + QStringLiteral("###") + m_pointCount)
        << qint32(m_codeMode);
    if (isQVSeries())
        out << QString::fromLatin1(kTagUid) << m_plcUID;
    out << QString::fromLatin1(kTagVersion) << QString::fromLatin1(kIndexVersion);
    if (!m_password.isEmpty())
        out << QString::fromLatin1(elementfile::kPasswordMarker) << m_password;

    m_writtenElementFiles.clear();
    bool windowsSaved = true;
    auto saveWindow = [&](int kind, const QString &name) {
        if (host && !host->saveElementWindow(kind, name, folder)) {
            windowsSaved = false;
            const QString cause = tv::takeLastSafeWriteFailure();
            m_error =
                cause.isEmpty()
                    ? QCoreApplication::translate("project", "The element %1 could not be saved.")
                          .arg(name)
                    : QCoreApplication::translate("project",
                                                  "The element %1 could not be saved: %2")
                          .arg(name, cause);
        }
    };
    auto names = [&](void (ProjectHost::*get)(QStringList &), const QStringList &own) {
        QStringList list;
        if (host)
            (host->*get)(list);
        else
            list = own;
        return list;
    };

    out << QString::fromLatin1(kTagProgram);
    const bool sfc = m_codeMode == 2;
    const QStringList blocks =
        sfc ? names(&ProjectHost::getMainChildNames, m_sfcBlockNames) : QStringList();
    const QStringList programs = names(&ProjectHost::getProgramFileNames, m_programNames);
    const int kind = isRZ50Family() ? 8 : 0;
    QStringList states;
    if (host)
        host->getWndLockStates(kind, states);
    else
        states = m_programLockStates;
    // An SFC project's MAIN is its chart, written as its blocks; every other program the
    // tree shows there (its function blocks) follows them with its lock state, which no
    // block name carries.
    QList<int> written;
    for (int i = 0; i < programs.size(); ++i)
        if (!sfc || programs.at(i) != QLatin1String("MAIN"))
            written << i;
    out << qint32(blocks.size() + written.size());
    for (const QString &b : blocks) {
        out << b;
        saveWindow(6, b);
    }
    for (int i : qAsConst(written))
        out << programs.at(i) + QStringLiteral("$$$") + states.value(i, QStringLiteral("0"));
    for (int i : qAsConst(written)) {
        const QString p = windowNameOf(programs.at(i));
        saveWindow(kind, p);
        m_writtenElementFiles << p + QStringLiteral(".pgm");
    }
    auto section = [&](const char *tag, const QStringList &list, int kind, const char *suffix) {
        out << QString::fromLatin1(tag) << qint32(list.size());
        for (const QString &n : list) {
            out << n;
            if (kind >= 0)
                saveWindow(kind, n);
            if (suffix)
                m_writtenElementFiles << n + QLatin1String(suffix);
        }
    };
    section(kTagMonitor, names(&ProjectHost::getMonitorTableNames, m_monitorTableNames), 2, ".mnt");
    section(kTagSymbol, names(&ProjectHost::getSymbolTableNames, m_symbolTableNames), 1, ".smb");
    if (isRZ50OrRZ60())
        section(kTagCam, names(&ProjectHost::getCamTableNames, m_camTableNames), 7, ".cam");
    section(kTagAxis, names(&ProjectHost::getAxisNames, m_axisNames), -1, nullptr);
    out << QString::fromLatin1(kTagExtension);
    for (const QString &pw : m_extensionPasswords)
        out << pw;
    for (const QString &r : m_reservedStrings)
        out << r;
    if (out.status() != QDataStream::Ok || !file.commit())
        return fail(
            QCoreApplication::translate("project", "The project index %1 could not be written: %2")
                .arg(fileName, file.cause()));
    return windowsSaved || fail(m_error);
}

// Makes the network the project's file holds ready for editing in the project's own
// network folder, with its device descriptions beside it: the dialogs read them there
// before the library, which other instances share and which this project never touches.
void project::importSideFiles()
{
    const QString shown = QFileInfo(savedContainerPath()).fileName();
    const QString p = sideName();
    const QString folder = etherCatFolder();
    const QString network = ecatproject::networkBase(folder, p);
    const struct
    {
        const char *suffix;
        QString target;
    } sides[] = {{".xml", network.isEmpty() ? QString() : network + QStringLiteral(".xml")},
                 {".ini", ecatproject::settingsPath(folder, p)},
                 {projectfiles::kAxisTableSuffix, ecatproject::axisTablePath(folder)}};
    QStringList causes;
    for (const auto &side : sides) {
        // Named in the file as the index it was read from, whatever the file is called now.
        const QString member = m_sideBase + QLatin1String(side.suffix);
        const QString source = m_workDir + QLatin1Char('/') + member;
        if (!QFileInfo(source).isFile())
            continue;
        QString error;
        if (!side.target.isEmpty() && ::ensurePath(QFileInfo(side.target).absolutePath()) &&
            projectfiles::copyReplacing(source, side.target, &error)) {
            m_heldSides << QLatin1String(side.suffix);
            continue;
        }
        m_unstagedSides << member;
        causes << (error.isEmpty() ? member : error);
    }
    if (!m_unstagedSides.isEmpty())
        m_openReports << QCoreApplication::translate(
                             "project", "The EtherCAT network of %1 could not be made ready for "
                                        "editing (%2): the network dialog shows it empty, and "
                                        "the project keeps it as it came.")
                             .arg(shown, causes.join(QStringLiteral("; ")));
    QString ethercat = m_workDir + QStringLiteral("/EtherCat");
    // An index beside the members of its container holds the descriptions packed: they
    // are read from a copy unpacked in the work folder, as a save packs the folder anew in
    // the archive's place. The index's folder is never written.
    const QString packed = ethercat + QStringLiteral(".7z");
    QString scratch;
    const auto dropScratch = qScopeGuard([&scratch] {
        if (!scratch.isEmpty())
            projectfiles::removeOwnFolder(scratch);
    });
    if (!QFileInfo(ethercat).isDir() && QFileInfo(packed).isFile()) {
        const QString work = ::workFolder();
        scratch = work.isEmpty() ? QString() : work + ::randomString(10);
        qint64 unpacked = 0;
        const QString why =
            scratch.isEmpty() || !::ensurePath(scratch)
                ? QCoreApplication::translate("project", "The work folder cannot be used.")
                : projectfiles::unpackEtherCatArchive(packed, scratch, unpacked);
        if (why.isEmpty())
            ethercat = scratch + QStringLiteral("/EtherCat");
        else
            m_openReports << QCoreApplication::translate(
                                 "project", "The EtherCAT device descriptions of %1 were not "
                                            "unpacked (%2): the network dialog cannot offer "
                                            "those devices, and a save writes the network "
                                            "without them.")
                                 .arg(shown, why);
    }
    if (!QFileInfo(ethercat).isDir())
        return;
    QStringList notPlaced;
    QString error;
    const auto files = QDir(ethercat).entryInfoList(QDir::Files);
    for (const QFileInfo &fi : files) {
        if (fi.suffix() != QLatin1String("xml") || fi.isSymLink())
            continue;
        const QString target = ecatproject::descriptionPath(folder, fi.fileName());
        if (target.isEmpty() || !::ensurePath(QFileInfo(target).absolutePath()) ||
            !projectfiles::copyReplacing(fi.filePath(), target, &error)) {
            SPDLOG_WARN("{}", error.toStdString());
            notPlaced << fi.fileName();
        }
    }
    if (!notPlaced.isEmpty())
        m_openReports << QCoreApplication::translate(
                             "project", "The EtherCAT device descriptions %1 of %2 could not be "
                                        "placed in %3: the network dialog cannot offer those "
                                        "devices, and the project keeps them as they came.")
                             .arg(notPlaced.join(QStringLiteral(", ")), shown,
                                  folder.isEmpty() ? ::workFolder()
                                                   : folder + QStringLiteral("/xml"));
}

void project::discardSideFiles()
{
    if (!m_etherCatFolder.isEmpty())
        projectfiles::removeOwnFolder(m_etherCatFolder);
    m_etherCatFolder.clear();
    m_unstagedSides.clear();
    m_heldSides.clear();
}
