// The communication settings in the running program, the link on two controller
// emulators (127.0.0.2 and 127.0.0.4, one free port standing for the program's 2019):
// PLC Read without a project asks for the connection and makes the project of the
// controller found, Tool > Communication Config searches the LAN and moves the link to
// the controller chosen, and the tree's IP Config reads that controller's IP settings.
// With TOLVEX_ROAD_SHOTS set, pictures of the dialogs are kept in that folder.
#include "../shell/shellfixture.h"

#include "actionfile.h"
#include "actiongroups.h"
#include "keeppicture.h"
#include "actionplc.h"
#include "commconfigdlg.h"
#include "controller.h"
#include "ethernetconfigdlg.h"
#include "ipv4.h"
#include "lastsessionsettings.h"
#include "linktest.h"
#include "mainwindow.h"
#include "plc.h"
#include "outputdock.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "qiplineedit.h"
#include "readprojectdlg.h"
#include "scriptedinteraction.h"
#include "searchdevicedlg.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "theapp.h"
#include "useraction.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QFocusEvent>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QPushButton *button(QWidget *parent, const QString &text)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > tvtest::waitMs())
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace

class TestCommunicationRoad : public QObject
{
    Q_OBJECT

    tvemu::Controller m_near; // 127.0.0.2
    tvemu::Controller m_far;  // 127.0.0.4
    tvemu::TcpEmulator m_nearServer{&m_near};
    tvemu::TcpEmulator m_farServer{&m_far};
    std::unique_ptr<linktest::FastTimings> m_fast;
    std::unique_ptr<shelltest::Shell> m_shell;

    MainWindow &window() { return m_shell->window(); }

    static void keep(QWidget *w, const QString &name) { tvtest::keepPicture(w, name); }

private slots:
    void initTestCase()
    {
        tvemu::ControllerConfig near;
        near.mac = QStringLiteral("00-1A-2B-3C-4D-5E");
        m_near.reset(near);
        tvemu::ControllerConfig far;
        far.points = 16;
        far.mac = QStringLiteral("AA-BB-CC-00-11-22");
        far.network1 = QStringList{"10.0.0.44", "255.0.0.0", "10.0.0.1"};
        m_far.reset(far);
        QVERIFY(m_nearServer.start(0, QHostAddress(QStringLiteral("127.0.0.2"))));
        QVERIFY(m_farServer.start(m_nearServer.port(), QHostAddress(QStringLiteral("127.0.0.4"))));
        tvcomm::setControllerTcpPort(m_nearServer.port());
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

    // No project: PLC Read opens Communication Config; Ethernet to 127.0.0.2 and Test
    // find the RZ30, and Yes makes its project before the read goes on.
    void readWithoutProjectMakesTheProject()
    {
        QVERIFY(!project::instance());
        tvtest::ScriptedInteraction ui;
        bool tested = false;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<commConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            auto *ports = dlg->findChild<QComboBox *>();
            ports->setCurrentIndex(ports->findText(QStringLiteral("Ethernet")));
            QIPLineEdit *start = dlg->findChildren<QIPLineEdit *>().value(0);
            start->field(3)->setFocus();
            // The user types the address, octet by octet.
            for (int i = 0; i < 4; ++i) {
                start->field(i)->selectAll();
                QTest::keyClicks(start->field(i), QStringList{"127", "0", "0", "2"}.at(i));
            }
            keep(dlg, QStringLiteral("comm-config"));
            tested = start->text() == QLatin1String("127.0.0.2");
            ui.answerButton(QMessageBox::Yes); // "Successful connection to ..."
            bool readAsked = false;
            ui.answerDialog([&readAsked](QDialog *read) {
                readAsked = qobject_cast<readProjectDlg *>(read) != nullptr;
                return int(QDialog::Rejected);
            });
            button(dlg, QStringLiteral("Test"))->click();
            tested = tested && !readAsked; // the read starts once this dialog has ended
            return dlg->result();
        });
        TV_TRIGGER(window().actionPlc()->readAction);
        QVERIFY(tested);
        QVERIFY(
            ui.messageTexts().value(0).startsWith(QLatin1String("Successful connection to RZ30")));
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->plcType(), QStringLiteral("RZ30"));
        // The read dialog came next (cancelled here).
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(ui.shown().last().call, QStringLiteral("dialog"));
        QString ip;
        int port = 0;
        window().ethernetTarget(ip, port);
        QCOMPARE(ip, QStringLiteral("127.0.0.2"));
        QCOMPARE(port, int(m_nearServer.port()));
        // Not saved yet, the project has a name, the time as New Project offers it, and
        // the output names it.
        const QString name = project::instance()->name();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{6}\\.\\d{6}$")).match(name).hasMatch(),
                 qPrintable(name));
        QVERIFY(project::instance()->path().isEmpty());
        {
            tvtest::ScriptedInteraction compile;
            TV_TRIGGER(window().actionPlc()->compileAllAction);
            const QStringList out = window().outputDock()->messages();
            QVERIFY2(out.value(0).contains("Project(" + name + ")"), qPrintable(out.join('\n')));
        }
    }

    // Tool > Communication Config: the search over 127.0.0.1 to .5 lists both
    // controllers; the one on .4 is chosen and the link goes there on Confirm.
    void toolMenuSearchMovesTheLink()
    {
        QVERIFY(project::instance());
        QAction *action = window().actionTool()->commConfig();
        QVERIFY(action->isVisible());
        QMenu *toolMenu = nullptr;
        for (QAction *a : window().menuBar()->actions())
            if (a->menu() && a->menu()->actions().contains(action))
                toolMenu = a->menu();
        QVERIFY(toolMenu);
        QVERIFY(toolMenu->menuAction()->isVisible());
        tvtest::ScriptedInteraction ui;
        QStringList rows;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<commConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            QIPLineEdit *start = dlg->findChildren<QIPLineEdit *>().value(0);
            QIPLineEdit *end = dlg->findChildren<QIPLineEdit *>().value(1);
            if (!start->isVisibleTo(dlg)) // Ethernet is the link chosen before
                return int(QDialog::Rejected);
            start->setText(QStringLiteral("127.0.0.1"));
            end->setText(QStringLiteral("127.0.0.5"));
            ui.answerDialog([&](QDialog *s) {
                auto *search = qobject_cast<searchDeviceDlg *>(s);
                if (!search)
                    return int(QDialog::Rejected);
                search->show();
                search->startSearch();
                QTableWidget *table = search->findChild<QTableWidget *>();
                if (!waitUntil([&] { return search->thread()->isFinished(); }))
                    return int(QDialog::Rejected);
                QCoreApplication::processEvents();
                keep(search, QStringLiteral("lan-search"));
                for (int r = 0; r < table->rowCount(); ++r)
                    rows << table->item(r, 0)->text() + ' ' + table->item(r, 1)->text() + ' ' +
                                table->item(r, 2)->text();
                table->setCurrentCell(1, 2);
                button(search, QStringLiteral("Confirm"))->click();
                return search->result();
            });
            button(dlg, QStringLiteral("Serach"))->click();
            button(dlg, QStringLiteral("Confirm"))->click();
            return dlg->result();
        });
        TV_TRIGGER(action);
        QCOMPARE(rows, QStringList({"RZ30-32TD 00-1A-2B-3C-4D-5E 127.0.0.2",
                                    "RZ30-16TD AA-BB-CC-00-11-22 127.0.0.4"}));
        QVERIFY(ui.messageTexts().isEmpty());
        QString ip;
        int port = 0;
        window().ethernetTarget(ip, port);
        QCOMPARE(ip, QStringLiteral("127.0.0.4"));
    }

    // The tree's IP Config: Reading fills the editors from the controller on .4 and the
    // communication range takes its address; Confirm stores the settings.
    void treeIpConfigReadsTheController()
    {
        ProjectTreeView *view = window().projectTreeDock()->getTreeView();
        QStandardItem *item = view->getModel()->ipConfig1Item();
        QVERIFY(item);
        for (QModelIndex p = item->index().parent(); p.isValid(); p = p.parent())
            view->expand(p);
        view->scrollTo(item->index());
        tvtest::ScriptedInteraction ui;
        QStringList shown;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<EthernetConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            dlg->readButton()->click();
            if (!waitUntil([&] { return !ui.messageTexts().isEmpty(); }))
                return int(QDialog::Rejected);
            keep(dlg, QStringLiteral("ip-config"));
            shown = dlg->ipSettings() + QStringList{dlg->ipEdit()->text(), dlg->maskEdit()->text(),
                                                    dlg->gatewayEdit()->text()};
            button(dlg, QStringLiteral("Confirm"))->click();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(item->index()).center());
        QCOMPARE(ui.messageTexts(), QStringList{"PLC IP read success!"});
        QCOMPARE(shown.mid(3), QStringList({"10.0.0.44", "255.0.0.0", "10.0.0.1"}));
        QStringList stored;
        specificPLC::instance()->getIPAddress1(stored);
        QCOMPARE(stored, QStringList({"10.0.0.44", "255.0.0.0", "10.0.0.1"}));
        // The controller's address read back becomes the link's target.
        QString ip;
        int port = 0;
        window().ethernetTarget(ip, port);
        QCOMPARE(ip, QStringLiteral("10.0.0.44"));
        QCOMPARE(window().communicationConfig()->endingIp(), QStringLiteral("10.0.0.255"));
    }

    // An end address typed in another segment moves the start editor when the user says
    // so at the end of the edit, and Cancel undoes it: the link, the dialog's range and
    // what the closed project leaves in filepath.ini keep the confirmed address.
    void cancelledRangeChangesNothing()
    {
        QVERIFY(project::instance());
        commConfigDlg *config = window().communicationConfig();
        const QString start = config->startingIp();
        const QString end = config->endingIp();
        QString target;
        int port = 0;
        window().ethernetTarget(target, port);
        QAction *action = window().actionTool()->commConfig();
        QVERIFY(action->isVisible() && action->isEnabled());
        QStringList moved, shownAgain;
        const auto open = [&](const std::function<void(QIPLineEdit *, QIPLineEdit *)> &edit) {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([&](QDialog *d) {
                auto *dlg = qobject_cast<commConfigDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->show();
                const QList<QIPLineEdit *> edits = dlg->findChildren<QIPLineEdit *>();
                edit(edits.value(0), edits.value(1));
                button(dlg, QStringLiteral("Cancel"))->click();
                return int(QDialog::Rejected);
            });
            ui.answerButton(QMessageBox::Yes); // to moving the start, when asked
            QString why;
            if (!tvtest::triggerAsUser(action, &why))
                return QStringList{why};
            return ui.messageTexts();
        };
        QCOMPARE(open([&](QIPLineEdit *s, QIPLineEdit *e) {
                     QApplication::setActiveWindow(e->window());
                     (void)QTest::qWaitForWindowActive(e->window());
                     e->field(3)->setFocus();
                     e->setText(QStringLiteral("172.16.5.200"));
                     s->field(3)->setFocus(); // the end's edit is finished
                     // Where no window manager hands the dialog the focus, the focus
                     // leaving the end is said as the platform would say it.
                     if (QApplication::focusWidget() != s->field(3)) {
                         QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
                         QCoreApplication::sendEvent(e->field(3), &out);
                     }
                     moved << s->text() << e->text();
                 }).size(),
                 1);
        QCOMPARE(moved.value(1), QStringLiteral("172.16.5.200"));
        QVERIFY2(moved.value(0).startsWith(QStringLiteral("172.16.5.")),
                 qPrintable(moved.value(0)));
        QCOMPARE(config->startingIp(), start);
        QCOMPARE(config->endingIp(), end);
        QString now;
        window().ethernetTarget(now, port);
        QCOMPARE(now, target);
        open([&](QIPLineEdit *s, QIPLineEdit *e) { shownAgain << s->text() << e->text(); });
        QCOMPARE(shownAgain, QStringList({start, end}));

        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        QAction *close = window().actionFile()->closeAction();
        QVERIFY(close->isEnabled());
        TV_TRIGGER(close);
        QVERIFY(!project::instance());
        QString type, saved, serial;
        theApp::lastSessionSettings()->connection(type, saved, serial);
        QCOMPARE(saved, start);
    }
};

TV_TEST_CLASS(TestCommunicationRoad)
#include "tst_commroad.moc"
