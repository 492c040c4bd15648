#pragma once

#include "lastsessionsettings.h"

#include <QString>

class AppShell;
class QTranslator;

// The program-wide user settings of "language.ini", the last-session record, the
// translators and the properties file. theApp holds one; it is a class of its own so
// that it works under any QCoreApplication.
class AppSettings
{
public:
    AppSettings();
    ~AppSettings();
    AppSettings(const AppSettings &) = delete;
    AppSettings &operator=(const AppSettings &) = delete;

    static QString languageIniPath();
    static QString filePathIniPath();
    static QString propertiesPath();
    static const char *const kDefaultServerAddress;
    // Creates "language.ini" with the default text when it is missing.
    static bool ensureLanguageIni(const QString &path);

    // The construction steps of the application object.
    void construct();
    void init();
    void exit();

    void setShell(AppShell *shell) { m_shell = shell; }
    AppShell *shell() const { return m_shell; }

    int language() const { return m_language; }
    void loadLanguage();
    void applyLanguage(int language);
    void installTranslators(int language);
    void loadGeneralSettings();
    void loadProperties();

    void normalFont(QString &size, QString &style) const;
    void setNormalFont(const QString &size, const QString &style);
    int cellWidth() const { return m_display.cellWidth; }
    void cellSize(int &width, int &height) const;
    void programFonts(QString &regStyle, int &regSize, QString &noteStyle, int &noteSize) const;
    void programDisplaySettings(int &width, int &height, QString &regStyle, QString &regSize,
                                QString &noteStyle, QString &noteSize) const;
    void loadProgramInfo();
    void saveProgramInfo(int width, int height, const QString &regStyle, const QString &regSize,
                         const QString &noteStyle, const QString &noteSize);
    QString serverAddress() const { return m_serverAddress; }
    LastSessionSettings *lastSessionSettings() { return &m_lastSession; }

private:
    bool projectShown() const;

    int m_language = 1;
    LastSessionSettings m_lastSession;
    QString m_fontSize;
    QString m_fontStyle;
    // The editors' cell size and fonts (sizes as stored text).
    struct ProgramDisplay
    {
        int cellWidth;
        int cellHeight;
        QString regFontStyle;
        QString regFontSize;
        QString noteFontStyle;
        QString noteFontSize;
    };
    ProgramDisplay m_display;
    QString m_serverAddress;
    QTranslator *m_qtTranslator = nullptr;
    QTranslator *m_appTranslator = nullptr;
    AppShell *m_shell = nullptr;
};
