// The register trace oscilloscope inside the running program: opened from the Debug menu,
// channels added through the address editor and edited in the table by mouse and keys,
// sampled over its own connection to the controller emulator or through the online
// monitor over a pty pair, a failure shown through the connection-failure dialog; the
// sample store's cap and the points a curve is drawn with.
#include "emulatedshell.h"

#include "actiondebug.h"
#include "communication.h"
#include "connectfaildlg.h"
#include "controller.h"
#include "emulatorlink.h"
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
#include "writebudget.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTextCodec>
#include <QMap>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QToolBar>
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
#include <qwt_plot_curve.h>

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
    std::unique_ptr<monitortest::EmulatedShell> m_env;
    monitorThread::Timings m_saved;

    MainWindow &window() { return m_env->window(); }
    Controller &controller() { return m_env->controller(); }

    // Debug > Transport Control Trajectory, as the menu offers it.
    transportControlTrajectoryDlg *openFromDebugMenu()
    {
        if (!tvtest::triggerAsUserOrWarn(window().actionDebug()->trajectoryAction))
            return nullptr;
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
        TV_TRIGGER_IN(w->action(QStringLiteral("Add")), w);
    }

    static double lastValue(const TraceChannel *c)
    {
        return c->values.isEmpty() ? -1e9 : c->values.last();
    }

    // Press, release, double click, release: what a double click delivers.
    static void doubleClick(QWidget *viewport, const QPoint &pos)
    {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, viewport->mapToGlobal(pos),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, viewport->mapToGlobal(pos),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }
    static QPoint cellAt(QTableWidget *t, int row, int column)
    {
        return t->visualItemRect(t->item(row, column)).center();
    }
    // A click on the tool bar button of the window's action of that text.
    static bool clickTool(transportControlTrajectoryDlg *w, const QString &text)
    {
        QAction *a = w->action(text);
        for (QToolBar *bar : w->findChildren<QToolBar *>())
            if (QWidget *button = bar->widgetForAction(a)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        return false;
    }
    static void enter(QLineEdit *f, const QString &text)
    {
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Return);
    }
    // A colour dialog answered with that colour, accepted or cancelled.
    static void answerColour(tvtest::ScriptedInteraction &ui, const QColor &colour, bool accept)
    {
        ui.answerDialog([colour, accept](QDialog *d) {
            auto *c = qobject_cast<QColorDialog *>(d);
            if (!c)
                return int(QDialog::Rejected);
            c->setCurrentColor(colour);
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    // The curves that hold samples, and whether each valid channel's curve has its colour.
    static int drawnCurves(transportControlTrajectoryDlg *w)
    {
        int n = 0;
        for (const QwtPlotCurve *c : w->curves())
            n += c->plot() && c->dataSize() > 0 ? 1 : 0;
        return n;
    }
    static bool curvesInChannelColours(transportControlTrajectoryDlg *w)
    {
        for (const TraceChannel *c : w->channels())
            if (c->valid && (!c->curve || c->curve->pen().color() != c->colour))
                return false;
        return true;
    }

private slots:
    void init()
    {
        m_saved = monitorThread::timings();
        monitorThread::timings().replyWaitMs = tvtest::scaledMs(300);
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Trace")));
    }
    void cleanup()
    {
        m_env.reset();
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

        controller().setDevice("D", 5, 0xFFFF); // -1 as a WORD
        controller().setDevice("M", 3, 1);
        controller().setDevice("32CV", 200, 70000);
        QLineEdit *interval = w->field(QStringLiteral("interval"));
        interval->setFocus();
        interval->selectAll();
        QTest::keyClicks(interval, QStringLiteral("20"));
        QTest::keyClick(interval, Qt::Key_Return);
        QCOMPARE(w->sampleInterval(), 20);

        TV_TRIGGER_IN(w->action(QStringLiteral("Start")), w);
        QVERIFY(w->action(QStringLiteral("Start"))->isChecked());
        QVERIFY(!w->action(QStringLiteral("Export"))->isEnabled());
        TV_TRY_COMPARE(lastValue(w->channels().at(0)), -1.0);
        TV_TRY_COMPARE(lastValue(w->channels().at(1)), 1.0);
        TV_TRY_COMPARE(lastValue(w->channels().at(2)), 70000.0);
        controller().setDevice("32CV", 200, 400);
        TV_TRY_COMPARE(lastValue(w->channels().at(2)), 400.0);
        controller().setDevice("D", 5, 77);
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

        TV_TRIGGER_IN(w->action(QStringLiteral("Stop")), w);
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

    // The trace samples the devices its channels name, by the model's own map: the RZ50
    // family's low SM and SD rows are not M and D, RZ60 is read in its 32-bit areas.
    // Channels "name:type"; set "device:number:value", the last ones only decoys.
    void tracesTheNamedDevices_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QList<double>>("expected");
        const QStringList lowRows{"SM1100:BIT", "SD1100:WORD", "D100:WORD"};
        const QStringList lowSet{"SM:1100:1", "SD:1100:4321", "D:100:77", "M:1292:0", "D:1292:999"};
        QTest::newRow("RZ30") << "RZ30" << QStringList{"SM8002:BIT", "SD8013:WORD", "D100:WORD"}
                              << QStringList{"SM:8002:1", "SD:8013:42", "D:100:77"}
                              << QList<double>{1, 42, 77};
        // The 60-point RZ50 has its low rows up to 1359.
        QTest::newRow("RZ50/60TD")
            << "RZ50/60TD" << lowRows << lowSet << QList<double>{1, 4321, 77};
        QTest::newRow("RZ52") << "RZ52" << QStringList{"SM1000:BIT", "SD1000:WORD", "D100:WORD"}
                              << QStringList{"SM:1000:1", "SD:1000:4321", "D:100:77", "M:1192:0",
                                             "D:1192:999"}
                              << QList<double>{1, 4321, 77};
        QTest::newRow("RZ60") << "RZ60" << QStringList{"D100:WORD", "M5:BIT", "SD100:WORD"}
                              << QStringList{"D:100:1234", "M:5:1", "SD:100:55", "D:0:999"}
                              << QList<double>{1234, 1, 55};
    }
    void tracesTheNamedDevices()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, channels);
        QFETCH(QStringList, set);
        QFETCH(QList<double>, expected);
        m_env.reset();
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Trace"), 900, model));
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        TV_TRY_VERIFY(w->isVisible());
        tvtest::ScriptedInteraction ui;
        for (const QString &c : qAsConst(channels))
            add(ui, w, c.section(':', 0, 0), c.section(':', 1));
        QVERIFY(w->channels().size() >= channels.size());
        for (int i = 0; i < channels.size(); ++i)
            QVERIFY2(w->channels().at(i)->valid, qPrintable(channels.at(i)));
        for (const QString &d : qAsConst(set))
            controller().setDevice(d.section(':', 0, 0), d.section(':', 1, 1).toInt(),
                                   d.section(':', 2).toInt());
        TV_TRIGGER_IN(w->action(QStringLiteral("Start")), w);
        QVERIFY(w->action(QStringLiteral("Start"))->isChecked());
        for (int i = 0; i < expected.size(); ++i)
            TV_TRY_COMPARE(lastValue(w->channels().at(i)), expected.at(i));
        // The channels follow the controller.
        const QString first = set.first();
        controller().setDevice(first.section(':', 0, 0), first.section(':', 1, 1).toInt(), 0);
        TV_TRY_COMPARE(lastValue(w->channels().at(0)), 0.0);
        TV_TRIGGER_IN(w->action(QStringLiteral("Stop")), w);
        QVERIFY(w->samplingThread()->isFinished());
        QCOMPARE(ui.messageTexts(), QStringList());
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
        TV_TRIGGER_IN(w->action("Restore view"), w);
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
        TV_TRIGGER_IN(w->action("Clear"), w);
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
        controller().setDevice("D", 5, 300);
        controller().setDevice("Y", 16, 1);
        w->field("interval")->setText("20");
        w->onTimeIntervalEditDown();
        TV_TRIGGER_IN(w->action("Start"), w);
        TV_TRY_VERIFY(w->channels().at(1)->values.size() >= 3 &&
                      lastValue(w->channels().at(0)) == 300.0);
        TV_TRIGGER_IN(w->action("Stop"), w);
        const int samples = w->channels().at(0)->values.size();
        QVector<double> d5;
        for (int i = 0; i < samples; ++i)
            d5 << w->channels().at(0)->values.at(i);

        const QString path = m_env->shell().home().path("trace.csv");
        ui.answerText(path);
        TV_TRIGGER_IN(w->action("Export"), w);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
        file.close();
        QVERIFY(lines.at(0).startsWith("PLCType:,"));
        QCOMPARE(lines.at(3), QString("TableType:,Oscilloscope"));
        QCOMPARE(lines.at(4), QString("X-axis,D5,Y20"));
        QCOMPARE(lines.at(5), QString("0,300,1"));
        QCOMPARE(lines.size(), 5 + samples + 1);

        // On a full disk the export keeps the file it would replace and says why.
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            const QByteArray before = old.readAll();
            old.close();
            ui.clear();
            ui.answerText(path);
            {
                tvtest::WriteBudget budget(10);
                TV_TRIGGER_IN(w->action("Export"), w);
            }
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), before);
            QCOMPARE(ui.messageTexts().size(), 1);
            QVERIFY2(tvtest::WriteBudget::saysFull(ui.messageTexts().first(), path),
                     qPrintable(ui.messageTexts().first()));
        }

        // Cancelling the import keeps every channel.
        ui.answerCancel();
        TV_TRIGGER_IN(w->action("Import"), w);
        QCOMPARE(w->channels().at(0)->values.size(), samples);

        ui.answerText(path);
        TV_TRIGGER_IN(w->action("Import"), w);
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

        // A file without channels, or one that cannot be opened, is refused and the
        // channels with their recording stay.
        const QString other = m_env->shell().home().path("notes.csv");
        {
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a,b\n1,2\n");
        }
        // One larger than the limit is refused before it is read (the window would
        // hold while it is): a trace file of that size, mostly holes on the disk.
        const QString large = m_env->shell().home().path("large.csv");
        {
            QFile f(large);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QFile source(path);
            QVERIFY(source.open(QIODevice::ReadOnly));
            f.write(source.readAll());
            QVERIFY(f.resize(transportControlTrajectoryDlg::kMaxImportBytes + 1));
        }
        const QMap<QString, QString> refusals{
            {other, "Incorrect contents of imported files !"},
            {m_env->shell().home().path("missing.csv"),
             QString("The file %1 could not be read.\nIt cannot be opened: No such file or "
                     "directory")
                 .arg(QDir::toNativeSeparators(m_env->shell().home().path("missing.csv")))},
            {large, QString("The file %1 could not be read.\nThe file is larger than 32 MB.")
                        .arg(QDir::toNativeSeparators(large))}};
        for (auto it = refusals.cbegin(); it != refusals.cend(); ++it) {
            const QString &chosen = it.key();
            ui.clear();
            ui.answerText(chosen);
            TV_TRIGGER_IN(w->action("Import"), w);
            QCOMPARE(ui.messageTexts(), QStringList{it.value()});
            QCOMPARE(w->channels().size(), 2);
            QCOMPARE(w->channelTable()->rowCount(), 2);
            QCOMPARE(w->channels().at(0)->values.size(), samples);
        }
    }

    // Export writes every digit: values of a million and more, time stamps after 16.7
    // minutes (a million milliseconds) and values of up to 17 significant digits come back
    // from the file as they were.
    void csvKeepsEveryDigit()
    {
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        add(ui, w, QStringLiteral("D5"), QStringLiteral("DWORD"));
        TraceChannel *c = w->channels().at(0);
        QVERIFY(c->valid);
        const QVector<double> times{0, 999999, 1000001, 1234567.25, 86399999.5, 3600000123.0};
        const QVector<double> values{1234567,   -7654321.5,   12345678.9,
                                     0.1 + 0.2, 2147483647.0, 1.2345678901234567e-5};
        c->clearSamples();
        for (int i = 0; i < times.size(); ++i)
            c->appendSample(times.at(i), values.at(i));

        const QString path = m_env->shell().home().path("digits.csv");
        ui.answerText(path);
        TV_TRIGGER_IN(w->action("Export"), w);
        ui.answerText(path);
        TV_TRIGGER_IN(w->action("Import"), w);
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(w->channels().size(), 1);
        const TraceChannel *back = w->channels().at(0);
        QCOMPARE(back->values.size(), values.size());
        // Equal to the last bit (QCOMPARE on doubles would forgive the 17th digit).
        const auto text = [](double v) { return QString::number(v, 'g', 17); };
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(text(back->times.at(i)), text(times.at(i)));
            QCOMPARE(text(back->values.at(i)), text(values.at(i)));
        }
    }

    // A channel added while sampling runs starts later than the others: through the file
    // every value keeps the time it was sampled at.
    void csvKeepsSampleTimes()
    {
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        add(ui, w, QStringLiteral("D5"), QStringLiteral("WORD"));
        controller().setDevice("D", 5, 300);
        controller().setDevice("D", 6, 400);
        w->field("interval")->setText("20");
        w->onTimeIntervalEditDown();
        TV_TRIGGER_IN(w->action("Start"), w);
        TV_TRY_VERIFY(w->channels().at(0)->values.size() >= 3);
        add(ui, w, QStringLiteral("D6"), QStringLiteral("WORD"));
        TV_TRY_VERIFY(w->channels().at(1)->values.size() >= 3);
        TV_TRIGGER_IN(w->action("Stop"), w);
        const auto samples = [](const TraceChannel *c) {
            QList<QPointF> out;
            for (int i = 0; i < c->values.size(); ++i)
                out << QPointF(c->times.at(i), c->values.at(i));
            return out;
        };
        const QList<QPointF> d5 = samples(w->channels().at(0));
        const QList<QPointF> d6 = samples(w->channels().at(1));
        QVERIFY(d6.first().x() > d5.first().x());

        const QString path = m_env->shell().home().path("late.csv");
        ui.answerText(path);
        TV_TRIGGER_IN(w->action("Export"), w);
        ui.answerText(path);
        TV_TRIGGER_IN(w->action("Import"), w);
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(w->channels().size(), 2);
        QCOMPARE(samples(w->channels().at(0)), d5);
        QCOMPARE(samples(w->channels().at(1)), d6);
    }

    // A channel changed while sampling runs over the window's own connection is sampled
    // from then on with its real values: the thread registers it anew, the channels it
    // already sampled go on without a gap or a false value while the controller is slow
    // to the new registration, and the changed one has no sample until its value is read
    // (never a 0 or a half value that was not read).
    void channelChangeWhileSampling_data()
    {
        QTest::addColumn<QStringList>("before"); // typed:type, added before Start
        QTest::addColumn<QString>("change");     // "add D6", or "DWORD": row 0's new type
        QTest::addColumn<QString>("slowFrame");  // the new registration, answered late
        QTest::addColumn<double>("expected");    // the changed channel's value
        QTest::newRow("a channel added") << QStringList{"d5:WORD"} << "add D6"
                                         << "E10140008" << 400.0;
        QTest::newRow("a channel widened") << QStringList{"d5:WORD", "m3:BIT"} << "DWORD"
                                           << "E1014000A" << 400.0 * 65536 + 300;
        QTest::newRow("added to an empty table") << QStringList{} << "add D6"
                                                 << "E10140006" << 400.0;
    }
    void channelChangeWhileSampling()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, change);
        QFETCH(QString, slowFrame);
        QFETCH(double, expected);
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        for (const QString &c : before)
            add(ui, w, c.section(':', 0, 0), c.section(':', 1));
        controller().setDevice("D", 5, 300);
        controller().setDevice("D", 6, 400);
        controller().setDevice("M", 3, 1);
        enter(w->field("interval"), "20");
        QVERIFY(w->action("Start")->isEnabled());
        TV_TRIGGER_IN(w->action("Start"), w);
        QVERIFY(w->action("Start")->isChecked());
        const QList<TraceChannel *> &ch = w->channels();
        for (int i = 0; i < before.size(); ++i)
            TV_TRY_VERIFY(ch.at(i)->values.size() >= 2);
        // Ticking; with nothing to read the thread has ended after its registration.
        TV_TRY_VERIFY(w->elapsedTime() >= 40);
        if (before.isEmpty())
            TV_TRY_VERIFY(w->samplingThread()->isFinished());

        controller().addFault(tvemu::Fault(tvemu::Fault::Silence, slowFrame.toLatin1(), 1));
        int changed = 1;
        int from = 0;
        if (change.startsWith("add")) {
            changed = before.size();
            add(ui, w, change.section(' ', 1), "WORD");
        } else {
            QTableWidget *t = w->channelTable();
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cellAt(t, 0, 1));
            QTest::keyClick(w->typeSelector(), Qt::Key_Down);
            QCOMPARE(t->item(0, 1)->text(), change);
            changed = 0;
            from = ch.at(0)->values.size();
        }
        const TraceChannel *c = ch.at(changed);
        QVERIFY(c->valid);
        // Past the late answer to the registration.
        TV_TRY_VERIFY(c->values.size() >= from + 3);
        TV_TRIGGER_IN(w->action("Stop"), w);
        QVERIFY(ui.messageTexts().isEmpty());
        // The new registration went unanswered once, and was sent again.
        QCOMPARE(controller().receivedFrames().filter(QRegExp("^" + slowFrame)).size(), 2);
        for (int i = from; i < c->values.size(); ++i)
            QCOMPARE(c->values.at(i), expected);
        // The channels that stayed were sampled at every tick, with their values.
        for (int k = 0; k < before.size(); ++k) {
            if (k == changed)
                continue;
            const TraceChannel *kept = ch.at(k);
            const double value = k == 0 ? 300 : 1;
            for (int i = 0; i < kept->values.size(); ++i) {
                QCOMPARE(kept->values.at(i), value);
                if (i > 0)
                    QCOMPARE(kept->times.at(i) - kept->times.at(i - 1), 20.0);
            }
            QVERIFY(kept->times.last() > c->times.first());
        }
    }

    // The link's settings switched to a serial port while the trace samples over its own
    // connection: the trace goes on with the values of its connection, and Stop ends it.
    void linkSwitchedWhileSampling()
    {
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        add(ui, w, QStringLiteral("D5"), QStringLiteral("WORD"));
        controller().setDevice("D", 5, 300);
        enter(w->field("interval"), "20");
        TV_TRIGGER_IN(w->action("Start"), w);
        const TraceChannel *d5 = w->channels().at(0);
        TV_TRY_VERIFY(d5->values.size() >= 2);
        QVERIFY(w->samplingThread()->isRunning());
        // As the link settings dialog sets it.
        communication::instance()->setLinkType(1);
        const int before = d5->values.size();
        TV_TRY_VERIFY(d5->values.size() >= before + 3);
        QVERIFY(clickTool(w, "Stop"));
        QVERIFY(!w->action("Start")->isChecked());
        QVERIFY(w->samplingThread()->isFinished());
        for (int i = 0; i < d5->values.size(); ++i)
            QCOMPARE(d5->values.at(i), 300.0);
    }

    void csvImportCases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QList<bool>>("valid");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QList<double>>("times");         // of the first channel
        QTest::addColumn<QList<QList<double>>>("values"); // of each channel
        QTest::addColumn<bool>("again"); // exported again, the file holds the same numbers
        // Every column the window exports comes back as a channel it draws and exports
        // again: counters, timers, bit groups and the last register of a range parse under
        // a type they may have, not only under FLOAT.
        QTest::newRow("counters, timers, bit groups, last register")
            << "X-axis,C5,d0,T3,K4M0,K8M0,D7999\n0,1,2,3,4,5,6\n100,3,4,5,6,7,8\n"
            << QStringList{"C5", "D0", "T3", "K4M0", "K8M0", "D7999"}
            << QList<bool>{true, true, true, true, true, true} << QList<int>{2, 2, 2, 2, 2, 2}
            << QStringList{"WORD", "FLOAT", "WORD", "WORD", "DWORD", "WORD"}
            << QList<double>{0, 100}
            << QList<QList<double>>{{1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}} << true;
        QTest::newRow("a column that names no register")
            << "X-axis,Y8,M0\n0,1,1\n100,0,0\n"
            << QStringList{"Y8", "M0"} << QList<bool>{false, true} << QList<int>{2, 2}
            << QStringList{"BIT", "BIT"} << QList<double>{0, 100}
            << QList<QList<double>>{{1, 0}, {1, 0}} << false;
        QTest::newRow("short rows and bad numbers")
            << "PLCType:,RZ30\r\nX-axis,D0,M0\r\n0,1,1\r\n100,x\r\n200\r\n"
            << QStringList{"D0", "M0"} << QList<bool>{true, true} << QList<int>{2, 1}
            << QStringList{"FLOAT", "BIT"} << QList<double>{0, 100}
            << QList<QList<double>>{{1, 0}, {1}} << false;
        QTest::newRow("no X-axis line")
            << "a,b\n1,2\n"
            << QStringList{} << QList<bool>{} << QList<int>{} << QStringList{} << QList<double>{}
            << QList<QList<double>>{} << false;
        QTest::newRow("X-axis without channels")
            << "X-axis\n0\n100\n"
            << QStringList{} << QList<bool>{} << QList<int>{} << QStringList{} << QList<double>{}
            << QList<QList<double>>{} << false;
        // Values of a million and more and time stamps after 16.7 minutes, of 7 to 17
        // significant digits: once written with 6 digits, 1234567 came back as 1234570.
        QTest::newRow("7 to 17 significant digits")
            << "X-axis,D0,D2\n"
               "1000000,1234567,12345678\n"
               "1000000.5,123456789,-1234567.891\n"
               "3600000.25,12345678901,12345678901.5\n"
               "86400000.125,1234567.890123,98765432.109876\n"
               "123456789.0123,1234567890123.25,98765432109876.54\n"
               "123456789012.0625,0.30000000000000004,1.2345678901234567e-05\n"
            << QStringList{"D0", "D2"} << QList<bool>{true, true} << QList<int>{6, 6}
            << QStringList{"FLOAT", "FLOAT"}
            << QList<double>{1000000,      1000000.5,      3600000.25,
                             86400000.125, 123456789.0123, 123456789012.0625}
            << QList<QList<double>>{{1234567, 123456789, 12345678901, 1234567.890123,
                                     1234567890123.25, 0.30000000000000004},
                                    {12345678, -1234567.891, 12345678901.5, 98765432.109876,
                                     98765432109876.54, 1.2345678901234567e-05}}
            << true;
    }
    // A trace file is read as every table file: the encoding its mark names, UTF-8 or
    // GB2312, any line end; bytes that are no text refuse it, naming their line.
    void csvImportDecodesAsTableFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        const QString text = QString::fromUtf8("projectName:,泵\nX-axis,D0,M0\n0,1,1\n100,2,0\n");
        QString cr = text;
        cr.replace('\n', '\r');
        QTest::newRow("cr alone") << cr.toUtf8() << QString();
        QTest::newRow("utf-16le with a mark")
            << QByteArray("\xFF\xFE") + QTextCodec::codecForName("UTF-16LE")->fromUnicode(text)
            << QString();
        QTest::newRow("gb2312, cr lf")
            << QTextCodec::codecForName("GB2312")->fromUnicode(QString(text).replace("\n", "\r\n"))
            << QString();
        QTest::newRow("bytes that are no text")
            << QByteArray("PLCType:,RZ30\nprojectName:,\xFF\xFE\xFF\nX-axis,D0,M0\n0,1,1\n")
            << "The file %1 could not be read.\nLine 2 holds bytes that are not text.";
    }
    void csvImportDecodesAsTableFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        const QString path = m_env->shell().home().path("in.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        const int rowsBefore = w->channelTable()->rowCount();
        TV_TRIGGER_IN(w->action("Import"), w);
        if (!refusal.isEmpty()) {
            QCOMPARE(ui.messageTexts(), QStringList{refusal.arg(QDir::toNativeSeparators(path))});
            QCOMPARE(w->channelTable()->rowCount(), rowsBefore);
            return;
        }
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(w->channelTable()->rowCount(), 2);
        QCOMPARE(w->channelTable()->item(0, 0)->text(), QString("D0"));
        QCOMPARE(w->channelTable()->item(1, 0)->text(), QString("M0"));
        const auto valuesOf = [w](int channel) {
            QList<double> out;
            const TraceChannel *c = w->channels().at(channel);
            for (int k = 0; k < c->values.size(); ++k)
                out << c->values.at(k);
            return out;
        };
        QCOMPARE(valuesOf(0), (QList<double>{1, 2}));
        QCOMPARE(valuesOf(1), (QList<double>{1, 0}));
    }

    void csvImportCases()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, cells);
        QFETCH(QList<bool>, valid);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, types);
        QFETCH(QList<double>, times);
        QFETCH(QList<QList<double>>, values);
        QFETCH(bool, again);
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        const QString path = m_env->shell().home().path("in.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
        file.close();
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        const int rowsBefore = w->channelTable()->rowCount();
        QVERIFY(w->action("Import")->isEnabled());
        TV_TRIGGER_IN(w->action("Import"), w);
        // A file without channels is refused; the table keeps its rows.
        if (cells.isEmpty()) {
            QCOMPARE(ui.messageTexts(), QStringList{"Incorrect contents of imported files !"});
            QCOMPARE(w->channelTable()->rowCount(), rowsBefore);
            return;
        }
        QVERIFY(ui.messageTexts().isEmpty());
        QCOMPARE(w->channelTable()->rowCount(), cells.size());
        // Equal to the last bit (QCOMPARE on doubles would forgive the 17th digit).
        const auto exact = [](double v) { return QString::number(v, 'g', 17); };
        for (int i = 0; i < cells.size(); ++i) {
            const TraceChannel *c = w->channels().at(i);
            QCOMPARE(w->channelTable()->item(i, 0)->text(), cells.at(i));
            QCOMPARE(c->valid, valid.at(i));
            QCOMPARE(c->values.size(), counts.at(i));
            QCOMPARE(w->channelTable()->item(i, 1)->text(), types.at(i));
            QCOMPARE(c->values.size(), values.at(i).size());
            for (int k = 0; k < c->values.size(); ++k)
                QCOMPARE(exact(c->values.at(k)), exact(values.at(i).at(k)));
        }
        const TraceChannel *first = w->channels().at(0);
        QCOMPARE(first->times.size(), times.size());
        for (int k = 0; k < times.size(); ++k)
            QCOMPARE(exact(first->times.at(k)), exact(times.at(k)));
        // A short channel's values keep the times of their lines (a channel holds as many
        // times as values): the ruler on its sample reads it.
        w->field("ruler1")->setText("0");
        w->onXRuler1TimeEditDown();
        if (cells.size() == 2 && counts.at(1) == 1) {
            QCOMPARE(w->channels().at(1)->times.size(), 1);
            QCOMPARE(w->channelTable()->item(1, 3)->text(), QString("1.0"));
        }
        if (!again)
            return;
        // Out to a file again: the same numbers, to the last bit, line by line.
        const QString out = m_env->shell().home().path("out.csv");
        ui.answerText(out);
        QVERIFY(w->action("Export")->isEnabled());
        TV_TRIGGER_IN(w->action("Export"), w);
        QVERIFY(ui.messageTexts().isEmpty());
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const auto dataLines = [exact](const QString &csv) {
            QStringList lines = csv.split('\n');
            while (!lines.isEmpty() && !lines.first().startsWith("X-axis"))
                lines.removeFirst();
            QStringList rows;
            for (int i = 1; i < lines.size(); ++i) {
                QStringList row;
                for (const QString &f : lines.at(i).trimmed().split(',', Qt::SkipEmptyParts))
                    row << exact(f.toDouble());
                if (!row.isEmpty())
                    rows << row.join(',');
            }
            return rows;
        };
        QCOMPARE(dataLines(QString::fromLatin1(written.readAll())), dataLines(text));
    }

    // The channel table by mouse and keys: the colour cell's dialog, the type selector
    // over a Type cell, Edit through the address editor (with its own colour dialog) and
    // Delete, each from the tool bar; the curves follow colours and deletes.
    // A data register typed into the address editor, its type left alone, is traced as
    // the word it holds, on every family; a bit row edited to a data register too.
    void typedDataRegisterIsAWord_data()
    {
        QTest::addColumn<QString>("model");
        for (const char *model : {"RZ30", "RZ50", "RZ60", "QV20"})
            QTest::newRow(model) << QString::fromLatin1(model);
    }
    void typedDataRegisterIsAWord()
    {
        QFETCH(QString, model);
        if (model != QLatin1String("RZ30")) {
            m_env.reset();
            m_env = std::make_unique<monitortest::EmulatedShell>();
            QVERIFY(model == QLatin1String("QV20")
                        ? m_env->start(QStringLiteral("Trace"), monitortest::EmulatedShell::qv20())
                        : m_env->start(QStringLiteral("Trace"), 900, model));
        }
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        const auto typeAndConfirm = [&ui](const QString &typed, bool replace) {
            ui.answerDialog([typed, replace](QDialog *d) {
                auto *editor = qobject_cast<EditAddrDlg *>(d);
                if (!editor)
                    return int(QDialog::Rejected);
                editor->show();
                if (replace)
                    editor->nameField()->selectAll();
                QTest::keyClicks(editor->nameField(), typed);
                QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
                return editor->result();
            });
        };
        typeAndConfirm(QStringLiteral("d100"), false);
        QVERIFY(clickTool(w, QStringLiteral("Add")));
        typeAndConfirm(QStringLiteral("m3"), false);
        QVERIFY(clickTool(w, QStringLiteral("Add")));
        QTableWidget *t = w->channelTable();
        QCOMPARE(t->item(0, 0)->text(), QStringLiteral("D100"));
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("WORD"));
        QCOMPARE(w->channels().at(0)->type, int(TraceChannel::Word));
        QVERIFY(w->channels().at(0)->valid);
        QCOMPARE(t->item(1, 1)->text(), QStringLiteral("BIT"));
        // The bit row edited to a data register.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cellAt(t, 1, 3));
        typeAndConfirm(QStringLiteral("d7"), true);
        QVERIFY(clickTool(w, QStringLiteral("Edit")));
        QCOMPARE(t->item(1, 0)->text(), QStringLiteral("D7"));
        QCOMPARE(t->item(1, 1)->text(), QStringLiteral("WORD"));
        QCOMPARE(w->channels().at(1)->type, int(TraceChannel::Word));
        QCOMPARE(ui.pendingAnswers(), 0);
    }

    void channelTableByMouse()
    {
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        add(ui, w, QStringLiteral("d5"), QStringLiteral("WORD"));
        add(ui, w, QStringLiteral("m3"), QStringLiteral("BIT"));
        add(ui, w, QStringLiteral("t5"), QStringLiteral("WORD"));
        QTableWidget *t = w->channelTable();
        QWidget *vp = t->viewport();
        const QList<TraceChannel *> &ch = w->channels();

        // A cancelled colour dialog changes neither the cell nor the curve's colour.
        answerColour(ui, Qt::darkRed, false);
        doubleClick(vp, cellAt(t, 1, 2));
        QCOMPARE(t->item(1, 2)->background().color(), QColor(Qt::cyan));
        QCOMPARE(ch.at(1)->colour, QColor(Qt::cyan));
        answerColour(ui, Qt::darkRed, true);
        doubleClick(vp, cellAt(t, 1, 2));
        QCOMPARE(t->item(1, 2)->background().color(), QColor(Qt::darkRed));
        QCOMPARE(ch.at(1)->colour, QColor(Qt::darkRed));

        // The type selector opens over the pressed Type cell with its type; keys choose.
        QComboBox *types = w->typeSelector();
        QVERIFY(!types->isVisible());
        QTest::mouseClick(vp, Qt::LeftButton, {}, cellAt(t, 0, 1));
        QVERIFY(types->isVisible());
        QVERIFY(types->geometry().contains(vp->mapTo(w, cellAt(t, 0, 1))));
        QCOMPARE(types->currentText(), QString("WORD"));
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(t->item(0, 1)->text(), QString("DWORD"));
        QCOMPARE(ch.at(0)->type, int(TraceChannel::DWord));
        QVERIFY(ch.at(0)->valid);
        // A timer as FLOAT is refused (white, not sampled); back to WORD it gets its
        // row's colour again.
        QTest::mouseClick(vp, Qt::LeftButton, {}, cellAt(t, 2, 1));
        QCOMPARE(types->currentText(), QString("WORD"));
        QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(t->item(2, 1)->text(), QString("FLOAT"));
        QVERIFY(!ch.at(2)->valid);
        QCOMPARE(t->item(2, 2)->background().color(), QColor(Qt::white));
        QTest::keyClick(types, Qt::Key_Up);
        QTest::keyClick(types, Qt::Key_Up);
        QVERIFY(ch.at(2)->valid);
        QCOMPARE(t->item(2, 2)->background().color(), QColor(Qt::magenta));
        // A press on any other column puts the selector away.
        QTest::mouseClick(vp, Qt::LeftButton, {}, cellAt(t, 2, 0));
        QVERIFY(!types->isVisible());

        // Edit: the editor comes filled in with the row; a colour picked in it and a new
        // name land in the row.
        QTest::mouseClick(vp, Qt::LeftButton, {}, cellAt(t, 1, 3));
        QCOMPARE(t->currentRow(), 1);
        QStringList prefilled;
        ui.answerDialog([&prefilled](QDialog *d) {
            auto *editor = qobject_cast<EditAddrDlg *>(d);
            if (!editor)
                return int(QDialog::Rejected);
            editor->show();
            prefilled << editor->nameField()->text() << editor->typeBox()->currentText()
                      << editor->colorButton()->styleSheet();
            editor->nameField()->selectAll();
            QTest::keyClicks(editor->nameField(), QStringLiteral("y20"));
            QTest::mouseClick(editor->colorButton(), Qt::LeftButton);
            QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
            return editor->result();
        });
        answerColour(ui, Qt::darkBlue, true);
        QVERIFY(clickTool(w, QStringLiteral("Edit")));
        QCOMPARE(prefilled,
                 QStringList({"M3", "BIT", "border:1px solid grey; background: rgb(128, 0, 0);"}));
        QCOMPARE(t->item(1, 0)->text(), QString("Y20"));
        QCOMPARE(ch.at(1)->number, 16);
        QCOMPARE(t->item(1, 2)->background().color(), QColor(Qt::darkBlue));
        QCOMPARE(ch.at(1)->colour, QColor(Qt::darkBlue));
        // Cancel in the editor leaves the row.
        ui.answerDialog([](QDialog *d) {
            auto *editor = qobject_cast<EditAddrDlg *>(d);
            if (!editor)
                return int(QDialog::Rejected);
            editor->show();
            QTest::keyClicks(editor->nameField(), QStringLiteral("7"));
            QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
            return editor->result();
        });
        QVERIFY(clickTool(w, QStringLiteral("Edit")));
        QCOMPARE(t->item(1, 0)->text(), QString("Y20"));
        QCOMPARE(ch.at(1)->colour, QColor(Qt::darkBlue));

        // Sampling draws three curves, each in its channel's colour.
        controller().setDevice("D", 5, 40);
        controller().setDevice("Y", 16, 1);
        w->field("interval")->setText("20");
        w->onTimeIntervalEditDown();
        TV_TRIGGER_IN(w->action(QStringLiteral("Start")), w);
        TV_TRY_COMPARE(lastValue(ch.at(1)), 1.0);
        TV_TRY_COMPARE(drawnCurves(w), 3);
        QVERIFY(curvesInChannelColours(w));

        // Delete the current row: the others keep their order; its curve goes.
        QTest::mouseClick(vp, Qt::LeftButton, {}, cellAt(t, 0, 3));
        QVERIFY(clickTool(w, QStringLiteral("Delete")));
        QCOMPARE(t->rowCount(), 11);
        QCOMPARE(ch.size(), 11);
        QCOMPARE(t->item(0, 0)->text(), QString("Y20"));
        QCOMPARE(t->item(1, 0)->text(), QString("T5"));
        QCOMPARE(ch.at(0)->number, 16);
        TV_TRY_COMPARE(drawnCurves(w), 2);
        QVERIFY(curvesInChannelColours(w));
        TV_TRY_COMPARE(lastValue(ch.at(0)), 1.0);
        TV_TRIGGER_IN(w->action(QStringLiteral("Stop")), w);
    }

    // The panner follows the pointer only while it stays on the row of pixels where the
    // button went down; the release pans the view by where it ends.
    void pannerKeepsToThePressRow()
    {
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        QwtPlot *plot = w->plot();
        QWidget *canvas = plot->canvas();
        const auto move = [canvas](const QPoint &p) {
            QMouseEvent e(QEvent::MouseMove, p, canvas->mapToGlobal(p), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas, &e);
        };
        const auto xMin = [plot] { return plot->axisInterval(QwtPlot::xBottom).minValue(); };
        const QPoint from(canvas->width() / 2, canvas->height() / 2);
        const double perPixel = plot->invTransform(QwtPlot::xBottom, from.x() + 100) -
                                plot->invTransform(QwtPlot::xBottom, from.x());
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        auto *panner = canvas->findChild<CustomQwtPlotPanner *>();
        QVERIFY(panner);
        QVERIFY(panner->isVisible());
        // Its picture of the canvas, drawn where the drag has taken it.
        const auto pannerPicture = [panner] {
            return static_cast<QWidget *>(panner)->grab().toImage();
        };
        const QImage still = pannerPicture();
        move(from + QPoint(-80, 30));
        move(from + QPoint(-90, 1));
        QCOMPARE(pannerPicture(), still);
        move(from + QPoint(-100, 0));
        QVERIFY(pannerPicture() != still);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(-100, 0));
        QVERIFY2(std::abs(xMin() - perPixel) < perPixel / 50, qPrintable(QString::number(xMin())));
        QCOMPARE(plot->axisInterval(QwtPlot::yLeft).maxValue(), 500.0);
        QCOMPARE(w->field("xMin")->text(), QString::number(int(xMin())));
        QVERIFY(w->action("Restore view")->isEnabled());
    }

    // A new interval: the tick already waiting keeps the old one, the ticks after it
    // come and are stamped at the new one; 0 and negative entries are refused.
    void intervalChangeWhileSampling()
    {
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        add(ui, w, QStringLiteral("D5"), QStringLiteral("WORD"));
        QLineEdit *interval = w->field(QStringLiteral("interval"));
        enter(interval, QStringLiteral("0"));
        QCOMPARE(interval->text(), QString("100"));
        enter(interval, QStringLiteral("-5"));
        QCOMPARE(interval->text(), QString("100"));
        QCOMPARE(w->sampleInterval(), 100);
        QCOMPARE(w->intervalsUsed(), QSet<int>{100});

        const TraceChannel *d5 = w->channels().at(0);
        TV_TRIGGER_IN(w->action(QStringLiteral("Start")), w);
        QCOMPARE(w->sampleTimer()->interval(), transportControlTrajectoryDlg::FirstTickMs);
        TV_TRY_VERIFY(d5->values.size() >= 2);
        enter(interval, QStringLiteral("50"));
        QCOMPARE(w->sampleInterval(), 50);
        QCOMPARE(w->intervalsUsed(), QSet<int>({100, 50}));
        QCOMPARE(w->sampleTimer()->interval(), 100);
        const int before = d5->times.size();
        TV_TRY_VERIFY(d5->times.size() >= before + 3);
        QCOMPARE(w->sampleTimer()->interval(), 50);
        QCOMPARE(d5->times.at(before - 1) - d5->times.at(before - 2), 100.0);
        QCOMPARE(d5->times.at(before) - d5->times.at(before - 1), 100.0);
        QCOMPARE(d5->times.at(before + 1) - d5->times.at(before), 50.0);
        QCOMPARE(d5->times.at(before + 2) - d5->times.at(before + 1), 50.0);
        TV_TRIGGER_IN(w->action(QStringLiteral("Stop")), w);
    }

    // Each channel keeps its latest 102,400 samples: the tick after the store is full
    // drops the oldest, and the time axis has scrolled along.
    void storeKeepsTheLatestSamples()
    {
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        add(ui, w, QStringLiteral("D5"), QStringLiteral("WORD"));
        add(ui, w, QStringLiteral("M3"), QStringLiteral("BIT"));
        // The sampling thread holds a value of each register, and keeps it after Stop.
        TV_TRIGGER_IN(w->action(QStringLiteral("Start")), w);
        for (const TraceChannel *c : {w->channels().at(0), w->channels().at(1)})
            TV_TRY_VERIFY(!c->values.isEmpty());
        TV_TRIGGER_IN(w->action(QStringLiteral("Stop")), w);
        TV_TRIGGER_IN(w->action(QStringLiteral("Clear")), w);
        // A narrow time window keeps each redraw short. The ticks are the window's own,
        // called one after another instead of timed.
        enter(w->field(QStringLiteral("xMax")), QStringLiteral("1000"));
        w->hide();
        for (int i = 0; i < TraceChannel::MaxSamples; ++i)
            w->onTimtOut();
        w->sampleTimer()->stop();
        for (const TraceChannel *c : {w->channels().at(0), w->channels().at(1)}) {
            QCOMPARE(c->values.size(), TraceChannel::MaxSamples);
            QCOMPARE(c->times.first(), 0.0);
        }
        w->onTimtOut();
        w->sampleTimer()->stop();
        for (const TraceChannel *c : {w->channels().at(0), w->channels().at(1)}) {
            QCOMPARE(c->values.size(), TraceChannel::MaxSamples);
            QCOMPARE(c->times.size(), TraceChannel::MaxSamples);
            QCOMPARE(c->times.first(), 100.0);
            QCOMPARE(c->times.last(), 102400.0 * 100);
            QVERIFY(c->ascending);
        }
        QCOMPARE(w->elapsedTime(), 102401 * 100);
        // Shown again, the window lays out the range it scrolled to while hidden.
        w->show();
        const QwtInterval x = w->plot()->axisInterval(QwtPlot::xBottom);
        // Scrolling began at the tick that made the time 1000, one interval ahead.
        QCOMPARE(x.maxValue(), 102402.0 * 100);
        QCOMPARE(w->field(QStringLiteral("xMax"))->text(), QString::number(102402 * 100));
        QCOMPARE(x.minValue(), 102402.0 * 100 - 1000);
        // The curve shows the samples of the visible window, not the whole store.
        QVERIFY(w->curves().at(0)->dataSize() > 0);
        QVERIFY(w->curves().at(0)->dataSize() <= 4 * size_t(w->plot()->canvas()->width() + 3));
    }

    // On a serial link the window rides on the online monitor: registers sampled from
    // the controller emulator over a pty pair, and the link let go at Stop.
    void samplesOverTheSerialLink()
    {
        linktest::SerialLine serial;
        QVERIFY(serial.open(communication::instance(), &controller(), QStringLiteral("trace")));
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        add(ui, w, QStringLiteral("D5"), QStringLiteral("WORD"));
        add(ui, w, QStringLiteral("M3"), QStringLiteral("BIT"));
        controller().setDevice("D", 5, 321);
        controller().setDevice("M", 3, 1);
        TV_TRIGGER_IN(w->action(QStringLiteral("Start")), w);
        QVERIFY(!w->samplingThread()->isRunning());
        TV_TRY_VERIFY(communication::instance()->isRunning());
        TV_TRY_COMPARE(lastValue(w->channels().at(0)), 321.0);
        TV_TRY_COMPARE(lastValue(w->channels().at(1)), 1.0);
        controller().setDevice("D", 5, -7);
        controller().setDevice("M", 3, 0);
        TV_TRY_COMPARE(lastValue(w->channels().at(0)), -7.0);
        TV_TRY_COMPARE(lastValue(w->channels().at(1)), 0.0);
        QVERIFY(ui.messageTexts().isEmpty());
        TV_TRIGGER_IN(w->action(QStringLiteral("Stop")), w);
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        QVERIFY(!w->sampleTimer()->isActive());
    }

    // The registers a 32-bit channel samples: a 16-bit counter pairs with the next one,
    // C200 and above are 32-bit counters of their own, and C199, the last 16-bit counter,
    // has no neighbour to pair with: nothing of C200 may be read into it.
    void samplingPairs_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("sampled");
        QTest::newRow("C198 DWORD")
            << "C" << 198 << int(TraceChannel::DWord) << QStringList{"CV198", "CV199"};
        QTest::newRow("C199 DWORD") << "C" << 199 << int(TraceChannel::DWord) << QStringList();
        QTest::newRow("C199 FLOAT") << "C" << 199 << int(TraceChannel::Float) << QStringList();
        QTest::newRow("C199 WORD") << "C" << 199 << int(TraceChannel::Word) << QStringList{"CV199"};
        QTest::newRow("C200 DWORD")
            << "C" << 200 << int(TraceChannel::DWord) << QStringList{"32CV200"};
        QTest::newRow("D10 DWORD")
            << "D" << 10 << int(TraceChannel::DWord) << QStringList{"D10", "D11"};
    }
    void samplingPairs()
    {
        QFETCH(QString, letters);
        QFETCH(int, number);
        QFETCH(int, type);
        QFETCH(QStringList, sampled);
        TraceChannel c;
        c.address = letters;
        c.number = number;
        c.type = type;
        c.valid = true;
        QList<TraceAddress> list;
        tvtrace::buildSamplingAddressList({&c}, list);
        QStringList names;
        for (const TraceAddress &a : list)
            names << a.name + QString::number(a.number);
        QCOMPARE(names, sampled);
    }

    // Addresses as the channel table parses them, sampled from the controller over the
    // window's own connection.
    void channelAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("prefix"); // "-": not valid
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QStringList>("devices"); // name:number=value in the controller
        QTest::addColumn<double>("sample");
        const auto run = [](const QString &name, int from, int n) {
            QStringList out;
            for (int i = 0; i < n; ++i)
                out << name + QString::number(from + i);
            return out;
        };
        QTest::newRow("K4M0 WORD")
            << "k4m0"
            << "WORD"
            << "K4" << 0 << run("M", 0, 16) << QStringList{"M:0=1", "M:2=1", "M:15=1"} << -32763.0;
        QTest::newRow("K4M0 BIT") << "K4M0"
                                  << "BIT"
                                  << "-" << 0 << QStringList() << QStringList() << 0.0;
        QTest::newRow("K6M0 WORD") << "K6M0"
                                   << "WORD"
                                   << "-" << 0 << QStringList() << QStringList() << 0.0;
        QTest::newRow("K8Y0 DWORD")
            << "K8Y0"
            << "DWORD"
            << "K8" << 0 << run("Y", 0, 32) << QStringList{"Y:1=1", "Y:16=1"} << 65538.0;
        QTest::newRow("T5 WORD") << "t5"
                                 << "WORD"
                                 << "" << 5 << QStringList{"TV5"} << QStringList{"TV:5=123"}
                                 << 123.0;
        QTest::newRow("T5 BIT") << "T5"
                                << "BIT"
                                << "" << 5 << QStringList{"T5"} << QStringList{"T:5=1"} << 1.0;
        QTest::newRow("T5 FLOAT") << "T5"
                                  << "FLOAT"
                                  << "-" << 0 << QStringList() << QStringList() << 0.0;
        QTest::newRow("C200 DWORD")
            << "c200"
            << "DWORD"
            << "" << 200 << QStringList{"32CV200"} << QStringList{"32CV:200=70000"} << 70000.0;
        QTest::newRow("C100 DWORD") << "C100"
                                    << "DWORD"
                                    << "" << 100 << QStringList{"CV100", "CV101"}
                                    << QStringList{"CV:100=5", "CV:101=1"} << 65541.0;
        QTest::newRow("C199 DWORD") << "C199"
                                    << "DWORD"
                                    << "-" << 0 << QStringList() << QStringList() << 0.0;
        QTest::newRow("Z2 DWORD") << "Z2"
                                  << "DWORD"
                                  << "" << 2 << QStringList{"Z2", "V2"}
                                  << QStringList{"Z:2=3", "V:2=1"} << 65539.0;
        QTest::newRow("Y20 BIT") << "y20"
                                 << "BIT"
                                 << "" << 16 << QStringList{"Y16"} << QStringList{"Y:16=1"} << 1.0;
    }
    void channelAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, type);
        QFETCH(QString, prefix);
        QFETCH(int, number);
        QFETCH(QStringList, requested);
        QFETCH(QStringList, devices);
        QFETCH(double, sample);
        transportControlTrajectoryDlg *w = openFromDebugMenu();
        QVERIFY(w);
        tvtest::ScriptedInteraction ui;
        add(ui, w, typed, type);
        QTableWidget *t = w->channelTable();
        const TraceChannel *c = w->channels().at(0);
        QCOMPARE(t->item(0, 0)->text(), typed.toUpper());
        QCOMPARE(t->item(0, 1)->text(), type);
        QList<TraceAddress> list;
        w->buildSamplingAddressList(list);
        QStringList names;
        for (const TraceAddress &a : list)
            names << a.name + QString::number(a.number);
        QCOMPARE(names, requested);
        if (prefix == QLatin1String("-")) {
            QVERIFY(!c->valid);
            QCOMPARE(t->item(0, 2)->background().color(), QColor(Qt::white));
            return;
        }
        QVERIFY(c->valid);
        QCOMPARE(c->prefix, prefix);
        QCOMPARE(c->number, number);
        QCOMPARE(t->item(0, 2)->background().color(), QColor(Qt::green));
        for (const QString &d : devices) {
            const QString name = d.section(':', 0, 0);
            const QString rest = d.section(':', 1);
            controller().setDevice(name, rest.section('=', 0, 0).toInt(),
                                   rest.section('=', 1).toLongLong());
        }
        w->field("interval")->setText("20");
        w->onTimeIntervalEditDown();
        TV_TRIGGER_IN(w->action(QStringLiteral("Start")), w);
        TV_TRY_COMPARE(lastValue(c), sample);
        TV_TRIGGER_IN(w->action(QStringLiteral("Stop")), w);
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
            controller().refuseDevice("D", 8);
        } else {
            tvemu::Fault f;
            QVERIFY(tvemu::parseFault(fault, f));
            controller().addFault(f);
        }
        QStringList shown;
        ui.answerDialog([&shown](QDialog *d) {
            if (qobject_cast<connectFailDlg *>(d))
                shown = labelTexts(d);
            return int(QDialog::Accepted);
        });
        TV_TRIGGER_IN(w->action(QStringLiteral("Start")), w);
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

// The points a curve is drawn with, without a window.
class TestTracePoints : public QObject
{
    Q_OBJECT
private slots:
    // The points drawn for a channel: per pixel column its first, lowest, highest and
    // last sample in time order, each once, and one sample beyond each edge.
    void visiblePoints_data()
    {
        QTest::addColumn<QList<QPointF>>("samples");
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("x1");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QPointF>>("drawn");
        const QList<QPointF> sparse{{0, 1}, {10, 2}, {20, 3}, {30, 2}};
        QTest::newRow("a sample a column") << sparse << 0.0 << 100.0 << 100 << sparse;
        QTest::newRow("first high low last")
            << QList<QPointF>{{0, 5}, {1, 1}, {2, 9}, {3, 4}} << 0.0 << 10.0 << 1
            << QList<QPointF>{{0, 5}, {1, 1}, {2, 9}, {3, 4}};
        QTest::newRow("low before high, between first and last")
            << QList<QPointF>{{0, 5}, {1, 6}, {2, 1}, {3, 7}, {4, 9}, {5, 2}, {6, 5}} << 0.0 << 10.0
            << 1 << QList<QPointF>{{0, 5}, {2, 1}, {4, 9}, {6, 5}};
        QTest::newRow("flat column") << QList<QPointF>{{0, 5}, {1, 5}, {2, 5}} << 0.0 << 10.0 << 1
                                     << QList<QPointF>{{0, 5}, {2, 5}};
        QTest::newRow("one beyond each edge")
            << QList<QPointF>{{0, 1}, {5, 2}, {12, 3}, {15, 4}, {25, 5}, {30, 6}} << 10.0 << 20.0
            << 10 << QList<QPointF>{{5, 2}, {12, 3}, {15, 4}, {25, 5}};
        QTest::newRow("nothing") << QList<QPointF>{} << 0.0 << 10.0 << 10 << QList<QPointF>{};
    }
    void visiblePoints()
    {
        QFETCH(QList<QPointF>, samples);
        QFETCH(double, x0);
        QFETCH(double, x1);
        QFETCH(int, columns);
        QFETCH(QList<QPointF>, drawn);
        TraceChannel c;
        for (const QPointF &p : samples)
            c.appendSample(p.x(), p.y());
        const QVector<QPointF> out =
            transportControlTrajectoryDlg::visiblePoints(c, x0, x1, columns);
        QCOMPARE(QList<QPointF>(out.begin(), out.end()), drawn);
    }
};
TV_TEST_CLASS(TestTracePoints)

#include "tst_traceoscilloscope.moc"
