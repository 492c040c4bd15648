#pragma once

#include "modext_global.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace qv {
namespace extension {

// Key/value access to the settings of one installed module. Objects are never deleted
// through this interface.
class MODEXT_EXPORT INKVVisitor
{
public:
    virtual bool has(QString key) = 0;
    virtual bool get(QString key, QString &value) = 0;
    virtual void set(QString key, QString value) = 0;

protected:
    ~INKVVisitor() = default;
};

// The rows of one module in the extension-configuration database. Failing statements
// are logged and end the operation as if nothing was found or written.
class MODEXT_EXPORT ModuleKVVisitor : public INKVVisitor
{
public:
    explicit ModuleKVVisitor(int moduleId);
    // The same tables in another domain's database (the board's).
    ModuleKVVisitor(QSqlDatabase db, int moduleId);
    virtual ~ModuleKVVisitor();

    bool has(QString key) override;
    bool get(QString key, QString &value) override;
    void set(QString key, QString value) override;

private:
    QSqlDatabase m_db;
    int m_moduleId;
};

// A line edit bound to one key: shows the stored text (storing the default when there
// is none) and stores every finished edit, corrected by the validator when it refuses.
class MODEXT_EXPORT LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using Validator = std::function<bool(QString text, QString &corrected)>;
    LineEdit(QString key, QString defaultValue, INKVVisitor *visitor, QWidget *parent,
             Validator validator = {});

private:
    void commit();

    INKVVisitor *m_visitor;
    QString m_key;
    Validator m_validator;
};

// A check box bound to one key: "1" checked, "0" unchecked.
class MODEXT_EXPORT CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    CheckBox(QString key, QString text, QString defaultValue, INKVVisitor *visitor,
             QWidget *parent);

private:
    INKVVisitor *m_visitor;
    QString m_key;
    QString m_defaultValue;
};

// A combo box of fixed (text, value) items bound to one key; the value is the item's
// data under Qt::UserRole.
class MODEXT_EXPORT FixedItemComboBox : public QComboBox
{
    Q_OBJECT
public:
    using Items = QList<QPair<QString, QString>>;
    FixedItemComboBox(const Items &items, QString key, QString defaultValue, INKVVisitor *visitor,
                      QWidget *parent);
    FixedItemComboBox(const Items &items, QString key, INKVVisitor *visitor, QWidget *parent);

private:
    INKVVisitor *m_visitor;
    QString m_key;
    QString m_defaultValue;
};

} // namespace extension
} // namespace qv
