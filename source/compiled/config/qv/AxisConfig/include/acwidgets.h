#pragma once

#include "axisconfigdbhanlder.h"
#include "modaxis_global.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QString>

#include <functional>
#include <tuple>

namespace qv {

// The setting widgets of the axis pages. Each is bound to one key: it shows the stored
// value when built, stores its default when the key has none, and stores every change at
// once. The handler must outlive the widget.

// Free text; every editingFinished stores the current text.
class MODAXIS_EXPORT AC_LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    AC_LineEdit(QString key, AxisConfigDBHanlder *handler, QString defaultValue,
                QWidget *parent = nullptr);

private:
    AxisConfigDBHanlder *m_handler;
    QString m_key;
};

// "1" checked, "0" not; any other stored text shows unchecked and is left as it is.
class MODAXIS_EXPORT AC_CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    AC_CheckBox(QString key, AxisConfigDBHanlder *handler, QString text, QWidget *parent = nullptr);

private:
    AxisConfigDBHanlder *m_handler;
    QString m_key;
};

// One of a fixed list of (shown text, stored value) pairs; the value sits in Qt::UserRole.
class MODAXIS_EXPORT AC_FixedItemComboBox : public QComboBox
{
    Q_OBJECT
public:
    AC_FixedItemComboBox(QList<std::tuple<QString, QString>> items, QString key,
                         AxisConfigDBHanlder *handler, QWidget *parent = nullptr);

private:
    AxisConfigDBHanlder *m_handler;
    QString m_key;
};

// "unassigned" (the empty text) or one of the names the function returns, asked afresh
// each time the list opens. The box always offers its own current value too.
class MODAXIS_EXPORT AC_DynamicItemComboBox : public QComboBox
{
    Q_OBJECT
public:
    // An error the function raises while the box is built leaves this constructor.
    AC_DynamicItemComboBox(std::function<QList<QString>()> items, QString key,
                           AxisConfigDBHanlder *handler, QWidget *parent = nullptr);

    // Refreshes the items, then opens the list. Rebuilding stores nothing. When the
    // function fails, the list offers only "unassigned" and the box's own value, and the
    // failure is logged.
    void showPopup() override;

private:
    void fill(QList<QString> names, const QString &own);

    AxisConfigDBHanlder *m_handler;
    QString m_key;
    std::function<QList<QString>()> m_items;
};

} // namespace qv
