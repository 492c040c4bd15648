#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace qv {
namespace axisstore {

// The row and settings tables of one kind of page: axes or axes groups.
struct Tables
{
    const char *rowTable;     // axis_set / axesGroup_set
    const char *numberColumn; // axisNum / groupNum
    const char *configTable;  // axis_config / axesGroup_config
    const char *ownerColumn;  // axisId / groupId
    const char *missingRow;   // "Axis '{}' not exist" / "Group '{}' not exist"
};

const Tables &axisTables();
const Tables &groupTables();

// The process-wide connection of the axis domain; an invalid handle without a project, on
// which every statement fails.
QSqlDatabase database();

// Prepares and runs a statement with the values bound in order; throws std::runtime_error
// with the database's error text when it fails.
QSqlQuery run(QSqlDatabase db, const QString &statement,
              std::initializer_list<QVariant> values = {});

// The row id and number a page works on. A page whose row could not be found or created
// has id -1, which no row has, and stores nothing.
struct Row
{
    int id = -1;
    int number = 0;
};

// Finds the row of the name or creates it with the smallest free number. Failures are
// logged; a failed look-up creates nothing, so an existing name never gets a second row.
Row findOrCreate(QSqlDatabase db, const Tables &t, const QString &name);

int nextNumber(const Tables &t);
QList<QString> names(const Tables &t);
void remove(QSqlDatabase db, const Tables &t, int id);
bool has(QSqlDatabase db, const Tables &t, int id, const QString &key);
bool get(QSqlDatabase db, const Tables &t, int id, const QString &key, QString &value);
// has is asked through the page, so a page's own has decides between update and insert.
void set(QSqlDatabase db, const Tables &t, int id, const QString &key, const QString &value,
         bool present);

// "name" of every row a statement returns, collected first and read after.
QList<QString> nameColumn(QSqlQuery &q);

void logException(const char *what);

} // namespace axisstore
} // namespace qv

class QTabWidget;
class QWidget;
class QHBoxLayout;
class QLayout;
class QLabel;

namespace qv {
namespace axisstore {

// The frame both pages share: an empty tool bar above a splitter holding the tabs.
void buildFrame(QWidget *page, QTabWidget *tabs);
// One row of a settings tab: a label of width 135, the editor and an expanding spacer.
QHBoxLayout *labelledRow(const QString &label, QWidget *editor);
QHBoxLayout *labelledRow(QLabel *label, QWidget *editor);
// The vertical spacer that ends a settings tab.
void endTab(QLayout *layout);

} // namespace axisstore
} // namespace qv
