#pragma once
// The command line of tessel-grove.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppDelegate.h"
#include "loom/Application.h"
#include "loom/Geometry.h"

struct DesktopOptions {
    bool headless = false;
    bool window = false;                         // the script plays in a real window
    std::optional<std::string> script;           // "-" reads standard input
    std::optional<std::filesystem::path> store;  // unset: the player's default store
    loom::Language language = loom::Language::english;
    loom::Platform platform = loom::Platform::other;
    loom::Size frameSize = gameFrameSize;
    std::vector<std::filesystem::path> assets;  // searched before the default folders
    FirstScene firstScene = FirstScene::standard;
    bool adsReady = false;
    bool showHotspots = false;
    bool prove = false;                          // explore every reachable state instead of playing
    std::optional<std::filesystem::path> chart;  // with prove: the dependency chart, an SVG file
};

// Looks an environment variable up; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides; a value
// beginning "ja" means Japanese, anything else (or nothing) English.
loom::Language languageFromEnvironment(const EnvironmentLookup& lookup);

// "WxH" with whole positive numbers, e.g. "640x1136".
std::optional<loom::Size> parseFrameSize(std::string_view text);

struct CommandLine {
    std::optional<DesktopOptions> options;  // unset: stop with exitStatus
    int exitStatus = 0;
};

// Help goes to out; errors to err, with exit status 2.
CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                             const EnvironmentLookup& lookup);
