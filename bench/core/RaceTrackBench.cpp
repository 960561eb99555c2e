/*
 * Times building a track at two scene sizes, and posing six cars on a single track built before
 * the timing starts.
 */
#include <benchmark/benchmark.h>

#include "core/race/RaceTrack.h"

using namespace quendal;

// Built once per scene size.
static void BM_RaceTrackBuild(benchmark::State &state)
{
    for (auto _ : state) {
        RaceTrack track(static_cast<int>(state.range(0)), 6, {390, 0});
        benchmark::DoNotOptimize(track.length());
    }
}
BENCHMARK(BM_RaceTrackBuild)->Arg(10)->Arg(30);

// Every car on every frame: six poses.
static void BM_RaceTrackPoseSixCars(benchmark::State &state)
{
    const RaceTrack track(30, 6, {390, 0});
    double s = 0;
    for (auto _ : state) {
        // The last lane asks for 185 ahead of the first, so pose can get distances beyond the
        // track's length.
        for (int lane = 0; lane < 6; ++lane)
            benchmark::DoNotOptimize(track.pose(s + lane * 37.0, lane));
        s = s > track.length() ? 0 : s + 1.7;
    }
}
BENCHMARK(BM_RaceTrackPoseSixCars);
