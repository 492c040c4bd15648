// A temporary data root holding an axis database that the modaxis pages find through the
// data center, and small readers of its rows.
#pragma once

#include "datacenterinterface.h"
#include "domain.h"
#include "temphome.h"

#include <QComboBox>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace modaxistest {

class AxisStore
{
public:
    AxisStore()
        : m_domain(std::make_unique<compiled::AxisConfigDomain>(m_home.path("db")))
    {
        compiled::DataCenterInterface::axisConfigDomain = m_domain.get();
    }
    ~AxisStore() { compiled::DataCenterInterface::axisConfigDomain = nullptr; }

    QSqlDatabase db() const { return QSqlDatabase::database(m_domain->connectionName()); }

    // Runs a statement of the test's own; false when it fails.
    bool exec(const QString &statement) const
    {
        QSqlQuery q(db());
        return q.exec(statement);
    }
    // key -> value of the settings of one owner (axisId or groupId).
    QMap<QString, QString> settings(const QString &table, const QString &ownerColumn,
                                    int owner) const
    {
        QMap<QString, QString> out;
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT key, value FROM %1 WHERE %2=? ORDER BY id")
                      .arg(table, ownerColumn));
        q.addBindValue(owner);
        q.exec();
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).toString());
        return out;
    }
    QMap<QString, QString> axisSettings(int axisId) const
    {
        return settings("axis_config", "axisId", axisId);
    }
    int count(const QString &statement) const
    {
        QSqlQuery q(db());
        q.exec(statement);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // "name:number" of every axis_set row by id.
    QStringList axisRows() const
    {
        QStringList out;
        QSqlQuery q(db());
        q.exec("SELECT name, axisNum FROM axis_set ORDER BY id");
        while (q.next())
            out << QStringLiteral("%1:%2").arg(q.value(0).toString(), q.value(1).toString());
        return out;
    }

private:
    tvtest::TempHome m_home;
    std::unique_ptr<compiled::AxisConfigDomain> m_domain;
};

// Item texts of a combo box, in order.
inline QStringList itemTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace modaxistest
