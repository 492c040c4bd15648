/*
 * Keeps the user settings in step between members, language.ini, the Qt translators and the
 * process environment. construct() settles the language first and then reads the fonts, the server
 * address and the properties file; init() and exit() bracket the run with the last-session file
 * and the data center's start and end events. The editors' cell size and fonts depend on the
 * project's model: loadProgramInfo() reads the matching group and hands the result to the shell,
 * or to saveProgramInfo() when no shell is set. Functions that change language.ini first make sure
 * it exists, and leave the members as they were if it can't be created.
 */
#include "appsettings.h"

#include "appshell.h"
#include "theapp.h"

#include "appdataroot.h"
#include "datacenterinterface.h"
#include "project.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>
#include <QXmlStreamReader>
#include <spdlog/spdlog.h>
#include <stdexcept>

// The only virtual of AppShell that is neither pure nor inline, so compilers that place the vtable
// by key function emit it here, once.
AppShell::~AppShell() = default;

namespace {

// Must end with the bare "address=": ensureLanguageIni() appends the default server address and
// the line end right after it. A section added later has to go before [Server Address].
const char *const kDefaultLanguageIni = "[Languages]\n"
                                        "languages=Chinese\n"
                                        "\n"
                                        "[NormalFont]\n"
                                        "fontSize=13\n"
                                        "fontStyle=Microsoft YaHei\n"
                                        "\n"
                                        "[ProgramInfo]\n"
                                        "cellWidth=100\n"
                                        "cellHeight=60\n"
                                        "regFontStyle=Microsoft YaHei\n"
                                        "regFontSize=13\n"
                                        "noteFontStyle=Microsoft YaHei\n"
                                        "noteFontSize=13\n"
                                        "\n"
                                        "[Server Address]\n"
                                        "address=";

// The properties file may set these settings only, never other variables of the
// process environment (PATH, LD_PRELOAD, ...).
bool isKnownSetting(const QString &name)
{
    // The test is a case-sensitive prefix match including the dot: "ui.x" passes, "UI.x" and "uix"
    // don't.
    return name.startsWith(QLatin1String("ui.")) || name.startsWith(QLatin1String("plc.")) ||
           name.startsWith(QLatin1String("security."));
}

// The RZ50 family has a group of its own, so changing the display while one of its projects is
// shown leaves the other models' values alone.
const char *programInfoGroup()
{
    return isRZ50FamilyProject() ? "ProgramInfoRZ50" : "ProgramInfo";
}

// A missing key and an empty value both leave the member as it is. So does a value with an
// unquoted comma, which QSettings reads as a list and toString() turns into empty text.
void replaceIfSet(QSettings &s, const char *key, QString &member)
{
    const QString v = s.value(QLatin1String(key)).toString();
    if (!v.isEmpty())
        member = v;
}

// Goes through text rather than toInt() on the variant so that an empty value keeps the member;
// text that is no number still replaces it, with 0.
void replaceIfSet(QSettings &s, const char *key, int &member)
{
    const QString v = s.value(QLatin1String(key)).toString();
    if (!v.isEmpty())
        member = v.toInt();
}

} // namespace

const char *const AppSettings::kDefaultServerAddress = "127.0.0.1:8080";

// These values answer the getters until the load functions run, and remain for keys the file
// lacks. m_display repeats the fall-back that loadProgramInfo() uses for the "ProgramInfo" group.
AppSettings::AppSettings()
    : m_fontSize(QStringLiteral("13"))
    , m_fontStyle(QStringLiteral("Microsoft YaHei"))
    , m_display{100,
                60,
                QStringLiteral("Microsoft YaHei"),
                QStringLiteral("13"),
                QStringLiteral("Microsoft YaHei"),
                QStringLiteral("10")}
    , m_serverAddress(QLatin1String(kDefaultServerAddress))
{}

AppSettings::~AppSettings()
{
    // The translators belong to the application object as their parent as well;
    // removing them first keeps a late translation from reaching a deleted one.
    installTranslators(0);
}

QString AppSettings::languageIniPath()
{
    return tv::appDataPath(QStringLiteral("language.ini"));
}

QString AppSettings::filePathIniPath()
{
    return tv::appDataPath(QStringLiteral("filepath.ini"));
}

QString AppSettings::propertiesPath()
{
    return compiled::DataCenterInterface::dataRoot() + QStringLiteral("/xml/GLOBAL_Pro.xml");
}

bool AppSettings::ensureLanguageIni(const QString &path)
{
    // Existence is enough: an existing file is never completed or checked, so readers must cope
    // with missing keys.
    if (QFileInfo::exists(path))
        return true;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.write(kDefaultLanguageIni);
    f.write(kDefaultServerAddress);
    f.write("\n");
    return f.error() == QFile::NoError;
}

// The language comes first because loadLanguage() also creates a missing language.ini, which
// loadGeneralSettings() then finds in place.
void AppSettings::construct()
{
    loadLanguage();
    loadGeneralSettings();
}

void AppSettings::init()
{
    // The path has to be set before load(), which does nothing while it is empty.
    m_lastSession.setFilePath(filePathIniPath());
    m_lastSession.load();
    compiled::DataCenterInterface::onDBEvent(compiled::InitAPP, QString());
}

void AppSettings::exit()
{
    m_lastSession.save();
    compiled::DataCenterInterface::onDBEvent(compiled::UninitApp, QString());
}

void AppSettings::loadLanguage()
{
    const QString path = languageIniPath();
    if (!QFileInfo::exists(path)) {
        applyLanguage(1);
        return;
    }
    QSettings s(path, QSettings::IniFormat);
    // A missing file means Chinese, but a file without this key means English, since only the
    // exact text "Chinese" gives 1. applyLanguage() then writes "English" into that file.
    const QString lang = s.value(QStringLiteral("Languages/languages")).toString();
    applyLanguage(lang == QLatin1String("Chinese") ? 1 : 0);
}

// Stores the choice and then makes it current. If the file can't be created, neither the
// translators nor m_language change.
void AppSettings::applyLanguage(int language)
{
    const QString path = languageIniPath();
    if (!ensureLanguageIni(path))
        return;
    const QString text = language != 0 ? QStringLiteral("Chinese") : QStringLiteral("English");
    QSettings s(path, QSettings::IniFormat);
    // An unchanged value is not rewritten, so the file keeps the user's layout.
    if (s.value(QStringLiteral("Languages/languages")).toString() != text)
        s.setValue(QStringLiteral("Languages/languages"), text);
    installTranslators(language);
}

void AppSettings::installTranslators(int language)
{
    // Takes both old translators out on every call, so switching from 1 to 1 reloads them instead
    // of stacking a second pair, and switching to 0 leaves the source texts showing.
    for (QTranslator **t : {&m_qtTranslator, &m_appTranslator}) {
        if (*t) {
            QCoreApplication::removeTranslator(*t);
            delete *t;
            *t = nullptr;
        }
    }
    if (language == 1 && QCoreApplication::instance()) {
        // Qt's own texts (standard buttons, file dialogs) are in qtbase; Debian ships
        // them in qttranslations5-l10n.
        m_qtTranslator = new QTranslator(QCoreApplication::instance());
        if (!m_qtTranslator->load(QStringLiteral("qtbase_zh_CN"),
                                  QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
            spdlog::warn("Qt's Chinese translation (qtbase_zh_CN) is not installed");
        QCoreApplication::installTranslator(m_qtTranslator);
        // Installed after Qt's own translator because Qt asks the latest one first: where both
        // know a text, the program's wording wins.
        m_appTranslator = new QTranslator(QCoreApplication::instance());
        m_appTranslator->load(QStringLiteral(":/translations/zh_cn.qm"));
        QCoreApplication::installTranslator(m_appTranslator);
    }
    // Recorded even without an application object, when no translator could be installed, so that
    // logic code reading the language through theApp still gets the chosen value.
    m_language = language;
    theApp::setLanguage(language);
}

void AppSettings::loadGeneralSettings()
{
    const QString path = languageIniPath();
    if (QFileInfo::exists(path)) {
        QSettings s(path, QSettings::IniFormat);
        replaceIfSet(s, "NormalFont/fontSize", m_fontSize);
        replaceIfSet(s, "NormalFont/fontStyle", m_fontStyle);
        replaceIfSet(s, "Server Address/address", m_serverAddress);
    } else {
        // Only creates the file for later saves; the members already hold the constructor's
        // defaults.
        ensureLanguageIni(path);
    }
    loadProperties();
}

void AppSettings::loadProperties()
{
    const QString path = propertiesPath();
    // The file is optional and not shipped: without it every reader keeps its default,
    // which is the normal start and nothing to report.
    if (!QFileInfo::exists(path))
        return;
    QFile file(path);
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(fmt::format("Unable to open file: {}", path.toStdString()));
        // Pairs are gathered first and installed after the parser has stopped. An XML error
        // therefore doesn't discard what was read before it: those pairs are still installed, and
        // the error is reported afterwards.
        QList<QPair<QString, QString>> pairs;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd() && !xml.hasError()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("sect"))
                continue;
            // The section key becomes the prefix of each name inside it: an "it" with key "a" and
            // val "5" in the section "plc" gives the variable "plc.a" with the value "5".
            const QString sect = xml.attributes().value(QStringLiteral("key")).toString();
            // Reads on with the same parser up to the closing "sect", so the outer loop continues
            // behind the section. An "it" outside a section is never looked at.
            while (!xml.atEnd() && !xml.hasError()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("sect"))
                    break;
                if (xml.isStartElement() && xml.name() == QLatin1String("it")) {
                    const auto a = xml.attributes();
                    pairs.append({QStringLiteral("%1.%2").arg(
                                      sect, a.value(QStringLiteral("key")).toString()),
                                  a.value(QStringLiteral("val")).toString()});
                }
            }
        }
        for (const auto &p : qAsConst(pairs)) {
            if (!isKnownSetting(p.first)) {
                SPDLOG_WARN("ignoring the property {}: not a setting of this program",
                            p.first.toStdString());
                continue;
            }
            // Keys are kept out of the log.
            const bool secret = p.first.startsWith(QLatin1String("security."));
            SPDLOG_INFO("install {0} {1}", p.first.toStdString(),
                        secret ? std::string("<hidden>") : p.second.toStdString());
            // Replaces a variable of that name that is already set, so the file wins over the
            // inherited environment and, for duplicate keys, the last one counts.
            qputenv(p.first.toUtf8().constData(), p.second.toLatin1());
        }
        if (xml.hasError())
            qWarning("XML error: %s", qPrintable(xml.errorString()));
    } catch (const std::exception &e) {
        // A properties file that can't be opened ends up here too: it is logged and the start goes
        // on with the defaults.
        SPDLOG_WARN("exception: {0}", e.what());
    }
}

void AppSettings::normalFont(QString &size, QString &style) const
{
    size = m_fontSize;
    style = m_fontStyle;
}

void AppSettings::setNormalFont(const QString &size, const QString &style)
{
    const QString path = languageIniPath();
    if (!ensureLanguageIni(path))
        return;
    // The file is written before the members change, so normalFont() reports the new font only
    // once it has been handed to the settings. The editors' register and note fonts are separate
    // and stay untouched.
    QSettings s(path, QSettings::IniFormat);
    s.setValue(QStringLiteral("NormalFont/fontSize"), size);
    s.setValue(QStringLiteral("NormalFont/fontStyle"), style);
    m_fontSize = size;
    m_fontStyle = style;
}

void AppSettings::cellSize(int &width, int &height) const
{
    width = m_display.cellWidth;
    height = m_display.cellHeight;
}

// Gives the sizes as numbers, where programDisplaySettings() gives the stored text. A size that
// isn't a whole number comes out as 0.
void AppSettings::programFonts(QString &regStyle, int &regSize, QString &noteStyle,
                               int &noteSize) const
{
    regStyle = m_display.regFontStyle;
    regSize = m_display.regFontSize.toInt();
    noteStyle = m_display.noteFontStyle;
    noteSize = m_display.noteFontSize.toInt();
}

void AppSettings::programDisplaySettings(int &width, int &height, QString &regStyle,
                                         QString &regSize, QString &noteStyle,
                                         QString &noteSize) const
{
    cellSize(width, height);
    regStyle = m_display.regFontStyle;
    regSize = m_display.regFontSize;
    noteStyle = m_display.noteFontStyle;
    noteSize = m_display.noteFontSize;
}

// With a shell its answer decides, even if a project object exists; without one, the existence of
// a project has to do.
bool AppSettings::projectShown() const
{
    return m_shell ? m_shell->isProjectShown() : project::instance() != nullptr;
}

void AppSettings::loadProgramInfo()
{
    QSettings s(languageIniPath(), QSettings::IniFormat);
    const QString group = QLatin1String(programInfoGroup());
    const bool rz50 = group == QLatin1String("ProgramInfoRZ50");
    // A key the group lacks takes the group's own fall-back, never what the project of
    // another model left in the member (which the display would then write into this
    // group for good).
    m_display = rz50 ? ProgramDisplay{200,
                                      60,
                                      QStringLiteral("MS Sans Serif"),
                                      QStringLiteral("13"),
                                      QStringLiteral("Microsoft YaHei"),
                                      QStringLiteral("13")}
                     : ProgramDisplay{100,
                                      60,
                                      QStringLiteral("Microsoft YaHei"),
                                      QStringLiteral("13"),
                                      QStringLiteral("Microsoft YaHei"),
                                      QStringLiteral("10")};
    // Keys are replaced one by one over the fall-back. An RZ50 group holding only cellWidth=150
    // gives 150 x 60 with the RZ50 fonts; a group that is absent leaves the fall-back complete.
    if (s.childGroups().contains(group)) {
        s.beginGroup(group);
        replaceIfSet(s, "cellWidth", m_display.cellWidth);
        replaceIfSet(s, "cellHeight", m_display.cellHeight);
        replaceIfSet(s, "regFontStyle", m_display.regFontStyle);
        replaceIfSet(s, "regFontSize", m_display.regFontSize);
        replaceIfSet(s, "noteFontStyle", m_display.noteFontStyle);
        replaceIfSet(s, "noteFontSize", m_display.noteFontSize);
        s.endGroup();
    }
    // The shell takes these by non-const reference and may adjust them, so it gets copies.
    // m_display itself changes again only through saveProgramInfo().
    ProgramDisplay d = m_display;
    int regSize = d.regFontSize.toInt(), noteSize = d.noteFontSize.toInt();
    if (m_shell)
        m_shell->applyProgramDisplay(d.cellWidth, d.cellHeight, d.regFontStyle, regSize,
                                     d.noteFontStyle, noteSize);
    else
        saveProgramInfo(d.cellWidth, d.cellHeight, d.regFontStyle, QString::number(regSize),
                        d.noteFontStyle, QString::number(noteSize));
}

void AppSettings::saveProgramInfo(int width, int height, const QString &regStyle,
                                  const QString &regSize, const QString &noteStyle,
                                  const QString &noteSize)
{
    const QString path = languageIniPath();
    if (!ensureLanguageIni(path))
        return;
    QSettings s(path, QSettings::IniFormat);
    QStringList groups;
    // With a project shown only its model's group is written. Without one the values go to both
    // groups, so they apply whichever model is opened next.
    if (projectShown())
        groups << QLatin1String(programInfoGroup());
    else
        groups << QStringLiteral("ProgramInfo") << QStringLiteral("ProgramInfoRZ50");
    for (const QString &g : groups) {
        s.beginGroup(g);
        s.setValue(QStringLiteral("cellWidth"), width);
        s.setValue(QStringLiteral("cellHeight"), height);
        s.setValue(QStringLiteral("regFontStyle"), regStyle);
        s.setValue(QStringLiteral("regFontSize"), regSize);
        s.setValue(QStringLiteral("noteFontStyle"), noteStyle);
        s.setValue(QStringLiteral("noteFontSize"), noteSize);
        s.endGroup();
    }
    // The order must match the fields of ProgramDisplay: four of the six are strings, so a swapped
    // pair would still compile.
    m_display = {width, height, regStyle, regSize, noteStyle, noteSize};
}
