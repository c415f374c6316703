/*
 * Drives one headless game to answer two questions for the explorer: what a view offers (entered)
 * and what one move from it does (played). Both look first in a shared memo, filed by the keys an
 * earlier run read, and only on a miss put the game in place, by a fresh restore and the way's
 * lines or by going on with the game as it stands. An entered view carries the memos of its moves,
 * so it comes before played, which picks one by the move's index. Until the next restore, watch_
 * gathers what the run reads and writes, and live_ tells which start the game still stands at.
 */
#include <algorithm>
#include <memory>
#include <utility>

#include "Runner.h"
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

// The start is clamped to the list's length, so a shorter list gives nothing instead of running
// past its end: with 5 before and 3 raised now, begin + 3 is the end.
std::vector<int> eventsSince(const std::optional<GameView>& game, std::size_t before) {
    if (!game) return {};
    const std::span<const int> raised = game->raisedEvents();
    return {raised.begin() + static_cast<std::ptrdiff_t>(std::min(before, raised.size())), raised.end()};
}

// The spaces keep neighbouring numbers apart: slots 1 and 12 would otherwise read the same as 11
// and 2.
std::string moveKey(const Move& move) {
    return std::to_string(static_cast<int>(move.kind)) + " " + number(move.point.x) + " " + number(move.point.y) + " " +
           std::to_string(move.slot) + " " + std::to_string(move.otherSlot) + " " + std::to_string(move.lock);
}

void prepareEngine() {
    prepareHeadlessEngine("prove", loom::Language::english);
    // The escape is told by the scene it fades into; the ending's own screen is not needed.
    sceneLinks().ending = [] {
        loom::Ref<loom::Scene> ending = loom::Scene::create();
        ending->setName(std::string(scene_names::end));
        return ending;
    };
}

}  // namespace

Runner::Runner(const Explorer& explorer) : explorer_(explorer), keys_(explorer.keyNumbers_) { prepareEngine(); }

Runner::~Runner() {
    {
        // Ids are gathered in shown_ without locking and merged once here; the inner block
        // releases the mutex before the scene is torn down.
        const std::scoped_lock lock(explorer_.shownMutex_);
        explorer_.shownByRuns_.insert(shown_.begin(), shown_.end());
    }
    scene_ = nullptr;
    freshStart();
}

// The watch is cleared before the store and scene are made, so keys read while the scene is built
// count for this run. The director owns the store; store_ only points at it.
BXGame* Runner::restore(const Flat& keys) {
    watch_ = {};
    live_ = {};
    auto store = std::make_unique<WatchingStore>(keys, keys_, watch_);
    store_ = store.get();
    loom::Director& director = loom::director();
    director.setSettings(std::move(store));
    scene_ = BXGame::createScene();
    if (director.runningScene()) director.replaceScene(scene_);
    else director.runWithScene(scene_);
    director.drawFrame(driverFrameSeconds);
    director.sound().takeHistory();
    // Relaxed order is enough, as this only counts and no other data is published through it.
    explorer_.runs_.fetch_add(1, std::memory_order_relaxed);
    return runningGame();
}

BXGame* Runner::enter(const Start& start) {
    const Hooks& hooks = explorer_.options_.hooks;
    BXGame* game = restore(*start.flat);
    if (game && hooks.afterView) hooks.afterView(*game);
    if (!game || start.lines->empty()) return game;
    for (const std::uint32_t line : *start.lines)
        if (const ScriptCommand* command = parsed(line)) playInput(*command);
    // Asked for again, since the lines just played may have changed which game is running.
    game = runningGame();
    if (game && hooks.afterView) hooks.afterView(*game);
    return game;
}

// Each line is parsed once per runner. One without a command is kept too and gives null, which
// enter skips.
const ScriptCommand* Runner::parsed(std::uint32_t line) {
    if (line >= parsed_.size()) parsed_.resize(line + 1);
    std::optional<ScriptLine>& kept = parsed_[line];
    if (!kept) kept = parseScriptLine(explorer_.lineNumbers_.at(line));
    return kept->command ? &*kept->command : nullptr;
}

// Values are looked up now, not when written, so a key changed several times gives its last value.
// Call it before the next restore, which replaces the store.
Writes Runner::writes() {
    Writes written;
    written.reserve(watch_.written.size());
    for (const int key : watch_.written) {
        const loom::StoredValue* value = store_->at(key);
        written.emplace_back(key, value ? explorer_.valueNumbers_.of(*value) : absentValue);
    }
    return written;
}

// Sorts a copy: equal sets of keys then look alike whatever order they were read in, while
// watch_.reads keeps the order that resumeUntouched cuts by.
std::vector<int> Runner::takeReads() {
    std::vector<int> reads = watch_.reads;
    std::sort(reads.begin(), reads.end());
    shown_.insert(watch_.shown.begin(), watch_.shown.end());
    return reads;
}

const Entered& Runner::entered(const Start& start, bool closeUps) {
    // Named by the lines and where the player stands as they begin: runs there read mostly
    // the same keys, and a memo holding few sets of them is found fast.
    const std::uint64_t place = static_cast<std::uint64_t>(start.way) << 40 |
                                static_cast<std::uint64_t>(start.flat->at(explorer_.roomKey_)) << 20 |
                                start.flat->at(explorer_.directionKey_);
    // The lowest bit splits the two modes: way 1, room 2 and direction 3 give place 1099513724931,
    // so 2199027449862 without close-ups and one more with them.
    Memo<Entered>& memo = explorer_.entered_.at(place * 2 + (closeUps ? 1 : 0));
    const Flat& flat = *start.flat;
    if (const Entered* hit = memo.find(flat)) return *hit;
    auto result = std::make_unique<Entered>();
    if (const BXGame* game = untouchedAt(start) ? resumeUntouched() : enter(start)) {
        // Marked before the view is examined, so reads made by viewId and movesIn fall after the
        // mark and can be dropped.
        live_ = {.flat = flat.serial(), .way = start.way, .reads = watch_.reads.size(), .selectionRead = watch_.selectionRead};
        const GameView view(*game);
        result->ok = true;
        result->view = explorer_.viewNumbers_.of(viewId(view));
        result->mainCode = view.viewKind() == ViewKind::main ? view.mainViewCode() : -1;
        result->moves = movesIn(view, closeUps);
        const std::string prefix = std::to_string(place) + ":";
        // The prefix leaves out closeUps, so a move found in both modes shares one memo.
        for (const Move& move : result->moves) result->played.push_back(&explorer_.played_.at(prefix + moveKey(move)));
    }
    const std::vector<int> reads = takeReads();
    return memo.add(std::move(result), explorer_.keySets_.of(reads), reads, flat);
}

BXGame* Runner::resumeUntouched() {
    // What the view was read for since is forgotten: the run reads what one entered anew would.
    for (std::size_t read = live_.reads; read < watch_.reads.size(); ++read) watch_.seen[static_cast<std::size_t>(watch_.reads[read])] = 0;
    watch_.reads.resize(live_.reads);
    watch_.selectionRead = live_.selectionRead;
    return runningGame();
}

// Uses the game already standing at this view to fill a move's memo without a restore. Known moves
// leave live_ alone and are passed over; a real run clears it, which ends the loop.
void Runner::lookAhead(const Start& start) {
    if (!untouchedAt(start)) return;
    const Entered& view = entered(start, false);
    // Moves played with an item are left to the walk, which plays some of them only.
    for (std::size_t move = 0; move < view.moves.size() && untouchedAt(start); ++move)
        if (view.moves[move].kind != Move::Kind::useItem) played(start, view, move);
}

const Played& Runner::played(const Start& start, const Entered& view, std::size_t move) {
    Memo<Played>& memo = *view.played[move];
    const Flat& flat = *start.flat;
    if (const Played* hit = memo.find(flat)) return *hit;
    const Options& options = explorer_.options_;
    auto result = std::make_unique<Played>();
    BXGame* entered = untouchedAt(start) ? resumeUntouched() : enter(start);
    // The move will change the game, so the mark goes first; a memo hit above leaves it valid.
    live_ = {};
    if (entered) {
        // The scene is held until the next restore, also once the ending has replaced it.
        const GameView shownFirst(*entered);
        const std::size_t eventsBefore = shownFirst.raisedEvents().size();
        Player player;
        playMove(player, shownFirst, view.moves[move]);
        const bool released = player.settle(true);
        result->events = eventsSince(shownFirst, eventsBefore);
        BXGame* game = runningGame();
        result->lines = explorer_.numbered(player.take());
        // Tested before released, so an escape counts as one even when the game did not settle.
        if (escaped()) {
            result->outcome = Played::Outcome::escape;
        } else if (!released) {
            result->outcome = Played::Outcome::stuck;
        } else if (game) {
            if (options.hooks.afterMove) options.hooks.afterMove(loom::director().settings());
            if (store_->progressedFrom(flat)) {
                result->outcome = Played::Outcome::progress;
                // Back to the main view, where the next state is entered again.
                Player back;
                std::optional<GameView> shown = GameView(*game);
                // At most 8 taps, stopping early at a main view, when no back is shown or when no
                // view is left.
                for (int i = 0; i < 8 && shown && shown->viewKind() != ViewKind::main && shown->backShown(); ++i) {
                    back.tap(wholeUnits(screen_points::back));
                    back.settle(true);
                    shown = runningView();
                }
                const Lines walked = explorer_.numbered(back.take());
                result->lines.insert(result->lines.end(), walked.begin(), walked.end());
                if (escaped()) result->outcome = Played::Outcome::escape;
                else result->writes = writes();
                if (shown) result->mainCode = shown->mainViewCode();
            } else {
                result->nextWay = explorer_.ways_.of(joinedLines(*start.lines, result->lines));
                // Played again, the way there would leave the game as it is now, unless a hook
                // ran between the move and the view.
                if (!options.hooks.afterMove && !options.hooks.afterView)
                    live_ = {.flat = flat.serial(), .way = result->nextWay, .reads = watch_.reads.size(), .selectionRead = watch_.selectionRead};
                if (options.hooks.afterView) options.hooks.afterView(*game);
                const GameView shown(*game);
                result->view = explorer_.viewNumbers_.of(viewId(shown));
                result->outcome = Played::Outcome::view;
                result->mainCode = shown.viewKind() == ViewKind::main ? shown.mainViewCode() : -1;
                result->detailId = shown.viewKind() == ViewKind::main ? 0 : shown.detailId();
            }
        }
    }
    result->selectionRead = watch_.selectionRead;
    // These cover the way, the move and the look at its result, as the answer may depend on each
    // of them.
    const std::vector<int> reads = takeReads();
    return memo.add(std::move(result), explorer_.keySets_.of(reads), reads, flat);
}

}  // namespace prove
