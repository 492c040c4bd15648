#pragma once

#include "basedlg.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QWidget>

class QTimer;
class Ui_clockDlg;

// An analogue clock face showing one time of day.
class clockWgt : public QWidget
{
    Q_OBJECT
public:
    explicit clockWgt(QWidget *parent = nullptr);
    QTime shownTime() const { return time; }

    // The centre of the rectangle a number is drawn in, at angle degrees (0 right,
    // growing clockwise), in the face's 200 x 200 units.
    static QRectF numberRect(double angle, int pointSize);

public slots:
    void setTimeSlot(const QTime &t);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTime time;
};

// "PLC Clock Settings": reads the controller's clock (SD8013 to SD8019), lets it run on
// second by second, takes the PC's time or a hand-edited one, and writes it with a
// "CLOCK:" request.
class clockDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit clockDlg(QWidget *parent = nullptr);
    ~clockDlg() override;

    // The request text for a date and time: second, minute, hour, day, month, year of
    // the century and day of week (1 Monday .. 7 Sunday) in lower-case hexadecimal.
    static QString clockRequest(const QDate &date, const QTime &t);

    Ui_clockDlg *form() const { return ui; }
    clockWgt *clockFace() const { return m_clock; }

public slots:
    void updateTime();
    void getCurrentTimeButtonSlot();
    void selectedDateChangedSlot(const QDate &date);
    void dateEditChangedSlot(const QDate &date);
    void setClockSlot();
    // A reply to the clock read; one that is no possible date and time changes nothing.
    void onReadData(const QStringList &list);
    void executeDown(bool ok);

private:
    void initDialog();
    void connectSignals();
    void showClock(const QDate &date, const QTime &time);

    Ui_clockDlg *ui;
    clockWgt *m_clock = nullptr;
    QTimer *refreshTimer;
    class PlcClockJob *m_job = nullptr;
};

// Fills the two target fields of the online dialogs: the link's interface and the
// controller type.
void fillConnectTarget(class QLineEdit *from, class QLineEdit *to, class QLineEdit *station,
                       class QLineEdit *type);
