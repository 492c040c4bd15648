// The main window's status bar: cursor position, link, version and online state.
#include "mainwindow.h"

#include "actiondebug.h"
#include "faultlevel.h"
#include "plc.h"
#include "project.h"
#include "simulateplcstatedlg.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>

namespace {

// Shared by two places that must agree: going online, and the return from a fault to the normal
// online colour.
const QColor kOnline(0, 250, 27);

// The parent given here is temporary for the labels of the status bar: QStatusBar::addWidget takes
// each one over as its own child.
QLabel *makeLabel(QWidget *parent, const QString &text, Qt::Alignment align, bool sunken)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(align);
    if (sunken)
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

// The colour goes into all three groups, otherwise it would change when the window loses focus or
// is disabled. The palette is copied from the widget first, so its other roles keep their colours.
void setRole(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
    p.setColor(QPalette::Disabled, role, colour);
    w->setPalette(p);
}

} // namespace

// Creates the labels, sets the remembered values to match their first texts and then fills the
// bar. It must run before anything reports a cursor position or an online state, because those
// functions use the labels without a null check.
void MainWindow::buildStatusBar()
{
    const Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    m_messageLabel = makeLabel(this, tr("Ready"), leftCentred, false);
    m_messageLabel->setMinimumSize(m_messageLabel->sizeHint());
    m_modelText.clear();
    m_modelLabel = makeLabel(this, QStringLiteral("%1    ").arg(m_modelText), leftCentred, false);
    m_modelLabel->setMinimumSize(m_modelLabel->sizeHint());
    m_plcStateLabel = makeLabel(this, QStringLiteral("STOP"), Qt::AlignCenter, false);
    m_plcStateLabel->setFixedWidth(40);
    m_plcStateLabel->hide();
    m_faultLabel = makeLabel(this, QString(), Qt::AlignCenter, false);
    m_faultLabel->setFixedWidth(300);
    m_faultLabel->hide();
    // QLabel has no signal for a double click, so the window watches the label's events and
    // handles it in eventFilter.
    m_faultLabel->installEventFilter(this);
    m_stepLabel =
        makeLabel(this, tr("%1/%2 Step").arg(0).arg(0) + QStringLiteral("    "), leftCentred, true);
    m_positionLabel =
        makeLabel(this, tr("Row: %1, Column: %2").arg(0).arg(0), Qt::Alignment(), true);
    m_versionLabel =
        makeLabel(this, tr("Version:") + QLatin1String(kVersionText), leftCentred, true);
    m_versionLabel->setMinimumSize(m_versionLabel->sizeHint());
    m_linkLabel = makeLabel(this, QStringLiteral("COM1"), leftCentred, true);
    // These agree with the zeros just shown. retranslateStatusBar rebuilds its texts from them, so
    // a language change before the first cursor report shows the same zeros.
    m_lastRow = m_lastColumn = m_lastStep = m_lastStepTotal = 0;
    m_positionLabel->adjustSize();
    m_stepLabel->adjustSize();
    m_linkLabel->adjustSize();

    QStatusBar *bar = statusBar();
    bar->setContentsMargins(5, 0, 5, 0);
    bar->setStyleSheet(QStringLiteral("QStatusBar::item{border: 0px}"));
    bar->setSizeGripEnabled(false);
    // The stretch of 1 lets the left part share the spare width, while the labels with 0 keep
    // their own size at the right. The two empty widgets are spacers around the fault label. A
    // label that is hidden takes no room.
    bar->addWidget(m_messageLabel, 1);
    bar->addWidget(m_plcStateLabel, 1);
    bar->addWidget(new QWidget, 1);
    bar->addWidget(m_faultLabel, 1);
    bar->addWidget(new QWidget, 1);
    bar->addWidget(m_modelLabel, 0);
    bar->addWidget(m_stepLabel, 0);
    bar->addWidget(m_positionLabel, 0);
    bar->addWidget(m_linkLabel, 0);
    bar->addWidget(m_versionLabel, 0);
    bar->setAutoFillBackground(true);
    // Taken before anything recolours the bar; setOnlineStatusBar puts this colour back when the
    // online mode ends.
    m_statusColour = bar->palette().color(QPalette::Current, QPalette::Window);
}

void MainWindow::resetStatusBar()
{
    // Without a project no editor reports: the closed project's model and counters
    // would describe nothing.
    m_modelText.clear();
    m_modelLabel->setText(QStringLiteral("%1    ").arg(m_modelText));
    // The remembered values are cleared along with the labels. If they kept the old numbers, the
    // next language change would bring the closed project's position back.
    m_lastNetwork = m_lastRow = m_lastColumn = m_lastStep = m_lastStepTotal = 0;
    m_lastCountInBytes = m_lastPositionInNetwork = false;
    m_stepLabel->setText(tr("%1/%2 Step").arg(0).arg(0) + QStringLiteral("    "));
    m_positionLabel->setText(tr("Row: %1, Column: %2").arg(0).arg(0));
    m_stepLabel->adjustSize();
    m_positionLabel->adjustSize();
}

// A language change brings no new cursor report, so the texts are put together again from the
// values last shown. The unit and the network form are remembered separately, because a table's
// cursor can replace the position while the count stays in bytes.
void MainWindow::retranslateStatusBar()
{
    m_messageLabel->setText(tr("Ready"));
    m_versionLabel->setText(tr("Version:") + QLatin1String(kVersionText));
    if (m_lastRow < 0 || m_lastColumn < 0)
        m_positionLabel->clear();
    // The form last shown: a table's cursor in an RZ50 project has no network.
    else if (m_lastPositionInNetwork)
        m_positionLabel->setText(tr("Network: %1, Row: %2, Column: %3")
                                     .arg(m_lastNetwork)
                                     .arg(m_lastRow)
                                     .arg(m_lastColumn));
    else
        m_positionLabel->setText(tr("Row: %1, Column: %2").arg(m_lastRow).arg(m_lastColumn));
    m_stepLabel->setText(stepCountText(m_lastStep, m_lastStepTotal, m_lastCountInBytes));
    m_stepLabel->adjustSize();
    m_positionLabel->adjustSize();
}

void MainWindow::showEditPosition(int row, int column, int step, int stepTotal)
{
    const QString uid = project::instance() ? project::instance()->plcUID() : QString();
    // Everything after the first slash is the model: "A/B" gives "B", "A/B/C" gives "B/C", and an
    // identifier without a slash is used whole.
    m_modelText = uid.contains(QLatin1Char('/')) ? uid.section(QLatin1Char('/'), 1) : uid;
    m_lastCountInBytes = false;
    m_lastPositionInNetwork = false;
    showCursor(row, column, step, stepTotal, stepCountText(step, stepTotal, false),
               tr("Row: %1, Column: %2").arg(row).arg(column));
}

// A table has no step count of its own, so the last program's count stays, in its own unit. After
// showEditPositionBytes(2, 3, 4, 120, 8000), a call with row 5 and column 1 shows "120/8000 Byte"
// next to "Row: 5, Column: 1".
void MainWindow::showTablePosition(int row, int column)
{
    const QString uid = project::instance() ? project::instance()->plcUID() : QString();
    m_modelText = uid.contains(QLatin1Char('/')) ? uid.section(QLatin1Char('/'), 1) : uid;
    m_lastPositionInNetwork = false;
    showCursor(row, column, m_lastStep, m_lastStepTotal,
               stepCountText(m_lastStep, m_lastStepTotal, m_lastCountInBytes),
               tr("Row: %1, Column: %2").arg(row).arg(column));
}

QString MainWindow::stepCountText(int value, int total, bool bytes)
{
    return bytes ? tr("%1/%2 Byte").arg(value).arg(total) : tr("%1/%2 Step").arg(value).arg(total);
}

void MainWindow::showEditPositionBytes(int network, int row, int column, int byteValue,
                                       int byteTotal)
{
    // The network is not among the arguments of showCursor, so it is stored here, with the two
    // flags that tell retranslateStatusBar to use the byte and network forms.
    m_lastNetwork = network;
    m_lastCountInBytes = true;
    m_lastPositionInNetwork = true;
    showCursor(row, column, byteValue, byteTotal, stepCountText(byteValue, byteTotal, true),
               tr("Network: %1, Row: %2, Column: %3").arg(network).arg(row).arg(column));
}

// The common end of the three position functions. They set the model text and the flags first and
// pass finished texts; this stores the numbers and updates the labels. A negative row or column is
// stored as well, so retranslating keeps the position empty.
void MainWindow::showCursor(int row, int column, int step, int stepTotal, const QString &stepText,
                            const QString &positionText)
{
    m_modelLabel->setText(QStringLiteral("%1    ").arg(m_modelText));
    m_lastStep = step;
    m_lastStepTotal = stepTotal;
    m_stepLabel->setText(stepText);
    m_lastRow = row;
    m_lastColumn = column;
    // A view without a current cell (-1) has no position to show.
    m_positionLabel->setText(row < 0 || column < 0 ? QString() : positionText);
    m_stepLabel->adjustSize();
    m_positionLabel->adjustSize();
}

void MainWindow::setCommStatusText(const QString &text)
{
    m_linkLabel->setText(text);
    m_linkLabel->adjustSize();
}

void MainWindow::setOnlineStatusBar(bool online)
{
    QStatusBar *bar = statusBar();
    if (online) {
        setRole(bar, QPalette::Window, kOnline);
        // Simulating, the controller shown is the simulated one, not the one on the link.
        if (isOnlineActionChecked(OnlineAction::Simulation)) {
            // A panel that does not exist yet reads as STOP, as does a missing controller object
            // in the other branch.
            setPlcRunLabel(m_simulatorPanel && m_simulatorPanel->isRunChecked());
        } else {
            specificPLC *plc = specificPLC::instance();
            setPlcRunLabel(plc && plc->isPLCRun());
        }
        m_plcStateLabel->show();
        return;
    }
    // The bar leaves its online look as a whole: both labels that belong to it go, and the colour
    // saved by buildStatusBar returns, also when a fault had turned the bar yellow or red.
    m_plcStateLabel->hide();
    m_faultLabel->hide();
    setRole(bar, QPalette::WindowText, Qt::black);
    setRole(bar, QPalette::Window, m_statusColour);
}

void MainWindow::showFaultCode(int level, int code, const QString &text)
{
    QStatusBar *bar = statusBar();
    if (tv::fault::isFaultLevel(level)) {
        // Faults are shown while monitoring alone. A late report that arrives after monitoring has
        // ended must not colour the bar again.
        if (!isOnlineActionChecked(OnlineAction::Monitoring))
            return;
        m_faultLabel->show();
        // Asked after isFaultLevel, so whatever is no warning here is an error. A warning with
        // code 12 and text "Battery" turns the bar yellow and reads "Warning: code 12 Battery".
        if (tv::fault::isWarningLevel(level)) {
            setRole(bar, QPalette::Window, Qt::yellow);
            m_faultLabel->setText(QStringLiteral("Warning: code %1 %2").arg(code).arg(text));
        } else {
            setRole(bar, QPalette::Window, Qt::red);
            m_faultLabel->setText(QStringLiteral("Error: code %1 %2").arg(code).arg(text));
        }
        return;
    }
    setRole(bar, QPalette::Window, kOnline);
    m_faultLabel->clear();
    m_faultLabel->hide();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_faultLabel && event->type() == QEvent::MouseButtonDblClick &&
        isOnlineActionChecked(OnlineAction::Monitoring))
        m_actionDebug.faultDiagnosisActionSlot();
    // The event is passed on after the double click has been handled, so the label still receives
    // it, as do other filtered events.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setPlcRunLabel(bool running)
{
    m_plcStateLabel->setText(running ? QStringLiteral("RUN") : QStringLiteral("STOP"));
}

// The order of the entries is fixed, so a hidden run state gives an empty string and not a shorter
// list. isHidden looks at the label's own state; isVisible would also be false while the whole
// window is not shown.
QStringList MainWindow::statusTexts() const
{
    return {
        m_messageLabel->text(), !m_plcStateLabel->isHidden() ? m_plcStateLabel->text() : QString(),
        m_faultLabel->text(),   m_modelLabel->text(),
        m_stepLabel->text(),    m_positionLabel->text(),
        m_linkLabel->text(),    m_versionLabel->text()};
}
