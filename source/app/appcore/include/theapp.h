#pragma once

#include "appsettings.h"

#include <QApplication>

class AppShell;
class MainWindow;

// The application object. Lower layers read its settings through the static
// accessors, which also answer (with defaults) when no instance exists.
class theApp : public QApplication
{
    Q_OBJECT
public:
    theApp(int &argc, char **argv);
    ~theApp() override;

    static theApp *instance();

    // After the working folder is set: reads "filepath.ini" and starts the data center.
    virtual void init();
    // After the event loop: writes "filepath.ini" and ends the data center.
    virtual void exit();

    // The main window of the run; null before it is built and after it is gone.
    static MainWindow *mainWindow() { return s_mainWindow; }
    static void setMainWindow(MainWindow *window) { s_mainWindow = window; }
    // The settings of the running program: the application object's own, or the ones
    // a host without an application object (a test) installed with useSettings.
    static AppSettings *settings() { return s_settings; }
    static void useSettings(AppSettings *settings) { s_settings = settings; }
    // The main window's services (display settings, project shown, the global state
    // facade); registered by the main window.
    static void setShell(AppShell *shell);
    static AppShell *shell();

    // User-interface language: 1 Chinese, 0 English (every value but 1 reads as English);
    // kept by the global state (currentLanguage) so that logic code reads it there.
    static int language();
    static void setLanguage(int language);

    void loadLanguage() { m_settings.loadLanguage(); }
    void applyLanguage(int language) { m_settings.applyLanguage(language); }
    void installTranslators(int language) { m_settings.installTranslators(language); }
    void normalFont(QString &size, QString &style) const { m_settings.normalFont(size, style); }
    void setNormalFont(const QString &size, const QString &style)
    {
        m_settings.setNormalFont(size, style);
    }
    int cellWidth() const { return m_settings.cellWidth(); }
    void cellSize(int &width, int &height) const { m_settings.cellSize(width, height); }
    void programFonts(QString &regStyle, int &regSize, QString &noteStyle, int &noteSize) const
    {
        m_settings.programFonts(regStyle, regSize, noteStyle, noteSize);
    }
    void programFontSettings(QString &regStyle, int &regSize, QString &noteStyle,
                             int &noteSize) const
    {
        programFonts(regStyle, regSize, noteStyle, noteSize);
    }
    void programDisplaySettings(int &width, int &height, QString &regStyle, QString &regSize,
                                QString &noteStyle, QString &noteSize) const
    {
        m_settings.programDisplaySettings(width, height, regStyle, regSize, noteStyle, noteSize);
    }
    void loadProgramInfo() { m_settings.loadProgramInfo(); }
    void saveProgramInfo(int width, int height, const QString &regStyle, const QString &regSize,
                         const QString &noteStyle, const QString &noteSize)
    {
        m_settings.saveProgramInfo(width, height, regStyle, regSize, noteStyle, noteSize);
    }
    QString serverAddress() const { return m_settings.serverAddress(); }
    static LastSessionSettings *lastSessionSettings()
    {
        return s_settings ? s_settings->lastSessionSettings() : nullptr;
    }

private:
    static MainWindow *s_mainWindow;
    static AppSettings *s_settings;
    AppSettings m_settings;
};
