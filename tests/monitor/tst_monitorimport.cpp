// Monitor tables imported from the project tree keep to what the table file holds: a file
// without rows or with more rows than a table holds is refused with a message before
// any table is made or changed; a table of the most rows saves, opens again, and takes
// no further row from the keyboard.
#include "shellfixture.h"

#include "actionedit.h"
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
#include <QApplication>
#include <QClipboard>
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

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where line n (from 0) of the text starts.
int nthLine(const QByteArray &bytes, int n)
{
    int at = 0;
    for (int i = 0; i < n && at >= 0; ++i) {
        at = bytes.indexOf('\n', at);
        at = at < 0 ? -1 : at + 1;
    }
    return at;
}

// A monitor table file as a user meets it: the header lines the export writes, then
// three rows, one with a quoted value holding a separator and a line break; the rows
// are D0 WORD Decimal, D1 DWORD Hexadecimal and D2 FLOAT Decimal.
QByteArray handWrittenRows()
{
    return "PLCType:,RZ30\nprojectName:,Plant\nwriteTime:,2026-01-05 08:00:00 Mon\n"
           "TableType:,Component\nRegisterName,Type,Hex,Value,\n"
           "D0,WORD,Decimal,0,\nD1,DWORD,Hexadecimal,\"1,2\n3\",\nD2,FLOAT,Decimal,0,";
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
        QTest::newRow("one row more, no final line break")
            << QString::number(tvmonitor::kMaxTableRows + 1) + " nobreak"
            << "The file %1 holds 100001 rows; a monitor table holds at most 100000.";
        // Read only as far as the limit, the rest counted.
        QTest::newRow("16 MB of line breaks after the titles")
            << "breaks"
            << "The file %1 holds 16776916 rows; a monitor table holds at most 100000.";
        const QString unread = "The file %1 could not be read.\n";
        QTest::newRow("unclosed quote")
            << "quote" << unread + "Line 7 opens a quoted cell that is never closed.";
        QTest::newRow("nul") << "nul" << unread + "Line 6 holds a NUL character.";
    }
    void refusedFiles()
    {
        QFETCH(QString, content);
        QFETCH(QString, message);
        const QString file = m_shell->home().path("Incoming.csv");
        if (content == "empty") {
            QVERIFY(writeBytes(file, QByteArray()));
        } else if (content == "header") {
            QVERIFY(writeRows(file, 0));
        } else if (content == "breaks") {
            QVERIFY(writeRows(file, 0));
            QByteArray bytes = readBytes(file);
            bytes.append(QByteArray(16 * 1024 * 1024 - 300, '\n'));
            QVERIFY(writeBytes(file, bytes));
        } else if (content == "quote" || content == "nul") {
            // Row 1 (line 7) opens a quote that is never closed, or row 0 (line 6)
            // holds a NUL; the rows after it are as the export writes them.
            QVERIFY(writeRows(file, 4));
            QByteArray bytes = readBytes(file);
            const int line6 = nthLine(bytes, 5);
            if (content == "quote")
                bytes.insert(nthLine(bytes, 6), '"');
            else
                bytes.insert(line6 + 1, '\0');
            QVERIFY(writeBytes(file, bytes));
        } else {
            QVERIFY(writeRows(file, content.section(' ', 0, 0).toInt()));
            if (content.endsWith(" nobreak")) {
                QByteArray bytes = readBytes(file);
                QVERIFY(bytes.endsWith('\n'));
                bytes.chop(1);
                QVERIFY(writeBytes(file, bytes));
            }
        }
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

    // Every row of a file reaches the table: the last one whether a line break ends it
    // or not, with LF or CR LF, with or without a UTF-8 byte-order mark.
    void importsEveryRow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray plain = handWrittenRows();
        QByteArray crlf = plain;
        crlf.replace("\n", "\r\n");
        QTest::newRow("final line break") << plain + "\n";
        QTest::newRow("no final line break") << plain;
        QTest::newRow("crlf") << crlf + "\r\n";
        QTest::newRow("crlf, no final line break") << crlf;
        QTest::newRow("byte-order mark, no final line break") << "\xEF\xBB\xBF" + plain;
    }
    void importsEveryRow()
    {
        QFETCH(QByteArray, bytes);
        const QString file = m_shell->home().path("Hand.csv");
        QVERIFY(writeBytes(file, bytes));
        QCOMPARE(importNew(file), QStringList());
        monitorTableWnd *wnd = table("Hand");
        QVERIFY(wnd);
        MonitorTableView *view = wnd->view();
        QCOMPARE(view->rowCount(), 3);
        const QList<QStringList> expected{
            {"D0", "WORD", "Decimal"}, {"D1", "DWORD", "Hexadecimal"}, {"D2", "FLOAT", "Decimal"}};
        for (int r = 0; r < 3; ++r) {
            const MONITOR_ROW_TEXTS t = view->rowTexts(r);
            QCOMPARE((QStringList{t.reg, t.type, t.scale}), expected.at(r));
            QVERIFY(view->rows().at(r).valid);
        }
    }

    // A file written in Chinese names its scales in Chinese: in English each row comes in
    // with its scale, shown in English, and keeps it through a save and a reopen.
    void scalesOfTheOtherLanguage()
    {
        const QString file = m_shell->home().path("Chinese.csv");
        QVERIFY(writeBytes(file, QString::fromUtf8("PLCType:,RZ30\nprojectName:,Plant\nwriteTime:,"
                                                   "2026-01-05 08:00:00 一\nTableType:,"
                                                   "Component\n寄存器名,类型,十六进制,值,\n"
                                                   "D0,WORD,十进制,0,\nD1,DWORD,十六进制,0,\n"
                                                   "M0,BIT,二进制,0,\n")
                                     .toUtf8()));
        QCOMPARE(importNew(file), QStringList());
        const QList<QStringList> expected{
            {"D0", "WORD", "Decimal"}, {"D1", "DWORD", "Hexadecimal"}, {"M0", "BIT", "Binary"}};
        const QList<int> radixes{10, 16, 2};
        for (int pass = 0; pass < 2; ++pass) {
            monitorTableWnd *wnd = table("Chinese");
            QVERIFY(wnd);
            MonitorTableView *view = wnd->view();
            QCOMPARE(view->rowCount(), 3);
            for (int r = 0; r < 3; ++r) {
                const MONITOR_ROW_TEXTS t = view->rowTexts(r);
                QCOMPARE((QStringList{t.reg, t.type, t.scale}), expected.at(r));
                QCOMPARE(view->rows().at(r).radix, radixes.at(r));
            }
            if (pass == 0) {
                TV_TRIGGER(window().actionFile()->saveAction());
                QVERIFY(reopen());
            }
        }
    }

    // At the bound a paste takes the rows left and says what it could not take; Insert
    // Row says why it adds none; one row below the bound it adds one, silently.
    void pasteAndInsertRowAtTheBound()
    {
        const QString file = m_shell->home().path("Full.csv");
        QVERIFY(writeRows(file, tvmonitor::kMaxTableRows));
        QCOMPARE(importNew(file), QStringList());
        ProjectTreeView *tree = window().projectTreeDock()->getTreeView();
        QStandardItem *item = treeItem(window(), "Full");
        QVERIFY(item);
        tree->scrollTo(item->index());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(item->index()).center());
        monitorTableWnd *wnd = table("Full");
        QVERIFY(wnd);
        TV_TRY_VERIFY(window().middleWin()->currentSubWindow() == wnd);
        MonitorTableView *view = wnd->view();
        QTableWidget *t = view->table();
        ActionEdit *edit = window().actionEdit();
        const int last = tvmonitor::kMaxTableRows - 1;

        QApplication::clipboard()->setText("M1\nM2\nM3\nM4\nM5");
        t->clearSelection();
        t->setCurrentCell(last - 1, MonitorTableView::RegColumn);
        t->setRangeSelected(QTableWidgetSelectionRange(last - 1, 1, last - 1, 1), true);
        {
            tvtest::ScriptedInteraction ui;
            QVERIFY(edit->pasteAction->isEnabled());
            TV_TRIGGER(edit->pasteAction);
            QCOMPARE(ui.messageTexts(),
                     QStringList{"3 of the 5 pasted lines were not taken: a monitor table holds "
                                 "at most 100000 rows."});
        }
        QCOMPARE(view->rowCount(), tvmonitor::kMaxTableRows);
        QCOMPARE(view->rowTexts(last - 1).reg, QString("M1"));
        QCOMPARE(view->rowTexts(last).reg, QString("M2"));

        t->setCurrentCell(10, MonitorTableView::RegColumn);
        {
            tvtest::ScriptedInteraction ui;
            QVERIFY(edit->insertRowAction->isEnabled());
            TV_TRIGGER(edit->insertRowAction);
            QCOMPARE(ui.messageTexts(), QStringList{"A monitor table holds at most 100000 rows."});
        }
        QCOMPARE(view->rowCount(), tvmonitor::kMaxTableRows);

        TV_TRIGGER(edit->delRowAction);
        QCOMPARE(view->rowCount(), tvmonitor::kMaxTableRows - 1);
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(edit->insertRowAction);
        QVERIFY(ui.messageTexts().isEmpty());
        QCOMPARE(view->rowCount(), tvmonitor::kMaxTableRows);
        QCOMPARE(view->rowTexts(10).reg, QString());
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
