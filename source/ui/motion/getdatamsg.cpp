#include "getdatamsg.h"

#include "datacenterinterface.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <stdexcept>

namespace {

// The first row of the axis, or an inactive query when there is none.
QSqlQuery axisRow(const QSqlDatabase &db, int axisId)
{
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT * FROM \"%1\" WHERE axisId = ? ;")
                            .arg(QLatin1String(compiled::AxisConfigDomain::TB_axis_msg));
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    q.addBindValue(axisId);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    q.next();
    return q;
}

} // namespace

GetDataMsg::GetDataMsg(QObject *parent)
    : QObject(parent)
{
    // Without an open project there is no connection; the lookups then fail.
    if (compiled::AxisConfigDomain *axis = compiled::DataCenterInterface::axisConfig()) {
        m_db = QSqlDatabase::database(axis->connectionName(), false);
        if (m_db.isValid() && !m_db.isOpen())
            m_db.open();
    }
}

int GetDataMsg::axisNumber()
{
    QSqlQuery q = axisRow(m_db, 0);
    return q.isValid() ? q.value(q.record().indexOf(QStringLiteral("axisNum"))).toInt() : -1;
}

QString GetDataMsg::axisDirection(int axisId)
{
    QSqlQuery q = axisRow(m_db, axisId);
    return q.isValid() ? q.value(q.record().indexOf(QStringLiteral("DIR"))).toString()
                       : QStringLiteral("NULL");
}
