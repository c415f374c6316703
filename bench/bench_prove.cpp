// The whole proof from a new game: every reachable state explored and checked, on as many
// threads as the process may run on (at most prove::maxThreads). Reports the states, moves
// and runs of the game, states per second, the threads and the peak resident size of the
// process.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

#include "prover/Prover.h"

namespace {

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux gives kilobytes
}

void proofFromANewGame(benchmark::State& state) {
    prove::Result result;
    double seconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        result = prove::prove({.start = prove::newGame()});
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (result.fault) {
            state.SkipWithError(("not proved: " + result.fault->what).c_str());
            return;
        }
    }
    state.counters["states"] = static_cast<double>(result.states);
    state.counters["moves"] = static_cast<double>(result.moves);
    state.counters["runs"] = static_cast<double>(result.runs);
    state.counters["threads"] = static_cast<double>(result.threads);
    state.counters["seconds"] = seconds;
    state.counters["states_per_s"] = static_cast<double>(result.states) / seconds;
    state.counters["peak_MB"] = peakResidentMegabytes();
}

BENCHMARK(proofFromANewGame)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
