#include <memory>
#include <utility>

#include "Explorer.h"
#include "app/DriverLines.h"
#include "app/FreshStart.h"
#include "app/HeadlessEngine.h"
#include "game/BXGame.h"
#include "game/SceneLinks.h"
#include "game/ScreenPoints.h"
#include "loom/Director.h"
#include "state/Keys.h"

namespace prove {
namespace {

std::vector<int> eventsSince(const std::optional<GameView>& game, std::size_t before) {
    if (!game) return {};
    const std::span<const int> raised = game->raisedEvents();
    return {raised.begin() + static_cast<std::ptrdiff_t>(std::min(before, raised.size())), raised.end()};
}

std::string moveKey(const Move& move) {
    return std::to_string(static_cast<int>(move.kind)) + " " + number(move.point.x) + " " + number(move.point.y) + " " +
           std::to_string(move.slot) + " " + std::to_string(move.otherSlot) + " " + std::to_string(move.lock);
}

}  // namespace

StoreSnapshot Explorer::replay(const std::vector<std::string>& lines) {
    prepareEngine();
    restore(options_.start);
    Player player;
    for (const std::string& line : lines) {
        player.play(line);
        if (BXGame* game = runningGame(); game && options_.hooks.afterView) options_.hooks.afterView(*game);
        if (options_.hooks.afterMove) options_.hooks.afterMove(loom::director().settings());
    }
    StoreSnapshot keys = readAll(loom::director().settings());
    freshStart();
    return keys;
}

void Explorer::prepareEngine() {
    prepareHeadlessEngine("prove", loom::Language::english);
    // The escape is told by the scene it fades into; the ending's own screen is not needed.
    sceneLinks().ending = [] {
        loom::Ref<loom::Scene> ending = loom::Scene::create();
        ending->setName(std::string(scene_names::end));
        return ending;
    };
}

BXGame* Explorer::restore(const StoreSnapshot& keys) {
    watch_ = {};
    auto store = std::make_unique<WatchingStore>(keys, watch_);
    loom::Director& director = loom::director();
    director.setSettings(std::move(store));
    scene_ = BXGame::createScene();
    if (director.runningScene()) director.replaceScene(scene_);
    else director.runWithScene(scene_);
    director.drawFrame(driverFrameSeconds);
    director.sound().takeHistory();
    return runningGame();
}

ReadSet Explorer::takeReads() {
    ReadSet reads(watch_.reads.begin(), watch_.reads.end());
    shownIds_.insert(watch_.shown.begin(), watch_.shown.end());
    return reads;
}

StoreSnapshot Explorer::begin(std::vector<std::string>& prefix) {
    prepareEngine();
    const bool howTo = intOf(options_.start, keys::continuePlay) == 0;
    restore(options_.start);
    Player player;
    if (howTo) {
        player.frames(30);
        player.tap(screen_points::howToClose);
    }
    player.settle(true);
    prefix = player.take();
    // A game stopped after the door opened goes on to the ending by itself.
    startEscapes_ = escaped();
    if (options_.hooks.afterMove) options_.hooks.afterMove(loom::director().settings());
    StoreSnapshot keys = readAll(loom::director().settings());
    takeReads();
    return keys;
}

BXGame* Explorer::enter(const StoreSnapshot& keys, const std::vector<std::string>& lines) {
    BXGame* game = restore(keys);
    if (game && options_.hooks.afterView) options_.hooks.afterView(*game);
    if (!game || lines.empty()) return game;
    Player player;
    player.replay(lines);
    game = runningGame();
    if (game && options_.hooks.afterView) options_.hooks.afterView(*game);
    return game;
}

const Explorer::Entered& Explorer::entered(const StoreSnapshot& keys, const Flat& flat, const std::vector<std::string>& lines,
                                           const std::string& viewKey, bool closeUps) {
    Memo<Entered>& memo = enteredCache_[viewKey + (closeUps ? "+" : "")];
    if (const Entered* hit = memo.find(flat)) return *hit;
    Entered result;
    if (const BXGame* game = enter(keys, lines)) {
        const GameView view(*game);
        result.ok = true;
        result.view = viewId(view);
        result.mainCode = view.viewKind() == ViewKind::main ? view.mainViewCode() : -1;
        result.moves = movesIn(view, closeUps);
    }
    result.reads = takeReads();
    return memo.add(std::move(result), flat, keyNumbers_);
}

const Explorer::Played& Explorer::played(const StoreSnapshot& keys, const Flat& flat, const std::vector<std::string>& lines,
                                         const std::string& viewKey, const Move& move, const std::string& id) {
    Memo<Played>& memo = playedCache_[viewKey + moveKey(move)];
    if (const Played* hit = memo.find(flat)) return *hit;
    Played result;
    if (const BXGame* entered = enter(keys, lines)) {
        // The scene is held until the next restore, also once the ending has replaced it.
        const GameView start(*entered);
        const std::size_t eventsBefore = start.raisedEvents().size();
        Player player;
        playMove(player, start, move);
        const bool released = player.settle(true);
        result.events = eventsSince(start, eventsBefore);
        BXGame* game = runningGame();
        result.lines = player.take();
        if (escaped()) {
            result.outcome = Played::Outcome::escape;
        } else if (!released) {
            result.outcome = Played::Outcome::stuck;
        } else if (game) {
            if (options_.hooks.afterMove) options_.hooks.afterMove(loom::director().settings());
            if (progressId(readAll(loom::director().settings())) != id) {
                result.outcome = Played::Outcome::progress;
                // Back to the main view, where the next state is entered again.
                Player back;
                std::optional<GameView> view = GameView(*game);
                for (int i = 0; i < 8 && view && view->viewKind() != ViewKind::main && view->backShown(); ++i) {
                    back.tap(wholeUnits(screen_points::back));
                    back.settle(true);
                    view = runningView();
                }
                const std::vector<std::string> walked = back.take();
                result.lines.insert(result.lines.end(), walked.begin(), walked.end());
                if (escaped()) {
                    result.outcome = Played::Outcome::escape;
                } else {
                    const StoreSnapshot after = readAll(loom::director().settings());
                    for (const std::string& key : watch_.written) {
                        const auto found = after.find(key);
                        result.effect.emplace_back(key, found == after.end() ? std::nullopt : std::optional(found->second));
                    }
                }
                if (view) result.mainCode = view->mainViewCode();
            } else {
                if (options_.hooks.afterView) options_.hooks.afterView(*game);
                const GameView view(*game);
                result.view = viewId(view);
                result.outcome = Played::Outcome::view;
                result.mainCode = view.viewKind() == ViewKind::main ? view.mainViewCode() : -1;
                result.detailId = view.viewKind() == ViewKind::main ? 0 : view.detailId();
            }
        }
    }
    result.selectionRead = watch_.selectionRead;
    result.reads = takeReads();
    return memo.add(std::move(result), flat, keyNumbers_);
}

}  // namespace prove
