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

#include "ProgramRun.h"
#include "TempFolder.h"
#include "app/HeadlessEngine.h"
#include "loom/Log.h"
#include "prover/Prover.h"
#include "state/StoreSnapshot.h"

// The program as the command line runs it, its missing pictures unsaid: the prover and the
// headless game ask for pictures that are not there.
inline ProgramRun runQuietly(const std::vector<std::string>& arguments, const std::string& input = "") {
    const QuietLog quiet;
    return runTesselGrove(arguments, input);
}

// Lines played headless on that store (a new game when it does not exist), straight into
// the game scene, then one dump.
inline ProgramRun playLines(const std::vector<std::string>& lines, const std::filesystem::path& store) {
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    script += "dump\n";
    return runQuietly({"--headless", "--script", "-", "--store", store.string(), "--scene", "game"}, script);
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
