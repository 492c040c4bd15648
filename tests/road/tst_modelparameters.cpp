// The system parameters across File > PLC Type Modify, down to the parameter block PLC
// Write leaves in the controller: what the new model lacks is brought inside its ranges,
// and parameters outside them are refused before the first frame.
#include "roadshell.h"

#include "actionfile.h"
#include "actionplc.h"
#include "machinecode.h"
#include "mainwindow.h"
#include "menuplcwritedialog.h"
#include "middlewin.h"
#include "outputdock.h"
#include "plc.h"
#include "plctypemodifydlg.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "systemparameterdlg.h"
#include "ui_systemparameterdlg.h"

#include "scriptedinteraction.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

using roadtest::RoadShell;
using tvemu::Controller;

namespace {

// Where the controller keeps the parameter block, its words little-endian.
constexpr quint32 kParameterAddress = 0x8000;
constexpr int kCapacityWord = 0;
constexpr int kRemainderWord = 38;
constexpr int kBlocksWord = 39;

int parameterWord(const Controller &c, int word)
{
    const QByteArray b = c.readMemory(Controller::Code, kParameterAddress + 2 * word, 2);
    return b.size() == 2 ? quint8(b.at(0)) | (quint8(b.at(1)) << 8) : -1;
}

SystemParameter storedRecord()
{
    SystemParameter p;
    specificPLC::instance()->getSystemParameter(p);
    return p;
}

// The "System Parameter" item of the project tree clicked; fill runs on the dialog's
// form, then Confirm is clicked.
bool editSystemParameters(MainWindow &w, const std::function<void(Ui_SystemParameterDlg &)> &fill)
{
    tvtest::ScriptedInteraction ui;
    ui.answerDialog([&fill](QDialog *d) {
        auto *dlg = qobject_cast<SystemParameterDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->setResult(QDialog::Rejected);
        fill(*dlg->form());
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
}

// File > PLC Type Modify to that model, the question answered; the last message shown.
QString changeModel(MainWindow &w, const QString &type)
{
    QAction *action = w.actionFile()->plcTypeModifyAction();
    QString why = tvtest::unreachableReason(action);
    if (!why.isEmpty())
        return why;
    tvtest::ScriptedInteraction ui;
    ui.answerDialog([type](QDialog *d) {
        auto *dlg = qobject_cast<PLCTypeModifyDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->setResult(QDialog::Rejected);
        dlg->typeBox()->setCurrentText(type);
        QTest::mouseClick(dlg->findChild<QPushButton *>("confirmButton"), Qt::LeftButton);
        return dlg->result();
    });
    ui.answerButton(QMessageBox::Ok);
    action->trigger(); // reachable: checked above
    return ui.messageTexts().value(ui.messageTexts().size() - 1);
}

} // namespace

class TestModelChangeParameters : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

    void startController(const QString &model)
    {
        tvemu::ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        m_road->controller().reset(cfg);
    }

private slots:
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // Every change between models whose capacity choices differ: the largest capacity
    // with the most comment blocks it allows is set on the first model, the project is
    // changed to the second and written. A capacity the second lacks takes its largest
    // with no comment share; one it has keeps its blocks.
    void parametersFollowTheNewModel_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("capacity"); // set on the first model
        QTest::addColumn<QString>("blocks");
        QTest::addColumn<int>("newCapacity");
        QTest::addColumn<int>("newBlocks");
        const QStringList small{"RZ10", "RZ12", "RZ15"};
        const QStringList large{"RZ20", "RZ30"};
        for (const QString &a : small) {
            for (const QString &b : large) {
                QTest::addRow("%s to %s", qPrintable(a), qPrintable(b))
                    << a << b << QString("32000") << QString("63") << 32000 << 63;
                QTest::addRow("%s to %s", qPrintable(b), qPrintable(a))
                    << b << a << QString("64000") << QString("100") << 32000 << 0;
            }
        }
        // A capacity both offer keeps its comment share.
        QTest::newRow("RZ30 16000 to RZ10")
            << "RZ30"
            << "RZ10" << QString("16000") << QString("20") << 16000 << 20;
    }
    void parametersFollowTheNewModel()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, capacity);
        QFETCH(QString, blocks);
        QFETCH(int, newCapacity);
        QFETCH(int, newBlocks);
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Change"), from));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(editSystemParameters(w, [&](Ui_SystemParameterDlg &f) {
            f.capacityComboBox->setCurrentText(capacity);
            f.chunkLineEdit->setText(blocks);
        }));
        QCOMPARE(storedRecord().chunkCount, blocks.toInt());
        TV_TRIGGER(w.actionFile()->saveAction());

        QCOMPARE(changeModel(w, to), QString("PLC Type modification success!"));
        QCOMPARE(specificPLC::instance()->getModel(), to);
        const SystemParameter p = storedRecord();
        QCOMPARE(p.capacity, newCapacity);
        QCOMPARE(p.chunkCount, newBlocks);
        QCOMPARE(p.commentPoints, 50 * newBlocks);
        QCOMPARE(p.programSteps, newCapacity - 500 * newBlocks);
        // The dialog shows what is stored.
        QVERIFY(editSystemParameters(w, [&](Ui_SystemParameterDlg &f) {
            QCOMPARE(f.capacityComboBox->currentText(), QString::number(newCapacity));
            QCOMPARE(f.chunkLineEdit->text(), QString::number(newBlocks));
        }));

        // The parameter image PLC Write sends: the capacity code, the comment remainder
        // and the comment blocks.
        const int maximum = newCapacity / 500 - 1;
        const int remainder = newBlocks ? (maximum - newBlocks) * 1000 : 0;
        QStringList words, values;
        generateParameterCode(words, values);
        QCOMPARE(words.value(kCapacityWord).toInt(nullptr, 16), newCapacity / 1000);
        QCOMPARE(words.value(kRemainderWord).toInt(nullptr, 16), remainder);
        QCOMPARE(words.value(kBlocksWord).toInt(nullptr, 16), newBlocks);
        // Down to the emulator of the new model.
        startController(to);
        QStringList shown;
        roadtest::transferThroughMenu<MenuPLCWriteDialog>(w.actionPlc()->writeAction, {}, &shown);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                 qPrintable((shown + w.outputDock()->messages()).join('\n')));
        const Controller &c = m_road->controller();
        QCOMPARE(parameterWord(c, kCapacityWord), newCapacity / 1000);
        QCOMPARE(parameterWord(c, kBlocksWord), newBlocks);
        QCOMPARE(parameterWord(c, kRemainderWord), remainder);
    }

    // File > PLC Type Modify between models with one and two Ethernet ports: the
    // project's communication parameters open again as they were, and what is changed
    // afterwards is saved with the project.
    void communicationParametersAcrossPortCounts_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("RZ60 to RZ50") << "RZ60"
                                      << "RZ50";
        QTest::newRow("RZ50 to RZ60") << "RZ50"
                                      << "RZ60";
    }
    void communicationParametersAcrossPortCounts()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Ports"), from));
        specificPLC *plc = specificPLC::instance();
        const auto parameters = [plc] {
            QStringList ip;
            plc->getIPAddress1(ip);
            int mode = -1;
            QString password;
            plc->getDownloadPassword(mode, password);
            return ip << QString::number(mode) << password;
        };
        plc->setIPAddress1({"10.0.0.5", "255.0.0.0", "10.0.0.1"});
        plc->setDownloadPassword(1, QStringLiteral("secret"));
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());

        QCOMPARE(changeModel(w, to), QString("PLC Type modification success!"));
        QCOMPARE(specificPLC::instance()->getModel(), to);
        QCOMPARE(w.outputDock()->messages().filter("could not be read"), QStringList());
        QCOMPARE(parameters(), QStringList({"10.0.0.5", "255.0.0.0", "10.0.0.1", "1", "secret"}));

        plc->setIPAddress1({"10.0.0.6", "255.255.0.0", "10.0.0.2"});
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        const QString path = project::instance()->path();
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_road->shell().openThroughFileMenu(path));
        QCOMPARE(parameters(), QStringList({"10.0.0.6", "255.255.0.0", "10.0.0.2", "1", "secret"}));
    }

    // A record outside the model's ranges (left by an older version, or set while the
    // project had another model) is refused by PLC Write before any frame goes out.
    void writeRefusesParametersOutsideTheModel_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("mStart");
        QTest::addColumn<QString>("shown");
        QTest::newRow("capacity the model lacks")
            << 64000 << 0 << 500
            << "Memory Capacity: 64000 (allowed 2000, 4000, 8000, 16000, "
               "32000)";
        QTest::newRow("comment blocks beyond the capacity")
            << 32000 << 100 << 500 << "Annotation Capacity: 100 (allowed 0~63)";
        QTest::newRow("negative comment blocks")
            << 2000 << -1 << 500 << "Annotation Capacity: -1 (allowed 0~3)";
        QTest::newRow("latch beyond the area")
            << 32000 << 0 << 99999 << "Auxiliary register M element: 99999 (allowed ";
    }
    void writeRefusesParametersOutsideTheModel()
    {
        QFETCH(int, capacity);
        QFETCH(int, blocks);
        QFETCH(int, mStart);
        QFETCH(QString, shown);
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Stale"), QStringLiteral("RZ10")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        SystemParameter p = storedRecord();
        p.capacity = capacity;
        p.chunkCount = blocks;
        p.latchRanges[0].latchStart = mStart;
        specificPLC::instance()->setSystemParameter(p);
        startController(QStringLiteral("RZ10"));
        m_road->controller().clearReceivedFrames();

        QAction *write = w.actionPlc()->writeAction;
        QVERIFY(write->isEnabled() && write->isVisible());
        tvtest::ScriptedInteraction ui;
        bool stayedOpen = false;
        ui.answerDialog([&](QDialog *d) {
            auto *dialog = qobject_cast<MenuPLCWriteDialog *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            d->show();
            shelltest::buttonOf(d, QStringLiteral("Parameter and Program"))->click();
            linktest::answerProgress(ui);
            // What the dialog read as it opened is not part of the write.
            m_road->controller().clearReceivedFrames();
            dialog->executeButton()->click();
            QCoreApplication::processEvents();
            stayedOpen = d->isVisible();
            return int(QDialog::Rejected);
        });
        TV_TRIGGER(write);
        QVERIFY(stayedOpen);
        const QString expected = "The system parameters do not fit the RZ10 model.\n" + shown;
        QVERIFY2(ui.messageTexts().join('|').contains(expected),
                 qPrintable(ui.messageTexts().join('|')));
        QCOMPARE(m_road->controller().receivedFrames(), QStringList());
        QCOMPARE(storedRecord().chunkCount, blocks);
    }
};

TV_TEST_CLASS(TestModelChangeParameters)
#include "tst_modelparameters.moc"
