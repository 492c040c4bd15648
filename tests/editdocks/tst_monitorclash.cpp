// The monitor file clash dialog in its place: monitor files imported through the
// project tree's "Multiple Import" on the running main window, the dialog answered by
// clicks on its radios, check box and buttons.
#include "menusfixture.h"
#include "shellfixture.h"

#include "mainwindow.h"
#include "middlewin.h"
#include "monitorfilerepeatdlg.h"
#include "monitortablewnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "tablecsv.h"
#include "temphome.h"
#include "testregistry.h"
#include "ui_monitorfilerepeatdlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>

namespace {

QStringList monitorNames(MainWindow &w)
{
    QStringList names;
    w.getMonitorTableNames(names);
    return names;
}

QStringList monitorPaths()
{
    QStringList paths;
    project::instance()->monitorTablePaths(paths);
    return paths;
}

} // namespace

class TestMonitorClash : public QObject
{
    Q_OBJECT
    std::unique_ptr<menustest::OnlineShell> m_shell;
    QString m_files;

    MainWindow &window() { return m_shell->window(); }
    QString writeMonitorFile(const QString &relative)
    {
        const QString path = m_files + QLatin1Char('/') + relative + QStringLiteral(".csv");
        const QList<QStringList> rows = {{"Reg Name", "Type", "Scale", "Symbol"},
                                         {"D0", "WORD", "Decimal", ""}};
        return writeCsvTable(QLatin1String(tablecsv::kMonitorType), path, rows) ? path : QString();
    }
    // "Multiple Import" with these files: the answers come first in the queue.
    static void queueImport(tvtest::ScriptedInteraction &ui, const QStringList &files)
    {
        ui.answerMenu(QStringLiteral("Multiple Import"));
        ui.answerFiles(files);
    }
    // One question of the clash dialog answered by clicks ("skip", "add", "all" for the
    // check box, then "ok", "cancel" or "close"); asked gets the file, the two paths and
    // the check box's text the dialog showed.
    static void answerClash(tvtest::ScriptedInteraction &ui, const QString &answer,
                            QStringList &asked)
    {
        ui.answerDialog([&asked, answer](QDialog *d) {
            auto *dlg = qobject_cast<MonitorFileRepeatDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            Ui_MonitorFileRepeatDlg *form = dlg->form();
            asked << form->label_10->text() + QLatin1Char('|') + form->label_2->text() +
                         QLatin1Char('|') + form->label_4->text() + QLatin1Char('|') +
                         (form->checkBox->isHidden() ? QString() : form->checkBox->text());
            dlg->show(); // as exec shows it
            if (answer.contains(QLatin1String("skip")))
                QTest::mouseClick(form->radioButton_3, Qt::LeftButton, {}, QPoint(8, 15));
            if (answer.contains(QLatin1String("add")))
                QTest::mouseClick(form->radioButton_2, Qt::LeftButton, {}, QPoint(8, 15));
            if (answer.contains(QLatin1String("all")))
                QTest::mouseClick(form->checkBox, Qt::LeftButton, {}, QPoint(8, 10));
            if (answer.contains(QLatin1String("ok")))
                QTest::mouseClick(form->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
            else if (answer.contains(QLatin1String("cancel")))
                QTest::mouseClick(form->buttonBox->button(QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
            else
                dlg->close();
            return dlg->result();
        });
    }
    // The right click on the monitor tables' node of the project tree.
    void rightClickMonitorNode()
    {
        ProjectTreeView *view = window().projectTreeDock()->getTreeView();
        const QList<QStandardItem *> nodes =
            static_cast<QStandardItemModel *>(view->getModel())
                ->findItems(QStringLiteral("Component Monitoring Table"),
                            Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!nodes.isEmpty());
        view->scrollTo(nodes.first()->index());
        emit view->customContextMenuRequested(view->visualRect(nodes.first()->index()).center());
    }

private slots:
    void initTestCase() { registerMonitorTableWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_MONITOR, {}); }
    void init()
    {
        m_shell = std::make_unique<menustest::OnlineShell>();
        QVERIFY(m_shell->openProject());
        m_files = m_shell->shell().home().path("files");
        QVERIFY(QDir().mkpath(m_files + QStringLiteral("/again")));
    }
    void cleanup() { m_shell.reset(); }

    // Two files clash with the tables of their names: each answer as the user gives it
    // in the dialog ("skip", "add", "all" for the check box, then "ok", "cancel" or
    // "close"), one list of clicks per question.
    void clashChoices_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("replaced"); // tables that now read the new file
        QTest::addColumn<bool>("finished");
        QTest::newRow("replace, as offered") << QStringList{"ok", "ok"} << QStringList{"T1", "T2"}
                                             << QStringList{"T1", "T2"} << true;
        QTest::newRow("skip for all")
            << QStringList{"skip all ok"} << QStringList{"T1", "T2"} << QStringList() << true;
        QTest::newRow("add, then skip")
            << QStringList{"add ok", "skip ok"} << QStringList{"T1", "T2", "T1(2)"}
            << QStringList{"T1(2)"} << true;
        QTest::newRow("add for all")
            << QStringList{"add all ok"} << QStringList{"T1", "T2", "T1(2)", "T2(2)"}
            << QStringList{"T1(2)", "T2(2)"} << true;
        QTest::newRow("cancel") << QStringList{"add cancel"} << QStringList{"T1", "T2"}
                                << QStringList() << false;
        QTest::newRow("closed") << QStringList{"close"} << QStringList{"T1", "T2"} << QStringList()
                                << false;
    }
    void clashChoices()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, names);
        QFETCH(QStringList, replaced);
        QFETCH(bool, finished);
        MainWindow &w = window();
        const QStringList first = {writeMonitorFile("T1"), writeMonitorFile("T2")};
        QVERIFY(!first.contains(QString()));
        {
            // New names: no question, no closing message.
            tvtest::ScriptedInteraction ui;
            queueImport(ui, first);
            rightClickMonitorNode();
            QCOMPARE(ui.messageTexts(), QStringList());
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(monitorNames(w), QStringList({"T1", "T2"}));
        QVERIFY(w.middleWin()->findMonitorTableWnd(QStringLiteral("T1")));

        const QStringList again = {writeMonitorFile("again/T1"), writeMonitorFile("again/T2")};
        QVERIFY(!again.contains(QString()));
        tvtest::ScriptedInteraction ui;
        queueImport(ui, again);
        QStringList asked;
        for (const QString &answer : qAsConst(answers))
            answerClash(ui, answer, asked);
        rightClickMonitorNode();
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(asked.size(), answers.size());
        QCOMPARE(
            asked.first(),
            QStringLiteral("T1|%1/again/T1|%1/T1|The following 1 files do the same").arg(m_files));
        if (asked.size() > 1)
            QCOMPARE(asked.at(1), QStringLiteral("T2|%1/again/T2|%1/T2|").arg(m_files));
        QCOMPARE(ui.messageTexts(), finished ? QStringList{"Import Finished!"} : QStringList());
        QCOMPARE(monitorNames(w), names);
        for (const QString &n : names)
            QVERIFY2(w.middleWin()->findMonitorTableWnd(n), qPrintable(n));
        // A replaced or added table records the file it was read from.
        const QStringList paths = monitorPaths();
        for (const QString &n : names) {
            const QString folder = replaced.contains(n) ? m_files + QStringLiteral("/again/")
                                                        : m_files + QLatin1Char('/');
            QVERIFY2(paths.contains(folder + n),
                     qPrintable(n + QLatin1String(": ") + paths.join(QLatin1Char(','))));
        }
    }

    // A file refused before its question (here one without rows) is not the one the user
    // answers for: the next clashing file is asked, whatever the last import's answer or
    // cancel was, and the dialog counts only the files after it.
    void aRefusedFileLeavesTheNextOneAsked_data()
    {
        QTest::addColumn<QString>("lastAnswer");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("after add for all")
            << "add all ok" << QStringList{"T1", "T2", "T1(2)", "T2(2)"};
        QTest::newRow("after cancel") << "add cancel" << QStringList{"T1", "T2"};
    }
    void aRefusedFileLeavesTheNextOneAsked()
    {
        QFETCH(QString, lastAnswer);
        QFETCH(QStringList, names);
        MainWindow &w = window();
        {
            tvtest::ScriptedInteraction ui;
            queueImport(ui, {writeMonitorFile("T1"), writeMonitorFile("T2")});
            rightClickMonitorNode();
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        {
            tvtest::ScriptedInteraction ui;
            queueImport(ui, {writeMonitorFile("again/T1"), writeMonitorFile("again/T2")});
            QStringList asked;
            answerClash(ui, lastAnswer, asked);
            rightClickMonitorNode();
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(asked.size(), 1);
        }
        QCOMPARE(monitorNames(w), names);

        QVERIFY(QDir().mkpath(m_files + QStringLiteral("/later")));
        const QString empty = m_files + QStringLiteral("/later/T1.csv");
        QVERIFY(writeCsvTable(QLatin1String(tablecsv::kMonitorType), empty,
                              {{"Reg Name", "Type", "Scale", "Symbol"}}));
        tvtest::ScriptedInteraction ui;
        queueImport(ui, {empty, writeMonitorFile("later/T2")});
        ui.answerButton(QMessageBox::Ok); // the empty file's refusal
        QStringList asked;
        answerClash(ui, QStringLiteral("add ok"), asked);
        rightClickMonitorNode();
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(asked, QStringList{QStringLiteral("T2|%1/later/T2|%1/T2|").arg(m_files)});
        QCOMPARE(
            ui.messageTexts(),
            QStringList({QStringLiteral("The file %1 holds no table rows: nothing was imported.")
                             .arg(empty),
                         QStringLiteral("Import Finished!")}));
        QCOMPARE(monitorNames(w), names + QStringList{names.contains("T2(2)") ? "T2(3)" : "T2(2)"});
    }
};

TV_TEST_CLASS(TestMonitorClash)
#include "tst_monitorclash.moc"
