#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace shelltest {

struct Member
{
    QString name;
    QByteArray data;
};

// An element file whose editor window the program does not have: it must come back
// unchanged from every save.
extern const char *const kCarriedName;
extern const QByteArray kCarriedBytes;

// Writes a small project container at path (an RZ30 unless another model is named,
// "RZ50/60TD" with its point count, "QV30-32" for that QV model;
// optionally with a project password; its programs, MAIN alone unless named, in the
// given lock state) through the project model, adds the carried element file, and
// leaves no project open.
bool makeProject(const QString &path, const QString &password = QString(),
                 const QString &lockState = QStringLiteral("0"),
                 const QStringList &programs = QStringList{QStringLiteral("MAIN")},
                 const QString &model = QStringLiteral("RZ30"));
QList<Member> members(const QString &container);
QByteArray memberData(const QString &container, const QString &name);
// Makes the tests' language English.
void writeEnglishLanguageIni();
// A file's bytes, "<missing>" when it cannot be read.
QByteArray bytesOf(const QString &path);
// Writes a file, making its folder.
bool putFile(const QString &path, const QByteArray &data);
// An export file of the given programs, each an instruction list in ladder mode.
QByteArray exchangeFile(const QString &header, const QList<QPair<QString, QStringList>> &programs);

} // namespace shelltest

#include <memory>

class AppSettings;
class MainWindow;
class QDialog;
class QPushButton;
class QWidget;
namespace tvtest {
class ScriptedInteraction;
class TempHome;
} // namespace tvtest

namespace shelltest {

// A running main window without an application object: a fresh data root, the
// settings the application object would hold, the instruction facade, and the window.
class Shell
{
public:
    Shell();
    ~Shell();
    MainWindow &window() { return *m_window; }
    // Takes the window down before the rest of the fixture.
    void destroyWindow();
    tvtest::TempHome &home() { return *m_home; }
    // File > Open with the path chosen in the file dialog; true when a project opened.
    bool openThroughFileMenu(const QString &path);
    // File > New Project with the dialog filled in as a user would (name, save folder,
    // family and type); true when the new project is shown. Its file is folder/name.tvp.
    bool newThroughFileMenu(const QString &folder, const QString &name,
                            const QString &family = QStringLiteral("RZ series"),
                            const QString &type = QStringLiteral("RZ30"));

private:
    std::unique_ptr<tvtest::TempHome> m_home;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<MainWindow> m_window;
};

// The visible push button of that text inside w, or null.
QPushButton *buttonOf(QWidget *w, const QString &text);

// Runs the event loop until the dialog closed (or a generous, scaled bound passed); the
// result the dialog ended with, -1 when it stayed open.
int waitClosed(QDialog *d, int ms = 30000);

// File > Close on the open project, if one is, its changes not saved (the question
// answered No through ui).
void closeUnsaved(MainWindow &w, tvtest::ScriptedInteraction *ui);

// Setting > Option: the language's box checked and Confirm clicked (0 English, 1 Chinese);
// true when the dialog took it.
bool chooseLanguage(MainWindow &w, int language);

} // namespace shelltest
