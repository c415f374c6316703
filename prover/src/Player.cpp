/*
 * Plays taps and frames on the running engine and records them as driver lines. Drawn frames are
 * only counted at first; flushWait turns the count into one wait line before the next line is
 * recorded or the record is taken, which keeps waits and taps in the order they happened.
 */
#include "Player.h"

#include <cstdio>
#include <utility>

#include "app/DriverLines.h"
#include "game/BXGame.h"
#include "game/SceneNames.h"
#include "game/ScreenPoints.h"
#include "loom/Director.h"
#include "state/Keys.h"

namespace prove {
namespace {

// The longest event (the box key and its lamps) is over well within this.
constexpr int maxSettleFrames = 12 * 60;

}  // namespace

std::string number(float value) {
    char text[32];
    // The fixed three decimals guarantee a point, which stops the stripping of zeros: 100.000
    // becomes 100 and 12.500 becomes 12.5. A tiny negative such as -0.0004 ends as -0 and is
    // written 0.
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    std::string result(text);
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
    return result == "-0" ? "0" : result;
}

BXGame* runningGame() {
    const loom::Ref<loom::Scene> scene = loom::director().currentScene();
    if (!scene || scene->name() != scene_names::game) return nullptr;
    return dynamic_cast<BXGame*>(scene->childByName(gameLayerName).get());
}

std::optional<GameView> runningView() {
    if (const BXGame* game = runningGame()) return GameView(*game);
    return std::nullopt;
}

bool escaped() {
    const loom::Ref<loom::Scene> scene = loom::director().currentScene();
    return scene && scene->name() == scene_names::end;
}

void Player::tap(loom::Vec2 point) {
    flushWait();
    // The tap is played from its text, so the engine gets the same rounded coordinates a replay
    // will.
    const std::string line = "tap " + number(point.x) + " " + number(point.y);
    play(line);
}

void Player::frames(int count) {
    for (int i = 0; i < count; ++i) loom::director().drawFrame(driverFrameSeconds);
    waiting_ += count;
}

bool Player::settle(bool closing) {
    bool locked = false;
    for (int waited = 0; waited < maxSettleFrames; ++waited) {
        if (escaped()) return true;
        const std::optional<GameView> game = runningView();
        if (!game) return true;
        loom::SettingsStore& store = loom::director().settings();
        locked = store.getInt(keys::noTouch) == 1;
        const bool busy = game->busy();
        if (!locked && !busy) {
            if (game->closeUpOpen()) {
                if (!closing) return true;
                // Closing may start new timers or locks, so everything is checked again before
                // returning.
                tap(screen_points::closeUpClose);
                continue;
            }
            if (store.getInt(keys::isModalPartsShow) != 1) return true;
        }
        frames(1);
    }
    // When the frames run out, only the touch lock counts as failure; a layer that is merely still
    // busy gives true.
    return !locked;
}

void Player::play(const std::string& line) {
    flushWait();
    // The prover's own lines are taps and waits; a dump or screenshot in a replayed path shows nothing here.
    if (const ScriptLine parsed = parseScriptLine(line); parsed.command) playInput(*parsed.command);
    lines_.push_back(line);
}

std::vector<std::string> Player::take() {
    flushWait();
    return std::exchange(lines_, {});
}

void Player::flushWait() {
    if (waiting_ == 0) return;
    // Added to the record directly, because these frames have already been drawn and play() would
    // run them again. 45 frames become "wait 0.75".
    lines_.push_back("wait " + number(static_cast<float>(waiting_) / 60.0f));
    waiting_ = 0;
}

}  // namespace prove
