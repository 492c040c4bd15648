// The main road as a new user walks it, for RZ30, QV20, RZ50 and RZ60: File > New, a
// program typed into the ladder view, Compile, PLC Write, Run, monitoring, PLC Read into
// another new project, Verify and Simulate, against the controller emulator over TCP.
// With TOLVEX_ROAD_SHOTS set, the main window is kept as a picture at each stage in that
// folder (tests/road/screenshot.sh runs it under a virtual X server).
#include "../shell/shellfixture.h"

#include "actiondebug.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "communication.h"
#include "controller.h"
#include "codearea.h"
#include "codeareamodel.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderdata.h"
#include "linksettings.h"
#include "linktest.h"
#include "mainwindow.h"
#include "menuplcwritedialog.h"
#include "middlewin.h"
#include "moduleconfigchilddlg.h"
#include "moduleconfigdlg.h"
#include "newprojectdlg.h"
#include "outputdock.h"
#include "parametersections.h"
#include "plc.h"
#include "systemparameterrules.h"
#include "programtableview.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "project.h"
#include "readprojectdlg.h"
#include "scriptedinteraction.h"
#include "simthread.h"
#include "simulateplcstatedlg.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "systemparameterdlg.h"
#include "ui_systemparameterdlg.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"
#include "verifyprojectdlg.h"
#include "verifyresultdlg.h"
#include "widgetinteraction.h"
#include "buttonstabledock.h"
#include "keeppicture.h"
#include "monitordock.h"
#include "roadshell.h"
#include "widgetinteraction.h"
#include "useraction.h"

#include <functional>
#include <QAction>
#include <QAbstractButton>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QApplication>
#include <QDockWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QGuiApplication>
#include <QTest>
#include "mdiwindowbase.h"
#include <QWindow>
#include <QToolButton>

#include <memory>

using linktest::answerProgress;
using roadtest::elementOf;
using roadtest::mainBlock;
using roadtest::mainProgram;
using roadtest::programList;
using roadtest::readThroughMenu;
using roadtest::RoadShell;
using roadtest::transferThroughMenu;
using roadtest::writeThroughMenu;
using shelltest::buttonOf;
using shelltest::waitClosed;
using tvemu::Controller;
using tvemu::ControllerConfig;

namespace {

// The program as the user types it, one instruction per key press and dialog.
const QStringList kTyped{"LD X0", "OUT Y0", "LD X1", "MOV K5 D10"};

// Puts the English interface back however a test ends: the tests run in English.
struct EnglishAgain
{
    MainWindow &w;
    explicit EnglishAgain(MainWindow &window)
        : w(window)
    {}
    ~EnglishAgain() { w.switchLanguage(0); }
};

// A left click on the project tree's item of that text.
bool clickTreeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> found =
        tree->getModel()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    tree->scrollTo(found.first()->index());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(found.first()->index()).center());
    return true;
}

} // namespace

// PLC > Verify of parameters and program; the two outcomes of the result dialog.
QStringList verifyThroughMenu(MainWindow &w)
{
    transferThroughMenu<verifyProjectDlg>(w.actionPlc()->verifyAction);
    auto *results = w.findChild<verifyResultDlg *>();
    if (!results || !QTest::qWaitFor([results] { return results->isVisible(); }, tvtest::waitMs()))
        return {QStringLiteral("<no result>")};
    QStringList outcome;
    for (int r = 0; r < 2; ++r)
        outcome << (results->table()->item(r, 4) ? results->table()->item(r, 4)->text()
                                                 : QString());
    tvtest::keepPicture(results, QStringLiteral("verify-result"));
    results->hide();
    return outcome;
}

class TestMainRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoadShell> m_road;
    QString m_model;
    int m_shot = 0;

    MainWindow &window() { return m_road->window(); }

    // A picture of the main window at this stage; the first model's stages that the user
    // guide shows are kept under the guide's name too.
    void keep(const QString &stage, const QString &guideName = QString())
    {
        keepWidget(&window(), stage, guideName);
    }
    void keepWidget(QWidget *w, const QString &stage, const QString &guideName = QString())
    {
        if (tvtest::pictureFolder().isEmpty())
            return;
        tvtest::keepPicture(
            w, QStringLiteral("%1-%2-%3").arg(m_model).arg(++m_shot, 2, 10, QChar('0')).arg(stage));
        if (!guideName.isEmpty() && m_model == QLatin1String("RZ30"))
            tvtest::keepPicture(w, guideName);
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
    }
    void init()
    {
        m_road = std::make_unique<RoadShell>();
        m_shot = 0;
    }
    void cleanup() { m_road.reset(); }

    void road_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("capacity"); // the controller's program capacity in steps
        QTest::newRow("RZ30") << "RZ30" << 64000;
        QTest::newRow("QV20") << "QV20" << 64000;
        QTest::newRow("RZ50") << "RZ50" << 1024000;
        QTest::newRow("RZ60") << "RZ60" << 4096000;
    }
    void road()
    {
        QFETCH(QString, model);
        QFETCH(int, capacity);
        m_model = model;
        ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        cfg.capacitySteps = qMin(capacity, 128000); // the most the parameter word holds
        Controller &controller = m_road->controller();
        controller.reset(cfg);
        // The downloaded program's logic as the controller would run it: Y0 follows X0.
        controller.setScan([](Controller &c) {
            c.setDevice(QStringLiteral("Y"), 0, c.device(QStringLiteral("X"), 0));
        });

        MainWindow &w = window();
        // A QV20 project is made from the QV family's QV20-32; the link stays on the emulator.
        const auto newProject = [this, &model](const QString &name) {
            if (!model.startsWith(QLatin1String("QV")))
                return m_road->newProject(name, model);
            const QString folder = m_road->shell().home().path("projects");
            QDir().mkpath(folder);
            if (!m_road->shell().newThroughFileMenu(folder, name, QStringLiteral("QV series"),
                                                    model + QStringLiteral("-32")))
                return false;
            communication::instance()->setLinkType(4);
            return project::instance()->isQV20();
        };
        QVERIFY(newProject(QStringLiteral("Road") + model));
        // An RZ50-series project keeps MAIN in a function-block window.
        programWnd *main = mainProgram(w);
        fbProgramWnd *block = mainBlock(w);
        QVERIFY(isRZ50Series() ? block != nullptr : main != nullptr);
        QWidget *mainShown = main ? static_cast<QWidget *>(main) : block;
        TV_TRY_VERIFY(mainShown->isVisible());
        QWidget *view = main ? static_cast<QWidget *>(main->getTableView())
                             : block->contentFrame()->item(0)->codeArea();
        QVERIFY(view && view->isVisible());
        keep(QStringLiteral("new-project"), QStringLiteral("new-project"));

        QVERIFY(m_road->typeProgram(kTyped));
        QCOMPARE(programList(w).join(QLatin1Char('|')), kTyped.join(QLatin1Char('|')));
        keep(QStringLiteral("typed"), QStringLiteral("ladder-editor"));
        if (block && model == QLatin1String("RZ50"))
            tvtest::keepPicture(&w, QStringLiteral("function-block-network"));

        // Compile
        TV_TRIGGER(w.actionPlc()->compileAction);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Compile succeed .")),
                 qPrintable(w.outputDock()->messages().join('\n')));
        keep(QStringLiteral("compiled"), QStringLiteral("compiled"));

        // PLC Write: parameter and program.
        {
            tvtest::ScriptedInteraction ui;
            QString shownSize, shownCapacity;
            ui.answerDialog([&](QDialog *d) {
                d->show();
                auto *write = qobject_cast<MenuPLCWriteDialog *>(d);
                if (!write)
                    return int(QDialog::Rejected);
                buttonOf(d, QStringLiteral("Parameter and Program"))->click();
                shownSize = write->programSizeLabel()->text();
                shownCapacity = write->capacityLabel()->text();
                keepDialog(d, QStringLiteral("plc-write"), QStringLiteral("plc-write"));
                answerProgress(ui);
                write->executeButton()->click();
                return waitClosed(d);
            });
            TV_TRIGGER(w.actionPlc()->writeAction);
            QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                     qPrintable(ui.messageTexts().join('\n') + '\n' +
                                w.outputDock()->messages().join('\n')));
            QCOMPARE(shownCapacity.toInt(), capacity);
            QVERIFY(shownSize.toInt() > 0);
            QVERIFY(controller.writeCompleteCount() > 0);
        }
        keep(QStringLiteral("written"));

        // Run, then monitoring: the controller's X0 on turns its Y0 on.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::Yes);
            TV_TRIGGER(w.actionPlc()->runAction);
            QVERIFY(controller.running());
        }
        ActionDebug *debug = w.actionDebug();
        debug->monitoringAction->setChecked(true);
        QVERIFY(debug->monitoringAction->isChecked());
        instructionBaseClass *coil = elementOf(w, QStringLiteral("OUT Y0"));
        QVERIFY(coil);
        TV_TRY_VERIFY(communication::instance()->isRunning());
        // The value the view shows beside the coil.
        const auto shown = [coil] {
            QStringList values;
            coil->getMonitorValues(values);
            return values.join(QLatin1Char(','));
        };
        TV_TRY_COMPARE(shown(), QString("0"));
        controller.setDevice(QStringLiteral("X"), 0, 1);
        TV_TRY_COMPARE(shown(), QString("1"));
        keep(QStringLiteral("monitoring"), QStringLiteral("online-monitoring"));
        debug->monitoringAction->setChecked(false);
        TV_TRY_VERIFY(!communication::instance()->isRunning());

        // PLC Read into a new project gives the same list back.
        const QStringList written = programList(w);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No); // the first project is not saved
            QVERIFY(newProject(QStringLiteral("Back") + model));
        }
        QCOMPARE(programList(w), QStringList());
        QVERIFY2(readThroughMenu(w), qPrintable(w.outputDock()->messages().join('\n')));
        QCOMPARE(programList(w).join(QLatin1Char('|')), written.join(QLatin1Char('|')));
        keep(QStringLiteral("read-back"));

        // Verify right after the read: program and configuration conform.
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "fit"}));
        keep(QStringLiteral("verified"));

        // Simulate: Y0 follows X0, D10 becomes 5.
        debug->simulatingAction->setChecked(true);
        QVERIFY(debug->simulatingAction->isChecked());
        simulaterThread *sim = simulaterThread::instance();
        QVERIFY(sim);
        TV_TRY_VERIFY(sim->scanCount() > 2);
        auto read = [sim](const char *letter, int number) {
            qint32 v = 0;
            sim->readDevice(QString::fromLatin1(letter), number, 1, &v);
            return v & 0xFFFF;
        };
        QCOMPARE(read("Y", 0), 0);
        // What the view shows beside the coil and the move, from the simulator's memory.
        const auto shownBy = [&w](const QString &line) {
            QStringList values;
            if (instructionBaseClass *e = elementOf(w, line))
                e->getMonitorValues(values);
            return values.join(QLatin1Char(','));
        };
        TV_TRY_COMPARE(shownBy(QStringLiteral("OUT Y0")), QString("0"));
        const qint32 on = 1, off = 0;
        sim->writeDevice(QStringLiteral("X"), 0, 1, &on);
        TV_TRY_COMPARE(read("Y", 0), 1);
        TV_TRY_COMPARE(shownBy(QStringLiteral("OUT Y0")), QString("1"));
        sim->writeDevice(QStringLiteral("X"), 1, 1, &on);
        TV_TRY_COMPARE(read("D", 10), 5);
        TV_TRY_COMPARE(shownBy(QStringLiteral("MOV K5 D10")).section(QLatin1Char(','), -1),
                       QString("5"));
        keep(QStringLiteral("simulating"), QStringLiteral("simulator"));
        sim->writeDevice(QStringLiteral("X"), 0, 1, &off);
        TV_TRY_COMPARE(read("Y", 0), 0);
        debug->simulatingAction->setChecked(false);
    }

    // An RZ60 project's tree has EtherCat Config; a click opens the EtherCAT network dialog.
    void etherCatConfigFromTree()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Network"), QStringLiteral("RZ60")));
        tvtest::ScriptedInteraction ui;
        QString shown;
        ui.answerDialog([&shown](QDialog *d) {
            shown = QString::fromLatin1(d->metaObject()->className());
            d->resize(1000, 640);
            tvtest::keepPicture(d, QStringLiteral("ethercat-config"));
            return int(QDialog::Rejected);
        });
        QVERIFY(clickTreeItem(w, QStringLiteral("EtherCat Config")));
        QCOMPARE(shown, QStringLiteral("EtherCatDlg"));
    }

private:
    void keepDialog(QDialog *d, const QString &stage, const QString &guideName = QString())
    {
        keepWidget(d, stage, guideName);
    }
};

// Faults found on the road, each where the user meets it.
class TestRoadFaults : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

private:
    // A local symbol table with a note, inserted from the tree's context menu.
    void addNotedSymbol(MainWindow &w)
    {
        tvtest::ScriptedInteraction ui;
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        const QList<QStandardItem *> items = tree->getModel()->findItems(
            QStringLiteral("Symbol Table"), Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!items.isEmpty());
        tree->scrollTo(items.first()->index());
        tree->setCurrentIndex(items.first()->index());
        ui.answerMenu(QStringLiteral("Insert Symbol Table"));
        emit tree->customContextMenuRequested(tree->visualRect(items.first()->index()).center());
        TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        auto *global = qobject_cast<symbolWnd *>(w.middleWin()->getFirstSymbolWnd());
        symbolWnd *local = nullptr;
        for (MdiWindowBase *b : w.middleWin()->getWndList())
            if (auto *t = qobject_cast<symbolWnd *>(b))
                if (t->isLocalSymbolTable() && t != global)
                    local = t;
        QVERIFY(local && local->tableView());
        local->tableView()->editContent(0, 1, QStringLiteral("X1"));
        local->tableView()->editContent(0, 2, QStringLiteral("lamp test"));
    }

    // An RZ30 project with MAIN written to the controller (and a noted symbol when
    // asked), saved, closed, and given a system parameter file whose RUN input the model
    // does not take. path gets the project file, refused the file's bytes.
    void makeRefusedParameterProject(bool notes, QString &path, QByteArray &refused)
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Kept"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(writeThroughMenu(w));
        if (notes)
            addNotedSymbol(w);
        if (QTest::currentTestFailed())
            return;
        path = project::instance()->path();
        const SystemParameter defaults = specificPLC::instance()->defaultSystemParameter();
        {
            tvtest::ScriptedInteraction ui;
            w.setProjectModified();
            TV_TRIGGER(w.actionFile()->saveAction());
            TV_TRIGGER(w.actionFile()->closeAction());
        }
        QVERIFY(!project::instance());
        QStringList texts = sysparam::sectionTexts(defaults, true);
        texts[14] = QStringLiteral("X020");
        const QString folder = m_road->shell().home().path("section");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(paramsections::writeSystemParameterSection(folder, QString(), texts));
        refused = shelltest::bytesOf(paramsections::systemParameterPath(folder));
        // In place of the parameters the save wrote: a project file holds a member once.
        QList<shelltest::Member> all;
        for (const shelltest::Member &m : shelltest::members(path))
            if (m.name != QLatin1String("SystemParamter.syc"))
                all << m;
        all << shelltest::Member{QStringLiteral("SystemParamter.syc"), refused};
        QFile container(path);
        QVERIFY(container.open(QIODevice::WriteOnly));
        QDataStream out(&container);
        for (const shelltest::Member &m : all)
            out << m.name << m.data;
        QCOMPARE(out.status(), QDataStream::Ok);
    }

private slots:
    // A system parameter file refused at open is told in a message as the project
    // opens, and a PLC Write refused for the defaults that stand in for it names it. With
    // System Parameter not ticked the defaults go nowhere: the notes are measured against
    // the controller's capacity, and the refusal does not name the refused file.
    void refusedParametersToldAndNamedByWrite_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("System Parameter ticked") << true;
        QTest::newRow("System Parameter not ticked") << false;
    }
    void refusedParametersToldAndNamedByWrite()
    {
        QFETCH(bool, ticked);
        QString path;
        QByteArray refused;
        makeRefusedParameterProject(true, path, refused);
        if (QTest::currentTestFailed())
            return;
        MainWindow &w = m_road->window();
        {
            tvtest::ScriptedInteraction ui;
            ui.answerText(path);
            TV_TRIGGER(w.actionFile()->openAction());
            QVERIFY(project::instance());
            QVERIFY2(ui.messageTexts().join('\n').contains(
                         QStringLiteral("RUN input \"X020\": not an input of the list")),
                     qPrintable(ui.messageTexts().join('\n')));
        }
        w.outputDock()->clearMessages();
        QStringList shown;
        transferThroughMenu<MenuPLCWriteDialog>(
            w.actionPlc()->writeAction,
            [ticked](MenuPLCWriteDialog *write) {
                QCheckBox *notes = write->checkBox(MenuPLCWriteDialog::AnnotationBox);
                if (!notes->isChecked())
                    notes->click();
                QCheckBox *parameters = write->checkBox(MenuPLCWriteDialog::ParamBox);
                if (parameters->isChecked() != ticked)
                    parameters->click();
                QCOMPARE(parameters->isChecked(), ticked);
            },
            &shown);
        const QString said = shown.join('\n');
        const QString lead = QStringLiteral(
            "The system parameters of this project could not be read when it was opened (RUN "
            "input \"X020\": not an input of the list); the defaults apply in their place.\n"
            "Please set them again in System Parameter.\n");
        const QString refusal = QStringLiteral(
            "Unable to write is greater than the memory card capacity data. \nPlease make sure "
            "the storage capacity of PLC parameter Settings.");
        QVERIFY2(said.contains(QStringLiteral("Tip: ") + (ticked ? lead : QString()) + refusal),
                 qPrintable(said));
        QCOMPARE(said.contains(QStringLiteral("could not be read when it was opened")), ticked);
        QVERIFY(w.outputDock()->messages().contains(QStringLiteral("Download failed .")));
    }

    // PLC Read into a project whose system parameter file was refused takes the
    // controller's parameters in its place: Save writes them, not the refused file.
    void readReplacesRefusedParameters()
    {
        QString path;
        QByteArray refused;
        makeRefusedParameterProject(false, path, refused);
        if (QTest::currentTestFailed())
            return;
        MainWindow &w = m_road->window();
        {
            tvtest::ScriptedInteraction ui;
            ui.answerText(path);
            TV_TRIGGER(w.actionFile()->openAction());
        }
        QVERIFY(project::instance());
        QVERIFY(readThroughMenu(w));
        {
            tvtest::ScriptedInteraction ui;
            w.setProjectModified();
            TV_TRIGGER(w.actionFile()->saveAction());
        }
        const QByteArray saved = shelltest::memberData(path, QStringLiteral("SystemParamter.syc"));
        QVERIFY(!saved.isEmpty());
        QVERIFY(saved != refused);
        const QString folder = m_road->shell().home().path("saved");
        QVERIFY(shelltest::putFile(folder + QStringLiteral("/SystemParamter.syc"), saved));
        QStringList texts;
        QCOMPARE(paramsections::readSystemParameterSection(folder, QString(), texts),
                 paramsections::ReadResult::Ok);
        QVERIFY(specificPLC::instance()->systemParameterProblems(texts).isEmpty());
        QVERIFY(texts.value(14) != QStringLiteral("X020"));
    }

    // A new project and an opened one (no file holds system parameters) carry the
    // model's program capacity, so that the write dialog does not refuse every program.
    void projectsCarryTheModelCapacity()
    {
        specificPLC *plc = specificPLC::instance();
        plc->setSystemParameter(SystemParameter());
        QVERIFY(m_road->newProject(QStringLiteral("Fresh"), QStringLiteral("RZ30")));
        SystemParameter p;
        plc->getSystemParameter(p);
        QCOMPARE(p.capacity, 64000);
        QCOMPARE(p.latchRanges[0].latchStart, 500);

        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(m_road->window().actionFile()->closeAction());
        QVERIFY(!project::instance());
        plc->setSystemParameter(SystemParameter());
        const QString path = m_road->shell().home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(m_road->shell().openThroughFileMenu(path));
        plc->getSystemParameter(p);
        QCOMPARE(p.capacity, 64000);
    }

    // PLC Read into the open project replaces its MAIN with the controller's program,
    // and Verify right afterwards finds program and configuration conforming.
    void readIntoTheOpenProject()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Open"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(writeThroughMenu(w));
        QVERIFY(m_road->typeProgram({"LD X2", "OUT Y2"}));
        QCOMPARE(programList(w), QStringList({"LD X0", "OUT Y0", "LD X2", "OUT Y2"}));
        QVERIFY(readThroughMenu(w));
        QCOMPARE(programList(w), QStringList({"LD X0", "OUT Y0"}));
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "fit"}));
    }

    // The ladder view keeps its sideways position, network numbers and first column in
    // sight, while the cursor stays in sight: on a click on a network's note bar, and
    // with the cursor on it when monitoring starts, the Monitor list opens or the
    // language changes.
    void ladderViewKeepsItsSidewaysPosition_data()
    {
        QTest::addColumn<QString>("step");
        for (const char *step : {"note bar", "monitoring", "monitor list", "language"})
            QTest::newRow(step) << QString::fromLatin1(step);
    }
    void ladderViewKeepsItsSidewaysPosition()
    {
        QFETCH(QString, step);
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Aside"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        if (step == QLatin1String("monitoring"))
            QVERIFY(writeThroughMenu(w));
        programTableView *view = mainProgram(w)->getTableView();
        if (step == QLatin1String("monitor list")) {
            // The list takes its room from the view only where no other window holds its
            // place: the windows there are closed first, from the View menu.
            for (QDockWidget *other : w.findChildren<QDockWidget *>())
                if (other != w.monitorDock() && other->isVisible() &&
                    w.dockWidgetArea(other) == w.dockWidgetArea(w.monitorDock()))
                    TV_TRIGGER(other->toggleViewAction());
            QApplication::processEvents();
        }
        const int height = view->viewport()->height();
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
        // The note bar: the header row of the first network, clicked on its note beside
        // the fold box.
        view->scrollToTop();
        QApplication::processEvents();
        const QModelIndex bar = view->model()->index(0, 3);
        QCOMPARE(view->getNetworkData()->rowAt(0)->kind(), ladderRow::Header);
        const auto inSight = [view] {
            return view->horizontalScrollBar()->value() == 0 &&
                   view->columnViewportPosition(0) == 0 && view->columnViewportPosition(1) > 0;
        };
        QVERIFY(inSight());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(bar).center());
        QCOMPARE(view->currentIndex().row(), bar.row());
        if (step != QLatin1String("note bar")) {
            // Each step on its own: the view as it was before the click.
            view->horizontalScrollBar()->setValue(0);
            QVERIFY(inSight());
        }
        if (step == QLatin1String("monitoring")) {
            ActionDebug *debug = w.actionDebug();
            debug->monitoringAction->setChecked(true);
            TV_TRY_VERIFY(communication::instance()->isRunning());
            // The view shows the controller's values.
            instructionBaseClass *coil = elementOf(w, QStringLiteral("OUT Y0"));
            QVERIFY(coil);
            TV_TRY_VERIFY([coil] {
                QStringList values;
                coil->getMonitorValues(values);
                return !values.isEmpty();
            }());
            const bool kept = inSight();
            debug->monitoringAction->setChecked(false);
            TV_TRY_VERIFY(!communication::instance()->isRunning());
            QVERIFY(kept);
        } else if (step == QLatin1String("monitor list")) {
            QVERIFY(!w.monitorDock()->isVisible());
            TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
            QVERIFY(w.monitorDock()->isVisible());
            QApplication::processEvents();
            // The view was laid out anew in less room.
            QVERIFY2(
                view->viewport()->height() < height,
                qPrintable(QStringLiteral("%1 %2").arg(view->viewport()->height()).arg(height)));
        } else if (step == QLatin1String("language")) {
            QVERIFY(roadtest::chooseLanguage(w, 1));
            const EnglishAgain english(w);
            QApplication::processEvents();
            QVERIFY(inSight());
            QVERIFY(roadtest::chooseLanguage(w, 0));
            QApplication::processEvents();
        }
        QVERIFY(inSight());
    }

    // The same where the ladder is wider than the view and a network's note bar is
    // narrower than the view but reaches past its right edge (a wide main window): the
    // fourth network's bar clicked, and monitoring started with the cursor on it; the
    // next click on the first contact lands on it.
    void ladderViewKeepsItsSidewaysPositionBesideALongNoteBar_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("monitoring");
        // Where the view's right edge falls between the bar's width and its right end,
        // in hundredths of that span.
        QTest::addColumn<int>("edge");
        for (const char *model : {"RZ30", "QV20"})
            for (const bool monitoring : {false, true})
                for (const int edge : {5, 50, 95})
                    QTest::addRow("%s %s, edge at %d%%", model,
                                  monitoring ? "monitoring" : "note bar", edge)
                        << QString::fromLatin1(model) << monitoring << edge;
    }
    void ladderViewKeepsItsSidewaysPositionBesideALongNoteBar()
    {
        QFETCH(QString, model);
        QFETCH(bool, monitoring);
        QFETCH(int, edge);
        MainWindow &w = m_road->window();
        if (model == QLatin1String("QV20")) {
            ControllerConfig cfg;
            cfg.model = model;
            cfg.points = 32;
            m_road->controller().reset(cfg);
            const QString folder = m_road->shell().home().path("projects");
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(m_road->shell().newThroughFileMenu(folder, QStringLiteral("Wide"),
                                                       QStringLiteral("QV series"),
                                                       QStringLiteral("QV20-32")));
            communication::instance()->setLinkType(4); // Ethernet, as the emulator listens
        } else {
            QVERIFY(m_road->newProject(QStringLiteral("Wide"), model));
        }
        QStringList lines;
        for (int n = 0; n < 4; ++n) {
            lines << QStringLiteral("//note %1").arg(n + 1) << QStringLiteral("LD X%1").arg(n);
            for (int k = 1; k < 14; ++k)
                lines << QStringLiteral("AND M%1").arg(n * 20 + k);
            lines << QStringLiteral("OUT Y%1").arg(n);
        }
        auto *exchange = dynamic_cast<ProgramExchangeOps *>(mainProgram(w));
        QVERIFY(exchange);
        QCOMPARE(exchange->importProgram(0, QString(), lines), QString());
        if (monitoring)
            QVERIFY(writeThroughMenu(w));
        programTableView *view = mainProgram(w)->getTableView();
        TV_TRY_VERIFY(view->isVisible());
        int header = -1, seen = 0;
        for (int r = 0; r < view->model()->rowCount() && header < 0; ++r)
            if (view->getNetworkData()->rowAt(r)->kind() == ladderRow::Header && ++seen == 4)
                header = r;
        QVERIFY(header > 0);
        const QModelIndex bar = view->model()->index(header, 2);
        const QModelIndex contact = view->model()->index(header + 1, 1);
        // The window sized so that the bar fits in the view but ends beyond its edge.
        view->horizontalScrollBar()->setValue(0);
        const QRect span = view->visualRect(bar);
        const int target = span.width() + (span.right() - span.width()) * edge / 100;
        w.resize(w.width() + target - view->viewport()->width(), w.height());
        TV_TRY_VERIFY(view->viewport()->width() >= span.width() &&
                      view->viewport()->width() <= span.right());
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
        static_cast<QTableView *>(view)->scrollTo(contact);
        view->horizontalScrollBar()->setValue(0);
        const auto inSight = [view] {
            return view->horizontalScrollBar()->value() == 0 &&
                   view->columnViewportPosition(0) == 0 && view->columnViewportPosition(1) > 0;
        };
        QVERIFY(inSight());

        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(bar).center());
        QCOMPARE(view->currentIndex().row(), header);
        QVERIFY(inSight());
        if (monitoring) {
            ActionDebug *debug = w.actionDebug();
            QVERIFY(debug->monitoringAction->isEnabled());
            debug->monitoringAction->trigger();
            TV_TRY_VERIFY(communication::instance()->isRunning());
            instructionBaseClass *coil = elementOf(w, QStringLiteral("OUT Y3"));
            QVERIFY(coil);
            TV_TRY_VERIFY([coil] {
                QStringList values;
                coil->getMonitorValues(values);
                return !values.isEmpty();
            }());
            const bool kept = inSight();
            debug->monitoringAction->trigger();
            TV_TRY_VERIFY(!communication::instance()->isRunning());
            QVERIFY(kept);
        }
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(contact).center());
        QCOMPARE(view->currentIndex(), contact);
        const instructionBaseClass *e =
            view->getNetworkData()
                ->cellAt(view->currentDataRow(), view->currentDataColumn())
                ->element();
        QVERIFY(e);
        QCOMPARE(e->operands().value(0), QStringLiteral("X3"));
    }

    // An instruction typed as fast as the event queue allows: the keys after the first
    // reach the window-system path while the instruction dialog is still opening.
    void typedInstructionKeepsEveryKey()
    {
        // The program's real dialogs; a message is only recorded, so a fault ends the test.
        struct RealDialogs : tv::WidgetInteraction
        {
            QStringList messages;
            int message(QWidget *, MessageKind, const QString &, const QString &text, int,
                        int) override
            {
                messages << text;
                return Ok;
            }
        } real;
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Typed"), QStringLiteral("RZ30")));
        programTableView *view = mainProgram(w)->getTableView();
        QVERIFY(view);
        w.activateWindow();
        view->setFocus();
        TV_TRY_VERIFY(QGuiApplication::focusWindow() == w.windowHandle() && view->hasFocus());
        QVERIFY(!view->getNetworkData()->cellAt(view->currentDataRow(), 1)->element());

        tv::UserInteraction *before = tv::UserInteraction::install(&real);
        bool typedBeforeFocus = false;
        bool sent = false;
        QString typed;
        // Runs inside the dialog's opening, before it has become the focus window.
        QTimer::singleShot(0, [&] {
            QWindow *focus = QGuiApplication::focusWindow();
            typedBeforeFocus = focus && !qobject_cast<QDialog *>(QApplication::activeWindow());
            for (const Qt::Key key : {Qt::Key_D, Qt::Key_Space, Qt::Key_X, Qt::Key_0})
                QTest::keyClick(QGuiApplication::focusWindow(), key);
            sent = true;
        });
        // Once the dialog has the keyboard: Return, then Escape should it stay open.
        QTimer closer;
        int presses = 0;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeWindow());
            QWindow *focus = QGuiApplication::focusWindow();
            if (!sent || !dialog || !focus || focus != dialog->windowHandle())
                return;
            if (presses++ == 0) {
                if (auto *edit = dialog->findChild<QLineEdit *>())
                    typed = edit->text();
                QTest::keyClick(focus, Qt::Key_Return);
            } else {
                QTest::keyClick(focus, Qt::Key_Escape);
            }
        });
        closer.start(10);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_L);
        closer.stop();
        tv::UserInteraction::install(before);

        QVERIFY(typedBeforeFocus);
        QCOMPARE(typed, QStringLiteral("ld x0"));
        QCOMPARE(real.messages, QStringList());
        QVERIFY(elementOf(w, QStringLiteral("LD X0")));
    }

    // Every key of "ld x0" and the Return queued for the main window at once, before the
    // first one opens the instruction dialog: the ladder gets the whole instruction.
    void typedInstructionKeepsEveryQueuedKey()
    {
        struct RealDialogs : tv::WidgetInteraction
        {
            QStringList messages;
            int message(QWidget *, MessageKind, const QString &, const QString &text, int,
                        int) override
            {
                messages << text;
                return Ok;
            }
        } real;
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Queued"), QStringLiteral("RZ30")));
        programTableView *view = mainProgram(w)->getTableView();
        w.activateWindow();
        view->setFocus();
        TV_TRY_VERIFY(QGuiApplication::focusWindow() == w.windowHandle() && view->hasFocus());
        QWindow *window = w.windowHandle();
        const auto openDialog = [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(top))
                    if (d->isVisible())
                        return d;
            return static_cast<QDialog *>(nullptr);
        };
        tv::UserInteraction *before = tv::UserInteraction::install(&real);
        const auto post = [window](Qt::Key key, const QString &text) {
            for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(window, new QKeyEvent(t, key, Qt::NoModifier, text));
        };
        QString typed = QStringLiteral("<no dialog>");
        bool done = false;
        post(Qt::Key_L, QStringLiteral("l"));
        post(Qt::Key_D, QStringLiteral("d"));
        post(Qt::Key_Space, QStringLiteral(" "));
        post(Qt::Key_X, QStringLiteral("x"));
        post(Qt::Key_0, QStringLiteral("0"));
        // Runs in the queue's order, after the keys: what the dialog's line holds.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                if (QDialog *d = openDialog())
                    if (auto *edit = d->findChild<QLineEdit *>())
                        typed = edit->text();
            },
            Qt::QueuedConnection);
        post(Qt::Key_Return, QStringLiteral("\r"));
        // Then a dialog still open (the instruction refused) is closed.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                if (QDialog *d = openDialog())
                    d->reject();
                done = true;
            },
            Qt::QueuedConnection);
        TV_TRY_VERIFY(done && !openDialog());
        tv::UserInteraction::install(before);

        QCOMPARE(typed, QStringLiteral("ld x0"));
        QCOMPARE(real.messages, QStringList());
        QVERIFY(elementOf(w, QStringLiteral("LD X0")));
    }

    // The Chinese Quick Button labels break a line only where one line would not fit
    // the button.
    void quickButtonsInChineseKeepTheirLines()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Quick"), QStringLiteral("RZ30")));
        QVERIFY(roadtest::chooseLanguage(w, 1));
        const EnglishAgain english(w);
        QCOMPARE(w.quickButtonDock()->windowTitle(), QStringLiteral("快捷按钮"));
        const QList<QToolButton *> buttons = w.quickButtonDock()->findChildren<QToolButton *>();
        QCOMPARE(buttons.size(), 10);
        QStringList broken;
        for (QToolButton *b : buttons) {
            QString oneLine = b->text();
            oneLine.remove(QLatin1Char('\n'));
            if (oneLine != b->text() &&
                QFontMetrics(b->font()).horizontalAdvance(oneLine) < b->width() - 8)
                broken << b->text();
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(" | "))));
    }

    // In the Chinese interface Qt's own texts are Chinese too: the Yes, No and Cancel of
    // the question File > Close asks about a changed project, shown by the real message box.
    void qtButtonsReadChinese()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Buttons"), QStringLiteral("RZ30")));
        QVERIFY(roadtest::chooseLanguage(w, 1));
        const EnglishAgain english(w);
        w.setProjectModified();
        tv::WidgetInteraction real;
        tv::UserInteraction *before = tv::UserInteraction::install(&real);
        QStringList buttons;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&buttons] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->button(QMessageBox::No)->click();
        });
        look.start(tvtest::scaledMs(50));
        const bool closing = tvtest::triggerAsUser(w.actionFile()->closeAction());
        look.stop();
        tv::UserInteraction::install(before);
        QVERIFY(closing);
        buttons.sort();
        QCOMPARE(buttons, QStringList({"取消", "否(&N)", "是(&Y)"}));
        QVERIFY(!project::instance());
    }

    // The Verify dialog shows its controller picture whole, beside the "Parameter and
    // Program" button, not under it.
    void verifyPictureBesideItsButton()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Picture"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(writeThroughMenu(w));
        QRect picture, drawn, button;
        roadtest::transferThroughMenu<verifyProjectDlg>(
            w.actionPlc()->verifyAction, [&](verifyProjectDlg *d) {
                for (QLabel *l : d->findChildren<QLabel *>())
                    if (l->window() == d && l->isVisible() &&
                        !l->pixmap(Qt::ReturnByValue).isNull()) {
                        picture = l->geometry();
                        drawn = QRect(l->pos(), l->pixmap(Qt::ReturnByValue).size());
                    }
                button = buttonOf(d, QStringLiteral("Parameter and Program"))->geometry();
            });
        QVERIFY(picture.isValid() && button.isValid());
        QVERIFY2(picture.contains(drawn),
                 qPrintable(QStringLiteral("picture %1 px wide in a place of %2")
                                .arg(drawn.width())
                                .arg(picture.width())));
        QVERIFY(!picture.intersects(button));
        if (auto *results = w.findChild<verifyResultDlg *>())
            results->hide();
    }

    // Last Verify Result follows the language chosen in Setting > Option: its title,
    // labels, headers and rows, the outcomes among them.
    void verifyResultFollowsTheLanguage()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Tongue"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(writeThroughMenu(w));
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "fit"}));
        auto *results = w.findChild<verifyResultDlg *>();
        QVERIFY(results);
        const auto texts = [results] {
            QStringList out{results->windowTitle()};
            for (QLabel *l : results->findChildren<QLabel *>())
                out << l->text();
            QTableWidget *t = results->table();
            for (int c = 0; c < t->columnCount(); ++c)
                out << t->horizontalHeaderItem(c)->text();
            for (int r = 0; r < 2; ++r)
                for (int c = 1; c < t->columnCount(); ++c)
                    out << (t->item(r, c) ? t->item(r, c)->text() : QString());
            return out;
        };
        const QStringList english{"Last Verify result",
                                  "PC Project",
                                  "PLC Project",
                                  "No.",
                                  "Type",
                                  "Data Name(PC)",
                                  "Data Name(PLC)",
                                  "Comparative Result",
                                  "Program File",
                                  "Main",
                                  "Main",
                                  "fit",
                                  "Config File",
                                  "Config",
                                  "Config",
                                  "fit"};
        QCOMPARE(texts(), english);

        QVERIFY(roadtest::chooseLanguage(w, 1));
        const EnglishAgain back(w);
        TV_TRIGGER(w.actionPlc()->verifyResultAction);
        QVERIFY(results->isVisible());
        const QStringList chinese = texts();
        QCOMPARE(chinese.at(0), QStringLiteral("上次校验结果"));
        QCOMPARE(chinese.at(8), QStringLiteral("程序文件"));
        QCOMPARE(chinese.at(11), QStringLiteral("一致"));
        for (int i = 0; i < english.size(); ++i)
            if (!QStringList{"Main", "Config"}.contains(english.at(i)))
                QVERIFY2(chinese.at(i) != english.at(i), qPrintable(english.at(i)));
        results->hide();

        QVERIFY(roadtest::chooseLanguage(w, 0));
        TV_TRIGGER(w.actionPlc()->verifyResultAction);
        QVERIFY(results->isVisible());
        QCOMPARE(texts(), english);
        results->hide();
    }

    // Last Verify result belongs to its project: File > Close hides it, and the next
    // project's shows no rows of the one before.
    void verifyResultClosesWithItsProject()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Checked"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(writeThroughMenu(w));
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "fit"}));
        auto *results = w.findChild<verifyResultDlg *>();
        QVERIFY(results);
        TV_TRIGGER(w.actionPlc()->verifyResultAction);
        QVERIFY(results->isVisible());
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(w.actionFile()->closeAction());
        }
        QVERIFY(!project::instance());
        QVERIFY(!results->isVisible());

        QVERIFY(m_road->newProject(QStringLiteral("Next"), QStringLiteral("RZ30")));
        TV_TRIGGER(w.actionPlc()->verifyResultAction);
        QVERIFY(results->isVisible());
        QTableWidget *t = results->table();
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 1; c < t->columnCount(); ++c) {
                const QString text = t->item(r, c) ? t->item(r, c)->text() : QString();
                QVERIFY2(text.isEmpty(), qPrintable(text));
            }
        results->hide();
    }

    // The system parameters set in their dialog go down with PLC Write: Verify finds
    // them fitting, a later change in the dialog does not fit, and PLC Read brings the
    // controller's values back into the dialog.
    void systemParametersThroughTheirDialog()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Params"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        const auto edit = [&w](const std::function<void(Ui_SystemParameterDlg &)> &fill) {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([&fill](QDialog *d) {
                auto *dlg = qobject_cast<SystemParameterDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->setResult(QDialog::Rejected);
                fill(*dlg->form());
                tvtest::keepPicture(dlg, QStringLiteral("system-parameters"));
                QTest::mouseClick(dlg->form()->enterPushButton, Qt::LeftButton);
                return dlg->result();
            });
            ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
            const QList<QStandardItem *> found = tree->getModel()->findItems(
                QStringLiteral("System Parameter"), Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                return false;
            tree->scrollTo(found.first()->index());
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualRect(found.first()->index()).center());
            return ui.pendingAnswers() == 0;
        };
        QVERIFY(edit([](Ui_SystemParameterDlg &f) {
            f.capacityComboBox->setCurrentText(QStringLiteral("16000"));
            f.chunkLineEdit->setText(QStringLiteral("2"));
            f.regMStartSpinBox->setValue(600);
        }));
        QVERIFY(writeThroughMenu(w));
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "fit"}));
        QVERIFY(edit([](Ui_SystemParameterDlg &f) { f.regDEndSpinBox->setValue(400); }));
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "inconformity"}));

        QVERIFY(readThroughMenu(w));
        QVERIFY(edit([](Ui_SystemParameterDlg &f) {
            QCOMPARE(f.capacityComboBox->currentText(), QStringLiteral("16000"));
            QCOMPARE(f.chunkLineEdit->text(), QStringLiteral("2"));
            QCOMPARE(f.stepLineEdit->text(), QStringLiteral("15000"));
            QCOMPARE(f.regMStartSpinBox->value(), 600);
            QCOMPARE(f.regDEndSpinBox->value(), 511);
        }));
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "fit"}));
    }

    // The RUN input chosen in System Parameter goes down with PLC Write: Verify finds a
    // controller started by another input not fitting, and PLC Read brings it back.
    void runInputVerified()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("RunInput"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        const auto chooseRunInput = [&w](const QString &input) {
            tvtest::ScriptedInteraction ui;
            QString shown;
            ui.answerDialog([&](QDialog *d) {
                auto *dlg = qobject_cast<SystemParameterDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->setResult(QDialog::Rejected);
                QComboBox *run = dlg->form()->runInComboBox;
                shown = run->currentText();
                run->setCurrentIndex(run->findText(input));
                QTest::mouseClick(dlg->form()->enterPushButton, Qt::LeftButton);
                return dlg->result();
            });
            return clickTreeItem(w, QStringLiteral("System Parameter")) && ui.pendingAnswers() == 0
                       ? shown
                       : QStringLiteral("<no dialog>");
        };
        QCOMPARE(chooseRunInput(QStringLiteral("X003")), QStringLiteral("      "));
        QVERIFY(writeThroughMenu(w));
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "fit"}));
        QCOMPARE(chooseRunInput(QStringLiteral("X010")), QStringLiteral("X003"));
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "inconformity"}));
        QCOMPARE(chooseRunInput(QStringLiteral("      ")), QStringLiteral("X010"));
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "inconformity"}));

        QVERIFY(readThroughMenu(w));
        QCOMPARE(chooseRunInput(QStringLiteral("X003")), QStringLiteral("X003"));
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "fit"}));
    }

    // Modules set in the Module Config dialog go down with PLC Write, as the user confirmed
    // them: slot by slot, each with its settings words, the empty slots after them.
    void modulesGoDownWithPlcWrite()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Modules"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        tvtest::ScriptedInteraction ui;
        QList<int> confirmedWords;
        ui.answerDialog([&ui, &confirmedWords](QDialog *d) {
            auto *dlg = qobject_cast<moduleConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setResult(QDialog::Rejected);
            dlg->show();
            if (!QTest::qWaitForWindowExposed(dlg))
                return int(QDialog::Rejected);
            QTableWidget *t = dlg->table();
            const auto click = [t](int row, int column) {
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                  t->visualItemRect(t->item(row, column)).center());
            };
            const auto pick = [&](int row, const QString &type) {
                click(row, 1);
                dlg->typeCombo()->setCurrentIndex(dlg->typeCombo()->findText(type));
            };
            pick(0, QStringLiteral("16DI16DO"));
            pick(1, QStringLiteral("4AI"));
            // The 4AI's channels: the first one's range changed, then Confirm.
            ui.answerDialog([&confirmedWords](QDialog *c) {
                auto *child = qobject_cast<moduleConfigChildDlg *>(c);
                if (!child)
                    return int(QDialog::Rejected);
                child->setResult(QDialog::Rejected);
                child->show();
                if (!QTest::qWaitForWindowExposed(child))
                    return int(QDialog::Rejected);
                child->rangeCombo(0)->setCurrentIndex(2);
                buttonOf(child, QStringLiteral("Confirm"))->click();
                confirmedWords = child->resultWords();
                return child->result();
            });
            click(1, 2);
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {},
                               t->visualItemRect(t->item(1, 2)).center());
            buttonOf(dlg, QStringLiteral("OK"))->click();
            return dlg->result();
        });
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        const QList<QStandardItem *> found = tree->getModel()->findItems(
            QStringLiteral("Module Config"), Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        tree->scrollTo(found.first()->index());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(found.first()->index()).center());
        QCOMPARE(ui.pendingAnswers(), 0);
        QVERIFY(!confirmedWords.isEmpty());

        transferThroughMenu<MenuPLCWriteDialog>(
            w.actionPlc()->writeAction, [](MenuPLCWriteDialog *write) {
                buttonOf(write, QStringLiteral("Select All"))->click();
            });
        QVERIFY(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")));
        const auto hex = [](int v) {
            return QStringLiteral("%1").arg(quint16(v), 4, 16, QLatin1Char('0')).toUpper();
        };
        QString expected =
            QStringLiteral("01330000") + QStringLiteral("0230") + hex(confirmedWords.size());
        for (const int word : qAsConst(confirmedWords))
            expected += hex(word);
        for (int slot = 2; slot < 7; ++slot)
            expected += QStringLiteral("FFFF0000");
        QCOMPARE(m_road->controller().moduleConfig(), expected);
    }

private:
    // Notes as a user types them into a local symbol table inserted from the tree; each
    // entry "address=note".
    bool typeLocalNotes(MainWindow &w, const QStringList &entries)
    {
        tvtest::ScriptedInteraction ui;
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        const QList<QStandardItem *> items = tree->getModel()->findItems(
            QStringLiteral("Symbol Table"), Qt::MatchExactly | Qt::MatchRecursive);
        if (items.isEmpty())
            return false;
        tree->scrollTo(items.first()->index());
        tree->setCurrentIndex(items.first()->index());
        ui.answerMenu(QStringLiteral("Insert Symbol Table"));
        emit tree->customContextMenuRequested(tree->visualRect(items.first()->index()).center());
        if (!QTest::qWaitFor([&ui] { return ui.pendingAnswers() == 0; }, tvtest::waitMs()))
            return false;
        const QWidget *global = w.middleWin()->getFirstSymbolWnd();
        symbolWnd *local = nullptr;
        for (MdiWindowBase *b : w.middleWin()->getWndList())
            if (auto *t = qobject_cast<symbolWnd *>(b))
                if (t->isLocalSymbolTable() && t != global)
                    local = t;
        if (!local || !local->tableView())
            return false;
        for (int r = 0; r < entries.size(); ++r) {
            local->tableView()->editContent(r, 1, entries.at(r).section('=', 0, 0));
            local->tableView()->editContent(r, 2, entries.at(r).section('=', 1));
        }
        return true;
    }

private slots:
    // PLC Write with the annotations: the library refuses them on a controller without an
    // annotation area. Notes with nothing to keep (none, or addresses without a comment)
    // are passed over and the download succeeds; notes with a comment, refused after the
    // dialog's own check (the controller's area gone meanwhile), make the download fail,
    // naming the annotations. A comment longer than the 16 bytes the controller keeps is
    // named in the output as it is cut.
    void annotationsRefusedOrPassedOver_data()
    {
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<int>("roomAtCheck"); // annotation pieces when the dialog opens
        QTest::addColumn<int>("roomAtWrite");
        QTest::addColumn<QString>("warned");
        QTest::addColumn<QStringList>("cut");
        QTest::newRow("Select All, no notes, no room")
            << QStringList() << true << 0 << 0 << QString() << QStringList();
        QTest::newRow("addresses without comments, no room")
            << QStringList{"X1=", "D7="} << false << 0 << 0 << QString() << QStringList();
        QTest::newRow("a comment, room gone before the write")
            << QStringList{"X1=lamp test"} << false << 2 << 0
            << "Warning: The download is not complete:\nAnnotation write fails!" << QStringList();
        QTest::newRow("comments over 16 bytes, with room")
            << QStringList{"X1=lamp test", QString::fromUtf8("D7=速度给定值上限与下限之差"),
                           "Y2=exactly sixteen!", "M3=seventeen bytes!!"}
            << false << 2 << 2 << QString() << QStringList{"D7", "M3"};
    }
    void annotationsRefusedOrPassedOver()
    {
        QFETCH(QStringList, notes);
        QFETCH(bool, selectAll);
        QFETCH(int, roomAtCheck);
        QFETCH(int, roomAtWrite);
        QFETCH(QString, warned);
        QFETCH(QStringList, cut);
        tvemu::ControllerConfig cfg = m_road->controller().config();
        cfg.annotationBlocks = roomAtCheck;
        m_road->controller().reset(cfg);
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Notes"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        if (!notes.isEmpty())
            QVERIFY(typeLocalNotes(w, notes));
        const int before = w.outputDock()->messages().size();

        QStringList shown;
        bool annotationsOffered = false;
        const int result = transferThroughMenu<MenuPLCWriteDialog>(
            w.actionPlc()->writeAction,
            [&](MenuPLCWriteDialog *write) {
                if (selectAll) {
                    buttonOf(write, QStringLiteral("Select All"))->click();
                } else {
                    // The controller's own parameters stay; the program and notes go down.
                    QCheckBox *parameters = write->checkBox(MenuPLCWriteDialog::ParamBox);
                    if (parameters->isChecked())
                        parameters->click();
                    QCheckBox *annotations = write->checkBox(MenuPLCWriteDialog::AnnotationBox);
                    if (!annotations->isChecked())
                        annotations->click();
                }
                annotationsOffered =
                    write->checkBox(MenuPLCWriteDialog::AnnotationBox)->isEnabled() &&
                    write->checkBox(MenuPLCWriteDialog::AnnotationBox)->isChecked();
                if (roomAtWrite != roomAtCheck) {
                    tvemu::ControllerConfig now = m_road->controller().config();
                    now.annotationBlocks = roomAtWrite;
                    m_road->controller().reset(now);
                }
            },
            &shown);
        QVERIFY(annotationsOffered);
        const QStringList out = w.outputDock()->messages().mid(before);
        const QString said = shown.join('|');
        if (warned.isEmpty()) {
            QCOMPARE(result, int(QDialog::Accepted));
            QVERIFY2(shown.contains(QStringLiteral("Tip: Download complete .")), qPrintable(said));
            QVERIFY2(out.contains(QStringLiteral("Download succeed .")), qPrintable(out.join('|')));
        } else {
            QCOMPARE(result, int(QDialog::Rejected));
            QVERIFY2(shown.contains(warned), qPrintable(said));
            QVERIFY2(!said.contains(QStringLiteral("Download complete .")), qPrintable(said));
            QVERIFY2(out.contains(QStringLiteral("Download failed .")), qPrintable(out.join('|')));
            QVERIFY(!out.contains(QStringLiteral("Download succeed .")));
        }
        QStringList warnedCut;
        for (const QString &line : out)
            if (line.contains(QStringLiteral("is longer than 16 bytes")))
                warnedCut << line;
        QStringList expectedCut;
        for (const QString &address : qAsConst(cut))
            expectedCut << QStringLiteral("Warning: the comment of %1 is longer than 16 bytes: "
                                          "the controller keeps its first 16 bytes when the "
                                          "annotations are written.")
                               .arg(address);
        QCOMPARE(warnedCut, expectedCut);
    }

    // Symbol notes through the controller: PLC Write with the annotations sends the notes
    // of a local table's rows; PLC Read with the annotations brings them back as notes
    // of their addresses, into the project's first (global) table.
    void symbolNotesThroughTheController()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Notes"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        // Room for notes on the controller: two annotation pieces.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([](QDialog *d) {
                auto *dlg = qobject_cast<SystemParameterDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->setResult(QDialog::Rejected);
                dlg->form()->chunkLineEdit->setText(QStringLiteral("2"));
                QTest::mouseClick(dlg->form()->enterPushButton, Qt::LeftButton);
                return dlg->result();
            });
            QVERIFY(clickTreeItem(w, QStringLiteral("System Parameter")));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        {
            tvtest::ScriptedInteraction ui;
            ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
            const QList<QStandardItem *> items = tree->getModel()->findItems(
                QStringLiteral("Symbol Table"), Qt::MatchExactly | Qt::MatchRecursive);
            QVERIFY(!items.isEmpty());
            tree->scrollTo(items.first()->index());
            tree->setCurrentIndex(items.first()->index());
            ui.answerMenu(QStringLiteral("Insert Symbol Table"));
            emit tree->customContextMenuRequested(
                tree->visualRect(items.first()->index()).center());
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        }
        // The table just inserted; the project's own (first) table takes the notes read.
        auto *global = qobject_cast<symbolWnd *>(w.middleWin()->getFirstSymbolWnd());
        symbolWnd *local = nullptr;
        for (MdiWindowBase *b : w.middleWin()->getWndList())
            if (auto *s = qobject_cast<symbolWnd *>(b))
                if (s->isLocalSymbolTable() && s != global)
                    local = s;
        QVERIFY(local && local->tableView());
        local->tableView()->editContent(0, 1, QStringLiteral("X1"));
        local->tableView()->editContent(0, 2, QStringLiteral("lamp test"));
        local->tableView()->editContent(1, 1, QStringLiteral("D7"));
        local->tableView()->editContent(1, 2, QString::fromUtf8("速度"));
        tvtest::keepPicture(&w, QStringLiteral("symbol-table"));

        transferThroughMenu<MenuPLCWriteDialog>(
            w.actionPlc()->writeAction, [](MenuPLCWriteDialog *write) {
                QCheckBox *notes = write->checkBox(MenuPLCWriteDialog::AnnotationBox);
                if (!notes->isChecked())
                    notes->click();
            });
        const QString written = w.outputDock()->messages().join('\n');
        QVERIFY2(written.contains(QStringLiteral("Download succeed .")), qPrintable(written));

        // Gone from the project: what comes back comes from the controller, and with no
        // row of its address left it takes an empty row of the first table.
        for (int r : {0, 1})
            for (int c : {2, 1})
                local->tableView()->editContent(r, c, QString());
        QCOMPARE(w.middleWin()->noteOf(QStringLiteral("X1")), QString());
        transferThroughMenu<readProjectDlg>(w.actionPlc()->readAction, [](readProjectDlg *read) {
            QCheckBox *notes = read->checkBox(readProjectDlg::AnnotationBox);
            if (!notes->isChecked())
                notes->click();
        });
        const QString read = w.outputDock()->messages().join('\n');
        QVERIFY2(read.contains(QStringLiteral("Upload succeed .")), qPrintable(read));
        QCOMPARE(w.middleWin()->noteOf(QStringLiteral("X1")), QStringLiteral("lamp test"));
        QCOMPARE(w.middleWin()->noteOf(QStringLiteral("D7")), QString::fromUtf8("速度"));
        QVERIFY(global && global->tableView());
        const symbolTableViewModel *m = global->tableView()->tableModel();
        QStringList notes;
        for (int r = 0; r < m->rowCount(); ++r)
            if (!m->cellText(r, 2).isEmpty())
                notes << m->cellText(r, 1) + '=' + m->cellText(r, 2);
        QVERIFY2(notes.contains(QStringLiteral("X1=lamp test")), qPrintable(notes.join(',')));
        QVERIFY2(notes.contains(QString::fromUtf8("D7=速度")), qPrintable(notes.join(',')));
    }

    // Compile, the status bar and the Write dialog give one program count: the one the
    // download sends; the project reopened shows it again once the program is compiled.
    // The program size that PLC Write shows is the sum of the sizes Compile All lists, each
    // program's as the controller receives it, with a function block beside MAIN.
    void writtenSizeIsTheCompiledSum_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ50") << "RZ50";
        QTest::newRow("RZ60") << "RZ60";
    }
    void writtenSizeIsTheCompiledSum()
    {
        QFETCH(QString, model);
        MainWindow &w = m_road->window();
        ControllerConfig cfg;
        cfg.model = model;
        cfg.capacitySteps = 128000;
        m_road->controller().reset(cfg);
        QVERIFY(m_road->newProject(QStringLiteral("Sizes"), model));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Insert Function Block"));
            ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
            ProjectTreeModel *m = tree->getModel();
            const QModelIndex node = m->indexFromItem(m->functionBlockFolder());
            QVERIFY(node.isValid());
            tree->scrollTo(node);
            tree->setCurrentIndex(node);
            emit tree->customContextMenuRequested(tree->visualRect(node).center());
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(m->functionBlockItems().size(), 1);
        }
        const QString block =
            w.projectTreeDock()->getTreeView()->getModel()->functionBlockItems().first()->text();
        auto *fb = qobject_cast<fbProgramWnd *>(w.middleWin()->findWnd(WND_FUNCTION_BLOCK, block));
        QVERIFY(fb);
        QVERIFY(RoadShell::typeIntoNetwork(fb, {"LD X2", "OUT Y2"}));
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        int listed = 0;
        QStringList sizes;
        for (const QString &line : w.outputDock()->messages()) {
            const int at = line.indexOf(QLatin1String(" Byte)"));
            if (!line.contains(QLatin1String(".pgm")) || at < 0)
                continue;
            const int open = line.lastIndexOf(QLatin1Char('('), at);
            listed += line.mid(open + 1, at - open - 1).toInt();
            sizes << line;
        }
        QCOMPARE(sizes.size(), 2);
        QString written;
        QVERIFY(writeThroughMenu(w, &written));
        QVERIFY2(written.toInt() == listed,
                 qPrintable(written + " written, listed " + sizes.join('|')));
    }

    void oneProgramCount_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("unit");
        QTest::newRow("RZ30") << "RZ30"
                              << "Step";
        QTest::newRow("RZ50") << "RZ50"
                              << "Byte";
    }
    void oneProgramCount()
    {
        QFETCH(QString, model);
        QFETCH(QString, unit);
        MainWindow &w = m_road->window();
        ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        cfg.capacitySteps = 128000;
        m_road->controller().reset(cfg);
        QVERIFY(m_road->newProject(QStringLiteral("Count"), model));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0", "LD X1", "MOV K5 D10"}));
        const auto compiled = [&w, &unit] {
            QString why;
            if (!tvtest::triggerAsUser(w.actionPlc()->compileAction, &why))
                return why;
            QString count;
            const QString marker = QLatin1Char(' ') + unit + QLatin1Char(')');
            for (const QString &line : w.outputDock()->messages()) {
                const int at = line.indexOf(marker);
                if (at > 0 && line.startsWith(QLatin1String("MAIN.pgm")))
                    count =
                        line.mid(line.lastIndexOf(QLatin1Char('('), at) + 1, at).section(' ', 0, 0);
            }
            return count;
        };
        // The total of the status bar's count, with its unit.
        const auto status = [&w] {
            return w.statusTexts().at(4).section(QLatin1Char('/'), 1).simplified();
        };
        const QString afterCompile = compiled();
        const QString shown = status();
        QString written;
        QVERIFY(writeThroughMenu(w, &written));
        QVERIFY(written.toInt() > 0);
        QCOMPARE(afterCompile, written);
        QCOMPARE(shown, written + QLatin1Char(' ') + unit);

        // The write saved the project.
        const QString path = project::instance()->path();
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(w.actionFile()->closeAction());
        }
        QVERIFY(!project::instance());
        QVERIFY(m_road->shell().openThroughFileMenu(path));
        QVERIFY(clickTreeItem(w, QStringLiteral("MAIN")));
        QCOMPARE(compiled(), written);
        QCOMPARE(status(), written + QLatin1Char(' ') + unit);
    }

    // The status bar counts the program as the compile and the download do, from the
    // first key on: the total follows each edit, the count before the cursor follows the
    // cursor, and a reopened project shows both before anything is compiled.
    void statusBarCountsAsTheDownload_data() { oneProgramCount_data(); }
    void statusBarCountsAsTheDownload()
    {
        QFETCH(QString, model);
        QFETCH(QString, unit);
        MainWindow &w = m_road->window();
        ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        cfg.capacitySteps = 128000;
        m_road->controller().reset(cfg);
        QVERIFY(m_road->newProject(QStringLiteral("Counted"), model));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0", "LD X1", "MOV K5 D10"}));

        // "before/total Unit" of the status bar.
        const auto counts = [&w, &unit](int &before, int &total) {
            const QString text = w.statusTexts().at(4).simplified();
            if (!text.endsWith(QLatin1Char(' ') + unit))
                return false;
            bool ok1 = false, ok2 = false;
            before = text.section(QLatin1Char('/'), 0, 0).toInt(&ok1);
            total = text.section(QLatin1Char('/'), 1).section(QLatin1Char(' '), 0, 0).toInt(&ok2);
            return ok1 && ok2;
        };
        const auto compiled = [&w, &unit] {
            QAction *compile = w.actionPlc()->compileAction;
            if (!compile->isEnabled() || !compile->isVisible())
                return -1;
            compile->trigger();
            int count = -1;
            const QString marker = QLatin1Char(' ') + unit + QLatin1Char(')');
            for (const QString &line : w.outputDock()->messages()) {
                const int at = line.indexOf(marker);
                if (at > 0 && line.startsWith(QLatin1String("MAIN.pgm")))
                    count = line.mid(line.lastIndexOf(QLatin1Char('('), at) + 1, at)
                                .section(' ', 0, 0)
                                .toInt();
            }
            return count;
        };
        const auto editorTable = [](MainWindow &w) -> programTableView * {
            programWnd *main = roadtest::mainProgram(w);
            return main ? main->getTableView() : nullptr;
        };
        // The editor the keys go to: MAIN's ladder view, or its first network.
        const auto editor = [&w]() -> QWidget * {
            if (fbProgramWnd *block = roadtest::mainBlock(w))
                return block->contentFrame()->item(0)->codeArea();
            programWnd *main = roadtest::mainProgram(w);
            return main ? main->getTableView() : nullptr;
        };
        const auto press = [&editor](Qt::Key key, int times) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(editor(), key);
        };

        int before = 0, total = 0;
        QVERIFY(counts(before, total));
        const int typed = total;
        QVERIFY(typed > 0);
        // The cursor at the program's start, then at the end of its last rung.
        press(Qt::Key_Up, 8);
        press(Qt::Key_Left, 33);
        int atStart = 0;
        QVERIFY(counts(atStart, total));
        const QString startText = w.statusTexts().at(4);
        press(Qt::Key_Down, 1);
        press(Qt::Key_Right, 33);
        int atEnd = 0;
        QVERIFY(counts(atEnd, total));
        QVERIFY2(atEnd > atStart,
                 qPrintable(w.statusTexts().at(4) + QLatin1String(" after ") + startText));
        QVERIFY(atEnd <= total);
        QCOMPARE(total, typed);
        QCOMPARE(compiled(), typed);
        QVERIFY(counts(before, total));
        QCOMPARE(total, typed);

        // One more rung after the compile: the total grows at once, to what the next
        // compile counts.
        if (programTableView *table = roadtest::mainBlock(w) ? nullptr : editorTable(w)) {
            // Down to the first rung without an instruction; its first column is the
            // rail's, instructions start right of it.
            press(Qt::Key_Up, 8);
            for (int i = 0; i < 20; ++i) {
                const ladderRow *row = table->getNetworkData()->rowAt(table->currentDataRow());
                if (row->kind() != ladderRow::Header && !row->cell(1)->element())
                    break;
                press(Qt::Key_Down, 1);
            }
            while (table->currentDataColumn() > 1)
                press(Qt::Key_Left, 1);
        } else {
            press(Qt::Key_Down, 20);
            press(Qt::Key_Left, 33);
        }
        {
            tvtest::ScriptedInteraction ui;
            RoadShell::typeLine(ui, editor(), QStringLiteral("LD X2"));
            RoadShell::typeLine(ui, editor(), QStringLiteral("OUT Y2"));
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QVERIFY(counts(before, total));
        const int edited = total;
        QVERIFY2(edited > typed, qPrintable(w.statusTexts().at(4)));
        QVERIFY2(compiled() == edited, qPrintable(w.outputDock()->messages().join('\n')));
        press(Qt::Key_Up, 8);
        press(Qt::Key_Left, 33);
        QCOMPARE(w.statusTexts().at(4), startText.section(QLatin1Char('/'), 0, 0) +
                                            QStringLiteral("/%1 ").arg(edited) + unit);

        // Saved, closed and opened again: the same counts before any compile.
        TV_TRIGGER(w.actionFile()->saveAction());
        const QString path = project::instance()->path();
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(w.actionFile()->closeAction());
        }
        QVERIFY(!project::instance());
        QVERIFY(m_road->shell().openThroughFileMenu(path));
        QVERIFY(clickTreeItem(w, QStringLiteral("MAIN")));
        QVERIFY(counts(before, total));
        QCOMPARE(total, edited);
        press(Qt::Key_Up, 8);
        press(Qt::Key_Left, 33);
        QCOMPARE(w.statusTexts().at(4), startText.section(QLatin1Char('/'), 0, 0) +
                                            QStringLiteral("/%1 ").arg(edited) + unit);
        press(Qt::Key_Down, 1);
        press(Qt::Key_Right, 33);
        QVERIFY(counts(before, total));
        QCOMPARE(before, atEnd);
    }

    // PLC Read with no project open asks for the connection first; cancelled, nothing
    // is read and no project appears.
    void readWithoutProjectAsksForTheConnection()
    {
        QVERIFY(!project::instance());
        tvtest::ScriptedInteraction ui;
        QString asked;
        ui.answerDialog([&asked](QDialog *d) {
            asked = d->windowTitle();
            return int(QDialog::Rejected);
        });
        TV_TRIGGER(m_road->window().actionPlc()->readAction);
        QCOMPARE(asked, QStringLiteral("Communication Config"));
        QVERIFY(ui.messageTexts().isEmpty());
        QVERIFY(!project::instance());
    }

    // Debug > Simulate, from the main window, on each RZ50-series model with and without
    // the 60TD points and on an RZ30: the simulator runs the compiled MAIN, X0 set turns
    // Y0 on in the view, and the same entry stops it.
    void simulateThroughTheDebugMenu_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("points");
        QTest::newRow("RZ30") << "RZ30" << QString();
        QTest::newRow("RZ50 60TD") << "RZ50"
                                   << "60TD";
        QTest::newRow("RZ60") << "RZ60" << QString();
        QTest::newRow("RZ60 60TD") << "RZ60"
                                   << "60TD";
    }
    void simulateThroughTheDebugMenu()
    {
        QFETCH(QString, model);
        QFETCH(QString, points);
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Simulated"), model, points));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        TV_TRIGGER(w.actionPlc()->compileAction);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Compile succeed .")),
                 qPrintable(w.outputDock()->messages().join('\n')));

        ActionDebug *debug = w.actionDebug();
        TV_TRIGGER(debug->simulatingAction);
        QVERIFY2(debug->simulatingAction->isChecked(),
                 qPrintable(w.outputDock()->messages().join('\n')));
        simulaterThread *sim = simulaterThread::instance();
        QVERIFY(sim);
        TV_TRY_VERIFY(sim->scanCount() > 2);
        const auto shown = [&w] {
            QStringList values;
            if (instructionBaseClass *e = elementOf(w, QStringLiteral("OUT Y0")))
                e->getMonitorValues(values);
            return values.join(QLatin1Char(','));
        };
        TV_TRY_COMPARE(shown(), QString("0"));
        const qint32 on = 1;
        sim->writeDevice(QStringLiteral("X"), 0, 1, &on);
        TV_TRY_COMPARE(shown(), QString("1"));

        TV_TRIGGER(debug->simulatingAction);
        QVERIFY(!debug->simulatingAction->isChecked());
        QVERIFY(!simulaterThread::instance() || !simulaterThread::instance()->isRunning());
    }

    // Alt+R starts the simulation and Alt+R again stops it, as the guide says, with the
    // PLC State panel on the screen: the keys go where the platform sends them, to the
    // window that has the focus, and the panel does not keep the main window's shortcuts
    // from the user.
    void simulationStartedAndStoppedWithTheKeys()
    {
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Keys"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        ActionDebug *debug = w.actionDebug();
        QVERIFY(debug->simulatingAction->isEnabled());
        const auto press = [](Qt::Key key = Qt::Key_R) {
            QWindow *focus = QGuiApplication::focusWindow();
            QVERIFY(focus);
            QTest::keyClick(focus, key, Qt::AltModifier);
        };
        // Alt+D opens the Debug menu of the menu bar; Escape closes it again.
        QMenu *debugMenu = nullptr;
        for (QAction *top : w.menuBar()->actions())
            if (top->menu() && top->menu()->title().endsWith(QLatin1String("(&D)")))
                debugMenu = top->menu();
        QVERIFY(debugMenu);
        const auto debugMenuOpens = [&] {
            press(Qt::Key_D);
            const bool opened =
                QTest::qWaitFor([debugMenu] { return debugMenu->isVisible(); }, tvtest::waitMs());
            if (opened)
                QTest::keyClick(debugMenu, Qt::Key_Escape);
            return opened && QTest::qWaitFor([debugMenu] { return !debugMenu->isVisible(); },
                                             tvtest::waitMs());
        };
        w.activateWindow();
        TV_TRY_VERIFY(QGuiApplication::focusWindow() == w.windowHandle());
        press();
        TV_TRY_VERIFY(debug->simulatingAction->isChecked());
        simulatePLCStateDlg *panel = simulatePLCStateDlg::current();
        QVERIFY(panel && panel->isVisible());
        TV_TRY_VERIFY(simulaterThread::instance() && simulaterThread::instance()->scanCount() > 1);
        // The user clicks the panel's STOP and RUN, which gives the panel the focus.
        panel->activateWindow();
        TV_TRY_VERIFY(QGuiApplication::focusWindow() == panel->windowHandle());
        QVERIFY(debugMenuOpens());
        panel->activateWindow();
        TV_TRY_VERIFY(QGuiApplication::focusWindow() == panel->windowHandle());
        press();
        TV_TRY_VERIFY(!debug->simulatingAction->isChecked());
        TV_TRY_VERIFY(!panel->isVisible());
        // The window manager hands the focus back to the main window.
        w.activateWindow();
        TV_TRY_VERIFY(QGuiApplication::focusWindow() == w.windowHandle());
        press();
        TV_TRY_VERIFY(debug->simulatingAction->isChecked());
        QVERIFY(debugMenuOpens());
        press();
        TV_TRY_VERIFY(!debug->simulatingAction->isChecked());
    }

    // Simulating, the status bar shows the simulated controller's RUN and STOP, as the
    // panel does, whatever the controller on the link is doing.
    void simulatingStatusBarFollowsThePanel()
    {
        MainWindow &w = m_road->window();
        m_road->controller().setRunning(false);
        QVERIFY(m_road->newProject(QStringLiteral("Sim"), QStringLiteral("RZ30")));
        ActionDebug *debug = w.actionDebug();
        debug->simulatingAction->setChecked(true);
        QVERIFY(debug->simulatingAction->isChecked());
        simulatePLCStateDlg *panel = simulatePLCStateDlg::current();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(panel->isRunChecked());
        QCOMPARE(w.statusTexts().at(1), QString("RUN"));
        QRadioButton *stop = nullptr;
        for (QRadioButton *b : panel->findChildren<QRadioButton *>())
            if (b->text() == QLatin1String("STOP"))
                stop = b;
        QVERIFY(stop);
        stop->click();
        QCOMPARE(w.statusTexts().at(1), QString("STOP"));
        debug->simulatingAction->setChecked(false);
    }
};

TV_TEST_CLASS(TestMainRoad)
TV_TEST_CLASS(TestRoadFaults)
#include "tst_mainroad.moc"
