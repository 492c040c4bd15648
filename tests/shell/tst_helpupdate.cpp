// Help > Help starts the configured viewer on the model's help file; Help > Check
// Update asks a version server (a stub on 127.0.0.1) and reports what it says, without
// starting any program.
#include "shellfixture.h"

#include "actionhelp.h"
#include "helpchmprocess.h"
#include "mainwindow.h"
#include "updatecheck.h"

#include "appsettings.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "theapp.h"
#include "useraction.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Answers every request with one HTTP response and remembers the request line.
class VersionServer : public QTcpServer
{
public:
    // Bytes sent for each request. When empty, the connection is closed with nothing written,
    // which the client sees as a failed request.
    QByteArray response;
    // First line of the first request that arrives, without its line break. Later requests leave
    // it unchanged.
    QByteArray requestLine;

    explicit VersionServer(const QByteArray &r)
        : response(r)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = nextPendingConnection();
            // The socket is the context object, so the handler goes away with it.
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                const QByteArray in = s->readAll();
                if (requestLine.isEmpty())
                    requestLine = in.left(in.indexOf("\r\n"));
                if (!response.isEmpty())
                    s->write(response);
                // disconnectFromHost closes only after the pending bytes are written, so the
                // response just queued still reaches the client.
                s->disconnectFromHost();
            });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        });
    }
};

// Wraps body in a complete HTTP response. The length is counted from the bytes given, so
// {"meta":{"success":true}} is announced as 25.
QByteArray http(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// A complete reply offering a newer version. In these raw strings the \n of updateContent stays a
// backslash and an n, which is JSON's own escape; it becomes a line break only when the reply is
// decoded. fileNum matches the two entries of fileList.
const char *const kNewer =
    R"({"meta":{"success":true,"message":"ok"},"data":{"ip":"10.1.2.3","port":"9000",)"
    R"("queryResponse":{"total":1,"rows":[{"fileNum":2,"softwareVersion":"1.70",)"
    R"("updateContent":"faster, smaller\nfixed, more","fileSize":"12","updateTime":)"
    R"("2026-01-02","fileList":[{"filePath":"pc/a.zip"},{"filePath":"pc/b.zip"}]}]}}})";

} // namespace

class TestHelpUpdate : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_shell = std::make_unique<shelltest::Shell>(); }
    // Destroys the shell before init builds the next one. Without this, the assignment in init
    // would construct the new shell while the old one still existed.
    void cleanup() { m_shell.reset(); }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("newer") << QByteArray(kNewer)
                               << "Version 1.70 is available (2026-01-02).\n"
                                  "faster, smaller\nfixed, more";
        // Here queryResponse sits directly beside meta, while kNewer nests it under data; both
        // layouts have to be understood.
        QTest::newRow("none") << QByteArray(
                                     R"({"meta":{"success":true},"queryResponse":{"total":0}})")
                              << "No new version !";
        QTest::newRow("total missing")
            << QByteArray(R"({"meta":{"success":true},"queryResponse":{"x":1}})")
            << "No new version !";
        QTest::newRow("total not a number")
            << QByteArray(R"({"meta":{"success":true},"queryResponse":{"total":"many"}})")
            << "No new version !";
        // An unquoted FALSE is not valid JSON, yet the expected text is the one for a failed
        // check, not the one for a reply without meta. A strict parser that rejects the whole body
        // would break this row.
        QTest::newRow("success FALSE")
            << QByteArray(R"({"meta":{"success":FALSE},"queryResponse":{"total":1}})")
            << "Check failed, Network connection failed !";
        QTest::newRow("success fAlSe")
            << QByteArray(R"({"meta":{"success":"fAlSe"},"queryResponse":{"total":1}})")
            << "Check failed, Network connection failed !";
        QTest::newRow("no success")
            << QByteArray(R"({"meta":{"code":1},"queryResponse":{"total":1}})")
            << "Check failed, Network connection failed !";
        QTest::newRow("no meta") << QByteArray(R"({"queryResponse":{"total":1}})")
                                 << "Check failed, The server is not turned on !";
        QTest::newRow("garbage") << QByteArray("\x01\xff<html>oops</html>")
                                 << "Check failed, The server is not turned on !";
        QTest::newRow("no query") << QByteArray(R"({"meta":{"success":true}})")
                                  << "Check failed, Data exception !";
        // A total of 1 gets past the "No new version !" answer, so this row and the two after it
        // test the fields of the offered version itself.
        QTest::newRow("file count 0")
            << QByteArray(R"({"meta":{"success":true},"ip":"h","port":"1","queryResponse":)"
                          R"({"total":1,"rows":[{"fileNum":0,"softwareVersion":"1.7"}]}})")
            << "Check failed, Data exception !";
        // Host, port, file count and a path are all present, which leaves the missing
        // softwareVersion as the reason for the refusal.
        QTest::newRow("no version")
            << QByteArray(R"({"meta":{"success":true},"ip":"h","port":"1","queryResponse":)"
                          R"({"total":1,"rows":[{"fileNum":1}],"fileList":[{"filePath":"a"}]}})")
            << "Check failed, Data exception !";
        QTest::newRow("no host")
            << QByteArray(R"({"meta":{"success":true},"port":"1","queryResponse":)"
                          R"({"total":1,"rows":[{"fileNum":1,"softwareVersion":"1.7"}]}})")
            << "Check failed, Data exception !";
    }
    // The reply as the server sends it, through the real network manager.
    void replies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        VersionServer server(http(body));
        // Port 0 lets the system pick a free port, so the address can be configured only after
        // listen has succeeded.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        useServer(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
        tvtest::ScriptedInteraction ui;
        ActionHelp *help = m_shell->window().actionHelp();
        QVERIFY(help->checkUpdateAction()->isVisible());
        TV_TRIGGER(help->checkUpdateAction());
        // The reply arrives through the event loop, so the message is waited for. Once it is there
        // the request has been received too, and requestLine can be compared below.
        TV_TRY_COMPARE(ui.messageTexts().size(), 1);
        QCOMPARE(ui.messageTexts().at(0), text);
        const bool tip = text.startsWith("No new") || text.startsWith("Version");
        QCOMPARE(ui.shown().at(0).title, tip ? QString("Tip") : QString("warnning"));
        QCOMPARE(ui.shown().at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
        QCOMPARE(server.requestLine,
                 QByteArray("GET /VudAdevoviz/software/version/download?softwarePath=pc/tolvex"
                            "&softwareVersion=1.60&queryType=NEW&usePage=false&currPage=0"
                            "&perPage=6 HTTP/1.1"));
        // Nothing was started: the group owns no process.
        QVERIFY(help->findChildren<QProcess *>().isEmpty());
    }

    // A server that closes without answering, and an address nobody listens on.
    void requestFails()
    {
        // Braces are needed: with parentheses this line would declare a function taking a
        // function, not a server.
        VersionServer server{QByteArray()};
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const quint16 port = server.serverPort();
        for (const QString &address :
             {QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("127.0.0.1:1")}) {
            useServer(address);
            // A new recorder for each address starts with no messages, so the expected count is 1
            // on both passes.
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(m_shell->window().actionHelp()->checkUpdateAction());
            TV_TRY_COMPARE(ui.messageTexts().size(), 1);
            QCOMPARE(ui.messageTexts().at(0), QString("Request failed, address error !"));
        }
    }

    // The parts of a newer version's reply: host, port, the content's commas and line
    // breaks, the download paths.
    void newerReplyFields()
    {
        // Evaluates the body directly, with no server or window involved.
        const UpdateReply r = evaluateUpdateReply(kNewer);
        QCOMPARE(int(r.outcome), int(UpdateReply::NewVersion));
        QCOMPARE(r.host, QString("10.1.2.3"));
        QCOMPARE(r.port, QString("9000"));
        QCOMPARE(r.version, QString("1.70"));
        QCOMPARE(r.time, QString("2026-01-02"));
        QCOMPARE(r.content, QString("faster, smaller\nfixed, more"));
        QCOMPARE(r.filePaths, QStringList({"pc/a.zip", "pc/b.zip"}));
    }

    // Without a configured viewer the user is told where to set one; with one, the
    // model's help file is its last argument.
    void helpViewer()
    {
        const QString path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(m_shell->openThroughFileMenu(path));
        ActionHelp *help = m_shell->window().actionHelp();
        QCOMPARE(help->helpAction()->shortcut(), QKeySequence("F1"));
        QCOMPARE(ActionHelp::helpFileName(), QString("tolvex_Help_RZ30.CHM"));
        {
            // The scope ends this recorder before the second one is created for the run with a
            // viewer.
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(help->helpAction());
            QCOMPARE(ui.messageTexts().size(), 1);
            QVERIFY(ui.messageTexts().at(0).startsWith("No help viewer is set."));
            QVERIFY(!help->helpProcess()->process());
        }
        const QString out = m_shell->home().path("viewer.txt");
        const QString script = m_shell->home().path("viewer.sh");
        QFile sh(script);
        QVERIFY(sh.open(QIODevice::WriteOnly));
        // The shell receives the script and then the help file, so $1 is the help file's name. The
        // output goes beside the script, whatever the working directory, and printf adds no line
        // break, so the bytes can be compared exactly.
        sh.write("printf %s \"$1\" > \"$(dirname \"$0\")/viewer.txt\"\n");
        sh.close();
        // The temporary QSettings writes its file when destroyed at the end of this statement,
        // before the action is triggered.
        QSettings(AppSettings::languageIniPath(), QSettings::IniFormat)
            .setValue("Help/viewer", "/bin/sh " + script);
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(help->helpAction());
        QVERIFY(ui.messageTexts().isEmpty());
        QVERIFY(help->helpProcess()->process());
        // The viewer runs as a separate process; its output is complete only once it has finished.
        QVERIFY(help->helpProcess()->process()->waitForFinished(tvtest::waitMs()));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("tolvex_Help_RZ30.CHM"));
    }

    // Opening the help again ends the viewer started before; so does the group's end.
    void viewerReplaced()
    {
        const QString script = m_shell->home().path("slow.sh");
        QFile sh(script);
        QVERIFY(sh.open(QIODevice::WriteOnly));
        // exec replaces the shell with sleep, so ending the process ends the sleep as well and
        // leaves no child behind.
        sh.write("exec sleep 30\n");
        sh.close();
        helpCHMProcess help;
        help.setViewerCommand("/bin/sh " + script);
        help.setHelpFile("a.CHM");
        QVERIFY(help.openHelp());
        // QPointer turns null when the process object is deleted, so it can be tested afterwards
        // where a plain pointer would dangle.
        QPointer<QProcess> first = help.process();
        QVERIFY(first && first->state() == QProcess::Running);
        QVERIFY(help.openHelp());
        // No event loop runs after openHelp, so the old process object must be deleted within the
        // call; a deleteLater there would fail this check.
        QVERIFY(!first);
        QPointer<QProcess> second = help.process();
        QVERIFY(second && second->state() == QProcess::Running);
        help.closeHelp();
        QVERIFY(!second && !help.process());
        // A command of blanks alone counts as no viewer, and openHelp reports false.
        help.setViewerCommand("  ");
        QVERIFY(!help.openHelp());
    }

private:
    // Stores address in the settings file, then reloads the general settings so the running
    // program uses it. A failed comparison here marks the test as failed but returns only from
    // this helper.
    void useServer(const QString &address)
    {
        QSettings(AppSettings::languageIniPath(), QSettings::IniFormat)
            .setValue("Server Address/address", address);
        theApp::settings()->loadGeneralSettings();
        QCOMPARE(theApp::settings()->serverAddress(), address);
    }

    std::unique_ptr<shelltest::Shell> m_shell;
};

TV_TEST_CLASS(TestHelpUpdate)
#include "tst_helpupdate.moc"
