// The module configuration dialog as the user reaches it: the project tree's "Module
// Config" item, types picked in the table, OK or Close, and the records after the
// project was saved and opened again.
#include "shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "moduleconfigdlg.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"

#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

void clickCell(QTableWidget *table, int row, int column)
{
    const QRect cell = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

void pick(moduleConfigDlg &dlg, int row, const QString &type)
{
    clickCell(dlg.table(), row, 1);
    dlg.typeCombo()->setCurrentIndex(dlg.typeCombo()->findText(type));
}

QStringList rowTexts(QTableWidget *table, int row)
{
    QStringList out;
    for (int c = 1; c < 6; ++c)
        out << table->item(row, c)->text();
    return out;
}

void clickButton(moduleConfigDlg &dlg, const QString &text)
{
    for (QPushButton *b : dlg.findChildren<QPushButton *>())
        if (b->text() == text)
            QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestModuleConfigDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }

    void openFixture()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void clickModuleConfig(const std::function<void(moduleConfigDlg &)> &fill)
    {
        m_ui->clear();
        m_ui->answerDialog([fill](QDialog *d) {
            auto *dlg = qobject_cast<moduleConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setResult(QDialog::Rejected);
            // On screen, as the modal run has it: the table lays out its cells.
            dlg->show();
            if (!QTest::qWaitForWindowExposed(dlg))
                return int(QDialog::Rejected);
            fill(*dlg);
            return dlg->result();
        });
        ProjectTreeView *tree = window().projectTreeDock()->getTreeView();
        const QList<QStandardItem *> found = tree->getModel()->findItems(
            QStringLiteral("Module Config"), Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        tree->scrollTo(found.first()->index());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(found.first()->index()).center());
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->shown().first().title, QString("Module Config"));
    }

private slots:
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(m_path));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    void cleanup()
    {
        m_ui.reset();
        m_shell.reset();
    }

    // Types picked in the table show their register areas and keep the chain rule;
    // OK confirms them into the project, which keeps them through save and reopen.
    void confirmedModulesTravelWithProject()
    {
        openFixture();
        clickModuleConfig([](moduleConfigDlg &dlg) {
            QTableWidget *t = dlg.table();
            QCOMPARE(rowTexts(t, 0), QStringList({"", "", "", "", ""}));
            pick(dlg, 0, "16DI16DO");
            QVERIFY(dlg.typeCombo()->isVisible());
            QCOMPARE(rowTexts(t, 0), QStringList({"16DI16DO", "16", "D7501", "16", "D7517"}));
            pick(dlg, 1, "4AI2AO");
            QCOMPARE(rowTexts(t, 1), QStringList({"4AI2AO", "4", "D7551", "2", "D7555"}));
            pick(dlg, 2, "--");
            QCOMPARE(t->item(6, 1)->text(), QString("--"));
            clickCell(t, 0, 0);
            QVERIFY(!dlg.typeCombo()->isVisible());
            clickButton(dlg, "OK");
        });
        specificPLC *plc = specificPLC::instance();
        paramsections::ModuleRecords records = plc->moduleRecords();
        QCOMPARE(records[0].type, 0x0133);
        QCOMPARE(records[1].type, 0x0232);
        QCOMPARE(records[2].type, 0);
        QCOMPARE(records[6].type, 0);
        QVERIFY(window().actionFile()->saveAction()->isEnabled());

        window().actionFile()->saveAction()->trigger();
        window().actionFile()->closeAction()->trigger();
        QVERIFY(!project::instance());
        openFixture();
        QVERIFY(specificPLC::instance()->moduleRecords() == records);
        // Edits closed without OK are gone; the records stay.
        clickModuleConfig([](moduleConfigDlg &dlg) {
            QCOMPARE(dlg.table()->item(1, 1)->text(), QString("4AI2AO"));
            dlg.table()->setCurrentCell(1, 0);
            clickButton(dlg, "Up");
            QCOMPARE(dlg.table()->item(0, 1)->text(), QString("4AI2AO"));
            clickButton(dlg, "Delete All");
            QCOMPARE(dlg.table()->item(0, 1)->text(), QString());
            clickButton(dlg, "Close");
        });
        QVERIFY(specificPLC::instance()->moduleRecords() == records);
    }
};
TV_TEST_CLASS(TestModuleConfigDialog)

#include "tst_moduleconfig.moc"
