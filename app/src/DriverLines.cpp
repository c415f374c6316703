/*
 * Turns a script line into a checked command and plays the input commands on the director.
 * parseScriptLine() looks the first word up in commandForms, and the row found there decides how
 * the other words are checked; a mistake comes back as a message with no command. playInput() then
 * turns touches, waits and counts into frames of one fixed length, so the time the game sees does
 * not depend on the wall clock. The limits on coordinates, seconds and frames are applied in
 * parsing only, so a command filled in by hand must keep to them itself.
 */
#include "app/DriverLines.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "loom/Director.h"
#include "loom/Numbers.h"

namespace {

using Kind = ScriptCommand::Kind;

// What has to follow a command's name; parseScriptLine() has one checking branch for each value.
enum class Arguments {
    none,
    point,
    seconds,
    count,
    path
};

struct CommandForm {
    std::string_view name;
    Kind kind;
    Arguments arguments;
};

// A new command needs a Kind, a row here and a case in playInput(). Names must differ, because the
// lookup runs through the whole table and a later duplicate would win. They match as whole words
// and by case, so "Tap" is unknown.
constexpr std::array commandForms{
    CommandForm{.name = "tap", .kind = Kind::tap, .arguments = Arguments::point},
    CommandForm{.name = "down", .kind = Kind::down, .arguments = Arguments::point},
    CommandForm{.name = "move", .kind = Kind::move, .arguments = Arguments::point},
    CommandForm{.name = "up", .kind = Kind::up, .arguments = Arguments::point},
    CommandForm{.name = "wait", .kind = Kind::wait, .arguments = Arguments::seconds},
    CommandForm{.name = "frames", .kind = Kind::frames, .arguments = Arguments::count},
    CommandForm{.name = "dump", .kind = Kind::dump, .arguments = Arguments::none},
    CommandForm{.name = "tree", .kind = Kind::tree, .arguments = Arguments::none},
    CommandForm{.name = "screenshot", .kind = Kind::screenshot, .arguments = Arguments::path},
    CommandForm{.name = "quit", .kind = Kind::quit, .arguments = Arguments::none},
};

// Far outside any screen, and well inside what a float holds exactly enough.
constexpr double maxCoordinate = 100000;

// The same stretch as the longest wait: 86400 seconds at 60 frames each make 5184000 frames.
const std::uint64_t maxFrames = static_cast<std::uint64_t>(maxWaitSeconds * 60);

// Unlike std::isspace, this does not depend on the locale and accepts negative char values, which
// the bytes of non-ASCII text can be. Counting '\r' lets lines with Windows endings parse like the
// others.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The words are views into the caller's text and last only as long as it does. Trimming at the top
// of each round makes a run of spaces count as one gap, and leaves a non-space in front, so each
// round takes at least one character and the loop ends.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    while (true) {
        text = trim(text);
        if (text.empty()) return result;
        std::size_t end = 0;
        while (end < text.size() && !isSpace(text[end])) ++end;
        result.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

// The whole word must be a finite decimal number; "12abc", "inf" and "" are not.
std::optional<double> parseNumber(std::string_view word) { return loom::parseDecimal(word); }

// from_chars stops quietly at the first character that is no digit, so the end is compared as
// well: "12x" is refused. Signs are refused too, "+5" like "-5", and a number too big for 64 bits
// comes back as an error.
std::optional<std::uint64_t> parseCount(std::string_view word) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

ScriptLine failure(std::string what) { return {.command = std::nullopt, .error = std::move(what)}; }

}  // namespace

// A script line can be any length; an error shows no more than its first 80 bytes, cut
// where a character begins.
std::string quotedForError(std::string_view text) {
    constexpr std::size_t shown = 80;
    if (text.size() <= shown) return "\"" + std::string(text) + "\"";
    // text is longer than 80 bytes here, so text[cut] exists. A UTF-8 continuation byte has the
    // top bits 10; stepping back over these finds the byte that begins the character. If one fills
    // bytes 79 to 81, cut goes from 80 to 79 and the character is left out whole.
    std::size_t cut = shown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(text.substr(0, cut)) + "\"...";
}

ScriptLine parseScriptLine(std::string_view line) {
    const std::string_view text = trim(line);
    // Neither a command nor an error, so ok() holds with nothing to play. It also ensures that
    // parts has a first word below. A '#' later in the line is ordinary text.
    if (text.empty() || text.front() == '#') return {};
    const std::vector<std::string_view> parts = words(text);
    const std::string_view name = parts.front();

    const CommandForm* form = nullptr;
    for (const CommandForm& candidate : commandForms)
        if (candidate.name == name) form = &candidate;
    if (!form) return failure("unknown command " + quotedForError(name));

    ScriptCommand command;
    command.kind = form->kind;
    const std::size_t given = parts.size() - 1;
    const std::string commandName(name);
    switch (form->arguments) {
        case Arguments::none:
            if (given != 0) return failure(commandName + " takes no arguments");
            break;
        case Arguments::point: {
            if (given != 2) return failure(commandName + " needs two numbers, X and Y");
            float coordinates[2] = {};
            for (int i = 0; i < 2; ++i) {
                const std::string_view word = parts[static_cast<std::size_t>(i) + 1];
                const auto value = parseNumber(word);
                if (!value) return failure(quotedForError(word) + " is not a number");
                // Compared as a double, before the narrowing to float. The limit itself is allowed
                // on both sides.
                if (std::fabs(*value) > maxCoordinate)
                    return failure(quotedForError(word) + " is out of range (coordinates lie within ±" +
                                   std::to_string(static_cast<int>(maxCoordinate)) + ")");
                coordinates[i] = static_cast<float>(*value);
            }
            command.point = {coordinates[0], coordinates[1]};
            break;
        }
        case Arguments::seconds: {
            if (given != 1) return failure("wait needs one number of seconds");
            const auto seconds = parseNumber(parts[1]);
            if (!seconds) return failure(quotedForError(parts[1]) + " is not a number");
            // Both ends are allowed; a wait of 0 is valid and draws no frame.
            if (*seconds < 0 || *seconds > maxWaitSeconds)
                return failure("wait needs seconds from 0 to " + std::to_string(static_cast<int>(maxWaitSeconds)));
            command.seconds = *seconds;
            break;
        }
        case Arguments::count: {
            if (given != 1) return failure("frames needs one whole number");
            const auto count = parseCount(parts[1]);
            if (!count) return failure(quotedForError(parts[1]) + " is not a whole number");
            if (*count > maxFrames) return failure("frames needs a count from 0 to " + std::to_string(maxFrames));
            command.frames = *count;
            break;
        }
        case Arguments::path: {
            // The rest of the line, so that file names may contain spaces.
            const std::string_view path = trim(text.substr(name.size()));
            // More than 4 characters, so ".png" with nothing before it is refused, as is a missing
            // name, which arrives here empty. The ending is matched by case: "a.PNG" fails.
            if (path.size() <= 4 || !path.ends_with(".png")) return failure("screenshot needs a file name ending in .png");
            command.path = std::string(path);
            break;
        }
    }
    return {.command = std::move(command), .error = {}};
}

std::uint64_t framesForSeconds(double seconds) {
    // Written as a negation so that NaN, for which every comparison is false, gives 0 frames just
    // as zero and negative values do.
    if (!(seconds > 0)) return 0;
    // 0.2 s gives 12 frames; 0.01 s is 0.6 of a frame and becomes 1, while 0.008 s is 0.48 and
    // becomes 0.
    return static_cast<std::uint64_t>(std::llround(seconds * 60));
}

bool playInput(const ScriptCommand& command) {
    loom::Director& director = loom::director();
    auto runFrames = [&director](std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i) director.drawFrame(driverFrameSeconds);
    };
    switch (command.kind) {
        // Both phases reach the director before the one frame is drawn, so a tap takes a single
        // frame, where "down" and then "up" take two with a frame between them.
        case Kind::tap:
            director.touchBegan(command.point);
            director.touchEnded(command.point);
            runFrames(1);
            return true;
        case Kind::down:
            director.touchBegan(command.point);
            runFrames(1);
            return true;
        case Kind::move:
            director.touchMoved(command.point);
            runFrames(1);
            return true;
        case Kind::up:
            director.touchEnded(command.point);
            runFrames(1);
            return true;
        case Kind::wait: runFrames(framesForSeconds(command.seconds)); return true;
        case Kind::frames: runFrames(command.frames); return true;
        case Kind::dump:
        case Kind::tree:
        case Kind::screenshot:
        case Kind::quit: return false;
    }
    // Reached only by a Kind value outside the enumerators, which is left to the caller like the
    // commands above.
    return false;
}
