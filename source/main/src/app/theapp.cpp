/*
 * Holds the application's settings object and publishes it through a static pointer, by which the
 * shell is stored and found. Without an application object there is no shell, while the language
 * is an independent atomic.
 */
#include "theapp.h"

std::atomic<int> theApp::s_language{0};
MainWindow *theApp::s_mainWindow = nullptr;
AppSettings *theApp::s_settings = nullptr;

theApp::theApp(int &argc, char **argv) : QApplication(argc, argv)
{
    // Published before construct runs, so code called from there already reaches the settings.
    s_settings = &m_settings;
    m_settings.construct();
}

theApp::~theApp()
{
    if (s_settings == &m_settings)
        s_settings = nullptr;
}

void theApp::setShell(AppShell *shell)
{
    if (s_settings)
        s_settings->setShell(shell);
}

AppShell *theApp::shell()
{
    return s_settings ? s_settings->shell() : nullptr;
}

theApp *theApp::instance()
{
    return qobject_cast<theApp *>(QCoreApplication::instance());
}

void theApp::init()
{
    m_settings.init();
}

void theApp::exit()
{
    m_settings.exit();
}

int theApp::language()
{
    return s_language.load();
}

void theApp::setLanguage(int language)
{
    s_language.store(language);
}
