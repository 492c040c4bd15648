/*
 * Shows the controller's date and time in edit fields, a calendar and a drawn clock face, and
 * writes the chosen values back on request. Opening the dialog starts a read through the clock
 * job; its reply fills the fields, and from then on a one-second timer advances them locally
 * without asking the controller again. The time field drives the face, while the date field and
 * the calendar mirror each other. A write takes its date from the calendar and its time from the
 * time field.
 */
#include "clockdlg.h"

#include "plc.h"
#include "plcclockjob.h"
#include "project.h"
#include "ui_clockdlg.h"
#include "userinteraction.h"
#include "vl408/vl408variable.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QtMath>

// ---- clock face

clockWgt::clockWgt(QWidget *parent)
    : QWidget(parent)
{
    resize(200, 200);
}

void clockWgt::setTimeSlot(const QTime &t)
{
    time = t;
    update();
}

// Gives the text box for a number on a circle of radius 80 round the origin. Angles run clockwise
// from 3 o'clock, as y grows downwards: 90 degrees at 9 points gives the centre (0, 80) and a box
// 36 wide and 9 high.
QRectF clockWgt::numberRect(double angle, int pointSize)
{
    const double a = qDegreesToRadians(angle);
    const QPointF centre(80 * std::cos(a), 80 * std::sin(a));
    const double w = 4.0 * pointSize;
    const double h = pointSize;
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

void clockWgt::paintEvent(QPaintEvent *)
{
    // An invalid time is drawn as 00:00:00.
    const int hour = time.isValid() ? time.hour() : 0;
    const int minute = time.isValid() ? time.minute() : 0;
    const int second = time.isValid() ? time.second() : 0;
    static const QPointF hourHand[3] = {QPointF(7, 8), QPointF(-7, 8), QPointF(0, -30)};
    static const QPointF minuteHand[3] = {QPointF(7, 8), QPointF(-7, 8), QPointF(0, -65)};
    static const QPointF secondHand[3] = {QPointF(7, 8), QPointF(-7, 8), QPointF(0, -80)};
    const QColor hourColor(200, 100, 0, 200);
    const QColor minuteColor(0, 127, 127, 150);
    const QColor secondColor(0, 160, 230, 150);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on the origin is the middle of the face and the shorter side measures 200 units,
    // so the fixed coordinates fit any widget size. A 300 by 200 widget gets scale 1.
    painter.translate(width() / 2, height() / 2);
    const double side = qMin(width(), height());
    painter.scale(side / 200.0, side / 200.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(hourColor);
    painter.save();
    // The minutes push the hour hand on between two marks. 14:30 gives 30 * 14.5 = 435 degrees,
    // which looks like 75, so the hour needs no reduction to 12.
    painter.rotate(30.0 * (hour + minute / 60.0));
    painter.drawConvexPolygon(hourHand, 3);
    painter.restore();

    painter.setPen(hourColor);
    // Twelve turns of 30 degrees make a full circle, so the painter ends as it began and needs no
    // save and restore.
    for (int i = 0; i < 12; ++i) {
        painter.drawLine(88, 0, 96, 0);
        painter.rotate(30.0);
    }

    QFont font = painter.font();
    font.setWeight(75);
    painter.setFont(font);
    // pointSize is -1 for a font set in pixels; the lower limit keeps the text boxes from getting
    // a negative size.
    const int p = qMax(1, font.pointSize());
    for (int i = 0; i < 12; ++i) {
        // The first place is 3 o'clock, hence the offset: i = 0 gives 3, i = 9 gives 12 at the
        // top, and i = 10 wraps to 1.
        const int n = (i + 2) % 12 + 1; // 3, 4, ..., 12, 1, 2
        painter.drawText(numberRect(30.0 * i, p), Qt::AlignCenter, QString::number(n));
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(minuteColor);
    painter.save();
    painter.rotate(6.0 * (minute + second / 60.0));
    painter.drawConvexPolygon(minuteHand, 3);
    painter.restore();

    painter.setPen(minuteColor);
    for (int j = 0; j < 60; ++j) {
        // Every fifth place already has an hour mark.
        if (j % 5 != 0)
            painter.drawLine(92, 0, 96, 0);
        painter.rotate(6.0);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(secondColor);
    painter.save();
    painter.rotate(6.0 * second);
    painter.drawConvexPolygon(secondHand, 3);
    painter.restore();
}

// ---- dialog

void fillConnectTarget(QLineEdit *from, QLineEdit *to, QLineEdit *station, QLineEdit *type)
{
    const PlcLinkTarget target = PlcJob::linkTarget();
    if (target.ethernet)
        from->setText(QCoreApplication::translate("clockDlg", "Ethernet"));
    else if (!target.serialPort.isEmpty())
        from->setText(target.serialPort);
    const QString uid = project::instance() ? project::instance()->plcUID() : QString();
    // Only the part behind the first slash is shown: "A/B" gives "B", and a text without a slash
    // is shown whole.
    const int slash = uid.indexOf(QLatin1Char('/'));
    type->setText(slash >= 0 ? uid.mid(slash + 1) : uid);
    for (QLineEdit *e : {from, to, station, type}) {
        e->setEnabled(false);
        e->setFocusPolicy(Qt::NoFocus);
    }
}

clockDlg::clockDlg(QWidget *parent)
    : baseDlg(tr("Clock Settings"), parent)
    , ui(new Ui_clockDlg)
{
    ui->setupUi(this);
    refreshTimer = new QTimer(this);
    refreshTimer->setInterval(1000);
    // Has to run before connectSignals, which needs the m_clock created there.
    initDialog();
    connectSignals();
    refreshTimer->start(1000);
}

clockDlg::~clockDlg()
{
    delete ui;
}

void clockDlg::initDialog()
{
    resize(703, 417);
    // Both show the same date from the start; the controller's date replaces it when
    // its reply comes.
    ui->dateEdit->setDate(ui->calendarWidget->selectedDate());
    m_clock = new clockWgt(ui->clockWidget);
    auto *layout = new QHBoxLayout(ui->clockWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_clock);
    fillConnectTarget(ui->m_fromInterfaceLineEdit, ui->m_toInterfaceLineEdit, ui->m_stationLineEdit,
                      ui->m_typeLineEdit);

    m_job = new PlcClockJob(this);
    connect(m_job, &PlcClockJob::clockRead, this, &clockDlg::showClock);
    // The fields would pass the computer's date for the controller's.
    connect(m_job, &PlcClockJob::clockUnreadable, this, [this] {
        tv::ui::warning(this, tr("Clock Settings"),
                        tr("The controller's clock could not be read: its reply holds no "
                           "possible date and time. The date and time shown are not the "
                           "controller's."),
                        tv::UserInteraction::Yes);
    });
    connect(m_job, &PlcJob::finished, this,
            [this](const PlcJobResult &result) { executeDown(result.isOk()); });
    m_job->readClock();
}

void clockDlg::connectSignals()
{
    // The date field and the calendar set each other through these connections. The echo ends by
    // itself, since a widget that is given the date it already holds reports no change.
    connect(refreshTimer, &QTimer::timeout, this, &clockDlg::updateTime);
    connect(ui->timeEdit, &QTimeEdit::timeChanged, m_clock, &clockWgt::setTimeSlot);
    connect(ui->m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->m_currentTimeButton, &QPushButton::clicked, this,
            &clockDlg::getCurrentTimeButtonSlot);
    connect(ui->calendarWidget, &QCalendarWidget::clicked, this,
            &clockDlg::selectedDateChangedSlot);
    // A date picked with the keyboard is the date written too: the field follows it.
    connect(ui->calendarWidget, &QCalendarWidget::selectionChanged, this,
            [this] { selectedDateChangedSlot(ui->calendarWidget->selectedDate()); });
    connect(ui->dateEdit, &QDateEdit::dateChanged, this, &clockDlg::dateEditChangedSlot);
    connect(ui->m_executeButton, &QPushButton::clicked, this, &clockDlg::setClockSlot);
}

void clockDlg::getCurrentTimeButtonSlot()
{
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    ui->dateEdit->setDate(now.date());
    ui->timeEdit->setTime(now.time());
}

void clockDlg::dateEditChangedSlot(const QDate &date)
{
    ui->calendarWidget->setSelectedDate(date);
}

void clockDlg::selectedDateChangedSlot(const QDate &date)
{
    ui->dateEdit->setDate(date);
}

void clockDlg::updateTime()
{
    // addSecs wraps at midnight: 23:59:59 becomes 00:00:00, and a result smaller than the old time
    // is how the new day is noticed. Counting starts from the field, so a time typed by the user
    // runs on from there.
    const QTime next = ui->timeEdit->time().addSecs(1);
    // Past midnight the day the clock shows, and Execute writes, is the next one.
    if (next < ui->timeEdit->time())
        ui->dateEdit->setDate(ui->calendarWidget->selectedDate().addDays(1));
    ui->timeEdit->setTime(next);
}

void clockDlg::onReadData(const QStringList &reply)
{
    QDate date;
    QTime t;
    if (PlcClockJob::parseClockReply(reply, date, t))
        showClock(date, t);
}

void clockDlg::showClock(const QDate &date, const QTime &t)
{
    ui->dateEdit->setDate(date);
    ui->timeEdit->setTime(t);
    // The time field stays silent when it already holds t, so the face is set directly as well.
    m_clock->setTimeSlot(t);
}

QString clockDlg::clockRequest(const QDate &date, const QTime &t)
{
    return PlcClockJob::clockRequest(date, t);
}

void clockDlg::setClockSlot()
{
    // Leaves before the button is disabled; executeDown, which enables it again, runs only once a
    // job has finished.
    if (!specificPLC::instance() || !PlcJob::linkAvailable())
        return;
    ui->m_executeButton->setEnabled(false);
    m_job->setClock(ui->calendarWidget->selectedDate(), ui->timeEdit->time());
}

void clockDlg::executeDown(bool ok)
{
    tv::ui::information(this, tr("Clock Settings"),
                        ok ? tr("Clock setting down") : tr("Clock setting failed"),
                        tv::UserInteraction::Yes);
    // Enabled after a failure too, so that the write can be tried again.
    ui->m_executeButton->setEnabled(true);
}
