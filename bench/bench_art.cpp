// The art build: the whole picture set drawn from nothing on two cores, one changed source
// drawn again, and the size of the set. The tool runs as the build runs it, a process of its
// own, pinned to two processors.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int cores = 2;

// Runs the tool on two processors with two threads; its exit status.
int drawArt(const fs::path& svg, const fs::path& out) {
    const std::string jobs = std::to_string(cores);
    const std::vector<std::string> words{TG_ART_TOOL, "--svg", svg.string(), "--manifest", TG_MANIFEST, "--out", out.string(), "--jobs", jobs};
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < cores; ++cpu) CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::uintmax_t bytesOf(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

void BM_ArtFromNothingOnTwoCores(benchmark::State& state) {
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempFolder out;
        state.ResumeTiming();
        if (drawArt(TG_ART_SOURCES, out.path()) != 0) state.SkipWithError("the art tool failed");
        state.PauseTiming();
        bytes = bytesOf(out.path());
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ArtFromNothingOnTwoCores)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The kitchen's shared pieces are used by most of its views: the worst one source there is.
void BM_ArtAfterOneChangedSource(benchmark::State& state) {
    TempFolder work;
    const fs::path svg = work.path() / "svg", out = work.path() / "out";
    fs::copy(TG_ART_SOURCES, svg, fs::copy_options::recursive);
    if (drawArt(svg, out) != 0) state.SkipWithError("the art tool failed");
    for (auto _ : state) {
        state.PauseTiming();
        fs::last_write_time(svg / "kitchen-pieces.svg", fs::file_time_type::clock::now());
        state.ResumeTiming();
        if (drawArt(svg, out) != 0) state.SkipWithError("the art tool failed");
    }
}
BENCHMARK(BM_ArtAfterOneChangedSource)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
