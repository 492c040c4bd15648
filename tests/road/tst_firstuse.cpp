// The running program as a new user meets it: an instruction list with its network
// notes, the monitor list of one project and the next, project and export files named
// without their suffix, and a project reopened and closed untouched.
#include "../shell/shellfixture.h"

#include "actiondebug.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "monitordock.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "readprojectdlg.h"
#include "rightbuttonmenu.h"
#include "keeppicture.h"
#include "roadshell.h"
#include "scriptedinteraction.h"
#include "buttonstabledock.h"
#include "commconfigdlg.h"
#include "communication.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <functional>
#include <QAction>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QLineEdit>
#include <QPointer>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>
#include <QRegularExpression>

using roadtest::mainProgram;
using roadtest::RoadShell;
using shelltest::buttonOf;

namespace {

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

// The action as the user meets it: enabled and shown, then chosen.
bool choose(QAction *a)
{
    return tvtest::triggerAsUserOrWarn(a);
}

// Types the text into a cell of the table as a user does: a click on the cell, the
// first letter opens its editor, the rest goes in and Return ends it.
bool typeInto(QTableWidget *t, int row, int column, const QString &text)
{
    const QModelIndex at = t->model()->index(row, column);
    t->scrollTo(at);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(at).center());
    t->setFocus();
    QTest::keyClick(t, text.at(0).toLatin1());
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    if (!editor)
        return false;
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the text once the key press is through.
    QPointer<QLineEdit> open(editor);
    return QTest::qWaitFor([open] { return !open || !open->isVisible(); }, tvtest::waitMs());
}

QString cell(const QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QString();
}

// The element texts of the dock's rows that hold one.
QStringList dockElements(MainWindow &w)
{
    QStringList out;
    const QTableWidget *t = w.monitorDock()->table();
    for (int r = 0; r < t->rowCount(); ++r)
        if (!cell(t, r, MonitorDock::ElementColumn).isEmpty())
            out << cell(t, r, MonitorDock::ElementColumn) + '=' +
                       cell(t, r, MonitorDock::NotesColumn);
    return out;
}

} // namespace

class TestFirstUse : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

    MainWindow &window() { return m_road->window(); }
    QString projects() { return m_road->shell().home().path("projects"); }

    // MAIN in View > Instruction List with the lines typed into the editor.
    programTextEdit *typeList(const QStringList &lines)
    {
        MainWindow &w = window();
        programWnd *main = mainProgram(w);
        if (!main || !choose(w.actionView()->instructionListAction()))
            return nullptr;
        programTextEdit *edit = main->getTextEdit();
        if (!edit || !edit->isVisible())
            return nullptr;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QString &line : lines) {
            QTest::keyClicks(edit, line);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        return edit;
    }

    // File > Save As, the dialog answered with the path typed.
    QStringList saveAs(const QString &typed)
    {
        tvtest::ScriptedInteraction ui;
        ui.answerText(typed);
        if (!choose(window().actionFile()->saveAsAction()))
            return {QStringLiteral("<Save As not offered>")};
        return ui.messageTexts();
    }

    // File > Close, the question answered No; the messages shown.
    QStringList closeProject()
    {
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        QString why;
        if (!tvtest::triggerAsUser(window().actionFile()->closeAction(), &why))
            return {why};
        return ui.messageTexts();
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // F7 compiles a network of the instruction list whatever note lines it has; the
    // ladder view compiles the same rungs.
    void listWithNetworkNotesCompiles_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("no note") << QStringList{"LD X0", "OUT Y0", "OUT Y1"};
        QTest::newRow("note above") << QStringList{"//Network Note", "LD X0", "OUT Y0", "OUT Y1"};
        QTest::newRow("two notes") << QStringList{"//Pump", "LD X0", "OUT Y0", "OUT Y1",
                                                  "//Lamp", "LD X1", "OUT Y2", "OUT Y3"};
        QTest::newRow("empty network first")
            << QStringList{"//Spare", "//Pump", "LD X0", "OUT Y0", "OUT Y1"};
    }
    void listWithNetworkNotesCompiles()
    {
        QFETCH(QStringList, typed);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Notes"), QStringLiteral("RZ30")));
        programTextEdit *edit = typeList(typed);
        QVERIFY(edit);
        QAction *compile = w.actionPlc()->compileAction;
        QVERIFY(compile->isEnabled() && compile->isVisible());
        QTest::keyClick(edit, Qt::Key_F7);
        QStringList messages = w.outputDock()->messages();
        QVERIFY2(messages.contains(QStringLiteral("Compile succeed .")),
                 qPrintable(messages.join('\n')));
        QVERIFY(!messages.join('\n').contains(QStringLiteral("Incomplete Ladder Diagram")));
        if (QLatin1String(QTest::currentDataTag()) == QLatin1String("two notes"))
            tvtest::keepPicture(&w, QStringLiteral("instruction-list"));

        QVERIFY(choose(w.actionView()->ladderAction()));
        QVERIFY(mainProgram(w)->getTableView()->isVisible());
        TV_TRIGGER(compile);
        messages = w.outputDock()->messages();
        QVERIFY2(messages.contains(QStringLiteral("Compile succeed .")),
                 qPrintable(messages.join('\n')));
    }

    // Debug > Fast Monitor Table shows the list of the project in front: a new project
    // starts empty, saving it keeps nothing of the one before, and each project opens
    // with its own rows.
    void monitorListBelongsToItsProject()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("First"), QStringLiteral("RZ30")));
        auto *symbols = qobject_cast<symbolWnd *>(w.middleWin()->getFirstSymbolWnd());
        QVERIFY(symbols && symbols->tableView());
        symbols->tableView()->editContent(0, 1, QStringLiteral("D5"));
        symbols->tableView()->editContent(0, 2, QStringLiteral("pump speed"));
        QVERIFY(choose(w.actionDebug()->addToMonitorTableAction));
        TV_TRY_VERIFY(w.monitorDock()->isVisible());
        QVERIFY(typeInto(w.monitorDock()->table(), 0, MonitorDock::ElementColumn,
                         QStringLiteral("D5")));
        const QStringList first = dockElements(w);
        QCOMPARE(first, QStringList{QStringLiteral("D5=pump speed")});
        tvtest::keepPicture(&w, QStringLiteral("monitor-list"));
        QVERIFY(choose(w.actionFile()->saveAction()));
        const QString firstPath = project::instance()->path();

        QVERIFY(m_road->newProject(QStringLiteral("Second"), QStringLiteral("RZ30")));
        QCOMPARE(dockElements(w), QStringList());
        QVERIFY(choose(w.actionDebug()->addToMonitorTableAction));
        QCOMPARE(dockElements(w), QStringList());
        QVERIFY(choose(w.actionFile()->saveAction()));
        const QString secondPath = project::instance()->path();

        QVERIFY(closeProject().isEmpty());
        QCOMPARE(dockElements(w), QStringList());
        QVERIFY(m_road->shell().openThroughFileMenu(secondPath));
        QCOMPARE(dockElements(w), QStringList());
        QVERIFY(closeProject().isEmpty());
        QVERIFY(m_road->shell().openThroughFileMenu(firstPath));
        QCOMPARE(dockElements(w), first);
    }

    // A new project reads its windows from a folder of its own: a work folder of the
    // project closed before it (one that could not be removed, say) holds nothing of it.
    void newProjectReadsNothingOfTheOneBefore()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Before"), QStringLiteral("RZ30")));
        QVERIFY(choose(w.actionDebug()->addToMonitorTableAction));
        TV_TRY_VERIFY(w.monitorDock()->isVisible());
        QVERIFY(typeInto(w.monitorDock()->table(), 0, MonitorDock::ElementColumn,
                         QStringLiteral("D7")));
        QVERIFY(choose(w.actionFile()->saveAction()));
        const QString path = project::instance()->path();
        const QByteArray dock = shelltest::memberData(path, QStringLiteral("MonitorDock.syc"));
        QVERIFY(!dock.isEmpty());
        QVERIFY(closeProject().isEmpty());
        QVERIFY(m_road->shell().openThroughFileMenu(path));
        QCOMPARE(dockElements(w).size(), 1);
        // A project the program saved opens whole: nothing is reported lacking.
        for (const QString &m : w.outputDock()->messages())
            QVERIFY2(!m.contains(QStringLiteral("lacks")), qPrintable(m));
        const QString before = project::instance()->workDir();
        QVERIFY(!before.isEmpty());
        QVERIFY(closeProject().isEmpty());

        // The closed project's folder is there again, as a folder left behind would be.
        QVERIFY(QDir().mkpath(before));
        QFile left(before + QStringLiteral("/MonitorDock.syc"));
        QVERIFY(left.open(QIODevice::WriteOnly) && left.write(dock) == dock.size());
        left.close();

        QVERIFY(m_road->newProject(QStringLiteral("After"), QStringLiteral("RZ30")));
        QCOMPARE(dockElements(w), QStringList());
        const QString own = project::instance()->workDir();
        QVERIFY(!own.isEmpty());
        QVERIFY(own != before);
        QVERIFY(QFileInfo(own).isDir());
        QCOMPARE(QDir(own).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(QDir(before).removeRecursively());
    }

    // A new project saved from the File menu holds the file of every symbol table its
    // index names, shown or not (an empty table is an empty file): it opens whole, and
    // its Save asks nothing.
    void newProjectHoldsEveryNamedTable_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("type");
        QTest::newRow("QV20-32") << "QV series"
                                 << "QV20-32";
        QTest::newRow("RZ30") << "RZ series"
                              << "RZ30";
    }
    void newProjectHoldsEveryNamedTable()
    {
        QFETCH(QString, family);
        QFETCH(QString, type);
        MainWindow &w = window();
        const QString folder = m_road->shell().home().path("projects");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(m_road->shell().newThroughFileMenu(folder, QStringLiteral("Tables"), family, type));
        QVERIFY(choose(w.actionFile()->saveAction()));
        const QString path = project::instance()->path();
        QStringList tables;
        project::instance()->symbolTableNames(tables);
        QVERIFY(tables.size() >= 2);
        QStringList held;
        for (const shelltest::Member &m : shelltest::members(path))
            held << m.name;
        for (const QString &t : qAsConst(tables))
            QVERIFY2(held.contains(t + ".smb"), qPrintable(t + " missing from " + held.join('|')));
        QVERIFY(closeProject().isEmpty());
        QVERIFY(m_road->shell().openThroughFileMenu(path));
        for (const QString &m : w.outputDock()->messages())
            QVERIFY2(!m.contains(QStringLiteral("lacks")), qPrintable(m));
        tvtest::ScriptedInteraction ui;
        w.setProjectModified();
        QVERIFY(choose(w.actionFile()->saveAction()));
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // A new project's tree shows Module Config on every model but the RZ10 series and
    // QV35-16, from the start: no compile or transfer first; the Quick Button's Module
    // Config is offered on the same models, and both open the module dialog.
    void moduleConfigNodeOfANewProject_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("shown");
        QTest::newRow("QV20-32") << "QV series"
                                 << "QV20-32" << true;
        QTest::newRow("QV20-60") << "QV series"
                                 << "QV20-60" << true;
        QTest::newRow("QV35-16") << "QV series"
                                 << "QV35-16" << false;
        QTest::newRow("RZ30") << "RZ series"
                              << "RZ30" << true;
        QTest::newRow("RZ10") << "RZ series"
                              << "RZ10" << false;
    }
    void moduleConfigNodeOfANewProject()
    {
        QFETCH(QString, family);
        QFETCH(QString, type);
        QFETCH(bool, shown);
        MainWindow &w = window();
        const QString folder = m_road->shell().home().path("projects");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(
            m_road->shell().newThroughFileMenu(folder, QStringLiteral("Modules"), family, type));
        const QStandardItemModel *model = w.projectTreeDock()->getTreeView()->getModel();
        const QStandardItem *root = model->item(0);
        QVERIFY(root);
        QStringList nodes;
        for (int r = 0; r < root->rowCount(); ++r)
            nodes << root->child(r)->text();
        QCOMPARE(nodes.contains(QStringLiteral("Module Config")), shown);

        QToolButton *button = nullptr;
        for (QToolButton *b : w.quickButtonDock()->findChildren<QToolButton *>())
            if (b->text() == QLatin1String("Module\nConfig"))
                button = b;
        QVERIFY(button);
        w.quickButtonDock()->raise();
        TV_TRY_VERIFY(button->isVisible());
        QCOMPARE(button->isEnabled(), shown);
        const auto opened = [](const std::function<void()> &click) {
            tvtest::ScriptedInteraction ui;
            QString shownDialog;
            ui.answerDialog([&shownDialog](QDialog *d) {
                shownDialog = QString::fromLatin1(d->metaObject()->className());
                return int(QDialog::Rejected);
            });
            click();
            return shownDialog;
        };
        const QString fromButton = opened([button] { QTest::mouseClick(button, Qt::LeftButton); });
        QCOMPARE(fromButton, shown ? QStringLiteral("moduleConfigDlg") : QString());
        if (shown) {
            w.projectTreeDock()->raise();
            QCOMPARE(opened([&w] { QVERIFY(clickTreeItem(w, QStringLiteral("Module Config"))); }),
                     QStringLiteral("moduleConfigDlg"));
        }
    }

    // A project file name typed without its suffix gets ".tvp"; the project is named
    // after the file and opens again with the program typed before.
    void projectFileNamedWithoutSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("MyProject") << "MyProject"
                                   << "MyProject.tvp"
                                   << "MyProject";
        QTest::newRow("short name") << "Copy"
                                    << "Copy.tvp"
                                    << "Copy";
        QTest::newRow("with suffix") << "Kept.tvp"
                                     << "Kept.tvp"
                                     << "Kept";
        QTest::newRow("dotted") << "Line.2"
                                << "Line.2.tvp"
                                << "Line.2";
    }
    void projectFileNamedWithoutSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(QString, name);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Start"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        QCOMPARE(saveAs(projects() + '/' + typed), QStringList());
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), projects() + '/' + file);
        QCOMPARE(project::instance()->name(), name);
        QVERIFY(!QFileInfo::exists(projects() + '/' + typed) || typed == file);
        QCOMPARE(roadtest::programList(w), QStringList({"LD X0", "OUT Y0"}));

        QVERIFY(closeProject().isEmpty());
        QVERIFY(m_road->shell().openThroughFileMenu(projects() + '/' + file));
        QCOMPARE(project::instance()->name(), name);
        QCOMPARE(roadtest::programList(w), QStringList({"LD X0", "OUT Y0"}));
    }

    // The project PLC Read makes has no file: Save asks for one, and a name typed
    // without its suffix gets ".tvp".
    void projectReadFromTheControllerSaved()
    {
        MainWindow &w = window();
        QVERIFY(!project::instance());
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&ui](QDialog *d) {
            auto *dlg = qobject_cast<commConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            auto *ports = dlg->findChild<QComboBox *>();
            ports->setCurrentIndex(ports->findText(QStringLiteral("Ethernet")));
            ui.answerButton(QMessageBox::Yes); // "Successful connection to ..."
            ui.answerDialog([](QDialog *read) {
                if (!qobject_cast<readProjectDlg *>(read))
                    return int(QDialog::Rejected);
                return int(QDialog::Rejected);
            });
            buttonOf(dlg, QStringLiteral("Test"))->click();
            return dlg->result();
        });
        QVERIFY(choose(w.actionPlc()->readAction));
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), QString());
        QVERIFY(m_road->typeProgram({"LD X3", "OUT Y3"}));

        QVERIFY(QDir().mkpath(projects()));
        ui.answerText(projects() + QStringLiteral("/upl30"));
        QVERIFY(choose(w.actionFile()->saveAction()));
        QCOMPARE(project::instance()->path(), projects() + QStringLiteral("/upl30.tvp"));
        QCOMPARE(project::instance()->name(), QStringLiteral("upl30"));
        // Named by the save, the project is called so in the tree and the output.
        QCOMPARE(w.projectTreeDock()->getTreeView()->getModel()->item(0)->text(),
                 QStringLiteral("upl30"));
        QVERIFY(choose(w.actionPlc()->compileAction));
        QCOMPARE(
            w.outputDock()->messages().value(0),
            QStringLiteral("------------ Tolvex : Project(upl30) Compile message ------------"));
        QVERIFY(QFileInfo::exists(projects() + QStringLiteral("/upl30.tvp")));
        QVERIFY(!QFileInfo::exists(projects() + QStringLiteral("/upl30")));
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_road->shell().openThroughFileMenu(projects() + QStringLiteral("/upl30.tvp")));
        QCOMPARE(roadtest::programList(w), QStringList({"LD X3", "OUT Y3"}));
    }

    // A project PLC Read makes shows its program's count and the cursor in the status bar
    // as soon as it is read: the count a compile reports, not the last project's or none.
    void projectReadFromTheControllerCounted()
    {
        MainWindow &w = window();
        tvemu::ControllerConfig cfg;
        cfg.model = QStringLiteral("QV20");
        cfg.points = 32;
        m_road->controller().reset(cfg);
        QVERIFY(m_road->shell().newThroughFileMenu(projects(), QStringLiteral("Counted"),
                                                   QStringLiteral("QV series"),
                                                   QStringLiteral("QV20-32")));
        communication::instance()->setLinkType(4); // Ethernet, as the emulator listens
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0", "LD X1", "MOV K5 D10"}));
        QVERIFY2(roadtest::writeThroughMenu(w), qPrintable(w.outputDock()->messages().join('\n')));
        QVERIFY(closeProject().isEmpty());
        QVERIFY(!project::instance());

        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&ui](QDialog *d) {
            auto *dlg = qobject_cast<commConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            auto *ports = dlg->findChild<QComboBox *>();
            ports->setCurrentIndex(ports->findText(QStringLiteral("Ethernet")));
            ui.answerButton(QMessageBox::Yes); // "Successful connection to ..."
            ui.answerDialog([&ui](QDialog *read) {
                if (!qobject_cast<readProjectDlg *>(read))
                    return int(QDialog::Rejected);
                read->show();
                buttonOf(read, QStringLiteral("Parameter and Program"))->click();
                linktest::answerProgress(ui);
                static_cast<readProjectDlg *>(read)->executeButton()->click();
                return shelltest::waitClosed(read);
            });
            buttonOf(dlg, QStringLiteral("Test"))->click();
            return dlg->result();
        });
        QVERIFY(choose(w.actionPlc()->readAction));
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Upload succeed .")),
                 qPrintable(w.outputDock()->messages().join('\n')));
        programWnd *main = mainProgram(w);
        QVERIFY(main);
        programTableView *table = main->getTableView();
        TV_TRY_VERIFY(table->isVisible());
        const QString readCount = w.statusTexts().at(4);
        const QString readPosition = w.statusTexts().at(5);

        // What the compile reports, and what a click on the first cell shows.
        QVERIFY(choose(w.actionPlc()->compileAction));
        const QString compiled = w.outputDock()->messages().join('\n');
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\((\\d+) Step\\)")).match(compiled);
        QVERIFY2(m.hasMatch(), qPrintable(compiled));
        QCOMPARE(readCount, QStringLiteral("0/%1 Step").arg(m.captured(1)));
        const QRect first = table->visualRect(table->model()->index(1, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(w.statusTexts().at(4), readCount);
        QCOMPARE(w.statusTexts().at(5), readPosition);
    }

    // A name typed without its suffix over a file that has it is replaced only when the
    // user agrees.
    void suffixedFileReplacedOnlyWhenAgreed()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Other"), QStringLiteral("RZ30")));
        QVERIFY(choose(w.actionFile()->saveAction()));
        const QString other = project::instance()->path();
        const QByteArray before = [&] {
            QFile f(other);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!before.isEmpty());
        QVERIFY(m_road->newProject(QStringLiteral("Start"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerText(projects() + QStringLiteral("/Other"));
            ui.answerButton(QMessageBox::No);
            QVERIFY(choose(w.actionFile()->saveAsAction()));
            QCOMPARE(ui.messageTexts().size(), 1);
            QVERIFY(ui.messageTexts().first().contains(QStringLiteral("already exists")));
        }
        QFile f(other);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(project::instance()->path().endsWith(QStringLiteral("/Start.tvp")));
    }

    // The program export (.pgm) and a symbol table's CSV export add their suffix to a
    // name typed without it.
    void exportsNamedWithoutSuffix_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("program") << "MAIN"
                                 << "main"
                                 << "main.pgm";
        QTest::newRow("program, suffix typed") << "MAIN"
                                               << "main.pgm"
                                               << "main.pgm";
        QTest::newRow("symbol table") << "GlobalSymbol"
                                      << "symbols"
                                      << "symbols.csv";
    }
    void exportsNamedWithoutSuffix()
    {
        QFETCH(QString, item);
        QFETCH(QString, typed);
        QFETCH(QString, file);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Exports"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        const QString folder = m_road->shell().home().path("exports");
        QVERIFY(QDir().mkpath(folder));
        tvtest::ScriptedInteraction ui;
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        const QList<QStandardItem *> items =
            tree->getModel()->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!items.isEmpty());
        tree->scrollTo(items.first()->index());
        tree->setCurrentIndex(items.first()->index());
        ui.answerMenu(QStringLiteral("Export"));
        ui.answerText(folder + '/' + typed);
        emit tree->customContextMenuRequested(tree->visualRect(items.first()->index()).center());
        TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{file});
    }

    // In the Chinese interface File > Open of a project file with a member whose name
    // would leave its folder says so in Chinese, and opens nothing.
    void unsafeMemberToldInChinese()
    {
        MainWindow &w = window();
        const QString path = projects() + QStringLiteral("/Unsafe.tvp");
        QVERIFY(shelltest::makeProject(path));
        QList<shelltest::Member> all = shelltest::members(path);
        all << shelltest::Member{QStringLiteral("../escape.txt"), QByteArray("x")};
        {
            QFile container(path);
            QVERIFY(container.open(QIODevice::WriteOnly));
            QDataStream out(&container);
            for (const shelltest::Member &m : qAsConst(all))
                out << m.name << m.data;
            QCOMPARE(out.status(), QDataStream::Ok);
        }
        QVERIFY(m_road->newProject(QStringLiteral("Before"), QStringLiteral("RZ30")));
        QVERIFY(roadtest::chooseLanguage(w, 1));
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        ui.answerButton(QMessageBox::No); // the project before is not saved, if asked
        QVERIFY(choose(w.actionFile()->openAction()));
        const QString said = ui.messageTexts().join('\n');
        QVERIFY(roadtest::chooseLanguage(w, 0));
        QVERIFY2(said.contains(QString::fromUtf8("工程文件 %1 含有名称不安全的成员“../escape.txt”；"
                                                 "未打开该工程。")
                                   .arg(QStringLiteral("Unsafe.tvp"))),
                 qPrintable(said));
        QVERIFY(!project::instance() || project::instance()->path() != path);
    }

    // The motion-control symbol table of an RZ50 project follows a language switch in
    // the tree and the MDI area like the other fixed names, and neither it nor the
    // global table, kept in the language it was made in, counts as a table of the user's:
    // the motion constants still answer, the user's one table may not be removed, and
    // the project reopens with the tables it had.
    void fixedSymbolTablesFollowTheLanguage()
    {
        const int made = 0;
        const int switched = 1;
        const auto motionName = [](int language) {
            return language == 1 ? QString::fromUtf8("运动控制符号表")
                                 : QStringLiteral("MotContSymbol");
        };
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Motion"), QStringLiteral("RZ50")));
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        const auto tables = [tree] {
            QStringList texts;
            for (const QStandardItem *item : tree->getModel()->symbolTableItems())
                texts << item->text();
            return texts;
        };
        const auto userTables = [tree] {
            QStringList names;
            tree->getSymbolTableNames(names);
            return names;
        };
        const QStringList before = tables();
        QCOMPARE(before.last(), motionName(made));
        const QStringList userBefore = userTables();
        QVERIFY(!userBefore.contains(motionName(made)));
        MiddleWin *area = w.middleWin();
        const auto symbolWindows = [area] {
            int n = 0;
            for (MdiWindowBase *wnd : area->getWndList())
                n += wnd->getWndType() == WND_SYMBOL;
            return n;
        };
        const int windows = symbolWindows();
        const auto bufferModes = [area] {
            QStringList symbols, values;
            area->updateMotContSymbols(QStringLiteral("BufferMode"), symbols, values);
            return symbols.size();
        };
        // Rename and Remove are greyed on the two fixed tables, offered on the user's.
        const auto offered = [tree](const QString &table) {
            const QList<QStandardItem *> found =
                tree->getModel()->findItems(table, Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                return QStringLiteral("<no %1>").arg(table);
            std::unique_ptr<QMenu> menu(
                tree->rightMenu()->buildMenu(found.first()->index(), nullptr));
            QStringList entries;
            for (QAction *a : menu->actions())
                if (a->isEnabled())
                    entries << a->text();
            return entries.join('|');
        };
        const auto fixedMenus = [&](int language) {
            return QStringList{offered(QStringLiteral("GlobalSymbol")),
                               offered(motionName(language)),
                               offered(QStringLiteral("SymbolTable_1"))};
        };
        const QStringList menus = fixedMenus(made);
        QCOMPARE(menus.at(0), menus.at(1));
        QVERIFY2(!menus.at(0).contains(QStringLiteral("Rename")), qPrintable(menus.at(0)));
        QVERIFY2(menus.at(2).contains(QStringLiteral("Rename")), qPrintable(menus.at(2)));
        QCOMPARE(bufferModes(), 6);
        QVERIFY(!area->hasSeveralUserSymbolTables());

        QVERIFY(roadtest::chooseLanguage(w, switched));
        QCOMPARE(fixedMenus(switched).at(0), fixedMenus(switched).at(1));
        QCOMPARE(fixedMenus(switched).at(0).count('|'), menus.at(0).count('|'));
        QCOMPARE(tables().last(), motionName(switched));
        QCOMPARE(userTables(), userBefore);
        QCOMPARE(bufferModes(), 6);
        QVERIFY(!area->hasSeveralUserSymbolTables());
        QVERIFY(clickTreeItem(w, motionName(switched)));
        TV_TRY_VERIFY(area->currentSubWindow() &&
                      area->currentSubWindow()->windowTitle() == motionName(switched));
        QCOMPARE(symbolWindows(), windows);
        QCOMPARE(saveAs(projects() + QStringLiteral("/Motion2")), QStringList());
        QVERIFY(roadtest::chooseLanguage(w, made));
        QCOMPARE(tables(), before);
        const QString path = project::instance()->path();
        QVERIFY(closeProject().isEmpty());
        QVERIFY(m_road->shell().openThroughFileMenu(path));
        QCOMPARE(tables(), before);
        QCOMPARE(userTables(), userBefore);
        QVERIFY(roadtest::chooseLanguage(w, 0));
    }

    // A project whose MAIN was saved in the instruction-list view opens and closes
    // without a question: opening it changes nothing, nor does a switch of the language
    // (Setting > Option) back and forth.
    void openingChangesNothing_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("switchLanguage");
        QTest::newRow("ladder") << false << false;
        QTest::newRow("instruction list") << true << false;
        QTest::newRow("ladder, language switched") << false << true;
        QTest::newRow("instruction list, language switched") << true << true;
    }
    void openingChangesNothing()
    {
        QFETCH(bool, list);
        QFETCH(bool, switchLanguage);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Quiet"), QStringLiteral("RZ30")));
        if (list)
            QVERIFY(typeList({"//Pump", "LD X0", "OUT Y0"}));
        else
            QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        if (switchLanguage) {
            // A newcomer works in Chinese, the program's first language, and lists a
            // device to watch.
            QVERIFY(roadtest::chooseLanguage(w, 1));
            QVERIFY(choose(w.actionDebug()->addToMonitorTableAction));
            TV_TRY_VERIFY(w.monitorDock()->isVisible());
            QVERIFY(typeInto(w.monitorDock()->table(), 0, MonitorDock::ElementColumn,
                             QStringLiteral("D5")));
        }
        QVERIFY(choose(w.actionFile()->saveAction()));
        if (switchLanguage) {
            QVERIFY(!w.actionFile()->saveAction()->isEnabled());
            QVERIFY(roadtest::chooseLanguage(w, 0));
            QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        }
        const QString path = project::instance()->path();
        QVERIFY(closeProject().isEmpty());

        QVERIFY(m_road->shell().openThroughFileMenu(path));
        QVERIFY(clickTreeItem(w, QStringLiteral("MAIN")));
        TV_TRY_VERIFY(mainProgram(w) && mainProgram(w)->isVisible());
        QCOMPARE(mainProgram(w)->codeMode(), list ? 1 : 0);
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        if (switchLanguage) {
            QVERIFY(roadtest::chooseLanguage(w, 0));
            QVERIFY(!w.actionFile()->saveAction()->isEnabled());
            QVERIFY(roadtest::chooseLanguage(w, 1));
            QVERIFY(!w.actionFile()->saveAction()->isEnabled());
            QVERIFY(roadtest::chooseLanguage(w, 0));
        }
        QCOMPARE(closeProject(), QStringList());
        QVERIFY(!project::instance());
    }
};

TV_TEST_CLASS(TestFirstUse)
#include "tst_firstuse.moc"
