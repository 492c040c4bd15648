// Two CAM tables through the controller emulator: PLC Write sends their properties, key
// nodes and tappets, PLC Read rebuilds both windows from what the controller holds. The
// controller reports no tappet count, so the rebuilt tables have no tappets.
#include "../monitor/emulatedshell.h"
#include "camtree.h"

#include "accelerationview.h"
#include "actionfile.h"
#include "actionplc.h"
#include "camdiagram.h"
#include "camwnd.h"
#include "communication.h"
#include "controller.h"
#include "fbprogramwnd.h"
#include "linktest.h"
#include "mainwindow.h"
#include "menuplcwritedialog.h"
#include "middlewin.h"
#include "outputdock.h"
#include "plc.h"
#include "pointtable.h"
#include "project.h"
#include "readprojectdlg.h"
#include "scriptedinteraction.h"
#include "tappettable.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QCheckBox>
#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace camwin;

// A transfer dialog of the PLC menu with only its cam box checked, run as a user would;
// the messages the interaction seam showed on the way.
template <class Dialog>
QStringList transferCams(QAction *action)
{
    tvtest::ScriptedInteraction ui;
    ui.answerDialog([&](QDialog *d) {
        d->show();
        auto *dialog = qobject_cast<Dialog *>(d);
        if (!dialog || !dialog->checkBox(Dialog::CamBox))
            return int(QDialog::Rejected);
        QCheckBox *box = dialog->checkBox(Dialog::CamBox);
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

// A node as the key point table sends it: the table's pitch in every node.
_sMC_CamNode node(double master, double slave, int curve, double speed = -1, double pitch = 1)
{
    _sMC_CamNode n;
    n.pitch = pitch;
    n.masterPos = master;
    n.slavePos = slave;
    n.curveType = curve;
    n.speedGiven = speed >= 0;
    n.speed = qMax(0.0, speed);
    return n;
}

// What a transfer keeps of a node: positions, curve, flags, the given speed, pitch.
QStringList nodeTexts(const electronicCamDiagram *d)
{
    QStringList out;
    for (const _sMC_CamNode &n : d->model().nodes())
        out << QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                   .arg(n.masterPos)
                   .arg(n.slavePos)
                   .arg(n.curveType)
                   .arg(n.speedGiven)
                   .arg(n.speedGiven ? n.speed : 0)
                   .arg(n.accelerationGiven)
                   .arg(n.pitch);
    return out;
}

QString settings(const CamModel &m)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(m.camTableId)
        .arg(m.masterMax)
        .arg(m.pitch)
        .arg(m.initialVelocity)
        .arg(m.initialAcceleration)
        .arg(m.cycleTime);
}

} // namespace

class TestCamTransfer : public QObject
{
    Q_OBJECT
    std::unique_ptr<monitortest::EmulatedShell> m_env;

    void start(const QString &model)
    {
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Cams"),
                             monitortest::EmulatedShell::stoppedWithFile(model)));
    }

private slots:
    void initTestCase()
    {
        // PLC Write compiles the project's programs first: function blocks on these models.
        registerFbProgramWindow();
        registerCamWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
        MiddleWin::setWndFactory(WND_CAM, {});
    }
    void cleanup() { m_env.reset(); }

    void twoCamsDownAndBack_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ50, cam frames") << "RZ50";
        QTest::newRow("RZ60, memory frames") << "RZ60";
    }
    void twoCamsDownAndBack()
    {
        QFETCH(QString, model);
        start(model);
        MainWindow &w = m_env->shell().window();
        QVERIFY(insertTable(w));
        QVERIFY(insertTable(w));

        // The first table: a third-order rise with a given speed, a dwell, a line back;
        // master range 720, pitch 2, its own start speed, acceleration and cycle time.
        camTableWnd *first = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(first);
        electronicCamDiagram *d1 = first->diagram();
        d1->modificationAxisSlot({"720", "0", "0", "2", "360", "0", "0", "1.5", "0.25", "12"});
        QList<_sMC_CamNode> nodes1{node(180, 90, cam::Polynomic3, 2.5, 2),
                                   node(300, 90, cam::StraightLine, -1, 2),
                                   node(720, 0, cam::StraightLine, -1, 2)};
        d1->updateCurvePointSlot(nodes1);
        d1->updateTappetsPointSlot({{100, 0, 1, 2}, {500, 0, 3, 1}});
        QCOMPARE(d1->markerCount(), 2);

        // The second: CAM ID 7, a fifth-order segment.
        camTableWnd *second = openFromTree(w, QStringLiteral("ECAM_2(2)"));
        QVERIFY(second);
        electronicCamDiagram *d2 = second->diagram();
        d2->setCamTableIdSlot(7);
        QCOMPARE(second->windowTitle(), QStringLiteral("ECAM_2(7)"));
        QList<_sMC_CamNode> nodes2{node(90, 45.5, cam::Polynomic5), node(360, 10, cam::Polynomic5)};
        d2->updateCurvePointSlot(nodes2);

        const QStringList wroteNodes1 = nodeTexts(d1), wroteNodes2 = nodeTexts(d2);
        const QString wroteSettings1 = settings(d1->model()),
                      wroteSettings2 = settings(d2->model());
        QCOMPARE(wroteSettings1, QStringLiteral("1 720 2 1.5 0.25 12"));
        QCOMPARE(wroteNodes1.size(), 4);

        const QStringList written = transferCams<MenuPLCWriteDialog>(w.actionPlc()->writeAction);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                 qPrintable(w.outputDock()->messages().join('|') + written.join('|')));
        // The tappets of the first table reached the controller: index, actions.
        const QByteArray tappets =
            m_env->controller().readMemory(tvemu::Controller::Rz60, 0x60700000, 24);
        QCOMPARE(tappets.at(0), char(0));
        QCOMPARE(tappets.mid(2, 2), QByteArray::fromHex("0102"));
        QCOMPARE(tappets.at(12), char(1));
        QCOMPARE(tappets.mid(14, 2), QByteArray::fromHex("0301"));

        // The windows forget their tables before reading, so the read has to bring them.
        nodes1 = {node(360, 0, cam::StraightLine)};
        d1->updateCurvePointSlot(nodes1);
        d1->modificationAxisSlot({"360", "0", "0", "1", "360", "0", "0", "0", "0", "20"});

        const QStringList read = transferCams<readProjectDlg>(w.actionPlc()->readAction);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Upload succeed .")),
                 qPrintable(w.outputDock()->messages().join('|') + read.join('|')));
        QVERIFY(!treeIndex(w, QStringLiteral("ECAM_2(2)")).isValid());
        camTableWnd *back1 = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(back1);
        QCOMPARE(settings(back1->diagram()->model()), wroteSettings1);
        QCOMPARE(nodeTexts(back1->diagram()), wroteNodes1);
        QCOMPARE(back1->diagram()->markerCount(), 0);
        QCOMPARE(back1->tabs()->pointTable()->table()->rowCount(), 4);
        // The views follow the table read: the plot spans its master range, and the key
        // point table's last row and new rows take its range and pitch.
        const QwtScaleDiv master = back1->diagram()->plot()->axisScaleDiv(QwtPlot::xBottom);
        QCOMPARE(master.upperBound(), 720.0);
        QTableWidget *points = back1->tabs()->pointTable()->table();
        QCOMPARE(points->item(3, 5)->text(), QStringLiteral("2.00"));
        camTableWnd *back2 = openFromTree(w, QStringLiteral("ECAM_2(7)"));
        QVERIFY(back2);
        QCOMPARE(settings(back2->diagram()->model()), wroteSettings2);
        QCOMPARE(nodeTexts(back2->diagram()), wroteNodes2);
    }

    // A table read from the controller is the controller's: a saved file of the same name
    // in the project does not lend it its tappets when the controller reports none.
    void aReadTableHasNoTappetsOfTheSavedFile()
    {
        start(QStringLiteral("RZ50"));
        MainWindow &w = m_env->shell().window();
        QVERIFY(insertTable(w));
        camTableWnd *c = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(c);
        QList<_sMC_CamNode> nodes{node(180, 90, cam::Polynomic3), node(360, 0, cam::StraightLine)};
        c->diagram()->updateCurvePointSlot(nodes);
        c->diagram()->updateTappetsPointSlot({{100, 0, 1, 2}, {300, 0, 3, 1}});
        QCOMPARE(c->diagram()->markerCount(), 2);
        // PLC Write saves the project: its file holds the two tappets. The controller
        // reports no tappet count: its table has none.
        const QStringList written = transferCams<MenuPLCWriteDialog>(w.actionPlc()->writeAction);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                 qPrintable(w.outputDock()->messages().join('|') + written.join('|')));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        // Opened again: the table's file is the project's.
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        camTableWnd *reopened = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(reopened);
        QCOMPARE(reopened->diagram()->markerCount(), 2);

        const QStringList read = transferCams<readProjectDlg>(w.actionPlc()->readAction);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Upload succeed .")),
                 qPrintable(w.outputDock()->messages().join('|') + read.join('|')));
        camTableWnd *back = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(back);
        QCOMPARE(back->diagram()->markerCount(), 0);
        QVERIFY(back->diagram()->model().tappets.isEmpty());
        QCOMPARE(back->tabs()->tappetTable()->table()->rowCount(), 0);
        QCOMPARE(nodeTexts(back->diagram()).size(), 3);
    }

    // A table whose sampled curve is no number, or is cut at the sample capacity, is not
    // downloaded: PLC Write says which table and why, and reports no success.
    void curvesTheControllerCannotRunAreRefused_data()
    {
        QTest::addColumn<QStringList>("axes"); // as the property dialog sends them
        QTest::addColumn<double>("slave");     // of the middle node, the end node's negated
        QTest::addColumn<double>("pitch");
        QTest::addColumn<QString>("why");
        QTest::newRow("slave range of the largest doubles, fifth order")
            << QStringList{"360", "0", "0", "1", "1.7e308", "-1.7e308", "0", "0", "0", "20"}
            << 1.7e308 << 1.0 << "Point 1 of the curve is not a finite number.";
        QTest::newRow("pitch 1e-9")
            << QStringList{"360", "0", "0", "1e-9", "360", "0", "0", "0", "0", "20"} << 90.0 << 1e-9
            << "The curve needs more than 102400 points: the pitch is too small for the master "
               "range.";
        // Step counts past what a float holds: never a segment left out.
        QTest::newRow("pitch 1e-37")
            << QStringList{"360", "0", "0", "1e-37", "360", "0", "0", "0", "0", "20"} << 90.0
            << 1e-37
            << "The curve needs more than 102400 points: the pitch is too small for the master "
               "range.";
        QTest::newRow("pitch 5e-324")
            << QStringList{"360", "0", "0", "5e-324", "360", "0", "0", "0", "0", "20"} << 90.0
            << 5e-324
            << "The curve needs more than 102400 points: the pitch is too small for the master "
               "range.";
    }
    void curvesTheControllerCannotRunAreRefused()
    {
        QFETCH(QStringList, axes);
        QFETCH(double, slave);
        QFETCH(double, pitch);
        QFETCH(QString, why);
        start(QStringLiteral("RZ50"));
        MainWindow &w = m_env->shell().window();
        QVERIFY(insertTable(w));
        camTableWnd *c = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(c);
        electronicCamDiagram *d = c->diagram();
        d->modificationAxisSlot(axes);
        QList<_sMC_CamNode> nodes{
            node(180, slave, cam::Polynomic5, -1, pitch),
            node(360, slave > 1e300 ? -slave : 0, cam::Polynomic5, -1, pitch)};
        d->updateCurvePointSlot(nodes);

        const QStringList said = transferCams<MenuPLCWriteDialog>(w.actionPlc()->writeAction);
        QVERIFY2(said.contains("The cam table ECAM_1(1) cannot be downloaded: " + why),
                 qPrintable(said.join('|')));
        const QStringList out = w.outputDock()->messages();
        QVERIFY2(!out.contains(QStringLiteral("Download succeed .")) &&
                     !out.contains(QStringLiteral("Download complete .")),
                 qPrintable(out.join('|')));
    }
};

TV_TEST_CLASS(TestCamTransfer)
#include "tst_camtransfer.moc"
