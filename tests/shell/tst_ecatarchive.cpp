// A project's EtherCAT archive at File > Open: unpacked by one 7-Zip run whatever the
// number of device files, each file as it was packed.
#include "shellfixture.h"

#include "mainwindow.h"

#include "project.h"
#include "scriptedinteraction.h"
#include "sevenzip.h"
#include "temphome.h"
#include "testregistry.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTest>

// Builds a project container holding a packed device archive, opens it through the File menu and
// checks both the unpacked bytes and how often the 7-Zip program was asked to extract. Runs are
// counted by a shell wrapper that logs its first argument and then hands over to the real program.
// Each test gets a fresh shell, and the program override is cleared afterwards.
class TestEtherCatArchive : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;

private slots:
    void init() { m_shell = std::make_unique<shelltest::Shell>(); }
    void cleanup()
    {
        // Runs even when a QVERIFY has returned early, so the wrapper's path does not carry over
        // into the next test.
        compiled::SevenZip::setProgramOverride({});
        m_shell.reset();
    }

    // Forty device files, some in a sub-folder and one empty, come out of the archive
    // with one extraction: the solid block is decoded once, not once per file.
    void openUnpacksTheArchiveOnce()
    {
        // Looked up before the override is set, because the wrapper must exec the real program and
        // not itself.
        const QString real = compiled::SevenZip::program();
        if (real.isEmpty())
            QSKIP("7za is not installed");
        const QString path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path));
        const QString stage = m_shell->home().path("stage");
        QMap<QString, QByteArray> files;
        for (int i = 0; i < 40; ++i)
            files.insert(QString(i % 3 ? "EtherCat/Dev%1.xml" : "EtherCat/Slaves/Dev%1.xml").arg(i),
                         "<EtherCATInfo>" + QByteArray(100 + 37 * i, char('a' + i % 26)) +
                             "</EtherCATInfo>\n");
        files.insert("EtherCat/empty.ini", QByteArray());
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(shelltest::putFile(stage + "/" + it.key(), it.value()));
        QString error;
        QVERIFY2(compiled::SevenZip::pack(stage, stage + "/EtherCat.7z", {"EtherCat"}, &error),
                 qPrintable(error));
        {
            // The members are read before the container is reopened, since WriteOnly truncates it.
            // Any EtherCat.7z already there is left out, so the name occurs once. The enclosing
            // block closes the file, and so flushes it, before the project is opened.
            QList<shelltest::Member> all;
            for (const shelltest::Member &m : shelltest::members(path))
                if (m.name != "EtherCat.7z")
                    all << m;
            all << shelltest::Member{"EtherCat.7z", shelltest::bytesOf(stage + "/EtherCat.7z")};
            QFile container(path);
            QVERIFY(container.open(QIODevice::WriteOnly));
            QDataStream out(&container);
            for (const shelltest::Member &m : all)
                out << m.name << m.data;
            QCOMPARE(out.status(), QDataStream::Ok);
        }
        // The real program, each run written down.
        const QString log = m_shell->home().path("runs.log");
        const QString wrapper = m_shell->home().path("bin/7za");
        // "$@" passes the arguments on unchanged, and exec makes the real program's exit status
        // the wrapper's own.
        QVERIFY(shelltest::putFile(wrapper, "#!/bin/sh\necho \"$1\" >> '" + QFile::encodeName(log) +
                                                "'\nexec '" + QFile::encodeName(real) +
                                                "' \"$@\"\n"));
        QVERIFY(QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::ExeOwner));
        // Set only after packing, so the log starts with the runs made by the open.
        compiled::SevenZip::setProgramOverride(wrapper);

        tvtest::ScriptedInteraction ui;
        QVERIFY(m_shell->openThroughFileMenu(path));
        QCOMPARE(ui.messageTexts(), QStringList());
        QVERIFY(project::instance());
        const QString work = project::instance()->workDir();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QCOMPARE(shelltest::bytesOf(work + "/" + it.key()), it.value());
        const QStringList runs = QString::fromLatin1(shelltest::bytesOf(log)).split('\n');
        // Counts entries that are exactly "x"; runs with another first argument and the empty
        // string after the last newline do not add to it.
        QCOMPARE(runs.count("x"), 1);
    }
};

TV_TEST_CLASS(TestEtherCatArchive)
#include "tst_ecatarchive.moc"
