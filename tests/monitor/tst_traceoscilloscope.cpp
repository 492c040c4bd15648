// The register trace oscilloscope inside the running program: opened from the Debug menu,
// channels added through the address editor, sampled over its own connection to the
// controller emulator, a failure shown through the connection-failure dialog.
#include "../shell/shellfixture.h"

#include "actiondebug.h"
#include "communication.h"
#include "connectfaildlg.h"
#include "controller.h"
#include "linksettings.h"
#include "linktest.h"
#include "mainwindow.h"
#include "plc.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "traceaddrdlg.h"
#include "traceoscilloscope.h"
#include "tracethread.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QImage>
#include <QSet>

#include <qwt_plot.h>

#include <cmath>
#include <memory>

using tvemu::Controller;
using tvemu::ControllerConfig;

namespace {

QStringList labelTexts(QWidget *w)
{
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>())
        out << l->text();
    return out;
}

} // namespace

class TestTraceWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<linktest::FastTimings> m_fast;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<tvemu::TcpEmulator> m_server;
    std::unique_ptr<shelltest::Shell> m_shell;
    monitorThread::Timings m_saved;

    MainWindow &window() { return m_shell->window(); }

    // Debug > Transport Control Trajectory, as the menu offers it.
    transportControlTrajectoryDlg *openFromDebugMenu()
    {
        QAction *action = window().actionDebug()->trajectoryAction;
        QMenu *debug = nullptr;
        for (QAction *a : window().menuBar()->actions())
            if (a->menu() && a->menu()->actions().contains(action))
                debug = a->menu();
        if (!debug || !action->isVisible() || !action->isEnabled())
            return nullptr;
        action->trigger();
        return window().actionDebug()->traceWindow();
    }

    // Add through the address editor: the name typed as a user types it, a type chosen.
    static void add(tvtest::ScriptedInteraction &ui, transportControlTrajectoryDlg *w,
                    const QString &typed, const QString &type)
    {
        ui.answerDialog([typed, type](QDialog *d) {
            auto *editor = qobject_cast<EditAddrDlg *>(d);
            if (!editor)
                return int(QDialog::Rejected);
            editor->show();
            QTest::keyClicks(editor->nameField(), typed);
            editor->typeBox()->setCurrentIndex(editor->typeBox()->findText(type));
            QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
            return editor->result();
        });
        w->action(QStringLiteral("Add"))->trigger();
    }

    static double lastValue(const TraceChannel *c)
    {
        return c->values.isEmpty() ? -1e9 : c->values.last();
    }

private slots:
    void init()
    {
        m_saved = monitorThread::timings();
        monitorThread::timings().replyWaitMs = tvtest::scaledMs(300);
        m_fast = std::make_unique<linktest::FastTimings>();
        m_controller = std::make_unique<Controller>();
        ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ30");
        cfg.points = 32;
        cfg.running = true;
        m_controller->reset(cfg);
        m_server = std::make_unique<tvemu::TcpEmulator>(m_controller.get());
        QVERIFY(m_server->start());
        PLC::setLibraryFolder(linktest::realLibraryFolder());
        m_shell = std::make_unique<shelltest::Shell>();
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        const quint16 port = m_server->port();
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
        const QString folder = m_shell->home().path("projects");
        QDir().mkpath(folder);
        QVERIFY(m_shell->newThroughFileMenu(folder, QStringLiteral("Trace")));
        communication::instance()->setLinkType(4);
    }
    void cleanup()
    {
        m_shell.reset();
        tvlink::setEthernetTargetProvider({});
        PLC::setLibraryFolder(QString());
        m_server.reset();
        m_controller.reset();
        m_fast.reset();
        monitorThread::timings() = m_saved;
    }

    void samplesOverItsOwnConnection()
    {
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        TV_TRY_VERIFY(w->isVisible());
        tvtest::ScriptedInteraction ui;
        add(ui, w, QStringLiteral("d5"), QStringLiteral("WORD"));
        add(ui, w, QStringLiteral("m3"), QStringLiteral("BIT"));
        add(ui, w, QStringLiteral("c200"), QStringLiteral("DWORD"));
        QTableWidget *table = w->channelTable();
        QCOMPARE(table->item(0, 0)->text(), QString("D5"));
        QCOMPARE(table->item(0, 1)->text(), QString("WORD"));
        QCOMPARE(table->item(1, 0)->text(), QString("M3"));
        QCOMPARE(table->item(2, 1)->text(), QString("DWORD"));
        QCOMPARE(table->item(0, 2)->background().color(), QColor(Qt::green));
        QCOMPARE(table->item(1, 2)->background().color(), QColor(Qt::cyan));
        for (int i = 0; i < 3; ++i)
            QVERIFY(w->channels().at(i)->valid);

        m_controller->setDevice("D", 5, 0xFFFF); // -1 as a WORD
        m_controller->setDevice("M", 3, 1);
        m_controller->setDevice("32CV", 200, 70000);
        QLineEdit *interval = w->field(QStringLiteral("interval"));
        interval->setFocus();
        interval->selectAll();
        QTest::keyClicks(interval, QStringLiteral("20"));
        QTest::keyClick(interval, Qt::Key_Return);
        QCOMPARE(w->sampleInterval(), 20);

        w->action(QStringLiteral("Start"))->trigger();
        QVERIFY(w->action(QStringLiteral("Start"))->isChecked());
        QVERIFY(!w->action(QStringLiteral("Export"))->isEnabled());
        TV_TRY_COMPARE(lastValue(w->channels().at(0)), -1.0);
        TV_TRY_COMPARE(lastValue(w->channels().at(1)), 1.0);
        TV_TRY_COMPARE(lastValue(w->channels().at(2)), 70000.0);
        m_controller->setDevice("32CV", 200, 400);
        TV_TRY_COMPARE(lastValue(w->channels().at(2)), 400.0);
        m_controller->setDevice("D", 5, 77);
        TV_TRY_COMPARE(lastValue(w->channels().at(0)), 77.0);
        // Samples are stamped by the interval, curves drawn for each valid channel.
        const TraceChannel *d5 = w->channels().at(0);
        QCOMPARE(d5->times.at(1) - d5->times.at(0), 20.0);
        TV_TRY_COMPARE(w->curves().size(), 3);
        // The picture kept: three curves and both rulers drawn on the plot.
        QLineEdit *xMax = w->field(QStringLiteral("xMax"));
        xMax->setText(QStringLiteral("4000"));
        w->onXMaxEditDown();
        w->field(QStringLiteral("yMin"))->setText(QStringLiteral("-50"));
        w->onYMinEditDown();
        const QImage shot = w->grab().toImage();
        shot.save(QStringLiteral("trace-oscilloscope.png"));
        const QImage plot = w->plot()->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < plot.height(); ++y)
            for (int x = 0; x < plot.width(); ++x)
                colours.insert(plot.pixel(x, y) & 0xFFFFFF);
        for (const QColor c : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green),
                               QColor(Qt::cyan), QColor(Qt::magenta)})
            QVERIFY2(colours.contains(c.rgb() & 0xFFFFFF), qPrintable(c.name()));

        w->action(QStringLiteral("Stop"))->trigger();
        QVERIFY(!w->action(QStringLiteral("Start"))->isChecked());
        QVERIFY(w->samplingThread()->isFinished());
        QVERIFY(w->action(QStringLiteral("Export"))->isEnabled());
        QVERIFY(!w->sampleTimer()->isActive());

        // Closing hides the window; the Debug entry shows the same one again.
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(openFromDebugMenu(), w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->channels().at(0)->address, QString("D"));
    }

    // Ctrl+wheel zooms the time pair, Shift+wheel the value pair; the rulers follow the
    // time window and the fields show it.
    void zoomAndRulers()
    {
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        QwtPlot *plot = w->plot();
        const auto wheel = [plot](Qt::KeyboardModifiers mods, int delta) {
            const QPointF at(plot->width() / 2.0, plot->height() / 2.0);
            QWheelEvent e(at, plot->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta),
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
            QApplication::sendEvent(plot, &e);
        };
        const auto xRange = [plot] {
            const QwtInterval i = plot->axisInterval(QwtPlot::xBottom);
            return qMakePair(int(i.minValue()), int(i.maxValue()));
        };
        wheel(Qt::ControlModifier, -120);
        QCOMPARE(xRange(), qMakePair(10000, 90000));
        QCOMPARE(w->field("xMin")->text(), QString("10000"));
        QCOMPARE(w->field("xMax")->text(), QString("90000"));
        // The rulers keep their place in the window: 1000 of 0..100000 is 10800 of 10000..90000.
        QCOMPARE(w->rulerTime(1), 10800);
        QCOMPARE(w->rulerTime(2), 12400);
        QCOMPARE(w->field("dValue")->text(), QString("1600"));
        QVERIFY(w->action("Restore view")->isEnabled());
        wheel(Qt::ControlModifier, 120);
        QCOMPARE(xRange(), qMakePair(2000, 98000));
        wheel(Qt::ShiftModifier, -120);
        QCOMPARE(plot->axisInterval(QwtPlot::yLeft).maxValue(), 450.0);
        QCOMPARE(w->field("yMin")->text(), QString("50"));

        // Range and ruler fields: a refused entry shows the stored value again.
        const auto enter = [](QLineEdit *f, const QString &text) {
            f->setFocus();
            f->selectAll();
            QTest::keyClicks(f, text);
            QTest::keyClick(f, Qt::Key_Return);
        };
        enter(w->field("xMax"), "19");
        QCOMPARE(w->field("xMax")->text(), QString("98000"));
        enter(w->field("xMin"), "0");
        enter(w->field("xMax"), "5");
        QCOMPARE(w->field("xMax")->text(), QString("98000"));
        enter(w->field("xMax"), "100000");
        QCOMPARE(xRange(), qMakePair(0, 100000));
        enter(w->field("ruler1"), "200000");
        QCOMPARE(w->rulerTime(1), 0);
        enter(w->field("ruler1"), "1000");
        enter(w->field("ruler2"), "3000");
        QCOMPARE(w->field("dValue")->text(), QString("2000"));

        // A narrow window does not zoom in past itself.
        enter(w->field("xMax"), "20");
        enter(w->field("xMin"), "15");
        wheel(Qt::ControlModifier, -120);
        QCOMPARE(xRange(), qMakePair(15, 20));

        // Restore view without samples: the default window, and it disables itself.
        w->action("Restore view")->trigger();
        QCOMPARE(xRange(), qMakePair(0, 100000));
        QCOMPARE(plot->axisInterval(QwtPlot::yLeft).maxValue(), 500.0);
        QVERIFY(!w->action("Restore view")->isEnabled());

        // Dragging ruler 1's handle moves the ruler by the distance on the axis.
        enter(w->field("xMax"), "10000");
        enter(w->field("ruler1"), "1000");
        QWidget *canvas = plot->canvas();
        const int px = int(plot->transform(QwtPlot::xBottom, 1000));
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(px, 5));
        QMouseEvent move(QEvent::MouseMove, QPointF(px + 25, 5),
                         canvas->mapToGlobal(QPoint(px + 25, 5)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(px + 25, 5));
        const int moved = int(std::lround(plot->invTransform(QwtPlot::xBottom, px + 25) -
                                          plot->invTransform(QwtPlot::xBottom, px))) +
                          1000;
        QCOMPARE(w->rulerTime(1), moved);
        QVERIFY(moved > 1000);
        QCOMPARE(w->field("ruler1")->text(), QString::number(moved));
        QCOMPARE(w->field("dValue")->text(), QString::number(w->rulerTime(2) - moved));

        // Clear moves the window back to 0, keeping its width.
        enter(w->field("xMax"), "120000");
        enter(w->field("xMin"), "20000");
        w->action("Clear")->trigger();
        QCOMPARE(xRange(), qMakePair(0, 100000));
        QCOMPARE(w->elapsedTime(), 0);
    }

    // Samples out to a file and back in: the channels and their samples come back.
    void csvRoundTrip()
    {
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        add(ui, w, QStringLiteral("D5"), QStringLiteral("WORD"));
        add(ui, w, QStringLiteral("Y20"), QStringLiteral("BIT"));
        m_controller->setDevice("D", 5, 300);
        m_controller->setDevice("Y", 16, 1);
        w->field("interval")->setText("20");
        w->onTimeIntervalEditDown();
        w->action("Start")->trigger();
        TV_TRY_VERIFY(w->channels().at(1)->values.size() >= 3 &&
                      lastValue(w->channels().at(0)) == 300.0);
        w->action("Stop")->trigger();
        const int samples = w->channels().at(0)->values.size();
        QVector<double> d5;
        for (int i = 0; i < samples; ++i)
            d5 << w->channels().at(0)->values.at(i);

        const QString path = m_shell->home().path("trace.csv");
        ui.answerText(path);
        w->action("Export")->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
        file.close();
        QVERIFY(lines.at(0).startsWith("PLCType:,"));
        QCOMPARE(lines.at(3), QString("TableType:,Oscilloscope"));
        QCOMPARE(lines.at(4), QString("X-axis,D5,Y20"));
        QCOMPARE(lines.at(5), QString("0,300,1"));
        QCOMPARE(lines.size(), 5 + samples + 1);

        // Cancelling the import keeps every channel.
        ui.answerCancel();
        w->action("Import")->trigger();
        QCOMPARE(w->channels().at(0)->values.size(), samples);

        ui.answerText(path);
        w->action("Import")->trigger();
        QCOMPARE(w->channels().size(), 2);
        QCOMPARE(w->channelTable()->rowCount(), 2);
        const TraceChannel *d = w->channels().at(0);
        const TraceChannel *y = w->channels().at(1);
        QVERIFY(d->valid);
        QCOMPARE(d->type, int(TraceChannel::Float));
        QCOMPARE(y->number, 16);
        QCOMPARE(y->type, int(TraceChannel::Bit));
        QCOMPARE(w->channelTable()->item(1, 0)->text(), QString("Y20"));
        QCOMPARE(w->channelTable()->item(0, 1)->text(), QString("FLOAT"));
        QCOMPARE(d->values.size(), samples);
        for (int i = 0; i < samples; ++i)
            QCOMPARE(d->values.at(i), d5.at(i));
        QCOMPARE(int(w->plot()->axisInterval(QwtPlot::xBottom).maxValue()), int(d->times.last()));
        QCOMPARE(w->plot()->axisInterval(QwtPlot::yLeft).maxValue(), 400.0);
    }

    void csvImportCases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QList<bool>>("valid");
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("counter as FLOAT is not valid")
            << "X-axis,C5,d0\n0,1,2\n100,3,4\n"
            << QStringList{"C5", "D0"} << QList<bool>{false, true} << QList<int>{2, 2};
        QTest::newRow("short rows and bad numbers")
            << "PLCType:,RZ30\r\nX-axis,D0,M0\r\n0,1,1\r\n100,x\r\n200\r\n"
            << QStringList{"D0", "M0"} << QList<bool>{true, true} << QList<int>{2, 1};
        QTest::newRow("no X-axis line") << "a,b\n1,2\n"
                                        << QStringList{} << QList<bool>{} << QList<int>{};
    }
    void csvImportCases()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, cells);
        QFETCH(QList<bool>, valid);
        QFETCH(QList<int>, counts);
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        const QString path = m_shell->home().path("in.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
        file.close();
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        w->action("Import")->trigger();
        QCOMPARE(w->channelTable()->rowCount(), cells.size());
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(w->channelTable()->item(i, 0)->text(), cells.at(i));
            QCOMPARE(w->channels().at(i)->valid, valid.at(i));
            QCOMPARE(w->channels().at(i)->values.size(), counts.at(i));
        }
        // Rulers on samples past a short channel's values read 0, never past its end.
        w->field("ruler1")->setText("100");
        w->onXRuler1TimeEditDown();
        if (cells.size() == 2 && counts.at(1) == 1)
            QCOMPARE(w->channelTable()->item(1, 3)->text(), QString("0.0"));
    }

    void failureShowsTheDialog_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("code");
        QTest::newRow("five NAKs") << "nak:E101400::5" << 4;
        QTest::newRow("silence") << "silence:E00::-1" << 3;
        QTest::newRow("refused register") << "" << 5;
    }
    void failureShowsTheDialog()
    {
        QFETCH(QString, fault);
        QFETCH(int, code);
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        add(ui, w, QStringLiteral("D8"), QStringLiteral("WORD"));
        if (fault.isEmpty()) {
            m_controller->refuseDevice("D", 8);
        } else {
            tvemu::Fault f;
            QVERIFY(tvemu::parseFault(fault, f));
            m_controller->addFault(f);
        }
        QStringList shown;
        ui.answerDialog([&shown](QDialog *d) {
            if (qobject_cast<connectFailDlg *>(d))
                shown = labelTexts(d);
            return int(QDialog::Accepted);
        });
        w->action(QStringLiteral("Start"))->trigger();
        TV_TRY_VERIFY(!shown.isEmpty());
        connectFailDlg expected(code, nullptr);
        QCOMPARE(shown, labelTexts(&expected));
        // Sampling goes on reading what the thread last had.
        QVERIFY(w->action(QStringLiteral("Start"))->isChecked());
        w->close();
        QVERIFY(!w->action(QStringLiteral("Start"))->isChecked());
        QVERIFY(w->samplingThread()->isFinished());
    }
};
TV_TEST_CLASS(TestTraceWindow)

#include "tst_traceoscilloscope.moc"
