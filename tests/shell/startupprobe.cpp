// Runs the program's start-up with a short splash. Once the event loop runs it
// reports the window, saves the project named on the command line unedited, closes
// it and leaves through File > Exit (with TOLVEX_PROBE_HOLD set it keeps the project
// open until a line comes on stdin, then closes it and leaves). Every step goes to stdout as "step
// <name>", every observation as "<key> <value>".
#include "shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "menufile.h"
#include "startup.h"

#include "appsettings.h"
#include "commonfunctions.h"
#include "communication.h"
#include "datacenterinterface.h"
#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "theapp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>

namespace {

void say(const char *key, const QString &value)
{
    std::printf("%s %s\n", key, qPrintable(value));
    std::fflush(stdout);
}

QString yesNo(bool b)
{
    return b ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

int main(int argc, char **argv)
{
    // "--make-fixture <path>": only writes the sample project the screenshot script opens.
    if (argc == 3 && qstrcmp(argv[1], "--make-fixture") == 0) {
        QApplication app(argc, argv);
        const bool made = shelltest::makeProject(QString::fromLocal8Bit(argv[2]));
        compiled::DataCenterInterface::onDBEvent(compiled::UninitApp, QString());
        return made ? 0 : 1;
    }
    shelltest::writeEnglishLanguageIni();
    // The program's own first language, for the runs that look at what it says in Chinese.
    if (qEnvironmentVariable("TOLVEX_PROBE_LANGUAGE") == QLatin1String("Chinese"))
        QSettings(AppSettings::languageIniPath(), QSettings::IniFormat)
            .setValue(QStringLiteral("Languages/languages"), QStringLiteral("Chinese"));
    tvtest::ScriptedInteraction ui;
    const QString password = qEnvironmentVariable("TOLVEX_PROBE_PASSWORD");
    if (!password.isEmpty())
        ui.answerText(password);

    StartupOptions options;
    options.splashMs = 10;
    QString work;
    // A timer due at once fires only if the splash pause runs the event loop.
    bool timerDuringSplash = false;
    options.trace = [&work, &timerDuringSplash](const char *step) {
        say("step", QString::fromLatin1(step));
        if (qstrcmp(step, "mainwindow") == 0) {
            say("plc-at-start", yesNo(specificPLC::instance() != nullptr));
            say("facade-at-start", yesNo(communication::instance() != nullptr));
            QTimer::singleShot(0, [&timerDuringSplash] { timerDuringSplash = true; });
        } else if (qstrcmp(step, "splash") == 0) {
            say("splash-event-loop", yesNo(timerDuringSplash));
        } else if (qstrcmp(step, "exit") == 0) {
            say("filepath.ini", yesNo(QFileInfo::exists(AppSettings::filePathIniPath())));
            say("window-at-exit", yesNo(theApp::mainWindow() != nullptr));
        } else if (qstrcmp(step, "mainwindow destroyed") == 0) {
            say("window-after", yesNo(theApp::mainWindow() != nullptr));
            say("plc-after", yesNo(specificPLC::instance() != nullptr));
            say("facade-after", yesNo(communication::instance() != nullptr));
            say("project-after", yesNo(project::instance() != nullptr));
        } else if (qstrcmp(step, "application destroyed") == 0) {
            say("app-after", yesNo(QCoreApplication::instance() != nullptr));
            say("workfolder-before-removal", yesNo(QFileInfo::exists(work)));
        } else if (qstrcmp(step, "work folder removed") == 0) {
            say("workfolder-after", yesNo(QFileInfo::exists(work)));
        }
    };
    const QString screenshot = qEnvironmentVariable("TOLVEX_PROBE_SCREENSHOT");
    const bool hold = qEnvironmentVariableIsSet("TOLVEX_PROBE_HOLD");
    options.onEventLoop = [&ui, &work, screenshot, hold](MainWindow &w) {
        // A download image left in this process's work folder.
        work = workFolder();
        QFile image(work + QStringLiteral("MachineCode.tmp"));
        say("workfolder-written",
            yesNo(image.open(QIODevice::WriteOnly) && image.write("x", 1) == 1));
        image.close();
        say("workfolder", work);
        if (!screenshot.isEmpty()) {
            // Give the window system time to map and paint the window, then take the
            // whole screen.
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 1500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QScreen *screen = QGuiApplication::primaryScreen();
            say("screenshot", yesNo(screen && screen->grabWindow(0).save(screenshot)));
        }
        say("maximized", yesNo(w.isMaximized()));
        say("icon", yesNo(!QApplication::windowIcon().isNull()));
        say("splash-image", yesNo(!QPixmap(QStringLiteral(":/images/startup.png")).isNull()));
        say("application-name", QCoreApplication::applicationName());
        say("statusbar", yesNo(w.statusBar()->isVisibleTo(&w)));
        say("title", w.windowTitle());
        QStringList menus;
        for (QAction *a : w.menuBar()->actions())
            if (a->isVisible())
                menus << a->text();
        say("menus", menus.join(QLatin1Char(',')));
        say("cwd", QDir::currentPath());
        say("asked", QString::number(ui.shown().size()));
        QStringList told;
        for (const tvtest::ScriptedInteraction::Shown &shown : ui.shown())
            told << shown.title + QStringLiteral(": ") + shown.text;
        say("told", told.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char('/')));
        if (project *p = project::instance(); p && hold) {
            // A second running program with the project open: it keeps it open until a
            // line (or the end) comes on stdin, then closes it and leaves.
            say("project", p->path());
            say("holding", yesNo(true));
            auto *input = new QSocketNotifier(0, QSocketNotifier::Read, &w);
            QObject::connect(input, &QSocketNotifier::activated, &w, [input, &w] {
                input->setEnabled(false);
                w.actionFile()->closeAction()->trigger();
                say("closed", yesNo(project::instance() == nullptr));
                w.actionFile()->exitAction()->trigger();
            });
            return;
        }
        if (project *p = project::instance()) {
            say("project", p->path());
            say("model", specificPLC::instance() ? specificPLC::instance()->getModel() : QString());
            w.actionFile()->saveActionSlot();
            say("save-enabled", yesNo(w.menuFile()->isSaveEnabled()));
            w.actionFile()->closeAction()->trigger();
            say("closed", yesNo(project::instance() == nullptr));
        }
        w.actionFile()->exitAction()->trigger();
    };
    return runTolvex(argc, argv, options);
}
