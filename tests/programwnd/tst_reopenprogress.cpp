// File > Open of a project with a large ladder MAIN in the running program: the opening
// shows its progress box, and its Cancel leaves no project half open and no file
// changed; a Cancel during Compile All or Export, which read unshown programs with the
// same reader, leaves those programs whole.
#include "../shell/shellfixture.h"

#include "actionfile.h"
#include "actionplc.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "menufile.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "scriptedwaitprogress.h"
#include "temphome.h"
#include "testregistry.h"
#include "waitprogress.h"
#include "useraction.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QStandardItem>
#include <QTest>

#include <functional>

namespace {

// Networks of one rung each: large enough that reading MAIN takes many steps.
const int kNetworks = 1500;

QStringList rungs(int count, int salt)
{
    QStringList lines;
    for (int n = 0; n < count; ++n)
        lines << QStringLiteral("//rung %1").arg(n)
              << QStringLiteral("LD X%1").arg(QString::number((n + salt) % 8, 8))
              << QStringLiteral("AND M%1").arg((n * 7 + salt) % 1000)
              << QStringLiteral("OUT Y%1").arg(QString::number(n % 8, 8));
    return lines;
}

// Every file below folder with its bytes and modification time.
QMap<QString, QPair<QByteArray, QDateTime>> filesOf(const QString &folder)
{
    QMap<QString, QPair<QByteArray, QDateTime>> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // An open project's lock lies beside its file and goes with the project.
        const QString name = it.fileName();
        if (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".lock")))
            continue;
        QFile f(path);
        out[path] = qMakePair(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unread>"),
                              QFileInfo(path).lastModified());
    }
    return out;
}

// Cancel is pressed while the program is read: the first look at Cancel after its read
// began sees it.
class CancelWhen : public tvtest::ScriptedWaitProgress
{
public:
    explicit CancelWhen(std::function<bool()> when)
        : m_when(std::move(when))
    {}
    bool cancelled() const override { return ScriptedWaitProgress::cancelled() || m_when(); }

private:
    std::function<bool()> m_when;
};

} // namespace

class TestReopenProgress : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;
    QString m_index;
    int m_delay = 0;

    MainWindow &window() { return m_shell->window(); }
    ActionFile &file() { return *window().actionFile(); }
    QStringList output() { return window().outputDock()->messages(); }
    programWnd *program(const QString &name)
    {
        return qobject_cast<programWnd *>(window().middleWin()->findWnd(WND_PROGRAM, name));
    }
    int networks(const QString &name)
    {
        programWnd *p = program(name);
        return p ? p->getTableView()->getNetworkData()->networkCount() : -1;
    }
    bool close()
    {
        m_ui->answerButton(QMessageBox::No);
        if (!tvtest::triggerAsUserOrWarn(file().closeAction()))
            return false;
        m_ui->clear();
        return !project::instance();
    }
    int treeRows()
    {
        auto *model =
            qobject_cast<ProjectTreeModel *>(window().projectTreeDock()->getTreeView()->model());
        return model && model->rootItem() ? model->rootItem()->rowCount() : 0;
    }
    // The state of the window with no project.
    void verifyNothingOpen()
    {
        QVERIFY(!project::instance());
        QVERIFY(window().middleWin()->getWndList().isEmpty());
        QCOMPARE(treeRows(), 0);
        QVERIFY(!file().closeAction()->isEnabled());
        QVERIFY(!file().saveAsAction()->isEnabled());
        QVERIFY(!window().menuFile()->isSaveEnabled());
        QVERIFY2(!window().windowTitle().contains("--"), qPrintable(window().windowTitle()));
    }

private slots:
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }

    // MAIN and SUB1 of many networks, saved as a container and as a folder with its index.
    void init()
    {
        m_delay = tv::GuiWorkProgress::delayMs();
        m_shell = std::make_unique<shelltest::Shell>();
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        m_path = m_shell->home().path("projects/Big.tvp");
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", {"MAIN", "SUB1", "SUB2"}));
        window().show();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QCOMPARE(program("MAIN")->importProgram(1, QString(), rungs(kNetworks, 0)), QString());
        QCOMPARE(program("SUB1")->importProgram(1, QString(), rungs(kNetworks, 3)), QString());
        // A small program after it: a Cancel seen after SUB1 stops the command there.
        QCOMPARE(program("SUB2")->importProgram(1, QString(), rungs(3, 5)), QString());
        window().setProjectModified();
        TV_TRIGGER(file().saveAction());
        QVERIFY(!window().menuFile()->isSaveEnabled());
        QVERIFY(close());
        // The same project as an unpacked folder opened from its index.
        const QString folder = m_shell->home().path("projects/Unpacked");
        QVERIFY(QDir().mkpath(folder));
        for (const shelltest::Member &m : shelltest::members(m_path)) {
            QFile f(folder + '/' + m.name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(m.data), qint64(m.data.size()));
        }
        const QStringList indexes = QDir(folder).entryList({"*.tvm"});
        QCOMPARE(indexes.size(), 1);
        QVERIFY(QFileInfo::exists(folder + "/SUB1.pgm"));
        m_index = folder + '/' + indexes.first();
    }
    void cleanup()
    {
        tv::GuiWorkProgress::setDelayMs(m_delay);
        if (project::instance())
            close();
        m_ui.reset();
        m_shell.reset();
    }

    // Without Cancel the opening shows its box once and brings MAIN whole.
    void opensWithProgress()
    {
        tv::GuiWorkProgress::setDelayMs(0);
        tvtest::ScriptedWaitProgress progress;
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QCOMPARE(progress.begins, QStringList{"Opening project ..."});
        QCOMPARE(progress.ends, 1);
        QVERIFY(networks("MAIN") >= kNetworks);
        QVERIFY(file().closeAction()->isEnabled());
    }

    // Cancel pressed as soon as the box shows, while MAIN is read: no project is left,
    // the user is told, and no file of the project changed; opened again, it is whole.
    void cancelLeavesNoProject_data()
    {
        QTest::addColumn<bool>("fromIndex");
        QTest::addColumn<bool>("projectOpenBefore");
        QTest::newRow("container") << false << false;
        QTest::newRow("container, replacing an open project") << false << true;
        QTest::newRow("folder from its index") << true << false;
    }
    void cancelLeavesNoProject()
    {
        QFETCH(bool, fromIndex);
        QFETCH(bool, projectOpenBefore);
        const QString path = fromIndex ? m_index : m_path;
        const QString folder = QFileInfo(path).absolutePath();
        if (projectOpenBefore)
            QVERIFY(m_shell->openThroughFileMenu(fromIndex ? m_path : m_index));
        const auto before = filesOf(folder);
        QVERIFY2(before.size() >= (fromIndex ? 3 : 1),
                 qPrintable(QStringList(before.keys()).join('|')));

        tv::GuiWorkProgress::setDelayMs(0);
        {
            tvtest::ScriptedWaitProgress progress(0);
            m_ui->answerText(path);
            TV_TRIGGER(file().openAction());
            QCOMPARE(progress.begins, QStringList{"Opening project ..."});
            QCOMPARE(progress.ends, 1);
        }
        const QStringList told = m_ui->messageTexts();
        QVERIFY2(told.contains(QString("The opening of the project %1 was cancelled.").arg(path)),
                 qPrintable(told.join('|')));
        m_ui->clear();
        verifyNothingOpen();
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(filesOf(folder), before);

        tv::GuiWorkProgress::setDelayMs(m_delay);
        QVERIFY(m_shell->openThroughFileMenu(path));
        QVERIFY(networks("MAIN") >= kNetworks);
        QVERIFY(networks("SUB1") >= kNetworks);
        QVERIFY(close());
        QCOMPARE(filesOf(folder), before);
    }

    // Export reads the programs nobody showed; Compile All checks them from their files.
    // A Cancel pressed while one is read stops the export once the read is over, one
    // pressed as the compile turns to it stops the compile: the program stays whole,
    // nothing is written, and a save keeps it.
    void cancelWhileUnshownProgramIsReadKeepsIt_data()
    {
        QTest::addColumn<bool>("exporting");
        QTest::newRow("Compile All") << false;
        QTest::newRow("Export") << true;
    }
    void cancelWhileUnshownProgramIsReadKeepsIt()
    {
        QFETCH(bool, exporting);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QVERIFY(program("SUB1")->isPending());
        const QByteArray sub1 = shelltest::memberData(m_path, "SUB1.pgm");
        QVERIFY(sub1.size() > 1000);
        const QString target = m_shell->home().path("source/out.pgm");
        QDir().mkpath(QFileInfo(target).absolutePath());

        tv::GuiWorkProgress::setDelayMs(0);
        {
            const programWnd *sub1Window = program("SUB1");
            CancelWhen progress([sub1Window] { return !sub1Window->isPending(); });
            // The compile reads nothing: Cancel is pressed as it turns to SUB1.
            if (!exporting)
                progress.cancelAtProgress(1);
            if (exporting) {
                m_ui->answerText(target);
                window().middleWin()->onExportProgram(true, QString());
            } else {
                TV_TRIGGER(window().actionPlc()->compileAllAction);
            }
            QVERIFY(!progress.begins.isEmpty());
        }
        m_ui->clear();
        tv::GuiWorkProgress::setDelayMs(m_delay);
        // Read whole by the export; left unread by the compile.
        QCOMPARE(program("SUB1")->isPending(), !exporting);
        QCOMPARE(output().last(),
                 exporting ? QString("Export cancelled .") : QString("Compile cancelled ."));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(networks("SUB1") >= kNetworks);

        window().setProjectModified();
        TV_TRIGGER(file().saveAction());
        QVERIFY(close());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QVERIFY(networks("SUB1") >= kNetworks);
        QVERIFY(networks("MAIN") >= kNetworks);
    }
};

TV_TEST_CLASS(TestReopenProgress)
#include "tst_reopenprogress.moc"
