#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "keptfile.h"
#include "safefile.h"

#include <functional>
#include <memory>

class QDataStream;
namespace projectfiles {
struct CopyOrigin;
} // namespace projectfiles
namespace projectlock {
class Lock;
}
class QWidget;

// The one open project: where its files are, which controller model it targets and
// the names of its elements. Editor content lives in the element files and windows.
class project : public QObject
{
    Q_OBJECT
public:
    static void createInstance();
    static project *instance();
    static void destroyInstance();
    // Asks for the password of the project being opened, whose scrambled form password()
    // holds; true when the right one was given. The application installs its dialog;
    // without one the question is a text entry through the interaction seam.
    static void setPasswordPrompt(std::function<bool()> prompt);

    project();
    ~project() override;

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    QString projectDir() const;
    QString workDir() const { return m_workDir; }
    QString plcType() const { return m_plcType; }
    QString pointCount() const { return m_pointCount; }
    QString plcUID() const { return m_plcUID; }
    int codeMode() const { return m_codeMode; }
    void setCodeMode(int mode) { m_codeMode = mode; }
    bool isPasswordLocked() const { return m_passwordLocked; }
    void setPasswordLocked(bool locked) { m_passwordLocked = locked; }
    int plcPasswordState() const { return m_plcPasswordState; }
    void setPLCPasswordState(int state) { m_plcPasswordState = state; }
    QString plcPassword() const { return m_plcPassword; }
    void setPLCPassword(const QString &pw) { m_plcPassword = pw; }
    // The stored (scrambled) form; empty means no password.
    QString password() const { return m_password; }
    void setPassword(const QString &pw);
    QString extensionPassword(int block) const;
    void setExtensionPassword(int block, const QString &pw);
    QString fileVersion() const { return m_fileVersion; }

    void programNames(QStringList &out) const { out = m_programNames; }
    void programLockStates(QStringList &out) const { out = m_programLockStates; }
    void sfcBlockNames(QStringList &out) const { out = m_sfcBlockNames; }
    void monitorTableNames(QStringList &out) const { out = m_monitorTableNames; }
    void monitorTablePaths(QStringList &out) const { out = m_monitorTablePaths; }
    void symbolTableNames(QStringList &out) const { out = m_symbolTableNames; }
    void camTableNames(QStringList &out) const { out = m_camTableNames; }
    void axisNames(QStringList &out) const { out = m_axisNames; }

    // The file's base name: the file name without ".tvp" or ".tvm"; before a project made
    // without a file (PLC Read) is first saved, the name it was made with.
    QString name() const;
    void setUnsavedName(const QString &name) { m_unsavedName = name; }
    static QString nameOfPath(const QString &path);
    // The base name of the index member a container at path holds: the file's base name
    // when it is one the container takes as a member name, otherwise one made from it,
    // so that every project file the program writes opens again.
    static QString indexMemberBase(const QString &path);
    // The folder of this open project's EtherCAT network (its "project", "ini" and "xml"
    // folders) in this instance's work folder: no other instance, and no other project
    // of the same name, reads or writes it. Made when first asked for, removed at close;
    // empty when it cannot be made.
    QString etherCatFolder() const;
    // The name the project's EtherCAT files take in its network folder and its file: the
    // index member's base, a plain file name whatever the project file is called. The save,
    // the open and the EtherCAT dialogs all take it from here.
    QString sideName() const { return indexMemberBase(savedContainerPath()); }
    // True for a file of the opened project's folder that a save carries into the file
    // it writes: every member of an opened container; of a folder opened through its index
    // only what the index implies, what the folder's member list names, and the project's
    // own settings files, never another file that lies there.
    bool carries(const QString &fileName) const;
    // Opened from its index while a project file lay beside it that this open did not
    // read: the first save asks before it replaces that file.
    bool besideUnreadFile() const;
    // The network file (without ".xml") and the settings file of the open project.
    QString appProjectPath() const;
    QString etherCatIniPath() const;
    // The members of the opened file that hold its network, named after the index it was
    // read from: a save writes the network under the project's current name in their
    // place.
    QStringList sideMemberNames() const;

    bool isRZ50Family() const;
    bool isRZ50OrRZ60() const;
    bool isRZ60() const;
    bool isRZ50Model60TD() const;
    bool isQVSeries() const;
    bool isQV20() const;

    void initProject(QString path, QString type, int codeMode, QString points, QString uid);
    void setPLCModel(const QString &model, const QString &points);
    void addDefaultSymbolTables();
    void addMonitorTablePath(const QString &path, bool replaceSameName);
    // Removes the files this open project placed in dir (projectDir + "/temp" when dir
    // is empty; dir then holds that folder) and that are still as it wrote them. False
    // at the first one that cannot go.
    bool clearFolderFiles(QString &dir);
    // A file this open project placed beside it, which clearFolderFiles may remove.
    void noteCreatedFile(const QString &path);
    bool compileCurrentWindowTo(const QString &path);
    void close();

    bool open(const QString &path);
    // What the EtherCAT archives of one project may unpack to together: far above any
    // network's description files. Tests lower it.
    static qint64 etherCatUnpackLimit();
    static void setEtherCatUnpackLimit(qint64 bytes);
    // Reads the file as open() would, without unpacking it, asking for its password or
    // touching the open project, so that a file that cannot be opened is refused before
    // the open project is closed. why gets the reason.
    // model, when given, gets the file's model (modelKey).
    // model and index, when given, get the file's model (modelKey) and the name of the
    // index member it reads.
    static bool probe(const QString &path, QString *why, QString *model = nullptr,
                      QString *index = nullptr);
    // The model and point count a project targets, as one text to compare.
    static QString modelKey(const QString &type, const QString &points, const QString &uid);
    // True when another running Tolvex has the project file at path open; why then says
    // so. A project file is open in one program at a time: the open holds a lock on it
    // until the project closes.
    static bool isOpenElsewhere(const QString &path, QString *why = nullptr);
    // The project file whose autosave copy is at path ("P.tvp" for "P.tvp.autosave"),
    // empty when path names no autosave copy. The copy's name is never one a project
    // is saved under; opened, it is the project of that file again.
    static QString autoSaveOriginal(const QString &path);
    // The one rule for the name of an autosave copy, which every place that writes,
    // offers, carries or recognises a copy follows: "P.tvp.autosave", or "P.tvp.N.autosave"
    // for a copy a run wrote while another one was left there.
    static bool isAutoSaveCopy(const QString &path) { return !autoSaveOriginal(path).isEmpty(); }
    // The n-th name a copy of the project file at container takes (0: the first).
    static QString autoSaveCopyName(const QString &container, int n);
    // The open dialog's patterns for those names.
    static QString autoSaveCopyPatterns();
    // The copies of the project file at container that are on disk, in name order.
    static QStringList autoSaveCopiesOf(const QString &container);
    // True for a project recovered from its autosave copy: what it holds is not in its
    // file until it is saved.
    bool isRecovered() const { return m_recovered; }
    // What the last save found worth telling (a copy left beside the file), for the
    // output window.
    QStringList saveReports() const { return m_saveReports; }
    // Of the index members a container at path holds (in their order), the one opening
    // reads; empty when there is none.
    static QString chooseIndexMember(const QStringList &indexes, const QString &path);
    // Why a container holding two different copies of the member name is not opened.
    static QString twoCopiesRefusal(const QString &shown, const QString &name);
    bool openContainer(const QString &path);
    bool loadIndexFile(const QString &projectPath, const QString &indexPath);
    bool saveProject(const QString &name, QString containerPath, bool autosave);
    // Refuses (errorString says why) to replace a file changed on disk since the project
    // was opened or last saved, unless replaceChangedFile: the user agreed. The file is
    // looked at again right before it is replaced.
    bool save(bool replaceChangedFile = false);
    bool saveAs(const QString &newPath);
    bool autoSave();

    // True while an autosave runs: windows then ask the user nothing.
    bool isAutoSaving() const { return m_autoSaving; }

    // The files of the project that a save keeps as they came while they could not be
    // read when the project opened.
    using RefusedFile = tv::RefusedKind;
    // What is shown in place of such a file (of the element name) was edited or
    // imported: asks whether the save writes it over the old file. Never asks during an
    // autosave, which keeps the old file. True on Yes.
    bool replacesRefusedFile(QWidget *parent, RefusedFile kind,
                             const QString &name = QString()) const;
    // The same with the question of a keeper (tv::RefusedFileKeeper::question).
    bool asksToReplace(QWidget *parent, const QString &question) const;

    // Why the last open or save failed, for the caller's message.
    QString errorString() const { return m_error; }
    // What the open found amiss in the container or its index and worked around: shown
    // to the user once the project is shown.
    QStringList openReports() const { return m_openReports; }

    // True when the file a save replaces changed on disk (another program or another
    // window wrote it) since the project was opened or last saved here. The same bytes
    // put back in its place (a touch, a copy renamed over it) are no change.
    bool changedOnDisk() const;

    static const char *const kIndexVersion; // "1.60"

signals:
    // The user's save or save-as wrote the project (an autosave does not count).
    void saved();

private:
    bool fail(const QString &message);
    // The file save() replaces: the container, beside the index of a project opened
    // from its index.
    QString savedContainerPath() const;
    // The stamp of the file save() replaces: stamp when the caller has it from the
    // bytes it read or wrote, else the file's as it is now.
    void noteDiskState(const tv::FileStamp *stamp = nullptr);
    // Holds the lock of the project file at path; false (errorString says why) when
    // another program holds it.
    bool holdLock(const QString &path);
    void releaseLock();
    QString autoSavePath() const;
    // Refuses (false, errorString says why) the autosave copy at path, opened as the
    // project of original, when it is another project, and asks before it is recovered
    // over a file that changed after the copy was made.
    bool acceptsCopyOver(const QString &path, const QString &original);
    // The notices of the copies left beside the opened file, worded by their age.
    void reportLeftCopies();
    // The element files the index named at open and the ones the last index written
    // names; the save leaves out the former that are not among the latter.
    QStringList elementFilesAtOpen() const;
    // Reports each member the file lacks (every one its member list names, or, without a
    // list, the element and settings files the index implies) and an index cut between its
    // sections, as losses the next save asks about.
    void reportMissingMembers();
    // The losses reportMissingMembers tells: against the member list, or by the index.
    void reportListedLosses(const QString &shown);
    void reportIndexLosses(const QString &shown);
    // A save over the opened file that would write it without what the open found
    // missing asks first; true when there is nothing to ask or the user agreed.
    bool agreesToWriteWithoutLosses();
    // The names; of a long list the first few, with the count of the rest.
    static QString shortList(const QStringList &names);
    static constexpr int kMostNamedLosses = 50;
    static constexpr int kFirstNamedLosses = 10;
    bool readIndex(QDataStream &in, QString tag);
    QString indexNameRefusal(const QString &shown) const;
    bool askProjectPassword();
    bool writeIndex(const QString &file, const QString &folder);
    void importSideFiles();
    // Closing takes the project's network folder away, with the description files it
    // brought; the shared library is never touched.
    void discardSideFiles();
    bool copySideFiles(const QString &name, const QString &folder);

    QString m_path{QLatin1String("")};
    QString m_unsavedName;
    QString m_workDir{QLatin1String("")};
    QString m_plcType{QLatin1String("")};
    QString m_pointCount{QLatin1String("")};
    QString m_plcUID{QLatin1String("")};
    int m_codeMode = 0;
    QStringList m_programNames;
    QStringList m_sfcBlockNames;
    QStringList m_monitorTableNames;
    QStringList m_symbolTableNames;
    QStringList m_monitorTablePaths;
    QStringList m_camTableNames;
    QStringList m_axisNames;
    int m_plcPasswordState = 2;
    QString m_plcPassword{QLatin1String("")};
    QString m_password{QLatin1String("")};
    QString m_fileVersion{QLatin1String("")};
    bool m_passwordLocked = false;
    QStringList m_programLockStates;
    QString m_extensionPasswords[3];
    QString m_reservedStrings[3];
    QString m_error;
    QStringList m_openReports;
    // What the opened file named but the open could not find (members, index sections):
    // the file is written without them only once the user agrees.
    QStringList m_lostAtOpen;
    // The first section of the index that its file ended before (the writer writes every
    // one); empty when it held them all.
    QString m_indexCutBefore;
    // The symbol tables the index itself named (the reader adds default ones).
    QStringList m_namedSymbolTables;
    // What the opened container's member list named (every member its save wrote) and
    // what the container held. Without a list (a file of an earlier version or of another
    // program) the index alone says what the file should hold.
    bool m_hasMemberList = false;
    QStringList m_listedMembers;
    QSet<QString> m_heldMembers;
    // Opened through its index: the folder is the user's, and the save carries from it
    // only what carries() allows; the names the folder's own member list gives.
    bool m_openedFromIndex = false;
    QSet<QString> m_folderListed;
    // The project file beside the index was there and not read at open.
    bool m_containerUnread = false;
    // Members the container held beside the project's own that the save writes back as
    // they came (another index).
    QStringList m_keptMembers;
    // The user has heard that the configuration database could not be opened.
    bool m_toldDatabaseFailure = false;
    QStringList m_writtenElementFiles;
    // The file save() replaces and its stamp as the open read it or the last save wrote
    // it.
    QString m_diskStampPath;
    tv::FileStamp m_diskStamp;
    // The SHA-256 of the bytes of that stamp; empty when they could not be read as they
    // were.
    QByteArray m_diskHash;
    bool m_diskStampKnown = false;
    // The stamp of the container the open read, taken before its bytes were.
    tv::FileStamp m_openedStamp;
    // What the last saveProject wrote: the file's stamp; and what the next one may
    // replace (unset: anything).
    tv::FileStamp m_writtenStamp;
    std::function<QString(const QString &)> m_replaceCheck;
    // The autosave copy this open project wrote, as it wrote it: the only one a save
    // removes and an autosave replaces.
    QString m_autoSaveFile;
    tv::FileStamp m_autoSaveStamp;
    // Opened from an autosave copy, not yet saved.
    bool m_recovered = false;
    // The origin an opened autosave copy recorded in its member list.
    std::shared_ptr<projectfiles::CopyOrigin> m_copyOrigin;
    QStringList m_saveReports;
    // What the autosave under way records of the project file in its copy.
    const projectfiles::CopyOrigin *m_pendingOrigin = nullptr;
    // The project file's content hash for its stamp, made once per stamp: every autosave
    // records it.
    tv::FileStamp m_hashedStamp;
    QByteArray m_hashedContent;
    // Files this open project placed beside it, as it wrote them.
    QHash<QString, tv::FileStamp> m_createdFiles;
    std::unique_ptr<projectlock::Lock> m_lock;
    // Only reading the index for probe(): no question to the user.
    bool m_probing = false;
    bool m_autoSaving = false;
    mutable QString m_etherCatFolder;
    // The base name of the index member the project was read from; the network members
    // carry it.
    QString m_sideBase;
    // Network members of the opened file that could not be made ready for editing: a
    // save writes them back as they came.
    QStringList m_unstagedSides;
    // The network files (".xml", ".ini") the project holds, staged at open or saved
    // since: one gone without the user's removal makes the save ask first.
    QStringList m_heldSides;
};

bool isRZ50FamilyProject();
bool isRZ50Model60TD();
bool isRZ60Project();

bool isQV20Uid(const QString &uid);
bool isQV20_32Uid(const QString &uid);
bool isQV20_60Uid(const QString &uid);
bool isQV30Uid(const QString &uid);
bool isQV35_16Uid(const QString &uid);
bool isQV35_32Uid(const QString &uid);
bool isQV35_60Uid(const QString &uid);
