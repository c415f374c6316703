#pragma once
// The house walked headless: the player's script played in-process, and every view and lock
// panel built in two worlds (a new game, and one where every progress flag is set). What was
// seen feeds the picture manifest and the catalogue checks.
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "loom/Application.h"

// The player's script and the committed manifest, as this build knows them.
std::filesystem::path walkthroughScriptPath();
std::filesystem::path manifestPath();

// One run of the script: its exit status, what it printed, what went wrong.
struct ScriptRun {
    int status = 0;
    std::string out, err;
};
// Runs tessel-grove on the script: headless, straight into the game scene, on a fresh
// store file in a temporary folder.
ScriptRun playScript(const std::filesystem::path& script, loom::Language language);

struct SeenHotspot {
    int tag = 0;
    int kind = 0;   // hotspot_kind::detail or hotspot_kind::lock
    int where = 0;  // the detail id, or the main view's code
    bool operator<(const SeenHotspot& other) const {
        return std::tie(tag, kind, where) < std::tie(other.tag, other.kind, other.where);
    }
};

struct HouseWalk {
    std::set<std::string> pictures;  // every picture file the game scene asked for
    std::set<SeenHotspot> hotspots;  // every hotspot laid, with where it lay
};

// Builds every main view and every detail id that has content, in both worlds, and steps
// every element of every lock panel through all its values.
HouseWalk walkEveryView();
// The pictures the game scene asks for while the script is played (in-process, with no
// asset folders, so that every picture is a placeholder and recorded by name).
std::set<std::string> picturesOfScript(const std::filesystem::path& script, loom::Language language);

// The manifest's lines: every picture of both, sorted, each once.
std::vector<std::string> manifestLines(const std::filesystem::path& script);
