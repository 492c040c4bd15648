// Monitor tables imported from the project tree keep to what the table file holds: a file
// without rows or with more rows than a table holds is refused with a message before
// any table is made or changed; a table of the most rows saves, opens again, and takes
// no further row from the keyboard.
#include "shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "monitorfiles.h"
#include "monitortablewnd.h"
#include "monitortableview.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "tablecsv.h"

#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

QStandardItem *treeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> items =
        reinterpret_cast<QStandardItemModel *>(view->getModel())
            ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

// A right click on the tree item with the entry chosen; answer then answers the file
// dialog that follows.
void chooseTreeEntry(MainWindow &w, tvtest::ScriptedInteraction &ui, const QString &item,
                     const QString &entry, const std::function<void()> &answer)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    QStandardItem *found = treeItem(w, item);
    QVERIFY2(found, qPrintable(item));
    const QModelIndex at = found->index();
    view->scrollTo(at);
    view->setCurrentIndex(at);
    ui.answerMenu(entry);
    answer();
    emit view->customContextMenuRequested(view->visualRect(at).center());
    QCOMPARE(ui.pendingAnswers(), 0);
}

// A monitor table file of n rows D0, D1, ... (WORD, Decimal) as the tree's Export
// writes one.
bool writeRows(const QString &path, int n)
{
    QList<QStringList> rows{tablecsv::monitorColumns()};
    rows.reserve(n + 1);
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral("D%1").arg(i % 8000), QStringLiteral("WORD"),
                            QStringLiteral("Decimal"), QStringLiteral("0")};
    return writeCsvTable(QLatin1String(tablecsv::kMonitorType), path, rows);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestMonitorTableImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    QStringList tableNames()
    {
        QStringList names;
        window().getMonitorTableNames(names);
        return names;
    }
    monitorTableWnd *table(const QString &name)
    {
        return qobject_cast<monitorTableWnd *>(window().middleWin()->findWnd(WND_MONITOR, name));
    }
    // The tree's Multiple Import of one file on the monitor tables' node.
    QStringList importNew(const QString &file)
    {
        tvtest::ScriptedInteraction ui;
        chooseTreeEntry(window(), ui, QStringLiteral("Component Monitoring Table"),
                        QStringLiteral("Multiple Import"), [&] { ui.answerFiles({file}); });
        return ui.messageTexts();
    }
    bool reopen()
    {
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->closeAction()))
            return false;
        return !project::instance() && m_shell->openThroughFileMenu(m_path);
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerMonitorTableWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE k : {WND_PROGRAM, WND_MONITOR})
            MiddleWin::setWndFactory(k, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(m_path));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        window().show();
    }
    void cleanup() { m_shell.reset(); }

    // Files a table cannot take, as a new table and over an existing one: the message
    // names the file, no table is made, the existing table keeps its rows, and the
    // project stays unchanged.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("content"); // "empty", "header", or a row count
        QTest::addColumn<QString>("message");
        const QString none = "The file %1 holds no table rows: nothing was imported.";
        QTest::newRow("empty file") << "empty" << none;
        QTest::newRow("titles without rows") << "header" << none;
        QTest::newRow("one row more than a table holds")
            << QString::number(tvmonitor::kMaxTableRows + 1)
            << "The file %1 holds 100001 rows; a monitor table holds at most 100000.";
    }
    void refusedFiles()
    {
        QFETCH(QString, content);
        QFETCH(QString, message);
        const QString file = m_shell->home().path("Incoming.csv");
        if (content == "empty")
            QVERIFY(writeBytes(file, QByteArray()));
        else if (content == "header")
            QVERIFY(writeRows(file, 0));
        else
            QVERIFY(writeRows(file, content.toInt()));
        const QString said = message.arg(QDir::toNativeSeparators(file));

        QCOMPARE(importNew(file), QStringList{said});
        QVERIFY(tableNames().isEmpty());
        QVERIFY(!treeItem(window(), "Incoming"));
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());

        // Over a table of the same name with a row typed into it.
        {
            tvtest::ScriptedInteraction ui;
            chooseTreeEntry(window(), ui, QStringLiteral("Component Monitoring Table"),
                            QStringLiteral("Insert Monitor Table"), [] {});
        }
        QCOMPARE(tableNames(), QStringList{"MonitorTable_1"});
        const QString own = m_shell->home().path("MonitorTable_1.csv");
        QVERIFY(QFile::copy(file, own));
        monitorTableWnd *wnd = table("MonitorTable_1");
        QVERIFY(wnd);
        MonitorTableView *view = wnd->view();
        MONITOR_ROW_TEXTS typed{"D100", "WORD", "Decimal"};
        view->setRowTexts(0, typed);
        const int rows = view->rowCount();
        tvtest::ScriptedInteraction ui;
        chooseTreeEntry(window(), ui, QStringLiteral("MonitorTable_1"), QStringLiteral("Import"),
                        [&] { ui.answerText(own); });
        QCOMPARE(ui.messageTexts(), QStringList{message.arg(QDir::toNativeSeparators(own))});
        QCOMPARE(tableNames(), QStringList{"MonitorTable_1"});
        QCOMPARE(view->rowCount(), rows);
        QCOMPARE(view->rowTexts(0).reg, QString("D100"));
    }

    // A file of as many rows as a table holds is taken; the table saves and opens again
    // whole, and at its last row neither Down nor Return adds another: both say so.
    void fullTableSavesReopensAndTakesNoMore()
    {
        const QString file = m_shell->home().path("Big.csv");
        QVERIFY(writeRows(file, tvmonitor::kMaxTableRows));
        QCOMPARE(importNew(file), QStringList());
        QCOMPARE(tableNames(), QStringList{"Big"});
        QCOMPARE(table("Big")->view()->rowCount(), tvmonitor::kMaxTableRows);

        TV_TRIGGER(window().actionFile()->saveAction());
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
        QVERIFY(reopen());
        monitorTableWnd *wnd = table("Big");
        QVERIFY(wnd);
        MonitorTableView *view = wnd->view();
        QCOMPARE(view->rowCount(), tvmonitor::kMaxTableRows);
        QCOMPARE(view->rowTexts(tvmonitor::kMaxTableRows - 1).reg,
                 QStringLiteral("D%1").arg((tvmonitor::kMaxTableRows - 1) % 8000));

        QTableWidget *t = view->table();
        const QString full = "A monitor table holds at most 100000 rows.";
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
            t->setCurrentCell(tvmonitor::kMaxTableRows - 1, MonitorTableView::RegColumn);
            t->setFocus();
            tvtest::ScriptedInteraction ui;
            QTest::keyClick(t, key);
            QCOMPARE(ui.messageTexts(), QStringList{full});
            QCOMPARE(view->rowCount(), tvmonitor::kMaxTableRows);
        }
        // One row less: Down adds the last one, silently.
        window().setProjectModified();
        view->removeRowAt(0);
        t->setCurrentCell(view->rowCount() - 1, MonitorTableView::RegColumn);
        tvtest::ScriptedInteraction ui;
        QTest::keyClick(t, Qt::Key_Down);
        QVERIFY(ui.messageTexts().isEmpty());
        QCOMPARE(view->rowCount(), tvmonitor::kMaxTableRows);
    }
};

TV_TEST_CLASS(TestMonitorTableImport)
#include "tst_monitorimport.moc"
