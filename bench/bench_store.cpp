// The cost of the saved-state calls the game makes every frame and every tap, on a real
// store file: a write that changes the value (a step of its own), steps of one and of eight
// changed keys, a write that changes nothing, and a read; and what a minute of idle play
// writes to the disk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "HeadlessGame.h"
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
        for (const char* key : keys::resetKeys) BXData(loom::director().settings()).setIt(key, 1);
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
        BXData(loom::director().settings()).setIt(keys::totalSecond, value);
    }
}
BENCHMARK(changedSetIt);

// One step of the game that changes keys, as a pick-up does (its flag and the inventory,
// up to eight keys): the writes and the one commit at the step's end.
void stepOfChangedKeys(benchmark::State& state) {
    BenchStore store;
    const auto count = static_cast<std::size_t>(state.range(0));
    int value = 0;
    for (auto _ : state) {
        value ^= 1;
        const loom::StoreStep step(loom::director().settings());
        for (std::size_t i = 0; i < count; ++i) BXData(loom::director().settings()).setIt(keys::resetKeys[i], value);
    }
}
BENCHMARK(stepOfChangedKeys)->Arg(1)->Arg(8);

// The frames that write nothing new: the step costs no more than its two calls.
void stepOfUnchangedKey(benchmark::State& state) {
    BenchStore store;
    BXData(loom::director().settings()).setIt(keys::totalSecond, 7);
    for (auto _ : state) {
        const loom::StoreStep step(loom::director().settings());
        BXData(loom::director().settings()).setIt(keys::totalSecond, 7);
    }
}
BENCHMARK(stepOfUnchangedKey);

void unchangedSetIt(benchmark::State& state) {
    BenchStore store;
    BXData(loom::director().settings()).setIt(keys::totalSecond, 7);
    for (auto _ : state) BXData(loom::director().settings()).setIt(keys::totalSecond, 7);
}
BENCHMARK(unchangedSetIt);

void itKey(benchmark::State& state) {
    BenchStore store;
    BXData(loom::director().settings()).setIt(keys::touchCnt, 3);
    for (auto _ : state) benchmark::DoNotOptimize(BXData(loom::director().settings()).itKey(keys::touchCnt));
}
BENCHMARK(itKey);

// One of this process's I/O counters (/proc/self/io): "wchar" counts the bytes handed to
// write calls, "write_bytes" those the kernel sends on to the disk.
std::uint64_t ioCounter(const std::string& name) {
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value)
        if (field == name + ":") return value;
    return 0;
}

// A minute of the game scene standing idle (3600 frames of virtual time) per iteration; a
// fixed count of iterations spans the store's occasional checkpoints at their real rate.
void idleMinuteWrites(benchmark::State& state) {
    HeadlessGame game;
    constexpr int framesPerMinute = 3600;
    std::uint64_t written = 0, sentToDisk = 0;
    for (auto _ : state) {
        const std::uint64_t writtenBefore = ioCounter("wchar"), sentBefore = ioCounter("write_bytes");
        for (int frame = 0; frame < framesPerMinute; ++frame) loom::director().drawFrame(HeadlessGame::frame);
        written += ioCounter("wchar") - writtenBefore;
        sentToDisk += ioCounter("write_bytes") - sentBefore;
    }
    state.counters["bytesWrittenPerMinute"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kAvgIterations);
    state.counters["bytesToDiskPerMinute"] = benchmark::Counter(static_cast<double>(sentToDisk), benchmark::Counter::kAvgIterations);
}
BENCHMARK(idleMinuteWrites)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
