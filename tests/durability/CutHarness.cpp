#include "CutHarness.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "HouseWalk.h"
#include "app/AppDelegate.h"
#include "app/FreshStart.h"
#include "game/BXGame.h"
#include "game/ItemLedger.h"
#include "game/SceneNames.h"
#include "loom/Director.h"
#include "loom/Log.h"
#include "loom/Settings.h"
#include "state/Keys.h"
#include "state/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

std::string value(const SavedKeys& keys, const char* key) {
    const auto it = keys.find(key);
    return it == keys.end() ? std::string() : it->second;
}

BXGame* gameLayer() {
    const loom::Ref<loom::Scene> scene = loom::director().runningScene();
    if (!scene || scene->name() != scene_names::game) return nullptr;
    return dynamic_cast<BXGame*>(scene->childByName("base").get());
}

// A modal layer other than the how-to (which a relaunch shows again while "continuePlay" is 0)
// and the item close-up (which the harness opens again).
bool hasModalLayer(const loom::Node& node) {
    for (const loom::Ref<loom::Node>& child : node.children()) {
        if (!child->visible()) continue;
        for (const layer_names::Reported& layer : layer_names::all)
            if (child->name() == layer.nodeName && layer.nodeName != layer_names::howTo &&
                layer.nodeName != layer_names::closeUp)
                return true;
        if (hasModalLayer(*child)) return true;
    }
    return false;
}

bool showsHowTo(const loom::Node& node) {
    for (const loom::Ref<loom::Node>& child : node.children())
        if (child->visible() && (child->name() == layer_names::howTo || showsHowTo(*child))) return true;
    return false;
}

// The player stands where a relaunch puts them, in a close-up of that main view, or with an
// item's close-up open over either: nothing running, nothing else open.
bool standsWhereARelaunchPuts() {
    BXGame* game = gameLayer();
    // A timed step still to come on the layer (an event's, a pause before a view) is lost
    // with the scene.
    if (!game || game->runningActionCount() != 0) return false;
    loom::SettingsStore& store = loom::director().settings();
    if (store.getInt(keys::noTouch) != 0) return false;
    if (game->closeUpPicture()) {
        if (store.getInt(keys::isModalPartsShow) != 1 || game->showingSlot() == noSlot) return false;
    } else {
        if (store.getInt(keys::isModalPartsShow) != 0 || game->selectedSlot() != noSlot) return false;
        if (!store.getString(keys::selectedParts).empty() || !store.getString(keys::showingParts).empty()) return false;
    }
    return !hasModalLayer(*loom::director().runningScene());
}

// The command of a line the harness writes itself: one that does not parse is its own fault.
ScriptCommand commandOf(const std::string& line) {
    const ScriptLine parsed = parseScriptLine(line);
    if (!parsed.command) throw std::logic_error("not a driver command: " + line);
    return *parsed.command;
}

void tapSlot(ScriptDriver& driver, int slot) {
    const double x = (slot + 1) * 640.0 / 7 + 45;
    driver.execute(commandOf("tap " + std::to_string(x) + " 905"));
}

std::unique_ptr<AppDelegate>& application() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}

void runFrames(int count) {
    for (int i = 0; i < count; ++i) loom::director().drawFrame(static_cast<float>(ScriptDriver::frameSeconds));
}

bool inTheEnding() {
    const loom::Ref<loom::Scene> scene = loom::director().runningScene();
    return scene && scene->name() == scene_names::end;
}

}  // namespace

namespace {
int quietDepth = 0;  // quiet logs nest: only the outermost gives the log back
}

QuietLog::QuietLog() {
    if (quietDepth++ == 0) loom::setLogSink([](loom::LogPriority, std::string_view, std::string_view, void*) {}, nullptr);
}
QuietLog::~QuietLog() {
    if (--quietDepth == 0) loom::setLogSink(nullptr, nullptr);
}

SavedKeys savedKeys(loom::SettingsStore& store) {
    SavedKeys keys;
    store.forEach([&keys](const std::string& key, const loom::StoredValue& value) {
        keys[key] = std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : std::get<std::string>(value);
    });
    return keys;
}

SavedKeys progressOf(const SavedKeys& keys) {
    SavedKeys progress = keys;
    // Rewritten by every scene set-up, counted, or the clock (the position is matched on its own).
    for (const char* key : keys::volatileKeys) progress.erase(key);
    // Entries past the count are never read.
    const int count = std::atoi(value(keys, keys::arrPartsSize).c_str());
    for (auto it = progress.begin(); it != progress.end();) {
        const std::string& key = it->first;
        if (key.starts_with("parts") && key.size() > 5 && std::all_of(key.begin() + 5, key.end(), ::isdigit) &&
            std::stoi(key.substr(5)) >= count)
            it = progress.erase(it);
        else
            ++it;
    }
    // An absent key and one holding 0 or "" read the same.
    for (auto it = progress.begin(); it != progress.end();) {
        if (it->second.empty() || it->second == "0") it = progress.erase(it);
        else ++it;
    }
    return progress;
}

std::string describeDifference(const SavedKeys& expected, const SavedKeys& found) {
    std::string text;
    for (const auto& [key, want] : expected)
        if (value(found, key.c_str()) != want) text.append(" ").append(key).append("=").append(want).append("→").append(value(found, key.c_str()));
    for (const auto& [key, got] : found)
        if (!expected.contains(key)) text.append(" ").append(key).append("=→").append(got);
    return text.empty() ? " (none)" : text;
}

std::vector<ScriptStep> walkthroughSteps() {
    std::ifstream file(walkthroughScriptPath());
    if (!file) throw std::runtime_error("cannot read " + walkthroughScriptPath().string());
    const std::regex stageComment(R"(^# stage (\d+): .+)");
    std::vector<ScriptStep> steps;
    int stage = 0;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::smatch match;
        if (std::regex_match(line, match, stageComment)) stage = std::stoi(match[1]);
        const ScriptLine parsed = parseScriptLine(line);
        if (!parsed.ok()) throw std::runtime_error("bad script line " + std::to_string(number) + ": " + line);
        if (!parsed.command) continue;
        const ScriptCommand::Kind kind = parsed.command->kind;
        if (kind == ScriptCommand::Kind::quit) break;
        if (kind == ScriptCommand::Kind::dump || kind == ScriptCommand::Kind::tree ||
            kind == ScriptCommand::Kind::screenshot)
            continue;
        steps.push_back({.command = *parsed.command, .lineNumber = number, .stage = stage, .text = line});
    }
    return steps;
}

std::optional<std::size_t> RecordedWalk::resumeLine(const SavedKeys& saved, bool howTo) const {
    return matchingLine(saved, howTo);
}

std::optional<std::size_t> RecordedWalk::matchingLine(const SavedKeys& saved, bool howTo) const {
    const SavedKeys progress = progressOf(saved);
    const int room = std::atoi(value(saved, keys::lastRroomID).c_str());
    const int direction = std::atoi(value(saved, keys::lastDirID).c_str());
    std::optional<std::size_t> elsewhere;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Point& point = before[i];
        if (!point.resumable || point.howTo != howTo || point.progress != progress) continue;
        if (point.savedRoom == room && point.savedDirection == direction) return i;
        if (!elsewhere) elsewhere = i;
    }
    return elsewhere;
}

std::size_t RecordedWalk::stepOfChange(std::size_t k) const {
    // The last step that began at or before change k.
    std::size_t step = 0;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (before[i].firstChange <= k) step = i;
    return step;
}

fs::path storePath() {
    // The folder must exist on disk, as the store creates it; the files stay in the VFS.
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / "tg-cut-store";
        fs::create_directories(path);
        return path;
    }();
    return folder / "settings.sqlite3";
}

void launchGame(const fs::path& path, std::ostream& warnings) {
    loom::Director& director = loom::director();
    freshStart();
    director.files().clear();
    director.device().platform = loom::Platform::other;
    director.device().language = loom::Language::english;
    director.setSettings(openSettingsStore(path, warnings));
    director.sound().takeHistory();
    application() = std::make_unique<AppDelegate>(LaunchOptions{.frameSize = {640, 1136}, .firstScene = FirstScene::game});
    application()->didFinishLaunching();
}

void shutDownGame() {
    freshStart();
    application().reset();
}

RecordedWalk recordWalkthrough(TestVfs& vfs) {
    const QuietLog quiet;
    RecordedWalk walk;
    walk.steps = walkthroughSteps();
    shutDownGame();
    vfs.clear();
    vfs.startLog();
    std::ostringstream warnings, out;
    launchGame(storePath(), warnings);
    if (!warnings.str().empty()) throw std::runtime_error("the store warned: " + warnings.str());
    ScriptDriver driver(out, out);
    auto note = [&] {
        walk.before.push_back({.firstChange = vfs.log().size(),
                               .resumable = standsWhereARelaunchPuts(),
                               .howTo = gameLayer() && showsHowTo(*loom::director().runningScene()),
                               .room = gameLayer() ? gameLayer()->room() : 0,
                               .direction = gameLayer() ? gameLayer()->direction() : 0,
                               .savedRoom = loom::director().settings().getInt(keys::lastRroomID),
                               .savedDirection = loom::director().settings().getInt(keys::lastDirID),
                               .detailView = gameLayer() && gameLayer()->viewKind() != ViewKind::main
                                                 ? loom::director().settings().getInt(keys::lastTag)
                                                 : 0,
                               .closeUpSlot = gameLayer() && gameLayer()->closeUpPicture() ? gameLayer()->showingSlot()
                                                                                           : noSlot,
                               .selectedSlot = gameLayer() && gameLayer()->closeUpPicture() ? gameLayer()->selectedSlot()
                                                                                            : noSlot,
                               .progress = progressOf(savedKeys(loom::director().settings()))});
    };
    for (const ScriptStep& step : walk.steps) {
        note();
        if (const std::string failed = driver.execute(step.command); !failed.empty())
            throw std::runtime_error("line " + std::to_string(step.lineNumber) + ": " + failed);
    }
    note();
    walk.changes = vfs.log().size();
    vfs.stopLog();
    shutDownGame();
    return walk;
}

SnapshotCursor::SnapshotCursor(const TestVfs& vfs) : vfs_(vfs), files_(vfs.filesAfter(0)) {}

const TestVfs::Files& SnapshotCursor::at(std::size_t k) {
    if (k < next_) {
        files_ = vfs_.filesAfter(k);
        next_ = k;
    }
    // Applying change by change keeps a walk through every snapshot linear.
    {
        const auto& log = vfs_.log();
        for (; next_ < k && next_ < log.size(); ++next_) {
            const TestVfs::Change& change = log[next_];
            using Kind = TestVfs::Change::Kind;
            std::string& bytes = files_[change.path];
            switch (change.kind) {
                case Kind::write: {
                    const auto end = static_cast<std::size_t>(change.offset) + change.bytes.size();
                    if (bytes.size() < end) bytes.resize(end, '\0');
                    std::copy(change.bytes.begin(), change.bytes.end(), bytes.begin() + change.offset);
                    break;
                }
                case Kind::truncate: bytes.resize(static_cast<std::size_t>(change.offset)); break;
                case Kind::sync: break;
                case Kind::remove: files_.erase(change.path); break;
            }
        }
    }
    return files_;
}

SavedKeys savedKeysOf(TestVfs& vfs, const TestVfs::Files& files) {
    vfs.setFiles(files);
    SavedKeys keys;
    {
        std::ostringstream warnings;
        const std::unique_ptr<loom::SettingsStore> store = openSettingsStore(storePath(), warnings);
        keys = savedKeys(*store);
    }
    vfs.setFiles(files);
    return keys;
}

Relaunch relaunchFrom(TestVfs& vfs, const TestVfs::Files& files) {
    const QuietLog quiet;
    Relaunch relaunch;
    shutDownGame();
    relaunch.saved = savedKeysOf(vfs, files);
    // The snapshot itself, before the set-up finishes what a stopped moment left.
    {
        loom::MemorySettingsStore snapshot;
        for (const auto& [key, text] : relaunch.saved) snapshot.setString(key, text);
        for (const ledger::Finding& finding : ledger::check(snapshot))
            relaunch.problems.push_back("ledger of the snapshot: " + finding.item + " " + finding.problem);
    }
    std::ostringstream warnings;
    launchGame(storePath(), warnings);
    if (!warnings.str().empty()) relaunch.problems.push_back("the store warned: " + warnings.str());
    runFrames(1);
    loom::SettingsStore& store = loom::director().settings();
    relaunch.resumed = savedKeys(store);
    relaunch.howTo = loom::director().runningScene() && showsHowTo(*loom::director().runningScene());
    for (const ledger::Finding& finding : ledger::check(store))
        relaunch.problems.push_back("ledger: " + finding.item + " " + finding.problem);
    if (!gameLayer()) relaunch.problems.push_back("the relaunch shows no game scene");
    if (store.getInt(keys::k32Clear) != 0) {
        // The escape plays again and fades into the ending, with taps locked meanwhile.
        for (int frame = 0; frame < 6 * 60 && !inTheEnding(); ++frame) runFrames(1);
        relaunch.leftForTheEnding = inTheEnding();
        if (!relaunch.leftForTheEnding) relaunch.problems.push_back("the door had opened, but the relaunch does not go on to the ending");
        return relaunch;
    }
    if (store.getInt(keys::noTouch) != 0) relaunch.problems.push_back("\"NoTouch\" is still set after the relaunch");
    // Whatever the first view starts must end and leave taps free.
    runFrames(60);
    if (store.getInt(keys::noTouch) != 0) relaunch.problems.push_back("\"NoTouch\" is still set 1 s after the relaunch");
    return relaunch;
}

std::string finishFrom(const RecordedWalk& walk, std::size_t line) {
    const QuietLog quiet;
    std::ostringstream out;
    ScriptDriver driver(out, out);
    const RecordedWalk::Point& point = walk.before[line];
    BXGame* game = gameLayer();
    if (!game) return "no game scene to go on in";
    // A kill during a walk into another room (an event's last step) leaves the player in the
    // room before: the harness walks them on by building the main view the script expects.
    if (game->room() != point.room) {
        game->placeAt(point.room, point.direction);
        game->makeMainView();
        runFrames(1);
    }
    // Turning alone does not save the direction: the relaunch may face the way the player
    // last entered the room. The player turns back with the bottom buttons.
    for (int turns = 0; game->direction() != point.direction && turns < 4; ++turns) {
        const bool right = game->rightTurnButton() && game->rightTurnButton()->visible();
        driver.execute(commandOf(right ? "tap 580 145" : "tap 60 145"));
        driver.execute(commandOf("wait 0.4"));
    }
    if (game->direction() != point.direction)
        return "cannot turn to direction " + std::to_string(point.direction) + " for line " +
               std::to_string(walk.steps[line].lineNumber);
    if (point.detailView) {
        game->makeDetailView(point.detailView);
        runFrames(1);
        // A view that plays its event whenever it is built (the box's lamps): the player
        // watches it to its end before going on.
        for (int frame = 0; frame < 10 * 60 && loom::director().settings().getInt(keys::noTouch) != 0; ++frame)
            runFrames(1);
    }
    // The item close-up the player had open: a slot tapped twice, and the item they had
    // selected under it tapped once.
    if (point.closeUpSlot != noSlot) {
        tapSlot(driver, point.closeUpSlot);
        tapSlot(driver, point.closeUpSlot);
        if (point.selectedSlot != noSlot) tapSlot(driver, point.selectedSlot);
        if (!game->closeUpPicture()) return "cannot open the close-up of slot " + std::to_string(point.closeUpSlot);
    }
    for (std::size_t i = line; i < walk.steps.size(); ++i) {
        if (const std::string failed = driver.execute(walk.steps[i].command); !failed.empty())
            return "line " + std::to_string(walk.steps[i].lineNumber) + ": " + failed;
    }
    const loom::Ref<loom::Scene> scene = loom::director().runningScene();
    if (!scene || scene->name() != scene_names::end)
        return "the walkthrough from line " + std::to_string(walk.steps[line].lineNumber) + " did not reach the ending";
    return {};
}
