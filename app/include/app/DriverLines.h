#pragma once
// The driver's command language: one command a line, parsed strictly, and the input commands
// (touches, waits, frames) played on the running engine. The script driver, the window's
// scripted run and the prover all speak it, so a line means the same to each.
//
//   const ScriptLine parsed = parseScriptLine("tap 60 145");
//   if (parsed.command) playInput(*parsed.command);
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "loom/Geometry.h"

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

// Text of a script quoted for an error message: at most its first 80 bytes, cut where a
// character begins (a line can be any length).
std::string quotedForError(std::string_view text);

// One frame of the virtual clock a script runs on.
inline constexpr double driverFrameSeconds = 1.0 / 60;

// Frames a wait of that many seconds runs: whole frames of 1/60 s, to the nearest.
std::uint64_t framesForSeconds(double seconds);

// The longest stretch one command may run, so a typo cannot hang the run for days.
inline constexpr double maxWaitSeconds = 24 * 60 * 60;

// Plays a touch, wait or frames command on the director, each touch phase followed by one
// frame; false for any other command, which is left to its caller.
bool playInput(const ScriptCommand& command);
