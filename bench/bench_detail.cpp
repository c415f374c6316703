// Cost of building a detail view: the common steps, the picture swap, hotspots, overlays and
// item checks, on a headless game scene with placeholder pictures. A view must build well
// inside one frame (under 1 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/FreshStart.h"
#include "app/HeadlessEngine.h"
#include "game/BXGame.h"
#include "loom/Director.h"
#include "loom/Settings.h"
#include "registry/Ids.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"

namespace {

constexpr int firstDetailId = ids::firstViewId;
constexpr int lastDetailId = ids::lastViewId;

// A game scene entered on a fresh memory store, as a returning player (no how-to layer).
loom::Ref<BXGame> enterGame() {
    prepareHeadlessEngine("bench", loom::Language::english);
    auto& director = loom::director();
    director.setSettings(std::make_unique<loom::MemorySettingsStore>());
    BXData(loom::director().settings()).setIt(keys::continuePlay, 1);
    loom::Ref<loom::Scene> scene = BXGame::createScene();
    director.runWithScene(scene);
    director.drawFrame(1.0 / 60);
    return std::dynamic_pointer_cast<BXGame>(scene->childByName(gameLayerName));
}

// The table view: a picture and three hotspots, the most common shape of view.
void buildTableView(benchmark::State& state) {
    const loom::Ref<BXGame> game = enterGame();
    for (auto _ : state) game->makeDetailView(detail_id::table);
    freshStart();
}
BENCHMARK(buildTableView)->Unit(benchmark::kMicrosecond);

// Every id in turn, with or without content, from the saved state of a new game; events
// and timed steps that some ids start are left pending, as between two frames.
void buildEveryDetailId(benchmark::State& state) {
    const loom::Ref<BXGame> game = enterGame();
    for (auto _ : state) {
        for (int id = firstDetailId; id <= lastDetailId; ++id) game->makeDetailView(id);
        state.PauseTiming();
        loom::director().drawFrame(1.0 / 60);  // lets finished steps go
        BXData(loom::director().settings()).setIt(keys::noTouch, 0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (lastDetailId - firstDetailId + 1));
    freshStart();
}
BENCHMARK(buildEveryDetailId)->Unit(benchmark::kMillisecond);

// The id slowest to build, by its median over all rounds (a single round can be stretched by
// the machine): the figure that has to stay under 1 ms.
void slowestDetailView(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    const loom::Ref<BXGame> game = enterGame();
    std::vector<std::vector<double>> seconds(lastDetailId - firstDetailId + 1);
    for (auto _ : state) {
        for (int id = firstDetailId; id <= lastDetailId; ++id) {
            const auto start = clock::now();
            game->makeDetailView(id);
            seconds[id - firstDetailId].push_back(std::chrono::duration<double>(clock::now() - start).count());
        }
        state.PauseTiming();
        loom::director().drawFrame(1.0 / 60);
        BXData(loom::director().settings()).setIt(keys::noTouch, 0);
        state.ResumeTiming();
    }
    double slowestMedian = 0;
    int slowestId = 0;
    for (int id = firstDetailId; id <= lastDetailId; ++id) {
        std::vector<double>& samples = seconds[id - firstDetailId];
        if (samples.empty()) continue;
        const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
        std::nth_element(samples.begin(), middle, samples.end());
        if (samples[samples.size() / 2] > slowestMedian) {
            slowestMedian = samples[samples.size() / 2];
            slowestId = id;
        }
    }
    state.counters["slowest_median_us"] = slowestMedian * 1e6;
    state.counters["slowest_id"] = slowestId;
    freshStart();
}
BENCHMARK(slowestDetailView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
