// Driver scripts: every line through parseScriptLine, then the whole script played by the
// headless driver against the game as `--headless --script` plays it (without asset folders,
// with its progress in memory). A line is a command in range or one short message, and
// the game takes any taps and waits without fault.
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "DesktopHost.h"
#include "FuzzSupport.h"
#include "ScriptDriver.h"
#include "app/AppDelegate.h"
#include "app/FreshStart.h"
#include "app/HeadlessEngine.h"
#include "loom/Director.h"
#include "loom/Settings.h"
#include "loom/Utf8.h"
#include "platform/BXNative.h"

namespace {

using Kind = ScriptCommand::Kind;

// Frames one input may play: enough to enter the game and look around, and an input still
// costs milliseconds. A script that waits longer is played up to the line that would pass it.
constexpr std::uint64_t frameBudget = 600;

// What the line asks the driver to play, in frames.
std::uint64_t framesOf(const ScriptCommand& command) {
    switch (command.kind) {
        case Kind::wait: return framesForSeconds(command.seconds);
        case Kind::frames: return command.frames;
        case Kind::tap:
        case Kind::down:
        case Kind::move:
        case Kind::up: return 1;
        default: return 0;
    }
}

void checkLine(std::string_view line, const ScriptLine& parsed) {
    if (!parsed.ok()) {
        if (parsed.command) tg_fuzz::fault("a line both failed and gave a command");
        // Quoted words are cut to 80 bytes, so a message stays short whatever the line.
        if (parsed.error.size() > 200) tg_fuzz::fault("a message of " + std::to_string(parsed.error.size()) + " bytes for one line");
        if (loom::isValidUtf8(line) && !loom::isValidUtf8(parsed.error)) tg_fuzz::fault("a UTF-8 line gave a message that is not UTF-8");
        return;
    }
    if (!parsed.command) return;
    const ScriptCommand& command = *parsed.command;
    if (!std::isfinite(command.point.x) || !std::isfinite(command.point.y) || std::fabs(command.point.x) > 100000 ||
        std::fabs(command.point.y) > 100000)
        tg_fuzz::fault("a point outside the screen's range was taken");
    if (!(command.seconds >= 0 && command.seconds <= maxWaitSeconds)) tg_fuzz::fault("a wait outside 0..24 h was taken");
    if (command.frames > static_cast<std::uint64_t>(maxWaitSeconds * 60)) tg_fuzz::fault("a frame count over 24 h was taken");
    if (command.kind == Kind::screenshot && !command.path.ends_with(".png")) tg_fuzz::fault("a screenshot name without .png was taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);

    // The lines as std::getline hands them to the driver, up to the budget's end.
    std::string played;
    std::uint64_t frames = 0;
    bool stops = false;
    std::istringstream lines{std::string(script)};
    for (std::string line; std::getline(lines, line);) {
        const ScriptLine parsed = parseScriptLine(line);
        checkLine(line, parsed);
        if (stops) continue;
        if (parsed.command) {
            frames += framesOf(*parsed.command);
            if (frames > frameBudget) {
                stops = true;
                continue;
            }
        }
        played += line + '\n';
        if (!parsed.ok() || (parsed.command && parsed.command->kind == Kind::quit)) stops = true;
    }

    const QuietLog quiet;
    prepareHeadlessEngine("fuzz", loom::Language::english);
    loom::director().setSettings(std::make_unique<loom::MemorySettingsStore>());
    auto host = std::make_shared<DesktopHost>();
    host->setLauncher([](const std::vector<std::string>&) -> bool { tg_fuzz::fault("a played script started a program"); });
    BXNative::setHost(host);
    const bool fromGameScene = script.starts_with(tg_fuzz::gameSceneLine) &&
                               (script.size() == tg_fuzz::gameSceneLine.size() || script[tg_fuzz::gameSceneLine.size()] == '\n');
    AppDelegate application({.firstScene = fromGameScene ? FirstScene::game : FirstScene::standard});
    application.didFinishLaunching();

    std::ostringstream out, err;
    ScriptDriver driver(out, err, host.get());
    // Never a file from a fuzzed name.
    driver.setScreenshotWriter([](const std::string&) { return std::string(); });
    std::istringstream in(played);
    const int status = driver.run(in);
    if (status != 0 && status != 2) tg_fuzz::fault("the driver ended with " + std::to_string(status) + " on commands that cannot fail");
    if ((status == 2) != !err.str().empty()) tg_fuzz::fault("a refused line was not said, or something else was: " + err.str());

    loom::director().settings().flush();
    freshStart();
    return 0;
}
