#include "theapp.h"

std::atomic<int> theApp::s_language{0};

theApp::theApp(int &argc, char **argv) : QApplication(argc, argv) {}

theApp::~theApp() = default;

theApp *theApp::instance()
{
    return qobject_cast<theApp *>(QCoreApplication::instance());
}

int theApp::language()
{
    return s_language.load();
}

void theApp::setLanguage(int language)
{
    s_language.store(language);
}
