/*
 * Drives the game without a window to learn which hotspots it lays and which pictures it asks for.
 * One path builds the views directly, in a new world and in a solved one; another feeds the
 * script's commands to a ScriptDriver; manifestLines joins the pictures of both. These paths share
 * the global loom::director(), so each sets up the engine and its settings before making a scene,
 * and drops the scene before freshStart. playScript stands apart: it runs the whole program with
 * its own arguments and streams.
 */
#include "HouseWalk.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "DetailCatalogue.h"
#include "LockRows.h"
#include "Program.h"
#include "ScriptDriver.h"
#include "TempFolder.h"
#include "app/FreshStart.h"
#include "app/HeadlessEngine.h"
#include "game/BXGame.h"
#include "game/SceneLinks.h"
#include "loom/Director.h"
#include "loom/Log.h"
#include "loom/Settings.h"
#include "prover/Coverage.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"

namespace fs = std::filesystem;

namespace {

constexpr double frameSeconds = 1.0 / 60;
// Long enough for the longest event (the box key and its lamps) to finish.
constexpr double longestSettle = 8.0;

// Each call installs a new settings store, so the flags set for one world do not carry over into
// the next.
void headlessEngine(loom::Language language) {
    prepareHeadlessEngine("walk", language);
    loom::director().setSettings(std::make_unique<loom::MemorySettingsStore>());
}

void gatherPictures(std::set<std::string>& pictures) {
    // Pictures are learned from the textures that could not be found, so a picture that did load
    // would be left out of the set.
    for (const auto& [name, missing] : loom::director().textures().missingNames()) pictures.insert(name);
}

void runFrames(int count) {
    for (int i = 0; i < count; ++i) loom::director().drawFrame(static_cast<float>(frameSeconds));
}

// Frames until no event runs and no close-up is open (or the longest event is surely over).
void settle() {
    // The state is tested before a frame is run, so a game already at rest costs no frame. The
    // limit comes to about 480 frames, 8 seconds at 60 a second, and reaching it is not reported.
    for (double waited = 0; waited < longestSettle; waited += frameSeconds) {
        if (BXData(loom::director().settings()).itKey(keys::noTouch) == 0 && BXData(loom::director().settings()).itKey(keys::isModalPartsShow) == 0) return;
        runFrames(1);
    }
}

// The game returned belongs to the scene now held in the caller's Ref. The next call puts another
// scene there, so callers take the reference anew each time. A scene without a game layer throws.
BXGame& enterGame(loom::Ref<loom::Scene>& scene) {
    scene = BXGame::createScene();
    if (loom::director().runningScene()) loom::director().replaceScene(scene);
    else loom::director().runWithScene(scene);
    runFrames(1);
    auto* game = dynamic_cast<BXGame*>(scene->childByName(gameLayerName).get());
    if (!game) throw std::runtime_error("the game scene has no game layer");
    return *game;
}

// A tap at a point of the room picture, the way a player's finger reaches the engine.
void tapPicture(float x, float y) {
    // Hotspot rectangles are measured from the corner of the room picture, touches from that of
    // the screen, hence the shift.
    const loom::Vec2 point{x + pictureOrigin.x, y + pictureOrigin.y};
    loom::director().touchBegan(point);
    loom::director().touchEnded(point);
    runFrames(1);
}

// The set drops a hotspot already seen with the same tag, kind and place; the same tag in another
// view is a separate entry.
void recordHotspots(const BXGame& game, int where, std::set<SeenHotspot>& seen) {
    for (const DriverHotspot& hotspot : game.driverView().hotspots)
        seen.insert({.tag = hotspot.tag, .kind = hotspot.kind, .where = where});
}

// Every element of the panel shown, stepped through all its values (and so back to where
// it was), then the enter button once.
void stepEveryElement(BXGame& game, const locks::LockRow& lock) {
    // A copy, because the taps below may make the game lay its hotspots again while this loop is
    // running.
    const std::vector<DriverHotspot> hotspots = game.driverView().hotspots;
    for (const DriverHotspot& hotspot : hotspots) {
        if (hotspot.kind != hotspot_kind::lock || locks::inputOf(hotspot.tag).lock != &lock) continue;
        // A negative element stands for the enter button, tapped once. Another input is tapped
        // once per value: with 10 values, ten taps bring it round to where it began. The lower
        // bound of 1 covers a lock whose values field is 0.
        const int taps = locks::inputOf(hotspot.tag).element < 0 ? 1 : std::max(lock.values, 1);
        for (int i = 0; i < taps; ++i) {
            tapPicture(hotspot.rect.origin.x + hotspot.rect.size.width / 2, hotspot.rect.origin.y + hotspot.rect.size.height / 2);
            settle();
        }
    }
}

// The saved state of a world where every puzzle is solved and every item taken.
void setEveryProgressFlag() {
    // Keys that a new game leaves alone are not touched, so the solved world differs from the new
    // one in play progress alone.
    for (const keys::SavedKey& key : keys::declared)
        if (keys::recordsPlay(key) && keys::resetByNewGame(key)) BXData(loom::director().settings()).setIt(key.name, 1);
}

// The order matters: the engine comes first because it replaces the settings store, then the
// flags, and then the scenes that are built from them.
void walkWorld(bool everythingSolved, HouseWalk& walk) {
    const QuietLog quiet;
    headlessEngine(loom::Language::english);
    BXData(loom::director().settings()).setIt(keys::continuePlay, 1);
    if (everythingSolved) setEveryProgressFlag();

    loom::Ref<loom::Scene> scene;
    for (const int code : prove::mainViewsToReach()) {
        // The code holds the room in its tens and the direction in its last digit: 61 is room 6,
        // direction 1. Both are saved before the scene is made.
        BXData(loom::director().settings()).setIt(keys::lastRroomID, code / 10);
        BXData(loom::director().settings()).setIt(keys::lastDirID, code % 10);
        BXGame& game = enterGame(scene);
        recordHotspots(game, code, walk.hotspots);
        settle();
    }

    // The detail views share one new scene, entered with the room and direction last saved by the
    // loop above.
    BXGame& game = enterGame(scene);
    for (const int id : detail_views::contentIds()) {
        // An event or close-up left from the view before must be over before the next view is
        // built.
        settle();
        game.makeDetailView(id);
        recordHotspots(game, id, walk.hotspots);
        runFrames(1);
        if (const locks::LockRow* lock = locks::rowOf(id)) stepEveryElement(game, *lock);
        settle();
    }
    gatherPictures(walk.pictures);
    scene.reset();
    freshStart();
}

}  // namespace

fs::path walkthroughScriptPath() { return TG_WALKTHROUGH_SCRIPT; }
fs::path manifestPath() { return TG_MANIFEST; }

ScriptRun playScript(const fs::path& script, loom::Language language) {
    const QuietLog quiet;
    TempFolder folder;
    // The store path lies in a temporary folder of this call, so two runs do not share saved
    // progress.
    const std::string store = (folder.path() / "settings.sqlite3").string();
    const std::string scriptName = script.string();
    const char* lang = language == loom::Language::japanese ? "ja" : "en";
    // The array borrows its text from scriptName and store, which therefore have to be named
    // variables that live until the program returns.
    const char* argv[] = {"tessel-grove", "--headless", "--script", scriptName.c_str(), "--store", store.c_str(),
                          "--lang", lang, "--scene", "game"};
    std::istringstream in;
    std::ostringstream out, err;
    ScriptRun run;
    run.status = runProgram(static_cast<int>(std::size(argv)), argv, in, out, err,
                            [](const char*) -> const char* { return nullptr; });
    run.out = out.str();
    run.err = err.str();
    return run;
}

HouseWalk walkEveryView() {
    HouseWalk walk;
    // Both walks add to the same sets, so the result is the union of the two worlds.
    walkWorld(false, walk);
    walkWorld(true, walk);
    return walk;
}

std::set<std::string> picturesOfScript(const fs::path& script, loom::Language language) {
    // The script is opened before the engine is set up, so an unreadable path throws with nothing
    // to undo.
    std::ifstream file(script);
    if (!file) throw std::runtime_error("cannot read " + script.string());
    const QuietLog quiet;
    headlessEngine(language);
    loom::Ref<loom::Scene> scene;
    enterGame(scene);

    std::ostringstream ignored;
    ScriptDriver driver(ignored, ignored);
    std::string line;
    while (std::getline(file, line)) {
        const ScriptLine parsed = parseScriptLine(line);
        if (!parsed.ok()) throw std::runtime_error("bad script line: " + line);
        // A line can be well formed and still hold no command.
        if (!parsed.command) continue;
        const ScriptCommand::Kind kind = parsed.command->kind;
        if (kind == ScriptCommand::Kind::dump || kind == ScriptCommand::Kind::tree ||
            kind == ScriptCommand::Kind::screenshot)
            continue;
        // Quit ends the loop here and is not handed to the driver, since the pictures still have
        // to be gathered afterwards.
        if (kind == ScriptCommand::Kind::quit) break;
        driver.execute(*parsed.command);
    }
    std::set<std::string> pictures;
    gatherPictures(pictures);
    scene.reset();
    freshStart();
    return pictures;
}

std::vector<std::string> manifestLines(const fs::path& script) {
    std::set<std::string> pictures = walkEveryView().pictures;
    // Both languages are played because a picture may be asked for in one of them alone; merge
    // leaves out names already present.
    for (const loom::Language language : {loom::Language::english, loom::Language::japanese})
        pictures.merge(picturesOfScript(script, language));
    return {pictures.begin(), pictures.end()};
}
