#pragma once

#include "datahub_global.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace tv {
class RefusedFileKeeper;
enum class RefusedKind;
} // namespace tv

namespace compiled {

// One SQLite database of the open project, reached by the whole process through the
// Qt SQL connection named after the domain. The file is <directory>/files/<name>.db.
class DATAHUB_EXPORT Domain : public QObject
{
    Q_OBJECT
public:
    // Opens or creates the database; throws std::runtime_error when it cannot.
    Domain(QString directory, QString name);
    ~Domain() override;

    QString connectionName() const { return m_name; }
    QString databasePath() const;

    // Opens or creates the database file and the connection; throws std::runtime_error.
    void initDB();
    virtual void initTables() {}

protected:
    // Creates the table by its statement when the database lacks it; true when created.
    bool ensureTable(const char *table, const QString &createStatement);
    void exec(const QString &statement);

private:
    QString m_directory;
    QString m_name;
};

class DATAHUB_EXPORT AxisConfigDomain : public Domain
{
    Q_OBJECT
public:
    explicit AxisConfigDomain(QString directory);
    void initTables() override;

    // The navigation wizard's pulse axes (axis_msg) travel with the project in one file of
    // its folder, as the modules do: saving writes them whole, or no file without any
    // (false when it cannot be written); loading replaces the table by the file, and
    // refuses a damaged one, leaving the table as it was and keeping the file's bytes
    // (or, too large to read, the file), which the next save writes back unchanged.
    bool saveWizardAxes(const QString &folder);
    void loadWizardAxes(const QString &folder);
    // Why the last load refused the file; empty when it took it or found none.
    QString wizardAxesLoadError() const { return m_axesLoadError; }

    static const char *const WizardAxesFileName;
    static const char *const TB_axis_register;
    static const char *const TB_axis_set;
    static const char *const TB_axis_config;
    static const char *const TB_axis_msg;
    static const char *const TB_axesGroup_set;
    static const char *const TB_axesGroup_config;

private:
    QByteArray m_refusedAxes;
    // The file the last load could not read (too large to be the wizard's).
    QString m_unreadAxes;
    QString m_axesLoadError;
};

// A domain of installed modules and their settings (tables module_set and
// module_config), which travel with the project in one file of its folder. Saving
// writes it whole, or nothing without modules (false when it cannot be written);
// loading replaces the tables by it in one transaction, and refuses a damaged file with
// a warning, leaving the tables as they were and keeping the file's bytes, which the
// next save writes back unchanged.
class DATAHUB_EXPORT ModuleDomain : public Domain
{
    Q_OBJECT
public:
    // A refused file goes back as it came, unless the tables were written since the load
    // and ask (given the question) agrees to replace it.
    bool saveToFolder(const QString &folder,
                      const std::function<bool(const QString &question)> &ask = {});
    void loadFromFolder(const QString &folder);
    // Why the last load left the tables alone (the file unreadable or damaged); empty when
    // it took the file or found none.
    QString loadError() const { return m_loadError; }
    // The tables hold new content (read from the controller, or edited by hand and the
    // user agreed): the next save writes them in place of a refused file.
    void contentReplaced();
    // A file that could not be read is kept: the next save writes it back as it came.
    bool keepsRefusedFile() const;
    // Something wrote to the tables since the last load.
    bool editedSinceLoad() const;
    // A value of the modules as a whole (the expansion start address), kept with them;
    // empty when none is stored.
    QString storedValue(const QString &key) const;
    // False when the database refused it.
    bool storeValue(const QString &key, const QString &value);

protected:
    // fileName: the project file; slots 1 to slotCount hold at most one module each;
    // what: how the log names the modules.
    ModuleDomain(QString directory, QString name, const char *fileName, int slotCount,
                 const char *what, tv::RefusedKind kind);
    ~ModuleDomain() override;

private:
    const char *m_fileName;
    int m_slotCount;
    const char *m_what;
    // The connection's count of changed rows, -1 when it cannot be asked.
    qint64 changeCount() const;

    std::unique_ptr<tv::RefusedFileKeeper> m_kept;
    QString m_loadError;
    qint64 m_changesAtLoad = 0;
};

class DATAHUB_EXPORT ExtensionConfigDomain : public ModuleDomain
{
    Q_OBJECT
public:
    explicit ExtensionConfigDomain(QString directory);
    void initTables() override;

    // One entry per installed module in slot order: "name" = "#<slot> <name>", "slot".
    QList<QMap<QString, QVariant>> getInstalledModuleList();

    static const char *const ProjectFileName;

    static const char *const TB_module_set;
    static const char *const TB_module_config;
};

// The board of a QV35 controller: one slot.
class DATAHUB_EXPORT ConfigBDDomain : public ModuleDomain
{
    Q_OBJECT
public:
    explicit ConfigBDDomain(QString directory);
    void initTables() override;

    static const char *const ProjectFileName;

    static const char *const TB_module_set;
    static const char *const TB_module_config;
};

} // namespace compiled
