/*
 * Keeps the settings of one module as key/value rows in the extension configuration table and
 * binds Qt input widgets to them. ModuleKVVisitor does the SQL for one moduleId, while the widgets
 * reach the rows through the INKVVisitor pointer they are given. A widget's constructor reads its
 * key, writes the default when there is no row, and later edits go to set. That pointer is used
 * unchecked, so it must be non-null and stay valid as long as the widget can signal. SQL errors
 * travel as exceptions inside the visitor's methods and end there as a log entry, so callers see
 * just false or an unchanged row.
 */
#include "modulestore.h"

#include "datacenterinterface.h"
#include "domain.h"
#include "globalstate.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace qv {
namespace extension {

namespace {

// The name is put into the SQL text with arg because a placeholder can stand for a value but not
// for a table.
QString configTable()
{
    return QString::fromLatin1(compiled::ExtensionConfigDomain::TB_module_config);
}

// Turns a failed exec into an exception, so that each visitor method handles errors in its one
// catch block.
[[noreturn]] void throwSql(const QSqlQuery &q)
{
    throw std::runtime_error(q.lastError().text().toStdString());
}

void logFailure(const char *operation, const std::exception &e)
{
    spdlog::default_logger()->log(
        spdlog::source_loc{"compiled\\config\\qv\\ExtensionConfig\\module\\Module", 0, operation},
        spdlog::level::warn, "exception: {0}", e.what());
}

// A domain that is not open gives an invalid QSqlDatabase instead of a null access. The true
// argument opens the connection if it is not open yet.
QSqlDatabase extensionDatabase()
{
    compiled::ExtensionConfigDomain *domain = compiled::DataCenterInterface::extensionConfig();
    if (!domain)
        return QSqlDatabase();
    return QSqlDatabase::database(domain->connectionName(), true);
}

} // namespace

// The connection is looked up once, here; the visitor's methods keep using m_db and do not ask for
// the domain again.
ModuleKVVisitor::ModuleKVVisitor(int moduleId)
    : m_db(extensionDatabase())
    , m_moduleId(moduleId)
{}

ModuleKVVisitor::ModuleKVVisitor(QSqlDatabase db, int moduleId)
    : m_db(std::move(db))
    , m_moduleId(moduleId)
{}

ModuleKVVisitor::~ModuleKVVisitor() = default;

// Keys and values are bound, so a quote inside either is stored as it is.
bool ModuleKVVisitor::has(QString key)
{
    try {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE key=? AND moduleId=? ;")
                      .arg(configTable()));
        q.addBindValue(key);
        q.addBindValue(m_moduleId);
        if (!q.exec())
            throwSql(q);
        // COUNT gives one row even when nothing matches, so the number decides and not the
        // presence of a row.
        return q.next() && q.value(0).toInt() >= 1;
    } catch (const std::exception &e) {
        logFailure("has", e);
        return false;
    }
}

// Writes value only when a row is found; on a missing row or an error the caller's string keeps
// what it held.
bool ModuleKVVisitor::get(QString key, QString &value)
{
    try {
        QSqlQuery q(m_db);
        q.prepare(
            QStringLiteral("SELECT * FROM \"%1\" WHERE key=? AND moduleId=? ;").arg(configTable()));
        q.addBindValue(key);
        q.addBindValue(m_moduleId);
        if (!q.exec())
            throwSql(q);
        if (q.next()) {
            // SELECT * does not fix the place of a column, so the value is found by its name.
            value = q.value(q.record().indexOf(QStringLiteral("value"))).toString();
            return true;
        }
        q.finish();
        return false;
    } catch (const std::exception &e) {
        logFailure("get", e);
        return false;
    }
}

void ModuleKVVisitor::set(QString key, QString value)
{
    QString stored;
    // This read picks one of three ways. With "5" stored, setting "5" does nothing, setting "6"
    // runs the UPDATE, and a key without a row runs the INSERT.
    const bool present = static_cast<INKVVisitor *>(this)->get(key, stored);
    // A page that is built stores its shown values again: only a new value is an edit.
    if (present && stored == value)
        return;
    try {
        QSqlQuery q(m_db);
        if (present) {
            q.prepare(QStringLiteral("UPDATE \"%1\" SET value=? WHERE key=? AND moduleId=? ;")
                          .arg(configTable()));
            // Placeholders are filled by position, so the order of these calls must follow the
            // question marks: value first here, moduleId first in the INSERT.
            q.addBindValue(value);
            q.addBindValue(key);
            q.addBindValue(m_moduleId);
        } else {
            q.prepare(QStringLiteral(
                          "INSERT INTO \"%1\" (\"moduleId\", \"key\", \"value\") VALUES (?, ?, ?);")
                          .arg(configTable()));
            q.addBindValue(m_moduleId);
            q.addBindValue(key);
            q.addBindValue(value);
        }
        // A failed write throws here and so skips marking the project as modified.
        if (!q.exec())
            throwSql(q);
        // The settings travel with the project: a changed one is a change to save, and
        // closing asks for it.
        setProjectModified();
    } catch (const std::exception &e) {
        logFailure("set", e);
    }
}

LineEdit::LineEdit(QString key, QString defaultValue, INKVVisitor *visitor, QWidget *parent,
                   Validator validator)
    : QLineEdit(parent)
    , m_visitor(visitor)
    , m_key(std::move(key))
    , m_validator(std::move(validator))
{
    // Connecting before the text is filled in causes no write, because setText does not emit
    // editingFinished.
    connect(this, &QLineEdit::editingFinished, this, &LineEdit::commit);
    QString stored;
    if (m_visitor->get(m_key, stored)) {
        setText(stored);
    } else {
        setText(defaultValue);
        m_visitor->set(m_key, defaultValue);
    }
}

// The validator returns true to accept the text; on false it must have put a replacement into its
// second argument, which is then shown and stored. Without a validator the text is stored as
// typed.
void LineEdit::commit()
{
    QString value = text();
    if (m_validator) {
        QString corrected;
        if (!m_validator(value, corrected)) {
            value = corrected;
            setText(value);
        }
    }
    m_visitor->set(m_key, value);
}

CheckBox::CheckBox(QString key, QString text, QString defaultValue, INKVVisitor *visitor,
                   QWidget *parent)
    : QCheckBox(text, parent)
    , m_visitor(visitor)
    , m_key(std::move(key))
    , m_defaultValue(std::move(defaultValue))
{
    // The connection exists before the first setCheckState, so a stored "1" ticks the box and
    // calls set with "1" again; ModuleKVVisitor drops that as unchanged. Partially checked would
    // count as "1" too.
    connect(this, &QCheckBox::stateChanged, this, [this](int state) {
        m_visitor->set(m_key, state != Qt::Unchecked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    QString value;
    if (!m_visitor->get(m_key, value)) {
        value = m_defaultValue;
        m_visitor->set(m_key, m_defaultValue);
    }
    // Only the exact text "1" ticks the box. Any other stored text leaves it unticked, and as a
    // new box is already unticked, no signal fires and the row keeps its text.
    setCheckState(value == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
}

FixedItemComboBox::FixedItemComboBox(const Items &items, QString key, QString defaultValue,
                                     INKVVisitor *visitor, QWidget *parent)
    : QComboBox(parent)
    , m_visitor(visitor)
    , m_key(std::move(key))
    , m_defaultValue(std::move(defaultValue))
{
    for (const auto &item : items)
        addItem(item.first, item.second);
    QString value;
    if (!m_visitor->get(m_key, value)) {
        // An empty default falls back to the data of the first item, or to an empty string when
        // there are no items.
        value = !m_defaultValue.isEmpty() ? m_defaultValue
                                          : (count() > 0 ? itemData(0).toString() : QString());
        m_visitor->set(m_key, value);
    }
    // A value no item has is shown as it is, so the box tells what the row holds and
    // choosing the first item writes it.
    int index = findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With item data "0" and "1" and a stored "7", findData gives -1, "7" is appended and index 2
    // is selected. Only an empty value in a box without items adds nothing.
    if (index < 0 && !(value.isEmpty() && count() == 0)) {
        addItem(value, value);
        index = count() - 1;
    }
    if (index >= 0)
        setCurrentIndex(index);
    // Connected last, because adding the first item and selecting the stored one both change the
    // index and would otherwise write to the row during construction.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index != -1)
            m_visitor->set(m_key, itemData(index).toString());
    });
}

FixedItemComboBox::FixedItemComboBox(const Items &items, QString key, INKVVisitor *visitor,
                                     QWidget *parent)
    : FixedItemComboBox(items, std::move(key), QString(), visitor, parent)
{}

} // namespace extension
} // namespace qv
