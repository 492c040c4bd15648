#include "theapp.h"

std::atomic<int> theApp::s_language{0};

theApp::theApp(int &argc, char **argv) : QApplication(argc, argv)
{
    m_settings.construct();
}

theApp::~theApp() = default;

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
