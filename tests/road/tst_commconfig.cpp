// Communication Config as the user meets it in the running program, the link on controller
// emulators at 127.0.0.1 and 127.20.30.40 (one free port standing for the program's 2019):
// PLC Read without a project says what it waits for, an address typed into the start
// editor in any field, fast or key by key, is the one the link test reaches, and the port
// shown cannot be typed over.
#include "../shell/shellfixture.h"

#include "actiondebug.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "commconfigdlg.h"
#include "communication.h"
#include "controller.h"
#include "fbprogramwnd.h"
#include "ipv4.h"
#include "lastsessionsettings.h"
#include "linktest.h"
#include "mainwindow.h"
#include "outputdock.h"
#include "middlewin.h"
#include "plc.h"
#include "programwnd.h"
#include "project.h"
#include "qiplineedit.h"
#include "roadshell.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "theapp.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QScopeGuard>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

const char *const kWaitingForTest =
    "Read Program goes on when Test has found the controller and Yes has made its project. "
    "Confirm only keeps the settings.";

// The texts of the dialog's visible labels that say what a command waits for.
QString waitingLine(QWidget *dlg)
{
    for (QLabel *l : dlg->findChildren<QLabel *>())
        if (l->isVisibleTo(dlg) && l->text().startsWith(QLatin1String("Read Program")))
            return l->text();
    return QString();
}

// Keys as the keyboard delivers them: to whatever has the focus in the dialog's window when
// each key arrives. One by one, the program runs its event loop between two keys.
void typeKeys(QWidget *dlg, const QString &keys, bool oneByOne)
{
    QWindow *window = dlg->windowHandle();
    for (const QChar c : keys) {
        QTest::keyClick(window, c.toLatin1());
        if (oneByOne)
            QTest::qWait(20);
    }
}

// The Communication Config dialog among the dialogs asked for, shown and active as exec
// shows it; null for another dialog or one that never became active.
commConfigDlg *shownActive(QDialog *d)
{
    auto *dlg = qobject_cast<commConfigDlg *>(d);
    if (!dlg)
        return nullptr;
    dlg->show();
    QApplication::setActiveWindow(dlg);
    return QTest::qWaitForWindowActive(dlg) ? dlg : nullptr;
}

} // namespace

class TestCommConfigDialog : public QObject
{
    Q_OBJECT

    tvemu::Controller m_local;     // 127.0.0.1
    tvemu::Controller m_elsewhere; // 127.20.30.40
    tvemu::TcpEmulator m_localServer{&m_local};
    tvemu::TcpEmulator m_elsewhereServer{&m_elsewhere};
    std::unique_ptr<linktest::FastTimings> m_fast;
    std::unique_ptr<shelltest::Shell> m_shell;

    MainWindow &window() { return m_shell->window(); }

    // Runs Tool > Communication Config with the user's steps in it; the dialog is shown
    // active, the Ethernet rows chosen. What was shown meanwhile goes to ui.
    bool runFromToolMenu(tvtest::ScriptedInteraction &ui,
                         const std::function<void(commConfigDlg *)> &steps)
    {
        bool ran = false;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = shownActive(d);
            if (!dlg)
                return int(QDialog::Rejected);
            auto *ports = dlg->findChild<QComboBox *>();
            if (ports->currentText() != QLatin1String("Ethernet"))
                QTest::keyClick(ports, Qt::Key_End); // "Ethernet" is the last choice
            ran = true;
            steps(dlg);
            if (dlg->isVisible())
                QTest::mouseClick(shelltest::buttonOf(dlg, QStringLiteral("Cancel")),
                                  Qt::LeftButton);
            return dlg->result();
        });
        QString why;
        if (!tvtest::triggerAsUser(window().actionTool()->commConfig(), &why)) {
            qWarning("%s", qPrintable(why));
            return false;
        }
        return ran;
    }

    bool ensureProject()
    {
        if (project::instance())
            return true;
        const QString path = m_shell->home().path("projects/Link.tvp");
        return shelltest::makeProject(path) && m_shell->openThroughFileMenu(path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_localServer.start(0, QHostAddress(QStringLiteral("127.0.0.1"))));
        QVERIFY(m_elsewhereServer.start(m_localServer.port(),
                                        QHostAddress(QStringLiteral("127.20.30.40"))));
        tvcomm::setControllerTcpPort(m_localServer.port());
        m_fast = std::make_unique<linktest::FastTimings>();
        PLC::setLibraryFolder(linktest::realLibraryFolder());
        m_shell = std::make_unique<shelltest::Shell>();
        window().resize(1280, 800);
        window().show();
    }
    void cleanupTestCase()
    {
        m_shell.reset();
        PLC::setLibraryFolder(QString());
        tvcomm::setControllerTcpPort(2019);
        m_fast.reset();
    }

    // No project: PLC Read opens Communication Config and says that only a successful
    // Test answered with Yes lets the read go on; Confirm keeps the settings, and no read
    // starts.
    void readWithoutProjectSaysWhatItWaitsFor()
    {
        QVERIFY(!project::instance());
        tvtest::ScriptedInteraction ui;
        QString waiting;
        bool readAsked = false;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<commConfigDlg *>(d);
            if (!dlg) {
                readAsked = true;
                return int(QDialog::Rejected);
            }
            dlg->show();
            waiting = waitingLine(dlg);
            QTest::mouseClick(shelltest::buttonOf(dlg, QStringLiteral("Confirm")), Qt::LeftButton);
            return dlg->result();
        });
        TV_TRIGGER(window().actionPlc()->readAction);
        QCOMPARE(waiting, QString::fromLatin1(kWaitingForTest));
        QVERIFY(!readAsked);
        QVERIFY(!project::instance());
        QCOMPARE(ui.pendingAnswers(), 0);

        // With a project, Tool > Communication Config has nothing waiting.
        QVERIFY(ensureProject());
        tvtest::ScriptedInteraction again;
        QString shownThen = QStringLiteral("<not shown>");
        QVERIFY(runFromToolMenu(again, [&](commConfigDlg *dlg) { shownThen = waitingLine(dlg); }));
        QCOMPARE(shownThen, QString());
    }

    // The address typed into the start editor, wherever the typing begins and however
    // fast, is the address shown, the end follows its segment, and the link test reaches
    // the controller there. The focus stays in the start editor.
    void typedAddressIsTheLinksTarget_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("field"); // double-clicked first; -1: typed as the dialog opens
        QTest::addColumn<bool>("oneByOne");
        QTest::newRow("first octet, fast") << "127.0.0.1" << 0 << false;
        QTest::newRow("first octet, one by one") << "127.0.0.1" << 0 << true;
        QTest::newRow("first octet, fast, 127.20.30.40") << "127.20.30.40" << 0 << false;
        QTest::newRow("first octet, one by one, 127.20.30.40") << "127.20.30.40" << 0 << true;
        QTest::newRow("second octet, one by one") << "127.0.0.1" << 1 << true;
        QTest::newRow("third octet, fast") << "127.20.30.40" << 2 << false;
        QTest::newRow("as it opens, fast") << "127.0.0.1" << -1 << false;
        QTest::newRow("as it opens, one by one") << "127.20.30.40" << -1 << true;
    }
    void typedAddressIsTheLinksTarget()
    {
        QVERIFY(ensureProject());
        QFETCH(QString, address);
        QFETCH(int, field);
        QFETCH(bool, oneByOne);
        tvtest::ScriptedInteraction ui;
        QString start, end;
        bool focusInStart = false;
        QVERIFY(runFromToolMenu(ui, [&](commConfigDlg *dlg) {
            const QList<QIPLineEdit *> edits = dlg->findChildren<QIPLineEdit *>();
            QIPLineEdit *startEdit = edits.value(0);
            if (field >= 0)
                QTest::mouseDClick(startEdit->field(field), Qt::LeftButton);
            typeKeys(dlg, address, oneByOne);
            start = startEdit->text();
            focusInStart = startEdit->fieldIndex(QApplication::focusWidget()) == 3;
            ui.answerButton(QMessageBox::Yes);
            QTest::mouseClick(shelltest::buttonOf(dlg, QStringLiteral("Test")), Qt::LeftButton);
            // The range follows the address once its edit is finished (the click).
            end = edits.value(1)->text();
        }));
        QCOMPARE(start, address);
        QCOMPARE(end, address.left(address.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".255"));
        QVERIFY(focusInStart);
        QCOMPARE(ui.messageTexts(), QStringList{"Successful communication test!"});
        QString ip;
        int port = 0;
        window().ethernetTarget(ip, port);
        QCOMPARE(ip, address);
        QCOMPARE(port, int(m_localServer.port()));
    }

    // The TCP port is the controller's, shown and never typed over: keys into its field
    // change nothing, Confirm keeps it, and the link test reaches the controller on it.
    void portCannotBeTypedOver()
    {
        QVERIFY(ensureProject());
        const QString port = QString::number(m_localServer.port());
        tvtest::ScriptedInteraction ui;
        QString portAfter, startAfter;
        bool portTakesKeys = true;
        QVERIFY(runFromToolMenu(ui, [&](commConfigDlg *dlg) {
            QLineEdit *portField = nullptr;
            for (QLineEdit *e : dlg->findChildren<QLineEdit *>())
                if (e->text() == port && !qobject_cast<QIPLineEdit *>(e->parentWidget()))
                    portField = e;
            if (!portField)
                return;
            QIPLineEdit *startEdit = dlg->findChildren<QIPLineEdit *>().value(0);
            const QString startBefore = startEdit->text();
            QTest::mouseClick(portField, Qt::LeftButton);
            portTakesKeys = portField->isEnabled() || QApplication::focusWidget() == portField;
            QTest::keyClick(portField, Qt::Key_Backspace);
            QTest::keyClicks(portField, QStringLiteral("5020"));
            portAfter = portField->text();
            startAfter = startEdit->text() == startBefore ? startBefore : QString();
            ui.answerButton(QMessageBox::Yes);
            QTest::mouseClick(shelltest::buttonOf(dlg, QStringLiteral("Test")), Qt::LeftButton);
            QTest::mouseClick(shelltest::buttonOf(dlg, QStringLiteral("Confirm")), Qt::LeftButton);
        }));
        QVERIFY(!portTakesKeys);
        QCOMPARE(portAfter, port);
        QVERIFY(!startAfter.isEmpty());
        QCOMPARE(ui.messageTexts(), QStringList{"Successful communication test!"});
        QCOMPARE(window().communicationConfig()->port(), int(m_localServer.port()));
        QString ip;
        int linkPort = 0;
        window().ethernetTarget(ip, linkPort);
        QCOMPARE(ip, startAfter);
        QCOMPARE(linkPort, int(m_localServer.port()));
    }

    // A link chosen and then cancelled is not the link's: the choice saved when the
    // project closes is the confirmed one.
    void cancelledChoiceIsNotSaved()
    {
        QVERIFY(ensureProject());
        tvtest::ScriptedInteraction ui;
        QVERIFY(runFromToolMenu(ui, [&](commConfigDlg *dlg) {
            QTest::mouseClick(shelltest::buttonOf(dlg, QStringLiteral("Confirm")), Qt::LeftButton);
        }));
        commConfigDlg *config = window().communicationConfig();
        QCOMPARE(config->portName(), QStringLiteral("Ethernet"));
        QStringList choices;
        QString cancelled;
        QVERIFY(runFromToolMenu(ui, [&](commConfigDlg *dlg) {
            auto *ports = dlg->findChild<QComboBox *>();
            for (int i = 0; i < ports->count(); ++i)
                choices << ports->itemText(i);
            ports->setFocus();
            QTest::keyClick(ports, Qt::Key_Home);
            cancelled = ports->currentText();
        }));
        if (choices.size() < 2)
            QSKIP("This machine offers one link only; there is no other choice to cancel.");
        QVERIFY(cancelled != QLatin1String("Ethernet"));
        QCOMPARE(config->portName(), QStringLiteral("Ethernet"));
        QVERIFY(tvtest::triggerAsUser(window().actionFile()->closeAction()));
        QString connectType, ip, serial;
        theApp::lastSessionSettings()->connection(connectType, ip, serial);
        QCOMPARE(connectType, QStringLiteral("Ethernet"));
    }

    // The status bar's link label shows the address the link uses, set in Communication
    // Config, through PLC Write (which writes the project's own address setting to the
    // controller's parameters), Run and Monitoring.
    void linkLabelShowsTheAddressUsed_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("uid");
        QTest::newRow("RZ30") << "RZ30"
                              << "RZ30";
        QTest::newRow("RZ60") << "RZ60"
                              << "RZ60/40TD";
    }
    void linkLabelShowsTheAddressUsed()
    {
        QFETCH(QString, model);
        QFETCH(QString, uid);
        registerProgramWindow();
        registerFbProgramWindow();
        const auto unregister = qScopeGuard([] {
            MiddleWin::setWndFactory(WND_PROGRAM, {});
            MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
        });
        ControllerConfig cfg;
        cfg.model = model;
        m_local.reset(cfg);
        // The next test finds the controller and the project it expects.
        const auto restore = qScopeGuard([this] {
            tvtest::ScriptedInteraction close;
            close.answerButton(QMessageBox::No);
            tvtest::triggerAsUserOrWarn(window().actionFile()->closeAction());
            m_local.reset(ControllerConfig());
        });
        const QString path = m_shell->home().path("projects/Label" + model + ".tvp");
        QVERIFY(shelltest::makeProject(path, QString(), "0", {"MAIN"}, uid));
        {
            tvtest::ScriptedInteraction keep;
            keep.answerButton(QMessageBox::No);
            QVERIFY(m_shell->openThroughFileMenu(path));
        }
        QCOMPARE(project::instance()->plcType(), model);
        tvtest::ScriptedInteraction ui;
        QVERIFY(runFromToolMenu(ui, [&](commConfigDlg *dlg) {
            // Each octet typed over its own field.
            QIPLineEdit *startEdit = dlg->findChildren<QIPLineEdit *>().value(0);
            const QStringList octets{"127", "0", "0", "1"};
            for (int i = 0; i < octets.size(); ++i) {
                QLineEdit *field = startEdit->field(i);
                QTest::mouseDClick(field, Qt::LeftButton);
                field->selectAll();
                QTest::keyClicks(field, octets.at(i));
            }
            QCOMPARE(startEdit->text(), QStringLiteral("127.0.0.1"));
            QTest::mouseClick(shelltest::buttonOf(dlg, QStringLiteral("Confirm")), Qt::LeftButton);
        }));
        const auto label = [this] { return window().statusTexts().at(6).trimmed(); };
        const QString used = QStringLiteral("127.0.0.1");
        QCOMPARE(label(), used);

        QVERIFY2(roadtest::writeThroughMenu(window()),
                 qPrintable(window().outputDock()->messages().join('\n')));
        QString ip;
        int port = 0;
        window().ethernetTarget(ip, port);
        QCOMPARE(ip, used);
        QCOMPARE(label(), used);

        tvtest::ScriptedInteraction run;
        run.answerButton(QMessageBox::Yes);
        TV_TRIGGER(window().actionPlc()->runAction);
        TV_TRY_VERIFY(m_local.running());
        QCOMPARE(label(), used);

        QAction *monitoring = window().actionDebug()->monitoringAction;
        TV_TRIGGER(monitoring);
        QVERIFY(monitoring->isChecked());
        TV_TRY_VERIFY(communication::instance()->isRunning());
        QCOMPARE(label(), used);
        TV_TRIGGER(monitoring);
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        QCOMPARE(label(), used);
    }
};

TV_TEST_CLASS(TestCommConfigDialog)

// Communication Config keeps no room for what it hides: opened from the main window, the
// link switched serial -> Ethernet -> serial -> Ethernet by keys, for each controller
// family in both languages, the dialog is never taller than its shown rows ask and the
// hidden rows take no height in the parameter group.
class TestCommConfigLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<linktest::FastTimings> m_fast;

    MainWindow &window() { return m_shell->window(); }

    // What is wrong with the dialog's height as it stands, or empty.
    static QString bands(commConfigDlg *dlg, const QString &step)
    {
        QApplication::processEvents();
        QLayout *layout = dlg->layout();
        const int asked = layout->hasHeightForWidth() ? layout->totalHeightForWidth(dlg->width())
                                                      : layout->totalSizeHint().height();
        if (dlg->height() > asked)
            return QStringLiteral("%1: %2 px high, its rows ask %3")
                .arg(step)
                .arg(dlg->height())
                .arg(asked);
        // Nor is a group taller than its shown rows ask.
        for (QGroupBox *g : dlg->findChildren<QGroupBox *>()) {
            const int rows = g->layout()->totalSizeHint().height();
            if (g->height() > qMax(g->minimumHeight(), rows))
                return QStringLiteral("%1: group \"%2\" %3 px high, its rows ask %4")
                    .arg(step, g->title())
                    .arg(g->height())
                    .arg(rows);
        }
        return QString();
    }

private slots:
    void init()
    {
        m_fast = std::make_unique<linktest::FastTimings>();
        m_shell = std::make_unique<shelltest::Shell>();
        window().resize(1280, 800);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup()
    {
        if (m_shell)
            window().switchLanguage(0);
        m_shell.reset();
        m_fast.reset();
    }

    void noBandsAfterSwitching_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("language");
        const QList<QPair<const char *, const char *>> models = {{"RZ series", "RZ30"},
                                                                 {"RZ series", "RZ50"},
                                                                 {"QV series", "QV20-32"},
                                                                 {"RZ series", "RZ60"}};
        for (const auto &m : models)
            for (int language : {0, 1})
                QTest::addRow("%s %s", m.second, language ? "zh" : "en")
                    << QString::fromLatin1(m.first) << QString::fromLatin1(m.second) << language;
        // No project: PLC Read opens the dialog with a wrapped line on what it waits for.
        for (int language : {0, 1})
            QTest::addRow("PLC Read %s", language ? "zh" : "en")
                << QString() << QString() << language;
    }
    void noBandsAfterSwitching()
    {
        QFETCH(QString, family);
        QFETCH(QString, model);
        QFETCH(int, language);
        if (!family.isEmpty())
            QVERIFY(m_shell->newThroughFileMenu(m_shell->home().path("projects"),
                                                QStringLiteral("Bands"), family, model));
        // Setting > Option is offered with a project open; without one, what it does.
        if (family.isEmpty())
            window().switchLanguage(language);
        else
            QVERIFY(roadtest::chooseLanguage(window(), language));
        tvtest::ScriptedInteraction ui;
        QStringList problems;
        QStringList choices;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = shownActive(d);
            if (!dlg)
                return int(QDialog::Rejected);
            auto *ports = dlg->findChild<QComboBox *>();
            for (int i = 0; i < ports->count(); ++i)
                choices << ports->itemText(i);
            problems << bands(dlg, QStringLiteral("opened"));
            ports->setFocus();
            for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
                QTest::keyClick(ports, key);
                problems << bands(dlg, ports->currentText());
            }
            dlg->reject();
            return dlg->result();
        });
        QVERIFY(tvtest::triggerAsUser(family.isEmpty() ? window().actionPlc()->readAction
                                                       : window().actionTool()->commConfig()));
        // A machine without a serial port offers fewer links: what it offers is still checked.
        if (choices.size() < 2)
            qWarning("Links offered here: %s; the switch between a serial port and Ethernet "
                     "was not made.",
                     qPrintable(choices.join(QLatin1Char(','))));
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

TV_TEST_CLASS(TestCommConfigLayout)
#include "tst_commconfig.moc"
