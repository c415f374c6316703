// The cost of the saved-state calls the game makes every frame and every tap, on a real
// store file: a write that changes the value, one that does not, and a read.
#include <benchmark/benchmark.h>

#include <memory>

#include "TempFolder.h"
#include "loom/Director.h"
#include "state/BXData.h"
#include "state/Keys.h"
#include "state/SqliteStore.h"

namespace {

// A store file in a fresh temporary folder, installed as the engine's store.
class BenchStore {
public:
    BenchStore() {
        loom::director().setSettings(std::make_unique<SqliteSettingsStore>(folder_ / "settings.sqlite3"));
        // A store as full as a late game: every progress key written once.
        for (const char* key : keys::resetKeys) BXData::shared().setIt(key, 1);
    }
    ~BenchStore() { loom::director().setSettings(std::make_unique<loom::MemorySettingsStore>()); }

private:
    TempFolder folder_;  // removed after the store is closed
};

void changedSetIt(benchmark::State& state) {
    BenchStore store;
    int value = 0;
    for (auto _ : state) {
        value ^= 1;
        BXData::shared().setIt(keys::totalSecond, value);
    }
}
BENCHMARK(changedSetIt);

void unchangedSetIt(benchmark::State& state) {
    BenchStore store;
    BXData::shared().setIt(keys::totalSecond, 7);
    for (auto _ : state) BXData::shared().setIt(keys::totalSecond, 7);
}
BENCHMARK(unchangedSetIt);

void itKey(benchmark::State& state) {
    BenchStore store;
    BXData::shared().setIt(keys::touchCnt, 3);
    for (auto _ : state) benchmark::DoNotOptimize(BXData::shared().itKey(keys::touchCnt));
}
BENCHMARK(itKey);

}  // namespace

BENCHMARK_MAIN();
