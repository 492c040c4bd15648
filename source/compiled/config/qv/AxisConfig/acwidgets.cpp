#include "acwidgets.h"

#include <QSignalBlocker>
#include <QStringList>
#include <spdlog/spdlog.h>

#include <exception>

namespace qv {

AC_LineEdit::AC_LineEdit(QString key, AxisConfigDBHanlder *handler, QString defaultValue,
                         QWidget *parent)
    : QLineEdit(parent)
    , m_handler(handler)
    , m_key(std::move(key))
{
    connect(this, &QLineEdit::editingFinished, this, [this] { m_handler->set(m_key, text()); });
    QString value;
    if (m_handler->get(m_key, value)) {
        setText(value);
    } else {
        setText(defaultValue);
        m_handler->set(m_key, defaultValue);
    }
}

AC_CheckBox::AC_CheckBox(QString key, AxisConfigDBHanlder *handler, QString text, QWidget *parent)
    : QCheckBox(text, parent)
    , m_handler(handler)
    , m_key(std::move(key))
{
    connect(this, &QCheckBox::stateChanged, this, [this](int state) {
        m_handler->set(m_key, state != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    });
    QString value;
    if (!m_handler->get(m_key, value)) {
        value = QStringLiteral("0");
        m_handler->set(m_key, value);
    }
    setChecked(value == QLatin1String("1"));
}

AC_FixedItemComboBox::AC_FixedItemComboBox(QList<std::tuple<QString, QString>> items, QString key,
                                           AxisConfigDBHanlder *handler, QWidget *parent)
    : QComboBox(parent)
    , m_handler(handler)
    , m_key(std::move(key))
{
    for (const auto &item : items)
        addItem(std::get<0>(item), std::get<1>(item));
    QString value;
    if (m_handler->get(m_key, value)) {
        // A stored value no item has stays stored until the user chooses, and is shown as
        // it is, so the box tells what the row holds and choosing the first item writes it.
        int found = findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found < 0) {
            addItem(value, value);
            found = count() - 1;
        }
        setCurrentIndex(found);
    } else if (count() > 0) {
        m_handler->set(m_key, itemData(0).toString());
    }
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index != -1)
            m_handler->set(m_key, itemData(index).toString());
    });
}

AC_DynamicItemComboBox::AC_DynamicItemComboBox(std::function<QList<QString>()> items, QString key,
                                               AxisConfigDBHanlder *handler, QWidget *parent)
    : QComboBox(parent)
    , m_handler(handler)
    , m_key(std::move(key))
    , m_items(std::move(items))
{
    addItem(QObject::tr("unassigned"), QString(QLatin1String("")));
    QList<QString> names = m_items();
    QString value;
    const bool stored = m_handler->get(m_key, value);
    fill(names, stored ? value : QString());
    if (!stored)
        m_handler->set(m_key, itemData(0).toString());
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index != -1)
            m_handler->set(m_key, itemData(index).toString());
    });
}

// Appends the names (and the box's own value when the list lacks it), sorted by code
// unit, and makes the own value current. Item 0, "unassigned", is already there.
void AC_DynamicItemComboBox::fill(QList<QString> names, const QString &own)
{
    if (!own.isEmpty() && !names.contains(own))
        names.append(own);
    QStringList sorted(names);
    sorted.sort(Qt::CaseSensitive);
    for (const QString &name : sorted)
        addItem(name, name);
    if (!own.isEmpty()) {
        const int found = findData(own, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found >= 0)
            setCurrentIndex(found);
    }
}

void AC_DynamicItemComboBox::showPopup()
{
    {
        const QSignalBlocker blocker(this);
        const QString own = currentIndex() >= 0 ? itemData(currentIndex()).toString() : QString();
        QList<QString> names;
        try {
            names = m_items();
        } catch (const std::exception &e) {
            // The failure must not reach the event loop; the box keeps its own value.
            spdlog::warn("exception: {0}", e.what());
        }
        clear();
        addItem(QObject::tr("unassigned"), QString(QLatin1String("")));
        fill(names, own);
        QComboBox::showPopup();
    }
}

} // namespace qv
