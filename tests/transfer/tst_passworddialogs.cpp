// The password dialogs of the PLC menu: the download password and its permissions, and
// against the emulator the clear of either protocol, the older-protocol verification and
// the older-protocol set and change.
#include "communication.h"
#include "controller.h"
#include "plc.h"
#include "plcpassworddialogs.h"
#include "plcpasswordlogin.h"
#include "project.h"
#include "scramble.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "transfertest.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using linktest::FastTimings;
using transfertest::ProjectScope;
using tvemu::Controller;
using tvemu::ControllerConfig;

namespace {

// Answers for password prompts in turn: a text types it and accepts, "" cancels, "#ok"
// answers a message box.
void answerPrompts(tvtest::ScriptedInteraction &ui, const QStringList &typed)
{
    // Only queues the answers, so it has to run before the first prompt opens. They are used up in
    // the order of the list.
    for (const QString &t : typed) {
        if (t == QLatin1String("#ok")) {
            ui.answerButton(QMessageBox::Ok);
            continue;
        }
        ui.answerDialog([t](QDialog *d) {
            auto *input = qobject_cast<PassInputDlg *>(d);
            if (!input || t.isEmpty())
                return int(QDialog::Rejected);
            input->passwordEdit->setText(t);
            return int(QDialog::Accepted);
        });
    }
}

// Without a link object the answer is false, so callers may ask before a link exists or after it
// has gone.
bool linkRunning()
{
    const communication *link = communication::instance();
    return link && link->isRunning();
}

// Runs the event loop until done (or the scaled limit), then lets what done queued
// land once.
void waitUntil(const std::function<bool()> &done, int ms = 10000)
{
    // Reaching the limit is not reported, so a caller has to test its condition again afterwards.
    // The condition is tried before the first wait, so one already met skips the loop.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < tvtest::scaledMs(ms))
        QTest::qWait(10);
    QTest::qWait(0);
}

} // namespace

// All tests share one emulated controller and its server. Those that need a link call connectTo(),
// which resets the controller so that no password is left from the test before.
class TestPasswordDialogs : public QObject
{
    Q_OBJECT
    Controller m_controller;
    // Holds a pointer to the controller, so it is declared after it and destroyed before it.
    tvemu::TcpEmulator m_server{&m_controller};

    // Resets the emulated controller and links to it. The held password is stored as given, so
    // callers pass it scrambled; an empty one adds no entry. A failed connection returns null,
    // which the caller's QVERIFY turns into a test failure.
    communication *connectTo(const QString &model, const QString &version, const QString &held)
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.firmware = version;
        if (!held.isEmpty())
            cfg.passwords.insert(Controller::PasswordKey, held);
        m_controller.reset(cfg);
        communication *link = communication::createInstance();
        communication::setConnectFailHandler([](int) {});
        const quint16 port = m_server.port();
        // The provider stays installed after this function returns, so it captures the port by
        // value. cleanupTestCase() removes it.
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
        link->setLinkType(4);
        return link->testConnection() ? link : nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void cleanupTestCase() { tvlink::setEthernetTargetProvider({}); }

    // Needs no link: the dialogs store into the controller model, and each new one must show what
    // the one before it accepted.
    void downloadPassword()
    {
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        tvtest::ScriptedInteraction ui;
        {
            PLCPassWordLogin dlg(nullptr);
            // Two empty fields are equal.
            dlg.prohibitDownload->setChecked(true);
            // The answer is queued before the click, because the click itself opens the warning
            // and waits for it.
            ui.answerButton(QMessageBox::Yes);
            // click() also emits clicked(), which setChecked() does not, so it acts like a user's
            // click.
            dlg.prohibitRegisters->click();
            QVERIFY(dlg.prohibitRegisters->isChecked());
            dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            int bits = 0;
            // Starts non-empty, so an empty value afterwards proves that the call wrote it.
            QString password = QStringLiteral("x");
            specificPLC::instance()->getDownloadPassword(bits, password);
            // 0x24 is 0x04 for the prohibited download plus 0x20 for the prohibited registers.
            QCOMPARE(bits, 0x24);
            QVERIFY(password.isEmpty());
        }
        {
            PLCPassWordLogin dlg(nullptr);
            QVERIFY(dlg.prohibitDownload->isChecked());
            QVERIFY(dlg.prohibitRegisters->isChecked());
            dlg.shieldMain->setChecked(true);
            // Prohibiting the upload unchecks and locks the main shield. Allowing it again only
            // unlocks the box; the earlier tick does not come back.
            dlg.prohibitUpload->click();
            QVERIFY(!dlg.shieldMain->isChecked());
            QVERIFY(!dlg.shieldMain->isEnabled());
            dlg.prohibitUpload->click();
            QVERIFY(dlg.shieldMain->isEnabled());
            QVERIFY(!dlg.shieldMain->isChecked());
            // No to the register warning takes the box back; unchecking asks nothing.
            dlg.prohibitRegisters->click();
            ui.clear();
            ui.answerButton(QMessageBox::No);
            // The box was just unchecked, so this click checks it and raises the warning, and the
            // No must undo it.
            dlg.prohibitRegisters->click();
            QVERIFY(!dlg.prohibitRegisters->isChecked());
            dlg.firstPassword->setText(QStringLiteral("abc"));
            dlg.secondPassword->setText(QStringLiteral("abd"));
            dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(ui.messageTexts().last(), QString("Two password does not match"));
            // Rejected is also the value a dialog starts with, so this shows only that the
            // mismatch did not accept it.
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            dlg.secondPassword->setText(QStringLiteral("abc"));
            dlg.shieldSubroutine->setChecked(true);
            dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
            int bits = 0;
            QString password;
            specificPLC::instance()->getDownloadPassword(bits, password);
            // The download box is still set from the first dialog, so 0x04 + 0x10 for the
            // subroutine shield gives 0x14. The register bit 0x20 is gone after the No.
            QCOMPARE(bits, 0x14);
            QCOMPARE(password, QString("abc"));
        }
        PLCPassWordLogin again(nullptr);
        QCOMPARE(again.firstPassword->text(), QString("abc"));
        QVERIFY(again.shieldSubroutine->isChecked());
    }

    // The current protocol's clear: no password; wrong twice, then right; cancelled.
    void clearCurrent_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("no password")
            << "" << QStringList() << QStringList{"PLC has no password!"} << true;
        // Each password is followed by one message, so the six answers alternate. The prompt has
        // to return after every failure.
        QTest::newRow("wrong twice, then right")
            << "ab" << QStringList{"x1", "#ok", "x2", "#ok", "ab", "#ok"}
            << QStringList{"plc password cleared failed !", "plc password cleared failed !",
                           "plc password cleared success !"}
            << true;
        QTest::newRow("cancelled") << "ab" << QStringList{""} << QStringList() << false;
    }
    void clearCurrent()
    {
        QFETCH(QString, held);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, messages);
        QFETCH(bool, cleared);
        FastTimings fast;
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        // The controller holds the scrambled form, while the row and the prompts use the plain
        // text.
        QVERIFY(connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"),
                          held.isEmpty() ? QString() : scramblePassword(held)));
        tvtest::ScriptedInteraction ui;
        answerPrompts(ui, typed);
        // Constructing the handler is enough to start the clear, so the answers are queued before
        // it.
        checkPwdHandle handler(nullptr);
        waitUntil([&] { return !handler.isListening(); });
        QVERIFY(!handler.isListening());
        QCOMPARE(ui.messageTexts(), messages);
        // A missing entry reads as empty, so the row without a password counts as cleared too.
        QCOMPARE(m_controller.config().passwords.value(Controller::PasswordKey).isEmpty(), cleared);
    }

    // Older firmware: the verification remembers a typed password; clear and set.
    void olderProtocol()
    {
        // One continuous sequence of set, verify and clear. Each stage relies on the password the
        // stage before left in the controller, and the project's password state goes from 2 to 1
        // to 0.
        FastTimings fast;
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.20"));
        QVERIFY(connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.20"), QString()));
        tvtest::ScriptedInteraction ui;
        project *p = project::instance();

        // Set a password on a controller without one.
        {
            PLCPassWordLoginOld dlg(nullptr);
            dlg.show();
            dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(ui.messageTexts(), QStringList{"Input is empty"});
            dlg.firstPassword->setText(QStringLiteral("12AB"));
            dlg.secondPassword->setText(QStringLiteral("12AB"));
            // Drops the message about the empty input, so the list below holds only the outcome of
            // setting the password.
            ui.clear();
            dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
            waitUntil([&] { return !dlg.isVisible(); });
            QVERIFY2(ui.messageTexts() == QStringList{"plc set password success !"},
                     qPrintable(ui.messageTexts().join('|')));
            QCOMPARE(p->plcPasswordState(), 2);
        }
        QVERIFY(!m_controller.config().passwords.value(Controller::PasswordKey).isEmpty());

        // The verification asks; a wrong password, then the right one, which is kept.
        ui.clear();
        // Plays the user while prepareOldFirmwarePassword() waits for the dialog. It runs the
        // event loop itself, since the link's answers must arrive before it returns the dialog's
        // own result.
        ui.answerDialog([&ui](QDialog *d) {
            auto *verify = static_cast<PLCPassWordVerifyOld *>(d);
            d->show();
            verify->passwordEdit->setText(QStringLiteral("FFFF"));
            verify->buttonBox->button(QDialogButtonBox::Ok)->click();
            // The refusal ends the first check before the second password goes.
            waitUntil([&] { return !ui.messageTexts().isEmpty() && !linkRunning(); });
            verify->passwordEdit->setText(QStringLiteral("12AB"));
            verify->buttonBox->button(QDialogButtonBox::Ok)->click();
            QElapsedTimer t;
            t.start();
            while (d->isVisible() && t.elapsed() < tvtest::scaledMs(10000))
                QTest::qWait(10);
            return d->result();
        });
        QVERIFY(prepareOldFirmwarePassword(nullptr));
        QCOMPARE(ui.messageTexts(), QStringList{"plc password verify failed !"});
        QCOMPARE(p->plcPasswordState(), 1);
        // The project keeps the scrambled form, not the text that was typed.
        QCOMPARE(p->plcPassword(), scramblePassword(QStringLiteral("12AB")));

        // Clear: a wrong password fails and keeps the dialog; the right one clears.
        ui.clear();
        {
            PLCPassWordClearOld dlg(nullptr);
            dlg.show();
            dlg.passwordEdit->setText(QStringLiteral("FFFF"));
            dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
            // The message alone is not enough: the link of the failed attempt must have stopped
            // before the second password is sent.
            waitUntil([&] { return !ui.messageTexts().isEmpty() && !linkRunning(); });
            QVERIFY(dlg.isVisible());
            dlg.passwordEdit->setText(QStringLiteral("12AB"));
            dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
            waitUntil([&] { return !dlg.isVisible(); });
            QVERIFY2(ui.messageTexts() == QStringList({"plc password cleared failed !",
                                                       "plc password cleared success !"}),
                     qPrintable(ui.messageTexts().join('|')));
        }
        QCOMPARE(p->plcPasswordState(), 0);
        QVERIFY(m_controller.config().passwords.value(Controller::PasswordKey).isEmpty());
    }
};

TV_TEST_CLASS(TestPasswordDialogs)
#include "tst_passworddialogs.moc"
