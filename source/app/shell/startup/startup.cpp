#include "startup.h"

#include "mainwindow.h"

#include "commonfunctions.h"
#include "insmodule.h"
#include "logsetup.h"
#include "project.h"
#include "theapp.h"
#include "userinteraction.h"
#include "waitprogress.h"
#include "waitprogressdialog.h"
#include "widgetinteraction.h"

#include <QDir>
#include <QIcon>
#include <QNetworkProxy>
#include <QSplashScreen>
#include <QTimer>
#include <memory>
#include <spdlog/spdlog.h>

int runTolvex(int argc, char **argv, const StartupOptions &options)
{
    auto trace = [&](const char *step) {
        if (options.trace)
            options.trace(step);
    };

    setupLog("app");
    SPDLOG_INFO("LOG inited");
    trace("log");

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    int result = 0;
    {
        theApp app(argc, argv);
        // The real dialogs answer the interaction seam, unless the host installed its own.
        tv::WidgetInteraction dialogs;
        const bool ownDialogs = !tv::UserInteraction::installed();
        if (ownDialogs)
            tv::UserInteraction::install(&dialogs);
        insModule::create();
        trace("application");
        // What a killed earlier run left in the work folders goes now.
        removeAbandonedWorkFolders();

        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        SPDLOG_INFO("set QNetworkProxy NoProxy");
        // 8-bit Chinese text is converted with an explicit GB2312 codec where it is
        // read or written; the locale codec stays as the system sets it.
        QApplication::setApplicationName(QStringLiteral("Tolvex"));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app.ico")));

        if (argc > 0) {
            QString exe = QString::fromLocal8Bit(argv[0]);
            exe.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const int slash = exe.lastIndexOf(QLatin1Char('/'));
            if (slash >= 0)
                QDir::setCurrent(exe.left(qMax(slash, 1)));
        }

        app.init();
        trace("init");

        // Long waits for the controller show a progress box with Cancel.
        tv::WaitProgressDialog waitProgress;
        tv::WaitProgress::install(&waitProgress);

        QSplashScreen *splash = nullptr;
        {
            MainWindow window;
            trace("mainwindow");

            splash = new QSplashScreen(QPixmap(QStringLiteral(":/images/startup.png")));
            splash->show();
            // The pause runs on the event loop: the splash paints and the system sees a
            // live program.
            tv::pauseOnEventLoop(options.splashMs);
            trace("splash");

            window.setAttribute(Qt::WA_MouseTracking, true);
            window.showMaximized();
            app.loadLanguage();
            splash->finish(&window);
            window.retranslateAll();
            window.applySavedConnection();
            trace("shown");

            if (argc > 1) {
                const QString path = QDir::fromNativeSeparators(QString::fromLocal8Bit(argv[1]));
                project::createInstance();
                if (project::instance()->open(path)) {
                    window.showProject();
                    trace("project");
                } else {
                    // Said as File > Open says it: an empty window alone tells the user nothing.
                    const QString why = project::instance()->errorString();
                    project::destroyInstance();
                    const QString text = QCoreApplication::translate(
                                             "ActionFile", "The project %1 could not be opened.")
                                             .arg(path);
                    tv::ui::warning(&window, QObject::tr("Warning"),
                                    why.isEmpty() ? text : text + QLatin1Char('\n') + why);
                    trace("no project");
                }
            }

            if (options.onEventLoop)
                QTimer::singleShot(0, &window, [&] { options.onEventLoop(window); });
            trace("exec");
            result = QApplication::exec();
            trace("loop ended");

            app.exit();
            trace("exit");
            delete splash;
            splash = nullptr;
            trace("splash deleted");
        }
        trace("mainwindow destroyed");
        tv::WaitProgress::install(nullptr);
        insModule::destroy();
        if (ownDialogs)
            tv::UserInteraction::install(nullptr);
    }
    trace("application destroyed");
    // Nothing runs any more that could write a download image or a temporary file.
    removeWorkFolder();
    trace("work folder removed");
    return result;
}
