// The cost of the saved-state calls the game makes every frame and every tap, on a real
// store file: a write that changes the value, one that does not, and a read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "loom/Director.h"
#include "state/BXData.h"
#include "state/Keys.h"
#include "state/SqliteStore.h"

namespace {

// A store file in a fresh temporary folder, installed as the engine's store.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tg-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        loom::director().setSettings(std::make_unique<SqliteSettingsStore>(folder_ / "settings.sqlite3"));
        // A store as full as a late game: every progress key written once.
        for (const char* key : keys::resetKeys) BXData::shared().setIt(key, 1);
    }
    ~BenchStore() {
        loom::director().setSettings(std::make_unique<loom::MemorySettingsStore>());
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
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
