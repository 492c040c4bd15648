/*
 * Shows the state of a simulated PLC and drives the thread behind it. Changes between RUN and STOP
 * end in runOrStopPLCSlot, which starts or stops the thread, sets the run lamp and switches a
 * one-second timer. Each timeout asks the thread for errors, and showErrorFree sets the error lamp
 * and the fault button together. The thread is fetched anew on each use and may be null.
 */
#include "simulateplcstatedlg.h"

#include "simthread.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The dialog constructed last, not owned here. QPointer turns null by itself when the object is
// destroyed.
QPointer<simulatePLCStateDlg> g_current;

// Has no background colour, so until a lamp is first set its style equals none of litStyle,
// offStyle and errorStyle.
const char kInitial[] = "border:1px solid black;border-radius:5px;";

QLabel *lampRow(QWidget *box, QVBoxLayout *layout, const QString &text)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(text, box);
    auto *lamp = new QLabel(box);
    lamp->setStyleSheet(QLatin1String(kInitial));
    row->addWidget(label);
    row->addWidget(lamp);
    row->addSpacing(50);
    layout->addLayout(row);
    return lamp;
}

} // namespace

QString simulatePLCStateDlg::litStyle()
{
    return QStringLiteral("border:1px solid black;border-radius:5px;background-color:rgb(0,255,0)");
}

QString simulatePLCStateDlg::offStyle()
{
    return QStringLiteral("border:1px solid black;border-radius:5px;background-color:transparent");
}

QString simulatePLCStateDlg::errorStyle()
{
    return QStringLiteral("border:1px solid black;border-radius:5px;background-color:rgb(255,0,0)");
}

simulatePLCStateDlg::simulatePLCStateDlg(QWidget *parent)
    : baseDlg(tr("PLC State"), parent)
{
    setFixedSize(250, 220);
    m_switchBox = new QGroupBox(this);
    // Both radio buttons have the group box as parent, which is what makes them exclude each
    // other.
    m_runButton = new QRadioButton(QStringLiteral("RUN"), m_switchBox);
    m_stopButton = new QRadioButton(QStringLiteral("STOP"), m_switchBox);
    auto *switchLayout = new QHBoxLayout(m_switchBox);
    switchLayout->addWidget(m_runButton);
    switchLayout->addWidget(m_stopButton);
    switchLayout->addSpacing(50);

    auto *ledBox = new QGroupBox(QStringLiteral("LED"), this);
    auto *ledLayout = new QVBoxLayout(ledBox);
    m_powerLamp = lampRow(ledBox, ledLayout, QStringLiteral("POWER"));
    m_runLamp = lampRow(ledBox, ledLayout, QStringLiteral("RUN"));
    m_errorLamp = lampRow(ledBox, ledLayout, QStringLiteral("ERROR"));

    m_errorTimer = new QTimer(this);
    m_faultButton = new QPushButton(this);
    m_faultButton->setEnabled(false);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addSpacing(180);
    buttonRow->addWidget(m_faultButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_switchBox);
    layout->addWidget(ledBox);
    layout->addLayout(buttonRow);
    // Sets texts on the switch box and the fault button, so it has to come after both are created.
    retranslateUi();

    // Connecting RUN alone is enough: choosing STOP unchecks it and arrives here as
    // toggled(false).
    connect(m_runButton, &QRadioButton::toggled, this, &simulatePLCStateDlg::runOrStopPLCSlot);
    connect(m_faultButton, &QPushButton::clicked, this, &simulatePLCStateDlg::faultDiagnosisSlot);
    connect(m_errorTimer, &QTimer::timeout, this, &simulatePLCStateDlg::errorStateSlot);
    // The dialog filters its own events, so eventFilter sees a key press before the dialog handles
    // it.
    installEventFilter(this);
    g_current = this;
}

simulatePLCStateDlg::~simulatePLCStateDlg()
{
    // A newer dialog may have taken the place already, and its entry must stay.
    if (g_current == this)
        g_current = nullptr;
}

simulatePLCStateDlg *simulatePLCStateDlg::current()
{
    return g_current.data();
}

void simulatePLCStateDlg::retranslateUi()
{
    setWindowTitle(tr("PLC State"));
    m_faultButton->setText(tr("Fault Diagnosis"));
    m_switchBox->setTitle(tr("Switch"));
}

// setChecked emits toggled only on a change, so the slot is also called directly in case RUN was
// already checked. If it was not, the slot runs twice and runStateChanged is emitted twice.
void simulatePLCStateDlg::startRunning()
{
    m_runButton->setChecked(true);
    runOrStopPLCSlot(true);
    m_powerLamp->setStyleSheet(litStyle());
}

// Acts through the toggled signal of RUN. Checking STOP while neither button is checked leaves RUN
// unchanged, so the slot does not run then.
void simulatePLCStateDlg::checkRunStopButton(bool run)
{
    (run ? m_runButton : m_stopButton)->setChecked(true);
}

void simulatePLCStateDlg::runOrStopPLCSlot(bool flag)
{
    simulaterThread *sim = simulaterThread::instance();
    if (flag) {
        // A second call while the scan thread runs changes nothing.
        if (sim && !sim->isRunning())
            sim->runPLC();
        m_errorTimer->start(1000);
    } else {
        if (sim)
            sim->stopPLC();
        m_errorTimer->stop();
        // With the timer stopped no later check would clear the error lamp, so it is reset here.
        showErrorFree(true);
    }
    m_runLamp->setStyleSheet(flag ? litStyle() : offStyle());
    emit runStateChanged(flag);
}

void simulatePLCStateDlg::errorStateSlot()
{
    simulaterThread *sim = simulaterThread::instance();
    // A missing thread counts as free of errors.
    showErrorFree(!sim || sim->isErrorFree());
}

void simulatePLCStateDlg::showErrorFree(bool errorFree)
{
    m_errorLamp->setStyleSheet(errorFree ? offStyle() : errorStyle());
    m_faultButton->setEnabled(!errorFree);
}

void simulatePLCStateDlg::faultDiagnosisSlot()
{
    emit showFaultDiagnosis();
}

void simulatePLCStateDlg::closeEvent(QCloseEvent *event)
{
    // The timer stops first so that no error check follows the termination; dlgClose is emitted
    // after terminatePLC has returned.
    m_errorTimer->stop();
    if (simulaterThread *sim = simulaterThread::instance())
        sim->terminatePLC();
    emit dlgClose();
    event->accept();
}

// Returning true swallows Escape before the dialog's own key handling can act on it. Other events
// pass through.
bool simulatePLCStateDlg::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    return event->type() == QEvent::KeyPress &&
           static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
}

// A lamp keeps its state only in its style sheet; this text equals litStyle() once startRunning
// has run.
QString simulatePLCStateDlg::powerLampStyle() const
{
    return m_powerLamp->styleSheet();
}

QString simulatePLCStateDlg::runLampStyle() const
{
    return m_runLamp->styleSheet();
}

QString simulatePLCStateDlg::errorLampStyle() const
{
    return m_errorLamp->styleSheet();
}

bool simulatePLCStateDlg::faultButtonEnabled() const
{
    return m_faultButton->isEnabled();
}

bool simulatePLCStateDlg::isRunChecked() const
{
    return m_runButton->isChecked();
}
