#pragma once

#include <QApplication>
#include <atomic>

// The application object. Lower layers read its settings through the static
// accessors, which also answer (with defaults) when no instance exists.
class theApp : public QApplication
{
    Q_OBJECT
public:
    theApp(int &argc, char **argv);
    ~theApp() override;

    static theApp *instance();

    // User-interface language: 1 Chinese, 0 English (every value but 1 reads as English).
    static int language();
    static void setLanguage(int language);

private:
    static std::atomic<int> s_language;
};
