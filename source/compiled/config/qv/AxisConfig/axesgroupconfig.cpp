/*
 * Builds the settings page of one axes group and keeps its values as key and value rows in the
 * database. The constructor first resolves the group's id and number, since the editors call get
 * and set on this page while they are being built and carry the number in their keys. Storage goes
 * through axisstore with the group's table names; the one query written here finds the axes still
 * unassigned.
 */
#include "axesgroupconfig.h"

#include "acwidgets.h"
#include "axisstore.h"
#include "domain.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

const axisstore::Tables &tables()
{
    return axisstore::groupTables();
}

} // namespace

AxesGroupConfig::AxesGroupConfig(QString name, QWidget *parent)
    : QWidget(parent)
    , m_db(axisstore::database())
{
    const axisstore::Row row = axisstore::findOrCreate(m_db, tables(), name);
    m_groupId = row.id;
    m_groupNum = row.number;

    m_tabWidget = new QTabWidget;
    m_basicSettings = newTabBasicSettings();
    m_tabWidget->addTab(m_basicSettings, QObject::tr("Basic settings"));
    m_tabWidget->addTab(new QWidget, QObject::tr("param settings"));
    axisstore::buildFrame(this, m_tabWidget);
    resize(800, 600);
}

int AxesGroupConfig::nextGroupNumber()
{
    return axisstore::nextNumber(tables());
}

QList<QString> AxesGroupConfig::groupNameList()
{
    return axisstore::names(tables());
}

void AxesGroupConfig::remove()
{
    axisstore::remove(m_db, tables(), m_groupId);
}

bool AxesGroupConfig::has(QString key)
{
    return axisstore::has(m_db, tables(), m_groupId, key);
}

bool AxesGroupConfig::get(QString key, QString &value)
{
    return axisstore::get(m_db, tables(), m_groupId, key, value);
}

void AxesGroupConfig::set(QString key, QString value)
{
    // With id -1 the lookup is skipped, so has does not log a failure of its own before set logs
    // the same one.
    const bool present = m_groupId >= 0 && has(key);
    axisstore::set(m_db, tables(), m_groupId, key, value, present);
}

// Axes that no group setting names (a row with an empty key names nothing); throws when
// the statement fails.
QList<QString> AxesGroupConfig::freeAxes()
{
    if (!m_db.isValid())
        return {}; // no project open: nothing to offer
    // The join pairs each axis with the settings, of any group, whose value is its name. With axes
    // A and B and one setting holding A, A comes back with that setting's key and is dropped,
    // while B finds no partner, gets a NULL key and is offered.
    QSqlQuery q = axisstore::run(
        m_db, QStringLiteral("SELECT * FROM ( SELECT \"%1\".name,\"%2\".key FROM \"%1\" LEFT JOIN "
                             "\"%2\" ON \"%1\".name=\"%2\".value ) AS a "
                             "WHERE a.key IS NULL OR a.key = '' ;")
                  .arg(QLatin1String(compiled::AxisConfigDomain::TB_axis_set),
                       QLatin1String(compiled::AxisConfigDomain::TB_axesGroup_config)));
    return axisstore::nameColumn(q);
}

QWidget *AxesGroupConfig::newTabBasicSettings()
{
    const QString prefix =
        QStringLiteral("%1.%2").arg(m_groupNum).arg(QLatin1String("basicSettings"));
    // For group number 2, "XAxis" becomes "2.basicSettings.XAxis".
    auto key = [&prefix](const char *name) {
        return QStringLiteral("%1.%2").arg(prefix, QLatin1String(name));
    };
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    page->setMaximumWidth(600);

    auto *number = new AC_LineEdit(key("groupNumber"), this, QString::number(m_groupNum), this);
    number->setReadOnly(true);
    layout->addLayout(axisstore::labelledRow(QObject::tr("group number"), number));

    const struct
    {
        const char *label;
        const char *setting;
    } roles[] = {{QT_TRANSLATE_NOOP("QObject", "X axis"), "XAxis"},
                 {QT_TRANSLATE_NOOP("QObject", "Y axis"), "YAxis"},
                 {QT_TRANSLATE_NOOP("QObject", "Z axis"), "ZAxis"},
                 {QT_TRANSLATE_NOOP("QObject", "auxil axis"), "auxilAxis"}};
    for (const auto &role : roles) {
        // The box runs this query again at each popup, so an axis picked in one box is gone from
        // the others the next time they open.
        auto *box = new AC_DynamicItemComboBox([this] { return freeAxes(); }, key(role.setting),
                                               this, this);
        layout->addLayout(axisstore::labelledRow(QObject::tr(role.label), box));
    }

    axisstore::endTab(layout);
    return page;
}

} // namespace qv
