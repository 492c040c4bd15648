/*
 * Keeps configuration data in named SQLite databases and carries part of it to and from JSON files
 * in a project folder. Constructing a domain opens its database under files/ and registers a Qt
 * connection by name; the subclass constructor then creates the missing tables, and later queries
 * look the connection up by that name. Loading checks the JSON before touching the tables, then
 * swaps the rows inside a transaction. Content that a load refuses is set aside, and the matching
 * save writes it back in place of the table rows; for modules, the keeper can allow replacing it
 * instead. Load and save therefore share state and depend on their order.
 */
#include "domain.h"

#include "keptfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <spdlog/spdlog.h>

#include "safefile.h"
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace compiled {

// Load and save both build their path from this name, so changing it would leave the files in
// existing project folders unfound.
const char *const AxisConfigDomain::WizardAxesFileName = "WizardAxes.syc";
const char *const AxisConfigDomain::TB_axis_register = "axis_register";
const char *const AxisConfigDomain::TB_axis_set = "axis_set";
const char *const AxisConfigDomain::TB_axis_config = "axis_config";
const char *const AxisConfigDomain::TB_axis_msg = "axis_msg";
const char *const AxisConfigDomain::TB_axesGroup_set = "axesGroup_set";
const char *const AxisConfigDomain::TB_axesGroup_config = "axesGroup_config";
const char *const ExtensionConfigDomain::TB_module_set = "module_set";
const char *const ExtensionConfigDomain::TB_module_config = "module_config";
const char *const ExtensionConfigDomain::ProjectFileName = "ExtensionModules.syc";
const char *const ConfigBDDomain::TB_module_set = "module_set";
const char *const ConfigBDDomain::TB_module_config = "module_config";
const char *const ConfigBDDomain::ProjectFileName = "BoardModules.syc";

namespace {

// Turns a driver error into an exception carrying its text. As it does not return, callers need no
// branch after it.
[[noreturn]] void throwSql(const QSqlError &e)
{
    throw std::runtime_error(e.text().toStdString());
}

// ModuleDomain's load and save use these names for both kinds of module, so they must stay equal
// to the TB_ constants of the subclasses and to the names that initModuleTables creates.
const char *const kModuleSet = "module_set";
const char *const kModuleConfig = "module_config";
// Values of the modules as a whole, by key.
const char *const kModuleValues = "module_values";

// The module tables are the same in the expansion-module and board domains.
void initModuleTables(const std::function<bool(const char *, const QString &)> &ensure)
{
    // The result of ensure is ignored because a new module table needs no first rows. The id
    // matters beyond this table: module_config refers to it through moduleId, though no foreign
    // key is declared.
    ensure("module_set",
           QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER, \"type\" TEXT NOT NULL, "
                          "\"name\" TEXT NOT NULL, \"slot\" INTEGER, "
                          "PRIMARY KEY(\"id\" AUTOINCREMENT));"));
    // One row per setting, so a module with three settings has three rows sharing a moduleId.
    ensure("module_config",
           QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER, \"moduleId\" INTEGER, "
                          "\"key\" TEXT NOT NULL, \"value\" TEXT, "
                          "PRIMARY KEY(\"id\" AUTOINCREMENT));"));
    // The primary key on key is what lets storeValue replace an earlier value instead of adding a
    // second row.
    ensure(kModuleValues, QStringLiteral("CREATE TABLE \"%1\" (\"key\" TEXT NOT NULL PRIMARY KEY, "
                                         "\"value\" TEXT NOT NULL);"));
}

// Inserts each row's values into the columns of table, in order, as bound values; false
// at the first row the database refuses (q then holds its error).
bool insertRows(QSqlQuery &q, const char *table, const QStringList &columns,
                const QList<QVariantList> &rows)
{
    // Columns and placeholders grow together, so columns "key" and "value" of module_values give
    // INSERT INTO "module_values" ("key", "value") VALUES (?, ?);. A row must hold as many values
    // as there are columns, in the same order. Without rows nothing runs and the result is true.
    QStringList quoted, marks;
    for (const QString &c : columns) {
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QString statement = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3);")
                                  .arg(QLatin1String(table), quoted.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", ")));
    for (const QVariantList &row : rows) {
        // Values are bound rather than put into the text, so quotes in a name or setting cannot
        // alter the statement.
        if (!q.prepare(statement))
            return false;
        for (const QVariant &v : row)
            q.addBindValue(v);
        if (!q.exec())
            return false;
    }
    return true;
}

// A column of a table as a saved file holds it: its name, and whether it is a whole number
// (else a text).
struct Column
{
    const char *name;
    bool whole;
};

// Every row of table ordered by the column order, each an object of the columns by
// name; false when the database refuses (logged).
bool selectRows(QSqlQuery &q, const char *table, std::initializer_list<Column> columns,
                const char *order, QJsonArray *rows)
{
    QStringList quoted;
    for (const Column &c : columns)
        quoted << QLatin1Char('"') + QLatin1String(c.name) + QLatin1Char('"');
    // Table, column and order names go straight into the statement, because SQL cannot bind
    // identifiers; callers pass built-in constants.
    if (!q.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"%3\";")
                    .arg(quoted.join(QStringLiteral(", ")), QLatin1String(table),
                         QLatin1String(order)))) {
        SPDLOG_WARN("exception: {0}", q.lastError().text().toStdString());
        return false;
    }
    while (q.next()) {
        QJsonObject row;
        int i = 0;
        for (const Column &c : columns) {
            // The position in the SELECT list follows the order of columns, so the same loop order
            // reads the right value. A NULL becomes 0 in a whole column and an empty text in the
            // others.
            const QVariant v = q.value(i++);
            row.insert(QLatin1String(c.name),
                       c.whole ? QJsonValue(v.toInt()) : QJsonValue(v.toString()));
        }
        rows->append(row);
    }
    return true;
}

// Copies source to target a piece at a time, write-then-replace.
bool copyWhole(const QString &source, const QString &target)
{
    // Source and target are the same file when a project is saved to the folder it was loaded
    // from; the content is already in place then.
    if (QFileInfo(source) == QFileInfo(target))
        return true;
    QFile in(source);
    tv::SafeFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open())
        return false;
    while (!in.atEnd()) {
        const QByteArray piece = in.read(64 * 1024);
        // An empty piece before the end means the read failed. Returning without the commit keeps
        // a partial copy from being taken as the result.
        if (piece.isEmpty() || !out.writeAll(piece))
            return false;
    }
    return out.commit();
}

} // namespace

// When initDB throws, ~Domain does not run, so initDB has to remove the connection itself.
Domain::Domain(QString directory, QString name)
    : m_directory(std::move(directory))
    , m_name(std::move(name))
{
    initDB();
}

Domain::~Domain()
{
    {
        // The inner block ends the life of this handle before removeDatabase, since Qt expects no
        // open handle or query on a connection being removed. Passing false fetches the connection
        // without opening it.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QString Domain::databasePath() const
{
    // With directory "/data" and name "axis_config" this gives "/data/files/axis_config.db". The
    // name serves as both file name and connection name, so two live domains must not share one.
    return m_directory + QStringLiteral("/files/%1.db").arg(m_name);
}

void Domain::initDB()
{
    // The data root need not be the working directory, so the connection keeps the
    // absolute path; a later change of directory cannot move the database.
    const QString file = QDir::cleanPath(QFileInfo(databasePath()).absoluteFilePath());
    SPDLOG_INFO("dbFile: {0}", file.toStdString());
    // Must be read before the open, because SQLite creates a missing file and the check would then
    // be true in each case.
    const bool existed = QFileInfo::exists(file);
    const bool hadConnection = QSqlDatabase::contains(m_name);
    if (!existed)
        QDir().mkpath(QFileInfo(file).absolutePath());
    bool opened = false;
    {
        // An existing file with a registered connection reuses that connection. Otherwise
        // addDatabase registers a new one, replacing a connection already held under the name. The
        // block drops the handle before the removal below.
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
            // The error is copied first because resetting q discards it, and q must let go of the
            // connection before that can be closed and removed.
            const QSqlError e = q.lastError();
            q = QSqlQuery();
            QSqlDatabase::database(m_name, false).close();
            QSqlDatabase::removeDatabase(m_name);
            throwSql(e);
        }
    }
}

// Returns true just when the table was created by this call, which tells the caller that first
// rows are needed. The statement must name the table as %1. A failing CREATE throws through exec.
bool Domain::ensureTable(const char *table, const QString &createStatement)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.tables(QSql::Tables).contains(QLatin1String(table), Qt::CaseSensitive))
        return false;
    exec(createStatement.arg(QLatin1String(table)));
    return true;
}

// For statements whose rows nobody reads; a refusal by the database becomes an exception.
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
    // The twelve rows, HSC0 to HSC3 and Y0 to Y7, go in when the table is first created. Inserting
    // them at a later start would break the UNIQUE rule on name.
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
    // Of the axis tables, this is the one that saveWizardAxes and loadWizardAxes carry to and from
    // the project folder.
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

// Chooses among three sources in order: a copy of the file that could not be read, the bytes of a
// file that was refused, and last the rows of axis_msg. The first two keep a project's file from
// being overwritten by rows that did not come from it.
bool AxisConfigDomain::saveWizardAxes(const QString &folder)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(WizardAxesFileName);
    // A file the load could not read goes back as it came.
    if (!m_unreadAxes.isEmpty())
        return copyWhole(m_unreadAxes, path);
    QByteArray bytes = m_refusedAxes;
    if (bytes.isEmpty()) {
        QSqlQuery q(QSqlDatabase::database(connectionName(), false));
        QJsonArray axes;
        // Ordering by id keeps the order of insertion, so a file that is loaded and saved again
        // lists its axes in the same order.
        if (!selectRows(q, TB_axis_msg,
                        {{"axisId", true}, {"axisNum", true}, {"PLS", false}, {"DIR", false}}, "id",
                        &axes))
            return false;
        // No axes, no file: one the folder carried from the project's last save is gone
        // with them.
        if (axes.isEmpty())
            return !QFileInfo::exists(path) || QFile::remove(path);
        bytes = QJsonDocument(QJsonObject{{"axes", axes}}).toJson(QJsonDocument::Indented);
    }
    // The target is replaced at the commit, so a failed open or write returns false before that
    // point.
    tv::SafeFile file(path);
    return file.open() && file.writeAll(bytes) && file.commit();
}

// Replaces the rows of axis_msg with those of the file once the whole file has passed the checks.
// Without a file the table keeps its rows. A failure throws nothing; it sets m_axesLoadError and
// remembers what the next save has to put back.
void AxisConfigDomain::loadWizardAxes(const QString &folder)
{
    // Results of an earlier load must go first, or a later save would write another project's file
    // into this folder.
    m_refusedAxes.clear();
    m_unreadAxes.clear();
    m_axesLoadError.clear();
    const QString fileName = QLatin1String(WizardAxesFileName);
    QFile file(folder + QLatin1Char('/') + fileName);
    if (!file.exists())
        return;
    // The wizard makes at most four axes of a few short texts.
    constexpr qint64 kLimit = 64 * 1024;
    constexpr int kMaxAxes = 4;
    // A file of exactly 65536 bytes still passes; one byte more counts as unreadable.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLimit) {
        m_axesLoadError = QStringLiteral("%1 cannot be read").arg(fileName);
        // Just the path is remembered, not the content, so the file must still exist when
        // saveWizardAxes copies it.
        m_unreadAxes = file.fileName();
        SPDLOG_WARN("exception: the wizard's axes of the project: {0}",
                    m_axesLoadError.toStdString());
        return;
    }
    const QByteArray bytes = file.readAll();
    // Shared exit for content that was read but not accepted: it records the reason and keeps the
    // raw bytes, so the next save returns them unchanged.
    const auto refuse = [&](const QString &why) {
        m_axesLoadError = QStringLiteral("%1 is refused: %2").arg(fileName, why);
        SPDLOG_WARN("exception: the wizard's axes of the project: {0}",
                    m_axesLoadError.toStdString());
        m_refusedAxes = bytes;
    };
    const auto whole = [](const QJsonValue &v, int low, int high) {
        // A value that is not a number fails isDouble, and 2.5 fails because its floor is 2.
        // Without this check a later toInt would turn such a value into 0.
        const double d = v.toDouble(-1);
        return v.isDouble() && d >= low && d <= high && d == std::floor(d);
    };
    const auto output = [](const QJsonValue &v) {
        // Accepts texts of 1 to 16 characters.
        return v.isString() && !v.toString().isEmpty() && v.toString().size() <= 16;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("not JSON (%1 at byte %2)")
                          .arg(parseError.errorString())
                          .arg(parseError.offset));
    if (!doc.isObject() || !doc.object().value("axes").isArray())
        return refuse(QStringLiteral("no \"axes\" list"));
    const QJsonArray axes = doc.object().value("axes").toArray();
    if (axes.size() > kMaxAxes)
        return refuse(QStringLiteral("more than %1 axes").arg(kMaxAxes));
    QSet<int> ids;
    for (int i = 0; i < axes.size(); ++i) {
        const QJsonObject o = axes.at(i).toObject();
        // The axisId counts from 0 and must lie below axisNum: with axisNum 2, ids 0 and 1 pass
        // and 2 is refused. A repeated id is refused as well.
        if (!axes.at(i).isObject() || !whole(o.value("axisId"), 0, kMaxAxes - 1) ||
            !whole(o.value("axisNum"), 1, kMaxAxes) || !output(o.value("PLS")) ||
            !output(o.value("DIR")) || o.value("axisId").toInt() >= o.value("axisNum").toInt() ||
            ids.contains(o.value("axisId").toInt()))
            return refuse(QStringLiteral("axis row %1 is damaged").arg(i + 1));
        ids.insert(o.value("axisId").toInt());
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    // The delete and the inserts share one transaction, so a refused insert brings the earlier
    // rows back.
    db.transaction();
    QSqlQuery q(db);
    QList<QVariantList> rows;
    for (const QJsonValue &v : axes) {
        const QJsonObject o = v.toObject();
        rows << QVariantList{o.value("axisId").toInt(), o.value("axisNum").toInt(),
                             o.value("PLS").toString(), o.value("DIR").toString()};
    }
    const bool ok = q.exec(QStringLiteral("DELETE FROM \"%1\";").arg(QLatin1String(TB_axis_msg))) &&
                    insertRows(q, TB_axis_msg, {"axisId", "axisNum", "PLS", "DIR"}, rows);
    if (!ok || !db.commit()) {
        const QString why = q.lastError().text();
        db.rollback();
        refuse(QStringLiteral("the database refused it (%1)").arg(why));
    }
}

// Creates no tables itself; the subclass constructors do that in their bodies, once the base has
// opened the connection. slotCount is both the highest slot number and the largest number of
// modules a file may hold.
ModuleDomain::ModuleDomain(QString directory, QString name, const char *fileName, int slotCount,
                           const char *what, tv::RefusedKind kind)
    : Domain(std::move(directory), std::move(name))
    , m_fileName(fileName)
    , m_slotCount(slotCount)
    , m_what(what)
    , m_kept(std::make_unique<tv::RefusedFileKeeper>(kind))
{}

// Defined here, where the keeper's full type is known, because the unique_ptr needs it to delete
// the object.
ModuleDomain::~ModuleDomain() = default;

bool ModuleDomain::keepsRefusedFile() const
{
    return m_kept->keeps();
}

ExtensionConfigDomain::ExtensionConfigDomain(QString directory)
    : ModuleDomain(std::move(directory), QStringLiteral("extension_config"), ProjectFileName, 8,
                   "expansion modules", tv::RefusedKind::ExpansionModules)
{
    initTables();
}

void ExtensionConfigDomain::initTables()
{
    // ensureTable is a member, so the lambda lends it to the free function that both module
    // domains share.
    initModuleTables([this](const char *t, const QString &s) { return ensureTable(t, s); });
}

// Lists the modules by slot for display. Database errors are logged and give an empty list, so a
// caller cannot tell a failure from having no modules.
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
        // The rows are copied out and the query finished before the entries are built, so no open
        // SELECT holds the table meanwhile.
        q.finish();
        for (const Row &r : rows) {
            QMap<QString, QVariant> entry;
            // A module named "A" in slot 3 is shown as "#3 A"; the plain name is not part of the
            // entry.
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
    : ModuleDomain(std::move(directory), QStringLiteral("config_BD"), ProjectFileName, 1, "board",
                   tv::RefusedKind::Board)
{
    initTables();
}

void ConfigBDDomain::initTables()
{
    initModuleTables([this](const char *t, const QString &s) { return ensureTable(t, s); });
}

} // namespace compiled

namespace compiled {

// For callers that put new content in the tables by other means than loadFromFolder: a file set
// aside by the last load, and its error, no longer concern what the tables hold.
void ModuleDomain::contentReplaced()
{
    m_kept->release();
    m_loadError.clear();
}

// Returns true also when there was nothing to write. The ask callback may be empty, which counts
// as a no.
bool ModuleDomain::saveToFolder(const QString &folder,
                                const std::function<bool(const QString &)> &ask)
{
    const QString target = folder + QLatin1Char('/') + QLatin1String(m_fileName);
    if (m_kept->keeps()) {
        // Must come before mayReplace, so the keeper knows of edits when it decides. The question
        // is passed as a callable, so the user is asked just if the keeper calls it.
        if (editedSinceLoad())
            m_kept->markEdited();
        // Without leave to replace, the kept file goes to the target and the table rows are not
        // written.
        if (!m_kept->mayReplace([&] { return ask && ask(m_kept->question()); }))
            return m_kept->writeKept(target);
        m_loadError.clear();
    }
    QByteArray bytes;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
        QJsonArray modules;
        QJsonArray settings;
        QSqlQuery q(db);
        QJsonArray valueRows;
        if (!selectRows(q, kModuleSet,
                        {{"id", true}, {"type", false}, {"name", false}, {"slot", true}}, "id",
                        &modules) ||
            !selectRows(q, kModuleConfig, {{"moduleId", true}, {"key", false}, {"value", false}},
                        "id", &settings) ||
            !selectRows(q, kModuleValues, {{"key", false}, {"value", false}}, "key", &valueRows))
            return false;
        QJsonObject values;
        for (const QJsonValue &row : qAsConst(valueRows))
            values.insert(row["key"].toString(), row["value"]);
        // A project without modules keeps no file: its container stays as before.
        if (modules.isEmpty() && settings.isEmpty() && values.isEmpty())
            return true;
        QJsonObject whole{{"modules", modules}, {"settings", settings}};
        // Only when there are any: a file without them stays as earlier versions wrote it.
        if (!values.isEmpty())
            whole.insert("values", values);
        bytes = QJsonDocument(whole).toJson(QJsonDocument::Indented);
    }
    tv::SafeFile file(target);
    return file.open() && file.writeAll(bytes) && file.commit();
}

// total_changes counts the rows this connection has inserted, updated or deleted since it was
// opened. It does not fall when an edit is undone: with 40 at load, adding a row and deleting it
// again gives 42. A failed query gives -1.
qint64 ModuleDomain::changeCount() const
{
    // Every window that edits the modules writes through this connection.
    QSqlQuery q(QSqlDatabase::database(connectionName(), false));
    if (!q.exec(QStringLiteral("SELECT total_changes();")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

bool ModuleDomain::editedSinceLoad() const
{
    // Compares for difference, not content, so an edit that restores the old values still counts
    // as one.
    return changeCount() != m_changesAtLoad;
}

QString ModuleDomain::storedValue(const QString &key) const
{
    QSqlQuery q(QSqlDatabase::database(connectionName(), false));
    q.prepare(
        QStringLiteral("SELECT value FROM \"%1\" WHERE key=?;").arg(QLatin1String(kModuleValues)));
    q.addBindValue(key);
    // A missing key and a failed query both give a null text.
    if (!q.exec() || !q.next())
        return QString();
    return q.value(0).toString();
}

bool ModuleDomain::storeValue(const QString &key, const QString &value)
{
    QSqlQuery q(QSqlDatabase::database(connectionName(), false));
    // Replacing relies on the primary key of the table. The write also raises changeCount, so
    // storing a value counts as an edit.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO \"%1\" (\"key\", \"value\") VALUES (?, ?);")
                  .arg(QLatin1String(kModuleValues)));
    q.addBindValue(key);
    q.addBindValue(value);
    if (q.exec())
        return true;
    SPDLOG_WARN("exception: {0}", q.lastError().text().toStdString());
    return false;
}

// Checks the whole file before the first table write, so malformed content leaves the present rows
// alone. Without a file the tables also stay as they are. Failures are reported through
// m_loadError, not by an exception.
void ModuleDomain::loadFromFolder(const QString &folder)
{
    m_kept->release();
    m_loadError.clear();
    // Taken before the checks, so that after a file they refuse, any later difference comes from
    // edits.
    m_changesAtLoad = changeCount();
    const QString fileName = QLatin1String(m_fileName);
    QFile file(folder + QLatin1Char('/') + fileName);
    if (!file.exists())
        return;
    // A project keeps a few modules of a few dozen settings each.
    constexpr qint64 kLimit = 16 * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLimit) {
        m_loadError = QStringLiteral("%1 cannot be read").arg(fileName);
        SPDLOG_WARN("exception: the {0} of the project: {1}", m_what, m_loadError.toStdString());
        return;
    }
    const QByteArray bytes = file.readAll();
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    // Hands the untouched bytes and the reason to the keeper, from which saveToFolder can write
    // them back.
    const auto refuse = [&](const QString &why) {
        m_loadError = QStringLiteral("%1 is refused: %2").arg(fileName, why);
        SPDLOG_WARN("exception: the {0} of the project: {1}", m_what, m_loadError.toStdString());
        m_kept->keepBytes(file.fileName(), bytes, m_loadError);
    };
    // Row ids are whole positive numbers: a fraction would read as another module's id.
    const auto wholeId = [](const QJsonValue &v) {
        // Accepts 1 to 2147483647; 1.5, 0 and a number given as text are refused. The upper limit
        // keeps the later toInt from losing the value.
        const double d = v.toDouble(-1);
        return v.isDouble() && d >= 1 && d <= std::numeric_limits<int>::max() && d == std::floor(d);
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("not JSON (%1 at byte %2)")
                          .arg(parseError.errorString())
                          .arg(parseError.offset));
    if (!doc.isObject() || !doc.object().value("modules").isArray() ||
        !doc.object().value("settings").isArray())
        return refuse(QStringLiteral("no \"modules\" and \"settings\" lists"));
    const QJsonArray modules = doc.object().value("modules").toArray();
    const QJsonArray settings = doc.object().value("settings").toArray();
    if (modules.size() > m_slotCount)
        return refuse(QStringLiteral("more modules than %1 slots").arg(m_slotCount));
    QSet<int> ids;
    QSet<int> usedSlots;
    for (int i = 0; i < modules.size(); ++i) {
        const QJsonObject o = modules.at(i).toObject();
        // A missing slot, a text and a fraction such as 2.5 all become -1 here, which the range
        // check below refuses.
        const int slot = o.value("slot").toInt(-1);
        if (!modules.at(i).isObject() || !wholeId(o.value("id")) || !o.value("type").isString() ||
            !o.value("name").isString() || slot < 1 || slot > m_slotCount)
            return refuse(QStringLiteral("module row %1 is damaged").arg(i + 1));
        // Two modules in one slot would leave one unseen yet written to the controller.
        if (usedSlots.contains(slot))
            return refuse(QStringLiteral("two modules in slot %1").arg(slot));
        // Settings find their module by id, so a repeated id would leave their owner undecided.
        if (ids.contains(o.value("id").toInt()))
            return refuse(QStringLiteral("two modules numbered %1").arg(o.value("id").toInt()));
        usedSlots.insert(slot);
        ids.insert(o.value("id").toInt());
    }
    for (int i = 0; i < settings.size(); ++i) {
        const QJsonObject o = settings.at(i).toObject();
        if (!settings.at(i).isObject() || !wholeId(o.value("moduleId")) ||
            !o.value("key").isString() || !o.value("value").isString())
            return refuse(QStringLiteral("settings row %1 is damaged").arg(i + 1));
    }
    const QJsonValue valuesEntry = doc.object().value("values");
    const QJsonObject values = valuesEntry.toObject();
    // A file without "values" is accepted and loads none. An explicit null is present but not an
    // object, so it is refused.
    if (!valuesEntry.isUndefined() && !valuesEntry.isObject())
        return refuse(QStringLiteral("\"values\" is damaged"));
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!it.value().isString())
            return refuse(QStringLiteral("the value %1 is damaged").arg(it.key()));
    db.transaction();
    bool ok = true;
    QSqlQuery q(db);
    // The chain stops at the first failure, so q still holds that statement's error for the
    // message below.
    ok = ok && q.exec(QStringLiteral("DELETE FROM \"%1\";").arg(QLatin1String(kModuleConfig)));
    ok = ok && q.exec(QStringLiteral("DELETE FROM \"%1\";").arg(QLatin1String(kModuleSet)));
    ok = ok && q.exec(QStringLiteral("DELETE FROM \"%1\";").arg(QLatin1String(kModuleValues)));
    QList<QVariantList> valueRows, moduleRows, settingRows;
    for (auto it = values.begin(); it != values.end(); ++it)
        valueRows << QVariantList{it.key(), it.value().toString()};
    for (const QJsonValue &v : modules) {
        const QJsonObject o = v.toObject();
        // The id is written as saved instead of being numbered anew, because the settings rows
        // refer to it through moduleId.
        moduleRows << QVariantList{o.value("id").toInt(), o.value("type").toString(),
                                   o.value("name").toString(), o.value("slot").toInt()};
    }
    for (const QJsonValue &v : settings) {
        const QJsonObject o = v.toObject();
        // Settings get new row ids in file order. As saveToFolder sorts by id, their order
        // survives a load and save.
        settingRows << QVariantList{o.value("moduleId").toInt(), o.value("key").toString(),
                                    o.value("value").toString()};
    }
    ok = ok && insertRows(q, kModuleValues, {"key", "value"}, valueRows) &&
         insertRows(q, kModuleSet, {"id", "type", "name", "slot"}, moduleRows) &&
         insertRows(q, kModuleConfig, {"moduleId", "key", "value"}, settingRows);
    if (!ok || !db.commit()) {
        const QString why = q.lastError().text();
        db.rollback();
        // The rollback restores the rows from before the load, and the keeper receives the file as
        // it does for malformed content.
        refuse(QStringLiteral("the database refused it (%1)").arg(why));
    }
}

} // namespace compiled
