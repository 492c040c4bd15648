// Sampling a cam that fills the sample table: 499 fifth-order segments of 205 steps
// each, 102297 samples. The diagram samples again after every edit, so this is the
// latency of one edit on the largest cam.
#include "camsampling.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

void BM_SampleFullQuinticCam(benchmark::State &state)
{
    std::vector<_sMC_CamNode> nodes(cam::kNodeStore);
    for (int k = 0; k < cam::kMaxSegments; ++k) {
        _sMC_CamNode &n = nodes[k];
        n.masterPos = 205.0 * (k + 1);
        n.slavePos = 100.0 * std::sin(k * 0.1);
        n.curveType = cam::Polynomic5;
        n.pitch = 1.0;
        n.speedGiven = k % 3 == 0;
        n.speed = 2.0;
    }
    nodes[cam::kMaxSegments] = _sMC_CamNode();
    nodes[cam::kMaxSegments].masterPos = 0;
    std::vector<CamTablePoint> table(cam::kMaxSamples);
    CamCalcInput in;
    in.table = table.data();
    in.capacity = static_cast<int>(table.size());
    in.nodes = nodes.data();
    for (auto _ : state) {
        camCalculate(in);
        benchmark::DoNotOptimize(table.data());
    }
    if (in.end != 102296 || in.truncated)
        state.SkipWithError("the profile does not fill the table as built");
    state.SetItemsProcessed(state.iterations() * in.end);
}
BENCHMARK(BM_SampleFullQuinticCam)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
