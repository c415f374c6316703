// The game scene standing idle: one frame of updates and actions with the per-frame play-time
// write to a real store file.
#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "state/Globals.h"

namespace {

void idleGameFrame(benchmark::State& state) {
    HeadlessGame game;
    for (auto _ : state) loom::director().drawFrame(HeadlessGame::frame);
}
BENCHMARK(idleGameFrame)->Repetitions(5)->ReportAggregatesOnly(true);

// The one idle frame in sixty whose whole second is new, so "totalSecond" reaches the file.
void idleFrameWritingPlayTime(benchmark::State& state) {
    HeadlessGame game;
    for (auto _ : state) {
        state.PauseTiming();
        appLaunch()->playSecond.restart(appLaunch()->playSecond.wholeSeconds());
        appLaunch()->playSecond.advance(0.99);
        state.ResumeTiming();
        loom::director().drawFrame(HeadlessGame::frame);
    }
}
BENCHMARK(idleFrameWritingPlayTime)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
