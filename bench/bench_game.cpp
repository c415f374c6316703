// The game scene standing idle: one frame of updates and actions with the per-frame play-time
// write to a real store file.
#include <benchmark/benchmark.h>

#include "TempFolder.h"
#include "app/Placeholders.h"
#include "game/BXGame.h"
#include "loom/Director.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"
#include "state/SqliteStore.h"

namespace {

// A headless game scene on a store file in a fresh temporary folder; removed afterwards.
class HeadlessGame {
public:
    HeadlessGame() {
        loom::Director& director = loom::director();
        director.reset();
        director.setSettings(openSettingsStore(folder_ / "settings.sqlite3"));
        director.createView("bench", {640, 1136});
        director.setDesignResolution({640, 1136}, loom::ResolutionPolicy::showAll);
        measureScreen(director.visibleSize());
        installPlaceholderSizes();
        BXData::shared().setIt(keys::continuePlay, 1);
        director.runWithScene(BXGame::createScene());
        director.drawFrame(frame);
    }
    ~HeadlessGame() { loom::director().reset(); }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    static constexpr double frame = 1.0 / 60;

private:
    TempFolder folder_;  // removed after the store is closed
};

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
        playSecond = static_cast<float>(static_cast<int>(playSecond)) + 0.99f;
        state.ResumeTiming();
        loom::director().drawFrame(HeadlessGame::frame);
    }
}
BENCHMARK(idleFrameWritingPlayTime)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
