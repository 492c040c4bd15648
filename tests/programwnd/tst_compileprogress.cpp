// PLC > Compile All on a project of several programs in the running program: the work
// shows its progress box, program by program, and the box's Cancel stops it with no
// result reported and nothing saved.
#include "../shell/shellfixture.h"

#include "actionfile.h"
#include "actionplc.h"
#include "mainwindow.h"
#include "menufile.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programwnd.h"
#include "scriptedinteraction.h"
#include "scriptedwaitprogress.h"
#include "temphome.h"
#include "testregistry.h"
#include "waitprogress.h"
#include "waitprogressdialog.h"
#include "useraction.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace {

// The program's own progress box; the test presses its Cancel button with the mouse once
// the work reports cancelAtDone parts done, and notes what the bar showed.
class BoxPressedAt : public tv::WaitProgressDialog
{
public:
    explicit BoxPressedAt(int cancelAtDone)
        : m_cancelAtDone(cancelAtDone)
    {
        m_previous = tv::WaitProgress::current();
        tv::WaitProgress::install(this);
    }
    ~BoxPressedAt() override { tv::WaitProgress::install(m_previous); }

    void begin(const QString &text) override
    {
        tv::WaitProgressDialog::begin(text);
        labels << (box() ? box()->labelText() : QString());
    }
    void progress(int done, int total) override
    {
        tv::WaitProgressDialog::progress(done, total);
        QProgressDialog *shown = box();
        if (!shown)
            return;
        bars << qMakePair(shown->value(), shown->maximum());
        if (done != m_cancelAtDone)
            return;
        auto *cancel = shown->findChild<QPushButton *>();
        if (cancel && cancel->isVisible()) {
            QTest::mouseClick(cancel, Qt::LeftButton);
            pressed = true;
        }
    }

    QStringList labels;
    QList<QPair<int, int>> bars; // value, maximum
    bool pressed = false;

private:
    int m_cancelAtDone;
    tv::WaitProgress *m_previous = nullptr;
};

} // namespace

class TestCompileAllProgress : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_project;
    int m_delay = 0;

    MainWindow &window() { return m_shell->window(); }
    QStringList output() { return window().outputDock()->messages(); }
    QByteArray projectBytes()
    {
        QFile f(m_project);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init()
    {
        m_delay = tv::GuiWorkProgress::delayMs();
        // Shown from the start: the small project is quick to check.
        tv::GuiWorkProgress::setDelayMs(0);
        m_shell = std::make_unique<shelltest::Shell>();
        m_project = m_shell->home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(m_project, QString(), QStringLiteral("0"),
                                       {"MAIN", "SUB1", "SUB2", "SUB3"}));
        window().show();
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        QVERIFY(window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("SUB3")));
        window().menuFile()->setSaveEnabled(true);
    }
    void cleanup()
    {
        tv::GuiWorkProgress::setDelayMs(m_delay);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(window().actionFile()->closeAction());
        }
        m_shell.reset();
    }

    void showsEachProgram()
    {
        tvtest::ScriptedWaitProgress progress;
        TV_TRIGGER(window().actionPlc()->compileAllAction);
        QCOMPARE(progress.begins, QStringList{"Compiling programs ..."});
        QCOMPARE(progress.ends, 1);
        using Report = QPair<int, int>;
        QCOMPARE(progress.reports,
                 (QList<Report>{Report(0, 4), Report(1, 4), Report(2, 4), Report(3, 4)}));
        QCOMPARE(output().last(), QString("Compile succeed ."));
        QVERIFY(!window().menuFile()->isSaveEnabled()); // saved
    }

    // Cancel after the first program (data: of the four): no result, nothing saved.
    void cancelOnTheBox_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("after the first program") << 1;
        QTest::newRow("before the last program") << 3;
    }
    void cancelOnTheBox()
    {
        QFETCH(int, at);
        const QByteArray before = projectBytes();
        QVERIFY(!before.isEmpty());
        BoxPressedAt box(at);
        TV_TRIGGER(window().actionPlc()->compileAllAction);
        QVERIFY(box.pressed);
        QCOMPARE(box.labels, QStringList{"Compiling programs ..."});
        // The bar counted the programs up to the press, and the box is gone.
        QCOMPARE(box.bars.size(), at + 1);
        QCOMPARE(box.bars.last(), qMakePair(at, 4));
        QVERIFY(!box.box());
        const QStringList out = output();
        QCOMPARE(out.last(), QString("Compile cancelled ."));
        QVERIFY2(!out.contains("Compile succeed .") && !out.contains("Compile failed ."),
                 qPrintable(out.join('|')));
        QVERIFY(window().menuFile()->isSaveEnabled());
        QCOMPARE(projectBytes(), before);
    }
};

TV_TEST_CLASS(TestCompileAllProgress)
#include "tst_compileprogress.moc"
