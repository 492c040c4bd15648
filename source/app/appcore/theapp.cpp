/*
 * Gives the application object static access to its settings and ties the shell to them. The
 * shell's arrival and departure also decide whether the lower layers have a global state provider.
 */
#include "theapp.h"

#include "appglobalstate.h"
#include "globalstate.h"

MainWindow *theApp::s_mainWindow = nullptr;
AppSettings *theApp::s_settings = nullptr;

theApp::theApp(int &argc, char **argv)
    : QApplication(argc, argv)
{
    s_settings = &m_settings;
    m_settings.construct();
}

theApp::~theApp()
{
    // Cleared only if it still points at this object's settings.
    if (s_settings == &m_settings)
        s_settings = nullptr;
}

void theApp::setShell(AppShell *shell)
{
    if (s_settings)
        s_settings->setShell(shell);
    // The main window's answers to the lower layers' questions come with its shell.
    static AppGlobalState state;
    // Without a shell, only the provider installed here is withdrawn; one set by others stays.
    if (shell)
        setGlobalStateProvider(&state);
    else if (globalStateProvider() == &state)
        setGlobalStateProvider(nullptr);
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
    return currentLanguage();
}

void theApp::setLanguage(int language)
{
    setCurrentLanguage(language);
}
