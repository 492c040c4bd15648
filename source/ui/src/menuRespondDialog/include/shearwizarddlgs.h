#pragma once

#include "basedlg.h"

#include <QVector>

class Ui_chaseShearWizardDlg;
class Ui_flyingShearWizardDlg;

// The chase shear wizard: a slave axis that waits, catches up with the master, runs with
// it while the cut is made, stops, returns and stops again once per cut length. It draws
// the slave's position, velocity and acceleration and warns when a limit is broken.
class chaseShearWizardDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit chaseShearWizardDlg(QWidget *parent);
    ~chaseShearWizardDlg() override;

    void calcProfile();
    Ui_chaseShearWizardDlg *form() const { return ui; }
    const QVector<double> &positions() const { return posCurve; }
    const QVector<double> &velocities() const { return velCurve; }
    const QVector<double> &accelerations() const { return accCurve; }
    // The phase times drawn as grey lines, in seconds.
    QVector<double> phaseTimes() const;

signals:
    void insterIns();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restoreDefaults();
    void confirm();

    Ui_chaseShearWizardDlg *ui;
    QVector<double> posCurve;
    QVector<double> velCurve;
    QVector<double> accCurve;
    double cutLength = 300;
    double masterStartPos = 0;
    double masterSyncPos = 24;
    double syncPos = 12;
    double endPos = 108;
    double decStopPos = 120;
    double startPos = 0;
    double idlePos = 3;
    double masterVel = 30;
};

// The flying shear wizard: a cutter shaft turning once per cut length, at the master's
// speed inside the synchronous window and faster or slower outside it. It draws the
// cutter's speed and its two derivatives over three cut lengths.
class flyingShearWizardDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit flyingShearWizardDlg(QWidget *parent);
    ~flyingShearWizardDlg() override;

    void calcProfile();
    void cutterMotion(double w, double &s, double &a, double &j) const;
    Ui_flyingShearWizardDlg *form() const { return ui; }
    const QVector<double> &masterPositions() const { return masterPosCurve; }
    const QVector<double> &speeds() const { return speedCurve; }
    const QVector<double> &accelerations() const { return accCurve; }
    const QVector<double> &jerks() const { return jerkCurve; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restoreDefaults();
    void confirm();

    Ui_flyingShearWizardDlg *ui;
    QVector<double> masterPosCurve;
    QVector<double> speedCurve;
    QVector<double> accCurve;
    QVector<double> jerkCurve;
    double cutLength = 50;
    double masterVel = 50;
    double cutterDia = 80;
    double steepness = 40;
    double syncStart = 0.35;
    double syncEnd = 0.65;
    double vMax = 700;
    double aMax = 150;
    double jMax = 50;
};
