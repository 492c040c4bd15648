#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QDataStream;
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

    // The file's base name: the file name without ".tvp" or ".tvm".
    QString name() const;
    static QString nameOfPath(const QString &path);
    // The base name of the index member a container at path holds: the file's base name
    // when it is one the container takes as a member name, otherwise one made from it,
    // so that every project file the program writes opens again.
    static QString indexMemberBase(const QString &path);
    QString appProjectPath() const;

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
    // Removes the files this program created in dir (projectDir + "/temp" when dir is
    // empty; dir then holds that folder). False at the first one that cannot go.
    bool clearFolderFiles(QString &dir);
    // Files placed into a folder by this program, which clearFolderFiles may remove.
    static void noteCreatedFile(const QString &path);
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
    static bool probe(const QString &path, QString *why);
    // Of the index members a container at path holds (in their order), the one opening
    // reads; empty when there is none.
    static QString chooseIndexMember(const QStringList &indexes, const QString &path);
    // Why a container holding two different copies of the member name is not opened.
    static QString twoCopiesRefusal(const QString &shown, const QString &name);
    bool openContainer(const QString &path);
    bool loadIndexFile(const QString &projectPath, const QString &indexPath);
    bool saveProject(const QString &name, QString containerPath, bool autosave);
    // Refuses (errorString says why) to replace a file changed on disk since the project
    // was opened or last saved, unless replaceChangedFile: the user agreed.
    bool save(bool replaceChangedFile = false);
    bool saveAs(const QString &newPath);
    bool autoSave();

    // True while an autosave runs: windows then ask the user nothing.
    bool isAutoSaving() const { return m_autoSaving; }

    // The files of the project that a save keeps as they came while they could not be
    // read when the project opened.
    enum class RefusedFile {
        Program,
        SymbolTable,
        MonitorTable,
        ExpansionModules,
        Board,
        SfcBlock,
        DataBlock,
        MonitorList,
        CamTable
    };
    // What is shown in place of such a file (of the element name) was edited or
    // imported: asks whether the save writes it over the old file. Never asks during an
    // autosave, which keeps the old file. True on Yes.
    bool replacesRefusedFile(QWidget *parent, RefusedFile kind,
                             const QString &name = QString()) const;

    // Why the last open or save failed, for the caller's message.
    QString errorString() const { return m_error; }
    // What the open found amiss in the container or its index and worked around: shown
    // to the user once the project is shown.
    QStringList openReports() const { return m_openReports; }

    // True when the file a save replaces changed on disk (another program or another
    // window wrote it) since the project was opened or last saved here.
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
    void noteDiskState();
    // The element files the index named at open and the ones the last index written
    // names; the save leaves out the former that are not among the latter.
    QStringList elementFilesAtOpen() const;
    void reportMissingTableFiles();
    bool readIndex(QDataStream &in, QString tag);
    QString indexNameRefusal(const QString &shown) const;
    bool askProjectPassword();
    bool writeIndex(const QString &file, const QString &folder);
    void importSideFiles();
    // The EtherCAT side files of the data root belong to the open project alone: a new
    // or opened project starts without those of another one of the same name, and
    // closing takes its own away (the description files it brought, or puts back those
    // it replaced).
    static void clearSideFilesOf(const QString &name);
    void discardSideFiles();
    bool copySideFiles(const QString &name, const QString &folder);

    QString m_path{QLatin1String("")};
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
    // The symbol tables the index itself named (the reader adds default ones).
    QStringList m_namedSymbolTables;
    // Members the container held beside the project's own that the save writes back as
    // they came (another index).
    QStringList m_keptMembers;
    QStringList m_writtenElementFiles;
    // The content hash of the file save() replaces, as it was at open or at the last save.
    QByteArray m_diskStamp;
    bool m_diskStampKnown = false;
    // Only reading the index for probe(): no question to the user.
    bool m_probing = false;
    bool m_autoSaving = false;
    // Names whose side files this project placed in the data root.
    QStringList m_sideNames;
    // Description files the opening placed in the xml folder, and those it replaced,
    // whose earlier bytes wait in m_esiBackup (a folder in the work folder).
    QStringList m_esiCreated;
    QStringList m_esiReplaced;
    QString m_esiBackup;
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
