/*
 * Computes and draws the motion curves of two shear wizards, each a dialog whose input boxes feed
 * a set of stored parameters. On Ok, confirm refuses zero divisors, empties the curve vectors,
 * copies the boxes into the members, runs calcProfile and asks for a repaint. calcProfile appends
 * samples to the vectors and warns when a limit is passed; paintEvent turns those samples into
 * pixels. The chase shear is worked out phase by phase along the master travel, the flying shear
 * from one closed formula repeated over three cuts.
 */
#include "shearwizarddlgs.h"

#include "ui_shearwizards.h"
#include "userinteraction.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const QString kWarningTitle = QStringLiteral("警告");

// The label of a box without its full-width colon, for the message naming it.
QString fieldName(const shearform::Row &row)
{
    QString text = row.label->text();
    // 0xFF1A is the full-width colon. An ASCII colon is removed as well, and a label with neither
    // is used whole.
    if (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// A value that divides the profile: zero would make it endless or non-finite.
bool refuseZero(QWidget *parent, const QString &name)
{
    tv::ui::warning(parent, kWarningTitle,
                    QCoreApplication::translate("QObject", "%1 must not be 0.").arg(name));
    return false;
}

// Scale step of a limit: a third of it when it is a multiple of base, else the next
// multiple of base / 3 above it. A zero limit draws with the smallest step.
int scaleStep(int limit, int base)
{
    // Three steps reach at least the limit: 60 with base 30 gives 20, and 500 with base 300 gives
    // (1 + 1) * 100 = 200, a scale up to 600. A limit of 0 gives base / 3, so callers can divide
    // by the result.
    if (limit > 0 && limit % base == 0)
        return limit / 3;
    return (limit / base + 1) * (base / 3);
}

// Labels climb from baseY, 30 pixels apart. The callers pass seven, so the fourth sits 90 pixels
// above baseY: a zero in that place lies at 500 for baseY 590 and at 750 for baseY 840, the lines
// the curves are plotted from.
void drawScale(QPainter &p, int baseY, const QList<int> &labels)
{
    for (int k = 0; k < labels.size(); ++k) {
        const int y = baseY - 30 * k;
        p.drawLine(350, y, 345, y);
        const int v = labels.at(k);
        p.drawText(QRect(310, y - 10, 32, 20), Qt::AlignRight | Qt::AlignVCenter,
                   v < 0 ? QStringLiteral("-%1").arg(-v) : QStringLiteral("%1").arg(v));
    }
}

// Joins neighbouring samples with a cubic whose control points sit at the middle x and at the
// heights of the two samples, so the curve runs level through the samples and does not swing past
// them. Sample 0 only gives a control height; the path itself begins at start, which the caller
// picks. xs must be at least as long as ys, and fewer than two samples leave a path without a
// segment.
QPainterPath smoothPath(const QVector<double> &xs, const QVector<double> &ys, QPointF start)
{
    QPainterPath path(start);
    for (int i = 1; i < ys.size(); ++i) {
        const double mid = (xs.at(i - 1) + xs.at(i)) / 2;
        path.cubicTo(QPointF(mid, ys.at(i - 1)), QPointF(mid, ys.at(i)),
                     QPointF(xs.at(i), ys.at(i)));
    }
    return path;
}

QPen curvePen(Qt::GlobalColor colour)
{
    return QPen(QBrush(colour, Qt::SolidPattern), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// titles needs three entries, one for each panel. The panels repeat every 250 pixels, and the axis
// stands at x 350 while the curves begin at 390.
void drawFrame(QPainter &p, const QStringList &titles, const QString &bottom)
{
    p.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < 3; ++k) {
        p.drawText(QPoint(310, 140 + 250 * k), titles.at(k));
        p.drawLine(350, 350 + 250 * k, 350, 150 + 250 * k);
    }
    p.drawLine(350, 850, 1130, 850);
    p.drawText(QRect(350, 880, 780, 20), Qt::AlignCenter, bottom);
}

} // namespace

// ---- chase shear

chaseShearWizardDlg::chaseShearWizardDlg(QWidget *parent)
    : baseDlg(QCoreApplication::translate("QObject", "Chase Shear Wizard"), parent)
    , ui(new Ui_chaseShearWizardDlg)
{
    // The form must exist before the connections and before calcProfile, which reads the limits
    // from its boxes and can show a warning while the dialog is still being built.
    ui->setupUi(this);
    connect(ui->pb_Reset, &QPushButton::clicked, this, &chaseShearWizardDlg::restoreDefaults);
    connect(ui->pb_OK, &QPushButton::clicked, this, &chaseShearWizardDlg::confirm);
    connect(ui->pb_Fb, &QPushButton::clicked, this, &chaseShearWizardDlg::insterIns);
    calcProfile();
}

chaseShearWizardDlg::~chaseShearWizardDlg()
{
    delete ui;
}

// Fills the boxes only; the stored parameters and the curves follow when confirm runs.
void chaseShearWizardDlg::restoreDefaults()
{
    ui->sp_CutLength->setValue(300);
    ui->sp_MasterVel->setValue(30);
    ui->sp_MasterStartPos->setValue(0);
    ui->sp_MasterSyncPos->setValue(24);
    ui->sp_StartPos->setValue(0);
    ui->sp_SyncPos->setValue(12);
    ui->sp_EndPos->setValue(108);
    ui->sp_DecStopPos->setValue(120);
    ui->sp_IdlePos->setValue(3);
    ui->sp_Vmax->setValue(60);
    ui->sp_Amax->setValue(500);
    ui->sp_Jmax->setValue(6000);
}

void chaseShearWizardDlg::confirm()
{
    // Values the profile divides by: refused before anything changes, so the stored
    // parameters and the curves stay those of the last accepted "Ok".
    const struct
    {
        bool zero;
        const shearform::Row &row;
    } divisors[] = {
        {ui->sp_CutLength->value() == 0, ui->cutLength},
        {ui->sp_MasterVel->value() == 0, ui->masterVel},
        {ui->sp_SyncPos->value() == 0, ui->syncPos},
        {ui->sp_MasterSyncPos->value() == ui->sp_MasterStartPos->value(), ui->masterSyncPos},
        {ui->sp_DecStopPos->value() == ui->sp_EndPos->value(), ui->decStopPos},
        {ui->sp_Vmax->value() == 0, ui->vmax},
        {ui->sp_Amax->value() == 0, ui->amax},
    };
    // Only the first failing row is reported, in table order. Two entries compare boxes with each
    // other because the profile divides by a difference: masterSyncPos minus masterStartPos is the
    // master way of the first ramp, and twice decStopPos minus endPos that of the other ramps.
    for (const auto &d : divisors)
        if (d.zero) {
            refuseZero(nullptr, fieldName(d.row));
            return;
        }
    // calcProfile appends, and its hold phases read the last stored sample, so leftovers of the
    // previous run would end up in the new curves.
    posCurve.clear();
    velCurve.clear();
    accCurve.clear();
    cutLength = ui->sp_CutLength->value();
    masterStartPos = ui->sp_MasterStartPos->value();
    masterSyncPos = ui->sp_MasterSyncPos->value();
    startPos = ui->sp_StartPos->value();
    syncPos = ui->sp_SyncPos->value();
    endPos = ui->sp_EndPos->value();
    decStopPos = ui->sp_DecStopPos->value();
    idlePos = ui->sp_IdlePos->value();
    masterVel = ui->sp_MasterVel->value();
    calcProfile();
    update();
}

// Steps through 100 s in steps of 0.01 s and picks the phase from the master travel x. With the
// values of restoreDefaults the phases end at 24, 120, 144, 147, 171, 267 and 291 mm of a 300 mm
// cut: ramp up, run at master speed, ramp down, rest, ramp backwards, return at full speed, ramp
// to a stop.
void chaseShearWizardDlg::calcProfile()
{
    const double L = cutLength, M0 = masterStartPos, M1 = masterSyncPos, S1 = syncPos;
    const double S2 = endPos, S3 = decStopPos, R = idlePos, V = masterVel;
    const int T = ui->sp_MasterLength->value();
    const int vMax = ui->sp_Vmax->value(), aMax = ui->sp_Amax->value();
    // c is -1 for no finding, otherwise an index into texts. Later checks overwrite it, so a call
    // shows at most one message, that of the last check that failed.
    int c = L > T ? 0 : -1;
    // A ramp between 0 and V covers half the distance the master covers meanwhile, so a slave way
    // of P needs a master way of Q = 2 * P. Stops at 108 and 120 give P = 12 and Q = 24; a sync
    // position of 12 at 30 mm/s gives A = 900 / 24 = 37.5.
    const double P = S3 - S2, Q = 2 * P, A = V * V / (2 * S1);
    const double E1 = M1 + S2 - S1, E2 = E1 + Q, E3 = E2 + R, E4 = E3 + Q;
    const double E5 = E4 + (S2 - S1), E6 = E5 + Q;
    // QVector::last needs a non-empty vector; before the first sample the held value is 0.
    auto last = [](const QVector<double> &v) { return v.isEmpty() ? 0.0 : v.last(); };
    for (double t = 0; t <= 100; t += 0.01) {
        double x = V * t;
        // The cut length is taken off once, so x starts again for a second cut and later stays at
        // or above L. If the phases fit into L, those later samples are dropped below: 300 mm at
        // 30 mm/s leaves 20 s of curve.
        if (x > L)
            x -= L;
        double p = 0, v = 0, a = 0;
        bool sample = true;
        // Neighbouring phases share an end point and the first match wins. Nothing is stored up to
        // and including M0, so sample 0 is the first one past it.
        if (x >= 0 && x <= M0) {
            sample = false;
        } else if (x >= M0 && x <= M1) {
            // u runs from 0 to 1 over the ramp. The position ends at (M1 - M0) / 2 while the next
            // phase starts at S1, so the curve joins without a jump only if syncPos is half the
            // master way, as 12 is of 24.
            const double u = (x - M0) / (M1 - M0);
            v = V * u, p = (M1 - M0) * u * u / 2, a = A;
        } else if (x >= M1 && x <= E1) {
            v = V, p = x - M1 + S1, a = 0;
        } else if (x >= E1 && x <= E2) {
            const double u = (x - E1) / Q;
            v = V * (1 - u), p = S2 + Q * (u - u * u / 2), a = -A;
        } else if (x >= E2 && x <= E3) {
            p = last(posCurve), v = last(velCurve), a = last(accCurve);
        } else if (x >= E3 && x <= E4) {
            const double u = (x - E3) / Q;
            v = -V * u, p = S3 - Q * u * u / 2, a = -A;
        } else if (x >= E4 && x <= E5) {
            // S3 - P is S2, where the backward ramp ends if it is as long as the forward one. From
            // there the slave returns by S2 - S1, with the default boxes from 108 to 12.
            v = -V, p = (S3 - P) + E4 - x, a = 0;
        } else if (x >= E5 && x <= E6) {
            const double u = (x - E5) / Q;
            // Begins at S1 with speed -V and stops after Q more of master travel: 12 + 24 * (0.5 -
            // 1) = 0.
            v = V * (u - 1), p = (S3 - P - (S2 - S1)) + Q * (u * u / 2 - u), a = A;
        } else if (x >= L) {
            sample = false;
        } else {
            // Between the last ramp and the end of the cut, 291 to 300 mm by default, the last
            // sample is repeated. Skipping it would shift the second cut, because paintEvent takes
            // the time from the sample index.
            p = last(posCurve), v = last(velCurve), a = last(accCurve);
        }
        if (sample) {
            posCurve << p;
            velCurve << v;
            accCurve << a;
        }
        if (p < 0 || p > L)
            c = 1;
        if (std::abs(v) > vMax)
            c = 2;
        if (std::abs(a) > aMax)
            c = 3;
    }
    static const char *const texts[] = {
        "剪切长度大于主轴长度，请修改剪切长度!!!", "从轴位移存在越界，请修改从轴配置!!!",
        "从轴速度存在越界，请修改从轴配置!!!", "从轴加速度存在越界，请修改从轴配置!!!"};
    if (c >= 0)
        tv::ui::warning(nullptr, kWarningTitle, QString::fromUtf8(texts[c]));
}

// Ends of the first four phases in seconds, counted from the start of the first ramp. For the
// default boxes: 30 / 37.5 = 0.8, then 96 / 30 more is 4.0, another 0.8 is 4.8, and 3 / 30 more is
// 4.9.
QVector<double> chaseShearWizardDlg::phaseTimes() const
{
    const double V = masterVel;
    const double t1 = V / (V * V / (2 * syncPos));
    const double t2 = (endPos - syncPos) / V + t1;
    const double t3 = t1 + t2;
    const double t4 = idlePos / V + t3;
    return {t1, t2, t3, t4};
}

void chaseShearWizardDlg::paintEvent(QPaintEvent *event)
{
    baseDlg::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    drawFrame(p, {"Position (mm)", "Velocity (mm/s)", "Acceleration (mm/s^2)"},
              QStringLiteral("Time (s)"));

    const QVector<double> times = phaseTimes();
    QPen dash(Qt::gray);
    dash.setStyle(Qt::DashLine);
    p.setPen(dash);
    QList<int> xs{390};
    // 35 pixels stand for one second, matching the 0.35 pixels per 0.01 s sample below. A
    // non-finite time has no int value, so its line falls on the start line.
    for (double t : times)
        xs << (std::isfinite(t) ? int(390 + 35 * t) : 390);
    for (int x : xs)
        p.drawLine(x, 160, x, 850);
    p.drawLine(390, 500, 1090, 500);
    p.drawLine(390, 750, 1090, 750);

    p.setPen(QPen(Qt::black, 1));
    p.drawText(QRect(375, 140, 30, 20), Qt::AlignCenter, QStringLiteral("0s"));
    // Labels alternate between two heights because phase ends can lie close together: 4.8 s and
    // 4.9 s land at x 558 and 561.
    for (int k = 0; k < 4; ++k)
        p.drawText(QRect(xs.at(k + 1) - 15, k % 2 == 0 ? 175 : 140, 30, 20), Qt::AlignCenter,
                   QStringLiteral("%1s").arg(times.at(k), 0, 'f', 1));

    drawScale(p, 340, {-40, 0, 40, 80, 120, 160, 200});
    p.drawLine(390, 310, 1090, 310);
    p.drawLine(390, 160, 1090, 160);
    const int vs = scaleStep(ui->sp_Vmax->value(), 30);
    // Distance of the limit line from zero, where 90 pixels stand for three steps. A speed limit
    // of 60 has step 20 and lands at 90; below, an acceleration limit of 500 has step 200 and
    // lands at 500 * 90 / 600 = 75.
    const int vd = ui->sp_Vmax->value() * 90 / (3 * vs);
    drawScale(p, 590, {-3 * vs, -2 * vs, -vs, 0, vs, 2 * vs, 3 * vs});
    p.drawLine(390, 500 + vd, 1090, 500 + vd);
    p.drawLine(390, 500 - vd, 1090, 500 - vd);
    const int as = scaleStep(ui->sp_Amax->value(), 300);
    const int ad = ui->sp_Amax->value() * 90 / (3 * as);
    drawScale(p, 840, {-3 * as, -2 * as, -as, 0, as, 2 * as, 3 * as});
    p.drawLine(390, 750 + ad, 1090, 750 + ad);
    p.drawLine(390, 750 - ad, 1090, 750 - ad);
    static const char *const ticks[] = {"0",    "2.5",  "5.0",  "7.5", "10.0",
                                        "12.5", "15.0", "17.5", "20.0"};
    for (int k = 0; k <= 8; ++k) {
        const int x = 390 + (700 * k) / 8;
        p.drawLine(x, 850, x, 855);
        p.drawText(QRect(x - 15, 857, 30, 20), Qt::AlignCenter, QLatin1String(ticks[k]));
    }

    p.setRenderHint(QPainter::Antialiasing);
    QVector<double> x(posCurve.size()), yp(posCurve.size()), yv(posCurve.size()),
        ya(posCurve.size());
    for (int i = 0; i < posCurve.size(); ++i) {
        // The index stands for time. Each divisor matches its scale, 30 pixels per label step, so
        // position 120 is drawn 90 pixels above its zero line at y 310.
        x[i] = 390 + 0.35 * i;
        yp[i] = 310 - posCurve.at(i) * 30 / 40;
        yv[i] = 500 - velCurve.at(i) * 30 / vs;
        ya[i] = 750 - accCurve.at(i) * 30 / as;
    }
    p.setPen(curvePen(Qt::blue));
    p.drawPath(smoothPath(x, yp, QPointF(390, 310)));
    p.setPen(curvePen(Qt::red));
    p.drawPath(smoothPath(x, yv, QPointF(390, 500)));
    p.setPen(curvePen(Qt::green));
    p.drawPath(smoothPath(x, ya, QPointF(390, 750)));
}

// ---- flying shear

flyingShearWizardDlg::flyingShearWizardDlg(QWidget *parent)
    : baseDlg(QCoreApplication::translate("QObject", "Flying Shear Wizard"), parent)
    , ui(new Ui_flyingShearWizardDlg)
{
    ui->setupUi(this);
    connect(ui->pb_Reset, &QPushButton::clicked, this, &flyingShearWizardDlg::restoreDefaults);
    connect(ui->pb_OK, &QPushButton::clicked, this, &flyingShearWizardDlg::confirm);
    calcProfile();
}

flyingShearWizardDlg::~flyingShearWizardDlg()
{
    delete ui;
}

void flyingShearWizardDlg::restoreDefaults()
{
    ui->sp_length->setValue(50);
    ui->sp_Vel->setValue(50);
    ui->sp_Start->setValue(17);
    ui->sp_End->setValue(32);
    ui->sp_R->setValue(80);
    ui->sp_Z->setValue(40);
    ui->sp_Vmax->setValue(700);
    ui->sp_Amax->setValue(150);
    ui->sp_Jmax->setValue(50);
}

void flyingShearWizardDlg::confirm()
{
    // A zero cut length would never end the grid; it, the diameter and the speed divide.
    const struct
    {
        bool zero;
        const shearform::Row &row;
    } divisors[] = {{ui->sp_length->value() == 0, ui->length},
                    {ui->sp_R->value() == 0, ui->r},
                    {ui->sp_Vel->value() == 0, ui->vel}};
    for (const auto &d : divisors)
        if (d.zero) {
            refuseZero(nullptr, fieldName(d.row));
            return;
        }
    masterPosCurve.clear();
    speedCurve.clear();
    accCurve.clear();
    jerkCurve.clear();
    cutLength = ui->sp_length->value();
    masterVel = ui->sp_Vel->value();
    // cutLength has to be stored first, because the sync window is kept as fractions of it: 17 /
    // 50 = 0.34 and 32 / 50 = 0.64.
    syncStart = ui->sp_Start->value() / cutLength;
    syncEnd = ui->sp_End->value() / cutLength;
    cutterDia = ui->sp_R->value();
    steepness = ui->sp_Z->value();
    vMax = ui->sp_Vmax->value();
    aMax = ui->sp_Amax->value();
    jMax = ui->sp_Jmax->value();
    calcProfile();
    update();
}

// Gives the speed at position w within one cut, and its first and second derivatives over w. Two
// logistic steps blend between two rates: well inside the sync window s1 and s2 are both near 1
// and s is about D * ws = V; well outside, one of them is near 0 and s is about D * wr.
void flyingShearWizardDlg::cutterMotion(double w, double &s, double &a, double &j) const
{
    const double L = cutLength, k = steepness, h = syncStart, m = syncEnd;
    const double D = cutterDia, V = masterVel;
    const double u = w / L;
    const double s1 = 1 / (1 + std::exp(-k * (u - h)));
    const double s2 = 1 / (1 + std::exp(k * (u - m)));
    const double ws = V / D;
    // wr makes up the rest of a full turn: over the L / V seconds of a cut, both rates weighted by
    // their share of it add up to 2 * pi. With 50 mm at 50 mm/s, D = 80 and a window from 0.34 to
    // 0.64, ws is 0.625 and wr is (6.283 - 0.1875) / 0.7 = 8.71, a speed of about 697.
    const double wr = (2 * M_PI / (L / V) - ws * (m - h)) / (h + (1 - m));
    const double delta = wr - ws;
    const double kl = k / L;
    s = D * (wr - (s1 + s2 - 1) * delta);
    a = D * (-delta) * (kl * s1 * (1 - s1) - kl * s2 * (1 - s2));
    j = D * (-delta) *
        (kl * kl * s1 * (1 - s1) * (1 - 2 * s1) + kl * kl * s2 * (1 - s2) * (1 - 2 * s2));
}

void flyingShearWizardDlg::calcProfile()
{
    const double L = cutLength;
    const double top = 3 * L, step = top / 500;
    // A step of 0 would never reach the end, and NaN fails the comparisons, so such a length
    // leaves the curves empty.
    if (top >= 0 && step > 0)
        for (double q = 0; q <= top; q += step)
            masterPosCurve << q;
    bool error = false;
    for (double x : qAsConst(masterPosCurve)) {
        // Folds the position back into one cut: 120 with a cut of 50 is 2.4 cuts, so w is 0.4 * 50
        // = 20.
        const double w = L * (x / L - std::floor(x / L));
        double s = 0, a = 0, j = 0;
        cutterMotion(w, s, a, j);
        // One sample over a limit is enough, as is a window that starts at 0 or before. The
        // samples are stored all the same, so the curve is drawn, and the message comes once after
        // the loop.
        if (syncStart <= 0 || std::abs(s) > vMax || std::abs(a) > aMax || std::abs(j) > jMax)
            error = true;
        speedCurve << s;
        accCurve << a;
        jerkCurve << j;
    }
    if (error)
        tv::ui::warning(nullptr, kWarningTitle,
                        QStringLiteral("速度/加速度/加加速度存在越界问题,请重新调试!!!"));
}

void flyingShearWizardDlg::paintEvent(QPaintEvent *event)
{
    baseDlg::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    drawFrame(p, {"AngularVelocity (1/s)", "Acceleration (mm/s^2)", "Jerk (mm/s^3)"},
              QStringLiteral("Position of Master (mm)"));
    const int n2 = int(std::floor(2 * cutLength + 0.5));
    const int xP0 = int(390 + 700 * syncStart * n2 / 300);
    const int xP1 = int(390 + 700 * syncEnd * n2 / 300);
    QPen dash(Qt::gray);
    dash.setStyle(Qt::DashLine);
    p.setPen(dash);
    p.drawLine(xP0, 160, xP0, 850);
    p.drawLine(xP1, 160, xP1, 850);
    for (int y : {340, 500, 750})
        p.drawLine(390, y, 1090, y);
    p.setPen(QPen(Qt::black, 1));
    p.drawText(QRect(xP0 - 10, 145, 20, 20), Qt::AlignCenter, QStringLiteral("P0"));
    p.drawText(QRect(xP1 - 10, 145, 20, 20), Qt::AlignCenter, QStringLiteral("P1"));
    drawScale(p, 340, {0, 120, 240, 360, 480, 600, 720});
    drawScale(p, 590, {-150, -100, -50, 0, 50, 100, 150});
    drawScale(p, 840, {-60, -40, -20, 0, 20, 40, 60});
    for (int k = 0; k <= 6; ++k) {
        const int x = 390 + (700 * k) / 6;
        p.drawLine(x, 850, x, 855);
        p.drawText(QRect(x - 15, 857, 30, 20), Qt::AlignCenter, QString::number(50 * k));
    }
    const int n = speedCurve.size();
    // The at(0) calls below need at least one sample; without any, just the frame and scales are
    // drawn.
    if (n == 0)
        return;
    QVector<double> x(n), ys(n), ya(n), yj(n);
    for (int i = 0; i < n; ++i) {
        // Spreads the samples over 700 pixels, however many there are. 30 pixels stand for 120, 50
        // and 20 as in the three scales, so a speed of 50 lies 12.5 pixels above y 340.
        x[i] = 390 + i * 700.0 / n;
        ys[i] = 340 - speedCurve.at(i) * 30 / 120;
        ya[i] = 500 - accCurve.at(i) * 30 / 50;
        yj[i] = 750 - jerkCurve.at(i) * 30 / 20;
    }
    p.setPen(curvePen(Qt::blue));
    p.drawPath(smoothPath(x, ys, QPointF(390, ys.at(0))));
    p.setPen(curvePen(Qt::red));
    p.drawPath(smoothPath(x, ya, QPointF(390, ya.at(0))));
    p.setPen(curvePen(Qt::green));
    p.drawPath(smoothPath(x, yj, QPointF(390, yj.at(0))));
}
