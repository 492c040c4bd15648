// The system parameter dialog as the user reaches it: the project tree's "System
// Parameter" item, edits with the keyboard, Confirm or Cancel, and the values after
// the project was saved and opened again.
#include "shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "systemparameterdlg.h"
#include "ui_systemparameterdlg.h"

#include "parametersections.h"
#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

namespace {

const QString kLatchWarning =
    QStringLiteral("The end value of the latch range is set to a value\n less than the starting "
                   "value.\nPlease keep the start value <= end value.");

SystemParameter storedRecord()
{
    SystemParameter p;
    specificPLC::instance()->getSystemParameter(p);
    return p;
}

void typeInto(QWidget *w, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        spin->selectAll();
    QTest::keyClicks(w, text);
}

} // namespace

class TestSystemParameterDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }

    void openFixture()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    // A left click on the tree's "System Parameter" item; the dialog is handed to fill
    // and returns its result as the modal run would.
    void clickSystemParameter(const std::function<void(SystemParameterDlg &)> &fill)
    {
        m_ui->answerDialog([fill](QDialog *d) {
            auto *dlg = qobject_cast<SystemParameterDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setResult(QDialog::Rejected);
            fill(*dlg);
            return dlg->result();
        });
        const ProjectTreeModel *model = tree().getModel();
        QStandardItem *item = nullptr;
        const QList<QStandardItem *> found = model->findItems(
            QStringLiteral("System Parameter"), Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            item = found.first();
        QVERIFY(item);
        tree().scrollTo(item->index());
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {},
                          tree().visualRect(item->index()).center());
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->shown().first().title, QString("System Parameter"));
    }
    void saveCloseReopen()
    {
        window().actionFile()->saveAction()->trigger();
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
        window().actionFile()->closeAction()->trigger();
        QVERIFY(!project::instance());
        openFixture();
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

    // A new capacity and comment share, confirmed, survive save and reopen.
    void confirmedValuesTravelWithProject()
    {
        openFixture();
        QCOMPARE(storedRecord().programCapacity(), 64000);
        QStringList choices;
        clickSystemParameter([&](SystemParameterDlg &dlg) {
            Ui_SystemParameterDlg &f = *dlg.form();
            for (int i = 0; i < f.capacityComboBox->count(); ++i)
                choices << f.capacityComboBox->itemText(i);
            QCOMPARE(f.capacityComboBox->currentText(), QString("64000"));
            QCOMPARE(f.stepLineEdit->text(), QString("64000"));
            QTest::keyClick(f.capacityComboBox, Qt::Key_Up);
            QTest::keyClick(f.capacityComboBox, Qt::Key_Up);
            QCOMPARE(f.capacityComboBox->currentText(), QString("16000"));
            QCOMPARE(f.chunkLabel->text(), QString("Chunk (0~31)Chunk"));
            typeInto(f.chunkLineEdit, "99"); // the second 9 is beyond 31: refused
            QCOMPARE(f.chunkLineEdit->text(), QString("9"));
            typeInto(f.chunkLineEdit, "2");
            QCOMPARE(f.dotLineEdit->text(), QString("100"));
            QCOMPARE(f.stepLineEdit->text(), QString("15000"));
            typeInto(f.regDStartSpinBox, "300");
            f.runInComboBox->setCurrentIndex(9);
            QTest::mouseClick(f.enterPushButton, Qt::LeftButton);
        });
        QCOMPARE(choices, QStringList({"2000", "4000", "8000", "16000", "32000", "64000"}));
        QVERIFY(window().actionFile()->saveAction()->isEnabled());
        QCOMPARE(storedRecord().programCapacity(), 16000);

        saveCloseReopen();
        const SystemParameter p = storedRecord();
        QCOMPARE(p.programCapacity(), 16000);
        QCOMPARE(p.annotationCapacity(), 2);
        QCOMPARE(p.programSteps(), 15000);
        QCOMPARE(p.latchStart(4), 300);
        QCOMPARE(p.runInput(), QString("X010"));
        clickSystemParameter([](SystemParameterDlg &dlg) {
            Ui_SystemParameterDlg &f = *dlg.form();
            QCOMPARE(f.capacityComboBox->currentText(), QString("16000"));
            QCOMPARE(f.chunkLineEdit->text(), QString("2"));
            QCOMPARE(f.dotLineEdit->text(), QString("100"));
            QCOMPARE(f.regDStartSpinBox->value(), 300);
            QCOMPARE(f.runInComboBox->currentText(), QString("X010"));
            QTest::mouseClick(f.cancelPushButton, Qt::LeftButton);
        });
    }

    // A latch end below its start is refused with the warning; nothing is stored and
    // the dialog stays open until the rows are in order.
    void invertedLatchRangeRefused()
    {
        openFixture();
        const SystemParameter before = storedRecord();
        clickSystemParameter([&](SystemParameterDlg &dlg) {
            Ui_SystemParameterDlg &f = *dlg.form();
            f.tabWidget->setCurrentIndex(1);
            typeInto(f.regMStartSpinBox, "600");
            typeInto(f.regMEndSpinBox, "500");
            QCOMPARE(f.regMStartSpinBox->value(), 600);
            m_ui->answerButton(QMessageBox::Yes);
            QTest::mouseClick(f.enterPushButton, Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            QVERIFY(storedRecord() == before);
            typeInto(f.regMEndSpinBox, "700");
            QTest::mouseClick(f.enterPushButton, Qt::LeftButton);
        });
        const QList<tvtest::ScriptedInteraction::Shown> &shown = m_ui->shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1).title, QString("Warning"));
        QCOMPARE(shown.at(1).text, kLatchWarning);
        QCOMPARE(storedRecord().latchStart(0), 600);
        QCOMPARE(storedRecord().latchEnd(0), 700);
    }

    // Restore Defaults gives the model's ranges; Cancel leaves the stored record, but the
    // controls' values are what the save writes into the section file.
    void cancelledEditReachesTheSave()
    {
        openFixture();
        const SystemParameter before = storedRecord();
        clickSystemParameter([](SystemParameterDlg &dlg) {
            Ui_SystemParameterDlg &f = *dlg.form();
            QCOMPARE(f.mRangLabel->text(), QString("0~1023"));
            QCOMPARE(f.regMStartSpinBox->maximum(), 1023);
            QTest::keyClick(f.capacityComboBox, Qt::Key_Home);
            QCOMPARE(f.capacityComboBox->currentText(), QString("2000"));
            QTest::mouseClick(f.cancelPushButton, Qt::LeftButton);
        });
        QVERIFY(storedRecord() == before);
        QVERIFY(window().actionFile()->saveAction()->isEnabled());
        saveCloseReopen();
        QCOMPARE(storedRecord().programCapacity(), 2000);
    }

    // A record changed elsewhere (an upload) is what the dialog shows and saves.
    void uploadedParametersShown()
    {
        openFixture();
        SystemParameterDlg *dlg = window().systemParameterDlg();
        QVERIFY(dlg);
        specificPLC::instance()->takeSystemParameterList({"8000", "500", "1023", "500", "999",
                                                          "100", "199", "220", "255", "200", "511",
                                                          "3", "128"});
        QCOMPARE(dlg->sectionTexts().mid(0, 4), QStringList({"8000", "3", "150", "6500"}));
        QVERIFY(dlg->compareWithList(
            {"8000", "500", "1023", "500", "999", "100", "199", "220", "255", "200", "511", "3"}));
        QCOMPARE(dlg->latchRangeValues().first(), 500);
        dlg->setParameterList({"2000", "0", "1023", "500", "999", "100", "199", "220", "255", "200",
                               "511", "1", "136"});
        QCOMPARE(storedRecord().programCapacity(), 2000);
        QCOMPARE(storedRecord().programSteps(), 1500);
        QCOMPARE(storedRecord().runInput(), QString("X010"));
        QCOMPARE(dlg->capacityText(), QString("2000"));
    }
};
TV_TEST_CLASS(TestSystemParameterDialog)

// The dialog as the user sees it over the main window, kept as system-parameter.png
// beside the test program.
class TestSystemParameterShot : public QObject
{
    Q_OBJECT
private slots:
    void dialogPng()
    {
        shelltest::Shell shell;
        const QString path = shell.home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(shell.openThroughFileMenu(path));
        MainWindow &w = shell.window();
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QString file;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&file, &w](QDialog *d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return int(QDialog::Rejected);
            auto *dlg = static_cast<SystemParameterDlg *>(d);
            dlg->form()->capacityComboBox->setCurrentText("16000");
            dlg->form()->chunkLineEdit->setText("2");
            // Only for the picture: queued layout and paint settle (no check follows).
            QTest::qWait(tvtest::scaledMs(50));
            QPixmap shot = w.grab();
            QPainter painter(&shot);
            painter.drawPixmap(w.mapFromGlobal(d->mapToGlobal(QPoint())), d->grab());
            painter.end();
            file = QDir(QCoreApplication::applicationDirPath()).filePath("system-parameter.png");
            shot.save(file);
            return int(QDialog::Rejected);
        });
        const QList<QStandardItem *> found =
            w.projectTreeDock()->getTreeView()->getModel()->findItems(
                "System Parameter", Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(found.first()->index()).center());
        QVERIFY(!file.isEmpty());
        QVERIFY(QFileInfo(file).size() > 0);
    }
};
TV_TEST_CLASS(TestSystemParameterShot)

#include "tst_systemparameter.moc"
