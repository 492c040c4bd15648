// A project's programs are read when first needed: opened through the File menu, the
// programs nobody showed are saved byte for byte as they came, and every command that
// reaches a program (the tree, Compile All, Export, rename, close) sees its content.
#include "shellfixture.h"
#include "treefixture.h"

#include "actionfile.h"
#include "actionplc.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "newfilenamedlg.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programtableviewmodel.h"
#include "programwnd.h"
#include "programwndmanage.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStandardItem>
#include <QTest>

namespace lazy {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QStringList kNames{"MAIN", "SUB1", "SUB2", "SUB3"};

QStringList linesOf(int i)
{
    QStringList lines;
    // Inputs and outputs are numbered in octal.
    for (int n = 0; n < 3; ++n) {
        const QString number = QString::number(i * 4 + n, 8);
        lines << QStringLiteral("LD X") + number << QStringLiteral("OUT Y") + number;
    }
    return lines;
}

// The last output of the program linesOf(i) gives.
QByteArray lastOutput(int i)
{
    return "Y" + QByteArray::number(i * 4 + 2, 8);
}

} // namespace lazy

class TestLazyPrograms : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    ActionFile &file() { return *window().actionFile(); }
    MiddleWin &area() { return *window().middleWin(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }
    ProjectTreeModel &model() { return *qobject_cast<ProjectTreeModel *>(tree().model()); }
    QStringList output() { return window().outputDock()->messages(); }
    programWnd *program(const QString &name)
    {
        return qobject_cast<programWnd *>(area().findWnd(WND_PROGRAM, name));
    }

    QModelIndex indexAt(const QStringList &path)
    {
        QStandardItem *item = shelltest::treeItem(window(), path);
        return item ? item->index() : QModelIndex();
    }
    // A right click on the tree item with the entry chosen, the dialogs that follow
    // answered by then.
    void choose(const QStringList &path, const QString &entry,
                const std::function<void()> &then = {})
    {
        m_ui->answerMenu(entry);
        if (then)
            then();
        const QModelIndex index = indexAt(path);
        QVERIFY2(index.isValid(), qPrintable(path.join('/')));
        tree().scrollTo(index);
        tree().setCurrentIndex(index);
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
    }
    // A click on the program's item of the tree.
    void openFromTree(const QString &name)
    {
        const QModelIndex index = indexAt({"Program Block", name});
        QVERIFY2(index.isValid(), qPrintable(name));
        tree().expand(index.parent());
        tree().scrollTo(index);
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, tree().visualRect(index).center());
        QVERIFY2(program(name), qPrintable(name));
        QVERIFY2(area().subWindowList().contains(program(name)), qPrintable(name));
        QVERIFY2(program(name)->isVisible(), qPrintable(name));
    }
    bool save()
    {
        window().setProjectModified();
        if (!tvtest::triggerAsUserOrWarn(file().saveAction()))
            return false;
        return !file().saveAction()->isEnabled();
    }
    bool close()
    {
        // Asked only when something changed since the last save.
        m_ui->answerButton(QMessageBox::No);
        if (!tvtest::triggerAsUserOrWarn(file().closeAction()))
            return false;
        m_ui->clear();
        return !project::instance();
    }
    bool reopen()
    {
        if (project::instance() && !close())
            return false;
        return m_shell->openThroughFileMenu(m_path);
    }
    QStringList unread()
    {
        QStringList out;
        for (const QString &name : lazy::kNames)
            if (programWnd *p = program(name); p && p->isPending())
                out << name;
        return out;
    }
    // The program's instruction lines as its export block holds them.
    QStringList body(const QString &name)
    {
        auto *ops = dynamic_cast<ProgramExchangeOps *>(area().findWnd(WND_PROGRAM, name));
        QStringList lines;
        if (!ops || !ops->exportProgram(lines))
            return {"<no program " + name + ">"};
        QStringList out;
        for (const QString &l : lines.mid(lines.indexOf("Network Stl Start") + 1))
            if (!l.isEmpty() && !l.startsWith("//") && l != "FEND" && l != "END" &&
                l != "Program Stl End")
                out << l.simplified();
        return out;
    }
    QString exportAll(const QString &fileName)
    {
        const QString path = m_shell->home().path("source/" + fileName);
        QDir().mkpath(QFileInfo(path).absolutePath());
        choose({"Program Block"}, "Export", [&] { m_ui->answerText(path); });
        return output().value(output().size() - 1) == "Export succeed ." ? path : QString();
    }
    QStringList compileAll()
    {
        QString why;
        if (!tvtest::triggerAsUser(window().actionPlc()->compileAllAction, &why))
            return {why};
        if (output().value(output().size() - 1) != "Compile succeed .")
            return output();
        QStringList lines;
        int count = 0;
        area().getAllProgramStl(lines, count);
        return lines;
    }

private slots:
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    // The project: four programs with content, SUB3 kept as an instruction list, saved by
    // their windows.
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", lazy::kNames));
        window().show();
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        for (int i = 0; i < lazy::kNames.size(); ++i) {
            programWnd *p = program(lazy::kNames[i]);
            QVERIFY(p);
            QCOMPARE(p->importProgram(1, QString(), lazy::linesOf(i)), QString());
        }
        QVERIFY(program("SUB3")->switchCodeMode(CODE_IL));
        QVERIFY(save());
        QVERIFY(close());
    }
    void cleanup()
    {
        if (project::instance())
            close();
        m_ui.reset();
        m_shell.reset();
    }

    // Opened and saved again, the programs nobody showed come back byte for byte, still
    // unread; MAIN, shown at opening, is read.
    void unshownProgramsSaveUnchanged()
    {
        QMap<QString, QByteArray> before;
        for (const QString &name : lazy::kNames)
            before[name] = shelltest::memberData(m_path, name + ".pgm");
        QVERIFY(before["SUB1"].size() > 20);
        QVERIFY(reopen());
        QCOMPARE(unread(), (QStringList{"SUB1", "SUB2", "SUB3"}));
        QVERIFY(save());
        QCOMPARE(unread(), (QStringList{"SUB1", "SUB2", "SUB3"}));
        for (const QString &name : lazy::kNames)
            QCOMPARE(shelltest::memberData(m_path, name + ".pgm"), before[name]);
        // And the autosave copy the same way.
        QVERIFY(project::instance()->autoSave());
        const QString autosaved = m_shell->home().path("projects/Plant.tvp.autosave");
        for (const QString &name : {"SUB1", "SUB2", "SUB3"})
            QCOMPARE(shelltest::memberData(autosaved, QString(name) + ".pgm"), before[name]);

        QVERIFY(reopen());
        for (int i = 0; i < lazy::kNames.size(); ++i)
            QCOMPARE(body(lazy::kNames[i]), lazy::linesOf(i));
        QCOMPARE(program("SUB3")->getCodeMode(), int(CODE_IL));
        QCOMPARE(program("SUB1")->getCodeMode(), int(CODE_LD));
    }

    // A program opened from the tree is read then, takes an edit, and the edit survives
    // File > Save and reopening.
    void programOpenedFromTreeKeepsItsEdit()
    {
        QVERIFY(reopen());
        QVERIFY(program("SUB2")->isPending());
        openFromTree("SUB2");
        programWnd *p = program("SUB2");
        QVERIFY(!p->isPending());
        QCOMPARE(p->widget(), p->ladderPane());
        QCOMPARE(body("SUB2"), lazy::linesOf(2));

        insModule *ins = insModule::instance();
        p->getTableView()->getNetworkData()->setElementAt(
            1, 1, ins->createElement(ins->definitionByName(QStringLiteral("LD")), {"X77"}));
        QStringList edited = lazy::linesOf(2);
        edited[0] = "LD X77";
        QCOMPARE(body("SUB2"), edited);
        QVERIFY(save());

        QVERIFY(reopen());
        QCOMPARE(unread(), (QStringList{"SUB1", "SUB2", "SUB3"}));
        QCOMPARE(body("SUB2"), edited);
        QCOMPARE(body("SUB1"), lazy::linesOf(1));
    }

    void ladderViewTakesItsLookWhenShown_data()
    {
        QTest::addColumn<bool>("readFirst");
        QTest::newRow("read as it is shown") << false;
        QTest::newRow("read by Export, shown later") << true;
    }
    // A program opened from the tree shows its ladder with the frame line above only, in
    // #828790, and the clicked cell in light blue: also when an export of every program
    // had read it while it was hidden.
    void ladderViewTakesItsLookWhenShown()
    {
        QFETCH(bool, readFirst);
        QVERIFY(reopen());
        QVERIFY(program("SUB1")->isPending());
        if (readFirst) {
            QVERIFY(!exportAll("look.pgm").isEmpty());
            QVERIFY(!program("SUB1")->isPending());
            QVERIFY(!program("SUB1")->isVisible());
        }
        window().resize(1280, 800);
        openFromTree("SUB1");
        programTableView *view = program("SUB1")->getTableView();
        QVERIFY(view->isVisible());
        const QModelIndex cell = view->tableModel()->index(view->viewRowOfDataRow(1), 5);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(cell)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QCOMPARE(view->currentDataColumn(), 5);
        const QRect rect = view->visualRect(cell);
        const QImage picture = view->grab().toImage();
        const auto colourAt = [&](const QPoint &p) { return QColor(picture.pixel(p)); };
        QCOMPARE(colourAt({view->width() / 2, 0}).name(), QStringLiteral("#828790"));
        QVERIFY(colourAt({0, view->height() / 2}).name() != QStringLiteral("#828790"));
        // The selected cell's fill, a light blue (the style's own selection colour is a
        // saturated blue).
        const QColor fill = colourAt(view->viewport()->mapTo(view, rect.topLeft() + QPoint(4, 4)));
        QVERIFY2(fill.red() >= 220 && fill.green() >= 235 && fill.blue() >= 245,
                 qPrintable(fill.name()));
    }

    // Export and Compile All of programs never shown give what they give once every
    // program has been shown.
    void exportAndCompileReadUnshownPrograms()
    {
        QVERIFY(reopen());
        const QString unshown = exportAll("unshown.pgm");
        QVERIFY(!unshown.isEmpty());
        QVERIFY(reopen());
        for (const QString &name : lazy::kNames)
            openFromTree(name);
        const QString shown = exportAll("shown.pgm");
        QVERIFY(!shown.isEmpty());
        QCOMPARE(lazy::bytesOf(unshown), lazy::bytesOf(shown));
        for (int i = 0; i < lazy::kNames.size(); ++i)
            QVERIFY2(lazy::bytesOf(unshown).contains(lazy::lastOutput(i)),
                     qPrintable(lazy::kNames[i]));

        const QStringList afterShowing = compileAll();
        QVERIFY(reopen());
        QCOMPARE(unread(), (QStringList{"SUB1", "SUB2", "SUB3"}));
        const QStringList unshownCompiled = compileAll();
        QCOMPARE(unshownCompiled, afterShowing);
        for (int i = 0; i < lazy::kNames.size(); ++i)
            QVERIFY2(unshownCompiled.join('\n').toLatin1().contains(lazy::lastOutput(i)),
                     qPrintable(lazy::kNames[i]));
    }

    // Closed after some programs were shown: the project goes with all its windows and
    // opens again whole.
    void closeAfterPartialOpening()
    {
        QVERIFY(reopen());
        openFromTree("SUB1");
        QCOMPARE(unread(), (QStringList{"SUB2", "SUB3"}));
        QVERIFY(close());
        QCOMPARE(area().getWndList().size(), 0);
        QVERIFY(reopen());
        for (int i = 0; i < lazy::kNames.size(); ++i)
            QCOMPARE(body(lazy::kNames[i]), lazy::linesOf(i));
    }

    // A program renamed in the tree before anybody showed it is saved under its new name,
    // whose file it is read back from (its old file says the old name).
    void renamedUnshownProgramSavesUnderItsNewName()
    {
        QVERIFY(reopen());
        choose({"Program Block", "SUB1"}, "Rename", [&] {
            m_ui->answerDialog([](QDialog *d) {
                auto *dlg = qobject_cast<newFileNameDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->findChild<QLineEdit *>()->setText("MIXER");
                dlg->accept();
                return dlg->result();
            });
        });
        QVERIFY(program("MIXER"));
        QVERIFY(save());
        QVERIFY(reopen());
        QCOMPARE(body("MIXER"), lazy::linesOf(1));
        QVERIFY(!program("MIXER")->keepsRefusedFile());
    }

    // A ladder program renamed in the tree, then shown and turned into a list: the list
    // is saved under the new name and read back under it in that form.
    void renamedProgramTurnedIntoAListKeepsItsNewName()
    {
        QVERIFY(reopen());
        choose({"Program Block", "SUB2"}, "Rename", [&] {
            m_ui->answerDialog([](QDialog *d) {
                auto *dlg = qobject_cast<newFileNameDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->findChild<QLineEdit *>()->setText("BLENDER");
                dlg->accept();
                return dlg->result();
            });
        });
        openFromTree("BLENDER");
        QCOMPARE(program("BLENDER")->getCodeMode(), int(CODE_LD));
        window().editRouter()->setCodeMode(CODE_IL);
        QCOMPARE(program("BLENDER")->getCodeMode(), int(CODE_IL));
        QVERIFY(save());
        QVERIFY(reopen());
        QVERIFY(program("BLENDER"));
        QVERIFY(!program("BLENDER")->keepsRefusedFile());
        QCOMPARE(program("BLENDER")->getCodeMode(), int(CODE_IL));
        QCOMPARE(body("BLENDER"), lazy::linesOf(2));
    }
};

TV_TEST_CLASS(TestLazyPrograms)
#include "tst_lazyprograms.moc"
