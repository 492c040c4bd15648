/*
 * Writes sample project containers and runs a main window over them, driven through its menus and
 * dialogs. makeProject saves through the project model with a temporary host installed, then
 * appends one more member; members and memberData read such a container back as a plain run of
 * name and data pairs. Shell owns the data root, settings and window, and also sets global state,
 * so its set-up and teardown follow a fixed order. The menu helpers queue their answers in a
 * ScriptedInteraction before triggering the action that asks for them.
 */
#include "shellfixture.h"

#include "actionfile.h"
#include "actiongroups.h"
#include "mainwindow.h"
#include "newprojectdlg.h"
#include "optionsetdlg.h"

#include "appsettings.h"
#include "datacenterinterface.h"
#include "insmodule.h"
#include "project.h"
#include "projecthost.h"
#include "scramble.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testtiming.h"
#include "theapp.h"
#include "useraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace shelltest {

const char *const kCarriedName = "MAIN.prg";
// The length counts 4 escaped bytes and 24 characters of text, so it has to change with the
// literal.
const QByteArray kCarriedBytes("\xAC\xA1\x23\x85 ladder networks of MAIN", 28);

namespace {

// Names the main program, as the project tree of a saved project would.
class FixtureHost : public ProjectHost
{
public:
    void getProgramFileNames(QStringList &n) override { n = programs; }
    void getMainChildNames(QStringList &) override {}
    void getMonitorTableNames(QStringList &) override {}
    void getSymbolTableNames(QStringList &n) override
    {
        n = QStringList{QStringLiteral("GlobalSymbol")};
    }
    void getCamTableNames(QStringList &) override {}
    void getAxisNames(QStringList &) override {}
    // Gives one state per program, in step with the list from getProgramFileNames.
    void getWndLockStates(int, QStringList &s) override
    {
        s.clear();
        for (int i = 0; i < programs.size(); ++i)
            s << lockState;
    }
    // Reports success without writing anything, as no editor windows stand behind this host.
    bool saveElementWindow(int, const QString &, const QString &) override { return true; }
    bool saveSectionFiles(const QString &) override { return true; }
    bool compileCurrentWindow(const QString &) override { return false; }
    QString lockState;
    QStringList programs;
};

} // namespace

bool makeProject(const QString &path, const QString &password, const QString &lockState,
                 const QStringList &programs, const QString &model)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ProjectHost *host = projectHost();
    FixtureHost fixture;
    fixture.lockState = lockState;
    fixture.programs = programs;
    // The fixture is a local object, so the earlier host has to be back in place before this
    // function returns, after a failed save too.
    setProjectHost(&fixture);
    compiled::DataCenterInterface::onDBEvent(compiled::NewProject, QString());
    project::createInstance();
    project *p = project::instance();
    // "RZ50/60TD": the model and its point count. A QV model runs on the RZ30's code.
    const QString named = model.section(QLatin1Char('/'), 0, 0);
    // "RZ50/60TD" gives type "RZ50", points "60TD" and "RZ series/RZ50"; "QV30-32" gives type
    // "RZ30", no points and "QV series/QV30-32".
    const bool qv = named.startsWith(QLatin1String("QV"));
    const QString type = qv ? QStringLiteral("RZ30") : named;
    p->initProject(path, type, 0, model.section(QLatin1Char('/'), 1),
                   (qv ? QStringLiteral("QV series/") : QStringLiteral("RZ series/")) + named);
    p->addDefaultSymbolTables();
    if (!password.isEmpty())
        p->setPassword(scramblePassword(password));
    const bool saved = p->save();
    p->close();
    project::destroyInstance();
    setProjectHost(host);
    if (!saved)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::Append))
        return false;
    QDataStream out(&f);
    // The name is streamed as a QString because members() reads one; a bare char pointer would be
    // written in another format.
    out << QString::fromLatin1(kCarriedName) << kCarriedBytes;
    return out.status() == QDataStream::Ok;
}

QList<Member> members(const QString &container)
{
    QList<Member> out;
    QFile f(container);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QDataStream in(&f);
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        Member m;
        in >> m.name >> m.data;
        out << m;
    }
    return out;
}

// The first member of that name wins. The "<missing>" result keeps an absent member apart from one
// that is present but empty.
QByteArray memberData(const QString &container, const QString &name)
{
    for (const Member &m : members(container))
        if (m.name == name)
            return m.data;
    return QByteArray("<missing>");
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool putFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A program "MAIN" with the lines LD X0 and OUT Y0 gets "rowCount:2" and those two lines between
// the start and end marks. Titles are written as UTF-8, the header and the lines as Latin-1.
QByteArray exchangeFile(const QString &header, const QList<QPair<QString, QStringList>> &programs)
{
    QByteArray out = header.toLatin1() + '\n';
    for (const auto &p : programs) {
        out += "Program Title\n" + p.first.toUtf8() +
               "\nModeType:0\nrowCount:" + QByteArray::number(p.second.size()) +
               "\nNetwork Stl Start\n";
        for (const QString &line : p.second)
            out += line.toLatin1() + '\n';
        out += "Program Stl End\n";
    }
    return out;
}

void writeEnglishLanguageIni()
{
    const QString path = AppSettings::languageIniPath();
    AppSettings::ensureLanguageIni(path);
    QSettings s(path, QSettings::IniFormat);
    // Reaches the file at the latest when s is destroyed at the end of this function, so settings
    // built afterwards can read it.
    s.setValue(QStringLiteral("Languages/languages"), QStringLiteral("English"));
}

Shell::Shell()
    : m_home(std::make_unique<tvtest::TempHome>())
{
    // The data root already exists here; the language file, the settings and the instruction
    // facade follow, so all are in place before the window is built.
    writeEnglishLanguageIni();
    m_settings = std::make_unique<AppSettings>();
    m_settings->construct();
    m_settings->init();
    theApp::useSettings(m_settings.get());
    insModule::create();
    m_window = std::make_unique<MainWindow>();
}

Shell::~Shell()
{
    // The project is closed while the window and settings still exist.
    if (project::instance()) {
        project::instance()->close();
        project::destroyInstance();
    }
    m_window.reset();
    insModule::destroy();
    m_settings->exit();
    // Releases the data center's hold on its instance folder before the root goes.
    compiled::DataCenterInterface::onDBEvent(compiled::InitAPP, QString());
    // The global pointer is cleared before the settings it refers to are deleted.
    theApp::useSettings(nullptr);
    m_settings.reset();
    m_home.reset();
}

void Shell::destroyWindow()
{
    // window() must not be used after this; the destructor's own reset then does nothing.
    m_window.reset();
}

bool Shell::openThroughFileMenu(const QString &path)
{
    tvtest::ScriptedInteraction ui;
    ui.answerText(path);
    return tvtest::triggerAsUserOrWarn(m_window->actionFile()->openAction()) &&
           project::instance() != nullptr;
}

bool Shell::newThroughFileMenu(const QString &folder, const QString &name, const QString &family,
                               const QString &type)
{
    tvtest::ScriptedInteraction ui;
    bool filled = false;
    // Another kind of dialog is rejected and leaves filled false, so the whole call reports
    // failure.
    ui.answerDialog([&](QDialog *d) {
        auto *dlg = qobject_cast<newProjectDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        // Modal on the screen, as the user sees it: the dialog takes the activation
        // from the main window and hands it back when it closes.
        QTimer::singleShot(0, dlg, [&, dlg] {
            (void)QTest::qWaitForWindowActive(dlg);
            // The QV family names the project by the time: the name comes after it.
            filled = dlg->selectPlcType(family, type);
            dlg->setProjectName(name);
            dlg->setSaveFolder(folder);
            if (filled)
                dlg->accept();
            else
                dlg->reject();
        });
        // The timer above fires inside this call's event loop. The call returns only when the
        // dialog has closed, so the locals captured by reference outlive their use.
        return dlg->exec();
    });
    const bool triggered = tvtest::triggerAsUserOrWarn(m_window->actionFile()->newAction());
    // The path is compared as plain text: folder "/p" and name "Line" expect "/p/Line.tvp".
    return triggered && filled && project::instance() &&
           project::instance()->path() == folder + QLatin1Char('/') + name + ".tvp";
}

// The text must match exactly, including any "&" mnemonic, and a button in a window not yet shown
// doesn't count as visible.
QPushButton *buttonOf(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

int waitClosed(QDialog *d, int ms)
{
    QElapsedTimer t;
    t.start();
    while (d->isVisible() && t.elapsed() < tvtest::scaledMs(ms))
        QTest::qWait(10);
    // The dialog is still read after closing, so it must not be one that deletes itself on close.
    return d->isVisible() ? -1 : d->result();
}

bool chooseLanguage(MainWindow &w, int language)
{
    tvtest::ScriptedInteraction ui;
    bool chosen = false;
    ui.answerDialog([&](QDialog *d) {
        auto *option = qobject_cast<optionSetDlg *>(d);
        if (!option)
            return int(QDialog::Rejected);
        d->show();
        QCheckBox *box = language == 1 ? option->chineseBox() : option->englishBox();
        // Clicked only when unchecked, since a click could clear a box already set. The point lies
        // near the left edge because a check box ignores clicks beyond its indicator and label.
        if (!box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        chosen = box->isChecked();
        QTest::mouseClick(option->confirm(), Qt::LeftButton);
        return d->result();
    });
    const bool triggered = tvtest::triggerAsUserOrWarn(w.actionSetting()->optionAction());
    // The application hands the language change on to its windows as posted events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // No pending answer means the option dialog did appear and used the one queued.
    return triggered && chosen && ui.pendingAnswers() == 0;
}

void closeUnsaved(MainWindow &w, tvtest::ScriptedInteraction *ui)
{
    if (!project::instance())
        return;
    // Queued only once a project is known to be open, so no unused answer is left in ui.
    ui->answerButton(QMessageBox::No);
    tvtest::triggerAsUserOrWarn(w.actionFile()->closeAction());
}

} // namespace shelltest
