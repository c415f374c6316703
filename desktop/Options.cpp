/*
 * Turns the argument list into a DesktopOptions, or into an exit status when the program is to
 * stop at once. The environment's language is filled in first, so that --lang can override it.
 * CLI11 then checks the words, the allowed values and the exclusions; rules that need the file
 * system or more than one option are checked by hand after that. The first error is written to err
 * and ends the work with no options set.
 */
#include "Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>

#include "state/SqliteStore.h"
#include "tg_version.h"

loom::Language languageFromEnvironment(const EnvironmentLookup& lookup) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // Calling an empty std::function throws, so without a lookup all three variables read as
        // unset.
        const char* value = lookup ? lookup(name) : nullptr;
        // With LC_ALL=C and LANG=ja_JP.UTF-8 the answer is English, since the first value decides
        // even if it names neither language; with LC_ALL set but empty, LANG is reached and gives
        // Japanese.
        if (value && *value) return std::string_view(value).starts_with("ja") ? loom::Language::japanese : loom::Language::english;
    }
    return loom::Language::english;
}

namespace {

// Beyond any real screen; keeps a typo from asking for a gigantic off-screen frame.
constexpr int maxFrameSide = 16384;

constexpr const char* emptyStoreError = "error: --store needs a file name (the path given is empty)\n";
constexpr const char* emptyScriptError = "error: --script needs a file name (or - for standard input)\n";

// One side of a frame, from 1 to maxFrameSide; nothing for any other text.
std::optional<int> parseSide(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "640px" stops at the p and is refused. A number too big for
    // an int comes back as an error, and 0 is refused while 16384 still passes.
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0 || value > maxFrameSide) return std::nullopt;
    return value;
}

}  // namespace

std::optional<loom::Size> parseFrameSize(std::string_view text) {
    // The split is at the first small x, so "640x1136x2" leaves "1136x2" as the height, which
    // parseSide refuses; "x1136" fails on its empty width.
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    const auto width = parseSide(text.substr(0, cross));
    const auto height = parseSide(text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return loom::Size{static_cast<float>(*width), static_cast<float>(*height)};
}

CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                             const EnvironmentLookup& lookup) {
    DesktopOptions options;
    options.language = languageFromEnvironment(lookup);

    // CLI11 writes the values here as plain text. An empty string means the option was not given,
    // except where app.count shows that it was given with an empty value.
    std::string script, store, language, platform, frame, scene, chart;
    std::vector<std::string> assets;

    CLI::App app{"Escape Game Tessel Grove: a room-escape game.", "tessel-grove"};
    app.set_version_flag("--version", std::string("tessel-grove ") + build_version::version + " (commit " + build_version::commit + ")",
                         "Print the version and the commit it was built from");
    auto* headless = app.add_flag("--headless", options.headless,
                                  "No window and no sound device; a virtual clock that moves only when the script says so");
    auto* window = app.add_flag("--window", options.window,
                                "Play the script in a real window: every frame drawn and paced as the window does, "
                                "the game clock stepping 1/60 s a frame as headless, the mouse ignored");
    app.add_option("--script", script, "Driver commands to play, one per line (- for standard input)");
    app.add_option("--store", store, "The saved-game file (default: " + defaultStorePath().string() + ")");
    app.add_option("--lang", language, "Language of every text (default from LC_ALL, LC_MESSAGES, LANG)")
        ->check(CLI::IsMember({"ja", "en"}));
    app.add_option("--platform", platform, "Launch as that device does (design resolution table)")
        ->check(CLI::IsMember({"android", "iphone", "ipad"}));
    app.add_option("--frame", frame, "Frame size in pixels, WxH (default 640x1136)");
    // Each --assets takes exactly one folder, so the word after it is read as an option again;
    // repeats add up in the order given.
    app.add_option("--assets", assets, "An asset folder searched before the default ones (repeatable)")
        ->expected(1)
        ->take_all()
        ->allow_extra_args(false);
    app.add_option("--scene", scene, "Start straight in that scene")->check(CLI::IsMember({"game"}));
    app.add_flag("--ads-ready", options.adsReady, "A rewarded video is always ready");
    app.add_flag("--show-hotspots", options.showHotspots, "Outline every tap area in the window");
    auto* prove = app.add_flag("--prove", options.prove,
                               "Prove the house: explore every state reachable from a new game (or from --store, "
                               "read only) and check that the escape stays reachable; exit 1 with a path on a fault");
    app.add_option("--chart", chart, "With --prove: write the puzzle-dependency chart to this SVG file");
    // The proof chooses its own moves and starting scene, so an option that steers a played game
    // cannot be combined with it.
    prove->excludes(window)->excludes(app.get_option("--script"))->excludes(app.get_option("--scene"));

    window->excludes(headless);
    // CLI11 reads "--store=" as the option with its value still to come: the next word would
    // become the path.
    for (int i = 1; i < argc; ++i) {
        // Only the bare word is caught here; "--store=a.db" goes on to CLI11 as usual.
        const std::string_view word = argv[i];
        if (word == "--store=") {
            err << emptyStoreError;
            return {.options = std::nullopt, .exitStatus = 2};
        }
        if (word == "--script=") {
            err << emptyScriptError;
            return {.options = std::nullopt, .exitStatus = 2};
        }
    }
    // CallForHelp and CallForVersion are themselves kinds of ParseError, so they are caught before
    // it; in the other order --help would end as an error with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return {.options = std::nullopt, .exitStatus = 0};
    } catch (const CLI::CallForVersion&) {
        out << app.version() << '\n';
        return {.options = std::nullopt, .exitStatus = 0};
    } catch (const CLI::ParseError& error) {
        err << "error: " << error.what() << "\nRun with --help for more information.\n";
        return {.options = std::nullopt, .exitStatus = 2};
    }

    if (!frame.empty()) {
        const auto size = parseFrameSize(frame);
        if (!size) {
            err << "error: --frame: \"" << frame << "\" is not WxH with whole numbers from 1 to " << maxFrameSide
                << " (e.g. 640x1136)\n";
            return {.options = std::nullopt, .exitStatus = 2};
        }
        options.frameSize = *size;
    }
    for (const std::string& folder : assets) {
        // With an error_code the test does not throw: a path that cannot be looked at counts as no
        // folder.
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            err << "error: --assets: \"" << folder << "\" is not a folder\n";
            return {.options = std::nullopt, .exitStatus = 2};
        }
        options.assets.emplace_back(folder);
    }
    if (!script.empty()) options.script = script;
    // The count tells --script "" from no --script at all; both leave the string empty.
    if (app.count("--script") && script.empty()) {
        err << emptyScriptError;
        return {.options = std::nullopt, .exitStatus = 2};
    }
    // Comes after options.script is settled, because it asks whether there is a script.
    if (options.window && !options.script) {
        err << "error: --window plays a script: it needs --script FILE (or - for standard input)\n";
        return {.options = std::nullopt, .exitStatus = 2};
    }
    if (!store.empty()) options.store = store;
    if (app.count("--store") && store.empty()) {
        err << emptyStoreError;
        return {.options = std::nullopt, .exitStatus = 2};
    }
    if (app.count("--chart")) {
        if (!options.prove) {
            err << "error: --chart is drawn from the proof: it needs --prove\n";
            return {.options = std::nullopt, .exitStatus = 2};
        }
        // The bare name ".svg" has four characters and is refused; "a.svg" has five and passes.
        if (chart.size() <= 4 || !chart.ends_with(".svg")) {
            err << "error: --chart needs a file name ending in .svg\n";
            return {.options = std::nullopt, .exitStatus = 2};
        }
        options.chart = chart;
    }
    // IsMember has let only "ja" and "en" through, so whatever is not "ja" is English; without
    // --lang the environment's choice stays.
    if (!language.empty()) options.language = language == "ja" ? loom::Language::japanese : loom::Language::english;
    // Without --platform none of these three match and the platform stays Platform::other.
    if (platform == "android") options.platform = loom::Platform::android;
    if (platform == "iphone") options.platform = loom::Platform::iphone;
    if (platform == "ipad") options.platform = loom::Platform::ipad;
    if (scene == "game") options.firstScene = FirstScene::game;
    return {.options = std::move(options), .exitStatus = 0};
}
