/*
 * Turns an array of cam nodes into a table of samples with master position, slave position, speed
 * and acceleration. camSampleBound() tells how many entries the table may need, and camCalculate()
 * fills it through a Sampler. The Sampler writes the start sample and then takes the segments in
 * order, because a segment gets its start values from the one before it. An entry at master 0 ends
 * the node array as well as the table. When the samples do not fit, the table is cut and truncated
 * is set.
 */
#include "camsampling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Suffix 0 is the start of the segment and 1 its end, for master M, slave S, speed V and
// acceleration A. T is the time of the whole cam and L its master length, so T / L converts a
// master distance into time.
struct CamSegment
{
    double M0 = 0, S0 = 0, V0 = 0, A0 = 0;
    double M1 = 0, S1 = 0, V1 = 0, A1 = 0;
    double step = 0, T = 0, L = 0;
    int count = 0;
};

bool endsArray(double master)
{
    return master > -1e-7 && master < 1e-7;
}

// Counts up to the terminator or the first master that falls: 120, 360, 0 gives 2, and 120, 90
// gives 1. Equal masters do not end the count. If no end is found within kNodeStore entries, the
// result is 0 and no segment is sampled.
int segmentCount(const _sMC_CamNode *nodes)
{
    for (int k = 0; k < cam::kNodeStore; ++k) {
        if (endsArray(nodes[k].masterPos))
            return k;
        if (k > 0 && nodes[k].masterPos < nodes[k - 1].masterPos)
            return k;
    }
    return 0;
}

// One run's working state; lives on the caller's stack.
class Sampler
{
public:
    explicit Sampler(CamCalcInput &in)
        : m_in(in)
        , m_last(std::min(in.capacity, cam::kMaxSamples) - 1)
    {}

    void run()
    {
        m_in.truncated = false;
        if (m_last < 1) {
            // No room for a start sample and a terminator.
            m_in.end = 0;
            if (m_last == 0)
                m_in.table[0] = CamTablePoint();
            return;
        }
        const _sMC_CamNode *n = m_in.nodes;
        // The count has to be known before writeStart(), which sets T and L from it; lineSpeed()
        // depends on both.
        m_seg.count = segmentCount(n);
        m_next = 1;
        writeStart();
        for (int i = 0; i < m_seg.count; ++i) {
            setupSegment(i);
            switch (n[i].curveType) {
            case cam::StraightLine: sampleLine(); break;
            case cam::Polynomic3: samplePolynomial(false); break;
            case cam::Polynomic5: samplePolynomial(true); break;
            default: break;
            }
            // If the segment added no sample, this is still the one before it, and the node takes
            // over those values.
            const CamTablePoint &last = m_in.table[m_next - 1];
            m_in.nodes[i].speed = last.speed;
            m_in.nodes[i].acceleration = last.acceleration;
            if (i < m_seg.count - 1 && n[i + 1].curveType == cam::StraightLine &&
                (n[i].curveType == cam::StraightLine || n[i].speedGiven)) {
                // At the joint to a straight line a jump in speed is marked in the sample's
                // acceleration. From 10 to 25.5 the difference is -15.5, cut to -15, and the mark
                // is 1000; a change of less than 1 is cut to 0 and leaves no mark. The node has
                // taken its acceleration above and keeps it unmarked.
                const double d = std::trunc(last.speed - lineSpeed(i, i + 1));
                if (d < 0)
                    m_in.table[m_next - 1].acceleration = 1000;
                else if (d > 0)
                    m_in.table[m_next - 1].acceleration = -1000;
            }
        }
        // put() leaves the index m_last free, so there is room for this entry even when the table
        // is full.
        m_in.table[m_next].masterPos = 0;
        m_in.end = m_next;
    }

private:
    // Speed of the straight line from entry a to entry b (a = -1: the origin).
    double lineSpeed(int a, int b) const
    {
        // The time between two nodes is their master distance times T / L. With T = 2 and L = 360,
        // a line from 90 to 180 that rises by 30 takes 0.5, so its speed is 60.
        const _sMC_CamNode *n = m_in.nodes;
        const double ma = a < 0 ? 0 : n[a].masterPos, sa = a < 0 ? 0 : n[a].slavePos;
        return (n[b].slavePos - sa) / ((n[b].masterPos - ma) * m_seg.T / m_seg.L);
    }

    void writeStart()
    {
        const _sMC_CamProperty &p = m_in.property;
        m_seg.T = p.cycleTime;
        m_seg.L = m_seg.count > 0 ? m_in.nodes[m_seg.count - 1].masterPos : 0;
        CamTablePoint s;
        if (m_seg.count > 0 && m_in.nodes[0].curveType == cam::StraightLine) {
            s.speed = lineSpeed(-1, 0);
            s.acceleration = 1000;
        } else {
            s.speed = p.initialVelocity;
            s.acceleration = s.speed > 1e-5    ? 1000
                             : s.speed < -1e-5 ? -1000
                                               : p.initialAcceleration;
        }
        m_in.table[0] = s;
        if (m_seg.count == 0)
            m_in.table[1].masterPos = 0;
    }

    // A given speed comes first, then the speed of a straight line that follows, so that the curve
    // runs into it without a jump. Otherwise the segment ends at standstill.
    double polynomialEndSpeed(int k) const
    {
        const _sMC_CamNode *n = m_in.nodes;
        if (n[k].speedGiven)
            return n[k].speed;
        if (k < m_seg.count - 1 && n[k + 1].curveType == cam::StraightLine)
            return lineSpeed(k, k + 1);
        return 0;
    }

    void setupSegment(int k)
    {
        const _sMC_CamNode *n = m_in.nodes;
        if (k == 0) {
            m_seg.M0 = m_seg.S0 = 0;
            m_seg.V0 = m_in.property.initialVelocity;
            m_seg.A0 = m_in.property.initialAcceleration;
            m_seg.T = m_in.property.cycleTime;
            m_seg.L = n[m_seg.count - 1].masterPos;
        } else {
            const _sMC_CamNode &p = n[k - 1];
            switch (p.curveType) {
            case cam::Polynomic3:
                m_seg.V0 = p.speedGiven ? p.speed : 0;
                m_seg.A0 = 0;
                break;
            case cam::Polynomic5:
                m_seg.V0 = p.speedGiven ? p.speed : 0;
                m_seg.A0 = p.accelerationGiven ? p.acceleration : 0;
                break;
            case cam::StraightLine:
                // m_seg still describes the previous segment here, so this is the speed of that
                // line. M0 and S0 must therefore be assigned after the switch.
                m_seg.V0 = (m_seg.S1 - m_seg.S0) * m_seg.L / ((m_seg.M1 - m_seg.M0) * m_seg.T);
                m_seg.A0 = 0;
                break;
            default: break;
            }
            m_seg.M0 = p.masterPos;
            m_seg.S0 = p.slavePos;
        }
        switch (n[k].curveType) {
        case cam::Polynomic3:
            m_seg.V1 = polynomialEndSpeed(k);
            m_seg.A1 = 0;
            break;
        case cam::Polynomic5:
            m_seg.V1 = polynomialEndSpeed(k);
            m_seg.A1 = n[k].accelerationGiven ? n[k].acceleration : 0;
            break;
        case cam::StraightLine: m_seg.V1 = m_seg.A1 = 0; break;
        default: break;
        }
        m_seg.M1 = n[k].masterPos;
        m_seg.S1 = n[k].slavePos;
        m_seg.step = n[k].pitch;
    }

    // Whole steps of the segment; false when it is to add nothing at all (a pitch of 0 or
    // below, or a length that is no finite number of steps).
    bool segmentStepCount(qint64 &n, bool &exact) const
    {
        // Written as a negation so that a NaN pitch is turned away too.
        if (!(m_seg.step > 0))
            return false;
        const double steps = (m_seg.M1 - m_seg.M0) / m_seg.step;
        if (steps > double(std::numeric_limits<float>::max())) {
            // A pitch so small that the count overflows its float: far more steps than
            // the table holds, never a segment to leave out.
            m_in.truncated = true;
            return false;
        }
        const float r = static_cast<float>(steps);
        if (!std::isfinite(r))
            return false;
        // A count very close to a whole number is taken as whole: 99.99995 gives 100 steps, while
        // 7.5 gives 7 and a rest that the caller closes with one more sample. A segment that runs
        // backwards ends up with 0 steps through the std::max() below.
        exact = std::fmod(r + 0.0001, 1.0) < 0.0002;
        const double whole = exact ? std::trunc(r + 0.1) : std::floor(r);
        // More steps than the table holds are cut by the capacity anyway.
        n = static_cast<qint64>(std::min<double>(std::max(whole, 0.0), cam::kMaxSamples));
        return true;
    }

    bool put(const CamTablePoint &p)
    {
        // After one refusal m_next no longer moves, so later segments are refused in the same way.
        if (m_next >= m_last) {
            m_in.truncated = true;
            return false;
        }
        m_in.table[m_next++] = p;
        return true;
    }

    // The time of one step: L / step steps share the cycle time.
    double dt() const { return m_seg.T / (m_seg.L / m_seg.step); }

    void sampleLine()
    {
        qint64 n = 0;
        bool exact = true;
        if (!segmentStepCount(n, exact))
            return;
        const double slope = (m_seg.S1 - m_seg.S0) / (m_seg.M1 - m_seg.M0);
        const double s = m_seg.step * slope / dt();
        // Positions are worked out from the start of the segment, not from the sample before, so
        // rounding does not add up.
        for (qint64 j = 1; j <= n; ++j)
            if (!put({m_seg.M0 + m_seg.step * j, m_seg.S0 + slope * m_seg.step * j, s, 0}))
                return;
        // From 0 to 10 with a step of 4 the loop gives 4 and 8, and this adds the short step to
        // 10.
        if (!exact)
            put({m_seg.M1, m_seg.S1, s, 0});
    }

    void samplePolynomial(bool quintic)
    {
        qint64 n = 0;
        bool exact = true;
        if (!segmentStepCount(n, exact))
            return;
        // D is the time of the segment. Speeds are multiplied by it and accelerations by its
        // square, because the polynomial runs over u from 0 to 1 and not over time.
        const double D = (m_seg.M1 - m_seg.M0) * m_seg.T / m_seg.L;
        const double delta = m_seg.S1 - m_seg.S0;
        const double V0 = m_seg.V0, V1 = m_seg.V1, A0 = m_seg.A0, A1 = m_seg.A1;
        double c[6] = {m_seg.S0, V0 * D, 0, 0, 0, 0};
        if (quintic) {
            c[2] = 0.5 * A0 * D * D;
            c[3] = (20 * delta - (12 * V0 + 8 * V1) * D - (3 * A0 - A1) * D * D) / 2;
            c[4] = (8 * V0 + 7 * V1) * D + (1.5 * A0 - A1) * D * D - 15 * delta;
            c[5] = (12 * delta - 6 * (V0 + V1) * D - (A0 - A1) * D * D) / 2;
        } else {
            // For a rise of 10 from rest to rest c[2] is 30 and c[3] is -20: at u = 0.5 that gives
            // 7.5 - 2.5 = 5, half the rise, and at u = 1 the full 10.
            c[2] = 3 * delta - (2 * V0 + V1) * D;
            c[3] = (V0 + V1) * D - 2 * delta;
        }
        const int order = quintic ? 5 : 3;
        const double du = m_seg.step / (m_seg.M1 - m_seg.M0);
        const double step_dt = dt();
        for (qint64 j = 1; j <= n; ++j) {
            const double u = j * du;
            // Horner's form: a full table is sampled after every edit; a pow per term
            // would double the cost for no visible difference.
            double p = c[order];
            for (int e = order - 1; e >= 0; --e)
                p = p * u + c[e];
            // For j = 1 this is the last sample of the segment before, or the start sample, so the
            // differences run on across the joint.
            const CamTablePoint &prev = m_in.table[m_next - 1];
            const double speed = (p - prev.slavePos) / step_dt;
            double acc = (speed - prev.speed) / step_dt;
            // The speed is a mean over the step and belongs to its middle, so in the first step
            // the change from the node's speed took half a step's time.
            if (j == 1 && !quintic)
                acc *= 2;
            if (!put({m_seg.M0 + m_seg.step * j, p, speed, acc}))
                return;
        }
        // The last whole step already lies at the end node, so it gets the node's exact values
        // instead of a second sample at the same master.
        if (exact) {
            CamTablePoint &last = m_in.table[m_next - 1];
            if (n == 0 && m_next - 1 == 0)
                return; // never rewrite the start sample
            last.slavePos = m_seg.S1;
            last.speed = V1;
            if (quintic)
                last.acceleration = A1;
        } else {
            // A cubic has no end acceleration to set, so the value of the sample before is
            // repeated.
            const double acc = quintic ? A1 : m_in.table[m_next - 1].acceleration;
            put({m_seg.M1, m_seg.S1, V1, acc});
        }
    }

    CamCalcInput &m_in;
    CamSegment m_seg;
    int m_last;     // index reserved for the terminating entry
    int m_next = 1; // next sample to write
};

} // namespace

// The results come back through in: the table, end, truncated and the nodes' speeds and
// accelerations. The return value is 0 in every case.
int camCalculate(CamCalcInput &in)
{
    Sampler(in).run();
    return 0;
}

int camSampleBound(const _sMC_CamNode *nodes)
{
    const int count = segmentCount(nodes);
    // Two entries for the start sample and the terminator. A segment adds its whole steps and two
    // more, one in case the count is rounded up and one for a short last step. One segment of 360
    // at pitch 1 gives 2 + 360 + 2 = 364, unless kMaxSamples is lower.
    double total = 2;
    double from = 0;
    for (int k = 0; k < count && total < cam::kMaxSamples; ++k) {
        const double pitch = nodes[k].pitch;
        if (pitch > 0) {
            // A segment that runs backwards (a first node below 0) samples nothing; it
            // must not take room the other segments need.
            const double r = (nodes[k].masterPos - from) / pitch;
            total += std::isfinite(r) ? std::max(std::floor(r), 0.0) + 2 : cam::kMaxSamples;
        }
        from = nodes[k].masterPos;
    }
    return static_cast<int>(std::min<double>(total, cam::kMaxSamples));
}
