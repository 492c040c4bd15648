#pragma once

#include <QObject>

class QAction;

// The Help group: help file, update check and about box. Their commands come with the
// help launcher and the update check, so the actions start hidden.
class ActionHelp : public QObject
{
    Q_OBJECT
public:
    explicit ActionHelp(QObject *parent = nullptr);

    QAction *helpAction() const { return m_help; }
    QAction *checkUpdateAction() const { return m_checkUpdate; }
    QAction *aboutAction() const { return m_about; }

private:
    QAction *m_help;
    QAction *m_checkUpdate;
    QAction *m_about;
};
