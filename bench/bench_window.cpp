// What a screen of the game costs in a real window under Xvfb (OpenGL on the CPU): the share
// of one core the process uses, from its own accounting (getrusage: every thread, the GL
// driver's too), and the frames it draws, over 8 s once the screen has settled. A still title
// and a still room should cost next to nothing; the burning stove draws 60 frames a second.
#include <benchmark/benchmark.h>

#include "ShownInWindow.h"

namespace {

constexpr double measuredSeconds = 8;

void showAndMeasure(benchmark::State& state, tg_window::Screen screen, double settleSeconds) {
    static tg_test::VirtualDisplay display;
    if (!tg_window::useDisplay(display)) {
        state.SkipWithError("no X server: Xvfb is not installed or did not start");
        return;
    }
    for (auto _ : state) {
        const tg_window::Shown shown = tg_window::show(screen, {.settle = settleSeconds, .measured = measuredSeconds});
        if (!shown.ended) {
            state.SkipWithError("the window did not show the screen to the end");
            return;
        }
        state.SetIterationTime(shown.seconds);
        state.counters["core_%"] = shown.coreShare() * 100;
        state.counters["frames/s"] = shown.framesPerSecond();
    }
}

void BM_WindowStillTitle(benchmark::State& state) { showAndMeasure(state, tg_window::Screen::title, 2); }
void BM_WindowStillRoom(benchmark::State& state) { showAndMeasure(state, tg_window::Screen::room, 2); }
// Three seconds for every flame to reach its full count.
void BM_WindowBurningStove(benchmark::State& state) { showAndMeasure(state, tg_window::Screen::stove, 4); }

BENCHMARK(BM_WindowStillTitle)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kSecond)->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowStillRoom)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kSecond)->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowBurningStove)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kSecond)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
