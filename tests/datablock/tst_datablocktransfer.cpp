// The data block through the controller emulator: D, R and DWORD rows go down with
// PLC Write into the controller's devices and come back with PLC Read into equal Value
// cells; a row in R30000..R32767 on a password-protected controller stops the write
// with the encrypted-registers warning.
#include "../monitor/emulatedshell.h"

#include "actionplc.h"
#include "communication.h"
#include "controller.h"
#include "datablockwnd.h"
#include "linktest.h"
#include "mainwindow.h"
#include "menuplcwritedialog.h"
#include "middlewin.h"
#include "outputdock.h"
#include "plc.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "readprojectdlg.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

namespace {

dataBlockTableWnd *openFromTree(MainWindow &w)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> items =
        reinterpret_cast<QStandardItemModel *>(view->getModel())
            ->findItems(QStringLiteral("Data Block"), Qt::MatchExactly | Qt::MatchRecursive);
    if (items.isEmpty())
        return nullptr;
    const QModelIndex at = items.first()->index();
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    return qobject_cast<dataBlockTableWnd *>(w.middleWin()->dataBlockWnd());
}

// A transfer dialog of the PLC menu with only its data block box checked, run as a user
// would; the messages the interaction seam showed on the way.
template <class Dialog>
QStringList transferDataBlock(QAction *action)
{
    tvtest::ScriptedInteraction ui;
    ui.answerDialog([&](QDialog *d) {
        d->show();
        auto *dialog = qobject_cast<Dialog *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        QCheckBox *box = dialog->checkBox(Dialog::DataBlockBox);
        if (!box->isChecked())
            box->click();
        linktest::answerProgress(ui);
        const int result = linktest::executeRun(d, dialog->executeButton(), ui);
        if (result < 0)
            d->reject(); // a refused transfer leaves the dialog open
        return result;
    });
    QString why;
    if (!tvtest::triggerAsUser(action, &why))
        return {why};
    return ui.messageTexts();
}

} // namespace

class TestDataBlockTransfer : public QObject
{
    Q_OBJECT
    std::unique_ptr<monitortest::EmulatedShell> m_env;

private slots:
    void initTestCase()
    {
        // PLC Write compiles the project's programs first.
        registerProgramWindow();
        registerDataBlockWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_DATA_BLOCK, {});
    }
    void init()
    {
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Line"),
                             monitortest::EmulatedShell::stoppedWithFile(QStringLiteral("RZ30"))));
    }
    void cleanup() { m_env.reset(); }

    void rowsDownAndBack()
    {
        MainWindow &w = m_env->shell().window();
        dataBlockTableWnd *d = openFromTree(w);
        QVERIFY(d);
        // Type and scale first, as the file reader does; the name check then runs on them.
        const QList<QStringList> rows{{"D10", "WORD", "Decimal", "40000"},
                                      {"D11", "DWORD", "Decimal", "-70000"},
                                      {"R100", "WORD", "Hexadecimal", "ABCD"},
                                      {"D20", "FLOAT", "Decimal", "1.5"},
                                      {"R101", "WORD", "Decimal", "7"}};
        for (int r = 0; r < rows.size(); ++r) {
            d->setCellText(r, 1, rows[r][1]);
            d->setCellText(r, 2, rows[r][2]);
            d->setCellText(r, 0, rows[r][0]);
            d->setCellText(r, 3, rows[r][3]);
            QVERIFY2(d->rows().at(r)->valid, qPrintable(rows[r][0]));
        }
        const QStringList written =
            transferDataBlock<MenuPLCWriteDialog>(w.actionPlc()->writeAction);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                 qPrintable(w.outputDock()->messages().join('|') + written.join('|')));
        QCOMPARE(m_env->controller().device("D", 10), qint64(40000));
        QCOMPARE(quint16(m_env->controller().device("D", 11)), quint16(quint32(-70000) & 0xFFFF));
        QCOMPARE(quint16(m_env->controller().device("D", 12)), quint16(quint32(-70000) >> 16));
        QCOMPARE(m_env->controller().device("R", 100), qint64(0xABCD));
        QCOMPARE(m_env->controller().device("D", 21), qint64(0x3FC0));
        QCOMPARE(m_env->controller().device("R", 101), qint64(7));

        for (int r = 0; r < rows.size(); ++r)
            d->setCellText(r, 3, QStringLiteral("0"));
        const QStringList read = transferDataBlock<readProjectDlg>(w.actionPlc()->readAction);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Upload succeed .")),
                 qPrintable(w.outputDock()->messages().join('|') + read.join('|')));
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(d->cellText(r, 3), rows[r][3]);
    }

    // A signed 16-bit value is a WORD entry ("-2" goes down as FFFEh); a row the checks
    // still refuse is named before the write, and No keeps everything in the project and
    // nothing written, Yes writes the others.
    void refusedRowsNamedBeforeTheWrite_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Yes") << int(QMessageBox::Yes);
    }
    void refusedRowsNamedBeforeTheWrite()
    {
        QFETCH(int, answer);
        MainWindow &w = m_env->shell().window();
        dataBlockTableWnd *d = openFromTree(w);
        QVERIFY(d);
        const QList<QStringList> rows{{"D100", "WORD", "Decimal", "-2"},
                                      {"D101", "WORD", "Decimal", "-32768"},
                                      {"D102", "WORD", "Decimal", "70000"}};
        for (int r = 0; r < rows.size(); ++r) {
            d->setCellText(r, 1, rows[r][1]);
            d->setCellText(r, 2, rows[r][2]);
            d->setCellText(r, 0, rows[r][0]);
            d->setCellText(r, 3, rows[r][3]);
        }
        QStringList asked;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *dlg) {
            dlg->show();
            auto *dialog = qobject_cast<MenuPLCWriteDialog *>(dlg);
            if (!dialog)
                return int(QDialog::Rejected);
            QCheckBox *box = dialog->checkBox(MenuPLCWriteDialog::DataBlockBox);
            if (!box->isChecked())
                box->click();
            ui.answerButton(QMessageBox::StandardButton(answer));
            linktest::answerProgress(ui);
            const int result = linktest::executeRun(dlg, dialog->executeButton(), ui);
            if (result < 0)
                dlg->reject();
            return result;
        });
        QString why;
        QVERIFY2(tvtest::triggerAsUser(w.actionPlc()->writeAction, &why), qPrintable(why));
        const QString question = QStringLiteral(
            "These data block rows are refused and will not be written:\nD102 (70000)\n"
            "Write the other settings without them?");
        QVERIFY2(ui.messageTexts().contains(question), qPrintable(ui.messageTexts().join('|')));
        const bool written = answer == int(QMessageBox::Yes);
        QCOMPARE(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                 written);
        QCOMPARE(m_env->controller().device("D", 100), qint64(written ? 0xFFFE : 0));
        QCOMPARE(m_env->controller().device("D", 101), qint64(written ? 0x8000 : 0));
        QCOMPARE(m_env->controller().device("D", 102), qint64(0));
        QCOMPARE(d->cellText(2, 3), QStringLiteral("70000")); // the entry is kept
    }

    // A protected controller: a row touching R30000 stops the write with the warning.
    void protectedRegistersWarned()
    {
        MainWindow &w = m_env->shell().window();
        // New firmware asks the controller whether a password guards the registers.
        tvemu::ControllerConfig config;
        config.firmware = QStringLiteral("v1.40");
        m_env->controller().reset(config);
        // The emulator answers the password query with the password's byte count, whose
        // bit 5 is the controller's "registers encrypted" flag: 32 bytes set it.
        m_env->controller().setPassword(tvemu::Controller::PasswordKey,
                                        QString(64, QLatin1Char('3')));
        dataBlockTableWnd *d = openFromTree(w);
        QVERIFY(d);
        d->setCellText(0, 0, QStringLiteral("R30000"));
        d->setCellText(0, 3, QStringLiteral("5"));
        QVERIFY(d->rows().at(0)->valid);
        const QStringList shown = transferDataBlock<MenuPLCWriteDialog>(w.actionPlc()->writeAction);
        QVERIFY2(shown.join('|').contains(QStringLiteral("There are encrypted registers")),
                 qPrintable(shown.join('|')));
        QCOMPARE(m_env->controller().device("R", 30000), qint64(0));
    }
};

TV_TEST_CLASS(TestDataBlockTransfer)
#include "tst_datablocktransfer.moc"
