#pragma once

#include "axisconfigdbhanlder.h"
#include "modaxis_global.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

class QTabWidget;

namespace qv {

// The setting page of one group of axes: which axis plays the X, Y, Z and auxiliary
// role. An axis is offered only while no group setting names it.
class MODAXIS_EXPORT AxesGroupConfig : public QWidget, public AxisConfigDBHanlder
{
    Q_OBJECT
public:
    // An error of the free-axis list while the page is built leaves the constructor.
    explicit AxesGroupConfig(QString name, QWidget *parent = nullptr);

    static int nextGroupNumber();
    static QList<QString> groupNameList();

    // Deletes the group's settings and row; the page stays.
    void remove();

    bool has(QString key) override;
    bool get(QString key, QString &value) override;
    void set(QString key, QString value) override;

    QWidget *newTabBasicSettings();

    int groupId() const { return m_groupId; }
    int groupNumber() const { return m_groupNum; }

private:
    QList<QString> freeAxes();

    QSqlDatabase m_db;
    QTabWidget *m_tabWidget = nullptr;
    QWidget *m_basicSettings = nullptr;
    int m_groupId = -1;
    int m_groupNum = 0;
};

} // namespace qv
