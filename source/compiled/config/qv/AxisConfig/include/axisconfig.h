#pragma once

#include "axisconfigdbhanlder.h"
#include "modaxis_global.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

class QTabWidget;

namespace qv {

// The setting page of one motion axis. Every setting is a text value under the key
// "<axis number>.<group>.<setting>" in the axis database of the open project, stored the
// moment it changes. On first use of a name the page creates the axis row with the
// smallest free axis number.
class MODAXIS_EXPORT AxisConfig : public QWidget, public AxisConfigDBHanlder
{
    Q_OBJECT
public:
    // An error of a free-register list while the page is built leaves the constructor.
    explicit AxisConfig(QString name, QWidget *parent = nullptr);

    static int nextAixsNumber();
    static QList<QString> aixsNameList();

    // Deletes the axis' settings and row; the page stays.
    void remove();

    bool has(QString key) override;
    bool get(QString key, QString &value) override;
    void set(QString key, QString value) override;

    QWidget *newTabBasicSettings();
    QWidget *newTabUnitConversion();

    // The page's axis row id (-1 when no row could be found or made) and axis number.
    int axisId() const { return m_axisId; }
    int axisNumber() const { return m_axisNum; }

private:
    QList<QString> freeRegisters(const QString &type);

    QSqlDatabase m_db;
    QTabWidget *m_tabWidget = nullptr;
    QWidget *m_basicSettings = nullptr;
    QWidget *m_unitConversion = nullptr;
    int m_axisId = -1;
    int m_axisNum = 0;
    QList<QWidget *> m_speedReducerWidgets;
};

} // namespace qv
