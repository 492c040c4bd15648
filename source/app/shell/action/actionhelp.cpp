/*
 * Opens the help document for the current controller model, shows the about box and asks the
 * update server for a newer version. The viewer command comes from the language settings and is
 * needed both for the F1 help and for help opened by a dialog through openHelp. The object
 * installs itself as the application's help launcher while it lives and puts the earlier one back
 * at its end. The update check runs in two halves: checkUpdateSlot sends the request and
 * replyFinished reports the answer later.
 */
#include "actionhelp.h"

#include "commandregistry.h"

#include "aboutdialog.h"
#include "helpchmprocess.h"
#include "updatecheck.h"

#include "appsettings.h"
#include "mainwindow.h"
#include "plc.h"
#include "theapp.h"
#include "userinteraction.h"

#include <QAction>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

ActionHelp::ActionHelp(QObject *parent)
    : QObject(parent)
    , m_help(new QAction(this))
    , m_checkUpdate(new QAction(this))
    , m_about(new QAction(this))
    , m_helpProcess(new helpCHMProcess(this))
    , m_network(new QNetworkAccessManager(this))
{
    m_help->setShortcut(QKeySequence(QStringLiteral("F1")));
    connect(m_help, &QAction::triggered, this, &ActionHelp::openHelpCHMSlot);
    connect(m_about, &QAction::triggered, this, &ActionHelp::helpSlot);
    connect(m_checkUpdate, &QAction::triggered, this, &ActionHelp::checkUpdateSlot);
    connect(m_network, &QNetworkAccessManager::finished, this, &ActionHelp::replyFinished);
    // The launcher that was installed before is remembered so that the destructor can put it back.
    m_previousLauncher = tv::ui::HelpLauncher::install(this);
}

void ActionHelp::registerCommands(CommandRegistry &registry) const
{
    registry.add(QStringLiteral("help.help"), m_help);
    registry.add(QStringLiteral("help.checkUpdate"), m_checkUpdate);
    registry.add(QStringLiteral("help.about"), m_about);
}

ActionHelp::~ActionHelp()
{
    // The earlier launcher returns only if this object is still the current one. A launcher
    // installed later must not be pushed out by this destructor.
    if (tv::ui::HelpLauncher::current() == this)
        tv::ui::HelpLauncher::install(m_previousLauncher);
    m_helpProcess->closeHelp();
}

// The order decides: QV is tested first, then the RZ30 class, and every other model gets the RZ50
// document. Without a controller model the name is empty and openHelpCHMSlot does nothing.
QString ActionHelp::helpFileName()
{
    const specificPLC *plc = specificPLC::instance();
    if (!plc)
        return QString();
    if (plc->isQVSeries())
        return QStringLiteral("tolvex_Help_QV.CHM");
    if (plc->isRZ30Class())
        return QStringLiteral("tolvex_Help_RZ30.CHM");
    return QStringLiteral("tolvex_Help_RZ50.CHM");
}

// Read at each request, so the setting is not kept in a member. Trimming makes an entry of blanks
// count as no viewer at all.
QString ActionHelp::helpViewerCommand()
{
    return QSettings(AppSettings::languageIniPath(), QSettings::IniFormat)
        .value(QStringLiteral("Help/viewer"))
        .toString()
        .trimmed();
}

void ActionHelp::helpSlot()
{
    aboutDialog dlg(theApp::mainWindow());
    tv::ui::execDialog(&dlg);
}

void ActionHelp::openHelpCHMSlot()
{
    const QString file = helpFileName();
    if (file.isEmpty())
        return;
    const QString viewer = helpViewerCommand();
    if (viewer.isEmpty()) {
        tv::ui::information(theApp::mainWindow(), tr("Tip"),
                            tr("No help viewer is set. Enter its command as \"viewer\" in the "
                               "[Help] group of %1.")
                                .arg(AppSettings::languageIniPath()));
        return;
    }
    m_helpProcess->setHelpFile(file);
    m_helpProcess->setViewerCommand(viewer);
    if (!m_helpProcess->openHelp())
        tv::ui::warning(theApp::mainWindow(), tr("warnning"),
                        tr("The help viewer \"%1\" could not be started.").arg(viewer));
}

// Called through the launcher with the dialog as owner and the document it wants. Without an owner
// there is no object to tie the viewer to, so nothing opens.
void ActionHelp::openHelp(QObject *owner, const QString &path)
{
    if (!owner)
        return;
    const QString viewer = helpViewerCommand();
    if (viewer.isEmpty()) {
        tv::ui::information(theApp::mainWindow(), tr("Tip"),
                            tr("No help viewer is set. Enter its command as \"viewer\" in the "
                               "[Help] group of %1.")
                                .arg(AppSettings::languageIniPath()));
        return;
    }
    // One viewer per dialog; it goes (and is closed) with the dialog.
    auto *process = owner->findChild<helpCHMProcess *>(QString(), Qt::FindDirectChildrenOnly);
    // A second request from the same dialog finds its viewer again and gives it the new path, so
    // no further process object is made.
    if (!process)
        process = new helpCHMProcess(owner);
    process->setHelpFile(path);
    process->setViewerCommand(viewer);
    if (!process->openHelp())
        tv::ui::warning(theApp::mainWindow(), tr("warnning"),
                        tr("The help viewer \"%1\" could not be started.").arg(viewer));
}

// Returns at once; the answer arrives in replyFinished through the manager's finished signal.
// Without settings the query is built with an empty address.
void ActionHelp::checkUpdateSlot()
{
    const AppSettings *settings = theApp::settings();
    const QString address = settings ? settings->serverAddress() : QString();
    m_network->get(
        QNetworkRequest(QUrl(updateQueryUrl(address, QLatin1String(MainWindow::kVersionText)))));
}

void ActionHelp::replyFinished(QNetworkReply *reply)
{
    // Scheduled first so that every return below frees the reply. deleteLater keeps it alive until
    // control is back in the event loop, so it can still be read here.
    reply->deleteLater();
    QWidget *parent = theApp::mainWindow();
    const auto warn = [parent](const QString &text) {
        tv::ui::warning(parent, tr("warnning"), text, QMessageBox::Yes, QMessageBox::Yes);
    };
    if (reply->error() != QNetworkReply::NoError) {
        warn(tr("Request failed, address error !"));
        return;
    }
    // The reply is read whole, but never beyond what a version list can be.
    const UpdateReply r = evaluateUpdateReply(reply->read(1024 * 1024));
    // Every outcome except NewVersion returns inside the switch, so the text below is built only
    // when a version was found.
    switch (r.outcome) {
    case UpdateReply::ServerOff: warn(tr("Check failed, The server is not turned on !")); return;
    case UpdateReply::ConnectionFailed:
        warn(tr("Check failed, Network connection failed !"));
        return;
    case UpdateReply::DataException: warn(tr("Check failed, Data exception !")); return;
    case UpdateReply::NoNewVersion:
        tv::ui::information(parent, tr("Tip"), tr("No new version !"), QMessageBox::Yes,
                            QMessageBox::Yes);
        return;
    case UpdateReply::NewVersion: break;
    }
    // The new release is reported; downloading and installing it is left to the user.
    QString text = tr("Version %1 is available (%2).").arg(r.version, r.time);
    // The release notes are optional; without them the message stays at one line.
    if (!r.content.isEmpty())
        text += QLatin1Char('\n') + r.content;
    tv::ui::information(parent, tr("Tip"), text, QMessageBox::Yes, QMessageBox::Yes);
}
