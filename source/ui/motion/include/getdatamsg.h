#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

// Read access to the axis table of the open project's axis configuration: how many axes
// there are and which output is an axis's direction output. A lookup whose statement
// fails throws std::runtime_error with the database's error text.
class GetDataMsg : public QObject
{
    Q_OBJECT
public:
    explicit GetDataMsg(QObject *parent = nullptr);

    // The axis count kept in the row of axis 0; -1 when that row does not exist.
    int axisNumber();
    // The direction output of the axis ("Y4"); "NULL" when the axis has no row.
    QString axisDirection(int axisId);

private:
    QSqlDatabase m_db;
};
