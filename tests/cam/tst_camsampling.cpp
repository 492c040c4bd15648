// The cam profile sampling: sample positions, speeds, jump markers and its bounds.
#include "cammodel.h"
#include "camsampling.h"
#include "testregistry.h"

#include <QTest>

#include <cmath>
#include <vector>

// Tests camCalculate() on small node lists and, in a few slots, through CamModel. SampleRun owns
// the sample table and the node store, runs one calculation on construction and leaves the result
// open to the slot: table holds the samples, in.end the index of the terminator behind them, and
// nodes the speeds written back. Index 0 is the start at master 0, so a first segment of n steps
// ends at index n and, if no other follows, the terminator with masterPos 0 sits at n + 1. The
// expected line speeds come from rise * 360 / (length * cycle time).
Q_DECLARE_METATYPE(QList<_sMC_CamNode>)

namespace {

_sMC_CamNode node(double m, double s, int type = cam::StraightLine, double pitch = 1.0)
{
    _sMC_CamNode n;
    n.masterPos = m;
    n.slavePos = s;
    n.curveType = type;
    n.pitch = pitch;
    return n;
}

// One run over a full-size table; the node list is ended with the end mark.
struct SampleRun
{
    // The pointers in the member below lead into these two vectors, so the vectors must keep their
    // size. A copied SampleRun would still point at the original's buffers.
    std::vector<CamTablePoint> table;
    std::vector<_sMC_CamNode> nodes;
    CamCalcInput in;

    explicit SampleRun(const QList<_sMC_CamNode> &list, double cycleTime = 20.0,
                       int capacity = cam::kMaxSamples)
        : table(capacity)
        , nodes(cam::kNodeStore)
    {
        // There is no bounds check: the list may hold at most kNodeStore nodes. Entries behind it
        // keep their default value, which ends the list; a list that fills the store leaves no
        // such entry.
        for (int k = 0; k < list.size(); ++k)
            nodes[k] = list.at(k);
        in.table = table.data();
        in.capacity = capacity;
        in.nodes = nodes.data();
        in.property.cycleTime = cycleTime;
        // A failure returns from the constructor only; it is recorded, and the calling slot goes
        // on.
        QCOMPARE(camCalculate(in), 0);
    }
};

} // namespace

class TestCamSampling : public QObject
{
    Q_OBJECT
private slots:
    void defaultCam()
    {
        CamModel model;
        QCOMPARE(model.nodes().size(), 2);
        QCOMPARE(model.nodes().at(1).masterPos, 360.0);
        QCOMPARE(model.property().cycleTime, 20.0);
        QCOMPARE(model.sampleEnd(), 361);
        const QVector<CamTablePoint> &t = model.samples();
        QVERIFY(t.size() < 400); // sized to the profile, not to the full table
        // The first sample holds 1000 in its acceleration even for a cam at rest, the value that
        // also marks a rise in speed at a junction; the loop leaves it out.
        QCOMPARE(t.at(0).acceleration, 1000.0);
        for (int i = 0; i <= 360; ++i) {
            QCOMPARE(t.at(i).masterPos, double(i));
            QCOMPARE(t.at(i).slavePos, 0.0);
            QCOMPARE(t.at(i).speed, 0.0);
            if (i > 0)
                QCOMPARE(t.at(i).acceleration, 0.0);
        }
        QCOMPARE(t.at(361).masterPos, 0.0);
        QVERIFY(model.isCamLengthValid());
    }

    void lineSpeed()
    {
        SampleRun r({node(360, 360)});
        QCOMPARE(r.in.end, 361);
        for (int i = 0; i < 361; ++i) {
            QCOMPARE(r.table[i].speed, 18.0);
            QCOMPARE(r.table[i].slavePos, double(i));
        }
        // The node takes the computed end speed.
        QCOMPARE(r.nodes[0].speed, 18.0);
    }

    void stepCounts_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("lastMaster");
        // 10 whole steps of 1 and a short one to 10.5 make 11. The next two rows lie 0.00005 off a
        // whole count: they get 10 steps, no short eleventh, and the last sample stays on the grid
        // at 10.0.
        QTest::newRow("10.5 steps: whole steps and the end") << 10.5 << 1.0 << 11 << 10.5;
        QTest::newRow("just under whole") << 9.99995 << 1.0 << 10 << 10.0;
        QTest::newRow("just over whole") << 10.00005 << 1.0 << 10 << 10.0;
        QTest::newRow("half pitch") << 10.0 << 0.5 << 20 << 10.0;
        QTest::newRow("over 65536 steps, not wrapped") << 70000.0 << 1.0 << 70000 << 70000.0;
    }
    void stepCounts()
    {
        QFETCH(double, length);
        QFETCH(double, pitch);
        QFETCH(int, samples);
        QFETCH(double, lastMaster);
        SampleRun r({node(length, 0, cam::StraightLine, pitch)});
        QCOMPARE(r.in.end, samples + 1);
        QVERIFY(!r.in.truncated);
        QVERIFY(std::abs(r.table[samples].masterPos - lastMaster) < 1e-9);
        QCOMPARE(r.table[samples + 1].masterPos, 0.0);
    }

    void junctionMarkers_data()
    {
        QTest::addColumn<double>("secondSlave");
        QTest::addColumn<double>("marker");
        // First line 0..180 -> 0..180 at 18/s over a 360 master range in 20 s.
        // The second line's speed is its rise / 10.
        QTest::newRow("speed rises") << 400.0 << 1000.0;
        // The second line is flat, so speed 0 follows 18. In the row above it is (400 - 180) / 10
        // = 22; a change of only 0.5, as in the next row, leaves no mark.
        QTest::newRow("speed falls") << 180.0 << -1000.0;
        QTest::newRow("difference below 1") << 365.0 << 0.0; // 18.5 after 18
    }
    void junctionMarkers()
    {
        QFETCH(double, secondSlave);
        QFETCH(double, marker);
        SampleRun r({node(180, 180), node(360, secondSlave)});
        QCOMPARE(r.table[180].masterPos, 180.0);
        QCOMPARE(r.table[180].acceleration, marker);
        QCOMPARE(r.in.end, 361);
    }

    void cubicEndSpeed_data()
    {
        QTest::addColumn<int>("nextType");
        QTest::addColumn<double>("endSpeed");
        QTest::newRow("followed by a line: the line's speed") << int(cam::StraightLine) << 9.0;
        QTest::newRow("followed by a polynomial: 0") << int(cam::Polynomic5) << 0.0;
    }
    void cubicEndSpeed()
    {
        QFETCH(int, nextType);
        QFETCH(double, endSpeed);
        // Second segment 180..360 rising 90: speed 90 * 360 / (180 * 20) = 9.
        SampleRun r({node(180, 100, cam::Polynomic3), node(360, 190, nextType)});
        QCOMPARE(r.table[180].masterPos, 180.0);
        QCOMPARE(r.table[180].slavePos, 100.0);
        QCOMPARE(r.table[180].speed, endSpeed);
        QCOMPARE(r.nodes[0].speed, endSpeed);
        // The curve passes through its end points and rises in between.
        QVERIFY(r.table[90].slavePos > 0 && r.table[90].slavePos < 100);
    }

    void quinticReachesGivenEnd()
    {
        _sMC_CamNode n = node(100, 50, cam::Polynomic5);
        n.speedGiven = true;
        n.speed = 3;
        n.accelerationGiven = true;
        n.acceleration = 2;
        SampleRun r({n});
        QCOMPARE(r.in.end, 101);
        QCOMPARE(r.table[100].slavePos, 50.0);
        QCOMPARE(r.table[100].speed, 3.0);
        // The end of the last segment gets no jump marker: the given acceleration stays.
        QCOMPARE(r.table[100].acceleration, 2.0);
        // Given flags stay, values become the computed ones.
        QVERIFY(r.nodes[0].speedGiven);
        QCOMPARE(r.nodes[0].speed, 3.0);
    }

    void emptyArray()
    {
        SampleRun r({});
        QCOMPARE(r.in.end, 1);
        QCOMPARE(r.table[0].masterPos, 0.0);
        QCOMPARE(r.table[1].masterPos, 0.0);
        CamModel model;
        // An empty list is accepted here and takes effect without a call of recalculate(); the
        // file reader and the CSV import refuse a table without key nodes.
        QVERIFY(model.setSegmentNodes({}));
        QCOMPARE(model.sampleEnd(), 1);
    }

    void decreaseEndsTheArray()
    {
        // 50 after 100 ends the list, so the node at 360 is not reached although it lies above
        // 100.
        SampleRun r({node(100, 10), node(50, 0), node(360, 0)});
        QCOMPARE(r.in.end, 101);
    }

    void bounds_data()
    {
        QTest::addColumn<QList<_sMC_CamNode>>("nodes");
        QTest::addColumn<double>("cycleTime");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("pitch 0 samples nothing")
            << QList<_sMC_CamNode>{node(360, 10, cam::StraightLine, 0)} << 20.0 << 1 << false;
        QTest::newRow("negative pitch samples nothing")
            << QList<_sMC_CamNode>{node(360, 10, cam::Polynomic5, -1)} << 20.0 << 1 << false;
        // 360 / 0.001 asks for 360000 steps, more than the table takes; the terminator then sits
        // at the last index, kMaxSamples - 1.
        QTest::newRow("table full: cut, terminator last")
            << QList<_sMC_CamNode>{node(360, 10, cam::Polynomic3, 0.001)} << 20.0
            << cam::kMaxSamples - 1 << true;
        QTest::newRow("zero cycle time")
            << QList<_sMC_CamNode>{node(180, 10, cam::Polynomic3), node(360, 0)} << 0.0 << 361
            << false;
    }
    void bounds()
    {
        QFETCH(QList<_sMC_CamNode>, nodes);
        QFETCH(double, cycleTime);
        QFETCH(int, end);
        QFETCH(bool, truncated);
        SampleRun r(nodes, cycleTime);
        QCOMPARE(r.in.end, end);
        QCOMPARE(r.in.truncated, truncated);
        QCOMPARE(r.table[r.in.end].masterPos, 0.0);
    }

    void smallTableCut()
    {
        // A caller's smaller table is never overrun.
        SampleRun r({node(360, 0)}, 20.0, 100);
        // Samples fill 0 to 98 and the terminator takes 99, the last of the 100 places.
        QCOMPARE(r.in.end, 99);
        QVERIFY(r.in.truncated);
    }

    void fullNodeStoreSamplesNothing()
    {
        QList<_sMC_CamNode> many;
        for (int k = 1; k <= cam::kNodeStore; ++k)
            many << node(k, 0);
        // All kNodeStore places are used and no end mark is left, so nothing is sampled.
        SampleRun r(many);
        QCOMPARE(r.in.end, 1);
        CamModel model;
        many.removeLast();
        QVERIFY(model.setSegmentNodes(many)); // 499 fit
        // Masters 0 to 499 are 500 samples. The model counts its start node too, hence the 500
        // nodes below; the refused list leaves them as they were.
        QCOMPARE(model.sampleEnd(), 500);
        many << node(1000, 0);
        QVERIFY(!model.setSegmentNodes(many));
        QCOMPARE(model.nodes().size(), 500);
    }
};

TV_TEST_CLASS(TestCamSampling)
#include "tst_camsampling.moc"
