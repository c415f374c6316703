// Drawing cost of the SDL back end's software renderer: a frame of the game scene at
// 640 × 1136, and the stove's line of 21 fires of 300 particles each.
#include <benchmark/benchmark.h>

#include "StoveScene.h"
#include "app/AppDelegate.h"
#include "app/FreshStart.h"
#include "loom/Director.h"
#include "loom/Particles.h"
#include "loom_sdl/Render.h"

namespace {

constexpr loom::Size frameSize = gameFrameSize;

void launchGame() {
    loom::Director& director = loom::director();
    freshStart();
    director.files().clear();
    director.setSettings(std::make_unique<loom::MemorySettingsStore>());
    AppDelegate application({.frameSize = frameSize, .firstScene = FirstScene::game});
    application.didFinishLaunching();
    // Let the first scene in and settle.
    for (int frame = 0; frame < 30; ++frame) director.drawFrame(1.0 / 60);
    // A new game opens with how to play over the room: closed, as a player does.
    constexpr loom::Vec2 howToClose{576, 922};
    director.touchBegan(howToClose);
    director.touchEnded(howToClose);
    for (int frame = 0; frame < 30; ++frame) director.drawFrame(1.0 / 60);
}

void BM_GameSceneFrame(benchmark::State& state) {
    launchGame();
    loom::sdl::OffscreenFrame frame;
    for (auto _ : state) {
        if (!frame.render()) state.SkipWithError(frame.error().c_str());
    }
    freshStart();
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The stove scene on its own view, run until every flame burns at its full count.
loom::Ref<loom::Scene> burningStove() {
    loom::Director& director = loom::director();
    freshStart();
    director.files().clear();
    director.createView("bench", frameSize);
    director.setDesignResolution(frameSize, loom::ResolutionPolicy::showAll);
    director.textures().setPlaceholderSize([](const std::string&) { return loom::Size{750, 750}; });
    auto scene = tg_test::stoveScene();
    director.runWithScene(scene);
    // Three seconds: every flame at its full count.
    for (int frame = 0; frame < 180; ++frame) director.drawFrame(1.0 / 60);
    return scene;
}

std::size_t particleCount(const loom::Node& node) {
    std::size_t count = 0;
    if (const auto* system = dynamic_cast<const loom::ParticleSystem*>(&node)) count += system->particles().size();
    for (const auto& child : node.children()) count += particleCount(*child);
    return count;
}

void BM_StoveFiresDraw(benchmark::State& state) {
    const auto scene = burningStove();
    loom::sdl::OffscreenFrame frame;
    for (auto _ : state) {
        if (!frame.render()) state.SkipWithError(frame.error().c_str());
    }
    state.counters["particles"] = static_cast<double>(particleCount(*scene));
    freshStart();
}
BENCHMARK(BM_StoveFiresDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole frame of the window's loop: the particles stepped, then drawn.
void BM_StoveFiresStepAndDraw(benchmark::State& state) {
    const auto scene = burningStove();
    loom::sdl::OffscreenFrame frame;
    for (auto _ : state) {
        loom::director().drawFrame(1.0 / 60);
        if (!frame.render()) state.SkipWithError(frame.error().c_str());
    }
    state.counters["particles"] = static_cast<double>(particleCount(*scene));
    freshStart();
}
BENCHMARK(BM_StoveFiresStepAndDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
