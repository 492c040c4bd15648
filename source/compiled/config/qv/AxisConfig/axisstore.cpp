/*
 * Holds the database access and the layout helpers that the axis page and the group page share. A
 * Tables value names the tables and columns of one kind of page, so the same statements serve
 * both. Statements go through run, which throws on failure; the functions around it catch and log,
 * then return a neutral result such as false, 0 or an empty list. A page first gets its id from
 * findOrCreate and passes it to has, get, set and remove.
 */
#include "axisstore.h"

#include "datacenterinterface.h"
#include "domain.h"

#include <QSet>
#include <QSqlError>
#include <spdlog/spdlog.h>

#include <stdexcept>

namespace qv {
namespace axisstore {

using compiled::AxisConfigDomain;

const Tables &axisTables()
{
    // The texts fill the fields of Tables by position, so their order must follow the declaration.
    static const Tables t{AxisConfigDomain::TB_axis_set, "axisNum",
                          AxisConfigDomain::TB_axis_config, "axisId", "Axis '{}' not exist"};
    return t;
}

const Tables &groupTables()
{
    static const Tables t{AxisConfigDomain::TB_axesGroup_set, "groupNum",
                          AxisConfigDomain::TB_axesGroup_config, "groupId", "Group '{}' not exist"};
    return t;
}

QSqlDatabase database()
{
    // The second argument opens the connection if it is not open yet.
    if (AxisConfigDomain *domain = compiled::DataCenterInterface::axisConfig())
        return QSqlDatabase::database(domain->connectionName(), true);
    return QSqlDatabase();
}

// Values are bound to the question marks from left to right, so the list must follow the order in
// the statement. Table and column names cannot be bound, which is why callers insert them with
// arg.
QSqlQuery run(QSqlDatabase db, const QString &statement, std::initializer_list<QVariant> values)
{
    if (!db.isValid())
        throw std::runtime_error("no axis database: no project is open");
    QSqlQuery q(db);
    if (!q.prepare(statement))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

void logException(const char *what)
{
    // The text is passed as an argument and not as the format, so braces in an error message are
    // printed as they are.
    spdlog::warn("exception: {0}", what);
}

static QString tableText(const char *name)
{
    return QLatin1String(name);
}

Row findOrCreate(QSqlDatabase db, const Tables &t, const QString &name)
{
    Row row;
    // Tells a name that was looked up and not found, which may be created, from a look-up that
    // failed, which may not.
    bool lookedUp = false;
    try {
        // If several rows share the name, the one with the lowest id is used.
        QSqlQuery q = run(db,
                          QStringLiteral("SELECT * FROM \"%1\" WHERE name=? ORDER BY id;")
                              .arg(tableText(t.rowTable)),
                          {name});
        lookedUp = true;
        // Thrown to be caught just below: the missing row is logged and control goes on to the
        // insert.
        if (!q.next())
            throw std::runtime_error(
                QString::fromLatin1(t.missingRow).replace(QLatin1String("{}"), name).toStdString());
        row.id = q.value(QStringLiteral("id")).toInt();
        row.number = q.value(QLatin1String(t.numberColumn)).toInt();
        return row;
    } catch (const std::exception &e) {
        logException(e.what());
    }
    row.number = nextNumber(t);
    if (!lookedUp)
        return row; // the name may well exist: never give it a second row
    try {
        QSqlQuery q = run(db,
                          QStringLiteral("INSERT INTO \"%1\" (\"name\",\"%2\") VALUES (?, ?);")
                              .arg(tableText(t.rowTable), QLatin1String(t.numberColumn)),
                          {name, row.number});
        const QVariant id = q.lastInsertId();
        // Without a usable id the row keeps -1, and requireRow then refuses its settings.
        if (!id.isValid())
            throw std::runtime_error("SELECT last_insert_rowid execute failed");
        row.id = id.toInt();
    } catch (const std::exception &e) {
        logException(e.what());
    }
    return row;
}

// Counts up from 0 to the first number not in use: 0, 1 and 3 taken gives 2, and an empty table
// gives 0. The gap left by a removed row is thus filled again. A failed query also gives 0.
int nextNumber(const Tables &t)
{
    try {
        QSqlQuery q =
            run(database(), QStringLiteral("SELECT \"%1\" FROM \"%2\" ;")
                                .arg(QLatin1String(t.numberColumn), tableText(t.rowTable)));
        QSet<int> used;
        while (q.next())
            used.insert(q.value(0).toInt()); // NULL reads as 0
        int n = 0;
        while (used.contains(n))
            ++n;
        return n;
    } catch (const std::exception &e) {
        logException(e.what());
    }
    return 0;
}

// The order is whatever the database returns, and a failure looks the same as an empty table.
QList<QString> names(const Tables &t)
{
    try {
        QSqlQuery q =
            run(database(), QStringLiteral("SELECT name FROM \"%1\" ;").arg(tableText(t.rowTable)));
        return nameColumn(q);
    } catch (const std::exception &e) {
        logException(e.what());
    }
    return {};
}

void remove(QSqlDatabase db, const Tables &t, int id)
{
    // Settings go first. If that statement fails, the exception skips the second one, so the row
    // stays and its settings still have an owner.
    try {
        run(db,
            QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\"=? ;")
                .arg(tableText(t.configTable), QLatin1String(t.ownerColumn)),
            {id});
        run(db, QStringLiteral("DELETE FROM \"%1\" WHERE id=? ;").arg(tableText(t.rowTable)), {id});
    } catch (const std::exception &e) {
        logException(e.what());
    }
}

static void requireRow(int id)
{
    if (id < 0)
        throw std::runtime_error("the page has no row of its own; nothing is stored");
}

// False means either that the key is absent or that the query failed; the log tells them apart.
bool has(QSqlDatabase db, const Tables &t, int id, const QString &key)
{
    try {
        requireRow(id);
        QSqlQuery q = run(db,
                          QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE key=? AND \"%2\"=? ;")
                              .arg(tableText(t.configTable), QLatin1String(t.ownerColumn)),
                          {key, id});
        return q.next() && q.value(0).toInt() > 0;
    } catch (const std::exception &e) {
        logException(e.what());
    }
    return false;
}

// On false, value is left untouched. A stored empty text still returns true, so callers can tell
// it from a missing key and do not replace it with a default. Among duplicate keys the lowest id
// wins.
bool get(QSqlDatabase db, const Tables &t, int id, const QString &key, QString &value)
{
    try {
        requireRow(id);
        QSqlQuery q =
            run(db,
                QStringLiteral("SELECT value FROM \"%1\" WHERE key=? AND \"%2\"=? ORDER BY id ;")
                    .arg(tableText(t.configTable), QLatin1String(t.ownerColumn)),
                {key, id});
        if (!q.next())
            return false;
        value = q.value(0).toString();
        return true;
    } catch (const std::exception &e) {
        logException(e.what());
    }
    return false;
}

// The caller says through present whether the key exists; nothing is checked here. An update
// changes each row of this owner with the key. The two statements bind their values in different
// orders.
void set(QSqlDatabase db, const Tables &t, int id, const QString &key, const QString &value,
         bool present)
{
    try {
        requireRow(id);
        if (present)
            run(db,
                QStringLiteral("UPDATE \"%1\" SET value=? WHERE key=? AND \"%2\"=? ;")
                    .arg(tableText(t.configTable), QLatin1String(t.ownerColumn)),
                {value, key, id});
        else
            run(db,
                QStringLiteral("INSERT INTO \"%1\" (\"%2\", \"key\", \"value\") VALUES (?, ?, ?);")
                    .arg(tableText(t.configTable), QLatin1String(t.ownerColumn)),
                {id, key, value});
    } catch (const std::exception &e) {
        logException(e.what());
    }
}

// Reads on from the query's current position to its end, so it needs a fresh query whose result
// has a column called "name".
QList<QString> nameColumn(QSqlQuery &q)
{
    QList<QString> rows;
    while (q.next())
        rows.append(q.value(QStringLiteral("name")).toString());
    return rows;
}

} // namespace axisstore
} // namespace qv

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {
namespace axisstore {

void buildFrame(QWidget *page, QTabWidget *tabs)
{
    auto *toolBar = new QToolBar(page);
    auto *splitter = new QSplitter(page);
    // Adding the tabs makes the splitter their parent, so they are destroyed with the page.
    splitter->addWidget(tabs);
    splitter->setStretchFactor(0, 8);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle{background:lightgray;}"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(toolBar);
    layout->addWidget(splitter);
}

QHBoxLayout *labelledRow(const QString &label, QWidget *editor)
{
    auto *text = new QLabel(label);
    // Wider where the caption needs it in this language and font.
    text->setFixedWidth(qMax(135, text->sizeHint().width()));
    return labelledRow(text, editor);
}

// The returned row has no parent yet; the caller must add it to a page's layout, which then takes
// over the label and the editor.
QHBoxLayout *labelledRow(QLabel *text, QWidget *editor)
{
    auto *row = new QHBoxLayout;
    row->addWidget(text);
    row->addWidget(editor);
    row->addItem(new QSpacerItem(2, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

// Call this last: the spacer takes the spare height and keeps the rows at the top, and a row added
// later would end up below it.
void endTab(QLayout *layout)
{
    layout->addItem(new QSpacerItem(1, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

} // namespace axisstore
} // namespace qv
