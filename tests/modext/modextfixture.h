// A temporary data root holding a module database (the extension configuration's, or
// the board's) that the module libraries find through the data center, and small
// readers of its rows.
#pragma once

#include "datacenterinterface.h"
#include "domain.h"
#include "temphome.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>

namespace modexttest {

template <class DomainT, DomainT **Current>
class DomainStore
{
public:
    DomainStore()
        : m_domain(std::make_unique<DomainT>(m_home.path("db")))
    {
        *Current = m_domain.get();
    }
    ~DomainStore() { *Current = nullptr; }
    DomainT *domain() const { return m_domain.get(); }

    QSqlDatabase db() const { return QSqlDatabase::database(m_domain->connectionName()); }

    // key -> value of one module's rows (a later duplicate replaces the earlier one).
    QMap<QString, QString> settings(int moduleId) const
    {
        QMap<QString, QString> out;
        QSqlQuery q(db());
        q.prepare("SELECT key, value FROM module_config WHERE moduleId=? ORDER BY id");
        q.addBindValue(moduleId);
        q.exec();
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).toString());
        return out;
    }
    int rowCount(const QString &table) const
    {
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        return q.next() ? q.value(0).toInt() : -1;
    }
    // "slot:type" of every installed module, by slot.
    QStringList modules() const
    {
        QStringList out;
        QSqlQuery q(db());
        q.exec("SELECT slot, type FROM module_set ORDER BY slot");
        while (q.next())
            out << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toString());
        return out;
    }
    tvtest::TempHome &home() { return m_home; }

private:
    tvtest::TempHome m_home;
    std::unique_ptr<DomainT> m_domain;
};

using ExtensionStore = DomainStore<compiled::ExtensionConfigDomain,
                                   &compiled::DataCenterInterface::extensionConfigDomain>;
using BoardStore =
    DomainStore<compiled::ConfigBDDomain, &compiled::DataCenterInterface::configBDDomain>;

} // namespace modexttest
