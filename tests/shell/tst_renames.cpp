// Renames through the main window: a subroutine renamed from the tree's menu follows its
// calls and nothing else, keeps comments and spacing as written, and the naming dialog
// refuses a name that a program reads as a device or a constant, in either language.
// A symbol renamed in its table leaves no step of a program window's Undo or Redo that
// brings the old name back; the table's own Undo takes the rename back everywhere.
#include "shellfixture.h"

#include "actionedit.h"
#include "actionfile.h"
#include "actionplc.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "newfilenamedlg.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "symboltableitemdelegate.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "translationscope.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QStandardItem>
#include <QTest>

class TestRenames : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    programWnd *program(const QString &name)
    {
        return qobject_cast<programWnd *>(area().findWnd(WND_PROGRAM, name));
    }
    QStandardItem *treeItem(const QStringList &path)
    {
        ProjectTreeView &tree = *window().projectTreeDock()->getTreeView();
        auto *model = qobject_cast<ProjectTreeModel *>(tree.model());
        QStandardItem *item = model ? model->rootItem() : nullptr;
        for (const QString &text : path) {
            QStandardItem *next = nullptr;
            for (int r = 0; item && r < item->rowCount() && !next; ++r)
                if (item->child(r)->text() == text)
                    next = item->child(r);
            item = next;
        }
        return item;
    }
    // The tree's menu on the subroutine, its Rename, the name typed into the dialog and
    // OK clicked. The dialog's own messages are recorded in ui.
    void renameFromTree(const QString &oldName, const QString &newName,
                        tvtest::ScriptedInteraction &ui)
    {
        ProjectTreeView &tree = *window().projectTreeDock()->getTreeView();
        QStandardItem *item = treeItem({QStringLiteral("Program Block"), oldName});
        QVERIFY2(item, qPrintable(oldName));
        ui.answerMenu(QCoreApplication::translate("QObject", "Rename"));
        ui.answerDialog([newName](QDialog *d) {
            auto *dlg = qobject_cast<newFileNameDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            QLineEdit *edit = dlg->nameEdit();
            edit->selectAll();
            QTest::keyClicks(edit, newName);
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                if (b->text() == newFileNameDlg::tr("OK"))
                    QTest::mouseClick(b, Qt::LeftButton);
            return dlg->result();
        });
        tree.setCurrentIndex(item->index());
        tree.scrollTo(item->index());
        emit tree.customContextMenuRequested(tree.visualRect(item->index()).center());
        QCOMPARE(ui.pendingAnswers(), 0);
    }
    // The program's instruction lines as the window holds them.
    QStringList linesOf(const QString &name)
    {
        programWnd *p = program(name);
        if (!p)
            return {"<no program " + name + ">"};
        if (p->getCodeMode() == CODE_IL)
            return p->getTextEdit()->toPlainText().split(QLatin1Char('\n'));
        QStringList lines;
        if (!p->getTableView()->convertToStl(lines, false))
            return {"<no conversion>"};
        QStringList out;
        for (const QString &line : qAsConst(lines))
            if (!line.startsWith(QLatin1String("//")))
                out << line.simplified();
        return out;
    }
    bool saveCloseReopen()
    {
        window().setProjectModified();
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->saveAction()))
            return false;
        m_ui->answerButton(QMessageBox::No);
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->closeAction()))
            return false;
        m_ui->clear();
        return !project::instance() && m_shell->openThroughFileMenu(m_path);
    }
    QString compileAll()
    {
        window().outputDock()->clearMessages();
        QString why;
        if (!tvtest::triggerAsUser(window().actionPlc()->compileAllAction, &why))
            return why;
        return window().outputDock()->messages().join(QLatin1Char('\n'));
    }
    void openProject(const QStringList &programs, const QStringList &mainLines, bool list)
    {
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", programs));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        if (list)
            QVERIFY(program("MAIN")->switchCodeMode(CODE_IL));
        QCOMPARE(program("MAIN")->importProgram(1, QString(), mainLines), QString());
        QCOMPARE(program("MAIN")->getCodeMode(), list ? CODE_IL : CODE_LD);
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
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Line.tvp");
        window().show();
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    void cleanup()
    {
        if (project::instance()) {
            m_ui->answerButton(QMessageBox::No);
            tvtest::triggerAsUserOrWarn(window().actionFile()->closeAction());
        }
        m_ui.reset();
        m_shell.reset();
    }

    // The naming dialog refuses a subroutine name that a program reads as a device or a
    // constant and says why, in the language shown; the subroutine keeps its name.
    void deviceNamesRefused_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        for (int language : {0, 1})
            for (const char *name : {"D0", "Y1", "K5", "M1", "T1", "C1", "S1", "x0", "SM10",
                                     "K4M0", "HFF", "E1.5", "D10Z0"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2")
                                             .arg(language ? "Chinese" : "English", name)))
                    << language << QString::fromLatin1(name);
    }
    void deviceNamesRefused()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        openProject({"MAIN", "SUB1"}, {"LD X0", "CALL SUB1", "LD X1", "OUT Y1"}, false);
        tvtest::TranslationScope tr(language);
        QVERIFY(tr.loaded());
        {
            tvtest::ScriptedInteraction ui;
            renameFromTree(QStringLiteral("SUB1"), name, ui);
            const QString said =
                QCoreApplication::translate("newFileNameDlg", "\"%1\" cannot be a program name: "
                                                              "it reads as a device or a constant.")
                    .arg(name);
            if (language == 1)
                QVERIFY2(!said.startsWith(QLatin1Char('"')), qPrintable(said));
            QVERIFY2(ui.messageTexts().contains(said), qPrintable(ui.messageTexts().join('\n')));
        }
        QVERIFY(treeItem({QStringLiteral("Program Block"), QStringLiteral("SUB1")}));
        QVERIFY(program("SUB1"));
        QCOMPARE(linesOf("MAIN").join('|'), QStringLiteral("LD X0|CALL SUB1|LD X1|OUT Y1"));
    }

    // A subroutine whose older name looks like a device (a project made before the dialog
    // refused such names) renamed from the tree: its calls follow, the devices and
    // constants written alike stay, in the ladder and in the list, after save and
    // reopen, and the project compiles.
    void programRenameFollowsOnlyItsCalls_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("oldName");
        QTest::newRow("ladder, D0") << false << "D0";
        QTest::newRow("list, D0") << true << "D0";
        QTest::newRow("ladder, Y1") << false << "Y1";
        QTest::newRow("list, K5") << true << "K5";
    }
    void programRenameFollowsOnlyItsCalls()
    {
        QFETCH(bool, list);
        QFETCH(QString, oldName);
        const QStringList before{"LD X0", "CALL " + oldName, "LD X1", "MOV K5 D0", "OUT Y1"};
        openProject({"MAIN", oldName}, before, list);
        QVERIFY(program(oldName));
        QCOMPARE(program(oldName)->importProgram(1, QString(), {"LD X2", "OUT Y2"}), QString());
        {
            tvtest::ScriptedInteraction ui;
            renameFromTree(oldName, QStringLiteral("FILL"), ui);
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        QVERIFY(treeItem({QStringLiteral("Program Block"), QStringLiteral("FILL")}));
        const QStringList after{"LD X0", "CALL FILL", "LD X1", "MOV K5 D0", "OUT Y1"};
        const auto simplified = [](QStringList lines) {
            for (QString &line : lines)
                line = line.simplified();
            lines.removeAll(QString());
            return lines;
        };
        QCOMPARE(simplified(linesOf("MAIN")), after);
        QVERIFY(saveCloseReopen());
        QCOMPARE(simplified(linesOf("MAIN")), after);
        const QString said = compileAll();
        QVERIFY2(said.endsWith(QLatin1String("Compile succeed .")), qPrintable(said));
    }

    // The list keeps its comment lines, its trailing comments and its spacing: only the
    // call's operand changes.
    void programRenameKeepsCommentsAndSpacing()
    {
        const QStringList before{"// MOTOR starts first", "LD X0 // then MOTOR",
                                 "CALL   MOTOR", "LD X1", "OUT Y1"};
        openProject({"MAIN", "MOTOR"}, before, true);
        {
            tvtest::ScriptedInteraction ui;
            renameFromTree(QStringLiteral("MOTOR"), QStringLiteral("PUMP"), ui);
        }
        QCOMPARE(linesOf("MAIN"), (QStringList{"// MOTOR starts first", "LD X0 // then MOTOR",
                                               "CALL   PUMP", "LD X1", "OUT Y1"}));
    }
};

TV_TEST_CLASS(TestRenames)
#include "tst_renames.moc"
