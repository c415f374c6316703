#pragma once
// Saved games cut from the player's walkthrough, and driver lines played by the program.
//
//   TempFolder folder;
//   const auto store = folder.path() / "stage12.sqlite3";
//   cutAtStage(12, store);                       // the walkthrough played up to stage 12's end
//   prove::Options options{.start = readStoreSnapshot(store), .fromNewGame = false};
//   const prove::Result result = prove::prove(options);
//   const ProgramRun run = playLines(result.fault->path, store);   // the driver on a copy
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Program.h"
#include "Prover.h"
#include "TempFolder.h"
#include "loom/Log.h"
#include "state/StoreSnapshot.h"

struct ProgramRun {
    int status = 0;
    std::string out, err;
};

inline ProgramRun runTesselGrove(const std::vector<std::string>& arguments, const std::string& input = "") {
    std::vector<std::string> words{"tessel-grove"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<const char*> argv;
    argv.reserve(words.size());
    for (const std::string& word : words) argv.push_back(word.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    // The prover and the headless game ask for pictures that are not there.
    loom::setLogSink([](loom::LogPriority, std::string_view, std::string_view, void*) {}, nullptr);
    ProgramRun run;
    run.status = runProgram(static_cast<int>(argv.size()), argv.data(), in, out, err,
                            [](const char* name) -> const char* { return std::string_view(name) == "LANG" ? "C.UTF-8" : nullptr; });
    loom::setLogSink(nullptr, nullptr);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Lines played headless on that store (a new game when it does not exist), straight into
// the game scene, then one dump.
inline ProgramRun playLines(const std::vector<std::string>& lines, const std::filesystem::path& store) {
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    script += "dump\n";
    return runTesselGrove({"--headless", "--script", "-", "--store", store.string(), "--scene", "game"}, script);
}

// The walkthrough's lines up to the dump that ends stage `stage` (0: none).
inline std::vector<std::string> walkthroughUpTo(int stage) {
    std::ifstream file(TG_WALKTHROUGH_SCRIPT);
    if (!file) throw std::runtime_error("cannot read the walkthrough");
    std::vector<std::string> lines;
    int dumps = 0;
    for (std::string line; dumps < stage && std::getline(file, line);) {
        if (line == "dump") {
            ++dumps;
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

// A saved game at the end of a hint stage, as the player's walkthrough leaves it.
inline void cutAtStage(int stage, const std::filesystem::path& store) {
    const ProgramRun run = playLines(walkthroughUpTo(stage), store);
    if (run.status != 0) throw std::runtime_error("the walkthrough stopped: " + run.err);
}

inline int intIn(const StoreSnapshot& keys, const std::string& key) {
    const auto found = keys.find(key);
    return found == keys.end() ? 0 : loom::storedAsInt(found->second);
}

inline std::vector<std::string> inventoryIn(const StoreSnapshot& keys) {
    std::vector<std::string> entries;
    for (int i = 0; i < intIn(keys, "arrPartsSize"); ++i) {
        const auto found = keys.find("parts" + std::to_string(i));
        entries.push_back(found == keys.end() ? "" : loom::storedAsString(found->second));
    }
    return entries;
}
