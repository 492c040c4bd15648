#pragma once

#include "helplauncher.h"

#include <QObject>

class CommandRegistry;
class QAction;
class QNetworkAccessManager;
class QNetworkReply;
class helpCHMProcess;

// The Help group: the help file of the controller family, the update check and the
// about box. It is also the help launcher of the dialogs while it lives.
class ActionHelp : public QObject, public tv::ui::HelpLauncher
{
    Q_OBJECT
public:
    explicit ActionHelp(QObject *parent = nullptr);
    ~ActionHelp() override;

    // Registers every action under its "help." id.
    void registerCommands(CommandRegistry &registry) const;
    QAction *helpAction() const { return m_help; }
    QAction *checkUpdateAction() const { return m_checkUpdate; }
    QAction *aboutAction() const { return m_about; }
    helpCHMProcess *helpProcess() const { return m_helpProcess; }
    QNetworkAccessManager *networkManager() const { return m_network; }

    // The help file of the current controller model; empty without a model object.
    static QString helpFileName();
    // The viewer command of the settings ("Help/viewer" in language.ini).
    static QString helpViewerCommand();

    // A dialog's help chapter, in a viewer of its own that closes with the dialog.
    void openHelp(QObject *owner, const QString &path) override;

public slots:
    void helpSlot();
    void openHelpCHMSlot();
    void checkUpdateSlot();
    void replyFinished(QNetworkReply *reply);

private:
    QAction *m_help;
    QAction *m_checkUpdate;
    QAction *m_about;
    helpCHMProcess *m_helpProcess;
    QNetworkAccessManager *m_network;
    tv::ui::HelpLauncher *m_previousLauncher = nullptr;
};
