#include "outputdock.h"

#include <QListWidget>
#include <QMainWindow>

OutputDock::OutputDock(QMainWindow *parent) : QDockWidget(parent), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("OutputDock"));
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setWidget(m_list);
    retranslate();
    parent->addDockWidget(Qt::BottomDockWidgetArea, this);
}

void OutputDock::appendMessage(const QString &line)
{
    m_list->addItem(line);
}

void OutputDock::appendError(const QString &line)
{
    auto *item = new QListWidgetItem(line);
    item->setForeground(Qt::white);
    item->setBackground(QColor(128, 0, 0));
    m_list->addItem(item);
}

void OutputDock::showMessages(const QStringList &lines)
{
    m_list->clear();
    m_list->addItems(lines);
}

void OutputDock::clearMessages()
{
    m_list->clear();
}

void OutputDock::showLatest()
{
    raise();
    m_list->scrollToBottom();
}

QStringList OutputDock::messages() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void OutputDock::retranslate()
{
    setWindowTitle(tr("Information Output"));
    m_list->clear();
}
