#pragma once
// The script driver: plays driver commands against the running engine, one per line,
// and reports what the game shows as JSON on its output stream.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "loom/Geometry.h"

class DesktopHost;

struct ScriptCommand {
    enum class Kind {
        tap,
        down,
        move,
        up,
        wait,
        frames,
        dump,
        tree,
        screenshot,
        quit
    };
    Kind kind = Kind::quit;
    loom::Vec2 point{};        // tap, down, move, up
    double seconds = 0;        // wait
    std::uint64_t frames = 0;  // frames
    std::string path;          // screenshot
    bool operator==(const ScriptCommand&) const = default;
};

// One parsed line: a command, nothing (blank or comment), or what is wrong with it.
struct ScriptLine {
    std::optional<ScriptCommand> command;
    std::string error;
    bool ok() const { return error.empty(); }
};

ScriptLine parseScriptLine(std::string_view line);

// Frames a wait of that many seconds runs: whole frames of 1/60 s, to the nearest.
std::uint64_t framesForSeconds(double seconds);

// The longest stretch one command may run, so a typo cannot hang the run for days.
inline constexpr double maxWaitSeconds = 24 * 60 * 60;

// Driver numbers printed with three decimals at most, -0 as 0.
double roundedForDump(double value);

class ScriptDriver {
public:
    static constexpr double frameSeconds = 1.0 / 60;
    // Writes a screenshot; returns "" or what went wrong.
    using ScreenshotWriter = std::function<std::string(const std::string& path)>;

    ScriptDriver(std::ostream& out, std::ostream& err, DesktopHost* host = nullptr);

    // Plays the script to its end or to quit: 0; a bad line: 2; a command that failed: 1.
    int run(std::istream& script);
    // Runs one command; returns "" or what went wrong.
    std::string execute(const ScriptCommand& command);

    nlohmann::ordered_json dump();
    nlohmann::ordered_json tree();

    void setScreenshotWriter(ScreenshotWriter writer) { screenshot_ = std::move(writer); }

private:
    void runFrames(std::uint64_t count);
    // Flushed at once: a reader on a pipe sees each line as its command ends.
    void printLine(const std::string& line);

    std::ostream& out_;
    std::ostream& err_;
    DesktopHost* host_;
    ScreenshotWriter screenshot_;
};

// The default screenshot writer: the SDL back end's off-screen drawing, when built in.
std::string writeScreenshot(const std::string& path);
