// The whole game from a new game to the escape: the player's script (scripts/walkthrough.txt,
// about two minutes of game time) played by the headless program on a fresh store file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "Program.h"
#include "TempFolder.h"
#include "loom/Log.h"

namespace {

// TG_WALKTHROUGH_SCRIPT overrides the repository's script (found beside this file's folder).
std::string scriptPath() {
    if (const char* path = std::getenv("TG_WALKTHROUGH_SCRIPT"); path && *path) return path;
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "scripts" / "walkthrough.txt").string();
}

void walkthrough(benchmark::State& state, const char* language) {
    // Every picture is a placeholder here; their warnings would only cost time.
    loom::setLogSink([](loom::LogPriority, std::string_view, std::string_view, void*) {}, nullptr);
    const std::string script = scriptPath();
    for (auto _ : state) {
        state.PauseTiming();
        TempFolder folder;
        const std::string store = (folder.path() / "settings.sqlite3").string();
        const char* argv[] = {"tessel-grove", "--headless", "--script", script.c_str(), "--store", store.c_str(),
                              "--lang", language, "--scene", "game"};
        std::istringstream in;
        std::ostringstream out, err;
        state.ResumeTiming();

        const int status = runProgram(static_cast<int>(std::size(argv)), argv, in, out, err,
                                      [](const char*) -> const char* { return nullptr; });

        state.PauseTiming();
        if (status != 0 || out.str().find("\"scene\":\"end\"") == std::string::npos) {
            state.SkipWithError(("the walkthrough did not reach the ending: " + err.str()).c_str());
            break;
        }
        state.ResumeTiming();
    }
    loom::setLogSink(nullptr, nullptr);
}

BENCHMARK_CAPTURE(walkthrough, english, "en")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(walkthrough, japanese, "ja")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
