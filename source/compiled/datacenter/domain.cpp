#include "domain.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <spdlog/spdlog.h>
#include <functional>
#include <stdexcept>

namespace compiled {

const char *const AxisConfigDomain::TB_axis_register = "axis_register";
const char *const AxisConfigDomain::TB_axis_set = "axis_set";
const char *const AxisConfigDomain::TB_axis_config = "axis_config";
const char *const AxisConfigDomain::TB_axis_msg = "axis_msg";
const char *const AxisConfigDomain::TB_axesGroup_set = "axesGroup_set";
const char *const AxisConfigDomain::TB_axesGroup_config = "axesGroup_config";
const char *const ExtensionConfigDomain::TB_module_set = "module_set";
const char *const ExtensionConfigDomain::TB_module_config = "module_config";
const char *const ConfigBDDomain::TB_module_set = "module_set";
const char *const ConfigBDDomain::TB_module_config = "module_config";

namespace {

[[noreturn]] void throwSql(const QSqlError &e)
{
    throw std::runtime_error(e.text().toStdString());
}

// The module tables are the same in the expansion-module and board domains.
void initModuleTables(const std::function<bool(const char *, const QString &)> &ensure)
{
    ensure("module_set",
           QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER, \"type\" TEXT NOT NULL, "
                          "\"name\" TEXT NOT NULL, \"slot\" INTEGER, "
                          "PRIMARY KEY(\"id\" AUTOINCREMENT));"));
    ensure("module_config",
           QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER, \"moduleId\" INTEGER, "
                          "\"key\" TEXT NOT NULL, \"value\" TEXT, "
                          "PRIMARY KEY(\"id\" AUTOINCREMENT));"));
}

} // namespace

Domain::Domain(QString directory, QString name)
    : m_directory(std::move(directory))
    , m_name(std::move(name))
{
    initDB();
}

Domain::~Domain()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QString Domain::databasePath() const
{
    return m_directory + QStringLiteral("/files/%1.db").arg(m_name);
}

void Domain::initDB()
{
    // The data root need not be the working directory, so the connection keeps the
    // absolute path; a later change of directory cannot move the database.
    const QString file = QDir::cleanPath(QFileInfo(databasePath()).absoluteFilePath());
    SPDLOG_INFO("dbFile: {0}", file.toStdString());
    const bool existed = QFileInfo::exists(file);
    const bool hadConnection = QSqlDatabase::contains(m_name);
    if (!existed)
        QDir().mkpath(QFileInfo(file).absolutePath());
    bool opened = false;
    {
        QSqlDatabase db = (existed && hadConnection)
                              ? QSqlDatabase::database(m_name, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        opened = db.open();
    }
    if (!opened) {
        // No half-made connection stays registered under the domain's name.
        QSqlDatabase::removeDatabase(m_name);
        throw std::runtime_error("database open failed.");
    }
    if (!existed) {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON;"))) {
            const QSqlError e = q.lastError();
            q = QSqlQuery();
            QSqlDatabase::database(m_name, false).close();
            QSqlDatabase::removeDatabase(m_name);
            throwSql(e);
        }
    }
}

bool Domain::ensureTable(const char *table, const QString &createStatement)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.tables(QSql::Tables).contains(QLatin1String(table), Qt::CaseSensitive))
        return false;
    exec(createStatement.arg(QLatin1String(table)));
    return true;
}

void Domain::exec(const QString &statement)
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.exec(statement))
        throwSql(q.lastError());
}

// The base destructor runs when a subclass constructor throws, closing the connection.
AxisConfigDomain::AxisConfigDomain(QString directory)
    : Domain(std::move(directory), QStringLiteral("axis_config"))
{
    initTables();
}

void AxisConfigDomain::initTables()
{
    if (ensureTable(TB_axis_register,
                    QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER, \"name\" TEXT NOT NULL "
                                   "UNIQUE, \"type\" TEXT NOT NULL, "
                                   "PRIMARY KEY(\"id\" AUTOINCREMENT));"))) {
        static const char *const seeds[][2] = {{"HSC0", "HSC"}, {"HSC1", "HSC"}, {"HSC2", "HSC"},
                                               {"HSC3", "HSC"}, {"Y0", "Y"},     {"Y1", "Y"},
                                               {"Y2", "Y"},     {"Y3", "Y"},     {"Y4", "Y"},
                                               {"Y5", "Y"},     {"Y6", "Y"},     {"Y7", "Y"}};
        // Fixed built-in texts, so they may stand in the statement.
        for (const auto &s : seeds)
            exec(QStringLiteral("INSERT INTO \"axis_register\" (\"name\", \"type\") "
                                "VALUES ('%1', '%2');")
                     .arg(QLatin1String(s[0]), QLatin1String(s[1])));
    }
    ensureTable(TB_axis_set, QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER, \"name\" TEXT "
                                            "NOT NULL, \"axisNum\" INTEGER, "
                                            "PRIMARY KEY(\"id\" AUTOINCREMENT));"));
    ensureTable(
        TB_axis_config,
        QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER, \"axisId\" INTEGER, \"key\" "
                       "TEXT NOT NULL, \"value\" TEXT, PRIMARY KEY(\"id\" AUTOINCREMENT));"));
    ensureTable(TB_axis_msg,
                QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER, \"axisId\" INTEGER, "
                               "\"axisNum\" INTEGER, \"PLS\" TEXT NOT NULL, \"DIR\" TEXT NOT NULL, "
                               "PRIMARY KEY(\"id\" AUTOINCREMENT));"));
    ensureTable(TB_axesGroup_set,
                QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER, \"name\" TEXT NOT NULL, "
                               "\"groupNum\" INTEGER, PRIMARY KEY(\"id\" AUTOINCREMENT));"));
    ensureTable(
        TB_axesGroup_config,
        QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER, \"groupId\" INTEGER, \"key\" "
                       "TEXT NOT NULL, \"value\" TEXT, PRIMARY KEY(\"id\" AUTOINCREMENT));"));
}

ExtensionConfigDomain::ExtensionConfigDomain(QString directory)
    : Domain(std::move(directory), QStringLiteral("extension_config"))
{
    initTables();
}

void ExtensionConfigDomain::initTables()
{
    initModuleTables([this](const char *t, const QString &s) { return ensureTable(t, s); });
}

QList<QMap<QString, QVariant>> ExtensionConfigDomain::getInstalledModuleList()
{
    QList<QMap<QString, QVariant>> list;
    try {
        QSqlQuery q(QSqlDatabase::database(connectionName(), false));
        if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY slot ASC;")
                        .arg(QLatin1String(TB_module_set))))
            throwSql(q.lastError());
        struct Row
        {
            QString name;
            int slot;
        };
        QList<Row> rows;
        while (q.next())
            rows.append({q.value(QStringLiteral("name")).toString(),
                         q.value(QStringLiteral("slot")).toInt()});
        q.finish();
        for (const Row &r : rows) {
            QMap<QString, QVariant> entry;
            entry.insert(QStringLiteral("name"), QStringLiteral("#%1 %2").arg(r.slot).arg(r.name));
            entry.insert(QStringLiteral("slot"), r.slot);
            list.append(entry);
        }
    } catch (const std::exception &e) {
        SPDLOG_WARN("exception: {0}", e.what());
        list.clear();
    }
    return list;
}

ConfigBDDomain::ConfigBDDomain(QString directory)
    : Domain(std::move(directory), QStringLiteral("config_BD"))
{
    initTables();
}

void ConfigBDDomain::initTables()
{
    initModuleTables([this](const char *t, const QString &s) { return ensureTable(t, s); });
}

} // namespace compiled
